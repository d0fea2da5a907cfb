// Every filter over tiny pictures with extreme and damaged parameters: no crash, no hang, size kept.
#include "drawing/bitmapfilters/bmpartistic.h"
#include "drawing/bitmapfilters/bmpconvolution.h"
#include "drawing/bitmapfilters/bmpdisplacement.h"
#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

using namespace bmptest;

TEST(BmpExtremes, TinyPicturesAndDamagedParameters)
{
    const int values[] = {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 31, 255, 511, INT_MAX};
    const double factors[] = {-1.0, 0.0, 0.125, 1.0, 4.0, 1e9, std::nan(""), INFINITY};
    using TInPlace = std::function<void(QImage&, int)>;
    const TInPlace inPlace[] = {
        [](QImage& i, int v) { BmpBrightnessContrast(i, v, v); },
        [](QImage& i, int v) { BmpSepia(i, v, v % 2 != 0); },
        [](QImage& i, int v) { BmpNoiseColor(i, v); },
        [](QImage& i, int v) { BmpNoiseMono(i, v); },
        [](QImage& i, int v) { BmpPosterize(i, v); },
        [](QImage& i, int v) { BmpSolarise(i, v); },
        [](QImage& i, int v) { BmpBitonal(i, 0xFF000000, 0xFFFFFFFF, v, v % 2 == 0); },
        [](QImage& i, int v) { BmpSwapColors(i, TColorSwapType(uint8_t(v)), true, true); },
        [](QImage& i, int v) { BmpSplitBlur(i, v); },
        [](QImage& i, int v) { BmpGaussianBlur(i, v); },
        [](QImage& i, int) { BmpEmboss(i); },
        [](QImage& i, int v) { BmpRippleRandom(i, v); },
        [](QImage& i, int v) { BmpRippleTooth(i, v); },
        [](QImage& i, int v) { BmpRippleTri(i, v); },
        [](QImage& i, int v) { BmpTriangle(i, v); },
        [](QImage& i, int v) { BmpMosaik(i, v); },
    };
    using TNew = std::function<QImage(const QImage&, int, double)>;
    const TNew made[] = {
        [](const QImage& i, int v, double) { return BmpSmooth(i, TSmoothingFilterType(uint8_t(v))); },
        [](const QImage& i, int v, double) { return BmpMeanFilter(i, v); },
        [](const QImage& i, int v, double) { return BmpMedianFilter(i, v); },
        [](const QImage& i, int v, double) { return BmpDilateErode(i, v, v % 2 != 0, true, false, true); },
        [](const QImage& i, int v, double) {
            return BmpColorAverage(i, v, true, true, false, TColorShiftType(uint8_t(v)));
        },
        [](const QImage& i, int, double f) { return BmpBooleanEdges(i, f); },
        [](const QImage& i, int v, double f) { return BmpFuzzyBlur(i, v, f, -f); },
        [](const QImage& i, int v, double) { return BmpGradientEdgeMask(i, uint8_t(v)); },
        [](const QImage& i, int v, double) { return BmpCartoon(i, uint8_t(v), TSmoothingFilterType(uint8_t(v))); },
        [](const QImage& i, int v, double) {
            return BmpAbstractColors(i, v, uint8_t(v), true, true, true, TEdgeTracingType(uint8_t(v)), cstShiftRight);
        },
        [](const QImage& i, int v, double) { return BmpOilPaintingEffect(i, v % 2 != 0, v, v, uint8_t(v)); },
        [](const QImage& i, int v, double f) {
            return BmpStainedGlass(i, v, f, TDistanceFormulaType(uint8_t(v)), true, uint8_t(v), 0xFF00FF00);
        },
        [](const QImage& i, int v, double) { return BmpDistortion(i, v); },
        [](const QImage& i, int v, double) {
            const TGPConvolutionFilterBase* filter = ConvolutionFilters().GetFilter(std::abs(v % 41));
            return filter ? BmpApplyConvolution(i, *filter) : i;
        },
    };
    uint32_t seed = 7;
    for (int w = 1; w <= 5; ++w)
        for (int h = 1; h <= 5; ++h) {
            const QImage source = Noise(w, h, ++seed, true);
            for (int v : values) {
                for (const TInPlace& fn : inPlace) {
                    QImage image = source;
                    fn(image, v);
                    ASSERT_EQ(image.size(), source.size());
                }
                for (const TNew& fn : made)
                    for (double f : factors)
                        ASSERT_EQ(fn(source, v, f).size(), source.size());
            }
        }
    // Null pictures pass through.
    QImage null;
    BmpMosaik(null, 5);
    BmpRippleTri(null, 5);
    EXPECT_TRUE(BmpStainedGlass(null, 40, 2, dftEuclidean, true, 5, 0).isNull());
    EXPECT_TRUE(BmpOilPainting(null, 25, 3).isNull());
    EXPECT_TRUE(BmpDistortion(null, 5).isNull());
    EXPECT_TRUE(BmpMedianFilter(null, 3).isNull());
}
