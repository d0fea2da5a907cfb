// Tests of the central start-up values and folder helpers.
#include "foundation/zentral.h"

#include "foundation/fonthelpers.h"
#include "foundation/fontstuff.h"
#include "foundation/regvalues.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"
#include "platform/registry.h"
#include "tests/foundation/recording_progress.h"
#include "tests/foundation/sandbox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QThread>

#include <stdexcept>

namespace {

class RecordingFills : public TFillFolderService {
public:
    void LoadTextures(const QString& Path, const QStringList& Suffixes) override
    {
        Calls << "textures " + Path + " " + Suffixes.join(',');
    }
    void LoadStructures(const QString& Path, const QStringList& Suffixes) override
    {
        Calls << "structures " + Path + " " + Suffixes.join(',');
    }
    QStringList Calls;
};

class ZentralTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        TRegistry::SetStoreFileName(Path("registry.ini"));
        // The installed shared files live below the program-files folder the registry names.
        TRegistry reg(TRegRootKey::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(InstallKey(), true));
        ASSERT_TRUE(reg.WriteString("ProgramFilesDir", Path("programs")));
        MakeFolder("programs/TQM/Gemeinsame Dateien/Füllmuster");
        MakeFolder("programs/TQM/Gemeinsame Dateien/Strukturen");
        MakeFolder("programs/TQM/Gemeinsame Dateien/R-Symbole");
        WriteFile(Path("programs/TQM/Gemeinsame Dateien/Füllmuster/holz.jpg"), "j");
        WriteFile(Path("programs/TQM/Gemeinsame Dateien/R-Symbole/herz.png"), "p");
        InitBasics({Path("bin/FWK5_Main")}, false);
        InitRegValues();
    }
    void TearDown() override
    {
        SetFillFolderService(nullptr);
        DoneFWKZentral();
        DoneZentral();
        DoneRegValues();
        TRegistry::SetStoreFileName(QString());
        SandboxTest::TearDown();
    }
};

TEST_F(ZentralTest, StartUpFillsFoldersAndVersions)
{
    RecordingFills fills;
    SetFillFolderService(&fills);
    InitZentral();
    InitFWKZentral();
    EXPECT_EQ(WriteFileVersion, 37);
    EXPECT_EQ(WriteProgVersion, 19);
    EXPECT_EQ(ProgVersionText, "5.01");
    EXPECT_EQ(ProgTitle, ProgDisplayName + " 5.01");
    EXPECT_EQ(ApplicationUserModelId, "TQOrvel.FWK5");
    EXPECT_EQ(HelpFileName, Path("bin/FWK5_Main.ttd"));
    EXPECT_EQ(SharedSourceFolder, Path("programs/TQM/Gemeinsame Dateien/"));
    EXPECT_EQ(SharedFolder, Path("home/.local/share/T+Q Orvel/Gemeinsame Dateien/"));
    EXPECT_EQ(TextureFolder, SharedFolder + QString::fromUtf8("Füllmuster/Texturen/"));
    EXPECT_EQ(OptionsFileName, Path("home/.config/T+Q Orvel/FWK.opt"));
    EXPECT_EQ(TemplateFolder, Path("home/.local/share/T+Q Orvel/Festwerk Vorlagen/"));
    EXPECT_EQ(CFFWKField, "TQM: FWK-Field");
    EXPECT_EQ(CFZLMField, "TQM: ZLM-Field");
    EXPECT_EQ(ColorDlgHelpContexts[1], 206);
    EXPECT_TRUE(QFileInfo::exists(FillPatternFolder + "holz.jpg"));
    EXPECT_TRUE(QFileInfo::exists(RSymbolFolder + "herz.png"));
    EXPECT_EQ(fills.Calls, QStringList({"textures " + FillPatternFolder + " bmp,jpg,png,gif",
                                        "structures " + StructureFolder + " bmp,jpg,png,gif"}));
    EXPECT_EQ(UserDataFolder, Path("home/.local/share/T+Q Orvel/FWK5_Main/"));
    EXPECT_TRUE(QFileInfo(UserDataFolder).isDir());
}

// The symbol fonts are found when first asked for, with the same names as an enumeration at once. The end forgets
// them, a new start finds them again.
TEST_F(ZentralTest, SymbolFontsAreListedWhenFirstAskedFor)
{
    QStringList atOnce;
    EnumSymbolFonts(atOnce);
    ASSERT_TRUE(atOnce.contains(QStringLiteral("Testsymbole")));
    EXPECT_TRUE(SymbolFontNames().isEmpty()); // before the start
    InitZentral();
    EXPECT_EQ(SymbolFontNames(), atOnce);
    EXPECT_EQ(SymbolFontNames(), atOnce); // asked again: the same list
    DoneZentral();
    EXPECT_TRUE(SymbolFontNames().isEmpty());
    InitZentral();
    InitZentral();
    EXPECT_EQ(SymbolFontNames(), atOnce);
}

namespace {

// The bytes this process has read from files and pipes so far (its I/O account).
qint64 BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

// Finding the symbol fonts reads the tables of every installed font file: the start leaves that to the first request
// (here in a process of its own, whose font lists are not built yet). A font file's first read alone is 16 KB.
TEST_F(ZentralTest, TheStartReadsNoFontFileTheFirstRequestDoes)
{
    if (qEnvironmentVariableIsEmpty("FWK_TEST_FRESH_FONTS")) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FWK_TEST_FRESH_FONTS"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2")
                         .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    InitZentral();
    const qint64 started = BytesRead();
    ASSERT_GE(started, 0);
    // A thread of the start would have read the font files within a fraction of this.
    QThread::msleep(1500);
    const qint64 idle = BytesRead();
    EXPECT_LT(idle - started, 16384);
    EXPECT_TRUE(SymbolFontNames().contains(QStringLiteral("Testsymbole")));
    EXPECT_GT(BytesRead() - idle, 16384);
}

// The font configuration is read on a thread of its own from the program's first line; the symbol-font enumeration
// waits for it instead of reading it beside it, and finds the same names. Started twice, it is read once.
TEST_F(ZentralTest, FontConfigurationIsReadBesideTheStart)
{
    AwaitFontConfiguration(); // not started yet: returns at once
    QStringList atOnce;
    EnumSymbolFonts(atOnce);
    PrepareFontConfiguration();
    PrepareFontConfiguration();
    InitZentral();
    EXPECT_EQ(SymbolFontNames(), atOnce);
    AwaitFontConfiguration();
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Testsymbole")));
}

TEST_F(ZentralTest, ShippedFilesAreCopiedOnlyOnce)
{
    InitZentral();
    QDir(RSymbolFolder).removeRecursively();
    CopyDefaultFillFolders();
    EXPECT_FALSE(QFileInfo::exists(RSymbolFolder)); // the fill pattern folder exists: nothing is copied
}

TEST_F(ZentralTest, WithoutTheInstallKeyTheProgramFilesFolderIsTheDefault)
{
    TRegistry::SetStoreFileName(Path("other-registry.ini"));
    InitRegValues();
    EXPECT_EQ(ProgramFilesFolder(), "/opt");
}

TEST(Zentral, VersionTextHasATwoDigitMinor)
{
    EXPECT_EQ(MakeVersionText(5, 1), "5.01");
    EXPECT_EQ(MakeVersionText(5, 12), "5.12");
}

TEST(Zentral, ResourceNameTables)
{
    const auto cursors = ProgramCursorNames();
    ASSERT_EQ(cursors.size(), 42);
    EXPECT_EQ(cursors.first(), qMakePair(98, QString("CR_HANDZU")));
    EXPECT_EQ(cursors.at(18), qMakePair(301, QString("CR_ObjText")));
    EXPECT_EQ(cursors.last(), qMakePair(324, QString("CR_ObjPassepartout")));
    EXPECT_EQ(FontFamilyBitmapNames().size(), 7);
    EXPECT_EQ(CardFoldBitmapNames().size(), 20);
}

TEST(Zentral, LayoutFileNames)
{
    const TFolderGuard folders;
    LayoutExt = ".fwl";
    OldLayoutPath = "/home/a/Layouts/";
    EXPECT_EQ(MakeLayoutFileName("C:\\Karten\\Gruss.txt"), "C:\\Karten\\Gruss.fwl");
    EXPECT_EQ(MakeLayoutFileName("/k/Gruss.fwl"), "/k/Gruss.fwl");
    EXPECT_EQ(MakeLayoutFileName("Gruss"), "/home/a/Layouts/Gruss.fwl");
    EXPECT_EQ(MakeLayoutFileName("Gruss.txt"), "/home/a/Layouts/Gruss.txt.fwl");
    EXPECT_EQ(MakeLayoutFileName("Gruss.fwl"), "/home/a/Layouts/Gruss.fwl"); // never .fwl.fwl
    EXPECT_EQ(MakeLayoutFileName("Gruss.FWL"), "/home/a/Layouts/Gruss.FWL");
    LayoutExt.clear();
}

TEST(Zentral, FileVersionGuardRestores)
{
    const TFileVersionGuard outer(FileProgVersion, FileVersion);
    FileVersion = 37;
    FileProgVersion = 19;
    {
        TFileVersionGuard guard(12, 20);
        EXPECT_EQ(FileVersion, 20);
        EXPECT_EQ(FileProgVersion, 12);
    }
    EXPECT_EQ(FileVersion, 37);
    EXPECT_EQ(FileProgVersion, 19);
}

class MoveFolderTest : public SandboxTest {};

TEST_F(MoveFolderTest, MovesEveryFileWithProgressAndRemovesTheSource)
{
    RecordingProgress progress;
    const QString src = MakeFolder("src");
    WriteFile(src + "a", "1");
    WriteFile(src + "b.png", "2");
    EXPECT_TRUE(MoveFolderContents(src, Path("deep/dest/")));
    EXPECT_EQ(progress.Calls, QStringList({"init 2"}));
    EXPECT_EQ(progress.Steps, 2);
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_EQ(ReadFile(Path("deep/dest/b.png")), "2");

    const QString empty = MakeFolder("empty");
    EXPECT_TRUE(MoveFolderContents(empty, Path("dest2")));
    EXPECT_EQ(progress.Calls.size(), 1); // no progress for an empty folder

    const QString blocked = MakeFolder("blocked");
    WriteFile(blocked + "a", "new"); // the target holds the file already: it stays behind
    EXPECT_FALSE(MoveFolderContents(blocked, Path("deep/dest")));
    EXPECT_TRUE(QFileInfo::exists(blocked + "a"));
}

} // namespace

TEST(Zentral, StateGuardsPutTheirGroupBackHoweverTheScopeEnds)
{
    const QString folder = FillPatternFolder, user = UserDataFolder, layout = LayoutFileName;
    const float step = MoveSizeStep;
    const bool printing = PrintOutput, draft = AnzeigeEntwurf, marks = ViewSwitches.MarkTrenner;
    try {
        const TPaintModeGuard paintMode(true);
        const TFolderGuard folders;
        const TOptionValuesGuard options;
        EXPECT_TRUE(PrintOutput);
        AnzeigeEntwurf = !draft;
        ViewSwitches.MarkTrenner = !marks;
        FillPatternFolder = QStringLiteral("/anders/");
        UserDataFolder = QStringLiteral("/benutzer/");
        LayoutFileName = QStringLiteral("/k/Gruss.fwl");
        MoveSizeStep = step + 5;
        throw std::runtime_error("abgebrochen");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(PrintOutput, printing);
    EXPECT_EQ(AnzeigeEntwurf, draft);
    EXPECT_EQ(ViewSwitches.MarkTrenner, marks);
    EXPECT_EQ(FillPatternFolder, folder);
    EXPECT_EQ(UserDataFolder, user);
    EXPECT_EQ(LayoutFileName, layout);
    EXPECT_EQ(MoveSizeStep, step);
}
