// The viewer's own pictures: tool-bar icons, contents-tree icons and the annotation paper clip, drawn rather
// than shipped.
#include "helpviewer/viewer/viewericons.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace helpviewer {

namespace {

// Draws the viewer's small pictures with QPainter on transparent images, so no picture files are
// needed. ViewerIcon paints a 32 × 32 tool-bar icon anew on each call, using the arrow helpers,
// which take the pen and brush the caller has set. ContentIcon paints the whole set of 16 × 16
// tree icons on its first call and then serves them from memory, and NotePinPng likewise keeps its
// picture, as PNG bytes. The icon functions build pixmaps and so need a running QGuiApplication.
void arrow(QPainter& p, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(6, 13);
        path.lineTo(16, 13);
        path.lineTo(16, 7);
        path.lineTo(26, 16);
        path.lineTo(16, 25);
        path.lineTo(16, 19);
        path.lineTo(6, 19);
    } else {
        // The right arrow mirrored about x 16: each x becomes 32 minus x, so the tip moves from 26
        // to 6.
        path.moveTo(26, 13);
        path.lineTo(16, 13);
        path.lineTo(16, 7);
        path.lineTo(6, 16);
        path.lineTo(16, 25);
        path.lineTo(16, 19);
        path.lineTo(26, 19);
    }
    path.closeSubpath();
    p.drawPath(path);
}

// Turns the right arrow about the centre of the 32 × 32 image instead of keeping two more
// outlines. As y grows downwards, a positive angle turns clockwise: at 90 degrees the tip goes
// from (26, 16) to (16, 26), at -90 to (16, 6).
void upDown(QPainter& p, bool down)
{
    p.save();
    p.translate(16, 16);
    p.rotate(down ? 90 : -90);
    // Transformations act on the points in reverse order: this one brings the centre to the
    // origin, then comes the turn, then the move back.
    p.translate(-16, -16);
    arrow(p, true);
    p.restore();
}

} // namespace

// The pen and brush set before the switch are the starting point for each case. The switch has no
// default, so a value without a case would give an empty, transparent icon.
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
        // The two icons differ only in this blue strip, 8 wide for viHide and a mere 0.5 for
        // viShow.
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
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc runs from 30 to 330 degrees and leaves a gap of 60 on the right, with the arrow head
        // at its upper end.
        p.drawArc(QRectF(7, 7, 18, 18), 30 * 16, 300 * 16);
        p.setBrush(green);
        // Without this the head would also get the 3.5 wide outline of the arc.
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
    case viBrowseStart:
        // Back to the first topic: a bar before the arrow.
        p.setBrush(blue);
        p.drawRect(QRectF(4, 7, 3, 18));
        p.save();
        // Moves the arrow's tip from x 6 to 9, clear of the bar that ends at 7; the tail then ends
        // at 29, still inside the image.
        p.translate(3, 0);
        arrow(p, false);
        p.restore();
        break;
    }
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

// Leaves its font and pen set on the painter, so a caller that draws on must set its own, as
// contentPixmap does for the star.
void DrawQuestionMark(QPainter& painter, const QRectF& box, int pixelSize, const QColor& colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
}

namespace {

// The index encodes the picture: 0 to 3 are books, 4 to 7 folders, 8 and 9 pages. Among books and
// folders an odd index is open, and the last two of each four are new. So 6 is a folder, closed (6
// % 2 is 0) and new (6 % 4 is 2). Callers must pass 0 or more, since a negative index would end up
// as a book.
QPixmap contentPixmap(int index)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool open = index < 8 && index % 2 == 1;
    const bool isNew = index == 9 || (index < 8 && index % 4 >= 2);
    const QPen outline(QColor(0x30, 0x30, 0x30), 1);
    p.setPen(outline);
    if (index < 4) {
        // A book: closed a blue cover with its spine, open two pages.
        if (open) {
            p.setBrush(Qt::white);
            // The two pages share the edge at x 8, which forms the fold of the book.
            p.drawPolygon(QPolygonF({QPointF(1.5, 4), QPointF(8, 5.5), QPointF(8, 14.5), QPointF(1.5, 13)}));
            p.drawPolygon(QPolygonF({QPointF(14.5, 4), QPointF(8, 5.5), QPointF(8, 14.5), QPointF(14.5, 13)}));
            p.setPen(QPen(QColor(0x80, 0x90, 0xB0), 1));
            for (double y : {7.5, 9.5, 11.5}) {
                p.drawLine(QPointF(3, y - 0.5), QPointF(6.5, y + 0.3));
                p.drawLine(QPointF(9.5, y + 0.3), QPointF(13, y - 0.5));
            }
        } else {
            p.setBrush(QColor(0x28, 0x58, 0xA8));
            p.drawRoundedRect(QRectF(3.5, 1.5, 10, 13), 1, 1);
            p.setBrush(QColor(0x18, 0x38, 0x78));
            p.drawRect(QRectF(3.5, 1.5, 2.5, 13));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xE8, 0xE0, 0xB0));
            p.drawRect(QRectF(7.5, 4, 4.5, 2));
        }
    } else if (index < 8) {
        // A folder: closed a yellow case with its tab, open with the front flap tilted.
        p.setBrush(QColor(0xD8, 0xA8, 0x30));
        p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                                 QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
        p.setBrush(QColor(0xF4, 0xD0, 0x60));
        if (open)
            p.drawPolygon(QPolygonF({QPointF(4, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
        else
            p.drawRect(QRectF(1.5, 6.5, 13, 7));
    } else if (index < ContentIconCount) {
        // A page with its corner folded and a question mark.
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF(
            {QPointF(3.5, 1.5), QPointF(10, 1.5), QPointF(13.5, 5), QPointF(13.5, 14.5), QPointF(3.5, 14.5)}));
        p.drawPolyline(QPolygonF({QPointF(10, 1.5), QPointF(10, 5), QPointF(13.5, 5)}));
        DrawQuestionMark(p, QRectF(3.5, 5, 10, 9.5), 9, QColor(0x28, 0x58, 0xA8));
    } else {
        return {};
    }
    if (isNew) {
        // New entries carry a small red star at the top right.
        p.setPen(QPen(QColor(0x90, 0x10, 0x10), 0.8));
        p.setBrush(QColor(0xE8, 0x30, 0x30));
        QPolygonF star;
        // Ten points, 36 degrees apart, alternate between tips at radius 3.8 and notches at 1.6,
        // which gives five tips. The first angle points straight up, so the first tip is at (12,
        // 0.2).
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 1.6 : 3.8;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(12 + radius * std::cos(angle), 4 + radius * std::sin(angle));
        }
        p.drawPolygon(star);
    }
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

// An index outside the set gives a null icon, checked before the array is touched.
QIcon ContentIcon(int index)
{
    // A static local is initialised once, on the first call, so later calls only copy a QIcon.
    static const std::array<QIcon, ContentIconCount> icons = [] {
        std::array<QIcon, ContentIconCount> all;
        for (int i = 0; i < ContentIconCount; ++i)
            all[size_t(i)] = QIcon(contentPixmap(i));
        return all;
    }();
    return index >= 0 && index < ContentIconCount ? icons[size_t(index)] : QIcon();
}

// The bytes are encoded once and live to the end of the program, so callers may keep the
// reference.
const QByteArray& NotePinPng()
{
    static const QByteArray bytes = [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // A red pin head over a grey needle.
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
        // The needle starts inside the head's circle and is drawn first, so the head covers its
        // upper end.
        p.drawLine(QPointF(8, 8), QPointF(3, 14));
        p.setPen(QPen(QColor(0x80, 0x10, 0x10), 1));
        p.setBrush(QColor(0xE0, 0x30, 0x30));
        p.drawEllipse(QRectF(6, 1, 9, 9));
        p.end();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // PNG keeps the transparent background, so the pin can sit on a page of another colour.
        image.save(&buffer, "PNG");
        return buffer.data();
    }();
    return bytes;
}

} // namespace helpviewer
