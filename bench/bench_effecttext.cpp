// Benchmarks of effect text: block and envelope layout of long texts, and painting a text with heavy effects.
#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "fills/patheffects.h"
#include "platform/gdiplus/gpinplace.h"
#include "texteffects/schriftinfo.h"
#include "text/glyphs/blocktext.h"
#include "text/glyphs/charpaths.h"
#include "text/glyphs/envelopetext.h"

#include "bench/bench_runs.h"

#include <memory>
#include <vector>

namespace {

// Words of mixed length with a soft-hyphen mark now and then, cut to Length characters.
QString sampleText(int length)
{
    static const QString words[] = {QStringLiteral("Karte"),
                                    QStringLiteral("Gruß"),
                                    QStringLiteral("Sommer\u00A6fest"),
                                    QStringLiteral("und"),
                                    QStringLiteral("Einladung"),
                                    QStringLiteral("zum"),
                                    QStringLiteral("Geburts\u00A6tag"),
                                    QStringLiteral("Freunde-Treffen")};
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += words[i % 8] + (i % 23 == 22 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    text.truncate(length);
    return text;
}

TLogFont benchFont()
{
    TLogFont font;
    font.FaceName = QStringLiteral("Liberation Sans");
    font.Height = -42; // 12 points in tenths of a millimetre
    return font;
}

void BM_BlockText(benchmark::State& state)
{
    const QString text = sampleText(int(state.range(0)));
    TGPBlockText block;
    block.SetFont(benchFont(), true);
    for (auto _ : state) {
        TGPGraphicsPath path;
        TGPRectF bounds;
        float lineHeight = 1;
        block.GetBlockText(&path, text, TGPRectF(0, 0, 1800, 2600), btjustFull, StringAlignmentCenter, false, false,
                           false, QString(), bounds, lineHeight);
        benchmark::DoNotOptimize(path.GetPointCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BlockText)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_EnvelopeText(benchmark::State& state)
{
    const QString text = sampleText(int(state.range(0)));
    TGPGraphicsPath form;
    form.AddEllipse(TGPRectF(0, 0, 1800, 2600));
    for (auto _ : state) {
        // One object per layout, as the character layout makes it.
        TGPEnvelopeText envelope(&form, 2.5f);
        envelope.SetFont(benchFont(), true);
        TGPGraphicsPath path;
        float lineHeight = 1;
        envelope.GetEnvelopeText(&path, text, false, false, false, QString(), lineHeight);
        benchmark::DoNotOptimize(path.GetPointCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnvelopeText)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// 40 characters in two lines at 24 points with a soft extrusion and a glowing outline, as a field paints them:
// tenths of a millimetre as world units on an image of the resolution given (96 dpi as the screen shows it at
// 100 %, 300 dpi as printed).
class TEffectTextCanvas {
public:
    explicit TEffectTextCanvas(int dpi) : FBitmap(bitmapAt(dpi)), FGraphics(FBitmap.get())
    {
        InstallTextPathEffects();
        FGraphics.SetPageUnit(UnitMillimeter);
        FGraphics.SetPageScale(0.1f);
        FGraphics.SetFaktor(0.1f);
        FGraphics.SetSmoothingMode(SmoothingModeAntiAlias);
        FGraphics.TranslateTransform(800, 300);
        FFont.SetName(QStringLiteral("Liberation Sans"));
        FFont.SetSize(24);
        FFont.SetBold(true);
        FSchrift.FTextEffekt = teExtruiert;
        FSchrift.FWeicherEffekt = true;
        FSchrift.FBreiteExtrude = 8;
        FSchrift.FTextOutline = toGlowing;
    }

    struct TLaidOut {
        std::unique_ptr<TGPTextCharPaths> chars;
        TGPGraphicsPath path;
        TGPRectF bounds;
    };

    std::unique_ptr<TLaidOut> layout(const QString& text)
    {
        auto laidOut = std::make_unique<TLaidOut>();
        laidOut->chars = FSchrift.CreateTextChars(&FGraphics, text, Field, &FFont, &FTextInfo, 0, &laidOut->path,
                                                  TGPPointF(0, 0), TGPPointF(0, 0), laidOut->bounds);
        return laidOut;
    }

    void paint(TLaidOut& laidOut)
    {
        PaintInPlace(FGraphics, [&] {
            FGraphics.Clear(0xFFFFFFFF);
            FSchrift.PaintTextChars(&FGraphics, laidOut.chars.get(), &laidOut.path, laidOut.bounds, Field, Field,
                                    &FFont, &FTextInfo, 0, 0, TGPPointF(0, 0), 0);
            FGraphics.endPainting();
        });
    }

private:
    // The graphics takes the bitmap's resolution when it is made.
    static std::unique_ptr<TGPBitmap> bitmapAt(int dpi)
    {
        auto bitmap = std::make_unique<TGPBitmap>(int(1600L * dpi / 254), int(600L * dpi / 254));
        bitmap->SetResolution(float(dpi), float(dpi));
        return bitmap;
    }

    static inline const TGPRectF Field{-780, -280, 1560, 560};
    std::unique_ptr<TGPBitmap> FBitmap;
    TMyGraphics FGraphics;
    TFontInfo FFont;
    TTextInfo FTextInfo;
    TSchriftInfo FSchrift;
};

const QString EffectText = QStringLiteral("Herzlichen Glückwunsch\r\nzum Geburtstag, Anna");

// The same layout painted again and again, as when the page repaints.
void BM_PaintEffectText(benchmark::State& state)
{
    TEffectTextCanvas canvas(int(state.range(0)));
    const auto laidOut = canvas.layout(EffectText);
    for (auto _ : state)
        canvas.paint(*laidOut);
    state.SetItemsProcessed(state.iterations() * laidOut->chars->Count());
}
BENCHMARK(BM_PaintEffectText)
    ->ArgName("dpi")
    ->Arg(96)
    ->Arg(254)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfRuns);

// Typing into the field: every paint shows a text that differs from the one before (a letter changed, the
// line laid out anew), each laid out once before the timing.
void BM_PaintTypedEffectText(benchmark::State& state)
{
    TEffectTextCanvas canvas(int(state.range(0)));
    std::vector<std::unique_ptr<TEffectTextCanvas::TLaidOut>> texts;
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüß");
    for (int i = 0; i < 24; ++i) {
        QString text = EffectText;
        text[(7 + 5 * i) % 22] = letters[i % letters.size()];
        texts.push_back(canvas.layout(text));
    }
    size_t next = 0;
    for (auto _ : state) {
        canvas.paint(*texts[next]);
        next = (next + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations() * texts[0]->chars->Count());
}
BENCHMARK(BM_PaintTypedEffectText)
    ->ArgName("dpi")
    ->Arg(96)
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfRuns);

} // namespace
