// The cell strip of the text-effect lists: geometry, scrolling, selection and reordering by dragging.
#include "editors/texteffects/cellstrip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

// Runs a horizontally scrolling strip of equal cells, whose drawing is left to OnDrawCell. A
// column stands at its index times FColWidth less the scroll bar's value, and painting and hit
// testing share that arithmetic; rows do not scroll. Clicks and keys go through selectCell, which
// reports the new cell, while SetCol reports nothing. A drag runs from press over move to release
// and is closed by endDrag; a drop makes the target current and hands both columns to OnMoveCell,
// since the strip holds no cell contents to reorder.
int ScrollBarExtent(const QWidget* Widget)
{
    return Widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Widget);
}

TCellStrip::TCellStrip(QWidget* Parent) : QAbstractScrollArea(Parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    setFont(arial);
}

void TCellStrip::SetColCount(int Value)
{
    FColCount = std::max(Value, 0);
    // Zero columns must be handled apart, because std::clamp needs an upper bound not below the
    // lower. Going from 0 to 4 columns lifts -1 to 0; shrinking from 10 to 4 takes column 7 to 3.
    FCol = FColCount == 0 ? -1 : std::clamp(FCol, 0, FColCount - 1);
    updateScrollRange();
    viewport()->update();
}

void TCellStrip::SetRowCount(int Value)
{
    FRowCount = std::max(Value, 1);
    FRow = std::min(FRow, FRowCount - 1);
    viewport()->update();
}

void TCellStrip::SetColWidth(int Value)
{
    // ColAt and paintEvent divide by the width, so it must not reach 0.
    FColWidth = std::max(Value, 1);
    updateScrollRange();
    viewport()->update();
}

void TCellStrip::SetRowHeight(int Value)
{
    FRowHeight = std::max(Value, 1);
    viewport()->update();
}

void TCellStrip::SetStripHeight(int Value)
{
    // The frame is added above and below: 60 with a frame of 1 fixes the widget at 62.
    setFixedHeight(Value + 2 * frameWidth());
}

void TCellStrip::SetCol(int Value)
{
    if (FColCount == 0)
        return;
    FCol = std::clamp(Value, 0, FColCount - 1);
    scrollToCol(FCol);
    viewport()->update();
}

bool TCellStrip::Overflows() const
{
    // The width the cells may use does not depend on the scroll bar, which takes height only.
    return FColCount * FColWidth > width() - 2 * frameWidth();
}

QRect TCellStrip::CellRect(int Col, int Row) const
{
    return QRect(Col * FColWidth - horizontalScrollBar()->value(), Row * FRowHeight, FColWidth, FRowHeight);
}

int TCellStrip::ColAt(const QPoint& Pos) const
{
    // The pointer may leave the viewport during a drag. Without this test, x = -10 with the bar at
    // 50 and 40-pixel columns would count as column 1.
    if (Pos.x() < 0 || Pos.y() < 0 || Pos.x() >= viewport()->width() || Pos.y() >= FRowCount * FRowHeight)
        return -1;
    const int col = (Pos.x() + horizontalScrollBar()->value()) / FColWidth;
    return col < FColCount ? col : -1;
}

int TCellStrip::RowAt(const QPoint& Pos) const
{
    if (Pos.y() < 0 || Pos.y() >= FRowCount * FRowHeight)
        return -1;
    return Pos.y() / FRowHeight;
}

void TCellStrip::updateScrollRange()
{
    QScrollBar* bar = horizontalScrollBar();
    const int visible = width() - 2 * frameWidth();
    // Ten columns of 40 in 300 pixels give 0 to 100. If all fit, the range is 0 to 0 and the bar
    // hides.
    bar->setRange(0, std::max(0, FColCount * FColWidth - visible));
    bar->setPageStep(std::max(visible, 1));
    bar->setSingleStep(FColWidth);
}

// Scrolls no further than needed to show the whole column: with 40-pixel columns, 300 visible and
// the bar at 0, column 9 ends at 400 and moves the bar to 100. The range must be up to date, as
// setValue is limited to it.
void TCellStrip::scrollToCol(int Col)
{
    QScrollBar* bar = horizontalScrollBar();
    const int left = Col * FColWidth;
    const int visible = viewport()->width();
    if (left < bar->value())
        bar->setValue(left);
    else if (left + FColWidth > bar->value() + visible)
        bar->setValue(left + FColWidth - visible);
}

// The new cell is stored before the report, so a handler already reads it from Col() and Row().
// Clicking the current cell reports it again.
void TCellStrip::selectCell(int Col, int Row)
{
    FCol = Col;
    FRow = Row;
    scrollToCol(Col);
    viewport()->update();
    if (OnSelectCell)
        OnSelectCell(this, Col, Row);
}

void TCellStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const int scroll = horizontalScrollBar()->value();
    const int first = scroll / FColWidth;
    // Columns cut off at either edge are included: with the bar at 50, 40-pixel columns and 300
    // visible, 1 to 8 are drawn.
    const int last = std::min(FColCount - 1, (scroll + viewport()->width()) / FColWidth);
    for (int row = 0; row < FRowCount; ++row)
        for (int col = first; col <= last; ++col) {
            if (!OnDrawCell)
                continue;
            // Whatever pen, font or clipping the owner sets for one cell must not carry over to
            // the next.
            painter.save();
            OnDrawCell(this, painter, col, row, CellRect(col, row));
            painter.restore();
        }
}

// Mouse events come through the viewport, in its coordinates.
void TCellStrip::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(Event);
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = Event->position().toPoint();
    const int col = ColAt(pos);
    // A press beside the cells stores -1, which keeps mouseMoveEvent from starting a drag.
    FPressCol = col;
    FPressPos = pos;
    FDragging = false;
    if (col >= 0)
        selectCell(col, std::max(RowAt(pos), 0));
}

void TCellStrip::mouseMoveEvent(QMouseEvent* Event)
{
    if (!(Event->buttons() & Qt::LeftButton) || FPressCol < 0)
        return;
    const QPoint pos = Event->position().toPoint();
    // Smaller movements remain a click. Once begun, the drag goes on even if the pointer returns
    // to where it was pressed.
    if (!FDragging && (pos - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        FDragging = true;
        viewport()->setCursor(Qt::DragMoveCursor);
    }
    if (FDragging)
        viewport()->setCursor(ColAt(pos) >= 0 ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TCellStrip::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    // Both values are copied because endDrag resets them.
    const bool dropped = FDragging;
    const int from = FPressCol;
    endDrag();
    if (!dropped)
        return;
    const int target = ColAt(Event->position().toPoint());
    // Dropped beside the cells or back onto its own cell: nothing moves.
    if (target < 0 || target == from)
        return;
    // The selection follows the drop without OnSelectCell, and the row stays.
    FCol = target;
    scrollToCol(target);
    viewport()->update();
    if (OnMoveCell)
        OnMoveCell(this, from, target);
}

void TCellStrip::endDrag()
{
    FDragging = false;
    FPressCol = -1;
    viewport()->unsetCursor();
}

void TCellStrip::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton && ColAt(Event->position().toPoint()) >= 0 && OnDblClick)
        OnDblClick(this);
}

void TCellStrip::keyPressEvent(QKeyEvent* Event)
{
    if (FColCount == 0)
        return QAbstractScrollArea::keyPressEvent(Event);
    int col = FCol;
    int row = FRow;
    switch (Event->key()) {
    case Qt::Key_Left: col = std::max(col - 1, 0); break;
    case Qt::Key_Right: col = std::min(col + 1, FColCount - 1); break;
    case Qt::Key_Home: col = 0; break;
    case Qt::Key_End: col = FColCount - 1; break;
    case Qt::Key_Up: row = std::max(row - 1, 0); break;
    case Qt::Key_Down: row = std::min(row + 1, FRowCount - 1); break;
    default: return QAbstractScrollArea::keyPressEvent(Event);
    }
    // At an end, as with Left in column 0, nothing changes and nothing is reported.
    if (col != FCol || row != FRow)
        selectCell(col, row);
}

void TCellStrip::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    // The range depends on the width, so it is renewed before the owner's OnResize handler runs.
    updateScrollRange();
    if (OnResize)
        OnResize(this);
}

void TCellStrip::changeEvent(QEvent* Event)
{
    QAbstractScrollArea::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange)
        viewport()->update();
}
