// Benchmarks of the layout dialogs opened up to shown: the card dialog (printer and font lists filled), the page
// and area dialogs (font list filled), the snap-grid and guide-line dialogs and the text-rectangle tool. Target: each under 100 ms. Baseline: an empty
// dialog shown.
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/previewbasis.h"
#include "fields/card/layoutkarte.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutbasisseite.h"
#include "properties/dialogs/dlgbereichlayout.h"
#include "properties/dialogs/dlgfuehrungslinien.h"
#include "properties/dialogs/dlglayoutseite.h"
#include "properties/dialogs/dlggitterlinien.h"
#include "properties/dialogs/frmedittextrect.h"
#include "properties/dlglayoutkarte.h"
#include "vectorshapes/extpolygons.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QDialog>

#include <benchmark/benchmark.h>

namespace {

// grab renders the widget into a pixmap before it returns, so a full paint is part of each figure
// even if the window system has not asked for one. DoNotOptimize keeps the unused pixmap from
// being optimised away.
void showAndPaint(QWidget& Widget)
{
    Widget.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(Widget.grab());
}

// Construction and destruction of the dialog lie inside the loop here as in the benchmarks with a
// local dialog, so the difference to this figure is the cost of the contents.
void BM_EmptyDialogShown(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog dialog;
        dialog.resize(400, 300);
        showAndPaint(dialog);
    }
}
BENCHMARK(BM_EmptyDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_CardDialogShown(benchmark::State& state)
{
    // The card is built once outside the loop, so only the dialog's own work is timed. It also has
    // to outlive each dialog, which receives its address in Prepare.
    TLayoutKarte karte(nullptr);
    karte.SetDefault(kaA4_A5_KlappHoch);
    for (auto _ : state) {
        TDlgLayoutKarte dialog;
        dialog.Prepare(&karte, false);
        showAndPaint(dialog);
    }
}
BENCHMARK(BM_CardDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_PageDialogShown(benchmark::State& state)
{
    TLayoutKarte karte(nullptr);
    karte.SetDefault(kaA4_A5_KlappHoch);
    for (auto _ : state) {
        TDlgLayoutSeite dialog;
        // The page comes from the card and is used by every iteration. Prepare fills the dialog
        // before it is shown, so the paint already sees the real contents, and Finish ends each
        // round before the dialog is destroyed.
        dialog.Prepare(karte.GetSeite(0));
        showAndPaint(dialog);
        dialog.Finish(0);
    }
}
BENCHMARK(BM_PageDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_AreaDialogShown(benchmark::State& state)
{
    TLayoutKarte karte(nullptr);
    karte.SetDefault(kaA4_A5_KlappHoch);
    TLayoutBereich* bereich = karte.GetSeite(0)->GetBereiche(0);
    // One dialog for the program run: opening it again is what the user waits for.
    for (auto _ : state) {
        TDlgBereichLayout* dialog = TDlgBereichLayout::Instance();
        dialog->Prepare(bereich, nullptr, true, nullptr);
        showAndPaint(*dialog);
        // The same dialog object comes back in the next iteration, and show does nothing on a
        // widget that is already visible. Without hiding it here, later rounds would not measure
        // an opening.
        dialog->hide();
        dialog->Finish(0);
    }
}
BENCHMARK(BM_AreaDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_GridDialogShown(benchmark::State& state)
{
    TGitter gitter(true);
    for (auto _ : state) {
        TDlgGitterlinien dialog;
        dialog.Prepare(gitter);
        showAndPaint(dialog);
    }
}
BENCHMARK(BM_GridDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_GuideLineDialogShown(benchmark::State& state)
{
    // The cast gives the null pointer a type, so that the constructor taking a preview is the one
    // chosen. The lines work without a preview here.
    TFuehrungslinien linien(static_cast<TPreviewBasis*>(nullptr));
    linien.UpdatePosition(TGPRectF(0, 0, 2100, 2970));
    // The 20 lines stay inside the 2100 × 2970 rectangle set above: the last one, i = 19, gets
    // 1900 and 2850. Even indexes pass 0 as the last number, odd ones 90, so both kinds appear in
    // the dialog. Each line is moved into the collection as a unique_ptr.
    for (int i = 0; i < 20; ++i)
        linien.AddLinie(std::make_unique<TFuehrungslinie>(&linien, 100.0f * i, 150.0f * i, i % 2 ? 90.0f : 0.0f), true);
    for (auto _ : state) {
        TDlgFuehrungslinien dialog;
        dialog.Prepare(&linien, nullptr);
        showAndPaint(dialog);
        dialog.Finish(0, 0);
    }
}
BENCHMARK(BM_GuideLineDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_TextRectToolShown(benchmark::State& state)
{
    // One rectangle shape serves every round. It is declared before the loop because the tool is
    // handed its address and must not outlive it.
    TGPExtPolygons polygons(esfRectangle);
    for (auto _ : state) {
        TFrmEditTextRect tool(nullptr);
        tool.ShowForm(&polygons, nullptr, nullptr);
        showAndPaint(tool);
        tool.hide();
    }
}
BENCHMARK(BM_TextRectToolShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
