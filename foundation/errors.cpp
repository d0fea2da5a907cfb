// Message handling of the program's exception base class.
#include "foundation/errors.h"

#include "platform/safesave.h"

Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}

Exception::Exception(const QString& format, long long value)
    : Exception(QString(format).replace(QStringLiteral("%d"), QString::number(value)))
{
}

QString errmsg::WriteError(const QIODevice& Stream)
{
    return DiskFull(Stream) ? DiskFullWriteError() : WriteError();
}
