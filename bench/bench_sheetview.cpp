// Benchmarks of the sheet view: the outside spread of a folded card with 100 mixed fields in a 1920 × 1080 view at
// zoom 100 from the fields' cached pictures, one moving frame, and showing the back buffer; the single-area frame
// of the same fields is the baseline.
#include "app/fwkpainter.h"
#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fwkedithelper.h"
#include "document/grid/gitter.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/felder.h"
#include "fields/schatten/feldschatten.h"
#include "fills/fillinfo.h"
#include "fills/lines/lineinfo.h"
#include "platform/gdiplus/gpbrush.h"
#include "printui/preview.h"

#include "bench/bench_runs.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A folded card (A4 to A5, fold across) with 50 fields on each outside panel.
struct Sheet {
    TPreview view;
    TLayoutKarte karte{&view};
    TFelder felder{&view};
    TFWKEditHelper helper;
    std::unique_ptr<TFWKPainter> painter;
    std::vector<TFeldFlaeche*> fields;
    // The program-wide state the sheet installs comes back before the card and the fields go.
    const TMainStateGuard mainState;

    Sheet()
    {
        InstallFeldSchatten();
        karte.SetDefault(kaA4_A5_KlappQuer);
        Layout = &karte;
        SetLayoutKarte(&karte);
        Felder = &felder;
        EditHelper = &helper;
        view.SetPrinterPage(false);
        view.SetCentered(false);
        view.SetTransparent(true);
        view.SetPrintScale(10);
        view.resize(1920, 1080);
        const TKartenSeite* s = karte.AussenS();
        view.SetUserSize(int(std::ceil((s->Oben() + s->Hoehe()) / 10)), int(std::ceil((s->Links() + s->Breite()) / 10)),
                         0, 0);
        AktSeitenTyp = stAussenS;
        AktSeite = karte.AussenS();
        AktLayers = karte.AussenS()->Layers();
        AktGitter = karte.AussenS()->Gitter();
        AktFuehrungslinien = karte.AussenS()->FLinien();
        for (int i = 0; i < 100; ++i) {
            TFWKBereich* bereich = karte.AussenS()->Bereich(i % 2);
            const float x = float((i / 2) % 10) * 190 + 60, y = float((i / 2) / 10) * 250 + 80;
            auto* feld = new TFeldFlaeche(bereich, &view, 0, 0);
            feld->SetPosX(x);
            feld->SetPosY(y);
            feld->SetWidth(160);
            feld->SetHeight(200);
            feld->EndChanging();
            feld->SetIstNeu(false);
            TFillInfo* fill = feld->InnerFill();
            switch (i % 4) {
            case 0: fill->SetBGColor(0xFF3060C0); break;
            case 1: fill->ChangeBGTo(bfDiagTL, 0xFFFFC000, 0xFF008040); break;
            case 2: fill->ChangeBGTo(TFillHatch(HatchStyleDiagonalCross, 0xFF800000, 0xFFFFFFFF)); break;
            default: fill->SetBGColor(0xFFE0E0E0); break;
            }
            if (i % 3 == 0) {
                feld->SetDoOuterFill(true);
                feld->OuterFill()->SetLineWidth(12);
            }
            if (i % 7 == 0)
                feld->SetRotate(double(15 + i % 60) * 3.14159265358979 / 180);
            felder.Add(feld);
            felder.AddToLayer(feld);
            fields.push_back(feld);
        }
        painter = std::make_unique<TFWKPainter>(&view);
        Painter = painter.get();
        painter->Paint(false); // the fields make their cached pictures
    }
    ~Sheet()
    {
        painter->EndMoving();
        helper.ClearSelBuffer();
        Painter = nullptr;
        painter.reset();
        AktSeite = nullptr;
        karte.Clear();
        felder.ClearList();
        SetLayoutKarte(nullptr);
        SetFeldSchattenFactory(nullptr);
    }
};

void BM_SingleAreaFrame(benchmark::State& state)
{
    Sheet s;
    AktSeitenTyp = stSeite1;
    AktBereich = s.karte.AussenS()->Bereich(0);
    s.painter->Paint(false);
    for (auto _ : state)
        s.painter->Paint(false);
}

void BM_SpreadFrame(benchmark::State& state)
{
    Sheet s;
    for (auto _ : state)
        s.painter->Paint(false);
}

void BM_SpreadMovingFrame(benchmark::State& state)
{
    Sheet s;
    TFeldFlaeche* moved = s.fields[11]; // on the turned back panel
    s.helper.AddSelBuffer(moved, true);
    AktFeld = moved;
    s.painter->StartMoving(false);
    moved->StartMoving();
    s.painter->Paint(true);
    float step = 3;
    for (auto _ : state) {
        moved->ChangePos(step, 0, false);
        step = -step;
        s.painter->Paint(true);
    }
    s.painter->EndMoving();
}

// The composed buffer copied to the window in one piece, as the view's paint does.
void BM_ShowBuffer(benchmark::State& state)
{
    Sheet s;
    QImage window(s.view.Frame().size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&window);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), s.view.Frame());
    }
}

} // namespace

BENCHMARK(BM_SingleAreaFrame)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_SpreadFrame)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_SpreadMovingFrame)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_ShowBuffer)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
