// The clone dialog: how many copies of the selection, in which direction, at which distance.
#pragma once

#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

class QLabel;
class QRadioButton;
class TFloatInput;
class TImgButton;
class TIntInput;

class TDlgKlonen : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgKlonen(QWidget* Parent = nullptr);

    static TDlgKlonen* Instance();
    // True after OK; only then are Kopien, Abstand and Horizontal written. The controls keep their values between
    // calls.
    static bool Execute();

    void RangeError(QObject* Sender, const QString& MinValue, const QString& MaxValue, const QString& NewValue);

    // The results of the last accepted call: copies (1 to 9), distance in tenths of a millimetre, direction.
    int Kopien = 1;
    int Abstand = 0;
    bool Horizontal = true;

    TIntInput* IIKopien;
    QLabel* Label1;
    QRadioButton* RBHorizontal;
    QRadioButton* RBVertikal;
    QLabel* Label2;
    QLabel* Label3;
    TFloatInput* FIAbstand;
    QLabel* Label4;
    TImgButton* BtnOK;
    TImgButton* BtnCancel;
    TExtDialog MsgRangeError;

protected:
    // OK is refused while the focused input holds a value outside its range.
    void done(int Result) override;
};
