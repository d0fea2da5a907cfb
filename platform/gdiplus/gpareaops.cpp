// Area set operations through Clipper (or by hand for a box along the axes): Qt's own path clipper loses most of an area when an edge of one
// operand runs along an edge of the other at an angle (a turned shape clipped twice to its rectangle).
#include "platform/gdiplus/gpareaops.h"

#include <polyclipping/clipper.hpp>

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Curves are flattened on the path scaled by this (Qt flattens to about half a unit, so 1/32 pixel)...
constexpr double FlattenScale = 16.0;
// ...and points kept to 1/256 pixel; far-off points are clamped well inside Clipper's range.
constexpr double PointsPerPixel = 256.0;
constexpr double FarOff = 1e15;

ClipperLib::cInt toInteger(double deviceValue)
{
    if (!std::isfinite(deviceValue))
        deviceValue = deviceValue > 0 ? FarOff : -FarOff;
    return ClipperLib::cInt(std::llround(std::clamp(deviceValue * PointsPerPixel, -FarOff, FarOff)));
}

ClipperLib::Paths toClipper(const QPainterPath& path)
{
    ClipperLib::Paths paths;
    for (const QPolygonF& polygon : path.toSubpathPolygons(QTransform::fromScale(FlattenScale, FlattenScale))) {
        ClipperLib::Path& out = paths.emplace_back();
        out.reserve(size_t(polygon.size()));
        for (const QPointF& p : polygon)
            out.emplace_back(toInteger(p.x() / FlattenScale), toInteger(p.y() / FlattenScale));
    }
    return paths;
}

ClipperLib::PolyFillType fillType(const QPainterPath& path)
{
    return path.fillRule() == Qt::WindingFill ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
}

ClipperLib::ClipType clipType(TAreaOperation operation)
{
    switch (operation) {
    case aoUnite: return ClipperLib::ctUnion;
    case aoSubtract: return ClipperLib::ctDifference;
    case aoXor: return ClipperLib::ctXor;
    case aoIntersect: break;
    }
    return ClipperLib::ctIntersection;
}

// The rectangle a path outlines with its sides along the axes, or an empty one: one figure of four
// straight sides, each step changing one coordinate only (so no bow-tie), closed or not.
QRectF axisRectangle(const QPainterPath& path)
{
    const int n = path.elementCount();
    if (n < 4 || n > 5)
        return {};
    QPointF corners[5];
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if ((i == 0) != e.isMoveTo() || e.isCurveTo())
            return {};
        corners[i] = QPointF(e.x, e.y);
    }
    if (n == 5 && corners[4] != corners[0])
        return {};
    for (int i = 0; i < 4; ++i) {
        const QPointF& p = corners[i];
        const QPointF& q = corners[(i + 1) % 4];
        if ((p.x() != q.x()) == (p.y() != q.y()))
            return {};
    }
    const QRectF rect = QRectF(corners[0], corners[2]).normalized();
    return rect.isValid() && std::isfinite(rect.width()) && std::isfinite(rect.height()) ? rect : QRectF();
}

bool finiteRect(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// One figure of a path: its elements [first, end) and the box around them, control points included.
struct TFigure {
    int first;
    int end;
    QRectF bounds;
};

std::vector<TFigure> figuresOf(const QPainterPath& path)
{
    std::vector<TFigure> figures;
    const int n = path.elementCount();
    for (int first = 0; first < n;) {
        int end = first + 1;
        while (end < n && !path.elementAt(end).isMoveTo())
            ++end;
        double left = path.elementAt(first).x, right = left, top = path.elementAt(first).y, bottom = top;
        for (int i = first + 1; i < end; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            left = std::min(left, e.x);
            right = std::max(right, e.x);
            top = std::min(top, e.y);
            bottom = std::max(bottom, e.y);
        }
        figures.push_back({first, end, QRectF(QPointF(left, top), QPointF(right, bottom))});
        first = end;
    }
    return figures;
}

void appendFigure(const QPainterPath& from, const TFigure& figure, QPainterPath& to)
{
    for (int i = figure.first; i < figure.end; ++i) {
        const QPainterPath::Element e = from.elementAt(i);
        if (e.isMoveTo()) {
            to.moveTo(e.x, e.y);
        } else if (e.isLineTo()) {
            to.lineTo(e.x, e.y);
        } else if (i + 2 < figure.end) {
            const QPainterPath::Element c2 = from.elementAt(i + 1), end = from.elementAt(i + 2);
            to.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
        }
    }
}

QPainterPath generalCombination(const QPainterPath& a, const QPainterPath& b, TAreaOperation operation);

// The area cut to a box along the axes, figure by figure. A figure beside the box goes: it winds around
// nothing inside. A figure within it stays as it is, curves exact, unless it shares ground with a figure
// across an edge: those are cut together by the general operation, so overlaps keep their fill rule.
// This is the common case of many shapes clipped to the rectangle they are painted in, and costs a
// fraction of cutting them all.
QPainterPath intersectedWithBox(const QPainterPath& area, const QRectF& box)
{
    std::vector<TFigure> within, across;
    for (const TFigure& figure : figuresOf(area)) {
        if (box.contains(figure.bounds))
            within.push_back(figure);
        else if (figure.bounds.intersects(box))
            across.push_back(figure);
    }
    QPainterPath kept, cut;
    kept.setFillRule(area.fillRule());
    cut.setFillRule(area.fillRule());
    for (const TFigure& figure : across)
        appendFigure(area, figure, cut);
    for (const TFigure& figure : within) {
        const bool touchesCut = std::any_of(
            across.begin(), across.end(), [&](const TFigure& other) { return other.bounds.intersects(figure.bounds); });
        appendFigure(area, figure, touchesCut ? cut : kept);
    }
    if (!across.empty()) {
        QPainterPath boxArea;
        boxArea.addRect(box);
        kept.addPath(generalCombination(boxArea, cut, aoIntersect));
    }
    return kept;
}

// Whether the intersection of a and b can be cut figure by figure: one of them is a box along the axes and
// every value is finite.
bool boxIntersection(const QPainterPath& a, const QPainterPath& b, QPainterPath& result)
{
    for (const auto& [box, area] : {std::pair(&a, &b), std::pair(&b, &a)}) {
        const QRectF rect = axisRectangle(*box);
        if (!rect.isEmpty() && finiteRect(rect) && finiteRect(area->controlPointRect())) {
            result = intersectedWithBox(*area, rect);
            return true;
        }
    }
    return false;
}

// Through Clipper: curves flattened, the result polygons whose holes run against their outlines.
QPainterPath generalCombination(const QPainterPath& a, const QPainterPath& b, TAreaOperation operation)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(toClipper(a), ClipperLib::ptSubject, true);
    clipper.AddPaths(toClipper(b), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(clipType(operation), solution, fillType(a), fillType(b));
    // Holes come back turned against their outlines, so winding and odd-even fill the same.
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    for (const ClipperLib::Path& polygon : solution) {
        if (polygon.size() < 3)
            continue;
        result.moveTo(double(polygon[0].X) / PointsPerPixel, double(polygon[0].Y) / PointsPerPixel);
        for (size_t i = 1; i < polygon.size(); ++i)
            result.lineTo(double(polygon[i].X) / PointsPerPixel, double(polygon[i].Y) / PointsPerPixel);
        result.closeSubpath();
    }
    return result;
}

} // namespace

QPainterPath CombineAreas(const QPainterPath& a, const QPainterPath& b, TAreaOperation operation)
{
    if (QPainterPath cut; operation == aoIntersect && boxIntersection(a, b, cut))
        return cut;
    return generalCombination(a, b, operation);
}
