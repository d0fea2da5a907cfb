// Bitmap storage in ARGB with straight-alpha pixel access through locks.
#include "platform/gdiplus/gpbitmap.h"

#include "platform/gdiplus/gpgraphics.h"

TGPImage::~TGPImage()
{
    if (FPaintingGraphics)
        FPaintingGraphics->imageGone();
}

void TGPImage::flushPainting() const
{
    if (FPaintingGraphics)
        FPaintingGraphics->endPainting();
}

QImage& TGPImage::paintImage()
{
    if (FImage.format() != QImage::Format_ARGB32_Premultiplied && !FImage.isNull())
        FImage.convertTo(QImage::Format_ARGB32_Premultiplied);
    return FImage;
}

TGPBitmap::TGPBitmap(int width, int height, TPixelFormat format)
{
    if (width <= 0 || height <= 0) {
        FLastStatus = InvalidParameter;
        return;
    }
    // Premultiplied bitmaps are kept as Qt paints them; the others keep exact straight pixels until painted.
    FImage = QImage(width, height,
                    format == PixelFormat32bppPARGB ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    if (FImage.isNull()) {
        FLastStatus = OutOfMemory;
        return;
    }
    // Bitmaps without alpha start opaque black, those with alpha transparent black.
    FImage.fill(format == PixelFormat24bppRGB || format == PixelFormat32bppRGB ? 0xFF000000u : 0u);
}

TGPBitmap::TGPBitmap(const QImage& image)
{
    FImage =
        image.format() == QImage::Format_ARGB32_Premultiplied ? image : image.convertToFormat(QImage::Format_ARGB32);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        FDpiX = float(image.dotsPerMeterX() * 0.0254);
        FDpiY = float(image.dotsPerMeterY() * 0.0254);
    }
    if (FImage.isNull())
        FLastStatus = InvalidParameter;
}

TGPBitmap::TGPBitmap(const TGPBitmap& other) : TGPImage()
{
    other.flushPainting();
    FImage = other.FImage.copy();
    FDpiX = other.FDpiX;
    FDpiY = other.FDpiY;
    FLastStatus = other.FLastStatus;
}

TStatus TGPBitmap::SetResolution(float dpiX, float dpiY)
{
    if (dpiX <= 0 || dpiY <= 0)
        return InvalidParameter;
    FDpiX = dpiX;
    FDpiY = dpiY;
    return Ok;
}

TStatus TGPBitmap::GetPixel(int x, int y, TARGB& color) const
{
    flushPainting();
    if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height())
        return InvalidParameter;
    const QRgb p = FImage.pixel(x, y);
    color = FImage.format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(p) : p;
    return Ok;
}

TStatus TGPBitmap::SetPixel(int x, int y, TARGB color)
{
    flushPainting();
    if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height())
        return InvalidParameter;
    FImage.setPixel(x, y, FImage.format() == QImage::Format_ARGB32_Premultiplied ? qPremultiply(color) : color);
    return Ok;
}

TStatus TGPBitmap::LockBits(const TGPRect* rect, unsigned flags, TPixelFormat format, TBitmapData& data)
{
    flushPainting();
    if (FImage.isNull())
        return InvalidParameter;
    if (format != PixelFormat32bppARGB)
        return NotImplemented;
    const TGPRect r = rect ? *rect : TGPRect{0, 0, FImage.width(), FImage.height()};
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X + r.Width > FImage.width()
        || r.Y + r.Height > FImage.height())
        return InvalidParameter;
    if (FImage.format() != QImage::Format_ARGB32)
        FImage.convertTo(QImage::Format_ARGB32);
    // QImage::Format_ARGB32 on a little-endian machine is blue, green, red, alpha in memory.
    data.Width = unsigned(r.Width);
    data.Height = unsigned(r.Height);
    data.Stride = int(FImage.bytesPerLine());
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = FImage.scanLine(r.Y) + 4 * r.X;
    ++FLockCount;
    return Ok;
}

TStatus TGPBitmap::UnlockBits(TBitmapData& data)
{
    if (FLockCount == 0 || !data.Scan0)
        return InvalidParameter;
    --FLockCount;
    data.Scan0 = nullptr;
    return Ok;
}

QImage TGPBitmap::toStraightImage() const
{
    flushPainting();
    return FImage.convertToFormat(QImage::Format_ARGB32);
}
