// Protected picture files: container layout, our own scrambler, bounded reading.
#include "foundation/protectedpicture.h"

#include "foundation/errors.h"
#include "foundation/filestuff.h"
#include "foundation/zipstream.h"
#include "platform/straightargb.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Loads and saves a picture as a small clear prefix (version, seed, padding, header length)
// followed by a scrambled header and a scrambled, compressed BMP. Loading undoes this step by step
// into locals and sets the members last. One scrambler runs through header and body, and its state
// carries over, so both directions must transform the header first. The lengths read from the file
// are checked before they are used, and the BMP header is checked before the body is inflated in
// full.
const QString InvalidBitmapMessage = QStringLiteral("Bitmap ist ungültig");

// Reads exactly count bytes; fewer is a read error. Lengths are checked before allocating.
QByteArray ReadBlock(QIODevice& stream, qint64 count)
{
    // On a sequential device only the bytes that have already arrived count, so the whole block
    // must be available by then.
    const qint64 remaining = stream.isSequential() ? stream.bytesAvailable() : stream.size() - stream.pos();
    if (count < 0 || count > remaining)
        throw EReadError(errmsg::ReadError());
    QByteArray block = stream.read(count);
    if (block.size() != count)
        throw EReadError(errmsg::ReadError());
    return block;
}

// Takes up to 4 bytes, lowest first: 34 12 gives 0x1234. It does not check the range, so callers
// make sure that at + size lies within the block.
uint32_t LittleEndian(const QByteArray& block, qsizetype at, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= uint32_t(uint8_t(block[at + i])) << (8 * i);
    return value;
}

uint32_t ReadUnsigned(QIODevice& stream, int size)
{
    return LittleEndian(ReadBlock(stream, size), 0, size);
}

// Higher bytes that do not fit into size are dropped silently, so the caller has to limit the
// value.
void AppendUnsigned(QByteArray& target, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        target.append(char(uint8_t(value >> (8 * i))));
}

// The key stream: a 64-bit state stepped by a Weyl sequence and mixed (splitmix64).
uint64_t Mix(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The size of the BMP file a body inflates to, from the headers at its start. A body that is no bitmap, or one
// claiming more than the largest picture the program decodes, is refused before it is inflated in full.
int64_t BitmapFileSize(const QByteArray& head)
{
    // The short info header ends at byte 26 (24 + 2). The longer one is read up to byte 34; if
    // fewer bytes are there, width stays 0 and the picture is refused below.
    if (head.size() < 26 || head[0] != 'B' || head[1] != 'M')
        throw EStreamError(InvalidBitmapMessage);
    const int64_t pixelsAt = LittleEndian(head, 10, 4);
    const uint32_t infoSize = LittleEndian(head, 14, 4);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bits = 0;
    uint32_t compression = 0;
    if (infoSize == 12) {
        width = LittleEndian(head, 18, 2);
        height = LittleEndian(head, 20, 2);
        bits = LittleEndian(head, 24, 2);
    } else if (head.size() >= 34) {
        width = int32_t(LittleEndian(head, 18, 4));
        // A negative height marks a bitmap stored top-down. Widening to 64 bits before abs keeps
        // the lowest 32-bit value valid.
        height = std::abs(int64_t(int32_t(LittleEndian(head, 22, 4))));
        bits = LittleEndian(head, 28, 2);
        compression = LittleEndian(head, 30, 4);
    }
    if (width <= 0 || height <= 0 || bits == 0 || bits > 32 || width * height > MaxImagePixels)
        throw EStreamError(InvalidBitmapMessage);
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes a row.
    const int64_t rows = (width * bits + 31) / 32 * 4 * height;
    // Run-length rows can take up to twice the plain ones.
    const bool runLength = compression == 1 || compression == 2;
    return pixelsAt + (runLength ? 2 * rows : rows) + 1024;
}

QImage ReadBitmap(const char* data, qsizetype size)
{
    // The array only refers to data without copying it, so the memory must stay alive until the
    // picture is decoded.
    QByteArray bytes = QByteArray::fromRawData(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    // Qt's own limit (256 MiB) is below the largest picture; the header was checked against that already.
    reader.setAllocationLimit(int(MaxImagePixels * 4 / (1024 * 1024)) + 64);
    // The limit comes to 512 + 64 = 576 MiB. A failed decode gives a null image, which the caller
    // has to test.
    return reader.read();
}

} // namespace

// Restarts the key stream, so it belongs before the header and not between header and body.
// Version 1 has its own key; the other versions share one.
void TPvxScrambler::Setup(uint32_t seed, uint8_t version)
{
    const uint64_t versionKey = version == 1 ? 0x5056583156455231ull : 0x5056583256455232ull;
    FState = Mix(uint64_t(seed) * 0x9E3779B97F4A7C15ull ^ versionKey);
}

void TPvxScrambler::Transform(char* block, qsizetype length, TPvxScrambleMode mode)
{
    // The shift binds tighter than the conditional, so it moves only the body key. The mode key
    // enters the word but not FState, which advances alike in both modes.
    const uint64_t modeKey = mode == TPvxScrambleMode::pmHeader ? 0x4B4F5046ull : 0x59524F4Bull << 32;
    uint64_t word = 0;
    for (qsizetype i = 0; i < length; ++i) {
        // Each 8 bytes take a new word, and the rest of a word is dropped when the call ends: a
        // 51-byte header uses 7 words and the body starts with the eighth. Splitting a block over
        // two calls therefore gives the same bytes only if the first part is a multiple of 8 long.
        if (i % 8 == 0) {
            FState += 0x9E3779B97F4A7C15ull;
            word = Mix(FState ^ modeKey);
        }
        block[i] = char(uint8_t(block[i]) ^ uint8_t(word >> (8 * (i % 8))));
    }
}

QString TPVXImage::DefaultCopyright()
{
    return QStringLiteral("Geschützte Grafik - alle Rechte vorbehalten");
}

TPVXImage::TPVXImage() : FCopyright(DefaultCopyright()) {}

void TPVXImage::LoadFromStream(QIODevice& stream)
{
    const auto version = uint8_t(ReadBlock(stream, 1)[0]);
    if (version > 2)
        throw EStreamError(QStringLiteral("Eine PVX-Datei der Version %1 kann nicht gelesen werden!").arg(version));
    const uint32_t seed = ReadUnsigned(stream, 4);
    ReadUnsigned(stream, 2); // reserved
    const uint32_t padding = ReadUnsigned(stream, 2);
    ReadBlock(stream, padding);
    const uint32_t headerLength = ReadUnsigned(stream, 2);
    QByteArray header = ReadBlock(stream, headerLength);

    TPvxScrambler scrambler;
    scrambler.Setup(seed, version);
    scrambler.Transform(header.data(), header.size(), TPvxScrambleMode::pmHeader);

    // Header: c, the first c bytes of the UTF-16 copyright, m, m bytes padding, body length.
    qsizetype at = 0;
    // Moves past count bytes of the header and returns where they start; it throws before a field
    // could reach beyond the end.
    auto take = [&](qsizetype count) {
        if (count < 0 || count > header.size() - at)
            throw EReadError(errmsg::ReadError());
        const qsizetype start = at;
        at += count;
        return start;
    };
    const uint32_t characters = LittleEndian(header, take(2), 2);
    const qsizetype textAt = take(characters);
    // Only the first c bytes are stored; the characters behind them read as zero.
    QByteArray utf16(qsizetype(characters) * 2, '\0');
    std::copy_n(header.constData() + textAt, characters, utf16.data());
    // The length is passed explicitly, so zeros do not end the text: c = 4 with the stored bytes
    // 41 00 42 00 gives "AB" and two null characters.
    const QString copyright = QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), characters);
    const uint32_t headerPadding = LittleEndian(header, take(2), 2);
    take(headerPadding);
    const uint32_t bodyLength = LittleEndian(header, take(4), 4);
    // The zip stream takes its sizes as int32_t, so a larger length would not survive the casts
    // below.
    if (bodyLength > uint32_t(std::numeric_limits<int32_t>::max()))
        throw EReadError(errmsg::ReadError());

    QByteArray body = ReadBlock(stream, bodyLength);
    scrambler.Transform(body.data(), body.size(), TPvxScrambleMode::pmBody);
    TMemoryZipStream zip;
    zip.Write(body.constData(), int32_t(body.size()));
    body.clear();
    zip.SetCompSize(int32_t(bodyLength));
    zip.SetCompressed(true);
    // The peek at the first 64 bytes is evaluated before Decompress runs, so a refused header
    // throws first. The minimum also caps a huge pixel offset, which BitmapFileSize adds
    // unchecked.
    zip.Decompress(int32_t(std::min<int64_t>(BitmapFileSize(zip.PeekInflated(64)), TMemoryZipStream::MaxInflatedSize)));

    const QImage image = ReadBitmap(zip.Memory(), zip.Size());
    if (image.isNull())
        throw EStreamError(InvalidBitmapMessage);

    // The conversion comes before the first member changes, so a failure up to here leaves the
    // object untouched.
    FImage = StraightArgb32(image);
    FVersion = version;
    FCopyright = copyright;
}

void TPVXImage::SaveToStream(QIODevice& stream) const
{
    if (FImage.isNull())
        throw EStreamError(InvalidBitmapMessage);
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        if (!FImage.save(&buffer, "BMP"))
            throw EStreamError(InvalidBitmapMessage);
    }
    TMemoryZipStream zip;
    zip.Write(bmp.constData(), int32_t(bmp.size()));
    zip.Compress();
    QByteArray body = zip.Bytes();

    // The header length is a 2-byte value: c + 8 must fit.
    const QString text = FCopyright.left(0xFFFF - 8);
    const auto characters = uint32_t(text.size());
    QByteArray header;
    AppendUnsigned(header, characters, 2);
    header.append(reinterpret_cast<const char*>(text.utf16()), characters);
    AppendUnsigned(header, 0, 2);
    AppendUnsigned(header, uint32_t(body.size()), 4);

    // The seed follows from the two sizes, so equal content gives an equal file. Loading uses the
    // stored seed and does not derive it again.
    const uint32_t seed = uint32_t(header.size()) + uint32_t(body.size());
    TPvxScrambler scrambler;
    scrambler.Setup(seed, FVersion);
    scrambler.Transform(header.data(), header.size(), TPvxScrambleMode::pmHeader);
    scrambler.Transform(body.data(), body.size(), TPvxScrambleMode::pmBody);

    QByteArray file;
    // This must be the version that keyed the scrambler, because loading passes this byte to
    // Setup.
    file.append(char(FVersion));
    AppendUnsigned(file, seed, 4);
    AppendUnsigned(file, 0, 2);
    // No padding is written, so the header length follows directly; loading skips whatever number
    // of bytes stands here.
    AppendUnsigned(file, 0, 2);
    AppendUnsigned(file, uint32_t(header.size()), 2);
    file.append(header);
    file.append(body);
    if (stream.write(file) != file.size())
        throw EWriteError(errmsg::WriteError(stream));
}

void TPVXImage::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(fileName));
    LoadFromStream(file);
}

void TPVXImage::SaveToFile(const QString& fileName) const
{
    SaveFileReplacing(fileName, [this](QIODevice& file) { SaveToStream(file); });
}
