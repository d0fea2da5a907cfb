// Replacing a file whole: the new content goes to a temporary file beside it and is renamed over the old one.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// ssDiskFull: a write failed because the system found the disk full. ssWriteProtected: the file may not be
// written (WriteProtected), so nothing was.
enum class TSafeSaveResult { ssOk, ssCannotCreate, ssWriteFailed, ssDiskFull, ssWriteProtected };

// Whether the file exists and may not be written: its user lacks the permission, or its mode has no write bit at
// all (marked read-only, which even a superuser's save respects). A save never replaces such a file, though
// renaming over it would succeed.
bool WriteProtected(const QString& fileName);

// A file replaced whole by content written over time (a print run into a PDF): Open makes the temporary file
// beside the target, Device takes the writes (every one checked), Commit puts a complete file in the target's
// place. Without a commit (Discard, or destruction) the temporary file goes and the old file stays as it was.
// A write-protected target is not opened.
class TSafeSaveFile {
public:
    TSafeSaveFile();
    ~TSafeSaveFile();
    TSafeSaveFile(const TSafeSaveFile&) = delete;
    TSafeSaveFile& operator=(const TSafeSaveFile&) = delete;

    bool Open(const QString& fileName);
    // Open until Commit or Discard; nullptr otherwise.
    QIODevice* Device();
    TSafeSaveResult Commit();
    void Discard();

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Write puts the new content into the stream it is given and returns false when it could not; every short write,
// the flush and the sync to disk are checked as well. Only a complete file replaces the old one: on any failure
// the temporary file is removed and the old file stays as it was; a write-protected file is left alone without a
// call of Write (ssWriteProtected). A temporary file that an earlier run left
// behind (killed before its rename) is removed first. A symbolic link is followed, so the file it names is
// replaced. An exception thrown by Write passes through after the temporary file is removed.
TSafeSaveResult SaveFileSafely(const QString& fileName, const std::function<bool(QIODevice&)>& write);
TSafeSaveResult SaveFileSafely(const QString& fileName, const QByteArray& bytes);

// True when the last failed write to Device failed because the disk is full (the system said so): the error of
// a file, or of the file a safe save's device writes to; for a file whose write went in only in part, its disk
// having no room left. Asked only once a write is known to have failed.
bool DiskFull(const QIODevice& Device);

// The name pattern of the temporary files, for tests: fileName + ".~" + six letters or digits + ".tmp".
bool IsSaveLeftoverOf(const QString& fileName, const QString& candidateName);
// Removes the temporary files that killed saves of fileName left beside it (a link is followed), but none that a
// running save is writing.
void RemoveSaveLeftovers(const QString& fileName);

// Every temporary file of a save is held under an exclusive lock (flock) from before its content is written until
// it has its final name, and the kernel drops a lock when its process ends, killed or not. So a leftover whose lock
// can be taken belongs to no running program, while one that is locked is a save in progress and stays.

// Opens name with the open(2) flags and takes its lock. The descriptor answered is that of the file that has the
// name at that time (a clean-up may remove a file between its opening and its lock); -1 (errno set) when it cannot
// be opened or another program keeps the lock for more than a moment. On a file system without locks the file is
// opened without one.
int OpenLocked(const QString& name, int flags);
// Removes the file unless a running program holds its lock (or the file system has no locks); true when it was
// removed.
bool RemoveUnlockedLeftover(const QString& name);
