// Whole-bitmap pixel operations on 32-bit ARGB pictures.
#include "drawing/images/pixelops.h"

#include "drawing/gphelpers.h"
#include "platform/straightargb.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Changes alpha or colour of bitmaps in place and builds fitted copies. The in-place functions
// first bring the target to straight ARGB32, where colour is not multiplied by alpha, and then
// work through raw scan lines. In memory a pixel lies as blue, green, red, alpha, which is why
// byte offset 3 is alpha and 2 is red. Where two pictures meet, only their common top left area is
// touched.
constexpr double TileBytes = 10485760.0; // 10 MiB

} // namespace

std::vector<QRect> AlphaMaskTiles(int width, int height)
{
    // Counted in double, since width times height times 4 can exceed an int.
    const double n = double(width) * double(height) * 4.0;
    if (width <= 0 || height <= 0)
        return {};
    if (n <= TileBytes)
        return {QRect(0, 0, width, height)};
    // Both sides shrink by f, so a tile ends up well under the limit. For 4096 by 4096, f is
    // 0.15625 and tiles are 640 by 640: six full ones and a rest of 256 along each side, 49 in
    // all. Rounding up keeps a tile at least one pixel wide, so the loops advance.
    const double f = TileBytes / n;
    std::vector<QRect> tiles;
    int th = int(std::ceil(height * f));
    for (int y = 0; y < height;) {
        int tw = int(std::ceil(width * f));
        for (int x = 0; x < width;) {
            tiles.emplace_back(x, y, tw, th);
            x += tw;
            // The last tile is cut to what is left, so tiles neither overlap nor reach past the
            // edge.
            if (x + tw > width)
                tw = width - x;
        }
        y += th;
        if (y + th > height)
            th = height - y;
    }
    return tiles;
}

// The mask's red channel is an upper limit for alpha: the minimum can only lower it, so pixels
// that were already clear stay clear. Pixels outside the mask's area keep their alpha.
void ApplyAlphaMask(const QImage& mask, QImage& bitmap)
{
    if (mask.isNull() || bitmap.isNull())
        return;
    MakeStraightArgb32(bitmap);
    const QImage m = StraightArgb32(mask);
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

// Three bytes are copied per pixel, so dest keeps its own alpha, and its fully clear pixels keep
// their old colour too.
void CopyColorsToOpaquePixels(const QImage& source, QImage& dest)
{
    if (source.isNull() || dest.isNull())
        return;
    MakeStraightArgb32(dest);
    const QImage s = StraightArgb32(source);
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

// Both ends of the range count as inside, and the colour bytes remain under the zero alpha. Unlike
// KeyOutColorRange it leaves blended edge pixels as they are.
bool MakeColorRangeTransparent(QImage& bitmap, QRgb low, QRgb high)
{
    if (bitmap.isNull())
        return false;
    MakeStraightArgb32(bitmap);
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

// Clears the pixels in range, then treats opaque pixels beside them as possible blends of the key
// and the shape's colour. A blend gets the shape's colour with a matching alpha, so no fringe of
// the key colour remains.
bool KeyOutColorRange(QImage& bitmap, QRgb low, QRgb high, QRgb key)
{
    if (bitmap.isNull())
        return false;
    MakeStraightArgb32(bitmap);
    const int w = bitmap.width(), h = bitmap.height();
    const auto inRange = [&](QRgb p) {
        return qRed(p) >= qRed(low) && qRed(p) <= qRed(high) && qGreen(p) >= qGreen(low) && qGreen(p) <= qGreen(high)
               && qBlue(p) >= qBlue(low) && qBlue(p) <= qBlue(high);
    };
    // Marked for the whole picture beforehand, because the main loop also looks at neighbours it
    // has not reached yet.
    std::vector<uint8_t> keyed(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        for (int x = 0; x < w; ++x)
            keyed[size_t(y) * size_t(w) + size_t(x)] = inRange(line[x]);
    }
    // Neighbours are read from this copy; the bitmap itself already holds recoloured pixels above
    // and to the left.
    const QImage original = bitmap.copy();
    const auto pixelAt = [&](int x, int y) { return reinterpret_cast<const QRgb*>(original.constScanLine(y))[x]; };
    const auto fromKey = [&](QRgb p, int(&d)[3]) {
        d[0] = qRed(p) - qRed(key);
        d[1] = qGreen(p) - qGreen(key);
        d[2] = qBlue(p) - qBlue(key);
        return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    };
    // A blend may stray this far (per channel) from the line between the key colour and its neighbour's colour.
    constexpr double MaxStray = 24;
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (keyed[size_t(y) * size_t(w) + size_t(x)]) {
                line[x] &= 0x00FFFFFF;
                continue;
            }
            const QRgb p = line[x];
            // A pixel with partial alpha already carries its own edge and is left alone.
            if (qAlpha(p) != 255)
                continue;
            // The neighbour farthest from the key colour stands for the shape's own colour.
            bool besideKey = false;
            int dp[3], dq[3], d[3];
            const int distanceP = fromKey(p, dp);
            int farthest = distanceP;
            QRgb q = p;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
                    if (keyed[size_t(ny) * size_t(w) + size_t(nx)]) {
                        besideKey = true;
                        continue;
                    }
                    const QRgb n = pixelAt(nx, ny);
                    const int distance = fromKey(n, d);
                    if (qAlpha(n) == 255 && distance > farthest) {
                        farthest = distance;
                        q = n;
                    }
                }
            // Pixels away from the key area are inside the shape, and one with no farther
            // neighbour is itself the shape's colour; both stay opaque.
            if (!besideKey || q == p)
                continue;
            fromKey(q, dq);
            // Projects p onto the line from key to q. The divisor is the squared length of that
            // line and above zero, as q lies farther out than p. With a white key, black q and p
            // at 128 grey, the share is 127 / 255, so the pixel becomes black with alpha 127,
            // which over white looks like the old grey.
            const double share = double(dp[0] * dq[0] + dp[1] * dq[1] + dp[2] * dq[2]) / double(farthest);
            if (share >= 1)
                continue;
            // A share of zero or less points away from q. Far off the line it is a colour of its
            // own: with the same key and q, (200, 100, 100) strays about 67 in red and stays
            // opaque.
            bool blend = share > 0;
            for (int c = 0; c < 3 && blend; ++c)
                blend = std::abs(dp[c] - share * dq[c]) <= MaxStray;
            if (blend)
                line[x] = (q & 0x00FFFFFF) | (QRgb(std::nearbyint(share * 255)) << 24);
        }
    }
    return true;
}

QImage CreateFittedBitmap(const QImage& image, int width, int height)
{
    // At least one pixel each way, since a QImage with an empty side is null and could not be
    // painted on. A null picture leaves the result fully transparent.
    QImage result(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    result.fill(qRgba(255, 255, 255, 0));
    if (image.isNull())
        return result;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF place = FitRectF(TGPRectF(0, 0, float(image.width()), float(image.height())),
                                  TGPRectF(0, 0, float(width), float(height)))
                             .toQRectF();
    // Made smaller by averaging every pixel each new one covers: drawing it smaller samples only some columns and
    // rows, so a hairline of a large picture vanishes or breaks up.
    const QSize size(std::max(1, qRound(place.width())), std::max(1, qRound(place.height())));
    // The aspect ratio is already settled by the fitted rectangle; scaled only has to hit the
    // rounded size exactly.
    painter.drawImage(QPoint(qRound(place.x()), qRound(place.y())),
                      image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return result;
}
