// Input grid columns: properties, width bounds, automatic sizing halves, the collection and the cell helpers.
#include "widgets/gridcolumns.h"

#include "foundation/basics.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "widgets/inputgrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

// Keeps the columns of an input grid with their properties and widths, and draws check boxes and
// text for its cells. A column's setter stores the value and, where it matters for the column's
// type, tells the collection, which passes one general notice to the grid unless an update block
// is open. The collection owns its columns, so pointers to them end with their removal. Widths
// take two passes: GetWidths over the columns adds up what they need, then DoAutoSizing shares out
// the room among the self-sizing ones. The drawing helpers at the end keep no state and restore
// the painter they are given.
void RaiseGridError(const QString& Msg)
{
    throw EInvalidGridOperation(Msg);
}

QString GridIndexOutOfRangeMessage()
{
    return QStringLiteral("Gitterindex außerhalb des zulässigen Bereichs");
}

// Gives the first match or -1. Searching for null finds the first string without an object, as
// SetStrings fills such places with null.
int TGridStrings::IndexOfObject(const void* object) const
{
    const auto it = std::find(Objects.begin(), Objects.end(), object);
    return it == Objects.end() ? -1 : int(it - Objects.begin());
}

// --- TGridColumn

TGridColumn::TGridColumn(TGridColumns* Collection) : FCollection(Collection) {}

TGridColumn::~TGridColumn() = default;

// Does nothing for a column without a collection, which is also how the collection's destructor
// silences its columns.
void TGridColumn::Changed()
{
    if (FCollection)
        FCollection->Update(this);
}

// Stores a changed value and notifies the grid; Concerns false keeps the notice back.
template <typename T>
static void setGridColumnValue(TGridColumn* Column, T& Field, const T& Value, bool Concerns,
                               void (TGridColumn::*Notify)())
{
    // An equal value sends no notice, so setting a property again costs the grid nothing.
    if (Field == Value)
        return;
    Field = Value;
    // The value is stored even when the notice is held back; a later change of the column's type
    // sends its own notice, and the grid can then read it.
    if (Concerns)
        (Column->*Notify)();
}

// Copies the properties without any notice, so the caller must send one, as SetItem and the
// collection's Assign do. The collection and the current width FCurWidth stay as they are, and the
// setters' limits are not applied again.
void TGridColumn::Assign(const TGridColumn& Source)
{
    if (&Source == this)
        return;
    FGridColType = Source.FGridColType;
    FAutoSizing = Source.FAutoSizing;
    FCapAlignment = Source.FCapAlignment;
    FCapLayout = Source.FCapLayout;
    FCaption = Source.FCaption;
    FCellAlignment = Source.FCellAlignment;
    FChangeEvents = Source.FChangeEvents;
    FCheckRange = Source.FCheckRange;
    FDefaultImages = Source.FDefaultImages;
    FDisabledIndex = Source.FDisabledIndex;
    FEnabledIndex = Source.FEnabledIndex;
    FStrings = Source.FStrings;
    FIncrement = Source.FIncrement;
    FPrecision = Source.FPrecision;
    FDateZero = Source.FDateZero;
    FDateTimeZero = Source.FDateTimeZero;
    FTimeZero = Source.FTimeZero;
    FFormat = Source.FFormat;
    FListValue = Source.FListValue;
    FMaxLength = Source.FMaxLength;
    FMaxValue = Source.FMaxValue;
    FMaxWidth = Source.FMaxWidth;
    FMinValue = Source.FMinValue;
    FMinWidth = Source.FMinWidth;
    FWidth = Source.FWidth;
    FTag = Source.FTag;
    FVisible = Source.FVisible;
}

QString TGridColumn::GetDisplayName() const
{
    return FCaption.isEmpty() ? QStringLiteral("TGridColumn") : FCaption;
}

// Searches for the column by address, so the answer follows every move and deletion. It counts
// hidden columns too and is -1 outside a collection.
int TGridColumn::Index() const
{
    if (!FCollection)
        return -1;
    const auto& items = FCollection->FItems;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this)
            return int(i);
    return -1;
}

void TGridColumn::SetIndex(int Value)
{
    const int from = Index();
    if (from < 0 || Value == from)
        return;
    auto& items = FCollection->FItems;
    // Value is the place the column has after the move. The limit uses the size before the
    // removal, so the last place stays reachable: among four columns, 9 becomes 3.
    Value = std::clamp(Value, 0, int(items.size()) - 1);
    // The pointer is moved out before the erase, or the erase would destroy this very column. With
    // A, B, C, D, moving A to 2 leaves B, C, D and then gives B, C, A, D; pointers to the columns
    // stay valid.
    auto moved = std::move(items[size_t(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + Value, std::move(moved));
    FCollection->Update(nullptr);
}

void TGridColumn::SetGridColType(TGridColumnType Value)
{
    setGridColumnValue(this, FGridColType, Value, true, &TGridColumn::Changed);
}
void TGridColumn::SetAutoSizing(bool Value)
{
    setGridColumnValue(this, FAutoSizing, Value, true, &TGridColumn::Changed);
}
void TGridColumn::SetCellAlignment(TAlignment Value)
{
    setGridColumnValue(this, FCellAlignment, Value, true, &TGridColumn::Changed);
}
void TGridColumn::SetCapAlignment(TAlignment Value)
{
    setGridColumnValue(this, FCapAlignment, Value, true, &TGridColumn::Changed);
}
void TGridColumn::SetCapLayout(TTextLayout Value)
{
    setGridColumnValue(this, FCapLayout, Value, true, &TGridColumn::Changed);
}
void TGridColumn::SetCaption(const QString& Value)
{
    setGridColumnValue(this, FCaption, Value, true, &TGridColumn::Changed);
}
void TGridColumn::SetListValue(TGridColListValue Value)
{
    setGridColumnValue(this, FListValue, Value, true, &TGridColumn::Changed);
}
void TGridColumn::SetMaxWidth(TWidth Value)
{
    setGridColumnValue(this, FMaxWidth, Value, true, &TGridColumn::Changed);
}
void TGridColumn::SetMinWidth(TWidth Value)
{
    setGridColumnValue(this, FMinWidth, Value, true, &TGridColumn::Changed);
}
void TGridColumn::SetVisible(bool Value)
{
    setGridColumnValue(this, FVisible, Value, true, &TGridColumn::Changed);
}

void TGridColumn::SetDateZero(TDateZero Value)
{
    // Only date columns use this value, so other types store it without bothering the grid. The
    // date-time and time setters below work the same way.
    setGridColumnValue(this, FDateZero, Value, FGridColType == gctFixDate || FGridColType == gctEditDate,
                       &TGridColumn::Changed);
}

void TGridColumn::SetDateTimeZero(TDateTimeZero Value)
{
    setGridColumnValue(this, FDateTimeZero, Value, FGridColType == gctFixDateTime || FGridColType == gctEditDateTime,
                       &TGridColumn::Changed);
}

void TGridColumn::SetTimeZero(TNoTime Value)
{
    setGridColumnValue(this, FTimeZero, Value, FGridColType == gctFixTime || FGridColType == gctEditTime,
                       &TGridColumn::Changed);
}

static bool showsImages(TGridColumnType Type)
{
    return Type == gctButton || Type == gctImage;
}

void TGridColumn::SetDefaultImages(bool Value)
{
    setGridColumnValue(this, FDefaultImages, Value, showsImages(FGridColType), &TGridColumn::Changed);
}
void TGridColumn::SetDisabledIndex(TDisabledIndex Value)
{
    setGridColumnValue(this, FDisabledIndex, Value, showsImages(FGridColType), &TGridColumn::Changed);
}
void TGridColumn::SetEnabledIndex(TEnabledIndex Value)
{
    setGridColumnValue(this, FEnabledIndex, Value, showsImages(FGridColType), &TGridColumn::Changed);
}

void TGridColumn::SetStrings(const TGridStrings& Value)
{
    FStrings = Value;
    // Keeps one object per string: missing ones become null, surplus ones are dropped, so both
    // lists can share an index.
    FStrings.Objects.resize(size_t(FStrings.Count()), nullptr);
    // Unlike the other setters this one does not compare first, so a button or image column sends
    // a notice even for equal strings.
    if (showsImages(FGridColType))
        Changed();
}

void TGridColumn::SetPrecision(TPrecision Value)
{
    // Limited before the comparison, so asking for 9 when 7 is set changes nothing.
    Value = std::clamp(Value, 0, 7);
    if (Value == FPrecision)
        return;
    FPrecision = Value;
    // No decimal separator without decimals.
    FFormat = Value == 0 ? QStringLiteral("#0") : QStringLiteral("#0.") + QString(Value, QLatin1Char('0'));
    if (FGridColType == gctFixFloat || FGridColType == gctEditFloat || FGridColType == gctFloatInput)
        Changed();
}

void TGridColumn::SetWidth(TWidth Value)
{
    if (Value == FWidth)
        return;
    // With bounds 20 and 100, 5 becomes 20 and 150 becomes 100. A negative width passes unchanged,
    // a greatest width of 0 means no upper bound, and the least width wins should the two
    // contradict each other.
    if (Value >= 0 && Value < FMinWidth)
        Value = FMinWidth;
    else if (FMaxWidth > 0 && Value > FMaxWidth)
        Value = FMaxWidth;
    FWidth = Value;
    Changed();
}

void TGridColumn::DefaultWidth()
{
    FCurWidth = FVisible ? ScaleToDpi(FWidth) : 0;
}

// First pass, called for each column with the same three sums, which the caller must start off.
// With a line of 1 and no scaling, a fixed column of 80 adds 81 to TotalWidth; a self-sizing one
// with least width 30 adds 31 to AutoWidth and 1 to AutoCols. LineWidth is added as given, without
// scaling.
void TGridColumn::GetWidths(int LineWidth, int& AutoWidth, int& TotalWidth, int& AutoCols)
{
    if (!FVisible) {
        FCurWidth = 0;
        return;
    }
    if (FAutoSizing) {
        AutoWidth += LineWidth + ScaleToDpi(FMinWidth != 0 ? FMinWidth : FWidth);
        ++AutoCols;
    } else {
        TotalWidth += LineWidth + ScaleToDpi(FWidth);
    }
    // For a self-sizing column this is only a starting value, which DoAutoSizing replaces.
    FCurWidth = ScaleToDpi(FWidth);
}

// Second pass, which needs AutoCols to be the number of visible self-sizing columns still to come.
// NewWidth is the share for each, GapWidth the room left, and both GapWidth and AutoCols shrink
// from call to call.
void TGridColumn::DoAutoSizing(int& NewWidth, int& GapWidth, int& AutoCols)
{
    if (!FVisible || !FAutoSizing)
        return;
    // The last column takes all that is left, so no pixel is lost to rounding: with 100 to share
    // and NewWidth 33, three columns get 33, 33 and 34. If a greatest width holds the first at 20,
    // the last gets 47 instead.
    if (AutoCols == 1) {
        FCurWidth = FMaxWidth != 0 ? IntMin(GapWidth, FMaxWidth) : GapWidth;
    } else {
        FCurWidth = FMaxWidth != 0 ? IntMin(NewWidth, FMaxWidth) : NewWidth;
        GapWidth -= FCurWidth;
    }
    --AutoCols;
}

TCustomImageList* TGridColumn::GetEnabledImages() const
{
    TInputGrid* grid = FCollection ? FCollection->Owner() : nullptr;
    return grid ? grid->EnabledImages() : nullptr;
}

TCustomImageList* TGridColumn::GetDisabledImages() const
{
    TInputGrid* grid = FCollection ? FCollection->Owner() : nullptr;
    if (!grid)
        return nullptr;
    // Without a list of their own, disabled cells use the enabled images.
    return grid->DisabledImages() ? grid->DisabledImages() : grid->EnabledImages();
}

QString TGridColumn::ButtonCaption() const
{
    return FStrings.Count() > 0 ? FStrings[0] : QString();
}

// --- TGridColumns

TGridColumns::TGridColumns(TInputGrid* Owner) : FOwner(Owner) {}

TGridColumns::~TGridColumns()
{
    // The grid is going away: no more notices.
    for (auto& item : FItems)
        item->FCollection = nullptr;
}

// The collection keeps ownership of the column it returns. An index outside the list throws, so
// the result is not null.
TGridColumn* TGridColumns::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw Exception(QStringLiteral("EXCEPTION TGridColumns.GetItem: Index = %d"), Index);
    return FItems[size_t(Index)].get();
}

void TGridColumns::SetItem(int Index, const TGridColumn& Value)
{
    if (Index < 0 || Index >= Count())
        throw Exception(QStringLiteral("EXCEPTION TGridColumns.SetItem: Index = %d"), Index);
    FItems[size_t(Index)]->Assign(Value);
    // The column's Assign is silent, so the notice for all its properties is sent once, here.
    Update(nullptr);
}

TGridColumn* TGridColumns::Add()
{
    // Columns are held by pointer, so one returned earlier stays valid when the list grows. The
    // grid is told before the caller can set anything; each property set afterwards may send
    // another notice unless an update block is open.
    FItems.push_back(std::make_unique<TGridColumn>(this));
    TGridColumn* column = FItems.back().get();
    Update(nullptr);
    return column;
}

void TGridColumns::Delete(int Index)
{
    Items(Index); // checks the index
    FItems.erase(FItems.begin() + Index);
    Update(nullptr);
}

void TGridColumns::Clear()
{
    if (FItems.empty())
        return;
    FItems.clear();
    Update(nullptr);
}

void TGridColumns::Assign(const TGridColumns& Source)
{
    if (&Source == this)
        return;
    // The block gives one notice at the end, or none yet if an outer block is still open. The old
    // columns are destroyed and new ones made, so pointers to the old ones must not be kept.
    BeginUpdate();
    FItems.clear();
    for (const auto& item : Source.FItems) {
        FItems.push_back(std::make_unique<TGridColumn>(this));
        FItems.back()->Assign(*item);
    }
    EndUpdate();
}

int TGridColumns::ColCount() const
{
    // Hidden columns are not counted, so this may be less than Count() and is no bound for
    // Items().
    return int(std::count_if(FItems.begin(), FItems.end(), [](const auto& c) { return c->Visible(); }));
}

bool TGridColumns::HasAutoSizing() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const auto& c) { return c->Visible() && c->AutoSizing(); });
}

void TGridColumns::EndUpdate()
{
    // Only the outermost call sends the notice, and it does so whether or not anything changed. A
    // call without an open block does nothing, so the count cannot fall below 0.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Update(nullptr);
}

void TGridColumns::Update(TGridColumn*)
{
    // Notices inside a block are dropped, not queued; the one from EndUpdate stands for all of
    // them. The column passed in is ignored, so the grid is not told which one changed.
    if (FUpdateCount > 0 || !FOwner)
        return;
    FOwner->ColumnsChanged();
}

// --- cell helpers

int GridFontHeight(const QFont& Font)
{
    return QFontMetrics(Font).height() + 3;
}

int GridCheckSize()
{
    return 13;
}

void DrawCheck(QPainter& Canvas, const TRect& Rect, int State, bool Flat, bool Enabled, const QWidget* Widget)
{
    const int size = GridCheckSize();
    // Centres the box in the cell: in a cell 40 wide and 20 high at the origin, it starts at 13
    // across and 3 down.
    const int left = Rect.Left + (Rect.Width() - size) / 2;
    const int top = Rect.Top + (Rect.Height() - size) / 2;
    const TRect box{left, top, left + size, top + size};
    Canvas.save();
    if (Flat) {
        Canvas.setBrush(Qt::NoBrush);
        const QColor shadow = ColorToQColor(clBtnShadow);
        if (State == 1) {
            // The tick inside the box shrunk by 2 pixels on every side.
            QPen tick(ColorToQColor(clBtnText), 2);
            Canvas.setPen(tick);
            Canvas.setRenderHint(QPainter::Antialiasing, false);
            const int l = box.Left + 3, t = box.Top + 3, w = size - 6;
            // With the 13-pixel box, w is 7 and the tick runs from (3, 6) down to (5, 9) and up to
            // (9, 3), counted from the box's corner.
            const QPoint mark[] = {{l, t + w / 2}, {l + w / 3, t + w - 1}, {l + w - 1, t}};
            Canvas.drawPolyline(mark, 3);
        }
        Canvas.setPen(shadow);
        // The outline covers pixels 1 to 11 of the 13, leaving one pixel free on every side. It
        // comes after the tick, so the frame stays whole where the two meet.
        Canvas.drawRect(QRect(box.Left + 1, box.Top + 1, size - 3, size - 3));
    } else {
        QStyleOptionButton option;
        option.rect = box.toQRect();
        option.state = State == 1 ? QStyle::State_On : State == 2 ? QStyle::State_NoChange : QStyle::State_Off;
        if (Enabled)
            option.state |= QStyle::State_Enabled;
        option.palette = Widget ? Widget->palette() : QApplication::palette();
        // A style may take its colours from the palette's current group, which the missing enabled
        // flag alone does not change.
        if (!Enabled)
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        QStyle* style = Widget ? Widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &Canvas, Widget);
    }
    Canvas.restore();
}

void DrawCellText(QPainter& Canvas, const QString& Text, TRect Rect, TAlignment Alignment, TTextLayout Layout,
                  bool Enabled, bool Emboss)
{
    const Qt::Alignment horizontal = Alignment == taRightJustify ? Qt::AlignRight
                                     : Alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    const QFontMetrics metrics(Canvas.font());
    const int width = std::max(0, Rect.Width());
    QStringList lines;
    Qt::Alignment vertical = Layout == tlTop ? Qt::AlignTop : Layout == tlBottom ? Qt::AlignBottom : Qt::AlignVCenter;
    // Text at the top of its cell is drawn as one line with its breaks removed and nothing put in
    // their place, so "ab", a break and "cd" read "abcd". In the other layouts each line is kept
    // and shortened on its own.
    if ((Text.contains(QLatin1Char('\r')) || Text.contains(QLatin1Char('\n'))) && Layout != tlTop) {
        QString t = Text;
        // The pair must go first; replacing the lone carriage return before it would turn one line
        // end into two and add an empty line.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString& line : t.split(QLatin1Char('\n')))
            lines << metrics.elidedText(line, Qt::ElideRight, width);
    } else {
        QString single = Text;
        single.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        lines << metrics.elidedText(single, Qt::ElideRight, width);
    }
    const QString shown = lines.join(QLatin1Char('\n'));
    const QRect rect = Rect.toQRect();
    const int flags = int(horizontal | vertical);
    Canvas.save();
    if (Enabled || !Emboss) {
        Canvas.drawText(rect, flags, shown);
    } else {
        Canvas.setPen(ColorToQColor(clBtnHighlight));
        // The light copy lies one pixel down and to the right and is drawn first, so that the dark
        // text covers it and only its edge shows as relief.
        Canvas.drawText(rect.translated(1, 1), flags, shown);
        Canvas.setPen(ColorToQColor(clBtnShadow));
        Canvas.drawText(rect, flags, shown);
    }
    Canvas.restore();
}
