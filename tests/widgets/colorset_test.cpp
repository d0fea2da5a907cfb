// Tests of the user colour list: defaults, golden file bytes, round trips, confirming colours and damaged files.
#include "foundation/zentral.h"
#include "widgets/colorset.h"

#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/systemservices.h"
#include "tests/common/full_disk.h"
#include "tests/common/recording_messages.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The colour-set file in a folder of its own; the program's folder and name come back afterwards.
class ColorSetFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalAppDataFolder = FDir.path() + QStringLiteral("/");
        ProgName = QStringLiteral("FWK5_Main");
    }
    void TearDown() override { UserColors() = DefaultUserColors(); }
    static void WriteFile(const QByteArray& bytes)
    {
        QFile file(ColorSetFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray FileBytes(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir FDir;
    const TFolderGuard FFolders;
};

// The defaults written out, worked by hand: count 14 as int8 (02 0E), then each colour as a signed 32-bit value in
// the smallest form: int8 (02), int16 (03) or int32 (04), little endian.
const char* const DefaultFileHex = "02 0E"
                                   "04 00 00 00 FF" // FF000000 black = -16777216
                                   "04 00 00 FF FF" // FFFF0000 = -65536
                                   "03 00 80"       // FFFF8000 = -32768 fits 16 bits
                                   "03 00 FF"       // FFFFFF00 = -256
                                   "04 00 FF 80 FF" // FF80FF00
                                   "04 00 FF 00 FF" // FF00FF00
                                   "04 80 FF 00 FF" // FF00FF80
                                   "04 FF FF 00 FF" // FF00FFFF
                                   "04 FF 80 00 FF" // FF0080FF
                                   "04 FF 00 00 FF" // FF0000FF
                                   "04 FF 00 80 FF" // FF8000FF
                                   "04 FF 00 FF FF" // FFFF00FF = -65281
                                   "04 80 00 FF FF" // FFFF0080 = -65408
                                   "02 FF";         // FFFFFFFF white = -1

TEST_F(ColorSetFile, NoFileGivesTheDefaultsAndExitWritesThem)
{
    LoadColorSet();
    const TUserColors expected = {0xFF000000, 0xFFFF0000, 0xFFFF8000, 0xFFFFFF00, 0xFF80FF00, 0xFF00FF00, 0xFF00FF80,
                                  0xFF00FFFF, 0xFF0080FF, 0xFF0000FF, 0xFF8000FF, 0xFFFF00FF, 0xFFFF0080, 0xFFFFFFFF};
    EXPECT_EQ(UserColors(), expected);
    EXPECT_EQ(ColorSetFileName(), FDir.path() + QStringLiteral("/FWK5_Main.clrs"));
    DoneUserColors();
    EXPECT_EQ(FileBytes(ColorSetFileName()), fwktest::hex(DefaultFileHex));
}

TEST_F(ColorSetFile, ReadWriteReadIsIdentical)
{
    WriteFile(fwktest::hex(DefaultFileHex));
    LoadColorSet();
    EXPECT_EQ(UserColors(), DefaultUserColors());
    SaveColorSet();
    EXPECT_EQ(FileBytes(ColorSetFileName()), fwktest::hex(DefaultFileHex));
}

TEST_F(ColorSetFile, AnyIntegerFormReadsItsLowBits)
{
    // Black sign-extended to 64 bits, a small positive value, and a 64-bit value with high bits set.
    WriteFile(fwktest::hex("02 03  13 00 00 00 FF FF FF FF FF  02 05  13 44 33 22 80 01 00 00 00"));
    LoadColorSet();
    EXPECT_EQ(UserColors(), TUserColors({0xFF000000, 0x00000005, 0x80223344}));
    EXPECT_FALSE(QFile::exists(ColorSetFileName() + QStringLiteral(".bad")));
}

TEST_F(ColorSetFile, ConfirmedColourMovesToTheFront)
{
    LoadColorSet();
    // A colour already at position 10 moves to the front; the count stays.
    const TARGB tenth = UserColors().at(10);
    AddUserColor(tenth);
    EXPECT_EQ(UserColors().size(), 14);
    EXPECT_EQ(UserColors().front(), tenth);
    EXPECT_EQ(UserColors().at(1), 0xFF000000u);
    // The same colour twice keeps one entry at the front.
    AddUserColor(0x80123456);
    AddUserColor(0x80123456);
    EXPECT_EQ(UserColors().size(), 15);
    EXPECT_EQ(UserColors().front(), 0x80123456u);
    EXPECT_EQ(UserColors().count(0x80123456u), 1);
    // Full: a new colour pushes the oldest out.
    while (UserColors().size() < MaxUserColors)
        AddUserColor(0xFF000000u + TARGB(UserColors().size()) * 1000);
    const TARGB oldest = UserColors().back();
    AddUserColor(0xFFABCDEF);
    EXPECT_EQ(UserColors().size(), MaxUserColors);
    EXPECT_EQ(UserColors().front(), 0xFFABCDEFu);
    EXPECT_FALSE(UserColors().contains(oldest));
}

TEST_F(ColorSetFile, LongerListFromAFileIsKept)
{
    QByteArray bytes = fwktest::hex("02 46"); // 70 entries
    for (int i = 0; i < 70; ++i)
        bytes += fwktest::bytes({0x02, i});
    WriteFile(bytes);
    LoadColorSet();
    EXPECT_EQ(UserColors().size(), 70);
    EXPECT_EQ(UserColors().at(69), 69u);
}

// A damaged file: the defaults are used, the file is set aside as ".bad" with its bytes, and a save writes a good one.
TEST_F(ColorSetFile, DamagedFileIsSetAsideAndTheDefaultsUsed)
{
    const QByteArray cases[] = {
        QByteArray(),                                                   // empty
        fwktest::hex("02 03  02 01  02 02"),                            // one entry short
        fwktest::hex("02 02  02 01  04 00 00"),                         // cut inside a value
        fwktest::hex("04 FF FF FF 7F  02 01"),                          // a count the bytes cannot hold
        fwktest::hex("02 FE  02 01"),                                   // a negative count
        fwktest::hex("06 03 41 42 43"),                                 // a string where the count belongs
        fwktest::hex("02 02  02 01  05 00 00 00 00 00 00 00 80 FF 3F"), // a float among the colours
    };
    for (const QByteArray& bytes : cases) {
        QFile::remove(ColorSetFileName() + QStringLiteral(".bad"));
        WriteFile(bytes);
        LoadColorSet();
        EXPECT_EQ(UserColors(), DefaultUserColors()) << bytes.toHex().constData();
        EXPECT_FALSE(QFile::exists(ColorSetFileName())) << bytes.toHex().constData();
        EXPECT_EQ(FileBytes(ColorSetFileName() + QStringLiteral(".bad")), bytes);
    }
    SaveColorSet();
    EXPECT_EQ(FileBytes(ColorSetFileName()), fwktest::hex(DefaultFileHex));
}

// The program's end on a full disk: the colours of this run cannot be kept and the user is told so; the old file
// stays whole, nothing half-written is left, and the end goes on.
TEST_F(ColorSetFile, AFullDiskAtTheEndIsToldAndKeepsTheOldFile)
{
    WriteFile(fwktest::hex(DefaultFileHex));
    LoadColorSet();
    AddUserColor(0xFF123456);
    fwktest::TRecordingMessages messages;
    {
        fwktest::TFileSizeLimit limit(16);
        EXPECT_NO_THROW(DoneUserColors());
    }
    EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Die zuletzt gewählten Farben konnten nicht in der Datei %1 "
                                                         "gespeichert werden:\nStream-Schreibfehler")
                                              .arg(ColorSetFileName())});
    EXPECT_EQ(FileBytes(ColorSetFileName()), fwktest::hex(DefaultFileHex));
    EXPECT_EQ(fwktest::folderEntries(FDir.path()), QStringList{QStringLiteral("FWK5_Main.clrs")});
}

TEST_F(ColorSetFile, LayoutReadFailureKeepsTheList)
{
    LoadColorSet();
    AddUserColor(0xFF102030);
    const TUserColors before = UserColors();
    QBuffer buffer;
    buffer.setData(fwktest::hex("02 04  02 01  02 02"));
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    EXPECT_THROW(ReadColorSet(reader), EReadError);
    EXPECT_EQ(UserColors(), before);
}

} // namespace
