// Benchmark of the viewer: milliseconds from a link click in a long page to the new page being on screen.
#define FWK_TEST_OUTPUT_DIR "/tmp"
#include "tests/helpviewer/helpfilebuilder.cpp"
#include "tests/helpviewer/viewerfixture.cpp"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// The page of 2,000 paragraphs and 500 links links to itself: each click loads, corrects and wires it anew.
void BM_LinkClickToTopicShown(benchmark::State& state)
{
    QTemporaryDir folder;
    hvtest::TViewerFixture fixture(6, false, 2000, 500);
    const QString path = folder.filePath(QStringLiteral("bench.ttxh"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(fixture.build());
    file.close();
    helpviewer::TViewerParams params;
    params.HelpFile = path;
    helpviewer::TFrmMain main(params);
    main.Model.UserDataFolder = folder.filePath(QStringLiteral("data"));
    main.Model.LocalMakerFolder = folder.filePath(QStringLiteral("maker"));
    if (!main.Start() || !main.FirstIdle()) {
        state.SkipWithError("viewer did not start");
        return;
    }
    helpviewer::TFrmHelpView* view = main.MainForm();
    hvtest::WaitFor([&] { return !view->TTETopic()->Busy(); });
    int shown = 0;
    QObject::connect(view, &helpviewer::TFrmHelpView::topicShown, [&shown] { ++shown; });
    int link = 0;
    for (auto _ : state) {
        const int before = shown;
        QElapsedTimer timer;
        timer.start();
        view->TTETopic()->page()->runJavaScript(
            QStringLiteral("document.getElementById('k%1').click()").arg(link++ % 500));
        if (!hvtest::WaitFor([&] { return shown > before; }, 30000)) {
            state.SkipWithError("topic not shown");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_LinkClickToTopicShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    hvtest::PrepareWebEngine();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
