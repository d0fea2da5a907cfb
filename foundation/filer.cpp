// Typed value reader and writer: tag choice, conversions, buffering and skipping.
#include "foundation/filer.h"

#include "foundation/errors.h"
#include "platform/codepage.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Deeper nesting than any stored object uses; it bounds the recursion that hostile input could steer.
constexpr int kMaxSkipDepth = 512;

// A power of two is stored with its format's bias added: 1.0 has exponent field 16383 in the
// 80-bit form and 1023 in a double. Converting between them swaps one bias for the other.
constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

// Goes byte by byte into the buffer, so out needs no alignment; the callers write at odd offsets,
// right behind the tag byte.
template <typename T>
void putLE(char* out, T value)
{
    qToLittleEndian(value, out);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 80-bit conversion

void DoubleToExtended(double value, uint8_t out[10])
{
    // Works on the bit pattern alone, so no rounding takes place: 53 significant bits always fit
    // into 64. For 1.0 the exponent field is 1023 and the fraction 0, which gives significand 2^63
    // and signExp 16383.
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = int((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);

    uint64_t significand = 0;
    uint16_t signExp = 0;
    if (exponent == 0x7FF) {
        if (fraction == 0) {
            significand = uint64_t(1) << 63;
            signExp = 0x7FFF | (negative ? 0x8000 : 0);
        } else {
            // Every NaN becomes the one negative quiet NaN, whatever it carried.
            significand = uint64_t(3) << 62;
            signExp = 0xFFFF;
        }
    } else if (exponent == 0 && fraction == 0) {
        // The significand stays 0; only the sign tells -0.0 from 0.0.
        signExp = negative ? 0x8000 : 0;
    } else if (exponent == 0) {
        // Subnormal: value = fraction * 2^-1074; normalise so that bit 63 is set.
        const int shift = std::countl_zero(fraction);
        // For the smallest subnormal, fraction 1, the shift is 63: the significand becomes 2^63
        // and the exponent field -1074 + 16383 = 15309, an ordinary normalised number in the wider
        // range.
        significand = fraction << shift;
        signExp = uint16_t(63 - 1074 - shift + kExtendedBias) | (negative ? 0x8000 : 0);
    } else {
        // A double leaves its leading 1 unstored, the 80-bit form keeps it in bit 63. The 52
        // fraction bits move up by 11 to lie directly below it.
        significand = (uint64_t(1) << 63) | (fraction << 11);
        signExp = uint16_t(exponent - kDoubleBias + kExtendedBias) | (negative ? 0x8000 : 0);
    }
    qToLittleEndian(significand, out);
    qToLittleEndian(signExp, out + 8);
}

// Rounds to the nearest double, ties to the even one. Values too large become infinity and values
// too small become zero, both with their sign kept. The result is put together from bits, so the
// rounding mode of the processor has no part in it.
double ExtendedToDouble(const uint8_t in[10])
{
    uint64_t significand = qFromLittleEndian<uint64_t>(in);
    const uint16_t signExp = qFromLittleEndian<uint16_t>(in + 8);
    const uint64_t sign = uint64_t(signExp >> 15) << 63;
    const int exponent = signExp & 0x7FFF;

    if (exponent == 0x7FFF) {
        // Bit 63 is masked out, so the maximum exponent with no other significand bits counts as
        // infinity whether or not the leading bit is set.
        if ((significand & ~(uint64_t(1) << 63)) == 0)
            return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
        // A NaN keeps its sign and the top of its payload and comes back quiet.
        const uint64_t payload = (significand >> 11) & ((uint64_t(1) << 52) - 1);
        // Bit 51 marks the NaN as quiet and also keeps the fraction from being 0, which would turn
        // the result into infinity.
        return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52) | (uint64_t(1) << 51) | payload);
    }
    if (significand == 0)
        return std::bit_cast<double>(sign);

    // value = significand * 2^e2; exponent 0 (a denormal) counts like exponent 1.
    int e2 = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
    // Moves the highest set bit to bit 63 and lowers e2 by the same amount, leaving the value
    // unchanged. Significand 0 has been dealt with above, so the shift is at most 63.
    const int lead = std::countl_zero(significand);
    significand <<= lead;
    e2 -= lead;
    int unbiased = e2 + 63; // value = 1.xxx * 2^unbiased

    if (unbiased > kDoubleBias)
        return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));

    // -1022 is the lowest exponent of a normal double; anything below goes to the subnormal
    // branch.
    if (unbiased >= 1 - kDoubleBias) {
        // Of 64 bits the top 53 are kept and the lower 11 decide the rounding, 0x400 being exactly
        // half. With rest 0x400 an even mant stays and an odd one goes up, so 2^52 + 1 becomes
        // 2^52 + 2.
        uint64_t mant = significand >> 11;
        const uint64_t rest = significand & 0x7FF;
        if (rest > 0x400 || (rest == 0x400 && (mant & 1)))
            ++mant;
        // Rounding up 53 set bits carries to 2^53. Halving it loses nothing, but the exponent
        // grows by one and may now pass the largest double, so it is tested again.
        if (mant == (uint64_t(1) << 53)) {
            mant >>= 1;
            ++unbiased;
            if (unbiased > kDoubleBias)
                return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
        }
        const uint64_t biased = uint64_t(unbiased + kDoubleBias);
        return std::bit_cast<double>(sign | (biased << 52) | (mant & ((uint64_t(1) << 52) - 1)));
    }

    // Subnormal result in units of 2^-1074: value = significand * 2^(e2 + 1074).
    const int shift = -(e2 + 1074); // at least 12 here
    // The significand is below 2^64, so after a shift of 65 or more less than half of the smallest
    // step is left, which rounds to zero.
    if (shift > 64)
        return std::bit_cast<double>(sign);
    // Shifting a 64-bit value by 64 is undefined in C++, so that case is spelled out: nothing is
    // kept and the whole significand is the rest. For 2^-1075 the rest equals half and mant is 0,
    // thus even, and the result is zero.
    uint64_t mant = shift == 64 ? 0 : significand >> shift;
    const uint64_t rest = shift == 64 ? significand : significand & ((uint64_t(1) << shift) - 1);
    const uint64_t half = uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && (mant & 1)))
        ++mant;
    // A carry into bit 52 gives the smallest normal number, which these bits encode as they stand.
    return std::bit_cast<double>(sign | mant);
}

// ---------------------------------------------------------------------------------------------
// TWriter

TWriter::TWriter(QIODevice* stream, int bufSize) : FStream(stream), FBuffer(qMax(bufSize, 16), Qt::Uninitialized) {}

// The stream must outlive the writer, as the last bytes go out here. An exception may not leave a
// destructor, so a caller who wants to see the error calls FlushBuffer first.
TWriter::~TWriter()
{
    try {
        FlushBuffer();
    } catch (...) {
        // A stream that fails here also fails its commit; the caller learns it there.
    }
}

void TWriter::FlushBuffer()
{
    if (FBufPos == 0)
        return;
    const qint64 count = FBufPos;
    // Reset before writing, so that after a failure the destructor does not send the same bytes a
    // second time.
    FBufPos = 0;
    // A short write is followed by one for the rest, which goes through or fails with the system's reason.
    for (qint64 done = 0; done < count;) {
        const qint64 written = FStream->write(FBuffer.constData() + done, count - done);
        // A result of 0 counts as failure too; otherwise the loop would never end.
        if (written <= 0)
            throw EWriteError(errmsg::WriteError(*FStream));
        done += written;
    }
}

qint64 TWriter::Position() const
{
    // Counts the bytes still waiting in the buffer, so it is the place where the next value will
    // begin.
    return FStream->pos() + FBufPos;
}

void TWriter::Write(const void* buffer, qint64 count)
{
    const char* data = static_cast<const char*>(buffer);
    while (count > 0) {
        // The buffer is emptied only when more bytes arrive, so a full one may stay unwritten
        // until the next call or the final flush. With a 16-byte buffer, 20 bytes are copied as
        // 16, flushed, then 4.
        if (FBufPos == FBuffer.size())
            FlushBuffer();
        const qint64 n = std::min<qint64>(count, FBuffer.size() - FBufPos);
        std::memcpy(FBuffer.data() + FBufPos, data, size_t(n));
        FBufPos += n;
        data += n;
        count -= n;
    }
}

void TWriter::WriteValue(TValueType value)
{
    const char tag = char(value);
    Write(&tag, 1);
}

void TWriter::WriteBoolean(bool value)
{
    WriteValue(value ? vaTrue : vaFalse);
}

// Takes the narrowest tag that holds the value: 127 takes 2 bytes with its tag, 128 takes 3, 32768
// takes 5. ReadInteger takes the first three forms; the 64-bit one is read by ReadInt64 and the
// methods that fall back on it.
void TWriter::WriteIntValue(int64_t value)
{
    char buf[9];
    if (value >= -128 && value <= 127) {
        buf[0] = char(vaInt8);
        buf[1] = char(int8_t(value));
        Write(buf, 2);
    } else if (value >= -32768 && value <= 32767) {
        buf[0] = char(vaInt16);
        putLE(buf + 1, int16_t(value));
        Write(buf, 3);
    } else if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        buf[0] = char(vaInt32);
        putLE(buf + 1, int32_t(value));
        Write(buf, 5);
    } else {
        buf[0] = char(vaInt64);
        putLE(buf + 1, int64_t(value));
        Write(buf, 9);
    }
}

void TWriter::WriteInteger(int32_t value)
{
    WriteIntValue(value);
}

void TWriter::WriteInteger(int64_t value)
{
    WriteIntValue(value);
}

void TWriter::WriteFloat(double value)
{
    uint8_t buf[11];
    buf[0] = vaExtended;
    DoubleToExtended(value, buf + 1);
    Write(buf, 11);
}

void TWriter::WriteSingle(float value)
{
    char buf[5];
    buf[0] = char(vaSingle);
    putLE(buf + 1, std::bit_cast<uint32_t>(value));
    Write(buf, 5);
}

void TWriter::WriteDouble(double value)
{
    char buf[9];
    buf[0] = char(vaDouble);
    putLE(buf + 1, std::bit_cast<uint64_t>(value));
    Write(buf, 9);
}

// The amount is a whole number of ten-thousandths: 12.34 is passed as 123400.
void TWriter::WriteCurrency(int64_t amountTimes10000)
{
    char buf[9];
    buf[0] = char(vaCurrency);
    putLE(buf + 1, amountTimes10000);
    Write(buf, 9);
}

void TWriter::WriteDate(double value)
{
    char buf[9];
    buf[0] = char(vaDate);
    putLE(buf + 1, std::bit_cast<uint64_t>(value));
    Write(buf, 9);
}

// Picks the shortest form by comparing UTF-8 bytes with two bytes per UTF-16 unit. "Grüße" has 5
// units and 7 bytes, fewer than 10, and goes out as UTF-8; "éé" has 2 units and 4 bytes and goes
// out as UTF-16.
void TWriter::WriteString(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    const qint64 units = value.size();
    char head[5];
    if (utf8.size() >= 2 * units) {
        // UTF-16 is no longer than UTF-8 here (this includes the empty text).
        head[0] = char(vaWString);
        // The count is in UTF-16 units, not bytes; the other string forms count bytes.
        putLE(head + 1, int32_t(units));
        Write(head, 5);
        QByteArray le(units * 2, Qt::Uninitialized);
        for (qint64 i = 0; i < units; ++i)
            putLE(le.data() + 2 * i, uint16_t(value.at(i).unicode()));
        Write(le.constData(), le.size());
        return;
    }
    // ReadString decodes vaString and vaLString with codepage::fromAnsi, so only plain ASCII text
    // may take these tags. Text with other characters needs the UTF-8 tag.
    const bool ascii = std::none_of(utf8.cbegin(), utf8.cend(), [](char c) { return uint8_t(c) >= 0x80; });
    if (!ascii) {
        head[0] = char(vaUTF8String);
        putLE(head + 1, int32_t(utf8.size()));
        Write(head, 5);
    } else if (utf8.size() <= 255) {
        head[0] = char(vaString);
        head[1] = char(uint8_t(utf8.size()));
        Write(head, 2);
    } else {
        head[0] = char(vaLString);
        putLE(head + 1, int32_t(utf8.size()));
        Write(head, 5);
    }
    Write(utf8.constData(), utf8.size());
}

void TWriter::WriteChar(QChar value)
{
    WriteString(QString(value));
}

void TWriter::WriteUtf8Short(const QByteArray& utf8)
{
    // The length is a single byte and counts UTF-8 bytes, not characters, so no more than 255
    // bytes can follow. No tag is written; ReadStr is the counterpart.
    const QByteArray cut = utf8.left(255);
    const char length = char(uint8_t(cut.size()));
    Write(&length, 1);
    Write(cut.constData(), cut.size());
}

// Five words have tags of their own and carry no text. They match in any case, so "TRUE" is read
// back by ReadIdent as "True".
void TWriter::WriteIdent(const QString& ident)
{
    if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        WriteValue(vaFalse);
    else if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        WriteValue(vaTrue);
    else if (ident.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        WriteValue(vaNull);
    else if (ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        WriteValue(vaNil);
    else {
        WriteValue(vaIdent);
        WriteUtf8Short(ident.toUtf8());
    }
}

void TWriter::WritePropName(const QString& name)
{
    WriteUtf8Short(name.toUtf8());
}

void TWriter::WriteListBegin()
{
    WriteValue(vaList);
}

void TWriter::WriteListEnd()
{
    // vaNull also serves as the end mark of lists, items and collections; EndOfList looks for it.
    WriteValue(vaNull);
}

// Each item is a list of property names and values with its own end mark, and one more end mark
// closes the collection. A null collection is written like an empty one.
void TWriter::WriteCollection(const TFilerCollection* collection)
{
    WriteValue(vaCollection);
    if (collection) {
        for (int i = 0; i < collection->Count(); ++i) {
            WriteListBegin();
            collection->Item(i).WriteProperties(*this);
            WriteListEnd();
        }
    }
    WriteListEnd();
}

void TWriter::WriteBinary(const QByteArray& data)
{
    char head[5];
    head[0] = char(vaBinary);
    putLE(head + 1, int32_t(data.size()));
    Write(head, 5);
    Write(data.constData(), data.size());
}

// ---------------------------------------------------------------------------------------------
// TReader

TReader::TReader(QIODevice* stream, int bufSize) : FStream(stream), FBuffer(qMax(bufSize, 16), Qt::Uninitialized) {}

TReader::~TReader()
{
    FlushBuffer();
}

void TReader::FlushBuffer()
{
    const qint64 unread = FBufEnd - FBufPos;
    // The stream has been read ahead of the reader. Winding it back by the unread bytes lets the
    // next user of the stream go on where the reader stopped.
    if (unread > 0)
        FStream->seek(FStream->pos() - unread);
    FBufPos = 0;
    FBufEnd = 0;
}

qint64 TReader::Position() const
{
    return FStream->pos() - (FBufEnd - FBufPos);
}

qint64 TReader::BytesLeft() const
{
    return (FBufEnd - FBufPos) + qMax<qint64>(FStream->bytesAvailable(), 0);
}

// Run before memory is allocated for a stored length, so that a damaged one fails here. Dividing
// the bytes left avoids the overflow a multiplication could bring: with 10 bytes left, 6 elements
// of 2 bytes fail because 6 > 5.
void TReader::CheckCount(qint64 count, qint64 elementSize) const
{
    if (count < 0)
        ReadError();
    // What is buffered settles most checks; the stream's size is a system call for a file.
    if (elementSize <= 0 || count <= (FBufEnd - FBufPos) / elementSize)
        return;
    if (count > BytesLeft() / elementSize)
        ReadError();
}

void TReader::PropValueError() const
{
    throw EReadError(errmsg::InvalidPropertyValue());
}

void TReader::ReadError() const
{
    throw EReadError(errmsg::ReadError());
}

void TReader::FillBuffer(qint64 wanted)
{
    // A sequential stream cannot be wound back, so it is never read ahead.
    const qint64 size = FStream->isSequential() ? qMin<qint64>(wanted, FBuffer.size()) : FBuffer.size();
    // Overwrites the buffer from its start, so it may be called only when everything in it has
    // been used up. The end of the stream counts as a read error.
    const qint64 got = FStream->read(FBuffer.data(), size);
    if (got <= 0)
        ReadError();
    FBufPos = 0;
    FBufEnd = got;
}

void TReader::Read(void* buffer, qint64 count)
{
    char* out = static_cast<char*>(buffer);
    while (count > 0) {
        if (FBufPos == FBufEnd && count >= FBuffer.size()) {
            // A block as large as the buffer (a picture's bytes) goes straight from the stream to its place.
            const qint64 got = FStream->read(out, count);
            if (got <= 0)
                ReadError();
            out += got;
            count -= got;
            continue;
        }
        if (FBufPos == FBufEnd)
            FillBuffer(count);
        // Takes what the buffer still holds and loops for the rest, so a value may span two
        // fillings. If the stream ends midway, the bytes copied so far are already in the caller's
        // memory.
        const qint64 n = std::min<qint64>(count, FBufEnd - FBufPos);
        std::memcpy(out, FBuffer.constData() + FBufPos, size_t(n));
        FBufPos += n;
        out += n;
        count -= n;
    }
}

QByteArray TReader::ReadBytes(qint64 count)
{
    CheckCount(count);
    QByteArray result(count, Qt::Uninitialized);
    Read(result.data(), count);
    return result;
}

uint8_t TReader::ReadByte()
{
    uint8_t b;
    Read(&b, 1);
    return b;
}

int32_t TReader::ReadInt32Raw()
{
    char buf[4];
    Read(buf, 4);
    return qFromLittleEndian<int32_t>(buf);
}

TValueType TReader::ReadValue()
{
    return TValueType(ReadByte());
}

TValueType TReader::NextValue()
{
    // Only looks: FBufPos stays put, so the same tag is returned again until ReadValue takes it.
    if (FBufPos == FBufEnd)
        FillBuffer(1);
    return TValueType(uint8_t(FBuffer.at(FBufPos)));
}

bool TReader::EndOfList()
{
    return NextValue() == vaNull;
}

void TReader::CheckValue(TValueType value)
{
    if (ReadValue() != value) {
        // Stepping back works because the buffer has at least 16 bytes, so a single byte is never
        // read past it. The whole unwanted value is then skipped, and a caller who catches the
        // error stands behind it.
        --FBufPos; // the tag just read is still in the buffer
        SkipValue();
        PropValueError();
    }
}

void TReader::ReadListBegin()
{
    CheckValue(vaList);
}

void TReader::ReadListEnd()
{
    CheckValue(vaNull);
}

bool TReader::ReadBoolean()
{
    switch (ReadValue()) {
    case vaFalse: return false;
    case vaTrue: return true;
    default: PropValueError();
    }
}

int32_t TReader::ReadInteger()
{
    char buf[4];
    switch (ReadValue()) {
    // The signed types extend the sign: a vaInt8 byte of 0xFF gives -1. A vaInt64 is refused even
    // when its value would fit.
    case vaInt8: Read(buf, 1); return int8_t(buf[0]);
    case vaInt16: Read(buf, 2); return qFromLittleEndian<int16_t>(buf);
    case vaInt32: Read(buf, 4); return qFromLittleEndian<int32_t>(buf);
    default: PropValueError();
    }
}

int64_t TReader::ReadInt64()
{
    if (NextValue() == vaInt64) {
        ReadValue();
        char buf[8];
        Read(buf, 8);
        return qFromLittleEndian<int64_t>(buf);
    }
    return ReadInteger();
}

// The number readers form a chain: ReadFloat tries its own tag and passes on to ReadDouble, then
// ReadInt64, then ReadInteger. Each thus accepts the narrower forms after it, and a tag none of
// them knows ends in ReadInteger's error.
double TReader::ReadFloat()
{
    if (NextValue() == vaExtended) {
        ReadValue();
        uint8_t buf[10];
        Read(buf, 10);
        return ExtendedToDouble(buf);
    }
    return ReadDouble();
}

double TReader::ReadDouble()
{
    if (NextValue() == vaDouble) {
        ReadValue();
        char buf[8];
        Read(buf, 8);
        return std::bit_cast<double>(qFromLittleEndian<uint64_t>(buf));
    }
    return double(ReadInt64());
}

// Falls back on whole numbers only; a vaDouble or vaExtended value is an error here.
float TReader::ReadSingle()
{
    if (NextValue() == vaSingle) {
        ReadValue();
        char buf[4];
        Read(buf, 4);
        return std::bit_cast<float>(qFromLittleEndian<uint32_t>(buf));
    }
    return float(ReadInt64());
}

// Returns ten-thousandths, as WriteCurrency takes them. A stored whole number is scaled to match,
// so 5 gives 50000.
int64_t TReader::ReadCurrency()
{
    if (NextValue() == vaCurrency) {
        ReadValue();
        char buf[8];
        Read(buf, 8);
        return qFromLittleEndian<int64_t>(buf);
    }
    // Wraps like the 64-bit arithmetic of the file's origin instead of overflowing.
    return int64_t(uint64_t(ReadInt64()) * 10000u);
}

double TReader::ReadDate()
{
    if (NextValue() == vaDate) {
        ReadValue();
        char buf[8];
        Read(buf, 8);
        return std::bit_cast<double>(qFromLittleEndian<uint64_t>(buf));
    }
    return double(ReadInt64());
}

QString TReader::ReadString()
{
    switch (ReadValue()) {
    case vaString: {
        const QByteArray bytes = ReadBytes(ReadByte());
        return codepage::fromAnsi(bytes);
    }
    case vaLString: {
        const QByteArray bytes = ReadBytes(ReadInt32Raw());
        return codepage::fromAnsi(bytes);
    }
    case vaUTF8String: {
        const QByteArray bytes = ReadBytes(ReadInt32Raw());
        return QString::fromUtf8(bytes);
    }
    case vaWString: {
        const int32_t units = ReadInt32Raw();
        // Checked in units of 2 bytes before anything is allocated; the product below is formed in
        // 64 bits, since twice an int32_t may not fit into one.
        CheckCount(units, 2);
        const QByteArray bytes = ReadBytes(qint64(units) * 2);
        QString result(units, Qt::Uninitialized);
        for (int32_t i = 0; i < units; ++i)
            result[i] = QChar(qFromLittleEndian<uint16_t>(bytes.constData() + 2 * i));
        return result;
    }
    default: PropValueError();
    }
}

QChar TReader::ReadChar()
{
    const QString text = ReadString();
    // Counts UTF-16 units, so a character stored as a surrogate pair is refused as well.
    if (text.size() > 1)
        PropValueError();
    // An empty text stands for the character 0.
    return text.isEmpty() ? QChar() : text.at(0);
}

QString TReader::ReadStr()
{
    const QByteArray bytes = ReadBytes(ReadByte());
    return QString::fromUtf8(bytes);
}

QString TReader::ReadIdent()
{
    switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaNull: return QStringLiteral("Null");
    case vaFalse: return QStringLiteral("False");
    case vaTrue: return QStringLiteral("True");
    case vaNil: return QStringLiteral("nil");
    default: PropValueError();
    }
}

QByteArray TReader::ReadBinary()
{
    CheckValue(vaBinary);
    return ReadBytes(ReadInt32Raw());
}

// The vaCollection tag must have been read by the caller; reading starts at the first item or the
// end mark.
void TReader::ReadCollection(TFilerCollection& collection)
{
    // The old items go only when there is at least one to read; an empty stored collection leaves
    // them in place.
    if (!EndOfList())
        collection.Clear();
    while (!EndOfList()) {
        const TValueType next = NextValue();
        if (next == vaInt8 || next == vaInt16 || next == vaInt32)
            ReadInteger(); // the order number is not used
        TFilerCollectionItem& item = collection.Add();
        ReadListBegin();
        while (!EndOfList()) {
            const QString name = ReadStr();
            // An item that answers false must not have read any of the value, because SkipValue
            // expects to find its tag next.
            if (!item.ReadProperty(name, *this))
                SkipValue();
        }
        ReadListEnd();
    }
    ReadListEnd();
}

void TReader::SkipBytes(qint64 count)
{
    CheckCount(count);
    const qint64 buffered = qMin(count, FBufEnd - FBufPos);
    FBufPos += buffered;
    count -= buffered;
    // What lies behind the buffer is passed by a seek where the stream allows one; the count was checked above.
    if (count > 0 && !FStream->isSequential()) {
        // Bytes left to skip here mean the buffer is used up, so the stream's own position is the
        // reader's and can be moved directly.
        if (!FStream->seek(FStream->pos() + count))
            ReadError();
        return;
    }
    char scratch[256];
    // A sequential stream cannot seek, so its bytes are read and thrown away in pieces.
    while (count > 0) {
        const qint64 n = qMin<qint64>(count, sizeof scratch);
        Read(scratch, n);
        count -= n;
    }
}

void TReader::SkipSetNames()
{
    for (;;) {
        // A set is a row of names, each behind its length byte, closed by a length of 0.
        const uint8_t length = ReadByte();
        if (length == 0)
            return;
        SkipBytes(length);
    }
}

void TReader::SkipProperty(int depth)
{
    SkipBytes(ReadByte());
    SkipValue(depth);
}

void TReader::SkipValue()
{
    SkipValue(0);
}

void TReader::SkipValue(int depth)
{
    // Each nested list or collection adds one to depth, so damaged data full of list tags ends in
    // an error instead of using up the stack.
    if (depth > kMaxSkipDepth)
        PropValueError();
    switch (ReadValue()) {
    case vaList:
        while (!EndOfList())
            SkipValue(depth + 1);
        // EndOfList only looks at the end mark; this takes it.
        ReadValue();
        break;
    case vaInt8: SkipBytes(1); break;
    case vaInt16: SkipBytes(2); break;
    case vaInt32:
    case vaSingle: SkipBytes(4); break;
    case vaExtended: SkipBytes(10); break;
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaDouble: SkipBytes(8); break;
    case vaString:
    case vaIdent: SkipBytes(ReadByte()); break;
    case vaBinary:
    case vaLString:
    case vaUTF8String: SkipBytes(ReadInt32Raw()); break;
    case vaWString: {
        const int32_t units = ReadInt32Raw();
        CheckCount(units, 2);
        SkipBytes(qint64(units) * 2);
        break;
    }
    case vaSet: SkipSetNames(); break;
    case vaCollection:
        while (!EndOfList()) {
            const TValueType next = NextValue();
            // An item may be preceded by an order number, which WriteCollection does not write but
            // ReadCollection accepts too.
            if (next == vaInt8 || next == vaInt16 || next == vaInt32)
                SkipValue(depth + 1);
            if (ReadValue() != vaList)
                PropValueError();
            while (!EndOfList())
                SkipProperty(depth + 1);
            // Two end marks are taken in turn: this one closes the item, the one after the loop
            // closes the collection.
            ReadValue();
        }
        ReadValue();
        break;
    default:
        // vaNull, vaFalse, vaTrue, vaNil and unknown tags are the tag alone.
        break;
    }
}
