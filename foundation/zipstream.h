// In-memory stream whose whole content can be zlib-compressed and decompressed in place.
#pragma once

#include "foundation/errors.h"

#include <QString>

#include <cstdint>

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
    // Inflates at most OrgSize bytes: a stored size is a promise the data must keep.
    void Decompress();
    // Inflates at most maxSize bytes, for containers that do not store the inflated size.
    void Decompress(int32_t maxSize);

    void SaveToStream(QIODevice& stream) const;
    // Reads the saved form from the stream's current position.
    void LoadFromStream(QIODevice& stream);
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

private:
    void SetCapacity(int64_t newCapacity);

    char* FMemory = nullptr;
    int32_t FSize = 0;
    int32_t FOrgSize = 0;
    int32_t FCompSize = 0;
    int32_t FPosition = 0;
    int32_t FCapacity = 0;
    bool FCompressed = false;
};
