// Tests of printing, the print preview and copying: the clean buffer document, pages in a PDF, the clipboard.
#include "tests/helpviewer/printfixture.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/macros/macrocalls.h"
#include "helpviewer/macros/macrotable.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/dlgprint.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/printbuffer.h"
#include "helpviewer/viewer/printpreview.h"

#include "tests/common/test_support.h"
#include "widgets/modalresults.h"

#include <gtest/gtest.h>

#include <iostream>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrintDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollBar>
#include <QTest>
#include <QPrinter>
#include <QFileInfo>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWebEngineScript>

using namespace helpviewer;
using namespace hvtest;

namespace {

// Drives the help viewer through printing, print preview and copying, then judges the outcome from
// outside: by the words, boxes and title of a PDF, by pixels of a grabbed window, or by the
// clipboard. The printing tests install Runner.Answer before triggering an action, because the
// dialogs run through it, and then wait for printFinished, since a printout ends some time after
// the command returns. The copy tests select by script and compare what arrives. The helpers
// between the tests turn screen pictures and process figures into comparable values.
// PrepareWebEngine runs here during static initialisation, because it has to come before the
// application object.
[[maybe_unused]] const bool printEngineReady = PrepareWebEngine();

} // namespace

// Prints the heading "Kapitel", which has three topics, into one PDF. The page count shows that
// each topic got one sheet, and the word boxes further down show that sheet 1 holds topic 1, sheet
// 2 topic 2 and sheet 3 topic 3.
TEST(ViewerPrint, HeadingPrintsItsTopicsOnePerPageCleanedAndExpanded)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TPrintAnswers answers;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("kapitel.pdf"));
    // Captured by reference, so that what the answers record while a dialog runs, such as Asked,
    // can be read here afterwards. Settings changed later in a test reach the next dialog the same
    // way.
    harness.Runner.Answer = [&answers](QDialog* dialog) { return answers(dialog); };
    // The spy has to exist before the command is triggered; a signal sent earlier would not be
    // counted and the wait below would run into its time-out.
    QSignalSpy finished(view, &TFrmHelpView::printFinished);

    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    // Making an item current also selects it in the tree. The selection matters: the next test
    // takes it away again and gets a different course of dialogs.
    tree->setCurrentItem(contentsItem(view, QStringLiteral("Kapitel")));
    view->AcPrint->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    // The order counts as well: first the choice between one topic and the heading's topics, then
    // the printer dialog.
    EXPECT_EQ(answers.Asked, (QStringList{QStringLiteral("DlgPrint"), QStringLiteral("QPrintDialog")}));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("3"));
    // For a heading, the title is the help file's title, a colon and the heading's text; a single
    // topic is titled with the window caption instead, as the tests below check.
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Title")), QStringLiteral("Testhilfe: Kapitel"));
    // The text is text: every topic's words, the opened section's, not the closed one's.
    const QString text = pdfText(answers.PdfFile);
    for (const char* word : {"Banner 1", "Text 2", "Aufgeklappt 3", "Ende 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << ": " << text.toStdString();
    // The closed section's words must be absent from the text, not merely invisible, since pdfText
    // reads text and not pixels.
    EXPECT_FALSE(text.contains(QStringLiteral("Zugeklappt")));
    // The first page is kept to look at.
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-f"),
                       QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                       answers.PdfFile, fwktest::outputPath(QStringLiteral("print-chapter-page1"))});

    // The clean document: no scripts, objects, old layers or info panels; each topic from a sheet of its own (a
    // break before the second and third banner only); the regions flow, each topic's text below its banner.
    for (const char* word : {"Geschrieben", "Altes", "Infotafel"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(word))) << word;
    // The page count is asserted before the loop because pages[nr - 1] is read for nr 1 to 3.
    const QList<TPageWords> pages = pdfWords(answers.PdfFile);
    ASSERT_EQ(pages.size(), 3);
    for (int nr = 1; nr <= 3; ++nr) {
        SCOPED_TRACE(nr);
        const TPageWords& words = pages[nr - 1];
        // Looks for two neighbouring words, such as "Banner" followed by "2", and returns the box
        // of the first of them. The bound i + 1 < size keeps the look at the next word inside the
        // list, on an empty page too. A pair that is not found gives a null rectangle, which the
        // assertion below turns into a failure.
        const auto box = [&words](const QString& word, const QString& next) {
            for (qsizetype i = 0; i + 1 < words.size(); ++i)
                if (words[i].first == word && words[i + 1].first == next)
                    return words[i].second;
            return QRectF();
        };
        const QRectF banner = box(QStringLiteral("Banner"), QString::number(nr));
        const QRectF topicText = box(QStringLiteral("Text"), QString::number(nr));
        const QRectF end = box(QStringLiteral("Ende"), QString::number(nr));
        // Has to come before the comparisons: a null rectangle has top and bottom 0 and could
        // satisfy them by accident.
        ASSERT_FALSE(banner.isNull() || topicText.isNull() || end.isNull());
        // Heights grow downwards, so the banner's bottom at or above the text's top means that the
        // two do not overlap. A region still placed absolutely over another would break this.
        EXPECT_GE(topicText.top(), banner.bottom());
        EXPECT_GT(end.top(), topicText.bottom());
    }
}

// Separates the current item from the selected one. Ctrl+click takes the selection from the
// heading while it remains the tree's current item, so a print command that asked only for the
// current item would still show the choice dialog.
TEST(ViewerPrint, AHeadingLeftUnselectedIsNoChoiceToPrint)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TPrintAnswers answers;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("abbruch.pdf"));
    // The printer dialog is cancelled because only the list of dialogs asked is of interest here;
    // no printout has to be awaited.
    answers.CancelPrinter = true;
    harness.Runner.Answer = [&answers](QDialog* dialog) { return answers(dialog); };
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    QTreeWidgetItem* heading = contentsItem(view, QStringLiteral("Kapitel"));
    ASSERT_TRUE(tree && heading);
    // The reader chooses the heading, then takes the choice back with Ctrl+click: "Drucken" prints the shown
    // topic at once, without asking about the heading's topics.
    tree->setCurrentItem(heading);
    // The item's rectangle is useful for a click only when the item lies in the visible part of
    // the tree, so it is scrolled there first.
    tree->scrollToItem(heading);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualItemRect(heading).center());
    // Makes sure the click really took the selection away; otherwise the rest would test the
    // heading's ordinary printing.
    ASSERT_FALSE(heading->isSelected());
    view->AcPrint->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.Asked, (QStringList{QStringLiteral("QPrintDialog")}));
}

// Runs four printouts in one viewer: cancelled, the shown topic chosen under a heading, a leaf of
// the contents, and the Print macro. The spy is not cleared between them, so the expected count
// rises from 0 to 3, and the cancelled one must not raise it.
TEST(ViewerPrint, LeafPrintsWithoutChoiceCancelPrintsNothingShownTopicAndMacro)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TPrintAnswers answers;
    harness.Runner.Answer = [&answers](QDialog* dialog) { return answers(dialog); };
    QSignalSpy finished(view, &TFrmHelpView::printFinished);
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));

    // Cancel in the print dialog: nothing is written.
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("abbruch.pdf"));
    answers.CancelPrinter = true;
    tree->setCurrentItem(contentsItem(view, QStringLiteral("Kapitel")));
    view->AcPrint->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.Asked, (QStringList{QStringLiteral("DlgPrint"), QStringLiteral("QPrintDialog")}));
    // Proves that something does not happen, so the time-out is the expected outcome: a full
    // second passes with events handled and no printout reports its end.
    EXPECT_FALSE(WaitFor([&] { return finished.count() > 0; }, 1000));
    EXPECT_FALSE(QFile::exists(answers.PdfFile));

    // "Only the selected topic": the shown one, titled with the window caption.
    answers.CancelPrinter = false;
    answers.AllTopics = false;
    // Asked collects across dialogs, so it is emptied before a step whose own dialogs are to be
    // checked.
    answers.Asked.clear();
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("eins.pdf"));
    view->AcPrint->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("1"));
    // With a single topic, the title is made of the window's caption, a colon and the topic's
    // title, here "Seite 1", although the heading is still the selected item.
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Title")), view->windowTitle() + QStringLiteral(": Seite 1"));

    // A leaf of the contents prints its page without the choice.
    tree->setCurrentItem(contentsItem(view, QStringLiteral("Haus")));
    // Selecting a leaf also shows its topic, and that takes time. Printing before the page is
    // there could catch the topic shown before.
    ASSERT_TRUE(harness.Shows(view, 4));
    answers.Asked.clear();
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("haus.pdf"));
    view->AcPrint->trigger();
    // The count goes on from the printout above, so 2 means that this one has ended.
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 2; }, 60000));
    EXPECT_EQ(answers.Asked, QStringList{QStringLiteral("QPrintDialog")});
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("3"));

    // The Print macro prints the shown topic the same way.
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("makro.pdf"));
    TMacroCall print(MacroInfos().FindMacro(QStringLiteral("Print")));
    EXPECT_TRUE(print.ExecMacro(view));
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 3; }, 60000));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("3"));
}

// Three printouts with the ranges 2 to 2, 2 to 3 and none. Page numbers count the sheets of the
// whole printout, so for a heading they run across its topics: pages 2 and 3 of "Kapitel" are the
// second and third topic.
TEST(ViewerPrint, ThePagesAskedForInThePrintDialogArePrinted)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TPrintAnswers answers;
    harness.Runner.Answer = [&answers](QDialog* dialog) { return answers(dialog); };
    QSignalSpy finished(view, &TFrmHelpView::printFinished);
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));

    // A topic of three sheets, "Seiten von 2 bis 2": its second sheet alone.
    tree->setCurrentItem(contentsItem(view, QStringLiteral("Haus")));
    ASSERT_TRUE(harness.Shows(view, 4));
    answers.FromPage = answers.ToPage = 2;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("blatt2.pdf"));
    view->AcPrint->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    // The range must have been open to the reader in the dialog, not just honoured when it was set
    // by the test.
    EXPECT_TRUE(answers.RangeOffered);
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("1"));
    QString text = pdfText(answers.PdfFile);
    EXPECT_TRUE(text.contains(QStringLiteral("Blatt 2"))) << text.toStdString();
    // The page count alone would also be right for a wrong sheet, so the neighbours' texts are
    // excluded by name.
    EXPECT_FALSE(text.contains(QStringLiteral("Blatt 1")) || text.contains(QStringLiteral("Blatt 3")))
        << text.toStdString();

    // A heading's topics, pages 2 to 3: the second and the third topic.
    tree->setCurrentItem(contentsItem(view, QStringLiteral("Kapitel")));
    answers.FromPage = 2;
    answers.ToPage = 3;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("kapitel-2-3.pdf"));
    view->AcPrint->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 2; }, 60000));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("2"));
    text = pdfText(answers.PdfFile);
    EXPECT_TRUE(text.contains(QStringLiteral("Banner 2")) && text.contains(QStringLiteral("Banner 3")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Banner 1"))) << text.toStdString();

    // Without a range, every page.
    answers.FromPage = answers.ToPage = 0;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("kapitel.pdf"));
    view->AcPrint->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 3; }, 60000));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("3"));
}

TEST(ViewerPrint, TopicPrintedToAPdfFileIsTextAndSmall)
{
    // Two sheets of text with a picture, printed at the resolution the viewer asks its printer for.
    TPrintFixture fixture;
    QString page = QStringLiteral("<html><head><title>Lang</title></head><body style=\"font-size:14px\">"
                                  "<p><img src=\"image:Bild.png\" width=\"64\" height=\"64\"></p>");
    // Forty paragraphs and the picture fill two sheets, as checked below. The number is joined to
    // the word, so "Absatz1" and "Absatz40" can be looked up as single words in the PDF's text.
    for (int i = 1; i <= 40; ++i)
        page += QStringLiteral("<p>Absatz%1 der langen Seite, mit Text zum Markieren und Kopieren.</p>").arg(i);
    page += QStringLiteral("</body></html>");
    fixture.Pages.append({5, page});
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    harness.Main->ShowTopic(5);
    ASSERT_TRUE(harness.Shows(view, 5));
    TPrintAnswers answers;
    answers.Resolution = 0;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("lang.pdf"));
    {
        // A file of that name is replaced only by the complete new one.
        QFile old(answers.PdfFile);
        // Puts a file of three bytes in the way. The block ends before printing, so the file is
        // closed and its content written out by the time the viewer replaces it.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    harness.Runner.Answer = [&answers](QDialog* dialog) { return answers(dialog); };
    QSignalSpy finished(view, &TFrmHelpView::printFinished);
    view->PrintCurrentPage();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Title")), view->windowTitle() + QStringLiteral(": Lang"));
    {
        // The title's update leaves a file the reader takes without complaint.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {answers.PdfFile});
        // Only the error stream is looked at: pdfinfo reports damaged structure there, while the
        // ordinary output holds the document's data.
        info.waitForFinished(30000);
        EXPECT_EQ(QString::fromUtf8(info.readAllStandardError()), QString());
    }
    const QString text = pdfText(answers.PdfFile);
    // The blank after the number matters: "Absatz1" alone would also be found in "Absatz10" to
    // "Absatz19", and the test would pass with the first paragraph lost.
    for (const char* word : {"Absatz1 ", "Absatz40 ", "Markieren"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << ": " << text.toStdString();
    // One mebibyte, 1048576 bytes, for two sheets with one small picture.
    EXPECT_LT(QFileInfo(answers.PdfFile).size(), 1024 * 1024);
    // Nothing of the unfinished printout may remain beside the target. Hidden files are listed
    // too, since a temporary file could be one.
    EXPECT_TRUE(
        QDir(harness.Folder.path()).entryList({QStringLiteral("lang.pdf.~*")}, QDir::Files | QDir::Hidden).isEmpty());
    // QFile::copy refuses to overwrite, so the copy of an earlier run has to go first, or the
    // output folder would keep showing the old one.
    QFile::remove(fwktest::outputPath(QStringLiteral("print-topic-text.pdf")));
    QFile::copy(answers.PdfFile, fwktest::outputPath(QStringLiteral("print-topic-text.pdf")));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-f"),
                       QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                       answers.PdfFile, fwktest::outputPath(QStringLiteral("print-topic-text-page1"))});
}

// On the private scheduler's queue "FWK-Test" (ctest starts it; it writes every job into one file): the job
// arrives whole, as text.
TEST(ViewerCupsQueue, TopicArrivesAtTheQueueAsText)
{
    ASSERT_FALSE(qEnvironmentVariable("CUPS_SERVER").isEmpty())
        << "CUPS_SERVER fehlt: diese Tests laufen über ctest (Fixture fwk_cupsd)";
    const QString arrived = qEnvironmentVariable("FWK_CUPS_DIR") + QStringLiteral("/FWK-Test.pdf");
    // The queue writes every job into the same file, which may still hold an earlier one. The time
    // in milliseconds makes this job's text distinct, so finding the mark proves that this very
    // job arrived.
    const QString mark = QStringLiteral("Warteschlange %1").arg(QDateTime::currentMSecsSinceEpoch());
    TPrintFixture fixture;
    fixture.Pages.append({5, QStringLiteral("<html><head><title>Warteschlange</title></head><body><p>%1</p>"
                                            "<p style=\"page-break-before:always\">Blatt zwei</p></body></html>")
                                 .arg(mark)});
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    harness.Main->ShowTopic(5);
    ASSERT_TRUE(harness.Shows(view, 5));
    TPrintAnswers answers;
    answers.Queue = QStringLiteral("FWK-Test");
    harness.Runner.Answer = [&answers](QDialog* dialog) { return answers(dialog); };
    QSignalSpy finished(view, &TFrmHelpView::printFinished);
    view->PrintCurrentPage();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    // The queue's file holds this job once the scheduler is through with it.
    QString text;
    // The end of printing in the viewer comes before the scheduler has written its file, so the
    // file is read again at each poll until the mark is in it. The text lives outside the lambda
    // so that a failure can show what was last read.
    EXPECT_TRUE(WaitFor(
        [&] {
            text = pdfText(arrived);
            return text.contains(mark);
        },
        30000))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Blatt zwei"))) << text.toStdString();
    EXPECT_EQ(pdfInfo(arrived, QStringLiteral("Pages")), QStringLiteral("2"));
}

namespace {

// Grabs the widget until two pictures in a row agree: the preview draws its pages after it shows them.
QImage settledGrab(QWidget* widget)
{
    // The first comparison is against a null picture and fails, so at least two grabs are made,
    // 200 ms apart. After 30 seconds without two equal pictures the latest one is returned all the
    // same; the callers judge its content themselves.
    QImage last, now;
    WaitFor(
        [&] {
            QTest::qWait(200);
            now = widget->grab().toImage();
            const bool same = now == last;
            last = now;
            return same;
        },
        30000);
    return now;
}

// The pages in a grab of the preview's view, top to bottom: the runs of white rows down a column through the
// first page, each with its height and whether anything is drawn on it (text).
QList<std::pair<int, bool>> drawnPages(const QImage& view)
{
    QList<std::pair<int, bool>> pages;
    // A little below full white still counts as paper, which allows for slight tints at the edges
    // of a drawn sheet.
    auto white = [&](int x, int y) { return QColor(view.pixel(x, y)).lightness() >= 250; };
    int x = -1;
    // Finds the column to measure along: rows are searched from the top until one holds a white
    // run wider than 40 pixels, and the middle of that run is taken. A run from 100 up to, but not
    // including, 220 gives column 160. Narrower runs, such as light lines of a frame, are passed
    // over.
    for (int y = 0; y < view.height() && x < 0; ++y)
        for (int left = 0; left < view.width(); ++left) {
            int right = left;
            while (right < view.width() && white(right, y))
                ++right;
            if (right - left > 40) {
                x = (left + right) / 2;
                break;
            }
            // Jumps to the pixel that ended the run; the loop's own step then moves past it, as it
            // is known not to be white. On a pixel that is not white, right equals left and the
            // search simply goes on by one.
            left = right;
        }
    // No sheet in the picture gives an empty list, which the caller's check for three pages treats
    // as not yet drawn.
    if (x < 0)
        return pages;
    int top = -1;
    // Runs one step past the last row, so that a sheet reaching the lower edge is closed and added
    // like the others. The height is tested first, which keeps white from reading outside the
    // picture.
    for (int y = 0; y <= view.height(); ++y) {
        if (y < view.height() && white(x, y)) {
            if (top < 0)
                top = y;
            continue;
        }
        // Runs of up to 20 rows are dropped. Whatever is drawn on the measured column ends a run,
        // so a sheet's full height comes out only where the column crosses blank paper.
        if (top >= 0 && y - top > 20) {
            bool text = false;
            for (int row = top; row < y && !text; ++row)
                for (int col = 0; col < view.width() && !text; ++col)
                    text = QColor(view.pixel(col, row)).lightness() < 200;
            pages.append({y - top, text});
        }
        top = -1;
    }
    return pages;
}

// The memory a process holds now, in MB.
double residentMB(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // A process can end between being listed and being read. It then has no status file and counts
    // as 0 instead of failing the measurement.
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The multi-line option lets the pattern match at the start of a line inside the text. A line
    // "VmRSS: 204800 kB" gives 200 MB; without such a line the captured text is empty and the
    // result is 0.
    const QRegularExpression line(QStringLiteral("^VmRSS:\\s*(\\d+) kB"), QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toDouble() / 1024.0;
}

// The memory the viewer holds now with the processes the page engine started for it (they lay out and print the
// pages), in MB.
double treeResidentMB()
{
    // Memory shared between processes is counted once in each of them, so the sum lies above what
    // the machine really uses. The test below therefore compares differences between two such
    // sums, not the sums themselves.
    double total = residentMB(QStringLiteral("self"));
    for (const QString& pid : DescendantProcesses())
        total += residentMB(pid);
    return total;
}

} // namespace

// Does the looking inside the dialog's answer: the preview is alive only there, so page count,
// zoom texts and pictures are gathered into variables outside and judged after it has closed.
TEST(ViewerPrint, PreviewDrawsTheTopicsSheetsWithTheZoomInGermanAndPrintsNothing)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    harness.Main->ShowTopic(4);
    ASSERT_TRUE(harness.Shows(view, 4));
    QSignalSpy finished(view, &TFrmHelpView::printFinished);
    QSignalSpy printed(view->PrintBuffer(), &TPrintBuffer::printed);
    QStringList zooms;
    QList<std::pair<int, bool>> pages;
    int pageCount = -1;
    bool asked = false;
    harness.Runner.Answer = [&](QDialog* dialog) {
        auto* preview = qobject_cast<TDlgPrintPreview*>(dialog);
        // Any other dialog would mean that printing had started; it is cancelled, and asked then
        // stays false.
        if (!preview)
            return int(mrCancel);
        asked = true;
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("Druckvorschau"));
        // A fixed size makes the zoom that fits the width, and the number of sheets in view,
        // independent of the window's default size.
        preview->resize(900, 700);
        preview->show();
        // The dialog opens before its pages have been made, so the number of pages is 0 at first.
        EXPECT_TRUE(WaitFor([&] { return preview->PageCount() > 0; }, 30000));
        pageCount = preview->PageCount();
        zooms << preview->CBZoom->currentText();
        fwktest::savePng(settledGrab(preview), QStringLiteral("print-preview-open.png"));
        // It opens with the sheets as wide as the view, whenever the pages came.
        const qreal pageWidth = preview->PdfView->document()->pagePointSize(0).width()
                                * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
        const int room =
            preview->PdfView->viewport()->width() - 24 - preview->PdfView->verticalScrollBar()->sizeHint().width();
        // Converts the sheet's width from points to pixels and compares it with the space left
        // beside margin and scroll bar. At 96 dots per inch, a sheet 595 points wide takes about
        // 793 pixels at zoom 1, so 840 pixels of room would ask for a zoom near 1.06. Two pixels
        // are allowed for rounding.
        EXPECT_NEAR(preview->ZoomFactor() * pageWidth, room, 2);
        // Small enough for the three sheets one below the other; each is drawn whole before it is judged.
        preview->SetZoomFactor(0.18);
        zooms << preview->CBZoom->currentText();
        // The result of the wait is not needed: if the sheets never come, pages keeps the last
        // state seen and the checks after the dialog fail on it.
        WaitFor(
            [&] {
                pages = drawnPages(settledGrab(preview->PdfView->viewport()));
                return pages.size() == 3 && pages[1].second && pages[2].second;
            },
            30000);
        fwktest::savePng(settledGrab(preview), QStringLiteral("print-preview.png"));
        preview->CBZoom->setEditText(QStringLiteral("50,5 %"));
        // Setting the text from code does not make the line edit report the end of editing, as
        // Enter or leaving the box would, so the signal is sent by hand.
        emit preview->CBZoom->lineEdit()->editingFinished();
        zooms << QString::number(preview->ZoomFactor());
        preview->hide();
        return int(mrCancel);
    };
    view->AcDaDruckvorschau->trigger();
    // The flag is set at the start of the answer, yet this wait sees it only when the answer has
    // returned, because the answer runs inside the event handling and the condition is tested
    // between events. The gathered values are complete by then.
    ASSERT_TRUE(WaitFor([&] { return asked; }, 60000));
    EXPECT_EQ(pageCount, 3);
    // Every sheet is drawn whole, each at the same size, with its text.
    ASSERT_EQ(pages.size(), 3);
    for (const auto& [height, text] : pages) {
        EXPECT_NEAR(height, pages.first().first, 2);
        EXPECT_TRUE(text);
    }
    ASSERT_EQ(zooms.size(), 3);
    // The opening zoom depends on screen and style, so only its German form is checked: digits, a
    // comma, one digit, a blank and the percent sign, such as "105,9 %".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+,\\d %$")).match(zooms[0]).hasMatch())
        << zooms[0].toStdString();
    EXPECT_EQ(zooms[1], QStringLiteral("18,0 %"));
    // The typed "50,5 %" must be read with a decimal comma: 50.5 divided by 100 is 0.505.
    EXPECT_EQ(zooms[2], QStringLiteral("0.505"));
    // Opening the preview sent nothing to any printer.
    EXPECT_FALSE(WaitFor([&] { return finished.count() > 0 || printed.count() > 0; }, 1000));
    EXPECT_FALSE(view->PrintBuffer()->Printing());
}

// Sends the keys as a reader's keyboard would and notes the page label after each. From page 1 of
// 3, PgDn three times gives 2, 3 and again 3, as there is no fourth; PgUp gives 2, Home 1 and End
// 3.
TEST(ViewerPrint, PreviewTurnsPagesWithTheKeysAndEscapeCloses)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    harness.Main->ShowTopic(4);
    ASSERT_TRUE(harness.Shows(view, 4));
    QStringList shownPages;
    QString zoom, zoomAfter;
    QString focus;
    int result = -1;
    bool asked = false;
    harness.Runner.Answer = [&](QDialog* dialog) {
        auto* preview = qobject_cast<TDlgPrintPreview*>(dialog);
        if (!preview)
            return int(mrCancel);
        asked = true;
        preview->resize(900, 700);
        preview->show();
        // Waits for the full three pages, since a key pressed while the document is still loading
        // would find no page to turn to.
        EXPECT_TRUE(WaitFor([&] { return preview->PageCount() == 3; }, 30000));
        QCoreApplication::processEvents();
        // (The window's focus is judged while the window lives.)
        if (QWidget* widget = preview->focusWidget())
            focus = QString::fromLatin1(widget->metaObject()->className())
                    + (preview->CBZoom->isAncestorOf(widget) ? QStringLiteral(" in CBZoom") : QString());
        zoom = preview->CBZoom->currentText();
        // The keys go where the window's focus is, as the reader's keyboard sends them.
        for (const Qt::Key key :
             {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End}) {
            // The focus is looked up anew for each key because a key may move it. Without a
            // focused widget the dialog itself gets the key.
            QTest::keyClick(preview->focusWidget() ? preview->focusWidget() : preview, key);
            shownPages << preview->TxtPage->text();
        }
        zoomAfter = preview->CBZoom->currentText();
        fwktest::savePng(settledGrab(preview), QStringLiteral("print-preview-last-page.png"));
        QTest::keyClick(preview->focusWidget() ? preview->focusWidget() : preview, Qt::Key_Escape);
        // The dialog's result means something only if Escape closed it. Still visible, it yields
        // -1, which no button returns, and the last check fails.
        result = preview->isVisible() ? -1 : preview->result();
        preview->hide();
        return result;
    };
    view->AcDaDruckvorschau->trigger();
    ASSERT_TRUE(WaitFor([&] { return asked; }, 60000));
    // The pages have the focus, not the zoom box: PgDn turns a page and leaves the zoom as it was.
    EXPECT_FALSE(focus.isEmpty());
    EXPECT_FALSE(focus.endsWith(QStringLiteral(" in CBZoom"))) << focus.toStdString();
    EXPECT_EQ(shownPages, (QStringList{QStringLiteral("Seite 2 von 3"), QStringLiteral("Seite 3 von 3"),
                                       QStringLiteral("Seite 3 von 3"), QStringLiteral("Seite 2 von 3"),
                                       QStringLiteral("Seite 1 von 3"), QStringLiteral("Seite 3 von 3")}));
    EXPECT_EQ(zoomAfter, zoom);
    // Escape closes it as "Schließen" does.
    EXPECT_EQ(result, int(mrCancel));
}

// Compares two ways to the same printout: from the preview, and directly from the window. Both
// must give the same text and the same number of sheets, and the preview must have shown that
// number too.
TEST(ViewerPrint, PrintFromThePreviewIsTextTitledAndSmall)
{
    // The sample help file's start topic, as a reader prints it from the preview.
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TPrintAnswers answers;
    answers.Resolution = 0;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("vorschau.pdf"));
    QString proposed;
    int previewPages = 0;
    harness.Runner.Answer = [&](QDialog* dialog) {
        if (auto* preview = qobject_cast<TDlgPrintPreview*>(dialog)) {
            // The preview enters itself into the same list that the answers use, so one comparison
            // covers the order of both dialogs.
            answers.Asked << QStringLiteral("Vorschau");
            EXPECT_TRUE(WaitFor([&] { return preview->PageCount() > 0; }, 30000));
            previewPages = preview->PageCount();
            // Ends the preview with its print button's result, upon which the viewer asks for the
            // printer; any cancelling result would leave the spy waiting.
            return int(mrOk); // "Drucken ..."
        }
        if (auto* print = qobject_cast<QPrintDialog*>(dialog))
            proposed = print->printer()->docName();
        return answers(dialog);
    };
    QSignalSpy finished(view, &TFrmHelpView::printFinished);
    view->AcDaDruckvorschau->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(answers.Asked, (QStringList{QStringLiteral("Vorschau"), QStringLiteral("QPrintDialog")}));
    // The dialog proposes the help file's title as the file's name.
    EXPECT_EQ(proposed, QStringLiteral("Testhilfe.pdf"));
    // (The page's own script renames it.)
    const QString pageTitle = EvalIn(view->TTETopic(), QStringLiteral("document.title")).toString();
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Title")),
              view->windowTitle() + QStringLiteral(": ") + pageTitle);
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QString::number(previewPages));
    const QString text = pdfText(answers.PdfFile);
    for (const char* word : {"Willkommen", "Ein Haus, zwei Häuser", "Absatz 59 mit etwas Text"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << ": " << text.toStdString();
    const qint64 size = QFileInfo(answers.PdfFile).size();
    EXPECT_LT(size, 100 * 1024);
    RecordProperty("preview_print_bytes", int(size));

    // The same printout as "Drucken" of the window.
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("drucken.pdf"));
    // Emptied so that the next printout is again the first one counted.
    finished.clear();
    view->PrintCurrentPage();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_EQ(pdfText(answers.PdfFile), text);
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QString::number(previewPages));
    const qint64 printedSize = QFileInfo(answers.PdfFile).size();
    std::cout << "[ Messung  ] Druck aus der Vorschau: " << size << " Bytes ("
              << QString::number(double(size) / printedSize, 'f', 2).toStdString() << " x Drucken), " << previewPages
              << " Seiten, " << text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size()
              << " Wörter im Text\n";
}

TEST(ViewerPrint, LargeTopicsPreviewAndPrintStayWithinBoundedMemory)
{
    // Hundreds of sheets (FWK_LARGE_TOPIC_KB=1970 measures a topic just inside the size limit).
    const int kilobytes = qEnvironmentVariableIntValue("FWK_LARGE_TOPIC_KB") > 0
                              ? qEnvironmentVariableIntValue("FWK_LARGE_TOPIC_KB")
                              : 500;
    TPrintFixture fixture;
    QString page = QStringLiteral("<html><head><title>Gross</title></head><body style=\"font-size:14px\">");
    // The size is counted in characters. At roughly 145 characters a paragraph, 500 KB make about
    // 3500 paragraphs, so the paragraph 1000 looked for at the end lies well inside the topic.
    for (int i = 0; page.size() < kilobytes * 1024; ++i)
        page += QStringLiteral("<p>Absatz %1 eines sehr langen Themas, mit genug Text für viele Zeilen und Seiten, "
                               "damit die Vorschau und der Druck Hunderte Blätter haben.</p>")
                    .arg(i);
    page += QStringLiteral("</body></html>");
    fixture.Pages.append({5, page});
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    QElapsedTimer clock;
    clock.start();
    harness.Main->ShowTopic(5);
    // Two minutes are allowed because a topic of this size takes far longer to load than the
    // others. The number alone is not enough: the page must also have stopped being busy.
    ASSERT_TRUE(WaitFor([&] { return view->AktTopic()->TopicNr() == 5 && !view->TTETopic()->Busy(); }, 120000));
    const qint64 showMs = clock.elapsed();
    // A slow load is no lost one.
    EXPECT_TRUE(harness.Runner.Texts.isEmpty()) << harness.Runner.Texts.join(QLatin1Char('|')).toStdString();

    // The most the viewer's own process, and it with the engine's processes, held during a step, in MB.
    struct TPeak {
        // The starting values are measured when the object is made. A constant one is therefore
        // the baseline, and a peak made later starts from the memory held at that moment and can
        // only rise.
        double Own = residentMB(QStringLiteral("self"));
        double Tree = treeResidentMB();
        qint64 Ms = 0;
    };
    const TPeak start;
    // Points to the step being measured. Between steps it is null and measure does nothing, so no
    // figure lands in the wrong step.
    TPeak* running = nullptr;
    auto measure = [&] {
        if (running) {
            running->Own = std::max(running->Own, residentMB(QStringLiteral("self")));
            running->Tree = std::max(running->Tree, treeResidentMB());
        }
    };
    QSignalSpy finished(view, &TFrmHelpView::printFinished);
    // Waits up to 15 minutes and takes a sample each time the condition is tested, so a short peak
    // between two tests goes unseen. The clock is started anew here, and Ms holds the time until
    // the condition held or the wait gave up.
    auto until = [&](TPeak& peak, const std::function<bool()>& done) {
        running = &peak;
        clock.restart();
        const bool ok = WaitFor(
            [&] {
                measure();
                return done();
            },
            900000);
        peak.Ms = clock.elapsed();
        running = nullptr;
        return ok;
    };

    // The baseline: "Drucken" of the same topic.
    TPrintAnswers answers;
    answers.Resolution = 0;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("drucken.pdf"));
    // A plain assignment would store a copy of the answers; the reference keeps the dialog working
    // on the object that the test sets and reads.
    harness.Runner.Answer = std::ref(answers);
    TPeak printed;
    view->PrintCurrentPage();
    ASSERT_TRUE(until(printed, [&] { return finished.count() == 1; }));
    // Taking the signal out also empties the spy, so the printout from the preview is counted from
    // 0 again.
    ASSERT_TRUE(finished.takeFirst().first().toBool());
    const QString printedPages = pdfInfo(answers.PdfFile, QStringLiteral("Pages"));

    // The preview, leafed through from the first sheet to the last, then "Drucken ..." in it.
    TPeak previewed, previewPrinted;
    int previewPages = 0;
    qint64 shownAfterMs = 0;
    bool closed = false;
    double leftByPreview = 0;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("vorschau.pdf"));
    harness.Runner.Answer = [&](QDialog* dialog) {
        auto* preview = qobject_cast<TDlgPrintPreview*>(dialog);
        if (!preview)
            return answers(dialog);
        shownAfterMs = clock.elapsed();
        preview->resize(900, 700);
        preview->show();
        EXPECT_TRUE(WaitFor([&] { return preview->PageCount() > 0; }, 30000));
        previewPages = preview->PageCount();
        QScrollBar* scroll = preview->PdfView->verticalScrollBar();
        // Goes from the top to the very end in eleven positions. Multiplying before dividing makes
        // the last one exactly the maximum: 50000 gives 0, 5000 and so on up to 50000.
        for (int step = 0; step <= 10; ++step) {
            scroll->setValue(scroll->maximum() * step / 10);
            // The picture itself is not used; grabbing until it is stable makes sure that the
            // sheets at this position have been drawn before the memory is read.
            settledGrab(preview->PdfView->viewport());
            // Sampled by hand because the waiting loop outside cannot test its condition while
            // this answer is running.
            measure();
        }
        // Both numbers come from one value, so the label must name the last sheet after scrolling
        // to the end.
        EXPECT_EQ(preview->TxtPage->text(), QStringLiteral("Seite %1 von %1").arg(previewPages));
        preview->hide();
        closed = true;
        // The starting point for judging the printout that follows, taken before the engine has
        // had time to give back what the preview used.
        leftByPreview = treeResidentMB();
        return int(mrOk);
    };
    view->AcDaDruckvorschau->trigger();
    ASSERT_TRUE(until(previewed, [&] { return closed; }));
    ASSERT_TRUE(until(previewPrinted, [&] { return finished.count() == 1; }));
    EXPECT_TRUE(finished.first().first().toBool());

    EXPECT_GT(previewPages, 150);
    // Direct printout, preview and printout from the preview must agree on the number of sheets; a
    // difference would mean that they were laid out differently.
    EXPECT_EQ(printedPages, QString::number(previewPages));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QString::number(previewPages));
    EXPECT_TRUE(pdfText(answers.PdfFile).contains(QStringLiteral("Absatz 1000 eines sehr langen Themas")));
    // The viewer draws only the sheets in view: it holds hardly more than it did. The engine lays the pages out
    // for the preview as for "Drucken" and keeps its own pages while the preview shows them: bounded, not growing
    // with the pages as the pictures of a whole printout did.
    for (const TPeak* peak : {&previewed, &previewPrinted})
        EXPECT_LT(peak->Own - start.Own, 500.0);
    // A wider limit than for the viewer alone, because the engine's processes hold the laid-out
    // pages during the preview.
    EXPECT_LT(previewed.Tree - start.Tree, 1000.0);
    // The engine gives the memory of the preview's pages back a while after the preview closed (sometimes only
    // after the next printout): printing from the preview is measured from where the preview left the processes,
    // and adds about what printing alone does.
    EXPECT_LT(previewPrinted.Tree - leftByPreview, (printed.Tree - start.Tree) * 1.5 + 100);
    auto figures = [&](const char* step, const TPeak& peak) {
        std::cout << "  " << step << ": " << peak.Ms << " ms, Viewer " << int(peak.Own) << " MB (+"
                  << int(peak.Own - start.Own) << "), mit der Seiten-Engine " << int(peak.Tree) << " MB (+"
                  << int(peak.Tree - start.Tree) << ")\n";
    };
    std::cout << "[ Messung  ] " << page.size() / 1024 << " KB Thema, " << previewPages << " Seiten, angezeigt nach "
              << showMs << " ms; vorher Viewer " << int(start.Own) << " MB, mit der Seiten-Engine " << int(start.Tree)
              << " MB; die Vorschau erschien nach " << shownAfterMs << " ms\n";
    figures("Drucken", printed);
    figures("Vorschau", previewed);
    figures("Drucken aus der Vorschau", previewPrinted);
    std::cout << "  nach der Vorschau: mit der Seiten-Engine " << int(leftByPreview) << " MB\n";
}

// Copies the whole region through the page's ordinary copy command and reads the system clipboard,
// so the way from page to clipboard is covered too. The test after this one asks the agent
// directly instead.
TEST(ViewerCopy, SelectionCopiedCleanWithoutCodesAndLeftAsItWas)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TOrvHTMLEdit* page = view->TTETopic();
    // Describes the selection as type, text and starting point. Taken before and after copying, it
    // shows whether the copy moved, shortened or dropped the reader's selection.
    const QString selection = QStringLiteral("(function(){var s=getSelection();return s.type+'|'+s.toString()+'|'+"
                                             "(s.anchorNode?s.anchorNode.nodeName:'')+s.anchorOffset;})()");
    EvalIn(page, QStringLiteral("var r=document.createRange();r.selectNodeContents(document.getElementById('main'));"
                                "getSelection().removeAllRanges();getSelection().addRange(r);"));
    const QString before = EvalIn(page, selection).toString();
    ASSERT_TRUE(before.startsWith(QStringLiteral("Range|")));

    // Emptied first, because HTML left there by an earlier copy would end the wait at once and be
    // judged in place of this one.
    QGuiApplication::clipboard()->clear();
    page->triggerPageAction(QWebEnginePage::Copy);
    ASSERT_TRUE(WaitFor(
        [] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data && data->hasHtml();
        },
        10000));
    // Fetched again after the wait, since a pointer got from the clipboard earlier may no longer
    // be valid once its content has changed.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString html = data->html();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"#\""))) << html.toStdString();
    // Looks for the opening of a link's code anywhere in the copy; the links themselves remain,
    // with "#" as their target.
    EXPECT_FALSE(html.contains(QStringLiteral("\u00B6[")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"\"")));
    // Compared without regard to case, since tag names may be written either way.
    for (const char* left : {"<script", "<object", "DivPopup", "Infotafel"})
        EXPECT_FALSE(html.contains(QString::fromUtf8(left), Qt::CaseInsensitive)) << left;
    EXPECT_TRUE(html.contains(QStringLiteral("font-size: 14px"))); // the page's styles come along
    EXPECT_TRUE(data->hasText());
    EXPECT_TRUE(data->text().contains(QStringLiteral("Verweis")));
    EXPECT_EQ(EvalIn(page, selection).toString(), before);

    // A selection that is not text copies an empty document.
    EvalIn(page, QStringLiteral("getSelection().collapse(document.getElementById('text'), 0)"));
    // The agent's object exists in its own script world, hence the last argument; in the page's
    // world the name would be unknown.
    const QVariantMap empty = EvalIn(page, QStringLiteral("ttxAgent.copyDocument()"), true).toMap();
    // The frame of the document is still written, only with nothing between the body tags, so
    // whoever takes the copy gets a well-formed document.
    EXPECT_TRUE(empty.value(QStringLiteral("html")).toString().contains(QStringLiteral("<body></body>")));
    EXPECT_EQ(empty.value(QStringLiteral("text")).toString(), QString());
}

namespace {

// Markup that a written copy can get wrong: escapes in text and values, a comment and raw text holding link
// markup, layers to leave out inside kept elements, a link's code in a later attribute, image map, SVG,
// pre-formatted text starting on a new line, void elements.
const char* const TrickyMain = R"JS(`
<p id="p1" title="a <b> &quot;c&quot; &amp; d &gt;">Eins &amp; zwei &lt;drei&gt;&nbsp;vier "f\u00FCnf" 'sechs'
<a id="a1" title="t" href="\u00B6[L2]\u00B6" class="k">Verweis <b>fett</b></a> und <a href="plain.html">frei</a>
<a href="\u00B6[nur">halb</a> <a href="x]\u00B6 \u00B6[y">verkehrt</a></p>
<!-- <a href="\u00B6[L1]\u00B6">auskommentiert</a> -->
<noscript><a href="\u00B6[L3]\u00B6">ohne Skripte</a></noscript>
<style>p > a[href] { color: red }</style>
<div id="outer" class="keep">vorn <div id="DivPopup">Schicht <script>var s = "</p>";</script></div> hinten
<span id="deep">tief <object data="x.png"><param name="p" value="1">Objekt</object> innen</span></div>
<div data-role="TopPanel">Tafel</div><div id="kept" title="ttx">bleibt</div>
<map name="m"><area id="ar" shape="rect" coords="0,0,1,1" href="\u00B6[L5]\u00B6"></map>
<p id="p2">Knopf <button id="b1" name="\u00B6[P#1]\u00B6">eins</button><button name="">zwei</button>
<img src="bild.png" alt="Bild"><br>Zeile</p>
<svg width="10" height="10"><a href="\u00B6[L6]\u00B6"><text x="1" y="9">s</text></a></svg>
<pre id="pre">
erste Zeile &lt;
zweite</pre>
<p id="p3">Schluss <a href="\u00B6[L7]\u00B6">letzter</a> Satz</p>
`)JS";

// The copy as the clone of the selection gives it once cleaned in the tree: the reference the copy written
// from the page's nodes must equal.
const char* const ClonedCopy = R"JS((function () {
  var markers = ['ttxinfo', 'toppanel', 'divpopup', 'divvshadow', 'divhshadow'];
  function clean(root) {
    root.querySelectorAll('script, object, div').forEach(function (el) {
      var hit = el.localName !== 'div' || Array.prototype.some.call(el.attributes, function (a) {
        var t = (a.name + ' ' + a.value).toLowerCase();
        return markers.some(function (m) { return t.indexOf(m) >= 0; });
      });
      if (hit && el.parentNode) el.parentNode.removeChild(el);
    });
  }
  var sel = getSelection(), box = document.createElement('DIV'), text = '';
  if (sel.type === 'Range')
    for (var i = 0; i < sel.rangeCount; ++i) box.appendChild(sel.getRangeAt(i).cloneContents());
  if (sel.type === 'Range') text = sel.toString();
  clean(box);
  box.querySelectorAll('a, area').forEach(function (a) {
    var h = a.getAttribute('href'), s = h === null ? -1 : h.indexOf('\u00B6[');
    if (s >= 0 && h.indexOf(']\u00B6', s + 2) >= 0) a.setAttribute('href', '#');
  });
  box.querySelectorAll('button').forEach(function (b) { if (b.getAttribute('name')) b.setAttribute('name', ''); });
  var head = document.head.cloneNode(true);
  clean(head);
  return { html: '<html><head>' + head.innerHTML + '</head><body>' + box.innerHTML + '</body></html>', text: text };
})())JS";

} // namespace

// Checks the agent's copy against a second, simpler way to the same result: the selection is
// cloned into a separate element, cleaned there and written out by the browser. Both must agree
// character for character, for ranges that begin and end in awkward places.
TEST(ViewerCopy, CopyWrittenFromThePageEqualsTheCleanedCloneForEverySelection)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TOrvHTMLEdit* page = view->TTETopic();
    // The sample markup is a script template literal, backticks included, so the script engine
    // resolves its escapes. The processing instruction is made by a call because the HTML parser
    // would turn such markup into a comment. It becomes the fourth child of "p3", index 3, where
    // two of the cases look for it.
    EvalIn(page, QStringLiteral("document.getElementById('main').innerHTML = %1;"
                                "var pi = document.createProcessingInstruction('ziel', 'daten');"
                                "document.getElementById('p3').appendChild(pi);"
                                "window.objectSettled = false; var o = document.querySelector('#deep object');"
                                "o.addEventListener('load', function () { window.objectSettled = 'load'; });"
                                "o.addEventListener('error', function () { window.objectSettled = 'error'; }); 1")
                     .arg(QString::fromUtf8(TrickyMain)));
    // The object's fallback text is shown only once its data failed to load, so the selections wait for that.
    QVariant settled;
    // The flag is false until one of the two events sets it to a non-empty text, which counts as
    // true. 400 rounds of 25 ms allow about ten seconds.
    for (int i = 0; i < 400 && !(settled = EvalIn(page, QStringLiteral("window.objectSettled"))).toBool(); ++i)
        QTest::qWait(25);
    ASSERT_TRUE(settled.toBool()) << "the object's data neither loaded nor failed";
    // Range ends by node paths: an element id, then child indexes.
    const QString select = QStringLiteral(
        "function at(path) { var n = document.getElementById(path[0]); for (var i = 1; i < path.length; ++i) "
        "n = n.childNodes[path[i]]; return n; }"
        "var r = document.createRange(); r.setStart(at(%1), %2); r.setEnd(at(%3), %4);"
        "getSelection().removeAllRanges(); getSelection().addRange(r); getSelection().type");
    struct TCase {
        const char* Name;
        const char* Start;
        int StartOffset;
        const char* End;
        // A negative offset means the end of the node, that is, its number of children, which only
        // the page knows.
        int EndOffset;
    };
    // Child indexes count the line breaks between elements as text nodes. In "main", 0 is the
    // first line break, 1 the paragraph "p1", 3 the comment, 5 the noscript element and 7 the
    // style, so changing the markup above shifts these paths. Offsets in a text count characters:
    // 3 to 12 in "Eins & zwei " selects "s & zwei ".
    const TCase cases[] = {
        {"the whole region", "['main']", 0, "['main']", -1},
        {"from the middle of a text to the middle of a link", "['p1', 0]", 5, "['p3', 1, 0]", 3},
        {"within one text", "['p1', 0]", 3, "['p1', 0]", 12},
        {"from inside a layer left out", "['DivPopup', 0]", 2, "['p2', 0]", 3},
        {"into an element holding a layer", "['p1', 0]", 0, "['deep', 1]", 1},
        {"out of an element holding a layer", "['deep', 0]", 2, "['p3']", 1},
        {"from a comment", "['main', 3]", 4, "['p2']", 2},
        {"inside raw text", "['main', 5, 0]", 2, "['main', 5, 0]", 9},
        {"from raw text on", "['main', 5, 0]", 2, "['p2', 1, 0]", 2},
        {"from a style's text on", "['main', 7, 0]", 3, "['p2', 1, 0]", 2},
        {"child offsets of the region", "['main']", 1, "['main']", 9},
        {"pre-formatted text cut", "['pre', 0]", 1, "['p3', 0]", 4},
        {"a link's text", "['a1', 0]", 0, "['a1', 1, 0]", 2},
        {"a processing instruction whole and cut", "['p3']", 2, "['p3']", 4},
        {"within a processing instruction", "['p3', 3]", 1, "['p3', 3]", 4},
        {"nothing", "['p1', 0]", 4, "['p1', 0]", 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Either the number itself or a script expression that lets the page count the children.
        const QString end = c.EndOffset >= 0 ? QString::number(c.EndOffset)
                                             : QStringLiteral("at(%1).childNodes.length").arg(QLatin1String(c.End));
        const QString type =
            EvalIn(page, select.arg(QLatin1String(c.Start)).arg(c.StartOffset).arg(QLatin1String(c.End)).arg(end))
                .toString();
        // The last case alone has both offsets at 4, in the same node, and so selects nothing; the
        // browser calls that a caret. The check also catches a path that failed to resolve.
        EXPECT_EQ(type, QLatin1String(c.StartOffset == 4 && c.EndOffset == 4 ? "Caret" : "Range"));
        const QVariantMap expected = EvalIn(page, QString::fromUtf8(ClonedCopy)).toMap();
        const QVariantMap copied = EvalIn(page, QStringLiteral("ttxAgent.copyDocument()"), true).toMap();
        // Two failed scripts would give two empty maps, and the comparisons below would then agree
        // on nothing.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(copied.value(QStringLiteral("html")).toString().toStdString(),
                  expected.value(QStringLiteral("html")).toString().toStdString());
        EXPECT_EQ(copied.value(QStringLiteral("text")).toString(), expected.value(QStringLiteral("text")).toString());
    }
    // What the whole region's copy keeps and drops, read directly.
    EvalIn(page, select.arg(QStringLiteral("['main']"))
                     .arg(0)
                     .arg(QStringLiteral("['main']"))
                     .arg(QStringLiteral("at(['main']).childNodes.length")));
    const QString html = EvalIn(page, QStringLiteral("ttxAgent.copyDocument().html"), true).toString();
    // The link code inside the comment stays, as it is text there and no link. "vorn  hinten" has
    // two blanks: those before and after the layer that was left out between them.
    for (const char* kept :
         {"<!-- <a href=\"\u00B6[L1]\u00B6\">auskommentiert</a> -->", "id=\"kept\"", "name=\"\">eins",
          "<area id=\"ar\" shape=\"rect\" coords=\"0,0,1,1\" href=\"#\">", "<?ziel daten?>",
          "title=\"t\" href=\"#\" class=\"k\"", "href=\"plain.html\"", "vorn  hinten"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(kept))) << kept;
    for (const char* dropped : {"Schicht", "Tafel", "Objekt", "var s", "headScript", "\u00B6[L2]", "\u00B6[L7]"})
        EXPECT_FALSE(html.contains(QString::fromUtf8(dropped))) << dropped;
}

// Shows the dialog directly, without the runner, and compares the size each text was given with
// the size it asks for. A wider substitute font raises the size asked for, so a layout with fixed
// sizes would fail here.
TEST(ViewerPrint, ChoiceDialogShowsItsTextsWhole)
{
    // Whatever font stands in for Tahoma, no line of the dialog is cut.
    TDlgPrint dialog;
    dialog.show();
    // The layout is applied while events are handled; sizes read before that could still be the
    // initial ones.
    QCoreApplication::processEvents();
    // The dialog may grow with its font but not shrink below 350 by 183.
    EXPECT_GE(dialog.width(), 350);
    EXPECT_GE(dialog.height(), 183);
    auto* info = dialog.findChild<QLabel*>(QStringLiteral("TxtInfo"));
    ASSERT_NE(info, nullptr);
    // The type of the list is spelled out because the label and the radio buttons are different
    // classes, from which no common pointer type would be deduced.
    for (QWidget* text : std::initializer_list<QWidget*>{info, dialog.RBOnlyCurrent, dialog.RBAllTopics}) {
        EXPECT_GE(text->width(), text->sizeHint().width()) << text->objectName().toStdString();
        EXPECT_GE(text->height(), text->sizeHint().height()) << text->objectName().toStdString();
    }
    fwktest::savePng(dialog.grab().toImage(), QStringLiteral("print-choice.png"));
    dialog.hide();
}
