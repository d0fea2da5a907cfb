// Point helpers of the outline geometry, pixel-stepped lines and preset names.
#include "vectorshapes/outlinehelpers.h"

#include "drawing/gphelpers.h"
#include "vectorshapes/polyparts.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A line longer than this many unit steps (or one with a non-finite end) is added as it is, so
// that a stray coordinate cannot ask for millions of vertices.
constexpr double MaxPixelSteps = 1 << 20;

} // namespace

// The sum is formed in double, so two very large float coordinates cannot overflow before they are
// halved.
TGPPointF GpMidPoint(const TGPPointF& p1, const TGPPointF& p2)
{
    return TGPPointF(float((double(p1.X) + p2.X) / 2), float((double(p1.Y) + p2.Y) / 2));
}

TGPPointF PartMidPoint(const TGPPolyBasisPart& part)
{
    return GpMidPoint(part.Ps(), part.Pe());
}

// Nothing clamps t: 0 gives the first point, and values outside 0 to 1 run past the ends. From x
// 10 to 20 with t = 0.25 the result is 12.5.
TGPPointF GpLerpPoint(float x1, float y1, float x2, float y2, float t)
{
    return TGPPointF(float(x1 + (double(x2) - x1) * t), float(y1 + (double(y2) - y1) * t));
}

TGPPointF RotatedCornerPoint(float x, float y, float rx, float ry, float angleDeg)
{
    // rx only places the centre. The turned point starts straight above it at distance ry, so ry
    // alone is the turning radius.
    const TGPPointF center(x + rx, y + ry);
    return RotatePointF(center, TGPPointF(x + rx, y), angleDeg * std::numbers::pi / 180.0);
}

void AddPixelLine(TGPGraphicsPath& path, float x1, float y1, float x2, float y2)
{
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double steps = std::floor(std::abs(dx != 0 ? dx : dy));
    // This must come before the vector is sized. A NaN fails every comparison, so the limit on
    // steps alone would let it through.
    if (!std::isfinite(dx) || !std::isfinite(dy) || steps > MaxPixelSteps) {
        path.AddLine(x1, y1, x2, y2);
        return;
    }
    // One more vertex than steps, for the start point; a line of zero length yields that single
    // vertex.
    std::vector<TGPPointF> vertices(size_t(steps) + 1);
    if (dx != 0) {
        // y advances by its share per unit of x. From (0, 0) to (3.5, 7) there are 3 steps and
        // stepY is 2, so the vertices end at (3, 6). Each is computed from its index, which keeps
        // rounding errors from adding up.
        const double stepX = dx > 0 ? 1 : -1, stepY = dy / std::abs(dx);
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = TGPPointF(float(x1 + stepX * double(i)), float(y1 + stepY * double(i)));
    } else {
        const double stepY = dy >= 0 ? 1 : -1;
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = TGPPointF(x1, float(y1 + stepY * double(i)));
    }
    path.AddLines(vertices.data(), int(vertices.size()));
}

void AddPixelLines(TGPGraphicsPath& path, const TGPPointF* points, int count, bool closed)
{
    for (int i = 0; i + 1 < count; ++i)
        AddPixelLine(path, points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y);
    // With two points the closing line would only retrace the first one.
    if (closed && count > 2)
        AddPixelLine(path, points[count - 1].X, points[count - 1].Y, points[0].X, points[0].Y);
}

QString GetClipFormName(int)
{
    return QString();
}
