// A page of the card: layout for a kind, hit tests, tab and list entries, its own painting.
#include "fields/card/kartenseite.h"

#include "document/grid/fuehrungslinien.h"
#include "document/layers/layers.h"
#include "document/layout/layout_paint.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fills/fillinfo.h"
#include "foundation/zentral.h"

// Builds areas for all three types up front, whatever the kind. SetDefault creates none; it only
// moves FMaxBereich, and the hit test, the lists and the old-file reader all run from area 0 up to
// and including that index.
TKartenSeite::TKartenSeite(TLayoutKarte* Layout, TSeitenTyp SeitenTyp, int Index, const QString& Name)
    : TLayoutSeite(Layout->Preview(), Layout, Layout->Blatt(), Index, Name)
{
    for (int typ = 0; typ < 3; ++typ)
        AddBereich(new TFWKBereich(TBereichTyp(typ), this, SeitenTyp, 0));
    SetDefaultValues();
}

void TKartenSeite::SetDefault(const QString& Name, TBereichTyp MaxBereich, TSeiten Seiten, float Breite, float Hoehe,
                              float Links, float Oben, bool Flip, TAnschnSeiten AnschnSeiten)
{
    SetName(Name);
    // The highest area type in use, not a count: 0 means one area, 2 means all three.
    FMaxBereich = MaxBereich;
    FSeiten = Seiten;
    // A page printed turned takes on each side the bleed of the sheet side that side lies on.
    const TAnschnSeiten blattSeiten = AufBlattGedreht() ? GedrehteSeiten(AnschnSeiten) : AnschnSeiten;
    // From here the stored size includes the bleed, while the parameters Breite and Hoehe stay
    // without it. The full rectangle and ChangeSize take the larger size, the guide lines below
    // the smaller one.
    FBreite = AddAnschnittBreite(Breite, blattSeiten);
    FHoehe = AddAnschnittHoehe(Hoehe, blattSeiten);
    FLinks = Links;
    FOben = Oben;
    FPrintFlip = Flip;
    SetAnschnSeiten(AnschnSeiten);
    SetFullRect(TGPRectF(Links, Oben, FBreite, FHoehe));
    ChangeSize(FBreite, FHoehe);
    FHatBereiche = TBereiche();
    for (int i = 0; i <= MaxBereich; ++i)
        FHatBereiche.Include(TBereichTyp(i));
    if (FLinien())
        FLinien()->UpdatePosition(TGPRectF(0, 0, Breite, Hoehe));
}

TGPPointF TKartenSeite::LageImLayout() const
{
    // Bleed within the card's format grows no page: the pages lie where they are.
    if (!Layout()->AktAddAnschnitte())
        return TGPPointF(FLinks, FOben);
    const TAnschnSeiten seiten = BlattSeiten();
    // With FLinks 1485, a left bleed of 30 and no asLinks among the sheet sides, x becomes 1515;
    // with asLinks it stays 1485. A page at 0 never moves.
    const float x = FLinks > 0 && !seiten.Contains(asLinks) ? FLinks + Layout()->GetAnschnittLinks() : FLinks;
    const float y = FOben > 0 && !seiten.Contains(asOben) ? FOben + Layout()->GetAnschnittOben() : FOben;
    return TGPPointF(x, y);
}

TFWKBereich* TKartenSeite::Bereich(int Index) const
{
    // The cast holds because the constructor adds nothing but TFWKBereich objects.
    return static_cast<TFWKBereich*>(GetBereiche(Index));
}

TLayoutBereich* TKartenSeite::GetBereich(int X, int Y) const
{
    // Where areas overlap, the lowest index wins.
    for (int i = 0; i <= FMaxBereich; ++i) {
        TLayoutBereich* bereich = GetBereiche(i);
        if (bereich && bereich->PtIsInBereichRect(TGPPointF(float(X), float(Y))))
            return bereich;
    }
    return GetBereiche(0);
}

void TKartenSeite::FillBereiche(TStringObjects<TLayoutBereich>& Strings) const
{
    for (int i = 0; i <= FMaxBereich; ++i)
        if (TLayoutBereich* bereich = GetBereiche(i))
            Strings.append({bereich->Name(), bereich});
}

void TKartenSeite::GetPreviewTabs(TPreviewTabs& Strings) const
{
    for (int i = 0; i <= FMaxBereich; ++i)
        if (const TFWKBereich* bereich = Bereich(i))
            Strings.append({bereich->Name(), bereich->SeitenTyp()});
}

void TKartenSeite::_ReadV12(TReader& Reader)
{
    // The number of records read follows from FMaxBereich, so SetDefault must have run for the
    // stored kind first; otherwise the reader stops at the wrong place in the stream.
    for (int i = 0; i <= FMaxBereich; ++i)
        if (TLayoutBereich* bereich = GetBereiche(i))
            bereich->_Read(Reader);
}

void TKartenSeite::PaintHintergrund(TMyGraphics& Graphics)
{
    // The draft test sits in this override only: TLayoutKarte's painting of a single area calls
    // the base method directly and does not pass through it.
    if (!ViewSwitches.Entwurf)
        TLayoutBasisSeite::PaintHintergrund(Graphics, FillRect());
}

void TKartenSeite::PaintAnschnitte(TMyGraphics& Graphics) const
{
    PaintAnschnittLinien(Graphics, *Layout(), BlattSeiten(), FBreite, FHoehe, AufBlattGedreht());
}

void TKartenSeite::PaintDruckbereich(TMyGraphics& Graphics) const
{
    PaintUnprintableParts(Graphics, FLinks, FOben, FBreite, FHoehe, FPrintFlip);
}

void TKartenSeite::Print(TMyGraphics& Graphics, TLayoutBereich* AktBereich)
{
    Layers()->Paint(Graphics, AktBereich);
}
