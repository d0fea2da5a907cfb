// Tests of the convolution filters and their registry.
#include "drawing/bitmapfilters/bmpconvolution.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

using namespace bmptest;

namespace {

const TGPConvolutionFilterBase& Filter(TConvolutionFilterType type)
{
    const TGPConvolutionFilterBase* filter = ConvolutionFilters().GetFilter(type);
    EXPECT_NE(filter, nullptr) << int(type);
    return *filter;
}

// The flat value v through a filter, read in the middle of a 9 x 9 picture; every pixel, its corners too, has
// the same value, as the kernel reads copies of the edge pixels beyond the edges.
TPx FlatThrough(TConvolutionFilterType type, int v, int alpha = 255)
{
    const QImage result = BmpApplyConvolution(Flat(9, 9, Argb(alpha, v, v, v)), Filter(type));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(Raw(result, x, y), Raw(result, 4, 4)) << int(type) << " at " << x << ", " << y;
    return Px(result, 4, 4);
}

} // namespace

TEST(BmpConvolution, RegistryHoldsEveryType)
{
    EXPECT_EQ(ConvolutionFilters().GetFilter(cftNone), nullptr);
    EXPECT_EQ(ConvolutionFilters().GetFilter(41), nullptr);
    EXPECT_EQ(ConvolutionFilters().GetFilter(-1), nullptr);
    EXPECT_EQ(ConvolutionFilters().GetFilter(255), nullptr);
    for (int type = 1; type < ConvolutionFilterTypeCount; ++type) {
        const TGPConvolutionFilterBase* filter = ConvolutionFilters().GetFilter(type);
        ASSERT_NE(filter, nullptr) << type;
        EXPECT_EQ(filter->FFilterType, type);
        EXPECT_FALSE(filter->FFilterName.isEmpty());
        ASSERT_TRUE(filter->FMatrix);
        EXPECT_EQ(filter->FMatrix->size() % 2, 1u);
    }
    // Shared kernels are referenced, not copied; the Gaussian 5x5 filter has its own copy.
    EXPECT_EQ(Filter(cftLaplacian3x3Filter).FMatrix, LaplacianKernel3x3());
    EXPECT_EQ(Filter(cftLaplacian3x3FilterGray).FMatrix, LaplacianKernel3x3());
    EXPECT_NE(Filter(cftGaussian5x5).FMatrix, GaussianKernel5x5A());
    EXPECT_EQ(*Filter(cftGaussian5x5).FMatrix, *GaussianKernel5x5A());
    // Two-stage filters point to the plain Laplacians; pairs hold both kernels.
    const auto* twin = dynamic_cast<const TGPConvolutionTwinFilter*>(&Filter(cftLaplacian5x5OfGaussian5x5Filter2));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->FFilter2, &Filter(cftLaplacian5x5Filter));
    EXPECT_EQ(twin->FMatrix, GaussianKernel5x5B());
    EXPECT_TRUE(twin->FGrayScale);
    const auto* pair = dynamic_cast<const TGPConvolutionFilter2Matrix*>(&Filter(cftKirschFilterGray));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->FMatrix2, KirschKernelV());
    EXPECT_TRUE(pair->FGrayScale);
}

TEST(BmpConvolution, FillStringsListsOneCategoryInTypeOrder)
{
    const auto edges = ConvolutionFilters().FillStrings(cfcEdge, QString());
    ASSERT_EQ(edges.size(), 22);
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(edges[i].FilterType, 8 + i);
    EXPECT_EQ(edges.first().Name, QStringLiteral("Einfacher Filter"));
    EXPECT_EQ(edges.last().Name, QStringLiteral("Kirsch - Filter (Graustufen)"));

    const auto emboss = ConvolutionFilters().FillStrings(cfcEmboss, QStringLiteral("Standardfilter"));
    ASSERT_EQ(emboss.size(), 5);
    EXPECT_EQ(emboss[0], (TConvolutionFilterChoice{QStringLiteral("Standardfilter"), cftNone}));
    EXPECT_EQ(emboss[1], (TConvolutionFilterChoice{QStringLiteral("Einfacher Filter"), cftEmboss}));
    EXPECT_EQ(emboss[4], (TConvolutionFilterChoice{QStringLiteral("Intensiv"), cftIntenseEmboss}));

    EXPECT_EQ(ConvolutionFilters().FillStrings(cfcSoften, QString()),
              (QList<TConvolutionFilterChoice>{{QStringLiteral("SoftenFilter"), cftSoften}}));
    const auto motion = ConvolutionFilters().FillStrings(cfcMotion, QString());
    ASSERT_EQ(motion.size(), 3);
    EXPECT_EQ(motion[1].Name, QStringLiteral("Von Links nach Rechts"));
}

TEST(BmpConvolution, FlatAreasComeOutAsTheKernelSumPlusBias)
{
    struct Case {
        TConvolutionFilterType type;
        int in, out;
    };
    const Case cases[] = {
        {cftEmboss, 77, 128},         {cftEmboss45, 200, 128},   {cftEmbossTLBR, 0, 128},
        {cftIntenseEmboss, 255, 128}, {cftHighPass3x3, 31, 128}, // bias 128 over a zero-sum kernel
        {cftSharpen5x5, 100, 125},    {cftSharpen5x5, 3, 4},     {cftSharpen5x5, 204, 255}, // sums to 10 over 8
        {cftMotion, 200, 189},        {cftSoften, 100, 112}, // 17/18 and 9/8 (112.5 goes to even)
        {cftBlur3x3, 10, 10},         {cftBlur3x3, 255, 255},    {cftBlur5x5, 130, 130},
        {cftGaussian5x5, 99, 99},     {cftSharpen, 60, 60},      {cftSharpen3x3Factor, 90, 90},
        {cftIntenseSharpen, 90, 90},  {cftEdgeDetection, 90, 0}, {cftLaplacian5x5Filter, 255, 0},
        {cftSobel3x3Filter, 180, 0},  {cftKirschFilter, 180, 0}, {cftPrewittFilterGray, 180, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlatThrough(c.type, c.in, 77), (TPx{c.out, c.out, c.out, 77})) << int(c.type) << " " << c.in;
}

TEST(BmpConvolution, PicturesSmallerThanTheKernelReadTheirEdgePixels)
{
    // Every pixel of a picture of one colour, however small, keeps that colour through a kernel summing to one.
    for (int w = 1; w <= 5; ++w)
        for (int h = 1; h <= 5; ++h) {
            const QImage flat = Flat(w, h, Argb(90, 20, 140, 250));
            for (const TConvolutionFilterType type : {cftBlur5x5, cftGaussian5x5, cftMotionLeftToRight})
                EXPECT_TRUE(SamePixels(BmpApplyConvolution(flat, Filter(type)), flat))
                    << int(type) << " on " << w << "x" << h;
            const QImage source = Noise(w, h, uint32_t(w * 10 + h));
            const QImage r5 = BmpApplyConvolution(source, Filter(cftLaplacian5x5OfGaussian5x5Filter1));
            EXPECT_EQ(r5.size(), source.size());
            EXPECT_EQ(r5.format(), QImage::Format_ARGB32);
        }
    // A single pixel is its own window: Sobel finds no gradient in it.
    EXPECT_EQ(Px(BmpApplyConvolution(Flat(1, 1, Argb(255, 9, 9, 9)), Filter(cftSobel3x3Filter)), 0, 0),
              (TPx{0, 0, 0, 255}));
    EXPECT_TRUE(BmpConvolve(QImage(), *SobelKernelH(), 1, 0).isNull());
}

TEST(BmpConvolution, KernelIsNotMirrored)
{
    // A white dot at (2, 2); the kernel's bottom right entry (+5) meets the pixel to the lower right.
    QImage dot = Flat(5, 5, Argb(255, 0, 0, 0));
    Set(dot, 2, 2, Argb(255, 40, 40, 40));
    const QImage result = BmpApplyConvolution(dot, Filter(cftEdgeDetectionTLBR));
    EXPECT_EQ(Px(result, 1, 1), (TPx{200, 200, 200, 255}));
    EXPECT_EQ(Px(result, 3, 3), (TPx{0, 0, 0, 255}));
    EXPECT_EQ(Px(result, 2, 2), (TPx{0, 0, 0, 255}));
    EXPECT_EQ(Px(result, 0, 0), (TPx{0, 0, 0, 255}));
}

TEST(BmpConvolution, GradientPairsAndAlpha)
{
    // A vertical step from 0 to 100: Sobel gives |gx| = 4 * 100 on both sides of the step.
    const QImage step = Make(6, 5, [](int x, int y) { return Argb(10 + 20 * y + x, x < 3 ? 0 : 100, 0, 0); });
    const QImage sobel = BmpApplyConvolution(step, Filter(cftSobel3x3Filter));
    EXPECT_EQ(Px(sobel, 2, 2), (TPx{0, 0, 255, 10 + 40 + 2}));
    EXPECT_EQ(Px(sobel, 1, 2), (TPx{0, 0, 0, 10 + 40 + 1}));
    const QImage prewitt = BmpApplyConvolution(step, Filter(cftPrewittFilter));
    EXPECT_EQ(Px(prewitt, 3, 1).R, 255);
    // Gradient of a small step: sqrt(gx² + gy²) rounded; 3 * 20 = 60 from Prewitt.
    const QImage soft = Make(4, 3, [](int x, int) { return Argb(255, 0, x < 2 ? 0 : 20, 0); });
    EXPECT_EQ(Px(BmpApplyConvolution(soft, Filter(cftPrewittFilter)), 1, 1).G, 60);
    EXPECT_EQ(Px(BmpApplyConvolution(soft, Filter(cftSobel3x3Filter)), 1, 1).G, 80);
    // Kirsch: the right column meets 20 with 5 - 3 - 3 and with 3 * -3: sqrt(20² + 180²) = 181.1.
    EXPECT_EQ(Px(BmpApplyConvolution(soft, Filter(cftKirschFilter)), 1, 1).G, 181);
}

TEST(BmpConvolution, GreyFiltersWorkOnAGreyCopy)
{
    const QImage colour = Flat(9, 9, Argb(200, 200, 100, 0));
    const QImage before = colour.copy();
    const QImage result = BmpApplyConvolution(colour, Filter(cftLaplacian3x3OfGaussian3x3Filter));
    EXPECT_TRUE(SamePixels(colour, before)); // the caller's picture is untouched
    // Two stages, each reading copies of the edge pixels beyond the edges: a flat picture stays flat grey through
    // the blur, and the edge finder finds no edge in it, at its edges neither.
    for (const TConvolutionFilterType type : {cftLaplacian3x3OfGaussian3x3Filter, cftLaplacian5x5OfGaussian3x3Filter}) {
        const QImage flat = BmpApplyConvolution(colour, Filter(type));
        for (const QPoint at : {QPoint(4, 4), QPoint(0, 0), QPoint(1, 4), QPoint(8, 2)})
            EXPECT_EQ(Px(flat, at.x(), at.y()), (TPx{0, 0, 0, 200})) << int(type) << " " << at.x() << ", " << at.y();
    }
    // The grey copy: a red step becomes a grey one, so the edge is as bright in every channel.
    const QImage step = Make(9, 9, [](int x, int) { return Argb(255, x < 4 ? 0 : 200, 0, 0); });
    const TPx edge = Px(BmpApplyConvolution(step, Filter(cftLaplacian3x3OfGaussian3x3Filter)), 4, 4);
    EXPECT_GT(edge.R, 0);
    EXPECT_EQ(edge.R, edge.G);
    EXPECT_EQ(edge.G, edge.B);
}
