// Scanning the texture and structure folders for picture files and reading them.
#include "fills/textures/picturescan.h"

#include "drawing/images/imagecodecs.h"
#include "foundation/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Walks a folder, with its sub folders on request, and hands each file with a wanted extension to
// a callback; separate functions read a file's bytes. The scan goes by names alone, and only the
// readers ask whether the content is a known picture kind. One reader reports failure by returning
// False, the other by throwing.
bool HasSuffix(const QFileInfo& info, const QStringList& suffixes)
{
    // Only the part after the last point counts, so "wood.old.png" matches "png".
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return false;
    for (const QString& s : suffixes)
        if (suffix.compare(s, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Visited holds the canonical folders already scanned, so a link back up the tree cannot loop.
bool ScanFolder(const QString& folder, const QStringList& suffixes, bool recursive, QSet<QString>& visited,
                const std::function<bool(const QString&)>& found)
{
    // The canonical path is empty for a folder that does not exist; that counts as a finished
    // scan, not as a stop.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return true;
    visited.insert(canonical);
    const QDir dir(folder);
    const QDir::Filters filters = recursive ? QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files;
    // Files and folders are sorted together, so a sub folder's files arrive between its neighbours
    // by name.
    for (const QFileInfo& info : dir.entryInfoList(filters, QDir::Name)) {
        if (info.isDir()) {
            // False is passed up through every level, so one refusal by the callback ends the
            // whole scan.
            if (!ScanFolder(info.filePath(), suffixes, recursive, visited, found))
                return false;
        } else if (HasSuffix(info, suffixes) && !found(info.filePath())) {
            return false;
        }
    }
    return true;
}

} // namespace

void ScanPictureFiles(const QString& Folder, const QStringList& Suffixes, bool Recursive,
                      const std::function<bool(const QString& FileName)>& Found)
{
    if (Suffixes.isEmpty())
        return;
    QSet<QString> visited;
    ScanFolder(Folder, Suffixes, Recursive, visited, Found);
}

bool ReadPictureFile(const QString& FileName, QByteArray& Bytes)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Bytes = file.readAll();
    // readAll returns whatever it got, so a read that broke off shows only here. Bytes is already
    // overwritten by then, even when the result is False.
    if (file.error() != QFileDevice::NoError)
        return false;
    return DetectImageKind(Bytes) != ikUnknown;
}

QByteArray ReadPictureFileBytes(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(FileName));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(errmsg::CannotOpenFile().arg(FileName));
    if (DetectImageKind(bytes) == ikUnknown)
        throw EImageError(ImageDecodeErrorMessage());
    return bytes;
}
