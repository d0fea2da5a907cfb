// A bare Qt main window (menu bar, tool bar, central widget): the baseline of bench_wholestart. It prints "painted"
// once the central widget has been painted, and ends.
#include "bench/bench_timing.h"
#include "bench/paint_counter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    benchtiming::PrepareBareTimingRun();
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"&Datei", "&Bearbeiten", "&Ansicht", "&Hilfe"})
        window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("Eintrag"));
    window.addToolBar(QStringLiteral("Werkzeuge"))->addAction(QStringLiteral("Neu"));
    auto* central = new QWidget;
    window.setCentralWidget(central);
    window.resize(1100, 760);
    TPaintCounter paints;
    central->installEventFilter(&paints);
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (paints.Count == 0 && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("%s\n", paints.Count > 0 ? "painted" : "never painted");
    std::fflush(stdout);
    std::_Exit(0);
}
