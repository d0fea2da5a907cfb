// The rich-text field's dialog: the formatted text in an editor at the field's width, outline and fill, shadow,
// position and snap point.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class TFeldMengenText;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjMengentext;
class TFraRahmenFuellung;
class TFraSchatten;

class TDlgFeldMengenText : public TFeldDialogOf<TDlgFeldMengenText, TDlgFeldBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldMengenText(QWidget* Parent = nullptr);

    // Edits the field in place; PageIndex below 0 opens the page used last. True when accepted with "Übernehmen".
    static bool Execute(TFeldMengenText* FeldMengenText, TPreviewBasis* Preview, int PageIndex);

    TFraObjMengentext* FraObjMengentext;
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    void ShowFeld() override;
    bool FormCloseQuery(int Result) override;
};
