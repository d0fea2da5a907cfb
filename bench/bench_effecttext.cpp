// Benchmarks of effect text: block and envelope layout of long texts, and painting a text with heavy effects.
#include "text/glyphs/blocktext.h"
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

} // namespace
