// The help file: a ZIP container with the options stream, the data streams, the topic pages and resources.
#pragma once

#include "foundation/ziparchive.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace helpviewer {

enum THelpFileError { hfeNoError, hfeNoFileFound, hfeNoHelpFile, hfeWrongVers };

// Why a topic's page cannot be shown.
enum TTopicPageError : int { tpeNone, tpeMissing, tpeDamaged, tpeTooLarge };

class THelpFile {
public:
    // Entries are outside input: anything larger, or packed far tighter than text packs, is refused.
    static constexpr qint64 MaxEntrySize = 64 * 1024 * 1024;
    static constexpr qint64 RatioCheckSize = 1024 * 1024;
    static constexpr qint64 MaxDeflateRatio = 200;
    // Every entry costs time and memory when the archive opens, whatever its size: an archive of more entries than
    // the ZIP format holds without its 64-bit extension is refused before its directory is read.
    static constexpr qint64 MaxEntries = 65535;
    // The display lays a page out whole before it shows anything, and a page of many megabytes holds the viewer
    // for half a minute and its renderer at more than a gigabyte: larger pages are refused.
    static constexpr qint64 MaxTopicSize = 2 * 1024 * 1024;

    THelpFile();
    ~THelpFile();
    THelpFile(const THelpFile&) = delete;
    THelpFile& operator=(const THelpFile&) = delete;

    bool Open(const QString& fileName);
    // The same on an archive already in memory (the name only names it).
    bool OpenBuffer(const QByteArray& data, const QString& fileName);
    void Close();
    bool IsOpen() const { return FZip.IsOpen(); }

    // New streams at position 0 that belong to the caller; nullptr when the entry is missing or unreadable. A data
    // stream is inflated as far as it is read (TZipReader::OpenStream); a damaged one fails a read.
    std::unique_ptr<QIODevice> GetData(const QString& fileName) const;
    std::unique_ptr<QBuffer> GetImage(const QString& fileName) const;
    std::unique_ptr<QBuffer> GetScript(const QString& fileName) const;
    std::unique_ptr<QBuffer> GetStyle(const QString& fileName) const;
    // The page of a topic, UTF-8; empty when it is missing, unreadable or above MaxTopicSize, and then Error says
    // which (Size: the page's size as the archive states it).
    QString GetTopic(int topicNr, TTopicPageError* error = nullptr, qint64* size = nullptr) const;
    // One entry's bytes; entry names use "\" between folder and file, letter case does not matter.
    std::optional<QByteArray> ReadEntry(const QString& name) const;

    int FileVersion() const { return FFileVersion; }
    // The size of the open archive in bytes: what opening it may cost grows with it.
    qint64 ArchiveSize() const { return FArchiveSize; }
    THelpFileError LastError() const { return FLastError; }

    // Values of the options stream.
    QString HelpFileName; // the file's name without folder
    QString HelpTitle;    // text 1
    QString Text2;        // text 2, not used by the viewer
    QString InfoTexts[5]; // texts 3 to 7 of the information dialog
    bool Flag1 = false;   // not used by the viewer
    bool ShowBrowseSequences = false;

private:
    bool openArchive(bool opened);
    static TZipLimits limits();
    bool readOptions();
    static QString entryKey(const QString& name);

    TZipReader FZip;
    QHash<QString, quint64> FEntries;
    qint64 FArchiveSize = 0;
    int FFileVersion = 0;
    THelpFileError FLastError = hfeNoError;
};

} // namespace helpviewer
