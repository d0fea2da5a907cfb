// Benchmark of the pattern tiles: each of the six kinds, with its defaults, covering an A4 page at 96 and 300 dpi,
// painted as the program paints a pattern.
#include "drawing/mygraphics.h"
#include "fills/tiles/patterntiles.h"
#include "platform/gdiplus/gpinplace.h"

#include "bench/bench_runs.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The page in layout units, tenths of a millimetre.
constexpr float PageWidth = 2100;
constexpr float PageHeight = 2970;

const char* const KindNames[] = {"Rechteck", "Raute", "Sechseck", "Achteck", "Ellenbogen", "Parkett"};

void BM_TilesA4(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const int dpi = int(state.range(1));
    const float pixelsPerUnit = float(dpi) / 254.0f;
    QImage page(int(PageWidth * pixelsPerUnit + 0.5f), int(PageHeight * pixelsPerUnit + 0.5f),
                QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    auto tile = TPatternTileBasic::Make(kind);
    TMyGraphics graphics(&page, false, true);
    graphics.ScaleTransform(pixelsPerUnit, pixelsPerUnit);
    const TGPRectF area(0, 0, PageWidth, PageHeight);
    for (auto _ : state) {
        PaintInPlace(graphics, [&] { tile->Draw(&graphics, area); });
        benchmark::ClobberMemory();
    }
    state.SetLabel(QStringLiteral("%1 %2 dpi").arg(QLatin1String(KindNames[kind])).arg(dpi).toStdString());
}
BENCHMARK(BM_TilesA4)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {96, 300}})
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfRuns);

} // namespace
