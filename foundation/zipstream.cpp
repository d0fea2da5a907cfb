// In-memory zip stream: growth in 8 KiB steps, zlib compression in place, saved form with sizes.
#include "foundation/zipstream.h"

#include "foundation/filestuff.h"

#include <QFile>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

const QString OutOfMemoryMessage = QStringLiteral("Expandieren des Speicher-Stream wegen Speichermangel nicht möglich");
const QString DecompressionErrorMessage = QStringLiteral("Fehler beim Entpacken der Daten");
const QString CompressionErrorMessage = QStringLiteral("Fehler beim Packen der Daten");

// Stores the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
// Going through uint32_t keeps the shifts well defined for negative values.
void PutInt32(char* target, int32_t value)
{
    const auto v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        target[i] = char(uint8_t(v >> (8 * i)));
}

int32_t GetInt32(const char* source)
{
    uint32_t v = 0;
    // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
    // otherwise be widened with ones and spoil the higher bytes.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(source[i])) << (8 * i);
    return int32_t(v);
}

void ReadExactly(QIODevice& stream, char* target, qint64 count)
{
    // A count of 0 does not touch target, which is null when an empty content is loaded.
    if (count > 0 && stream.read(target, count) != count)
        throw EReadError(errmsg::ReadError());
}

// Bytes left in the source; sequential devices report what is buffered or announced.
qint64 Remaining(QIODevice& stream)
{
    if (stream.isSequential())
        return stream.bytesAvailable();
    return stream.size() - stream.pos();
}

} // namespace

TMemoryZipStream::~TMemoryZipStream()
{
    Clear();
}

void TMemoryZipStream::Clear()
{
    SetCapacity(0);
    FSize = 0;
    FPosition = 0;
}

QByteArray TMemoryZipStream::Bytes() const
{
    // Returns a copy of the content as it is held, so the packed bytes while the stream is
    // compressed.
    return QByteArray(FMemory, FSize);
}

// Changes only the block, never FSize or FPosition; callers adjust those. Sizes are rounded up to
// the step, 10000 to 16384 for example, and a request within the present step returns without
// touching the memory.
void TMemoryZipStream::SetCapacity(int64_t newCapacity)
{
    if (newCapacity > 0)
        newCapacity = (newCapacity + MemoryDelta - 1) / MemoryDelta * MemoryDelta;
    if (newCapacity == FCapacity)
        return;
    if (newCapacity == 0) {
        std::free(FMemory);
        FMemory = nullptr;
        FCapacity = 0;
        return;
    }
    // Tested after rounding, since FCapacity is an int32_t: a request for 2147483647 bytes rounds
    // up to 2147483648 and is refused.
    if (newCapacity > std::numeric_limits<int32_t>::max())
        throw EStreamError(OutOfMemoryMessage);
    void* block = std::realloc(FMemory, size_t(newCapacity));
    if (!block)
        throw EStreamError(OutOfMemoryMessage); // the old block stays valid
    FMemory = static_cast<char*>(block);
    FCapacity = int32_t(newCapacity);
}

int32_t TMemoryZipStream::Read(void* buffer, int32_t count)
{
    // Seek may leave the position negative or behind the end; such a read yields 0 bytes.
    // Otherwise it is cut at the end: with 10 bytes and position 8, asking for 5 gives 2. Nothing
    // is unpacked here.
    if (FPosition < 0 || count < 0 || FPosition >= FSize)
        return 0;
    const int32_t n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, FMemory + FPosition, size_t(n));
    FPosition += n;
    return n;
}

int32_t TMemoryZipStream::Write(const void* buffer, int32_t count)
{
    if (FPosition < 0 || count < 0)
        return 0;
    // The sum is formed in 64 bits so that it cannot wrap. An end beyond the int32_t range makes
    // SetCapacity throw, and this happens before FSize or FPosition change.
    const int64_t newEnd = int64_t(FPosition) + count;
    if (newEnd <= 0)
        return 0;
    if (newEnd > FCapacity)
        SetCapacity(newEnd);
    if (newEnd > FSize)
        FSize = int32_t(newEnd);
    std::memcpy(FMemory + FPosition, buffer, size_t(count));
    FPosition = int32_t(newEnd);
    return count;
}

int32_t TMemoryZipStream::Seek(int32_t offset, TSeekOrigin origin)
{
    // The result is not limited to the content; Read and Write deal with odd positions themselves.
    // From the end, a negative offset goes back: size 100 and -10 give 90.
    switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    case TSeekOrigin::soEnd: FPosition = FSize + offset; break;
    }
    return FPosition;
}

void TMemoryZipStream::SetSize(int32_t newSize)
{
    const int32_t oldPosition = FPosition;
    // The capacity comes first because it can throw, and the old size is then still in force. A
    // negative size counts as 0, and a position behind the new end is moved to it.
    SetCapacity(std::max(newSize, 0));
    FSize = std::max(newSize, 0);
    if (oldPosition > FSize)
        Seek(0, TSeekOrigin::soEnd);
}

void TMemoryZipStream::Compress()
{
    if (FCompressed)
        return;
    // compressBound gives the worst case, which may exceed the original size. compress2 then
    // replaces compLength by the length really used. Packing into a separate buffer leaves the
    // stream untouched when it fails.
    uLongf compLength = compressBound(uLong(FSize));
    std::vector<Bytef> packed(compLength);
    if (compress2(packed.data(), &compLength, reinterpret_cast<const Bytef*>(FMemory), uLong(FSize),
                  Z_DEFAULT_COMPRESSION)
            != Z_OK
        || compLength > uLongf(std::numeric_limits<int32_t>::max()))
        throw EZCompressionError(CompressionErrorMessage);
    // Both values are saved first because SetSize overwrites them. A position of 50000 in a stream
    // packed to 9000 bytes becomes 9000, and unpacking does not bring the old one back.
    const int32_t position = FPosition;
    const int32_t orgSize = FSize;
    SetSize(int32_t(compLength));
    std::memcpy(FMemory, packed.data(), compLength);
    FOrgSize = orgSize;
    FCompSize = int32_t(compLength);
    FPosition = std::min(position, FSize);
    FCompressed = true;
}

int64_t TMemoryZipStream::InflateBound(int64_t maxSize) const
{
    // Deflate packs at most 258 bytes into two bits; the slack covers the headers of tiny streams.
    const int64_t packable = int64_t(std::clamp(FCompSize, 0, FSize)) * MaxDeflateRatio + 65536;
    // The smallest of three limits counts: the caller's, the fixed maximum and what the packed
    // bytes can yield at all. FCompSize is held to the bytes really present, so an overstated one
    // does not raise the limit.
    return std::min({std::max<int64_t>(maxSize, 0), int64_t(MaxInflatedSize), packable});
}

void TMemoryZipStream::Decompress()
{
    if (!FCompressed)
        return;
    // A stated size beyond what the stream may hold, or beyond what the stored bytes can pack, is refused before
    // anything is inflated.
    if (FOrgSize < 0 || int64_t(FOrgSize) > InflateBound(FOrgSize))
        throw EZDecompressionError(DecompressionErrorMessage);
    Decompress(FOrgSize);
}

void TMemoryZipStream::Decompress(int32_t maxSize)
{
    if (!FCompressed)
        return;
    const int64_t bound = InflateBound(maxSize);
    TMallocBlock output(nullptr, &std::free);
    // One byte more than allowed is asked for: with a bound of 1000, a result of 1001 reveals a
    // longer stream and 1000 is a complete one. A shorter stream is accepted, and FOrgSize then
    // takes its real length.
    const int64_t length = Inflate(bound, bound + 1, output);
    if (length > bound)
        throw EZDecompressionError(DecompressionErrorMessage);

    // The inflated block becomes the stream's block, rounded to the capacity step.
    const int64_t capacity = length > 0 ? (length + MemoryDelta - 1) / MemoryDelta * MemoryDelta : 0;
    char* block = capacity > 0 ? static_cast<char*>(std::realloc(output.get(), size_t(capacity))) : nullptr;
    if (capacity > 0 && !block)
        throw EStreamError(OutOfMemoryMessage);
    // After a successful realloc the old pointer is no longer valid, so output must let go of it
    // without freeing. The stream's own block is replaced only below, so an exception up to here
    // leaves the packed content as it was.
    if (block)
        output.release();
    std::free(FMemory);
    FMemory = block;
    FCapacity = int32_t(capacity);
    FSize = int32_t(length);
    FPosition = std::min(FPosition, FSize);
    FOrgSize = FSize;
    FCompressed = false;
}

QByteArray TMemoryZipStream::PeekInflated(int32_t count) const
{
    if (!FCompressed)
        return Bytes().left(count);
    TMallocBlock output(nullptr, &std::free);
    // Stops once count bytes are there and leaves the stream compressed. The output block can hold
    // one byte more than the bound, so count 100 may yield 101 bytes, which the next line cuts. A
    // shorter stream gives fewer, and damage in the part read throws.
    const int64_t length = Inflate(InflateBound(count), count, output);
    return QByteArray(output.get(), qsizetype(std::min<int64_t>(length, count)));
}

int64_t TMemoryZipStream::Inflate(int64_t bound, int64_t stopAt, TMallocBlock& output) const
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw EZDecompressionError(DecompressionErrorMessage);
    z.next_in = reinterpret_cast<Bytef*>(FMemory);
    // The whole input is handed over at once and never refilled, so running out of it before the
    // stream's end means that it is cut off.
    z.avail_in = uInt(std::clamp(FCompSize, 0, FSize));

    // The output grows by doubling, but never beyond the bound (plus the one byte that shows an overlong
    // stream), so a large picture costs its own size and no more.
    const int64_t end = std::min(stopAt, bound + 1);
    int64_t used = 0;
    int64_t capacity = 0;
    int result = Z_OK;
    while (used < end) {
        if (used == capacity) {
            // With a bound of 100000 the block grows to 65536 and then to 100001. As used stays
            // below end, and end is at most bound + 1, a full block can still grow and inflate
            // always gets at least one byte of room.
            const int64_t grown = std::min(std::max<int64_t>(2 * capacity, 65536), bound + 1);
            void* block = std::realloc(output.get(), size_t(grown));
            if (!block) {
                inflateEnd(&z);
                throw EStreamError(OutOfMemoryMessage);
            }
            // realloc has already freed or moved the old block; reset alone would free it a second
            // time.
            output.release();
            output.reset(static_cast<char*>(block));
            capacity = grown;
        }
        // zlib counts the room in a uInt, so a larger remainder is offered in several rounds.
        const int64_t room = std::min<int64_t>(capacity - used, std::numeric_limits<uInt>::max());
        z.next_out = reinterpret_cast<Bytef*>(output.get() + used);
        z.avail_out = uInt(room);
        result = inflate(&z, Z_NO_FLUSH);
        used += room - int64_t(z.avail_out);
        if (result == Z_STREAM_END)
            break;
        const bool stalled = result == Z_BUF_ERROR && z.avail_in == 0;
        if ((result != Z_OK && result != Z_BUF_ERROR) || stalled) {
            inflateEnd(&z);
            throw EZDecompressionError(DecompressionErrorMessage);
        }
    }
    inflateEnd(&z);
    // Reaching end without Z_STREAM_END is no error here; the callers judge by the length
    // returned.
    return used;
}

void TMemoryZipStream::SaveToStream(QIODevice& stream) const
{
    char head[9];
    // FOrgSize is only current while compressed, so an unpacked stream states FSize. A stream of
    // 60000 bytes packed to 9000 is saved as 60000, 9000, 1 and the 9000 packed bytes.
    PutInt32(head, FCompressed ? FOrgSize : FSize);
    PutInt32(head + 4, FCompSize);
    head[8] = FCompressed ? 1 : 0;
    if (stream.write(head, 9) != 9 || (FSize > 0 && stream.write(FMemory, FSize) != FSize))
        throw EWriteError(errmsg::WriteError(stream));
}

void TMemoryZipStream::LoadFromStream(QIODevice& stream)
{
    char head[9];
    ReadExactly(stream, head, 9);
    const int32_t orgSize = GetInt32(head);
    const int32_t compSize = GetInt32(head + 4);
    const bool compressed = head[8] != 0;
    const int32_t contentSize = compressed ? compSize : orgSize;
    // The sizes are compared with what the source still holds before SetSize allocates, so a wrong
    // head fails without a large block. Whether orgSize fits the packed bytes is tested only in
    // Decompress. Bytes behind the content stay unread for whatever follows in the source.
    if (orgSize < 0 || compSize < 0 || contentSize > Remaining(stream))
        throw EReadError(errmsg::ReadError());

    SetSize(contentSize);
    FPosition = 0;
    ReadExactly(stream, FMemory, contentSize);
    FOrgSize = orgSize;
    FCompSize = compSize;
    FCompressed = compressed;
}

void TMemoryZipStream::SaveToFile(const QString& fileName) const
{
    SaveFileReplacing(fileName, [this](QIODevice& file) { SaveToStream(file); });
}

void TMemoryZipStream::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(fileName));
    LoadFromStream(file);
}
