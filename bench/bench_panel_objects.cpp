// Benchmarks of the panel's object frames: a form field shown after an area field and a line field shown after an
// image field (frames made; the first showing, which makes them, reported apart). Each iteration is two showings.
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
#include "fields/forms/feldform.h"
#include "fields/lines/feldlinie.h"
#include "fields/picture/feldbild.h"
#include "outlines/frames/rahmeninfos.h"
#include "fields/schatten/feldschatten.h"
#include "fills/fillinfo.h"
#include "properties/fieldprops.h"
#include "properties/panel/fraeigenschaften.h"

#include "bench/bench_runs.h"
#include "bench/panel_scene.h"
#include "tests/common/null_preview.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The shared scene with a rounded star form and a patterned line added.
struct ObjectPanelScene : benchpanel::PanelScene {
    TFeldForm* form = nullptr;
    TFeldLinie* linie = nullptr;

    ObjectPanelScene()
    {
        form = new TFeldForm(bereich, &preview, 200, 700);
        form->SetWidth(500);
        form->SetHeight(500);
        form->FormInfos()->Form().SetForm(ftSternAbger);
        linie = new TFeldLinie(bereich, &preview, 900, 700);
        linie->SetWidth(800);
        linie->SetHeight(60);
        linie->SetMuster(true);
        linie->SetMusterType(mtRaute);
        Add(form);
        Add(linie);
        Dock();
    }
};

void showPair(benchmark::State& state, bool Form)
{
    ObjectPanelScene s;
    TFeldBasis* before = Form ? static_cast<TFeldBasis*>(s.flaeche) : static_cast<TFeldBasis*>(s.bild);
    TFeldBasis* shown = Form ? static_cast<TFeldBasis*>(s.form) : static_cast<TFeldBasis*>(s.linie);
    QElapsedTimer first;
    first.start();
    s.props->ShowProps(shown);
    state.counters["first_showing_ms"] = double(first.nsecsElapsed()) / 1e6;
    s.props->ShowProps(before);
    for (auto _ : state) {
        s.props->ShowProps(shown);
        s.props->ShowProps(before);
    }
    state.counters["showings"] = benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate);
}

void BM_ShowPropsFormAndArea(benchmark::State& state)
{
    showPair(state, true);
}

void BM_ShowPropsLineAndImage(benchmark::State& state)
{
    showPair(state, false);
}

} // namespace

BENCHMARK(BM_ShowPropsFormAndArea)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_ShowPropsLineAndImage)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
