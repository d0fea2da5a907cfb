// The help file: a ZIP container with the options stream, the data streams, the topic pages and resources.
#include "helpviewer/helpfile.h"

#include "helpviewer/helpreader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#include <zip.h>

namespace helpviewer {

// Every entry's local header must agree with the central directory (name, method, sizes, checksum): an entry
// that names itself differently in the two places is not read under either name.
constexpr int ArchiveOpenFlags = ZIP_RDONLY | ZIP_CHECKCONS;

THelpFile::THelpFile() = default;

THelpFile::~THelpFile()
{
    Close();
}

void THelpFile::Close()
{
    if (FZip)
        zip_discard(FZip);
    FZip = nullptr;
    FEntries.clear();
    FBuffer.clear();
    FArchiveSize = 0;
}

QString THelpFile::entryKey(const QString& name)
{
    QString key = name;
    for (QChar& c : key) {
        if (c == QChar('/'))
            c = QChar('\\');
        else if (c >= QChar('A') && c <= QChar('Z'))
            c = QChar(ushort(c.unicode() + 32));
    }
    return key;
}

bool THelpFile::Open(const QString& fileName)
{
    Close();
    if (!QFileInfo(fileName).isFile()) {
        FLastError = hfeNoFileFound;
        return false;
    }
    HelpFileName = QFileInfo(fileName).fileName();
    FArchiveSize = QFileInfo(fileName).size();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || StatedEntryCount(file) > MaxEntries) {
        FLastError = hfeNoHelpFile;
        return false;
    }
    file.close();
    int error = 0;
    struct zip* archive = zip_open(QFile::encodeName(fileName).constData(), ArchiveOpenFlags, &error);
    return openArchive(archive);
}

bool THelpFile::OpenBuffer(const QByteArray& data, const QString& fileName)
{
    Close();
    HelpFileName = QFileInfo(fileName).fileName();
    QBuffer tail;
    tail.setData(data);
    tail.open(QIODevice::ReadOnly);
    if (StatedEntryCount(tail) > MaxEntries) {
        FLastError = hfeNoHelpFile;
        return false;
    }
    FBuffer = data;
    FArchiveSize = data.size();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(FBuffer.constData(), zip_uint64_t(FBuffer.size()), 0, &error);
    struct zip* archive = source ? zip_open_from_source(source, ArchiveOpenFlags, &error) : nullptr;
    if (source && !archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return openArchive(archive);
}

qint64 THelpFile::StatedEntryCount(QIODevice& archive)
{
    // The end record (22 bytes and a comment of up to 65535) closes the archive; with the 64-bit extension a
    // locator in front of it points to the larger record that holds the count.
    const qint64 size = archive.size();
    const qint64 tailStart = std::max<qint64>(0, size - 22 - 65535 - 20);
    if (!archive.seek(tailStart))
        return -1;
    const QByteArray tail = archive.read(size - tailStart);
    auto number = [](const QByteArray& bytes, qsizetype at, int length) {
        quint64 value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = value << 8 | quint8(bytes[at + i]);
        return value;
    };
    const qsizetype end = tail.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (end < 0 || tail.size() - end < 22)
        return -1;
    const quint64 count = number(tail, end + 10, 2);
    if (count != 0xFFFF || end < 20 || tail.mid(end - 20, 4) != QByteArrayView("PK\x06\x07", 4))
        return qint64(count);
    const quint64 recordAt = number(tail, end - 20 + 8, 8);
    if (size < 56 || recordAt > quint64(size) - 56 || !archive.seek(qint64(recordAt)))
        return -1;
    const QByteArray record = archive.read(56);
    if (record.size() < 56 || !record.startsWith(QByteArrayView("PK\x06\x06", 4)))
        return -1;
    return qint64(std::min<quint64>(number(record, 32, 8), quint64(std::numeric_limits<qint64>::max())));
}

bool THelpFile::openArchive(struct zip* archive)
{
    if (!archive) {
        FBuffer.clear();
        FLastError = hfeNoHelpFile;
        return false;
    }
    FZip = archive;
    const zip_int64_t count = zip_get_num_entries(FZip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(FZip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw)
            continue;
        const QString key = entryKey(QString::fromUtf8(raw));
        if (!FEntries.contains(key))
            FEntries.insert(key, zip_uint64_t(i));
    }
    if (!readOptions()) {
        Close();
        return false;
    }
    return true;
}

namespace {

// Reads on from the entry until bytes holds `until` of its size bytes. At the entry's end one more byte is asked
// for: that makes libzip check the CRC and shows an entry longer than it says. False on any failure.
bool ReadOn(zip_file_t* file, QByteArray& bytes, qint64 size, qint64 until)
{
    qint64 done = bytes.size();
    bytes.resize(qsizetype(until));
    while (done < until) {
        const zip_int64_t n = zip_fread(file, bytes.data() + done, zip_uint64_t(until - done));
        if (n <= 0)
            return false;
        done += n;
    }
    char extra = 0;
    return until < size || zip_fread(file, &extra, 1) == 0;
}

// A data stream inflated as far as it is read, so that a reader refusing the stream by its first values (a count
// beyond what opening the file may cost) never inflates the rest. The first block is inflated at once; the first
// read beyond it inflates all the rest, so the checksum is checked before more of the entry is used.
class TEntryStream : public QIODevice {
public:
    TEntryStream(zip_file_t* file, qint64 size) : FFile(file), FSize(size) {}
    ~TEntryStream() override { zip_fclose(FFile); }

    bool Start() { return ReadOn(FFile, FBytes, FSize, std::min(FSize, FirstBlock)) && open(ReadOnly | Unbuffered); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return FSize; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        if (at + maxSize > FBytes.size() && FBytes.size() < FSize) {
            if (FFailed || !ReadOn(FFile, FBytes, FSize, FSize)) {
                FFailed = true;
                return -1;
            }
        }
        const qint64 n = std::clamp<qint64>(FBytes.size() - at, 0, maxSize);
        std::copy_n(FBytes.constData() + at, n, data);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qint64 FirstBlock = 64 * 1024;
    zip_file_t* FFile;
    qint64 FSize;
    QByteArray FBytes;
    bool FFailed = false;
};

} // namespace

zip_file_t* THelpFile::OpenEntry(const QString& name, qint64& size) const
{
    if (!FZip)
        return nullptr;
    const auto it = FEntries.constFind(entryKey(name));
    if (it == FEntries.constEnd())
        return nullptr;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FZip, it.value(), 0, &stat) != 0)
        return nullptr;
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    if ((stat.valid & needed) != needed)
        return nullptr;
    if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
        return nullptr;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return nullptr;
    if (stat.size > zip_uint64_t(MaxEntrySize))
        return nullptr;
    if (stat.size > zip_uint64_t(RatioCheckSize) && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > zip_uint64_t(MaxDeflateRatio))
        return nullptr;
    size = qint64(stat.size);
    return zip_fopen_index(FZip, it.value(), 0);
}

std::optional<QByteArray> THelpFile::ReadEntry(const QString& name) const
{
    qint64 size = 0;
    zip_file_t* file = OpenEntry(name, size);
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    const bool ok = ReadOn(file, bytes, size, size);
    zip_fclose(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

static std::unique_ptr<QBuffer> bufferOf(std::optional<QByteArray> bytes)
{
    if (!bytes)
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(*bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

std::unique_ptr<QIODevice> THelpFile::GetData(const QString& fileName) const
{
    qint64 size = 0;
    zip_file_t* file = OpenEntry(fileName + QStringLiteral(".data"), size);
    if (!file)
        return nullptr;
    auto stream = std::make_unique<TEntryStream>(file, size);
    if (!stream->Start())
        return nullptr;
    return stream;
}

std::unique_ptr<QBuffer> THelpFile::GetImage(const QString& fileName) const
{
    return bufferOf(ReadEntry(QStringLiteral("images\\") + fileName));
}

std::unique_ptr<QBuffer> THelpFile::GetScript(const QString& fileName) const
{
    return bufferOf(ReadEntry(QStringLiteral("scripts\\") + fileName));
}

std::unique_ptr<QBuffer> THelpFile::GetStyle(const QString& fileName) const
{
    return bufferOf(ReadEntry(QStringLiteral("styles\\") + fileName));
}

QString THelpFile::GetTopic(int topicNr) const
{
    const auto bytes = ReadEntry(QStringLiteral("topics\\") + QString::number(topicNr) + QStringLiteral(".html"));
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

bool THelpFile::readOptions()
{
    FLastError = hfeNoHelpFile;
    auto stream = GetData(QStringLiteral("Options"));
    if (!stream)
        return false;
    try {
        THelpReader reader(*stream);
        if (reader.ReadString() != QStringLiteral("@@TTD@@"))
            return false;
        FFileVersion = reader.ReadInteger();
        if (FFileVersion > 1) {
            FLastError = hfeWrongVers;
            return false;
        }
        // Nothing reaches the program until the stream has proved complete up to the trailing block.
        QString texts[7];
        for (QString& text : texts)
            text = reader.ReadString();
        const bool flag1 = reader.ReadBoolean();
        const bool flag2 = reader.ReadBoolean();
        reader.ReadInteger(); // length of a trailing block the viewer does not interpret
        HelpTitle = texts[0];
        Text2 = texts[1];
        for (int i = 0; i < 5; ++i)
            InfoTexts[i] = texts[2 + i];
        Flag1 = flag1;
        ShowBrowseSequences = flag2;
        FLastError = hfeNoError;
    } catch (...) {
        return false; // a short or damaged options stream: not a help file
    }
    return true;
}

} // namespace helpviewer
