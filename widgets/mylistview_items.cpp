// The list view's groups, columns, rows and icon options, and what each change tells the view.
#include "widgets/mylistview_items.h"

#include "foundation/errors.h"
#include "widgets/mylistview.h"

#include <QHeaderView>
#include <QTreeView>

#include <climits>

// ---------------------------------------------------------------- groups

TMyListGroup::TMyListGroup(TMyListGroups* Collection) : FCollection(Collection)
{
    // Add() puts the group into the pool only after this constructor has run, so NextGroupID()
    // looks at the older groups alone. Without a collection the id stays 0.
    if (FCollection)
        FGroupID = FCollection->NextGroupID();
}

void TMyListGroup::SetGroupID(int Value)
{
    if (Value == FGroupID)
        return;
    if (FCollection) {
        for (int i = 0; i < FCollection->Count(); ++i)
            if (FCollection->Items(i) != this && FCollection->Items(i)->FGroupID == Value)
                return;
    }
    // Rows refer to their group by number, not by pointer, so the old id is needed to find them:
    // when group 2 becomes 7, each row with 2 gets 7. Owner data has no stored rows to renumber,
    // so the loop is skipped there.
    const int old = FGroupID;
    FGroupID = Value;
    if (FCollection && FCollection->Owner() && !FCollection->Owner()->OwnerData()) {
        TMyListItems* items = FCollection->Owner()->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (TMyListItem* item = items->Item(i); item->GroupID() == old)
                item->SetGroupID(Value);
    }
}

int TMyListGroup::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

QString TMyListGroup::DisplayName() const
{
    return FHeader.isEmpty() ? QStringLiteral("TMyListGroup") : FHeader;
}

void TMyListGroup::Assign(const TMyListGroup& Source)
{
    SetHeader(Source.FHeader);
    SetFooter(Source.FFooter);
    SetState(Source.FState);
    SetHeaderAlign(Source.FHeaderAlign);
    SetFooterAlign(Source.FFooterAlign);
    SetSubtitle(Source.FSubtitle);
}

TMyListGroups::TMyListGroups(TMyCustomListView* Owner) : FOwner(Owner) {}

int TMyListGroups::NextGroupID() const
{
    int candidate = 0;
    // Groups are not sorted by id, so every hit starts the scan again from the first group. With
    // the ids 1, 0 the second group rejects 0, the restart then meets 1 at once, and the next full
    // pass finds no 2, which is returned.
    for (int i = 0; i < Count();) {
        if (Items(i)->GroupID() == candidate) {
            ++candidate;
            i = 0;
        } else {
            ++i;
        }
    }
    return candidate;
}

TMyListGroup* TMyListGroups::Add()
{
    auto* group = new TMyListGroup(this);
    FGroups.Add(group);
    return group;
}

void TMyListGroups::Delete(int Index)
{
    // The loop reads the id from the group for each row, so the group may leave the pool only
    // after the loop.
    TMyListGroup* group = Items(Index);
    if (FOwner && !FOwner->OwnerData()) {
        TMyListItems* items = FOwner->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (TMyListItem* item = items->Item(i); item->GroupID() == group->GroupID())
                item->SetGroupID(-1);
    }
    FGroups.Delete(Index);
}

void TMyListGroups::Clear()
{
    // Each group goes through Delete(), so its rows are moved to -1 as well; going from the end
    // keeps the remaining indices valid.
    while (Count() > 0)
        Delete(Count() - 1);
}

// ---------------------------------------------------------------- columns

TMyListColumn::TMyListColumn(TMyListColumns* Collection) : FCollection(Collection)
{
    if (FCollection) {
        // The column is not in the collection yet, so the count is its future index: the third
        // column gets 2 for both fields.
        FOrderTag = FCollection->Count();
        FOrgIndex = FOrderTag;
    }
}

int TMyListColumn::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void TMyListColumn::SetIndex(int Value)
{
    const int from = Index();
    // Only a real move between existing places goes on: with three columns the targets 0 to 2
    // pass. A stand-alone column has no collection and stops here too.
    if (!FCollection || from < 0 || Value == from || Value < 0 || Value >= FCollection->Count())
        return;
    FCollection->MoveColumn(from, Value);
}

void TMyListColumn::SetAlignment(TAlignment Value)
{
    // A stand-alone column has index -1, so the rule for the first column does not catch it and it
    // accepts any alignment.
    if (Index() == 0 || Value == FAlignment)
        return;
    FAlignment = Value;
    // The collection is told directly, not through Changed(): alignment has no effect on text
    // widths, so automatic columns need no new measuring.
    if (FCollection)
        FCollection->Changed(this);
}

void TMyListColumn::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    if (FCollection && FCollection->Owner())
        FCollection->Owner()->DoAutoSize();
    Changed();
}

void TMyListColumn::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    Changed();
}

void TMyListColumn::SetImageIndex(int Value)
{
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    Changed();
}

void TMyListColumn::SetMaxWidth(int Value)
{
    if (Value == FMaxWidth)
        return;
    // Only the limit is stored here. FWidth is left as it is, and SetWidth() applies the limit to
    // the next width it is given.
    FMaxWidth = Value;
    if (FCollection)
        FCollection->Changed(this);
}

void TMyListColumn::SetMinWidth(int Value)
{
    if (Value == FMinWidth)
        return;
    FMinWidth = Value;
    if (FCollection)
        FCollection->Changed(this);
}

int TMyListColumn::Width() const
{
    // FWidth 0 stands for "unknown". The header counts its sections by model column, so FOrderTag
    // is asked for and not Index(), which differs once columns have been moved.
    if (FWidth == 0 && FCollection && FCollection->Owner()) {
        // Not known yet: the screen's width is taken and kept.
        const int shown = FCollection->Owner()->Header()->sectionSize(FOrderTag);
        // The method is const to its callers but caches the answer. If the header reports 0, the
        // width stays unknown and is asked for again next time.
        const_cast<TMyListColumn*>(this)->FWidth = shown;
    }
    return FWidth;
}

void TMyListColumn::SetWidth(int Value)
{
    if (Value == FWidth)
        return;
    // Negative values name a kind of automatic width and not pixels, so the limits must not touch
    // them. With a minimum of 30 and a maximum of 100, 20 becomes 30, 150 becomes 100 and -1 stays
    // -1.
    if (Value >= 0) {
        if (Value < FMinWidth)
            Value = FMinWidth;
        else if (FMaxWidth > 0 && Value > FMaxWidth)
            Value = FMaxWidth;
    }
    FWidth = Value;
    Changed();
}

QString TMyListColumn::DisplayName() const
{
    return FCaption.isEmpty() ? QStringLiteral("TMyListColumn") : FCaption;
}

void TMyListColumn::Assign(const TMyListColumn& Source)
{
    // The fields are written directly and not through the setters, so neither the width limits nor
    // the alignment rule for the first column is applied to the copied values.
    FAlignment = Source.FAlignment;
    FAutoSize = Source.FAutoSize;
    FCaption = Source.FCaption;
    FImageIndex = Source.FImageIndex;
    FMaxWidth = Source.FMaxWidth;
    FMinWidth = Source.FMinWidth;
    FWidth = Source.FWidth;
    FOldWidth = Source.FOldWidth;
    FOrderTag = Source.FOrderTag;
    FColumnID = Source.FColumnID;
    FOrgIndex = Source.FOrgIndex;
    FOrgWidth = Source.FOrgWidth;
    FNewIndex = Source.FNewIndex;
}

void TMyListColumn::Changed()
{
    if (!FCollection)
        return;
    // An automatic width depends on the others' texts, so then every column is pushed again.
    bool anyAutomatic = false;
    for (int i = 0; i < FCollection->Count(); ++i)
        anyAutomatic = anyAutomatic || FCollection->Items(i)->FWidth < 0;
    FCollection->Changed(anyAutomatic ? nullptr : this);
}

TMyListColumns::TMyListColumns(TMyCustomListView* Owner) : FOwner(Owner) {}

TMyListColumn* TMyListColumns::Add()
{
    auto* column = new TMyListColumn(this);
    FColumns.Add(column);
    if (FOwner) {
        FOwner->ColumnCountChanged();
        // RebuildColumns() renumbers every FOrderTag, so the order has to be saved before it and
        // recalled after it.
        FOwner->SaveOrder();
        RebuildColumns(false);
        FOwner->RecallOrder();
    }
    return column;
}

void TMyListColumns::Delete(int Index)
{
    // The remaining columns keep their old tags until RebuildColumns() closes the gap: after the
    // middle one of 0, 1, 2 is deleted, the tags 0, 2 become 0, 1.
    FColumns.Delete(Index);
    if (FOwner) {
        FOwner->ColumnCountChanged();
        RebuildColumns(false);
    }
}

void TMyListColumns::Clear()
{
    if (Count() == 0)
        return;
    FColumns.Clear();
    if (FOwner)
        FOwner->ColumnCountChanged();
}

void TMyListColumns::EndUpdate()
{
    // A surplus call is ignored, so the count never drops below zero here. Inner levels only count
    // down, and the outermost one pushes only if something was held back.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FPendingAll) {
        FPendingAll = false;
        if (FOwner)
            FOwner->UpdateColumns();
    }
}

void TMyListColumns::Changed(TMyListColumn* Column)
{
    if (!FOwner)
        return;
    if (FUpdateCount > 0) {
        // Which column changed is not remembered, so a single change inside an update also ends in
        // a push of all columns.
        FPendingAll = true;
        return;
    }
    if (Column)
        FOwner->UpdateColumn(IndexOf(Column));
    else
        FOwner->UpdateColumns();
}

void TMyListColumns::MoveColumn(int From, int To)
{
    // Each column takes its tag along, so the texts stay with their column and only the order
    // differs. Moving the first of the columns tagged 0, 1, 2 to the end gives the order 1, 2, 0.
    FColumns.Move(From, To);
    if (!FOwner)
        return;
    std::vector<int> tags;
    for (int i = 0; i < Count(); ++i)
        tags.push_back(Items(i)->FOrderTag);
    FOwner->SetColumnOrderArray(tags);
}

void TMyListColumns::RebuildColumns(bool RecordOriginals)
{
    if (!FOwner)
        return;
    // The update bracket holds back pushes while tags and order do not match yet.
    BeginUpdate();
    // The old tags must be read before the next loop overwrites them, as they are the only record
    // of the previous order used here.
    std::vector<int> tags;
    for (int i = 0; i < Count(); ++i)
        tags.push_back(Items(i)->FOrderTag);
    for (int i = 0; i < Count(); ++i) {
        TMyListColumn* column = Items(i);
        column->FOrderTag = i;
        if (RecordOriginals) {
            column->FOrgIndex = i;
            // Width() is used and not FWidth, so that a width still unknown is fetched from the
            // header before it is recorded.
            column->FOrgWidth = column->Width();
        }
    }
    // Tags of deleted columns no longer exist: only a permutation of the new tags is shown.
    std::vector<int> order;
    // The used marks keep out duplicate tags, and new tags that were not named go to the end. With
    // three columns and the old tags 2, 0, 3, the 3 is out of range and 1 is missing, so the order
    // is 2, 0, 1.
    std::vector<bool> used(size_t(Count()), false);
    for (int tag : tags)
        if (tag >= 0 && tag < Count() && !used[size_t(tag)]) {
            used[size_t(tag)] = true;
            order.push_back(tag);
        }
    for (int i = 0; i < Count(); ++i)
        if (!used[size_t(i)])
            order.push_back(i);
    FOwner->SetColumnOrderArray(order);
    // Nothing above may have called Changed(), so the push is requested by hand; otherwise
    // EndUpdate() could do nothing. Inside an outer update it waits for the outer end.
    FPendingAll = true;
    EndUpdate();
}

void TMyListColumns::SortColumns(const std::function<int(const TMyListColumn*, const TMyListColumn*)>& Compare)
{
    if (Count() > 1)
        FColumns.Sort([&](const TMyListColumn* a, const TMyListColumn* b) { return Compare(a, b); });
    if (!FOwner)
        return;
    // Unlike RebuildColumns(), sorting keeps the tags, so each column goes on showing the same
    // texts in its new place.
    std::vector<int> tags;
    for (int i = 0; i < Count(); ++i)
        tags.push_back(Items(i)->FOrderTag);
    FOwner->SetColumnOrderArray(tags);
    FOwner->FUpdatingColumnOrder = true;
    FOwner->UpdateColumnOrder();
}

// ---------------------------------------------------------------- sub-items

void TSubItems::SetStrings(int Index, const QString& Value)
{
    // Only existing texts can be replaced; the list does not grow here. An index equal to the
    // count raises the error and needs Add() or Insert().
    if (Index < 0 || Index >= Count())
        throw EListError(errmsg::ListIndexError(), Index);
    if (FStrings[Index] == Value)
        return;
    FStrings[Index] = Value;
    Refresh(Index, Index);
}

int TSubItems::Add(const QString& S)
{
    FStrings.append(S);
    FImageIndices.append(-1);
    Refresh(Count() - 1, Count() - 1);
    return Count() - 1;
}

void TSubItems::Insert(int Index, const QString& S)
{
    // An index equal to the count is allowed and appends.
    if (Index < 0 || Index > Count())
        throw EListError(errmsg::ListIndexError(), Index);
    FStrings.insert(Index, S);
    FImageIndices.insert(Index, -1);
    // Every text from this place on has moved one column to the right, so the refresh runs to the
    // last one.
    Refresh(Index, Count() - 1);
}

void TSubItems::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EListError(errmsg::ListIndexError(), Index);
    FStrings.removeAt(Index);
    FImageIndices.removeAt(Index);
    // After the removal Count() is the old index of the last text, so the column that has just
    // become empty is refreshed too. Deleting text 1 of three refreshes strings 1 to 2, which are
    // columns 2 to 3.
    Refresh(Index, Count());
}

void TSubItems::Clear()
{
    FStrings.clear();
    FImageIndices.clear();
    // Column 0 holds the caption and is unaffected, so the change starts at 1; INT_MAX leaves the
    // end open.
    if (FOwner)
        FOwner->Changed(1, INT_MAX);
}

void TSubItems::Assign(const QStringList& Strings)
{
    FStrings = Strings;
    // The source brings texts only, so each one starts with no image, and the images of the old
    // texts do not carry over.
    FImageIndices = QList<int>(Strings.size(), -1);
    Refresh(0, Count());
}

void TSubItems::SetImageIndex(int Index, int Value)
{
    if (Index < 0)
        return;
    // An image may be set before its text exists. With one entry stored, index 3 adds three
    // entries of -1 first, and the texts stay untouched.
    while (FImageIndices.size() <= Index)
        FImageIndices.append(-1);
    if (FImageIndices[Index] == Value)
        return;
    FImageIndices[Index] = Value;
    Refresh(Index, Index);
}

void TSubItems::BeginUpdate()
{
    // The first FOwner is the row and the second its item list, so the update count is shared by
    // all rows. A sub-item list without a row does nothing.
    if (FOwner && FOwner->FOwner)
        FOwner->FOwner->BeginUpdate();
}

void TSubItems::EndUpdate()
{
    if (FOwner && FOwner->FOwner)
        FOwner->FOwner->EndUpdate();
}

void TSubItems::Refresh(int FirstString, int LastString)
{
    if (!FOwner)
        return;
    // String i lives in model column i + 1, hence the shift by one.
    FOwner->Changed(FirstString + 1, LastString == INT_MAX ? INT_MAX : LastString + 1);
    // A column that fits its widest text follows the new text.
    TMyCustomListView* view = FOwner->ListView();
    if (!view || FOwner == view->FTempItem.get() || view->ViewStyle() != vsReport || view->Items()->UpdateCount() > 0)
        return;
    // The loop counts model columns, while UpdateColumn() takes the place in the collection;
    // GetColumnFromTag() finds the column that shows the text, wherever it has been moved.
    for (int c = FirstString + 1; c <= LastString + 1 && c < view->Columns()->Count(); ++c)
        if (TMyListColumn* column = view->GetColumnFromTag(c); column && column->WidthType() == -1)
            view->UpdateColumn(column->Index());
}

// ---------------------------------------------------------------- items

TMyListItem::TMyListItem(TMyListItems* Owner) : FOwner(Owner), FSubItems(this) {}

TMyListItem::~TMyListItem()
{
    // From here on Delete() returns at once, so a call made during destruction cannot free the
    // item a second time.
    FDeleting = true;
}

TMyCustomListView* TMyListItem::ListView() const
{
    // The list's destructor clears FOwner in its rows, so callers have to expect null here.
    return FOwner ? FOwner->Owner() : nullptr;
}

void TMyListItem::Changed(int FirstColumn, int LastColumn) const
{
    if (TMyCustomListView* view = ListView(); view && this != view->FTempItem.get())
        view->RowChanged(this, FirstColumn, LastColumn);
}

void TMyListItem::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    Changed(0, 0);
    TMyCustomListView* view = ListView();
    if (!view || this == view->FTempItem.get())
        return;
    view->Change(this, ctText);
    if (view->ViewStyle() == vsReport && view->Columns()->Count() > 0 && view->Column(0)->WidthType() < 0
        && view->Items()->UpdateCount() == 0)
        view->UpdateColumns();
    // The sort comes last because it needs the new caption. Inside an item update the sort type is
    // stNone, so many captions can be set without a sort after each; EndUpdate() gives the type
    // back.
    if (view->SortType() == stText || view->SortType() == stBoth)
        view->AlphaSort();
}

void TMyListItem::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    Changed(0, 0);
    // The flag is stored and the row repainted in any case, but the state change is reported only
    // when the view has check boxes.
    if (TMyCustomListView* view = ListView(); view && this != view->FTempItem.get() && view->Checkboxes())
        view->Change(this, ctState);
}

void TMyListItem::SetData(void* Value)
{
    if (Value == FData)
        return;
    // Only the pointer is stored, and the item never frees what it points to. The data is not
    // drawn, so no repaint follows, just a sort if the view orders by data.
    FData = Value;
    TMyCustomListView* view = ListView();
    if (view && this != view->FTempItem.get() && (view->SortType() == stData || view->SortType() == stBoth))
        view->AlphaSort();
}

void TMyListItem::SetShownValue(int& Field, int Value)
{
    if (Value == Field)
        return;
    Field = Value;
    Changed(0, 0);
}

void TMyListItem::SetImageIndex(int Value)
{
    SetShownValue(FImageIndex, Value);
}

void TMyListItem::SetIndent(int Value)
{
    SetShownValue(FIndent, Value);
}

void TMyListItem::SetOverlayIndex(int Value)
{
    SetShownValue(FOverlayIndex, Value);
}

void TMyListItem::SetStateIndex(int Value)
{
    if (Value == FStateIndex)
        return;
    FStateIndex = Value;
    // With check boxes the state image is the box: 1 is the ticked one, anything else the empty one.
    TMyCustomListView* view = ListView();
    if (view && view->Checkboxes())
        FChecked = Value == 1;
    Changed(0, 0);
}

void TMyListItem::SetSortIndex(int Value)
{
    if (Value == FSortIndex)
        return;
    FSortIndex = Value;
    TMyCustomListView* view = ListView();
    if (view && this != view->FTempItem.get() && view->SortType() == stIndex)
        view->IndexSort();
}

bool TMyListItem::Selected() const
{
    TMyCustomListView* view = ListView();
    return view && view->SelectionHas(Index());
}

void TMyListItem::SetSelected(bool Value)
{
    if (TMyCustomListView* view = ListView())
        view->SelectRow(Index(), Value);
}

bool TMyListItem::Focused() const
{
    TMyCustomListView* view = ListView();
    return view && Index() >= 0 && view->CurrentRow() == Index();
}

void TMyListItem::SetFocused(bool Value)
{
    if (TMyCustomListView* view = ListView())
        view->SetCurrentRow(Value ? Index() : -1, Index());
}

void TMyListItem::SetCut(bool Value)
{
    FCut = Value;
    Changed(0, INT_MAX);
}

void TMyListItem::SetDropTarget(bool Value)
{
    FDropTarget = Value;
    Changed(0, INT_MAX);
}

int TMyListItem::Index() const
{
    TMyCustomListView* view = ListView();
    if (view && this == view->FTempItem.get())
        return FIndex;
    return FOwner ? FOwner->IndexOf(this) : -1;
}

bool TMyListItem::MoveBy(int64_t NewIndex)
{
    TMyCustomListView* view = ListView();
    if (!view || view->SortType() != stIndex)
        return false;
    // The sum arrives in 64 bits, so stepping 15 beyond either end of the int range cannot
    // overflow before it is clamped. The field is written directly, so the sort runs even if the
    // number stays the same.
    FSortIndex = int(std::clamp<int64_t>(NewIndex, INT_MIN, INT_MAX));
    view->IndexSort();
    return true;
}

bool TMyListItem::MoveUp()
{
    // 15 below places it between the two rows above it in the 10-step numbering.
    return MoveBy(int64_t(FSortIndex) - 15);
}

bool TMyListItem::MoveDown()
{
    // With the numbers 10, 20, 30 the first row gets 25 and lands between the other two.
    return MoveBy(int64_t(FSortIndex) + 15);
}

bool TMyListItem::MoveFirst()
{
    return MoveBy(0);
}

bool TMyListItem::MoveLast()
{
    return MoveBy(INT_MAX);
}

void TMyListItem::Delete()
{
    TMyCustomListView* view = ListView();
    if (FDeleting || (view && this == view->FTempItem.get()))
        return;
    if (FOwner)
        FOwner->RemoveRow(this);
    else
        delete this;
}

void TMyListItem::MakeVisible(bool PartialOK)
{
    if (TMyCustomListView* view = ListView())
        view->MakeRowVisible(Index(), PartialOK);
}

void TMyListItem::Update()
{
    Changed(0, INT_MAX);
}

bool TMyListItem::EditCaption()
{
    TMyCustomListView* view = ListView();
    return view && view->EditRow(Index());
}

void TMyListItem::CancelEdit()
{
    if (TMyCustomListView* view = ListView())
        view->CancelRowEdit();
}

QRect TMyListItem::DisplayRect(TDisplayCode Code) const
{
    TMyCustomListView* view = ListView();
    return view ? view->RowRect(Index(), Code) : QRect();
}

void TMyListItem::Assign(const TMyListItem& Source)
{
    SetCaption(Source.FCaption);
    SetData(Source.FData);
    SetImageIndex(Source.FImageIndex);
    SetIndent(Source.FIndent);
    // The number is written directly, as SetSortIndex() could move the row while the copy is half
    // done.
    FSortIndex = Source.FSortIndex;
    SetOverlayIndex(Source.FOverlayIndex);
    SetStateIndex(Source.FStateIndex);
    FSubItems.Assign(Source.FSubItems.List());
    // This has to follow SetStateIndex(), which derives the flag from the state image when the
    // view has check boxes; the source's own flag then has the last word.
    SetChecked(Source.FChecked);
}

// ---------------------------------------------------------------- item list

TMyListItems::TMyListItems(TMyCustomListView* Owner) : FOwner(Owner) {}

TMyListItems::~TMyListItems()
{
    // The view is going: nothing is told any more.
    FOwner = nullptr;
    // The pool is destroyed only after this body, so items that are still alive by then must
    // already find no list and no view.
    for (TMyListItem* item : FRows.List())
        item->FOwner = nullptr;
}

int TMyListItems::Count() const
{
    return FOwner && FOwner->OwnerData() ? FOwnerDataCount : FRows.Count();
}

void TMyListItems::SetCount(int Value)
{
    if (!FOwner || !FOwner->OwnerData() || Value < 0 || Value == FOwnerDataCount)
        return;
    // The count changes between the two ResetRows() calls, the first announcing the change and the
    // second closing it, as in Clear().
    FOwner->ResetRows(true);
    FOwnerDataCount = Value;
    FOwner->ResetRows(false);
}

TMyListItem* TMyListItems::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    if (FOwner && FOwner->OwnerData())
        return FOwner->FetchOwnerData(Index, false);
    return FRows.Items(Index);
}

void TMyListItems::SetItem(int Index, const TMyListItem& Value)
{
    if (TMyListItem* item = Item(Index))
        item->Assign(Value);
}

int TMyListItems::IndexOf(const TMyListItem* Value) const
{
    if (!Value)
        return -1;
    // Each item keeps a hint of its row; a stale hint renumbers every row once.
    const std::vector<TMyListItem*>& rows = FRows.List();
    const int hint = Value->FIndex;
    // The hint counts only if this very item stands at that row, so a stale one cannot give a
    // wrong answer. After the first of three rows is deleted, the last has hint 2 with two rows
    // left; renumbering gives it 1.
    if (hint >= 0 && hint < int(rows.size()) && rows[size_t(hint)] == Value)
        return hint;
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->FIndex = int(i);
    // An item from elsewhere is not touched by the renumbering and keeps its old hint, so the
    // comparison is needed once more and answers -1.
    const int found = Value->FIndex;
    return found >= 0 && found < int(rows.size()) && rows[size_t(found)] == Value ? found : -1;
}

TMyListItem* TMyListItems::AddItem(TMyListItem* Item, int Index)
{
    // Owner data stores no rows, so callers get null and an item passed in is not taken over.
    if (FOwner && FOwner->OwnerData())
        return nullptr;
    if (!Item)
        Item = FOwner ? FOwner->CreateListItem() : new TMyListItem(this);
    Item->FOwner = this;
    const int count = FRows.Count();
    // Any index outside the list appends: with three rows, both -1 and 7 become 3.
    if (Index < 0 || Index > count)
        Index = count;
    // The view is told before the row goes in and again afterwards, with the final index already
    // settled, as Qt's models expect of an insertion.
    if (FOwner)
        FOwner->RowsAboutToBeInserted(Index, Index);
    FRows.Insert(Index, Item);
    // The right hint lets Index() answer at once when the view asks about the new row. Rows behind
    // it now have stale hints, which IndexOf() repairs when needed.
    Item->FIndex = Index;
    if (FOwner) {
        FOwner->RowsInserted(Item);
        if (FUpdateCount == 0 && FOwner->SortType() == stIndex)
            FOwner->UpdateSortIndex();
    }
    return Item;
}

void TMyListItems::ApplyOrder(const std::vector<TMyListItem*>& Rows)
{
    // Each row's hint carries its new place, so the pool's sort by it gives exactly this order.
    for (size_t i = 0; i < Rows.size(); ++i)
        Rows[i]->FIndex = int(i);
    // The hints run from 0 to the row count less one, so the difference cannot overflow.
    FRows.Sort([](const TMyListItem* a, const TMyListItem* b) { return a->FIndex - b->FIndex; });
}

void TMyListItems::Delete(int Index)
{
    if (TMyListItem* item = Item(Index))
        item->Delete();
}

void TMyListItems::RemoveRow(TMyListItem* Item)
{
    const int row = IndexOf(Item);
    if (row < 0)
        return;
    if (FOwner && !Item->FProcessedDeleting) {
        // The mark is set before the handler runs, so OnDeletion is raised at most once for an
        // item.
        Item->FProcessedDeleting = true;
        if (FOwner->OnDeletion)
            FOwner->OnDeletion(FOwner, Item);
    }
    if (FOwner)
        FOwner->RowsAboutToBeRemoved(row, row);
    FRows.Remove(row);
    if (FOwner)
        FOwner->RowsRemoved();
    // The item is freed last, when both the list and the view have let go of the row.
    delete Item;
}

void TMyListItems::Clear()
{
    // The stored rows are counted, not Count(), which in owner data gives the number served by
    // events.
    if (FRows.Count() == 0)
        return;
    if (FOwner) {
        // All handlers run, from the last row to the first, before the reset begins, so they still
        // find the rows in the list.
        for (int i = FRows.Count() - 1; i >= 0; --i) {
            TMyListItem* item = FRows.Items(i);
            if (!item->FProcessedDeleting) {
                item->FProcessedDeleting = true;
                if (FOwner->OnDeletion)
                    FOwner->OnDeletion(FOwner, item);
            }
        }
        FOwner->ResetRows(true);
    }
    FRows.Clear();
    if (FOwner)
        FOwner->ResetRows(false);
}

void TMyListItems::BeginUpdate()
{
    // Only the outermost call does the work; a nested one would overwrite the saved sort type with
    // stNone.
    if (++FUpdateCount != 1 || !FOwner)
        return;
    FOwner->FSavedSort = FOwner->FSortType;
    FOwner->FSortType = stNone;
    TMyListColumns* columns = FOwner->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        TMyListColumn* column = columns->Items(i);
        if (column->FWidth < 0) {
            // Automatic widths are always negative, so 0 can mean that nothing is parked.
            column->FPrivateWidth = column->FWidth;
            column->Changed();
        }
    }
    FOwner->UpdatesSwitched(false);
}

void TMyListItems::EndUpdate()
{
    if (FUpdateCount <= 0 || --FUpdateCount != 0 || !FOwner)
        return;
    FOwner->UpdatesSwitched(true);
    // AddItem() gives no sort numbers during an update, so they are made up for before the sort
    // type returns and the order depends on them.
    if (FOwner->FSavedSort == stIndex)
        FOwner->UpdateSortIndex();
    FOwner->SetSortType(FOwner->FSavedSort);
    TMyListColumns* columns = FOwner->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        TMyListColumn* column = columns->Items(i);
        if (column->FPrivateWidth != 0) {
            const int width = column->FPrivateWidth;
            // The parked value is cleared before the column is told, so it no longer counts as
            // parked during that call. If FWidth has changed meanwhile, the automatic width is put
            // back; otherwise Changed() alone has it pushed again.
            column->FPrivateWidth = 0;
            if (column->FWidth != width)
                column->SetWidth(width);
            else
                column->Changed();
        }
    }
}

void TMyListItems::Assign(const TMyListItems& Source)
{
    // Without this test, Clear() would empty the source before it is copied.
    if (&Source == this)
        return;
    Clear();
    for (int i = 0; i < Source.Count(); ++i)
        Add()->Assign(*Source.Item(i));
}

// ---------------------------------------------------------------- icon options

TMyIconOptions::TMyIconOptions(TMyCustomListView* ListView) : FListView(ListView)
{
    // The setters use FListView without a null test and rely on this check.
    if (!ListView)
        throw EInvalidOperation(QStringLiteral("Ungültiger Besitzer"));
}

void TMyIconOptions::SetArrangement(TIconArrangement Value)
{
    if (Value == FArrangement)
        return;
    // SyncStyle() gets no argument, so the new value must be stored before the call; the other two
    // setters follow the same order.
    FArrangement = Value;
    FListView->SyncStyle();
}

void TMyIconOptions::SetAutoArrange(bool Value)
{
    if (Value == FAutoArrange)
        return;
    FAutoArrange = Value;
    FListView->SyncStyle();
}

void TMyIconOptions::SetWrapText(bool Value)
{
    if (Value == FWrapText)
        return;
    FWrapText = Value;
    FListView->SyncStyle();
}
