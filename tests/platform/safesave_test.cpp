// Tests of replacing a file whole: full disk, writers that ignore errors, exceptions, leftovers of killed saves.
#include "platform/safesave.h"

#include "tests/common/full_disk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SafeSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FFile = FDir.filePath(QStringLiteral("Karte.fwl"));
        ASSERT_EQ(SaveFileSafely(FFile, QByteArray("alt")), TSafeSaveResult::ssOk);
    }

    QTemporaryDir FDir;
    QString FFile;
};

} // namespace

TEST_F(SafeSaveTest, ReplacesTheFileKeepingPermissionsAndFollowingLinks)
{
    ASSERT_TRUE(QFile::setPermissions(FFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_EQ(SaveFileSafely(FFile, QByteArray("neu")), TSafeSaveResult::ssOk);
    EXPECT_EQ(readAll(FFile), "neu");
    const QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::WriteOther
                                              | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(FFile).permissions() & modeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QString link = FDir.filePath(QStringLiteral("Verweis.fwl"));
    ASSERT_TRUE(QFile::link(FFile, link));
    ASSERT_EQ(SaveFileSafely(link, QByteArray("über den Verweis")), TSafeSaveResult::ssOk);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(FFile), "über den Verweis");

    EXPECT_EQ(fwktest::folderEntries(FDir.path()), QStringList({"Karte.fwl", "Verweis.fwl"}));
}

namespace {

// Writers of Size bytes that a full disk stops: one that checks what write() returns, one that ignores it (it must
// not get a cut-off file through) and one that writes byte by byte.
struct TWriterCase {
    const char* name;
    std::function<bool(QIODevice&)> write;
};

std::vector<TWriterCase> writersOf(qsizetype Size)
{
    const QByteArray bytes(Size, 'x');
    return {
        {"checked write", [bytes](QIODevice& d) { return d.write(bytes) == bytes.size(); }},
        {"unchecked write",
         [bytes](QIODevice& d) {
             d.write(bytes);
             return true;
         }},
        {"many small writes",
         [Size](QIODevice& d) {
             for (qsizetype i = 0; i < Size; ++i)
                 d.write("y", 1);
             return true;
         }},
    };
}

} // namespace

TEST_F(SafeSaveTest, AFullDiskKeepsTheOldFileWhole)
{
    for (const TWriterCase& c : writersOf(4096)) {
        TSafeSaveResult result;
        {
            fwktest::TFileSizeLimit limit(1000);
            result = SaveFileSafely(FFile, c.write);
        }
        EXPECT_EQ(result, TSafeSaveResult::ssWriteFailed) << c.name;
        EXPECT_EQ(readAll(FFile), "alt") << c.name;
        EXPECT_EQ(fwktest::folderEntries(FDir.path()), QStringList({"Karte.fwl"})) << c.name;
    }
}

// A disk without space (the system's "no space left") is told apart from other failures, so that the message can
// say what the user can do about it.
TEST_F(SafeSaveTest, ADiskWithoutSpaceIsToldApartFromOtherFailures)
{
    // The always-full device, which any user may write to.
    QFile device(QStringLiteral("/dev/full"));
    ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_NE(device.write("x", 1), 1);
    EXPECT_TRUE(DiskFull(device));
    // A file that may not grow is no full disk.
    bool full = true;
    TSafeSaveResult result;
    {
        fwktest::TFileSizeLimit limit(1000);
        result = SaveFileSafely(FFile, [&full](QIODevice& d) {
            const bool written = d.write(QByteArray(4096, 'x')) == 4096;
            full = DiskFull(d);
            return written;
        });
    }
    EXPECT_EQ(result, TSafeSaveResult::ssWriteFailed);
    EXPECT_FALSE(full);

    const fwktest::TTmpfs disk("64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here; a real full disk is not tested";
    const QString file = disk.Path() + QStringLiteral("Karte.fwl");
    ASSERT_EQ(SaveFileSafely(file, QByteArray("alt")), TSafeSaveResult::ssOk);
    // Two pages are left: a larger write first ends short, then fails.
    disk.FillUp(8192);
    for (const TWriterCase& c : writersOf(20000)) {
        EXPECT_EQ(SaveFileSafely(file, c.write), TSafeSaveResult::ssDiskFull) << c.name;
        EXPECT_EQ(readAll(file), "alt") << c.name;
        EXPECT_EQ(fwktest::folderEntries(disk.Path()), QStringList({"Füllung", "Karte.fwl"})) << c.name;
    }
    // A file opened from its descriptor has no name to ask about its disk: a write that went in only in part is
    // still told as a full disk.
    QFile unnamed;
    const int fd = ::open(QFile::encodeName(disk.Path() + QStringLiteral("Ohne Namen")).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(unnamed.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    EXPECT_LT(unnamed.write(QByteArray(20000, 'x')), 20000);
    EXPECT_TRUE(DiskFull(unnamed));
}

// A file its user made read-only (no write bit in its mode) is never replaced, whoever saves: nothing is written,
// its bytes and its mode stay, no temporary file is made.
TEST_F(SafeSaveTest, AWriteProtectedFileIsNeverReplaced)
{
    ASSERT_TRUE(QFile::setPermissions(FFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QFileDevice::Permissions mode = QFile::permissions(FFile);
    EXPECT_TRUE(WriteProtected(FFile));
    bool written = false;
    EXPECT_EQ(SaveFileSafely(FFile,
                             [&written](QIODevice& d) {
                                 written = true;
                                 return d.write("neu", 3) == 3;
                             }),
              TSafeSaveResult::ssWriteProtected);
    EXPECT_FALSE(written);
    TSafeSaveFile later;
    EXPECT_FALSE(later.Open(FFile));
    EXPECT_EQ(readAll(FFile), "alt");
    EXPECT_EQ(QFile::permissions(FFile), mode);
    EXPECT_EQ(fwktest::folderEntries(FDir.path()), QStringList({"Karte.fwl"}));
    // A link to it is no way around, and a file that does not exist yet is no protected one.
    const QString link = FDir.filePath(QStringLiteral("Verweis.fwl"));
    ASSERT_TRUE(QFile::link(FFile, link));
    EXPECT_EQ(SaveFileSafely(link, QByteArray("neu")), TSafeSaveResult::ssWriteProtected);
    EXPECT_EQ(readAll(FFile), "alt");
    EXPECT_FALSE(WriteProtected(FDir.filePath(QStringLiteral("Neu.fwl"))));
}

TEST_F(SafeSaveTest, FailuresAndExceptionsLeaveNothingBehind)
{
    EXPECT_EQ(SaveFileSafely(FFile,
                             [](QIODevice& d) {
                                 d.write("halb");
                                 return false;
                             }),
              TSafeSaveResult::ssWriteFailed);
    EXPECT_THROW(SaveFileSafely(FFile,
                                [](QIODevice& d) -> bool {
                                    d.write("halb");
                                    throw std::runtime_error("Abbruch");
                                }),
                 std::runtime_error);
    EXPECT_EQ(readAll(FFile), "alt");
    EXPECT_EQ(fwktest::folderEntries(FDir.path()), QStringList({"Karte.fwl"}));

    EXPECT_EQ(SaveFileSafely(FDir.filePath(QStringLiteral("fehlt/Karte.fwl")), QByteArray("x")),
              TSafeSaveResult::ssCannotCreate);
    EXPECT_EQ(SaveFileSafely(QString(), QByteArray("x")), TSafeSaveResult::ssCannotCreate);
    EXPECT_EQ(SaveFileSafely(FDir.path() + QLatin1Char('/'), QByteArray("x")), TSafeSaveResult::ssCannotCreate);
    // A folder cannot be replaced by a file.
    EXPECT_EQ(SaveFileSafely(FDir.path(), QByteArray("x")), TSafeSaveResult::ssWriteFailed);
}

TEST_F(SafeSaveTest, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    // A save killed before its rename leaves its temporary file; the old file is untouched.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveFileSafely(FFile, [](QIODevice& d) {
            d.write("halb");
            ::kill(::getpid(), SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    QStringList names = fwktest::folderEntries(FDir.path());
    ASSERT_EQ(names.size(), 2);
    const QString leftover = names.at(0) == QLatin1String("Karte.fwl") ? names.at(1) : names.at(0);
    EXPECT_TRUE(IsSaveLeftoverOf(FFile, leftover)) << leftover.toStdString();
    EXPECT_EQ(readAll(FFile), "alt");

    // Names that merely look alike belong to someone else and stay.
    const QStringList others = {"Karte.fwl.backup",      "Karte.fwl.~abc.tmp",     "Karte.fwl.~abcdefg.tmp",
                                "Karte.fwl.~ab-def.tmp", "Karte.fwlx.~abcdef.tmp", "Karte.fw.~abcdef.tmp"};
    for (const QString& name : others) {
        EXPECT_FALSE(IsSaveLeftoverOf(FFile, name)) << name.toStdString();
        QFile file(FDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(SaveFileSafely(FFile, QByteArray("neu")), TSafeSaveResult::ssOk);
    QStringList expected = others;
    expected << "Karte.fwl";
    expected.sort();
    EXPECT_EQ(fwktest::folderEntries(FDir.path()), expected);
    EXPECT_EQ(readAll(FFile), "neu");
}

// A save that another program has in progress keeps its temporary file through a save here (and its clean-up), and
// ends whole.
TEST_F(SafeSaveTest, ASaveInProgressElsewhereKeepsItsTemporaryFile)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const TSafeSaveResult result = SaveFileSafely(FFile, [](QIODevice& d) {
            d.write("aus dem anderen Programm");
            ::raise(SIGSTOP);
            return true;
        });
        ::_exit(result == TSafeSaveResult::ssOk ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    const QStringList during = fwktest::folderEntries(FDir.path());
    ASSERT_EQ(during.size(), 2);

    ASSERT_EQ(SaveFileSafely(FFile, QByteArray("von hier")), TSafeSaveResult::ssOk);
    EXPECT_EQ(fwktest::folderEntries(FDir.path()), during);
    EXPECT_EQ(readAll(FFile), "von hier");

    ASSERT_EQ(::kill(child, SIGCONT), 0);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other program's save ended whole";
    EXPECT_EQ(readAll(FFile), "aus dem anderen Programm");
    EXPECT_EQ(fwktest::folderEntries(FDir.path()), QStringList({"Karte.fwl"}));
}
