// The form frame: the kind of a form field's outline and the parameters that belong to that kind, one page each.
#pragma once

#include "outlines/frames/rahmenform.h"
#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;
class TDataComboBox;
class TFeldForm;
class TFloatInput;
class TFraBuchtung;
class TFraLageGroesse;
class TFraPolygonInfos;
class TFraRundungen;
class TFraTextInfos;
class TIntInput;
class TMyCheckBox;
class TMyRadioButton;
class TOrvCheckPanel;
class TOrvColorBox;
class TOrvGroupBox;
class TOrvPanel;

// The text directions a diagonal stripe cannot carry: circular, wavy and form-filling.
constexpr unsigned StreifenOhneRichtungen = 224;

class TFraObjForm : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraObjForm"); }

    explicit TFraObjForm(QWidget* Parent = nullptr);

    // Binds the live field and the host's text-formatting and position frames (either may be nil) and fills every
    // control. Reports nothing and leaves the field as it is.
    void SetInfos(TFeldForm* Feld, TFraTextInfos* FraTextInfos, TFraLageGroesse* FraLageGroesse);
    TFeldForm* Feld() const { return FFeld; }
    // The help context of the shown kind.
    int FormHelpContext() const { return FHelpContext; }

    TDataComboBox* CBFormType;
    QStackedWidget* PCFormArt;
    QWidget* TSSimply;
    QWidget* TSPolygon;
    QWidget* TSKreuz;
    QWidget* TSParalell;
    QWidget* TSRahmen;
    QWidget* TSStreifen;
    QWidget* TSKissen;
    TFraRundungen* FraRundungen;
    TMyCheckBox* CBGleichseitig;
    TOrvPanel* PnAlteForm;
    TMyCheckBox* CBAlteForm;
    TFraPolygonInfos* FraPolygonInfos;
    TMyRadioButton* RBKrRelativ;
    TMyRadioButton* RBKrFest;
    TOrvPanel* PnKrRelativ;
    TIntInput* IIKrRelativ;
    TOrvPanel* PnKrFest;
    TFloatInput* FIKrFest;
    QLabel* LbBasisseite;
    QLabel* LbBasisLaenge;
    TIntInput* IIRelBasis;
    TOrvGroupBox* GBDrehung;
    TMyRadioButton* RBDeg0;
    TMyRadioButton* RBDeg90;
    TMyRadioButton* RBDeg180;
    TMyRadioButton* RBDeg270;
    TFloatInput* FIRahmenBreite;
    TOrvGroupBox* GBRaFuellung;
    TMyRadioButton* RBRaAuto;
    TMyRadioButton* RBRaAngabe;
    TOrvPanel* PnRaAngabe;
    TOrvColorBox* CBRahmenHell;
    TOrvColorBox* CBRahmenDunkel;
    TOrvCheckPanel* CPTafelLinien;
    TFloatInput* FITLDicke;
    TOrvColorBox* CBTLFarbe;
    TDataComboBox* CBTLStil;
    TIntInput* IIDStrHoehe;
    TOrvGroupBox* GBDStrPosition;
    TMyRadioButton* RBDStrObenLinks;
    TMyRadioButton* RBDStrObenRechts;
    TMyRadioButton* RBDStrUntenLinks;
    TMyRadioButton* RBDStrUntenRechts;
    TFraBuchtung* FraBuchtung;
    TExtDialog MsgRangeError;

    // After every change written to the field.
    TNotifyEvent OnFormChanged;
    // Whenever the shown kind sets a new help context.
    std::function<void(QObject* Sender, int HelpContext)> OnHelpContext;

private:
    // Applies the chosen kind to the field (only when Apply) and shows the page of the field's kind.
    void showFormPage(bool Apply);
    void fitShownPage();
    void enableHeight(bool Value);
    void enableCrossPanels();
    // The usual tail: the text paths go, the host hears of it.
    void resetAndFire();
    void fire();

    TFeldForm* FFeld = nullptr;
    TFraTextInfos* FFraTextInfos = nullptr;
    TFraLageGroesse* FFraLageGroesse = nullptr;
    bool FUpdating = false;
    int FHelpContext = 0;
};
