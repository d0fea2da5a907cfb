// Registration points of the services that higher subsystems give the foundation.
#include "foundation/services.h"

namespace {
// Plain pointers without ownership: the registering side keeps its object alive until it has set
// nullptr here. Callers must test for null, and no lock guards these variables.
TProgressService* gProgress = nullptr;
TPrinterService* gPrinter = nullptr;
TFillFolderService* gFillFolders = nullptr;
TUserMessageService* gUserMessages = nullptr;
} // namespace

int ColorDlgHelpContexts[3] = {0, 0, 0};

// Replaces the previous service without deleting it. The setters below work the same way.
void SetProgressService(TProgressService* Service)
{
    gProgress = Service;
}
TProgressService* ProgressService()
{
    return gProgress;
}
void SetPrinterService(TPrinterService* Service)
{
    gPrinter = Service;
}
TPrinterService* PrinterService()
{
    return gPrinter;
}
void SetFillFolderService(TFillFolderService* Service)
{
    gFillFolders = Service;
}
TFillFolderService* FillFolderService()
{
    return gFillFolders;
}
void SetUserMessageService(TUserMessageService* Service)
{
    gUserMessages = Service;
}
TUserMessageService* UserMessageService()
{
    return gUserMessages;
}
