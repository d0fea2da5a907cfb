// Filer tests: the bytes a writer leaves, written by a function or by an object's Write, reading bytes back,
// and stored floats.
#pragma once

#include "foundation/filer.h"

#include "tests/common/test_support.h"

#include <QBuffer>
#include <QByteArray>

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
