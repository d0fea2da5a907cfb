// Reader of the help file's data streams: filer values with every count checked against what remains.
#include "helpviewer/helpreader.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

#include <QIODevice>

namespace helpviewer {

// Reads typed values from a stream through a TReader and holds the loading of a file to a memory
// budget. Counts are checked against the bytes left, then charged, before the caller allocates; a
// charge beyond the budget ends in the damaged-stream error.
void RaiseDamagedStream()
{
    throw EReadError(errmsg::ReadError());
}

void TLoadBudget::Charge(qint64 bytes)
{
    // Compared before subtracting, so FLeft never drops below zero; a negative charge gives
    // nothing back.
    if (bytes > FLeft)
        RaiseDamagedStream();
    FLeft -= std::max<qint64>(bytes, 0);
}

THelpReader::THelpReader(QIODevice& stream, int bufferSize) : FReader(std::make_unique<TReader>(&stream, bufferSize)) {}

THelpReader::THelpReader(QIODevice& stream, TLoadBudget& budget)
    : FReader(std::make_unique<TReader>(&stream, 2048)), FBudget(&budget)
{
    Charge(stream.size());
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

int THelpReader::ReadCount(int minBytesPerItem, int bytesPerItem)
{
    const int count = ReadInteger();
    if (count <= 0)
        return 0;
    FReader->CheckCount(count, minBytesPerItem);
    // Multiplied in 64 bits: 1,000,000 items of 3,000 bytes would overflow an int.
    Charge(qint64(count) * bytesPerItem);
    return count;
}

void THelpReader::Charge(qint64 bytes)
{
    // A reader built without a budget, by the buffer size constructor, charges nothing.
    if (FBudget)
        FBudget->Charge(bytes);
}

} // namespace helpviewer
