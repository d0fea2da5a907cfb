// The formula evaluator: precedence, integer operators, functions, errors with their positions, references.
#include "printing/expression.h"

#include "printing/autotext.h"
#include "printing/printerrors.h"
#include "printing/variables.h"
#include "tests/printing/printtext_fixture.h"

#include <cmath>
#include <limits>

namespace {

// Feeds formulas to TExpressionEvaluator and checks the number, the error text and the reported
// position. The base fixture sets German settings, so the comma is the decimal separator unless a
// test changes it. Calculate hands its error back in a string and returns 0, while Value throws
// EExpressionError. ErrorPos and ErrorLen belong to the last calculation and are read right after
// it. References are resolved through a TVariablen list given to the constructor or, without one,
// through the program-wide list, which the fixture clears after each test.
class ExpressionTest : public PrintTextTest {};

struct ValueCase {
    const char* Formula;
    double Expected;
};

TEST_F(ExpressionTest, ComputesPrecedenceGroupingAndFunctions)
{
    // A comma directly after a digit continues the number, so the two-argument calls need a blank
    // before their comma: "Max(3 ,5)" has two arguments, "Max(3,5)" has the single one 3.5.
    // Grouping from the left makes 2^3^2 equal to 8^2 = 64, not 2^9 = 512. The doubled backslash
    // is one character in the formula.
    const ValueCase cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 - 2 - 3", 5},
        {"2^3^2", 64}, // all five operators group from the left
        {"2*3^2", 36},
        {"-2^2", -4}, // a leading sign subtracts from 0
        {"+5", 5},
        {"8 / 2 * 4", 16},
        {"7 % 3", 1},
        {"-7 % 3", -1},
        {"7 % (0 - 3)", 1}, // the sign of the left operand
        {"7,6 \\ 2", 4},    // 7.6 rounds to 8
        {"-7 \\ 2", -3},    // truncated toward zero
        {"2,5 % 2", 0},     // 2.5 rounds half to even: 2
        {"3,5 % 3", 1},     // 3.5 rounds to 4
        {"7 \\ 2,5", 3},    // 2.5 rounds to 2
        {"2,5", 2.5},
        {"2, 5", 2.5}, // blanks after the separator belong to the number
        {" \t1 +\t2 ", 3},
        {"Max(3 ,5)", 5},
        {"min(2 ,1)", 1},
        {"MAX(1 ,1)", 1},
        {"Sqr(4)", 16},
        {"Round(2,5)", 2},
        {"Round(3,5)", 4},
        {"Round(-2,5)", -2},
        {"Ceil(1,2)", 2},
        {"Floor(-1,2)", -2},
        {"Trunc(-1,7)", -1},
        {"Frac(-1,25)", -0.25},
        {"Abs(-3)", 3},
        {"Log10(1000)", 3},
        {"Log2(8)", 3},
        {"Ln(1)", 0},
        {"Exp(0)", 1},
        {"Sqrt(9)", 3},
        {"Power(2 ,10)", 1024},
        {"Power(2 ,3)^2", 64},
        {"((((1))))", 1},
        {"2147483647 % 2", 1},
        {"(0 - 2147483648) \\ (0 - 1)", 2147483648.0}, // computed in 64 bits
    };
    // One evaluator serves all cases, so a state left over from one formula would show in the
    // next.
    TExpressionEvaluator evaluator;
    for (const ValueCase& c : cases) {
        QString error;
        const double value = evaluator.Calculate(QString::fromUtf8(c.Formula), error);
        EXPECT_TRUE(error.isEmpty()) << c.Formula << ": " << error.toStdString();
        // The comparison allows a few units in the last place, so logarithms and powers need not
        // be exact to the bit.
        EXPECT_DOUBLE_EQ(value, c.Expected) << c.Formula;
    }
}

TEST_F(ExpressionTest, ReadsThePointWhereItIsTheDecimalSeparator)
{
    TRegionalSettings english = TRegionalSettings::German();
    english.DecimalSeparator = QLatin1Char('.');
    // The scope has to live until the end of the test, so that both formulas are read with the
    // point.
    TRegionalSettingsScope scope(english);
    TExpressionEvaluator evaluator;
    QString error;
    // With the point as separator the comma after 3 ends the number. The same text fails under
    // German settings with "',' erwartet".
    EXPECT_DOUBLE_EQ(evaluator.Calculate(QStringLiteral("Max(3,5)"), error), 5);
    EXPECT_DOUBLE_EQ(evaluator.Calculate(QStringLiteral("2.5 * 2"), error), 5);
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(ExpressionTest, FloatingFailuresGiveSpecialValuesWithoutError)
{
    TExpressionEvaluator evaluator;
    QString error;
    EXPECT_TRUE(std::isinf(evaluator.Calculate(QStringLiteral("1 / 0"), error)));
    EXPECT_TRUE(error.isEmpty());
    // NaN is unequal even to itself, so only isnan can check it.
    EXPECT_TRUE(std::isnan(evaluator.Calculate(QStringLiteral("0 / 0"), error)));
    EXPECT_TRUE(std::isnan(evaluator.Calculate(QStringLiteral("Sqrt(0 - 1)"), error)));
    EXPECT_TRUE(error.isEmpty());
}

// Pos counts characters from 1 and may lie one past the end of the formula. Len reaches from Pos
// up to and including the place where reading stopped: in "7 % 0" the operator stands at 3 and
// reading stopped at 6, so Len is 4. Where something expected is missing, both places are the same
// and Len is 1.
struct ErrorCase {
    const char* Formula;
    const char* Message;
    int Pos;
    int Len;
};

TEST_F(ExpressionTest, ReportsErrorsWithPositionAndLength)
{
    const ErrorCase cases[] = {
        {"3 4", "Unvollständiger Ausdruck oder unerlaubte Zeichen", 3, 2},
        {"1 + 2)", "Unvollständiger Ausdruck oder unerlaubte Zeichen", 6, 2},
        {"(1 + 2", "')' erwartet", 7, 1},
        {"Max(1 ,2", "')' erwartet", 9, 1},
        {"Foo(1)", "Unbekannte Funktion \"Foo\"", 1, 4},
        {"Sqrt 4", "'(' erwartet", 6, 1},
        {"Max(3,5)", "',' erwartet", 8, 1},
        {"$Wert + 1", "Unbekannter Bezeichner \"Wert\"", 2, 6},
        {"@Foo", "Unbekannte Funktion \"Foo\"", 2, 4},
        {",5", "Wert erwartet", 1, 1},
        {"", "Wert erwartet", 1, 1},
        {"1 +", "Wert erwartet", 4, 1},
        {"5 * -3", "Wert erwartet", 5, 1},
        {"$ 1", "Name erwartet", 3, 1},
        {"7 % 0", "Division durch Null", 3, 4},
        {"7 \\ 0,4", "Division durch Null", 3, 6},
        {"3000000000 % 7", "Der Wert liegt außerhalb des Ganzzahl-Bereichs", 12, 4},
        {"7 \\ (0 - 2147483649)", "Der Wert liegt außerhalb des Ganzzahl-Bereichs", 3, 19},
        {"Sqrt(0 - 1) % 2", "Der Wert liegt außerhalb des Ganzzahl-Bereichs", 13, 4},
        {"Ceil(3000000000)", "Der Wert liegt außerhalb des Ganzzahl-Bereichs", 16, 2},
        {"Floor(1 / 0)", "Der Wert liegt außerhalb des Ganzzahl-Bereichs", 12, 2},
    };
    TExpressionEvaluator evaluator;
    for (const ErrorCase& c : cases) {
        // The old text proves that the message replaces the string and is not appended to it.
        QString error = QStringLiteral("old");
        EXPECT_EQ(evaluator.Calculate(QString::fromUtf8(c.Formula), error), 0) << c.Formula;
        EXPECT_EQ(error, QString::fromUtf8(c.Message)) << c.Formula;
        EXPECT_EQ(evaluator.ErrorPos(), c.Pos) << c.Formula;
        EXPECT_EQ(evaluator.ErrorLen(), c.Len) << c.Formula;
    }
}

TEST_F(ExpressionTest, ValueRaisesAndCalculateClearsTheError)
{
    TExpressionEvaluator evaluator;
    // Setting the expression stands outside the try block: the error may come only from Value.
    evaluator.SetExpression(QStringLiteral("7 % 0"));
    try {
        evaluator.Value();
        // Reached only when Value returns normally; FAIL then ends the test.
        FAIL() << "no error";
    } catch (const EExpressionError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Division durch Null"));
    }
    // The same evaluator must work again after the exception, and success must empty the old text.
    QString error = QStringLiteral("old");
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("1 + 1"), error), 2);
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(ExpressionTest, DeepNestingEndsInAnError)
{
    TExpressionEvaluator evaluator;
    QString error;
    // The parentheses are balanced, so the depth alone can make this formula fail. Without a
    // limit, a recursive reader could exhaust the stack here.
    const QString deep = QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')'));
    EXPECT_EQ(evaluator.Calculate(deep, error), 0);
    EXPECT_EQ(error, QStringLiteral("Ausdruck ist zu tief verschachtelt"));
    // Nested function calls must count towards the depth as plain parentheses do.
    QString functions;
    for (int i = 0; i < 5000; ++i)
        functions += QStringLiteral("Abs(");
    functions += QLatin1Char('1') + QString(5000, QLatin1Char(')'));
    evaluator.Calculate(functions, error);
    EXPECT_EQ(error, QStringLiteral("Ausdruck ist zu tief verschachtelt"));
    // A hundred levels are fine.
    EXPECT_EQ(
        evaluator.Calculate(QString(100, QLatin1Char('(')) + QLatin1Char('2') + QString(100, QLatin1Char(')')), error),
        2);
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(ExpressionTest, ProgramFunctionsUseTheNeutralValueOfTheirPlace)
{
    // 4 January lies in ISO week 1 of every year, so @Week gives 1 and the formula 2.
    SetNow(QDate(2027, 1, 4)); // ISO week 1
    AutoTextValues().CounterValue[0] = 41;
    TExpressionEvaluator evaluator;
    QString error;
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("@Week + 1"), error), 2);
    // @Today has no number and takes the neutral value of its place: 0 at the start or after +, 1
    // after *. Hence 0 * 5 = 0, but 5 * 1 = 5.
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("@Today * 5"), error), 0);
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("5 * @Today"), error), 5);
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("5 + @today"), error), 5);
    // The parameter is applied before the multiplication: (41 + 1) * 2 = 84.
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("@CounterA[+1] * 2"), error), 84);
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("@Week [+2]"), error), 3);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("@Week[+2"), error), 0);
    EXPECT_EQ(error, QStringLiteral("] erwartet"));
    // The position is that of the opening bracket, not of the end of the text where the closing
    // one is missed.
    EXPECT_EQ(evaluator.ErrorPos(), 6);
}

// A variable that records its updates and gives a fixed number, none, or a failure.
class RecordingVariable : public TVarBasis {
public:
    explicit RecordingVariable(const QString& name) : TVarBasis(vtKonstNum, name) {}
    QStringList Params;
    bool HasNumber = true;
    double Number = 10;
    bool Fails = false;
    // The parameters are recorded before the failure is raised, so a failing update is recorded
    // too.
    void UpdateValue(const QString& params) override
    {
        Params.append(params);
        if (Fails)
            throw ECalcError(QStringLiteral("?X: Zirkulärer Bezug!"));
    }
    double AsValue(double neutral) override { return HasNumber ? Number : neutral; }
};

TEST_F(ExpressionTest, VariablesGetTheirParametersAndGiveTheirNumber)
{
    TVariablen list;
    // The list takes ownership, so the raw pointers stay usable only as long as it lives. They are
    // needed to change the variables and read their records later.
    auto* x = static_cast<RecordingVariable*>(list.Add(std::make_unique<RecordingVariable>(QStringLiteral("X"))));
    auto* none = static_cast<RecordingVariable*>(list.Add(std::make_unique<RecordingVariable>(QStringLiteral("Leer"))));
    none->HasNumber = false;
    TExpressionEvaluator evaluator(&list);
    QString error;
    // $x finds X because names ignore case. Each reference updates the variable anew: first with
    // "a b", then with an empty parameter, and 10 + 10 gives 20.
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("$x[a b] + $X"), error), 20);
    EXPECT_EQ(x->Params, QStringList({QStringLiteral("a b"), QString()}));
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("$Leer * 5"), error), 0);
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("5 * $Leer"), error), 5);
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("$X[abc"), error), 0);
    EXPECT_EQ(error, QStringLiteral("] erwartet"));
    // An ECalcError from the update must not leave Calculate. Its text becomes the error, placed
    // at the name behind the $, position 6.
    x->Fails = true;
    EXPECT_EQ(evaluator.Calculate(QStringLiteral("1 + $X"), error), 0);
    EXPECT_EQ(error, QStringLiteral("?X: Zirkulärer Bezug!"));
    EXPECT_EQ(evaluator.ErrorPos(), 6);
}

TEST_F(ExpressionTest, TheProgramWideListsAreTheDefault)
{
    EXPECT_EQ(ProgramVariables().Count(), 0);
    QString error;
    ProgramEvaluator().Calculate(QStringLiteral("$A"), error);
    EXPECT_EQ(error, QStringLiteral("Unbekannter Bezeichner \"A\""));
    // Added after the failed lookup, so the evaluator has to search the list at each calculation.
    ProgramVariables().Add(std::make_unique<RecordingVariable>(QStringLiteral("A")));
    EXPECT_EQ(ProgramEvaluator().Calculate(QStringLiteral("$A"), error), 10);
}

} // namespace
