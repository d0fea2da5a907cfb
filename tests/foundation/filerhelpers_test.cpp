// Font description and float array values: bytes, round trips and refused input.
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/filerhelpers.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <bit>
#include <functional>

using fwktest::hex;
using fwktest::written;

namespace {

// Takes the bytes by value because QBuffer works on a non-const QByteArray: the local copy leaves
// the caller's bytes untouched. The buffer is declared before the reader, so it is still alive
// when the reader is destroyed.
void read(QByteArray data, const std::function<void(TReader&)>& readValues)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, 1024);
    readValues(reader);
}

// Runs read and hands back the message of an EReadError. An empty string means nothing was thrown,
// so comparing with an expected message also fails when the input was accepted. Other exception
// types pass through to the test.
QString readErrorOf(const QByteArray& data, const std::function<void(TReader&)>& readValues)
{
    try {
        read(data, readValues);
    } catch (const EReadError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(FilerHelpers, FontBytesAndRoundTrip)
{
    TFontDesc font;
    font.Name = QStringLiteral("Arial");
    font.Size = 12;
    font.Color = 0x0000FF;
    font.Style = {fsBold, fsUnderline};
    // The expected bytes are tagged values: 06 05 is a string of length 5, 02 0C the size 12 in
    // one byte, 03 FF 00 the colour 255 in two bytes, low byte first, since 255 does not fit a
    // signed byte. The last two are flags, 09 for bold set and 08 for italic not set.
    const QByteArray bytes = written([&](TWriter& w) { WriteFont(w, font); });
    EXPECT_EQ(bytes.toHex(' '), (hex("06 05") + "Arial" + hex("02 0C 03 FF 00 09 08")).toHex(' '));

    TFontDesc back;
    // The charset is not in the stream, so a value set beforehand must survive ReadFont.
    back.Charset = 2;
    read(bytes, [&](TReader& r) { ReadFont(r, back); });
    EXPECT_EQ(back.Name, font.Name);
    EXPECT_EQ(back.Size, 12);
    EXPECT_EQ(back.Color, font.Color);
    EXPECT_EQ(back.Style, (TFontStyles{fsBold})); // underline is not stored
    EXPECT_EQ(back.Charset, 2);

    // A system colour has the top bit set and travels as a negative Integer.
    font.Color = 0x80000005;
    font.Style = {fsItalic, fsStrikeOut};
    const QByteArray system = written([&](TWriter& w) { WriteFont(w, font); });
    EXPECT_EQ(system.right(7), hex("04 05 00 00 80 08 09"));
    // back still holds fsBold from the first round, so this also shows that ReadFont replaces the
    // style instead of adding to it.
    read(system, [&](TReader& r) { ReadFont(r, back); });
    EXPECT_EQ(back.Color, 0x80000005u);
    EXPECT_EQ(back.Style, (TFontStyles{fsItalic}));
}

// The bytes form a complete font whose name carries tag 07 instead of 06, so the refusal comes
// from the tag and not from a short stream.
TEST(FilerHelpers, ReadFontRefusesAnIdentForTheName)
{
    TFontDesc font;
    EXPECT_EQ(readErrorOf(hex("07 05") + "Arial" + hex("02 0C 02 00 08 08"), [&](TReader& r) { ReadFont(r, font); }),
              QStringLiteral("Ungültiger Eigenschaftswert"));
}

TEST(FilerHelpers, SingleArraysKeepEveryExactValue)
{
    EXPECT_EQ(written([](TWriter& w) { WriteSingleArray(w, {}); }), hex("02 00"));
    // Starts with one element to prove that reading a zero count empties the array.
    TSingleDynArray values = {1.0f};
    read(hex("02 00"), [&](TReader& r) { ReadSingleArray(r, values); });
    EXPECT_TRUE(values.isEmpty());

    // Each element keeps its exact 32-bit value, subnormals and extremes included.
    const TSingleDynArray source = {0.1f, -3.3f, 1e-45f, 3.4028235e38f, -0.0f, 16777217.0f};
    const QByteArray bytes = written([&](TWriter& w) { WriteSingleArray(w, source); });
    // Two bytes for the count (02 06), then 11 per element: a tag and a 10-byte extended number,
    // which holds any single exactly.
    EXPECT_EQ(bytes.size(), 2 + 6 * 11);
    read(bytes, [&](TReader& r) { ReadSingleArray(r, values); });
    // Stops here on a wrong size, since the loop indexes both arrays. Bits are compared there
    // because -0.0f == 0.0f would hide a lost sign.
    ASSERT_EQ(values.size(), source.size());
    for (qsizetype i = 0; i < source.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(values[i]), std::bit_cast<uint32_t>(source[i])) << i;
}

// The refused counts are 2147483647 with two bytes behind it, FF read as -1, and 2 with a single
// element following. The 64-bit count is 4294967296, whose low 32 bits are zero: cutting it down
// would pass it off as an empty array.
TEST(FilerHelpers, SingleArrayCountsBeyondTheStreamAreRefused)
{
    TSingleDynArray values;
    const QString readError = QStringLiteral("Stream-Lesefehler");
    EXPECT_EQ(readErrorOf(hex("04 FF FF FF 7F 02 01"), [&](TReader& r) { ReadSingleArray(r, values); }), readError);
    EXPECT_EQ(readErrorOf(hex("02 FF"), [&](TReader& r) { ReadSingleArray(r, values); }), readError);
    EXPECT_EQ(readErrorOf(hex("02 02 02 01"), [&](TReader& r) { ReadSingleArray(r, values); }), readError);
    EXPECT_TRUE(values.isEmpty());
    // The count is an Integer: the 64-bit form is not accepted.
    EXPECT_EQ(readErrorOf(hex("13 00 00 00 00 01 00 00 00"), [&](TReader& r) { ReadSingleArray(r, values); }),
              QStringLiteral("Ungültiger Eigenschaftswert"));
}
