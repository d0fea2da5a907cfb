// The compact fill chooser: an on/off panel with a preview of a fill description and the button to the fill dialog.
#pragma once

#include "widgets/controlevents.h"

#include <QWidget>

class TFillInfo;
class TImgSpeedBtn;
class TLayoutBasisSeite;
class TLayoutBereich;
class TOrvCheckPanel;
class TPaintBox;

class TFraFuellung3 : public QWidget {
    Q_OBJECT
public:
    explicit TFraFuellung3(QWidget* Parent = nullptr);

    // Binds a fill description without firing OnChange; the frame never releases it on its own.
    void SetFillInfo(TFillInfo* FillInfo, bool BildErlaubt, TLayoutBereich* Bereich);
    TFillInfo* FillInfo() const { return FFillInfo; }
    bool UseImage() const { return FUseImage; }
    TLayoutBereich* Bereich() const { return FBereich; }
    // The working-copy protocol: the held fill goes to the page or the area, which release their previous one.
    void GetFillInfo(TLayoutBasisSeite* Seite);
    void GetFillInfo(TLayoutBereich* Bereich);
    // Releases the held fill description and forgets it.
    void FreeFillInfo();
    void SetEnabled(bool Value);
    void SetCaption(const QString& Value);

    // What the fill button does: the fill dialog on the held description.
    void BtnFuellungClick();

    TOrvCheckPanel* CPFuellung;
    TPaintBox* PBPreview;
    TImgSpeedBtn* BtnFuellung;

    TNotifyEvent OnChange;

private:
    void Changed();
    void CPFuellungChecked();

    TFillInfo* FFillInfo = nullptr;
    bool FUseImage = true;
    TLayoutBereich* FBereich = nullptr;
    bool FUpdating = false;
};
