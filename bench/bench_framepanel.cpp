// Benchmarks of the frame-field frame in the properties panel: showing a frame field with five pattern lines
// (frames made; the first showing reported apart), and opening the character picker on a font.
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
#include "properties/dialogs/dlgrahmenzeichen.h"
#include "properties/fieldprops.h"
#include "properties/panel/fraeigenschaften.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include "bench/bench_runs.h"
#include "tests/common/null_preview.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class FrameBenchLayout : public TLayoutBasis {
public:
    TLayoutBereich* GetBereichAlt(int) const override { return nullptr; }
    std::unique_ptr<TLayoutBasis> Clone() const override { return nullptr; }
};

// One page with a pattern frame of five lines and a second frame field; a docked, expanded panel.
struct FrameScene {
    TNullPreview preview{QTransform::fromScale(96.0 / 254.0, 96.0 / 254.0)};
    FrameBenchLayout layout;
    std::unique_ptr<TFelder> felder;
    std::unique_ptr<TLayoutSeite> seite;
    TUndoRedo undo{100};
    QWidget window;
    QWidget* dock;
    TFeldRahmen* muster = nullptr;
    TFeldRahmen* linien = nullptr;
    std::unique_ptr<TFieldProps> props;

    FrameScene()
    {
        InstallFeldSchatten();
        felder = std::make_unique<TFelder>(&preview);
        Felder = felder.get();
        UndoRedo = &undo;
        TLayoutBlatt* blatt = layout.AddBlattArt(0);
        seite = std::make_unique<TLayoutSeite>(&preview, &layout, blatt, 0, QStringLiteral("Seite"));
        auto* bereich = new TLayoutBereich(0, seite.get(), 40, QString(), QStringLiteral("Vorderseite"));
        bereich->SetValues(2100, 1480, 0, 0);
        seite->AddBereich(bereich);
        TLayer* layer = seite->Layers()->AktLayer();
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
            felder->Add(feld);
            layer->AddFeld(feld, nullptr);
        }
        auto* row = new QHBoxLayout(&window);
        dock = new QWidget(&window);
        new QHBoxLayout(dock);
        row->addWidget(dock);
        TFraEigenschaften::DockTo(dock);
        props = std::make_unique<TFieldProps>();
        props->CreateGroups(&window);
        window.resize(500, 900);
        window.show();
        FraEigenschaften()->Expand();
    }

    ~FrameScene()
    {
        props.reset();
        undo.Clear();
        UndoRedo = nullptr;
        seite->Layers()->Clear();
        felder.reset();
        Felder = nullptr;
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

} // namespace

BENCHMARK(BM_ShowPropsPatternFrame)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_OpenCharacterPicker)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
