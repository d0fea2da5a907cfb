// The colour chooser's own pictures, drawn with QPainter so they scale to any size.
#include "widgets/colorpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QImage Blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The pipette on a 22-unit grid: a rubber bulb top right, a glass tube down to the tip at the bottom left.
void DrawPipette(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tube;
    tube.moveTo(2.5, 19.5);
    tube.lineTo(4, 15);
    tube.lineTo(12, 7);
    tube.lineTo(15, 10);
    tube.lineTo(7, 18);
    tube.closeSubpath();
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    painter.setBrush(QColor(200, 225, 245));
    painter.drawPath(tube);
    painter.setBrush(QColor(30, 110, 200)); // the liquid in the tip
    QPainterPath drop;
    drop.moveTo(2.5, 19.5);
    drop.lineTo(4, 15);
    drop.lineTo(6.5, 12.5);
    drop.lineTo(9.5, 15.5);
    drop.lineTo(7, 18);
    drop.closeSubpath();
    painter.drawPath(drop);
    painter.setBrush(QColor(70, 70, 70)); // the collar
    painter.drawPolygon(QPolygonF({QPointF(10, 6), QPointF(13, 3), QPointF(19, 9), QPointF(16, 12)}));
    painter.setBrush(QColor(200, 40, 40)); // the bulb
    painter.drawEllipse(QPointF(17.5, 4.5), 3.5, 3.5);
}

} // namespace

QImage PipetteImage(int Size)
{
    QImage image = Blank(Size);
    QPainter painter(&image);
    painter.scale(Size / 22.0, Size / 22.0);
    DrawPipette(painter);
    return image;
}

QImage NoColorImage(int Size)
{
    QImage image = Blank(Size);
    QPainter painter(&image);
    painter.scale(Size / 22.0, Size / 22.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(2.5, 2.5, 17, 17));
    painter.setPen(QPen(QColor(220, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4.5, 17.5), QPointF(17.5, 4.5));
    return image;
}

QCursor EditCrossCursor()
{
    QImage image = Blank(32);
    QPainter painter(&image);
    // A white outline keeps the black cross visible on dark colours.
    for (const auto& [pen, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        painter.setPen(QPen(pen, width));
        painter.drawLine(15, 3, 15, 12);
        painter.drawLine(15, 18, 15, 27);
        painter.drawLine(3, 15, 12, 15);
        painter.drawLine(18, 15, 27, 15);
    }
    painter.end();
    return QCursor(QPixmap::fromImage(image), 15, 15);
}

QCursor PipetteCursor()
{
    QImage image = Blank(32);
    QPainter painter(&image);
    painter.scale(32 / 22.0, 32 / 22.0);
    DrawPipette(painter);
    painter.end();
    return QCursor(QPixmap::fromImage(image), 3, 28);
}
