// Replacing a file whole: temporary file beside it, every write, the flush and the sync checked, then a rename.
#include "platform/safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr int TagLength = 6;
const QLatin1String LeftoverMark(".~");
const QLatin1String LeftoverEnd(".tmp");

QString RandomTag()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < TagLength; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
    return tag;
}

// A file name as a literal QDir wildcard.
QString WildcardLiteral(const QString& name)
{
    QString out;
    for (QChar c : name) {
        if (c == QLatin1Char('[') || c == QLatin1Char('*') || c == QLatin1Char('?'))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

// The file a save of fileName replaces: the one a link names.
QString SavedFile(const QString& fileName)
{
    const QFileInfo given(fileName);
    return given.isSymLink() ? given.symLinkTarget() : fileName;
}

// Whether the descriptor's file still has the name.
bool HasName(int fd, const QByteArray& name)
{
    struct stat opened = {}, named = {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// Forwards writes to the file and remembers any short or failed one, so a writer that ignores what write()
// returns cannot slip a cut-off file through.
class TCheckedDevice : public QIODevice {
public:
    explicit TCheckedDevice(QFile& file) : FFile(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool Failed() const { return FFailed; }
    bool DiskFull() const { return FDiskFull; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        // A short write is followed by one for the rest, which goes through or fails with the system's reason.
        qint64 done = 0;
        while (done < length) {
            const qint64 written = FFile.write(data + done, length - done);
            if (written <= 0) {
                FFailed = true;
                FDiskFull = FFile.error() == QFileDevice::ResourceError;
                return done > 0 ? done : -1;
            }
            done += written;
        }
        return done;
    }

private:
    QFile& FFile;
    bool FFailed = false;
    bool FDiskFull = false;
};

void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteProtected(const QString& fileName)
{
    const QByteArray name = QFile::encodeName(SavedFile(fileName));
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.constData(), W_OK) != 0;
}

bool IsSaveLeftoverOf(const QString& fileName, const QString& candidateName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype start = name.size() + LeftoverMark.size();
    if (candidateName.size() != start + TagLength + LeftoverEnd.size() || !candidateName.startsWith(name)
        || QStringView(candidateName).mid(name.size(), LeftoverMark.size()) != LeftoverMark
        || !candidateName.endsWith(LeftoverEnd))
        return false;
    for (qsizetype i = start; i < start + TagLength; ++i) {
        const char16_t c = candidateName[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

void RemoveSaveLeftovers(const QString& fileName)
{
    const QFileInfo info(SavedFile(fileName));
    // A name without a file part names no file (and its leftover pattern would match other files' leftovers).
    if (info.fileName().isEmpty())
        return;
    const QDir folder = info.absoluteDir();
    const QString pattern =
        WildcardLiteral(info.fileName()) + LeftoverMark + QString(TagLength, QLatin1Char('?')) + LeftoverEnd;
    for (const QString& name : folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System))
        if (IsSaveLeftoverOf(info.fileName(), name))
            RemoveUnlockedLeftover(folder.filePath(name));
}

int OpenLocked(const QString& name, int flags)
{
    const QByteArray path = QFile::encodeName(name);
    // A clean-up holds a lock for the moment it takes to look at a file; another program's save holds it longer.
    constexpr int Attempts = 20;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int fd = ::open(path.constData(), flags | O_CLOEXEC, 0666);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // A file system without locks: the save goes on without one, and no clean-up ever removes its files.
            if (errno != EWOULDBLOCK)
                return fd;
            ::close(fd);
            ::usleep(10000);
            continue;
        }
        if (HasName(fd, path))
            return fd;
        ::close(fd);
    }
    errno = EWOULDBLOCK;
    return -1;
}

bool RemoveUnlockedLeftover(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Removed under the lock, and only while the name is still that file's.
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && HasName(fd, path) && ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

class TSafeSaveFile::TImpl {
public:
    QString Target;
    QString TempName;
    QFile Temp;
    std::unique_ptr<TCheckedDevice> Device;
};

TSafeSaveFile::TSafeSaveFile() = default;

TSafeSaveFile::~TSafeSaveFile()
{
    Discard();
}

bool TSafeSaveFile::Open(const QString& fileName)
{
    Discard();
    const QString target = SavedFile(fileName);
    // A name without a file part names no file.
    if (QFileInfo(target).fileName().isEmpty() || WriteProtected(target))
        return false;
    RemoveSaveLeftovers(target);

    auto impl = std::make_unique<TImpl>();
    impl->Target = target;
    // A new name each time: the temporary file is this save's alone, under its lock until it has the target's name.
    for (int attempt = 0;; ++attempt) {
        impl->TempName = target + LeftoverMark + RandomTag() + LeftoverEnd;
        const int fd = OpenLocked(impl->TempName, O_WRONLY | O_CREAT | O_EXCL);
        if (fd >= 0) {
            if (impl->Temp.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
                break;
            ::close(fd);
            QFile::remove(impl->TempName);
            return false;
        }
        if (attempt >= 20 || (errno != EEXIST && errno != EWOULDBLOCK))
            return false;
    }
    const QFileInfo old(target);
    if (old.exists())
        QFile::setPermissions(impl->TempName, old.permissions());
    impl->Device = std::make_unique<TCheckedDevice>(impl->Temp);
    FImpl = std::move(impl);
    return true;
}

QIODevice* TSafeSaveFile::Device()
{
    return FImpl ? FImpl->Device.get() : nullptr;
}

TSafeSaveResult TSafeSaveFile::Commit()
{
    if (!FImpl)
        return TSafeSaveResult::ssCannotCreate;
    const std::unique_ptr<TImpl> impl = std::move(FImpl);
    QFile& temp = impl->Temp;
    bool ok = !impl->Device->Failed() && temp.error() == QFileDevice::NoError && temp.flush();
    bool full = impl->Device->DiskFull() || temp.error() == QFileDevice::ResourceError;
    if (ok && ::fsync(temp.handle()) != 0) {
        ok = false;
        full = errno == ENOSPC;
    }
    // A second descriptor keeps the lock past the close, until the file has the target's name.
    const int lock = ok ? ::fcntl(temp.handle(), F_DUPFD_CLOEXEC, 0) : -1;
    impl->Device.reset();
    temp.close();
    ok = ok && lock >= 0 && temp.error() == QFileDevice::NoError;
    if (!ok
        || std::rename(QFile::encodeName(impl->TempName).constData(), QFile::encodeName(impl->Target).constData())
               != 0) {
        QFile::remove(impl->TempName);
        if (lock >= 0)
            ::close(lock);
        return full ? TSafeSaveResult::ssDiskFull : TSafeSaveResult::ssWriteFailed;
    }
    SyncFolder(QFileInfo(impl->Target).absolutePath());
    ::close(lock);
    return TSafeSaveResult::ssOk;
}

void TSafeSaveFile::Discard()
{
    if (!FImpl)
        return;
    FImpl->Device.reset();
    FImpl->Temp.close();
    QFile::remove(FImpl->TempName);
    FImpl.reset();
}

TSafeSaveResult SaveFileSafely(const QString& fileName, const std::function<bool(QIODevice&)>& write)
{
    TSafeSaveFile file;
    // Opening refuses a write-protected file; only a refused save asks again which of the two it was.
    if (!file.Open(fileName))
        return WriteProtected(fileName) ? TSafeSaveResult::ssWriteProtected : TSafeSaveResult::ssCannotCreate;
    // An exception thrown by the writer passes through; the destructor removes the temporary file.
    if (!write(*file.Device())) {
        const bool full = DiskFull(*file.Device());
        file.Discard();
        return full ? TSafeSaveResult::ssDiskFull : TSafeSaveResult::ssWriteFailed;
    }
    return file.Commit();
}

bool DiskFull(const QIODevice& Device)
{
    if (const auto* checked = dynamic_cast<const TCheckedDevice*>(&Device))
        return checked->DiskFull();
    if (const auto* file = qobject_cast<const QFileDevice*>(&Device)) {
        if (file->error() == QFileDevice::ResourceError)
            return true;
        // A write that went in only in part reports a plain write error, or none at all, though the system
        // answered the rest with "no space left": the file system's free space tells. A file opened from a
        // descriptor has no name, so the descriptor is asked.
        struct statvfs space {};
        const int asked =
            file->handle() >= 0
                ? ::fstatvfs(file->handle(), &space)
                : ::statvfs(QFile::encodeName(QFileInfo(file->fileName()).absolutePath()).constData(), &space);
        return asked == 0 && space.f_bavail == 0;
    }
    return false;
}

TSafeSaveResult SaveFileSafely(const QString& fileName, const QByteArray& bytes)
{
    return SaveFileSafely(fileName, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}
