// A small dialog asking for one line of text; OK (or Yes) is enabled only while the text is not blank.
#pragma once

#include "widgets/modaldialog.h"

class QLabel;
class QLineEdit;
class TImgButton;

// The query's form: prompt, edit field and two buttons, laid out for the texts it is given.
class TDlgForm : public TModalDialog {
    Q_OBJECT
public:
    // YesNo asks with Yes/No instead of OK/Cancel.
    TDlgForm(const QString& ACaption, const QString& APrompt, const QString& Value, int MinWidth, int MaxLength,
             bool YesNo = false);

    QLabel* Prompt() const { return FPrompt; }
    QLineEdit* Edit() const { return FEdit; }
    TImgButton* BtnOK() const { return FBtnOK; }
    TImgButton* BtnCancel() const { return FBtnCancel; }

private:
    QLabel* FPrompt;
    QLineEdit* FEdit;
    TImgButton* FBtnOK;
    TImgButton* FBtnCancel;
};

// True when the user confirmed; Value then holds the text as typed. Cancel and Escape leave Value unchanged.
bool ExtInputQuery(const QString& ACaption, const QString& APrompt, QString& Value, int MinWidth, int MaxLength);
// The same with Yes/No buttons.
bool ExtInputQueryYesNo(const QString& ACaption, const QString& APrompt, QString& Value, int MinWidth, int MaxLength);
