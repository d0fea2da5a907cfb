// The program's exception hierarchy: every error carries its German message for the user.
#pragma once

#include <QString>

#include <exception>
#include <string>

class QIODevice;
enum class TSafeSaveResult;

// Base of all errors the program raises itself; Message() is shown to the user as it stands.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    // Formats the message with one integer for "%d", as list and range errors need.
    Exception(const QString& format, long long value);

    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

// Errors of byte streams and of the value reader and writer on them.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFilerError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EReadError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

class EWriteError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

// A file that cannot be opened, or not be created.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Bad indexes given to the program's lists and pools.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A value that does not fit what is asked of it, e.g. a format argument of the wrong type.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An operation that is not allowed in the object's current state, e.g. an inverted range.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// A named resource (picture, text) the program does not have.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// A control that could not do what its system resources should allow, e.g. read or write its stream.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// The texts the errors above carry; a "%d" takes the offending index.
namespace errmsg {
inline QString InvalidPropertyValue()
{
    return QStringLiteral("Ungültiger Eigenschaftswert");
}
inline QString ReadError()
{
    return QStringLiteral("Stream-Lesefehler");
}
inline QString WriteError()
{
    return QStringLiteral("Stream-Schreibfehler");
}
inline QString DiskFullWriteError()
{
    return QStringLiteral("Stream-Schreibfehler: Der Datenträger ist voll.");
}
// The write error of a write to Stream that failed: names the full disk when the system gave that reason.
QString WriteError(const QIODevice& Stream);
// Why a file could not be made or written, in one German sentence, from the system's error number (errno).
QString SystemReason(int Errno);
// Why the last write to Stream failed: a full disk when the system said so, else a write error.
QString WriteFailureReason(const QIODevice& Stream);
// Why a file in Folder could not be made or written: what the system answers when asked to write there, or a
// full disk.
QString CreateFailureReason(const QString& Folder);
// Why a safe save of FileName ended in Result (not ssOk).
QString SaveFailureReason(TSafeSaveResult Result, const QString& FileName);
// Why a file that may not be written (WriteProtected) is not saved: a write-protected disk, else the file.
QString WriteProtectedReason(const QString& FileName);
inline QString IndexOutOfBounds()
{
    return QStringLiteral("Der Index %d liegt außerhalb der Grenzen");
}
inline QString CannotOpenFile()
{
    return QStringLiteral("Datei %1 kann nicht geöffnet werden");
}
inline QString CannotCreateFile()
{
    return QStringLiteral("Datei %1 kann nicht erstellt werden");
}
inline QString WriteProtectedFile()
{
    return QStringLiteral("Datei %1 ist schreibgeschützt");
}
inline QString ListIndexError()
{
    return QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%d)");
}
// "%1" takes the whole format text.
inline QString InvalidFormat()
{
    return QStringLiteral("Format '%1' ungültig oder nicht kompatibel mit Argument");
}
inline QString ArgumentMissing()
{
    return QStringLiteral("Kein Argument für Format '%1'");
}
inline QString ResourceNotFound()
{
    return QStringLiteral("Ressource %1 nicht gefunden");
}
} // namespace errmsg
