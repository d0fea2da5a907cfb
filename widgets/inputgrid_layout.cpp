// Input grid: row heights, column widths, the axis layout, scroll ranges and positions, and column sizing by mouse.
#include "widgets/inputgrid.h"

#include "foundation/systemservices.h"
#include "widgets/myimagelist.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

// --- measures

int TInputGrid::LineWidth(bool Horz) const
{
    // Vertical lines separate columns, so the horizontal axis asks for the vertical-line options
    // and the vertical axis for the horizontal ones. One flag of the pair is enough to reserve the
    // width for the whole axis, fixed part and cells alike.
    const bool on =
        Horz ? (FOptions & (igoFixedVertLine | igoVertLine)) : (FOptions & (igoFixedHorzLine | igoHorzLine));
    return on ? FGridLineWidth : 0;
}

int TInputGrid::RowPixelHeight() const
{
    // FRowHeight is kept unscaled and converted on each call, so layout code must take pixel
    // heights from here and not from the field.
    return ScaleToDpi(FRowHeight);
}

int TInputGrid::HeaderPixelHeight() const
{
    return ScaleToDpi(FFixedHeight);
}

// Gives a cell's size along one axis in pixels, without its grid line. Rows share one height, so
// on the vertical axis the index only tells the header (negative) from a data row.
int TInputGrid::AxisExtent(bool Horz, int Index) const
{
    if (!Horz)
        return Index < 0 ? HeaderPixelHeight() : RowPixelHeight();
    return ColWidths(Index);
}

// Only columns can be hidden; for rows, the fixed column and indexes past the end the answer is
// false. Loops that add up extents ask this first, so that a hidden column adds neither its width
// nor its line.
bool TInputGrid::CellHidden(bool Horz, int Index) const
{
    return Horz && Index >= 0 && Index < ColCount() && !FGridColumns->Items(Index)->Visible();
}

// A negative index means the fixed column, and an index past the last column gives 0 instead of an
// error, so layout loops need no range check of their own.
int TInputGrid::ColWidths(int Index) const
{
    if (Index < 0)
        return FFirstColWidth;
    if (Index < ColCount())
        return FGridColumns->Items(Index)->CurrentWidth();
    return 0;
}

void TInputGrid::SetColWidths(int Index, int Value)
{
    if (Index >= ColCount())
        RaiseGridError(GridIndexOutOfRangeMessage());
    TGridColumn* column = FGridColumns->Items(Index);
    // Value is in unscaled units: the callers in this file pass pixel widths through
    // UnscaleFromDpi first. An equal width ends here and spares the scroll range and editor
    // update.
    if (Value != column->Width()) {
        column->SetWidth(Value);
        ColWidthsChanged();
    }
}

void TInputGrid::ColWidthsChanged()
{
    // The range comes first because it can pull FTopLeft back, and the editor must be placed
    // against the final scroll position. Through UpdateScrollPos this call also works the
    // automatic column widths out again.
    UpdateScrollRange();
    UpdateEditorPos(false);
}

// Takes the tallest need among the font, the column types present and FMinRowHeight. With a font
// height of 16 the start is 18; a button column raises it to 25, a color box column to 30. Hidden
// columns count too, as visibility is not asked.
void TInputGrid::UpdateRowHeight()
{
    int height = GridFontHeight(font()) + 2;
    for (int i = 0; i < ColCount(); ++i) {
        switch (FGridColumns->Items(i)->GridColType()) {
        case gctUpDownList:
        case gctDropDownList:
        case gctButton:
        case gctIntInput:
        case gctFloatInput: height = std::max(height, 25); break;
        case gctImage:
            // Without an image list there is no height to ask for, so an image column then leaves
            // the row height as it is.
            if (FEnabledImages)
                height = std::max(height, FEnabledImages->Height());
            break;
        case gctColorBox: height = std::max(height, 30); break;
        default: break;
        }
    }
    FRowHeight = std::max(height, FMinRowHeight);
}

// Shares the viewport width left over among the automatically sized columns. It depends on the
// viewport width and FFirstColWidth, so it has to run again after either changes; UpdateScrollPos
// does so on each pass.
void TInputGrid::UpdateColWidths()
{
    if (!FAutoColSizing || !FGridColumns->HasAutoSizing()) {
        for (int i = 0; i < ColCount(); ++i)
            FGridColumns->Items(i)->DefaultWidth();
        return;
    }
    const int line = LineWidth(true);
    int autoWidth = 0;
    int totalWidth = FFixedCols * (FFirstColWidth + line);
    int autoCols = 0;
    for (int i = 0; i < ColCount(); ++i)
        FGridColumns->Items(i)->GetWidths(line, autoWidth, totalWidth, autoCols);
    // Each column was counted with a line after it, but the last one needs none inside the
    // available width.
    totalWidth -= line;
    const int available = viewport()->width() - 1;
    // With no room to spare the widths stay as GetWidths left them. The test for zero automatic
    // columns also protects the division below.
    if (autoWidth + totalWidth >= available || autoCols == 0)
        return;
    // Example: a viewport of 400 gives 399 available; with totalWidth 199 and two automatic
    // columns the gap is 200 and the share 100.
    int gap = available - totalWidth;
    int share = gap / autoCols;
    for (int i = 0; i < ColCount() && autoCols > 0; ++i)
        FGridColumns->Items(i)->DoAutoSizing(share, gap, autoCols);
}

// An explicit FFixedWidth wins over row numbers. With neither in use, FFirstColWidth keeps its
// present value and only a repaint is asked for.
void TInputGrid::UpdateFirstColWidth()
{
    if (FFixedWidth > 0) {
        FFirstColWidth = ScaleToDpi(FFixedWidth);
    } else if (FRowNumbers) {
        const int items = DataItemCount();
        // The last row's number stands for the widest one. With FTopRowNo 1 and 120 items the
        // measured text is "120: "; below two items a two-digit sample keeps the column from
        // getting too narrow.
        const QString text =
            items < 2 ? QStringLiteral("00:") : QString::number(FTopRowNo + items - 1) + QStringLiteral(": ");
        FFirstColWidth = QFontMetrics(FFixedFont).horizontalAdvance(text) + (FRowIndicator ? 12 : 0);
    }
    viewport()->update();
}

void TInputGrid::UpdateLayout()
{
    if (FDestroying)
        return;
    // Row height has to be settled before ChangeSize, since the number of rows that fit is worked
    // out from it.
    UpdateRowHeight();
    ChangeSize(ColCount(), -1);
    if (FOptions & igoRowSelect)
        viewport()->update();
}

void TInputGrid::ColumnsChanged()
{
    UpdateLayout();
    viewport()->update();
}

// Fits a column to its widest cell text. It reads the text of each data row, not just those in
// view, so the cost grows with the row count.
void TInputGrid::AutoSizeColumn(int Index)
{
    if (Index < 0 || Index >= ColCount())
        return;
    // These column types are not sized by their text, so their width is left alone.
    switch (FGridColumns->Items(Index)->GridColType()) {
    case gctCheckBox:
    case gctButton:
    case gctEditButton:
    case gctImage:
    case gctColorBox: return;
    default: break;
    }
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int r = 0; r < DataItemCount(); ++r) {
        const QString text = GetCellText(Index, r);
        if (!text.isEmpty())
            widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // A column whose cells are all empty keeps its width instead of shrinking to the margin. The
    // measured pixels are unscaled because SetColWidths works in unscaled units.
    if (widest > 0)
        SetColWidths(Index, UnscaleFromDpi(widest + LineWidth(false) + 4));
}

// --- axis layout

void TInputGrid::CalcAxis(bool Horz, int ClientExtent, TAxisInfo& Axis) const
{
    Axis.LineWidth = LineWidth(Horz);
    if (Horz)
        Axis.FixedBoundary = FFixedCols > 0 ? FFirstColWidth + Axis.LineWidth : 0;
    else
        Axis.FixedBoundary = HeaderPixelHeight() + Axis.LineWidth;
    Axis.FirstCell = Horz ? FTopLeft.X : FTopLeft.Y;
    Axis.CellCount = Horz ? ColCount() : FRowCount;
    Axis.Extent = ClientExtent;
    Axis.GridBoundary = Axis.FixedBoundary;
    Axis.FullVisBoundary = Axis.FixedBoundary;
    // Starting from FirstCell means that a first cell too large for the viewport is still reported
    // as the last full one, so page sizes derived from it do not go below that cell.
    Axis.LastFullVisible = Axis.FirstCell;
    // A negative first cell means there is nothing to scroll; the boundaries then stay at the end
    // of the fixed part.
    if (Axis.FirstCell < 0)
        return;
    for (int i = Axis.FirstCell; i < Axis.CellCount; ++i) {
        if (CellHidden(Horz, i))
            continue;
        Axis.GridBoundary += AxisExtent(Horz, i) + Axis.LineWidth;
        // The allowance of one line lets a cell count as fully visible when only its trailing line
        // falls outside the client area.
        if (Axis.GridBoundary > Axis.Extent + Axis.LineWidth) {
            Axis.GridBoundary = Axis.Extent;
            break;
        }
        Axis.LastFullVisible = i;
        Axis.FullVisBoundary = Axis.GridBoundary;
    }
}

TInputGrid::TDrawInfo TInputGrid::CalcDrawInfoXY(int Width, int Height) const
{
    TDrawInfo info;
    CalcAxis(true, Width, info.Horz);
    CalcAxis(false, Height, info.Vert);
    return info;
}

TInputGrid::TDrawInfo TInputGrid::CalcDrawInfo() const
{
    return CalcDrawInfoXY(viewport()->width(), viewport()->height());
}

int TInputGrid::CalcMaxCell(const TAxisInfo& Axis, bool Horz, int Start) const
{
    int result = Start;
    int line = Axis.Extent + Axis.LineWidth;
    for (int i = Start; i >= 0; --i) {
        const int extent = AxisExtent(Horz, i);
        if (extent <= 0)
            continue;
        line -= extent + Axis.LineWidth;
        if (line < Axis.FixedBoundary) {
            // When Start has no extent and the nearest real cell before it does not fit, that real
            // cell is returned, so the view does not begin at a cell that shows nothing.
            if (result == Start && AxisExtent(Horz, Start) <= 0)
                result = i;
            break;
        }
        result = i;
    }
    return result;
}

// Coord names the cell that should end up last in view: the grid's last cell for scroll ranges,
// the target cell in ClampInView.
TGridCoord TInputGrid::CalcMaxTopLeft(TGridCoord Coord, const TDrawInfo& Info) const
{
    return {CalcMaxCell(Info.Horz, true, Coord.X), CalcMaxCell(Info.Vert, false, Coord.Y)};
}

// Gives the leading edge of a cell in unmirrored coordinates, before FColOffset is taken off. The
// result is -1 for a cell scrolled away before FirstCell or starting beyond the client extent, so
// callers must test for a negative value.
int TInputGrid::CellPosition(const TAxisInfo& Axis, bool Horz, int Index) const
{
    if (Index < Axis.FirstCell || Axis.FirstCell < 0)
        return -1;
    int pos = Axis.FixedBoundary;
    for (int i = Axis.FirstCell; i < Index; ++i) {
        if (CellHidden(Horz, i))
            continue;
        pos += AxisExtent(Horz, i) + Axis.LineWidth;
        if (pos > Axis.Extent)
            return -1;
    }
    return pos;
}

TRect TInputGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom, bool WithLine)
{
    const TDrawInfo info = CalcDrawInfo();
    const auto span = [&](const TAxisInfo& axis, bool horz, int first, int last, int& from, int& to) {
        if (last < first || first > axis.LastFullVisible + 1 || last < axis.FirstCell || axis.FirstCell < 0)
            return false;
        // The range is cut to what can be on screen. One cell past LastFullVisible is kept because
        // it may be partly visible.
        first = std::max(first, axis.FirstCell);
        last = std::min(last, axis.LastFullVisible + 1);
        from = CellPosition(axis, horz, first);
        const int lastPos = CellPosition(axis, horz, last);
        if (from < 0 || lastPos < 0)
            return false;
        to = std::min(lastPos + AxisExtent(horz, last), axis.Extent);
        if (WithLine)
            to += axis.LineWidth;
        return true;
    };
    int l = 0, r = 0, t = 0, b = 0;
    if (!span(info.Horz, true, ALeft, ARight, l, r) || !span(info.Vert, false, ATop, ABottom, t, b))
        return {};
    // Positions are worked out as if a single wide column were not scrolled; the pixel offset
    // comes off here, before mirroring, because it is measured in left-to-right terms.
    if (PixelMode()) {
        l -= FColOffset;
        r -= FColOffset;
    }
    return MirrorRect(TRect{l, t, r, b});
}

TRect TInputGrid::CellRect(int ACol, int ARow, bool Inflate)
{
    TRect r;
    const TDrawInfo info = CalcDrawInfo();
    if (ACol < 0 || ARow < 0) {
        // The header row and the fixed column lie outside the scrolling block.
        const auto fixedSpan = [&](const TAxisInfo& axis, bool horz, int index, int& from, int& to) {
            if (index < 0) {
                from = 0;
                // The fixed area ends before its line. Without fixed columns the boundary is 0, so
                // the end is not beyond the start and the caller gets an empty rectangle.
                to = axis.FixedBoundary - axis.LineWidth;
                return to > from;
            }
            from = CellPosition(axis, horz, index);
            if (from < 0 || index > axis.LastFullVisible + 1 || index >= axis.CellCount)
                return false;
            to = std::min(from + AxisExtent(horz, index), axis.Extent);
            // Only scrolling columns move with the pixel offset, their header cells included; the
            // fixed column returned above does not.
            if (horz && PixelMode()) {
                from -= FColOffset;
                to -= FColOffset;
            }
            return true;
        };
        if (!fixedSpan(info.Horz, true, ACol, r.Left, r.Right) || !fixedSpan(info.Vert, false, ARow, r.Top, r.Bottom))
            return {};
        r = MirrorRect(r);
    } else {
        r = BoxRect(ACol, ARow, ACol, ARow, false);
    }
    // An empty rectangle is not inflated, as it would turn into a small visible one and defeat the
    // callers' IsEmpty test.
    if (Inflate && !r.IsEmpty())
        r = TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
    return r;
}

// Layout is calculated left to right and flipped only at the end. In a viewport 300 wide, 20 to
// 120 becomes 180 to 280. Applying it twice gives the first rectangle back, so a rectangle must
// pass through exactly once.
TRect TInputGrid::MirrorRect(const TRect& R) const
{
    if (!RightToLeft())
        return R;
    const int w = viewport()->width();
    return TRect{w - R.Right, R.Top, w - R.Left, R.Bottom};
}

int TInputGrid::GridWidth()
{
    return CalcDrawInfo().Horz.GridBoundary;
}

int TInputGrid::GridHeight()
{
    return CalcDrawInfo().Vert.GridBoundary;
}

int TInputGrid::VisibleColCount()
{
    const TDrawInfo info = CalcDrawInfo();
    // This is an index span, so hidden columns between the two ends are counted while a column cut
    // at the edge is not. The result is at least 1, because LastFullVisible starts at the first
    // cell.
    return info.Horz.LastFullVisible - FTopLeft.X + 1;
}

int TInputGrid::VisibleRowCount()
{
    const TDrawInfo info = CalcDrawInfo();
    return info.Vert.LastFullVisible - FTopLeft.Y + 1;
}

// Turns a viewport point into cell indexes, each axis on its own, with -1 for the fixed area or
// empty space. With AppendRow, a point below the last row gives FRowCount, the index a new row
// would have.
TGridCoord TInputGrid::CalcCoordFromPoint(int X, int Y, bool AppendRow)
{
    const TDrawInfo info = CalcDrawInfo();
    X = MirrorX(X);
    // The offset is added only past the fixed column, which does not scroll; this undoes the shift
    // made in CellRect and BoxRect.
    if (PixelMode() && X >= info.Horz.FixedBoundary)
        X += FColOffset;
    const auto find = [&](const TAxisInfo& axis, bool horz, int pos, bool append) {
        if (pos < axis.FixedBoundary || axis.FirstCell < 0)
            return -1;
        int start = axis.FixedBoundary;
        for (int i = axis.FirstCell; i < axis.CellCount; ++i) {
            if (CellHidden(horz, i))
                continue;
            start += AxisExtent(horz, i) + axis.LineWidth;
            if (pos < start)
                return i;
        }
        return append ? axis.CellCount : -1;
    };
    return {find(info.Horz, true, X, false), find(info.Vert, false, Y, AppendRow)};
}

TGridCoord TInputGrid::MouseCoord(int X, int Y)
{
    TGridCoord c = CalcCoordFromPoint(X, Y, false);
    // A hit needs both axes: a point on the header or the fixed column counts as no cell at all.
    if (c.X < 0 || c.Y < 0)
        c = {-1, -1};
    return c;
}

// --- scrolling

void TInputGrid::UpdateScrollRange()
{
    if (FDestroying)
        return;
    const TGridCoord oldTopLeft = FTopLeft;
    // Changing a range can change a bar's value, which arrives in scrollContentsBy; the flag keeps
    // that from being taken for a move by the user.
    FSettingScrollBars = true;
    const TDrawInfo info = CalcDrawInfo();
    const TGridCoord maxTopLeft = CalcMaxTopLeft({ColCount() - 1, FRowCount - 1}, info);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
        if (ColCount() > 1) {
            h->setRange(0, std::max(maxTopLeft.X, 0));
            h->setPageStep(std::max(info.Horz.LastFullVisible - std::max(FTopLeft.X, 0) + 1, 1));
            if (FTopLeft.X > maxTopLeft.X && maxTopLeft.X >= 0)
                FTopLeft.X = maxTopLeft.X;
        } else if (ColCount() == 1) {
            // A single column scrolls by pixels. If it is 500 wide with 300 visible, the range is
            // 0 to 200 and FColOffset is held within it.
            const int visible = viewport()->width() - info.Horz.FixedBoundary;
            const int largest = std::max(0, ColWidths(0) - visible);
            h->setRange(0, largest);
            h->setPageStep(std::max(visible, 1));
            h->setSingleStep(std::max(QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')), 1));
            FColOffset = std::clamp(FColOffset, 0, largest);
        } else {
            h->setRange(0, 0);
        }
    } else {
        h->setRange(0, 0);
    }
    if ((FScrollBars == ssVertical || FScrollBars == ssBoth) && FRowCount > 0) {
        v->setRange(0, std::max(maxTopLeft.Y, 0));
        v->setPageStep(std::max(info.Vert.LastFullVisible - std::max(FTopLeft.Y, 0) + 1, 1));
        if (FTopLeft.Y > maxTopLeft.Y && maxTopLeft.Y >= 0)
            FTopLeft.Y = maxTopLeft.Y;
    } else {
        v->setRange(0, 0);
    }
    // The flag is a plain bool that UpdateScrollPos sets and clears itself, so the guarded part
    // must be over before that call. TopLeftMoved follows only if the clamping above really moved
    // the view.
    FSettingScrollBars = false;
    UpdateScrollPos();
    if (!(FTopLeft == oldTopLeft))
        TopLeftMoved(oldTopLeft);
}

// Copies the grid's position to the bars; FTopLeft and FColOffset are the source, the bars only
// show them. A first cell of -1 is shown as 0.
void TInputGrid::UpdateScrollPos()
{
    FSettingScrollBars = true;
    UpdateColWidths();
    const int h = PixelMode() ? FColOffset : std::max(FTopLeft.X, 0);
    if (horizontalScrollBar()->value() != h)
        horizontalScrollBar()->setValue(h);
    const int v = std::max(FTopLeft.Y, 0);
    if (verticalScrollBar()->value() != v)
        verticalScrollBar()->setValue(v);
    FSettingScrollBars = false;
}

void TInputGrid::LayoutChanged()
{
    UpdateScrollRange();
    UpdateEditorPos(false);
}

void TInputGrid::scrollContentsBy(int, int)
{
    // The bars count rows, columns or (one column) pixels; a user's move becomes a thumb position.
    if (FSettingScrollBars)
        return;
    // The bar already has its new value, so a difference from the grid's own position means a move
    // still to be carried out. The position is absolute, hence no right-to-left reversal.
    CallOwner([this] {
        const int h = horizontalScrollBar()->value();
        if (h != (PixelMode() ? FColOffset : std::max(FTopLeft.X, 0)))
            ModifyScrollBar(sbHorizontal, scPosition, h, false);
        if (verticalScrollBar()->value() != std::max(FTopLeft.Y, 0))
            ModifyScrollBar(sbVertical, scPosition, verticalScrollBar()->value(), false);
    });
}

// Common path for scroll bar and wheel moves. Pos is used only by scPosition and scTrack; the
// other codes work from the present position. Line and page steps change sign for a horizontal bar
// in right-to-left layout if UseRightToLeft is set.
void TInputGrid::ModifyScrollBar(TScrollBarKind Bar, TScrollCode Code, int Pos, bool UseRightToLeft)
{
    const int direction = RightToLeft() && UseRightToLeft && Bar == sbHorizontal ? -1 : 1;
    if (isVisible() && focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::OtherFocusReason);
    const TDrawInfo info = CalcDrawInfo();
    if (Bar == sbHorizontal && PixelMode()) {
        const int w = ColWidths(std::max(FTopLeft.X, 0));
        const int d = viewport()->width() - info.Horz.FixedBoundary;
        const int largest = std::max(0, w - d);
        const int line = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'));
        int offset = FColOffset;
        switch (Code) {
        case scLineUp: offset -= line * direction; break;
        case scLineDown: offset += line * direction; break;
        case scPageUp: offset -= d * direction; break;
        case scPageDown: offset += d * direction; break;
        case scPosition: offset = Pos; break;
        case scTrack:
            if (FOptions & igoThumbTracking)
                offset = Pos;
            break;
        case scTop: offset = 0; break;
        case scBottom: offset = largest; break;
        case scEndScroll: break;
        }
        offset = std::clamp(offset, 0, largest);
        if (offset != FColOffset) {
            const int old = FColOffset;
            FColOffset = offset;
            // Contents move against the offset: going from 0 to 30 shifts them by -30. FTopLeft
            // does not change here, so TopLeftMoved is not involved.
            ScrollData(old - offset, 0);
            UpdateScrollPos();
        }
        return;
    }
    const bool horz = Bar == sbHorizontal;
    const TAxisInfo& axis = horz ? info.Horz : info.Vert;
    const TGridCoord maxTopLeft = CalcMaxTopLeft({ColCount() - 1, FRowCount - 1}, info);
    const int largest = std::max(horz ? maxTopLeft.X : maxTopLeft.Y, 0);
    const int first = std::max(horz ? FTopLeft.X : FTopLeft.Y, 0);
    const int count = horz ? ColCount() : FRowCount;
    // Paging up makes the present first cell the last one in view. With first row 10 and five rows
    // fitting, CalcMaxCell gives 6 and the step is 4; paging down from rows 10 to 14 is also 4.
    // The minimum of 1 keeps a page moving when just one cell fits.
    const int pageUp = std::max(first - CalcMaxCell(axis, horz, first), 1);
    const int pageDown = std::max(axis.LastFullVisible - first, 1);
    const auto step = [&](int value) {
        switch (Code) {
        case scLineUp: return value - direction;
        case scLineDown: return value + direction;
        case scPageUp: return value - direction * pageUp;
        case scPageDown: return value + direction * pageDown;
        case scPosition: return Pos;
        case scTrack: return (FOptions & igoThumbTracking) ? Pos : value;
        case scTop: return 0;
        case scBottom: return largest;
        case scEndScroll: break;
        }
        return value;
    };
    int value = step(first);
    // Cells without extent are passed over.
    for (int guard = 0; value > 0 && value < count - 1 && AxisExtent(horz, value) <= 0 && guard < count; ++guard) {
        const int next = step(value);
        if (next == value)
            break;
        value = next;
    }
    value = std::clamp(value, 0, largest);
    if (value != first)
        MoveTopLeft(horz ? value : FTopLeft.X, horz ? FTopLeft.Y : value);
}

void TInputGrid::MoveTopLeft(int ALeft, int ATop)
{
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y)
        return;
    const TGridCoord old = FTopLeft;
    // The new position must be stored before TopLeftMoved, which compares it with the old one. The
    // values are not clamped here; ModifyScrollBar does that before calling.
    FTopLeft = {ALeft, ATop};
    TopLeftMoved(old);
}

void TInputGrid::SetLeftCol(int Value)
{
    MoveTopLeft(Value, FTopLeft.Y);
}

void TInputGrid::SetTopRow(int Value)
{
    MoveTopLeft(FTopLeft.X, Value);
}

// Brings bars, screen and editor in line after FTopLeft has changed. Code that writes FTopLeft
// directly has to call this with the former value, as UpdateScrollRange and ClampInView do.
void TInputGrid::TopLeftMoved(TGridCoord Old)
{
    UpdateScrollPos();
    const TDrawInfo info = CalcDrawInfo();
    const auto distance = [&](bool horz, int from, int to) {
        const int line = horz ? info.Horz.LineWidth : info.Vert.LineWidth;
        int sum = 0;
        for (int i = std::min(from, to); i < std::max(from, to); ++i)
            if (!CellHidden(horz, i))
                sum += AxisExtent(horz, i) + line;
        // Moving forward shifts the contents back, so the sum is negated: from row 3 to 5 with
        // rows of 20 and lines of 1 gives -42.
        return to > from ? -sum : sum;
    };
    const int dx = distance(true, std::max(Old.X, 0), std::max(FTopLeft.X, 0));
    const int dy = distance(false, std::max(Old.Y, 0), std::max(FTopLeft.Y, 0));
    // If the shift exceeds the area the cells occupy, no old pixels can be reused and a full
    // repaint takes the place of scrolling.
    if (std::abs(dx) > info.Horz.GridBoundary - info.Horz.FixedBoundary
        || std::abs(dy) > info.Vert.GridBoundary - info.Vert.FixedBoundary)
        viewport()->update();
    else
        ScrollData(dx, dy);
    UpdateEditorPos(true);
    // The handler is called last, so it finds the scroll bars and the editor already at the new
    // position.
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// Shifts the pixels already painted and leaves the uncovered strips for Qt to repaint. DX is in
// left-to-right terms and is reversed along with the rectangles for right-to-left layout.
void TInputGrid::ScrollData(int DX, int DY)
{
    if (DX == 0 && DY == 0)
        return;
    const TDrawInfo info = CalcDrawInfo();
    const int w = viewport()->width();
    const int h = viewport()->height();
    const int fx = info.Horz.FixedBoundary;
    const int fy = info.Vert.FixedBoundary;
    const int dx = RightToLeft() ? -DX : DX;
    const auto scroll = [&](const TRect& r, int sx, int sy) {
        const TRect m = MirrorRect(r);
        if (!m.IsEmpty())
            viewport()->scroll(sx, sy, m.toQRect());
    };
    // A diagonal move needs three blocks: the header moves only sideways, the fixed column only up
    // or down, and the body both ways. The corner stays put.
    if (DX != 0 && DY != 0) {
        scroll(TRect{fx, 0, w, fy}, dx, 0);
        scroll(TRect{0, fy, fx, h}, 0, DY);
        scroll(TRect{fx, fy, w, h}, dx, DY);
    } else if (DY != 0) {
        // For a purely vertical move the fixed column travels with the rows, so one block from the
        // left edge is enough; likewise the header joins a horizontal move.
        scroll(TRect{0, fy, w, h}, 0, DY);
    } else {
        scroll(TRect{fx, 0, w, h}, dx, 0);
    }
}

// Scrolls just far enough to show Cell in full: a cell before the view becomes the first, a cell
// beyond it the last. Each axis is settled separately, and TopLeftMoved runs once for both.
void TInputGrid::ClampInView(TGridCoord Cell)
{
    const TDrawInfo info = CalcDrawInfo();
    if (Cell.X >= FTopLeft.X && Cell.X <= info.Horz.LastFullVisible && Cell.Y >= FTopLeft.Y
        && Cell.Y <= info.Vert.LastFullVisible)
        return;
    const TGridCoord old = FTopLeft;
    const TGridCoord maxTopLeft = CalcMaxTopLeft(Cell, info);
    if (Cell.X < FTopLeft.X)
        FTopLeft.X = Cell.X;
    else if (Cell.X > info.Horz.LastFullVisible)
        FTopLeft.X = maxTopLeft.X;
    if (Cell.Y < FTopLeft.Y)
        FTopLeft.Y = Cell.Y;
    else if (Cell.Y > info.Vert.LastFullVisible)
        FTopLeft.Y = maxTopLeft.Y;
    if (!(FTopLeft == old))
        TopLeftMoved(old);
}

void TInputGrid::InvalidateGrid()
{
    if (!FUpdate)
        viewport()->update();
}

void TInputGrid::InvalidateCell(int ACol, int ARow)
{
    if (FUpdate)
        return;
    const TRect r = CellRect(ACol, ARow);
    // One extra pixel on each side takes in the border around the cell.
    if (!r.IsEmpty())
        viewport()->update(r.toQRect().adjusted(-1, -1, 1, 1));
}

void TInputGrid::InvalidateRow(int ARow)
{
    if (FUpdate || ARow < 0)
        return;
    const TRect r = BoxRect(0, ARow, ColCount() - 1, ARow, true);
    // Only the vertical span of the box is used; the repaint covers the full viewport width so
    // that the fixed column is included.
    viewport()->update(QRect(0, r.Top - 1, viewport()->width(), r.Height() + 2));
}

// --- window events

void TInputGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    CallOwner([this] {
        // Automatic widths depend on the new viewport width and the scroll range on those widths,
        // so this order matters; the editor is placed last.
        UpdateColWidths();
        UpdateScrollRange();
        UpdateEditorPos(false);
    });
}

void TInputGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    CallOwner([this] { UpdateScrollRange(); });
}

void TInputGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Row height follows the font, and the scroll range depends on how many rows of that
        // height fit, so it is updated second.
        UpdateRowHeight();
        CallOwner([this] { UpdateScrollRange(); });
        viewport()->update();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::LayoutDirectionChange) {
        viewport()->update();
    }
}

void TInputGrid::wheelEvent(QWheelEvent* event)
{
    // One row per notch; a sideways swipe is left to the parents.
    if (event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    const int notches = FWheel.AddVertical(event);
    CallOwner([&] {
        // Each notch is a separate line step, so clamping at the ends applies every time. A
        // negative count scrolls down.
        for (int i = 0; i < std::abs(notches); ++i)
            ModifyScrollBar(sbVertical, notches < 0 ? scLineDown : scLineUp, 0, true);
    });
    event->accept();
}

// --- column sizing by mouse

bool TInputGrid::CalcSizingState(int X, int Y, int& Index, int& SizingPos, int& SizingOfs)
{
    if (!(FOptions & igoColSizing))
        return false;
    const TDrawInfo info = CalcDrawInfo();
    X = MirrorX(X);
    if (X < info.Horz.FixedBoundary || Y >= info.Vert.FixedBoundary || FTopLeft.X < 0)
        return false;
    const int line = info.Horz.LineWidth;
    // The grab zone is at least 7 pixels wide, centred on a thin line: with a line of 1, lead is 3
    // and X may lie from border - 3 to border + 3. Where zones overlap, the earlier column wins.
    const int zone = std::max(line, 7);
    const int lead = line < 7 ? (7 - line) / 2 : 0;
    int border = info.Horz.FixedBoundary - (PixelMode() ? FColOffset : 0);
    for (int i = FTopLeft.X; i < ColCount(); ++i) {
        if (CellHidden(true, i))
            continue;
        const int w = ColWidths(i);
        border += w;
        if (border > info.Horz.GridBoundary)
            break;
        if (X >= border - lead && X < border - lead + zone) {
            Index = i;
            SizingPos = border;
            SizingOfs = border - X;
            return true;
        }
        border += line;
    }
    // At the client edge, the column cut there can be widened too.
    if (info.Horz.GridBoundary >= info.Horz.Extent && info.Horz.LastFullVisible + 1 < ColCount()
        && X >= info.Horz.Extent - lead - zone && X < info.Horz.Extent) {
        Index = info.Horz.LastFullVisible + 1;
        SizingPos = info.Horz.Extent;
        SizingOfs = info.Horz.Extent - X;
        return true;
    }
    return false;
}

void TInputGrid::mousePressEvent(QMouseEvent* event)
{
    MouseDown(event);
}

bool TInputGrid::StartColSizing(const QPoint& p)
{
    int index = -1, pos = 0, ofs = 0;
    if (!CalcSizingState(p.x(), p.y(), index, pos, ofs))
        return false;
    // The drag state is set only after a border was hit, so a false result leaves the grid as it
    // was and the press can be used otherwise.
    FGridState = igsColSizing;
    FSizingIndex = index;
    FSizingPos = pos;
    FSizingOfs = ofs;
    viewport()->update();
    return true;
}

void TInputGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    FHitTest = p;
    if (FGridState == igsColSizing) {
        // During the drag only the marked position changes; column widths stay as they are until
        // the button is released.
        FSizingPos = MirrorX(p.x()) + FSizingOfs;
        viewport()->update();
        return;
    }
    int index = -1, pos = 0, ofs = 0;
    if (CalcSizingState(p.x(), p.y(), index, pos, ofs))
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TInputGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (FGridState != igsColSizing) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    FGridState = igsNormal;
    viewport()->update();
    CallOwner([this] {
        const TDrawInfo info = CalcDrawInfo();
        // Adds up the same offsets as CalcSizingState to find where the sized column begins. With
        // fixed boundary 21, a first column of 100 and a line of 1, the second starts at 122; a
        // border dropped at 202 makes it 80 wide.
        int start = info.Horz.FixedBoundary - (PixelMode() ? FColOffset : 0);
        for (int i = std::max(FTopLeft.X, 0); i < FSizingIndex; ++i)
            if (!CellHidden(true, i))
                start += ColWidths(i) + info.Horz.LineWidth;
        const int width = FSizingPos - start;
        // A border dragged to or past the column's start gives no usable width, so the old one is
        // kept.
        if (width > 1)
            SetColWidths(FSizingIndex, UnscaleFromDpi(width));
    });
}

void TInputGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt gives the second press of a double click as its own event: it goes the press's way, marked double.
    MouseDown(event);
}
