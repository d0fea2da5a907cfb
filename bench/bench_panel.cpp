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
#include "tests/common/null_preview.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class PanelBenchLayout : public TLayoutBasis {
public:
    TLayoutBereich* GetBereichAlt(int) const override { return nullptr; }
    std::unique_ptr<TLayoutBasis> Clone() const override { return nullptr; }
};

// One page with an area field (blend fill, outline, shadow) and an image field; a docked, expanded panel.
struct PanelScene {
    TNullPreview preview{QTransform::fromScale(96.0 / 254.0, 96.0 / 254.0)};
    PanelBenchLayout layout;
    std::unique_ptr<TFelder> felder;
    std::unique_ptr<TLayoutSeite> seite;
    TUndoRedo undo{100};
    QWidget window;
    QWidget* dock;
    TFeldFlaeche* flaeche = nullptr;
    TFeldBild* bild = nullptr;
    std::unique_ptr<TFieldProps> props;

    PanelScene()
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
        flaeche = new TFeldFlaeche(bereich, &preview, 200, 200);
        flaeche->SetFeldType(ftFlaeche);
        flaeche->SetWidth(600);
        flaeche->SetHeight(400);
        flaeche->InnerFill()->ChangeBGTo(bfDiagTL, 0xFFFFC000, 0xFF008040);
        flaeche->SetDoOuterFill(true);
        if (auto* schatten = dynamic_cast<TFeldSchatten*>(flaeche->Schatten()))
            schatten->SetArt(saSchatten);
        QImage picture(320, 240, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        bild = new TFeldBild(picture, bereich, &preview, 900, 200);
        for (TFeldBasis* feld : {static_cast<TFeldBasis*>(flaeche), static_cast<TFeldBasis*>(bild)}) {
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

    ~PanelScene()
    {
        props.reset();
        undo.Clear();
        UndoRedo = nullptr;
        seite->Layers()->Clear();
        felder.reset();
        Felder = nullptr;
    }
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
