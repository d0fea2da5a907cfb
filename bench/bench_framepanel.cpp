// Benchmarks of the frame-field frame in the properties panel: showing a frame field with five pattern lines
// (frames made; the first showing reported apart), and opening the character picker on a font, the motif dialog
// and the shape picker.
#include "document/docstate.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/undo/undoredo.h"
#include "fields/felder/felder.h"
#include "fields/frames/feldrahmen.h"
#include "fields/frames/rahmensymbole.h"
#include "fields/frames/rmusterinfo.h"
#include "fields/schatten/feldschatten.h"
#include "fills/passepartout/shapeinfo.h"
#include "properties/dialogs/dlgrahmenmuster.h"
#include "properties/dialogs/dlgrahmenzeichen.h"
#include "properties/dialogs/dlgshapeinfo.h"
#include "properties/fieldprops.h"
#include "properties/panel/fraeigenschaften.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include "bench/bench_runs.h"
#include "bench/panel_scene.h"
#include "tests/common/null_preview.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The shared scene with a pattern frame of five lines and a second frame field added.
struct FrameScene : benchpanel::PanelScene {
    TFeldRahmen* muster = nullptr;
    TFeldRahmen* linien = nullptr;

    FrameScene()
    {
        muster = new TFeldRahmen(bereich, &preview, 200, 200);
        muster->SetRahmenType(rtMuster);
        for (int i = 1; i < 5; ++i) {
            auto line = std::make_unique<TRMusterInfo>();
            line->Colored = i % 2 == 0;
            muster->MusterInfos()->Add(std::move(line));
        }
        linien = new TFeldRahmen(bereich, &preview, 900, 200);
        for (TFeldRahmen* feld : {muster, linien}) {
            feld->SetWidth(600);
            feld->SetHeight(400);
            Add(feld);
        }
        Dock();
    }
};

// ShowProps of the pattern frame, after another frame field was shown: the frame binds anew each time.
void BM_ShowPropsPatternFrame(benchmark::State& state)
{
    FrameScene s;
    QElapsedTimer first;
    first.start();
    s.props->ShowProps(s.muster);
    state.counters["first_showing_ms"] = double(first.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        state.PauseTiming();
        s.props->ShowProps(s.linien);
        state.ResumeTiming();
        s.props->ShowProps(s.muster);
    }
}

struct CancelRunner : TModalRunner {
    int RunModal(QDialog*) override { return mrNo; }
};

// Making the character picker and loading it up to its modal run (answered at once).
void BM_OpenCharacterPicker(benchmark::State& state)
{
    CancelRunner runner;
    SetModalRunner(&runner);
    TRSFontChar c;
    c.SetFontName(QStringLiteral("DejaVu Sans"));
    for (auto _ : state) {
        TDlgRahmenZeichen dialog;
        benchmark::DoNotOptimize(dialog.Execute(c));
    }
    SetModalRunner(nullptr);
}

// Making the motif dialog and loading a pattern line up to its modal run.
void BM_OpenPatternDialog(benchmark::State& state)
{
    CancelRunner runner;
    SetModalRunner(&runner);
    TRMusterInfo line;
    for (auto _ : state) {
        TDlgRahmenMuster dialog;
        benchmark::DoNotOptimize(dialog.Execute(line));
    }
    SetModalRunner(nullptr);
}

// The one shape picker loaded with a shape up to its modal run; its first making (the preset grid) reported apart.
void BM_OpenShapePicker(benchmark::State& state)
{
    CancelRunner runner;
    SetModalRunner(&runner);
    TShapeInfo shape;
    // The warm-up runs this function before the timed repetitions: only its first call makes the picker.
    static const double firstOpening = [&shape] {
        QElapsedTimer first;
        first.start();
        TDlgShapeInfo::Execute(shape, false);
        return double(first.nsecsElapsed()) / 1e6;
    }();
    state.counters["first_opening_ms"] = firstOpening;
    for (auto _ : state)
        benchmark::DoNotOptimize(TDlgShapeInfo::Execute(shape, false));
    SetModalRunner(nullptr);
}

} // namespace

BENCHMARK(BM_ShowPropsPatternFrame)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_OpenCharacterPicker)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_OpenPatternDialog)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_OpenShapePicker)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
