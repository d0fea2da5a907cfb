// The question before a mail merge prints: how many cards, and how the backs of two-sided cards go through.
#pragma once

#include "foundation/programtypes.h"
#include "widgets/modaldialog.h"

class TFormatLabel;
class TImgButton;
class TMyRadioButton;
class TOrvGroupBox;
class TSeriendruckInfo;

class TDlgSeriendruck : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgSeriendruck(QWidget* Parent = nullptr);

    // True when the user chose OK; DuplexPrint is set only then. The count is the source's filtered records,
    // the card's two-sidedness that of the program's card layout.
    static bool Execute(const TSeriendruckInfo& Info, TDuplexPrint& DuplexPrint, QWidget* Parent = nullptr);
    // The steps of Execute around the modal run.
    void Prepare(int Count, bool DoppelSeitig);
    TDuplexPrint Finish() const;

    void RBClick();

    TFormatLabel* TxtInfo;
    TOrvGroupBox* GBDoppel;
    TMyRadioButton* RBSingle;
    TMyRadioButton* RBNormal;
    TMyRadioButton* RBReverse;
    TImgButton* BtnOK;
    TImgButton* BtnCancel;
};
