// Area set operations through Clipper: Qt's own path clipper loses most of an area when an edge of one
// operand runs along an edge of the other at an angle (a turned shape clipped twice to its rectangle).
#include "platform/gdiplus/gpareaops.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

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

} // namespace

QPainterPath CombineAreas(const QPainterPath& a, const QPainterPath& b, TAreaOperation operation)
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
