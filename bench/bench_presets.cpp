// Benchmark of the preset catalogue: building every preset outline, and rendering the chooser thumbnails,
// each beside the same count of rectangles measured in the same run.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/polygonbitmaps.h"
#include "vectorshapes/shapeforms.h"

#include "bench/bench_runs.h"

#include <chrono>

namespace {

constexpr int PresetCount = esfMaxForm - 1;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Builds every preset (or only rectangles), as the chooser and the shape fields create them: a composite as an
// outline set of its polygons, every other preset as one polygon.
void buildAll(bool rectanglesOnly)
{
    for (int form = esfRectangle; form < esfMaxForm; ++form) {
        if (!rectanglesOnly && IsCompositeForm(form)) {
            const TGPExtPolygons set{TGPExtShapeForm(form)};
            benchmark::DoNotOptimize(set.Count());
            continue;
        }
        const TGPExtPolygon polygon(nullptr, TGPExtShapeForm(rectanglesOnly ? int(esfRectangle) : form), 0.2f, 0.2f,
                                    0.2f, 0.2f);
        benchmark::DoNotOptimize(polygon.PartCount());
    }
}

void BM_BuildEveryPreset(benchmark::State& state)
{
    double presets = 0, rectangles = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        buildAll(false);
        presets += secondsSince(start);
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        buildAll(true);
        rectangles += secondsSince(start);
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["us per preset"] = presets / runs / PresetCount * 1e6;
    state.counters["ms all presets"] = presets / runs * 1e3;
    state.counters["ratio to rectangles"] = rectangles > 0 ? presets / rectangles : 0;
}
BENCHMARK(BM_BuildEveryPreset)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_ChooserThumbnails(benchmark::State& state)
{
    const TGPSolidBrush brush(0xFF20B2AA);
    double thumbnails = 0, rectangles = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const TGPPolygonBitmaps bitmaps;
        benchmark::DoNotOptimize(bitmaps.Bitmap(esfRectangle).width());
        thumbnails += secondsSince(start);
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        TGPExtPolygons set;
        for (int i = 0; i < PresetCount; ++i) {
            set.Clear();
            set.Add(esfRectangle);
            benchmark::DoNotOptimize(set.CreateBitmap(bitmaps.BmpWidth(), bitmaps.BmpHeight(), brush).width());
        }
        rectangles += secondsSince(start);
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["ms all thumbnails"] = thumbnails / runs * 1e3;
    state.counters["ratio to rectangles"] = rectangles > 0 ? thumbnails / rectangles : 0;
}
BENCHMARK(BM_ChooserThumbnails)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
