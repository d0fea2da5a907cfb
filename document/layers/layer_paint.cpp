// Layer: painting its fields, handles, move bitmaps, alignment lines, the zoom queue and hit tests.
#include "document/layers/layer.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/layout/layoutbereich.h"
#include "foundation/zentral.h"

namespace {

// The field's area is Bereich or lies in it; nil limits nothing.
bool inArea(const TFeldBasis* Feld, const TLayoutBereich* Bereich)
{
    // A limit shuts out a field that has no area at all, while a field in an area nested inside
    // Bereich passes.
    return !Bereich || Feld->Bereich() == Bereich || (Feld->Bereich() && Feld->Bereich()->InBereich(Bereich));
}

void paintTurned(TFeldBasis* Feld, TMyGraphics& Graphics)
{
    // PaintFliped hands the callback the graphics to draw on, so the field has to paint on g and
    // not on the outer Graphics.
    if (Feld->Bereich())
        Feld->Bereich()->PaintFliped(Graphics, [Feld](TMyGraphics& g) { Feld->Paint(g); });
    else
        Feld->Paint(Graphics);
}

} // namespace

bool TLayer::paintable() const
{
    // A layer that is not printable still shows on screen and drops out only while PrintOutput is
    // set; a hidden one is left out of both.
    return FSichtbar && (FDruckbar || !PrintOutput);
}

template <typename Filter>
void TLayer::paintFiltered(TMyGraphics& Graphics, const Filter& Wanted)
{
    if (!paintable())
        return;
    // FFelder runs from back to front: a later field covers an earlier one, and the hit tests walk
    // the list the other way.
    for (TFeldBasis* feld : FFelder)
        if (Wanted(feld))
            feld->Paint(Graphics);
}

void TLayer::Paint(TMyGraphics& Graphics)
{
    paintFiltered(Graphics, [](const TFeldBasis*) { return true; });
}

void TLayer::Paint(TMyGraphics& Graphics, const TLayoutBereich* AktBereich)
{
    paintFiltered(Graphics, [AktBereich](const TFeldBasis* f) { return inArea(f, AktBereich); });
}

void TLayer::Paint(TMyGraphics& Graphics, const TLayoutBereich* AktBereich, TFeldTypes NurFeldTypes)
{
    paintFiltered(Graphics, [&](const TFeldBasis* f) {
        // The area must match exactly here, so fields of nested areas are left out, unlike in the
        // overload without types.
        return (!AktBereich || f->Bereich() == AktBereich) && NurFeldTypes.Contains(f->FeldType());
    });
}

void TLayer::Paint(TMyGraphics& Graphics, const TLayoutBasisSeite* AktSeite)
{
    paintFiltered(Graphics, [AktSeite](const TFeldBasis* f) { return f->Seite() == AktSeite; });
}

void TLayer::PaintBackground(TMyGraphics& Graphics, const TLayoutBereich* AktBereich)
{
    if (!FSichtbar)
        return;
    // The walk ends at the current field, and PaintForeground goes on after it. With fields A, B,
    // C, D and AktFeld = B, A is painted here and C and D there. If this layer does not hold
    // AktFeld, the loop runs to the end and the whole layer belongs to the background.
    for (TFeldBasis* feld : FFelder) {
        if (feld == AktFeld)
            break;
        // Selected fields are missing from both halves, not only the current one.
        if (!feld->Selected() && inArea(feld, AktBereich))
            paintTurned(feld, Graphics);
    }
}

void TLayer::PaintForeground(TMyGraphics& Graphics, const TLayoutBereich* AktBereich)
{
    const int current = IndexOfFeld(AktFeld);
    // When AktFeld is not in this layer, PaintBackground has already painted its fields, so going
    // on would paint them a second time.
    if (!FSichtbar || current < 0)
        return;
    for (int i = current + 1; i < Count(); ++i)
        if (!FFelder[i]->Selected() && inArea(FFelder[i], AktBereich))
            paintTurned(FFelder[i], Graphics);
}

void TLayer::PaintMarks(TLayoutCanvas& Canvas, bool Drehen)
{
    PaintMarks(Canvas, nullptr, Drehen);
}

void TLayer::PaintMarks(TLayoutCanvas& Canvas, const TLayoutBereich* AktBereich, bool Drehen)
{
    if (!FSichtbar)
        return;
    for (TFeldBasis* feld : FFelder)
        if (feld->Selected() && inArea(feld, AktBereich))
            feld->PaintMarks(Canvas, Drehen);
}

void TLayer::PaintMarks(TLayoutCanvas& Canvas, const std::function<bool(const TFeldBasis*)>& Wanted, bool Drehen)
{
    if (!FSichtbar)
        return;
    // Wanted is asked only about selected fields and must hold a function, since calling an empty
    // std::function throws.
    for (TFeldBasis* feld : FFelder)
        if (feld->Selected() && Wanted(feld))
            feld->PaintMarks(Canvas, Drehen);
}

void TLayer::CreateMoveBitmaps(TMyGraphics& Graphics)
{
    if (FSichtbar)
        for (TFeldBasis* feld : FFelder)
            feld->CreateMoveBitmap(Graphics, false);
}

void TLayer::FreeMoveBitmaps()
{
    if (FSichtbar)
        for (TFeldBasis* feld : FFelder)
            feld->FreeMoveBitmap();
}

void TLayer::PaintMoveBitmaps(TMyGraphics& Graphics, int Zoom)
{
    PaintMoveBitmaps(Graphics, nullptr, Zoom);
}

void TLayer::PaintMoveBitmaps(TMyGraphics& Graphics, const TLayoutBereich* AktBereich, int Zoom)
{
    // Also for a hidden layer: a move bitmap made while it was shown is still shown until it is freed.
    for (TFeldBasis* feld : FFelder)
        if (inArea(feld, AktBereich))
            feld->PaintMoveBitmap(Graphics, Zoom);
}

void TLayer::GetAlignLines(float AktLeft, float AktTop, float AktRight, float AktBottom, float& LeftS, float& LeftE,
                           float& TopS, float& TopE, float& RightS, float& RightE, float& BottomS, float& BottomE) const
{
    if (!FSichtbar)
        return;
    // The current field is skipped so that it does not align to itself. The same eight references
    // pass through each field, so the result gathers over the layer.
    for (const TFeldBasis* feld : FFelder)
        if (feld != AktFeld)
            feld->GetAlignLines(AktLeft, AktTop, AktRight, AktBottom, LeftS, LeftE, TopS, TopE, RightS, RightE, BottomS,
                                BottomE);
}

void TLayer::FillZoomList(TThreadFiFoList<TFeldBasis>& ZoomList) const
{
    ZoomList.Add(FFelder);
}

// --- Hit tests

template <typename Hit>
TFeldBasis* TLayer::hitCycle(TFeldBasis* AktFeld, bool TrackPrevHit, const Hit& IsHitFeld)
{
    // Repeated hits at one point step down through stacked fields. With hits at indices 1, 4 and
    // 6, no current field gives 6, then come 4 and 1, and from 1 the second loop wraps round to 6.
    // The parameter AktFeld hides the global of that name.
    if (AktFeld && IsHitFeld(AktFeld)) {
        if (TrackPrevHit)
            PrevHitFeld = AktFeld;
        const int current = IndexOfFeld(AktFeld);
        if (current >= 0) {
            for (int i = current - 1; i >= 0; --i)
                if (IsHitFeld(FFelder[i]))
                    return FFelder[i];
            // Goes down to current itself, so a field that is the only hit is returned again
            // instead of nil.
            for (int i = Count() - 1; i >= current; --i)
                if (IsHitFeld(FFelder[i]))
                    return FFelder[i];
            return nullptr;
        }
    } else if (TrackPrevHit) {
        // Without a start field, or with one that is not hit, the search begins afresh at the
        // front.
        PrevHitFeld = nullptr;
    }
    for (int i = Count() - 1; i >= 0; --i)
        if (IsHitFeld(FFelder[i]))
            return FFelder[i];
    return nullptr;
}

TFeldBasis* TLayer::IsHit(int X, int Y, TFeldBasis* AktFeld)
{
    return hitCycle(AktFeld, true, [X, Y](const TFeldBasis* f) { return f->IsHit(X, Y); });
}

TFeldBasis* TLayer::IsHit(int X, int Y, const TLayoutBereich* AktBereich, TFeldBasis* AktFeld)
{
    return hitCycle(AktFeld, true, [=](const TFeldBasis* f) { return f->IsHit(X, Y, AktBereich); });
}

TFeldBasis* TLayer::IsHit(int X, int Y, const TLayoutBereich* AktBereich1, const TLayoutBereich* AktBereich2,
                          TFeldBasis* AktFeld)
{
    return hitCycle(AktFeld, true, [=](const TFeldBasis* f) { return f->IsHit(X, Y, AktBereich1, AktBereich2); });
}

TFeldBasis* TLayer::IsHit(int X, int Y, const std::function<bool(const TFeldBasis*)>& Wanted, TFeldBasis* AktFeld)
{
    return hitCycle(AktFeld, true, [&](const TFeldBasis* f) { return Wanted(f) && f->IsHit(X, Y); });
}

TFeldBasis* TLayer::IsHit(int X, int Y, TFeldTypes FeldTypes, TFeldBasis* AktFeld)
{
    // A search by type leaves PrevHitFeld as the other overloads set it.
    return hitCycle(AktFeld, false, [=](const TFeldBasis* f) { return f->IsHit(X, Y, FeldTypes); });
}
