// The integer spinner: two spin buttons that step the number in a sibling edit between Min and Max.
#pragma once

#include "widgets/updownbase.h"

using TUDIBeforeChanging = std::function<void(QObject* Sender, bool& AllowChange, int& NewValue)>;
using TUDIWrapEvent = std::function<void(QObject* Sender, int NewValue)>;

class TCustomUpDownInt : public TCustomUpDownBase {
    Q_OBJECT
public:
    explicit TCustomUpDownInt(QWidget* Parent = nullptr);

    int Min() const { return FMin; }
    // Above Max the minimum becomes Max − 1.
    void SetMin(int Value);
    int Max() const { return FMax; }
    // While Max lies below Min it becomes Min + 1; otherwise the value is taken even below Min, so forms may set a
    // range below 0 maximum first.
    void SetMax(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    // The value read from the associate (the last committed one without it, or for a text that is no number).
    int Position() { return ReadValue(); }
    // Clamped, shown in the associate; fires nothing.
    void SetPosition(int Value);

    int CheckValue(int Value) const;
    bool ValueIsOK() override;
    // One increment up or down by program, announced as a step.
    void ValueInc();
    void ValueDec();

    double ReadValueF() override { return ReadValue(); }
    double MinF() const override { return FMin; }
    double MaxF() const override { return FMax; }
    void SetPositionF(double Value) override { SetPosition(int(Value)); }

    // May refuse the change or replace the value.
    TUDIBeforeChanging OnBeforeChanging;
    // A step wrapped around; NewValue is the value that left the range.
    TUDIWrapEvent OnWrap;

protected:
    virtual bool CanChange(int& NewValue);
    virtual void DoWrap(int Value);
    int ReadValue();
    void UpdateAssociate();
    void StepBy(int Delta);
    void CommitPosition(int Value);

    TExitOrder ExitOrder() const override;
    void CommitRead(bool Clamp) override;
    void StepByModifiers(bool Up, Qt::KeyboardModifiers Shift) override;
    QString PositionText() const override { return QString::number(FPosition); }
    QWidget* SiblingAssociate(QObject* Sibling) const override;

private:
    void ValueStep(int Delta);

    int FMin = 0;
    int FMax = 100;
    int FIncrement = 1;
    int FPosition = 0;
};

class TUpDownInt : public TCustomUpDownInt {
    Q_OBJECT
public:
    using TCustomUpDownInt::TCustomUpDownInt;
};
