// Benchmarks of the drawing layer: filling and stroking many paths on an A4 page at 300 dpi, flattening and widening.
#include "drawing/gppath2.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpinplace.h"

#include "bench/bench_runs.h"

#include <cmath>
#include <random>

namespace {

// A4 at 300 dots per inch.
constexpr int PageWidth = 2480;
// 210 mm / 25.4 × 300 gives 2480.3 pixels and 297 mm gives 3507.9, so both sides are rounded to
// whole pixels.
constexpr int PageHeight = 3508;
constexpr int PathCount = 10000;

// Ten corners, 36 degrees apart, alternate between the two radii: even ones lie on outer, odd ones
// on inner, which makes five points. The first corner sits at -90 degrees, straight above the
// centre where y grows downwards.
void addStar(TGPGraphicsPath& path, float cx, float cy, float outer, float inner)
{
    TGPPointF pts[10];
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const float r = i % 2 ? inner : outer;
        pts[i] = TGPPointF(float(cx + r * std::cos(a)), float(cy + r * std::sin(a)));
    }
    path.AddPolygon(pts, 10);
}

// Stars and rounded rectangles spread over the page, in tenths of a millimetre.
std::vector<TGPGraphicsPath2> makeShapes()
{
    // The fixed seed gives the fill and the stroke benchmarks the same shapes, so their times can
    // be compared.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(0, 2100), y(0, 2970), size(20, 200);
    std::vector<TGPGraphicsPath2> shapes(PathCount);
    for (int i = 0; i < PathCount; ++i) {
        const float s = size(rng);
        // With s = 100 an odd index gives a star of radii 100 and 40, an even one a rectangle of
        // 100 × 70 with corner radii of 16.7.
        if (i % 2)
            addStar(shapes[i], x(rng), y(rng), s, s * 0.4f);
        else
            shapes[i].AddRoundRect(x(rng), y(rng), s, s * 0.7f, s / 6, s / 6);
    }
    return shapes;
}

// A page graphics in the program's units: one world unit is a tenth of a millimetre.
std::unique_ptr<TMyGraphics> pageGraphics(TGPBitmap& page)
{
    // The resolution has to be set before the graphics is made, because the graphics takes it over
    // at that moment. 2480 pixels at 300 dpi then span 2100 units, the range makeShapes spreads
    // its x values over.
    page.SetResolution(300, 300);
    auto g = std::make_unique<TMyGraphics>(&page);
    g->SetPageUnit(UnitMillimeter);
    g->SetPageScale(0.1f);
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    return g;
}

void BM_FillPathsA4At300Dpi(benchmark::State& state)
{
    const auto shapes = makeShapes();
    TGPBitmap page(PageWidth, PageHeight);
    // Declared after page and so destroyed before it: the graphics paints into the bitmap through
    // the pointer it was given.
    auto g = pageGraphics(page);
    TGPSolidBrush brush(0xFF3366CC);
    for (auto _ : state) {
        PaintInPlace(*g, [&] {
            for (const auto& shape : shapes)
                g->FillPath(&brush, &shape);
            // Ending the painting belongs to the timed body, so its cost counts in every
            // iteration.
            g->endPainting();
        });
    }
    state.SetItemsProcessed(state.iterations() * PathCount);
}
BENCHMARK(BM_FillPathsA4At300Dpi)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_StrokePathsA4At300Dpi(benchmark::State& state)
{
    const auto shapes = makeShapes();
    TGPBitmap page(PageWidth, PageHeight);
    auto g = pageGraphics(page);
    TGPPen pen(0xFF000000, 3);
    // The argument selects the variant: 0 strokes solid lines, 1 dashed ones.
    if (state.range(0))
        pen.SetDashStyle(DashStyleDash);
    for (auto _ : state) {
        PaintInPlace(*g, [&] {
            for (const auto& shape : shapes)
                g->DrawPath(&pen, &shape);
            g->endPainting();
        });
    }
    state.SetItemsProcessed(state.iterations() * PathCount);
}
BENCHMARK(BM_StrokePathsA4At300Dpi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// A long path: one open figure of wave-shaped Béziers running row by row down an A4 page, like a
// hand-drawn line or a long text outline (tenths of a millimetre).
TGPGraphicsPath longPath(int segments)
{
    TGPGraphicsPath path;
    const int perRow = 100;
    // 1000 segments make 10 rows 290 units apart, 10000 make 100 rows 29 apart. The lower bound of
    // 1 prevents a division by zero for fewer than 100 segments.
    const float step = 20, rowHeight = 2900.0f / float(std::max(1, segments / perRow));
    path.AddMoveTo(0, 0);
    for (int i = 0; i < segments; ++i) {
        const int row = i / perRow, col = i % perRow;
        // Even rows run to the right, odd rows back to the left.
        const float dir = row % 2 ? -1.0f : 1.0f;
        // Row 0 ends at x = 2000 and row 1 starts there, so consecutive rows meet at the same side
        // and the figure continues without crossing the page.
        const float x0 = row % 2 ? 2000 - col * step : col * step;
        const float y = row * rowHeight + 20;
        // The inner control points lie at a third and two thirds of the step, 15 units to either
        // side of the row. Segment 0 runs from (0, 20) by (6.7, 5) and (13.3, 35) to (20, 20).
        path.AddBezier(x0, y, x0 + dir * step / 3, y - 15, x0 + dir * 2 * step / 3, y + 15, x0 + dir * step, y);
    }
    return path;
}

void BM_FlattenLongPath(benchmark::State& state)
{
    const TGPGraphicsPath source = longPath(int(state.range(0)));
    size_t points = 0;
    for (auto _ : state) {
        // Flatten changes the path in place, so each iteration needs a fresh curved copy; the
        // copying is part of the measured time.
        TGPGraphicsPath copy(source);
        copy.Flatten(nullptr, 0.25f);
        points = size_t(copy.GetPointCount());
        benchmark::DoNotOptimize(points);
    }
    // The number of points shows whether a change in speed comes with a finer or coarser result.
    // It is the last iteration's count, and each iteration flattens the same source.
    state.counters["points"] = double(points);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlattenLongPath)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_WidenLongPath(benchmark::State& state)
{
    const TGPGraphicsPath source = longPath(int(state.range(0)));
    TGPPen pen(0xFF000000, 6);
    int points = 0, figures = 0;
    for (auto _ : state) {
        TGPGraphicsPath copy(source);
        copy.Widen(&pen, nullptr, 0.25f);
        points = copy.GetPointCount();
        // Counting the figures walks the widened path inside the timed loop, so it adds to the
        // time per iteration.
        figures = TGPGraphicsPathIterator(&copy).GetSubpathCount();
    }
    state.counters["points"] = points;
    state.counters["figures"] = figures;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WidenLongPath)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_WidenAndOutlineLongPath(benchmark::State& state)
{
    const TGPGraphicsPath source = longPath(int(state.range(0)));
    TGPPen pen(0xFF000000, 6);
    for (auto _ : state) {
        TGPGraphicsPath copy(source);
        copy.Widen(&pen, nullptr, 0.25f);
        // Outline works on the contours that Widen left in copy, so the order matters. Pen,
        // tolerance and source match BM_WidenLongPath, so at 1000 segments the difference between
        // the two is roughly the cost of this call.
        copy.Outline(nullptr, 0.25f);
        benchmark::DoNotOptimize(copy.GetPointCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WidenAndOutlineLongPath)->Arg(1000)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
