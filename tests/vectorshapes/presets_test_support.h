// Helpers of the preset catalogue tests: a built preset, its drawn points, extent, direction and controls.
#pragma once

#include "vectorshapes/extpolygon.h"
#include "vectorshapes/outlinehelpers.h"
#include "vectorshapes/polyparts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

namespace presettest {

inline std::unique_ptr<TGPExtPolygon> built(int form, float v1 = 0.2f, float v2 = 0.2f, float v3 = 0.2f,
                                            float v4 = 0.2f)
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

inline bool samePoint(const TGPPointF& a, const TGPPointF& b, float tolerance = 0)
{
    return std::fabs(a.X - b.X) <= tolerance && std::fabs(a.Y - b.Y) <= tolerance;
}

// All points of a part: start, controls, end.
inline std::vector<TGPPointF> pointsOfPart(const TGPPolyBasisPart& part)
{
    std::vector<TGPPointF> points{part.Ps()};
    for (const TGPPointF& c : controlPoints(part))
        points.push_back(c);
    points.push_back(part.Pe());
    return points;
}

inline TGPPointF turnedCw(const TGPPointF& p)
{
    return GpPt(1 - p.Y, p.X);
}
inline TGPPointF turnedHalf(const TGPPointF& p)
{
    return GpPt(1 - p.X, 1 - p.Y);
}
inline TGPPointF turnedCcw(const TGPPointF& p)
{
    return GpPt(p.Y, 1 - p.X);
}
inline TGPPointF mirroredLR(const TGPPointF& p)
{
    return GpPt(1 - p.X, p.Y);
}
inline TGPPointF mirroredTB(const TGPPointF& p)
{
    return GpPt(p.X, 1 - p.Y);
}
inline TGPPointF mirroredDiag(const TGPPointF& p)
{
    return GpPt(p.Y, p.X);
}
inline TGPPointF mirroredAntiDiag(const TGPPointF& p)
{
    return GpPt(1 - p.Y, 1 - p.X);
}

inline double distanceToPolyline(const TGPPointF& p, const std::vector<TGPPointF>& line)
{
    double best = 1e9;
    for (size_t i = 0; i < line.size(); ++i) {
        const TGPPointF& a = line[i];
        const TGPPointF& b = line[(i + 1) % line.size()];
        const double dx = b.X - a.X, dy = b.Y - a.Y, len = dx * dx + dy * dy;
        const double t = len == 0 ? 0 : std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len, 0.0, 1.0);
        best = std::min(best, std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy)));
    }
    return best;
}

// How far the flattened outline and its image under a transform of the square lie apart, the larger of both
// ways. Flattening may add up to its flatness.
template <typename Transform>
double imageDistance(const TGPExtPolygon& polygon, Transform transform)
{
    const std::vector<TGPPointF> points = drawnPoints(polygon);
    std::vector<TGPPointF> images;
    for (const TGPPointF& p : points)
        images.push_back(transform(p));
    double worst = 0;
    for (const TGPPointF& p : points)
        worst = std::max(worst, distanceToPolyline(p, images));
    for (const TGPPointF& p : images)
        worst = std::max(worst, distanceToPolyline(p, points));
    return worst;
}

// Part got is part want with every point transformed, within tolerance.
template <typename Transform>
bool isImageOf(const TGPPolyBasisPart& got, const TGPPolyBasisPart& want, Transform transform, float tolerance)
{
    if (got.PartType() != want.PartType())
        return false;
    const auto a = pointsOfPart(got), b = pointsOfPart(want);
    for (size_t k = 0; k < a.size(); ++k)
        if (!samePoint(a[k], transform(b[k]), tolerance))
            return false;
    return true;
}

// Part i of the image equals part i of the model with every point transformed.
template <typename Transform>
void expectImage(int image, int model, Transform transform)
{
    SCOPED_TRACE(std::to_string(image) + " from " + std::to_string(model));
    const auto a = built(image), b = built(model);
    ASSERT_EQ(a->PartCount(), b->PartCount());
    for (int i = 0; i < a->PartCount(); ++i)
        EXPECT_TRUE(isImageOf(*a->Part(i), *b->Part(i), transform, 1e-6f)) << "part " << i;
}

} // namespace presettest
