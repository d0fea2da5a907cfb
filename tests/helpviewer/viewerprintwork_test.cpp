// Tests of a printout's work: a lost engine process, the status line with its cancel, the print dialog's choices
// on the pages, topics left out of a heading's printout; on a PDF file and on the private scheduler's queue.
#include "tests/helpviewer/printfixture.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/model/content.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/printbuffer.h"
#include "helpviewer/viewer/printpreview.h"

#include "tests/common/test_support.h"
#include "widgets/extdialog.h"
#include "tests/platform/cups_tools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QWebEnginePage>

#include <csignal>
#include <unistd.h>
#include <optional>

using namespace helpviewer;
using namespace hvtest;

namespace {

[[maybe_unused]] const bool printWorkEngineReady = PrepareWebEngine();

// Processor time a process has used so far, in milliseconds (0 when it is gone).
double processorMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // After the name in parentheses: the state, then nine fields before the user and system times.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// A process's start time in clock ticks since boot (0 when it is gone): with its number, it names the process
// even after the number is given to another.
qint64 processStart(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // After the name in parentheses: the state (a process that ended but was not yet reaped is gone), then the
    // start time as the twentieth field.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 && fields[0] != "Z" ? fields[19].toLongLong() : 0;
}

// The print service's process and every process it started, with their start times.
using TProcesses = QList<std::pair<QString, qint64>>;
TProcesses serviceProcesses(TFrmHelpView* view)
{
    TProcesses found;
    const qint64 service = view->PrintBuffer()->ServicePid();
    if (service <= 0)
        return found;
    for (const QString& pid : QStringList{QString::number(service)} + DescendantProcesses(service))
        found.append({pid, processStart(pid)});
    return found;
}

// The page processes of the print service, by process id: the engine's start processes (its children) start them.
QStringList serviceRenderers(TFrmHelpView* view)
{
    const qint64 service = view->PrintBuffer()->ServicePid();
    QStringList found = service > 0 ? DescendantProcesses(service) : QStringList();
    found.removeIf([service](const QString& pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong() == service;
    });
    return found;
}

// When the print service's work is ended: while it loads the document, as the pages are asked of it, or while its
// page process makes them.
enum TLossMoment { lmLoading, lmPagesAsked, lmMakingPages };
// What is ended: the service's page process, as an out-of-memory kill finds it, or the service itself.
enum TLossTarget { ltRenderer, ltService };

// Waits for the moment of the printout under way and ends the target then (only processes of the service this
// test's viewer started, named just before). False when the moment passed unseen or nothing was ended.
bool endServiceWork(TFrmHelpView* view, TLossMoment moment, TLossTarget target, TProcesses& seen)
{
    TPrintBuffer* buffer = view->PrintBuffer();
    const auto renderer = [&] { return serviceRenderers(view).value(0).toLongLong(); };
    // Once the page process works on it: its processor time has grown.
    const auto busy = [&](const std::function<bool()>& still) {
        const qint64 pid = renderer();
        const double start = processorMilliseconds(pid);
        return pid > 0 && WaitFor([&] { return processorMilliseconds(pid) - start >= 50 || !still(); }, 20000)
               && still();
    };
    if (moment == lmLoading) {
        if (!WaitFor([&] { return buffer->Printing() || (buffer->Working() && renderer() > 0); }, 120000)
            || !busy([&] { return buffer->Working() && !buffer->Printing(); }))
            return false;
    } else if (!WaitFor([&] { return buffer->Printing(); }, 120000)
               || (moment == lmMakingPages && !busy([&] { return buffer->Printing(); }))) {
        return false;
    }
    seen += serviceProcesses(view);
    const QStringList ended =
        target == ltService ? QStringList{QString::number(buffer->ServicePid())} : serviceRenderers(view);
    return !ended.isEmpty() && std::all_of(ended.begin(), ended.end(), [](const QString& pid) {
        return ::kill(pid_t(pid.toLongLong()), SIGKILL) == 0;
    });
}

// The texts of the messages shown, without the names the runner keeps of other dialogs.
QStringList messages(const TRecordingRunner& runner)
{
    QStringList texts = runner.Texts;
    texts.removeIf([](const QString& t) { return !t.contains(QLatin1Char(' ')); });
    return texts;
}

// What the reader is told when the pages' preparation ended under the printout ("Der Druck") or the preview.
QString lostMessage(const QString& work)
{
    return work
           + QStringLiteral(" wurde abgebrochen:\ndie Aufbereitung der Seiten wurde unerwartet beendet.\n\nSie "
                            "können es gleich noch einmal versuchen.");
}

bool told(const TRecordingRunner& runner, const QString& part)
{
    return std::any_of(runner.Texts.begin(), runner.Texts.end(), [&](const QString& t) { return t.contains(part); });
}

// The fixture with topic 4 of six sheets, "Blatt 1" to "Blatt 6", and topic 5 of some hundred sheets.
struct TPrintWorkFixture : TPrintFixture {
    TPrintWorkFixture()
    {
        Pages[3].second = sheetsPage(QStringLiteral("Sechs"), 6);
        Pages.append({5, longPage(200)});
    }
};

// A viewer on that fixture showing one of its topics, its dialogs answered by Answers, its printouts counted.
struct TPrintingViewer {
    TPrintWorkFixture Fixture;
    TViewerHarness Harness{Fixture};
    TFrmHelpView* View = nullptr;
    TPrintAnswers Answers;
    std::optional<QSignalSpy> Finished;

    // False when the topic does not come (the long one takes a while).
    bool Start(int topicNr)
    {
        if (!Harness.Start())
            return false;
        View = Harness.MainView();
        Harness.Runner.Answer = std::ref(Answers);
        Finished.emplace(View, &TFrmHelpView::printFinished);
        Harness.Main->ShowTopic(topicNr);
        return WaitFor([&] { return View->AktTopic()->TopicNr() == topicNr && !View->TTETopic()->Busy(); }, 120000);
    }
    // Waits for the printout asked for last to end; false when it does not.
    bool Ended()
    {
        return WaitFor([&] { return Finished->count() == 1; }, 60000);
    }
};

// The sheets' numbers in the order a PDF holds them ("Blatt n" on each).
QList<int> sheetOrder(const QString& file)
{
    QList<int> order;
    const QStringList pages = pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    const QRegularExpression sheet(QStringLiteral("Blatt (\\d+)"));
    for (const QString& page : pages)
        if (const QRegularExpressionMatch m = sheet.match(page); m.hasMatch())
            order << m.captured(1).toInt();
    return order;
}

} // namespace

TEST(ViewerPrintWork, ServiceLostAtAnyMomentIsToldAndTheViewerPrintsOnAndClosesCleanly)
{
    std::optional<TPrintingViewer> viewer(std::in_place);
    ASSERT_TRUE(viewer->Start(5));
    TViewerHarness& harness = viewer->Harness;
    TFrmHelpView* view = viewer->View;
    TPrintAnswers& answers = viewer->Answers;
    QSignalSpy& finished = *viewer->Finished;
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    const QString lostText = lostMessage(QStringLiteral("Der Druck"));
    TProcesses seen;

    // The long topic's printout loses its page process, as an out-of-memory kill ends it, or the service itself,
    // at each moment of the work; the next printout, the heading's three topics, comes whole from a new service.
    struct TCase {
        const char* Name;
        TLossMoment Moment;
        TLossTarget Target;
    };
    const TCase cases[] = {
        {"Seitenprozess, als die Seiten verlangt wurden", lmPagesAsked, ltRenderer},
        {"Seitenprozess beim Laden", lmLoading, ltRenderer},
        {"Seitenprozess beim Erstellen der Seiten", lmMakingPages, ltRenderer},
        {"Dienst, als die Seiten verlangt wurden", lmPagesAsked, ltService},
        {"Dienst beim Laden", lmLoading, ltService},
        {"Dienst beim Erstellen der Seiten", lmMakingPages, ltService},
    };
    int round = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ++round;
        harness.Runner.Texts.clear();
        finished.clear();
        answers.PdfFile = harness.Folder.filePath(QStringLiteral("verloren%1.pdf").arg(round));
        view->PrintCurrentPage();
        ASSERT_TRUE(endServiceWork(view, c.Moment, c.Target, seen));
        ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 30000));
        EXPECT_FALSE(finished.takeFirst().first().toBool());
        EXPECT_EQ(messages(harness.Runner), QStringList{lostText});
        EXPECT_FALSE(QFile::exists(answers.PdfFile));
        EXPECT_FALSE(view->PrintWorking());

        harness.Runner.Texts.clear();
        tree->setCurrentItem(contentsItem(view, QStringLiteral("Kapitel")));
        answers.PdfFile = harness.Folder.filePath(QStringLiteral("danach%1.pdf").arg(round));
        view->AcPrint->trigger();
        ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
        EXPECT_TRUE(finished.takeFirst().first().toBool()) << messages(harness.Runner).join('|').toStdString();
        EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("3"));
        seen += serviceProcesses(view);
    }

    // The same while the preview's pages are made: told, and no preview.
    bool previewShown = false;
    harness.Runner.Texts.clear();
    harness.Runner.Answer = [&](QDialog* dialog) {
        previewShown = previewShown || qobject_cast<TDlgPrintPreview*>(dialog);
        return answers(dialog);
    };
    view->AcDaDruckvorschau->trigger();
    ASSERT_TRUE(endServiceWork(view, lmMakingPages, ltRenderer, seen));
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 30000));
    EXPECT_EQ(messages(harness.Runner), QStringList{lostMessage(QStringLiteral("Die Druckvorschau"))});
    EXPECT_FALSE(previewShown);

    // The viewer shows its topics as before; the next preview and print work.
    harness.Main->ShowTopic(4);
    ASSERT_TRUE(harness.Shows(view, 4));
    int previewPages = 0;
    harness.Runner.Answer = [&](QDialog* dialog) {
        if (auto* preview = qobject_cast<TDlgPrintPreview*>(dialog)) {
            previewPages = preview->PageCount();
            return int(mrCancel);
        }
        return answers(dialog);
    };
    view->AcDaDruckvorschau->trigger();
    ASSERT_TRUE(WaitFor([&] { return previewPages > 0; }, 60000));
    EXPECT_EQ(previewPages, 6);
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("zuletzt.pdf"));
    finished.clear();
    view->PrintCurrentPage();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("6"));
    seen += serviceProcesses(view);

    // The viewer closes, and takes every process of its services with it.
    viewer.reset();
    EXPECT_TRUE(WaitFor(
        [&] {
            return std::none_of(seen.begin(), seen.end(),
                                [](const auto& process) { return processStart(process.first) == process.second; });
        },
        10000));
}

TEST(ViewerPrintWork, ServiceThatEndsOrSendsWhatIsNoMessageIsToldAndTheViewerPrintsOn)
{
    TPrintingViewer viewer;
    ASSERT_TRUE(viewer.Start(4));
    TViewerHarness& harness = viewer.Harness;
    TFrmHelpView* view = viewer.View;
    TPrintAnswers& answers = viewer.Answers;
    QSignalSpy& finished = *viewer.Finished;
    const std::unique_ptr<void, void (*)(void*)> realService(
        &viewer, [](void*) { TPrintBuffer::SetServiceProgram(QStringLiteral(TTXVIEWER_PATH)); });
    const QString lostText = lostMessage(QStringLiteral("Der Druck"));

    // Stand-ins for the service: what each writes to the viewer (kind, number and length of a message, then its
    // bytes), before it reads on or ends. The viewer's load is number 1.
    struct TCase {
        const char* Name;
        const char* Script; // nullptr: no program there
        bool Lost;
    };
    const TCase cases[] = {
        {"eine Nachricht, die nur der Dienst nimmt",
         R"(printf '\001\001\000\000\000\000\000\000\000'; exec cat >/dev/null)", true},
        {"eine unbekannte Nachricht", R"(printf '\011\001\000\000\000\000\000\000\000'; exec cat >/dev/null)", true},
        {"Seiten über 1 GiB", R"(printf '\005\001\000\000\000\001\000\000\100'; exec cat >/dev/null)", true},
        {"ein Titel über 1 MiB", R"(printf '\004\001\000\000\000\000\001\020\000'; exec cat >/dev/null)", true},
        {"endet mitten in einer Nachricht", R"(printf '\004\001\000\000\000\010\000\000\000Tit')", true},
        {"endet sofort", "exit 0", true},
        {"stürzt ab", "kill -SEGV $$", true},
        {"fehlt", nullptr, true},
        // An answer to another load is none: the printout waits, "Abbrechen" ends it.
        {"antwortet mit fremder Nummer", R"(printf '\004\143\000\000\000\003\000\000\000Alt'; exec cat >/dev/null)",
         false},
    };
    int round = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ++round;
        const QString program = harness.Folder.filePath(QStringLiteral("dienst%1.sh").arg(round));
        if (c.Script) {
            QFile script(program);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QByteArray("#!/bin/sh\n") + c.Script + '\n');
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        TPrintBuffer::SetServiceProgram(program);
        harness.Runner.Texts.clear();
        finished.clear();
        answers.PdfFile = harness.Folder.filePath(QStringLiteral("falsch%1.pdf").arg(round));
        view->PrintCurrentPage();
        if (c.Lost) {
            ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 30000));
            EXPECT_FALSE(finished.first().first().toBool());
            EXPECT_EQ(messages(harness.Runner), QStringList{lostText});
        } else {
            EXPECT_FALSE(WaitFor([&] { return finished.count() > 0; }, 1000))
                << messages(harness.Runner).join('|').toStdString();
            EXPECT_TRUE(view->PrintWorking());
            view->CancelPrintWork();
            EXPECT_TRUE(messages(harness.Runner).isEmpty()) << messages(harness.Runner).join('|').toStdString();
        }
        EXPECT_FALSE(view->PrintWorking());
        EXPECT_FALSE(QFile::exists(answers.PdfFile));
    }

    // The real service prints the next job whole.
    TPrintBuffer::SetServiceProgram(QStringLiteral(TTXVIEWER_PATH));
    finished.clear();
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("danach.pdf"));
    view->PrintCurrentPage();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("6"));
}

TEST(ViewerPrintWork, LongPrintShowsItsWorkCancelsAndARefusedClickIsTold)
{
    TPrintingViewer viewer;
    ASSERT_TRUE(viewer.Start(5));
    TViewerHarness& harness = viewer.Harness;
    TFrmHelpView* view = viewer.View;
    TPrintAnswers& answers = viewer.Answers;
    QSignalSpy& finished = *viewer.Finished;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("abgebrochen.pdf"));
    auto* status = view->findChild<QLabel*>(QStringLiteral("TxtPrintStatus"));
    auto* busy = view->findChild<QProgressBar*>(QStringLiteral("PbPrintBusy"));
    auto* cancel = view->findChild<QPushButton*>(QStringLiteral("BtnPrintCancel"));
    ASSERT_TRUE(status && busy && cancel);
    EXPECT_FALSE(view->statusBar()->isVisible());

    struct TCase {
        const char* Name;
        std::function<void()> Start;
        QString Working;
        QString Refused;
    };
    const TCase cases[] = {
        {"Drucken", [&] { view->AcPrint->trigger(); }, QStringLiteral("Der Druck wird vorbereitet ..."),
         QStringLiteral("Es wird gerade gedruckt.")},
        {"Druckvorschau", [&] { view->AcDaDruckvorschau->trigger(); },
         QStringLiteral("Die Druckvorschau wird vorbereitet ..."),
         QStringLiteral("Die Druckvorschau wird gerade vorbereitet.")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        harness.Runner.Texts.clear();
        finished.clear();
        answers.Asked.clear();
        c.Start();
        // The status line shows the work while it goes on, with a bar that moves and a way out.
        ASSERT_TRUE(view->PrintWorking());
        EXPECT_TRUE(view->statusBar()->isVisible());
        EXPECT_EQ(status->text(), c.Working);
        EXPECT_TRUE(busy->isVisible() && busy->maximum() == 0);
        EXPECT_TRUE(cancel->isVisible() && cancel->text() == QStringLiteral("Abbrechen"));
        ASSERT_TRUE(WaitFor([&] { return view->PrintBuffer()->Working(); }, 60000));
        fwktest::savePng(view->grab().toImage(), QStringLiteral("print-work-%1.png").arg(QLatin1String(c.Name)));

        // Another print or preview meanwhile is refused, and the reader is told why.
        for (QAction* again : {view->AcPrint, view->AcDaDruckvorschau})
            again->trigger();
        EXPECT_EQ(messages(harness.Runner), QStringList(2, c.Refused
                                                               + QStringLiteral("\n\nBitte warten Sie, bis das "
                                                                                "fertig ist, oder klicken Sie\n"
                                                                                "in der Statuszeile auf "
                                                                                "\"Abbrechen\".")));
        EXPECT_EQ(answers.Asked.count(QStringLiteral("QPrintDialog")), c.Name == QStringLiteral("Drucken") ? 1 : 0);

        // "Abbrechen" ends it: nothing is printed or shown, the line goes.
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(view->PrintWorking());
        EXPECT_FALSE(view->statusBar()->isVisible());
        EXPECT_FALSE(WaitFor([&] { return finished.count() > 1 || QFile::exists(answers.PdfFile); }, 3000));
        EXPECT_EQ(answers.Asked.count(QStringLiteral("Vorschau")), 0);
    }

    // The next printout runs to its end.
    harness.Main->ShowTopic(4);
    ASSERT_TRUE(harness.Shows(view, 4));
    finished.clear();
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("danach.pdf"));
    view->PrintCurrentPage();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("6"));
    EXPECT_FALSE(view->statusBar()->isVisible());
}

TEST(ViewerPrintWork, DialogOffersWhatReachesTheFileARangeOutsideIsToldAndOnePastTheEndPrintsWhatIsThere)
{
    TPrintingViewer viewer;
    ASSERT_TRUE(viewer.Start(4));
    TViewerHarness& harness = viewer.Harness;
    TFrmHelpView* view = viewer.View;
    QSignalSpy& finished = *viewer.Finished;
    TDialogChoices choices;
    harness.Runner.Answer = [&choices](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        return print ? choices(print) : int(mrCancel);
    };

    // Pages 2 to 5, last first: the file holds them so. Copies, grey print and odd or even pages a file does not
    // hold, nor the page list this dialog refuses: none is offered.
    choices.PdfFile = harness.Folder.filePath(QStringLiteral("umgekehrt.pdf"));
    choices.FromPage = 2;
    choices.ToPage = 5;
    choices.Reverse = true;
    view->PrintCurrentPage();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool()) << messages(harness.Runner).join('|').toStdString();
    EXPECT_EQ(sheetOrder(choices.PdfFile), (QList<int>{5, 4, 3, 2}));
    EXPECT_EQ(choices.NotOffered, (QStringList{"pagesRadioButton", "copies", "collate", "grayscale", "pageSetCombo"}));
    EXPECT_EQ(choices.PropertyTabs, QStringList{QStringLiteral("tabPage")});
    {
        // The file is one whole, of the form every reader takes.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {choices.PdfFile});
        info.waitForFinished(30000);
        EXPECT_EQ(QString::fromUtf8(info.readAllStandardError()), QString());
    }
    EXPECT_EQ(pdfInfo(choices.PdfFile, QStringLiteral("Pages")), QStringLiteral("4"));

    // A range past the end of six pages: those of it there are, without a word; none of them, told and no file.
    const auto printRange = [&](int From, int To, const QString& File) {
        harness.Runner.Texts.clear();
        finished.clear();
        choices = TDialogChoices();
        choices.PdfFile = harness.Folder.filePath(File);
        choices.FromPage = From;
        choices.ToPage = To;
        view->PrintCurrentPage();
        return WaitFor([&] { return finished.count() == 1; }, 60000) && finished.first().first().toBool();
    };
    EXPECT_TRUE(printRange(5, 99, QStringLiteral("bis-99.pdf"))) << messages(harness.Runner).join('|').toStdString();
    EXPECT_EQ(messages(harness.Runner), QStringList());
    EXPECT_EQ(sheetOrder(choices.PdfFile), (QList<int>{5, 6}));
    EXPECT_FALSE(printRange(8, 9, QStringLiteral("ausserhalb.pdf")));
    EXPECT_EQ(messages(harness.Runner), QStringList{QStringLiteral("Das Dokument hat nur 6 Seiten, die Seiten 8-9 gibt "
                                                                   "es darin nicht. Es wurde nichts gedruckt.")});
    EXPECT_FALSE(QFile::exists(choices.PdfFile));
}

TEST(ViewerPrintWork, HeadingsPrintoutNamesTheTopicsLeftOut)
{
    // "Kapitel" holds topic 1, topic 2 whose page is too large to show, topic 3 and topic 5 without page.
    TPrintFixture fixture;
    fixture.Content = contentsStream({{0, QStringLiteral("Kapitel"), 0},
                                      {1, QStringLiteral("Eins"), 1},
                                      {1, QStringLiteral("Zwei"), 2},
                                      {1, QStringLiteral("Drei"), 3},
                                      {1, QStringLiteral("Fünf"), 5},
                                      {0, QStringLiteral("Haus"), 4}});
    QString huge = QStringLiteral("<html><body>");
    while (huge.size() < 3 * 1024 * 1024)
        huge += QStringLiteral("<p>Sehr lange Seite mit vielen gleichen Absaetzen.</p>");
    fixture.Pages[1].second = huge + QStringLiteral("</body></html>");
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TPrintAnswers answers;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("kapitel.pdf"));
    harness.Runner.Answer = std::ref(answers);
    QSignalSpy finished(view, &TFrmHelpView::printFinished);

    QStringList order;
    harness.Runner.Answer = [&](QDialog* dialog) {
        order << (qobject_cast<QPrintDialog*>(dialog)    ? QStringLiteral("Druckdialog")
                  : qobject_cast<TExtDlgWindow*>(dialog) ? QStringLiteral("Meldung")
                                                         : dialog->objectName());
        return answers(dialog);
    };
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    tree->setCurrentItem(contentsItem(view, QStringLiteral("Kapitel")));
    harness.Runner.Texts.clear();
    view->AcPrint->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    const QString size = QLocale(QLocale::German).toString(qint64(fixture.Pages[1].second.toUtf8().size()));
    // Told before the print dialog, as the display tells of each.
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("DlgPrint"), QStringLiteral("Meldung"), QStringLiteral("Druckdialog")}));
    EXPECT_EQ(messages(harness.Runner),
              QStringList{QStringLiteral("Diese Themen fehlen im Ausdruck:\n\nDie Seite des Themas \"Zweites Thema\"\n"
                                         "ist mit %1 Bytes zu groß zum Anzeigen\n(höchstens 2.097.152 Bytes).\n\n"
                                         "Die Seite des Themas \"Ohne Seite\"\nfehlt in der Hilfe-Datei.")
                              .arg(size)});
    EXPECT_EQ(pdfInfo(answers.PdfFile, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString text = pdfText(answers.PdfFile);
    EXPECT_TRUE(text.contains(QStringLiteral("Banner 1")) && text.contains(QStringLiteral("Banner 3")));

    // A heading whose every page is left out prints nothing.
    finished.clear();
    harness.Runner.Texts.clear();
    order.clear();
    auto* nothing = new QTreeWidgetItem(tree);
    nothing->setText(0, QStringLiteral("Leer"));
    TContentItem* five = harness.Main->Model.Content.FindItem(harness.Main->Model.Topics.GetTopic(5));
    ASSERT_NE(five, nullptr);
    auto* child = new QTreeWidgetItem(nothing);
    child->setData(0, Qt::UserRole, QVariant::fromValue<void*>(five));
    tree->setCurrentItem(nothing);
    view->AcPrint->trigger();
    EXPECT_EQ(order, (QStringList{QStringLiteral("DlgPrint"), QStringLiteral("Meldung")}));
    EXPECT_TRUE(told(harness.Runner, QStringLiteral("Es bleibt nichts zu drucken.")));
    EXPECT_FALSE(WaitFor([&] { return finished.count() > 0; }, 1000));
}

TEST(ViewerPrintWork, ContentsEntryWhosePageCannotShowLeavesTheShownTopicMarkedForPrint)
{
    TPrintFixture fixture;
    fixture.Content = contentsStream(
        {{0, QStringLiteral("Eins"), 1}, {0, QStringLiteral("Fünf"), 5}, {0, QStringLiteral("Haus"), 4}});
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    TPrintAnswers answers;
    answers.PdfFile = harness.Folder.filePath(QStringLiteral("gezeigt.pdf"));
    harness.Runner.Answer = std::ref(answers);
    QSignalSpy finished(view, &TFrmHelpView::printFinished);

    // The reader clicks the entry of a topic without page: told, and the tree marks the topic shown once more.
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    view->ShowContent();
    QTreeWidgetItem* five = contentsItem(view, QStringLiteral("Fünf"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(five).center());
    ASSERT_TRUE(WaitFor([&] { return told(harness.Runner, QStringLiteral("fehlt in der Hilfe-Datei.")); }, 10000));
    EXPECT_TRUE(WaitFor([&] { return tree->currentItem() == contentsItem(view, QStringLiteral("Eins")); }, 5000));
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{contentsItem(view, QStringLiteral("Eins"))});
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);

    // "Drucken" prints what is shown and marked.
    view->AcPrint->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(pdfText(answers.PdfFile).contains(QStringLiteral("Banner 1")));
}

// On the private scheduler's queue "FWK-Test" (ctest starts it; it writes every job into one file).

TEST(ViewerCupsQueue, LostEngineMidPrintSendsNothingAndTheNextJobArrivesWhole)
{
    ASSERT_FALSE(qEnvironmentVariable("CUPS_SERVER").isEmpty())
        << "CUPS_SERVER fehlt: diese Tests laufen über ctest (Fixture fwk_cupsd)";
    TPrintingViewer viewer;
    ASSERT_TRUE(viewer.Start(5));
    TViewerHarness& harness = viewer.Harness;
    TFrmHelpView* view = viewer.View;
    QSignalSpy& finished = *viewer.Finished;
    viewer.Answers.Queue = cupstools::QueueName;
    const size_t jobsBefore = cupstools::queuedJobs().size();

    view->PrintCurrentPage();
    TProcesses seen;
    ASSERT_TRUE(endServiceWork(view, lmMakingPages, ltRenderer, seen));
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 30000));
    EXPECT_TRUE(told(harness.Runner, QStringLiteral("Der Druck wurde abgebrochen:")));
    EXPECT_EQ(cupstools::queuedJobs().size(), jobsBefore);

    // The six sheets arrive whole, as one job.
    harness.Main->ShowTopic(4);
    ASSERT_TRUE(harness.Shows(view, 4));
    finished.clear();
    view->PrintCurrentPage();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    const QString title = view->windowTitle() + QStringLiteral(": Sechs");
    ASSERT_TRUE(cupstools::finishedJob(title));
    EXPECT_EQ(cupstools::queuedJobs().size(), jobsBefore + 1);
    EXPECT_EQ(sheetOrder(cupstools::arrivedFile()), (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST(ViewerCupsQueue, DialogChoicesReachTheJobAndARangeOutsideSendsNone)
{
    ASSERT_FALSE(qEnvironmentVariable("CUPS_SERVER").isEmpty())
        << "CUPS_SERVER fehlt: diese Tests laufen über ctest (Fixture fwk_cupsd)";
    TPrintingViewer viewer;
    ASSERT_TRUE(viewer.Start(4));
    TViewerHarness& harness = viewer.Harness;
    TFrmHelpView* view = viewer.View;
    QSignalSpy& finished = *viewer.Finished;
    TDialogChoices choices;
    harness.Runner.Answer = [&choices](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        return print ? choices(print) : int(mrCancel);
    };
    const QString title = view->windowTitle() + QStringLiteral(": Sechs");

    // The odd pages of 2 to 5, last first; in grey, four pages a sheet and a priority of its own, which the queue
    // does.
    choices.FromPage = 2;
    choices.ToPage = 5;
    choices.PageSet = 1;
    choices.Reverse = true;
    choices.Grey = true;
    choices.PagesPerSheet = 2; // "4 (2x2)"
    choices.JobPriority = 70;
    const size_t jobsBefore = cupstools::queuedJobs().size();
    view->PrintCurrentPage();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.first().first().toBool()) << messages(harness.Runner).join('|').toStdString();
    // (Collation shows with more than one copy.)
    EXPECT_EQ(choices.NotOffered, (QStringList{"pagesRadioButton", "collate"}));
    EXPECT_EQ(choices.PropertyTabs, (QStringList{"tabPage", "QCupsJobWidget", "cupsPropertiesPage"}));
    ASSERT_TRUE(cupstools::finishedJob(title));
    EXPECT_EQ(sheetOrder(cupstools::arrivedFile()), (QList<int>{5, 3}));
    const QMap<QString, QString> options = cupstools::jobOptions(title);
    EXPECT_EQ(options.value(QStringLiteral("number-up")), QStringLiteral("4"));
    EXPECT_EQ(options.value(QStringLiteral("job-priority")), QStringLiteral("70"));
    EXPECT_EQ(options.value(QStringLiteral("print-color-mode")), QStringLiteral("monochrome"));

    // Pages 8 to 9 of six: told, and no job.
    harness.Runner.Texts.clear();
    finished.clear();
    choices = TDialogChoices();
    choices.FromPage = 8;
    choices.ToPage = 9;
    view->PrintCurrentPage();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_TRUE(told(harness.Runner, QStringLiteral("Das Dokument hat nur 6 Seiten, die Seiten 8-9 gibt es darin "
                                                    "nicht. Es wurde nichts gedruckt.")));
    EXPECT_EQ(cupstools::queuedJobs().size(), jobsBefore + 1);
}

TEST(ViewerCupsQueue, HeadingWithTopicsLeftOutArrivesWithTheOthers)
{
    ASSERT_FALSE(qEnvironmentVariable("CUPS_SERVER").isEmpty())
        << "CUPS_SERVER fehlt: diese Tests laufen über ctest (Fixture fwk_cupsd)";
    // "Kapitel" holds topic 1, topic 5 without page and topic 3.
    TPrintFixture fixture;
    fixture.Content = contentsStream({{0, QStringLiteral("Kapitel"), 0},
                                      {1, QStringLiteral("Eins"), 1},
                                      {1, QStringLiteral("Fünf"), 5},
                                      {1, QStringLiteral("Drei"), 3}});
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TPrintAnswers answers;
    answers.Queue = cupstools::QueueName;
    harness.Runner.Answer = std::ref(answers);
    QSignalSpy finished(view, &TFrmHelpView::printFinished);
    view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"))->setCurrentItem(contentsItem(view, "Kapitel"));
    view->AcPrint->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(told(harness.Runner, QStringLiteral("Diese Themen fehlen im Ausdruck:\n\nDie Seite des Themas "
                                                    "\"Ohne Seite\"\nfehlt in der Hilfe-Datei.")));
    ASSERT_TRUE(cupstools::finishedJob(QStringLiteral("Testhilfe: Kapitel")));
    const QString arrived = cupstools::arrivedFile();
    EXPECT_EQ(pdfInfo(arrived, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString text = pdfText(arrived);
    EXPECT_TRUE(text.contains(QStringLiteral("Banner 1")) && text.contains(QStringLiteral("Banner 3")))
        << text.toStdString();
}
