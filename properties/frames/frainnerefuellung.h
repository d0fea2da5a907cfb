// "Innere Füllung": the inside of a frame field: its fill, filling only the inner area, and a picture in the frame.
#pragma once

#include "widgets/controlevents.h"

#include <QWidget>

class TDataComboBox;
class TFeldRahmen;
class TFraFuellung3;
class TImgButton;
class TMultilineCheckBox;
class TMyCheckBox;
class TOrvPanel;

class TFraInnereFuellung : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraInnereFuellung"); }

    explicit TFraInnereFuellung(QWidget* Parent = nullptr);

    void SetInfos(TFeldRahmen* Feld);
    TFeldRahmen* Feld() const { return FFeld; }
    void SetCBFuellInnen();
    // The image-source dialog on the frame's picture; reported only when the dialog returns True.
    bool BtnBildClick();

    TFraFuellung3* FraFuellung;
    TMultilineCheckBox* CBFuellInnen;
    TMyCheckBox* CBBildZeigen;
    TOrvPanel* PnBild;
    TImgButton* BtnBild;
    TMultilineCheckBox* CBRahmenAnBild;
    TOrvPanel* PnBildAusr;
    TDataComboBox* CBBildHAusr;
    TDataComboBox* CBBildVAusr;

    TNotifyEvent OnChanged;

private:
    void changed();
    void pictureRule();

    TFeldRahmen* FFeld = nullptr;
    bool FUpdating = false;
};
