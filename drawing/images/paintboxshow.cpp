// Showing a picture fitted and centred in a preview box, or the note that there is none.
#include "drawing/images/paintboxshow.h"

#include "foundation/basics.h"
#include "platform/straightargb.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// Draws a bitmap into a box in one of two ways, or a note when there is none. The fitted rectangle
// decides: a narrower target goes through ReducedPreview, whose result can be kept in the caller's
// cache between paints, and any other target is drawn directly from the bitmap. The checker brush
// goes under both, so transparent parts show it. The painter's state is saved and restored around
// the drawing.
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

// The two sample positions inside the block [from, to): a quarter and three quarters of the way.
std::pair<int, int> BlockSamples(int from, int to)
{
    // An enlarged picture gives blocks with from equal to to; the span of 1 then makes both
    // samples the same pixel. A block from 10 to 18 gives 12 and 16.
    const int span = std::max(1, to - from);
    return {from + span / 4, from + (3 * span) / 4};
}

} // namespace

QString NoPictureText()
{
    return QStringLiteral("Kein Bild verfügbar!");
}

QImage ReducedPreview(const QImage& Bitmap, const QSize& Size)
{
    if (Bitmap.isNull() || Size.isEmpty())
        return QImage();
    const QImage source = StraightArgb32(Bitmap);
    const int w = Size.width();
    const int h = Size.height();
    const int sw = source.width();
    const int sh = source.height();
    QImage result(w, h, QImage::Format_ARGB32);
    // The column positions are the same for every row, so they are worked out once. The products
    // are 64-bit because position times picture size can exceed an int. With 1000 columns shown in
    // 300, the first block is 0 to 3 and samples columns 0 and 2.
    std::vector<std::pair<int, int>> columns(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        columns[size_t(x)] = BlockSamples(int(int64_t(x) * sw / w), int(int64_t(x + 1) * sw / w));
    for (int y = 0; y < h; ++y) {
        const auto [y0, y1] = BlockSamples(int(int64_t(y) * sh / h), int(int64_t(y + 1) * sh / h));
        const auto* row0 = reinterpret_cast<const QRgb*>(source.constScanLine(std::min(y0, sh - 1)));
        const auto* row1 = reinterpret_cast<const QRgb*>(source.constScanLine(std::min(y1, sh - 1)));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(columns[size_t(x)].first, sw - 1);
            const int x1 = std::min(columns[size_t(x)].second, sw - 1);
            const QRgb samples[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
            int a = 0;
            int r = 0;
            int g = 0;
            int b = 0;
            for (QRgb s : samples) {
                // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                // mean. Two opaque red and two clear samples give a = 510, so red stays 255 and
                // the alpha becomes 510 / 4 = 127. With a at 0 there is nothing to divide by.
                const int sa = qAlpha(s);
                a += sa;
                r += qRed(s) * sa;
                g += qGreen(s) * sa;
                b += qBlue(s) * sa;
            }
            out[x] = a == 0 ? 0u : qRgba(r / a, g / a, b / a, a / 4);
        }
    }
    return result;
}

bool PaintBoxShowBitmapRect(QPainter& Canvas, const QSize& BoxSize, const QImage& Bitmap, TRect& PicRect,
                            TPreviewPicture* Cache)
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
    // There is a picture but no room for it, so the answer is still true.
    if (target.isEmpty())
        return true;
    Canvas.save();
    Canvas.fillRect(target, previewCheckerBrush());
    // Width alone decides, since proportional fitting shrinks both sides together.
    if (target.width() < Bitmap.width()) {
        QImage reduced;
        // cacheKey changes when the bitmap's pixels do, and the size test catches a resized box. A
        // fresh cache holds a null image, whose size never equals a target that is not empty.
        if (Cache && Cache->Key == Bitmap.cacheKey() && Cache->Shown.size() == target.size()) {
            reduced = Cache->Shown;
        } else {
            reduced = ReducedPreview(Bitmap, target.size());
            if (Cache) {
                Cache->Shown = reduced;
                Cache->Key = Bitmap.cacheKey();
            }
        }
        Canvas.drawImage(target.topLeft(), reduced);
    } else {
        // Enlarged pixel by pixel, so a zoomed preview shows the picture's own pixels.
        Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
        Canvas.drawImage(target, Bitmap);
    }
    Canvas.restore();
    return true;
}

bool PaintBoxShowBitmap(QPainter& Canvas, const QSize& BoxSize, const QImage& Bitmap)
{
    TRect picRect;
    return PaintBoxShowBitmapRect(Canvas, BoxSize, Bitmap, picRect);
}
