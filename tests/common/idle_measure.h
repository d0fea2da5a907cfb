// A window left alone, measured: the layout requests and events the application delivers meanwhile and the processor
// time of the GUI thread (the program's workers do not count), in yardsticks of the work clock.
#pragma once

#include "tests/common/work_clock.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace fwktest {

// Milliseconds of processor time of the calling thread.
inline double ThreadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Counts the layout requests and all events the application delivers while it lives.
class TEventCount : public QObject {
public:
    TEventCount() { qApp->installEventFilter(this); }
    ~TEventCount() override { qApp->removeEventFilter(this); }
    int LayoutRequests = 0;
    int Events = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        ++Events;
        if (Event->type() == QEvent::LayoutRequest)
            ++LayoutRequests;
        return false;
    }
};

struct TIdle {
    QString Window;
    int LayoutRequests = 0;
    int Events = 0;
    double Yardsticks = 0;
    // A caret that blinks costs a little; a window that lays itself out again and again costs its processor.
    bool Busy() const { return LayoutRequests > 0 || Yardsticks > 0.5; }
};

// Window shown and left alone: what it settles first (its showing lays it out) does not count, the second after it
// does.
inline TIdle MeasureIdle(QWidget* Window, const QString& Name, const TWorkClock& Clock)
{
    Window->show();
    QApplication::setActiveWindow(Window);
    QTest::qWait(200);
    TEventCount count;
    const double start = ThreadMilliseconds();
    QTest::qWait(1000);
    const double ms = ThreadMilliseconds() - start;
    return {Name, count.LayoutRequests, count.Events, Clock.InYardsticks(ms)};
}

// Prints a line per window measured and names the busy ones.
inline QStringList BusyWindows(const QList<TIdle>& Measured)
{
    QStringList busy;
    for (const TIdle& m : Measured) {
        std::printf("%-40s %5d layout requests %6d events %6.2f yardsticks\n", qPrintable(m.Window), m.LayoutRequests,
                    m.Events, m.Yardsticks);
        if (m.Busy())
            busy << m.Window;
    }
    std::fflush(stdout);
    return busy;
}

} // namespace fwktest
