// The graphic-text field: a text drawn with a picture font as a block of lines or along a curved path.
#pragma once

#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/textpathediting.h"
#include "platform/gdiplus/gptypes.h"
#include "text/graphicfonts/graphicfont.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TGPGraphicsPath;
class TTextInfo;

class TFeldGrafikText : public TFeldFlaeche {
public:
    TFeldGrafikText(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    explicit TFeldGrafikText(const TFeldGrafikText* Source);
    TFeldGrafikText(const TFeldGrafikText* Source, float OffsetX, float OffsetY);
    ~TFeldGrafikText() override;

    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    bool CanEditTextPath() const override;
    void CopyValues(const TFeldBasis& Source) override;
    void DrawEditTextPath(TMyGraphics& Graphics, float Scale, bool ShowText) override;
    void DrawFocusRect(bool Scaling) override;
    bool EditTextPathMouseDown(const TGPPointF& MousePos, bool AddPoint, bool DelPoint) override;
    int EditTextPathMouseMove(const TGPPointF& MousePos, bool AddPoint, bool DelPoint) override;
    void EditTextPathPointMove(const TGPPointF& MousePos) override;
    void FreeMoveBitmap() override;
    void MoveLeft(bool Shift) override;
    void MoveHCenter(bool Shift) override;
    void MoveRight(bool Shift) override;
    void MoveTop(bool Shift) override;
    void MoveVCenter(bool Shift) override;
    void MoveBottom(bool Shift) override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void ResetTextChars() override;
    // The text into R (origin at the field centre).
    void PaintGrafikText(TMyGraphics& Graphics, const TGPRectF& R);

    // --- Per-character tables; the caller resets the characters.
    void CharRotatesAdd(float Rotate);
    void CharRotatesAnzahl(int Anzahl);
    void CharRotatesDelete(int Index);
    void CharRotatesInsert(float Rotate, int Index);
    void CharRotatesMove(int FromIndex, int ToIndex);
    void CharOffsetsAdd(const TGPPointF& Offset);
    void CharOffsetsAnzahl(int Anzahl);
    void CharOffsetsDelete(int Index);
    void CharOffsetsInsert(const TGPPointF& Offset, int Index);
    void CharOffsetsMove(int FromIndex, int ToIndex);

    TGraphicFont* GraphicFont() const { return FGraphicFont; }
    void SetGraphicFont(TGraphicFont* Value);
    // The font the layout named but the pool lacked; empty when none is missing.
    const QString& MissingFontName() const { return FMissingFontName; }
    TTextInfo* TextInfo() const { return FTextInfo.get(); }
    // The characters of the last layout; nil before the first paint after a reset.
    const TGraphicTextChars* TextChars() const { return FTextChars.get(); }
    // Where the path editor shows and hits the path: the inner rectangle of its last drawing, without the margin.
    const TGPRectF& TextRect() const { return FTextRect; }
    // The control point the last mouse move found: its index, -1 for the last one, -2 for none.
    int AktCtrlPoint() const { return FPathEditing.AktCtrlPoint(); }

    QString Text;
    float FontSize = 200;
    float LineSpace = 10;
    bool CharRotate = false;
    float CharMaxRotate = 10;
    std::vector<float> CharRotates{-5, 5};
    bool CharOffset = false;
    float CharMaxOffsetX = 9.9f;
    float CharMaxOffsetY = 9.9f;
    std::vector<TGPPointF> CharOffsets{TGPPointF(0, 2), TGPPointF(0, -2)};

private:
    void createObjects();
    void assignGrafikText(const TFeldGrafikText& Source);
    void createChars(const TGPRectF& T);
    // The characters of Content in T, along the text path or as a block, with the per-character turns and offsets.
    std::unique_ptr<TGraphicTextChars> layoutChars(const TGPRectF& T, const QString& Content, bool AlongPath) const;
    // Turned with the field and the text, clipped to T.
    void drawChars(TMyGraphics& Graphics, const TGraphicTextChars& Chars, const TGPRectF& T) const;

    TGraphicFont* FGraphicFont = nullptr;
    QString FMissingFontName;
    std::unique_ptr<TTextInfo> FTextInfo;
    std::unique_ptr<TGraphicTextChars> FTextChars;
    std::unique_ptr<TGPGraphicsPath> FCharBounds;
    TGPRectF FTextRect;
    TTextPathEditing FPathEditing;
};

// Asked while a field is read whose font the pool lacks (name and the field's text); answers the replacement, or
// nil to keep the stored name (the field then paints nothing until a font is chosen).
using TMissingGraphicFont = std::function<TGraphicFont*(const QString& FontName, const QString& Text)>;
void SetMissingGraphicFontHandler(TMissingGraphicFont Handler);
