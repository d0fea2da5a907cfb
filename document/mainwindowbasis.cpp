// The program's main window as the document reaches it.
#include "document/mainwindowbasis.h"

TMainWindowBasis* FrmMain = nullptr;
