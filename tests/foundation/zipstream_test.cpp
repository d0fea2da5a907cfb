// Tests of the in-memory zip stream: growth, compression state, saved form, bounded inflating.
#include "foundation/zipstream.h"

#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>

using fwktest::hex;

namespace {

// Opening the buffer write-only starts it empty, so the result holds exactly what one SaveToStream
// call wrote and can be compared byte for byte.
QByteArray Saved(const TMemoryZipStream& stream)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    stream.SaveToStream(buffer);
    return buffer.data();
}

// Writes at the stream's current position, so on a new stream the content starts at 0. The length
// goes through int32_t, which limits data to less than 2 GiB.
void Fill(TMemoryZipStream& stream, const QByteArray& data)
{
    stream.Write(data.constData(), int32_t(data.size()));
}

} // namespace

TEST(ZipStream, CapacityGrowsInSteps)
{
    TMemoryZipStream stream;
    const char one = 'x';
    stream.Write(&one, 1);
    EXPECT_EQ(stream.Size(), 1);
    EXPECT_EQ(stream.Capacity(), 8192);

    // One byte more than a step of 8192 takes a second step: 8193 bytes give a capacity of 2 *
    // 8192 = 16384.
    TMemoryZipStream big;
    Fill(big, QByteArray(8193, 'a'));
    EXPECT_EQ(big.Capacity(), 16384);
    // Clear gives up the block itself and not just the content, so the capacity falls to 0 along
    // with the size.
    big.Clear();
    EXPECT_EQ(big.Capacity(), 0);
    EXPECT_EQ(big.Size(), 0);
}

TEST(ZipStream, ReadWriteSeekAtTheEdges)
{
    TMemoryZipStream stream;
    Fill(stream, "hello");
    char buffer[16] = {};
    // Seeking past the end is allowed. At position 10 of 5 bytes a read finds nothing, while a
    // write extends the stream: one byte at offset 10 makes the size 11.
    stream.Seek(10, TSeekOrigin::soBeginning);
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_EQ(stream.Write("!", 1), 1);
    EXPECT_EQ(stream.Size(), 11);
    // Offsets from the end are negative to go back: 11 - 11 is position 0. The read asks for 16
    // bytes and gets the 11 that exist.
    stream.Seek(-11, TSeekOrigin::soEnd);
    EXPECT_EQ(stream.Read(buffer, 16), 11);
    EXPECT_EQ(QByteArray(buffer, 5), "hello");
    EXPECT_EQ(buffer[10], '!');
    // A negative position is kept, not raised to 0. Were it raised, the read below would return 1
    // instead of 0; the write is turned down in the same way.
    stream.Seek(-1, TSeekOrigin::soBeginning);
    EXPECT_EQ(stream.Read(buffer, 1), 0);
    EXPECT_EQ(stream.Write("x", 1), 0);
    // Shrinking below the position pulls the position back to the new end, here from 2 to 1.
    stream.Seek(2, TSeekOrigin::soBeginning);
    stream.SetSize(1);
    EXPECT_EQ(stream.Position(), 1);
}

TEST(ZipStream, CompressAndDecompressRestoreContent)
{
    const QByteArray text = QByteArray("Bilder im Speicher ").repeated(500);
    TMemoryZipStream stream;
    Fill(stream, text);
    stream.Compress();
    ASSERT_TRUE(stream.Compressed());
    const int32_t packedSize = stream.Size();
    EXPECT_LT(packedSize, text.size());
    // OrgSize keeps the inflated length while Size and CompSize give the packed one. A later
    // Decompress without an argument takes its bound from OrgSize.
    EXPECT_EQ(stream.OrgSize(), text.size());
    EXPECT_EQ(stream.CompSize(), packedSize);
    EXPECT_EQ(uint8_t(stream.Memory()[0]), 0x78); // zlib header
    stream.Compress();                            // a second call changes nothing
    EXPECT_EQ(stream.Size(), packedSize);
    stream.Decompress();
    EXPECT_FALSE(stream.Compressed());
    EXPECT_EQ(stream.Bytes(), text);
    stream.Decompress(); // not compressed: nothing
    EXPECT_EQ(stream.Bytes(), text);
}

TEST(ZipStream, EmptyStreamCompressesToEightBytes)
{
    TMemoryZipStream stream;
    stream.Compress();
    // Two header bytes, the empty deflate block 03 00, then the Adler-32 checksum of no data,
    // which is 1 with the high byte first.
    EXPECT_EQ(stream.Bytes(), hex("78 9C 03 00 00 00 00 01"));
    EXPECT_EQ(stream.OrgSize(), 0);
    // The saved form is the original size and the compressed size as little-endian 32-bit numbers,
    // one flag byte, then the content: 9 bytes before the data.
    EXPECT_EQ(Saved(stream), hex("00000000 08000000 01 789C030000000001"));
    stream.Decompress();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_FALSE(stream.Compressed());
}

TEST(ZipStream, SavedFormIsByteExactAndRoundTrips)
{
    TMemoryZipStream plain;
    Fill(plain, "abc");
    const QByteArray plainForm = Saved(plain);
    // For plain content the compressed size is 0 and the flag 00, so the length of the content
    // comes from the first number, 3.
    EXPECT_EQ(plainForm, hex("03000000 00000000 00 616263"));

    TMemoryZipStream packed;
    Fill(packed, "abc");
    packed.Compress();
    const QByteArray packedForm = Saved(packed);
    // The first number is still the original size, 3. The content now has the length given by the
    // second, 0x0B = 11 bytes.
    EXPECT_EQ(packedForm, hex("03000000 0B000000 01 789C4B4C4A0600024D0127"));

    for (const QByteArray& form : {plainForm, packedForm}) {
        QBuffer source;
        source.setData(form);
        source.open(QIODevice::ReadOnly);
        TMemoryZipStream loaded;
        loaded.LoadFromStream(source);
        // This has to come before Decompress, which would turn the packed stream into its plain
        // form.
        EXPECT_EQ(Saved(loaded), form); // write, read, write: identical
        loaded.Decompress();
        EXPECT_EQ(loaded.Bytes(), "abc");
    }
}

TEST(ZipStream, LoadReadsFromTheCurrentPosition)
{
    QBuffer source;
    source.setData(hex("AABBCC 02000000 00000000 00 7879 DD"));
    source.open(QIODevice::ReadOnly);
    source.seek(3);
    TMemoryZipStream stream;
    stream.LoadFromStream(source);
    EXPECT_EQ(stream.Bytes(), "xy");
    // Three bytes skipped, 9 of header and 2 of content leave the source at 14, in front of DD.
    // Loading must not read ahead, or data stored behind the stream would be lost to the next
    // reader.
    EXPECT_EQ(source.pos(), 3 + 9 + 2);
}

TEST(ZipStream, BadSavedFormsAreReadErrors)
{
    const char* cases[] = {
        "0300",                      // header cut short
        "05000000 00000000 00 6162", // content shorter than its size
        "FFFFFFFF 00000000 00",      // negative size
        "00000000 FFFFFF7F 01 789C", // huge compressed size: refused before allocating
    };
    for (const char* form : cases) {
        QBuffer source;
        source.setData(hex(form));
        source.open(QIODevice::ReadOnly);
        TMemoryZipStream stream;
        // Caught by hand instead of with EXPECT_THROW, so that the message can be compared too.
        try {
            stream.LoadFromStream(source);
            ADD_FAILURE() << form;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Stream-Lesefehler");
        }
        // A failed load leaves no block behind, even where the header was complete and only the
        // content too short.
        EXPECT_EQ(stream.Capacity(), 0) << form;
    }
}

TEST(ZipStream, DecompressionIsBoundedByTheStoredSize)
{
    TMemoryZipStream source;
    Fill(source, QByteArray(100000, 'z'));
    source.Compress();
    QByteArray form = Saved(source);
    // The first four bytes hold the original size, low byte first. 100000 is A0 86 01 00; changed
    // to 10 00 00 00 it states 16, while the packed data still inflates to 100000.
    form[0] = char(0x10); // claim 16 bytes only
    form[1] = form[2] = form[3] = 0;

    QBuffer buffer;
    buffer.setData(form);
    buffer.open(QIODevice::ReadOnly);
    TMemoryZipStream stream;
    stream.LoadFromStream(buffer);
    const QByteArray packed = stream.Bytes();
    EXPECT_THROW(stream.Decompress(), EZDecompressionError);
    EXPECT_TRUE(stream.Compressed()); // content and state unchanged
    EXPECT_EQ(stream.Bytes(), packed);
    // An explicit limit takes the place of the stored size, so the same data now inflates in full.
    // It also shows that the failed attempt left the content usable.
    stream.Decompress(100000);
    EXPECT_EQ(stream.Size(), 100000);
}

TEST(ZipStream, DamagedDataIsADecompressionError)
{
    TMemoryZipStream stream;
    Fill(stream, QByteArray(5000, 'q'));
    stream.Compress();
    const QByteArray packed = stream.Bytes();
    for (const QByteArray& bad : {packed.left(packed.size() / 2), QByteArray("not zlib at all")}) {
        TMemoryZipStream damaged;
        Fill(damaged, bad);
        // Puts raw bytes into the compressed state without calling Compress. Without the flag
        // Decompress would do nothing and not throw; the original size is not set here, hence the
        // explicit limit below.
        damaged.SetCompSize(int32_t(bad.size()));
        damaged.SetCompressed(true);
        EXPECT_THROW(damaged.Decompress(100000), EZDecompressionError);
        EXPECT_EQ(damaged.Bytes(), bad);
    }
}

TEST(ZipStream, FileRoundTrip)
{
    const QString path = fwktest::outputPath("zipstream-roundtrip.bin");
    TMemoryZipStream stream;
    Fill(stream, QByteArray("Datei ").repeated(100));
    stream.Compress();
    stream.SaveToFile(path);
    TMemoryZipStream loaded;
    loaded.LoadFromFile(path);
    // The compressed flag travels in the file, so the loaded stream knows that it has something to
    // inflate.
    loaded.Decompress();
    EXPECT_EQ(loaded.Bytes(), QByteArray("Datei ").repeated(100));
    EXPECT_THROW(loaded.LoadFromFile(path + ".missing"), EFOpenError);
}

TEST(ZipStream, StatedSizesBeyondTheLimitsAreRefusedBeforeInflating)
{
    TMemoryZipStream source;
    Fill(source, QByteArray(300000, 'r'));
    source.Compress();
    const QByteArray form = Saved(source);
    // Returns a copy of the saved form with another original size, written low byte first: 65537
    // becomes 01 00 01 00. The packed data and its own size stay as they were.
    auto withStatedSize = [&form](uint32_t size) {
        QByteArray forged = form;
        forged.replace(0, 4, hex("00 00 00 00"));
        for (int i = 0; i < 4; ++i)
            forged[i] = char(uint8_t(size >> (8 * i)));
        return forged;
    };
    // The third size below is one more than packed * MaxDeflateRatio + 65536, so it tests the
    // bound that depends on the stored bytes, not the fixed one.
    const int32_t packed = source.CompSize();
    // Beyond what the stream may hold, or beyond what the stored bytes can pack: refused, nothing changes.
    for (const uint32_t size : {uint32_t(TMemoryZipStream::MaxInflatedSize) + 1, uint32_t(0x7FFFFFFF),
                                uint32_t(packed * TMemoryZipStream::MaxDeflateRatio + 65536 + 1)}) {
        QBuffer buffer;
        buffer.setData(withStatedSize(size));
        buffer.open(QIODevice::ReadOnly);
        TMemoryZipStream stream;
        // Loading accepts the stated size, since nothing is inflated yet. The refusal comes from
        // Decompress and must leave flag and content alone.
        stream.LoadFromStream(buffer);
        const QByteArray before = stream.Bytes();
        EXPECT_THROW(stream.Decompress(), EZDecompressionError) << size;
        EXPECT_TRUE(stream.Compressed());
        EXPECT_EQ(stream.Bytes(), before);
    }
    // An honest size inflates into a block of its own size, rounded to the capacity step only.
    QBuffer buffer;
    buffer.setData(form);
    buffer.open(QIODevice::ReadOnly);
    TMemoryZipStream stream;
    stream.LoadFromStream(buffer);
    // Peeking inflates just the start and leaves the stream compressed. On plain content, as in
    // the last check of this test, it returns the first bytes directly.
    EXPECT_EQ(stream.PeekInflated(4), QByteArray("rrrr"));
    EXPECT_TRUE(stream.Compressed());
    stream.Decompress();
    EXPECT_EQ(stream.Size(), 300000);
    // 300000 / 8192 is about 36.6, so 37 steps are needed: 37 * 8192 = 303104.
    EXPECT_EQ(stream.Capacity(), 303104);
    EXPECT_EQ(stream.Bytes(), QByteArray(300000, 'r'));
    EXPECT_EQ(stream.PeekInflated(2), QByteArray("rr"));
}
