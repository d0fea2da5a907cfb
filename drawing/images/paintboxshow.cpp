// Showing a picture fitted and centred in a preview box, or the note that there is none.
#include "drawing/images/paintboxshow.h"

#include "foundation/basics.h"

#include <QPainter>

namespace {

const QBrush& previewCheckerBrush()
{
    static const QBrush brush = [] {
        QImage tile(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                tile.setPixel(x, y, ((x / 8) ^ (y / 8)) ? 0xFFA9A9A9u : 0xFFC0C0C0u);
        return QBrush(tile);
    }();
    return brush;
}

} // namespace

QString NoPictureText()
{
    return QStringLiteral("Kein Bild verfügbar!");
}

bool PaintBoxShowBitmapRect(QPainter& Canvas, const QSize& BoxSize, const QImage& Bitmap, TRect& PicRect)
{
    const TRect box{0, 0, BoxSize.width(), BoxSize.height()};
    if (Bitmap.isNull() || Bitmap.width() <= 0 || Bitmap.height() <= 0) {
        PicRect = TRect{};
        Canvas.save();
        Canvas.setPen(QColor(Qt::red));
        Canvas.drawText(box.toQRect(), Qt::AlignCenter, NoPictureText());
        Canvas.restore();
        return false;
    }
    PicRect = FitRectProportional(TRect{0, 0, Bitmap.width(), Bitmap.height()}, box);
    const QRect target = PicRect.toQRect();
    Canvas.save();
    Canvas.fillRect(target, previewCheckerBrush());
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < Bitmap.width());
    Canvas.drawImage(target, Bitmap);
    Canvas.restore();
    return true;
}

bool PaintBoxShowBitmap(QPainter& Canvas, const QSize& BoxSize, const QImage& Bitmap)
{
    TRect picRect;
    return PaintBoxShowBitmapRect(Canvas, BoxSize, Bitmap, picRect);
}
