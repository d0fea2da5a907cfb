// The main window's printing and picture commands: print runs once or in quantities, the printer drop-down menu,
// printer setup and information, the card and sheet pictures.
#include "app/frmmain.h"

#include "app/jpegexport.h"
#include "app/mainstate.h"
#include "app/printrun.h"
#include "drawing/images/imageloading.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/inifile.h"
#include "foundation/messages.h"
#include "foundation/options.h"
#include "foundation/paintmode.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "printing/autotext.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printing/printrunend.h"
#include "printui/dlgmengendruck.h"
#include "printui/printerinfo.h"
#include "printui/printersetup.h"
#include "widgets/frmstatus.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The hourglass for a scope, also when it is left by a failure.
struct TWaitCursor {
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

bool onPdfPrinter(TPrinter& Printer)
{
    return Printer.PrinterName() == TPrinter::PdfPrinterName();
}

// The picture beside the layout file; a layout never saved has no name to put it beside, so the user names it.
QString jpegFileName(const QString& Title)
{
    if (!LayoutFileBase.isEmpty())
        return LayoutFileBase + QStringLiteral(".jpg");
    return AskOutputFileName(FrmMainWindow(), Title, LastLayoutDir, QStringLiteral("JPEG-Dateien (*.jpg)"),
                             QStringLiteral("jpg"));
}

} // namespace

void TFrmMain::createPrintCommands()
{
    DlgRueckseite.setParent(this);
    DlgRueckseite.SetDialogType(mtConfirmation);
    DlgRueckseite.SetTitle(QStringLiteral("Drucker-Information:"));
    DlgRueckseite.SetInfo({QStringLiteral("Zum Bedrucken der Rückseite muss nun das Blatt erneut so in den"),
                           QStringLiteral("Drucker gelegt werden, dass die Rückseite bedruckt wid."), QString(),
                           QStringLiteral("Je nach Druckermodell muss dafür das Blatt unter Beibehaltung"),
                           QStringLiteral("der Einzugsrichtung gewendet werden."), QString(),
                           QStringLiteral("Druck nun fortsetzen?")});
    DlgRueckseite.SetBtnSystem({mbYes, mbCancel});
    DlgRueckseite.SetAlignment(taCenter);
    DlgRueckseite.SetPosition(poActiveCenter);
    MsgPrinterError.setParent(this);
    MsgPrinterError.SetDialogType(mtWarning);
    MsgPrinterError.SetTitle(QStringLiteral("Hinweis!"));
    MsgPrinterError.SetInfo({QStringLiteral("Der ausgewählte Drucker \"%s\""),
                             QStringLiteral("ist derzeit nicht verfügbar."), QString(), QStringLiteral("%s")});
    MsgPrinterError.SetAlignment(taCenter);
    MsgPrinterError.SetPosition(poActiveCenter);
    DlgPapierFehlt.setParent(this);
    DlgPapierFehlt.SetDialogType(mtWarning);
    DlgPapierFehlt.SetTitle(QStringLiteral("Hinweis!"));
    DlgPapierFehlt.SetInfo(
        {QStringLiteral("Der ausgewählte Drucker \"%s\""), QStringLiteral("bietet das Papierformat \"%s\" nicht an."),
         QString(), QStringLiteral("Es wird empfohlen einen anderen Drucker auszuwählen!"),
         QStringLiteral("(Auf \"%s\" wird die Karte sonst nicht vollständig"),
         QStringLiteral("und ohne Schnittmarken gedruckt.)"), QString(), QStringLiteral("Trotzdem drucken?")});
    DlgPapierFehlt.SetBtnSystem({mbYes, mbCancel});
    DlgPapierFehlt.SetAlignment(taCenter);
    DlgPapierFehlt.SetPosition(poActiveCenter);

    wire(QStringLiteral("AcDateiDrucken"), [this] { AcDateiDruckenExecute(); });
    wire(QStringLiteral("AcDateiMengenDruck"), [this] { AcDateiMengenDruckExecute(); });
    wire(QStringLiteral("AcDruckerEinrichten"), [this] { AcDruckerEinrichtenExecute(); });
    wire(QStringLiteral("MIHilfeDruckerInfo"), [this] { MIHilfeDruckerInfoClick(); });
    addAction(QStringLiteral("MIDateiJPEG"), QStringLiteral("JPEG erzeugen"));
    addAction(QStringLiteral("MIDateiBlattExport"), QStringLiteral("Blatt als JPEG exportieren"));
    wire(QStringLiteral("MIDateiJPEG"), [this] { MIDateiJPEGClick(); });
    wire(QStringLiteral("MIDateiBlattExport"), [this] { MIDateiBlattExportClick(); });
    if (auto* datei = findChild<QMenu*>(QStringLiteral("MIDatei"))) {
        QAction* before = PMHistory ? PMHistory->menuAction() : nullptr;
        datei->insertAction(before, Action(QStringLiteral("MIDateiJPEG")));
        datei->insertAction(before, Action(QStringLiteral("MIDateiBlattExport")));
        datei->insertSeparator(before);
    }

    // The print button's drop-down: the other printers, then the separator and the setup.
    PMDrucken = new QMenu(this);
    PMDrucken->setObjectName(QStringLiteral("PMDrucken"));
    QAction* line = PMDrucken->addSeparator();
    line->setObjectName(QStringLiteral("MIDruLine"));
    line->setData(-1);
    auto* einrichten = new QAction(Action(QStringLiteral("AcDruckerEinrichten"))->text(), PMDrucken);
    einrichten->setObjectName(QStringLiteral("MIDruEinrichten"));
    einrichten->setData(-1);
    connect(einrichten, &QAction::triggered, this, [this] { AcDruckerEinrichtenExecute(); });
    PMDrucken->addAction(einrichten);
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("TBDatei")))
        TBDateiDrucken = qobject_cast<QToolButton*>(bar->widgetForAction(Action(QStringLiteral("AcDateiDrucken"))));
    if (TBDateiDrucken) {
        TBDateiDrucken->setObjectName(QStringLiteral("TBDateiDrucken"));
        TBDateiDrucken->setMenu(PMDrucken);
        // The drop-down arrow beside the button (the window's show step needs no redraw trick here).
        TBDateiDrucken->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The printers are listed once the window has painted (preparePrinterMenu), or when the menu opens first.
    connect(PMDrucken, &QMenu::aboutToShow, this, [this] { preparePrinterMenu(); });
}

void TFrmMain::preparePrinterMenu()
{
    if (FPrinterMenuReady)
        return;
    FPrinterMenuReady = true;
    // A printer that cannot be made leaves the menu empty; printing says why later.
    try {
        FillPrinterMenu();
    } catch (const EPrinter&) {
    }
}

void TFrmMain::setUpPrinter()
{
    try {
        TPrinter& printer = *OrvPrinters::Printer();
        if (printer.Printers().isEmpty())
            return;
        printer.SetScaling(cscMM10);
        printer.SetOrientation(poLandscape);
    } catch (const std::exception&) {
    }
}

void TFrmMain::guarded(const std::function<void()>& Command)
{
    try {
        Command();
    } catch (...) {
        AppException(std::current_exception());
    }
}

void TFrmMain::ShowPrinterWarning(bool AutoSelect)
{
    ::ShowPrinterWarning(MsgPrinterError, AutoSelect);
}

void TFrmMain::storePrinterChoice()
{
    TProgOptionen& options = GetProgOptionen();
    TMyMemIniFile* ini = options.OptFile();
    if (!ini)
        return;
    try {
        ini->WriteString(QStringLiteral("Status"), QStringLiteral("Drucker"), OrvPrinters::Printer()->PrinterName());
    } catch (const EPrinter&) {
        return;
    }
    options.UpdateFile();
}

void TFrmMain::restorePrinterChoice()
{
    const TMyMemIniFile* ini = GetProgOptionen().OptFile();
    const QString name =
        ini ? ini->ReadString(QStringLiteral("Status"), QStringLiteral("Drucker"), QString()) : QString();
    if (name.isEmpty())
        return;
    try {
        TPrinter& printer = *OrvPrinters::Printer();
        // A printer that is gone leaves the default one.
        if (printer.Printers().contains(name) && printer.PrinterName() != name)
            printer.SetPrinterName(name);
        if (FPrinterMenuReady)
            FillPrinterMenu();
    } catch (const EPrinter&) {
    }
}

void TFrmMain::FillPrinterMenu()
{
    if (!PMDrucken)
        return;
    FPrinterMenuReady = true;
    for (QAction* item : PMDrucken->actions())
        if (item->data().toInt() >= 0)
            delete item;
    TPrinter& printer = *OrvPrinters::Printer();
    const QStringList printers = printer.Printers();
    const int selected = printers.isEmpty() ? -1 : printer.PrinterIndex();
    QAction* fixed = PMDrucken->actions().value(0);
    for (int i = 0; i < printers.size(); ++i) {
        if (i == selected)
            continue;
        auto* item = new QAction(QStringLiteral("Drucken auf ") + printers[i], PMDrucken);
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i] { guarded([this, i] { MIDruLineClick(i); }); });
        PMDrucken->insertAction(fixed, item);
    }
    // The print command's hint names the printer it prints on.
    if (QAction* drucken = Action(QStringLiteral("AcDateiDrucken"))) {
        const QString name = FPrinterFound && selected >= 0 ? printers[selected] : QString();
        drucken->setStatusTip(name);
        drucken->setToolTip(name.isEmpty() ? QStringLiteral("Drucken") : name);
    }
}

void TFrmMain::MIDruLineClick(int PrinterIndex)
{
    TPrinter& printer = *OrvPrinters::Printer();
    // The selected printer comes back however printing ends.
    struct TRestore {
        TFrmMain& Form;
        TPrinter& Printer;
        int Index;
        ~TRestore()
        {
            try {
                if (Printer.PrinterIndex() != Index) {
                    Printer.SetPrinterIndex(Index);
                    if (Form.Karte())
                        Printer.SetOrientation(Form.Karte()->GetOrientation());
                }
            } catch (const EPrinter&) {
            }
            Form.LayoutUpdate();
        }
    } restore{*this, printer, printer.PrinterIndex()};
    printer.SetPrinterIndex(PrinterIndex);
    FMengenDruck = false;
    PrintLayout();
}

void TFrmMain::AcDateiDruckenExecute()
{
    FMengenDruck = false;
    guarded([this] { PrintLayout(); });
    LayoutUpdate();
}

void TFrmMain::AcDateiMengenDruckExecute()
{
    // The flag tells of the running print only: a later print of any other command is no quantity print.
    FMengenDruck = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FMengenDruck};
    guarded([this] { PrintLayout(); });
}

void TFrmMain::AcDruckerEinrichtenExecute()
{
    guarded([this] {
        ShowPrinterWarning(true);
        TOrvPrinterSetup setup;
        setup.Execute(this);
        ShowPrinterWarning(false);
        FillPrinterMenu();
        storePrinterChoice();
        OrvPrinters::Printer()->SetOrientation(FKarte->GetOrientation());
    });
    LayoutUpdate();
}

void TFrmMain::MIHilfeDruckerInfoClick()
{
    guarded([this] {
        TPrinter& printer = *OrvPrinters::Printer();
        const int index = printer.PrinterIndex();
        TDlgPrinterInfo::Execute(this);
        // A printer chosen there stays the program's printer: every later run prints on it.
        if (printer.PrinterIndex() != index) {
            FillPrinterMenu();
            storePrinterChoice();
            printer.SetOrientation(FKarte->GetOrientation());
        }
    });
}

void TFrmMain::takeLayoutPrinter()
{
    TPrinter& printer = *OrvPrinters::Printer();
    if (printer.Printers().isEmpty())
        return;
    // A printer that is not installed here leaves the current one.
    const QString name = FKarte->SelDrucker();
    if (printer.PrinterFound(name) && printer.PrinterName() != name) {
        printer.SetPrinterName(name);
        storePrinterChoice();
    }
    takeLayoutSheet();
    FillPrinterMenu();
}

bool TFrmMain::sheetOnPrinter()
{
    TPrinter& printer = *OrvPrinters::Printer();
    const TSheetSize wanted = FKarte->AktBlattFormat();
    if (wanted == ssUnknown)
        return true;
    // A printer without the paper keeps one of its own: its sheet in either orientation, to a millimetre.
    const TSheetSizeEntry& sheet = SheetSizeEntry(wanted);
    const int shortSide = std::min(printer.SheetWidth(), printer.SheetHeight());
    const int longSide = std::max(printer.SheetWidth(), printer.SheetHeight());
    if (std::abs(shortSide - sheet.Width) <= 10 && std::abs(longSide - sheet.Height) <= 10)
        return true;
    // The paper it prints on instead, by its name where it is one of the table's.
    const TSheetSize own = printer.SheetSize();
    const TSheetSizeEntry& ownSheet = SheetSizeEntry(own);
    const QString instead =
        std::abs(shortSide - ownSheet.Width) <= 10 && std::abs(longSide - ownSheet.Height) <= 10
            ? OrvPrinters::FormatSheetSize(own)
            : QStringLiteral("%1 × %2 mm").arg(std::lround(shortSide / 10.0)).arg(std::lround(longSide / 10.0));
    return DlgPapierFehlt.ExecuteParams(
               QStringList{printer.PrinterName(), OrvPrinters::FormatSheetSize(wanted), instead})
           == mrYes;
}

void TFrmMain::takeLayoutSheet()
{
    TPrinter& printer = *OrvPrinters::Printer();
    if (printer.Printers().isEmpty())
        return;
    if (FKarte->AktBlattFormat() != ssUnknown)
        printer.SetSheetSize(FKarte->AktBlattFormat());
    printer.SetOrientation(FKarte->GetOrientation());
}

void TFrmMain::PrintKarte(int Side)
{
    TKartenDruck druck(*FKarte, *FFelder);
    // Into a PDF file the back simply follows as the next page.
    if (!onPdfPrinter(*OrvPrinters::Printer()))
        druck.AskRueckseite = [this] { return DlgRueckseite.Execute() == mrYes; };
    druck.PrintKarte(Side);
}

void TFrmMain::PrintLayout()
{
    TPrinter& printer = *OrvPrinters::Printer();
    const auto setSheet = [&] {
        printer.SetSheetSize(FKarte->AktBlattFormat());
        printer.SetOrientation(FKarte->GetOrientation());
    };
    setSheet();
    int passes = 1;
    if (FMengenDruck) {
        const int index = printer.PrinterIndex();
        const bool ok = TDlgMengenDruck::Execute(
            FKarte->Doppelseitig(), FKopien, FSortiert, [this](bool AutoSelect) { ShowPrinterWarning(AutoSelect); },
            this);
        // Another printer comes with its own paper: the card's sheet again, and the menu offers the old one.
        if (printer.PrinterIndex() != index) {
            FillPrinterMenu();
            storePrinterChoice();
            setSheet();
        }
        if (!ok)
            return;
    }
    if (!sheetOnPrinter())
        return;
    if (!FMengenDruck) {
        printer.SetCopies(1);
    } else if (FSortiert) {
        passes = FKopien;
        printer.SetCopies(1);
    } else if (printer.Capabilities().Contains(pcCopies)) {
        printer.SetCopies(FKopien);
    } else {
        passes = FKopien;
    }
    passes = std::max(1, passes);

    QString pdfFile;
    bool pdfExisted = false;
    if (onPdfPrinter(printer)) {
        pdfFile = AskPdfFileName(this);
        if (pdfFile.isEmpty())
            return;
        pdfExisted = QFileInfo::exists(pdfFile);
    }

    // Output mode, the mail merge's printing state, the hourglass and the status window for the run, restored
    // also after a failure; the paint mode goes back to what it was, not to "screen".
    struct TRunState {
        TFrmMain& Form;
        const TPaintModeGuard Output{true};
        TRunState(TFrmMain& F) : Form(F) { GetSeriendruckInfo().SetIsPrinting(true); }
        ~TRunState()
        {
            GetSeriendruckInfo().SetIsPrinting(false);
            Form.hideStatus();
        }
    } state(*this);
    const TWaitCursor wait;
    showStatus(QString(), std::max(1, FFelder->Count() * passes));
    // A pass prints one card; copies the printer makes of it are the same card.
    TAutoTextPrintRun autoTexts(passes);
    try {
        if (!pdfFile.isEmpty())
            printer.BeginRun(pdfFile);
        for (int pass = 1; pass <= passes; ++pass) {
            if (FrmStatus().isVisible())
                FrmStatus().ChangeText(QString::asprintf("Druck von Blatt %d ...", pass));
            printer.SetTitle(LayoutName);
            autoTexts.SetCard(pass);
            PrintKarte(dsBeide);
        }
        if (!pdfFile.isEmpty())
            printer.EndRun();
    } catch (...) {
        EndFailedPrintRun(printer, pdfFile, pdfExisted);
        throw;
    }
}

void TFrmMain::MIDateiJPEGClick()
{
    if (FKarte->KartenArt() == kaUnbekannt || !AskSaveChanges())
        return;
    const QString file = jpegFileName(QStringLiteral("JPEG erzeugen"));
    if (file.isEmpty())
        return;
    guarded([this, file] {
        struct THideStatus {
            TFrmMain& Form;
            ~THideStatus() { Form.hideStatus(); }
        } hideStatus{*this};
        const TPaintModeGuard output(true);
        const TWaitCursor wait;
        const QImage bitmap = PaintKartenBild(*FKarte, [this](TMyGraphics& Graphics) { PaintLayoutPreview(Graphics); });
        SaveBitmapAsJpeg(file, bitmap, 100);
        // Where the picture went, as the sheet export tells it.
        SetStatusHint(QStringLiteral("JPEG erzeugt: ~") + QDir::toNativeSeparators(file) + QLatin1Char('~'));
    });
}

void TFrmMain::MIDateiBlattExportClick()
{
    if (FKarte->KartenArt() == kaUnbekannt)
        return;
    const QString file = jpegFileName(QStringLiteral("Blatt als JPEG exportieren"));
    if (file.isEmpty())
        return;
    guarded([this, file] {
        ExportBlattJpeg(*FKarte, file);
        // Done, and where the picture went: the file is named by the layout, not by the user.
        SetStatusHint(QStringLiteral("Blatt als JPEG exportiert: ~") + QDir::toNativeSeparators(file)
                      + QLatin1Char('~'));
    });
}
