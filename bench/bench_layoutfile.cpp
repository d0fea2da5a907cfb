// Benchmark of layout files on disk: writing and reading 1,000 area fields with blend fills, and 20 area fields
// each holding a 2 MB picture.
#include "document/fieldbase/feldflaeche.h"
#include "fields/card/kartenseite.h"
#include "fields/layoutfile/layoutfile.h"

#include "bench/bench_pictures.h"
#include "bench/bench_runs.h"
#include "tests/common/layout_fixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// An A4 card with Count area fields on its front; with Pictures each field's fill is its own noise picture of
// about 2 MB (800 × 800 pixels, incompressible).
struct BenchLayout {
    QTemporaryDir dir;
    TLayoutFixture fixture;
    QString base;

    BenchLayout(int Count, bool Pictures)
    {
        fixture.karte.SetDefault(kaA4_A4_Hochformat);
        base = dir.filePath(QStringLiteral("bench"));
        TLayoutBereich* bereich = fixture.karte.AussenS()->GetBereiche(0);
        for (int i = 0; i < Count; ++i) {
            auto* feld = new TFeldFlaeche(bereich, &fixture.preview, float(i % 40) * 50, float(i / 40) * 100);
            feld->SetWidth(45);
            feld->SetHeight(90);
            if (Pictures)
                feld->NewFilling(benchpictures::SaveNoisePicture(dir, i, 800));
            fixture.felder.Add(feld);
            fixture.felder.AddToLayer(feld);
        }
    }

    QString fileName() const { return base + QStringLiteral(".fwl"); }
};

void setBytes(benchmark::State& state, const BenchLayout& layout)
{
    const qint64 size = QFileInfo(layout.fileName()).size();
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["MB"] = double(size) / 1e6;
}

void BM_Write(benchmark::State& state)
{
    BenchLayout layout(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        layout.fixture.datei.SaveLayout(layout.base, false);
    setBytes(state, layout);
}

void BM_Read(benchmark::State& state)
{
    BenchLayout layout(int(state.range(0)), state.range(1) != 0);
    layout.fixture.datei.SaveLayout(layout.base, false);
    for (auto _ : state) {
        const TLayoutReadStatus status = layout.fixture.datei.LoadLayoutFile(layout.fileName(), false);
        if (!status.Ok() || layout.fixture.felder.Count() != state.range(0))
            state.SkipWithError("read failed");
    }
    setBytes(state, layout);
}

BENCHMARK(BM_Write)->Args({1000, 0})->Args({20, 1})->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_Read)->Args({1000, 0})->Args({20, 1})->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
