// Convolution filters: kernels, the filter registry and the routines that run them over ARGB32 bitmaps.
#include "drawing/bitmapfilters/bmpconvolution.h"

#include "drawing/bitmapfilters/bmpframe.h"
#include "drawing/bitmapfilters/bmppixels.h"
#include "drawing/bitmapfilters/bmptone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace BmpPixels;

namespace {

TSharedKernel MakeKernel(TDyn2DArray rows)
{
    return std::make_shared<const TDyn2DArray>(std::move(rows));
}

// An n x n kernel of zeros with ones on the chosen diagonals.
TSharedKernel DiagonalKernel(int n, bool falling, bool rising)
{
    TDyn2DArray rows(n, TDynArray(n, 0.0f));
    for (int i = 0; i < n; ++i) {
        if (falling)
            rows[i][i] = 1;
        if (rising)
            rows[i][n - 1 - i] = 1;
    }
    return MakeKernel(std::move(rows));
}

struct TTap {
    int Dy;
    int Dx;
    float Weight;
};

// The non-zero entries of the kernel's (2 half + 1) square; missing entries count as zero.
std::vector<TTap> TapsOf(const TDyn2DArray& kernel, int half, bool& integral)
{
    std::vector<TTap> taps;
    integral = true;
    const int n = 2 * half + 1;
    for (int ky = 0; ky < n; ++ky) {
        const TDynArray& row = kernel[ky];
        for (int kx = 0; kx < n && kx < int(row.size()); ++kx) {
            const float w = row[kx];
            if (w == 0.0f)
                continue;
            taps.push_back({ky - half, kx - half, w});
            if (w != std::trunc(w) || std::fabs(w) > 65536.0f)
                integral = false;
        }
    }
    return taps;
}

// acc[i] += w * s[i]; separate pointers so the compiler may vectorise.
template <typename TAcc>
FWK_PIXEL_LOOP void AddScaledLoop(TAcc* __restrict acc, const uint8_t* __restrict s, int len, TAcc w)
{
    for (int i = 0; i < len; ++i)
        acc[i] = TAcc(acc[i] + w * TAcc(s[i]));
}

template <typename TAcc>
void AddScaled(TAcc* acc, const uint8_t* s, int len, TAcc w)
{
    RunPixelLoop<AddScaledLoop<TAcc>>(acc, s, len, w);
}

// Adds the kernel's answer for the interior columns of row y into acc (four entries per pixel, alpha unused).
template <typename TAcc>
void AccumulateRow(TStraightRows& source, int y, int half, const std::vector<TTap>& taps, std::vector<TAcc>& acc)
{
    std::fill(acc.begin(), acc.end(), TAcc(0));
    for (const TTap& tap : taps)
        AddScaled(acc.data(), Row(source, y + tap.Dy) + 4 * (half + tap.Dx), int(acc.size()), TAcc(tap.Weight));
}

// Every pixel's alpha byte from the source, its colour bytes as they are.
FWK_PIXEL_LOOP void KeepAlphaLoop(uint8_t* __restrict out, const uint8_t* __restrict src, int pixels)
{
    auto* o = reinterpret_cast<uint32_t*>(out);
    const auto* s = reinterpret_cast<const uint32_t*>(src);
    for (int x = 0; x < pixels; ++x)
        o[x] = (o[x] & 0x00FFFFFFu) | (s[x] & 0xFF000000u);
}

void KeepAlpha(uint8_t* out, const uint8_t* src, int pixels)
{
    RunPixelLoop<KeepAlphaLoop>(out, src, pixels);
}

// How the sums of an integer kernel become bytes: ClampByteRound(factor * (unit * sum) + bias). Every sum the
// kernel can give is worked out once into a table; where an integer rule gives the table's byte for every one
// of them, the rows use that rule, which vectorises, and otherwise the table.
class TSumToByte {
public:
    TSumToByte(std::pair<int64_t, int64_t> range, double unit, double factor, double bias)
        : FLowest(range.first), FHighest(range.second), FUnit(unit), FFactor(factor), FBias(bias)
    {
        if (range.second - range.first >= (int64_t(1) << 22))
            return; // a huge kernel: each sum by the formula
        FTable.resize(size_t(range.second - range.first + 1));
        for (int64_t sum = range.first; sum <= range.second; ++sum)
            FTable[size_t(sum - range.first)] = Formula(sum);
        FRule = ByTable;
        if (!FindShiftRule())
            FindMultiplyRule(range);
    }

    template <typename TAcc>
    void Store(uint8_t* out, const TAcc* acc, int len) const
    {
        switch (FRule) {
        case ByShift: RunPixelLoop<StoreByShift<TAcc>>(out, acc, len, FShift, FBias32); break;
        case ByMultiply: RunPixelLoop<StoreByMultiply<TAcc>>(out, acc, len, FMultiplier, FOffset, FShift); break;
        case ByTable:
            for (int i = 0; i < len; ++i)
                out[i] = FTable[size_t(acc[i] - FLowest)];
            break;
        case ByFormula:
            for (int i = 0; i < len; ++i)
                out[i] = Formula(acc[i]);
            break;
        }
    }

    // The shift rule's shift and bias, where the kernel uses that rule and its every step fits 16 bits: the
    // sums, each plus the rounding, and each bias added to a shifted sum.
    bool Shift16(int& shift, int& bias) const
    {
        const int64_t rounding = FShift > 0 ? int64_t(1) << (FShift - 1) : 0;
        if (FRule != ByShift || FLowest - 1024 < INT16_MIN || FHighest + rounding + 1024 > INT16_MAX)
            return false;
        shift = FShift;
        bias = FBias32;
        return true;
    }

private:
    enum { ByFormula, ByTable, ByShift, ByMultiply } FRule = ByFormula;

    uint8_t Formula(int64_t sum) const { return uint8_t(ClampByteRound(FFactor * (FUnit * double(sum)) + FBias)); }

    // Sum / 2^Shift rounded to nearest, ties to even, plus Bias: for kernels whose factor is a power of two.
    static int ShiftRule(int sum, int shift, int bias)
    {
        if (shift == 0)
            return std::clamp(sum + bias, 0, 255);
        const int odd = (sum >> shift) & 1;
        return std::clamp(((sum + (1 << (shift - 1)) - 1 + odd) >> shift) + bias, 0, 255);
    }

    // (Sum * Multiplier + Offset) / 2^Shift rounded down: any other factor, where no sum meets a tie.
    static int MultiplyRule(int sum, int32_t multiplier, int32_t offset, int shift)
    {
        return std::clamp((sum * multiplier + offset) >> shift, 0, 255);
    }

    template <typename Rule>
    bool Matches(Rule rule) const
    {
        for (size_t i = 0; i < FTable.size(); ++i)
            if (rule(int(FLowest + int64_t(i))) != FTable[i])
                return false;
        return true;
    }

    // Only a factor that is a power of two, 2^-Shift, and a whole bias can do.
    bool FindShiftRule()
    {
        int exponent = 0;
        if (std::frexp(FFactor * FUnit, &exponent) != 0.5 || exponent > 1 || exponent < -14)
            return false;
        const int shift = 1 - exponent;
        if (!(std::fabs(FBias) <= 1024.0) || double(int(FBias)) != FBias)
            return false;
        const int bias = int(FBias);
        if (!Matches([&](int sum) { return ShiftRule(sum, shift, bias); }))
            return false;
        FRule = ByShift;
        FShift = shift;
        FBias32 = bias;
        return true;
    }

    // The finest multiplier whose products stay within 32 bits, with the offsets next to (Bias + 1/2) * 2^Shift.
    void FindMultiplyRule(std::pair<int64_t, int64_t> range)
    {
        const double scale = FFactor * FUnit;
        if (!(std::fabs(scale) <= 1024.0 && std::fabs(FBias) <= 1024.0))
            return;
        const int64_t largest = std::max(-range.first, range.second);
        for (int shift = 30; shift >= 8; --shift) {
            const double step = std::ldexp(1.0, shift);
            const int64_t multiplier = std::llround(scale * step);
            const int64_t centre = std::llround((FBias + 0.5) * step);
            if (std::llabs(multiplier) * largest + std::llabs(centre) + 1 >= (int64_t(1) << 31))
                continue;
            for (int64_t offset = centre - 1; offset <= centre + 1; ++offset)
                if (Matches([&](int sum) { return MultiplyRule(sum, int32_t(multiplier), int32_t(offset), shift); })) {
                    FRule = ByMultiply;
                    FMultiplier = int32_t(multiplier);
                    FOffset = int32_t(offset);
                    FShift = shift;
                    return;
                }
            return; // the finest step that fits does not do: a coarser one will not either
        }
    }

    template <typename TAcc>
    FWK_PIXEL_LOOP static void StoreByShift(uint8_t* __restrict out, const TAcc* __restrict acc, int len, int shift,
                                            int bias)
    {
        for (int i = 0; i < len; ++i)
            out[i] = uint8_t(ShiftRule(acc[i], shift, bias));
    }

    template <typename TAcc>
    FWK_PIXEL_LOOP static void StoreByMultiply(uint8_t* __restrict out, const TAcc* __restrict acc, int len,
                                               int32_t multiplier, int32_t offset, int shift)
    {
        for (int i = 0; i < len; ++i)
            out[i] = uint8_t(MultiplyRule(acc[i], multiplier, offset, shift));
    }

    int64_t FLowest, FHighest;
    double FUnit, FFactor, FBias;
    std::vector<uint8_t> FTable;
    int FShift = 0;
    int32_t FBias32 = 0, FMultiplier = 0, FOffset = 0;
};

// The smallest and largest sum the taps can give on bytes.
std::pair<int64_t, int64_t> SumRange(const std::vector<TTap>& taps)
{
    int64_t lowest = 0, highest = 0;
    for (const TTap& tap : taps)
        (tap.Weight < 0 ? lowest : highest) += int64_t(tap.Weight) * 255;
    return {lowest, highest};
}

bool FitsInt16(std::pair<int64_t, int64_t> range)
{
    return range.first >= INT16_MIN && range.second <= INT16_MAX;
}

// The kernel over the interior rows, each row's sums then made bytes by Store(out, acc, length).
template <typename TAcc, typename Store>
void ConvolveInterior(TStraightRows& source, QImage& result, int half, const std::vector<TTap>& taps, Store store)
{
    const int inner = source.width() - 2 * half;
    std::vector<TAcc> acc(size_t(4) * inner);
    for (int y = half; y < source.height() - half; ++y) {
        AccumulateRow(source, y, half, taps, acc);
        uint8_t* out = Row(result, y) + 4 * half;
        store(out, acc.data(), 4 * inner);
        KeepAlpha(out, Row(source, y) + 4 * half, inner);
    }
}

// A kernel that is an outer product of two integer rows: entry (ky, kx) = down[ky] * across[kx].
bool SeparableOf(const std::vector<TTap>& taps, int half, std::vector<int>& across, std::vector<int>& down)
{
    const int n = 2 * half + 1;
    std::vector<int> dense(size_t(n) * n, 0);
    for (const TTap& tap : taps)
        dense[size_t(tap.Dy + half) * n + size_t(tap.Dx + half)] = int(tap.Weight);
    int k0 = 0;
    while (k0 < n * n && dense[size_t(k0)] == 0)
        ++k0;
    if (k0 == n * n)
        return false;
    across.assign(dense.begin() + (k0 / n) * n, dense.begin() + (k0 / n + 1) * n);
    const int j0 = k0 % n;
    down.assign(size_t(n), 0);
    for (int ky = 0; ky < n; ++ky) {
        const int lead = dense[size_t(ky) * n + size_t(j0)];
        if (lead % across[size_t(j0)] != 0)
            return false;
        down[size_t(ky)] = lead / across[size_t(j0)];
        for (int kx = 0; kx < n; ++kx)
            if (dense[size_t(ky) * n + size_t(kx)] != down[size_t(ky)] * across[size_t(kx)])
                return false;
    }
    return true;
}

// The bytes of a row that a separable kernel's shift rule takes at a time: their sums down, 16 bits each, fill an
// eighth of the first-level cache.
constexpr int SeparablePiece = 2048;

// col[i] = the down weights over the bytes of rows[0..N-1] at i. 16-bit sums wrap, but the final sums fit 16
// bits, so wrapped partial sums still add up to them exactly.
template <int N>
FWK_PIXEL_LOOP void SumDownLoop(int16_t* __restrict col, std::array<const uint8_t*, N> rows, int len,
                                std::array<int16_t, N> w)
{
    for (int i = 0; i < len; ++i) {
        uint16_t sum = 0;
        for (int k = 0; k < N; ++k)
            sum = uint16_t(sum + uint16_t(w[size_t(k)]) * uint16_t(rows[size_t(k)][i]));
        col[i] = int16_t(sum);
    }
}

// The across weights over the column sums from i on, a pixel apart.
template <int N>
[[gnu::always_inline]] inline int16_t SumAcross(const int16_t* col, int i, const std::array<int16_t, N>& w)
{
    uint16_t sum = 0;
    for (int k = 0; k < N; ++k)
        sum = uint16_t(sum + uint16_t(w[size_t(k)]) * uint16_t(col[i + 4 * k]));
    return int16_t(sum);
}

template <int N>
FWK_PIXEL_LOOP void SumAcrossLoop(int16_t* __restrict acc, const int16_t* __restrict col, int len,
                                  std::array<int16_t, N> w)
{
    for (int i = 0; i < len; ++i)
        acc[i] = SumAcross<N>(col, i, w);
}

// V bytes, and V 16-bit sums, as the loop below holds them: the compiler makes registers of them as wide as the
// build allows.
template <int V>
struct TVectorsOf {
    typedef uint8_t TBytes __attribute__((vector_size(V)));
    typedef uint16_t TSums __attribute__((vector_size(2 * V)));
    typedef int16_t TSignedSums __attribute__((vector_size(2 * V)));
};
template <int V>
using TByteVector = typename TVectorsOf<V>::TBytes;
template <int V>
using TSumVector = typename TVectorsOf<V>::TSums;
template <int V>
using TSignedSumVector = typename TVectorsOf<V>::TSignedSums;

// The bytes of a row that the shift rule (SHIFT and BIAS of TSumToByte) makes of the separable kernel's sums, with
// the source's alpha: OUT and SRC from the row's first interior pixel, ROWS the kernel's N rows from their first
// pixel, LEN bytes. The row goes in pieces whose sums down (COL, Piece + 4 (N - 1) entries) stay in the first-level
// cache while the pass across reads them back; both passes work on vectors of V bytes, wrapping 16-bit sums as the
// plain loops do.
template <int N, int V>
FWK_PIXEL_LOOP void SeparableShiftRowLoop(uint8_t* __restrict out, const uint8_t* __restrict src,
                                          std::array<const uint8_t*, N> rows, int16_t* __restrict col, int len,
                                          std::array<int16_t, N> across, std::array<int16_t, N> down, int16_t shift,
                                          int16_t bias)
{
    const auto rounding = int16_t((1 << shift >> 1) - (shift > 0 ? 1 : 0));
    const int16_t oddBit = shift > 0 ? 1 : 0;
    // A sum made a byte.
    const auto byteOf = [&](int16_t sum) {
        const auto odd = int16_t((sum >> shift) & oddBit);
        const auto value = int16_t(int16_t(int16_t(sum + rounding + odd) >> shift) + bias);
        return uint8_t(std::clamp<int16_t>(value, 0, 255));
    };
    TByteVector<V> alpha;
    for (int k = 0; k < V; ++k)
        alpha[k] = k % 4 == A ? 0xFF : 0;
    for (int start = 0; start < len; start += SeparablePiece) {
        const int n = std::min(SeparablePiece, len - start);
        const int sums = n + 4 * (N - 1);
        int i = 0;
        for (; i + V <= sums; i += V) {
            TSumVector<V> sum = {};
            for (int k = 0; k < N; ++k) {
                TByteVector<V> bytes;
                std::memcpy(&bytes, rows[size_t(k)] + start + i, V);
                sum += __builtin_convertvector(bytes, TSumVector<V>) * uint16_t(down[size_t(k)]);
            }
            std::memcpy(col + i, &sum, 2 * V);
        }
        for (; i < sums; ++i) {
            uint16_t sum = 0;
            for (int k = 0; k < N; ++k)
                sum = uint16_t(sum + uint16_t(down[size_t(k)]) * uint16_t(rows[size_t(k)][start + i]));
            col[i] = int16_t(sum);
        }
        uint8_t* to = out + start;
        const uint8_t* from = src + start;
        int j = 0;
        for (; j + V <= n; j += V) {
            TSumVector<V> sum = {};
            for (int k = 0; k < N; ++k) {
                TSumVector<V> c;
                std::memcpy(&c, col + j + 4 * k, 2 * V);
                sum += c * uint16_t(across[size_t(k)]);
            }
            const auto whole = TSignedSumVector<V>(sum);
            const TSignedSumVector<V> odd = (whole >> shift) & oddBit;
            TSignedSumVector<V> value = ((whole + rounding + odd) >> shift) + bias;
            value = value < 0 ? 0 : value;
            value = value > 255 ? 255 : value;
            TByteVector<V> bytes = __builtin_convertvector(value, TByteVector<V>);
            TByteVector<V> kept;
            std::memcpy(&kept, from + j, V);
            bytes = (bytes & ~alpha) | (kept & alpha);
            std::memcpy(to + j, &bytes, V);
        }
        for (; j < n; ++j)
            to[j] = j % 4 == A ? from[j] : byteOf(SumAcross<N>(col, j, across));
    }
}

// A separable kernel in two passes per row: the sums down its N rows, then N of them across, which are the
// whole kernel's sums, exactly, so the bytes are those of the plain pass. A kernel that divides by a power of
// two makes its bytes, alpha among them, in the pass across, a piece of the row at a time.
template <int N>
void ConvolveSeparable(TStraightRows& source, QImage& result, const std::vector<int>& acrossWeights,
                       const std::vector<int>& downWeights, const TSumToByte& bytes)
{
    constexpr int half = N / 2;
    const int inner = source.width() - 2 * half;
    const int len = 4 * inner;
    std::array<int16_t, N> across{}, down{};
    for (int k = 0; k < N; ++k) {
        across[size_t(k)] = int16_t(acrossWeights[size_t(k)]);
        down[size_t(k)] = int16_t(downWeights[size_t(k)]);
    }
    int shift = 0, bias = 0;
    const bool byShift = bytes.Shift16(shift, bias);
    std::vector<int16_t> col(byShift ? size_t(SeparablePiece + 4 * (N - 1)) : size_t(4) * source.width());
    std::vector<int16_t> acc(byShift ? 0 : size_t(len));
    for (int y = half; y < source.height() - half; ++y) {
        std::array<const uint8_t*, N> rows{};
        for (int k = 0; k < N; ++k)
            rows[size_t(k)] = Row(source, y - half + k);
        uint8_t* out = Row(result, y) + 4 * half;
        if (byShift) {
            RunPixelLoopSized<SeparableShiftRowLoop<N, 32>, SeparableShiftRowLoop<N, 64>>(
                out, Row(source, y) + 4 * half, rows, col.data(), len, across, down, int16_t(shift), int16_t(bias));
            continue;
        }
        RunPixelLoop<SumDownLoop<N>>(col.data(), rows, int(col.size()), down);
        RunPixelLoop<SumAcrossLoop<N>>(acc.data(), col.data(), len, across);
        bytes.Store(out, acc.data(), len);
        KeepAlpha(out, Row(source, y) + 4 * half, inner);
    }
}

// Round(Sqrt(gx² + gy²)) clamped to a byte, per channel; alpha from the source.
FWK_PIXEL_LOOP void StoreGradientLoop(uint8_t* __restrict out, const int16_t* __restrict gx,
                                      const int16_t* __restrict gy, int len)
{
    int i = 0;
#if defined(__SSE2__)
    // Eight at a time: gx² + gy² as one multiply-add of the interleaved sums, the root in float. It rounds as
    // the double root does: below 255.5, where the byte is not simply 255, no root of a whole number comes
    // nearer than 1/2100 to a half, and the float root is off by less than 1/60000 there.
    for (; i + 8 <= len; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gx + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gy + i));
        const __m128i low = _mm_unpacklo_epi16(x, y);
        const __m128i high = _mm_unpackhi_epi16(x, y);
        const __m128i rootLow = _mm_cvtps_epi32(_mm_sqrt_ps(_mm_cvtepi32_ps(_mm_madd_epi16(low, low))));
        const __m128i rootHigh = _mm_cvtps_epi32(_mm_sqrt_ps(_mm_cvtepi32_ps(_mm_madd_epi16(high, high))));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(rootLow, rootHigh), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), bytes);
    }
#endif
    for (; i < len; ++i) {
        const int q = gx[i] * gx[i] + gy[i] * gy[i];
        out[i] = uint8_t(ClampByteRound(std::sqrt(double(q))));
    }
}

} // namespace

const TSharedKernel& GaussianKernel3x3()
{
    static const TSharedKernel k = MakeKernel({{1, 2, 1}, {2, 4, 2}, {1, 2, 1}});
    return k;
}

const TSharedKernel& GaussianKernel5x5A()
{
    static const TSharedKernel k =
        MakeKernel({{2, 4, 5, 4, 2}, {4, 9, 12, 9, 4}, {5, 12, 15, 12, 5}, {4, 9, 12, 9, 4}, {2, 4, 5, 4, 2}});
    return k;
}

const TSharedKernel& GaussianKernel5x5B()
{
    static const TSharedKernel k =
        MakeKernel({{1, 4, 6, 4, 1}, {4, 16, 24, 16, 4}, {6, 24, 36, 24, 6}, {4, 16, 24, 16, 4}, {1, 4, 6, 4, 1}});
    return k;
}

const TSharedKernel& GaussianKernel7x7()
{
    static const TSharedKernel k = MakeKernel({{1, 1, 2, 2, 2, 1, 1},
                                               {1, 2, 2, 4, 2, 2, 1},
                                               {2, 2, 4, 8, 4, 2, 2},
                                               {2, 4, 8, 16, 8, 4, 2},
                                               {2, 2, 4, 8, 4, 2, 2},
                                               {1, 2, 2, 4, 2, 2, 1},
                                               {1, 1, 2, 2, 2, 1, 1}});
    return k;
}

const TSharedKernel& MeanKernel3x3()
{
    static const TSharedKernel k = MakeKernel(TDyn2DArray(3, TDynArray(3, 1.0f)));
    return k;
}

const TSharedKernel& MeanKernel5x5()
{
    static const TSharedKernel k = MakeKernel(TDyn2DArray(5, TDynArray(5, 1.0f)));
    return k;
}

const TSharedKernel& KirschKernelH()
{
    static const TSharedKernel k = MakeKernel({{5, 5, 5}, {-3, 0, -3}, {-3, -3, -3}});
    return k;
}

const TSharedKernel& KirschKernelV()
{
    static const TSharedKernel k = MakeKernel({{5, -3, -3}, {5, 0, -3}, {5, -3, -3}});
    return k;
}

const TSharedKernel& LaplacianKernel3x3()
{
    static const TSharedKernel k = MakeKernel({{-1, -1, -1}, {-1, 8, -1}, {-1, -1, -1}});
    return k;
}

const TSharedKernel& LaplacianKernel5x5()
{
    static const TSharedKernel k = [] {
        TDyn2DArray rows(5, TDynArray(5, -1.0f));
        rows[2][2] = 24;
        return MakeKernel(std::move(rows));
    }();
    return k;
}

const TSharedKernel& LowPassKernel3x3()
{
    static const TSharedKernel k = MakeKernel({{1, 2, 1}, {2, 4, 2}, {1, 2, 1}});
    return k;
}

const TSharedKernel& LowPassKernel5x5()
{
    static const TSharedKernel k =
        MakeKernel({{1, 1, 1, 1, 1}, {1, 4, 4, 4, 1}, {1, 4, 12, 4, 1}, {1, 4, 4, 4, 1}, {1, 1, 1, 1, 1}});
    return k;
}

const TSharedKernel& PrewittKernelH()
{
    static const TSharedKernel k = MakeKernel({{-1, 0, 1}, {-1, 0, 1}, {-1, 0, 1}});
    return k;
}

const TSharedKernel& PrewittKernelV()
{
    static const TSharedKernel k = MakeKernel({{1, 1, 1}, {0, 0, 0}, {-1, -1, -1}});
    return k;
}

const TSharedKernel& SharpenKernel3x3()
{
    // Sums to 8, not 0: the smoothing that uses it divides by 8 and so keeps the brightness.
    static const TSharedKernel k = MakeKernel({{-1, -2, -1}, {2, 4, 2}, {1, 2, 1}});
    return k;
}

const TSharedKernel& SobelKernelH()
{
    static const TSharedKernel k = MakeKernel({{-1, 0, 1}, {-2, 0, 2}, {-1, 0, 1}});
    return k;
}

const TSharedKernel& SobelKernelV()
{
    static const TSharedKernel k = MakeKernel({{1, 2, 1}, {0, 0, 0}, {-1, -2, -1}});
    return k;
}

QImage BmpConvolve(const QImage& sourceImage, const TDyn2DArray& kernel, float factor, float bias)
{
    const int n = int(kernel.size());
    TStraightRows source(sourceImage, n + 1);
    if (source.isNull() || n == 0)
        return NewBitmap(source.width(), source.height());
    const int half = (n - 1) / 2;
    QImage result = NewFramedBitmap(source.width(), source.height(), half);
    if (result.isNull())
        return result;
    bool integral = false;
    std::vector<TTap> taps = TapsOf(kernel, half, integral);
    // Integer sums are exact, so they give the same bytes as double sums. So are the sums of a kernel whose
    // entries are small whole multiples of one value (the 0.2 blur): that value times the integer sum.
    double unit = 1.0;
    if (!integral && !taps.empty()) {
        const float common = std::fabs(taps.front().Weight);
        integral = std::all_of(taps.begin(), taps.end(), [common](const TTap& tap) {
            const float k = tap.Weight / common;
            return k == std::trunc(k) && std::fabs(k) <= 256 && double(k) * double(common) == double(tap.Weight);
        });
        if (integral) {
            for (TTap& tap : taps)
                tap.Weight /= common;
            unit = double(common);
        }
    }
    if (!integral) {
        RunToTheEdges(source, result, half, [&](TStraightRows& from, QImage& to) {
            ConvolveInterior<double>(from, to, half, taps, [&](uint8_t* out, const double* acc, int len) {
                for (int i = 0; i < len; ++i)
                    out[i] = uint8_t(ClampByteRound(double(factor) * acc[i] + double(bias)));
            });
        });
        return result;
    }
    // Integer sums are exact. Kernels whose every partial sum fits 16 bits use 16-bit sums, twice as many per
    // vector operation.
    const std::pair<int64_t, int64_t> range = SumRange(taps);
    const TSumToByte bytes(range, unit, double(factor), double(bias));
    std::vector<int> across, down;
    const bool separable = FitsInt16(range) && (half == 1 || half == 2) && SeparableOf(taps, half, across, down);
    RunToTheEdges(source, result, half, [&](TStraightRows& from, QImage& to) {
        if (separable) {
            if (half == 1)
                ConvolveSeparable<3>(from, to, across, down, bytes);
            else
                ConvolveSeparable<5>(from, to, across, down, bytes);
        } else if (FitsInt16(range))
            ConvolveInterior<int16_t>(from, to, half, taps,
                                      [&](uint8_t* out, const int16_t* acc, int len) { bytes.Store(out, acc, len); });
        else
            ConvolveInterior<int32_t>(from, to, half, taps,
                                      [&](uint8_t* out, const int32_t* acc, int len) { bytes.Store(out, acc, len); });
    });
    return result;
}

QImage BmpConvolveGradient(const QImage& sourceImage, const TDyn2DArray& kernel1, const TDyn2DArray& kernel2)
{
    const int n = int(kernel1.size());
    TStraightRows source(sourceImage, n + 1);
    if (source.isNull() || n == 0 || int(kernel2.size()) < n)
        return NewBitmap(source.width(), source.height());
    const int half = (n - 1) / 2;
    QImage result = NewFramedBitmap(source.width(), source.height(), half);
    if (result.isNull())
        return result;
    bool integral1 = false, integral2 = false;
    const std::vector<TTap> taps1 = TapsOf(kernel1, half, integral1);
    const std::vector<TTap> taps2 = TapsOf(kernel2, half, integral2);
    // Integer sums in 16 bits are exact; any other kernel sums in double, as exact for integer kernels.
    const bool small = integral1 && integral2 && FitsInt16(SumRange(taps1)) && FitsInt16(SumRange(taps2));
    RunToTheEdges(source, result, half, [&](TStraightRows& from, QImage& to) {
        const int inner = from.width() - 2 * half;
        std::vector<double> gx(small ? 0 : size_t(4) * inner), gy(small ? 0 : size_t(4) * inner);
        std::vector<int16_t> sgx(small ? size_t(4) * inner : 0), sgy(small ? size_t(4) * inner : 0);
        for (int y = half; y < from.height() - half; ++y) {
            uint8_t* out = Row(to, y) + 4 * half;
            if (small) {
                AccumulateRow(from, y, half, taps1, sgx);
                AccumulateRow(from, y, half, taps2, sgy);
                RunPixelLoop<StoreGradientLoop>(out, sgx.data(), sgy.data(), 4 * inner);
            } else {
                AccumulateRow(from, y, half, taps1, gx);
                AccumulateRow(from, y, half, taps2, gy);
                for (int i = 0; i < 4 * inner; ++i)
                    out[i] = uint8_t(
                        ClampByteRound(std::sqrt(gx[size_t(i)] * gx[size_t(i)] + gy[size_t(i)] * gy[size_t(i)])));
            }
            KeepAlpha(out, Row(from, y) + 4 * half, inner);
        }
    });
    return result;
}

QImage BmpApplyConvolution(const QImage& sourceImage, const TGPConvolutionFilterBase& filter)
{
    QImage source = sourceImage;
    if (filter.FGrayScale)
        BmpGrayscaleLimitAlpha(source, 255); // works on its own copy; the caller's bitmap is replaced anyway
    if (!filter.FMatrix)
        return NewBitmap(source.width(), source.height());
    if (const auto* pair = dynamic_cast<const TGPConvolutionFilter2Matrix*>(&filter)) {
        if (!pair->FMatrix2)
            return NewBitmap(source.width(), source.height());
        return BmpConvolveGradient(source, *pair->FMatrix, *pair->FMatrix2);
    }
    QImage result = BmpConvolve(source, *filter.FMatrix, filter.FFactor, filter.FBias);
    if (const auto* twin = dynamic_cast<const TGPConvolutionTwinFilter*>(&filter)) {
        // The second stage's grey flag is not looked at: the picture is grey already when it matters.
        if (twin->FFilter2 && twin->FFilter2->FMatrix)
            result = BmpConvolve(result, *twin->FFilter2->FMatrix, twin->FFilter2->FFactor, twin->FFilter2->FBias);
    }
    return result;
}

// ---- registry ----

TGPConvolutionFilters::TGPConvolutionFilters()
{
    BuildFilters();
}

TGPConvolutionFilters::~TGPConvolutionFilters() = default;

const TGPConvolutionFilterBase* TGPConvolutionFilters::GetFilter(int filterType) const
{
    if (filterType <= cftNone || filterType >= int(FFilters.size()))
        return nullptr;
    return FFilters[size_t(filterType)].get();
}

QList<TConvolutionFilterChoice> TGPConvolutionFilters::FillStrings(TConvolutionFilterClass filterClass,
                                                                   const QString& noneFilter) const
{
    QList<TConvolutionFilterChoice> choices;
    if (!noneFilter.isEmpty())
        choices.append({noneFilter, cftNone});
    for (const auto& filter : FFilters) {
        if (filter && filter->FFilterClass == filterClass)
            choices.append({filter->FFilterName, filter->FFilterType});
    }
    return choices;
}

void TGPConvolutionFilters::BuildFilters()
{
    FFilters.clear();
    FFilters.resize(ConvolutionFilterTypeCount);

    auto single = [this](TConvolutionFilterType type, TConvolutionFilterClass filterClass, const char* name,
                         TSharedKernel kernel, float factor, float bias, bool grey) {
        auto f = std::make_unique<TGPConvolutionFilterBase>(filterClass, type);
        f->FFilterName = QString::fromUtf8(name);
        f->FMatrix = std::move(kernel);
        f->FFactor = factor;
        f->FBias = bias;
        f->FGrayScale = grey;
        FFilters[type] = std::move(f);
    };
    auto pair = [this](TConvolutionFilterType type, const char* name, TSharedKernel k1, TSharedKernel k2, bool grey) {
        auto f = std::make_unique<TGPConvolutionFilter2Matrix>(cfcEdge, type);
        f->FFilterName = QString::fromUtf8(name);
        f->FMatrix = std::move(k1);
        f->FMatrix2 = std::move(k2);
        f->FFactor = 1;
        f->FBias = 0;
        f->FGrayScale = grey;
        FFilters[type] = std::move(f);
    };
    // The second stage must exist before the two-stage filters point to it.
    auto twin = [this](TConvolutionFilterType type, const char* name, TSharedKernel kernel, float factor,
                       TConvolutionFilterType second) {
        auto f = std::make_unique<TGPConvolutionTwinFilter>(cfcEdge, type);
        f->FFilterName = QString::fromUtf8(name);
        f->FMatrix = std::move(kernel);
        f->FFactor = factor;
        f->FBias = 0;
        f->FGrayScale = true;
        f->FFilter2 = FFilters[second].get();
        FFilters[type] = std::move(f);
    };

    single(cftBlur3x3, cfcBlur, "3×3 - Filter", MakeKernel({{0, 0.2f, 0}, {0.2f, 0.2f, 0.2f}, {0, 0.2f, 0}}), 1, 0,
           false);
    single(cftBlur5x5, cfcBlur, "5×5 - Filter",
           MakeKernel({{0, 0, 1, 0, 0}, {0, 1, 1, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}, {0, 0, 1, 0, 0}}), 1.0f / 13,
           0, false);
    single(cftGaussian3x3, cfcGaussian, "3×3 - Filter", MakeKernel({{1, 2, 1}, {2, 4, 2}, {1, 2, 1}}), 1.0f / 16, 0,
           false);
    single(cftGaussian5x5, cfcGaussian, "5×5 - Filter", MakeKernel(*GaussianKernel5x5A()), 1.0f / 159, 0, false);
    // The standard motion blur has 17 ones but divides by 18: it darkens a little.
    single(cftMotion, cfcMotion, "Standardfilter", DiagonalKernel(9, true, true), 1.0f / 18, 0, false);
    single(cftMotionLeftToRight, cfcMotion, "Von Links nach Rechts", DiagonalKernel(9, true, false), 1.0f / 9, 0,
           false);
    single(cftMotionRightToLeft, cfcMotion, "Von Rechts nach Links", DiagonalKernel(9, false, true), 1.0f / 9, 0,
           false);
    single(cftEdgeDetection, cfcEdge, "Einfacher Filter", MakeKernel({{-1, -1, -1}, {-1, 8, -1}, {-1, -1, -1}}), 1, 0,
           false);
    single(cftEdgeDetection45, cfcEdge, "45° Filter",
           MakeKernel({{-1, 0, 0, 0, 0}, {0, -2, 0, 0, 0}, {0, 0, 6, 0, 0}, {0, 0, 0, -2, 0}, {0, 0, 0, 0, -1}}), 1, 0,
           false);
    single(cftHEdgeDetection, cfcEdge, "Horizontaler Filter",
           MakeKernel({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {-1, -1, 2, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}), 1, 0,
           false);
    single(cftVEdgeDetection, cfcEdge, "Vertikaler Filter",
           MakeKernel({{0, 0, -1, 0, 0}, {0, 0, -1, 0, 0}, {0, 0, 4, 0, 0}, {0, 0, -1, 0, 0}, {0, 0, -1, 0, 0}}), 1, 0,
           false);
    single(cftEdgeDetectionTLBR, cfcEdge, "-45° Filter", MakeKernel({{-5, 0, 0}, {0, 0, 0}, {0, 0, 5}}), 1, 0, false);
    single(cftLaplacian3x3Filter, cfcEdge, "Laplace 3×3 - Filter", LaplacianKernel3x3(), 1, 0, false);
    single(cftLaplacian3x3FilterGray, cfcEdge, "Laplace 3×3 - Filter (Graustufen)", LaplacianKernel3x3(), 1, 0, true);
    single(cftLaplacian5x5Filter, cfcEdge, "Laplace 5×5 - Filter", LaplacianKernel5x5(), 1, 0, false);
    single(cftLaplacian5x5FilterGray, cfcEdge, "Laplace 5×5 - Filter (Graustufen)", LaplacianKernel5x5(), 1, 0, true);
    single(
        cftLaplacianOfGaussianFilter, cfcEdge, "Laplacian of Gaussian",
        MakeKernel({{0, 0, -1, 0, 0}, {0, -1, -2, -1, 0}, {-1, -2, 16, -2, -1}, {0, -1, -2, -1, 0}, {0, 0, -1, 0, 0}}),
        1, 0, true);
    twin(cftLaplacian3x3OfGaussian3x3Filter, "Laplacian 3×3 of Gaussian 3×3", GaussianKernel3x3(), 1.0f / 16,
         cftLaplacian3x3Filter);
    twin(cftLaplacian3x3OfGaussian5x5Filter1, "Laplacian 3×3 of Gaussian 5×5 (Typ 1)", GaussianKernel5x5A(), 1.0f / 159,
         cftLaplacian3x3Filter);
    twin(cftLaplacian3x3OfGaussian5x5Filter2, "Laplacian 3×3 of Gaussian 5×5 (Typ 2)", GaussianKernel5x5B(), 1.0f / 256,
         cftLaplacian3x3Filter);
    twin(cftLaplacian5x5OfGaussian3x3Filter, "Laplacian 5×5 of Gaussian 3×3", GaussianKernel3x3(), 1.0f / 16,
         cftLaplacian5x5Filter);
    twin(cftLaplacian5x5OfGaussian5x5Filter1, "Laplacian 5×5 of Gaussian 5×5 (Typ 1)", GaussianKernel5x5A(), 1.0f / 159,
         cftLaplacian5x5Filter);
    twin(cftLaplacian5x5OfGaussian5x5Filter2, "Laplacian 5×5 of Gaussian 5×5 (Typ 2)", GaussianKernel5x5B(), 1.0f / 256,
         cftLaplacian5x5Filter);
    pair(cftSobel3x3Filter, "Sobel 3×3 - Filter", SobelKernelH(), SobelKernelV(), false);
    pair(cftSobel3x3FilterGray, "Sobel 3×3 - Filter (Graustufen)", SobelKernelH(), SobelKernelV(), true);
    pair(cftPrewittFilter, "Prewitt - Filter", PrewittKernelH(), PrewittKernelV(), false);
    pair(cftPrewittFilterGray, "Prewitt - Filter (Graustufen)", PrewittKernelH(), PrewittKernelV(), true);
    pair(cftKirschFilter, "Kirsch - Filter", KirschKernelH(), KirschKernelV(), false);
    pair(cftKirschFilterGray, "Kirsch - Filter (Graustufen)", KirschKernelH(), KirschKernelV(), true);
    single(cftEmboss, cfcEmboss, "Einfacher Filter", MakeKernel({{2, 0, 0}, {0, -1, 0}, {0, 0, -1}}), 1, 128, false);
    single(cftEmboss45, cfcEmboss, "45° Filter", MakeKernel({{-1, -1, 0}, {-1, 0, 1}, {0, 1, 1}}), 1, 128, false);
    single(cftEmbossTLBR, cfcEmboss, "-45° Filter", MakeKernel({{-1, 0, 0}, {0, 0, 0}, {0, 0, 1}}), 1, 128, false);
    single(cftIntenseEmboss, cfcEmboss, "Intensiv",
           MakeKernel({{-1, -1, -1, -1, 0}, {-1, -1, -1, 0, 1}, {-1, -1, 0, 1, 1}, {-1, 0, 1, 1, 1}, {0, 1, 1, 1, 1}}),
           1, 128, false);
    single(cftHighPass3x3, cfcHighPass, "HighPass3×3Filter", MakeKernel({{-1, -2, -1}, {-2, 12, -2}, {-1, -2, -1}}),
           1.0f / 16, 128, false);
    single(cftSharpen, cfcSharpen, "Standardfilter", MakeKernel({{-1, -1, -1}, {-1, 9, -1}, {-1, -1, -1}}), 1, 0,
           false);
    single(cftSharpen3x3, cfcSharpen, "3×3 - Filter A", MakeKernel({{0, -1, 0}, {-1, 5, -1}, {0, -1, 0}}), 1, 0, false);
    single(cftSharpen3x3Factor, cfcSharpen, "3×3 - Filter B", MakeKernel({{0, -2, 0}, {-2, 11, -2}, {0, -2, 0}}),
           1.0f / 3, 0, false);
    // The middle row ends in +1: the kernel sums to 10 against its factor 1/8, which brightens.
    single(cftSharpen5x5, cfcSharpen, "5×5 - Filter",
           MakeKernel(
               {{-1, -1, -1, -1, -1}, {-1, 2, 2, 2, -1}, {-1, 2, 8, 2, 1}, {-1, 2, 2, 2, -1}, {-1, -1, -1, -1, -1}}),
           1.0f / 8, 0, false);
    single(cftIntenseSharpen, cfcSharpen, "Intensiv", MakeKernel({{1, 1, 1}, {1, -7, 1}, {1, 1, 1}}), 1, 0, false);
    single(cftSoften, cfcSoften, "SoftenFilter", MakeKernel(TDyn2DArray(3, TDynArray(3, 1.0f))), 1.0f / 8, 0, false);
}

TGPConvolutionFilters& ConvolutionFilters()
{
    static TGPConvolutionFilters registry;
    return registry;
}
