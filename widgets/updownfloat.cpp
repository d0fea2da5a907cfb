// The floating-point spinner: value read from and written to the associate, steps and the commit on leaving.
#include "widgets/updownfloat.h"

#include <QLineEdit>

#include <cmath>

// Keeps a decimal position and the text of the associate in step. Reading takes a TFloatEdit's own
// value or parses the text, and writing goes back to the same edit while FUpdating is set. StepBy
// and CommitRead of the base template start from ReadValue, not from FPosition, so typed text
// counts before it is committed.
TCustomUpDownFloat::TCustomUpDownFloat(QWidget* Parent) : TUpDownValue<double>(Parent) {}

void TCustomUpDownFloat::SetPrecision(TPrecision Value)
{
    Value = std::clamp(Value, 0, 7);
    if (Value == FPrecision)
        return;
    FPrecision = Value;
    FFormat = QStringLiteral("#0");
    if (Value > 0)
        FFormat += QLatin1Char('.') + QString(Value, QLatin1Char('0'));
    UpdateAssociate();
}

QString TCustomUpDownFloat::PositionText() const
{
    return FormatFixed(FPosition, FPrecision, false);
}

double TCustomUpDownFloat::ReadValue()
{
    QLineEdit* edit = AssociateEdit();
    if (!edit)
        return FPosition;
    if (const auto* floatEdit = qobject_cast<TFloatEdit*>(edit))
        return floatEdit->Value();
    // An empty edit counts as 0, but a text that is no number yields the last position, so a step
    // continues from there.
    const QString t = edit->text().trimmed();
    if (t.isEmpty())
        return 0.0;
    double value = 0.0;
    return ReadLocaleFloat(t, value) ? value : FPosition;
}

void TCustomUpDownFloat::UpdateAssociate()
{
    QLineEdit* edit = AssociateEdit();
    if (!edit)
        return;
    FUpdating = true;
    // Any edit that is neither a TFloatEdit nor a TNumEdit gets the position as text in FPrecision
    // decimals. A TNumEdit gets the nearest whole number, halves going to the even one in the
    // default rounding mode: 2.5 gives 2, 3.5 gives 4.
    if (auto* floatEdit = qobject_cast<TFloatEdit*>(edit))
        floatEdit->SetValue(FPosition);
    else if (auto* numEdit = qobject_cast<TNumEdit*>(edit))
        numEdit->SetValue(int(std::nearbyint(FPosition)));
    else
        edit->setText(PositionText());
    FUpdating = false;
}

void TCustomUpDownFloat::StepByModifiers(bool Up, Qt::KeyboardModifiers Shift)
{
    double step = FIncrement;
    if (Shift & Qt::ShiftModifier) {
        step = 10 * FIncrement;
    } else if (Shift & Qt::ControlModifier) {
        // A tenth of the step while it still shows in the precision; 4 to 7 decimals keep the step.
        static constexpr double smallest[] = {10.0, 1.0, 0.1, 0.01};
        // With 2 decimals the threshold is 0.1: an increment of 0.1 steps by 0.01, while 0.05
        // stays 0.05. The test for 3 also keeps the index inside the four entries.
        if (FPrecision <= 3 && FIncrement >= smallest[FPrecision])
            step = FIncrement / 10;
    }
    StepBy(Up ? step : -step);
}

TCustomUpDownBase::TExitOrder TCustomUpDownFloat::ExitOrder() const
{
    if (const auto* edit = qobject_cast<const TFloatEdit*>(AssociateEdit()); edit && edit->CheckRange())
        return eoPassThenCommit;
    return eoCommitThenPass;
}
