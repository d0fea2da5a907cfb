// The registry: a small key/value store kept in an INI file in the user's configuration folder, same key paths.
#pragma once

#include <QString>
#include <QStringList>

enum class TRegRootKey { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

enum TRegDataType { rdUnknown, rdString, rdInteger };

// Mirrors the Windows class library's registry object: one open key at a time, relative or rooted key paths.
// Keys and value names compare without regard to case. Every write reaches the file at once.
class TRegistry {
public:
    explicit TRegistry(TRegRootKey RootKey = TRegRootKey::HKEY_CURRENT_USER);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    void SetRootKey(TRegRootKey RootKey);
    // Full access allows writes; read-only opens fail on missing keys and refuse writes.
    void SetFullAccess(bool Full) { FFullAccess = Full; }

    // A key beginning with "\" is taken from the root, any other relative to the open key.
    bool OpenKey(const QString& Key, bool CanCreate);
    bool OpenKeyReadOnly(const QString& Key);
    void CloseKey();
    bool KeyExists(const QString& Key) const;
    QString CurrentPath() const { return FCurrentPath; }

    bool ValueExists(const QString& Name) const;
    TRegDataType GetDataType(const QString& Name) const;
    // False when the value is missing or has another type.
    bool ReadInteger(const QString& Name, int& Value) const;
    bool ReadString(const QString& Name, QString& Value) const;
    bool WriteInteger(const QString& Name, int Value);
    bool WriteString(const QString& Name, const QString& Value);
    bool DeleteValue(const QString& Name);

    // The store file; tests point it elsewhere. Empty name = the default in the configuration folder.
    static void SetStoreFileName(const QString& FileName);
    static QString StoreFileName();

private:
    QString Resolve(const QString& Key) const;
    QString RootName() const;
    QString FullPath(const QString& Below) const;

    TRegRootKey FRootKey;
    bool FFullAccess = true;
    bool FKeyOpen = false;
    bool FReadOnlyOpen = false;
    QString FCurrentPath; // below the root, without leading "\"
};
