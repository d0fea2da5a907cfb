// Region wrapper over integer regions: construction, combination, painting and containment.
#include "outlines/regions/regions.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// The regions alive. The list is never destroyed and frees nothing by itself: a region may be owned by a static
// made before the list (the properties panel's copy of the field it shows) and go after the list's own end, and
// one freed by the list then went a second time.
struct TRegionRegistry {
    // Raw pointers in creation order. The constructor adds each region and the destructor takes it
    // out, so an entry doesn't outlive its object.
    std::vector<TRegion*> regions;
};

TRegionRegistry& registry()
{
    // Built on first use, so a region constructed while another source file's statics are being
    // set up already finds the list.
    static TRegionRegistry* const instance = new TRegionRegistry;
    return *instance;
}

Qt::FillRule fillRule(int fillMode)
{
    // A value other than RgnWinding falls back to the alternate rule.
    return fillMode == RgnWinding ? Qt::WindingFill : Qt::OddEvenFill;
}

QRegion rectRegion(const TRect& r)
{
    // An empty rectangle becomes the empty region, which decides the rectangle overloads below:
    // CombineAnd then clears the region, while CombineOr, CombineDiff and CombineXor leave its
    // area unchanged.
    return r.IsEmpty() ? QRegion() : QRegion(r.toQRect());
}

// The area of a path: each closed figure scan-converted, united under the winding rule and
// toggled under the alternate one.
QRegion pathRegion(const QPainterPath& path)
{
    QRegion result;
    for (const QPolygonF& polygon : path.toFillPolygons()) {
        // toPolygon rounds to whole pixels before the scan conversion, so an edge at 10.4 lands on
        // 10 and one at 10.6 on 11. Overlapping subpaths arrive joined in one polygon, so the fill
        // rule cuts their holes here and not in the merge that follows.
        const QRegion part(polygon.toPolygon(), path.fillRule());
        result = path.fillRule() == Qt::WindingFill ? result.united(part) : result.xored(part);
    }
    return result;
}

} // namespace

const std::vector<TRegion*>& RegionList()
{
    return registry().regions;
}

void FreeRegionList()
{
    auto& regions = registry().regions;
    // The destructor erases the region from this same list, which moves the next one to the front
    // and ends the loop. An iterator held across the delete would be invalid.
    while (!regions.empty())
        delete regions.front();
}

// The other constructors delegate to this one, so each object is registered exactly once. Its
// address is its identity in the list, which fits the deleted copy operations.
TRegion::TRegion(QRegion handle) : FHandle(std::move(handle))
{
    registry().regions.push_back(this);
}

TRegion::TRegion(int Left, int Top, int Right, int Bottom) : TRegion(rectRegion(TRect{Left, Top, Right, Bottom})) {}

TRegion::TRegion(const TRect& RgnRect) : TRegion(rectRegion(RgnRect)) {}

// A null source gives an empty region here, whereas Assign reports rkError for it.
TRegion::TRegion(const TRegion* Region) : TRegion(Region ? Region->FHandle : QRegion()) {}

TRegion::~TRegion()
{
    auto& regions = registry().regions;
    const auto it = std::find(regions.begin(), regions.end(), this);
    if (it != regions.end())
        regions.erase(it);
}

TRegion* TRegion::CreateCurrentClipRgn(const QPainter* DC)
{
    // The result is empty both for an unclipped painter and for one whose clip shuts out
    // everything, so a caller that must tell them apart has to ask the painter. The new region
    // belongs to the caller, as with the other Create functions.
    if (!DC || !DC->hasClipping())
        return new TRegion(QRegion());
    return new TRegion(DC->clipRegion());
}

TRegion* TRegion::CreateElliptic(int Left, int Top, int Right, int Bottom)
{
    return CreateElliptic(TRect{Left, Top, Right, Bottom});
}

TRegion* TRegion::CreateElliptic(const TRect& RgnRect)
{
    if (RgnRect.IsEmpty())
        return new TRegion(QRegion());
    return new TRegion(QRegion(RgnRect.toQRect(), QRegion::Ellipse));
}

TRegion* TRegion::CreateFormPath(const QPainterPath& DCPath)
{
    return new TRegion(pathRegion(DCPath));
}

TRegion* TRegion::CreatePolygon(const std::vector<QPoint>& Points, int FillMode)
{
    return new TRegion(QRegion(QPolygon(QList<QPoint>(Points.begin(), Points.end())), fillRule(FillMode)));
}

TRegion* TRegion::CreatePolyPolygon(const std::vector<QPoint>& Points, const std::vector<int>& PolyCounts, int FillMode)
{
    QPainterPath path;
    path.setFillRule(fillRule(FillMode));
    // Start of the current figure in Points. With 7 points and counts 3 and 5, the first figure
    // takes points 0 to 2 and pos becomes 3; then 3 + 5 exceeds 7, so only the triangle remains. A
    // zero or negative count also drops the figures after it.
    size_t pos = 0;
    for (int count : PolyCounts) {
        // Counts beyond the points given end the list rather than reading past it.
        if (count <= 0 || pos + size_t(count) > Points.size())
            break;
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << QPointF(Points[pos + size_t(i)]);
        path.addPolygon(polygon);
        path.closeSubpath();
        pos += size_t(count);
    }
    return new TRegion(pathRegion(path));
}

TRegion* TRegion::CreateRotateRect(const TRect& Rect, const QPoint& CenterPos, int Angle)
{
    // Tenths of a degree to radians: 900 is 90 degrees, about 1.571. A corner 10 pixels right of
    // the centre then moves to 10 pixels below it, because y grows downwards.
    const double a = Angle / 10.0 * 0.017453292519943295;
    const double c = std::cos(a), s = std::sin(a);
    const QPoint corners[4] = {
        {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left, Rect.Bottom}};
    std::vector<QPoint> points;
    for (const QPoint& p : corners) {
        const double dx = p.x() - CenterPos.x(), dy = p.y() - CenterPos.y();
        // Only the offset from the centre is rounded, so the shape is the same wherever the centre
        // lies. In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5
        // gives 4.
        points.emplace_back(CenterPos.x() + int(std::nearbyint(dx * c - dy * s)),
                            CenterPos.y() + int(std::nearbyint(dx * s + dy * c)));
    }
    return CreatePolygon(points, RgnWinding);
}

TRegion* TRegion::CreateRoundRect(int Left, int Top, int Right, int Bottom, int EllipseWidth, int EllipseHeight)
{
    return CreateRoundRect(TRect{Left, Top, Right, Bottom}, EllipseWidth, EllipseHeight);
}

TRegion* TRegion::CreateRoundRect(const TRect& RgnRect, int EllipseWidth, int EllipseHeight)
{
    QPainterPath path;
    const QRectF r(RgnRect.Left, RgnRect.Top, RgnRect.Width(), RgnRect.Height());
    // The ellipse sizes are full diameters but Qt takes radii, hence the halving. The cap keeps
    // corners from overlapping: a width of 20 with EllipseWidth 30 gives radius 10.
    path.addRoundedRect(r, std::min(EllipseWidth, RgnRect.Width()) / 2.0,
                        std::min(EllipseHeight, RgnRect.Height()) / 2.0);
    return new TRegion(pathRegion(path));
}

TRect TRegion::Bounds() const
{
    return TRect::fromQRect(FHandle.boundingRect());
}

int TRegion::kind() const
{
    // Derived from the rectangles the area splits into: none is null, one is simple, and an L
    // shape needs two and is complex.
    if (FHandle.isEmpty())
        return rkNullRegion;
    return FHandle.rectCount() == 1 ? rkSimpleRegion : rkComplexRegion;
}

int TRegion::Assign(const TRegion* Region)
{
    // On null the region keeps its area. The result rkError (0) differs from rkNullRegion (1),
    // which reports a valid but empty result; the pointer combinations below follow the same rule.
    if (!Region)
        return rkError;
    FHandle = Region->FHandle;
    return kind();
}

int TRegion::CombineAnd(const TRegion* Region)
{
    if (!Region)
        return rkError;
    FHandle &= Region->FHandle;
    return kind();
}

int TRegion::CombineAnd(const TRect& Rect)
{
    FHandle &= rectRegion(Rect);
    return kind();
}

int TRegion::CombineDiff(const TRegion* Region)
{
    if (!Region)
        return rkError;
    FHandle -= Region->FHandle;
    return kind();
}

int TRegion::CombineDiff(const TRect& Rect)
{
    FHandle -= rectRegion(Rect);
    return kind();
}

int TRegion::CombineOr(const TRegion* Region)
{
    if (!Region)
        return rkError;
    FHandle |= Region->FHandle;
    return kind();
}

int TRegion::CombineOr(const TRect& Rect)
{
    FHandle |= rectRegion(Rect);
    return kind();
}

int TRegion::CombineXor(const TRegion* Region)
{
    if (!Region)
        return rkError;
    FHandle ^= Region->FHandle;
    return kind();
}

int TRegion::CombineXor(const TRect& Rect)
{
    FHandle ^= rectRegion(Rect);
    return kind();
}

void TRegion::Fill(QPainter* Canvas) const
{
    if (Canvas)
        Fill(Canvas, Canvas->brush());
}

void TRegion::Fill(QPainter* Canvas, const QBrush& Brush) const
{
    if (!Canvas)
        return;
    // The rectangles of a QRegion don't overlap, so a translucent brush blends each pixel just
    // once.
    for (const QRect& r : FHandle)
        Canvas->fillRect(r, Brush);
}

void TRegion::Frame(QPainter* Canvas, int Width, int Height) const
{
    if (Canvas)
        Frame(Canvas, Canvas->brush(), Width, Height);
}

void TRegion::Frame(QPainter* Canvas, const QBrush& Brush, int Width, int Height) const
{
    if (!Canvas)
        return;
    // What stays when the region is moved by the frame size in each direction is its inside.
    QRegion inside = FHandle;
    // Each shift starts from FHandle, not from the shrinking result. For pixels 0 to 9 and Width
    // 2, the shifts cover 2 to 11 and -2 to 7, leaving 2 to 7 as inside and two border pixels per
    // side. A region too narrow for an inside is painted whole, and a size of 0 gives no border in
    // that direction.
    inside &= FHandle.translated(Width, 0);
    inside &= FHandle.translated(-Width, 0);
    inside &= FHandle.translated(0, Height);
    inside &= FHandle.translated(0, -Height);
    for (const QRect& r : FHandle - inside)
        Canvas->fillRect(r, Brush);
}

void TRegion::Paint(QPainter* Canvas) const
{
    Fill(Canvas);
}

void TRegion::Invert(QPainter* Canvas) const
{
    if (!Canvas)
        return;
    Canvas->save();
    // This mode flips the destination and ignores the source colour, so black is only a
    // placeholder. The surrounding save and restore keep the mode from reaching later drawing.
    Canvas->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& r : FHandle)
        Canvas->fillRect(r, Qt::black);
    Canvas->restore();
}

void TRegion::StrokeAndFill(QPainter* Canvas) const
{
    if (!Canvas)
        return;
    // The fill must come first, since the frame lies inside the region and would be painted over.
    // A pen of width 0 still gets a one-pixel frame.
    Fill(Canvas);
    const int width = std::max(1, Canvas->pen().width());
    Frame(Canvas, QBrush(Canvas->pen().color()), width, width);
}

void TRegion::Offset(int X, int Y)
{
    FHandle.translate(X, Y);
}

void TRegion::GetRects(TRects& Rects) const
{
    Rects.clear();
    for (const QRect& r : FHandle)
        Rects.push_back(TRect::fromQRect(r));
}

bool TRegion::IsEqual(const TRegion* Region) const
{
    return Region && FHandle == Region->FHandle;
}

bool TRegion::IsInner(const TRegion* Region) const
{
    // An empty Region counts as inner, because nothing of it is left over; it also counts as outer
    // in IsOuter. Null gives false in both, so a false there doesn't prove an overlap.
    return Region && (Region->FHandle - FHandle).isEmpty();
}

bool TRegion::IsOuter(const TRegion* Region) const
{
    return Region && !FHandle.intersects(Region->FHandle);
}

bool TRegion::PointIsInside(const QPoint& Point) const
{
    // A region made from 0, 0, 10, 10 contains (9, 9) but not (10, 9).
    return FHandle.contains(Point);
}

bool TRegion::PointIsInside(int X, int Y) const
{
    return FHandle.contains(QPoint(X, Y));
}

bool TRegion::RectIsInside(const TRect& Rect) const
{
    return !Rect.IsEmpty() && FHandle.intersects(Rect.toQRect());
}
