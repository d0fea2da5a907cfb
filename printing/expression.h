// The formula evaluator: numbers, operators, parentheses, mathematical functions, variables and program functions.
#pragma once

#include <QString>

class TVariablen;
class TProgFunktionen;

// Texts of the integer operators' failures.
extern const char* const kMsgDivisionDurchNull;
extern const char* const kMsgGanzzahlBereich;

// A recursive-descent parser that evaluates while it parses. Errors raise EExpressionError and leave
// ErrorPos (1-based start of the failing token) and ErrorLen for marking the faulty part of the text.
class TExpressionEvaluator {
public:
    // "$" names are looked up in `variables`, "@" names in `functions`; null means the program-wide lists.
    explicit TExpressionEvaluator(TVariablen* variables = nullptr, TProgFunktionen* functions = nullptr);

    // Clears `error`, evaluates and returns the value; on an error 0 with the message in `error`.
    double Calculate(const QString& expression, QString& error);

    const QString& Expression() const { return FExpression; }
    void SetExpression(const QString& expression);
    // Evaluates the current formula; raises EExpressionError on an error.
    double Value();
    int ErrorPos() const { return FErrorPos; }
    int ErrorLen() const { return FPos - FErrorPos + 1; }

private:
    bool AtEnd() const { return FPos > FExpression.size(); }
    void GetChar();
    void SkipWhite();
    [[noreturn]] void Fail(const QString& message);
    void Match(QChar c);
    QString GetName();
    double Number();
    double Factor(double neutral);
    double Term();
    double Expr();
    double Function(const QString& name);
    int ToInt32(double value);

    TVariablen* FVariables;
    TProgFunktionen* FFunctions;
    QString FExpression;
    QChar FLook;
    int FPos = 0;
    int FErrorPos = 0;
    int FDepth = 0;
};

// The program-wide evaluator.
TExpressionEvaluator& ProgramEvaluator();
