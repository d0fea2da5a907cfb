// Wheel turns counted in whole notches: a touchpad sends a notch in fractions, which add up until they make one.
#pragma once

class QWheelEvent;

class TWheelNotches {
public:
    // One notch of a wheel in Qt's angle units.
    static constexpr int Notch = 120;

    // The whole notches that Delta completes, positive away from the user (up, or left for a sideways swipe); the
    // rest waits for the next turn. Turns back and forth cancel out, as the wheel itself would.
    int Add(int Delta);
    // The vertical turn of a wheel event; a sideways swipe adds nothing.
    int AddVertical(const QWheelEvent* Event);
    // The vertical turn, or the sideways one when the event has no vertical part: for a control that scrolls along
    // one line only, and for Shift with the wheel, which some systems send sideways.
    int AddEither(const QWheelEvent* Event);
    // Forgets a started notch.
    void Reset() { FRest = 0; }

private:
    int FRest = 0;
};
