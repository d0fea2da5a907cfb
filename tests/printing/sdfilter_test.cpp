// Filtering and sorting the records: comparisons, links of conditions, sort keys and the current record.
#include "printing/mailmerge/seriendruckinfo.h"

#include "foundation/regionalsettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the filter and sort code of TSeriendruckInfo on small tables and compares the resulting
// list of row numbers. A test fills info through load, sets conditions, sort keys or the
// selection, and reads the list back through filtered. Conditions and sort keys are assigned
// directly to members, so the tests then call GetFilteredRecords or switch the filter on before
// they read. gtest builds a new fixture for each test, so info starts fresh every time.
class SDFilter : public ::testing::Test {
protected:
    // Makes the comma the decimal separator whatever the locale of the machine: 9,5 is a number,
    // 1.000 is not.
    void SetUp() override { SetMailMergeLocale(QLocale(QLocale::German, QLocale::Germany)); }

    // One field, one record per value, names first.
    void load(const QStringList& Values, int Fields = 1)
    {
        // A test may load several times. NumberKeysSortByValueBothWays relies on a new load also
        // dropping the first sort key.
        info.Reset();
        QStringList names;
        for (int f = 0; f < Fields; ++f)
            names.append(QStringLiteral("F%1").arg(f));
        info.CreateNewFields(names);
        // The first line of the buffer holds the field names, so record 0 is the first of Values,
        // and an empty Values leaves a table without records.
        info.ImportDataBuffer(QStringList{names.join(u'\t')} + Values);
    }

    // Gives table rows in list order: the index into the result is the position in the list, the
    // value is the row.
    QList<int> filtered() const
    {
        QList<int> rows;
        for (int i = 0; i < info.FilteredCount(); ++i)
            rows.append(info.GetFiltered(i));
        return rows;
    }

    TSeriendruckInfo info;
};

// Tests one value directly, without records or a list. Calls that leave out CaseIg ignore case,
// which is why LL is found in Müller below.
bool fltTest(const QString& Value, SD_CompType Type, const QString& CompValue, bool CaseIg = true)
{
    return TSeriendruckInfo::TestCondition(Value, QString(), Type, CaseIg, CompValue);
}

} // namespace

TEST_F(SDFilter, Comparisons)
{
    // Blanks alone count as empty for NU, and NN is its opposite.
    EXPECT_TRUE(fltTest(QStringLiteral("   "), sdct_NU, QString()));
    EXPECT_FALSE(fltTest(QStringLiteral(" x "), sdct_NU, QString()));
    EXPECT_TRUE(fltTest(QStringLiteral(" x "), sdct_NN, QString()));
    // Values tested against 10. As text 9 would come after 10, so the first entries prove a
    // comparison by value; blanks around a number are allowed, and 10,0 equals 10 and so is not
    // smaller. A text such as abc ranks below a number.
    const struct {
        const char16_t* value;
        bool passes;
    } smaller[] = {{u"9", true},   {u"9,5", true},    {u"abc", true},  {u"10", false},
                   {u"11", false}, {u" -3e1 ", true}, {u"10,0", false}};
    for (const auto& c : smaller)
        EXPECT_EQ(fltTest(QString::fromUtf16(c.value), sdct_LT, QStringLiteral("10")), c.passes)
            << QString::fromUtf16(c.value).toStdString();
    EXPECT_TRUE(fltTest(QStringLiteral("meier"), sdct_EQ, QStringLiteral("Meier"), true));
    EXPECT_FALSE(fltTest(QStringLiteral("meier"), sdct_EQ, QStringLiteral("Meier"), false));
    EXPECT_TRUE(fltTest(QStringLiteral("Meier"), sdct_EQ, QStringLiteral("Meier"), false));
    EXPECT_TRUE(fltTest(QStringLiteral("meier"), sdct_NE, QStringLiteral("Meier"), false));
    // Texts order by the locale: umlauts beside their letters.
    EXPECT_TRUE(fltTest(QStringLiteral("Öl"), sdct_LT, QStringLiteral("Pause")));
    EXPECT_TRUE(fltTest(QStringLiteral("Müller"), sdct_SW, QStringLiteral("mü"), true));
    EXPECT_FALSE(fltTest(QStringLiteral("Müller"), sdct_SW, QStringLiteral("mü"), false));
    // An empty comparison value passes SW but fails HP and EW.
    EXPECT_TRUE(fltTest(QStringLiteral("Müller"), sdct_SW, QString()));
    EXPECT_FALSE(fltTest(QStringLiteral("Müller"), sdct_HP, QString()));
    EXPECT_FALSE(fltTest(QStringLiteral("Müller"), sdct_EW, QString()));
    EXPECT_TRUE(fltTest(QStringLiteral("Müller"), sdct_HP, QStringLiteral("LL")));
    EXPECT_TRUE(fltTest(QStringLiteral("Müller"), sdct_EW, QStringLiteral("er")));
    // Numbers: no thousands separator, the decimal separator of the settings.
    EXPECT_FALSE(ReadMailMergeNumber(QStringLiteral("1.000")).has_value());
    // The value is -1,5 times 100. An exponent without digits or a lone comma is no number, while
    // the digits before the comma may be missing.
    EXPECT_EQ(ReadMailMergeNumber(QStringLiteral("-1,5e2")), -150.0);
    EXPECT_FALSE(ReadMailMergeNumber(QStringLiteral("1e")).has_value());
    EXPECT_FALSE(ReadMailMergeNumber(QStringLiteral(",")).has_value());
    EXPECT_EQ(ReadMailMergeNumber(QStringLiteral(",5")), 0.5);
}

TEST_F(SDFilter, AllLinksOfThreeConditionsAgainstAReference)
{
    // Every combination of three truths, field i holding "1" when condition i holds.
    QStringList rows;
    // The row number is its own bit pattern with field 0 as the lowest bit: row 6 reads 0, 1, 1.
    // So bits can serve as the expected row further down.
    for (int bits = 0; bits < 8; ++bits)
        rows.append(QStringLiteral("%1\t%2\t%3").arg(bits & 1).arg((bits >> 1) & 1).arg((bits >> 2) & 1));
    load(rows, 3);
    for (int i = 0; i < 3; ++i)
        info.Conditions[size_t(i)] = TSDCondition{i, QString(), sdct_EQ, true, QStringLiteral("1"), sdco_AND};
    info.SetUseFilter(true);
    for (const SD_CompOpp op2 : {sdco_AND, sdco_OR})
        for (const SD_CompOpp op3 : {sdco_AND, sdco_OR}) {
            // Opp links a condition to the one before it, so the link of condition 0 is not
            // varied.
            info.Conditions[1].Opp = op2;
            info.Conditions[2].Opp = op3;
            info.GetFilteredRecords();
            QList<int> expected;
            for (int bits = 0; bits < 8; ++bits) {
                const bool c1 = bits & 1, c2 = bits & 2, c3 = bits & 4;
                bool pass = false;
                // AND binds more tightly than OR, whatever the order. With OR then AND, row 1
                // passes through c1 alone; strictly from left to right, (c1 || c2) && c3 would
                // reject it.
                if (op2 == sdco_AND && op3 == sdco_AND)
                    pass = c1 && c2 && c3;
                else if (op2 == sdco_AND && op3 == sdco_OR)
                    pass = (c1 && c2) || c3;
                else if (op2 == sdco_OR && op3 == sdco_AND)
                    pass = c1 || (c2 && c3);
                else
                    pass = c1 || c2 || c3;
                if (pass)
                    expected.append(bits);
            }
            EXPECT_EQ(filtered(), expected) << op2 << op3;
        }
    // Conditions after an unset one count for nothing.
    info.Conditions[1].FldIdx = -1;
    info.GetFilteredRecords();
    // Only condition 0 is left, so the odd rows pass. The third condition is still linked by OR
    // from the last round and would let in row 4 if it counted.
    EXPECT_EQ(filtered(), (QList<int>{1, 3, 5, 7}));
    // Filter on without a condition: all records.
    info.Conditions[0].FldIdx = -1;
    info.GetFilteredRecords();
    EXPECT_EQ(info.FilteredCount(), 8);
}

TEST_F(SDFilter, SelectionAndCounts)
{
    load({"a", "b", "c", "d"});
    info.SetSelected(1, false);
    // Deselecting a record changes nothing until SetUseSelected is on.
    EXPECT_EQ(info.FilteredCount(), 4);
    info.SetUseSelected(true);
    EXPECT_EQ(info.FilteredCount(), 3);
    EXPECT_EQ(filtered(), (QList<int>{0, 2, 3}));
    // The list has positions 0 to 2; outside them GetFiltered returns -1.
    EXPECT_EQ(info.GetFiltered(3), -1);
    EXPECT_EQ(info.GetFiltered(-1), -1);
    info.Conditions[0] = TSDCondition{0, QString(), sdct_NE, true, QStringLiteral("c"), sdco_AND};
    info.SetUseFilter(true);
    // Selection and filter must both let a record through: row 1 is deselected and row 2 holds c.
    EXPECT_EQ(filtered(), (QList<int>{0, 3}));
    EXPECT_TRUE(info.HasUnselected());
}

TEST_F(SDFilter, NumberKeysSortByValueBothWays)
{
    load({"10", "9", "100"});
    info.SortFldIdx1 = 0;
    info.GetFilteredRecords();
    // By value the order is 9, 10, 100; as text 9 would come last.
    EXPECT_EQ(filtered(), (QList<int>{1, 0, 2}));
    info.SortType1 = sdst_Desc;
    info.GetFilteredRecords();
    EXPECT_EQ(filtered(), (QList<int>{2, 0, 1}));

    // Numbers compare as they are, not rounded: 1,2 before 1,4 before 1,6 before 2,4; only equal numbers leave the
    // order to the second key, in its own direction.
    load({"1,4\tb", "1,2\tc", "3\ta", "1,2\ta", "2,4\td", "1,6\te"}, 2);
    info.SortFldIdx1 = 0;
    info.SortFldIdx2 = 1;
    for (const SD_SortType first : {sdst_Asc, sdst_Desc}) {
        info.SortType1 = first;
        info.SortType2 = sdst_Desc;
        info.GetFilteredRecords();
        // CompareRows ignores the sort direction: the signs are the same in the ascending and the
        // descending round. Rows 1 and 3 both hold 1,2 and compare equal although their second
        // fields differ.
        EXPECT_LT(info.CompareRows(1, 0, 0), 0);
        EXPECT_LT(info.CompareRows(5, 4, 0), 0);
        EXPECT_EQ(info.CompareRows(1, 3, 0), 0);
        // Rows 1 and 3 tie on 1,2, and the second key, descending in both rounds, puts c before a.
        // So 1 stands before 3 in both lists, and the second is not simply the first reversed.
        const QList<int> expected = first == sdst_Asc ? QList<int>{1, 3, 0, 5, 4, 2} : QList<int>{2, 4, 5, 0, 1, 3};
        EXPECT_EQ(filtered(), expected) << first;
    }
    // Without a first key the second is not used; texts compare without case, umlauts by the locale.
    load({"b", "Ä", "a", "B", "z"});
    info.SortFldIdx2 = 0;
    info.SortType2 = sdst_Desc;
    info.GetFilteredRecords();
    EXPECT_EQ(filtered(), (QList<int>{0, 1, 2, 3, 4}));
    info.SortFldIdx1 = 0;
    info.GetFilteredRecords();
    // Equal records keep table order: b before B.
    EXPECT_EQ(filtered(), (QList<int>{2, 1, 0, 3, 4}));
    // The arguments are table rows, not list positions: rows 0 and 3 hold b and B, positions 0 and
    // 3 hold a and B.
    EXPECT_EQ(info.SortCompare(0, 3), 0);
    info.SortType1 = sdst_Desc;
    info.GetFilteredRecords();
    // Descending order does not turn ties around: b in row 0 still comes before B in row 3.
    EXPECT_EQ(filtered(), (QList<int>{4, 0, 3, 1, 2}));

    // Texts and numbers mixed in one field, repeated values: the same order as comparing row by row.
    load({"Meier", "10", "meier", "9", "Abel", "10", "x", "9,6", "MEIER"});
    info.SortFldIdx1 = 0;
    info.GetFilteredRecords();
    const QList<int> sorted = filtered();
    ASSERT_EQ(sorted.size(), 9);
    // Checks neighbours against CompareRows instead of a fixed list. Equal neighbours, such as the
    // two rows with 10, must stand in table order.
    for (int i = 1; i < sorted.size(); ++i) {
        const int order = info.CompareRows(sorted.at(i - 1), sorted.at(i), 0);
        EXPECT_LE(order, 0) << i;
        if (order == 0) {
            EXPECT_LT(sorted.at(i - 1), sorted.at(i)) << i;
        }
    }
}

// Numbers beyond the range of doubles keep their place: too large ones lie beyond every other number, too small ones
// at zero, each with its sign; in filters and in sorting alike.
TEST_F(SDFilter, NumbersBeyondTheRangeKeepTheirPlace)
{
    EXPECT_EQ(ReadMailMergeNumber(QStringLiteral("1e400")), HUGE_VAL);
    EXPECT_EQ(ReadMailMergeNumber(QStringLiteral("-123,4e400")), -HUGE_VAL);
    EXPECT_EQ(ReadMailMergeNumber(QStringLiteral("0,0001e-400")), 0.0);
    // Negative zero equals zero in a comparison, so only the sign bit shows that the sign was
    // kept.
    EXPECT_TRUE(std::signbit(*ReadMailMergeNumber(QStringLiteral("-1e-400"))));
    EXPECT_TRUE(fltTest(QStringLiteral("1e400"), sdct_GT, QStringLiteral("1e300")));
    EXPECT_FALSE(fltTest(QStringLiteral("1e400"), sdct_LT, QStringLiteral("5")));
    EXPECT_TRUE(fltTest(QStringLiteral("-1e400"), sdct_LT, QStringLiteral("-1e300")));
    EXPECT_TRUE(fltTest(QStringLiteral("5"), sdct_LT, QStringLiteral("1e999")));
    // 1e-999 is read as zero, hence not greater than 0.
    EXPECT_FALSE(fltTest(QStringLiteral("1e-999"), sdct_GT, QStringLiteral("0")));
    load({"1e400", "7", "-1e400", "1e308", "0", "1e-400"});
    info.SortFldIdx1 = 0;
    info.GetFilteredRecords();
    const QList<int> sorted = filtered();
    // The full order is rows 2, 4, 5, 1, 3, 0: -1e400, the two zeros, 7, 1e308, 1e400.
    EXPECT_EQ(sorted.first(), 2);
    EXPECT_EQ(sorted.last(), 0);
    EXPECT_EQ(sorted.mid(1, 2), (QList<int>{4, 5})) << "0 and 1e-400 are equal, in table order";
    EXPECT_EQ(sorted.mid(3, 2), (QList<int>{1, 3}));
    EXPECT_GT(info.CompareRows(0, 3, 0), 0);
}

TEST_F(SDFilter, TheListIsBuiltBeforeItIsCountedOrRead)
{
    // Records added by the editor count at once, and each position of the list names a row.
    load({"a", "c"});
    // The new record becomes row 2. No GetFilteredRecords follows in this test, so counting and
    // reading have to see each change by themselves.
    info.Append();
    info.SetFieldValue(2, 0, QStringLiteral("c"));
    EXPECT_EQ(info.FilteredCount(), 3);
    EXPECT_EQ(info.GetFiltered(2), 2);
    info.Conditions[0] = TSDCondition{0, QString(), sdct_EQ, true, QStringLiteral("c"), sdco_AND};
    info.SetUseFilter(true);
    EXPECT_EQ(info.FilteredCount(), 2);
    info.Append();
    info.SetFieldValue(3, 0, QStringLiteral("C"));
    // C passes because the condition ignores case; the list is now rows 1, 2, 3.
    EXPECT_EQ(info.FilteredCount(), 3);
    EXPECT_EQ(info.GetFiltered(2), 3);
    info.DeleteRecord(1);
    // The table now reads a, c, C, so rows 1 and 2 pass and position 0 names row 1.
    EXPECT_EQ(info.FilteredCount(), 2);
    EXPECT_EQ(info.GetFiltered(0), 1);
}

TEST_F(SDFilter, TheCurrentRecordStaysWhenItPasses)
{
    load({"a", "b", "c", "d"});
    info.SetRecordNo(2);
    info.Conditions[0] = TSDCondition{0, QString(), sdct_NE, true, QStringLiteral("a"), sdco_AND};
    info.SetUseFilter(true);
    // The list is rows 1, 2, 3, so the current row 2 stands at position 1.
    EXPECT_EQ(info.FilteredNo(), 1);
    info.SetRecordNo(0);
    info.GetFilteredRecords();
    // Row 0 holds a and does not pass, so the rebuilt list starts at its first position.
    EXPECT_EQ(info.FilteredNo(), 0);
    EXPECT_TRUE(info.IsFirstFiltered());
    // MoveTo takes a table row: row 3 is position 2, the last one. It returns false for row 0,
    // which is not in the list.
    EXPECT_TRUE(info.MoveTo(3));
    EXPECT_EQ(info.FilteredNo(), 2);
    EXPECT_TRUE(info.IsLastFiltered());
    EXPECT_FALSE(info.MoveTo(0));
    // Nothing passes: the list is empty and FilteredNo shows RecordNo.
    info.Conditions[0].Type = sdct_NU;
    info.GetFilteredRecords();
    EXPECT_EQ(info.FilteredCount(), 0);
    EXPECT_EQ(info.FilteredNo(), info.RecordNo());
}

TEST_F(SDFilter, WidestValueOfAColumn)
{
    load({"ab", "abcdef", "ab", "abc"});
    info.FieldInfos[0].Praefix = QStringLiteral("> ");
    int measured = 0;
    // Stands in for a font measurement with one unit per character, and counts its calls.
    const auto width = [&](const QString& Text) {
        ++measured;
        return int(Text.size());
    };
    // The prefix has 2 characters and abcdef has 6.
    EXPECT_EQ(info.GetMaxColWidth(width, 0, false), 8); // the shown value, with its prefix
    EXPECT_EQ(measured, 3);                             // each distinct value once
    info.Conditions[0] = TSDCondition{0, QString(), sdct_NE, true, QStringLiteral("abcdef"), sdco_AND};
    info.SetUseFilter(true);
    // With true only records in the list are measured: abcdef is filtered out, leaving abc with 3
    // plus 2.
    EXPECT_EQ(info.GetMaxColWidth(width, 0, true), 5);
    // There is no field 1, which gives 0, as does a table without records.
    EXPECT_EQ(info.GetMaxColWidth(width, 1, false), 0);
    load({});
    EXPECT_EQ(info.GetMaxColWidth(width, 0, false), 0);
}
