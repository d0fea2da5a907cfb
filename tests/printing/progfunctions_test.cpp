// Program functions: names, hints, the code each builds from its parameter, number values.
#include "printing/progfunctions.h"

#include "printing/autotext.h"
#include "tests/printing/printtext_fixture.h"

#include <climits>

namespace {

// Looks up program functions by name, updates them with a parameter and compares the text or
// number they then give. The objects belong to one program-wide list and keep their last update,
// so UpdateValue has to come before AsText or AsValue. Their input is set up through the fixture:
// the clock stands at 27 January 2026, counters come from AutoTextValues and random numbers from
// FDraws.
class ProgFunctionsTest : public PrintTextTest {
protected:
    static QString value(const char* name, const char* params = "")
    {
        TProgFunktion* f = ProgramFunctions().Find(QString::fromUtf8(name));
        // ASSERT_NE would not compile in a function that returns a value. The failure is recorded
        // here, and the check below avoids the null pointer.
        EXPECT_NE(f, nullptr) << name;
        if (!f)
            return QString();
        f->UpdateValue(QString::fromUtf8(params));
        return f->AsText();
    }
};

TEST_F(ProgFunctionsTest, TheListHoldsTheTenFunctionsSortedByName)
{
    QStringList names;
    for (const auto& [name, f] : ProgramFunctions().FillStrings(false))
        names.append(name);
    EXPECT_EQ(names, QStringList({"CounterA", "CounterB", "CounterC", "CounterD", "Printdate", "Printweek", "Random",
                                  "Time", "Today", "Week"}));
    EXPECT_EQ(ProgramFunctions().FillStrings(true).size(), 7);
    // Both spellings must give the same object, not just an equal one.
    EXPECT_EQ(ProgramFunctions().Find(QStringLiteral("today")), ProgramFunctions().Find(QStringLiteral("TODAY")));
    EXPECT_EQ(ProgramFunctions().Find(QStringLiteral("today"))->VarFunc(), pfTagesdatum);
    EXPECT_EQ(ProgramFunctions().Find(QStringLiteral("Tomorrow")), nullptr);
    EXPECT_EQ(ProgramFunctions().Find(QStringLiteral("Time"))->Hinweis(),
              QStringLiteral("Gibt die ~Uhrzeit~ (bei Druckbeginn) zurück."));
    EXPECT_EQ(ProgramFunctions().Find(QStringLiteral("CounterC"))->Hinweis(),
              QStringLiteral("Gibt den aktuellen Stand von ~Zähler C~ zurück."));
}

TEST_F(ProgFunctionsTest, EachFunctionExpandsItsCode)
{
    // Tuesday, 27 January 2026, ISO week 5.
    AutoTextValues().CounterValue = {41, 0, 0, 0};
    // INT_MAX stands for a counter without an end, which CounterB shows as a dash below.
    AutoTextValues().CounterEnd = {0, INT_MAX, 0, 0};
    // The Random calls below use these draws up in order, so moving one of them changes the
    // expected texts.
    FDraws = {7, 3, 4, 123};
    EXPECT_EQ(value("Today"), QStringLiteral("27.01.2026"));
    EXPECT_EQ(value("Today", "TT.MM.JJJJ"), QStringLiteral("27.01.2026"));
    // The +1 acts on the item before it, here the year.
    EXPECT_EQ(value("Today", "TT.MM.JJJJ+1"), QStringLiteral("27.01.2027"));
    EXPECT_EQ(value("Today", "xy"), QStringLiteral("{&xy}")); // rejected: the code as written
    // The print date was never set after the reset, so it is day 0 of the date values. That
    // Saturday lies in ISO week 52, the value Printweek gives.
    EXPECT_EQ(value("Printdate"), QStringLiteral("30.12.1899"));
    EXPECT_EQ(value("Time"), QStringLiteral("00:00"));
    EXPECT_EQ(value("Week"), QStringLiteral("05"));      // "05/2026" cut at the slash
    EXPECT_EQ(value("Week", "+1"), QStringLiteral("6")); // from {/W+1}
    EXPECT_EQ(value("Week", "-1"), QStringLiteral("4"));
    EXPECT_EQ(value("Week", "WW/JJ"), QStringLiteral("05"));
    EXPECT_EQ(value("Week", "JJ/WW"), QStringLiteral("26"));
    EXPECT_EQ(value("Printweek"), QStringLiteral("52"));
    // The leading zero asks for padding: three digits, drawn below 1000, turn 7 into 007.
    EXPECT_EQ(value("Random", "03"), QStringLiteral("007"));
    EXPECT_EQ(value("Random"), QStringLiteral("4")); // 4 digits drawn, then 4
    EXPECT_EQ(value("Random", "5"), QStringLiteral("123"));
    // Random without a parameter draws twice: 3 out of 9 gives 3 + 1 = 4 digits, then a number
    // below 10000. A parameter fixes the digits and needs one draw.
    EXPECT_EQ(FRandomLimits, QList<int>({1000, 9, 10000, 100000}));
    EXPECT_EQ(value("CounterA"), QStringLiteral("41"));
    // 41 + 1 = 42, filled up to four digits.
    EXPECT_EQ(value("CounterA", "4+1"), QStringLiteral("0042"));
    EXPECT_EQ(value("CounterB", "E"), QStringLiteral("—"));
    EXPECT_EQ(value("CounterC", "S3"), QStringLiteral("000"));
}

TEST_F(ProgFunctionsTest, NumberValues)
{
    TProgFunktion* week = ProgramFunctions().Find(QStringLiteral("Week"));
    week->UpdateValue(QString());
    // The number is read from the shown text "05".
    EXPECT_EQ(week->AsValue(0), 5);
    TProgFunktion* today = ProgramFunctions().Find(QStringLiteral("Today"));
    today->UpdateValue(QStringLiteral("TT"));
    EXPECT_EQ(today->AsText(), QStringLiteral("27"));
    EXPECT_EQ(today->AsValue(1), 1); // Today is no number, whatever it shows
    TProgFunktion* counterB = ProgramFunctions().Find(QStringLiteral("CounterB"));
    // The end must be set before the update, which builds the text from it.
    AutoTextValues().CounterEnd[1] = INT_MAX;
    counterB->UpdateValue(QStringLiteral("E"));
    EXPECT_EQ(counterB->AsValue(1), 1); // the dash is no number
}

} // namespace
