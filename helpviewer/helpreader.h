// Reader of the help file's data streams: filer values with every count checked against what remains.
#pragma once

#include <QString>

#include <algorithm>
#include <memory>

class QIODevice;
class TReader;

namespace helpviewer {

// The error every damaged or short data stream ends with.
[[noreturn]] void RaiseDamagedStream();

// What opening one help file may cost in memory. The readers charge the data streams and every record before they
// allocate them; past the limit the file counts as damaged. The limit grows with the file: Base plus Factor times
// its size, so a few megabytes of tightly packed tiny records cannot claim gigabytes.
class TLoadBudget {
public:
    static constexpr qint64 Base = qint64(16) << 20;
    static constexpr qint64 Factor = 32;

    void Start(qint64 fileSize) { FLeft = Base + Factor * std::max<qint64>(fileSize, 0); }
    // Raises the damaged-stream error when the bytes are more than what is left.
    void Charge(qint64 bytes);
    qint64 Left() const { return FLeft; }

private:
    qint64 FLeft = Base;
};

// Memory one record of type T takes once read: the object with its heap block, and a slot in each pool that
// lists it.
template <typename T>
constexpr int RecordCost(int pools = 1)
{
    return int(sizeof(T)) + 16 + pools * int(sizeof(void*));
}

class THelpReader {
public:
    // The help file's streams are read with a 2048-byte buffer; the annotation file with 1024.
    explicit THelpReader(QIODevice& stream, int bufferSize = 2048);
    // A data stream of the help file being opened: the stream's bytes and its records are charged to the budget.
    THelpReader(QIODevice& stream, TLoadBudget& budget);
    ~THelpReader();
    THelpReader(const THelpReader&) = delete;
    THelpReader& operator=(const THelpReader&) = delete;

    bool ReadBoolean();
    int ReadInteger();
    QString ReadString();

    // A count of records or values that follow. A negative count means none; a count larger than the bytes
    // left (each item takes at least minBytesPerItem) can only come from a damaged stream and is refused
    // before anything is allocated for it. Each item costs bytesPerItem of the load budget.
    int ReadCount(int minBytesPerItem = 1, int bytesPerItem = 0);
    // Charges a record read one by one (lists ended by a flag) to the load budget.
    void Charge(qint64 bytes);
    qint64 Remaining() const;

    // Bounds the nesting of call lists inside macro parameters.
    int& Depth() { return FDepth; }

    TReader& Filer() { return *FReader; }

private:
    std::unique_ptr<TReader> FReader;
    TLoadBudget* FBudget = nullptr;
    int FDepth = 0;
};

} // namespace helpviewer
