// The text-object frame of text fields: a fixed text or a mail-merge text with protected »Name« references, quick
// font buttons, special characters, conditional hyphens, and the records the layout shows.
#pragma once

#include "widgets/controlevents.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTextEdit;
class QTimer;
class QVBoxLayout;
class TFeldText;
class TFraSchrift;
class TFraTextInfos;
class TMyPageControl;
class TMyTabSheet;
class TOrvPanel;
class TPlaceholderGuard;
class TPromptMemo;
class TSerienNavigation;
class TTextFontButtons;

class TFraObjText : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraObjText"); }

    explicit TFraObjText(QWidget* Parent = nullptr);
    ~TFraObjText() override;

    // Binds the live field and the host's font and formatting frames (none owned) and fills the controls. Fires
    // OnHelpContext only.
    void SetInfos(TFeldText* Feld, TFraSchrift* FraSchrift, TFraTextInfos* FraTextInfos);
    TFeldText* Feld() const { return FFeld; }
    // The data source changed: field menu, bars, record number, and whether the mail-merge editor can be used.
    void UpdateSeriendruck();
    // Both editors align their text as the field does.
    void UpdateAlignment();
    void ChangeText();
    QString FontName() const { return FFontName; }
    // A typing notice still waiting for its pause is given now, as if the pause had passed.
    void FlushTextNotice();

    // The shown text or its font changed (one undo step in the panel); 500 ms after the last keystroke for typing.
    TNotifyEvent OnTextChanged;
    // Another record or view mode: every mail-merge text of the layout is shown anew; no field changed.
    TNotifyEvent OnSerChanged;
    TNotifyEvent OnInputChanged;
    // The text-source page changed, with its help context; also while filling.
    std::function<void(QObject* Sender, int HelpContext)> OnHelpContext;

    TMyPageControl* PCTextQuelle;
    TMyTabSheet* TSFixText;
    TMyTabSheet* TSSerText;
    TPromptMemo* MmFixText;
    TOrvPanel* PnSchrift;
    TTextFontButtons* FontButtons;
    QLabel* LbKeineDatenquelle;
    QTextEdit* RESDText;
    TPlaceholderGuard* SDTextGuard;
    TSerienNavigation* SerNavigation;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void createControls();
    void pageChanged();
    void movePnSchrift();
    void updateSerTab();
    void textEdited(bool SerText);
    void timerFired();
    void textChanged();
    void fontChanged();
    void memoFontRefresh();
    void insertField(int Field);
    void insertIntoActiveEditor(const QString& Text);
    void fillSDText();
    QString sampleText() const;
    bool fixActive() const;

    TFeldText* FFeld = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
    TFraTextInfos* FFraTextInfos = nullptr;
    bool FUpdating = false;
    QString FFontName;
    QVBoxLayout* FFixLayout = nullptr;
    QVBoxLayout* FSerLayout = nullptr;
};
