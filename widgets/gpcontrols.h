// The hatch-style combo box: 54 samples of the hatches in the colours of the fill being edited.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "platform/wintypes.h"

#include <QComboBox>

class QPainter;
class TGPHatchInfo;

class TGPHatchStyleBox : public QComboBox {
    Q_OBJECT
public:
    explicit TGPHatchStyleBox(QWidget* Parent = nullptr);

    static constexpr int ItemCount = 54;
    // The selected style; 53 (the solid fill) while nothing is selected. A style no item has clears the selection.
    int Value() const;
    void SetValue(int Value);

    TColor BackColor() const;
    void SetBackColor(TColor Value);
    uint8_t BackAlpha() const { return uint8_t(FBackColor >> 24); }
    void SetBackAlpha(uint8_t Value);
    TColor ForeColor() const;
    void SetForeColor(TColor Value);
    uint8_t ForeAlpha() const { return uint8_t(FForeColor >> 24); }
    void SetForeAlpha(uint8_t Value);
    bool ShowEnabled() const { return FShowEnabled; }
    void SetShowEnabled(bool Value) { FShowEnabled = Value; }

    TARGB GetBackground() const { return FBackColor; }
    TARGB GetForeground() const { return FForeColor; }
    void SetBackground(TARGB Color);
    void SetBackground(uint8_t Alpha, TColor Color);
    void SetForeground(TARGB Color);
    void SetForeground(uint8_t Alpha, TColor Color);
    void SetHatchInfo(const TGPHatchInfo& HatchInfo);

    // The height for 96 dpi; the box stores it scaled to the screen's density.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);

    // Paints item Index into Rect: the state colour, a white frame, then the sample. Greyed draws grey on white
    // while ShowEnabled is set.
    void DrawItem(QPainter& Canvas, const TRect& Rect, int Index, bool Selected, bool Greyed) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void FillHatchItems();
    void repaintSamples();

    TARGB FBackColor = 0xFFFFFFFF;
    TARGB FForeColor = 0xFF000000;
    bool FShowEnabled = true;
    int FItemHeight = 0;
};
