// Benchmarks of the panel's object frames: a form field shown after an area field, a line field after an image field,
// a shape and a passe-partout field after an area field (frames made; the first showing, which makes them, reported
// apart, and for the shape the first fill of its preset grid). Each iteration is two showings.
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
#include "fields/picture/feldpassepartout.h"
#include "fields/shapes/feldshape.h"
#include "fills/passepartout/passepartoutinfo.h"
#include "outlines/frames/rahmeninfos.h"
#include "fields/schatten/feldschatten.h"
#include "fills/fillinfo.h"
#include "properties/fieldprops.h"
#include "properties/frames/fraobjshape.h"
#include "properties/panel/fraeigenschaften.h"

#include "bench/bench_runs.h"
#include "bench/panel_scene.h"
#include "tests/common/null_preview.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// The shared scene with a rounded star form, a patterned line, a rounded-rectangle shape and a mat with a concave
// outer form added.
struct ObjectPanelScene : benchpanel::PanelScene {
    TFeldForm* form = nullptr;
    TFeldLinie* linie = nullptr;
    TFeldShape* shape = nullptr;
    TFeldPassepartout* passepartout = nullptr;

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
        shape = new TFeldShape(bereich, &preview, 200, 1000);
        shape->SetWidth(500);
        shape->SetHeight(300);
        shape->SetOuterForm(esfRoundRect);
        passepartout = new TFeldPassepartout(bereich, &preview, 900, 1000);
        passepartout->SetWidth(600);
        passepartout->SetHeight(400);
        passepartout->OuterForm()->SetPPTyp(pptRectKoncav);
        Add(form);
        Add(linie);
        Add(shape);
        Add(passepartout);
        Dock();
    }
};

enum class Shown { Form, Line, Shape, Passepartout };

void showPair(benchmark::State& state, Shown Kind)
{
    ObjectPanelScene s;
    TFeldBasis* before = Kind == Shown::Line ? static_cast<TFeldBasis*>(s.bild) : static_cast<TFeldBasis*>(s.flaeche);
    TFeldBasis* shown = nullptr;
    switch (Kind) {
    case Shown::Form: shown = s.form; break;
    case Shown::Line: shown = s.linie; break;
    case Shown::Shape: shown = s.shape; break;
    case Shown::Passepartout: shown = s.passepartout; break;
    }
    QElapsedTimer first;
    first.start();
    s.props->ShowProps(shown);
    state.counters["first_showing_ms"] = double(first.nsecsElapsed()) / 1e6;
    // The very first showing of each kind in the process also renders the previews of its grids (the warm-up run
    // takes it, so it is kept here for every report).
    static std::map<Shown, double> coldShowing;
    coldShowing.try_emplace(Kind, double(first.nsecsElapsed()) / 1e6);
    state.counters["cold_first_showing_ms"] = coldShowing[Kind];
    s.props->ShowProps(before);
    for (auto _ : state) {
        s.props->ShowProps(shown);
        s.props->ShowProps(before);
    }
    state.counters["showings"] = benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate);
}

void BM_ShowPropsFormAndArea(benchmark::State& state)
{
    showPair(state, Shown::Form);
}

void BM_ShowPropsLineAndImage(benchmark::State& state)
{
    showPair(state, Shown::Line);
}

void BM_ShowPropsShapeAndArea(benchmark::State& state)
{
    showPair(state, Shown::Shape);
    // The grid of a new frame filled at its first binding, the previews already rendered.
    ObjectPanelScene s;
    TFraObjShape fresh;
    QElapsedTimer fill;
    fill.start();
    fresh.SetInfos(s.shape);
    state.counters["grid_fill_ms"] = double(fill.nsecsElapsed()) / 1e6;
}

void BM_ShowPropsPassepartoutAndArea(benchmark::State& state)
{
    showPair(state, Shown::Passepartout);
}

} // namespace

BENCHMARK(BM_ShowPropsFormAndArea)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_ShowPropsLineAndImage)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_ShowPropsShapeAndArea)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_ShowPropsPassepartoutAndArea)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
