// The position and size frame: area, anchored position, fixed or automatic size, text distance, rotation, fixing.
#pragma once

#include "document/fieldbase/feldtypes.h"
#include "platform/gdiplus/gptypes.h"
#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QWidget>

#include <functional>

class QLabel;
class TDataComboBox;
class TFeldBasis;
class TFloatInput;
class TImgSpeedBtn;
class TLayoutBereich;
class TMyCheckBox;
class TMyRadioButton;
class TOrvGroupBox;
class TOrvPanel;

class TFraLageGroesse : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraLageGroesse"); }
    using TValueEvent = std::function<void(QObject* Sender, float Value)>;

    explicit TFraLageGroesse(QWidget* Parent = nullptr);

    // Binds the field; AbstandText names the distance (empty: the text's); OnlyAbsolute locks the size buttons.
    void SetFeld(TFeldBasis* Feld, const QString& AbstandText, bool OnlyAbsolute);
    void SetFeld(TFeldBasis* Feld, bool ShowAbstand);
    void Update();
    // The frame's values into a field: everything, the size, or the position.
    void GetInfos(TFeldBasis* Feld) const;
    void GetGroesse(TFeldBasis* Feld) const;
    void GetLage(TFeldBasis* Feld) const;
    TFeldBasis* Feld() const { return FFeld; }
    float AutoWidth() const { return FAutoWidth; }
    float AutoHeight() const { return FAutoHeight; }

    TOrvGroupBox* GBPosition;
    QLabel* LbBereich;
    TDataComboBox* CBBereich;
    TDataComboBox* CBRelHPos;
    TFloatInput* FIPosX;
    TDataComboBox* CBRelVPos;
    TFloatInput* FIPosY;
    TOrvPanel* PnDrehung;
    QLabel* LbDrehung;
    TImgSpeedBtn* BtnGrad000;
    TImgSpeedBtn* BtnGrad045;
    TImgSpeedBtn* BtnGrad090;
    TImgSpeedBtn* BtnGrad180;
    TImgSpeedBtn* BtnGrad270;
    TImgSpeedBtn* BtnGrad315;
    TFloatInput* FIDrehung;
    TOrvGroupBox* GBGroesse;
    TOrvPanel* PnBreite;
    TMyRadioButton* RBAutoBreite;
    TMyRadioButton* RBFesteBreite;
    TOrvPanel* PnWidth;
    TFloatInput* FIWidth;
    TOrvPanel* PnHoehe;
    TMyRadioButton* RBAutoHoehe;
    TMyRadioButton* RBFesteHoehe;
    TOrvPanel* PnHeight;
    TFloatInput* FIHeight;
    TOrvPanel* PnAbstand;
    QLabel* LbAbstand;
    TFloatInput* FIAbstand;
    TMyCheckBox* CBFixiert;
    TExtDialog MsgRangeError;

    TNotifyEvent OnChangeInput;
    std::function<void(TLayoutBereich* Bereich)> OnBereichChanged;
    TValueEvent OnAbstandChanged;
    TValueEvent OnDrehungChanged;
    TNotifyEvent OnGroesseChanged;
    TNotifyEvent OnLageChanged;
    // The fixed flag was written into the field.
    TNotifyEvent OnFixiertChanged;

private:
    void takeAreaRects();
    void SetPosXRange();
    void SetPosYRange();
    void CalcAutoSize();
    void UpdateAutoSize();
    void CBBereichChange();
    void CBRelHPosChange();
    void CBRelVPosChange();
    // The size the position refers to: the fixed input, or the automatic size worked out now.
    float shownWidth();
    float shownHeight();
    void fixWidth(float Width);
    void fixHeight(float Height);
    void RBAutoBreiteClick();
    void RBAutoHoeheClick();
    void RBFesteBreiteClick();
    void RBFesteHoeheClick();
    void PnHoeheChange();
    void FIPosXChangeValue();
    void FIPosYChangeValue();
    void rotationButton(float Angle);
    void fire(const TNotifyEvent& Event);
    TLayoutBereich* bereich() const;

    TFeldBasis* FFeld = nullptr;
    TGPRectF FBRect;
    TGPRectF FIRect;
    TRelXPos FOldRelXPos = rxpAbsolut;
    TRelYpos FOldRelYPos = rypAbsolut;
    float FAutoWidth = 0;
    float FAutoHeight = 0;
    bool FUpdating = false;
};
