// The graphic-text field's dialog: text and graphic font, formatting, dancing characters, outline and fill,
// shadow, position and snap point.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class TFeldGrafikText;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjGrafikText;
class TFraRahmenFuellung;
class TFraSchatten;
class TFraTanzendeZeichen;
class TFraTextFormatierung;

class TDlgFeldGrafikText : public TFeldDialogOf<TDlgFeldGrafikText, TDlgFeldBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldGrafikText(QWidget* Parent = nullptr);

    // Edits the field in place; PageIndex below 0 opens the page used last. True when accepted with "Übernehmen".
    static bool Execute(TFeldGrafikText* FeldGrafikText, TPreviewBasis* Preview, int PageIndex);

    TFraObjGrafikText* FraObjGrafikText;
    TFraTextFormatierung* FraTextFormatierung;
    TFraTanzendeZeichen* FraTanzendeZeichen;
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    void ShowFeld() override;

private:
};
