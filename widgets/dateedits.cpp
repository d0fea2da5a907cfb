// The date, time and date-time edits and the small masked edit under them.
#include "widgets/dateedits.h"

#include "foundation/datetimeparse.h"
#include "foundation/regionalsettings.h"
#include "widgets/appservices.h"
#include "widgets/maskedit.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

namespace {

bool isMaskPositionChar(QChar c)
{
    return QStringLiteral("09#LlAaCc").contains(c);
}

// Qt's own mask characters that must be escaped when they stand as literals.
bool isQtMaskSpecial(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><!;\\[]{}").contains(c);
}

// An owner's handler runs inside focus and key events: nothing it throws may leave them.
template <typename F>
void guardedCall(F&& fn)
{
    // Qt does not support an exception leaving an event handler; here it ends as a beep and the
    // edit goes on.
    try {
        fn();
    } catch (...) {
        MessageBeep(0);
    }
}

// The owner's handler replaces the beep and the standard message. It gets the text as typed and
// may ask for Reset() through doReset. The sender is used again after the handler returns, so the
// handler must not delete it.
template <typename Edit, typename Handler>
void reportEditError(Edit* sender, const Handler& onError)
{
    if (onError) {
        bool doReset = false;
        guardedCall([&] { onError(sender, sender->EditText(), doReset); });
        if (doReset)
            sender->Reset();
        return;
    }
    MessageBeep(0);
    guardedCall([] { ShowInvalidInputMessage(); });
}

// "Empty" for a date: no typed digit, or only zeros.
bool isEmptyDateText(const QString& text)
{
    // Expects text without separators: "00000000" reads as 0 and is empty, while "00.00.0000" is
    // no number and counts as typed.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok && n == 0;
}

} // namespace

// --- masked edit

TCustomMaskEdit::TCustomMaskEdit(QWidget* Parent) : QLineEdit(Parent) {}

// Splits a mask such as "!99/99/0000;0;_" into the pattern, whether literals are kept ("0" means
// no) and the blank character. With "." as date separator this one gives Qt "99.99.9999;_".
// FLiteral gets one flag for each displayed character, here true at 2 and 5; Text() and
// ValidateMask index it by display position, so it must grow in step with the pattern, without the
// escapes.
void TCustomMaskEdit::SetEditMask(const QString& Value)
{
    if (Value == FEditMask)
        return;
    FEditMask = Value;
    FLiteral.clear();
    if (Value.isEmpty()) {
        setInputMask(QString());
        return;
    }
    QStringList fields = Value.split(QLatin1Char(';'));
    QString mask = fields.value(0);
    if (mask.startsWith(QLatin1Char('!')))
        mask.remove(0, 1);
    FSaveLiterals = fields.size() < 2 || fields[1] != QLatin1String("0");
    FBlank = fields.size() > 2 && !fields[2].isEmpty() ? fields[2][0] : QLatin1Char('_');
    const TRegionalSettings& rs = RegionalSettings();
    QString qtMask;
    for (int i = 0; i < mask.size(); ++i) {
        QChar c = mask[i];
        // A backslash makes the next character a literal; one at the very end has no successor and
        // stands for itself.
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            c = mask[++i];
        } else if (isMaskPositionChar(c)) {
            // Qt's 9 accepts a digit or leaves the place blank; ValidateMask later demands that it
            // be filled. Letter positions become digit places too.
            qtMask += QLatin1Char('9');
            FLiteral.push_back(false);
            continue;
        } else if (c == QLatin1Char('/')) {
            c = rs.DateSeparator;
        } else if (c == QLatin1Char(':')) {
            c = rs.TimeSeparator;
        }
        if (isQtMaskSpecial(c))
            qtMask += QLatin1Char('\\');
        qtMask += c;
        FLiteral.push_back(true);
    }
    setInputMask(qtMask + QLatin1Char(';') + FBlank);
}

QString TCustomMaskEdit::EditText() const
{
    return IsMasked() ? displayText() : text();
}

void TCustomMaskEdit::SetEditText(const QString& Value)
{
    setText(Value);
}

// Blanks become spaces, so the typed digits keep their places: "1_.05.2024" gives "1 052024", or
// "1 .05.2024" when literals are kept.
QString TCustomMaskEdit::Text() const
{
    if (!IsMasked())
        return text();
    const QString shown = displayText();
    QString result;
    for (int i = 0; i < shown.size(); ++i) {
        const bool literal = i < int(FLiteral.size()) && FLiteral[size_t(i)];
        if (literal && !FSaveLiterals)
            continue;
        result += !literal && shown[i] == FBlank ? QChar(QLatin1Char(' ')) : shown[i];
    }
    return result;
}

void TCustomMaskEdit::Reset()
{
    setText(FEntryText);
    setModified(false);
}

// Value must be in display form, literals included, as EditText() returns it. Pos gets the first
// empty position and is left alone on success.
bool TCustomMaskEdit::ValidateMask(const QString& Value, int& Pos) const
{
    for (int i = 0; i < int(FLiteral.size()); ++i) {
        if (FLiteral[size_t(i)])
            continue;
        if (i >= Value.size() || Value[i] == FBlank || Value[i] == QLatin1Char(' ')) {
            Pos = i;
            return false;
        }
    }
    return true;
}

void TCustomMaskEdit::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    setAlignment((Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

bool TCustomMaskEdit::RefuseInput(int Pos)
{
    // focusInEvent skips EnterEdit after this mark; otherwise the returning focus would replace
    // the refused text.
    SetReEnter(true);
    setCursorPosition(Pos);
    ValidateError();
    // Taken back only after the report: a message runs a loop of its own, which would run a take-back queued
    // before it while the focus is still on its way to the next control, and that control would keep it.
    if (!hasFocus())
        TakeFocusLater(Pos);
    return false;
}

void TCustomMaskEdit::FinishEdit(const QString& DisplayText)
{
    // The mask goes first, or Qt would fit the display text into it. Being unmodified afterwards,
    // the text is not checked again by a later ValidateEdit.
    SetEditMask(QString());
    setText(DisplayText);
    setModified(false);
}

void TCustomMaskEdit::TakeFocusLater(int Pos)
{
    QMetaObject::invokeMethod(
        this,
        [edit = QPointer<TCustomMaskEdit>(this), Pos] {
            if (!edit)
                return;
            edit->setFocus(Qt::OtherFocusReason);
            edit->setCursorPosition(Pos);
        },
        Qt::QueuedConnection);
}

void TCustomMaskEdit::focusInEvent(QFocusEvent* Event)
{
    if (!FReEnter) {
        // EnterEdit sets mask and text by code; only then is the edit marked unmodified and its
        // text kept for Reset(). After a refusal the whole block is skipped, so Escape still goes
        // back to the text from before the refused entry.
        EnterEdit();
        setModified(false);
        FEntryText = EditText();
    }
    FReEnter = false;
    QLineEdit::focusInEvent(Event);
}

void TCustomMaskEdit::focusOutEvent(QFocusEvent* Event)
{
    QLineEdit::focusOutEvent(Event);
    // A context menu or another window taking the focus does not count as leaving: the edit stays
    // masked and is not validated.
    if (Event->reason() == Qt::PopupFocusReason || Event->reason() == Qt::ActiveWindowFocusReason)
        return;
    ValidateEdit();
}

void TCustomMaskEdit::keyPressEvent(QKeyEvent* Event)
{
    // Escape takes back what was typed since editing began.
    if (Event->key() == Qt::Key_Escape && IsMasked() && isModified()) {
        Reset();
        // Accepted so that Escape does not also close a dialog. When nothing was typed, the key
        // goes on to QLineEdit instead.
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

// --- date

TCustomDateEdit::TCustomDateEdit(QWidget* Parent) : TCustomMaskEdit(Parent)
{
    resize(65, 24);
    setText(DateToText(0, dzZeros));
}

QString TCustomDateEdit::DisplayText() const
{
    return FUseMyDate ? MyDateToText(FMyDate, FDateZero, false) : DateToText(FValue, FDateZero);
}

void TCustomDateEdit::SetDateZero(TDateZero Value)
{
    if (Value == FDateZero)
        return;
    FDateZero = Value;
    if (!FUseMyDate && FValue == 0)
        setText(DateToText(0, Value));
    else if (FUseMyDate && FMyDate.Int() == 0)
        setText(MyDateToText(TMyDate{}, Value, false));
}

void TCustomDateEdit::SetMyDate(TMyDate Value)
{
    FValue = UnpackDate(Value);
    FMyDate = Value;
    setText(MyDateToText(Value, FDateZero, false));
}

void TCustomDateEdit::SetUseMyDate(bool Value)
{
    FUseMyDate = Value;
    update();
}

TDateTime TCustomDateEdit::Value()
{
    // While masked, the text may be half typed, so the last accepted value is returned. Otherwise
    // the value is read again from the text, and text that is no date gives 0.
    if (IsMasked())
        return FValue;
    TDateTime v = 0;
    FValue = TryStrToDate(Text(), v) ? v : 0;
    return FValue;
}

void TCustomDateEdit::SetValue(TDateTime Value)
{
    FMyDate = PackDate(Value);
    FValue = Value;
    setText(DateToText(Value, FDateZero));
}

void TCustomDateEdit::EnterEdit()
{
    // The mask must be in place before the text that fills it. The default is only shown:
    // ValidateEdit skips an unmodified text, so leaving it untouched keeps the empty value.
    SetEditMask(DateLayout().Mask);
    if (FUseMyDate && FMyDate.Int() != 0)
        setText(MyDateToText(FMyDate, FDateZero, true));
    else if (!FUseMyDate && FValue != 0)
        setText(DateToText(FValue, FDateZero));
    else if (FDefault != 0)
        setText(DateToText(FDefault, FDateZero));
    else
        setText(DateLayout().ZeroForm);
}

bool TCustomDateEdit::Validate(const QString& Text, int& Pos)
{
    if (!ValidateMask(Text, Pos))
        return false;
    // A rejected entry leaves the value as it was: Escape brings back its text, and leaving then keeps it.
    if (FUseMyDate) {
        TMyDate parsed;
        if (!ParseDateText(Text, parsed))
            return false;
        FMyDate = parsed;
        return true;
    }
    TDateTime parsed = 0;
    if (!TryStrToDate(Text, parsed))
        return false;
    FValue = parsed;
    return true;
}

bool TCustomDateEdit::ValidateEdit()
{
    // Untouched text is not checked; the stored date is simply shown again without the mask. An
    // empty entry clears both forms of the date.
    if (IsMasked() && Modified()) {
        if (isEmptyDateText(Text())) {
            FValue = 0;
            FMyDate = TMyDate{};
        } else {
            // Stays 0 when the mask is filled but the date does not parse, so the cursor then goes
            // to the start.
            int pos = 0;
            if (!Validate(EditText(), pos))
                return RefuseInput(pos);
        }
    }
    FinishEdit(DisplayText());
    return true;
}

void TCustomDateEdit::ValidateError()
{
    reportEditError(this, OnError);
}

// --- time

TCustomTimeEdit::TCustomTimeEdit(QWidget* Parent) : TCustomMaskEdit(Parent)
{
    resize(65, 21);
    // A negative value marks "no time", since 0 is midnight.
    setText(TimeToText(-1, false, ntBlanks));
}

void TCustomTimeEdit::SetNoTime(TNoTime Value)
{
    if (Value == FNoTime)
        return;
    FNoTime = Value;
    if (FValue < 0)
        setText(TimeToText(FValue, FShowSeconds, Value));
}

void TCustomTimeEdit::SetShowSeconds(bool Value)
{
    FShowSeconds = Value;
    update();
}

TDateTime TCustomTimeEdit::Value()
{
    if (IsMasked())
        return FValue;
    TDateTime v = 0;
    FValue = TryStrToTime(Text(), v) ? v : -1;
    return FValue;
}

void TCustomTimeEdit::SetValue(TDateTime Value)
{
    if (Value == FValue)
        return;
    FValue = Value;
    setText(TimeToText(Value, FShowSeconds, FNoTime));
}

// Unlike SetValue, this writes the text even when the value is unchanged, so it can replace a text
// that no longer shows the value.
void TCustomTimeEdit::ShowValue(TDateTime Value)
{
    FValue = Value;
    setText(TimeToText(Value, FShowSeconds, FNoTime));
}

void TCustomTimeEdit::EnterEdit()
{
    const TTimeLayout& layout = TimeLayout();
    SetEditMask(FShowSeconds ? layout.MaskSeconds : layout.MaskNoSeconds);
    // Midnight, 0, counts as a value here; below 0 the default is tried. In the blank form, five
    // characters cover hours, separator and minutes.
    if (FValue >= 0)
        setText(TimeToText(FValue, FShowSeconds, FNoTime));
    else if (FDefault < 0)
        setText(FShowSeconds ? layout.BlankForm : layout.BlankForm.left(5));
    else
        setText(TimeToText(FDefault, FShowSeconds, FNoTime));
}

bool TCustomTimeEdit::Validate(const QString& Text, int& Pos)
{
    if (!ValidateMask(Text, Pos))
        return false;
    TDateTime parsed = 0;
    if (!TryStrToTime(Text, parsed))
        return false;
    FValue = parsed;
    return true;
}

bool TCustomTimeEdit::ValidateEdit()
{
    if (IsMasked() && Modified()) {
        QString typed = Text();
        // The separators would keep an untyped text from being blank, so they go first.
        typed.remove(RegionalSettings().TimeSeparator);
        if (typed.trimmed().isEmpty()) {
            FValue = -1;
        } else {
            // Digits not typed count as zeros: "1_:3_" is 10:30.
            QString text = EditText();
            text.replace(QLatin1Char('_'), QLatin1Char('0'));
            int pos = 0;
            if (!Validate(text, pos))
                return RefuseInput(pos);
        }
    }
    FinishEdit(TimeToText(FValue, FShowSeconds, FNoTime));
    return true;
}

void TCustomTimeEdit::ValidateError()
{
    reportEditError(this, OnError);
}

// --- date and time

TCustomDateTimeEdit::TCustomDateTimeEdit(QWidget* Parent) : TCustomMaskEdit(Parent)
{
    resize(130, 21);
    setText(DateTimeLayout().ZeroForm);
}

void TCustomDateTimeEdit::SetDateTimeZero(TDateTimeZero Value)
{
    if (Value == FDateTimeZero)
        return;
    FDateTimeZero = Value;
    if (FValue == 0)
        setText(DateTimeToText(0, Value));
}

TDateTime TCustomDateTimeEdit::Value()
{
    if (IsMasked())
        return FValue;
    TDateTime v = 0;
    FValue = TryStrToDateTime(Text(), v) ? v : 0;
    return FValue;
}

void TCustomDateTimeEdit::SetValue(TDateTime Value)
{
    if (Value == FValue)
        return;
    FValue = Value;
    setText(DateTimeToText(Value, FDateTimeZero));
}

void TCustomDateTimeEdit::ShowValue(TDateTime Value)
{
    FValue = Value;
    setText(DateTimeToText(Value, FDateTimeZero));
}

void TCustomDateTimeEdit::EnterEdit()
{
    SetEditMask(DateTimeLayout().Mask);
    // Zero is the empty value here, so the default is shown in its place without being stored in
    // FValue.
    if (FValue != 0)
        setText(DateTimeToText(FValue, FDateTimeZero));
    else if (FDefault != 0)
        setText(DateTimeToText(FDefault, FDateTimeZero));
    else
        setText(DateTimeLayout().ZeroForm);
}

// FValue changes only after both checks pass, so a refused entry leaves the last accepted value to
// be shown again after Escape.
bool TCustomDateTimeEdit::Validate(const QString& Text, int& Pos)
{
    if (!ValidateMask(Text, Pos))
        return false;
    TDateTime parsed = 0;
    if (!TryStrToDateTime(Text, parsed))
        return false;
    FValue = parsed;
    return true;
}

bool TCustomDateTimeEdit::ValidateEdit()
{
    if (IsMasked() && Modified()) {
        // Empty text clears the value before the mask check, which its blanks would fail.
        if (isEmptyDateText(Text())) {
            FValue = 0;
        } else {
            int pos = 0;
            if (!Validate(EditText(), pos))
                return RefuseInput(pos);
        }
    }
    // Built from FValue, not from the typed text, so an accepted entry appears in the standard
    // form and an empty one as FDateTimeZero sets it.
    FinishEdit(DateTimeToText(FValue, FDateTimeZero));
    return true;
}

void TCustomDateTimeEdit::ValidateError()
{
    reportEditError(this, OnError);
}
