// Stand-in error classes until the program-wide error hierarchy is merged; replaced then.
#pragma once

#include <QString>

#include <stdexcept>

// Errors that keep their message as a QString for Message(), while what() gives the same text as
// UTF-8. The derived classes add no state; a handler for EStreamError also catches the read,
// write, open and create errors.
class EFwkError : public std::runtime_error {
public:
    explicit EFwkError(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

class EStreamError : public EFwkError {
public:
    using EFwkError::EFwkError;
};

class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
