// The integer spinner: two spin buttons that step the number in a sibling edit between Min and Max.
#pragma once

#include "widgets/updownvalue.h"

using TUDIBeforeChanging = TUpDownValue<int>::TBeforeChanging;
using TUDIWrapEvent = std::function<void(QObject* Sender, int NewValue)>;

class TCustomUpDownInt : public TUpDownValue<int> {
    Q_OBJECT
public:
    explicit TCustomUpDownInt(QWidget* Parent = nullptr);

    // One increment up or down by program, announced as a step.
    void ValueInc();
    void ValueDec();

    // A step wrapped around; NewValue is the value that left the range.
    TUDIWrapEvent OnWrap;

protected:
    int ReadValue() override;
    void UpdateAssociate() override;
    void DoWrap(int Value) override;

    TExitOrder ExitOrder() const override;
    void StepByModifiers(bool Up, Qt::KeyboardModifiers Shift) override;
    QString PositionText() const override { return QString::number(FPosition); }

private:
    void ValueStep(int Delta);
};

class TUpDownInt : public TCustomUpDownInt {
    Q_OBJECT
public:
    using TCustomUpDownInt::TCustomUpDownInt;
};
