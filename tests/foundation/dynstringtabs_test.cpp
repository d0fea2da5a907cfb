// Tests of the dynamic string table and its row hashes.
#include "foundation/dynstringtabs.h"

#include "foundation/lookup3.h"

#include <gtest/gtest.h>

namespace {

TEST(DynStringRow, HashFollowsTheContent)
{
    TDynStringRow empty;
    EXPECT_EQ(empty.HashID(), 0);
    EXPECT_TRUE(empty.Selected());
    empty.AppendCol();
    EXPECT_EQ(empty.HashID(), HashText("\r\n"));

    TDynStringRow a(2), b(2);
    a.SetColumn(0, "Anna");
    b.SetColumn(0, "Anna");
    EXPECT_EQ(a.HashID(), b.HashID());
    EXPECT_EQ(a.HashID(), HashText("Anna\r\n\r\n"));
    b.SetColumn(1, "Berlin");
    EXPECT_NE(a.HashID(), b.HashID());
    b.SetColumn(5, "x"); // outside: ignored
    EXPECT_EQ(b.GetColumn(5), "");
    EXPECT_EQ(b.GetColumn(-1), "");
    EXPECT_THROW(b.DeleteCol(2), EListError);
    b.InsertCol(0);
    EXPECT_EQ(b.GetColumn(2), "Berlin");
}

TEST(DynStringTabs, TableKeepsItsRowsInShape)
{
    TDynStringTabs table;
    table.SetColCount(3);
    table.RowAppend();
    table.RowAppend();
    table.SetValue(2, 1, "c");
    EXPECT_EQ(table.GetValue(5, 0), "");
    table.SetValue(5, 0, "ignored");
    EXPECT_EQ(table.GetRow(0)->ColCount(), 3);

    table.SetColCount(4);
    table.ColInsert(0);
    EXPECT_EQ(table.ColCount(), 5);
    EXPECT_EQ(table.GetValue(3, 1), "c");
    table.SetColCount(2);
    EXPECT_EQ(table.GetRow(1)->ColCount(), 2);
    EXPECT_EQ(table.GetValue(3, 1), "");

    table.RowInsert(table.RowCount()); // appends
    EXPECT_EQ(table.RowCount(), 3);
    try {
        table.RowInsert(table.RowCount() + 1);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_TRUE(e.Message().contains("4"));
    }
    EXPECT_EQ(table.RowCount(), 3);
    table.RowDelete(0);
    EXPECT_EQ(table.RowCount(), 2);
    table.Clear();
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.ColCount(), 2);
    table.ColDelete(0);
    EXPECT_EQ(table.ColCount(), 1); // lowered even without rows
}

TEST(DynStringTabs, SetColumnsHashesLikeOneByOne)
{
    TDynStringRow byOne(3);
    byOne.SetColumn(0, QStringLiteral("Müller"));
    byOne.SetColumn(1, QStringLiteral("Köln"));
    TDynStringRow atOnce(3);
    atOnce.SetColumns({QStringLiteral("Müller"), QStringLiteral("Köln")});
    EXPECT_EQ(atOnce.HashID(), byOne.HashID());
    EXPECT_EQ(atOnce.GetColumn(2), QString());
    // Values beyond the columns are dropped.
    atOnce.SetColumns({"a", "b", "c", "d"});
    byOne.SetColumn(0, "a");
    byOne.SetColumn(1, "b");
    byOne.SetColumn(2, "c");
    EXPECT_EQ(atOnce.ColCount(), 3);
    EXPECT_EQ(atOnce.HashID(), byOne.HashID());
}

TEST(DynStringRow, EditsKeepColumnsAndHashInStep)
{
    // Whatever the edits, the hash id is that of the columns written out with CR LF, and each column reads back.
    const auto expectRow = [](const TDynStringRow& Row, const QStringList& Columns) {
        ASSERT_EQ(Row.ColCount(), Columns.size());
        QString text;
        for (int i = 0; i < Columns.size(); ++i) {
            EXPECT_EQ(Row.GetColumn(i), Columns.at(i)) << i;
            EXPECT_EQ(Row.ColumnView(i), Columns.at(i)) << i;
            text += Columns.at(i) + QStringLiteral("\r\n");
        }
        EXPECT_EQ(Row.HashID(), HashText(text));
    };
    const QList<QStringView> values = {u"Müller", u"", u"Zeile 1\nZeile 2", u"zu viel"};
    TDynStringRow row(values, 3);
    expectRow(row, {QStringLiteral("Müller"), QString(), QStringLiteral("Zeile 1\nZeile 2")});
    row.SetColumn(1, QStringLiteral("Köln"));
    expectRow(row, {QStringLiteral("Müller"), QStringLiteral("Köln"), QStringLiteral("Zeile 1\nZeile 2")});
    row.InsertCol(1);
    row.SetColumn(0, QString());
    expectRow(row, {QString(), QString(), QStringLiteral("Köln"), QStringLiteral("Zeile 1\nZeile 2")});
    row.DeleteCol(3);
    row.AppendCol();
    expectRow(row, {QString(), QString(), QStringLiteral("Köln"), QString()});
    row.SetColCount(2);
    expectRow(row, {QString(), QString()});
    EXPECT_EQ(row.ColumnView(2), QStringView());

    // Fewer values than columns: the rest are empty, as in a row set column by column.
    TDynStringTabs table;
    table.SetColCount(3);
    const QList<QStringView> one = {u"a"};
    TDynStringRow* short_ = table.RowAppend(one);
    TDynStringRow byOne(3);
    byOne.SetColumn(0, QStringLiteral("a"));
    EXPECT_EQ(short_->HashID(), byOne.HashID());
    EXPECT_EQ(table.ValueView(0, 0), u"a");
}

} // namespace
