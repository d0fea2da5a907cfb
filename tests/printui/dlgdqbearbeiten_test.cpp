// Tests of the record editor as a user meets it: new, edit, delete and restore, navigation by button and by number,
// closing, and saving into a folder that refuses it.
#include "printui/dlgdqbearbeiten.h"

#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/dlgdqstruktur.h"
#include "tests/common/full_disk.h"
#include "tests/common/test_support.h"
#include "tests/printui/datasource_runner.h"
#include "widgets/imgbutton.h"
#include "widgets/numedit.h"
#include "widgets/wholetext.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>

#include <unistd.h>

namespace {

// Members are destroyed in reverse order: the runner deregisters first, and the temporary folder
// goes last, after the object that has a file in it. The runner is in place before a test body
// opens a dialog.
struct BearbeitenTest : ::testing::Test {
    QTemporaryDir dir;
    TSeriendruckInfo info;
    TDataSourceRunner runner;

    // Writes the records to a file so that the editor starts from a saved state. MustSave is set
    // by hand because the data were put in from memory. A failed ASSERT here leaves this helper,
    // not the test that called it.
    void connectSource(const QStringList& Names, const QList<QStringList>& Rows)
    {
        ConnectTestSource(info, dir.filePath(QStringLiteral("quelle.txt")), Names, Rows);
        info.MustSave = true;
        ASSERT_TRUE(info.SaveValues());
    }
    // Runs the editor once with Act and returns what Execute() reports. Result counts only while
    // the dialog is still visible afterwards; one that Act closed answers with its own result. The
    // stored lambda refers to Act, so a later Execute() needs its own.
    bool run(const std::function<void(TDlgDQBearbeiten&)>& Act, int Result = mrCancel)
    {
        runner.Act = [&, Result](QDialog* Dialog) {
            if (auto* dialog = qobject_cast<TDlgDQBearbeiten*>(Dialog))
                Act(*dialog);
            return Result;
        };
        return TDlgDQBearbeiten::Execute(info);
    }
    static void click(QAbstractButton* Button) { QTest::mouseClick(Button, Qt::LeftButton); }
    static void type(QLineEdit* Edit, const QString& Text)
    {
        // The selection makes the typed text replace the old one. Real key events are used, so a
        // read-only edit refuses them as it would for a user. An empty Text presses no key and
        // therefore clears nothing.
        Edit->selectAll();
        QTest::keyClicks(Edit, Text);
    }
    // What stands on the screen, in field order; record() below gives what the data source holds.
    // The two can differ while an edit has not been stored.
    static QStringList shown(const TDlgDQBearbeiten& D)
    {
        QStringList values;
        for (const QLineEdit* edit : D.Edits())
            values.append(edit->text());
        return values;
    }
    // Row counts from 0, while the number shown in the dialog counts from 1.
    QStringList record(int Row) const
    {
        QStringList values;
        for (int c = 0; c < info.FieldCount(); ++c)
            values.append(info.GetFieldValue(Row, c));
        return values;
    }
    QByteArray fileBytes() const { return TestFileBytes(info.FileName); }
};

} // namespace

TEST_F(BearbeitenTest, RowsOfLabelsAndEditsStandWhereTheyBelong)
{
    // Eleven fields but eight values: the record is shorter than the field list, and the editor
    // must still build a row for each field.
    connectSource({"Anrede", "Vorname", "Name", "Adresse", "Land", "Postleitzahl", "Ort", "Grußformel", "Telefon",
                   "Telefax", "Email"},
                  {{"Herr", "Jürgen", "Müller", "Hauptstraße 1", "Deutschland", "50667", "Köln", "Lieber Jürgen"}});
    run([&](TDlgDQBearbeiten& d) {
        // Guards the at(i) calls below. Inside the lambda a failed ASSERT returns from the lambda
        // alone.
        ASSERT_EQ(d.Edits().size(), 11);
        for (int i = 0; i < 11; ++i) {
            // Rows are 23 pixels apart, and the label starts 4 pixels lower than its edit. For the
            // last row, i = 10, the label is at y = 238 and the edit at y = 234. Labels end at x =
            // 141, which leaves 11 pixels before the edits at 152.
            EXPECT_EQ(d.Labels().at(i)->geometry().topLeft(), QPoint(4, 8 + 23 * i));
            EXPECT_EQ(d.Labels().at(i)->width(), 137);
            EXPECT_TRUE(d.Labels().at(i)->alignment() & Qt::AlignRight);
            EXPECT_EQ(d.Edits().at(i)->geometry().topLeft(), QPoint(152, 4 + 23 * i));
            EXPECT_EQ(d.Edits().at(i)->width(), 223);
        }
        EXPECT_EQ(d.Labels().at(7)->text(), QStringLiteral("Grußformel:"));
        // One step of the scroll bar equals the row distance, so scrolling moves by whole rows.
        EXPECT_EQ(d.SBFelder->verticalScrollBar()->singleStep(), 23);
        EXPECT_EQ(d.LblAnzahl->text(), QStringLiteral("1"));
        EXPECT_EQ(d.NERecNo->text(), QStringLiteral("1"));
        EXPECT_EQ(shown(d).at(6), QStringLiteral("Köln"));
        // With a single record there is nothing before or after it, so both buttons are off.
        EXPECT_FALSE(d.BtnErster->isEnabled());
        EXPECT_FALSE(d.BtnNaechster->isEnabled());
        EXPECT_TRUE(fwktest::savePng(d.grab().toImage(), QStringLiteral("data-records.png")));
    });
}

TEST_F(BearbeitenTest, EditingTableOfCases)
{
    // One row of the table: the records in the file at the start, what the user does, and the
    // records expected once the dialog is gone.
    struct TCase {
        const char* Name;
        QList<QStringList> Rows;
        std::function<void(TDlgDQBearbeiten&)> Act;
        QList<QStringList> Expected;
    };
    const TCase cases[] = {
        {"new, type, next appends one; editing it appends nothing",
         {{"Anna", "Köln"}, {"Cora", "Celle"}},
         [](TDlgDQBearbeiten& d) {
             click(d.BtnNeu);
             EXPECT_EQ(d.NERecNo->text(), QStringLiteral("NEU"));
             EXPECT_TRUE(shown(d).join(QString()).isEmpty());
             type(d.Edits().at(0), QStringLiteral("Bert"));
             type(d.Edits().at(1), QStringLiteral("Bonn"));
             // Next on a filled new record stores it and stays on it: two records become three and
             // the number changes from NEU to 3.
             click(d.BtnNaechster);
             EXPECT_EQ(d.LblAnzahl->text(), QStringLiteral("3"));
             EXPECT_EQ(d.NERecNo->text(), QStringLiteral("3"));
             EXPECT_EQ(shown(d), QStringList({"Bert", "Bonn"}));
             // The record is stored by now, so the change must go into it. Moving away and back
             // saves the edit, and a count still at 3 shows that it was not appended a second
             // time.
             type(d.Edits().at(1), QStringLiteral("Berlin"));
             click(d.BtnVorheriger);
             click(d.BtnNaechster);
             EXPECT_EQ(d.LblAnzahl->text(), QStringLiteral("3"));
         },
         {{"Anna", "Köln"}, {"Cora", "Celle"}, {"Bert", "Berlin"}}},
        {"new then previous appends none",
         {{"Anna", "Köln"}, {"Bert", "Bonn"}},
         [](TDlgDQBearbeiten& d) {
             click(d.BtnLetzter);
             click(d.BtnNeu);
             // The untouched new record is dropped, and Previous counts from the record that was
             // left: from number 2 it leads to number 1, Anna.
             click(d.BtnVorheriger);
             EXPECT_EQ(shown(d), QStringList({"Anna", "Köln"}));
         },
         {{"Anna", "Köln"}, {"Bert", "Bonn"}}},
        {"delete the only record and restore",
         {{"Anna", "Köln"}},
         [](TDlgDQBearbeiten& d) {
             // With no record left the editor switches to a new one, so there is nothing to delete
             // and no number to jump to.
             click(d.BtnLoeschen);
             EXPECT_EQ(d.LblAnzahl->text(), QStringLiteral("0"));
             EXPECT_FALSE(d.BtnLoeschen->isEnabled());
             EXPECT_FALSE(d.NERecNo->isEnabled());
             EXPECT_TRUE(d.NewRecord());
             click(d.BtnWiederherstellen);
             EXPECT_EQ(shown(d), QStringList({"Anna", "Köln"}));
             EXPECT_TRUE(d.BtnLoeschen->isEnabled());
         },
         {{"Anna", "Köln"}}},
        {"delete the only record and close", {{"Anna", "Köln"}}, [](TDlgDQBearbeiten& d) { click(d.BtnLoeschen); }, {}},
        {"delete the middle record and restore",
         {{"Anna", "Köln"}, {"Bert", "Bonn"}, {"Cora", "Celle"}},
         [](TDlgDQBearbeiten& d) {
             click(d.BtnNaechster);
             click(d.BtnLoeschen);
             // The record after the deleted one moves up into its place and is shown.
             EXPECT_EQ(shown(d), QStringList({"Cora", "Celle"}));
             click(d.BtnWiederherstellen);
             // Restoring inserts the record at its old position, number 2, and does not append it.
             EXPECT_EQ(d.NERecNo->text(), QStringLiteral("2"));
         },
         {{"Anna", "Köln"}, {"Bert", "Bonn"}, {"Cora", "Celle"}}},
        {"edit and restore",
         {{"Anna", "Köln"}},
         [](TDlgDQBearbeiten& d) {
             // Restore has a second use here: with nothing deleted, it puts back the stored values
             // of the record being edited and clears Changed().
             type(d.Edits().at(1), QStringLiteral("Kiel"));
             EXPECT_TRUE(d.Changed());
             click(d.BtnWiederherstellen);
             EXPECT_EQ(shown(d), QStringList({"Anna", "Köln"}));
             EXPECT_FALSE(d.Changed());
         },
         {{"Anna", "Köln"}}},
        {"Enter walks the fields and starts a new record after the last",
         {},
         [](TDlgDQBearbeiten& d) {
             // An empty source opens straight on a new record.
             EXPECT_TRUE(d.NewRecord());
             EXPECT_FALSE(d.BtnErster->isEnabled());
             // The typed blanks around the name are trimmed when the record is stored: the
             // expected value is "Dora".
             QTest::keyClicks(d.Edits().at(0), QStringLiteral(" Dora "));
             QTest::keyClick(d.Edits().at(0), Qt::Key_Return);
             QTest::keyClicks(d.Edits().at(1), QStringLiteral("Dessau"));
             // Enter in the last field stores the filled record and opens the next new one, so the
             // count is 1 although NewRecord() is true again.
             QTest::keyClick(d.Edits().at(1), Qt::Key_Return);
             EXPECT_TRUE(d.NewRecord());
             EXPECT_EQ(d.LblAnzahl->text(), QStringLiteral("1"));
             // Untouched, Enter in the last field does nothing.
             QTest::keyClick(d.Edits().at(1), Qt::Key_Return);
             EXPECT_EQ(d.LblAnzahl->text(), QStringLiteral("1"));
         },
         {{"Dora", "Dessau"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one source object and one file name; this call replaces fields, records
        // and file before the next case.
        connectSource({"Name", "Ort"}, c.Rows);
        // None of the cases presses the closing button. The runner answers mrCancel with the
        // dialog still open, and what was entered must be stored all the same.
        run(c.Act);
        // Stops before record() is asked for rows that do not exist.
        ASSERT_EQ(info.RecordCount(), c.Expected.size());
        for (int r = 0; r < c.Expected.size(); ++r)
            EXPECT_EQ(record(r), c.Expected.at(r));
        // What the dialog leaves is in the file.
        TSeriendruckInfo reread;
        // A second object reads the file, so values that exist only in the memory of `info` cannot
        // pass for saved ones.
        reread.FileName = info.FileName;
        reread.CreateNewFields({"Name", "Ort"});
        ASSERT_TRUE(reread.ImportTextFile());
        EXPECT_EQ(reread.RecordCount(), c.Expected.size());
        EXPECT_FALSE(info.MustSave);
    }
}

TEST_F(BearbeitenTest, ClosingSavesAndOnlySchliessenSynchronises)
{
    connectSource({"Name"}, {{"A"}, {"B"}, {"C"}});
    info.GetFilteredRecords();
    // The editor is to start on the first record, so that a changed position can be told from a
    // kept one.
    info.SetFilteredNo(0);
    // The close box.
    EXPECT_FALSE(run([&](TDlgDQBearbeiten& d) {
        click(d.BtnLetzter);
        type(d.Edits().at(0), QStringLiteral("Z"));
        // Closing the window stores the edit, yet Execute() returns false and the position in the
        // filtered records stays at 0.
        d.close();
    }));
    EXPECT_EQ(info.GetFieldValue(2, 0), QStringLiteral("Z"));
    EXPECT_TRUE(fileBytes().endsWith("Z\r\n"));
    EXPECT_EQ(info.FilteredNo(), 0);
    // "&Schließen".
    EXPECT_TRUE(run([&](TDlgDQBearbeiten& d) {
        // The editor opens on record 1 again, following the unchanged position, although the first
        // run ended on record 3.
        EXPECT_EQ(d.NERecNo->text(), QStringLiteral("1"));
        click(d.BtnLetzter);
        click(d.BtnSchliessen);
    }));
    // Closing by the button hands the position on: record 3 in the dialog is index 2 here.
    EXPECT_EQ(info.FilteredNo(), 2);
}

TEST_F(BearbeitenTest, ARecordPastNineHundredNinetyNineIsReachedByNumber)
{
    QList<QStringList> rows;
    for (int i = 1; i <= 2000; ++i)
        rows.append({QStringLiteral("Nr. %1").arg(i)});
    connectSource({"Name"}, rows);
    run([&](TDlgDQBearbeiten& d) {
        // The upper limit follows the number of records, so a number of four digits can be typed
        // in full.
        EXPECT_EQ(d.NERecNo->MaxValue(), 2000);
        d.NERecNo->setFocus();
        d.NERecNo->selectAll();
        QTest::keyClicks(d.NERecNo, QStringLiteral("1500"));
        EXPECT_EQ(d.NERecNo->text(), QStringLiteral("1500"));
        // Leaving the number jumps there.
        SendFocusMessage(d.NERecNo, CMExitEvent());
        EXPECT_EQ(shown(d), QStringList({"Nr. 1500"}));
        // Typed number 1500 is index 1499, because RecordNo() counts from 0.
        EXPECT_EQ(info.RecordNo(), 1499);
    });
}

TEST_F(BearbeitenTest, SavingIntoAReadOnlyFolderShowsTheMessageAndKeepsTheFile)
{
    connectSource({"Name"}, {{"Anna"}});
    const QByteArray before = fileBytes();
    // Read and enter, but not write: the data file can still be opened, while no file can be
    // created or renamed in its folder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        // Root writes into read-only folders: a full disk refuses it the write as well.
        std::optional<fwktest::TFileSizeLimit> full;
        // The optional sets the limit for root alone and lifts it at the end of the block, before
        // the file is read and compared.
        if (geteuid() == 0)
            full.emplace(8);
        run([&](TDlgDQBearbeiten& d) {
            type(d.Edits().at(0), QStringLiteral("Berta"));
            click(d.BtnSchliessen);
        });
    }
    // Comes before the ASSERT below, which may leave the test early: the temporary folder can only
    // be emptied with its write permission back.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(runner.Titles, QStringList({"Fehler beim Speichern!"}));
    EXPECT_EQ(fileBytes(), before);
    // The edit exists only in memory after the failed save, so the source must go on reporting
    // unsaved data.
    EXPECT_TRUE(info.MustSave);
}

// One field of a record edited in the user's file (UTF-8, LF): the values the user did not touch keep their
// blanks, and every other line stays as it was.
TEST_F(BearbeitenTest, EditingOneFieldLeavesTheRestAsTheFileHoldsIt)
{
    const QString path = dir.filePath(QStringLiteral("adressen.txt"));
    // Chosen for what a careless rewrite would change: line ends without a carriage return, a
    // blank before Jürgen and one after Köln, and a second record with two values for three
    // fields.
    const QByteArray before = "Name\tOrt\tTelefon\n Jürgen\tKöln \t0221\nÄnne\tGießen\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    info.CreateNewFields({"Name", "Ort", "Telefon"});
    info.FileName = path;
    ASSERT_TRUE(info.ImportTextFile());
    run([&](TDlgDQBearbeiten& d) {
        type(d.Edits().at(2), QStringLiteral("0228"));
        click(d.BtnSchliessen);
    });
    // Just 0221 has become 0228. The blanks are kept, unlike those typed into a new record, and
    // the short line of Änne gets no third column.
    EXPECT_EQ(fileBytes(), QByteArray("Name\tOrt\tTelefon\n Jürgen\tKöln \t0228\nÄnne\tGießen\n"));
    EXPECT_EQ(record(0), QStringList({" Jürgen", "Köln ", "0228"}));
}

TEST_F(BearbeitenTest, TheStructureDialogRebuildsTheRows)
{
    connectSource({"Name"}, {{"Anna"}});
    // One function serves two dialogs. The click on BtnDatenquelle opens the structure dialog
    // through the same runner, so this function is entered a second time while the call for the
    // editor is still waiting.
    runner.Act = [&](QDialog* Dialog) {
        if (auto* structure = qobject_cast<TDlgDQStruktur*>(Dialog)) {
            structure->EdtFeldname->setText(QStringLiteral("Ort"));
            click(structure->BtnHinzufuegen);
            click(structure->BtnUebernehmen);
            return int(mrOk);
        }
        auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog);
        // Typed before the structure changes: the rebuilt rows must show this unsaved value and
        // not the stored "Anna".
        type(d->Edits().at(0), QStringLiteral("Anne"));
        click(d->BtnDatenquelle);
        // The edits are asked for anew after the rebuild; a pointer taken before it must not be
        // used any more.
        EXPECT_EQ(d->Edits().size(), 2);
        EXPECT_EQ(d->Labels().at(1)->text(), QStringLiteral("Ort:"));
        EXPECT_EQ(shown(*d), QStringList({"Anne", ""}));
        type(d->Edits().at(1), QStringLiteral("Aachen"));
        return int(mrCancel);
    };
    TDlgDQBearbeiten::Execute(info);
    EXPECT_EQ(record(0), QStringList({"Anne", "Aachen"}));
    // The new field appears in the header line and the value in the record, although the editor
    // was left with mrCancel.
    EXPECT_EQ(fileBytes(), QByteArray("Name\tOrt\r\nAnne\tAachen\r\n"));
}

// A value longer than a line edit holds is never cut: browsing past it, deleting and restoring its record or editing
// another field of its record leaves its bytes in the file as they were. Up to MaxEditableLength characters it is
// shown whole; beyond, the edit shows its beginning and takes no typing.
TEST_F(BearbeitenTest, ALongValueKeepsEveryByte)
{
    const QString path = dir.filePath(QStringLiteral("notizen.txt"));
    struct TAction {
        const char* Name;
        std::function<void(TDlgDQBearbeiten&)> Act;
        QByteArray Ort; // of the first record afterwards
    };
    const TAction actions[] = {
        {"only browse",
         [](TDlgDQBearbeiten& d) {
             click(d.BtnNaechster);
             click(d.BtnVorheriger);
             click(d.BtnSchliessen);
         },
         "Bonn"},
        {"delete and restore",
         [](TDlgDQBearbeiten& d) {
             click(d.BtnLoeschen);
             // While Bert is shown, the long value is out of the list, and restoring has to bring
             // it back whole.
             EXPECT_EQ(shown(d).at(0), QStringLiteral("Bert"));
             click(d.BtnWiederherstellen);
             click(d.BtnSchliessen);
         },
         "Bonn"},
        {"edit another field",
         [](TDlgDQBearbeiten& d) {
             type(d.Edits().at(2), QStringLiteral("Beuel"));
             click(d.BtnSchliessen);
         },
         "Beuel"},
    };
    // 32768 is one more than the 32767 characters a QLineEdit takes by default; the last length is
    // 64 * 1024 * 1024 = 67108864. Three lengths with three actions make nine runs.
    for (const qsizetype length : {qsizetype(32768), qsizetype(40000), qsizetype(64) << 20}) {
        QByteArray notiz(length, Qt::Uninitialized);
        // The repeating alphabet gives the text a recognisable beginning and makes a lost or
        // shifted piece show up in the byte comparison.
        for (qsizetype i = 0; i < length; ++i)
            notiz[i] = char('a' + i % 26);
        for (const TAction& action : actions) {
            SCOPED_TRACE(std::to_string(length) + " characters, " + action.Name);
            // Builds both the file at the start and the one expected afterwards, so the two differ
            // in nothing but Ort.
            const auto file = [&](const QByteArray& Ort) {
                return "Name\tNotiz\tOrt\r\nAnna\t" + notiz + '\t' + Ort + "\r\nBert\tkurz\tKiel\r\n";
            };
            {
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(file("Bonn"));
            }
            // The source object is shared by the runs, so the previous run's values are dropped
            // before the file is read again.
            info.Reset();
            info.CreateNewFields({"Name", "Notiz", "Ort"});
            info.FileName = path;
            ASSERT_TRUE(info.ImportTextFile());
            run([&](TDlgDQBearbeiten& d) {
                const QLineEdit* edit = d.Edits().at(1);
                const bool whole = length <= MaxEditableTextLength;
                EXPECT_EQ(edit->isReadOnly(), !whole);
                // Compares two truth values: the full length must be shown exactly when the value
                // is short enough to be edited.
                EXPECT_EQ(edit->text().size() == length, whole);
                EXPECT_TRUE(edit->text().startsWith(QStringLiteral("abcdefghij")));
                action.Act(d);
            });
            EXPECT_TRUE(runner.Titles.isEmpty()) << qPrintable(runner.Titles.join(u'|'));
            // Compared inside EXPECT_TRUE, so a failure does not print two values of up to 64
            // million characters.
            EXPECT_TRUE(fileBytes() == file(action.Ort)) << "the value's bytes as they were";
            QString scratch;
            // The field comes first here and the record second, the reverse of GetFieldValue():
            // this is Notiz of the first record.
            EXPECT_EQ(info.FieldValues.ValueView(1, 0, scratch).size(), length);
            EXPECT_FALSE(info.MustSave);
        }
    }
}

// A write-protected data file is told when the editor opens, before anything is typed. Its records saved elsewhere
// are edited there; opened as it is, the edit is saved elsewhere at closing, which the message offers; "Abbrechen"
// leaves the editor closed. The protected file keeps its bytes and its mode.
TEST_F(BearbeitenTest, AWriteProtectedFileIsToldWhenTheEditorOpens)
{
    // The numbers are what the message returns for its choices; the runner passes them on as the
    // user's answer.
    enum { SaveElsewhere = 1, OpenAnyway = 2, Cancel = 3 };
    const QString told = QStringLiteral("Datenquelle schreibgeschützt!");
    for (const int answer : {SaveElsewhere, OpenAnyway, Cancel}) {
        SCOPED_TRACE(answer);
        connectSource({"Name", "Ort"}, {{"Anna", "Bonn"}});
        // Kept apart because info.FileName points to the copy once the records are saved
        // elsewhere.
        const QString source = info.FileName;
        const QByteArray before = fileBytes();
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
        ASSERT_TRUE(QFile::setPermissions(source, readOnly));
        // Read back from the file, since Qt may report more flags than were set, such as those of
        // the current user.
        const QFileDevice::Permissions mode = QFile::permissions(source);
        const QString copy = dir.filePath(QStringLiteral("kopie%1.txt").arg(answer));
        runner.Titles.clear();
        runner.SavePath = copy;
        // The write-protection message gets the answer under test. Another message, here the
        // failed save after OpenAnyway, gets 1, which leads to the save dialog and so to SavePath.
        runner.Answer = [&](TExtDialog* Dialog) { return Dialog->Title() == told ? answer : 1; };
        // Set by the editor's own function, so it tells whether the editor was shown at all.
        bool opened = false;
        run([&](TDlgDQBearbeiten& d) {
            opened = true;
            EXPECT_EQ(runner.Titles, QStringList{told}) << "told before the typing";
            type(d.Edits().at(1), QStringLiteral("Beuel"));
            click(d.BtnSchliessen);
        });
        // The function refers to the loop variable `answer`, so it is removed before the round
        // ends.
        runner.Answer = nullptr;
        EXPECT_EQ(opened, answer != Cancel);
        EXPECT_EQ(TestFileBytes(source), before);
        EXPECT_EQ(QFile::permissions(source), mode);
        EXPECT_FALSE(QFile::exists(source + QStringLiteral(".fwbak")));
        if (answer == Cancel) {
            EXPECT_EQ(runner.Titles, QStringList{told});
            EXPECT_EQ(info.FileName, source);
        } else {
            // Saved elsewhere at once, the editor works on a writable copy and no second message
            // comes. Opened as it is, saving fails at closing and adds one.
            EXPECT_EQ(runner.Titles, answer == SaveElsewhere
                                         ? QStringList{told}
                                         : QStringList({told, QStringLiteral("Fehler beim Speichern!")}));
            EXPECT_EQ(info.FileName, copy);
            EXPECT_EQ(TestFileBytes(copy), QByteArray("Name\tOrt\r\nAnna\tBeuel\r\n"));
            EXPECT_FALSE(info.MustSave);
        }
        // The next round creates its source under the same name, so the protected file is made
        // writable and removed.
        QFile::setPermissions(source, readOnly | QFileDevice::WriteOwner);
        QFile::remove(source);
    }
}
