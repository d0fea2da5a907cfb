// The quantity-text field: an RTF document drawn into the field, aligned vertically and turned with it.
#pragma once

#include "document/fieldbase/feldflaeche.h"
#include "platform/gdiplus/gptypes.h"

#include <QByteArray>
#include <QString>

class TFeldMengenText : public TFeldFlaeche {
public:
    TFeldMengenText(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    // Made from an area field (an old text field): its place and area values, the text and the alignment.
    TFeldMengenText(const TFeldFlaeche& Source, const QString& Text, TStringAlignment AlignmentV);
    explicit TFeldMengenText(const TFeldMengenText* Source);
    TFeldMengenText(const TFeldMengenText* Source, float OffsetX, float OffsetY);
    ~TFeldMengenText() override;

    QString GetTypName() const override;
    // Inside the margin, then inside the outer line.
    void CalcInnerRect(TGPRectF& Rect) const override;
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    bool KeepsAbstand() const override { return true; }
    // Never through the cached picture: the document is drawn anew every time.
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    // The area into R and the text inside it.
    void PaintText(TMyGraphics& Graphics, const TGPRectF& R);

    // The RTF document in the ANSI code page.
    const QByteArray& MengenText() const { return FMengenText; }
    void SetMengenText(const QByteArray& Value);
    TStringAlignment AlignmentV() const { return FAlignmentV; }
    void SetAlignmentV(TStringAlignment Value) { FAlignmentV = Value; }

private:
    void assignOwn(const TFeldMengenText& Source);
    void drawText(TMyGraphics& Graphics, const TGPRectF& R) const;

    QByteArray FMengenText;
    TStringAlignment FAlignmentV = StringAlignmentNear;
};

// One empty paragraph in Arial 10 pt, German.
extern const char* const DefaultMengenText;
