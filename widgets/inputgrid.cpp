// Input grid: construction, properties, rows and their items, sorting, cell values and texts, the current cell.
#include "widgets/inputgrid.h"

#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "platform/gdiplus/gphatchbrush.h"
#include "widgets/myimagelist.h"
#include "widgets/frameedges.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>

// Holds the grid's rows and their items, turns cell values into text and moves the current cell;
// cell contents come from the owner's event handlers. Items live either in the own list FData or,
// once SetExternRows has run, in the pool FExternData, and the item accessors hide which one is in
// use. GetCellText asks OnGetCellText first and otherwise picks a typed getter by column type.
// Inserting and deleting pass through the editor, the row exit check and the owner's consent
// before data, FRowCount and scroll range change. FocusCell and the row changes end in
// MoveCurrent, which sets FCurrent. Between BeginUpdate and EndUpdate much of the layout work and
// some events are put off.
TInputGrid::TInputGrid(QWidget* Parent)
    : QAbstractScrollArea(Parent), FColor(clWindow), FFixedColor(clBtnFace),
      FOptions(igoFixedVertLine | igoFixedHorzLine | igoVertLine | igoHorzLine),
      FGridColumns(std::make_unique<TGridColumns>(this))
{
    CreateEditors();
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    KeepFrameEdgesWhole(this);
    // With this attribute Qt does not erase the viewport before painting, so the paint code has to
    // fill the whole exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    // Tracking stays off until SetOptions finds igoThumbTracking, so dragging a thumb reports its
    // position on release.
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setTracking(false);
    resize(320, 120);
    FFixedFont = font();
    FHeaderFont = font();
    UpdateRowHeight();
    UpdateFirstColWidth();
    SetFixedWidth(64);
}

TInputGrid::~TInputGrid()
{
    FDestroying = true;
    try {
        FreeItems();
    } catch (...) {
        // An owner's handler must not stop the grid from going away.
    }
    disconnect(FEnabledChangeLink);
    disconnect(FDisabledChangeLink);
}

// --- item access

void* TInputGrid::GetDataItem(int Index) const
{
    if (FExternData)
        return Index >= 0 && Index < FExternData->Count() ? FExternData->Get(Index) : nullptr;
    return Index >= 0 && Index < int(FData.size()) ? FData[size_t(Index)] : nullptr;
}

int TInputGrid::DataItemCount() const
{
    return FExternData ? FExternData->Count() : int(FData.size());
}

// Returns the index of the new entry, which AddRow then uses as the row number.
int TInputGrid::AddDataItem(void* Item)
{
    if (FExternData)
        return FExternData->Add(Item);
    FData.push_back(Item);
    return int(FData.size()) - 1;
}

void TInputGrid::InsertDataItem(int Index, void* Item)
{
    if (FExternData) {
        FExternData->Insert(Index, Item);
        return;
    }
    // The index is clamped for the own list, so one past the end appends and a negative one
    // inserts at the front.
    FData.insert(FData.begin() + std::clamp(Index, 0, int(FData.size())), Item);
}

void TInputGrid::SetDataItemCount(int Count)
{
    if (FExternData)
        FExternData->SetCount(Count);
    else
        FData.resize(size_t(std::max(Count, 0)), nullptr);
}

void TInputGrid::PutDataItem(int Index, void* Item)
{
    if (FExternData)
        FExternData->Put(Index, Item);
    else if (Index >= 0 && Index < int(FData.size()))
        FData[size_t(Index)] = Item;
}

// The item ends up exactly at NewIndex, counted after its removal: moving 0 to 2 in A B C D gives
// B C A D. Both indices must exist in the own list, otherwise a grid error is raised before
// anything changes.
void TInputGrid::MoveDataItem(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    if (FExternData) {
        FExternData->Move(CurIndex, NewIndex);
        return;
    }
    const int n = int(FData.size());
    if (CurIndex < 0 || CurIndex >= n || NewIndex < 0 || NewIndex >= n)
        RaiseGridError(GridIndexOutOfRangeMessage());
    void* item = FData[size_t(CurIndex)];
    FData.erase(FData.begin() + CurIndex);
    FData.insert(FData.begin() + NewIndex, item);
}

// Compares pointers, not contents, and returns the first match, so an item stored twice is
// reported at its lower row; -1 when there is none.
int TInputGrid::IndexOfDataItem(const void* Item) const
{
    if (FExternData)
        return FExternData->IndexOf(Item);
    const auto it = std::find(FData.begin(), FData.end(), Item);
    return it == FData.end() ? -1 : int(it - FData.begin());
}

// Takes ownership of the pool, which must not be null because its count is read at once. With an
// equal row count a refresh is enough and no item or count event is sent.
void TInputGrid::SetExternRows(std::unique_ptr<TGridRowPool> Rows)
{
    // The new pool's entries meet the item events for the rows beyond the old count.
    FExternData = std::move(Rows);
    const int count = FExternData->Count();
    if (count == FRowCount) {
        UpdateData();
        return;
    }
    if (count < FRowCount) {
        for (int r = count; r < FRowCount; ++r)
            DoFreeItem(r);
    } else {
        for (int r = FRowCount; r < count; ++r)
            DoCreateItem(r);
    }
    SetGridRowCount(count);
    if (OnRowCountChange)
        OnRowCountChange(this, FRowCount, igrCountSetting);
}

void TInputGrid::SetData(const std::vector<void*>& Value)
{
    // The pool goes first, because from here on the accessors work on FData and FreeItems hands
    // the own list's entries to the owner.
    FExternData.reset();
    FreeItems();
    FData = Value;
}

void* TInputGrid::CurrentItem() const
{
    return FCurrent.Y >= 0 && FCurrent.Y < FRowCount ? GetDataItem(FCurrent.Y) : nullptr;
}

// Does nothing when the item is already current, when the editor cannot be left or when the item
// is not in the grid; the column stays the same.
void TInputGrid::SetCurrentItem(void* Item)
{
    if (Item == CurrentItem() || !EditorCanLeave())
        return;
    const int index = IndexOfDataItem(Item);
    if (index >= 0)
        FocusCell(FCurrent.X, index);
}

// Gives -1 for a row beyond the stored tags, whereas a row that was merely skipped while the list
// grew gives 0.
int TInputGrid::RowTag(int Index) const
{
    return Index >= 0 && Index < int(FRowTags.size()) ? FRowTags[size_t(Index)] : -1;
}

void TInputGrid::SetRowTag(int Index, int Value)
{
    if (Index < 0)
        return;
    // Tags grow on demand and independently of the row count: setting tag 3 in an empty list
    // creates tags 0 to 2 with the value 0.
    if (Index >= int(FRowTags.size()))
        FRowTags.resize(size_t(Index) + 1, 0);
    FRowTags[size_t(Index)] = Value;
}

// --- properties

void TInputGrid::SetOptions(TInputGridOptions Value)
{
    if (Value == FOptions)
        return;
    FOptions = Value;
    if (FOptions & igoRowSelect)
        MoveCurrent(FCurrent.X, FCurrent.Y, false, false);
    verticalScrollBar()->setTracking(FOptions.testFlag(igoThumbTracking));
    horizontalScrollBar()->setTracking(FOptions.testFlag(igoThumbTracking));
    FRowIndicator = FOptions.testFlag(igoRowIndicator);
    FRowNumbers = FOptions.testFlag(igoRowNumbers);
    const int fixedCols = FOptions.testFlag(igoRowHeader) ? 1 : 0;
    // Adding or removing the header column shifts the meaning of the column positions, so
    // scrolling and current cell start afresh; -1 as top row marks a grid without rows.
    if (fixedCols != FFixedCols) {
        FFixedCols = fixedCols;
        FTopLeft = {0, FRowCount > 0 ? 0 : -1};
        FCurrent = {0, 0};
    }
    UpdateFirstColWidth();
    UpdateScrollRange();
    InvalidateGrid();
}

void TInputGrid::SetAutoColSizing(bool Value)
{
    FAutoColSizing = Value;
    UpdateLayout();
}

void TInputGrid::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    // Switching to read-only is refused, with FReadOnly unchanged, while the editor holds an entry
    // that cannot be left.
    if (Value && !EditorCanLeave())
        return;
    FReadOnly = Value;
    if (Value)
        HideEditor();
    else if (IsGridFocused())
        ShowEditor();
    viewport()->update();
}

void TInputGrid::SetFlat(bool Value)
{
    FFlat = Value;
    SetEditorsFlat(Value);
    viewport()->update();
}

void TInputGrid::SetScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    setHorizontalScrollBarPolicy(Value == ssHorizontal || Value == ssBoth ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Value == ssVertical || Value == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollRange();
}

void TInputGrid::SetBorderStyle(TBorderStyle Value)
{
    FBorderStyle = Value;
    setFrameShape(Value == TBorderStyle::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TInputGrid::SetColor(TColor Value)
{
    FColor = Value;
    viewport()->update();
}

void TInputGrid::SetFixedColor(TColor Value)
{
    FFixedColor = Value;
    InvalidateGrid();
}

void TInputGrid::SetFixedFont(const QFont& Value)
{
    FFixedFont = Value;
    UpdateFirstColWidth();
    viewport()->update();
}

void TInputGrid::SetHeaderFont(const QFont& Value)
{
    FHeaderFont = Value;
    viewport()->update();
}

void TInputGrid::SetFixedHeight(int Value)
{
    FFixedHeight = Value;
    UpdateScrollRange();
    viewport()->update();
}

// A positive width is given in unscaled units and converted to the screen's resolution; zero or
// less lets UpdateFirstColWidth work it out. Without a header column there is nothing to scroll or
// repaint.
void TInputGrid::SetFixedWidth(int Value)
{
    FFixedWidth = Value;
    if (Value > 0)
        FFirstColWidth = ScaleToDpi(Value);
    else
        UpdateFirstColWidth();
    if (FFixedCols > 0) {
        UpdateScrollRange();
        viewport()->update();
    }
}

void TInputGrid::SetGradientFill(bool Value)
{
    FGradientFill = Value;
    viewport()->update();
}

void TInputGrid::SetGradientStartColor(TColor Value)
{
    FGradientStartColor = Value;
    viewport()->update();
}

void TInputGrid::SetGradientEndColor(TColor Value)
{
    FGradientEndColor = Value;
    viewport()->update();
}

void TInputGrid::SetGridLineWidth(int Value)
{
    FGridLineWidth = std::max(Value, 0);
    UpdateScrollRange();
    InvalidateGrid();
}

void TInputGrid::SetMinRowHeight(int Value)
{
    FMinRowHeight = Value;
    UpdateRowHeight();
    UpdateScrollRange();
    viewport()->update();
}

// The list is not owned. The old list's change signal is cut before the new one is connected, so
// that a list no longer in use does not trigger repaints.
void TInputGrid::SetEnabledImages(TCustomImageList* Value)
{
    if (Value == FEnabledImages)
        return;
    disconnect(FEnabledChangeLink);
    FEnabledImages = Value;
    if (Value) {
        FEnabledChangeLink = connect(Value, &TCustomImageList::Changed, viewport(), qOverload<>(&QWidget::update));
        connect(Value, &QObject::destroyed, this, [this, Value] {
            // This connection is not cut when the list is exchanged, so an earlier list may be
            // destroyed later; the comparison keeps that from clearing its successor.
            if (FEnabledImages == Value)
                FEnabledImages = nullptr;
        });
    }
    UpdateRowHeight();
    viewport()->update();
}

void TInputGrid::SetDisabledImages(TCustomImageList* Value)
{
    if (Value == FDisabledImages)
        return;
    disconnect(FDisabledChangeLink);
    FDisabledImages = Value;
    if (Value) {
        FDisabledChangeLink = connect(Value, &TCustomImageList::Changed, viewport(), qOverload<>(&QWidget::update));
        connect(Value, &QObject::destroyed, this, [this, Value] {
            if (FDisabledImages == Value)
                FDisabledImages = nullptr;
        });
    }
    viewport()->update();
}

void TInputGrid::SetTopRowNo(int Value)
{
    FTopRowNo = std::max(Value, 1);
    UpdateFirstColWidth();
}

// --- cell values

bool TInputGrid::IsValidCell(int ACol, int ARow) const
{
    return ACol >= 0 && ACol < ColCount() && ARow >= 0 && ARow < FRowCount && FGridColumns->Items(ACol)->Visible();
}

// The result tells whether a handler was asked, while OK tells whether it supplied a value. When
// CallOwner reports failure the value is emptied and FGetterFailed set, yet the result is still
// true; TypedCellText evaluates the flag. The other typed getters follow the same pattern.
bool TInputGrid::DoGetText(int ACol, int ARow, QString& Value, bool& OK)
{
    if (!IsValidCell(ACol, ARow) || !OnGetText)
        return false;
    if (!CallOwner([&] { OnGetText(this, ACol, ARow, GetDataItem(ARow), Value, OK); })) {
        FGetterFailed = true;
        Value.clear();
    }
    return true;
}

bool TInputGrid::DoGetValue(int ACol, int ARow, int& Value, bool& OK)
{
    if (!IsValidCell(ACol, ARow) || !OnGetValue)
        return false;
    if (!CallOwner([&] { OnGetValue(this, ACol, ARow, GetDataItem(ARow), Value, OK); })) {
        FGetterFailed = true;
        Value = 0;
    }
    return true;
}

bool TInputGrid::DoGetFloat(int ACol, int ARow, double& Value, bool& OK)
{
    if (!IsValidCell(ACol, ARow) || !OnGetFloat)
        return false;
    if (!CallOwner([&] { OnGetFloat(this, ACol, ARow, GetDataItem(ARow), Value, OK); })) {
        FGetterFailed = true;
        Value = 0.0;
    }
    return true;
}

bool TInputGrid::DoGetDateTime(int ACol, int ARow, TDateTime& Value, bool& OK)
{
    if (!IsValidCell(ACol, ARow) || !OnGetDateTime)
        return false;
    if (!CallOwner([&] { OnGetDateTime(this, ACol, ARow, GetDataItem(ARow), Value, OK); })) {
        FGetterFailed = true;
        Value = 0;
    }
    return true;
}

bool TInputGrid::DoGetCheck(int ACol, int ARow, bool& Value, bool& OK)
{
    if (!IsValidCell(ACol, ARow) || !OnGetCheck)
        return false;
    if (!CallOwner([&] { OnGetCheck(this, ACol, ARow, GetDataItem(ARow), Value, OK); })) {
        FGetterFailed = true;
        Value = false;
    }
    return true;
}

void TInputGrid::DoGetColor(int ACol, int ARow, uint32_t& Value)
{
    if (!IsValidCell(ACol, ARow) || !OnGetColor)
        return;
    // A failed handler may already have changed the colour, so the one passed in is restored;
    // there is no OK flag here to mark it as unusable.
    const uint32_t before = Value;
    if (!CallOwner([&] { OnGetColor(this, ACol, ARow, GetDataItem(ARow), Value); })) {
        FGetterFailed = true;
        Value = before;
    }
}

bool TInputGrid::DoGetListData(int ACol, int ARow, void*& Value, bool& OK)
{
    if (!IsValidCell(ACol, ARow) || !OnGetListData)
        return false;
    if (!CallOwner([&] { OnGetListData(this, ACol, ARow, GetDataItem(ARow), Value, OK); })) {
        FGetterFailed = true;
        Value = nullptr;
    }
    return true;
}

// Finds the entry of a list column from what the owner supplies: the index itself, the object
// attached to an entry, or the entry's text. An index given directly is not checked against the
// list here, so the caller must do that.
int TInputGrid::ListEntryIndex(const TGridColumn& Column, int ACol, int ARow)
{
    bool ok = false;
    switch (Column.ListValue()) {
    case gclvAsValue: {
        int index = -1;
        DoGetValue(ACol, ARow, index, ok);
        return ok ? index : -1;
    }
    case gclvAsData: {
        void* data = nullptr;
        DoGetListData(ACol, ARow, data, ok);
        return ok ? Column.Strings().IndexOfObject(data) : -1;
    }
    case gclvAsText: {
        QString text;
        DoGetText(ACol, ARow, text, ok);
        return ok ? Column.Strings().IndexOf(text) : -1;
    }
    }
    return -1;
}

// Wraps TypedCellTextOf so that one failed getter empties the whole cell. The flag must be cleared
// before the call and is read after it; a text found by the fallback is dropped too if the getter
// before it failed.
QString TInputGrid::TypedCellText(const TGridColumn& Column, int ACol, int ARow, bool& OK, int* ListIndex)
{
    FGetterFailed = false;
    QString text = TypedCellTextOf(Column, ACol, ARow, OK, ListIndex);
    if (FGetterFailed) {
        OK = false;
        text.clear();
    }
    return text;
}

// ListIndex may be null and is written only when a list entry was found, so the caller should
// preset it.
QString TInputGrid::TypedCellTextOf(const TGridColumn& Column, int ACol, int ARow, bool& OK, int* ListIndex)
{
    QString text;
    // OK and text are reset first, so that nothing left by the typed getter passes for the result
    // of the text getter.
    const auto fallBackToText = [&] {
        OK = false;
        text.clear();
        DoGetText(ACol, ARow, text, OK);
    };
    switch (Column.GridColType()) {
    case gctFixText:
    case gctEditText:
    case gctEditButton:
    case gctEditExtern: DoGetText(ACol, ARow, text, OK); break;
    case gctFixFloat:
    case gctEditFloat:
    case gctFloatInput: {
        double value = 0;
        DoGetFloat(ACol, ARow, value, OK);
        if (OK)
            text = FormatFixed(value, Column.Precision(), false);
        else if (Column.GridColType() == gctFloatInput)
            fallBackToText();
        break;
    }
    case gctFixValue:
    case gctEditValue:
    case gctUpDownValue:
    case gctIntInput: {
        int value = 0;
        DoGetValue(ACol, ARow, value, OK);
        if (OK)
            text = QString::number(value);
        else
            fallBackToText();
        break;
    }
    case gctFixDate:
    case gctEditDate:
    case gctFixTime:
    case gctEditTime:
    case gctFixDateTime:
    case gctEditDateTime: {
        TDateTime value = 0;
        DoGetDateTime(ACol, ARow, value, OK);
        if (!OK) {
            fallBackToText();
            break;
        }
        const TGridColumnType type = Column.GridColType();
        if (type == gctFixDate || type == gctEditDate)
            text = DateToText(value, Column.DateZero());
        else if (type == gctFixTime || type == gctEditTime)
            text = TimeToText(value, true, Column.TimeZero());
        else
            text = DateTimeToText(value, Column.DateTimeZero());
        break;
    }
    case gctUpDownList:
    case gctDropDownList: {
        const int index = ListEntryIndex(Column, ACol, ARow);
        // The range check covers both -1 for "not found" and an index from the owner that is too
        // large: with 3 entries, index 3 leads to the text getter.
        if (index >= 0 && index < Column.Strings().Count()) {
            OK = true;
            text = Column.Strings()[index];
            if (ListIndex)
                *ListIndex = index;
        } else {
            fallBackToText();
        }
        break;
    }
    // These types have no text of their own, so the caller gets an empty string.
    case gctCheckBox:
    case gctButton:
    case gctImage:
    case gctColorBox: OK = false; break;
    }
    return OK ? text : QString();
}

QString TInputGrid::GetCellText(int ACol, int ARow)
{
    // Tests the range but not the visibility, so OnGetCellText is also asked for hidden columns;
    // the typed getters then refuse them.
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= FRowCount)
        return {};
    bool ok = false;
    QString text;
    if (OnGetCellText) {
        if (!CallOwner([&] { OnGetCellText(this, ACol, ARow, GetDataItem(ARow), text, ok); }))
            return {}; // the owner could not give the text: the cell stays empty
        // A handler that leaves ok false passes the cell on to the typed getters, and whatever it
        // wrote to text is ignored.
        if (ok)
            return text;
    }
    return TypedCellText(*FGridColumns->Items(ACol), ACol, ARow, ok, nullptr);
}

// --- rows

void TInputGrid::DoCreateItem(int ARow)
{
    if (!OnCreateItem)
        return;
    void* item = GetDataItem(ARow);
    OnCreateItem(this, ARow, item);
    PutDataItem(ARow, item);
}

void TInputGrid::DoFreeItem(int ARow)
{
    if (!OnFreeItem)
        return;
    void* item = GetDataItem(ARow);
    bool canFree = false;
    OnFreeItem(this, ARow, item, canFree);
    // Only the own list lets items go; a pool frees its own objects.
    if (canFree && !FExternData && ARow >= 0 && ARow < int(FData.size())) {
        // The slot is emptied before the deleter runs, so the list no longer holds the pointer
        // while the item is being destroyed.
        FData[size_t(ARow)] = nullptr;
        if (FItemDeleter && item)
            FItemDeleter(item);
    }
}

void TInputGrid::DataChanged()
{
    viewport()->update();
    if (OnChanged)
        OnChanged(this, -1, FCurrent.Y, CurrentItem());
}

void TInputGrid::DoChanged(int ACol, int ARow)
{
    if (OnChanged)
        OnChanged(this, ACol, ARow, GetDataItem(ARow));
}

void TInputGrid::DoRowEnter(int ARow)
{
    if (OnRowEnter && ARow >= 0 && ARow < FRowCount)
        OnRowEnter(this, ARow, GetDataItem(ARow));
}

// Without a handler, or for a row outside the grid, leaving is allowed.
bool TInputGrid::DoRowExit(int ARow)
{
    bool canExit = true;
    if (OnRowExit && ARow >= 0 && ARow < FRowCount)
        OnRowExit(this, ARow, GetDataItem(ARow), canExit);
    return canExit;
}

// When shrinking, the items are released while their slots still exist; when growing, the slots
// are made first so that OnCreateItem has somewhere to store. Going from 5 to 3 frees rows 3 and
// 4, going from 3 to 5 creates them.
void TInputGrid::SetRowCount(int Value)
{
    Value = std::max(Value, 0);
    if (Value == FRowCount)
        return;
    if (Value < FRowCount) {
        for (int r = Value; r < FRowCount; ++r)
            DoFreeItem(r);
        SetDataItemCount(Value);
    } else {
        const int old = FRowCount;
        SetDataItemCount(Value);
        for (int r = old; r < Value; ++r)
            DoCreateItem(r);
    }
    SetGridRowCount(Value);
    if (OnRowCountChange)
        OnRowCountChange(this, FRowCount, igrCountSetting);
}

// Changes the number of rows shown without creating or freeing items; callers have to do that
// themselves. An empty grid has -1 as its top row, which is put back to 0 before rows appear
// again.
void TInputGrid::SetGridRowCount(int N)
{
    if (N == FRowCount)
        return;
    N = std::max(N, 0);
    if (N > 0) {
        if (FTopLeft.Y < 0)
            FTopLeft.Y = 0;
        ChangeSize(-1, N);
    } else {
        ChangeSize(-1, 0);
        FTopLeft.Y = -1;
    }
}

// A negative argument leaves that direction alone. Of NewColCount only the sign matters, as the
// columns are counted by ColCount; NewRowCount becomes the new FRowCount.
void TInputGrid::ChangeSize(int NewColCount, int NewRowCount)
{
    if (NewColCount >= 0)
        UpdateColWidths();
    // The old extents must be taken before FRowCount changes, because ChangeSizeStep compares them
    // with the new ones to find the area to repaint.
    const TDrawInfo old = CalcDrawInfo();
    const TGridCoord oldTopLeft = FTopLeft;
    const int oldRowCount = FRowCount;
    if (NewRowCount >= 0)
        FRowCount = NewRowCount;
    try {
        ChangeSizeStep(old, oldTopLeft, oldRowCount, NewColCount >= 0, NewRowCount >= 0);
    } catch (...) {
        // If a step raises, for example in an owner's handler, the old row count returns and the
        // step runs again to fit current cell and scroll range to it. Passing false for the rows
        // leaves the item list alone.
        FRowCount = oldRowCount;
        ChangeSizeStep(old, oldTopLeft, oldRowCount, NewColCount >= 0, false);
        viewport()->update();
        throw;
    }
}

void TInputGrid::ChangeSizeStep(const TDrawInfo& Old, TGridCoord OldTopLeft, int OldRowCount, bool NewCols,
                                bool NewRows)
{
    TGridCoord clamped = FCurrent;
    if (clamped.Y >= FRowCount)
        clamped.Y = FRowCount - 1;
    if (clamped.X >= ColCount())
        clamped.X = ColCount() - 1;
    // With the current row at 4 and 3 rows left, the cell moves to row 2. In a grid that has
    // become empty the clamped row is -1 and no move takes place.
    if (!(clamped == FCurrent) && clamped.X >= 0 && clamped.Y >= 0)
        MoveCurrent(clamped.X, clamped.Y, true, false);
    if (VirtualView || FFixedCols > 0 || !(FTopLeft == OldTopLeft)) {
        viewport()->update();
    } else if (!FUpdate) {
        // Only the strips between the old and the new extents change.
        const TDrawInfo now = CalcDrawInfo();
        // Painting starts at the smaller of the two last fully visible positions: if it was row 9
        // and is now row 6, everything from the top of row 6 down is redrawn. An empty cell
        // rectangle makes it start below the fixed part.
        const int col = std::min(Old.Horz.LastFullVisible, now.Horz.LastFullVisible);
        const int row = std::min(Old.Vert.LastFullVisible, now.Vert.LastFullVisible);
        const TRect colRect = CellRect(std::max(col, 0), 0);
        const TRect rowRect = CellRect(0, std::max(row, 0));
        const int x = colRect.IsEmpty() ? now.Horz.FixedBoundary : colRect.Left;
        const int y = rowRect.IsEmpty() ? now.Vert.FixedBoundary : rowRect.Top;
        viewport()->update(MirrorRect(TRect{x, 0, viewport()->width(), viewport()->height()}).toQRect());
        viewport()->update(QRect(0, y, viewport()->width(), viewport()->height() - y));
    }
    // While updates are held back EndUpdate sets the range once.
    if (!FUpdate)
        UpdateScrollRange();
    if (NewCols) {
        if (ColCount() == 0)
            FTopLeft.X = -1;
        else
            FTopLeft.X = std::max(FTopLeft.X, 0);
    }
    // Brings the item list to the length of the grid. After AddRow the lengths already match;
    // RemoveRow depends on this line to cut off the entry it has moved to the end.
    if (NewRows && FRowCount != OldRowCount && DataItemCount() != FRowCount)
        SetDataItemCount(FRowCount);
}

bool TInputGrid::Add(void* Item)
{
    return InsertRow(-1, Item);
}

bool TInputGrid::Insert(void* Item)
{
    return Insert(FCurrent.Y, Item);
}

// A row of -1 appends. In an empty grid it is the one value accepted, as there is no row to insert
// before.
bool TInputGrid::Insert(int ARow, void* Item)
{
    if (ARow < -1 || ARow >= FRowCount)
        return false;
    return InsertRow(ARow, Item);
}

// Closing the editor, leaving the current row and OnInsert can each stop the insertion, and
// nothing has been added until all three have passed. An OnInsert handler must set allowed itself,
// since it starts as false.
bool TInputGrid::InsertRow(int ARow, void* Item)
{
    if (EditorVisible() && !HideEditor())
        return false;
    if (FCurrent.Y >= 0 && FCurrent.Y < FRowCount && !DoRowExit(FCurrent.Y))
        return false;
    if (OnInsert) {
        bool allowed = false;
        OnInsert(this, ARow, Item, allowed);
        if (!allowed)
            return false;
    }
    AddRow(ARow, Item);
    int col = -1;
    // Looks for the first column that takes the focus by keyboard. If there is none, the row has
    // still been added, so the result is true, but no row enter event follows.
    for (int c = 0; c < ColCount(); ++c) {
        if (CanFocusCell(c, FCurrent.Y, false)) {
            col = c;
            break;
        }
    }
    if (col < 0)
        return true;
    FocusCell(col, FCurrent.Y);
    DoRowEnter(FCurrent.Y);
    if (!FUpdate)
        UpdateFirstColWidth();
    return true;
}

// The item is stored and offered to OnCreateItem before the row count grows, so ChangeSizeStep
// finds a list of the right length and does not resize it. During an update the remaining steps
// are left to EndUpdate.
void TInputGrid::AddRow(int ARow, void* Item)
{
    if (ARow < 0)
        ARow = AddDataItem(Item);
    else
        InsertDataItem(ARow, Item);
    DoCreateItem(ARow);
    SetGridRowCount(FRowCount + 1);
    if (FUpdate)
        return;
    if (OnRowCountChange)
        OnRowCountChange(this, FRowCount, igrInsert);
    LayoutChanged();
    SetRow(ARow);
    // The row number may change here: the new item is current at this point, and SortData looks it
    // up again after sorting.
    if (FAutoSort)
        SortData(FCurrent.Y);
    DataChanged();
}

bool TInputGrid::Delete()
{
    return Delete(FCurrent.Y);
}

bool TInputGrid::Delete(int ARow)
{
    if (ARow < 0 || ARow >= FRowCount)
        return false;
    return DeleteRow(ARow);
}

// Editor and row exit are asked only when the current row is to go. An OnDelete handler must set
// done to let the deletion happen, whereas without a handler it goes ahead.
bool TInputGrid::DeleteRow(int ARow)
{
    if (FRowCount <= 0)
        return false;
    bool ok = true;
    if (EditorVisible() && ARow == FCurrent.Y)
        ok = HideEditor();
    if (ok && ARow == FCurrent.Y)
        ok = DoRowExit(ARow);
    if (ok && OnDelete) {
        bool done = false;
        OnDelete(this, ARow, GetDataItem(ARow), done);
        ok = done;
    }
    if (!ok)
        return false;
    RemoveRow(ARow);
    DoRowEnter(FCurrent.Y);
    return true;
}

// The released entry is moved to the end and then cut off by the smaller row count. Deleting row 1
// of 5 moves it to row 4, shifts rows 2 to 4 up by one and leaves 4 rows.
void TInputGrid::RemoveRow(int ARow)
{
    DoFreeItem(ARow);
    MoveRow(ARow, FRowCount - 1);
    SetGridRowCount(FRowCount - 1);
    if (FCurrent.Y >= FRowCount)
        FCurrent.Y = std::max(FRowCount - 1, 0);
    if (!FUpdate)
        viewport()->update();
    if (OnRowCountChange)
        OnRowCountChange(this, FRowCount, igrDelete);
    DataChanged();
}

// Keeps FCurrent on the same item while rows shift, without sending cell events. Moving row 1 to
// row 4 turns a current row 3 into 2, and a current row 1 into 4.
void TInputGrid::MoveRow(int FromIndex, int ToIndex)
{
    int& index = FCurrent.Y;
    if (index == FromIndex)
        index = ToIndex;
    else if (ToIndex < FromIndex && index >= ToIndex && index <= FromIndex)
        ++index;
    else if (ToIndex > FromIndex && index >= FromIndex && index <= ToIndex)
        --index;
    MoveDataItem(FromIndex, ToIndex);
    LayoutChanged();
}

// Changes the order of the items but leaves FCurrent at its row number, unlike MoveRow.
void TInputGrid::Move(int FromRow, int ToRow)
{
    MoveDataItem(FromRow, ToRow);
    DataChanged();
}

void TInputGrid::MoveItemUp()
{
    if (FCurrent.Y > 0)
        Move(FCurrent.Y, FCurrent.Y - 1);
}

void TInputGrid::MoveItemDown()
{
    if (FCurrent.Y < FRowCount - 1)
        Move(FCurrent.Y, FCurrent.Y + 1);
}

void TInputGrid::MoveItemToTop()
{
    if (FCurrent.Y > 0)
        Move(FCurrent.Y, 0);
}

void TInputGrid::MoveItemToBottom()
{
    if (FCurrent.Y < FRowCount - 1)
        Move(FCurrent.Y, FRowCount - 1);
}

void TInputGrid::Sort()
{
    SortData(-1);
}

// Sorts by OnSort or, for a pool without a handler, by the pool's own order; an own list without a
// handler stays as it is. KeepRow names the row whose item is to be current afterwards, -1 none in
// particular.
void TInputGrid::SortData(int KeepRow)
{
    if (!OnSort && !FExternData)
        return;
    // The item is remembered by pointer, because its row number no longer applies after sorting.
    void* item = KeepRow >= 0 && KeepRow < DataItemCount() ? GetDataItem(KeepRow) : nullptr;
    const bool found = KeepRow >= 0 && KeepRow < DataItemCount();
    bool done = false;
    if (!FExternData) {
        OnSort(this, FData, KeepRow, done);
    } else if (OnSort) {
        std::vector<void*> list;
        list.reserve(size_t(FExternData->Count()));
        for (int i = 0; i < FExternData->Count(); ++i)
            list.push_back(FExternData->Get(i));
        OnSort(this, list, KeepRow, done);
        // The handler sorts a copy of the pool's entries, which is written back only if it reports
        // success and kept the number of entries; otherwise entries would be lost or slots left
        // over.
        if (done && int(list.size()) == FExternData->Count())
            for (int i = 0; i < int(list.size()); ++i)
                FExternData->Put(i, list[size_t(i)]);
    } else {
        FExternData->Sort();
        done = true;
    }
    if (!done)
        return;
    if (found)
        KeepRow = IndexOfDataItem(item);
    if (KeepRow >= 0)
        MoveCurrent(FCurrent.X, KeepRow, true, false);
    if (!FUpdate)
        viewport()->update();
}

void TInputGrid::FreeItems()
{
    if (!OnFreeItem)
        return;
    for (int r = 0; r < DataItemCount(); ++r)
        DoFreeItem(r);
}

void TInputGrid::Clear()
{
    HideEditor();
    FreeItems();
    FData.clear();
    FRowTags.clear();
    if (FRowCount > 0) {
        // The items went to OnFreeItem above; counting down must not hand them over again.
        const TIGFreeItem freeItem = std::move(OnFreeItem);
        // A moved-from handler need not be empty, so it is cleared explicitly; DoFreeItem tests it
        // and returns at once while SetRowCount counts down.
        OnFreeItem = nullptr;
        try {
            SetRowCount(0);
        } catch (...) {
            // The owner's handler must return on the failing path as well, or later deletions
            // would no longer release their items.
            OnFreeItem = freeItem;
            throw;
        }
        OnFreeItem = freeItem;
    } else if (FExternData) {
        FExternData->SetCount(0);
    }
    FTopLeft = {0, 0};
    FCurrent = {0, 0};
    viewport()->update();
}

// Sets the row count directly, so neither OnCreateItem nor OnRowCountChange is called for the new
// rows.
void TInputGrid::AssignData(const std::vector<void*>& Source)
{
    FreeItems();
    FData = Source;
    FRowCount = int(FData.size());
    FTopLeft.Y = FRowCount > 0 ? std::max(FTopLeft.Y, 0) : -1;
    // More rows than show need the scroll bar, and the wheel its range, without waiting for a resize.
    UpdateScrollRange();
}

void TInputGrid::AssignData(const TGridStrings& Source)
{
    FreeItems();
    FData = Source.Objects;
    // There is one row per string, so the object list is brought to the same length and strings
    // without an object get a null item.
    FData.resize(size_t(Source.Count()), nullptr);
    FRowCount = Source.Count();
    FTopLeft.Y = FRowCount > 0 ? std::max(FTopLeft.Y, 0) : -1;
    UpdateScrollRange();
}

void TInputGrid::CopyData(const std::vector<void*>& List)
{
    FreeItems();
    FData = List;
    UpdateData();
}

// A flag, not a counter: nested calls do not add up, and the first EndUpdate ends the update.
void TInputGrid::BeginUpdate()
{
    FUpdate = true;
}

void TInputGrid::EndUpdate()
{
    if (!FUpdate)
        return;
    // Must be cleared before the steps below, since SortData does not repaint while it is set.
    FUpdate = false;
    UpdateFirstColWidth();
    // Sent once for the whole update and reported as an insertion, whatever was changed in
    // between.
    if (OnRowCountChange)
        OnRowCountChange(this, FRowCount, igrInsert);
    LayoutChanged();
    SetRow(0);
    if (FAutoSort)
        SortData(FCurrent.Y);
    DataChanged();
    viewport()->update();
}

void TInputGrid::UpdateData()
{
    if (EditorVisible())
        ShowEditor();
    viewport()->update();
}

void TInputGrid::UpdateRow()
{
    InvalidateRow(FCurrent.Y);
}

// --- current cell

void TInputGrid::SetCol(int Value)
{
    if (Value != FCurrent.X && EditorCanLeave())
        FocusCell(Value, FCurrent.Y);
}

// Setting the row that is already current has no effect, so no row enter event is sent for it.
void TInputGrid::SetRow(int Value)
{
    if (Value != FCurrent.Y && EditorCanLeave()) {
        FocusCell(FCurrent.X, Value);
        DoRowEnter(Value);
    }
}

bool TInputGrid::CanFocusCell(int ACol, int ARow, bool ByMouse)
{
    if (!IsValidCell(ACol, ARow))
        return false;
    const TGridColumnType type = FGridColumns->Items(ACol)->GridColType();
    // The fixed types listed here can be reached with the mouse but not by keyboard, so InsertRow
    // passes over them when it looks for a cell to edit.
    if (!ByMouse && (type == gctFixText || type == gctFixFloat || type == gctFixDate || type == gctFixValue))
        return false;
    bool canSelect = true;
    // The owner is asked last and can only refuse, because canSelect starts as true and the cell
    // has already passed the tests above.
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

void TInputGrid::MoveCurrent(int ACol, int ARow, bool Show, bool ToggleCheck)
{
    // One step outside the grid on either side is tolerated and ignored by the next test; beyond
    // that an error is raised. With 3 columns, -1 and 3 do nothing, while 4 raises.
    if (ACol < -1 || ARow < -1 || ACol > ColCount() || ARow > FRowCount)
        RaiseGridError(GridIndexOutOfRangeMessage());
    if (!IsValidCell(ACol, ARow))
        return;
    const TGridCoord old = FCurrent;
    // Set before the events, so handlers that ask for the current cell or item already get the new
    // one.
    FCurrent = {ACol, ARow};
    if (OnChangeRow)
        OnChangeRow(this, ARow, GetDataItem(ARow));
    if (OnSelectedCell)
        OnSelectedCell(this, ACol, ARow);
    if (!HideEditor())
        return;
    if (Show)
        ClampInView(FCurrent);
    // With row selection the marking covers the full row, so both old and new row are redrawn;
    // otherwise the two cells are enough.
    if (FOptions & igoRowSelect) {
        InvalidateRow(old.Y);
        InvalidateRow(ARow);
    } else {
        InvalidateCell(old.X, old.Y);
        InvalidateCell(ACol, ARow);
    }
    const bool autoEdit = !FReadOnly && !(FOptions & igoNoAutoEdit);
    // Choosing the cell that is already current starts editing, unless the grid is read-only or
    // igoNoAutoEdit is set.
    if (old == FCurrent && autoEdit)
        SetEditorActive(true);
    ShowEditor();
    if (ToggleCheck && autoEdit && FGridColumns->Items(ACol)->GridColType() == gctCheckBox)
        ToggleCheckCell(ACol, ARow);
}

void TInputGrid::FocusCell(int ACol, int ARow)
{
    MoveCurrent(ACol, ARow, true, false);
}
