// Helpers of the preset catalogue tests: a built preset, its drawn points, extent, direction and controls.
#pragma once

#include "vectorshapes/extpolygon.h"
#include "vectorshapes/polyparts.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace presettest {

inline std::unique_ptr<TGPExtPolygon> built(int form, float v1 = 0.2f, float v2 = 0.2f, float v3 = 0.2f, float v4 = 0.2f)
{
    return std::make_unique<TGPExtPolygon>(nullptr, TGPExtShapeForm(form), v1, v2, v3, v4);
}

// Every point of every part as drawn, flattened finely, in outline order.
inline std::vector<TGPPointF> drawnPoints(const TGPExtPolygon& polygon)
{
    TGPGraphicsPath path;
    for (int i = 0; i < polygon.PartCount(); ++i)
        path.AddPath(&polygon.Part(i)->Path(), true);
    path.Flatten(nullptr, 0.001f);
    return path.Points();
}

inline double signedArea(const std::vector<TGPPointF>& points)
{
    double sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const TGPPointF& a = points[i];
        const TGPPointF& b = points[(i + 1) % points.size()];
        sum += double(a.X) * b.Y - double(b.X) * a.Y;
    }
    return sum / 2; // positive: clockwise on screen (y down)
}

inline TGPRectF extentOf(const std::vector<TGPPointF>& points)
{
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const TGPPointF& p : points) {
        minX = std::min(minX, p.X);
        minY = std::min(minY, p.Y);
        maxX = std::max(maxX, p.X);
        maxY = std::max(maxY, p.Y);
    }
    return TGPRectF(minX, minY, maxX - minX, maxY - minY);
}

inline std::vector<TGPPointF> controlPoints(const TGPPolyBasisPart& part)
{
    if (auto* q = dynamic_cast<const TGPPolyBezier3Part*>(&part))
        return {q->SP()};
    if (auto* c = dynamic_cast<const TGPPolyBezier4Part*>(&part))
        return {c->SP1(), c->SP2()};
    return {};
}

} // namespace presettest
