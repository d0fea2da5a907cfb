// Texture brush: the mirrored tile is built once per wrap mode; clamp draws the image a single time.
#include "platform/gdiplus/gptexturebrush.h"

#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gprowslices.h"
#include "platform/straightargb.h"

#include <QPainter>
#include <QPainterPath>

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, TWrapMode wrapMode) : FWrapMode(wrapMode)
{
    // A brush that fails here keeps its status for good: FillPath then paints nothing and toQBrush
    // gives an empty brush.
    if (!image || image->image().isNull()) {
        FStatus = InvalidParameter;
        return;
    }
    image->flushPainting();
    FImage = StraightArgb32(image->image());
    buildTile();
}

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, TWrapMode wrapMode, const TGPRectF& dstRect)
    : FWrapMode(wrapMode)
{
    if (!image || image->image().isNull()) {
        FStatus = InvalidParameter;
        return;
    }
    image->flushPainting();
    // Rounds outwards to whole pixels, then cuts to the image: X 0.5 with Width 2 covers columns 0
    // to 2, three pixels. A part wholly outside the image ends up empty and is refused.
    const QRect part = dstRect.toQRectF().toAlignedRect().intersected(image->image().rect());
    if (part.isEmpty()) {
        FStatus = InvalidParameter;
        return;
    }
    FImage = StraightArgb32(image->image().copy(part));
    buildTile();
}

// Derives FTile from FImage and FWrapMode, so both must be set first, and it must run again when
// either changes. A 3 × 2 image gives a 6 × 4 tile under WrapModeTileFlipXY and a 6 × 2 one under
// WrapModeTileFlipX.
void TGPTextureBrush::buildTile()
{
    const bool flipX = FWrapMode == WrapModeTileFlipX || FWrapMode == WrapModeTileFlipXY;
    const bool flipY = FWrapMode == WrapModeTileFlipY || FWrapMode == WrapModeTileFlipXY;
    if (!flipX && !flipY) {
        FTile = FImage;
        return;
    }
    const int w = FImage.width(), h = FImage.height();
    FTile = QImage(flipX ? 2 * w : w, flipY ? 2 * h : h, QImage::Format_ARGB32);
    FTile.fill(0);
    QPainter p(&FTile);
    // Copies the pixels together with their alpha instead of blending them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, FImage);
    if (flipX)
        p.drawImage(w, 0, FImage.mirrored(true, false));
    if (flipY)
        p.drawImage(0, h, FImage.mirrored(false, true));
    // The diagonal quarter is mirrored both ways, so that its edges match the neighbours on both
    // sides.
    if (flipX && flipY)
        p.drawImage(w, h, FImage.mirrored(true, true));
}

TStatus TGPTextureBrush::SetWrapMode(TWrapMode mode)
{
    if (mode < WrapModeTile || mode > WrapModeClamp)
        return InvalidParameter;
    FWrapMode = mode;
    // After a failed constructor there is no image to build from; the mode is stored all the same.
    if (!FImage.isNull())
        buildTile();
    return Ok;
}

TStatus TGPTextureBrush::SetTransform(const TGPMatrix* matrix)
{
    if (!matrix)
        return InvalidParameter;
    FTransform = *matrix;
    return Ok;
}

TStatus TGPTextureBrush::GetTransform(TGPMatrix* matrix) const
{
    if (!matrix)
        return InvalidParameter;
    *matrix = FTransform;
    return Ok;
}

TStatus TGPTextureBrush::ResetTransform()
{
    return FTransform.Reset();
}

TStatus TGPTextureBrush::MultiplyTransform(const TGPMatrix* matrix, TMatrixOrder order)
{
    if (!matrix)
        return InvalidParameter;
    return FTransform.Multiply(*matrix, order);
}

TStatus TGPTextureBrush::TranslateTransform(float dx, float dy, TMatrixOrder order)
{
    // With a scale by 2 in force, a prepended shift of 10 moves the image 20 world units, an
    // appended one 10.
    return FTransform.Translate(dx, dy, order);
}

TStatus TGPTextureBrush::ScaleTransform(float sx, float sy, TMatrixOrder order)
{
    return FTransform.Scale(sx, sy, order);
}

TStatus TGPTextureBrush::RotateTransform(float angle, TMatrixOrder order)
{
    return FTransform.Rotate(angle, order);
}

void TGPTextureBrush::FillPath(QPainter& painter, const QPainterPath& path) const
{
    if (FStatus != Ok)
        return;
    if (FWrapMode != WrapModeClamp) {
        FillPathInRows(painter, path, toQBrush(painter.worldTransform()));
        return;
    }
    painter.save();
    // The path is in the painter's coordinates, so the clip must be set before the brush's
    // transform is added. Intersecting keeps painting inside the caller's clip.
    SetClipPathInRows(painter, path, Qt::IntersectClip);
    // Combined with the painter's transform, not replacing it: image pixels go to world units
    // first, then on to the device.
    painter.setWorldTransform(FTransform.transform(), true);
    painter.drawImage(0, 0, FImage);
    painter.restore();
}

QBrush TGPTextureBrush::toQBrush(const QTransform&) const
{
    if (FStatus != Ok)
        return QBrush(Qt::NoBrush);
    QBrush brush(FTile);
    // Only the step from image to world units: the painter applies its own world transform to the
    // brush as well, which is why the parameter goes unused.
    brush.setTransform(FTransform.transform());
    return brush;
}
