// Painting the ruler, the lines and the column marks of the fixed-width view, and moving the marks with the mouse.
#include "printui/fixedcolumnview.h"

#include "printing/mailmerge/datafile.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {
// Paints the visible part of the text on a fixed character grid and turns mouse actions into
// column marks. BoundaryAt maps a pixel to the nearest character boundary and BoundaryX maps back,
// both with the horizontal offset. A press on a mark starts a drag that changes FDragPos; the
// release writes it to FMarks. A press elsewhere inserts a mark, and a double click deletes one.
// FMarks has to stay ascending, because the press looks marks up by binary search.
const QColor DragLineColor(206, 216, 255);
} // namespace

TFixedColumnView::TFixedColumnView(QWidget* Parent)
    : QWidget(Parent), FTextFont(QStringLiteral("Courier New"), 10), FRulerFont(QStringLiteral("Arial"), 9)
{
    FTextFont.setStyleHint(QFont::Monospace);
    const QFontMetrics metrics(FTextFont);
    // At least 1, because the cell sizes are divisors in BoundaryAt and paintEvent.
    FCharWidth = std::max(1, metrics.horizontalAdvance(u'X'));
    FCharHeight = std::max(1, metrics.height());
    // Qt then leaves the background alone, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, RulerHeight + 4 * FCharHeight);
}

void TFixedColumnView::SetLines(const TDataFileLines* Lines)
{
    FLines = Lines;
    update();
}

// Takes the marks in ascending order and drops a running drag, whose index may not fit the new
// list. MarksChanged is not emitted; it reports mouse changes.
void TFixedColumnView::SetMarks(const QList<int>& Marks)
{
    FMarks = Marks;
    FDragPos = -1;
    FDragIndex = -1;
    update();
}

void TFixedColumnView::SetHorzOffset(int Value)
{
    if (Value != FHorzOffset) {
        FHorzOffset = std::max(0, Value);
        update();
    }
}

void TFixedColumnView::SetVertOffset(int Value)
{
    if (Value != FVertOffset) {
        FVertOffset = std::max(0, Value);
        update();
    }
}

int TFixedColumnView::BoundaryAt(int X) const
{
    // Half a cell is added to round to the nearest boundary: with cells of 8 pixels and offset 10,
    // x 19 gives 23 / 8 = 2, so 12, and x 20 gives 24 / 8 = 3, so 13.
    return (X + FCharWidth / 2) / FCharWidth + FHorzOffset;
}

void TFixedColumnView::paintRuler(QPainter& Painter)
{
    Painter.setPen(palette().color(QPalette::Dark));
    Painter.drawLine(0, 18, width(), 18);
    Painter.setPen(palette().color(QPalette::Light));
    Painter.drawLine(0, 19, width(), 19);
    Painter.setPen(Qt::black);
    Painter.setFont(FRulerFont);
    const QFontMetrics metrics(FRulerFont);
    for (int cell = FHorzOffset;; ++cell) {
        const int x = (cell - FHorzOffset) * FCharWidth;
        if (x > width())
            break;
        Painter.drawLine(x, 17, x, cell % 5 == 0 ? 13 : 15);
        if (cell % 10 == 0 && cell != 0) {
            const QString number = QString::number(cell);
            const int w = metrics.horizontalAdvance(number);
            Painter.drawText(QRect(x - w / 2 - 1, 0, w + 2, metrics.height()), Qt::AlignCenter, number);
        }
    }
}

void TFixedColumnView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), RulerHeight), palette().color(QPalette::Window));
    painter.fillRect(QRect(0, RulerHeight, width(), height() - RulerHeight), Qt::white);
    paintRuler(painter);

    painter.save();
    painter.setClipRect(QRect(0, RulerHeight, width(), height() - RulerHeight));
    painter.setFont(FTextFont);
    painter.setPen(Qt::black);
    if (FLines) {
        // Only the lines in sight; a long list costs nothing more.
        const int visible = (height() - RulerHeight) / FCharHeight + 1;
        const int ascent = QFontMetrics(FTextFont).ascent();
        for (int row = 0; row < visible; ++row) {
            const qsizetype index = qsizetype(FVertOffset) + row;
            if (index >= FLines->size())
                break;
            const QStringView line = FLines->at(index);
            // A short line ends left of the view, but a later one may still reach into it.
            if (FHorzOffset >= line.size())
                continue;
            // Cell by cell keeps the text on the ruler's grid whatever the font does with runs.
            const qsizetype last = std::min<qsizetype>(line.size(), FHorzOffset + width() / FCharWidth + 1);
            // drawText takes the baseline, so the ascent is added to the row's top.
            const int y = RulerHeight + row * FCharHeight + ascent;
            for (qsizetype i = FHorzOffset; i < last; ++i)
                if (line.at(i) != u' ')
                    painter.drawText(int(i - FHorzOffset) * FCharWidth, y, QString(line.at(i)));
        }
    }
    painter.restore();

    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const int mark : FMarks) {
        // In the last pixel column of the cell before the boundary: a glyph may start at its cell's first pixel.
        const int x = BoundaryX(mark) - 1;
        painter.setPen(Qt::red);
        painter.drawLine(x, 24, x, height());
        painter.setBrush(Qt::red);
        painter.drawPolygon(QPolygon({QPoint(x, 20), QPoint(x - 3, 23), QPoint(x + 3, 23)}));
    }
    // The drag line stands over everything until the button is released.
    if (FDragPos >= 0)
        painter.fillRect(QRect(BoundaryX(FDragPos) - 2, 0, 3, FCharHeight), DragLineColor);
}

void TFixedColumnView::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    const int c = BoundaryAt(int(Event->position().x()));
    const auto found = std::lower_bound(FMarks.begin(), FMarks.end(), c);
    const int index = int(found - FMarks.begin());
    if (found != FMarks.end() && *found == c) {
        FDragIndex = index;
        FDragPos = c;
        // The neighbours bound the drag: with marks 5, 12, 20 a drag of 12 stays within 6 to 19.
        // The first mark stops at 1.
        FDragLow = index > 0 ? FMarks.at(index - 1) : 0;
        FDragHigh = index + 1 < FMarks.size() ? FMarks.at(index + 1) : -1;
        update();
        return;
    }
    // A column cannot begin before the first character.
    if (c <= 0)
        return;
    FMarks.insert(index, c);
    // A double click deletes the mark its first press made.
    FDragIndex = index;
    // FDragPos stays -1, so a new mark does not follow the mouse until it is pressed again.
    update();
    emit MarksChanged();
}

void TFixedColumnView::mouseMoveEvent(QMouseEvent* Event)
{
    if (FDragPos < 0)
        return;
    const int c = BoundaryAt(int(Event->position().x()));
    // A position at or beyond a neighbour is ignored and the last valid one kept, so marks neither
    // cross nor coincide.
    if (c != FDragPos && c > FDragLow && (FDragHigh < 0 || c < FDragHigh)) {
        FDragPos = c;
        update();
    }
}

void TFixedColumnView::mouseReleaseEvent(QMouseEvent*)
{
    if (FDragPos < 0)
        return;
    // Compared before the write below, so that a plain click on a mark emits nothing.
    const bool moved = FMarks.at(FDragIndex) != FDragPos;
    FMarks[FDragIndex] = FDragPos;
    FDragPos = -1;
    update();
    if (moved)
        emit MarksChanged();
}

void TFixedColumnView::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    // With the drag ended, the release that follows the double click returns at once and does not
    // use the index of the removed mark.
    FDragPos = -1;
    // The first press of the double click found or made the mark under the mouse.
    const int c = BoundaryAt(int(Event->position().x()));
    if (const qsizetype at = FMarks.indexOf(c); at >= 0)
        FDragIndex = int(at);
    // When the mouse slipped off the mark between the presses, the index from the first press
    // still applies.
    if (FDragIndex >= 0 && FDragIndex < FMarks.size()) {
        FMarks.removeAt(FDragIndex);
        FDragIndex = -1;
        emit MarksChanged();
    }
    update();
}
