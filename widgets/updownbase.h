// What the integer and floating-point spinners share: two spin buttons, the associate edit watched through an event
// filter, and the grouping of held steps and typed text into change events.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/myupdown.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

class TCustomUpDownBase : public QWidget {
    Q_OBJECT
public:
    explicit TCustomUpDownBase(QWidget* Parent = nullptr);
    ~TCustomUpDownBase() override;

    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool Value) { FArrowKeys = Value; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { FWrap = Value; }
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton Value);
    QWidget* Associate() const { return FAssociate; }
    // Raises EInvalidOperation "%s ist bereits mit %s verknüpft" when another spinner of the same kind on the parent
    // serves Value; unsuitable associates are refused silently. An edit shows the position and is watched.
    void SetAssociate(QWidget* Value);
    TSpinBtn* BtnUp() const { return FBtnUp; }
    TSpinBtn* BtnDown() const { return FBtnDown; }

    // The value read from the associate, the range and the position, as floating values for the owners.
    virtual double ReadValueF() = 0;
    virtual double MinF() const = 0;
    virtual double MaxF() const = 0;
    virtual void SetPositionF(double Value) = 0;
    // The value read lies in the range and the change check allows it.
    virtual bool ValueIsOK() = 0;

    // A spin-button or arrow-key step as the user makes it; Shift and Ctrl come from the triggering event.
    void UpClick(Qt::KeyboardModifiers Shift);
    void DownClick(Qt::KeyboardModifiers Shift);

    TUDClickEvent OnClick;
    TNotifyEvent OnChangeText;
    TNotifyEvent OnChangeValue;
    TUDChangingEvent OnChanging;
    TNotifyEvent OnAfterChanging;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    // How the spinner joins the associate's exit: only the edit's own processing, the edit's first and then the
    // commit of the value read, or the commit of the clamped value first.
    enum TExitOrder { eoPassOnly, eoPassThenCommit, eoCommitThenPass };
    virtual TExitOrder ExitOrder() const = 0;
    // Commits the value read, clamped when Clamp, as the position.
    virtual void CommitRead(bool Clamp) = 0;
    // One step in the direction, its size taken from the modifiers.
    virtual void StepByModifiers(bool Up, Qt::KeyboardModifiers Shift) = 0;
    // The position as the associate's first text.
    virtual QString PositionText() const = 0;
    // The associate of a sibling spinner of this kind; nullptr for other controls.
    virtual QWidget* SiblingAssociate(QObject* Sibling) const = 0;
    // OnClick, then the associate takes the focus.
    virtual void Click(TUDBtnType Button);

    // The associate's text changes while the spinner writes it are no typing.
    QLineEdit* AssociateEdit() const;
    // After a commit: a value typed since the entry that changed is announced.
    void FinishCommit(bool Changed);
    // A refused commit takes the focus back to the associate.
    void RefuseCommit();
    // The value when the held step or the associate's key began.
    double OldValue() const { return FOldValue; }

    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

    bool FUpdating = false;

private:
    void ButtonStep(bool Up, Qt::KeyboardModifiers Shift);
    void SpinBtnDown();
    void SpinBtnUp();
    bool AssociateEvent(QEvent* Event);
    void PassOn(QEvent* Event);
    void ReleaseAssociate();
    void ArrangeButtons();
    void PlaceBesideAssociate();

    bool FArrowKeys = true;
    QPointer<QWidget> FAssociate;
    TSpinBtn* FBtnDown;
    TSpinBtn* FBtnUp;
    bool FWrap = false;
    TUDAlignButton FAlignButton = udRight;
    bool FHasFocus = false;
    bool FUserChanged = false;
    bool FBtnIsDown = false;
    double FOldValue = 0;
    bool FPassing = false;
    QMetaObject::Connection FTextLink;
};
