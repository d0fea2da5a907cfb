// Paints every pattern with its defaults into an A4 area on a 300-dpi page and prints milliseconds per pattern.
// Usage: bench_patterns [repeats [pattern name or "all" [folder for the pages as PNG]]]; single-threaded; the first paint of a new pattern, then the median of repeats.
#include "bench/bench_timing.h"
#include "drawing/images/imagecodecs.h"
#include "drawing/mygraphics.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternkonfetti.h"
#include "fills/patterns/patternquadrate.h"
#include "fills/patterns/patternrays.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patternstripes.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patterntexture.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patterntiles.h"
#include "fills/patterns/patternvichy.h"
#include "fills/patterns/patternxmasstar.h"
#include "foundation/random.h"
#include "platform/gdiplus/gpinplace.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// A4 at 300 dots per inch; the pattern area is the page in tenths of a millimetre.
constexpr int PageWidth = 2480;
constexpr int PageHeight = 3508;
const TGPRectF Area(0, 0, 2100, 2970);

struct TCase {
    const char* name;
    std::function<TPatternBasic*()> make;
};

// The default picture file is not part of the tree; a 256-pixel picture stands in for it.
TPatternBasic* texturePattern()
{
    auto* texture = new TPatternTexture();
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(QColor(200, 170, 120));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(120, 80, 40), 12));
    painter.drawLine(0, 0, 256, 256);
    painter.end();
    texture->SetBmpTextureOrg(DecodeImage(EncodeImage(image, ikPng)));
    return texture;
}

void paint(TGPBitmap& page, TPatternBasic& pattern)
{
    TMyGraphics g(&page);
    g.SetPageUnit(UnitMillimeter);
    g.SetPageScale(0.1f);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.Clear(0xFFFFFFFF);
    g.SetClip(Area);
    // As the fill descriptor paints a pattern: on one thread, each fill in place.
    PaintInPlace(g, [&] { pattern.Draw(&g, Area); });
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QGuiApplication app(argc, argv);
    const int repeats = benchtiming::RepeatsFromArguments(argc, argv, 5);
    const std::vector<TCase> cases = {
        {"flower", [] { return new TPatternFlower(); }},
        {"star", [] { return new TPatternStar(); }},
        {"circles", [] { return new TPatternCircles(); }},
        {"rays", [] { return new TPatternRays(); }},
        {"stripes", [] { return new TPatternStripes(); }},
        {"threads", [] { return new TPatternThreads(); }},
        {"tiles", [] { return new TPatternTiles(); }},
        {"vichy", [] { return new TPatternVichy(); }},
        {"tartan", [] { return new TPatternTartan(); }},
        {"confetti", [] { return new TPatternKonfetti(); }},
        {"squares", [] { return new TPatternQuadrate(); }},
        {"shapes", [] { return new TPatternShapes(); }},
        {"diamonds", [] { return new TPatternRauten(); }},
        {"xmas stars", [] { return new TPatternXmasStar(); }},
        {"texture picture", texturePattern},
    };
    TGPBitmap page(PageWidth, PageHeight);
    page.SetResolution(300, 300);
    std::printf("A4 area %.0f x %.0f units on a %d x %d page at 300 dpi; milliseconds of process CPU and wall clock\n",
                double(Area.Width), double(Area.Height), PageWidth, PageHeight);
    std::printf("%-16s %10s %12s %10s %12s\n", "pattern", "cpu first", "cpu repeated", "wall first", "wall repeated");
    for (const TCase& c : cases) {
        if (argc > 2 && std::strcmp(argv[2], "all") != 0 && std::strcmp(argv[2], c.name) != 0)
            continue;
        // The first paint of a new pattern builds what it caches (pictures, tiles, brushes).
        // One seed per pattern, so the pages of random patterns can be compared between two builds.
        ProgramRandom().SetSeed(20261214);
        std::unique_ptr<TPatternBasic> pattern(c.make());
        QElapsedTimer timer;
        timer.start();
        const double start = benchtiming::ProcessMilliseconds();
        paint(page, *pattern);
        const double first = benchtiming::ProcessMilliseconds() - start;
        const double firstWall = double(timer.nsecsElapsed()) / 1e6;
        const auto repeated = benchtiming::MedianRun(
            repeats, [] {}, [&] { paint(page, *pattern); });
        std::printf("%-16s %10.1f %12.1f %10.1f %12.1f\n", c.name, first, repeated.cpu, firstWall, repeated.wall);
        if (argc > 3)
            page.image().save(QString::fromLocal8Bit(argv[3]) + '/' + QString::fromLatin1(c.name).replace(' ', '_')
                              + ".png");
    }
    return 0;
}
