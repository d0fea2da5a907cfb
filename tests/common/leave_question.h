// Leaves the next question the program asks as a user who does not want to answer it: Escape or the close box,
// sent to the question's own window as the window system sends them.
#pragma once

#include "tests/common/window_input.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

namespace fwktest {

enum class TLeave { Escape, CloseBox };

inline const char* LeaveName(TLeave How)
{
    return How == TLeave::Escape ? "Escape" : "close box";
}

// The window system's close request to a window: the close box, Alt+F4.
inline void requestClose(QWidget* Window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(Window->windowHandle(), &event);
}

// Leaves Question by the gesture; true when it was sent to a window that shows.
inline bool leave(QWidget* Question, TLeave How)
{
    if (!Question || !Question->isVisible() || !Question->windowHandle())
        return false;
    if (How == TLeave::Escape)
        QTest::keyClick(Question->windowHandle(), Qt::Key_Escape);
    else
        requestClose(Question);
    return true;
}

// Watches for the next modal window other than Before: once it shows, runs Inside (while it shows, its loop
// running) and then leaves it by the gesture. Made before the question is asked; lives until the asking returned.
class TQuestionLeaver : public QObject {
public:
    explicit TQuestionLeaver(TLeave How, QWidget* Before = QApplication::activeModalWidget())
        : FHow(How), FBefore(Before)
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { poll(); });
        FTimer.start();
    }
    std::function<void(QWidget*)> Inside;
    // The question's window title, once it showed.
    QString Title;
    bool Left = false;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == FBefore || !modal->isVisible())
            return;
        FTimer.stop();
        Title = modal->windowTitle();
        const QPointer<QWidget> question(modal);
        if (Inside)
            Inside(modal);
        Left = leave(question, FHow);
    }

    TLeave FHow;
    QPointer<QWidget> FBefore;
    QTimer FTimer;
};

} // namespace fwktest
