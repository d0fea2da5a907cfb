// The formula evaluator.
#include "printing/expression.h"

#include "printing/printerrors.h"
#include "printing/progfunctions.h"
#include "foundation/regionalsettings.h"
#include "printing/variables.h"

#include <cmath>
#include <limits>

// Evaluates formula texts while parsing them, without building a tree. Value() resets the position
// and calls Expr(), which handles + and -; it calls Term() for the other operators, and that calls
// Factor() for parentheses, variables, functions and numbers. Parentheses and function arguments
// lead back into Expr(). The parsing steps share FPos, the 1-based position, and FLook, the
// character there, and leave FLook on the next token with blanks skipped. Errors are thrown by
// Fail(), which relies on FErrorPos having been set beforehand, and Calculate() turns them into a
// message and the value 0.
const char* const kMsgDivisionDurchNull = "Division durch Null";
const char* const kMsgGanzzahlBereich = "Der Wert liegt außerhalb des Ganzzahl-Bereichs";

namespace {

// Deep enough for any formula a person writes; deeper input ends in an error, not a stack overflow.
const int kMaxNesting = 200;

// The position in this list is the case number in Function(). Entry 0 is a placeholder, because
// functionIndex() returns 0 for an unknown name. The entries from 13 on take two arguments, so a
// new one-argument function cannot simply be appended.
const char* const kFunctionNames[] = {"",     "Log10", "Log2", "Ln",   "Ceil",  "Floor", "Abs", "Exp",
                                      "Frac", "Round", "Sqr",  "Sqrt", "Trunc", "Min",   "Max", "Power"};

int functionIndex(const QString& name)
{
    for (int i = 1; i < int(std::size(kFunctionNames)); ++i)
        if (name.compare(QLatin1String(kFunctionNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// Narrower than QChar::isDigit(), which also accepts digits of other scripts; Number() subtracts
// '0' and needs exactly 0 to 9.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

TExpressionEvaluator::TExpressionEvaluator(TVariablen* variables, TProgFunktionen* functions)
    : FVariables(variables), FFunctions(functions)
{
}

void TExpressionEvaluator::SetExpression(const QString& expression)
{
    if (expression != FExpression)
        FExpression = expression;
}

double TExpressionEvaluator::Calculate(const QString& expression, QString& error)
{
    // `error` may be a variable's own error text, which a circular reference back to that variable
    // sets while this evaluation runs; it is only cleared here, at the start.
    error.clear();
    SetExpression(expression);
    try {
        return Value();
    } catch (const EExpressionError& e) {
        // FPos and FErrorPos keep their values here, so ErrorPos() and ErrorLen() describe the
        // failure until the next evaluation.
        error = e.Message();
        return 0;
    }
}

double TExpressionEvaluator::Value()
{
    // GetChar() steps before it reads, so starting at 0 loads the first character. FDepth is reset
    // too, since a thrown error skips the decrements in Factor().
    FPos = 0;
    FErrorPos = 0;
    FDepth = 0;
    GetChar();
    SkipWhite();
    const double value = Expr();
    if (!AtEnd()) {
        // FPos moves to one past the last character so that ErrorLen() covers the unread rest and
        // not just its first character.
        FErrorPos = FPos;
        FPos = FExpression.size() + 1;
        FLook = QChar();
        Fail(QStringLiteral("Unvollständiger Ausdruck oder unerlaubte Zeichen"));
    }
    return value;
}

void TExpressionEvaluator::GetChar()
{
    ++FPos;
    FLook = AtEnd() ? QChar() : FExpression[FPos - 1];
}

void TExpressionEvaluator::SkipWhite()
{
    while (FLook == QLatin1Char(' ') || FLook == QLatin1Char('\t'))
        GetChar();
}

void TExpressionEvaluator::Fail(const QString& message)
{
    throw EExpressionError(message);
}

void TExpressionEvaluator::Match(QChar c)
{
    FErrorPos = FPos;
    if (FLook != c)
        Fail(QLatin1Char('\'') + QString(c) + QStringLiteral("' erwartet"));
    GetChar();
    SkipWhite();
}

QString TExpressionEvaluator::GetName()
{
    FErrorPos = FPos;
    if (!IsNameStart(FLook))
        Fail(QStringLiteral("Name erwartet"));
    QString name;
    while (IsNameChar(FLook)) {
        name += FLook;
        GetChar();
    }
    SkipWhite();
    return name;
}

double TExpressionEvaluator::Number()
{
    FErrorPos = FPos;
    if (!isAsciiDigit(FLook))
        Fail(QStringLiteral("Wert erwartet"));
    double value = 0;
    while (isAsciiDigit(FLook)) {
        value = value * 10 + (FLook.unicode() - '0');
        GetChar();
    }
    if (FLook == RegionalSettings().DecimalSeparator) {
        GetChar();
        SkipWhite();
        double scale = 1;
        while (isAsciiDigit(FLook)) {
            scale /= 10;
            value += (FLook.unicode() - '0') * scale;
            GetChar();
        }
    }
    SkipWhite();
    return value;
}

int TExpressionEvaluator::ToInt32(double value)
{
    const double rounded = std::nearbyint(value);
    // The negated test also catches NaN, for which both comparisons are false. Halves go to the
    // even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        Fail(QString::fromUtf8(kMsgGanzzahlBereich));
    return int(rounded);
}

// `neutral` is handed to AsValue() of a variable or program function: Term() passes 0 for its
// first operand and 1 for the right one of an operator. Literal numbers and parentheses ignore it.
double TExpressionEvaluator::Factor(double neutral)
{
    if (FLook == QLatin1Char('(')) {
        if (++FDepth > kMaxNesting) {
            FErrorPos = FPos;
            Fail(QStringLiteral("Ausdruck ist zu tief verschachtelt"));
        }
        Match(QLatin1Char('('));
        const double value = Expr();
        Match(QLatin1Char(')'));
        --FDepth;
        return value;
    }
    if (FLook == QLatin1Char('$') || FLook == QLatin1Char('@')) {
        const bool isVariable = FLook == QLatin1Char('$');
        Match(FLook);
        const QString name = GetName();
        TVarBasis* variable = nullptr;
        TProgFunktion* function = nullptr;
        if (isVariable) {
            variable = (FVariables ? *FVariables : ProgramVariables()).Find(name);
            if (!variable)
                Fail(QStringLiteral("Unbekannter Bezeichner ") + quoted(name));
        } else {
            function = (FFunctions ? *FFunctions : ProgramFunctions()).Find(name);
            if (!function)
                Fail(QStringLiteral("Unbekannte Funktion ") + quoted(name));
        }
        const int nameStart = FErrorPos;
        QString params;
        if (FLook == QLatin1Char('[')) {
            FErrorPos = FPos;
            GetChar();
            // Parameters are taken as raw text, blanks included, up to the first closing bracket;
            // they are not evaluated as a formula here.
            while (!AtEnd() && FLook != QLatin1Char(']')) {
                params += FLook;
                GetChar();
            }
            if (AtEnd())
                Fail(QStringLiteral("] erwartet"));
            GetChar();
            SkipWhite();
        }
        // Reading the brackets moved FErrorPos; put back, it makes an error from the value mark
        // the name together with its parameters.
        FErrorPos = nameStart;
        if (function) {
            function->UpdateValue(params);
            return function->AsValue(neutral);
        }
        try {
            variable->UpdateValue(params);
            return variable->AsValue(neutral);
        } catch (const ECalcError& e) {
            Fail(e.Message());
        }
    }
    if (IsNameStart(FLook)) {
        const QString name = GetName();
        if (functionIndex(name) == 0)
            Fail(QStringLiteral("Unbekannte Funktion ") + quoted(name));
        if (++FDepth > kMaxNesting)
            Fail(QStringLiteral("Ausdruck ist zu tief verschachtelt"));
        const double value = Function(name);
        --FDepth;
        return value;
    }
    return Number();
}

double TExpressionEvaluator::Function(const QString& name)
{
    const int index = functionIndex(name);
    Match(QLatin1Char('('));
    const double x = Expr();
    double y = 0;
    if (index >= 13) {
        Match(QLatin1Char(','));
        y = Expr();
    }
    Match(QLatin1Char(')'));
    switch (index) {
    case 1: return std::log10(x);
    case 2: return std::log2(x);
    case 3: return std::log(x);
    case 4: return ToInt32(std::ceil(x));
    case 5: return ToInt32(std::floor(x));
    case 6: return std::fabs(x);
    case 7: return std::exp(x);
    case 8: return x - std::trunc(x);
    case 9: return std::nearbyint(x);
    case 10: return x * x;
    case 11: return std::sqrt(x);
    case 12: return std::trunc(x);
    case 13: return y < x ? y : x;
    case 14: return y > x ? y : x;
    case 15: return std::pow(x, y);
    }
    return 0;
}

// All five operators rank alike and are applied from left to right, so 2*3^2 gives 36.
double TExpressionEvaluator::Term()
{
    double value = Factor(0);
    for (;;) {
        const QChar op = FLook;
        if (op != QLatin1Char('*') && op != QLatin1Char('/') && op != QLatin1Char('%') && op != QLatin1Char('\\')
            && op != QLatin1Char('^'))
            return value;
        const int opPos = FPos;
        Match(op);
        const double right = Factor(1);
        switch (op.unicode()) {
        case '*': value *= right; break;
        case '/': value /= right; break;
        case '^': value = std::pow(value, right); break;
        default: {
            // Integer operators: both operands rounded (half to even) into the 32-bit range first,
            // then computed in 64 bits so that no quotient can overflow.
            FErrorPos = opPos;
            const int64_t a = ToInt32(value);
            const int64_t b = ToInt32(right);
            if (b == 0)
                Fail(QString::fromUtf8(kMsgDivisionDurchNull));
            value = double(op == QLatin1Char('%') ? a % b : a / b);
            break;
        }
        }
    }
}

double TExpressionEvaluator::Expr()
{
    double value = 0;
    // A leading sign is applied to a value of 0, so -2+5 runs as 0-2+5. Signs are accepted only
    // here: 2*-3 fails in Number(), while 2*(-3) works.
    if (FLook != QLatin1Char('+') && FLook != QLatin1Char('-'))
        value = Term();
    while (FLook == QLatin1Char('+') || FLook == QLatin1Char('-')) {
        const QChar op = FLook;
        Match(op);
        const double right = Term();
        value = op == QLatin1Char('+') ? value + right : value - right;
    }
    return value;
}

// Built on the first call with null lists, so it uses the program-wide ones; its callers share one
// formula and one error position.
TExpressionEvaluator& ProgramEvaluator()
{
    static TExpressionEvaluator evaluator;
    return evaluator;
}
