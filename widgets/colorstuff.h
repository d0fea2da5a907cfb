// The colour box (a colour field with its button) and the two-colour blend chooser built from two boxes and a list.
#pragma once

#include "drawing/blendfill.h"
#include "platform/colors.h"
#include "widgets/orvpanel.h"

#include <QImage>

#include <cstdint>
#include <functional>

class TBlendInfo;
class TDataComboBox;
class TImgSpeedBtn;
class TReader;
class TWriter;

// The colour value that lets the background show through.
constexpr TColor clTransparentColor = clTransparentMarker;

// Asked when a colour box's button is pressed: the handler may change Color and Alpha and sets Changed when it did.
using THCBBtnClick = std::function<void(QObject* Sender, TColor& Color, uint8_t& Alpha, bool& Changed)>;

// The 8 × 8 tile that fills a field showing the transparent value: white with grey and silver specks.
const QImage& TransparentTile();

// A field showing one colour with its opacity, no colour (a cross) or the transparent value (the tile), and a
// square button at its right end that hands the colour to the owner's OnBtnClick.
class TOrvColorBox : public TCustomOrvPanel {
    Q_OBJECT
public:
    explicit TOrvColorBox(QWidget* Parent = nullptr);

    TColor InnerColor() const { return FInnerColor; }
    void SetInnerColor(TColor Value) { SetProperty(this, FInnerColor, Value); }
    uint8_t InnerAlpha() const { return FInnerAlpha; }
    void SetInnerAlpha(uint8_t Value) { SetProperty(this, FInnerAlpha, Value); }
    // ARGB: 0 for no colour; writing 0 shows no colour at full opacity.
    TARGB GPColor() const;
    void SetGPColor(TARGB Value);
    // The 30-pixel look (True) or the 25-pixel look of older forms.
    bool NewStyle() const { return FNewStyle; }
    void SetNewStyle(bool Value);
    // Called by a form loader before it applies stored properties: a form that stores no NewStyle keeps the old look.
    void ReadState() { SetNewStyle(false); }
    // Does what pressing the button does.
    void BtnClick() { ButtonClick(); }
    void SetEnabled(bool Value) override;
    TImgSpeedBtn* Button() const { return FButton; }

    THCBBtnClick OnBtnClick;
    // After OnBtnClick reported a change.
    TNotifyEvent OnChanged;

protected:
    TRect GetPanelRect() const override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void ButtonClick();
    void AdjustButton();

    TImgSpeedBtn* FButton;
    TColor FInnerColor = clWhite;
    uint8_t FInnerAlpha = 255;
    bool FNewStyle = true;
};

class TBlendComboBox;

// A two-colour gradient chooser: the first colour's box, the list of the 31 blend kinds previewed in both colours,
// the second colour's box.
class TColorBlend : public TCustomOrvPanel {
    Q_OBJECT
public:
    explicit TColorBlend(QWidget* Parent = nullptr);

    TColor Color1() const { return FColor1; }
    void SetColor1(TColor Value);
    TColor Color2() const { return FColor2; }
    void SetColor2(TColor Value);
    uint8_t Alpha1() const { return FAlpha1; }
    void SetAlpha1(uint8_t Value);
    uint8_t Alpha2() const { return FAlpha2; }
    void SetAlpha2(uint8_t Value);
    TBlendFillType BlendFill() const { return FBlendFill; }
    void SetBlendFill(TBlendFillType Value);
    int BtnWidths() const { return FBtnWidths; }
    void SetBtnWidths(int Value);
    bool NewStyle() const { return FNewStyle; }
    void SetNewStyle(bool Value);
    void ReadState() { SetNewStyle(false); }
    void SetEnabled(bool Value) override;

    TBlendInfo GetBlendInfo() const;
    // Takes both colours and the kind with one OnChange.
    void SetBlendInfo(const TBlendInfo& BlendInfo);
    void GetColorInfo(TColorInfo* ColorInfo) const;
    void SetColorInfo(const TColorInfo* ColorInfo);
    // Kind, both colours, both alphas as integers, then the enabled flag.
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;

    TOrvColorBox* ColorBox1() const { return FColorBox1; }
    TOrvColorBox* ColorBox2() const { return FColorBox2; }
    TDataComboBox* ComboBox() const;

    // Fired by the control's own changes only, never by the panel.
    TNotifyEvent OnChange;
    THCBBtnClick OnColorBox1Click;
    THCBBtnClick OnColorBox2Click;

    // Paints one list entry: the kind's gradient in both colours (over checkers where either is see-through) and its
    // caption with a white halo, red when Focused.
    void DrawBlendItem(QPainter& Painter, const QRect& Rect, TBlendFillType Kind, const QString& Caption,
                       bool Focused) const;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    friend class TBlendComboBox;
    void Notify();
    void ArrangeControls();
    void ComboClick();
    void BoxClick(int Box, TColor& Color, uint8_t& Alpha, bool& Changed);
    // Runs Change with notification off (also when it throws), then notifies once.
    void Quietly(const std::function<void()>& Change);

    TOrvColorBox* FColorBox1;
    TOrvColorBox* FColorBox2;
    TBlendComboBox* FComboBox;
    bool FDoNotify = true;
    int FBtnWidths = 75;
    TBlendFillType FBlendFill = bfColor1;
    TColor FColor1 = 0xFFFF00;
    uint8_t FAlpha1 = 255;
    TColor FColor2 = 0xFF0000;
    uint8_t FAlpha2 = 255;
    bool FNewStyle = true;
};
