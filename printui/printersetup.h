// The printer setup: the print dialog on the program's printer and its settings.
#pragma once

#include <QPageLayout>

#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

class TOrvPrinterSetup {
public:
    TOrvPrinterSetup();
    ~TOrvPrinterSetup();

    // Shows the print dialog on the program's printer; True when the user confirmed it, the program's printer
    // then being the printer chosen there with the settings made there. Cancelled, nothing changes.
    bool Execute(QWidget* Parent = nullptr);

private:
    // The dialog on a printer carrying the program printer's settings.
    std::unique_ptr<QPrintDialog> PassSettingsToSetupDialog(QWidget* Parent);
    void TakeSettingsFromSetupDialog();

    std::unique_ptr<QPrinter> FDialogPrinter;
    // Paper and orientation as handed to the dialog, and whether the user opened its page settings.
    QPageLayout FPassedLayout;
    bool FPropertiesOpened = false;
};
