// Test-side help file and harness of the viewer: a file with links of every kind, dialogs answered, waits.
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/htmledit/streamserver.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/printbuffer.h"
#include "helpviewer/viewer/shellopen.h"

#include "widgets/extdialog.h"

#include <QDialog>
#include <QImage>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <cstdlib>
#include <memory>

namespace hvtest {

// The work sits in the initialiser of a function-local static, so it runs on the first call and
// later calls just return true. The result exists so that a test file can call this from the
// initialiser of a namespace-scope constant, before the application object is made.
bool PrepareWebEngine()
{
    // Several test files ask for it; the schemes are registered once.
    static const bool prepared = [] {
        // The engine's sandbox cannot run as root, as the tests do here.
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        helpviewer::RegisterHelpSchemes();
        // Qt honours this attribute when it is set before the application object is created, and
        // the web engine needs it to share its contexts with the widgets.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // The viewer's print service is the viewer program, not this one.
        helpviewer::TPrintBuffer::SetServiceProgram(QStringLiteral(TTXVIEWER_PATH));
        return true;
    }();
    return prepared;
}

// The condition is tested before the deadline, so one that already holds succeeds without any
// event being handled. Events are processed between tests because page loads and script answers
// arrive through the event loop. A condition may itself call WaitFor, and the time it takes can
// carry the wait past its deadline.
bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Reads a snapshot of the process table into a map from parent to children and walks it down from
// the root. The root itself is not in the result, and 0 or less stands for this process.
QStringList DescendantProcesses(qint64 root)
{
    // Every process's parent: the fourth field of its stat line, after the command in parentheses.
    QMultiHash<QString, QString> children;
    // Entries of /proc that are not processes do not start with a digit. A process that ends
    // between the listing and the opening is passed over, since its file can no longer be opened.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!pid.front().isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command may hold spaces and parentheses itself, so the split starts after the last
        // one. From "42 (a b) c) S 7 1" it leaves "S 7 1", and field 1 is the parent, 7.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(QString::fromLatin1(fields[1]), pid);
    }
    QStringList found;
    QStringList parents{QString::number(root > 0 ? root : QCoreApplication::applicationPid())};
    while (!parents.isEmpty()) {
        // Found children join the list of parents still to be looked up, which brings in
        // grandchildren too. The loop ends when the processes left have no children.
        const QStringList next = children.values(parents.takeLast());
        found += next;
        parents += next;
    }
    return found;
}

// Turns the engine's asynchronous script call into a blocking one by handling events until the
// answer is there. When the wait runs out it gives an invalid QVariant, which converts to false or
// an empty list. The two worlds share the document but not their script variables.
QVariant EvalIn(helpviewer::TOrvHTMLEdit* edit, const QString& script, bool agentWorld)
{
    // The answer may come after the wait has given up, so what it writes lives as long as the callback does.
    struct TAnswer {
        QVariant Value;
        bool Done = false;
    };
    const auto answer = std::make_shared<TAnswer>();
    edit->page()->runJavaScript(script, agentWorld ? QWebEngineScript::ApplicationWorld : QWebEngineScript::MainWorld,
                                [answer](const QVariant& value) {
                                    answer->Value = value;
                                    answer->Done = true;
                                });
    if (!WaitFor([&answer] { return answer->Done; }))
        return {};
    return answer->Value;
}

// Waits for the pictures, then for the page's drawing, then for the window's image to stop
// changing. The results of the waits are ignored, so after a timeout the caller gets the latest
// picture rather than an error.
QImage SettledShot(helpviewer::TFrmHelpView* view)
{
    helpviewer::TOrvHTMLEdit* page = view->TTETopic();
    // A picture that failed to load counts as complete too, so the start page's missing one does
    // not hold up the wait.
    WaitFor([&] {
        return EvalIn(page, QStringLiteral("Array.prototype.every.call(document.images, function (i) {"
                                           " return i.complete; })"))
            .toBool();
    });
    // Two frames of the page after the last picture came: it has drawn them.
    EvalIn(page,
           QStringLiteral("window.ttxTestDrawn = false; requestAnimationFrame(function () {"
                          " requestAnimationFrame(function () { window.ttxTestDrawn = true; }); }); true"),
           true);
    // The flag is read in the application world because it was set there; the page's own world has
    // a different window object.
    WaitFor([&] { return EvalIn(page, QStringLiteral("window.ttxTestDrawn"), true).toBool(); });
    // The engine hands its frames to the window a moment later.
    QImage shot = view->grab().toImage();
    // Counts the pictures in a row that equal the one before. Three are needed, with 80 ms before
    // each, so the view has been still for about a quarter of a second; a single difference starts
    // the count again.
    int still = 0;
    WaitFor(
        [&] {
            // A plain sleep would block the event loop, and the frames being waited for could not
            // arrive.
            QDeadlineTimer pause(80);
            WaitFor([&] { return pause.hasExpired(); });
            const QImage next = view->grab().toImage();
            still = next == shot ? still + 1 : 0;
            shot = next;
            return still >= 3;
        },
        5000);
    return shot;
}

// Gives the colour at the middle of the element with this id. An unknown id makes the script
// return null, hence an empty list and an invalid colour; a point outside the picture gives an
// invalid colour as well.
QColor ShownColour(helpviewer::TFrmHelpView* view, const QImage& shot, const QString& id)
{
    helpviewer::TOrvHTMLEdit* page = view->TTETopic();
    const QVariantList middle =
        EvalIn(page, QStringLiteral("(function(){var e=document.getElementById('%1');if(!e)return null;"
                                    "var r=e.getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()")
                         .arg(id))
            .toList();
    if (middle.size() != 2)
        return {};
    // The script's coordinates count from the corner of the page's visible part, while the shot
    // was taken of the whole view. The point is used unscaled, so page, widget and picture pixels
    // must have the same size.
    const QPoint at = page->mapTo(view, QPoint(int(middle[0].toDouble()), int(middle[1].toDouble())));
    return shot.valid(at) ? shot.pixelColor(at) : QColor();
}

// The previous runner is fetched before this one takes its place, and the destructor puts it back.
// Nested runners therefore have to be destroyed in reverse order.
TRecordingRunner::TRecordingRunner() : FPrevious(ModalRunner())
{
    SetModalRunner(this);
}

TRecordingRunner::~TRecordingRunner()
{
    SetModalRunner(FPrevious);
}

// Answers the dialog without running it here, so a test does not block. Texts and Titles grow
// together, so equal indexes belong to the same dialog. Answer decides the result if it is set,
// otherwise Result does.
int TRecordingRunner::RunModal(QDialog* dialog)
{
    if (auto* window = qobject_cast<TExtDlgWindow*>(dialog)) {
        // The pair has to be replaced before the single "\r"; the other way round "\r\n" would
        // become two line breaks.
        Texts << window->Dialog()
                     ->Text()
                     .trimmed()
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                     .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        Titles << window->Dialog()->Title();
    } else {
        Texts << dialog->objectName();
        Titles << dialog->windowTitle();
    }
    return Answer ? Answer(dialog) : Result;
}

namespace {

// Writes one A-link record. The number of references goes before the pairs, and the first of each
// pair is the id of a keyword, such as 1 for "Alpha".
void writeALink(TWriter& w, int id, bool showOne, std::initializer_list<std::pair<int, int>> refs)
{
    w.WriteInteger(id);
    w.WriteInteger(0);
    w.WriteBoolean(false); // as dialog
    w.WriteBoolean(showOne);
    w.WriteBoolean(true);
    w.WriteInteger(0);
    w.WriteInteger(int(refs.size()));
    for (const auto& [mainID, subID] : refs) {
        w.WriteInteger(mainID);
        w.WriteInteger(subID);
    }
}

} // namespace

// Writes one window class. The leading true says that a record follows, so the caller ends the
// list with a false of its own. The values are read by position, and a loop here is just a run of
// values of one type.
void writeViewerClass(TWriter& w, int id, const QString& name, int mask, bool navigation)
{
    w.WriteBoolean(true);
    w.WriteInteger(id);
    w.WriteString(name);
    w.WriteString(id == 0 ? QString() : QStringLiteral("Nebenfenster"));
    for (int v : {10, 20, 900, 600})
        w.WriteInteger(v);
    for (bool b : {false, navigation, false, true, true, true, true, false, true})
        w.WriteBoolean(b);
    w.WriteInteger(0);
    w.WriteInteger(250);
    w.WriteInteger(mask);
    w.WriteString(QStringLiteral("Sprung A"));
    w.WriteString(QStringLiteral("Sprung B"));
    for (bool b : {true, false, true})
        w.WriteBoolean(b);
    w.WriteString(QString());
    w.WriteString(QStringLiteral("https://example.invalid/b"));
    w.WriteString(QString());
    for (int v : {2, 0, 0, 0})
        w.WriteInteger(v);
    w.WriteInteger(-1);
    for (bool b : {false, true, true})
        w.WriteBoolean(b);
    w.WriteInteger(1);
}

// Topic 5 has a record but no page in the fixture. The count in front must match the number of
// writeTopic calls.
QByteArray viewerTopics(bool showOne, int secondStartMacros)
{
    return written([showOne, secondStartMacros](TWriter& w) {
        w.WriteInteger(5);
        writeTopic(
            w, 1, QStringLiteral("start"), 100, QStringLiteral("Willkommen"), 0,
            [showOne](TWriter& w) {
                w.WriteInteger(1);
                // The id 1 is the one the start page's "A1" link names.
                writeALink(w, 1, showOne, {{1, 0}}); // Alpha: topic 3 alone
                w.WriteInteger(0);
                w.WriteInteger(0);
            },
            -1, -1);
        writeTopic(w, 2, QStringLiteral("zwei"), 200, QStringLiteral("Zweites Thema"), 1, {}, secondStartMacros, -1);
        // The 7 matches no window class in the fixture, which writes 1 and 0.
        writeTopic(w, 3, QStringLiteral("drei"), 300, QStringLiteral("Drittes Thema"), 7, {}, -1, -1);
        writeTopic(w, 4, QStringLiteral("vier"), 0, QStringLiteral("Haus"), 0, {}, -1, -1);
        writeTopic(w, 5, QStringLiteral("fuenf"), 500, QStringLiteral("Ohne Seite"), 0, {}, -1, -1);
        w.WriteInteger(1);    // default topic
        w.WriteBoolean(true); // link target 1: "ziel" in topic 2
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("ziel"));
        w.WriteInteger(0);
        w.WriteInteger(2);
        // Ends the list of link targets, in which a true stands before each entry.
        w.WriteBoolean(false);
    });
}

namespace {

// Adds the given number of filler paragraphs and puts a link into the first ones: startPage(3, 2)
// gives "Absatz" 0 to 2 with links k0 and k1. With more links than paragraphs, each paragraph gets
// one.
QString startPage(int paragraphs, int links)
{
    // The ids are what Click and ShownColour look up. The markup has no doctype, and in quirks
    // mode a table does not close the open paragraph, so "Vorher", the table and "Nachher" stay in
    // one element.
    QString html = QStringLiteral(
        "<html><head><title>Willkommen</title></head><body style=\"background:#ffffff;font-size:14px\">"
        "<h1 style=\"color:#c00000\">Willkommen</h1>"
        "<p id=\"para\" class=\"k\">Vorher<table id=\"tab\" border=1><tr><td>Zelle</td></tr></table>Nachher</p>"
        "<p>Ein Haus, zwei Häuser, HAUS und haus.</p>"
        "<p><a id=\"l2\" href=\"\u00B6[L2|ziel]\u00B6\">Zum zweiten Thema</a> "
        "<a id=\"a1\" href=\"\u00B6[A1]\u00B6\">A-Link</a> "
        "<a id=\"m1\" href=\"\u00B6[M#77]\u00B6\">Makro</a> "
        "<a id=\"e1\" href=\"\u00B6[Efile:///etc/passwd]\u00B6\">Datei</a> "
        "<a id=\"h1\" href=\"HTTPS://example.invalid/x\">Netz</a> "
        "<a id=\"t1\" href=\"\u00BFunten\">Nach unten</a> "
        "<button id=\"Btn7\">Knopf</button> <button id=\"Btn8\">Zum Ziel</button></p>"
        "<p><img id=\"pic\" src=\"image:Bild.png\" width=\"32\" height=\"32\"> "
        "<img id=\"miss\" src=\"image:Fehlt.png\" width=\"8\" height=\"8\"></p>");
    for (int i = 0; i < paragraphs; ++i) {
        html += QStringLiteral("<p>Absatz %1 mit etwas Text, damit die Seite lang genug wird.").arg(i);
        if (i < links)
            html += QStringLiteral(" <a id=\"k%1\" href=\"\u00B6[L1]\u00B6\">Link %1</a>").arg(i);
        html += QStringLiteral("</p>");
    }
    // When page scripts run, the title changes from "Willkommen" to the type of "qt", which is
    // "undefined" if the page can see no such object.
    html += QStringLiteral("<p><a name=\"unten\">Unten</a></p><script>window.open('about:blank');"
                           "document.title = typeof qt;</script></body></html>");
    return html;
}

} // namespace

// Fills a whole help file whose parts refer to each other by number, so a number changed in one
// stream has to be changed in the others and in the start page. A test may replace single parts
// until a harness builds the file.
TViewerFixture::TViewerFixture(int mask, bool showOne, int paragraphs, int links)
{
    Windows = written([mask](TWriter& w) {
        writeViewerClass(w, 1, QStringLiteral("Neben"), 6);
        writeViewerClass(w, 0, QStringLiteral("Haupt"), mask);
        w.WriteBoolean(false);
    });
    Topics = viewerTopics(showOne);
    ALinks = written([](TWriter& w) {
        w.WriteInteger(1);
        writeKeyword(w, 1, QStringLiteral("Alpha"), {3});
        w.WriteInteger(0);
    });
    // Both lists are empty, so the start page's link to macro 77 finds no entry here.
    Macros = written([](TWriter& w) {
        w.WriteInteger(0);
        w.WriteInteger(0);
    });
    // The ids 7 and 8 belong to the buttons Btn7 and Btn8 of the start page.
    Buttons = written([](TWriter& w) {
        w.WriteInteger(2);
        w.WriteInteger(7);
        w.WriteInteger(1);
        w.WriteInteger(4); // topic 4, no target
        w.WriteInteger(0);
        w.WriteInteger(8);
        w.WriteInteger(1);
        w.WriteInteger(2); // topic 2 at its target "ziel"
        w.WriteInteger(1);
    });
    // The filler before and after "ziel" keeps the target off the first screen and leaves room to
    // scroll it to the top.
    QString second = QStringLiteral("<html><body><h2>Zweites Thema</h2>");
    for (int i = 0; i < 80; ++i)
        second += QStringLiteral("<p>Fülltext %1</p>").arg(i);
    second += QStringLiteral("<p><a name=\"ziel\">Ziel</a></p>");
    for (int i = 0; i < 80; ++i)
        second += QStringLiteral("<p>Mehr %1</p>").arg(i);
    second += QStringLiteral("</body></html>");
    // A single colour, so scaling to the page's 32 by 32 pixels does not change what a test reads
    // from it.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(qRgb(0x20, 0x80, 0xC0));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    Files = {{QStringLiteral("images\\Bild.png"), png.data()}};
    Pages = {{1, startPage(paragraphs, links)},
             {2, second},
             {3, QStringLiteral("<html><body><p>Drittes Thema ohne eigene Klasse</p></body></html>")},
             {4, QStringLiteral("<html><body><p>Haus</p></body></html>")}};
}

// The file must be written and closed before the main object is made, because closing flushes what
// is still buffered.
TViewerHarness::TViewerHarness(const THelpFixture& fixture, helpviewer::TViewerParams params)
{
    const QString path = Folder.filePath(QStringLiteral("test.ttxh"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(fixture.build());
    file.close();
    params.HelpFile = path;
    // The opener is global and this one points into the harness, so a second harness alive at the
    // same time would take over its calls. It records the address and reports success without
    // opening anything.
    helpviewer::ShellOpener = [this](const QUrl& url) {
        Opened << url.toString();
        return true;
    };
    Main = std::make_unique<helpviewer::TFrmMain>(params);
    // Set before Start, so the viewer's data goes into the harness's own folder.
    Main->Model.UserDataFolder = Folder.filePath(QStringLiteral("data"));
    Main->Model.LocalMakerFolder = Folder.filePath(QStringLiteral("maker"));
}

TViewerHarness::~TViewerHarness()
{
    // The main object goes first, while an opener call during its destruction could still reach
    // Opened. Then the opener is replaced, as it would otherwise keep a dangling pointer.
    Main.reset();
    helpviewer::ShellOpener = [](const QUrl&) { return false; };
}

bool TViewerHarness::Start()
{
    // FirstIdle runs just when Start has succeeded, and both must succeed.
    return Main->Start() && Main->FirstIdle();
}

helpviewer::TFrmHelpView* TViewerHarness::View(helpviewer::TTopic* topic)
{
    return Main->FrmHelpView(Main->WindowClassOf(topic));
}

helpviewer::TFrmHelpView* TViewerHarness::MainView()
{
    return Main->MainForm();
}

// The topic number can change before the page has loaded, so the wait also asks for an idle page.
// If the topic is already shown and idle, it returns at once.
bool TViewerHarness::Shows(helpviewer::TFrmHelpView* view, int topicNr)
{
    return WaitFor([&] { return view->AktTopic()->TopicNr() == topicNr && !view->TTETopic()->Busy(); });
}

// Returns without waiting for the click to take effect, so a test has to wait for the outcome, for
// example with Shows.
void TViewerHarness::Click(helpviewer::TFrmHelpView* view, const QString& id)
{
    view->TTETopic()->page()->runJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
}

} // namespace hvtest
