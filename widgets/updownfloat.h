// The floating-point spinner: two spin buttons that step a decimal number in a sibling edit between Min and Max.
#pragma once

#include "widgets/numedit.h"
#include "widgets/updownvalue.h"

using TUDFBeforeChanging = TUpDownValue<double>::TBeforeChanging;

class TCustomUpDownFloat : public TUpDownValue<double> {
    Q_OBJECT
public:
    explicit TCustomUpDownFloat(QWidget* Parent = nullptr);

    TPrecision Precision() const { return FPrecision; }
    // Rebuilds the display format and shows the position in it.
    void SetPrecision(TPrecision Value);
    QString FormatText() const { return FFormat; }

protected:
    double ReadValue() override;
    void UpdateAssociate() override;

    TExitOrder ExitOrder() const override;
    void StepByModifiers(bool Up, Qt::KeyboardModifiers Shift) override;
    QString PositionText() const override;

private:
    TPrecision FPrecision = 2;
    QString FFormat = QStringLiteral("#0.00");
};

class TUpDownFloat : public TCustomUpDownFloat {
    Q_OBJECT
public:
    using TCustomUpDownFloat::TCustomUpDownFloat;
};
