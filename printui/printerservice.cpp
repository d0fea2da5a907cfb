// The printer warning's questions answered by the program's printer.
#include "printui/printerservice.h"

#include "platform/printer.h"

// Every question is passed on to OrvPrinters at the moment of the call, through one shared
// instance that ProgramPrinterService creates on first use and callers must not delete.
bool TProgramPrinterService::PrinterHasDevMode()
{
    return OrvPrinters::PrinterHasDevMode();
}

QString TProgramPrinterService::SelectedPrinterName()
{
    return OrvPrinters::Printer()->PrinterName();
}

bool TProgramPrinterService::SelectFirstNonFaxPrinter()
{
    return OrvPrinters::SelectFirstNonFaxPrinter();
}

TPrinterService* ProgramPrinterService()
{
    static TProgramPrinterService service;
    return &service;
}
