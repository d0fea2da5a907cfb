// Replacing a file whole: the new content goes to a temporary file beside it and is renamed over the old one.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// ssDiskFull: a write failed because the system found the disk full.
enum class TSafeSaveResult { ssOk, ssCannotCreate, ssWriteFailed, ssDiskFull };

// A file replaced whole by content written over time (a print run into a PDF): Open makes the temporary file
// beside the target, Device takes the writes (every one checked), Commit puts a complete file in the target's
// place. Without a commit (Discard, or destruction) the temporary file goes and the old file stays as it was.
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
// the temporary file is removed and the old file stays as it was. A temporary file that an earlier run left
// behind (killed before its rename) is removed first. A symbolic link is followed, so the file it names is
// replaced. An exception thrown by Write passes through after the temporary file is removed.
TSafeSaveResult SaveFileSafely(const QString& fileName, const std::function<bool(QIODevice&)>& write);
TSafeSaveResult SaveFileSafely(const QString& fileName, const QByteArray& bytes);

// True when the last failed write to Device failed because the disk is full (the system said so): the error of
// a file, or of the file a safe save's device writes to.
bool DiskFull(const QIODevice& Device);

// The name pattern of the temporary files, for tests: fileName + ".~" + six letters or digits + ".tmp".
bool IsSaveLeftoverOf(const QString& fileName, const QString& candidateName);
