// Temporary files of cached pictures.
#include "drawing/images/imagetempfiles.h"

#include "foundation/errors.h"
#include "foundation/filestuff.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// The program's initials, also before the program state is set up.
const QString TempFileInitials = QStringLiteral("FWK");

TImageTempFiles* gInstance = nullptr;

} // namespace

TImageTempFiles& TImageTempFiles::Instance()
{
    static TImageTempFiles instance;
    return instance;
}

TImageTempFiles* TImageTempFiles::Existing()
{
    return gInstance;
}

TImageTempFiles::TImageTempFiles() : FFolder(QDir::tempPath())
{
    gInstance = this;
}

TImageTempFiles::~TImageTempFiles()
{
    RemoveAll();
    gInstance = nullptr;
}

QString TImageTempFiles::PathOf(const QString& fileName) const
{
    return QDir(FFolder).filePath(fileName);
}

QString TImageTempFiles::NewFileName()
{
    int64_t stamp = QDateTime::currentMSecsSinceEpoch();
    for (;;) {
        if (stamp <= FLastStamp)
            stamp = FLastStamp + 1;
        FLastStamp = stamp;
        const QString name = QLatin1Char('~') + TempFileInitials + QLatin1Char('-')
                             + QDateTime::fromMSecsSinceEpoch(stamp).toString(QStringLiteral("yyMMddHHmmsszzz"))
                             + QStringLiteral(".tmp");
        // Also step past files that another run of the program left or holds.
        if (!FIssued.contains(name) && !QFile::exists(PathOf(name))) {
            FIssued.insert(name);
            return name;
        }
        ++stamp;
    }
}

void TImageTempFiles::Save(const QString& fileName, const QByteArray& bytes)
{
    const QString path = PathOf(fileName);
    SaveFileReplacing(path, bytes);
    FWritten.insert(fileName);
}

QByteArray TImageTempFiles::Load(const QString& fileName) const
{
    const QString path = PathOf(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(path));
    return file.readAll();
}

void TImageTempFiles::Remove(const QString& fileName)
{
    // Only files we wrote: a name we merely issued may belong to someone else by now.
    if (FWritten.remove(fileName))
        QFile::remove(PathOf(fileName));
    FIssued.remove(fileName);
}

void TImageTempFiles::RemoveAll()
{
    for (const QString& name : std::as_const(FWritten))
        QFile::remove(PathOf(name));
    FWritten.clear();
}
