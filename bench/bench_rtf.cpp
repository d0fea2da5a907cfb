// Benchmark of RTF texts: a page of mixed formatting read, laid out and drawn at 50, 100 and 200 %.
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpinplace.h"
#include "text/richtext/rtflayout.h"
#include "text/richtext/rtfreader.h"

#include "bench/bench_rtfpage.h"
#include "bench/bench_runs.h"

#include <QImage>

namespace {

constexpr float PageWidth = 1900;  // 19 cm in tenths of a millimetre
constexpr float PageHeight = 2770; // 27.7 cm

// One redraw of the page at a zoom in percent, as a field paints: a white picture of the page's size.
void BM_DrawPage(benchmark::State& state)
{
    const float zoom = float(state.range(0)) / 100;
    const QByteArray rtf = benchrtf::page();
    const double pixelsPerUnit = 96.0 / 254 * zoom;
    QImage image(int(PageWidth * pixelsPerUnit) + 1, int(PageHeight * pixelsPerUnit) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    auto drawOnce = [&]() {
        image.fill(Qt::white);
        TMyGraphics graphics(&image, false, false);
        graphics.SetPageScale(0.1f * zoom);
        PaintInPlace(graphics, [&] {
            DrawRTFText(&graphics, rtf, TGPRectF(0, 0, PageWidth, PageHeight), 0, int(state.range(1)));
        });
    };
    drawOnce(); // warm the font faces
    for (auto _ : state)
        drawOnce();
    state.SetLabel(state.range(1) ? "centred (two passes)" : "top");
}
BENCHMARK(BM_DrawPage)
    ->ArgsProduct({{50, 100, 200}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfRuns);

// Reading and laying out alone, without drawing.
void BM_LayoutPage(benchmark::State& state)
{
    const QByteArray rtf = benchrtf::page();
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics graphics(&image, false, true);
    const float width = PageWidth * 1440 / 254;
    for (auto _ : state) {
        const auto doc = ReadRTF(rtf);
        TRTFRenderer renderer(&graphics, doc.get(), width, 1e6f);
        benchmark::DoNotOptimize(renderer.LayoutAll(false));
    }
}
BENCHMARK(BM_LayoutPage)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
