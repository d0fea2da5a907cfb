// The integer and floating-point inputs: values, range, text, bar and Page Up and Page Down.
#include "widgets/numinput.h"

#include "foundation/basics.h"

#include <QLocale>

#include <climits>

namespace {

// The leading integer of a text as the class library's Val reads it: sign and digits up to the first other
// character; false when not even the first character belongs to a number.
bool ReadLeadingInt(const QString& Text, int& Value)
{
    // "12abc" yields 12 and "+5" yields 5; any later sign or separator ends the number, so "1-2"
    // yields 1.
    qsizetype end = 0;
    if (end < Text.size() && (Text.at(end) == QLatin1Char('-') || Text.at(end) == QLatin1Char('+')))
        ++end;
    while (end < Text.size() && Text.at(end).isDigit())
        ++end;
    bool ok = false;
    // The conversion is the real test: an empty prefix, a lone sign or a number beyond the int
    // range fails here and leaves Value at 0.
    Value = Text.left(end).toInt(&ok);
    return ok;
}

// Where X lies along the bar, as a part of its width: Left 10, width 100 and X 35 give 0.25. An X
// beyond either end counts as that end, so dragging past the bar gives 0 or 1.
float BarFraction(const TRect& Bar, int X)
{
    const float f = float(X - Bar.Left) / float(Bar.Width());
    return std::clamp(f, 0.0f, 1.0f);
}

} // namespace

// TIntInput

TIntInput::TIntInput(QWidget* Parent) : TCustomInput(Parent, new TNumEdit(), new TUpDownInt())
{
    NumEdit()->SetIncrement(1);
    NumEdit()->SetThousands(false);
    // The edit reports its step as a double while this spinner steps in whole numbers, so the step
    // is rounded on the way.
    NumEdit()->OnIncrementChanged = [this](QObject*, double step) { Spinner()->SetIncrement(RoundInt(step)); };
    Spinner()->SetAssociate(FEdit);
    Spinner()->OnBeforeChanging = [this](QObject*, bool& allow, int& value) {
        if (!CancelButtonFocusing() && OnBeforeChanging)
            OnBeforeChanging(this, allow, value);
    };
    Spinner()->OnWrap = [this](QObject*, int value) {
        if (OnWrap)
            OnWrap(this, value);
    };
    AdjustLayout();
}

// Moves the spinner without recording the value for Escape; SetValue adds that. SetValueFromBar
// calls this one so that a drag keeps the earlier value restorable.
void TIntInput::SetValueInternal(int Value)
{
    // INT_MAX means blank when both options are on. It becomes 0 before the range check, and
    // SetValue empties the edit afterwards.
    if (BlankAllowed() && BlankIsMaxInt() && Value == INT_MAX)
        Value = 0;
    if (AutoRange())
        Value = Spinner()->CheckValue(Value);
    Spinner()->SetPosition(Value);
    update();
}

void TIntInput::SetValue(int Value)
{
    SetValueInternal(Value);
    // Value still holds what the caller passed, since SetValueInternal changed only its own copy,
    // so INT_MAX is still recognisable here.
    if (BlankAllowed() && BlankIsMaxInt() && Value == INT_MAX)
        FEdit->clear();
    // Escape restores what is shown, so an out-of-range value set by program does not count as a change.
    StoreOrgValue();
}

void TIntInput::SetMin(int Value)
{
    Spinner()->SetMin(Value);
    // With AutoRange a value below the new bound is moved and reported: value 3 and a new minimum
    // of 5 give 5. Without it the value stays where it is, even outside the range.
    if (AutoRange() && Spinner()->Position() < Spinner()->Min()) {
        Spinner()->SetPosition(Spinner()->Min());
        DoChangeValue();
    }
    NumEdit()->SetMinValue(Value);
    // The filled part of the bar is computed from Min and Max, so a new bound changes the picture
    // even when the value stays.
    if (ShowScrollbar())
        update();
}

void TIntInput::SetMax(int Value)
{
    Spinner()->SetMax(Value);
    if (AutoRange() && Spinner()->Position() > Spinner()->Max()) {
        Spinner()->SetPosition(Spinner()->Max());
        DoChangeValue();
    }
    NumEdit()->SetMaxValue(Value);
    if (ShowScrollbar())
        update();
}

void TIntInput::SetIncrement(int Value)
{
    Spinner()->SetIncrement(Value);
    NumEdit()->SetIncrement(Value);
}

void TIntInput::SetThousands(bool Value)
{
    NumEdit()->SetThousands(Value);
}

void TIntInput::SetText(const QString& Value)
{
    const QString text = Value.trimmed();
    int number = 0;
    // "12abc" moves the spinner to 12; a blank text or one without a leading number empties the
    // edit instead.
    if (text.isEmpty() || !ReadLeadingInt(text, number))
        FEdit->clear();
    else
        Spinner()->SetPosition(number);
    TCustomInput::SetText(Value);
}

// True means only that a handler was told about the value, not that the value was corrected.
bool TIntInput::DoRangeError(int Value)
{
    if (!OnRangeError)
        return false;
    OnRangeError(this, QString::number(Min()), QString::number(Max()), QString::number(Value));
    return true;
}

void TIntInput::PageTo(bool Up)
{
    int target = Up ? Max() : Min();
    if (!AskBeforeChanging(target, OnBeforeChanging))
        return;
    const int before = Value();
    Spinner()->SetPosition(target);
    // The value is read back after the move, so Page Up on a value already at Max raises neither
    // event.
    if (Value() != before) {
        DoChangeValue();
        if (OnAfterChanging)
            OnAfterChanging(this);
    }
}

void TIntInput::SpinButtonClick(TUDBtnType Button)
{
    // The text is rewritten only when the button brings the focus here. With the focus already in
    // the edit, what the user typed stays as it is.
    if (!FEdit->hasFocus()) {
        FEdit->setFocus(Qt::OtherFocusReason);
        FEdit->setText(NumEdit()->ValueToText(NumEdit()->Value(), false));
    }
    TCustomInput::SpinButtonClick(Button);
}

void TIntInput::EditEnter(QObject* Sender)
{
    TCustomInput::EditEnter(Sender);
    // Entering a blank edit puts 0 in it unless blanks are allowed. Going through SetValue applies
    // AutoRange and makes the result the value that Escape restores.
    if (FEdit->text().trimmed().isEmpty() && !BlankAllowed())
        SetValue(0);
}

bool TIntInput::ValidateValue()
{
    if (BlankAllowed() && FEdit->text().isEmpty())
        return true;
    return TCustomInput::ValidateValue();
}

// The share of the range below the value, in whole percent: Min -50, Max 150 and value 0 give 50 *
// 100 / 200 = 25. The 64-bit arithmetic is needed because Max - Min and the product can exceed an
// int.
int TIntInput::GetBarPercent() const
{
    const int64_t min = Min();
    const int64_t max = Max();
    // An empty range would divide by zero.
    if (max == min)
        return 0;
    return int(std::clamp<int64_t>((int64_t(Value()) - min) * 100 / (max - min), 0, 100));
}

void TIntInput::SetValueFromBar(int X)
{
    const int old = Value();
    const float f = BarFraction(ScrollRect(), X);
    // With Min 0, Max 200 and X at a quarter of the bar, the value is 0 + 50.
    int value = Min() + RoundInt(double(f) * (double(Max()) - double(Min())));
    if (!AskBeforeChanging(value, OnBeforeChanging))
        return;
    SetValueInternal(value);
    if (Value() != old)
        DoChangeValue();
}

// TFloatInput

TFloatInput::TFloatInput(QWidget* Parent) : TCustomInput(Parent, new TFloatEdit(), new TUpDownFloat())
{
    FloatEdit()->SetPrecision(2);
    FloatEdit()->SetIncrement(1.0);
    FloatEdit()->OnIncrementChanged = [this](QObject*, double step) { Spinner()->SetIncrement(step); };
    Spinner()->SetPrecision(2);
    Spinner()->SetAssociate(FEdit);
    Spinner()->OnBeforeChanging = [this](QObject*, bool& allow, double& value) {
        if (!CancelButtonFocusing() && OnBeforeChanging)
            OnBeforeChanging(this, allow, value);
    };
    AdjustLayout();
    // An empty text shows the formatted value.
    FloatEdit()->SetValue(FloatEdit()->Value());
}

void TFloatInput::SetValueInternal(double Value)
{
    if (AutoRange())
        Value = Spinner()->CheckValue(Value);
    Spinner()->SetPosition(Value);
    update();
}

void TFloatInput::SetValue(double Value)
{
    SetValueInternal(Value);
    StoreOrgValue();
}

void TFloatInput::SetMin(double Value)
{
    Spinner()->SetMin(Value);
    if (AutoRange() && Spinner()->Position() < Spinner()->Min()) {
        Spinner()->SetPosition(Spinner()->Min());
        DoChangeValue();
    }
    FloatEdit()->SetMinValue(Value);
}

void TFloatInput::SetMax(double Value)
{
    Spinner()->SetMax(Value);
    if (AutoRange() && Spinner()->Position() > Spinner()->Max()) {
        Spinner()->SetPosition(Spinner()->Max());
        DoChangeValue();
    }
    FloatEdit()->SetMaxValue(Value);
}

void TFloatInput::SetIncrement(double Value)
{
    Spinner()->SetIncrement(Value);
    FloatEdit()->SetIncrement(Value);
}

void TFloatInput::SetPrecision(TPrecision Value)
{
    FloatEdit()->SetPrecision(Value);
    Spinner()->SetPrecision(Value);
}

void TFloatInput::SetText(const QString& Value)
{
    const QString text = Value.trimmed();
    bool ok = false;
    // The C locale makes the decimal sign a point whatever the user's settings. The whole text
    // must be a number, so "12abc" empties the edit, unlike in the integer input. For an empty
    // text ok stays false, which leads to the same branch.
    const double number = text.isEmpty() ? 0.0 : QLocale::c().toDouble(text, &ok);
    if (!ok)
        FEdit->clear();
    else
        Spinner()->SetPosition(number);
    TCustomInput::SetText(Value);
}

bool TFloatInput::DoRangeError(double Value)
{
    if (!OnRangeError)
        return false;
    const TFloatEdit* edit = FloatEdit();
    OnRangeError(this, edit->ValToString(Min()), edit->ValToString(Max()), edit->ValToString(Value));
    return true;
}

void TFloatInput::PageTo(bool Up)
{
    double target = Up ? Max() : Min();
    if (!AskBeforeChanging(target, OnBeforeChanging))
        return;
    const double before = Value();
    Spinner()->SetPosition(target);
    if (Value() != before) {
        DoChangeValue();
        if (OnAfterChanging)
            OnAfterChanging(this);
    }
}

void TFloatInput::SpinButtonClick(TUDBtnType Button)
{
    if (!FEdit->hasFocus())
        FEdit->setFocus(Qt::OtherFocusReason);
    TCustomInput::SpinButtonClick(Button);
}

// A blank edit starts from Min here, where the integer input starts from 0.
void TFloatInput::EditEnter(QObject* Sender)
{
    TCustomInput::EditEnter(Sender);
    if (FEdit->text().trimmed().isEmpty())
        SetValue(Min());
}

int TFloatInput::GetBarPercent() const
{
    const double span = Max() - Min();
    if (span == 0)
        return 0;
    // Min 0.5, Max 2.5 and value 1.0 give 0.5 * 100 / 2 = 25. The clamp covers a value outside the
    // range, which is possible without AutoRange.
    return std::clamp(RoundInt((Value() - Min()) * 100 / span), 0, 100);
}

void TFloatInput::SetValueFromBar(int X)
{
    const double old = Value();
    const float f = BarFraction(ScrollRect(), X);
    double value = Min() + double(f) * (Max() - Min());
    if (!AskBeforeChanging(value, OnBeforeChanging))
        return;
    // Like the integer bar, this leaves the value for Escape alone.
    SetValueInternal(value);
    if (Value() != old)
        DoChangeValue();
}
