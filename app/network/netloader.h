// The network module as the program reaches it: loaded from beside the program when first needed.
#pragma once

#include <QString>

class TNetModule;

// The module, loaded on the first call; nullptr when it (or its entry) is missing.
TNetModule* NetModule();
// "die Bibliothek "<file>" fehlt", for the messages of the features that need the module.
QString NetModuleMissingText();
// Tests: the file the next call of NetModule loads ("" for the usual one).
void SetNetModuleForTesting(const QString& FileName);
