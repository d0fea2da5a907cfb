// The program's progress bar: range and steps, a text over the bar, the error and paused states and the marquee.
#pragma once

#include <QTimer>
#include <QWidget>

enum TProgressBarOrientation { pbHorizontal, pbVertical };
enum TProgressBarState { pbsNormal, pbsError, pbsPaused };

class TExtProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TExtProgressBar(QWidget* Parent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    // Max below Min raises EInvalidOperation "Eigenschaft TExtProgressBar außerhalb des zulässigen Bereichs";
    // the stored values then stay.
    void SetMin(int Value) { SetRange(Value, FMax); }
    void SetMax(int Value) { SetRange(FMin, Value); }
    void SetRange(int Min, int Max);
    int Position() const { return FPosition; }
    // Kept within Min .. Max.
    void SetPosition(int Value);
    int Step() const { return FStep; }
    void SetStep(int Value) { FStep = Value; }
    // Advances by Step, starting over at Min past Max.
    void StepIt();
    void StepBy(int Delta);

    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation Value);
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value);
    bool SmoothReverse() const { return FSmoothReverse; }
    void SetSmoothReverse(bool Value) { FSmoothReverse = Value; }
    bool Marquee() const { return FMarquee; }
    void SetMarquee(bool Value);
    bool AnimateMarquee() const { return FAnimate; }
    void SetAnimateMarquee(bool Value);
    // Milliseconds per marquee step; 0 is the default of 10.
    unsigned MarqueeInterval() const { return FInterval; }
    void SetMarqueeInterval(unsigned Value);
    TProgressBarState State() const { return FState; }
    void SetState(TProgressBarState Value);
    QString Text() const { return FText; }
    // Drawn bold and centred over the bar; empty draws nothing.
    void SetText(const QString& Value);

    // The marquee block: a quarter of the bar, moved one pixel per step; it re-enters from the left.
    int MarqueePos() const { return FMarqueePos; }
    void MarqueeStep();
    bool MarqueeRunning() const { return FTimer.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void UpdateMarquee();
    QRect Track() const;

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
    TProgressBarOrientation FOrientation = pbHorizontal;
    bool FSmooth = false;
    bool FSmoothReverse = false;
    bool FMarquee = false;
    bool FAnimate = false;
    unsigned FInterval = 0;
    TProgressBarState FState = pbsNormal;
    QString FText;
    int FMarqueePos = 0;
    // The marquee runs on the GUI thread: no painting from another thread.
    QTimer FTimer;
};
