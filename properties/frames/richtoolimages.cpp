// The text tool bars' own pictures.
#include "properties/frames/richtoolimages.h"

#include "widgets/myimagelist.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace {

// Draws the tool bar pictures in code and collects them in one shared list. RichToolImages runs
// through the enum from first to last and adds one picture for each value, so the value serves as
// the index in the list. Each picture starts transparent, and the tool bar's background shows
// around the ink.
QImage richToolPicture(TRichToolImage Kind)
{
    QImage image(22, 22, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor ink(40, 40, 40);
    // Four bars, two pixels high and four apart. With a width of 10, centring gives x = (22 - 10)
    // / 2 = 6 and right alignment x = 19 - 10 = 9, so the bar ends at 19 like one of width 16
    // starting at 3.
    auto lines = [&](const int(&widths)[4], int align) {
        for (int i = 0; i < 4; ++i) {
            const int w = widths[i];
            const int x = align == 0 ? 3 : align == 1 ? (22 - w) / 2 : align == 2 ? 19 - w : 3;
            painter.fillRect(x, 4 + 4 * i, w, 2, ink);
        }
    };
    switch (Kind) {
    case rtiFarbe:
    case rtiHgFarbe: {
        // The yellow field is painted before the letter, which would otherwise be covered.
        if (Kind == rtiHgFarbe)
            painter.fillRect(3, 2, 16, 14, QColor(255, 255, 0));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(14);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRect(0, 1, 22, 16), Qt::AlignCenter, QStringLiteral("A"));
        painter.fillRect(3, 17, 16, 4, Kind == rtiFarbe ? QColor(220, 0, 0) : QColor(255, 255, 0));
        break;
    }
    case rtiLinks: lines({16, 10, 16, 8}, 0); break;
    case rtiZentriert: lines({16, 10, 16, 8}, 1); break;
    case rtiRechts: lines({16, 10, 16, 8}, 2); break;
    case rtiBlock: lines({16, 16, 16, 16}, 3); break;
    case rtiBullet:
    case rtiNummern:
        // Rows start at y = 4, 10 and 16. The dot begins one pixel higher and is 4 high, which
        // centres it on the two-pixel bar.
        for (int i = 0; i < 3; ++i) {
            const int y = 4 + 6 * i;
            if (Kind == rtiBullet) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setBrush(ink);
                painter.setPen(Qt::NoPen);
                painter.drawEllipse(QRectF(3, y - 1, 4, 4));
            } else {
                QFont font(QStringLiteral("Arial"));
                font.setPixelSize(7);
                painter.setFont(font);
                painter.setPen(ink);
                painter.drawText(QRect(1, y - 3, 8, 8), Qt::AlignCenter, QString::number(i + 1));
            }
            painter.fillRect(9, y, 10, 2, ink);
        }
        break;
    }
    return image;
}

} // namespace

// The static pointer is filled on the first call, and later calls return the same list.
TMyImageList& RichToolImages()
{
    static TMyImageList* list = [] {
        auto* images = new TMyImageList(qApp);
        // A new picture must lie between these two ends of the enum, or the loop has to be
        // extended.
        for (int kind = rtiFarbe; kind <= rtiNummern; ++kind)
            images->AddPngImage(richToolPicture(TRichToolImage(kind)));
        return images;
    }();
    return *list;
}
