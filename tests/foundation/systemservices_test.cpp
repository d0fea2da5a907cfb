// Tests of the folders, start-up values and system services.
#include "foundation/systemservices.h"

#include "tests/foundation/sandbox.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Checks how start-up arguments, environment and screen density become the program-wide values
// that other code reads. The fixture tests work below a sandbox folder, and most call InitBasics
// with an argument list whose first entry is the program path, then look at the globals and files
// that result. Those globals outlive a test, so they are reset after each one. The last test needs
// no sandbox.
class SystemServicesTest : public SandboxTest {
protected:
    void TearDown() override
    {
        // Starting again with an empty argument list replaces values that name sandbox folders,
        // and 96 dpi means unscaled. The base class tears down last.
        DoneBasics();
        InitBasics({});
        SetScreenDpi(96);
        SandboxTest::TearDown();
    }

    QString Exe() const { return Path("bin/Demo"); }
};

TEST_F(SystemServicesTest, DebugSwitchCreatesTheEmptyProtocolFile)
{
    // The protocol file is placed beside the program, so its folder has to exist before the start.
    MakeFolder("bin");
    const QString protocol = Path("bin/@DebugProt-") + GetWindowsUserName() + ".txt";
    ASSERT_FALSE(GetWindowsUserName().isEmpty());

    InitBasics({Exe(), "-Debugger-not", "file.fwl"}); // "-debug" begins the argument: switched on
    EXPECT_TRUE(DebugMode);
    EXPECT_EQ(DebugProtocolFileName(), protocol);
    EXPECT_TRUE(DebugProtocolOpen());
    EXPECT_EQ(QFileInfo(protocol).size(), 0);
    DoneBasics();

    // Removed so that the check below can be met only by the file the second start creates. Upper
    // case shows that case does not matter.
    QFile::remove(protocol);
    InitBasics({Exe(), "-DEBUG"});
    EXPECT_TRUE(QFileInfo::exists(protocol));
    DoneBasics();

    QFile::remove(protocol);
    // One letter short of the switch: an argument may be longer than "-debug" but not shorter.
    InitBasics({Exe(), "file.fwl", "-Debu"});
    EXPECT_FALSE(DebugMode);
    EXPECT_FALSE(QFileInfo::exists(protocol));

    // The program path itself never counts as an option.
    InitBasics({"-Debug"});
    EXPECT_FALSE(DebugMode);
}

TEST_F(SystemServicesTest, CommandLineOptionsAreCutAt256Characters)
{
    // 300 characters exceed the limit by 44. The expected result has 256 without the "-Path="
    // prefix, so the limit counts the value alone.
    const QString longValue(300, QChar('v'));
    InitBasics({Exe(), "-LANG=de", "-Path=" + longValue}, false);
    EXPECT_TRUE(HasCmdLineOption("-lang="));
    EXPECT_EQ(GetCmdLineOptionValue("-lang="), "de");
    EXPECT_EQ(GetCmdLineOptionValue("-path="), longValue.left(256));
    EXPECT_EQ(GetCmdLineOptionValue("-none"), "");
    EXPECT_FALSE(HasCmdLineOption("-none"));
}

TEST_F(SystemServicesTest, FoldersLieInTheXdgLocations)
{
    InitBasics({Exe()}, false);
    EXPECT_EQ(ProgName, "Demo");
    // Folder values end in a slash, so file names can be appended directly.
    EXPECT_EQ(ProgPath, Path("bin/"));
    EXPECT_EQ(UserDataFolder, Path("home/.local/share/T+Q Orvel/Demo/"));
    EXPECT_TRUE(QFileInfo(UserDataFolder).isDir());
    EXPECT_EQ(LocalMakerFolder(), Path("home/.config/T+Q Orvel/"));
    EXPECT_TRUE(QFileInfo(LocalMakerFolder()).isDir());
    EXPECT_EQ(CommonDocumentsMakerFolder(), Path("home/.local/share/T+Q Orvel/"));
    EXPECT_EQ(MyDocumentsFolder, Path("home/Documents/"));
    EXPECT_TRUE(TempFolder.endsWith('/'));
    EXPECT_EQ(GetWindowsFolder(0), "");

    // The sub folder is appended to the folder already set, and the global changes at once.
    SetUserDataSubFolder("Sub");
    EXPECT_EQ(UserDataFolder, Path("home/.local/share/T+Q Orvel/Demo/Sub/"));
    EXPECT_FALSE(QFileInfo::exists(UserDataFolder)); // not created here
}

TEST_F(SystemServicesTest, MakerFoldersAreCachedAtTheFirstCall)
{
    InitBasics({Exe()}, false);
    const QString first = LocalMakerFolder();
    // Moving the configuration folder after the first call tells the two functions apart:
    // LocalMakerFolder keeps its stored result, GetLocalMakerFolder works it out anew.
    qputenv("XDG_CONFIG_HOME", Path("elsewhere").toUtf8());
    EXPECT_EQ(LocalMakerFolder(), first);
    EXPECT_EQ(GetLocalMakerFolder(), Path("elsewhere/T+Q Orvel/"));
}

TEST_F(SystemServicesTest, ScalingFollowsTheScreenDensity)
{
    SetScreenDpi(96);
    EXPECT_FALSE(ScreenScaled);
    EXPECT_EQ(ScaleToDpi(10), 10);
    EXPECT_EQ(UnscaleFromDpi(15), 15);
    // 144 / 96 gives a factor of 1.5, so 10 becomes 15 and unscaling 15 gives 10 again.
    SetScreenDpi(144);
    EXPECT_TRUE(ScreenScaled);
    EXPECT_EQ(ScaleToDpi(10), 15);
    EXPECT_EQ(UnscaleFromDpi(15), 10);
    EXPECT_EQ(ScaleToDpi(1), 2); // 1.5 rounds to the even neighbour
    EXPECT_EQ(ScaleToDpi(3), 4); // 4.5 likewise
    // Each of the four values is scaled on its own: 2 becomes 3, 10 becomes 15 and 20 becomes 30.
    EXPECT_EQ(ScaledRect(0, 2, 10, 20), (TRect{0, 3, 15, 30}));

    // The screen under the form decides; the ratio returned matches the density stored.
    const float ratio = UpdateScreenDpi(QPoint(0, 0));
    EXPECT_GT(ratio, 0.0f);
    EXPECT_FLOAT_EQ(ratio, ScreenDpi() / 96.0f);
    EXPECT_EQ(ScreenScaled, ScreenDpi() != 96);
    EXPECT_FALSE(GetCurrentShiftState() & ssShift);
}

TEST_F(SystemServicesTest, FileVersionAndRecycleBin)
{
    // Starting at 9 makes the zero sum below meaningful: a failed call must clear all four values.
    // A result other than 0 reports the failure.
    int major = 9, minor = 9, release = 9, build = 9;
    WriteFile(Path("plain.bin"), "no version");
    EXPECT_NE(GetFileVersion(Path("plain.bin"), major, minor, release, build), 0);
    EXPECT_EQ(major + minor + release + build, 0);
    EXPECT_NE(GetFileVersion(Path("missing.bin"), major, minor, release, build), 0);

    WriteFile(Path("home/doomed.txt"), "x");
    EXPECT_TRUE(DeleteToRecycleBin(Path("home/doomed.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("home/doomed.txt")));
    EXPECT_TRUE(QFileInfo::exists(Path("home/.local/share/Trash/files/doomed.txt")));
    // The info file records where the item came from, percent-encoded but with its slashes kept.
    const QByteArray info = ReadFile(Path("home/.local/share/Trash/info/doomed.txt.trashinfo"));
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(Path("home/doomed.txt"), "/")));
    // A second item of the same name gets a name of its own.
    WriteFile(Path("home/doomed.txt"), "y");
    EXPECT_TRUE(DeleteToRecycleBin(Path("home/doomed.txt")));
    // The number goes before the extension, and the first item is not overwritten.
    EXPECT_EQ(ReadFile(Path("home/.local/share/Trash/files/doomed.2.txt")), "y");
    EXPECT_FALSE(DeleteToRecycleBin(Path("home/missing.txt")));
}

TEST(SystemServices, SmallServices)
{
    EXPECT_GT(GetAvailPhysMemMB(), 0);
    // Fractions are cut off, not rounded: 105.7 gives code 105, "i", where rounding would give
    // "j".
    EXPECT_EQ(CodesToString({72.0, 105.7, 8364.0}), QString::fromUtf8("Hi€"));
    // The byte version yields one byte per code, so 228 becomes the single byte E4.
    EXPECT_EQ(CodesToAnsiString({65.2, 228.0}), QByteArray("A\xE4"));
    // Expects a decimal point and no thousands separator.
    EXPECT_EQ(PointFormat().toString(1234.5, 'f', 1), "1234.5");
}

} // namespace
