// Spin button states, repeat and painting; the up-down control's position, associate and steps.
#include "widgets/myupdown.h"

#include "foundation/basics.h"
#include "foundation/errors.h"
#include "foundation/format.h"
#include "widgets/controlhelpers.h"
#include "widgets/repeattimer.h"

#include <QAbstractItemView>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

// TSpinBtn

TSpinBtn::TSpinBtn(QWidget* Parent) : QWidget(Parent)
{
    // Without focus of its own the button leaves the keyboard focus where it was, for instance in
    // the edit beside it.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

// The size depends on the kind, since vertical buttons lie one above the other and horizontal ones
// side by side.
TSpinBtn::TSpinBtn(TSpinBtnKind Kind, QWidget* Parent) : TSpinBtn(Parent)
{
    FBtnKind = Kind;
    if (Kind == sbkVertUp || Kind == sbkVertDown)
        resize(14, 11);
    else
        resize(11, 22);
}

void TSpinBtn::SetState(TSpinBtnState State)
{
    if (State == FBtnState)
        return;
    FBtnState = State;
    update();
}

void TSpinBtn::SetBtnKind(TSpinBtnKind Kind)
{
    SetProperty(this, FBtnKind, Kind);
}

void TSpinBtn::Click()
{
    if (OnClick)
        OnClick();
}

// The click comes on the press, not on the release. FDown stays set until the release and keeps a
// further left press from clicking again; FDragging says that the left button is held.
void TSpinBtn::mousePressEvent(QMouseEvent* Event)
{
    QWidget::mousePressEvent(Event);
    if (!isEnabled())
        return;
    FModifiers = Event->modifiers();
    if (Event->button() == Qt::LeftButton) {
        if (!FDown) {
            FDown = true;
            // The state is set before Click, so a click handler already finds the button pressed.
            FBtnState = sbsPressed;
            Click();
            update();
            if (OnBtnDown)
                OnBtnDown(this, true);
        }
        FDragging = true;
    }
    if (FAutoRepeat) {
        // Repeats only while the button is pressed and holds the mouse: dragged off it, the repeats pause.
        TRepeatTimer::Instance().Start(this, [this] {
            if (FBtnState == sbsPressed && FDragging)
                Click();
        });
    }
}

void TSpinBtn::mouseMoveEvent(QMouseEvent* Event)
{
    QWidget::mouseMoveEvent(Event);
    FModifiers = Event->modifiers();
    // While the mouse is held Qt sends no enter or leave: the move tells whether the pointer is still on the button.
    if (FDragging) {
        // Dragging off the button sets sbsNormal but leaves FDown set, so coming back shows it
        // pressed again and the repeats started by the press go on.
        FMouseInControl = rect().contains(Event->position().toPoint());
        if (isEnabled())
            SetState(FMouseInControl ? (FDown ? sbsPressed : sbsHot) : sbsNormal);
    }
}

void TSpinBtn::mouseReleaseEvent(QMouseEvent* Event)
{
    QWidget::mouseReleaseEvent(Event);
    // Released before the enabled check, so that a button disabled while held still stops
    // repeating.
    TRepeatTimer::Instance().Release(this);
    if (!isEnabled())
        return;
    FDragging = false;
    FDown = false;
    const QPoint p = Event->position().toPoint();
    const bool inside = p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() < height();
    FMouseInControl = inside;
    FBtnState = inside ? sbsHot : sbsNormal;
    update();
    if (OnBtnUp)
        OnBtnUp(this, true);
}

// A disabled button records that the pointer is on it but keeps its state; FMouseInControl also
// filters out repeated enters.
void TSpinBtn::MouseEnter()
{
    if (FMouseInControl)
        return;
    FMouseInControl = true;
    if (isEnabled())
        SetState(FDown ? sbsPressed : sbsHot);
}

void TSpinBtn::MouseLeave()
{
    if (!FMouseInControl)
        return;
    FMouseInControl = false;
    if (isEnabled())
        SetState(sbsNormal);
}

void TSpinBtn::enterEvent(QEnterEvent* Event)
{
    QWidget::enterEvent(Event);
    MouseEnter();
}

void TSpinBtn::leaveEvent(QEvent* Event)
{
    QWidget::leaveEvent(Event);
    MouseLeave();
}

void TSpinBtn::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) {
        // A button enabled again while FDown is set returns to the pressed look.
        FBtnState = !isEnabled() ? sbsDisabled : (FDown ? sbsPressed : sbsNormal);
        update();
    }
}

void TSpinBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = rect();
    // initFrom takes hover and focus from the widget. They are cleared so that FBtnState alone
    // decides the look, and hover is set again below for sbsHot.
    button.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (FBtnState == sbsDisabled)
        button.state &= ~QStyle::State_Enabled;
    if (FBtnState == sbsHot)
        button.state |= QStyle::State_MouseOver;
    button.state |= FBtnState == sbsPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);

    QStyleOption arrow = button;
    arrow.rect = rect().adjusted(2, 2, -2, -2);
    if (FBtnState == sbsPressed)
        arrow.rect.translate(1, 1);
    // FBtnKind is used as the index, so the order of the arrows has to match the values of
    // TSpinBtnKind.
    static constexpr QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                          QStyle::PE_IndicatorArrowRight,
                                                          QStyle::PE_IndicatorArrowLeft};
    style()->drawPrimitive(arrows[FBtnKind], &arrow, &painter, this);
}

// Associates

bool CheckAssociate(QWidget* Control, QWidget* Value, const std::function<QWidget*(QObject* Sibling)>& AssociateOf)
{
    if (!Value)
        return false;
    if (QWidget* parent = Control->parentWidget()) {
        for (QObject* sibling : parent->children())
            if (sibling != Control && AssociateOf(sibling) == Value)
                throw EInvalidOperation(Format(QStringLiteral("%s ist bereits mit %s verknüpft"),
                                               {Value->objectName(), sibling->objectName()}));
    }
    // Both must have the same parent, because the control is placed with the associate's geometry,
    // which is relative to that parent. The checks by class name need no declaration of those
    // classes here.
    if (Value->parentWidget() != Control->parentWidget() || Value->inherits("TMyUpDown")
        || Value->inherits("TCustomUpDownBase") || qobject_cast<QAbstractItemView*>(Value) || Value->inherits("TDBEdit")
        || Value->inherits("TDBMemo"))
        return false;
    return true;
}

// TMyUpDown

TMyUpDown::TMyUpDown(QWidget* Parent) : QWidget(Parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The buttons are children of the control, so Qt deletes them with it.
    FBtnUp = new TSpinBtn(sbkVertUp, this);
    FBtnDown = new TSpinBtn(sbkVertDown, this);
    FBtnUp->OnClick = [this] { UserStep(true); };
    FBtnDown->OnClick = [this] { UserStep(false); };
    // The filter lets eventFilter see the buttons' mouse events and report them as the control's
    // own.
    FBtnUp->installEventFilter(this);
    FBtnDown->installEventFilter(this);
    // As wide as a scroll bar, one and a half of its arrows high.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // An extent of 17 gives 17 by 25.
    resize(extent, extent + extent / 2);
}

int TMyUpDown::CheckValue(int Value) const
{
    // std::clamp requires that the upper bound is not below the lower one. With FMin 10 and FMax 5
    // the result is 10.
    return std::clamp(Value, FMin, std::max(FMin, FMax));
}

// A line edit as associate holds the current value, so its text is read back into FPosition first.
// Text that is no number keeps the last position: after 7, "abc" still gives 7, while " 12 " gives
// 12.
int TMyUpDown::Position()
{
    if (auto* edit = qobject_cast<QLineEdit*>(FAssociate.data())) {
        if (FThousands) {
            FPosition = TextToIntDef(edit->text(), FPosition);
        } else {
            bool ok = false;
            const int value = edit->text().trimmed().toInt(&ok);
            if (ok)
                FPosition = value;
        }
    }
    return FPosition;
}

void TMyUpDown::SetPosition(int Value)
{
    // The text may have been typed since the last read: compare with what it shows now.
    const int current = Position();
    if (Value == current)
        return;
    // The handlers are asked before anything changes; a refusal leaves both the position and the
    // text alone.
    if (!DoCanChange(Value, Value - current))
        return;
    FPosition = Value;
    WriteAssociate(Value);
}

void TMyUpDown::WriteAssociate(int Value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(FAssociate.data()))
        edit->setText(FThousands ? IntToThousandsText(Value) : QString::number(Value));
}

bool TMyUpDown::DoCanChange(int NewValue, int Delta)
{
    // CanChange takes no arguments and reads the proposed value and step from these two fields, so
    // they must be set before it is called.
    FNewValue = NewValue;
    FNewValueDelta = Delta;
    return CanChange();
}

bool TMyUpDown::CanChange()
{
    bool allow = true;
    TUpDownDirection direction;
    // A step that goes further out of the range has no direction. With FMax 100, a step of 1 to
    // 101 gives updNone, but a step of -1 to 105 gives updDown because it leads back.
    if ((FNewValue < FMin && FNewValueDelta < 0) || (FNewValue > FMax && FNewValueDelta > 0))
        direction = updNone;
    else
        direction = FNewValueDelta < 0 ? updDown : (FNewValueDelta > 0 ? updUp : updNone);
    if (OnChanging)
        OnChanging(this, allow);
    // Asked even if OnChanging has refused.
    if (OnChangingEx)
        OnChangingEx(this, allow, FNewValue, direction);
    return allow;
}

void TMyUpDown::Click(TUDBtnType Button)
{
    if (OnClick)
        OnClick(this, Button);
}

// A step made by code: it asks the change handlers but calls neither OnClick nor OnChange, unlike
// UserStep. Wrapping goes straight to FMin: in 0 to 10, 9 plus 3 gives 0, or 10 without FWrap.
void TMyUpDown::ClickUp()
{
    int value = Position() + FIncrement;
    if (!DoCanChange(value, FIncrement))
        return;
    if (FWrap && value > FMax)
        value = FMin;
    FPosition = CheckValue(value);
    WriteAssociate(FPosition);
}

void TMyUpDown::ClickDown()
{
    int value = Position() - FIncrement;
    if (!DoCanChange(value, -FIncrement))
        return;
    // The mirror of ClickUp: in 0 to 10, 1 minus 3 wraps to 10.
    if (FWrap && value < FMin)
        value = FMax;
    FPosition = CheckValue(value);
    WriteAssociate(FPosition);
}

// The step behind the two buttons and the arrow keys. The handlers are asked with the plain sum,
// before wrapping or clamping.
void TMyUpDown::UserStep(bool Up)
{
    const int current = Position();
    const int delta = Up ? FIncrement : -FIncrement;
    if (!DoCanChange(current + delta, delta))
        return;
    int value = current + delta;
    // The number of values in the range, so wrapping keeps the overshoot: in 0 to 10 the span is
    // 11, and 9 plus 3 gives 12 and then 1. A reversed range has no positive span and is not
    // wrapped.
    const int span = FMax - FMin + 1;
    if (value > FMax)
        value = (FWrap && span > 0) ? value - span : FMax;
    else if (value < FMin)
        value = (FWrap && span > 0) ? value + span : FMin;
    // One span may not be enough for a large increment: in 0 to 4, 4 plus 12 gives 16, then 11,
    // and ends at 4.
    value = CheckValue(value);
    // The step has happened when it is reported: the click handler reads the new position.
    WriteAssociate(value);
    FPosition = value;
    // No OnClick if the step ended where it began, as at FMax without FWrap; OnChange comes in
    // either case.
    if (value > current)
        Click(btNext);
    else if (value < current)
        Click(btPrev);
    if (OnChange)
        OnChange(this);
}

void TMyUpDown::SetAssociate(QWidget* Value)
{
    // Checked before the old associate is let go, so an exception leaves the present link intact.
    // Null or an unsuitable widget just detaches.
    const bool take = CheckAssociate(this, Value, [](QObject* sibling) -> QWidget* {
        auto* other = qobject_cast<TMyUpDown*>(sibling);
        return other ? other->Associate() : nullptr;
    });
    if (FAssociate)
        FAssociate->removeEventFilter(this);
    FAssociate = nullptr;
    if (!take)
        return;
    FAssociate = Value;
    Value->installEventFilter(this);
    PlaceBesideAssociate();
    // The control's position replaces the text of the edit, not the other way round.
    if (auto* edit = qobject_cast<QLineEdit*>(Value))
        edit->setText(QString::number(FPosition));
}

void TMyUpDown::SetAlignButton(TUDAlignButton Value)
{
    if (Value == FAlignButton)
        return;
    FAlignButton = Value;
    PlaceBesideAssociate();
}

void TMyUpDown::PlaceBesideAssociate()
{
    if (!FAssociate)
        return;
    const QRect r = FAssociate->geometry();
    // An associate at x 50 and 80 wide puts the control at 130 on the right, or at 33 on the left
    // if the control is 17 wide.
    const int x = FAlignButton == udRight ? r.x() + r.width() : r.x() - width();
    setGeometry(x, r.y(), width(), r.height());
}

void TMyUpDown::SetOrientation(TUDOrientation Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    resize(height(), width());
    // Called directly as well, because swapping equal sides changes no size and brings no
    // resizeEvent.
    ArrangeButtons();
}

void TMyUpDown::ArrangeButtons()
{
    if (FOrientation == udVertical) {
        // An odd height gives its spare pixel to the lower button: 25 is split into 12 and 13.
        const int h = height() / 2;
        FBtnUp->SetBtnKind(sbkVertUp);
        FBtnDown->SetBtnKind(sbkVertDown);
        FBtnUp->setGeometry(0, 0, width(), h);
        FBtnDown->setGeometry(0, h, width(), height() - h);
    } else {
        // Left the step down, right the step up.
        const int w = width() / 2;
        FBtnUp->SetBtnKind(sbkHorzUp);
        FBtnDown->SetBtnKind(sbkHorzDown);
        FBtnDown->setGeometry(0, 0, w, height());
        FBtnUp->setGeometry(w, 0, width() - w, height());
    }
}

void TMyUpDown::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    ArrangeButtons();
}

void TMyUpDown::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    // When the reading direction turns round, the control moves to the other side of its
    // associate.
    if (Event->type() == QEvent::LayoutDirectionChange)
        SetAlignButton(FAlignButton == udLeft ? udRight : udLeft);
}

bool TMyUpDown::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FAssociate && Event->type() == QEvent::KeyPress && FArrowKeys && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            UserStep(key == Qt::Key_Up);
        // False lets the associate handle the key as well.
        return false;
    }
    if (Watched == FBtnUp || Watched == FBtnDown)
        RaiseChildMouseEvent(this, static_cast<QWidget*>(Watched), Event, OnMouseDown, OnMouseMove, OnMouseUp);
    return QWidget::eventFilter(Watched, Event);
}
