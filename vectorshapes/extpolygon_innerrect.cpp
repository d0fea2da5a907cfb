// Outline polygon: the inner (text) rectangle kept within the outline where values bulge or dent its sides.
#include "vectorshapes/extpolygon.h"

#include "platform/gdiplus/gppath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Curved sides are followed this closely (in parts of the unit square) for the room they leave.
constexpr float RingFlatness = 0.001f;
// Heights tried for the widest rectangle, from nothing to all the outline offers.
constexpr int HeightSteps = 256;
// Rectangles within this share of the largest count as large as it.
constexpr double NearlyLargest = 0.98;

// The outline's parts flattened into one ring of points, in unit coordinates.
std::vector<TGPPointF> flattenedRing(const TGPExtPolygon& polygon)
{
    TGPGraphicsPath path;
    for (int i = 0; i < polygon.PartCount(); ++i)
        path.AddPath(&polygon.Part(i)->Path(), true);
    path.CloseFigure();
    path.Flatten(nullptr, RingFlatness);
    return path.Points();
}

// True when Point lies inside the ring (even-odd).
bool insideRing(const std::vector<TGPPointF>& ring, const TGPPointF& point)
{
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const TGPPointF& a = ring[i];
        const TGPPointF& b = ring[j];
        if ((a.Y > point.Y) != (b.Y > point.Y) && point.X < (b.X - a.X) * (point.Y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

// Half the width of the widest rectangle about Centre, HalfHeight above and below it, that no side of the ring
// enters: the least distance across from the centre of a ring point strictly within that band. Nothing when the
// centre lies outside the ring.
double halfWidthWithin(const std::vector<TGPPointF>& ring, const TGPPointF& centre, double halfHeight)
{
    if (ring.size() < 3 || !insideRing(ring, centre))
        return 0;
    const double low = centre.Y - halfHeight, high = centre.Y + halfHeight;
    double least = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < ring.size(); ++i) {
        const TGPPointF& p = ring[i];
        const TGPPointF& q = ring[(i + 1) % ring.size()];
        // The stretch of the side within the band, as parameters from p to q.
        double from = 0, to = 1;
        if (p.Y == q.Y) {
            if (!(p.Y > low && p.Y < high))
                continue;
        } else {
            const double atLow = (low - p.Y) / (q.Y - p.Y), atHigh = (high - p.Y) / (q.Y - p.Y);
            from = std::max(0.0, std::min(atLow, atHigh));
            to = std::min(1.0, std::max(atLow, atHigh));
            if (!(from < to))
                continue;
        }
        const double x0 = p.X + (q.X - p.X) * from - centre.X, x1 = p.X + (q.X - p.X) * to - centre.X;
        if (x0 * x1 <= 0)
            return 0;
        least = std::min({least, std::abs(x0), std::abs(x1)});
    }
    return least;
}

// The centre of the ring's area; its first point for a ring that encloses none.
TGPPointF ringCentroid(const std::vector<TGPPointF>& ring)
{
    double area = 0, x = 0, y = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const TGPPointF& p = ring[i];
        const TGPPointF& q = ring[(i + 1) % ring.size()];
        const double cross = double(p.X) * q.Y - double(q.X) * p.Y;
        area += cross;
        x += (double(p.X) + q.X) * cross;
        y += (double(p.Y) + q.Y) * cross;
    }
    if (ring.empty() || !(std::abs(area) > 1e-12))
        return ring.empty() ? TGPPointF(0.5f, 0.5f) : ring.front();
    return TGPPointF(float(x / (3 * area)), float(y / (3 * area)));
}

} // namespace

void TGPExtPolygon::WidenInnerRect()
{
    const std::vector<TGPPointF> ring = flattenedRing(*this);
    if (ring.size() < 3)
        return;
    const TGPPointF centre(FInnerRect.X + FInnerRect.Width / 2, FInnerRect.Y + FInnerRect.Height / 2);
    float top = centre.Y, bottom = centre.Y;
    for (const TGPPointF& p : ring) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    const double tallest = std::min(centre.Y - top, bottom - centre.Y);
    // Half the width and height of the widest rectangle at each height tried.
    std::vector<std::pair<double, double>> halves;
    double largest = 0;
    for (int step = 1; step <= HeightSteps; ++step) {
        const double halfHeight = tallest * step / HeightSteps;
        const double halfWidth = halfWidthWithin(ring, centre, halfHeight);
        if (std::isfinite(halfWidth) && halfWidth > 0) {
            halves.emplace_back(halfWidth, halfHeight);
            largest = std::max(largest, 4 * halfWidth * halfHeight);
        }
    }
    // The rectangle as it stands wins every tie, so that where it is the largest already it stays as it is.
    if (!(largest > double(FInnerRect.Width) * FInnerRect.Height * (1 + 1e-6)))
        return;
    // Text runs across: of the rectangles nearly as large as the largest, the widest holds its lines best (a
    // bulging outline offers a tall and a wide one alike).
    for (const auto& [halfWidth, halfHeight] : halves)
        if (4 * halfWidth * halfHeight >= NearlyLargest * largest) {
            FInnerRect = TGPRectF(float(centre.X - halfWidth), float(centre.Y - halfHeight), float(2 * halfWidth),
                                  float(2 * halfHeight));
            return;
        }
}

void TGPExtPolygon::FitInnerRect(const TGPRectF& reference)
{
    const std::vector<TGPPointF> ring = flattenedRing(*this);
    // How far Reference may be scaled about Centre and still lie within the ring.
    auto largestScale = [&](const TGPPointF& centre) {
        auto fits = [&](double scale) {
            return scale * reference.Width / 2 <= halfWidthWithin(ring, centre, scale * reference.Height / 2);
        };
        if (fits(1))
            return 1.0;
        double low = 0, high = 1;
        for (int i = 0; i < 40; ++i) {
            const double middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        return low;
    };
    TGPPointF centre(reference.X + reference.Width / 2, reference.Y + reference.Height / 2);
    double scale = largestScale(centre);
    // Sides dented deep may leave the rectangle's own middle at their edge: about the outline's centroid it may
    // keep more.
    if (scale < 1) {
        const TGPPointF centroid = ringCentroid(ring);
        if (const double there = largestScale(centroid); there > scale) {
            scale = there;
            centre = centroid;
        }
    }
    FInnerRect = TGPRectF(float(centre.X - scale * reference.Width / 2), float(centre.Y - scale * reference.Height / 2),
                          float(scale * reference.Width), float(scale * reference.Height));
}
