// Texture brush: an image repeated, mirrored or placed once, one image pixel per world unit, with its own transform.
#pragma once

#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpmatrix.h"

#include <QImage>

class TGPImage;

class TGPTextureBrush : public TGPBrush {
public:
    explicit TGPTextureBrush(const TGPImage* image, TWrapMode wrapMode = WrapModeTile);
    // A part of the image, given in pixels.
    TGPTextureBrush(const TGPImage* image, TWrapMode wrapMode, const TGPRectF& dstRect);
    TGPBrush* Clone() const override { return new TGPTextureBrush(*this); }
    TStatus GetLastStatus() const { return FStatus; }

    TWrapMode GetWrapMode() const { return FWrapMode; }
    TStatus SetWrapMode(TWrapMode mode);

    // The brush's transform maps the image (in pixels) to world units; operations prepend by default.
    TStatus SetTransform(const TGPMatrix* matrix);
    TStatus GetTransform(TGPMatrix* matrix) const;
    TStatus ResetTransform();
    TStatus MultiplyTransform(const TGPMatrix* matrix, TMatrixOrder order = MatrixOrderPrepend);
    TStatus TranslateTransform(float dx, float dy, TMatrixOrder order = MatrixOrderPrepend);
    TStatus ScaleTransform(float sx, float sy, TMatrixOrder order = MatrixOrderPrepend);
    TStatus RotateTransform(float angle, TMatrixOrder order = MatrixOrderPrepend);

    const QImage& image() const { return FImage; }

    // Clamp paints the image once; the other modes fill with the repeating tile.
    void FillPath(QPainter& painter, const QPainterPath& path) const override;
    QBrush toQBrush(const QTransform& worldToDevice) const override;

private:
    void buildTile();

    QImage FImage;
    // The repeating unit: the image, or its mirrored 2 × 1, 1 × 2 or 2 × 2 arrangement for the flip modes.
    QImage FTile;
    TWrapMode FWrapMode;
    TGPMatrix FTransform;
    TStatus FStatus = Ok;
};
