// Draws the panel's group and field-type pictures in the program's pictogram style: flat shapes, dark outline.
#include "properties/panel/propimages.h"

#include "widgets/myimagelist.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws the panel's 22-pixel pictures and keeps them in one list, built on the first request and
// returned again on later ones. Each index from 0 to PropImages22Last gets a transparent image
// that is painted and added in turn, so a picture's place in the list is its icon number. An index
// without a drawing case still takes its place. The drawing helpers leave their pen, brush and
// font set on the painter, so whatever a case draws after calling one starts from that state.
const QColor PropInk(40, 40, 60);
const QColor PropBlue(70, 120, 200);
const QColor PropGreen(80, 160, 90);
const QColor PropYellow(235, 190, 60);
const QColor PropRed(210, 60, 50);
const QColor PropGrey(170, 170, 180);

// The outline is centred on the edge of R and so reaches 0.6 beyond it. Pen and fill stay set for
// the caller's next shape.
void propBox(QPainter& P, const QRectF& R, const QColor& Fill)
{
    P.setPen(QPen(PropInk, 1.2));
    P.setBrush(Fill);
    P.drawRect(R);
}

void propText(QPainter& P, const QRectF& R, const QString& Text, int Size)
{
    QFont font = P.font();
    font.setPixelSize(Size);
    font.setBold(true);
    P.setFont(font);
    P.setPen(PropInk);
    P.drawText(R, Qt::AlignCenter, Text);
}

// A small landscape picture: sky, sun, hill.
void propPicture(QPainter& P, const QRectF& R)
{
    propBox(P, R, QColor(190, 220, 250));
    P.setPen(Qt::NoPen);
    P.setBrush(PropYellow);
    // Both radii come from the width, which keeps the sun round in any rectangle. For the 17-wide
    // frame at 2.5 the centre is (7.6, 7.94) and the radius 2.21.
    P.drawEllipse(QPointF(R.left() + R.width() * 0.3, R.top() + R.height() * 0.32), R.width() * 0.13, R.width() * 0.13);
    P.setBrush(PropGreen);
    QPainterPath hill;
    // The inset of 0.6 is half the outline's width, so the hill does not paint over the frame.
    hill.moveTo(R.left() + 0.6, R.bottom() - 0.6);
    // A quadratic curve rises only halfway to its control point: in the 17-high frame the control
    // point lies at 7.6 and the base at 18.9, so the top is at 13.25.
    hill.quadTo(R.center().x(), R.top() + R.height() * 0.3, R.right() - 0.6, R.bottom() - 0.6);
    hill.closeSubpath();
    P.drawPath(hill);
}

void drawPropImage(QPainter& P, int Index)
{
    // Spans 2.5 to 19.5, which leaves the same margin on each side of the 22 pixels and room for
    // thick pens.
    const QRectF full(2.5, 2.5, 17, 17);
    switch (Index) {
    case 2:   // picture field
    case 400: // picture and vignette
        propPicture(P, full);
        // The ring has radius 10.5 and a pen 3 wide, so it covers radii 9 to 12. The middles of
        // the picture's edges, 8.5 from the centre, stay clear while the corners are paled.
        if (Index == 400) {
            P.setPen(QPen(QColor(255, 255, 255, 200), 3));
            P.setBrush(Qt::NoBrush);
            P.drawEllipse(full.adjusted(-2, -2, 2, 2));
        }
        break;
    case 4:   // area
    case 269: // outline and fill
        P.setPen(QPen(PropRed, 2.5));
        P.setBrush(PropBlue);
        P.drawRect(full.adjusted(1, 2, -1, -2));
        break;
    case 5: // form
        P.setPen(QPen(PropInk, 1.2));
        P.setBrush(PropGreen);
        P.drawRoundedRect(full.adjusted(0, 2, 0, -2), 5, 5);
        break;
    case 6: // graphic
        P.setPen(QPen(PropInk, 1.2));
        P.setBrush(PropYellow);
        P.drawPolygon(QPolygonF({QPointF(11, 3), QPointF(19, 18), QPointF(3, 18)}));
        break;
    case 7:   // graphic text
    case 399: // text
        propText(P, full, QStringLiteral("A"), 16);
        break;
    case 10: // line
        P.setPen(QPen(PropInk, 3, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(3, 17), QPointF(19, 5));
        break;
    case 11: // rich text
    case 20: // text
    case 12: // notes
        propBox(P, full, Qt::white);
        P.setPen(QPen(PropInk, 1));
        // Gives four lines, at 7, 10, 13 and 16.
        for (int y = 7; y <= 16; y += 3)
            P.drawLine(QPointF(5, y), QPointF(17, y));
        break;
    case 13: // object
        propBox(P, full, PropGrey);
        propText(P, full, QStringLiteral("O"), 12);
        break;
    case 14:  // frame
    case 421: // outer form
        P.setPen(QPen(PropYellow.darker(130), 4));
        P.setBrush(Qt::NoBrush);
        P.drawRect(full.adjusted(1, 1, -1, -1));
        break;
    case 16: // shape
        P.setPen(QPen(PropInk, 1.2));
        P.setBrush(PropBlue);
        P.drawEllipse(full.adjusted(0, 2, 0, -2));
        break;
    case 265: // picture alignment
        propPicture(P, QRectF(6.5, 6.5, 10, 10));
        P.setPen(QPen(PropInk, 1));
        P.setBrush(Qt::NoBrush);
        P.drawRect(full);
        break;
    case 266: { // snap point
        P.setPen(QPen(PropInk, 1));
        P.setBrush(PropGrey);
        // The lower right corner lands on (15.5, 15.5), exactly where the two strokes of the cross
        // meet.
        P.drawRect(full.adjusted(1, 1, -4, -4));
        P.setPen(QPen(PropRed, 2.5));
        P.drawLine(QPointF(12, 12), QPointF(19, 19));
        P.drawLine(QPointF(12, 19), QPointF(19, 12));
        break;
    }
    case 267: { // position and size
        P.setPen(QPen(PropInk, 1, Qt::DashLine));
        P.setBrush(Qt::NoBrush);
        P.drawRect(full.adjusted(3, 3, -3, -3));
        P.setPen(QPen(PropBlue, 2));
        P.drawLine(QPointF(2, 20), QPointF(20, 20));
        P.drawLine(QPointF(20, 2), QPointF(20, 20));
        break;
    }
    case 270: // font
        propText(P, full, QStringLiteral("F"), 16);
        break;
    case 271: // font effects
        propText(P, full, QStringLiteral("E"), 16);
        P.setPen(QPen(PropYellow, 2));
        P.drawLine(QPointF(16, 3), QPointF(20, 7));
        break;
    case 272: // dancing characters
        propText(P, QRectF(1, 0, 10, 16), QStringLiteral("a"), 13);
        propText(P, QRectF(10, 6, 10, 16), QStringLiteral("b"), 13);
        break;
    case 273: // text formatting
        P.setPen(QPen(PropInk, 1.6));
        // Each line is 4 shorter than the one above: 16, 12, 8 and 4.
        for (int y = 5, w = 16; y <= 17; y += 4, w -= 4)
            P.drawLine(QPointF(3, y), QPointF(3 + w, y));
        break;
    case 274: { // shadow
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(60, 60, 60, 140));
        // Must come before the box, which covers all of it but a strip 4 wide on the right and at
        // the bottom.
        P.drawRect(full.adjusted(4, 4, 0, 0));
        propBox(P, full.adjusted(0, 0, -4, -4), PropYellow);
        break;
    }
    case 82: // several fields
        propBox(P, QRectF(2.5, 2.5, 11, 11), PropBlue);
        propBox(P, QRectF(8.5, 8.5, 11, 11), PropYellow);
        break;
    case 295: // variable text
        propBox(P, full, Qt::white);
        propText(P, full, QStringLiteral("»«"), 11);
        break;
    case 420: // passe-partout
    case 422: // inner form
        propBox(P, full, QColor(230, 220, 200));
        propBox(P, full.adjusted(5, 5, -5, -5), Index == 422 ? PropBlue : Qt::white);
        break;
    case 423: // rim
        propBox(P, full, PropGrey);
        // Only the brush changes: the inner rectangle gets its dark outline from the pen that
        // propBox left.
        P.setBrush(Qt::white);
        P.drawRect(full.adjusted(5, 5, -5, -5));
        break;
    case 424: // inner fill
        propBox(P, full, Qt::white);
        P.setPen(Qt::NoPen);
        P.setBrush(PropGreen);
        P.drawRect(full.adjusted(5, 5, -5, -5));
        break;
    default: break;
    }
}

} // namespace

TMyImageList& PropImages22()
{
    // The lambda runs on the first call only. It reads qApp and draws text, so the application
    // object must exist by then.
    static TMyImageList* list = [] {
        auto* images = new TMyImageList(qApp, 22, 22);
        images->setObjectName(QStringLiteral("ILMenue22"));
        for (int index = 0; index <= PropImages22Last; ++index) {
            QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels; without this fill the unpainted parts would
            // show garbage.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            drawPropImage(painter, index);
            // Finishes the painting before the image is handed on, as the painter would otherwise
            // still be active on it.
            painter.end();
            images->Add(image);
        }
        return images;
    }();
    return *list;
}
