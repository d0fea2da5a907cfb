// Path effects: outlines, extrusions, glows, soft borders, shadows, background plates, leaves and outer contours.
#include "fills/patheffects.h"

#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "drawing/mygraphics.h"
#include "fills/effectpixels.h"
#include "platform/gdiplus/gpstateguard.h"
#include "text/glyphs/charpaths.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Sizes, depths and step counts come from stored settings; beyond this many copies or rings nothing more shows,
// and stopping there keeps a damaged value from hanging the painting.
constexpr int MaxEffectSteps = 4096;

// Replaces the colour's own alpha instead of multiplying it. The clamp comes before the narrowing
// to a byte, where 256 would otherwise wrap to 0.
TARGB withAlpha(TARGB color, int alpha)
{
    return MakeARGB(uint8_t(std::clamp(alpha, 0, 255)), ARGBRed(color), ARGBGreen(color), ARGBBlue(color));
}

// Anti-aliased, high-quality drawing for the scope of one effect, the caller's settings restored afterwards.
class TEffectScope {
public:
    // The guard is initialised before the body runs, so it saves the caller's settings before they
    // are changed.
    explicit TEffectScope(TGPGraphics* Graphics) : FState(Graphics)
    {
        Graphics->SetSmoothingMode(SmoothingModeAntiAlias);
        Graphics->SetInterpolationMode(InterpolationModeHighQualityBicubic);
    }

private:
    TGraphicsStateGuard FState;
};

void setJoin(TGPPen& pen, bool roundJoin)
{
    if (roundJoin) {
        pen.SetLineJoin(LineJoinRound);
    } else {
        // A limit of 2 keeps the points of corners down to 60 degrees, where 1 / sin(30°) is 2;
        // sharper corners are cut off flat, so thin tips do not grow long spikes.
        pen.SetMiterLimit(2);
        pen.SetLineJoin(LineJoinMiterClipped);
    }
}

// Count rings of alpha (alpha of RingColor div count), widths First, First + 2, ..; then, when Core > 0, the
// path stroked Core wide in CoreColor. The soft border and the glowing outline share it.
void drawFadingRings(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB RingColor, int count, float first,
                     TARGB CoreColor, float core, bool RoundJoin)
{
    TEffectScope scope(Graphics);
    TGPPen pen(RingColor, 1);
    pen.SetLineJoin(LineJoinRound);
    if (count > 0 && count <= MaxEffectSteps) {
        // Whole-number division: alpha 255 over 10 rings gives 25 each. When there are more rings
        // than alpha the result is 0 and the rings are left out. The rings overlap, so the colour
        // is densest near the path and fades outwards.
        const int alpha = ARGBAlpha(RingColor) / count;
        if (alpha > 0) {
            std::vector<float> widths;
            for (int i = 0; i < count; ++i)
                widths.push_back(first + 2.0f * float(i));
            // Tries the pixel routine first; when it returns false, the same widths are stroked
            // one by one with the pen.
            if (!StrokePathRingsInPixels(Graphics, Path, withAlpha(RingColor, alpha), widths)) {
                pen.SetColor(withAlpha(RingColor, alpha));
                for (float width : widths) {
                    pen.SetWidth(width);
                    Graphics->DrawPath(&pen, Path);
                }
            }
        }
    }
    // Drawn after the rings so that it covers their middle. RoundJoin affects this stroke alone;
    // the rings keep round corners.
    if (core > 0) {
        if (!RoundJoin)
            pen.SetLineJoin(LineJoinBevel);
        pen.SetColor(CoreColor);
        pen.SetWidth(core);
        Graphics->DrawPath(&pen, Path);
    }
}

// Sets the shared brush's colour right before filling, as any other user may have changed it.
// Callers likewise cannot rely on the colour it had before.
void fillShared(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color)
{
    TGPSolidBrush* brush = SharedSolidBrush();
    brush->SetColor(Color);
    Graphics->FillPath(brush, Path);
}

// Area of what the region covers, from its polygons; slivers left by boolean operations count next to nothing.
double regionArea(const TGPRegion& region)
{
    double area = 0;
    for (const QPolygonF& polygon : region.path().toSubpathPolygons()) {
        double twice = 0;
        // Shoelace formula: each edge adds a cross product and the index wraps to close the
        // polygon. A unit square gives 2, halved to 1; the absolute value makes the direction of
        // the contour irrelevant.
        for (int i = 0, n = int(polygon.size()); i < n; ++i) {
            const QPointF& a = polygon[i];
            const QPointF& b = polygon[(i + 1) % n];
            twice += a.x() * b.y() - b.x() * a.y();
        }
        area += std::abs(twice) / 2;
    }
    return area;
}

// Lets the text code reach the soft border through its TTextPathEffects interface. The leading ::
// in the method picks the free function; without it the method would call itself.
class TFillsTextPathEffects : public TTextPathEffects {
public:
    void DrawPathSoftBorder(TMyGraphics* graphics, const TGPGraphicsPath* path, TARGB color, float size,
                            float coreFraction, bool flag) override
    {
        ::DrawPathSoftBorder(graphics, path, color, size, coreFraction, flag);
    }
};

} // namespace

// Y grows downwards, so a top direction has a negative Y: sdTopRight with distance 3 gives (3,
// -3). Distance is the shift along each axis, not the length of the diagonal, and an unknown
// direction counts as bottom right.
TGPPointF ShadowOffset(TGPShadowDirection Direction, float Distance)
{
    switch (Direction) {
    case sdBottomLeft: return TGPPointF(-Distance, Distance);
    case sdTopLeft: return TGPPointF(-Distance, -Distance);
    case sdTopRight: return TGPPointF(Distance, -Distance);
    case sdBottomRight:
    default: return TGPPointF(Distance, Distance);
    }
}

// Appends a closed leaf with its tips in the middle of the top and bottom edges. The control
// points lie w / 6 outside the rectangle so that the curves just touch its sides: with l = 0 and w
// = 60 the left ones are at -10, and the curve's midpoint is (2 · 30 + 6 · -10) / 8 = 0. The right
// side is bent into an S and swings slightly past top and bottom.
void AddLeafPath(const TGPRectF& Rect, const TGPPointF& Center, double Angle, TGPGraphicsPath* Path)
{
    if (!Path)
        return;
    const float l = Rect.X, t = Rect.Y, w = Rect.Width, h = Rect.Height;
    const float cx = l + w / 2, my = t + h / 2;
    TGPPointF points[7] = {
        {cx, t},
        {l - w / 6, my},
        {l - w / 6, my},
        {cx, t + h},
        {l + w + w / 6, t + h + h / 4},
        {l + w + w / 6, t - h / 4},
        {cx, t},
    };
    // Turns the points about Center, which need not be the middle of Rect; leaves around one
    // centre can be made this way.
    if (Angle != 0)
        for (TGPPointF& p : points)
            p = RotatePointF(Center, p, Angle);
    // Begins a figure of its own, so the leaf is not joined to an open figure already in Path.
    Path->StartFigure();
    Path->AddBezier(points[0], points[1], points[2], points[3]);
    Path->AddBezier(points[3], points[4], points[5], points[6]);
    Path->CloseFigure();
}

void DrawPathOutline(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB InnerColor, TARGB OuterColor,
                     float InnerWidth, float OuterWidth, bool RoundJoin)
{
    if (!Graphics || !Path)
        return;
    TEffectScope scope(Graphics);
    // A pen is centred on the path, so twice the widths show them beyond the path's edge.
    TGPPen pen(OuterColor, 2 * (InnerWidth + OuterWidth));
    setJoin(pen, RoundJoin);
    // The wide stroke goes first and the narrower one covers its middle. With widths of 3 inside
    // and 2 outside the pens are 10 and 6 wide: they reach 5 and 3 beyond the edge, which leaves 2
    // of OuterColor showing.
    Graphics->DrawPath(&pen, Path);
    pen.SetColor(InnerColor);
    pen.SetWidth(2 * InnerWidth);
    Graphics->DrawPath(&pen, Path);
}

// Builds the depth from copies of the path, one unit apart on both axes, from the far end back
// towards the path. The copy at the path's own place is not drawn.
void DrawPathExtrude(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Depth, bool Soft,
                     TGPShadowDirection Direction)
{
    // Written as a negated comparison so that a NaN depth is turned away too.
    if (!Graphics || !Path || !(Depth > 0) || Depth > float(MaxEffectSteps))
        return;
    TEffectScope scope(Graphics);
    const TGPPointF offset = ShadowOffset(Direction, Depth);
    const float stepX = offset.X > 0 ? -1.0f : 1.0f, stepY = offset.Y > 0 ? -1.0f : 1.0f;
    // The alpha gained per copy when Soft: a depth of 5 gives 51, so the copies have 51, 102, 153,
    // 204 and 255, the farthest being the faintest. These values replace the alpha of Color.
    const int a0 = int(std::nearbyint(255.0 / double(Depth)));
    std::vector<TPathCopy> copies;
    int alpha = a0;
    TGPPointF at = offset;
    // A fractional depth still gets its last partial step: 2.5 makes three copies, shifted by 2.5,
    // 1.5 and 0.5.
    for (float depth = Depth; depth > 0; depth -= 1) {
        copies.push_back({at, Soft ? alpha : int(ARGBAlpha(Color))});
        alpha = std::min(255, alpha + a0);
        at = TGPPointF(at.X + stepX, at.Y + stepY);
    }
    if (FillPathCopiesInPixels(Graphics, Path, Color, copies))
        return;
    // Without the pixel routine the world transformation itself walks through the same offsets,
    // one step after each fill; the effect scope restores it at the end.
    Graphics->TranslateTransform(offset.X, offset.Y);
    for (const TPathCopy& copy : copies) {
        fillShared(Graphics, Path, withAlpha(Color, copy.Alpha));
        Graphics->TranslateTransform(stepX, stepY);
    }
}

void DrawPathGlow(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Size)
{
    if (!Graphics || !Path || !(Size > 0))
        return;
    const double rings = std::ceil(double(Size));
    // Beyond 255 rings each would have alpha 0; stopping there also bounds the loop for any size.
    if (rings > 255)
        return;
    // One ring per started unit, each with alpha 255 / n: a size of 9.5 gives ten rings of alpha
    // 25. All of them overlap along the path, and the widest reaches n / 2 beyond it. The alpha of
    // Color is replaced.
    const int n = int(rings);
    TEffectScope scope(Graphics);
    std::vector<float> widths;
    for (int width = 1; width <= n; ++width)
        widths.push_back(float(width));
    if (StrokePathRingsInPixels(Graphics, Path, withAlpha(Color, 255 / n), widths))
        return;
    TGPPen pen(withAlpha(Color, 255 / n), 1);
    pen.SetLineJoin(LineJoinRound);
    for (int width = 1; width <= n; ++width) {
        pen.SetWidth(float(width));
        Graphics->DrawPath(&pen, Path);
    }
}

void DrawGlowText(TGPGraphics* Graphics, const QString& Text, const TGPFontFamily* Family, int Style, float EmSize,
                  const TGPRectF& LayoutRect, const TGPStringFormat* Format, TARGB Color, TARGB GlowColor,
                  float GlowSize)
{
    if (!Graphics || !Family)
        return;
    TGPGraphicsPath path;
    path.AddString(Text, -1, Family, Style, EmSize, LayoutRect, Format);
    // The glow is stroked on both sides of the contour, so the text is filled afterwards to cover
    // the part that falls inside the letters.
    DrawPathGlow(Graphics, &path, GlowColor, GlowSize);
    fillShared(Graphics, &path, Color);
}

void DrawPathSoftBorder(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Size, float CoreFraction,
                        bool RoundJoin)
{
    if (!Graphics || !Path)
        return;
    // The solid part on each side of the path; the rest of Size becomes rings. Size 10 with a
    // fraction of 0.4 gives a core of 4 and six rings 8, 10 up to 18 wide, under a core stroke of
    // 8.
    const float core = Size * CoreFraction;
    const double rings = std::nearbyint(double(Size - core));
    // A count that is out of range or NaN becomes 0: the rings go, but the core is still drawn.
    const int n = rings > 0 && rings <= MaxEffectSteps ? int(rings) : 0;
    drawFadingRings(Graphics, Path, Color, n, 2 * core, Color, 2 * core, RoundJoin);
}

void DrawPathGlowOutline(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, TARGB GlowColor, float Width,
                         float Steps, bool RoundJoin)
{
    if (!Graphics || !Path)
        return;
    const double rings = std::nearbyint(double(Steps));
    const int n = rings > 0 && rings <= MaxEffectSteps ? int(rings) : 0;
    // The first ring is as wide as the outline itself and each further one adds a unit per side:
    // width 4 with 3 steps strokes 4, 6 and 8, then the outline of 4 on top.
    drawFadingRings(Graphics, Path, GlowColor, n, Width, Color, Width, RoundJoin);
}

// Stroke and fill in one colour give the shape enlarged by Width / 2 all round. With OuterOnly the
// contours lying inside another are dropped first, so the hole of an O is filled as well.
void DrawPathOversized(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Width, bool RoundJoin,
                       bool OuterOnly)
{
    if (!Graphics || !Path)
        return;
    TGPGraphicsPath outer;
    const TGPGraphicsPath* used = Path;
    if (OuterOnly) {
        GetOuterSubpaths(Graphics, Path, &outer);
        used = &outer;
    }
    TGPPen pen(Color, Width);
    setJoin(pen, RoundJoin);
    Graphics->DrawPath(&pen, used);
    fillShared(Graphics, used, Color);
}

void DrawPathDropShadow(TGPGraphics* Graphics, const TGPGraphicsPath* Path, float Angle, float Distance, TARGB Color,
                        TGPShadowDirection Direction, bool Soft)
{
    if (!Graphics || !Path)
        return;
    const TGPPointF offset = ShadowOffset(Direction, Distance);
    TGPMatrix matrix;
    if (Angle != 0)
        matrix.Rotate(-Angle);
    // Restores the caller's clip on every way out, including the early return of the hard shadow.
    TGraphicsStateGuard state(Graphics);
    // The shape minus a unit-wide border is kept clear, so the shadow never shows through it.
    TGPGraphicsPath copy(*Path);
    // Shrunk before it is rotated, and used for the clip alone; the narrow rim left open lets the
    // shadow reach under the shape's edge, without a gap between them.
    InflatePathBy(&copy, -1);
    copy.Transform(&matrix);
    Graphics->SetClip(&copy, CombineModeExclude);
    // Starts again from the full path, as the clip copy was shrunk.
    copy = *Path;
    copy.Transform(&matrix);
    // Shifted after the rotation, so the shadow falls in the same direction whatever the angle.
    copy.Translate(offset.X, offset.Y);
    if (!Soft) {
        fillShared(Graphics, &copy, Color);
        return;
    }
    // The bitmap also holds the blur's whole reach, so the shadow has faded out where the bitmap ends.
    constexpr int blurCount = 3;
    const float margin = std::max(Distance, float(BmpGaussianBlurReach(blurCount)));
    TGPRectF bounds;
    copy.GetBounds(bounds);
    InflateRectF(bounds, margin, margin);
    const double w = std::ceil(double(bounds.Width)), h = std::ceil(double(bounds.Height));
    // The off-screen bitmap has one pixel per world unit; an absurd size draws nothing rather than exhaust memory.
    if (!(w > 0 && h > 0) || w * h > 64.0 * 1024 * 1024)
        return;
    TGPBitmap bitmap{int(w), int(h)};
    {
        TMyGraphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        // Brings the corner of the enlarged bounds to pixel (0, 0) of the bitmap.
        g.TranslateTransform(-bounds.X, -bounds.Y);
        fillShared(&g, &copy, Color);
    }
    // Only the coverage is blurred; every pixel takes the one colour back, so the halo is not darkened by the
    // colourless transparent pixels that painting leaves.
    QImage blurred = bitmap.takeStraightImage();
    BmpGaussianBlurAlpha(blurred, blurCount);
    BmpSetColorKeepAlpha(blurred, Color);
    TGPBitmap shadow(blurred);
    // The pixel size was rounded up, so the whole bitmap is fitted back into the exact bounds: 101
    // pixels go onto a width of 100.4.
    Graphics->DrawImage(&shadow, bounds, 0, 0, float(w), float(h), UnitPixel);
}

void DrawPathShadow(TGPGraphics* Graphics, const TGPGraphicsPath* Path, float DX, float DY, bool Soft, TARGB Color)
{
    if (!Graphics || !Path)
        return;
    TGPGraphicsPath copy(*Path);
    if (!Soft) {
        copy.Translate(DX, DY);
        fillShared(Graphics, &copy, withAlpha(Color, 96));
        return;
    }
    // The smaller of the two shifts sets the number of copies, while both coordinates move by one
    // per copy. A shift of (4, 10) draws four copies, at (4, 10), (3, 9), (2, 8) and (1, 7).
    const double steps = std::nearbyint(std::min(std::abs(double(DX)), std::abs(double(DY))));
    if (!(steps > 0) || steps > MaxEffectSteps)
        return;
    const int n = int(steps);
    // Alpha rises towards the shape, up to at most the 96 of the hard shadow: four copies get 24,
    // 48, 72 and 96.
    const int s = 96 / n;
    const float stepX = DX > 0 ? -1.0f : 1.0f, stepY = DY > 0 ? -1.0f : 1.0f;
    float x = DX, y = DY;
    for (int i = 1; i <= n; ++i) {
        // Taken from the original each time, because Translate changes the path and the shifts
        // would add up.
        copy = *Path;
        copy.Translate(x, y);
        fillShared(Graphics, &copy, withAlpha(Color, i * s));
        x += stepX;
        y += stepY;
    }
}

void DrawBkgrShape(TMyGraphics* Graphics, const TGPRectF& DestRect, const TGPRectF& ShapeRect, TARGB Color,
                   float MarginX, float MarginY, float SoftSize, TGPBkgrShapeForm Form, float Factor)
{
    if (!Graphics)
        return;
    TGPRectF shape = ShapeRect;
    InflateRectF(shape, MarginX, MarginY);
    // Keeps track of how far the plate reaches beyond ShapeRect on each side. The forms below add
    // their own overhang, and DestRect grows by the total so that the bitmap has room for it.
    float growX = MarginX;
    const float m = std::min(shape.Width, shape.Height);
    TGPGraphicsPath plate;
    auto edges = [&shape](float& l, float& t, float& r, float& b) {
        l = shape.X;
        t = shape.Y;
        r = shape.X + shape.Width;
        b = shape.Y + shape.Height;
    };
    float l = 0, t = 0, r = 0, b = 0;
    switch (Form) {
    case sfRoundRect:
    case sfLeveled: {
        // Factor 1 makes the radius half the shorter side. The plate is widened by a quarter of
        // the radius so that the corners take less from the content: a side of 40 with factor 0.5
        // gives a radius of 10 and 2.5 more on each side.
        const float radius = Factor * m / 2, q = radius / 4;
        InflateRectF(shape, q, 0);
        growX += q;
        if (Form == sfRoundRect) {
            plate.AddRoundRect(shape, radius, radius);
        } else {
            edges(l, t, r, b);
            const TGPPointF points[8] = {{l, t + radius}, {l + radius, t}, {r - radius, t}, {r, t + radius},
                                         {r, b - radius}, {r - radius, b}, {l + radius, b}, {l, b - radius}};
            plate.AddPolygon(points, 8);
        }
        break;
    }
    case sfHexagon: {
        // The points are added outside the box instead of being cut from it: height 40 with factor
        // 1 widens each side by 20, and the straight top and bottom edges keep the box's width.
        const float h = shape.Height, s = Factor * h / 2;
        InflateRectF(shape, s, 0);
        growX += s;
        edges(l, t, r, b);
        const TGPPointF points[6] = {{l, t + h / 2}, {l + s, t}, {r - s, t}, {r, t + h / 2}, {r - s, b}, {l + s, b}};
        plate.AddPolygon(points, 6);
        break;
    }
    case sfRoundLabel: {
        const float h = shape.Height;
        InflateRectF(shape, h / 4, 0);
        growX += h / 2;
        edges(l, t, r, b);
        // The ends are half circles as wide as the plate is high. Angles run clockwise from the
        // right, so the right arc starts at the top (270) and the left one at the bottom (90),
        // which continues the contour without a jump.
        plate.AddLine(l + h / 2, t, r - h / 2, t);
        plate.AddArc(r - h, t, h, h, 270, 180);
        plate.AddLine(r - h / 2, b, l + h / 2, b);
        plate.AddArc(l, t, h, h, 90, 180);
        plate.CloseFigure();
        break;
    }
    case sfRoundedSides: {
        const float h = shape.Height;
        // The box keeps its size and the sides bulge out by Factor * h at mid-height, so the bulge
        // is added to growX alone.
        growX += Factor * h;
        edges(l, t, r, b);
        plate.AddLine(l, t, r, t);
        const TGPPointF right[3] = {{r, t}, {r + Factor * h, t + h / 2}, {r, b}};
        plate.AddCurve(right, 3);
        plate.AddLine(r, b, l, b);
        const TGPPointF left[3] = {{l, b}, {l - Factor * h, t + h / 2}, {l, t}};
        plate.AddCurve(left, 3);
        plate.CloseFigure();
        break;
    }
    case sfRectangle:
    default: plate.AddRectangle(shape); break;
    }
    TGPRectF dest = DestRect;
    InflateRectF(dest, growX, MarginY);
    // 300 dpi over tenths of a millimetre; an absurd size draws nothing rather than exhaust memory.
    const double w = std::ceil(double(dest.Width) / 254 * 300), h = std::ceil(double(dest.Height) / 254 * 300);
    if (!(w > 0 && h > 0) || w * h > 64.0 * 1024 * 1024)
        return;
    TGPBitmap bitmap{int(w), int(h)};
    bitmap.SetResolution(300, 300);
    {
        TMyGraphics g(&bitmap);
        g.SetFaktor(0.1f);
        // Makes one unit a tenth of a millimetre, to match the pixel size worked out above: 254
        // units are 300 pixels.
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.1f);
        g.SetTextRenderingHint(TextRenderingHintAntiAlias);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        // Puts the origin in the middle of the bitmap, so ShapeRect has to be centred on the
        // origin; the place on the page comes from DestRect alone.
        g.TranslateTransform(dest.Width / 2, dest.Height / 2);
        g.Clear(0x00FFFFFF);
        if (SoftSize > 0)
            FillPathSoftEdge(&g, &plate, Color, SoftSize);
        else
            fillShared(&g, &plate, Color);
    }
    Graphics->DrawImage(&bitmap, dest, false, false, false);
}

void FillPathSoftEdge(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Size)
{
    if (!Graphics || !Path)
        return;
    TGPRectF bounds;
    Path->GetBounds(bounds);
    if (!(bounds.Width > 0 && bounds.Height > 0))
        return;
    // 90 % of the colour's opacity inside, rising from nothing across a band of Size / 2 at every edge. The plate
    // is filled again and again, each copy shrunk about its centre by one more step, so the opacity climbs by the
    // same amount per step everywhere; a gradient fanned out from the centre left spikes at the corners.
    const double full = 0.9 * ARGBAlpha(Color) / 255;
    // Never more than half the smaller side, so that the innermost copy does not shrink past the
    // middle of the bounds.
    const float band = std::min({Size / 2, bounds.Width / 2, bounds.Height / 2});
    // Measures the band in device pixels by transforming a segment of its length. The steps then
    // follow the zoom, about one per pixel up to 64; the distance is taken with hypot so that a
    // rotation does not falsify it.
    TGPPointF reach[2] = {{0, 0}, {band, 0}};
    Graphics->TransformPoints(CoordinateSpaceDevice, CoordinateSpaceWorld, reach, 2);
    const double pixels = std::hypot(double(reach[1].X - reach[0].X), double(reach[1].Y - reach[0].Y));
    const int steps = band > 0 ? std::clamp(int(std::ceil(pixels)), 1, 64) : 0;
    // Without a band, as with a Size of 0, the path is filled once at the full opacity.
    if (steps == 0) {
        fillShared(Graphics, Path, withAlpha(Color, int(std::nearbyint(full * 255))));
        return;
    }
    double reached = 0;
    for (int k = 1; k <= steps; ++k) {
        // Each step's edge in the middle of its stretch; its opacity lifts what lies below to k / steps of full.
        TGPGraphicsPath layer(*Path);
        InflatePathBy(&layer, -band * (float(k) - 0.5f) / float(steps));
        const double target = full * k / steps;
        // Painting with alpha a over opacity r gives r + a(1 - r), solved here for a. With full at
        // 0.9 and three steps the targets are 0.3, 0.6 and 0.9, and the alphas 0.3, about 0.43 and
        // 0.75. The divisor cannot reach 0, as full is at most 0.9.
        const double alpha = (target - reached) / (1 - reached);
        fillShared(Graphics, &layer, withAlpha(Color, int(std::nearbyint(alpha * 255))));
        reached = target;
    }
}

void GetOuterSubpaths(TGPGraphics*, const TGPGraphicsPath* Source, TGPGraphicsPath* Dest)
{
    if (!Dest)
        return;
    // Emptied even when there is no Source, so the caller never sees old contours. Dest must not
    // be the same path as Source, which would be emptied before it is read.
    Dest->Reset();
    if (!Source)
        return;
    TGPGraphicsPathIterator sections(Source);
    TGPGraphicsPath section, subpath;
    // Each section between markers is judged by itself: kept starts empty, so the first contour of
    // a section is taken whatever earlier sections hold.
    while (sections.NextMarker(&section) > 0) {
        TGPGraphicsPathIterator figures(&section);
        std::unique_ptr<TGPRegion> kept;
        bool closed = false;
        while (figures.NextSubpath(&subpath, closed) > 0) {
            subpath.SetFillMode(Source->GetFillMode());
            TGPRegion region(&subpath);
            if (kept) {
                // Kept unless it lies inside the contour kept before it.
                TGPRegion outside(region);
                // What is left of this contour outside the last kept one. For an O the hole leaves
                // nothing and is dropped, provided it follows its outer contour; the separate dot
                // of an i stays whole and is kept.
                outside.Exclude(kept.get());
                // Up to a thousandth of the contour's own area may stick out and it still counts
                // as inside: 0.2 for an area of 200. The lower bound keeps the limit above 0 for
                // contours without area, which are dropped too.
                if (regionArea(outside) <= 1e-3 * std::max(1e-6, regionArea(region)))
                    continue;
            }
            Dest->AddPath(&subpath, false);
            // Later contours are compared with this one alone, not with all those kept so far.
            kept = std::make_unique<TGPRegion>(region);
        }
    }
}

void InstallTextPathEffects()
{
    // Static, because the text code is handed a pointer to it that has to outlive this call;
    // calling again passes the same object.
    static TFillsTextPathEffects effects;
    SetTextPathEffects(&effects);
}
