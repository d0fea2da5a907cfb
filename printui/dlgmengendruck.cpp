// The quantity-print dialog: copies, printer choice with its setup, and the sorting of two-sided cards.
#include "printui/dlgmengendruck.h"

#include "fields/card/layoutkarte.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"
#include "platform/printer.h"
#include "printui/printersetup.h"
#include "widgets/appservices.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Builds the quantity-print dialog and hands its answers back to the caller. Execute creates the
// dialog on the stack, fills it through Prepare, runs it modally and copies the values out through
// Finish only after OK. Printer changes do not wait for OK: they act at once on the shared printer
// object from OrvPrinters. They run through printerStep, which puts the card's orientation back
// afterwards and turns an EPrinter into a message. FFilling marks the times when the printer list
// changes by code and not by the user.
constexpr int MengenDruckHelpContext = 115;

QLabel* wrappedLabel(const QString& Text, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TDlgMengenDruck::TDlgMengenDruck(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgMengenDruck"));
    setWindowTitle(QStringLiteral("Mengendruck:"));
    SetHelpContext(this, MengenDruckHelpContext);
    auto* layout = new QVBoxLayout(this);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* kopienLabel = new QLabel(QStringLiteral("&Anzahl der gewünschten Kopien:"), panel);
    IIKopien = new TIntInput(panel);
    IIKopien->setObjectName(QStringLiteral("IIKopien"));
    // One copy is both the lower limit and the starting value; Prepare later replaces the value
    // with the caller's number.
    IIKopien->SetMin(1);
    IIKopien->SetValue(1);
    // The input has no size of its own: room for a few digits and its buttons.
    IIKopien->setFixedSize(ScaleToDpi(60), ScaleToDpi(24));
    kopienLabel->setBuddy(IIKopien);
    grid->addWidget(kopienLabel, 0, 0);
    grid->addWidget(IIKopien, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Der Druck erfolgt auf: "), panel), 1, 0, 1, 2);
    CBPrinter = new TDataComboBox(panel);
    CBPrinter->setObjectName(QStringLiteral("CBPrinter"));
    CBPrinter->setMinimumWidth(260);
    BtnEinrichten = new TImgButton(panel);
    BtnEinrichten->setObjectName(QStringLiteral("BtnEinrichten"));
    BtnEinrichten->setText(QStringLiteral("Drucker einrichten ..."));
    grid->addWidget(CBPrinter, 2, 0);
    grid->addWidget(BtnEinrichten, 2, 1);
    layout->addWidget(panel);

    GBSortierung = new TOrvGroupBox(this);
    GBSortierung->setObjectName(QStringLiteral("GBSortierung"));
    GBSortierung->setTitle(QStringLiteral("Art der Sortierung:"));
    auto* sort = new QVBoxLayout(GBSortierung);
    RBUnsortiert = new QRadioButton(QStringLiteral("&Unsortiert"), GBSortierung);
    RBUnsortiert->setObjectName(QStringLiteral("RBUnsortiert"));
    RBSortiert = new QRadioButton(QStringLiteral("&Druckreihenfolge: V-R V-R V-R ..."), GBSortierung);
    RBSortiert->setObjectName(QStringLiteral("RBSortiert"));
    sort->addWidget(RBUnsortiert);
    sort->addWidget(wrappedLabel(
        QStringLiteral("Zunächst wird die Vorderseite in der gewünschten Anzahl und dann erst die Rückseite "
                       "ausgedruckt. Dabei wird - wenn möglich - die \"Kopie-Funktion\" des Druckers ausgenutzt."),
        GBSortierung));
    sort->addWidget(RBSortiert);
    sort->addWidget(wrappedLabel(
        QStringLiteral("Da bei dieser Funktion jede Seite für jede Kopie erneut aufbereitet und an den Drucker "
                       "gesendet werden muss, kann dies wesentlich länger dauern als \"unsortiert\"."),
        GBSortierung));
    RBUnsortiert->setChecked(true);
    // The sorting only concerns cards with a back, so the group stays disabled until Prepare
    // learns that the card is two-sided.
    GBSortierung->SetEnabled(false);
    layout->addWidget(GBSortierung);

    auto* buttons = new QHBoxLayout;
    BtnOK = new TImgButton(this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetKind(bkOK);
    BtnCancel = new TImgButton(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetKind(bkCancel);
    ImgButton1 = new TImgButton(this);
    ImgButton1->setObjectName(QStringLiteral("ImgButton1"));
    ImgButton1->SetKind(bkHelp);
    // Without a modal result a click on the help button leaves the dialog running; its handler
    // only opens the help page.
    ImgButton1->SetModalResult(mrNone);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(ImgButton1);
    layout->addLayout(buttons);
    IIKopien->SetCancelButton(BtnCancel);

    // The combo box signals index changes made by code as well. Without the FFilling check,
    // clearing and refilling the list would select printers on the shared printer object and run
    // the warning.
    connect(CBPrinter, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            CBPrinterChange();
    });
    connect(BtnEinrichten, &QAbstractButton::clicked, this, [this] { BtnEinrichtenClick(); });
    connect(ImgButton1, &QAbstractButton::clicked, this, [this] { ImgButton1Click(); });
}

bool TDlgMengenDruck::Execute(bool DoppelSeitig, int& Kopien, bool& Sortiert, const TPrinterWarning& Warning,
                              QWidget* Parent)
{
    TDlgMengenDruck dialog(Parent);
    dialog.PrinterWarning = Warning;
    dialog.Prepare(DoppelSeitig, Kopien, Sortiert);
    if (RunModal(&dialog) != mrOk)
        return false;
    dialog.Finish(Kopien, Sortiert);
    return true;
}

// Must run before the dialog is shown. For a one-sided card the incoming Sortiert is ignored and
// "unsorted" is checked, so Finish then returns false: DoppelSeitig = false with Sortiert = true
// comes back after OK as Sortiert = false.
void TDlgMengenDruck::Prepare(bool DoppelSeitig, int Kopien, bool Sortiert)
{
    fillPrinters();
    IIKopien->SetValue(Kopien);
    if (DoppelSeitig) {
        GBSortierung->SetEnabled(true);
        (Sortiert ? RBSortiert : RBUnsortiert)->setChecked(true);
    } else {
        RBUnsortiert->setChecked(true);
        GBSortierung->SetEnabled(false);
    }
}

void TDlgMengenDruck::Finish(int& Kopien, bool& Sortiert) const
{
    Kopien = IIKopien->Value();
    Sortiert = RBSortiert->isChecked();
}

void TDlgMengenDruck::fillPrinters()
{
    TPrinter& printer = *OrvPrinters::Printer();
    // Stays set over clear, the adding of items and setCurrentIndex, since each of these can move
    // the current index.
    FFilling = true;
    CBPrinter->clear();
    for (const QString& name : printer.Printers())
        CBPrinter->AddItem(name, nullptr);
    // The items are added in the order of Printers(), so a row number is also a printer index.
    // CBPrinterChange relies on this when it passes the row straight to SetPrinterIndex; sorting
    // or filtering the list would select the wrong printer.
    CBPrinter->setCurrentIndex(printer.PrinterIndex());
    FFilling = false;
}

void TDlgMengenDruck::restoreOrientation()
{
    // With no card layout loaded there is no orientation to put back, and the printer keeps its
    // own.
    if (const TLayoutKarte* karte = GetLayoutKarte())
        OrvPrinters::Printer()->SetOrientation(karte->GetOrientation());
}

void TDlgMengenDruck::printerStep(const std::function<void()>& Step)
{
    // A printer error shows as the program's message; the dialog stays open.
    try {
        // When Step throws, the orientation is not put back, because control jumps straight to the
        // handler. Only EPrinter is handled here; other exceptions pass on to the caller.
        Step();
        restoreOrientation();
    } catch (const EPrinter& e) {
        if (TUserMessageService* messages = UserMessageService())
            messages->ShowError(e.Message());
    }
}

void TDlgMengenDruck::CBPrinterChange()
{
    printerStep([this] {
        OrvPrinters::Printer()->SetPrinterIndex(CBPrinter->currentIndex());
        if (PrinterWarning)
            PrinterWarning(false);
    });
}

void TDlgMengenDruck::BtnEinrichtenClick()
{
    printerStep([this] {
        // The warning runs with True before the setup and with False after it. A printer error in
        // the setup skips the second call, since printerStep catches it outside this lambda.
        if (PrinterWarning)
            PrinterWarning(true);
        TOrvPrinterSetup setup;
        setup.Execute(this);
        if (PrinterWarning)
            PrinterWarning(false);
    });
    // The setup may have left another printer selected. Refilling outside the step also runs after
    // a reported printer error, so the list shows the printer that is really current.
    fillPrinters();
}

void TDlgMengenDruck::ImgButton1Click()
{
    ShowHelpContext(MengenDruckHelpContext);
}
