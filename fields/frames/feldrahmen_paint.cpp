// Frame field painting: the paint frame, the inside, line frames, picture frames and pattern-line frames.
#include "fields/frames/feldrahmen.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/framedrawing.h"
#include "platform/gdiplus/gpstateguard.h"
#include "drawing/gpblendfill.h"
#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "drawing/imagefilter/imageinfos.h"
#include "drawing/images/pixelops.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "platform/gdiplus/gpstateguard.h"
#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"
#include "platform/colors.h"
#include "platform/gdiplus/gptexturebrush.h"

#include <algorithm>
#include <cmath>

namespace {

// Non-finite input gives 0, and the clamp keeps the value inside the range of int64_t, where the
// cast would otherwise be undefined. In the default rounding mode halves go to the even neighbour,
// so 2.5 becomes 2.
int64_t roundClamped(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int64_t(std::nearbyint(std::clamp(v, -1e15, 1e15)));
}

// The corners must come in order round the outline, since the polygon joins them as listed and
// closes itself.
void fillQuad(TMyGraphics& Graphics, const TGPBrush& Brush, std::initializer_list<TGPPointF> Points)
{
    Graphics.FillPolygon(&Brush, Points.begin(), int(Points.size()), FillModeAlternate);
}

} // namespace

void TFeldRahmen::Paint(TMyGraphics& Graphics)
{
    PaintFramed(Graphics, {.Draft = GetFeldName()}, [&] { PaintRahmen(Graphics, FRelRect); });
}

void TFeldRahmen::PaintOnBitmap(TMyGraphics& Graphics)
{
    // The base paints first, so the frame lies on top of whatever it has drawn.
    TFeldBasis::PaintOnBitmap(Graphics);
    PaintRahmen(Graphics, FRelRect);
}

// Paint and PaintOnBitmap both end up here. The outer rectangle R is settled first, then one
// painter per frame type draws the frame and its inside, with FInnerRect holding the space left
// within.
void TFeldRahmen::PaintRahmen(TMyGraphics& Graphics, const TGPRectF& OutRect)
{
    // Undoes the rotation below when the method returns.
    const TGraphicsStateGuard state(&Graphics);
    TGPRectF R = DeflateRectF(OutRect, FAbstand, FAbstand);
    if (FZeigeBild && FRahmenAnBild && FRahmenType != rtSymbol) {
        // The frame thickness on one side, needed to fit the frame round the picture. It stays 0
        // when the inside runs under the frame, because then the picture may use all of R.
        float d = 0;
        if (FFuellInnen) {
            if (FRahmenType == rtLinien) {
                d = FRahmenInfos->Breite();
            } else if (FRahmenType == rtBild) {
                d = float(FRahmenBreite);
            } else if (FRahmenType == rtMuster && FRMusterInfos->Count() > 0) {
                // The first line's thickness counts once more than the others, matching the
                // deflation at the start of PaintMusterRahmen. Two lines with Dicke 2 and Abstand
                // 3 give 2 + 5 + 5 = 12.
                d = FRMusterInfos->GetInfo(0)->Dicke;
                for (int i = 0; i < FRMusterInfos->Count(); ++i)
                    d += FRMusterInfos->GetInfo(i)->Abstand + FRMusterInfos->GetInfo(i)->Dicke;
            }
        }
        FInnerBild->AlignOutRect(R, d, FHBildAusr, FVBildAusr);
    }
    // Rotates only after R is fixed, so the alignment above works in unrotated coordinates.
    if (FAngle != 0)
        Graphics.RotateTransform(-FAngle);
    switch (FRahmenType) {
    case rtLinien: PaintLinienRahmen(Graphics, R); break;
    case rtBild: PaintBilderRahmen(Graphics, R); break;
    case rtSymbol: PaintSymbolRahmen(Graphics, R); break;
    case rtMuster: PaintMusterRahmen(Graphics, R); break;
    // This type draws nothing here, and the whole of R counts as its inside.
    case rtSchmuck: FInnerRect = R; break;
    }
}

void TFeldRahmen::PaintInnen(TMyGraphics& Graphics, const TGPRectF& Rect)
{
    // Lines or a picture frame that use up the field leave no inside; turned inside out it would reach beyond.
    if (!(Rect.Width > 0 && Rect.Height > 0))
        return;
    // The fill goes under the picture, so it shows wherever the picture leaves Rect uncovered.
    FInnerFill->Fill(&Graphics, Rect, false);
    if (FZeigeBild)
        FInnerBild->Paint(&Graphics, Rect);
}

void TFeldRahmen::PaintLinienRahmen(TMyGraphics& Graphics, const TGPRectF& R)
{
    // Without a picture or a fill there is nothing to clip, and both branches also need at least
    // one line to take the clipping path from.
    const bool inside = FZeigeBild || FInnerFill->DoFill();
    if (!FFuellInnen && inside && FRahmenInfos->Count() > 0) {
        // The inside reaches under the lines up to the first one.
        const TRLinienInfo* first = FRahmenInfos->First();
        TGPGraphicsPath clip;
        first->CreateClippingPath(&clip, first->DeflateRect(R));
        const TGraphicsStateGuard state(&Graphics);
        Graphics.SetClip(&clip, CombineModeIntersect);
        PaintInnen(Graphics, R);
    } else if (FFuellInnen && inside && FRahmenInfos->Count() > 0) {
        // Walks inwards past every line and its gap. Two lines with Dicke 2 and Abstand 3 take 10
        // from each side, so a width of 100 becomes 80 before the last line's InflateRect adjusts
        // it.
        TGPRectF x = R;
        for (int i = 0; i < FRahmenInfos->Count(); ++i) {
            const float b = FRahmenInfos->GetLinie(i)->Dicke() + FRahmenInfos->GetLinie(i)->Abstand();
            x = DeflateRectF(x, b, b);
        }
        const TRLinienInfo* last = FRahmenInfos->Last();
        last->InflateRect(x);
        TGPGraphicsPath clip;
        last->CreateClippingPath(&clip, x);
        // The guard ends with this block, so the clip is gone before the lines are drawn.
        const TGraphicsStateGuard state(&Graphics);
        Graphics.SetClip(&clip, CombineModeIntersect);
        PaintInnen(Graphics, x);
    }
    // The lines come last and cover the edge of the inside.
    FRahmenInfos->Draw(&Graphics, R, FInnerRect, false, false);
}

void TFeldRahmen::PaintBilderRahmen(TMyGraphics& Graphics, const TGPRectF& R)
{
    const float b = float(FRahmenBreite);
    // The inner rectangle keeps the nominal width b; only the painted strips below use the wider
    // w.
    FInnerRect = DeflateRectF(R, b, b);
    // The inside goes first and the strips reach a device pixel into it, so no light seam shows where their
    // smoothed edges meet.
    PaintInnen(Graphics, FInnerRect);
    const float overlap = float(LayoutUnitsPerPixel(Graphics.worldToDevice(), 1.0));
    // Capping at half the shorter side keeps the mitred corners from crossing. On a 100 x 60 frame
    // with b = 40 the strips become 30 wide. A width of 0 stays 0, so the overlap alone draws no
    // strip.
    const float w = b > 0 ? std::min(b + overlap, std::min(R.Width, R.Height) / 2) : b;
    const float x = R.X, y = R.Y, r = R.X + R.Width, bt = R.Y + R.Height;
    // Each strip is a trapezium whose slanted ends run from an outer corner to the matching inner
    // one, so neighbours share their mitre. The arrays behind these lists live as long as the
    // local variables.
    const std::initializer_list<TGPPointF> left = {{x, y}, {x + w, y + w}, {x + w, bt - w}, {x, bt}};
    const std::initializer_list<TGPPointF> top = {{x, y}, {r, y}, {r - w, y + w}, {x + w, y + w}};
    const std::initializer_list<TGPPointF> right = {{r - w, y + w}, {r, y}, {r, bt}, {r - w, bt - w}};
    const std::initializer_list<TGPPointF> bottom = {{x + w, bt - w}, {r - w, bt - w}, {r, bt}, {x, bt}};
    // The whole ring in one fill: strips filled one by one would let the paper through along the mitres.
    TGPGraphicsPath ring(FillModeAlternate);
    ring.AddRectangle(R);
    // With the alternate fill mode the second rectangle is a hole in the first.
    ring.AddRectangle(DeflateRectF(R, w, w));
    // This kind paints the ring in one opaque colour. A fill that matches neither branch leaves
    // the ring unpainted, though the bevel below is still laid on.
    if (FRFuellung == fueVerlauf) {
        const TGPSolidBrush brush(MakeColor(255, FRFarbe));
        Graphics.FillPath(&brush, &ring);
    } else if (FRFuellung == fueMuster && FRMusterImage) {
        // The tiles start at the graphics' origin; the side strips take the tiling turned about it, laid over
        // the ring in the tiling of the top and bottom.
        TGPTextureBrush brush(FRMusterImage.get(), WrapModeTile);
        Graphics.FillPath(&brush, &ring);
        brush.RotateTransform(90);
        fillQuad(Graphics, brush, left);
        fillQuad(Graphics, brush, right);
    }
    // Translucent white and black over the filled strips give the bevel, so the fill shows
    // through. Raised frames are light at the left and top and dark at the right and bottom; any
    // other type that is not flat swaps the two. The top byte is the alpha, 48 or 64 of 255, so
    // top and bottom are a little stronger than the sides.
    if (FRBRahmenType != brtFlach) {
        const bool raised = FRBRahmenType == brtErhoben;
        const TARGB light48 = 0x30FFFFFF, light64 = 0x40FFFFFF, dark48 = 0x30000000, dark64 = 0x40000000;
        TGPSolidBrush brush(raised ? light48 : dark48);
        fillQuad(Graphics, brush, left);
        brush.SetColor(raised ? light64 : dark64);
        fillQuad(Graphics, brush, top);
        brush.SetColor(raised ? dark48 : light48);
        fillQuad(Graphics, brush, right);
        brush.SetColor(raised ? dark64 : light64);
        fillQuad(Graphics, brush, bottom);
    }
}

void TFeldRahmen::PaintSymbolRahmen(TMyGraphics& Graphics, const TGPRectF& R)
{
    // Without FFuellInnen the inside covers all of R and must lie under the symbols. Otherwise it
    // waits until the end, because the symbol painters set FInnerRect.
    if (!FFuellInnen)
        PaintInnen(Graphics, R);
    // Characters are the fallback: they are also drawn when a metafile is asked for but none is
    // loaded for the rows.
    if (FRSymbolArt == rsaShape)
        PaintShapeSymbole(Graphics, R);
    else if (FRSymbolArt != rsaTTFont && FRSMetaInfoH)
        PaintEMFSymbole(Graphics, R);
    else
        PaintZeichenSymbole(Graphics, R);
    if (FFuellInnen)
        PaintInnen(Graphics, FInnerRect);
}

// ---- pattern lines

void TFeldRahmen::PaintMusterRahmen(TMyGraphics& Graphics, const TGPRectF& Rect)
{
    if (!FFuellInnen)
        PaintInnen(Graphics, Rect);
    TGPRectF R = Rect;
    if (FRMusterInfos->Count() > 0) {
        const float d0 = FRMusterInfos->GetInfo(0)->Dicke;
        R = DeflateRectF(R, d0, d0);
    }
    // One cache entry per line, so that the index passed to paintColoredMuster is valid.
    if (int(FMusterBitmaps.size()) != FRMusterInfos->Count())
        FMusterBitmaps.resize(size_t(FRMusterInfos->Count()));
    for (int i = 0; i < FRMusterInfos->Count(); ++i) {
        const TRMusterInfo& info = *FRMusterInfos->GetInfo(i);
        const float D = info.Dicke;
        if (!(R.Width > 0 && R.Height > 0)) {
            // The lines before have used up the frame: this one has no room.
        } else if (info.Colored) {
            // A skipped coloured line takes no space: R stays as it is for the next line. A line
            // that merely finds no room still shrinks R below.
            if (!paintColoredMuster(Graphics, info, i, R))
                continue;
        } else {
            TGPGraphicsPath path;
            info.BuildFramePath(path, R);
            const TGPPen pen(info.Farbe, D);
            Graphics.DrawPath(&pen, &path);
        }
        R = DeflateRectF(R, info.Abstand + D, info.Abstand + D);
        R.X += D;
        R.Y += D;
    }
    if (FFuellInnen)
        PaintInnen(Graphics, R);
    FInnerRect = R;
}

// Draws one coloured line from four side bitmaps and returns false if it had to be skipped. The
// bitmaps are kept per line and rebuilt only when the line's settings or its rectangle change.
bool TFeldRahmen::paintColoredMuster(TMyGraphics& Graphics, const TRMusterInfo& Info, int Index, const TGPRectF& R)
{
    TMusterBitmapCache& cache = FMusterBitmaps[size_t(Index)];
    // A fresh entry has neither flag nor bitmaps, so the last test keeps it from passing as built.
    // Skipped lines are remembered too, which saves repeating the size checks.
    if (cache.Info == Info && cache.Rect == R && (cache.Skipped || cache.Sides[0])) {
        if (cache.Skipped)
            return false;
    } else {
        cache = TMusterBitmapCache{Info, R, false, {}};
        ++FMusterBitmapBuilds;
        const std::vector<TARGB> colors = MusterBandColors(Info);
        const double cw = Info.ColorWidth;
        const int64_t total = roundClamped(2.0 * (double(R.Width) + R.Height) - cw);
        const int64_t divisor = roundClamped(cw * double(colors.size()));
        const double O = Info.HoeheO, U = Info.HoeheU, D = Info.Dicke;
        const int64_t across = roundClamped(O + U + 2 * D);
        const int64_t lenH = roundClamped(R.Width), lenV = roundClamped(R.Height);
        // Whole colour cycles that fit round the frame. For R = 300 x 200, a colour width of 8 and
        // 3 colours, total is 992, divisor 24 and k 41. No colours make the divisor 0, so the line
        // is skipped.
        int64_t k = divisor > 0 && total > 0 ? total / divisor : 0;
        // Side bitmaps beyond the cache limits would take more memory than any page needs.
        const auto tooLarge = [](int64_t a, int64_t b) {
            // Each length is checked before the multiplication, because the product of two clamped
            // lengths could overflow int64_t.
            return a <= 0 || b <= 0 || a > MaxFieldBitmapSide || b > MaxFieldBitmapSide || a * b > MaxFieldBitmapPixels;
        };
        if (k <= 0 || tooLarge(across, lenH) || tooLarge(across, lenV)) {
            cache.Skipped = true;
            return false;
        }
        // From here k counts bands, and w stretches them to fill the total. The example gives 123
        // bands about 8.065 wide.
        k *= int64_t(colors.size());
        const double w = double(total) / double(k);
        int top = int(std::nearbyint(R.Width / w)), right = int(std::trunc(R.Height / w));
        int bottom = top, left = right;
        // Rounding per side can miss the band count by up to two, and the sides are corrected
        // until they add up to k. In the example top is 37 and right 24, which leaves 1, so right
        // becomes 25 and 37 + 25 + 37 + 24 = 123.
        switch (k - 2 * top - 2 * right) {
        case -2:
            --top;
            --bottom;
            break;
        case -1: --bottom; break;
        case 1: ++right; break;
        case 2:
            ++right;
            ++left;
            break;
        default: break;
        }
        // The pen's colour is only a marker, since the stroke's pixels take their colours from the
        // bands.
        const TGPPen mask(0xFF0000FF, float(D));
        // Declared outside the loop so that all four sides use the same index, going clockwise
        // from the top.
        int colorIndex = 0;
        const TGPColors bandColors(colors.begin(), colors.end());
        for (int side = 0; side < 4; ++side) {
            const bool horizontal = side % 2 == 0;
            const int bw = int(horizontal ? lenH : across), bh = int(horizontal ? across : lenV);
            TGPBitmap stroke(bw, bh), bands(bw, bh);
            const TGPRectF rect(0, 0, float(bw), float(bh));
            TGPGraphicsPath path;
            // Each side's path starts this far in from the corner where the previous side ends,
            // leaving room for the outward deflection and the line's thickness.
            const float o = float(O + D);
            switch (side) {
            case 0:
                path.AddMoveTo(o, o);
                Info.DrawMusterH(path, rect, false, Info.HoeheO, Info.HoeheU, Info.Laenge, Info.Dicke);
                DrawPathOnBitmap(&stroke, &mask, &path);
                DrawColorBandsLTR(&bands, TGPRectF(float(O), 0, float(bw - 2 * O), float(bh)), bandColors, float(w),
                                  std::max(top, 0), colorIndex);
                break;
            case 1:
                path.AddMoveTo(float(bw) - o, o);
                Info.DrawMusterV(path, rect, false, Info.HoeheO, Info.HoeheU, Info.Laenge, Info.Dicke);
                DrawPathOnBitmap(&stroke, &mask, &path);
                DrawColorBandsTTB(&bands, TGPRectF(0, float(O), float(bw), float(bh - 2 * O)), bandColors, float(w),
                                  std::max(right, 0), colorIndex);
                break;
            case 2:
                path.AddMoveTo(float(bw) - o, float(bh) - o);
                Info.DrawMusterH(path, rect, true, Info.HoeheO, Info.HoeheU, Info.Laenge, Info.Dicke);
                DrawPathOnBitmap(&stroke, &mask, &path);
                DrawColorBandsRTL(&bands, TGPRectF(float(O), 0, float(bw - 2 * O), float(bh)), bandColors, float(w),
                                  std::max(bottom, 0), colorIndex);
                break;
            default:
                path.AddMoveTo(o, float(bh) - o);
                Info.DrawMusterV(path, rect, true, Info.HoeheO, Info.HoeheU, Info.Laenge, Info.Dicke);
                DrawPathOnBitmap(&stroke, &mask, &path);
                DrawColorBandsBTT(&bands, TGPRectF(0, float(O), float(bw), float(bh - 2 * O)), bandColors, float(w),
                                  std::max(left, 0), colorIndex);
                break;
            }
            QImage colored = stroke.toStraightImage();
            CopyColorsToOpaquePixels(bands.toStraightImage(), colored);
            // Kept in the form painting takes, so a repeated paint converts nothing.
            cache.Sides[size_t(side)] =
                std::make_shared<TGPBitmap>(colored.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
    for (int side = 0; side < 4; ++side) {
        TGPBitmap* bitmap = cache.Sides[size_t(side)].get();
        const float bw = float(bitmap->GetWidth()), bh = float(bitmap->GetHeight());
        // The right and bottom bitmaps are set flush with the far edges, as bitmap sizes are whole
        // numbers while R may not be.
        const float x = side == 1 ? R.X + R.Width - bw : R.X;
        const float y = side == 2 ? R.Y + R.Height - bh : R.Y;
        Graphics.DrawImage(bitmap, TGPRectF(x, y, bw, bh), false, false, false);
    }
    return true;
}
