// Walks 2 and 3: a mail merge of German addresses from a CSV file through the import wizard, merge fields placed,
// records browsed, a filter and a sort set, one record edited in the record editor, every record printed into a PDF
// file, the layout closed and reopened with its source; then envelopes for every record, a quantity print and three
// copies.
#include "tests/app/walks_fixture.h"

#include "document/docstate.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/text/feldtext.h"
#include "foundation/zentral.h"
#include "platform/codepage.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/dlgdqbearbeiten.h"
#include "printui/dlgdqliste.h"
#include "printui/dlgdqoptionen.h"
#include "printui/dlgmengendruck.h"
#include "printui/dlgseriendruck.h"
#include "printui/dlgumschlaege.h"
#include "properties/dialogs/dlgfeldtext.h"
#include "properties/frames/fraobjtext.h"
#include "tests/platform/pdf_tools.h"
#include "widgets/buttoncontrols.h"
#include "widgets/orvpanel.h"
#include "widgets/datacombobox.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/inputgrid.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/pagecontrols.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QTextEdit>
#include <QStringEncoder>

#include <algorithm>

namespace apptest {
namespace {

// The addresses as a spreadsheet saves them, fields split by Separator.
QByteArray adressen(char Separator)
{
    QByteArray text = "Vorname;Name;Straße;PLZ;Ort\n"
                      "Jürgen;Weiß;Hauptstraße 5;50667;Köln\n"
                      "Änne;Groß;Bahnhofstraße 12;35390;Gießen\n"
                      "Ulf;Öztürk;Königsallee 1;40212;Düsseldorf\n"
                      "Bärbel;Schäfer;Am Markt 3;80331;München\n";
    return text.replace(';', Separator);
}

struct WalkMailMerge : WalkTest {
    QString csv;
    TSeriendruckInfo& info() const { return GetSeriendruckInfo(); }

    // A card with the greeting and the town as merge texts, connected to the addresses.
    void mergeCard(char Separator)
    {
        ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
        csv = DataPath + QStringLiteral("Adressen.csv");
        writeBytes(csv, adressen(Separator));
        connectData(csv);
        ASSERT_EQ(info().RecordCount(), 4);
        ASSERT_EQ(info().FieldCount(), 5);
        shot(QStringLiteral("connected"));
        ASSERT_NO_FATAL_FAILURE(mergeTexts({{QStringLiteral("Liebe(r) \u00BBVorname\u00AB \u00BBName\u00AB,"), 300},
                                            {QStringLiteral("\u00BBPLZ\u00AB \u00BBOrt\u00AB"), 700}}));
    }
    // Merge texts drawn on the card, each with its top at y.
    void mergeTexts(const std::vector<std::pair<QString, int>>& Texts)
    {
        const int before = form->FelderList()->Count();
        for (const auto& [text, y] : Texts) {
            auto* feld = dynamic_cast<TFeldText*>(
                drawField(QStringLiteral("AcFelderText"), 150, y, 1800, y + 300, [&](QDialog* Dialog) {
                    auto* dlg = qobject_cast<TDlgFeldText*>(Dialog);
                    if (!dlg)
                        return -1;
                    TFraObjText* frame = dlg->FraObjText;
                    frame->PCTextQuelle->SetActivePage(frame->TSSerText);
                    if (frame->PCTextQuelle->OnChange)
                        frame->PCTextQuelle->OnChange(frame->PCTextQuelle);
                    frame->RESDText->setPlainText(text);
                    return int(mrYes);
                }));
            ASSERT_NE(feld, nullptr);
            EXPECT_EQ(feld->TextType(), ttSD);
        }
        ASSERT_EQ(form->FelderList()->Count(), before + int(Texts.size()));
    }
    // The record shown edited in the record editor: the value of a field typed key by key, then "Schließen".
    void editRecord(int Field, const QString& Value)
    {
        runner->Answer = [Field, Value](QDialog* Dialog) {
            auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog);
            if (!d)
                return -1;
            QLineEdit* edit = d->Edits().value(Field);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : Value)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
            QTest::mouseClick(d->BtnSchliessen, Qt::LeftButton);
            return d->result();
        };
        act("AcSDBearbeiten")->trigger();
        runner->Answer = nullptr;
    }
    QString shownText(int Field) const
    {
        return dynamic_cast<TFeldText*>(form->FelderList()->GetFeld(Field))->GetText(0, false);
    }
};

TEST_F(WalkMailMerge, AddressesFilteredSortedPrintedAndReopened)
{
    walk = QStringLiteral("walk2");
    // Saved with TAB between the fields and their names in the first line: the program's own data file, which
    // its record editor may change.
    ASSERT_NO_FATAL_FAILURE(mergeCard('\t'));
    shot(QStringLiteral("fields"));

    // Browsing the records in the preview.
    act("AcSDEditModus")->trigger();
    ASSERT_FALSE(info().EditMode());
    EXPECT_EQ(shownText(0), QStringLiteral("Liebe(r) Jürgen Weiß,"));
    act("AcSDNext")->trigger();
    EXPECT_EQ(shownText(0), QStringLiteral("Liebe(r) Änne Groß,"));
    EXPECT_EQ(shownText(1), QStringLiteral("35390 Gießen"));
    shot(QStringLiteral("record-2"));
    act("AcSDLast")->trigger();
    EXPECT_EQ(shownText(1), QStringLiteral("80331 München"));

    // A filter (not Düsseldorf) and a sort (by name) in the query options.
    runner->Answer = [](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgDQOptionen*>(Dialog);
        if (!d)
            return -1;
        if (!d->CPUseFilter->Checked())
            QTest::mouseClick(d->CPUseFilter->CheckBox(), Qt::LeftButton);
        d->CBFeld[0]->setCurrentIndex(d->CBFeld[0]->findText(QStringLiteral("Ort")));
        d->CBComp[0]->setCurrentIndex(d->CBComp[0]->findText(QStringLiteral("Ungleich")));
        d->EdtValue[0]->setText(QStringLiteral("Düsseldorf"));
        d->PageControl1->SetActivePage(d->TSSort);
        d->CBSort1->setCurrentIndex(d->CBSort1->findText(QStringLiteral("Name")));
        QTest::mouseClick(d->BtnOK, Qt::LeftButton);
        return d->result();
    };
    act("AcSDOptionen")->trigger();
    runner->Answer = nullptr;
    ASSERT_EQ(info().FilteredCount(), 3) << "the filter leaves three addresses";
    act("AcSDFirst")->trigger();
    EXPECT_EQ(shownText(0), QStringLiteral("Liebe(r) Änne Groß,")) << "Groß sorts first";
    shot(QStringLiteral("filtered-sorted"));

    // Änne has moved: her record edited in the record editor, which opens on the record the preview shows.
    ASSERT_TRUE(act("AcSDBearbeiten")->isEnabled());
    runner->Answer = [this](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog);
        if (!d)
            return -1;
        const QList<QLineEdit*>& edits = d->Edits();
        EXPECT_EQ(edits.size(), 5);
        EXPECT_EQ(edits.value(0)->text(), QStringLiteral("Änne"));
        for (const auto& [field, value] :
             {std::pair{3, QStringLiteral("35625")}, std::pair{4, QStringLiteral("Hüttenberg")}}) {
            QTest::keyClick(edits.value(field), Qt::Key_A, Qt::ControlModifier);
            // Key by key, umlauts too (their key codes are their capitals).
            for (const QChar c : value)
                QTest::sendKeyEvent(QTest::Click, edits.value(field), Qt::Key(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
        }
        savePng(*d, QStringLiteral("walks/walk2-record-editor.png"));
        QTest::mouseClick(d->BtnSchliessen, Qt::LeftButton);
        return d->result();
    };
    act("AcSDBearbeiten")->trigger();
    runner->Answer = nullptr;
    EXPECT_EQ(shownText(0), QStringLiteral("Liebe(r) Änne Groß,"));
    EXPECT_EQ(shownText(1), QStringLiteral("35625 Hüttenberg"));
    EXPECT_EQ(info().FilteredCount(), 3);
    // Written back into the user's file as it was read (UTF-8, LF), only Änne's line anew; the old file kept
    // beside it.
    QByteArray edited = adressen('\t');
    edited.replace("Änne\tGroß\tBahnhofstraße 12\t35390\tGießen", "Änne\tGroß\tBahnhofstraße 12\t35625\tHüttenberg");
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), edited);
    QFile kept(csv + QStringLiteral(".fwbak"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), adressen('\t'));
    shot(QStringLiteral("record-edited"));

    // Every record into one PDF file: a page each, in the order of the sort, the filter held.
    const QString file = saveAs(QStringLiteral("Serienbrief"));
    const QString pdf = path(QStringLiteral("Serie.pdf"));
    mergePrintToPdf(pdf);
    ASSERT_EQ(pdftools::pageSizes(pdf).size(), 3u);
    for (int page = 1; page <= 3; ++page)
        pdftools::rasterise(pdf, 40, page)
            .save(QStringLiteral(FWK_TEST_OUTPUT_DIR) + QStringLiteral("/walks/walk2-page%1.png").arg(page));
    // The run leaves the preview at the record it showed.
    EXPECT_EQ(form->IISDRecNo->Value(), 1);
    // Each printed page is the sheet of its own record: its text where the sheet's export shows it.
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        act("AcSDFirst")->trigger();
        for (int i = 1; i < page; ++i)
            act("AcSDNext")->trigger();
        act("MIDateiBlattExport")->trigger();
        const QImage sheet = QImage(LayoutFileBase + QStringLiteral(".jpg")).convertToFormat(QImage::Format_RGB32);
        const QImage printed = pdftools::rasterise(pdf, 150, page);
        ASSERT_FALSE(sheet.isNull());
        ASSERT_FALSE(printed.isNull());
        const QRect a = pdftools::inkBox(printed), b = pdftools::inkBox(sheet);
        ASSERT_FALSE(a.isEmpty());
        // Four pixels at 150 dpi: under a millimetre.
        EXPECT_NEAR(a.left(), b.left(), 4);
        EXPECT_NEAR(a.top(), b.top(), 4);
        EXPECT_NEAR(a.right(), b.right(), 4);
        EXPECT_NEAR(a.bottom(), b.bottom(), 4);
        // The black letters of the town's line (below 65 mm, on the field's blue): the edited record prints its
        // new address, not the one it had.
        const auto letters = [](const QImage& Image) {
            QRect box;
            for (int y = 384; y < std::min(Image.height(), 684); ++y)
                for (int x = 0; x < Image.width(); ++x)
                    if (const QRgb p = Image.pixel(x, y); std::max({qRed(p), qGreen(p), qBlue(p)}) < 100)
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        const QRect c = letters(printed), d = letters(sheet);
        ASSERT_FALSE(c.isEmpty());
        EXPECT_NEAR(c.left(), d.left(), 4);
        EXPECT_NEAR(c.right(), d.right(), 4);
    }
    act("AcSDFirst")->trigger();

    // Saved, closed, opened again: the source is connected with its filter and sort.
    runner->Kind = kaA4_A4_Hochformat;
    runner->Result = mrNo;
    act("AcDateiNeu")->trigger();
    runner->Result = mrOk;
    ASSERT_EQ(form->FelderList()->Count(), 0);
    ASSERT_TRUE(openThroughDialog(file));
    EXPECT_EQ(info().FileName, csv);
    EXPECT_EQ(info().RecordCount(), 4);
    EXPECT_EQ(info().FilteredCount(), 3);
    EXPECT_EQ(form->TxtSerDruckDatei->text(), csv);
    EXPECT_EQ(info().GetFieldValue(1, 4), QStringLiteral("Hüttenberg")) << "the edit is in the file";
    shot(QStringLiteral("reopened"));
}

TEST_F(WalkMailMerge, EnvelopesForEveryRecordAQuantityPrintAndThreeCopies)
{
    walk = QStringLiteral("walk3");
    ASSERT_NO_FATAL_FAILURE(mergeCard(';'));
    // A file of another form is read only: the record editor is not offered for it.
    EXPECT_FALSE(act("AcSDBearbeiten")->isEnabled());

    // Envelopes for every record, into one PDF file.
    const QString envelopes = path(QStringLiteral("Umschlaege.pdf"));
    runner->File = envelopes;
    runner->Answer = [](QDialog* Dialog) {
        if (auto* d = qobject_cast<TDlgUmschlaege*>(Dialog)) {
            // The address with its merge fields, how the printer takes envelopes, no wait between them.
            d->REEmpf->setPlainText(QStringLiteral("»Vorname« »Name«\n»Straße«\n"
                                                   "»PLZ« »Ort«"));
            d->PageControl1->SetActivePage(d->TSOptionen);
            d->FeedButton(0)->click();
            d->CBManuell->setChecked(false);
            EXPECT_TRUE(d->BtnDrucken->isEnabled());
            d->BtnDrucken->click();
            return d->result();
        }
        return -1;
    };
    runner->Result = mrOk;
    act("AcSDUmschlaege")->trigger();
    runner->Answer = nullptr;
    runner->File.clear();
    ASSERT_EQ(pdftools::pageSizes(envelopes).size(), 4u)
        << "one envelope a record; dialogs: " << qPrintable(runner->Titles.join(QLatin1Char('|')))
        << qPrintable(runner->Texts.join(QLatin1Char('|')));
    // Each envelope carries its address: ink on every page, and no two pages alike.
    QList<QImage> pages;
    for (int page = 1; page <= 4; ++page) {
        pages.append(pdftools::rasterise(envelopes, 40, page));
        EXPECT_FALSE(pdftools::inkBox(pages.last()).isEmpty()) << page;
    }
    for (int page = 1; page < 4; ++page)
        EXPECT_NE(pages[page], pages[page - 1]) << page;
    pdftools::rasterise(envelopes, 40, 1)
        .save(QStringLiteral(FWK_TEST_OUTPUT_DIR) + QStringLiteral("/walks/walk3-envelope1.png"));
    shot(QStringLiteral("after-envelopes"));
    // The pager and the overview show the record shown before the run.
    EXPECT_EQ(form->IISDRecNo->Value(), info().FilteredNo() + 1);

    // A quantity print of three copies, collated, into one file; then three copies unsorted.
    for (const bool sorted : {true, false}) {
        const QString copies = path(sorted ? QStringLiteral("Dreimal.pdf") : QStringLiteral("Dreimal-unsortiert.pdf"));
        runner->File = copies;
        runner->Answer = [sorted](QDialog* Dialog) {
            auto* d = qobject_cast<TDlgMengenDruck*>(Dialog);
            if (!d)
                return -1;
            d->IIKopien->SetValue(3);
            (sorted ? d->RBSortiert : d->RBUnsortiert)->setChecked(true);
            return int(mrOk);
        };
        act("AcDateiMengenDruck")->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
        EXPECT_EQ(pdftools::pageSizes(copies).size(), 3u) << (sorted ? "sortiert" : "unsortiert");
    }
    shot(QStringLiteral("after-copies"));
}

// The text of one page of a PDF file as pdftotext gives it, lines kept apart.
QString pdfText(const QString& Pdf, int Page)
{
    const std::optional<QByteArray> out = pdftools::run(
        QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"),
                                      QString::number(Page), QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    return out ? QString::fromUtf8(*out) : QString();
}

// A spreadsheet's CSV with a mark and CR LF, values in quotes where it chose: the second record's street runs over
// two lines in its quoted value.
QByteArray zweiZeilen()
{
    return "\xEF\xBB\xBFName;Anschrift\r\n"
           "Anna;\"Am Bach 1\"\r\n"
           "Bernd;\"Zeile eins\r\nZeile zwei\"\r\n"
           "Carla;Weg 3\r\n"
           "Dora;Ring 4\r\n";
}

TEST_F(WalkMailMerge, ALineBreakInAQuotedValueShowsAndPrintsAsOne)
{
    walk = QStringLiteral("walk-linebreak");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    csv = DataPath + QStringLiteral("Zeilen.csv");
    writeBytes(csv, zweiZeilen());
    connectData(csv);
    ASSERT_EQ(info().RecordCount(), 4);
    // Record 1 of 4 right after connecting: the bar under the number is empty.
    EXPECT_EQ(form->IISDRecNo->Min(), 1);
    EXPECT_EQ(form->IISDRecNo->Max(), 4);
    EXPECT_EQ(form->IISDRecNo->Value(), 1);
    ASSERT_NO_FATAL_FAILURE(
        mergeTexts({{QStringLiteral("\u00BBName\u00AB"), 300}, {QStringLiteral("\u00BBAnschrift\u00AB"), 700}}));
    act("AcSDEditModus")->trigger();
    act("AcSDNext")->trigger();
    EXPECT_EQ(shownText(1), QStringLiteral("Zeile eins\r\nZeile zwei"));
    shot(QStringLiteral("record-2"));

    // The record list shows the value on two lines.
    runner->Answer = [this](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgDQListe*>(Dialog);
        if (!d)
            return -1;
        savePng(*d, QStringLiteral("walks/walk-linebreak-list.png"));
        EXPECT_EQ(d->IGListe->GetCellText(2, 1), QStringLiteral("Zeile eins\nZeile zwei"));
        return int(mrCancel);
    };
    act("AcSDListe")->trigger();
    runner->Answer = nullptr;

    // Printed: the street's two lines are two lines on the page, not one run together.
    const QString pdf = path(QStringLiteral("Zeilen.pdf"));
    mergePrintToPdf(pdf);
    ASSERT_EQ(pdftools::pageSizes(pdf).size(), 4u);
    const QString page2 = pdfText(pdf, 2);
    EXPECT_TRUE(page2.contains(QStringLiteral("Zeile eins"))) << qPrintable(page2);
    EXPECT_FALSE(page2.contains(QStringLiteral("einsZeile"))) << qPrintable(page2);
    const QStringList lines = page2.split(u'\n');
    const auto lineOf = [&lines](const QString& Text) {
        return std::find_if(lines.begin(), lines.end(), [&](const QString& L) { return L.contains(Text); })
               - lines.begin();
    };
    EXPECT_LT(lineOf(QStringLiteral("Zeile eins")), lineOf(QStringLiteral("Zeile zwei")));
    EXPECT_LT(lineOf(QStringLiteral("Zeile zwei")), lines.size());
    pdftools::rasterise(pdf, 40, 2)
        .save(QStringLiteral(FWK_TEST_OUTPUT_DIR) + QStringLiteral("/walks/walk-linebreak-page2.png"));
}

TEST_F(WalkMailMerge, TheRecordListKeepsTheCurrentRecordAndTakesThePickedOne)
{
    walk = QStringLiteral("walk-recordlist");
    ASSERT_NO_FATAL_FAILURE(mergeCard(';'));
    act("AcSDEditModus")->trigger();
    act("AcSDNext")->trigger();
    act("AcSDNext")->trigger();
    ASSERT_EQ(shownText(1), QStringLiteral("40212 Düsseldorf"));
    struct TCase {
        int Pick; // the row picked in the list, -1 for none
        QString Shown;
        int RecNo;
    };
    for (const TCase& c : {TCase{-1, QStringLiteral("40212 Düsseldorf"), 3},
                           TCase{1, QStringLiteral("35390 Gießen"), 2}, TCase{3, QStringLiteral("80331 München"), 4}}) {
        SCOPED_TRACE(c.Pick);
        int opened = -1;
        const QString shownBefore = shownText(1);
        runner->Answer = [&](QDialog* Dialog) {
            auto* d = qobject_cast<TDlgDQListe*>(Dialog);
            if (!d)
                return -1;
            // The list opens on the record the card shows, and the card still shows it.
            opened = d->IGListe->Row();
            EXPECT_EQ(shownText(1), shownBefore);
            if (c.Pick >= 0)
                d->IGListe->SetRow(c.Pick);
            return int(mrCancel);
        };
        const int before = form->IISDRecNo->Value();
        act("AcSDListe")->trigger();
        runner->Answer = nullptr;
        EXPECT_EQ(opened, before - 1);
        EXPECT_EQ(shownText(1), c.Shown);
        EXPECT_EQ(form->IISDRecNo->Value(), c.RecNo);
    }
}

// "Søren Kjærgård", "Ågade 1 – €" and the rest in Windows-1252, TAB between, names first, CR LF.
QByteArray ansiListe()
{
    return QByteArray("Name\tStra\xDF"
                      "e\tOrt\r\n"
                      "S\xF8ren Kj\xE6rg\xE5rd\t\xC5gade 1 \x96 \x80\tK\xF8"
                      "benhavn\r\n"
                      "Anna\tAm Bach 1\tK\xF6ln\r\n"
                      "Bernd\tRing 2\tBonn\r\n");
}

TEST_F(WalkMailMerge, AnEditOutsideWindows1252WritesTheWholeFileInUtf8)
{
    walk = QStringLiteral("walk-encoding");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    csv = DataPath + QStringLiteral("Liste.txt");
    writeBytes(csv, ansiListe());
    connectData(csv);
    ASSERT_EQ(info().RecordCount(), 3);
    ASSERT_EQ(info().GetFieldValue(0, 1), QStringLiteral("Ågade 1 – €"));
    act("AcSDEditModus")->trigger();
    act("AcSDNext")->trigger();
    ASSERT_TRUE(act("AcSDBearbeiten")->isEnabled());
    // Anna moves to Łódź: one character Windows-1252 lacks.
    editRecord(2, QStringLiteral("Łódź"));
    // The whole file in UTF-8 with its mark, its CR LF kept, every other value as it read.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
                                + QStringLiteral("Name\tStraße\tOrt\r\n"
                                                 "Søren Kjærgård\tÅgade 1 – €\tKøbenhavn\r\n"
                                                 "Anna\tAm Bach 1\tŁódź\r\n"
                                                 "Bernd\tRing 2\tBonn\r\n")
                                      .toUtf8();
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);
    written.close();
    // Read again, it gives the same values.
    act("ACSDTrennen")->trigger();
    connectData(csv);
    ASSERT_EQ(info().RecordCount(), 3);
    EXPECT_EQ(info().GetFieldValue(0, 0), QStringLiteral("Søren Kjærgård"));
    EXPECT_EQ(info().GetFieldValue(1, 2), QStringLiteral("Łódź"));
}

// A data file the user made read-only (mode 444): told when the record editor opens; an edit made anyway is not
// written, not even as a backup; the user is told why, the file keeps its bytes and its mode.
TEST_F(WalkMailMerge, AWriteProtectedDataFileIsToldAndNeverWritten)
{
    walk = QStringLiteral("walk-readonly");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    csv = DataPath + QStringLiteral("Adressen.txt");
    writeBytes(csv, adressen('\t'));
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(csv, readOnly));
    const QFileDevice::Permissions mode = QFile::permissions(csv);
    connectData(csv);
    ASSERT_EQ(info().RecordCount(), 4);
    act("AcSDEditModus")->trigger();
    ASSERT_TRUE(act("AcSDBearbeiten")->isEnabled());
    takeTitles();
    runner->Texts.clear();
    // Told when the editor opens: "Trotzdem öffnen"; at closing, "Abbrechen" rather than "Speichern unter ...".
    runner->Result = 2;
    editRecord(4, QStringLiteral("Bonn"));
    runner->Result = mrOk;
    const QStringList titles = runner->Titles;
    EXPECT_EQ(titles.indexOf(QStringLiteral("Datenquelle schreibgeschützt!")), 0) << qPrintable(titles.join(u'|'));
    const qsizetype told = titles.indexOf(QStringLiteral("Fehler beim Speichern!"));
    ASSERT_GE(told, 0) << qPrintable(titles.join(u'|'));
    const QString text = runner->Texts.value(told);
    EXPECT_TRUE(text.contains(QStringLiteral("Die Datei ist schreibgeschützt."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Die bisherige Datei ist unverändert."))) << qPrintable(text);
    QFile kept(csv);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), adressen('\t'));
    EXPECT_EQ(QFile::permissions(csv), mode);
    EXPECT_FALSE(QFileInfo::exists(csv + QStringLiteral(".fwbak")));
    const QStringList leftovers =
        QDir(DataPath).entryList({QStringLiteral("Adressen.txt.~*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << qPrintable(leftovers.join(u'|'));
}

// A note of 40,000 characters in a TAB list: the record editor shows its beginning, and changing only the town,
// or deleting and restoring the record, leaves every byte of the note in the file.
TEST_F(WalkMailMerge, ALongNoteKeepsEveryByteThroughTheRecordEditor)
{
    walk = QStringLiteral("walk-longvalue");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    QByteArray notiz(40000, Qt::Uninitialized);
    for (qsizetype i = 0; i < notiz.size(); ++i)
        notiz[i] = i % 61 == 60 ? ' ' : char('a' + i % 26);
    const auto list = [&notiz](const QByteArray& Ort) {
        return "Name\tNotiz\tOrt\r\nAnna\t" + notiz + '\t' + Ort + "\r\nBernd\tkurz\tKiel\r\n";
    };
    csv = DataPath + QStringLiteral("Notizen.txt");
    writeBytes(csv, list("Bonn"));
    connectData(csv);
    ASSERT_EQ(info().RecordCount(), 2);
    ASSERT_TRUE(act("AcSDBearbeiten")->isEnabled());
    takeTitles();
    // The town typed key by key, then "Schließen".
    runner->Answer = [this](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog);
        if (!d)
            return -1;
        EXPECT_TRUE(d->Edits().value(1)->text().startsWith(QStringLiteral("abcdefghij")));
        savePng(*d, QStringLiteral("walk-longvalue-record-editor.png"));
        QLineEdit* ort = d->Edits().value(2);
        QTest::keyClick(ort, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ort, QStringLiteral("Beuel"));
        QTest::mouseClick(d->BtnSchliessen, Qt::LeftButton);
        return d->result();
    };
    act("AcSDBearbeiten")->trigger();
    runner->Answer = nullptr;
    EXPECT_TRUE(takeTitles().filter(QStringLiteral("!")).isEmpty());
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == list("Beuel")) << "the note as it was";
    file.close();
    // Deleted and restored.
    runner->Answer = [](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog);
        if (!d)
            return -1;
        QTest::mouseClick(d->BtnLoeschen, Qt::LeftButton);
        QTest::mouseClick(d->BtnWiederherstellen, Qt::LeftButton);
        QTest::mouseClick(d->BtnSchliessen, Qt::LeftButton);
        return d->result();
    };
    act("AcSDBearbeiten")->trigger();
    runner->Answer = nullptr;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == list("Beuel")) << "the note as it was";
    EXPECT_EQ(info().FieldValues.GetValue(1, 0).size(), 40000);
}

// Edits that no file holds are never dropped at the end without a question: after "Datenquelle geändert!" with
// "Abbrechen", and after the message of a write-protected list (told when the editor opens), "Beenden" asks; its
// "Abbrechen" keeps the program running, "Speichern unter ..." keeps the edits in a file of their own, "Verwerfen"
// ends without them.
TEST_F(WalkMailMerge, EditsNoFileHoldsAreAskedAboutAtTheEnd)
{
    walk = QStringLiteral("walk-unsaved");
    const QString question = QStringLiteral("Änderungen nicht gespeichert!");
    for (const bool writeProtected : {false, true}) {
        SCOPED_TRACE(writeProtected ? "write-protected" : "changed outside");
        // The second start is a start again.
        if (writeProtected)
            restart();
        else
            firstStart(kaA4_A4_Hochformat);
        ASSERT_FALSE(HasFatalFailure());
        csv = DataPath + (writeProtected ? QStringLiteral("Geschuetzt.txt") : QStringLiteral("Geaendert.txt"));
        QFile::setPermissions(csv, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        writeBytes(csv, adressen('\t'));
        const QByteArray outside = adressen('\t') + "Fritz\tPohl\tRing 9\t24103\tKiel\n";
        connectData(csv);
        ASSERT_EQ(info().RecordCount(), 4);
        if (writeProtected) {
            ASSERT_TRUE(QFile::setPermissions(csv, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        takeTitles();
        // The town of the first record changed; the file changed outside meanwhile, or cannot be written.
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog)) {
                QLineEdit* ort = d->Edits().value(4);
                QTest::keyClick(ort, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(ort, QStringLiteral("Bonn"));
                if (!writeProtected)
                    writeBytes(csv, outside);
                QTest::mouseClick(d->BtnSchliessen, Qt::LeftButton);
                return d->result();
            }
            if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
                const QString title = window->Dialog()->Title();
                if (title == QStringLiteral("Datenquelle schreibgeschützt!")) {
                    savePng(*window, QStringLiteral("walk-unsaved-told-when-opening.png"));
                    return 2; // "Trotzdem öffnen"
                }
                if (title == QStringLiteral("Datenquelle geändert!"))
                    return 3; // "Abbrechen"
                if (title == QStringLiteral("Fehler beim Speichern!")) {
                    savePng(*window, QStringLiteral("walk-unsaved-save-failed.png"));
                    EXPECT_TRUE(window->findChild<TImgButton*>(QStringLiteral("Btn1")));
                    EXPECT_EQ(window->findChild<TImgButton*>(QStringLiteral("Btn1"))->Caption(),
                              QStringLiteral("Speichern unter ..."));
                    return 2; // "Abbrechen"
                }
            }
            return -1;
        };
        act("AcSDBearbeiten")->trigger();
        const QStringList told = takeTitles().filter(QStringLiteral("!"));
        EXPECT_EQ(told, writeProtected ? QStringList(
                            {QStringLiteral("Datenquelle schreibgeschützt!"), QStringLiteral("Fehler beim Speichern!")})
                                       : QStringList{QStringLiteral("Datenquelle geändert!")});
        ASSERT_TRUE(info().MustSave);

        // "Beenden": the question; "Abbrechen" keeps the program.
        runner->Answer = [&](QDialog* Dialog) {
            auto* window = qobject_cast<TExtDlgWindow*>(Dialog);
            if (window && window->Dialog()->Title() == question) {
                savePng(*window, QStringLiteral("walk-unsaved-asked-at-the-end.png"));
                return 3;
            }
            return -1;
        };
        act("AcDateiBeenden")->trigger();
        EXPECT_EQ(takeTitles().filter(question).size(), 1);
        EXPECT_TRUE(form->isVisible());
        // Again: saved elsewhere, or dropped; the program ends.
        const QString elsewhere = DataPath + QStringLiteral("Meine.txt");
        QFile::remove(elsewhere);
        runner->File = elsewhere;
        runner->Answer = [&](QDialog* Dialog) {
            auto* window = qobject_cast<TExtDlgWindow*>(Dialog);
            if (window && window->Dialog()->Title() == question)
                return writeProtected ? 2 : 1; // "Verwerfen", "Speichern unter ..."
            return -1;
        };
        act("AcDateiBeenden")->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
        EXPECT_EQ(takeTitles().filter(question).size(), 1);
        EXPECT_FALSE(form->isVisible());
        QFile kept(csv);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), writeProtected ? adressen('\t') : outside);
        if (writeProtected) {
            EXPECT_FALSE(QFileInfo::exists(elsewhere));
        } else {
            QFile mine(elsewhere);
            ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
            // With the line ends of the list read.
            EXPECT_TRUE(codepage::fromAnsi(mine.readAll())
                            .contains(QStringLiteral("Jürgen\tWeiß\tHauptstraße 5\t50667\tBonn\n")));
        }
        QFile::setPermissions(csv, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

} // namespace
} // namespace apptest
