// The number inputs of the dialogs: a number edit with spin buttons and a value bar under it, and the routines that
// let dialogs commit or reset the input that still has the focus.
#pragma once

#include "platform/wintypes.h"
#include "widgets/controlevents.h"
#include "widgets/numedit.h"
#include "widgets/updownfloat.h"
#include "widgets/updownint.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class TExtDialog;

using TInputRangeError =
    std::function<void(QObject* Sender, const QString& MinValue, const QString& MaxValue, const QString& NewValue)>;

// The information message "Fehlerhafter Wert!"; Short drops the "e" of "eingegebene", as some forms have it.
void SetupRangeError(TExtDialog& Message, bool Short);
// Shows Message filled with the input's limits.
TInputRangeError ShowRangeError(TExtDialog& Message);

// Owns the layout, the frame and bar painting, the forwarding of the children's events and the exit and escape
// protocol; TIntInput and TFloatInput give it its numbers.
class TCustomInput : public QWidget {
    Q_OBJECT
public:
    ~TCustomInput() override;

    bool AcceptReturn() const { return FAcceptReturn; }
    void SetAcceptReturn(bool Value) { FAcceptReturn = Value; }
    // A value outside Min..Max is pulled to the nearer end instead of being refused.
    bool AutoRange() const { return FAutoRange; }
    void SetAutoRange(bool Value) { FAutoRange = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // The edit is read-only and shown on the button face; the buttons still step.
    bool NoEditing() const { return FNoEditing; }
    void SetNoEditing(bool Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    bool ShowScrollbar() const { return FShowScrollbar; }
    void SetShowScrollbar(bool Value);
    TSoundType SoundOnError() const { return FSoundOnError; }
    void SetSoundOnError(TSoundType Value) { FSoundOnError = Value; }
    // The dialog's cancel button: moving the focus to it skips every check. Not owned.
    QAbstractButton* CancelButton() const { return FCancelButton; }
    void SetCancelButton(QAbstractButton* Value) { FCancelButton = Value; }
    TColor SBColorMin() const { return FSBColorMin; }
    void SetSBColorMin(TColor Value);
    TColor SBColorMax() const { return FSBColorMax; }
    void SetSBColorMax(TColor Value);
    TColor Color() const { return FEdit->Color(); }
    void SetColor(TColor Value);
    bool ArrowKeys() const { return FUpDown->ArrowKeys(); }
    void SetArrowKeys(bool Value) { FUpDown->SetArrowKeys(Value); }
    bool Wrap() const { return FUpDown->Wrap(); }
    void SetWrap(bool Value) { FUpDown->SetWrap(Value); }
    bool AutoSelect() const { return FEdit->AutoSelect(); }
    void SetAutoSelect(bool Value) { FEdit->SetAutoSelect(Value); }
    bool HideSelection() const { return FEdit->HideSelection(); }
    void SetHideSelection(bool Value) { FEdit->SetHideSelection(Value); }
    virtual bool BlankAllowed() const { return false; }
    virtual bool Thousands() const = 0;
    virtual void SetThousands(bool Value) = 0;
    QString Text() const { return FEdit->text(); }
    virtual void SetText(const QString& Value);

    // The bar under the edit in client coordinates; empty while hidden.
    TRect ScrollRect() const { return FScrollRect; }
    TNumInputEdit* Edit() const { return FEdit; }
    TCustomUpDownBase* UpDown() const { return FUpDown; }

    // The value read lies in the range and the spinner's change check allows it.
    bool CanExit() { return FUpDown->ValueIsOK(); }
    // Shows the value last set by program or accepted with Return; no event.
    void Escape();
    // The value differs from the one Escape restores.
    bool Changed() const { return ValueF() != FOrgValue; }
    // The value differs from the one at the last entry or bar press.
    bool ValueChanged() const { return ValueF() != FOldValue; }
    // With OnRangeError: fires it for a value above Max (OnlyMax) or outside the range.
    void CheckValue(bool OnlyMax);
    void SelectAll() { FEdit->selectAll(); }
    int SelStart() const;
    void SetSelStart(int Value)
    {
        FEdit->setSelection(Value, 0);
        FEdit->setCursorPosition(Value);
    }
    // CancelButton is receiving the focus right now.
    bool CancelButtonFocusing() const;

    TNotifyEvent OnAfterChanging;
    TUDClickEvent OnBtnClick;
    TNotifyEvent OnChangeText;
    TNotifyEvent OnChangeValue;
    TUDChangingEvent OnChanging;
    TInputRangeError OnRangeError;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    TCustomInput(QWidget* Parent, TNumInputEdit* Edit, TCustomUpDownBase* UpDown);

    // The value, the range and the edit's value in floating form, for the shared work.
    virtual double ValueF() const = 0;
    virtual void SetEditValueF(double Value) = 0;
    virtual bool DoRangeErrorF(double Value) = 0;
    // A value as the edit shows it.
    virtual QString ValueText(double Value) const = 0;
    // Page Up and Page Down: asks OnBeforeChanging, sets the end, announces a change.
    virtual void PageTo(bool Up) = 0;

    virtual void SpinButtonClick(TUDBtnType Button);
    virtual void EditEnter(QObject* Sender);
    virtual void EditExit(QObject* Sender);
    virtual void EditKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    virtual void EditKeyPress(QObject* Sender, QChar& Key);
    virtual void EditKeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    virtual bool ValidateValue();
    virtual int GetBarPercent() const = 0;
    virtual void SetValueFromBar(int X) = 0;
    void StoreOldValue() { FOldValue = ValueF(); }
    void StoreOrgValue() { FOrgValue = ValueF(); }
    // Change, then OnChangeValue.
    void DoChangeValue();
    // Repaints, so the bar follows every change.
    virtual void Change() { update(); }
    void AdjustLayout();
    // The spinner's before-change check reaches the input unless the focus moves to CancelButton.
    template <typename T>
    bool AskBeforeChanging(T& NewValue, const std::function<void(QObject*, bool&, T&)>& Handler)
    {
        if (CancelButtonFocusing())
            return true;
        bool allow = true;
        if (Handler)
            Handler(this, allow, NewValue);
        return allow;
    }

    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

    TNumInputEdit* FEdit;
    TCustomUpDownBase* FUpDown;
    double FOrgValue = 0;
    double FOldValue = 0;

private:
    void WireChildren();
    void FocusChanged(QWidget* Old, QWidget* Now);

    bool FAcceptReturn = false;
    bool FAutoRange = false;
    bool FReadOnly = false;
    bool FNoEditing = false;
    bool FShowButtons = true;
    TSoundType FSoundOnError = sndNone;
    QPointer<QAbstractButton> FCancelButton;
    bool FShowScrollbar = true;
    TColor FSBColorMin = 0x808000;
    TColor FSBColorMax = 0x0000FF;
    TRect FScrollRect;
    bool FScrolling = false;
};

class TIntInput : public TCustomInput {
    Q_OBJECT
public:
    explicit TIntInput(QWidget* Parent = nullptr);

    int Value() const { return NumEdit()->Value(); }
    // Shown clamped by the spinner; the value shown is what Escape restores.
    void SetValue(int Value);
    int Min() const { return Spinner()->Min(); }
    void SetMin(int Value);
    int Max() const { return Spinner()->Max(); }
    void SetMax(int Value);
    int Increment() const { return Spinner()->Increment(); }
    void SetIncrement(int Value);
    bool BlankAllowed() const override { return NumEdit()->BlankAllowed(); }
    void SetBlankAllowed(bool Value) { NumEdit()->SetBlankAllowed(Value); }
    bool BlankIsMaxInt() const { return NumEdit()->BlankIsMaxInt(); }
    void SetBlankIsMaxInt(bool Value) { NumEdit()->SetBlankIsMaxInt(Value); }
    bool LeadingZeros() const { return NumEdit()->LeadingZeros(); }
    void SetLeadingZeros(bool Value) { NumEdit()->SetLeadingZeros(Value); }
    bool Thousands() const override { return NumEdit()->Thousands(); }
    void SetThousands(bool Value) override;
    // A text that reads as an integer from its first character on sets the position; otherwise the edit empties.
    void SetText(const QString& Value) override;

    // The value shown becomes the one Escape restores.
    void ResetChanged() { StoreOrgValue(); }
    void ValueInc() { Spinner()->ValueInc(); }
    void ValueDec() { Spinner()->ValueDec(); }
    // Fires OnRangeError with the texts of Min, Max and Value; False without a handler.
    virtual bool DoRangeError(int Value);

    TNumEdit* NumEdit() const { return static_cast<TNumEdit*>(FEdit); }
    TUpDownInt* Spinner() const { return static_cast<TUpDownInt*>(FUpDown); }

    TUDIBeforeChanging OnBeforeChanging;
    // A spin step wrapped around.
    TUDIWrapEvent OnWrap;

protected:
    double ValueF() const override { return Value(); }
    void SetEditValueF(double Value) override { NumEdit()->SetValue(int(Value)); }
    bool DoRangeErrorF(double Value) override { return DoRangeError(int(Value)); }
    QString ValueText(double Value) const override { return QString::number(int(Value)); }
    void PageTo(bool Up) override;
    void SpinButtonClick(TUDBtnType Button) override;
    void EditEnter(QObject* Sender) override;
    bool ValidateValue() override;
    int GetBarPercent() const override;
    void SetValueFromBar(int X) override;

private:
    void SetValueInternal(int Value);
};

class TFloatInput : public TCustomInput {
    Q_OBJECT
public:
    explicit TFloatInput(QWidget* Parent = nullptr);

    double Value() const { return FloatEdit()->Value(); }
    void SetValue(double Value);
    double Min() const { return Spinner()->Min(); }
    void SetMin(double Value);
    double Max() const { return Spinner()->Max(); }
    void SetMax(double Value);
    double Increment() const { return Spinner()->Increment(); }
    void SetIncrement(double Value);
    TPrecision Precision() const { return Spinner()->Precision(); }
    void SetPrecision(TPrecision Value);
    bool Thousands() const override { return FloatEdit()->Thousands(); }
    void SetThousands(bool Value) override { FloatEdit()->SetThousands(Value); }
    // The text read with "." as decimal separator; any unreadable text empties the edit.
    void SetText(const QString& Value) override;
    // Fires OnRangeError with the three numbers as the edit shows them; False without a handler.
    virtual bool DoRangeError(double Value);

    TFloatEdit* FloatEdit() const { return static_cast<TFloatEdit*>(FEdit); }
    TUpDownFloat* Spinner() const { return static_cast<TUpDownFloat*>(FUpDown); }

    TUDFBeforeChanging OnBeforeChanging;

protected:
    double ValueF() const override { return Value(); }
    void SetEditValueF(double Value) override { FloatEdit()->SetValue(Value); }
    bool DoRangeErrorF(double Value) override { return DoRangeError(Value); }
    QString ValueText(double Value) const override { return FloatEdit()->ValToString(Value); }
    void PageTo(bool Up) override;
    void SpinButtonClick(TUDBtnType Button) override;
    void EditEnter(QObject* Sender) override;
    int GetBarPercent() const override;
    void SetValueFromBar(int X) override;

private:
    void SetValueInternal(double Value);
};

// For the control that has the focus (the edit of an input, or any other control): whether the dialog may go on.
// An input that allows exits at once (its value committed, its events fired); one that refuses answers False and
// runs its exit processing after the caller has returned.
bool ActiveInputCanExit(QWidget* Control);
// Restores the input's Escape value and runs its exit processing after the caller has returned.
void ActiveInputEscape(QWidget* Control);
// Runs the entry processing of the input's edit again after the caller has returned.
void ActiveInputReenter(QWidget* Control);
