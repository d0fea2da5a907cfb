// The help file: a ZIP container with the options stream, the data streams, the topic pages and resources.
#include "helpviewer/helpfile.h"

#include "helpviewer/helpreader.h"

#include <QBuffer>
#include <QFileInfo>

namespace helpviewer {

// Opens a ZIP archive from disk or memory as a help file and hands out its contents by name. Open
// and OpenBuffer first close the previous archive, then meet in openArchive, which indexes the
// entries and reads the options stream; without a valid one the archive is closed again. Names
// pass through entryKey both when indexed and when looked up, so the two sides agree. FLastError
// tells why opening failed, while GetTopic reports through its own parameter.
THelpFile::THelpFile() = default;

THelpFile::~THelpFile()
{
    Close();
}

// Leaves FLastError alone, because openArchive calls this after readOptions fails and the caller
// still needs the reason.
void THelpFile::Close()
{
    FZip.Close();
    FEntries.clear();
    FArchiveSize = 0;
}

// Turns "Topics/12.HTML" into "topics\12.html". Only A to Z are folded, by adding 32 to the code,
// so other letters must match exactly.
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

TZipLimits THelpFile::limits()
{
    TZipLimits limits;
    limits.MaxEntries = MaxEntries;
    limits.MaxEntrySize = MaxEntrySize;
    limits.RatioCheckSize = RatioCheckSize;
    limits.MaxDeflateRatio = MaxDeflateRatio;
    return limits;
}

bool THelpFile::Open(const QString& fileName)
{
    Close();
    // Also rejects folders. The previous archive is already closed by now, so a failed Open leaves
    // nothing open.
    if (!QFileInfo(fileName).isFile()) {
        FLastError = hfeNoFileFound;
        return false;
    }
    HelpFileName = QFileInfo(fileName).fileName();
    FArchiveSize = QFileInfo(fileName).size();
    return openArchive(FZip.OpenFile(fileName, limits()));
}

bool THelpFile::OpenBuffer(const QByteArray& data, const QString& fileName)
{
    Close();
    HelpFileName = QFileInfo(fileName).fileName();
    FArchiveSize = data.size();
    return openArchive(FZip.OpenBuffer(data, limits()));
}

bool THelpFile::openArchive(bool opened)
{
    if (!opened) {
        FZip.Close();
        FLastError = hfeNoHelpFile;
        return false;
    }
    for (const TZipEntry& entry : FZip.Entries()) {
        if (entry.Name.isEmpty())
            continue;
        const QString key = entryKey(entry.Name);
        // The first of several entries with the same key wins; later ones, even if they differ
        // only in case or slash, cannot be reached by name.
        if (!FEntries.contains(key))
            FEntries.insert(key, entry.Index);
    }
    // Has to follow the indexing, since readOptions finds its stream through FEntries.
    if (!readOptions()) {
        Close();
        return false;
    }
    return true;
}

std::optional<QByteArray> THelpFile::ReadEntry(const QString& name) const
{
    const auto it = FEntries.constFind(entryKey(name));
    if (it == FEntries.constEnd())
        return std::nullopt;
    return FZip.Read(it.value());
}

// Passes a missing value on as nullptr, whereas an entry of zero bytes still gives a valid, empty
// buffer.
static std::unique_ptr<QBuffer> bufferOf(std::optional<QByteArray> bytes)
{
    if (!bytes)
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    // Must come before open, because QBuffer ignores setData while it is open.
    buffer->setData(*bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

std::unique_ptr<QIODevice> THelpFile::GetData(const QString& fileName) const
{
    // "Options" is looked up as "options.data".
    const auto it = FEntries.constFind(entryKey(fileName + QStringLiteral(".data")));
    if (it == FEntries.constEnd())
        return nullptr;
    return FZip.OpenStream(it.value());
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

QString THelpFile::GetTopic(int topicNr, TTopicPageError* error, qint64* size) const
{
    TTopicPageError dummyError = tpeNone;
    qint64 dummySize = 0;
    TTopicPageError& result = error ? *error : dummyError;
    qint64& stated = size ? *size : dummySize;
    // Set in advance, so both an unknown topic and the empty page further down report tpeMissing.
    result = tpeMissing;
    stated = 0;
    const auto it =
        FEntries.constFind(entryKey(QStringLiteral("topics\\") + QString::number(topicNr) + QStringLiteral(".html")));
    if (it == FEntries.constEnd())
        return QString();
    // Relies on the stored entry index being the position in Entries().
    const TZipEntry& entry = FZip.Entries()[size_t(it.value())];
    stated = entry.Size;
    // Refused by the size the archive states, before anything is inflated.
    if (entry.Readable && entry.Size > MaxTopicSize) {
        // The limit is 2097152 bytes: a page of exactly that size passes, one byte more is
        // refused.
        result = tpeTooLarge;
        return QString();
    }
    const auto bytes = FZip.Read(it.value());
    if (!bytes) {
        result = tpeDamaged;
        return QString();
    }
    if (bytes->isEmpty())
        return QString();
    result = tpeNone;
    return QString::fromUtf8(*bytes);
}

bool THelpFile::readOptions()
{
    // Assumed until the end, so each early return and any exception reports it unless a more exact
    // error replaces it.
    FLastError = hfeNoHelpFile;
    auto stream = GetData(QStringLiteral("Options"));
    if (!stream)
        return false;
    try {
        THelpReader reader(*stream);
        if (reader.ReadString() != QStringLiteral("@@TTD@@"))
            return false;
        // Stored before the check, so FileVersion() still gives the number of a file refused as
        // too new.
        FFileVersion = reader.ReadInteger();
        if (FFileVersion > 1) {
            FLastError = hfeWrongVers;
            return false;
        }
        // Nothing reaches the program until the stream has proved complete up to the trailing block.
        QString texts[7];
        // The reads must keep this order, seven texts, two flags, one integer, as the stream is
        // read strictly forward.
        for (QString& text : texts)
            text = reader.ReadString();
        const bool flag1 = reader.ReadBoolean();
        const bool flag2 = reader.ReadBoolean();
        reader.ReadInteger(); // length of a trailing block the viewer does not interpret
        HelpTitle = texts[0];
        Text2 = texts[1];
        // Texts 0 and 1 are taken above, so this copies texts[2] to texts[6].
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
