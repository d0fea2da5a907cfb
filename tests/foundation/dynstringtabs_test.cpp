// Tests of the dynamic string table and its row hashes.
#include "foundation/dynstringtabs.h"

#include "foundation/errors.h"
#include "foundation/lookup3.h"

#include <gtest/gtest.h>

namespace {

// Whatever the edits, each row reads back its columns, and its hash id is that of the columns written out with
// CR LF.
void expectTable(const TDynStringTabs& Table, const QList<QStringList>& Rows)
{
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // statement.
    ASSERT_EQ(Table.RowCount(), Rows.size());
    for (int r = 0; r < Rows.size(); ++r) {
        const QStringList& columns = Rows.at(r);
        ASSERT_EQ(Table.ColCount(), columns.size()) << r;
        QString text;
        QString scratch;
        for (int c = 0; c < columns.size(); ++c) {
            EXPECT_EQ(Table.GetValue(c, r), columns.at(c)) << r << "," << c;
            EXPECT_EQ(Table.ValueView(c, r, scratch), columns.at(c)) << r << "," << c;
            text += columns.at(c) + QStringLiteral("\r\n");
        }
        EXPECT_EQ(Table.RowValues(r), columns) << r;
        // A row without columns has the hash id 0 rather than the hash of an empty text. Otherwise
        // the last column is also followed by CR LF, so "a" and "" hash as "a\r\n\r\n".
        EXPECT_EQ(Table.HashID(r), columns.isEmpty() ? 0 : HashText(text)) << r;
    }
}

TEST(DynStringTabs, RowsKeepTheirValuesThroughEdits)
{
    TDynStringTabs table;
    table.SetColCount(3);
    // Four values for three columns: the surplus one is dropped. The single value appended next
    // shows the opposite case, where the rest of the row is filled with empty texts.
    const QList<QStringView> values = {u"Müller", u"", u"Zeile 1\nZeile 2", u"zu viel"};
    table.RowAppend(values);
    const QList<QStringView> one = {u"a"};
    table.RowAppend(one);
    // UTF-16 and Latin-1 rows side by side.
    const QList<QStringView> wide = {u"Dvořák", u"€", u"ß"};
    table.RowAppend(wide);
    expectTable(table, {{QStringLiteral("Müller"), "", "Zeile 1\nZeile 2"},
                        {"a", "", ""},
                        {QStringLiteral("Dvořák"), QStringLiteral("€"), QStringLiteral("ß")}});
    EXPECT_TRUE(table.Selected(0));

    table.SetValue(1, 0, QStringLiteral("Köln"));
    table.SetValue(0, 2, QStringLiteral("Ärger"));
    // Writing to a column outside the table is silently ignored, and reading one gives an empty
    // text; ColDelete in the next test raises an error instead.
    table.SetValue(5, 0, QStringLiteral("ignored"));
    table.SetSelected(1, false);
    // The old columns 1 and 2 move to 2 and 3, so "Köln" is then found in column 2. The selection
    // of row 1, cleared just before, has to survive this.
    table.ColInsert(1);
    table.SetValue(1, 1, QStringLiteral("neu"));
    expectTable(table, {{QStringLiteral("Müller"), "", QStringLiteral("Köln"), "Zeile 1\nZeile 2"},
                        {"a", "neu", "", ""},
                        {QStringLiteral("Ärger"), "", QStringLiteral("€"), QStringLiteral("ß")}});
    EXPECT_FALSE(table.Selected(1));
    // Dropping the last column and appending a new one must not bring the old text back: "Zeile
    // 1\nZeile 2" is gone and the new column 3 is empty.
    table.ColDelete(3);
    table.ColAppend();
    table.SetValues(1, {"x", "y"});
    expectTable(table, {{QStringLiteral("Müller"), "", QStringLiteral("Köln"), ""},
                        {"x", "y", "", ""},
                        {QStringLiteral("Ärger"), "", QStringLiteral("€"), ""}});
    EXPECT_FALSE(table.Selected(1));
    table.SetColCount(2);
    expectTable(table, {{QStringLiteral("Müller"), ""}, {"x", "y"}, {QStringLiteral("Ärger"), ""}});
    EXPECT_EQ(table.GetValue(2, 0), QString());
    EXPECT_EQ(table.GetValue(0, 7), QString());
    // The row is hashed as if it had two columns, so the missing second value counts as an empty
    // text with its own CR LF.
    EXPECT_EQ(TDynStringTabs::HashOf(one, 2), HashText(QStringLiteral("a\r\n\r\n")));
}

TEST(DynStringTabs, TableKeepsItsRowsInShape)
{
    TDynStringTabs table;
    table.SetColCount(3);
    table.RowAppend();
    table.RowAppend();
    // Traces one cell through the edits: widening adds a column at the right and leaves it in
    // column 2, then the insertion at 0 pushes it to column 3.
    table.SetValue(2, 1, "c");
    table.SetColCount(4);
    table.ColInsert(0);
    EXPECT_EQ(table.ColCount(), 5);
    EXPECT_EQ(table.GetValue(3, 1), "c");
    table.RowInsert(table.RowCount()); // appends
    EXPECT_EQ(table.RowCount(), 3);
    try {
        // With three rows, index 3 would append and 4 is the first invalid one; the message has to
        // name that index.
        table.RowInsert(table.RowCount() + 1);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_TRUE(e.Message().contains("4"));
    }
    EXPECT_THROW(table.ColDelete(7), EListError);
    table.RowInsert(0);
    EXPECT_EQ(table.GetValue(3, 2), "c");
    // Four rows exist now, with "c" in row 2. Deleting the first row twice brings it to row 0 and
    // leaves the appended empty row behind it.
    table.RowDelete(0);
    table.RowDelete(0);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.GetValue(3, 0), "c");
    table.Clear();
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.ColCount(), 5);
    table.ColDelete(0);
    EXPECT_EQ(table.ColCount(), 4); // lowered even without rows
}

TEST(DynStringTabs, LargeRowsAndManyChangesStayReadable)
{
    // A value larger than a block, rows on both sides of it, and a row changed many times.
    TDynStringTabs table;
    table.SetColCount(2);
    const QString big(3 * 1024 * 1024 + 17, QChar(u'x'));
    const QString bigWide = QString(700 * 1024, QChar(u'€'));
    const QList<QStringView> a = {u"vorher", u"1"};
    const QList<QStringView> b = {big, bigWide};
    const QList<QStringView> c = {u"nachher", u"ä"};
    table.RowAppend(a);
    table.RowAppend(b);
    table.RowAppend(c);
    // The lengths run from 0 to 699 and start over, so the row both grows and shrinks. The last
    // pass, 1999, leaves 599 times the digit 9.
    for (int i = 0; i < 2000; ++i)
        table.SetValue(1, 0, QString(i % 700, QChar(u'0' + i % 10)));
    expectTable(table,
                {{"vorher", QString(1999 % 700, QChar(u'9'))}, {big, bigWide}, {"nachher", QStringLiteral("ä")}});
    // Many short rows cost little more than their text.
    TDynStringTabs many;
    many.SetColCount(2);
    const QList<QStringView> row = {u"Anna", u"Köln"};
    for (int i = 0; i < 100000; ++i)
        many.RowAppend(row);
    // Allows 16 bytes per row plus 1 MiB in total, where each row holds eight characters that all
    // fit into Latin-1.
    EXPECT_LT(many.MemoryUsed(), 100000 * 16 + (1 << 20));
    EXPECT_EQ(many.GetValue(1, 99999), QStringLiteral("Köln"));
}

} // namespace
