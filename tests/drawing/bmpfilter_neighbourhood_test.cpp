// Tests of the window-based filters: smoothing, mean, rank, morphology, colour average, blurs and relief.
#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bmptest;

namespace {

QImage WhiteDot(int size = 5)
{
    QImage image = Flat(size, size, Argb(255, 0, 0, 0));
    Set(image, size / 2, size / 2, Argb(255, 255, 255, 255));
    return image;
}

} // namespace

TEST(BmpNeighbourhood, SmoothNoneReturnsTheSourceItself)
{
    const QImage source = Noise(6, 6, 3);
    EXPECT_EQ(BmpSmooth(source, sftNone).cacheKey(), source.cacheKey());
    EXPECT_EQ(BmpSmooth(source, TSmoothingFilterType(200)).cacheKey(), source.cacheKey());
    for (int kind = sftGaussian3x3; kind <= sftSharpen3x3; ++kind) {
        const QImage result = BmpSmooth(source, TSmoothingFilterType(kind));
        EXPECT_NE(result.cacheKey(), source.cacheKey()) << kind;
        EXPECT_EQ(result.size(), source.size());
        EXPECT_EQ(Px(result, 0, 0).A, 255) << kind; // written up to the corner
    }
    // Flat areas: the 7x7 Gaussian divides its sum of 140 by 136, the sharpen kernel keeps the value.
    const QImage flat = Flat(9, 9, Argb(255, 100, 100, 100));
    EXPECT_EQ(Px(BmpSmooth(flat, sftGaussian7x7), 4, 4).R, 103); // 102.94
    EXPECT_EQ(Px(BmpSmooth(flat, sftSharpen3x3), 4, 4).R, 100);
    EXPECT_EQ(Px(BmpSmooth(flat, sftLowPass5x5), 4, 4).R, 100);
}

TEST(BmpNeighbourhood, WhiteDotThroughRankAndMorphology)
{
    const QImage dot = WhiteDot();
    const QImage median = BmpMedianFilter(dot, 3);
    EXPECT_EQ(Px(median, 2, 2), (TPx{0, 0, 0, 255}));
    EXPECT_EQ(Px(median, 0, 0), (TPx{0, 0, 0, 255})); // beyond the edges the windows read the edge pixels

    const QImage dilated = BmpDilateErode(dot, 3, false, true, true, true);
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            EXPECT_EQ(Px(dilated, x, y), (TPx{255, 255, 255, 255})) << x << "," << y;
    EXPECT_EQ(Px(dilated, 0, 0), (TPx{0, 0, 0, 255}));
    EXPECT_EQ(Px(dilated, 4, 2), (TPx{0, 0, 0, 255}));

    const QImage eroded = BmpDilateErode(dot, 3, true, true, true, true);
    EXPECT_EQ(Px(eroded, 2, 2), (TPx{0, 0, 0, 255}));

    // Channels switched off keep the source's own value.
    const QImage onlyRed = BmpDilateErode(dot, 3, false, false, false, true);
    EXPECT_EQ(Px(onlyRed, 1, 1), (TPx{0, 0, 255, 255}));
    EXPECT_EQ(Px(onlyRed, 2, 2), (TPx{255, 255, 255, 255}));

    // A window larger than the picture reaches the dot from every pixel; damaged sizes stay safe.
    EXPECT_TRUE(SamePixels(BmpDilateErode(dot, 7, false, true, true, true), Flat(5, 5, Argb(255, 255, 255, 255))));
    for (int size : {0, -4, 4, 1000}) {
        EXPECT_EQ(BmpDilateErode(dot, size, true, true, true, true).size(), dot.size());
        EXPECT_EQ(BmpMedianFilter(dot, size).size(), dot.size());
    }
    EXPECT_TRUE(SamePixels(BmpDilateErode(dot, 1, false, true, true, true), dot));
}

TEST(BmpNeighbourhood, MedianTakesTheRankOfHalfTheSize)
{
    // Nine distinct grey values: the result is the second smallest, not the middle one.
    const int values[9] = {90, 10, 80, 30, 50, 70, 20, 60, 40};
    const QImage window = Make(3, 3, [&](int x, int y) {
        const int v = values[y * 3 + x];
        return Argb(255, v, v, v);
    });
    EXPECT_EQ(Px(BmpMedianFilter(window, 3), 1, 1).R, 20);
    // Values compare as signed 32-bit numbers: an opaque pixel (alpha >= 128) counts below a half-transparent one.
    QImage mixed = Flat(3, 3, Argb(100, 50, 50, 50));
    Set(mixed, 0, 0, Argb(255, 200, 200, 200));
    Set(mixed, 2, 2, Argb(255, 1, 1, 1));
    EXPECT_EQ(Px(BmpMedianFilter(mixed, 3), 1, 1), (TPx{200, 200, 200, 255}));
    // 5x5 takes the third smallest.
    const QImage ramp = Make(5, 5, [](int x, int y) { return Argb(255, 0, 0, 10 * (y * 5 + x)); });
    EXPECT_EQ(Px(BmpMedianFilter(ramp, 5), 2, 2).B, 20);
}

TEST(BmpNeighbourhood, ColorAverageDividesBySizeAndKeepsTheLowByte)
{
    const QImage source = Noise(5, 4, 17, true);
    EXPECT_TRUE(SamePixels(BmpColorAverage(source, 3, false, false, false, cstNone), source));

    // Sums are divided by the size and keep their low 8 bits: 900 div 3 = 300, stored as 44.
    const QImage flat = Flat(3, 3, Argb(255, 100, 50, 10));
    EXPECT_EQ(Px(BmpColorAverage(flat, 3, true, true, true, cstNone), 1, 1), (TPx{30, 150, 44, 255}));
    EXPECT_EQ(Px(BmpColorAverage(flat, 3, true, false, true, cstNone), 1, 1), (TPx{30, 50, 44, 255}));
    EXPECT_EQ(Px(BmpColorAverage(flat, 3, true, true, true, cstShiftLeft), 1, 1), (TPx{150, 44, 30, 255}));
    EXPECT_EQ(Px(BmpColorAverage(flat, 3, true, true, true, cstShiftRight), 1, 1), (TPx{44, 30, 150, 255}));
    EXPECT_EQ(Px(BmpColorAverage(flat, 3, true, true, true, TColorShiftType(9)), 1, 1), (TPx{0, 0, 0, 255}));
    // A size of 0 from a damaged layout does not divide by zero.
    EXPECT_TRUE(SamePixels(BmpColorAverage(flat, 0, true, true, true, cstNone), flat));
    // Larger windows on bigger pictures: flat 20, size 5: 25 * 20 / 5 = 100.
    EXPECT_EQ(Px(BmpColorAverage(Flat(7, 6, Argb(9, 20, 20, 20)), 5, true, true, true, cstNone), 3, 3),
              (TPx{100, 100, 100, 9}));
}

TEST(BmpNeighbourhood, MeanFilterWritesEveryPixelAndWrapsRows)
{
    const QImage flat = Flat(4, 3, Argb(7, 100, 100, 100));
    const QImage mean = BmpMeanFilter(flat, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Px(mean, x, y), (TPx{100, 100, 100, 7}));
    // An even size keeps the (size + 1)² window but divides by size²: 9 * 40 / 4.
    EXPECT_EQ(Px(BmpMeanFilter(Flat(4, 4, Argb(255, 40, 40, 40)), 2), 1, 1).R, 90);
    // The window runs over the flattened array: pixel (0, 1) sees the last pixels of rows 0 and 1.
    const QImage lastColumn = Make(4, 3, [](int x, int) { return Argb(255, 0, 0, x == 3 ? 255 : 0); });
    const QImage wrapped = BmpMeanFilter(lastColumn, 3);
    EXPECT_EQ(Px(wrapped, 0, 1).B, 56);  // 510 / 9
    EXPECT_EQ(Px(wrapped, 3, 1).B, 113); // its column's 3 pixels and the repeated last pixel: 1020 / 9
    // Windows beyond the picture's ends repeat the first and last pixel.
    QImage corner = Flat(3, 3, Argb(255, 0, 0, 0));
    Set(corner, 0, 0, Argb(255, 0, 0, 90));
    EXPECT_EQ(Px(BmpMeanFilter(corner, 3), 0, 0).B, 50); // five copies of the first pixel: 450 / 9
    // Single pixel and damaged sizes.
    EXPECT_EQ(Px(BmpMeanFilter(Flat(1, 1, Argb(255, 9, 9, 9)), 19), 0, 0).R, 9);
    EXPECT_EQ(Px(BmpMeanFilter(Flat(2, 1, Argb(255, 9, 9, 9)), 0), 0, 0).R, 9);
}

TEST(BmpNeighbourhood, BooleanEdgesScaleMaskMatchesAndClampTheFactor)
{
    const QImage source = Noise(6, 5, 4);
    QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    const QImage same = BmpBooleanEdges(rgb, 1.0);
    EXPECT_EQ(same.format(), QImage::Format_ARGB32);
    EXPECT_TRUE(SamePixels(same, source));

    // A dark row above bright rows matches the mask "000111111": the pixel below the dark row is scaled.
    const QImage halves = Make(5, 6, [](int, int y) { return y < 2 ? Argb(255, 0, 0, 0) : Argb(200, 255, 255, 255); });
    const QImage edges = BmpBooleanEdges(halves, 0.5);
    EXPECT_EQ(Px(edges, 2, 2), (TPx{127, 127, 127, 200}));
    EXPECT_EQ(Px(edges, 2, 4), (TPx{255, 255, 255, 200})); // flat window: no pixel above the mean
    EXPECT_EQ(Px(edges, 2, 1), (TPx{0, 0, 0, 255}));
    // Damaged factors are held to the dialog's range.
    EXPECT_EQ(Px(BmpBooleanEdges(halves, std::nan("")), 2, 2).R, 31); // 255 * 0.125
    EXPECT_EQ(Px(BmpBooleanEdges(halves, 1e300), 1, 2).R, 255);
    EXPECT_TRUE(BmpBooleanEdges(QImage(), 1).isNull());
}

TEST(BmpNeighbourhood, FuzzyBlurKeepsFlatAreas)
{
    const QImage flat = Flat(7, 5, Argb(255, 100, 100, 100));
    const QImage result = BmpFuzzyBlur(flat, 3, 0.5, 2.0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(Px(result, x, y), (TPx{100, 100, 100, 255}));
    EXPECT_EQ(BmpFuzzyBlur(Noise(1, 1, 3), 19, 3, 0.125).size(), QSize(1, 1));
}

TEST(BmpNeighbourhood, SplitBlurAveragesFourSamplesUpToTheLastColumn)
{
    const QImage ramp = Make(8, 6, [](int x, int y) { return Argb(255, 10 * x, 20 * y, 4 * x + 4 * y); });
    QImage unchanged = ramp;
    BmpSplitBlur(unchanged, 0);
    EXPECT_TRUE(SamePixels(unchanged, ramp));

    QImage blurred = ramp;
    BmpSplitBlur(blurred, 2);
    // Row 0: upper row is row 0, lower row 2; columns 0 and 2 (x - d below 0 reads the first column).
    const TPx a = Px(ramp, 0, 0), b = Px(ramp, 0, 2), c = Px(ramp, 2, 0), d = Px(ramp, 2, 2);
    EXPECT_EQ(Px(blurred, 0, 0),
              (TPx{(a.B + b.B + c.B + d.B) / 4, (a.G + b.G + c.G + d.G) / 4, (a.R + b.R + c.R + d.R) / 4, 255}));
    // The last column is blurred too: right of it the last column stands in. Column 5 of row 0 is
    // already blurred when column 7 reads it.
    const TPx e = Px(blurred, 5, 0), f = Px(ramp, 5, 2), g = Px(ramp, 7, 0), h = Px(ramp, 7, 2);
    EXPECT_EQ(Px(blurred, 7, 0),
              (TPx{(e.B + f.B + g.B + h.B) / 4, (e.G + f.G + g.G + h.G) / 4, (e.R + f.R + g.R + h.R) / 4, 255}));

    // Pictures of three rows or fewer: the first row would reach one past the last row.
    for (int h = 1; h <= 3; ++h) {
        QImage low = Flat(9, h, Argb(255, 60, 60, 60));
        BmpGaussianBlur(low, 2);
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(Px(low, x, 0), (TPx{60, 60, 60, 255}));
    }
    QImage tiny = Flat(1, 1, Argb(255, 1, 2, 3));
    BmpSplitBlur(tiny, 1000000);
    BmpSplitBlur(tiny, -5);
    EXPECT_EQ(Px(tiny, 0, 0), (TPx{3, 2, 1, 255}));
}

TEST(BmpNeighbourhood, GaussianBlurRunsSplitBlurCountPlusOneTimes)
{
    const QImage source = Noise(12, 10, 8, true);
    QImage once = source;
    BmpGaussianBlur(once, 0);
    QImage split = source;
    BmpSplitBlur(split, 3);
    EXPECT_TRUE(SamePixels(once, split));
    QImage three = source;
    BmpGaussianBlur(three, 2);
    BmpSplitBlur(split, 3);
    BmpSplitBlur(split, 3);
    EXPECT_TRUE(SamePixels(three, split));
    QImage none = source;
    BmpGaussianBlur(none, -1);
    EXPECT_TRUE(SamePixels(none, source));
}

// A glow or soft shadow blurs only its coverage: the alpha channel comes out as the whole blur leaves it, byte for
// byte, on pictures narrower and lower than the blur's reach and on larger ones; the colour stays as it was.
TEST(BmpNeighbourhood, GaussianBlurOfAlphaLeavesTheAlphaOfTheWholeBlur)
{
    struct TCase {
        int width, height, count;
    };
    const TCase cases[] = {{1, 1, 0}, {2, 5, 1},   {5, 2, 3},   {6, 6, 2},  {7, 8, 0},
                           {9, 7, 4}, {40, 31, 5}, {5, 60, 10}, {64, 3, 7}, {33, 29, 30}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.count);
        const QImage source = Noise(c.width, c.height, uint32_t(c.width * 31 + c.count), true);
        QImage whole = source, alpha = source;
        BmpGaussianBlur(whole, c.count);
        BmpGaussianBlurAlpha(alpha, c.count);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(qAlpha(alpha.pixel(x, y)), qAlpha(whole.pixel(x, y))) << x << ", " << y;
                ASSERT_EQ(alpha.pixel(x, y) & 0xFFFFFF, source.pixel(x, y) & 0xFFFFFF) << x << ", " << y;
            }
    }
}

TEST(BmpNeighbourhood, EmbossTurnsFlatAreasMidGreyUpToTheEdges)
{
    QImage flat = Flat(6, 3, Argb(33, 90, 90, 90));
    BmpEmboss(flat);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Px(flat, x, y), (TPx{127, 127, 127, 33})) << x << "," << y; // up to the edges
    // Each pixel meets the unchanged pixel three to the right and one down.
    QImage mark = Flat(5, 2, Argb(255, 0, 0, 0));
    Set(mark, 3, 1, Argb(255, 255, 255, 255));
    BmpEmboss(mark);
    EXPECT_EQ(Px(mark, 0, 0), (TPx{0, 0, 0, 255}));
    EXPECT_EQ(Px(mark, 1, 0), (TPx{127, 127, 127, 255}));
    QImage narrow = Flat(3, 1, Argb(255, 5, 5, 5));
    BmpEmboss(narrow);
    EXPECT_EQ(Px(narrow, 0, 0).R, 127);
}

TEST(BmpNeighbourhood, BlursAndReliefKeepToTheirOwnSideOfThePicture)
{
    // Sky over grass: what the rows near the horizon mix fades within a few rows (pixels above are
    // already blurred), so the bottom rows stay grass; no band of sky may come up from the top.
    const uint32_t sky = Argb(255, 200, 120, 40), grass = Argb(255, 20, 160, 30);
    const QImage landscape = Make(12, 40, [&](int, int y) { return y < 5 ? sky : grass; });
    // Within a few levels: each pass truncates, and what crosses the horizon fades but does not vanish.
    auto close = [](uint32_t a, uint32_t b, int tolerance = 2) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    };
    for (int distance : {1, 3}) {
        QImage blurred = landscape;
        BmpSplitBlur(blurred, distance);
        for (int x = 0; x < 12; ++x) {
            for (int y = 37; y < 40; ++y)
                EXPECT_TRUE(close(Raw(blurred, x, y), grass)) << "distance " << distance << " at " << x << "," << y;
            EXPECT_EQ(Raw(blurred, x, 0), sky) << "distance " << distance << " column " << x;
        }
    }
    QImage gauss = landscape;
    BmpGaussianBlur(gauss, 2);
    for (int x = 0; x < 12; ++x)
        EXPECT_TRUE(close(Raw(gauss, x, 39), grass, 4)) << x;

    // A bright dot in the last column is blurred like one anywhere else.
    QImage dot = Flat(8, 8, Argb(255, 0, 0, 0));
    Set(dot, 7, 4, Argb(255, 240, 240, 240));
    BmpSplitBlur(dot, 2);
    EXPECT_LT(Px(dot, 7, 4).R, 240);

    // The relief reaches the last row and columns: a flat picture is 127 everywhere, and a step in the
    // last row still shows.
    QImage step = Make(8, 4, [](int x, int) { return x < 6 ? Argb(255, 0, 0, 0) : Argb(255, 255, 255, 255); });
    BmpEmboss(step);
    EXPECT_EQ(Px(step, 3, 3).R, 0);   // meets white three to the right in its own row
    EXPECT_EQ(Px(step, 7, 3).R, 127); // white meets white
    EXPECT_EQ(Px(step, 0, 3).R, 127); // black meets black
}
