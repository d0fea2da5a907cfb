// Every filter over tiny pictures with extreme and damaged parameters: no crash, no hang, size kept; every pixel of
// an opaque picture written.
#include "drawing/bitmapfilters/bmpartistic.h"
#include "drawing/bitmapfilters/bmpconvolution.h"
#include "drawing/bitmapfilters/bmpdisplacement.h"
#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "drawing/bitmapfilters/colormatrix.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace bmptest;

// Crosses 25 picture sizes with 12 parameter values. For each value the 16 in-place filters run
// once and the 14 filters that return a picture run once per factor, so one value costs 16 + 14 *
// 8 = 128 calls. Only the size is asserted; wrong colours pass here.
TEST(BmpExtremes, TinyPicturesAndDamagedParameters)
{
    // One list feeds every role an int plays in the calls below: amount, window size, threshold
    // and enum value. INT_MIN is the hardest of them, as neither its negation nor its absolute
    // value fits an int.
    const int values[] = {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 31, 255, 511, INT_MAX};
    // Comparisons with NaN are false, so a range check written as "too small or too large" lets it
    // through; 1e9 and infinity probe conversions to int.
    const double factors[] = {-1.0, 0.0, 0.125, 1.0, 4.0, 1e9, std::nan(""), INFINITY};
    using TInPlace = std::function<void(QImage&, int)>;
    // Adapters that bring each filter to one signature, with v reused for several arguments.
    // Parity is tested as v % 2 != 0 because -1 % 2 is -1 in C++, so a comparison with 1 would
    // take -1 for even.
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
    // Each adapter takes what it needs of v and f, so those without f repeat the same call for all
    // eight factors. The casts to uint8_t keep the low byte: -1, 255, 511 and INT_MAX all become
    // 255, and INT_MIN becomes 0.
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
            // The remainder comes before std::abs, since abs(INT_MIN) is undefined. The result
            // stays within 0 to 40: INT_MIN % 41 is -39 and gives type 39, and 511 gives 19.
            const TGPConvolutionFilterBase* filter = ConvolutionFilters().GetFilter(std::abs(v % 41));
            // GetFilter returns null where no filter belongs to the type; the source then stands
            // in for the result, and the size check holds trivially.
            return filter ? BmpApplyConvolution(i, *filter) : i;
        },
    };
    uint32_t seed = 7;
    for (int w = 1; w <= 5; ++w)
        for (int h = 1; h <= 5; ++h) {
            // The seed is raised before use, so the 25 sizes get the seeds 8 to 32 and a failure
            // can be repeated.
            const QImage source = Noise(w, h, ++seed, true);
            for (int v : values) {
                for (const TInPlace& fn : inPlace) {
                    // A fresh copy for each filter: damage done by one must not become the input
                    // of the next. QImage shares the pixels until the first write access detaches
                    // them.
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
    // The two in-place calls have no assertion; they pass by returning.
    BmpMosaik(null, 5);
    BmpRippleTri(null, 5);
    EXPECT_TRUE(BmpStainedGlass(null, 40, 2, dftEuclidean, true, 5, 0).isNull());
    EXPECT_TRUE(BmpOilPainting(null, 25, 3).isNull());
    EXPECT_TRUE(BmpDistortion(null, 5).isNull());
    EXPECT_TRUE(BmpMedianFilter(null, 3).isNull());
}

// On an opaque picture every filter writes every pixel of its result, up to the edges, whatever the picture's size
// beside the window: no pixel stays transparent black. Before, the convolutions, the rank, morphology and colour
// average windows, the cartoon and the oil painting left a frame of half their window unwritten (all of a picture
// smaller than the window), and the stained glass all of a picture no larger than a block; a mosaic after them
// then spread the black frame over whole blocks.
TEST(BmpExtremes, EveryFilterWritesEveryPixelOfAnOpaquePicture)
{
    using TFilter = std::function<QImage(const QImage&)>;
    // Turns an in-place filter into one that returns its result, so that both kinds fit the same
    // list. The inner lambda captures run by value because it outlives the parameter.
    auto inPlace = [](std::function<void(QImage&)> run) {
        return [run](const QImage& source) {
            QImage image = source.copy();
            run(image);
            return image;
        };
    };
    std::vector<std::pair<std::string, TFilter>> filters;
    // Starts at 1 because cftNone has no filter. The lambda dereferences the pointer unchecked and
    // relies on the registry holding every type from 1 on, which RegistryHoldsEveryType checks.
    for (int type = 1; type < ConvolutionFilterTypeCount; ++type)
        filters.emplace_back("convolution " + std::to_string(type), [type](const QImage& i) {
            return BmpApplyConvolution(i, *ConvolutionFilters().GetFilter(type));
        });
    // Walks the enum by number, so a new smoothing type is covered only if its value lies between
    // these two ends.
    for (int kind = sftGaussian3x3; kind <= sftSharpen3x3; ++kind)
        filters.emplace_back("smoothing " + std::to_string(kind),
                             [kind](const QImage& i) { return BmpSmooth(i, TSmoothingFilterType(kind)); });
    // Chosen against the picture sizes below: 17 is larger than both sides of 16x9, while 45x33
    // has room for all three. The lambdas capture size by value, as they run after this loop has
    // ended.
    for (int size : {3, 9, 17}) {
        const std::string s = std::to_string(size);
        filters.emplace_back("mean " + s, [size](const QImage& i) { return BmpMeanFilter(i, size); });
        filters.emplace_back("median " + s, [size](const QImage& i) { return BmpMedianFilter(i, size); });
        filters.emplace_back("dilate " + s,
                             [size](const QImage& i) { return BmpDilateErode(i, size, false, true, true, true); });
        filters.emplace_back("erode " + s,
                             [size](const QImage& i) { return BmpDilateErode(i, size, true, true, false, true); });
        filters.emplace_back("colour average " + s,
                             [size](const QImage& i) { return BmpColorAverage(i, size, true, true, true, cstNone); });
        filters.emplace_back("abstract colours " + s, [size](const QImage& i) {
            return BmpAbstractColors(i, size, 40, true, true, true, ettWhite, cstShiftLeft);
        });
        filters.emplace_back("fuzzy blur " + s, [size](const QImage& i) { return BmpFuzzyBlur(i, size, 0.5, 2); });
    }
    for (int size : {3, 15})
        for (bool edges : {false, true})
            filters.emplace_back(
                "oil painting " + std::to_string(size) + (edges ? " with edges" : ""),
                [size, edges](const QImage& i) { return BmpOilPaintingEffect(i, edges, 25, size, 60); });
    const std::pair<std::string, TFilter> others[] = {
        {"boolean edges", [](const QImage& i) { return BmpBooleanEdges(i, 2); }},
        {"gradient edge mask", [](const QImage& i) { return BmpGradientEdgeMask(i, 40); }},
        {"traced edges", [](const QImage& i) { return BmpTraceEdges(i, 40, 0xFF00FF00); }},
        {"cartoon", [](const QImage& i) { return BmpCartoon(i, 80, sftMean5x5); }},
        {"cartoon of medians", [](const QImage& i) { return BmpCartoon(i, 80, sftMedian9x9); }},
        {"stained glass", [](const QImage& i) { return BmpStainedGlass(i, 10, 2, dftEuclidean, false, 5, 0); }},
        {"stained glass with edges",
         [](const QImage& i) { return BmpStainedGlass(i, 40, 2, dftChebyshev, true, 5, 0xFF000000); }},
        {"distortion", [](const QImage& i) { return BmpDistortion(i, 5); }},
        {"colour matrix", [](const QImage& i) { return TGPColorMatrix::Apply(i, IdentityColorMatrix()); }},
        {"brightness", inPlace([](QImage& i) { BmpBrightnessContrast(i, 30, 20); })},
        {"sepia", inPlace([](QImage& i) { BmpSepia(i, 40, true); })},
        {"noise", inPlace([](QImage& i) { BmpNoiseColor(i, 40); })},
        {"posterize", inPlace([](QImage& i) { BmpPosterize(i, 8); })},
        {"solarise", inPlace([](QImage& i) { BmpSolarise(i, 50); })},
        {"bitonal", inPlace([](QImage& i) { BmpBitonal(i, 0xFF000000, 0xFFFFFFFF, 128, true); })},
        {"swap colours", inPlace([](QImage& i) { BmpSwapColors(i, cwtSwapBlueAndRed, true, false); })},
        {"gaussian blur", inPlace([](QImage& i) { BmpGaussianBlur(i, 3); })},
        {"relief", inPlace([](QImage& i) { BmpEmboss(i); })},
        {"ripples", inPlace([](QImage& i) { BmpRippleTooth(i, 9); })},
        {"triangle", inPlace([](QImage& i) { BmpTriangle(i, 9); })},
        {"mosaic", inPlace([](QImage& i) { BmpMosaik(i, 7); })},
        // The chain of the report: the mosaic's blocks take their top-left pixel, the oil painting's frame.
        {"oil painting, then mosaic", inPlace([](QImage& i) {
             // The assignment goes through the reference, so the mosaic works on the painting.
             // BmpMosaik leaves each pixel's own alpha in place, so a pixel the painting left
             // transparent still shows in the count.
             i = BmpOilPainting(i, 25, 7);
             BmpMosaik(i, 8);
         })},
    };
    filters.insert(filters.end(), std::begin(others), std::end(others));

    uint32_t seed = 300;
    for (const QSize size : {QSize(1, 1), QSize(2, 5), QSize(7, 6), QSize(16, 9), QSize(45, 33), QSize(120, 7)}) {
        // This source has to be opaque: a filter that keeps alpha would hand a transparent source
        // pixel on, and it would be counted as unwritten.
        const QImage source = Noise(size.width(), size.height(), ++seed);
        for (const auto& [name, run] : filters) {
            const QImage result = run(source);
            // Must come before the count: a null result has no pixels to visit and would pass with
            // zero unwritten.
            ASSERT_EQ(result.size(), source.size()) << name;
            int unwritten = 0;
            QPoint first;
            // Alpha 0 stands for "unwritten", so the colours are not judged. The counter rises
            // only for transparent pixels, and its old value is compared: the first hit sees 0 and
            // stores its position, later hits see 1 or more. Rows are scanned from the top, so
            // first is the topmost hit, leftmost in its row.
            for (int y = 0; y < result.height(); ++y)
                for (int x = 0; x < result.width(); ++x)
                    if (qAlpha(result.pixel(x, y)) == 0 && unwritten++ == 0)
                        first = QPoint(x, y);
            // EXPECT rather than ASSERT lets the loop go on, so one run lists every filter and
            // size that fails.
            EXPECT_EQ(unwritten, 0) << name << " on " << size.width() << "x" << size.height() << ", first at "
                                    << first.x() << ", " << first.y();
        }
    }
}
