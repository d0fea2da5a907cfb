// Building graphics paths: figures, lines, arcs, Béziers, cardinal curves and the program's additions.
#include "platform/gdiplus/gppath.h"

#include "platform/gdiplus/gpmatrix.h"
#include "platform/gdiplus/gppen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Parameter of the ellipse point that lies in direction angle (radians) seen from the centre.
double ellipseParameter(double angle, double a, double b)
{
    // The point at parameter t is (a cos t, b sin t), so its direction has the tangent b sin t /
    // (a cos t); this solves that for t. With a = 2, b = 1 a direction of 45° gives a parameter of
    // about 63.4°.
    const double t = std::atan2(a * std::sin(angle), b * std::cos(angle));
    double d = t - angle;
    // atan2 answers within half a turn of zero. Taking whole turns out of the difference keeps the
    // result beside angle, so that a long arc goes on rising: for 270° atan2 gives -90°, the
    // difference of -360° becomes 0 and 270° comes back.
    d -= 2 * std::numbers::pi * std::nearbyint(d / (2 * std::numbers::pi));
    return angle + d;
}

} // namespace

std::vector<TGPPointF> ArcBezierPoints(float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    const double a = width / 2.0, b = height / 2.0;
    const double cx = x + a, cy = y + b;
    // A sweep beyond a full turn is cut to one turn. A sweep of 0 still yields one piece, with all
    // its points in one place.
    double sweep = std::clamp(double(sweepAngle), -360.0, 360.0);
    const double start = startAngle;
    const double end = start + sweep;

    // Split at the quadrant borders, where direction and ellipse parameter agree, so that each piece
    // spans at most a quarter of the parameter.
    std::vector<double> angles{start};
    if (sweep > 0) {
        // Begins at the first border after start: start 30 and end 230 add 90 and 180. The small
        // slack keeps an end that lies on a border from adding a piece of almost no length.
        for (double q = std::floor(start / 90.0) * 90.0 + 90.0; q < end - 1e-9; q += 90.0)
            angles.push_back(q);
    } else if (sweep < 0) {
        // The same walk downwards: start 90 and end -90 add only 0.
        for (double q = std::ceil(start / 90.0) * 90.0 - 90.0; q > end + 1e-9; q -= 90.0)
            angles.push_back(q);
    }
    angles.push_back(end);

    auto pointAt = [&](double t) { return TGPPointF(float(cx + a * std::cos(t)), float(cy + b * std::sin(t))); };
    std::vector<TGPPointF> pts;
    double t0 = ellipseParameter(start * DegToRad, a, b);
    pts.push_back(pointAt(t0));
    for (size_t i = 1; i < angles.size(); ++i) {
        const double t1 = ellipseParameter(angles[i] * DegToRad, a, b);
        // Length of the control arms relative to the tangent, so that the Bézier follows the
        // ellipse. A quarter gives about 0.5523. A negative sweep makes k negative, which turns
        // the arms round without a case of its own.
        const double k = 4.0 / 3.0 * std::tan((t1 - t0) / 4.0);
        const TGPPointF p0 = pointAt(t0), p3 = pointAt(t1);
        // The tangent at t is (-a sin t, b cos t). The first control point goes forward along it
        // from p0, the second goes back along it from p3.
        pts.push_back(TGPPointF(float(p0.X - k * a * std::sin(t0)), float(p0.Y + k * b * std::cos(t0))));
        pts.push_back(TGPPointF(float(p3.X + k * a * std::sin(t1)), float(p3.Y - k * b * std::cos(t1))));
        pts.push_back(p3);
        t0 = t1;
    }
    // One start point and three points a piece: a full turn from 0 has four pieces and so 13
    // points.
    return pts;
}

// Halves the curve until each piece is flat enough and appends the end point of each such piece to
// out. p0 itself is not appended, so the caller must have put it there already.
void FlattenBezier(const TGPPointF& p0, const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3, float flatness,
                   std::vector<TGPPointF>& out, const TGPRectF* Within)
{
    struct Piece {
        double x[4], y[4];
        int depth;
    };
    // True when the control points, and so the piece, lie wholly beyond one edge of Within.
    auto outside = [Within](const Piece& c) {
        if (!Within)
            return false;
        const double left = Within->X, top = Within->Y;
        const double right = left + double(Within->Width), bottom = top + double(Within->Height);
        const auto [xlo, xhi] = std::minmax({c.x[0], c.x[1], c.x[2], c.x[3]});
        const auto [ylo, yhi] = std::minmax({c.y[0], c.y[1], c.y[2], c.y[3]});
        // The comparisons are strict, so a piece that touches an edge of Within is still refined.
        return xhi < left || xlo > right || yhi < top || ylo > bottom;
    };
    // The lower limit keeps a flatness of zero or less from splitting curved pieces down to the
    // depth limit.
    const double tol = std::max(double(flatness), 1e-4);
    // The walk goes depth first and leaves one waiting half per level. With depth limited to 16 at
    // most 17 entries are in use; raising that limit means checking this size too.
    Piece stack[40];
    int top = 0;
    stack[top++] = {{p0.X, p1.X, p2.X, p3.X}, {p0.Y, p1.Y, p2.Y, p3.Y}, 0};
    while (top > 0) {
        const Piece c = stack[--top];
        // Distance of both control points from the chord bounds the deviation of the curve.
        const double dx = c.x[3] - c.x[0], dy = c.y[3] - c.y[0];
        const double len = std::hypot(dx, dy);
        double d1, d2;
        if (len > 1e-12) {
            d1 = std::abs((c.x[1] - c.x[0]) * dy - (c.y[1] - c.y[0]) * dx) / len;
            d2 = std::abs((c.x[2] - c.x[0]) * dy - (c.y[2] - c.y[0]) * dx) / len;
        } else {
            // Start and end coincide, as in a loop, so the chord has no direction and the distance
            // from that point is used instead.
            d1 = std::hypot(c.x[1] - c.x[0], c.y[1] - c.y[0]);
            d2 = std::hypot(c.x[2] - c.x[0], c.y[2] - c.y[0]);
        }
        // The curve strays from its chord by at most 3/4 of the larger control distance: a
        // distance of 0.3 means at most 0.225, which passes a tolerance of 0.25. A piece outside
        // Within ends as one straight line, which keeps the outline connected without spending
        // points on it.
        if (std::max(d1, d2) * 0.75 <= tol || c.depth >= 16 || outside(c)) {
            out.push_back(TGPPointF(float(c.x[3]), float(c.y[3])));
            continue;
        }
        // De Casteljau halves; the first half goes on top so that points come out in order.
        Piece l{}, r{};
        l.depth = r.depth = c.depth + 1;
        double* src[2] = {const_cast<double*>(c.x), const_cast<double*>(c.y)};
        double* ld[2] = {l.x, l.y};
        double* rd[2] = {r.x, r.y};
        for (int k = 0; k < 2; ++k) {
            const double* v = src[k];
            // Repeated midpoints: m is the curve's point at half its parameter. Both halves get
            // the same m, so no gap can open between them.
            const double a = (v[0] + v[1]) / 2, b = (v[1] + v[2]) / 2, cc = (v[2] + v[3]) / 2;
            const double ab = (a + b) / 2, bc = (b + cc) / 2, m = (ab + bc) / 2;
            ld[k][0] = v[0], ld[k][1] = a, ld[k][2] = ab, ld[k][3] = m;
            rd[k][0] = m, rd[k][1] = bc, rd[k][2] = cc, rd[k][3] = v[3];
        }
        stack[top++] = r;
        stack[top++] = l;
    }
}

TGPGraphicsPath::TGPGraphicsPath(TFillMode fillMode) : FFillMode(fillMode) {}

TGPGraphicsPath::TGPGraphicsPath(const TGPPointF* points, const uint8_t* types, int count, TFillMode fillMode)
    : FFillMode(fillMode)
{
    if (count > 0) {
        FPoints.assign(points, points + count);
        FTypes.assign(types, types + count);
        // The first point has to begin a figure whatever type was passed, since the scans for
        // figures look for start points. Its flag bits are kept.
        FTypes[0] = uint8_t((FTypes[0] & ~PathPointTypePathTypeMask) | PathPointTypeStart);
        // After a closed last point the next addition begins a figure of its own; otherwise it
        // continues the open one.
        FNewFigure = (FTypes.back() & PathPointTypeCloseSubpath) != 0;
    }
}

TStatus TGPGraphicsPath::Reset()
{
    FPoints.clear();
    FTypes.clear();
    FNewFigure = true;
    // The fill mode is reset as well, so a path used with winding fill needs SetFillMode again.
    FFillMode = FillModeAlternate;
    return Ok;
}

TStatus TGPGraphicsPath::SetFillMode(TFillMode fillMode)
{
    FFillMode = fillMode;
    return Ok;
}

TStatus TGPGraphicsPath::GetPathPoints(TGPPointF* points, int count) const
{
    // A short buffer is left unwritten. In a longer one only the first GetPointCount() entries are
    // filled.
    if (count < GetPointCount())
        return InsufficientBuffer;
    std::copy(FPoints.begin(), FPoints.end(), points);
    return Ok;
}

TStatus TGPGraphicsPath::GetPathTypes(uint8_t* types, int count) const
{
    if (count < GetPointCount())
        return InsufficientBuffer;
    std::copy(FTypes.begin(), FTypes.end(), types);
    return Ok;
}

TStatus TGPGraphicsPath::GetLastPoint(TGPPointF& point) const
{
    // On an empty path point keeps the value the caller gave it.
    if (FPoints.empty())
        return InvalidParameter;
    point = FPoints.back();
    return Ok;
}

TStatus TGPGraphicsPath::StartFigure()
{
    // Only sets the flag: the figure before stays open, and repeated calls leave no empty figures
    // behind.
    FNewFigure = true;
    return Ok;
}

void TGPGraphicsPath::closeLast()
{
    // Closing is a flag on the last point. No point is added for the closing edge.
    if (!FTypes.empty())
        FTypes.back() |= PathPointTypeCloseSubpath;
    FNewFigure = true;
}

TStatus TGPGraphicsPath::CloseFigure()
{
    closeLast();
    return Ok;
}

TStatus TGPGraphicsPath::CloseAllFigures()
{
    // A figure ends where the next point is a start or the list ends. The end is tested first, so
    // i + 1 stays in range. With the types start, line, start, line the points 1 and 3 get the
    // flag.
    for (size_t i = 0; i < FTypes.size(); ++i)
        if (i + 1 == FTypes.size() || (FTypes[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart)
            FTypes[i] |= PathPointTypeCloseSubpath;
    FNewFigure = true;
    return Ok;
}

TStatus TGPGraphicsPath::SetMarker()
{
    // The marker sits on the last point added so far, and NextMarker ends a section there.
    if (!FTypes.empty())
        FTypes.back() |= PathPointTypePathMarker;
    return Ok;
}

TStatus TGPGraphicsPath::ClearMarkers()
{
    for (uint8_t& t : FTypes)
        t &= uint8_t(~PathPointTypePathMarker);
    return Ok;
}

// Decides how an addition joins the path. A new figure gets p as its start, an open figure that
// ends elsewhere gets a line to p, and one that already ends at p gets nothing. After a line
// (0,0)-(5,0), adding (5,0)-(5,5) makes three points in all, but adding (6,0)-(6,5) makes four.
void TGPGraphicsPath::addSegmentStart(const TGPPointF& p)
{
    if (FNewFigure || FPoints.empty()) {
        FPoints.push_back(p);
        FTypes.push_back(PathPointTypeStart);
        FNewFigure = false;
    } else if (!(FPoints.back() == p)) {
        FPoints.push_back(p);
        FTypes.push_back(PathPointTypeLine);
    }
}

void TGPGraphicsPath::appendBeziers(const std::vector<TGPPointF>& points)
{
    // points must hold a start and then whole groups of three. If the start is dropped as a
    // duplicate, the path's last point serves in its place. Bounds, flattening and conversion step
    // through Bézier points in threes and rely on this.
    addSegmentStart(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        FPoints.push_back(points[i]);
        FTypes.push_back(PathPointTypeBezier);
    }
}

TStatus TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2)
{
    return AddLine(TGPPointF(x1, y1), TGPPointF(x2, y2));
}

TStatus TGPGraphicsPath::AddLine(const TGPPointF& pt1, const TGPPointF& pt2)
{
    addSegmentStart(pt1);
    // The second point always stays, so a line from a point to itself keeps its zero-length segment.
    FPoints.push_back(pt2);
    FTypes.push_back(PathPointTypeLine);
    return Ok;
}

TStatus TGPGraphicsPath::AddLines(const TGPPointF* points, int count)
{
    if (!points || count < 1)
        return InvalidParameter;
    // A single point is allowed: it starts a figure or adds just the connecting line.
    addSegmentStart(points[0]);
    for (int i = 1; i < count; ++i) {
        FPoints.push_back(points[i]);
        FTypes.push_back(PathPointTypeLine);
    }
    return Ok;
}

TStatus TGPGraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    appendBeziers(ArcBezierPoints(x, y, width, height, startAngle, sweepAngle));
    return Ok;
}

TStatus TGPGraphicsPath::AddArc(const TGPRectF& rect, float startAngle, float sweepAngle)
{
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

TStatus TGPGraphicsPath::AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                                   const TGPPointF& pt4)
{
    appendBeziers({pt1, pt2, pt3, pt4});
    return Ok;
}

TStatus TGPGraphicsPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    return AddBezier(TGPPointF(x1, y1), TGPPointF(x2, y2), TGPPointF(x3, y3), TGPPointF(x4, y4));
}

TStatus TGPGraphicsPath::AddBeziers(const TGPPointF* points, int count)
{
    // The first Bézier takes four points and each further one three, as it shares the end before
    // it: 4, 7 and 10 are accepted, 6 is not.
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return InvalidParameter;
    appendBeziers(std::vector<TGPPointF>(points, points + count));
    return Ok;
}

namespace {

// Béziers of a cardinal spline through pts; closed curves wrap around at the ends.
std::vector<TGPPointF> cardinalBeziers(const TGPPointF* pts, int count, float tension, bool closed)
{
    const float k = CardinalTensionFactor * tension;
    // Neighbours beyond the ends: a closed curve wraps round, so that -1 of 4 points is point 3,
    // and an open one repeats its end point. Adding count before the second remainder deals with
    // negative i.
    auto at = [&](int i) {
        if (closed)
            return pts[((i % count) + count) % count];
        return pts[std::clamp(i, 0, count - 1)];
    };
    // A closed curve has one segment more, from the last point back to the first: four points give
    // four segments instead of three.
    const int segments = closed ? count : count - 1;
    std::vector<TGPPointF> out{pts[0]};
    for (int i = 0; i < segments; ++i) {
        const TGPPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // The arm at each point runs parallel to the line between its two neighbours, so adjoining
        // segments meet smoothly. With k = 0.1, p0.X = 0, p1.X = 10 and p2.X = 20 the control
        // point has X = 12. A tension of 0 puts the control points on the end points, which gives
        // straight lines.
        out.push_back(TGPPointF(p1.X + k * (p2.X - p0.X), p1.Y + k * (p2.Y - p0.Y)));
        out.push_back(TGPPointF(p2.X - k * (p3.X - p1.X), p2.Y - k * (p3.Y - p1.Y)));
        out.push_back(p2);
    }
    return out;
}

} // namespace

TStatus TGPGraphicsPath::AddCurve(const TGPPointF* points, int count, float tension)
{
    if (!points || count < 2)
        return InvalidParameter;
    // An open curve may continue the current figure, with a line to its first point where the two
    // do not meet.
    appendBeziers(cardinalBeziers(points, count, tension, false));
    return Ok;
}

TStatus TGPGraphicsPath::AddClosedCurve(const TGPPointF* points, int count, float tension)
{
    if (!points || count < 3)
        return InvalidParameter;
    // Set first, so that no line leads here from an open figure; closeLast then keeps later
    // additions out of this one.
    FNewFigure = true;
    appendBeziers(cardinalBeziers(points, count, tension, true));
    closeLast();
    return Ok;
}

TStatus TGPGraphicsPath::AddRectangle(const TGPRectF& rect)
{
    // Four corners are enough, as the close flag set by AddPolygon stands for the fourth edge.
    const TGPPointF pts[4] = {
        {rect.X, rect.Y}, {rect.Right(), rect.Y}, {rect.Right(), rect.Bottom()}, {rect.X, rect.Bottom()}};
    return AddPolygon(pts, 4);
}

TStatus TGPGraphicsPath::AddRectangles(const TGPRectF* rects, int count)
{
    for (int i = 0; i < count; ++i)
        AddRectangle(rects[i]);
    return Ok;
}

TStatus TGPGraphicsPath::AddEllipse(float x, float y, float width, float height)
{
    FNewFigure = true;
    // The full sweep already ends where it began, so closing adds no visible edge but makes a join
    // there in place of two line ends.
    appendBeziers(ArcBezierPoints(x, y, width, height, 0, 360));
    closeLast();
    return Ok;
}

TStatus TGPGraphicsPath::AddEllipse(const TGPRectF& rect)
{
    return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height);
}

TStatus TGPGraphicsPath::AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    FNewFigure = true;
    // With the centre as start, appendBeziers adds the line from it to the beginning of the arc,
    // and closing draws the other radius back.
    addSegmentStart(TGPPointF(x + width / 2, y + height / 2));
    appendBeziers(ArcBezierPoints(x, y, width, height, startAngle, sweepAngle));
    closeLast();
    return Ok;
}

TStatus TGPGraphicsPath::AddPolygon(const TGPPointF* points, int count)
{
    // Two points are allowed and give a line that is closed back onto itself.
    if (!points || count < 2)
        return InvalidParameter;
    FNewFigure = true;
    AddLines(points, count);
    closeLast();
    return Ok;
}

TStatus TGPGraphicsPath::AddPath(const TGPGraphicsPath* addingPath, bool connect)
{
    if (!addingPath)
        return InvalidParameter;
    if (addingPath->FPoints.empty())
        return Ok;
    // Taken before the insertion: it is the index of the first added point, whose type may have to
    // change.
    const size_t first = FPoints.size();
    // Joining needs an open figure to join to. The added path's first start point then becomes a
    // line point; its later figures stay separate.
    const bool join = connect && !FNewFigure && !FPoints.empty();
    FPoints.insert(FPoints.end(), addingPath->FPoints.begin(), addingPath->FPoints.end());
    FTypes.insert(FTypes.end(), addingPath->FTypes.begin(), addingPath->FTypes.end());
    if (join)
        FTypes[first] = uint8_t((FTypes[first] & ~PathPointTypePathTypeMask) | PathPointTypeLine);
    // Whether the next addition continues the last figure now depends on how the added path ended.
    FNewFigure = addingPath->FNewFigure;
    return Ok;
}

TStatus TGPGraphicsPath::AddQPainterPath(const QPainterPath& path)
{
    // Keeps the first MoveTo from testing, and perhaps closing, a figure that was in this path
    // before.
    StartFigure();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const TGPPointF p(float(e.x), float(e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // QPainterPath has no close flag; a closed subpath there just ends on its start point.
            // So the figure before is marked closed if its two ends coincide, and this has to
            // happen before StartFigure sets FNewFigure.
            if (!FNewFigure && !FPoints.empty() && FPoints.back() == FPoints[figureStartIndex()])
                closeLast();
            StartFigure();
            addSegmentStart(p);
            break;
        case QPainterPath::LineToElement:
            FPoints.push_back(p);
            FTypes.push_back(PathPointTypeLine);
            break;
        case QPainterPath::CurveToElement:
        // Qt stores a cubic as one CurveTo element and two data elements, which become the three
        // Bézier points expected here.
        case QPainterPath::CurveToDataElement:
            FPoints.push_back(p);
            FTypes.push_back(PathPointTypeBezier);
            break;
        }
    }
    // No MoveTo follows the last figure, so its ends are compared here.
    if (!FNewFigure && !FPoints.empty() && FPoints.back() == FPoints[figureStartIndex()])
        closeLast();
    return Ok;
}

int TGPGraphicsPath::figureStartIndex() const
{
    // Walks back from the last point to the start of its figure. An empty path gives 0, so callers
    // test for points before they use the index.
    int i = int(FTypes.size()) - 1;
    while (i > 0 && (FTypes[i] & PathPointTypePathTypeMask) != PathPointTypeStart)
        --i;
    return std::max(i, 0);
}

TStatus TGPGraphicsPath::AddLineTo(const TGPPointF& p)
{
    TGPPointF last;
    GetLastPoint(last);
    // In an open figure last equals the current end, so only p is added. After a closed figure the
    // line begins a new one at that figure's last stored point, not at its start.
    return AddLine(last, p);
}

TStatus TGPGraphicsPath::AddLineTo(float x, float y)
{
    return AddLineTo(TGPPointF(x, y));
}
TStatus TGPGraphicsPath::AddLineTo(const TGPPoint& p)
{
    return AddLineTo(TGPPointF(float(p.X), float(p.Y)));
}
TStatus TGPGraphicsPath::AddMoveTo(const TGPPointF& p)
{
    // Stores p as a zero-length line, which gives a following AddLineTo its starting point. It
    // does not begin a figure: in an open one a line leads to p, so StartFigure must come first if
    // the parts are to be separate.
    return AddLine(p, p);
}
TStatus TGPGraphicsPath::AddMoveTo(float x, float y)
{
    return AddMoveTo(TGPPointF(x, y));
}
TStatus TGPGraphicsPath::AddMoveTo(const TGPPoint& p)
{
    return AddMoveTo(TGPPointF(float(p.X), float(p.Y)));
}

TStatus TGPGraphicsPath::AddArc90(float x, float y, float size, float startAngle)
{
    // x and y are the centre and size is the radius: centre (50, 50) with size 10 gives the box
    // 40, 40, 20, 20.
    return AddArc(x - size, y - size, 2 * size, 2 * size, startAngle, 90);
}

TStatus TGPGraphicsPath::AddBezierTo(const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4)
{
    TGPPointF last;
    GetLastPoint(last);
    return AddBezier(last, pt2, pt3, pt4);
}

TStatus TGPGraphicsPath::AddRoundRect(const TGPRectF& rect, float roundW, float roundH)
{
    const float l = rect.X, t = rect.Y, r = rect.Right(), b = rect.Bottom();
    const float rw = roundW, rh = roundH;
    // The middle of the bottom edge, where the outline begins and ends, so that its seam lies on a
    // straight part. From there it runs clockwise on a y-down surface: left along the bottom, up,
    // right along the top and down. A rectangle from 0 to 100 with roundW 10 gives mid = 50, and
    // the first line ends at 10.
    const float mid = ((r - rw) + (l + rw)) / 2;
    AddLine(mid, b, l + rw, b);
    // Each arc begins where the line before it ended. With a radius of 0 AddArc refuses and adds
    // nothing, and the lines then meet in a square corner; that is why its status is not passed
    // on.
    AddArc(l, b - 2 * rh, 2 * rw, 2 * rh, 90, 90);
    AddLine(l, b - rh, l, t + rh);
    AddArc(l, t, 2 * rw, 2 * rh, 180, 90);
    AddLine(l + rw, t, r - rw, t);
    AddArc(r - 2 * rw, t, 2 * rw, 2 * rh, 270, 90);
    AddLine(r, t + rh, r, b - rh);
    AddArc(r - 2 * rw, b - 2 * rh, 2 * rw, 2 * rh, 0, 90);
    const TStatus status = AddLine(r - rw, b, mid, b);
    // Ends the figure, so that what is added next does not hang on to the outline.
    CloseFigure();
    return status;
}

TStatus TGPGraphicsPath::AddRoundRect(const TGPRect& rect, int roundW, int roundH)
{
    return AddRoundRect(rect.toRectF(), float(roundW), float(roundH));
}

TStatus TGPGraphicsPath::AddRoundRect(const TRect& rect, int roundW, int roundH)
{
    return AddRoundRect(TGPRectF(float(rect.Left), float(rect.Top), float(rect.Width()), float(rect.Height())),
                        float(roundW), float(roundH));
}

TStatus TGPGraphicsPath::Translate(float deltaX, float deltaY)
{
    TGPMatrix m;
    m.Translate(deltaX, deltaY);
    return Transform(&m);
}

TStatus TGPGraphicsPath::RotateAt(float angle, const TGPPointF& center)
{
    TGPMatrix m;
    m.RotateAt(angle, center);
    return Transform(&m);
}

TStatus TGPGraphicsPath::RotateAtCenter(float angle)
{
    TGPRectF b;
    // The centre is that of the true curve bounds before the turn, so control points that lie
    // outside the curve do not shift it.
    GetBounds(b);
    return RotateAt(angle, TGPPointF(b.X + b.Width / 2, b.Y + b.Height / 2));
}

TStatus TGPGraphicsPath::Transform(const TGPMatrix* matrix)
{
    // An affine map of a Bézier's control points gives exactly the mapped curve, so the types stay
    // as they are. A null matrix changes nothing.
    if (matrix && !FPoints.empty())
        matrix->TransformPoints(FPoints.data(), int(FPoints.size()));
    return Ok;
}

namespace {

// Extremes of one coordinate of a cubic Bézier within 0 < t < 1.
void bezierExtremes(double p0, double p1, double p2, double p3, double& lo, double& hi)
{
    // Coefficients of the derivative divided by 3. For 0, 10, 10, 0 they are a = 0, b = -20 and c
    // = 10: the extreme lies at t = 0.5 with the value 7.5, not at the control points' 10.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    auto value = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    auto consider = [&](double t) {
        // The ends are left out, since GetBounds takes in the end points itself.
        if (t > 0 && t < 1) {
            const double v = value(t);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    // Derivative / 3 = a t² + b t + c.
    if (std::abs(a) < 1e-12) {
        // Without a square term there is one root at most. If b vanishes too, the slope is
        // constant and the end points are the extremes.
        if (std::abs(b) > 1e-12)
            consider(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    // With no real root the coordinate only rises or only falls, so its ends bound it.
    if (disc < 0)
        return;
    const double s = std::sqrt(disc);
    consider((-b + s) / (2 * a));
    consider((-b - s) / (2 * a));
}

} // namespace

TStatus TGPGraphicsPath::GetBounds(TGPRectF& bounds, const TGPMatrix* matrix, const TGPPen* pen) const
{
    if (FPoints.empty()) {
        bounds = TGPRectF();
        return Ok;
    }
    // The points are mapped before they are measured: the box of a turned path is tighter than the
    // turned box. The copy leaves the path itself unchanged.
    std::vector<TGPPointF> pts = FPoints;
    if (matrix)
        matrix->TransformPoints(pts.data(), int(pts.size()));
    double minX = pts[0].X, maxX = minX, minY = pts[0].Y, maxY = minY;
    for (size_t i = 0; i < pts.size(); ++i) {
        const uint8_t kind = FTypes[i] & PathPointTypePathTypeMask;
        if (kind == PathPointTypeBezier && i > 0 && i + 2 < pts.size()) {
            // Control points need not lie on the curve: take the curve's true extremes.
            bezierExtremes(pts[i - 1].X, pts[i].X, pts[i + 1].X, pts[i + 2].X, minX, maxX);
            bezierExtremes(pts[i - 1].Y, pts[i].Y, pts[i + 1].Y, pts[i + 2].Y, minY, maxY);
            // Moves on to the curve's end point, which the lines below take in like any other
            // point.
            i += 2;
        }
        minX = std::min(minX, double(pts[i].X));
        maxX = std::max(maxX, double(pts[i].X));
        minY = std::min(minY, double(pts[i].Y));
        maxY = std::max(maxY, double(pts[i].Y));
    }
    if (pen) {
        // Half the width goes on each side: 0 to 10 with a pen 4 wide becomes -2 to 12. The width
        // is used as it is, not scaled by matrix.
        const double half = pen->GetWidth() / 2.0;
        minX -= half, minY -= half, maxX += half, maxY += half;
    }
    bounds = TGPRectF(float(minX), float(minY), float(maxX - minX), float(maxY - minY));
    return Ok;
}

TStatus TGPGraphicsPath::Flatten(const TGPMatrix* matrix, float flatness, const TGPRectF* Within)
{
    // Comes first, so flatness and Within are measured in the transformed coordinates.
    Transform(matrix);
    std::vector<TGPPointF> pts;
    std::vector<uint8_t> types;
    pts.reserve(FPoints.size());
    types.reserve(FTypes.size());
    for (size_t i = 0; i < FPoints.size(); ++i) {
        const uint8_t kind = FTypes[i] & PathPointTypePathTypeMask;
        if (kind == PathPointTypeBezier && i > 0 && i + 2 < FPoints.size()) {
            // How many line points a curve yields is known only afterwards, so the types are
            // filled up from the growth of pts. At least one point is added, so types.back() below
            // belongs to this curve.
            const size_t before = pts.size();
            FlattenBezier(FPoints[i - 1], FPoints[i], FPoints[i + 1], FPoints[i + 2], flatness, pts, Within);
            types.insert(types.end(), pts.size() - before, PathPointTypeLine);
            // Flags of the Bézier's end point (close, marker) stay on the last line point.
            types.back() = uint8_t(PathPointTypeLine | (FTypes[i + 2] & ~PathPointTypePathTypeMask));
            i += 2;
        } else {
            pts.push_back(FPoints[i]);
            // A Bézier point without its full group of three becomes a line point, so that no
            // curve type is left after flattening.
            types.push_back(kind == PathPointTypeBezier
                                ? uint8_t(PathPointTypeLine | (FTypes[i] & ~PathPointTypePathTypeMask))
                                : FTypes[i]);
        }
    }
    // Swapped only now, since the loop reads the old points, including the one before each curve.
    FPoints.swap(pts);
    FTypes.swap(types);
    return Ok;
}

TStatus TGPGraphicsPath::Reverse()
{
    std::vector<TGPPointF> pts;
    std::vector<uint8_t> types;
    int start = 0;
    const int n = GetPointCount();
    // One figure a round: the figures keep their order and only the points within each are turned
    // round.
    while (start < n) {
        int end = start;
        while (end + 1 < n && (FTypes[end + 1] & PathPointTypePathTypeMask) != PathPointTypeStart)
            ++end;
        const bool closed = (FTypes[end] & PathPointTypeCloseSubpath) != 0;
        // The types move by one point: start, line, Bézier, Bézier, Bézier becomes start, Bézier,
        // Bézier, Bézier, line. The mask drops the old close flags and markers.
        for (int j = end; j >= start; --j) {
            pts.push_back(FPoints[j]);
            // The segment that ended at point j + 1 now ends at point j.
            types.push_back(j == end ? PathPointTypeStart : uint8_t(FTypes[j + 1] & PathPointTypePathTypeMask));
        }
        // The close flag belongs on a figure's last point, which is now its former start.
        if (closed)
            types.back() |= PathPointTypeCloseSubpath;
        start = end + 1;
    }
    FPoints.swap(pts);
    FTypes.swap(types);
    return Ok;
}

bool TGPGraphicsPath::IsVisible(float x, float y) const
{
    // Follows the path's fill mode. The Qt path is built anew for each call, so for many tests it
    // is cheaper to convert once.
    return toQPainterPath().contains(QPointF(x, y));
}

QPainterPath TGPGraphicsPath::toQPainterPath() const
{
    QPainterPath path;
    path.setFillRule(FFillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    const size_t n = FPoints.size();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t kind = FTypes[i] & PathPointTypePathTypeMask;
        const TGPPointF& p = FPoints[i];
        size_t last = i;
        if (kind == PathPointTypeStart) {
            path.moveTo(p.X, p.Y);
        } else if (kind == PathPointTypeBezier && i + 2 < n) {
            path.cubicTo(p.X, p.Y, FPoints[i + 1].X, FPoints[i + 1].Y, FPoints[i + 2].X, FPoints[i + 2].Y);
            // last is the curve's end point: it carries the close flag, and the loop goes on from
            // there.
            last = i + 2;
        } else {
            path.lineTo(p.X, p.Y);
        }
        if (FTypes[last] & PathPointTypeCloseSubpath)
            path.closeSubpath();
        i = last;
    }
    return path;
}

TGPGraphicsPath TGPGraphicsPath::fromPolygons(const std::vector<std::vector<TGPPointF>>& polygons, TFillMode fillMode)
{
    TGPGraphicsPath path(fillMode);
    // Polygons of fewer than two points are left out, as AddPolygon would refuse them.
    for (const auto& polygon : polygons)
        if (polygon.size() >= 2)
            path.AddPolygon(polygon.data(), int(polygon.size()));
    return path;
}

// ---------------------------------------------------------------------------------------------
// Iterator

TGPGraphicsPathIterator::TGPGraphicsPathIterator(const TGPGraphicsPath* path)
{
    if (path) {
        FPoints = path->Points();
        FTypes = path->Types();
    }
}

// Walks on by one figure a call; both indices are inclusive. The types start, line, line, start,
// line give 0 to 2 with the result 3, then 3 to 4 with 2, and then 0, which marks the end until
// Rewind.
int TGPGraphicsPathIterator::NextSubpath(int& startIndex, int& endIndex, bool& isClosed)
{
    const int n = int(FPoints.size());
    if (FSubpathPos >= n) {
        startIndex = endIndex = 0;
        isClosed = false;
        return 0;
    }
    startIndex = FSubpathPos;
    int end = startIndex;
    while (end + 1 < n && (FTypes[end + 1] & PathPointTypePathTypeMask) != PathPointTypeStart)
        ++end;
    endIndex = end;
    isClosed = (FTypes[end] & PathPointTypeCloseSubpath) != 0;
    FSubpathPos = end + 1;
    return end - startIndex + 1;
}

int TGPGraphicsPathIterator::NextSubpath(TGPGraphicsPath* dest, bool& isClosed)
{
    int start = 0, end = 0;
    const int count = NextSubpath(start, end, isClosed);
    if (dest) {
        // Read before dest is replaced, so the caller's fill mode outlasts the new contents, even
        // when no figure is left.
        const TFillMode mode = dest->GetFillMode();
        *dest = count > 0 ? TGPGraphicsPath(FPoints.data() + start, FTypes.data() + start, count, mode)
                          : TGPGraphicsPath(mode);
    }
    return count;
}

// Keeps a position of its own, so it can be mixed with NextSubpath. A marker ends its section and
// belongs to it: with one on point 2 of five, the sections are 0 to 2 and 3 to 4. Without markers
// the whole path is one section.
int TGPGraphicsPathIterator::NextMarker(int& startIndex, int& endIndex)
{
    const int n = int(FPoints.size());
    if (FMarkerPos >= n) {
        startIndex = endIndex = 0;
        return 0;
    }
    startIndex = FMarkerPos;
    int end = startIndex;
    while (end + 1 < n && !(FTypes[end] & PathPointTypePathMarker))
        ++end;
    endIndex = end;
    FMarkerPos = end + 1;
    return end - startIndex + 1;
}

int TGPGraphicsPathIterator::NextMarker(TGPGraphicsPath* dest)
{
    int start = 0, end = 0;
    const int count = NextMarker(start, end);
    if (dest) {
        // A section may begin in the middle of a figure; the path's constructor then turns its
        // first point into a start.
        const TFillMode mode = dest->GetFillMode();
        *dest = count > 0 ? TGPGraphicsPath(FPoints.data() + start, FTypes.data() + start, count, mode)
                          : TGPGraphicsPath(mode);
    }
    return count;
}

int TGPGraphicsPathIterator::GetSubpathCount() const
{
    // Counts start points over the whole list, wherever the walk stands.
    return int(std::count_if(FTypes.begin(), FTypes.end(),
                             [](uint8_t t) { return (t & PathPointTypePathTypeMask) == PathPointTypeStart; }));
}

bool TGPGraphicsPathIterator::HasCurve() const
{
    return std::any_of(FTypes.begin(), FTypes.end(),
                       [](uint8_t t) { return (t & PathPointTypePathTypeMask) == PathPointTypeBezier; });
}

void TGPGraphicsPathIterator::Rewind()
{
    // Sets both walks back, by figure and by marker.
    FSubpathPos = 0;
    FMarkerPos = 0;
}
