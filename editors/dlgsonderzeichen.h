// The character map: a font, narrowed by font classes, and one character of its grid to insert.
#pragma once

#include "editors/fontclasses.h"
#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

class QLabel;
class TCharListBox;
class TImgButton;
class TMyFormTextEdit;
class TMyRichEdit;
class TOrvPanel;

class TDlgSonderzeichen : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgSonderzeichen(QWidget* Parent = nullptr);

    // The program's one instance, made on first use.
    static TDlgSonderzeichen* Instance();

    // A character for a plain text in Fontname. mrOk: Ch holds the character; mrYes: also Fontname the font the
    // user switched to and agreed to take; mrCancel: nothing changed. Symbole offers symbol fonts only.
    static int Execute(QString& Fontname, QChar& Ch, bool Symbole, bool CanFontChange);
    // A character for a rich edit's selection: it takes the font chosen and the character of the code in the
    // ANSI code page. mrOk or mrCancel.
    static int Execute(TMyRichEdit* RichEdit, bool Symbole);
    // A character at the caret of a formatted-text editor, in a part of its own when the font differs.
    static int Execute(TMyFormTextEdit* TextEdit, bool Symbole);

    // The steps of Execute around the modal run.
    void Prepare(const QString& StartFont, bool Symbole, bool CanFontChange);
    int Finish(int Result, QString& Fontname, QChar& Ch);

    QString AktFontname() const { return FFontname; }
    TFontFamilies FontFamilies() const { return FFontFamilies; }

    TOrvPanel* PnSchriftart;
    TFontClassGroup* GBFontFamilies;
    QLabel* Label1;
    TFontNameBox* CBFontname;
    TImgButton* BtnAllFamilies;
    TCharListBox* CharListBox1;
    TImgButton* BtnInsert;
    TImgButton* BtnClose;
    TImgButton* BtnHelp;
    TExtDialog DlgFontChanged;

private:
    void fillFontList();
    void updateInsert();

    TFontFamilies FFontFamilies = 0;
    QString FFontname;
};
