// The card designer program: welcome window, start-up of the program values and services, the main window and the
// event loop.
#include "app/dmzentral.h"
#include "app/envelopeservices.h"
#include "app/frmmain.h"
#include "app/fwkapplication.h"
#include "app/imagesourcechoosers.h"
#include "app/programstart.h"
#include "app/openfile/dlgopenfile.h"
#include "app/welcome.h"
#include "foundation/fontstuff.h"
#include "platform/heappolicy.h"
#include "platform/language.h"
#include "widgets/frmstatus.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fputs("FWK5_Main: Keine Anzeige gefunden (DISPLAY, WAYLAND_DISPLAY oder QT_QPA_PLATFORM setzen).\n",
                   stderr);
        return 2;
    }
    SetProgramHeapPolicy();
    // Read beside the application object's start: the welcome picture's name is the first text drawn.
    PrepareFontConfiguration();
    TFWKApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("FWK5_Main"));
    InstallGermanLanguage();
    // The main window stays hidden until the start passes are done; the welcome window closes before.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList arguments = QApplication::arguments();
    StartProgram(arguments);

    TFrmWillkommen welcome;
    welcome.ShowCentred();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    int result = 0;
    {
        TFrmMain frmMain(&welcome);
        InstallEnvelopeServices(&frmMain);
        InstallImageSourceChoosers();
        TDMZentral dmZentral;
        FrmStatus();
        QObject::connect(
            &frmMain, &TFrmMain::closed, &app, [] { QApplication::exit(0); }, Qt::QueuedConnection);
        frmMain.StartUp(arguments);
        result = app.exec();
        TDlgOpenFile::FreeInstance();
    }
    EndProgram();
    return result;
}
