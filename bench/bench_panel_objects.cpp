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
#include "tests/common/null_preview.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class ObjectPanelBenchLayout : public TLayoutBasis {
public:
    TLayoutBereich* GetBereichAlt(int) const override { return nullptr; }
    std::unique_ptr<TLayoutBasis> Clone() const override { return nullptr; }
};

// One page with an area field (blend fill, outline, shadow), an image field, a rounded star form and a patterned
// line; a docked, expanded panel.
struct ObjectPanelScene {
    TNullPreview preview{QTransform::fromScale(96.0 / 254.0, 96.0 / 254.0)};
    ObjectPanelBenchLayout layout;
    std::unique_ptr<TFelder> felder;
    std::unique_ptr<TLayoutSeite> seite;
    TUndoRedo undo{100};
    QWidget window;
    QWidget* dock;
    TFeldFlaeche* flaeche = nullptr;
    TFeldBild* bild = nullptr;
    TFeldForm* form = nullptr;
    TFeldLinie* linie = nullptr;
    std::unique_ptr<TFieldProps> props;

    ObjectPanelScene()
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
        form = new TFeldForm(bereich, &preview, 200, 700);
        form->SetWidth(500);
        form->SetHeight(500);
        form->FormInfos()->Form().SetForm(ftSternAbger);
        linie = new TFeldLinie(bereich, &preview, 900, 700);
        linie->SetWidth(800);
        linie->SetHeight(60);
        linie->SetMuster(true);
        linie->SetMusterType(mtRaute);
        for (TFeldBasis* feld : {static_cast<TFeldBasis*>(flaeche), static_cast<TFeldBasis*>(bild),
                                 static_cast<TFeldBasis*>(form), static_cast<TFeldBasis*>(linie)}) {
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

    ~ObjectPanelScene()
    {
        props.reset();
        undo.Clear();
        UndoRedo = nullptr;
        seite->Layers()->Clear();
        felder.reset();
        Felder = nullptr;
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
