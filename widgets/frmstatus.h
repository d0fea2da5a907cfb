// The status window: one line of text and a progress bar, shown on top while the program does a long piece of work.
#pragma once

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class TExtProgressBar;
class TInfoLabel;
class TOrvPanel;

// While shown it lends its bar to the progress line, which then shows all progress there.
class TFrmStatus : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatus(QWidget* Parent = nullptr);

    // Endless progress, whatever Marquee says.
    void ShowStatus(const QString& Msg, bool Marquee);
    // Counted progress over MaxValue steps (at least one).
    void ShowStatus(const QString& Msg, int MaxValue);
    // Restarts the count, also while shown.
    void InitProgress(int MaxValue);
    void OneStep();
    // Goes to the absolute step; a negative one counts as 0.
    void SetValue(int Value);
    void ChangeText(const QString& Msg);
    // Empties the bar's text and hides the window, without animation when asked.
    void Hide(bool NoAnimation);
    // The hide handler: the bar's marquee off, its position 0, the bar taken back from the progress line.
    void FormHide(QObject* Sender);
    // Whether showing and hiding animate: the desktop's setting for animated tooltips, read at every show.
    bool Animate() const { return FAnimate; }

    TOrvPanel* PnStatus;
    TExtProgressBar* MyProgressBar;
    TInfoLabel* TxtMsg;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void ShowCentred();

    bool FAnimate = false;
    QPropertyAnimation* FFade;
};

// The program's one status window, created at the first call and kept until the program ends.
TFrmStatus& FrmStatus();
