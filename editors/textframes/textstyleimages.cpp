// Text-style pictures: a letter or sign on a light page with the pictograms' dark outline, scaled to 22 pixels.
#include "editors/textframes/textstyleimages.h"

#include "widgets/myimagelist.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws nine small button pictures in code and hands them out as one shared list. TextStyleImages
// fills the list at its first use by asking styleImage for each index in turn. styleImage sets up
// a transparent picture with a 100-unit coordinate box, in which drawSign and drawBar place
// letters and lines without knowing the pixel size.
constexpr int StyleImageSize = 22;
const QColor StyleInk(0x20, 0x3A, 0x78);
const QColor StyleAccent(0xD8, 0x3A, 0x32);

// A sign centred in the 100-unit box.
void drawSign(QPainter& P, const QString& Sign, const QString& Family, bool Bold, bool Italic, const QColor& Color,
              int Size = 78)
{
    QFont font(Family);
    font.setPixelSize(Size);
    font.setBold(Bold);
    font.setItalic(Italic);
    // The sign is centred by its drawn outline, not by font metrics, so signs of different shape
    // all sit in the middle. An outline from (4, -56) to (48, 0) has its centre at (26, -28) and
    // is moved by (24, 78).
    QPainterPath path;
    path.addText(0, 0, font, Sign);
    const QRectF box = path.boundingRect();
    P.save();
    P.translate(50 - box.center().x(), 50 - box.center().y());
    P.setPen(Qt::NoPen);
    P.setBrush(Color);
    P.drawPath(path);
    P.restore();
}

void drawBar(QPainter& P, qreal Y, const QColor& Color)
{
    // The width of 8 units is 1.76 pixels here, and Y is the bar's middle: 90 covers 86 to 94. The
    // flat cap ends the bar exactly at 14 and 86.
    P.setPen(QPen(Color, 8, Qt::SolidLine, Qt::FlatCap));
    P.drawLine(QPointF(14, Y), QPointF(86, Y));
}

QImage styleImage(int Index)
{
    QImage image(StyleImageSize, StyleImageSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(StyleImageSize / 100.0, StyleImageSize / 100.0);
    const QString sans = QStringLiteral("DejaVu Sans");
    const QString serif = QStringLiteral("Liberation Serif");
    switch (Index) {
    case ImgFett: drawSign(p, QStringLiteral("F"), sans, true, false, StyleInk); break;
    case ImgKursiv: drawSign(p, QStringLiteral("K"), serif, false, true, StyleInk); break;
    case ImgUnterstrichen:
        // Smaller than the default of 78 to leave room for the bar below.
        drawSign(p, QStringLiteral("U"), sans, false, false, StyleInk, 64);
        drawBar(p, 90, StyleAccent);
        break;
    case ImgSonderzeichen: drawSign(p, QString(QChar(0x03A9)), serif, false, false, StyleInk, 84); break;
    case ImgSymbole: drawSign(p, QString(QChar(0x2663)), sans, false, false, StyleInk, 84); break;
    case ImgAndereSchrift:
        drawSign(p, QStringLiteral("A"), serif, false, false, StyleInk, 70);
        // Maps the box 0 to 100 onto 22 to 82, so the second letter is centred at 52 and drawn at
        // 42 units. The change of coordinates is not undone; anything drawn afterwards would be
        // shifted too.
        p.translate(22, 22);
        p.scale(0.6, 0.6);
        drawSign(p, QStringLiteral("a"), sans, true, false, StyleAccent, 70);
        break;
    case ImgDurchgestrichen:
        drawSign(p, QStringLiteral("S"), sans, false, false, StyleInk);
        drawBar(p, 52, StyleAccent);
        break;
    case ImgNormal: drawSign(p, QStringLiteral("A"), sans, false, false, StyleInk); break;
    case ImgTrennstelle: drawSign(p, QString(QChar(0x00A6)), sans, true, false, StyleInk, 90); break;
    // An index without a case gives an empty picture, so the later ones keep their places in the
    // list.
    default: break;
    }
    return image;
}

} // namespace

TMyImageList& TextStyleImages()
{
    static TMyImageList images(nullptr, StyleImageSize, StyleImageSize);
    // Pictures are added in the order of TTextStyleImage, which makes each enumerator the index of
    // its picture.
    if (images.Count() == 0)
        for (int i = 0; i < TextStyleImageCount; ++i)
            images.AddPngImage(styleImage(i));
    return images;
}
