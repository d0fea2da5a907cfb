// Painting of the layout tree's furniture: backgrounds, bleed lines, unprintable parts, margin lines, crop marks.
#include "document/layout/layout_paint.h"

#include "document/fieldbase/fieldmath.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gphatchbrush.h"
#include "platform/gdiplus/gppen.h"
#include "platform/printer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

TGPPen makeLinienPen()
{
    // The dash style can only be set after construction, so the pen is prepared here and then kept
    // as a constant by AnschnittLinienPen.
    TGPPen pen(0xFFFF0000, 1);
    pen.SetDashStyle(DashStyleDashDotDot);
    return pen;
}

int roundEdge(float v)
{
    return RoundClamped(v);
}

} // namespace

const TGPPen& AnschnittLinienPen()
{
    // Made at the first call and kept until the program ends, so drawing a line does not build a
    // pen each time.
    static const TGPPen pen = makeLinienPen();
    return pen;
}

const TGPPen& AnschnittBandPen()
{
    // The pale blue of the themed look; the program always runs themed.
    static const TGPPen pen(0xFFE1F2FF, 5);
    return pen;
}

void DrawAnschnittLinieH(TMyGraphics& Graphics, float X1, float X2, float Y)
{
    // The wide pale band goes first; in the other order it would cover the thin dashed line.
    Graphics.DrawLine(&AnschnittBandPen(), X1, Y, X2, Y);
    Graphics.DrawLine(&AnschnittLinienPen(), X1, Y, X2, Y);
}

void DrawAnschnittLinieV(TMyGraphics& Graphics, float X, float Y1, float Y2)
{
    Graphics.DrawLine(&AnschnittBandPen(), X, Y1, X, Y2);
    Graphics.DrawLine(&AnschnittLinienPen(), X, Y1, X, Y2);
}

void PaintAnschnittLinien(TMyGraphics& Graphics, const TLayoutBasis& Layout, TAnschnSeiten Seiten, float W, float H,
                          bool Gedreht)
{
    if (!Layout.Anschnitte())
        return;
    // Turned, the sheet's left edge lies on the right and its top at the bottom.
    const auto x = [&](float Abstand, bool VonLinks) { return VonLinks != Gedreht ? Abstand : W - Abstand; };
    // Both lambdas turn a distance from a sheet edge into a coordinate. With W = 1000 and a left
    // bleed of 30 the line lies at x = 30, or at 970 when turned; a right bleed of 30 gives 970
    // and 30.
    const auto y = [&](float Abstand, bool VonOben) { return VonOben != Gedreht ? Abstand : H - Abstand; };
    // Each line needs a bleed above zero and its side in Seiten, so an area draws only the lines
    // of the sheet edges it is asked for.
    if (Layout.GetAnschnittLinks() > 0 && Seiten.Contains(asLinks))
        DrawAnschnittLinieV(Graphics, x(Layout.GetAnschnittLinks(), true), 0, H);
    if (Layout.GetAnschnittRechts() > 0 && Seiten.Contains(asRechts))
        DrawAnschnittLinieV(Graphics, x(Layout.GetAnschnittRechts(), false), 0, H);
    if (Layout.GetAnschnittOben() > 0 && Seiten.Contains(asOben))
        DrawAnschnittLinieH(Graphics, 0, W, y(Layout.GetAnschnittOben(), true));
    if (Layout.GetAnschnittUnten() > 0 && Seiten.Contains(asUnten))
        DrawAnschnittLinieH(Graphics, 0, W, y(Layout.GetAnschnittUnten(), false));
}

void PaintUnprintableParts(TMyGraphics& Graphics, float X, float Y, float W, float H, bool Flip)
{
    const TPrinter& sheet = *OrvPrinters::Printer();
    // The borders are the printer's offsets from the paper edges: ml and mt end the left and top
    // strips, pr and pb begin the right and bottom ones.
    const float ml = float(sheet.LogOffsetLeft());
    const float mt = float(sheet.LogOffsetTop());
    const float sw = float(sheet.SheetWidth());
    const float sh = float(sheet.SheetHeight());
    const float pr = sw - float(sheet.LogOffsetRight());
    const float pb = sh - float(sheet.LogOffsetBottom());
    // The part of the rectangle that lies on the sheet, in sheet coordinates: a strip ends where the paper ends,
    // so the strips of two borders meet at the corner instead of running past each other.
    const float l = std::max(float(roundEdge(X)), 0.0f);
    const float t = std::max(float(roundEdge(Y)), 0.0f);
    const float r = std::min(float(roundEdge(X + W)), sw);
    const float b = std::min(float(roundEdge(Y + H)), sh);
    // Nothing of the rectangle lies on the paper, so there is nothing to hatch.
    if (l >= r || t >= b)
        return;
    // Yellow lines on a background with alpha 0, so what lies beneath stays visible between them.
    const TGPHatchBrush brush(HatchStyleDiagonalCross, 0xFFFFFF00, 0x00FFFFFF);
    // A strip of the sheet into the rectangle's coordinates; turned, its left edge lies at the sheet's right.
    const auto hatch = [&](float x0, float y0, float x1, float y1) {
        // With X = 1000, W = 1100 and a sheet 2100 wide whose right border is 50, the strip runs
        // from 2050 to 2100. It is filled at 1050 with width 50, or at 0 when turned.
        if (Flip)
            Graphics.FillRectangle(&brush, X + W - x1, Y + H - y1, x1 - x0, y1 - y0);
        else
            Graphics.FillRectangle(&brush, x0 - X, y0 - Y, x1 - x0, y1 - y0);
    };
    // Each strip is cut to the visible part, so a border wider than the rectangle fills it without
    // running over. An area that does not reach into a border gets no strip for it.
    if (l < ml)
        hatch(l, t, std::min(ml, r), b);
    if (t < mt)
        hatch(l, t, r, std::min(mt, b));
    if (pr < r)
        hatch(std::max(pr, l), t, r, b);
    if (pb < b)
        hatch(l, std::max(pb, t), r, b);
}

// --- area

void TLayoutBereich::PaintAnschnitte(TMyGraphics& Graphics) const
{
    // An area without a page, or on a page without a layout, has no bleed to show.
    if (FSeite && FSeite->Layout())
        PaintAnschnittLinien(Graphics, *FSeite->Layout(), BlattSeiten(), FBreite, FHoehe, FAufBlattGedreht);
}

void TLayoutBereich::PaintHintergrund(TMyGraphics& Graphics) const
{
    FFuellung->Fill(&Graphics, FPaintRect, false);
}

void TLayoutBereich::PaintHintergrund(TMyGraphics& Graphics, const TGPRectF& FillRect) const
{
    if (!FKeineFuellung)
        FFuellung->Fill(&Graphics, FillRect, false);
}

void TLayoutBereich::PaintHintergrund(TMyGraphics& Graphics, float OffL, float OffT, float OffR, float OffB) const
{
    // The offsets widen the rectangle outwards: a width of 100 with OffL = 5 and OffR = 3 starts 5
    // further left and becomes 108 wide.
    const TGPRectF r(FPaintRect.X - OffL, FPaintRect.Y - OffT, FPaintRect.Width + OffL + OffR,
                     FPaintRect.Height + OffT + OffB);
    FFuellung->Fill(&Graphics, r, false);
}

void TLayoutBereich::PaintDruckbereich(TMyGraphics& Graphics) const
{
    // The offsets place the area on the sheet, while the strips are drawn in the area's own
    // coordinates.
    PaintUnprintableParts(Graphics, FOffsetX, FOffsetY, FBreite, FHoehe, FFlipPrint);
}

void TLayoutBereich::PaintMarkierungen(TMyGraphics& Graphics, bool ToOrgPos, bool Gedreht) const
{
    // Works on a copy, since both the shift and the inset change the rectangle and FPaintRect must
    // stay as it is.
    TGPRectF r = FPaintRect;
    if (ToOrgPos) {
        r.X += FOffsetX;
        r.Y += FOffsetY;
    }
    // The inset comes before the margins are measured, so they count from the reduced rectangle.
    if (FSeite)
        FSeite->InsetAnschnitt(r, FAnschnSeiten, Gedreht);
    const float oben = AktRandOben();
    const float unten = AktRandUnten();
    // Turned by 180 degrees, each margin is measured from the opposite edge. With Y = 0, a height
    // of 200 and a top margin of 20, the top line lies at 20, or at 180 when turned.
    const float top = Gedreht ? r.Y + r.Height - oben : r.Y + oben;
    const float bottom = Gedreht ? r.Y + unten : r.Y + r.Height - unten;
    const float left = Gedreht ? r.X + r.Width - FRndLinks : r.X + FRndLinks;
    const float right = Gedreht ? r.X + FRndRechts : r.X + r.Width - FRndRechts;
    // GDI+ draws a pen thinner than a pixel one pixel wide, so the line stays a hairline at any
    // zoom.
    TGPPen pen(0xFFFF0000, 0.01f);
    pen.SetDashStyle(DashStyleDash);
    // A margin of zero gets no line of its own, but its position still bounds the lines of the
    // other margins.
    if (FRndLinks > 0)
        Graphics.DrawLine(&pen, left, top, left, bottom);
    if (oben > 0)
        Graphics.DrawLine(&pen, left, top, right, top);
    if (FRndRechts > 0)
        Graphics.DrawLine(&pen, right, top, right, bottom);
    if (unten > 0)
        Graphics.DrawLine(&pen, left, bottom, right, bottom);
}

// --- page

void TLayoutBasisSeite::PaintHintergrund(TMyGraphics& Graphics)
{
    // The draft form shows neither the page's fill nor those of its areas.
    if (ViewSwitches.Entwurf)
        return;
    // The page goes first, so that the fills of its areas lie on top of it.
    FFuellung->Fill(&Graphics, FFillRect, false);
    for (int i = 0; i < FBereiche.Count(); ++i)
        FBereiche.Items(i)->PaintHintergrund(Graphics);
}

void TLayoutBasisSeite::PaintHintergrund(TMyGraphics& Graphics, const TGPRectF& FillRect)
{
    FFuellung->Fill(&Graphics, FillRect, false);
}

void TLayoutBasisSeite::PaintHintergrund(TMyGraphics& Graphics, const TLayoutBereich* Bereich)
{
    if (!Bereich || !FFuellung->DoFill() || ViewSwitches.Entwurf)
        return;
    const auto state = Graphics.Save();
    // Shifts the page so that the area's corner falls on the origin. The page's fill keeps its own
    // rectangle, so a gradient or picture shows in the area just the part that belongs there.
    Graphics.TranslateTransform(-Bereich->OffsetX(), -Bereich->OffsetY());
    // Set after the shift, so the clip is given in page coordinates and lands on the area. Restore
    // takes back both shift and clip.
    Graphics.SetClip(TGPRectF(Bereich->OffsetX(), Bereich->OffsetY(), Bereich->Breite(), Bereich->Hoehe()),
                     CombineModeReplace);
    FFuellung->Fill(&Graphics, FFillRect, false);
    Graphics.Restore(state);
}

void TLayoutBasisSeite::PaintInnereMarkierungen(TMyGraphics& Graphics)
{
    // Each area draws in its own coordinates, neither moved to its place on the page nor turned.
    for (int i = 0; i < FBereiche.Count(); ++i)
        FBereiche.Items(i)->PaintMarkierungen(Graphics, false, false);
}

// --- layout

void TLayoutBasis::PrintSchnittmarken(TMyGraphics& Graphics, const TGPRectF& PageRect, bool Center,
                                      const TGPRectF& Room) const
{
    // The shared pen is set once and used for all marks below, so nothing in between may set it to
    // another colour or width.
    SetSharedPen(FSchnittmFarbe, 1, DashStyleSolid);
    const TGPPen* pen = SharedPen();
    const float x = PageRect.X;
    const float y = PageRect.Y;
    const float r = PageRect.X + PageRect.Width;
    const float b = PageRect.Y + PageRect.Height;
    if (FAnschnitte) {
        // At the trim lines, pointing away from the page, as far as the room goes: a mark is never cut by the edge
        // of the paper or printed into the neighbouring card, and what is left of it under half its length is a
        // stub that marks nothing, so it is left out.
        constexpr float length = 50;
        const float rl = Room.X, rt = Room.Y, rr = Room.X + Room.Width, rb = Room.Y + Room.Height;
        const auto vertical = [&](float at, float from, float dir) {
            // The mark is shortened to the room. Starting at y = 40 with the room's top at 0 it
            // gets 40 of its 50 and is drawn; starting at 20 it would get only 20, less than 25,
            // and is dropped.
            const float to = dir < 0 ? std::max(from - length, rt) : std::min(from + length, rb);
            if (at >= rl && at <= rr && from >= rt && from <= rb && std::abs(to - from) >= length / 2)
                Graphics.DrawLine(pen, at, from, at, to);
        };
        const auto horizontal = [&](float at, float from, float dir) {
            const float to = dir < 0 ? std::max(from - length, rl) : std::min(from + length, rr);
            if (at >= rt && at <= rb && from >= rl && from <= rr && std::abs(to - from) >= length / 2)
                Graphics.DrawLine(pen, from, at, to, at);
        };
        // The marks stand in line with the trim lines but start at the outer page edge, so they do
        // not run through the bleed.
        const float tl = x + FAnschnLinks;
        const float tr = r - FAnschnRechts;
        const float tt = y + FAnschnOben;
        const float tb = b - FAnschnUnten;
        // Two marks for each corner, one vertical and one horizontal: top left, top right, bottom
        // left, bottom right.
        vertical(tl, y, -1);
        horizontal(tt, x, -1);
        vertical(tr, y, -1);
        horizontal(tt, r, 1);
        vertical(tl, b, 1);
        horizontal(tb, x, -1);
        vertical(tr, b, 1);
        horizontal(tb, r, 1);
        return;
    }
    // Without bleed the marks stand at the page edges themselves, and the printable area decides
    // whether they fit outside.
    const TRect& p = OrvPrinters::Printer()->PrintableRect();
    const float pl = float(p.Left);
    const float pt = float(p.Top);
    const float pr = float(p.Right);
    const float pb = float(p.Bottom);
    // Beside each page edge: outside the page where the printer reaches 30 beyond it, else inside; dir points
    // away from the page.
    const auto span = [](float edge, bool outside, float dir) {
        // With the left edge at 100 and dir = -1 the outer mark runs from 90 to 40, leaving a gap
        // of 10 to the page. The inner one runs from 150 to 100 and touches the edge.
        return outside ? std::pair(edge + 10 * dir, edge + 60 * dir) : std::pair(edge - 50 * dir, edge);
    };
    const auto horizontal = [&](std::pair<float, float> s) {
        Graphics.DrawLine(pen, s.first, y, s.second, y);
        Graphics.DrawLine(pen, s.first, b, s.second, b);
    };
    const auto vertical = [&](std::pair<float, float> s) {
        Graphics.DrawLine(pen, x, s.first, x, s.second);
        Graphics.DrawLine(pen, r, s.first, r, s.second);
    };
    // Unless Center is set, a side gets marks only if its page edge lies more than 5 inside the
    // printable area. With pl = 20, an edge at 24 gets none, one at 40 gets inner marks and one at
    // 60 outer marks.
    if (Center || x > pl + 5)
        horizontal(span(x, x - 30 > pl, -1));
    if (Center || pr - 5 > r)
        horizontal(span(r, pr > r + 30, 1));
    if (Center || y > pt + 5)
        vertical(span(y, y - 30 > pt, -1));
    if (Center || pb - 5 > b)
        vertical(span(b, pb > b + 30, 1));
}
