// Presets: the rectangle, rounded and inward-rounded rectangles, concave and convex sides, the rhombus,
// the regular polygons, the cut-corner octagon, the ellipse and the two ovals.
#include "vectorshapes/presets/presetcatalogue.h"

#include "vectorshapes/outlinehelpers.h"

namespace {

// Adds a curve from ps to pe with the single control point sp. The curve doesn't pass through sp:
// at its middle it lies halfway between sp and the midpoint of ps and pe.
void addRectQ(TGPExtPolygon& p, TGPPointF ps, TGPPointF sp, TGPPointF pe)
{
    // Parts are appended, so the order of calls in a builder becomes the part numbering that the
    // row's "code" string and edge lists depend on.
    p.Parts().Add(new TGPPolyBezier3Part(ps, sp, pe, &p));
}

void addRectL(TGPExtPolygon& p, TGPPointF ps, TGPPointF pe)
{
    p.Parts().Add(new TGPPolyLinePart(ps, pe, &p));
}

// Concave sides: the corners stay on the square, a side's control point moves in by half its value.
void rectHKoncav(TGPExtPolygon& p)
{
    // The four parts must come out as line, curve, line, curve to match "code L Q L Q", with the
    // curved sides as parts 1 and 3. Each part begins where the one before ended, and the last
    // returns to 0,0.
    addRectL(p, GpPt(0, 0), GpPt(1, 0));
    // With Value2() at 0.2 the control point is at x 0.9 and the side bends in to 0.95, a quarter
    // of the value. At 0 the control point lies on the side, which is then straight.
    addRectQ(p, GpPt(1, 0), GpPt(1 - p.Value2() / 2, 0.5f), GpPt(1, 1));
    addRectL(p, GpPt(1, 1), GpPt(0, 1));
    addRectQ(p, GpPt(0, 1), GpPt(p.Value4() / 2, 0.5f), GpPt(0, 0));
}

// The counterpart with curved top and bottom: these are parts 0 and 2, so the row lists TL and BL
// where rectHKoncav's lists RL and LL.
void rectVKoncav(TGPExtPolygon& p)
{
    addRectQ(p, GpPt(0, 0), GpPt(0.5f, p.Value1() / 2), GpPt(1, 0));
    addRectL(p, GpPt(1, 0), GpPt(1, 1));
    addRectQ(p, GpPt(1, 1), GpPt(0.5f, 1 - p.Value3() / 2), GpPt(0, 1));
    addRectL(p, GpPt(0, 1), GpPt(0, 0));
}

// Each value bends its own side: Value1() the top, Value2() the right, Value3() the bottom,
// Value4() the left. The corners are fixed, so changing one value leaves the other three sides as
// they are.
void rectKoncav(TGPExtPolygon& p)
{
    addRectQ(p, GpPt(0, 0), GpPt(0.5f, p.Value1() / 2), GpPt(1, 0));
    addRectQ(p, GpPt(1, 0), GpPt(1 - p.Value2() / 2, 0.5f), GpPt(1, 1));
    addRectQ(p, GpPt(1, 1), GpPt(0.5f, 1 - p.Value3() / 2), GpPt(0, 1));
    addRectQ(p, GpPt(0, 1), GpPt(p.Value4() / 2, 0.5f), GpPt(0, 0));
}

// Convex sides: the corners move in by half the value, the control points stay on the square.
void rectHKonvex(TGPExtPolygon& p)
{
    // Both x positions are worked out once and reused, so neighbouring parts share exactly equal
    // end points. With both values at 0.2, l is 0.1 and r is 0.9, and the sides bulge to 0.05 and
    // 0.95; the l of 0.1 agrees with "start 0.1,0" in the row. l stays left of r as long as
    // Value2() + Value4() is below 2.
    const float r = 1 - p.Value2() / 2, l = p.Value4() / 2;
    addRectL(p, GpPt(l, 0), GpPt(r, 0));
    addRectQ(p, GpPt(r, 0), GpPt(1, 0.5f), GpPt(r, 1));
    addRectL(p, GpPt(r, 1), GpPt(l, 1));
    addRectQ(p, GpPt(l, 1), GpPt(0, 0.5f), GpPt(l, 0));
}

// Starts with the top curve at 0,t, not with a straight side, so the curves are parts 0 and 2 as
// the row's edge lists expect.
void rectVKonvex(TGPExtPolygon& p)
{
    const float t = p.Value1() / 2, b = 1 - p.Value3() / 2;
    addRectQ(p, GpPt(0, t), GpPt(0.5f, 0), GpPt(1, t));
    addRectL(p, GpPt(1, t), GpPt(1, b));
    addRectQ(p, GpPt(1, b), GpPt(0.5f, 1), GpPt(0, b));
    addRectL(p, GpPt(0, b), GpPt(0, t));
}

void rectKonvex(TGPExtPolygon& p)
{
    // Unlike in rectKoncav, every corner depends on two values: the upper left one is l,t, from
    // Value4() and Value1(). Changing one value thus also shortens the two adjoining sides. Values
    // of 0.2 put the start at 0.1,0.1, as the row states.
    const float t = p.Value1() / 2, r = 1 - p.Value2() / 2, b = 1 - p.Value3() / 2, l = p.Value4() / 2;
    addRectQ(p, GpPt(l, t), GpPt(0.5f, 0), GpPt(r, t));
    addRectQ(p, GpPt(r, t), GpPt(1, 0.5f), GpPt(r, b));
    addRectQ(p, GpPt(r, b), GpPt(0.5f, 1), GpPt(l, b));
    addRectQ(p, GpPt(l, b), GpPt(0, 0.5f), GpPt(l, t));
}

// A plain function with this signature is what the row can point to; the member function needs an
// object and an argument. The row expects eight parts, sides and corner arcs in turn, and lists
// each arc under both sides it joins: arc 1 is in TL and RL.
void roundRect(TGPExtPolygon& p)
{
    p.MakeRoundRect(false);
}
// The row expects arcs as parts 2 and 5, between right and bottom and between left and top; the
// other two corners are sharp.
void roundRect1(TGPExtPolygon& p)
{
    p.MakeRoundRect1(false);
}
// The opposite pair of corners: the row expects arcs as parts 1 and 4, between top and right and
// between bottom and left.
void roundRect2(TGPExtPolygon& p)
{
    p.MakeRoundRect2(false);
}
// Shares the part sequence and edge lists of roundRect's row, so the two builders must keep the
// same numbering.
void invRoundRect(TGPExtPolygon& p)
{
    p.MakeInvRoundRect(false);
}

// clang-format off
constexpr TPresetRow RectangleRows[] = {
    {esfRectangle, "Rectangle", "start 0,0; L 1,0; L 1,1; L 0,1; L 0,0",
     edkNone, "TL 0; RL 1; BL 2; LL 3", "none"},
    {esfRoundRect, "RoundRect", "code L C L C L C L C",
     edkBoth, "TL 7,0,1; RL 1,2,3; BL 3,4,5; LL 5,6,7", "generator", "start 0.1,0", roundRect},
    {esfRoundRect1, "RoundRect1", "code L L C L L C",
     edkBoth, "TL 5,0; RL 1,2; BL 2,3; LL 4,5", "generator", "start 0.1,0", roundRect1},
    {esfRoundRect2, "RoundRect2", "code L C L L C L",
     edkBoth, "TL 0,1; RL 1,2; BL 3,4; LL 4,5", "generator", "start 0,0", roundRect2},
    {esfInvRoundRect, "InvRoundRect", "code L C L C L C L C",
     edkBoth, "TL 7,0,1; RL 1,2,3; BL 3,4,5; LL 5,6,7", "generator", "start 0.1,0", invRoundRect},
    {esfRectHKoncav, "RectHKoncav", "code L Q L Q",
     edkVert, "RL 1; LL 3", "calc", "start 0,0", rectHKoncav},
    {esfRectVKoncav, "RectVKoncav", "code Q L Q L",
     edkHorz, "TL 0; BL 2", "calc", "start 0,0", rectVKoncav},
    {esfRectKoncav, "RectKoncav", "code Q Q Q Q",
     edkBoth, "TL 0; RL 1; BL 2; LL 3", "calc", "start 0,0", rectKoncav},
    {esfRectHKonvex, "RectHKonvex", "code L Q L Q",
     edkVert, "RL 1; LL 3", "widest", "inset start 0.1,0", rectHKonvex},
    {esfRectVKonvex, "RectVKonvex", "code Q L Q L",
     edkHorz, "TL 0; BL 2", "widest", "inset start 0,0.1", rectVKonvex},
    {esfRectKonvex, "RectKonvex", "code Q Q Q Q",
     edkBoth, "TL 0; RL 1; BL 2; LL 3", "widest", "inset start 0.1,0.1", rectKonvex},
    {esfRaute, "Raute", "polygon 4 0",
     edkHorz, "TL 1,2; BL 3,0", "parts 1,3", "start 0.5,1"},
    {esfSechseckH, "SechseckH", "polygon 6 90",
     edkVert, "RL 2,3; LL 5,0", "starts 1,4", "inset start 0,0.5"},
    {esfSechseckV, "SechseckV", "polygon 6 0",
     edkHorz, "TL 2,3; BL 5,0", "starts 2,5", "inset start 0.5,1"},
    {esfAchteckR, "AchteckR", "polygon 8 22.5",
     edkHorz, "TL 2,3,4; BL 6,7,0", "parts 2,6", "inset start 0.3086583,0.9619398"},
    {esfAchteckU, "AchteckU", "start 0.2,0; Qm 0.8,0; Qm 1,0.2; Qm 1,0.8; Qm 0.8,1; Qm 0.2,1; Qm 0,0.8; Qm 0,0.2; Qm 0.2,0",
     edkHorz, "TL 7,0,1; BL 3,4,5", "parts 7,3"},
    {esfZehneck, "Zehneck", "polygon 10 0",
     edkHorz, "TL 3,4,5,6; BL 8,9,0,1", "starts 4,9", "inset start 0.5,1"},
    {esfZwoelfeck, "Zwoelfeck", "polygon 12 0",
     edkHorz, "TL 3,4,5,6,7,8; BL 9,10,11,0,1,2", "parts 4,10", "start 0.5,1"},
    {esfEllipse, "Ellipse",
     "start 0.5,0; C 0.5+k50,0 1,0.5-k50 1,0.5; C 1,0.5+k50 0.5+k50,1 0.5,1; "
     "C 0.5-k50,1 0,0.5+k50 0,0.5; C 0,0.5-k50 0.5-k50,0 0.5,0",
     edkHorz, "TL 3,0; BL 1,2", "points 0.1464466,0.1464466 0.8535534,0.8535534"},
    {esfOvalH, "OvalH",
     "start 0.25,0; Qm 0.75,0; C 0.75+k25,0 1,0.5-k50 1,0.5; C 1,0.5+k50 0.75+k25,1 0.75,1; Qm 0.25,1; "
     "C 0.25-k25,1 0,0.5+k50 0,0.5; C 0,0.5-k50 0.25-k25,0 0.25,0",
     edkBoth, "TL 0; RL 1,2; BL 3; LL 4,5", "calc"},
    {esfOvalV, "OvalV", "image of 20 ccw from 0,0.25",
     edkBoth, "TL 0,1; RL 2; BL 3,4; LL 5", "calc"},
};
// clang-format on

} // namespace

// Rows with a "code" string have their outline built by the function named last, since it depends
// on the polygon's values; the string must list the parts in the order the builder adds them. The
// remaining rows describe fixed outlines. Polygon angles count from the bottom point through the
// left: AchteckR at 22.5 starts at 0.5 - 0.5 sin 22.5 = 0.3086583 and 0.5 + 0.5 cos 22.5 =
// 0.9619398.
std::span<const TPresetRow> RectanglePresetRows()
{
    // Because a polygon at angle 0 starts at the bottom, its lower edge list wraps round: Raute
    // has "BL 3,0" and Zwoelfeck "BL 9,10,11,0,1,2". OvalV starts at the turned part 1 of OvalH,
    // so each index drops by one and part 0 becomes 5.
    return RectangleRows;
}
