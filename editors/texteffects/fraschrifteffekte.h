// The text-effects frame: effect around the glyphs, outlines, fill, background behind the text and dancing
// characters of form, shape and text fields.
#pragma once

#include "editors/texteffects/fratanzendezeichen.h"
#include "widgets/controlevents.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QStackedWidget;
class TDataComboBox;
class TEffectColorList;
class TFloatInput;
class TImgSpeedBtn;
class TMultilineCheckBox;
class TMyCheckBox;
class TMyPageControl;
class TMyRadioButton;
class TMyTabSheet;
class TOrvColorBox;
class TOrvGroupBox;
class TOrvPanel;
class TPaintBox;
class TSchriftInfo;

// The settings object is held through a plain pointer, so it has to stay alive for as long as the
// frame is bound to it. The control pointers below have no initialisers and are indeterminate
// until construction assigns them, so nothing may read one before its page has been built.
class TFraSchriftEffekte : public QWidget {
    Q_OBJECT
public:
    // Parent is the owner whose help context follows the tabs too.
    explicit TFraSchriftEffekte(QWidget* Parent = nullptr);

    // Binds the frame to Info (not owned) and shows it. Fires nothing.
    void SetInfos(TSchriftInfo* Info);
    // Enables or disables the frame and its pages together.
    void ChangeEnabled(bool Value);
    // Exposes FChanging so that code outside the frame can test the flag without being able to set
    // it.
    bool Changing() const { return FChanging; }
    // Null until a settings object has been bound, so callers must test the result. The pointer
    // grants no ownership.
    TSchriftInfo* Info() const { return FInfo; }
    int GetCharCount();

    // Fired after every change of the settings; the sender is the frame.
    TNotifyEvent OnChange;
    // Fired on each text change of a number input, before the value is committed.
    TNotifyEvent OnChangeInput;
    TOnGetCharCount OnGetCharCount;

    TMyPageControl* PCSchriftEffekte;
    TMyTabSheet* TSEffekte;
    TMyTabSheet* TSUmriss;
    TMyTabSheet* TSFuellung;
    TMyTabSheet* TSHintergrunrd;
    TMyTabSheet* TSTanzende;

    TMyRadioButton* RBOhneEffekt;
    TMyRadioButton* RBSchatten;
    TMyRadioButton* RBRelief;
    TMyRadioButton* RBGravur;
    TMyRadioButton* RBExtruiert;
    TMyRadioButton* RBGluehen;
    TOrvPanel* PnSchatten;
    TFloatInput* FISchatten;
    TOrvColorBox* CBSchatten;
    TOrvPanel* PnRelief;
    TFloatInput* FIRelief;
    TOrvColorBox* CBReliefHell;
    TOrvColorBox* CBReliefDunkel;
    TOrvPanel* PnGluehen;
    TFloatInput* FIGluehen;
    TOrvColorBox* CBGluehen;
    TOrvPanel* PnExtruiert;
    TFloatInput* FIExtruiert;
    TOrvColorBox* CBExtruiert;
    TOrvGroupBox* GBEffekte;
    TImgSpeedBtn* BtnRichtungUR;
    TImgSpeedBtn* BtnRichtungUL;
    TImgSpeedBtn* BtnRichtungOL;
    TImgSpeedBtn* BtnRichtungOR;
    TMultilineCheckBox* CBHarterRand;

    TMyRadioButton* RBOhneUmriss;
    TMyRadioButton* RBEinfLinie;
    TMyRadioButton* RBDoppelLinie;
    TMyRadioButton* RBGluehLinie;
    TMyRadioButton* RBMehrfLinie;
    TMyCheckBox* CBAbgerundet;
    TOrvPanel* PnLinie1;
    TFloatInput* FIBreiteUL1;
    TOrvColorBox* CBFarbeUl1;
    TOrvPanel* PnLinie2;
    TFloatInput* FIBreiteUL2;
    TOrvColorBox* CBFarbeUL2;
    TOrvPanel* PnGluehLinie;
    TFloatInput* FIBreiteGL1;
    TOrvColorBox* CBFarbeGL1;
    TFloatInput* FIBreiteGL2;
    TOrvColorBox* CBFarbeGL2;
    TEffectColorList* PnMehrfLinie;

    TMyRadioButton* RBMaske;
    TMyRadioButton* RBHintergrund;
    TMyRadioButton* RBOhneFuellung;
    TMyRadioButton* RBSchriftfarbe;
    TMyRadioButton* RBFuellung;
    TMyRadioButton* RBMehrfarbig;
    TOrvPanel* PnTextFuelllung;
    TPaintBox* PBPreview;
    TImgSpeedBtn* BtnFuellung;
    TDataComboBox* CBRotFuellung;
    TEffectColorList* PnMehrfFuellung;

    TMyRadioButton* RBHGOhne;
    TMyRadioButton* RBHGGluehen;
    TMyRadioButton* RBHGOversized;
    TMyRadioButton* RBHGPolygon;
    TOrvPanel* PnHGGluehen;
    TFloatInput* FIHGGluehen;
    TOrvColorBox* CBHGGluehen;
    TOrvPanel* PnHGOversized;
    TFloatInput* FIHGOversized;
    TOrvColorBox* CBHGOversized;
    TOrvPanel* PnHGPolygon;
    TDataComboBox* CBHGPolygonForm;
    TFloatInput* FIHGPolySizeX;
    TOrvColorBox* CBHGPolygon;
    TFloatInput* FIHGPolySizeY;
    TFloatInput* FIHGPolyVerlauf;
    TMyCheckBox* CBHGPolyKomplett;
    // A QStackedWidget shows one of its pages at a time, which suits size inputs that exclude each
    // other. Its pages are plain QWidgets, unlike the TMyTabSheet pages above.
    QStackedWidget* PCFormSize;
    QWidget* TSRoundSize;
    TFloatInput* FIHGRoundSize;
    QWidget* TSLevelSize;
    TFloatInput* FIHGLevelSize;
    QWidget* TSHexaSize;
    TFloatInput* FIHGHexaSize;
    QWidget* TSBulgeSize;
    TFloatInput* FIHGBulgeSize;
    // Declared without an input of its own, unlike the four size pages before it.
    QWidget* TSNoSize;

    // This frame keeps its own binding and its own FChanging flag. A new settings object therefore
    // has to reach it through its own SetInfos as well, and its edits are announced through its
    // OnChangeZeichen, not through the OnChange declared here.
    TFraTanzendeZeichen* FraTanzendeZeichen;

private:
    void createEffectPage();
    void createOutlinePage();
    void createFillPage();
    void createBackgroundPage();
    void connectHandlers();
    void connectValueControls();

    void UpdateEffectControls();
    void UpdateOutlineControls();
    void UpdateFillControls();
    void UpdateBackgroundControls();
    void ShowPolygonSizePage();
    void TabChanged();
    void FuellungClick();
    void Changed();

    // A QButtonGroup is exclusive by default: checking one button unchecks the others in the same
    // group. Four separate groups let the four choices stand side by side without disturbing each
    // other.
    QButtonGroup* FEffektButtons;
    QButtonGroup* FOutlineButtons;
    QButtonGroup* FFillButtons;
    QButtonGroup* FBackgroundButtons;
    // Not owned, so it must never be deleted here. It starts as null, and code that runs before
    // the first binding has to cope with that.
    TSchriftInfo* FInfo = nullptr;
    bool FChanging = false;
    // QPointer turns null by itself when the widget is destroyed, where a plain pointer would
    // dangle. Test it before each use.
    QPointer<QWidget> FOwner;
};
