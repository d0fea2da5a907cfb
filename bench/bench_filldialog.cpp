// Benchmarks of the fill and pattern dialog on a blend with a flower pattern in an element fill: preparing up to
// the first painted preview, and one preview repaint after a blend change. Baseline: the fill description
// painting the same rectangle directly (its paint-box preview).
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/frafuellung.h"
#include "fills/fillinfo.h"
#include "fills/patterns/patternflowers.h"
#include "widgets/colorstuff.h"
#include "widgets/modalresults.h"
#include "widgets/paintbox.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TFillInfo> FlowerFill()
{
    auto info = std::make_unique<TFillInfo>(true, frtReadFirst);
    info->ChangeBGTo(TFillBlending(bfVertM, 0xFFFFE0A0, 0xFF2050A0));
    info->ChangePFTo(TFillBlending(bfHorz, 0xFFC00000, 0x80FFFF00));
    TPatternFlower flowers;
    info->SetPattern(&flowers);
    return info;
}

TDlgFuellung& Dialog()
{
    static TDlgFuellung* dialog = [] {
        TDlgFuellung* d = TDlgFuellung::Instance();
        d->resize(958, 576);
        d->show();
        QApplication::processEvents();
        return d;
    }();
    return *dialog;
}

void BM_ExecuteUpToFirstPreview(benchmark::State& state)
{
    auto info = FlowerFill();
    TDlgFuellung& dialog = Dialog();
    for (auto _ : state) {
        const int painted = dialog.PaintCount();
        dialog.Prepare(*info, nullptr);
        dialog.Preview->repaint();
        if (dialog.PaintCount() == painted)
            state.SkipWithError("no preview painted");
        state.PauseTiming();
        dialog.Finish(mrCancel, *info);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExecuteUpToFirstPreview)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_PreviewAfterBlendChange(benchmark::State& state)
{
    auto info = FlowerFill();
    TDlgFuellung& dialog = Dialog();
    dialog.Prepare(*info, nullptr);
    const TBlendInfo blends[2] = {TBlendInfo(bfVertM, 0xFFFFE0A0, 0xFF2050A0),
                                  TBlendInfo(bfHorz, 0xFFA0FFA0, 0xFF502020)};
    int turn = 0;
    for (auto _ : state) {
        dialog.FraBGFuellung->CBFarbe->SetBlendInfo(blends[turn++ % 2]);
        dialog.Preview->repaint();
    }
    dialog.Finish(mrCancel, *info);
}
BENCHMARK(BM_PreviewAfterBlendChange)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_FillInfoSameRectangle(benchmark::State& state)
{
    auto info = FlowerFill();
    const QSize size = Dialog().Preview->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        TFillInfo::FillPaintBox(info.get(), &painter, TRect{0, 0, size.width(), size.height()});
    }
}
BENCHMARK(BM_FillInfoSameRectangle)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
