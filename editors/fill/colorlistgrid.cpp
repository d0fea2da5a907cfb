// The colour list of the fill editors.
#include "editors/fill/colorlistgrid.h"

#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "widgets/colorstuff.h"
#include "widgets/myimagelist.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// The pixel sizes here are unscaled; each passes through ScaleToDpi where it is used.
constexpr int ColorColumnWidth = 36;
constexpr int NumberRowPixels = 16;
constexpr int ColorRowPixels = 32;
// The lists whose cells are dragged show no number row: narrower columns, a taller colour row.
constexpr int CellDragColumnWidth = 24;
constexpr int CellDragRowPixels = 38;

// Row 1: the colour of its column inside a white frame, the current one framed in the highlight.
class TColorCellDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps no colours but asks the callback at each paint. After a colour changes, a
    // repaint of the viewport is enough; there are no items to update.
    TColorCellDelegate(QTableWidget* Grid, std::function<TARGB(int)> Color)
        : QStyledItemDelegate(Grid), FGrid(Grid), FColor(std::move(Color))
    {
    }
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        Painter->save();
        PaintEnabledOrGreyed(
            *Painter, Option.rect, Option.state & QStyle::State_Enabled, Option.palette, [&](QPainter& Canvas) {
                QRect r = Option.rect;
                const bool selected = FGrid->currentColumn() == Index.column();
                const QColor frame = selected ? FGrid->palette().color(QPalette::Highlight) : QColor(0xC0, 0xC0, 0xC0);
                Canvas.fillRect(r, frame);
                // Two insets of 2 pixels: a cell of 36 by 32 keeps a frame 2 wide, then a white
                // ring on 32 by 28, and the colour fills the inner 28 by 24.
                r.adjust(2, 2, -2, -2);
                Canvas.fillRect(r, Qt::white);
                r.adjust(2, 2, -2, -2);
                const TARGB color = FColor(Index.column());
                // A translucent colour is laid over the tile pattern, so its transparency shows;
                // an opaque one would hide the tile anyway.
                if (ARGBAlpha(color) < 255)
                    Canvas.fillRect(r, QBrush(TransparentTile()));
                Canvas.fillRect(r, ARGBToQColor(color));
            });
        Painter->restore();
    }

private:
    QTableWidget* FGrid;
    std::function<TARGB(int)> FColor;
};

// Row 0: the raised number cells "1.", "2." ... over the colours.
class TColorNumberHeader : public QHeaderView {
public:
    explicit TColorNumberHeader(QWidget* Parent) : QHeaderView(Qt::Horizontal, Parent) {}

protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override
    {
        Painter->save();
        Painter->fillRect(Rect, palette().color(QPalette::Button));
        Painter->setPen(palette().color(QPalette::Light));
        Painter->drawLine(Rect.topLeft(), Rect.topRight());
        Painter->drawLine(Rect.topLeft(), Rect.bottomLeft());
        Painter->setPen(palette().color(QPalette::Dark));
        Painter->drawLine(Rect.bottomLeft(), Rect.bottomRight());
        Painter->drawLine(Rect.topRight(), Rect.bottomRight());
        Painter->setPen(palette().color(QPalette::ButtonText));
        // Numbered by position on screen, not by column: column 0 dragged to the third place reads
        // "3." until SetColumns restores the order.
        Painter->drawText(Rect, Qt::AlignCenter, QStringLiteral("%1.").arg(visualIndex(LogicalIndex) + 1));
        Painter->restore();
    }
};

} // namespace

TColorListGrid::TColorListGrid(QWidget* Parent, std::function<TARGB(int Column)> Color) : QTableWidget(Parent)
{
    auto* header = new TColorNumberHeader(this);
    setHorizontalHeader(header);
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultSectionSize(ScaleToDpi(ColorColumnWidth));
    header->setMinimumSectionSize(ScaleToDpi(ColorColumnWidth));
    header->setFixedHeight(ScaleToDpi(NumberRowPixels));
    verticalHeader()->hide();
    // The numbers are the header, so the table itself has a single row, index 0, which holds the
    // colours.
    setRowCount(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setShowGrid(false);
    setItemDelegate(new TColorCellDelegate(this, std::move(Color)));
    // Column moves that SetColumns makes itself raise this signal too. Without the flag they would
    // be reported as drags, and each report would call SetColumns again.
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (!FMovingColumns)
            moved(from, to);
    });
}

// Both ways of dragging end here. With colours A B C and column 0 dragged to 2, the owner first
// reorders its list to B C A; then the columns return to 0 1 2 and, asking by index, show B C A.
void TColorListGrid::moved(int From, int To)
{
    if (OnColumnMoved)
        OnColumnMoved(From, To);
    // The sections go back into list order later: the header may still be inside its move.
    QTimer::singleShot(0, this, [this, To] {
        SetColumns(columnCount());
        // Checked again when the timer fires, as the column count may have changed since the drag.
        if (To >= 0 && To < columnCount())
            setCurrentCell(0, To);
        viewport()->update();
    });
}

// Columns and rows take their new sizes with the next SetColumns, so that call has to follow a
// change of mode.
void TColorListGrid::SetCellDragging(bool Value)
{
    FCellDragging = Value;
    horizontalHeader()->setVisible(!Value);
    horizontalHeader()->setSectionsMovable(!Value);
}

void TColorListGrid::mousePressEvent(QMouseEvent* Event)
{
    QTableWidget::mousePressEvent(Event);
    FDragging = false;
    FDragColumn = -1;
    if (!FCellDragging || Event->button() != Qt::LeftButton)
        return;
    // Right of the last column columnAt gives -1, and no drag begins.
    FDragColumn = columnAt(Event->position().toPoint().x());
    FDragStart = Event->position().toPoint();
}

void TColorListGrid::mouseMoveEvent(QMouseEvent* Event)
{
    // Once the pointer has gone the drag distance the press stays a drag, even if it returns to
    // its start. In cell dragging the table's own move handling is left out.
    if (FDragColumn >= 0
        && (Event->position().toPoint() - FDragStart).manhattanLength() >= QApplication::startDragDistance())
        FDragging = true;
    if (!FCellDragging)
        QTableWidget::mouseMoveEvent(Event);
}

void TColorListGrid::mouseReleaseEvent(QMouseEvent* Event)
{
    QTableWidget::mouseReleaseEvent(Event);
    // The drag state is copied and reset before the checks, so no way out of this method leaves a
    // drag pending.
    const int from = FDragColumn;
    const bool dragged = FDragging;
    FDragColumn = -1;
    FDragging = false;
    if (!dragged || from < 0)
        return;
    // Dropped on a cell of the grid itself: the colour moves there.
    const QPoint at = Event->position().toPoint();
    const int to = columnAt(at.x());
    if (to < 0 || to == from || !viewport()->rect().contains(at))
        return;
    moved(from, to);
}

void TColorListGrid::SetColumns(int Count)
{
    FMovingColumns = true;
    setColumnCount(Count);
    QHeaderView* header = horizontalHeader();
    // After pass i, column i stands at place i, and later passes move sections from further right.
    // The order 2 0 1 becomes 0 2 1 with i = 0 and 0 1 2 with i = 1.
    for (int i = 0; i < Count; ++i)
        if (header->visualIndex(i) != i)
            header->moveSection(header->visualIndex(i), i);
    for (int i = 0; i < Count; ++i)
        setColumnWidth(i, ScaleToDpi(FCellDragging ? CellDragColumnWidth : ColorColumnWidth));
    FMovingColumns = false;
    LayoutRows();
    viewport()->update();
    header->viewport()->update();
}

void TColorListGrid::LayoutRows()
{
    int rowHeight = ScaleToDpi(FCellDragging ? CellDragRowPixels : ColorRowPixels);
    const int needed = columnCount() * ScaleToDpi(FCellDragging ? CellDragColumnWidth : ColorColumnWidth);
    // Unscaled example: ten columns need 360 pixels; a grid 304 wide with a frame of 2 offers 300,
    // so with a scroll bar of 17 the row shrinks from 32 to 15.
    if (needed > width() - 2 * frameWidth())
        rowHeight -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    horizontalHeader()->setFixedHeight(ScaleToDpi(NumberRowPixels));
    setRowHeight(0, rowHeight);
}

int TColorListGrid::NumberRowHeight() const
{
    return horizontalHeader()->height();
}

int TColorListGrid::ColorRowHeight() const
{
    return rowHeight(0);
}
