// The program-wide paint mode.
#include "foundation/paintmode.h"

bool PrintOutput = false;
bool AnzeigeEntwurf = false;
TViewSwitches ViewSwitches;
