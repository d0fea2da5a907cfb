// Tests of the picture chooser grid: rows from the item count, value selection, empty cells and key wrapping.
#include "widgets/bitmapgrid.h"

#include <gtest/gtest.h>

#include "tests/common/test_support.h"

#include <QPainter>
#include <QTest>

namespace {

// Drives the grid by item lists, by code, by arrow keys and by painting a single cell into an
// image. Fill lays the items out row by row over the column count set before it, and the tests
// then compare values, index and cell position. Handlers that count or collect show which ways of
// selecting report back.
TEST(BitmapGrid, RowsAndEmptyCells)
{
    TBitmapGrid grid;
    EXPECT_EQ(grid.GetData(0, 0), -1);
    grid.Fill({});
    EXPECT_EQ(grid.RowCount(), 1);
    QList<qintptr> items;
    for (int i = 0; i < 13; ++i)
        items.append(100 + i);
    grid.SetColCount(5);
    grid.Fill(items);
    EXPECT_EQ(grid.RowCount(), 3);
    // Column 2 of row 2 is item 2 × 5 + 2 = 12, the last of the thirteen; column 4 would be item
    // 14 and is empty.
    EXPECT_EQ(grid.GetData(2, 2), 112);
    EXPECT_EQ(grid.GetData(4, 2), -1);
    EXPECT_FALSE(grid.SelectCell(4, 2));
    EXPECT_EQ(grid.Value(), -1);
    grid.SetData(4, 2, 7); // after the last item: ignored
    EXPECT_EQ(grid.GetData(4, 2), -1);
}

TEST(BitmapGrid, ValueByCodeFiresNothing)
{
    TBitmapGrid grid;
    grid.SetColCount(5);
    grid.Fill({10, 20, 30});
    int fired = 0;
    // Both handlers raise one counter, so a single zero check covers them.
    grid.OnSelectCell = [&](TBitmapGrid*, int, int, qintptr) { ++fired; };
    grid.OnClick = [&](QObject*) { ++fired; };
    grid.SetValue(20);
    EXPECT_EQ(grid.ItemIndex(), 1);
    EXPECT_EQ(grid.currentColumn(), 1);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(fired, 0);
    // No item has the value -1, so this leaves nothing selected.
    grid.SetValue(-1);
    EXPECT_EQ(grid.ItemIndex(), -1);
}

TEST(BitmapGrid, LeftAndRightWrap)
{
    TBitmapGrid grid;
    grid.SetColCount(2);
    grid.Fill({10, 20, 30});
    QList<qintptr> picked;
    grid.OnSelectCell = [&](TBitmapGrid*, int, int, qintptr data) { picked.append(data); };
    // The wrap goes by items, not cells: three items in two columns leave the fourth cell empty,
    // and Left lands on item 2 instead.
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.ItemIndex(), 2);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.ItemIndex(), 0);
    EXPECT_EQ(picked, (QList<qintptr>{30, 10}));
}

TEST(BitmapGrid, ChosenCellGetsRedFrame)
{
    TBitmapGrid grid;
    grid.SetColCount(2);
    grid.Fill({10, 20});
    grid.OnDrawCell = [](TBitmapGrid*, int, int, qintptr, QPainter& canvas, const QRect& rect, bool) {
        canvas.fillRect(rect, Qt::blue);
    };
    grid.SetValue(20);
    QImage image(40, 40, QImage::Format_ARGB32);
    // Black occurs in none of the expected colours, so a pixel left unpainted would show up.
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        grid.DrawCell(painter, 1, 0, QRect(0, 0, 40, 40));
    }
    fwktest::savePng(image, "bitmapgrid_selected_cell.png");
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    // Going inwards at half height: red at x = 2, white again at 3, and the handler's blue in the
    // middle.
    EXPECT_EQ(image.pixel(2, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255));
}

} // namespace
