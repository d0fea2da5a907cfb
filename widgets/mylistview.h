// The program's list view: rows with sub-item columns in report, list or icon style, notifications, custom
// drawing, sorting, and the sorting view that keeps the user's column order, widths and sort in the options file.
#pragma once

#include "foundation/inifile.h"
#include "widgets/mylistview_items.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QHeaderView;
class QItemSelection;
class QItemSelectionModel;
class QListView;
class QMenu;
class QPainter;
class QStackedLayout;
class QTreeView;
class TCustomImageList;
class TMyListModel;
class TMyListTree;
class TMyListIcons;
class TMyListDelegate;
class TMyListHeader;
class TMyListSelection;
template <typename>
class TMyListItemView;

enum TItemState { isNone, isCut, isDropHilited, isFocused, isSelected, isActivating };
using TItemStates = uint32_t; // one bit per TItemState
constexpr TItemStates ItemStateBit(TItemState State)
{
    return 1u << State;
}
enum TItemChange { ctText, ctImage, ctState };
enum TItemFind { ifData, ifPartialString, ifExactString, ifNearest };
enum TSearchDirection { sdLeft, sdRight, sdAbove, sdBelow, sdAll };
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
// The row's drawing state: bit 0 selected, 2 disabled, 4 focused, 6 hot.
using TCustomDrawState = uint32_t;
constexpr TCustomDrawState cdsSelected = 0x0001;
constexpr TCustomDrawState cdsDisabled = 0x0004;
constexpr TCustomDrawState cdsFocused = 0x0010;
constexpr TCustomDrawState cdsHot = 0x0040;
enum TCustomDrawTarget { dtControl, dtItem, dtSubItem };

class TMyCustomListView;
using TMyListItemFactory = std::function<TMyListItem*(TMyListItems* Owner)>;

// What custom-draw handlers draw with: the painter of the pass, and the font and colours the row is drawn in.
// A handler that changes the font or a colour makes the row (or cell) use them.
struct TMyListCanvas {
    QPainter* Painter = nullptr;
    QFont Font;
    QColor FontColor;
    QColor BrushColor;
};

using TMyLVNotifyEvent = std::function<void(TMyCustomListView* Sender, TMyListItem* Item)>;
using TMyLVAdvancedCustomDrawEvent =
    std::function<void(TMyCustomListView* Sender, const QRect& ARect, TCustomDrawStage Stage, bool& DefaultDraw)>;
using TMyLVAdvancedCustomDrawItemEvent = std::function<void(
    TMyCustomListView* Sender, TMyListItem* Item, TCustomDrawState State, TCustomDrawStage Stage, bool& DefaultDraw)>;
using TMyLVAdvancedCustomDrawSubItemEvent =
    std::function<void(TMyCustomListView* Sender, TMyListItem* Item, int SubItem, TCustomDrawState State,
                       TCustomDrawStage Stage, bool& DefaultDraw)>;
using TMyLVCustomDrawEvent = std::function<void(TMyCustomListView* Sender, const QRect& ARect, bool& DefaultDraw)>;
using TMyLVCustomDrawItemEvent =
    std::function<void(TMyCustomListView* Sender, TMyListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
using TMyLVCustomDrawSubItemEvent = std::function<void(TMyCustomListView* Sender, TMyListItem* Item, int SubItem,
                                                       TCustomDrawState State, bool& DefaultDraw)>;
using TMyLVNotify = std::function<void(TMyCustomListView* Sender)>;
using TMyLVChangeEvent = std::function<void(TMyCustomListView* Sender, TMyListItem* Item, TItemChange Change)>;
using TMyLVChangingEvent =
    std::function<void(TMyCustomListView* Sender, TMyListItem* Item, TItemChange Change, bool& AllowChange)>;
using TMyLVColumnClickEvent = std::function<void(TMyCustomListView* Sender, TMyListColumn* Column)>;
using TMyLVColumnRClickEvent = std::function<void(TMyCustomListView* Sender, TMyListColumn* Column, QPoint Point)>;
using TMyLVCompareEvent =
    std::function<void(TMyCustomListView* Sender, TMyListItem* Item1, TMyListItem* Item2, intptr_t Data, int& Compare)>;
using TMyLVOwnerDataEvent = std::function<void(TMyCustomListView* Sender, TMyListItem* Item)>;
using TMyLVOwnerDataFindEvent =
    std::function<void(TMyCustomListView* Sender, TItemFind Find, const QString& FindString, QPoint FindPosition,
                       void* FindData, int StartIndex, TSearchDirection Direction, bool Wrap, int& Index)>;
using TMyLVOwnerDataHintEvent = std::function<void(TMyCustomListView* Sender, int StartIndex, int EndIndex)>;
using TMyLVOwnerDataStateChangeEvent = std::function<void(TMyCustomListView* Sender, int StartIndex, int EndIndex,
                                                          TItemStates OldState, TItemStates NewState)>;
using TMyLVEditedEvent = std::function<void(TMyCustomListView* Sender, TMyListItem* Item, QString& S)>;
using TMyLVEditingEvent = std::function<void(TMyCustomListView* Sender, TMyListItem* Item, bool& AllowEdit)>;
using TMyLVSubItemImageEvent =
    std::function<void(TMyCustomListView* Sender, TMyListItem* Item, int SubItem, int& ImageIndex)>;
using TMyLVInfoTipEvent = std::function<void(TMyCustomListView* Sender, TMyListItem* Item, QString& InfoTip)>;
using TMyLVSelectItemEvent = std::function<void(TMyCustomListView* Sender, TMyListItem* Item, bool Selected)>;
using TMyLVDrawItemEvent =
    std::function<void(TMyCustomListView* Sender, TMyListItem* Item, const QRect& Rect, TCustomDrawState State)>;
using TMyLVContextPopupEvent = std::function<void(TMyCustomListView* Sender, QPoint MousePos, bool& Handled)>;

// The list view. Its rows live in Items (in row order), its columns in Columns; a report view shows them in a
// tree view without root decoration and its header, the icon and list styles in a plain list view.
class TMyCustomListView : public QWidget {
    Q_OBJECT
public:
    explicit TMyCustomListView(QWidget* Parent = nullptr);
    ~TMyCustomListView() override;

    TMyListItems* Items() const { return FListItems.get(); }
    TMyListColumns* Columns() const { return FListColumns.get(); }
    TMyListGroups* Groups() const { return FListGroups.get(); }
    TMyIconOptions* IconOptions() const { return FIconOptions.get(); }
    TMyListColumn* Column(int Index) const { return Columns()->Items(Index); }
    TMyListColumn* GetColumnFromIndex(int Index) const { return Column(Index); }
    // The first column whose OrderTag is Tag; nil when none.
    TMyListColumn* GetColumnFromTag(int Tag) const;

    // The widgets that show the rows, for tests and for forms that place them.
    QTreeView* TreeView() const;
    QListView* IconView() const;
    QHeaderView* Header() const;
    QAbstractItemModel* Model() const;
    // The widget of the current style.
    QWidget* ShownView() const;

    TViewStyle ViewStyle() const { return FViewStyle; }
    virtual void SetViewStyle(TViewStyle Value);
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool Value);
    bool ColumnClick() const { return FColumnClick; }
    void SetColumnClick(bool Value);
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);
    bool FullDrag() const { return FFullDrag; }
    void SetFullDrag(bool Value);
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    bool OwnerData() const { return FOwnerData; }
    // Clears the rows first.
    void SetOwnerData(bool Value);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    TMySortType SortType() const { return FSortType; }
    // Sorts when the new type asks for it.
    void SetSortType(TMySortType Value);
    TCustomImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* Value);
    TCustomImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* Value);
    TCustomImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList* Value);
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }
    TMyListCanvas& Canvas() { return FCanvas; }

    // Rows
    TMyListItem* Selected() const;
    // Selects Item; nil unselects every selected row.
    void SetSelected(TMyListItem* Item);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    int SelCount() const;
    TMyListItem* ItemFocused() const;
    void SetItemFocused(TMyListItem* Item);
    TMyListItem* DropTarget() const;
    TMyListItem* TopItem() const;
    int VisibleRowCount() const;
    TMyListItem* GetItemAt(int X, int Y) const;
    TMyListItem* GetNextItem(TMyListItem* StartItem, TSearchDirection Direction, TItemStates States) const;
    TMyListItem* FindCaption(int StartIndex, const QString& Value, bool Partial, bool Inclusive, bool Wrap) const;
    TMyListItem* FindData(int StartIndex, void* Value, bool Inclusive, bool Wrap) const;
    // The row's picture while exactly one row is selected; a null pixmap otherwise.
    QPixmap GetDragImages() const;
    bool IsEditing() const;
    void AddItem(const QString& Item, void* AObject);
    void Clear();
    void ClearSelection();
    void SelectAll();
    void DeleteSelected();
    void CopySelection(TMyCustomListView* Destination) const;
    int GetCount() const { return Items()->Count(); }
    void UpdateItems(int FirstIndex, int LastIndex);
    int StringWidth(const QString& S) const;
    void Scroll(int DX, int DY);

    // Sorting
    bool AlphaSort();
    // Compare: negative, zero or positive; nil for the default comparison (OnCompare, else the captions).
    bool CustomSort(const std::function<int(TMyListItem*, TMyListItem*, intptr_t)>& Compare, intptr_t Data);
    bool IndexSort();
    // Numbers the rows in their order 10, 20, 30, …
    void UpdateSortIndex();
    // After a drop of rows inside the view: renumbers under stIndex.
    void DragDrop();

    // Columns
    void UpdateColumn(int Index);
    void UpdateColumns();
    // Shares the client width among the columns with AutoSize.
    void DoAutoSize();
    // Takes the screen's column order into the collection and raises OnColumnDragged.
    void UpdateColumnOrder();

    // The item class factory and the events.
    TMyListItemFactory OnCreateItemClass;
    TMyLVAdvancedCustomDrawEvent OnAdvancedCustomDraw;
    TMyLVAdvancedCustomDrawItemEvent OnAdvancedCustomDrawItem;
    TMyLVAdvancedCustomDrawSubItemEvent OnAdvancedCustomDrawSubItem;
    TMyLVNotify OnAfterSort;
    TMyLVChangeEvent OnChange;
    TMyLVChangingEvent OnChanging;
    TMyLVColumnClickEvent OnColumnClick;
    TMyLVNotify OnColumnDragged;
    TMyLVColumnRClickEvent OnColumnRightClick;
    TMyLVCompareEvent OnCompare;
    TMyLVCustomDrawEvent OnCustomDraw;
    TMyLVCustomDrawItemEvent OnCustomDrawItem;
    TMyLVCustomDrawSubItemEvent OnCustomDrawSubItem;
    TMyLVOwnerDataEvent OnData;
    TMyLVOwnerDataFindEvent OnDataFind;
    TMyLVOwnerDataHintEvent OnDataHint;
    TMyLVOwnerDataStateChangeEvent OnDataStateChange;
    TMyLVNotifyEvent OnDeletion;
    TMyLVEditedEvent OnEdited;
    TMyLVEditingEvent OnEditing;
    TMyLVNotifyEvent OnGetImageIndex;
    TMyLVSubItemImageEvent OnGetSubItemImage;
    TMyLVInfoTipEvent OnInfoTip;
    TMyLVNotifyEvent OnInsert;
    TMyLVSelectItemEvent OnSelectItem;
    TMyLVContextPopupEvent OnContextPopup;
    TMyLVDrawItemEvent OnDrawItem;

    // Which events exist for a drawing target at a stage.
    bool IsCustomDrawn(TCustomDrawTarget Target, TCustomDrawStage Stage) const;

protected:
    virtual TMyListItem* CreateListItem();
    virtual bool CustomDraw(const QRect& ARect, TCustomDrawStage Stage);
    virtual bool CustomDrawItem(TMyListItem* Item, TCustomDrawState State, TCustomDrawStage Stage);
    virtual bool CustomDrawSubItem(TMyListItem* Item, int SubItem, TCustomDrawState State, TCustomDrawStage Stage);
    virtual bool OwnerDataFetch(TMyListItem* Item);
    virtual int OwnerDataFind(TItemFind Find, const QString& FindString, QPoint FindPosition, void* FindData,
                              int StartIndex, TSearchDirection Direction, bool Wrap);
    virtual bool OwnerDataHint(int StartIndex, int EndIndex);
    virtual bool OwnerDataStateChange(int StartIndex, int EndIndex, TItemStates OldState, TItemStates NewState);
    virtual bool CanChange(TMyListItem* Item, TItemChange Change);
    virtual void Change(TMyListItem* Item, TItemChange Change);
    virtual bool CanEdit(TMyListItem* Item);
    virtual void Edit(TMyListItem* Item, const QString& Text, bool Cancelled);
    virtual void ColClick(TMyListColumn* Column);
    virtual void ColRightClick(TMyListColumn* Column, QPoint Point);
    virtual void InsertItem(TMyListItem* Item);
    virtual void Delete(TMyListItem* Item);
    // Header signals; the sorting view adds its events.
    virtual void HeaderSectionClicked(int Logical);
    virtual void HeaderSectionPressed(int Logical);
    virtual void HeaderResizeBegun(int Logical, int Width);
    virtual void HeaderResizing(int Logical, int Width);
    virtual void HeaderResizeEnded(int Logical, int Width);
    virtual void HeaderDragBegun(int Logical);
    // OldPosition: where the section was shown before the drop.
    virtual void HeaderDragEnded(int Logical, int OldPosition);
    // The header's sort mark follows the columns' images; only the sorting view shows one.
    virtual void RefreshSortIndicator() {}
    // Draws a header section itself; False leaves it to the header.
    virtual bool PaintHeaderSection(QPainter* Painter, const QRect& Rect, int Logical, bool Pressed) const;
    // The column-order memory of the sorting view, used around column changes.
    virtual void SaveOrder() {}
    virtual void RecallOrder() {}

    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    friend class TMyListItem;
    friend class TMyListItems;
    friend class TMyListColumn;
    friend class TMyListColumns;
    friend class TMyListGroups;
    friend class TSubItems;
    friend class TMyIconOptions;
    friend class TMyListModel;
    friend class TMyListTree;
    friend class TMyListIcons;
    friend class TMyListDelegate;
    friend class TMyListHeader;
    friend class TMyListSelection;
    template <typename>
    friend class TMyListItemView;

    // What the model classes tell the view.
    void RowsAboutToBeInserted(int First, int Last);
    void RowsInserted(TMyListItem* Item);
    void RowsAboutToBeRemoved(int First, int Last);
    void RowsRemoved();
    void RowChanged(const TMyListItem* Item, int FirstColumn, int LastColumn);
    void ResetRows(bool Begin);
    void ColumnsChanged(TMyListColumn* Column);
    void ColumnCountChanged();
    // Shows the collection's screen order: position p shows model column Tags[p].
    void SetColumnOrderArray(const std::vector<int>& Tags);
    void UpdatesSwitched(bool Enabled);
    void ItemSelectionChanged(const QItemSelection& SelectedRows, const QItemSelection& DeselectedRows);
    bool SelectionVetoed(const QItemSelection& Rows, bool Select) const;
    TMyListItem* RowItem(int Row) const;
    bool SelectionHas(int Row) const;
    void SelectRow(int Row, bool Select);
    int CurrentRow() const;
    // Makes Row current, or, for -1, takes the focus from ForRow when it has it.
    void SetCurrentRow(int Row, int ForRow);
    void MakeRowVisible(int Row, bool PartialOK);
    bool EditRow(int Row);
    void CancelRowEdit();
    QRect RowRect(int Row, TDisplayCode Code) const;
    QAbstractItemView* ActiveItemView() const;
    // Refills the owner-data stand-in for Row; Cached keeps it when it already serves Row in this paint.
    TMyListItem* FetchOwnerData(int Row, bool Cached) const;
    void NewPaintPass() const { FFetchedRow = -1; }
    void VisibleRangeHint() const;
    void ContextMenuAt(QPoint Pos, bool Keyboard);
    void SyncStyle();
    // Stores a flag that lives in the views' settings and applies them again.
    void SetStyleFlag(bool& Field, bool Value);
    void ApplyColumnToHeader(const TMyListColumn* Column);
    bool SortRows(const std::function<bool(TMyListItem*, TMyListItem*)>& Less);
    QPixmap ImageOf(const TCustomImageList* List, int Index) const;

    std::unique_ptr<TMyListItems> FListItems;
    std::unique_ptr<TMyListColumns> FListColumns;
    std::unique_ptr<TMyListGroups> FListGroups;
    std::unique_ptr<TMyIconOptions> FIconOptions;
    std::unique_ptr<TMyListItem> FTempItem;
    TMyListModel* FModel = nullptr;
    QItemSelectionModel* FSelection = nullptr;
    TMyListTree* FTree = nullptr;
    TMyListIcons* FIcons = nullptr;
    TMyListHeader* FHeader = nullptr;
    TMyListDelegate* FDelegate = nullptr;
    QStackedLayout* FStack = nullptr;
    TMyListCanvas FCanvas;
    QMenu* FPopupMenu = nullptr;
    TCustomImageList* FLargeImages = nullptr;
    TCustomImageList* FSmallImages = nullptr;
    TCustomImageList* FStateImages = nullptr;

    TViewStyle FViewStyle = vsIcon;
    TMySortType FSortType = stNone;
    TMySortType FSavedSort = stNone;
    bool FCheckboxes = false;
    bool FColumnClick = true;
    bool FShowColumnHeaders = true;
    bool FFullDrag = false;
    bool FGridLines = false;
    bool FRowSelect = false;
    bool FMultiSelect = false;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FOwnerData = false;
    bool FOwnerDraw = false;
    bool FUpdatingColumnOrder = false;
    bool FApplyingColumns = false;
    bool FNewItem = false;
    bool FHeaderPressed = false;
    bool FHeaderResizing = false;
    int FHeaderPressedLogical = -1;
    bool FHeaderDragging = false;
    QPoint FHeaderPressPos;
    mutable int FFetchedRow = -1;
    int FEditingRow = -1;
    bool FRowsDirty = false;
};

// The sorting list view that code and forms create: a sort column flipped by header clicks, header resize and drag
// events, the column-order memory and the column status in an options file.
class TMyListView : public TMyCustomListView, public TListViewColumns {
    Q_OBJECT
public:
    using TMyLVColumnResizeEvent = std::function<void(TMyListView* Sender, int ColumnIndex, int ColumnWidth)>;
    using TMyLVColumnDragEvent = std::function<void(TMyListView* Sender, int ColumnIndex)>;

    explicit TMyListView(QWidget* Parent = nullptr);

    // The OrgIndex of the sort column; setting it sorts (the same column again flips the direction).
    int SortColumn() const { return FSortColumn; }
    void SetSortColumn(int Value) { SortByColumn(Value); }
    bool SortInverse() const { return FSortInverse; }
    int DefaultSort() const { return FDefaultSort; }
    void SetDefaultSort(int Value) { FDefaultSort = Value; }
    TCustomImageList* HeaderImages() const { return FHeaderImages; }
    void SetHeaderImages(TCustomImageList* Value);
    bool SortedColumns() const { return FSortedColumns; }
    void SetSortedColumns(bool Value) { FSortedColumns = Value; }

    // Sorts again by the current sort column, or DefaultSort when there is none.
    void Resort() { SortByColumn(-1); }
    int IndexOfCaption(const QString& S) const;
    int IndexOfColumnTag(int ColumnTag) const;
    int IndexFromOrgIndex(int OrgIndex) const;
    // Between SaveOrder and RecallOrder, column n is the column loaded as column n.
    void SaveOrder() override;
    void RecallOrder() override;
    void ResetColumnOrder();
    bool OrderSaved() const { return !FSavedOrder.empty(); }

    // The column status (order, widths, sort) in section StateOwnerName(this), key objectName().
    void ReadStatus(TMyMemIniFile& IniFile);
    void WriteStatus(TMyMemIniFile& IniFile);
    // The status as bytes, and back; a bad block changes nothing and answers False.
    QByteArray StatusBytes();
    bool ApplyStatusBytes(const QByteArray& Bytes);

    // TListViewColumns
    QString StateOwnerName() const override;
    QString StateName() const override { return objectName(); }
    int ColumnCount() const override { return Columns()->Count(); }
    int ColumnWidth(int Index) const override { return Column(Index)->Width(); }
    void SetColumnWidth(int Index, int Width) override { Column(Index)->SetWidth(Width); }
    int ColumnMaxWidth(int Index) const override { return Column(Index)->MaxWidth(); }
    void SetColumnMaxWidth(int Index, int Width) override { Column(Index)->SetMaxWidth(Width); }

    TMyLVColumnResizeEvent OnBeginColumnResize;
    TMyLVColumnResizeEvent OnEndColumnResize;
    TMyLVColumnResizeEvent OnColumnResize;
    TMyLVColumnDragEvent OnBeginColumnDrag;
    TMyLVColumnDragEvent OnEndColumnDrag;

protected:
    virtual void DoBeginColumnResize(int ColumnIndex, int ColumnWidth);
    virtual void DoEndColumnResize(int ColumnIndex, int ColumnWidth);
    virtual void DoColumnResize(int ColumnIndex, int ColumnWidth);
    virtual void DoBeginColumnDrag(int ColumnIndex);
    virtual void DoEndColumnDrag(int ColumnIndex);
    void HeaderSectionClicked(int Logical) override;
    void HeaderSectionPressed(int Logical) override;
    void HeaderResizeBegun(int Logical, int Width) override;
    void HeaderResizing(int Logical, int Width) override;
    void HeaderResizeEnded(int Logical, int Width) override;
    void HeaderDragBegun(int Logical) override;
    void HeaderDragEnded(int Logical, int OldPosition) override;
    void RefreshSortIndicator() override;
    bool PaintHeaderSection(QPainter* Painter, const QRect& Rect, int Logical, bool Pressed) const override;

private:
    void SortByColumn(int Column);
    // Sorts by the current sort column without flipping and marks its header.
    void SortStep();
    void FindSortColumn();
    int DisplayPosition(int Logical) const;
    void ApplyWidths(const std::vector<std::pair<int, int>>& Widths);

    TCustomImageList* FHeaderImages = nullptr;
    int FSortColumn = 0;
    bool FSortInverse = false;
    int FDefaultSort = 0;
    std::vector<int> FSavedOrder;
    bool FSortedColumns = true;
};
