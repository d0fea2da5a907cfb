// Window-based filters on ARGB32 bitmaps.
#include "drawing/bitmapfilters/bmpneighbourhood.h"

#include "drawing/bitmapfilters/bmpconvolution.h"
#include "drawing/bitmapfilters/bmpframe.h"
#include "drawing/bitmapfilters/bmppixels.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>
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
    QImage result = NewFramedBitmap(source.width(), source.height(), 0);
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

// Sorted lists of the smallest values of a run of pixels, one list per column, kept as planes: entry i of
// every column's list lies in plane i (Stride values apart). Pixels are whole ARGB values compared signed.
struct TRankPlanes {
    int32_t* Data;
    size_t Stride;
};
struct TConstRankPlanes {
    const int32_t* Data;
    size_t Stride;
};

// Entry I of column X's list.
struct TRankColumn {
    const int32_t* Data;
    size_t Stride;
    size_t X;

    int32_t operator[](int i) const { return Data[size_t(i) * Stride + X]; }
};

// The J-th smallest (from 0) of two sorted lists is the least, over every way to take J + 1 values from their
// fronts, of the last value taken. I values from A and J + 1 - I from B, for every possible I from this one on.
template <int KA, int KB, int J, int I = std::max(0, J + 1 - KB)>
[[gnu::always_inline]] inline int32_t NthOfTwo(TRankColumn a, TRankColumn b)
{
    int32_t last;
    if constexpr (I == 0)
        last = b[J];
    else if constexpr (I == J + 1)
        last = a[J];
    else
        last = std::max(a[I - 1], b[J - I]);
    if constexpr (I < std::min(J + 1, KA))
        return std::min(last, NthOfTwo<KA, KB, J, I + 1>(a, b));
    else
        return last;
}

// Entries J and on of the KO smallest of the lists A (KA values) and B (KB values).
template <int KA, int KB, int KO, int J = 0>
[[gnu::always_inline]] inline void StoreMerged(TRankColumn a, TRankColumn b, int32_t* out, size_t stride)
{
    out[size_t(J) * stride] = NthOfTwo<KA, KB, J>(a, b);
    if constexpr (J + 1 < KO)
        StoreMerged<KA, KB, KO, J + 1>(a, b, out, stride);
}

// Out = the KO smallest of the lists A and B, column by column, for Count columns: branch-free minima and
// maxima, spelt out per list entry, so the loop over the columns vectorises. Out never overlaps A or B, which
// the compiler cannot see through the planes' strides.
template <int KA, int KB, int KO>
FWK_PIXEL_LOOP void MergeRanksLoop(TConstRankPlanes a, TConstRankPlanes b, TRankPlanes out, int count)
{
    static_assert(KO <= KA + KB);
    int32_t* po = out.Data;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC ivdep
#endif
    for (int x = 0; x < count; ++x)
        StoreMerged<KA, KB, KO>({a.Data, a.Stride, size_t(x)}, {b.Data, b.Stride, size_t(x)}, po + x, out.Stride);
}

template <int KA, int KB, int KO>
void MergeRanks(TConstRankPlanes a, TConstRankPlanes b, TRankPlanes out, int count)
{
    RunPixelLoop<MergeRanksLoop<KA, KB, KO>>(a, b, out, count);
}

// The K-th smallest of the lists A and B (K values each), column by column: the answer of the rank filter.
template <int K>
FWK_PIXEL_LOOP void KthOfMergeLoop(TConstRankPlanes a, TConstRankPlanes b, uint32_t* __restrict out, int count)
{
    for (int x = 0; x < count; ++x)
        out[x] = uint32_t(NthOfTwo<K, K, K - 1>({a.Data, a.Stride, size_t(x)}, {b.Data, b.Stride, size_t(x)}));
}

template <int K>
void KthOfMerge(TConstRankPlanes a, TConstRankPlanes b, uint32_t* out, int count)
{
    RunPixelLoop<KthOfMergeLoop<K>>(a, b, out, count);
}

constexpr int HighestPowerOfTwo(int n)
{
    int p = 1;
    while (2 * p <= n)
        p *= 2;
    return p;
}

// The rank filter keeps the K-th smallest of a window of W = 2K - 1 rows and columns. The K smallest of a
// window are the K smallest of the K smallest of its parts, and windows next to each other share most of
// their parts: runs of 2, 4 and 8 rows (or columns) are merged from runs half as long, once each, and a
// window is put together from the runs of its length's binary digits. So a pixel costs a few list merges
// however large the window.
template <int K>
class TRankFilter {
public:
    static constexpr int W = 2 * K - 1;

    TRankFilter(const QImage& source, QImage& result) : FSource(source), FResult(result), FWidth(source.width())
    {
        // Only the run lengths the window has room for.
        for (int level = 0; 2 << level <= W; ++level) {
            FRows[level].resize(size_t(W) * K * FWidth);
            FColumns[level].resize(size_t(K) * FWidth);
        }
        for (std::vector<int32_t>& list : FLists)
            list.resize(size_t(K) * FWidth);
        for (std::vector<int32_t>& list : FMerged)
            list.resize(size_t(K) * FWidth);
        for (int level = Levels, at = 0; level >= 0; --level)
            if (W & (1 << level)) {
                FParts.emplace_back(level, at);
                at += 1 << level;
            }
        for (auto& tags : FRowTags)
            std::fill(std::begin(tags), std::end(tags), -1);
    }

    void Run()
    {
        for (int y = K - 1; y < FSource.height() - (K - 1); ++y) {
            const TConstRankPlanes column = WindowRows<W>(y - (K - 1), 0);
            WindowColumns(column, reinterpret_cast<uint32_t*>(Row(FResult, y)) + (K - 1));
        }
    }

private:
    static constexpr int Levels = 3; // runs of 2, 4 and 8

    static constexpr int LevelOf(int p) { return p == 2 ? 0 : p == 4 ? 1 : 2; }

    // The min(P, K) smallest of rows R .. R + P - 1, per column; kept in a ring of W entries per run length,
    // enough for every run a window of W rows asks for.
    template <int P>
    TConstRankPlanes RowRun(int r)
    {
        if constexpr (P == 1) {
            return {reinterpret_cast<const int32_t*>(Row(FSource, r)), 0};
        } else {
            constexpr int level = LevelOf(P);
            const int slot = r % W;
            int32_t* data = FRows[level].data() + size_t(slot) * K * FWidth;
            if (FRowTags[level][slot] != r) {
                const TConstRankPlanes first = RowRun<P / 2>(r);
                const TConstRankPlanes second = RowRun<P / 2>(r + P / 2);
                MergeRanks<std::min(P / 2, K), std::min(P / 2, K), std::min(P, K)>(first, second,
                                                                                   {data, size_t(FWidth)}, FWidth);
                FRowTags[level][slot] = r;
            }
            return {data, size_t(FWidth)};
        }
    }

    // The min(N, K) smallest of the N rows from R on, per column: the runs of N's binary digits, merged.
    template <int N>
    TConstRankPlanes WindowRows(int r, int list)
    {
        constexpr int P = HighestPowerOfTwo(N);
        const TConstRankPlanes run = RowRun<P>(r);
        if constexpr (N == P) {
            return run;
        } else {
            const TConstRankPlanes rest = WindowRows<N - P>(r + P, 1 - list);
            int32_t* out = FLists[size_t(list)].data();
            MergeRanks<std::min(P, K), std::min(N - P, K), std::min(N, K)>(run, rest, {out, size_t(FWidth)}, FWidth);
            return {out, size_t(FWidth)};
        }
    }

    // Every answer of one row: the K-th smallest of W neighbouring column lists. The runs of 2, 4 and 8
    // column lists are made for every start that leaves room for them, then the window's runs are merged.
    void WindowColumns(TConstRankPlanes columns, uint32_t* out)
    {
        const int count = FWidth - W + 1;
        TConstRankPlanes runs[Levels + 1] = {columns};
        for (int level = 1, p = 2; p <= W; ++level, p *= 2) {
            int32_t* data = FColumns[size_t(level - 1)].data();
            const TConstRankPlanes half = runs[level - 1];
            MergeRanks<K, K, K>(half, {half.Data + p / 2, half.Stride}, {data, size_t(FWidth)}, FWidth - p + 1);
            runs[level] = {data, size_t(FWidth)};
        }
        // The window's runs, longest first, each starting after the one before.
        const std::vector<std::pair<int, int>>& parts = FParts;
        auto runAt = [&](size_t part) {
            const TConstRankPlanes run = runs[parts[part].first];
            return TConstRankPlanes{run.Data + parts[part].second, run.Stride};
        };
        if (parts.size() == 1) {
            const TConstRankPlanes run = runAt(0);
            std::copy_n(reinterpret_cast<const uint32_t*>(run.Data) + size_t(K - 1) * run.Stride, count, out);
            return;
        }
        TConstRankPlanes sofar = runAt(0);
        for (size_t part = 1; part + 1 < parts.size(); ++part) {
            int32_t* data = FMerged[part % 2].data();
            MergeRanks<K, K, K>(sofar, runAt(part), {data, size_t(FWidth)}, count);
            sofar = {data, size_t(FWidth)};
        }
        KthOfMerge<K>(sofar, runAt(parts.size() - 1), out, count);
    }

    const QImage& FSource;
    QImage& FResult;
    const int FWidth;
    std::vector<int32_t> FRows[Levels];
    int FRowTags[Levels][W];
    std::vector<int32_t> FColumns[Levels];
    std::vector<int32_t> FLists[2];
    std::vector<int32_t> FMerged[2];
    std::vector<std::pair<int, int>> FParts; // the window's runs: level, first column
};

} // namespace

QImage BmpMedianFilter(const QImage& sourceImage, int size)
{
    const QImage source = Argb32Of(sourceImage);
    // The answer is the (h + 1)-th smallest of the window, h = size div 2: for size 3 the second of nine.
    const int h = (ClampOddSize(size, 1, MaxMedianSize) - 1) / 2;
    QImage result = NewBitmap(source.width(), source.height());
    if (result.isNull())
        return result;
    RunToTheEdges(source, result, h, [h](const QImage& from, QImage& to) {
        switch (h) {
        case 0: TRankFilter<1>(from, to).Run(); break;
        case 1: TRankFilter<2>(from, to).Run(); break;
        case 2: TRankFilter<3>(from, to).Run(); break;
        case 3: TRankFilter<4>(from, to).Run(); break;
        default: TRankFilter<5>(from, to).Run(); break;
        }
    });
    return result;
}

namespace {

// out[j] = extreme of a[j] and b[j], byte by byte; A and B may overlap, as they only are read.
template <bool Erode>
FWK_PIXEL_LOOP void ExtremesLoop(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b,
                                 int n)
{
    for (int j = 0; j < n; ++j)
        out[j] = Erode ? std::min(a[j], b[j]) : std::max(a[j], b[j]);
}

template <bool Erode>
void Extremes(uint8_t* out, const uint8_t* a, const uint8_t* b, int n)
{
    RunPixelLoop<ExtremesLoop<Erode>>(out, a, b, n);
}

// out[j] = extreme of a[j], b[j] and c[j], byte by byte; the inputs may overlap, as they only are read.
template <bool Erode>
FWK_PIXEL_LOOP void Extremes3Loop(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b,
                                  const uint8_t* __restrict c, int n)
{
    for (int j = 0; j < n; ++j)
        out[j] = Erode ? std::min(a[j], std::min(b[j], c[j])) : std::max(a[j], std::max(b[j], c[j]));
}

// 32 bytes of pixels, as the loops below load them.
using TBytes = uint8_t __attribute__((vector_size(32)));

// The four bytes of a pixel that KEEP marks, repeated over 32 bytes (given by reference: a vector returned
// by value would change the calling convention between the processors the loops are built for).
FWK_PIXEL_LOOP void KeptBytes(TBytes& kept, uint32_t keep)
{
    for (int k = 0; k < 32; ++k)
        kept[k] = uint8_t(keep >> (8 * (k % 4)));
}

// The same for whole pixels, whose bytes that KEEP marks come from SRC instead. Written with vectors of 32
// bytes, which the compiler makes two SSE2 registers or one AVX2 register, as it does not vectorise the
// plain loop.
template <bool Erode>
FWK_PIXEL_LOOP void KeptExtremes3Loop(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b,
                                      const uint8_t* __restrict c, const uint8_t* __restrict src, uint32_t keep,
                                      int pixels)
{
    TBytes kept;
    KeptBytes(kept, keep);
    const int n = 4 * pixels;
    int j = 0;
    for (; j + 32 <= n; j += 32) {
        TBytes va, vb, vc, vs;
        std::memcpy(&va, a + j, 32);
        std::memcpy(&vb, b + j, 32);
        std::memcpy(&vc, c + j, 32);
        std::memcpy(&vs, src + j, 32);
        TBytes e = Erode ? (va < vb ? va : vb) : (va > vb ? va : vb);
        e = Erode ? (e < vc ? e : vc) : (e > vc ? e : vc);
        const TBytes r = (e & ~kept) | (vs & kept);
        std::memcpy(out + j, &r, 32);
    }
    for (; j < n; ++j) {
        const uint8_t e = Erode ? std::min(a[j], std::min(b[j], c[j])) : std::max(a[j], std::max(b[j], c[j]));
        const auto k = uint8_t(keep >> (8 * (j % 4)));
        out[j] = uint8_t((e & ~k) | (src[j] & k));
    }
}

// out[j] = extreme of in[j + offset] over the Count byte offsets, for windows across made of a few shorter ones
// (the offsets are those of pixels, whose bytes then meet their own kind). The bytes of AHEAD, unless null, are
// fetched meanwhile.
template <bool Erode, int Count>
FWK_PIXEL_LOOP void ExtremesAtLoop(uint8_t* __restrict out, const uint8_t* __restrict in,
                                   std::array<int, Count> offsets, const uint8_t* ahead, int n)
{
    int j = 0;
    for (; j + 32 <= n; j += 32) {
        if (ahead)
            __builtin_prefetch(ahead + j);
        TBytes e, v;
        std::memcpy(&e, in + j + offsets[0], 32);
        for (int k = 1; k < Count; ++k) {
            std::memcpy(&v, in + j + offsets[size_t(k)], 32);
            e = Erode ? (e < v ? e : v) : (e > v ? e : v);
        }
        std::memcpy(out + j, &e, 32);
    }
    for (; j < n; ++j) {
        uint8_t e = in[j + offsets[0]];
        for (int k = 1; k < Count; ++k)
            e = Erode ? std::min(e, in[j + offsets[size_t(k)]]) : std::max(e, in[j + offsets[size_t(k)]]);
        out[j] = e;
    }
}

// Eight pixels of 32 bytes, for moving pixels across vectors.
using TPixels = uint32_t __attribute__((vector_size(32)));

// The eight pixels from pixel S on of the sixteen that A and B hold one after the other.
template <int S>
FWK_PIXEL_LOOP void PixelsFrom(TPixels& out, const TPixels& a, const TPixels& b)
{
    out = __builtin_shufflevector(a, b, S, S + 1, S + 2, S + 3, S + 4, S + 5, S + 6, S + 7);
}

// e = extreme of e and v, byte by byte.
template <bool Erode>
FWK_PIXEL_LOOP void Take(TPixels& e, const TPixels& v)
{
    const auto a = TBytes(e);
    const auto b = TBytes(v);
    e = TPixels(Erode ? (a < b ? a : b) : (a > b ? a : b));
}

// The run of S + 1 pixels from each pixel on, from runs half as long (RUN holds those of one vector, NEXT of the
// vector after it).
template <bool Erode, int S>
FWK_PIXEL_LOOP void Doubled(TPixels& out, const TPixels& run, const TPixels& next)
{
    PixelsFrom<S>(out, run, next);
    Take<Erode>(out, run);
}

// The extremes across of a window of 17 pixels, for the pixels from the first on, eight at a time and held in
// registers: runs of 2, then of 4 pixels, and the window from the runs of 4 at 0, 4, 8, 12 and 13 pixels on. Each
// pixel is loaded once, where the passes over the row load each of them nine times. Answers the pixels done, a
// multiple of 8; the last ones, whose vectors would reach beyond the row, are left to the caller. The row AHEAD,
// the next to come, is fetched meanwhile.
template <bool Erode>
FWK_PIXEL_LOOP int Across17Loop(uint8_t* __restrict out, const uint8_t* __restrict in, const uint8_t* ahead, int width)
{
    const int vectors = width / 8;
    if (vectors < 5)
        return 0;
    TPixels v[4], r2[3], r4a, r4b, r4c, r2n, next, e, t;
    for (int k = 0; k < 4; ++k)
        std::memcpy(&v[k], in + 32 * k, 32);
    for (int k = 0; k < 3; ++k)
        Doubled<Erode, 1>(r2[k], v[k], v[k + 1]);
    Doubled<Erode, 2>(r4a, r2[0], r2[1]);
    Doubled<Erode, 2>(r4b, r2[1], r2[2]);
    TPixels last = v[3];    // the vector of pixels 8 (k + 3) on
    TPixels r2last = r2[2]; // the runs of 2 from pixel 8 (k + 2) on
    int k = 0;
    for (; k + 5 <= vectors; ++k) {
        __builtin_prefetch(ahead + 32 * k);
        std::memcpy(&next, in + 32 * (k + 4), 32);
        Doubled<Erode, 1>(r2n, last, next);
        Doubled<Erode, 2>(r4c, r2last, r2n);
        PixelsFrom<4>(e, r4a, r4b);
        Take<Erode>(e, r4a);
        Take<Erode>(e, r4b);
        PixelsFrom<4>(t, r4b, r4c);
        Take<Erode>(e, t);
        PixelsFrom<5>(t, r4b, r4c);
        Take<Erode>(e, t);
        std::memcpy(out + 32 * k, &e, 32);
        last = next;
        r2last = r2n;
        r4a = r4b;
        r4b = r4c;
    }
    return 8 * k;
}

// A row's new runs of rows, all lengths in one pass, and the window's extreme from them: the run of 2^(i+1) rows
// is that of 2^i rows already made (OLDER[i]) and of the new one of 2^i rows, starting with the row's extremes
// ACROSS; MADE[i] takes it. The window's extreme is that of FIRST and the longest new run, and the bytes KEEP
// marks come from SRC.
template <bool Erode, int Levels>
FWK_PIXEL_LOOP void DownChainLoop(uint8_t* out, const uint8_t* first, const uint8_t* across,
                                  std::array<const uint8_t*, Levels> older, std::array<uint8_t*, Levels> made,
                                  const uint8_t* src, uint32_t keep, int pixels)
{
    TBytes kept;
    KeptBytes(kept, keep);
    const int n = 4 * pixels;
    int j = 0;
    for (; j + 32 <= n; j += 32) {
        TBytes v, o, vs;
        std::memcpy(&v, across + j, 32);
        for (int i = 0; i < Levels; ++i) {
            std::memcpy(&o, older[size_t(i)] + j, 32);
            v = Erode ? (v < o ? v : o) : (v > o ? v : o);
            std::memcpy(made[size_t(i)] + j, &v, 32);
        }
        std::memcpy(&o, first + j, 32);
        std::memcpy(&vs, src + j, 32);
        const TBytes e = Erode ? (v < o ? v : o) : (v > o ? v : o);
        const TBytes r = (e & ~kept) | (vs & kept);
        std::memcpy(out + j, &r, 32);
    }
    for (; j < n; ++j) {
        uint8_t v = across[j];
        for (int i = 0; i < Levels; ++i) {
            v = Erode ? std::min(v, older[size_t(i)][j]) : std::max(v, older[size_t(i)][j]);
            made[size_t(i)][j] = v;
        }
        const uint8_t e = Erode ? std::min(v, first[j]) : std::max(v, first[j]);
        const auto k = uint8_t(keep >> (8 * (j % 4)));
        out[j] = uint8_t((e & ~k) | (src[j] & k));
    }
}

// A window of 3 in one pass: the extremes across of the next row (three neighbours of NEXT) go to MADE, and
// the window's extreme is theirs and those of the two rows above (A, B); the bytes KEEP marks come from SRC. The
// row AHEAD, the one after NEXT, is fetched meanwhile, so that the next pass does not wait on memory.
template <bool Erode>
FWK_PIXEL_LOOP void Window3Loop(uint8_t* __restrict out, uint8_t* __restrict made, const uint8_t* __restrict next,
                                const uint8_t* __restrict a, const uint8_t* __restrict b, const uint8_t* __restrict src,
                                const uint8_t* ahead, uint32_t keep, int pixels)
{
    TBytes kept;
    KeptBytes(kept, keep);
    const int n = 4 * pixels;
    int j = 0;
    for (; j + 32 <= n; j += 32) {
        __builtin_prefetch(ahead + j);
        TBytes v0, v1, v2, va, vb, vs;
        std::memcpy(&v0, next + j, 32);
        std::memcpy(&v1, next + j + 4, 32);
        std::memcpy(&v2, next + j + 8, 32);
        TBytes e = Erode ? (v0 < v1 ? v0 : v1) : (v0 > v1 ? v0 : v1);
        e = Erode ? (e < v2 ? e : v2) : (e > v2 ? e : v2);
        std::memcpy(made + j, &e, 32);
        std::memcpy(&va, a + j, 32);
        std::memcpy(&vb, b + j, 32);
        std::memcpy(&vs, src + j, 32);
        e = Erode ? (e < va ? e : va) : (e > va ? e : va);
        e = Erode ? (e < vb ? e : vb) : (e > vb ? e : vb);
        const TBytes r = (e & ~kept) | (vs & kept);
        std::memcpy(out + j, &r, 32);
    }
    for (; j < n; ++j) {
        uint8_t e = Erode ? std::min(next[j], std::min(next[j + 4], next[j + 8]))
                          : std::max(next[j], std::max(next[j + 4], next[j + 8]));
        made[j] = e;
        e = Erode ? std::min(e, std::min(a[j], b[j])) : std::max(e, std::max(a[j], b[j]));
        const auto k = uint8_t(keep >> (8 * (j % 4)));
        out[j] = uint8_t((e & ~k) | (src[j] & k));
    }
}

// The square window's extreme, byte by byte (alpha is carried along unused, so that whole rows combine at
// once). The extreme of a run of 2, 4, 8 or 16 rows is that of two runs half as long, and a window of W is
// covered by two runs of the longest length p <= W, starting W - p apart, as taking a byte twice changes
// neither a minimum nor a maximum. So a pixel costs a few steps across and a few down, however large the
// window: across, a row's runs of 4 pixels and the window from at most five of them; down, the runs of rows
// are kept in rings, each made once and taken by every window that covers it. A run of 2^k rows is taken again 2^k rows further down, so
// its ring holds 2^k + 1 entries (the longest runs' W - p + 1): for a window of 17 that is 21 rows instead of
// 85, which stay in the processor's second-level cache.
template <bool Erode>
class TMorphology {
public:
    TMorphology(TStraightRows& source, QImage& result, int h, const bool apply[3])
        : FSource(source), FResult(result), FW(2 * h + 1), FInner(source.width() - 2 * h), FBytes(4 * FInner)
    {
        while (2 << FTop <= FW)
            ++FTop;
        if (FW == 3)
            FTop = 0; // three rows, each made once, serve every window directly
        for (int level = 0; level <= FTop; ++level) {
            const int entries = (level == FTop ? FW - (1 << FTop) : 1 << level) + 1;
            FDown[level].resize(size_t(entries) * FBytes);
            FTags[level].assign(size_t(entries), -1);
        }
        if (FW >= 5)
            FFours.resize(size_t(4) * source.width());
        for (int c = 0; c < 3; ++c)
            if (!apply[c])
                FKeep |= 0xFFu << (8 * c);
    }

    void Run()
    {
        const int h = (FW - 1) / 2;
        const int p = 1 << FTop;
        for (int y = h; y < FSource.height() - h; ++y) {
            // A window of 3 takes its three rows at once; a larger one two runs of 2^FTop rows.
            const uint8_t* first = Down(FTop, y - h);
            if (OnePass(y, first))
                continue;
            const uint8_t* second = Down(FTop, y - h + FW - p);
            const uint8_t* third = FW == 3 ? Down(0, y) : second;
            // Channels not applied and alpha keep the source's bytes.
            RunPixelLoop<KeptExtremes3Loop<Erode>>(Row(FResult, y) + 4 * h, first, second, third,
                                                   Row(FSource, y) + 4 * h, FKeep, FInner);
        }
    }

private:
    // Row Y's result and the new runs of rows it needs, in one pass over the row: from the second row on, each
    // length's new run is the extreme of one made before and the next shorter new run (a window of 3 needs only
    // the next row's extremes across). False, with nothing done, where a run made before is missing.
    bool OnePass(int y, const uint8_t* first)
    {
        if (FW == 3) {
            const uint8_t* middle = Cached(0, y);
            if (!middle)
                return false;
            const uint8_t* next = Row(FSource, y + 1);
            RunPixelLoop<Window3Loop<Erode>>(Row(FResult, y) + 4, Slot(0, y + 1), next, first, middle,
                                             Row(FSource, y) + 4, Ahead(y + 2, next), FKeep, FInner);
            Tag(0, y + 1) = y + 1;
            return true;
        }
        switch (FTop) {
        case 2: return OnePass<2>(y, first);
        case 3: return OnePass<3>(y, first);
        case 4: return OnePass<4>(y, first);
        default: return false;
        }
    }

    template <int Levels>
    bool OnePass(int y, const uint8_t* first)
    {
        const int h = (FW - 1) / 2;
        std::array<const uint8_t*, Levels> older;
        std::array<uint8_t*, Levels> made;
        int r = y - h + FW - (1 << Levels); // the new run of the longest length starts here
        for (int level = Levels; level >= 1; --level) {
            const uint8_t* held = Cached(level - 1, r);
            if (!held)
                return false;
            older[size_t(level - 1)] = held;
            made[size_t(level - 1)] = Slot(level, r);
            r += 1 << (level - 1);
        }
        uint8_t* across = Slot(0, r);
        Across(r, across);
        RunPixelLoop<DownChainLoop<Erode, Levels>>(Row(FResult, y) + 4 * h, first, across, older, made,
                                                   Row(FSource, y) + 4 * h, FKeep, FInner);
        for (int level = 0; level <= Levels; ++level) {
            Tag(level, r) = r;
            if (level < Levels)
                r -= 1 << level;
        }
        return true;
    }

    // Row R as stored, to be fetched ahead of its use: a row of the source that the processor's caches hold
    // already (HELD) where there is none. A large picture's rows come from memory, and its next row is so fetched
    // while one is worked on, instead of each pass waiting for its row to arrive.
    const uint8_t* Ahead(int r, const uint8_t* held) const
    {
        const uint8_t* stored = FSource.stored(r);
        return stored ? stored : held;
    }

    // The ring entry of the run of 2^Level rows from R on, the row its entry holds, and the run when it is made.
    uint8_t* Slot(int level, int r) { return FDown[level].data() + size_t(r) % FTags[level].size() * FBytes; }
    int& Tag(int level, int r) { return FTags[level][size_t(r) % FTags[level].size()]; }
    const uint8_t* Cached(int level, int r) { return Tag(level, r) == r ? Slot(level, r) : nullptr; }

    // The extreme of runs of 2^Level rows from R on, of the rows' extremes across.
    const uint8_t* Down(int level, int r)
    {
        uint8_t* data = Slot(level, r);
        if (Tag(level, r) != r) {
            if (level == 0) {
                Across(r, data);
            } else {
                const uint8_t* first = Down(level - 1, r);
                Extremes<Erode>(data, first, Down(level - 1, r + (1 << (level - 1))), FBytes);
            }
            Tag(level, r) = r;
        }
        return data;
    }

    // The extremes across of row R, for every interior pixel.
    void Across(int r, uint8_t* out)
    {
        const uint8_t* run = Row(FSource, r);
        if (FW == 3) {
            RunPixelLoop<Extremes3Loop<Erode>>(out, run, run + 4, run + 8, FBytes);
            return;
        }
        if (FW == 1) {
            std::memcpy(out, run, size_t(FBytes));
            return;
        }
        // The widest window in registers, as far as whole vectors reach; the rest in two passes, each over data in
        // the first-level cache: the runs of 4 pixels, then the window's extreme from runs 4 apart and the one
        // that ends with it.
        int done = 0;
        if (FW == 17)
            done = RunPixelLoopResult<Across17Loop<Erode>>(out, run, Ahead(r + 1, run), FSource.width());
        run += 4 * done;
        out += 4 * done;
        RunPixelLoop<ExtremesAtLoop<Erode, 4>>(FFours.data(), run, std::array<int, 4>{0, 4, 8, 12},
                                               done > 0 ? nullptr : Ahead(r + 1, nullptr),
                                               4 * (FSource.width() - 3 - done));
        std::array<int, 5> at{};
        int count = 0;
        for (int x = 0; x < FW - 4; x += 4)
            at[size_t(count++)] = 4 * x;
        at[size_t(count++)] = 4 * (FW - 4);
        const uint8_t* fours = FFours.data();
        const int bytes = FBytes - 4 * done;
        switch (count) {
        case 2:
            RunPixelLoop<ExtremesAtLoop<Erode, 2>>(out, fours, std::array<int, 2>{at[0], at[1]}, nullptr, bytes);
            break;
        case 3:
            RunPixelLoop<ExtremesAtLoop<Erode, 3>>(out, fours, std::array<int, 3>{at[0], at[1], at[2]}, nullptr, bytes);
            break;
        case 4:
            RunPixelLoop<ExtremesAtLoop<Erode, 4>>(out, fours, std::array<int, 4>{at[0], at[1], at[2], at[3]}, nullptr,
                                                   bytes);
            break;
        default: RunPixelLoop<ExtremesAtLoop<Erode, 5>>(out, fours, at, nullptr, bytes); break;
        }
    }

    TStraightRows& FSource;
    QImage& FResult;
    const int FW;
    const int FInner;
    const int FBytes;
    int FTop = 0;                 // the longest run, 2^FTop rows, that fits the window
    uint32_t FKeep = 0xFF000000u; // the bytes taken from the source: alpha and the channels not applied
    std::vector<uint8_t> FDown[5];
    std::vector<int> FTags[5];
    std::vector<uint8_t> FFours; // a row's extremes of runs of 4 pixels
};

} // namespace

QImage BmpDilateErode(const QImage& sourceImage, int size, bool erode, bool applyBlue, bool applyGreen, bool applyRed)
{
    const int h = (ClampOddSize(size, 1, MaxMorphologySize) - 1) / 2;
    TStraightRows source(sourceImage, 2 * h + 2);
    QImage result = NewFramedBitmap(source.width(), source.height(), h);
    if (result.isNull())
        return result;
    const bool apply[3] = {applyBlue, applyGreen, applyRed};
    RunToTheEdges(source, result, h, [&](TStraightRows& from, QImage& to) {
        if (erode)
            TMorphology<true>(from, to, h, apply).Run();
        else
            TMorphology<false>(from, to, h, apply).Run();
    });
    return result;
}

namespace {

void ColorAverageInterior(const QImage& source, QImage& result, int size, const bool apply[3], TColorShiftType shift)
{
    const int h = (size - 1) / 2;
    const int width = source.width();
    const int height = source.height();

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
}

} // namespace

QImage BmpColorAverage(const QImage& sourceImage, int size, bool applyBlue, bool applyGreen, bool applyRed,
                       TColorShiftType shift)
{
    const QImage source = Argb32Of(sourceImage);
    QImage result = NewBitmap(source.width(), source.height());
    if (result.isNull())
        return result;
    size = ClampOddSize(size, 1, MaxColorAverageSize); // a size of 0 from a damaged layout would divide by zero
    const int h = (size - 1) / 2;
    const bool apply[3] = {applyBlue, applyGreen, applyRed};
    RunToTheEdges(source, result, h,
                  [&](const QImage& from, QImage& to) { ColorAverageInterior(from, to, size, apply, shift); });
    return result;
}

QImage BmpBooleanEdges(const QImage& sourceImage, double factor)
{
    const QImage source = FlatArgb32Of(sourceImage);
    if (source.isNull())
        return QImage();
    // Every pixel is written below.
    QImage result = NewFramedBitmap(source.width(), source.height(), 0);
    if (result.isNull())
        return result;
    const int width = source.width();
    const int64_t count = int64_t(width) * source.height();
    factor = ClampDouble(factor, MinEdgeFactor, MaxEdgeFactor);
    std::array<uint8_t, 256> scaled;
    for (int v = 0; v < 256; ++v)
        scaled[size_t(v)] = uint8_t(ClampByteTrunc(v * factor));

    // The brightness of the pixels the window can reach (a row and one pixel either way), in a ring of four rows
    // filled ahead of the window: a picture-sized array would cost a page fault every 2,048 pixels.
    const uint8_t* src = source.constBits();
    const int64_t ring = 4 * int64_t(width) + 4;
    std::vector<uint16_t> brightness(static_cast<size_t>(std::min(ring, count)));
    int64_t filled = 0;
    const auto fillTo = [&](int64_t end) {
        for (; filled < end; ++filled)
            brightness[size_t(filled % ring)] =
                uint16_t(src[4 * filled + B] + src[4 * filled + G] + src[4 * filled + R]);
    };

    const auto& edgeMasks = EdgeMaskTable();
    const int64_t offsets[9] = {-width - 1, -width, -width + 1, -1, 0, 1, width - 1, width, width + 1};
    uint8_t* out = result.bits();
    int64_t slot = 0; // p's place in the ring
    for (int64_t p = 0; p < count; ++p, slot = slot + 1 == ring ? 0 : slot + 1) {
        // Window on the flattened array: it wraps into the neighbouring rows and repeats the first and last pixel.
        int values[9];
        const bool inside = p - width - 1 >= 0 && p + width + 1 < count;
        fillTo(std::min(p + width + 2, count));
        int sum = 0;
        for (int i = 0; i < 9; ++i) {
            int64_t q;
            if (inside) {
                q = slot + offsets[i];
                q = q < 0 ? q + ring : (q >= ring ? q - ring : q);
            } else {
                q = std::clamp<int64_t>(p + offsets[i], 0, count - 1) % ring;
            }
            values[i] = brightness[size_t(q)];
            sum += values[i];
        }
        const int mean = sum / 9;
        int pattern = 0;
        for (int i = 0; i < 9; ++i)
            if (values[i] > mean)
                pattern |= 1 << i;
        uint8_t* px = out + 4 * p;
        const uint8_t* in = src + 4 * p;
        if (edgeMasks[size_t(pattern)]) {
            px[B] = scaled[in[B]];
            px[G] = scaled[in[G]];
            px[R] = scaled[in[R]];
            px[A] = in[A];
        } else {
            std::memcpy(px, in, 4);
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
    if (distance <= 0)
        return;
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int d = std::min(distance, std::max(width, height)); // any larger distance acts the same
    // Rows and columns beyond the picture read its edge rows and columns, so nothing from the far side
    // (sky on the grass) comes in and the picture is blurred up to its edges.
    for (int y = 0; y < height; ++y) {
        const uint8_t* up = Row(rows, std::max(y - d, 0));
        const uint8_t* low = Row(rows, std::min(y + d, height - 1));
        uint8_t* row = Row(rows, y);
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

namespace {

// One pass of BmpSplitBlur on a plane of one byte per pixel, Width bytes a row, in the same order and in place
// alike. A row that reads neither itself nor a row beyond the picture's edge needs no order: its middle is one
// loop over bytes side by side.
void splitBlurPlane(uint8_t* plane, int width, int height, int d)
{
    for (int y = 0; y < height; ++y) {
        const uint8_t* up = plane + size_t(std::max(y - d, 0)) * size_t(width);
        const uint8_t* low = plane + size_t(std::min(y + d, height - 1)) * size_t(width);
        uint8_t* row = plane + size_t(y) * size_t(width);
        const auto at = [&](int x) {
            const int left = std::max(x - d, 0);
            const int right = std::min(x + d, width - 1);
            row[x] = uint8_t((up[left] + low[left] + up[right] + low[right]) / 4);
        };
        if (up == row || low == row || width <= 2 * d) {
            for (int x = 0; x < width; ++x)
                at(x);
            continue;
        }
        for (int x = 0; x < d; ++x)
            at(x);
        for (int x = d; x < width - d; ++x)
            row[x] = uint8_t((up[x - d] + low[x - d] + up[x + d] + low[x + d]) / 4);
        for (int x = width - d; x < width; ++x)
            at(x);
    }
}

} // namespace

void BmpGaussianBlurAlpha(QImage& bitmap, int count)
{
    const int passes = GaussianBlurPasses(count);
    if (passes == 0)
        return;
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int d = std::min(GaussianBlurDistance, std::max(width, height));
    std::vector<uint8_t> plane(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = Row(rows, y);
        uint8_t* out = plane.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            out[x] = row[4 * x + A];
    }
    for (int i = 0; i < passes; ++i)
        splitBlurPlane(plane.data(), width, height, d);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = Row(rows, y);
        const uint8_t* in = plane.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            row[4 * x + A] = in[x];
    }
}

int BmpGaussianBlurReach(int count)
{
    return GaussianBlurPasses(count) * GaussianBlurDistance;
}

void BmpEmboss(QImage& bitmap)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    // Past the right and bottom edges the edge pixels stand in, so the relief reaches every pixel. The
    // neighbour lies right of or below the pixel, so it still holds its value from before the call.
    for (int y = 0; y < height; ++y) {
        uint8_t* row = Row(rows, y);
        const uint8_t* below = Row(rows, std::min(y + 1, height - 1));
        for (int x = 0; x < width; ++x) {
            const uint8_t* n = below + 4 * std::min(x + 3, width - 1);
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = uint8_t((row[4 * x + c] + 255 - n[c]) / 2);
        }
    }
}
