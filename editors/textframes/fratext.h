// The plain-text frame of form and shape fields: the text in a prompt memo and buttons for its font and characters.
#pragma once

#include "widgets/controlevents.h"

#include <QWidget>

class QGroupBox;
class QTimer;
class TFeldTextBasis;
class TFraSchrift;
class TFraTextInfos;
class TPromptMemo;
class TTextFontButtons;

class TFraText : public QWidget {
    Q_OBJECT
public:
    explicit TFraText(QWidget* Parent = nullptr);
    ~TFraText() override;

    // Binds the live field and the page's font and formatting frames (none owned; either frame may be nil).
    void SetInfos(TFeldTextBasis* OrgFeld, TFraSchrift* FraSchrift, TFraTextInfos* FraTextInfos, const QString& Prompt);
    TFeldTextBasis* OrgFeld() const { return FOrgFeld; }
    QString FontName() const { return FFontName; }

    // After every change the frame made to the field; the text's notice comes 500 ms after the last key.
    TNotifyEvent OnChange;

    QGroupBox* GBText;
    // The font buttons over the memo.
    TTextFontButtons* FontButtons;
    TPromptMemo* MmText;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void createControls();
    void memoChanged();
    void timerFired();
    // Gives a pending text notice now, to the field it belongs to.
    void flushTextNotice();
    void changeNotice();
    void fontChanged();
    void fontRefresh();
    void memoFontRefresh();

    TFeldTextBasis* FOrgFeld = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
    TFraTextInfos* FFraTextInfos = nullptr;
    bool FUpdating = false;
    QString FFontName;
};

// The field's text as a memo shows it (line breaks as "\n") and back (as "\r\n").
QString FieldTextToMemo(const QString& Text);
QString MemoTextToField(const QString& Text);
