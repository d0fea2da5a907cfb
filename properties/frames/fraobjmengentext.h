// The rich-text frame: the formatted text of a quantity-text field in a rich edit at the field's real width, with
// its tool bar, font-size box, ruler and the vertical alignment.
#pragma once

#include "widgets/controlevents.h"

#include <QWidget>

class QLabel;
class QTimer;
class TDataComboBox;
class TFeldMengenText;
class TImgSpeedBtn;
class TMyRichEdit;
class TOrvPanel;
class TOrvScrollBox;
class TRichParaFormat;

class TFraObjMengentext : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraObjMengentext"); }
    // The editor never gets lower than this, whatever little text it holds.
    static constexpr int MinEditorHeight = 132;

    explicit TFraObjMengentext(QWidget* Parent = nullptr);
    ~TFraObjMengentext() override;

    // Binds the live field and loads its text; reports nothing and leaves the field's text as it is.
    void SetInfos(TFeldMengenText* Feld);
    TFeldMengenText* Feld() const { return FFeld; }
    // Fits the editor's client width to the field's inner width in whole millimetres, so the text wraps where it
    // wraps in the field. Posted by the panel after a change of size, distance or area.
    void FitEditorWidth();
    // Puts the caret's neighbourhood into the visible part of the scroll box.
    void KeepCaretVisible();
    // Text still waiting for the end of typing gets its report now.
    void FlushTextNotice();

    TOrvPanel* ToolBar1;
    TImgSpeedBtn* TBFett;
    TImgSpeedBtn* TBKursiv;
    TImgSpeedBtn* TBUnterstr;
    TImgSpeedBtn* TBFarbe;
    TImgSpeedBtn* TBHgFarbe;
    TImgSpeedBtn* TBSchrift;
    TDataComboBox* CBSize;
    TImgSpeedBtn* TBSonderzeichen;
    TImgSpeedBtn* TBSymbol;
    TImgSpeedBtn* TBLinks;
    TImgSpeedBtn* TBZentriert;
    TImgSpeedBtn* TBRechts;
    TImgSpeedBtn* TBBlock;
    TImgSpeedBtn* TBBullet;
    TImgSpeedBtn* TBNummern;
    TRichParaFormat* RPFText;
    TOrvScrollBox* SBMengenText;
    TMyRichEdit* REText;
    QLabel* LbVertAusrichtung;
    TDataComboBox* CBVertAusrichtung;
    QTimer* Timer1;

    // After a change written to the field; typing reports once, 500 ms after the last key.
    TNotifyEvent OnTextChanged;

protected:
    // A pending text notice is given while the field it belongs to is still the shown one.
    void hideEvent(QHideEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void createToolBar();
    void connectHandlers();
    void UpdateCharTools();
    void UpdateParaTools();
    void RETextChange();
    void RETextSelectionChange();
    void growEditor();
    void styleClick(TImgSpeedBtn* Button, int Style);
    void colorClick(bool Background);
    void alignClick(TImgSpeedBtn* Button, int Alignment);
    void numberingClick(TImgSpeedBtn* Button, int Numbering);
    // The size box's text (or a chosen item) as the selection's size: 8 when it is no number.
    void applySize(const QString& Text);
    void fontDialogClick();
    void specialCharClick(bool Symbol);
    void storeAndReport();
    void textChanged();

    TFeldMengenText* FFeld = nullptr;
    bool FUpdating = false;
};
