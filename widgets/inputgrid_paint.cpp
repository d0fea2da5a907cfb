// Input grid: painting of lines, header, fixed column and the cells of every column type.
#include "widgets/inputgrid.h"

#include "drawing/mygraphics.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gphatchbrush.h"
#include "widgets/buttonglyph.h"
#include "widgets/myimagelist.h"
#include "widgets/stdimages.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Paints the visible part of the grid into the viewport. A paint event computes the layout once,
// fills the grid lines, then runs the same cell loop over up to four areas: corner, header row,
// fixed column and data. That loop settles background, font, pen and state for a cell before
// handing it on to be drawn by kind and column type. Owner handlers can replace much of the
// default drawing, and what happens when one fails differs from place to place. Column and row -1
// stand for the fixed column and the header, and positions are computed left to right and mirrored
// just before drawing.
constexpr TColor clSilverColor = 0xC0C0C0;
constexpr TColor clGrayColor = 0x808080;
constexpr TColor clHighlightColor = 0x8000000D;
constexpr TColor clHighlightTextColor = 0x8000000E;

// The row indicator: a small black triangle pointing at the row.
const QImage& rowIndicatorArrow()
{
    // Built at the first call and shared afterwards. Row y = 0 sets one pixel, row 4 sets five
    // (columns 1 to 5), row 8 one again; column 0 stays transparent. The tip points right, so
    // right-to-left drawing has to mirror the image.
    static const QImage arrow = [] {
        QImage image(6, 9, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        for (int y = 0; y < 9; ++y) {
            const int reach = y <= 4 ? y : 8 - y;
            for (int x = 0; x <= std::min(reach, 4); ++x)
                image.setPixel(x + 1, y, 0xFF000000);
        }
        return image;
    }();
    return arrow;
}

// Restores the painter also when an owner's handler fails in between.
class TGridPainterState {
public:
    // The painter is held by reference and must outlive this object. Saving here and restoring in
    // the destructor keeps the pair balanced when the scope is left by an exception.
    explicit TGridPainterState(QPainter& painter) : FPainter(painter) { FPainter.save(); }
    ~TGridPainterState() { FPainter.restore(); }
    // A copy would restore the same painter a second time, so copying is ruled out.
    TGridPainterState(const TGridPainterState&) = delete;
    TGridPainterState& operator=(const TGridPainterState&) = delete;

private:
    QPainter& FPainter;
};

// Moves each side inwards without clamping: a rectangle from 10 to 13 shrunk by 2 ends up with
// Left 12 and Right 11, so very small cells give inverted rectangles.
TRect shrunkGridRect(const TRect& r, int dx, int dy)
{
    return TRect{r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
}

} // namespace

// The gradient runs from the top to the bottom of the given rectangle, so each header cell, each
// fixed cell and the strip beside the header starts and ends with the full colours, whatever its
// height.
void TInputGrid::FillGradient(QPainter& Canvas, const TRect& ARect)
{
    QLinearGradient gradient(0, ARect.Top, 0, ARect.Bottom);
    gradient.setColorAt(0, ColorToQColor(FGradientStartColor));
    gradient.setColorAt(1, ColorToQColor(FGradientEndColor));
    Canvas.fillRect(ARect.toQRect(), gradient);
}

// Lines go first and cells after them, because the raised edges of fixed cells may reach into the
// line gaps. The areas without cells are filled next, and the sizing line comes last so that it
// lies on top of everything.
void TInputGrid::paintEvent(QPaintEvent* event)
{
    QPainter canvas(viewport());
    try {
        const QRect clip = event->rect();
        const TDrawInfo info = CalcDrawInfo();
        PaintLines(canvas, info);
        const int fx = info.Horz.FixedBoundary;
        const int fy = info.Vert.FixedBoundary;
        // In pixel mode the first scrolling column may be partly scrolled out. With fx = 30 and an
        // offset of 12 its cell starts at 18.
        const int shift = PixelMode() ? FColOffset : 0;
        if (FFixedCols > 0)
            DrawCells(canvas, info, -1, -1, 0, 0, fx, fy, FFixedColor, gdFixed, clip);
        if (FTopLeft.X >= 0) {
            // The clip cuts off the part of the first column that lies left of fx, which would
            // otherwise be painted over the fixed column. The state object takes the clip away
            // again before the next area is drawn.
            TGridPainterState state(canvas);
            canvas.setClipRect(MirrorRect(TRect{fx, 0, info.Horz.GridBoundary, fy}).toQRect(), Qt::IntersectClip);
            DrawCells(canvas, info, FTopLeft.X, -1, fx - shift, 0, info.Horz.GridBoundary, fy, FFixedColor, gdFixed,
                      clip);
        }
        if (FTopLeft.Y >= 0 && FFixedCols > 0)
            DrawCells(canvas, info, -1, FTopLeft.Y, 0, fy, fx, info.Vert.GridBoundary, FFixedColor, gdFixed, clip);
        if (FTopLeft.X >= 0 && FTopLeft.Y >= 0) {
            TGridPainterState state(canvas);
            canvas.setClipRect(MirrorRect(TRect{fx, fy, info.Horz.GridBoundary, info.Vert.GridBoundary}).toQRect(),
                               Qt::IntersectClip);
            DrawCells(canvas, info, FTopLeft.X, FTopLeft.Y, fx - shift, fy, info.Horz.GridBoundary,
                      info.Vert.GridBoundary, FColor, {}, clip);
        }
        // Beyond the grid: the header strip keeps its look, the rest takes the grid's colour.
        const int w = viewport()->width();
        const int h = viewport()->height();
        if (info.Horz.GridBoundary < w) {
            // The header's look reaches down over its line, so that no row of pixels stays unpainted.
            const TRect header = MirrorRect(TRect{info.Horz.GridBoundary, 0, w, fy});
            if (FGradientFill)
                FillGradient(canvas, header);
            else
                canvas.fillRect(header.toQRect(), ColorToQColor(FFixedColor));
            canvas.fillRect(MirrorRect(TRect{info.Horz.GridBoundary, fy, w, info.Vert.GridBoundary}).toQRect(),
                            ColorToQColor(FColor));
        }
        if (info.Vert.GridBoundary < h)
            canvas.fillRect(QRect(0, info.Vert.GridBoundary, w, h - info.Vert.GridBoundary), ColorToQColor(FColor));
        // FSizingPos is a left-to-right position like the others here, so it is mirrored before
        // the line is drawn over the full height of the viewport.
        if (FGridState == igsColSizing) {
            QPen pen(Qt::black, 1, Qt::DotLine);
            canvas.setPen(pen);
            const int x = MirrorX(FSizingPos);
            canvas.drawLine(x, 0, x, h);
        }
    } catch (...) {
        // Painting goes on at the next paint event; an owner's handler must not stop the program.
    }
}

// Fills the gaps that DrawCells leaves between cells. Both walk the columns and rows with the same
// extents and line widths, so a change to the stepping in one must be made in the other too.
void TInputGrid::PaintLines(QPainter& Canvas, const TDrawInfo& Info)
{
    const int lwH = Info.Horz.LineWidth;
    const int lwV = Info.Vert.LineWidth;
    // Without line widths the cells touch each other and there are no gaps to fill.
    if (lwH <= 0 && lwV <= 0)
        return;
    const TColor fixedLine = FGradientFill ? clWhite : clBlack;
    // Silver lines would vanish on a silver grid, so they turn grey there.
    const TColor dataLine = ColorToRGB(FColor) == clSilverColor ? clGrayColor : clSilverColor;
    const int shift = PixelMode() ? FColOffset : 0;
    const int fx = Info.Horz.FixedBoundary;
    const int fy = Info.Vert.FixedBoundary;

    // One area: vertical lines after its columns, horizontal lines after its rows.
    const auto area = [&](int firstCol, int lastCol, int x0, int x1, int firstRow, int lastRow, int y0, int y1,
                          bool vertOn, bool horzOn, TColor lineColor, TColor background, int xShift) {
        // An area without width or height is left out before the painter state is touched.
        if (x1 <= x0 || y1 <= y0)
            return;
        Canvas.save();
        Canvas.setClipRect(MirrorRect(TRect{x0, y0, x1, y1}).toQRect(), Qt::IntersectClip);
        // Lines are filled as the cells are, rectangles on the same grid: at a device pixel ratio such as 1.5 a
        // stroked line of one pixel rounds otherwise than the cells beside it, and leaves a gap between them.
        if (lwH > 0) {
            // A line that is switched off still takes up its width, so its gap is filled with the
            // background colour; skipping it would leave unpainted stripes between the cells.
            const QColor colour = ColorToQColor(vertOn ? lineColor : background);
            int x = x0 - xShift;
            for (int c = firstCol; c <= lastCol && (c < 0 || c < ColCount()); ++c) {
                // A hidden column takes up neither width nor a line, just as in DrawCells.
                if (c >= 0 && !FGridColumns->Items(c)->Visible())
                    continue;
                // The line follows its column. With x0 = 30, no shift, widths 50 and 40 and a line
                // width of 1, the lines lie at 80 and 121, and DrawCells puts the second cell at
                // 81 to 121.
                x += AxisExtent(true, c);
                if (x >= x1 + lwH)
                    break;
                Canvas.fillRect(MirrorRect(TRect{x, y0, x + lwH, y1}).toQRect(), colour);
                x += lwH;
                if (c < 0)
                    break;
            }
        }
        // Horizontal lines are filled second, so they take the pixels where both kinds cross.
        if (lwV > 0) {
            const QColor colour = ColorToQColor(horzOn ? lineColor : background);
            int y = y0;
            for (int r = firstRow; r <= lastRow; ++r) {
                y += AxisExtent(false, r);
                if (y >= y1 + lwV)
                    break;
                Canvas.fillRect(MirrorRect(TRect{x0, y, x1, y + lwV}).toQRect(), colour);
                y += lwV;
                if (r < 0)
                    break;
            }
        }
        Canvas.restore();
    };
    const bool fixedVert = FOptions & igoFixedVertLine;
    const bool fixedHorz = FOptions & igoFixedHorzLine;
    const bool dataVert = FOptions & igoVertLine;
    const bool dataHorz = FOptions & igoHorzLine;
    // One more than the last fully visible column or row covers the one cut off at the edge. The
    // column may then lie past the end, which the loop in area checks with ColCount(); the row is
    // limited here because the row loop has no such check.
    const int lastCol = Info.Horz.LastFullVisible + 1;
    const int lastRow = std::min(Info.Vert.LastFullVisible + 1, FRowCount - 1);
    if (FFixedCols > 0)
        area(-1, -1, 0, fx, -1, -1, 0, fy, fixedVert, fixedHorz, fixedLine, FFixedColor, 0);
    if (FTopLeft.X >= 0)
        area(FTopLeft.X, lastCol, fx, Info.Horz.GridBoundary, -1, -1, 0, fy, fixedVert, fixedHorz, fixedLine,
             FFixedColor, shift);
    if (FTopLeft.Y >= 0 && FFixedCols > 0)
        area(-1, -1, 0, fx, FTopLeft.Y, lastRow, fy, Info.Vert.GridBoundary, fixedVert, fixedHorz, fixedLine,
             FFixedColor, 0);
    if (FTopLeft.X >= 0 && FTopLeft.Y >= 0)
        area(FTopLeft.X, lastCol, fx, Info.Horz.GridBoundary, FTopLeft.Y, lastRow, fy, Info.Vert.GridBoundary, dataVert,
             dataHorz, dataLine, FColor, shift);
}

// Walks the cells from ACol, ARow until StopX and StopY are reached. A start index of -1 draws
// just that fixed column or header row and then leaves the loop, so fixed and scrolling cells
// never mix in one pass. Clip is only used to skip cells; cutting off partly visible ones is left
// to the caller's clip rectangle.
void TInputGrid::DrawCells(QPainter& Canvas, const TDrawInfo& Info, int ACol, int ARow, int StartX, int StartY,
                           int StopX, int StopY, TColor BkColor, TGridDrawState IncludeState, const QRect& Clip)
{
    const bool fixedPass = IncludeState.testFlag(gdFixed);
    const bool scrollingCols = ACol >= 0;
    const bool focused = IsGridFocused();
    const int lwH = Info.Horz.LineWidth;
    const int lwV = Info.Vert.LineWidth;
    int y = StartY;
    for (int row = ARow; y < StopY && row < FRowCount; ++row) {
        const int rowHeight = AxisExtent(false, row);
        bool drawContents = false;
        if (!fixedPass) {
            drawContents = true;
            // The owner is asked once per row, before any cell of it is drawn, and only for rows
            // that have a data item. If the call fails, the flag is set back to true, whatever the
            // handler had left in it, so the row shows its contents.
            if (OnShowRow && row < DataItemCount()
                && !CallOwner([&] { OnShowRow(this, row, GetDataItem(row), drawContents); }))
                drawContents = true;
        }
        int x = StartX;
        for (int col = ACol; x < StopX && col < ColCount(); ++col) {
            if (col >= 0 && !FGridColumns->Items(col)->Visible())
                continue;
            const int colWidth = AxisExtent(true, col);
            const TRect rect = MirrorRect(TRect{x, y, x + colWidth, y + rowHeight});
            // The position moves on before the cell can be skipped, otherwise all following cells
            // would shift. x itself stays unmirrored; only rect is mirrored.
            x += colWidth + lwH;
            if (colWidth <= 0 || !rect.toQRect().intersects(Clip)) {
                // Skipping the fixed column must end the row too, since going on could draw column
                // 0 as part of the fixed pass.
                if (col < 0)
                    break;
                continue;
            }
            TGridDrawState state = IncludeState;
            const bool isCurrent = col == FCurrent.X && row == FCurrent.Y;
            // The current cell counts as focused also while its editor is open, as the focus may
            // then be outside the grid. In a read-only grid no cell gets this state.
            if ((focused || EditorVisible()) && !FReadOnly && isCurrent)
                state |= gdFocused;
            if (scrollingCols && (FOptions & igoRowSelect) && row == FCurrent.Y)
                state |= gdSelected;
            // With row selection the current cell can be both selected and focused; the focused
            // branch below then handles it, and these colours serve the rest of the row.
            const bool selectionColours = (state & gdSelected) && !(state & gdFocused);
            if (state & gdFocused) {
                // While the editor is open nothing is painted for this cell, not even a
                // background.
                if (!EditorVisible()) {
                    Canvas.fillRect(rect.toQRect(), ColorToQColor(focused ? clHighlightColor : clBtnFace));
                    Canvas.setFont(font());
                    Canvas.setPen(ColorToQColor(!isEnabled() ? clGrayText
                                                : focused    ? clHighlightTextColor
                                                             : clBtnText));
                    DrawCell(Canvas, col, row, rect, state, drawContents);
                }
            } else if (row < 0 && FGradientFill) {
                FillGradient(Canvas, rect);
                Canvas.setFont(FHeaderFont);
                Canvas.setPen(ColorToQColor(isEnabled() ? clBtnText : clGrayText));
                bool drawed = false;
                // A failed handler counts as not having drawn, so the caption still appears.
                if (OnDrawHeader
                    && !CallOwner([&] { OnDrawHeader(this, col, -1, nullptr, Canvas, rect, state, drawed); }))
                    drawed = false;
                if (!drawed && col >= 0) {
                    const TGridColumn* column = FGridColumns->Items(col);
                    DrawCellText(Canvas, column->Caption(), shrunkGridRect(rect, 2, 2), column->CapAlignment(),
                                 column->CapLayout(), isEnabled(), true);
                }
            } else {
                if (fixedPass && col < 0 && FGradientFill)
                    FillGradient(Canvas, rect);
                else if (selectionColours)
                    Canvas.fillRect(rect.toQRect(), ColorToQColor(focused ? clHighlightColor : clBtnFace));
                else
                    Canvas.fillRect(rect.toQRect(), ColorToQColor(BkColor));
                // Font and pen are set before DrawCell, so an owner's handler gets a painter
                // already prepared for the cell. The disabled colour is chosen last and overrides
                // the selection colour.
                Canvas.setFont(col < 0 ? FFixedFont : row < 0 ? FHeaderFont : font());
                TColor textColor = fixedPass ? clBtnText : clWindowText;
                if (selectionColours)
                    textColor = focused ? clHighlightTextColor : clBtnText;
                if (!isEnabled())
                    textColor = clGrayText;
                Canvas.setPen(ColorToQColor(textColor));
                DrawCell(Canvas, col, row, rect, state, drawContents);
                if (fixedPass && (FOptions & (igoFixedVertLine | igoFixedHorzLine))) {
                    // A raised inner edge on the sides whose lines are shown.
                    const bool sides = FOptions & igoFixedVertLine;
                    const bool ends = FOptions & igoFixedHorzLine;
                    TRect edge = rect;
                    // With only one kind of line shown, the edge is stretched over the gap where
                    // no line is visible. For a cell from 0 to 50 and a line width of 1, Right
                    // becomes 51, so the top edge ends at pixel 50 and meets the next cell at 51.
                    if (!sides)
                        edge.Right += lwH;
                    else if (!ends)
                        edge.Bottom += lwV;
                    Canvas.save();
                    Canvas.setPen(ColorToQColor(clBtnHighlight));
                    // Right and Bottom lie just outside the cell while drawLine includes its end
                    // point, hence the - 1.
                    if (sides)
                        Canvas.drawLine(edge.Left, edge.Top, edge.Left, edge.Bottom - 1);
                    if (ends)
                        Canvas.drawLine(edge.Left, edge.Top, edge.Right - 1, edge.Top);
                    Canvas.setPen(ColorToQColor(clBtnShadow));
                    if (sides)
                        Canvas.drawLine(edge.Right - 1, edge.Top, edge.Right - 1, edge.Bottom - 1);
                    if (ends)
                        Canvas.drawLine(edge.Left, edge.Bottom - 1, edge.Right - 1, edge.Bottom - 1);
                    Canvas.restore();
                }
            }
            if (col < 0)
                break;
        }
        y += rowHeight + lwV;
        if (row < 0)
            break;
    }
}

// Sorts a cell by its indexes: fixed column, header or data. Background, font and pen must be set
// already, as DrawCells does.
void TInputGrid::DrawCell(QPainter& Canvas, int ACol, int ARow, TRect ARect, TGridDrawState AState, bool DrawContents)
{
    if (ACol < 0) {
        // An assigned handler takes over the whole fixed cell: neither its drawed answer nor a
        // failure brings back the arrow or the row number. For the corner it gets a null item.
        if (OnDrawFixed) {
            bool drawed = false;
            CallOwner([&] {
                OnDrawFixed(this, ACol, ARow, ARow >= 0 ? GetDataItem(ARow) : nullptr, Canvas, ARect, AState, drawed);
            });
            return;
        }
        if (ARow < 0)
            return;
        TRect r = shrunkGridRect(ARect, 2, 2);
        if (FRowIndicator && ARow == FCurrent.Y) {
            const QImage& arrow = rowIndicatorArrow();
            const int x = RightToLeft() ? r.Right - 2 - arrow.width() : r.Left + 2;
            // The arrow is centred by height: in a row from 0 to 20, r runs from 2 to 18 and the
            // arrow starts at (20 - 9) / 2 = 5.
            Canvas.drawImage(x, (r.Top + r.Bottom - arrow.height()) / 2,
                             RightToLeft() ? arrow.mirrored(true, false) : arrow);
        }
        if (RightToLeft())
            r.Right -= 2;
        else
            r.Left += 2;
        // The number is aligned to the side away from the arrow. FTopRowNo is the number of row 0,
        // so with a value of 1 the row with index 4 shows "5:".
        if (FRowNumbers)
            DrawCellText(Canvas, QStringLiteral("%1:").arg(ARow + FTopRowNo), r,
                         RightToLeft() ? taLeftJustify : taRightJustify, tlCenter, isEnabled(), true);
        return;
    }
    const TGridColumn* column = FGridColumns->Items(ACol);
    if (ARow < 0) {
        bool drawed = false;
        if (OnDrawHeader && !CallOwner([&] { OnDrawHeader(this, ACol, -1, nullptr, Canvas, ARect, AState, drawed); }))
            drawed = false;
        if (!drawed)
            DrawCellText(Canvas, column->Caption(), shrunkGridRect(ARect, 2, 2), column->CapAlignment(),
                         column->CapLayout(), isEnabled(), true);
        return;
    }
    DrawDataCell(Canvas, *column, ACol, ARow, ARect, AState, DrawContents);
}

// Buttons, check boxes and images are drawn in the switch and return there, so OnDrawCell and
// OnGetCellText are not called for them. For the other types the order is OnDrawCell,
// OnGetCellText, then the typed value, with a colour box or list item drawn in its own way.
void TInputGrid::DrawDataCell(QPainter& Canvas, const TGridColumn& Column, int ACol, int ARow, TRect ARect,
                              TGridDrawState AState, bool DrawContents)
{
    const TGridColumnType type = Column.GridColType();
    const bool fixedType = type == gctFixText || type == gctFixFloat || type == gctFixDate || type == gctFixValue
                           || type == gctFixTime || type == gctFixDateTime || type == gctImage;
    // The open editor covers the focused cell, so nothing is drawn beneath it. The fixed types and
    // images are exempt.
    if (!fixedType && (AState & gdFocused) && EditorVisible())
        return;
    switch (type) {
    case gctButton: {
        const TRect face = shrunkGridRect(ARect, 1, 1);
        Canvas.fillRect(face.toQRect(), ColorToQColor(clBtnFace));
        Canvas.save();
        Canvas.setPen(ColorToQColor(clBtnHighlight));
        Canvas.drawLine(face.Left, face.Top, face.Right - 1, face.Top);
        Canvas.drawLine(face.Left, face.Top, face.Left, face.Bottom - 1);
        Canvas.setPen(ColorToQColor(clBtnShadow));
        Canvas.drawLine(face.Left, face.Bottom - 1, face.Right - 1, face.Bottom - 1);
        Canvas.drawLine(face.Right - 1, face.Top, face.Right - 1, face.Bottom - 1);
        Canvas.restore();
        // The cell's value picks the picture, and EnabledIndex() is used when there is none. This
        // matters only in the selected state, which DrawCells sets for the current row when
        // igoRowSelect is on; otherwise the button gets its disabled look and the value is not
        // used.
        int value = 0;
        bool ok = false;
        DoGetValue(ACol, ARow, value, ok);
        Canvas.save();
        Canvas.setPen(ColorToQColor(clBtnText));
        if (AState & gdSelected) {
            DrawGlyphAndText(Canvas, GetButtonImages(Column), ok ? value : Column.EnabledIndex(), face, QPoint(0, 0),
                             Column.ButtonCaption(), blGlyphLeft, -1, 4, false, false, bsUp, true, nullptr);
        } else {
            DrawGlyphAndText(Canvas, GetButtonDisabledImages(Column), Column.DisabledIndex(), face, QPoint(0, 0),
                             Column.ButtonCaption(), blGlyphLeft, -1, 4, false, false, bsDisabled,
                             GetButtonDisabledImages(Column) != GetButtonImages(Column), nullptr);
        }
        Canvas.restore();
        return;
    }
    case gctCheckBox: {
        const bool flat = !(AState & gdSelected);
        // A row whose contents the owner hides still shows a box, but with state 2 and without
        // asking for the value.
        if (DrawContents) {
            bool checked = false;
            bool ok = false;
            DoGetCheck(ACol, ARow, checked, ok);
            DrawCheck(Canvas, ARect, checked ? 1 : 0, flat, true, this);
        } else {
            DrawCheck(Canvas, ARect, 2, flat, false, this);
        }
        return;
    }
    case gctImage: {
        if (!FEnabledImages)
            return;
        int index = -1;
        bool ok = false;
        DoGetValue(ACol, ARow, index, ok);
        const int iw = FEnabledImages->Width();
        // Default is the left edge. Centred, a picture 16 wide in a cell from 0 to 50 starts at
        // (50 - 16) / 2 = 17.
        int x = ARect.Left;
        if (Column.CellAlignment() == taRightJustify)
            x = ARect.Right - iw;
        else if (Column.CellAlignment() == taCenter)
            x = (ARect.Left + ARect.Right - iw) / 2;
        FEnabledImages->Draw(Canvas, x, (ARect.Top + ARect.Bottom - FEnabledImages->Height()) / 2, index, true);
        return;
    }
    default: break;
    }
    // This test comes after the switch, so buttons and images are drawn even in rows whose
    // contents are hidden. Other cells keep just their background.
    if (!DrawContents)
        return;
    const bool valid = IsValidCell(ACol, ARow);
    bool drawed = false;
    // Unlike in the header, a failed handler ends the drawing here: the cell keeps what was
    // painted so far and gets no default text.
    if (OnDrawCell && valid
        && !CallOwner([&] { OnDrawCell(this, ACol, ARow, GetDataItem(ARow), Canvas, ARect, AState, drawed); }))
        return;
    if (drawed)
        return;
    bool ok = false;
    QString text;
    if (OnGetCellText && valid) {
        try {
            OnGetCellText(this, ACol, ARow, GetDataItem(ARow), text, ok);
        } catch (...) {
            return; // the owner could not give the text: the cell stays empty
        }
    }
    // The owner's text counts only when it sets ok, and an empty text with ok set keeps the cell
    // empty. Otherwise the column's own value is used.
    if (!ok) {
        if (type == gctColorBox) {
            // The top byte of this start value is 0, meaning fully transparent, so if DoGetColor
            // leaves it unchanged the cell shows only the checkerboard.
            uint32_t color = 0xFFFFFF;
            DoGetColor(ACol, ARow, color);
            DrawColorCell(Canvas, ARect, color);
            return;
        }
        int listIndex = -1;
        text = TypedCellText(Column, ACol, ARow, ok, &listIndex);
        // A value that comes from the column's list is offered to the owner first; the text is
        // drawn only if the owner did not draw the item.
        if (ok && listIndex >= 0 && DoDrawListItem(Canvas, Column.Strings(), listIndex, ARect))
            return;
    }
    if (ok)
        DrawCellText(Canvas, text, shrunkGridRect(ARect, 2, 2), Column.CellAlignment(), tlCenter, isEnabled(), false);
}

// Returns true when the caller must not draw the text itself. That includes a failed handler, so
// its partial drawing is not overlaid with text; without a handler the result is false.
bool TInputGrid::DoDrawListItem(QPainter& Canvas, const TGridStrings& Items, int Index, const TRect& ARect)
{
    bool done = false;
    if (OnDrawListItem
        && !CallOwner([&] { OnDrawListItem(this, FCurrent.X, FCurrent.Y, Canvas, Items, Index, ARect, {}, done); }))
        return true;
    return done;
}

void TInputGrid::DrawColorCell(QPainter& Canvas, TRect ARect, uint32_t Color)
{
    ARect = shrunkGridRect(ARect, 1, 1);
    TMyGraphics graphics(&Canvas, false, true);
    const TGPRectF rect(float(ARect.Left), float(ARect.Top), float(ARect.Width()), float(ARect.Height()));
    // A colour that is not opaque gets a checkerboard beneath it, which shows through the solid
    // fill that follows. The brush is created on first need and kept for later cells.
    if (ARGBAlpha(Color) != 255) {
        if (!FBkgrBrush)
            FBkgrBrush = std::make_unique<TGPHatchBrush>(HatchStyleLargeCheckerBoard, 0xFF808080, 0xFFFFFFFF);
        graphics.FillRectangle(FBkgrBrush.get(), rect);
    }
    const TGPSolidBrush brush(Color);
    graphics.FillRectangle(&brush, rect);
}

// The result may be null when the column does not use the default images and no enabled list is
// set. The lists stay with their owners; callers must not delete them.
TCustomImageList* TInputGrid::GetButtonImages(const TGridColumn& Column) const
{
    return Column.DefaultImages() ? &DMStdImages().DefButtonsEnabled : FEnabledImages;
}

TCustomImageList* TInputGrid::GetButtonDisabledImages(const TGridColumn& Column) const
{
    if (Column.DefaultImages())
        return &DMStdImages().DefButtonsDisabled;
    // Without a disabled list the enabled one stands in, and DrawDataCell recognises this by
    // comparing the two pointers.
    return FDisabledImages ? FDisabledImages : FEnabledImages;
}
