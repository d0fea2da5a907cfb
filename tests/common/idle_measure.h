// A window left alone, measured by what it asks the event loop for: layout requests, timer events, repaints and all
// events the application delivers meanwhile, per second. Counts, not processor time: a busy machine delivers no more
// of them, so a window judged idle on a quiet machine is judged idle on a loaded one. (What the quiet work costs is
// the benchmarks' business.)
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace fwktest {

// Counts what the application delivers while it lives.
class TEventCount : public QObject {
public:
    TEventCount() { qApp->installEventFilter(this); }
    ~TEventCount() override { qApp->removeEventFilter(this); }
    int LayoutRequests = 0;
    int Timers = 0;
    int Repaints = 0;
    int Events = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        ++Events;
        switch (Event->type()) {
        case QEvent::LayoutRequest: ++LayoutRequests; break;
        case QEvent::Timer: ++Timers; break;
        // One repaint of a window is one update request, however many of its widgets it paints.
        case QEvent::UpdateRequest: ++Repaints; break;
        default: break;
        }
        return false;
    }
};

struct TIdle {
    // A blinking caret fires a timer and repaints twice a second, the web view's engine keeps a few timers of its
    // own; a window that lays itself out, repaints or polls again and again goes far past these.
    static constexpr double MaxTimersPerSecond = 25;
    static constexpr double MaxRepaintsPerSecond = 10;
    static constexpr double MaxEventsPerSecond = 60;

    QString Window;
    int LayoutRequests = 0;
    double Timers = 0;   // per second
    double Repaints = 0; // per second
    double Events = 0;   // per second
    bool Busy() const
    {
        return LayoutRequests > 0 || Timers > MaxTimersPerSecond || Repaints > MaxRepaintsPerSecond
               || Events > MaxEventsPerSecond;
    }
};

// Window shown and left alone: what it settles first (its showing lays it out, a first use fills its caches) does not
// count, the second after it does. Settled is a fifth of a second without a layout request or a repaint; a window
// still busy after five seconds is measured as it is.
inline TIdle MeasureIdle(QWidget* Window, const QString& Name)
{
    Window->show();
    QApplication::setActiveWindow(Window);
    for (int tries = 0; tries < 25; ++tries) {
        TEventCount settling;
        QTest::qWait(200);
        if (settling.LayoutRequests == 0 && settling.Repaints == 0)
            break;
    }
    TEventCount count;
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::qWait(1000);
    const double seconds = std::max<qint64>(elapsed.elapsed(), 1000) / 1000.0;
    return {Name, count.LayoutRequests, count.Timers / seconds, count.Repaints / seconds, count.Events / seconds};
}

// Prints a line per window measured and names the busy ones.
inline QStringList BusyWindows(const QList<TIdle>& Measured)
{
    QStringList busy;
    for (const TIdle& m : Measured) {
        std::printf("%-40s %5d layout requests %6.1f timers %6.1f repaints %6.1f events a second\n",
                    qPrintable(m.Window), m.LayoutRequests, m.Timers, m.Repaints, m.Events);
        if (m.Busy())
            busy << m.Window;
    }
    std::fflush(stdout);
    return busy;
}

} // namespace fwktest
