// Entry point of the help viewer's benchmark programs: an offscreen application with the web engine readied.
#include "bench/bench_timing.h"
#include "helpviewer/htmledit/streamserver.h"
#include "helpviewer/viewer/printbuffer.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    // The engine's sandbox cannot run as root.
    if (geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        std::printf("QTWEBENGINE_DISABLE_SANDBOX=1 set by the benchmark: the engine's sandbox cannot run as root\n");
    }
    // The schemes must be known before the application object.
    helpviewer::RegisterHelpSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    helpviewer::TPrintBuffer::SetServiceProgram(QStringLiteral(TTXVIEWER_PATH));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
