// Window filters up to the picture's edges: strips along the edges, widened with copies of the edge pixels.
#include "drawing/bitmapfilters/bmpframe.h"

#include "drawing/bitmapfilters/bmppixels.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace BmpPixels {

namespace {

// The pixels of Source from (Left, Top) on, Width × Height of them; those beyond its edges copy the nearest edge
// pixel.
QImage EdgeExtended(const QImage& source, int left, int top, int width, int height)
{
    QImage piece(width, height, QImage::Format_ARGB32);
    if (piece.isNull())
        return piece;
    const int lastX = source.width() - 1, lastY = source.height() - 1;
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(Row(source, std::clamp(top + y, 0, lastY)));
        auto* to = reinterpret_cast<uint32_t*>(Row(piece, y));
        for (int x = 0; x < width; ++x)
            to[x] = from[std::clamp(left + x, 0, lastX)];
    }
    return piece;
}

// Interior's answer for Result's pixels from (Left, Top) on, Width × Height of them, on a piece of the picture
// widened by Reach on every side.
void RunOnPiece(const QImage& source, QImage& result, int reach, const TWindowInterior& interior, int left, int top,
                int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const QImage piece = EdgeExtended(source, left - reach, top - reach, width + 2 * reach, height + 2 * reach);
    QImage answer = NewBitmap(piece.width(), piece.height());
    if (piece.isNull() || answer.isNull())
        return;
    interior(piece, answer);
    for (int y = 0; y < height; ++y)
        std::copy_n(Row(std::as_const(answer), reach + y) + 4 * reach, 4 * width, Row(result, top + y) + 4 * left);
}

} // namespace

void RunToTheEdges(const QImage& source, QImage& result, int reach, const TWindowInterior& interior)
{
    if (source.isNull() || result.isNull())
        return;
    const int width = source.width(), height = source.height();
    if (reach <= 0) {
        interior(source, result);
        return;
    }
    if (width <= 4 * reach || height <= 4 * reach) {
        RunOnPiece(source, result, reach, interior, 0, 0, width, height);
        return;
    }
    interior(source, result);
    RunOnPiece(source, result, reach, interior, 0, 0, width, reach);
    RunOnPiece(source, result, reach, interior, 0, height - reach, width, reach);
    RunOnPiece(source, result, reach, interior, 0, reach, reach, height - 2 * reach);
    RunOnPiece(source, result, reach, interior, width - reach, reach, reach, height - 2 * reach);
}

} // namespace BmpPixels
