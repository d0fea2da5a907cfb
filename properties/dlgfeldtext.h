// The text field's dialog: its page of shown information with the fixed text, on the live field with a snapshot that
// "Verwerfen" restores and "Übernehmen" records as one undo step.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class QPlainTextEdit;
class TFeldText;
class TImgSpeedBtn;

class TDlgFeldText : public TFeldDialogOf<TDlgFeldText, TDlgFeldBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldText(QWidget* Parent = nullptr);

    // Edits Feld in place; PageIndex below 0 opens the page used last. True when the user accepted: a new field is
    // then recorded as "neu" and no longer new, a changed one as "geändert". Otherwise the field is as before.
    static bool Execute(TFeldText* Feld, TPreviewBasis* Preview, int PageIndex);

    QPlainTextEdit* MmFixText;
    TImgSpeedBtn* BtnUebernehmen;
    TImgSpeedBtn* BtnVerwerfen;

protected:
    void ShowFeld() override;
    void RestoreFeld() override;

private:
    void fixTextChanged();

    bool FShowing = false;
};
