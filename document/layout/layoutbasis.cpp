// The layout document: sheet lookup and bleed arithmetic.
#include "document/layout/layoutbasis.h"

#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutblatt.h"
#include "drawing/fontinfopersistent.h"
#include "foundation/errors.h"
#include "platform/gdiplus/gppath.h"
#include "platform/printer.h"

// Keeps a layout's sheet size, bleed, crop mark and printer values together with the list of its
// sheets, and answers lookups and geometry questions from them. Sheets are found by kind through
// GetBlatt, and the page and area lookups build on it. The rectangle and width methods all derive
// from the same size and bleed fields, so a changed field shows in the next call without any
// recomputing here. The constructor orders sheets by SortIdx and ends in SetDefault, which at that
// point runs this class's version even when a derived class overrides it.
TLayoutBasis::TLayoutBasis()
    : FFontInfo(std::make_unique<TFontInfo>()), FRaender(std::make_unique<TGPGraphicsPath>(FillModeAlternate)),
      FBlattArten([](const TLayoutBlatt* item, const TLayoutBlatt* key) { return item->SortIdx() - key->SortIdx(); },
                  nullptr, true, false)
{
    SetDefault();
}

// Defaulted here and not in the header, where the types held by the unique_ptr members are only
// forward-declared; deleting them needs the complete types.
TLayoutBasis::~TLayoutBasis() = default;

void TLayoutBasis::AdjustOuterRect(TGPRectF& Rect, TAnschnSeiten Seiten) const {}

TLayoutBlatt* TLayoutBasis::CreateBlatt(TBlattArt BlattArt)
{
    return new TLayoutBlatt(this, BlattArt);
}

std::unique_ptr<TLayoutBereich> TLayoutBasis::CreateBereich()
{
    // GetSeite raises an error for a missing sheet or page, so both are checked first; the area is
    // then created with a null page.
    TLayoutBasisSeite* seite = GetBlatt(0) && GetBlatt(0)->SeitenCount() > 0 ? GetSeite(0, 0) : nullptr;
    return std::make_unique<TLayoutBereich>(TBereichTyp(0), seite, 0, QString(), QString());
}

void TLayoutBasis::SetSelBlattFormat(TSheetSize Value)
{
    // Choosing the already chosen format again changes nothing, so a differing format in effect
    // survives.
    if (Value != FSelBlattFormat)
        StoreBlattFormat(Value, Value);
}

void TLayoutBasis::FillBereiche(TBereichStrings& Strings) const {}

void TLayoutBasis::FillBereiche(TBlattArt BlattArt, TBereichStrings& Strings) const
{
    Strings.clear();
    const TLayoutBlatt* blatt = GetBlatt(BlattArt);
    const TLayoutBasisSeite* seite = blatt ? blatt->Seite(0) : nullptr;
    if (!seite)
        return;
    // The list holds pointers to the page's own areas, so it must not be used after the sheets are
    // freed.
    for (int i = 0; i < seite->AnzahlBereiche(); ++i)
        Strings.append({seite->GetBereiche(i)->Name(), seite->GetBereiche(i)});
}

void TLayoutBasis::Assign(const TLayoutBasis& Source)
{
    FBreite = Source.FBreite;
    FHoehe = Source.FHoehe;
    FAnschnitte = Source.FAnschnitte;
    FAnschnLinks = Source.FAnschnLinks;
    FAnschnRechts = Source.FAnschnRechts;
    FAnschnOben = Source.FAnschnOben;
    FAnschnUnten = Source.FAnschnUnten;
    FAddAnschnitte = Source.FAddAnschnitte;
    FSchnittmarken = Source.FSchnittmarken;
    FSchnittmFarbe = Source.FSchnittmFarbe;
    FAvailSheetSizes = Source.FAvailSheetSizes;
    FSelDrucker = Source.FSelDrucker;
    // Both formats are copied field by field, since SetSelBlattFormat would make the one in effect
    // equal to the chosen one.
    FSelBlattFormat = Source.FSelBlattFormat;
    FAktBlattFormat = Source.FAktBlattFormat;
    FFontInfo->Assign(Source.FFontInfo.get());
    // Reads the kind through the virtual getter but stores it directly; an overridden SetLayoutArt
    // runs only in RestoreValues.
    FLayoutArt = Source.LayoutArt();
    // AddPath appends, so the old outline has to be emptied first.
    FRaender->Reset();
    FRaender->AddPath(Source.FRaender.get(), false);
}

void TLayoutBasis::RestoreValues(const TLayoutBasis& Source)
{
    // The order matters: ValuesRestored recomputes from the values and the kind, so both must be
    // in place before it runs.
    Assign(Source);
    SetLayoutArt(Source.LayoutArt());
    ValuesRestored();
}

void TLayoutBasis::Reset()
{
    for (int b = 0; b < FBlattArten.Count(); ++b)
        FBlattArten.Items(b)->Reset();
}

void TLayoutBasis::ReadLayer(TReader& Reader)
{
    // No sheet count or marker is read here, so the sheets must already exist in the same order as
    // when WriteLayer ran.
    for (int b = 0; b < FBlattArten.Count(); ++b)
        FBlattArten.Items(b)->ReadLayer(Reader);
}

void TLayoutBasis::WriteLayer(TWriter& Writer)
{
    for (int b = 0; b < FBlattArten.Count(); ++b)
        FBlattArten.Items(b)->WriteLayer(Writer);
}

void TLayoutBasis::RemoveImagePathInfos()
{
    for (int b = 0; b < FBlattArten.Count(); ++b)
        FBlattArten.Items(b)->RemoveImagePathInfos();
}

void TLayoutBasis::Clear()
{
    // Pointers obtained earlier from AddBlattArt, GetBlatt, GetSeite or GetBereich are invalid
    // afterwards.
    FBlattArten.Clear();
}

int TLayoutBasis::AnzAlleLayer() const
{
    int anz = 0;
    for (int b = 0; b < FBlattArten.Count(); ++b)
        anz += FBlattArten.Items(b)->AnzAlleLayer();
    return anz;
}

void TLayoutBasis::SetFontInfo(const TFontInfo* Value)
{
    FFontInfo->Assign(Value);
}

TGPRectF TLayoutBasis::GetBlattRect() const
{
    // A sheet of 2100 × 2970 with a bleed of 50 on each side gives (50, 50, 2000, 2870);
    // GetPrintRect gives the same size at the origin.
    return FAnschnitte ? TGPRectF(FAnschnLinks, FAnschnOben, DruckBreite(), DruckHoehe())
                       : TGPRectF(0, 0, FBreite, FHoehe);
}

TGPRectF TLayoutBasis::GetPrintRect() const
{
    return TGPRectF(0, 0, DruckBreite(), DruckHoehe());
}

TGPRectF TLayoutBasis::GetPageRect() const
{
    return TGPRectF(0, 0, FBreite, FHoehe);
}

TGPRectF TLayoutBasis::SeitenHaelfteOben() const
{
    return TGPRectF(0, 0, FBreite, FHoehe / 2);
}

TGPRectF TLayoutBasis::SeitenHaelfteUnten() const
{
    return TGPRectF(0, FHoehe / 2, FBreite, FHoehe / 2);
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
    // The indices may come from a damaged file: a missing sheet or page gives nil, not an error.
    const TLayoutBlatt* blatt = GetBlatt(BlattArt);
    const TLayoutBasisSeite* seite =
        blatt && SeitenIdx >= 0 && SeitenIdx < blatt->SeitenCount() ? blatt->Seite(SeitenIdx) : nullptr;
    return seite ? seite->GetBereiche(Bereich) : nullptr;
}

bool TLayoutBasis::IsDefault() const
{
    return FBreite == 0 || FHoehe == 0;
}

void TLayoutBasis::SetDefault()
{
    FFontInfo->SetDefault();
    FAnschnitte = false;
    // The widths are set although bleed is off, so switching it on takes effect with 50 at each
    // edge.
    SetAnschnitt(50, 50, 50, 50);
    FAddAnschnitte = true;
    FSchnittmarken = true;
    FSchnittmFarbe = 0xFFC0C0C0;
    FAvailSheetSizes = true;
    FSelDrucker = OrvPrinters::Printer()->PrinterName();
    FSelBlattFormat = ssUnknown;
}

TLayoutBlatt* TLayoutBasis::AddBlattArt(TBlattArt BlattArt)
{
    TLayoutBlatt* blatt = CreateBlatt(BlattArt);
    FBlattArten.Add(blatt);
    return blatt;
}

TLayoutBlatt* TLayoutBasis::GetBlatt(int BlattArt) const
{
    // BlattArt is compared with each sheet's kind and is not a position in the list.
    for (int i = 0; i < FBlattArten.Count(); ++i)
        if (FBlattArten.Items(i)->BlattArt() == BlattArt)
            return FBlattArten.Items(i);
    return nullptr;
}

TLayoutBasisSeite* TLayoutBasis::GetSeite(int BlattArt, int SeitenIdx) const
{
    const TLayoutBlatt* blatt = GetBlatt(BlattArt);
    // The error carries the page index even though it is the sheet that is missing.
    if (!blatt)
        throw EListError(errmsg::IndexOutOfBounds(), SeitenIdx);
    return blatt->Seite(SeitenIdx);
}

// The order is left, top, right, bottom, whereas the file stores left, right, top, bottom.
void TLayoutBasis::SetAnschnitt(float Links, float Oben, float Rechts, float Unten)
{
    FAnschnLinks = Links;
    FAnschnOben = Oben;
    FAnschnRechts = Rechts;
    FAnschnUnten = Unten;
}

float TLayoutBasis::AddAnschnittBreite(float X, TAnschnSeiten Seiten) const
{
    // Needs both bleed and its adding switched on. With 50 on each side, a width of 1000 becomes
    // 1100 for both sides and 1050 for one.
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
    // Unlike the adding methods, this depends on FAnschnitte alone and ignores FAddAnschnitte.
    if (!FAnschnitte)
        return;
    // Turned by 180 degrees, the left bleed lies on the right and the top bleed at the bottom.
    const float nearX = Gedreht ? FAnschnRechts : FAnschnLinks;
    const float farX = Gedreht ? FAnschnLinks : FAnschnRechts;
    const float nearY = Gedreht ? FAnschnUnten : FAnschnOben;
    const float farY = Gedreht ? FAnschnOben : FAnschnUnten;
    // Seiten names the sheet's sides, so the flags swap along with the widths. With Gedreht, a
    // left bleed of 30 and only asLinks set, X stays and Width shrinks by 30.
    const bool hasNearX = Seiten.Contains(Gedreht ? asRechts : asLinks);
    const bool hasFarX = Seiten.Contains(Gedreht ? asLinks : asRechts);
    const bool hasNearY = Seiten.Contains(Gedreht ? asUnten : asOben);
    const bool hasFarY = Seiten.Contains(Gedreht ? asOben : asUnten);
    // Moving the near edge also shortens the width by the same amount, which keeps the far edge
    // where it was.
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
