// The integer spinner: value read from and written to the associate, steps, wrap and the commit on leaving.
#include "widgets/updownint.h"

#include "widgets/numedit.h"

#include <QLineEdit>
#include <QLocale>

// Steps and commits a whole number held as text in the associate, with the range rules coming from
// TUpDownValue. A step reads the text, is clamped or wrapped, passes the change check and is
// written back by UpdateAssociate. ValueInc and ValueDec take the same path and then announce the
// result themselves.
TCustomUpDownInt::TCustomUpDownInt(QWidget* Parent) : TUpDownValue<int>(Parent) {}

int TCustomUpDownInt::ReadValue()
{
    const QLineEdit* edit = AssociateEdit();
    if (!edit)
        return FPosition;
    // Group separators go first because toInt does not accept them: with a dot as separator,
    // "1.234" reads as 1234.
    QString t = edit->text().trimmed();
    const QString thousands = QLocale().groupSeparator();
    if (!thousands.isEmpty())
        t.remove(thousands);
    if (t.isEmpty())
        return 0;
    // A text that is no number or does not fit an int leaves ok false, and the last position
    // stands in for it.
    bool ok = false;
    const int value = t.toInt(&ok);
    return ok ? value : FPosition;
}

void TCustomUpDownInt::UpdateAssociate()
{
    QLineEdit* edit = AssociateEdit();
    if (!edit)
        return;
    FUpdating = true;
    if (auto* numEdit = qobject_cast<TNumEdit*>(edit))
        numEdit->SetValue(FPosition);
    else
        edit->setText(QString::number(FPosition));
    FUpdating = false;
}

void TCustomUpDownInt::DoWrap(int Value)
{
    // StepBy calls this before the change check, so the wrap may still be refused. In 0 to 100, a
    // step of 1 from 100 reports 101 here and then proposes 0.
    if (OnWrap)
        OnWrap(this, Value);
}

void TCustomUpDownInt::StepByModifiers(bool Up, Qt::KeyboardModifiers Shift)
{
    // Shift wins over Ctrl. Below 10 the Ctrl step stays whole, since the integer division would
    // give 0; 25 gives 2.
    int step = FIncrement;
    if (Shift & Qt::ShiftModifier)
        step = 10 * FIncrement;
    else if ((Shift & Qt::ControlModifier) && FIncrement >= 10)
        step = FIncrement / 10;
    StepBy(Up ? step : -step);
}

void TCustomUpDownInt::ValueInc()
{
    ValueStep(FIncrement);
}

void TCustomUpDownInt::ValueDec()
{
    ValueStep(-FIncrement);
}

void TCustomUpDownInt::ValueStep(int Delta)
{
    // Comparing the values read before and after keeps OnChangeValue quiet when the step was
    // refused or stopped at an end.
    const int before = ReadValue();
    StepBy(Delta);
    const int after = ReadValue();
    if (after != before && OnChangeValue)
        OnChangeValue(this);
    if (after != OldValue() && OnAfterChanging)
        OnAfterChanging(this);
}

TCustomUpDownBase::TExitOrder TCustomUpDownInt::ExitOrder() const
{
    if (const auto* edit = qobject_cast<const TNumEdit*>(AssociateEdit())) {
        // ReadValue takes a blank as 0, so a commit here would write a number into an edit that
        // may stay empty.
        if (edit->BlankAllowed() && edit->text().isEmpty())
            return eoPassOnly;
        if (edit->CheckRange())
            return eoPassThenCommit;
    }
    return eoCommitThenPass;
}
