// Benchmarks of formatted-text editing on 5,000 characters: a typed character, a Delete (complete undo step), a selection drag step.
#include "drawing/fontinfo.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextpos.h"

#include "bench/bench_letter.h"
#include "bench/bench_runs.h"

#include <memory>

namespace {

constexpr float OutWidth = 1800; // 18 cm in tenths of a millimetre
constexpr int Length = 5000;

// An editor's working text of Length characters: words, a bold word, a variable now and then,
// a paragraph every ~600 characters; laid out and with its caret.
struct TEditorText {
    TEditorText()
    {
        TGPFontInfo info(QStringLiteral("Arial"), 10, 0xFF000000);
        Text = std::make_unique<TMyFormText>(&info);
        const QString plain = benchletter::letterText(Length);
        Text->SetText(plain, btjustLeft);
        Text->GetPara(0)->GetPart(0)->SetBold(true);
        Text->FormatText(OutWidth, 1000);
        Caret = std::make_unique<TMyFormCaretPos>(Text.get());
    }
    ~TEditorText() { Caret.reset(); }

    // The caret in the middle of the middle paragraph.
    void toMiddle()
    {
        const int para = Text->ParaCount() / 2;
        Caret->SetPosition(para, Text->GetPara(para)->CharCount() / 2);
        Caret->UpdateCaret(0, 0, true, false);
    }

    std::unique_ptr<TMyFormText> Text;
    std::unique_ptr<TMyFormCaretPos> Caret;
};

void BM_TypeCharacter(benchmark::State& state)
{
    TEditorText editor;
    editor.toMiddle();
    editor.Caret->ProcessChar(QLatin1Char('x'), true); // warm the caches
    int typed = 0;
    for (auto _ : state) {
        // Letters with a blank now and then, as a person types.
        editor.Caret->ProcessChar(++typed % 6 == 0 ? QLatin1Char(' ') : QLatin1Char('e'), true);
        editor.Caret->UpdateCaret(0, 0, false, false);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeCharacter)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_DeleteKey(benchmark::State& state)
{
    TEditorText editor;
    editor.toMiddle();
    editor.Caret->DeleteChar();
    for (auto _ : state) {
        editor.Caret->DeleteChar(); // records the whole text as its undo step
        editor.Caret->UpdateCaret(0, 0, false, false);
    }
    state.SetItemsProcessed(state.iterations());
}
// Each Delete takes a character away: a fixed count keeps the text near its length.
BENCHMARK(BM_DeleteKey)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfFixedRuns<200>);

// A drag with the left button held: the selection's end follows the mouse, the marked area and the
// selection's attributes are recomputed over several paragraphs.
void BM_SelectionDragStep(benchmark::State& state)
{
    TEditorText editor;
    editor.Caret->SetPosition(0, 10);
    editor.Caret->UpdateCaret(0, 0, true, false);
    const TMyFormTextParagraph* last = editor.Text->GetPara(editor.Text->ParaCount() - 1);
    const int x = LengthToPixels(OutWidth / 2);
    const int yNear = LengthToPixels(editor.Text->GetPara(1)->ParaRect().Y + 5);
    const int yFar = LengthToPixels(last->ParaRect().Y + 5);
    bool far = false;
    for (auto _ : state) {
        far = !far;
        editor.Caret->SetCurrentPos(x + (far ? 0 : 7), far ? yFar : yNear, 0, 0, true);
        benchmark::DoNotOptimize(editor.Text->SelRange()->MarkedRects().size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SelectionDragStep)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
