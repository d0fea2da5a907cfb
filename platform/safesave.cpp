// Replacing a file whole: temporary file beside it, every write, the flush and the sync checked, then a rename.
#include "platform/safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

void RemoveLeftovers(const QString& target)
{
    const QFileInfo info(target);
    QDir folder = info.absoluteDir();
    const QString pattern =
        WildcardLiteral(info.fileName()) + LeftoverMark + QString(TagLength, QLatin1Char('?')) + LeftoverEnd;
    for (const QString& name : folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System))
        if (IsSaveLeftoverOf(info.fileName(), name))
            folder.remove(name);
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

class TSafeSaveFile::TImpl {
public:
    QString Target;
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
    QString target = fileName;
    const QFileInfo given(fileName);
    if (given.isSymLink())
        target = given.symLinkTarget();
    // A name without a file part names no file (and its leftover pattern would match other files' leftovers).
    if (QFileInfo(target).fileName().isEmpty())
        return false;
    RemoveLeftovers(target);

    auto impl = std::make_unique<TImpl>();
    impl->Target = target;
    for (int attempt = 0;; ++attempt) {
        impl->Temp.setFileName(target + LeftoverMark + RandomTag() + LeftoverEnd);
        if (impl->Temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (attempt >= 20 || !impl->Temp.exists())
            return false;
    }
    const QFileInfo old(target);
    if (old.exists())
        impl->Temp.setPermissions(old.permissions());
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
    impl->Device.reset();
    temp.close();
    ok = ok && temp.error() == QFileDevice::NoError;
    if (!ok
        || std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(impl->Target).constData())
               != 0) {
        temp.remove();
        return full ? TSafeSaveResult::ssDiskFull : TSafeSaveResult::ssWriteFailed;
    }
    SyncFolder(QFileInfo(impl->Target).absolutePath());
    return TSafeSaveResult::ssOk;
}

void TSafeSaveFile::Discard()
{
    if (!FImpl)
        return;
    FImpl->Device.reset();
    FImpl->Temp.close();
    FImpl->Temp.remove();
    FImpl.reset();
}

TSafeSaveResult SaveFileSafely(const QString& fileName, const std::function<bool(QIODevice&)>& write)
{
    TSafeSaveFile file;
    if (!file.Open(fileName))
        return TSafeSaveResult::ssCannotCreate;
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
    if (const auto* file = qobject_cast<const QFileDevice*>(&Device))
        return file->error() == QFileDevice::ResourceError;
    return false;
}

TSafeSaveResult SaveFileSafely(const QString& fileName, const QByteArray& bytes)
{
    return SaveFileSafely(fileName, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}
