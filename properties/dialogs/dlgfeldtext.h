// The text field's dialog: shown information (fixed or mail-merge text), formatting, effects, font, outline and
// fill, shadow, position and snap point, on the live field with a snapshot that "Verwerfen" restores.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class TFeldText;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjText;
class TFraRahmenFuellung;
class TFraSchatten;
class TFraSchrift;
class TFraSchriftEffekte;
class TFraTextInfos;
class TPromptMemo;

class TDlgFeldText : public TFeldDialogOf<TDlgFeldText, TDlgFeldBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldText(QWidget* Parent = nullptr);

    // Edits Feld in place; PageIndex below 0 opens the page used last. True when the user accepted: a new field is
    // then recorded as "neu" and no longer new, a changed one as "geändert". Otherwise the field is as before.
    static bool Execute(TFeldText* Feld, TPreviewBasis* Preview, int PageIndex);

    TFraObjText* FraObjText;
    TFraTextInfos* FraTextInfos;
    TFraSchriftEffekte* FraSchriftEffekte;
    TFraSchrift* FraSchrift;
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;
    // The fixed-text memo of the first page.
    TPromptMemo* MmFixText;

protected:
    void ShowFeld() override;
    void RestoreFeld() override;
    bool FormCloseQuery(int Result) override;

private:
    TFeldText* textFeld() const;
};
