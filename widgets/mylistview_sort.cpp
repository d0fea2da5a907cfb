// The sorting list view: sort column and direction from header clicks, header events, the column-order memory
// and the column status kept in the options file.
#include "widgets/mylistview.h"

#include "foundation/errors.h"
#include "foundation/filer.h"
#include "widgets/myimagelist.h"

#include <QBuffer>
#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

#include <algorithm>
#include <vector>

// Turns on the column-order memory: SaveOrder, RecallOrder and ResetColumnOrder return at once
// while FSortedColumns is false.
TMyListView::TMyListView(QWidget* Parent) : TMyCustomListView(Parent)
{
    FSortedColumns = true;
}

// With images, PaintHeaderSection draws the sort mark itself; without them the header's own
// indicator does. So a change of images has to update the indicator as well as repaint the header.
void TMyListView::SetHeaderImages(TCustomImageList* Value)
{
    FHeaderImages = Value;
    RefreshSortIndicator();
    Header()->viewport()->update();
}

QString TMyListView::StateOwnerName() const
{
    // The leading :: picks the free function; the bare name would find this method, which takes no
    // argument.
    return ::StateOwnerName(this);
}

int TMyListView::IndexOfCaption(const QString& S) const
{
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Column(i)->Caption() == S)
            return i;
    return -1;
}

int TMyListView::IndexOfColumnTag(int ColumnTag) const
{
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Column(i)->Tag() == ColumnTag)
            return i;
    return -1;
}

// Maps an OrgIndex, which FSortColumn and the stored status use as a column's identity, to its
// current place in Columns(). Returns -1 if no column has it, so callers test the result before
// passing it to Column().
int TMyListView::IndexFromOrgIndex(int OrgIndex) const
{
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Column(i)->OrgIndex() == OrgIndex)
            return i;
    return -1;
}

// ---------------------------------------------------------------- sorting by column

void TMyListView::SortByColumn(int ColumnIndex)
{
    if (ColumnIndex >= 0) {
        if (ColumnIndex == FSortColumn) {
            FSortInverse = !FSortInverse;
        } else {
            if (FSortColumn >= 0)
                if (const int old = IndexFromOrgIndex(FSortColumn); old >= 0)
                    Column(old)->SetImageIndex(-2);
            FSortInverse = false;
            FSortColumn = ColumnIndex;
        }
    } else if (FSortColumn <= 0) {
        FSortColumn = FDefaultSort;
    }
    SortStep();
}

void TMyListView::SortStep()
{
    if (FSortColumn < 0)
        return;
    // A sort column that names no column sorts nothing (a stored or set value may be stale).
    const int index = IndexFromOrgIndex(FSortColumn);
    if (index < 0)
        return;
    // The selection is taken before the sort and scrolled back into view afterwards, because
    // sorting can move its row out of sight.
    TMyListItem* selected = Selected();
    CustomSort(nullptr, 0);
    // The image index doubles as the record of the sort: 0 is ascending, 1 descending.
    // FindSortColumn, RefreshSortIndicator and PaintHeaderSection read it back from the column.
    Column(index)->SetImageIndex(FSortInverse ? 1 : 0);
    if (selected)
        selected->MakeVisible(false);
}

// Takes the sort column back from the marks: the first column with an image index of 0 or more
// gives FSortColumn its OrgIndex. If no column is marked the old value stays, and an unsorted view
// stays unsorted.
void TMyListView::FindSortColumn()
{
    if (FSortColumn < 0)
        return;
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Column(i)->ImageIndex() >= 0) {
            FSortColumn = Column(i)->OrgIndex();
            return;
        }
}

void TMyListView::RefreshSortIndicator()
{
    // Without header images the header's own mark shows the sort column and direction.
    QHeaderView* header = Header();
    for (int i = 0; i < Columns()->Count(); ++i) {
        const TMyListColumn* column = Column(i);
        // Just 0 and 1 stand for a direction; a column with a higher image index is passed over.
        if (column->ImageIndex() >= 0 && (column->ImageIndex() == 0 || column->ImageIndex() == 1)) {
            header->setSortIndicatorShown(!FHeaderImages);
            // Qt expects a logical section here, so OrderTag is passed and not the loop position.
            header->setSortIndicator(column->OrderTag(),
                                     column->ImageIndex() == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
            return;
        }
    }
    header->setSortIndicatorShown(false);
}

// Sorts before ColClick is called, so whatever reacts to the click already finds the new sort
// column and direction. A section without a column is ignored.
void TMyListView::HeaderSectionClicked(int Logical)
{
    TMyListColumn* column = GetColumnFromTag(Logical);
    if (!column)
        return;
    SortByColumn(column->OrgIndex());
    ColClick(column);
}

// ---------------------------------------------------------------- header events

int TMyListView::DisplayPosition(int Logical) const
{
    return Header()->visualIndex(Logical);
}

void TMyListView::HeaderSectionPressed(int Logical)
{
    TMyCustomListView::HeaderSectionPressed(Logical);
}

void TMyListView::HeaderResizeBegun(int Logical, int Width)
{
    DoBeginColumnResize(DisplayPosition(Logical), Width);
}

void TMyListView::HeaderResizing(int Logical, int Width)
{
    DoColumnResize(DisplayPosition(Logical), Width);
}

void TMyListView::HeaderResizeEnded(int Logical, int Width)
{
    TMyCustomListView::HeaderResizeEnded(Logical, Width);
    const TMyListColumn* column = GetColumnFromTag(Logical);
    // The end of a resize reports the column's WidthType, read after the base class has handled
    // the event. The raw width is passed on if the section has no column.
    DoEndColumnResize(DisplayPosition(Logical), column ? column->WidthType() : Width);
}

void TMyListView::HeaderDragBegun(int Logical)
{
    DoBeginColumnDrag(DisplayPosition(Logical));
}

void TMyListView::HeaderDragEnded(int, int OldPosition)
{
    DoEndColumnDrag(OldPosition);
}

void TMyListView::DoBeginColumnResize(int ColumnIndex, int ColumnWidth)
{
    if (OnBeginColumnResize)
        OnBeginColumnResize(this, ColumnIndex, ColumnWidth);
}

void TMyListView::DoEndColumnResize(int ColumnIndex, int ColumnWidth)
{
    if (OnEndColumnResize)
        OnEndColumnResize(this, ColumnIndex, ColumnWidth);
}

void TMyListView::DoColumnResize(int ColumnIndex, int ColumnWidth)
{
    if (OnColumnResize)
        OnColumnResize(this, ColumnIndex, ColumnWidth);
}

void TMyListView::DoBeginColumnDrag(int ColumnIndex)
{
    if (OnBeginColumnDrag)
        OnBeginColumnDrag(this, ColumnIndex);
}

void TMyListView::DoEndColumnDrag(int ColumnIndex)
{
    // The sort column is read again from the marks before the handler runs, so the handler sees a
    // settled value.
    FindSortColumn();
    if (OnEndColumnDrag)
        OnEndColumnDrag(this, ColumnIndex);
}

// Draws a section that carries an image. False means nothing was drawn, which is the case without
// header images or without a mark; true means the section is dealt with, even if its rectangle is
// empty.
bool TMyListView::PaintHeaderSection(QPainter* Painter, const QRect& Rect, int Logical, bool Pressed) const
{
    const TMyListColumn* column = GetColumnFromTag(Logical);
    if (!column || !FHeaderImages || column->ImageIndex() < 0)
        return false;
    if (Rect.width() <= 0)
        return true;
    QRect r = Rect.adjusted(4, 2, -4, -2);
    Painter->fillRect(Rect, palette().color(QPalette::Button));
    Painter->setPen(palette().color(QPalette::Mid));
    Painter->drawLine(Rect.topRight(), Rect.bottomRight());
    Painter->drawLine(Rect.bottomLeft(), Rect.bottomRight());
    if (Pressed)
        r.translate(1, 1);
    // The column at index 0 is drawn left-aligned whatever its Alignment says.
    const TAlignment alignment = column->Index() != 0 ? column->Alignment() : taLeftJustify;
    const Qt::Alignment flags = (alignment == taRightJustify ? Qt::AlignRight
                                 : alignment == taCenter     ? Qt::AlignHCenter
                                                             : Qt::AlignLeft)
                                | Qt::AlignVCenter;
    const QFontMetrics metrics(Header()->font());
    const int imageWidth = FHeaderImages->Width();
    if (r.width() > imageWidth + 2) {
        // A short left-aligned caption gets the image right behind it; otherwise the image goes to
        // the right end and the text is cut to fit. In a section from 0 to 99 with a 16 pixel
        // image, a 40 pixel caption ends at 44 and 44+16+10 fits in 100, so the image starts at
        // 47. An 80 pixel caption does not fit: the text ends at 77 and the image starts at 80.
        const int textRight = r.left() + metrics.horizontalAdvance(column->Caption());
        if (alignment != taLeftJustify || textRight + imageWidth + 10 > Rect.right() + 1)
            r.setRight(r.right() - (imageWidth + 2));
        else
            r.setRight(textRight);
        FHeaderImages->Draw(*Painter, r.right() + 1 + 2, (r.top() + r.bottom() + 1 - FHeaderImages->Height()) / 2,
                            column->ImageIndex(), isEnabled());
    }
    Painter->setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    Painter->setFont(Header()->font());
    Painter->drawText(r, int(flags), metrics.elidedText(column->Caption(), Qt::ElideRight, r.width()));
    return true;
}

// ---------------------------------------------------------------- column-order memory

void TMyListView::SaveOrder()
{
    if (!FSortedColumns || !FSavedOrder.empty())
        return;
    for (int i = 0; i < Columns()->Count(); ++i)
        FSavedOrder.push_back(Column(i)->OrgIndex());
    Columns()->SortColumns(TMyListColumns::CompareByOrgIndex);
}

// Needs the columns in load order, as SaveOrder leaves them, because each saved value is used
// directly as an index. With {2, 0, 1}, column 2 gets place 0, column 0 place 1 and column 1 place
// 2.
void TMyListView::RecallOrder()
{
    if (!FSortedColumns || FSavedOrder.empty())
        return;
    // A column the memory does not name (added since) keeps its place behind all the named ones.
    const int n = Columns()->Count();
    for (int i = 0; i < n; ++i)
        Column(i)->SetNewIndex(n + i);
    for (int i = 0; i < n && i < int(FSavedOrder.size()); ++i) {
        const int saved = FSavedOrder[size_t(i)];
        // Saved values outside the present columns are skipped, so Column() is not asked for a
        // place that does not exist.
        if (saved >= 0 && saved < n)
            Column(saved)->SetNewIndex(i);
    }
    // An empty memory is what lets the next SaveOrder record the order afresh.
    FSavedOrder.clear();
    Columns()->SortColumns(TMyListColumns::CompareByNewIndex);
}

void TMyListView::ResetColumnOrder()
{
    if (!FSortedColumns)
        return;
    Columns()->BeginUpdate();
    Columns()->SortColumns(TMyListColumns::CompareByOrgIndex);
    Columns()->EndUpdate();
    FindSortColumn();
    update();
}

// ---------------------------------------------------------------- column status

namespace {

// A stored status taken apart, before anything of the view changes.
struct TListStatus {
    // Place on screen to OrgIndex, while Widths below runs by OrgIndex.
    std::vector<int> Order;
    std::vector<std::pair<int, int>> Widths; // width and old width per load place
    int SortColumn = -1;
    bool SortInverse = false;
};

// Reads the fields in exactly the order StatusBytes writes them: count, order, width pairs, sort
// column, direction. A change to one needs the same change in the other. On failure Why holds the
// reason and Status may be half filled, so it must not be used.
bool ParseListStatus(const QByteArray& Bytes, TListStatus& Status, QString& Why)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        TReader reader(&buffer, 1024);
        const int n = reader.ReadInteger();
        if (n < 0) {
            Why = QStringLiteral("negative Spaltenzahl");
            return false;
        }
        // The count comes from stored bytes, so it is checked before it drives the loops.
        reader.CheckCount(n, 2);
        for (int i = 0; i < n; ++i)
            Status.Order.push_back(reader.ReadInteger());
        for (int i = 0; i < n; ++i) {
            const int width = reader.ReadInteger();
            const int oldWidth = reader.ReadInteger();
            Status.Widths.emplace_back(width, oldWidth);
        }
        Status.SortColumn = reader.ReadInteger();
        Status.SortInverse = reader.ReadBoolean();
    } catch (const Exception& e) {
        Why = e.Message();
        return false;
    }
    return true;
}

} // namespace

// Not const, because SaveOrder rearranges the columns for the time of writing and RecallOrder puts
// them back at the end.
QByteArray TMyListView::StatusBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer, 1024);
        SaveOrder();
        const int n = Columns()->Count();
        writer.WriteInteger(int32_t(n));
        // Without the memory the order on screen is written, as load places.
        std::vector<int> order = FSavedOrder;
        if (int(order.size()) != n) {
            order.clear();
            for (int i = 0; i < n; ++i)
                order.push_back(Column(i)->OrgIndex());
        }
        for (int entry : order)
            writer.WriteInteger(int32_t(entry));
        std::vector<const TMyListColumn*> byLoad;
        for (int i = 0; i < n; ++i)
            byLoad.push_back(Column(i));
        // Width pairs carry no column number, so they must be written by ascending OrgIndex;
        // ApplyWidths takes the pair's position as the OrgIndex. The sort matters when the order
        // memory is off and the columns still stand in screen order.
        std::stable_sort(byLoad.begin(), byLoad.end(),
                         [](const TMyListColumn* a, const TMyListColumn* b) { return a->OrgIndex() < b->OrgIndex(); });
        for (const TMyListColumn* column : byLoad) {
            writer.WriteInteger(int32_t(column->WidthType()));
            writer.WriteInteger(int32_t(column->OldWidth()));
        }
        writer.WriteInteger(int32_t(FSortColumn));
        writer.WriteBoolean(FSortInverse);
        // The writer buffers its output, so it is flushed before the bytes are taken from the
        // buffer.
        writer.FlushBuffer();
    }
    RecallOrder();
    return buffer.data();
}

// Parses and checks everything into locals first and touches the columns only after all checks
// have passed. A rejected status is logged, returns false and leaves order, widths and sort as
// they were.
bool TMyListView::ApplyStatusBytes(const QByteArray& Bytes)
{
    TListStatus status;
    QString why;
    bool ok = ParseListStatus(Bytes, status, why);
    // A status stored with more columns than the view has now (a column was dropped since) still counts for the
    // columns there are; one with fewer columns is not this view's.
    const int n = Columns()->Count();
    const int stored = int(status.Order.size());
    if (ok && stored < n) {
        why = QStringLiteral("%1 Spalten gespeichert, %2 vorhanden").arg(stored).arg(n);
        ok = false;
    }
    if (ok) {
        std::vector<bool> seen(size_t(stored), false);
        for (int entry : status.Order) {
            // The order must name each place from 0 to stored-1 once: {0, 2, 2} fails on the
            // second 2. Entries below n must also belong to a present column.
            if (entry < 0 || entry >= stored || seen[size_t(entry)] || (entry < n && IndexFromOrgIndex(entry) < 0)) {
                why = QStringLiteral("Spaltenfolge ungültig");
                ok = false;
                break;
            }
            seen[size_t(entry)] = true;
        }
    }
    if (ok && status.SortColumn >= stored) {
        why = QStringLiteral("Sortierspalte %1 gibt es nicht").arg(status.SortColumn);
        ok = false;
    }
    if (ok && status.SortColumn >= n)
        status.SortColumn = -1; // sorted by a column the view no longer has
    // Dropping the entries of missing columns keeps the others in sequence: {3, 0, 2, 1} with
    // three columns becomes {0, 2, 1}.
    std::erase_if(status.Order, [n](int entry) { return entry >= n; });
    if (!ok) {
        qWarning().noquote() << QStringLiteral("Spaltenstatus von %1 nicht gelesen: %2").arg(objectName(), why);
        update();
        return false;
    }

    // Called for its side effect of putting the columns in load order, which RecallOrder below
    // relies on; the order it remembers is then replaced by the stored one.
    SaveOrder();
    if (FSortedColumns)
        FSavedOrder = status.Order;
    ApplyWidths(status.Widths);
    // The stored sort column, as a click would set it, but in the stored direction.
    if (status.SortColumn >= 0) {
        if (status.SortColumn != FSortColumn) {
            if (FSortColumn >= 0)
                if (const int old = IndexFromOrgIndex(FSortColumn); old >= 0)
                    Column(old)->SetImageIndex(-2);
            FSortColumn = status.SortColumn;
        }
    } else if (FSortColumn <= 0) {
        FSortColumn = FDefaultSort;
    }
    FSortInverse = status.SortInverse;
    RecallOrder();
    SortStep();
    update();
    return true;
}

void TMyListView::ApplyWidths(const std::vector<std::pair<int, int>>& Widths)
{
    Columns()->BeginUpdate();
    // Pairs stored for columns that no longer exist find no index and are passed over.
    for (int i = 0; i < int(Widths.size()); ++i)
        if (const int index = IndexFromOrgIndex(i); index >= 0) {
            Column(index)->SetWidth(Widths[size_t(i)].first);
            Column(index)->SetOldWidth(Widths[size_t(i)].second);
        }
    Columns()->EndUpdate();
    UpdateColumns();
}

void TMyListView::WriteStatus(TMyMemIniFile& IniFile)
{
    const QByteArray bytes = StatusBytes();
    IniFile.WriteData(StateOwnerName(), StateName(), bytes.constData(), int(bytes.size()));
}

// A missing or empty entry is no error: the view keeps its present columns and no warning is
// logged.
void TMyListView::ReadStatus(TMyMemIniFile& IniFile)
{
    const QString text = IniFile.ReadString(StateOwnerName(), StateName(), QString());
    if (text.isEmpty()) {
        update();
        return;
    }
    // The text is checked whole: an odd length or a stray character is a damaged value, not a shorter one.
    bool hex = text.size() % 2 == 0;
    // QByteArray::fromHex skips characters that are not hex digits, so a damaged text would
    // otherwise turn into different bytes without notice.
    for (QChar c : text)
        hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'));
    if (!hex) {
        qWarning().noquote()
            << QStringLiteral("Spaltenstatus von %1 nicht gelesen: keine Hexadezimalzahl").arg(objectName());
        update();
        return;
    }
    ApplyStatusBytes(QByteArray::fromHex(text.toLatin1()));
}
