// The family classes of every installed font, as the start builds its font lists (and finds the symbol fonts):
// read from a few table bytes of each family's face, against loading every face as before, with a bare main
// window shown as the baseline in the same run.
#include "platform/gdiplus/fontmetrics.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QMainWindow>

#include <thread>

namespace {

void BM_BareMainWindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.resize(800, 600);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}

void BM_FamilyClassesFromTables(benchmark::State& state)
{
    const QStringList names = fontfaces::installedFamilies();
    for (auto _ : state) {
        int symbols = 0;
        for (const QString& name : names)
            symbols += fontfaces::familyClass(name) == fontfaces::fcSymbolClass;
        benchmark::DoNotOptimize(symbols);
    }
    state.counters["families"] = double(names.size());
}

// Each run on a new thread, whose face cache is empty, as at a start (the files' bytes stay cached).
void BM_FamilyClassesByLoadingFaces(benchmark::State& state)
{
    const QStringList names = fontfaces::installedFamilies();
    for (auto _ : state) {
        int symbols = 0;
        std::thread([&] {
            for (const QString& name : names)
                if (const fontfaces::TFontFace* face = fontfaces::face(name, 0))
                    symbols += face->tables.faceClass() == fontfaces::fcSymbolClass;
        }).join();
        benchmark::DoNotOptimize(symbols);
    }
}

} // namespace

BENCHMARK(BM_BareMainWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_FamilyClassesFromTables)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_FamilyClassesByLoadingFaces)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(benchtiming::MedianOfRuns);
