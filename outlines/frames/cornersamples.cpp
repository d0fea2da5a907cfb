// Pixel samples of the frame line corner types, drawn with integer canvas lines, arcs and Bezier runs.
#include "outlines/frames/cornersamples.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

// Rectangles are (Left, Top, Right, Bottom) with the right and bottom edge outside, as on a device canvas.
QRect shapeBox(int l, int t, int r, int b)
{
    // QPainter's outline with a one-pixel pen covers one pixel more than the rectangle's size,
    // hence the minus 1: a box from 0 to 10 becomes a QRect of width 9, whose outline fills the
    // pixels 0 to 9.
    return QRect(l, t, r - l - 1, b - t - 1);
}

void polyline(QPainter* c, std::initializer_list<QPoint> points)
{
    c->drawPolyline(QPolygon(QList<QPoint>(points)));
}

void line(QPainter* c, int x1, int y1, int x2, int y2)
{
    c->drawLine(x1, y1, x2, y2);
}

// Direction of the radial through p, counter-clockwise from the positive x axis with y up.
double radialAngle(const QRect& box, const QPoint& p)
{
    // The centre is kept in floating point, as a box of odd size has it between two pixels. The y
    // difference is negated because device y grows downwards.
    const double cx = box.x() + box.width() / 2.0, cy = box.y() + box.height() / 2.0;
    return std::atan2(-(p.y() - cy), p.x() - cx) * 180 / std::numbers::pi;
}

// The span from the first radial counter-clockwise to the second; equal radials give the whole ellipse.
double ccwSpan(double from, double to)
{
    // fmod keeps the sign of the difference, so a negative span is turned by a full circle: from
    // 90 to 0 gives -90 and then 270. The result lies above 0 and at most at 360.
    double span = std::fmod(to - from, 360.0);
    if (span <= 0)
        span += 360;
    return span;
}

// The points from and to only give directions from the centre and need not lie on the ellipse.
// QPainter counts angles in sixteenths of a degree, so 45 degrees are passed as 720.
void arc(QPainter* c, int l, int t, int r, int b, const QPoint& from, const QPoint& to)
{
    const QRect box = shapeBox(l, t, r, b);
    const double start = radialAngle(box, from);
    c->drawArc(box, int(std::nearbyint(start * 16)), int(std::nearbyint(ccwSpan(start, radialAngle(box, to)) * 16)));
}

// Takes its angles as arc does, but the sector is also filled with the canvas's current brush.
void pie(QPainter* c, int l, int t, int r, int b, const QPoint& from, const QPoint& to)
{
    const QRect box = shapeBox(l, t, r, b);
    const double start = radialAngle(box, from);
    c->drawPie(box, int(std::nearbyint(start * 16)), int(std::nearbyint(ccwSpan(start, radialAngle(box, to)) * 16)));
}

// A run of cubic Béziers from start, the points taken in threes.
void bezierRun(QPainter* c, const QPoint& start, std::initializer_list<QPoint> points)
{
    QPainterPath path(start);
    const QList<QPoint> p(points);
    // Points left over after the last full group of three are ignored.
    for (int i = 0; i + 2 < p.size(); i += 3)
        path.cubicTo(p[i], p[i + 1], p[i + 2]);
    c->save();
    // drawPath would fill the open curve with the current brush, and a filled sample drawn earlier
    // may have left one set; save and restore keep that brush for the caller.
    c->setBrush(Qt::NoBrush);
    c->drawPath(path);
    c->restore();
}

void solidPenBrush(QPainter* c)
{
    c->setBrush(QBrush(c->pen().color(), Qt::SolidPattern));
}

// Shared measures of a sample cell, in whole pixels with fractions cut off. The quarter q comes
// from the width but is used downwards as well, so the cell should be square. A cell from 0 to 18
// has cx and cy 9 and q 4; the examples below use this cell.
struct Cell {
    int L, T, R, B, W, cx, cy, q;
    explicit Cell(const TRect& r)
        : L(r.Left), T(r.Top), R(r.Right), B(r.Bottom), W(r.Right - r.Left), cx((r.Left + r.Right) / 2),
          cy((r.Top + r.Bottom) / 2), q((r.Right - r.Left) / 4)
    {
    }
};

} // namespace

// The plain corner, and the frame for the others: every sample joins the bottom middle (cx, B) to
// the middle of the right edge (R, cy) and differs only in what lies between.
void DrawCornerEckig(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    polyline(Canvas, {{c.cx, c.B}, {c.cx, c.cy}, {c.R, c.cy}});
}

// Straight ends of 3 pixels leave a slope from (9, 15) to (15, 9), which is 45 degrees in a square
// cell.
void DrawCornerSchraeg(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    polyline(Canvas, {{c.cx, c.B}, {c.cx, c.B - 3}, {c.R - 3, c.cy}, {c.R, c.cy}});
}

void DrawCornerRund(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    line(Canvas, c.R, c.cy, c.R - 3, c.cy);
    // The points lie near the top and the left of the box, so counter-clockwise from the first to
    // the second is roughly the upper left quarter. Swapping them would draw the other three
    // quarters.
    arc(Canvas, c.cx, c.cy, c.cx + c.W - 6, c.cy + c.W - 6, {c.R - 3, c.cy}, {c.cx, c.B - 3});
    line(Canvas, c.cx, c.B - 3, c.cx, c.B);
}

// Goes right before it goes up, through (9, 15), (15, 15) and (15, 9), so the corner is notched
// towards the inside of the frame.
void DrawCornerKonkavEcke1(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    polyline(Canvas, {{c.cx, c.B}, {c.cx, c.B - 3}, {c.R - 3, c.B - 3}, {c.R - 3, c.cy}, {c.R, c.cy}});
}

void DrawCornerKonkavRund1(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    line(Canvas, c.cx, c.B, c.cx, c.B - 3);
    // The first control point equals the start, so the single curve is pulled only towards (R - 3,
    // B - 3), the inner corner of the stepped sample.
    bezierRun(Canvas, {c.cx, c.B - 3}, {{c.cx, c.B - 3}, {c.R - 3, c.B - 3}, {c.R - 3, c.cy}});
    line(Canvas, c.R - 3, c.cy, c.R, c.cy);
}

void DrawCornerKonkavRund2(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    line(Canvas, c.cx, c.B, c.cx, c.B - 1);
    // Two curves meet at (cx + q, cy + q), here (13, 13). The first arrives sideways and the
    // second leaves upwards, which makes the point between the two hollows.
    bezierRun(Canvas, {c.cx, c.B - 1},
              {{c.cx, c.B - 1},
               {c.cx, c.cy + c.q},
               {c.cx + c.q, c.cy + c.q},
               {c.cx + c.q, c.cy + c.q},
               {c.cx + c.q, c.cy},
               {c.R - 1, c.cy}});
    line(Canvas, c.R - 1, c.cy, c.R, c.cy);
}

void DrawCornerKonkavEcke2(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    // Like the single notch but in two steps, with the extra corner at (13, 13).
    polyline(Canvas, {{c.cx, c.B},
                      {c.cx, c.B - 3},
                      {c.cx + c.q, c.B - 3},
                      {c.cx + c.q, c.cy + c.q},
                      {c.R - 3, c.cy + c.q},
                      {c.R - 3, c.cy},
                      {c.R, c.cy}});
}

void DrawCornerKonkavRund3(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    line(Canvas, c.cx, c.B, c.cx, c.B - 1);
    // Meets at the same point as DrawCornerKonkavRund2, but leaves the start sideways and reaches
    // the end upwards, so both curves bend the other way.
    bezierRun(Canvas, {c.cx, c.B - 1},
              {{c.cx + c.q, c.B - 1},
               {c.cx + c.q, c.cy + c.q},
               {c.cx + c.q, c.cy + c.q},
               {c.cx + c.q, c.cy + c.q},
               {c.R - 1, c.cy + c.q},
               {c.R - 1, c.cy}});
    line(Canvas, c.R - 1, c.cy, c.R, c.cy);
}

void DrawCornerKonkavEcke3(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    DrawCornerKonkavEcke1(Canvas, Rect);
    // With a width of 18, p is 6 and the filled square covers 3 by 3 pixels from the cell's
    // centre, in the space the notch leaves free.
    const int p = c.W / 3;
    solidPenBrush(Canvas);
    Canvas->drawRect(shapeBox(c.cx, c.cy, c.cx + p - 3, c.cy + p - 3));
}

void DrawCornerKonkavRund4(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    DrawCornerKonkavRund1(Canvas, Rect);
    // With a width of 18, d is 5 and the box runs from 5 to 13. The sector goes from its bottom
    // middle counter-clockwise to its right middle, so about the lower right quarter is filled.
    const int d = c.W / 8 + 3;
    const int l = c.L + d, t = c.T + d, r = c.R - d, b = c.B - d;
    solidPenBrush(Canvas);
    pie(Canvas, l, t, r, b, {(l + r) / 2, b}, {r, (t + b) / 2});
}

void DrawCornerKonkavKreis90(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    line(Canvas, c.cx, c.B, c.cx, c.B - c.q);
    line(Canvas, c.R - c.q, c.cy, c.R, c.cy);
    // Starts on the left and runs counter-clockwise through the bottom and the right to the top,
    // about 242 degrees in the 18-pixel cell, so the circle bulges into the frame.
    arc(Canvas, c.cx, c.cy, c.R, c.B, {c.cx, c.B - c.q}, {c.R - c.q, c.cy});
}

void DrawCornerKonvexQuadrat(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    // Runs up past the centre, round a square at the upper left and back through the centre to the
    // right edge.
    polyline(Canvas, {{c.cx, c.B}, {c.cx, c.T + 3}, {c.L + 3, c.T + 3}, {c.L + 3, c.cy}, {c.R, c.cy}});
}

void DrawCornerKonvexKreis1(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    line(Canvas, c.cx, c.B, c.cx, c.B - 3);
    // drawEllipse fills with whatever brush the canvas has, so the circle is a mere ring only
    // while no brush is set.
    Canvas->drawEllipse(shapeBox(c.L, c.T, c.R - 2, c.B - 2));
    line(Canvas, c.R - 3, c.cy, c.R, c.cy);
}

void DrawCornerKonvexKreis2(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    line(Canvas, c.cx, c.B, c.cx, c.cy - c.q);
    // Both directions point to the lower right of the box, so the counter-clockwise way between
    // them is the long one, about 300 degrees, and leaves the gap where the two lines join.
    arc(Canvas, c.L, c.T, c.cx + 1, c.cy + 1, {c.cx + 1, c.cy - c.q + 1}, {c.cx - c.q + 1, c.cy + 1});
    line(Canvas, c.cx - c.q, c.cy, c.R, c.cy);
}

void DrawCornerKonvexKreis90(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    line(Canvas, c.cx, c.B, c.cx, c.B - 3);
    line(Canvas, c.R - 3, c.cy, c.R, c.cy);
    // The large circle, again drawn the long way round through the top and the left, with its gap
    // at the lower right.
    arc(Canvas, c.L, c.T, c.R - 2, c.B - 2, {c.R - 3, c.cy}, {c.cx, c.B - 3});
}

void DrawCornerKonkavRund5(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    line(Canvas, c.cx, c.B, c.cx, c.B - 1);
    // The first curve is that of DrawCornerKonkavRund2, the second that of DrawCornerKonkavRund3.
    bezierRun(Canvas, {c.cx, c.B - 1},
              {{c.cx, c.B - 1},
               {c.cx, c.cy + c.q},
               {c.cx + c.q, c.cy + c.q},
               {c.cx + c.q, c.cy + c.q},
               {c.R - 1, c.cy + c.q},
               {c.R - 1, c.cy}});
    line(Canvas, c.R - 1, c.cy, c.R, c.cy);
}

void DrawCornerKonkavRund6(QPainter* Canvas, const TRect& Rect)
{
    const Cell c(Rect);
    line(Canvas, c.cx, c.B, c.cx, c.B - 1);
    // The reverse mix: the first curve of DrawCornerKonkavRund3, then the second of
    // DrawCornerKonkavRund2.
    bezierRun(Canvas, {c.cx, c.B - 1},
              {{c.cx + c.q, c.B - 1},
               {c.cx + c.q, c.cy + c.q},
               {c.cx + c.q, c.cy + c.q},
               {c.cx + c.q, c.cy + c.q},
               {c.cx + c.q, c.cy},
               {c.R - 1, c.cy}});
    line(Canvas, c.R - 1, c.cy, c.R, c.cy);
}

void DrawCornerSample(QPainter* Canvas, const TRect& Rect, TRLEckenTyp Typ)
{
    using TDraw = void (*)(QPainter*, const TRect&);
    // Indexed by the enumeration's value, so the order must follow TRLEckenTyp. A larger
    // RLEckenTypCount without a new entry here would compile and leave a null pointer at the end.
    static constexpr TDraw samples[RLEckenTypCount] = {
        DrawCornerEckig,        DrawCornerSchraeg,      DrawCornerRund,          DrawCornerKonkavEcke1,
        DrawCornerKonkavRund1,  DrawCornerKonkavRund2,  DrawCornerKonkavEcke2,   DrawCornerKonkavRund3,
        DrawCornerKonkavEcke3,  DrawCornerKonkavRund4,  DrawCornerKonkavKreis90, DrawCornerKonvexQuadrat,
        DrawCornerKonvexKreis1, DrawCornerKonvexKreis2, DrawCornerKonvexKreis90, DrawCornerKonkavRund5,
        DrawCornerKonkavRund6};
    if (Canvas && Typ >= 0 && Typ < RLEckenTypCount)
        samples[Typ](Canvas, Rect);
}

TRect CornerSampleCell(const TRect& ItemRect)
{
    const int side = ItemRect.Height();
    // An item 100 wide and 20 high at the origin gives left 40 and the cell (41, 1, 59, 19), a
    // square of 18 pixels.
    const int left = (ItemRect.Left + ItemRect.Right - side) / 2;
    return TRect{left + 1, ItemRect.Top + 1, left + side - 1, ItemRect.Top + side - 1};
}
