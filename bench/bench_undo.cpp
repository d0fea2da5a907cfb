// Benchmarks of the undo manager: 200 selected area fields with fills and shadows; recording the start of a drag,
// its undo and its redo, the bytes one such step holds and the memory of 100 of them.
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
#include "fields/schatten/feldschatten.h"
#include "fills/fillinfo.h"

#include "bench/bench_runs.h"
#include "tests/common/null_preview.h"

#include <QList>

#include <benchmark/benchmark.h>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Builds a fresh scene for each benchmark call and drives its undo manager with the same 200-field
// selection. The scene points the program's globals at its own objects and nulls them when it
// goes, so two scenes must not live at once. Recording, undoing and redoing are timed apart:
// whatever a measurement needs beforehand runs while the clock is paused. The layout class fills
// in just two overrides, both answering null, so nothing here may rely on a copy of the layout.
class BenchLayout : public TLayoutBasis {
public:
    TLayoutBereich* GetBereichAlt(int) const override { return nullptr; }
    std::unique_ptr<TLayoutBasis> Clone() const override { return nullptr; }
};

// Bytes the heap hands out now.
size_t heapInUse()
{
#if defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    // Without glibc both readings of a difference are 0, so the memory counters show 0 while the
    // timings still hold.
    return 0;
#endif
}

// One page with 200 area fields: four fill kinds, every field with a shadow, all selected.
struct UndoScene {
    // Layout units are tenths of a millimetre: 254 of them, one inch, become 96 pixels.
    TNullPreview preview{QTransform::fromScale(96.0 / 254.0, 96.0 / 254.0)};
    BenchLayout layout;
    std::unique_ptr<TFelder> felder;
    std::unique_ptr<TLayoutSeite> seite;
    TUndoRedo undo{100};
    QList<TFeldBasis*> sel;

    UndoScene()
    {
        // Needed before the fields are made: the dynamic_cast below skips the shadow settings of a
        // field whose shadow is not a TFeldSchatten.
        InstallFeldSchatten();
        felder = std::make_unique<TFelder>(&preview);
        Felder = felder.get();
        UndoRedo = &undo;
        TLayoutBlatt* blatt = layout.AddBlattArt(0);
        seite = std::make_unique<TLayoutSeite>(&preview, &layout, blatt, 0, QStringLiteral("Seite"));
        auto* bereich = new TLayoutBereich(0, seite.get(), 40, QString(), QStringLiteral("Vorderseite"));
        bereich->SetValues(5000, 2800, 0, 0);
        seite->AddBereich(bereich);
        AktSeite = seite.get();
        AktLayers = seite->Layers();
        TLayer* layer = seite->Layers()->AktLayer();
        for (int i = 0; i < 200; ++i) {
            // 20 columns by 10 rows without overlap. The last field, i = 199, starts at 19 * 245 +
            // 20 = 4675 and 9 * 270 + 30 = 2460, so it ends at 4885 and 2680, within the area's
            // 5000 by 2800.
            auto* feld = new TFeldFlaeche(bereich, &preview, float(i % 20) * 245 + 20, float(i / 20) * 270 + 30);
            feld->SetFeldType(ftFlaeche);
            feld->SetWidth(210);
            feld->SetHeight(220);
            feld->SetIstNeu(false);
            TFillInfo* fill = feld->InnerFill();
            switch (i % 4) {
            case 0: fill->SetBGColor(0xFF3060C0); break;
            case 1: fill->ChangeBGTo(bfDiagTL, 0xFFFFC000, 0xFF008040); break;
            case 2: fill->ChangeBGTo(TFillHatch(HatchStyleDiagonalCross, 0xFF800000, 0xFFFFFFFF)); break;
            default:
                feld->SetDoOuterFill(true);
                feld->OuterFill()->SetLineWidth(12);
                break;
            }
            if (auto* schatten = dynamic_cast<TFeldSchatten*>(feld->Schatten())) {
                // Shadow and fill kinds are coupled: even i, fill cases 0 and 2, get saGluehen,
                // odd i get saSchatten. That makes 50 fields of each fill case and 100 of each
                // shadow kind.
                schatten->SetArt(i % 2 ? saSchatten : saGluehen);
                schatten->SetBreite(25);
            }
            felder->Add(feld);
            layer->AddFeld(feld, nullptr);
            feld->SetSelected(true);
            sel.append(feld);
        }
    }

    ~UndoScene()
    {
        // The order matters: the recorded steps go while the fields they were made from still
        // exist, and the layers let go of the fields before the list is reset. Felder is nulled
        // after that reset, so code run by it still finds the global set. The page itself goes
        // later, with the members.
        undo.Clear();
        UndoRedo = nullptr;
        AktLayers = nullptr;
        AktSeite = nullptr;
        seite->Layers()->Clear();
        felder.reset();
        Felder = nullptr;
    }

    // Adds one step for the whole selection. No benchmark moves a field, so every step is recorded
    // from the same scene.
    void record() { undo.AddUndoChanged(QStringLiteral("verschoben"), sel, true); }
};

void BM_RecordDragStart(benchmark::State& state)
{
    UndoScene s;
    s.undo.Clear();
    // One step is weighed on its own before the loop, with the list empty.
    const size_t before = heapInUse();
    s.record();
    const double bytesPerStep = double(heapInUse() - before);
    for (auto _ : state) {
        s.record();
        state.PauseTiming();
        // Emptying the list untimed keeps the cost of freeing a step out of the result and lets
        // every recording start from an empty list.
        s.undo.Clear();
        state.ResumeTiming();
    }
    s.undo.Clear();
    const size_t empty = heapInUse();
    // These steps are kept, unlike those in the loop, so the heap's growth shows what a long
    // history holds.
    for (int i = 0; i < 100; ++i)
        s.record();
    state.counters["bytes_per_step"] = bytesPerStep;
    state.counters["MB_after_100_steps"] = double(heapInUse() - empty) / (1024.0 * 1024.0);
    s.undo.Clear();
}

void BM_UndoDragStep(benchmark::State& state)
{
    UndoScene s;
    for (auto _ : state) {
        state.PauseTiming();
        // An undo uses up its step, so each pass drops what the last one left and records a new
        // one.
        s.undo.Clear();
        s.record();
        state.ResumeTiming();
        s.undo.Undo(s.sel);
    }
    s.undo.Clear();
}

void BM_RedoDragStep(benchmark::State& state)
{
    UndoScene s;
    for (auto _ : state) {
        state.PauseTiming();
        s.undo.Clear();
        s.record();
        // Redo has something to do only after an undo, so that undo is made here, off the clock.
        s.undo.Undo(s.sel);
        state.ResumeTiming();
        s.undo.Redo(s.sel);
    }
    s.undo.Clear();
}

} // namespace

// The library may call a function several times while it looks for an iteration count; scene
// building and heap readings outside the loop are then repeated too, but not timed.
BENCHMARK(BM_RecordDragStart)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_UndoDragStep)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_RedoDragStep)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
