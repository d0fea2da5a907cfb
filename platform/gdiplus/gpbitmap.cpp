// Bitmap storage in ARGB with straight-alpha pixel access through locks.
#include "platform/gdiplus/gpbitmap.h"

#include "platform/gdiplus/gpgraphics.h"

#include <cstdint>
#include <limits>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

#ifdef __linux__
// Older headers lack it; kernels without it answer EINVAL and the pages then arrive one fault at a time.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Below this, malloc's reused memory is cheaper than a mapping of its own.
constexpr size_t MappedImageMinBytes = size_t(64) << 10;
constexpr size_t HugePage = size_t(2) << 20;

struct TMappedPixels {
    void* base;
    size_t length;
};

void unmapPixels(void* info)
{
    auto* pixels = static_cast<TMappedPixels*>(info);
    munmap(pixels->base, pixels->length);
    delete pixels;
}

// Zeroed pixels, mapped with every page present; from 2 MB on in huge pages (a few faults instead of hundreds).
QImage mappedImage(int width, int height, int bytesPerLine, QImage::Format format, size_t bytes)
{
    const bool huge = bytes >= HugePage;
    const size_t length = huge ? (bytes + HugePage - 1) / HugePage * HugePage : bytes;
    // A huge page needs an aligned start: map one more and trim both ends.
    const size_t mapped = huge ? length + HugePage : length;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return QImage();
    auto* base = static_cast<char*>(raw);
    if (huge) {
        const auto start = reinterpret_cast<uintptr_t>(raw);
        char* aligned = base + ((HugePage - start % HugePage) % HugePage);
        if (aligned > base)
            munmap(base, size_t(aligned - base));
        const size_t tail = size_t(base + mapped - (aligned + length));
        if (tail > 0)
            munmap(aligned + length, tail);
        base = aligned;
        madvise(base, length, MADV_HUGEPAGE);
    }
    madvise(base, length, MADV_POPULATE_WRITE);
    auto* info = new TMappedPixels{base, length};
    QImage image(reinterpret_cast<uchar*>(base), width, height, bytesPerLine, format, unmapPixels, info);
    if (image.isNull())
        unmapPixels(info);
    return image;
}
#endif

} // namespace

QImage NewZeroedImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return QImage();
#ifdef __linux__
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows padded to 32 bits, as QImage pads its own.
    const qint64 bytesPerLine = (qint64(width) * depth + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * height;
    if (depth > 0 && bytesPerLine <= std::numeric_limits<int>::max() && size_t(bytes) >= MappedImageMinBytes
        && bytes < (qint64(1) << 31)) {
        QImage image = mappedImage(width, height, int(bytesPerLine), format, size_t(bytes));
        if (!image.isNull())
            return image;
    }
#endif
    QImage image(width, height, format);
    if (!image.isNull())
        image.fill(0);
    return image;
}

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

TGPBitmap::TGPBitmap(int width, int height, TPixelFormat format, bool kept)
{
    if (width <= 0 || height <= 0) {
        FLastStatus = InvalidParameter;
        return;
    }
    // Premultiplied bitmaps are kept as Qt paints them; the others keep exact straight pixels until painted.
    const QImage::Format qtFormat =
        format == PixelFormat32bppPARGB ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    const bool opaque = format == PixelFormat24bppRGB || format == PixelFormat32bppRGB;
    FImage = kept ? NewZeroedImage(width, height, qtFormat) : QImage(width, height, qtFormat);
    if (FImage.isNull()) {
        FLastStatus = OutOfMemory;
        return;
    }
    // Bitmaps with alpha start transparent black, those without opaque black.
    if (opaque || !kept)
        FImage.fill(opaque ? 0xFF000000u : 0u);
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
