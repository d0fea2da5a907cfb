// The viewer's options file: zoom, favourite topics and the last state of each window class's window.
#include "helpviewer/viewoptions.h"

#include "helpviewer/helpreader.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/textroutines.h"

#include "foundation/filer.h"
#include "platform/safesave.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace helpviewer {

namespace {

// Parses an INI file into ordered sections of key/value pairs, keeps all changes in memory and
// saves them as one whole UTF-8 text. TViewerOptions puts window states, the zoom factor and the
// favourites on top of that store, the favourites as hex text of a binary number stream. Because
// several viewers may share one file, each save first opens a second TViewerIniFile on the same
// path to learn which favourites are on disk now. FSavedFavorites remembers the last known set,
// and comparing it with the disk and the current list tells additions from removals.
const QString GlobalSection = QStringLiteral("globals");

// The prefix keeps window classes apart from "globals": class "Main" is stored under
// "winclass-Main". Lookup ignores case, so class names that differ only in case share one section.
QString windowSection(const QString& className)
{
    return QStringLiteral("winclass-") + className;
}

} // namespace

// ---- TViewerIniFile ----

TViewerIniFile::TViewerIniFile(const QString& fileName) : FFileName(fileName)
{
    // A file that cannot be opened leaves FSections empty, so reads give their defaults and a
    // later UpdateFile creates the file.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QString text;
    // The two-byte mark selects UTF-16 little endian; anything else is taken as UTF-8, with its
    // own three-byte mark cut off. Text() writes UTF-8 without a mark, so a UTF-16 file changes
    // its encoding at the first save.
    if (bytes.startsWith("\xFF\xFE"))
        text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    else
        text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    // Points into FSections, where a later append may move the elements. It is set anew at every
    // header, and between headers only Values grows, so it stays valid.
    TSection* current = nullptr;
    for (QString line : text.split(QChar('\n'))) {
        if (line.endsWith(QChar('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Blank lines and comment lines are not stored, so they are gone after the next save.
        if (trimmed.isEmpty() || trimmed.startsWith(QChar(';')))
            continue;
        if (trimmed.startsWith(QChar('[')) && trimmed.endsWith(QChar(']'))) {
            // Going through section() merges a repeated header into the first section of that
            // name.
            current = &section(trimmed.mid(1, trimmed.size() - 2));
            continue;
        }
        const qsizetype eq = line.indexOf(QChar('='));
        // Lines ahead of the first header and lines without an equals sign are dropped.
        if (!current || eq < 0)
            continue;
        // Only the key is trimmed; the value keeps its blanks and any further equals signs. "A =
        // b=c" gives the key "A" and the value " b=c".
        current->Values.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

const TViewerIniFile::TSection* TViewerIniFile::findSection(const QString& name) const
{
    for (const TSection& s : FSections)
        if (s.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Finds or creates. The reference holds only until the next new section is appended, because the
// list may then move its elements.
TViewerIniFile::TSection& TViewerIniFile::section(const QString& name)
{
    for (TSection& s : FSections)
        if (s.Name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    FSections.append(TSection{name, {}});
    return FSections.last();
}

bool TViewerIniFile::ValueExists(const QString& sectionName, const QString& key) const
{
    // Tells a missing key from one with an empty value, which ReadString with an empty default
    // cannot do; the favourites code depends on that difference.
    if (const TSection* s = findSection(sectionName))
        for (const auto& value : s->Values)
            if (value.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString TViewerIniFile::ReadString(const QString& sectionName, const QString& key, const QString& defaultValue) const
{
    if (const TSection* s = findSection(sectionName))
        for (const auto& value : s->Values)
            if (value.first.compare(key, Qt::CaseInsensitive) == 0)
                return value.second;
    // With a duplicated key the first entry wins, and WriteString changes that same entry, so a
    // value written is the value read back.
    return defaultValue;
}

int TViewerIniFile::ReadInteger(const QString& sectionName, const QString& key, int defaultValue) const
{
    int value = 0;
    // A missing key goes through the same conversion as an empty text, so missing and unparsable
    // values both end in defaultValue.
    return TryStrToInt(ReadString(sectionName, key, QString()), value) ? value : defaultValue;
}

bool TViewerIniFile::ReadBool(const QString& sectionName, const QString& key, bool defaultValue) const
{
    // Any number other than 0 counts as true; text that is no number gives the default.
    return ReadInteger(sectionName, key, defaultValue ? 1 : 0) != 0;
}

QByteArray TViewerIniFile::ReadBinary(const QString& sectionName, const QString& key) const
{
    const QString text = ReadString(sectionName, key, QString());
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    // Takes two digits per byte, so a single digit left at the end is ignored: "0AFF1" gives the
    // bytes 0A and FF.
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        bool ok = false;
        const int byte = text.mid(i, 2).toInt(&ok, 16);
        if (!ok)
            break; // the bytes read so far are the value, as the INI class's hex reading stops at a bad digit
        bytes.append(char(byte));
    }
    return bytes;
}

void TViewerIniFile::WriteString(const QString& sectionName, const QString& key, const QString& value)
{
    TSection& s = section(sectionName);
    for (auto& entry : s.Values)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    s.Values.append({key, value});
}

void TViewerIniFile::WriteInteger(const QString& sectionName, const QString& key, int value)
{
    WriteString(sectionName, key, QString::number(value));
}

void TViewerIniFile::WriteBool(const QString& sectionName, const QString& key, bool value)
{
    WriteString(sectionName, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TViewerIniFile::WriteBinary(const QString& sectionName, const QString& key, const QByteArray& value)
{
    WriteString(sectionName, key, QString::fromLatin1(value.toHex().toUpper()));
}

QByteArray TViewerIniFile::Text() const
{
    // Sections and keys come out in the order they were read or first written, so a save does not
    // reshuffle the file.
    QString text;
    for (const TSection& s : FSections) {
        text += QChar('[') + s.Name + QStringLiteral("]\r\n");
        for (const auto& value : s.Values)
            text += value.first + QChar('=') + value.second + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool TViewerIniFile::UpdateFile() const
{
    // The folder may not exist at the first save. The result of mkpath is not looked at, since a
    // folder that could not be made shows up as a failed save.
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    return SaveFileSafely(FFileName, Text()) == TSafeSaveResult::ssOk;
}

// ---- TViewerOptions ----

namespace {

// The value is a stream with the count first and then one integer per topic number, written by
// favoritesValue and read by favoriteNumbers; the two must change together.
const QString FavoritesKey = QStringLiteral("Favorites");

// The topic numbers of a stored favourites value; a damaged value holds none.
QList<int> favoriteNumbers(QByteArray Bytes)
{
    QList<int> numbers;
    if (Bytes.isEmpty())
        return numbers;
    // QBuffer needs a byte array it can point to, which is why Bytes is taken by value and lives
    // as long as the stream.
    QBuffer stream(&Bytes);
    stream.open(QIODevice::ReadOnly);
    try {
        THelpReader reader(stream);
        const int count = reader.ReadCount(2);
        for (int i = 0; i < count; ++i)
            numbers.append(reader.ReadInteger());
    } catch (...) {
        // Numbers read before the failure are dropped too, so a half-read list never passes for
        // the stored one.
        numbers.clear();
    }
    return numbers;
}

QByteArray favoritesValue(const QList<int>& Numbers)
{
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before stream.data() is taken, so nothing it
        // still buffers can be missed.
        TWriter writer(&stream, 2048);
        writer.WriteInteger(int(Numbers.size()));
        for (const int number : Numbers)
            writer.WriteInteger(number);
    }
    return stream.data();
}

} // namespace

TViewerOptions::TViewerOptions(const QString& fileName, int& zoom) : FIniFile(fileName)
{
    // The caller's zoom serves as the default and stays as it is when the file holds no usable
    // value.
    zoom = FIniFile.ReadInteger(GlobalSection, QStringLiteral("Zoom"), zoom);
}

QString TViewerOptions::FileNameFor(const QString& userDataFolder, const QString& helpFileName)
{
    // completeBaseName cuts only the last suffix: "guide.v2.chm" becomes "guide.v2.opt".
    return QDir(userDataFolder).filePath(QFileInfo(helpFileName).completeBaseName() + QStringLiteral(".opt"));
}

void TViewerOptions::ReadFavorites(const TTopics& topics, TTopicList& list) const
{
    list.clear();
    // Keeps every stored number, also those whose topic is not found below. Such numbers are
    // missing from the list, so the next WriteFavorites takes them for removed ones.
    FSavedFavorites = favoriteNumbers(FIniFile.ReadBinary(GlobalSection, FavoritesKey));
    for (const int number : FSavedFavorites) {
        TTopic* topic = topics.GetTopic(number);
        if (topic != NoTopic())
            list.append({topic->Caption(), topic});
    }
}

bool TViewerOptions::WriteFavorites(const TTopics& topics, TTopicList& list)
{
    // A second viewer on the same help file writes this file too: the favourites it holds now stay, and only what
    // this viewer added or removed since it last read or wrote them goes over them.
    QList<int> mine;
    for (const auto& entry : list)
        mine.append(entry.second->TopicNr());
    // Example: last known 1 2 3, this viewer's list 1 3 4, on disk 1 2 3 5. The first loop keeps 1
    // and 3, drops 2 as removed here and keeps 5 as added elsewhere; the second appends 4, giving
    // 1 3 5 4. A number last known but gone from the disk is not put back, so a removal by the
    // other viewer holds.
    QList<int> merged;
    for (const int number : favoritesNow())
        if (mine.contains(number) || !FSavedFavorites.contains(number))
            merged.append(number);
    for (const int number : mine)
        if (!FSavedFavorites.contains(number) && !merged.contains(number))
            merged.append(number);
    FIniFile.WriteBinary(GlobalSection, FavoritesKey, favoritesValue(merged));
    // Saves through FIniFile directly, because the class's own updateFile would first replace the
    // merged value with the one on disk.
    const bool written = FIniFile.UpdateFile();
    // With what the other viewer added.
    ReadFavorites(topics, list);
    return written;
}

QList<int> TViewerOptions::favoritesNow() const
{
    // A file gone or never written holds what this viewer saw last.
    const TViewerIniFile now(FIniFile.FileName());
    // A key that exists with an empty value means no favourites; only a missing key falls back to
    // the last known numbers.
    if (!now.ValueExists(GlobalSection, FavoritesKey))
        return FSavedFavorites;
    return favoriteNumbers(now.ReadBinary(GlobalSection, FavoritesKey));
}

bool TViewerOptions::updateFile()
{
    // The favourites as the file holds them now, which another viewer may have written.
    if (const TViewerIniFile now(FIniFile.FileName()); now.ValueExists(GlobalSection, FavoritesKey))
        FIniFile.WriteBinary(GlobalSection, FavoritesKey, now.ReadBinary(GlobalSection, FavoritesKey));
    // FSavedFavorites stays untouched here, so favourites taken over from another viewer still
    // count as its additions at the next WriteFavorites.
    return FIniFile.UpdateFile();
}

bool TViewerOptions::ReadWindowOptions(const QString& className, TWindowOptions& options) const
{
    const QString section = windowSection(className);
    // A left edge below 0 means nothing is stored: the window class's own placement holds, never a window
    // whose menu and pane button lie off the screen.
    options.WinLeft = FIniFile.ReadInteger(section, QStringLiteral("WinLeft"), -1);
    // On this early return the other fields of options keep what the caller put there.
    if (options.WinLeft < 0)
        return false;
    options.Geometry = FIniFile.ReadBinary(section, QStringLiteral("Geometry"));
    options.WinTop = FIniFile.ReadInteger(section, QStringLiteral("WinTop"), 0);
    options.WinHeight = FIniFile.ReadInteger(section, QStringLiteral("WinHeight"), 600);
    options.WinWidth = FIniFile.ReadInteger(section, QStringLiteral("WinWidth"), 800);
    options.NavVisible = FIniFile.ReadBool(section, QStringLiteral("NavVisible"), true);
    options.NavWidth = FIniFile.ReadInteger(section, QStringLiteral("NavWidth"), 290);
    options.TabIndex = FIniFile.ReadInteger(section, QStringLiteral("TabIndex"), 0);
    const int state = FIniFile.ReadInteger(section, QStringLiteral("WinState"), 1);
    options.WinState = state == 2 ? 1 : state; // a window closed minimised comes back normal
    options.MarkSearch = FIniFile.ReadBool(section, QStringLiteral("MarkSearch"), true);
    return true;
}

bool TViewerOptions::WriteWindowOptions(const QString& className, const TWindowOptions& options)
{
    const QString section = windowSection(className);
    // Stored as given, a minimised state included; ReadWindowOptions does the conversion on the
    // way back.
    FIniFile.WriteInteger(section, QStringLiteral("WinState"), options.WinState);
    FIniFile.WriteInteger(section, QStringLiteral("WinLeft"), options.WinLeft);
    FIniFile.WriteInteger(section, QStringLiteral("WinTop"), options.WinTop);
    FIniFile.WriteInteger(section, QStringLiteral("WinHeight"), options.WinHeight);
    FIniFile.WriteInteger(section, QStringLiteral("WinWidth"), options.WinWidth);
    FIniFile.WriteBool(section, QStringLiteral("NavVisible"), options.NavVisible);
    FIniFile.WriteInteger(section, QStringLiteral("NavWidth"), options.NavWidth);
    FIniFile.WriteInteger(section, QStringLiteral("TabIndex"), options.TabIndex);
    FIniFile.WriteBool(section, QStringLiteral("MarkSearch"), options.MarkSearch);
    FIniFile.WriteBinary(section, QStringLiteral("Geometry"), options.Geometry);
    return updateFile();
}

bool TViewerOptions::WriteZoomOption(int zoom)
{
    FIniFile.WriteInteger(GlobalSection, QStringLiteral("Zoom"), zoom);
    return updateFile();
}

} // namespace helpviewer
