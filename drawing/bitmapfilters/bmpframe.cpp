// Window filters up to the picture's edges: strips along the edges, widened with copies of the edge pixels.
#include "drawing/bitmapfilters/bmpframe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace BmpPixels {

namespace {

// How a filter reads its source and runs on it and on a piece of it. PixelsOf(y, left, count, out) copies Count
// pixels of row Y from Left on, all within the source.
struct TFramedRun {
    int Width, Height;
    std::function<void(int y, int left, int count, uint32_t* out)> PixelsOf;
    std::function<void(QImage& result)> Whole;
    std::function<void(const QImage& piece, QImage& result)> Piece;
};

// The pixels of the source from (Left, Top) on, Width × Height of them; those beyond its edges copy the nearest edge
// pixel.
QImage EdgeExtended(const TFramedRun& run, int left, int top, int width, int height)
{
    QImage piece = NewFramedBitmap(width, height, 0); // every pixel is written below
    if (piece.isNull())
        return piece;
    // The columns that lie within the source, and those beyond its left and right edges.
    const int first = std::clamp(-left, 0, width);
    const int end = std::clamp(run.Width - left, first, width);
    for (int y = 0; y < height; ++y) {
        auto* to = reinterpret_cast<uint32_t*>(Row(piece, y));
        const int from = std::clamp(top + y, 0, run.Height - 1);
        if (end > first) {
            run.PixelsOf(from, left + first, end - first, to + first);
            std::fill(to, to + first, to[first]);
            std::fill(to + end, to + width, to[end - 1]);
        } else {
            // Wholly beyond one edge: that edge's pixel.
            uint32_t edge = 0;
            run.PixelsOf(from, left < 0 ? 0 : run.Width - 1, 1, &edge);
            std::fill(to, to + width, edge);
        }
    }
    return piece;
}

// The filter's answer for Result's pixels from (Left, Top) on, Width × Height of them, on a piece of the picture
// widened by Reach on every side.
void RunOnPiece(const TFramedRun& run, QImage& result, int reach, int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const QImage piece = EdgeExtended(run, left - reach, top - reach, width + 2 * reach, height + 2 * reach);
    QImage answer = NewBitmap(piece.width(), piece.height());
    if (piece.isNull() || answer.isNull())
        return;
    run.Piece(piece, answer);
    for (int y = 0; y < height; ++y)
        std::copy_n(Row(std::as_const(answer), reach + y) + 4 * reach, 4 * width, Row(result, top + y) + 4 * left);
}

void RunToTheEdges(const TFramedRun& run, QImage& result, int reach)
{
    if (result.isNull() || run.Width <= 0 || run.Height <= 0)
        return;
    const int width = run.Width, height = run.Height;
    if (reach <= 0) {
        run.Whole(result);
        return;
    }
    if (width <= 4 * reach || height <= 4 * reach) {
        RunOnPiece(run, result, reach, 0, 0, width, height);
        return;
    }
    run.Whole(result);
    RunOnPiece(run, result, reach, 0, 0, width, reach);
    RunOnPiece(run, result, reach, 0, height - reach, width, reach);
    RunOnPiece(run, result, reach, 0, reach, reach, height - 2 * reach);
    RunOnPiece(run, result, reach, width - reach, reach, reach, height - 2 * reach);
}

} // namespace

void RunToTheEdges(const QImage& source, QImage& result, int reach, const TWindowInterior& interior)
{
    if (source.isNull())
        return;
    RunToTheEdges({source.width(), source.height(),
                   [&](int y, int left, int count, uint32_t* out) {
                       std::memcpy(out, Row(source, y) + 4 * left, size_t(count) * 4);
                   },
                   [&](QImage& to) { interior(source, to); }, interior},
                  result, reach);
}

void RunToTheEdges(TStraightRows& source, QImage& result, int reach, const TRowsInterior& interior)
{
    if (source.isNull())
        return;
    RunToTheEdges({source.width(), source.height(),
                   [&](int y, int left, int count, uint32_t* out) { source.copyPixels(y, left, count, out); },
                   [&](QImage& to) { interior(source, to); },
                   [&](const QImage& piece, QImage& to) {
                       // A piece is straight already: its own rows serve.
                       TStraightRows rows(piece, 0);
                       interior(rows, to);
                   }},
                  result, reach);
}

} // namespace BmpPixels
