// A passe-partout size rule: how a rectangle lies inside another, by a relative size or by relative or fixed margins.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/numinput.h"

#include <QWidget>

class QLabel;
class QTabWidget;
class TOrvGroupBox;
class TOrvPanel;
class TPPFormSize;

class TFraPPInnerSize : public QWidget {
    Q_OBJECT
public:
    explicit TFraPPInnerSize(QWidget* Parent = nullptr);

    // The caption of the two sample panels and the text before the relative size.
    void Init(const QString& InnereForm, const QString& RelativText);
    // Binds and fills the three modes' inputs, whichever page the rule uses; reports nothing.
    void SetInfos(TPPFormSize* Infos);
    TPPFormSize* Infos() const { return FInfos; }
    void SetOnRangeError(const TInputRangeError& Handler);

    QTabWidget* PCGroessenArt;
    QWidget* TSRelativ;
    QWidget* TSRelAbstand;
    QWidget* TSAbsAbstand;
    QLabel* LbRelativ;
    TFloatInput* FIRelativ;
    TOrvGroupBox* GBRelAbstaende;
    TOrvPanel* PnRelInnereForm;
    TFloatInput* FIRelAbstandL;
    TFloatInput* FIRelAbstandO;
    TFloatInput* FIRelAbstandR;
    TFloatInput* FIRelAbstandU;
    TOrvGroupBox* GBAbsAbstaende;
    TOrvPanel* PnAbsInnereForm;
    TFloatInput* FIAbsAbstandL;
    TFloatInput* FIAbsAbstandO;
    TFloatInput* FIAbsAbstandR;
    TFloatInput* FIAbsAbstandU;

    TNotifyEvent OnChanged;

private:
    void changed();

    TPPFormSize* FInfos = nullptr;
    bool FUpdating = false;
};
