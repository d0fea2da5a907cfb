// Two-colour blends painted with GDI+ gradient brushes, the persistent blend, colour bands and the rainbow.
#pragma once

#include "drawing/blendfill.h"
#include "drawing/gphelpers.h"
#include "platform/gdiplus/gdiplus.h"

class TReader;
class TWriter;

class TBlendInfo {
public:
    // Vertical, opaque blue to opaque cyan.
    TBlendInfo() = default;
    TBlendInfo(TBlendFillType Fill, TARGB Color1, TARGB Color2) : FColor1(Color1), FColor2(Color2), FFill(Fill) {}

    TARGB Color1() const { return FColor1; }
    TARGB Color2() const { return FColor2; }
    TBlendFillType Fill() const { return FFill; }
    void SetColor1(TARGB value) { FColor1 = value; }
    void SetColor2(TARGB value) { FColor2 = value; }
    void SetFill(TBlendFillType value) { FFill = value; }

    void Copy(const TBlendInfo& Source) { *this = Source; }
    // Alphas from the record, red, green and blue from the low three bytes of its Windows colours.
    void Copy(const TColorInfo& Source);
    // True when both colours are opaque, so the blend covers what lies under it.
    bool IsSolidFill() const;

    // Layout files from version 13 on: both colours as unsigned 32-bit numbers, then the kind.
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;
    // The old records of versions 2 and below, 3 to 9 and 10 to 12.
    void ReadV2(TReader& Reader);
    void ReadV3(TReader& Reader);
    void ReadV10(TReader& Reader);

    friend bool operator==(const TBlendInfo&, const TBlendInfo&) = default;

private:
    TARGB FColor1 = 0xFF0000FF;
    TARGB FColor2 = 0xFF00FFFF;
    TBlendFillType FFill = bfVert;
};

// Fills Path with the blend laid out over Rect (normally the path's bounds); nothing outside Path is touched.
void FillPathBlend(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect, const TBlendInfo& Blend);
// Fills Rect with the blend; nothing outside Rect is touched. UseFocus sets the focus scales of the shape kinds.
void FillRectBlend(TGPGraphics* Graphics, const TGPRectF& Rect, TARGB Color1, TARGB Color2, TBlendFillType Kind,
                   bool UseFocus = false, float FocusX = 0.75f, float FocusY = 0.75f);
void BlendFillRect(TGPGraphics* Graphics, const TGPRectF& Rect, const TBlendInfo& Blend);
// Old records: painted inside Path (or ClipRect) with the blend laid over Rect.
void BlendFillPathColorInfo(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect,
                            const TColorInfo& Info);
void BlendFillRectColorInfo(TGPGraphics* Graphics, const TGPRectF& ClipRect, const TGPRectF& Rect,
                            const TColorInfo& Info);
// Solid wedge pairs turning from Color2 on the right to Color1 on the left, inside Path (or Rect when none): 129 of
// them, fewer where Rect spans fewer device pixels.
void FillConic(TGPGraphics* Graphics, const TGPRectF& Rect, TARGB Color1, TARGB Color2, const TGPGraphicsPath* Path);

// Colour bands running one sequence of colours around a frame: each band blends from the colour at
// ColorIndex to the next one; ColorIndex stays advanced so the next call continues the sequence.
// The band size is the rectangle's length divided by Count (the nominal Size is not used).
void FillColorBandsLTR(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPColors& Colors, float Size, int Count,
                       int& ColorIndex);
void DrawColorBandsLTR(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPColors& Colors, float Size, int Count,
                       int& ColorIndex);
void DrawColorBandsTTB(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPColors& Colors, float Size, int Count,
                       int& ColorIndex);
void DrawColorBandsRTL(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPColors& Colors, float Size, int Count,
                       int& ColorIndex);
void DrawColorBandsBTT(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPColors& Colors, float Size, int Count,
                       int& ColorIndex);
// The same on a bitmap, in pixels.
void DrawColorBandsLTR(TGPBitmap* Bitmap, const TGPRectF& Rect, const TGPColors& Colors, float Size, int Count,
                       int& ColorIndex);
void DrawColorBandsTTB(TGPBitmap* Bitmap, const TGPRectF& Rect, const TGPColors& Colors, float Size, int Count,
                       int& ColorIndex);
void DrawColorBandsRTL(TGPBitmap* Bitmap, const TGPRectF& Rect, const TGPColors& Colors, float Size, int Count,
                       int& ColorIndex);
void DrawColorBandsBTT(TGPBitmap* Bitmap, const TGPRectF& Rect, const TGPColors& Colors, float Size, int Count,
                       int& ColorIndex);

// A horizontal hue rainbow: red, orange, yellow … back to red.
void FillRainbowRect(TGPGraphics* Graphics, const TGPRectF& Rect);
