// Helpers of the outline tests: stream round trips, point lists, areas and containment of paths.
#pragma once

#include "foundation/filer.h"
#include "platform/gdiplus/gdiplus.h"

#include "tests/common/filer_support.h"

#include <QBuffer>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace outlinetest {

using fwktest::written;
using fwktest::kFloat0, fwktest::kFloat02, fwktest::kFloatHalf, fwktest::kFloat1, fwktest::kFloat2, fwktest::kFloat10,
    fwktest::kFloat50, fwktest::kFloat100;

// Reads with read, and checks that all bytes were used.
template <typename Read>
void readAll(QByteArray data, Read read)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, 1024);
    read(reader);
    EXPECT_EQ(reader.Position(), data.size());
}

inline TGPPointF P(float x, float y)
{
    return TGPPointF(x, y);
}

inline bool near(const TGPPointF& a, const TGPPointF& b, float tolerance = 1e-3f)
{
    return std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance;
}

// The points the outline passes through: figure starts, line points and the ends of Bézier pieces.
inline std::vector<TGPPointF> onCurvePoints(const TGPGraphicsPath& path)
{
    std::vector<TGPPointF> result;
    const auto& pts = path.Points();
    const auto& types = path.Types();
    int bezierCount = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const uint8_t kind = types[i] & PathPointTypePathTypeMask;
        if (kind == PathPointTypeBezier) {
            if (++bezierCount % 3 != 0)
                continue;
        } else {
            bezierCount = 0;
        }
        result.push_back(pts[i]);
    }
    return result;
}

// Drops repeated neighbours, then a last point that comes back to the first.
inline std::vector<TGPPointF> distinctPoints(const std::vector<TGPPointF>& points)
{
    std::vector<TGPPointF> result;
    for (const TGPPointF& p : points)
        if (result.empty() || !near(result.back(), p))
            result.push_back(p);
    if (result.size() > 1 && near(result.front(), result.back()))
        result.pop_back();
    return result;
}

// Drops a last point that repeats the first (a closed figure coming back to its start).
inline std::vector<TGPPointF> withoutClosingPoint(std::vector<TGPPointF> points)
{
    if (points.size() > 1 && near(points.front(), points.back()))
        points.pop_back();
    return points;
}

inline ::testing::AssertionResult samePoints(const std::vector<TGPPointF>& actual,
                                             const std::vector<TGPPointF>& expected, float tolerance = 1e-3f)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " points instead of " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (!near(actual[i], expected[i], tolerance))
            return ::testing::AssertionFailure() << "point " << i << " is (" << actual[i].X << ", " << actual[i].Y
                                                 << ") instead of (" << expected[i].X << ", " << expected[i].Y << ")";
    return ::testing::AssertionSuccess();
}

// The expected points appear in this order among the points (others may lie between them).
inline ::testing::AssertionResult containsInOrder(const std::vector<TGPPointF>& points,
                                                  const std::vector<TGPPointF>& expected)
{
    size_t at = 0;
    for (const TGPPointF& p : points)
        if (at < expected.size() && near(p, expected[at]))
            ++at;
    if (at == expected.size())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "point (" << expected[at].X << ", " << expected[at].Y
                                         << ") missing or out of order";
}

// Signed area of the flattened figures (positive: clockwise on screen).
inline double signedArea(const TGPGraphicsPath& path)
{
    TGPGraphicsPath flat(path);
    flat.Flatten(nullptr, 0.05f);
    TGPGraphicsPathIterator it(&flat);
    int start = 0, end = 0;
    bool closed = false;
    double area = 0;
    while (it.NextSubpath(start, end, closed) > 0) {
        const auto& p = flat.Points();
        for (int i = start; i <= end; ++i) {
            const int j = i == end ? start : i + 1;
            area += double(p[i].X) * p[j].Y - double(p[j].X) * p[i].Y;
        }
    }
    return area / 2;
}

// Area covered under the path's fill rule, measured on a fine grid.
inline double coveredArea(const TGPGraphicsPath& path, double step = 0.5)
{
    const QPainterPath q = path.toQPainterPath();
    const QRectF box = q.boundingRect();
    double count = 0;
    for (double y = box.top() + step / 2; y < box.bottom(); y += step)
        for (double x = box.left() + step / 2; x < box.right(); x += step)
            if (q.contains(QPointF(x, y)))
                ++count;
    return count * step * step;
}

// Every point of the flattened inner path lies inside outer (or within tolerance of its outline).
inline ::testing::AssertionResult pathInside(const TGPGraphicsPath& inner, const TGPGraphicsPath& outer,
                                             double tolerance = 0.3)
{
    TGPGraphicsPath flat(inner);
    flat.Flatten(nullptr, 0.05f);
    const QPainterPath q = outer.toQPainterPath();
    for (const TGPPointF& p : flat.Points()) {
        if (q.contains(p.toQPointF()))
            continue;
        bool close = false;
        for (int k = 0; k < 8 && !close; ++k) {
            const double a = k * 3.14159265358979 / 4;
            close = q.contains(QPointF(p.X + tolerance * std::cos(a), p.Y + tolerance * std::sin(a)));
        }
        if (!close)
            return ::testing::AssertionFailure() << "(" << p.X << ", " << p.Y << ") lies outside";
    }
    return ::testing::AssertionSuccess();
}

} // namespace outlinetest
