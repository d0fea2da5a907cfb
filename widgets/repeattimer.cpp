// The shared auto-repeat timer of held buttons.
#include "widgets/repeattimer.h"

#include "foundation/errors.h"
#include "widgets/extdialog.h"

#include <QCoreApplication>

TRepeatTimer::TRepeatTimer() : QTimer(QCoreApplication::instance())
{
    // A coarse timer may fire 5 % early; the repeats keep their 400 and 100 ms.
    setTimerType(Qt::PreciseTimer);
    // A failing repeat must not cross the event loop: the timer stops (in Tick) and the user sees the error.
    connect(this, &QTimer::timeout, this, [this] {
        try {
            Tick();
        } catch (const Exception& e) {
            ShowErrorDialog(e.Message());
        } catch (const std::exception& e) {
            ShowErrorDialog(QString::fromUtf8(e.what()));
        }
    });
}

TRepeatTimer& TRepeatTimer::Instance()
{
    // Owned by the application object, so it goes with it at the end.
    static QPointer<TRepeatTimer> instance;
    if (!instance)
        instance = new TRepeatTimer();
    return *instance;
}

void TRepeatTimer::Start(QObject* Button, std::function<void()> Repeat)
{
    FButton = Button;
    FRepeat = std::move(Repeat);
    setInterval(400);
    start();
}

void TRepeatTimer::Release(QObject* Button)
{
    if (FButton == Button)
        stop();
}

void TRepeatTimer::Tick()
{
    setInterval(100);
    if (!FButton || !FRepeat)
        return;
    try {
        FRepeat();
    } catch (...) {
        stop();
        throw;
    }
}
