// The text field: a fixed or mail-merge text laid out with effects; old layouts also knew a quantity-text kind.
#pragma once

#include "document/fieldbase/feldtextbasis.h"

#include <QString>

#include <memory>

struct TBlockGlyphs;

// Which text the field shows; ttMenge only in layouts before file version 20.
enum TTextType : int { ttFix, ttSD, ttMenge };

class TFeldText : public TFeldTextBasis {
public:
    TFeldText(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    explicit TFeldText(const TFeldText* Source);
    TFeldText(const TFeldText* Source, float OffsetX, float OffsetY);
    ~TFeldText() override;

    QString GetTypName() const override;
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    // The mail-merge text with the current record's values, "Mengentext ..." or the fixed text ("<???>" when empty).
    QString GetText(int AufnNr, bool Edit) const override;
    bool IsSpecial() const override { return true; }
    void MoveLeft(bool Shift) override;
    void MoveHCenter(bool Shift) override;
    void MoveRight(bool Shift) override;
    void MoveTop(bool Shift) override;
    void MoveVCenter(bool Shift) override;
    void MoveBottom(bool Shift) override;
    // A masking text fill punches the text out of the area itself; the cached picture then holds no area.
    bool DoPaintFlaeche() const override;
    void PaintText(TMyGraphics& Graphics, const TGPRectF& OutRect, const TGPRectF& InRect) override;
    // The mail-merge values may have changed: lay the text out anew.
    void UpdateSDInfos() override;
    bool UseDatenquelle() const override { return FTextType == ttSD; }
    void ResetTextChars() override;
    // A plain text's glyphs as last placed, when it was drawn without outlines.
    const TBlockGlyphs* TextGlyphs() const { return FTextGlyphs.get(); }

    TTextType TextType() const { return FTextType; }
    void SetTextType(TTextType Value);
    const QString& SDText() const { return FSDText; }
    // Stores a changed text; the glyphs stay until the caller resets them.
    void SetSDText(const QString& Value);
    const QString& FixText() const { return Text(); }
    void SetFixText(const QString& Value) { SetText(Value); }
    const QString& MengenText() const { return FMengenText; }
    void SetMengenText(const QString& Value) { FMengenText = Value; }
    bool HatMengenText() const { return FTextType == ttMenge; }

protected:
    void PrepareFocusPath() override;

private:
    void init();
    void assignOwn(const TFeldText& Source);
    void readBis22(TReader& Reader);
    // The mail-merge text as the current record fills it, in the text's form.
    QString mergedText() const;
    void alignH(TStringAlignment Alignment);
    void alignV(TStringAlignment Alignment);

    TTextType FTextType = ttFix;
    QString FSDText;
    // The text the laid-out characters were made of: a record that leaves it alone keeps them.
    QString FCharsText;
    TGPRectF FCharsShown; // what the laid-out characters cover
    TGPRectF FCharsClip;  // the field's rectangle they were laid out for (dancing characters leave lines out by it)
    // A plain text's glyphs, drawn without outlines where the device allows, and what they cover.
    std::unique_ptr<TBlockGlyphs> FTextGlyphs;
    TGPRectF FGlyphsShown;
    QString FGlyphsText;           // the text they were placed from
    bool FFocusFromGlyphs = false; // the text path holds the outlines of these glyphs
    QString FMengenText;
};
