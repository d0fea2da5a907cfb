// What the foundation's printer warning needs of the program's printer, served by that printer.
#pragma once

#include "foundation/services.h"

class TProgramPrinterService : public TPrinterService {
public:
    bool PrinterHasDevMode() override;
    QString SelectedPrinterName() override;
    bool SelectFirstNonFaxPrinter() override;
};

// The one service of the program; the program registers it at start (SetPrinterService).
TPrinterService* ProgramPrinterService();
