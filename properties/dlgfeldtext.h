// The text field's dialog: its page of shown information with the fixed text, on the live field with a snapshot that
// "Verwerfen" restores and "Übernehmen" records as one undo step.
#pragma once

#include "widgets/modaldialog.h"

#include <memory>

class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TFeldText;
class TPreviewBasis;

class TDlgFeldText : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgFeldText(QWidget* Parent = nullptr);
    ~TDlgFeldText() override;

    // Edits Feld in place; PageIndex below 0 opens the page used last. True when the user accepted: a new field is
    // then recorded as "neu" and no longer new, a changed one as "geändert". Otherwise the field is as before.
    static bool Execute(TFeldText* Feld, TPreviewBasis* Preview, int PageIndex);
    // The dialog's pages added to Item: one entry per page, its index as data.
    static void FillPagesMenu(QMenu* Item);

    QTabWidget* PageControl1;
    QPlainTextEdit* MmFixText;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;

private:
    bool run(TFeldText* Feld, TPreviewBasis* Preview, int PageIndex);
    void fixTextChanged();

    TFeldText* FOrgFeld = nullptr;
    TPreviewBasis* FPreview = nullptr;
    std::unique_ptr<TFeldText> FOldFeld;
    bool FShowing = false;
};
