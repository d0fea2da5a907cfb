// Entry point of the help viewer's benchmark programs: an offscreen application with the web engine readied.
#include "helpviewer/htmledit/streamserver.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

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
