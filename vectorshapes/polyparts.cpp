// Outline parts: construction, figures, transforms, point moves, hit tests, conversion, record and export.
#include "vectorshapes/polyparts.h"

#include "foundation/errors.h"
#include "foundation/filer.h"
#include "vectorshapes/outlinehelpers.h"
#include "vectorshapes/outlineunit.h"

#include <cmath>

namespace {

// Reach of a click on a start, end or control point, in the part's units.
constexpr float EndPointReach = 3;
constexpr float CtrlPointReach = 4;
// Flatness at which a Bézier becomes the points of a curve part.
constexpr float CurveFlatness = 2.0f;
// Stored outlines lie in the unit square; a point beyond this is damage, not geometry.
constexpr double MaxStoredCoordinate = 1e6;

// An empty map stands for the part's own coordinates. Calling an empty std::function would throw,
// so it is tested first.
TGPPointF mapped(const TGPPolyBasisPart::TPointMap& map, const TGPPointF& p)
{
    return map ? map(p) : p;
}

// Each axis is tested by itself, so the target is a square with its edges included: a reach of 3
// accepts 6 by 6 units around p.
bool nearPoint(const TGPPointF& p, float x, float y, float reach)
{
    return std::abs(p.X - x) <= reach && std::abs(p.Y - y) <= reach;
}

QString num(float value)
{
    // Always "." as the decimal separator: these are source lines, not user texts.
    return QString::number(double(value), 'f', 3);
}

QString gpPt(const TGPPointF& p)
{
    return QStringLiteral("GpPt(%1,%2)").arg(num(p.X), num(p.Y));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Base

TGPPolyBasisPart::TGPPolyBasisPart(TGPPolyPartType type, TGPExtPolygon* parent)
    : FType(type), FParent(parent), FPath(FillModeAlternate)
{
}

// Common body of the point setters; an unchanged value does not cost a rebuild.
void TGPPolyBasisPart::changePoint(TGPPointF& point, const TGPPointF& value)
{
    if (value.X != point.X || value.Y != point.Y) {
        point = value;
        RebuildPath();
    }
}

void TGPPolyBasisPart::SetPs(const TGPPointF& value)
{
    changePoint(FPs, value);
}
void TGPPolyBasisPart::SetPe(const TGPPointF& value)
{
    changePoint(FPe, value);
}

// FPath is a cached drawing of the points in the part's own coordinates, and the hit tests read
// it. Whatever changes a point has to end here, or clicks would be tested against the old shape.
// The base constructor leaves the path empty; the derived ones call this once their points are
// set.
void TGPPolyBasisPart::RebuildPath()
{
    FPath.Reset();
    addFigure(FPath, nullptr);
}

// Draws an outline given in the unit square at the wanted size: at 200 by 100 the point (0.5,
// 0.25) lands on (100, 25). The cached path is not touched.
void TGPPolyBasisPart::AddPath(TGPGraphicsPath& path, int width, int height) const
{
    addFigure(path, [width, height](const TGPPointF& p) { return TGPPointF(p.X * float(width), p.Y * float(height)); });
}

void TGPPolyBasisPart::AddPath(TGPGraphicsPath& path, const TGPRectF& r) const
{
    // As above but placed in a rectangle: with r.X = 10 and r.Width = 40, x = 0.5 becomes 30.
    addFigure(path, [r](const TGPPointF& p) { return TGPPointF(r.X + p.X * r.Width, r.Y + p.Y * r.Height); });
}

// The transforms below reach the points through this method alone. A part with further points has
// to extend it, or those points would stay behind when the part is moved or turned.
void TGPPolyBasisPart::forEachPoint(const std::function<void(TGPPointF&)>& visit)
{
    visit(FPs);
    visit(FPe);
}

// Brings the box at (x, y) with size w by h to the unit square: with x = 10 and w = 40, 30 becomes
// 0.5. Both w and h must be non-zero, as they are divisors.
void TGPPolyBasisPart::Normalize(float x, float y, float w, float h)
{
    forEachPoint([&](TGPPointF& p) { p = TGPPointF((p.X - x) / w, (p.Y - y) / h); });
    RebuildPath();
}

// Turns the points but leaves the cached path as it was; Rotate rebuilds it, and a direct caller
// has to see to that itself. Taking sine and cosine as arguments lets one pair serve many parts.
void TGPPolyBasisPart::RotateSinCos(float cx, float cy, double sin, double cos)
{
    forEachPoint([&](TGPPointF& p) {
        // Both differences are taken before p is overwritten, since each new coordinate needs the
        // old x and y. At 90 degrees about the origin (1, 0) goes to (0, 1), which is clockwise
        // where y points down.
        const double dx = double(p.X) - cx, dy = double(p.Y) - cy;
        p = TGPPointF(float(dx * cos - dy * sin + cx), float(dx * sin + dy * cos + cy));
    });
}

void TGPPolyBasisPart::Rotate(float angle, float cx, float cy)
{
    const double rad = angle * DegToRad;
    RotateSinCos(cx, cy, std::sin(rad), std::cos(rad));
    RebuildPath();
}

void TGPPolyBasisPart::MoveAndSize(float offsetX, float offsetY, float moveX, float moveY, float scaleX, float scaleY)
{
    forEachPoint([&](TGPPointF& p) {
        // Scales about the offset and then moves: with offsetX 10, scaleX 2 and moveX 5, x = 30
        // becomes 20 * 2 + 5 + 10 = 55. The offset point itself is only moved.
        p = TGPPointF((p.X - offsetX) * scaleX + moveX + offsetX, (p.Y - offsetY) * scaleY + moveY + offsetY);
    });
    RebuildPath();
}

// The mirror image b.X + (1 − (x − b.X) / b.Width) · b.Width written without the division, so that
// the flat bounds of an outline lying on a line mirror it onto itself instead of to NaN.
void TGPPolyBasisPart::SpiegelnHorz(const TGPRectF& b)
{
    // With b.X = 10 and b.Width = 40, x = 20 goes to 40, and a second call brings it back to 20.
    forEachPoint([&](TGPPointF& p) { p.X = float(2.0 * b.X + b.Width - p.X); });
    RebuildPath();
}

void TGPPolyBasisPart::SpiegelnVert(const TGPRectF& b)
{
    forEachPoint([&](TGPPointF& p) { p.Y = float(2.0 * b.Y + b.Height - p.Y); });
    RebuildPath();
}

// The map is called directly, so unlike in addFigure it must not be empty. Control points are
// mapped like the ends.
void TGPPolyBasisPart::MapPoints(const TPointMap& map)
{
    forEachPoint([&](TGPPointF& p) { p = map(p); });
    RebuildPath();
}

void TGPPolyBasisPart::MoveSPointTo(const TGPPointF& newPos)
{
    FPs = newPos;
    RebuildPath();
}

void TGPPolyBasisPart::MoveEPointTo(const TGPPointF& newPos)
{
    FPe = newPos;
    RebuildPath();
}

namespace {

// p moved along the ray from the centre (0.5, 0.5) to the distance 0.5 × rel; a point at the very
// centre has no ray and stays.
TGPPointF onRayFromCenter(const TGPPointF& p, float rel)
{
    const double dx = double(p.X) - 0.5, dy = double(p.Y) - 0.5;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return p;
    // For p = (1, 0.5) and rel = 0.5 the length is 0.5 and f is 0.5, which gives (0.75, 0.5). A
    // rel of 1 puts the point on the circle inscribed in the unit square.
    const double f = 0.5 * rel / length;
    return TGPPointF(float(0.5 + dx * f), float(0.5 + dy * f));
}

} // namespace

void TGPPolyBasisPart::ChangePS(float relFromCenter)
{
    FPs = onRayFromCenter(FPs, relFromCenter);
    RebuildPath();
}

void TGPPolyBasisPart::ChangePE(float relFromCenter)
{
    FPe = onRayFromCenter(FPe, relFromCenter);
    RebuildPath();
}

void TGPPolyBasisPart::ChangePsAndPe(const TGPPointF& ps, const TGPPointF& pe)
{
    // Both ends are set before the single rebuild, so no path with one old and one new end is ever
    // made.
    FPs = ps;
    FPe = pe;
    RebuildPath();
}

bool TGPPolyBasisPart::IsHit(float x, float y) const
{
    return OutlineWithinReach(FPath, x, y);
}

bool TGPPolyBasisPart::PsIsHit(float x, float y) const
{
    return nearPoint(FPs, x, y, EndPointReach);
}

bool TGPPolyBasisPart::PsOrPeIsHit(float x, float y) const
{
    return nearPoint(FPs, x, y, EndPointReach) || nearPoint(FPe, x, y, EndPointReach);
}

// Only widens the given limits, so the caller has to start them off and can pass them through
// several parts. Just the two ends count; control points and the bulge of a curve do not.
void TGPPolyBasisPart::ExtendMinMax(float& minX, float& maxX, float& minY, float& maxY) const
{
    for (const TGPPointF& p : {FPs, FPe}) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
}

TGPPointF TGPPolyBasisPart::readPoint(TReader& reader)
{
    const float x = float(reader.ReadFloat());
    const float y = float(reader.ReadFloat());
    // The test works on the narrowed floats, the values that will be kept. NaN needs isfinite, as
    // it would pass both size comparisons.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > MaxStoredCoordinate
        || std::abs(y) > MaxStoredCoordinate)
        throw EReadError(errmsg::InvalidPropertyValue());
    return TGPPointF(x, y);
}

void TGPPolyBasisPart::writePoint(TWriter& writer, const TGPPointF& p)
{
    writer.WriteFloat(double(p.X));
    writer.WriteFloat(double(p.Y));
}

// Expects the type number to have been consumed already, as ReadPart does. The path is not rebuilt
// here; the reading constructors do it once all points are in.
void TGPPolyBasisPart::Read(TReader& reader)
{
    FPs = readPoint(reader);
    FPe = readPoint(reader);
}

void TGPPolyBasisPart::Write(TWriter& writer) const
{
    // The type number leads the record, because ReadPart needs it to choose the class.
    writer.WriteInteger(int32_t(FType));
    writePoint(writer, FPs);
    writePoint(writer, FPe);
}

// ---------------------------------------------------------------------------------------------
// Line

TGPPolyLinePart::TGPPolyLinePart(const TGPPointF& p1, const TGPPointF& p2, TGPExtPolygon* parent)
    : TGPPolyBasisPart(pptLine, parent)
{
    FPs = p1;
    FPe = p2;
    RebuildPath();
}

TGPPolyLinePart::TGPPolyLinePart(TReader& reader, TGPExtPolygon* parent) : TGPPolyBasisPart(pptLine, parent)
{
    Read(reader);
    RebuildPath();
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyLinePart::Clone(TGPExtPolygon* parent) const
{
    // Without a new parent the copy belongs to the same polygon as the original.
    return std::make_unique<TGPPolyLinePart>(FPs, FPe, parent ? parent : FParent);
}

void TGPPolyLinePart::addFigure(TGPGraphicsPath& path, const TPointMap& map) const
{
    path.AddLine(mapped(map, FPs), mapped(map, FPe));
}

void TGPPolyLinePart::GetProgText(QStringList& text, const QString& parent) const
{
    text.append(QStringLiteral("    Add(TGPPolyLinePart.Create(%1,%2,%3));").arg(gpPt(FPs), gpPt(FPe), parent));
}

// ---------------------------------------------------------------------------------------------
// Quadratic arc

TGPPolyBezier3Part::TGPPolyBezier3Part(const TGPPointF& p1, const TGPPointF& p2, TGPExtPolygon* parent)
    : TGPPolyBezier3Part(p1, GpMidPoint(p1, p2), p2, parent)
{
}

// The two-point constructor passes the midpoint as control point, so such an arc looks like a
// straight line until the point is moved.
TGPPolyBezier3Part::TGPPolyBezier3Part(const TGPPointF& p1, const TGPPointF& sp, const TGPPointF& p2,
                                       TGPExtPolygon* parent)
    : TGPPolyBasisPart(pptBezier3, parent), FSP(sp)
{
    FPs = p1;
    FPe = p2;
    RebuildPath();
}

TGPPolyBezier3Part::TGPPolyBezier3Part(TReader& reader, TGPExtPolygon* parent) : TGPPolyBasisPart(pptBezier3, parent)
{
    // During construction Read and addFigure resolve to this class's own versions, so the control
    // point is read and drawn too.
    Read(reader);
    RebuildPath();
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyBezier3Part::Clone(TGPExtPolygon* parent) const
{
    return std::make_unique<TGPPolyBezier3Part>(FPs, FSP, FPe, parent ? parent : FParent);
}

void TGPPolyBezier3Part::SetSP(const TGPPointF& value)
{
    changePoint(FSP, value);
}

void TGPPolyBezier3Part::ChangeSP(float relFromCenter)
{
    // Scaled about the centre like the star's vertices, so that every side dents inwards alike.
    const TGPPointF m = GpMidPoint(FPs, FPe);
    // Starts from the midpoint of the ends, not from the present control point, so repeated calls
    // do not add up. With ends (0, 0) and (1, 0) and a factor of 0.5 the midpoint (0.5, 0) gives
    // (0.5, 0.25); a factor of 1 leaves the side straight.
    FSP = TGPPointF(float(0.5 + (double(m.X) - 0.5) * relFromCenter), float(0.5 + (double(m.Y) - 0.5) * relFromCenter));
    RebuildPath();
}

// There is only one control point, so the index is not looked at.
void TGPPolyBezier3Part::MoveCtrlPointTo(int, const TGPPointF& newPos)
{
    FSP = newPos;
    RebuildPath();
}

// The index found is meant for MoveCtrlPointTo of the same class, and its numbering differs: 0
// here, 1 or 2 for the cubic part, the list position for a curve part. A miss is -1 in all of
// them.
int TGPPolyBezier3Part::HitCtrlPtIndex(float x, float y) const
{
    return nearPoint(FSP, x, y, CtrlPointReach) ? 0 : -1;
}

void TGPPolyBezier3Part::forEachPoint(const std::function<void(TGPPointF&)>& visit)
{
    TGPPolyBasisPart::forEachPoint(visit);
    visit(FSP);
}

void TGPPolyBezier3Part::addFigure(TGPGraphicsPath& path, const TPointMap& map) const
{
    const TGPPointF sp = mapped(map, FSP);
    // The control point serves as both handles of a cubic, which pulls harder than a true
    // quadratic arc: with ends (0, 0) and (1, 0) and control point (0.5, 1) the middle lies at y =
    // 0.75 instead of 0.5.
    path.AddBezier(mapped(map, FPs), sp, sp, mapped(map, FPe));
}

void TGPPolyBezier3Part::GetProgText(QStringList& text, const QString& parent) const
{
    text.append(QStringLiteral("    Add(TGPPolyBezier3Part.Create(%1,%2,%3,%4));")
                    .arg(gpPt(FPs), gpPt(FSP), gpPt(FPe), parent));
}

// The record holds the two ends first and the control point last, unlike the constructor's
// argument order. Write has to keep the same order.
void TGPPolyBezier3Part::Read(TReader& reader)
{
    TGPPolyBasisPart::Read(reader);
    FSP = readPoint(reader);
}

void TGPPolyBezier3Part::Write(TWriter& writer) const
{
    TGPPolyBasisPart::Write(writer);
    writePoint(writer, FSP);
}

// ---------------------------------------------------------------------------------------------
// Cubic Bézier

TGPPolyBezier4Part::TGPPolyBezier4Part(const TGPPointF& p1, const TGPPointF& s1, const TGPPointF& s2,
                                       const TGPPointF& p2, TGPExtPolygon* parent)
    : TGPPolyBasisPart(pptBezier4, parent), FSP1(s1), FSP2(s2)
{
    FPs = p1;
    FPe = p2;
    RebuildPath();
}

TGPPolyBezier4Part::TGPPolyBezier4Part(TReader& reader, TGPExtPolygon* parent) : TGPPolyBasisPart(pptBezier4, parent)
{
    Read(reader);
    RebuildPath();
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyBezier4Part::Clone(TGPExtPolygon* parent) const
{
    return std::make_unique<TGPPolyBezier4Part>(FPs, FSP1, FSP2, FPe, parent ? parent : FParent);
}

void TGPPolyBezier4Part::SetSP1(const TGPPointF& value)
{
    changePoint(FSP1, value);
}
void TGPPolyBezier4Part::SetSP2(const TGPPointF& value)
{
    changePoint(FSP2, value);
}

void TGPPolyBezier4Part::MoveCtrlPointTo(int ctrlPtIdx, const TGPPointF& newPos)
{
    // Any index other than 1 and 2 leaves the points as they are.
    if (ctrlPtIdx == 1)
        FSP1 = newPos;
    else if (ctrlPtIdx == 2)
        FSP2 = newPos;
    RebuildPath();
}

int TGPPolyBezier4Part::HitCtrlPtIndex(float x, float y) const
{
    // If both control points lie within reach the first wins. That is the case right after a
    // change from a quadratic arc, where they coincide.
    if (nearPoint(FSP1, x, y, CtrlPointReach))
        return 1;
    if (nearPoint(FSP2, x, y, CtrlPointReach))
        return 2;
    return -1;
}

void TGPPolyBezier4Part::forEachPoint(const std::function<void(TGPPointF&)>& visit)
{
    TGPPolyBasisPart::forEachPoint(visit);
    visit(FSP1);
    visit(FSP2);
}

void TGPPolyBezier4Part::addFigure(TGPGraphicsPath& path, const TPointMap& map) const
{
    path.AddBezier(mapped(map, FPs), mapped(map, FSP1), mapped(map, FSP2), mapped(map, FPe));
}

void TGPPolyBezier4Part::GetProgText(QStringList& text, const QString& parent) const
{
    text.append(QStringLiteral("    Add(TGPPolyBezier4Part.Create(%1,%2,%3,%4,%5));")
                    .arg(gpPt(FPs), gpPt(FSP1), gpPt(FSP2), gpPt(FPe), parent));
}

void TGPPolyBezier4Part::Read(TReader& reader)
{
    // The ends come first, then the control points in order, just as Write puts them out.
    TGPPolyBasisPart::Read(reader);
    FSP1 = readPoint(reader);
    FSP2 = readPoint(reader);
}

void TGPPolyBezier4Part::Write(TWriter& writer) const
{
    TGPPolyBasisPart::Write(writer);
    writePoint(writer, FSP1);
    writePoint(writer, FSP2);
}

// ---------------------------------------------------------------------------------------------
// Cardinal curve

TGPPolyCurvePart::TGPPolyCurvePart(const TGPPointF& p1, const TGPPointF& p2, TGPExtPolygon* parent)
    : TGPPolyCurvePart(TPointFDynArray{p1, p2}, parent)
{
}

TGPPolyCurvePart::TGPPolyCurvePart(const TPointFDynArray& points, TGPExtPolygon* parent)
    : TGPPolyBasisPart(pptCurve, parent), FPoints(points)
{
    // A single point still makes a curve from it to itself, so the two-point invariant holds.
    if (FPoints.empty())
        FPoints.resize(1);
    // An empty list has been given one point by now, so front() exists.
    if (FPoints.size() < 2)
        FPoints.push_back(FPoints.front());
    FPs = FPoints.front();
    FPe = FPoints.back();
    RebuildPath();
}

namespace {

TPointFDynArray flattenedPoints(const TGPGraphicsPath& path)
{
    TGPGraphicsPath flat(path);
    // Flatten works in place, hence the copy: the caller's path keeps its Béziers.
    flat.Flatten(nullptr, CurveFlatness);
    return flat.Points();
}

} // namespace

// The flattened points become the points of the curve, so the result follows the path closely but
// not exactly. An empty path ends up with two equal points through the constructor it calls.
TGPPolyCurvePart::TGPPolyCurvePart(const TGPGraphicsPath& fromPath, TGPExtPolygon* parent)
    : TGPPolyCurvePart(flattenedPoints(fromPath), parent)
{
}

TGPPolyCurvePart::TGPPolyCurvePart(TReader& reader, TGPExtPolygon* parent) : TGPPolyBasisPart(pptCurve, parent)
{
    Read(reader);
    RebuildPath();
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyCurvePart::Clone(TGPExtPolygon* parent) const
{
    auto copy = std::make_unique<TGPPolyCurvePart>(FPoints, parent ? parent : FParent);
    // A read curve may have ends that differ from its first and last point; the copy keeps them.
    copy->FPs = FPs;
    copy->FPe = FPe;
    // No rebuild is needed, because the figure is drawn from FPoints alone and the constructor has
    // already done that.
    return copy;
}

// The new point goes in front of the one at index, and an index equal to the size appends. To
// split the segment that HitCurvePartIndex reports as i, the index is i + 1.
void TGPPolyCurvePart::AddPoint(float x, float y, int index)
{
    if (index < 0 || index > int(FPoints.size()))
        throw EListError(errmsg::ListIndexError(), index);
    FPoints.insert(FPoints.begin() + index, TGPPointF(x, y));
    RebuildPath();
}

void TGPPolyCurvePart::DelPoint(int index)
{
    // Only inner points: the ends are Ps and Pe.
    if (index < 1 || index >= int(FPoints.size()) - 1)
        throw EListError(errmsg::ListIndexError(), index);
    FPoints.erase(FPoints.begin() + index);
    RebuildPath();
}

void TGPPolyCurvePart::MoveSPointTo(const TGPPointF& newPos)
{
    FPs = newPos;
    // The start is held twice, as FPs and as the first list point. The curve is drawn from the
    // list, so without this line it would not follow.
    FPoints.front() = newPos;
    RebuildPath();
}

void TGPPolyCurvePart::MoveEPointTo(const TGPPointF& newPos)
{
    FPe = newPos;
    FPoints.back() = newPos;
    RebuildPath();
}

void TGPPolyCurvePart::MoveCtrlPointTo(int ctrlPtIdx, const TGPPointF& newPos)
{
    // An index outside the list moves nothing.
    if (ctrlPtIdx >= 0 && ctrlPtIdx < int(FPoints.size()))
        FPoints[size_t(ctrlPtIdx)] = newPos;
    RebuildPath();
}

int TGPPolyCurvePart::HitCtrlPtIndex(float x, float y) const
{
    // The first and last points are left out, because they are the part's ends, which PsIsHit and
    // PsOrPeIsHit test.
    for (int i = 1; i + 1 < int(FPoints.size()); ++i)
        if (nearPoint(FPoints[size_t(i)], x, y, CtrlPointReach))
            return i;
    return -1;
}

int TGPPolyCurvePart::HitCurvePartIndex(float x, float y) const
{
    // The path holds the curve as N − 1 Bézier segments of three points each after the first.
    const auto& pts = FPath.Points();
    // Segment i uses path points 3i to 3i + 3, neighbours sharing one point. Four curve points
    // give ten path points, so i runs from 0 to 2. Each segment is tested as a path of its own to
    // learn which one was hit.
    for (int i = 0; 3 * i + 3 < int(pts.size()); ++i) {
        TGPGraphicsPath segment;
        segment.AddBezier(pts[size_t(3 * i)], pts[size_t(3 * i + 1)], pts[size_t(3 * i + 2)], pts[size_t(3 * i + 3)]);
        if (OutlineWithinReach(segment, x, y))
            return i;
    }
    return -1;
}

void TGPPolyCurvePart::forEachPoint(const std::function<void(TGPPointF&)>& visit)
{
    // The ends are visited as FPs and FPe and again as list entries. These are separate copies, so
    // both need the change to stay equal.
    TGPPolyBasisPart::forEachPoint(visit);
    for (TGPPointF& p : FPoints)
        visit(p);
}

void TGPPolyCurvePart::addFigure(TGPGraphicsPath& path, const TPointMap& map) const
{
    if (!map) {
        path.AddCurve(FPoints.data(), int(FPoints.size()), 0.5f);
        return;
    }
    TPointFDynArray points(FPoints.size());
    // The points are mapped before the curve is laid through them, so its bends are worked out in
    // the target coordinates.
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = map(FPoints[i]);
    path.AddCurve(points.data(), int(points.size()), 0.5f);
}

void TGPPolyCurvePart::GetProgText(QStringList&, const QString&) const
{
    // No preset uses curve parts, so there is no source line for them.
}

void TGPPolyCurvePart::Read(TReader& reader)
{
    TGPPolyBasisPart::Read(reader);
    const int32_t count = reader.ReadInteger();
    // A damaged count is refused before the list is sized by it, and fewer than two points would
    // break what the other methods rely on.
    if (count < 2 || count > MaxOutlineParts)
        throw EReadError(errmsg::InvalidPropertyValue());
    // Two Float values of eleven bytes each per point.
    reader.CheckCount(count, 22);
    FPoints.resize(size_t(count));
    for (TGPPointF& p : FPoints)
        p = readPoint(reader);
}

void TGPPolyCurvePart::Write(TWriter& writer) const
{
    TGPPolyBasisPart::Write(writer);
    // The count goes ahead of the points because Read sizes its list from it.
    writer.WriteInteger(int32_t(FPoints.size()));
    for (const TGPPointF& p : FPoints)
        writePoint(writer, p);
}

// ---------------------------------------------------------------------------------------------
// Conversion and reading

std::unique_ptr<TGPPolyBasisPart> ConvertPart(const TGPPolyBasisPart& from, TGPPolyPartType newType)
{
    TGPExtPolygon* const parent = from.Parent();
    const TGPPointF ps = from.Ps(), pe = from.Pe();
    if (newType == from.PartType())
        return from.Clone();
    switch (newType) {
    case pptLine: return std::make_unique<TGPPolyLinePart>(ps, pe, parent);
    case pptBezier3:
        // Only the first control point is kept, so the shape usually changes. The part type has
        // been checked, which makes the static cast valid.
        if (from.PartType() == pptBezier4)
            return std::make_unique<TGPPolyBezier3Part>(ps, static_cast<const TGPPolyBezier4Part&>(from).SP1(), pe,
                                                        parent);
        // A line or a curve becomes an arc whose control point is the midpoint of the ends, so it
        // is straight at first.
        return std::make_unique<TGPPolyBezier3Part>(ps, pe, parent);
    case pptBezier4: {
        if (from.PartType() == pptBezier3) {
            const TGPPointF sp = static_cast<const TGPPolyBezier3Part&>(from).SP();
            // Keeps the shape exactly, because the quadratic part already draws itself as a cubic
            // with this point used twice.
            return std::make_unique<TGPPolyBezier4Part>(ps, sp, sp, pe, parent);
        }
        // The chord in thirds.
        const TGPPointF third((pe.X - ps.X) / 3, (pe.Y - ps.Y) / 3);
        // From (0, 0) to (3, 6) a third is (1, 2), which puts the control points at (1, 2) and (2,
        // 4). Lying on the chord, they draw a straight line.
        return std::make_unique<TGPPolyBezier4Part>(ps, TGPPointF(ps.X + third.X, ps.Y + third.Y),
                                                    TGPPointF(pe.X - third.X, pe.Y - third.Y), pe, parent);
    }
    case pptCurve:
        // A line needs just its two ends; the Bézier types are flattened from their path into a
        // row of points.
        if (from.PartType() == pptLine)
            return std::make_unique<TGPPolyCurvePart>(ps, pe, parent);
        return std::make_unique<TGPPolyCurvePart>(from.Path(), parent);
    }
    // Reached only with a type outside the four cases, so a caller passing an unchecked value has
    // to expect null.
    return nullptr;
}

// A curve counts with every point it holds, ends included, and any other part as one.
int OutlinePartWeight(const TGPPolyBasisPart& part)
{
    const auto* curve = dynamic_cast<const TGPPolyCurvePart*>(&part);
    return curve ? int(curve->CtrlPoints().size()) : 1;
}

std::unique_ptr<TGPPolyBasisPart> ReadPart(TReader& reader, TGPExtPolygon* parent)
{
    // Takes the type number that Write puts in front; the chosen constructor then reads the rest
    // of the record. An unknown number throws, since the length of what follows could not be told.
    switch (reader.ReadInteger()) {
    case pptLine: return std::make_unique<TGPPolyLinePart>(reader, parent);
    case pptBezier3: return std::make_unique<TGPPolyBezier3Part>(reader, parent);
    case pptBezier4: return std::make_unique<TGPPolyBezier4Part>(reader, parent);
    case pptCurve: return std::make_unique<TGPPolyCurvePart>(reader, parent);
    default: throw EReadError(errmsg::InvalidPropertyValue());
    }
}
