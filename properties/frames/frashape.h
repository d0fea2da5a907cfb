// The adjustments of a preset outline: one percentage for all, or one per side or corner pair as the preset offers.
#pragma once

#include "vectorshapes/shapeforms.h"
#include "widgets/controlevents.h"
#include "widgets/numinput.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QGridLayout;
class QStackedWidget;
class TGPExtPolygonInfos;
class TMyRadioButton;
class TOrvGroupBox;

class TFraShape : public QWidget {
    Q_OBJECT
public:
    explicit TFraShape(QWidget* Parent = nullptr);

    // Binds and fills without reporting, then shows what AlterValues offers.
    void SetInfos(TGPExtPolygonInfos* Infos, TGPExtAlterValues AlterValues);
    TGPExtPolygonInfos* Infos() const { return FInfos; }
    // Shows the inputs a preset of that kind offers; eavNone leaves everything as it is.
    void UpdateProperties(TGPExtAlterValues AlterValues);
    void SetOnRangeError(const TInputRangeError& Handler);

    QStackedWidget* PCGleich;
    QWidget* TSSymetrisch;
    QWidget* TSGleich;
    TMyRadioButton* RBGleicheWerte;
    TFloatInput* FIGleich;
    TMyRadioButton* RBVerschieden;
    TOrvGroupBox* GBVerschieden;
    QStackedWidget* PCVerschieden;
    QWidget* TSOhne;
    QWidget* TSLeftRight;
    QWidget* TSTopBottom;
    QWidget* TS_TL_BR;
    QWidget* TS_TR_BL;
    QWidget* TSCorners;
    QWidget* TSSides;
    TFloatInput* FIValue1;
    TFloatInput* FIValue2;
    TFloatInput* FIValue3;
    TFloatInput* FIValue4;

    TNotifyEvent OnChange;

private:
    void placeGleich(bool OnSymetrisch);
    void placeValues(int Sheet);
    void enableByMode();
    void changed();

    TGPExtPolygonInfos* FInfos = nullptr;
    bool FUpdating = false;
    QButtonGroup* FModes;
    std::array<TFloatInput*, 4> FValues{};
};
