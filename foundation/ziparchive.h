// Reading ZIP archives from outside (help files, downloaded packages) with bounds on entries, sizes and packing.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct zip;
struct zip_file;
struct TZipApi;

// What an archive may cost: entries beyond these bounds are refused before anything is inflated.
struct TZipLimits {
    // Every entry costs time and memory when the archive opens, whatever its size: an archive stating more entries
    // than the ZIP format holds without its 64-bit extension is refused before its directory is read.
    qint64 MaxEntries = 65535;
    qint64 MaxEntrySize = 64ll * 1024 * 1024;
    // Entries above RatioCheckSize packed tighter than MaxDeflateRatio are refused (0: no ratio check).
    qint64 RatioCheckSize = 1024 * 1024;
    qint64 MaxDeflateRatio = 200;
};

struct TZipEntry {
    quint64 Index = 0;
    // The name as stored (UTF-8 or CP437 as the archive says), folders separated as the archive has them.
    QString Name;
    qint64 Size = 0;
    qint64 CompSize = 0;
    bool IsDir = false;
    // A symbolic link as a Unix archiver stores it: never to be unpacked as a file.
    bool IsLink = false;
    // Stored or deflated, not encrypted, all sizes known.
    bool Readable = false;
};

class TZipReader {
public:
    TZipReader();
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    // Every entry's local header must agree with the central directory (name, method, sizes, checksum).
    bool OpenFile(const QString& FileName, const TZipLimits& Limits = {});
    // The archive's bytes are kept while it is open.
    bool OpenBuffer(const QByteArray& Data, const TZipLimits& Limits = {});
    void Close();
    bool IsOpen() const { return FZip != nullptr; }

    const std::vector<TZipEntry>& Entries() const { return FEntries; }
    const TZipLimits& Limits() const { return FLimits; }
    // True when the entry is readable and within the size and packing bounds.
    bool WithinLimits(const TZipEntry& Entry) const;

    // The whole entry, its checksum checked; nullopt when it is refused, damaged or longer than it says.
    std::optional<QByteArray> Read(quint64 Index) const;
    // A stream at 0 that belongs to the caller: the first block inflated at once, the rest at the first read
    // beyond it, so a reader refusing the stream by its first values never inflates the rest. nullptr when refused.
    std::unique_ptr<QIODevice> OpenStream(quint64 Index) const;

    // The entry count the archive's end record states; -1 when there is none to read.
    static qint64 StatedEntryCount(QIODevice& Archive);

    // Why the last open failed when it was not the archive's fault (the ZIP library missing), in German; else empty.
    QString Error() const { return FError; }
    // Tests: the library file archives are read with from the next open on ("" for the usual one).
    static void SetLibraryForTesting(const QString& FileName);

private:
    bool loadLibrary();
    bool openArchive(struct zip* Archive);
    struct zip_file* openEntry(quint64 Index, qint64& Size) const;

    const TZipApi* FApi = nullptr;
    struct zip* FZip = nullptr;
    QString FError;
    QByteArray FBuffer;
    TZipLimits FLimits;
    std::vector<TZipEntry> FEntries;
};
