// Wheel turns and touchpad swipes as the window system delivers them, for the test programs with widgets.
#pragma once

#include <QApplication>
#include <QPoint>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace fwktest {

// A mouse wheel's notch in angle units; a touchpad sends it in pieces of 10 to 40.
constexpr int WheelNotch = 120;

// Turns the wheel by Delta (x sideways, y up) at Pos of Widget: the event goes to the widget under the point and,
// while none takes it, on to its parents, as a real turn does. Answers whether a widget took it.
inline bool turnWheel(QWidget* Widget, QPoint Pos, QPoint Delta, Qt::KeyboardModifiers Keys = {},
                      Qt::ScrollPhase Phase = Qt::NoScrollPhase)
{
    QWidget* target = Widget->childAt(Pos);
    if (!target)
        target = Widget;
    const QPointF local = target->mapFrom(Widget, QPointF(Pos));
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), Delta, Qt::NoButton, Keys, Phase, false);
    // Only an event of the window system travels up to the parents; sendEvent would make it the program's own.
    QSpontaneKeyEvent::setSpontaneous(&event);
    event.setAccepted(false);
    QApplication::instance()->notify(target, &event);
    return event.isAccepted();
}

// The same turn at the middle of Widget.
inline bool turnWheel(QWidget* Widget, QPoint Delta, Qt::KeyboardModifiers Keys = {})
{
    return turnWheel(Widget, Widget->rect().center(), Delta, Keys);
}

} // namespace fwktest
