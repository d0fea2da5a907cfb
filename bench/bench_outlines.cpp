// Benchmark of the envelope warp: a text path of 100 characters bent into an outline with four curved edges.
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/gpstringformat.h"
#include "vectorshapes/extpolygons.h"

#include "bench/bench_runs.h"

namespace {

constexpr int TextLength = 100;

// Four arcs, clockwise from the top left: the top and bottom bulge outwards, the sides inwards.
std::unique_ptr<TGPExtPolygons> pillow()
{
    // The outline lies in a unit square with y pointing down. A control point outside it bulges
    // the edge outwards, as y = -0.3 does at the top; one inside, as x = 0.8 on the right, pulls
    // it in.
    auto set = std::make_unique<TGPExtPolygons>();
    auto polygon = std::make_unique<TGPExtPolygon>(set.get());
    const TGPPointF corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const TGPPointF controls[] = {{0.5f, -0.3f}, {0.8f, 0.5f}, {0.5f, 1.3f}, {0.2f, 0.5f}};
    // Each arc ends where the next begins; for i = 3 the modulo leads back to corner 0.
    for (int i = 0; i < 4; ++i)
        polygon->Parts().Add(new TGPPolyBezier3Part(corners[i], controls[i], corners[(i + 1) % 4], polygon.get()));
    // The numbers are the order of adding: 0 top, 1 right, 2 bottom, 3 left.
    polygon->SetTLParts({0});
    polygon->SetRLParts({1});
    polygon->SetBLParts({2});
    polygon->SetLLParts({3});
    polygon->SetDeformKind(edkBoth);
    polygon->CloseFigure();
    set->AddPolygon(std::move(polygon));
    return set;
}

void BM_WarpText(benchmark::State& state)
{
    const auto set = pillow();
    const TGPFontFamily family(QStringLiteral("Arial"));
    QString text;
    const QString words = QStringLiteral("Gewölbte Schrift in einer Form ");
    // The phrase has 31 characters, so four rounds give 124, cut to 100 below.
    while (text.size() < TextLength)
        text += words;
    text.truncate(TextLength);
    TGPGraphicsPath source;
    source.AddString(text, -1, &family, FontStyleRegular, 40, TGPPointF(0, 0), TGPStringFormat::GenericTypographic());
    TGPRectF bounds;
    // Path and bounds are made once before the loop, so only the warp is timed.
    source.GetBounds(bounds);
    TGPGraphicsPath warped;
    for (auto _ : state) {
        set->DeformPath(bounds, source, warped);
        benchmark::DoNotOptimize(warped.GetPointCount());
    }
    state.counters["source points"] = double(source.GetPointCount());
    state.counters["warped points"] = double(warped.GetPointCount());
    state.counters["width"] = bounds.Width;
}
BENCHMARK(BM_WarpText)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
