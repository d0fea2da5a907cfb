// The area field's dialog: outline and fill, shadow, position and size, snap point.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class QMenu;
class TFeldFlaeche;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraRahmenFuellung;
class TFraSchatten;

class TDlgFeldFlaeche : public TDlgFeldBasis {
    Q_OBJECT
public:
    explicit TDlgFeldFlaeche(QWidget* Parent = nullptr);

    static TDlgFeldFlaeche* Instance();
    // Edits the field in place; PageIndex below 0 opens the page used last. True when accepted with "Übernehmen".
    static bool Execute(TFeldFlaeche* FeldFlaeche, TPreviewBasis* Preview, int PageIndex);
    static void FillPagesMenu(QMenu* Item);
    static TDlgFeldUnit& UnitState();

    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    void ShowFeld() override;
};
