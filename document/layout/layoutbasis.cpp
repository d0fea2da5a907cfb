// The layout document: sheet lookup and bleed arithmetic.
#include "document/layout/layoutbasis.h"

#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutblatt.h"

TLayoutBasis::TLayoutBasis()
    : FBlattArten([](const TLayoutBlatt* item, const TLayoutBlatt* key) { return item->SortIdx() - key->SortIdx(); },
                  nullptr, true, false)
{
    SetDefault();
}

TLayoutBasis::~TLayoutBasis() = default;

void TLayoutBasis::AdjustOuterRect(TGPRectF& Rect, TAnschnSeiten Seiten) const {}

TLayoutBlatt* TLayoutBasis::CreateBlatt(TBlattArt BlattArt)
{
    return new TLayoutBlatt(this, BlattArt);
}

TLayoutBereich* TLayoutBasis::GetBereich(int Bereich) const
{
    return GetBereich(0, 0, Bereich);
}

TLayoutBereich* TLayoutBasis::GetBereich(int SeitenIdx, int Bereich) const
{
    return GetBereich(0, SeitenIdx, Bereich);
}

TLayoutBereich* TLayoutBasis::GetBereich(int BlattArt, int SeitenIdx, int Bereich) const
{
    const TLayoutBasisSeite* seite = GetSeite(BlattArt, SeitenIdx);
    return seite ? seite->GetBereiche(Bereich) : nullptr;
}

bool TLayoutBasis::IsDefault() const
{
    return FBreite == 0 || FHoehe == 0;
}

void TLayoutBasis::SetDefault()
{
    FAnschnitte = false;
    SetAnschnitt(50, 50, 50, 50);
    FAddAnschnitte = true;
}

TLayoutBlatt* TLayoutBasis::AddBlattArt(TBlattArt BlattArt)
{
    TLayoutBlatt* blatt = CreateBlatt(BlattArt);
    FBlattArten.Add(blatt);
    return blatt;
}

TLayoutBlatt* TLayoutBasis::GetBlatt(int BlattArt) const
{
    for (int i = 0; i < FBlattArten.Count(); ++i)
        if (FBlattArten.Items(i)->BlattArt() == BlattArt)
            return FBlattArten.Items(i);
    return nullptr;
}

TLayoutBasisSeite* TLayoutBasis::GetSeite(int BlattArt, int SeitenIdx) const
{
    const TLayoutBlatt* blatt = GetBlatt(BlattArt);
    return blatt ? blatt->Seite(SeitenIdx) : nullptr;
}

void TLayoutBasis::SetAnschnitt(float Links, float Oben, float Rechts, float Unten)
{
    FAnschnLinks = Links;
    FAnschnOben = Oben;
    FAnschnRechts = Rechts;
    FAnschnUnten = Unten;
}

float TLayoutBasis::AddAnschnittBreite(float X, TAnschnSeiten Seiten) const
{
    if (!AktAddAnschnitte())
        return X;
    if (Seiten.Contains(asLinks))
        X += FAnschnLinks;
    if (Seiten.Contains(asRechts))
        X += FAnschnRechts;
    return X;
}

float TLayoutBasis::AddAnschnittHoehe(float Y, TAnschnSeiten Seiten) const
{
    if (!AktAddAnschnitte())
        return Y;
    if (Seiten.Contains(asOben))
        Y += FAnschnOben;
    if (Seiten.Contains(asUnten))
        Y += FAnschnUnten;
    return Y;
}

void TLayoutBasis::InsetAnschnitt(TGPRectF& Rect, TAnschnSeiten Seiten, bool Gedreht) const
{
    if (!FAnschnitte)
        return;
    // Turned by 180 degrees, the left bleed lies on the right and the top bleed at the bottom.
    const float nearX = Gedreht ? FAnschnRechts : FAnschnLinks;
    const float farX = Gedreht ? FAnschnLinks : FAnschnRechts;
    const float nearY = Gedreht ? FAnschnUnten : FAnschnOben;
    const float farY = Gedreht ? FAnschnOben : FAnschnUnten;
    const bool hasNearX = Seiten.Contains(Gedreht ? asRechts : asLinks);
    const bool hasFarX = Seiten.Contains(Gedreht ? asLinks : asRechts);
    const bool hasNearY = Seiten.Contains(Gedreht ? asUnten : asOben);
    const bool hasFarY = Seiten.Contains(Gedreht ? asOben : asUnten);
    if (hasNearX) {
        Rect.X += nearX;
        Rect.Width -= nearX;
    }
    if (hasFarX)
        Rect.Width -= farX;
    if (hasNearY) {
        Rect.Y += nearY;
        Rect.Height -= nearY;
    }
    if (hasFarY)
        Rect.Height -= farY;
}

float TLayoutBasis::DruckBreite() const
{
    return FAnschnitte ? FBreite - FAnschnLinks - FAnschnRechts : FBreite;
}

float TLayoutBasis::DruckHoehe() const
{
    return FAnschnitte ? FHoehe - FAnschnOben - FAnschnUnten : FHoehe;
}
