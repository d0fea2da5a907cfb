// Tests of pictures, point arrays and colour arrays as filer values.
#include "drawing/images/imagefiler.h"

#include "foundation/filer.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

using fwktest::hex;
using fwktest::written;

namespace {

// The sides differ, 20 by 10, so a swapped width and height would show in the size checks. qRgb
// gives the pixels full alpha.
QImage Sample()
{
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(qRgb(0, 100, 200));
    return image;
}

} // namespace

// The picture's own kind and the requested kind are both ikUnknown, so WriteGPBitmap has no format
// to encode in and adds no byte. The integer 7 written after it makes this visible: the whole
// output is its tag 02 and its value 07.
TEST(ImageFiler, MemoryBitmapWithoutKindWritesNothing)
{
    const QByteArray bytes = written([](TWriter& w) {
        WriteGPBitmap(w, TDecodedImage{Sample(), ikUnknown}, ikUnknown);
        w.WriteInteger(int32_t(7));
    });
    EXPECT_EQ(bytes, hex("02 07"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    // A tag other than that of a picture gives no value and stays in the stream. ReadInteger then
    // still finds its own tag; had the tag been taken, the next read would start at the value
    // byte.
    EXPECT_FALSE(ReadGPBitmap(reader).has_value());
    EXPECT_EQ(reader.ReadInteger(), 7); // nothing consumed
}

// The value is laid out as tag 0A in byte 0, the length in bytes 1 to 4 and the encoded picture
// from byte 5 on. FF D8 FF is how a JPEG stream starts.
TEST(ImageFiler, JpegAtQualityFiftyReadsBackWithItsSize)
{
    const QByteArray bytes = written([](TWriter& w) { WriteGPBitmapAs(w, Sample(), ikJpeg, 50); });
    EXPECT_EQ(uint8_t(bytes[0]), 10);
    EXPECT_EQ(bytes.mid(5, 3), hex("FFD8FF"));
    // The length counts only the encoded bytes, so it is the whole value less the 5 bytes of tag
    // and length.
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 1), bytes.size() - 5);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    const auto image = ReadGPBitmap(reader);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Image.size(), QSize(20, 10));
    EXPECT_EQ(image->RawFormat, ikJpeg);

    // A picture of its own kind is written in that kind.
    const QByteArray own = written([&](TWriter& w) { WriteGPBitmap(w, *image, ikUnknown); });
    // With ikUnknown requested, the RawFormat found while reading decides the kind, here ikJpeg.
    // This is the counterpart of the first test, where the picture had no kind of its own either.
    EXPECT_EQ(own.mid(5, 3), hex("FFD8FF"));
}

// Unlike ReadGPBitmap, ReadGPImage takes the tag byte even when it is not a picture's. From 09 02
// 05 it uses up the 09, and the rest reads as the integer 5.
TEST(ImageFiler, ReadGPImageConsumesTheTagByte)
{
    QBuffer buffer;
    buffer.setData(hex("09 02 05"));
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    EXPECT_FALSE(ReadGPImage(reader).has_value());
    EXPECT_EQ(reader.ReadInteger(), 5);
}

TEST(ImageFiler, BadPictureValuesAreErrors)
{
    // The exception type separates content from stream faults. Five complete bytes that are no
    // picture give EImageError. A length of 2147483647 with one byte behind it, and a length field
    // cut to two of its four bytes, give EReadError.
    struct Case {
        const char* bytes;
        bool decodeError;
    };
    for (Case c : {Case{"0A 05000000 6B61707574", true}, Case{"0A FFFFFF7F 00", false}, Case{"0A 0400", false}}) {
        QBuffer buffer;
        buffer.setData(hex(c.bytes));
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        if (c.decodeError)
            EXPECT_THROW(ReadGPBitmap(reader), EImageError) << c.bytes;
        else
            EXPECT_THROW(ReadGPBitmap(reader), EReadError) << c.bytes;
    }
}

TEST(ImageFiler, ColourAndPointArraysAreByteExact)
{
    // 0xFF000000 is above the signed 32-bit maximum, so it is written as eight bytes under tag 13.
    // 0x00FFFFFF fits and takes four bytes under tag 04. Both are stored low byte first, after the
    // count 02 02.
    const TGPColors colors{0xFF000000u, 0x00FFFFFFu};
    const QByteArray colorBytes = written([&](TWriter& w) { WriteGPColors(w, colors); });
    EXPECT_EQ(colorBytes, hex("02 02  13 000000FF00000000  04 FFFFFF00"));

    // Coordinates are ten-byte extended values under tag 05. For 1.0 the top mantissa bit is set
    // and the exponent is 3FFF; for -0.0 only the sign bit in the last byte is set, so the bytes
    // show that the sign survives, which comparing the points could not.
    const TQPointFArray points{QPointF(1.0, -0.0)};
    const QByteArray pointBytes = written([&](TWriter& w) { WritePointFArray(w, points); });
    EXPECT_EQ(pointBytes, hex("02 01  05 0000000000000080FF3F  05 00000000000000000080"));

    QBuffer buffer;
    buffer.setData(colorBytes + pointBytes);
    buffer.open(QIODevice::ReadOnly);
    {
        TReader reader(&buffer);
        EXPECT_EQ(ReadGPColors(reader), colors);
        EXPECT_EQ(ReadPointFArray(reader), points);
    }
    // One writer taking both arrays must give the same bytes as two separate writers joined, so
    // neither array depends on what was written before it.
    EXPECT_EQ(written([&](TWriter& w) {
                  WriteGPColors(w, colors);
                  WritePointFArray(w, points);
              }),
              colorBytes + pointBytes);
}

TEST(ImageFiler, ArrayCountsAreCheckedBeforeAllocating)
{
    // The first count is 2147483647 with a single colour behind it, the second is -1. Both must
    // end in EReadError; reserving memory for such a count first would fail in another way or use
    // up memory.
    for (const char* bytes : {"04 FFFFFF7F 02 01", "04 FFFFFFFF"}) {
        QBuffer buffer;
        buffer.setData(hex(bytes));
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        EXPECT_THROW(ReadGPColors(reader), EReadError) << bytes;
    }
    QBuffer buffer;
    // The count bytes 00 00 00 01 are low byte first, so they mean 16777216 points, while only one
    // lone tag byte follows.
    buffer.setData(hex("04 00000001 05"));
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    EXPECT_THROW(ReadPointFArray(reader), EReadError);
}

TEST(ImageFiler, ImageValueIsTagCountBytesAndRoundTrips)
{
    // The expected value is put together by hand from a separate EncodeImage call, so the test
    // needs the encoder to give equal bytes for equal input. JPEG is left out of the second
    // writing because encoding decoded pixels again need not give the same bytes.
    for (TImageKind kind : {ikBmp, ikGif, ikTiff, ikPng, ikJpeg}) {
        const QByteArray encoded = EncodeImage(Sample(), kind, 100);
        const QByteArray value = written([&](TWriter& w) { WriteGPBitmapAs(w, Sample(), kind, 100); });
        QByteArray count(4, '\0');
        qToLittleEndian<int32_t>(int32_t(encoded.size()), count.data());
        EXPECT_EQ(value, hex("0A") + count + encoded) << int(kind);

        QBuffer buffer;
        buffer.setData(value);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        const auto image = ReadGPBitmap(reader);
        ASSERT_TRUE(image.has_value());
        if (kind != ikJpeg) { // lossless kinds: write, read, write gives the same bytes
            EXPECT_EQ(written([&](TWriter& w) { WriteGPBitmap(w, *image, ikUnknown); }), value) << int(kind);
        }
    }
}
