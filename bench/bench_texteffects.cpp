// Benchmarks of the text-effects frame: binding it to effect settings, as the properties panel does on every change
// of the selection (target under 10 ms), and creating it (target under 100 ms). Baseline of the binding: filling a
// plain page of the same count of spin boxes and check boxes with the same values.
#include "editors/texteffects/fraschrifteffekte.h"
#include "texteffects/schriftinfo.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Two different samples, so that every binding changes what the controls show.
void sampleSettings(TSchriftInfo& info, int variant)
{
    info.FTextEffekt = variant ? teRelief : teGluehen;
    info.FTextOutline = variant ? toMultiColor : toDblOutline;
    info.FTextFuellung = variant ? tfMehrfarbig : tfFuellung;
    info.FTextHG = variant ? thPolygon : thGluehen;
    info.FTextHGForm = variant ? sfHexagon : sfRoundRect;
    info.FBreiteGluehen = variant ? 15.0f : 25.0f;
    info.FCharRotates.assign(size_t(variant ? 12 : 5), 3.5f);
    info.FCharOffsets.assign(size_t(variant ? 9 : 4), TGPPointF(1, -1));
    info.FMehrfarben.assign(size_t(variant ? 14 : 6), 0xFF336699);
    info.FMehrfarbenUL.assign(size_t(variant ? 10 : 4), 0xFF993366);
}

void BM_TextEffectsSetInfos(benchmark::State& state)
{
    TSchriftInfo infos[2];
    sampleSettings(infos[0], 0);
    sampleSettings(infos[1], 1);
    TFraSchriftEffekte frame;
    frame.resize(480, 640);
    frame.show();
    QApplication::processEvents();
    int next = 0;
    for (auto _ : state) {
        frame.SetInfos(&infos[next]);
        next ^= 1;
    }
}
BENCHMARK(BM_TextEffectsSetInfos)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// The same number of values shown in plain controls: 8 widths, 9 percents, 6 dancing values, 6 switches.
void BM_PlainControlsSetValues(benchmark::State& state)
{
    QWidget page;
    auto* grid = new QGridLayout(&page);
    std::vector<QDoubleSpinBox*> spins;
    std::vector<QCheckBox*> checks;
    for (int i = 0; i < 23; ++i) {
        spins.push_back(new QDoubleSpinBox(&page));
        grid->addWidget(spins.back(), i % 12, i / 12);
    }
    for (int i = 0; i < 6; ++i) {
        checks.push_back(new QCheckBox(QStringLiteral("Schalter"), &page));
        grid->addWidget(checks.back(), i, 3);
    }
    page.resize(480, 640);
    page.show();
    QApplication::processEvents();
    int next = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < spins.size(); ++i)
            spins[i]->setValue(double(i + next) / 10.0);
        for (QCheckBox* check : checks)
            check->setChecked(next != 0);
        next ^= 1;
    }
}
BENCHMARK(BM_PlainControlsSetValues)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_TextEffectsCreate(benchmark::State& state)
{
    for (auto _ : state) {
        auto frame = std::make_unique<TFraSchriftEffekte>();
        frame->resize(480, 640);
        benchmark::DoNotOptimize(frame.get());
    }
}
BENCHMARK(BM_TextEffectsCreate)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
