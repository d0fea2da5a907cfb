// A double click as the user makes it, for the test programs with widgets.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace fwktest {

// Press, release, double click and the final release. QTest's double click on a widget ends on the press and
// keeps the button held for every later QTest move, which then reaches the next widget as a drag, not a hover.
inline void doubleClick(QWidget* Widget, QPoint Pos = QPoint(), Qt::KeyboardModifiers Modifiers = {},
                        Qt::MouseButton Button = Qt::LeftButton)
{
    const QPointer<QWidget> alive(Widget);
    QTest::mouseDClick(Widget, Button, Modifiers, Pos);
    if (alive)
        QTest::mouseRelease(Widget, Button, Modifiers, Pos);
    else
        QTestPrivate::qtestMouseButtons.setFlag(Button, false);
}

} // namespace fwktest
