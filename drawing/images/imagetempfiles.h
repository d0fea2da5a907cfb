// Temporary files of cached pictures: unique names in the temporary folder, deleted at the end.
#pragma once

#include <QSet>
#include <QString>

#include <cstdint>

class TImageTempFiles {
public:
    static TImageTempFiles& Instance();
    // The instance while it lives, none before its first use and after the program's end has removed it.
    static TImageTempFiles* Existing();
    ~TImageTempFiles();

    // A new name "~FWK-yymmddhhnnsszzz.tmp" (local time); names made within one millisecond are
    // kept apart by counting the time on, so each picture has its own file.
    QString NewFileName();
    QString Folder() const { return FFolder; }
    QString PathOf(const QString& fileName) const;

    // Writes the bytes into the named file (replacing it) and lists it for deletion at the end.
    void Save(const QString& fileName, const QByteArray& bytes);
    QByteArray Load(const QString& fileName) const;
    // Deletes the file when it exists; a missing file is no error.
    void Remove(const QString& fileName);
    // Deletes every file still listed (program end).
    void RemoveAll();
    bool HasFile(const QString& fileName) const { return FWritten.contains(fileName); }

    // The folder is taken once at start; tests may point it elsewhere.
    void SetFolder(const QString& folder) { FFolder = folder; }

private:
    TImageTempFiles();

    QString FFolder;
    QSet<QString> FIssued;
    QSet<QString> FWritten;
    int64_t FLastStamp = 0;
};
