// The user colour list with its file: defaults, reading with checks, safe saving and setting a damaged file aside.
#include "widgets/colorset.h"

#include "foundation/colornames.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/filestuff.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Each entry takes at least a tag and one byte.
constexpr int MinEntryBytes = 2;

// The single list behind this file's functions. It is built on the first call, so static objects
// elsewhere may use it whatever their order of construction.
TUserColors& List()
{
    static TUserColors list;
    return list;
}

// True once the list has been filled from a stream, the file or the defaults. UserColors loads
// while it is false, and DoneUserColors saves only when it is true.
bool& Loaded()
{
    static bool loaded = false;
    return loaded;
}

void SetAside(const QString& fileName)
{
    // An older .bad file must go first, because QFile::rename does not overwrite. If the rename
    // fails, the damaged file is deleted so that the next start does not meet it again.
    const QString bad = fileName + QStringLiteral(".bad");
    QFile::remove(bad);
    if (!QFile::rename(fileName, bad))
        QFile::remove(fileName);
}

} // namespace

const TUserColors& DefaultUserColors()
{
    static const TUserColors defaults = [] {
        TUserColors colors{0xFF000000};
        for (int h = 0; h < 360; h += 30)
            colors.append(HSVToGPColor(h, 100, 100));
        colors.append(0xFFFFFFFF);
        return colors;
    }();
    return defaults;
}

TUserColors& UserColors()
{
    if (!Loaded())
        LoadColorSet();
    return List();
}

void ReadColorSet(TReader& Reader)
{
    // The count passes CheckCount before reserve uses it, so a refused count never sizes the list.
    const int32_t count = Reader.ReadInteger();
    Reader.CheckCount(count, MinEntryBytes);
    TUserColors colors;
    colors.reserve(count);
    // The mask undoes sign extension: opaque black 0xFF000000 is written as -16777216, and its low
    // 32 bits are 0xFF000000 again.
    for (int32_t i = 0; i < count; ++i)
        colors.append(TARGB(uint64_t(Reader.ReadInt64()) & 0xFFFFFFFFu));
    List() = colors;
    // Set here too, so a list read from another stream is not overwritten by a later first use of
    // UserColors.
    Loaded() = true;
}

void WriteColorSet(TWriter& Writer)
{
    const TUserColors& colors = UserColors();
    Writer.WriteInteger(int32_t(colors.size()));
    for (const TARGB color : colors)
        Writer.WriteInteger(int32_t(color));
}

QString ColorSetFileName()
{
    return LocalAppDataFolder + ProgName + QStringLiteral(".clrs");
}

void LoadColorSet()
{
    // Flag and defaults come first, so each early return below leaves a usable list.
    Loaded() = true;
    List() = DefaultUserColors();
    const QString fileName = ColorSetFileName();
    if (!QFileInfo::exists(fileName))
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    bool damaged = false;
    try {
        TReader reader(&file, 1024);
        ReadColorSet(reader);
    } catch (const Exception&) {
        damaged = true;
    }
    // Closed before SetAside, since Windows refuses to rename an open file.
    file.close();
    if (damaged) {
        List() = DefaultUserColors();
        SetAside(fileName);
    }
}

void SaveColorSet()
{
    const QString fileName = ColorSetFileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    SaveFileReplacing(fileName, [](QIODevice& device) {
        TWriter writer(&device, 1024);
        WriteColorSet(writer);
        writer.FlushBuffer();
    });
}

void AddUserColor(TARGB Color)
{
    TUserColors& colors = UserColors();
    const qsizetype index = colors.indexOf(Color);
    if (index >= 0) {
        colors.move(index, 0);
        return;
    }
    colors.prepend(Color);
    // One entry goes for one added: 60 become 61 and then 60, while a list of 80 from a file stays
    // at 80.
    if (colors.size() > MaxUserColors)
        colors.removeLast();
}

void DoneUserColors()
{
    if (!Loaded())
        return;
    // A full disk costs the colours of this run, not the program's orderly end.
    try {
        SaveColorSet();
    } catch (const Exception& error) {
        const QString text = QStringLiteral("Die zuletzt gewählten Farben konnten nicht in der Datei %1 gespeichert "
                                            "werden:\n%2")
                                 .arg(ColorSetFileName(), error.Message());
        if (TUserMessageService* messages = UserMessageService())
            messages->ShowError(text);
        else
            qWarning().noquote() << text;
    }
}
