// The card designer program: welcome window, start-up of the program values and services, the main window and the
// event loop.
#include "app/dmzentral.h"
#include "app/envelopeservices.h"
#include "app/frmmain.h"
#include "app/fwkapplication.h"
#include "app/fwkfieldprops.h"
#include "app/imagesourcechoosers.h"
#include "app/programstart.h"
#include "app/openfile/dlgopenfile.h"
#include "app/openfile/openfileinfos.h"
#include "app/welcome.h"
#include "editors/fill/pages/patternpages.h"
#include "fields/schatten/feldschatten.h"
#include "fills/patheffects.h"
#include "fills/textures/fillfolders.h"
#include "foundation/options.h"
#include "foundation/regvalues.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "platform/language.h"
#include "printui/printerservice.h"
#include "widgets/frmstatus.h"
#include "widgets/popuplistex.h"

#include <QPoint>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fputs("FWK5_Main: Keine Anzeige gefunden (DISPLAY, WAYLAND_DISPLAY oder QT_QPA_PLATFORM setzen).\n",
                   stderr);
        return 2;
    }
    TFWKApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("FWK5_Main"));
    InstallGermanLanguage();
    // The main window stays hidden until the start passes are done; the welcome window closes before.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList arguments = QApplication::arguments();
    InitBasics(arguments);
    // Sizes given for 96 dpi grow with the screen's density, as the fonts do.
    UpdateScreenDpi(QPoint(0, 0));
    InitRegValues();
    InstallFillFolderService();
    InitZentral();
    DeveloperMode = arguments.contains(QStringLiteral("--entwickler"));
    InitFWKZentral();
    SetPrinterService(ProgramPrinterService());
    InstallFeldSchatten();
    InstallTextPathEffects();
    InstallPopupListEx();
    InstallPatternPages();
    FWKSeriendruckInfo();
    // The properties panel's controller exists before any form: it is the layout file's panel group section.
    FWKFieldProps();
    StartProgramServices();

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
    // The preview worker stops before the lists and pictures it reads go.
    FreeOpenFileInfos();
    EndProgramServices();
    FreeProgOptionen();
    DoneFWKZentral();
    DoneZentral();
    RemoveFillFolderService();
    DoneRegValues();
    DoneBasics();
    return result;
}
