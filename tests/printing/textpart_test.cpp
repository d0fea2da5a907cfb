// Text-part formats: selections, character classes, removal, case, reversal, escapes and references.
#include "printing/textpart.h"

#include "printing/variables.h"
#include "tests/printing/printtext_fixture.h"

namespace {

class TextPartTest : public PrintTextTest {
protected:
    static QString expand(const char* value, const char* textPart)
    {
        return ExpandTextPart(QString(QChar(kTextPartValueMark)) + QString::fromUtf8(value)
                              + QString::fromUtf8(textPart));
    }
};

struct PartCase {
    const char* Value;
    const char* TextPart;
    const char* Expected;
};

TEST_F(TextPartTest, FormatBlocksReshapeTheValue)
{
    // Tuesday, 27 January 2026
    const PartCase cases[] = {
        {"Müller", "{A}", "MÜLLER"},
        {"MÜLLER", "{a}", "müller"},
        {"Müller", "{1,3}", "Mül"},
        {"Müller", "{<3,}", "ler"},
        {"Müller", "{<1}", "r"},
        {"Müller", "{2-3}", "ül"},
        {"Müller", "{,2}", "Mü"},
        {"Müller", "{~}", "rellüM"},
        {"a😀b", "{~}", "b😀a"}, // a surrogate pair stays one character
        {"1/2 3", "{#}", "123"},
        {"1/2 3", "{#_}", "1_2_3"},
        {"a1b٣", "{#}", "1٣"}, // other decimal digits count as digits
        {"a1b2", "{*}", "ab"},
        {"a1b2", "{*-}", "a-b-"},
        {"MeIer", "{B}", "MI"},
        {"MeIer", "{b}", "eer"},
        {"MeIer", "{b.}", ".e.er"},
        {"a1", "{#😀}", "😀1"},
        {"Meier", "{1,1|A}", "M"},
        {"Meier", "{A|2,3}", "EIE"},
        {"Meier", "{A|~|<2}", "E"},
        {"Meier", "{Axyz|1,2}", "ME"}, // the rest of an option up to "|" is skipped
        {"a.b-c", "{-.-}", "abc"},
        {"a.b-c", "{-.-} x", "abc x"},
        {"a|b-c", "{-|-}", "abc"}, // the list runs to "}", "|" included
        {"Käse", "{-ä}", "Kse"},
        {"5€", "{-€}", "5€"},      // list characters above 255 take no part
        {"abc", "{-b", "abc"},     // no "}": unchanged
        {"Meier", "{Q}", "Meier"}, // unknown options change nothing
        {"Meier", "{}", "Meier"},
        {"Meier", "{||A}", "MEIER"},
        {"Meier", "{1,3", "Mei"}, // the template may end inside a block
        {"Meier", "{9}", ""},
        {"Meier", "", "Meier"},
        {"Meier", " @Today", "Meier @Today"}, // no "{": the value runs to the end
        {"Meier", " x{A}", "MEIER X"},        // the value runs to the first "{"
        {"Meier", "{A} /@ @Today", "MEIER @ 27.01.2026"},
        {"Meier", "{A} @Today[TT.MM]", "MEIER 27.01"},
        {"Meier", "{A}-@Today[MMMM]{A}", "MEIER-JANUAR"},
        {"Meier", "{A}-@today|[TT]", "MEIER-27"},
        {"Meier", "{A} @Week{~}", "MEIER 50"},
        {"Meier", "{A} @Today[TT", "MEIER 27.01.2026"}, // no "]": no parameter
        {"Meier", "{A} $Name x", "MEIER $Name"},        // no such variable: the expansion stops
        {"Meier", "{A} @Foo x", "MEIER @Foo"},
        {"Meier", "{A} @ $ @1", "MEIER @ $ @1"},
        {"Meier", "{A}/{x/}", "MEIER{x}"},
        {"Meier", "{A}/x", "MEIER/x"},
        {"Meier", "{A}//", "MEIER/"},
        {"Meier", "{A}/", "MEIER/"},
        {"Meier", "{A}/$/@", "MEIER$@"},
        {"Mei{er", "{A}", "Mei"}, // the raw value is cut at its own "{", the rest is a block
    };
    for (const PartCase& c : cases)
        EXPECT_EQ(expand(c.Value, c.TextPart), QString::fromUtf8(c.Expected)) << c.Value << c.TextPart;
}

TEST_F(TextPartTest, AValueFromOutsideIsTakenLiterally)
{
    EXPECT_EQ(ExpandTextPart(QStringLiteral("a{b}$c@d"), QStringLiteral("{A}")), QStringLiteral("A{B}$C@D"));
    EXPECT_EQ(ExpandTextPart(QStringLiteral("x{~}Þy"), QStringLiteral("{~} @Today[JJJJ]")),
              QStringLiteral("yÞ}~{x 2026"));
    EXPECT_EQ(ExpandTextPart(QStringLiteral("Meier"), QStringLiteral(" x{A}")), QStringLiteral("MEIER X"));
    EXPECT_EQ(ExpandTextPart(QStringLiteral("$Name"), QStringLiteral(" ok")), QStringLiteral("$Name ok"));
    // The joined template cuts the same value at its "{", reads "{b}" as a block and "$c" as a reference.
    EXPECT_EQ(expand("a{b}$c", "{A}"), QStringLiteral("a$c"));
}

TEST_F(TextPartTest, VariablesAreFormattedAndReshaped)
{
    auto* text = new TVarKonstateText(QStringLiteral("Name"));
    text->SetText(QStringLiteral("Berlin"));
    ProgramVariables().Add(std::unique_ptr<TVarBasis>(text));
    auto* number = new TVarKonstateNum(QStringLiteral("Zahl"));
    number->SetWert(3.14159);
    ProgramVariables().Add(std::unique_ptr<TVarBasis>(number));
    const PartCase cases[] = {
        {"x", "{A} $Name", "X Berlin"},       {"x", "{A} $name{<2,}", "X in"},    {"x", "{A} $Zahl[2]", "X 3,14"},
        {"x", "{A} $Zahl|x", "X 3,14159x"},   {"x", "{A} $Zahl[x]", "X 3,14159"}, // no digit: no decimal count
        {"x", "{A} $Zahl[2", "X 3,14159"},                                        // "[" and one character consumed
        {"x", "{A} $Zahl[2{~}", "X 95141,3"},
    };
    for (const PartCase& c : cases)
        EXPECT_EQ(expand(c.Value, c.TextPart), QString::fromUtf8(c.Expected)) << c.TextPart;
}

TEST_F(TextPartTest, ANulEndsTheTemplate)
{
    EXPECT_EQ(
        ExpandTextPart(QString(QChar(kTextPartValueMark)) + QStringLiteral("ab") + QChar() + QStringLiteral("{A}")),
        QStringLiteral("ab"));
}

} // namespace
