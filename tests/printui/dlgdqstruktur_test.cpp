// Tests of the data-source structure dialog: the default names, adding, deleting and adding back, renaming in
// place, moving, and what lands in the data source and its file.
#include "printui/dlgdqstruktur.h"

#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/datasourcedialogs.h"
#include "tests/common/full_disk.h"
#include "tests/common/test_support.h"
#include "tests/printui/datasource_runner.h"
#include "widgets/imgbutton.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixture for driving the structure dialog without a user. A test connects a source to info or
// starts a new one, then passes run() the steps to carry out on the open dialog. Once Execute is
// back, it checks info and the bytes of the file. The runner stands in for the user at save
// requests (SavePath) and messages (Answer), and keeps their titles and texts for checking, so
// these are set before run(). Members are destroyed in reverse order, so the folder goes after the
// source and the runner that refer to files in it.
struct StrukturTest : ::testing::Test {
    QTemporaryDir dir;
    TSeriendruckInfo info;
    TDataSourceRunner runner;

    void connectSource(const QStringList& Names, const QList<QStringList>& Rows)
    {
        ConnectTestSource(info, dir.filePath(QStringLiteral("quelle.txt")), Names, Rows);
    }
    // Runs the dialog; Act works on it and leaves it open or closes it.
    bool run(bool Neu, const std::function<void(TDlgDQStruktur&)>& Act)
    {
        // The stored handler holds Act by reference, so it is good until run() returns; the next
        // run() puts its own in place.
        runner.Act = [&](QDialog* Dialog) {
            if (auto* dialog = qobject_cast<TDlgDQStruktur*>(Dialog))
                Act(*dialog);
            // The same mrCancel goes back whether or not Act took the names over. Tests still
            // expect true from Execute after a successful click on BtnUebernehmen, so its result
            // has to come from what the click did, not from this value.
            return int(mrCancel);
        };
        return TDlgDQStruktur::Execute(Neu, info);
    }
    // Goes through the button's own mouse handling, so a disabled button does not fire and a test
    // cannot get past its state.
    static void click(QAbstractButton* Button) { QTest::mouseClick(Button, Qt::LeftButton); }
    // Makes the name's cell in column 0 the current one. The buttons follow the current row, so
    // their state can be checked straight afterwards.
    static void selectRow(TDlgDQStruktur& D, int Row) { D.SGFelder->setCurrentCell(Row, 0); }
    static QByteArray fileBytes(const QString& Path) { return TestFileBytes(Path); }
};

} // namespace

TEST_F(StrukturTest, NewSourceTakesTheDefaultNamesAndIsWrittenAtOnce)
{
    // A global that outlives each test: cleared here so that the true expected below can come from
    // this run alone.
    LayoutModified = false;
    runner.SavePath = dir.filePath(QStringLiteral("neu.txt"));
    EXPECT_TRUE(run(true, [&](TDlgDQStruktur& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Datenquelle erstellen..."));
        // Down is enabled and up is not, which is the state for the first of several names: the
        // dialog opens with row 0 current.
        EXPECT_TRUE(d.BtnRunter->isEnabled());
        EXPECT_FALSE(d.BtnHoch->isEnabled());
        EXPECT_TRUE(fwktest::savePng(d.grab().toImage(), QStringLiteral("data-structure.png")));
        click(d.BtnUebernehmen);
    }));
    // The ß is two bytes in UTF-8 but the single byte 0xDF in the file checked below. That
    // expected literal is split after \xDF because a hex escape takes in every hex digit that
    // follows, and the f of "formel" is one.
    const QStringList defaults{"Anrede", "Vorname", "Name", "Adresse", "Land", "Postleitzahl", "Ort", "Grußformel"};
    EXPECT_EQ(info.FillStrings(), defaults);
    EXPECT_EQ(info.FileType, sdft_Data);
    EXPECT_EQ(info.FileName, runner.SavePath);
    // The write has already happened when Execute returns, so nothing is left to be saved later.
    EXPECT_FALSE(info.MustSave);
    EXPECT_TRUE(LayoutModified);
    ASSERT_EQ(runner.Requests.size(), 1);
    EXPECT_EQ(runner.Requests.first().Title, QStringLiteral("Datenquelle speichern unter ..."));
    EXPECT_EQ(runner.Requests.first().Filter, QStringLiteral("Textdatei (*.txt)|*.txt"));
    EXPECT_EQ(runner.Requests.first().DefaultExt, QStringLiteral("txt"));
    // The names line in the Windows code page, as older programs read it.
    EXPECT_EQ(fileBytes(runner.SavePath), QByteArray("Anrede\tVorname\tName\tAdresse\tLand\tPostleitzahl\tOrt\tGru\xDF"
                                                     "formel\r\n"));
}

TEST_F(StrukturTest, ACancelledSaveKeepsTheDialogOpen)
{
    // The source has a name of its own beforehand, so that a cancelled creation which still
    // replaced the names would show.
    connectSource({"Alt"}, {});
    // With no path to give, the runner answers the save request as a user who cancels it.
    runner.SavePath.clear();
    EXPECT_FALSE(run(true, [&](TDlgDQStruktur& d) {
        click(d.BtnUebernehmen);
        EXPECT_TRUE(d.isVisible());
    }));
    EXPECT_EQ(info.FillStrings(), QStringList({"Alt"}));
}

TEST_F(StrukturTest, RenamingToAnExistingNameWarns)
{
    connectSource({"Name", "Ort"}, {});
    int warnings = 0;
    // Cancelling the warning drops the rename and closes the edit; the count shows that the later
    // steps bring up no second warning.
    runner.Answer = [&](TExtDialog* Dialog) {
        EXPECT_EQ(Dialog->Title(), QStringLiteral("Hinweis!"));
        ++warnings;
        return int(mrCancel);
    };
    EXPECT_TRUE(run(false, [&](TDlgDQStruktur& d) {
        // "Ort" to "ort": the old name is compared exactly, the list without regard to case.
        selectRow(d, 1);
        click(d.BtnAendern);
        ASSERT_TRUE(d.EdtRename->isVisible());
        d.EdtRename->setText(QStringLiteral("ort"));
        QTest::keyClick(d.EdtRename, Qt::Key_Return);
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(runner.Texts.last().contains(QStringLiteral("Den Feldnamen \"ort\" gibt es bereits!")));
        // Cancel dropped the change.
        EXPECT_FALSE(d.EdtRename->isVisible());
        EXPECT_EQ(d.Names(), QStringList({"Name", "Ort"}));
        // Escape restores the old text first.
        d.StartRename(0);
        d.EdtRename->setText(QStringLiteral("Nachname"));
        // Escape has to end with the edit: were it passed on to the dialog, the dialog would close
        // and the steps after it would have nothing to work on.
        QTest::keyClick(d.EdtRename, Qt::Key_Escape);
        EXPECT_FALSE(d.EdtRename->isVisible());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Names(), QStringList({"Name", "Ort"}));
        // An empty name keeps the edit open; Enter stores a new one trimmed.
        d.StartRename(0);
        d.EdtRename->setText(QStringLiteral("  "));
        QTest::keyClick(d.EdtRename, Qt::Key_Return);
        EXPECT_TRUE(d.EdtRename->isVisible());
        d.EdtRename->setText(QStringLiteral(" Nachname "));
        QTest::keyClick(d.EdtRename, Qt::Key_Return);
        EXPECT_EQ(d.Names(), QStringList({"Nachname", "Ort"}));
        click(d.BtnUebernehmen);
    }));
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(info.FillStrings(), QStringList({"Nachname", "Ort"}));
    EXPECT_EQ(fileBytes(info.FileName), QByteArray("Nachname\tOrt\r\n"));
}

TEST_F(StrukturTest, KeysOnTheListStartRenamingTheSelectedName)
{
    connectSource({"Name", "Ort", "Land"}, {});
    // One way to begin renaming: if Typed is empty, Key is pressed, otherwise the letter is typed
    // and Key serves just for the failure text.
    struct KeyCase {
        Qt::Key Key;       // an editing key, or none
        const char* Typed; // else the letter typed
        const char* Shown; // the edit's text once renaming began
    };
    const KeyCase cases[] = {
        {Qt::Key_F2, "", "Ort"},
        {Qt::Key_Return, "", "Ort"},
        {Qt::Key_Enter, "", "Ort"},
        // Typing on the list starts renaming with what is typed, as in any editable list.
        {Qt::Key_unknown, "S", "S"},
    };
    for (const KeyCase& c : cases) {
        // The result is ignored because no case takes its names over. The source therefore keeps
        // "Ort" in row 1, and each case starts from the same list.
        run(false, [&](TDlgDQStruktur& d) {
            selectRow(d, 1);
            if (*c.Typed)
                QTest::keyClicks(d.SGFelder, QString::fromUtf8(c.Typed));
            else
                QTest::keyClick(d.SGFelder, c.Key);
            // Inside a lambda ASSERT leaves just the lambda, so the remaining cases still run
            // after a failure.
            ASSERT_TRUE(d.EdtRename->isVisible()) << "key " << c.Key;
            EXPECT_EQ(d.EdtRename->text(), QString::fromUtf8(c.Shown)) << "key " << c.Key;
            // The typed letter has replaced "Ort", so the rest is appended to it: "S" and "tadt"
            // give "Stadt". After the other keys the old name is still in the edit and is replaced
            // whole.
            if (*c.Typed)
                QTest::keyClicks(d.EdtRename, QStringLiteral("tadt"));
            else
                d.EdtRename->setText(QStringLiteral("Stadt"));
            QTest::keyClick(d.EdtRename, Qt::Key_Return);
            EXPECT_EQ(d.Names(), QStringList({"Name", "Stadt", "Land"})) << "key " << c.Key;
            EXPECT_TRUE(d.isVisible());
        });
    }
}

TEST_F(StrukturTest, ADeletedNameAddedBackKeepsItsPlaceAndData)
{
    connectSource({"Name", "Land", "Ort"}, {{"Berg", "DE", "Bonn"}, {"Tal", "AT", "Graz"}});
    QStringList questions;
    runner.Answer = [&](TExtDialog* Dialog) {
        questions.append(Dialog->Title());
        return int(mrYes);
    };
    EXPECT_TRUE(run(false, [&](TDlgDQStruktur& d) {
        selectRow(d, 1);
        click(d.BtnLoeschen);
        EXPECT_EQ(d.Names(), QStringList({"Name", "Ort"}));
        // The deleted name moves into the edit for new names, so one click on BtnHinzufuegen can
        // undo the deletion.
        EXPECT_EQ(d.EdtFeldname->text(), QStringLiteral("Land"));
        EXPECT_TRUE(d.BtnHinzufuegen->isEnabled());
        click(d.BtnHinzufuegen);
        EXPECT_EQ(d.Names(), QStringList({"Name", "Land", "Ort"}));
        // Index 1 is back in the middle: the row stands for the old field again, not for a new one
        // of the same name. That is what keeps "DE" and "AT" in the records.
        EXPECT_EQ(d.FieldIndexes(), QList<int>({0, 1, 2}));
        EXPECT_TRUE(d.EdtFeldname->text().isEmpty());
        click(d.BtnUebernehmen);
    }));
    // One question for the deletion; adding back and taking over ask nothing.
    EXPECT_EQ(questions, QStringList({"Löschen?"}));
    EXPECT_TRUE(runner.Texts.first().contains(QStringLiteral("Mit dem Löschen des Feldnamens \"Land\"")));
    EXPECT_EQ(info.FillStrings(), QStringList({"Name", "Land", "Ort"}));
    EXPECT_EQ(info.GetFieldValue(1, 1), QStringLiteral("AT"));
    EXPECT_EQ(fileBytes(info.FileName), QByteArray("Name\tLand\tOrt\r\nBerg\tDE\tBonn\r\nTal\tAT\tGraz\r\n"));
}

TEST_F(StrukturTest, AddingDeletingAndMovingWithRecords)
{
    connectSource({"Name", "Land", "Ort"}, {{"Berg", "DE", "Bonn"}});
    runner.Answer = [](TExtDialog*) { return int(mrYes); };
    EXPECT_TRUE(run(false, [&](TDlgDQStruktur& d) {
        EXPECT_FALSE(d.Reorderable());
        // Goes through every row, since a button could be off merely because the first or last
        // name is current. It leaves the last row selected, so later steps select their own row
        // again.
        const auto movesOff = [&] {
            for (int row = 0; row < d.SGFelder->rowCount(); ++row) {
                selectRow(d, row);
                EXPECT_FALSE(d.BtnHoch->isEnabled());
                EXPECT_FALSE(d.BtnRunter->isEnabled());
            }
        };
        movesOff();
        // A name added and deleted again in the same run deletes no field.
        QTest::keyClicks(d.EdtFeldname, QStringLiteral("Email"));
        QTest::keyClick(d.EdtFeldname, Qt::Key_Return);
        EXPECT_EQ(d.Names(), QStringList({"Name", "Land", "Ort", "Email"}));
        EXPECT_TRUE(d.isVisible());
        movesOff();
        // Row 3 is the "Email" just added, behind the three fields of the source.
        selectRow(d, 3);
        click(d.BtnLoeschen);
        // An existing name differing in case only cannot be added.
        d.EdtFeldname->setText(QStringLiteral("ORT"));
        EXPECT_FALSE(d.BtnHinzufuegen->isEnabled());
        d.EdtFeldname->setText(QStringLiteral("Telefon"));
        click(d.BtnHinzufuegen);
        d.StartRename(0);
        d.EdtRename->setText(QStringLiteral("Nachname"));
        QTest::keyClick(d.EdtRename, Qt::Key_Return);
        // "Land" deleted for good.
        selectRow(d, 1);
        click(d.BtnLoeschen);
        // The deletion has put "Land" into this edit; it is emptied so that the name is not left
        // waiting there to be added.
        d.EdtFeldname->clear();
        movesOff();
        click(d.BtnUebernehmen);
    }));
    // The values move with their fields: "Bonn" goes from field 2 to field 1 once "Land" is gone.
    // "Telefon" is new and has no value, hence the tab before the line end in the file.
    EXPECT_EQ(info.FillStrings(), QStringList({"Nachname", "Ort", "Telefon"}));
    EXPECT_EQ(info.GetFieldValue(0, 0), QStringLiteral("Berg"));
    EXPECT_EQ(info.GetFieldValue(0, 1), QStringLiteral("Bonn"));
    EXPECT_EQ(fileBytes(info.FileName), QByteArray("Nachname\tOrt\tTelefon\r\nBerg\tBonn\t\r\n"));
}

TEST_F(StrukturTest, WithoutRecordsTheNamesCanBeReorderedAndEmptied)
{
    connectSource({"A", "B", "C"}, {});
    EXPECT_TRUE(run(false, [&](TDlgDQStruktur& d) {
        EXPECT_TRUE(d.Reorderable());
        // From A, B, C the first move up gives A, C, B and the second C, A, B. The selection
        // travels with the moved name, so the second click needs no new selection, and at row 0
        // the button goes off.
        selectRow(d, 2);
        click(d.BtnHoch);
        EXPECT_EQ(d.SGFelder->currentRow(), 1);
        click(d.BtnHoch);
        EXPECT_EQ(d.Names(), QStringList({"C", "A", "B"}));
        EXPECT_FALSE(d.BtnHoch->isEnabled());
        click(d.BtnRunter);
        EXPECT_EQ(d.Names(), QStringList({"A", "C", "B"}));
        // All deleted: the list is empty and cannot be taken over.
        for (int i = 0; i < 3; ++i) {
            // The next name moves up into row 0 after each deletion, so the same row is selected
            // three times.
            selectRow(d, 0);
            click(d.BtnLoeschen);
        }
        EXPECT_TRUE(d.Names().isEmpty());
        EXPECT_FALSE(d.BtnUebernehmen->isEnabled());
        EXPECT_FALSE(d.BtnLoeschen->isEnabled());
        d.EdtFeldname->setText(QStringLiteral("Z"));
        click(d.BtnHinzufuegen);
        EXPECT_EQ(d.Names(), QStringList({"Z"}));
        EXPECT_EQ(d.SGFelder->rowCount(), 1);
        click(d.BtnUebernehmen);
    }));
    EXPECT_EQ(info.FillStrings(), QStringList({"Z"}));
    EXPECT_EQ(fileBytes(info.FileName), QByteArray("Z\r\n"));
}

TEST_F(StrukturTest, AFailedSaveIsShownAndStaysToBeSaved)
{
    // The folder "fehlt" is never created, so the path can be chosen but not written.
    runner.SavePath = dir.filePath(QStringLiteral("fehlt/neu.txt"));
    runner.Answer = [](TExtDialog*) { return 2; }; // "Abbrechen", not "Speichern unter ..."
    // Execute is true although the write failed: the names are taken over in the source, and
    // MustSave keeps the write outstanding.
    EXPECT_TRUE(run(true, [&](TDlgDQStruktur& d) { click(d.BtnUebernehmen); }));
    ASSERT_EQ(runner.Titles.size(), 1);
    EXPECT_EQ(runner.Titles.first(), QStringLiteral("Fehler beim Speichern!"));
    EXPECT_TRUE(runner.Texts.first().contains(QStringLiteral("konnte nicht gespeichert werden.")));
    EXPECT_TRUE(runner.Texts.first().contains(runner.SavePath));
    EXPECT_TRUE(runner.Texts.first().contains(QStringLiteral("Der Ordner existiert nicht.")));
    EXPECT_TRUE(info.MustSave);
}

// A data file saved onto a full disk, when its backup is made first and when the file itself is written: the message
// names the file and the full disk; the file stays as it was and nothing half-written is left beside it.
TEST_F(StrukturTest, AFullDiskIsNamedAndTheDataFileStaysAsItWas)
{
    const fwktest::TTmpfs disk("256k");
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const QString file = disk.Path() + QStringLiteral("Gäste.txt");
    QList<QStringList> rows;
    for (int i = 0; i < 200; ++i)
        rows.append({QStringLiteral("Jürgen %1").arg(i), QStringLiteral("Köln")});
    ConnectTestSource(info, file, {"Name", "Ort"}, rows);
    info.MustSave = true;
    ASSERT_TRUE(SaveDataSource(nullptr, info));
    const QByteArray before = fileBytes(file);
    ASSERT_FALSE(before.isEmpty());
    // Listed before the disk is filled; the filling file is taken out of the later listing, so
    // that the two can be compared.
    const QStringList entries = fwktest::folderEntries(disk.Path());
    disk.FillUp();

    // The same file connected anew keeps the user's file beside it before its first rewrite; then the file that
    // has its backup already.
    TSeriendruckInfo fresh;
    ConnectTestSource(fresh, file, {"Name", "Ort"}, rows);
    for (TSeriendruckInfo* source : {&fresh, &info}) {
        SCOPED_TRACE(source == &fresh ? "backup" : "rewrite");
        // A much longer value makes the new content differ from the file and need more room than
        // the old one.
        source->FieldValues.SetValue(1, 0, QString(4000, QLatin1Char('x')));
        source->MustSave = true;
        // Cleared for each pass, so that exactly one message is expected from this save and not
        // those of both.
        runner.Titles.clear();
        runner.Texts.clear();
        EXPECT_FALSE(SaveDataSource(nullptr, *source));
        ASSERT_EQ(runner.Titles, QStringList({"Fehler beim Speichern!"}));
        const QString told = runner.Texts.value(0);
        EXPECT_TRUE(told.contains(file)) << qPrintable(told);
        EXPECT_TRUE(told.contains(QStringLiteral("Der Datenträger ist voll."))) << qPrintable(told);
        EXPECT_TRUE(source->MustSave);
        EXPECT_EQ(fileBytes(file), before);
        QStringList left = fwktest::folderEntries(disk.Path());
        left.removeAll(QStringLiteral("Füllung"));
        EXPECT_EQ(left, entries);
    }
}

// A field name longer than a line edit holds by default stays whole: renamed without a change, deleted and added back,
// taken over.
TEST_F(StrukturTest, ALongNameStaysWhole)
{
    // QLineEdit holds 32767 characters unless told otherwise, so 40000 would come back cut from
    // either edit that kept the default.
    const QString longName(40000, u'n');
    connectSource({"Name", longName}, {{"Anna", "Bonn"}});
    runner.Answer = [](TExtDialog*) { return int(mrYes); };
    EXPECT_TRUE(run(false, [&](TDlgDQStruktur& d) {
        selectRow(d, 1);
        click(d.BtnAendern);
        ASSERT_TRUE(d.EdtRename->isVisible());
        EXPECT_EQ(d.EdtRename->text(), longName);
        // Return without a change stores the edit's text again, which would shorten the name in
        // the list if the edit had cut it.
        QTest::keyClick(d.EdtRename, Qt::Key_Return);
        EXPECT_EQ(d.SGFelder->item(1, 0)->text(), longName);
        selectRow(d, 1);
        click(d.BtnLoeschen);
        EXPECT_EQ(d.EdtFeldname->text(), longName);
        click(d.BtnHinzufuegen);
        EXPECT_EQ(d.SGFelder->item(1, 0)->text(), longName);
        click(d.BtnUebernehmen);
    }));
    EXPECT_EQ(info.FillStrings(), QStringList({"Name", longName}));
    // "Bonn" is still there: deleting the long name and adding it back found the same field, which
    // takes a match over its whole length.
    EXPECT_EQ(info.FieldValues.RowValues(0), QStringList({"Anna", "Bonn"}));
}
