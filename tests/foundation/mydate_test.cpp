// Partial dates, the date and time layouts of the regional settings and their texts.
#include "foundation/mydate.h"

#include <gtest/gtest.h>

namespace {

// Pins how partial dates turn into packed integers, TDateTime values and text, and how text is
// parsed back. A day or month of 0 means that this part is unknown, while the rest of the date
// still counts. Layouts and the expansion of short years depend on global settings, so the fixture
// fixes both for the length of each test. Some tests nest a further scope to see the results
// follow a change.
class MyDateTest : public ::testing::Test {
protected:
    TRegionalSettingsScope FSettings{TRegionalSettings::German()};
    // The expected centuries below depend on this year.
    TCenturyWindowYearScope FYear{2026};
};

TMyDate myDate(int day, int month, int year)
{
    // The casts cut to 8 and 16 bits: month 200 still fits, but 256 would arrive as 0.
    return TMyDate{uint8_t(day), uint8_t(month), uint16_t(year)};
}

TRegionalSettings twoDigitYears()
{
    TRegionalSettings s = TRegionalSettings::German();
    // The slash stands for the separator of the settings, so the resulting layout reads dd.mm.yy.
    s.ShortDateFormat = QStringLiteral("dd/mm/yy");
    return s;
}

} // namespace

TEST_F(MyDateTest, GermanLayoutsComeFromTheRegionalSettings)
{
    const TDateLayout& d = DateLayout();
    EXPECT_EQ(d.Format, "dd.mm.yyyy");
    EXPECT_EQ(d.ZeroForm, "00.00.0000");
    EXPECT_EQ(d.BlankForm, "  .  .    ");
    // Positions count from 1: in dd.mm.yyyy the day starts at 1, the month at 4 and the year at 7.
    EXPECT_EQ(d.Pos, (std::array<int, 3>{1, 4, 7}));
    EXPECT_EQ(d.Len, (std::array<int, 3>{2, 2, 4}));
    EXPECT_EQ(d.Mask, "!00/00/0000;0;_");
    EXPECT_EQ(TimeLayout().Format, "hh:nn:ss");
    EXPECT_EQ(TimeLayout().MaskSeconds, "!00:00:00; ;_");
    EXPECT_EQ(TimeLayout().MaskNoSeconds, "!00:00; ;_");
    EXPECT_EQ(DateTimeLayout().Format, "dd.mm.yyyy hh:nn:ss");
    EXPECT_EQ(DateTimeLayout().ZeroForm, "00.00.0000 00:00:00");
    EXPECT_EQ(DateTimeLayout().Mask, "!00.00.0000 00:00:00;0;_");
}

TEST_F(MyDateTest, TwoDigitYearSettingGivesTwoDigitLayoutAndFollowsChanges)
{
    {
        // Lives only to the end of the block; the check behind the block sees the four-digit
        // layout again.
        TRegionalSettingsScope two(twoDigitYears());
        const TDateLayout& d = DateLayout();
        EXPECT_EQ(d.Format, "dd.mm.yy");
        EXPECT_EQ(d.Order[2], TDatePartKind::Year2);
        EXPECT_EQ(d.Len, (std::array<int, 3>{2, 2, 2}));
        EXPECT_EQ(d.Mask, "!00/00/00;0;_");
        TMyDate v;
        // The window's border lies between 75 and 80: seen from 2026, 75 is read as 2075 but 80 as
        // 1980.
        const std::pair<const char*, int> cases[] = {{"01.01.05", 2005}, {"01.01.80", 1980}, {"01.01.75", 2075}};
        for (const auto& [text, year] : cases) {
            ASSERT_TRUE(ParseDateText(QString::fromLatin1(text), v)) << text;
            EXPECT_EQ(v.Jahr, year) << text;
        }
        EXPECT_EQ(MyDateToText(myDate(0, 10, 2005), dzZeros, true), "00.10.05");
    }
    EXPECT_EQ(DateLayout().Format, "dd.mm.yyyy");
}

TEST_F(MyDateTest, PackedIntAndConversions)
{
    // Year, month and day sit in descending bytes: 2005 * 65536 + 10 * 256 + 20 = 131402260.
    // Packed values therefore sort by date.
    EXPECT_EQ(myDate(20, 10, 2005).Int(), 131402260);
    EXPECT_EQ(TMyDate::FromInt(131402260), myDate(20, 10, 2005));
    // The 3600000 milliseconds make it one o'clock; packing drops the time.
    const TDateTime day = EncodeDateTime(QDate(2005, 10, 20), 3600000);
    EXPECT_EQ(PackDate(day), myDate(20, 10, 2005));
    // Unknown parts unpack as the first: no day gives the 1st, no month January. An impossible
    // date such as 31 February gives 0, the same as an empty one.
    EXPECT_EQ(UnpackDate(myDate(0, 10, 2005)), EncodeDateTime(QDate(2005, 10, 1)));
    EXPECT_EQ(UnpackDate(myDate(0, 0, 2005)), EncodeDateTime(QDate(2005, 1, 1)));
    EXPECT_EQ(UnpackDate(TMyDate{}), 0);
    EXPECT_EQ(UnpackDate(myDate(31, 2, 2005)), 0);
}

TEST_F(MyDateTest, PackedDateTexts)
{
    // The flag chooses between the short and the long month name.
    EXPECT_EQ(PackedDateToText(myDate(0, 10, 2005), true), "Okt 2005");
    EXPECT_EQ(PackedDateToText(myDate(0, 10, 2005), false), "Oktober 2005");
    EXPECT_EQ(PackedDateToText(myDate(0, 3, 2005), true), QString::fromUtf8("Mär 2005"));
    EXPECT_EQ(PackedDateToText(myDate(0, 0, 2005), true), "2005");
    EXPECT_EQ(PackedDateToText(myDate(20, 10, 2005), true), "20.10.2005");
    EXPECT_EQ(PackedDateToText(TMyDate{}, true), "");
    // A day beyond its month shows month and year; a stored day without a usable month the year alone.
    EXPECT_EQ(PackedDateToText(myDate(31, 2, 2005), true), "Feb 2005");
    EXPECT_EQ(PackedDateToText(myDate(15, 0, 2005), true), "2005");
    EXPECT_EQ(PackedDateToText(myDate(15, 13, 2005), true), "2005");
    EXPECT_EQ(PackedDateToText(myDate(0, 200, 2005), true), "2005");
}

TEST_F(MyDateTest, ParseDateText)
{
    struct Case {
        const char* text;
        bool valid;
        int day, month, year;
    };
    // The parts are stored even when the date is refused, so 31.02.2005 returns false and still
    // fills all three fields. A day without a month is refused, a month without a day is not.
    // Letters count as zero, and year 0 then becomes 2000 through the century window, just as 0005
    // becomes 2005.
    const Case cases[] = {
        {"31.02.2005", false, 31, 2, 2005},  {"29.02.2005", false, 29, 2, 2005}, {"29.02.2004", true, 29, 2, 2004},
        {"00.10.2005", true, 0, 10, 2005},   {"00.00.2005", true, 0, 0, 2005},   {"15.00.2005", false, 15, 0, 2005},
        {"15.13.2005", false, 15, 13, 2005}, {"00.13.2005", false, 0, 13, 2005}, {"01.01.0005", true, 1, 1, 2005},
        {"20.10.2005", true, 20, 10, 2005},  {"ab.cd.efgh", true, 0, 0, 2000},
    };
    for (const Case& c : cases) {
        // A fresh value per case, so that nothing left over from the previous one can match.
        TMyDate v;
        EXPECT_EQ(ParseDateText(QString::fromLatin1(c.text), v), c.valid) << c.text;
        EXPECT_EQ(v, myDate(c.day, c.month, c.year)) << c.text;
    }
    // The century window moves with the current year.
    TCenturyWindowYearScope later(2090);
    TMyDate v;
    // Seen from 2090, the year 30 is 2130 and no longer 2030.
    ASSERT_TRUE(ParseDateText(QStringLiteral("01.01.0030"), v));
    EXPECT_EQ(v.Jahr, 2130);
}

TEST_F(MyDateTest, DatesShowBlanksZerosOrNothingForNoDate)
{
    const TDateTime day = EncodeDateTime(QDate(2005, 10, 20), 0);
    EXPECT_EQ(DateToText(day, dzClear), "20.10.2005");
    EXPECT_EQ(DateToText(0, dzClear), "");
    EXPECT_EQ(DateToText(0, dzBlanks), "  .  .    ");
    EXPECT_EQ(DateToText(0, dzZeros), "00.00.0000");
    // With the last flag true, a partial date keeps the layout and shows zeros; with false, it
    // changes to the month text.
    EXPECT_EQ(MyDateToText(myDate(0, 10, 2005), dzZeros, true), "00.10.2005");
    EXPECT_EQ(MyDateToText(myDate(0, 10, 2005), dzZeros, false), "Okt 2005");
    EXPECT_EQ(MyDateToText(TMyDate{}, dzBlanks, true), "  .  .    ");
    // The fraction of a TDateTime is the time of day, so adding 0.5 gives noon.
    EXPECT_EQ(DateTimeToText(day + 0.5, dtzClear), "20.10.2005 12:00:00");
    EXPECT_EQ(DateTimeToText(0, dtzZeros), "00.00.0000 00:00:00");
    EXPECT_EQ(DateTimeToText(0, dtzBlanks), "  .  .       :  :  ");
    EXPECT_EQ(DateTimeToText(0, dtzClear), "");
}

TEST_F(MyDateTest, TimesShowBlanksZerosOrNothingForNoTime)
{
    // No time is -1 because 0 is already midnight. ntBlanks shows midnight as 00:00, while
    // ntNoZeros leaves it empty like a missing time.
    EXPECT_EQ(TimeToText(-1, false, ntBlanks), "  :  ");
    EXPECT_EQ(TimeToText(-1, true, ntBlanks), "  :  :  ");
    EXPECT_EQ(TimeToText(-1, false, ntClear), "");
    EXPECT_EQ(TimeToText(-1, false, ntNoZeros), "");
    EXPECT_EQ(TimeToText(0, false, ntNoZeros), "");
    EXPECT_EQ(TimeToText(0, false, ntBlanks), "00:00");
    // 37230 seconds as a fraction of a day, about 0.431.
    const TDateTime t = (10 * 3600 + 20 * 60 + 30) / 86400.0;
    EXPECT_EQ(TimeToText(t, true, ntNoZeros), "10:20:30");
    // Without seconds, the 30 seconds are cut off and not rounded up to 10:21.
    EXPECT_EQ(TimeToText(t, false, ntClear), "10:20");
}
