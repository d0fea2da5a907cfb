// Displacement effects on ARGB32 bitmaps.
#include "drawing/bitmapfilters/bmpdisplacement.h"

#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmppixels.h"
#include "foundation/random.h"

#include <algorithm>
#include <cstdlib>

using namespace BmpPixels;

namespace {

// Largest distortion the image dialog offers.
constexpr int MaxDistortion = 50;

// Moves pixels down by the offsets nextOffset produces, rows from the bottom up; alpha stays.
template <typename TNext>
void Ripple(QImage& bitmap, int amount, TNext nextOffset)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    // Halving the height keeps the moves inside the picture: while offsets stay within r, the
    // lowest target is row (height - r - 1) + r = height - 1. A height of 10 with amount 8 gives r
    // = 5, so rows 4 to 0 are moved, at most to row 9.
    const int r = std::min(height / 2, amount);
    if (r <= 0)
        return; // nothing moves, and the triangle rule would otherwise start below zero
    // A row writes only to itself or to rows below, which have already been read, so going upwards
    // keeps each source row unchanged until its turn.
    for (int y = height - r - 1; y >= 0; --y) {
        const uint8_t* src = Row(rows, y);
        nextOffset.StartRow();
        uint8_t o = 0; // the offset is an 8-bit value
        for (int x = 0; x < width; ++x) {
            uint8_t* dst = Row(rows, y + o) + 4 * x;
            dst[B] = src[4 * x + B];
            dst[G] = src[4 * x + G];
            dst[R] = src[4 * x + R];
            o = nextOffset(o, r);
        }
    }
}

// Ripple takes this object by value, but the reference still draws from the caller's generator,
// which must outlive the call.
struct TRandomOffset {
    TRandomGenerator& Generator;
    void StartRow() {}
    uint8_t operator()(uint8_t, int r) { return uint8_t(Generator.Random(r)); }
};

struct TToothOffset {
    void StartRow() {}
    uint8_t operator()(uint8_t o, int r) const
    {
        // With r = 3 the offsets along a row run 0, 1, 2, 3, 0, 1.
        ++o;
        return o > r ? 0 : o;
    }
};

// With r = 3 the offsets along a row run 0, 1, 2, 3, 2, 1, 0, 1, so neither turning point is
// repeated.
struct TTriangleOffset {
    bool Rising = true;
    void StartRow() { Rising = true; }
    uint8_t operator()(uint8_t o, int r)
    {
        if (Rising) {
            ++o;
            if (o > r) {
                Rising = false;
                o = uint8_t(r - 1);
            }
        } else {
            if (o == 0) {
                Rising = true;
                // The shared decrement below turns this into 1, the step that follows 0.
                o = 2;
            }
            --o;
        }
        return o;
    }
};

} // namespace

void BmpRippleRandom(QImage& bitmap, int amount)
{
    // A different picture on every call, but from a local generator: the program-wide sequence stays as it was.
    TRandomGenerator generator;
    generator.Randomize();
    Ripple(bitmap, amount, TRandomOffset{generator});
}

void BmpRippleTooth(QImage& bitmap, int amount)
{
    Ripple(bitmap, amount, TToothOffset{});
}

void BmpRippleTri(QImage& bitmap, int amount)
{
    Ripple(bitmap, amount, TTriangleOffset{});
}

void BmpTriangle(QImage& bitmap, int amount)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    // At least 5 makes h at least 2, so no remainder below divides by zero and x % u can equal 1.
    const int n = std::clamp(amount, 5, 1 << 20);
    const int h = n / 2;
    const int p = 2 * h;
    const int q = p + 1;
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(Row(rows, y));
        uint32_t held = row[0];
        int t = y % p;
        if (t > h)
            t = 2 * h - t;
        // t serves as a divisor, so the wave's zero becomes q. For amount 5 (h = 2, p = 4, q = 5),
        // t runs 5, 1, 2, 1 down the rows.
        if (t == 0)
            t = q;
        // For amount 5, u runs 4, 3, 2, 3, 4 down the rows and then repeats.
        const int u = h + std::abs(h - y % q);
        for (int x = 0; x < width; ++x) {
            if (x % t == 0)
                held = row[x];
            if (x % u == 1)
                held = row[x];
            // Samples further right read columns not yet written, so they still get original
            // pixels.
            row[x] = held;
        }
    }
}

void BmpMosaik(QImage& bitmap, int size)
{
    if (size < 2)
        return;
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    size = std::min(size, std::max(width, height)); // any larger block acts the same
    for (int by = 0; by < height; by += size) {
        // Blocks at the right and bottom edges are cut short: width 10 with size 4 gives columns
        // 0-3, 4-7 and 8-9.
        const int bottom = std::min(height, by + size);
        for (int bx = 0; bx < width; bx += size) {
            const int right = std::min(width, bx + size);
            uint8_t colour[3];
            std::copy_n(Row(rows, by) + 4 * bx, 3, colour);
            for (int y = by; y < bottom; ++y) {
                uint8_t* px = Row(rows, y) + 4 * bx;
                for (int x = bx; x < right; ++x, px += 4) {
                    px[B] = colour[B];
                    px[G] = colour[G];
                    px[R] = colour[R];
                }
            }
        }
    }
}

QImage BmpDistortion(const QImage& sourceImage, int amount)
{
    // The pixel indices p and q run over the whole picture, which needs rows stored without gaps.
    const QImage source = FlatArgb32Of(sourceImage);
    if (source.isNull())
        return QImage();
    const int a = std::clamp(amount, 0, MaxDistortion);
    const int m = 2 * a + 2;
    const int width = source.width();
    const int64_t count = int64_t(width) * source.height();
    QImage scattered = PictureCopy(source);
    const uint8_t* src = source.constBits();
    uint8_t* out = scattered.bits();
    TRandomGenerator& random = ProgramRandom();
    for (int64_t p = 0; p < count; ++p) {
        const int x = int(p % width);
        const int dx = a - random.Random(m);
        const int tx = x + dx;
        if (tx <= 0 || tx >= width)
            continue; // column 0 never receives a pixel
        // Drawn only once the column has passed, so reordering the draws or checks changes the
        // sequence used by later pixels.
        const int dy = a - random.Random(m);
        // The column check already rules out wrapping into a neighbouring row. With width 100, p =
        // 250, dx = 3 and dy = -1, q is 153: row 1, column 53.
        const int64_t q = p + int64_t(dy) * width + dx;
        if (q < 0 || q >= count)
            continue;
        // Reading from the untouched source keeps a pixel from being moved twice. Where several
        // land on one target the last wins, and targets never hit keep their own colour.
        std::copy_n(src + 4 * p, 3, out + 4 * q);
    }
    return BmpMedianFilter(scattered, 3);
}
