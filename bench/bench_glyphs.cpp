// Benchmarks of the glyph geometry: converting glyph outlines in several fonts and laying characters along a path.
#include "drawing/mygraphics.h"
#include "platform/gdiplus/font.h"
#include "text/glyphs/charpaths.h"
#include "text/glyphs/graphicstext.h"

#include "bench/bench_runs.h"

#include <cmath>

namespace {

const char* const FontNames[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans",
                                 "DejaVu Serif"};
constexpr int GlyphsPerFont = 200;
constexpr int TextLength = 1000;
constexpr int TextsPerRun = 100; // 100,000 characters per run

// 200 characters with outlines: printable ASCII, then Latin-1 and Latin Extended-A.
QString glyphCharacters()
{
    QString chars;
    for (char16_t c = 0x21; chars.size() < GlyphsPerFont; ++c) {
        if (c == 0x7F)
            c = 0xA1;
        if (c == 0xAD)
            continue;
        chars.append(QChar(c));
    }
    return chars;
}

void BM_ConvertGlyphs(benchmark::State& state)
{
    const QString chars = glyphCharacters();
    TGPGraphicsText text;
    for (auto _ : state) {
        for (const char* name : FontNames) {
            TLogFont font;
            font.FaceName = QString::fromLatin1(name);
            font.Height = -200;
            text.SetFont(font, true);
            for (QChar c : chars)
                benchmark::DoNotOptimize(text.BuildGlyph(c.unicode()));
        }
    }
    state.SetItemsProcessed(state.iterations() * GlyphsPerFont * 5);
}
BENCHMARK(BM_ConvertGlyphs)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// A gentle wave long enough for a text of TextLength characters at 40 units.
TGPGraphicsPath wave()
{
    std::vector<TGPPointF> points;
    for (int i = 0; i <= 200; ++i)
        points.emplace_back(float(i * 150), float(300 + 200 * std::sin(i * 0.5)));
    TGPGraphicsPath path;
    path.AddCurve(points.data(), int(points.size()));
    return path;
}

void BM_PlaceCharactersAlongPath(benchmark::State& state)
{
    const TGPGraphicsPath path = wave();
    const TGPFontFamily family(QStringLiteral("Arial"));
    QString text;
    const QString words = QStringLiteral("Zeichen entlang einer Kurve ");
    while (text.size() < TextLength)
        text += words;
    text.truncate(TextLength);
    const auto alignment = TAlignment(state.range(0));
    long placed = 0;
    for (auto _ : state) {
        for (int i = 0; i < TextsPerRun; ++i) {
            TGPTextCharPaths chars(nullptr, &path, text, &family, 40, FontStyleRegular, true, alignment);
            placed += chars.Count();
        }
    }
    state.counters["placed"] = benchmark::Counter(double(placed) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * TextsPerRun * TextLength);
}
BENCHMARK(BM_PlaceCharactersAlongPath)
    ->Arg(taLeftJustify)
    ->Arg(taCenter)
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfRuns);

} // namespace
