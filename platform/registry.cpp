// The registry store: sections named by the full key path, values written the way .reg files write them.
#include "platform/registry.h"

#include "platform/safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <map>

namespace {

// Type decides which of Integer and Text counts; the other keeps its default. Name holds the
// spelling last written, while the map that holds the value is keyed by its lower-case form.
struct TRegValue {
    QString Name;
    TRegDataType Type = rdUnknown;
    int Integer = 0;
    QString Text;
};

struct TRegKey {
    QString Path;                        // as first written, for the file
    std::map<QString, TRegValue> Values; // by lower-case name, in name order
};

// One store per process; every registry object works on it.
class TRegStore {
public:
    // Taken by the registry object's methods before Use and held until they are done with any
    // pointer into the store. The store's own methods, FindValue and WriteValue do not take it: it
    // is not recursive, so a second lock on the same thread would hang.
    QMutex Lock;

    // Reads the file only when the name differs from the last one; later calls with the same name
    // work from memory. It has to come before Find or Create, which look only at the keys loaded
    // here.
    void Use(const QString& fileName)
    {
        if (fileName == FFileName && FLoaded)
            return;
        FFileName = fileName;
        FLoaded = true;
        // Cleared before loading, so a file that cannot be opened gives an empty store and not the
        // keys of the previous file.
        FKeys.clear();
        Load();
    }

    // The pointer stays good while other keys are added, because map nodes do not move; it ends
    // when Use switches files and clears the map.
    TRegKey* Find(const QString& path)
    {
        auto it = FKeys.find(path.toLower());
        return it == FKeys.end() ? nullptr : &it->second;
    }

    // Adds only the exact path given: creating "A\B" makes no entry for "A", so looking up "A"
    // still finds nothing.
    TRegKey& Create(const QString& path)
    {
        TRegKey& key = FKeys[path.toLower()];
        // An empty Path marks an entry that operator[] has just made. A later call with other
        // capitals finds the same key and leaves the first spelling in place.
        if (key.Path.isEmpty())
            key.Path = path;
        return key;
    }

    bool Save()
    {
        QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
        for (const auto& [lower, key] : FKeys) {
            text += QLatin1Char('[') + key.Path + QStringLiteral("]\r\n");
            for (const auto& [name, value] : key.Values) {
                text += Quote(value.Name) + QLatin1Char('=');
                // The cast gives negative numbers their 32-bit pattern: 10 becomes dword:0000000a
                // and -1 becomes dword:ffffffff.
                if (value.Type == rdInteger)
                    text += QStringLiteral("dword:%1").arg(uint32_t(value.Integer), 8, 16, QLatin1Char('0'));
                else
                    text += Quote(value.Text);
                text += QStringLiteral("\r\n");
            }
            text += QStringLiteral("\r\n");
        }
        // The safe save puts its temporary file beside the target, so the folder has to exist
        // first.
        QDir().mkpath(QFileInfo(FFileName).absolutePath());
        return SaveFileSafely(FFileName, text.toUtf8()) == TSafeSaveResult::ssOk;
    }

private:
    static QString Quote(const QString& s)
    {
        QString out = s;
        // Backslashes go first; done later, this would double the ones that the other replacements
        // add. Line breaks are escaped because Load takes the file apart line by line.
        out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        out.replace(QLatin1Char('"'), QLatin1String("\\\""));
        out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
        return QLatin1Char('"') + out + QLatin1Char('"');
    }

    // Reads a quoted text at pos; pos ends behind the closing quote. False when malformed.
    static bool Unquote(const QString& line, qsizetype& pos, QString& out)
    {
        if (pos >= line.size() || line.at(pos) != QLatin1Char('"'))
            return false;
        out.clear();
        for (++pos; pos < line.size(); ++pos) {
            QChar c = line.at(pos);
            if (c == QLatin1Char('"')) {
                ++pos;
                return true;
            }
            // A backslash takes the next character with it, so an escaped quote does not end the
            // text. C:\new is stored as C:\\new: the first backslash yields the second, and the n
            // after it stays a plain letter.
            if (c == QLatin1Char('\\') && pos + 1 < line.size()) {
                c = line.at(++pos);
                if (c == QLatin1Char('n'))
                    c = QLatin1Char('\n');
                else if (c == QLatin1Char('r'))
                    c = QLatin1Char('\r');
            }
            out.append(c);
        }
        return false;
    }

    // Takes in sections, quoted strings and dwords; a line of any other form is skipped and the
    // rest still loads.
    void Load()
    {
        QFile file(FFileName);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QString text = QString::fromUtf8(file.readAll());
        TRegKey* current = nullptr;
        for (QString line : text.split(QLatin1Char('\n'))) {
            // Splitting at \n leaves the \r of each line end, which would defeat the test for a
            // closing bracket. Blanks inside quoted texts are not touched.
            line = line.trimmed();
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                // A section that appears twice is merged into one key, and for a value name that
                // repeats the last line wins.
                current = &Create(line.mid(1, line.size() - 2));
                continue;
            }
            if (!current || !line.startsWith(QLatin1Char('"')))
                continue;
            TRegValue value;
            qsizetype pos = 0;
            if (!Unquote(line, pos, value.Name) || pos >= line.size() || line.at(pos) != QLatin1Char('='))
                continue;
            ++pos;
            if (line.mid(pos).startsWith(QLatin1String("dword:"))) {
                bool ok = false;
                // Parsed unsigned and then cast, the reverse of Save: ffffffff is 4294967295,
                // which a signed parse would reject, and becomes -1 again.
                value.Integer = int(line.mid(pos + 6).toUInt(&ok, 16));
                if (!ok)
                    continue;
                value.Type = rdInteger;
            } else if (Unquote(line, pos, value.Text)) {
                value.Type = rdString;
            } else {
                continue;
            }
            current->Values[value.Name.toLower()] = value;
        }
    }

    QString FFileName;
    bool FLoaded = false;
    std::map<QString, TRegKey> FKeys;
};

TRegStore& Store()
{
    static TRegStore store;
    return store;
}

// Looked up anew by each operation through StoreFileName, so a change takes effect at the next
// access to the store.
QString gStoreFileName;

QString DefaultStoreFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/T+Q Orvel/registry.ini");
}

// Drops empty parts so that a key has one spelling: "\Software\\X\" becomes "Software\X", and "\"
// alone becomes the empty path, the root itself.
QString CleanPath(const QString& path)
{
    QStringList parts;
    for (const QString& p : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << p;
    return parts.join(QLatin1Char('\\'));
}

} // namespace

TRegistry::TRegistry(TRegRootKey RootKey) : FRootKey(RootKey) {}

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(TRegRootKey RootKey)
{
    // The current path is relative to the root, so keeping it would silently point at the same
    // path under the new root.
    CloseKey();
    FRootKey = RootKey;
}

void TRegistry::SetStoreFileName(const QString& FileName)
{
    gStoreFileName = FileName;
}

QString TRegistry::StoreFileName()
{
    return gStoreFileName.isEmpty() ? DefaultStoreFileName() : gStoreFileName;
}

QString TRegistry::RootName() const
{
    return FRootKey == TRegRootKey::HKEY_LOCAL_MACHINE ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                       : QStringLiteral("HKEY_CURRENT_USER");
}

QString TRegistry::FullPath(const QString& Below) const
{
    return Below.isEmpty() ? RootName() : RootName() + QLatin1Char('\\') + Below;
}

// With "Software\A" open, "B" gives "Software\A\B" and "\B" gives "B"; with no key open both give
// "B".
QString TRegistry::Resolve(const QString& Key) const
{
    const QString below = Key.startsWith(QLatin1Char('\\')) || !FKeyOpen
                              ? CleanPath(Key)
                              : CleanPath(FCurrentPath + QLatin1Char('\\') + Key);
    return below;
}

// The object's state changes only at the end, so a failed open leaves the previously open key
// open.
bool TRegistry::OpenKey(const QString& Key, bool CanCreate)
{
    const QString path = Resolve(Key);
    const QString full = FullPath(path);
    TRegStore& store = Store();
    QMutexLocker locker(&store.Lock);
    store.Use(StoreFileName());
    if (!store.Find(full)) {
        if (!CanCreate || !FFullAccess)
            return false;
        store.Create(full);
        if (!store.Save())
            return false;
    }
    FCurrentPath = path;
    FKeyOpen = true;
    // Access is fixed at the time of opening; a later SetFullAccess does not change what the open
    // key allows.
    FReadOnlyOpen = !FFullAccess;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& Key)
{
    const QString path = Resolve(Key);
    const QString full = FullPath(path);
    TRegStore& store = Store();
    QMutexLocker locker(&store.Lock);
    store.Use(StoreFileName());
    if (!store.Find(full))
        return false;
    FCurrentPath = path;
    FKeyOpen = true;
    // Set even when the object has full access, so writes through this key are refused until
    // another open.
    FReadOnlyOpen = true;
    return true;
}

void TRegistry::CloseKey()
{
    FKeyOpen = false;
    FReadOnlyOpen = false;
    FCurrentPath.clear();
}

bool TRegistry::KeyExists(const QString& Key) const
{
    const QString path = Resolve(Key);
    TRegStore& store = Store();
    QMutexLocker locker(&store.Lock);
    store.Use(StoreFileName());
    return store.Find(FullPath(path)) != nullptr;
}

namespace {

// The caller holds the store's lock and has called Use; the result may be used only while that
// lock is held.
const TRegValue* FindValue(const QString& keyPath, const QString& name)
{
    TRegKey* key = Store().Find(keyPath);
    if (!key)
        return nullptr;
    auto it = key->Values.find(name.toLower());
    return it == key->Values.end() ? nullptr : &it->second;
}

} // namespace

bool TRegistry::ValueExists(const QString& Name) const
{
    // rdUnknown can stand for "missing" because loading and writing store only strings and
    // integers.
    return GetDataType(Name) != rdUnknown;
}

TRegDataType TRegistry::GetDataType(const QString& Name) const
{
    if (!FKeyOpen)
        return rdUnknown;
    TRegStore& store = Store();
    QMutexLocker locker(&store.Lock);
    store.Use(StoreFileName());
    const TRegValue* value = FindValue(FullPath(FCurrentPath), Name);
    return value ? value->Type : rdUnknown;
}

// Value is assigned only on success, so a default that the caller put there survives a missing
// value or one of another type.
bool TRegistry::ReadInteger(const QString& Name, int& Value) const
{
    if (!FKeyOpen)
        return false;
    TRegStore& store = Store();
    QMutexLocker locker(&store.Lock);
    store.Use(StoreFileName());
    const TRegValue* value = FindValue(FullPath(FCurrentPath), Name);
    if (!value || value->Type != rdInteger)
        return false;
    Value = value->Integer;
    return true;
}

bool TRegistry::ReadString(const QString& Name, QString& Value) const
{
    if (!FKeyOpen)
        return false;
    TRegStore& store = Store();
    QMutexLocker locker(&store.Lock);
    store.Use(StoreFileName());
    const TRegValue* value = FindValue(FullPath(FCurrentPath), Name);
    if (!value || value->Type != rdString)
        return false;
    Value = value->Text;
    return true;
}

namespace {

// An open key may still be absent here, for example after a switch to another store file; then
// nothing is written. Otherwise the whole entry is replaced, its type and the spelling of its name
// included, and the complete file is saved again.
bool WriteValue(const QString& keyPath, const TRegValue& value)
{
    TRegStore& store = Store();
    TRegKey* key = store.Find(keyPath);
    if (!key)
        return false;
    key->Values[value.Name.toLower()] = value;
    return store.Save();
}

} // namespace

bool TRegistry::WriteInteger(const QString& Name, int Value)
{
    if (!FKeyOpen || FReadOnlyOpen)
        return false;
    TRegStore& store = Store();
    QMutexLocker locker(&store.Lock);
    store.Use(StoreFileName());
    return WriteValue(FullPath(FCurrentPath), TRegValue{Name, rdInteger, Value, {}});
}

bool TRegistry::WriteString(const QString& Name, const QString& Value)
{
    if (!FKeyOpen || FReadOnlyOpen)
        return false;
    TRegStore& store = Store();
    QMutexLocker locker(&store.Lock);
    store.Use(StoreFileName());
    return WriteValue(FullPath(FCurrentPath), TRegValue{Name, rdString, 0, Value});
}

bool TRegistry::DeleteValue(const QString& Name)
{
    if (!FKeyOpen || FReadOnlyOpen)
        return false;
    TRegStore& store = Store();
    QMutexLocker locker(&store.Lock);
    store.Use(StoreFileName());
    TRegKey* key = store.Find(FullPath(FCurrentPath));
    // erase answers how many entries went, 0 or 1; with nothing removed the file is not rewritten.
    if (!key || key->Values.erase(Name.toLower()) == 0)
        return false;
    return store.Save();
}
