// The convolution, smoothing, rank, morphology and invert filters give, pixel for pixel, what plain loops over
// their rules give, on varied pictures (sizes around the window and vector widths, alpha, padded rows, other
// formats, flat areas full of equal values), with the pixel loops' AVX2 build and with their plain build. Every
// picture is written pixel by pixel, other formats by the test's own arithmetic, so no expectation depends on
// the processor the test runs on.
#include "drawing/bitmapfilters/bmpconvolution.h"
#include "drawing/bitmapfilters/bmpdisplacement.h"
#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "drawing/bitmapfilters/colormatrix.h"
#include "foundation/random.h"
#include "platform/gdiplus/gpbitmap.h"
#include "tests/drawing/bmpfilter_plain.h"

#include <gtest/gtest.h>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace bmptest;

namespace {

// Gradients, hard-edged discs, a little noise and, when wanted, alpha that varies and a transparent corner.
QImage Photo(int w, int h, uint32_t seed, bool alpha)
{
    uint32_t state = seed;
    return Make(w, h, [&](int x, int y) {
        state = state * 1664525u + 1013904223u;
        const int noise = int(state >> 29) - 4;
        int r = 60 + 150 * x / w, g = 90 + 120 * y / h, b = 200 - 100 * (x + y) / (w + h);
        const int cx = x % 50 - 25, cy = y % 40 - 20;
        if (cx * cx + cy * cy < 12 * 12) {
            r = 240;
            g = 200 - (x / 50) * 15;
            b = 40 + (y / 40) * 20;
        }
        auto clamp = [](int v) { return std::clamp(v, 0, 255); };
        int a = 255;
        if (alpha)
            a = x < w / 4 && y < h / 4 ? 0 : clamp(255 - 2 * y + x % 7);
        return Argb(a, clamp(r + noise), clamp(g + noise), clamp(b + noise));
    });
}

// Few distinct values, so the rank filters meet long runs of equal ones.
QImage FewValues(int w, int h)
{
    const uint32_t values[] = {0xFF102030, 0xFF102031, 0x80FFFFFF, 0xFF000000, 0x7F000000};
    return Make(w, h, [&](int x, int y) { return values[(x / 3 + y / 2 + (x * y) % 3) % 5]; });
}

// Rows longer than their pixels, as a picture cut out of a larger one has (made once: the buffer stays).
QImage Padded(int w, int h, uint32_t seed)
{
    const int stride = 4 * w + 20;
    static std::vector<uchar> buffer;
    buffer.assign(size_t(stride) * h, 0xAB);
    QImage image(buffer.data(), w, h, stride, QImage::Format_ARGB32);
    const QImage noise = Noise(w, h, seed, true);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), noise.constScanLine(y), size_t(4) * w);
    return image;
}

// The same noise as an RGB32 picture: alpha bytes 0xFF, as that format keeps them.
QImage NoiseRgb32(int w, int h, uint32_t seed)
{
    const QImage noise = Noise(w, h, seed, true);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Set(image, x, y, 0xFF000000u | Raw(noise, x, y));
    return image;
}

// Premultiplied: every colour byte Round(c * a / 255).
QImage NoisePremultiplied(int w, int h, uint32_t seed)
{
    const QImage noise = Noise(w, h, seed, true);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TPx p = Px(noise, x, y);
            auto times = [&p](int c) { return (c * p.A + 127) / 255; };
            Set(image, x, y, Argb(p.A, times(p.R), times(p.G), times(p.B)));
        }
    return image;
}

// What the filters see of a picture: straight ARGB32. Premultiplied colour bytes are divided out as
// Round(c * 255 / a), at most 255; a transparent pixel is transparent black.
QImage Straight(const QImage& picture)
{
    if (picture.format() == QImage::Format_ARGB32)
        return picture;
    return Make(picture.width(), picture.height(), [&](int x, int y) {
        const TPx p = Px(picture, x, y);
        if (picture.format() != QImage::Format_ARGB32_Premultiplied)
            return Argb(p.A, p.R, p.G, p.B);
        auto divided = [&p](int c) { return p.A == 0 ? 0 : std::min(255, (c * 255 + p.A / 2) / p.A); };
        return Argb(p.A, divided(p.R), divided(p.G), divided(p.B));
    });
}

struct TPicture {
    std::string Name;
    QImage Image;
    QImage Seen; // straight ARGB32, the input of the plain loops
};

const std::vector<TPicture>& Pictures()
{
    static const std::vector<TPicture> pictures = [] {
        const std::pair<const char*, QImage> made[] = {
            {"noise 1x1", Noise(1, 1, 1, true)},
            {"noise 2x7", Noise(2, 7, 2, true)},
            {"noise 9x9", Noise(9, 9, 3)},
            {"noise 17x18", Noise(17, 18, 4, true)},
            {"noise 37x5", Noise(37, 5, 5)},
            {"noise 1x40", Noise(1, 40, 6, true)},
            {"noise 40x1", Noise(40, 1, 7)},
            {"photo 203x151", Photo(203, 151, 8, false)},
            {"photo 157x96 with alpha", Photo(157, 96, 9, true)},
            {"few values 66x45", FewValues(66, 45)},
            {"padded rows 45x33", Padded(45, 33, 10)},
            {"photo 530x61", Photo(530, 61, 11, false)},
            {"RGB32 50x40", NoiseRgb32(50, 40, 12)},
            {"premultiplied 50x40", NoisePremultiplied(50, 40, 13)},
        };
        std::vector<TPicture> p;
        for (const auto& [name, image] : made)
            p.push_back({name, image, Straight(image)});
        return p;
    }();
    return pictures;
}

// Runs the filter on every picture, with each build of the pixel loops (AVX-512 and AVX2 where the processor has
// them, and plain), and compares each result with the plain loops' answer.
void ExpectLikePlainLoops(const std::string& what, const std::function<QImage(const QImage&)>& filter,
                          const std::function<QImage(const QImage&)>& plain)
{
    for (const TPicture& picture : Pictures()) {
        const QImage expected = plain(picture.Seen);
        for (const TPixelLoopWidth width : EveryPixelLoopBuild) {
            const TPixelLoopBuild build(width);
            EXPECT_TRUE(SamePicture(filter(picture.Image), expected))
                << what << ", " << picture.Name << ", " << TPixelLoopBuild::Name(width) << " build";
        }
    }
}

// An even window acts as the odd one below it, one past the largest as the largest.
int OddWindow(int size, int largest)
{
    return std::min(size % 2 == 0 ? std::max(size - 1, 1) : size, largest);
}

} // namespace

TEST(BmpOutputs, ConvolutionsAsThePlainLoops)
{
    for (int type = 1; type < ConvolutionFilterTypeCount; ++type) {
        const TGPConvolutionFilterBase& filter = *ConvolutionFilters().GetFilter(type);
        ExpectLikePlainLoops(
            "convolution " + std::to_string(type), [&](const QImage& p) { return BmpApplyConvolution(p, filter); },
            [&](const QImage& p) {
                const QImage source = filter.FGrayScale ? PlainGrey(p) : p;
                if (const auto* pair = dynamic_cast<const TGPConvolutionFilter2Matrix*>(&filter))
                    return PlainGradient(source, *pair->FMatrix, *pair->FMatrix2);
                QImage result = PlainConvolve(source, *filter.FMatrix, filter.FFactor, filter.FBias);
                if (const auto* twin = dynamic_cast<const TGPConvolutionTwinFilter*>(&filter)) {
                    const TGPConvolutionFilterBase& second = *twin->FFilter2;
                    result = PlainConvolve(result, *second.FMatrix, second.FFactor, second.FBias);
                }
                return result;
            });
    }
}

TEST(BmpOutputs, SmoothingAsThePlainLoops)
{
    // The 7 x 7 Gaussian divides by 136 although its kernel sums to 140, the sharpening kernel sums to 8.
    struct TKind {
        TSmoothingFilterType Kind;
        const TSharedKernel* Kernel; // null for the rank filters
        float Factor;
        int MedianSize;
    };
    const TKind kinds[] = {
        {sftGaussian3x3, &GaussianKernel3x3(), 1.0f / 16, 0},
        {sftGaussian5x5, &GaussianKernel5x5A(), 1.0f / 159, 0},
        {sftGaussian7x7, &GaussianKernel7x7(), 1.0f / 136, 0},
        {sftMedian3x3, nullptr, 0, 3},
        {sftMedian5x5, nullptr, 0, 5},
        {sftMedian7x7, nullptr, 0, 7},
        {sftMedian9x9, nullptr, 0, 9},
        {sftMean3x3, &MeanKernel3x3(), 1.0f / 9, 0},
        {sftMean5x5, &MeanKernel5x5(), 1.0f / 25, 0},
        {sftLowPass3x3, &LowPassKernel3x3(), 1.0f / 16, 0},
        {sftLowPass5x5, &LowPassKernel5x5(), 1.0f / 60, 0},
        {sftSharpen3x3, &SharpenKernel3x3(), 1.0f / 8, 0},
    };
    ASSERT_EQ(std::size(kinds), size_t(sftSharpen3x3));
    for (const TKind& k : kinds)
        ExpectLikePlainLoops(
            "smoothing " + std::to_string(int(k.Kind)), [&](const QImage& p) { return BmpSmooth(p, k.Kind); },
            [&](const QImage& p) {
                return k.Kernel ? PlainConvolve(p, **k.Kernel, k.Factor, 0) : PlainMedian(p, k.MedianSize);
            });
}

TEST(BmpOutputs, RankAndMorphologyAsThePlainLoops)
{
    // Even and oversized windows included: they are held to the odd sizes the filters offer (9 and 17 at most).
    for (const int size : {1, 2, 3, 5, 7, 9, 11})
        ExpectLikePlainLoops(
            "median " + std::to_string(size), [&](const QImage& p) { return BmpMedianFilter(p, size); },
            [&](const QImage& p) { return PlainMedian(p, OddWindow(size, 9)); });
    struct TMorphology {
        int Size;
        bool Erode, Blue, Green, Red;
    };
    const TMorphology morphology[] = {
        {1, false, true, true, true},  {1, true, true, true, true},      {3, false, true, true, true},
        {3, true, true, true, true},   {4, false, true, true, true},     {4, true, true, true, true},
        {5, false, true, true, true},  {5, true, true, true, true},      {9, false, true, true, true},
        {9, true, true, true, true},   {17, false, true, true, true},    {17, true, true, true, true},
        {19, false, true, true, true}, {19, true, true, true, true},     {3, false, true, false, false},
        {5, true, false, true, true},  {17, false, false, false, false}, {9, true, false, false, true},
        {7, true, true, true, true},   {11, false, true, true, true},    {13, true, true, true, true},
        {15, false, true, true, true},
    };
    for (const TMorphology& m : morphology) {
        const bool apply[3] = {m.Blue, m.Green, m.Red};
        ExpectLikePlainLoops(
            std::string(m.Erode ? "erode " : "dilate ") + std::to_string(m.Size) + " channels " + std::to_string(m.Blue)
                + std::to_string(m.Green) + std::to_string(m.Red),
            [&](const QImage& p) { return BmpDilateErode(p, m.Size, m.Erode, m.Blue, m.Green, m.Red); },
            [&](const QImage& p) { return PlainMorphology(p, OddWindow(m.Size, 17), m.Erode, apply); });
    }
}

TEST(BmpOutputs, InvertAsThePlainLoop)
{
    ExpectLikePlainLoops(
        "invert",
        [](const QImage& picture) {
            QImage copy = picture.copy();
            BmpInvert(copy);
            return copy;
        },
        [](const QImage& p) {
            return Make(p.width(), p.height(), [&](int x, int y) { return Raw(p, x, y) ^ 0x00FFFFFFu; });
        });
}

// A large result reuses the memory of one freed before, which still holds its pixels: the filters write every pixel
// but their frame, which is cleared, so the result is the one made on new memory. So is the straight copy a
// premultiplied picture is read through.
TEST(BmpOutputs, LargeResultsInReusedMemoryAsInNew)
{
    const QImage photo = Photo(803, 701, 14, true);
    const QImage premultiplied = NoisePremultiplied(803, 701, 15);
    const std::pair<const char*, std::function<QImage(const QImage&)>> filters[] = {
        {"gaussian 3x3", [](const QImage& p) { return BmpSmooth(p, sftGaussian3x3); }},
        {"gaussian 5x5", [](const QImage& p) { return BmpSmooth(p, sftGaussian5x5); }},
        {"sobel", [](const QImage& p) { return BmpApplyConvolution(p, *ConvolutionFilters().GetFilter(24)); }},
        {"dilate 3", [](const QImage& p) { return BmpDilateErode(p, 3, false, true, true, true); }},
        {"erode 17", [](const QImage& p) { return BmpDilateErode(p, 17, true, true, false, true); }},
        {"dilate 1", [](const QImage& p) { return BmpDilateErode(p, 1, false, true, true, true); }},
    };
    for (const auto& [name, filter] : filters)
        for (const QImage* picture : {&photo, &premultiplied}) {
            ReleaseSparePictureMemory();
            QImage first = filter(*picture);
            const QImage expected = first.copy();
            first.fill(0xA5C3E1F7u);
            first = QImage();
            EXPECT_TRUE(SamePicture(filter(*picture), expected))
                << name << (picture == &photo ? "" : ", premultiplied");
        }
    ReleaseSparePictureMemory();
}

// An in-place filter on a premultiplied picture it alone holds makes the rows straight a strip at a time as it
// reaches them, and the rest when it ends: its result is the one on the straight picture, every row made straight
// exactly once (rows reached out of order, rows never reached, a last strip cut short). A picture shared with
// another holder stays premultiplied for that one.
TEST(BmpOutputs, InPlaceFiltersOnPremultipliedAsOnStraight)
{
    const QImage premultiplied = NoisePremultiplied(300, 211, 16); // strips of a few rows, the last one shorter
    const QImage straight = Straight(premultiplied);
    const std::pair<const char*, std::function<void(QImage&)>> filters[] = {
        {"brightness and contrast", [](QImage& p) { BmpBrightnessContrast(p, 20, 90); }},
        {"grey, alpha limited", [](QImage& p) { BmpGrayscaleLimitAlpha(p, 180); }},
        {"invert", [](QImage& p) { BmpInvert(p); }},
        {"alpha limited", [](QImage& p) { BmpLimitAlpha(p, 100); }},
        {"colour kept alpha", [](QImage& p) { BmpSetColorKeepAlpha(p, 0xFF336699u); }},
        {"sepia", [](QImage& p) { BmpSepia(p, 40, true); }},
        {"colour noise", [](QImage& p) { BmpNoiseColor(p, 60); }},
        {"mono noise", [](QImage& p) { BmpNoiseMono(p, 60); }},
        {"posterize", [](QImage& p) { BmpPosterize(p, 5); }},
        {"solarise", [](QImage& p) { BmpSolarise(p, 100); }},
        {"solarise channels", [](QImage& p) { BmpSolariseChannels(p, 50, 100, 150); }},
        {"bitonal", [](QImage& p) { BmpBitonal(p, 0xFF000080u, 0xFFFFFF00u, 120, false); }},
        {"colour substitution", [](QImage& p) { BmpColorSubstitution(p, 0xFF808080u, 0xFF00FF00u, 90); }},
        {"swap colours", [](QImage& p) { BmpSwapColors(p, cwtShiftLeft, true, true); }},
        {"ripple", [](QImage& p) { BmpRippleTri(p, 30); }},
        {"tooth ripple", [](QImage& p) { BmpRippleTooth(p, 25); }},
        {"ripple of nothing", [](QImage& p) { BmpRippleTri(p, 0); }},
        {"triangle", [](QImage& p) { BmpTriangle(p, 12); }},
        {"mosaic", [](QImage& p) { BmpMosaik(p, 7); }},
        {"split blur", [](QImage& p) { BmpSplitBlur(p, 5); }},
        {"gaussian blur", [](QImage& p) { BmpGaussianBlur(p, 2); }},
        {"alpha blur", [](QImage& p) { BmpGaussianBlurAlpha(p, 2); }},
        {"emboss", [](QImage& p) { BmpEmboss(p); }},
        {"colour matrix",
         [](QImage& p) {
             TGPColorMatrix m;
             m.Saturation(0.5f);
             m.Brightness(0.1f);
             p = m.CreateBitmap(p, QImage::Format_ARGB32);
         }},
    };
    for (const auto& [name, filter] : filters) {
        QImage expected = straight.copy();
        ProgramRandom().SetSeed(4711);
        filter(expected);
        for (const QImage* source : {&premultiplied, &straight})
            for (const bool shared : {false, true}) {
                const std::string what =
                    std::string(name) + (source == &straight ? ", straight" : "") + (shared ? ", shared" : "");
                QImage picture = source->copy();
                const QImage other = shared ? picture : QImage();
                ProgramRandom().SetSeed(4711);
                filter(picture);
                EXPECT_TRUE(SamePicture(picture, expected)) << what;
                if (shared) {
                    EXPECT_TRUE(other.format() == source->format() && other == *source) << what;
                }
            }
    }
}

#if defined(__linux__) && defined(__GLIBC__)
namespace {

// Minor page faults of this process so far.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace
#endif

// Every picture a filter makes or copies, its result and the copy of a picture its caller still holds among them,
// comes from the program's picture memory, mapped in one step: none is faulted in page by page. The memory of a
// result freed goes to the next picture of its size.
TEST(BmpOutputs, FiltersTakeTheirPicturesFromPictureMemory)
{
#if defined(__linux__) && defined(__GLIBC__)
    // A block from malloc this large mapped afresh every time, as the first of its size is.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const QImage straight = Photo(1201, 903, 17, true); // 4.3 MB
    const QImage premultiplied = NoisePremultiplied(1201, 903, 18);
    const long pages = long(straight.sizeInBytes() / 4096);
    const auto convolution = [](int type) {
        return [type](const QImage& p) { return BmpApplyConvolution(p, *ConvolutionFilters().GetFilter(type)); };
    };
    const std::pair<const char*, std::function<QImage(const QImage&)>> filters[] = {
        {"colour matrix",
         [](const QImage& p) {
             TGPColorMatrix m;
             m.Saturation(0.5f);
             return m.CreateBitmap(p, QImage::Format_ARGB32);
         }},
        {"invert",
         [](const QImage& p) {
             QImage q = p;
             BmpInvert(q);
             return q;
         }},
        {"mean 3", [](const QImage& p) { return BmpMeanFilter(p, 3); }},
        {"laplace 3x3 grey", convolution(cftLaplacian3x3FilterGray)},
        {"laplacian of gaussian", convolution(cftLaplacianOfGaussianFilter)},
        {"laplacian 5x5 of gaussian 5x5", convolution(cftLaplacian5x5OfGaussian5x5Filter1)},
        {"sobel grey", convolution(cftSobel3x3FilterGray)},
        {"gaussian 3x3", convolution(cftGaussian3x3)},
        {"boolean edges", [](const QImage& p) { return BmpBooleanEdges(p, 2.0); }},
        {"distortion", [](const QImage& p) { return BmpDistortion(p, 5); }},
        {"trace edges", [](const QImage& p) { return BmpTraceEdges(p, 40, 0xFF000000u); }},
        {"erode 17", [](const QImage& p) { return BmpDilateErode(p, 17, true, true, true, true); }},
    };
    // Where the system does not make a mapping present in one step (an older kernel, an emulator), picture memory
    // is faulted in as well, and the faults tell nothing.
    ReleaseSparePictureMemory();
    const long probed = MinorFaults();
    {
        QImage probe = NewZeroedImage(straight.width(), straight.height(), QImage::Format_ARGB32);
        std::memset(probe.bits(), 1, size_t(probe.sizeInBytes()));
    }
    const bool inOneStep = MinorFaults() - probed < pages / 4;
    for (const auto& [name, filter] : filters)
        for (const QImage* picture : {&straight, &premultiplied}) {
            const std::string what = std::string(name) + (picture == &straight ? "" : ", premultiplied");
            ReleaseSparePictureMemory();
            const long before = MinorFaults();
            QImage result = filter(*picture);
            if (inOneStep) {
                EXPECT_LT(MinorFaults() - before, pages / 4) << what;
            }
            ASSERT_EQ(result.size(), picture->size()) << what;
            ReleaseSparePictureMemory(); // what the filter freed itself
            result = QImage();
            EXPECT_GE(SparePictureMemoryBytes(), size_t(picture->sizeInBytes())) << what;
        }
    ReleaseSparePictureMemory();
#endif
}
