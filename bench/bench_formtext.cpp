// Benchmarks of the formatted text: formatting and drawing a long text in three fonts, reformatting after a keystroke.
#include "drawing/fontinfo.h"
#include "drawing/mygraphics.h"
#include "text/formtext/formtext.h"
#include "platform/gdiplus/gpinplace.h"
#include "text/formtext/formtextfonts.h"

#include "bench/bench_letter.h"
#include "bench/bench_runs.h"

#include <QImage>

#include <memory>

namespace {

const char* const FontNames[] = {"Arial", "Times New Roman", "DejaVu Sans"};
constexpr float OutWidth = 1800; // 18 cm in tenths of a millimetre

// A letter of Length characters: words, a bold word and a variable now and then, a paragraph every ~600.
std::unique_ptr<TMyFormText> letter(const char* fontName, int length)
{
    TGPFontInfo info(QString::fromLatin1(fontName), 10, 0xFF000000);
    auto text = std::make_unique<TMyFormText>(&info);
    const QString plain = benchletter::letterText(length);
    text->SetText(plain, btjustFull);
    TMyFormTextParagraph* para = text->GetPara(0);
    if (para->PartsCount() > 1)
        para->GetPart(1)->SetBold(true);
    text->OnVarRequest = [](TMyFormText*, const QString&, QString& value) {
        value = QStringLiteral("Frau Mustermann");
    };
    return text;
}

void BM_FormatText(benchmark::State& state)
{
    auto text = letter(FontNames[state.range(0)], 5000);
    TGPRectF rect(0, 0, OutWidth, 0);
    text->FormatText(rect, false, true); // warm the glyph caches
    for (auto _ : state) {
        TGPRectF r(0, 0, OutWidth, 0);
        text->FormatText(r, false, true);
        benchmark::DoNotOptimize(r.Height);
    }
    state.SetLabel(FontNames[state.range(0)]);
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_FormatText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// Formatting and drawing as a field paints: at half scale onto a picture of the text's size.
void BM_FormatAndDrawText(benchmark::State& state)
{
    auto text = letter(FontNames[state.range(0)], 5000);
    TGPRectF rect(0, 0, OutWidth, 0);
    text->FormatText(rect, false, true);
    QImage image(int(OutWidth / 2) + 2, int(rect.Height / 2) + 2, QImage::Format_ARGB32_Premultiplied);
    auto drawOnce = [&]() {
        image.fill(Qt::white);
        TMyGraphics graphics(&image, false, true);
        graphics.ScaleTransform(0.5f, 0.5f);
        PaintInPlace(graphics, [&] {
            text->DrawText(&graphics, TGPRectF(0, 0, OutWidth, rect.Height), StringAlignmentNear, true);
        });
    };
    drawOnce();
    for (auto _ : state)
        drawOnce();
    state.SetLabel(FontNames[state.range(0)]);
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_FormatAndDrawText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// The editor formats the whole text after every keystroke: 500 characters, one character in, one out.
void BM_ReformatAfterKeystroke(benchmark::State& state)
{
    auto text = letter("Arial", 500);
    text->FormatText(OutWidth, 1000);
    TMyFormTextPart* part = text->GetPara(0)->GetPart(text->GetPara(0)->PartsCount() / 2);
    const QString original = part->Text();
    bool inserted = false;
    for (auto _ : state) {
        part->SetText(inserted
                          ? original
                          : original.left(original.size() / 2) + QLatin1Char('x') + original.mid(original.size() / 2));
        inserted = !inserted;
        text->FormatText();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReformatAfterKeystroke)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
