// The help file: a ZIP container with the options stream, the data streams, the topic pages and resources.
#include "helpviewer/helpfile.h"

#include "helpviewer/helpreader.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace helpviewer {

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
    int error = 0;
    struct zip* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    return openArchive(archive);
}

bool THelpFile::OpenBuffer(const QByteArray& data, const QString& fileName)
{
    Close();
    HelpFileName = QFileInfo(fileName).fileName();
    FBuffer = data;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(FBuffer.constData(), zip_uint64_t(FBuffer.size()), 0, &error);
    struct zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (source && !archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return openArchive(archive);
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

std::optional<QByteArray> THelpFile::ReadEntry(const QString& name) const
{
    if (!FZip)
        return std::nullopt;
    const auto it = FEntries.constFind(entryKey(name));
    if (it == FEntries.constEnd())
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FZip, it.value(), 0, &stat) != 0)
        return std::nullopt;
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    if ((stat.valid & needed) != needed)
        return std::nullopt;
    if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
        return std::nullopt;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return std::nullopt;
    if (stat.size > zip_uint64_t(MaxEntrySize))
        return std::nullopt;
    if (stat.size > zip_uint64_t(RatioCheckSize) && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > zip_uint64_t(MaxDeflateRatio))
        return std::nullopt;

    zip_file_t* file = zip_fopen_index(FZip, it.value(), 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    zip_int64_t done = 0;
    bool ok = true;
    while (done < zip_int64_t(stat.size)) {
        const zip_int64_t n = zip_fread(file, bytes.data() + done, stat.size - zip_uint64_t(done));
        if (n <= 0) {
            ok = false;
            break;
        }
        done += n;
    }
    // Reading on to the end makes the library check the CRC and shows an entry longer than it says.
    char extra = 0;
    if (ok && zip_fread(file, &extra, 1) != 0)
        ok = false;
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

std::unique_ptr<QBuffer> THelpFile::GetData(const QString& fileName) const
{
    return bufferOf(ReadEntry(fileName + QStringLiteral(".data")));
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
