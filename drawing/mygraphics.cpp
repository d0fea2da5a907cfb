// Construction, unit factor and transform helpers of the program's drawing surface.
#include "drawing/mygraphics.h"

#include "platform/printer.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// Millimetres covered by one dot: 96 dpi gives about 0.2646, 600 dpi about 0.0423. The resolution
// is a divisor, so it must not be zero.
float faktorFor(double dpi)
{
    return float(25.4 / dpi);
}

} // namespace

TMyGraphics::TMyGraphics(QPaintDevice* canvas, bool DoClear, bool InPixel)
    : TGPGraphics(canvas, float(ScreenPixelsPerInch()), float(ScreenPixelsPerInch())),
      FFaktor(faktorFor(ScreenPixelsPerInch()))
{
    initCanvas(DoClear, InPixel);
}

TMyGraphics::TMyGraphics(QPainter* canvas, bool DoClear, bool InPixel)
    : TGPGraphics(canvas, float(ScreenPixelsPerInch()), float(ScreenPixelsPerInch())),
      FFaktor(faktorFor(ScreenPixelsPerInch()))
{
    initCanvas(DoClear, InPixel);
}

// The factor comes from the horizontal resolution alone. The printer is dereferenced at once and
// must not be null.
TMyGraphics::TMyGraphics(TPrinter* printer, bool DoClear)
    : TGPGraphics(printer->Canvas()->Painter(), float(printer->XResolution()), float(printer->YResolution())),
      FFaktor(faktorFor(printer->XResolution()))
{
    initCanvas(DoClear, false);
}

TMyGraphics::TMyGraphics(TGPImage* image) : TGPGraphics(image), FFaktor(faktorFor(ScreenPixelsPerInch()))
{
    SetPageUnit(UnitPixel);
}

void TMyGraphics::initCanvas(bool DoClear, bool InPixel)
{
    if (InPixel) {
        SetPageUnit(UnitPixel);
    } else {
        SetPageUnit(UnitMillimeter);
        // A later SetFaktor changes the field but leaves this page scale as it is.
        SetPageScale(FFaktor);
    }
    SetTextRenderingHint(TextRenderingHintAntiAlias);
    SetSmoothingMode(SmoothingModeAntiAlias);
    if (DoClear)
        Clear(0xFFFFFFFF);
}

void TMyGraphics::RotateDeg(const TGPPointF& Center, float Angle)
{
    if (Angle == 0)
        return;
    // Prepended calls reach a point in reverse order: centre to origin, turn, back. With centre
    // (10, 0) and 90 degrees, (12, 0) becomes (2, 0), then (0, 2), then (10, 2).
    TranslateTransform(Center.X, Center.Y);
    RotateTransform(Angle);
    TranslateTransform(-Center.X, -Center.Y);
}

void TMyGraphics::RotateRad(const TGPPointF& Center, double Angle)
{
    if (Angle != 0)
        RotateDeg(Center, float(Angle * 180.0 / std::numbers::pi));
}

void TMyGraphics::NoRotation()
{
    TGPMatrix m;
    GetTransform(&m);
    float e[6];
    m.GetElements(e);
    // The direction of the first row is the rotation; for a plain rotation this is arccos(m11),
    // and a scale in the transform does not disturb it.
    const double a = std::abs(std::atan2(double(e[1]), double(e[0]))) * 180.0 / std::numbers::pi;
    if (a == 0)
        return;
    // A turn of 30 degrees gives a = 30 with e[1] positive, so -30 is applied; the translation
    // stays.
    RotateTransform(float(e[1] < 0 ? a : -a));
}

void TMyGraphics::MultiplyMatrix(const TGPMatrix* Matrix, TMatrixOrder Order)
{
    MultiplyTransform(Matrix, Order);
}

TRect TMyGraphics::GetRegionRect(const TGPRegion* Region) const
{
    if (!Region)
        return TRect{};
    TGPRectF b;
    Region->GetBounds(b, this);
    // Edges are rounded outward instead of the size: X 1.8 and Width 3.5 give left 1 and right 6,
    // while a width rounded up to 4 would end at 5 and cut the region.
    const int left = int(std::floor(b.X)), top = int(std::floor(b.Y));
    const int width = int(std::ceil(b.X + b.Width)) - left, height = int(std::ceil(b.Y + b.Height)) - top;
    return TRect{left, top, left + width, top + height};
}
