// Tests of printing, the print preview and copying: the clean buffer document, pages in a PDF, the clipboard.
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/macros/macrocalls.h"
#include "helpviewer/macros/macrotable.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/dlgprint.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/printbuffer.h"

#include "tests/common/test_support.h"
#include "widgets/modalresults.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QWebEngineScript>

using namespace helpviewer;
using namespace hvtest;

namespace {

[[maybe_unused]] const bool printEngineReady = PrepareWebEngine();

// A topic page with a fixed banner, a scrolling main region, a collapsed section, a script, an object, an old
// pop-up layer, an info panel, a coded link and a button with a pop-up code.
QString printPage(int nr)
{
    return QStringLiteral(
               "<html><head><title>Seite %1</title><style>body { font-size: 14px }</style>"
               "<script>var headScript = 1;</script></head><body>"
               "<div id=\"banner\" style=\"position:absolute; top:0; height:40px; overflow:hidden\"><h1>Banner %1</h1></div>"
               "<div id=\"main\" style=\"position:absolute; overflow:auto; height:100px\">"
               "<p id=\"text\">Text %1 <a id=\"lk\" href=\"\u00B6[L2]\u00B6\">Verweis</a> "
               "<button id=\"Btn7\" name=\"\u00B6[P#1]\u00B6\">Knopf</button></p>"
               "<script>document.write('Geschrieben');</script><object data=\"image:x.png\"></object>"
               "<div id=\"divC%1\">Zugeklappt</div><div id=\"divE%1\" style=\"display:none\">Aufgeklappt %1</div>"
               "<div id=\"DivPopup\">Altes Fenster</div><DIV class=\"TTXINFO\">Infotafel</DIV>"
               "<p>Ende %1</p></div></body></html>")
        .arg(nr);
}

// Contents: "Kapitel" (no page) with topics 1, 2 and (below 2) 3; "Haus" (topic 4), a leaf whose page has three
// sheets of its own.
struct TPrintFixture : TViewerFixture {
    TPrintFixture()
    {
        Content = written([](TWriter& w) {
            w.WriteBoolean(false);
            w.WriteInteger(5);
            auto entry = [&w](int level, const QString& title, int topic) {
                w.WriteInteger(42);
                w.WriteInteger(level);
                w.WriteString(title);
                w.WriteInteger(topic);
                w.WriteInteger(-1);
                w.WriteBoolean(false);
                w.WriteBoolean(topic == 0);
            };
            entry(0, QStringLiteral("Kapitel"), 0);
            entry(1, QStringLiteral("Eins"), 1);
            entry(1, QStringLiteral("Zwei"), 2);
            entry(2, QStringLiteral("Drei"), 3);
            entry(0, QStringLiteral("Haus"), 4);
        });
        Pages = {{1, printPage(1)},
                 {2, printPage(2)},
                 {3, printPage(3)},
                 {4, QStringLiteral("<html><head><title>Haus</title></head><body><p>Blatt 1</p>"
                                    "<p style=\"page-break-before:always\">Blatt 2</p>"
                                    "<p style=\"page-break-before:always\">Blatt 3</p></body></html>")}};
    }
};

QString pdfInfo(const QString& file, const QString& key)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    info.waitForFinished(30000);
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).trimmed();
}

QTreeWidgetItem* contentsItem(TFrmHelpView* view, const QString& title)
{
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    const auto found = tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The runner's answers: the print dialog prints to a PDF file at screen resolution (the engine rasterises its
// pages at the printer's resolution), the topic choice takes the whole heading.
struct TPrintAnswers {
    QString PdfFile;
    bool AllTopics = true;
    bool CancelPrinter = false;
    QStringList Asked;

    int operator()(QDialog* dialog)
    {
        if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
            Asked << QStringLiteral("QPrintDialog");
            if (CancelPrinter)
                return QDialog::Rejected;
            QPrinter* printer = print->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(PdfFile);
            printer->setResolution(96);
            return QDialog::Accepted;
        }
        if (auto* choice = qobject_cast<TDlgPrint*>(dialog)) {
            Asked << QStringLiteral("DlgPrint");
            (AllTopics ? choice->RBAllTopics : choice->RBOnlyCurrent)->setChecked(true);
            return mrOk;
        }
        Asked << dialog->objectName();
        return mrCancel;
    }
};

} // namespace

TEST(ViewerPrint, HeadingPrintsItsTopicsOnePerPageCleanedAndExpanded)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TPrintAnswers answers;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("kapitel.pdf"));
    harness.Runner.Answer = [&answers](QDialog* dialog) { return answers(dialog); };
    QSignalSpy finished(view, &TFrmHelpView::printFinished);

    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    tree->setCurrentItem(contentsItem(view, QStringLiteral("Kapitel")));
    view->AcPrint->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(answers.Asked, (QStringList{QStringLiteral("DlgPrint"), QStringLiteral("QPrintDialog")}));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Title")), QStringLiteral("Testhilfe: Kapitel"));
    // The engine prints pictures of its pages: the first is kept to look at.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("48"),
                                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("1"), QStringLiteral("-singlefile"), answers.PdfFile,
                                                   fwktest::outputPath(QStringLiteral("print-chapter-page1"))});

    // The buffer: title, no scripts, objects or old layers, a break before the second and third banner only.
    TOrvHTMLEdit* buffer = view->PrintBuffer()->WBBuffer();
    // (Its page runs no scripts: it is read from the agent's world.)
    auto inBuffer = [buffer](const char* script) { return EvalIn(buffer, QString::fromUtf8(script), true); };
    EXPECT_EQ(inBuffer("document.title").toString(), QStringLiteral("Testhilfe: Kapitel"));
    EXPECT_EQ(inBuffer("document.querySelectorAll('script, object, #DivPopup, .TTXINFO').length").toInt(), 0);
    EXPECT_EQ(inBuffer("document.body.textContent.indexOf('Geschrieben')").toInt(), -1);
    EXPECT_EQ(inBuffer("Array.prototype.map.call(document.querySelectorAll('#banner'),"
                       "function (b) { return b.style.pageBreakBefore || '-'; }).join()")
                  .toString(),
              QStringLiteral("-,always,always"));
    // Sections print expanded; the regions flow.
    EXPECT_EQ(inBuffer("[getComputedStyle(document.getElementById('divC2')).display,"
                       "getComputedStyle(document.getElementById('divE2')).display,"
                       "getComputedStyle(document.querySelectorAll('#main')[1]).position].join()")
                  .toString(),
              QStringLiteral("none,block,relative"));
    EXPECT_EQ(inBuffer("document.querySelectorAll('#banner').length").toInt(), 3);
}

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
    EXPECT_FALSE(WaitFor([&] { return finished.count() > 0; }, 1000));
    EXPECT_FALSE(QFile::exists(answers.PdfFile));

    // "Only the selected topic": the shown one, titled with the window caption.
    answers.CancelPrinter = false;
    answers.AllTopics = false;
    answers.Asked.clear();
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("eins.pdf"));
    view->AcPrint->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Title")), view->windowTitle() + QStringLiteral(": Seite 1"));

    // A leaf of the contents prints its page without the choice.
    tree->setCurrentItem(contentsItem(view, QStringLiteral("Haus")));
    ASSERT_TRUE(harness.Shows(view, 4));
    answers.Asked.clear();
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("haus.pdf"));
    view->AcPrint->trigger();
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

TEST(ViewerPrint, PreviewShowsTheTopicsSheets)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    harness.Main->ShowTopic(4);
    ASSERT_TRUE(harness.Shows(view, 4));
    int pages = -1;
    bool asked = false;
    harness.Runner.Answer = [&](QDialog* dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
        if (!preview)
            return int(mrCancel);
        asked = true;
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("Druckvorschau"));
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        preview->resize(900, 700);
        preview->show();
        widget->updatePreview();
        widget->setViewMode(QPrintPreviewWidget::AllPagesView);
        QCoreApplication::processEvents();
        pages = widget->pageCount();
        fwktest::savePng(preview->grab().toImage(), QStringLiteral("print-preview.png"));
        preview->hide();
        return int(QDialog::Rejected);
    };
    view->AcDaDruckvorschau->trigger();
    ASSERT_TRUE(WaitFor([&] { return asked; }, 60000));
    EXPECT_EQ(pages, 3);
}

TEST(ViewerCopy, SelectionCopiedCleanWithoutCodesAndLeftAsItWas)
{
    TPrintFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TOrvHTMLEdit* page = view->TTETopic();
    const QString selection = QStringLiteral("(function(){var s=getSelection();return s.type+'|'+s.toString()+'|'+"
                                             "(s.anchorNode?s.anchorNode.nodeName:'')+s.anchorOffset;})()");
    EvalIn(page, QStringLiteral("var r=document.createRange();r.selectNodeContents(document.getElementById('main'));"
                                "getSelection().removeAllRanges();getSelection().addRange(r);"));
    const QString before = EvalIn(page, selection).toString();
    ASSERT_TRUE(before.startsWith(QStringLiteral("Range|")));

    QGuiApplication::clipboard()->clear();
    page->triggerPageAction(QWebEnginePage::Copy);
    ASSERT_TRUE(WaitFor([] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasHtml();
    }, 10000));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString html = data->html();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"#\""))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("\u00B6[")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"\"")));
    for (const char* left : {"<script", "<object", "DivPopup", "Infotafel"})
        EXPECT_FALSE(html.contains(QString::fromUtf8(left), Qt::CaseInsensitive)) << left;
    EXPECT_TRUE(html.contains(QStringLiteral("font-size: 14px"))); // the page's styles come along
    EXPECT_TRUE(data->hasText());
    EXPECT_TRUE(data->text().contains(QStringLiteral("Verweis")));
    EXPECT_EQ(EvalIn(page, selection).toString(), before);

    // A selection that is not text copies an empty document.
    EvalIn(page, QStringLiteral("getSelection().collapse(document.getElementById('text'), 0)"));
    const QVariantMap empty = EvalIn(page, QStringLiteral("ttxAgent.copyDocument()"), true).toMap();
    EXPECT_TRUE(empty.value(QStringLiteral("html")).toString().contains(QStringLiteral("<body></body>")));
    EXPECT_EQ(empty.value(QStringLiteral("text")).toString(), QString());
}
