// Wheel turns counted in whole notches, with the fractions of a touchpad kept until they make one.
#include "widgets/wheelnotches.h"

#include <QWheelEvent>

int TWheelNotches::Add(int Delta)
{
    FRest += Delta;
    const int notches = FRest / Notch;
    FRest -= notches * Notch;
    return notches;
}

int TWheelNotches::AddVertical(const QWheelEvent* Event)
{
    return Add(Event->angleDelta().y());
}

int TWheelNotches::AddEither(const QWheelEvent* Event)
{
    const QPoint delta = Event->angleDelta();
    return Add(delta.y() != 0 ? delta.y() : delta.x());
}
