// The three small frames that edit the parameters of a frame form: polygon and star values, corner roundings, and
// the bulges of the sides. They write through the value objects' setters and report with OnChange; the embedding
// frame records the step.
#pragma once

#include "fills/passepartout/passepartoutforms.h"
#include "outlines/frames/rahmenform.h"
#include "widgets/controlevents.h"
#include "widgets/numinput.h"

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class TBuchtungenInfos;
class TMyCheckBox;
class TMyRadioButton;
class TOrvPanel;
class TPolygonInfos;
class TRundungenInfos;

class TFraPolygonInfos : public QWidget {
    Q_OBJECT
public:
    explicit TFraPolygonInfos(QWidget* Parent = nullptr);

    // Binds and fills without reporting, then adapts to Form.
    void SetInfos(TPolygonInfos* Infos, TFormTyp Form);
    void SetInfos(TPolygonInfos* Infos, TPassepartoutTyp Form);
    // Label, corner bounds and the sharpness and rounding panels for Form; other forms leave them as they are.
    void ChangeTyp(TFormTyp Form);
    void ChangeTyp(TPassepartoutTyp Form);
    void SetOnRangeError(const TInputRangeError& Handler);

    QLabel* LbEckenAnz;
    TIntInput* IIEcken;
    TFloatInput* FIDrehung;
    TOrvPanel* PnSchaerfe;
    TFloatInput* FISchaerfe;
    TOrvPanel* PnAbrundung;
    TFloatInput* FIAbrundung;

    TNotifyEvent OnChange;

private:
    void changed();
    void fill(TPolygonInfos* Infos, const std::function<void()>& ChangeTyp);
    void applyBounds(bool Spitzen, int Min, int Max, bool Schaerfe, bool Abrundung);

    TPolygonInfos* FInfos = nullptr;
    bool FUpdating = false;
};

class TFraRundungen : public QWidget {
    Q_OBJECT
public:
    explicit TFraRundungen(QWidget* Parent = nullptr);

    void SetInfos(TRundungenInfos* Infos, bool Rundungen);
    // " Rundungen: " for the rounded rectangle, " Abflachungen: " for the octagon.
    void ChangeTyp(bool Rundungen);
    void SetOnRangeError(const TInputRangeError& Handler);

    QLabel* LbTitel;
    TMyCheckBox* CBEckeOL;
    TMyCheckBox* CBEckeOR;
    TMyCheckBox* CBEckeUL;
    TMyCheckBox* CBEckeUR;
    TMyRadioButton* RBRundungG;
    TMyRadioButton* RBRundungU;
    TOrvPanel* PnRundungG;
    TFloatInput* FIRundungA;
    TOrvPanel* PnRundungU;
    TFloatInput* FIRundungH;
    TFloatInput* FIRundungV;

    TNotifyEvent OnChange;

private:
    void changed();
    void enablePanels();

    TRundungenInfos* FInfos = nullptr;
    bool FUpdating = false;
};

class TFraBuchtung : public QWidget {
    Q_OBJECT
public:
    explicit TFraBuchtung(QWidget* Parent = nullptr);

    // NurAusbuchtung allows only outward bulges (minimum 0); NurObenUndUnten hides the left and right sides.
    void SetInfos(TBuchtungenInfos* Infos, bool NurAusbuchtung, bool NurObenUndUnten);
    void SetOnRangeError(const TInputRangeError& Handler);

    QLabel* LbTitel;
    TFloatInput* FIBuchtungO;
    TFloatInput* FIBuchtungU;
    TOrvPanel* PnBuchtungL;
    TFloatInput* FIBuchtungL;
    TOrvPanel* PnBuchtungR;
    TFloatInput* FIBuchtungR;

    TNotifyEvent OnChange;

private:
    void changed();

    TBuchtungenInfos* FInfos = nullptr;
    bool FUpdating = false;
};
