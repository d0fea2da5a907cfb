// Benchmarks of the text frames of form and shape fields: one key typed into a 5,000-character memo of the
// plain-text frame (memo, field text, timer restart), and binding the text-formatting frame on a selection change.
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/textframes/fratext.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/card/fwkbereich.h"
#include "fields/forms/feldform.h"
#include "texteffects/textinfo.h"

#include "bench/bench_runs.h"
#include "tests/common/layout_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>

#include <benchmark/benchmark.h>

namespace {

// Times the two frames from outside: keys reach the memo as real Qt events, while bindings are
// direct calls of SetInfos and TextChanged. Both benchmarks first build and show their widgets and
// drain the event queue, so creation and first display stay out of the loop. Neither loop
// processes queued events itself, so the time covers what runs inside sendEvent or the direct
// calls, not work left waiting in the queue.
constexpr int MemoLength = 5000;

QString longText()
{
    QString text;
    while (text.size() < MemoLength)
        text += QStringLiteral("Herzliche Glückwünsche zum Geburtstag\r\n");
    // Each pass adds 39 UTF-16 units, so 129 passes give 5,031; the cut leaves "Herzlich" as the
    // last line and exactly 5,000 units.
    text.truncate(MemoLength);
    return text;
}

void BM_PlainTextKeyIn5000Characters(benchmark::State& state)
{
    TLayoutFixture fixture;
    TFeldForm feld(fixture.karte.GetBereich(stSeite1), &fixture.preview, 0, 0);
    feld.SetText(longText());
    TFraText frame;
    TFraSchrift fraSchrift;
    TFraTextInfos fraTextInfos;
    frame.resize(300, 400);
    frame.show();
    frame.SetInfos(&feld, &fraSchrift, &fraTextInfos, QString());
    frame.MmText->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    int typed = 0;
    for (auto _ : state) {
        // sendEvent runs the handlers before it returns and takes no ownership, so the events can
        // live on the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(frame.MmText, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(frame.MmText, &release);
        // Keep the memo near its size: every 50 keys the typed letters go again.
        if (++typed == 50) {
            // Rebinding and moving the caret are no part of a keystroke, so the clock stands still
            // for them.
            state.PauseTiming();
            frame.SetInfos(&feld, &fraSchrift, &fraTextInfos, QString());
            frame.MmText->moveCursor(QTextCursor::End);
            typed = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(feld.Text().size());
}
BENCHMARK(BM_PlainTextKeyIn5000Characters)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_TextInfosSetInfosOnSelectionChange(benchmark::State& state)
{
    // Declared before the frame, both settings outlive it.
    TTextInfo form;
    form.SetTextRichtung(trKreisfoermig);
    form.SetKreisTextArt(ktaVollkreis);
    TTextInfo shape;
    shape.SetTextRichtung(trFormFuellung);
    shape.SetNeueAusricht(false);
    const TTextRichtungen formDirections =
        TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen) | TextRichtungBit(trFormFuellung);
    TFraTextInfos frame;
    frame.resize(560, 420);
    frame.show();
    QApplication::processEvents();
    bool second = false;
    for (auto _ : state) {
        // The passes alternate, form first, so the reported time is the mean of switching in
        // either direction.
        if (second) {
            // trDeformiert is allowed only here, so the permitted directions change together with
            // the settings and the text.
            frame.SetInfos(&shape, formDirections | TextRichtungBit(trDeformiert));
            frame.TextChanged(QStringLiteral("Form"));
        } else {
            frame.SetInfos(&form, formDirections);
            frame.TextChanged(QStringLiteral("Text\r\nzwei"));
        }
        second = !second;
    }
}
BENCHMARK(BM_TextInfosSetInfosOnSelectionChange)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
