// The form field's dialog: the outline form with its text, formatting, effects, font, outline and fill, shadow,
// position and snap point.
#pragma once

#include "properties/dialogs/dlgfeldtextbasis.h"

class TFeldForm;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjForm;
class TFraRahmenFuellung;
class TFraSchatten;

class TDlgFeldForm : public TFeldDialogOf<TDlgFeldForm, TDlgFeldTextBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldForm(QWidget* Parent = nullptr);

    // Edits the field in place; PageIndex below 0 opens the page used last. True when accepted with "Übernehmen".
    static bool Execute(TFeldForm* FeldForm, TPreviewBasis* Preview, int PageIndex);

    TFraObjForm* FraObjForm;
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    void BindFeld() override;
    void ShowFeld() override;
    void ResetFeld() override;
    void PageControl1Change() override;

private:
    TFeldForm* feld() const;
    void wirePosition();
    bool FShowing = false;
};
