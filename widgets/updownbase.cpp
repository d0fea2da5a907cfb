// The spinners' shared work: buttons, associate hook, held steps and the commit when the associate is left.
#include "widgets/updownbase.h"

#include "widgets/numedit.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

// Joins an up and a down button to an associate widget. Button clicks and the arrow keys pressed
// in the associate both end in ButtonStep, which changes the value and reports it. FOldValue keeps
// the value from the start of a held button or key, and FBtnIsDown marks that time, so
// OnChangeValue can come with each step and OnAfterChanging wait for the end. The event filter on
// the associate also follows its focus and starts the commit of typed text when it is left.
TCustomUpDownBase::TCustomUpDownBase(QWidget* Parent) : QWidget(Parent)
{
    setFocusPolicy(Qt::NoFocus);
    FBtnDown = new TSpinBtn(sbkVertDown, this);
    FBtnUp = new TSpinBtn(sbkVertUp, this);
    for (TSpinBtn* button : {FBtnDown, FBtnUp}) {
        button->move(0, button->y());
        button->OnBtnDown = [this](TSpinBtn*, bool) { SpinBtnDown(); };
        button->OnBtnUp = [this](TSpinBtn*, bool) { SpinBtnUp(); };
        button->installEventFilter(this);
    }
    FBtnDown->OnClick = [this] { DownClick(FBtnDown->Modifiers()); };
    FBtnUp->OnClick = [this] { UpClick(FBtnUp->Modifiers()); };
    resize(13, 20);
}

TCustomUpDownBase::~TCustomUpDownBase()
{
    ReleaseAssociate();
}

QLineEdit* TCustomUpDownBase::AssociateEdit() const
{
    return qobject_cast<QLineEdit*>(FAssociate.data());
}

void TCustomUpDownBase::SetAlignButton(TUDAlignButton Value)
{
    if (Value == FAlignButton)
        return;
    FAlignButton = Value;
    PlaceBesideAssociate();
}

void TCustomUpDownBase::PlaceBesideAssociate()
{
    if (!FAssociate)
        return;
    const QRect r = FAssociate->geometry();
    // Only x follows the associate; y stays as it is. Beside an associate at x 20 with width 50, a
    // spinner 13 wide goes to 70 on the right or 7 on the left. Both need the same parent for
    // these coordinates to match.
    move(FAlignButton == udRight ? r.x() + r.width() : r.x() - width(), y());
}

void TCustomUpDownBase::ReleaseAssociate()
{
    if (FAssociate)
        FAssociate->removeEventFilter(this);
    disconnect(FTextLink);
    FAssociate = nullptr;
}

void TCustomUpDownBase::SetAssociate(QWidget* Value)
{
    // Checked while the old associate is still in place. A refused widget leaves the spinner with
    // none, because the old one is released either way.
    const bool take = CheckAssociate(this, Value, [this](QObject* sibling) { return SiblingAssociate(sibling); });
    ReleaseAssociate();
    if (!take)
        return;
    FAssociate = Value;
    // Only a line edit gets the text, the event filter and the typing link; another widget is just
    // placed beside and focused on clicks.
    if (auto* edit = AssociateEdit()) {
        FUpdating = true;
        edit->setText(PositionText());
        FUpdating = false;
        edit->installEventFilter(this);
        // Only the user's edits count as typing; texts set by code do not.
        FTextLink = connect(edit, &QLineEdit::textEdited, this, [this] {
            if (FHasFocus && !FUpdating) {
                FUserChanged = true;
                if (OnChangeText)
                    OnChangeText(this);
            }
        });
    }
    PlaceBesideAssociate();
}

void TCustomUpDownBase::Click(TUDBtnType Button)
{
    if (OnClick)
        OnClick(this, Button);
    if (FAssociate)
        FAssociate->setFocus(Qt::OtherFocusReason);
}

void TCustomUpDownBase::UpClick(Qt::KeyboardModifiers Shift)
{
    ButtonStep(true, Shift);
}

void TCustomUpDownBase::DownClick(Qt::KeyboardModifiers Shift)
{
    ButtonStep(false, Shift);
}

void TCustomUpDownBase::ButtonStep(bool Up, Qt::KeyboardModifiers Shift)
{
    const double before = ReadValueF();
    StepByModifiers(Up, Shift);
    Click(Up ? btNext : btPrev);
    // Read after the click handler, so a change made there counts too. A step that leaves the
    // value as it was raises no OnChangeValue.
    const double after = ReadValueF();
    if (after != before && OnChangeValue)
        OnChangeValue(this);
    // A held button or key ends its gesture at the release.
    if (!FBtnIsDown && after != FOldValue && OnAfterChanging)
        OnAfterChanging(this);
}

void TCustomUpDownBase::SpinBtnDown()
{
    FOldValue = ReadValueF();
    FBtnIsDown = true;
}

void TCustomUpDownBase::SpinBtnUp()
{
    FBtnIsDown = false;
}

void TCustomUpDownBase::FinishCommit(bool Changed)
{
    if (!FUserChanged)
        return;
    // Cleared before the handlers run, so a handler that leads back here does not report the same
    // typing twice.
    FUserChanged = false;
    if (Changed) {
        if (OnChangeValue)
            OnChangeValue(this);
        if (OnAfterChanging)
            OnAfterChanging(this);
    }
}

void TCustomUpDownBase::RefuseCommit()
{
    if (QLineEdit* edit = AssociateEdit())
        TakeFocusBack(edit, false);
}

// Sends the associate its own copy of the event. FPassing is set meanwhile, so eventFilter lets
// the copy through instead of handling it as another exit.
void TCustomUpDownBase::PassOn(QEvent* Event)
{
    FPassing = true;
    if (Event->type() == QEvent::FocusOut) {
        QFocusEvent copy(QEvent::FocusOut, static_cast<QFocusEvent*>(Event)->reason());
        QCoreApplication::sendEvent(FAssociate, &copy);
    } else {
        SendFocusMessage(FAssociate, Event->type());
    }
    FPassing = false;
}

// Answers true only where PassOn has already delivered the event; otherwise the associate still
// receives it in the usual way.
bool TCustomUpDownBase::AssociateEvent(QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (type == QEvent::KeyPress && FArrowKeys) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // Auto-repeat brings more presses while the key is down, and only the first stores the
        // value. Going from 5 to 8 in three repeats is therefore compared with 5 at the release
        // and gives one OnAfterChanging.
        if (!FBtnIsDown) {
            FOldValue = ReadValueF();
            FBtnIsDown = true;
        }
        if (key->key() == Qt::Key_Up) {
            FBtnUp->SetState(sbsPressed);
            UpClick(key->modifiers());
        } else if (key->key() == Qt::Key_Down) {
            FBtnDown->SetState(sbsPressed);
            DownClick(key->modifiers());
        }
        return false;
    }
    if (type == QEvent::KeyRelease && FArrowKeys) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // Auto-repeat sends releases between the repeats; the key is still held.
        if (key->isAutoRepeat())
            return false;
        FBtnIsDown = false;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            (key->key() == Qt::Key_Up ? FBtnUp : FBtnDown)->SetState(sbsNormal);
            if (ReadValueF() != FOldValue && OnAfterChanging)
                OnAfterChanging(this);
        }
        return false;
    }
    if ((type == QEvent::FocusIn && !IsPassingFocusChange(FAssociate, Event)) || type == CMEnterEvent()) {
        FHasFocus = true;
        return false;
    }
    if ((type == QEvent::FocusOut && !IsPassingFocusChange(FAssociate, Event)) || type == CMExitEvent()) {
        FHasFocus = false;
        // Lives until the return, so it spans both the passing on and the commit.
        TFocusLeaving leaving;
        switch (ExitOrder()) {
        case eoPassOnly: return false;
        case eoPassThenCommit:
            // The associate finishes its own exit first and the commit follows. Returning true
            // then keeps the original event from reaching it a second time.
            PassOn(Event);
            CommitRead(false);
            return true;
        case eoCommitThenPass: CommitRead(true); return false;
        }
    }
    return false;
}

bool TCustomUpDownBase::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FAssociate && FAssociate)
        return FPassing ? false : AssociateEvent(Event);
    if (Watched == FBtnUp || Watched == FBtnDown)
        RaiseChildMouseEvent(this, static_cast<QWidget*>(Watched), Event, OnMouseDown, OnMouseMove, OnMouseUp);
    return QWidget::eventFilter(Watched, Event);
}

void TCustomUpDownBase::ArrangeButtons()
{
    // With an odd height the middle pixel row stays free: at 21 each button is 10 high, the upper
    // from 0 and the lower from 11.
    const int h = height() / 2;
    FBtnUp->setGeometry(0, 0, width(), h);
    FBtnDown->setGeometry(0, height() - h, width(), h);
}

void TCustomUpDownBase::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    ArrangeButtons();
}
