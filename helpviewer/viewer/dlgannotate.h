// The annotation dialog: the reader's note on the shown topic, saved, deleted, copied or filled from the clipboard.
#pragma once

#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

class QLabel;
class QPlainTextEdit;
class TImgButton;

namespace helpviewer {

enum : int { mrAnnotateSave = mrOk, mrAnnotateCancel = mrCancel, mrAnnotateDelete = mrNo };

class TDlgAnnotate : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgAnnotate(QWidget* parent = nullptr);

    // Shows Text; on "Speichern" Text becomes the memo's text, trimmed. Gives 1 save, 2 cancel, 7 delete.
    int Execute(QString& text);

    QLabel* Label1;
    QPlainTextEdit* MmText;
    TImgButton *BtnSave, *BtnCancel, *BtnDelete, *BtnCopy, *BtnPaste;

private:
    void updateButtons();
    void clipboardChanged();
    bool FInChain = false; // follows the clipboard only while Execute runs
};

// The program's one dialog, made on first use.
TDlgAnnotate& DlgAnnotate();

} // namespace helpviewer
