// The program's start and end services around the main window.
#include "app/programstart.h"

#include "app/fwkfieldprops.h"
#include "app/openfile/openfileinfos.h"
#include "app/programresources.h"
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
#include "platform/systemprinters.h"
#include "printui/printerservice.h"
#include "widgets/popuplistex.h"
#include "document/painter/zoomthread.h"
#include "drawing/images/imageloading.h"
#include "fields/text/feldgrafiktext.h"
#include "foundation/hashfiles.h"
#include "foundation/resources.h"
#include "text/graphicfonts/graphicfontdlg.h"
#include "widgets/colorset.h"
#include "widgets/datacombobox.h"
#include "widgets/extdialog.h"

#include <QPoint>

#include <memory>

namespace {

std::unique_ptr<TZoomThread>& zoomThread()
{
    static std::unique_ptr<TZoomThread> thread;
    return thread;
}

QImage resourcePicture(const char* Name)
{
    return LoadGPBitmapFromResName(QString::fromLatin1(Name)).Image;
}

// Failures the program carries on after (a file that cannot be written) reach the user in the error dialog.
class TDialogMessages : public TUserMessageService {
public:
    void ShowError(const QString& Message) override { ShowErrorDialog(Message); }
};

TDialogMessages& dialogMessages()
{
    static TDialogMessages messages;
    return messages;
}

} // namespace

void StartProgramServices()
{
    RegisterProgramResources();
    // Drawn only once the open-file dialog shows an entry without preview.
    SetFileTypePictureMaker([](int Index) {
        static const char* const names[4] = {"FILETYPE_UNKNOWN", "FILETYPE_LAYOUT", "FILETYPE_IMAGE",
                                             "FILETYPE_GRAPHIC"};
        try {
            return Index >= 0 && Index < 4 ? resourcePicture(names[Index]) : QImage();
        } catch (const std::exception&) {
            return QImage(); // an entry without picture rather than a failed paint
        }
    });
    InitSearchIcons();
    // A layout naming a graphic font this machine lacks asks for a replacement while it is read.
    SetMissingGraphicFontHandler(
        [](const QString& FontName, const QString& Text) { return TDlgGraphicFont::Execute(FontName, Text); });
    LoadColorSet();
    zoomThread() = std::make_unique<TZoomThread>();
    ZoomThread = zoomThread().get();
    SetUserMessageService(&dialogMessages());
}

void EndProgramServices()
{
    ZoomThread = nullptr;
    zoomThread().reset();
    DoneUserColors();
    SetMissingGraphicFontHandler(nullptr);
    DoneSearchIcons();
    SetFileTypePictures(QImage(), QImage(), QImage(), QImage());
    ClearResources();
    ForgetWelcomePicture();
    SetUserMessageService(nullptr);
}

void StartProgram(const QStringList& Arguments)
{
    // The welcome window shows right after; its picture is drawn meanwhile.
    PrepareWelcomePicture();
    // The print system's libraries load beside the start: the window's first printer question finds them loaded.
    PreloadPrintSystem();
    InitBasics(Arguments);
    // Sizes given for 96 dpi grow with the screen's density, as the fonts do.
    UpdateScreenDpi(QPoint(0, 0));
    InitRegValues();
    InstallFillFolderService();
    InitZentral();
    DeveloperMode = Arguments.contains(QStringLiteral("--entwickler"));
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
}

void EndProgram()
{
    // The preview worker stops before the lists and pictures it reads go.
    FreeOpenFileInfos();
    // The options file is written while a failure can still be told.
    FreeProgOptionen();
    EndProgramServices();
    DoneFWKZentral();
    DoneZentral();
    RemoveFillFolderService();
    DoneRegValues();
    DoneBasics();
}
