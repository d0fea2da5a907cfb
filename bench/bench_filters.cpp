// Times every bitmap filter on one picture, single-threaded: a warm-up run, then repeats, and prints the
// median milliseconds per filter.
// Usage: bench_filters [--premultiplied] [--fresh-result] [picture file or ""] [repeats] [part of a filter name];
// without a file it makes a 4000 x 3000 picture (400 x 300 in a smoke run). --premultiplied hands every filter the
// picture with alpha from 40 to 255 in premultiplied ARGB32, as painting leaves it, so that the conversion to
// straight alpha is timed with the filter. A filter's result is freed before the next run, and as in the program
// the next result reuses its memory; with --fresh-result the memory kept so is given back first, so that every
// result is mapped afresh (what a filter costs on a picture of a size not made before). bench_filters --save-picture <file> writes that picture for the peers that
// tools/compare-filters.sh runs on it; bench_filters --save-result <picture> <start of a filter name> <file> writes
// that filter's result on it, for the script to check the peers' pixels against.
#include "drawing/bitmapfilters/bmpartistic.h"
#include "drawing/bitmapfilters/bmpconvolution.h"
#include "drawing/bitmapfilters/bmpdisplacement.h"
#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "drawing/bitmapfilters/colormatrix.h"
#include "foundation/random.h"
#include "platform/gdiplus/gpbitmap.h"

#include "bench/bench_timing.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Soft gradients, round shapes with hard edges and a little noise, like a photo with graphics on it.
QImage MakePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 28) - 8;
            int r = 60 + 150 * x / width, g = 90 + 120 * y / height, b = 200 - 100 * (x + y) / (width + height);
            const int cx = x % 500 - 250, cy = y % 400 - 200;
            if (cx * cx + cy * cy < 120 * 120) {
                r = 240;
                g = 200 - (x / 500) * 15;
                b = 40 + (y / 400) * 20;
            }
            auto clamp = [](int v) { return std::clamp(v, 0, 255); };
            row[x] = 0xFF000000u | uint32_t(clamp(r + noise)) << 16 | uint32_t(clamp(g + noise)) << 8
                     | uint32_t(clamp(b + noise));
        }
    }
    return image;
}

// Alpha from 40 to 255 across the picture, premultiplied.
QImage Premultiplied(const QImage& straight)
{
    QImage image = straight.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | uint32_t(40 + (x * 7 + y * 3) % 216) << 24;
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A filter on the picture given, which the caller keeps: in place it changes it and answers it, otherwise it
// answers a new one.
struct TRun {
    template <typename TFunction>
    requires(!std::is_same_v<std::decay_t<TFunction>, TRun>) TRun(TFunction function, bool changesPicture = false)
        : Function(std::move(function)), ChangesPicture(changesPicture)
    {
    }
    QImage operator()(QImage& image) const { return Function(image); }

    std::function<QImage(QImage&)> Function;
    bool ChangesPicture; // in place: every run needs a copy of the picture of its own
};

TRun InPlace(std::function<void(QImage&)> fn)
{
    return {[fn](QImage& image) {
                fn(image);
                return image;
            },
            true};
}

} // namespace

int main(int argc, char** argv)
{
    SetProgramHeapPolicy();           // the allocator as the program sets it at its start
    QCoreApplication app(argc, argv); // image plugins; no GUI, so Qt keeps image work on this thread
    const auto option = [&](const char* name) {
        if (argc < 2 || std::string(argv[1]) != name)
            return false;
        --argc;
        ++argv;
        return true;
    };
    const bool premultiplied = option("--premultiplied");
    const bool freshResult = option("--fresh-result");
    QImage input;
    int repeats = 5;
    if (argc > 2 && std::string(argv[1]) == "--save-picture") {
        // Opaque: the peers then work on three bands, as the filters here do.
        const QImage picture = MakePicture(4000, 3000).convertToFormat(QImage::Format_RGB32);
        return picture.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    const bool saveResult = argc == 5 && std::string(argv[1]) == "--save-result";
    if (saveResult) {
        if (!input.load(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "Bild kann nicht geladen werden: %s\n", argv[2]);
            return 1;
        }
    } else if (argc > 1 && argv[1][0] != 0) {
        if (!input.load(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "Bild kann nicht geladen werden: %s\n", argv[1]);
            return 1;
        }
    } else if (benchtiming::SmokeRun()) {
        input = MakePicture(400, 300);
    } else {
        input = MakePicture(4000, 3000);
    }
    if (argc > 2 && !saveResult)
        repeats = std::max(1, std::atoi(argv[2]));
    const std::string only = argc > 3 ? argv[3] : "";
    input = premultiplied ? Premultiplied(input) : input.convertToFormat(QImage::Format_ARGB32);
    if (!saveResult)
        std::printf("picture %d x %d%s, median of %d runs after a warm-up, %s; milliseconds of process CPU time "
                    "and of wall-clock time per filter\n",
                    input.width(), input.height(), premultiplied ? " premultiplied, alpha 40-255" : "", repeats,
                    freshResult ? "every result on new memory" : "results reusing the memory of the last");

    std::vector<std::pair<std::string, TRun>> runs = {
        {"BrightnessContrast", InPlace([](QImage& i) { BmpBrightnessContrast(i, 30, 128); })},
        {"GrayscaleLimitAlpha", InPlace([](QImage& i) { BmpGrayscaleLimitAlpha(i, 255); })},
        {"Invert", InPlace(BmpInvert)},
        {"LimitAlpha", InPlace([](QImage& i) { BmpLimitAlpha(i, 128); })},
        {"SepiaMono", InPlace([](QImage& i) { BmpSepia(i, 63, true); })},
        {"SepiaColor", InPlace([](QImage& i) { BmpSepia(i, 63, false); })},
        {"NoiseColor", InPlace([](QImage& i) { BmpNoiseColor(i, 255); })},
        {"NoiseMono", InPlace([](QImage& i) { BmpNoiseMono(i, 255); })},
        {"Posterize", InPlace([](QImage& i) { BmpPosterize(i, 128); })},
        {"Solarise", InPlace([](QImage& i) { BmpSolarise(i, 128); })},
        {"SolariseChannels", InPlace([](QImage& i) { BmpSolariseChannels(i, 128, 64, 200); })},
        {"Bitonal", InPlace([](QImage& i) { BmpBitonal(i, 0xFF8B4513, 0xFFF5DEB3, 128, true); })},
        {"ColorSubstitution", InPlace([](QImage& i) { BmpColorSubstitution(i, 0xFFF0C828, 0xFF3060F0, 40); })},
        {"SwapColors", InPlace([](QImage& i) { BmpSwapColors(i, cwtShiftRight, true, false); })},
        {"ColorMatrix",
         [](const QImage& i) {
             TGPColorMatrix m;
             m.Saturation(0.5f);
             m.Brightness(0.1f);
             return m.CreateBitmap(i, QImage::Format_ARGB32);
         }},
    };
    for (int type = 1; type < ConvolutionFilterTypeCount; ++type) {
        const TGPConvolutionFilterBase* filter = ConvolutionFilters().GetFilter(type);
        runs.push_back({"Convolution" + std::to_string(type) + " " + filter->FFilterName.toStdString(),
                        [filter](const QImage& i) { return BmpApplyConvolution(i, *filter); }});
    }
    const std::vector<std::pair<std::string, TRun>> more = {
        {"Smooth Median3x3", [](const QImage& i) { return BmpSmooth(i, sftMedian3x3); }},
        {"Smooth Median9x9", [](const QImage& i) { return BmpSmooth(i, sftMedian9x9); }},
        {"Smooth Gaussian7x7", [](const QImage& i) { return BmpSmooth(i, sftGaussian7x7); }},
        {"Smooth Mean3x3", [](const QImage& i) { return BmpSmooth(i, sftMean3x3); }},
        {"MeanFilter 3", [](const QImage& i) { return BmpMeanFilter(i, 3); }},
        {"MeanFilter 19", [](const QImage& i) { return BmpMeanFilter(i, 19); }},
        {"Dilate 3", [](const QImage& i) { return BmpDilateErode(i, 3, false, true, true, true); }},
        {"Erode 17", [](const QImage& i) { return BmpDilateErode(i, 17, true, true, true, true); }},
        {"ColorAverage 3", [](const QImage& i) { return BmpColorAverage(i, 3, true, true, true, cstNone); }},
        {"ColorAverage 17", [](const QImage& i) { return BmpColorAverage(i, 17, true, true, true, cstNone); }},
        {"BooleanEdges", [](const QImage& i) { return BmpBooleanEdges(i, 2.0); }},
        {"FuzzyBlur 3", [](const QImage& i) { return BmpFuzzyBlur(i, 3, 0.5, 2.0); }},
        {"SplitBlur 3", InPlace([](QImage& i) { BmpSplitBlur(i, 3); })},
        {"GaussianBlur 0", InPlace([](QImage& i) { BmpGaussianBlur(i, 0); })},
        {"Emboss", InPlace(BmpEmboss)},
        {"GradientEdgeMask", [](const QImage& i) { return BmpGradientEdgeMask(i, 40); }},
        {"TraceEdges", [](const QImage& i) { return BmpTraceEdges(i, 40, 0xFF000000); }},
        {"Cartoon", [](const QImage& i) { return BmpCartoon(i, 80, sftMean5x5); }},
        {"AbstractColors",
         [](const QImage& i) { return BmpAbstractColors(i, 3, 50, true, true, true, ettBlack, cstNone); }},
        {"OilPainting 25/3", [](const QImage& i) { return BmpOilPainting(i, 25, 3); }},
        {"OilPainting 150/15", [](const QImage& i) { return BmpOilPainting(i, 150, 15); }},
        {"OilPaintingWithEdges", [](const QImage& i) { return BmpOilPaintingWithEdges(i, 25, 3, 100); }},
        {"StainedGlass 40/2.0", [](const QImage& i) { return BmpStainedGlass(i, 40, 2.0, dftEuclidean, false, 5, 0); }},
        {"StainedGlass 10/1.0 edges",
         [](const QImage& i) { return BmpStainedGlass(i, 10, 1.0, dftManhattan, true, 5, 0); }},
        {"RippleRandom", InPlace([](QImage& i) { BmpRippleRandom(i, 255); })},
        {"RippleTooth", InPlace([](QImage& i) { BmpRippleTooth(i, 16); })},
        {"RippleTri", InPlace([](QImage& i) { BmpRippleTri(i, 16); })},
        {"Triangle", InPlace([](QImage& i) { BmpTriangle(i, 16); })},
        {"Mosaik", InPlace([](QImage& i) { BmpMosaik(i, 7); })},
        {"Distortion", [](const QImage& i) { return BmpDistortion(i, 5); }},
    };
    runs.insert(runs.end(), more.begin(), more.end());

    if (saveResult) {
        ProgramRandom().SetSeed(1);
        for (const auto& [name, run] : runs)
            if (name.rfind(only, 0) == 0) {
                QImage work = input.copy();
                return run(work).save(QString::fromLocal8Bit(argv[4])) ? 0 : 1;
            }
        std::fprintf(stderr, "kein Filter %s\n", only.c_str());
        return 1;
    }

    ProgramRandom().SetSeed(1);
    for (const auto& [name, run] : runs) {
        if (name.find(only) == std::string::npos)
            continue;
        QImage work;
        QImage result;
        // In-place filters get a fresh picture each run; the copy is not timed, nor is freeing it, which a filter
        // that makes a new picture leaves to its caller. A filter that makes a new picture reads the same one every
        // run, as the peers of tools/compare-filters.sh do: a copy made just before would leave the processor's
        // caches full of its lines still to be written back, which the filter would pay for. The last result goes
        // first, so that one result at a time holds memory.
        const benchtiming::TTiming t = benchtiming::MedianRun(
            repeats,
            [&, &filter = run] {
                result = QImage();
                if (freshResult)
                    ReleaseSparePictureMemory();
                work = filter.ChangesPicture ? input.copy() : input;
            },
            [&, &filter = run] { result = filter(work); });
        if (result.size() != input.size()) {
            std::fprintf(stderr, "%s: falsche Bildgröße\n", name.c_str());
            return 1;
        }
        std::printf("%-48s %9.1f %9.1f\n", name.c_str(), t.cpu, t.wall);
    }
    return 0;
}
