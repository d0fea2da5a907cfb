// One form of a passe-partout (outer or inner): the outline chosen from the grid of mat forms and its parameters.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QWidget>

class QStackedWidget;
class TBitmapGrid;
class TFloatInput;
class TFraBuchtung;
class TFraPolygonInfos;
class TFraRundungen;
class TFraShape;
class TIntInput;
class TMyRadioButton;
class TOrvGroupBox;
class TOrvPanel;
class TPassepartoutInfo;

class TFraPPFormInfo : public QWidget {
    Q_OBJECT
public:
    explicit TFraPPFormInfo(QWidget* Parent = nullptr);

    // Binds a form of the mat and shows its outline and parameters; reports nothing.
    void SetInfos(TPassepartoutInfo* Infos);
    TPassepartoutInfo* Infos() const { return FInfos; }

    TOrvGroupBox* GBFormUmriss;
    TBitmapGrid* BGFormUmriss;
    QStackedWidget* PCAngaben;
    QWidget* TSRundungen;
    QWidget* TSBuchtungen;
    QWidget* TSShapeInfos;
    QWidget* TSPolygon;
    QWidget* TSKreuz;
    TFraRundungen* FraRundungen;
    TFraBuchtung* FraBuchtung;
    TFraShape* FraShapeInfos;
    TFraPolygonInfos* FraPolygonInfos;
    TMyRadioButton* RBKrFest;
    TOrvPanel* PnKrFest;
    TFloatInput* FIKrFest;
    TMyRadioButton* RBKrRelativ;
    TOrvPanel* PnKrRelativ;
    TIntInput* IIKrRelativ;
    TExtDialog MsgRangeError;

    // After every change of the form or of one of its parameters.
    TNotifyEvent OnChanged;

private:
    // The parameter page of the bound form's kind; forms without parameters hide the pages.
    void showPage();
    void enableCrossPanels();
    void fire();

    TPassepartoutInfo* FInfos = nullptr;
    bool FUpdating = false;
};

// The panel's two instances of the form frame, one per catalogue entry: the outer and the inner form.
class TFraPPAussen : public TFraPPFormInfo {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraPPAussen"); }
    using TFraPPFormInfo::TFraPPFormInfo;
};

class TFraPPInnen : public TFraPPFormInfo {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraPPInnen"); }
    using TFraPPFormInfo::TFraPPFormInfo;
};
