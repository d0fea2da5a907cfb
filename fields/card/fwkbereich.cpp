// An area of a card page.
#include "fields/card/fwkbereich.h"

#include "foundation/filer.h"
#include "foundation/zentral.h"

// Keeps what a card panel adds to a general layout area: its page kind, whether it lies on the
// outside and the place of its mark; the values come from old records through ReadValues or from
// the card kind through SetDefault.
TFWKBereich::TFWKBereich(TBereichTyp BereichTyp, TLayoutBasisSeite* Seite, TSeitenTyp SeitenTyp, int ImageIdx)
    : TLayoutBereich(BereichTyp, Seite, ImageIdx, QStringLiteral("ICO_BEREICHBEARB"), QString()), FSeitenTyp(SeitenTyp)
{
}

void TFWKBereich::ReadValues(TReader& Reader)
{
    if (FileProgVersion >= 9)
        return;
    const int breite = Reader.ReadInteger();
    const int hoehe = Reader.ReadInteger();
    // Two stored integers are read and dropped; without these reads the flags after them would be
    // taken from the wrong place in the stream.
    Reader.ReadInteger();
    Reader.ReadInteger();
    SetFlipPrint(Reader.ReadBoolean());
    SetRueckseite(Reader.ReadBoolean());
    ChangeSize(float(breite), float(hoehe));
}

TGPSizeF TFWKBereich::SetDefault(const QString& Name, TSeitenTyp SeitenTyp, float Breite, float Hoehe, float OffsetX,
                                 float OffsetY, bool FlipShow, bool FlipPrint, bool Rueckseite, bool Aussenseite,
                                 TAnschnSeiten AnschnSeiten, int MarkX, int MarkY)
{
    // The bleed goes into the size only. The caller uses the returned size to place the next area,
    // so it must be the enlarged one.
    const float breite = AddAnschnittBreite(Breite, AnschnSeiten);
    const float hoehe = AddAnschnittHoehe(Hoehe, AnschnSeiten);
    FSeitenTyp = SeitenTyp;
    SetName(Name);
    SetFlipShow(FlipShow);
    SetFlipPrint(FlipPrint);
    SetRueckseite(Rueckseite);
    FAufAussenS = Aussenseite;
    SetAnschnSeiten(AnschnSeiten);
    FMarkPos = TPoint{MarkX, MarkY};
    StoreGeometry(breite, hoehe, OffsetX, OffsetY);
    // Pages up to stSeite4 get the image 30 plus their ordinal; other kinds keep the image index
    // they had.
    if (SeitenTyp <= stSeite4)
        SetImageIdx(30 + int(SeitenTyp));
    return TGPSizeF{breite, hoehe};
}
