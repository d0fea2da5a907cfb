// The inner area of a passe-partout: its fill and an optional picture with its size rule, aspect and alignment.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QWidget>

class TDataComboBox;
class TFeldPassepartout;
class TFraFuellung3;
class TFraPPInnerSize;
class TImgButton;
class TOrvCheckPanel;
class TOrvPanel;

class TFraPPFuellung : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraPPFuellung"); }

    explicit TFraPPFuellung(QWidget* Parent = nullptr);

    // Binds the live field; the fill chooser edits the field's own inner fill. Reports nothing.
    void SetInfos(TFeldPassepartout* Infos);
    TFeldPassepartout* Infos() const { return FInfos; }
    // The image-source dialog on the field's picture; True (and OnImageChanged) when the user took it.
    bool BtnBildClick();

    TFraFuellung3* FraFuellung;
    TOrvCheckPanel* CPBildAnzeigen;
    TImgButton* BtnBild;
    TFraPPInnerSize* FraImageSize;
    TDataComboBox* CBImageAspect;
    TOrvPanel* PnAusrichtung;
    TDataComboBox* CBBildHAusr;
    TDataComboBox* CBBildVAusr;
    TExtDialog MsgRangeError;

    TNotifyEvent OnChanged;
    // After the picture was changed through its dialog.
    TNotifyEvent OnImageChanged;

private:
    // The alignment applies only to a shown picture whose outer form follows its proportions.
    void alignmentRule();
    void fire();

    TFeldPassepartout* FInfos = nullptr;
    bool FUpdating = false;
};
