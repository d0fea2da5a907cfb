// The variable-text field: a formatted text whose variables show mail-merge values of the current record.
#pragma once

#include "document/fieldbase/feldflaeche.h"
#include "platform/gdiplus/gptypes.h"

#include <QString>

#include <memory>

class TFeldText;
class TFontInfo;
class TMyFormText;

class TFeldVarText : public TFeldFlaeche {
public:
    TFeldVarText(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    // A text field changed into a variable-text field: same ID, place, area values, font and alignment; the
    // formatted text made from its mail-merge text.
    explicit TFeldVarText(const TFeldText* FeldText);
    explicit TFeldVarText(const TFeldVarText* Source);
    TFeldVarText(const TFeldVarText* Source, float OffsetX, float OffsetY);
    ~TFeldVarText() override;

    QString GetTypName() const override;
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    bool KeepsAbstand() const override { return true; }
    QString GetText(int AufnNr, bool Edit) const override;
    bool IsSpecial() const override { return true; }
    void MoveTop(bool Shift) override;
    void MoveVCenter(bool Shift) override;
    void MoveBottom(bool Shift) override;
    // The area as usual (possibly from the cached picture), the text always live on top.
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void UpdateSDInfos() override { FreeShowBitmap(); }
    bool UseDatenquelle() const override { return true; }
    void GetUsedFonts() override;

    // The text into R (origin at the field centre), turned with the field.
    void PaintVarText(TMyGraphics& Graphics, const TGPRectF& R);

    TMyFormText* VarText() const { return FVarText.get(); }
    TFontInfo* DefinedFontInfo() const { return FFontInfo.get(); }
    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    TStringAlignment AlignmentV() const { return FAlignmentV; }
    void SetAlignmentV(TStringAlignment Value) { FAlignmentV = Value; }
    // The current font of the field's area; nil without an area.
    TFontInfo* ParentFontInfo() const;
    TFontInfo* TextFont() const;
    void SetTextFont(const TFontInfo* Value);
    const TGPRectF& TextRect() const { return FTextRect; }

private:
    void setUp();
    void assignOwn(const TFeldVarText& Source);

    std::unique_ptr<TFontInfo> FFontInfo;
    std::unique_ptr<TMyFormText> FVarText;
    bool FUseParentFont = false;
    TStringAlignment FAlignmentV = StringAlignmentNear;
    TGPRectF FTextRect;
};
