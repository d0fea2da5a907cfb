// The picture view: layout of the tiles, painting through the owner, selection by mouse and keys, drop feedback.
#include "widgets/pictureview.h"

#include "foundation/basics.h"
#include "foundation/errors.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "widgets/scrollbar95.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

// The drop line's look: alternating black and white pixels, as the inverting pattern brush showed it.
const QBrush& dropLineBrush()
{
    // The pattern is built once, on the first call, and later calls return the same brush. Black
    // lies on the diagonal (0,0) and (1,1), so the tiled 2 × 2 image alternates in both
    // directions.
    static const QBrush brush = [] {
        QImage checker(2, 2, QImage::Format_RGB32);
        checker.setPixel(0, 0, 0xFF000000);
        checker.setPixel(1, 1, 0xFF000000);
        checker.setPixel(1, 0, 0xFFFFFFFF);
        checker.setPixel(0, 1, 0xFFFFFFFF);
        return QBrush(checker);
    }();
    return brush;
}

} // namespace

// The scroll bar and the timer are children of the view, so Qt destroys them with it. The timer is
// only prepared here; DragOverAt starts it while a drag rests near the top or bottom edge.
TPictureView::TPictureView(QWidget* Parent) : QWidget(Parent)
{
    FScrollBar = new TScrollBar95(Qt::Vertical, this);
    FScrollBar->SetSmallChange(1);
    connect(FScrollBar, &QAbstractSlider::valueChanged, this, &TPictureView::onScrollBarChange);
    FTimer = new QTimer(this);
    FTimer->setInterval(250);
    connect(FTimer, &QTimer::timeout, this, &TPictureView::onAutoScroll);
    // Keyboard users move and confirm the selection with the arrows, Space and Enter.
    setFocusPolicy(Qt::StrongFocus);
    // The menu follows the right-button release, after the release has confirmed the item under it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Qt does not clear the background before paintEvent, which therefore has to fill the client
    // area with FColor before it draws tiles or text.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive without a pressed button too, because mouseMoveEvent switches to the hand
    // cursor over an item.
    setMouseTracking(true);
    setAcceptDrops(true);
    resize(150, 180);
}

TPictureView::~TPictureView() = default;

// ---- geometry

QPoint TPictureView::clientOrigin() const
{
    const int b = FBorderStyle == TBorderStyle::bsNone ? 0 : 2;
    return QPoint(b, b);
}

// In client coordinates, so it starts at 0,0 and not at the border. The scroll bar's width is
// taken off in every case. With a size of 150 × 180, a border of 2 and a bar of 16, the result is
// 130 × 176.
QRect TPictureView::ClientRect() const
{
    const int b = clientOrigin().x();
    return QRect(0, 0, std::max(0, width() - 2 * b - FScrollBar->sizeHint().width()), std::max(0, height() - 2 * b));
}

QPoint TPictureView::toClient(const QPointF& WidgetPos) const
{
    return WidgetPos.toPoint() - clientOrigin();
}

// Items fill the rows from left to right, and the result is in client coordinates with the scroll
// offset taken off. With 3 columns, cells of 40 × 40, a space of 8 and an offset of 20, index 7 is
// column 1 of row 2: left 8 + 40 = 48, top 8 + 80 - 20 = 68.
TRect TPictureView::tileRect(int Index) const
{
    const int cols = std::max(FCols, 1);
    const int left = FPictureSpace + (Index % cols) * cellWidth();
    const int top = FPictureSpace + (Index / cols) * cellHeight() - FVertOffset;
    return TRect{left, top, left + tileWidth(), top + tileHeight()};
}

// Has to run after each change of the item count, the cell size or the client size, since
// painting, hit tests and keys all use FCols. An empty view leaves FCols at 0, which is why other
// methods guard with max(FCols, 1) or test for it.
void TPictureView::layoutStep()
{
    FCols = 0;
    FRows = 0;
    if (FInfos.isEmpty())
        return;
    const QRect client = ClientRect();
    // A client narrower than one cell still shows one column.
    FCols = std::max(1, client.width() / std::max(cellWidth(), 1));
    // Rounds up so that a partly filled last row counts: 10 items in 4 columns give (10 + 3) / 4 =
    // 3 rows.
    FRows = (Count() + FCols - 1) / FCols;
    const int ch = std::max(cellHeight(), 1);
    FScrollBar->SetLargeChange(std::max(ch, client.height() / ch));
    // The maximum is the height of the whole content, not the last offset: 3 rows of 40 with a
    // space of 8 give 128. The page size is the client height, so the last useful position is Max
    // - PageSize, as MakeVisible computes it.
    FScrollBar->SetMax(FRows * ch + FPictureSpace);
    FScrollBar->SetSmallChange(ch);
    FScrollBar->SetPageSize(client.height());
}

// Between BeginUpdate and EndUpdate nothing is scheduled here; the outermost EndUpdate repaints
// once. The layout is not held back: refresh recomputes it even while FNoUpdate is above zero.
void TPictureView::invalidate()
{
    if (FNoUpdate == 0)
        update();
}

void TPictureView::refresh()
{
    layoutStep();
    invalidate();
}

// Ignores an index outside the list, so the -1 of a failed indexOf can be passed in directly. The
// tile is cut to the client area, and one that is scrolled out of view schedules nothing.
void TPictureView::repaintTile(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    const QRect r =
        tileRect(Index).toQRect().translated(clientOrigin()).intersected(ClientRect().translated(clientOrigin()));
    if (!r.isEmpty())
        update(r);
}

// The event is not read, and must not be, because SetBorderStyle calls this with a null pointer.
void TPictureView::resizeEvent(QResizeEvent*)
{
    const int b = clientOrigin().x();
    const int w = FScrollBar->sizeHint().width();
    FScrollBar->setGeometry(width() - b - w, b, w, std::max(0, height() - 2 * b));
    layoutStep();
    update();
}

void TPictureView::onScrollBarChange(int Value)
{
    FVertOffset = Value;
    update();
}

// Goes through the scroll bar instead of setting FVertOffset, so thumb and offset stay together;
// the bar's valueChanged then brings the value to onScrollBarChange.
void TPictureView::SetVertOffset(int Value)
{
    FScrollBar->SetPosition(Value);
}

// ---- items

int TPictureView::AddItem(void* Item)
{
    FInfos.append(Item);
    refresh();
    return Count() - 1;
}

void TPictureView::AddItems(const TPictureView* Source)
{
    if (Source)
        FInfos.append(Source->FInfos);
    refresh();
}

void TPictureView::AddSelItems(const TPictureView* Source)
{
    if (Source)
        FInfos.append(Source->FSelected);
    refresh();
}

// Compares pointers, not contents. Each appended item is seen by the next test, so repeats within
// Source are also added only once.
void TPictureView::AddUnique(const TPictureView* Source)
{
    if (Source)
        for (void* item : Source->FInfos)
            if (!FInfos.contains(item))
                FInfos.append(item);
    refresh();
}

// Index may equal Count, which means appending: with 5 items, 0 to 5 are accepted and 6 throws.
static void checkInsertIndex(int Index, int Count)
{
    if (Index < 0 || Index > Count)
        throw EListError(errmsg::ListIndexError(), Index);
}

void TPictureView::InsertItem(int Index, void* Item)
{
    checkInsertIndex(Index, Count());
    FInfos.insert(Index, Item);
    shiftAnchors(Index, 1);
    refresh();
}

void TPictureView::InsertItems(int Index, const TPictureView* Source)
{
    checkInsertIndex(Index, Count());
    if (!Source)
        return;
    // A copy, because Source may be this very view and its list would then grow during the loop.
    // Inserting at Index + i keeps the items in their order.
    const QList<void*> items = Source->FInfos;
    for (int i = 0; i < items.size(); ++i)
        FInfos.insert(Index + i, items[i]);
    shiftAnchors(Index, int(items.size()));
    refresh();
}

void TPictureView::InsertSelItems(int Index, const TPictureView* Source)
{
    checkInsertIndex(Index, Count());
    if (!Source)
        return;
    const QList<void*> items = Source->FSelected;
    for (int i = 0; i < items.size(); ++i)
        FInfos.insert(Index + i, items[i]);
    shiftAnchors(Index, int(items.size()));
    refresh();
}

// Insertions pass a positive Delta, a deletion passes -1 for one item. An anchor at 4 becomes 6
// when two items are inserted at 3, 3 when item 2 is deleted, and -1 when item 4 itself is
// deleted.
void TPictureView::shiftAnchors(int Index, int Delta)
{
    // The anchor follows its item, so a later click or Shift range does not act on a neighbour.
    for (int* idx : {&FLastSelItemIdx, &FSelStart, &FSelEnd, &FClickedItemIdx}) {
        if (*idx < 0 || *idx < Index)
            continue;
        if (Delta < 0 && *idx == Index)
            *idx = -1;
        else
            *idx += Delta;
    }
}

// An index outside the list is ignored here, while the insert methods throw. Only the pointer is
// taken out of the lists; the object behind it is not freed.
void TPictureView::DeleteItem(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    void* item = FInfos[Index];
    if (item == FSelectedItem)
        FSelectedItem = nullptr;
    // Selection is kept by pointer, not by position, so a pointer that stands in the list twice is
    // selected or deselected at both places.
    if (FSelected.removeAll(item) > 0)
        repaintTile(Index);
    FInfos.removeAt(Index);
    shiftAnchors(Index, -1);
    refresh();
}

// Takes out the first occurrence only and returns the index it had, or -1 if the item was not in
// the list.
int TPictureView::RemoveItem(void* Item)
{
    const int index = int(FInfos.indexOf(Item));
    if (index >= 0)
        DeleteItem(index);
    else
        refresh();
    return index;
}

void TPictureView::Clear()
{
    FInfos.clear();
    FSelected.clear();
    FLastSelItemIdx = FSelStart = FSelEnd = FClickedItemIdx = -1;
    // The current item would point at something the view no longer shows.
    FSelectedItem = nullptr;
    refresh();
}

// The selection is emptied, but the current item survives if the new list still contains it. The
// position is reset after refresh, when the scroll bar already has the range of the new list.
void TPictureView::FillItems(const QList<void*>& Items)
{
    FLastSelItemIdx = FSelStart = FSelEnd = FClickedItemIdx = -1;
    FSelected.clear();
    FInfos = Items;
    if (!FInfos.contains(FSelectedItem))
        FSelectedItem = nullptr;
    refresh();
    FScrollBar->SetPosition(0);
}

// A wrong source index throws, while the target is clamped to the list. Moving 0 to 2 turns A B C
// into B C A. The anchors keep their numbers and may name other items afterwards; the selection,
// held by pointer, moves along.
void TPictureView::MoveItem(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= Count())
        throw EListError(errmsg::ListIndexError(), FromIndex);
    ToIndex = std::clamp(ToIndex, 0, Count() - 1);
    FInfos.move(FromIndex, ToIndex);
    invalidate();
}

// Items are taken in the order in which they were selected, which need not be their order in the
// list. The update bracket turns the repaints of the single moves into one.
void TPictureView::MoveSelectedItems(int ToStartIndex)
{
    BeginUpdate();
    const QList<void*> selected = FSelected;
    for (void* item : selected) {
        const int from = int(FInfos.indexOf(item));
        if (from < 0)
            continue;
        MoveItem(from, ToStartIndex);
        ++ToStartIndex;
    }
    EndUpdate();
}

// An in-place quicksort that takes the middle item as pivot. Equal items may change places, so the
// order is not stable. Selected items stay selected because they are held by pointer, but the
// index anchors keep their numbers. Without a compare handler the order is left alone.
void TPictureView::Sort()
{
    if (FInfos.isEmpty() || !OnCompare)
        return;
    auto compare = [this](void* a, void* b) {
        // Zero beforehand, so a handler that leaves the result untouched declares the two items
        // equal.
        int c = 0;
        OnCompare(this, a, b, c);
        return c;
    };
    std::function<void(int, int)> quickSort = [&](int L, int R) {
        int i = L;
        do {
            i = L;
            int j = R;
            // The pivot is held as a pointer, not as an index, since the swaps may move it. For 3
            // 1 2 the pivot is 1: 3 and 1 are swapped, i ends at 1 and j at 0. The next round
            // takes 3 as pivot over the last two places and gives 1 2 3.
            void* pivot = FInfos[(L + R) / 2];
            do {
                while (compare(FInfos[i], pivot) < 0)
                    ++i;
                while (compare(FInfos[j], pivot) > 0)
                    --j;
                if (i <= j) {
                    FInfos.swapItemsAt(i, j);
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (L < j)
                quickSort(L, j);
            // The left part is sorted by recursion, the right part by another round of this loop
            // with L moved up.
            L = i;
        } while (i < R);
    };
    quickSort(0, Count() - 1);
    invalidate();
}

void* TPictureView::Item(int Index) const
{
    return Index >= 0 && Index < Count() ? FInfos[Index] : nullptr;
}

void TPictureView::SetItem(int Index, void* Value)
{
    if (Index < 0 || Index >= Count())
        return;
    void* old = FInfos[Index];
    FInfos[Index] = Value;
    // The new item takes the old one's place in the selection, so a selected tile stays selected
    // when its item is replaced.
    const auto at = FSelected.indexOf(old);
    if (at >= 0)
        FSelected[at] = Value;
    invalidate();
}

// A surplus call is ignored, so it cannot push the counter below zero and upset a later
// BeginUpdate.
void TPictureView::EndUpdate()
{
    if (FNoUpdate == 0)
        return;
    if (--FNoUpdate == 0)
        update();
}

// ---- selection

bool TPictureView::Selected(int Index) const
{
    return Index >= 0 && Index < Count() && isSelected(FInfos[Index]);
}

// Changes this one item only: other selected items stay selected, even without FMultiSelect, and
// the anchors are not moved.
void TPictureView::SetSelected(int Index, bool Value)
{
    if (Index >= 0 && Index < Count())
        selectStep(Index, Value, true);
}

void TPictureView::notifySelect(int Index)
{
    if (OnSelectItem)
        OnSelectItem(this, Index, Item(Index));
}

// Index must be valid, as it is not checked here. The owner is told only about a real change, and
// through the same event for selecting and deselecting, so a handler has to ask Selected to learn
// which it was.
void TPictureView::selectStep(int Index, bool Select, bool Notify)
{
    void* item = FInfos[Index];
    if (Select) {
        if (isSelected(item))
            return;
        FSelected.append(item);
        repaintTile(Index);
        if (Notify)
            notifySelect(Index);
    } else {
        if (FSelected.removeAll(item) > 0 && Notify)
            notifySelect(Index);
        repaintTile(Index);
    }
}

// Does not notify the owner. The repaints may be requested before the list is cleared because
// update only schedules them; the tiles are painted later, when they are no longer selected.
void TPictureView::deselectAll()
{
    for (void* item : std::as_const(FSelected))
        repaintTile(int(FInfos.indexOf(item)));
    FSelected.clear();
}

// The anchor is set in every case, but the current item only when Notify is true. After a quiet
// selection on a mouse press, mouseReleaseEvent sets the current item and notifies.
void TPictureView::singleSelect(int Index, bool Notify)
{
    void* item = FInfos[Index];
    // Decided by what is selected, not by the anchor: after SelectNone or a move the anchor may name an item
    // that is no longer (or never was) the selection.
    if (!(FSelected.size() == 1 && FSelected.first() == item)) {
        deselectAll();
        selectStep(Index, true, Notify);
    }
    FLastSelItemIdx = Index;
    if (Notify)
        FSelectedItem = item;
}

// Only the previous current item is deselected, and quietly; others remain selected. The new one
// is selected with a notification. A value that is not in the list still becomes the current item,
// but nothing is selected for it.
void TPictureView::SetSelectedItem(void* Value)
{
    if (Value == FSelectedItem)
        return;
    const int old = int(FInfos.indexOf(FSelectedItem));
    if (FSelectedItem && old >= 0)
        selectStep(old, false, false);
    const int index = Value ? int(FInfos.indexOf(Value)) : -1;
    if (index >= 0) {
        selectStep(index, true, true);
        FLastSelItemIdx = FSelStart = FSelEnd = index;
    }
    FSelectedItem = Value;
}

void TPictureView::SelectAll()
{
    FSelected = FInfos;
    invalidate();
}

void TPictureView::SelectNone()
{
    FSelected.clear();
    invalidate();
}

// Built by walking FInfos, so the new selection is in list order. The owner is not notified, as
// with SelectAll and SelectNone.
void TPictureView::SelectInvert()
{
    QList<void*> inverted;
    for (void* item : std::as_const(FInfos))
        if (!isSelected(item))
            inverted.append(item);
    FSelected = inverted;
    invalidate();
}

void TPictureView::MakeVisible(void* Item)
{
    const int index = int(FInfos.indexOf(Item));
    if (index < 0)
        return;
    // Brings the item's row to the top even if it was already in view, except near the end. With 3
    // columns, rows of 40 and a space of 8, index 7 wants 8 + 80 = 88; with a maximum of 128 and a
    // page of 100, the position becomes 28.
    const int top = FPictureSpace + (index / std::max(FCols, 1)) * cellHeight();
    FScrollBar->SetPosition(std::min(FScrollBar->Max() - FScrollBar->PageSize(), top));
}

// ---- hit tests

int TPictureView::GetItemIndexAtPos(int X, int Y) const
{
    // The space at the left and top of each cell belongs to no item. With cells of 40, a space of
    // 8 and no scrolling, X = 45 falls in column 1, whose tile starts at 48, and gives -1. The
    // point 50,50 hits column 1 of row 1, which is index 4 in 3 columns.
    const int cw = std::max(cellWidth(), 1);
    const int ch = std::max(cellHeight(), 1);
    const int y = Y + FVertOffset;
    if (FCols <= 0 || X < FPictureSpace || X > FCols * cw || y < FPictureSpace)
        return -1;
    const int col = X / cw;
    const int row = y / ch;
    if (X < col * cw + FPictureSpace || y < row * ch + FPictureSpace || col >= FCols)
        return -1;
    const int index = col + row * FCols;
    return index < Count() ? index : -1;
}

int TPictureView::GetDragIndex(int X, int Y) const
{
    // Gives an insert position, not a tile: the spaces count as part of their cell, and Count is
    // allowed and means the end. With 10 items in 4 columns, column 3 of row 2 gives 11, clamped
    // to 10.
    const int index = X / std::max(cellWidth(), 1) + ((Y + FVertOffset) / std::max(cellHeight(), 1)) * FCols;
    return std::clamp(index, 0, Count());
}

// ---- properties

void TPictureView::recomputeDeltas()
{
    // The deltas are derived from the sizes and the space, so every setter of one of these has to
    // end here. The layout follows because other cell sizes may mean another number of columns.
    FPictureDelta = FPictureSize + FPictureSpace;
    FPictureDeltaX = FPictureWidth + FPictureSpace;
    FPictureDeltaY = FPictureHeight + FPictureSpace;
    layoutStep();
    update();
}

void TPictureView::SetPicFormat(TPicFormat Value)
{
    if (Value == FPicFormat)
        return;
    FPicFormat = Value;
    recomputeDeltas();
}

void TPictureView::SetPictureSize(int Value)
{
    if (Value == FPictureSize)
        return;
    FPictureSize = Value;
    recomputeDeltas();
}

void TPictureView::SetPictureHeight(int Value)
{
    if (Value == FPictureHeight)
        return;
    FPictureHeight = Value;
    recomputeDeltas();
}

void TPictureView::SetPictureWidth(int Value)
{
    if (Value == FPictureWidth)
        return;
    FPictureWidth = Value;
    recomputeDeltas();
}

void TPictureView::SetPictureSpace(int Value)
{
    if (Value == FPictureSpace)
        return;
    FPictureSpace = Value;
    recomputeDeltas();
}

void TPictureView::SetMultiSelect(bool Value)
{
    if (Value == FMultiSelect)
        return;
    FMultiSelect = Value;
    if (!Value)
        FSelected.clear();
    invalidate();
}

void TPictureView::SetEmptyText(const QString& Value)
{
    if (Value == FEmptyText)
        return;
    FEmptyText = Value;
    update();
}

void TPictureView::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    // FEnabled is the view's own flag, not the enabled state of the widget. Events therefore still
    // arrive, and the handlers test the flag themselves. The scroll bar stays usable so that a
    // disabled view can still be scrolled.
    FEnabled = Value;
    FScrollBar->setEnabled(true);
    update();
}

void TPictureView::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    // The border moves the scroll bar and changes the client size, so placement and layout are
    // done as for a new size.
    resizeEvent(nullptr);
}

void TPictureView::SetPopupMenu(QMenu* Menu)
{
    FPopupMenu = Menu;
}

void TPictureView::SetColor(TColor Value)
{
    SetProperty(this, FColor, Value);
}

// Scales the values in place, so away from 96 dpi a second call would scale the already scaled
// values again.
void TPictureView::ChangeScale()
{
    if (ScreenDpi() == 96)
        return;
    for (int* v : {&FPictureSize, &FPictureHeight, &FPictureWidth, &FPictureSpace, &FPictureDelta, &FPictureDeltaX,
                   &FPictureDeltaY})
        *v = ScaleToDpi(*v);
    layoutStep();
    update();
}

// ---- painting

void TPictureView::paintEvent(QPaintEvent* Event)
{
    QPainter p(this);
    if (FBorderStyle != TBorderStyle::bsNone) {
        const QRect r = rect();
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    // The border above is drawn in widget coordinates; from here on everything is in client
    // coordinates, the system used by tileRect and the hit tests. The clip keeps half-scrolled
    // tiles off the border.
    p.translate(clientOrigin());
    const QRect client = ClientRect();
    p.setClipRect(client);
    const QRegion dirty = Event->region().translated(-clientOrigin());
    p.fillRect(client, ColorToQColor(FColor));

    if (FInfos.isEmpty()) {
        if (!FEmptyText.isEmpty()) {
            p.setFont(font());
            const QRect extent = p.fontMetrics().boundingRect(client, Qt::AlignCenter, FEmptyText);
            const TRect box = CenterRectInRect(TRect::fromQRect(extent), TRect::fromQRect(client));
            p.fillRect(box.toQRect(), ColorToQColor(FColor));
            if (!FEnabled) {
                // A light copy one pixel to the lower right goes first and the shadow-coloured
                // text over it, which gives the engraved look of disabled text.
                p.setPen(ColorToQColor(clBtnHighlight));
                p.drawText(box.toQRect().translated(1, 1), Qt::AlignCenter, FEmptyText);
                p.setPen(ColorToQColor(clBtnShadow));
            } else {
                p.setPen(palette().color(QPalette::WindowText));
            }
            p.drawText(box.toQRect(), Qt::AlignCenter, FEmptyText);
        }
        return;
    }

    // The owner's handler can draw through FCanvas only while this loop runs. It is reset
    // afterwards because the painter is a local object and ends with this method.
    FCanvas = &p;
    FFirstPic = -1;
    FVisibleRows = 0;
    const int cols = std::max(FCols, 1);
    const int ch = std::max(cellHeight(), 1);
    // Rows above the client area are skipped without a look at their tiles.
    const int firstRow = std::max(0, (FVertOffset - FPictureSpace) / ch - 1);
    // Starts one row early, and the test on the bottom edge drops rows that are fully hidden. With
    // rows of 40, tiles 32 high, a space of 8 and an offset of 100, it starts at row 1, which ends
    // at -20 and is skipped; row 2 starts at -12 and is painted.
    for (int row = firstRow; row * cols < Count(); ++row) {
        const int top = FPictureSpace + row * ch - FVertOffset;
        if (top >= client.height())
            break;
        if (top + tileHeight() <= 0)
            continue;
        // Rows that are only partly visible count as well. This and FFirstPic are set without
        // regard to the dirty region, so a repaint of a single tile leaves them correct.
        ++FVisibleRows;
        for (int col = 0; col < cols && row * cols + col < Count(); ++col) {
            const int index = row * cols + col;
            const TRect tile = tileRect(index);
            if (FFirstPic < 0)
                FFirstPic = index;
            if (OnPaintItem && dirty.intersects(tile.toQRect()))
                OnPaintItem(this, tile, FInfos[index], isSelected(FInfos[index]));
        }
    }
    FCanvas = nullptr;

    if (FDropLineVisible) {
        // The line stands in the middle of the space left of the target cell: a space of 8 gives a
        // width of 4, starting 2 pixels into the space.
        const int w = std::max(FPictureSpace / 2, 2);
        const QRect line(FDragCol * cellWidth() + w / 2, FDragRow * ch + FPictureSpace - FVertOffset, w, tileHeight());
        p.fillRect(line, dropLineBrush());
    }
}

// ---- mouse

void TPictureView::mousePressEvent(QMouseEvent* Event)
{
    // Reset before the test of FEnabled, so that a press on a disabled view leaves nothing behind
    // for a later move or release.
    FPressed = false;
    FDragPending = false;
    if (!FEnabled)
        return;
    FPressed = true;
    const QPoint pos = toClient(Event->position());
    const Qt::KeyboardModifiers mods = Event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    FClickedItemIdx = GetItemIndexAtPos(pos.x(), pos.y());
    const int idx = FClickedItemIdx;
    if (idx >= 0) {
        void* item = FInfos[idx];
        bool notify = false;
        bool done = false;
        // A right press on a selected item keeps the whole selection for the menu. The index of -1
        // stops the release from treating it as an ordinary click.
        if (Event->button() == Qt::RightButton && isSelected(item)) {
            FClickedItemIdx = -1;
            done = true;
        } else if (FCanDrag && Event->buttons() == Qt::LeftButton && mods == Qt::NoModifier) {
            FDragPending = true;
            FPressPos = pos;
            // A press on an already selected item leaves the selection alone, because all selected
            // items may be about to be dragged. If no drag follows, DoEndDrag reduces the
            // selection to this item on release.
            if (FMultiSelect && isSelected(item)) {
                FLastSelItemIdx = idx;
                FClickedItemIdx = -1;
                done = true;
            } else {
                notify = true;
            }
        }
        if (!done) {
            if (FMultiSelect && FExtendedSelect) {
                if (shift) {
                    deselectAll();
                    // Without an anchor the range starts at the clicked item.
                    const int anchor = FLastSelItemIdx >= 0 ? FLastSelItemIdx : idx;
                    // Ctrl with Shift widens the last range: with 2 to 5, a click on 8 gives 2 to
                    // 8, and one on 3 changes nothing. Shift alone spans from the anchor: anchor 4
                    // and a click on 1 give 1 to 4. The anchor stays, so the next Shift click
                    // starts from it again.
                    if (ctrl && FSelStart >= 0 && FSelEnd >= 0) {
                        if (idx < FSelStart)
                            FSelStart = idx;
                        else if (idx > FSelEnd)
                            FSelEnd = idx;
                    } else {
                        FSelStart = std::min(anchor, idx);
                        FSelEnd = std::max(anchor, idx);
                    }
                    for (int i = FSelStart; i <= FSelEnd && i < Count(); ++i)
                        selectStep(i, true, false);
                    // One notification stands for the whole range; the steps above are quiet.
                    notifySelect(idx);
                } else if (!ctrl) {
                    // Ctrl without Shift does nothing on the press, since mouseReleaseEvent does
                    // the toggling.
                    deselectAll();
                    FLastSelItemIdx = -1;
                    singleSelect(idx, notify);
                }
            } else if (FMultiSelect) {
                selectStep(idx, !isSelected(item), true);
            } else {
                singleSelect(idx, notify);
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(this, Event->button(), mods, pos.x(), pos.y());
}

void TPictureView::mouseMoveEvent(QMouseEvent* Event)
{
    if (!FEnabled)
        return;
    const QPoint pos = toClient(Event->position());
    setCursor(GetItemIndexAtPos(pos.x(), pos.y()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (FDragPending && (Event->buttons() & Qt::LeftButton)
        && (pos - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // The drag follows the pointer inside the view: no nested drag loop.
        FDragPending = false;
        FDragActive = true;
    }
    if (FDragActive) {
        // A drag inside the view runs through the same check as drags delivered by Qt, with the
        // view itself as the source.
        FDragAccepted = DragOverAt(this, pos.x(), pos.y());
        setCursor(FDragAccepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    }
    if (OnMouseMove)
        OnMouseMove(this, Event->button(), Event->modifiers(), pos.x(), pos.y());
}

void TPictureView::mouseReleaseEvent(QMouseEvent* Event)
{
    if (!FEnabled || !FPressed)
        return;
    FPressed = false;
    const QPoint pos = toClient(Event->position());
    const Qt::KeyboardModifiers mods = Event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    if (FDragActive) {
        FDragActive = false;
        unsetCursor();
        // The drop is reported only if the last move was accepted, and before DoEndDrag clears the
        // drag state.
        if (FDragAccepted && OnDragDrop)
            OnDragDrop(this, this, pos.x(), pos.y());
        DoEndDrag();
        if (OnMouseUp)
            OnMouseUp(this, Event->button(), mods, pos.x(), pos.y());
        return;
    }
    if (FDragPending) {
        // The press never became a drag: the drag ends where it began.
        FDragPending = false;
        DoEndDrag();
    }
    const int idx = FClickedItemIdx;
    if (idx >= 0 && idx < Count()) {
        void* item = FInfos[idx];
        // Ctrl with a click toggles the item, but the last selected one is not removed, so this
        // never empties the selection. If the removed item was the anchor, the first remaining one
        // becomes anchor and current item; otherwise both are cleared.
        if (FMultiSelect && ctrl && !shift) {
            if (!isSelected(item)) {
                selectStep(idx, true, true);
            } else if (FSelected.size() > 1) {
                selectStep(idx, false, true);
                if (idx == FLastSelItemIdx && !FSelected.isEmpty()) {
                    FClickedItemIdx = int(FInfos.indexOf(FSelected.first()));
                    // The current item is one that stays selected, not the one just deselected.
                    FSelectedItem = Item(FClickedItemIdx);
                } else {
                    FClickedItemIdx = -1;
                    FSelectedItem = nullptr;
                }
            }
            FLastSelItemIdx = FClickedItemIdx;
        } else if (!(FMultiSelect && ctrl && shift) && idx == FLastSelItemIdx) {
            FSelectedItem = item;
            notifySelect(idx);
        }
    }
    if (OnMouseUp)
        OnMouseUp(this, Event->button(), mods, pos.x(), pos.y());
    // A release outside the view is no click. A click on an empty place is still reported, with
    // index -1 and a null item.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
        OnClick(this, FClickedItemIdx, Item(FClickedItemIdx));
    if (Event->button() == Qt::RightButton)
        openContextMenu(pos, Event->globalPosition().toPoint());
}

void TPictureView::openContextMenu(const QPoint& ClientPos, const QPoint& GlobalPos)
{
    if (!FEnabled || GetItemIndexAtPos(ClientPos.x(), ClientPos.y()) < 0)
        return;
    // Tells the owner which item was clicked before the menu opens, so a handler can adapt to it.
    if (FClickedItemIdx >= 0 && FClickedItemIdx == FLastSelItemIdx)
        notifySelect(FLastSelItemIdx);
    if (FPopupMenu)
        FPopupMenu->popup(GlobalPos);
}

void TPictureView::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (!FEnabled)
        return;
    // Qt sends this event in place of the second press. Without the press handling FPressed would
    // stay false and the release after it would be ignored.
    mousePressEvent(Event);
    FDragPending = false;
    if (Event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this, FClickedItemIdx, Item(FClickedItemIdx));
}

// ---- keys

void TPictureView::moveCurrentTo(int Index, Qt::KeyboardModifiers)
{
    // The modifiers are not used: a key always leaves exactly one item selected. The range is
    // reset to it as well, so a later Ctrl+Shift click widens from here.
    if (FInfos.isEmpty())
        return;
    Index = std::clamp(Index, 0, Count() - 1);
    deselectAll();
    singleSelect(Index, true);
    FSelStart = FSelEnd = Index;
    MakeVisible(FInfos[Index]);
}

void TPictureView::keyPressEvent(QKeyEvent* Event)
{
    // Escape ends the drag without a drop and is tested first, so it also works if the view has
    // been disabled or emptied meanwhile.
    if (FDragActive && Event->key() == Qt::Key_Escape) {
        FDragActive = false;
        FDragPending = false;
        unsetCursor();
        DoEndDrag();
        return;
    }
    if (!FEnabled || FInfos.isEmpty()) {
        QWidget::keyPressEvent(Event);
        return;
    }
    const int current = FLastSelItemIdx;
    const int cols = std::max(FCols, 1);
    const int pageRows = std::max(1, ClientRect().height() / std::max(cellHeight(), 1));
    // Without an anchor each direction key starts at the first item. Steps beyond either end are
    // clamped by moveCurrentTo: Up from index 2 in 4 columns gives -2 and lands on 0.
    auto from = [current](int step) { return current < 0 ? 0 : current + step; };
    switch (Event->key()) {
    case Qt::Key_Left: moveCurrentTo(from(-1), Event->modifiers()); break;
    case Qt::Key_Right: moveCurrentTo(from(1), Event->modifiers()); break;
    case Qt::Key_Up: moveCurrentTo(from(-cols), Event->modifiers()); break;
    case Qt::Key_Down: moveCurrentTo(from(cols), Event->modifiers()); break;
    case Qt::Key_PageUp: moveCurrentTo(from(-cols * pageRows), Event->modifiers()); break;
    case Qt::Key_PageDown: moveCurrentTo(from(cols * pageRows), Event->modifiers()); break;
    case Qt::Key_Home: moveCurrentTo(0, Event->modifiers()); break;
    case Qt::Key_End: moveCurrentTo(Count() - 1, Event->modifiers()); break;
    case Qt::Key_Space:
        if (current < 0)
            moveCurrentTo(0, Event->modifiers());
        else if (FMultiSelect)
            selectStep(current, !Selected(current), true);
        else
            moveCurrentTo(current, Event->modifiers());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current >= 0 && OnDblClick)
            OnDblClick(this, current, Item(current));
        break;
    default: QWidget::keyPressEvent(Event); return;
    }
    Event->accept();
}

// ---- dropping

bool TPictureView::AutoScrolling() const
{
    return FTimer->isActive();
}

void TPictureView::setDropPosition(int Col, int Row)
{
    // Drag moves come in quick succession; only a change of cell causes a repaint. A position of
    // -1, -1 hides the line.
    if (Col == FDragCol && Row == FDragRow)
        return;
    FDragCol = Col;
    FDragRow = Row;
    FDropLineVisible = Col >= 0 && Row >= 0;
    update();
}

bool TPictureView::DragOverAt(QObject* Source, int X, int Y)
{
    // Without a handler nothing is accepted. FDragging is set even after a refusal, so DoEndDrag
    // knows that a real drag took place and keeps the selection.
    bool accept = false;
    if (FEnabled) {
        if (OnDragOver)
            OnDragOver(this, Source, X, Y, accept);
        FDragging = true;
    }
    if (!accept) {
        FTimer->stop();
        setDropPosition(-1, -1);
        return false;
    }
    // With a space of 8 and a client height of 200, Y below 8 scrolls up and Y above 192 scrolls
    // down. Each move inside these bands restarts the timer, so a step comes once the pointer has
    // rested for the interval.
    const int edge = std::max(FPictureSpace, 4);
    if (Y < edge) {
        FDragScrollDelta = -1;
        FTimer->start();
    } else if (Y > ClientRect().height() - edge) {
        FDragScrollDelta = 1;
        FTimer->start();
    } else {
        FTimer->stop();
    }
    int col = 0;
    int row = 0;
    if (!FInfos.isEmpty()) {
        const int cols = std::max(FCols, 1);
        col = X / std::max(cellWidth(), 1);
        row = (Y + FVertOffset) / std::max(cellHeight(), 1);
        // Past the last item the line goes to the place where an appended item would stand: 10
        // items in 4 columns give row 2, column 2, and 12 items give row 3, column 0.
        if (col + row * cols >= Count()) {
            row = Count() / cols;
            col = Count() % cols;
        }
    }
    setDropPosition(col, row);
    return true;
}

void TPictureView::onAutoScroll()
{
    // The line is hidden because the tiles move under it; the next drag move sets it again. Each
    // tick scrolls by one row.
    setDropPosition(-1, -1);
    FScrollBar->SetPosition(FScrollBar->Position() + FDragScrollDelta * cellHeight());
}

void TPictureView::DoEndDrag()
{
    FTimer->stop();
    setDropPosition(-1, -1);
    // After a real drag the selection stays as it is. Otherwise the press was a plain click on an
    // item, and a multiple selection that was kept for a possible drag now shrinks to the anchor.
    if (FDragging) {
        FDragging = false;
    } else if (FMultiSelect && FLastSelItemIdx >= 0 && FLastSelItemIdx < Count()) {
        deselectAll();
        selectStep(FLastSelItemIdx, true, true);
        FSelectedItem = FInfos[FLastSelItemIdx];
    }
}

void TPictureView::dragEnterEvent(QDragEnterEvent* Event)
{
    const QPoint pos = toClient(Event->position());
    if (DragOverAt(Event->source(), pos.x(), pos.y()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TPictureView::dragMoveEvent(QDragMoveEvent* Event)
{
    const QPoint pos = toClient(Event->position());
    if (DragOverAt(Event->source(), pos.x(), pos.y()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TPictureView::dragLeaveEvent(QDragLeaveEvent*)
{
    FTimer->stop();
    setDropPosition(-1, -1);
}

void TPictureView::dropEvent(QDropEvent* Event)
{
    // Scrolling and the drop line end before the handler runs, since it may insert or move items
    // and so change the layout.
    FTimer->stop();
    setDropPosition(-1, -1);
    const QPoint pos = toClient(Event->position());
    if (OnDragDrop)
        OnDragDrop(this, Event->source(), pos.x(), pos.y());
    Event->acceptProposedAction();
}
