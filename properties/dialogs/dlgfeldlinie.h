// The line field's dialog: the line's kind and pattern, position and size, snap point.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class TFeldLinie;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjLinie;

class TDlgFeldLinie : public TFeldDialogOf<TDlgFeldLinie, TDlgFeldBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldLinie(QWidget* Parent = nullptr);

    static bool Execute(TFeldLinie* FeldLinie, TPreviewBasis* Preview, int PageIndex);

    TFraObjLinie* FraObjLinie;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    void BindFeld() override;
    void ShowFeld() override;
    void ResetFeld() override;
};
