// Gradient segment strips of the pattern-line samples.
#include "drawing/gradientsegments.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

void DrawGradientSegments(QPainter& Canvas, const QRectF& Rect, const std::vector<TARGB>& Colors, int Start, int Count)
{
    const int n = int(Colors.size());
    if (n == 0 || Count <= 0 || Rect.isEmpty())
        return;
    const double w = Rect.width() / Count;
    // The second modulo brings a negative Start into 0 to n - 1: with n = 5 and Start = -2, -2 % 5
    // is -2, adding 5 gives 3.
    int i = ((Start % n) + n) % n;
    for (int k = 0; k < Count; ++k) {
        // Placed from k and not by adding up widths, so rounding does not build up along the
        // strip.
        const QRectF segment(Rect.left() + k * w, Rect.top(), w, Rect.height());
        QLinearGradient gradient(segment.left(), 0, segment.right(), 0);
        gradient.setColorAt(0, QColor::fromRgba(Colors[size_t(i)]));
        gradient.setColorAt(1, QColor::fromRgba(Colors[size_t((i + 1) % n)]));
        Canvas.fillRect(segment, gradient);
        i = (i + 1) % n;
    }
}

void FillChequerboard(QPainter& Canvas, const QRect& Rect)
{
    constexpr int side = 8;
    Canvas.fillRect(Rect, Qt::white);
    Canvas.save();
    // Squares at the right and bottom overrun Rect when its size is no multiple of 8; the clip
    // cuts them off.
    Canvas.setClipRect(Rect);
    for (int y = Rect.top(); y <= Rect.bottom(); y += side)
        for (int x = Rect.left(); x <= Rect.right(); x += side)
            if (((x - Rect.left()) / side + (y - Rect.top()) / side) % 2 == 0)
                Canvas.fillRect(QRect(x, y, side, side), QColor(0x80, 0x80, 0x80));
    Canvas.restore();
}
