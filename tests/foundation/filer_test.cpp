// Value reader and writer: byte-exact encoding, acceptance rules, stream hand-over, hostile input.
#include "foundation/errors.h"
#include "foundation/filer.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

using fwktest::hex;
using fwktest::TSequentialBytes;
using fwktest::written;

namespace {

// Runs read on a reader over data and expects it to consume the bytes exactly.
void readAll(const QByteArray& data, const std::function<void(TReader&)>& read)
{
    // QBuffer needs a modifiable array, so the constant input is copied first.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    {
        // The reader lives in its own block because its destructor hands the bytes it read ahead
        // back to the stream; the check of buffer.pos() below holds only after that.
        TReader reader(&buffer, 1024);
        read(reader);
        // Position counts the bytes consumed, not those fetched, so a value left half read or an
        // extra byte taken shows up here.
        EXPECT_EQ(reader.Position(), data.size());
    }
    EXPECT_EQ(buffer.pos(), data.size());
}

// The message of the EReadError that read raises on data, or "" when none.
QString readError(const QByteArray& data, const std::function<void(TReader&)>& read)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, 1024);
    // Catches EReadError alone: another exception type escapes and fails the test instead of
    // passing as a message.
    try {
        read(reader);
    } catch (const EReadError& e) {
        return e.Message();
    }
    return QString();
}

// The two refusals are told apart by text: this one is for a value of the wrong kind or an invalid
// structure, including nesting that goes too deep. The next one is for data that ends too early or
// a length that does not fit the stream.
const QString kInvalid = QStringLiteral("Ungültiger Eigenschaftswert");
const QString kReadError = QStringLiteral("Stream-Lesefehler");

// Comparing the bits tells 0.0 from -0.0, which the == operator treats as equal.
uint64_t bitsOf(double d)
{
    return std::bit_cast<uint64_t>(d);
}

// One row of the encoding table. The writer and the reader are each checked against the same
// literal bytes, so an error made alike in both still shows.
struct EncodingCase {
    const char* name;
    std::function<void(TWriter&)> write;
    QByteArray bytes;
    std::function<void(TReader&)> read; // checks the value it reads
};

} // namespace

// Every value kind: written bytes, read value, and write → read → write gives the same bytes.
TEST(Filer, EncodingTable)
{
    // The two ASCII texts lie on either side of the one-byte length: 255 characters are written as
    // 06 FF, 300 as 0C with the four-byte length 2C 01 00 00. Other texts are UTF-8 under 14 or
    // UTF-16 under 12: "Größe" takes 7 bytes against 10 and goes out as UTF-8, while "ä" takes 2
    // either way and goes out as UTF-16. The count after 14 is in bytes, the one after 12 in
    // characters.
    const QString ascii300(300, QLatin1Char('x'));
    const QString ascii255(255, QLatin1Char('y'));
    // The smallest subnormal double, 2^-1074, is an ordinary number in the 80-bit form: its
    // exponent field is 16383 - 1074 = 15309, or 0x3BCD, stored low byte first as CD 3B.
    const double minSub = std::numeric_limits<double>::denorm_min();
    const double maxDbl = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();

    // Integers take the narrowest form that holds them, whatever the argument type: 127 is one
    // byte after 02, 128 needs two after 03, 32768 four after 04 and 2^31 eight after 13.
    // Multi-byte numbers are stored low byte first. A float is 05, eight bytes of significand and
    // two of sign and exponent, so 1.0 ends in 80 FF 3F. The two NaN cases give the same bytes, so
    // sign and payload of a NaN are lost.
    const std::vector<EncodingCase> cases = {
        {"Integer 0", [](TWriter& w) { w.WriteInteger(0); }, hex("02 00"),
         [](TReader& r) { EXPECT_EQ(r.ReadInteger(), 0); }},
        {"Integer 127", [](TWriter& w) { w.WriteInteger(127); }, hex("02 7F"),
         [](TReader& r) { EXPECT_EQ(r.ReadInteger(), 127); }},
        {"Integer -128", [](TWriter& w) { w.WriteInteger(-128); }, hex("02 80"),
         [](TReader& r) { EXPECT_EQ(r.ReadInteger(), -128); }},
        {"Integer 128", [](TWriter& w) { w.WriteInteger(128); }, hex("03 80 00"),
         [](TReader& r) { EXPECT_EQ(r.ReadInteger(), 128); }},
        {"Integer -129", [](TWriter& w) { w.WriteInteger(-129); }, hex("03 7F FF"),
         [](TReader& r) { EXPECT_EQ(r.ReadInteger(), -129); }},
        {"Integer 32768", [](TWriter& w) { w.WriteInteger(32768); }, hex("04 00 80 00 00"),
         [](TReader& r) { EXPECT_EQ(r.ReadInteger(), 32768); }},
        {"Integer min", [](TWriter& w) { w.WriteInteger(std::numeric_limits<int32_t>::min()); }, hex("04 00 00 00 80"),
         [](TReader& r) { EXPECT_EQ(r.ReadInteger(), std::numeric_limits<int32_t>::min()); }},
        {"Int64 5", [](TWriter& w) { w.WriteInteger(int64_t(5)); }, hex("02 05"),
         [](TReader& r) { EXPECT_EQ(r.ReadInt64(), 5); }},
        {"Int64 -40000", [](TWriter& w) { w.WriteInteger(int64_t(-40000)); }, hex("04 C0 63 FF FF"),
         [](TReader& r) { EXPECT_EQ(r.ReadInt64(), -40000); }},
        {"Int64 2^31", [](TWriter& w) { w.WriteInteger(int64_t(2147483648LL)); }, hex("13 00 00 00 80 00 00 00 00"),
         [](TReader& r) { EXPECT_EQ(r.ReadInt64(), 2147483648LL); }},
        {"Int64 -2^31-1", [](TWriter& w) { w.WriteInteger(int64_t(-2147483649LL)); }, hex("13 FF FF FF 7F FF FF FF FF"),
         [](TReader& r) { EXPECT_EQ(r.ReadInt64(), -2147483649LL); }},
        {"Boolean",
         [](TWriter& w) {
             // A boolean is its tag alone, 09 for true and 08 for false, with no byte after it.
             w.WriteBoolean(true);
             w.WriteBoolean(false);
         },
         hex("09 08"),
         [](TReader& r) {
             EXPECT_TRUE(r.ReadBoolean());
             EXPECT_FALSE(r.ReadBoolean());
         }},
        {"Float 1", [](TWriter& w) { w.WriteFloat(1.0); }, hex("05 00 00 00 00 00 00 00 80 FF 3F"),
         [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 1.0); }},
        {"Float -2.5", [](TWriter& w) { w.WriteFloat(-2.5); }, hex("05 00 00 00 00 00 00 00 A0 00 C0"),
         [](TReader& r) { EXPECT_EQ(r.ReadFloat(), -2.5); }},
        {"Float single widened", [](TWriter& w) { w.WriteFloat(0.1f); }, hex("05 00 00 00 00 00 CD CC CC FB 3F"),
         [](TReader& r) { EXPECT_EQ(float(r.ReadFloat()), 0.1f); }},
        {"Float +0", [](TWriter& w) { w.WriteFloat(0.0); }, hex("05 00 00 00 00 00 00 00 00 00 00"),
         [](TReader& r) { EXPECT_EQ(bitsOf(r.ReadFloat()), bitsOf(0.0)); }},
        {"Float -0", [](TWriter& w) { w.WriteFloat(-0.0); }, hex("05 00 00 00 00 00 00 00 00 00 80"),
         [](TReader& r) { EXPECT_EQ(bitsOf(r.ReadFloat()), bitsOf(-0.0)); }},
        {"Float smallest subnormal", [=](TWriter& w) { w.WriteFloat(minSub); }, hex("05 00 00 00 00 00 00 00 80 CD 3B"),
         [=](TReader& r) { EXPECT_EQ(r.ReadFloat(), minSub); }},
        {"Float largest", [=](TWriter& w) { w.WriteFloat(maxDbl); }, hex("05 00 F8 FF FF FF FF FF FF FE 43"),
         [=](TReader& r) { EXPECT_EQ(r.ReadFloat(), maxDbl); }},
        {"Float +inf", [=](TWriter& w) { w.WriteFloat(inf); }, hex("05 00 00 00 00 00 00 00 80 FF 7F"),
         [=](TReader& r) { EXPECT_EQ(r.ReadFloat(), inf); }},
        {"Float -inf", [=](TWriter& w) { w.WriteFloat(-inf); }, hex("05 00 00 00 00 00 00 00 80 FF FF"),
         [=](TReader& r) { EXPECT_EQ(r.ReadFloat(), -inf); }},
        {"Float NaN", [](TWriter& w) { w.WriteFloat(std::numeric_limits<double>::quiet_NaN()); },
         hex("05 00 00 00 00 00 00 00 C0 FF FF"), [](TReader& r) { EXPECT_TRUE(std::isnan(r.ReadFloat())); }},
        {"Float negative NaN with payload",
         [](TWriter& w) { w.WriteFloat(std::bit_cast<double>(uint64_t(0xFFF0000000001234))); },
         hex("05 00 00 00 00 00 00 00 C0 FF FF"), [](TReader& r) { EXPECT_TRUE(std::isnan(r.ReadFloat())); }},
        {"Single", [](TWriter& w) { w.WriteSingle(1.5f); }, hex("0F 00 00 C0 3F"),
         [](TReader& r) { EXPECT_EQ(r.ReadSingle(), 1.5f); }},
        {"Double", [](TWriter& w) { w.WriteDouble(1.0); }, hex("15 00 00 00 00 00 00 F0 3F"),
         [](TReader& r) { EXPECT_EQ(r.ReadDouble(), 1.0); }},
        {"Currency 1.5", [](TWriter& w) { w.WriteCurrency(15000); }, hex("10 98 3A 00 00 00 00 00 00"),
         [](TReader& r) { EXPECT_EQ(r.ReadCurrency(), 15000); }},
        {"Date", [](TWriter& w) { w.WriteDate(36526.5); }, hex("11 00 00 00 00 D0 D5 E1 40"),
         [](TReader& r) { EXPECT_EQ(r.ReadDate(), 36526.5); }},
        {"String empty", [](TWriter& w) { w.WriteString(QString()); }, hex("12 00 00 00 00"),
         [](TReader& r) { EXPECT_EQ(r.ReadString(), QString()); }},
        {"String abc", [](TWriter& w) { w.WriteString(QStringLiteral("abc")); }, hex("06 03 61 62 63"),
         [](TReader& r) { EXPECT_EQ(r.ReadString(), QStringLiteral("abc")); }},
        {"String 255 ASCII", [=](TWriter& w) { w.WriteString(ascii255); }, hex("06 FF") + QByteArray(255, 'y'),
         [=](TReader& r) { EXPECT_EQ(r.ReadString(), ascii255); }},
        {"String 300 ASCII", [=](TWriter& w) { w.WriteString(ascii300); }, hex("0C 2C 01 00 00") + QByteArray(300, 'x'),
         [=](TReader& r) { EXPECT_EQ(r.ReadString(), ascii300); }},
        {"String Größe", [](TWriter& w) { w.WriteString(QStringLiteral("Größe")); },
         hex("14 07 00 00 00 47 72 C3 B6 C3 9F 65"),
         [](TReader& r) { EXPECT_EQ(r.ReadString(), QStringLiteral("Größe")); }},
        {"String ä", [](TWriter& w) { w.WriteString(QStringLiteral("ä")); }, hex("12 01 00 00 00 E4 00"),
         [](TReader& r) { EXPECT_EQ(r.ReadString(), QStringLiteral("ä")); }},
        {"String euro", [](TWriter& w) { w.WriteString(QStringLiteral("€")); }, hex("12 01 00 00 00 AC 20"),
         [](TReader& r) { EXPECT_EQ(r.ReadString(), QStringLiteral("€")); }},
        {"Char", [](TWriter& w) { w.WriteChar(QLatin1Char('x')); }, hex("06 01 78"),
         [](TReader& r) { EXPECT_EQ(r.ReadChar(), QLatin1Char('x')); }},
        {"Ident", [](TWriter& w) { w.WriteIdent(QStringLiteral("taLeftJustify")); },
         hex("07 0D") + QByteArray("taLeftJustify"),
         [](TReader& r) { EXPECT_EQ(r.ReadIdent(), QStringLiteral("taLeftJustify")); }},
        {"Ident keywords",
         [](TWriter& w) {
             // Four words are written as a bare tag in any spelling: false as 08, true as 09, null
             // as 00 and nil as 0D.
             w.WriteIdent(QStringLiteral("FALSE"));
             w.WriteIdent(QStringLiteral("true"));
             w.WriteIdent(QStringLiteral("null"));
             w.WriteIdent(QStringLiteral("NIL"));
         },
         hex("08 09 00 0D"),
         [](TReader& r) {
             // The tag does not hold the spelling, so reading gives one fixed form: "FALSE" comes
             // back as "False" and "NIL" as "nil".
             EXPECT_EQ(r.ReadIdent(), QStringLiteral("False"));
             EXPECT_EQ(r.ReadIdent(), QStringLiteral("True"));
             EXPECT_EQ(r.ReadIdent(), QStringLiteral("Null"));
             EXPECT_EQ(r.ReadIdent(), QStringLiteral("nil"));
         }},
        {"Ident cut at 255 bytes", [](TWriter& w) { w.WriteIdent(QString(300, QLatin1Char('i'))); },
         hex("07 FF") + QByteArray(255, 'i'),
         [](TReader& r) { EXPECT_EQ(r.ReadIdent(), QString(255, QLatin1Char('i'))); }},
        {"Binary", [](TWriter& w) { w.WriteBinary(hex("01 02 03")); }, hex("0A 03 00 00 00 01 02 03"),
         [](TReader& r) { EXPECT_EQ(r.ReadBinary(), hex("01 02 03")); }},
        {"List",
         [](TWriter& w) {
             // A list has no count: it runs from the tag 01 to the terminator 00, so each
             // WriteListBegin needs its WriteListEnd.
             w.WriteListBegin();
             w.WriteInteger(1);
             w.WriteListEnd();
         },
         hex("01 02 01 00"),
         [](TReader& r) {
             r.ReadListBegin();
             // EndOfList looks at the next tag without consuming it, which is why ReadListEnd is
             // still needed after it returned true.
             EXPECT_FALSE(r.EndOfList());
             EXPECT_EQ(r.ReadInteger(), 1);
             EXPECT_TRUE(r.EndOfList());
             r.ReadListEnd();
         }},
        {"Raw bytes", [](TWriter& w) { w.Write("\x01\xFF", 2); }, hex("01 FF"),
         [](TReader& r) {
             // Raw bytes carry neither tag nor length, so the code that reads them must know how
             // many there are.
             char b[2];
             r.Read(b, 2);
             EXPECT_EQ(QByteArray(b, 2), hex("01 FF"));
         }},
    };

    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = written(c.write);
        // Compared as spaced hex text, so that a mismatch prints legible bytes.
        EXPECT_EQ(bytes.toHex(' '), c.bytes.toHex(' '));
        // Reads the expected bytes, not the written ones, so that a fault in the writer does not
        // hide or cause one in the reader.
        readAll(c.bytes, c.read);
        // Writing what was read gives the same bytes: the readers above check values, this checks forms.
        EXPECT_EQ(written(c.write), bytes);
    }
}

// What each reader accepts besides its own form, and what it refuses.
TEST(Filer, ReaderAcceptsEveryNarrowerEncoding)
{
    struct Accepts {
        const char* name;
        QByteArray bytes;
        std::function<void(TReader&)> read;
    };
    // Narrower integers are widened with their sign: 02 FF read as a 64-bit value is -1, not 255.
    // Currency is counted in ten-thousandths, so the integer 3 becomes 30000. In a string with tag
    // 06 the bytes above 7F are Windows-1252, where 80 is the euro sign and E4 is ä. An empty text
    // read as a character gives the null character.
    const std::vector<Accepts> accepted = {
        {"Int64 of Int8 sign-extended", hex("02 FF"), [](TReader& r) { EXPECT_EQ(r.ReadInt64(), -1); }},
        {"Int64 of Int16 sign-extended", hex("03 00 80"), [](TReader& r) { EXPECT_EQ(r.ReadInt64(), -32768); }},
        {"Float of Integer", hex("02 03"), [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 3.0); }},
        {"Float of Double", hex("15 00 00 00 00 00 00 F0 3F"), [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 1.0); }},
        {"Float of Int64", hex("13 00 00 00 00 01 00 00 00"),
         [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 4294967296.0); }},
        {"Double of Integer", hex("03 E8 03"), [](TReader& r) { EXPECT_EQ(r.ReadDouble(), 1000.0); }},
        {"Single of Integer", hex("02 07"), [](TReader& r) { EXPECT_EQ(r.ReadSingle(), 7.0f); }},
        {"Currency of Integer", hex("02 03"), [](TReader& r) { EXPECT_EQ(r.ReadCurrency(), 30000); }},
        {"Date of Integer days", hex("02 02"), [](TReader& r) { EXPECT_EQ(r.ReadDate(), 2.0); }},
        {"String of ANSI bytes", hex("06 02 80 E4"),
         [](TReader& r) { EXPECT_EQ(r.ReadString(), QStringLiteral("€ä")); }},
        {"String of LString", hex("0C 01 00 00 00 41"),
         [](TReader& r) { EXPECT_EQ(r.ReadString(), QStringLiteral("A")); }},
        {"String of UTF-8 ASCII", hex("14 01 00 00 00 41"),
         [](TReader& r) { EXPECT_EQ(r.ReadString(), QStringLiteral("A")); }},
        {"Char of WString", hex("12 01 00 00 00 E4 00"), [](TReader& r) { EXPECT_EQ(r.ReadChar(), QChar(0xE4)); }},
        {"Char of empty text", hex("06 00"), [](TReader& r) { EXPECT_EQ(r.ReadChar(), QChar()); }},
        {"Collection order number", hex("0E 02 00 01 00 00"), [](TReader& r) { r.SkipValue(); }},
    };
    for (const Accepts& a : accepted) {
        SCOPED_TRACE(a.name);
        // readAll also checks that the value was consumed to its last byte, which is the whole
        // test for the collection entry, since that one just skips.
        readAll(a.bytes, a.read);
    }

    struct Refuses {
        const char* name;
        QByteArray bytes;
        std::function<void(TReader&)> read;
        QString message;
    };
    // Lengths come from the data and must be checked before use. 0C FF FF FF 7F claims
    // 2,147,483,647 bytes where one is left, and FF FF FF FF is the length -1. The WString count
    // 0x40000000 looks positive, but at two bytes per character it means 2^31 bytes, which no
    // longer fits a signed 32-bit number. The rows of 100,000 equal tags must fail with the
    // message for invalid values, which means that the nesting limit stops them before the data
    // runs out.
    const std::vector<Refuses> refused = {
        {"Integer of Int64", hex("13 00 00 00 80 00 00 00 00"), [](TReader& r) { r.ReadInteger(); }, kInvalid},
        {"Integer of Float", hex("05 00 00 00 00 00 00 00 80 FF 3F"), [](TReader& r) { r.ReadInteger(); }, kInvalid},
        {"Boolean of Integer", hex("02 01"), [](TReader& r) { r.ReadBoolean(); }, kInvalid},
        {"Double of Extended", hex("05 00 00 00 00 00 00 00 80 FF 3F"), [](TReader& r) { r.ReadDouble(); }, kInvalid},
        {"Single of Double", hex("15 00 00 00 00 00 00 F0 3F"), [](TReader& r) { r.ReadSingle(); }, kInvalid},
        {"Single of Extended", hex("05 00 00 00 00 00 00 00 80 FF 3F"), [](TReader& r) { r.ReadSingle(); }, kInvalid},
        {"String of Ident", hex("07 01 41"), [](TReader& r) { r.ReadString(); }, kInvalid},
        {"String of Integer", hex("02 01"), [](TReader& r) { r.ReadString(); }, kInvalid},
        {"Char of two characters", hex("06 02 41 42"), [](TReader& r) { r.ReadChar(); }, kInvalid},
        {"Ident of String", hex("06 01 41"), [](TReader& r) { r.ReadIdent(); }, kInvalid},
        {"ListBegin of Integer", hex("02 01"), [](TReader& r) { r.ReadListBegin(); }, kInvalid},
        {"ListEnd of List", hex("01 00"), [](TReader& r) { r.ReadListEnd(); }, kInvalid},
        {"Binary of String", hex("06 01 41"), [](TReader& r) { r.ReadBinary(); }, kInvalid},
        {"empty stream", QByteArray(), [](TReader& r) { r.ReadInteger(); }, kReadError},
        {"NextValue at the end", QByteArray(), [](TReader& r) { r.NextValue(); }, kReadError},
        {"Int16 cut short", hex("03 80"), [](TReader& r) { r.ReadInteger(); }, kReadError},
        {"Extended cut short", hex("05 00 00 00"), [](TReader& r) { r.ReadFloat(); }, kReadError},
        {"String cut short", hex("06 05 41 42"), [](TReader& r) { r.ReadString(); }, kReadError},
        {"LString longer than the stream", hex("0C FF FF FF 7F 41"), [](TReader& r) { r.ReadString(); }, kReadError},
        {"LString negative length", hex("0C FF FF FF FF"), [](TReader& r) { r.ReadString(); }, kReadError},
        {"UTF8String longer than the stream", hex("14 00 00 00 10"), [](TReader& r) { r.ReadString(); }, kReadError},
        {"WString count beyond the stream", hex("12 00 00 00 40 41 00"), [](TReader& r) { r.ReadString(); },
         kReadError},
        {"WString negative count", hex("12 FE FF FF FF"), [](TReader& r) { r.ReadString(); }, kReadError},
        {"Binary longer than the stream", hex("0A 10 00 00 00 01"), [](TReader& r) { r.ReadBinary(); }, kReadError},
        {"Binary negative length", hex("0A 00 00 00 80"), [](TReader& r) { r.ReadBinary(); }, kReadError},
        {"Skip of a huge LString", hex("0C FF FF FF 7F"), [](TReader& r) { r.SkipValue(); }, kReadError},
        {"Skip of a huge WString", hex("12 FF FF FF 7F"), [](TReader& r) { r.SkipValue(); }, kReadError},
        {"Skip of an open list", hex("01 02 01"), [](TReader& r) { r.SkipValue(); }, kReadError},
        {"Skip of an open set", hex("0B 01 41"), [](TReader& r) { r.SkipValue(); }, kReadError},
        {"Skip of a collection item without list", hex("0E 02 00 02 00"), [](TReader& r) { r.SkipValue(); }, kInvalid},
        {"Skip of lists nested too deep", QByteArray(100000, '\x01'), [](TReader& r) { r.SkipValue(); }, kInvalid},
        {"Skip of collections nested too deep", QByteArray(100000, '\x0E'), [](TReader& r) { r.SkipValue(); },
         kInvalid},
    };
    for (const Refuses& c : refused) {
        SCOPED_TRACE(c.name);
        // The exact message is compared, so a cut value reported as an invalid kind, or the
        // reverse, fails too. An empty text here means that nothing was raised.
        EXPECT_EQ(readError(c.bytes, c.read), c.message);
    }
}

TEST(Filer, ReadIntegerOfA64BitValueFails)
{
    // 2^40 does not fit into 32 bits, so the writer has to choose the 64-bit form, which
    // ReadInteger refuses instead of cutting the value down.
    const QByteArray bytes = written([](TWriter& w) { w.WriteInteger(int64_t(1) << 40); });
    EXPECT_EQ(readError(bytes, [](TReader& r) { r.ReadInteger(); }), kInvalid);
}

// Every finite double survives the 80-bit form; the form itself matches the hardware's 80-bit type.
TEST(Filer, ExtendedRealsRoundTripEveryDouble)
{
    // The fixed seed makes a failing value turn up again on the next run.
    std::mt19937_64 random(7);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.1,
                                  1e308,
                                  -1e-308,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::bit_cast<double>(uint64_t(0x000FFFFFFFFFFFFF)),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // Each pass adds up to two values: 64 random bits taken as a double, and a number cut to
    // between 1 and 52 low bits. The cut clears sign and exponent, which leaves a subnormal or
    // zero.
    for (int i = 0; i < 20000; ++i) {
        const double d = std::bit_cast<double>(random());
        // NaN is left out because the 80-bit form does not keep its payload, so the bit comparison
        // below would fail for it.
        if (!std::isnan(d))
            values.push_back(d);
        // Subnormals of every length.
        values.push_back(std::bit_cast<double>(random() & ((uint64_t(1) << (1 + i % 52)) - 1)));
    }
    for (double d : values) {
        uint8_t ext[10];
        DoubleToExtended(d, ext);
        // Each double fits exactly into the longer significand, so the way there and back must
        // return the same bits, including the sign of zero.
        ASSERT_EQ(bitsOf(ExtendedToDouble(ext)), bitsOf(d)) << d;
#if defined(__x86_64__) && LDBL_MANT_DIG == 64
        // The conversion to long double is exact and serves as the reference. Ten bytes are
        // compared because the rest of the type is padding with no defined content.
        const long double hardware = d;
        ASSERT_EQ(std::memcmp(&hardware, ext, 10), 0) << d;
#endif
    }

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
    // Longer significands round to nearest even, also into the subnormal range and to infinity.
    for (int i = 0; i < 200000; ++i) {
        uint8_t ext[10];
        // The 80-bit form stores the leading 1 of the significand explicitly, so the top bit is
        // set to get a normal number.
        const uint64_t significand = random() | (uint64_t(1) << 63);
        // Gives exponents from -1100 to 1099 around the bias 16383. That goes past both ends of a
        // double, about -1074 and 1023, so some values vanish to zero and others overflow to
        // infinity. Odd passes also set the sign bit.
        const uint16_t exponent = uint16_t(16383 - 1100 + random() % 2200) | (i % 2 ? 0x8000 : 0);
        std::memcpy(ext, &significand, 8);
        std::memcpy(ext + 8, &exponent, 2);
        long double hardware;
        // Just ten bytes are copied in, so the padding is cleared first to leave no part of the
        // variable uninitialised.
        std::memset(&hardware, 0, sizeof hardware);
        std::memcpy(&hardware, ext, 10);
        // The compiler's own conversion from long double to double is the reference for the
        // rounding.
        ASSERT_EQ(bitsOf(ExtendedToDouble(ext)), bitsOf(double(hardware))) << double(hardware);
    }
#endif
}

// The writer keeps its bytes until it is flushed or destroyed; FlushBuffer lets raw bytes follow the values.
TEST(Filer, WriterHandsBytesOverOnFlushAndDestruction)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer, 1024);
        writer.WriteInteger(300);
        // The three bytes of the value 300 are still held by the writer, while Position below
        // already counts them.
        EXPECT_EQ(data.size(), 0);
        EXPECT_EQ(writer.Position(), 3);
        writer.FlushBuffer();
        EXPECT_EQ(data, hex("03 2C 01"));
        // Goes to the stream directly and therefore lands after the value just because FlushBuffer
        // ran before it. Without the flush, RAW would come first.
        buffer.write("RAW", 3);
        writer.WriteBoolean(true);
        // Three bytes of the integer, three raw bytes the writer did not write itself and one for
        // the boolean: Position follows the stream's own position.
        EXPECT_EQ(writer.Position(), 7);
    }
    // The last byte, 09, reaches the stream through the writer's destructor at the end of the
    // block.
    EXPECT_EQ(data, hex("03 2C 01") + "RAW" + hex("09"));

    // Values larger than the buffer pass through whole.
    const QString big(5000, QLatin1Char('z'));
    // The writer gets a buffer of 64 bytes for a text of 5,000, whose length is 0x1388. The
    // integer written next must still come after the text.
    const QByteArray bytes = written(
        [&](TWriter& w) {
            w.WriteString(big);
            w.WriteInteger(1);
        },
        64);
    EXPECT_EQ(bytes, hex("0C 88 13 00 00") + QByteArray(5000, 'z') + hex("02 01"));
}

// A stream that refuses bytes gives the plain message; a file on a disk without space (the always-full device,
// which any user may write to) says the disk is full, written through a buffer or not.
TEST(Filer, WriterReportsAStreamThatRefusesBytes)
{
    QByteArray data;
    QBuffer buffer(&data);
    // A QBuffer opened for reading refuses each write without any disk being involved, so its
    // message carries no reason.
    buffer.open(QIODevice::ReadOnly);
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QFile fullBuffered(QStringLiteral("/dev/full"));
    // With QFile's own buffer in between, a write can appear to succeed and fail when that buffer
    // is emptied, so the error may surface later than in the unbuffered case.
    ASSERT_TRUE(fullBuffered.open(QIODevice::WriteOnly));
    const std::pair<QIODevice*, const char*> cases[] = {
        {&buffer, "Stream-Schreibfehler"},
        {&full, "Stream-Schreibfehler: Der Datenträger ist voll."},
        {&fullBuffered, "Stream-Schreibfehler: Der Datenträger ist voll."},
    };
    for (const auto& [stream, message] : cases) {
        // Declared outside the try block, so its destructor runs after the error was caught. A
        // second exception from there would end the program, since destructors do not let
        // exceptions out by default.
        TWriter writer(stream, 1024);
        try {
            writer.WriteString(QString(100000, u'z'));
            writer.FlushBuffer();
            // Reached just when both calls returned normally, which means that the refused bytes
            // were lost without notice.
            ADD_FAILURE() << message << ": no error";
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(message));
        }
    }
}

// A destroyed or flushed reader leaves the stream right behind the last value consumed.
TEST(Filer, ReaderGivesBackWhatItReadAhead)
{
    QByteArray data(50000, '\0');
    // Sets the tag at every second byte and leaves the zero after it as the value, which makes
    // five integers of two bytes each.
    for (int i = 0; i < 5; ++i)
        data[2 * i] = char(vaInt8);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    {
        TReader reader(&buffer, 4096);
        for (int i = 0; i < 5; ++i)
            reader.ReadInteger();
        EXPECT_EQ(reader.Position(), 10);
        // The stream is a full buffer ahead of the reader at this point: 4,096 bytes fetched, 10
        // consumed. Code that used the stream directly now would start in the wrong place.
        EXPECT_EQ(buffer.pos(), 4096);
    }
    EXPECT_EQ(buffer.pos(), 10);

    // FlushBuffer between values: raw bytes read straight from the stream, then values again.
    QByteArray mixed = hex("02 07") + "IMG" + hex("06 01 41");
    QBuffer stream(&mixed);
    stream.open(QIODevice::ReadOnly);
    TReader reader(&stream, 1024);
    EXPECT_EQ(reader.ReadInteger(), 7);
    // Moves the stream back from the read-ahead to byte 2, right behind the integer, so that the
    // direct read below finds IMG.
    reader.FlushBuffer();
    EXPECT_EQ(stream.read(3), QByteArray("IMG"));
    EXPECT_EQ(reader.ReadString(), QStringLiteral("A"));
    // All eight bytes count, including the three that went past the reader, because it picks up
    // again from the stream's position after a flush.
    EXPECT_EQ(reader.Position(), mixed.size());
}

TEST(Filer, PeekingDoesNotMoveAndSkippingLandsBehindTheValue)
{
    // A nested list, then Integer 7.
    const QByteArray data = hex("01 01 02 05 00 06 01 61 00 02 07");
    readAll(data, [](TReader& r) {
        // Neither NextValue nor EndOfList consumes the tag it looks at, as the position 0 shows
        // afterwards.
        EXPECT_EQ(r.NextValue(), vaList);
        EXPECT_FALSE(r.EndOfList());
        EXPECT_EQ(r.Position(), 0);
        r.SkipValue();
        // The outer list takes nine bytes: its tag, four for the inner list 01 02 05 00, three for
        // the string and the terminator. A skip that stopped at the first 00 would end at 5.
        EXPECT_EQ(r.Position(), 9);
        EXPECT_EQ(r.ReadInteger(), 7);
    });

    // CheckValue skips the offending value before it raises.
    readAll(hex("06 02 41 42 02 07"), [](TReader& r) {
        // The four bytes of the string AB are consumed although the call fails, so a caller that
        // catches the error can go on with the next value.
        EXPECT_THROW(r.CheckValue(vaList), EReadError);
        EXPECT_EQ(r.Position(), 4);
        EXPECT_EQ(r.ReadInteger(), 7);
    });
}

TEST(Filer, SkipValueCoversEveryKind)
{
    // One value of each written form in a row. The kinds TWriter is not used for here are appended
    // as bytes: a set, which ends with an empty name, a collection with order numbers, and an
    // unknown tag.
    const QByteArray data = written([](TWriter& w) {
                                w.WriteInteger(1);
                                w.WriteInteger(1000);
                                w.WriteInteger(100000);
                                w.WriteInteger(int64_t(1) << 40);
                                w.WriteFloat(2.0);
                                w.WriteSingle(2.0f);
                                w.WriteDouble(2.0);
                                w.WriteCurrency(1);
                                w.WriteDate(1.0);
                                w.WriteString(QStringLiteral("abc"));
                                w.WriteString(QString(300, QLatin1Char('a')));
                                w.WriteString(QStringLiteral("ä"));
                                w.WriteString(QStringLiteral("Größe"));
                                w.WriteIdent(QStringLiteral("Ident"));
                                w.WriteIdent(QStringLiteral("nil"));
                                w.WriteBoolean(true);
                                w.WriteBinary(QByteArray(700, 'b'));
                                w.WriteListBegin();
                                w.WriteListBegin();
                                w.WriteListEnd();
                                w.WriteListEnd();
                                // A null collection is accepted and still yields one whole value,
                                // which the count of 22 below includes.
                                w.WriteCollection(nullptr);
                            })
                            + hex("0B 02 41 42 01 43 00")                // a set of two names
                            + hex("0E 02 01 01 01 41 02 05 00 01 00 00") // a collection of two items
                            + hex("FF");                                 // an unknown tag is the tag alone
    readAll(data, [](TReader& r) {
        int values = 0;
        while (r.BytesLeft() > 0) {
            r.SkipValue();
            ++values;
        }
        // Nested values count with their outer one, so the list pair is a single value. A skip
        // that ended too early or too late would change the count or raise an error.
        EXPECT_EQ(values, 22);
    });
}

namespace {

// A minimal collection item. It writes its properties as pairs of name and value, and reads them
// back by name in whatever order the stream has them.
struct TColumn : TFilerCollectionItem {
    QString Caption;
    int32_t Width = 50;
    void WriteProperties(TWriter& w) const override
    {
        w.WritePropName(QStringLiteral("Caption"));
        w.WriteString(Caption);
        w.WritePropName(QStringLiteral("Width"));
        w.WriteInteger(Width);
    }
    // False means that the name is unknown and that the reader was left untouched, which lets the
    // collection reader skip the value. On true the value must have been consumed completely.
    bool ReadProperty(const QString& name, TReader& r) override
    {
        if (name == QLatin1String("Caption"))
            Caption = r.ReadString();
        else if (name == QLatin1String("Width"))
            Width = r.ReadInteger();
        else
            return false;
        return true;
    }
};

struct TColumns : TFilerCollection {
    // Items are held by pointer, so the reference that Add returns stays valid when the vector
    // grows and moves its elements.
    std::vector<std::unique_ptr<TColumn>> Items;
    int Count() const override { return int(Items.size()); }
    const TFilerCollectionItem& Item(int index) const override { return *Items.at(size_t(index)); }
    void Clear() override { Items.clear(); }
    TFilerCollectionItem& Add() override { return *Items.emplace_back(std::make_unique<TColumn>()); }
};

} // namespace

TEST(Filer, CollectionsRoundTrip)
{
    TColumns columns;
    static_cast<TColumn&>(columns.Add()).Caption = QStringLiteral("A");
    static_cast<TColumn&>(columns.Add()).Width = 200;
    // After the collection tag 0E each item is a list, from 01 to 00, and a further 00 ends the
    // collection. The 07 before Caption and the 05 before Width are the lengths of the names,
    // which carry no tag. The second item shows the other forms: an empty caption as 12 with count
    // 0, and the width 200 in two bytes.
    const QByteArray golden = hex("0E"
                                  "01 07")
                              + "Caption" + hex("06 01 41 05") + "Width"
                              + hex("02 32 00"
                                    "01 07")
                              + "Caption" + hex("12 00 00 00 00 05") + "Width"
                              + hex("03 C8 00 00"
                                    "00");
    const QByteArray bytes = written([&](TWriter& w) { w.WriteCollection(&columns); });
    EXPECT_EQ(bytes.toHex(' '), golden.toHex(' '));

    TColumns read;
    read.Add(); // replaced, since the stream holds items
    readAll(bytes, [&](TReader& r) {
        // ReadCollection expects the tag to be consumed already, so the caller reads it first. The
        // inputs further down start behind the tag for the same reason.
        EXPECT_EQ(r.ReadValue(), vaCollection);
        r.ReadCollection(read);
    });
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Items[0]->Caption, QStringLiteral("A"));
    EXPECT_EQ(read.Items[1]->Width, 200);
    EXPECT_EQ(written([&](TWriter& w) { w.WriteCollection(&read); }), bytes);

    // An empty collection leaves the target alone; order numbers and unknown properties are passed over.
    readAll(hex("00"), [&](TReader& r) { r.ReadCollection(read); });
    EXPECT_EQ(read.Count(), 2);
    // The item starts with the order number 5 (02 05), then has the unknown property Tag with the
    // value 9, then Width with 7. The two old items are replaced by this one.
    readAll(hex("02 05 01 03") + "Tag" + hex("02 09 05") + "Width" + hex("02 07 00 00"),
            [&](TReader& r) { r.ReadCollection(read); });
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Items[0]->Width, 7);
}

TEST(Filer, SequentialStreamsAreNotReadAhead)
{
    // A sequential stream cannot take bytes back, so the reader must fetch no more than each value
    // needs, in spite of its 4,096-byte buffer. The values take 2 + 3 = 5 bytes, and the tail must
    // still be in the stream.
    TSequentialBytes stream(hex("02 07 03 00 01") + "tail");
    {
        TReader reader(&stream, 4096);
        EXPECT_EQ(reader.ReadInteger(), 7);
        EXPECT_EQ(reader.ReadInteger(), 256);
    }
    EXPECT_EQ(stream.Consumed(), 5);
    EXPECT_EQ(stream.read(4), QByteArray("tail"));
}

namespace {

// A file-like stream that counts how often its size is asked for.
class TSizeCountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    // QIODevice::size() is virtual, so calls made through the base class pointer that the reader
    // holds are counted as well.
    qint64 size() const override
    {
        ++SizeCalls;
        return QBuffer::size();
    }
    // Mutable because size() is const but has to count.
    mutable int SizeCalls = 0;
};

} // namespace

// Counts are checked against what is buffered first: the stream's size (a system call for a file) is asked only when
// a count reaches past the buffer, and such counts are still checked against the whole stream.
TEST(Filer, CountsWithinTheBufferDoNotAskTheStream)
{
    // 3,000 characters take 6,000 bytes, well past the 1,024-byte buffer, so here a count does
    // reach beyond what is buffered.
    const QString longText(3000, QChar(u'ä'));
    QByteArray bytes = written([&](TWriter& w) {
        for (int i = 0; i < 1000; ++i) {
            w.WriteString(QStringLiteral("Feld %1").arg(i));
            w.WriteBinary(QByteArray(20, char(i)));
        }
        w.WriteString(longText);
    });
    // The length is 0x1000, or 4,096, with a single byte behind it.
    bytes += hex("0A 00 10 00 00 01"); // a binary value claiming more than is left
    TSizeCountingBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, 1024);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(reader.ReadString(), QStringLiteral("Feld %1").arg(i));
        ASSERT_EQ(reader.ReadBinary(), QByteArray(20, char(i)));
    }
    EXPECT_EQ(reader.ReadString(), longText);
    // Saving size queries must not cost the check: the count goes past the buffer, and comparing
    // it with the whole stream then gives the error.
    EXPECT_THROW(reader.ReadBinary(), EReadError);
    // The buffer is filled about 40 times; a size query per count would be 2,000.
    EXPECT_LT(buffer.SizeCalls, 100);
}

// A file cut anywhere ends in the read error, also where a count reaches past the buffer (the file's size then
// decides), and a count claiming more than the file holds fails before anything is allocated.
TEST(Filer, TruncatedFilesEndInTheReadError)
{
    const QString longText(3000, QChar(u'ö'));
    const QByteArray whole = written([&](TWriter& w) {
        w.WriteString(QStringLiteral("Feld"));
        w.WriteBinary(QByteArray(300, 'b'));
        w.WriteString(longText);
        w.WriteInteger(7);
    });
    // Writes the bytes to a real file and reads the fixed sequence back. It returns the error's
    // message, an empty text when all went well, or "no file" when the temporary file could not be
    // prepared, which matches neither expectation.
    auto readFile = [&](const QByteArray& bytes) {
        QTemporaryFile file;
        if (!file.open() || file.write(bytes) != bytes.size() || !file.flush() || !file.seek(0))
            return QStringLiteral("no file");
        // Created after the file and therefore destroyed before it, so the file is still open when
        // the reader hands back its read-ahead.
        TReader reader(&file, 1024);
        try {
            EXPECT_EQ(reader.ReadString(), QStringLiteral("Feld"));
            EXPECT_EQ(reader.ReadBinary(), QByteArray(300, 'b'));
            EXPECT_EQ(reader.ReadString(), longText);
            EXPECT_EQ(reader.ReadInteger(), 7);
        } catch (const EReadError& e) {
            return e.Message();
        }
        return QString();
    };
    // The uncut data must pass first; otherwise the errors below would say nothing about the cuts.
    EXPECT_EQ(readFile(whole), QString());
    int cuts = 0;
    // Cuts at each byte up to 400, which covers the short string, the binary value and the header
    // of the long text, then at every 97th. The whole is 6,318 bytes long and the last cut, at
    // 6,317, leaves the final integer with its tag but no value.
    for (qsizetype cut = 0; cut < whole.size(); cut += cut < 400 ? 1 : 97, ++cuts)
        ASSERT_EQ(readFile(whole.left(cut)), kReadError) << "cut at " << cut;
    // The loop makes 462 cuts. The check guards against data that became so short that the loop
    // hardly ran.
    EXPECT_GT(cuts, 450);
    // A binary value claiming 2 GiB in a file of a few bytes.
    EXPECT_EQ(
        readFile(written([](TWriter& w) { w.WriteString(QStringLiteral("Feld")); }) + hex("0A FF FF FF 7F 00 00")),
        kReadError);
}

namespace {

// A file-like stream that counts the bytes it hands out.
class TReadCountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    qint64 Handed = 0;

protected:
    // QIODevice fetches data through this virtual, so each byte delivered passes here, while a
    // seek adds nothing.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = QBuffer::readData(data, maxSize);
        // A failed read returns -1, which must not lower the total.
        Handed += std::max<qint64>(n, 0);
        return n;
    }
};

} // namespace

// Blocks larger than the buffer (a picture's bytes) are read in place and skipped by a seek where the stream can go
// back, read through where it cannot; either way the reader stands behind them, and a block claiming more than is
// left is the read error before anything moves.
TEST(Filer, LargeBlocksAreReadWholeAndSkippedWithoutReading)
{
    QByteArray first(100000, Qt::Uninitialized), second(100000, Qt::Uninitialized);
    for (int i = 0; i < first.size(); ++i) {
        // The two blocks follow different patterns, so bytes taken from the wrong block or shifted
        // by one do not match. The cast keeps the low byte, so the pattern repeats after 256
        // bytes.
        first[i] = char(i * 7);
        second[i] = char(i * 13 + 1);
    }
    const QByteArray bytes = written([&](TWriter& w) {
        w.WriteInteger(7);
        // The blocks have no tag or length of their own. The reader has to ask for exactly 100,000
        // bytes, or the integer behind the block is not found.
        w.Write(first.constData(), first.size());
        w.WriteInteger(8);
        w.Write(second.constData(), second.size());
        w.WriteInteger(9);
        w.Write("tail", 4);
    });
    const auto readThrough = [&](QIODevice& stream) {
        TReader reader(&stream, 4096);
        EXPECT_EQ(reader.ReadInteger(), 7);
        EXPECT_EQ(reader.ReadBytes(first.size()), first);
        EXPECT_EQ(reader.ReadInteger(), 8);
        // The integer 9 read next proves that the skip ended exactly behind the block.
        reader.SkipBytes(second.size());
        EXPECT_EQ(reader.ReadInteger(), 9);
        // Four bytes are left and five are asked for. The failed call must not move the reader,
        // which the skip of exactly four after it confirms.
        EXPECT_THROW(reader.SkipBytes(5), EReadError);
        reader.SkipBytes(4);
        if (!stream.isSequential()) {
            EXPECT_EQ(reader.Position(), bytes.size());
        }
        EXPECT_THROW(reader.SkipBytes(1), EReadError);
    };
    QByteArray copy = bytes;
    TReadCountingBuffer file(&copy);
    file.open(QIODevice::ReadOnly);
    // Of the 200,010 bytes, the 100,000 skipped ones must not be handed out. The limit of 108,202
    // leaves room for two buffers of 4,096 bytes around the block.
    readThrough(file);
    // The skipped block was not read: what was handed out is the rest and at most a buffer's worth around it.
    EXPECT_LT(file.Handed, bytes.size() - second.size() + 2 * 4096);
    TSequentialBytes pipe(bytes);
    readThrough(pipe);
    // A stream that cannot seek has to deliver the skipped block too, so here the total is the
    // full length.
    EXPECT_EQ(pipe.Consumed(), bytes.size());
}
