// The floating-point spinner: two spin buttons that step a decimal number in a sibling edit between Min and Max.
#pragma once

#include "widgets/numedit.h"
#include "widgets/updownbase.h"

using TUDFBeforeChanging = std::function<void(QObject* Sender, bool& AllowChange, double& NewValue)>;

class TCustomUpDownFloat : public TCustomUpDownBase {
    Q_OBJECT
public:
    explicit TCustomUpDownFloat(QWidget* Parent = nullptr);

    double Min() const { return FMin; }
    void SetMin(double Value);
    double Max() const { return FMax; }
    void SetMax(double Value);
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value) { FIncrement = Value; }
    TPrecision Precision() const { return FPrecision; }
    // Rebuilds the display format and shows the position in it.
    void SetPrecision(TPrecision Value);
    QString FormatText() const { return FFormat; }
    double Position() { return ReadValue(); }
    void SetPosition(double Value);

    double CheckValue(double Value) const;
    bool ValueIsOK() override;

    double ReadValueF() override { return ReadValue(); }
    double MinF() const override { return FMin; }
    double MaxF() const override { return FMax; }
    void SetPositionF(double Value) override { SetPosition(Value); }

    // May refuse the change or replace the value, as in the integer spinner.
    TUDFBeforeChanging OnBeforeChanging;

protected:
    virtual bool CanChange(double& NewValue);
    double ReadValue();
    void UpdateAssociate();
    void StepBy(double Delta);
    void CommitPosition(double Value);

    TExitOrder ExitOrder() const override;
    void CommitRead(bool Clamp) override;
    void StepByModifiers(bool Up, Qt::KeyboardModifiers Shift) override;
    QString PositionText() const override;
    QWidget* SiblingAssociate(QObject* Sibling) const override;

private:
    double FMin = 0.0;
    double FMax = 100.0;
    double FIncrement = 1.0;
    double FPosition = 0.0;
    TPrecision FPrecision = 2;
    QString FFormat = QStringLiteral("#0.00");
};

class TUpDownFloat : public TCustomUpDownFloat {
    Q_OBJECT
public:
    using TCustomUpDownFloat::TCustomUpDownFloat;
};
