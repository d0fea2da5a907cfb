// The main window's shared editing state.
#include "app/mainstate.h"

TSeitenTyp AktSeitenTyp = stSeite1;
