// The range, position and commit rules the integer and floating-point spinners share, for either number type.
#pragma once

#include "widgets/updownbase.h"

#include <algorithm>
#include <functional>

template <typename T>
class TUpDownValue : public TCustomUpDownBase {
public:
    // May refuse the change or replace the value.
    using TBeforeChanging = std::function<void(QObject* Sender, bool& AllowChange, T& NewValue)>;

    using TCustomUpDownBase::TCustomUpDownBase;

    T Min() const { return FMin; }
    // Above Max the minimum becomes Max − 1.
    void SetMin(T Value)
    {
        if (Value != FMin)
            FMin = Value > FMax ? FMax - T(1) : Value;
    }
    T Max() const { return FMax; }
    // While Max lies below Min it becomes Min + 1; otherwise the value is taken even below Min, so forms may set a
    // range below 0 maximum first.
    void SetMax(T Value)
    {
        if (Value != FMax)
            FMax = FMax < FMin ? FMin + T(1) : Value;
    }
    T Increment() const { return FIncrement; }
    void SetIncrement(T Value) { FIncrement = Value; }
    // The value read from the associate (the last committed one without it, or for a text that is no number).
    T Position() { return ReadValue(); }
    // Clamped, shown in the associate; fires nothing.
    void SetPosition(T Value)
    {
        if (Value != FPosition)
            FPosition = CheckValue(Value);
        UpdateAssociate();
    }
    T CheckValue(T Value) const { return std::clamp(Value, FMin, std::max(FMin, FMax)); }

    bool ValueIsOK() override
    {
        T value = ReadValue();
        return value >= FMin && value <= FMax && CanChange(value);
    }
    double ReadValueF() override { return double(ReadValue()); }
    double MinF() const override { return double(FMin); }
    double MaxF() const override { return double(FMax); }
    void SetPositionF(double Value) override { SetPosition(T(Value)); }

    TBeforeChanging OnBeforeChanging;

protected:
    virtual T ReadValue() = 0;
    // Shows the position in the associate without counting it as typing.
    virtual void UpdateAssociate() = 0;
    // A step left the range and wraps; Value is the value that left it.
    virtual void DoWrap(T Value) { Q_UNUSED(Value); }

    virtual bool CanChange(T& NewValue)
    {
        bool allow = true;
        if (OnChanging)
            OnChanging(this, allow);
        if (allow && OnBeforeChanging)
            OnBeforeChanging(this, allow, NewValue);
        return allow;
    }

    void StepBy(T Delta)
    {
        T value = ReadValue() + Delta;
        // A step that lands exactly on an end does not wrap.
        if (value < FMin || value > FMax) {
            const bool below = value < FMin;
            if (Wrap()) {
                DoWrap(value);
                value = below ? FMax : FMin;
            } else {
                value = below ? FMin : FMax;
            }
        }
        if (CanChange(value)) {
            FPosition = value;
            UpdateAssociate();
        }
    }

    void CommitPosition(T Value)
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

    void CommitRead(bool Clamp) override
    {
        const T value = ReadValue();
        CommitPosition(Clamp ? CheckValue(value) : value);
    }

    QWidget* SiblingAssociate(QObject* Sibling) const override
    {
        auto* other = dynamic_cast<TUpDownValue<T>*>(Sibling);
        return other ? other->Associate() : nullptr;
    }

    T FMin = T(0);
    T FMax = T(100);
    T FIncrement = T(1);
    T FPosition = T(0);
};
