// The area field's dialog: outline and fill, shadow, position and size, snap point.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class TFeldFlaeche;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraRahmenFuellung;
class TFraSchatten;

class TDlgFeldFlaeche : public TFeldDialogOf<TDlgFeldFlaeche, TDlgFeldBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldFlaeche(QWidget* Parent = nullptr);

    // Edits the field in place; PageIndex below 0 opens the page used last. True when accepted with "Übernehmen".
    static bool Execute(TFeldFlaeche* FeldFlaeche, TPreviewBasis* Preview, int PageIndex);

    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    void ShowFeld() override;
};
