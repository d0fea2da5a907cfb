// The pictures of the envelope dialog's feed buttons: the printer's slot and how the envelope lies in it.
#include "printui/dlgumschlaege.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int PictureSize = 48;
constexpr int EnvelopeLong = 30;
constexpr int EnvelopeShort = 20;

// The envelope with its top edge up, centred at the origin: the flap seen from behind (Up) or the front with
// stamp and address (Dn).
void drawEnvelope(QPainter& Painter, bool FlapUp)
{
    const QRectF body(-EnvelopeLong / 2.0, -EnvelopeShort / 2.0, EnvelopeLong, EnvelopeShort);
    Painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    Painter.setBrush(QColor(255, 250, 235));
    Painter.drawRect(body);
    if (FlapUp) {
        Painter.drawPolyline(QPolygonF{body.topLeft(), QPointF(0, 2), body.topRight()});
        return;
    }
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(200, 40, 40));
    Painter.drawRect(QRectF(body.right() - 7, body.top() + 2, 5, 5));
    Painter.setPen(QPen(QColor(60, 60, 140), 1.2));
    for (int line = 0; line < 3; ++line)
        Painter.drawLine(QPointF(-4, 1.5 + line * 3), QPointF(9 - line * 2, 1.5 + line * 3));
}

} // namespace

QPixmap EnvelopeFeedPicture(int Position)
{
    QPixmap picture(PictureSize, PictureSize);
    picture.fill(Qt::transparent);
    if (Position < 0 || Position >= 18)
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The slot of the printer across the top; the envelope goes in from below it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRoundedRect(QRectF(3, 3, 42, 6), 2, 2);
    painter.setBrush(QColor(30, 30, 30));
    painter.drawRect(QRectF(6, 8, 36, 2));

    const int base = Position % 9;
    const int kind = base / 3;  // 0 portrait, 1 turned 270°, 2 turned 90°
    const int place = base % 3; // left, centre, right
    const bool upright = kind == 0;
    const double width = upright ? EnvelopeLong : EnvelopeShort;
    const double height = upright ? EnvelopeShort : EnvelopeLong;
    const double left = 4 + place * (40 - width) / 2.0;
    painter.translate(left + width / 2.0, 11 + height / 2.0);
    painter.rotate(kind == 0 ? 0 : kind == 1 ? 270 : 90);
    drawEnvelope(painter, Position < 9);
    return picture;
}
