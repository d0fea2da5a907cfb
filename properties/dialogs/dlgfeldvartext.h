// The variable-text field's dialog: the formatted text with its variables and record bar, font, outline and fill,
// shadow, position and snap point, on the live field with a snapshot that "Verwerfen" restores.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class TFeldVarText;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjVarText;
class TFraRahmenFuellung;
class TFraSchatten;
class TFraSchrift;

class TDlgFeldVarText : public TFeldDialogOf<TDlgFeldVarText, TDlgFeldBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldVarText(QWidget* Parent = nullptr);

    // Edits Feld in place; PageIndex below 0 opens the page used last. True when accepted with "Übernehmen": a new
    // field is then recorded as "neu" and no longer new, a changed one as "geändert". Otherwise the field is as
    // before, its glyphs rebuilt.
    static bool Execute(TFeldVarText* Feld, TPreviewBasis* Preview, int PageIndex);

    TFraObjVarText* FraObjVarText;
    TFraSchrift* FraSchrift;
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    void ShowFeld() override;
    void BeforeModal() override;
    void RestoreFeld() override;
    // Only the focused number input is asked: closing through the title bar discards unasked.
    bool FormCloseQuery(int Result) override;
    void done(int Result) override;
    void DlgBtnClick(QObject* Sender, TFraDlgBtnType BtnType) override;

private:
    TFeldVarText* varFeld() const;
};
