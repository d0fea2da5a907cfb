// The input grid: a self-drawn table whose rows are the owner's items and whose cells the owner's events fill.
#pragma once

#include "foundation/datetime.h"
#include "foundation/objpool.h"
#include "platform/wintypes.h"
#include "widgets/controlevents.h"
#include "widgets/controlhelpers.h"
#include "widgets/gridcolumns.h"
#include "widgets/wheelnotches.h"

#include <QAbstractScrollArea>
#include <QFlags>
#include <QFont>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TCustomImageList;
class TGPHatchBrush;
class TGridEditor;
class TGridTextEdit;

struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

enum TInputGridOption : uint16_t {
    igoFixedVertLine = 1 << 0,
    igoFixedHorzLine = 1 << 1,
    igoVertLine = 1 << 2,
    igoHorzLine = 1 << 3,
    igoColSizing = 1 << 4,
    igoRowSelect = 1 << 5,
    igoRowHeader = 1 << 6,
    igoRowIndicator = 1 << 7,
    igoRowNumbers = 1 << 8,
    igoTabs = 1 << 9,
    igoThumbTracking = 1 << 10,
    igoUpdateAfterEdit = 1 << 11,
    igoAutoAppend = 1 << 12,
    igoAppendOnTab = 1 << 13,
    igoNoAutoEdit = 1 << 14,
};
Q_DECLARE_FLAGS(TInputGridOptions, TInputGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TInputGridOptions)

enum TInputGridState { igsNormal, igsSelecting, igsColSizing };
// Why OnRowCountChange fired.
enum TInputGridReason { igrCountSetting, igrInsert, igrDelete };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TScrollBarKind { sbHorizontal, sbVertical };

enum TGridDrawStateFlag : uint8_t { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)
enum TOwnerDrawStateFlag : uint8_t { odSelected = 1, odFocused = 2, odDisabled = 4 };
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)

// The owner's events. Item is the row's item pointer; the by-reference flags start as each call says.
using TIGGetTextEvent = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, QString& Text, bool& OK)>;
using TIGGetValueEvent = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, int& Value, bool& OK)>;
using TIGGetFloatEvent = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, double& Value, bool& OK)>;
using TIGGetDateTimeEvent =
    std::function<void(QObject* Sender, int ACol, int ARow, void* Item, TDateTime& Value, bool& OK)>;
using TIGGetCheckEvent = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, bool& Checked, bool& OK)>;
// An ARGB colour; no OK flag.
using TIGGetColorEvent = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, uint32_t& Color)>;
using TIGGetListDataEvent = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, void*& Data, bool& OK)>;
using TIGGetCellText =
    std::function<void(QObject* Sender, int ACol, int ARow, void* Item, QString& CellText, bool& OK)>;
template <typename T>
using TIGSetEvent = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, const T& Value, bool& Accept)>;
using TIGSetTextEvent = TIGSetEvent<QString>;
using TIGSetValueEvent = TIGSetEvent<int>;
using TIGSetFloatEvent = TIGSetEvent<double>;
using TIGSetDateTimeEvent = TIGSetEvent<TDateTime>;
using TIGSetCheckEvent = TIGSetEvent<bool>;
using TIGSetListDataEvent = TIGSetEvent<void*>;
using TIGChanged = std::function<void(QObject* Sender, int ACol, int ARow, void* Item)>;
using TIGCreateItem = std::function<void(QObject* Sender, int ARow, void*& Item)>;
using TIGInsertEvent = std::function<void(QObject* Sender, int& ARow, void*& Item, bool& Allowed)>;
using TIGDeleteEvent = std::function<void(QObject* Sender, int ARow, void* Item, bool& Done)>;
using TIGFreeItem = std::function<void(QObject* Sender, int ARow, void* Item, bool& CanFree)>;
using TIGRowCountChange = std::function<void(QObject* Sender, int Rows, TInputGridReason Reason)>;
using TIGSortEvent = std::function<void(QObject* Sender, std::vector<void*>& AData, int& ARow, bool& Done)>;
using TIGShowRow = std::function<void(QObject* Sender, int ARow, void* Item, bool& CanShow)>;
using TIGRowEnter = std::function<void(QObject* Sender, int ARow, void* Item)>;
using TIGRowExit = std::function<void(QObject* Sender, int ARow, void* Item, bool& CanExit)>;
using TIGChangeRow = std::function<void(QObject* Sender, int NewRow, void* Item)>;
using TIGSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TIGSelectedCellEvent = std::function<void(QObject* Sender, int ACol, int ARow)>;
using TIGDrawCell = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, QPainter& Canvas,
                                       const TRect& ARect, TGridDrawState State, bool& Drawed)>;
using TIGDrawListItem =
    std::function<void(QObject* Sender, int ACol, int ARow, QPainter& Canvas, const TGridStrings& Items, int Index,
                       const TRect& ARect, TOwnerDrawState State, bool& Done)>;
using TIGCellCanEdit = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, bool& CanEdit)>;
class TGridColumn;
using TIGEditExtern = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, TGridColumn* Column,
                                         QString& Text, bool& Changed)>;
using TIGBtnClick = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, QString& Text)>;
using TIGColorBtnClick = std::function<void(QObject* Sender, TColor& Color, uint8_t& Alpha, bool& Changed)>;
using TIGDateTimeEditError =
    std::function<void(QObject* Sender, int ACol, int ARow, void* Item, const QString& Input, bool& DoReset)>;
using TIGRangeError =
    std::function<void(QObject* Sender, const QString& MinValue, const QString& MaxValue, const QString& NewValue)>;
template <typename T>
using TIGChangeEvent = std::function<void(QObject* Sender, int ACol, int ARow, void* Item, const T& Value)>;
// Frees an item the owner let go in OnFreeItem; the grid never frees what it did not allocate.
using TIGItemDeleter = std::function<void(void* Item)>;

// The grid's view of an external object pool, whatever its item type.
class TGridRowPool {
public:
    virtual ~TGridRowPool() = default;
    virtual const void* Pool() const = 0;
    virtual int Count() const = 0;
    virtual void* Get(int Index) const = 0;
    virtual void Put(int Index, void* Item) = 0;
    virtual int Add(void* Item) = 0;
    virtual void Insert(int Index, void* Item) = 0;
    virtual void SetCount(int Count) = 0;
    virtual void Move(int CurIndex, int NewIndex) = 0;
    virtual int IndexOf(const void* Item) const = 0;
    // Sorts by the pool's own compare callback.
    virtual void Sort() = 0;
};

template <typename T>
class TObjPoolRows final : public TGridRowPool {
public:
    explicit TObjPoolRows(TObjPool<T>& Pool) : FPool(Pool) {}
    const void* Pool() const override { return &FPool; }
    int Count() const override { return FPool.Count(); }
    void* Get(int Index) const override { return FPool.Items(Index); }
    void Put(int Index, void* Item) override { FPool.SetItem(Index, static_cast<T*>(Item)); }
    int Add(void* Item) override { return FPool.Add(static_cast<T*>(Item)); }
    void Insert(int Index, void* Item) override { FPool.Insert(Index, static_cast<T*>(Item)); }
    void SetCount(int Count) override { FPool.SetCount(Count); }
    void Move(int CurIndex, int NewIndex) override { FPool.Move(CurIndex, NewIndex); }
    int IndexOf(const void* Item) const override { return FPool.IndexOf(static_cast<const T*>(Item)); }
    void Sort() override { FPool.Sort(); }

private:
    TObjPool<T>& FPool;
};

class TInputGrid : public QAbstractScrollArea {
    Q_OBJECT
    // The editors report their focus entering and leaving the grid.
    friend class TGridEditor;

public:
    explicit TInputGrid(QWidget* Parent = nullptr);
    ~TInputGrid() override;

    // --- columns and options
    TGridColumns& Columns() { return *FGridColumns; }
    const TGridColumns& Columns() const { return *FGridColumns; }
    void SetColumns(const TGridColumns& Value) { FGridColumns->Assign(Value); }
    // All columns, hidden ones included (they keep their numbers).
    int ColCount() const { return FGridColumns->Count(); }
    TInputGridOptions Options() const { return FOptions; }
    void SetOptions(TInputGridOptions Value);
    bool AutoAppend() const { return FAutoAppend; }
    void SetAutoAppend(bool Value) { FAutoAppend = Value; }
    bool AutoColSizing() const { return FAutoColSizing; }
    void SetAutoColSizing(bool Value);
    bool AutoSort() const { return FAutoSort; }
    void SetAutoSort(bool Value) { FAutoSort = Value; }
    int SortColumn() const { return FSortColumn; }
    void SetSortColumn(int Value) { FSortColumn = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { FWrap = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    // bsNone: no frame around the grid.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);

    // --- look
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    const QFont& FixedFont() const { return FFixedFont; }
    void SetFixedFont(const QFont& Value);
    const QFont& HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const QFont& Value);
    int FixedHeight() const { return FFixedHeight; }
    void SetFixedHeight(int Value);
    // 0 or less: as wide as the row numbers need.
    int FixedWidth() const { return FFixedWidth; }
    void SetFixedWidth(int Value);
    bool GradientFill() const { return FGradientFill; }
    void SetGradientFill(bool Value);
    TColor GradientStartColor() const { return FGradientStartColor; }
    void SetGradientStartColor(TColor Value);
    TColor GradientEndColor() const { return FGradientEndColor; }
    void SetGradientEndColor(TColor Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    int MinRowHeight() const { return FMinRowHeight; }
    void SetMinRowHeight(int Value);
    int RowHeight() const { return FRowHeight; }
    TCustomImageList* EnabledImages() const { return FEnabledImages; }
    void SetEnabledImages(TCustomImageList* Value);
    TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    int TopRowNo() const { return FTopRowNo; }
    void SetTopRowNo(int Value);

    // --- rows and items
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    // The own list (used while no pool is set).
    const std::vector<void*>& Data() const { return FData; }
    void SetData(const std::vector<void*>& Value);
    // The external pool, or nil; the grid never owns it.
    const void* ExternData() const { return FExternData ? FExternData->Pool() : nullptr; }
    template <typename T>
    void SetExternData(TObjPool<T>& Pool)
    {
        if (ExternData() != &Pool)
            SetExternRows(std::make_unique<TObjPoolRows<T>>(Pool));
    }
    void* CurrentItem() const;
    void SetCurrentItem(void* Item);
    // Free integers per row, kept apart from the items.
    int RowTag(int Index) const;
    void SetRowTag(int Index, int Value);
    // Frees items that OnFreeItem let go (CanFree) from the own list.
    void SetItemDeleter(TIGItemDeleter Value) { FItemDeleter = std::move(Value); }

    bool Add(void* Item);
    bool Insert(void* Item);
    bool Insert(int ARow, void* Item);
    bool Delete();
    bool Delete(int ARow);
    void Move(int FromRow, int ToRow);
    void MoveItemUp();
    void MoveItemDown();
    void MoveItemToTop();
    void MoveItemToBottom();
    void Sort();
    void Clear();
    void FreeItems();
    void AssignData(const std::vector<void*>& Source);
    void AssignData(const TGridStrings& Source);
    template <typename T>
    void AssignData(const TObjPool<T>& Source)
    {
        AssignData(std::vector<void*>(Source.List().begin(), Source.List().end()));
    }
    void CopyData(const std::vector<void*>& List);
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdate; }
    void UpdateData();
    void UpdateRow();

    QString GetCellText(int ACol, int ARow);
    QString CellText(int ACol, int ARow) { return GetCellText(ACol, ARow); }

    // --- current cell, scrolling and layout
    int Col() const { return FCurrent.X; }
    void SetCol(int Value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value);
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    // Fixed column (Index < 0), a column's current width, 0 beyond; writing takes 96-dpi units.
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int GridWidth();
    int GridHeight();
    int VisibleColCount();
    int VisibleRowCount();
    // (-1, -1) for the header, the fixed column and outside the cells.
    TGridCoord MouseCoord(int X, int Y);
    TRect CellRect(int ACol, int ARow, bool Inflate = false);
    QPoint HitTest() const { return FHitTest; }
    // The widest text of a column plus line and margin.
    void AutoSizeColumn(int Index);
    void ModifyScrollBar(TScrollBarKind Bar, TScrollCode Code, int Pos, bool UseRightToLeft);
    // --- editing (inputgrid_edit.cpp)
    bool EditorVisible() const { return FEditControl != nullptr; }
    void SetEditorVisible(bool Value);
    bool EditorActive() const { return FEditorActive; }
    void SetEditorActive(bool Value);
    TGridTextEdit* GridEditText() const { return FGridEditText; }
    // The editor of a column type (nil for types without one) and the one shown now.
    TGridEditor* Editor(TGridColumnType Type) const;
    TGridEditor* EditControl() const { return FEditControl; }
    // Escape: hides without commit; else asks the editor to commit.
    bool CanLeaveGrid(bool Escape);
    // The shown editor commits; False: refused.
    bool EditorCanLeave();
    bool HideEditor();
    void ShowEditor();
    // Shows the editor and hands it the typed character.
    void ShowEditorWithChar(const QString& Ch);
    // The grid or one of its editors has the focus.
    bool IsGridFocused() const;

    // The calls of the editors: commits, live changes, the current cell's values, buttons and errors.
    void SetEditText(const QString& Value, bool& Accept);
    void SetEditValue(int Value, bool& Accept);
    void SetEditFloat(double Value, bool& Accept);
    void SetEditDateTime(TDateTime Value, bool& Accept);
    void SetEditCheck(bool Value, bool& Accept);
    void SetEditListItem(int Index, bool& Accept);
    void EditCommitted();
    void DoChangeText(const QString& Value);
    void DoChangeValue(int Value);
    void DoChangeFloat(double Value);
    void DoChangeDateTime(TDateTime Value);
    void DoChangeCheck(bool Value);
    void DoChangeListItem(int Index);
    QString GetCurrentText();
    int GetCurrentValue();
    double GetCurrentFloat();
    TDateTime GetCurrentDateTime();
    bool GetCurrentCheck();
    void* GetCurrentListData();
    uint32_t GetCurrentColor();
    void DoBtnClick(QString& Text);
    void DoColorBtnClick(TColor& Color, uint8_t& Alpha, bool& Changed);
    bool DoRangeError(const QString& MinValue, const QString& MaxValue, const QString& NewValue);
    // Invalid date or time input in an editor: the owner's handler or a beep and the message.
    void DateTimeEditError(const QString& Input, bool& DoReset);
    // An entry of the edited list column as the list editors show it: the owner's drawing or the entry's text.
    void DrawListEntry(QPainter& Canvas, int Index, const TRect& ARect, bool Selected);
    // The current cell's entry of its list column by the column's ListValue; -1 when not in the list.
    int GetCurrentListIndex();

    // Keys and mouse as the grid handles them; the editors pass theirs on here.
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void KeyPress(QChar& Key);
    void KeyUp(int& Key, Qt::KeyboardModifiers Shift);
    void DblClick();
    void EditorWheel(QWheelEvent* Event) { wheelEvent(Event); }

    // Every column notice lands here: lay out and repaint.
    void ColumnsChanged();

    // --- events
    TIGGetTextEvent OnGetText;
    TIGGetValueEvent OnGetValue;
    TIGGetFloatEvent OnGetFloat;
    TIGGetDateTimeEvent OnGetDateTime;
    TIGGetCheckEvent OnGetCheck;
    TIGGetColorEvent OnGetColor;
    TIGGetListDataEvent OnGetListData;
    TIGGetCellText OnGetCellText;
    TIGSetTextEvent OnSetText;
    TIGSetValueEvent OnSetValue;
    TIGSetFloatEvent OnSetFloat;
    TIGSetDateTimeEvent OnSetDateTime;
    TIGSetCheckEvent OnSetCheck;
    TIGSetListDataEvent OnSetListData;
    TIGChanged OnChanged;
    TIGCreateItem OnCreateItem;
    TIGInsertEvent OnInsert;
    TIGDeleteEvent OnDelete;
    TIGFreeItem OnFreeItem;
    TIGRowCountChange OnRowCountChange;
    TIGSortEvent OnSort;
    TIGShowRow OnShowRow;
    TIGRowEnter OnRowEnter;
    TIGRowExit OnRowExit;
    TIGChangeRow OnChangeRow;
    TIGSelectCellEvent OnSelectCell;
    TIGSelectedCellEvent OnSelectedCell;
    TIGDrawCell OnDrawCell;
    TIGDrawCell OnDrawFixed;
    TIGDrawCell OnDrawHeader;
    TIGDrawListItem OnDrawListItem;
    TNotifyEvent OnTopLeftChanged;
    TIGCellCanEdit OnCellCanEdit;
    TIGEditExtern OnEditExtern;
    TIGBtnClick OnBtnClick;
    TIGColorBtnClick OnColorBtnClick;
    TIGDateTimeEditError OnDateTimeEditError;
    TIGRangeError OnRangeError;
    TNotifyEvent OnStateChanged;
    TIGChangeEvent<QString> OnChangeText;
    TIGChangeEvent<int> OnChangeValue;
    TIGChangeEvent<double> OnChangeFloat;
    TIGChangeEvent<TDateTime> OnChangeDateTime;
    TIGChangeEvent<bool> OnChangeCheck;
    TIGChangeEvent<void*> OnChangeListData;
    TIGChangeEvent<uint32_t> OnChangeColor;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    // Lays the columns out again after a change of the columns, of AutoColSizing or of the fonts.
    virtual void UpdateLayout();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // Asked for every key; False drops it.
    virtual bool CanGridAcceptKey(int Key, Qt::KeyboardModifiers Shift);

    TInputGridState FGridState = igsNormal;
    bool FUpdate = false;
    // A descendant that draws rows of its own repaints everything on a change of the row or column count.
    bool VirtualView = false;

private:
    // Owner handlers called from painting and window events: one that fails must not cross the event loop; the
    // answer says whether it returned normally.
    template <typename Call>
    static bool CallOwner(Call&& call)
    {
        try {
            call();
            return true;
        } catch (...) {
            return false;
        }
    }

    // One axis as laid out in the client area (columns or rows).
    struct TAxisInfo {
        int LineWidth = 0;
        int FixedBoundary = 0;
        int FirstCell = 0;
        int CellCount = 0;
        int Extent = 0;
        int GridBoundary = 0;
        int LastFullVisible = 0;
        int FullVisBoundary = 0;
    };
    struct TDrawInfo {
        TAxisInfo Horz;
        TAxisInfo Vert;
    };

    // item access: the pool when set, else the own list
    void* GetDataItem(int Index) const;
    int DataItemCount() const;
    int AddDataItem(void* Item);
    void InsertDataItem(int Index, void* Item);
    void SetDataItemCount(int Count);
    void PutDataItem(int Index, void* Item);
    void MoveDataItem(int CurIndex, int NewIndex);
    int IndexOfDataItem(const void* Item) const;
    void SetExternRows(std::unique_ptr<TGridRowPool> Rows);

    bool IsValidCell(int ACol, int ARow) const;
    bool DoGetText(int ACol, int ARow, QString& Value, bool& OK);
    bool DoGetValue(int ACol, int ARow, int& Value, bool& OK);
    bool DoGetFloat(int ACol, int ARow, double& Value, bool& OK);
    bool DoGetDateTime(int ACol, int ARow, TDateTime& Value, bool& OK);
    bool DoGetCheck(int ACol, int ARow, bool& Value, bool& OK);
    void DoGetColor(int ACol, int ARow, uint32_t& Value);
    bool DoGetListData(int ACol, int ARow, void*& Value, bool& OK);
    // The text of a cell by its column type; ListIndex gets the list entry of list columns (-1 when none).
    QString TypedCellText(const TGridColumn& Column, int ACol, int ARow, bool& OK, int* ListIndex);
    QString TypedCellTextOf(const TGridColumn& Column, int ACol, int ARow, bool& OK, int* ListIndex);
    int ListEntryIndex(const TGridColumn& Column, int ACol, int ARow);

    void DoCreateItem(int ARow);
    void DoFreeItem(int ARow);
    void DataChanged();
    void DoChanged(int ACol, int ARow);
    void DoRowEnter(int ARow);
    bool DoRowExit(int ARow);
    bool InsertRow(int ARow, void* Item);
    void AddRow(int ARow, void* Item);
    bool DeleteRow(int ARow);
    void RemoveRow(int ARow);
    void MoveRow(int FromIndex, int ToIndex);
    void SortData(int KeepRow);
    void SetGridRowCount(int N);
    void ChangeSize(int NewColCount, int NewRowCount);
    // The part of ChangeSize that runs again when it fails: clamp the current cell, repaint, set the scroll range.
    void ChangeSizeStep(const TDrawInfo& Old, TGridCoord OldTopLeft, int OldRowCount, bool NewCols, bool NewRows);
    bool CanFocusCell(int ACol, int ARow, bool ByMouse);
    void MoveCurrent(int ACol, int ARow, bool Show, bool ToggleCheck);
    void FocusCell(int ACol, int ARow);
    bool IsRowHeaderCell(int ACol, int ARow) const;
    // editing
    void CreateEditors();
    // A grid mouse press: the current cell, the editor, the check toggle, the events.
    void MouseDown(QMouseEvent* event);
    void DoSetText(int ACol, int ARow, const QString& Value, bool& Accept);
    template <typename T, typename Event>
    void DoSet(const Event& Handler, int ACol, int ARow, const T& Value, bool& Accept);
    template <typename T>
    void DoChange(const TIGChangeEvent<T>& Handler, const T& Value);
    void FocusEditor();
    // A click toggled a check cell: the editor shows the new state and the owner hears of it at once.
    void ToggleCheckCell(int ACol, int ARow);
    void SetEditorsFlat(bool Value);
    // The shown editor follows its cell after scrolling (Scrolled) or a layout change.
    void UpdateEditorPos(bool Scrolled);
    // The grid or an editor got the focus from outside, or lost it to a control outside.
    void GridEnter();
    void GridExit();
    void TakeFocusBack();
    bool FocusWithin(const QWidget* Widget) const;

    // layout
    int LineWidth(bool Horz) const;
    int AxisExtent(bool Horz, int Index) const;
    // Hidden columns take no room and no line.
    bool CellHidden(bool Horz, int Index) const;
    int RowPixelHeight() const;
    int HeaderPixelHeight() const;
    void CalcAxis(bool Horz, int ClientExtent, TAxisInfo& Axis) const;
    TDrawInfo CalcDrawInfo() const;
    TDrawInfo CalcDrawInfoXY(int Width, int Height) const;
    int CalcMaxCell(const TAxisInfo& Axis, bool Horz, int Start) const;
    TGridCoord CalcMaxTopLeft(TGridCoord Coord, const TDrawInfo& Info) const;
    TGridCoord CalcCoordFromPoint(int X, int Y, bool AppendRow);
    int CellPosition(const TAxisInfo& Axis, bool Horz, int Index) const;
    TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom, bool WithLine);
    void UpdateRowHeight();
    void UpdateColWidths();
    void UpdateFirstColWidth();
    void UpdateScrollRange();
    void UpdateScrollPos();
    void LayoutChanged();
    void ColWidthsChanged();
    void MoveTopLeft(int ALeft, int ATop);
    void TopLeftMoved(TGridCoord Old);
    void ScrollData(int DX, int DY);
    void ClampInView(TGridCoord Cell);
    bool PixelMode() const { return ColCount() == 1; }
    void InvalidateGrid();
    void InvalidateCell(int ACol, int ARow);
    void InvalidateRow(int ARow);
    // Right-to-left mirrors the horizontal axis of every client position.
    bool RightToLeft() const { return layoutDirection() == Qt::RightToLeft; }
    int MirrorX(int X) const { return RightToLeft() ? viewport()->width() - X : X; }
    TRect MirrorRect(const TRect& R) const;

    // sizing by mouse
    bool CalcSizingState(int X, int Y, int& Index, int& SizingPos, int& SizingOfs);
    // A left press on a column border starts sizing it.
    bool StartColSizing(const QPoint& p);

    // painting
    void PaintLines(QPainter& Canvas, const TDrawInfo& Info);
    void DrawCells(QPainter& Canvas, const TDrawInfo& Info, int ACol, int ARow, int StartX, int StartY, int StopX,
                   int StopY, TColor BkColor, TGridDrawState IncludeState, const QRect& Clip);
    void DrawCell(QPainter& Canvas, int ACol, int ARow, TRect ARect, TGridDrawState AState, bool DrawContents);
    void DrawDataCell(QPainter& Canvas, const TGridColumn& Column, int ACol, int ARow, TRect ARect,
                      TGridDrawState AState, bool DrawContents);
    void DrawColorCell(QPainter& Canvas, TRect ARect, uint32_t Color);
    void FillGradient(QPainter& Canvas, const TRect& ARect);
    bool DoDrawListItem(QPainter& Canvas, const TGridStrings& Items, int Index, const TRect& ARect);
    TCustomImageList* GetButtonImages(const TGridColumn& Column) const;
    TCustomImageList* GetButtonDisabledImages(const TGridColumn& Column) const;

    bool FAutoAppend = false;
    bool FAutoColSizing = false;
    bool FAutoSort = false;
    int FSortColumn = -1;
    TColor FColor;
    TColor FFixedColor;
    int FFixedCols = 0;
    int FFixedHeight = 21;
    int FFixedWidth = 64;
    QFont FFixedFont;
    bool FFlat = false;
    bool FGradientFill = true;
    TColor FGradientEndColor = 0xD7D7D7;
    TColor FGradientStartColor = 0xFFFFFF;
    TGridCoord FCurrent;
    int FRowHeight = 21;
    int FMinRowHeight = 0;
    int FGridLineWidth = 1;
    int FRowCount = 0;
    TScrollStyle FScrollBars = ssBoth;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    TGridCoord FTopLeft;
    int FSizingIndex = -1;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    QPoint FHitTest;
    int FColOffset = 0;
    TWheelNotches FWheel;
    TInputGridOptions FOptions;
    QFont FHeaderFont;
    bool FReadOnly = false;
    bool FWrap = false;
    bool FRowIndicator = false;
    bool FRowNumbers = false;
    int FTopRowNo = 1;
    int FFirstColWidth = 0;
    std::vector<void*> FData;
    std::vector<int> FRowTags;
    std::unique_ptr<TGridRowPool> FExternData;
    TCustomImageList* FEnabledImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    QMetaObject::Connection FEnabledChangeLink;
    QMetaObject::Connection FDisabledChangeLink;
    std::unique_ptr<TGridColumns> FGridColumns;
    std::unique_ptr<TGPHatchBrush> FBkgrBrush;
    TIGItemDeleter FItemDeleter;
    bool FDestroying = false;
    // A typed character is on its way to the cell editor: what the editor leaves comes back here and is dropped.
    bool FFeedingEditor = false;
    // A getter of the cell being read failed.
    bool FGetterFailed = false;
    // Scroll bar values set by the grid itself are no user scrolling.
    bool FSettingScrollBars = false;

    // editing
    TGridTextEdit* FGridEditText = nullptr;
    std::vector<std::pair<TGridColumnType, TGridEditor*>> FEditors;
    TGridEditor* FEditControl = nullptr;
    int FEditCol = -1;
    int FEditRow = -1;
    TGridColumnType FGridEditType = gctEditText;
    bool FEditorActive = false;
    // The focus is inside the grid (grid or editor) as far as entry and exit events go.
    bool FHasFocus = false;
    bool FInExit = false;
};
