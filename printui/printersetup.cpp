// The printer setup over the print dialog: it opens on the program's printer and hands the choice back to it.
#include "printui/printersetup.h"

#include "platform/printchoices.h"
#include "platform/printer.h"
#include "platform/systemprinters.h"
#include "widgets/modaldialog.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>

TOrvPrinterSetup::TOrvPrinterSetup() = default;
TOrvPrinterSetup::~TOrvPrinterSetup() = default;

bool TOrvPrinterSetup::Execute(QWidget* Parent)
{
    const std::unique_ptr<QPrintDialog> dialog = PassSettingsToSetupDialog(Parent);
    const bool confirmed = RunModal(dialog.get()) == QDialog::Accepted;
    if (confirmed)
        TakeSettingsFromSetupDialog();
    FDialogPrinter.reset();
    return confirmed;
}

std::unique_ptr<QPrintDialog> TOrvPrinterSetup::PassSettingsToSetupDialog(QWidget* Parent)
{
    TPrinter& printer = *OrvPrinters::Printer();
    const QString name = printer.PrinterName();
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // The PDF printer is the program's own: the dialog then opens on the system's default queue.
    FDialogPrinter = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                   : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (const TDevMode* dm = printer.DevMode())
        DevModeToQPrinter(*dm, *FDialogPrinter);

    FPassedLayout = FDialogPrinter->pageLayout();
    FPropertiesOpened = false;

    auto dialog = std::make_unique<QPrintDialog>(FDialogPrinter.get(), Parent);
    // Only printer and settings are chosen here: no page range, no print to file, no copies.
    dialog->setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabs")))
        if (QWidget* copies = dialog->findChild<QWidget*>(QStringLiteral("copiesTab")))
            tabs->setTabVisible(tabs->indexOf(copies), false);
    // The program's printer keeps printer, paper, orientation, colour and two-sided printing: what else the
    // printer's properties offer would never reach a job.
    OfferOnlyCarriedChoices(*dialog, dcMargins | dcPagesPerSheet | dcJobOptions | dcDriverOptions);
    // The dialog sets up the printer and prints nothing: its title and accept button say so.
    dialog->setWindowTitle(QStringLiteral("Drucker einrichten"));
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok))
            accept->setText(QStringLiteral("OK"));
    if (auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties")))
        QObject::connect(properties, &QPushButton::clicked, [this] { FPropertiesOpened = true; });
    return dialog;
}

void TOrvPrinterSetup::TakeSettingsFromSetupDialog()
{
    TPrinter& printer = *OrvPrinters::Printer();
    const QString name = FDialogPrinter->printerName();
    const int index = int(printer.Printers().indexOf(name));
    // A printer the program does not list (none chosen in the dialog) keeps the printer and takes the settings.
    if (index >= 0 && index != printer.PrinterIndex())
        printer.SetPrinterIndex(index);
    // Paper and orientation are set in the dialog's page settings only; without them the dialog hands back the
    // queue's default paper, so what it was given stands.
    if (!FPropertiesOpened) {
        FDialogPrinter->setPageSize(FPassedLayout.pageSize());
        FDialogPrinter->setPageOrientation(FPassedLayout.orientation());
    }
    QString device, driver, port;
    TDevMode dm;
    printer.GetPrinter(device, driver, port, dm);
    DevModeFromQPrinter(*FDialogPrinter, dm);
    printer.SetPrinter(device, driver, port, &dm);
    printer.ApplyDevMode();
}
