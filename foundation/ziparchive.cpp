// Bounded reading of ZIP archives through libzip: the stated entry count first, then each entry's size, packing
// and method before it is inflated, and its checksum after. libzip (and what it pulls in: a crypto library, bzip2)
// is loaded when the first archive is opened, so that the program starts without them.
#include "foundation/ziparchive.h"

#include "platform/loadedlibrary.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#include <sys/stat.h>
#include <zip.h>

// The libzip functions this file calls, resolved from the loaded library.
struct TZipApi {
// This one list is expanded twice, here for the members and in zipLibrary for resolving them, so
// the table and the loading code cannot drift apart. A further libzip function needs only a line
// here and is then called through the table.
#define FWK_ZIP_FUNCTIONS(X)                                                                                           \
    X(zip_open)                                                                                                        \
    X(zip_open_from_source)                                                                                            \
    X(zip_source_buffer_create)                                                                                        \
    X(zip_source_free)                                                                                                 \
    X(zip_discard)                                                                                                     \
    X(zip_get_num_entries)                                                                                             \
    X(zip_get_name)                                                                                                    \
    X(zip_file_get_external_attributes)                                                                                \
    X(zip_stat_init)                                                                                                   \
    X(zip_stat_index)                                                                                                  \
    X(zip_fopen_index)                                                                                                 \
    X(zip_fread)                                                                                                       \
    X(zip_fclose)                                                                                                      \
    X(zip_error_init)                                                                                                  \
    X(zip_error_fini)
    FWK_ZIP_FUNCTIONS(FWK_API_MEMBER)
};

namespace {

// Never destroyed: archives may still be read while the program ends.
TLoadedLibrary<TZipApi>& zipLibrary()
{
    static auto* library =
        new TLoadedLibrary<TZipApi>(QStringLiteral(FWK_LIBZIP_SONAME), [](QLibrary& Library, TZipApi& Api) {
            bool complete = true;
            FWK_ZIP_FUNCTIONS(FWK_API_RESOLVE)
            return complete;
        });
    return *library;
}

// OpenFile and OpenBuffer pass the same flags, so bytes in memory are checked as strictly as a
// file. With ZIP_CHECKCONS libzip fails the open when the archive's headers contradict each other.
constexpr int kZipOpenFlags = ZIP_RDONLY | ZIP_CHECKCONS;

// Reads on from the entry until Bytes holds Until of its Size bytes. At the entry's end one more byte is asked
// for: that makes libzip check the CRC and shows an entry longer than it says. False on any failure.
bool zipReadOn(const TZipApi& Zip, zip_file_t* File, QByteArray& Bytes, qint64 Size, qint64 Until)
{
    // The length of Bytes doubles as the read position: zip_fread only goes forward, so on entry
    // Bytes must hold exactly what was read from File before.
    qint64 done = Bytes.size();
    Bytes.resize(qsizetype(Until));
    while (done < Until) {
        const zip_int64_t n = Zip.zip_fread(File, Bytes.data() + done, zip_uint64_t(Until - done));
        // zip_fread may deliver less than asked, hence the loop. A 0 before Until means that the
        // entry ends earlier than stated, which counts as a failure just like -1.
        if (n <= 0)
            return false;
        done += n;
    }
    char extra = 0;
    // An entry of 100000 bytes read up to 65536 returns true here without a checksum test. Only
    // the call with Until 100000 asks for the extra byte and gets 0 when all is well, 1 when the
    // entry goes on and -1 when the CRC is wrong.
    return Until < Size || Zip.zip_fread(File, &extra, 1) == 0;
}

// Random-access device over one entry. Inflated bytes are kept from the first one on, so seeking
// back costs nothing, and the entry is inflated in at most two steps: FirstBlock in Start, the
// remainder in readData. It owns the zip_file_t and closes it when destroyed.
class TZipEntryStream : public QIODevice {
public:
    TZipEntryStream(const TZipApi& Api, zip_file_t* File, qint64 Size) : FApi(Api), FFile(File), FSize(Size) {}
    ~TZipEntryStream() override { FApi.zip_fclose(FFile); }

    bool Start()
    {
        // An entry of at most FirstBlock bytes is read to its end here, so its checksum is already
        // tested before the caller sees the stream. Unbuffered keeps QIODevice from reading ahead
        // in chunks of its own, which could inflate the remainder before a caller asks for it.
        return zipReadOn(FApi, FFile, FBytes, FSize, std::min(FSize, FirstBlock)) && open(ReadOnly | Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return FSize; }

protected:
    qint64 readData(char* Data, qint64 MaxSize) override
    {
        const qint64 at = pos();
        // With an entry of 200000 bytes, reads ending at or before 65536 are served from the first
        // block. A read of 100 bytes at 65500 would end at 65600 and so inflates the other 134464
        // bytes in one go.
        if (at + MaxSize > FBytes.size() && FBytes.size() < FSize) {
            if (FFailed || !zipReadOn(FApi, FFile, FBytes, FSize, FSize)) {
                FFailed = true;
                return -1;
            }
        }
        // Near the end the read is cut: 100 bytes wanted at 199950 of 200000 give 50. A position
        // at or behind the end gives 0 instead of a negative count.
        const qint64 n = std::clamp<qint64>(FBytes.size() - at, 0, MaxSize);
        std::copy_n(FBytes.constData() + at, n, Data);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qint64 FirstBlock = 64 * 1024;
    // The reference stays valid for the stream's whole life because the library object behind it
    // is never destroyed.
    const TZipApi& FApi;
    zip_file_t* FFile;
    qint64 FSize;
    QByteArray FBytes;
    bool FFailed = false;
};

} // namespace

TZipReader::TZipReader() = default;

TZipReader::~TZipReader()
{
    Close();
}

void TZipReader::Close()
{
    // The archive has to go before FBuffer is cleared: after OpenBuffer libzip reads straight from
    // those bytes. zip_discard frees the archive without writing anything back.
    if (FZip)
        FApi->zip_discard(FZip);
    FZip = nullptr;
    FEntries.clear();
    FBuffer.clear();
    FError.clear();
}

bool TZipReader::OpenFile(const QString& FileName, const TZipLimits& Limits)
{
    // An archive opened earlier is gone from here on, even when this open fails. Close also
    // empties FError, so Error() speaks of the latest open only.
    Close();
    FLimits = Limits;
    if (!loadLibrary())
        return false;
    QFile file(FileName);
    // The stated count is looked at before zip_open because libzip reads the whole directory while
    // opening. A count of -1 (no end record found) passes this test and leaves the verdict to
    // libzip.
    if (!QFileInfo(FileName).isFile() || !file.open(QIODevice::ReadOnly) || StatedEntryCount(file) > Limits.MaxEntries)
        return false;
    file.close();
    int error = 0;
    return openArchive(FApi->zip_open(QFile::encodeName(FileName).constData(), kZipOpenFlags, &error));
}

bool TZipReader::OpenBuffer(const QByteArray& Data, const TZipLimits& Limits)
{
    Close();
    FLimits = Limits;
    if (!loadLibrary())
        return false;
    QBuffer tail;
    tail.setData(Data);
    tail.open(QIODevice::ReadOnly);
    if (StatedEntryCount(tail) > Limits.MaxEntries)
        return false;
    // The source made below gets only a pointer into these bytes, and its 0 argument tells libzip
    // not to free them. FBuffer must therefore stay unchanged until Close.
    FBuffer = Data;
    zip_error_t error;
    FApi->zip_error_init(&error);
    zip_source_t* source = FApi->zip_source_buffer_create(FBuffer.constData(), zip_uint64_t(FBuffer.size()), 0, &error);
    struct zip* archive = source ? FApi->zip_open_from_source(source, kZipOpenFlags, &error) : nullptr;
    // A successful zip_open_from_source hands the source over to the archive, which frees it
    // later. Only after a failed open does it still belong to this function.
    if (source && !archive)
        FApi->zip_source_free(source);
    FApi->zip_error_fini(&error);
    return openArchive(archive);
}

qint64 TZipReader::StatedEntryCount(QIODevice& Archive)
{
    // The end record (22 bytes and a comment of up to 65535) closes the archive; with the 64-bit extension a
    // locator in front of it points to the larger record that holds the count.
    const qint64 size = Archive.size();
    // The tail covers the longest possible comment plus the 20 bytes of the 64-bit locator, 65577
    // bytes at most. A shorter archive is read from its start.
    const qint64 tailStart = std::max<qint64>(0, size - 22 - 65535 - 20);
    if (!Archive.seek(tailStart))
        return -1;
    const QByteArray tail = Archive.read(size - tailStart);
    // Numbers in a ZIP are stored with the lowest byte first, so the loop starts at the highest:
    // the bytes 05 01 become 1, then 1 * 256 + 5 = 261.
    auto number = [](const QByteArray& Bytes, qsizetype At, int Length) {
        quint64 value = 0;
        for (int i = Length - 1; i >= 0; --i)
            value = value << 8 | quint8(Bytes[At + i]);
        return value;
    };
    // The last match is taken because the same four bytes can also occur in the entries' data
    // further ahead.
    const qsizetype end = tail.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (end < 0 || tail.size() - end < 22)
        return -1;
    const quint64 count = number(tail, end + 10, 2);
    // 0xFFFF is either a real count of 65535 or the sign that the 64-bit record holds the count.
    // Without a locator directly in front of the end record it is taken as the count itself.
    if (count != 0xFFFF || end < 20 || tail.mid(end - 20, 4) != QByteArrayView("PK\x06\x07", 4))
        return qint64(count);
    const quint64 recordAt = number(tail, end - 20 + 8, 8);
    // The size is tested first because the unsigned subtraction would wrap round for fewer than 56
    // bytes and let any offset through.
    if (size < 56 || recordAt > quint64(size) - 56 || !Archive.seek(qint64(recordAt)))
        return -1;
    const QByteArray record = Archive.read(56);
    if (record.size() < 56 || !record.startsWith(QByteArrayView("PK\x06\x06", 4)))
        return -1;
    // Without the cap a count above the qint64 range would turn negative and slip below the
    // caller's MaxEntries.
    return qint64(std::min<quint64>(number(record, 32, 8), quint64(std::numeric_limits<qint64>::max())));
}

bool TZipReader::loadLibrary()
{
    FApi = zipLibrary().Api();
    if (FApi)
        return true;
    // This is the only place that sets FError; for a damaged or refused archive the open returns
    // false with an empty Error().
    FError = QStringLiteral("ZIP-Archive können nicht gelesen werden: %1.").arg(zipLibrary().MissingText());
    return false;
}

void TZipReader::SetLibraryForTesting(const QString& FileName)
{
    zipLibrary().SetFileName(FileName);
}

bool TZipReader::openArchive(struct zip* Archive)
{
    // Both opens end here, with nullptr when libzip refused the archive. The buffer is dropped
    // then, as nothing refers to it any more.
    if (!Archive) {
        FBuffer.clear();
        return false;
    }
    FZip = Archive;
    const zip_int64_t count = FApi->zip_get_num_entries(FZip, 0);
    // The bound is applied again to the number of entries libzip really found, since the end
    // record's figure was only a statement, or missing.
    if (count < 0 || count > FLimits.MaxEntries) {
        Close();
        return false;
    }
    FEntries.reserve(size_t(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        TZipEntry entry;
        entry.Index = zip_uint64_t(i);
        // An entry without a name keeps its place (the list is indexed like the archive) but is never read.
        const char* raw = FApi->zip_get_name(FZip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw) {
            FEntries.push_back(entry);
            continue;
        }
        entry.Name = QString::fromUtf8(raw);
        entry.IsDir = entry.Name.endsWith(QLatin1Char('/'));
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // Unix archivers keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, whose
        // type part 0xA000 is S_IFLNK. Other systems use these bits differently, hence the test of
        // opsys. The mark is only recorded; WithinLimits does not ask for it, so that is up to
        // whoever unpacks.
        if (FApi->zip_file_get_external_attributes(FZip, zip_uint64_t(i), 0, &opsys, &attributes) == 0
            && opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK)
            entry.IsLink = true;
        zip_stat_t stat;
        FApi->zip_stat_init(&stat);
        if (FApi->zip_stat_index(FZip, zip_uint64_t(i), 0, &stat) == 0) {
            // libzip marks in valid which fields it filled. When a size or the method is missing,
            // the entry stays in the list with sizes of 0 and Readable false, so openEntry refuses
            // it.
            const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
            const bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
            if ((stat.valid & needed) == needed) {
                entry.Size =
                    qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(std::numeric_limits<qint64>::max())));
                entry.CompSize =
                    qint64(std::min<zip_uint64_t>(stat.comp_size, zip_uint64_t(std::numeric_limits<qint64>::max())));
                entry.Readable = !encrypted && (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
            }
        }
        FEntries.push_back(entry);
    }
    return true;
}

bool TZipReader::WithinLimits(const TZipEntry& Entry) const
{
    if (!Entry.Readable || Entry.Size > FLimits.MaxEntrySize)
        return false;
    // With the default limits, 10 MiB packed into 40 KiB is 256:1 and refused, while 100 KiB gives
    // 102 and passes. The division drops the fraction, so 200.9 still counts as 200, and a packed
    // size of 0 is taken as 1.
    return FLimits.MaxDeflateRatio <= 0 || Entry.Size <= FLimits.RatioCheckSize
           || Entry.Size / std::max<qint64>(Entry.CompSize, 1) <= FLimits.MaxDeflateRatio;
}

zip_file_t* TZipReader::openEntry(quint64 Index, qint64& Size) const
{
    if (!FZip)
        return nullptr;
    // The bounds are tested at every opening, so Read and OpenStream cannot bypass them. Size is
    // set only when the entry passes, and a file returned here must be closed by the caller.
    if (Index >= FEntries.size() || !WithinLimits(FEntries[size_t(Index)]))
        return nullptr;
    Size = FEntries[size_t(Index)].Size;
    return FApi->zip_fopen_index(FZip, Index, 0);
}

std::optional<QByteArray> TZipReader::Read(quint64 Index) const
{
    qint64 size = 0;
    zip_file_t* file = openEntry(Index, size);
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    // Until equals Size, so the whole entry is read and its checksum is always tested. The file is
    // closed before the result is looked at, which covers both outcomes.
    const bool ok = zipReadOn(*FApi, file, bytes, size, size);
    FApi->zip_fclose(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

std::unique_ptr<QIODevice> TZipReader::OpenStream(quint64 Index) const
{
    qint64 size = 0;
    zip_file_t* file = openEntry(Index, size);
    if (!file)
        return nullptr;
    // From here the stream owns the file, so a failed Start closes it through the destructor. The
    // stream reads on from the open archive; the reader must stay open while it is in use.
    auto stream = std::make_unique<TZipEntryStream>(*FApi, file, size);
    if (!stream->Start())
        return nullptr;
    return stream;
}
