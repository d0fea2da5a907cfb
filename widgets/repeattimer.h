// The one auto-repeat timer that every held button of the program shares.
#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>

// Bound to the button pressed last: its first repeat comes 400 ms after the press, then one every 100 ms until the
// button stops it at the release. A press on another button takes the timer over.
class TRepeatTimer : public QTimer {
    Q_OBJECT
public:
    static TRepeatTimer& Instance();
    // Binds the button and starts the 400 ms wait; Repeat runs at each tick while the button exists.
    void Start(QObject* Button, std::function<void()> Repeat);
    // Stops the timer when Button holds it.
    void Release(QObject* Button);
    QObject* Button() const { return FButton; }
    // One tick: the next interval becomes 100 ms and the button repeats. A failing repeat stops the timer.
    void Tick();

private:
    TRepeatTimer();
    QPointer<QObject> FButton;
    std::function<void()> FRepeat;
};
