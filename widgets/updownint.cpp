// The integer spinner: value read from and written to the associate, steps, wrap and the commit on leaving.
#include "widgets/updownint.h"

#include "widgets/numedit.h"

#include <QLineEdit>
#include <QLocale>

TCustomUpDownInt::TCustomUpDownInt(QWidget* Parent) : TCustomUpDownBase(Parent) {}

void TCustomUpDownInt::SetMin(int Value)
{
    if (Value != FMin)
        FMin = Value > FMax ? FMax - 1 : Value;
}

void TCustomUpDownInt::SetMax(int Value)
{
    if (Value == FMax)
        return;
    FMax = FMax < FMin ? FMin + 1 : Value;
}

int TCustomUpDownInt::CheckValue(int Value) const
{
    return std::clamp(Value, FMin, std::max(FMin, FMax));
}

int TCustomUpDownInt::ReadValue()
{
    const QLineEdit* edit = AssociateEdit();
    if (!edit)
        return FPosition;
    QString t = edit->text().trimmed();
    const QString thousands = QLocale().groupSeparator();
    if (!thousands.isEmpty())
        t.remove(thousands);
    if (t.isEmpty())
        return 0;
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

void TCustomUpDownInt::SetPosition(int Value)
{
    if (Value != FPosition)
        FPosition = CheckValue(Value);
    UpdateAssociate();
}

bool TCustomUpDownInt::CanChange(int& NewValue)
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    if (allow && OnBeforeChanging)
        OnBeforeChanging(this, allow, NewValue);
    return allow;
}

bool TCustomUpDownInt::ValueIsOK()
{
    int value = ReadValue();
    return value >= FMin && value <= FMax && CanChange(value);
}

void TCustomUpDownInt::DoWrap(int Value)
{
    if (OnWrap)
        OnWrap(this, Value);
}

void TCustomUpDownInt::StepBy(int Delta)
{
    int value = ReadValue() + Delta;
    // A step that lands exactly on an end does not wrap.
    if (value < FMin) {
        if (Wrap()) {
            DoWrap(value);
            value = FMax;
        } else {
            value = FMin;
        }
    } else if (value > FMax) {
        if (Wrap()) {
            DoWrap(value);
            value = FMin;
        } else {
            value = FMax;
        }
    }
    if (CanChange(value)) {
        FPosition = value;
        UpdateAssociate();
    }
}

void TCustomUpDownInt::StepByModifiers(bool Up, Qt::KeyboardModifiers Shift)
{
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
    const int before = ReadValue();
    StepBy(Delta);
    const int after = ReadValue();
    if (after != before && OnChangeValue)
        OnChangeValue(this);
    if (after != OldValue() && OnAfterChanging)
        OnAfterChanging(this);
}

void TCustomUpDownInt::CommitPosition(int Value)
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

TCustomUpDownBase::TExitOrder TCustomUpDownInt::ExitOrder() const
{
    if (const auto* edit = qobject_cast<const TNumEdit*>(AssociateEdit())) {
        if (edit->BlankAllowed() && edit->text().isEmpty())
            return eoPassOnly;
        if (edit->CheckRange())
            return eoPassThenCommit;
    }
    return eoCommitThenPass;
}

void TCustomUpDownInt::CommitRead(bool Clamp)
{
    const int value = ReadValue();
    CommitPosition(Clamp ? CheckValue(value) : value);
}

QWidget* TCustomUpDownInt::SiblingAssociate(QObject* Sibling) const
{
    auto* other = qobject_cast<TCustomUpDownInt*>(Sibling);
    return other ? other->Associate() : nullptr;
}
