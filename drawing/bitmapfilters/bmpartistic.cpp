// Edge masks, edge tracing and the artistic effects on ARGB32 bitmaps.
#include "drawing/bitmapfilters/bmpartistic.h"

#include "drawing/bitmapfilters/bmpframe.h"
#include "drawing/bitmapfilters/bmppixels.h"
#include "foundation/random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace BmpPixels;

namespace {

// Ranges the image dialog offers; stored layouts are held to them.
constexpr int MaxOilSize = 15;
constexpr int MaxOilLevels = 255;
constexpr int MinBlockSize = 10;
constexpr int MaxBlockSize = 100;
constexpr double MinBlockFactor = 1.0;
constexpr double MaxBlockFactor = 4.0;

// Sum of |P - Q| div divisor over blue, green and red.
inline int Gradient(const uint8_t* p, const uint8_t* q, int divisor)
{
    return std::abs(p[B] - q[B]) / divisor + std::abs(p[G] - q[G]) / divisor + std::abs(p[R] - q[R]) / divisor;
}

// The six neighbour tests of the gradient edge mask; pixel x of row mid, with the rows above and below.
inline bool IsGradientEdge(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int x, int threshold)
{
    const uint8_t* l = mid + 4 * (x - 1);
    const uint8_t* r = mid + 4 * (x + 1);
    const uint8_t* t = up + 4 * x;
    const uint8_t* b = down + 4 * x;
    const uint8_t* tl = up + 4 * (x - 1);
    const uint8_t* tr = up + 4 * (x + 1);
    const uint8_t* bl = down + 4 * (x - 1);
    const uint8_t* br = down + 4 * (x + 1);
    return Gradient(l, r, 2) + Gradient(t, b, 2) >= threshold || Gradient(l, r, 1) >= threshold
           || Gradient(t, b, 1) >= threshold || Gradient(tl, br, 2) + Gradient(tr, bl, 2) >= threshold
           || Gradient(tl, br, 1) >= threshold || Gradient(tr, bl, 1) >= threshold;
}

// Calls fn(up, mid, down, out, x, y) for every interior pixel (x, y), with the rows above, at and below it and,
// given a result, the result's row.
template <typename Fn>
void ForEachInteriorPixel(const QImage& source, QImage* result, Fn fn)
{
    for (int y = 1; y < source.height() - 1; ++y) {
        const uint8_t* up = Row(source, y - 1);
        const uint8_t* mid = Row(source, y);
        const uint8_t* down = Row(source, y + 1);
        uint8_t* out = result ? Row(*result, y) : nullptr;
        for (int x = 1; x < source.width() - 1; ++x)
            fn(up, mid, down, out, x, y);
    }
}

// Calls fn(x, y) for every interior pixel that the gradient test marks as an edge.
template <typename Fn>
void ForEachGradientEdge(const QImage& source, int threshold, Fn fn)
{
    ForEachInteriorPixel(source, nullptr,
                         [&](const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t*, int x, int y) {
                             if (IsGradientEdge(up, mid, down, x, threshold))
                                 fn(x, y);
                         });
}

inline int AbsSum(const uint8_t* p, const uint8_t* q)
{
    return std::abs(p[B] - q[B]) + std::abs(p[G] - q[G]) + std::abs(p[R] - q[R]);
}

// Round(Sqrt(q)) from a table that grows as needed.
class TRootTable {
public:
    int operator()(int q)
    {
        if (q >= int(FRoots.size())) {
            const size_t from = FRoots.size();
            FRoots.resize(size_t(q) + 1 + size_t(q) / 2);
            for (size_t i = from; i < FRoots.size(); ++i)
                FRoots[i] = RoundEven(std::sqrt(double(i)));
        }
        return FRoots[size_t(q)];
    }

private:
    std::vector<int> FRoots;
};

struct TVoronoiPoint {
    int FXOffset;
    int FYOffset;
    int64_t FBlueTotal = 0;
    int64_t FGreenTotal = 0;
    int64_t FRedTotal = 0;
    int64_t FCount = 0;
};

// The cell's average colour, opaque; the cell holds a pixel.
uint32_t AverageOf(const TVoronoiPoint& p)
{
    return 0xFF000000u | uint32_t(p.FRedTotal / p.FCount) << 16 | uint32_t(p.FGreenTotal / p.FCount) << 8
           | uint32_t(p.FBlueTotal / p.FCount);
}

// Level counts and colour sums of the oil painting's window, with the number of levels that hold each
// count and the sum of their level numbers (which names the level when it is the only one).
class TLevelWindow {
public:
    TLevelWindow(int levels, int pixels)
        : FCount(size_t(levels)), FSums(size_t(levels) * 3), FLevelsWith(size_t(pixels) + 1),
          FLevelSumWith(size_t(pixels) + 1)
    {
    }

    void Reset()
    {
        std::fill(FCount.begin(), FCount.end(), 0);
        std::fill(FSums.begin(), FSums.end(), 0);
        std::fill(FLevelsWith.begin(), FLevelsWith.end(), 0);
        std::fill(FLevelSumWith.begin(), FLevelSumWith.end(), 0);
        const int levels = int(FCount.size());
        FLevelsWith[0] = levels;
        FLevelSumWith[0] = levels * (levels - 1) / 2;
        FTop = 0;
    }

    void Add(int level, const uint8_t* px)
    {
        Move(level, FCount[size_t(level)]++, +1, px);
        if (FCount[size_t(level)] > FTop)
            FTop = FCount[size_t(level)];
    }

    void Remove(int level, const uint8_t* px)
    {
        Move(level, FCount[size_t(level)]--, -1, px);
        if (FLevelsWith[size_t(FTop)] == 0)
            --FTop;
    }

    int TopCount() const { return FTop; }
    // The level with the top count when no other level has it, else -1.
    int OnlyLevelWithTopCount() const { return FLevelsWith[size_t(FTop)] == 1 ? FLevelSumWith[size_t(FTop)] : -1; }
    int Sum(int level, int channel) const { return FSums[size_t(level) * 3 + size_t(channel)]; }

private:
    void Move(int level, int from, int step, const uint8_t* px)
    {
        --FLevelsWith[size_t(from)];
        FLevelSumWith[size_t(from)] -= level;
        ++FLevelsWith[size_t(from + step)];
        FLevelSumWith[size_t(from + step)] += level;
        int* sums = FSums.data() + size_t(level) * 3;
        sums[B] += step * px[B];
        sums[G] += step * px[G];
        sums[R] += step * px[R];
    }

    std::vector<int> FCount;
    std::vector<int> FSums; // blue, green, red per level
    std::vector<int> FLevelsWith;
    std::vector<int> FLevelSumWith;
    int FTop = 0;
};

// Gives every pixel to a seed and adds its colour to the seed's totals. The rule, per pixel: among the
// seeds whose row lies within 2 s of the pixel's row, in seed order, the first one within nearEnough;
// failing that, the last one at the least distance (the search starts at 4 s).
template <TDistanceFormulaType Formula>
void AssignCells(const QImage& source, int s, int nearEnough, int columns, int rows, std::vector<TVoronoiPoint>& points,
                 int* owner)
{
    TRootTable roots;
    auto distanceTo = [&](const TVoronoiPoint& p, int x, int y) {
        const int dx = p.FXOffset - x;
        const int dy = p.FYOffset - y;
        if constexpr (Formula == dftEuclidean)
            return roots(dx * dx + dy * dy);
        else if constexpr (Formula == dftManhattan)
            return std::abs(dx) + std::abs(dy);
        else
            return std::max(std::abs(dx), std::abs(dy));
    };
    auto isNear = [s](const TVoronoiPoint& p, int y) { return p.FYOffset - 2 * s <= y && y <= p.FYOffset + 2 * s; };
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const uint8_t* sourceRow = Row(source, y);
        const int j0 = std::min(y / s, rows - 1);
        for (int x = 0; x < width; ++x) {
            // The seed of the pixel's own block (the nearest block for the strips without seeds) lies within
            // 2 s - 1 rows and columns: it is always near and closer than 4 s, so it bounds the search and
            // the rule's fallback to the first near seed never comes into play.
            const int i0 = std::min(x / s, columns - 1);
            const int bound = distanceTo(points[size_t(j0) * columns + i0], x, y);
            // Every seed at a distance up to reach lies within reach in x and in y.
            const int reach = std::max(bound, nearEnough);
            const int jFrom = std::max(0, (y - reach) / s - (y < reach ? 1 : 0));
            const int jTo = std::min(rows - 1, (y + reach) / s);
            const int iFrom = std::max(0, (x - reach) / s - (x < reach ? 1 : 0));
            const int iTo = std::min(columns - 1, (x + reach) / s);
            int chosen = -1;
            int best = 4 * s;
            int bestIndex = -1;
            for (int j = jFrom; j <= jTo && chosen < 0; ++j)
                for (int i = iFrom; i <= iTo; ++i) {
                    const int index = j * columns + i;
                    const TVoronoiPoint& p = points[size_t(index)];
                    if (!isNear(p, y))
                        continue;
                    const int d = distanceTo(p, x, y);
                    if (d <= nearEnough) {
                        chosen = index;
                        break;
                    }
                    if (d <= best) {
                        best = d;
                        bestIndex = index;
                    }
                }
            if (chosen < 0)
                chosen = bestIndex;
            owner[size_t(y) * width + x] = chosen;
            if (chosen >= 0) {
                const uint8_t* px = sourceRow + 4 * x;
                TVoronoiPoint& p = points[size_t(chosen)];
                p.FBlueTotal += px[B];
                p.FGreenTotal += px[G];
                p.FRedTotal += px[R];
                ++p.FCount;
            }
        }
    }
}

} // namespace

int EuclideanDistance(int x1, int y1, int x2, int y2)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return RoundEven(std::sqrt(dx * dx + dy * dy));
}

int ManhattanDistance(int x1, int y1, int x2, int y2)
{
    return std::abs(x1 - x2) + std::abs(y1 - y2);
}

int ChebyshevDistance(int x1, int y1, int x2, int y2)
{
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

QImage BmpGradientEdgeMask(const QImage& sourceImage, uint8_t threshold)
{
    const QImage source = Argb32Of(sourceImage);
    QImage mask = NewBitmap(source.width(), source.height());
    if (mask.isNull())
        return mask;
    RunToTheEdges(source, mask, 1, [threshold](const QImage& from, QImage& to) {
        ForEachInteriorPixel(from, &to,
                             [&](const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, int x, int) {
                                 uint8_t* px = out + 4 * x;
                                 px[B] = px[G] = px[R] = IsGradientEdge(up, mid, down, x, threshold) ? 255 : 0;
                                 px[A] = mid[4 * x + A];
                             });
    });
    return mask;
}

QImage BmpTraceEdges(const QImage& sourceImage, uint8_t threshold, TARGB color)
{
    const QImage source = Argb32Of(sourceImage);
    if (source.isNull())
        return QImage();
    QImage result = PictureCopy(source);
    ForEachGradientEdge(source, threshold, [&](int x, int y) {
        uint8_t* px = Row(result, y) + 4 * x;
        px[B] = uint8_t(BlueOf(color));
        px[G] = uint8_t(GreenOf(color));
        px[R] = uint8_t(RedOf(color));
    });
    return result;
}

QImage BmpCartoon(const QImage& source, uint8_t threshold, TSmoothingFilterType smoothing)
{
    const QImage smooth = Argb32Of(BmpSmooth(source, smoothing));
    QImage result = NewBitmap(smooth.width(), smooth.height());
    if (result.isNull())
        return result;
    const int t = threshold;
    RunToTheEdges(smooth, result, 1, [t](const QImage& from, QImage& to) {
        ForEachInteriorPixel(from, &to,
                             [&](const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, int x, int) {
                                 const int lr = AbsSum(mid + 4 * (x - 1), mid + 4 * (x + 1));
                                 const int tb = AbsSum(up + 4 * x, down + 4 * x);
                                 const int diagonals = AbsSum(up + 4 * (x - 1), down + 4 * (x + 1))
                                                       + AbsSum(up + 4 * (x + 1), down + 4 * (x - 1));
                                 // Strictly greater and without divisors, unlike the gradient edge test.
                                 const bool edge = lr + tb > t || lr > t || tb > t || diagonals > t;
                                 const uint8_t* s = mid + 4 * x;
                                 uint8_t* px = out + 4 * x;
                                 px[B] = edge ? 0 : s[B];
                                 px[G] = edge ? 0 : s[G];
                                 px[R] = edge ? 0 : s[R];
                                 px[A] = s[A];
                             });
    });
    return result;
}

QImage BmpAbstractColors(const QImage& source, int size, uint8_t threshold, bool applyBlue, bool applyGreen,
                         bool applyRed, TEdgeTracingType edgeType, TColorShiftType shift)
{
    const QImage mask = BmpGradientEdgeMask(source, threshold);
    QImage result = BmpColorAverage(source, size, applyBlue, applyGreen, applyRed, shift);
    if (result.isNull())
        return result;
    for (int y = 0; y < result.height(); ++y) {
        const uint8_t* m = Row(mask, y);
        uint8_t* px = Row(result, y);
        for (int x = 0; x < result.width(); ++x, px += 4) {
            if (m[4 * x + B] != 255)
                continue;
            for (int c = 0; c < 3; ++c) {
                switch (edgeType) {
                case ettBlack: px[c] = 0; break;
                case ettWhite: px[c] = 255; break;
                case ettHalfIntensity: px[c] = uint8_t(ClampByte(RoundEven(px[c] * 0.5))); break;
                case ettDoubleIntensity: px[c] = uint8_t(ClampByte(px[c] * 2)); break;
                case ettColorInversion: px[c] = uint8_t(255 - px[c]); break;
                default: break;
                }
            }
        }
    }
    return result;
}

namespace {

// Every pixel with a whole window of H pixels about it.
void OilPaintingInterior(const QImage& source, QImage& result, int levels, int h)
{
    const int width = source.width();
    const int height = source.height();

    // The intensity level of every pixel, from a table over B + G + R.
    std::vector<int> levelOfSum(766);
    for (int sum = 0; sum <= 765; ++sum)
        levelOfSum[size_t(sum)] = RoundEven(((sum / 3.0) * (levels - 1)) / 255);
    std::vector<uint8_t> levelMap(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = Row(source, y);
        for (int x = 0; x < width; ++x)
            levelMap[size_t(y) * width + x] =
                uint8_t(levelOfSum[size_t(src[4 * x + B] + src[4 * x + G] + src[4 * x + R])]);
    }

    // Large windows slide along each row: a column leaves and a column enters. The most frequent level is
    // then known at once when only one level holds the top count. Small windows, and ties, are scanned in
    // window order, since the level that reached the top count first wins.
    const bool slide = h >= 2;
    TLevelWindow window(levels, (2 * h + 1) * (2 * h + 1));
    std::vector<const uint8_t*> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = Row(source, y);
    std::vector<int> scanCounts(size_t(levels), 0);
    for (int y = h; y < height - h; ++y) {
        uint8_t* out = Row(result, y);
        const uint8_t* src = Row(source, y);
        auto column = [&](int x, bool enter) {
            for (int dy = -h; dy <= h; ++dy) {
                const uint8_t level = levelMap[size_t(y + dy) * width + x];
                const uint8_t* px = rows[size_t(y + dy)] + 4 * x;
                if (enter)
                    window.Add(level, px);
                else
                    window.Remove(level, px);
            }
        };
        if (slide) {
            window.Reset();
            for (int x = 0; x < 2 * h; ++x)
                column(x, true);
        }
        for (int x = h; x < width - h; ++x) {
            if (slide) {
                if (x > h)
                    column(x - h - 1, false); // first, so no count ever exceeds the window
                column(x + h, true);
            }
            int best = slide ? window.OnlyLevelWithTopCount() : -1;
            int most = slide ? window.TopCount() : 0;
            int sum[3] = {0, 0, 0};
            if (best < 0) {
                most = 0;
                for (int dy = -h; dy <= h; ++dy) {
                    const uint8_t* lv = levelMap.data() + size_t(y + dy) * width + x;
                    for (int dx = -h; dx <= h; ++dx) {
                        const int c = ++scanCounts[lv[dx]];
                        const bool more = c > most; // without branches: the outcome is unpredictable
                        most = more ? c : most;
                        best = more ? lv[dx] : best;
                    }
                }
                for (int dy = -h; dy <= h; ++dy) {
                    const uint8_t* lv = levelMap.data() + size_t(y + dy) * width + x;
                    const uint8_t* row = rows[size_t(y + dy)] + 4 * x;
                    for (int dx = -h; dx <= h; ++dx) {
                        scanCounts[lv[dx]] = 0;
                        const int mask = -int(lv[dx] == best);
                        sum[0] += row[4 * dx + B] & mask;
                        sum[1] += row[4 * dx + G] & mask;
                        sum[2] += row[4 * dx + R] & mask;
                    }
                }
            }
            if (slide) {
                sum[0] = window.Sum(best, B);
                sum[1] = window.Sum(best, G);
                sum[2] = window.Sum(best, R);
            }
            uint8_t* px = out + 4 * x;
            px[B] = uint8_t(ClampByteRound(double(sum[0]) / most));
            px[G] = uint8_t(ClampByteRound(double(sum[1]) / most));
            px[R] = uint8_t(ClampByteRound(double(sum[2]) / most));
            px[A] = src[4 * x + A];
        }
    }
}

} // namespace

QImage BmpOilPainting(const QImage& sourceImage, int levels, int size)
{
    const QImage source = Argb32Of(sourceImage);
    QImage result = NewBitmap(source.width(), source.height());
    if (result.isNull())
        return result;
    levels = std::clamp(levels, 1, MaxOilLevels); // zero levels from a damaged layout would index nothing
    const int h = (ClampOddSize(size, 1, MaxOilSize) - 1) / 2;
    RunToTheEdges(source, result, h,
                  [levels, h](const QImage& from, QImage& to) { OilPaintingInterior(from, to, levels, h); });
    return result;
}

QImage BmpOilPaintingWithEdges(const QImage& source, int levels, int size, uint8_t threshold)
{
    QImage result = BmpOilPainting(source, levels, size);
    const QImage mask = BmpGradientEdgeMask(source, threshold);
    if (result.isNull())
        return result;
    for (int y = 0; y < result.height(); ++y) {
        const uint8_t* m = Row(mask, y);
        uint8_t* px = Row(result, y);
        for (int x = 0; x < result.width(); ++x, px += 4)
            if (m[4 * x + B] == 255)
                px[B] = px[G] = px[R] = 0;
    }
    return result;
}

QImage BmpOilPaintingEffect(const QImage& source, bool withEdges, int levels, int size, uint8_t threshold)
{
    return withEdges ? BmpOilPaintingWithEdges(source, levels, size, threshold) : BmpOilPainting(source, levels, size);
}

QImage BmpStainedGlass(const QImage& sourceImage, int blockSize, double blockFactor, TDistanceFormulaType distance,
                       bool highlightEdges, uint8_t edgeThreshold, TARGB edgeColor)
{
    const QImage source = Argb32Of(sourceImage);
    QImage result = NewBitmap(source.width(), source.height());
    if (result.isNull())
        return result;
    // A block size or factor of 0 from a damaged layout would loop or divide by zero.
    const int s = std::clamp(blockSize, MinBlockSize, MaxBlockSize);
    const double f = ClampDouble(blockFactor, MinBlockFactor, MaxBlockFactor);
    const int width = source.width();
    const int height = source.height();

    // Seeds: one per whole block, never for the last block of a row or column. Each block seeds a local
    // generator from its content, so the same picture always gives the same cells and the program-wide
    // sequence stays untouched.
    const int columns = width > s ? (width - s + s - 1) / s : 0;
    const int rows = height > s ? (height - s + s - 1) / s : 0;
    std::vector<TVoronoiPoint> points;
    points.reserve(size_t(columns) * rows);
    for (int by = 0; by < height - s; by += s) {
        for (int bx = 0; bx < width - s; bx += s) {
            uint32_t sum = 0;
            for (int y = by; y < by + s; ++y) {
                const uint8_t* px = Row(source, y) + 4 * bx;
                for (int x = 0; x < s; ++x, px += 4)
                    sum += uint32_t(px[B] + px[G] + px[R]);
            }
            TRandomGenerator generator(sum);
            TVoronoiPoint point;
            point.FXOffset = bx + generator.Random(s);
            point.FYOffset = by + generator.Random(s);
            points.push_back(point);
        }
    }
    if (points.empty()) {
        // A picture no wider or higher than a block has no seed: it is one cell.
        TVoronoiPoint whole{0, 0};
        for (int y = 0; y < height; ++y) {
            const uint8_t* px = Row(source, y);
            for (int x = 0; x < width; ++x, px += 4) {
                whole.FBlueTotal += px[B];
                whole.FGreenTotal += px[G];
                whole.FRedTotal += px[R];
            }
        }
        whole.FCount = int64_t(width) * height;
        result.fill(AverageOf(whole));
    } else {
        const int nearEnough = RoundEven(s / f);
        // Every entry is written before it is read, so the table is not cleared first.
        const std::unique_ptr<int[]> owner(new int[size_t(width) * height]);
        switch (distance) {
        case dftEuclidean: AssignCells<dftEuclidean>(source, s, nearEnough, columns, rows, points, owner.get()); break;
        case dftManhattan: AssignCells<dftManhattan>(source, s, nearEnough, columns, rows, points, owner.get()); break;
        default: AssignCells<dftChebyshev>(source, s, nearEnough, columns, rows, points, owner.get()); break;
        }
        // Every assigned pixel takes its cell's average colour, opaque.
        std::vector<uint32_t> averages(points.size(), 0);
        for (size_t k = 0; k < points.size(); ++k) {
            const TVoronoiPoint& p = points[k];
            if (p.FCount > 0)
                averages[k] = AverageOf(p);
        }
        for (int y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(Row(result, y));
            for (int x = 0; x < width; ++x) {
                const int k = owner[size_t(y) * width + x];
                if (k >= 0)
                    out[x] = averages[size_t(k)];
            }
        }
    }
    if (highlightEdges)
        return BmpTraceEdges(result, edgeThreshold, edgeColor);
    return result;
}
