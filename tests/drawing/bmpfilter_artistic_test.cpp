// Tests of the edge masks and the artistic effects: cartoon, abstract colours, oil painting, stained glass.
#include "drawing/bitmapfilters/bmpartistic.h"
#include "foundation/random.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace bmptest;

namespace {

// Stained glass as a plain search over every seed whose row is near, one pixel at a time.
QImage ReferenceStainedGlass(const QImage& source, int s, double f, TDistanceFormulaType formula)
{
    const int width = source.width(), height = source.height();
    struct Seed {
        int X, Y;
        long B = 0, G = 0, R = 0, Count = 0;
        std::vector<std::pair<int, int>> Pixels;
    };
    std::vector<Seed> seeds;
    for (int by = 0; by < height - s; by += s)
        for (int bx = 0; bx < width - s; bx += s) {
            uint32_t sum = 0;
            for (int y = by; y < by + s; ++y)
                for (int x = bx; x < bx + s; ++x) {
                    const TPx p = Px(source, x, y);
                    sum += uint32_t(p.B + p.G + p.R);
                }
            TRandomGenerator generator(sum);
            Seed seed;
            seed.X = bx + generator.Random(s);
            seed.Y = by + generator.Random(s);
            seeds.push_back(seed);
        }
    const int nearEnough = int(std::nearbyint(s / f));
    for (int y = 0; y < height; ++y) {
        std::vector<Seed*> near;
        for (Seed& seed : seeds)
            if (seed.Y - 2 * s <= y && y <= seed.Y + 2 * s)
                near.push_back(&seed);
        for (int x = 0; x < width; ++x) {
            int best = 4 * s, chosen = 0;
            for (size_t k = 0; k < near.size(); ++k) {
                const int d = formula == dftEuclidean   ? EuclideanDistance(near[k]->X, near[k]->Y, x, y)
                              : formula == dftManhattan ? ManhattanDistance(near[k]->X, near[k]->Y, x, y)
                                                        : ChebyshevDistance(near[k]->X, near[k]->Y, x, y);
                if (d <= best) {
                    best = d;
                    chosen = int(k);
                    if (best <= nearEnough)
                        break;
                }
            }
            if (near.empty())
                continue;
            const TPx p = Px(source, x, y);
            Seed& seed = *near[size_t(chosen)];
            seed.B += p.B;
            seed.G += p.G;
            seed.R += p.R;
            ++seed.Count;
            seed.Pixels.push_back({x, y});
        }
    }
    QImage result = Flat(width, height, 0);
    for (const Seed& seed : seeds)
        for (const auto& [x, y] : seed.Pixels)
            Set(result, x, y, Argb(255, int(seed.R / seed.Count), int(seed.G / seed.Count), int(seed.B / seed.Count)));
    return result;
}

} // namespace

TEST(BmpArtistic, DistancesRoundToWholePixels)
{
    EXPECT_EQ(EuclideanDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(EuclideanDistance(0, 0, 1, 2), 2); // 2.236
    EXPECT_EQ(EuclideanDistance(5, 5, 4, 4), 1); // 1.414
    EXPECT_EQ(EuclideanDistance(0, 0, 2, 2), 3); // 2.83
    EXPECT_EQ(ManhattanDistance(1, 2, -3, 5), 7);
    EXPECT_EQ(ChebyshevDistance(1, 2, -3, 5), 4);
}

TEST(BmpArtistic, GradientEdgeMaskAndTracing)
{
    const QImage source = Noise(5, 4, 21, true);
    const QImage all = BmpGradientEdgeMask(source, 0); // threshold 0: every pixel is an edge, at the edges too
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Px(all, x, y), (TPx{255, 255, 255, Px(source, x, y).A}));

    // A vertical step of 40 in red: L - R = 40 at the step (test 2 passes from threshold 40 down).
    const QImage step = Make(6, 3, [](int x, int) { return Argb(255, x < 3 ? 0 : 40, 0, 0); });
    for (int threshold : {40, 41}) {
        const QImage mask = BmpGradientEdgeMask(step, uint8_t(threshold));
        EXPECT_EQ(Px(mask, 2, 1).B, threshold <= 40 ? 255 : 0) << threshold;
        EXPECT_EQ(Px(mask, 3, 1).B, threshold <= 40 ? 255 : 0);
        EXPECT_EQ(Px(mask, 1, 1), (TPx{0, 0, 0, 255}));
        // Beyond the picture's edges the tests read its edge pixels: the step is an edge in the top row too.
        EXPECT_EQ(Px(mask, 2, 0).B, threshold <= 40 ? 255 : 0);
        EXPECT_EQ(Px(mask, 0, 0), (TPx{0, 0, 0, 255}));
    }
    // Halves: T/B and L/R differences of 30 each, divided by 2 and added: 30 >= 30 while each alone is 30 too;
    // a diagonal-only difference is caught by the diagonal tests.
    QImage diagonal = Flat(3, 3, Argb(255, 0, 0, 0));
    Set(diagonal, 0, 0, Argb(255, 0, 0, 50));
    EXPECT_EQ(Px(BmpGradientEdgeMask(diagonal, 50), 1, 1).B, 255);
    EXPECT_EQ(Px(BmpGradientEdgeMask(diagonal, 51), 1, 1).B, 0);

    const QImage traced = BmpTraceEdges(step, 40, Argb(255, 1, 2, 3));
    EXPECT_EQ(Px(traced, 2, 1), (TPx{3, 2, 1, 255}));
    EXPECT_EQ(Px(traced, 1, 1), (TPx{0, 0, 0, 255}));
    EXPECT_EQ(Px(traced, 2, 0), (TPx{0, 0, 0, 255})); // the frame keeps the source's pixels
    EXPECT_EQ(Px(traced, 3, 0), (TPx{0, 0, 40, 255}));
}

TEST(BmpArtistic, CartoonKeepsFlatAreasAndBlackensEdgesOverTheThreshold)
{
    // A flat area keeps its (smoothed) colour whatever the threshold.
    const QImage flat = Flat(6, 6, Argb(200, 10, 120, 240));
    for (int t : {0, 80, 255})
        EXPECT_TRUE(SamePixels(BmpCartoon(flat, uint8_t(t), sftNone), flat)) << t;
    // Smoothing reaches the edges too, so a flat picture shows no edge anywhere, at its edges neither.
    const QImage flat9 = Flat(9, 9, Argb(200, 10, 120, 240));
    EXPECT_TRUE(SamePixels(BmpCartoon(flat9, 0, sftMean5x5), flat9));
    // Threshold 0: a pixel whose opposite neighbours differ at all turns black; strictly greater counts.
    QImage one = Flat(5, 5, Argb(255, 100, 100, 100));
    Set(one, 1, 2, Argb(255, 101, 100, 100));
    const QImage black = BmpCartoon(one, 0, sftNone);
    EXPECT_EQ(Px(black, 2, 2), (TPx{0, 0, 0, 255}));
    EXPECT_EQ(Px(black, 3, 3), (TPx{100, 100, 100, 255}));
    EXPECT_EQ(Px(BmpCartoon(one, 1, sftNone), 2, 2), (TPx{100, 100, 100, 255}));
}

TEST(BmpArtistic, AbstractColorsStylesEdgePixels)
{
    const QImage source = Make(7, 5, [](int x, int y) { return Argb(180, x < 3 ? 30 : 200, 60 + 10 * y, 90); });
    const QImage mask = BmpGradientEdgeMask(source, 50);
    const QImage average = BmpColorAverage(source, 3, true, true, true, cstNone);
    const QImage inverted = BmpAbstractColors(source, 3, 50, true, true, true, ettColorInversion, cstNone);
    const QImage half = BmpAbstractColors(source, 3, 50, true, true, true, ettHalfIntensity, cstNone);
    const QImage white = BmpAbstractColors(source, 3, 50, true, true, true, ettWhite, cstNone);
    const QImage unknown = BmpAbstractColors(source, 3, 50, true, true, true, TEdgeTracingType(7), cstNone);
    int edges = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const TPx a = Px(average, x, y);
            if (Px(mask, x, y).B == 255) {
                ++edges;
                EXPECT_EQ(Px(inverted, x, y), (TPx{255 - a.B, 255 - a.G, 255 - a.R, a.A}));
                EXPECT_EQ(Px(half, x, y), (TPx{int(std::nearbyint(a.B * 0.5)), int(std::nearbyint(a.G * 0.5)),
                                               int(std::nearbyint(a.R * 0.5)), a.A}));
                EXPECT_EQ(Px(white, x, y), (TPx{255, 255, 255, a.A}));
            } else {
                EXPECT_EQ(Px(inverted, x, y), a);
            }
            EXPECT_EQ(Px(unknown, x, y), a);
        }
    EXPECT_GT(edges, 0);
    const QImage doubled =
        BmpAbstractColors(Flat(3, 3, Argb(255, 50, 50, 50)), 1, 0, true, true, true, ettDoubleIntensity, cstNone);
    EXPECT_EQ(Px(doubled, 1, 1), (TPx{100, 100, 100, 255})); // size 1: 50 div 1, doubled
}

TEST(BmpArtistic, OilPaintingTakesTheCommonestLevelAndSurvivesDamagedValues)
{
    // Levels 1: every pixel is level 0, so each interior pixel is the plain window average.
    const QImage source = Noise(6, 5, 31, true);
    const QImage one = BmpOilPainting(source, 1, 3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            int b = 0, g = 0, r = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const TPx p = PxAtEdge(source, x + dx, y + dy); // beyond the edges the edge pixels
                    b += p.B, g += p.G, r += p.R;
                }
            EXPECT_EQ(Px(one, x, y), (TPx{int(std::nearbyint(b / 9.0)), int(std::nearbyint(g / 9.0)),
                                          int(std::nearbyint(r / 9.0)), Px(source, x, y).A}));
        }

    // Ties go to the level that reached the count first in window order: black starts first, but white
    // (positions 3 to 6) reaches four before black (positions 0, 1, 2, 8) does.
    const uint32_t k = Argb(255, 0, 0, 0), w = Argb(255, 250, 250, 250), grey = Argb(255, 128, 128, 128);
    const uint32_t order[9] = {k, k, k, w, w, w, w, grey, k};
    const QImage tie = Make(3, 3, [&](int x, int y) { return order[y * 3 + x]; });
    EXPECT_EQ(Px(BmpOilPainting(tie, 3, 3), 1, 1), (TPx{250, 250, 250, 255}));

    // With edges: edges turn black, up to the picture's edges; the rest keeps its colour there too.
    const QImage step = Make(9, 7, [](int x, int) { return Argb(255, x < 4 ? 0 : 200, 100, 50); });
    const QImage edged = BmpOilPaintingWithEdges(step, 25, 5, 100);
    EXPECT_EQ(Px(edged, 3, 3), (TPx{0, 0, 0, 255}));
    EXPECT_EQ(Px(edged, 3, 0), (TPx{0, 0, 0, 255}));
    EXPECT_EQ(Px(edged, 6, 3), (TPx{50, 100, 200, 255}));
    EXPECT_EQ(Px(edged, 0, 0), (TPx{50, 100, 0, 255}));
    EXPECT_EQ(Px(edged, 8, 6), (TPx{50, 100, 200, 255}));
    EXPECT_TRUE(SamePixels(BmpOilPaintingEffect(step, true, 25, 5, 100), edged));
    EXPECT_TRUE(SamePixels(BmpOilPaintingEffect(step, false, 25, 5, 100), BmpOilPainting(step, 25, 5)));

    // Damaged values: zero levels, zero or even sizes stay in range.
    for (int levels : {0, -7, 1000})
        for (int size : {0, 2, 4, -3, 99})
            EXPECT_EQ(BmpOilPainting(source, levels, size).size(), source.size());
    EXPECT_TRUE(SamePixels(BmpOilPainting(source, 5, 4), BmpOilPainting(source, 5, 3)));
}

// A picture no wider or higher than a block has no seed: it is one cell, opaque in its average colour.
TEST(BmpArtistic, StainedGlassWithoutSeedsIsOneCell)
{
    for (const QSize size : {QSize(1, 1), QSize(5, 5), QSize(10, 40), QSize(40, 10), QSize(3, 50)}) {
        const QImage source = Noise(size.width(), size.height(), 3, true);
        int64_t sum[3] = {0, 0, 0};
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const TPx p = Px(source, x, y);
                sum[0] += p.B, sum[1] += p.G, sum[2] += p.R;
            }
        const int64_t n = int64_t(size.width()) * size.height();
        const uint32_t average = Argb(255, int(sum[2] / n), int(sum[1] / n), int(sum[0] / n));
        EXPECT_TRUE(SamePixels(BmpStainedGlass(source, 10, 2.0, dftEuclidean, false, 5, Argb(255, 0, 0, 0)),
                               Flat(size.width(), size.height(), average)))
            << size.width() << "x" << size.height();
    }
}

TEST(BmpArtistic, StainedGlassMatchesThePlainSearch)
{
    struct Case {
        int w, h, s;
        double f;
        TDistanceFormulaType formula;
    };
    const Case cases[] = {
        {57, 43, 10, 2.0, dftEuclidean},  {57, 43, 10, 1.0, dftManhattan}, {57, 43, 10, 3.7, dftChebyshev},
        {64, 31, 13, 1.5, dftEuclidean},  {40, 40, 10, 4.0, dftManhattan}, {91, 23, 11, 2.5, TDistanceFormulaType(9)},
        {33, 120, 16, 1.2, dftEuclidean},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        const QImage source = Noise(c.w, c.h, ++seed);
        const QImage expected = ReferenceStainedGlass(source, c.s, c.f, c.formula);
        const QImage actual = BmpStainedGlass(source, c.s, c.f, c.formula, false, 5, 0);
        EXPECT_TRUE(SamePixels(actual, expected)) << c.w << "x" << c.h << " s " << c.s << " f " << c.f;
    }
}

TEST(BmpArtistic, StainedGlassIsOpaqueAndLeavesTheProgramGeneratorAlone)
{
    const QImage clear = Make(35, 30, [](int x, int y) { return Argb(0, 3 * x, 2 * y, 9); });
    ProgramRandom().SetSeed(777);
    const QImage result = BmpStainedGlass(clear, 10, 2.0, dftEuclidean, false, 5, 0);
    EXPECT_EQ(ProgramRandom().Seed(), 777u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 35; ++x)
            EXPECT_EQ(Px(result, x, y).A, 255) << x << "," << y;
    // The same picture always gives the same cells.
    EXPECT_TRUE(SamePixels(BmpStainedGlass(clear, 10, 2.0, dftEuclidean, false, 5, 0), result));
    // Highlighted edges are traced in the colour on the cell picture.
    const QImage traced = BmpStainedGlass(clear, 10, 2.0, dftEuclidean, true, 5, Argb(255, 1, 2, 3));
    EXPECT_TRUE(SamePixels(traced, BmpTraceEdges(result, 5, Argb(255, 1, 2, 3))));
    // Damaged block sizes and factors are held to the dialog's ranges.
    EXPECT_TRUE(SamePixels(BmpStainedGlass(clear, 0, 0.0, dftEuclidean, false, 5, 0),
                           BmpStainedGlass(clear, 10, 1.0, dftEuclidean, false, 5, 0)));
    EXPECT_TRUE(SamePixels(BmpStainedGlass(clear, 10, std::nan(""), dftEuclidean, false, 5, 0),
                           BmpStainedGlass(clear, 10, 1.0, dftEuclidean, false, 5, 0)));
    EXPECT_EQ(BmpStainedGlass(clear, 1 << 30, 1e9, dftChebyshev, false, 5, 0).size(), clear.size());
}
