// The text field base: an area field that lays out a text with its font, effects and layout settings.
#pragma once

#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/textpathediting.h"
#include "platform/gdiplus/gptypes.h"

#include <QString>

#include <memory>

class TFontInfo;
class TGPGraphicsPath;
class TGPTextCharPaths;
class TSchriftInfo;
class TTextInfo;

class TFeldTextBasis : public TFeldFlaeche {
public:
    // A new text field: its own font a copy of the area's current font, but using the area's font; 1 mm distance.
    TFeldTextBasis(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    // A clone: the same values and ID.
    explicit TFeldTextBasis(const TFeldTextBasis* Source);
    // A copy moved by the offsets, ID 0.
    TFeldTextBasis(const TFeldTextBasis* Source, float OffsetX, float OffsetY);
    ~TFeldTextBasis() override;

    // Font, effects, text, distance, paint flag and layout of Source; the cached characters are dropped.
    void AssignText(const TFeldTextBasis& Source);

    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    bool CanEditTextPath() const override;
    bool KeepsAbstand() const override { return true; }
    void CopyValues(const TFeldBasis& Source) override;
    void CopyValuesKeepingPicture(const TFeldBasis& Source) override;
    QString GetText(int AufnNr, bool Edit) const override;
    void DrawFocusRect(bool Scaling) override;
    void DrawEditTextPath(TMyGraphics& Graphics, float Scale, bool ShowText) override;
    bool EditTextPathMouseDown(const TGPPointF& MousePos, bool AddPoint, bool DelPoint) override;
    int EditTextPathMouseMove(const TGPPointF& MousePos, bool AddPoint, bool DelPoint) override;
    void EditTextPathPointMove(const TGPPointF& MousePos) override;
    // The control point the last mouse move found: its index, -1 for the last one, -2 for none.
    int AktCtrlPoint() const { return FPathEditing.AktCtrlPoint(); }
    void GetUsedFonts() override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void ResetTextChars() override;
    void UpdateUsedResources() override;
    // The concrete class paints its text: OutRect is the field rectangle, InRect the same less the inner rectangle.
    virtual void PaintText(TMyGraphics& Graphics, const TGPRectF& OutRect, const TGPRectF& InRect) {}

    void SetText(const QString& Value);
    const QString& Text() const { return FText; }
    void SetHorzAlignment(TStringAlignment Alignment);

    TFontInfo* DefinedFontInfo() const { return FFontInfo.get(); }
    // The current font of the field's area; nil without an area.
    TFontInfo* ParentFontInfo() const;
    // The font the text is laid out with: the area's when UseParentFont, else the own one.
    TFontInfo* TextFont() const;
    void SetTextFont(const TFontInfo* Value);
    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    TSchriftInfo* SchriftInfo() const { return FSchriftInfo.get(); }
    TTextInfo* TextInfo() const { return FTextInfo.get(); }
    bool DrawText() const { return FDrawText; }
    void SetDrawText(bool Value) { FDrawText = Value; }
    float TextAbstand() const { return FTextAbstand; }
    void SetTextAbstand(float Value) { FTextAbstand = Value; }
    const TGPRectF& TextRect() const { return FTextRect; }
    void SetTextRect(const TGPRectF& Value) { FTextRect = Value; }
    const TGPGraphicsPath* TextPath() const { return FTextPath.get(); }
    TGPTextCharPaths* TextChars() const { return FTextChars.get(); }
    const TGPRectF& TextBounds() const { return FTextBounds; }
    const TGPPointF& TxtRotCenter() const { return FTxtRotCenter; }
    void SetTxtRotCenter(const TGPPointF& Value) { FTxtRotCenter = Value; }

protected:
    // Lays the text out once (into the form path when the text fills the form), kept until ResetTextChars.
    void CreateTextChars(TMyGraphics& Graphics, const TGPGraphicsPath* FormPath);
    // The same for a form whose text has an angle of its own.
    void CreateTextChars(TMyGraphics& Graphics, const TGPGraphicsPath* Path, float TextRotation);
    // Before the text path outlines the focus: a text painted without outlines builds them now.
    virtual void PrepareFocusPath() {}

    std::unique_ptr<TFontInfo> FFontInfo;
    bool FUseParentFont = true;
    std::unique_ptr<TSchriftInfo> FSchriftInfo;
    QString FText;
    std::unique_ptr<TTextInfo> FTextInfo;
    TGPRectF FTextRect;
    bool FDrawText = true;
    float FTextAbstand = 0;
    std::unique_ptr<TGPGraphicsPath> FTextPath;
    std::unique_ptr<TGPTextCharPaths> FTextChars;
    TGPRectF FTextBounds;
    TGPPointF FTxtRotCenter;
    // The glyphs of the text path may overlap: their outline is merged only for the focus.
    bool FTextPathUnmerged = false;

private:
    void createTextObjects();

    TTextPathEditing FPathEditing;
};
