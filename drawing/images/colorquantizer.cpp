// Palette pictures from true-colour ones: median-cut palette and Floyd–Steinberg error diffusion.
#include "drawing/images/colorquantizer.h"

#include "platform/straightargb.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {

// Colours are counted in buckets of 6 bits per channel; each bucket keeps the sum of its exact colours.
constexpr int BucketBits = 6;
constexpr int BucketShift = 8 - BucketBits;
constexpr int BucketCount = 1 << (3 * BucketBits);

int BucketOf(int r, int g, int b)
{
    return ((r >> BucketShift) << (2 * BucketBits)) | ((g >> BucketShift) << BucketBits) | (b >> BucketShift);
}

// The mean colour of one bucket and how many pixels fell into it.
struct TColorCount {
    std::array<double, 3> rgb;
    double count;
};

std::vector<TColorCount> CountColors(const QImage& image, int minAlpha)
{
    struct TSums {
        uint64_t count = 0, r = 0, g = 0, b = 0;
    };
    std::vector<TSums> buckets(BucketCount);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            if (qAlpha(p) < minAlpha)
                continue;
            TSums& s = buckets[size_t(BucketOf(qRed(p), qGreen(p), qBlue(p)))];
            ++s.count;
            s.r += uint64_t(qRed(p));
            s.g += uint64_t(qGreen(p));
            s.b += uint64_t(qBlue(p));
        }
    }
    std::vector<TColorCount> colors;
    for (const TSums& s : buckets)
        if (s.count > 0) {
            const double n = double(s.count);
            colors.push_back({{double(s.r) / n, double(s.g) / n, double(s.b) / n}, n});
        }
    return colors;
}

// A box of the median cut: a range of the colour list, its pixel-weighted mean and squared error.
struct TBox {
    size_t first = 0, end = 0;
    std::array<double, 3> mean{};
    double error = 0;
};

TBox MakeBox(const std::vector<TColorCount>& colors, size_t first, size_t end)
{
    TBox box{first, end, {}, 0};
    double n = 0;
    for (size_t i = first; i < end; ++i) {
        n += colors[i].count;
        for (int c = 0; c < 3; ++c)
            box.mean[size_t(c)] += colors[i].rgb[size_t(c)] * colors[i].count;
    }
    for (double& m : box.mean)
        m /= n;
    for (size_t i = first; i < end; ++i)
        for (int c = 0; c < 3; ++c) {
            const double d = colors[i].rgb[size_t(c)] - box.mean[size_t(c)];
            box.error += d * d * colors[i].count;
        }
    return box;
}

// Splits a box along its channel of greatest spread where the two halves' spread along it is least.
std::pair<TBox, TBox> SplitBox(std::vector<TColorCount>& colors, const TBox& box)
{
    std::array<double, 3> spread{};
    for (size_t i = box.first; i < box.end; ++i)
        for (int c = 0; c < 3; ++c) {
            const double d = colors[i].rgb[size_t(c)] - box.mean[size_t(c)];
            spread[size_t(c)] += d * d * colors[i].count;
        }
    const size_t axis = size_t(std::max_element(spread.begin(), spread.end()) - spread.begin());
    std::sort(colors.begin() + std::ptrdiff_t(box.first), colors.begin() + std::ptrdiff_t(box.end),
              [axis](const TColorCount& a, const TColorCount& b) { return a.rgb[axis] < b.rgb[axis]; });
    double totalN = 0, totalS = 0, totalQ = 0;
    for (size_t i = box.first; i < box.end; ++i) {
        const double v = colors[i].rgb[axis], n = colors[i].count;
        totalN += n, totalS += n * v, totalQ += n * v * v;
    }
    double leftN = 0, leftS = 0, leftQ = 0, best = -1;
    size_t cut = box.first + 1;
    for (size_t i = box.first; i + 1 < box.end; ++i) {
        const double v = colors[i].rgb[axis], n = colors[i].count;
        leftN += n, leftS += n * v, leftQ += n * v * v;
        const double rightN = totalN - leftN, rightS = totalS - leftS, rightQ = totalQ - leftQ;
        const double error = (leftQ - leftS * leftS / leftN) + (rightQ - rightS * rightS / rightN);
        if (best < 0 || error < best) {
            best = error;
            cut = i + 1;
        }
    }
    return {MakeBox(colors, box.first, cut), MakeBox(colors, cut, box.end)};
}

std::vector<QRgb> MedianCutPalette(std::vector<TColorCount> colors, int maxColours)
{
    std::vector<TBox> boxes;
    if (!colors.empty())
        boxes.push_back(MakeBox(colors, 0, colors.size()));
    // The box with the largest squared error is split next: a dense region and a few far-off colours
    // both get entries of their own.
    while (int(boxes.size()) < maxColours) {
        auto worst = boxes.end();
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            if (it->end - it->first > 1 && (worst == boxes.end() || it->error > worst->error))
                worst = it;
        if (worst == boxes.end() || worst->error <= 0)
            break;
        auto [a, b] = SplitBox(colors, *worst);
        *worst = a;
        boxes.push_back(b);
    }
    std::vector<QRgb> palette;
    for (const TBox& box : boxes)
        palette.push_back(
            qRgb(int(std::lround(box.mean[0])), int(std::lround(box.mean[1])), int(std::lround(box.mean[2]))));
    if (palette.empty())
        palette.push_back(qRgb(0, 0, 0));
    return palette;
}

// Nearest palette entry of a colour, remembered per bucket: the search runs once per bucket met.
class TNearestEntry {
public:
    explicit TNearestEntry(const std::vector<QRgb>& palette) : FPalette(palette), FCache(BucketCount, -1) {}

    int operator()(int r, int g, int b)
    {
        int& cached = FCache[size_t(BucketOf(r, g, b))];
        if (cached < 0)
            cached = search((r & ~LowBits) | HalfBucket, (g & ~LowBits) | HalfBucket, (b & ~LowBits) | HalfBucket);
        return cached;
    }

private:
    static constexpr int LowBits = (1 << BucketShift) - 1;
    static constexpr int HalfBucket = (1 << BucketShift) / 2;

    int search(int r, int g, int b) const
    {
        int best = 0, bestDistance = INT_MAX;
        for (size_t i = 0; i < FPalette.size(); ++i) {
            const int dr = qRed(FPalette[i]) - r, dg = qGreen(FPalette[i]) - g, db = qBlue(FPalette[i]) - b;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = int(i);
            }
        }
        return best;
    }

    const std::vector<QRgb>& FPalette;
    std::vector<int> FCache;
};

// A sum of sixteenths rounded to whole levels, halves away from zero.
int Sixteenths(int v)
{
    return v >= 0 ? (v + 8) / 16 : -((8 - v) / 16);
}

// Floyd–Steinberg error diffusion, rows alternately left to right and right to left.
std::vector<uint8_t> DiffuseErrors(const QImage& image, const std::vector<QRgb>& palette, int minAlpha)
{
    const int width = image.width();
    const int height = image.height();
    std::vector<uint8_t> indices(size_t(width) * size_t(height), 0);
    TNearestEntry nearest(palette);
    // Errors in sixteenths for this row and the next, one pixel of margin on each side.
    std::vector<std::array<int, 3>> current(size_t(width) + 2), next(size_t(width) + 2);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::fill(next.begin(), next.end(), std::array<int, 3>{});
        const bool forward = y % 2 == 0;
        const int step = forward ? 1 : -1;
        for (int k = 0; k < width; ++k) {
            const int x = forward ? k : width - 1 - k;
            const QRgb p = row[x];
            if (qAlpha(p) < minAlpha)
                continue;
            const size_t at = size_t(x) + 1;
            const int wanted[3] = {qRed(p), qGreen(p), qBlue(p)};
            int adjusted[3];
            for (int c = 0; c < 3; ++c)
                adjusted[c] = std::clamp(wanted[c] + Sixteenths(current[at][size_t(c)]), 0, 255);
            const int index = nearest(adjusted[0], adjusted[1], adjusted[2]);
            indices[size_t(y) * size_t(width) + size_t(x)] = uint8_t(index);
            const QRgb got = palette[size_t(index)];
            const int error[3] = {adjusted[0] - qRed(got), adjusted[1] - qGreen(got), adjusted[2] - qBlue(got)};
            for (int c = 0; c < 3; ++c) {
                current[size_t(int(at) + step)][size_t(c)] += error[c] * 7;
                next[size_t(int(at) - step)][size_t(c)] += error[c] * 3;
                next[at][size_t(c)] += error[c] * 5;
                next[size_t(int(at) + step)][size_t(c)] += error[c];
            }
        }
        std::swap(current, next);
    }
    return indices;
}

} // namespace

TQuantizedPicture QuantizeColors(const QImage& source, int maxColours, int minAlpha)
{
    const QImage image = StraightArgb32(source);
    TQuantizedPicture result;
    result.palette = MedianCutPalette(CountColors(image, minAlpha), std::clamp(maxColours, 1, 256));
    result.indices = DiffuseErrors(image, result.palette, minAlpha);
    return result;
}
