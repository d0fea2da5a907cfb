// The choice before printing a contents heading: the selected topic alone, or with every topic below it.
#pragma once

#include "widgets/modaldialog.h"

class QRadioButton;
class TImgButton;

namespace helpviewer {

class TDlgPrint : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgPrint(QWidget* parent = nullptr);

    // True when closed with OK; the choice stays for the next run.
    bool Execute(QWidget* owner);
    bool PrintAllTopics() const;

    QRadioButton *RBOnlyCurrent, *RBAllTopics;
    TImgButton *BtnOK, *BtnCancel;
};

// The program's one dialog, made on first use.
TDlgPrint& DlgPrint();

} // namespace helpviewer
