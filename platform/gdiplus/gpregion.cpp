// Region set operations over Qt painter paths.
#include "platform/gdiplus/gpregion.h"

#include "platform/gdiplus/gpmatrix.h"
#include "platform/gdiplus/gppath.h"

#include <algorithm>

namespace {

// Holds a region as a painter path plus an infinite flag, and combines, moves, tests and slices it
// into rectangles. An infinite region also carries a real path, this large square, so code that
// reads only the path still gets a usable area. FPath and FInfinite must change together: the flag
// short-cuts intersect, union, hit tests and transforms, and the path serves the rest.
QPainterPath infinitePath()
{
    QPainterPath p;
    p.addRect(QRectF(-InfiniteRegionExtent, -InfiniteRegionExtent, 2 * InfiniteRegionExtent, 2 * InfiniteRegionExtent));
    return p;
}

} // namespace

TGPRegion::TGPRegion() : FPath(infinitePath()) {}

TGPRegion::TGPRegion(const TGPRectF& rect) : FInfinite(false)
{
    FPath.addRect(rect.toQRectF());
}

// A null path gives an empty region, not an infinite one.
TGPRegion::TGPRegion(const TGPGraphicsPath* path) : FInfinite(false)
{
    if (path)
        FPath = path->toQPainterPath();
}

TStatus TGPRegion::MakeInfinite()
{
    FPath = infinitePath();
    FInfinite = true;
    return Ok;
}

TStatus TGPRegion::MakeEmpty()
{
    FPath = QPainterPath();
    FInfinite = false;
    return Ok;
}

TStatus TGPRegion::Combine(const TGPRegion& other, TCombineMode mode)
{
    switch (mode) {
    case CombineModeReplace: *this = other; break;
    // Infinity is neutral here: an infinite region takes over the other, and an infinite other
    // changes nothing. Path arithmetic runs only when both are finite.
    case CombineModeIntersect:
        if (FInfinite)
            *this = other;
        else if (!other.FInfinite)
            FPath = FPath.intersected(other.FPath);
        break;
    // Infinity absorbs here, so if either side is infinite the result is too, flag included.
    case CombineModeUnion:
        if (other.FInfinite)
            *this = other;
        else if (!FInfinite)
            FPath = FPath.united(other.FPath);
        break;
    case CombineModeXor:
        // The area of both minus the area they share. The right side is worked out in full from
        // the old FPath before the assignment replaces it. An infinite operand takes part as its
        // square, so the result is an ordinary path.
        FPath = FPath.united(other.FPath).subtracted(FPath.intersected(other.FPath));
        FInfinite = false;
        break;
    // An infinite region minus a rectangle becomes the large square with a hole. The flag has to
    // go, or IsVisible would still report points in the hole as inside.
    case CombineModeExclude:
        FPath = FPath.subtracted(other.FPath);
        FInfinite = false;
        break;
    case CombineModeComplement:
        // The reverse of exclude: what the other region has and this one lacks.
        FPath = other.FPath.subtracted(FPath);
        FInfinite = false;
        break;
    }
    return Ok;
}

TStatus TGPRegion::Translate(float dx, float dy)
{
    // An infinite region stays put; moving its square would uncover area on one side.
    if (!FInfinite)
        FPath.translate(dx, dy);
    return Ok;
}

TStatus TGPRegion::Transform(const TGPMatrix* matrix)
{
    if (matrix && !FInfinite)
        FPath = matrix->transform().map(FPath);
    return Ok;
}

TStatus TGPRegion::GetBounds(TGPRectF& rect, const TGPGraphics*) const
{
    rect = TGPRectF::fromQRectF(FPath.boundingRect());
    return Ok;
}

bool TGPRegion::IsEmpty(const TGPGraphics*) const
{
    if (FInfinite)
        return false;
    const QRectF b = FPath.boundingRect();
    // A path can have elements and still enclose nothing, such as a rectangle of zero width, so
    // the bounds are tested too.
    return FPath.isEmpty() || b.width() <= 0 || b.height() <= 0;
}

bool TGPRegion::IsVisible(float x, float y, const TGPGraphics*) const
{
    return FInfinite || FPath.contains(QPointF(x, y));
}

int TGPRegion::GetRegionScansCount(const TGPMatrix* matrix) const
{
    // Does the full slicing just to count, so a caller that also needs the rectangles can call
    // GetRegionScans once and take the size.
    std::vector<TGPRectF> rects;
    GetRegionScans(matrix, rects);
    return int(rects.size());
}

TStatus TGPRegion::GetRegionScans(const TGPMatrix* matrix, std::vector<TGPRectF>& rects) const
{
    rects.clear();
    if (FInfinite) {
        rects.emplace_back(-InfiniteRegionExtent, -InfiniteRegionExtent, 2 * InfiniteRegionExtent,
                           2 * InfiniteRegionExtent);
        return Ok;
    }
    const QPainterPath p = matrix ? matrix->transform().map(FPath) : FPath;
    // The outline as edges that cross some height, each with its direction for the winding count.
    struct TEdge {
        QPointF Top, Bottom;
        int Dir;
    };
    std::vector<TEdge> edges;
    std::vector<double> ys;
    for (const QPolygonF& polygon : p.toSubpathPolygons()) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % polygon.size()]; // closes open figures
            // Every corner's height becomes a band border, including those of horizontal edges,
            // which add no edge themselves. No edge can then begin or end inside a band.
            ys.push_back(a.y());
            if (a.y() < b.y())
                edges.push_back({a, b, 1});
            else if (a.y() > b.y())
                edges.push_back({b, a, -1});
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // With a square 10..20 inside one 0..30 drawn the same way round, odd-even gives the spans
    // 0..10 and 20..30, while the winding rule gives 0..30.
    const bool oddEven = p.fillRule() == Qt::OddEvenFill;
    std::vector<std::pair<double, int>> crossings;
    for (size_t band = 0; band + 1 < ys.size(); ++band) {
        const double top = ys[band], bottom = ys[band + 1];
        // Crossings are taken at half height, so a slanted side becomes a vertical one there. The
        // triangle (0,0), (10,0), (0,10) has one band, 0 to 10, crossed at x = 0 and x = 5, and
        // yields one rectangle 5 wide and 10 high.
        const double mid = (top + bottom) / 2;
        crossings.clear();
        for (const TEdge& e : edges)
            if (e.Top.y() < mid && mid < e.Bottom.y()) {
                const double t = (mid - e.Top.y()) / (e.Bottom.y() - e.Top.y());
                crossings.emplace_back(e.Top.x() + t * (e.Bottom.x() - e.Top.x()), e.Dir);
            }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        double spanStart = 0;
        // Limits merging to this band; otherwise a span could widen the last rectangle of the band
        // above.
        const size_t firstOfBand = rects.size();
        for (const auto& [x, dir] : crossings) {
            const bool wasInside = oddEven ? (winding & 1) != 0 : winding != 0;
            winding += dir;
            const bool inside = oddEven ? (winding & 1) != 0 : winding != 0;
            if (!wasInside && inside) {
                spanStart = x;
            } else if (wasInside && !inside && x > spanStart) {
                // Spans that touch are one rectangle.
                if (rects.size() > firstOfBand && rects.back().X + rects.back().Width >= float(spanStart))
                    rects.back().Width = float(x) - rects.back().X;
                else
                    rects.emplace_back(float(spanStart), float(top), float(x) - float(spanStart),
                                       float(bottom) - float(top));
            }
        }
    }
    return Ok;
}
