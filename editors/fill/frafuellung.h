// The fill frame: one fill layer as none, picture, colour blend, texture or hatch, one working fill per kind.
#pragma once

#include "fills/fillkinds.h"
#include "foundation/programtypes.h"
#include "widgets/controlevents.h"

#include <QWidget>

struct THatchInfo;
class TFillBlending;
class TFillHatch;
class TFillImage;
class TFillTexture;
class TGPHatchStyleBox;
class TGPMusterBox;
class THatchPanel;
class TImageInfos;
class TImgButton;
class TLayoutBereich;
class TMyRadioButton;
class TOrvColorBox;
class TOrvGroupBox;
class TOrvPanel;
class TColorBlend;

class TFraFuellung : public QWidget {
    Q_OBJECT
public:
    explicit TFraFuellung(QWidget* Parent = nullptr);

    // Binds the host's four fills; the frame writes into them and never releases them.
    void SetFillInfos(TFillType FillType, TFillImage* FillImage, TFillBlending* FillBlending, TFillTexture* FillTexture,
                      TFillHatch* FillHatch, bool BildErlaubt);
    // Shows a kind and a hatch without fill objects: the handlers then write into nothing.
    void SetFuellung(TFuellung Fuellung, const THatchInfo& HatchInfo, bool BildErlaubt);
    // The selected kind in the record numbering, and the hatch the controls show.
    TFuellung GetFuellung(THatchInfo& HatchInfo) const;
    // Context only: the area whose fill is edited.
    void SetBereich(TLayoutBereich* Bereich) { FBereich = Bereich; }
    TLayoutBereich* Bereich() const { return FBereich; }
    void SetEnabled(bool Value);

    TFillType FillType() const { return FFillType; }
    TFillImage* FillImage() const { return FFillImage; }
    TFillBlending* FillBlending() const { return FFillBlending; }
    TFillTexture* FillTexture() const { return FFillTexture; }
    TFillHatch* FillHatch() const { return FFillHatch; }
    bool Changing() const { return FChanging; }
    void SetChanging(bool Value) { FChanging = Value; }
    void SetCaption(const QString& Value);

    // Opens the image-source dialog on the picture; without a picture afterwards the frame returns to no fill.
    void BtnBildClick();

    TOrvGroupBox* GBFuellung;
    TMyRadioButton* RBKeine;
    TMyRadioButton* RBBild;
    TImgButton* BtnBild;
    TMyRadioButton* RBFarbe;
    TColorBlend* CBFarbe;
    TMyRadioButton* RBMuster;
    TGPMusterBox* MBMuster;
    TMyRadioButton* RBSchraffur;
    THatchPanel* PnSchraffur;
    TOrvColorBox* CBVGFarbe;
    TOrvColorBox* CBHGFarbe;
    TGPHatchStyleBox* CBSchraffur;

    TNotifyEvent OnChange;

private:
    void ApplyEnableRule();
    void KindClicked(TFillType Kind);
    void Changed();
    bool ImageEmpty() const;

    TFillType FFillType = ftNone;
    TFillImage* FFillImage = nullptr;
    TFillBlending* FFillBlending = nullptr;
    TFillTexture* FFillTexture = nullptr;
    TFillHatch* FFillHatch = nullptr;
    TImageInfos* FBild = nullptr;
    TLayoutBereich* FBereich = nullptr;
    bool FChanging = false;
};
