// The main window's editing state that the painter and the window's handlers share.
#pragma once

#include "fields/card/kartentypes.h"

// What the layout window shows: stAussenS the outside spread, stInnenS the inside spread, any other value the current
// area alone.
extern TSeitenTyp AktSeitenTyp;
