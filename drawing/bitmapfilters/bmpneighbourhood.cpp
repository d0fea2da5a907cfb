// Window-based filters on ARGB32 bitmaps.
#include "drawing/bitmapfilters/bmpneighbourhood.h"

#include "drawing/bitmapfilters/bmpconvolution.h"
#include "drawing/bitmapfilters/bmppixels.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

using namespace BmpPixels;

namespace {

// Largest windows the image dialog offers; stored layouts are held to them.
constexpr int MaxMeanSize = 19;
constexpr int MaxMedianSize = 9;
constexpr int MaxMorphologySize = 17;
constexpr int MaxColorAverageSize = 17;
constexpr double MinEdgeFactor = 0.125;
constexpr double MaxEdgeFactor = 3.0;
constexpr int MaxGaussianBlurCount = 30;

// The 3 x 3 brightness patterns (row by row from the top left, 1 = brighter than the mean) that mark an edge.
const std::array<bool, 512>& EdgeMaskTable()
{
    static const std::array<bool, 512> table = [] {
        static const char* const masks[16] = {
            "011011011", "000111111", "110110110", "111111000", "011011001", "100110110", "111011000", "111110000",
            "111011001", "100110111", "001011111", "111110100", "000011111", "000110111", "001011011", "110110100"};
        std::array<bool, 512> t{};
        for (const char* mask : masks) {
            int bits = 0;
            for (int i = 0; i < 9; ++i)
                if (mask[i] == '1')
                    bits |= 1 << i;
            t[size_t(bits)] = true;
        }
        return t;
    }();
    return table;
}

} // namespace

QImage BmpSmooth(const QImage& source, TSmoothingFilterType kind)
{
    switch (kind) {
    case sftGaussian3x3: return BmpConvolve(source, *GaussianKernel3x3(), 1.0f / 16, 0);
    case sftGaussian5x5: return BmpConvolve(source, *GaussianKernel5x5A(), 1.0f / 159, 0);
    // The 7 x 7 kernel sums to 140; dividing by 136 brightens slightly, which stored looks rely on.
    case sftGaussian7x7: return BmpConvolve(source, *GaussianKernel7x7(), 1.0f / 136, 0);
    case sftMedian3x3: return BmpMedianFilter(source, 3);
    case sftMedian5x5: return BmpMedianFilter(source, 5);
    case sftMedian7x7: return BmpMedianFilter(source, 7);
    case sftMedian9x9: return BmpMedianFilter(source, 9);
    case sftMean3x3: return BmpConvolve(source, *MeanKernel3x3(), 1.0f / 9, 0);
    case sftMean5x5: return BmpConvolve(source, *MeanKernel5x5(), 1.0f / 25, 0);
    case sftLowPass3x3: return BmpConvolve(source, *LowPassKernel3x3(), 1.0f / 16, 0);
    case sftLowPass5x5: return BmpConvolve(source, *LowPassKernel5x5(), 1.0f / 60, 0);
    case sftSharpen3x3: return BmpConvolve(source, *SharpenKernel3x3(), 1.0f / 8, 0);
    default: return source;
    }
}

namespace {

// Four running sums, one per byte of a pixel (B, G, R and the alpha, which the mean filter ignores).
struct TPixelSums {
#if defined(__SSE2__)
    __m128i v = _mm_setzero_si128();

    static __m128i widen(const uint8_t* p)
    {
        int32_t bytes;
        std::memcpy(&bytes, p, 4);
        const __m128i zero = _mm_setzero_si128();
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
    }
    void add(const uint8_t* p)
    {
        v = _mm_add_epi32(v, widen(p));
    }
    void slide(const uint8_t* in, const uint8_t* off)
    {
        v = _mm_add_epi32(v, _mm_sub_epi32(widen(in), widen(off)));
    }
    void store(int32_t* out) const
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    }
#else
    int32_t v[4] = {0, 0, 0, 0};

    void add(const uint8_t* p)
    {
        for (int c = 0; c < 4; ++c)
            v[c] += p[c];
    }
    void slide(const uint8_t* in, const uint8_t* off)
    {
        for (int c = 0; c < 4; ++c)
            v[c] += in[c] - off[c];
    }
    void store(int32_t* out) const
    {
        std::copy_n(v, 4, out);
    }
#endif
};

// The window sums of one row of the flattened pixel array from pixel Start on, four per pixel: the
// window slides along, adding the pixel that enters and taking off the one that leaves.
template <typename PixelAt>
void WindowSums(PixelAt pixelAt, int64_t start, int width, int h, int32_t* out)
{
    TPixelSums s;
    for (int dx = -h; dx <= h; ++dx)
        s.add(pixelAt(start + dx));
    for (int x = 0; x < width; ++x) {
        s.store(out + 4 * x);
        s.slide(pixelAt(start + x + h + 1), pixelAt(start + x - h));
    }
}

} // namespace

QImage BmpMeanFilter(const QImage& sourceImage, int size)
{
    const QImage source = FlatArgb32Of(sourceImage);
    if (source.isNull())
        return QImage();
    // Every pixel is written below, so the new bitmap needs no clearing first.
    QImage result(source.width(), source.height(), QImage::Format_ARGB32);
    if (result.isNull())
        return result;
    size = std::clamp(size, 1, MaxMeanSize); // an even size keeps its (size + 1)² window over size²
    const int width = source.width();
    const int height = source.height();
    const int h = size / 2;
    const int window = 2 * h + 1;
    const double f = 1.0 / (double(size) * size);
    const int64_t last = int64_t(width) * height - 1;
    const uint8_t* pixels = source.constBits();

    // Window sums of one virtual row y' (-h .. height - 1 + h) of the flattened array. Only the first
    // and last rows reach past the ends of the array and need their reads clamped.
    auto horizontalSums = [&](int virtualRow, int32_t* out) {
        const int64_t start = int64_t(virtualRow) * width;
        if (start - h >= 0 && start + width + h <= last)
            WindowSums([pixels](int64_t c) { return pixels + 4 * c; }, start, width, h, out);
        else
            WindowSums([pixels, last](int64_t c) { return pixels + 4 * std::clamp<int64_t>(c, 0, last); }, start, width,
                       h, out);
    };

    // A ring of the window's horizontal sums and their running vertical total.
    const size_t n = size_t(4) * width;
    std::vector<int32_t> ring(size_t(window) * n);
    std::vector<int32_t> total(n, 0);
    auto slot = [&](int virtualRow) { return ring.data() + size_t((virtualRow + h) % window) * n; };
    for (int vr = -h; vr <= h; ++vr) {
        int32_t* row = slot(vr);
        horizontalSums(vr, row);
        for (size_t i = 0; i < n; ++i)
            total[i] += row[i];
    }
    for (int y = 0; y < height; ++y) {
        int32_t* __restrict t = total.data();
        if (y > 0) {
            // The incoming row takes the slot of the leaving one.
            int32_t* __restrict sums = slot(y + h);
            for (size_t i = 0; i < n; ++i)
                t[i] -= sums[i];
            horizontalSums(y + h, sums);
            for (size_t i = 0; i < n; ++i)
                t[i] += sums[i];
        }
        // Sums are never negative, so only the top needs clamping; alpha is the source's.
        const uint8_t* __restrict src = Row(source, y);
        uint8_t* __restrict out = Row(result, y);
        for (size_t i = 0; i < n; ++i)
            out[i] = uint8_t(std::min(int(f * t[i]), 255));
        for (int x = 0; x < width; ++x)
            out[4 * x + A] = src[4 * x + A];
    }
    return result;
}

namespace {

// Keeps, per column, the K smallest values seen so far in ascending order (planes of n entries):
// each new value sinks to its place without branches, so the loop over the columns vectorises.
template <int K, typename TValue>
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void InsertRanks(int32_t* __restrict smallest, const TValue* __restrict values, int n)
{
    for (int x = 0; x < n; ++x) {
        int32_t v = int32_t(values[x]); // alpha in the top byte: compared signed
        for (int i = 0; i < K; ++i) {
            const int32_t current = smallest[size_t(i) * n + x];
            smallest[size_t(i) * n + x] = std::min(current, v);
            v = std::max(current, v);
        }
    }
}

// The K smallest of a window are among the K smallest of each of its columns: those are found once per
// column and row, and then merged per pixel, which takes fewer steps than the whole window for K >= 3.
template <int K>
void MedianRows(const QImage& source, QImage& result)
{
    constexpr int h = K - 1;
    constexpr int window = 2 * h + 1;
    const int width = source.width();
    const int inner = width - 2 * h;
    std::vector<int32_t> columns(static_cast<size_t>(K) * width);
    std::vector<int32_t> smallest(static_cast<size_t>(K) * inner);
    for (int y = h; y < source.height() - h; ++y) {
        std::fill(smallest.begin(), smallest.end(), INT32_MAX);
        if constexpr (K >= 3) {
            std::fill(columns.begin(), columns.end(), INT32_MAX);
            for (int dy = -h; dy <= h; ++dy)
                InsertRanks<K>(columns.data(), reinterpret_cast<const uint32_t*>(Row(source, y + dy)), width);
            for (int r = 0; r < K; ++r)
                for (int dx = 0; dx < window; ++dx)
                    InsertRanks<K>(smallest.data(), columns.data() + size_t(r) * width + dx, inner);
        } else {
            for (int dy = -h; dy <= h; ++dy) {
                const auto* row = reinterpret_cast<const uint32_t*>(Row(source, y + dy));
                for (int dx = 0; dx < window; ++dx)
                    InsertRanks<K>(smallest.data(), row + dx, inner);
            }
        }
        auto* out = reinterpret_cast<uint32_t*>(Row(result, y)) + h;
        const int32_t* answer = smallest.data() + size_t(h) * inner;
        for (int x = 0; x < inner; ++x)
            out[x] = uint32_t(answer[x]);
    }
}

} // namespace

QImage BmpMedianFilter(const QImage& sourceImage, int size)
{
    const QImage source = Argb32Of(sourceImage);
    QImage result = NewBitmap(source.width(), source.height());
    if (result.isNull())
        return result;
    // The answer is the (h + 1)-th smallest of the window, h = size div 2: for size 3 the second of nine.
    const int h = (ClampOddSize(size, 1, MaxMedianSize) - 1) / 2;
    if (source.width() <= 2 * h || source.height() <= 2 * h)
        return result;
    switch (h) {
    case 0: MedianRows<1>(source, result); break;
    case 1: MedianRows<2>(source, result); break;
    case 2: MedianRows<3>(source, result); break;
    case 3: MedianRows<4>(source, result); break;
    default: MedianRows<5>(source, result); break;
    }
    return result;
}

namespace {

// out[j] = extreme of out[j] and in[j], byte by byte; separate pointers so the loop vectorises.
template <bool Erode>
void Combine(uint8_t* __restrict out, const uint8_t* __restrict in, int n)
{
    for (int j = 0; j < n; ++j)
        out[j] = Erode ? std::min(out[j], in[j]) : std::max(out[j], in[j]);
}

// The square window's extreme is the vertical extreme of horizontal extremes. Rows keep the four bytes
// of every pixel (alpha is carried along unused) so that whole rows combine at once.
template <bool Erode>
void Morphology(const QImage& source, QImage& result, int h, const bool apply[3])
{
    const int window = 2 * h + 1;
    const int inner = source.width() - 2 * h;
    const int bytes = 4 * inner;
    std::vector<uint8_t> ring(size_t(window) * bytes);
    std::vector<uint8_t> extreme(static_cast<size_t>(bytes));
    auto slot = [&](int y) { return ring.data() + size_t(y % window) * bytes; };
    auto horizontal = [&](int y) {
        const uint8_t* src = Row(source, y);
        uint8_t* out = slot(y);
        std::copy_n(src, bytes, out);
        for (int dx = 1; dx < window; ++dx)
            Combine<Erode>(out, src + 4 * dx, bytes);
    };
    for (int y = 0; y < window - 1; ++y)
        horizontal(y);
    for (int y = h; y < source.height() - h; ++y) {
        horizontal(y + h);
        std::copy_n(slot(y - h), bytes, extreme.data());
        for (int dy = -h + 1; dy <= h; ++dy)
            Combine<Erode>(extreme.data(), slot(y + dy), bytes);
        const uint8_t* src = Row(source, y) + 4 * h;
        uint8_t* out = Row(result, y) + 4 * h;
        for (int j = 0; j < bytes; j += 4) {
            for (int c = 0; c < 3; ++c)
                out[j + c] = apply[c] ? extreme[size_t(j + c)] : src[j + c];
            out[j + A] = src[j + A];
        }
    }
}

} // namespace

QImage BmpDilateErode(const QImage& sourceImage, int size, bool erode, bool applyBlue, bool applyGreen, bool applyRed)
{
    const QImage source = Argb32Of(sourceImage);
    QImage result = NewBitmap(source.width(), source.height());
    if (result.isNull())
        return result;
    const int h = (ClampOddSize(size, 1, MaxMorphologySize) - 1) / 2;
    if (source.width() <= 2 * h || source.height() <= 2 * h)
        return result;
    const bool apply[3] = {applyBlue, applyGreen, applyRed};
    if (erode)
        Morphology<true>(source, result, h, apply);
    else
        Morphology<false>(source, result, h, apply);
    return result;
}

QImage BmpColorAverage(const QImage& sourceImage, int size, bool applyBlue, bool applyGreen, bool applyRed,
                       TColorShiftType shift)
{
    const QImage source = Argb32Of(sourceImage);
    QImage result = NewBitmap(source.width(), source.height());
    if (result.isNull())
        return result;
    size = ClampOddSize(size, 1, MaxColorAverageSize); // a size of 0 from a damaged layout would divide by zero
    const int h = (size - 1) / 2;
    const int width = source.width();
    const int height = source.height();
    if (width <= 2 * h || height <= 2 * h)
        return result;
    const bool apply[3] = {applyBlue, applyGreen, applyRed};

    // Column sums over the window's rows, moved down one row at a time.
    std::vector<int> columns(size_t(3) * width, 0);
    auto addRow = [&](int y, int sign) {
        const uint8_t* src = Row(source, y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                columns[size_t(3 * x + c)] += sign * src[4 * x + c];
    };
    for (int y = 0; y < 2 * h; ++y)
        addRow(y, 1);
    for (int y = h; y < height - h; ++y) {
        addRow(y + h, 1);
        if (y > h)
            addRow(y - h - 1, -1);
        const uint8_t* src = Row(source, y);
        uint8_t* out = Row(result, y);
        int sum[3] = {0, 0, 0};
        for (int x = 0; x < 2 * h; ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += columns[size_t(3 * x + c)];
        for (int x = h; x < width - h; ++x) {
            for (int c = 0; c < 3; ++c)
                sum[c] += columns[size_t(3 * (x + h) + c)];
            uint8_t v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = apply[c] ? uint8_t(sum[c] / size) : src[4 * x + c]; // only the low 8 bits are kept
            uint8_t* px = out + 4 * x;
            // clang-format off
            switch (shift) {
            case cstNone: px[B] = v[0]; px[G] = v[1]; px[R] = v[2]; break;
            case cstShiftLeft: px[B] = v[1]; px[G] = v[2]; px[R] = v[0]; break;
            case cstShiftRight: px[B] = v[2]; px[G] = v[0]; px[R] = v[1]; break;
            default: break;  // an unknown shift writes no colour
            }
            // clang-format on
            px[A] = src[4 * x + A];
            for (int c = 0; c < 3; ++c)
                sum[c] -= columns[size_t(3 * (x - h) + c)];
        }
    }
    return result;
}

QImage BmpBooleanEdges(const QImage& sourceImage, double factor)
{
    const QImage source = FlatArgb32Of(sourceImage);
    if (source.isNull())
        return QImage();
    QImage result = source.copy();
    const int width = source.width();
    const int64_t count = int64_t(width) * source.height();
    factor = ClampDouble(factor, MinEdgeFactor, MaxEdgeFactor);
    std::array<uint8_t, 256> scaled;
    for (int v = 0; v < 256; ++v)
        scaled[size_t(v)] = uint8_t(ClampByteTrunc(v * factor));

    const uint8_t* src = source.constBits();
    std::vector<uint16_t> brightness(static_cast<size_t>(count));
    for (int64_t p = 0; p < count; ++p)
        brightness[size_t(p)] = uint16_t(src[4 * p + B] + src[4 * p + G] + src[4 * p + R]);

    const auto& edgeMasks = EdgeMaskTable();
    const int64_t offsets[9] = {-width - 1, -width, -width + 1, -1, 0, 1, width - 1, width, width + 1};
    uint8_t* out = result.bits();
    for (int64_t p = 0; p < count; ++p) {
        // Window on the flattened array: it wraps into the neighbouring rows and repeats the first and last pixel.
        int values[9];
        const bool inside = p - width - 1 >= 0 && p + width + 1 < count;
        int sum = 0;
        for (int i = 0; i < 9; ++i) {
            const int64_t q = inside ? p + offsets[i] : std::clamp<int64_t>(p + offsets[i], 0, count - 1);
            values[i] = brightness[size_t(q)];
            sum += values[i];
        }
        const int mean = sum / 9;
        int pattern = 0;
        for (int i = 0; i < 9; ++i)
            if (values[i] > mean)
                pattern |= 1 << i;
        if (edgeMasks[size_t(pattern)]) {
            uint8_t* px = out + 4 * p;
            px[B] = scaled[px[B]];
            px[G] = scaled[px[G]];
            px[R] = scaled[px[R]];
        }
    }
    return result;
}

QImage BmpFuzzyBlur(const QImage& source, int size, double factor1, double factor2)
{
    return BmpBooleanEdges(BmpMeanFilter(BmpBooleanEdges(source, factor1), size), factor2);
}

void BmpSplitBlur(QImage& bitmap, int distance)
{
    if (distance <= 0 || !PrepareInPlace(bitmap))
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int d = std::min(distance, std::max(width, height)); // any larger distance acts the same
    // Rows and columns beyond the picture read its edge rows and columns, so nothing from the far side
    // (sky on the grass) comes in and the picture is blurred up to its edges.
    for (int y = 0; y < height; ++y) {
        const uint8_t* up = Row(bitmap, std::max(y - d, 0));
        const uint8_t* low = Row(bitmap, std::min(y + d, height - 1));
        uint8_t* row = Row(bitmap, y);
        // In place on purpose: pixels above and to the left may already be blurred.
        for (int x = 0; x < width; ++x) {
            const int left = std::max(x - d, 0);
            const int right = std::min(x + d, width - 1);
            for (int c = 0; c < 4; ++c)
                row[4 * x + c] =
                    uint8_t((up[4 * left + c] + low[4 * left + c] + up[4 * right + c] + low[4 * right + c]) / 4);
        }
    }
}

namespace {

constexpr int GaussianBlurDistance = 3;

int GaussianBlurPasses(int count)
{
    return std::max(0, std::min(count, MaxGaussianBlurCount) + 1);
}

} // namespace

void BmpGaussianBlur(QImage& bitmap, int count)
{
    for (int i = GaussianBlurPasses(count); i > 0; --i)
        BmpSplitBlur(bitmap, GaussianBlurDistance);
}

int BmpGaussianBlurReach(int count)
{
    return GaussianBlurPasses(count) * GaussianBlurDistance;
}

void BmpEmboss(QImage& bitmap)
{
    if (!PrepareInPlace(bitmap))
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    // Past the right and bottom edges the edge pixels stand in, so the relief reaches every pixel. The
    // neighbour lies right of or below the pixel, so it still holds its value from before the call.
    for (int y = 0; y < height; ++y) {
        uint8_t* row = Row(bitmap, y);
        const uint8_t* below = Row(bitmap, std::min(y + 1, height - 1));
        for (int x = 0; x < width; ++x) {
            const uint8_t* n = below + 4 * std::min(x + 3, width - 1);
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = uint8_t((row[4 * x + c] + 255 - n[c]) / 2);
        }
    }
}
