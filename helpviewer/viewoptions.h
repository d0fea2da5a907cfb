// The viewer's options file: zoom, favourite topics and the last state of each window class's window.
#pragma once

#include "helpviewer/model/topiclist.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace helpviewer {

class TTopics;

// A small in-memory INI file: read whole at creation, written whole by UpdateFile; sections and keys are
// found without regard to case.
class TViewerIniFile {
public:
    explicit TViewerIniFile(const QString& fileName);

    const QString& FileName() const { return FFileName; }
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    QByteArray ReadBinary(const QString& section, const QString& key) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteBinary(const QString& section, const QString& key, const QByteArray& value);
    bool ValueExists(const QString& section, const QString& key) const;
    // Replaces the file only with a complete new one; false when it cannot be written (the old file stays).
    bool UpdateFile() const;
    QByteArray Text() const;

private:
    struct TSection {
        QString Name;
        QList<QPair<QString, QString>> Values;
    };
    const TSection* findSection(const QString& name) const;
    TSection& section(const QString& name);

    QString FFileName;
    QList<TSection> FSections;
};

// The state of one viewer window as the options file keeps it. Geometry is the window's own record of its
// normal place, size and maximised state; the single keys beside it say the same for a reader of the file and
// stand in for it in files that have none.
struct TWindowOptions {
    QByteArray Geometry;
    int WinLeft = -1;
    int WinTop = 0;
    int WinHeight = 600;
    int WinWidth = 800;
    bool NavVisible = true;
    int NavWidth = 290;
    int TabIndex = 0;
    int WinState = 1; // 1 normal, 3 maximised
    bool MarkSearch = true;
};

class TViewerOptions {
public:
    // Reads the file; a missing or unreadable file counts as empty. Zoom gets the stored value, if any.
    TViewerOptions(const QString& fileName, int& zoom);

    static QString FileNameFor(const QString& userDataFolder, const QString& helpFileName);

    void ReadFavorites(const TTopics& topics, TTopicList& list) const;
    // Writes the list merged with what another viewer wrote into the file meanwhile; the list becomes the merge.
    bool WriteFavorites(const TTopics& topics, TTopicList& list);
    // False when nothing is stored for the class (no left edge, or one below 0); a stored minimised state
    // comes back as normal.
    bool ReadWindowOptions(const QString& className, TWindowOptions& options) const;
    bool WriteWindowOptions(const QString& className, const TWindowOptions& options);
    bool WriteZoomOption(int zoom);

    TViewerIniFile& IniFile() { return FIniFile; }

private:
    // The favourites' topic numbers the file holds now (without any: those this viewer saw last).
    QList<int> favoritesNow() const;
    // Writes the file with the favourites it holds now: another viewer may have changed them.
    bool updateFile();
    TViewerIniFile FIniFile;
    // The favourites' topic numbers as this viewer last read or wrote them.
    mutable QList<int> FSavedFavorites;
};

} // namespace helpviewer
