// Benchmark of RTF texts: a page of mixed formatting read, laid out and drawn at 50, 100 and 200 %.
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpinplace.h"
#include "text/richtext/rtflayout.h"
#include "text/richtext/rtfreader.h"

#include "bench/bench_runs.h"

#include <QImage>

namespace {

constexpr float PageWidth = 1900;  // 19 cm in tenths of a millimetre
constexpr float PageHeight = 2770; // 27.7 cm

// About 450 words as the rich edit writes them: paragraphs in two fonts, bold, italic, underlined and
// coloured words, a highlighted phrase, a bulleted list and a price list with dot leaders.
QByteArray page()
{
    const char* words[] = {"Einladung", "zum", "Sommerfest", "mit", "Kaffee", "und", "Kuchen,", "Musik",
                           "Tanz-Abend", "bis", "sp\\'e4t", "in", "die", "Nacht."};
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                     "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset0 Times New Roman;}}"
                     "{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green0\\blue160;\\red255\\green255\\blue0;}"
                     "\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs36 Sommerfest\\b0\\fs20\\par\\pard\\qj ";
    int count = 0;
    auto addWords = [&](int n) {
        for (int i = 0; i < n; ++i, ++count) {
            const QByteArray word = words[count % 14];
            switch (count % 23) {
            case 3: rtf += "\\b " + word + "\\b0 "; break;
            case 7: rtf += "\\i " + word + "\\i0 "; break;
            case 11: rtf += "\\ul " + word + "\\ulnone "; break;
            case 15: rtf += "\\cf1 " + word + "\\cf0 "; break;
            case 19: rtf += "\\highlight3 " + word + "\\highlight0 "; break;
            default: rtf += word + " "; break;
            }
        }
    };
    for (int paragraph = 0; paragraph < 4; ++paragraph) {
        rtf += paragraph % 2 ? "\\f2\\fs24 " : "\\f0\\fs20 ";
        addWords(80);
        rtf += "\\par\r\n";
    }
    rtf += "\\pard\\f0\\fs20 ";
    for (int item = 0; item < 5; ++item) {
        rtf += "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360 ";
        addWords(10);
        rtf += "\\par\r\n";
    }
    rtf += "\\pard\\tqr\\tldot\\tx6000 ";
    for (int line = 0; line < 8; ++line) {
        addWords(3);
        rtf += "\\tab " + QByteArray::number(line * 3 + 2) + ",50\\par\r\n";
    }
    rtf += "}";
    return rtf;
}

// One redraw of the page at a zoom in percent, as a field paints: a white picture of the page's size.
void BM_DrawPage(benchmark::State& state)
{
    const float zoom = float(state.range(0)) / 100;
    const QByteArray rtf = page();
    const double pixelsPerUnit = 96.0 / 254 * zoom;
    QImage image(int(PageWidth * pixelsPerUnit) + 1, int(PageHeight * pixelsPerUnit) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    auto drawOnce = [&]() {
        image.fill(Qt::white);
        TMyGraphics graphics(&image, false, false);
        graphics.SetPageScale(0.1f * zoom);
        PaintInPlace(graphics, [&] {
            DrawRTFText(&graphics, rtf, TGPRectF(0, 0, PageWidth, PageHeight), 0, int(state.range(1)));
        });
    };
    drawOnce(); // warm the font faces
    for (auto _ : state)
        drawOnce();
    state.SetLabel(state.range(1) ? "centred (two passes)" : "top");
}
BENCHMARK(BM_DrawPage)
    ->ArgsProduct({{50, 100, 200}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfRuns);

// Reading and laying out alone, without drawing.
void BM_LayoutPage(benchmark::State& state)
{
    const QByteArray rtf = page();
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics graphics(&image, false, true);
    const float width = PageWidth * 1440 / 254;
    for (auto _ : state) {
        const auto doc = ReadRTF(rtf);
        TRTFRenderer renderer(&graphics, doc.get(), width, 1e6f);
        benchmark::DoNotOptimize(renderer.LayoutAll(false));
    }
}
BENCHMARK(BM_LayoutPage)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
