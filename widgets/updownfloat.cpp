// The floating-point spinner: value read from and written to the associate, steps and the commit on leaving.
#include "widgets/updownfloat.h"

#include <QLineEdit>

#include <cmath>

TCustomUpDownFloat::TCustomUpDownFloat(QWidget* Parent) : TCustomUpDownBase(Parent) {}

void TCustomUpDownFloat::SetMin(double Value)
{
    if (Value != FMin)
        FMin = Value > FMax ? FMax - 1.0 : Value;
}

void TCustomUpDownFloat::SetMax(double Value)
{
    if (Value == FMax)
        return;
    FMax = FMax < FMin ? FMin + 1.0 : Value;
}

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

double TCustomUpDownFloat::CheckValue(double Value) const
{
    return std::clamp(Value, FMin, std::max(FMin, FMax));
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
    if (auto* floatEdit = qobject_cast<TFloatEdit*>(edit))
        floatEdit->SetValue(FPosition);
    else if (auto* numEdit = qobject_cast<TNumEdit*>(edit))
        numEdit->SetValue(int(std::nearbyint(FPosition)));
    else
        edit->setText(PositionText());
    FUpdating = false;
}

void TCustomUpDownFloat::SetPosition(double Value)
{
    if (Value != FPosition)
        FPosition = CheckValue(Value);
    UpdateAssociate();
}

bool TCustomUpDownFloat::CanChange(double& NewValue)
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    if (allow && OnBeforeChanging)
        OnBeforeChanging(this, allow, NewValue);
    return allow;
}

bool TCustomUpDownFloat::ValueIsOK()
{
    double value = ReadValue();
    return value >= FMin && value <= FMax && CanChange(value);
}

void TCustomUpDownFloat::StepBy(double Delta)
{
    double value = ReadValue() + Delta;
    if (value < FMin)
        value = Wrap() ? FMax : FMin;
    else if (value > FMax)
        value = Wrap() ? FMin : FMax;
    if (CanChange(value)) {
        FPosition = value;
        UpdateAssociate();
    }
}

void TCustomUpDownFloat::StepByModifiers(bool Up, Qt::KeyboardModifiers Shift)
{
    double step = FIncrement;
    if (Shift & Qt::ShiftModifier) {
        step = 10 * FIncrement;
    } else if (Shift & Qt::ControlModifier) {
        // A tenth of the step while it still shows in the precision; 4 to 7 decimals keep the step.
        static constexpr double smallest[] = {10.0, 1.0, 0.1, 0.01};
        if (FPrecision <= 3 && FIncrement >= smallest[FPrecision])
            step = FIncrement / 10;
    }
    StepBy(Up ? step : -step);
}

void TCustomUpDownFloat::CommitPosition(double Value)
{
    bool changed = false;
    if (CanChange(Value)) {
        changed = Value != FPosition && Value >= FMin && Value <= FMax;
        FPosition = Value;
        UpdateAssociate();
    } else {
        RefuseCommit();
    }
    FinishCommit(changed);
}

TCustomUpDownBase::TExitOrder TCustomUpDownFloat::ExitOrder() const
{
    if (const auto* edit = qobject_cast<const TFloatEdit*>(AssociateEdit()); edit && edit->CheckRange())
        return eoPassThenCommit;
    return eoCommitThenPass;
}

void TCustomUpDownFloat::CommitRead(bool Clamp)
{
    const double value = ReadValue();
    CommitPosition(Clamp ? CheckValue(value) : value);
}

QWidget* TCustomUpDownFloat::SiblingAssociate(QObject* Sibling) const
{
    auto* other = qobject_cast<TCustomUpDownFloat*>(Sibling);
    return other ? other->Associate() : nullptr;
}
