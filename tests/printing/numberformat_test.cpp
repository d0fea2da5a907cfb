// Numbers and dates as text in the regional format.
#include "foundation/datetime.h"
#include "printing/numberformat.h"
#include "tests/printing/printtext_fixture.h"

#include <cmath>
#include <limits>

namespace {

// Checks the conversion of doubles to German text and back, and the date values that count days
// with the time as a fraction. The comma and the date point come from the settings made by the
// base fixture, so the expected texts hold for these only.
class NumberFormatTest : public PrintTextTest {};

TEST_F(NumberFormatTest, GeneralFormatHasUpTo15Digits)
{
    // Plain notation ends where more than 15 digits would be needed before the comma (1E15) and
    // below 0,00001. Rounding to 15 digits also hides binary noise: 0.1 + 0.2 is
    // 0.30000000000000004 and shows as 0,3.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {21, "21"},
        {-2.5, "-2,5"},
        {3.14159, "3,14159"},
        {1.0 / 3, "0,333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {-1.5e20, "-1,5E20"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {0.1 + 0.2, "0,3"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatToStrGeneral(value), QString::fromUtf8(text)) << value;
}

TEST_F(NumberFormatTest, FixedFormatAndReading)
{
    EXPECT_EQ(FloatToStrFixed(3.14159, 2), QStringLiteral("3,14"));
    EXPECT_EQ(FloatToStrFixed(42, 0), QStringLiteral("42"));
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(FloatToStrFixed(-0.001, 2), QStringLiteral("0,00"));
    EXPECT_EQ(FloatToStrFixed(-1.5, 1), QStringLiteral("-1,5"));
    EXPECT_EQ(FloatToStrFixed(1, 99), QStringLiteral("1,") + QString(18, QLatin1Char('0'))); // at most 18

    // Blanks around the number are accepted, and digits may be missing on one side of the comma.
    const std::pair<const char*, double> good[] = {
        {"2,5", 2.5}, {" -3 ", -3}, {"+4", 4}, {",5", 0.5}, {"5,", 5}, {"1,5E3", 1500}, {"2e-1", 0.2},
    };
    for (const auto& [text, expected] : good) {
        double value = 0;
        EXPECT_TRUE(TryStrToFloat(QString::fromUtf8(text), value)) << text;
        EXPECT_DOUBLE_EQ(value, expected) << text;
    }
    // The point is refused even as a thousands separator, and so is a number too large for a
    // double, 1e999.
    for (const char* text : {"", "2.5", "1.000,5", "abc", "1e", "1e999", "-", "1 2", "—"}) {
        double value = 0;
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(text), value)) << text;
    }
}

TEST_F(NumberFormatTest, DateTimeValuesCountDaysFrom1899)
{
    EXPECT_EQ(DateOf(0), QDate(1899, 12, 30));
    // The fraction is the part of the day: 0.75 * 24 hours = 18 hours.
    EXPECT_EQ(DateOf(46049.75), QDate(2026, 1, 27));
    EXPECT_EQ(TimeOfDayMSecs(46049.75), 18 * 3600000);
    EXPECT_EQ(EncodeDateTime(QDate(2026, 1, 27), 6 * 3600000), 46049.25);
    EXPECT_FALSE(DateOf(1e300).isValid());
    EXPECT_FALSE(DateOf(std::nan("")).isValid());
    // A day the target month lacks becomes that month's last day. A result after the year 9999 is
    // invalid.
    EXPECT_EQ(IncMonth(QDate(2026, 1, 31), 1), QDate(2026, 2, 28));
    EXPECT_EQ(IncMonth(QDate(2026, 3, 31), -13), QDate(2025, 2, 28));
    EXPECT_FALSE(IncMonth(QDate(9999, 12, 1), 1).isValid());
    // 3723000 ms are 1 h, 2 min and 3 s.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dddd, d. mmmm yyyy hh:nn:ss"), EncodeDateTime(QDate(2026, 3, 1), 3723000)),
              QStringLiteral("Sonntag, 1. März 2026 01:02:03"));
    // Quoted text is copied as it stands, while the bare slash becomes the German date separator,
    // a point.
    EXPECT_EQ(FormatDateTime(QStringLiteral("\"d/m\" d/m h:n"), EncodeDateTime(QDate(2026, 3, 1), 3723000)),
              QStringLiteral("d/m 1.3 1:2"));
}

} // namespace
