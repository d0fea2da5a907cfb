// The main window's mail merge: connecting, editing and disconnecting the address list, the record input and moves,
// field view and preview, the query options, the record list, envelopes and the print run of one card per record.
#include "app/frmmain.h"

#include "app/fwkfieldprops.h"
#include "app/printrun.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/paintmode.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "printing/autotext.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printing/printrunend.h"
#include "printui/datasourcedialogs.h"
#include "printui/dlgdqbearbeiten.h"
#include "printui/dlgdqliste.h"
#include "printui/dlgdqoptionen.h"
#include "printui/dlgdqstruktur.h"
#include "printui/dlgseriendruck.h"
#include "printui/dlgumschlaege.h"
#include "printui/frmtextimport.h"
#include "widgets/extdialog.h"
#include "widgets/frmstatus.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QToolBar>

#include <algorithm>

namespace {

// The hourglass of a mail-merge run, restored also when the run fails.
struct TSDWaitCursor {
    TSDWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TSDWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

struct TSDActionText {
    const char* Name;
    const char* Caption;
    const char* Hint;
};

const TSDActionText SDActions[] = {
    {"AcSDQuelleNeu", "&Neue Datenquelle anlegen", "Neue Seriendruck-Datenquelle anlegen"},
    {"AcSDQuelleVorhanden", "&Vorhandene Datenquelle verwenden", "Vorhandene Datenquell-Datei auswählen"},
    {"AcSDBearbeiten", "&Datenquelle bearbeiten", "Seriendruck-Datenquelle bearbeiten"},
    {"AcSDListe", "Als Liste anzeigen ...", "Zeigt alle Datensätze\nin einer Liste an"},
    {"AcSDOptionen", "&Abfrage-Optionen", "Seriendruck-Abfrage-Optionen bestimmen"},
    {"AcSDUseFilter", "Filter verwenden", "Verwendet den angegebenen Filter"},
    {"AcSDUseSelected", "Nur ausgewählte Datensätze", "Es werden nur die ausgewählten"},
    {"AcSDDrucken", "&Druckausgabe", "Aufbereitung und Druck des Seriendrucks"},
    {"AcSDUmschlaege", "&Briefumschläge", "Festlegen und Bedrucken von Brief-Umschläge"},
    {"AcSDEditModus", "&Seriendruck-Vorschau", "Schaltet zwischen Feld- und Vorschau-Anzeige um"},
    {"AcSDFirst", "&Erster Datensatz", "Erster Datensatz"},
    {"AcSDPrev", "&Vorheriger Datensatz", "Vorheriger Datensatz"},
    {"AcSDNext", "&Nächster Datensatz", "Nächster Datensatz"},
    {"AcSDLast", "&Letzter Datensatz", "Letzter Datensatz"},
    {"ACSDTrennen", "&Von Datenquelle trennen", ""},
};

bool sdOnPdfPrinter(TPrinter& Printer)
{
    return Printer.PrinterName() == TPrinter::PdfPrinterName();
}

// The fields of the layout that the data file's names line no longer names: the cards leave them empty. Told when
// the file is read, and asked about before each print run (Question), where Enter prints nothing.
int askMissingFields(QWidget* Parent, const TSeriendruckInfo& Info, bool Question)
{
    TExtDialog dialog(Parent);
    dialog.SetDialogType(Question ? mtConfirmation : mtWarning);
    dialog.SetTitle(QStringLiteral("Felder der Datenquelle geändert!"));
    QStringList lines{QStringLiteral("In der ersten Zeile der Seriendruck-Datenquelle"),
                      QStringLiteral("\"%s\""),
                      QStringLiteral("fehlen Felder des Layouts:"),
                      QStringLiteral("%s"),
                      QString(),
                      QStringLiteral("Auf den Karten bleiben diese Felder leer."),
                      QStringLiteral("Verbinden Sie die Datenquelle neu (\"Vorhandene Datenquelle verwenden\").")};
    if (Question)
        lines << QString() << QStringLiteral("Soll trotzdem gedruckt werden?");
    dialog.SetInfo(lines);
    dialog.SetAlignment(taCenter);
    dialog.SetBtnSystem(Question ? TBtnSystemSet{mbNo, mbYes} : TBtnSystemSet{mbOK});
    // "Ja", then "Nein": cards with empty fields are printed only when the user says so.
    if (Question)
        dialog.SetBtnDefault(2);
    QStringList names;
    for (const QString& name : Info.MissingFields())
        names.append(SDRefOpen + name + SDRefClose);
    return dialog.ExecuteParams(QStringList{Info.FileName, names.join(QStringLiteral(", "))});
}

// No card is printed with values of other columns unless the user says so.
bool printDespiteMissingFields(QWidget* Parent, const TSeriendruckInfo& Info)
{
    return Info.MissingFields().isEmpty() || askMissingFields(Parent, Info, true) == mrYes;
}

} // namespace

void TFrmMain::createSeriendruckCommands()
{
    setupMessage(DlgDQTrennen, mtConfirmation, QStringLiteral("Bestätigung ..."),
                 {QStringLiteral("Soll die Seriendruck-Quelldatei"), QStringLiteral("\"%s\""),
                  QStringLiteral("von der aktuellen Karten-Datei getrennt werden?"), QString(),
                  QStringLiteral("(Die Seriendruck-Quelldatei wird dabei nicht gelöscht!)")});
    DlgDQTrennen.SetBtnSystem({mbNo, mbYes});
    setupMessage(MsgLeererDruck, mtInformation, QStringLiteral("Hinweis!"),
                 {QStringLiteral("Es gibt entweder keine Datensätze oder"),
                  QStringLiteral("es wurden alle Datensätze ausgefiltert.")});
    MsgLeererDruck.SetBtnSystem({mbOK});
    setupMessage(DlgSDRueckseite, mtConfirmation, QStringLiteral("Bestätigung!"),
                 {QStringLiteral("Warten Sie bis der aktuelle Druckvorgang"),
                  QStringLiteral("vollständig beendet ist und legen Sie"),
                  QStringLiteral("dann den kompletten, bedruckten Blätter-Stapel"),
                  QStringLiteral("umgekehrt in den Drucker."), QString(),
                  QStringLiteral("(Beachten Sie dabei die Einzugsrichtung, damit"),
                  QStringLiteral("später die Rückseite nicht \"auf dem Kopt\" steht.)"), QString(),
                  QStringLiteral("Soll der Druck nun fortgesetzt werden?")});
    DlgSDRueckseite.SetBtnSystem({mbCancel, mbYes});
    setupMessage(DlgDQNotFound, mtError, QStringLiteral("Datenquelle nicht gefunden!"),
                 {QStringLiteral("Die Seriendruck-Datenquelle"), QStringLiteral("\"%s\""),
                  QStringLiteral("konnte nicht gefunden werden, ist beschädigt"),
                  QStringLiteral("oder hat nicht das erwartete Format."), QString(), QStringLiteral("%s")});
    DlgDQNotFound.SetBtnSystem({mbOK});
    setupMessage(MsgNoWordDataSource, mtWarning, QStringLiteral("Keine Word-Datenquelle!"),
                 {QStringLiteral("Das angegebene Word-Dokument"), QStringLiteral("\"%s\""),
                  QStringLiteral("ist vermutlich keine Seriendruck-Datenquelle."), QString(),
                  QStringLiteral("Das Word-Dokument besitzt keine"),
                  QStringLiteral("oder mehr als eine Tabelle und kann"),
                  QStringLiteral("daher nicht verwendet werden.")});
    MsgNoWordDataSource.SetBtnSystem({mbOK});

    for (const TSDActionText& text : SDActions)
        addAction(QString::fromLatin1(text.Name), QString::fromUtf8(text.Caption), QString::fromUtf8(text.Hint));
    for (const char* name : {"AcSDUseFilter", "AcSDUseSelected", "AcSDEditModus"})
        Action(QString::fromLatin1(name))->setCheckable(true);

    wire(QStringLiteral("AcSDQuelleNeu"), [this] { AcSDQuelleNeuExecute(); });
    wire(QStringLiteral("AcSDQuelleVorhanden"), [this] { AcSDQuelleVorhandenExecute(); });
    wire(QStringLiteral("AcSDBearbeiten"), [this] { AcSDBearbeitenExecute(); });
    wire(QStringLiteral("AcSDListe"), [this] { AcSDListeExecute(); });
    wire(QStringLiteral("AcSDOptionen"), [this] { AcSDOptionenExecute(); });
    wire(QStringLiteral("AcSDUseFilter"), [this] { AcSDUseFilterExecute(); });
    wire(QStringLiteral("AcSDUseSelected"), [this] { AcSDUseSelectedExecute(); });
    wire(QStringLiteral("AcSDDrucken"), [this] { AcSDDruckenExecute(); });
    wire(QStringLiteral("AcSDUmschlaege"), [this] { AcSDUmschlaegeExecute(); });
    wire(QStringLiteral("AcSDEditModus"), [this] { AcSDEditModusExecute(); });
    const char* moves[] = {"AcSDFirst", "AcSDPrev", "AcSDNext", "AcSDLast"};
    for (int move = 0; move < 4; ++move)
        wire(QString::fromLatin1(moves[move]), [this, move] { AcSDMoveExecute(move); });
    wire(QStringLiteral("ACSDTrennen"), [this] { ACSDTrennenExecute(); });

    // The menu sits between "Layout" and "Verwaltung".
    auto* menu = new QMenu(QStringLiteral("&Seriendruck"), this);
    menu->setObjectName(QStringLiteral("MISeriendruck"));
    const QStringList items{QStringLiteral("AcSDQuelleNeu"),
                            QStringLiteral("AcSDQuelleVorhanden"),
                            QStringLiteral("AcSDBearbeiten"),
                            QStringLiteral("ACSDTrennen"),
                            QString(),
                            QStringLiteral("AcSDEditModus"),
                            QStringLiteral("AcSDFirst"),
                            QStringLiteral("AcSDPrev"),
                            QStringLiteral("AcSDNext"),
                            QStringLiteral("AcSDLast"),
                            QString(),
                            QStringLiteral("AcSDListe"),
                            QStringLiteral("AcSDOptionen"),
                            QStringLiteral("AcSDUseFilter"),
                            QStringLiteral("AcSDUseSelected"),
                            QString(),
                            QStringLiteral("AcSDDrucken"),
                            QStringLiteral("AcSDUmschlaege")};
    for (const QString& name : items) {
        if (name.isEmpty())
            menu->addSeparator();
        else
            menu->addAction(Action(name));
    }
    QMenu* verwaltung = findChild<QMenu*>(QStringLiteral("MIVerwaltung"));
    menuBar()->insertMenu(verwaltung ? verwaltung->menuAction() : nullptr, menu);

    // The tool bars of the group "Seriendruck:": the record moves around the record input, then the commands, the
    // most used first.
    const auto bar = [this](const QString& Name, const QString& Title, const QStringList& Names) {
        auto* tb = new QToolBar(QStringLiteral("Seriendruck: ") + Title, this);
        tb->setObjectName(Name);
        tb->setMovable(false);
        tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (const QString& name : Names)
            tb->addAction(Action(name));
        addToolBar(Qt::TopToolBarArea, tb);
        return tb;
    };
    // A row of their own below the others, so that the record input is never folded away.
    addToolBarBreak(Qt::TopToolBarArea);
    FTBSerDruck2 = bar(QStringLiteral("TBSerDruck2"), QStringLiteral("Datensätze"),
                       {QStringLiteral("AcSDFirst"), QStringLiteral("AcSDPrev")});
    IISDRecNo = new TIntInput(FTBSerDruck2);
    IISDRecNo->setObjectName(QStringLiteral("IISDRecNo"));
    IISDRecNo->SetMin(0);
    IISDRecNo->SetMax(0);
    IISDRecNo->setFixedWidth(64);
    IISDRecNo->OnChangeValue = [this](QObject*) { IISDRecNoChangeValue(); };
    IISDRecNo->OnExit = [this](QObject*) { IISDRecNoExit(); };
    FTBSerDruck2->addWidget(IISDRecNo);
    FTBSerDruck2->addAction(Action(QStringLiteral("AcSDNext")));
    FTBSerDruck2->addAction(Action(QStringLiteral("AcSDLast")));
    FTBSerDruck2->setEnabled(false);
    // The commands in two bars, so that a window of a small laptop's width shows all of them in two rows rather
    // than folding the last ones away.
    FTBSerDruck1 = bar(QStringLiteral("TBSerDruck1"), QStringLiteral("Vorschau und Druck"),
                       {QStringLiteral("AcSDEditModus"), QStringLiteral("AcSDDrucken"), QStringLiteral("AcSDListe"),
                        QStringLiteral("AcSDOptionen")});
    bar(QStringLiteral("TBSerDruck3"), QStringLiteral("Auswahl und Daten"),
        {QStringLiteral("AcSDUseFilter"), QStringLiteral("AcSDUseSelected"), QStringLiteral("AcSDBearbeiten"),
         QStringLiteral("AcSDUmschlaege")});
    UpdateSDControls();
}

// --- Refreshing -----------------------------------------------------------------------------------------------

void TFrmMain::UpdateSDControls()
{
    if (!IISDRecNo)
        return;
    TSeriendruckInfo& info = GetSeriendruckInfo();
    const bool f = info.FieldCount() > 0;
    const bool r = info.FilteredCount() > 0;
    enable(QStringLiteral("AcSDBearbeiten"), f && info.CanWriteBack());
    enable(QStringLiteral("AcSDListe"), f && r);
    enable(QStringLiteral("AcSDDrucken"), f && r);
    FTBSerDruck2->setEnabled(f && r);
    enable(QStringLiteral("AcSDUseFilter"), f && info.Conditions[0].FldIdx >= 0);
    enable(QStringLiteral("AcSDUseSelected"), f && r && info.HasUnselected());
    for (const char* name : {"AcSDOptionen", "AcSDEditModus", "ACSDTrennen"})
        enable(QString::fromLatin1(name), f);
    check(QStringLiteral("AcSDEditModus"), !info.EditMode());
    check(QStringLiteral("AcSDUseFilter"), info.UseFilter);
    check(QStringLiteral("AcSDUseSelected"), info.UseSelected);
    UpdateSDNavigation();

    const QSignalBlocker blocker(IISDRecNo);
    FSDUpdating = true;
    // A disconnected source keeps its file name for the layout file, but no file is in use.
    if (info.FileName.isEmpty() || info.FileType == sdft_None) {
        IISDRecNo->SetMin(0);
        IISDRecNo->SetMax(0);
        IISDRecNo->SetText(QString());
        IISDRecNo->setToolTip(QString());
        TxtSerDruckDatei->setText(QStringLiteral("(Keine ausgewählt)"));
        TxtSerDruckDatei->setForegroundRole(QPalette::PlaceholderText);
    } else {
        const int count = info.FilteredCount();
        // The maximum first: a minimum above the old maximum would be taken as one below it.
        IISDRecNo->SetMax(count);
        IISDRecNo->SetMin(std::min(1, count));
        IISDRecNo->SetValue(info.FilteredNo() + 1);
        IISDRecNo->setToolTip(info.UseFilter ? QString::asprintf("Max: %d [%d]", count, info.RecordCount())
                                             : QString::asprintf("Max: %d", count));
        TxtSerDruckDatei->setText(info.FileName);
        TxtSerDruckDatei->setForegroundRole(QPalette::WindowText);
    }
    FSDUpdating = false;
}

void TFrmMain::showSDRecordNo()
{
    const TSeriendruckInfo& info = GetSeriendruckInfo();
    // Without a file in use the input stays empty.
    if (info.FileName.isEmpty() || info.FileType == sdft_None)
        return;
    FSDUpdating = true;
    IISDRecNo->SetValue(info.FilteredNo() + 1);
    FSDUpdating = false;
}

void TFrmMain::UpdateSDNavigation()
{
    const TSeriendruckInfo& info = GetSeriendruckInfo();
    const bool on = FTBSerDruck2 && FTBSerDruck2->isEnabled();
    enable(QStringLiteral("AcSDFirst"), on && !info.IsFirstFiltered());
    enable(QStringLiteral("AcSDPrev"), on && !info.IsFirstFiltered());
    enable(QStringLiteral("AcSDNext"), on && !info.IsLastFiltered());
    enable(QStringLiteral("AcSDLast"), on && !info.IsLastFiltered());
    // The panel's text frames show the same record and source.
    FWKFieldProps().UpdateSeriendruck();
}

void TFrmMain::RefreshSeriendruck()
{
    UpdateSDNavigation();
    FFelder->ResetSerienTexte();
    RefreshFieldViews();
    LayoutUpdate();
}

void TFrmMain::UpdateSeriendruck()
{
    const TSeriendruckInfo& info = GetSeriendruckInfo();
    showSDRecordNo();
    check(QStringLiteral("AcSDEditModus"), !info.EditMode());
    RefreshSeriendruck();
}

void TFrmMain::SerTextChanged()
{
    const TSeriendruckInfo& info = GetSeriendruckInfo();
    showSDRecordNo();
    check(QStringLiteral("AcSDEditModus"), !info.EditMode());
    UpdateSDNavigation();
    showSerienTexte();
    LayoutUpdate();
}

void TFrmMain::showSerienTexte()
{
    FFelder->ResetSerienTexte();
    for (int i = 0; i < FFelder->Count(); ++i)
        FFelder->GetFeld(i)->UpdateInspektorNode();
}

void TFrmMain::IISDRecNoChangeValue()
{
    if (FSDUpdating)
        return;
    TSeriendruckInfo& info = GetSeriendruckInfo();
    const int count = info.FilteredCount();
    if (count <= 0)
        return;
    info.SetFilteredNo(std::clamp(IISDRecNo->Value() - 1, 0, count - 1));
    showSDRecordNo();
    RefreshSeriendruck();
}

void TFrmMain::IISDRecNoExit()
{
    IISDRecNoChangeValue();
}

// --- Connecting -----------------------------------------------------------------------------------------------

bool TFrmMain::AskDataEdits()
{
    return AskDroppingDataEdits(this, GetSeriendruckInfo());
}

void TFrmMain::AcSDQuelleNeuExecute()
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    if (!AskDataEdits())
        return;
    guarded([this, &info] {
        // Sort keys and conditions named fields of the source before.
        if (TDlgDQStruktur::Execute(true, info, this))
            info.ClearOptions();
    });
    UpdateSDControls();
    RefreshSeriendruck();
}

void TFrmMain::AcSDQuelleVorhandenExecute()
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    if (!AskDataEdits())
        return;
    const QString file = GetOpenFileName(this, {QStringLiteral("Vorhande Datenquelle auswählen ..."),
                                                TSeriendruckInfo::GetDataSourceFilter(), DataPath, info.FileName});
    if (!file.isEmpty()) {
        // The wizard names the source only when it finishes: a cancelled one leaves the old source whole.
        guarded([this, &info, &file] {
            if (TFrmTextImport::Execute(file, info, this)) {
                info.ClearOptions();
                info.GetFilteredRecords();
                LayoutModified = true;
            }
        });
        UpdateSDControls();
    }
    RefreshSeriendruck();
}

void TFrmMain::AcSDBearbeitenExecute()
{
    guarded([this] { TDlgDQBearbeiten::Execute(GetSeriendruckInfo(), this); });
    UpdateSDControls();
    RefreshSeriendruck();
}

void TFrmMain::ACSDTrennenExecute()
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    if (DlgDQTrennen.ExecuteParams(QStringList{info.FileName}) != mrYes || !AskDataEdits())
        return;
    info.Trennen();
    LayoutModified = true;
    UpdateSDControls();
    RefreshSeriendruck();
}

void TFrmMain::LoadSeriendruckDaten()
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    if (info.FileType != sdft_None) {
        if (isVisible())
            FrmStatus().ShowStatus(QStringLiteral("Laden der Seriendruck-Daten ..."), true);
        const QString name = info.FileName;
        bool loaded = false;
        try {
            loaded = info.LoadValues();
        } catch (...) {
            hideStatus();
            throw;
        }
        hideStatus();
        if (loaded && !info.MissingFields().isEmpty())
            askMissingFields(this, info, false);
        if (!loaded) {
            if (info.LastError() == sdeNoWordDS)
                MsgNoWordDataSource.ExecuteParams(QStringList{name});
            else
                DlgDQNotFound.ExecuteParams(QStringList{name, DataFileProblemReason(info.LastProblem(), name)});
        }
    }
    UpdateSDControls();
    showSerienTexte();
}

// --- The records shown ----------------------------------------------------------------------------------------

void TFrmMain::AcSDListeExecute()
{
    guarded([] { TDlgDQListe::Execute(GetSeriendruckInfo()); });
    UpdateSDControls();
    UpdateSeriendruck();
}

void TFrmMain::AcSDOptionenExecute()
{
    guarded([this] { TDlgDQOptionen::Execute(GetSeriendruckInfo(), this); });
    UpdateSDControls();
    RefreshSeriendruck();
}

void TFrmMain::AcSDUseFilterExecute()
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    // The record shown stays shown as long as the new list holds it.
    info.SyncRecordNo();
    info.SetUseFilter(Action(QStringLiteral("AcSDUseFilter"))->isChecked());
    UpdateSDControls();
    UpdateSeriendruck();
}

void TFrmMain::AcSDUseSelectedExecute()
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    info.SyncRecordNo();
    info.SetUseSelected(Action(QStringLiteral("AcSDUseSelected"))->isChecked());
    UpdateSDControls();
    UpdateSeriendruck();
}

void TFrmMain::AcSDEditModusExecute()
{
    GetSeriendruckInfo().SetEditMode(!Action(QStringLiteral("AcSDEditModus"))->isChecked());
    RefreshSeriendruck();
}

void TFrmMain::AcSDMoveExecute(int Move)
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    // The ends need no check: the moves past them are disabled.
    switch (Move) {
    case 0: info.SetFilteredNo(0); break;
    case 1: info.SetFilteredNo(info.FilteredNo() - 1); break;
    case 2: info.SetFilteredNo(info.FilteredNo() + 1); break;
    default: info.SetFilteredNo(info.FilteredCount() - 1); break;
    }
    showSDRecordNo();
    RefreshSeriendruck();
}

// --- Envelopes and printing -----------------------------------------------------------------------------------

void TFrmMain::AcSDUmschlaegeExecute()
{
    if (!printDespiteMissingFields(this, GetSeriendruckInfo()))
        return;
    guarded([this] { TDlgUmschlaege::Execute(FWKSeriendruckInfo(), this); });
    // The envelopes changed and turned the paper; the card's sheet comes back.
    guarded([this] {
        OrvPrinters::Printer()->SetSheetSize(FKarte->AktBlattFormat());
        OrvPrinters::Printer()->SetOrientation(FKarte->GetOrientation());
    });
    // The run went through the records: the pager, the texts and the overview show the record shown now.
    showSDRecordNo();
    RefreshSeriendruck();
}

void TFrmMain::AcSDDruckenExecute()
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    guarded([this, &info] {
        // Cards are not printed from values another program replaced meanwhile without the user knowing.
        if (!ConfirmPrintingSource(this, info))
            return;
        // The rebuild places the position on the current row; the record shown stays the one shown.
        const int shown = info.FilteredNo();
        info.GetFilteredRecords();
        if (info.FilteredCount() == 0) {
            MsgLeererDruck.Execute();
            return;
        }
        if (shown >= 0 && shown < info.FilteredCount())
            info.SetFilteredNo(shown);
        if (!printDespiteMissingFields(this, info))
            return;
        TDuplexPrint duplex = dpSingle;
        if (TDlgSeriendruck::Execute(info, duplex, this))
            printSeriendruck(duplex);
    });
    UpdateSDControls();
    FFelder->ResetSerienTexte();
    RefreshFieldViews();
    LayoutUpdate();
}

void TFrmMain::printSeriendruck(int DuplexPrint)
{
    TSeriendruckInfo& info = GetSeriendruckInfo();
    TPrinter& printer = *OrvPrinters::Printer();
    QString pdfFile;
    bool pdfExisted = false;
    if (sdOnPdfPrinter(printer)) {
        pdfFile = AskPdfFileName(this);
        if (pdfFile.isEmpty())
            return;
        pdfExisted = QFileInfo::exists(pdfFile);
    }
    printer.SetSheetSize(FKarte->AktBlattFormat());
    printer.SetOrientation(FKarte->GetOrientation());
    if (!sheetOnPrinter())
        return;
    // One card per record: copies left from a quantity print would multiply every card.
    printer.SetCopies(1);

    // Output mode, the printing flag, the record shown and the view come back however the run ends; the paint mode
    // goes back to what it was, not to "screen".
    struct TRunState {
        TFrmMain& Form;
        TSeriendruckInfo& Info;
        int FilteredNo;
        bool EditMode;
        const TPaintModeGuard Output{true};
        TRunState(TFrmMain& F, TSeriendruckInfo& I)
            : Form(F), Info(I), FilteredNo(I.FilteredNo()), EditMode(I.EditMode())
        {
            Info.SetIsPrinting(true);
            // The records' values are printed, not the field names.
            Info.SetEditMode(false);
        }
        ~TRunState()
        {
            Info.SetIsPrinting(false);
            Info.SetFilteredNo(FilteredNo);
            Info.SetEditMode(EditMode);
            Form.hideStatus();
        }
    } state(*this, info);
    const TSDWaitCursor wait;
    const int count = info.FilteredCount();
    const int steps = std::max(1, FFelder->Count() * count);
    showStatus(QString(), steps);
    // The status window names the card being printed once for every hundredth of the pass, as its bar moves: each
    // change is painted at once, and on X a paint waits for the display, which a card apiece would cost a long run
    // more than the cards themselves.
    constexpr int StatusSteps = 100;
    int statusStep = -1;
    const auto restartProgress = [steps, &statusStep] {
        statusStep = -1;
        if (FrmStatus().isVisible())
            FrmStatus().InitProgress(steps);
    };
    // Fields paint no progress while printing: the bar moves with the cards, Done of them printed in this pass.
    // A card per record: its back has the number of its front.
    TAutoTextPrintRun autoTexts(count);
    const auto card = [this, &info, &printer, &autoTexts, steps, count,
                       &statusStep](int N, int Done, const QString& Status, const QString& Title, int Side) {
        const int step = int(qint64(StatusSteps) * (Done - 1) / count);
        if (FrmStatus().isVisible() && step != statusStep) {
            statusStep = step;
            FrmStatus().ChangeText(Status.arg(N));
        }
        printer.SetTitle(Title.arg(N));
        info.SetFilteredNo(N - 1);
        autoTexts.SetCard(N);
        PrintKarte(Side);
        if (FrmStatus().isVisible())
            FrmStatus().SetValue(int(qint64(steps) * Done / count));
    };
    try {
        if (!pdfFile.isEmpty())
            printer.BeginRun(pdfFile);
        if (FKarte->Doppelseitig() && DuplexPrint != dpSingle) {
            restartProgress();
            for (int n = 1; n <= count; ++n)
                card(n, n, QStringLiteral("Druck der Vorderseite von Karte %1 ..."),
                     QStringLiteral("Seriendruck: %1. Karte (Vorderseite)"), dsVorne);
            // Into a file the backs simply follow; a stack of paper has to be turned first.
            if (!pdfFile.isEmpty() || DlgSDRueckseite.Execute() == mrYes) {
                restartProgress();
                for (int i = 1; i <= count; ++i) {
                    const int n = DuplexPrint == dpAllReverse ? count + 1 - i : i;
                    card(n, i, QStringLiteral("Druck der Rückseite von Karte %1 ..."),
                         QStringLiteral("Seriendruck: %1. Karte (Rückseite)"), dsHinten);
                }
            }
        } else {
            restartProgress();
            for (int n = 1; n <= count; ++n)
                card(n, n, QStringLiteral("Druck von Karte %1 ..."), QStringLiteral("Seriendruck: %1. Karte"), dsBeide);
        }
        if (!pdfFile.isEmpty())
            printer.EndRun();
    } catch (...) {
        EndFailedPrintRun(printer, pdfFile, pdfExisted);
        throw;
    }
}
