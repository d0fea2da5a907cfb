// The help viewer program: opens a help file and shows its topics, steered by the program that started it.
#include "helpviewer/htmledit/streamserver.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/printservice.h"
#include "platform/language.h"
#include "widgets/datacombobox.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    // The viewer starts itself so to lay out and print its printouts.
    if (argc == 2 && std::strcmp(argv[1], helpviewer::PrintServiceSwitch) == 0)
        return helpviewer::RunPrintService(argc, argv);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fputs("TtxViewer: Keine Anzeige gefunden (DISPLAY, WAYLAND_DISPLAY oder QT_QPA_PLATFORM setzen).\n",
                   stderr);
        return 2;
    }
    // The engine must know the schemes before the application object exists.
    helpviewer::RegisterHelpSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // No display name: the platform would append it to every window title, which names the program already.
    QApplication::setApplicationName(QStringLiteral("TtxViewer"));
    InstallGermanLanguage();
    QApplication::setQuitOnLastWindowClosed(false);
    // The search box's icons live as long as the program.
    InitSearchIcons();
    const std::unique_ptr<void, void (*)(void*)> searchIcons(&app, [](void*) { DoneSearchIcons(); });

    helpviewer::TFrmMain frmMain(helpviewer::TViewerParams::FromArguments(QApplication::arguments()));
    if (!frmMain.Start())
        return frmMain.HandedOver() ? 0 : 1;
    QObject::connect(
        &frmMain, &helpviewer::TFrmMain::finished, &app, [] { QApplication::exit(0); }, Qt::QueuedConnection);
    // The help file opens at the first idle moment, once the loop runs.
    QTimer::singleShot(0, &frmMain, [&frmMain] {
        if (!frmMain.FirstIdle())
            QApplication::exit(1);
    });
    return app.exec();
}
