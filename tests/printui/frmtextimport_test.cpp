// Tests of the text import wizard as a user meets it: the guess over real files in several encodings, the column
// marks and their mouse handling, the names page, the import, and files that are no usable list.
#include "printui/frmtextimport.h"

#include "platform/codepage.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/fixedcolumnview.h"
#include "printui/textimportformat.h"
#include "tests/common/double_click.h"
#include "tests/common/test_support.h"
#include "tests/printui/datasource_runner.h"
#include "widgets/imgbutton.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// encUtf16 stands for UTF-16LE with a byte order mark; the two NoMark values carry none, so a
// reader has to tell their byte order from the text bytes alone.
enum TEncoding { encUtf8, encAnsi, encUtf16, encUtf16LENoMark, encUtf16BENoMark };

// Gives the exact bytes a file of this text has in the given encoding. Tests use it both to write
// a file and, later, to compare a saved file with what was there before.
QByteArray encoded(const QString& Text, TEncoding Encoding)
{
    switch (Encoding) {
    case encUtf8: return Text.toUtf8();
    case encAnsi: return codepage::toAnsi(Text);
    case encUtf16: {
        QStringEncoder encoder(QStringEncoder::Utf16LE);
        // QStringEncoder writes no byte order mark unless asked to, so the two bytes are put in
        // front by hand.
        return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(Text));
    }
    case encUtf16LENoMark: return QStringEncoder(QStringEncoder::Utf16LE).encode(Text);
    case encUtf16BENoMark: return QStringEncoder(QStringEncoder::Utf16BE).encode(Text);
    }
    // Reached only for a value outside the enumeration; the caller then writes an empty file.
    return {};
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty directory and an
// untouched data source. Tests that import several times within one body declare further sources
// of their own.
struct TextImportTest : ::testing::Test {
    QTemporaryDir dir;
    TSeriendruckInfo info;

    // Writes Bytes unchanged and returns the full path. A file of the same name is replaced, which
    // the loops over cases rely on. The file is closed when the function returns, so the content
    // is on disk before a wizard opens the path.
    QString write(const QString& Name, const QByteArray& Bytes)
    {
        const QString path = dir.filePath(Name);
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
        return path;
    }
    QString writeText(const QString& Name, const QString& Text, TEncoding Encoding = encUtf8)
    {
        return write(Name, encoded(Text, Encoding));
    }
    // Sends a real mouse click, so a disabled button ignores it and the page stays. On the names
    // page the same click finishes the wizard and fills the data source.
    static void next(TFrmTextImport& Wizard) { QTest::mouseClick(Wizard.BtnWeiter, Qt::LeftButton); }
    static void back(TFrmTextImport& Wizard) { QTest::mouseClick(Wizard.BtnZurueck, Qt::LeftButton); }
    // Returns the caption of the checked separator button, or an empty string when none is
    // checked, so a comparison with a caption fails cleanly instead of using a null pointer.
    static QString checkedSeparator(const TFrmTextImport& Wizard)
    {
        const QAbstractButton* button = Wizard.SeparatorGroup->checkedButton();
        return button ? button->text() : QString();
    }
};

// A line of Count values, each Stem and its number in four digits (so that all such lines are of one length).
QString columns(int Count, const char16_t* Stem, const char16_t* Separator)
{
    // For example, a Count of 3 with the stem F and a semicolon gives F0000;F0001;F0002 and a line
    // feed. Numbers up to 9999 keep the four digits; beyond that the lines would no longer be of
    // one length.
    QStringList values;
    for (int i = 0; i < Count; ++i)
        values.append(QString::fromUtf16(Stem) + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
    // The separator stands only between values, so Count values make Count fields without an empty
    // one at the end.
    return values.join(QString::fromUtf16(Separator)) + u'\n';
}

} // namespace

// Each case is a whole file and the state of the first page expected after Prepare, before any
// click. Fixed and Separated both false means that the wizard makes no guess and leaves the choice
// to the user.
TEST_F(TextImportTest, GuessesTheFormatOfRealFiles)
{
    // The values start at 0, 10 and 20 and the line is padded to 40 characters, yet it also holds
    // three semicolons. The case thus offers both readings and expects the fixed width. The size
    // check guards the padding against a careless edit of the text.
    const QString fixedLine = QStringLiteral("Meier;    Bonn;     Hauptstraße 1;      ");
    ASSERT_EQ(fixedLine.size(), 40);
    struct TCase {
        const char* Name;
        QString Text;
        bool Fixed;
        bool Separated;
        QString Separator;
        bool Quote;
    };
    // The cases set rival hints against each other. In "tabs differ" the lines hold two and three
    // tabs but one semicolon each, so the even count wins. In "quoted values" each line has one
    // comma and one semicolon, but the commas are inside quotes. In "blank lines" the records have
    // two, two and one commas, and the comma is still found. In the last case three lines of
    // 11,999 characters each must not pass for fixed width.
    const TCase cases[] = {
        {"fixed width with separators",
         QStringLiteral("Name Ort\n") + fixedLine + u'\n' + fixedLine + u'\n' + fixedLine,
         true,
         false,
         {},
         false},
        {"three semicolons", QStringLiteral("a;b;c;d\r\n1;2;3;4\r\n"), false, true, QStringLiteral("Semikolon"), false},
        {"two commas", QStringLiteral("a,b,c\n1,2,3\n"), false, true, QStringLiteral("Komma"), false},
        {"tabs differ, semicolon decides", QStringLiteral("a\tb\tc;d\na\tb\tc\td;e\n"), false, true,
         QStringLiteral("Semikolon"), false},
        {"quoted values", QStringLiteral("\"Name, Vorname\";\"Ort\"\n\"Müller, Hans\";\"Bonn\"\n"), false, true,
         QStringLiteral("Semikolon"), true},
        {"blank lines between and after", QStringLiteral("\n  \na,b,c\n\n\t\n1,2,3\n\n4,5\n\n\n"), false, true,
         QStringLiteral("Komma"), false},
        {"one line only", QStringLiteral("a;b;c\n"), false, false, {}, false},
        {"a quoted line break in the third record",
         QStringLiteral("Name;Notiz\r\nAnna;kurz\r\nBen;auch kurz\r\nCarla;\"erste Zeile\r\nzweite; Zeile\"\r\n"),
         false, true, QStringLiteral("Semikolon"), true},
        {"2,000 columns of values of one length",
         columns(2000, u"F", u";") + columns(2000, u"1", u";") + columns(2000, u"2", u";"), false, true,
         QStringLiteral("Semikolon"), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFrmTextImport wizard(info);
        // Every case writes the same file name, so the name cannot influence the guess; a new
        // wizard per case keeps no choice from the one before.
        ASSERT_TRUE(wizard.Prepare(writeText(QStringLiteral("guess.csv"), c.Text)));
        EXPECT_EQ(wizard.RBFesteBreite->isChecked(), c.Fixed);
        EXPECT_EQ(wizard.RBTrennzeichen->isChecked(), c.Separated);
        // Going on needs one of the two kinds to be checked. The single line gives no guess, so
        // there the button stays disabled.
        EXPECT_EQ(wizard.BtnWeiter->isEnabled(), c.Fixed || c.Separated);
        EXPECT_FALSE(wizard.BtnZurueck->isEnabled());
        // Without a guess for separated values the test makes no claim about which separator is
        // checked.
        if (c.Separated) {
            EXPECT_EQ(checkedSeparator(wizard), c.Separator);
        }
        EXPECT_EQ(wizard.RBDoppelt->isChecked(), c.Quote);
    }
}

// Runs the wizard from the first page to the end for each encoding. The umlauts would come out
// wrong if the encoding were misread, and they are checked at three places: the memo, the header
// of the preview and the imported fields.
TEST_F(TextImportTest, EveryEncodingGivesTheSameNamesWithUmlauts)
{
    const QString text = QStringLiteral("Straße;Größe;Ärger\r\nÖl;Übel;ß\r\n");
    for (const TEncoding encoding : {encUtf8, encAnsi, encUtf16, encUtf16LENoMark, encUtf16BENoMark}) {
        SCOPED_TRACE(int(encoding));
        // A source of its own for each encoding, so a value left from the previous round cannot
        // make this one pass.
        TSeriendruckInfo source;
        TFrmTextImport wizard(source);
        ASSERT_TRUE(wizard.Prepare(writeText(QStringLiteral("enc.csv"), text, encoding)));
        EXPECT_TRUE(wizard.Memo1->toPlainText().startsWith(QStringLiteral("Straße;Größe;Ärger")));
        ASSERT_EQ(checkedSeparator(wizard), QStringLiteral("Semikolon"));
        next(wizard);
        // Separated values lead from the first page straight to the separator page; the page for
        // column marks is passed over.
        EXPECT_EQ(wizard.PageIndex(), TFrmTextImport::pgTrenn);
        EXPECT_EQ(wizard.HeaderNames(), QStringList({"Straße", "Größe", "Ärger"}));
        // Two more steps: to the names page, and from there to the import, which closes the wizard
        // with mrOk.
        next(wizard);
        next(wizard);
        EXPECT_EQ(wizard.result(), int(mrOk));
        EXPECT_EQ(source.FillStrings(), QStringList({"Straße", "Größe", "Ärger"}));
        ASSERT_EQ(source.RecordCount(), 1);
        // GetFieldValue takes the record first and then the field, both counted from 0. The names
        // line is no record, so record 0 is the second line of the file.
        EXPECT_EQ(source.GetFieldValue(0, 1), QStringLiteral("Übel"));
    }
}

TEST_F(TextImportTest, FixedWidthNameAndOrt)
{
    // The first words end before position 7, the second ones begin at 10; names have blanks after them.
    const QString path = writeText(QStringLiteral("fest.txt"),
                                   QStringLiteral("Name      Ort   \nMeier     Bonn\nLehmann   Köln-Deutz\n"));
    TFrmTextImport wizard(info);
    ASSERT_TRUE(wizard.Prepare(path));
    // Chooses fixed width explicitly, so the test does not depend on the guess.
    wizard.RBFesteBreite->setChecked(true);
    next(wizard);
    ASSERT_EQ(wizard.PageIndex(), TFrmTextImport::pgFest);
    // In all three lines the positions 7 to 9 are blank. The proposed mark stands at the end of
    // that gap, where the next word begins, and not at its start.
    EXPECT_EQ(wizard.PBSpalten->Marks(), QList<int>({10}));
    next(wizard);
    ASSERT_EQ(wizard.PageIndex(), TFrmTextImport::pgNamen);
    EXPECT_EQ(wizard.HeaderNames(), QStringList({"Name", "Ort"}));
    // Preview rows count from the first line after the names, so row 1 is the third line of the
    // file.
    EXPECT_EQ(wizard.SGVorschau->item(1, 1)->text(), QStringLiteral("Köln-Deutz"));
    // Entering the names page selects the first column and puts its name into the edit.
    EXPECT_EQ(wizard.SelectedColumn(), 0);
    EXPECT_EQ(wizard.EdtFeldname->text(), QStringLiteral("Name"));
    next(wizard);
    ASSERT_EQ(wizard.result(), int(mrOk));
    EXPECT_EQ(info.FileKind, sdfk_Fix);
    EXPECT_EQ(info.FileType, sdft_Text);
    ASSERT_EQ(info.FieldCount(), 2);
    EXPECT_EQ(info.GetFieldName(0), QStringLiteral("Name"));
    // FieldPos counts from 1 while marks count from 0. The mark at 10 therefore gives a first
    // field at position 1 with length 10 and a second one at position 11.
    EXPECT_EQ(info.GetFieldInfo(0)->FieldPos, 1);
    EXPECT_EQ(info.GetFieldInfo(0)->FieldLen, 10);
    EXPECT_EQ(info.GetFieldName(1), QStringLiteral("Ort"));
    EXPECT_EQ(info.GetFieldInfo(1)->FieldPos, 11);
    // The last field has no mark to its right that could limit it; it gets the length 255 and so
    // takes the rest of these lines.
    EXPECT_EQ(info.GetFieldInfo(1)->FieldLen, 255);
    ASSERT_EQ(info.RecordCount(), 2);
    EXPECT_EQ(info.GetFieldValue(0, 0), QStringLiteral("Meier"));
    EXPECT_EQ(info.GetFieldValue(0, 1), QStringLiteral("Bonn"));
    // A typed »Ort« finds the field: the name holds no blanks.
    EXPECT_EQ(info.FindFieldNo(u"Ort"), 1);
}

TEST_F(TextImportTest, ColumnMarksFollowTheMouse)
{
    const QString path =
        writeText(QStringLiteral("fest.txt"),
                  QStringLiteral("Name      Ort       PLZ\nMeier     Bonn      53111\nLehmann   Köln      50667\n"));
    TFrmTextImport wizard(info);
    ASSERT_TRUE(wizard.Prepare(path));
    wizard.RBFesteBreite->setChecked(true);
    // Shown before the mouse is used, so the view has its real layout when pixel positions are
    // asked for.
    wizard.show();
    next(wizard);
    TFixedColumnView* view = wizard.PBSpalten;
    ASSERT_EQ(view->Marks(), QList<int>({10, 20}));
    const int cw = view->CharWidth();
    // A mark's red line runs just left of its column's first character, not through it.
    {
        const QImage picture = view->grab().toImage();
        // Counts the clearly red pixels of one pixel column over the 30 rows from 30 to 59. The
        // limits leave room for slight differences in colour.
        const auto redIn = [&](int X) {
            int red = 0;
            for (int y = 30; y < 60; ++y) {
                const QColor c = picture.pixelColor(X, y);
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
            return red;
        };
        // More than 25 of the 30 rows must be red one pixel left of the boundary, and none on the
        // boundary itself, where the character begins.
        EXPECT_GT(redIn(view->BoundaryX(10) - 1), 25);
        EXPECT_EQ(redIn(view->BoundaryX(10)), 0);
    }
    // Turns a character boundary into a mouse position. The height 60 is the same for all mouse
    // steps here, so only the horizontal position matters.
    const auto at = [&](int Boundary) { return QPoint(view->BoundaryX(Boundary), 60); };

    // Dragging the first mark stops short of its neighbour and of 0.
    QTest::mousePress(view, Qt::LeftButton, {}, at(10));
    EXPECT_EQ(view->DragPosition(), 10);
    // A position that is not allowed is ignored, not pulled to the nearest allowed one: with the
    // neighbour at 20, moving to 25 leaves the mark at 10 instead of putting it at 19. The
    // boundaries 20 and 0 themselves are refused as well, since two marks on one place or a mark
    // at 0 would make a field without width.
    QTest::mouseMove(view, at(25));
    EXPECT_EQ(view->DragPosition(), 10);
    QTest::mouseMove(view, at(20));
    EXPECT_EQ(view->DragPosition(), 10);
    QTest::mouseMove(view, at(0));
    EXPECT_EQ(view->DragPosition(), 10);
    // 19 and 1 are the outermost places the first mark can take, one character away from its
    // neighbour and from the line start.
    QTest::mouseMove(view, at(19));
    EXPECT_EQ(view->DragPosition(), 19);
    QTest::mouseMove(view, at(1));
    EXPECT_EQ(view->DragPosition(), 1);
    QTest::mouseMove(view, at(7));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(7));
    EXPECT_EQ(view->Marks(), QList<int>({7, 20}));
    // -1 means that no mark is being dragged; the release has ended the drag and moved the mark in
    // the list.
    EXPECT_EQ(view->DragPosition(), -1);

    // A click between characters rounds to the nearer boundary and adds a mark there.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->BoundaryX(14) + cw / 2 - 1, 60));
    // The click lies one pixel short of half a character past boundary 14; with characters 8
    // pixels wide, for instance, that is 3 pixels. It therefore counts as 14 and not 15. The new
    // mark is listed between its neighbours, in ascending order.
    EXPECT_EQ(view->Marks(), QList<int>({7, 14, 20}));
    // A double click deletes the mark.
    fwktest::doubleClick(view, at(20));
    // The presses that belong to a double click must neither leave a second mark at this place nor
    // move the others.
    EXPECT_EQ(view->Marks(), QList<int>({7, 14}));
    fwktest::doubleClick(view, at(14));
    fwktest::doubleClick(view, at(7));
    EXPECT_TRUE(view->Marks().isEmpty());

    // Scrolling moves the ruler and the text together.
    wizard.SBHorz->setValue(5);
    wizard.SBVert->setValue(1);
    EXPECT_EQ(view->HorzOffset(), 5);
    EXPECT_EQ(view->VertOffset(), 1);
    // BoundaryAt takes a pixel position. After scrolling by five characters the left edge of the
    // view shows boundary 5.
    EXPECT_EQ(view->BoundaryAt(0), 5);
    wizard.SBHorz->setValue(0);
    wizard.SBVert->setValue(0);

    // Without marks the one field takes the whole line.
    next(wizard);
    // The blanks inside the line stay in the name, because nothing cuts it.
    EXPECT_EQ(wizard.HeaderNames(), QStringList({"Name      Ort       PLZ"}));
    next(wizard);
    ASSERT_EQ(info.FieldCount(), 1);
    EXPECT_EQ(info.GetFieldInfo(0)->FieldPos, 1);
    EXPECT_EQ(info.GetFieldInfo(0)->FieldLen, 255);
    EXPECT_EQ(info.GetFieldValue(1, 0), QStringLiteral("Lehmann   Köln      50667"));
}

// Covers where field names come from and how long typed ones last, then which file type the source
// gets from the choices made in the wizard.
TEST_F(TextImportTest, NamesPageAndFileTypes)
{
    const QString path = writeText(QStringLiteral("tab.txt"), QStringLiteral("Anna\tKöln\nBert\tBonn\n"));
    TFrmTextImport wizard(info);
    ASSERT_TRUE(wizard.Prepare(path));
    // Both lines of the file are data. With the box off they stay two records and the fields get
    // numbered names instead of Anna and Köln.
    wizard.CBFeldnamen->setChecked(false);
    next(wizard);
    EXPECT_EQ(wizard.HeaderNames(), QStringList({"Feld-1", "Feld-2"}));
    EXPECT_EQ(wizard.SGVorschau->rowCount(), 2);
    next(wizard);
    ASSERT_EQ(wizard.PageIndex(), TFrmTextImport::pgNamen);
    // A click into the second column selects it; its name is typed and stored on leaving the edit.
    QTest::mouseClick(wizard.SGVorschau->viewport(), Qt::LeftButton, {},
                      wizard.SGVorschau->visualItemRect(wizard.SGVorschau->item(0, 1)).center());
    EXPECT_EQ(wizard.SelectedColumn(), 1);
    EXPECT_EQ(wizard.EdtFeldname->text(), QStringLiteral("Feld-2"));
    wizard.EdtFeldname->setText(QStringLiteral("Ort"));
    // setText does not emit editingFinished, so the signal that leaving the edit would send is
    // sent by hand.
    emit wizard.EdtFeldname->editingFinished();
    EXPECT_EQ(wizard.HeaderNames(), QStringList({"Feld-1", "Ort"}));
    // Back on the separator page the typed names are gone.
    back(wizard);
    EXPECT_EQ(wizard.PageIndex(), TFrmTextImport::pgTrenn);
    EXPECT_EQ(wizard.HeaderNames(), QStringList({"Feld-1", "Feld-2"}));
    // -1 stands for no selected column; a selection exists only while the names page is open.
    EXPECT_EQ(wizard.SelectedColumn(), -1);
    next(wizard);
    // The header selects a column just as a cell does. The offset of 4 pixels puts the click
    // inside the second column and not on its edge.
    QTest::mouseClick(wizard.SGVorschau->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(wizard.SGVorschau->columnViewportPosition(1) + 4, 4));
    EXPECT_EQ(wizard.SelectedColumn(), 1);
    // This time editingFinished is not emitted by the test: the step forward has to take over the
    // pending text itself. The blanks around the name are cut, so " Ort " arrives as "Ort".
    wizard.EdtFeldname->setText(QStringLiteral(" Ort "));
    next(wizard);
    EXPECT_EQ(info.FillStrings(), QStringList({"Feld-1", "Ort"}));
    EXPECT_FALSE(info.NamesFirst);
    // Without a names line the file is no own data file: written back, the names would become a record.
    EXPECT_EQ(info.FileType, sdft_Text);
    EXPECT_FALSE(info.CanWriteBack());
    EXPECT_EQ(info.RecordCount(), 2);

    // The same file with a delimiter chosen is a text source.
    TSeriendruckInfo quoted;
    // A second wizard on a fresh source, with the names box left as Prepare set it, so that the
    // effect is not owed to the missing names line of the first run.
    TFrmTextImport second(quoted);
    ASSERT_TRUE(second.Prepare(path));
    next(second);
    second.RBDoppelt->setChecked(true);
    EXPECT_EQ(second.Delimiter(), QChar(u'"'));
    next(second);
    next(second);
    EXPECT_EQ(quoted.FileType, sdft_Text);
}

// The line a;b|c falls into a different number of columns with each separator: a and b|c at the
// semicolon, a;b and c at the bar, and one single column at the comma, which it does not contain.
TEST_F(TextImportTest, SeparatorChoicesRefillThePreview)
{
    const QString path = writeText(QStringLiteral("sep.txt"), QStringLiteral("a;b|c\n1;2|3\n"));
    TFrmTextImport wizard(info);
    ASSERT_TRUE(wizard.Prepare(path));
    next(wizard);
    EXPECT_EQ(wizard.SGVorschau->columnCount(), 2);
    QTest::keyClicks(wizard.EdtSepAnderes, QStringLiteral("|"));
    // Typing a character into the edit checks the button beside it; the user need not click it
    // first.
    EXPECT_TRUE(wizard.RBSepAnderes->isChecked());
    EXPECT_EQ(wizard.Separator(), QChar(u'|'));
    EXPECT_EQ(wizard.HeaderNames(), QStringList({"a;b", "c"}));
    wizard.RBKomma->click();
    EXPECT_EQ(wizard.SGVorschau->columnCount(), 1);
    // The preview's columns are as wide as their widest text and 8 pixels.
    const QFontMetrics metrics(wizard.SGVorschau->horizontalHeader()->font());
    // With one column the header holds the whole first line, so this is the text that the column
    // has to have room for.
    EXPECT_GE(wizard.SGVorschau->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("a;b|c")) + 8);
}

// A first line of megabytes, names first: the preview shows the start of its one name and of each value, and every
// record it splits is cut.
TEST_F(TextImportTest, AVeryLongLineShowsOnlyItsStart)
{
    // Three times the limit, so a record taken over uncut is sure to exceed it.
    const qsizetype length = 3 * MaxPreviewRecordLength;
    // "Wert;" is five bytes, hence the division; the line comes out at most four bytes shorter
    // than length.
    const QByteArray longLine = QByteArray("Wert;").repeated(length / 5);
    const QString path = write(QStringLiteral("lang.csv"), longLine + "\n" + longLine + "\nAnna;Bonn\n");
    // The guessed semicolon makes too many fields: refused with its message.
    TDataSourceRunner runner;
    TFrmTextImport wizard(info);
    ASSERT_TRUE(wizard.Prepare(path));
    wizard.RBTrennzeichen->setChecked(true);
    wizard.CBFeldnamen->setChecked(true);
    wizard.BtnWeiterClick();
    EXPECT_EQ(runner.Titles, QStringList{QStringLiteral("Zu viele Felder!")});
    // TAB: one field, named by the line.
    wizard.RBTab->click();
    // The file holds no TAB, so each line is one field and the limit on the number of fields no
    // longer matters.
    ASSERT_EQ(wizard.SGVorschau->columnCount(), 1);
    EXPECT_LE(wizard.SGVorschau->horizontalHeaderItem(0)->text().size(), TFrmTextImport::MaxMemoColumns);
    EXPECT_TRUE(wizard.SGVorschau->horizontalHeaderItem(0)->text().startsWith(QStringLiteral("Wert;Wert;")));
    ASSERT_GE(wizard.SGVorschau->rowCount(), 2);
    EXPECT_LE(wizard.SGVorschau->item(0, 0)->text().size(), TFrmTextImport::MaxMemoColumns);
    // Calls the splitting function directly with TAB as separator and a null character for no
    // delimiter, and asks for three records. The two long lines would be about three times the
    // limit if they were not cut.
    for (const QString& record : PreviewRecords(wizard.Lines(), QChar(9), QChar(), 3))
        EXPECT_LE(record.size(), MaxPreviewRecordLength);
    wizard.BtnWeiterClick();
    EXPECT_LE(wizard.EdtFeldname->text().size(), TFrmTextImport::MaxMemoColumns);
}

// The first record runs over two lines of the file and the last value contains the separator.
// Reading line by line or splitting at each semicolon would give wrong records, in the preview as
// well as in the import.
TEST_F(TextImportTest, QuotedCellsWithLineBreaksImportAsTheModelReadsThem)
{
    const QString text = QStringLiteral("Name;Adresse;Ort\r\n\"Müller, Hans\";\"Hauptstr. 1\r\nHinterhaus\";Bonn\r\n"
                                        "\"Meier\";\"Weg 2\";\"Köln; Rhein\"\r\n\r\n");
    const QString path = writeText(QStringLiteral("quoted.csv"), text, encAnsi);
    TFrmTextImport wizard(info);
    ASSERT_TRUE(wizard.Prepare(path));
    EXPECT_TRUE(wizard.RBDoppelt->isChecked());
    next(wizard);
    // The preview reads records as the import does.
    ASSERT_EQ(wizard.SGVorschau->rowCount(), 2);
    EXPECT_EQ(wizard.SGVorschau->item(0, 1)->text(), QStringLiteral("Hauptstr. 1\nHinterhaus"));
    next(wizard);
    next(wizard);

    // Reads the same file without the wizard, with the settings made by hand. Comparing all values
    // shows that the wizard passes on the same settings that it used for its preview.
    TSeriendruckInfo model;
    model.FileName = path;
    model.Separator = u';';
    model.Delimiter = u'"';
    model.NamesFirst = true;
    model.FileKind = sdfk_Var;
    model.CreateNewFields({"Name", "Adresse", "Ort"});
    ASSERT_TRUE(model.ImportTextFile());
    ASSERT_EQ(info.RecordCount(), model.RecordCount());
    for (int r = 0; r < model.RecordCount(); ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(info.GetFieldValue(r, c), model.GetFieldValue(r, c));
    EXPECT_EQ(info.GetFieldValue(1, 2), QStringLiteral("Köln; Rhein"));
}

TEST_F(TextImportTest, ReadSavedReadKeepsEveryValueAndColumn)
{
    // The wizard as a user runs it: separated, names in the first line, separator and delimiter chosen.
    const auto import = [this](TSeriendruckInfo& Target, const QString& Path, QChar Separator, bool Quoted) {
        TFrmTextImport wizard(Target);
        // Returns false instead of asserting, since ASSERT cannot be used in a lambda with a
        // result; the callers assert on it.
        if (!wizard.Prepare(Path))
            return false;
        wizard.RBTrennzeichen->setChecked(true);
        wizard.CBFeldnamen->setChecked(true);
        // The separator and the delimiter are chosen after this step, on the separator page, as a
        // user would, and they replace whatever was guessed.
        next(wizard);
        (Separator == u'\t' ? wizard.RBTab : wizard.RBSemikolon)->setChecked(true);
        (Quoted ? wizard.RBDoppelt : wizard.RBNichts)->setChecked(true);
        next(wizard);
        next(wizard);
        // After the import the wizard still stands on the names page. Any other page means that a
        // step was refused on the way.
        return wizard.PageIndex() == TFrmTextImport::pgNamen && Target.FieldCount() > 0;
    };
    // Copies all values into rows of strings, so that whole tables can be compared at once.
    const auto table = [](const TSeriendruckInfo& Info) {
        QList<QStringList> rows;
        for (int r = 0; r < Info.RecordCount(); ++r) {
            QStringList row;
            // FieldValues.GetValue takes the field first and then the record, the reverse of
            // GetFieldValue.
            for (int f = 0; f < Info.FieldCount(); ++f)
                row.append(Info.FieldValues.GetValue(f, r));
            rows.append(row);
        }
        return rows;
    };
    // The rows are what the import must give. A record shorter than the widest one is filled with
    // empty values: XK has no third column and gets an empty string. In artikel.txt the TAB at the
    // end of the last line alone makes a third column, which is named Feld-3 because the names
    // line does not reach that far.
    const struct {
        const char* name;
        QString text;
        QChar separator;
        bool quoted;
        QStringList fields;
        QList<QStringList> rows;
        bool writable;
    } cases[] = {
        // A list of codes whose names line has one column: the later columns are fields too.
        {"iso3166.tab",
         QStringLiteral("Code\nDE\tDeutschland\t276\nAT\tÖsterreich\t040\nXK\tKosovo\n"),
         u'\t',
         false,
         {"Code", "Feld-2", "Feld-3"},
         {{"DE", "Deutschland", "276"}, {"AT", QStringLiteral("Österreich"), "040"}, {"XK", "Kosovo", ""}},
         true},
        // Quotes in a TAB file without delimiter are characters of the values.
        {"artikel.txt",
         QStringLiteral("Artikel\tPreis\r\nMonitor 24\" Zoll\t199\r\n\"Maus\"\t19\r\nTastatur \"\"K\"\"\t29\t\r\n"),
         u'\t',
         false,
         {"Artikel", "Preis", "Feld-3"},
         {{QStringLiteral("Monitor 24\" Zoll"), "199", ""}, {"\"Maus\"", "19", ""}, {"Tastatur \"\"K\"\"", "29", ""}},
         true},
        // Quotes at field starts, doubled quotes, a quoted line break and a stray quote: read only.
        {"kunden.csv",
         QStringLiteral("Name;Adresse;Ort\r\n\"Firma \"\"Sonne\"\"\";\"Weg 1\r\nHof\";Köln\r\n"
                        "Monitor 24\" Zoll;199;Berlin\r\nMaus;19;Hamburg\r\n"),
         u';',
         true,
         {"Name", "Adresse", "Ort"},
         {{QStringLiteral("Firma \"Sonne\""), QStringLiteral("Weg 1\nHof"), QStringLiteral("Köln")},
          {QStringLiteral("Monitor 24\" Zoll"), "199", "Berlin"},
          {"Maus", "19", "Hamburg"}},
         false},
    };
    for (const auto& c : cases)
        for (const TEncoding encoding : {encUtf8, encAnsi, encUtf16}) {
            SCOPED_TRACE(std::string(c.name) + " encoding " + std::to_string(int(encoding)));
            const QString path = writeText(QString::fromLatin1(c.name), c.text, encoding);
            // The backup holds the file as it was before the first rewrite. One left from the
            // previous encoding has other bytes and would spoil the comparison below.
            QFile::remove(path + QStringLiteral(".fwbak"));
            const QByteArray original = encoded(c.text, encoding);
            TSeriendruckInfo first;
            // Options of the source before name its fields by number: a new source starts without them.
            first.SortFldIdx1 = 2;
            first.Conditions[0].FldIdx = 1;
            ASSERT_TRUE(import(first, path, c.separator, c.quoted));
            EXPECT_EQ(first.SortFldIdx1, -1);
            EXPECT_EQ(first.Conditions[0].FldIdx, -1);
            EXPECT_EQ(first.FillStrings(), c.fields);
            EXPECT_EQ(table(first), c.rows);
            EXPECT_EQ(first.CanWriteBack(), c.writable);
            // A change in the record editor, saved.
            first.SetFieldValue(0, 0, QStringLiteral("Neu"));
            first.MustSave = true;
            // SaveValues reports whether it wrote the file; for a source that cannot be written
            // back it has to return false even with a change pending.
            EXPECT_EQ(first.SaveValues(), c.writable);
            QList<QStringList> expected = c.rows;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray now = file.readAll();
            file.close();
            if (!c.writable) {
                // A refused save leaves the file byte for byte as it was, so the changed value
                // exists only in memory.
                EXPECT_EQ(now, original);
                continue;
            }
            // The one cell changed above; all other values must come back as they were first read.
            expected[0][0] = QStringLiteral("Neu");
            // The user's file is kept as it was before the first rewrite.
            QFile backup(path + QStringLiteral(".fwbak"));
            ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
            EXPECT_EQ(backup.readAll(), original);
            TSeriendruckInfo second;
            // Reads the rewritten file through the wizard into an empty source, with the same
            // choices. Names and values can agree only if the saved file kept its columns,
            // including those without a name in the first line.
            ASSERT_TRUE(import(second, path, c.separator, c.quoted));
            EXPECT_EQ(second.FillStrings(), c.fields);
            EXPECT_EQ(table(second), expected);
        }
}

TEST_F(TextImportTest, PreviewsAndMemoShowTheFirstLinesOnlyButTheImportTakesAll)
{
    QString text = QStringLiteral("Nr;Wert\n");
    // arg replaces both places of %1, so 7 gives the line "7;W7".
    for (int i = 1; i <= 1200; ++i)
        text += QStringLiteral("%1;W%1\n").arg(i);
    TFrmTextImport wizard(info);
    ASSERT_TRUE(wizard.Prepare(writeText(QStringLiteral("many.csv"), text)));
    // The file has 1,201 lines, more than the memo and the preview take, so both counts show the
    // limit and not the size of the file.
    EXPECT_EQ(wizard.Memo1->blockCount(), TFrmTextImport::MaxMemoLines);
    next(wizard);
    EXPECT_EQ(wizard.SGVorschau->rowCount(), TFrmTextImport::MaxPreviewRecords);
    next(wizard);
    next(wizard);
    // All data lines arrive; the names line is not counted.
    EXPECT_EQ(info.RecordCount(), 1200);
}

TEST_F(TextImportTest, AVeryLongLineIsShownCutAndImportedWhole)
{
    // One line far wider than any box: the memo and the preview show its start, the import takes all of it.
    const QString value(200000, QChar(u'x'));
    const QString path =
        writeText(QStringLiteral("lang.txt"), QStringLiteral("A;B\n") + value + QStringLiteral(";ende\n"));
    TFrmTextImport wizard(info);
    ASSERT_TRUE(wizard.Prepare(path));
    EXPECT_EQ(wizard.Memo1->blockCount(), 2);
    // The second line is the long one; its block holds exactly the limit, which shows that the
    // text was cut and not left out.
    EXPECT_EQ(wizard.Memo1->document()->lastBlock().text().size(), TFrmTextImport::MaxMemoColumns);
    next(wizard);
    ASSERT_EQ(wizard.SGVorschau->rowCount(), 1);
    EXPECT_EQ(wizard.SGVorschau->item(0, 0)->text().size(), TFrmTextImport::MaxMemoColumns);
    // The second value comes after 200,000 characters. It is found because the record is split
    // first and each cell is cut afterwards.
    EXPECT_EQ(wizard.SGVorschau->item(0, 1)->text(), QStringLiteral("ende"));
    next(wizard);
    next(wizard);
    ASSERT_EQ(info.RecordCount(), 1);
    EXPECT_EQ(info.FieldValues.GetValue(0, 0), value);
}

// A name in the first line longer than a line edit holds by default comes through the names page whole.
TEST_F(TextImportTest, ALongNameComesThroughTheNamesPageWhole)
{
    // A QLineEdit holds 32,767 characters unless told otherwise, so 40,000 would lose their end
    // there.
    const QString longName(40000, u'n');
    TFrmTextImport wizard(info);
    ASSERT_TRUE(
        wizard.Prepare(writeText(QStringLiteral("lang.csv"), QStringLiteral("Name;") + longName + "\nAnna;Bonn\n")));
    ASSERT_TRUE(wizard.RBTrennzeichen->isChecked());
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.PageIndex(), TFrmTextImport::pgNamen);
    // Selecting the column brings the name into the edit, and selecting another one takes it back
    // from there. A name cut by the edit would therefore be stored cut and show up in the imported
    // fields.
    wizard.SelectColumn(1);
    EXPECT_EQ(wizard.EdtFeldname->text(), longName);
    wizard.SelectColumn(0);
    next(wizard);
    EXPECT_EQ(info.FillStrings(), QStringList({"Name", longName}));
}

// The source is filled before the wizard opens, and both its fields and its file name must
// survive. One page is passed before cancelling, so the choices already made must not have reached
// the source.
TEST_F(TextImportTest, CancellingChangesNothing)
{
    info.CreateNewFields({"Alt"});
    info.FileName = QStringLiteral("/alt.txt");
    TDataSourceRunner runner;
    // Act receives the dialog that Execute opens and plays the user: one step forward, then
    // cancel.
    runner.Act = [](QDialog* Dialog) {
        auto* wizard = qobject_cast<TFrmTextImport*>(Dialog);
        QTest::mouseClick(wizard->BtnWeiter, Qt::LeftButton);
        QTest::mouseClick(wizard->BtnAbbrechen, Qt::LeftButton);
        return int(mrNone);
    };
    EXPECT_FALSE(TFrmTextImport::Execute(writeText(QStringLiteral("a.csv"), QStringLiteral("a;b\n1;2\n")), info));
    EXPECT_EQ(info.FillStrings(), QStringList({"Alt"}));
    EXPECT_EQ(info.FileName, QStringLiteral("/alt.txt"));
}

// Each file must be refused with one message before the wizard appears, and the source filled
// beforehand must keep its file name, fields and record.
TEST_F(TextImportTest, FilesThatAreNoListGiveAMessageAndChangeNothing)
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // A real picture under the name of a list: the content decides, not the extension.
    const QString png = dir.filePath(QStringLiteral("bild.csv"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    // Bytes of no text, none of them zero.
    QByteArray noise(2000, Qt::Uninitialized);
    // A fixed seed makes the same bytes in each run. The product exceeds 32 bits and wraps around,
    // which is well defined for unsigned numbers.
    quint32 seed = 166;
    for (char& b : noise) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is 0 to 255; the remainder makes it 0 to 254 and the added 1 gives 1 to
        // 255. A zero byte cannot occur, so the file has to be recognised as no text without one.
        b = char(1 + (seed >> 24) % 255);
    }
    const QString sparse = dir.filePath(QStringLiteral("riesig.csv"));
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One megabyte above the limit that the message names. The length is set directly, without
        // building that much data in memory.
        ASSERT_TRUE(file.resize(qint64(257) * 1024 * 1024));
    }
    struct TCase {
        QString Path;
        QString Title;
        QString Line;
        bool Office;
    };
    // The byte arrays with zeros inside are given their length, since a plain literal would end at
    // the first zero. The Office files share their title with other files that are no text but
    // also get advice on how to save the table. A file of nothing but a byte order mark, or of
    // blanks and line ends after one, counts as empty like a file without bytes.
    const TCase cases[] = {
        {png, QStringLiteral("Keine Textdatei!"), QStringLiteral("ist keine Textdatei und kann nicht als"), false},
        {write(QStringLiteral("liste.docx"), QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(200, 'x')),
         QStringLiteral("Keine Textdatei!"),
         QStringLiteral("Speichern Sie die Tabelle dort als Text (Tabstopp-getrennt)"), true},
        {write(QStringLiteral("liste.doc"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(200, 'x')),
         QStringLiteral("Keine Textdatei!"), QStringLiteral("oder als CSV-Datei und wählen Sie dann diese Datei aus."),
         true},
        {dir.filePath(QStringLiteral("fehlt.csv")), QStringLiteral("Datenquelle nicht gefunden!"),
         QStringLiteral("konnte nicht gefunden werden, ist beschädigt"), false},
        {sparse, QStringLiteral("Datei zu groß!"), QStringLiteral("ist größer als 256 MB und kann nicht"), false},
        {write(QStringLiteral("leer.csv"), QByteArray()), QStringLiteral("Leere Datei!"),
         QStringLiteral("enthält keine Daten und kann nicht als"), false},
        {write(QStringLiteral("nurmarke.csv"), QByteArray("\xEF\xBB\xBF")), QStringLiteral("Leere Datei!"),
         QStringLiteral("enthält keine Daten und kann nicht als"), false},
        {write(QStringLiteral("leerzeilen.csv"), QByteArray("\xFF\xFE\r\0\n\0 \0\t\0", 10)),
         QStringLiteral("Leere Datei!"), QStringLiteral("enthält keine Daten und kann nicht als"), false},
        {write(QStringLiteral("binaer.csv"), noise), QStringLiteral("Keine Textdatei!"),
         QStringLiteral("ist keine Textdatei und kann nicht als"), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        TSeriendruckInfo source;
        source.CreateNewFields({"Vorname", "Name"});
        source.ImportDataBuffer({"Vorname\tName", "Anna\tBerg"});
        source.FileName = QStringLiteral("/vorher.txt");
        TDataSourceRunner runner;
        bool wizardShown = false;
        // Runs only if a dialog is opened, and then cancels it, so a file accepted by mistake
        // fails the check instead of waiting for a user.
        runner.Act = [&](QDialog*) {
            wizardShown = true;
            return int(mrCancel);
        };
        EXPECT_FALSE(TFrmTextImport::Execute(c.Path, source));
        EXPECT_FALSE(wizardShown);
        // Asserted, because the lines below take the first entry of the lists.
        ASSERT_EQ(runner.Titles.size(), 1);
        EXPECT_EQ(runner.Titles.first(), c.Title);
        EXPECT_TRUE(runner.Texts.first().contains(c.Line));
        EXPECT_TRUE(runner.Texts.first().contains(u'"' + c.Path + u'"'));
        EXPECT_EQ(runner.Texts.first().contains(QStringLiteral("Tabstopp-getrennt")), c.Office);
        EXPECT_EQ(source.FileName, QStringLiteral("/vorher.txt"));
        EXPECT_EQ(source.FillStrings(), QStringList({"Vorname", "Name"}));
        EXPECT_EQ(source.RecordCount(), 1);
    }
}

// A separator that cuts a line into more fields than a data source may have is refused with a message: no
// preview and no next page until another one is chosen; the data source stays as it was.
TEST_F(TextImportTest, ASeparatorGivingTooManyFieldsIsRefused)
{
    // With the limit of 16384 that the message names, 16,394 semicolons make 16,395 fields. A
    // single such line is enough; the others have two fields or fewer.
    const QString path =
        write(QStringLiteral("trenner.csv"), "A;B\n1;2\n" + QByteArray(MaxDataFileFields + 10, ';') + "\n3;4\n");
    info.CreateNewFields({"Alt"});
    info.ImportDataBuffer({"Alt", "x"});
    info.FileName = QStringLiteral("/alt.txt");
    TDataSourceRunner runner;
    runner.Act = [&](QDialog* Dialog) {
        auto* wizard = qobject_cast<TFrmTextImport*>(Dialog);
        wizard->RBTrennzeichen->setChecked(true);
        wizard->RBSemikolon->setChecked(true);
        next(*wizard);
        // The step leads onto the separator page, where another separator can be chosen, but the
        // preview there stays without columns.
        EXPECT_EQ(wizard->PageIndex(), TFrmTextImport::pgTrenn);
        EXPECT_EQ(wizard->SGVorschau->columnCount(), 0);
        EXPECT_TRUE(fwktest::savePng(wizard->grab().toImage(), QStringLiteral("text_import_too_many_fields.png")));
        next(*wizard);
        // The second attempt does not leave the page and shows the message again, hence two
        // titles.
        EXPECT_EQ(wizard->PageIndex(), TFrmTextImport::pgTrenn);
        EXPECT_EQ(runner.Titles, QStringList({"Zu viele Felder!", "Zu viele Felder!"}));
        // Cut at the TAB, each line is one field.
        QTest::mouseClick(wizard->RBTab, Qt::LeftButton);
        EXPECT_EQ(wizard->SGVorschau->columnCount(), 1);
        // The count is unchanged: the new separator is accepted without another message.
        EXPECT_EQ(runner.Titles.size(), 2);
        QTest::mouseClick(wizard->BtnAbbrechen, Qt::LeftButton);
        return int(mrNone);
    };
    EXPECT_FALSE(TFrmTextImport::Execute(path, info));
    ASSERT_FALSE(runner.Texts.isEmpty());
    EXPECT_TRUE(runner.Texts.first().contains(QStringLiteral("mehr als 16384 Felder")))
        << qPrintable(runner.Texts.first());
    EXPECT_TRUE(runner.Texts.first().contains(u'"' + path + u'"'));
    EXPECT_EQ(info.FillStrings(), QStringList({"Alt"}));
    EXPECT_EQ(info.RecordCount(), 1);
    EXPECT_EQ(info.FileName, QStringLiteral("/alt.txt"));
}

// Saves a picture of each wizard page for viewing. The numbers in the file names are those of the
// pages: separated values pass over page 1, so that one comes from a second wizard with a file of
// fixed width.
TEST_F(TextImportTest, PagesAsPictures)
{
    const QString path = writeText(QStringLiteral("adressen.csv"),
                                   QStringLiteral("Anrede;Vorname;Name;Ort\r\nHerr;Jürgen;Müller;Köln\r\n"
                                                  "Frau;Käthe;Schäfer;München\r\nFrau;Özlem;Groß;Würzburg\r\n"));
    TFrmTextImport wizard(info);
    ASSERT_TRUE(wizard.Prepare(path));
    wizard.show();
    EXPECT_TRUE(fwktest::savePng(wizard.grab().toImage(), QStringLiteral("import-wizard-page0.png")));
    next(wizard);
    EXPECT_TRUE(fwktest::savePng(wizard.grab().toImage(), QStringLiteral("import-wizard-page2.png")));
    next(wizard);
    EXPECT_TRUE(fwktest::savePng(wizard.grab().toImage(), QStringLiteral("import-wizard-page3.png")));

    const QString fixed = writeText(QStringLiteral("fest.txt"),
                                    QStringLiteral("Name      Vorname   Ort\nMüller    Jürgen    Köln\n"
                                                   "Schäfer   Käthe     München\nGroß      Özlem     Würzburg\n"));
    TSeriendruckInfo other;
    TFrmTextImport fixedWizard(other);
    ASSERT_TRUE(fixedWizard.Prepare(fixed));
    fixedWizard.RBFesteBreite->setChecked(true);
    fixedWizard.show();
    next(fixedWizard);
    TFixedColumnView* view = fixedWizard.PBSpalten;
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(view->BoundaryX(10), 60));
    QTest::mouseMove(view, QPoint(view->BoundaryX(8), 60));
    // Taken while the button is still held down, because the drag line is there only until the
    // release.
    const QImage page1 = fixedWizard.grab().toImage();
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->BoundaryX(8), 60));
    EXPECT_TRUE(fwktest::savePng(page1, QStringLiteral("import-wizard-page1.png")));
    // The mark's triangle and line are red, the drag line light blue.
    const QImage shot = view->grab().toImage();
    // The mark at 20 was not dragged. Height 40 meets its line and height 22 its triangle, both
    // one pixel left of the boundary.
    EXPECT_EQ(shot.pixelColor(view->BoundaryX(20) - 1, 40), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(view->BoundaryX(20) - 1, 22), QColor(Qt::red));
}
