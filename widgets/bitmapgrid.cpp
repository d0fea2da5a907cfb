// Picture chooser: a grid whose cells each show one item of a list of integer values, drawn by the owner.
#include "widgets/bitmapgrid.h"

#include "widgets/myimagelist.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

// Hands every cell's painting to the grid.
class TBitmapCellDelegate : public QStyledItemDelegate {
public:
    // The grid is also the delegate's QObject parent and deletes it, so FGrid stays valid as long
    // as the delegate lives.
    explicit TBitmapCellDelegate(TBitmapGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        PaintEnabledOrGreyed(
            *painter, option.rect, option.state & QStyle::State_Enabled, option.palette,
            [&](QPainter& canvas) { FGrid->DrawCell(canvas, index.column(), index.row(), option.rect); });
    }

private:
    TBitmapGrid* FGrid;
};

} // namespace

TBitmapGrid::TBitmapGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(40);
    verticalHeader()->setDefaultSectionSize(40);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Tab leaves the grid for the next control.
    setTabKeyNavigation(false);
    setColumnCount(5);
    setRowCount(1);
    setItemDelegate(new TBitmapCellDelegate(this));
}

// Both branches leave the owner the same area, so pictures don't shift when a choice is made or
// removed: 2 + 2 pixels or 4 at once are taken off each side, and a cell of 40 by 40 keeps 32 by
// 32. The white ground appears in every cell once an item index is set.
void TBitmapGrid::DrawCell(QPainter& canvas, int col, int row, QRect rect) const
{
    if (!OnDrawCell)
        return;
    // The frame marks the grid's current cell: a click on an empty cell after the last item is refused and leaves
    // the frame on the item chosen before, though ItemIndex then names the empty cell.
    const bool selected = FItemIndex >= 0 && col == currentColumn() && row == currentRow();
    if (FItemIndex >= 0) {
        canvas.fillRect(rect, Qt::white);
        rect.adjust(2, 2, -2, -2);
        if (selected) {
            canvas.save();
            canvas.setPen(QPen(Qt::red, 1));
            canvas.setBrush(Qt::NoBrush);
            // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle it
            // is given, hence the smaller size.
            canvas.drawRect(rect.adjusted(0, 0, -1, -1));
            canvas.restore();
        }
        rect.adjust(2, 2, -2, -2);
    } else
        rect.adjust(4, 4, -4, -4);
    // Cells after the last item are drawn too, with -1 as their data, so the owner's handler has
    // to cope with that value.
    OnDrawCell(const_cast<TBitmapGrid*>(this), col, row, GetData(col, row), canvas, rect, selected);
}

void TBitmapGrid::SetColCount(int value)
{
    setColumnCount(std::max(value, 1));
    UpdateRows();
}

void TBitmapGrid::UpdateRows()
{
    const int cols = std::max(columnCount(), 1);
    // Rounds up and keeps at least one row: 11 items in 5 columns give (11 + 4) / 5 = 3 rows, an
    // empty list gives 1.
    setRowCount(std::max(1, (ItemCount() + cols - 1) / cols));
}

// Choosing from code stays silent: neither OnSelectCell nor OnClick is called. A negative value
// only repaints, since DrawCell shows no frame without an index, and the table's current cell
// stays where it was.
void TBitmapGrid::SetItemIndex(int value)
{
    if (value < 0)
        value = -1;
    if (value == FItemIndex)
        return;
    FItemIndex = value;
    if (value < 0) {
        viewport()->update();
        return;
    }
    FocusCell(value);
}

// Moves the table's current cell to the item, row first: index 7 in 5 columns is row 1, column 2.
// FNotClicked holds back the grid's own events meanwhile, and the blocker holds back the table's
// signals.
void TBitmapGrid::FocusCell(int index)
{
    FNotClicked = true;
    const int cols = std::max(columnCount(), 1);
    {
        const QSignalBlocker blocker(this);
        setCurrentCell(index / cols, index % cols);
    }
    scrollTo(model()->index(index / cols, index % cols));
    viewport()->update();
    FNotClicked = false;
}

int TBitmapGrid::Value() const
{
    if (FItemIndex >= 0 && FItemIndex < ItemCount())
        return static_cast<int>(FData[FItemIndex]);
    return static_cast<int>(NoValue);
}

void TBitmapGrid::SetValue(int value)
{
    // A value missing from the list gives -1 from indexOf and so clears the choice; of equal
    // values the first is chosen.
    SetItemIndex(value == NoValue ? -1 : static_cast<int>(FData.indexOf(value)));
}

qintptr TBitmapGrid::GetData(int col, int row) const
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return -1;
    const int index = col + row * columnCount();
    return index < ItemCount() ? FData[index] : -1;
}

// Replaces existing items only; a position after the last item is ignored, not appended.
void TBitmapGrid::SetData(int col, int row, qintptr value)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount() || col + row * columnCount() >= ItemCount())
        return;
    FData[col + row * columnCount()] = value;
    viewport()->update();
}

void TBitmapGrid::Add(qintptr value)
{
    FData.append(value);
    UpdateRows();
}

// FItemIndex is left as it is; Value() answers NoValue while the list is empty.
void TBitmapGrid::Clear()
{
    FData.clear();
    setRowCount(1);
}

void TBitmapGrid::Fill(const QList<qintptr>& values)
{
    FData = values;
    UpdateRows();
}

// Stores the index before testing it, so a refused cell still changes FItemIndex. OnSelectCell
// runs before the callers move the table's current cell, so a handler should use the column and
// row it is given.
bool TBitmapGrid::SelectCell(int col, int row)
{
    const int index = col + row * columnCount();
    FItemIndex = index;
    if (index < 0 || index >= ItemCount())
        return false;
    if (!FNotClicked && OnSelectCell)
        OnSelectCell(this, col, row, FData[index]);
    return true;
}

void TBitmapGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid() || !SelectCell(cell.column(), cell.row()))
        return;
    {
        const QSignalBlocker blocker(this);
        setCurrentCell(cell.row(), cell.column());
    }
    viewport()->update();
    if (!FNotClicked && OnClick)
        OnClick(this);
}

void TBitmapGrid::wheelEvent(QWheelEvent* event)
{
    // One row per notch, whatever the wheel's size; the choice stays. A sideways swipe goes on to the parents.
    if (event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->value() - FWheel.AddVertical(event));
    event->accept();
}

// Plain Left and Right walk through the items across row ends and wrap round: with 7 items Right
// goes from 6 to 0 and Left from 0 to 6. SetItemIndex is silent, so OnSelectCell is called here.
void TBitmapGrid::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const int key = event->key();
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && !ctrl) {
        if (ItemCount() == 0)
            return;
        int index = FItemIndex;
        if (key == Qt::Key_Left)
            index = index <= 0 || index >= ItemCount() ? ItemCount() - 1 : index - 1;
        else
            index = index < 0 || index >= ItemCount() - 1 ? 0 : index + 1;
        SetItemIndex(index);
        const int cols = std::max(columnCount(), 1);
        if (OnSelectCell)
            OnSelectCell(this, index % cols, index / cols, FData[index]);
        return;
    }
    if (!KeyMove(key, ctrl))
        QTableWidget::keyPressEvent(event);
}

// Returns true when the key is dealt with, even if nothing moved; false passes it on to the table.
bool TBitmapGrid::KeyMove(int key, bool ctrl)
{
    const int cols = std::max(columnCount(), 1);
    const QModelIndex current = currentIndex();
    int col = current.isValid() ? current.column() : 0;
    int row = current.isValid() ? current.row() : 0;
    // rowAt gives -1 where no row lies, as below a short list; the first or last row stands in
    // then.
    const int top = rowAt(0) < 0 ? 0 : rowAt(0);
    const int bottom = rowAt(viewport()->height() - 1) < 0 ? rowCount() - 1 : rowAt(viewport()->height() - 1);
    // The rows the view shows whole, at least one.
    const int page = std::max(1, viewport()->height() / std::max(verticalHeader()->defaultSectionSize(), 1));
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl) {
            // Scrolls without choosing.
            verticalScrollBar()->triggerAction(key == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub
                                                                 : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
        row += key == Qt::Key_Up ? -1 : 1;
        break;
    case Qt::Key_PageUp: row = ctrl ? top : row - page; break;
    case Qt::Key_PageDown: row = ctrl ? bottom : row + page; break;
    // Left and Right get here only with Ctrl, because keyPressEvent handles them otherwise, and go
    // to the ends of the row.
    case Qt::Key_Left: col = 0; break;
    case Qt::Key_Right: col = cols - 1; break;
    case Qt::Key_Home:
        col = 0;
        if (ctrl)
            row = 0;
        break;
    case Qt::Key_End:
        col = cols - 1;
        if (ctrl)
            row = rowCount() - 1;
        break;
    default: return false;
    }
    if (ItemCount() == 0)
        return true;
    row = std::clamp(row, 0, std::max(rowCount() - 1, 0));
    // A key never lands on the empty cells after the last item: it stops at the last item.
    const int index = std::min(col + row * cols, ItemCount() - 1);
    // At the edge the target equals the present cell, as with Up in the top row, and no event is
    // sent.
    if (index == FItemIndex && current.isValid() && current.row() * cols + current.column() == index)
        return true;
    if (!SelectCell(index % cols, index / cols))
        return true;
    {
        const QSignalBlocker blocker(this);
        setCurrentCell(index / cols, index % cols);
    }
    scrollTo(model()->index(index / cols, index % cols));
    viewport()->update();
    // Comes last, so the handler finds the index, the current cell and the scroll position already
    // updated.
    if (OnClick)
        OnClick(this);
    return true;
}
