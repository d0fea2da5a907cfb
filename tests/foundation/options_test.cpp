// Tests of the program options: defaults, the history conversion, the order of writing, registry switches.
#include "foundation/options.h"

#include "foundation/lookup3.h"
#include "foundation/regvalues.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "platform/registry.h"

#include "tests/common/full_disk.h"
#include "tests/common/recording_messages.h"
#include "tests/foundation/sandbox.h"

#include <QFileInfo>
#include <QMenu>

#include <memory>

namespace {

// Runs the program options against files in a sandbox: an options file for settings, history and
// favourites, and an ini file that serves as the registry for the view switches. A typical test
// reads the options, changes something, lets a write or the destructor flush it, and then opens
// the file afresh to see what really arrived on disk. Part of the settings are global variables,
// so SetUp puts back those that an earlier test may have changed. The registry store has to be
// chosen before the registry values are initialised.
class OptionsTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        TRegistry::SetStoreFileName(Path("registry.ini"));
        InitRegValues();
        InitBasics({Path("bin/FWK5_Main")}, false);
        RSymbolFolder = Path("shared/R-Symbole/");
        // Global state: the test of the view switches, for one, leaves a switch turned off.
        ViewSwitches = {};
        LayoutFileName.clear();
        FFile = Path("FWK.opt");
    }
    const TPaintModeGuard FPaintMode;
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so the registry values are closed while their store is
        // still in place.
        DoneRegValues();
        TRegistry::SetStoreFileName(QString());
        SandboxTest::TearDown();
    }

    QString FFile;
};

TEST_F(OptionsTest, AFirstStartGetsTheDefaultsAndWritesThemAtTheEnd)
{
    {
        TFWKOptionen options;
        // False reports that there was no file, yet the defaults are set all the same.
        EXPECT_FALSE(options.ReadOptions(FFile));
        EXPECT_TRUE(options.BackupFile);
        EXPECT_TRUE(options.GalerieConfirm);
        EXPECT_TRUE(options.InternetConfirm);
        EXPECT_EQ(options.History().Count(), 0);
        EXPECT_EQ(OldLayoutPath, MyDocumentsFolder);
        EXPECT_EQ(OldSymbolPath, RSymbolFolder);
        // Differs from the default, so the "0" read back below can only come from this object.
        options.BackupFile = false;
        options.WriteOptions();
    } // freeing flushes
    TMyMemIniFile written(FFile);
    // A file created from scratch is UTF-16; an existing one keeps its encoding, as the history
    // test shows.
    EXPECT_EQ(written.Encoding(), TIniEncoding::Utf16LE);
    EXPECT_EQ(written.ReadString("Status", "BackupFile", ""), "0");
    // The first three keys and the last one pin the order in which the section is written.
    EXPECT_EQ(written.ReadSectionValues("Status").mid(0, 3),
              QStringList({"BackupFile=0", "InternetConfirm=1", "GalerieConfirm=1"}));
    EXPECT_EQ(written.ReadSectionValues("Status").last(), "DlgAutoUpdate=1");
    EXPECT_EQ(written.ReadString("Main", "OldLayoutPath", ""), MyDocumentsFolder);
    EXPECT_FALSE(written.ValueExists("Main", "RootPath"));
}

TEST_F(OptionsTest, MissingKeysTakeTheirDefaults)
{
    // The step has a decimal comma and the digits of a float 0.1, so it must read back as exactly
    // 0.1f. RootPath stands in a section with an empty name.
    WriteFile(FFile, "[Status]\r\nBackupFile=0\r\nDlgAutoUpdate=0\r\nMoveSizeStep=0,100000001490116\r\n"
                     "[]\r\nRootPath=/r/\r\n");
    TFWKOptionen options;
    EXPECT_TRUE(options.ReadOptions(FFile));
    EXPECT_FALSE(options.BackupFile);
    EXPECT_TRUE(options.GalerieConfirm);
    // The stored 0 isn't taken over: the flag is true after reading, unlike BackupFile, which
    // follows the file.
    EXPECT_TRUE(DlgAutoUpdate);
    EXPECT_EQ(MoveSizeStep, 0.1f);
    EXPECT_EQ(RootPath, "/r/");
    // Derived from RootPath when the key is missing: /r/ plus Layouts/.
    EXPECT_EQ(OldLayoutPath, "/r/Layouts/");
    EXPECT_EQ(DataPath, MyDocumentsFolder);
    EXPECT_TRUE(ViewSwitches.MarkTrenner);

    options.ReadOptUpdate();
    EXPECT_EQ(options.UpdDownloadPath, Path("home/Downloads/"));
    // Day zero of TDateTime, which is what a missing date reads as.
    EXPECT_EQ(options.UpdLastSearch, QDate(1899, 12, 30));
    EXPECT_EQ(options.UpdIntervall, uiUnbekannt);
    options.UpdLastSearch = QDate(2026, 1, 2);
    options.UpdIntervall = uiWoechtlich;
    options.WriteOptUpdate(); // flushes
    TMyMemIniFile written(FFile);
    EXPECT_EQ(written.ReadDate("Update", "LastSearch", QDate()), QDate(2026, 1, 2));
    EXPECT_EQ(written.ReadInteger("Update", "Intervall", -1), 3);
    options.OptFile()->WriteInteger("Update", "Intervall", 300); // no such interval
    options.ReadOptUpdate();
    // A number outside the known intervals counts as unknown and isn't simply cast to the
    // enumeration.
    EXPECT_EQ(options.UpdIntervall, uiUnbekannt);
}

TEST_F(OptionsTest, OldHistoryIsConverted)
{
    const QString folder = MakeFolder("Layouts");
    WriteFile(folder + "Karte1.fwl", "x");
    // The old form keeps the whole history in one value, separated by vertical bars. A bare name
    // is completed with the layout folder and the extension .fwl.
    WriteFile(FFile,
              ("[Main]\r\nOldLayoutPath=" + folder + "\r\n[Status]\r\nHistory=Karte1|C:\\Karten\\Gruss.fwl|Fehlt\r\n")
                  .toUtf8());
    {
        TFWKOptionen options;
        options.ReadOptions(FFile);
        // "Fehlt" is dropped because no such file lies in the layout folder, while the entry with
        // a full path is taken over unchecked. The order is turned round as well: the last name
        // comes first.
        ASSERT_EQ(options.History().Count(), 2);
        EXPECT_EQ(options.HistoryFileName(0), "C:\\Karten\\Gruss.fwl");
        EXPECT_EQ(options.HistoryFileName(1), folder + "Karte1.fwl");
        EXPECT_EQ(options.HistoryFileName(2), "");
        EXPECT_EQ(options.HistoryLastFile(), "C:\\Karten\\Gruss.fwl");
        // Flushed already, before any write of the options.
        TMyMemIniFile flushed(FFile);
        // In the new section each path is stored under a key computed from its own hash, so the
        // same path always gets the same key.
        EXPECT_EQ(flushed.ReadSectionValues("History"),
                  QStringList({HashKeyText(HashText("C:\\Karten\\Gruss.fwl")) + "=C:\\Karten\\Gruss.fwl",
                               HashKeyText(HashText(folder + "Karte1.fwl")) + "=" + folder + "Karte1.fwl"}));
        EXPECT_EQ(flushed.Encoding(), TIniEncoding::Ansi); // the file keeps its encoding
    }
    // The next start reads the section; the file that does not exist is dropped.
    TFWKOptionen again;
    again.ReadOptions(FFile);
    ASSERT_EQ(again.History().Count(), 1);
    EXPECT_EQ(again.HistoryFileName(0), folder + "Karte1.fwl");
}

TEST_F(OptionsTest, HistoryMenuLeavesOutTheOpenLayout)
{
    TFWKOptionen options;
    options.ReadOptions(FFile);
    for (int i = 0; i < 15; ++i) {
        // The ampersand is deliberate: menus treat it as the mark of a shortcut letter.
        const QString name = Path(QStringLiteral("K&%1.fwl").arg(i));
        WriteFile(name, "x");
        // Each addition goes to the front, so after the loop K&14 is entry 0 and K&0 is entry 14.
        options.HistoryAdd(name);
    }
    QMenu menu;
    int clicked = -1;
    // Entry 0 is now the open layout. It is left out but the others keep their history index, so
    // the menu runs from 1 (K&13) to 10 (K&4).
    LayoutFileName = Path("K&14.fwl");
    ASSERT_TRUE(options.HistoryFillMenu(&menu, [&](int tag) { clicked = tag; }));
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 10);
    EXPECT_EQ(actions.first()->data().toInt(), 1);
    EXPECT_EQ(actions.last()->data().toInt(), 10);
    // Doubled so that the menu shows one real ampersand; the status tip has the path unchanged.
    EXPECT_EQ(actions.first()->text(), "K&&13");
    EXPECT_EQ(actions.first()->statusTip(), Path("K&13.fwl"));
    // The third action carries tag 3, the history index that the callback receives.
    actions.at(2)->trigger();
    EXPECT_EQ(clicked, 3);

    options.HistoryDelete(Path("K&13.fwl"));
    EXPECT_EQ(options.History().Count(), 14);
    EXPECT_FALSE(options.OptFile()->ReadSectionValues("History").join('\n').contains("K&13"));

    TFWKOptionen single;
    single.ReadOptions(Path("other.opt"));
    single.HistoryAdd(Path("K&1.fwl"));
    // The menu still holds the ten actions from before. It is emptied even though nothing is
    // filled in.
    EXPECT_FALSE(single.HistoryFillMenu(&menu, nullptr)); // its only entry is the open layout
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(OptionsTest, ViewSwitchesInTheRegistryAndTextureMarks)
{
    TFWKOptionen options;
    options.ReadOptions(FFile);
    EXPECT_TRUE(ViewSwitches.Anschnitte);
    ViewSwitches.Anschnitte = false;
    options.WriteOptions();
    // The default given is the opposite of the expected value, here and in the next line, so a
    // missing entry would fail the check.
    EXPECT_FALSE(RegReadBool("Status\\", "Anschnitte", true));
    EXPECT_TRUE(RegReadBool("Status\\", "Mark-Trenner", false));
    ViewSwitches.Anschnitte = true;
    // Reads the registry again, which overrides the switch just set in memory.
    options.ReadValues();
    EXPECT_FALSE(ViewSwitches.Anschnitte);

    EXPECT_TRUE(options.TextureNotMarked("Holz"));
    options.TextureMark("HOLZ");
    // Marks ignore upper and lower case.
    EXPECT_FALSE(options.TextureNotMarked("holz"));
    EXPECT_EQ(options.ReadNewFunc(), 0);
    options.WriteNewFunc(3);
    EXPECT_EQ(options.ReadNewFunc(), 3);
}

TEST_F(OptionsTest, FavouritesAreWrittenOnlyWhenChanged)
{
    WriteFile(FFile, "[Bitmaps]\r\n00000001=/pic/a.png\r\n");
    TFWKOptionen options;
    options.ReadOptions(FFile);
    EXPECT_EQ(options.FavImages().Count(), 1);
    // A value that no favourite accounts for. It survives as long as the section is left alone,
    // and vanishes once the section is rewritten as a whole.
    options.OptFile()->WriteString("Bitmaps", "Extra", "kept"); // an unchanged set leaves its section alone
    options.WriteOptions();
    EXPECT_EQ(options.OptFile()->ReadString("Bitmaps", "Extra", ""), "kept");
    options.FavImages().AddFile("/pic/b.png");
    options.WriteOptions();
    EXPECT_EQ(options.OptFile()->ReadSectionValues("Bitmaps").size(), 2);
    EXPECT_FALSE(options.OptFile()->ValueExists("Bitmaps", "Extra"));
}

TEST_F(OptionsTest, TheSingleOptionsObject)
{
    TProgOptionen& options = GetProgOptionen();
    EXPECT_EQ(&options, &GetProgOptionen());
    EXPECT_NE(dynamic_cast<TFWKOptionen*>(&options), nullptr);
    options.ReadOptions(FFile);
    // Freeing flushes, so the file appears although WriteOptions was never called.
    FreeProgOptionen();
    EXPECT_TRUE(QFileInfo::exists(FFile));
}

// Collects what the program writes to the log while it lives.
class RecordingLog {
public:
    // Qt has a single global message handler; the previous one is kept and put back at the end.
    RecordingLog() { FPrevious = qInstallMessageHandler(&RecordingLog::Handle); }
    ~RecordingLog() { qInstallMessageHandler(FPrevious); }
    // Static because the handler is a plain function without an object. The lines outlive each
    // instance, so a test has to clear them itself.
    static inline QStringList Lines;

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& message) { Lines.append(message); }
    QtMessageHandler FPrevious = nullptr;
};

TEST_F(OptionsTest, AFailedFlushIsToldOnceAlsoAtTheEnd)
{
    WriteFile(FFile, "[Status]\r\nBackupFile=0\r\n");
    fwktest::TRecordingMessages messages;
    RecordingLog log;
    RecordingLog::Lines.clear();
    auto options = std::make_unique<TFWKOptionen>();
    options->ReadOptions(FFile); // converts the missing history and flushes
    const QByteArray before = ReadFile(FFile);
    // Forty paths make the new content far longer than the 16 bytes that the limit below allows on
    // top of the old size.
    for (int i = 0; i < 40; ++i)
        options->HistoryAdd(Path(QStringLiteral("Karten/Karte%1.fwl").arg(i)));
    {
        fwktest::TFileSizeLimit limit(before.size() + 16);
        EXPECT_FALSE(options->UpdateFile());
        // Writing the update settings flushes too, so this is the second of three failures: one is
        // shown and two are logged.
        options->WriteOptUpdate();
        EXPECT_FALSE(options->UpdateFile());
    }
    ASSERT_EQ(messages.Shown.size(), 1); // once, not at every flush
    EXPECT_TRUE(messages.Shown.first().contains(FFile));
    EXPECT_TRUE(messages.Shown.first().contains(QStringLiteral("Stream-Schreibfehler")));
    EXPECT_EQ(RecordingLog::Lines.size(), 2); // the repeats go to the log
    // A failed write must leave the old file byte for byte as it was.
    EXPECT_EQ(ReadFile(FFile), before);

    // A flush that works again ends the failure; the next one is told again.
    EXPECT_TRUE(options->UpdateFile());
    {
        fwktest::TFileSizeLimit limit(64);
        EXPECT_FALSE(options->UpdateFile());
    }
    EXPECT_EQ(messages.Shown.size(), 2);

    // The program's end is told like any flush and raises nothing.
    EXPECT_TRUE(options->UpdateFile());
    const QByteArray saved = ReadFile(FFile);
    // Gives the destructor something to save; the limit of 64 bytes then makes that flush fail.
    options->HistoryAdd(Path("Karten/Neu.fwl"));
    RecordingLog::Lines.clear();
    {
        fwktest::TFileSizeLimit limit(64);
        // Destroying the options runs the last flush.
        EXPECT_NO_THROW(options.reset());
    }
    ASSERT_EQ(messages.Shown.size(), 3);
    EXPECT_EQ(
        messages.Shown.last(),
        QStringLiteral("Die Einstellungen konnten nicht in der Datei %1 gespeichert werden:\nStream-Schreibfehler")
            .arg(FFile));
    // The flush before had worked, so this failure is a new one: it is shown to the user and not
    // logged as a repeat.
    EXPECT_TRUE(RecordingLog::Lines.isEmpty());
    EXPECT_EQ(ReadFile(FFile), saved);
}

} // namespace
