// The shadow frame: none, drop shadow, glow or a gradient to transparent, with width, colours, direction, hardness.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QWidget>

class QLabel;
class TDataComboBox;
class TFeldSchatten;
class TFloatInput;
class TImgSpeedBtn;
class TMultilineCheckBox;
class TOrvColorBox;
class TOrvGroupBox;

class TFraSchatten : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraSchatten"); }

    explicit TFraSchatten(QWidget* Parent = nullptr);

    // Binds a shadow and shows it; nothing is reported.
    void SetInfos(TFeldSchatten* Info);
    TFeldSchatten* Info() const { return FInfo; }

    TDataComboBox* CBSchattenArt;
    TOrvGroupBox* GBSchattenArt;
    QLabel* LbArt;
    TFloatInput* FIBreite;
    TOrvGroupBox* GBSchatten;
    TImgSpeedBtn* BtnSchattenUR;
    TImgSpeedBtn* BtnSchattenUL;
    TImgSpeedBtn* BtnSchattenOL;
    TImgSpeedBtn* BtnSchattenOR;
    TOrvColorBox* CBSchattenFarbe;
    TMultilineCheckBox* CBHarterSchatten;
    TOrvGroupBox* GBGluehen;
    TOrvColorBox* CBGluehFarbe;
    TOrvGroupBox* GBVerlauf;
    TOrvColorBox* CBVerlaufFarbe;
    TExtDialog MsgRangeError;

    TNotifyEvent OnChange;

private:
    void enableByKind();
    void changed();

    TFeldSchatten* FInfo = nullptr;
    bool FChanging = false;
};
