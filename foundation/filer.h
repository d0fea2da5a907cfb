// Typed value reader and writer over byte streams: the encoding of every persisted object.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>

class QIODevice;
class TReader;
class TWriter;

// One tag byte before every value; the numbers are the file format.
enum TValueType : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// The 80-bit extended form of a double: 8 bytes significand (explicit integer bit), 2 bytes sign and exponent.
void DoubleToExtended(double value, uint8_t out[10]);
// Back to a double, rounded to nearest even where the significand is longer than 53 bits.
double ExtendedToDouble(const uint8_t in[10]);

// An item of a collection: writes its properties as (name, value) pairs and takes them back by name.
class TFilerCollectionItem {
public:
    virtual ~TFilerCollectionItem() = default;
    // Emits WritePropName (name) and one value per stored property.
    virtual void WriteProperties(TWriter& writer) const = 0;
    // Reads the value of the named property; False when the item has no such property (the value is skipped).
    virtual bool ReadProperty(const QString& name, TReader& reader) = 0;
};

// A collection as the filer sees it.
class TFilerCollection {
public:
    virtual ~TFilerCollection() = default;
    virtual int Count() const = 0;
    virtual const TFilerCollectionItem& Item(int index) const = 0;
    virtual void Clear() = 0;
    // Appends a new item with its defaults and returns it.
    virtual TFilerCollectionItem& Add() = 0;
};

// Writes values into an internal buffer; the buffer reaches the stream when full, on FlushBuffer
// and when the writer is destroyed. The writer does not own the stream.
class TWriter {
public:
    explicit TWriter(QIODevice* stream, int bufSize = 4096);
    // Flushes; a write error here is lost, so callers that must know call FlushBuffer first.
    ~TWriter();

    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    void WriteBoolean(bool value);
    void WriteInteger(int32_t value);
    void WriteInteger(int64_t value);
    void WriteFloat(double value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    // Currency is kept as the amount times 10000.
    void WriteCurrency(int64_t amountTimes10000);
    // Days since 30 December 1899, the fraction being the time of day.
    void WriteDate(double value);
    void WriteString(const QString& value);
    void WriteChar(QChar value);
    void WriteIdent(const QString& ident);
    void WriteListBegin();
    void WriteListEnd();
    void WriteValue(TValueType value);
    // The collection tag, each item as a list of its properties, the end mark.
    void WriteCollection(const TFilerCollection* collection);
    // vaBinary, the 4-byte count, the bytes.
    void WriteBinary(const QByteArray& data);
    // A property name inside a collection item: one length byte and at most 255 UTF-8 bytes.
    void WritePropName(const QString& name);
    // Raw bytes, no tag.
    void Write(const void* buffer, qint64 count);

    // Stream position plus the bytes still waiting in the buffer.
    qint64 Position() const;
    // Hands the buffer to the stream, so that raw bytes written to the stream follow the last value.
    // Raises EWriteError when the stream does not take all of it.
    void FlushBuffer();

private:
    void WriteIntValue(int64_t value);
    void WriteUtf8Short(const QByteArray& utf8);

    QIODevice* FStream;
    QByteArray FBuffer;
    qint64 FBufPos = 0;
};

// Reads values through a read-ahead buffer. Destroying the reader or calling FlushBuffer puts the
// stream right behind the last value consumed. The reader does not own the stream.
//
// Every length and count read is checked against the bytes the stream still holds before anything
// is allocated, so input of any shape ends in EReadError, never in a crash or a huge allocation.
class TReader {
public:
    explicit TReader(QIODevice* stream, int bufSize = 4096);
    ~TReader();

    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    bool ReadBoolean();
    int32_t ReadInteger();
    int64_t ReadInt64();
    double ReadFloat();
    float ReadSingle();
    double ReadDouble();
    int64_t ReadCurrency(); // amount times 10000
    double ReadDate();
    QString ReadString();
    QChar ReadChar();
    QString ReadIdent();
    void ReadListBegin();
    void ReadListEnd();
    TValueType ReadValue();
    TValueType NextValue();
    bool EndOfList();
    // Consumes the next tag; a different tag is skipped with its whole value and raises EReadError.
    void CheckValue(TValueType value);
    void SkipValue();
    // The items of a collection whose vaCollection tag the caller has already consumed, up to the end mark.
    void ReadCollection(TFilerCollection& collection);
    // vaBinary, the 4-byte count, the bytes.
    QByteArray ReadBinary();
    // A property name: one length byte and that many UTF-8 bytes.
    QString ReadStr();
    // Raw bytes, no tag.
    void Read(void* buffer, qint64 count);
    // Raw bytes after the count has been checked against what is left.
    QByteArray ReadBytes(qint64 count);
    // Passes over that many raw bytes, checked the same way.
    void SkipBytes(qint64 count);

    // Bytes left for this reader: the unread part of the buffer and of the stream.
    qint64 BytesLeft() const;
    // Raises "Stream-Lesefehler" unless count items of at least elementSize bytes each can still follow.
    void CheckCount(qint64 count, qint64 elementSize = 1) const;

    // Stream position minus the bytes read ahead and not consumed.
    qint64 Position() const;
    // Gives the read-ahead bytes back to the stream, so that it stands behind the last value read.
    void FlushBuffer();

private:
    uint8_t ReadByte();
    int32_t ReadInt32Raw();
    void FillBuffer(qint64 wanted);
    void SkipValue(int depth);
    void SkipSetNames();
    void SkipProperty(int depth);
    [[noreturn]] void PropValueError() const;
    [[noreturn]] void ReadError() const;

    QIODevice* FStream;
    QByteArray FBuffer;
    qint64 FBufPos = 0;
    qint64 FBufEnd = 0;
};
