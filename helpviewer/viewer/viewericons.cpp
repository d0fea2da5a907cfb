// The viewer's own pictures: tool-bar icons and the annotation paper clip, drawn rather than shipped.
#include "helpviewer/viewer/viewericons.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace helpviewer {

namespace {

void arrow(QPainter& p, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(6, 13); path.lineTo(16, 13); path.lineTo(16, 7); path.lineTo(26, 16);
        path.lineTo(16, 25); path.lineTo(16, 19); path.lineTo(6, 19);
    } else {
        path.moveTo(26, 13); path.lineTo(16, 13); path.lineTo(16, 7); path.lineTo(6, 16);
        path.lineTo(16, 25); path.lineTo(16, 19); path.lineTo(26, 19);
    }
    path.closeSubpath();
    p.drawPath(path);
}

void upDown(QPainter& p, bool down)
{
    p.save();
    p.translate(16, 16);
    p.rotate(down ? 90 : -90);
    p.translate(-16, -16);
    arrow(p, true);
    p.restore();
}

} // namespace

QIcon ViewerIcon(TViewerIcon icon)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x20, 0x60, 0xB0), green(0x20, 0x90, 0x40), red(0xC0, 0x30, 0x30), dark(0x40, 0x40, 0x40);
    p.setPen(QPen(dark, 1.5));
    switch (icon) {
    case viHide:
    case viShow:
        p.setBrush(QColor(0xF0, 0xF0, 0xF0));
        p.drawRect(QRectF(4, 6, 24, 20));
        p.setBrush(blue);
        p.drawRect(QRectF(4, 6, icon == viHide ? 8 : 0.5, 20));
        break;
    case viTocPrev:
    case viTocNext:
        p.setBrush(green);
        upDown(p, icon == viTocNext);
        break;
    case viBack:
    case viForward:
        p.setBrush(blue);
        arrow(p, icon == viForward);
        break;
    case viStop:
        p.setBrush(red);
        p.drawEllipse(QRectF(5, 5, 22, 22));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(11, 11, 21, 21);
        p.drawLine(21, 11, 11, 21);
        break;
    case viRefresh:
        p.setPen(QPen(green, 3.5));
        p.drawArc(QRectF(7, 7, 18, 18), 30 * 16, 300 * 16);
        p.setBrush(green);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(20, 4), QPointF(27, 11), QPointF(19, 13)}));
        break;
    case viHome:
        p.setBrush(QColor(0xE0, 0xA0, 0x40));
        p.drawPolygon(QPolygonF({QPointF(16, 4), QPointF(28, 15), QPointF(4, 15)}));
        p.setBrush(QColor(0xF4, 0xF0, 0xE0));
        p.drawRect(QRectF(8, 15, 16, 12));
        p.setBrush(blue);
        p.drawRect(QRectF(14, 19, 5, 8));
        break;
    case viFontSize: {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(24);
        font.setBold(true);
        p.setFont(font);
        p.setPen(blue);
        p.drawText(QRectF(0, 2, 20, 28), Qt::AlignCenter, QStringLiteral("A"));
        font.setPixelSize(14);
        p.setFont(font);
        p.drawText(QRectF(18, 10, 14, 20), Qt::AlignCenter, QStringLiteral("a"));
        break;
    }
    case viPrint:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 10));
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRoundedRect(QRectF(4, 13, 24, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 21, 14, 7));
        break;
    case viOptions:
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawEllipse(QRectF(6, 6, 20, 20));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12, 12, 8, 8));
        break;
    case viJump:
        p.setBrush(QColor(0xE0, 0x80, 0x20));
        arrow(p, true);
        break;
    }
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

const QByteArray& NotePinPng()
{
    static const QByteArray bytes = [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // A red pin head over a grey needle.
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
        p.drawLine(QPointF(8, 8), QPointF(3, 14));
        p.setPen(QPen(QColor(0x80, 0x10, 0x10), 1));
        p.setBrush(QColor(0xE0, 0x30, 0x30));
        p.drawEllipse(QRectF(6, 1, 9, 9));
        p.end();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }();
    return bytes;
}

} // namespace helpviewer
