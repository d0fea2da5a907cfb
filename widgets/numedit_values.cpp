// The integer and floating-point edits: value and text, range, step keys, paste and the check on leaving.
#include "widgets/numedit.h"

#include "foundation/basics.h"

#include <QLocale>

#include <climits>
#include <cmath>

namespace {

// Accepts only 0 to 9: QChar::isDigit would also pass the decimal digits of other scripts.
bool IsAsciiDigit(QChar C)
{
    return C >= QLatin1Char('0') && C <= QLatin1Char('9');
}

// Without a length limit there is nothing to pad to; zero keeps its digit.
QString ZeroPadded(int Value, int Digits)
{
    return IntToStrZero(Value, std::max(Digits, 1));
}

} // namespace

// TNumEdit

TNumEdit::TNumEdit(QWidget* Parent) : TNumInputEdit(Parent)
{
    setText(QStringLiteral("0"));
}

// The text is the only store of the value, so each call parses it anew and a change of the text by
// any path changes the value. Callers get MinValue, not an error, for text without a number.
int TNumEdit::Value() const
{
    if (FBlankAllowed && text().isEmpty()) {
        if (FBlankIsMaxInt)
            return INT_MAX;
        // A blank reads 0 only where 0 lies in the range: -10 to 10 gives 0, 5 to 20 gives 5, -20
        // to -5 gives -20.
        return (FMinValue > 0 || FMaxValue < 0) ? FMinValue : 0;
    }
    return TextToIntDef(text(), FMinValue);
}

void TNumEdit::SetValue(int Value)
{
    // A value the text already reads as leaves the text's form alone. Setters that change only the
    // form must therefore call setText themselves, as SetThousands and SetLeadingZeros do.
    if (Value == this->Value()) {
        if (text().isEmpty())
            setText(ValueToText(Value, true));
        return;
    }
    setText(ValueToText(Value, true));
}

QString TNumEdit::ValueToText(int Value, bool ChangeToRange) const
{
    // Tested before the clamp, which would turn the blank's INT_MAX into MaxValue.
    if (FBlankAllowed && FBlankIsMaxInt && Value == INT_MAX)
        return QString();
    // std::clamp is undefined when the low end exceeds the high one. The inner max makes such a
    // range collapse to its minimum: Min 50 with Max 20 gives 50.
    if (FCheckRange && ChangeToRange)
        Value = std::clamp(Value, FMinValue, std::max(FMinValue, FMaxValue));
    if (FThousands)
        return IntToThousandsText(Value);
    if (FLeadingZeros)
        return ZeroPadded(Value, MaxLength());
    return QString::number(Value);
}

void TNumEdit::UpdateMaxLength()
{
    const auto endText = [this](int v) { return FThousands ? IntToThousandsText(v) : QString::number(v); };
    // The minimum can be the longer text: -1000 to 100 without separators allows 5 characters, for
    // "-1000".
    SetMaxLength(int(std::max(endText(FMinValue).size(), endText(FMaxValue).size())));
}

void TNumEdit::SetMinValue(int Value)
{
    FMinValue = Value;
    // From here on SetThousands recomputes the typing limit too; before that, a limit set through
    // SetMaxLength survives it.
    FRangeLimitsLength = true;
    UpdateMaxLength();
    if (FCheckRange)
        SetValue(this->Value());
}

void TNumEdit::SetMaxValue(int Value)
{
    FMaxValue = Value;
    FRangeLimitsLength = true;
    UpdateMaxLength();
    if (FCheckRange)
        SetValue(this->Value());
}

void TNumEdit::SetCheckRange(bool Value)
{
    FCheckRange = Value;
    SetValue(this->Value());
}

void TNumEdit::SetThousands(bool Value)
{
    FThousands = Value;
    // Separators and zero padding exclude each other; the one switched on last wins.
    if (Value)
        FLeadingZeros = false;
    // Must follow the new FThousands, which decides whether the end texts are measured with
    // separators.
    if (FRangeLimitsLength)
        UpdateMaxLength();
    setText(Value ? IntToThousandsText(this->Value()) : QString::number(this->Value()));
}

void TNumEdit::SetLeadingZeros(bool Value)
{
    FLeadingZeros = Value;
    if (Value)
        FThousands = false;
    // Padded to the typing limit: 7 with MaxLength 3 becomes "007".
    setText(Value ? ZeroPadded(this->Value(), MaxLength()) : QString::number(this->Value()));
}

void TNumEdit::SetIncrement(int Value)
{
    if (Value == FIncrement)
        return;
    FIncrement = Value;
    // The digit count of the step is the place it changes, counted from the right: 1 marks the
    // last digit, 10 the second, 100 the third. Step 0 removes the mark.
    SetBtnDigit(Value == 0 ? 0 : int(QString::number(Value).size()));
}

void TNumEdit::KeyPress(QChar& Key)
{
    if (Key == QLatin1Char('>') || Key == QLatin1Char('<')) {
        // Integer division ends the way down: 10 becomes 1, then 1 becomes 0 and is refused.
        // Upwards, 100 becomes 1000 if MaxValue is greater, but 1000 stays because 10000 is out of
        // bounds.
        const int step = Key == QLatin1Char('>') ? FIncrement / 10 : FIncrement * 10;
        const bool take = Key == QLatin1Char('>') ? (step > 0 && step > FMinValue) : (step < 10000 && step < FMaxValue);
        if (take) {
            SetIncrement(step);
            if (OnIncrementChanged)
                OnIncrementChanged(this, step);
        }
        Key = QChar();
        return;
    }
    // Backspace and Return skip the digit and length tests, so a full text can still be shortened
    // or confirmed.
    const bool control = Key == QChar(8) || Key == QChar(13);
    if (!control && Key != QLatin1Char('-') && !IsAsciiDigit(Key)) {
        Key = QChar();
        return;
    }
    // A minus is taken only where it becomes the first character. Selected text does not count as
    // filling the edit, so typing over a selection works at the limit.
    if ((Key == QLatin1Char('-') && SelStartPos() != 0) || (!control && TextFull())) {
        Key = QChar();
        return;
    }
    // The handler sees only characters that passed the filters. It may clear Key to swallow it or
    // replace it; keyPressEvent inserts a replacement without filtering it again.
    if (OnKeyPress)
        OnKeyPress(this, Key);
    if (Key == QChar(13)) {
        if (FLeadingZeros)
            setText(ZeroPadded(Value(), MaxLength()));
        // Comes after setText, which drops the selection, so that the next typed digit replaces
        // the whole number.
        selectAll();
        Key = QChar();
    }
    Change();
}

void TNumEdit::Paste()
{
    paste();
    if (isReadOnly())
        return;
    // The clipboard text bypasses KeyPress, so it is reduced to the number it reads as. Separators
    // or padding return when DoExit rewrites the text.
    setText(QString::number(Value()));
    if (AutoSelect())
        selectAll();
}

void TNumEdit::DoExit()
{
    // Runs before OnExit, so that handlers there read the corrected value.
    CheckRangeOnExit(*this, FMinValue, FMaxValue, FBlankAllowed);
    if (OnExit)
        OnExit(this);
    // Not clamped again: if OnRangeError accepts 150 unchanged with MaxValue 100, 150 must stay.
    // An allowed blank is left blank instead of being filled with the value it reads as.
    if (!(FBlankAllowed && text().isEmpty()))
        setText(ValueToText(Value(), false));
}

// TFloatEdit

TFloatEdit::TFloatEdit(QWidget* Parent) : TNumInputEdit(Parent)
{
    setText(FormatFixed(0.0, FPrecision, false));
}

double TFloatEdit::Value() const
{
    if (FBlankAllowed && text().isEmpty())
        return (FMinValue <= 0 && 0 <= FMaxValue) ? 0.0 : FMinValue;
    QString t = text().trimmed();
    const QString thousands = QLocale().groupSeparator();
    // ReadLocaleFloat rejects group separators, so they go first: where the comma groups,
    // "1,234.5" is read as 1234.5.
    if (!thousands.isEmpty())
        t.remove(thousands);
    if (t.isEmpty() || t == QLatin1String("-"))
        return 0.0;
    double value = 0.0;
    return ReadLocaleFloat(t, value) ? value : 0.0;
}

void TFloatEdit::SetValue(double Value)
{
    // An empty text can read as 0, so without the first test SetValue(0) would leave the edit
    // empty.
    if (!text().trimmed().isEmpty() && this->Value() == Value)
        return;
    if (FCheckRange)
        Value = std::clamp(Value, FMinValue, std::max(FMinValue, FMaxValue));
    setText(ValToString(Value));
}

QString TFloatEdit::ValToString(double Value) const
{
    return FFloating ? FormatShortest(Value) : FormatFixed(Value, FPrecision, FThousands);
}

void TFloatEdit::SetMinValue(double Value)
{
    if (Value == FMinValue)
        return;
    FMinValue = Value;
    if (FCheckRange)
        SetValue(this->Value());
}

void TFloatEdit::SetMaxValue(double Value)
{
    if (Value == FMaxValue)
        return;
    FMaxValue = Value;
    if (FCheckRange)
        SetValue(this->Value());
}

void TFloatEdit::SetCheckRange(bool Value)
{
    FCheckRange = Value;
    SetValue(this->Value());
}

// Builds the pattern FormatText returns, such as ",#0.00" for two decimals with separators or "#0"
// for none. The displayed text does not come from it but from ValToString and FormatFixed.
void TFloatEdit::UpdateFormat()
{
    FFormat = QStringLiteral("#0");
    if (FPrecision > 0)
        FFormat += QLatin1Char('.') + QString(FPrecision, QLatin1Char('0'));
    if (FThousands)
        FFormat.prepend(QLatin1Char(','));
}

void TFloatEdit::SetThousands(bool Value)
{
    const double v = this->Value();
    FThousands = Value;
    UpdateFormat();
    setText(ValToString(v));
}

void TFloatEdit::SetPrecision(TPrecision Value)
{
    const double v = this->Value();
    FPrecision = std::clamp(Value, 0, 7);
    UpdateFormat();
    UpdateBtnDigit();
    // The rewritten text becomes the value, so lost decimals do not return: 1.238 cut to two
    // decimals is 1.24, and going back to three gives 1.240.
    setText(FormatFixed(v, FPrecision, FThousands));
}

void TFloatEdit::SetFloating(bool Value)
{
    const double v = this->Value();
    FFloating = Value;
    setText(ValToString(v));
}

void TFloatEdit::SetIncrement(double Value)
{
    if (Value == FIncrement)
        return;
    FIncrement = Value;
    UpdateBtnDigit();
}

// Depends on both the step and the precision, so the setters of both call it.
void TFloatEdit::UpdateBtnDigit()
{
    if (FIncrement <= 0) {
        SetBtnDigit(0);
        return;
    }
    const QString s = FormatShortest(FIncrement);
    if (FIncrement >= 1) {
        // A whole step lies left of the decimals and their separator: step 10 with precision 2
        // gives 2 + 3 = 5, the 2 in "123.45".
        SetBtnDigit(int(s.size()) + (FPrecision > 0 ? FPrecision + 1 : 0));
        return;
    }
    // FormatShortest writes the locale's decimal separator, so the search must use the same one.
    // Step 0.1 has one decimal and with precision 2 marks place 2, the 4 in "123.45".
    const qsizetype separator = s.indexOf(QLocale().decimalPoint());
    const int decimals = separator < 0 ? 0 : int(s.size() - separator - 1);
    if (decimals <= FPrecision)
        SetBtnDigit(FPrecision - decimals + 1);
    else
        SetBtnDigit(FPrecision > 0 ? FPrecision : 1);
}

void TFloatEdit::KeyPress(QChar& Key)
{
    if (Key == QLatin1Char('>') || Key == QLatin1Char('<')) {
        bool take;
        double step;
        if (Key == QLatin1Char('>')) {
            // The precision bounds the way down: with two decimals 0.1 can become 0.01, but 0.01
            // cannot become 0.001.
            const double smallest = FPrecision == 0 ? 1.0 : std::pow(10.0, -FPrecision);
            step = FIncrement / 10;
            // A step of exactly the smallest decimal counts as reached, whatever the binary rounding.
            take = step >= smallest * (1 - 1e-9) && step > FMinValue;
        } else {
            step = FIncrement * 10;
            take = step < 10000 && step < FMaxValue;
        }
        if (take) {
            SetIncrement(step);
            if (OnIncrementChanged)
                OnIncrementChanged(this, step);
        }
        Key = QChar();
        return;
    }
    const QString decimal = QLocale().decimalPoint();
    const bool isDecimal = decimal.size() == 1 && Key == decimal.at(0);
    const bool control = Key == QChar(8) || Key == QChar(13);
    if (!control && Key != QLatin1Char('-') && !IsAsciiDigit(Key) && !isDecimal) {
        Key = QChar();
        return;
    }
    // Besides the integer edit's rules, a second decimal separator is refused.
    if ((Key == QLatin1Char('-') && SelStartPos() != 0) || (isDecimal && text().contains(decimal))
        || (!control && TextFull())) {
        Key = QChar();
        return;
    }
    if (OnKeyPress)
        OnKeyPress(this, Key);
    if (Key == QChar(13)) {
        // Return only selects; the text is not brought to its fixed form until DoExit.
        selectAll();
        Key = QChar();
    }
    Change();
}

void TFloatEdit::Paste()
{
    paste();
    if (isReadOnly())
        return;
    SetValue(Value());
    if (AutoSelect())
        selectAll();
}

void TFloatEdit::DoExit()
{
    CheckRangeOnExit(*this, FMinValue, FMaxValue, FBlankAllowed);
    if (OnExit)
        OnExit(this);
    // Typing may give more decimals than Precision; leaving rounds them away, so with two decimals
    // "3.14159" becomes 3.14 in text and value. A Floating edit keeps what was typed.
    if (!(FBlankAllowed && text().isEmpty()) && !FFloating)
        setText(FormatFixed(Value(), FPrecision, FThousands));
}
