// Benchmarks of the image-source dialog on a photo with three filter steps: opening up to the dialog shown, the
// final view that follows, and a slider release up to the repainted selected-step view. Baselines: the chain's
// own output (GetOutBitmap) and the selected step's picture (GetEffektBitmap) without the dialog.
#include "drawing/imagefilter/filtersteps.h"
#include "drawing/imagefilter/imageinfos.h"
#include "drawing/images/imagecodecs.h"
#include "editors/imagesource/dlgbildquelle.h"
#include "widgets/dragablepanelgroups.h"
#include "widgets/paintbox.h"
#include "widgets/zoomtrackbar.h"

#include "bench/bench_runs.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A photo-like picture: smooth colour gradients with a fine texture, stored as JPEG as photos are.
std::unique_ptr<TImageInfos> PhotoWithThreeSteps(int megapixels)
{
    const int width = benchtiming::SmokeRun() ? 160 : int(std::sqrt(megapixels * 1e6 * 4.0 / 3.0));
    const int height = width * 3 / 4;
    QImage photo(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int texture = ((x * 7 + y * 13) % 23) - 11;
            line[x] = qRgb(std::clamp(x * 255 / width + texture, 0, 255),
                           std::clamp(y * 255 / height + texture, 0, 255), std::clamp(128 + texture * 4, 0, 255));
        }
    }
    auto infos = std::make_unique<TImageInfos>();
    const QByteArray jpeg = EncodeImage(photo, ikJpeg, 90);
    infos->OriginalBild()->SetMemImage(&jpeg);
    static_cast<TBF_Helligkeit*>(infos->AddEffekt(bft_Helligkeit))->Helligkeit = 40;
    static_cast<TBF_Farben*>(infos->AddEffekt(bft_Farben))->Saettigung = 384;
    infos->AddEffekt(bft_SepiaMono);
    return infos;
}

TDlgBildQuelle& Dialog()
{
    static TDlgBildQuelle* dialog = [] {
        auto* d = new TDlgBildQuelle;
        d->show();
        QApplication::processEvents();
        return d;
    }();
    return *dialog;
}

void BM_ExecuteUpToShown(benchmark::State& state)
{
    auto infos = PhotoWithThreeSteps(int(state.range(0)));
    TDlgBildQuelle& dialog = Dialog();
    for (auto _ : state) {
        dialog.Prepare(*infos);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        state.PauseTiming();
        dialog.EndRun();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExecuteUpToShown)->Arg(2)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_FinalView(benchmark::State& state)
{
    auto infos = PhotoWithThreeSteps(int(state.range(0)));
    TDlgBildQuelle& dialog = Dialog();
    dialog.Prepare(*infos);
    for (auto _ : state) {
        // As after any change: the chain's output is computed again for the view.
        dialog.WorkingCopy()->Invalidate();
        dialog.SetShowImage(siOriginal);
        dialog.SetShowImage(siAusgabe);
        dialog.PBBild->repaint();
    }
    dialog.EndRun();
}
BENCHMARK(BM_FinalView)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_GetOutBitmapAlone(benchmark::State& state)
{
    auto infos = PhotoWithThreeSteps(int(state.range(0)));
    infos->OriginalBild()->SetEditBitmap(infos->OriginalBild()->GetOrgBitmap());
    for (auto _ : state) {
        infos->Invalidate();
        benchmark::DoNotOptimize(infos->GetOutBitmap());
    }
}
BENCHMARK(BM_GetOutBitmapAlone)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_SliderReleaseToSelectedView(benchmark::State& state)
{
    auto infos = PhotoWithThreeSteps(int(state.range(0)));
    TDlgBildQuelle& dialog = Dialog();
    dialog.Prepare(*infos);
    // The brightness step's panel: the view shows the picture after it.
    dialog.DPGEffekte->SetCurrentPanel(dialog.DPGEffekte->Panels(1));
    auto* slider = dialog.DPGEffekte->Panels(1)->Client()->findChild<TZoomTrackBar*>(QStringLiteral("TBHelligkeit"));
    int position = 10;
    for (auto _ : state) {
        position = position == 10 ? 20 : 10;
        slider->SetPosition(position);
        dialog.PBBild->repaint();
    }
    dialog.EndRun();
}
BENCHMARK(BM_SliderReleaseToSelectedView)->Arg(2)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_GetEffektBitmapAlone(benchmark::State& state)
{
    auto infos = PhotoWithThreeSteps(int(state.range(0)));
    infos->OriginalBild()->SetEditBitmap(infos->OriginalBild()->GetOrgBitmap());
    TBildFilterBasis* step = infos->GetEffekt(0);
    int value = 10;
    for (auto _ : state) {
        value = value == 10 ? 20 : 10;
        static_cast<TBF_Helligkeit*>(step)->Helligkeit = value;
        infos->Invalidate();
        benchmark::DoNotOptimize(infos->GetEffektBitmap(step));
    }
}
BENCHMARK(BM_GetEffektBitmapAlone)->Arg(2)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
