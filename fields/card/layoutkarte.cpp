// The card layout: pages, lookups by card panel, tabs, sheet format, backgrounds and fold separators.
#include "fields/card/layoutkarte.h"

#include "document/fieldbase/fieldmath.h"
#include "document/layout/layoutblatt.h"
#include "fields/card/fwkbereich.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"

#include <QPainter>

#include <cmath>

namespace {

// Null until SetLayoutKarte is called. The setter only stores the pointer and deletes nothing, so
// whoever destroys the registered layout has to reset it first.
TLayoutKarte* ProgramLayoutKarte = nullptr;

} // namespace

// Both pages exist for every kind, outside at index 0 and inside at index 1. One-page kinds leave
// the inside page in place, and FSeitenAnz decides whether it is listed and painted.
TLayoutKarte::TLayoutKarte(TPreviewBasis* Preview) : FPreview(Preview)
{
    FBlatt = AddBlattArt(0);
    FBlatt->AddSeite(std::make_unique<TKartenSeite>(this, stAussenS, 0, QStringLiteral("Außenseite")));
    FBlatt->AddSeite(std::make_unique<TKartenSeite>(this, stInnenS, 1, QStringLiteral("Innenseite")));
}

std::unique_ptr<TLayoutBereich> TLayoutKarte::CreateBereich()
{
    return std::make_unique<TFWKBereich>(TBereichTyp(0), AussenS(), stSeite1, 0);
}

void TLayoutKarte::SetSelBlattFormat(TSheetSize Value)
{
    if (Value == SelBlattFormat())
        return;
    // Two values are stored: the choice as made, which may stay ssUnknown for automatic, and the
    // sheet it stands for now. An automatic A4 kind without added bleed stores ssUnknown together
    // with ssDIN_A4.
    TSheetSize akt = Value;
    if (Value == ssUnknown)
        akt = AddAnschnitte() ? BleedSheetSize(FKartenArt) : SheetSizeForKarte(FKartenArt, 0, 0);
    StoreBlattFormat(Value, akt);
}

void TLayoutKarte::FillBereiche(TBereichStrings& Strings) const
{
    Strings.clear();
    if (FKartenArt == kaUnbekannt)
        return;
    // The second bound matters because GetSeite raises for an index outside the sheet. The page
    // method only appends, hence the single clear above.
    for (int i = 0; i < FSeitenAnz && i < FBlatt->SeitenCount(); ++i)
        GetSeite(i)->FillBereiche(Strings);
}

std::unique_ptr<TLayoutBasis> TLayoutKarte::Clone() const
{
    auto layout = std::make_unique<TLayoutKarte>(FPreview);
    // The constructor has already built the two pages by the time Assign runs. The copy uses the
    // same preview pointer as its source.
    layout->Assign(*this);
    return layout;
}

TLayoutBereich* TLayoutKarte::GetBereichAlt(int Bereich) const
{
    // The same old number means different areas by kind: 3 is the second inside area on a folded
    // card, but the third outside area on a sheet in three. Number 4 has no panel there and falls
    // back to area 0.
    const bool zweiseitig = ZweiseitigeKarten.Contains(FKartenArt);
    switch (Bereich) {
    case 2: return zweiseitig ? InnenS()->Bereich(0) : AussenS()->Bereich(1);
    case 3: return zweiseitig ? InnenS()->Bereich(1) : AussenS()->Bereich(2);
    case 4: return zweiseitig ? AussenS()->Bereich(1) : AussenS()->Bereich(0);
    default: return AussenS()->Bereich(0);
    }
}

TPrinterOrientation TLayoutKarte::GetOrientation() const
{
    return QuerformatKarten.Contains(FKartenArt) ? poLandscape : poPortrait;
}

TKartenSeite* TLayoutKarte::GetSeite(int Index) const
{
    // Seite() raises for an index outside the sheet.
    return static_cast<TKartenSeite*>(FBlatt->Seite(Index));
}

TFWKBereich* TLayoutKarte::GetBereich(TSeitenTyp SeitenTyp, TKartenArt KartenArt) const
{
    // Passing kaUnbekannt asks about the current kind; another value looks up a panel as that kind
    // would place it, without changing the layout.
    const TKartenArt art = KartenArt == kaUnbekannt ? FKartenArt : KartenArt;
    if (ZweiseitigeKarten.Contains(art)) {
        switch (SeitenTyp) {
        case stSeite2: return InnenS()->Bereich(0);
        case stSeite3: return InnenS()->Bereich(1);
        case stSeite4: return AussenS()->Bereich(1);
        default: return AussenS()->Bereich(0);
        }
    }
    // Must come after the two-page test, since KartenMitBereichen holds the folded kinds too. Only
    // the two sheets in three, kinds 3 and 12, get this far.
    if (KartenMitBereichen.Contains(art)) {
        switch (SeitenTyp) {
        case stSeite2: return AussenS()->Bereich(1);
        case stSeite3: return AussenS()->Bereich(2);
        default: return AussenS()->Bereich(0);
        }
    }
    return AussenS()->Bereich(0);
}

TFWKBereich* TLayoutKarte::GetBereich(TSeitenTyp SeitenTyp, int X, int Y) const
{
    const TKartenSeite* seite = SeitenTyp == stInnenS ? InnenS() : AussenS();
    return static_cast<TFWKBereich*>(seite->GetBereich(X, Y));
}

void TLayoutKarte::GetPreviewTabs(TPreviewTabs& Strings) const
{
    Strings.clear();
    if (FKartenArt == kaUnbekannt)
        return;
    // A tab for the whole page is added only when it has several areas, as with one it would show
    // the same as the area's tab. A MaxBereich of 2 thus gives four tabs.
    if (FSeitenAnz < 2) {
        AussenS()->GetPreviewTabs(Strings);
        if (AussenS()->MaxBereich() > 0)
            Strings.append({AussenS()->Name(), stAussenS});
        return;
    }
    // Panels are fetched one by one because their order crosses the pages: 1 and 4 lie outside, 2
    // and 3 inside. Appending page by page would put the back panel second.
    for (TSeitenTyp typ : {stSeite1, stSeite2, stSeite3, stSeite4})
        Strings.append({GetBereich(typ)->Name(), typ});
    if (AussenS()->MaxBereich() > 0)
        Strings.append({AussenS()->Name(), stAussenS});
    if (InnenS()->MaxBereich() > 0)
        Strings.append({InnenS()->Name(), stInnenS});
}

bool TLayoutKarte::HatFuellungAS() const
{
    return AussenS()->Fuellung()->DoFill();
}

bool TLayoutKarte::HatFuellungIS() const
{
    return InnenS()->Fuellung()->DoFill();
}

void TLayoutKarte::PaintHintergrund(TMyGraphics& Graphics, bool Aussenseite)
{
    if (Aussenseite)
        PaintHintergrundAS(Graphics);
    else
        PaintHintergrundIS(Graphics);
}

void TLayoutKarte::PaintHintergrund(TMyGraphics& Graphics, const TLayoutBereich* Bereich, bool Aussenseite)
{
    if (Aussenseite)
        PaintHintergrundAS(Graphics, Bereich);
    else
        PaintHintergrundIS(Graphics, Bereich);
}

void TLayoutKarte::PaintHintergrundAS(TMyGraphics& Graphics)
{
    AussenS()->PaintHintergrund(Graphics);
}

void TLayoutKarte::PaintHintergrundAS(TMyGraphics& Graphics, const TLayoutBereich* Bereich)
{
    // The qualified name calls the base version for one area; TKartenSeite's own PaintHintergrund
    // takes no area and hides the base overloads.
    AussenS()->TLayoutBasisSeite::PaintHintergrund(Graphics, Bereich);
}

void TLayoutKarte::PaintHintergrundIS(TMyGraphics& Graphics)
{
    // The inside page object is there even for one-page kinds, so the page count, not a null test,
    // keeps its fill from being painted.
    if (FSeitenAnz > 1)
        InnenS()->PaintHintergrund(Graphics);
}

void TLayoutKarte::PaintHintergrundIS(TMyGraphics& Graphics, const TLayoutBereich* Bereich)
{
    if (FSeitenAnz > 1)
        InnenS()->TLayoutBasisSeite::PaintHintergrund(Graphics, Bereich);
}

void TLayoutKarte::PaintTrenner(QPainter& Canvas, TSeitenTyp SeitenTyp) const
{
    // Separators belong to whole-page views only; a single panel has no fold inside it. The same
    // positions serve both pages, measured from the page's top left corner.
    if ((FTrennerH.isEmpty() && FTrennerV.isEmpty()) || (SeitenTyp != stAussenS && SeitenTyp != stInnenS))
        return;
    const TKartenSeite* seite = SeitenTyp == stInnenS ? InnenS() : AussenS();
    const int right = RoundClamped(seite->FullRect().Width);
    const int bottom = RoundClamped(seite->FullRect().Height);
    Canvas.save();
    Canvas.setBrush(QColor(255, 255, 0));
    // One device pixel wide at any scale, as a pen of width 1 in sheet units draws on the window.
    QPen pen(QColor(0, 0, 128), 1, Qt::DashLine);
    pen.setCosmetic(true);
    Canvas.setPen(pen);
    for (int y : FTrennerH)
        Canvas.drawLine(0, y, right, y);
    for (int x : FTrennerV)
        Canvas.drawLine(x, 0, x, bottom);
    Canvas.restore();
}

void TLayoutKarte::Clear()
{
    // Runs over the pages of the sheet rather than FSeitenAnz, so an inside page the current kind
    // does not use is cleared as well.
    for (int i = 0; i < FBlatt->SeitenCount(); ++i)
        GetSeite(i)->Clear();
}

void TLayoutKarte::CopyToAllPages(const TLayoutBereich* Source)
{
    if (!Source)
        return;
    // Covers areas beyond the current kind's MaxBereich and pages it does not use, so they carry
    // the same look if a later kind brings them in.
    for (int i = 0; i < FBlatt->SeitenCount(); ++i)
        for (int typ = 0; typ <= MaxBereichTyp; ++typ)
            if (TLayoutBereich* bereich = GetSeite(i)->GetBereiche(typ)) {
                // Which edges bleed is the panel's place on the sheet, not a look to share: a panel given another's
                // sides would keep its margins and bleed lines at the fold until the kind is laid out again.
                const TAnschnSeiten eigene = bereich->AnschnSeiten();
                bereich->Assign(*Source);
                bereich->SetAnschnSeiten(eigene);
            }
}

TLayoutKarte* GetLayoutKarte()
{
    return ProgramLayoutKarte;
}

void SetLayoutKarte(TLayoutKarte* Layout)
{
    ProgramLayoutKarte = Layout;
}

TSheetSize FindSheetSize(int Breite, int Hoehe)
{
    // The order decides the result, as the first fit is returned: each raw format stands before
    // the next larger A size. With standard sizes in tenths of a millimetre, 2160 x 3030 is too
    // large for A4 and RA4 (2150 x 3050) and gives SRA4.
    static constexpr TSheetSize Order[] = {ssDIN_A5,  ssDIN_A4,   ssDIN_RA4, ssDIN_SRA4, ssDIN_A3,   ssDIN_A3P,
                                           ssDIN_RA3, ssDIN_SRA3, ssDIN_A2,  ssDIN_RA2,  ssDIN_SRA2, ssDIN_A1,
                                           ssDIN_RA1, ssDIN_SRA1, ssDIN_A0,  ssDIN_RA0,  ssDIN_SRA0};
    for (TSheetSize size : Order) {
        const TSheetSizeEntry& e = SheetSizeEntry(size);
        // Either orientation counts, so 2970 x 2100 still finds A4.
        if ((Breite <= e.Width && Hoehe <= e.Height) || (Breite <= e.Height && Hoehe <= e.Width))
            return size;
    }
    return ssUnknown;
}

// Sets the kind alone; pages and areas follow when ValuesRestored lays the layout out, so that
// call has to come after this one. Zero is accepted and means no card chosen.
void TLayoutKarte::SetLayoutArt(int Value)
{
    // Undo snapshots only hold kinds this layout wrote; anything else leaves the kind alone.
    if (Value >= 0 && Value <= int(kaA5_A6_KlappQuer))
        FKartenArt = TKartenArt(Value);
}

void TLayoutKarte::ValuesRestored()
{
    // The undo step that restored the values puts each field back into the area it recorded.
    SetDefault(FKartenArt);
}

TSheetSize TLayoutKarte::StoredAktBlattFormat() const
{
    return AktBlattFormat() == ssUnknown ? BleedSheetSize(FKartenArt) : AktBlattFormat();
}

// Casting the first operand makes each addition run in double, so the sum of two very large values
// is formed before RoundClamped limits it.
TSheetSize TLayoutKarte::BleedSheetSize(TKartenArt KartenArt) const
{
    // Bleeds come from the file: any finite value, clamped before they count in whole tenths of a millimetre.
    return SheetSizeForKarte(KartenArt, RoundClamped(double(AnschnLinks()) + AnschnRechts()),
                             RoundClamped(double(AnschnOben()) + AnschnUnten()));
}

// The additions are totals for both opposite sides, applied to the sheet as the table holds it,
// whatever the kind's print orientation. With 0 and 0 the plain base sheet comes back. A kind in
// neither set, such as kaUnbekannt, returns before any table lookup.
TSheetSize SheetSizeForKarte(TKartenArt KartenArt, int ZusatzBreite, int ZusatzHoehe)
{
    TSheetSize base = ssUnknown;
    if (A4Karten.Contains(KartenArt))
        base = ssDIN_A4;
    else if (A5Karten.Contains(KartenArt))
        base = ssDIN_A5;
    else
        return ssUnknown;
    const TSheetSizeEntry& e = SheetSizeEntry(base);
    return FindSheetSize(e.Width + ZusatzBreite, e.Height + ZusatzHoehe);
}
