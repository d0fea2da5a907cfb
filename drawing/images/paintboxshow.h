// Showing a picture fitted and centred in a preview box, or the note that there is none.
#pragma once

#include "platform/wintypes.h"

#include <QImage>
#include <QSize>

class QPainter;

// The note a preview shows without a picture.
QString NoPictureText();

// Paints Bitmap proportionally fitted and centred into a box of BoxSize, over a chequerboard that shows its
// transparency; PicRect receives where it lies. Without a bitmap the box shows the red note and the result is False.
bool PaintBoxShowBitmapRect(QPainter& Canvas, const QSize& BoxSize, const QImage& Bitmap, TRect& PicRect);
bool PaintBoxShowBitmap(QPainter& Canvas, const QSize& BoxSize, const QImage& Bitmap);
