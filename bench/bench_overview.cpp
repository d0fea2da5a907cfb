// Benchmarks of the object overview: refilling the field tree of a page with 500 fields, activating a layer with 200
// selected fields, and refilling a layer list of 500 items; a plain tree of 500 items is the baseline.
#include "app/frmfeldinspektor.h"
#include "app/frmmain.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "printui/layoutwindow.h"
#include "properties/dlglayoutkarte.h"
#include "widgets/modaldialog.h"

#include "bench/bench_program.h"
#include "bench/bench_runs.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

// The window with 500 fields on its first layer and a second layer, made once.
struct OverviewWindow {
    QTemporaryDir dir;
    // Belongs to this struct because the window uses it for as long as it lives.
    A4CardRunner runner;
    std::unique_ptr<TFrmMain> form;
    TLayer* full = nullptr;
    TLayer* other = nullptr;
    QList<TFeldBasis*> felder;

    OverviewWindow()
    {
        PrepareProgramStart(QDir(dir.path()), runner);
        form = std::make_unique<TFrmMain>();
        form->DeferredStart();
        form->DeferredOpen({QStringLiteral("FWK5_Main")});
        form->resize(1280, 900);
        QApplication::processEvents();
        full = AktLayers->AktLayer();
        const int count = benchtiming::SmokeRun() ? 20 : 500;
        // The fields form a grid of 25 per row: i = 27 lies at x = 20 + 2 * 70 = 160 and y = 20 +
        // 1 * 100 = 120. With a side of 60 they do not overlap.
        for (int i = 0; i < count; ++i) {
            auto* feld = new TFeldFlaeche(AktBereich, form->LWPreview->Preview(), 20 + float(i % 25) * 70,
                                          20 + float(i / 25) * 100);
            feld->SetWidth(60);
            feld->SetHeight(60);
            feld->SetIstNeu(false);
            // The field goes into the document's list first and then into the layer, which is why
            // the second layer is made only after this loop.
            form->FelderList()->Add(feld);
            form->FelderList()->AddToLayer(feld);
            felder.append(feld);
        }
        other = AktLayers->AddNewLayer();
        form->AddLayer(other, nullptr);
        // The benchmarks expect the layer with the fields to be the active one.
        AktLayers->ActivateLayer(full);
        QApplication::processEvents();
    }
    // The window goes first, while the modal runner and the program options it may use still
    // exist.
    ~OverviewWindow()
    {
        form.reset();
        SetModalRunner(nullptr);
        FreeProgOptionen();
    }
};

std::unique_ptr<OverviewWindow> gOverview;

// Built at the first call and shared by the benchmarks, since setting it up is slow. It is
// released before the application ends, because widgets must not outlive QApplication.
OverviewWindow& window()
{
    if (!gOverview) {
        gOverview = std::make_unique<OverviewWindow>();
        benchtiming::BeforeApplicationEnds([] { gOverview.reset(); });
    }
    return *gOverview;
}

// The baseline: a bare tree widget with one group and 500 items, filled the same way.
void BM_PlainTree500(benchmark::State& state)
{
    QTreeWidget tree;
    tree.resize(240, 600);
    tree.show();
    const int count = benchtiming::SmokeRun() ? 20 : 500;
    for (auto _ : state) {
        // With updates off, filling causes no painting; the repaint at the end paints the finished
        // tree once.
        tree.setUpdatesEnabled(false);
        tree.clear();
        auto* group = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Flächen")});
        for (int i = 0; i < count; ++i)
            new QTreeWidgetItem(group, QStringList{QStringLiteral("Position: %1").arg(i)});
        tree.expandAll();
        tree.setUpdatesEnabled(true);
        tree.repaint();
    }
}

// The repaint is part of the measurement, as it is in the plain tree that serves for comparison.
void BM_FillInspektorTree500(benchmark::State& state)
{
    OverviewWindow& w = window();
    TFrmFeldInspektor* ov = w.form->FeldInspektor();
    for (auto _ : state) {
        AktLayers->FillInspektorTree();
        ov->Tree()->repaint();
    }
}

void BM_ActivateLayer200Selected(benchmark::State& state)
{
    OverviewWindow& w = window();
    // Clears what an earlier run selected, so that exactly the first 200 fields, or all if there
    // are fewer, are selected.
    EditHelper->ClearSelBuffer();
    const int count = std::min<int>(200, int(w.felder.size()));
    for (int i = 0; i < count; ++i)
        EditHelper->AddSelBuffer(w.felder[i], i == 0);
    for (auto _ : state) {
        // Switching away is needed to be able to switch back, but only the return to the layer
        // with the selected fields is timed.
        state.PauseTiming();
        AktLayers->ActivateLayer(w.other);
        state.ResumeTiming();
        AktLayers->ActivateLayer(w.full);
    }
}

void BM_RefillLayerList500(benchmark::State& state)
{
    OverviewWindow& w = window();
    QList<int> forward;
    // Read from the layer's present order, so the first reversal is a real change even if an
    // earlier run left the list reversed.
    for (int i = 0; i < w.full->Count(); ++i)
        forward.append(w.full->GetFeld(i)->ID());
    QList<int> backward(forward.rbegin(), forward.rend());
    bool flip = false;
    // flip turns true in the first round, which applies backward; the second applies forward, and
    // so on in turn.
    for (auto _ : state) {
        // A reversed order changes every row, so the frame refills its list.
        w.full->UpdateFelderSort((flip = !flip) ? backward : forward);
    }
}

// Real time is used for all four, so waiting counts as well as computing on the GUI thread.
BENCHMARK(BM_PlainTree500)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_FillInspektorTree500)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_ActivateLayer200Selected)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_RefillLayerList500)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);

} // namespace
