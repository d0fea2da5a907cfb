// Benchmarks of the panel's rich-text frame: a keystroke in a 5,000-character rich text (the text stored as RTF
// at each key, as the frame does), against the same keystroke in a bare rich edit as the baseline.
#include "fields/text/feldmengentext.h"
#include "properties/frames/fraobjmengentext.h"
#include "text/richtext/myrichedit.h"

#include "bench/bench_runs.h"
#include "bench/panel_scene.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// About 5,000 characters in paragraphs of mixed formatting.
QByteArray longRtf()
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                     "{\\colortbl;\\red200\\green0\\blue0;}";
    for (int i = 0; i < 60; ++i)
        rtf += "\\pard\\ql\\f0\\fs20 Ein Absatz mit \\b fetten\\b0 , \\i schr\\'e4gen\\i0  und \\cf1 roten\\cf0  "
               "W\\'f6rtern, der genug Text f\\'fcr eine Zeile hat.\\par";
    return rtf + "}";
}

void typeKey(QWidget* Target, char Ch)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (Ch - 'a'), Qt::NoModifier, QString(QLatin1Char(Ch)));
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (Ch - 'a'), Qt::NoModifier, QString(QLatin1Char(Ch)));
    QApplication::sendEvent(Target, &release);
}

void BM_RichTextFrameKeystroke(benchmark::State& state)
{
    benchpanel::PanelScene s;
    auto* feld = new TFeldMengenText(s.bereich, &s.preview, 200, 700);
    feld->SetWidth(1200);
    feld->SetHeight(800);
    feld->SetMengenText(longRtf());
    s.Add(feld);
    s.Dock();
    s.props->ShowProps(feld);
    TFraObjMengentext* frame = s.props->FraObjMengentext();
    TMyRichEdit* edit = frame->REText;
    edit->setFocus();
    edit->moveCursor(QTextCursor::Start);
    state.counters["characters"] = double(edit->document()->characterCount());
    for (auto _ : state)
        typeKey(edit, 'x');
    // Each key stored the text: the field holds every typed character.
    state.counters["stored_x"] = double(feld->MengenText().count('x'));
    // The pause's one step is not part of a keystroke.
    frame->Timer1->stop();
}

void BM_BareRichEditKeystroke(benchmark::State& state)
{
    TMyRichEdit edit;
    edit.resize(460, 300);
    edit.SetFormatedText(longRtf());
    edit.show();
    edit.moveCursor(QTextCursor::Start);
    state.counters["characters"] = double(edit.document()->characterCount());
    for (auto _ : state)
        typeKey(&edit, 'x');
}

} // namespace

BENCHMARK(BM_RichTextFrameKeystroke)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_BareRichEditKeystroke)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
