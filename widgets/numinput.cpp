// The number inputs' common part: layout, frame and bar, children's events, validation and the exit protocol.
#include "widgets/numinput.h"

#include "foundation/colornames.h"
#include "platform/colors.h"
#include "widgets/extdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

// The derived part does not exist yet while this runs, so nothing here may reach the pure virtuals
// such as ValueF. The handlers wired below reach them only when they fire later.
TCustomInput::TCustomInput(QWidget* Parent, TNumInputEdit* Edit, TCustomUpDownBase* UpDown)
    : QWidget(Parent), FEdit(Edit), FUpDown(UpDown)
{
    resize(62, 24);
    FEdit->setParent(this);
    FUpDown->setParent(this);
    FEdit->SetAlignment(taRightJustify);
    FEdit->SetAutoSelect(false);
    FEdit->SetBorderStyle(TBorderStyle::bsNone);
    FEdit->SetCheckRange(true);
    // The input decides about the range itself when the edit is left.
    FEdit->SetExitRangeCheck(false);
    FEdit->resize(49, 14);
    // Starting geometry only: the first resize event runs AdjustLayout, which places both children
    // anew.
    FUpDown->setGeometry(62 - FUpDown->width(), 0, FUpDown->width(), 22);
    // Focus given to the input lands in the edit, so FocusChanged normally sees a child and has to
    // test for ancestors.
    setFocusProxy(FEdit);
    WireChildren();
    connect(qApp, &QApplication::focusChanged, this, &TCustomInput::FocusChanged);
}

TCustomInput::~TCustomInput()
{
    // Cut first, because clearFocus at the end changes the focus once more and would otherwise
    // raise OnExit from an input being destroyed.
    disconnect(qApp, &QApplication::focusChanged, this, &TCustomInput::FocusChanged);
    // The edit and the spinner outlive this part of the input, and an edit that has the focus still reports its
    // exit as it goes: nothing of theirs may reach the input any more.
    FUpDown->SetAssociate(nullptr);
    // Counterpart of WireChildren: its lambdas capture this, so a handler added there needs its
    // reset here as well.
    FEdit->OnChange = nullptr;
    FEdit->OnClick = nullptr;
    FEdit->OnDblClick = nullptr;
    FEdit->OnEnter = nullptr;
    FEdit->OnExit = nullptr;
    FEdit->OnKeyDown = nullptr;
    FEdit->OnKeyUp = nullptr;
    FEdit->OnKeyPress = nullptr;
    FEdit->OnMouseDown = nullptr;
    FEdit->OnMouseMove = nullptr;
    FEdit->OnMouseUp = nullptr;
    FEdit->OnIncrementChanged = nullptr;
    FUpDown->OnClick = nullptr;
    FUpDown->OnChangeText = nullptr;
    FUpDown->OnChangeValue = nullptr;
    FUpDown->OnChanging = nullptr;
    FUpDown->OnAfterChanging = nullptr;
    FUpDown->OnMouseDown = nullptr;
    FUpDown->OnMouseMove = nullptr;
    FUpDown->OnMouseUp = nullptr;
    // Only after the resets above: an exit handled now would run ValidateValue, which needs ValueF
    // from a derived part that is already gone.
    if (FEdit->hasFocus())
        FEdit->clearFocus();
}

// The lambdas look at the input's own handlers when they fire, not when they are wired, so a form
// may assign or replace OnClick and the like at any time after construction.
void TCustomInput::WireChildren()
{
    FEdit->OnClick = [this](QObject*) {
        if (OnClick)
            OnClick(this);
    };
    FEdit->OnDblClick = [this](QObject*) {
        if (OnDblClick)
            OnDblClick(this);
    };
    FEdit->OnEnter = [this](QObject* sender) { EditEnter(sender); };
    FEdit->OnExit = [this](QObject* sender) { EditExit(sender); };
    FEdit->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        EditKeyDown(sender, key, shift);
    };
    FEdit->OnKeyPress = [this](QObject* sender, QChar& key) { EditKeyPress(sender, key); };
    FEdit->OnKeyUp = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) { EditKeyUp(sender, key, shift); };
    // The children's mouse events are the input's own, in its coordinates.
    FEdit->OnMouseDown = ForwardChildMouse(this, FEdit, OnMouseDown);
    FEdit->OnMouseMove = ForwardChildMouse(this, FEdit, OnMouseMove);
    FEdit->OnMouseUp = ForwardChildMouse(this, FEdit, OnMouseUp);
    FUpDown->OnMouseDown = ForwardChildMouse(this, FUpDown, OnMouseDown);
    FUpDown->OnMouseMove = ForwardChildMouse(this, FUpDown, OnMouseMove);
    FUpDown->OnMouseUp = ForwardChildMouse(this, FUpDown, OnMouseUp);

    FUpDown->OnAfterChanging = [this](QObject*) {
        if (OnAfterChanging)
            OnAfterChanging(this);
    };
    // While the focus moves to the cancel button the handler is not asked and allow keeps the
    // value it came with.
    FUpDown->OnChanging = [this](QObject*, bool& allow) {
        if (!CancelButtonFocusing() && OnChanging)
            OnChanging(this, allow);
    };
    // Change comes first, so the repaint is requested even when no OnChangeText is assigned.
    FUpDown->OnChangeText = [this](QObject*) {
        Change();
        if (OnChangeText)
            OnChangeText(this);
    };
    FUpDown->OnChangeValue = [this](QObject*) { DoChangeValue(); };
    FUpDown->OnClick = [this](QObject*, TUDBtnType button) { SpinButtonClick(button); };
}

// The signal reports every focus move in the application. Only a move across the input's border
// counts: from the edit to the spinner both wasIn and isIn are true and nothing fires.
void TCustomInput::FocusChanged(QWidget* Old, QWidget* Now)
{
    // Window activation and popups give a null side: those are no exits or entries.
    if (!Old || !Now)
        return;
    const bool wasIn = Old == this || isAncestorOf(Old);
    const bool isIn = Now == this || isAncestorOf(Now);
    if (wasIn && !isIn) {
        // Leaving for the cancel button raises no OnExit. The button's Tag property names the
        // input that was left, the same mark EditExit sets.
        if (FCancelButton && Now == FCancelButton) {
            FCancelButton->setProperty("Tag", QVariant::fromValue<QObject*>(this));
            return;
        }
        if (OnExit)
            OnExit(this);
    } else if (!wasIn && isIn && OnEnter) {
        OnEnter(this);
    }
}

bool TCustomInput::CancelButtonFocusing() const
{
    return ControlFocusing(FCancelButton);
}

int TCustomInput::SelStart() const
{
    // selectionStart gives -1 without a selection, so the cursor position stands in for it.
    return FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
}

void TCustomInput::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    FReadOnly = Value;
    // Either flag alone keeps the edit read-only, so clearing ReadOnly does not open an edit that
    // NoEditing still holds.
    FEdit->setReadOnly(Value || FNoEditing);
    // In a disabled input the spinner stays as it is; changeEvent sets it when the input is
    // enabled again.
    if (isEnabled())
        FUpDown->setEnabled(!Value);
    update();
}

void TCustomInput::SetNoEditing(bool Value)
{
    if (Value == FNoEditing)
        return;
    FNoEditing = Value;
    FEdit->setReadOnly(Value);
    FEdit->SetColor(Value ? clBtnFace : clWindow);
    update();
}

void TCustomInput::SetShowButtons(bool Value)
{
    FShowButtons = Value;
    FUpDown->setVisible(Value);
    AdjustLayout();
    FEdit->SetBtnDigit(Value ? 1 : 0);
}

void TCustomInput::SetShowScrollbar(bool Value)
{
    if (Value == FShowScrollbar)
        return;
    FShowScrollbar = Value;
    AdjustLayout();
}

void TCustomInput::SetSBColorMin(TColor Value)
{
    SetProperty(this, FSBColorMin, Value);
}

void TCustomInput::SetSBColorMax(TColor Value)
{
    SetProperty(this, FSBColorMax, Value);
}

void TCustomInput::SetColor(TColor Value)
{
    FEdit->SetColor(Value);
    update();
}

// The base ignores the text and only repaints the bar; turning text into a value is left to the
// overrides.
void TCustomInput::SetText(const QString&)
{
    if (FShowScrollbar)
        update();
}

// Goes through the spinner's position instead of writing to the edit. FOldValue stays as it is, so
// ValueChanged still compares with the value at entry.
void TCustomInput::Escape()
{
    FUpDown->SetPositionF(FOrgValue);
}

// Reports only and leaves the value alone; the handler's answer is not used. With Min 10 and Max
// 50, a 1 typed on the way to 15 passes when OnlyMax is set but is reported otherwise, while 60 is
// reported either way.
void TCustomInput::CheckValue(bool OnlyMax)
{
    if (!OnRangeError)
        return;
    const double value = ValueF();
    const bool out = OnlyMax ? value > FUpDown->MaxF() : (value < FUpDown->MinF() || value > FUpDown->MaxF());
    if (out)
        DoRangeErrorF(value);
}

void TCustomInput::DoChangeValue()
{
    Change();
    if (OnChangeValue)
        OnChangeValue(this);
}

void TCustomInput::SpinButtonClick(TUDBtnType Button)
{
    if (OnBtnClick)
        OnBtnClick(this, Button);
}

void TCustomInput::EditEnter(QObject*)
{
    // Sets the mark for ValueChanged only. FOrgValue is untouched, so Escape after entry still
    // goes back to the last value set or accepted.
    StoreOldValue();
}

// Ends in one of three ways: marked and unchecked towards the cancel button, taken with
// DoChangeValue, or refused with the focus brought back. DoChangeValue runs for each value that
// passes, changed or not.
void TCustomInput::EditExit(QObject*)
{
    if (FEdit->HideSelection())
        FEdit->deselect();
    // Towards the dialog's cancel button nothing is checked, so the dialog stays cancellable.
    if (FCancelButton && CancelButtonFocusing()) {
        FCancelButton->setProperty("Tag", QVariant::fromValue<QObject*>(this));
        return;
    }
    // ValidateValue may itself rewrite the edit, filling a blank or pulling the value into range,
    // so it has to finish before the change is announced.
    if (ValidateValue())
        DoChangeValue();
    else
        TakeFocusBack(FEdit, true);
}

void TCustomInput::EditKeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Escape) {
        // In a dialog, with nothing to restore, the key goes on to the dialog, whose Escape cancels it.
        const bool passOn = !Changed() && qobject_cast<QDialog*>(window());
        Escape();
        // A zero key keeps Escape from travelling further. OnKeyDown does not hear of Escape in
        // either case.
        if (!passOn)
            Key = 0;
        return;
    }
    // The key is not consumed: OnKeyDown still receives it, after the value has been moved.
    if (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown)
        PageTo(Key == Qt::Key_PageUp);
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TCustomInput::EditKeyPress(QObject*, QChar& Key)
{
    // The handler comes first and gets the key by reference, so it can replace Return and thereby
    // prevent the commit below.
    if (OnKeyPress)
        OnKeyPress(this, Key);
    // The order matters, as validation may change the value that is then compared. Entered with 5,
    // Max 10 and AutoRange on, without an OnRangeError handler: 50 and Return becomes 10, which
    // differs from 5 and is announced. A second Return finds 10 equal to 10 and stays silent.
    if (Key == QChar(13) && ValidateValue() && ValueChanged()) {
        DoChangeValue();
        StoreOrgValue();
        // The value taken is the one the next Return compares with, not the one the input was entered with.
        StoreOldValue();
    }
}

void TCustomInput::EditKeyUp(QObject*, int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
    // Runs the whole exit processing although the focus stays where it is. EditExit does not use
    // its sender, so null will do.
    if (FAcceptReturn && (Key == Qt::Key_Return || Key == Qt::Key_Enter))
        EditExit(nullptr);
}

void SetupRangeError(TExtDialog& Message, bool Short)
{
    Message.SetDialogType(mtInformation);
    Message.SetTitle(QStringLiteral("Fehlerhafter Wert!"));
    Message.SetInfo({Short ? QStringLiteral("Der eingegeben Wert muss") : QStringLiteral("Der eingegebene Wert muss"),
                     QStringLiteral("zwischen %s und %s liegen!")});
    Message.SetBtnSystem({mbOK});
}

// The handler keeps a reference, not a copy: Message must live as long as any input that has this
// handler assigned.
TInputRangeError ShowRangeError(TExtDialog& Message)
{
    return [&Message](QObject*, const QString& MinValue, const QString& MaxValue, const QString&) {
        Message.ExecuteParams(QStringList{MinValue, MaxValue});
    };
}

// True means the edit now holds a value that may be taken, possibly not the one typed; False means
// it was refused and the user has been told.
bool TCustomInput::ValidateValue()
{
    // A blank becomes the minimum before the value is read, so it passes the range test below.
    if (FEdit->text().isEmpty())
        SetEditValueF(FUpDown->MinF());
    const double value = ValueF();
    const double min = FUpDown->MinF();
    const double max = FUpDown->MaxF();
    if (value >= min && value <= max)
        return true;
    // A handler that reports the error settles the matter: the value is refused even with
    // AutoRange on, and neither sound nor built-in message follows.
    if (DoRangeErrorF(value))
        return false;
    PlaySoundType(FSoundOnError);
    if (!FAutoRange) {
        // A value refused without a word leaves the user stuck in the input: it says what it takes.
        TExtDialog message;
        SetupRangeError(message, false);
        message.ExecuteParams(QStringList{ValueText(min), ValueText(max)});
        return false;
    }
    // With a range of 1 to 100, 250 becomes 100 and -3 becomes 1.
    SetEditValueF(value < min ? min : max);
    return true;
}

// Two pixels on each side stay free for the frame, and the bar takes four at the bottom. An input
// of 62 by 24 has 58 by 20 inside; with the bar and a spinner 15 wide, the edit gets 41 by 16.
void TCustomInput::AdjustLayout()
{
    TRect r = TRect::fromQRect(rect());
    r = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    const int editHeight = r.Height() - (FShowScrollbar ? 4 : 0);
    const bool buttonsVisible = FShowButtons;
    const int editWidth = buttonsVisible ? r.Width() - FUpDown->width() - 2 : r.Width();
    FEdit->setGeometry(r.Left, r.Top, editWidth, editHeight);
    // The text area starts 5 pixels in; the edit's own left offset is counted once more, as it always was.
    FEdit->SetFormatRect(FEdit->x() + 5, FEdit->width() - 10);
    // The two extra pixels cover the gap left between edit and spinner. Hidden, the rectangle is
    // empty, which paintEvent tests before drawing.
    FScrollRect = FShowScrollbar
                      ? Rect(FEdit->x(), FEdit->y() + FEdit->height(), FEdit->x() + FEdit->width() + 2, r.Bottom)
                      : TRect();
    if (buttonsVisible) {
        // The spinner reaches one pixel further out than the edit on its sides.
        r = Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
        const int w = FUpDown->width();
        // Up to 33 pixels the spinner fills the height; beyond that it stays at 33 and is centred.
        // In an input 60 high the area runs from 1 to 59, which puts the spinner at (60 - 33) / 2
        // = 13.
        if (r.Height() <= 33)
            FUpDown->setGeometry(r.Right - w, r.Top, w, r.Height());
        else
            FUpDown->setGeometry(r.Right - w, (r.Top + r.Bottom - 33) / 2, w, 33);
    }
    update();
}

void TCustomInput::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.state |= QStyle::State_Sunken;
    if (FNoEditing)
        frame.state |= QStyle::State_ReadOnly;
    painter.fillRect(rect(), ColorToQColor(FNoEditing ? clBtnFace : FEdit->Color()));
    style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
    if (!FShowScrollbar || FScrollRect.IsEmpty())
        return;
    // The bar's empty part contrasts with the edit.
    const QColor background = ColorToQColor(FNoEditing ? clWindow : clBtnFace);
    const QRect bar = FScrollRect.toQRect();
    // A blank has no value to measure, so the bar is drawn empty and GetBarPercent is not asked.
    if (BlankAllowed() && FEdit->text().isEmpty()) {
        painter.fillRect(bar, background);
        return;
    }
    const int percent = GetBarPercent();
    // Whole pixels, rounded down: 50 percent of a bar 43 wide fills 21, and the other 22 get the
    // background, so the two parts meet without overlapping.
    const int fill = FScrollRect.Width() * percent / 100;
    painter.fillRect(QRect(bar.x() + fill, bar.y(), bar.width() - fill, bar.height()), background);
    if (percent > 0) {
        const QColor color =
            isEnabled() ? ColorToQColor(BlendColors(FSBColorMin, FSBColorMax, percent)) : ColorToQColor(clGrayText);
        painter.fillRect(QRect(bar.x(), bar.y(), fill, bar.height()), color);
    }
}

void TCustomInput::mousePressEvent(QMouseEvent* Event)
{
    const QPoint p = Event->position().toPoint();
    if (FShowScrollbar && Event->button() == Qt::LeftButton && FScrollRect.Contains(p.x(), p.y())) {
        // Before the bar sets anything, so that the release can tell whether the whole drag
        // changed the value.
        StoreOldValue();
        SetValueFromBar(p.x());
        FScrolling = true;
    }
    RaiseChildMouse(OnMouseDown, this, this, Event);
}

void TCustomInput::mouseMoveEvent(QMouseEvent* Event)
{
    // No test against the bar here: a drag goes on outside it, so SetValueFromBar must cope with
    // an X left or right of the bar.
    if (FScrolling && (Event->buttons() & Qt::LeftButton))
        SetValueFromBar(Event->position().toPoint().x());
    RaiseChildMouse(OnMouseMove, this, this, Event);
}

void TCustomInput::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FScrolling && Event->button() == Qt::LeftButton) {
        // Taken before the edit gets the focus: its entry takes the value anew.
        const bool changed = ValueChanged();
        FEdit->setFocus(Qt::MouseFocusReason);
        FScrolling = false;
        if (changed && OnAfterChanging)
            OnAfterChanging(this);
    }
    // A click counts only when the button is released inside the input; a drag that ends outside
    // raises none.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
        OnClick(this);
    RaiseChildMouse(OnMouseUp, this, this, Event);
}

void TCustomInput::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // Qt delivers the second press of a double click as this event instead of a press, so it is
    // passed on to keep the bar and OnMouseDown working.
    mousePressEvent(Event);
    if (OnDblClick)
        OnDblClick(this);
}

void TCustomInput::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    AdjustLayout();
}

void TCustomInput::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) {
        // The spinner follows the input, whatever ReadOnly says.
        FEdit->setEnabled(isEnabled());
        FUpDown->setEnabled(isEnabled());
        update();
    } else if (Event->type() == QEvent::FontChange) {
        AdjustLayout();
    }
}

// The dialogs' routines

namespace {

// Looks at the direct parent only: the edit and the spinner lead to their input, while null or a
// widget nested deeper gives null.
TCustomInput* InputOf(QWidget* Control)
{
    return Control ? qobject_cast<TCustomInput*>(Control->parentWidget()) : nullptr;
}

} // namespace

bool ActiveInputCanExit(QWidget* Control)
{
    TCustomInput* input = InputOf(Control);
    if (!input)
        return true;
    if (input->CanExit()) {
        // CanExit only tests. The commit happens in the exit processing, which is sent and not
        // posted, so it is done before the caller hears True and reads the value.
        SendFocusMessage(Control, CMExitEvent());
        return true;
    }
    PostFocusMessage(Control, CMExitEvent());
    return false;
}

void ActiveInputEscape(QWidget* Control)
{
    if (TCustomInput* input = InputOf(Control)) {
        // The value is back before this returns; only the exit processing waits.
        input->Escape();
        PostFocusMessage(Control, CMExitEvent());
    }
}

void ActiveInputReenter(QWidget* Control)
{
    if (InputOf(Control))
        PostFocusMessage(Control, CMEnterEvent());
}
