// Outline polygon geometry: the move-and-size values of a handle drag, the parametric rectangles,
// the dents, and the generators of regular polygons, stars, gears and saw blades.
#include "vectorshapes/extpolygon.h"

#include "drawing/gphelpers.h"
#include "vectorshapes/outlinehelpers.h"

#include <cmath>
#include <numbers>

namespace {

// Distance of a quarter arc's Bézier control point from its end, per unit of radius.
constexpr float ArcControl = 0.552284f;
// Share of a gear's pitch taken by a tooth top (and by a root).
constexpr double ToothShare = 0.33;

using TPartPtr = std::unique_ptr<TGPPolyBasisPart>;

TPartPtr line(const TGPPointF& a, const TGPPointF& b, TGPExtPolygon* parent)
{
    return std::make_unique<TGPPolyLinePart>(a, b, parent);
}

TPartPtr cubic(const TGPPointF& a, const TGPPointF& c1, const TGPPointF& c2, const TGPPointF& b, TGPExtPolygon* parent)
{
    return std::make_unique<TGPPolyBezier4Part>(a, c1, c2, b, parent);
}

// Quarter arcs of the rounded corners, clockwise, with radius r.
TPartPtr topRightArc(float r, TGPExtPolygon* p)
{
    return cubic(GpPt(1 - r, 0), GpPt(1 - r + ArcControl * r, 0), GpPt(1, r - ArcControl * r), GpPt(1, r), p);
}

TPartPtr bottomRightArc(float r, TGPExtPolygon* p)
{
    return cubic(GpPt(1, 1 - r), GpPt(1, 1 - r + ArcControl * r), GpPt(1 - r + ArcControl * r, 1), GpPt(1 - r, 1), p);
}

TPartPtr bottomLeftArc(float r, TGPExtPolygon* p)
{
    return cubic(GpPt(r, 1), GpPt(r - ArcControl * r, 1), GpPt(0, 1 - r + ArcControl * r), GpPt(0, 1 - r), p);
}

TPartPtr topLeftArc(float r, TGPExtPolygon* p)
{
    return cubic(GpPt(0, r), GpPt(0, r - ArcControl * r), GpPt(r - ArcControl * r, 0), GpPt(r, 0), p);
}

// The point at angle degrees (from the x axis towards y) and radius about the centre (0.5, 0.5).
TGPPointF polarPoint(double degrees, double radius)
{
    const double a = degrees * DegToRad;
    return TGPPointF(float(0.5 + radius * std::cos(a)), float(0.5 + radius * std::sin(a)));
}

} // namespace

void TGPExtPolygon::CalcMoveOrSize(uint8_t anchor, float x, float y, float& moveX, float& moveY, float& scaleX,
                                   float& scaleY)
{
    moveX = moveY = 0;
    scaleX = scaleY = 1;
    if (!FPathData)
        return;
    if (FPath)
        *FPathData = *FPath;
    MoveOrSizeValues(anchor, FBounds, FClickX, FClickY, FCorrX, FCorrY, x, y, moveX, moveY, scaleX, scaleY);
}

void TGPExtPolygon::MoveOrSizeValues(uint8_t anchor, const TGPRectF& bounds, float clickX, float clickY, float corrX,
                                     float corrY, float x, float y, float& moveX, float& moveY, float& scaleX,
                                     float& scaleY)
{
    moveX = moveY = 0;
    scaleX = scaleY = 1;
    const float l = bounds.X, t = bounds.Y, w = bounds.Width, h = bounds.Height;
    // The dragged reference point of the handle.
    const float xr = x - corrX, yr = y - corrY;
    // A side without extent cannot be scaled; it keeps the scale 1.
    auto ratio = [](float length, float full) { return full != 0 ? length / full : 1.0f; };
    // Corners keep the aspect ratio: both scales take the smaller one.
    auto smaller = [&] {
        if (scaleY > scaleX)
            scaleY = scaleX;
        else
            scaleX = scaleY;
    };
    switch (anchor) {
    case 0:
        moveX = x - clickX;
        moveY = y - clickY;
        break;
    case 1:
        scaleX = ratio(l + w - xr, w);
        scaleY = ratio(t + h - yr, h);
        smaller();
        moveX = w - scaleX * w;
        moveY = h - scaleY * h;
        break;
    case 2:
        moveY = y - clickY;
        scaleY = ratio(t + h - yr, h);
        break;
    case 3:
        scaleX = ratio(xr - l, w);
        scaleY = ratio(t + h - yr, h);
        smaller();
        moveY = h - scaleY * h;
        break;
    case 4:
        scaleX = ratio(l + w - xr, w);
        scaleY = ratio(yr - t, h);
        smaller();
        moveX = w - scaleX * w;
        break;
    case 5: scaleY = ratio(yr - t, h); break;
    case 6:
        scaleX = ratio(xr - l, w);
        scaleY = ratio(yr - t, h);
        smaller();
        break;
    case 7:
        moveX = x - clickX;
        scaleX = ratio(l + w - xr, w);
        break;
    case 8: scaleX = ratio(xr - l, w); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Rounded rectangles

// The text rectangle of a rectangle with rounded corners: each side keeps clear of the largest arc at its ends by
// the point where that arc passes 45 degrees. Taking x and y from one corner's point held only for equal radii; with
// a larger arc on the next corner it put the rectangle outside the outline.
void TGPExtPolygon::setRoundedInnerRect(float left, float top, float right, float bottom)
{
    SetInnerRectPoints(
        GpPt(RotatedCornerPoint(0, 0, left, left, -45).X, RotatedCornerPoint(0, 0, top, top, -45).Y),
        GpPt(RotatedCornerPoint(1, 1, -right, -right, -45).X, RotatedCornerPoint(1, 1, -bottom, -bottom, -45).Y));
}

void TGPExtPolygon::MakeRoundRect(bool update)
{
    const float r1 = FValue1 / 2, r2 = FValue2 / 2, r3 = FValue3 / 2, r4 = FValue4 / 2;
    FParts.Clear();
    for (TPartPtr& part : std::array<TPartPtr, 8>{line(GpPt(r1, 0), GpPt(1 - r2, 0), this), topRightArc(r2, this),
                                                  line(GpPt(1, r2), GpPt(1, 1 - r3), this), bottomRightArc(r3, this),
                                                  line(GpPt(1 - r3, 1), GpPt(r4, 1), this), bottomLeftArc(r4, this),
                                                  line(GpPt(0, 1 - r4), GpPt(0, r1), this), topLeftArc(r1, this)})
        FParts.Add(part.release());
    setRoundedInnerRect(std::max(r1, r4), std::max(r1, r2), std::max(r2, r3), std::max(r3, r4));
    if (update)
        Update();
}

void TGPExtPolygon::MakeRoundRect1(bool update)
{
    const float r1 = FValue1 / 2, r3 = FValue3 / 2;
    FParts.Clear();
    for (TPartPtr& part : std::array<TPartPtr, 6>{
             line(GpPt(r1, 0), GpPt(1, 0), this), line(GpPt(1, 0), GpPt(1, 1 - r3), this), bottomRightArc(r3, this),
             line(GpPt(1 - r3, 1), GpPt(0, 1), this), line(GpPt(0, 1), GpPt(0, r1), this), topLeftArc(r1, this)})
        FParts.Add(part.release());
    SetInnerRectPoints(RotatedCornerPoint(0, 0, r1, r1, -45), RotatedCornerPoint(1, 1, -r3, -r3, -45));
    if (update)
        Update();
}

void TGPExtPolygon::MakeRoundRect2(bool update)
{
    const float r2 = FValue2 / 2, r4 = FValue4 / 2;
    FParts.Clear();
    for (TPartPtr& part : std::array<TPartPtr, 6>{
             line(GpPt(0, 0), GpPt(1 - r2, 0), this), topRightArc(r2, this), line(GpPt(1, r2), GpPt(1, 1), this),
             line(GpPt(1, 1), GpPt(r4, 1), this), bottomLeftArc(r4, this), line(GpPt(0, 1 - r4), GpPt(0, 0), this)})
        FParts.Add(part.release());
    setRoundedInnerRect(r4, r2, r2, r4);
    if (update)
        Update();
}

void TGPExtPolygon::MakeInvRoundRect(bool update)
{
    const float r1 = FValue1 / 2, r2 = FValue2 / 2, r3 = FValue3 / 2, r4 = FValue4 / 2;
    const float k = ArcControl;
    FParts.Clear();
    for (TPartPtr& part : std::array<TPartPtr, 8>{
             line(GpPt(r1, 0), GpPt(1 - r2, 0), this),
             cubic(GpPt(1 - r2, 0), GpPt(1 - r2, k * r2), GpPt(1 - k * r2, r2), GpPt(1, r2), this),
             line(GpPt(1, r2), GpPt(1, 1 - r3), this),
             cubic(GpPt(1, 1 - r3), GpPt(1 - k * r3, 1 - r3), GpPt(1 - r3, 1 - k * r3), GpPt(1 - r3, 1), this),
             line(GpPt(1 - r3, 1), GpPt(r4, 1), this),
             cubic(GpPt(r4, 1), GpPt(r4, 1 - k * r4), GpPt(k * r4, 1 - r4), GpPt(0, 1 - r4), this),
             line(GpPt(0, 1 - r4), GpPt(0, r1), this),
             cubic(GpPt(0, r1), GpPt(k * r1, r1), GpPt(r1, k * r1), GpPt(r1, 0), this)})
        FParts.Add(part.release());
    // Each side of the text rectangle keeps out of the largest cut at its ends, where that cut passes 45 degrees.
    const double quarterTurn = std::numbers::pi / 4;
    auto cutFromOrigin = [&](float r) { return RotatePointF(GpPt(0, 0), GpPt(r, 0), quarterTurn); };
    auto cutFromFarCorner = [&](float r) { return RotatePointF(GpPt(1, 1), GpPt(1 - r, 1), quarterTurn); };
    SetInnerRectPoints(GpPt(cutFromOrigin(std::max(r1, r4)).X, cutFromOrigin(std::max(r1, r2)).Y),
                       GpPt(cutFromFarCorner(std::max(r2, r3)).X, cutFromFarCorner(std::max(r3, r4)).Y));
    if (update)
        Update();
}

// ---------------------------------------------------------------------------------------------
// Concave and convex sides: the four parts the builders make, clockwise from the top. The inner rectangle
// follows the sides from the builders' edge lists, as when the preset was built; between the corners of convex
// sides it widens into their bulges, which hold the more room the closer the corners come.

TGPPolyBezier3Part* TGPExtPolygon::arcPart(int index) const
{
    return index < PartCount() ? dynamic_cast<TGPPolyBezier3Part*>(Part(index)) : nullptr;
}

void TGPExtPolygon::setArcControl(int index, const TGPPointF& sp)
{
    // An outline edited into another layout keeps its parts; only arcs have a control point to set.
    if (TGPPolyBezier3Part* arc = arcPart(index))
        arc->SetSP(sp);
}

void TGPExtPolygon::MakeRectHKoncav()
{
    setArcControl(1, GpPt(1 - FValue2 / 2, 0.5f));
    setArcControl(3, GpPt(FValue4 / 2, 0.5f));
    CalcInnerRect();
    Update();
}

void TGPExtPolygon::MakeRectVKoncav()
{
    setArcControl(0, GpPt(0.5f, FValue1 / 2));
    setArcControl(2, GpPt(0.5f, 1 - FValue3 / 2));
    CalcInnerRect();
    Update();
}

void TGPExtPolygon::MakeRectKoncav()
{
    setArcControl(0, GpPt(0.5f, FValue1 / 2));
    setArcControl(1, GpPt(1 - FValue2 / 2, 0.5f));
    setArcControl(2, GpPt(0.5f, 1 - FValue3 / 2));
    setArcControl(3, GpPt(FValue4 / 2, 0.5f));
    CalcInnerRect();
    Update();
}

namespace {

// Moves the corners of a four-part ring: part i runs from corner i to corner i + 1.
void setCorners(TGPExtPolygon& polygon, const std::array<TGPPointF, 4>& corners)
{
    if (polygon.PartCount() < 4)
        return;
    for (int i = 0; i < 4; ++i)
        polygon.Part(i)->ChangePsAndPe(corners[size_t(i)], corners[size_t((i + 1) % 4)]);
}

} // namespace

void TGPExtPolygon::MakeRectHKonvex()
{
    const float a = 1 - FValue2 / 2, b = FValue4 / 2;
    setCorners(*this, {GpPt(b, 0), GpPt(a, 0), GpPt(a, 1), GpPt(b, 1)});
    CalcInnerRect();
    WidenInnerRect();
    Update();
}

void TGPExtPolygon::MakeRectVKonvex()
{
    const float a = 1 - FValue3 / 2, b = FValue1 / 2;
    setCorners(*this, {GpPt(0, b), GpPt(1, b), GpPt(1, a), GpPt(0, a)});
    CalcInnerRect();
    WidenInnerRect();
    Update();
}

void TGPExtPolygon::MakeRectKonvex()
{
    const float t = FValue1 / 2, r = 1 - FValue2 / 2, b = 1 - FValue3 / 2, l = FValue4 / 2;
    setCorners(*this, {GpPt(l, t), GpPt(r, t), GpPt(r, b), GpPt(l, b)});
    CalcInnerRect();
    WidenInnerRect();
    Update();
}

// ---------------------------------------------------------------------------------------------
// Dents

void TGPExtPolygon::ApplyDellungPolygon()
{
    const float rel = 1 - FValue1;
    for (int i = 0; i < PartCount(); ++i)
        if (TGPPolyBezier3Part* arc = arcPart(i))
            arc->ChangeSP(rel);
    keepInnerRectWithinDents();
    Update();
}

void TGPExtPolygon::keepInnerRectWithinDents()
{
    // The preset's own rectangle, as far as the dents leave room for it.
    FitInnerRect(presetAtValues()->FInnerRect);
}

void TGPExtPolygon::ApplyDellungStar()
{
    const float rel = 1 - FValue1;
    const int count = PartCount();
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            // An inner vertex that the value 100 % pulled into the centre has lost its ray; it takes the ray
            // between its two outer neighbours again, so that the star comes back with a smaller value.
            if (TGPPolyBasisPart* in = Part(i); in->Pe() == GpPt(0.5f, 0.5f) && i + 1 < count) {
                TGPPolyBasisPart* out = Part(i + 1);
                const TGPPointF between = GpMidPoint(in->Ps(), out->Pe());
                in->ChangePsAndPe(in->Ps(), between);
                out->ChangePsAndPe(between, out->Pe());
            }
            Part(i)->ChangePE(rel);
        } else {
            Part(i)->ChangePS(rel);
        }
    }
    keepInnerRectWithinDents();
    Update();
}

// ---------------------------------------------------------------------------------------------
// Generators

void TGPExtPolygon::MakeRegularPolygon(int count, float startAngle)
{
    for (int k = 0; k < count; ++k) {
        const TGPPointF from = polarPoint(startAngle + 90.0 + k * 360.0 / count, 0.5);
        const TGPPointF to = polarPoint(startAngle + 90.0 + (k + 1) * 360.0 / count, 0.5);
        FParts.Add(new TGPPolyBezier3Part(from, to, this));
    }
}

namespace {

// The square inscribed in the circle of radius r about the centre.
void setInscribedSquare(TGPExtPolygon& polygon, double r)
{
    const TGPPointF center(0.5f, 0.5f), top(0.5f, float(0.5 - r));
    polygon.SetInnerRectPoints(RotatePointF(center, top, -std::numbers::pi / 4),
                               RotatePointF(center, top, 3 * std::numbers::pi / 4));
}

} // namespace

void TGPExtPolygon::MakeStar(int count, float startAngle)
{
    if (count < 1)
        return;
    const double r = (1.2 - FDellung) * 0.5;
    const double step = 360.0 / (2 * count), first = startAngle - 90.0;
    for (int k = 0; k < count; ++k) {
        const TGPPointF outer = polarPoint(first + 2 * k * step, 0.5);
        const TGPPointF inner = polarPoint(first + (2 * k + 1) * step, r);
        const TGPPointF next = polarPoint(first + (2 * k + 2) * step, 0.5);
        FParts.Add(new TGPPolyLinePart(outer, inner, this));
        FParts.Add(new TGPPolyLinePart(inner, next, this));
    }
    setInscribedSquare(*this, r);
}

namespace {

// Gear and saw blade: teeth reach the outer circle, roots the circle of radius r; rootOffset is the
// angle from a tooth's start to its root's start.
void makeTeeth(TGPExtPolygon& polygon, int count, double startAngle, double rootOffset, double r)
{
    const double pitch = 360.0 / count, tooth = ToothShare * pitch;
    const double firstTop = startAngle - tooth / 2 - 90;
    for (int k = 0; k < count; ++k) {
        const double top = firstTop + k * pitch, root = top + rootOffset;
        const TGPPointF topStart = polarPoint(top, 0.5), topEnd = polarPoint(top + tooth, 0.5);
        const TGPPointF rootStart = polarPoint(root, r), rootEnd = polarPoint(root + tooth, r);
        const TGPPointF nextTop = polarPoint(top + pitch, 0.5);
        for (const auto& [a, b] : {std::pair(topStart, topEnd), std::pair(topEnd, rootStart),
                                   std::pair(rootStart, rootEnd), std::pair(rootEnd, nextTop)})
            polygon.Parts().Add(new TGPPolyLinePart(a, b, &polygon));
    }
    setInscribedSquare(polygon, r);
}

} // namespace

void TGPExtPolygon::MakeGear(int count, float startAngle)
{
    if (count >= 1)
        makeTeeth(*this, count, startAngle, 180.0 / count, (1.2 - FDellung) * 0.5);
}

void TGPExtPolygon::MakeSawBlade(int count, float startAngle)
{
    if (count >= 1)
        makeTeeth(*this, count, startAngle, 360.0 / count, (1.2 - FDellung) * 0.5);
}
