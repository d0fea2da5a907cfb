// Tests of the protected picture container: layout, scrambler, round trip, padding, truncation.
#include "foundation/protectedpicture.h"

#include "foundation/errors.h"
#include "foundation/zipstream.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// One pixel in the last column of the last row differs from the rest, so a picture that comes back
// flipped or with its colours mixed up shows at pixel (2, 1).
QImage Sample()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(2, 1, qRgb(200, 100, 50));
    return image;
}

QByteArray Save(const TPVXImage& picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.SaveToStream(buffer);
    return buffer.data();
}

// Reading starts at offset from, so a test can put foreign bytes before the picture.
void Load(TPVXImage& picture, const QByteArray& bytes, qint64 from = 0)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(from);
    picture.LoadFromStream(buffer);
}

// Reads size bytes from offset at, lowest byte first; 0A 00 gives 10. The cast through uint8_t
// matters where char is signed: a byte of 0x80 would otherwise widen to 0xFFFFFF80 and set all the
// higher bits. The caller keeps at + size within the array and size at 4 or less.
uint32_t Le(const QByteArray& b, int at, int size)
{
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}

// The counterpart of the reader above: it writes the low size bytes and drops the rest. Le(5000,
// 2) gives 88 13, since 5000 is 0x1388.
QByteArray Le(uint32_t value, int size)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(char(uint8_t(value >> (8 * i))));
    return out;
}

// Builds a file by hand with the given paddings, the way another writer could.
QByteArray HandMade(uint8_t version, uint32_t seed, int padding, int headerPadding, const QByteArray& copyrightBytes,
                    int characters, const QByteArray& zlibBody)
{
    QByteArray header = Le(uint32_t(characters), 2) + copyrightBytes + Le(uint32_t(headerPadding), 2)
                        + QByteArray(headerPadding, 'm') + Le(uint32_t(zlibBody.size()), 4);
    QByteArray body = zlibBody;
    TPvxScrambler scrambler;
    // Seed and version go unscrambled into the first five bytes of the result, because a reader
    // needs both to set up the same scrambler.
    scrambler.Setup(seed, version);
    scrambler.Transform(header.data(), header.size(), TPvxScrambleMode::pmHeader);
    scrambler.Transform(body.data(), body.size(), TPvxScrambleMode::pmBody);
    // The header length stands after the padding, so its offset moves: with no padding it is at 9,
    // with five bytes at 14. The header padding of 'm' bytes is scrambled along with the header,
    // the outer padding of 'p' bytes is not.
    return QByteArray(1, char(version)) + Le(seed, 4) + Le(0, 2) + Le(uint32_t(padding), 2) + QByteArray(padding, 'p')
           + Le(uint32_t(header.size()), 2) + header + body;
}

// The BMP is built in memory first, as the container's body is the zlib stream of a whole BMP
// file, its file header included.
QByteArray ZlibBmp(const QImage& image)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    TMemoryZipStream zip;
    zip.Write(bmp.constData(), int32_t(bmp.size()));
    zip.Compress();
    return zip.Bytes();
}

} // namespace

TEST(ProtectedPicture, ScramblerUndoesItselfAndDependsOnKeyAndMode)
{
    const QByteArray plain = QByteArray("Kopf und Rumpf ").repeated(7);
    auto scramble = [&](uint32_t seed, uint8_t version, TPvxScrambleMode mode) {
        QByteArray data = plain;
        TPvxScrambler s;
        s.Setup(seed, version);
        s.Transform(data.data(), data.size(), mode);
        return data;
    };
    QByteArray once = scramble(42, 2, TPvxScrambleMode::pmBody);
    EXPECT_EQ(once.size(), plain.size());
    EXPECT_NE(once, plain);
    // A fresh scrambler with the same seed and version, applied a second time, gives the plain
    // text back, so one Transform serves both writing and reading.
    TPvxScrambler back;
    back.Setup(42, 2);
    back.Transform(once.data(), once.size(), TPvxScrambleMode::pmBody);
    EXPECT_EQ(once, plain);
    // Seed, version and mode are changed one at a time against the same base, so each must affect
    // the result by itself.
    EXPECT_NE(scramble(42, 2, TPvxScrambleMode::pmBody), scramble(43, 2, TPvxScrambleMode::pmBody));
    EXPECT_NE(scramble(42, 2, TPvxScrambleMode::pmBody), scramble(42, 1, TPvxScrambleMode::pmBody));
    EXPECT_NE(scramble(42, 2, TPvxScrambleMode::pmBody), scramble(42, 2, TPvxScrambleMode::pmHeader));
}

TEST(ProtectedPicture, WrittenLayout)
{
    TPVXImage picture;
    EXPECT_EQ(picture.Version(), 2);
    picture.SetImage(Sample());
    picture.SetCopyright("ABCDEFGHIJ");
    const QByteArray file = Save(picture);

    EXPECT_EQ(uint8_t(file[0]), 2);
    const uint32_t seed = Le(file, 1, 4);
    EXPECT_EQ(Le(file, 5, 2), 0u); // reserved
    EXPECT_EQ(Le(file, 7, 2), 0u); // padding length
    const uint32_t h = Le(file, 9, 2);
    EXPECT_EQ(h, 10u + 8u);
    // The header begins at 11: version 1, seed 4, reserved 2, padding length 2 and header length 2
    // bytes.
    QByteArray header = file.mid(11, h);
    QByteArray body = file.mid(11 + h);
    // The seed is the sum of header and body length, so the same content gives the same file each
    // time.
    EXPECT_EQ(seed, h + uint32_t(body.size()));

    TPvxScrambler scrambler;
    scrambler.Setup(seed, 2);
    scrambler.Transform(header.data(), header.size(), TPvxScrambleMode::pmHeader);
    // The length 14 is given because the text contains zero bytes, which would end it early. The
    // literal is split because "\x00A" would be read as a single hexadecimal escape.
    EXPECT_EQ(header.left(14), QByteArray("\x0A\x00"
                                          "A\0B\0C\0D\0E\0"
                                          "\x00\x00",
                                          14));
    EXPECT_EQ(Le(header, 14, 4), uint32_t(body.size()));
    scrambler.Transform(body.data(), body.size(), TPvxScrambleMode::pmBody);
    EXPECT_EQ(uint8_t(body[0]), 0x78); // a zlib stream ...
    TMemoryZipStream zip;
    zip.Write(body.constData(), int32_t(body.size()));
    // The bytes written are already compressed, so the stream is told their size and state before
    // it may inflate them.
    zip.SetCompSize(int32_t(body.size()));
    zip.SetCompressed(true);
    zip.Decompress(1 << 20);
    EXPECT_EQ(zip.Bytes().left(2), "BM"); // ... of a BMP file
}

TEST(ProtectedPicture, RoundTripKeepsPixelsCopyrightHalfAndVersion)
{
    for (uint8_t version : {uint8_t(1), uint8_t(2)}) {
        TPVXImage picture;
        picture.SetImage(Sample());
        picture.SetCopyright("ABCDEFGHIJ");
        picture.SetVersion(version);
        const QByteArray file = Save(picture);

        TPVXImage loaded;
        Load(loaded, file);
        EXPECT_EQ(loaded.Version(), version);
        EXPECT_EQ(loaded.Image().size(), QSize(3, 2));
        EXPECT_EQ(loaded.Image().pixel(2, 1), qRgb(200, 100, 50));
        // The count of ten is kept but only five characters are stored, so the text comes back at
        // its full length with zero characters in its second half.
        EXPECT_EQ(loaded.Copyright(), QString("ABCDE") + QString(5, QChar(0)));
        // This holds because the count survives loading, and with it the header length and the
        // seed derived from it.
        EXPECT_EQ(Save(loaded), file) << int(version); // saved again: the same bytes
    }
}

TEST(ProtectedPicture, ReadsPaddingAndFromTheCurrentPosition)
{
    // Three foreign bytes precede a picture with five bytes of outer and three of header padding.
    // The count of 4 goes with only two stored characters, "Hi", so two zero characters follow
    // them.
    const QByteArray file = QByteArray("xyz") + HandMade(2, 12345, 5, 3, QByteArray("H\0i\0", 4), 4, ZlibBmp(Sample()));
    TPVXImage picture;
    Load(picture, file, 3);
    EXPECT_EQ(picture.Copyright(), QString("Hi") + QString(2, QChar(0)));
    EXPECT_EQ(picture.Image().pixel(0, 0), qRgb(10, 20, 30));
}

TEST(ProtectedPicture, VersionAboveTwoIsRefused)
{
    TPVXImage picture;
    picture.SetImage(Sample());
    QByteArray file = Save(picture);
    // The version is the first byte and not scrambled, so it can be overwritten directly.
    file[0] = 3;
    TPVXImage other;
    try {
        Load(other, file);
        // Reached only if Load did not throw.
        ADD_FAILURE();
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "Eine PVX-Datei der Version 3 kann nicht gelesen werden!");
    }
    EXPECT_TRUE(other.Image().isNull());
}

TEST(ProtectedPicture, TruncatedAndForgedFilesAreErrorsAndChangeNothing)
{
    TPVXImage source;
    source.SetImage(Sample());
    const QByteArray file = Save(source);
    for (qsizetype length = 0; length < file.size(); ++length) {
        TPVXImage picture;
        EXPECT_THROW(Load(picture, file.left(length)), EStreamError) << length;
        EXPECT_TRUE(picture.Image().isNull());
        EXPECT_EQ(picture.Copyright(), TPVXImage::DefaultCopyright());
    }
    // Lengths that promise more than the file holds are refused before anything is allocated.
    QByteArray forged = HandMade(2, 7, 0, 0, {}, 0, QByteArray(4, 'z'));
    // Cuts off the four body bytes again, while the scrambled header still states them.
    forged = forged.left(forged.size() - 4);
    {
        // Body length field says 4, nothing follows.
        TPVXImage picture;
        EXPECT_THROW(Load(picture, forged), EReadError);
    }
    {
        // Copyright count beyond the header.
        const QByteArray bad = HandMade(2, 9, 0, 0, QByteArray(2, 'a'), 5000, QByteArray());
        TPVXImage picture;
        // A count of 5000 calls for 5000 bytes of text, but this header has ten bytes in all.
        EXPECT_THROW(Load(picture, bad), EReadError);
    }
    {
        // A body that is not zlib data.
        const QByteArray bad = HandMade(2, 9, 0, 0, {}, 0, QByteArray("kein zlib"));
        TPVXImage picture;
        EXPECT_THROW(Load(picture, bad), EZDecompressionError);
        EXPECT_TRUE(picture.Image().isNull());
    }
}

TEST(ProtectedPicture, TheBitmapHeaderBoundsTheInflating)
{
    // Compresses arbitrary bytes, so that the cases below are valid zlib streams and only what
    // they inflate to is wrong.
    auto zlib = [](const QByteArray& plain) {
        TMemoryZipStream zip;
        zip.Write(plain.constData(), int32_t(plain.size()));
        zip.Compress();
        return zip.Bytes();
    };
    // Builds the 14-byte file header and the 40-byte info header, hence the pixel offset of 54.
    // File and image size are left at 0. A negative height wraps when cast and is stored as two's
    // complement, -2 as FE FF FF FF, which in a BMP means rows from top to bottom.
    auto bitmapHeader = [](int32_t width, int32_t height, uint32_t bits) {
        const QByteArray info = Le(40, 4) + Le(uint32_t(width), 4) + Le(uint32_t(height), 4) + Le(1, 2) + Le(bits, 2)
                                + Le(0, 4) + Le(0, 4) + QByteArray(16, '\0');
        return QByteArray("BM") + Le(0, 4) + Le(0, 4) + Le(54, 4) + info;
    };
    const QString invalid = QStringLiteral("Bitmap ist ungültig");
    struct Case {
        const char* name;
        QByteArray plain;
        QString message; // EZDecompressionError when empty
    };
    // The second case states 20000 * 20000 * 4 = 1.6 billion bytes of pixels but supplies 1000, so
    // it must fail on the header's word alone. The last one states 54 + 4 * 4 * 4 = 118 bytes but
    // inflates to 200054, and there the inflating itself has to stop.
    const Case cases[] = {
        {"no bitmap", QByteArray("XY") + QByteArray(100000, '\0'), invalid},
        {"beyond the pixel cap", bitmapHeader(20000, 20000, 32) + QByteArray(1000, '\0'), invalid},
        {"no width", bitmapHeader(0, 5, 32), invalid},
        {"more bytes than the header states", bitmapHeader(4, 4, 32) + QByteArray(200000, '\0'), QString()},
    };
    for (const Case& c : cases) {
        TPVXImage picture;
        try {
            Load(picture, HandMade(2, 11, 0, 0, {}, 0, zlib(c.plain)));
            ADD_FAILURE() << c.name << " loaded";
        } catch (const EZDecompressionError&) {
            // An inflating error is right only for a case without a message; the handler below
            // compares the text of the other stream errors.
            EXPECT_TRUE(c.message.isEmpty()) << c.name;
        } catch (const EStreamError& error) {
            EXPECT_EQ(error.Message(), c.message) << c.name;
        }
        EXPECT_TRUE(picture.Image().isNull()) << c.name;
    }

    // Bitmaps with a palette and a top-down one still load.
    QImage indexed(5, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)});
    indexed.fill(1);
    // Index 2 is blue in the colour table, so the check after loading fails if the palette is lost
    // or shifted.
    indexed.setPixel(4, 2, 2);
    TPVXImage source;
    source.SetImage(indexed);
    TPVXImage loaded;
    Load(loaded, Save(source));
    EXPECT_EQ(loaded.Image().pixel(4, 2), qRgb(0, 0, 255));
    // Two by two pixels at 32 bits take the 16 bytes given here.
    const QByteArray topDown = bitmapHeader(2, -2, 32) + QByteArray::fromHex("0000ffff00ff00ffff0000ff000000ff");
    TPVXImage fromTopDown;
    Load(fromTopDown, HandMade(2, 13, 0, 0, {}, 0, zlib(topDown)));
    EXPECT_EQ(fromTopDown.Image().size(), QSize(2, 2));
}
