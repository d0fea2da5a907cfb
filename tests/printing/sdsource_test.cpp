// The data source across layout and data file: loading, saving, unselected records, kept settings.
#include "printing/mailmerge/seriendruckinfo.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include "foundation/zentral.h"
#include "platform/codepage.h"
#include "printing/mailmerge/datafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool srcWrite(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
}

QByteArray srcRead(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray srcLayoutBytes(const TSeriendruckInfo& Info)
{
    return fwktest::written(Info);
}

void srcReadLayout(TSeriendruckInfo& Info, const QByteArray& Bytes)
{
    TFileVersionGuard version(19, 37);
    fwktest::readFrom(Bytes, [&](TReader& reader) { Info.Read(reader); });
}

const QByteArray srcFiveRecords = "Name\tOrt\r\nA\t1\r\nB\t2\r\nC\t3\r\nD\t4\r\nE\t5\r\n";

} // namespace

TEST(SDSource, RecordNoIsClamped)
{
    TSeriendruckInfo info;
    info.CreateNewFields({"A"});
    info.SetRecordNo(10);
    EXPECT_EQ(info.RecordNo(), -1);
    info.ImportDataBuffer({"A", "1", "2", "3"});
    info.SetRecordNo(10);
    EXPECT_EQ(info.RecordNo(), 2);
    info.SetRecordNo(-4);
    EXPECT_EQ(info.RecordNo(), 0);
    info.DeleteRecord(2);
    info.SetRecordNo(2);
    EXPECT_EQ(info.RecordNo(), 1);
}

TEST(SDSource, UnselectedRecordsComeBackWithTheLayout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressen.txt"));
    ASSERT_TRUE(srcWrite(path, srcFiveRecords));
    TSeriendruckInfo info;
    info.CreateNewFields({"Name", "Ort"});
    info.FileName = path;
    ASSERT_TRUE(info.LoadValues());
    ASSERT_EQ(info.RecordCount(), 5);
    info.SetSelected(1, false);
    info.SetSelected(3, false);
    info.SetUseSelected(true);
    EXPECT_EQ(info.FilteredCount(), 3);
    const QByteArray layout = srcLayoutBytes(info);

    TSeriendruckInfo back;
    srcReadLayout(back, layout);
    ASSERT_TRUE(back.LoadValues());
    ASSERT_EQ(back.RecordCount(), 5);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(back.Selected(r), r != 1 && r != 3) << r;
    EXPECT_EQ(back.FilteredCount(), 3);

    // A record whose text changed in the file is selected again.
    ASSERT_TRUE(srcWrite(path, QByteArray(srcFiveRecords).replace("B\t2", "B\t22")));
    TSeriendruckInfo changed;
    srcReadLayout(changed, layout);
    ASSERT_TRUE(changed.LoadValues());
    EXPECT_TRUE(changed.Selected(1));
    EXPECT_FALSE(changed.Selected(3));
}

TEST(SDSource, AFailedLoadKeepsWhatTheLayoutSaid)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stick/adressen.csv"));
    // A version-37 section: a CSV source with its fields, sort key, two conditions, switches, two unselected
    // records and envelope texts.
    TSeriendruckInfo saved;
    saved.CreateNewFields({"Name", "Ort"});
    saved.FileType = sdft_Text;
    saved.FileName = path;
    saved.Separator = u';';
    saved.Delimiter = u'"';
    saved.FieldInfos[1].Praefix = QStringLiteral("in ");
    saved.SortFldIdx1 = 1;
    saved.Conditions[0] = TSDCondition{0, QString(), sdct_NN, true, QString(), sdco_AND};
    saved.Conditions[1] = TSDCondition{1, QString(), sdct_EQ, false, QStringLiteral("Köln"), sdco_OR};
    saved.UseFilter = true;
    saved.UseSelected = true;
    saved.Empfaenger = QStringLiteral("»Name«\r»Ort«");
    saved.Absender = QStringLiteral("Absender");
    saved.ImportTextBuffer({"Name;Ort", "a;1", "b;2", "c;3"});
    saved.FileType = sdft_Text;
    saved.SetSelected(2, false);
    saved.SetSelected(0, false);
    const QByteArray fixture = srcLayoutBytes(saved);

    TSeriendruckInfo info;
    srcReadLayout(info, fixture);
    EXPECT_FALSE(info.LoadValues());
    EXPECT_EQ(info.LastError(), sdeNoFile);
    EXPECT_EQ(info.LastProblem(), TDataFileProblem::dfpMissing);
    // Disconnected as far as the program is concerned...
    EXPECT_EQ(info.FileType, sdft_None);
    EXPECT_EQ(info.FieldCount(), 0);
    EXPECT_FALSE(info.IsOpen());
    // ...but saving the layout writes what it read.
    EXPECT_EQ(srcLayoutBytes(info).toHex(' ').toStdString(), fixture.toHex(' ').toStdString());

    // Disconnecting by the user forgets it.
    info.Trennen();
    EXPECT_EQ(srcLayoutBytes(info), fwktest::hex("02 00"));
}

TEST(SDSource, WordSourcesAreNotRead)
{
    TSeriendruckInfo info;
    info.CreateNewFields({"Name"});
    info.FileType = sdft_Word;
    info.FileName = QStringLiteral("brief.doc");
    EXPECT_FALSE(info.LoadValues());
    EXPECT_EQ(info.LastError(), sdeNoWordDS);
    EXPECT_EQ(info.FileType, sdft_None);
    EXPECT_EQ(info.FieldCount(), 0);
    // The layout keeps naming it.
    const QByteArray bytes = srcLayoutBytes(info);
    EXPECT_TRUE(bytes.startsWith(fwktest::hex("02 03 06 09")));

    TSeriendruckInfo none;
    EXPECT_TRUE(none.LoadValues());
}

// A UTF-8 list with a line holding one stray Windows-1252 byte: the line reads by runs, its UTF-8 as UTF-8 and the
// stray byte in the code page; a record edited elsewhere leaves that line's bytes as they were, and a list turned
// into UTF-8 by the edit keeps the line's text.
TEST(SDSource, AStrayWindowsByteLeavesTheRestOfItsLineAsUtf8)
{
    const QByteArray mixed = "Chlo\xC3\xA9\tRen\xE9";
    const QByteArray bytes = "Name\tOrt\r\n" + mixed + "\r\nM\xC3\xBCller\tK\xC3\xB6ln\r\n";
    EXPECT_EQ(DecodeDataFileLines(bytes).value(1), QStringLiteral("Chloé\tRené"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("daten.txt"));
    ASSERT_TRUE(srcWrite(path, bytes));
    TSeriendruckInfo info;
    info.CreateNewFields({"Name", "Ort"});
    info.FileName = path;
    ASSERT_TRUE(info.LoadValues());
    ASSERT_EQ(info.RecordCount(), 2);
    EXPECT_EQ(info.FieldValues.GetValue(0, 0), QStringLiteral("Chloé"));
    EXPECT_EQ(info.FieldValues.GetValue(1, 0), QStringLiteral("René"));
    EXPECT_EQ(info.FieldValues.GetValue(1, 1), QStringLiteral("Köln"));

    info.SetFieldValue(1, 1, QStringLiteral("Bonn"));
    info.MustSave = true;
    ASSERT_TRUE(info.SaveValues());
    const QByteArray saved = srcRead(path);
    EXPECT_TRUE(saved.contains("\r\n" + mixed + "\r\n")) << saved.toHex().toStdString();

    info.SetFieldValue(1, 1, QStringLiteral("Dvořák"));
    info.MustSave = true;
    ASSERT_TRUE(info.SaveValues());
    TSeriendruckInfo back;
    back.CreateNewFields({"Name", "Ort"});
    back.FileName = path;
    ASSERT_TRUE(back.LoadValues());
    ASSERT_EQ(back.RecordCount(), 2);
    EXPECT_EQ(back.FieldValues.GetValue(0, 0), QStringLiteral("Chloé"));
    EXPECT_EQ(back.FieldValues.GetValue(1, 0), QStringLiteral("René"));
    EXPECT_EQ(back.FieldValues.GetValue(1, 1), QStringLiteral("Dvořák"));
}

TEST(SDSource, SaveValuesWritesSafelyAndReadsBackAlike)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("daten.txt"));
    TSeriendruckInfo info;
    info.CreateNewFields({"Name", "Ort"});
    info.FileName = path;
    EXPECT_FALSE(info.SaveValues()); // nothing changed
    info.Append();
    info.SetFieldValue(0, 0, QStringLiteral(" Müller "));
    info.SetFieldValue(0, 1, QStringLiteral("Köln\tNord\r\nHof"));
    info.Append();
    info.SetFieldValue(1, 0, QStringLiteral("Meier"));
    info.MustSave = true;
    ASSERT_TRUE(info.SaveValues());
    EXPECT_FALSE(info.MustSave);
    EXPECT_EQ(srcRead(path), codepage::toAnsi(QStringLiteral("Name\tOrt\r\nMüller\tKöln Nord  Hof\r\nMeier\t\r\n")));
    EXPECT_EQ(info.FieldValues.GetValue(1, 0), QStringLiteral("Köln Nord  Hof"));

    // A name without a Windows-1252 byte: UTF-8, which reads back alike.
    info.SetFieldValue(1, 1, QStringLiteral("Dvořák"));
    info.MustSave = true;
    ASSERT_TRUE(info.SaveValues());
    TSeriendruckInfo back;
    back.CreateNewFields({"Name", "Ort"});
    back.FileName = path;
    ASSERT_TRUE(back.ImportTextFile());
    ASSERT_EQ(back.RecordCount(), info.RecordCount());
    for (int r = 0; r < back.RecordCount(); ++r) {
        EXPECT_EQ(back.FieldValues.HashID(r), info.FieldValues.HashID(r)) << r;
        EXPECT_EQ(back.FieldValues.GetValue(1, r), info.FieldValues.GetValue(1, r)) << r;
    }
    EXPECT_EQ(back.FieldValues.GetValue(1, 1), QStringLiteral("Dvořák"));

    // A text source is never written; a failure leaves the old file and MustSave on.
    info.FileType = sdft_Text;
    info.MustSave = true;
    EXPECT_FALSE(info.SaveValues());
    info.FileType = sdft_Data;
    const QByteArray before = srcRead(path);
    info.FileName = dir.filePath(QStringLiteral("fehlt/daten.txt"));
    EXPECT_FALSE(info.SaveValues());
    EXPECT_TRUE(info.MustSave);
    info.FileName = dir.path(); // a folder in the file's place
    EXPECT_FALSE(info.SaveValues());
    EXPECT_TRUE(info.MustSave);
    EXPECT_EQ(srcRead(path), before);
}

// The temporary file a killed save of the data file left goes when the file is read again, by the import as by
// the wizard; one whose save is still running elsewhere (its lock held) stays.
TEST(SDSource, ReadingTheDataFileRemovesWhatKilledSavesOfItLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("daten.txt"));
    ASSERT_TRUE(srcWrite(path, srcFiveRecords));
    const QString killed = path + QStringLiteral(".~k1lLd0.tmp");
    const QString running = path + QStringLiteral(".~runn1n.tmp");
    const QString others = dir.filePath(QStringLiteral("andere.txt.~k1lLd0.tmp"));
    const auto entries = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    for (const int reader : {0, 1}) {
        SCOPED_TRACE(reader);
        ASSERT_TRUE(srcWrite(killed, "Name\tOrt\r\nA"));
        ASSERT_TRUE(srcWrite(others, QByteArray()));
        const int lock = ::open(QFile::encodeName(running).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        ASSERT_EQ(entries(), QStringList({"andere.txt.~k1lLd0.tmp", "daten.txt", "daten.txt.~k1lLd0.tmp",
                                          "daten.txt.~runn1n.tmp"}));
        if (reader == 0) {
            TSeriendruckInfo info;
            info.CreateNewFields({"Name", "Ort"});
            info.FileType = sdft_Data;
            info.FileName = path;
            info.NamesFirst = true;
            ASSERT_TRUE(info.LoadValues());
        } else {
            QString text;
            ASSERT_EQ(ReadDataFileText(path, text), TDataFileProblem::dfpNone);
        }
        EXPECT_EQ(entries(), QStringList({"andere.txt.~k1lLd0.tmp", "daten.txt", "daten.txt.~runn1n.tmp"}));
        ::close(lock);
        ASSERT_TRUE(QFile::remove(running));
    }
}

TEST(SDSource, FieldsAndRecords)
{
    TSeriendruckInfo info;
    info.CreateNewFields({"Name", "Ort", ""});
    EXPECT_EQ(info.FindFieldNo(QStringLiteral("ORT")), 1);
    EXPECT_EQ(info.FindFieldNo(QString()), 2);
    EXPECT_EQ(info.FindFieldNo(QStringLiteral("x")), -1);
    // Only the letters A to Z are taken without case.
    info.AppendField(QStringLiteral("Straße"));
    EXPECT_EQ(info.FindFieldNo(QStringLiteral("STRAßE")), 3);
    info.SetFieldName(3, QStringLiteral("Ärger"));
    EXPECT_EQ(info.FindFieldNo(QStringLiteral("ärger")), -1);
    info.DeleteField(3);
    EXPECT_EQ(info.FillStrings(), (QStringList{"Name", "Ort"}));
    info.AppendField(QStringLiteral("Bild"));
    EXPECT_EQ(info.GetFieldInfo(3)->FieldIdx, 3);
    EXPECT_EQ(info.FieldValues.ColCount(), 4);
    info.DeleteField(2);
    EXPECT_EQ(info.FieldValues.ColCount(), 3);
    EXPECT_EQ(info.GetFieldName(2), QStringLiteral("Bild"));
    EXPECT_EQ(info.GetFieldName(7), QString());
    info.InsertRecord(0);
    info.SetFieldValue(0, 1, QStringLiteral("Bonn"));
    info.FieldInfos[1].Praefix = QStringLiteral("in ");
    info.FieldInfos[1].Suffix = QStringLiteral("!");
    EXPECT_EQ(info.GetFieldValue(0, 1), QStringLiteral("in Bonn!"));
    EXPECT_EQ(info.GetFieldValue(3, 1), QStringLiteral("??? R=3, F=1 ???"));
    EXPECT_EQ(info.GetUmsOrientation(), 1);
    info.UmsEinzug = 10;
    EXPECT_EQ(info.GetUmsOrientation(), 0);
}

namespace {

QByteArray srcEncodedUtf16(const QString& Text, QStringEncoder::Encoding Encoding)
{
    QStringEncoder encoder(Encoding, QStringEncoder::Flag::Stateless);
    return encoder.encode(Text);
}

// An own data file as a user's program wrote it: Mark, then Lines joined by End, with End after the last only
// when FinalEnd.
struct TSrcFileForm {
    const char* Name;
    QByteArray Mark;
    const char* End;
    std::function<QByteArray(const QString&)> Encode;

    QByteArray bytes(const QStringList& Lines, bool FinalEnd) const
    {
        const QString end = QString::fromLatin1(End);
        return Mark + Encode(Lines.join(end) + (FinalEnd ? end : QString()));
    }
};

const TSrcFileForm srcFileForms[] = {
    {"UTF-8", {}, "\n", [](const QString& Text) { return Text.toUtf8(); }},
    {"UTF-8 with mark", "\xEF\xBB\xBF", "\r\n", [](const QString& Text) { return Text.toUtf8(); }},
    {"UTF-16 LE", "\xFF\xFE", "\r\n",
     [](const QString& Text) { return srcEncodedUtf16(Text, QStringEncoder::Utf16LE); }},
    {"UTF-16 BE", "\xFE\xFF", "\n", [](const QString& Text) { return srcEncodedUtf16(Text, QStringEncoder::Utf16BE); }},
    {"Windows-1252", {}, "\r\n", [](const QString& Text) { return codepage::toAnsi(Text); }},
    {"Windows-1252, CR alone", {}, "\r", [](const QString& Text) { return codepage::toAnsi(Text); }},
    {"UTF-16 LE without a mark",
     {},
     "\r\n",
     [](const QString& Text) { return srcEncodedUtf16(Text, QStringEncoder::Utf16LE); }},
    {"UTF-16 BE without a mark",
     {},
     "\r\n",
     [](const QString& Text) { return srcEncodedUtf16(Text, QStringEncoder::Utf16BE); }},
};

} // namespace

// A data file the user brought is written back as it was read: its encoding, its mark and line ends, and every
// line the user did not change byte for byte (a blank line, a short line, blanks around a value, no line end after
// the last line); a changed record keeps the blanks of the values the user did not change.
TEST(SDSource, AnEditedFileIsWrittenBackAsItWasRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressen.txt"));
    const QStringList names{"Vorname", "Name", "Ort"};
    const QStringList lines{"Vorname\tName\tOrt", "", "Jürgen\tWeiß\tKöln ", "Änne\tGroß", "Ulf\tÖztürk\tDüsseldorf"};
    for (const TSrcFileForm& form : srcFileForms) {
        SCOPED_TRACE(form.Name);
        ASSERT_TRUE(srcWrite(path, form.bytes(lines, false)));
        QFile::remove(path + QStringLiteral(".fwbak"));
        TSeriendruckInfo info;
        info.CreateNewFields(names);
        info.FileName = path;
        ASSERT_TRUE(info.ImportTextFile());
        ASSERT_EQ(info.RecordCount(), 3);
        ASSERT_EQ(info.FieldValues.GetValue(2, 0), QStringLiteral("Köln "));

        info.SetFieldValue(0, 1, QStringLiteral("Weiss"));
        info.MustSave = true;
        ASSERT_TRUE(info.SaveValues());
        QStringList expected = lines;
        expected[2] = QStringLiteral("Jürgen\tWeiss\tKöln ");
        EXPECT_EQ(srcRead(path), form.bytes(expected, false));
        EXPECT_EQ(srcRead(path + QStringLiteral(".fwbak")), form.bytes(lines, false));

        // A record deleted, one added, a field added: the names line anew, the records left as they stand.
        info.DeleteRecord(1);
        info.Append();
        info.SetFieldValue(2, 0, QStringLiteral("Bärbel"));
        info.SetFieldValue(2, 1, QStringLiteral("Schäfer"));
        info.SetFieldValue(2, 2, QStringLiteral("München"));
        info.AppendField(QStringLiteral("PLZ"));
        info.MustSave = true;
        ASSERT_TRUE(info.SaveValues());
        expected = QStringList{"Vorname\tName\tOrt\tPLZ", "", "Jürgen\tWeiss\tKöln ", "Ulf\tÖztürk\tDüsseldorf",
                               "Bärbel\tSchäfer\tMünchen\t"};
        EXPECT_EQ(srcRead(path), form.bytes(expected, false));

        // A record put in front, one emptied (its line then holds no record), and later a change elsewhere: each
        // save finds the lines of the rows again.
        info.InsertRecord(0);
        for (int c = 0; c < 4; ++c) {
            info.SetFieldValue(0, c, QStringList{"Anna", "Berg", "Aachen", "52062"}.at(c));
            info.SetFieldValue(2, c, QString());
        }
        info.MustSave = true;
        ASSERT_TRUE(info.SaveValues());
        expected =
            QStringList{"Vorname\tName\tOrt\tPLZ",   "Anna\tBerg\tAachen\t52062", "", "Jürgen\tWeiss\tKöln ", "\t\t\t",
                        "Bärbel\tSchäfer\tMünchen\t"};
        EXPECT_EQ(srcRead(path), form.bytes(expected, false));
        info.SetFieldValue(3, 3, QStringLiteral("80331"));
        info.MustSave = true;
        ASSERT_TRUE(info.SaveValues());
        expected.last() = QStringLiteral("Bärbel\tSchäfer\tMünchen\t80331");
        EXPECT_EQ(srcRead(path), form.bytes(expected, false));

        // Read again, the file gives the records that were saved.
        info.DeleteRecord(2);
        TSeriendruckInfo back;
        back.CreateNewFields(names + QStringList{"PLZ"});
        back.FileName = path;
        ASSERT_TRUE(back.ImportTextFile());
        ASSERT_EQ(back.RecordCount(), info.RecordCount());
        for (int r = 0; r < back.RecordCount(); ++r)
            EXPECT_EQ(back.FieldValues.RowValues(r), info.FieldValues.RowValues(r)) << r;
    }
}

// The names line of the file tells where the layout's fields stand: every field it names is read from the column of
// that name wherever it stands (and a file whose columns moved is read only: its lines no longer are the fields); a
// field it no longer names is missing and stays empty, whatever column took its place. A line that names none of the
// fields named them otherwise (in the import wizard): the columns are read where they stand.
TEST(SDSource, TheNamesLineTellsWhereTheFieldsStand)
{
    struct TCase {
        const char* Why;
        QByteArray File;
        QStringList Values; // of the first record
        QStringList Missing;
        bool WriteBack;
    };
    const TCase cases[] = {
        {"as connected", "Vorname\tName\tOrt\nAnna\tBerg\tBonn\n", {"Anna", "Berg", "Bonn"}, {}, true},
        {"other case, blanks", " vorname \tNAME\tort\nAnna\tBerg\tBonn\n", {"Anna", "Berg", "Bonn"}, {}, true},
        {"moved", "Ort\tVorname\tName\nBonn\tAnna\tBerg\n", {"Anna", "Berg", "Bonn"}, {}, false},
        {"one put in front",
         "Anrede\tVorname\tName\tOrt\nFrau\tAnna\tBerg\tBonn\n",
         {"Anna", "Berg", "Bonn"},
         {},
         false},
        {"named otherwise in the wizard", "first\tlast\ttown\nAnna\tBerg\tBonn\n", {"Anna", "Berg", "Bonn"}, {}, true},
        {"names line shorter than the records",
         "Vorname\tName\nAnna\tBerg\tBonn\n",
         {"Anna", "Berg", "Bonn"},
         {},
         true},
        {"a column gone", "Vorname\tName\nAnna\tBerg\n", {"Anna", "Berg", ""}, {"Ort"}, false},
        {"a middle column gone", "Vorname\tOrt\nAnna\tBonn\n", {"Anna", "", "Bonn"}, {"Name"}, false},
        {"one put in front, another gone",
         "Anrede\tVorname\tName\nFrau\tAnna\tBerg\n",
         {"Anna", "Berg", ""},
         {"Ort"},
         false},
        {"replaced in place", "Vorname\tTelefon\tOrt\nAnna\t0228 1\tBonn\n", {"Anna", "", "Bonn"}, {"Name"}, false},
        {"renamed in place", "Vorname\tNachname\tOrt\nAnna\tBerg\tBonn\n", {"Anna", "", "Bonn"}, {"Name"}, false},
        {"a name twice: the first",
         "Vorname\tOrt\tName\tOrt\nAnna\tBonn\tBerg\tKiel\n",
         {"Anna", "Berg", "Bonn"},
         {},
         false},
        {"moved, one renamed", "Name\tStadt\tVorname\nBerg\tBonn\tAnna\n", {"Anna", "Berg", ""}, {"Ort"}, false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressen.txt"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        ASSERT_TRUE(srcWrite(path, c.File));
        TSeriendruckInfo info;
        info.CreateNewFields({"Vorname", "Name", "Ort"});
        info.FileName = path;
        ASSERT_TRUE(info.ImportTextFile());
        ASSERT_EQ(info.RecordCount(), 1);
        EXPECT_EQ(info.FieldValues.RowValues(0), c.Values);
        EXPECT_EQ(info.MissingFields(), c.Missing);
        EXPECT_EQ(info.CanWriteBack(), c.WriteBack);
    }
}

// An edit writes the records it changed and leaves the names line as the file holds it, also where the layout names
// the fields otherwise; only fields named, added or removed here give it the layout's names.
TEST(SDSource, AnEditKeepsTheFilesNamesLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressen.txt"));
    ASSERT_TRUE(srcWrite(path, "first\tlast\ttown\r\nAnna\tBerg\tBonn\r\n"));
    TSeriendruckInfo info;
    info.CreateNewFields({"Vorname", "Name", "Ort"});
    info.FileName = path;
    ASSERT_TRUE(info.ImportTextFile());
    ASSERT_TRUE(info.CanWriteBack());
    info.SetFieldValue(0, 2, QStringLiteral("Beuel"));
    info.MustSave = true;
    ASSERT_TRUE(info.SaveValues());
    EXPECT_EQ(srcRead(path), QByteArray("first\tlast\ttown\r\nAnna\tBerg\tBeuel\r\n"));
    info.SetFieldName(2, QStringLiteral("Stadt"));
    info.MustSave = true;
    ASSERT_TRUE(info.SaveValues());
    EXPECT_EQ(srcRead(path), QByteArray("Vorname\tName\tStadt\r\nAnna\tBerg\tBeuel\r\n"));
}

// A record deleted and put back is its line of the file again, every byte as it was: a value of any length, blanks
// around values, a line in another encoding than the rest.
TEST(SDSource, ARecordPutBackIsItsLineAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressen.txt"));
    // Windows-1252 but for the last line, in UTF-8.
    const QByteArray before =
        "Name\tNotiz\tOrt\r\nAnna\t" + QByteArray(40000, 'x') + "\t K\xF6ln \r\nB\xC3\xA4r\t\tBonn\r\n";
    ASSERT_TRUE(srcWrite(path, before));
    TSeriendruckInfo info;
    info.CreateNewFields({"Name", "Notiz", "Ort"});
    info.FileName = path;
    ASSERT_TRUE(info.ImportTextFile());
    ASSERT_EQ(info.RecordCount(), 2);
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        const QStringList values = info.FieldValues.RowValues(row);
        info.DeleteRecord(row);
        ASSERT_TRUE(info.RestoreRecord(row));
        EXPECT_EQ(info.RecordNo(), row);
        EXPECT_EQ(info.FieldValues.RowValues(row), values);
        info.MustSave = true;
        ASSERT_TRUE(info.SaveValues());
        EXPECT_EQ(srcRead(path), before);
    }
}

// A file another program wrote since its rows were read is not written: the rows are kept, and they can be read
// again or saved as a file of their own. After that save the new file is watched alike.
TEST(SDSource, AFileChangedSinceItWasReadIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressen.txt"));
    ASSERT_TRUE(srcWrite(path, srcFiveRecords));
    TSeriendruckInfo info;
    info.CreateNewFields({"Name", "Ort"});
    info.FileName = path;
    ASSERT_TRUE(info.ImportTextFile());
    info.SetSelected(4, false);
    // The same length, one byte other: the content decides, not the size or the time.
    const QByteArray outside = QByteArray(srcFiveRecords).replace("C\t3", "C\t7");
    ASSERT_TRUE(srcWrite(path, outside));
    info.SetFieldValue(0, 1, QStringLiteral("9"));
    info.MustSave = true;
    EXPECT_FALSE(info.SaveValues());
    EXPECT_TRUE(info.SaveChangedOutside());
    EXPECT_FALSE(info.SaveFailure().isEmpty());
    EXPECT_EQ(srcRead(path), outside);
    EXPECT_TRUE(info.MustSave);

    const QString mine = dir.filePath(QStringLiteral("meine.txt"));
    ASSERT_TRUE(info.SaveValuesAs(mine));
    EXPECT_EQ(info.FileName, mine);
    EXPECT_FALSE(info.MustSave);
    EXPECT_EQ(srcRead(mine), QByteArray(srcFiveRecords).replace("A\t1", "A\t9"));
    ASSERT_TRUE(srcWrite(mine, srcFiveRecords));
    info.MustSave = true;
    EXPECT_FALSE(info.SaveValues());
    EXPECT_TRUE(info.SaveChangedOutside());

    // Read again: the file's records, the edits dropped, the unselected record still unselected.
    ASSERT_TRUE(info.ReadAgain());
    EXPECT_FALSE(info.MustSave);
    EXPECT_EQ(info.FieldValues.GetValue(1, 0), QStringLiteral("1"));
    EXPECT_FALSE(info.Selected(4));
    info.SetFieldValue(1, 1, QStringLiteral("8"));
    info.MustSave = true;
    EXPECT_TRUE(info.SaveValues());
    EXPECT_EQ(srcRead(mine), QByteArray(srcFiveRecords).replace("B\t2", "B\t8"));
}

// A file moved, renamed or deleted since its rows were read counts as changed outside: nothing is written at its old
// place, where a second copy would differ from the one moved. A file written anew keeps the line ends of the file
// read, whichever way it was read.
TEST(SDSource, AFileMovedAwayIsNotWrittenAgainAndANewFileKeepsTheLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressen.txt"));
    const QByteArray lf = QByteArray(srcFiveRecords).replace("\r\n", "\n");
    for (const bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "through the wizard's lines" : "read by line");
        ASSERT_TRUE(srcWrite(path, lf));
        TSeriendruckInfo info;
        info.CreateNewFields({"Name", "Ort"});
        info.FileName = path;
        if (wizard) {
            TDataFileLines lines;
            ASSERT_EQ(ReadDataFileLines(path, lines), TDataFileProblem::dfpNone);
            info.ImportTextBuffer(lines);
        } else {
            ASSERT_TRUE(info.ImportTextFile());
        }
        EXPECT_FALSE(info.ChangedOutside());
        const QString moved = dir.filePath(QStringLiteral("verschoben.txt"));
        QFile::remove(moved);
        ASSERT_TRUE(QFile::rename(path, moved));
        EXPECT_TRUE(info.ChangedOutside());
        info.SetFieldValue(0, 1, QStringLiteral("9"));
        info.MustSave = true;
        EXPECT_FALSE(info.SaveValues());
        EXPECT_TRUE(info.SaveChangedOutside());
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(srcRead(moved), lf);

        const QString mine = dir.filePath(QStringLiteral("meine.txt"));
        ASSERT_TRUE(info.SaveValuesAs(mine));
        EXPECT_EQ(srcRead(mine), QByteArray(lf).replace("A\t1", "A\t9"));
        // Written again, it stays so.
        info.SetFieldValue(1, 1, QStringLiteral("8"));
        info.MustSave = true;
        ASSERT_TRUE(info.SaveValues());
        EXPECT_EQ(srcRead(mine), QByteArray(lf).replace("A\t1", "A\t9").replace("B\t2", "B\t8"));
        QFile::remove(mine);
        QFile::remove(mine + QStringLiteral(".fwbak"));
        QFile::remove(moved);
    }
}

// A print compares the file with what its rows were read from: the same bytes are no change, other bytes of the
// same length are.
TEST(SDSource, ChangedOutsideComparesTheBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressen.txt"));
    ASSERT_TRUE(srcWrite(path, srcFiveRecords));
    TSeriendruckInfo info;
    EXPECT_FALSE(info.ChangedOutside()); // rows from no file
    info.CreateNewFields({"Name", "Ort"});
    info.FileName = path;
    ASSERT_TRUE(info.ImportTextFile());
    ASSERT_TRUE(srcWrite(path, srcFiveRecords));
    EXPECT_FALSE(info.ChangedOutside());
    ASSERT_TRUE(srcWrite(path, QByteArray(srcFiveRecords).replace("C\t3", "C\t7")));
    EXPECT_TRUE(info.ChangedOutside());
    ASSERT_TRUE(info.ReadAgain());
    EXPECT_FALSE(info.ChangedOutside());
}

// What an edit brings in takes the file's encoding where it can hold it: a UTF-8 file stays UTF-8 with a name
// that Windows-1252 could hold, a Windows-1252 file with one that it holds. A character Windows-1252 lacks turns the
// whole file into UTF-8 with its mark, each line's text and line end kept: one line in UTF-8 among lines in
// Windows-1252 would read wrong in either. A file with a line end after its last line keeps one.
TEST(SDSource, AnEditTakesTheFileEncodingWhateverItsCharacters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("namen.txt"));
    const QStringList lines{"Name\tOrt", "Jürgen\tKöln", "Ulf\tBonn"};
    const auto utf8WithMark = [](const QString& Text) { return QByteArray("\xEF\xBB\xBF") + Text.toUtf8(); };
    struct TCase {
        const TSrcFileForm& Form;
        QString Name;
        QByteArray Whole; // the file after the edit
    };
    const TCase cases[] = {
        {srcFileForms[0], QStringLiteral("Größe"), QStringLiteral("Name\tOrt\nJürgen\tKöln\nGröße\tBonn\n").toUtf8()},
        {srcFileForms[4], QStringLiteral("Größe"),
         codepage::toAnsi(QStringLiteral("Name\tOrt\r\nJürgen\tKöln\r\nGröße\tBonn\r\n"))},
        {srcFileForms[4], QStringLiteral("Dvořák"),
         utf8WithMark(QStringLiteral("Name\tOrt\r\nJürgen\tKöln\r\nDvořák\tBonn\r\n"))},
        {srcFileForms[5], QStringLiteral("Dvořák"),
         utf8WithMark(QStringLiteral("Name\tOrt\rJürgen\tKöln\rDvořák\tBonn\r"))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Form.Name);
        ASSERT_TRUE(srcWrite(path, c.Form.bytes(lines, true)));
        TSeriendruckInfo info;
        info.CreateNewFields({"Name", "Ort"});
        info.FileName = path;
        ASSERT_TRUE(info.ImportTextFile());
        info.SetFieldValue(1, 0, c.Name);
        info.MustSave = true;
        ASSERT_TRUE(info.SaveValues());
        EXPECT_EQ(srcRead(path), c.Whole);
        TSeriendruckInfo back;
        back.CreateNewFields({"Name", "Ort"});
        back.FileName = path;
        ASSERT_TRUE(back.ImportTextFile());
        EXPECT_EQ(back.FieldValues.GetValue(0, 1), c.Name);
        EXPECT_EQ(back.FieldValues.GetValue(1, 0), QStringLiteral("Köln"));
    }
}

// A line of millions of separators costs about its text, not a value per separator; the values beyond the fields
// are dropped as always, and the records around it read as they are.
TEST(SDSource, ALineOfMillionsOfSeparatorsCostsAboutItsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trenner.csv"));
    constexpr qsizetype separators = qsizetype(16) << 20;
    {
        QByteArray bytes = "A;B\r\nx;y\r\n";
        bytes += QByteArray(separators, ';');
        bytes += "\r\n1;2;3\r\n";
        ASSERT_TRUE(srcWrite(path, bytes));
    }
    for (const QChar delimiter : {QChar(), QChar(u'"')}) {
        SCOPED_TRACE(delimiter.isNull() ? "no delimiter" : "double quotes");
        TSeriendruckInfo info;
        info.CreateNewFields({"A", "B"});
        info.Separator = QChar(u';');
        info.Delimiter = delimiter;
        info.FileName = path;
        const bool measured = fwktest::resetResidentPeak();
        const qint64 before = fwktest::residentBytes("VmRSS");
        ASSERT_TRUE(info.ImportTextFile());
        const qint64 grown = fwktest::residentBytes("VmHWM") - before;
        ASSERT_EQ(info.RecordCount(), 2);
        EXPECT_EQ(info.FieldValues.RowValues(0), (QStringList{"x", "y"}));
        EXPECT_EQ(info.FieldValues.RowValues(1), (QStringList{"1", "2"}));
        // While the line is read its bytes and its text are held (about three times its size), not a value for
        // each of its separators (about forty times).
        if (measured && before > 0) {
            EXPECT_LT(grown, 6 * separators) << grown / 1048576 << " MiB for a line of 16 MiB";
        }
        // It never is the program's own data file: its lines hold more values than there are fields.
        EXPECT_FALSE(info.CanWriteBack());
    }
}
