// Filer tests: the bytes a writer leaves, written by a function or by an object's Write, reading bytes back,
// and stored floats.
#pragma once

#include "foundation/filer.h"

#include "tests/common/test_support.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <functional>

namespace fwktest {

// The bytes write leaves through a writer with a buffer of bufSize bytes.
inline QByteArray written(const std::function<void(TWriter&)>& write, int bufSize = 1024)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer, bufSize);
        write(writer);
        writer.FlushBuffer();
    }
    return data;
}

// The bytes of object.Write(writer).
template <typename T>
requires requires(const T& object, TWriter& writer)
{
    object.Write(writer);
}
QByteArray written(const T& object)
{
    return written([&](TWriter& writer) { object.Write(writer); });
}

// Runs read on a reader over data (its own copy, so the caller's bytes stay as they are).
inline void readFrom(QByteArray data, const std::function<void(TReader&)>& read, int bufSize = 1024)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, bufSize);
    read(reader);
}

// A pipe-like stream that cannot be wound back; Consumed tells how many bytes were taken from it.
class TSequentialBytes : public QIODevice {
public:
    explicit TSequentialBytes(QByteArray data) : FData(std::move(data))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return FData.size() - FPos + QIODevice::bytesAvailable(); }
    qint64 Consumed() const { return FPos; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, FData.size() - FPos);
        std::memcpy(data, FData.constData() + FPos, size_t(n));
        FPos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FData;
    qint64 FPos = 0;
};

// Stored floats (tag 05 and the 80-bit extended form).
inline const QByteArray kFloat0 = hex("05 00 00 00 00 00 00 00 00 00 00");
inline const QByteArray kFloat02 = hex("05 00 00 00 00 00 CD CC CC FC 3F");
inline const QByteArray kFloatHalf = hex("05 00 00 00 00 00 00 00 80 FE 3F");
inline const QByteArray kFloat1 = hex("05 00 00 00 00 00 00 00 80 FF 3F");
inline const QByteArray kFloat2 = hex("05 00 00 00 00 00 00 00 80 00 40");
inline const QByteArray kFloat10 = hex("05 00 00 00 00 00 00 00 A0 02 40");
inline const QByteArray kFloat50 = hex("05 00 00 00 00 00 00 00 C8 04 40");
inline const QByteArray kFloat100 = hex("05 00 00 00 00 00 00 00 C8 05 40");

} // namespace fwktest
