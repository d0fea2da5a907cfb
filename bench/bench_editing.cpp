// Benchmarks of editing in the main window: an A4 page with 200 mixed fields in a 1920 × 1080 window; one drag step
// from the mouse event to the painted frame, one Ctrl+arrow step, and undo and redo of a move of 20 fields.
#include "app/dmzentral.h"
#include "app/frmmain.h"
#include "app/fwkfieldprops.h"
#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fwkedithelper.h"
#include "document/grid/gitter.h"
#include "document/undo/undoredo.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/forms/feldform.h"
#include "fields/schatten/feldschatten.h"
#include "fields/text/feldtext.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "properties/dlglayoutkarte.h"
#include "widgets/modaldialog.h"

#include "bench/bench_program.h"
#include "bench/bench_runs.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The window with its page of 200 fields, made once.
struct EditWindow {
    // Members are destroyed in reverse order, so the folder and the runner outlive the form and
    // the data module that were set up with them.
    QTemporaryDir dir;
    A4CardRunner runner;
    std::unique_ptr<TFrmMain> form;
    std::unique_ptr<TDMZentral> dm;
    // Plain pointers to the fields in creation order, kept so that moveTwenty can pick the first
    // ones; the list does not delete them.
    QList<TFeldBasis*> felder;

    EditWindow()
    {
        PrepareProgramStart(QDir(dir.path()), runner);
        form = std::make_unique<TFrmMain>();
        form->DeferredStart();
        form->DeferredOpen({QStringLiteral("FWK5_Main")});
        form->resize(1920, 1080);
        dm = std::make_unique<TDMZentral>();
        form->activateWindow();
        QApplication::processEvents();
        // Both flags stay off for every benchmark here, since they share this one window and none
        // switches them on again.
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
        const int count = benchtiming::SmokeRun() ? 20 : 200;
        // Read only after the form has opened its page, because the new fields are created in this
        // area.
        TLayoutBereich* bereich = AktBereich;
        for (int i = 0; i < count; ++i) {
            // Ten fields to a row, 200 units apart across and 140 down; at 180 × 120 each they
            // leave gaps of 20. Field 57 lands in column 7, row 5, at (1450, 750), and the last of
            // 200 ends at (2030, 2830).
            const float x = 50 + float(i % 10) * 200, y = 50 + float(i / 10) * 140;
            TFeldBasis* feld = nullptr;
            // The kinds alternate, so 200 fields are 67 areas, 67 texts and 66 forms, and
            // neighbours differ.
            switch (i % 3) {
            case 0: feld = new TFeldFlaeche(bereich, form->LWPreview->Preview(), x, y); break;
            case 1: {
                auto* text = new TFeldText(bereich, form->LWPreview->Preview(), x, y);
                text->SetFixText(QStringLiteral("Feld %1").arg(i));
                feld = text;
                break;
            }
            default: feld = new TFeldForm(bereich, form->LWPreview->Preview(), x, y); break;
            }
            feld->SetWidth(180);
            feld->SetHeight(120);
            feld->CalcWinRect();
            feld->SetIstNeu(false);
            form->FelderList()->Add(feld);
            form->FelderList()->AddToLayer(feld);
            felder.append(feld);
        }
        // A first paint here keeps the costs of painting the page for the first time out of the
        // timed loops.
        paint();
    }
    ~EditWindow()
    {
        // The form goes while the folder and the runner still exist. The runner is then
        // deregistered before its member is destroyed, and the options are freed only once no form
        // is left.
        dm.reset();
        form.reset();
        SetModalRunner(nullptr);
        FreeProgOptionen();
    }
    // repaint() paints before it returns, whereas update() would only queue a paint event and
    // leave the frame out of the measurement.
    void paint() { form->LWPreview->Preview()->repaint(); }
    // Calls the form's handlers directly, without Qt's event delivery, in the order a real click
    // produces: the pointer arrives, then the button goes down and up.
    void click(int X, int Y)
    {
        form->LWPreviewLayoutMouseMove({}, X, Y);
        form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, X, Y);
        form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, X, Y);
    }
};

// Made on first use and gone before the application object.
std::unique_ptr<EditWindow> gWindow;

// The benchmark library may call a benchmark function several times to settle the iteration count,
// so the costly window is built once and shared. Without the registered reset, the static pointer
// would destroy widgets after main had already ended the application.
EditWindow& window()
{
    if (!gWindow) {
        gWindow = std::make_unique<EditWindow>();
        benchtiming::BeforeApplicationEnds([] { gWindow.reset(); });
    }
    return *gWindow;
}

void BM_DragStep(benchmark::State& state)
{
    EditWindow& w = window();
    w.click(100, 100);
    // The button goes down once before the loop and stays down, so each iteration is one step of a
    // single continuing drag.
    w.form->LWPreviewLayoutMouseMove({}, 100, 100);
    w.form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, 100, 100);
    int x = 100;
    int step = 0;
    for (auto _ : state) {
        // Ten steps right, then ten back: x climbs from 100 to 200 and returns to 100 after 20
        // steps, so the drag stays in that range however many iterations run.
        x += (step++ % 20) < 10 ? 10 : -10;
        w.form->LWPreviewLayoutMouseMove(ssLeft, x, 100);
        w.paint();
    }
    // Releases where the last step ended, for example x = 150 after 25 iterations, so that the
    // next benchmark starts without a drag under way.
    w.form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, x, 100);
}

void BM_CtrlArrowStep(benchmark::State& state)
{
    EditWindow& w = window();
    w.click(100, 100);
    int step = 0;
    for (auto _ : state) {
        const int key = (step++ % 20) < 10 ? Qt::Key_Right : Qt::Key_Left;
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        // sendEvent runs the handlers before it returns and does not take ownership, so the event
        // can live on the stack and its work falls within the iteration.
        QApplication::sendEvent(w.form.get(), &press);
        w.paint();
    }
    // The loop sends presses only; this single release of Ctrl closes the series outside the
    // timing.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(w.form.get(), &up);
}

// A move of 20 selected fields, recorded as one step.
void moveTwenty(EditWindow& w)
{
    EditHelper->ClearSelBuffer();
    // The first field is both the one added with the flag set and the current field below. The
    // second bound covers a page with fewer than 20 fields.
    for (int i = 0; i < 20 && i < w.felder.size(); ++i)
        EditHelper->AddSelBuffer(w.felder[i], i == 0);
    AktFeld = w.felder.first();
    // Cleared on both sides of the move, so that neither an earlier step nor this one leaves the
    // flag set for what follows.
    w.form->MoveRecorded = false;
    EditHelper->ChangePos(30, 20, false, true, false);
    w.form->MoveRecorded = false;
}

void BM_UndoMove20(benchmark::State& state)
{
    EditWindow& w = window();
    moveTwenty(w);
    for (auto _ : state) {
        w.form->AcEditUndoExecute();
        w.paint();
        state.PauseTiming();
        // Puts the move back untimed, so every iteration undoes the same step instead of going
        // further back in the history. The result is not painted here; the next timed paint shows
        // the undone state.
        w.form->AcEditRedoExecute();
        state.ResumeTiming();
    }
}

void BM_RedoMove20(benchmark::State& state)
{
    EditWindow& w = window();
    moveTwenty(w);
    for (auto _ : state) {
        state.PauseTiming();
        // After moveTwenty there is nothing to redo yet, so the untimed undo has to come first in
        // each iteration.
        w.form->AcEditUndoExecute();
        state.ResumeTiming();
        w.form->AcEditRedoExecute();
        w.paint();
    }
}

// Wall time is used so that waiting and work on other threads count as well, as the user would
// feel them.
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_CtrlArrowStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_UndoMove20)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_RedoMove20)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);

} // namespace
