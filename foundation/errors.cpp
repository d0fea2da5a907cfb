// Message handling of the program's exception base class.
#include "foundation/errors.h"

#include "platform/safesave.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

// FMessage is declared before FUtf8, so it is filled first and the UTF-8 copy is made from it, not
// from the moved-out parameter. The copy is a member because what() returns a pointer into it.
Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}

// Every "%d" is replaced, so the list index text given 7 ends in "(7)"; a text without "%d" stays
// unchanged.
Exception::Exception(const QString& format, long long value)
    : Exception(QString(format).replace(QStringLiteral("%d"), QString::number(value)))
{
}

QString errmsg::WriteError(const QIODevice& Stream)
{
    return DiskFull(Stream) ? DiskFullWriteError() : WriteError();
}

QString errmsg::SystemReason(int Errno)
{
    switch (Errno) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Der Datenträger ist voll.");
    case EACCES:
    case EPERM: return QStringLiteral("Der Zugriff wurde verweigert.");
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Der Ordner existiert nicht.");
    case EFBIG: return QStringLiteral("Die Datei ist zu groß für den Datenträger.");
    case EWOULDBLOCK: return QStringLiteral("Die Datei wird gerade von einem anderen Programm gespeichert.");
    case EIO: return QStringLiteral("Der Datenträger meldet einen Ein-/Ausgabefehler.");
    default: return QStringLiteral("Die Datei konnte nicht geschrieben werden (Systemfehler %1).").arg(Errno);
    }
}

QString errmsg::WriteFailureReason(const QIODevice& Stream)
{
    return DiskFull(Stream) ? SystemReason(ENOSPC)
                            : QStringLiteral("Beim Schreiben der Datei ist ein Fehler aufgetreten.");
}

QString errmsg::CreateFailureReason(const QString& Folder)
{
    const QByteArray folder = QFile::encodeName(Folder);
    // Making a file in a folder takes both write and search permission on it. errno must be read
    // before another call can change it.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return SystemReason(errno);
    struct statvfs space {};
    // f_bavail counts the blocks open to ordinary users, so a disk with only the reserve for root
    // left counts as full. If statvfs itself fails, the general text below is used.
    if (::statvfs(folder.constData(), &space) == 0 && space.f_bavail == 0)
        return SystemReason(ENOSPC);
    return QStringLiteral("Die Datei kann nicht erstellt werden.");
}

QString errmsg::SaveFailureReason(TSafeSaveResult Result, const QString& FileName)
{
    const QString folder = QFileInfo(FileName).absolutePath();
    switch (Result) {
    case TSafeSaveResult::ssDiskFull: return SystemReason(ENOSPC);
    case TSafeSaveResult::ssWriteProtected: return WriteProtectedReason(FileName);
    case TSafeSaveResult::ssCannotCreate: return CreateFailureReason(folder);
    default: {
        // Of the reasons found now, only the full disk is passed on; a denied or absent folder
        // gives the general write error.
        const QString reason = CreateFailureReason(folder);
        return reason == SystemReason(ENOSPC) ? reason
                                              : QStringLiteral("Beim Schreiben der Datei ist ein Fehler aufgetreten.");
    }
    }
}

QString errmsg::WriteProtectedReason(const QString& FileName)
{
    // errno tells something only after access has failed, hence the order of the two tests.
    if (::access(QFile::encodeName(FileName).constData(), W_OK) != 0 && errno == EROFS)
        return SystemReason(EROFS);
    return QStringLiteral("Die Datei ist schreibgeschützt.");
}
