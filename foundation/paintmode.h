// The paint mode: how fields paint (printed or on screen, draft view) and the view switches of the layout window.
#pragma once

#include "foundation/savedvalues.h"

// Set by printing and the picture export for their whole run: fields then paint directly instead of through
// their cached pictures, unprintable layers are left out and no progress steps are made.
extern bool PrintOutput;
// Draft view while painting: fields show a silver underlay and their type name instead of their content.
// Every paint of the layers sets it from the option "Entwurf" unless the layout is being printed.
extern bool AnzeigeEntwurf;

// View switches of the main window and the layout painter.
struct TViewSwitches {
    bool Entwurf = false;       // draft view
    bool MarkInnere = true;     // inner marks
    bool Lineal = true;         // ruler
    bool MarkDruBereich = true; // unprintable area of the sheet
    bool MarkTrenner = true;    // fold lines
    bool Anschnitte = true;     // sheet bleeds
};
extern TViewSwitches ViewSwitches;

// Puts the paint mode back as it was when the scope ends, so a print run or a test cannot leave it changed.
class TPaintModeGuard : TSavedValues<bool, bool, TViewSwitches> {
public:
    TPaintModeGuard() : TSavedValues(PrintOutput, AnzeigeEntwurf, ViewSwitches) {}
    // Paints as printing does until the scope ends.
    explicit TPaintModeGuard(bool printOutput) : TPaintModeGuard() { PrintOutput = printOutput; }
};
