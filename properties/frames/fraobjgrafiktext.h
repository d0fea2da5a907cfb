// The graphic-text frame: the text, its graphic font (new or edited in the font editor), height and line spacing.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class TFeldGrafikText;
class TFloatInput;
class TFraTextFormatierung;
class TGraphicFontBox;
class TPromptMemo;

class TFraObjGrafikText : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraObjGrafikText"); }

    explicit TFraObjGrafikText(QWidget* Parent = nullptr);

    // Binds the live field and the host's formatting frame (either may be nil) and fills the controls. Reports
    // nothing and leaves the field as it is.
    void SetInfos(TFeldGrafikText* Feld, TFraTextFormatierung* TextFormatierung);
    TFeldGrafikText* Feld() const { return FFeld; }
    // The memo shows the text aligned as the field's text info has it now.
    void UpdateAlignment();
    // Text still waiting for the end of typing gets its report now.
    void FlushTextNotice();

    TPromptMemo* MmText;
    QLabel* LbSchrift;
    TGraphicFontBox* CBSchrift;
    QPushButton* BtnSchriftNew;
    QPushButton* BtnSchriftEdit;
    TFloatInput* FIFontSize;
    TFloatInput* FILineSpace;
    QTimer* Timer1;
    TExtDialog MsgRangeError;

    // After every change written to the field; typing reports once, 500 ms after the last key.
    TNotifyEvent OnGrafikTextChanged;
    // Whenever the text of the size or spacing input is edited, before the value is taken.
    TNotifyEvent OnInputChanged;

protected:
    // A pending text notice is given while the field it belongs to is still the shown one.
    void hideEvent(QHideEvent* Event) override;

private:
    void MmTextChange();
    void Timer1Timer();
    void CBSchriftChange();
    void BtnSchriftEditClick();
    void BtnSchriftNewClick();
    // The glyphs are rebuilt and the host hears of it.
    void usualTail();

    TFeldGrafikText* FFeld = nullptr;
    TFraTextFormatierung* FFraTextFormatierung = nullptr;
    bool FUpdating = false;
};
