// The optimised window filters against plain per-pixel transcriptions of their rules, on noise pictures.
#include "drawing/bitmapfilters/bmpartistic.h"
#include "drawing/bitmapfilters/bmpconvolution.h"
#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "tests/drawing/bmpfilter_plain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace bmptest;

namespace {

// Works like the window helpers in bmpfilter_plain.h: each channel is summed over the window, with
// the nearest edge pixel standing in past the border. apply is indexed blue, green, red; a channel
// that is switched off keeps the pixel's own byte, and alpha is copied.
QImage PlainColorAverage(const QImage& source, int size, const bool apply[3])
{
    const int h = (size - 1) / 2;
    QImage result = Flat(source.width(), source.height(), 0);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = -h; dy <= h; ++dy)
                for (int dx = -h; dx <= h; ++dx) {
                    const TPx p = PxAtEdge(source, x + dx, y + dy);
                    sum[0] += p.B, sum[1] += p.G, sum[2] += p.R;
                }
            const TPx own = Px(source, x, y);
            const int keep[3] = {own.B, own.G, own.R};
            int c[3];
            // The divisor is the window's side, not its pixel count, and the low byte is kept
            // rather than clamped. With size 3 over a flat channel of 100 the sum is 900, 900 / 3
            // is 300, and 300 & 0xFF stores 44.
            for (int i = 0; i < 3; ++i)
                c[i] = apply[i] ? (sum[i] / size) & 0xFF : keep[i];
            Set(result, x, y, Argb(own.A, c[2], c[1], c[0]));
        }
    return result;
}

// Treats the picture as one run of n pixels, so a window that leaves a row at the side continues
// in the neighbouring row instead of repeating the edge pixel. In a picture 5 wide, p = 5 is the
// start of row 1, and dx = -1 reads index 4, the last pixel of row 0.
QImage PlainMean(const QImage& source, int size)
{
    const int w = source.width();
    const long n = long(w) * source.height();
    // An even size reads the same window as the next odd one: 2 and 3 both give h = 1 and nine
    // pixels. The factor still follows size, so size 2 weighs those nine by 1/4, and bright areas
    // run into the clamp at 255.
    const int h = size / 2;
    // Multiplying by the reciprocal is not the same as dividing once the result is truncated. For
    // size 7 a sum of 49 times 1.0 / 49 lands just below 1 in double and becomes 0, where 49 / 49
    // would give 1.
    const double f = 1.0 / (size * size);
    QImage result = Flat(w, source.height(), 0);
    for (long p = 0; p < n; ++p) {
        double sum[3] = {0, 0, 0};
        for (int dy = -h; dy <= h; ++dy)
            for (int dx = -h; dx <= h; ++dx) {
                // Only the two ends of the run are clamped: indexes before the first pixel read
                // pixel 0, those past the last read n - 1.
                const long q = std::clamp(p + dx + long(dy) * w, 0L, n - 1);
                const TPx px = Px(source, int(q % w), int(q / w));
                sum[0] += px.B, sum[1] += px.G, sum[2] += px.R;
            }
        const TPx own = Px(source, int(p % w), int(p / w));
        Set(result, int(p % w), int(p / w),
            Argb(own.A, ClampToByte(std::trunc(f * sum[2])), ClampToByte(std::trunc(f * sum[1])),
                 ClampToByte(std::trunc(f * sum[0]))));
    }
    return result;
}

// The small sizes are narrower or lower than most windows used below, so edge handling decides
// nearly all of their pixels; the large ones also have pixels whose whole window lies inside.
const QSize Sizes[] = {{1, 1}, {2, 3}, {5, 5}, {9, 4}, {23, 17}, {40, 31}};

} // namespace

TEST(BmpReference, ConvolutionMatchesThePlainSum)
{
    uint32_t seed = 100;
    for (const QSize size : Sizes)
        for (int type = 1; type < ConvolutionFilterTypeCount; ++type) {
            // PlainConvolve knows one colour kernel with a factor and a bias, so filters with two
            // matrices, twin filters and grey ones are passed over. The skip comes before ++seed
            // and therefore uses up no seed.
            const TGPConvolutionFilterBase* filter = ConvolutionFilters().GetFilter(type);
            if (dynamic_cast<const TGPConvolutionFilter2Matrix*>(filter)
                || dynamic_cast<const TGPConvolutionTwinFilter*>(filter) || filter->FGrayScale)
                continue;
            const QImage source = Noise(size.width(), size.height(), ++seed, true);
            EXPECT_TRUE(SamePicture(BmpApplyConvolution(source, *filter),
                                    PlainConvolve(source, *filter->FMatrix, filter->FFactor, filter->FBias)))
                << type << " " << size.width() << "x" << size.height();
        }
}

TEST(BmpReference, WindowFiltersMatchThePlainWindows)
{
    uint32_t seed = 500;
    const bool all[3] = {true, true, true};
    // In the plain helpers' blue, green, red order this selects green alone. The pattern reads the
    // same from both ends, so it matches the flags false, true, false passed to the filters.
    const bool some[3] = {false, true, false};
    for (const QSize size : Sizes) {
        const QImage source = Noise(size.width(), size.height(), ++seed, true);
        for (int s : {1, 3, 5, 7, 9}) {
            EXPECT_TRUE(SamePicture(BmpMedianFilter(source, s), PlainMedian(source, s))) << s;
            EXPECT_TRUE(SamePicture(BmpDilateErode(source, s, false, true, true, true),
                                    PlainMorphology(source, s, false, all)));
            EXPECT_TRUE(SamePicture(BmpDilateErode(source, s, true, false, true, false),
                                    PlainMorphology(source, s, true, some)));
            EXPECT_TRUE(
                SamePicture(BmpColorAverage(source, s, true, true, true, cstNone), PlainColorAverage(source, s, all)));
            EXPECT_TRUE(SamePicture(BmpColorAverage(source, s, false, true, false, cstNone),
                                    PlainColorAverage(source, s, some)));
        }
        // The mean also takes even sizes, which the other windows here are not given, and 19
        // reaches 9 pixels each way, beyond the borders of the smaller pictures.
        for (int s : {1, 2, 3, 4, 7, 19})
            EXPECT_TRUE(SamePicture(BmpMeanFilter(source, s), PlainMean(source, s))) << s << " " << size.width();
    }
}

namespace {

// Oil painting as written down: per pixel, clear the level arrays, count in window order (past the edges the
// nearest edge pixel), divide the sums.
QImage PlainOilPainting(const QImage& source, int levels, int size)
{
    const int h = (size - 1) / 2;
    QImage result = Flat(source.width(), source.height(), 0);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            std::vector<int> count(size_t(levels), 0), sb(size_t(levels), 0), sg(size_t(levels), 0),
                sr(size_t(levels), 0);
            // Starting most at 0 lets the first pixel of the window take the lead at once, so most
            // is at least 1 when the sums are divided.
            int best = 0, most = 0;
            for (int dy = -h; dy <= h; ++dy)
                for (int dx = -h; dx <= h; ++dx) {
                    const TPx p = PxAtEdge(source, x + dx, y + dy);
                    // Scales the mean of the three bytes to a level from 0 to levels - 1, which
                    // keeps k inside the arrays. With 5 levels, bytes 10, 20 and 200 average
                    // 76.67, times 4 / 255 is 1.2, so level 1; white gives exactly 4. One level
                    // puts the whole window into level 0.
                    const int k = int(std::nearbyint(((p.B + p.G + p.R) / 3.0) * (levels - 1) / 255));
                    ++count[size_t(k)];
                    sb[size_t(k)] += p.B, sg[size_t(k)] += p.G, sr[size_t(k)] += p.R;
                    // The strict comparison leaves a tie with the level that reached the count
                    // first, so the scan order is part of the rule. For levels 2, 4, 4, 2 level 4
                    // wins, because it got to two before level 2 did.
                    if (count[size_t(k)] > most) {
                        most = count[size_t(k)];
                        best = k;
                    }
                }
            // most equals count[best] here, since both change together, so this is the mean colour
            // of the winning level. Halves go to the even number: 5 / 2 gives 2 and 7 / 2 gives 4.
            auto channel = [&](int sum) { return ClampToByte(std::nearbyint(double(sum) / most)); };
            Set(result, x, y,
                Argb(Px(source, x, y).A, channel(sr[size_t(best)]), channel(sg[size_t(best)]),
                     channel(sb[size_t(best)])));
        }
    return result;
}

} // namespace

TEST(BmpReference, OilPaintingMatchesThePlainCount)
{
    // Noise gives many ties, the smooth ramp mostly clear winners.
    const QImage pictures[] = {Noise(31, 23, 77, true), Noise(12, 40, 78),
                               Make(45, 20, [](int x, int y) { return Argb(255, 5 * x, 3 * y + x, 200 - 4 * x); })};
    // The level counts run from a single bin to nearly one per brightness value, and a window of
    // 15 is wider than the 12-pixel picture.
    for (const QImage& source : pictures)
        for (int levels : {1, 2, 5, 25, 150, 255})
            for (int size : {1, 3, 5, 9, 15})
                EXPECT_TRUE(SamePicture(BmpOilPainting(source, levels, size), PlainOilPainting(source, levels, size)))
                    << levels << " " << size << " " << source.width();
}
