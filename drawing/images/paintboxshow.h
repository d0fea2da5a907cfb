// Showing a picture fitted and centred in a preview box, or the note that there is none.
#pragma once

#include "platform/wintypes.h"

#include <QImage>
#include <QSize>

class QPainter;

// The note a preview shows without a picture.
QString NoPictureText();

// The picture reduced to Size for a preview: each pixel the alpha-weighted mean of four samples spread over its
// block of the picture, so the cost follows the preview's size, not the picture's.
QImage ReducedPreview(const QImage& Bitmap, const QSize& Size);

// What a preview keeps between paints: the reduced picture of the last bitmap at the last size.
struct TPreviewPicture {
    QImage Shown;
    qint64 Key = 0;
};

// Paints Bitmap proportionally fitted and centred into a box of BoxSize, over a chequerboard that shows its
// transparency; PicRect receives where it lies. A picture larger than its place is shown reduced (kept in Cache
// when one is given), a smaller one enlarged pixel by pixel. Without a bitmap the box shows the red note and the
// result is False.
bool PaintBoxShowBitmapRect(QPainter& Canvas, const QSize& BoxSize, const QImage& Bitmap, TRect& PicRect,
                            TPreviewPicture* Cache = nullptr);
bool PaintBoxShowBitmap(QPainter& Canvas, const QSize& BoxSize, const QImage& Bitmap);
