// The program's drawing surface: a graphics in millimetre-based units with the factor of its device.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "platform/wintypes.h"

class QPainter;
class QPaintDevice;
class TPrinter;

class TMyGraphics : public TGPGraphics {
public:
    // A screen canvas (image or widget painted at the screen's resolution). InPixel: pixel units;
    // otherwise millimetres at the scale Faktor, so one world unit is one screen pixel.
    TMyGraphics(QPaintDevice* canvas, bool DoClear, bool InPixel);
    // The same on a painter that someone else opened.
    TMyGraphics(QPainter* canvas, bool DoClear, bool InPixel);
    // The printer's device at the printer's resolution, millimetre units.
    TMyGraphics(TPrinter* printer, bool DoClear);
    // An image, in pixel units with the default hints.
    explicit TMyGraphics(TGPImage* image);

    // Millimetres per device pixel, 25.4 / dots per inch.
    float Faktor() const { return FFaktor; }
    void SetFaktor(float faktor) { FFaktor = faktor; }

    // Transforms (prepended, so they act before the transform in force).
    void RotateDeg(const TGPPointF& Center, float Angle);
    void RotateRad(const TGPPointF& Center, double Angle);
    // Turns the world transform back by the rotation it holds.
    void NoRotation();
    void MultiplyMatrix(const TGPMatrix* Matrix, TMatrixOrder Order);
    TRect GetRegionRect(const TGPRegion* Region) const;

    // Images and bitmaps.
    // Pixel units: Width × Height pixels; otherwise tenths of a millimetre at this device's resolution.
    TGPBitmap* CreateBitmap(float Width, float Height) const;
    TStatus DrawImage(TGPBitmap* Bitmap, const TRect& DestRect, bool GrayScale);
    TStatus DrawImage(TGPBitmap* Bitmap, const TGPRectF& DestRect, bool Transparent, bool GrayScale, bool WMS);
    TStatus DrawImage(TGPBitmap* Bitmap, const TGPRectF& DestRect, const TGPRectF& SrcRect, TUnit SrcUnit,
                      bool Transparent, bool GrayScale, bool WMS);
    TStatus DrawScaledImage(TGPImage* Image, const TRect& OutRect);
    TStatus DrawScaledImage(TGPImage* Image, const TGPRectF& OutRect);
    TGPRectF PaintImage(TGPImage* Image, const TGPRectF& OutRect);
    using TGPGraphics::DrawImage;

    // Paths at an offset; the given path stays as it is.
    TStatus DrawPath(const TGPPen* pen, const TGPGraphicsPath* path, const TGPPointF& Pos);
    TStatus FillPath(const TGPBrush* brush, const TGPGraphicsPath* path, const TGPPointF& Pos);
    using TGPGraphics::DrawPath;
    using TGPGraphics::FillPath;

    // Rounded rectangles; RX, RY, RoundW, RoundH are corner radii.
    TStatus DrawRoundedRect(const TGPPen* Pen, const TGPRectF& Rect, float RX, float RY);
    TStatus DrawRoundedRect(const TGPPen* Pen, float X, float Y, float Width, float Height, float RX, float RY);
    TStatus DrawRoundedRect(const TGPPen* Pen, const TGPRect& Rect, int RX, int RY);
    // Eight separate strokes; stops at the first that fails.
    TStatus DrawRoundedRect(const TGPPen* Pen, int X, int Y, int Width, int Height, int RX, int RY);
    TStatus FillRoundRect(const TGPBrush* brush, const TGPRectF& Rect, float RoundW, float RoundH);
    TStatus FillRoundRect(const TGPBrush* brush, const TGPRect& Rect, int RoundW, int RoundH);
    TStatus FillRoundRect(const TGPBrush* brush, const TRect& Rect, int RoundW, int RoundH);
    TStatus FillRoundedRect(const TGPBrush* Brush, const TGPRectF& Rect, float RX, float RY);
    TStatus FillRoundedRect(const TGPBrush* Brush, float X, float Y, float Width, float Height, float RX, float RY);

private:
    void initCanvas(bool DoClear, bool InPixel);

    float FFaktor;
};

// Colours whose red, green and blue each lie in 0xF0..0xFF count as background when drawing transparent.
constexpr TARGB TransparentRangeLow = 0xFFF0F0F0;
constexpr TARGB TransparentRangeHigh = 0xFFFFFFFF;
