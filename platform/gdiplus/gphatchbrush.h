// Hatch brush: the 53 two-colour 8 × 8 patterns, anchored at the device origin whatever the world transform.
#pragma once

#include "platform/gdiplus/gpbrush.h"

#include <QImage>

#include <array>
#include <cstdint>

enum THatchStyle : int {
    HatchStyleHorizontal = 0,
    HatchStyleVertical = 1,
    HatchStyleForwardDiagonal = 2,
    HatchStyleBackwardDiagonal = 3,
    HatchStyleCross = 4,
    HatchStyleDiagonalCross = 5,
    HatchStyle05Percent = 6,
    HatchStyle10Percent = 7,
    HatchStyle20Percent = 8,
    HatchStyle25Percent = 9,
    HatchStyle30Percent = 10,
    HatchStyle40Percent = 11,
    HatchStyle50Percent = 12,
    HatchStyle60Percent = 13,
    HatchStyle70Percent = 14,
    HatchStyle75Percent = 15,
    HatchStyle80Percent = 16,
    HatchStyle90Percent = 17,
    HatchStyleLightDownwardDiagonal = 18,
    HatchStyleLightUpwardDiagonal = 19,
    HatchStyleDarkDownwardDiagonal = 20,
    HatchStyleDarkUpwardDiagonal = 21,
    HatchStyleWideDownwardDiagonal = 22,
    HatchStyleWideUpwardDiagonal = 23,
    HatchStyleLightVertical = 24,
    HatchStyleLightHorizontal = 25,
    HatchStyleNarrowVertical = 26,
    HatchStyleNarrowHorizontal = 27,
    HatchStyleDarkVertical = 28,
    HatchStyleDarkHorizontal = 29,
    HatchStyleDashedDownwardDiagonal = 30,
    HatchStyleDashedUpwardDiagonal = 31,
    HatchStyleDashedHorizontal = 32,
    HatchStyleDashedVertical = 33,
    HatchStyleSmallConfetti = 34,
    HatchStyleLargeConfetti = 35,
    HatchStyleZigZag = 36,
    HatchStyleWave = 37,
    HatchStyleDiagonalBrick = 38,
    HatchStyleHorizontalBrick = 39,
    HatchStyleWeave = 40,
    HatchStylePlaid = 41,
    HatchStyleDivot = 42,
    HatchStyleDottedGrid = 43,
    HatchStyleDottedDiamond = 44,
    HatchStyleShingle = 45,
    HatchStyleTrellis = 46,
    HatchStyleSphere = 47,
    HatchStyleSmallGrid = 48,
    HatchStyleSmallCheckerBoard = 49,
    HatchStyleLargeCheckerBoard = 50,
    HatchStyleOutlinedDiamond = 51,
    HatchStyleSolidDiamond = 52,
    HatchStyleTotal = 53,
};

// The eight rows of a style's pattern, top row first; bit 7 is the leftmost pixel, a set bit is foreground.
using THatchPattern = std::array<uint8_t, 8>;
const THatchPattern& HatchPattern(THatchStyle style);
// The 8 × 8 tile of a pattern in straight ARGB.
QImage HatchTile(THatchStyle style, TARGB foreColor, TARGB backColor);

class TGPHatchBrush : public TGPBrush {
public:
    // Styles outside 0..52 make an invalid brush that paints nothing.
    TGPHatchBrush(THatchStyle style, TARGB foreColor, TARGB backColor = 0xFF000000);
    TGPBrush* Clone() const override { return new TGPHatchBrush(FStyle, FForeColor, FBackColor); }
    TStatus GetLastStatus() const { return FStatus; }

    THatchStyle GetHatchStyle() const { return FStyle; }
    TARGB GetForegroundColor() const { return FForeColor; }
    TARGB GetBackgroundColor() const { return FBackColor; }

    // Fills in device space, so pixel (x, y) of the device shows bit (x mod 8, y mod 8).
    void FillPath(QPainter& painter, const QPainterPath& path) const override;
    // The tile mapped back through the transform, so that on the device it lands on the pixel grid.
    QBrush toQBrush(const QTransform& worldToDevice) const override;

private:
    THatchStyle FStyle;
    TARGB FForeColor;
    TARGB FBackColor;
    TStatus FStatus = Ok;
    QImage FTile;
};
