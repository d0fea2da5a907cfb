// Benchmarks of the properties panel: showing an area and an image field in turn (frames made; the first showing,
// which makes them, reported apart), and one recorded step on an area field with a blend fill and a shadow.
#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/undo/undoredo.h"
#include "fields/felder/felder.h"
#include "fields/picture/feldbild.h"
#include "fields/schatten/feldschatten.h"
#include "fills/fillinfo.h"
#include "properties/fieldprops.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/panel/fraeigenschaften.h"
#include "widgets/buttoncontrols.h"

#include "bench/bench_runs.h"
#include "bench/panel_scene.h"
#include "tests/common/null_preview.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The area and image fields of the shared scene, nothing added.
struct PanelScene : benchpanel::PanelScene {
    PanelScene() { Dock(); }
};

void BM_ShowPropsAreaAndImage(benchmark::State& state)
{
    PanelScene s;
    QElapsedTimer first;
    first.start();
    s.props->ShowProps(s.flaeche);
    s.props->ShowProps(s.bild);
    state.counters["first_showing_ms"] = double(first.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        s.props->ShowProps(s.flaeche);
        s.props->ShowProps(s.bild);
    }
    state.counters["showings"] = benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate);
}

void BM_RecordedStepOnArea(benchmark::State& state)
{
    PanelScene s;
    s.props->ShowProps(s.flaeche);
    TFraEinrastpunkt* snap = s.props->FraEinrastpunkt();
    bool right = false;
    for (auto _ : state) {
        right = !right;
        (right ? snap->RBRechts : snap->RBLinks)->click();
    }
    state.counters["steps"] = double(s.undo.UndoCount());
}

} // namespace

BENCHMARK(BM_ShowPropsAreaAndImage)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_RecordedStepOnArea)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
