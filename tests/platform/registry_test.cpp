// Tests of the registry store: keys, typed values, access and the file it lives in.
#include "platform/registry.h"

#include "tests/common/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Gives each test its own store file in a temporary folder. SetUp names the file but creates
// neither it nor its cfg folder, so a test starts with no store and the first write has to make
// both.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        static int run = 0; // a fresh store file per test
        FFile = FDir.path() + QStringLiteral("/cfg%1/registry.ini").arg(++run);
        TRegistry::SetStoreFileName(FFile);
    }
    void TearDown() override { TRegistry::SetStoreFileName(QString()); }

    // Reads the file past TRegistry, to check what is really on the disk. A missing file gives
    // empty bytes, just like an empty one.
    QByteArray StoreBytes() const
    {
        QFile file(FFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir FDir;
    QString FFile;
};

TEST_F(RegistryTest, ValuesKeepTheirTypes)
{
    TRegistry reg(TRegRootKey::HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.OpenKey("\\Status", false));
    // The failed open before this must not have created the key. The trailing backslash is
    // dropped, as the section name in the file shows.
    ASSERT_TRUE(reg.OpenKey("\\Status\\", true));
    EXPECT_TRUE(reg.WriteInteger("Mark-Trenner", 2));
    EXPECT_TRUE(reg.WriteString("Anschnitte", "1"));
    EXPECT_TRUE(reg.WriteString("Pfad", "C:\\Programme \"neu\"\nx"));

    // A second object sees the values while the first is still open, so a write does not wait for
    // the key to be closed.
    TRegistry other(TRegRootKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(other.OpenKeyReadOnly("\\STATUS")); // keys ignore case
    int number = 0;
    QString text;
    EXPECT_TRUE(other.ReadInteger("mark-trenner", number));
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(other.ReadInteger("Anschnitte", number)); // a string is no integer
    EXPECT_EQ(other.GetDataType("Anschnitte"), rdString);
    EXPECT_TRUE(other.ReadString("Pfad", text));
    EXPECT_EQ(text, "C:\\Programme \"neu\"\nx");
    EXPECT_FALSE(other.WriteInteger("Lineal", 1)); // opened read-only
    EXPECT_FALSE(other.ValueExists("Lineal"));

    // Values are sorted by name, not by time of writing. Integers become eight hexadecimal digits;
    // backslash, quote and line break are escaped. The key keeps the spelling it was created with,
    // and the refused "Lineal" leaves no trace.
    EXPECT_EQ(StoreBytes(), QByteArray("Windows Registry Editor Version 5.00\r\n\r\n"
                                       "[HKEY_LOCAL_MACHINE\\Status]\r\n"
                                       "\"Anschnitte\"=\"1\"\r\n"
                                       "\"Mark-Trenner\"=dword:00000002\r\n"
                                       "\"Pfad\"=\"C:\\\\Programme \\\"neu\\\"\\nx\"\r\n\r\n"));
}

TEST_F(RegistryTest, RelativeKeysAndRoots)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Maker", true));
    ASSERT_TRUE(reg.OpenKey("Sub", true)); // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Maker\\Sub");
    EXPECT_TRUE(reg.WriteInteger("X", -1));
    EXPECT_TRUE(reg.KeyExists("\\Software\\Maker\\Sub"));

    TRegistry machine(TRegRootKey::HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.OpenKeyReadOnly("\\Software\\Maker\\Sub")); // another root
    machine.SetFullAccess(false);
    EXPECT_FALSE(machine.OpenKey("\\New", true)); // read-only access creates nothing
}

TEST_F(RegistryTest, MalformedLinesAreSkipped)
{
    QDir().mkpath(QFileInfo(FFile).absolutePath());
    QFile file(FFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A has no hexadecimal digits, C lacks its closing quote and D has an unquoted name; B between
    // them must survive as 0x0a = 10. The header is missing and lines end in a bare line feed,
    // which the reader accepts too.
    file.write("junk before\n[HKEY_CURRENT_USER\\K]\n\"A\"=dword:zz\n\"B\"=dword:0000000a\n\"C\"=\"open\nD=1\n");
    file.close();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\K"));
    int value = 0;
    EXPECT_FALSE(reg.ValueExists("A"));
    EXPECT_TRUE(reg.ReadInteger("B", value));
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(reg.ValueExists("C"));
    EXPECT_FALSE(reg.ValueExists("D"));
}

} // namespace

TEST_F(RegistryTest, AFullDiskKeepsTheStoreWhole)
{
    TRegistry reg(TRegRootKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Status", true));
    ASSERT_TRUE(reg.WriteInteger("Mark-Trenner", 1));
    const QByteArray before = StoreBytes();
    {
        // Ten bytes more than the present store cannot hold the 200 characters of the new value,
        // so the write must fail. The block lifts the limit before the file is compared.
        fwktest::TFileSizeLimit limit(before.size() + 10);
        EXPECT_FALSE(reg.WriteString("Pfad", QString(200, QLatin1Char('p'))));
    }
    EXPECT_EQ(StoreBytes(), before);
    // The failed write must not leave a second file beside the store either.
    EXPECT_EQ(fwktest::folderEntries(QFileInfo(FFile).absolutePath()), QStringList({"registry.ini"}));
}
