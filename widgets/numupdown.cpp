// The value spinner: edit and up-down in one container, range check on leaving, Escape and the page keys.
#include "widgets/numupdown.h"

#include "foundation/basics.h"

#include <QPainter>
#include <QStyleOption>

// The start size of 62 is the edit's 49 plus the up-down's 13; ResizeControls at the end fits both
// to the frame.
TNumUpDown::TNumUpDown(QWidget* Parent) : QWidget(Parent)
{
    resize(62, 22);
    FNumEdit = new TNumEdit(this);
    FNumEdit->SetAlignment(taRightJustify);
    FNumEdit->setGeometry(0, 0, 49, 22);
    FNumEdit->SetThousands(true);
    // The container draws the frame.
    FNumEdit->SetBorderStyle(TBorderStyle::bsNone);
    FUpDown = new TMyUpDown(this);
    FUpDown->setGeometry(49, 0, 13, 22);
    FUpDown->SetThousands(true);
    FUpDown->SetAssociate(FNumEdit);
    // Focus given to the container lands in the edit, so callers can treat the spinner as one
    // control.
    setFocusProxy(FNumEdit);

    FNumEdit->OnChange = [this](QObject*) { Changed(); };
    FUpDown->OnChange = [this](QObject*) { Changed(); };
    FNumEdit->OnClick = [this](QObject*) {
        if (OnClick)
            OnClick(this);
    };
    FNumEdit->OnDblClick = [this](QObject*) {
        if (OnDblClick)
            OnDblClick(this);
    };
    FNumEdit->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers shift) { EditKeyDown(key, shift); };
    FNumEdit->OnKeyPress = [this](QObject*, QChar& key) {
        if (OnKeyPress)
            OnKeyPress(this, key);
    };
    FNumEdit->OnKeyUp = [this](QObject*, int& key, Qt::KeyboardModifiers shift) {
        if (OnKeyUp)
            OnKeyUp(this, key, shift);
        // The check follows OnKeyUp and reads key again, so a handler that changes the key can
        // keep Return from triggering it.
        if (FAcceptReturn && (key == Qt::Key_Return || key == Qt::Key_Enter))
            RangeCheck();
    };
    // An edit that is blank on entry starts at Min.
    FNumEdit->OnEnter = [this](QObject*) {
        if (FNumEdit->text().trimmed().isEmpty())
            FNumEdit->setText(QString::number(Min()));
    };
    FNumEdit->OnExit = [this](QObject*) { RangeCheck(); };
    FNumEdit->OnMouseDown = ForwardChildMouse(this, FNumEdit, OnMouseDown);
    FNumEdit->OnMouseMove = ForwardChildMouse(this, FNumEdit, OnMouseMove);
    FNumEdit->OnMouseUp = ForwardChildMouse(this, FNumEdit, OnMouseUp);
    FUpDown->OnMouseDown = ForwardChildMouse(this, FUpDown, OnMouseDown);
    FUpDown->OnMouseMove = ForwardChildMouse(this, FUpDown, OnMouseMove);
    FUpDown->OnMouseUp = ForwardChildMouse(this, FUpDown, OnMouseUp);
    FUpDown->OnClick = [this](QObject*, TUDBtnType button) {
        // Remembered for EditKeyDown, which removes the separators at the first editing key after
        // a button step.
        FBtnClicked = true;
        if (!FNumEdit->hasFocus()) {
            FNumEdit->setFocus(Qt::OtherFocusReason);
            FNumEdit->setText(FNumEdit->ValueToText(FNumEdit->Value(), false));
        }
        if (OnBtnClick)
            OnBtnClick(this, button);
    };
    FUpDown->OnChanging = [this](QObject*, bool& allow) {
        if (OnChanging)
            OnChanging(this, allow);
    };
    FUpDown->OnChangingEx = [this](QObject*, bool& allow, int value, TUpDownDirection direction) {
        if (OnChangingEx)
            OnChangingEx(this, allow, value, direction);
    };
    ResizeControls();
}

void TNumUpDown::Changed()
{
    if (OnChange)
        OnChange(this);
    Change();
}

// Restores the link that SetText drops for an empty text. SetValue and a non-empty SetText call it
// first, so the new position reaches the edit again.
void TNumUpDown::BindEdit()
{
    if (FUpDown->Associate() != FNumEdit)
        FUpDown->SetAssociate(FNumEdit);
}

void TNumUpDown::SetValue(int Value)
{
    BindEdit();
    // std::clamp needs an upper bound that is not below the lower one. With Min 10 and Max 5 the
    // inner max raises the upper bound to 10, and every value becomes 10.
    if (FAutoRange)
        Value = std::clamp(Value, Min(), std::max(Min(), Max()));
    FUpDown->SetPosition(Value);
    // The clamped value is kept, so Escape returns to what was shown. Typing, stepping and the
    // page keys do not touch it.
    FOldValue = Value;
}

void TNumUpDown::SetText(const QString& Value)
{
    const QString text = Value.trimmed();
    if (text.isEmpty()) {
        FUpDown->SetAssociate(nullptr);
        FNumEdit->clear();
        return;
    }
    BindEdit();
    bool ok = false;
    // The whole text has to be an integer: "42" sets the position, "42x" empties the edit.
    const int number = text.toInt(&ok);
    if (ok)
        FUpDown->SetPosition(number);
    else
        FNumEdit->clear();
}

void TNumUpDown::SetMin(int Value)
{
    FUpDown->SetMin(Value);
    // Without AutoRange a position below the new minimum stays until RangeCheck or CheckValue
    // looks at it.
    if (FAutoRange && FUpDown->Position() < Value)
        FUpDown->SetPosition(Value);
    FNumEdit->SetMinValue(Value);
}

void TNumUpDown::SetMax(int Value)
{
    FUpDown->SetMax(Value);
    if (FAutoRange && FUpDown->Position() > Value)
        FUpDown->SetPosition(Value);
    FNumEdit->SetMaxValue(Value);
}

void TNumUpDown::SetThousands(bool Value)
{
    FUpDown->SetThousands(Value);
    FNumEdit->SetThousands(Value);
    ResizeControls();
}

void TNumUpDown::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    FReadOnly = Value;
    // Either flag is enough to block typing, so ending read-only mode does not lift NoEditing.
    FNumEdit->setReadOnly(Value || FNoEditing);
    // In a disabled spinner the up-down is left alone, otherwise ending read-only mode would
    // enable its buttons.
    if (isEnabled())
        FUpDown->setEnabled(!Value);
    update();
}

// Blocks typing only; the up-down keeps its state.
void TNumUpDown::SetNoEditing(bool Value)
{
    if (Value == FNoEditing)
        return;
    FNoEditing = Value;
    FNumEdit->setReadOnly(Value);
}

void TNumUpDown::SetShowButtons(bool Value)
{
    if (Value == FShowButtons)
        return;
    FShowButtons = Value;
    FUpDown->setVisible(Value);
    ResizeControls();
}

void TNumUpDown::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    ResizeControls();
    update();
}

// Places both children inside the frame. It runs after a change of size, border, font, separators
// or button visibility, because each child's place is computed here and not by a layout.
void TNumUpDown::ResizeControls()
{
    QRect r = rect();
    // Leaves the one-pixel rim that paintEvent draws the frame in; without it the children would
    // cover the frame.
    if (FBorderStyle == TBorderStyle::bsSingle)
        r.adjust(1, 1, -1, -1);
    if (FShowButtons) {
        // An up-down without a width takes the width of the style's scroll bars.
        if (FUpDown->width() == 0)
            FUpDown->resize(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this), FUpDown->height());
        const int w = FUpDown->width();
        FNumEdit->setGeometry(r.x(), r.y(), r.width() - w, r.height());
        // The buttons grow to 33 pixels at most and are then centred: with y 1 and height 53 they
        // start at (2 + 53 - 33) / 2 = 11.
        if (r.height() > 33)
            FUpDown->setGeometry(r.x() + r.width() - w, (2 * r.y() + r.height() - 33) / 2, w, 33);
        else
            FUpDown->setGeometry(r.x() + r.width() - w, r.y(), w, r.height());
    } else {
        FNumEdit->setGeometry(r);
    }
    FNumEdit->UpdateEditRect();
}

void TNumUpDown::EditKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Escape) {
        FUpDown->SetPosition(FOldValue);
        // A zero key marks Escape as used up, and the early return keeps it from OnKeyDown. The
        // page keys do go on to the handler.
        Key = 0;
        return;
    }
    if (Key == Qt::Key_PageUp) {
        FUpDown->SetPosition(Max());
    } else if (Key == Qt::Key_PageDown) {
        FUpDown->SetPosition(Min());
    } else if (FBtnClicked) {
        // After a button step the separators go before the user edits the number.
        const bool editKey = Key == Qt::Key_Backspace || Key == Qt::Key_End || Key == Qt::Key_Home
                             || Key == Qt::Key_Left || Key == Qt::Key_Right || (Key >= Qt::Key_0 && Key <= Qt::Key_9);
        // "1,234" turns into "1234", so the keystroke works on plain digits.
        if (FUpDown->Thousands() && editKey)
            FNumEdit->setText(QString::number(FNumEdit->Value()));
        // The first key other than Escape and the page keys ends this state, whether or not it
        // edits.
        FBtnClicked = false;
    }
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

// Runs when the edit loses the focus and, with AcceptReturn, when Return is released. Both bounds
// belong to the range.
void TNumUpDown::RangeCheck()
{
    if (FNumEdit->text().isEmpty())
        FNumEdit->SetValue(Min());
    // The user is on the way to the cancel button, so a bad value must not hold the focus here.
    if (FCancelButton && ControlFocusing(FCancelButton))
        return;
    int value = FNumEdit->Value();
    if (value >= Min() && value <= Max())
        return;
    bool accept = false;
    if (OnRangeError) {
        OnRangeError(this, value, accept);
        // What the handler left in value is shown even when it did not accept it.
        FNumEdit->SetValue(value);
    } else {
        PlaySoundType(FSoundOnError);
        // With a range of 0 to 100, 150 becomes 100 and the focus may move on. Without AutoRange
        // the bad value stays and the focus comes back.
        if (FAutoRange) {
            FNumEdit->SetValue(value < Min() ? Min() : Max());
            accept = true;
        }
    }
    if (!accept)
        TakeFocusBack(FNumEdit, false);
}

void TNumUpDown::CheckValue(bool OnlyMax)
{
    if (!OnRangeError)
        return;
    int value = Value();
    const bool out = OnlyMax ? value > Max() : (value < Min() || value > Max());
    if (!out)
        return;
    bool accept = false;
    OnRangeError(this, value, accept);
    // The handler's answer in accept has no effect here. SetValue also makes the result the value
    // for Escape and clamps it with AutoRange.
    SetValue(value);
}

void TNumUpDown::paintEvent(QPaintEvent*)
{
    if (FBorderStyle != TBorderStyle::bsSingle)
        return;
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Sunken;
    if (FReadOnly)
        frame.state |= QStyle::State_ReadOnly;
    // The focus sits in the edit while the container draws the frame, so the state is taken from
    // the edit.
    if (FNumEdit->hasFocus())
        frame.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
}

void TNumUpDown::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    ResizeControls();
}

void TNumUpDown::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) {
        FNumEdit->setEnabled(isEnabled());
        FUpDown->setEnabled(isEnabled());
    } else if (Event->type() == QEvent::FontChange) {
        ResizeControls();
    }
}
