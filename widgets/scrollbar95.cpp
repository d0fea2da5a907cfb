// A scroll bar with a page size over QScrollBar: its own range and page, scroll codes from Qt's actions.
#include "widgets/scrollbar95.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

TScrollBar95::TScrollBar95(Qt::Orientation Orientation, QWidget* Parent) : QScrollBar(Orientation, Parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSingleStep(1);
    updateRange();
    connect(this, &QAbstractSlider::actionTriggered, this, &TScrollBar95::onAction);
    connect(this, &QAbstractSlider::sliderReleased, this, &TScrollBar95::onSliderReleased);
}

void TScrollBar95::updateRange()
{
    // Qt's value runs over the first positions of every full page; Windows' page size does the same.
    const bool was = FApplying;
    FApplying = true;
    setRange(FMin, std::max(FMin, FMax - FPageSize + 1));
    setPageStep(std::max(FPageSize, 1));
    FApplying = was;
}

void TScrollBar95::SetMin(int Value)
{
    if (Value == FMin)
        return;
    FMin = Value;
    updateRange();
}

void TScrollBar95::SetMax(int Value)
{
    if (Value == FMax)
        return;
    if (Value - FPageSize + 1 < Position())
        SetPosition(Value - FPageSize + 1);
    FMax = Value;
    updateRange();
}

void TScrollBar95::SetPageSize(int Value)
{
    Value = std::max(Value, 0);
    if (Value == FPageSize)
        return;
    const int before = Position();
    FPageSize = Value;
    updateRange();
    // The range pulled the position in: the new one is announced as a set position.
    if (value() != before)
        SetPosition(value());
}

void TScrollBar95::SetPosition(int Value)
{
    Value = std::max(Value, FMin);
    Scroll(scPosition, Value);
    FApplying = true;
    setValue(Value);
    FApplying = false;
}

void TScrollBar95::SetLargeChange(int Value)
{
    FLargeChange = std::max(Value, 1);
}

void TScrollBar95::SetFocus(bool Value)
{
    FFocus = Value;
    setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus);
}

void TScrollBar95::Scroll(TScrollCode ScrollCode, int& ScrollPos)
{
    if (FMax < FPageSize)
        ScrollPos = 0;
    else if (ScrollPos > lastPosition())
        ScrollPos = lastPosition();
    if (OnScroll)
        OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar95::userScroll(TScrollCode Code, int Pos)
{
    Scroll(Code, Pos);
    if (Pos != sliderPosition()) {
        FApplying = true;
        setSliderPosition(Pos);
        FApplying = false;
    }
}

void TScrollBar95::onAction(int Action)
{
    if (FApplying)
        return;
    const int current = value();
    TScrollCode code;
    int pos = sliderPosition();
    switch (Action) {
    case SliderSingleStepAdd: code = scLineDown; break;
    case SliderSingleStepSub: code = scLineUp; break;
    // The large change, not Qt's page step (which shows the thumb's size), is a page click's step.
    case SliderPageStepAdd: code = scPageDown, pos = std::min(current + FLargeChange, maximum()); break;
    case SliderPageStepSub: code = scPageUp, pos = std::max(current - FLargeChange, minimum()); break;
    case SliderToMinimum: code = scTop; break;
    case SliderToMaximum: code = scBottom; break;
    case SliderMove: code = scTrack; break;
    default: return;
    }
    if (code != scTrack)
        FStepped = true;
    userScroll(code, pos);
}

void TScrollBar95::onSliderReleased()
{
    userScroll(scPosition, value());
    userScroll(scEndScroll, value());
}

void TScrollBar95::mousePressEvent(QMouseEvent* Event)
{
    FStepped = false;
    QScrollBar::mousePressEvent(Event);
}

void TScrollBar95::mouseReleaseEvent(QMouseEvent* Event)
{
    const bool down = isSliderDown();
    QScrollBar::mouseReleaseEvent(Event);
    if (FStepped && !down) {
        FStepped = false;
        userScroll(scEndScroll, value());
    }
}

void TScrollBar95::wheelEvent(QWheelEvent* Event)
{
    // A horizontal bar also follows the plain wheel; a vertical one leaves a sideways swipe to its parents.
    const QPoint delta = Event->angleDelta();
    if (!isEnabled() || (delta.y() == 0 && (orientation() == Qt::Vertical || delta.x() == 0))) {
        Event->ignore();
        return;
    }
    Event->accept();
    // One small change per whole notch, then one end of the scroll for the steps of this turn.
    const int notches = FWheel.AddEither(Event);
    if (notches == 0)
        return;
    for (int i = 0; i < std::abs(notches); ++i) {
        const int pos =
            notches < 0 ? std::min(value() + SmallChange(), maximum()) : std::max(value() - SmallChange(), minimum());
        userScroll(notches < 0 ? scLineDown : scLineUp, pos);
    }
    userScroll(scEndScroll, value());
}
