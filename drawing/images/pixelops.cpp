// Whole-bitmap pixel operations on 32-bit ARGB pictures.
#include "drawing/images/pixelops.h"

#include "drawing/gphelpers.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double TileBytes = 10485760.0; // 10 MiB

void MakeArgb32(QImage& image)
{
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

std::vector<QRect> AlphaMaskTiles(int width, int height)
{
    const double n = double(width) * double(height) * 4.0;
    if (width <= 0 || height <= 0)
        return {};
    if (n <= TileBytes)
        return {QRect(0, 0, width, height)};
    const double f = TileBytes / n;
    std::vector<QRect> tiles;
    int th = int(std::ceil(height * f));
    for (int y = 0; y < height;) {
        int tw = int(std::ceil(width * f));
        for (int x = 0; x < width;) {
            tiles.emplace_back(x, y, tw, th);
            x += tw;
            if (x + tw > width)
                tw = width - x;
        }
        y += th;
        if (y + th > height)
            th = height - y;
    }
    return tiles;
}

void ApplyAlphaMask(const QImage& mask, QImage& bitmap)
{
    if (mask.isNull() || bitmap.isNull())
        return;
    MakeArgb32(bitmap);
    const QImage m = mask.format() == QImage::Format_ARGB32 ? mask : mask.convertToFormat(QImage::Format_ARGB32);
    const QRect common = QRect(QPoint(0, 0), m.size()).intersected(bitmap.rect());
    for (const QRect& tile : AlphaMaskTiles(common.width(), common.height())) {
        for (int y = tile.top(); y <= tile.bottom(); ++y) {
            const uchar* source = m.constScanLine(y) + 4 * tile.left();
            uchar* target = bitmap.scanLine(y) + 4 * tile.left();
            for (int x = 0; x < tile.width(); ++x)
                target[4 * x + 3] = std::min(target[4 * x + 3], source[4 * x + 2]);
        }
    }
}

void CopyColorsToOpaquePixels(const QImage& source, QImage& dest)
{
    if (source.isNull() || dest.isNull())
        return;
    MakeArgb32(dest);
    const QImage s = source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    const int width = std::min(s.width(), dest.width());
    const int height = std::min(s.height(), dest.height());
    for (int y = 0; y < height; ++y) {
        const uchar* from = s.constScanLine(y);
        uchar* to = dest.scanLine(y);
        for (int x = 0; x < width; ++x)
            if (to[4 * x + 3] != 0)
                std::copy_n(from + 4 * x, 3, to + 4 * x);
    }
}

bool MakeColorRangeTransparent(QImage& bitmap, QRgb low, QRgb high)
{
    if (bitmap.isNull())
        return false;
    MakeArgb32(bitmap);
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* p = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, p += 4) {
            if (p[2] >= qRed(low) && p[2] <= qRed(high) && p[1] >= qGreen(low) && p[1] <= qGreen(high)
                && p[0] >= qBlue(low) && p[0] <= qBlue(high))
                p[3] = 0;
        }
    }
    return true;
}

QImage CreateFittedBitmap(const QImage& image, int width, int height)
{
    QImage result(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    result.fill(qRgba(255, 255, 255, 0));
    if (image.isNull())
        return result;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const TGPRectF place = FitRectF(TGPRectF(0, 0, float(image.width()), float(image.height())),
                                    TGPRectF(0, 0, float(width), float(height)));
    painter.drawImage(place.toQRectF(), image);
    return result;
}
