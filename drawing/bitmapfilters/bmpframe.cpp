// Window filters up to the picture's edges: strips along the edges, widened with copies of the edge pixels.
#include "drawing/bitmapfilters/bmpframe.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace BmpPixels {

namespace {

// How a filter reads its source and runs on it and on a piece of it.
struct TFramedRun {
    int Width, Height;
    std::function<const uint8_t*(int y)> RowOf;
    std::function<void(QImage& result)> Whole;
    std::function<void(const QImage& piece, QImage& result)> Piece;
};

// The pixels of the source from (Left, Top) on, Width × Height of them; those beyond its edges copy the nearest edge
// pixel.
QImage EdgeExtended(const TFramedRun& run, int left, int top, int width, int height)
{
    QImage piece(width, height, QImage::Format_ARGB32);
    if (piece.isNull())
        return piece;
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(run.RowOf(std::clamp(top + y, 0, run.Height - 1)));
        auto* to = reinterpret_cast<uint32_t*>(Row(piece, y));
        for (int x = 0; x < width; ++x)
            to[x] = from[std::clamp(left + x, 0, run.Width - 1)];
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
    RunToTheEdges({source.width(), source.height(), [&](int y) { return Row(source, y); },
                   [&](QImage& to) { interior(source, to); }, interior},
                  result, reach);
}

void RunToTheEdges(TStraightRows& source, QImage& result, int reach, const TRowsInterior& interior)
{
    if (source.isNull())
        return;
    RunToTheEdges({source.width(), source.height(), [&](int y) { return Row(source, y); },
                   [&](QImage& to) { interior(source, to); },
                   [&](const QImage& piece, QImage& to) {
                       // A piece is straight already: its own rows serve.
                       TStraightRows rows(piece, 0);
                       interior(rows, to);
                   }},
                  result, reach);
}

} // namespace BmpPixels
