// Benchmark of the text-bearing fields: an A4 page of 50 effect-text, 20 variable-text and 5 notes fields
// painted at 96 dpi, once with every text laid out anew and once with the characters cached.
#include "bench/bench_runs.h"

#include "document/docstate.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/schatten/feldschatten.h"
#include "fields/text/feldnotizen.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpinplace.h"
#include "text/formtext/formtext.h"
#include "texteffects/schriftinfo.h"
#include "tests/common/null_preview.h"

#include <QImage>

namespace {

// 96 dpi: pixels per tenth of a millimetre.
constexpr float Scale = 96.0f / 254.0f;

struct Page {
    TNullPreview preview;
    TLayoutKarte karte{&preview};
    TFWKFelder felder{&preview};
    QImage image{int(2100 * Scale) + 1, int(2970 * Scale) + 1, QImage::Format_ARGB32_Premultiplied};
    const TPaintModeGuard paintMode;
    const TCurrentDocumentGuard document;

    Page()
    {
        InstallFeldSchatten();
        karte.SetDefault(kaA4_A4_Hochformat);
        Layout = &karte;
        Felder = &felder;
        PrintOutput = true;
        TLayoutBereich* bereich = karte.GetSeite(0)->GetBereiche(0);
        for (int i = 0; i < 50; ++i) {
            auto* feld = add<TFeldText>(bereich, 50 + (i % 5) * 400, 50 + (i / 5) * 180, 380, 160);
            feld->SetFixText(QStringLiteral("Gruß %1").arg(i));
            feld->SetUseParentFont(false);
            feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
            feld->DefinedFontInfo()->SetSize(14);
            feld->SchriftInfo()->FTextEffekt = teSchatten;
        }
        for (int i = 0; i < 20; ++i) {
            auto* feld = add<TFeldVarText>(bereich, 50 + (i % 4) * 500, 1900 + (i / 4) * 150, 480, 140);
            feld->VarText()->SetText(QStringLiteral("Liebe \u00BBName\u00AB,\rviele Grüße"), btjustLeft);
        }
        for (int i = 0; i < 5; ++i)
            add<TFeldNotizen>(bereich, 50 + i * 400, 2700, 380, 250);
    }
    ~Page() { felder.ClearList(); }
    template <typename T>
    T* add(TLayoutBereich* Bereich, float X, float Y, float W, float H)
    {
        auto* feld = new T(Bereich, &preview, 0, 0);
        feld->SetPosX(X);
        feld->SetPosY(Y);
        feld->SetWidth(W);
        feld->SetHeight(H);
        felder.Add(feld);
        return feld;
    }
    void paint()
    {
        image.fill(Qt::white);
        TMyGraphics g(&image, false, true);
        g.ScaleTransform(Scale, Scale);
        // As the page paints its fields: on one thread, each fill in place.
        PaintInPlace(g, [&] {
            for (int i = 0; i < felder.Count(); ++i)
                felder.GetFeld(i)->Paint(g);
        });
    }
};

void BM_TextFieldsPageFirst(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        page.felder.ResetTextChars();
        page.paint();
    }
}
BENCHMARK(BM_TextFieldsPageFirst)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_TextFieldsPageCached(benchmark::State& state)
{
    Page page;
    page.paint();
    for (auto _ : state)
        page.paint();
}
BENCHMARK(BM_TextFieldsPageCached)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
