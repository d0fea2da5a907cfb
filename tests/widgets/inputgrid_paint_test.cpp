// Input grid layout, scrolling, column sizing by mouse and painting, seen in the pixels a user sees.
#include "tests/common/double_click.h"
#include "tests/widgets/inputgrid_support.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/stdimages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace gridtest;

namespace {

// The pool receives the addresses of the elements of Lines, so an object of this type must stay
// where it was built for as long as the pool is read. The tests declare it before the grid, which
// is therefore destroyed first.
struct TFrameLines {
    // The second colour has alpha 0x80 and the others 0xFF, which gives the paint test one
    // translucent and three opaque cells. The thickness 1.25 is there to show the decimal comma.
    TLine Lines[4] = {
        LineOf(0.5, 0xFFC00000, QStringLiteral("Außen")), LineOf(1.25, 0x800000FF, QStringLiteral("Mitte")),
        LineOf(2.0, 0xFF00A000, QStringLiteral("Innen")), LineOf(10.0, 0xFFFFD700, QStringLiteral("Rand"))};
    TObjPool<TLine> Pool{false, false};
    TFrameLines()
    {
        // The loop variable is a reference because the address of a copy would dangle after each
        // pass.
        for (TLine& l : Lines)
            Pool.Add(&l);
        // Corner is an index into the drop-down strings set by buildFrameLineGrid, so the third
        // line shows "Abgeschrägt".
        Lines[1].Corner = 1;
        Lines[2].Corner = 2;
    }
};

// The pictures are taken in one style whatever the machine's.
QStyle* fusionStyle()
{
    // One style object is created on first use and shared by the grids of all tests.
    // QWidget::setStyle does not take ownership, so no grid deletes it.
    static QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    return style;
}

// Brings a grid into a known state before a test measures or paints it: style and fonts first,
// then size, then the wait for the window. It returns void because ASSERT_TRUE needs a function
// without a return value.
void prepare(TInputGrid& grid, int width = 460, int height = 200)
{
    grid.setStyle(fusionStyle());
    // Cells, header and fixed column get the same font, so that widths the tests compute with
    // QFontMetrics do not depend on the machine's default font. buildDataSourceGrid later replaces
    // the fixed font by a bold one.
    grid.setFont(GridTestFont());
    grid.SetHeaderFont(GridTestFont());
    grid.SetFixedFont(GridTestFont());
    grid.resize(width, height);
    grid.show();
    // The viewport size is read right after this call in several tests, so the window has to be
    // laid out and exposed by then.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
}

// The grid's own painting, without the editor shown over the current cell.
QImage viewportImage(TInputGrid& grid)
{
    // The image has the viewport's logical size and a pixel ratio of 1, so coordinates from
    // CellRect can be used as pixel positions without conversion.
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    // Naming DrawWindowBackground alone drops DrawChildren from the default flags of render, which
    // keeps child widgets out of the picture.
    grid.viewport()->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

QRgb rgbOf(TColor c)
{
    // QImage::pixel returns alpha 0xFF for an RGB32 image, so the expected colour must carry it
    // too or no comparison would match.
    return ColorToQColor(c).rgb() | 0xFF000000;
}

// Dark means a grey value below 100. Black text counts, while the line colours 0xC0C0C0 (192) and
// 0x808080 (128) do not, so an area may include grid lines. The area must lie inside the image; an
// empty one gives false.
bool hasDarkPixel(const QImage& image, const QRect& area)
{
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence the
    // comparison with <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

// The frame-line grid: thickness, colour, corner list, symbol button and name on the frame's pool of lines.
void buildFrameLineGrid(TInputGrid& grid, TFrameLines& lines)
{
    grid.Columns().BeginUpdate();
    // The order of the calls fixes the column indexes that the handlers and tests rely on: 0
    // Stärke, 1 Farbe, 2 Ecke, 3 Symbol, 4 Name. The column is returned so that callers can set
    // what only some types need.
    const auto add = [&](TGridColumnType type, const QString& caption, int width) {
        TGridColumn* c = grid.Columns().Add();
        c->SetGridColType(type);
        c->SetCaption(caption);
        c->SetWidth(width);
        return c;
    };
    TGridColumn* thickness = add(gctFloatInput, QStringLiteral("Stärke"), 70);
    thickness->SetCellAlignment(taRightJustify);
    add(gctColorBox, QStringLiteral("Farbe"), 60);
    TGridColumn* corner = add(gctDropDownList, QStringLiteral("Ecke"), 90);
    TGridStrings corners;
    corners.Add(QStringLiteral("Spitz"));
    corners.Add(QStringLiteral("Rund"));
    corners.Add(QStringLiteral("Abgeschrägt"));
    // The order of the strings has to match the Corner values: 0 is "Spitz", 1 "Rund", 2
    // "Abgeschrägt".
    corner->SetStrings(corners);
    TGridColumn* symbol = add(gctButton, QStringLiteral("Symbol"), 90);
    TGridStrings caption;
    caption.Add(QStringLiteral("Wählen"));
    symbol->SetStrings(caption);
    symbol->SetDefaultImages(true);
    symbol->SetEnabledIndex(1);
    symbol->SetDisabledIndex(1);
    add(gctFixText, QStringLiteral("Name"), 100);
    grid.Columns().EndUpdate();
    // The item pointer is cast back to TLine without a check, which holds because the pool
    // contains nothing but the elements of TFrameLines::Lines. The same goes for the other
    // handlers here.
    grid.OnGetFloat = [](QObject*, int, int, void* item, double& v, bool& ok) {
        v = static_cast<TLine*>(item)->Thickness;
        ok = true;
    };
    grid.OnGetColor = [](QObject*, int, int, void* item, uint32_t& c) { c = static_cast<TLine*>(item)->Color; };
    grid.OnGetValue = [](QObject*, int col, int, void* item, int& v, bool& ok) {
        // Only column 2 has a value in the line itself; any other column that asks gets the
        // constant 1.
        v = col == 2 ? static_cast<TLine*>(item)->Corner : 1;
        ok = true;
    };
    grid.OnGetText = [](QObject*, int, int, void* item, QString& t, bool& ok) {
        t = static_cast<TLine*>(item)->Name;
        ok = true;
    };
    // The rows come from the pool, one for each line. Attaching it last means columns and handlers
    // are in place when the rows appear.
    grid.SetExternData(lines.Pool);
}

// The grid is given the address of each record, so the vector holding them must neither grow nor
// go away while the grid still uses its rows.
struct TRecord {
    bool Checked;
    QString First, Last, Town;
};

// The mail-merge data-source list: check column, row numbers, bold fixed font.
void buildDataSourceGrid(TInputGrid& grid, std::vector<TRecord>& records)
{
    // This replaces the whole option set, so a test that wants more, such as igoRowSelect, has to
    // add it to Options() after this function has run.
    grid.SetOptions(igoFixedVertLine | igoFixedHorzLine | igoVertLine | igoHorzLine | igoRowHeader | igoRowIndicator
                    | igoRowNumbers | igoColSizing);
    grid.SetFixedFont(GridTestFont(true));
    // A fixed width of 0 leaves the column's width to the grid, which derives it from the row
    // number text in the fixed font. That is why the tests compare it with font metrics and not
    // with a number.
    grid.SetFixedWidth(0);
    grid.Columns().BeginUpdate();
    TGridColumn* check = grid.Columns().Add();
    check->SetGridColType(gctCheckBox);
    check->SetWidth(24);
    for (const char* field : {"Vorname", "Name", "Ort"}) {
        TGridColumn* c = grid.Columns().Add();
        c->SetGridColType(gctFixText);
        c->SetCaption(QString::fromLatin1(field));
        c->SetMinWidth(60);
        c->SetWidth(100);
    }
    grid.Columns().EndUpdate();
    grid.OnGetCheck = [](QObject*, int, int, void* item, bool& checked, bool& ok) {
        checked = static_cast<TRecord*>(item)->Checked;
        ok = true;
    };
    grid.OnGetText = [](QObject*, int col, int, void* item, QString& t, bool& ok) {
        const TRecord* r = static_cast<TRecord*>(item);
        // Column 0 is the check box, so the texts start at 1. Everything after column 2 falls
        // through to Town.
        t = col == 1 ? r->First : col == 2 ? r->Last : r->Town;
        ok = true;
    };
    grid.BeginUpdate();
    for (TRecord& r : records)
        grid.Add(&r);
    grid.EndUpdate();
}

// Four records keep the row numbers to one digit, which the expected width of the fixed column in
// the focus test depends on. The second record is the unchecked one.
std::vector<TRecord> sampleRecords()
{
    return {{true, QStringLiteral("Anna"), QStringLiteral("Berger"), QStringLiteral("Köln")},
            {false, QStringLiteral("Bernd"), QStringLiteral("Schmidt"), QStringLiteral("München")},
            {true, QStringLiteral("Clara"), QStringLiteral("Weiß"), QStringLiteral("Hamburg")},
            {true, QStringLiteral("Dieter"), QStringLiteral("Lange"), QStringLiteral("Bremen")}};
}

// Returns false when the window does not become active, as can happen on a desktop that refuses
// activation. Callers use the result to decide whether the focused colours can be checked.
bool focusGrid(TInputGrid& grid)
{
    grid.activateWindow();
    if (!QTest::qWaitForWindowActive(&grid))
        return false;
    grid.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // The focus may pass on to the editor over the current cell.
    return grid.IsGridFocused();
}

} // namespace

TEST(InputGridLayoutTest, AutoColumnsShareTheFreeWidthUpToTheirMaximum)
{
    TInputGrid grid;
    prepare(grid);
    // Without scroll bars the viewport width cannot change while the columns are being resized, so
    // the width read below stays valid.
    grid.SetScrollBars(ssNone);
    TGridColumn* fixed = grid.Columns().Add();
    TGridColumn* a = grid.Columns().Add();
    TGridColumn* b = grid.Columns().Add();
    fixed->SetWidth(100);
    a->SetAutoSizing(true);
    b->SetAutoSizing(true);
    grid.SetAutoColSizing(true);
    const int available = grid.viewport()->width() - 1;
    // The gap is what the fixed-width column leaves; the first auto column gets half, the last the rest.
    const int gap = available - 100;
    // Integer halves leave the odd pixel to the last column: a gap of 355 gives 177 and 178.
    EXPECT_EQ(a->CurrentWidth(), gap / 2);
    EXPECT_EQ(b->CurrentWidth(), gap - gap / 2);
    // What the capped column gives up goes to the other one, so a gap of 355 now splits into 40
    // and 315.
    a->SetMaxWidth(40);
    EXPECT_EQ(a->CurrentWidth(), 40);
    EXPECT_EQ(b->CurrentWidth(), gap - 40);
}

TEST(InputGridLayoutTest, ColumnWidthsFixedColumnAndHits)
{
    TInputGrid grid;
    prepare(grid);
    grid.Columns().Add()->SetWidth(60);
    grid.Columns().Add()->SetWidth(80);
    grid.Add(nullptr);
    try {
        // ColCount() is one past the last valid index, the smallest one that must be refused. The
        // getter is more lenient and answers 0 for column 5 below.
        grid.SetColWidths(grid.ColCount(), 10);
        FAIL() << "no exception";
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message(), "Gitterindex außerhalb des zulässigen Bereichs");
    }
    EXPECT_EQ(grid.ColWidths(0), 60);
    EXPECT_EQ(grid.ColWidths(5), 0);
    grid.SetOptions(grid.Options() | igoRowHeader | igoRowNumbers);
    grid.SetFixedWidth(0);
    // Column -1 is the fixed column. With only one row the expected width still has room for two
    // digits and the colon; the row indicator then adds 12 pixels.
    EXPECT_EQ(grid.ColWidths(-1), QFontMetrics(grid.FixedFont()).horizontalAdvance(QStringLiteral("00:")));
    grid.SetOptions(grid.Options() | igoRowIndicator);
    EXPECT_EQ(grid.ColWidths(-1), QFontMetrics(grid.FixedFont()).horizontalAdvance(QStringLiteral("00:")) + 12);

    const TRect cell = grid.CellRect(1, 0);
    ASSERT_FALSE(cell.IsEmpty());
    // MouseCoord finds the cell again from a point two pixels inside it. Header, fixed column and
    // the space under the last row all give {-1, -1}, so a caller can't tell them apart by the
    // result.
    EXPECT_EQ(grid.MouseCoord(cell.Left + 2, cell.Top + 2), (TGridCoord{1, 0}));
    EXPECT_EQ(grid.MouseCoord(cell.Left + 2, 3), (TGridCoord{-1, -1})); // header
    EXPECT_EQ(grid.MouseCoord(2, cell.Top + 2), (TGridCoord{-1, -1}));  // fixed column
    EXPECT_EQ(grid.MouseCoord(cell.Left + 2, cell.Bottom + 40), (TGridCoord{-1, -1}));
}

TEST(InputGridLayoutTest, HeaderBorderDragAndDoubleClick)
{
    TInputGrid grid;
    prepare(grid);
    grid.SetOptions(grid.Options() | igoColSizing);
    TGridColumn* text = grid.Columns().Add();
    text->SetGridColType(gctFixText);
    text->SetWidth(60);
    grid.Columns().Add()->SetWidth(60);
    const QStringList texts = {QStringLiteral("kurz"), QStringLiteral("ein ziemlich langer Text"), QString()};
    for (int i = 0; i < texts.size(); ++i)
        grid.Add(nullptr);
    // The rows were added with null items, so the text is chosen by row number alone. The third
    // one is empty and must not disturb the search for the widest.
    grid.OnGetText = [&](QObject*, int, int row, void*, QString& t, bool& ok) {
        t = texts[row];
        ok = true;
    };
    QWidget* vp = grid.viewport();
    // A drag to one pixel or less changes nothing.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(60, 8));
    // The column starts at the left edge of the viewport, so letting go at x = 1 would leave it
    // about one pixel wide.
    QTest::mouseMove(vp, QPoint(1, 8));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(1, 8));
    EXPECT_EQ(text->Width(), 60);
    // The press lies one pixel beside the border at 60. The width grows by the distance travelled,
    // 91 - 61 = 30, and ends at 90 and not at the pointer's 91.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(61, 8));
    QTest::mouseMove(vp, QPoint(91, 8));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(91, 8));
    EXPECT_EQ(text->Width(), 90);
    // A double click on the caption fits the column to its widest text.
    fwktest::doubleClick(vp, QPoint(30, 8));
    // The second text is the widest. The extra 1 and 4 pixels are part of the fitted width and
    // must follow any change to the cell's margins.
    EXPECT_EQ(text->Width(), QFontMetrics(grid.font()).horizontalAdvance(texts[1]) + 1 + 4);
}

TEST(InputGridLayoutTest, OneColumnScrollsByPixels)
{
    TInputGrid grid;
    prepare(grid, 300, 150);
    grid.Columns().Add()->SetWidth(1000);
    grid.Add(nullptr);
    QScrollBar* bar = grid.horizontalScrollBar();
    const int visible = grid.viewport()->width();
    const int zero = QFontMetrics(grid.font()).horizontalAdvance(QLatin1Char('0'));
    // The range covers only the part that does not fit: with 298 visible pixels the bar would end
    // at 702.
    EXPECT_EQ(bar->maximum(), 1000 - visible);
    grid.ModifyScrollBar(sbHorizontal, scLineDown, 0, true);
    // A line step is the width of one "0" in the grid's font and a page step is the visible width.
    // With 7 and 298 pixels the bar would go to 7, then 305, then 702 at the bottom.
    EXPECT_EQ(bar->value(), zero);
    grid.ModifyScrollBar(sbHorizontal, scPageDown, 0, true);
    EXPECT_EQ(bar->value(), zero + visible);
    grid.ModifyScrollBar(sbHorizontal, scBottom, 0, true);
    EXPECT_EQ(bar->value(), 1000 - visible);
    grid.ModifyScrollBar(sbHorizontal, scTop, 0, true);
    EXPECT_EQ(bar->value(), 0);
    // With a single column there is none to scroll to, so LeftCol stays 0 and the movement shows
    // only in the bar's value.
    EXPECT_EQ(grid.LeftCol(), 0);
}

TEST(InputGridLayoutTest, TenThousandRowsScrollByRows)
{
    TInputGrid grid;
    prepare(grid, 400, 300);
    for (int i = 0; i < 3; ++i)
        grid.Columns().Add()->SetWidth(100);
    grid.SetRowCount(10000);
    int moves = 0;
    grid.OnTopLeftChanged = [&](QObject*) { ++moves; };
    const int visible = grid.VisibleRowCount();
    // The expectations below are built from this count, and with very few visible rows a page step
    // and a line step could hardly be told apart.
    ASSERT_GT(visible, 3);
    QScrollBar* bar = grid.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 10000 - visible);
    EXPECT_EQ(bar->pageStep(), visible);
    grid.ModifyScrollBar(sbVertical, scPageDown, 0, true);
    // A page moves one row less than is visible, so the row that was last on screen becomes the
    // first.
    EXPECT_EQ(grid.TopRow(), visible - 1);
    grid.ModifyScrollBar(sbVertical, scLineDown, 0, true);
    EXPECT_EQ(grid.TopRow(), visible);
    bar->setValue(5000); // the thumb to the middle
    EXPECT_EQ(grid.TopRow(), 5000);
    grid.ModifyScrollBar(sbVertical, scBottom, 0, true);
    EXPECT_EQ(grid.TopRow(), 10000 - visible);
    grid.ModifyScrollBar(sbVertical, scLineDown, 0, true);
    EXPECT_EQ(grid.TopRow(), 10000 - visible);
    // The page, the line, the thumb and the jump to the end each moved the top row once. The last
    // line step was already at the end and must not raise the event, so the count is 4 and not 5.
    EXPECT_EQ(moves, 4);
    // An angle delta of 120 is one notch of the wheel, and positive means away from the user. The
    // event is sent directly to the viewport, so the real mouse pointer plays no part.
    QWheelEvent wheel(QPointF(50, 50), grid.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_EQ(grid.TopRow(), 10000 - visible - 1);
    // Rows going away pull the first row back.
    grid.SetRowCount(10);
    EXPECT_EQ(grid.TopRow(), 0);
}

TEST(InputGridPaintTest, FrameLineGridOnAPool)
{
    // The decimal comma in "1,25" comes from the locale, so the scope has to stay alive for as
    // long as cell texts are read or painted.
    TGermanLocaleScope german;
    TFrameLines lines;
    TInputGrid grid;
    prepare(grid, 470, 180);
    buildFrameLineGrid(grid, lines);
    EXPECT_EQ(grid.RowHeight(), 30); // a colour column
    EXPECT_EQ(grid.CellText(0, 1), "1,25");
    EXPECT_EQ(grid.CellText(2, 2), "Abgeschrägt");
    const QImage image = viewportImage(grid);
    widgetstest::SaveWidgetPng(grid, QStringLiteral("inputgrid-frameline.png"));

    // The header runs from the start colour at the top to the end colour at the bottom.
    const TRect header = grid.CellRect(0, -1);
    const QColor top = image.pixelColor(header.Left + 3, header.Top);
    EXPECT_GE(top.red(), 0xF8);
    EXPECT_GE(top.blue(), 0xF8);
    // The last pixel row of a gradient need not reach the end colour exactly, so values within 8
    // of 0xD7 pass. Bottom itself is already outside the cell, hence the - 1.
    const QColor bottom = image.pixelColor(header.Left + 3, header.Bottom - 1);
    EXPECT_NEAR(bottom.red(), 0xD7, 8);
    EXPECT_NEAR(bottom.green(), 0xD7, 8);
    // Grey lines between the data cells.
    const TRect first = grid.CellRect(4, 0);
    // Bottom is the first pixel row after the cell, and this is where the line is drawn.
    EXPECT_EQ(image.pixel(first.Left + 20, first.Bottom), rgbOf(0xC0C0C0));
    // A half transparent colour shows the checkerboard beneath, an opaque one does not.
    const TRect half = grid.CellRect(1, 1);
    const int y = (half.Top + half.Bottom) / 2;
    QRgb a = image.pixel(half.Left + 4, y), b = image.pixel(half.Left + 4, y + 4);
    // Two points four rows apart can fall on checks of the same shade. The second point then moves
    // right, up to 7 pixels, until it meets the other shade; if it never does, the colour was
    // painted opaque.
    for (int dx = 0; dx < 8 && a == b; ++dx)
        b = image.pixel(half.Left + 4 + dx, y + 4);
    EXPECT_NE(a, b);
    // Half transparent blue over a grey g gives red g/2 and blue (g + 255)/2, so blue stays ahead
    // of red whichever check lies beneath.
    EXPECT_GT(qBlue(a), qRed(a));
    const TRect opaque = grid.CellRect(1, 0);
    const int oy = (opaque.Top + opaque.Bottom) / 2;
    for (int dx = 2; dx < 12; ++dx)
        EXPECT_EQ(image.pixel(opaque.Left + dx, oy), qRgb(0xC0, 0, 0)) << dx;
    // Button faces are drawn.
    const TRect button = grid.CellRect(3, 0);
    // Three pixels in from the corner the sample is past the button's border and well before its
    // caption.
    EXPECT_EQ(image.pixel(button.Left + 3, button.Top + 3), rgbOf(0xF0F0F0));
}

// Painted at 1, 1.5 and 2 device pixels a pixel the grid leaves no pixel of its cells and lines unpainted, and the
// lines between its data cells keep their silver: at 1.5 stroked lines rounded otherwise than the cells beside them
// and left gaps, in which the window showed black.
TEST(InputGridPaintTest, LinesFillTheGapsBetweenTheCellsAtEveryRatio)
{
    TGermanLocaleScope german;
    TFrameLines lines;
    TInputGrid grid;
    prepare(grid, 470, 180);
    buildFrameLineGrid(grid, lines);
    // Magenta is not among the colours these columns are given, so a pixel that still has it after
    // painting was never touched.
    constexpr QRgb Unpainted = 0xFFFF00FF;
    const TRect first = grid.CellRect(0, 0), last = grid.CellRect(4, 3);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QSize size = grid.viewport()->size();
        // Sizes are rounded up so that a fractional last pixel still has room: 469 pixels at 1.5
        // need 704, not 703. With the ratio set on the image, the painter keeps working in the
        // grid's own coordinates.
        QImage image(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Unpainted);
        {
            QPainter painter(&image);
            // Empty flags mean that neither the window background nor children are drawn, so
            // nothing but the grid's own painting can cover a gap. The block ends the painter
            // before the pixels are read.
            grid.viewport()->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
        }
        // From the first data cell to the end of the last one's line, in device pixels.
        const QRect cells(int(std::ceil(first.Left * ratio)), int(std::ceil(first.Top * ratio)),
                          int((last.Right + 1 - first.Left) * ratio) - 1,
                          int((last.Bottom + 1 - first.Top) * ratio) - 1);
        int unpainted = 0;
        for (int y = cells.top(); y <= cells.bottom(); ++y)
            for (int x = cells.left(); x <= cells.right(); ++x)
                unpainted += image.pixel(x, y) == Unpainted;
        EXPECT_EQ(unpainted, 0);
        // The line under the first row, halfway along the last column: silver in at least one device row.
        const int x = int((last.Left + last.Right) / 2 * ratio);
        bool silver = false;
        // Where the line lands at a fractional ratio depends on rounding, so a few device rows
        // around it are searched. For a Bottom of 50 at 1.5 these are rows 74 to 77.
        for (int y = int(first.Bottom * ratio) - 1; y <= int((first.Bottom + 1) * ratio) + 1; ++y)
            silver = silver || image.pixel(x, y) == rgbOf(0xC0C0C0);
        EXPECT_TRUE(silver);
        if (ratio == 1.5)
            fwktest::savePng(image, QStringLiteral("inputgrid-frameline-ratio1.5.png"));
    }
}

TEST(InputGridPaintTest, DataSourceListFocusedAndDisabled)
{
    std::vector<TRecord> records = sampleRecords();
    TInputGrid grid;
    prepare(grid, 420, 170);
    buildDataSourceGrid(grid, records);
    const bool focused = focusGrid(grid);
    // No editor over the current cell: the grid's own selection colours show.
    grid.HideEditor();
    QApplication::processEvents();
    EXPECT_TRUE(focused);
    widgetstest::SaveWidgetPng(grid, QStringLiteral("inputgrid-datasource-focused.png"));
    const QImage image = viewportImage(grid);
    // Arrow and number in the fixed column of the current row.
    const TRect fixed = grid.CellRect(-1, 0);
    ASSERT_FALSE(fixed.IsEmpty());
    // Four rows need one digit, so the text measured is "4: " in the bold fixed font, plus 12
    // pixels for the arrow.
    EXPECT_EQ(fixed.Width(), QFontMetrics(grid.FixedFont()).horizontalAdvance(QStringLiteral("4: ")) + 12);
    // The first area lies within the 12 pixels of the arrow, the second at the right end where the
    // number stands. Checking them apart shows that both were drawn. Row 1, which is not current,
    // must have no arrow.
    EXPECT_TRUE(hasDarkPixel(image, QRect(fixed.Left + 4, fixed.Top + 4, 7, fixed.Height() - 8)));
    EXPECT_TRUE(hasDarkPixel(image, QRect(fixed.Right - 14, fixed.Top + 4, 10, fixed.Height() - 8)));
    const TRect fixed2 = grid.CellRect(-1, 1);
    EXPECT_FALSE(hasDarkPixel(image, QRect(fixed2.Left + 4, fixed2.Top + 4, 7, fixed2.Height() - 8)));
    // A missing focus has already been reported above; comparing the focused colour as well would
    // only add a second failure for the same cause.
    if (focused) {
        const TRect current = grid.CellRect(0, 0); // the current cell without an editor: selection colours
        EXPECT_EQ(image.pixel(current.Left + 1, current.Top + 1), rgbOf(0xD77800));
    }
    grid.setEnabled(false);
    widgetstest::SaveWidgetPng(grid, QStringLiteral("inputgrid-datasource-disabled.png"));
    const QImage disabled = viewportImage(grid);
    const TRect text = grid.CellRect(1, 1);
    bool grey = false;
    // Disabled text has to be visible yet pale: some pixel must differ from the white background,
    // while the dark-pixel check after the loop rules out text in the normal black.
    for (int x = text.Left; x < text.Right && !grey; ++x)
        for (int yy = text.Top; yy < text.Bottom && !grey; ++yy)
            grey = disabled.pixel(x, yy) != rgbOf(0xFFFFFF) && qGray(disabled.pixel(x, yy)) > 60;
    EXPECT_TRUE(grey);
    EXPECT_FALSE(hasDarkPixel(disabled, QRect(text.Left, text.Top, text.Width(), text.Height())));
}

TEST(InputGridPaintTest, HiddenRowContentsSilverGridAndOwnerDrawnFixedColumn)
{
    std::vector<TRecord> records = sampleRecords();
    TInputGrid grid;
    prepare(grid, 420, 170);
    buildDataSourceGrid(grid, records);
    TGridColumn* button = grid.Columns().Add();
    button->SetGridColType(gctButton);
    button->SetWidth(50);
    // A refused row keeps its place and height and its cells stay blank, so CellRect still gives
    // its rectangle. The checks below expect the button face and the grid lines in that row all
    // the same.
    grid.OnShowRow = [](QObject*, int row, void*, bool& canShow) { canShow = row != 1; };
    grid.SetColor(0xC0C0C0);
    QImage image = viewportImage(grid);
    const TRect hidden = grid.CellRect(1, 1);
    const TRect shown = grid.CellRect(1, 2);
    EXPECT_FALSE(hasDarkPixel(image, QRect(hidden.Left, hidden.Top, hidden.Width(), hidden.Height())));
    EXPECT_TRUE(hasDarkPixel(image, QRect(shown.Left, shown.Top, shown.Width(), shown.Height())));
    const TRect face = grid.CellRect(4, 1);
    EXPECT_EQ(image.pixel(face.Left + 3, face.Top + 3), rgbOf(0xF0F0F0));
    // The usual line colour 0xC0C0C0 would vanish on a grid of that very colour, so the lines turn
    // to the darker grey.
    EXPECT_EQ(image.pixel(hidden.Left + 10, hidden.Bottom), rgbOf(0x808080)); // grey lines on silver

    int calls = 0;
    // The handler paints nothing and reports so through drawed. The check below expects the cell
    // to stay without arrow and number even then.
    grid.OnDrawFixed = [&](QObject*, int, int, void*, QPainter&, const TRect&, TGridDrawState, bool& drawed) {
        ++calls;
        drawed = false;
    };
    image = viewportImage(grid);
    // Without this, the empty cell below could not be put down to the handler.
    EXPECT_GT(calls, 0);
    const TRect fixed = grid.CellRect(-1, 0);
    EXPECT_FALSE(hasDarkPixel(image, QRect(fixed.Left, fixed.Top, fixed.Width(), fixed.Height())));
}

TEST(InputGridPaintTest, RowSelectColoursAndEmptyGrid)
{
    std::vector<TRecord> records = sampleRecords();
    TInputGrid grid;
    prepare(grid, 420, 170);
    buildDataSourceGrid(grid, records);
    grid.SetReadOnly(true);
    grid.SetOptions(grid.Options() | igoRowSelect);
    // The current row has a pale colour without focus and the selection colour with it. Focus is
    // removed first so that both can be seen in one test.
    grid.clearFocus();
    QApplication::processEvents();
    QImage image = viewportImage(grid);
    const TRect other = grid.CellRect(2, 0);
    // The sample is in column 2 and not in the first one, which shows that the colour covers the
    // row and not just a single cell.
    EXPECT_EQ(image.pixel(other.Left + 1, other.Top + 1), rgbOf(0xF0F0F0));
    EXPECT_EQ(image.pixel(grid.CellRect(2, 1).Left + 1, grid.CellRect(2, 1).Top + 1), rgbOf(0xFFFFFF));
    EXPECT_TRUE(focusGrid(grid));
    if (grid.IsGridFocused()) {
        image = viewportImage(grid);
        EXPECT_EQ(image.pixel(other.Left + 1, other.Top + 1), rgbOf(0xD77800));
    }

    TInputGrid empty;
    prepare(empty, 300, 120);
    empty.Columns().Add()->SetCaption(QStringLiteral("Spalte"));
    image = viewportImage(empty);
    // Two pixels below the header's end the line under it is passed, so only background should
    // follow.
    const int below = empty.CellRect(0, -1).Bottom + 2;
    // A grid of sample points is enough to find stray lines or cells, and the ASSERT stops at the
    // first wrong one instead of reporting hundreds.
    for (int yy = below; yy < image.height(); yy += 7)
        for (int x = 0; x < image.width(); x += 5)
            ASSERT_EQ(image.pixel(x, yy), rgbOf(0xFFFFFF)) << x << "," << yy;
    EXPECT_TRUE(hasDarkPixel(image, empty.CellRect(0, -1).toQRect()));
}

TEST(InputGridPaintTest, ThrowingOwnerPaintsEmptyCells)
{
    TInputGrid grid;
    prepare(grid, 300, 120);
    grid.Columns().Add()->SetGridColType(gctFixText);
    grid.Add(nullptr);
    grid.Add(nullptr);
    // Row 0 is made current so that row 1, which is examined below, has the plain white
    // background.
    grid.SetRow(0);
    grid.OnGetText = [](QObject*, int, int, void*, QString&, bool&) { throw std::runtime_error("owner failed"); };
    grid.OnDrawHeader = [](QObject*, int, int, void*, QPainter&, const TRect&, TGridDrawState, bool&) {
        throw std::runtime_error("owner failed");
    };
    // Reaching the next line is part of the test: an exception from a handler must not get out of
    // the paint code.
    const QImage image = viewportImage(grid);
    const TRect cell = grid.CellRect(0, 1);
    EXPECT_EQ(image.pixel(cell.Left + 5, cell.Top + 5), rgbOf(0xFFFFFF));
    EXPECT_FALSE(hasDarkPixel(image, cell.toQRect()));
    const TRect header = grid.CellRect(0, -1);
    EXPECT_GE(qGray(image.pixel(header.Left + 5, header.Top + 1)), 0xF0); // painted, not left black
}

// Right to left, the grid is the left-to-right one mirrored: every pixel painted, the lines between the columns in
// the same colours at the mirrored places.
TEST(InputGridPaintTest, RightToLeftPaintsTheMirroredLines)
{
    // Unlike viewportImage, this fills the image first and draws no window background, so that
    // gaps in the grid's painting stay visible as magenta.
    const auto painted = [](TInputGrid& grid) {
        QImage image(grid.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        grid.viewport()->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
        // The painter has to be finished before the image is returned and read.
        painter.end();
        return image;
    };
    std::vector<TRecord> records = sampleRecords();
    TInputGrid ltr;
    prepare(ltr, 420, 170);
    buildDataSourceGrid(ltr, records);
    TInputGrid rtl;
    // The direction is set before the window is shown, so the first layout is already the mirrored
    // one.
    rtl.setLayoutDirection(Qt::RightToLeft);
    prepare(rtl, 420, 170);
    buildDataSourceGrid(rtl, records);
    ltr.HideEditor();
    rtl.HideEditor();
    const QImage left = painted(ltr);
    const QImage right = painted(rtl);

    ASSERT_EQ(left.size(), right.size());
    for (const QImage* image : {&left, &right}) {
        // The unpainted pixels are united into one bounding rectangle, which tells in the failure
        // message where to look and avoids a message for each pixel.
        QRect unpainted;
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                if ((image->pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                    unpainted |= QRect(x, y, 1, 1);
        EXPECT_TRUE(unpainted.isEmpty()) << unpainted.x() << "," << unpainted.y() << " " << unpainted.width() << "x"
                                         << unpainted.height();
    }
    const int w = left.width();
    // The column lines, from the header down through the rows below the current one.
    for (int c = 0; c < ltr.ColCount(); ++c) {
        // Row 1 lies below the current row 0, so the comparison down to its bottom takes in
        // header, current row and a plain row.
        const TRect cell = ltr.CellRect(c, 1);
        const int x = cell.Right;
        SCOPED_TRACE(c);
        // Right is exclusive, so an edge at x mirrors to w - x while the pixel at x mirrors to w -
        // 1 - x. With w = 418 and Right = 124 the mirrored cell starts at 294 and its line is at
        // 293.
        EXPECT_EQ(rtl.CellRect(c, 1).Left, w - x);
        for (int y = 1; y < cell.Bottom; ++y)
            ASSERT_EQ(right.pixel(w - 1 - x, y), left.pixel(x, y)) << "line " << x << " at " << y;
    }
}

TEST(InputGridLayoutTest, RightToLeftMirrorsTheColumns)
{
    std::vector<TRecord> records = sampleRecords();
    TInputGrid grid;
    grid.setLayoutDirection(Qt::RightToLeft);
    prepare(grid, 420, 170);
    buildDataSourceGrid(grid, records);
    const int w = grid.viewport()->width();
    const TRect fixed = grid.CellRect(-1, 0);
    EXPECT_EQ(fixed.Right, w);
    const TRect check = grid.CellRect(0, 0);
    // The one pixel between the two cells belongs to the line that separates them.
    EXPECT_EQ(check.Right, fixed.Left - 1);
    // Only the places on screen are mirrored: the check box is still column 0 for MouseCoord, and
    // the fixed column still gives no cell.
    EXPECT_EQ(grid.MouseCoord(check.Left + 2, check.Top + 2), (TGridCoord{0, 0}));
    EXPECT_EQ(grid.MouseCoord(fixed.Left + 2, fixed.Top + 2), (TGridCoord{-1, -1}));
    const QImage image = viewportImage(grid);
    // The row number stands in the fixed column at the right.
    EXPECT_TRUE(hasDarkPixel(image, QRect(fixed.Left, fixed.Top + 3, fixed.Width(), fixed.Height() - 6)));
    widgetstest::SaveWidgetPng(grid, QStringLiteral("inputgrid-datasource-rtl.png"));
}
