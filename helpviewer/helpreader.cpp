// Reader of the help file's data streams: filer values with every count checked against what remains.
#include "helpviewer/helpreader.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

#include <QIODevice>

namespace helpviewer {

void RaiseDamagedStream()
{
    throw EReadError(errmsg::ReadError());
}

THelpReader::THelpReader(QIODevice& stream, int bufferSize)
    : FReader(std::make_unique<TReader>(&stream, bufferSize))
{
}

THelpReader::~THelpReader() = default;

bool THelpReader::ReadBoolean()
{
    return FReader->ReadBoolean();
}

int THelpReader::ReadInteger()
{
    return FReader->ReadInteger();
}

QString THelpReader::ReadString()
{
    return FReader->ReadString();
}

qint64 THelpReader::Remaining() const
{
    return FReader->BytesLeft();
}

int THelpReader::ReadCount(int minBytesPerItem)
{
    const int count = ReadInteger();
    if (count <= 0)
        return 0;
    FReader->CheckCount(count, minBytesPerItem);
    return count;
}

} // namespace helpviewer
