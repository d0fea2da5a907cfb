// Copies and rings of a path composed on the device's pixels from one rasterisation of the path.
#include "fills/effectpixels.h"

#include "platform/gdiplus/gpgraphics.h"
#include "platform/gdiplus/gppath.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<bool> effectsInPixelsAllowed{true};

// From this resolution on an image counts as printed: its effects are painted path by path.
constexpr float PrintDpi = 300;
// A layer larger than this is left to painting path by path rather than held in memory.
constexpr double MaxLayerPixels = 16.0 * 1024 * 1024;
// Outlines are flattened this much finer than Qt flattens for the device (half a unit), as the raster
// engine's own strokes and fills are.
constexpr double OutlineFlattenScale = 4;

double pixelsPerUnit(const QTransform& t)
{
    return std::sqrt(std::abs(t.determinant()));
}

// Same scale along both axes without shear: a round pen stays round on the device. The layout window fits the page
// to whole pixels along each axis, so its scales differ by a few parts in ten thousand: a pen of a hundred pixels
// then misses its ellipse by a tenth of a pixel at most.
bool keepsCircles(const QTransform& t)
{
    constexpr double Tolerance = 1e-3;
    const double ax = std::hypot(t.m11(), t.m12()), ay = std::hypot(t.m21(), t.m22());
    const double dot = t.m11() * t.m21() + t.m12() * t.m22();
    return ax > 0 && std::abs(ax - ay) <= Tolerance * ax && std::abs(dot) <= Tolerance * ax * ay;
}

// The whole device pixels the layer may paint: Area within the device and the graphics' clip.
QRect layerRect(const TGPGraphics* graphics, const QRectF& area)
{
    const QPaintDevice* device = graphics->device();
    const QRect deviceRect(0, 0, device->width(), device->height());
    TGPRectF clip;
    graphics->GetClipBounds(clip);
    const QRectF clipRect = graphics->worldToDevice().mapRect(clip.toQRectF());
    return (area & clipRect).toAlignedRect() & deviceRect;
}

// Half of N rounded down, also below zero.
int floorHalf(int n)
{
    return n >= 0 ? n / 2 : -((1 - n) / 2);
}

bool tooLarge(const QRect& r)
{
    return double(r.width()) * double(r.height()) > MaxLayerPixels;
}

// Puts the layer (alpha per pixel of Rect) in Color's RGB over what the graphics holds, within its clip.
void drawLayer(TGPGraphics* graphics, const QRect& rect, const std::vector<float>& alpha, TARGB color)
{
    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    const float r = ARGBRed(color), g = ARGBGreen(color), b = ARGBBlue(color);
    for (int y = 0; y < rect.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float* a = alpha.data() + size_t(y) * size_t(rect.width());
        for (int x = 0; x < rect.width(); ++x) {
            const float v = a[x];
            line[x] = qRgba(int(r * v + 0.5f), int(g * v + 0.5f), int(b * v + 0.5f), int(255 * v + 0.5f));
        }
    }
    QPainter& painter = graphics->painter();
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(QTransform());
    painter.drawImage(rect.topLeft(), image);
    painter.setWorldTransform(world);
}

// Square of the distance from (PX, PY) to the segment A–B.
float segmentDistance2(double px, double py, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - a.x()) * dx + (py - a.y()) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - (a.x() + t * dx), ey = py - (a.y() + t * dy);
    return float(ex * ex + ey * ey);
}

// Share of a pixel whose centre lies Distance from the outline that a band of Half on either side of it covers,
// measured across the band.
float bandCoverage(float half, float distance)
{
    return std::max(0.0f, std::min(half, distance + 0.5f) - std::max(-half, distance - 0.5f));
}

bool allFiguresClosed(const TGPGraphicsPath& path)
{
    const auto& types = path.Types();
    for (size_t i = 0; i < types.size(); ++i)
        if ((i + 1 == types.size() || (types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart)
            && !(types[i] & PathPointTypeCloseSubpath))
            return false;
    return true;
}

} // namespace

bool EffectsInPixels(const TGPGraphics* Graphics)
{
    if (!effectsInPixelsAllowed || !Graphics)
        return false;
    const QPaintDevice* device = Graphics->device();
    if (!device || device->devicePixelRatio() != 1)
        return false;
    switch (device->devType()) {
    case QInternal::Image:
    case QInternal::Pixmap:
    case QInternal::Widget: break;
    default: return false;
    }
    if (!(Graphics->GetDpiX() < PrintDpi && Graphics->GetDpiY() < PrintDpi))
        return false;
    const QTransform t = Graphics->worldToDevice();
    return t.isAffine() && keepsCircles(t);
}

void AllowEffectsInPixels(bool Allow)
{
    effectsInPixelsAllowed = Allow;
}

bool FillPathCopiesInPixels(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color,
                            const std::vector<TPathCopy>& Copies)
{
    if (!Path || !EffectsInPixels(Graphics))
        return false;
    if (!Graphics->painter().isActive())
        return false;
    const QTransform toDevice = Graphics->shapeTransform();
    const QPainterPath path = Path->toQPainterPath();
    const QRectF shape = toDevice.mapRect(path.controlPointRect());
    if (Copies.empty() || shape.isEmpty())
        return true;
    // The coverage with a clear pixel all round, so that sampling next to it reads nothing.
    const QRect maskRect = shape.toAlignedRect().adjusted(-1, -1, 1, 1);
    std::vector<QPointF> shifts;
    QRectF reach;
    const QPointF origin = toDevice.map(QPointF(0, 0));
    for (const TPathCopy& copy : Copies) {
        shifts.push_back(toDevice.map(copy.Offset.toQPointF()) - origin);
        reach |= QRectF(maskRect).translated(shifts.back());
    }
    const QRect rect = layerRect(Graphics, reach);
    // The coverage is held at twice the resolution, four times the pixels.
    if (tooLarge(maskRect.adjusted(0, 0, maskRect.width(), maskRect.height())) || tooLarge(rect))
        return false;
    if (rect.isEmpty())
        return true;

    // The coverage at twice the device's resolution: a copy's pixel is the mean of the half pixels its square
    // covers at the copy's offset, which keeps the edges of copies between whole pixels close to a fill there.
    QImage mask(maskRect.size() * 2, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(toDevice * QTransform::fromTranslate(-maskRect.x(), -maskRect.y())
                       * QTransform::fromScale(2, 2));
        p.fillPath(path, Qt::black);
    }
    const int mw = mask.width(), mh = mask.height();
    std::vector<float> alpha(size_t(rect.width()) * size_t(rect.height()), 0.0f);
    for (size_t k = 0; k < Copies.size(); ++k) {
        const float copyAlpha = float(std::clamp(Copies[k].Alpha, 0, 255)) / (4 * 255.0f * 255.0f);
        // Layer pixel (x, y) covers half pixels from (2x + cx, 2y + cy) on: whole part and fraction, alike for
        // all; the square takes the first of its three columns and rows by 1 - fraction, the last by fraction.
        const double cx = 2 * (rect.x() - shifts[k].x() - maskRect.x());
        const double cy = 2 * (rect.y() - shifts[k].y() - maskRect.y());
        const int ix = int(std::floor(cx)), iy = int(std::floor(cy));
        const float fx = float(cx - ix), fy = float(cy - iy);
        // Only where all three columns and rows lie on the coverage; its outermost pixel all round is clear.
        const int x0 = std::max(0, -floorHalf(ix)), x1 = std::min(rect.width(), floorHalf(mw - 3 - ix) + 1);
        const int y0 = std::max(0, -floorHalf(iy)), y1 = std::min(rect.height(), floorHalf(mh - 3 - iy) + 1);
        for (int y = y0; y < y1; ++y) {
            const uchar* rows[3] = {mask.constScanLine(2 * y + iy) + ix, mask.constScanLine(2 * y + iy + 1) + ix,
                                    mask.constScanLine(2 * y + iy + 2) + ix};
            float* out = alpha.data() + size_t(y) * size_t(rect.width());
            for (int x = x0; x < x1; ++x) {
                const int u = 2 * x;
                float across[3];
                for (int r = 0; r < 3; ++r)
                    across[r] = rows[r][u] * (1 - fx) + rows[r][u + 1] + rows[r][u + 2] * fx;
                const float a = (across[0] * (1 - fy) + across[1] + across[2] * fy) * copyAlpha;
                out[x] = a + out[x] * (1 - a);
            }
        }
    }
    drawLayer(Graphics, rect, alpha, Color);
    return true;
}

bool StrokePathRingsInPixels(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color,
                             const std::vector<float>& Widths)
{
    if (!Path || !EffectsInPixels(Graphics) || !allFiguresClosed(*Path))
        return false;
    if (!Graphics->painter().isActive())
        return false;
    if (Widths.empty() || Path->GetPointCount() == 0 || ARGBAlpha(Color) == 0)
        return true;
    const QTransform toDevice = Graphics->shapeTransform();
    const double scale = pixelsPerUnit(toDevice);
    // Half of each ring's width on the device; a pen thinner than a pixel draws one pixel wide.
    std::vector<float> halves;
    float widest = 0;
    for (float width : Widths) {
        halves.push_back(float(std::max(double(width) * scale, 1.0) / 2));
        widest = std::max(widest, halves.back());
    }
    const float reach = widest + 1;
    const QTransform fine = toDevice * QTransform::fromScale(OutlineFlattenScale, OutlineFlattenScale);
    QList<QPolygonF> outline = Path->toQPainterPath().toSubpathPolygons(fine);
    QRectF bounds;
    for (QPolygonF& polygon : outline) {
        for (QPointF& p : polygon)
            p /= OutlineFlattenScale;
        bounds |= polygon.boundingRect();
    }
    const QRect rect = layerRect(Graphics, bounds.adjusted(-reach, -reach, reach, reach));
    if (tooLarge(rect))
        return false;
    if (rect.isEmpty())
        return true;

    // Distance of every pixel centre from the outline (its square while searching), as far as the widest ring
    // reaches.
    const int w = rect.width(), h = rect.height();
    std::vector<float> distance(size_t(w) * size_t(h), reach * reach);
    auto visitSegment = [&](const QPointF& a, const QPointF& b) {
        const int left = std::max(0, int(std::floor(std::min(a.x(), b.x()) - reach)) - rect.x());
        const int right = std::min(w - 1, int(std::ceil(std::max(a.x(), b.x()) + reach)) - rect.x());
        const int top = std::max(0, int(std::floor(std::min(a.y(), b.y()) - reach)) - rect.y());
        const int bottom = std::min(h - 1, int(std::ceil(std::max(a.y(), b.y()) + reach)) - rect.y());
        for (int y = top; y <= bottom; ++y) {
            float* line = distance.data() + size_t(y) * size_t(w);
            const double cy = rect.y() + y + 0.5;
            for (int x = left; x <= right; ++x)
                line[x] = std::min(line[x], segmentDistance2(rect.x() + x + 0.5, cy, a, b));
        }
    };
    for (const QPolygonF& polygon : outline) {
        for (qsizetype i = 1; i < polygon.size(); ++i)
            visitSegment(polygon[i - 1], polygon[i]);
        if (polygon.size() > 1 && polygon.front() != polygon.back())
            visitSegment(polygon.back(), polygon.front());
    }

    // Rings of one colour over each other: what lets through is the product of what each lets through.
    const float ringAlpha = float(ARGBAlpha(Color)) / 255.0f;
    std::vector<float> alpha(distance.size(), 0.0f);
    const float reach2 = reach * reach;
    for (size_t i = 0; i < distance.size(); ++i) {
        if (distance[i] >= reach2)
            continue;
        const float d = std::sqrt(distance[i]);
        float through = 1;
        for (float half : halves)
            through *= 1 - ringAlpha * bandCoverage(half, d);
        alpha[i] = 1 - through;
    }
    drawLayer(Graphics, rect, alpha, Color);
    return true;
}
