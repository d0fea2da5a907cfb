// Tests of every foundation writer that replaces a file, on a full disk: the failure is reported, the old file
// stays whole and nothing is left behind.
#include "foundation/errors.h"
#include "foundation/filestuff.h"
#include "foundation/inifile.h"
#include "foundation/protectedpicture.h"
#include "foundation/zipstream.h"
#include "platform/safesave.h"

#include "tests/common/full_disk.h"
#include "tests/foundation/sandbox.h"

#include <QImage>

#include <functional>

namespace {

class FullDiskTest : public SandboxTest {};

enum TReport { rpThrowsWriteError, rpReturnsFalse, rpSilent };

TEST_F(FullDiskTest, EveryWriterKeepsTheOldFileAndReportsTheFailure)
{
    const QString folder = MakeFolder("ziel");
    const QString source = MakeFolder("quelle");
    WriteFile(source + "Textur.png", QByteArray(3000, 't'));
    QImage picture(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) & 0xFF));

    struct Case {
        const char* name;
        const char* file;
        TReport report;
        std::function<bool(const QString& file)> save; // false: the writer said it failed
    };
    const Case cases[] = {
        {"options file", "FWK.opt", rpThrowsWriteError,
         [](const QString& file) {
             TMyMemIniFile ini(file);
             for (int i = 0; i < 50; ++i)
                 ini.WriteString("History", QString::number(i), QStringLiteral("/home/a/Karte%1.fwl").arg(i));
             ini.UpdateFile();
             return true;
         }},
        {"text file", "Liste.txt", rpReturnsFalse,
         [](const QString& file) { return SaveTextToFile(QString(2000, QLatin1Char('z')), file); }},
        {"copied folder file", "Textur.png", rpSilent,
         [&](const QString&) {
             CopyFiles(source, folder, "*.png");
             return true;
         }},
        {"zip stream", "Daten.zip", rpThrowsWriteError,
         [](const QString& file) {
             TMemoryZipStream stream;
             const QByteArray data(5000, 'd');
             stream.Write(data.constData(), int32_t(data.size()));
             stream.SaveToFile(file);
             return true;
         }},
        {"protected picture", "Bild.pvx", rpThrowsWriteError,
         [&](const QString& file) {
             TPVXImage pvx;
             pvx.SetImage(picture);
             pvx.SaveToFile(file);
             return true;
         }},
    };
    for (const Case& c : cases) {
        const QString file = folder + c.file;
        WriteFile(file, "alt");
        bool threw = false;
        bool saved = true;
        {
            fwktest::TFileSizeLimit limit(64);
            try {
                saved = c.save(file);
            } catch (const EWriteError&) {
                threw = true;
            }
        }
        EXPECT_EQ(threw, c.report == rpThrowsWriteError) << c.name;
        EXPECT_EQ(saved, c.report != rpReturnsFalse) << c.name;
        EXPECT_EQ(ReadFile(file), "alt") << c.name;
        EXPECT_EQ(fwktest::folderEntries(folder), QStringList({c.file})) << c.name;
        QFile::remove(file);
    }
}

// On a disk without space the writers say so: the user then knows to make room rather than to look for a fault.
TEST_F(FullDiskTest, OnADiskWithoutSpaceTheMessageSaysTheDiskIsFull)
{
    const fwktest::TTmpfs disk("256k");
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here; the disk-full message is not tested";
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    struct Case {
        const char* file;
        std::function<void(const QString& file)> save;
    };
    const Case cases[] = {
        {"FWK.opt",
         [](const QString& file) {
             TMyMemIniFile ini(file);
             for (int i = 0; i < 500; ++i)
                 ini.WriteString("History", QString::number(i), QStringLiteral("/home/a/Karte%1.fwl").arg(i));
             ini.UpdateFile();
         }},
        {"Daten.zip",
         [](const QString& file) {
             TMemoryZipStream stream;
             const QByteArray data(50000, 'd');
             stream.Write(data.constData(), int32_t(data.size()));
             stream.SaveToFile(file);
         }},
        {"Bild.pvx",
         [&](const QString& file) {
             TPVXImage pvx;
             pvx.SetImage(picture);
             pvx.SaveToFile(file);
         }},
    };
    for (const Case& c : cases)
        WriteFile(disk.Path() + c.file, "alt");
    disk.FillUp();
    for (const Case& c : cases) {
        const QString file = disk.Path() + c.file;
        try {
            c.save(file);
            ADD_FAILURE() << c.file << ": no error";
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Stream-Schreibfehler: Der Datenträger ist voll.")) << c.file;
        }
        EXPECT_EQ(ReadFile(file), "alt") << c.file;
    }
    EXPECT_EQ(fwktest::folderEntries(disk.Path()),
              QStringList({"Bild.pvx", "Daten.zip", "FWK.opt", QStringLiteral("Füllung")}));
}

} // namespace

namespace {

// A buffered file whose last block fits only in part: the system answers the rest with "no space left", while the
// file reports a plain write error. The message says the disk is full all the same, and so does the reason given
// for a failed save.
TEST_F(FullDiskTest, APartWrittenBlockOnAFullDiskIsToldAsAFullDisk)
{
    const fwktest::TTmpfs disk("64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    disk.FillUp(1000);
    QFile file(disk.Path() + QStringLiteral("Karte.~fwl"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray block(20000, 'k');
    EXPECT_FALSE(file.write(block) == block.size() && file.flush());
    EXPECT_TRUE(DiskFull(file));
    EXPECT_EQ(errmsg::WriteError(file), errmsg::DiskFullWriteError());
    EXPECT_EQ(errmsg::WriteFailureReason(file), QStringLiteral("Der Datenträger ist voll."));
    EXPECT_EQ(errmsg::SaveFailureReason(TSafeSaveResult::ssWriteFailed, file.fileName()),
              QStringLiteral("Der Datenträger ist voll."));
    file.close();
    QFile::remove(file.fileName());
    // With room again, a plain write error is no full disk.
    QFile::remove(disk.Path() + QStringLiteral("Füllung"));
    EXPECT_EQ(errmsg::SaveFailureReason(TSafeSaveResult::ssWriteFailed, file.fileName()),
              QStringLiteral("Beim Schreiben der Datei ist ein Fehler aufgetreten."));
}

} // namespace
