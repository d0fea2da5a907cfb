// Blend painting with gradient brushes: linear kinds, path-gradient shapes, the conic wedges, bands and rainbow.
#include "drawing/gpblendfill.h"

#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "foundation/colornames.h"
#include "foundation/filer.h"

#include <QPaintDevice>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// Paints two-colour blends by sorting the kind into one of four routes: a single linear or solid
// brush, a path gradient on the area, a path gradient on a shape inside it, or a fan of solid
// wedges. Old records and stored blends become two ARGB colours and a kind, which FillPathBlend
// and FillRectBlend hand to singleBrush; where that answers null they try the other routes. Clips
// and smoothing are changed between a Save and its Restore, so the caller's graphics state comes
// back. The band functions share one painter that advances the caller's colour index.
TARGB recordColor(TColor color, uint8_t alpha)
{
    // The lowest byte is red and the third is blue: colour 0x00FF8000 with alpha 255 becomes
    // 0xFF0080FF.
    return MakeARGB(alpha, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Grows the rectangle by one unit on each side: (10, 20, 30, 40) becomes (9, 19, 32, 42). Callers
// clip to the true area first.
TGPRectF enlarged(const TGPRectF& r)
{
    return TGPRectF(r.X - 1, r.Y - 1, r.Width + 2, r.Height + 2);
}

// The brush of the kinds that fill with one linear gradient or one solid colour; null for the others.
std::unique_ptr<TGPBrush> singleBrush(const TGPRectF& r, TARGB c1, TARGB c2, TBlendFillType kind)
{
    // A factor is the share of the second colour, so both edges show c1 and the middle line shows
    // c2.
    static const float edgeFactors[] = {0, 1, 0};
    static const float edgePositions[] = {0, 0.5f, 1};
    // The diagonal kinds peak at 0.8, so even their middle line keeps a fifth of c1.
    static const float diagFactors[] = {0, 0.5f, 0.8f, 0.5f, 0};
    static const float diagPositions[] = {0, 0.2f, 0.5f, 0.8f, 1};
    std::unique_ptr<TGPLinearGradientBrush> linear;
    switch (kind) {
    case bfColor1: return std::make_unique<TGPSolidBrush>(c1);
    case bfColor2: return std::make_unique<TGPSolidBrush>(c2);
    case bfVert:
    case bfVertM: linear = std::make_unique<TGPLinearGradientBrush>(r, c1, c2, LinearGradientModeVertical); break;
    case bfHorz:
    case bfHorzM: linear = std::make_unique<TGPLinearGradientBrush>(r, c1, c2, LinearGradientModeHorizontal); break;
    // The reversed kinds swap the colours and return here, so no blend factors are applied to
    // them.
    case bfVertR: return std::make_unique<TGPLinearGradientBrush>(r, c2, c1, LinearGradientModeVertical);
    case bfHorzR: return std::make_unique<TGPLinearGradientBrush>(r, c2, c1, LinearGradientModeHorizontal);
    // Angles turn clockwise from the x axis and c1 lies where the direction starts: 45 runs from
    // the top left, 135 from the top right, -45 from the bottom left and 225 from the bottom
    // right.
    case bfDiagTL: return std::make_unique<TGPLinearGradientBrush>(r, c1, c2, 45.0f, false);
    case bfDiagTR: return std::make_unique<TGPLinearGradientBrush>(r, c1, c2, 135.0f, false);
    case bfDiagBL: return std::make_unique<TGPLinearGradientBrush>(r, c1, c2, -45.0f, false);
    case bfDiagBR: return std::make_unique<TGPLinearGradientBrush>(r, c1, c2, 225.0f, false);
    case bfDiagForew:
    case bfDiagBackw:
        linear = std::make_unique<TGPLinearGradientBrush>(
            r, c1, c2, kind == bfDiagForew ? LinearGradientModeForwardDiagonal : LinearGradientModeBackwardDiagonal);
        linear->SetBlend(diagFactors, diagPositions, 5);
        return linear;
    // Null is not a failure: it tells the callers to go on to the path-gradient and conic routes.
    default: return nullptr;
    }
    // Only the M kinds get the edge-middle-edge factors; bfVert and bfHorz keep the plain ramp
    // from c1 to c2.
    if (kind == bfVertM || kind == bfHorzM)
        linear->SetBlend(edgeFactors, edgePositions, 3);
    return linear;
}

// Tests a range, so it depends on the order of the enumerators: a kind put between bfSquareM and
// bfOval would go to fillShape and, without a case of its own there, be drawn as a rounded
// rectangle.
bool isShapeKind(TBlendFillType kind)
{
    return kind >= bfSquareM && kind <= bfOval;
}

// The boundary (0) to centre (1) gradient of the "to outer" and "to inner" kinds on the area itself.
void fillToOuterInner(TGPGraphics* g, const TGPGraphicsPath& area, TARGB c1, TARGB c2, TBlendFillType kind)
{
    // The gradient takes its boundary from the area, so it follows the outline of a path and not
    // the path's layout rectangle.
    TGPPathGradientBrush brush(&area);
    // Position 0 is the boundary: bfToOuter has c2 there and c1 in the centre, bfToInner the
    // reverse.
    const TARGB colors[2] = {kind == bfToOuter ? c2 : c1, kind == bfToOuter ? c1 : c2};
    const float positions[2] = {0, 1};
    brush.SetInterpolationColors(colors, positions, 2);
    g->FillPath(&brush, &area);
}

// The shape kinds: a path gradient on a square, rectangle, circle, ellipse or rounded rectangle,
// Color2 in its centre and Color1 around it and outside.
void fillShape(TGPGraphics* g, const TGPGraphicsPath* clipPath, const TGPRectF& r, TARGB c1, TARGB c2,
               TBlendFillType kind, bool useFocus, float focusX, float focusY)
{
    // Squares, rectangles and the circle sit on whole units; the ellipse, the rounded shapes and
    // the corner centres use the unrounded rectangle.
    const TGPRectF rr(std::nearbyint(r.X), std::nearbyint(r.Y), std::nearbyint(r.Width), std::nearbyint(r.Height));
    const float side = std::min(rr.Width, rr.Height);
    const float smaller = std::min(r.Width, r.Height);
    TGPGraphicsPath shape(FillModeAlternate);
    // Says whether a surrounding area is to be filled with solid c1. Only bfRectM turns it off,
    // and then the gradient is not clipped to the shape either.
    bool outside = true;
    bool cornerCentre = false;
    TGPPointF centre;
    switch (kind) {
    case bfSquareM:
        // The square is as large as the shorter side allows and is centred along the longer: in
        // 100 x 60 it is 60 wide and starts 20 from the left.
        shape.AddRectangle(TGPRectF(rr.X + (rr.Width - side) / 2, rr.Y + (rr.Height - side) / 2, side, side));
        break;
    case bfSquareTL: shape.AddRectangle(TGPRectF(rr.X, rr.Y, side, side)); break;
    case bfSquareTR: shape.AddRectangle(TGPRectF(rr.Right() - side, rr.Y, side, side)); break;
    case bfSquareBL: shape.AddRectangle(TGPRectF(rr.X, rr.Bottom() - side, side, side)); break;
    case bfSquareBR: shape.AddRectangle(TGPRectF(rr.Right() - side, rr.Bottom() - side, side, side)); break;
    case bfRectM: outside = false; [[fallthrough]];
    case bfRectTL:
    case bfRectTR:
    case bfRectBL:
    case bfRectBR: shape.AddRectangle(rr); break;
    case bfCircular:
        shape.AddEllipse(TGPRectF(rr.X + (rr.Width - side) / 2, rr.Y + (rr.Height - side) / 2, side, side));
        break;
    case bfElliptic: shape.AddEllipse(r); break;
    default: {
        // For 200 x 60 the radius is 6 for bfRounded and 30, half the shorter side, for the other
        // kind that arrives here.
        const float radius = kind == bfRounded ? smaller / 10 : smaller / 2;
        // A rectangle without width or height leaves no radius to round with, so it goes in as a
        // plain rectangle.
        if (radius > 0)
            AddRoundRectPath(&shape, r, radius, radius);
        else
            shape.AddRectangle(r);
        break;
    }
    }
    // The corner kinds move the gradient's centre to a corner of the area, so c2 shines from that
    // corner instead of from the middle.
    switch (kind) {
    case bfSquareTL:
    case bfRectTL: cornerCentre = true, centre = TGPPointF(r.X, r.Y); break;
    case bfSquareTR:
    case bfRectTR: cornerCentre = true, centre = TGPPointF(r.Right(), r.Y); break;
    case bfSquareBL:
    case bfRectBL: cornerCentre = true, centre = TGPPointF(r.X, r.Bottom()); break;
    case bfSquareBR:
    case bfRectBR: cornerCentre = true, centre = TGPPointF(r.Right(), r.Bottom()); break;
    default: break;
    }

    // Clips cut with the same straight edges on both sides, so the outside colour and the gradient meet
    // without a seam.
    const QTransform toDevice = g->worldToDevice();
    // The determinant is the factor by which areas grow, so its root is the factor for lengths. At
    // scale 2 the world flatness is halved and the error on the device stays the same; a scale of
    // 0 must not reach the division.
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const float flatness = float(scale > 0 ? FlatnessDefault / scale : FlatnessDefault);
    // Every shape but the corner kinds is symmetric about its centre, where its gradient centres. The shape follows
    // its curves closely only near the device, so that one far larger than the device (numbers from a file)
    // costs what the device shows.
    if (!cornerCentre) {
        // Measured before the flattening below, which may treat the curves unevenly and so shift
        // the bounds. The halves are added in double to keep precision with large coordinates.
        TGPRectF bounds;
        shape.GetBounds(bounds);
        centre = TGPPointF(float(bounds.X + double(bounds.Width) / 2), float(bounds.Y + double(bounds.Height) / 2));
    }
    bool invertible = false;
    const QTransform toWorld = toDevice.inverted(&invertible);
    const QPaintDevice* device = g->device();
    if (invertible && device) {
        // The device area with a margin of two pixels on every side, taken back to world units.
        // Under a rotation mapRect answers the box around the turned area, so nothing visible is
        // left out.
        const QRectF near = toWorld.mapRect(QRectF(-2, -2, device->width() + 4, device->height() + 4));
        const TGPRectF within(float(near.x()), float(near.y()), float(near.width()), float(near.height()));
        shape.Flatten(nullptr, flatness, &within);
    } else {
        // Without a device or an invertible transform the visible part is unknown, so the whole
        // shape is flattened finely.
        shape.Flatten(nullptr, flatness);
    }

    // Encloses both inner Save and Restore pairs; they must be undone in reverse order for the
    // caller's clip to return.
    const TGraphicsState outer = g->Save();
    if (clipPath)
        g->SetClip(clipPath, CombineModeIntersect);
    if (outside) {
        const TGraphicsState s = g->Save();
        // Leaves only the part of r beyond the shape, so c1 is not painted under the gradient,
        // where it would show through translucent colours.
        g->SetClip(&shape, CombineModeExclude);
        TGPSolidBrush solid(c1);
        g->FillRectangle(&solid, r);
        g->Restore(s);
    }
    // Must be built after the flattening, so that the brush has the same straight edges as the two
    // clips.
    TGPPathGradientBrush brush(&shape);
    brush.SetCenterColor(c2);
    int one = 1;
    // One surround colour serves the whole boundary, however many points the flattened shape has.
    brush.SetSurroundColors(&c1, one);
    // Replaces the centre the brush works out for itself; without it the corner kinds would glow
    // from the middle.
    brush.SetCenterPoint(centre);
    // Focus scales enlarge the plain c2 area from a point to a scaled copy of the shape: 0.75
    // makes it three quarters as wide or high. Otherwise focusX and focusY are ignored.
    if (useFocus)
        brush.SetFocusScales(focusX, focusY);
    const TGraphicsState inner = g->Save();
    if (outside)
        g->SetClip(&shape, CombineModeIntersect);
    // Fills the rectangle and lets the clip and the brush's boundary shape the result.
    g->FillRectangle(&brush, r);
    g->Restore(inner);
    g->Restore(outer);
}

} // namespace

// ---- TBlendInfo ----

void TBlendInfo::Copy(const TColorInfo& Source)
{
    FColor1 = recordColor(Source.ciColor1, Source.ciAlpha1);
    FColor2 = recordColor(Source.ciColor2, Source.ciAlpha2);
    FFill = Source.ciFill;
}

// Looks at both colours whatever the kind: a bfColor1 blend with an opaque first and a translucent
// second colour still answers false.
bool TBlendInfo::IsSolidFill() const
{
    return ARGBAlpha(FColor1) == 255 && ARGBAlpha(FColor2) == 255;
}

void TBlendInfo::Read(TReader& Reader)
{
    // Opaque colours do not fit a signed 32-bit number: 0xFF0000FF is 4278190335. The mask gives
    // the same colour if the number was stored as -16776961.
    FColor1 = TARGB(Reader.ReadInt64() & 0xFFFFFFFF);
    FColor2 = TARGB(Reader.ReadInt64() & 0xFFFFFFFF);
    // Only the low byte of the number becomes the kind, with no range test here; FillRectBlend
    // returns without painting for a kind at or above BlendFillTypeCount.
    FFill = TBlendFillType(uint8_t(Reader.ReadInteger()));
}

void TBlendInfo::Write(TWriter& Writer) const
{
    // Widened from the unsigned colour, so it is written as a positive number. The order of the
    // three values must match Read.
    Writer.WriteInteger(int64_t(FColor1));
    Writer.WriteInteger(int64_t(FColor2));
    Writer.WriteInteger(int32_t(FFill));
}

// The three old forms differ only in the record reader they call; Copy then turns the record into
// ARGB colours, so the alphas are those the reader leaves in it.
void TBlendInfo::ReadV2(TReader& Reader)
{
    TColorInfo info;
    ReadColorInfoV2(Reader, info);
    Copy(info);
}

void TBlendInfo::ReadV3(TReader& Reader)
{
    TColorInfo info;
    ReadColorInfoV3(Reader, info);
    Copy(info);
}

void TBlendInfo::ReadV10(TReader& Reader)
{
    TColorInfo info;
    ReadColorInfoV10(Reader, info);
    Copy(info);
}

// ---- painting ----

void FillPathBlend(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect, const TBlendInfo& Blend)
{
    // A null graphics or path paints nothing and is not reported.
    if (!Graphics || !Path)
        return;
    const TBlendFillType kind = Blend.Fill();
    const TARGB c1 = Blend.Color1(), c2 = Blend.Color2();
    // The linear and solid kinds need no clip: the brush is laid out over Rect, and FillPath
    // limits it to the path.
    if (const std::unique_ptr<TGPBrush> brush = singleBrush(Rect, c1, c2, kind)) {
        Graphics->FillPath(brush.get(), Path);
    } else if (kind == bfToOuter || kind == bfToInner) {
        // Here Rect plays no part, since the gradient is built on Path itself.
        fillToOuterInner(Graphics, *Path, c1, c2, kind);
    } else if (isShapeKind(kind)) {
        // fillShape paints rectangles, so Path goes along as the clip. The two 0.75 values have no
        // effect while the focus flag is false.
        fillShape(Graphics, Path, Rect, c1, c2, kind, false, 0.75f, 0.75f);
    } else if (kind == bfConic) {
        FillConic(Graphics, Rect, c1, c2, Path);
    }
}

void FillRectBlend(TGPGraphics* Graphics, const TGPRectF& Rect, TARGB Color1, TARGB Color2, TBlendFillType Kind,
                   bool UseFocus, float FocusX, float FocusY)
{
    // Tested before Save, so the early return leaves no saved state behind.
    if (!Graphics || Kind >= BlendFillTypeCount)
        return;
    // The enlarged rectangle leaves no seam at the edges; the clip keeps the paint inside Rect.
    const TGraphicsState state = Graphics->Save();
    // Intersecting keeps a clip the caller has already set; replacing it would let the blend paint
    // beyond that.
    Graphics->SetClip(Rect, CombineModeIntersect);
    // The gradient is laid over the larger rectangle too: a vertical blend on a height of 50 runs
    // over 52 units, so the first visible row is already slightly past Color1.
    const TGPRectF r = enlarged(Rect);
    if (const std::unique_ptr<TGPBrush> brush = singleBrush(r, Color1, Color2, Kind)) {
        Graphics->FillRectangle(brush.get(), r);
    } else if (Kind == bfToOuter || Kind == bfToInner) {
        TGPGraphicsPath area;
        // The gradient's boundary is the enlarged rectangle, so its outermost unit lies outside
        // the clip.
        area.AddRectangle(r);
        fillToOuterInner(Graphics, area, Color1, Color2, Kind);
    } else if (isShapeKind(Kind)) {
        // No clip path is needed, because the clip to Rect is already in force.
        fillShape(Graphics, nullptr, r, Color1, Color2, Kind, UseFocus, FocusX, FocusY);
    } else if (Kind == bfConic) {
        FillConic(Graphics, r, Color1, Color2, nullptr);
    }
    Graphics->Restore(state);
}

void BlendFillRect(TGPGraphics* Graphics, const TGPRectF& Rect, const TBlendInfo& Blend)
{
    FillRectBlend(Graphics, Rect, Blend.Color1(), Blend.Color2(), Blend.Fill(), false, 0.75f, 0.75f);
}

void BlendFillPathColorInfo(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect,
                            const TColorInfo& Info)
{
    if (!Graphics || !Path)
        return;
    TBlendInfo blend;
    blend.Copy(Info);
    const TGraphicsState state = Graphics->Save();
    // Path serves only as a clip here. Unlike in FillPathBlend, bfToOuter and bfToInner therefore
    // follow the outline of Rect and not that of Path.
    Graphics->SetClip(Path, CombineModeIntersect);
    FillRectBlend(Graphics, Rect, blend.Color1(), blend.Color2(), Info.ciFill, false, 0.75f, 0.75f);
    Graphics->Restore(state);
}

void BlendFillRectColorInfo(TGPGraphics* Graphics, const TGPRectF& ClipRect, const TGPRectF& Rect,
                            const TColorInfo& Info)
{
    if (!Graphics)
        return;
    TBlendInfo blend;
    blend.Copy(Info);
    const TGraphicsState state = Graphics->Save();
    // FillRectBlend adds its own clip to Rect, so paint lands only where both rectangles overlap.
    // With ClipRect half as wide as Rect, a horizontal blend shows just the half of its colours
    // that falls there.
    Graphics->SetClip(ClipRect, CombineModeIntersect);
    FillRectBlend(Graphics, Rect, blend.Color1(), blend.Color2(), Info.ciFill, false, 0.75f, 0.75f);
    Graphics->Restore(state);
}

namespace {

// Triangle clipped to Box, edge by edge (at most seven corners remain); answers the corners left in Out.
int clippedToBox(const TGPPointF (&Triangle)[3], const TGPRectF& Box, std::array<TGPPointF, 8>& Out)
{
    // The corners are read from this copy while Out is being rewritten. Each of the four cuts adds
    // at most one corner to a convex outline, so three become at most seven and fit in eight.
    std::array<TGPPointF, 8> in{};
    int n = 3;
    std::copy(std::begin(Triangle), std::end(Triangle), Out.begin());
    // Each edge of the box keeps the corners on its inner side (side >= 0) and a new one where the outline crosses it.
    const auto clip = [&](auto side) {
        in = Out;
        // After a cut that leaves nothing the count is 0, so later cuts skip the loop and the
        // result is 0.
        const int count = n;
        n = 0;
        for (int i = 0; i < count; ++i) {
            const TGPPointF& a = in[size_t(i)];
            const TGPPointF& b = in[size_t((i + 1) % count)];
            // Signed distances from the edge line, positive on the inner side; a corner exactly on
            // the line counts as inside.
            const float sa = side(a), sb = side(b);
            if (sa >= 0)
                Out[size_t(n++)] = a;
            if ((sa >= 0) != (sb >= 0)) {
                // The share of the way from a to b at which the distance reaches zero: 3 and -1
                // give 0.75. The signs differ here, so the divisor cannot be zero.
                const float t = sa / (sa - sb);
                Out[size_t(n++)] = TGPPointF(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y));
            }
        }
    };
    clip([&](const TGPPointF& P) { return P.X - Box.X; });
    clip([&](const TGPPointF& P) { return Box.X + Box.Width - P.X; });
    clip([&](const TGPPointF& P) { return P.Y - Box.Y; });
    clip([&](const TGPPointF& P) { return Box.Y + Box.Height - P.Y; });
    return n;
}

} // namespace

// Approximates a turning gradient with flat triangles around the centre. Each step paints one
// above the horizontal axis and its mirror image below, so half a turn of colours covers the full
// circle.
void FillConic(TGPGraphics* Graphics, const TGPRectF& Rect, TARGB Color1, TARGB Color2, const TGPGraphicsPath* Path)
{
    if (!Graphics)
        return;
    // Up to 128 wedge pairs, but none narrower at the rim than a few device pixels: a small element (one tile of
    // many) then costs what it covers.
    const double scale = std::sqrt(std::abs(Graphics->worldToDevice().determinant()));
    // Width plus height in pixels, at about eight per step: 100 x 60 at scale 1 gives 20 steps,
    // and sums from 1024 pixels on stay at 128. A size that is not finite takes 128 directly, as
    // it cannot be converted to int.
    const double sidePixels = (double(std::abs(Rect.Width)) + std::abs(Rect.Height)) * scale;
    const int wedges = std::isfinite(sidePixels) ? std::clamp(int(std::ceil(sidePixels / 8)), 4, 128) : 128;
    // Step 0 gives exactly a and the last step exactly b; from 0 to 255 in 20 steps, step 10 is
    // 127.5, rounded to 128.
    auto channel = [wedges](int a, int b, int k) { return int(std::nearbyint(a + double(b - a) / wedges * k)); };
    auto ramp = [&](int k) {
        return MakeARGB(channel(ARGBAlpha(Color2), ARGBAlpha(Color1), k), channel(ARGBRed(Color2), ARGBRed(Color1), k),
                        channel(ARGBGreen(Color2), ARGBGreen(Color1), k),
                        channel(ARGBBlue(Color2), ARGBBlue(Color1), k));
    };

    const TGraphicsState state = Graphics->Save();
    // With smoothed edges the background would show through as fine lines between neighbouring
    // wedges.
    Graphics->SetSmoothingMode(SmoothingModeHighSpeed);
    // The wedges reach far beyond a long thin area: each is cut to what the clip leaves, so that it costs what shows.
    TGPRectF box = Rect;
    if (Path) {
        Graphics->SetClip(Path, CombineModeIntersect);
        // The path may be smaller or larger than Rect, so the wedges are cut to its own bounds.
        Path->GetBounds(box);
    } else {
        Graphics->SetClip(Rect, CombineModeIntersect);
    }
    // The extra unit puts the cut edges outside the clip, where they cannot be seen.
    box = InflatedRectF(box, 1, 1);
    const float m = std::nearbyint(std::max(Rect.Width, Rect.Height));
    // The longer side times the root of two: 100 x 60 gives 141, while the corners are only about
    // 58 from the centre. The straight outer edges of the wedges thus stay beyond the corners even
    // with four steps.
    const float r = std::nearbyint(std::sqrt(2.0f * m * m));
    const TGPPointF c(Rect.X + Rect.Width / 2, Rect.Y + Rect.Height / 2);
    // Both start points lie on the axis to the right. The triangles of step 0 are therefore flat,
    // and that step serves to move the start points out to the rim.
    TGPPointF prev(c.X + r / 2, c.Y), prevMirror = prev;
    TGPSolidBrush brush(0);
    std::array<TGPPointF, 8> cut{};
    const auto fill = [&](const TGPPointF(&Triangle)[3]) {
        const int n = clippedToBox(Triangle, box, cut);
        // Fewer than three corners enclose no area, so a wedge outside the box costs no drawing
        // call.
        if (n >= 3)
            Graphics->FillPolygon(&brush, cut.data(), n);
    };
    for (int k = 0; k <= wedges; ++k) {
        // Y grows downwards, so negative angles put rim above the centre and rimMirror below it.
        const double theta = -k * M_PI / wedges;
        const TGPPointF rim(float(c.X + r * std::cos(theta)), float(c.Y + r * std::sin(theta)));
        const TGPPointF rimMirror(rim.X, float(c.Y - r * std::sin(theta)));
        brush.SetColor(ramp(k));
        fill({c, prev, rim});
        fill({c, prevMirror, rimMirror});
        // The next wedge starts at exactly the same point, so neighbours share an edge without a
        // gap.
        prev = rim;
        prevMirror = rimMirror;
    }
    Graphics->Restore(state);
}

namespace {

// The direction in which the colour sequence advances, so that four calls can carry it around a
// frame.
enum class TBandRun { LTR, TTB, RTL, BTT };

void colorBands(TGPGraphics* g, const TGPRectF& rect, const TGPColors& colors, int count, int& index, TBandRun run)
{
    // Also keeps a count of zero from the division below and an empty array from being indexed.
    if (!g || count <= 0 || colors.empty())
        return;
    const bool across = run == TBandRun::LTR || run == TBandRun::RTL;
    const float size = (across ? rect.Width : rect.Height) / count;
    const bool backwards = run == TBandRun::RTL || run == TBandRun::BTT;
    for (int n = 0; n < count; ++n) {
        // Backward runs begin at the far end: of four bands the first one painted is at place 3.
        const int i = backwards ? count - 1 - n : n;
        // An index left over from a longer colour array starts again at the first colour.
        if (index < 0 || index >= int(colors.size()))
            index = 0;
        const TARGB first = colors[size_t(index)];
        // The index stays on the band's second colour, which the next band begins with. Three
        // colours and four bands from index 0 give the pairs 0-1, 1-2, 2-0 and 0-1 and leave index
        // 1 for the next call.
        if (++index >= int(colors.size()))
            index = 0;
        const TARGB second = colors[size_t(index)];
        TGPRectF band;
        switch (run) {
        case TBandRun::LTR: band = TGPRectF(rect.X + i * size, rect.Y, size, rect.Height); break;
        case TBandRun::TTB:
            // One unit longer than its share, so that neighbouring bands overlap instead of
            // leaving a gap, but not longer than the whole rectangle.
            band = TGPRectF(rect.X, rect.Y + i * size, rect.Width, std::min(rect.Height, size + 1));
            break;
        case TBandRun::RTL:
            band = TGPRectF(rect.X + i * size, rect.Y, std::min(rect.Width, size + 1), rect.Height);
            break;
        case TBandRun::BTT:
            band = TGPRectF(rect.X, rect.Y + i * size, rect.Width, std::min(rect.Height, size + 1));
            break;
        }
        const bool firstAtEnd = backwards;
        // The brush runs left to right or top to bottom, so backward runs swap its colours to keep
        // the sequence unbroken.
        TGPLinearGradientBrush brush(band, firstAtEnd ? second : first, firstAtEnd ? first : second,
                                     across ? LinearGradientModeHorizontal : LinearGradientModeVertical);
        const TGraphicsState state = g->Save();
        g->SetSmoothingMode(SmoothingModeHighSpeed);
        g->SetClip(band, CombineModeIntersect);
        // Painted beyond the band and cut by the clip, so that its edge rows are filled
        // completely.
        g->FillRectangle(&brush, enlarged(band));
        g->Restore(state);
    }
}

void colorBandsOnBitmap(TGPBitmap* bitmap, const TGPRectF& rect, const TGPColors& colors, int count, int& index,
                        TBandRun run)
{
    if (!bitmap)
        return;
    TGPGraphics g(bitmap);
    // Makes the units of rect pixels, whatever resolution the bitmap carries.
    g.SetPageUnit(UnitPixel);
    colorBands(&g, rect, colors, count, index, run);
}

} // namespace

// Paints the same as DrawColorBandsLTR. The unnamed float is the nominal size, which is not read.
void FillColorBandsLTR(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPColors& Colors, float, int Count,
                       int& ColorIndex)
{
    colorBands(Graphics, Rect, Colors, Count, ColorIndex, TBandRun::LTR);
}

void DrawColorBandsLTR(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPColors& Colors, float, int Count,
                       int& ColorIndex)
{
    colorBands(Graphics, Rect, Colors, Count, ColorIndex, TBandRun::LTR);
}

void DrawColorBandsTTB(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPColors& Colors, float, int Count,
                       int& ColorIndex)
{
    colorBands(Graphics, Rect, Colors, Count, ColorIndex, TBandRun::TTB);
}

void DrawColorBandsRTL(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPColors& Colors, float, int Count,
                       int& ColorIndex)
{
    colorBands(Graphics, Rect, Colors, Count, ColorIndex, TBandRun::RTL);
}

void DrawColorBandsBTT(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPColors& Colors, float, int Count,
                       int& ColorIndex)
{
    colorBands(Graphics, Rect, Colors, Count, ColorIndex, TBandRun::BTT);
}

void DrawColorBandsLTR(TGPBitmap* Bitmap, const TGPRectF& Rect, const TGPColors& Colors, float, int Count,
                       int& ColorIndex)
{
    colorBandsOnBitmap(Bitmap, Rect, Colors, Count, ColorIndex, TBandRun::LTR);
}

void DrawColorBandsTTB(TGPBitmap* Bitmap, const TGPRectF& Rect, const TGPColors& Colors, float, int Count,
                       int& ColorIndex)
{
    colorBandsOnBitmap(Bitmap, Rect, Colors, Count, ColorIndex, TBandRun::TTB);
}

void DrawColorBandsRTL(TGPBitmap* Bitmap, const TGPRectF& Rect, const TGPColors& Colors, float, int Count,
                       int& ColorIndex)
{
    colorBandsOnBitmap(Bitmap, Rect, Colors, Count, ColorIndex, TBandRun::RTL);
}

void DrawColorBandsBTT(TGPBitmap* Bitmap, const TGPRectF& Rect, const TGPColors& Colors, float, int Count,
                       int& ColorIndex)
{
    colorBandsOnBitmap(Bitmap, Rect, Colors, Count, ColorIndex, TBandRun::BTT);
}

void FillRainbowRect(TGPGraphics* Graphics, const TGPRectF& Rect)
{
    if (!Graphics)
        return;
    TARGB colors[13];
    float positions[13];
    // Thirteen stops 30 degrees apart: step 4 is 120 degrees, green, and step 12 is 360 degrees,
    // which closes the circle.
    for (int k = 0; k <= 12; ++k) {
        colors[k] = HSVToGPColor(30 * k, 100, 100);
        // Interpolation positions must begin at 0 and end at 1; dividing by 12 meets both exactly.
        positions[k] = float(k) / 12;
    }
    TGPLinearGradientBrush brush(Rect, colors[0], colors[12], 0.0f, false);
    // These stops replace the two colours given to the constructor.
    brush.SetInterpolationColors(colors, positions, 13);
    Graphics->FillRectangle(&brush, Rect);
}
