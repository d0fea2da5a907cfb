// The workspace painter of the card program: the areas of a view, the half turn of a folded card's back panel, and
// the normal frame with its handles and fold separators.
#include "app/fwkpainter.h"

#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "document/previewbasis.h"
#include "drawing/images/displaypictures.h"
#include "drawing/mygraphics.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpinplace.h"
#include "printui/preview.h"

#include <QPainter>

#include <algorithm>

namespace {

// Paints the layout window from the global state of the current page, area, layers and field.
// PaintNormal clears the visible part of the frame, lets PaintWorkSpace draw either a spread or a
// single area, and puts handles and fold separators on top; the other overrides supply single
// steps for the pictures during a drag. Both ways get their areas from viewAreas and turn a back
// panel through halfTurn. Areas carry a position that painting changes: MoveToOffset has to come
// before drawing on a spread, MoveBack before drawing one area alone.
bool textEditing()
{
    return EditTextPathAktiv || EditTextRectAktiv;
}

bool draft()
{
    return ViewSwitches.Entwurf;
}

// The kinds whose outside spread shows the back panel (page type 4) turned.
bool turnedBackKind(TKartenArt Kind)
{
    return Kind == kaA4_A5_KlappQuer || Kind == kaA4_DL_KlappQuerZ || Kind == kaA4_A6_FaltKQuer
           || Kind == kaA4_A6_FaltLHoch;
}

} // namespace

TFWKPainter::TFWKPainter(TPreviewBasis* LWPreview) : TPainter(LWPreview) {}

int TFWKPainter::zoom() const
{
    // A zoom of 0 or less counts as 1; without a preview 100 is used.
    return FLWPreview ? std::max(FLWPreview->Zoom(), 1) : 100;
}

// The paint steps take null as the sign to draw the current area alone; it also comes back when a
// spread is selected but no card exists.
TKartenSeite* TFWKPainter::spreadSeite() const
{
    TLayoutKarte* karte = GetLayoutKarte();
    if (!karte)
        return nullptr;
    if (AktSeitenTyp == stAussenS)
        return karte->AussenS();
    if (AktSeitenTyp == stInnenS)
        return karte->InnenS();
    return nullptr;
}

bool TFWKPainter::foldedSpread() const
{
    TLayoutKarte* karte = GetLayoutKarte();
    return karte && AktSeitenTyp == stAussenS && KlappKartenArten.Contains(karte->KartenArt());
}

QList<TFWKPainter::TViewArea> TFWKPainter::viewAreas() const
{
    QList<TViewArea> areas;
    TKartenSeite* seite = spreadSeite();
    if (!seite) {
        if (AktBereich)
            areas.append(TViewArea{AktBereich, false});
        return areas;
    }
    if (foldedSpread()) {
        // The back panel goes first because the callers look only at areas.front() to learn
        // whether the view holds a turned area; area 0 is never turned.
        TFWKBereich* back = seite->Bereich(1);
        areas.append(TViewArea{back, back->FlipShow()});
        areas.append(TViewArea{seite->Bereich(0), false});
        return areas;
    }
    const bool aussen = AktSeitenTyp == stAussenS;
    // MaxBereich is the highest index, not a count, hence the inclusive bound here and in the
    // other loops over a side.
    for (int i = 0; i <= int(seite->MaxBereich()); ++i) {
        TFWKBereich* b = seite->Bereich(i);
        // A page may hold areas of the other side as well; only those on the side shown are kept.
        if (b && b->AufAussenS() == aussen)
            areas.append(TViewArea{b, false});
    }
    return areas;
}

void TFWKPainter::halfTurn(TMyGraphics& Graphics, const TLayoutBereich* Bereich, bool Flipped,
                           const std::function<void()>& Paint) const
{
    if (!Flipped) {
        Paint();
        return;
    }
    // Moves the origin to the far corner and mirrors both axes, so a point (x, y) lands at (width
    // - x, height - y): in an area of 100 by 60, (10, 5) is drawn at (90, 55).
    Graphics.TranslateTransform(Bereich->Breite(), Bereich->Hoehe());
    Graphics.ScaleTransform(-1, -1);
    Paint();
    // The turn is undone by the inverse steps in reverse order, not from a saved state, so Paint
    // must leave the transform as it found it.
    Graphics.ScaleTransform(-1, -1);
    Graphics.TranslateTransform(-Bereich->Breite(), -Bereich->Hoehe());
}

// --- Steps of the drag and line-move pictures

void TFWKPainter::PaintGitter(TMyGraphics& Graphics)
{
    TKartenSeite* seite = spreadSeite();
    if (!seite) {
        TPainter::PaintGitter(Graphics);
        return;
    }
    for (const TViewArea& a : viewAreas())
        halfTurn(Graphics, a.Bereich, a.Flipped, [&] {
            // The area must stand at its place on the spread before the grid is drawn for it.
            a.Bereich->MoveToOffset();
            seite->Gitter()->DrawGitter(Graphics, *FLWPreview, a.Bereich);
        });
}

void TFWKPainter::PaintFelder(TMyGraphics& Graphics)
{
    TKartenSeite* seite = spreadSeite();
    if (!seite) {
        if (AktBereich && AktLayers) {
            AktBereich->MoveBack();
            AktLayers->Paint(Graphics, AktBereich);
        }
        return;
    }
    const QList<TViewArea> areas = viewAreas();
    // With a turned back panel one pass over the layers cannot do, since each area needs its own
    // transform; the layers are painted once per area instead. Without it a single pass covers the
    // spread.
    if (foldedSpread() && areas.front().Flipped) {
        for (const TViewArea& a : areas)
            halfTurn(Graphics, a.Bereich, a.Flipped, [&] {
                a.Bereich->MoveToOffset();
                seite->Layers()->Paint(Graphics, a.Bereich);
            });
        return;
    }
    // The single pass below draws fields of all areas at once, so every area has to be in position
    // before it starts, not just the one painted next.
    for (const TViewArea& a : areas)
        a.Bereich->MoveToOffset();
    seite->Layers()->Paint(Graphics);
}

void TFWKPainter::PaintHelpers(TMyGraphics& Graphics)
{
    const int z = zoom();
    TKartenSeite* seite = spreadSeite();
    if (!seite) {
        if (AktGitter && AktFeld)
            AktGitter->DrawTouched(Graphics, *FLWPreview, AktFeld);
        if (AktFuehrungslinien)
            AktFuehrungslinien->DrawLines(Graphics, z, AktBereich, true);
        // A touched guide line takes precedence over the snap position; at most one of the two is
        // shown. The spread branch below keeps the same rule.
        if (AktFuehrungslinien && AktFuehrungslinien->TouchPos() != tpNone)
            PaintTouchPos(Graphics, z, AktFuehrungslinien->TouchPos(), nullptr);
        else if (AktGitter && AktGitter->ZeigeSnapPos())
            PaintSnapPos(Graphics, z);
        PaintAlignLines(Graphics, z);
        return;
    }
    for (const TViewArea& a : viewAreas())
        halfTurn(Graphics, a.Bereich, a.Flipped, [&] {
            if (AktFeld)
                seite->Gitter()->DrawTouched(Graphics, *FLWPreview, a.Bereich, AktFeld);
            // On a spread the guide lines and the grid come from the page shown, not from the
            // current globals, and are drawn once per area so that they turn with the back panel.
            TFuehrungslinien* linien = seite->FLinien();
            linien->DrawLines(Graphics, z, a.Bereich, false);
            if (linien->TouchPos() != tpNone)
                PaintTouchPos(Graphics, z, linien->TouchPos(), a.Bereich);
            else if (seite->Gitter()->ZeigeSnapPos())
                PaintSnapPos(Graphics, z);
            PaintAlignLines(Graphics, z);
        });
}

void TFWKPainter::AfterLayers(TMyGraphics&)
{
    if (AktBereich)
        AktBereich->MoveBack();
}

// The background alone, for pictures built up step by step; a draft view has none. A current area
// is painted by itself, otherwise the side of the card that is shown.
void TFWKPainter::PaintSeitenHintergrund(TMyGraphics& Graphics)
{
    if (draft())
        return;
    if (AktBereich) {
        AktBereich->PaintHintergrund(Graphics);
        return;
    }
    TLayoutKarte* karte = GetLayoutKarte();
    if (!karte)
        return;
    const bool aussen = AktSeitenTyp == stAussenS;
    if (aussen) {
        karte->AussenS()->PaintHintergrund(Graphics);
        for (const TViewArea& a : viewAreas())
            halfTurn(Graphics, a.Bereich, a.Flipped, [&] {
                a.Bereich->MoveToOffset();
                a.Bereich->PaintHintergrund(Graphics);
            });
        return;
    }
    karte->PaintHintergrundIS(Graphics);
    // With fewer than two pages the card's inside background is all there is to paint, and the
    // inner areas are left out.
    if (karte->SeitenAnz() < 2)
        return;
    TKartenSeite* innen = karte->InnenS();
    for (int i = 0; i <= int(innen->MaxBereich()); ++i)
        if (TFWKBereich* b = innen->Bereich(i); b && !b->AufAussenS()) {
            b->MoveToOffset();
            b->PaintHintergrund(Graphics);
        }
}

void TFWKPainter::PaintGuidelines(TMyGraphics& Graphics)
{
    TKartenSeite* seite = spreadSeite();
    if (!seite) {
        if (AktBereich && AktFuehrungslinien) {
            AktBereich->MoveBack();
            AktFuehrungslinien->DrawLines(Graphics, zoom(), AktBereich, true);
        }
        return;
    }
    const QList<TViewArea> areas = viewAreas();
    // The same split as in PaintFelder: a turned back panel needs the lines area by area,
    // otherwise one call without an area draws them for the whole page.
    if (foldedSpread() && areas.front().Flipped) {
        for (const TViewArea& a : areas)
            halfTurn(Graphics, a.Bereich, a.Flipped,
                     [&] { seite->FLinien()->DrawLines(Graphics, zoom(), a.Bereich, false); });
        return;
    }
    seite->FLinien()->DrawLines(Graphics, zoom(), nullptr, false);
}

void TFWKPainter::AfterLineBackground(TMyGraphics& Graphics)
{
    if (ViewSwitches.MarkInnere && AktBereich)
        AktBereich->PaintMarkierungen(Graphics, false, false);
}

// Draws the pictures of the fields being moved or sized, which both steps share. Only the active
// layer has them; without an active layer nothing is drawn.
void TFWKPainter::paintMoveBitmaps(TMyGraphics& Graphics)
{
    TLayer* layer = GetAktLayer();
    if (!layer)
        return;
    const bool spread = spreadSeite() != nullptr;
    for (const TViewArea& a : viewAreas())
        halfTurn(Graphics, a.Bereich, a.Flipped, [&] {
            // The position depends on the view: the place on the sheet for a spread, the area's
            // own origin when it is shown alone. The wrong one would shift the moving pictures
            // against the fields.
            if (spread)
                a.Bereich->MoveToOffset();
            else
                a.Bereich->MoveBack();
            layer->PaintMoveBitmaps(Graphics, a.Bereich, zoom());
        });
}

void TFWKPainter::PaintMovedFields(TMyGraphics& Graphics)
{
    paintMoveBitmaps(Graphics);
}

void TFWKPainter::PaintSizedFields(TMyGraphics& Graphics)
{
    paintMoveBitmaps(Graphics);
}

void TFWKPainter::AfterFrame()
{
    paintTrenner();
}

void TFWKPainter::paintTrenner()
{
    if (!spreadSeite() || !ViewSwitches.MarkTrenner || !FLWPreview)
        return;
    QImage& frame = FLWPreview->Frame();
    const qreal dpr = frame.devicePixelRatio();
    QPainter p(&frame);
    // LayoutToDevice yields physical pixels, but a painter on this image counts in logical ones
    // and scales by the pixel ratio itself. With a ratio of 2, device x 300 becomes 150 here,
    // which the painter puts back on pixel 300.
    p.setTransform(FLWPreview->LayoutToDevice() * QTransform::fromScale(1 / dpr, 1 / dpr));
    GetLayoutKarte()->PaintTrenner(p, AktSeitenTyp);
}

// --- The whole view

void TFWKPainter::spreadWorkSpace(TMyGraphics& Graphics, TLayoutKarte& Karte, bool Aussen)
{
    TKartenSeite* seite = Aussen ? Karte.AussenS() : Karte.InnenS();
    const int z = zoom();
    // Inner markings are left out while a text path or text rectangle is edited, as are the bleed
    // and the print area further down.
    const bool marks = ViewSwitches.MarkInnere && !textEditing();
    if (!draft())
        seite->PaintHintergrund(Graphics);
    const QList<TViewArea> areas = viewAreas();
    // The lowest part of an area's stack: position, background, grid. It must come before the
    // layers, or the background would cover the fields.
    const auto areaBase = [&](const TViewArea& a) {
        a.Bereich->MoveToOffset();
        if (!draft())
            a.Bereich->PaintHintergrund(Graphics);
        seite->Gitter()->DrawGitter(Graphics, *FLWPreview, a.Bereich);
    };
    if (Aussen && foldedSpread()) {
        if (areas.front().Flipped) {
            // The whole stack of one area is painted inside its turn before the next begins, so
            // that background, fields, lines and markings of the back panel all stand upside down
            // together.
            for (const TViewArea& a : areas)
                halfTurn(Graphics, a.Bereich, a.Flipped, [&] {
                    areaBase(a);
                    seite->Layers()->Paint(Graphics, a.Bereich);
                    seite->FLinien()->DrawLines(Graphics, z, a.Bereich, false);
                    if (marks)
                        a.Bereich->PaintMarkierungen(Graphics, false, a.Flipped);
                });
        } else {
            // Two loops on purpose: all backgrounds and grids are laid down before the layers, so
            // a field reaching across the fold is not covered by the background of the area
            // painted after it.
            for (const TViewArea& a : areas)
                areaBase(a);
            seite->Layers()->Paint(Graphics);
            seite->FLinien()->DrawLines(Graphics, z, nullptr, false);
            if (marks)
                for (int i = int(areas.size()) - 1; i >= 0; --i)
                    areas[i].Bereich->PaintMarkierungen(Graphics, false, false);
        }
        if (!textEditing()) {
            if (ViewSwitches.Anschnitte)
                seite->PaintAnschnitte(Graphics);
            if (ViewSwitches.MarkDruBereich)
                seite->PaintDruckbereich(Graphics);
        }
    } else {
        for (const TViewArea& a : areas)
            areaBase(a);
        seite->Layers()->Paint(Graphics);
        seite->FLinien()->DrawLines(Graphics, z, nullptr, false);
    }
    if (textEditing())
        return;
    // Every area of the side again without the half turn, then the sheet's bleed and unprintable strips.
    if (ViewSwitches.MarkInnere)
        for (int i = 0; i <= int(seite->MaxBereich()); ++i)
            if (TFWKBereich* b = seite->Bereich(i); b && b->AufAussenS() == Aussen)
                b->PaintMarkierungen(Graphics, false, false);
    if (ViewSwitches.Anschnitte)
        seite->PaintAnschnitte(Graphics);
    if (ViewSwitches.MarkDruBereich)
        seite->PaintDruckbereich(Graphics);
}

void TFWKPainter::singleWorkSpace(TMyGraphics& Graphics, TLayoutKarte* Karte)
{
    // The current area must exist, which PaintWorkSpace has tested. The order of the steps below
    // is the stacking order, from the card's background up to the print area.
    TLayoutBereich* bereich = AktBereich;
    bereich->MoveBack();
    if (!draft()) {
        const auto* fwk = dynamic_cast<const TFWKBereich*>(bereich);
        // An area that is not a TFWKBereich counts as lying on the outside.
        const bool aussen = !fwk || fwk->AufAussenS();
        if (Karte) {
            // An outside area that is shown turned takes the card's outside background through the
            // half turn, and only if the card has such a fill. Every other area gets the
            // background unturned. The area's own background follows on top in either case.
            if (!(bereich->FlipShow() && aussen))
                Karte->PaintHintergrund(Graphics, bereich, aussen);
            else if (Karte->HatFuellungAS())
                halfTurn(Graphics, bereich, true, [&] { Karte->PaintHintergrundAS(Graphics, bereich); });
        }
        bereich->PaintHintergrund(Graphics);
    }
    if (AktGitter)
        AktGitter->DrawGitter(Graphics, *FLWPreview);
    if (AktLayers)
        AktLayers->Paint(Graphics, bereich);
    if (AktFuehrungslinien)
        AktFuehrungslinien->DrawLines(Graphics, zoom(), bereich, true);
    if (textEditing())
        return;
    if (ViewSwitches.Anschnitte)
        bereich->PaintAnschnitte(Graphics);
    if (ViewSwitches.MarkInnere)
        bereich->PaintMarkierungen(Graphics, false, false);
    if (ViewSwitches.MarkDruBereich)
        bereich->PaintDruckbereich(Graphics);
}

void TFWKPainter::PaintWorkSpace(TMyGraphics& Graphics)
{
    // The base's part comes first, beneath everything drawn here. The spreads are tested before
    // the current area, so an area that is still set does not replace a whole side; without a card
    // and without an area nothing more is painted.
    TPainter::PaintWorkSpace(Graphics);
    TLayoutKarte* karte = GetLayoutKarte();
    if (karte && AktSeitenTyp == stAussenS)
        spreadWorkSpace(Graphics, *karte, true);
    else if (karte && AktSeitenTyp == stInnenS)
        spreadWorkSpace(Graphics, *karte, false);
    else if (AktBereich)
        singleWorkSpace(Graphics, karte);
}

void TFWKPainter::paintHandles()
{
    if (!AktLayers)
        return;
    // The marks go straight onto the frame, so the canvas carries the mapping from layout to
    // device along.
    TLayoutCanvas canvas{&FLWPreview->Frame(), FLWPreview->LayoutToDevice()};
    TKartenSeite* seite = spreadSeite();
    // A rubber band selects in every layer of the page: each selected field shows it is chosen, whichever layer
    // is active.
    for (int l = 0; l < AktLayers->Count(); ++l) {
        TLayer* layer = AktLayers->GetLayer(l);
        if (!seite) {
            layer->PaintMarks(canvas, AktBereich, false);
        } else if (AktSeitenTyp == stAussenS && turnedBackKind(GetLayoutKarte()->KartenArt())) {
            // For these card kinds the marks are chosen by page, not by area: those on page 4 are
            // drawn turned like the panel, those on page 1 upright. Otherwise the handles would
            // not sit on their fields.
            PaintMarksInSeiten(*layer, canvas, TSeiten{stSeite4}, true);
            PaintMarksInSeiten(*layer, canvas, TSeiten{stSeite1}, false);
        } else {
            for (int i = 0; i <= int(seite->MaxBereich()); ++i)
                layer->PaintMarks(canvas, seite->Bereich(i), false);
        }
    }
}

void TFWKPainter::PaintNormal()
{
    if (!FLWPreview)
        return;
    ScreenCursor = crHourGlass;
    QImage& frame = FLWPreview->Frame();
    // Only the sheet's part of the frame (all of it on another surface) is cleared and painted.
    QRectF device(0, 0, frame.width(), frame.height());
    if (auto* view = dynamic_cast<TPreview*>(FLWPreview)) {
        const qreal dpr = frame.devicePixelRatio();
        const QRect clip = view->PaintClip();
        // The clip is in logical pixels and the frame in physical ones: at a ratio of 1.5, a clip
        // 100 wide covers 150 pixels. The intersection keeps the result inside the frame.
        device &= QRectF(clip.x() * dpr, clip.y() * dpr, clip.width() * dpr, clip.height() * dpr);
    }
    bool invertible = false;
    // A mapping that cannot be inverted gives no clip in layout units; clearing and workspace are
    // then skipped, as they are for an empty clip.
    const QTransform toLayout = FLWPreview->LayoutToDevice().inverted(&invertible);
    // A spread is thousands of small fills; see PaintInPlace.
    PaintInPlace(&frame, [&] {
        // The window shows what is decoded; pictures still decoding get a placeholder and a repaint on arrival.
        const TDeferDisplayPictures deferPictures;
        if (invertible && !device.isEmpty()) {
            {
                // In whole device pixels: the graphics' half-pixel offset would leave the last row half grey.
                QPainter p(&frame);
                // Source mode replaces the old pixels instead of blending with them. The block
                // around this painter ends it before the graphics is opened on the same image.
                p.setCompositionMode(QPainter::CompositionMode_Source);
                const qreal dpr = frame.devicePixelRatio();
                p.fillRect(QRectF(device.topLeft() / dpr, device.size() / dpr), Qt::white);
            }
            auto g = WindowGraphics(frame);
            // The graphics works in layout units, so the device rectangle is mapped back before it
            // serves as the clip.
            const QRectF clip = toLayout.mapRect(device);
            g->SetClip(TGPRectF(float(clip.x()), float(clip.y()), float(clip.width()), float(clip.height())));
            PaintWorkSpace(*g);
        }
        // Drawn after the clipped graphics is gone, so handles and separators are not cut off at
        // its clip, and last, so no field covers them.
        paintHandles();
        paintTrenner();
    });
}
