// The variable-text frame: the field's formatted text in the formatted-text editor with its formatting bar, the
// data-source fields as variables, the record bar of the mail merge and the text's vertical alignment.
#pragma once

#include "widgets/controlevents.h"

#include <QToolButton>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class TExtDialog;
class TFeldVarText;
class TFraSchrift;
class TMyFormTextEdit;
class TMyFormTextVariable;
class TSerienNavigation;

// A tool button with a third state for a selection whose characters differ: it then shows the style's partially
// checked look. A click leaves the mixed state and toggles as usual.
class TTriStateToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit TTriStateToolButton(QWidget* Parent = nullptr);

    // 0 up, 1 down, 2 mixed.
    int State() const { return FMixed ? 2 : isChecked() ? 1 : 0; }
    void SetState(int Value);
    bool Mixed() const { return FMixed; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void nextCheckState() override;

private:
    bool FMixed = false;
};

class TFraObjVarText : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraObjVarText"); }

    explicit TFraObjVarText(QWidget* Parent = nullptr);
    ~TFraObjVarText() override;

    // Binds the live field and the host's font frame and fills the controls; reports nothing.
    void SetInfos(TFeldVarText* Feld, TFraSchrift* FraSchrift);
    // The field menu, the two mail-merge bars, the record number and the view-mode and record-editor buttons from
    // the data source; nothing while no field is bound. The editor's no-source state is left as it is.
    void UpdateSeriendruck();
    // Fires OnInputChanged.
    void ChangeText();
    // A typed change still waiting for its pause is reported now, as if the pause had passed.
    void FlushTextNotice();
    TFeldVarText* Feld() const { return FFeld; }
    TMyFormTextVariable* VarPart() const { return FVarPart; }

    QWidget* ToolBar1;
    TTriStateToolButton* TBFett;
    TTriStateToolButton* TBKursiv;
    TTriStateToolButton* TBUnterstr;
    TTriStateToolButton* TBGrossBuchstb;
    TTriStateToolButton* TBKapitaelchen;
    QToolButton* TBFarbe;
    QToolButton* TBHgFarbe;
    QToolButton* TBSchrift;
    QComboBox* CBSize;
    QToolButton* TBBereichSchrift;
    TTriStateToolButton* TBLinks;
    TTriStateToolButton* TBZentriert;
    TTriStateToolButton* TBRechts;
    TTriStateToolButton* TBBlock;
    QToolButton* TBSonderzeichen;
    QToolButton* TBSymbol;
    QToolButton* TBTrennstelle;
    QToolButton* TBBullet;
    QToolButton* TBNummern;
    TMyFormTextEdit* TextEdit;
    QLabel* LbVertAusrichtung;
    QComboBox* CBVertAusrichtung;
    TSerienNavigation* SerNav;
    // "Variable ersetzen?": "Ersetzen" answers 6, "Einfügen" 7, "Abbrechen" and closing 2.
    TExtDialog* DlgVarErsetzen;

    // The shown text or its layout changed.
    TNotifyEvent OnTextChanged;
    // The record or the view mode changed: every mail-merge text of the layout must be shown anew.
    TNotifyEvent OnSerChanged;
    TNotifyEvent OnInputChanged;
    // Never fired: the frame has no pages.
    std::function<void(QObject* Sender, int HelpContext)> OnHelpContext;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // A change the editor still delays is reported while its field is the shown one.
    void hideEvent(QHideEvent* Event) override;

private:
    void createToolBar();
    void connectHandlers();
    void UpdateButtons();
    void textEditChange();
    void styleClick(TTriStateToolButton* Button, int Style);
    void alignClick(int Justification);
    void colorClick(bool Background);
    void fontDialogClick();
    void defaultClick();
    void specialCharClick(bool Symbol);
    void hyphenClick();
    // A size text as the selection's size: read with the decimal comma (8 when it is none), 6 to 48.
    void applySize(const QString& Text, bool FocusEditor);
    void fieldClick(int Field);
    void recordChanged();
    void textChanged();

    TFeldVarText* FFeld = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
    TMyFormTextVariable* FVarPart = nullptr;
    bool FUpdating = false;
};
