// Benchmark of the topic display in edit mode on a 2,000-paragraph topic: the load until the page is laid out
// with all marks painted (the browse-mode load of the same page until it is laid out as the baseline), the formatting common to a 200-paragraph selection, and the keyword
// scan of 20,000 words (words per second and the longest slice).
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/htmledit/streamserver.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// Paragraphs with formatting, a target in every tenth, a section and a borderless table every hundredth.
QString topicPage(int paragraphs, int wordsPerParagraph)
{
    QString page = QStringLiteral("<html><body>");
    for (int i = 0; i < paragraphs; ++i) {
        if (i % 100 == 0)
            page += QStringLiteral("<div class=\"sectionText\"><p>Abschnitt %1</p></div>"
                                   "<table border=\"0\"><tbody><tr><td>a</td><td>b</td></tr></tbody></table>")
                        .arg(i);
        page += QStringLiteral("<p>");
        if (i % 10 == 0)
            page += QStringLiteral("<a name=\"Ziel%1\"></a>").arg(i);
        page += QStringLiteral("<font style=\"font-weight: bold; color: #203040\">Absatz %1</font>").arg(i);
        for (int w = 2; w < wordsPerParagraph; ++w)
            page += QStringLiteral(" Wort%1").arg(w);
        page += QStringLiteral("</p>");
    }
    return page + QStringLiteral("</body></html>");
}

struct TBenchEdit {
    std::unique_ptr<helpviewer::TOrvHTMLEdit> Edit = std::make_unique<helpviewer::TOrvHTMLEdit>();
    explicit TBenchEdit(bool browse)
    {
        Edit->SetBrowseMode(browse);
        Edit->SetAutoTargets(true);
        Edit->SetAutoZeroBorders(true);
        Edit->resize(900, 700);
        Edit->show();
    }
    bool Load(const QString& html)
    {
        bool loaded = false;
        const QMetaObject::Connection c = QObject::connect(Edit.get(), &helpviewer::TOrvHTMLEdit::sourceSet, [&] { loaded = true; });
        Edit->SetSource(html);
        const bool ok = waitFor([&] { return loaded; });
        QObject::disconnect(c);
        return ok;
    }
    // The page is laid out, in edit mode with its marks painted: what a reader waits for in both modes.
    bool LaidOut(bool browse)
    {
        bool done = false;
        Edit->RunAgent(browse ? QStringLiteral("document.body.getBoundingClientRect().height")
                              : QStringLiteral("(ttxEdit.stats().paints || ttxEdit.paint(), document.body.getBoundingClientRect().height)"),
                       [&](const QVariant&) { done = true; });
        return waitFor([&] { return done; });
    }
};

void loadRun(benchmark::State& state, bool browse)
{
    const QString page = topicPage(benchtiming::SmokeRun() ? 50 : 2000, 10);
    TBenchEdit edit(browse);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!edit.Load(page) || !edit.LaidOut(browse)) {
            state.SkipWithError("page not loaded");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// Baseline: the same page in browse mode.
void BM_BrowseModeLoad(benchmark::State& state) { loadRun(state, true); }
// Target: under 300 ms.
void BM_EditModeLoadWithMarks(benchmark::State& state) { loadRun(state, false); }

// Target: under 16 ms.
void BM_GetAllFontStylesOver200Paragraphs(benchmark::State& state)
{
    TBenchEdit edit(false);
    if (!edit.Load(topicPage(benchtiming::SmokeRun() ? 20 : 2000, 10))) {
        state.SkipWithError("page not loaded");
        return;
    }
    bool selected = false;
    edit.Edit->RunAgent(QStringLiteral("(function(){var ps=document.getElementsByTagName('P');var r=document.createRange();"
                                       "r.setStart(ps[1],0);r.setEnd(ps[Math.min(200,ps.length-1)],1);"
                                       "getSelection().removeAllRanges();getSelection().addRange(r);return true;})()"),
                        [&](const QVariant&) { selected = true; });
    waitFor([&] { return selected; });
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        edit.Edit->GetAllFontStyles([&](const helpviewer::THtmlFontStyles&) { done = true; });
        if (!waitFor([&] { return done; })) {
            state.SkipWithError("no answer");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// Words per second of the whole scan; no slice may take over 8 ms.
void BM_KeywordScan20000Words(benchmark::State& state)
{
    TBenchEdit edit(false);
    if (!edit.Load(topicPage(benchtiming::SmokeRun() ? 20 : 2000, 10))) {
        state.SkipWithError("page not loaded");
        return;
    }
    int words = 0;
    double longest = 0;
    for (auto _ : state) {
        bool done = false;
        words = 0;
        QElapsedTimer timer;
        timer.start();
        edit.Edit->KeywordScan([&](const QStringList& batch) { words += int(batch.size()); },
                               [&](int, double longestMs) {
                                   longest = std::max(longest, longestMs);
                                   done = true;
                               });
        if (!waitFor([&] { return done; })) {
            state.SkipWithError("scan did not end");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["words"] = words;
    state.counters["words_per_s"] = benchmark::Counter(words, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["longest_slice_ms"] = longest;
}

BENCHMARK(BM_BrowseModeLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfFixedRuns<8>);
BENCHMARK(BM_EditModeLoadWithMarks)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfFixedRuns<8>);
BENCHMARK(BM_GetAllFontStylesOver200Paragraphs)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfFixedRuns<20>);
BENCHMARK(BM_KeywordScan20000Words)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfFixedRuns<5>);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The engine's sandbox cannot run as root; the schemes must be known before the application object.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    helpviewer::RegisterHelpSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
