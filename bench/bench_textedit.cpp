// Benchmarks of the text editors: a key typed into 5,000 characters up to the repainted viewport, against a
// QTextEdit with the same text; the rich edit's RTF written and read for one page.
#include "editors/myformtextedit.h"
#include "text/formtext/formtext.h"
#include "text/richtext/myrichedit.h"

#include "bench/bench_letter.h"
#include "bench/bench_rtfpage.h"
#include "bench/bench_runs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>

#include <memory>

namespace {

constexpr int Length = 5000;

void typeKey(QWidget* target, int count)
{
    const QString text = count % 6 == 0 ? QStringLiteral(" ") : QStringLiteral("e");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// One key into the formatted-text editor at the middle of the text, up to the repainted viewport.
void BM_FormTextEditKey(benchmark::State& state)
{
    TMyFormText text(QStringLiteral("Arial"), 10.0f, false, false);
    text.SetText(benchletter::letterText(Length), btjustLeft);
    TMyFormTextEdit edit;
    edit.resize(700, 500);
    edit.SetEditSize(1800, 1000);
    edit.SetFormText(&text);
    edit.show();
    edit.viewport()->repaint();
    edit.viewport()->repaint(); // the area has grown to the text's height
    const int middle = text.ParaCount() / 2;
    for (int i = 0; i < middle; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&edit, &down);
    }
    int typed = 0;
    for (auto _ : state) {
        typeKey(&edit, ++typed);
        edit.viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormTextEditKey)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// The same key into a QTextEdit holding the same text: the baseline of the ratio.
void BM_QTextEditKey(benchmark::State& state)
{
    QTextEdit edit;
    edit.resize(700, 500);
    edit.setPlainText(benchletter::letterText(Length).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    edit.show();
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(Length / 2);
    edit.setTextCursor(cursor);
    edit.viewport()->repaint();
    int typed = 0;
    for (auto _ : state) {
        typeKey(&edit, ++typed);
        edit.viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QTextEditKey)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// FormatedText of a one-page rich text: written from the editor's document, and loaded into it.
void BM_FormatedTextWrite(benchmark::State& state)
{
    TMyRichEdit edit;
    edit.SetFormatedText(benchrtf::page());
    for (auto _ : state)
        benchmark::DoNotOptimize(edit.FormatedText().size());
}
BENCHMARK(BM_FormatedTextWrite)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_FormatedTextRead(benchmark::State& state)
{
    TMyRichEdit edit;
    const QByteArray rtf = benchrtf::page();
    for (auto _ : state) {
        edit.SetFormatedText(rtf);
        benchmark::DoNotOptimize(edit.document()->blockCount());
    }
}
BENCHMARK(BM_FormatedTextRead)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
