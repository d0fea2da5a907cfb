// The persistent two-colour hatch, the old hatch record, and hatch painting into paths and rectangles.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <memory>

class QPainter;
class TReader;
class TWriter;

// Beyond the 53 patterns: a solid fill in the foreground colour.
constexpr THatchStyle HatchStyleSolid = HatchStyleTotal;

class TGPHatchInfo {
public:
    // Backward diagonal, 0xFFBFBF00 on 0xFFF0E68C.
    TGPHatchInfo() = default;
    TGPHatchInfo(THatchStyle Style, TARGB ForeColor, TARGB BackColor)
        : FHatchStyle(Style), FForeColor(ForeColor), FBackColor(BackColor)
    {
    }

    THatchStyle HatchStyle() const { return FHatchStyle; }
    TARGB ForeColor() const { return FForeColor; }
    TARGB BackColor() const { return FBackColor; }
    void SetHatchStyle(THatchStyle value) { FHatchStyle = value; }
    void SetForeColor(TARGB value) { FForeColor = value; }
    void SetBackColor(TARGB value) { FBackColor = value; }

    void Copy(const TGPHatchInfo& Source) { *this = Source; }
    // True when both colours are opaque, so the hatch covers what lies under it.
    bool IsSolidFill() const;

    // Frame lines of versions 10 to 12: style, then each colour as a Windows colour and an alpha.
    void ReadV10(TReader& Reader);
    // Version 13 on: style, then both colours as unsigned 32-bit numbers.
    void ReadV13(TReader& Reader);
    void Write(TWriter& Writer) const;

    friend bool operator==(const TGPHatchInfo&, const TGPHatchInfo&) = default;

private:
    THatchStyle FHatchStyle = HatchStyleBackwardDiagonal;
    TARGB FForeColor = 0xFFBFBF00;
    TARGB FBackColor = 0xFFF0E68C;
};

// The hatch record inside fill records of versions 10 to 12.
struct THatchInfo {
    THatchStyle hiHatchStyle = HatchStyleHorizontal;
    TColor hiForeColor = 0;
    uint8_t hiForeAlpha = 0;
    TColor hiBackColor = 0;
    uint8_t hiBackAlpha = 0;
};
void ReadHatchInfo(TReader& Reader, THatchInfo& Info);

// The hatch painted once into an 8 × 8 bitmap and repeated as a texture, so it follows the world
// transform; Rotate90 turns it by 90 degrees.
std::unique_ptr<TGPTextureBrush> CreateHatchTextureBrush(THatchStyle Style, TARGB ForeColor, TARGB BackColor,
                                                         bool Rotate90);

// Style 53 fills solid in ForeColor; UseTexture paints through the texture brush, otherwise the
// pattern stays on the device's pixel grid.
void HatchFillPath(TGPGraphics* Graphics, const TGPGraphicsPath* Path, THatchStyle Style, TARGB ForeColor,
                   TARGB BackColor, bool UseTexture, bool Rotate90);
void HatchFillPathInfo(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPHatchInfo& Info, bool UseTexture,
                       bool Rotate90);
// As HatchFillPath; the solid style takes BackColor when ForeColor is exactly 0x00FFFFFF.
void HatchFillRect(TGPGraphics* Graphics, const TGPRectF& Rect, THatchStyle Style, TARGB ForeColor, TARGB BackColor,
                   bool UseTexture, bool Rotate90);
void HatchFillRectInfo(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPHatchInfo& Info, bool UseTexture,
                       bool Rotate90);
// A sample of a style for the pickers, in pixels on a canvas.
void DrawHatchSample(QPainter* Canvas, const TRect& Rect, THatchStyle Style, TARGB ForeColor, TARGB BackColor);
