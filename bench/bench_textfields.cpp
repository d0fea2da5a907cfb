// Benchmark of the text-bearing fields: an A4 page of 50 effect-text, 20 variable-text and 5 notes fields
// painted at 96 dpi, once with every text laid out anew and once with the characters cached; and one text field
// of 2,000 characters painted against the same text drawn by QPainter::drawText in the same run (the counter
// "ratio" is the field's time over drawText's).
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
#include <QPainter>

#include <ctime>

namespace {

// 96 dpi: pixels per tenth of a millimetre.
constexpr float Scale = 96.0f / 254.0f;

// An A4 page at 96 dpi, the program's current layout, and the picture it is painted into.
struct A4Page {
    TNullPreview preview;
    TLayoutKarte karte{&preview};
    TFWKFelder felder{&preview};
    QImage image{int(2100 * Scale) + 1, int(2970 * Scale) + 1, QImage::Format_ARGB32_Premultiplied};
    const TPaintModeGuard paintMode;
    const TCurrentDocumentGuard document;

    A4Page()
    {
        InstallFeldSchatten();
        karte.SetDefault(kaA4_A4_Hochformat);
        Layout = &karte;
        Felder = &felder;
        PrintOutput = true;
    }
};

struct Page : A4Page {
    Page()
    {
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

// About 2,000 characters of running text: words of the cards' own language, a paragraph now and then.
QString longText(int characters)
{
    static const char* const words[] = {"Herzliche",      "Einladung", "zum",         "Sommerfest", "wir",
                                        "freuen",         "uns",       "auf",         "einen",      "schönen",
                                        "Abend",          "mit",       "Musik",       "Grüßen",     "und",
                                        "Überraschungen", "bei",       "Kerzenlicht", "im",         "Garten"};
    QString text;
    uint32_t state = 11;
    int i = 0;
    while (text.size() < characters) {
        state = state * 1664525u + 1013904223u;
        if (i > 0)
            text += (i % 41 == 0) ? QStringLiteral(".\r") : QStringLiteral(" ");
        text += QString::fromUtf8(words[(state >> 16) % (sizeof(words) / sizeof(words[0]))]);
        ++i;
    }
    return text.left(characters);
}

// One text field on an A4 page with 2,000 characters in 10-point type: a field that holds them whole (180 x 260 mm),
// or one of a card's size (90 x 60 mm) that shows what fits, the rest running out of it.
struct LongField : A4Page {
    const QString text = longText(SmokeCharacters());
    TFeldText* feld = nullptr;
    // The field's rectangle in pixels, for drawText.
    const QRectF box;

    static int SmokeCharacters() { return benchtiming::SmokeRun() ? 200 : 2000; }

    explicit LongField(float width = 1800, float height = 2600)
        : box(150 * Scale, 150 * Scale, width * Scale, 2600 * Scale)
    {
        TLayoutBereich* bereich = karte.GetSeite(0)->GetBereiche(0);
        feld = new TFeldText(bereich, &preview, 0, 0);
        feld->SetPosX(150);
        feld->SetPosY(150);
        feld->SetWidth(width);
        feld->SetHeight(height);
        feld->SetFixText(text);
        feld->SetUseParentFont(false);
        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        feld->DefinedFontInfo()->SetSize(10);
        felder.Add(feld);
    }
    ~LongField() { felder.ClearList(); }
    // Laid out anew, as after every change of its text.
    void paintField()
    {
        image.fill(Qt::white);
        feld->ResetTextChars();
        TMyGraphics g(&image, false, true);
        g.ScaleTransform(Scale, Scale);
        PaintInPlace(g, [&] { feld->Paint(g); });
    }
    void drawText()
    {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setClipRect(QRectF(box.topLeft(), QSizeF(box.width(), feld->Height() * Scale)));
        p.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(13); // 10 points at 96 dpi
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(box, Qt::TextWordWrap, text);
    }
};

double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Both painted alternately in every iteration, so the ratio compares the same run on the same machine. QPainter
// lays the whole text out in the field's width and draws what its clip lets through.
void TextFieldAgainstDrawText(benchmark::State& state, LongField& page)
{
    page.paintField();
    page.drawText();
    double field = 0, qt = 0;
    for (auto _ : state) {
        double t = cpuMilliseconds();
        page.paintField();
        field += cpuMilliseconds() - t;
        t = cpuMilliseconds();
        page.drawText();
        qt += cpuMilliseconds() - t;
    }
    const double n = double(state.iterations());
    state.counters["field_ms"] = field / n;
    state.counters["drawText_ms"] = qt / n;
    state.counters["ratio"] = qt > 0 ? field / qt : 0;
}

void BM_TextField2000AgainstDrawText(benchmark::State& state)
{
    LongField page;
    TextFieldAgainstDrawText(state, page);
}
BENCHMARK(BM_TextField2000AgainstDrawText)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_CardField2000AgainstDrawText(benchmark::State& state)
{
    LongField page(900, 600);
    TextFieldAgainstDrawText(state, page);
}
BENCHMARK(BM_CardField2000AgainstDrawText)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
