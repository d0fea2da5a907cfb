// Inverting drawing on the layout window's composed frame.
#include "document/fieldbase/framedrawing.h"

#include "document/fieldbase/fieldmath.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The frame's pixels as 32-bit words; other formats are converted once.
void ensure32Bit(QImage& Frame)
{
    const QImage::Format f = Frame.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        Frame.convertTo(QImage::Format_RGB32);
}

// The pixels of a line from a to b, both ends included (Bresenham).
void appendLinePixels(const QPoint& a, const QPoint& b, std::vector<QPoint>& out)
{
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        out.push_back(QPoint(x, y));
        if (x == b.x() && y == b.y())
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The part of the segment a-b inside Box (Liang-Barsky); False when none of it is.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& box)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}

} // namespace

void XorStretchGlyph(QImage& Frame, const QImage& Glyph, const QRect& DeviceRect)
{
    if (DeviceRect.isEmpty() || Glyph.isNull())
        return;
    const QRect visible = DeviceRect.intersected(Frame.rect());
    if (visible.isEmpty())
        return;
    ensure32Bit(Frame);
    const QImage scaled = Glyph.scaled(DeviceRect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(Frame.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(scaled.constScanLine(y - DeviceRect.top()));
        for (int x = visible.left(); x <= visible.right(); ++x)
            dst[x] ^= src[x - DeviceRect.left()] & 0x00FFFFFFu;
    }
}

void NotXorDottedPolyline(QImage& Frame, const std::vector<QPoint>& Points, QRgb PenColor)
{
    if (Points.size() < 2)
        return;
    ensure32Bit(Frame);
    // Lines are cut to the frame first: an outline may reach far beyond the window (or, from a damaged file,
    // beyond any screen), and only the visible pixels are walked.
    const QRectF box = QRectF(Frame.rect()).adjusted(-1, -1, 1, 1);
    std::vector<QPoint> line;
    for (size_t i = 1; i < Points.size(); ++i) {
        QPointF a = Points[i - 1], b = Points[i];
        if (clipSegment(a, b, box))
            appendLinePixels(QPoint(RoundClamped(a.x()), RoundClamped(a.y())),
                             QPoint(RoundClamped(b.x()), RoundClamped(b.y())), line);
    }
    QSet<quint64> seen;
    int dot = 0;
    const QRgb pen = PenColor & 0x00FFFFFFu;
    for (const QPoint& p : line) {
        const quint64 key = (quint64(quint32(p.x())) << 32) | quint32(p.y());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Every other pixel of the line is drawn.
        if (dot++ % 2 != 0 || !Frame.rect().contains(p))
            continue;
        QRgb& d = reinterpret_cast<QRgb*>(Frame.scanLine(p.y()))[p.x()];
        d = (d & 0xFF000000u) | (~(pen ^ d) & 0x00FFFFFFu);
    }
}

QTransform FlippedMap(const QTransform& Map, float Width, float Height)
{
    return QTransform(-1, 0, 0, -1, Width, Height) * Map;
}

double LayoutUnitsPerPixel(const QTransform& Map, double DevicePixelRatio)
{
    const double sx = std::hypot(Map.m11(), Map.m12()), sy = std::hypot(Map.m21(), Map.m22());
    if (sx <= 0 || sy <= 0)
        return 0;
    return std::max(DevicePixelRatio / sx, DevicePixelRatio / sy);
}

QRect DeviceRect(const QTransform& Map, const QRectF& LayoutRect)
{
    const QRectF r = Map.mapRect(LayoutRect);
    const int l = RoundClamped(r.left()), t = RoundClamped(r.top());
    const int rr = RoundClamped(r.right()), b = RoundClamped(r.bottom());
    return QRect(l, t, rr - l, b - t);
}
