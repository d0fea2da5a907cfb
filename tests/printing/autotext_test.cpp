// Automatic texts: date, time, week, random, counter and variable codes, rejected codes, selections.
#include "printing/autotext.h"

#include "printing/variables.h"
#include "tests/printing/printtext_fixture.h"

#include <climits>

namespace {

class AutoTextTest : public PrintTextTest {};

struct TextCase {
    const char* Input;
    const char* Expected;
};

// The literals are read as UTF-8 because some cases hold a long dash. A mismatch does not stop the
// loop, and the failing input is printed with it.
void expectExpansions(std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases)
        EXPECT_EQ(ExpandAutoText(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Expected)) << c.Input;
}

// An offset belongs to the unit before it and moves the whole date: {&MM-1.JJJJ} takes January
// 2026 back to December 2025, so the year changes too. All offsets therefore have to be known
// before the first part is written.
TEST_F(AutoTextTest, DateCodesExpandWithOffsetsAndSeparators)
{
    // Tuesday, 27 January 2026
    expectExpansions({
        {"{&}", "27.01.2026"},
        {"{&TT.MM.JJJJ}", "27.01.2026"},
        {"{&tt.mm.jjjj}", "27.01.2026"},
        {"{&TT.MM.JJJJ+1}", "27.01.2027"},
        {"{&T+1.MM}", "28.01"},
        {"{&T/M}", "27/1"},
        {"{&T\\M}", "27.1"},
        {"{&TT|MM}", "27|01"},
        {"{&TT-MM}", "27-01"},
        {"{&TT—MM}", "27-01"},
        {"{&T M J}", "27 1 26"},
        {"{&TTT}", "Di"},
        {"{&TTTT}", "Dienstag"},
        {"{&TTTTT}", "27.01.2026"},
        {"{&TTTTTT}", "Dienstag, 27. Januar 2026"},
        {"{&MMM}", "Jan"},
        {"{&MMMMM}", "Januar"},
        {"{&J}", "26"},
        {"{&JJJ}", "2026"},
        {"{&MM-1.JJJJ}", "12.2025"},
        {"{&T-31.MM.JJ}", "27.12.25"},
        {"{&TT.MM+1-2}", "27.11"},         // a later offset for the same unit replaces the earlier one
        {"{&TT+2.MM+1.JJ-1}", "28.02.25"}, // days (29.01.), then months (clamped), then years
        {"Am {&TT.MM.} um", "Am 27.01. um"},
        {"{%}", "30.12.1899"}, // the print date is never set
        {"{%TT.MM.JJJJ+1}", "30.12.1900"},
    });
}

TEST_F(AutoTextTest, DateMovesClampTheDayOfMonth)
{
    // One month after 31 January 2024 is 29 February, as the day is cut to the length of the
    // month. In +1+1 the second offset replaces the first, hence 2025 and not 2026.
    SetNow(QDate(2024, 1, 31));
    expectExpansions({{"{&TT.MM+1}", "29.02"}, {"{&TT.MM.JJJJ+1+1}", "31.01.2025"}});
    // 29 February does not exist in 2025, so the year offset clamps the day as well.
    SetNow(QDate(2024, 2, 29));
    expectExpansions({{"{&TT.MM.JJJJ+1}", "28.02.2025"}});
}

TEST_F(AutoTextTest, RegionalSeparatorsComeFromTheSettings)
{
    TRegionalSettings settings = TRegionalSettings::German();
    settings.DateSeparator = QLatin1Char('-');
    settings.TimeSeparator = QLatin1Char('h');
    // The settings must be in force before the expansion. The backslash in a date and the
    // semicolon in a time stand for the regional separators, as do the default codes {&} and {!}.
    TRegionalSettingsScope scope(settings);
    // 30 December 1899 is the zero day, so the value is a plain time of day: 845 minutes in
    // milliseconds, 14:05.
    AutoTextValues().PrintTime = EncodeDateTime(QDate(1899, 12, 30), (14 * 60 + 5) * 60000);
    expectExpansions({{"{&T\\M}", "27-1"}, {"{&}", "27-01-2026"}, {"{!H;M}", "14h5"}, {"{!}", "14h05"}});
}

TEST_F(AutoTextTest, MalformedCodesStayAsWritten)
{
    // A rejected code comes back unchanged with its braces, and the search goes on behind its
    // opening brace. Random codes take a digit count from 1 to 9, so 10 and 00 are refused.
    expectExpansions({
        {"{&TT,MM}", "{&TT,MM}"},
        {"{&+1TT}", "{&+1TT}"},     // an offset before any letter
        {"{&TT. +1}", "{&TT. +1}"}, // a separator ends the current letter
        {"{&TT", "{&TT"},
        {"{&TT.MM.JJJJ+99999}", "{&TT.MM.JJJJ+99999}"}, // beyond year 9999
        {"{&T+1234567890}", "{&T+1234567890}"},         // an offset too long to be meant
        {"{x}", "{x}"},
        {"abc", "abc"},
        {"ab{&", "ab{&"},
        {"ab{}", "ab{}"},
        {"{&X{&}}", "{&X27.01.2026}"}, // a later "{" inside a rejected code still starts one
        {"{!X}", "{!X}"},
        {"{/J}", "{/J}"},     // no week letter
        {"{/WWW}", "{/WWW}"}, // no place for the week number
        {"{/WW x}", "{/WW x}"},
        {"{/W", "{/W"},
        {"{?10}", "{?10}"},
        {"{?00}", "{?00}"},
        {"{?a}", "{?a}"},
        {"{?3", "{?3"},
        {"{#A1}", "{#A1}"},
        {"{#E}", "{#E}"},
        {"{#A", "{#A"},
        {"{#AX}", "{#AX}"},
        {"{$}", "{$}"},
        {"{$Name}", "{$Name}"}, // no such variable
    });
}

TEST_F(AutoTextTest, TimeCodesExpandWithAnySeparator)
{
    // 50709 seconds in milliseconds, 14:05:09. In a time code M means minutes. {!HH:MM+55} gives
    // 15:00: the minute offset carries into the hour although the hour is written before it.
    AutoTextValues().PrintTime = EncodeDateTime(QDate(1899, 12, 30), ((14 * 60 + 5) * 60 + 9) * 1000);
    expectExpansions({
        {"{!}", "14:05"},
        {"{!HH:MM:SS}", "14:05:09"},
        {"{!hh:mm:ss}", "14:05:09"},
        {"{!H;M;S}", "14:5:9"},
        {"{!H/M}", "14/5"},
        {"{!HH\\MM}", "14\\05"},
        {"{!HH|MM-SS}", "14|05-09"},
        {"{!HH+10:MM}", "00:05"}, // wraps around midnight
        {"{!HH-15}", "23"},
        {"{!HH:MM+55}", "15:00"},
        {"{!MM:SS-10}", "04:59"},
    });
}

TEST_F(AutoTextTest, TheUnsetPrintTimeIsMidnight)
{
    // Relies on the print time not carrying over from another test; the unset value shows as
    // midnight, not as the current time.
    expectExpansions({{"{!}", "00:00"}, {"{!HH:MM:SS}", "00:00:00"}});
}

TEST_F(AutoTextTest, WeekCodesFollowIso8601)
{
    // A Monday and the first day of week 1 of 2027, so going back one week also changes the year
    // shown.
    SetNow(QDate(2027, 1, 4));
    expectExpansions({
        {"{/}", "01/2027"},
        {"{/WW}", "01"},
        {"{/W}", "1"},
        {"{/JJ/WW}", "27/01"},
        {"{/WW/JJJJ}", "01/2027"},
        {"{/W J}", "1 27"},
        {"{/jjjj-ww}", "2027-01"},
        {"{/WW/jj}", "01/27"}, // the order follows the first letter in the code
        {"{/WW|JJ}", "01|27"},
        {"{/W/}", "1/"},
        {"{/W+1}", "2"},
        {"{/WW-2}", "52"},
        {"{/WW/JJ+1}", "01/28"},
        {"{/WW-1/JJJJ}", "53/2026"}, // 28 December 2026 is in week 53 of 2026
    });
    // This Monday's week has its Thursday on 2 January 2025, so the year shown must be that of the
    // week, not of the date.
    SetNow(QDate(2024, 12, 30));
    expectExpansions({{"{/WW/JJJJ}", "01/2025"}, {"{/}", "01/2025"}});
    SetNow(QDate(2021, 1, 3));
    expectExpansions({{"{/WW/JJJJ}", "53/2020"}});
    // A single J drops the leading zero of the year: 2005 gives 5.
    SetNow(QDate(2005, 6, 1));
    expectExpansions({{"{/W/J}", "22/5"}});
    // The print date: 30 December 1899 lies in week 52 of 1899.
    expectExpansions({{"{\\}", "52/1899"}, {"{\\WW}", "52"}});
}

TEST_F(AutoTextTest, RandomCodesDrawTheirDigitCountThenTheNumber)
{
    // The draws are used up in order. {?} takes 2, which means 3 digits, then 42 below 1000; {?0}
    // takes 4, so 5 digits, then 7 below 100000.
    FDraws = {7, 7, 2, 42, 4, 7, 999999999};
    expectExpansions({{"{?3}", "7"}, {"{?03}", "007"}, {"{?}x", "42x"}, {"{?0}", "7"}, {"{?9}", "999999999"}});
    // {?} draws its digit count (1 to 9) first, then the number below 10^n.
    EXPECT_EQ(FRandomLimits, QList<int>({1000, 1000, 9, 1000, 9, 100000, 1000000000}));
}

TEST_F(AutoTextTest, CounterCodesShowEachCountersValue)
{
    TAutoTextValues& v = AutoTextValues();
    // The lists stand for the counters A to D in order. An end value of INT_MAX means no end and
    // shows as a dash, with an offset too. The digit count leaves out the sign: -7 with 3 digits
    // is -007.
    v.CounterValue = {41, 5, -7, INT_MAX};
    v.CounterStart = {1, 2, 3, 4};
    v.CounterEnd = {100, INT_MAX, 300, 400};
    expectExpansions({
        {"{#}", "41"},
        {"{#A}", "41"},
        {"{#B}", "5"},
        {"{#A4+1}", "0042"},
        {"{#AS}", "1"},
        {"{#AE}", "100"},
        {"{#BE}", "—"},
        {"{#BE+1}", "—"},
        {"{#CS3}", "003"},
        {"{#C}", "-7"},
        {"{#C3}", "-007"},
        {"{#-3}", "38"},
        {"{#+-3}", "38"},
        {"{#+x}", "41"}, // an offset that is no integer counts as 0
        {"{#A+1-2}", "41"},
        {"{#D+1}", "2147483648"}, // no 32-bit overflow
        {"{#D+2147483647}", "4294967294"},
    });
}

TEST_F(AutoTextTest, VariableCodes)
{
    // The plain pointer is kept just to set the value; Add takes the object over through the
    // unique_ptr.
    auto* text = new TVarKonstateText(QStringLiteral("Name"));
    text->SetText(QStringLiteral("Berlin"));
    ProgramVariables().Add(std::unique_ptr<TVarBasis>(text));
    auto* number = new TVarKonstateNum(QStringLiteral("Zahl"));
    number->SetWert(3.14159);
    ProgramVariables().Add(std::unique_ptr<TVarBasis>(number));
    auto* broken = new TVarAusdruckNum(QStringLiteral("Kaputt"));
    broken->SetFormel(QStringLiteral("1 +"));
    ProgramVariables().Add(std::unique_ptr<TVarBasis>(broken));
    expectExpansions({
        {"{$Kaputt}", "{$Kaputt}"}, // a value that cannot be computed leaves the code as written
        {"{$Name}", "Berlin"},
        {"{$name}", "Berlin"},
        {"{$Name[2-4]}", "erl"},
        {"{$Name[<2]}", "i"},
        {"{$Name[<3,]}", "lin"},
        {"{$Zahl}", "3,14159"},
        {"{$Zahl,2}", "3,14"},
        {"{$Zahl[1,4],1}", "3,1"},
        {"{$Zahl,2x", "3,14"},     // the character after the digit closes the code
        {"{$Name,2}", "Berlin2}"}, // no number: the rest is plain text
        {"{$Name,x}", "{$Name,x}"},
        {"{$Name[2-4}", "{$Name[2-4}"},
        {"{$Name[1,3]x", "Ber"}, // any character after "]" closes the code
        {"{$Name[1,3]", "Ber"},
        {"{$Name", "{$Name"},
        {"a {$Name} b", "a Berlin b"},
    });
}

TEST_F(AutoTextTest, FormatDateCodeUsesTheDateCodeItems)
{
    const TDateTime date = EncodeDateTime(QDate(2026, 3, 5));
    EXPECT_EQ(FormatDateCode(date, QString()), QStringLiteral("05.03.2026"));
    EXPECT_EQ(FormatDateCode(date, QStringLiteral("T.M.JJJJ")), QStringLiteral("5.3.2026"));
    EXPECT_EQ(FormatDateCode(date, QStringLiteral("TT.MMMM+1")), QStringLiteral("05.April"));
    // Unlike in a text, a rejected code gives an empty string here.
    EXPECT_EQ(FormatDateCode(date, QStringLiteral("TT,MM")), QString());
}

struct SelectCase {
    const char* Selection;
    const char* Expected;
};

TEST_F(AutoTextTest, SelectionsFromTheLeft)
{
    // Positions count from 1. A comma gives start and count, a negative count running left: 4,-2
    // is "rl". A dash gives both ends in either order. A start of 0 selects the whole text,
    // whereas a missing start before a comma counts as 1.
    const SelectCase cases[] = {
        {"3", "r"},     {"9", ""},       {"2,3", "erl"},         {"2,", "erlin"},  {"2,0", "erlin"}, {",2", "Be"},
        {"4,-2", "rl"}, {"2,-5", "Be"},  {"4,-", "Berl"},        {"4,-0", "Berl"}, {"2-4", "erl"},   {"4-2", "erl"},
        {"3-", "rlin"}, {"3-0", "rlin"}, {"2-99", "erlin"},      {"0", "Berlin"},  {"", "Berlin"},   {"0,3", "Berlin"},
        {"9,2", ""},    {"9-2", ""},     {"99999999999999", ""},
    };
    for (const SelectCase& c : cases) {
        const QString selection = QString::fromUtf8(c.Selection) + QLatin1Char(']');
        // Read and moved by the call: it must end on the closing character, where a caller goes on
        // reading.
        int pos = 0;
        EXPECT_EQ(SelectFromLeft(QStringLiteral("Berlin"), selection, pos), QString::fromUtf8(c.Expected))
            << c.Selection;
        EXPECT_EQ(pos, selection.size() - 1) << c.Selection; // left on the "]"
    }
}

TEST_F(AutoTextTest, SelectionsFromTheRight)
{
    // The start counts from the right end, but a positive count still runs rightwards: 3,2 begins
    // at "l" and gives "li". With a dash both ends count from the right, so 2-4 is "rli".
    const SelectCase cases[] = {
        {"1", "n"},      {"2", "i"},        {"9", ""},        {"3,", "lin"},  {"3,2", "li"},
        {",2", "n"},     {"2,-3", "rli"},   {"2,-", "Berli"}, {"2-4", "rli"}, {"4-2", "rli"},
        {"2-", "Berli"}, {"2-99", "Berli"}, {"0", "Berlin"},  {"", "Berlin"},
    };
    for (const SelectCase& c : cases) {
        // Here a brace closes the selection, in the test above a square bracket; both have to stop
        // the reading.
        const QString selection = QString::fromUtf8(c.Selection) + QLatin1Char('}');
        int pos = 0;
        EXPECT_EQ(SelectFromRight(QStringLiteral("Berlin"), selection, pos), QString::fromUtf8(c.Expected))
            << c.Selection;
        EXPECT_EQ(pos, selection.size() - 1) << c.Selection;
    }
}

} // namespace
