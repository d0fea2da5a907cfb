// What placeholders show in the edit view, the preview and while printing; record hints and pictures by field.
#include "printing/mailmerge/seriendruckinfo.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Vorname and Name of two people; the current record is the first.
void phLoad(TSeriendruckInfo& Info)
{
    Info.CreateNewFields({"Vorname", "Name", "Bild"});
    // The line for Bert ends in a tab, which leaves his Bild empty.
    Info.ImportDataBuffer({"Vorname\tName\tBild", "Anna\tMüller\ta.png", "Bert\tMeier\t"});
}

} // namespace

// Takes one text and one field through edit view, preview and printing, then through the global
// functions, and ends with the cases where no value can be shown: unknown names, unclosed
// placeholders, rows out of range and lists without records.
TEST(SDPlaceholders, WhatTextsShowInEachMode)
{
    TSeriendruckInfo info;
    phLoad(info);
    const QString text = QStringLiteral("Liebe »Vorname« »Name«!");
    // Printing wins over edit mode, as the last entry shows. In the edit view GetText leaves the
    // text as it is, while GetValue returns the name with its marks pointing outwards.
    const struct {
        bool editMode;
        bool printing;
        QString text;
        QString value;
    } modes[] = {
        {true, false, text, QStringLiteral("«Vorname»")},                             // edit view
        {false, false, QStringLiteral("Liebe Anna Müller!"), QStringLiteral("Anna")}, // preview
        {true, true, QStringLiteral("Liebe Anna Müller!"), QStringLiteral("Anna")},   // printing
    };
    for (const auto& m : modes) {
        info.SetEditMode(m.editMode);
        info.SetIsPrinting(m.printing);
        EXPECT_EQ(info.GetText(text), m.text) << m.editMode << m.printing;
        EXPECT_EQ(info.GetValue(QStringLiteral("Vorname")), m.value) << m.editMode << m.printing;
    }
    // The same through what text fields and variable texts call.
    TMergeValueSource* previous = MergeValueSource();
    // Kept so that the global state can be restored: info is a local object and must not stay
    // installed after the test. A failing EXPECT does not leave the function, so the restore below
    // is still reached.
    TSeriendruckInfo* const installed = &GetSeriendruckInfo();
    SetSeriendruckInfo(&info);
    // The last round left printing on, so values appear here although edit mode is on too.
    EXPECT_EQ(SDGetText(text), QStringLiteral("Liebe Anna Müller!"));
    // Field names are found without regard to case.
    EXPECT_EQ(SDGetValue(QStringLiteral("name")), QStringLiteral("Müller"));
    EXPECT_EQ(SDGetValue(QStringLiteral("Alter")), QStringLiteral("?Unbek. Feldname?"));
    SetSeriendruckInfo(installed);
    SetMergeValueSource(previous);

    info.SetEditMode(false);
    info.SetIsPrinting(false);
    // A placeholder without its closing mark stays as plain text, also after one that was
    // replaced.
    EXPECT_EQ(info.GetText(QStringLiteral("»Vorname ohne Ende")), QStringLiteral("»Vorname ohne Ende"));
    EXPECT_EQ(info.GetText(QStringLiteral("»Name« »Vorname")), QStringLiteral("Müller »Vorname"));
    EXPECT_EQ(info.GetText(QStringLiteral("»Alter«")), QStringLiteral("?Unbek. Feldname?"));
    EXPECT_EQ(info.GetValues(QStringLiteral("»Name«"), 1), QStringLiteral("Meier"));
    // Row -1 leaves the text alone, while a row past the end puts an error text in place of the
    // value, with the row and the field index counted from 0. GetRecordValue does give an error
    // text for -1.
    EXPECT_EQ(info.GetValues(QStringLiteral("»Name«"), -1), QStringLiteral("»Name«"));
    EXPECT_EQ(info.GetValues(QStringLiteral("»Name«"), 5), QStringLiteral("??? R=5, F=1 ???"));
    EXPECT_EQ(info.GetRecordValue(-1, QStringLiteral("Name")), QStringLiteral("??? R=-1 ???"));
    EXPECT_EQ(info.GetOutText(QStringLiteral("»Vorname«")), QStringLiteral("Anna"));
    EXPECT_EQ(info.ValueOfName(QStringLiteral("Name")), QStringLiteral("Müller"));
    QString value;
    EXPECT_EQ(info.GetFieldValue(QStringLiteral("Name"), value), sdveNoError);
    EXPECT_EQ(value, QStringLiteral("Müller"));
    EXPECT_EQ(info.GetFieldValue(QStringLiteral("Alter"), value), sdveFieldError);

    // A filter that nothing passes: FilteredNo shows RecordNo 0, where no filtered record stands.
    info.Conditions[0] = TSDCondition{0, QString(), sdct_EQ, true, QStringLiteral("Niemand"), sdco_AND};
    info.SetUseFilter(true);
    // The three calls report the missing record differently: an error text with row -1, the
    // unchanged text, and the code sdveNoRecord.
    EXPECT_EQ(info.GetValue(QStringLiteral("Name")), QStringLiteral("??? R=-1 ???"));
    EXPECT_EQ(info.GetText(text), text);
    EXPECT_EQ(info.GetFieldValue(QStringLiteral("Name"), value), sdveNoRecord);

    // No records at all: both keep their placeholder forms.
    TSeriendruckInfo empty;
    empty.CreateNewFields({"Name"});
    // Edit mode is off, so the placeholders below come from the missing records and not from the
    // edit view.
    empty.SetEditMode(false);
    EXPECT_EQ(empty.GetText(text), text);
    EXPECT_EQ(empty.GetValue(QStringLiteral("Name")), QStringLiteral("«Name»"));
}

TEST(SDPlaceholders, HintOfARecord)
{
    TSeriendruckInfo info;
    const QStringList names = {"A", "B", "C", "D", "E", "F", "G"};
    info.CreateNewFields(names);
    info.ImportDataBuffer({names.join(u'\t'), "1\t2\t3\t4\t5\t6\t7"});
    // The hint shows at most six fields and then three dots; lines are separated by a carriage
    // return, with none at the end.
    EXPECT_EQ(info.GetFilteredHintStr(0), QStringLiteral("A : 1\rB : 2\rC : 3\rD : 4\rE : 5\rF : 6\r..."));
    EXPECT_EQ(info.GetFilteredHintStr(1), QString());
    // Deleting from the end keeps the lower indexes valid. Five fields remain, so the dots
    // disappear.
    info.DeleteField(6);
    info.DeleteField(5);
    EXPECT_EQ(info.GetFilteredHintStr(0), QStringLiteral("A : 1\rB : 2\rC : 3\rD : 4\rE : 5"));
}

TEST(SDPlaceholders, PicturesNamedByAField)
{
    QTemporaryDir dir;
    // The size of 4 by 3 identifies this picture in the checks and differs from the 1 by 1 image
    // that LoadBitmap is handed.
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("a.png"))));
    {
        QFile bad(dir.filePath(QStringLiteral("kaputt.png")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        // A correct PNG signature followed by rubbish: the file exists and looks like a PNG but
        // cannot be decoded.
        bad.write("\x89PNG\r\n\x1A\nnonsense");
    }
    const QString folder = dir.path() + u'/';
    // For a Windows or network path only the file name counts, looked up in folder: a.png from
    // C:\Bilder is found in the temporary directory. Missing, damaged and empty entries give no
    // picture.
    const struct {
        QString value;
        bool found;
    } cases[] = {
        {QStringLiteral("a.png"), true},
        {dir.filePath(QStringLiteral("a.png")), true},
        {QStringLiteral("C:\\Bilder\\a.png"), true},
        {QStringLiteral("C:/Bilder/a.png"), true},
        {QStringLiteral("\\\\server\\bilder\\a.png"), true},
        {QStringLiteral("fehlt.png"), false},
        {QStringLiteral("kaputt.png"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        TSeriendruckInfo info;
        info.CreateNewFields({"Bild"});
        info.ImportDataBuffer({"Bild", "x"});
        // The imported x only creates record 0; its value is replaced here.
        info.SetFieldValue(0, 0, c.value);
        const QImage picture = info.GetBitmap(QStringLiteral("Bild"), folder);
        EXPECT_EQ(!picture.isNull(), c.found) << c.value.toStdString();
        if (c.found) {
            EXPECT_EQ(picture.size(), QSize(4, 3));
        }
        // LoadBitmap writes to the image only on success, so after a failure kept still has its 1
        // by 1 size.
        QImage kept(1, 1, QImage::Format_RGB32);
        EXPECT_EQ(info.LoadBitmap(QStringLiteral("Bild"), folder, kept), c.found);
        EXPECT_EQ(kept.size(), c.found ? QSize(4, 3) : QSize(1, 1));
    }
    // The folder without a closing separator; an unknown field or no record gives none.
    TSeriendruckInfo info;
    phLoad(info);
    // The current record is Anna with a.png, so the separator has to be added between folder and
    // name.
    EXPECT_FALSE(info.GetBitmap(QStringLiteral("Bild"), dir.path()).isNull());
    EXPECT_TRUE(info.GetBitmap(QStringLiteral("Foto"), folder).isNull());
    EXPECT_TRUE(info.GetBitmap(QString(), folder).isNull());
    info.ClearValues();
    EXPECT_TRUE(info.GetBitmap(QStringLiteral("Bild"), folder).isNull());
}
