// Compound pens: parallel bands across the pen's width, built from offset polylines of the flattened path.
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gppen.h"

#include <QPainterPath>

#include <cmath>

namespace {

struct Vec {
    double x, y;
};

// The polyline moved sideways by offset (positive to the left of the direction on a y-down surface),
// with mitred corners that turn into bevels beyond the miter limit.
std::vector<QPointF> offsetPolyline(const std::vector<TGPPointF>& pts, bool closed, double offset, double miterLimit)
{
    std::vector<QPointF> out;
    const size_t n = pts.size();
    auto normal = [&](size_t i, size_t j) {
        const double dx = double(pts[j].X) - pts[i].X, dy = double(pts[j].Y) - pts[i].Y;
        const double len = std::hypot(dx, dy);
        return len > 0 ? Vec{dy / len, -dx / len} : Vec{0, 0};
    };
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        const Vec nPrev = hasPrev ? normal((i + n - 1) % n, i) : Vec{0, 0};
        const Vec nNext = hasNext ? normal(i, (i + 1) % n) : Vec{0, 0};
        const QPointF p(pts[i].X, pts[i].Y);
        if (!hasPrev || (nPrev.x == 0 && nPrev.y == 0)) {
            out.push_back(p + QPointF(nNext.x, nNext.y) * offset);
            continue;
        }
        if (!hasNext || (nNext.x == 0 && nNext.y == 0)) {
            out.push_back(p + QPointF(nPrev.x, nPrev.y) * offset);
            continue;
        }
        const double cosine = nPrev.x * nNext.x + nPrev.y * nNext.y;
        const double scale = 1 + cosine;
        if (scale > 1e-9 && std::sqrt(2 / scale) <= miterLimit) {
            out.push_back(p + QPointF(nPrev.x + nNext.x, nPrev.y + nNext.y) * (offset / scale));
        } else {
            out.push_back(p + QPointF(nPrev.x, nPrev.y) * offset);
            out.push_back(p + QPointF(nNext.x, nNext.y) * offset);
        }
    }
    return out;
}

} // namespace

QPainterPath CompoundPenArea(const TGPGraphicsPath& path, const TGPPen& pen, float flatness)
{
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    TGPGraphicsPath flat(path);
    flat.Flatten(nullptr, flatness);
    const auto& compound = pen.GetCompoundArray();
    const double width = pen.GetWidth();
    TGPGraphicsPathIterator it(&flat);
    int start = 0, end = 0;
    bool closed = false;
    while (it.NextSubpath(start, end, closed) > 0) {
        std::vector<TGPPointF> pts(flat.Points().begin() + start, flat.Points().begin() + end + 1);
        if (closed && pts.size() > 1 && pts.front() == pts.back())
            pts.pop_back();
        if (pts.size() < 2)
            continue;
        for (size_t b = 0; b + 1 < compound.size(); b += 2) {
            // Position 0 lies on the left of the drawing direction, half the width from the centre.
            const double o1 = (0.5 - compound[b]) * width, o2 = (0.5 - compound[b + 1]) * width;
            const auto side1 = offsetPolyline(pts, closed, o1, pen.GetMiterLimit());
            auto side2 = offsetPolyline(pts, closed, o2, pen.GetMiterLimit());
            if (closed) {
                // A ring: one side forward, the other backward, so the winding rule leaves the middle empty.
                area.addPolygon(QPolygonF(QList<QPointF>(side1.begin(), side1.end())));
                area.closeSubpath();
                std::reverse(side2.begin(), side2.end());
                area.addPolygon(QPolygonF(QList<QPointF>(side2.begin(), side2.end())));
                area.closeSubpath();
            } else {
                QList<QPointF> band(side1.begin(), side1.end());
                band.append(QList<QPointF>(side2.rbegin(), side2.rend()));
                area.addPolygon(QPolygonF(band));
                area.closeSubpath();
            }
        }
    }
    return area;
}
