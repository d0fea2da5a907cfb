// Widening and outlining paths: strokes become polygons, overlaps are merged with Clipper.
#include "platform/gdiplus/gppath.h"

#include "platform/gdiplus/gpmatrix.h"
#include "platform/gdiplus/gppen.h"

#include <QPainterPathStroker>

#include <polyclipping/clipper.hpp>

#include <cmath>

namespace {

// Clipper works on integers: world coordinates are kept to 1/4096 of a unit.
constexpr double ClipperScale = 4096.0;

// Polylines of the figures of a flattened path.
std::vector<std::vector<TGPPointF>> figuresOf(const TGPGraphicsPath& flat, std::vector<bool>* closed = nullptr)
{
    // Every figure gets a point as soon as it is created, so no entry here is ever empty and
    // callers may read its first point unchecked.
    std::vector<std::vector<TGPPointF>> figures;
    const auto& pts = flat.Points();
    const auto& types = flat.Types();
    for (size_t i = 0; i < pts.size(); ++i) {
        // The empty test lets a path whose first type is not a start still open a figure, so
        // back() below is always valid.
        if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeStart || figures.empty()) {
            figures.emplace_back();
            if (closed)
                closed->push_back(false);
        }
        figures.back().push_back(pts[i]);
        // The close flag is a bit beside the point type, so one flagged point is enough to mark
        // its whole figure closed.
        if (closed && (types[i] & PathPointTypeCloseSubpath))
            closed->back() = true;
    }
    return figures;
}

// Scales and rounds to the nearest grid step: 1.5 becomes 6144, and fromClipper turns that back
// into 1.5.
ClipperLib::Path toClipper(const std::vector<TGPPointF>& polygon)
{
    ClipperLib::Path path;
    path.reserve(polygon.size());
    for (const TGPPointF& p : polygon)
        path.emplace_back(ClipperLib::cInt(std::llround(p.X * ClipperScale)),
                          ClipperLib::cInt(std::llround(p.Y * ClipperScale)));
    return path;
}

std::vector<TGPPointF> fromClipper(const ClipperLib::Path& path)
{
    std::vector<TGPPointF> polygon;
    polygon.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        polygon.emplace_back(float(p.X / ClipperScale), float(p.Y / ClipperScale));
    return polygon;
}

} // namespace

// Replaces the path with the outline of its own stroke. A null pen is refused before Flatten, so
// the path is then left as it was.
TStatus TGPGraphicsPath::Widen(const TGPPen* pen, const TGPMatrix* matrix, float flatness)
{
    if (!pen)
        return InvalidParameter;
    // The matrix is applied to the points before stroking, so the pen's width counts in
    // transformed units and is not scaled by it.
    Flatten(matrix, flatness);
    std::vector<bool> closed;
    const auto figures = figuresOf(*this, &closed);
    QPainterPath source;
    for (size_t f = 0; f < figures.size(); ++f) {
        source.moveTo(figures[f][0].toQPointF());
        for (size_t i = 1; i < figures[f].size(); ++i)
            source.lineTo(figures[f][i].toQPointF());
        if (closed[f])
            source.closeSubpath();
    }
    const QPen qpen = pen->toQPen();
    QPainterPathStroker stroker(qpen);
    // A zero width pen still widens to one unit, as a hairline covers one pixel.
    stroker.setWidth(pen->GetWidth() > 0 ? pen->GetWidth() : 1.0);
    // Flatness has a floor: 0.25 stays 0.25, while 0 becomes 0.01.
    stroker.setCurveThreshold(std::max(double(flatness), 0.01));
    const QPainterPath stroke = stroker.createStroke(source);

    // The stroke's figures as polygons; its curves (round caps and joins) flattened at the tolerance.
    std::vector<std::vector<TGPPointF>> polygons;
    std::vector<TGPPointF> current;
    // Stores the polygon gathered so far. Polygons close implicitly, so a repeated first point is
    // dropped; fewer than three points enclose no area and are discarded. The clear also makes the
    // moved-from vector usable again.
    auto finish = [&] {
        if (current.size() > 1 && current.front() == current.back())
            current.pop_back();
        if (current.size() >= 3)
            polygons.push_back(std::move(current));
        current.clear();
    };
    const int n = stroke.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = stroke.elementAt(i);
        if (e.isMoveTo()) {
            finish();
            current.emplace_back(float(e.x), float(e.y));
        } else if (e.isCurveTo() && i + 2 < n && !current.empty()) {
            const QPainterPath::Element c2 = stroke.elementAt(i + 1), end = stroke.elementAt(i + 2);
            FlattenBezier(current.back(), TGPPointF(float(e.x), float(e.y)), TGPPointF(float(c2.x), float(c2.y)),
                          TGPPointF(float(end.x), float(end.y)), flatness, current);
            // Qt keeps a cubic as three elements, the first control point, the second and the end,
            // so the two already read are skipped.
            i += 2;
        } else {
            current.emplace_back(float(e.x), float(e.y));
        }
    }
    // No move follows the last figure, so it has to be stored here.
    finish();
    *this = fromPolygons(polygons, FillModeWinding);
    return Ok;
}

// Merges overlapping figures into plain contours, replacing the path. Open figures count as
// closed, and those under three points are left out.
TStatus TGPGraphicsPath::Outline(const TGPMatrix* matrix, float flatness)
{
    Flatten(matrix, flatness);
    ClipperLib::Paths subject;
    for (const auto& figure : figuresOf(*this))
        if (figure.size() >= 3)
            subject.push_back(toClipper(figure));
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    ClipperLib::Paths solution;
    // The path's own fill mode decides what is inside: for two nested squares drawn in the same
    // direction, winding keeps only the outer one, while alternate leaves the inner as a hole.
    clipper.Execute(ClipperLib::ctUnion, solution,
                    GetFillMode() == FillModeWinding ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd);
    std::vector<std::vector<TGPPointF>> polygons;
    for (const ClipperLib::Path& path : solution)
        polygons.push_back(fromClipper(path));
    *this = fromPolygons(polygons, FillModeAlternate);
    return Ok;
}
