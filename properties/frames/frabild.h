// "Bild / Bild-Vignette": the picture of an image field through the image-source dialog, and its vignette.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QWidget>

class QTimer;
class TBildInfos;
class TDataComboBox;
class TImgButton;
class TIntInput;
class TMyCheckBox;
class TMyRadioButton;
class TOrvColorBox;
class TOrvGroupBox;
class TOrvPanel;

class TFraBild : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraBild"); }

    explicit TFraBild(QWidget* Parent = nullptr);

    // Binds image infos and shows them; nothing is reported, and a report still pending for the infos before is
    // dropped.
    void SetInfos(TBildInfos* BildInfos, bool IstFeld);
    TBildInfos* BildInfos() const { return FBildInfos; }
    // A report still waiting for the end of typing is dropped.
    void StopTimer();
    // A report still waiting for the end of typing is given now.
    void FlushReport();

    // What the button "Bild-Infos" does: the image-source dialog; reported only when the dialog returns True.
    void BtnBildClick();
    // The delayed report: 500 ms after the last change of a value.
    void Timer1Timer();

    TImgButton* BtnBild;
    TMyCheckBox* CBVignette;
    TOrvPanel* PnVignette;
    TIntInput* IITransparenz;
    TIntInput* IIDeckung;
    TMyRadioButton* RBWeiss;
    TMyRadioButton* RBSchwarz;
    TMyRadioButton* RBFarbe;
    TOrvColorBox* CBFarbe;
    TMyRadioButton* RBHintergrund;
    TDataComboBox* CBVerlauf;
    TOrvGroupBox* GBVerlauf;
    TMyRadioButton* RBVerlGleich;
    TOrvPanel* PnVerlGleich;
    TIntInput* IIVerlGleich;
    TMyRadioButton* RBVerlAnders;
    TOrvPanel* PnVerlAnders;
    TIntInput* IIVerlHorz;
    TIntInput* IIVerlVert;
    QTimer* Timer1;
    TExtDialog MsgRangeError;

    TNotifyEvent OnChanged;
    TNotifyEvent OnTextChanged;

protected:
    void hideEvent(QHideEvent* Event) override;

private:
    void report(bool Invalidate);
    void writeValue(TIntInput* Input);
    int modelValue(TIntInput* Input) const;
    void valueChanged(TIntInput* Input);
    void afterChanging(TIntInput* Input);
    void vignettePanelChanged();
    void gradientWidthRule();
    void widthPanelsRule();

    TBildInfos* FBildInfos = nullptr;
    bool FIstFeld = false;
    bool FUpdating = false;
};
