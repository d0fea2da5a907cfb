// The main window's life cycle: the idle-time start passes, data folders, the file history, the question about
// unsaved changes, emptying the layout, the new-layout and card commands, closing and the exception handler.
#include "app/frmmain.h"

#include "app/online/onlinesettings.h"

#include "app/dlgdatenverzeichnis.h"
#include "app/frmfeldinspektor.h"
#include "app/fwkfieldprops.h"
#include "app/layoutpreview.h"
#include "app/mainstate.h"
#include "app/welcome.h"
#include "document/docstate.h"
#include "document/editing/editservices.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fwkedithelper.h"
#include "document/layers/layers.h"
#include "document/painter/zoomthread.h"
#include "document/undo/undoredo.h"
#include "drawing/images/displaypictures.h"
#include "drawing/images/membilder.h"
#include "drawing/images/picturepreview.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "platform/printer.h"
#include "foundation/errors.h"
#include "foundation/filestuff.h"
#include "foundation/hashfiles.h"
#include "foundation/inifile.h"
#include "foundation/options.h"
#include "foundation/services.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/layoutwindow.h"
#include "properties/dlglayoutkarte.h"
#include "properties/fieldprops.h"
#include "properties/panel/fraeigenschaften.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"
#include "widgets/zoomtrackbar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// The class name as the messages give it ("EWriteError"), not the compiler's coded form of it.
QString ClassNameOf(const std::exception& E)
{
    const char* coded = typeid(E).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(coded, nullptr, nullptr, &status),
                                                           &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : coded);
}

// The strip's open button lies under the open panel, whose caption covers all but its left and top edge: it shows
// only while the panel is folded away.
class TOpenButtonWhileFolded : public QObject {
public:
    TOpenButtonWhileFolded(QWidget* Panel, QWidget* Button) : QObject(Button), FPanel(Panel), FButton(Button)
    {
        Panel->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show || Event->type() == QEvent::Hide)
            follow();
        return false;
    }

private:
    void follow()
    {
        // A panel docked into another window's strip leaves this one's button to the user.
        if (FPanel && FButton)
            FButton->setVisible(FPanel->parentWidget() != FButton->parentWidget()
                                || !FPanel->isVisibleTo(FPanel->parentWidget()));
    }
    QPointer<QWidget> FPanel;
    QPointer<QWidget> FButton;
};

// The properties panel goes into its strip, whose button opens it; the edit helper reaches the controller.
void DockPropertiesPanel(QWidget* Strip, QWidget* OpenButton)
{
    if (!Strip->layout()) {
        auto* layout = new QHBoxLayout(Strip);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    TFraEigenschaften* panel = TFraEigenschaften::DockTo(Strip);
    FieldProps = &FWKFieldProps();
    // The panel opens as the user left it: the choice is stored when it is made, by either button.
    const auto storeOpen = [](bool Open) {
        TProgOptionen& options = GetProgOptionen();
        if (TMyMemIniFile* ini = options.OptFile()) {
            ini->WriteBool(QStringLiteral("Status"), QStringLiteral("Eigenschaften-Offen"), Open);
            options.UpdateFile();
        }
    };
    if (auto* button = qobject_cast<QToolButton*>(OpenButton)) {
        button->setEnabled(true);
        new TOpenButtonWhileFolded(panel, button);
        QObject::connect(button, &QToolButton::clicked, panel, [panel, storeOpen] {
            panel->Expand();
            storeOpen(true);
        });
    }
    QObject::connect(panel->BtnClose, &QToolButton::clicked, panel, [storeOpen] { storeOpen(false); });
    const TMyMemIniFile* ini = GetProgOptionen().OptFile();
    if (ini && ini->ReadBool(QStringLiteral("Status"), QStringLiteral("Eigenschaften-Offen"), false)) {
        panel->Expand();
    }
}

} // namespace

QString TFrmMain::SkipSwitch()
{
    // Built from its character codes, as the switch is not meant to be read off the program's texts.
    static const char16_t codes[] = {u'-', u'S', u'K'};
    return QString::fromUtf16(codes, 3);
}

int TFrmMain::StartArgument(const QStringList& Arguments)
{
    const int count = int(Arguments.size()) - 1;
    if (count < 1)
        return 0;
    int index = 1;
    for (int i = 1; i <= count; ++i)
        if (Arguments[i].startsWith(SkipSwitch(), Qt::CaseInsensitive))
            index = 2;
    while (index <= count && Arguments[index].startsWith(QLatin1Char('-')))
        ++index;
    return index <= count ? index : 0;
}

void TFrmMain::StartUp(const QStringList& Arguments)
{
    // Each pass runs at the next idle moment; the window shows at the end of the second.
    QTimer::singleShot(0, this, [this, Arguments] {
        if (!DeferredStart())
            return;
        QTimer::singleShot(0, this, [this, Arguments] { DeferredOpen(Arguments); });
    });
}

bool TFrmMain::DeferredStart()
{
    dockOverview();
    if (!checkUpdateAtStart()) {
        // The update replaces the program: it ends before its window shows, its options written as at any end.
        GetProgOptionen().WriteOptions();
        QCoreApplication::quit();
        return false;
    }
    // The text editors join once they exist.
    SetLayoutPreviewProvider(CreateLayoutThumbnail);
    SetImagePreviewProvider(CreatePictureThumbnail);
    showLayers(AktLayers);
    // Without a service address the online entries are greyed out.
    enable(QStringLiteral("AcDateiVorlagen"), OnlineServiceConfigured());
    updateOnlineActions();
    TProgOptionen& options = GetProgOptionen();
    // The program's PDF printer is always listed, so the warning shows only if that ever changes.
    FPrinterFound = !OrvPrinters::Printer()->Printers().isEmpty();
    if (FPrinterFound) {
        options.WarnKeinDru = true;
    } else if (options.WarnKeinDru) {
        MsgKeinDrucker.SetCheckBoxChecked(true);
        MsgKeinDrucker.Execute();
        if (MsgKeinDrucker.CheckBoxChecked())
            options.WarnKeinDru = false;
    }
    restorePrinterChoice();
    CheckDataFolders();
    UpdateHistoryMenu();
    ClearLayout();
    LayoutName.clear();
    FKarte->SetDefault(kaUnbekannt);
    UpdateKartenArt();
    TCPreviewChange();
    check(QStringLiteral("AcAnzeigeVorschau"), !ViewSwitches.Entwurf);
    check(QStringLiteral("AcAnzeigeEntwurf"), ViewSwitches.Entwurf);
    check(QStringLiteral("AcAnzeigeMarkB"), ViewSwitches.MarkDruBereich && FPrinterFound);
    check(QStringLiteral("AcAnzeigeMarkI"), ViewSwitches.MarkInnere);
    check(QStringLiteral("AcAnzeigeAnschnitte"), ViewSwitches.Anschnitte);
    check(QStringLiteral("AcAnzeigeTrenner"), ViewSwitches.MarkTrenner);
    UpdateCaption();
    UpdateLayoutSize();
    UpdateSDControls();
    setEnabled(true);
    return true;
}

namespace {

// Runs a step once at the first idle moment after the watched widget's first paint.
class TAfterFirstPaint : public QObject {
public:
    TAfterFirstPaint(QWidget* Widget, std::function<void()> Step) : QObject(Widget), FStep(std::move(Step))
    {
        Widget->installEventFilter(this);
    }
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint) {
            Watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), FStep);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> FStep;
};

// The panel's text groups ask for the text-rectangle and text-path actions after their step.
struct TMainTextActions : TPropsMainWindow {
    void UpdateTextRectAction() override { PostMainWindowMessage(WM_FWK_TEXTRECT); }
    void UpdateTextPathAction() override { PostMainWindowMessage(WM_FWK_TEXTPATH); }
};

} // namespace

void TFrmMain::DeferredOpen(const QStringList& Arguments)
{
    if (FWelcome)
        FWelcome->FadeOut();
    UpdateKartenArt();
    FWKFieldProps().CreateGroups(this);
    FWKFieldProps().OnSerTextChanged = [this](QObject*) { SerTextChanged(); };
    static TMainTextActions textActions;
    SetPropsMainWindow(&textActions);
    DockPropertiesPanel(PnEigenschaften, FBtnOpenEigenschaften);
    int startOpened = 0;
    if (const int index = StartArgument(Arguments); index > 0 && OpenLayout(Arguments[index]))
        startOpened = 2;
    if (startOpened == 0 && !OfferStartDialog())
        return;
    CheckItems();
    if (FKarte->KartenArt() == kaUnbekannt && startOpened != 2)
        AcDateiNeuExecute();
    TProgOptionen& options = GetProgOptionen();
    if (options.ReadNewFunc() < 3) {
        DlgNewFunc2.SetCheckBoxChecked(false);
        DlgNewFunc2.Execute();
        if (DlgNewFunc2.CheckBoxChecked())
            options.WriteNewFunc(3);
    }
    // Listing the printers waits until the window is there.
    new TAfterFirstPaint(this, [this] { preparePrinterMenu(); });
    show();
    FWasVisible = true;
    // The third pass, once the window is there.
    QTimer::singleShot(0, this, [this] { announceTextures(); });
}

void TFrmMain::CheckDataFolders()
{
    const auto derive = [] {
        DataPath = RootPath + QStringLiteral("Daten/");
        PicturePath = RootPath + QStringLiteral("Bilder/");
        GraphicsPath = RootPath + QStringLiteral("Grafik/");
        LayoutPath = RootPath + QStringLiteral("Layouts/");
    };
    if (!RootPath.isEmpty() && !RootPath.endsWith(QLatin1Char('/')))
        RootPath += QLatin1Char('/');
    derive();
    if (RootPath.isEmpty() || !QDir(RootPath).exists() || !QDir(DataPath).exists() || !QDir(LayoutPath).exists()) {
        // The dialog starts at the user's documents folder with the program's name on a first start; when it is
        // closed without a choice the missing folders are made below the root it started with.
        if (RootPath.isEmpty()) {
            const QString documents = MyDocumentsFolder.isEmpty() ? GetMyDocumentsFolder() : MyDocumentsFolder;
            RootPath = documents + ProgOneWordName + QLatin1Char('/');
        }
        // The welcome window stays on top and would hide the dialog.
        if (FWelcome)
            FWelcome->hide();
        TDlgDatenVerzeichnis::Execute(RootPath);
        RootPath = IncludeTrailingPathDelimiter(RootPath);
        derive();
        // Layouts are saved into the new data folder, not where the options pointed before it existed.
        LastLayoutDir = LayoutPath;
        // Stored now: a program that does not end cleanly must not ask again.
        TProgOptionen& options = GetProgOptionen();
        options.WriteRootPath();
        options.UpdateFile();
    }
    for (const QString& folder : {DataPath, PicturePath, GraphicsPath, LayoutPath})
        QDir().mkpath(folder);
    if (LastLayoutDir.isEmpty() || !QFileInfo(LastLayoutDir).isDir())
        LastLayoutDir = LayoutPath;
}

void TFrmMain::AddToHistory(const QString& FileName)
{
    GetProgOptionen().HistoryAdd(FileName);
    UpdateHistoryMenu();
}

void TFrmMain::UpdateHistoryMenu()
{
    if (!PMHistory)
        return;
    // The open layout, the history's newest entry, is not offered.
    LayoutFileName = LayoutFileBase.isEmpty() ? QString() : LayoutFileBase + LayoutExt;
    PMHistory->clear();
    // Each item opens the file it names: one whose entry has left its place since only rebuilds the menu.
    QStringList shown;
    for (int i = 0; i < GetProgOptionen().History().Count(); ++i)
        shown << GetProgOptionen().HistoryFileName(i);
    const bool any = GetProgOptionen().HistoryFillMenu(PMHistory, [this, shown](int Tag) {
        const QString name = GetProgOptionen().HistoryFileName(Tag);
        if (name.isEmpty() || name != shown.value(Tag)) {
            // Made anew once the item's own signal is done: the rebuild deletes the item.
            QMetaObject::invokeMethod(
                this, [this] { UpdateHistoryMenu(); }, Qt::QueuedConnection);
            return;
        }
        if (AskSaveChanges())
            OpenLayout(name);
    });
    PMHistory->setEnabled(any);
    if (TBDateiOeffnen) {
        TBDateiOeffnen->setMenu(any ? PMHistory : nullptr);
        TBDateiOeffnen->setPopupMode(any ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }
}

bool TFrmMain::AskSaveChanges()
{
    if (!LayoutModified)
        return true;
    const int answer =
        DlgAenderungen.ExecuteParams(QStringList{LayoutName.isEmpty() ? QStringLiteral("<ohne Namen>") : LayoutName});
    if (answer == mrCancel)
        return false;
    if (answer == mrYes && !SaveLayout(false))
        return false;
    LayoutModified = false;
    return true;
}

void TFrmMain::ClearLayout()
{
    // Pictures queued for the old layout are not rendered any more, and the worker is done with its clones before
    // the fields and areas they point into go.
    if (ZoomThread)
        ZoomThread->Cancel();
    if (AktFeld)
        AktFeld->SetSelected(false);
    AktFeld = nullptr;
    if (FEditHelper)
        FEditHelper->ClearSelBuffer();
    AktLayers = nullptr;
    FShownLayers = nullptr;
    if (FFelder)
        FFelder->ClearList();
    MemBilder().Clear();
    ClearDisplayPictures();
    if (FFeldInspektor)
        FFeldInspektor->ClearAll();
    if (FKarte)
        FKarte->Clear();
}

void TFrmMain::AcDateiNeuExecute()
{
    if (!AskSaveChanges() || !AskDataEdits())
        return;
    if (!TDlgLayoutKarte::Execute(FKarte.get(), true)) {
        CheckItems();
        return;
    }
    // The dialog laid the kind out; the new layout starts empty with that kind.
    const TKartenArt art = FKarte->KartenArt();
    FUndoRedo->Clear();
    ClearLayout();
    LayoutName.clear();
    LayoutFileBase.clear();
    FKarte->SetDefault(art);
    UpdateHistoryMenu();
    UpdateKartenArt();
    guarded([this] { takeLayoutSheet(); });
    if (!FTabTypes.isEmpty()) {
        const QSignalBlocker blocker(TCPreview->TabBar());
        TCPreview->SetTabIndex(0);
    }
    TCPreviewChange();
    UpdateCaption();
    GetSeriendruckInfo().Reset();
    UpdateSDControls();
    ZTBZoom->SetPosition(100);
    UpdateLayoutSize();
    CheckItems();
    LayoutModified = false;
    enable(QStringLiteral("AcEditUndo"), FUndoRedo->UndoCount() > 0);
}

void TFrmMain::AcLayoutBlattExecute()
{
    const bool neu = FKarte->KartenArt() == kaUnbekannt;
    if (neu) {
        AcDateiNeuExecute();
        return;
    }
    if (TDlgLayoutKarte::Execute(FKarte.get(), false)) {
        ShowKartenArt();
        LayoutUpdate();
    }
    enable(QStringLiteral("AcEditUndo"), FUndoRedo->UndoCount() > 0);
}

void TFrmMain::ShowKartenArt()
{
    UpdateKartenArt();
    int index = FTabTypes.indexOf(AktSeitenTyp);
    if (index < 0)
        index = 0;
    {
        const QSignalBlocker blocker(TCPreview->TabBar());
        TCPreview->SetTabIndex(index);
    }
    TCPreviewChange();
    guarded([this] { takeLayoutPrinter(); });
    UpdateCaption();
    UpdateLayoutSize();
    CheckPosSeiteItems();
    FFelder->ResetTextChars();
}

void TFrmMain::closeEvent(QCloseEvent* Event)
{
    // While a text path or rectangle is edited the window cannot close: its tool window ends the mode first. A close
    // request while a dialog or question is open, or while the questions of an earlier one wait (Alt+F4 after
    // Strg+Q, a close that waited for a print run), leaves the answer to those.
    if (FTextEditLocked || FAskingToClose || CloseWaitsForDialog(this)) {
        Event->ignore();
        return;
    }
    // Asked to close during a print run (the window system's close is no input the run holds back): once the run
    // is done, the window is asked once, however often the request came.
    if (GetSeriendruckInfo().IsPrinting()) {
        Event->ignore();
        if (!FCloseAfterRun) {
            FCloseAfterRun = true;
            closeAfterRun();
        }
        return;
    }
    FAskingToClose = true;
    const auto asked = qScopeGuard([this] { FAskingToClose = false; });
    if (!AskSaveChanges() || !AskDataEdits()) {
        Event->ignore();
        return;
    }
    // The zoom thread touches fields no more once the layout goes.
    if (ZoomThread)
        ZoomThread->Terminate();
    ClearLayout();
    if (FWasVisible)
        GetProgOptionen().WriteFormState(this);
    GetProgOptionen().WriteOptions();
    Event->accept();
    emit closed();
}

void TFrmMain::closeAfterRun()
{
    QTimer::singleShot(100, this, [this] {
        if (GetSeriendruckInfo().IsPrinting()) {
            closeAfterRun();
            return;
        }
        FCloseAfterRun = false;
        close();
    });
}

void TFrmMain::AppException(const std::exception_ptr& E)
{
    QString message;
    QString detail;
    try {
        std::rethrow_exception(E);
    } catch (const EPrinter& e) {
        const QString printer = PrinterService() ? PrinterService()->SelectedPrinterName() : QString();
        MsgPrinterException.ExecuteParams(QStringList{printer, e.Message(), QString()});
        return;
    } catch (const Exception& e) {
        message = e.Message();
        detail = ClassNameOf(e);
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
        detail = ClassNameOf(e);
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    MsgException.ExecuteParams(QStringList{message, detail});
}
