// The small controls of the fill editors: the texture picker box, the line style box and the passe-partout form grid.
#pragma once

#include "fills/lines/linestylebox.h"
#include "fills/textures/texturepicker.h"
#include "widgets/colorstuff.h"
#include "widgets/orvpanel.h"

class QComboBox;
class TBitmapGrid;
class TGPHatchInfo;
class TGPHatchStyleBox;
class TDataComboBox;
class TImgButton;
class TImgSpeedBtn;
class TUpDownFloat;

// The colour question every colour button of the fill editors asks: the program's colour dialog with opacity.
void AskFillColor(QObject* Sender, TColor& Color, uint8_t& Alpha, bool& Changed);

// The gradient distribution picker: grey blends by which elements are placed or turned (none, the linear, corner and
// diagonal kinds, "to outer"); its Value is the TBlendFillType.
TDataComboBox* MakeGradientPicker(QWidget* Parent, const char* Name);

// A combo box of the textures with a sample each and the button "Hinzufügen ..."; the rules live in the state.
class TGPMusterBox : public TOrvPanel {
    Q_OBJECT
public:
    explicit TGPMusterBox(QWidget* Parent = nullptr);

    TGPMusterBoxState& State() { return FState; }
    const TGPMusterBoxState& State() const { return FState; }

    void Reload();
    TGPTexture* LoadAndAddBitmap(const QString& FileName);
    QString Text() const { return FState.Text(); }
    void SetText(const QString& Value);
    TGPTexture* Texture() const { return FState.Texture(); }
    void SetTexture(const TGPTexture* Value);
    int ItemIndex() const { return FState.ItemIndex(); }
    void SetItemIndex(int Value);
    bool AutoLoad() const { return FState.AutoLoad(); }
    void SetAutoLoad(bool Value) { FState.SetAutoLoad(Value); }
    const QString& Path() const { return FState.Path(); }
    void SetPath(const QString& Value) { FState.SetPath(Value); }
    int BtnWidth() const;
    void SetBtnWidth(int Value);
    // What a click on the button does.
    void BtnClick();

    QComboBox* ComboBox() const { return FComboBox; }
    TImgButton* Button() const { return FImgButton; }

    TNotifyEvent OnChange;
    TNotifyEvent OnBtnClick;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    // Mirrors the state's items and selection into the combo box.
    void SyncItems();
    void SyncSelection();

    TGPMusterBoxState FState;
    QComboBox* FComboBox;
    TImgButton* FImgButton;
    bool FSyncing = false;
};

// A spin control for the width in millimetres, the list of the dash styles with "(Keine)" first and a colour button.
class TLineStyleBox : public TCustomOrvPanel {
    Q_OBJECT
public:
    explicit TLineStyleBox(QWidget* Parent = nullptr);

    TLineStyleBoxState& State() { return FState; }
    const TLineStyleBoxState& State() const { return FState; }

    void SetInfos(TARGB Color, float Width, TExtDashStyle Style) { FState.SetInfos(Color, Width, Style); }
    void SetInfos(const TLineStyle* LineStyle) { FState.SetInfos(LineStyle); }
    void GetInfos(TLineStyle* LineStyle) const { FState.GetInfos(LineStyle); }

    TUpDownFloat* UpDown() const { return FUpDownFloat; }
    TDataComboBox* ComboBox() const { return FComboBox; }
    TImgSpeedBtn* ColorButton() const { return FColorBtn; }

    THCBBtnClick OnBtnClick;
    TNotifyEvent OnChanged;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void SyncControls();

    TLineStyleBoxState FState;
    TUpDownFloat* FUpDownFloat;
    TDataComboBox* FComboBox;
    TImgSpeedBtn* FColorBtn;
    bool FSyncing = false;
};

// The hatch row of the fill frames: fore colour, style and back colour; the colours recolour the style's samples.
class THatchPanel : public TOrvPanel {
    Q_OBJECT
public:
    // Writes one change of the user into a hatch.
    using THatchEdit = std::function<void(TGPHatchInfo& Hatch)>;

    explicit THatchPanel(QWidget* Parent = nullptr);

    // Shows a hatch; nothing is reported.
    void SetHatchInfo(const TGPHatchInfo& Hatch);

    TOrvColorBox* CBVGFarbe;
    TOrvColorBox* CBHGFarbe;
    TGPHatchStyleBox* CBSchraffur;

    // The user changed style or a colour; the frame applies the edit to its hatch.
    std::function<void(const THatchEdit& Edit)> OnEdit;

private:
    void Edit(const THatchEdit& Change);
    bool FShowing = false;
};

// Every passe-partout form into the grid, the form number as the cell's value, its preview stretched into the cell.
void FillBitmapGrid(TBitmapGrid* Grid);
