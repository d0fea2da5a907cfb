// The list view's data: groups, columns, rows with their sub-item texts, and the icon options.
#pragma once

#include "foundation/objpool.h"
#include "platform/gdiplus/gpstringformat.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class TMyCustomListView;
class TMyListItems;
class TMyListColumns;
class TMyListGroups;

enum TMySortType { stNone, stData, stText, stBoth, stIndex };
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TIconArrangement { iaTop, iaLeft };
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };

enum TListGroupState {
    lgsNormal,
    lgsHidden,
    lgsCollapsed,
    lgsNoHeader,
    lgsCollapsible,
    lgsFocused,
    lgsSelected,
    lgsSubseted,
    lgsSubSetLinkFocused,
};
// One bit per member, in declaration order.
using TListGroupStateSet = uint32_t;
constexpr TListGroupStateSet GroupStateBit(TListGroupState State)
{
    return 1u << State;
}

// A group of rows. Groups are kept, numbered and named by the rows, but the view never shows them.
class TMyListGroup {
public:
    explicit TMyListGroup(TMyListGroups* Collection);

    QString Header() const { return FHeader; }
    void SetHeader(const QString& Value) { FHeader = Value; }
    QString Footer() const { return FFooter; }
    void SetFooter(const QString& Value) { FFooter = Value; }
    QString Subtitle() const { return FSubtitle; }
    void SetSubtitle(const QString& Value) { FSubtitle = Value; }
    int GroupID() const { return FGroupID; }
    // Ignored when another group already has the id; the rows of the old id follow the group.
    void SetGroupID(int Value);
    TListGroupStateSet State() const { return FState; }
    void SetState(TListGroupStateSet Value) { FState = Value; }
    TAlignment HeaderAlign() const { return FHeaderAlign; }
    void SetHeaderAlign(TAlignment Value) { FHeaderAlign = Value; }
    TAlignment FooterAlign() const { return FFooterAlign; }
    void SetFooterAlign(TAlignment Value) { FFooterAlign = Value; }
    int TitleImage() const { return FTitleImage; }
    void SetTitleImage(int Value) { FTitleImage = Value; }
    int Index() const;
    // The header, or the default display name when it is empty.
    QString DisplayName() const;
    // Header, footer, state, alignments and subtitle; not the id, not the title image.
    void Assign(const TMyListGroup& Source);

private:
    TMyListGroups* FCollection;
    QString FHeader;
    QString FFooter;
    int FGroupID = 0;
    TListGroupStateSet FState = GroupStateBit(lgsNormal);
    TAlignment FHeaderAlign = taLeftJustify;
    TAlignment FFooterAlign = taLeftJustify;
    QString FSubtitle;
    int FTitleImage = -1;
};

class TMyListGroups {
public:
    explicit TMyListGroups(TMyCustomListView* Owner);

    TMyCustomListView* Owner() const { return FOwner; }
    int Count() const { return FGroups.Count(); }
    TMyListGroup* Items(int Index) const { return FGroups.Items(Index); }
    TMyListGroup* operator[](int Index) const { return Items(Index); }
    int IndexOf(const TMyListGroup* Group) const { return FGroups.IndexOf(const_cast<TMyListGroup*>(Group)); }
    // The smallest id of 0 or more that no group uses.
    int NextGroupID() const;
    TMyListGroup* Add();
    // Rows of the deleted group go to group -1 (outside owner data).
    void Delete(int Index);
    void Clear();

private:
    TMyCustomListView* FOwner;
    TObjPool<TMyListGroup> FGroups{true, false};
};

// One column of the report view. OrderTag names the model column whose texts it shows (0 the caption, n the
// sub-item n - 1); the collection order is the order on screen.
class TMyListColumn {
public:
    // Without a collection: a stand-alone column (the defaults, nothing is told).
    explicit TMyListColumn(TMyListColumns* Collection = nullptr);

    TMyListColumns* Collection() const { return FCollection; }
    int Index() const;
    // Moves the column within the collection; the screen order follows.
    void SetIndex(int Value);

    TAlignment Alignment() const { return FAlignment; }
    // Ignored for the column at index 0, which stays left-aligned.
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    // 0 is fetched from the screen first; -1 fits the widest text, -2 the widest text and the header.
    int Width() const;
    // A width of 0 or more is clamped to MinWidth and a MaxWidth above 0; -1 and -2 pass.
    void SetWidth(int Value);
    int WidthType() const { return FWidth; }
    int OldWidth() const { return FOldWidth; }
    void SetOldWidth(int Value) { FOldWidth = Value; }
    int OrderTag() const { return FOrderTag; }
    int OrgIndex() const { return FOrgIndex; }
    void SetOrgIndex(int Value) { FOrgIndex = Value; }
    int OrgWidth() const { return FOrgWidth; }
    void SetOrgWidth(int Value) { FOrgWidth = Value; }
    int NewIndex() const { return FNewIndex; }
    void SetNewIndex(int Value) { FNewIndex = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    int ColumnID() const { return FColumnID; }
    void SetColumnID(int Value) { FColumnID = Value; }
    QString DisplayName() const;
    // Copies every field but Tag and the parked automatic width, without telling the screen.
    void Assign(const TMyListColumn& Source);

private:
    friend class TMyListColumns;
    friend class TMyListItems;
    friend class TMyCustomListView;
    void Changed();

    TMyListColumns* FCollection;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = false;
    QString FCaption;
    int FMaxWidth = 0;
    int FMinWidth = 0;
    int FImageIndex = -1;
    int FPrivateWidth = 0;
    int FWidth = 50;
    int FOldWidth = 0;
    int FOrderTag = 0;
    int FTag = 0;
    int FColumnID = 0;
    int FOrgIndex = 0;
    int FOrgWidth = 0;
    int FNewIndex = 0;
};

class TMyListColumns {
public:
    explicit TMyListColumns(TMyCustomListView* Owner);

    TMyCustomListView* Owner() const { return FOwner; }
    int Count() const { return FColumns.Count(); }
    TMyListColumn* Items(int Index) const { return FColumns.Items(Index); }
    TMyListColumn* operator[](int Index) const { return Items(Index); }
    int IndexOf(const TMyListColumn* Column) const { return FColumns.IndexOf(const_cast<TMyListColumn*>(Column)); }
    // A new last column (OrderTag and OrgIndex = the count before); a sorting view keeps the user's order.
    TMyListColumn* Add();
    void Delete(int Index);
    void Clear();
    // Changes inside are pushed to the screen once at the outermost end.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // Renumbers OrderTag by collection index and rebuilds the screen's columns; RecordOriginals also takes
    // OrgIndex and OrgWidth from the new places.
    void RebuildColumns(bool RecordOriginals);
    // Orders the collection and the screen alike; the view then reads the order back (OnColumnDragged).
    void SortColumns(const std::function<int(const TMyListColumn*, const TMyListColumn*)>& Compare);
    static int CompareByOrgIndex(const TMyListColumn* A, const TMyListColumn* B) { return A->FOrgIndex - B->FOrgIndex; }
    static int CompareByNewIndex(const TMyListColumn* A, const TMyListColumn* B) { return A->FNewIndex - B->FNewIndex; }

private:
    friend class TMyListColumn;
    friend class TMyCustomListView;
    // Tells the view that one column (or, for nullptr, all) changed.
    void Changed(TMyListColumn* Column);
    void MoveColumn(int From, int To);

    TMyCustomListView* FOwner;
    TObjPool<TMyListColumn> FColumns{true, false};
    int FUpdateCount = 0;
    bool FPendingAll = false;
};

class TMyListItem;

// The sub-item texts of one row; text i is shown in model column i + 1, each with its own image index.
class TSubItems {
public:
    explicit TSubItems(TMyListItem* Owner) : FOwner(Owner) {}

    int Count() const { return int(FStrings.size()); }
    QString operator[](int Index) const { return FStrings.at(Index); }
    QString Strings(int Index) const { return FStrings.at(Index); }
    void SetStrings(int Index, const QString& Value);
    const QStringList& List() const { return FStrings; }
    int Add(const QString& S);
    void Insert(int Index, const QString& S);
    void Delete(int Index);
    void Clear();
    void Assign(const QStringList& Strings);
    int ImageIndex(int Index) const { return FImageIndices.value(Index, -1); }
    void SetImageIndex(int Index, int Value);
    // The whole item list's update state.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TMyCustomListView;
    void Refresh(int FirstString, int LastString);

    TMyListItem* FOwner;
    QStringList FStrings;
    QList<int> FImageIndices;
};

// One row. It belongs to its item list from creation to deletion.
class TMyListItem {
public:
    explicit TMyListItem(TMyListItems* Owner);
    virtual ~TMyListItem();

    TMyListItems* Owner() const { return FOwner; }
    TMyCustomListView* ListView() const;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    // Reads the stored flag, with or without check boxes.
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    void* Data() const { return FData; }
    void SetData(void* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int Value);
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int Value);
    int SortIndex() const { return FSortIndex; }
    void SetSortIndex(int Value);
    int GroupID() const { return FGroupID; }
    void SetGroupID(int Value) { FGroupID = Value; }
    TSubItems& SubItems() { return FSubItems; }
    const TSubItems& SubItems() const { return FSubItems; }
    void SetSubItems(const QStringList& Value) { FSubItems.Assign(Value); }
    int SubItemImages(int Index) const { return FSubItems.ImageIndex(Index); }
    void SetSubItemImages(int Index, int Value) { FSubItems.SetImageIndex(Index, Value); }
    bool Deleting() const { return FDeleting; }

    bool Selected() const;
    void SetSelected(bool Value);
    bool Focused() const;
    void SetFocused(bool Value);
    bool Cut() const { return FCut; }
    void SetCut(bool Value);
    bool DropTarget() const { return FDropTarget; }
    void SetDropTarget(bool Value);
    int Index() const;

    // Each answers False and changes nothing unless the view sorts by index.
    bool MoveUp();
    bool MoveDown();
    bool MoveFirst();
    bool MoveLast();

    // Removes the row and frees the item; not for the owner-data stand-in.
    void Delete();
    void MakeVisible(bool PartialOK);
    // Repaints the row.
    void Update();
    bool EditCaption();
    void CancelEdit();
    // In view coordinates; empty when the row is not laid out.
    QRect DisplayRect(TDisplayCode Code) const;
    // Caption, data, image, indent, sort index, overlay, state, sub-items, check state.
    virtual void Assign(const TMyListItem& Source);

private:
    friend class TMyListItems;
    friend class TSubItems;
    friend class TMyCustomListView;
    bool MoveBy(int64_t NewIndex);
    // Stores a value that only the row's look depends on and repaints the row.
    void SetShownValue(int& Field, int Value);
    // Tells the view that model columns First..Last of this row changed.
    void Changed(int FirstColumn, int LastColumn) const;

    TMyListItems* FOwner;
    TSubItems FSubItems;
    int FImageIndex = 0;
    int FIndent = 0;
    int FIndex = -1; // the row of the owner-data stand-in; a hint of the own row otherwise
    int FSortIndex = 0;
    int FOverlayIndex = -1;
    int FStateIndex = -1;
    QString FCaption;
    bool FDeleting = false;
    bool FProcessedDeleting = false;
    bool FChecked = false;
    bool FCut = false;
    bool FDropTarget = false;
    void* FData = nullptr;
    int FGroupID = 0;
};

// The rows in their order. The list owns its items; deleting a row frees its item.
class TMyListItems {
public:
    explicit TMyListItems(TMyCustomListView* Owner);
    ~TMyListItems();

    TMyCustomListView* Owner() const { return FOwner; }
    int Count() const;
    // Owner data only: the number of rows the events serve.
    void SetCount(int Value);
    // Nil for a row that does not exist; in owner data the stand-in filled for that row.
    TMyListItem* Item(int Index) const;
    TMyListItem* operator[](int Index) const { return Item(Index); }
    void SetItem(int Index, const TMyListItem& Value);
    int IndexOf(const TMyListItem* Value) const;
    TMyListItem* Add() { return AddItem(nullptr, -1); }
    TMyListItem* Insert(int Index) { return AddItem(nullptr, Index); }
    // A nil item is created by the view; a negative index appends.
    TMyListItem* AddItem(TMyListItem* Item, int Index);
    void Delete(int Index);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    void Assign(const TMyListItems& Source);

private:
    friend class TMyListItem;
    friend class TMyCustomListView;
    // Puts the rows into the given order (a permutation of the rows) and renews their row hints.
    void ApplyOrder(const std::vector<TMyListItem*>& Rows);
    void RemoveRow(TMyListItem* Item);

    TMyCustomListView* FOwner;
    TObjPool<TMyListItem> FRows{true, false};
    int FOwnerDataCount = 0;
    int FUpdateCount = 0;
    mutable bool FHintsValid = true;
};

class TMyIconOptions {
public:
    // Raises EInvalidOperation "Ungültiger Besitzer" without a view.
    explicit TMyIconOptions(TMyCustomListView* ListView);

    TIconArrangement Arrangement() const { return FArrangement; }
    void SetArrangement(TIconArrangement Value);
    bool AutoArrange() const { return FAutoArrange; }
    void SetAutoArrange(bool Value);
    bool WrapText() const { return FWrapText; }
    void SetWrapText(bool Value);

private:
    TMyCustomListView* FListView;
    TIconArrangement FArrangement = iaTop;
    bool FAutoArrange = false;
    bool FWrapText = true;
};
