// Whether a framed scroll area (list, table, editor) shows its frame's four edges on a screen with a device pixel
// ratio of 1, 1.5 or 2, wherever it lies on the pixel grid.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace fwktest {

// The faults, one a line: "<name> at ratio r, offset o: right edge missing in n of m rows". The area is drawn as
// the screen draws it (children included) at a whole and at an odd logical offset, since at 1.5 the two land
// differently on device pixels; the frame's first and last two device columns (rows), and the column (row) that the
// area starts in the middle of, must hold a pixel darker than the panel and the window around it in nearly every
// row (column) of the middle half.
inline QStringList FrameEdgeFaults(QAbstractScrollArea* Area)
{
    QStringList faults;
    const auto dark = [](QRgb Pixel) { return qGray(Pixel) < 0xd0; };
    const int width = Area->width(), height = Area->height();
    for (const qreal ratio : {1.0, 1.5, 2.0})
        for (const int offset : {0, 1}) {
            QImage image(int(std::ceil((width + 2) * ratio)), int(std::ceil((height + 2) * ratio)),
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            Area->render(&image, QPoint(offset, offset));
            const int left = int(std::lround(offset * ratio)), top = left;
            const int right = int(std::lround((offset + width) * ratio)); // exclusive
            const int bottom = int(std::lround((offset + height) * ratio));
            int rows = 0, missingRight = 0, missingLeft = 0, columns = 0, missingBottom = 0, missingTop = 0;
            for (int y = top + (bottom - top) / 4; y < bottom - (bottom - top) / 4; ++y, ++rows) {
                missingRight += !dark(image.pixel(right - 1, y)) && !dark(image.pixel(right - 2, y));
                // At 1.5 an odd offset starts the area in the middle of a device column: it may hold the edge.
                missingLeft += !dark(image.pixel(std::max(0, left - 1), y)) && !dark(image.pixel(left, y))
                               && !dark(image.pixel(left + 1, y));
            }
            for (int x = left + (right - left) / 4; x < right - (right - left) / 4; ++x, ++columns) {
                missingBottom += !dark(image.pixel(x, bottom - 1)) && !dark(image.pixel(x, bottom - 2));
                missingTop += !dark(image.pixel(x, std::max(0, top - 1))) && !dark(image.pixel(x, top))
                              && !dark(image.pixel(x, top + 1));
            }
            const QString where =
                QStringLiteral("%1 (%2×%3) at ratio %4, offset %5: ")
                    .arg(Area->objectName().isEmpty() ? QString::fromLatin1(Area->metaObject()->className())
                                                      : Area->objectName())
                    .arg(width)
                    .arg(height)
                    .arg(ratio)
                    .arg(offset);
            if (missingRight > rows / 20)
                faults.append(where
                              + QStringLiteral("right edge missing in %1 of %2 rows").arg(missingRight).arg(rows));
            if (missingBottom > columns / 20)
                faults.append(
                    where + QStringLiteral("bottom edge missing in %1 of %2 columns").arg(missingBottom).arg(columns));
            if (missingLeft > rows / 20)
                faults.append(where + QStringLiteral("left edge missing in %1 of %2 rows").arg(missingLeft).arg(rows));
            if (missingTop > columns / 20)
                faults.append(where
                              + QStringLiteral("top edge missing in %1 of %2 columns").arg(missingTop).arg(columns));
        }
    return faults;
}

} // namespace fwktest
