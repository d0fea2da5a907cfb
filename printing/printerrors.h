// The exceptions of formulas and variables: an evaluation error and a calculation error of a variable.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Base of the formula and variable errors; the message is the German text shown to the user.
class EPrintTextError : public std::exception {
public:
    explicit EPrintTextError(const QString& message) : FMessage(message), FUtf8(message.toUtf8()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A formula could not be evaluated.
class EExpressionError : public EPrintTextError {
public:
    using EPrintTextError::EPrintTextError;
};

// A variable could not compute its value (circular reference, a stored formula error).
class ECalcError : public EPrintTextError {
public:
    using EPrintTextError::EPrintTextError;
};
