// The frame field's dialog: the frame's kind and settings, the inner fill, position and size, snap point.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class TFeldRahmen;
class TFraEinrastpunkt;
class TFraInnereFuellung;
class TFraLageGroesse;
class TFraObjRahmen;

class TDlgFeldRahmen : public TFeldDialogOf<TDlgFeldRahmen, TDlgFeldBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldRahmen(QWidget* Parent = nullptr);

    static bool Execute(TFeldRahmen* FeldRahmen, TPreviewBasis* Preview, int PageIndex);

    TFraObjRahmen* FraObjRahmen;
    TFraInnereFuellung* FraInnereFuellung;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    void ShowFeld() override;
    void ResetFeld() override;
    // Without a layout view nothing is repainted and nothing enabled.
    void DoChanged(bool Repaint) override;
};
