// Input grid columns, rows and their items, sorting and cell texts.
#include "tests/widgets/inputgrid_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace gridtest;

namespace {

// The tests build grids in memory, without showing them, fill them with columns and rows, and read
// the outcome back through getters. Rows are opaque pointers that are compared but not followed,
// so made-up addresses serve as items. Row events are checked as text lines in a log, matched by
// prefix, and layouts through a counter in a derived grid. Rows come either from the grid's own
// list or from an external pool, and several tests run the same operations against both. The cell
// text test then gives a grid one column for each of several types and asks owner callbacks for
// the contents.
TGridColumn* addColumn(TInputGrid& grid, TGridColumnType type, int width = 60)
{
    TGridColumn* c = grid.Columns().Add();
    c->SetGridColType(type);
    c->SetWidth(width);
    return c;
}

// Turns a number into a distinct fake address, for example 3 into 48, so rows can be told apart
// and sorted by address. Such a pointer must not be dereferenced. item(0) is address 0, so a row
// can hold a null item too.
void* item(int n)
{
    return reinterpret_cast<void*>(intptr_t(n * 16));
}

} // namespace

TEST(GridColumnTest, NewColumnDefaultsAndFormat)
{
    TInputGrid grid;
    TGridColumn* c = grid.Columns().Add();
    EXPECT_EQ(c->GridColType(), gctEditText);
    EXPECT_EQ(c->Width(), 50);
    EXPECT_EQ(c->CapAlignment(), taCenter);
    EXPECT_EQ(c->CellAlignment(), taLeftJustify);
    EXPECT_EQ(c->MaxValue(), 100.0);
    EXPECT_EQ(c->Increment(), 1.0);
    EXPECT_EQ(c->Precision(), 2);
    // The format follows from the precision: two decimals give two zeros after the point.
    EXPECT_EQ(c->Format(), "#0.00");
    EXPECT_EQ(c->TimeZero(), ntBlanks);
    EXPECT_EQ(c->DateZero(), dzZeros);
    EXPECT_EQ(c->DateTimeZero(), dtzZeros);
    EXPECT_TRUE(c->Visible());
    EXPECT_EQ(c->ButtonCaption(), "");
    // No decimal separator without decimals.
    c->SetPrecision(0);
    EXPECT_EQ(c->Format(), "#0");
    c->SetPrecision(3);
    EXPECT_EQ(c->Format(), "#0.000");
}

// Bounds act when a width is written, not when a bound is set, so the order of the calls matters
// here.
TEST(GridColumnTest, WidthStaysWithinBoundsAndBoundsKeepTheWidth)
{
    TInputGrid grid;
    TGridColumn* c = grid.Columns().Add();
    c->SetWidth(90);
    c->SetMinWidth(70);
    c->SetMaxWidth(120);
    EXPECT_EQ(c->Width(), 90); // a new bound does not clamp the stored width
    // Pairs of written and stored width under the bounds 70 and 120: 50 is raised to 70, 200 is
    // cut to 120 and 80 fits. -1 is stored as it is although it lies below the minimum.
    const std::pair<int, int> cases[] = {{50, 70}, {200, 120}, {80, 80}, {-1, -1}};
    for (const auto& [written, stored] : cases) {
        c->SetWidth(written);
        EXPECT_EQ(c->Width(), stored) << written;
    }
    // A bound of 0 means no limit. If it were taken as a number, the 500 below would be cut to 0.
    c->SetMinWidth(0);
    c->SetMaxWidth(0);
    c->SetWidth(500);
    EXPECT_EQ(c->Width(), 500);
}

TEST(GridColumnTest, NoticesReachTheGridOnlyWhenTheyConcernIt)
{
    TCountingGrid grid;
    TGridColumn* text = grid.Columns().Add();
    TGridColumn* date = grid.Columns().Add();
    date->SetGridColType(gctEditDate);
    // Adding columns and changing a type may already have caused layouts, so the count starts
    // afresh here.
    grid.Layouts = 0;
    // A text column stores the date setting, but its cells do not depend on it, so no layout
    // follows. The same call on the date column below costs one.
    text->SetDateZero(dzClear);
    EXPECT_EQ(grid.Layouts, 0);
    EXPECT_EQ(text->DateZero(), dzClear);
    date->SetDateZero(dzClear);
    EXPECT_EQ(grid.Layouts, 1);
    text->SetPrecision(4); // not a float column
    EXPECT_EQ(grid.Layouts, 1);

    grid.Layouts = 0;
    // Between BeginUpdate and EndUpdate the caption, the width and the added column are collected,
    // and a single layout follows at the end.
    grid.Columns().BeginUpdate();
    text->SetCaption(QStringLiteral("A"));
    date->SetWidth(90);
    grid.Columns().Add();
    grid.Columns().EndUpdate();
    EXPECT_EQ(grid.Layouts, 1);
}

TEST(GridColumnTest, CountsAndIndexErrors)
{
    TInputGrid grid;
    for (int i = 0; i < 3; ++i)
        grid.Columns().Add();
    // The hidden column is also the one with auto sizing. Columns().ColCount() leaves it out and
    // gives 2, grid.ColCount() still gives 3, and HasAutoSizing() ignores it.
    grid.Columns()[1]->SetVisible(false);
    grid.Columns()[1]->SetAutoSizing(true);
    EXPECT_EQ(grid.Columns().ColCount(), 2);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_FALSE(grid.Columns().HasAutoSizing());
    try {
        grid.Columns().Items(7);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "EXCEPTION TGridColumns.GetItem: Index = 7");
    }
    TGridColumn source(nullptr);
    // With three columns, index 3 is the first one past the end, so writing there throws just as
    // reading does.
    EXPECT_THROW(grid.Columns().SetItem(3, source), Exception);
}

TEST(GridColumnTest, AutoSizingHalvesShareTheGap)
{
    TInputGrid grid;
    TGridColumn* a = grid.Columns().Add();
    TGridColumn* b = grid.Columns().Add();
    a->SetAutoSizing(true);
    b->SetAutoSizing(true);
    // The gap of 101 pixels does not divide evenly by two columns. The first takes 50 and the
    // second the remaining 51, so no pixel is lost. The calls count cols down from 2 to 0, which
    // is why both get the same variables.
    int newWidth = 50, gap = 101, cols = 2;
    a->DoAutoSizing(newWidth, gap, cols);
    b->DoAutoSizing(newWidth, gap, cols);
    EXPECT_EQ(a->CurrentWidth(), 50);
    EXPECT_EQ(b->CurrentWidth(), 51);
    EXPECT_EQ(cols, 0);
}

// While the update is open each add reports its item, but the row count and the change of the
// current cell are reported once for all three.
TEST(InputGridRowsTest, AddsInsideAnUpdateCountOnce)
{
    TInputGrid grid;
    grid.Columns().Add();
    TEventLog log;
    LogRowEvents(grid, log);
    grid.BeginUpdate();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(grid.Add(item(i)));
    EXPECT_EQ(grid.Row(), 0); // the adds do not move the current row
    grid.EndUpdate();
    EXPECT_EQ(log.Count("create"), 3);
    EXPECT_EQ(log.Count("count"), 1);
    // The log line holds the row count and then the reason. Together with the check above, this
    // proves that the single count event is this one.
    EXPECT_EQ(log.Count("count 3 1"), 1); // igrInsert
    EXPECT_EQ(log.Count("changed -1 0"), 1);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Data(), (std::vector<void*>{item(1), item(2), item(3)}));
}

TEST(InputGridRowsTest, RefusedInsertsAndDeletesChangeNothing)
{
    TInputGrid grid;
    grid.Columns().Add();
    // Insert without a row uses the current row, and an empty grid has no row 0 to insert before.
    // Add works there because it appends.
    EXPECT_FALSE(grid.Insert(item(1))); // the current row 0 is not below RowCount
    EXPECT_TRUE(grid.Add(item(1)));
    // Handlers that leave allowed untouched refuse the operation, so the flag arrives as false. An
    // owner that sets a handler must say yes explicitly.
    grid.OnInsert = [](QObject*, int&, void*&, bool&) {};
    grid.OnDelete = [](QObject*, int, void*, bool&) {};
    EXPECT_FALSE(grid.Add(item(2)));
    EXPECT_FALSE(grid.Insert(0, item(2)));
    EXPECT_FALSE(grid.Delete());
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Data(), std::vector<void*>{item(1)});
    // A handler may change the row and the item.
    grid.OnInsert = [](QObject*, int& row, void*& it, bool& allowed) {
        row = 0;
        it = item(9);
        allowed = true;
    };
    // Asked to append item(2), the grid stores item(9) at row 0, because it uses the row and item
    // as the handler left them.
    EXPECT_TRUE(grid.Add(item(2)));
    EXPECT_EQ(grid.Data(), (std::vector<void*>{item(9), item(1)}));
}

TEST(InputGridRowsTest, DeletingAndMovingKeepTheCurrentRowWhereThePartsSay)
{
    TInputGrid grid;
    grid.Columns().Add();
    for (int i = 0; i < 5; ++i)
        grid.Add(item(i));
    grid.SetRow(2);
    EXPECT_TRUE(grid.Delete());
    EXPECT_EQ(grid.RowCount(), 4);
    // The current row moves on from 2 to 3, which now holds item(4), instead of staying on the row
    // that closed the gap.
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Data(), (std::vector<void*>{item(0), item(1), item(3), item(4)}));

    grid.SetRow(2);
    // item(3) changes places with item(1) above it. The current row stays at number 2, so the
    // current item is now item(1), and that is the one the next call sends to the bottom.
    grid.MoveItemUp();
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Data(), (std::vector<void*>{item(0), item(3), item(1), item(4)}));
    grid.MoveItemToBottom();
    EXPECT_EQ(grid.Data(), (std::vector<void*>{item(0), item(3), item(4), item(1)}));
    // Four rows are left, so 4 is one past the last.
    EXPECT_FALSE(grid.Delete(4));
    EXPECT_FALSE(grid.Delete(-1));
}

TEST(InputGridRowsTest, SortingOwnListAndPool)
{
    TInputGrid own;
    own.Columns().Add();
    for (int n : {3, 1, 2})
        own.Add(item(n));
    // Without an OnSort handler the own list has no order to sort by and stays as it was.
    own.Sort();
    EXPECT_EQ(own.Data(), (std::vector<void*>{item(3), item(1), item(2)}));
    own.OnSort = [](QObject*, std::vector<void*>& data, int&, bool& done) {
        std::sort(data.begin(), data.end());
        // The handler sorts the list in place and reports through done that the work is finished.
        done = true;
    };
    own.SetRow(0);
    own.Sort();
    EXPECT_EQ(own.Data(), (std::vector<void*>{item(1), item(2), item(3)}));

    TLine l1 = LineOf(1.0), l2 = LineOf(2.0), l3 = LineOf(3.0);
    TObjPool<TLine> pool(
        [](const TLine* a, const TLine* b) {
            return a->Thickness < b->Thickness ? -1 : a->Thickness > b->Thickness ? 1 : 0;
        },
        nullptr, false, false);
    // Sorting is off while the lines are added as 3, 1, 2, so the later call to Sort has to bring
    // l1 to the front.
    pool.SetSorted(false);
    pool.Add(&l3);
    pool.Add(&l1);
    pool.Add(&l2);
    TInputGrid grid;
    grid.Columns().Add();
    grid.SetExternData(pool);
    EXPECT_EQ(grid.RowCount(), 3);
    grid.Sort(); // by the pool's own callback
    EXPECT_EQ(pool.Items(0), &l1);
    // An add re-sorts and the added item stays current.
    TLine l4 = LineOf(2.5);
    // With automatic sorting, thickness 2.5 belongs between 2.0 and 3.0, which is index 2. The
    // current row follows the item there.
    grid.SetAutoSort(true);
    ASSERT_TRUE(grid.Add(&l4));
    EXPECT_EQ(pool.Items(2), &l4);
    EXPECT_EQ(grid.CurrentItem(), &l4);
    EXPECT_EQ(grid.Row(), 2);
}

TEST(InputGridRowsTest, ExternalPoolSetsTheRowCountAndMeetsItemEvents)
{
    TLine lines[4];
    TObjPool<TLine> pool(false, false);
    for (TLine& l : lines)
        pool.Add(&l);
    TInputGrid grid;
    grid.Columns().Add();
    // This row exists before the pool arrives, so the switch from one row to four creates rows 1
    // to 3 and not row 0.
    grid.Add(item(1));
    TEventLog log;
    LogRowEvents(grid, log);
    grid.SetExternData(pool);
    EXPECT_EQ(grid.ExternData(), &pool);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(log.Count("create"), 3); // rows 1 to 3 of the new pool
    EXPECT_EQ(log.Count("count 4 0"), 1);
    grid.SetRow(3);
    EXPECT_EQ(grid.CurrentItem(), &lines[3]);
    grid.SetCurrentItem(&lines[1]);
    EXPECT_EQ(grid.Row(), 1);
    // Setting the row count with a pool attached shortens the pool itself, not just the view of
    // it.
    grid.SetRowCount(2);
    EXPECT_EQ(pool.Count(), 2);
    // The own list returns with Data.
    grid.SetData({item(5)});
    EXPECT_EQ(grid.ExternData(), nullptr);
}

TEST(InputGridRowsTest, RowTagsKeepTheirOwnList)
{
    TInputGrid grid;
    grid.Columns().Add();
    grid.Add(item(1));
    grid.Add(item(2));
    // Tagging row 5 of a two-row grid makes the tag list long enough for it without adding rows.
    // The untagged rows in between read 0, and rows outside the list read -1.
    grid.SetRowTag(5, 7);
    EXPECT_EQ(grid.RowTag(5), 7);
    EXPECT_EQ(grid.RowTag(3), 0);
    EXPECT_EQ(grid.RowTag(9), -1);
    EXPECT_EQ(grid.RowTag(-1), -1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Data(), (std::vector<void*>{item(1), item(2)}));
    // A negative row is ignored on writing, so the tag of row 0 stays 0.
    grid.SetRowTag(-3, 1);
    EXPECT_EQ(grid.RowTag(0), 0);
}

TEST(InputGridRowsTest, FreedItemsGoToTheOwnersDeleterOnly)
{
    std::vector<void*> deleted;
    TInputGrid grid;
    grid.Columns().Add();
    grid.SetItemDeleter([&](void* it) { deleted.push_back(it); });
    for (int i = 1; i <= 4; ++i)
        grid.Add(item(i));
    // The row index decides, not the item: rows 0 to 3 hold items 1 to 4, so item(3) and item(1)
    // may be freed, while item(2) and item(4) are let go without reaching the deleter.
    grid.OnFreeItem = [](QObject*, int row, void*, bool& canFree) { canFree = row % 2 == 0; };
    grid.SetRowCount(2); // rows 2 and 3 leave: row 2 may be freed
    EXPECT_EQ(deleted, std::vector<void*>{item(3)});
    grid.Clear();
    EXPECT_EQ(deleted, (std::vector<void*>{item(3), item(1)}));
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.TopRow(), 0);

    // Without a deleter an item let go is only dropped from the list.
    TInputGrid plain;
    plain.Columns().Add();
    plain.Add(item(1));
    plain.OnFreeItem = [](QObject*, int, void*, bool& canFree) { canFree = true; };
    plain.SetRowCount(0);
    EXPECT_TRUE(plain.Data().empty());
}

TEST(InputGridRowsTest, TopRowNoAndEmptyGrid)
{
    TInputGrid grid;
    grid.SetTopRowNo(0);
    EXPECT_EQ(grid.TopRowNo(), 1);
    grid.Columns().Add();
    grid.Add(item(1));
    grid.SetRowCount(0);
    // Shrinking to no rows through SetRowCount leaves -1 here, while Clear in the test before
    // leaves 0.
    EXPECT_EQ(grid.TopRow(), -1);
    EXPECT_EQ(grid.CurrentItem(), nullptr);
}

TEST(InputGridCellTextTest, TextsByColumnType)
{
    // The German locale gives the decimal comma in "1,50" and the dots in the date below. It must
    // be in place before texts are made, and the old one returns when the scope ends.
    TGermanLocaleScope german;
    TInputGrid grid;
    TGridColumn* floatCol = addColumn(grid, gctEditFloat);
    addColumn(grid, gctFixFloat);
    addColumn(grid, gctFloatInput);
    TGridColumn* list = addColumn(grid, gctDropDownList);
    addColumn(grid, gctCheckBox);
    addColumn(grid, gctButton);
    addColumn(grid, gctImage);
    addColumn(grid, gctColorBox);
    addColumn(grid, gctEditValue);
    addColumn(grid, gctFixDate);
    addColumn(grid, gctFixTime);
    int a = 1, b = 2, c = 3;
    TGridStrings entries;
    entries.Add(QStringLiteral("eins"), &a);
    entries.Add(QStringLiteral("zwei"), &b);
    list->SetStrings(entries);
    // Cells are matched by the data pointer of an entry, not by its text or index. Row 0 returns
    // &b and shows "zwei"; row 1 returns &c, which belongs to no entry.
    list->SetListValue(gclvAsData);
    grid.Add(item(1));
    grid.Add(item(2));
    grid.OnGetFloat = [](QObject*, int col, int, void*, double& v, bool& ok) {
        v = 1.5;
        ok = col == 0;
    };
    grid.OnGetText = [](QObject*, int col, int, void*, QString& t, bool& ok) {
        t = QStringLiteral("Text %1").arg(col);
        ok = true;
    };
    grid.OnGetListData = [&](QObject*, int, int row, void*, void*& data, bool& ok) {
        data = row == 0 ? static_cast<void*>(&b) : static_cast<void*>(&c);
        ok = true;
    };
    grid.OnGetValue = [](QObject*, int, int, void*, int& v, bool& ok) {
        v = 42;
        ok = true;
    };
    grid.OnGetDateTime = [](QObject*, int, int, void*, TDateTime& v, bool& ok) {
        v = 0;
        ok = true;
    };
    EXPECT_EQ(grid.CellText(0, 0), "1,50");
    EXPECT_EQ(grid.CellText(1, 0), "");       // OK stays False
    EXPECT_EQ(grid.CellText(2, 0), "Text 2"); // a float input falls back to the text
    EXPECT_EQ(grid.CellText(3, 0), "zwei");
    EXPECT_EQ(grid.CellText(3, 1), "Text 3"); // data that is no entry's
    // OnGetText would supply a text for these columns as well, but a check box, button, image or
    // color box has none.
    for (int col : {4, 5, 6, 7})
        EXPECT_EQ(grid.CellText(col, 0), "") << col;
    EXPECT_EQ(grid.CellText(8, 0), "42");
    EXPECT_EQ(grid.CellText(9, 0), "00.00.0000");
    EXPECT_EQ(grid.CellText(10, 0), "00:00:00");
    // The indexes just outside the two rows and eleven columns give an empty text instead of an
    // error.
    EXPECT_EQ(grid.CellText(0, -1), "");
    EXPECT_EQ(grid.CellText(0, 2), "");
    EXPECT_EQ(grid.CellText(-1, 0), "");
    EXPECT_EQ(grid.CellText(11, 0), "");

    floatCol->SetPrecision(0);
    EXPECT_EQ(grid.CellText(0, 0), "2"); // half to even

    // The catch-all text comes first; a failing getter gives an empty cell and the grid goes on.
    grid.OnGetCellText = [](QObject*, int col, int, void*, QString& t, bool& ok) {
        t = QStringLiteral("alle");
        ok = col == 8;
    };
    EXPECT_EQ(grid.CellText(8, 0), "alle");
    // The exception ends the lookup for this cell: the float getter, which could still answer for
    // column 0, does not fill in.
    grid.OnGetCellText = [](QObject*, int, int, void*, QString&, bool&) { throw std::runtime_error("owner failed"); };
    EXPECT_EQ(grid.CellText(0, 0), "");
    grid.OnGetCellText = nullptr;
    // Value and flag are already set when the exception comes, yet the 7 must not show.
    grid.OnGetValue = [](QObject*, int, int, void*, int& v, bool& ok) {
        v = 7;
        ok = true;
        throw std::runtime_error("owner failed");
    };
    EXPECT_EQ(grid.CellText(8, 1), "");
    grid.OnGetText = [](QObject*, int, int, void*, QString&, bool&) { throw std::runtime_error("owner failed"); };
    EXPECT_EQ(grid.CellText(2, 0), "");
}

TEST(InputGridCellTextTest, NoGettersGiveEmptyCells)
{
    TInputGrid grid;
    addColumn(grid, gctEditText);
    addColumn(grid, gctEditDate);
    grid.Add(item(1));
    EXPECT_EQ(grid.CellText(0, 0), "");
    // With no getter at all a date cell stays empty. The zeros seen in the test above need a
    // getter that delivers the value 0.
    EXPECT_EQ(grid.CellText(1, 0), "");
}
