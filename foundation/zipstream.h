// In-memory stream whose whole content can be zlib-compressed and decompressed in place.
#pragma once

#include "foundation/errors.h"
#include "foundation/programtypes.h"

#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;

// Raised when zlib cannot compress or inflate the content.
class EZCompressionError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EZDecompressionError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TMemoryZipStream {
public:
    static constexpr int32_t MemoryDelta = 8192;
    // The stream holds pictures: it never inflates beyond a 32-bit bitmap of the largest picture the program
    // decodes, with its headers.
    static constexpr int32_t MaxInflatedSize = int32_t(MaxImagePixels * 4 + 65536);
    // Deflate packs at most 258 bytes into two bits; a claim above this many bytes per stored byte is forged.
    static constexpr int64_t MaxDeflateRatio = 1032;

    TMemoryZipStream() = default;
    ~TMemoryZipStream();
    TMemoryZipStream(const TMemoryZipStream&) = delete;
    TMemoryZipStream& operator=(const TMemoryZipStream&) = delete;

    void Clear();
    int32_t Read(void* buffer, int32_t count);
    int32_t Write(const void* buffer, int32_t count);
    int32_t Seek(int32_t offset, TSeekOrigin origin);
    void SetSize(int32_t newSize);

    int32_t Size() const { return FSize; }
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t position) { FPosition = position; }
    int32_t Capacity() const { return FCapacity; }
    char* Memory() { return FMemory; }
    const char* Memory() const { return FMemory; }
    QByteArray Bytes() const;

    int32_t OrgSize() const { return FOrgSize; }
    int32_t CompSize() const { return FCompSize; }
    bool Compressed() const { return FCompressed; }
    // For readers that fill the stream with compressed bytes of their own container.
    void SetCompSize(int32_t value) { FCompSize = value; }
    void SetCompressed(bool value) { FCompressed = value; }

    void Compress();
    // Inflates at most OrgSize bytes: a stored size is a promise the data must keep. A stated size above
    // MaxInflatedSize, or above what the stored bytes can pack, is refused before anything is inflated.
    void Decompress();
    // Inflates at most maxSize bytes (and never beyond the limits above), for containers that do not store the
    // inflated size.
    void Decompress(int32_t maxSize);
    // The first count bytes of the inflated content, leaving the stream as it is; fewer when the content is
    // shorter. Lets a container check the header of what it is about to inflate.
    QByteArray PeekInflated(int32_t count) const;

    void SaveToStream(QIODevice& stream) const;
    // Reads the saved form from the stream's current position.
    void LoadFromStream(QIODevice& stream);
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

private:
    void SetCapacity(int64_t newCapacity);
    int64_t InflateBound(int64_t maxSize) const;
    // Inflates the stored bytes into output until the stream ends or stopAt bytes are there; raises on damaged
    // data. Returns the bytes inflated.
    using TMallocBlock = std::unique_ptr<char, void (*)(void*)>;
    int64_t Inflate(int64_t bound, int64_t stopAt, TMallocBlock& output) const;

    char* FMemory = nullptr;
    int32_t FSize = 0;
    int32_t FOrgSize = 0;
    int32_t FCompSize = 0;
    int32_t FPosition = 0;
    int32_t FCapacity = 0;
    bool FCompressed = false;
};
