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

#include <cmath>
#include <utility>

namespace {

TGPPen makeLinienPen()
{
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
    Graphics.DrawLine(&AnschnittBandPen(), X1, Y, X2, Y);
    Graphics.DrawLine(&AnschnittLinienPen(), X1, Y, X2, Y);
}

void DrawAnschnittLinieV(TMyGraphics& Graphics, float X, float Y1, float Y2)
{
    Graphics.DrawLine(&AnschnittBandPen(), X, Y1, X, Y2);
    Graphics.DrawLine(&AnschnittLinienPen(), X, Y1, X, Y2);
}

void PaintAnschnittLinien(TMyGraphics& Graphics, const TLayoutBasis& Layout, TAnschnSeiten Seiten, float W, float H)
{
    if (!Layout.Anschnitte())
        return;
    if (Layout.GetAnschnittLinks() > 0 && Seiten.Contains(asLinks))
        DrawAnschnittLinieV(Graphics, Layout.GetAnschnittLinks(), 0, H);
    if (Layout.GetAnschnittRechts() > 0 && Seiten.Contains(asRechts))
        DrawAnschnittLinieV(Graphics, W - Layout.GetAnschnittRechts(), 0, H);
    if (Layout.GetAnschnittOben() > 0 && Seiten.Contains(asOben))
        DrawAnschnittLinieH(Graphics, 0, W, Layout.GetAnschnittOben());
    if (Layout.GetAnschnittUnten() > 0 && Seiten.Contains(asUnten))
        DrawAnschnittLinieH(Graphics, 0, W, H - Layout.GetAnschnittUnten());
}

void PaintUnprintableParts(TMyGraphics& Graphics, float X, float Y, float W, float H, bool Flip)
{
    const TPrinter& sheet = *OrvPrinters::Printer();
    const float ml = float(sheet.LogOffsetLeft());
    const float mt = float(sheet.LogOffsetTop());
    const float mr = float(sheet.LogOffsetRight());
    const float mb = float(sheet.LogOffsetBottom());
    const float sw = float(sheet.SheetWidth());
    const float sh = float(sheet.SheetHeight());
    const int l = roundEdge(X);
    const int t = roundEdge(Y);
    const int r = roundEdge(X + W);
    const int b = roundEdge(Y + H);
    const TGPHatchBrush brush(HatchStyleDiagonalCross, 0xFFFFFF00, 0x00FFFFFF);
    if (!Flip) {
        if (l < ml)
            Graphics.FillRectangle(&brush, 0, 0, ml, H);
        if (t < mt)
            Graphics.FillRectangle(&brush, 0, 0, W, mt);
        if (sw - mr < r)
            Graphics.FillRectangle(&brush, sw - mr - X, 0, mr, H);
        if (sh - mb < b)
            Graphics.FillRectangle(&brush, 0, sh - mb - Y, W, mb);
    } else {
        // Turned, the rectangle's left edge lies at the sheet's right and its top at the sheet's bottom.
        if (l < ml)
            Graphics.FillRectangle(&brush, W - ml, 0, ml, H);
        if (t < mt)
            Graphics.FillRectangle(&brush, 0, H - mt, W, mt);
        if (sw - mr < r)
            Graphics.FillRectangle(&brush, 0, 0, mr, H);
        if (sh - mb < b)
            Graphics.FillRectangle(&brush, 0, 0, W, mb);
    }
}

// --- area

void TLayoutBereich::PaintAnschnitte(TMyGraphics& Graphics) const
{
    if (FSeite && FSeite->Layout())
        PaintAnschnittLinien(Graphics, *FSeite->Layout(), FAnschnSeiten, FBreite, FHoehe);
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
    const TGPRectF r(FPaintRect.X - OffL, FPaintRect.Y - OffT, FPaintRect.Width + OffL + OffR,
                     FPaintRect.Height + OffT + OffB);
    FFuellung->Fill(&Graphics, r, false);
}

void TLayoutBereich::PaintDruckbereich(TMyGraphics& Graphics) const
{
    PaintUnprintableParts(Graphics, FOffsetX, FOffsetY, FBreite, FHoehe, FFlipPrint);
}

void TLayoutBereich::PaintMarkierungen(TMyGraphics& Graphics, bool ToOrgPos, bool Gedreht) const
{
    TGPRectF r = FPaintRect;
    if (ToOrgPos) {
        r.X += FOffsetX;
        r.Y += FOffsetY;
    }
    if (FSeite)
        FSeite->InsetAnschnitt(r, FAnschnSeiten, Gedreht);
    const float oben = AktRandOben();
    const float unten = AktRandUnten();
    const float top = Gedreht ? r.Y + r.Height - oben : r.Y + oben;
    const float bottom = Gedreht ? r.Y + unten : r.Y + r.Height - unten;
    const float left = Gedreht ? r.X + r.Width - FRndLinks : r.X + FRndLinks;
    const float right = Gedreht ? r.X + FRndRechts : r.X + r.Width - FRndRechts;
    TGPPen pen(0xFFFF0000, 0.01f);
    pen.SetDashStyle(DashStyleDash);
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
    if (ViewSwitches.Entwurf)
        return;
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
    Graphics.TranslateTransform(-Bereich->OffsetX(), -Bereich->OffsetY());
    Graphics.SetClip(TGPRectF(Bereich->OffsetX(), Bereich->OffsetY(), Bereich->Breite(), Bereich->Hoehe()),
                     CombineModeReplace);
    FFuellung->Fill(&Graphics, FFillRect, false);
    Graphics.Restore(state);
}

void TLayoutBasisSeite::PaintInnereMarkierungen(TMyGraphics& Graphics)
{
    for (int i = 0; i < FBereiche.Count(); ++i)
        FBereiche.Items(i)->PaintMarkierungen(Graphics, false, false);
}

// --- layout

void TLayoutBasis::PrintSchnittmarken(TMyGraphics& Graphics, const TGPRectF& PageRect, bool Center) const
{
    SetSharedPen(FSchnittmFarbe, 1, DashStyleSolid);
    const TGPPen* pen = SharedPen();
    const float x = PageRect.X;
    const float y = PageRect.Y;
    const float r = PageRect.X + PageRect.Width;
    const float b = PageRect.Y + PageRect.Height;
    if (FAnschnitte) {
        // At the trim lines, pointing away from the page.
        const float tl = x + FAnschnLinks;
        const float tr = r - FAnschnRechts;
        const float tt = y + FAnschnOben;
        const float tb = b - FAnschnUnten;
        Graphics.DrawLine(pen, tl, y, tl, y - 50);
        Graphics.DrawLine(pen, x, tt, x - 50, tt);
        Graphics.DrawLine(pen, tr, y, tr, y - 50);
        Graphics.DrawLine(pen, r, tt, r + 50, tt);
        Graphics.DrawLine(pen, tl, b, tl, b + 50);
        Graphics.DrawLine(pen, x, tb, x - 50, tb);
        Graphics.DrawLine(pen, tr, b, tr, b + 50);
        Graphics.DrawLine(pen, r, tb, r + 50, tb);
        return;
    }
    const TRect& p = OrvPrinters::Printer()->PrintableRect();
    const float pl = float(p.Left);
    const float pt = float(p.Top);
    const float pr = float(p.Right);
    const float pb = float(p.Bottom);
    // Beside each page edge: outside the page where the printer reaches 30 beyond it, else inside; dir points
    // away from the page.
    const auto span = [](float edge, bool outside, float dir) {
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
    if (Center || x > pl + 5)
        horizontal(span(x, x - 30 > pl, -1));
    if (Center || pr - 5 > r)
        horizontal(span(r, pr > r + 30, 1));
    if (Center || y > pt + 5)
        vertical(span(y, y - 30 > pt, -1));
    if (Center || pb - 5 > b)
        vertical(span(b, pb > b + 30, 1));
}
