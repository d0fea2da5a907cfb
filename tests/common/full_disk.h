// A full disk for tests: while the guard lives, no file of this process can grow past a given size.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace fwktest {

// Writes past the limit fail with EFBIG (SIGXFSZ is ignored meanwhile), as they would on a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

// A small file system of its own (a tmpfs of the given size) on a temporary folder, unmounted again at the end.
// Mounting takes the right to (root); where it cannot be made, Mounted() is false and the test skips.
class TTmpfs {
public:
    explicit TTmpfs(const char* Size)
    {
        const QByteArray options = QByteArray("mode=0777,size=") + Size;
        FMounted = FDir.isValid()
                   && ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                              options.constData())
                          == 0;
    }
    ~TTmpfs()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    TTmpfs(const TTmpfs&) = delete;
    TTmpfs& operator=(const TTmpfs&) = delete;

    bool Mounted() const { return FMounted; }
    // The folder, with a trailing slash.
    QString Path() const { return FDir.path() + QLatin1Char('/'); }
    // Takes all but Leave bytes of the space left, so that later writes fail with ENOSPC (no space left).
    void FillUp(qint64 Leave = 0) const
    {
        QFile filler(Path() + QStringLiteral("Füllung"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        filler.resize(std::max<qint64>(filler.size() - Leave, 0));
    }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

// The names in a folder, to show that a failed save left nothing behind.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace fwktest
