// Reader of the help file's data streams: filer values with every count checked against what remains.
#pragma once

#include <QString>

#include <memory>

class QIODevice;
class TReader;

namespace helpviewer {

// The error every damaged or short data stream ends with.
[[noreturn]] void RaiseDamagedStream();

class THelpReader {
public:
    // The help file's streams are read with a 2048-byte buffer; the annotation file with 1024.
    explicit THelpReader(QIODevice& stream, int bufferSize = 2048);
    ~THelpReader();
    THelpReader(const THelpReader&) = delete;
    THelpReader& operator=(const THelpReader&) = delete;

    bool ReadBoolean();
    int ReadInteger();
    QString ReadString();

    // A count of records or values that follow. A negative count means none; a count larger than the bytes
    // left (each item takes at least minBytesPerItem) can only come from a damaged stream and is refused
    // before anything is allocated for it.
    int ReadCount(int minBytesPerItem = 1);
    qint64 Remaining() const;

    // Bounds the nesting of call lists inside macro parameters.
    int& Depth() { return FDepth; }

    TReader& Filer() { return *FReader; }

private:
    std::unique_ptr<TReader> FReader;
    int FDepth = 0;
};

} // namespace helpviewer
