// A hint window the program drives itself, to say why a disabled control is off; one shared instance.
#pragma once

#include "platform/wintypes.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

// The hint pauses of the whole program, in milliseconds; the hint window takes them when it is made.
struct THintSettings {
    int HintPause = 500;
    int HintShortPause = 50;
    int HintHidePause = 2500;
    TColor HintColor = 0xE0FFFF; // the light yellow of the program's other hints (255, 255, 224)
};
THintSettings& ApplicationHintSettings();

// One single-shot or repeating timer of a clock.
class THintTimer {
public:
    virtual ~THintTimer() = default;
    virtual void Start(int Msec, bool Repeat) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
    virtual int Interval() const = 0;
    std::function<void()> OnTimer;
};

// Makes the hint window's timers: Qt timers by default, a hand-driven clock in tests.
class THintClock {
public:
    virtual ~THintClock() = default;
    virtual std::unique_ptr<THintTimer> NewTimer() = 0;
};
THintClock& QtHintClock();

// Where the pointer is and whether the program may show a hint; the desktop by default.
struct THintPointer {
    std::function<QPoint()> CursorPos;
    // Some window of the program lies under the point.
    std::function<bool(const QPoint&)> OverProgram;
    // The pointer can be read outside the program's windows (not so on Wayland).
    std::function<bool()> CanTrackOutside;
    std::function<bool()> ApplicationActive;
    // Height of the pointer's drawn part below its hot spot.
    std::function<int(const QPoint&)> PointerHeight;
};
THintPointer DesktopHintPointer();

class TMyHintWindow : public QWidget {
    Q_OBJECT
public:
    enum TTimerMode { tmShow, tmHide };

    TMyHintWindow();
    ~TMyHintWindow() override;

    // Shows Text at Control after the pause; BgColor clNone takes HintColor. Nothing happens for the same control.
    void ShowHint(QWidget* Control, const QString& Text, TColor BgColor);
    // Forgets the control, hides the window and stops the timer.
    void Cancel();
    void HideHint();
    void Activate(const QPoint& CursorPos);

    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int Value) { FHintHidePause = Value; }
    int HintShortPause() const { return FHintShortPause; }
    void SetHintShortPause(int Value) { FHintShortPause = Value; }
    int HintPause() const { return FHintPause; }
    void SetHintPause(int Value) { FHintPause = Value; }
    QString HintText() const { return FHintText; }
    QWidget* HintControl() const { return FHintControl; }
    bool HintActive() const { return FHintActive; }
    // The colour the window is painted in right now.
    QColor BackgroundColor() const { return FBackground; }
    TTimerMode TimerMode() const { return FTimerMode; }
    const THintTimer& Timer() const { return *FTimer; }
    // Both replace the running timers; the hint is cancelled first.
    void SetClock(THintClock& Clock);
    void SetPointer(const THintPointer& Pointer) { FPointer = Pointer; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void startTimer(int Msec, TTimerMode Mode);
    void timerFired();
    void watch();
    QSize hintSize(const QString& Text, int MaxWidth) const;

    bool FHintActive = false;
    TColor FHintColor;
    QPointer<QWidget> FHintControl;
    int FHintHidePause;
    int FHintShortPause;
    QString FHintText;
    int FHintPause;
    TTimerMode FTimerMode = tmShow;
    QColor FBackground;
    std::unique_ptr<THintTimer> FTimer;
    // Cancels the hint once the pointer left the program's windows.
    std::unique_ptr<THintTimer> FWatcher;
    THintPointer FPointer;
};

// The program's one hint window, made on first use (after the application object exists).
TMyHintWindow& SharedHintWindow();
