// A user's input as the window system delivers it, for the test programs with widgets: clicks, moves, keys, typing
// and context menus go to the widget's top-level window, which hands them on as on a desktop: to the widget under
// the pointer or the one holding the mouse, with focus by click, tracking, the shortcut path and the focus widget's
// keys. Handlers are never called directly, so what a control does only for a real user is tested too.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace fwktest {

// The window Widget shows in, made to exist.
inline QWindow* windowOf(QWidget* Widget)
{
    QWidget* top = Widget->window();
    if (!top->windowHandle())
        top->winId();
    return top->windowHandle();
}

// Pos of Widget in its window (the widget's middle when Pos is left out).
inline QPoint pointInWindow(QWidget* Widget, QPoint Pos = QPoint(-1, -1))
{
    if (Pos == QPoint(-1, -1))
        Pos = Widget->rect().center();
    return Widget->mapTo(Widget->window(), Pos);
}

inline void pressThroughWindow(QWidget* Widget, QPoint Pos = QPoint(-1, -1), Qt::MouseButton Button = Qt::LeftButton,
                               Qt::KeyboardModifiers Keys = {})
{
    QTest::mousePress(windowOf(Widget), Button, Keys, pointInWindow(Widget, Pos));
}

inline void releaseThroughWindow(QWidget* Widget, QPoint Pos = QPoint(-1, -1), Qt::MouseButton Button = Qt::LeftButton,
                                 Qt::KeyboardModifiers Keys = {})
{
    QTest::mouseRelease(windowOf(Widget), Button, Keys, pointInWindow(Widget, Pos));
}

inline void clickThroughWindow(QWidget* Widget, QPoint Pos = QPoint(-1, -1), Qt::MouseButton Button = Qt::LeftButton,
                               Qt::KeyboardModifiers Keys = {})
{
    QTest::mouseClick(windowOf(Widget), Button, Keys, pointInWindow(Widget, Pos));
}

// A move to Pos of Widget with the buttons held as the earlier presses left them (none after a click): without a
// button it reaches only a widget that tracks the mouse, or the one holding it.
inline void moveThroughWindow(QWidget* Widget, QPoint Pos = QPoint(-1, -1))
{
    QTest::mouseMove(windowOf(Widget), pointInWindow(Widget, Pos));
}

// A key pressed and released in the window Widget shows in: the window's focus widget gets it, after the shortcuts
// had their say.
inline void keyThroughWindow(QWidget* Widget, Qt::Key Key, Qt::KeyboardModifiers Keys = {})
{
    QTest::keyClick(windowOf(Widget), Key, Keys);
}

// Text typed a character at a time into the window Widget shows in.
inline void typeThroughWindow(QWidget* Widget, const QString& Text)
{
    QWindow* window = windowOf(Widget);
    for (const QChar c : Text) {
        const QChar upper = c.toUpper();
        const Qt::Key key = upper.unicode() < 0x80 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, window, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, key, QString(c), Qt::NoModifier);
    }
}

// The context menu asked for at Pos of Widget by a right click: the window makes the menu's event of it.
inline void contextMenuByMouse(QWidget* Widget, QPoint Pos = QPoint(-1, -1))
{
    clickThroughWindow(Widget, Pos, Qt::RightButton);
}

// The context menu asked for with the Menu key in the window Widget shows in: the key, then the menu's event the
// window system makes of it, for the window's focus widget at its middle, travelling up to the parents while none
// takes it.
inline void contextMenuByKey(QWidget* Widget)
{
    keyThroughWindow(Widget, Qt::Key_Menu);
    QWidget* target = Widget->window()->focusWidget() ? Widget->window()->focusWidget() : Widget->window();
    const QPoint local = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, local, target->mapToGlobal(local));
    QSpontaneKeyEvent::setSpontaneous(&event);
    event.setAccepted(false);
    QApplication::instance()->notify(target, &event);
}

} // namespace fwktest
