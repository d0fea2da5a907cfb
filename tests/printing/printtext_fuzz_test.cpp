// Random formulas, codes and text parts from a seeded generator: no crash, no hang, an error for every invalid formula.
#include "printing/autotext.h"
#include "printing/expression.h"
#include "printing/textpart.h"
#include "printing/variables.h"
#include "tests/printing/printtext_fixture.h"

#include <random>

namespace {

// Builds random input from token lists or a small grammar and runs it through the evaluator,
// ExpandAutoText, FormatDateCode and ExpandTextPart. Most results cannot be predicted, so the
// tests check rules that hold for each input: sane error positions, no error for a valid formula,
// an error for a broken one, unchanged text where nothing is to be expanded. The variables added
// in SetUp give the tokens "Name", "Zahl" and "F" something to refer to. All choices come from the
// seeded FRng, so a failure can be repeated.
class PrintTextFuzzTest : public PrintTextTest {
protected:
    void SetUp() override
    {
        // The base comes first: it installs its own random source, which the next line replaces.
        PrintTextTest::SetUp();
        // Random draws of the tested code use the same generator and stay repeatable. A limit of 0
        // or less gives 0, since the modulo needs a positive divisor.
        SetRandomSource([this](int n) { return n > 0 ? int(FRng() % uint32_t(n)) : 0; });
        auto* text = new TVarKonstateText(QStringLiteral("Name"));
        // The value holds characters that begin codes and references, so expanding it a second
        // time would be noticed or lead to odd input.
        text->SetText(QStringLiteral("Mül{ler$@"));
        ProgramVariables().Add(std::unique_ptr<TVarBasis>(text));
        auto* number = new TVarKonstateNum(QStringLiteral("Zahl"));
        number->SetWert(-12.5);
        ProgramVariables().Add(std::unique_ptr<TVarBasis>(number));
        // A formula that refers to itself must end in an error and not in endless recursion.
        auto* formula = new TVarAusdruckNum(QStringLiteral("F"));
        formula->SetFormel(QStringLiteral("$Zahl * 2 + $F")); // refers to itself
        ProgramVariables().Add(std::unique_ptr<TVarBasis>(formula));
    }

    // Joins 0 to maxTokens tokens without anything between them, so neighbours can merge: "1" and
    // "23" become 123. The list must not be empty, as its size is the divisor.
    QString pick(const QStringList& tokens, int maxTokens)
    {
        QString out;
        const int count = int(FRng() % uint32_t(maxTokens + 1));
        for (int i = 0; i < count; ++i)
            out += tokens[int(FRng() % uint32_t(tokens.size()))];
        return out;
    }

    // A formula of the grammar, with integer operators kept away from zero divisors.
    QString validFormula(int depth)
    {
        // From depth 4 on only the two number kinds remain, which ends the recursion.
        const int kind = int(FRng() % (depth > 3 ? 2u : 6u));
        switch (kind) {
        case 0: return QString::number(FRng() % 1000);
        case 1: return QString::number(FRng() % 100) + QStringLiteral(",") + QString::number(FRng() % 100);
        case 2: return QLatin1Char('(') + validFormula(depth + 1) + QLatin1Char(')');
        case 3: {
            static const char* ops[] = {" + ", " - ", " * ", " / ", " ^ "};
            return validFormula(depth + 1) + QLatin1String(ops[FRng() % 5]) + validFormula(depth + 1);
        }
        case 4: {
            // These take one argument and accept large values; Ceil and Floor report values
            // outside the integer range.
            static const char* functions[] = {"Abs", "Sqr", "Round", "Trunc", "Frac", "Exp", "Sqrt"};
            return QLatin1String(functions[FRng() % 7]) + QLatin1Char('(') + validFormula(depth + 1) + QLatin1Char(')');
        }
        default: {
            // The negative number needs its parentheses, because a sign directly after an operator
            // is refused.
            static const char* refs[] = {"@Week", "@Today", "@CounterA", "$Zahl", "@Random[2]", "(-1)"};
            return QLatin1String(refs[FRng() % 6]);
        }
        }
    }

    // The fixed seed gives each test the same sequence whichever tests run before it, since gtest
    // creates a new fixture object per test.
    std::mt19937 FRng{20261213};
};

TEST_F(PrintTextFuzzTest, RandomFormulasNeverCrashAndReportSanePositions)
{
    const QStringList tokens = {"1", "23",  "4,5",  ",",     " ",      "\t",    "+",    "-",          "*",
                                "/", "%",   "\\",   "^",     "(",      ")",     "$",    "@",          "[",
                                "]", "Max", "Sqrt", "Power", "Ceil",   "Today", "Week", "Zahl",       "Name",
                                "F", "Foo", "_x",   "ä",     "\u00DE", "#",     "{",    "2147483648", "99999999999"};
    TExpressionEvaluator evaluator;
    for (int i = 0; i < 20000; ++i) {
        const QString formula = pick(tokens, 16);
        QString error;
        const double value = evaluator.Calculate(formula, error);
        // Without an error the value is not checked, as infinity and NaN are allowed results.
        if (!error.isEmpty()) {
            ASSERT_EQ(value, 0) << formula.toStdString();
            ASSERT_GE(evaluator.ErrorPos(), 1) << formula.toStdString();
            // One past the last character is valid: there a missing value or parenthesis is
            // reported.
            ASSERT_LE(evaluator.ErrorPos(), formula.size() + 1) << formula.toStdString();
            ASSERT_GE(evaluator.ErrorLen(), 1) << formula.toStdString();
        }
    }
}

TEST_F(PrintTextFuzzTest, ValidFormulasEvaluateAndBrokenOnesAlwaysFail)
{
    TExpressionEvaluator evaluator;
    // Each of these makes any valid formula invalid when appended. The blank in " ," keeps the
    // comma from being read as the decimal separator of a number before it.
    const QStringList breakers = {")", " 1", "#", " +", "*", "(", " Foo(1)", " $Nix", " @Nix", " ,", "]"};
    for (int i = 0; i < 5000; ++i) {
        const QString formula = validFormula(0);
        QString error;
        evaluator.Calculate(formula, error);
        ASSERT_TRUE(error.isEmpty()) << formula.toStdString() << ": " << error.toStdString();

        const QString broken = formula + breakers[int(FRng() % uint32_t(breakers.size()))];
        evaluator.Calculate(broken, error);
        ASSERT_FALSE(error.isEmpty()) << broken.toStdString();
        // The valid part must be read to its end, so the error lies in the appended text: "7" with
        // ")" fails at position 2.
        ASSERT_GE(evaluator.ErrorPos(), formula.size() + 1) << broken.toStdString();
    }
}

TEST_F(PrintTextFuzzTest, RandomCodesExpandWithoutFailing)
{
    const QStringList tokens = {"{", "}", "&", "%", "!",  "/",         "\\",   "?", "#", "$", "T",
                                "t", "M", "J", "W", "w",  "H",         "S",    "A", "B", "E", "+",
                                "-", "0", "1", "9", "12", "999999999", ".",    ",", "|", ":", ";",
                                " ", "—", "[", "]", "<",  "Name",      "Zahl", "F", "x", "😀"};
    for (int i = 0; i < 30000; ++i) {
        const QString text = pick(tokens, 20);
        const QString result = ExpandAutoText(text);
        // Codes begin with an opening brace, so a text without one has to come back unchanged.
        if (!text.contains(QLatin1Char('{'))) {
            ASSERT_EQ(result, text);
        }
        // A date format of the same items: empty or a text, never a failure.
        FormatDateCode(FNow, pick(tokens, 8));
    }
}

TEST_F(PrintTextFuzzTest, RandomTextPartsExpandWithoutFailing)
{
    // The last token is a single NUL character, which must not be taken for the end of the text.
    const QStringList tokens = {"\u00DE", "{",    "}",    "|", "#",     "*",    "B",
                                "b",      "-",    "A",    "a", "~",     "<",    "1",
                                "3",      ",",    "$",    "@", "/",     "[",    "]",
                                "2",      "Name", "Zahl", "F", "Today", "Week", "Random",
                                "Nix",    " ",    "x",    "ä", "😀",     "€",    QString(QChar())};
    for (int i = 0; i < 30000; ++i) {
        const QString value = pick(tokens, 6);
        const QString part = pick(tokens, 14);
        // Here value and part arrive in one string behind the mark, and the value may hold any of
        // the special characters. Only a crash or a hang can fail this call.
        ExpandTextPart(QString(QChar(kTextPartValueMark)) + value + part);
        const QString literal = ExpandTextPart(value, part);
        // Nothing in the value is ever read as a reference or a block of its own.
        if (part.isEmpty()) {
            // With an empty part the value must come back character for character, even if it
            // reads like "$Name".
            ASSERT_EQ(literal, value);
        }
    }
}

} // namespace
