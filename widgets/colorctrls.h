// The interactive colour pickers: the hue ring with its value/saturation triangle and the one-component sliders.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "widgets/orvpanel.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>

class TColorControl;
class QMouseEvent;
using TOnColorChanged = std::function<void(TColorControl* Sender)>;

// One colour kept as ARGB, as hue/saturation/value and as red/green/blue, drawn on a client-filling paint box whose
// painting and mouse handling the descendants supply. Setting a component never fires OnColorChanged; only the
// mouse does, so a program can set the controls without feedback.
class TColorControl : public TOrvPanel {
    Q_OBJECT
public:
    explicit TColorControl(QWidget* Parent = nullptr);
    ~TColorControl() override;

    TARGB GPColor() const { return FGPColor; }
    void SetGPColor(TARGB Value);
    // The colour with the hue, saturation and value a caller already holds: at black and greys the colour
    // alone has no hue or saturation, and a round trip through RGB may move them.
    void SetColorHSV(TARGB Value, int Hue, int Saturation, int Brightness);
    // Degrees 0 to 359; a negative value counts back from 360.
    int Hue() const { return FHue; }
    void SetHue(int Value);
    uint8_t Saturation() const { return FSaturation; }
    void SetSaturation(int Value);
    // Percent, up to GetMaxValue; the colour uses at most 100.
    uint8_t Value() const { return FValue; }
    void SetValue(int Value);
    uint8_t Red() const { return FRed; }
    void SetRed(uint8_t Value);
    uint8_t Green() const { return FGreen; }
    void SetGreen(uint8_t Value);
    uint8_t Blue() const { return FBlue; }
    void SetBlue(uint8_t Value);

    QWidget* PaintBox() const { return FPaintBox; }
    // Inside the frame and the client indent.
    QRect PaintBoxRect() const;
    // The finished picture, built when missing: what the paint box shows.
    const QImage& FinishedImage();
    bool HasFinishedImage() const { return !FBmpBuffer.isNull(); }

    TOnColorChanged OnColorChanged;

protected:
    friend class TColorPaintBox;
    virtual void CreateBuffer() = 0;
    virtual int GetMaxValue() const { return 100; }
    virtual void ColorChanged() = 0;
    virtual void PaintBoxMouseDown(QMouseEvent* Event) = 0;
    virtual void PaintBoxMouseMove(QMouseEvent* Event) = 0;
    virtual void PaintBoxMouseUp(QMouseEvent* Event) = 0;
    virtual void PaintBoxPaint();
    // The size changed: the cached pictures are dropped.
    virtual void AlignControls();
    void DoColorChanged();
    void resizeEvent(QResizeEvent* Event) override;
    // Red, green and blue from the ARGB colour; hue, saturation and value from it.
    void TakeRGB();
    void TakeHSV();

    QWidget* FPaintBox;
    QImage FBmpBuffer;
    TARGB FGPColor = 0xFFFF0000;
    int FHue = 0;
    uint8_t FSaturation = 100;
    uint8_t FValue = 100;
    uint8_t FRed = 255;
    uint8_t FGreen = 0;
    uint8_t FBlue = 0;
};

// Hue ring around a turning triangle whose corners are the pure hue, white and black.
class TColorCircle : public TColorControl {
    Q_OBJECT
public:
    explicit TColorCircle(QWidget* Parent = nullptr);

    // Where the marker sits, in the frame where the hue is 0; the triangle and ring geometry after a build.
    TGPPointF TrianglePos() const { return FTrianglePos; }
    TGPPointF Center() const { return FCenter; }
    float InnenRadius() const { return FInnenRadius; }
    // The marker on screen (turned by the hue).
    TGPPointF MarkerPos() const;
    const QImage& CircleImage() const { return FBmpCircle; }

protected:
    void CreateBuffer() override;
    void ColorChanged() override;
    void PaintBoxMouseDown(QMouseEvent* Event) override;
    void PaintBoxMouseMove(QMouseEvent* Event) override;
    void PaintBoxMouseUp(QMouseEvent* Event) override;
    void PaintBoxPaint() override;
    void AlignControls() override;

private:
    void CreateCircle();
    // Recomputes the marker position and the triangle's outline for the hue.
    void CalcTrianglePos();
    void TrianglePoints(TGPPointF* Points) const;
    void PointToSV(float X, float Y);
    void HueFromPoint(float X, float Y);
    // Ring too small to hold a triangle: nothing is drawn and the mouse does nothing.
    bool TooSmall() const { return FInnenRadius <= 0; }
    struct TCorners {
        TGPPointF H, W, K;
        float S;
    };
    TCorners HueZeroCorners() const;

    QImage FBmpCircle;
    float FInnenRadius = 0;
    TGPPointF FCenter;
    TGPPointF FTrianglePos;
    TGPGraphicsPath FCirclePath;
    TGPGraphicsPath FTrianglePath;
    bool FMouseInCircle = false;
    bool FMouseInTriangle = false;
};

enum TColorSliderType { cstHue, cstSaturation, cstValue, cstRed, cstGreen, cstBlue, cstBrightness };

// A bar of one colour component with a pointer at its current value.
class TColorSlider : public TColorControl {
    Q_OBJECT
public:
    explicit TColorSlider(QWidget* Parent = nullptr);

    TColorSliderType SliderType() const { return FSliderType; }
    void SetSliderType(TColorSliderType Value);
    // The pointer's position along the bar, 0 to 1.
    double PointerFraction() const;
    // The pointer's x in paint-box coordinates.
    int PointerX() const;
    QRect ColorsRect() const { return FColorsRect; }
    const QImage& BarImage() const { return FBmpColors; }

protected:
    void CreateBuffer() override;
    int GetMaxValue() const override { return FSliderType == cstBrightness ? 200 : 100; }
    void ColorChanged() override;
    void PaintBoxMouseDown(QMouseEvent* Event) override;
    void PaintBoxMouseMove(QMouseEvent* Event) override;
    void PaintBoxMouseUp(QMouseEvent* Event) override;
    void PaintBoxPaint() override;
    void AlignControls() override;

private:
    void CreateBar();
    void PointToValue(int X);

    TColorSliderType FSliderType = cstHue;
    QImage FBmpColors;
    QRect FColorsRect;
    bool FMouseInRect = false;
};
