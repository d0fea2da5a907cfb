// The shape field's dialog: outer form, text and font, formatting, effects, outline and fill, shadow, position
// and snap point.
#pragma once

#include "properties/dialogs/dlgfeldtextbasis.h"

class TFeldShape;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjShape;
class TFraRahmenFuellung;
class TFraSchatten;

class TDlgFeldShape : public TFeldDialogOf<TDlgFeldShape, TDlgFeldTextBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldShape(QWidget* Parent = nullptr);

    // Edits the field in place; PageIndex below 0 opens the page used last. True when accepted with "Übernehmen".
    static bool Execute(TFeldShape* FeldShape, TPreviewBasis* Preview, int PageIndex);

    TFraObjShape* FraObjShape;
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    void ShowFeld() override;
};
