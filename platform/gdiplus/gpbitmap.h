// Images and 32-bit ARGB bitmaps with GDI+ byte order, resolution and lock semantics.
#pragma once

#include "platform/gdiplus/gptypes.h"
#include "platform/wintypes.h"

#include <QImage>

class TGPGraphics;

// A new picture whose pixels are all zero (transparent black). Large ones get their memory mapped in one step, or
// from a large picture freed before: touching fresh memory page by page costs one fault per page, which on some
// machines outweighs the painting.
// Null when the size is invalid or memory runs out.
QImage NewZeroedImage(int width, int height, QImage::Format format);
// The same for a caller that writes every pixel inside a frame of Frame pixels along the edges: only the frame is
// sure to be zero, so that memory of a large picture freed before, which such pictures reuse, is not cleared twice.
QImage NewFramedImage(int width, int height, QImage::Format format, int frame);
// Unmaps the memory of freed large pictures that is kept for the next ones.
void ReleaseSparePictureMemory();

// A second image over Image's pixels, to paint on: Qt keeps the paint engine of an image painted on for as long as
// the image lives (kilobytes for each cached picture); painted through this one, the engine goes with it. Image
// must outlive the painting and keep its pixels where they are meanwhile.
QImage PaintTarget(QImage& Image);

// What LockBits hands out: pixel (x, y) is the four bytes at Scan0 + y × Stride + 4 × x, in the
// order blue, green, red, alpha (straight, not premultiplied).
struct TBitmapData {
    unsigned Width = 0;
    unsigned Height = 0;
    int Stride = 0;
    TPixelFormat PixelFormat = PixelFormat32bppARGB;
    uint8_t* Scan0 = nullptr;
};

class TGPImage {
public:
    // A graphics still painting on the image lets go of it.
    virtual ~TGPImage();
    virtual TGPImage* Clone() const = 0;

    unsigned GetWidth() const { return unsigned(FImage.width()); }
    unsigned GetHeight() const { return unsigned(FImage.height()); }
    float GetHorizontalResolution() const { return FDpiX; }
    float GetVerticalResolution() const { return FDpiY; }
    TPixelFormat GetPixelFormat() const { return PixelFormat32bppARGB; }
    TStatus GetLastStatus() const { return FLastStatus; }

    // The pixels, straight ARGB32 or premultiplied, whichever the last user needed.
    const QImage& image() const { return FImage; }
    // The pixels switched to premultiplied ARGB in place, which QPainter paints fastest.
    QImage& paintImage();

    // The graphics painting on this image; reading or locking pixels first ends its painting.
    void setPaintingGraphics(TGPGraphics* graphics) { FPaintingGraphics = graphics; }
    TGPGraphics* paintingGraphics() const { return FPaintingGraphics; }
    void flushPainting() const;
    // Pixels handed out by LockBits and not yet given back; nothing paints on the image meanwhile.
    int LockCount() const { return FLockCount; }

protected:
    TGPImage() = default;
    // Straight ARGB32 as GDI+ keeps it, so locked pixels keep their colour at any alpha; painting
    // switches to premultiplied and the next lock switches back.
    QImage FImage;
    TGPGraphics* FPaintingGraphics = nullptr;
    int FLockCount = 0;
    float FDpiX = 96;
    float FDpiY = 96;
    TStatus FLastStatus = Ok;
};

class TGPBitmap : public TGPImage {
public:
    // A new bitmap is fully transparent black (opaque black without alpha). Kept: a picture cached for long (a
    // field's picture) takes its memory mapped in one step; short-lived ones reuse what malloc has freed.
    TGPBitmap(int width, int height, TPixelFormat format = PixelFormat32bppARGB, bool kept = false);
    // Takes the pixels of a Qt image (converted to 32-bit ARGB).
    explicit TGPBitmap(const QImage& image);
    TGPImage* Clone() const override { return new TGPBitmap(*this); }
    TGPBitmap* CloneBitmap() const { return new TGPBitmap(*this); }

    TStatus SetResolution(float dpiX, float dpiY);

    TStatus GetPixel(int x, int y, TARGB& color) const;
    TStatus SetPixel(int x, int y, TARGB color);

    // Straight-alpha access to a rectangle; writes go back to the bitmap with UnlockBits.
    TStatus LockBits(const TGPRect* rect, unsigned flags, TPixelFormat format, TBitmapData& data);
    TStatus UnlockBits(TBitmapData& data);

    // Straight-alpha copy of the pixels (QImage::Format_ARGB32).
    QImage toStraightImage() const;
    // The pixels themselves made straight ARGB32 where they lie, without a copy; the bitmap is left empty.
    QImage takeStraightImage();

private:
    TGPBitmap(const TGPBitmap& other);
};
