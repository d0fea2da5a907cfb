// Images, bitmaps in the program's units, paths at an offset and rounded rectangles of the drawing surface.
#include "drawing/mygraphics.h"

#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "drawing/images/pixelops.h"

#include <cmath>
#include <memory>

namespace {

// Rounds up, but a value that misses a whole number only by float noise stays that number.
int ceilSize(double v)
{
    // Noise within 1e-4 on either side of a whole number is dropped: 100.00002 and 99.99995 both
    // give 100, while 100.01 gives 101. Without this step a size that should come out even could
    // gain an empty pixel row or column.
    const double nearest = std::nearbyint(v);
    return std::abs(v - nearest) < 1e-4 ? int(nearest) : int(std::ceil(v));
}

// A copy of the bitmap with near white keyed out, and the pixels blended with white around what stays (the
// anti-aliased edge of a shape drawn on white) un-blended, so that no pale fringe shows on another background.
std::unique_ptr<TGPBitmap> keyedOutWhite(const TGPBitmap& bitmap)
{
    QImage image = bitmap.toStraightImage();
    KeyOutColorRange(image, TransparentRangeLow, TransparentRangeHigh, TransparentRangeHigh);
    auto keyed = std::make_unique<TGPBitmap>(image);
    // The new bitmap is built from pixels alone, so the resolution of the source is carried over
    // here and both report the same dots per inch.
    keyed->SetResolution(bitmap.GetHorizontalResolution(), bitmap.GetVerticalResolution());
    return keyed;
}

} // namespace

// The size is given in page units. With UnitPixel it is taken as pixels; every other page unit is
// treated as tenths of a millimetre, 254 to the inch. The bitmap comes from new as a raw pointer,
// so the caller has to delete it.
TGPBitmap* TMyGraphics::CreateBitmap(float Width, float Height) const
{
    if (GetPageUnit() == UnitPixel)
        return new TGPBitmap(ceilSize(Width), ceilSize(Height), PixelFormat32bppARGB);
    // Width 100 at 96 dpi gives 100 / 254 * 96 = 37.8, so 38 pixels; width 254 gives 96. Each axis
    // uses its own resolution.
    return new TGPBitmap(ceilSize(Width / 254.0 * GetDpiX()), ceilSize(Height / 254.0 * GetDpiY()),
                         PixelFormat32bppARGB);
}

TStatus TMyGraphics::DrawImage(TGPBitmap* Bitmap, const TRect& DestRect, bool GrayScale)
{
    const TGPRect dest{DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height()};
    if (!Bitmap)
        return setStatus(InvalidParameter);
    // Attributes can only be passed together with a source rectangle, so the grey case names the
    // whole bitmap in pixels as its source.
    if (GrayScale)
        return TGPGraphics::DrawImage(Bitmap, dest, 0, 0, int(Bitmap->GetWidth()), int(Bitmap->GetHeight()), UnitPixel,
                                      GrayAttributes());
    return TGPGraphics::DrawImage(Bitmap, dest.toRectF());
}

// Draws the whole bitmap into DestRect. The two effects are gathered in one attributes object,
// except for grey with WMS, which uses the ready GrayAttributes() and returns early.
TStatus TMyGraphics::DrawImage(TGPBitmap* Bitmap, const TGPRectF& DestRect, bool Transparent, bool GrayScale, bool WMS)
{
    if (!Bitmap)
        return InvalidParameter;
    const float w = float(Bitmap->GetWidth()), h = float(Bitmap->GetHeight());
    // Transparency works through a colour key on the drawn copy, never on the caller's bitmap.
    TGPImageAttributes attributes;
    // Declared at this level because the copy has to live until the draw call at the end has
    // returned.
    std::unique_ptr<TGPBitmap> keyed;
    if (Transparent) {
        attributes.SetColorKey(TransparentRangeLow, TransparentRangeHigh, ColorAdjustTypeBitmap);
        // Grey with WMS draws the caller's bitmap itself, so a keyed copy would be built for
        // nothing.
        if (!(GrayScale && WMS))
            keyed = keyedOutWhite(*Bitmap);
    }
    if (GrayScale) {
        if (WMS)
            return TGPGraphics::DrawImage(Bitmap, DestRect, 0, 0, w, h, UnitPixel, GrayAttributes());
        // The matrix joins a colour key that may already be set, so transparent and grey work in
        // the same call. With the skip flag, pixels that are already grey are left as they are.
        attributes.SetColorMatrix(GrayScaleMatrix(), ColorMatrixFlagsSkipGrays, ColorAdjustTypeBitmap);
    }
    // With neither effect wanted, a null pointer is passed instead of an empty attributes object.
    return TGPGraphics::DrawImage(keyed ? keyed.get() : Bitmap, DestRect, 0, 0, w, h, UnitPixel,
                                  Transparent || GrayScale ? &attributes : nullptr);
}

// Draws the part SrcRect of the bitmap, measured in SrcUnit. There is no early return for WMS as
// in the overload above, so the keyed copy is made whenever Transparent is set.
TStatus TMyGraphics::DrawImage(TGPBitmap* Bitmap, const TGPRectF& DestRect, const TGPRectF& SrcRect, TUnit SrcUnit,
                               bool Transparent, bool GrayScale, bool WMS)
{
    if (!Bitmap)
        return InvalidParameter;
    TGPImageAttributes attributes;
    std::unique_ptr<TGPBitmap> keyed;
    if (Transparent) {
        attributes.SetColorKey(TransparentRangeLow, TransparentRangeHigh, ColorAdjustTypeBitmap);
        keyed = keyedOutWhite(*Bitmap);
    }
    if (GrayScale) {
        // Two conditions must hold for the variant that skips greys: WMS and a GdiPlusVersion
        // major number below 6. Otherwise the matrix applies to all colours and is set as the
        // default for all adjustment categories.
        if (WMS && GdiPlusVersion[0] < 6)
            attributes.SetColorMatrix(GrayScaleMatrix(), ColorMatrixFlagsSkipGrays, ColorAdjustTypeBitmap);
        else
            attributes.SetColorMatrix(GrayScaleMatrix(), ColorMatrixFlagsDefault, ColorAdjustTypeDefault);
    }
    return TGPGraphics::DrawImage(keyed ? keyed.get() : Bitmap, DestRect, SrcRect.X, SrcRect.Y, SrcRect.Width,
                                  SrcRect.Height, SrcUnit, Transparent || GrayScale ? &attributes : nullptr);
}

TStatus TMyGraphics::DrawScaledImage(TGPImage* Image, const TRect& OutRect)
{
    if (!Image)
        return setStatus(InvalidParameter);
    // FitRect gets the image's own size in pixels, placed at 0, 0, and the output area; the image
    // is then stretched to whatever rectangle it returns.
    const TGPRect target = FitRect(TGPRect{0, 0, int(Image->GetWidth()), int(Image->GetHeight())},
                                   TGPRect{OutRect.Left, OutRect.Top, OutRect.Width(), OutRect.Height()});
    return TGPGraphics::DrawImage(Image, target.toRectF());
}

TStatus TMyGraphics::DrawScaledImage(TGPImage* Image, const TGPRectF& OutRect)
{
    if (!Image)
        return setStatus(InvalidParameter);
    return TGPGraphics::DrawImage(
        Image, FitRectF(TGPRectF(0, 0, float(Image->GetWidth()), float(Image->GetHeight())), OutRect));
}

// Works like DrawScaledImage but hands back the rectangle the image was drawn into, so that a
// caller can place things around it. Without an image nothing is drawn and OutRect comes back
// unchanged.
TGPRectF TMyGraphics::PaintImage(TGPImage* Image, const TGPRectF& OutRect)
{
    if (!Image)
        return OutRect;
    const TGPRectF target = FitRectF(TGPRectF(0, 0, float(Image->GetWidth()), float(Image->GetHeight())), OutRect);
    TGPGraphics::DrawImage(Image, target);
    return target;
}

TStatus TMyGraphics::DrawPath(const TGPPen* pen, const TGPGraphicsPath* path, const TGPPointF& Pos)
{
    if (!path)
        return setStatus(InvalidParameter);
    // Translate changes a path in place, so a copy is moved and the caller's path keeps its
    // coordinates. With Pos 10, 5 a point at 2, 3 is drawn at 12, 8.
    TGPGraphicsPath copy(*path);
    copy.Translate(Pos.X, Pos.Y);
    return TGPGraphics::DrawPath(pen, &copy);
}

TStatus TMyGraphics::FillPath(const TGPBrush* brush, const TGPGraphicsPath* path, const TGPPointF& Pos)
{
    if (!path)
        return setStatus(InvalidParameter);
    // As in DrawPath, only the copy is moved, so the same path can be filled at many places
    // without adding up the offsets.
    TGPGraphicsPath copy(*path);
    copy.Translate(Pos.X, Pos.Y);
    return TGPGraphics::FillPath(brush, &copy);
}

TStatus TMyGraphics::DrawRoundedRect(const TGPPen* Pen, const TGPRectF& Rect, float RX, float RY)
{
    TGPGraphicsPath path(FillModeAlternate);
    AddRoundRectPath(&path, Rect, RX, RY);
    return TGPGraphics::DrawPath(Pen, &path);
}

TStatus TMyGraphics::DrawRoundedRect(const TGPPen* Pen, float X, float Y, float Width, float Height, float RX, float RY)
{
    // A negative size counts from the other edge.
    if (Width < 0) {
        // X 50 with width -20 becomes X 30 with width 20, the same area. X has to move before the
        // sign is turned, or it would shift the wrong way.
        X += Width;
        Width = -Width;
    }
    if (Height < 0) {
        Y += Height;
        Height = -Height;
    }
    return DrawRoundedRect(Pen, TGPRectF(X, Y, Width, Height), RX, RY);
}

TStatus TMyGraphics::DrawRoundedRect(const TGPPen* Pen, const TGPRect& Rect, int RX, int RY)
{
    // The integer arguments select the integer overload, which builds its outline from lines and
    // arcs itself.
    return DrawRoundedRect(Pen, Rect.X, Rect.Y, Rect.Width, Rect.Height, RX, RY);
}

TStatus TMyGraphics::DrawRoundedRect(const TGPPen* Pen, int X, int Y, int Width, int Height, int RX, int RY)
{
    const float x = float(X), y = float(Y), rx = float(RX), ry = float(RY);
    // Right and bottom edges: X 10 with width 100 gives r = 110.
    const float r = float(X + Width), b = float(Y + Height);
    // One closed figure: pieces stroked one by one would overlap their anti-aliased ends into lighter
    // seams where the arcs meet the lines.
    TGPGraphicsPath path(FillModeAlternate);
    // The outline runs clockwise from the top edge. Each line stops one radius short of the corner
    // to leave room for the arc: x 0, r 100 and rx 10 give a line from 10 to 90.
    path.AddLine(x + rx, y, r - rx, y);
    const TStatus s = [&] {
        TStatus status;
        // An arc is given by the box of its full ellipse, hence twice the radii. Angles count
        // clockwise from the right, so 270 starts at the top and a sweep of 90 ends at the right
        // edge.
        if ((status = path.AddArc(r - 2 * rx, y, 2 * rx, 2 * ry, 270, 90)) != Ok)
            return status;
        path.AddLine(r, y + ry, r, b - ry);
        if ((status = path.AddArc(r - 2 * rx, b - 2 * ry, 2 * rx, 2 * ry, 0, 90)) != Ok)
            return status;
        path.AddLine(r - rx, b, x + rx, b);
        if ((status = path.AddArc(x, b - 2 * ry, 2 * rx, 2 * ry, 90, 90)) != Ok)
            return status;
        path.AddLine(x, b - ry, x, y + ry);
        if ((status = path.AddArc(x, y, 2 * rx, 2 * ry, 180, 90)) != Ok)
            return status;
        path.CloseFigure();
        return Ok;
    }();
    // A piece that cannot be built (an arc without a box) ends the outline there, as the first failing
    // stroke ended the drawing; what came before it is drawn.
    const TStatus drawn = TGPGraphics::DrawPath(Pen, &path);
    // A failed arc outranks the result of the stroke; otherwise a partial outline that was drawn
    // without error would report Ok.
    return s != Ok ? setStatus(s) : drawn;
}

TStatus TMyGraphics::FillRoundRect(const TGPBrush* brush, const TGPRectF& Rect, float RoundW, float RoundH)
{
    TGPGraphicsPath path;
    AddRoundRectPath(&path, Rect, RoundW, RoundH);
    return TGPGraphics::FillPath(brush, &path);
}

TStatus TMyGraphics::FillRoundRect(const TGPBrush* brush, const TGPRect& Rect, int RoundW, int RoundH)
{
    TGPGraphicsPath path;
    AddRoundRectPath(&path, Rect, RoundW, RoundH);
    return TGPGraphics::FillPath(brush, &path);
}

TStatus TMyGraphics::FillRoundRect(const TGPBrush* brush, const TRect& Rect, int RoundW, int RoundH)
{
    // TRect holds edges while TGPRect holds a corner and a size, so the values are converted
    // before the integer overload is used.
    return FillRoundRect(brush, TGPRect{Rect.Left, Rect.Top, Rect.Width(), Rect.Height()}, RoundW, RoundH);
}

TStatus TMyGraphics::FillRoundedRect(const TGPBrush* Brush, const TGPRectF& Rect, float RX, float RY)
{
    return FillRoundedRect(Brush, Rect.X, Rect.Y, Rect.Width, Rect.Height, RX, RY);
}

TStatus TMyGraphics::FillRoundedRect(const TGPBrush* Brush, float X, float Y, float Width, float Height, float RX,
                                     float RY)
{
    TGPGraphicsPath2 path(FillModeAlternate);
    // The outline comes from the path class's own AddRoundRect, not from AddRoundRectPath as in
    // FillRoundRect, so the two fills need not give the same corners.
    path.AddRoundRect(X, Y, Width, Height, RX, RY);
    return TGPGraphics::FillPath(Brush, &path);
}
