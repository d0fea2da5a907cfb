// Benchmarks of the viewer: a link click in a long page to the new page on screen, a pop-up click to its visible
// layer, a 50-topic chapter and a 2-page topic printed to PDF, and copying a 1-MB selection.
#include "foundation/filer.h"
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/dlgprint.h"
#include "helpviewer/viewer/helpview.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include "bench/bench_runs.h"

#include <zip.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTreeWidget>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QWebEngineView>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Topic numbers are derived from this count: 2 to 51 are the chapter, ChapterTopics + 2 = 52 is
// the long text for copying and ChapterTopics + 3 = 53 the two sheets for printing. Changing it
// moves the last two, so benchmarks must address them through the constant and not by number.
constexpr int ChapterTopics = 50;

// Turns a sequence of writer calls into the bytes of one archive entry. The callback writes
// through a TWriter into a buffer that fills data.
QByteArray filed(const std::function<void(TWriter&)>& write)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer, 1024);
        write(writer);
        // Without the flush, the tail of the entry could still sit in the writer when data is
        // returned. The inner block also ends the writer while the buffer beneath it still exists.
        writer.FlushBuffer();
    }
    return data;
}

// One window class, one topic whose page has 2,000 paragraphs and 500 links to itself.
bool writeHelpFile(const QString& path)
{
    // Holds the bytes of every entry until the archive is closed. The zip sources made below only
    // point into these arrays, so the list must not be changed or destroyed before zip_close has
    // written the file.
    QList<QPair<QString, QByteArray>> entries;
    entries.append({QStringLiteral("Options.data"), filed([](TWriter& w) {
                        w.WriteString(QStringLiteral("@@TTD@@"));
                        w.WriteInteger(1);
                        // Seven strings in a row, of which only the first carries text; the other
                        // six are written empty to keep their places. The values have no names in
                        // these calls, so here and in the entries below their order and number are
                        // what tells them apart.
                        for (int i = 0; i < 7; ++i)
                            w.WriteString(i == 0 ? QStringLiteral("Messhilfe") : QString());
                        w.WriteBoolean(false);
                        w.WriteBoolean(false);
                        w.WriteInteger(0);
                    })});
    // A single zero, used as the whole content of the three entries that have nothing to list.
    const QByteArray none = filed([](TWriter& w) { w.WriteInteger(0); });
    entries.append({QStringLiteral("Macros.data"), filed([](TWriter& w) {
                        w.WriteInteger(0);
                        w.WriteInteger(0);
                    })});
    entries.append({QStringLiteral("Keywords.data"), none});
    entries.append({QStringLiteral("ALinks.data"), none});
    entries.append({QStringLiteral("Buttons.data"), none});
    // Contents: a heading over the 50 chapter topics (2 .. 51).
    entries.append({QStringLiteral("content.data"), filed([](TWriter& w) {
                        w.WriteBoolean(false);
                        // The count comes before the entries and must match the calls below: one
                        // heading and 50 topics give 51.
                        w.WriteInteger(1 + ChapterTopics);
                        // Writes one line of the contents tree. Topic 0 stands for a heading
                        // without a page of its own, and only then is the last flag true.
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
                        // The titles count from 1 and the topics from 2: i = 0 gives "Thema 1" for
                        // topic 2, i = 49 gives "Thema 50" for topic 51. The page texts built
                        // further down number themselves the same way.
                        for (int i = 0; i < ChapterTopics; ++i)
                            entry(1, QStringLiteral("Thema %1").arg(i + 1), i + 2);
                    })});
    // One pop-up style with title and shadow, shown at once; one pop-up text.
    entries.append({QStringLiteral("Popups.data"), filed([](TWriter& w) {
                        w.WriteBoolean(true);
                        for (int v : {0, 200, 100, 0, 0, 0xFF8000})
                            w.WriteInteger(v);
                        w.WriteBoolean(true);
                        for (int v : {0x404040, 50, 5, 6})
                            w.WriteInteger(v);
                        w.WriteBoolean(false);
                        w.WriteString(QString());
                        w.WriteString(QStringLiteral("border:1px solid black; background-color:#ffffc0;"));
                        w.WriteString(QStringLiteral("font-weight:bold;"));
                        w.WriteString(QString());
                        for (int v : {2, 8, 4})
                            w.WriteInteger(v);
                        w.WriteBoolean(false);
                        w.WriteBoolean(true);
                        // One pop-up text follows the style. The link in topic 1 names it as P#1.
                        w.WriteInteger(1);
                        w.WriteBoolean(false);
                        w.WriteString(QStringLiteral("<b>Hinweis</b> mit etwas Text für die Messung."));
                        w.WriteInteger(0);
                        w.WriteString(QStringLiteral("Titel"));
                        w.WriteBoolean(false);
                    })});
    entries.append({QStringLiteral("Windows.data"), filed([](TWriter& w) {
                        w.WriteBoolean(true);
                        w.WriteInteger(0);
                        w.WriteString(QStringLiteral("Haupt"));
                        w.WriteString(QString());
                        for (int v : {10, 20, 900, 600})
                            w.WriteInteger(v);
                        for (bool b : {false, true, false, true, true, true, true, false, true})
                            w.WriteBoolean(b);
                        w.WriteInteger(0);
                        w.WriteInteger(250);
                        w.WriteInteger(6);
                        w.WriteString(QString());
                        w.WriteString(QString());
                        for (bool b : {false, false, false})
                            w.WriteBoolean(b);
                        for (int i = 0; i < 3; ++i)
                            w.WriteString(QString());
                        for (int v : {0, 0, 0, 0})
                            w.WriteInteger(v);
                        w.WriteInteger(-1);
                        for (bool b : {false, false, false})
                            w.WriteBoolean(b);
                        w.WriteInteger(0);
                        w.WriteBoolean(false);
                    })});
    // Topic 1: 2,000 paragraphs, 500 links to itself and a pop-up link; topics 2 .. 51: the chapter, each a
    // banner and a few paragraphs; topic 52: about one megabyte of text for copying.
    entries.append({QStringLiteral("Topics.data"), filed([](TWriter& w) {
                        // The count must equal the number of rounds of the loop: 1 to 53, so one
                        // record for each page stored under topics. Topic 3, for example, is
                        // written as number 3, name "t3" and the value 300.
                        w.WriteInteger(ChapterTopics + 3);
                        for (int nr = 1; nr <= ChapterTopics + 3; ++nr) {
                            w.WriteInteger(nr);
                            w.WriteString(QStringLiteral("t%1").arg(nr));
                            w.WriteInteger(100 * nr);
                            w.WriteString(QStringLiteral("Thema %1").arg(nr));
                            w.WriteInteger(0);
                            for (int v : {0, 0, 0, -1, -1})
                                w.WriteInteger(v);
                        }
                        w.WriteInteger(1);
                        w.WriteBoolean(false);
                    })});
    // The id "pp" is what the pop-up benchmark looks up to send its click to, so the two must
    // change together.
    QString page = QStringLiteral("<html><body><p><a id=\"pp\" href=\"\u00B6[P#1]\u00B6\">Hinweis</a></p>");
    for (int i = 0; i < 2000; ++i) {
        page += QStringLiteral("<p>Absatz %1 mit etwas Text, damit die Seite lang genug wird.").arg(i);
        // The first 500 paragraphs get the ids k0 to k499. The link benchmark counts through
        // exactly this range, and because the links lead back to topic 1, the same ids exist again
        // after each click.
        if (i < 500)
            page += QStringLiteral(" <a id=\"k%1\" href=\"\u00B6[L1]\u00B6\">Link %1</a>").arg(i);
        page += QStringLiteral("</p>");
    }
    // The entry name contains a single backslash as its separator, as do the names of the other
    // topics. The text is stored as UTF-8 because the link marks and umlauts lie outside ASCII.
    entries.append({QStringLiteral("topics\\1.html"), (page + QStringLiteral("</body></html>")).toUtf8()});
    for (int i = 0; i < ChapterTopics; ++i) {
        // The title and the heading share the placeholder %1, so one arg call fills both. The
        // absolutely positioned banner and main area give the print run a layout with separate
        // layers instead of plain flowing text.
        QString topic = QStringLiteral("<html><head><title>Thema %1</title><style>body { font-family: serif }</style>"
                                       "</head><body><div id=\"banner\" style=\"position:absolute\"><h1>Thema %1</h1>"
                                       "</div><div id=\"main\" style=\"position:absolute; overflow:auto\">")
                            .arg(i + 1);
        for (int p = 0; p < 12; ++p)
            topic += QStringLiteral("<p>Absatz %1 des Themas mit einem Satz, der eine Zeile füllt.</p>").arg(p);
        entries.append(
            {QStringLiteral("topics\\%1.html").arg(i + 2), (topic + QStringLiteral("</div></body></html>")).toUtf8()});
    }
    QString big = QStringLiteral("<html><body><div id=\"main\">");
    // The size counts UTF-16 units of the markup, not only the visible text. The loop ends with
    // the first paragraph that reaches 1,000,000, so the page is slightly longer than that and the
    // selected text is shorter.
    while (big.size() < 1000000)
        big += QStringLiteral("<p>Ein Absatz mit Text zum Kopieren, <a href=\"\u00B6[L1]\u00B6\">ein Link</a> und "
                              "<b>fette</b> Wörter, damit die Auswahl wie eine echte aussieht.</p>");
    entries.append({QStringLiteral("topics\\%1.html").arg(ChapterTopics + 2),
                    (big + QStringLiteral("</div></body></html>")).toUtf8()});
    // Topic 53: two sheets of text for printing.
    QString sheets = QStringLiteral("<html><head><title>Zwei Seiten</title></head><body style=\"font-size:14px\">");
    for (int i = 1; i <= 40; ++i)
        sheets += QStringLiteral("<p>Absatz %1 einer Seite, die auf zwei Blätter gedruckt wird.</p>").arg(i);
    entries.append({QStringLiteral("topics\\%1.html").arg(ChapterTopics + 3),
                    (sheets + QStringLiteral("</body></html>")).toUtf8()});

    int error = 0;
    // ZIP_TRUNCATE drops the content of an archive already at this path, so no old entries mix
    // with the new ones.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 tells libzip not to free the buffer, which stays owned by the
        // entries list. libzip reads it only when the archive is closed.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over a source only when adding it succeeds. After a failure it
            // still belongs to the caller and has to be freed here, and the archive is then
            // discarded without writing anything.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // The actual writing happens in zip_close, so a full disk or an unwritable path shows up here
    // and not while the entries are added.
    return zip_close(archive) == 0;
}

bool waitFor(const std::function<bool()>& condition)
{
    // Gives up after 30 seconds. The condition is tested before the first round of events, so one
    // that already holds returns at once without running any handler.
    QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Page loads, script answers and signals arrive only through the event loop, so a plain
        // sleep would never see them. The call does not wait for new events: it returns when none
        // are pending, and the condition is looked at again with little delay.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One measured step: Start, then events until Done; the time goes to the iteration. False (the run skipped
// with Error) when Done does not come.
bool timedStep(benchmark::State& state, const std::function<void()>& start, const std::function<bool()>& done,
               const char* error, double* seconds = nullptr)
{
    QElapsedTimer timer;
    // The clock starts before the action, so work that start does synchronously counts as well as
    // the wait for done.
    timer.start();
    start();
    if (!waitFor(done)) {
        // After SkipWithError the benchmark must leave its loop, which is why callers return as
        // soon as they get false. No time is set for the failed iteration.
        state.SkipWithError(error);
        return false;
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    // The benchmarks are registered with UseManualTime, so this value is what gets reported:
    // 25,000,000 ns become 0.025 s. What a caller does between two steps, such as hiding a pop-up
    // or counting pages, stays out of it.
    state.SetIterationTime(elapsed);
    if (seconds)
        *seconds = elapsed;
    return true;
}

// A started viewer on the benchmark's help file, showing topic 1.
struct TBenchViewer {
    // Declared before Main and therefore destroyed after it: the viewer is gone before its help
    // file and data folders are deleted.
    QTemporaryDir Folder;
    std::unique_ptr<helpviewer::TFrmMain> Main;
    // Not owned; it points to the main form of Main and stays null until Start has got past the
    // first idle step.
    helpviewer::TFrmHelpView* View = nullptr;

    bool Start()
    {
        const QString path = Folder.filePath(QStringLiteral("bench.ttxh"));
        helpviewer::TViewerParams params;
        params.HelpFile = path;
        Main = std::make_unique<helpviewer::TFrmMain>(params);
        // Both folders lie inside the temporary one and are set before the viewer starts, so a run
        // neither reads nor changes the settings of an installed viewer.
        Main->Model.UserDataFolder = Folder.filePath(QStringLiteral("data"));
        Main->Model.LocalMakerFolder = Folder.filePath(QStringLiteral("maker"));
        // The order matters and the short circuit keeps it: the file is written first, then the
        // viewer starts on it, then the first idle step runs. If one of them fails, the later ones
        // are not tried.
        if (!writeHelpFile(path) || !Main->Start() || !Main->FirstIdle())
            return false;
        View = Main->MainForm();
        // A fixed size gives the same line breaks and the same layout work in each run.
        View->resize(900, 600);
        return waitFor([&] { return !View->TTETopic()->Busy(); });
    }
    bool Show(int topicNr)
    {
        Main->ShowTopic(topicNr);
        // Both parts are needed. The topic number alone does not tell that the page has finished
        // loading, and an idle display alone could still be the old topic.
        return waitFor([&] { return View->AktTopic()->TopicNr() == topicNr && !View->TTETopic()->Busy(); });
    }
};

// Each click loads, corrects and wires the long page anew.
void BM_LinkClickToTopicShown(benchmark::State& state)
{
    TBenchViewer viewer;
    if (!viewer.Start()) {
        state.SkipWithError("viewer did not start");
        return;
    }
    helpviewer::TFrmHelpView* view = viewer.View;
    int shown = 0;
    // Connected after Start, so opening the first page is not part of the count that the loop
    // compares.
    QObject::connect(view, &helpviewer::TFrmHelpView::topicShown, [&shown] { ++shown; });
    int link = 0;
    for (auto _ : state) {
        const int before = shown;
        if (!timedStep(
                state,
                [&] {
                    // runJavaScript only queues the script and returns, so the end of the step is
                    // taken from the topicShown signal. The counter runs through the ids in turn:
                    // click 0 uses k0, click 499 uses k499 and click 500 starts again with k0.
                    view->TTETopic()->page()->runJavaScript(
                        QStringLiteral("document.getElementById('k%1').click()").arg(link++ % 500));
                },
                [&] { return shown > before; }, "topic not shown"))
            return;
    }
}
BENCHMARK(BM_LinkClickToTopicShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<20>);

// From the click on a pop-up link in the long page to the layer built, measured, placed and visible.
void BM_PopupClickToVisibleLayer(benchmark::State& state)
{
    TBenchViewer viewer;
    if (!viewer.Start()) {
        state.SkipWithError("viewer did not start");
        return;
    }
    helpviewer::TFrmHelpView* view = viewer.View;
    int shown = 0;
    QObject::connect(view, &helpviewer::TFrmHelpView::popupShown, [&shown] { ++shown; });
    for (auto _ : state) {
        const int before = shown;
        if (!timedStep(
                state,
                [&] {
                    // A constructed event instead of click(), because click() carries no mouse
                    // position, while this one has the fixed point 300, 40. It bubbles and can be
                    // cancelled like a real click.
                    view->TTETopic()->page()->runJavaScript(
                        QStringLiteral("document.getElementById('pp').dispatchEvent(new MouseEvent('click', {bubbles: "
                                       "true, cancelable: true, "
                                       "clientX: 300, clientY: 40}))"));
                },
                [&] { return shown > before; }, "pop-up not shown"))
            return;
        // Removes the layer outside the timed step, so the next click starts from a page without a
        // visible pop-up and the hiding is not measured.
        view->HidePagePopups();
    }
    bool timed = false;
    // One extra pop-up after the loop, driven directly in the agent to split the time into
    // building, placing and layout. Reading offsetHeight forces the pending layout, so its cost
    // falls into the third value instead of after the end of the script. The script runs in the
    // application world, where ttxAgent lives.
    view->TTETopic()->page()->runJavaScript(
        QStringLiteral(
            "(function () { var t0 = performance.now(); var m = ttxAgent.buildPopup({title:'T', text:'x', "
            "formatText:'', captionFont:'', capColor:'#ff0000', backColor:'', deltaX:2, deltaY:2, fromEvent:false}); "
            "var t1 = performance.now(); ttxAgent.placePopup(m.gen, {left:4, top:4, borderSize:2, shadow:true, "
            "shadowColor:'#000', opacity:50, shadowX:5, shadowY:5}); var t2 = performance.now(); "
            "document.body.offsetHeight; return [t1 - t0, t2 - t1, performance.now() - t2]; })()"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant& ms) {
            timed = true;
            const QVariantList l = ms.toList();
            state.counters["build_ms"] = l.value(0).toDouble();
            state.counters["place_ms"] = l.value(1).toDouble();
            state.counters["layout_ms"] = l.value(2).toDouble();
        });
    // The counters are filled from the callback, so the function has to wait for the answer before
    // it returns.
    waitFor([&] { return timed; });
}
BENCHMARK(BM_PopupClickToVisibleLayer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<50>);

// Answers the print dialogs: the whole heading, a PDF file at screen resolution (0: the printer's own).
class TPrintAnswers : public TModalRunner {
public:
    // Remembers the runner that was active and then installs itself. The destructor puts the old
    // one back, so objects of this class must end in the reverse order of their creation, as local
    // variables do.
    explicit TPrintAnswers(QString file, int resolution = 96)
        : FFile(std::move(file)), FResolution(resolution), FPrevious(ModalRunner())
    {
        SetModalRunner(this);
    }
    ~TPrintAnswers() override { SetModalRunner(FPrevious); }
    // No dialog is shown: each known one is filled in and answered as if accepted. An unexpected
    // dialog is cancelled, so it cannot block the benchmark waiting for a user.
    int RunModal(QDialog* dialog) override
    {
        if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(FFile);
            // With 0 the resolution stays as the caller of the dialog set it, which the two-page
            // benchmark relies on.
            if (FResolution > 0)
                print->printer()->setResolution(FResolution);
            return QDialog::Accepted;
        }
        if (auto* choice = qobject_cast<helpviewer::TDlgPrint*>(dialog)) {
            choice->RBAllTopics->setChecked(true);
            return mrOk;
        }
        return mrCancel;
    }

private:
    QString FFile;
    int FResolution;
    TModalRunner* FPrevious;
};

// Asks the external program pdfinfo for the number of pages. The result is 0 when the program is
// not there, takes longer than 30 seconds or prints no such line, so a counter of 0 pages means
// "not known" as well as "nothing printed".
int pdfPages(const QString& file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    info.waitForFinished(30000);
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// The baseline of the pop-up: one call into the page agent and its answer, on the same long page.
void BM_AgentRoundTrip(benchmark::State& state)
{
    TBenchViewer viewer;
    if (!viewer.Start()) {
        state.SkipWithError("viewer did not start");
        return;
    }
    for (auto _ : state) {
        // A new flag for each iteration, so an earlier answer cannot end the step at once.
        bool answered = false;
        if (!timedStep(
                state,
                [&] {
                    viewer.View->TTETopic()->RunAgent(QStringLiteral("ttxAgent.popupBox()"),
                                                      [&](const QVariant&) { answered = true; });
                },
                [&] { return answered; }, "no answer"))
            return;
    }
}
BENCHMARK(BM_AgentRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfFixedRuns<50>);

// A heading with 50 topics: choice, buffer document, the engine's printing, the PDF written.
void BM_ChapterOf50TopicsToPdf(benchmark::State& state)
{
    TBenchViewer viewer;
    if (!viewer.Start()) {
        state.SkipWithError("viewer did not start");
        return;
    }
    helpviewer::TFrmHelpView* view = viewer.View;
    const QString file = viewer.Folder.filePath(QStringLiteral("kapitel.pdf"));
    TPrintAnswers answers(file);
    // The tree is found by its object name. Its first top-level item is the heading "Kapitel" over
    // all 50 topics, and it must be the current item before the print action is triggered.
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    tree->setCurrentItem(tree->topLevelItem(0));
    int finished = 0;
    QObject::connect(view, &helpviewer::TFrmHelpView::printFinished, [&finished] { ++finished; });
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        const int before = finished;
        double elapsed = 0;
        if (!timedStep(
                state, [&] { view->AcPrint->trigger(); }, [&] { return finished > before; }, "chapter not printed",
                &elapsed))
            return;
        seconds += elapsed;
        // Counted after the clock has stopped, because starting pdfinfo would otherwise distort
        // the result.
        pages = pdfPages(file);
    }
    state.counters["pages"] = pages;
    // The page count is that of the last iteration and is taken to hold for each of them. With 60
    // pages, 2 iterations and 4 seconds in all this gives 60 * 2 / 4 = 30 pages per second.
    state.counters["pages_per_s"] = seconds > 0 ? pages * double(state.iterations()) / seconds : 0;
}
BENCHMARK(BM_ChapterOf50TopicsToPdf)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<2>);

// A topic of two sheets printed into a PDF file at the resolution the viewer asks its printer for (1,200 dpi):
// the viewer's printout (the engine's own PDF, text as text) once its print service runs, its first printout (the
// service starts with it), and as the baseline in the same run the engine's printing onto the same printer
// (pictures of the pages) of the same topic in a display of the benchmark's own.
enum TTopicPrint { tpLater, tpFirst, tpPictures };

void BM_TwoPageTopicToPdf(benchmark::State& state)
{
    // The argument of the registration is the enum value itself, so the order of TTopicPrint fixes
    // the numbers seen in the benchmark names: 0, 1 and 2.
    const auto kind = TTopicPrint(state.range(0));
    TBenchViewer viewer;
    if (!viewer.Start() || !viewer.Show(ChapterTopics + 3)) {
        state.SkipWithError("viewer did not start");
        return;
    }
    helpviewer::TFrmHelpView* view = viewer.View;
    const QString file = viewer.Folder.filePath(QStringLiteral("thema.pdf"));
    // Resolution 0 keeps the viewer's own setting; the default of 96 would make the comparison
    // with the high-resolution printer below meaningless.
    TPrintAnswers answers(file, 0);
    int finished = 0;
    QObject::connect(view, &helpviewer::TFrmHelpView::printFinished, [&finished] { ++finished; });
    QPrinter printer(QPrinter::HighResolution);
    // The smoke run only proves the baseline works: its pictures at screen resolution.
    if (benchtiming::SmokeRun())
        printer.setResolution(96);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    bool engineDone = false;
    helpviewer::TOrvHTMLEdit engine;
    engine.setAttribute(Qt::WA_DontShowOnScreen);
    QObject::connect(&engine, &QWebEngineView::printFinished, [&engineDone] { engineDone = true; });
    // The preparation differs by kind and is not timed. For tpPictures the topic is loaded into
    // the separate display. For tpLater one printout is made first, so the service is already
    // running. tpFirst prepares nothing, so its first timed printout includes the start of the
    // service, and a second iteration would no longer measure that.
    if (kind == tpPictures) {
        engine.SetSource(view->AktTopic()->HTMLText());
        if (!waitFor([&] { return !engine.Busy(); })) {
            state.SkipWithError("topic not loaded");
            return;
        }
    } else if (kind == tpLater) {
        view->PrintCurrentPage();
        if (!waitFor([&] { return finished > 0; })) {
            state.SkipWithError("topic not printed");
            return;
        }
    }
    for (auto _ : state) {
        const int before = finished;
        // engineDone is a flag and not a counter, so it must be reset before each printout;
        // finished only grows and is compared with its earlier value.
        engineDone = false;
        const bool ok = kind == tpPictures ? timedStep(
                            state, [&] { engine.print(&printer); }, [&] { return engineDone; }, "engine did not print")
                                           : timedStep(
                                               state, [&] { view->PrintCurrentPage(); },
                                               [&] { return finished > before; }, "topic not printed");
        if (!ok)
            return;
    }
    // Both ways of printing write to the same path, so these two counters describe the file of the
    // last iteration, whichever kind ran.
    state.counters["pages"] = pdfPages(file);
    state.counters["kib"] = double(QFileInfo(file).size()) / 1024.0;
}
BENCHMARK(BM_TwoPageTopicToPdf)
    ->ArgName("kind")
    ->Arg(tpLater)
    ->Arg(tpFirst)
    ->Arg(tpPictures)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<1>);

// Copying a selection of about one megabyte. Besides the viewer's clean copy, three baselines in the same run:
// the engine's own copy, a copy event whose handler puts ready-made strings of the same size on the clipboard
// (the engine's event and hand-over alone) and one that puts a few bytes there (the event alone).
enum class TCopyKind { Clean, EngineOwn, HandOverOnly, EventOnly };

double wallMilliseconds()
{
    // The system clock is used on purpose: the page reports performance.timeOrigin +
    // performance.now(), which also counts from the Unix epoch, and a steady clock could not be
    // compared with it. Dividing microseconds by 1000.0 keeps the fraction, so 1,234,567 becomes
    // 1234.567.
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count())
           / 1000.0;
}

// CPU time of the renderer's main thread (where the page's scripts, the engine's cloning, serialising and
// copying run), in milliseconds: unlike the wall clock hardly moved by other work on a busy machine.
double rendererMainThreadMs(qint64 pid)
{
    // On Linux the first number in schedstat is the time spent on the CPU in nanoseconds, so
    // 12,500,000 gives 12.5 ms. The process id names the main thread. If the file cannot be read
    // the result is 0, and the differences formed from it are 0 too.
    QFile stat(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    return stat.readAll().split(' ').value(0).toDouble() / 1e6;
}

// Makes the asynchronous script call behave like a synchronous one by running events until the
// answer is there. Without an answer the result is an invalid QVariant, which reads as 0 or as an
// empty list.
QVariant evalIn(helpviewer::TOrvHTMLEdit* page, const QString& script, quint32 world = QWebEngineScript::MainWorld)
{
    QVariant result;
    bool done = false;
    page->page()->runJavaScript(script, world, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitFor([&] { return done; });
    return result;
}

// Where the time of one copy goes inside the page, as CPU time of the renderer's main thread (medians of seven
// runs on the same selection): the viewer's clean copy whole, and the engine's pieces it is made of or stands
// against.
void splitInsideThePage(benchmark::State& state, helpviewer::TOrvHTMLEdit* page)
{
    const qint64 renderer = page->page()->renderProcessPid();
    // The order counts: the second piece stores its clone in window.copyBox and the third
    // serialises it. It has to be a property of window because each piece runs in a function of
    // its own. The last piece does nothing and shows what the call itself costs.
    const std::pair<const char*, const char*> pieces[] = {
        {"clean_copy_cpu_ms", "ttxAgent.copyDocument()"},
        {"engine_clone_cpu_ms", "window.copyBox = document.createElement('DIV'); "
                                "copyBox.appendChild(getSelection().getRangeAt(0).cloneContents())"},
        {"engine_serialise_clone_cpu_ms", "copyBox.innerHTML"},
        {"engine_serialise_page_cpu_ms", "getSelection().getRangeAt(0).commonAncestorContainer.innerHTML"},
        {"engine_text_cpu_ms", "getSelection().toString()"},
        {"agent_call_cpu_ms", "0"},
    };
    for (const auto& [name, piece] : pieces) {
        std::vector<double> runs;
        for (int i = 0; i < 7; ++i) {
            const double before = rendererMainThreadMs(renderer);
            // The wrapper returns 0 instead of the result of the piece, so handing a megabyte of
            // text back to the viewer's process is not counted.
            evalIn(page, QStringLiteral("(function () { %1; return 0; })()").arg(QLatin1String(piece)),
                   QWebEngineScript::ApplicationWorld);
            runs.push_back(rendererMainThreadMs(renderer) - before);
        }
        std::sort(runs.begin(), runs.end());
        // With seven runs the index is 3, the fourth smallest value.
        state.counters[name] = runs[runs.size() / 2];
    }
}

void copyOneMegabyte(benchmark::State& state, TCopyKind kind)
{
    TBenchViewer viewer;
    if (!viewer.Start() || !viewer.Show(ChapterTopics + 2)) {
        state.SkipWithError("viewer did not start");
        return;
    }
    helpviewer::TOrvHTMLEdit* page = viewer.View->TTETopic();
    // Selects the whole text area and reports its length. Old ranges are removed first because the
    // engine keeps only one range and would ignore the new one.
    state.counters["selected_chars"] =
        evalIn(page, QStringLiteral("var r = document.createRange(); "
                                    "r.selectNodeContents(document.getElementById('main')); "
                                    "getSelection().removeAllRanges(); getSelection().addRange(r); "
                                    "getSelection().toString().length"))
            .toDouble();
    // A listener in the page's own world, ahead of the viewer's: it notes when the event arrives and, from a task
    // queued then, when the engine's copy step has ended (the viewer's handler and the data handed over).
    QString listener = QStringLiteral(
        "window.copyTimes = []; var copyChannel = new MessageChannel();"
        "copyChannel.port1.onmessage = function () { copyTimes[copyTimes.length - 1].push(performance.timeOrigin + "
        "performance.now()); };"
        "window.addEventListener('copy', function (e) {"
        "  copyTimes.push([performance.timeOrigin + performance.now()]); copyChannel.port2.postMessage(0);");
    if (kind == TCopyKind::EngineOwn) {
        // Keeps the viewer's handler from seeing the event. As the default action is not
        // prevented, the engine goes on to make its own copy.
        listener += QStringLiteral("  e.stopImmediatePropagation();");
    } else if (kind == TCopyKind::HandOverOnly || kind == TCopyKind::EventOnly) {
        // The same strings the clean copy hands over, made once (through the page, the worlds share no variables).
        evalIn(
            page,
            QStringLiteral("var c = ttxAgent.copyDocument(); document.documentElement.setAttribute('data-h', c.html);"
                           "document.documentElement.setAttribute('data-t', c.text); 1"),
            QWebEngineScript::ApplicationWorld);
        // Put in front so that the strings are read once when the listener is installed and not in
        // each measured event. The attributes are removed again afterwards, and by then the
        // variables hold the text.
        listener.prepend(kind == TCopyKind::HandOverOnly
                             ? QStringLiteral("var readyHtml = document.documentElement.getAttribute('data-h'), "
                                              "readyText = document.documentElement.getAttribute('data-t');")
                             : QStringLiteral("var readyHtml = '<b>x</b>', readyText = 'x';"));
        // preventDefault makes the engine take the data set here instead of the selection, and
        // stopping the event keeps the viewer's handler from replacing it.
        listener += QStringLiteral("  e.clipboardData.setData('text/html', readyHtml);"
                                   "  e.clipboardData.setData('text/plain', readyText);"
                                   "  e.preventDefault(); e.stopImmediatePropagation();");
    }
    // Closes the handler left open above and registers it for the capture phase on window, which
    // comes before handlers further down in the document. The final 1 keeps the answer small.
    evalIn(page, listener
                     + QStringLiteral("}, true); document.documentElement.removeAttribute('data-h');"
                                      "document.documentElement.removeAttribute('data-t'); 1"));
    int changed = 0;
    double changedAt = 0;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [&] {
        // The time is taken in the signal handler itself, because the waiting loop notices the
        // change only after its round of events.
        changedAt = wallMilliseconds();
        ++changed;
    });
    std::vector<double> toEvent, inPage, toClipboard, whole, rendererCpu;
    const qint64 renderer = page->page()->renderProcessPid();
    for (auto _ : state) {
        const int before = changed;
        const double cpuBefore = rendererMainThreadMs(renderer);
        const double triggered = wallMilliseconds();
        double seconds = 0;
        if (!timedStep(
                state, [&] { page->triggerPageAction(QWebEnginePage::Copy); }, [&] { return changed > before; },
                "nothing copied", &seconds))
            return;
        whole.push_back(seconds * 1000);
        rendererCpu.push_back(rendererMainThreadMs(renderer) - cpuBefore);
        // Saved before the next script call, since that runs events again and a further clipboard
        // signal would overwrite changedAt.
        const double arrivedAt = changedAt;
        const QVariantList times = evalIn(page, QStringLiteral("copyTimes[copyTimes.length - 1]")).toList();
        // The second time is missing if the message task has not run yet; such a copy is left out
        // of the three phases but stays in the totals. Example: triggered at 1000, times 1003 and
        // 1010, clipboard at 1015 give 3 ms to the event, 7 ms in the page and 5 ms to the
        // clipboard.
        if (times.size() == 2) {
            toEvent.push_back(times[0].toDouble() - triggered);
            inPage.push_back(times[1].toDouble() - times[0].toDouble());
            toClipboard.push_back(arrivedAt - times[1].toDouble());
        }
    }
    // Takes the values by copy because nth_element reorders them. For an even number it picks the
    // upper of the two middle values, so of ten the sixth smallest; an empty list gives 0.
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    // Wall clocks of two processes: good to about a millisecond.
    state.counters["median_ms"] = median(whole);
    state.counters["renderer_cpu_ms"] = median(rendererCpu);
    state.counters["to_event_ms"] = median(toEvent);
    state.counters["copy_step_in_page_ms"] = median(inPage);
    state.counters["to_clipboard_ms"] = median(toClipboard);
    state.counters["html_bytes"] = double(QGuiApplication::clipboard()->mimeData()->html().size());
    // Runs last, on the selection still standing in the page, so its extra scripts do not disturb
    // the measured copies.
    if (kind == TCopyKind::Clean)
        splitInsideThePage(state, page);
}
void BM_CopyOneMegabyteSelection(benchmark::State& state)
{
    copyOneMegabyte(state, TCopyKind::Clean);
}
void BM_CopyOneMegabyteEngineOwn(benchmark::State& state)
{
    copyOneMegabyte(state, TCopyKind::EngineOwn);
}
void BM_CopyOneMegabyteHandOverOnly(benchmark::State& state)
{
    copyOneMegabyte(state, TCopyKind::HandOverOnly);
}
void BM_CopyEventOnly(benchmark::State& state)
{
    copyOneMegabyte(state, TCopyKind::EventOnly);
}
// The benchmarks run in the order of registration, so the three baselines come before the viewer's
// clean copy. All four use the same settings to keep their medians comparable.
BENCHMARK(BM_CopyOneMegabyteEngineOwn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<10>);
BENCHMARK(BM_CopyEventOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfFixedRuns<10>);
BENCHMARK(BM_CopyOneMegabyteHandOverOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<10>);
BENCHMARK(BM_CopyOneMegabyteSelection)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<10>);

} // namespace
