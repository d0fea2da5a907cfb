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

namespace {

// Words of mixed length with a soft-hyphen mark now and then, cut to Length characters.
QString sampleText(int length)
{
    static const QString words[] = {QStringLiteral("Karte"), QStringLiteral("Gruß"), QStringLiteral("Sommer\u00A6fest"),
                                    QStringLiteral("und"), QStringLiteral("Einladung"), QStringLiteral("zum"),
                                    QStringLiteral("Geburts\u00A6tag"), QStringLiteral("Freunde-Treffen")};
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

// 40 characters in two lines at 24 points with a soft extrusion and a glowing outline, painted on a 254-dpi
// image (one pixel per tenth of a millimetre), the layout made once.
void BM_PaintEffectText(benchmark::State& state)
{
    InstallTextPathEffects();
    TGPBitmap bitmap(1600, 600);
    bitmap.SetResolution(254, 254);
    TMyGraphics graphics(&bitmap);
    graphics.SetPageUnit(UnitMillimeter);
    graphics.SetPageScale(0.1f);
    graphics.SetFaktor(0.1f);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.TranslateTransform(800, 300);
    TFontInfo font;
    font.SetName(QStringLiteral("Liberation Sans"));
    font.SetSize(24);
    font.SetBold(true);
    TTextInfo textInfo;
    TSchriftInfo schrift;
    schrift.FTextEffekt = teExtruiert;
    schrift.FWeicherEffekt = true;
    schrift.FBreiteExtrude = 8;
    schrift.FTextOutline = toGlowing;
    const QString text = QStringLiteral("Herzlichen Glückwunsch\r\nzum Geburtstag, Anna");
    const TGPRectF field(-780, -280, 1560, 560);
    TGPGraphicsPath path;
    TGPRectF bounds;
    const std::unique_ptr<TGPTextCharPaths> chars = schrift.CreateTextChars(
        &graphics, text, field, &font, &textInfo, 0, &path, TGPPointF(0, 0), TGPPointF(0, 0), bounds);
    for (auto _ : state) {
        PaintInPlace(graphics, [&] {
            graphics.Clear(0xFFFFFFFF);
            schrift.PaintTextChars(&graphics, chars.get(), &path, bounds, field, field, &font, &textInfo, 0, 0,
                                   TGPPointF(0, 0), 0);
            graphics.endPainting();
        });
    }
    state.SetItemsProcessed(state.iterations() * chars->Count());
}
BENCHMARK(BM_PaintEffectText)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
