// Tests of the viewer program: command line, control channel, URL schemes, resources and the viewer windows.
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/htmledit/streamserver.h"
#include "helpviewer/model/windowclasses.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/markedtext.h"
#include "helpviewer/viewer/selecttopic.h"
#include "helpviewer/viewer/shellopen.h"

#include "tests/common/test_support.h"
#include "widgets/imgbutton.h"
#include "widgets/myimagelist.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>

using namespace helpviewer;
using namespace hvtest;

namespace {

// Before main: the engine must know the schemes before the application object exists.
const bool webEngineReady = PrepareWebEngine();

QVariant evalPage(TOrvHTMLEdit* edit, const QString& script)
{
    QVariant result;
    bool done = false;
    edit->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    WaitFor([&] { return done; });
    return result;
}

// A viewer on a fixture file, dialogs answered, the shell replaced.
struct TViewerHarness {
    QTemporaryDir Folder;
    TRecordingRunner Runner;
    QStringList Opened;
    std::unique_ptr<TFrmMain> Main;

    explicit TViewerHarness(const THelpFixture& fixture, TViewerParams params = {})
    {
        EXPECT_TRUE(webEngineReady);
        const QString path = Folder.filePath(QStringLiteral("test.ttxh"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(fixture.build());
        file.close();
        params.HelpFile = path;
        ShellOpener = [this](const QUrl& url) {
            Opened << url.toString();
            return true;
        };
        Main = std::make_unique<TFrmMain>(params);
        Main->Model.UserDataFolder = Folder.filePath(QStringLiteral("data"));
        Main->Model.LocalMakerFolder = Folder.filePath(QStringLiteral("maker"));
    }
    ~TViewerHarness() { ShellOpener = [](const QUrl&) { return false; }; }

    bool Start() { return Main->Start() && Main->FirstIdle(); }
    TFrmHelpView* View(TTopic* topic) { return Main->FrmHelpView(Main->WindowClassOf(topic)); }
    TFrmHelpView* MainView() { return Main->MainForm(); }
    // Waits until the view shows the topic and its page is wired.
    bool Shows(TFrmHelpView* view, int topicNr)
    {
        return WaitFor([&] {
            return view->AktTopic()->TopicNr() == topicNr && !view->TTETopic()->Busy();
        });
    }
    void Click(TFrmHelpView* view, const QString& id)
    {
        view->TTETopic()->page()->runJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
};

} // namespace

TEST(ViewerParams, OptionsInAnyCaseValuesAsTyped)
{
    const QString longPath = QStringLiteral("/tmp/") + QString(300, QLatin1Char('A')) + QStringLiteral(".ttxh");
    struct Case {
        QStringList Args;
        QString File, Prog, Keyword;
        int Context;
    } cases[] = {
        {{"viewer", "-FILE=/Hilfe/Datei.TTXH", "-Prog=FWK5", "-context=12"}, "/Hilfe/Datei.TTXH", "FWK5", "", 12},
        {{"viewer", "-file=" + longPath, "-keyword=Haus Bau"}, longPath, "", "Haus Bau", -1},
        {{"viewer", "-file=a", "-context=x7"}, "a", "", "", -1},
        {{"viewer", "-file=a", "-context=0", "-keyword=K"}, "a", "", "K", 0},
        {{"viewer"}, "", "", "", -1},
    };
    for (const Case& c : cases) {
        const TViewerParams params = TViewerParams::FromArguments(c.Args);
        EXPECT_EQ(params.HelpFile, c.File);
        EXPECT_EQ(params.ParentProg, c.Prog);
        EXPECT_EQ(params.Keyword, c.Keyword);
        EXPECT_EQ(params.Context, c.Context);
    }
    EXPECT_FALSE(TViewerParams::FromArguments({"v", "-context=0"}).HasContext());
    EXPECT_EQ(TViewerParams::FromArguments({"v", "-keyword=" + QString(300, QLatin1Char('k'))}).Keyword.size(), 256);
    EXPECT_EQ(ScreenZoom(96), 100);
    EXPECT_EQ(ScreenZoom(120), 125);
    EXPECT_EQ(ScreenZoom(144), 150);
}

TEST(ViewerParams, NoFileShowsMessageAndFails)
{
    TRecordingRunner runner;
    TFrmMain main(TViewerParams{});
    EXPECT_FALSE(main.Start());
    ASSERT_EQ(runner.Texts.size(), 1);
    EXPECT_EQ(runner.Texts[0], QStringLiteral("Es wurde keine Hilfedatei angegeben.\n\nDer Viewer wird automatisch beendet."));
    EXPECT_EQ(runner.Titles[0], ProgramName());
}

TEST(ControlChannel, ParsesOnlyWellFormedCommands)
{
    const auto show = TControlChannel::ParseLine(R"({"command": 1, "context": 17})");
    ASSERT_TRUE(show);
    EXPECT_EQ(show->Command, 1);
    EXPECT_EQ(show->Context, 17);
    const auto keyword = TControlChannel::ParseLine(R"({"command": 258, "keyword": "Größe"})");
    ASSERT_TRUE(keyword);
    EXPECT_EQ(keyword->Keyword, QStringLiteral("Größe"));
    EXPECT_TRUE(TControlChannel::ParseLine(R"({"command": 2})"));
    for (const char* bad : {"", "[1]", "{\"command\": \"1\"}", "{\"command\": 1}", "{\"command\": 1.5}",
                            "{\"command\": 258, \"keyword\": 5}", "{\"command\": 1, \"context\": \"17\"}", "{"})
        EXPECT_FALSE(TControlChannel::ParseLine(bad)) << bad;
    const QString path = TControlChannel::SocketPath(QStringLiteral("../evil prog"), 42);
    EXPECT_TRUE(path.endsWith(QStringLiteral("ttxviewer/.._evil_prog-42"))) << path.toStdString();
}

TEST(StreamServer, FirstMatchingSchemeWithCaseGetsTheRest)
{
    THTMLStreamServer server;
    QStringList asked;
    QBuffer picture;
    picture.setData("PNGDATA");
    server.AddStreamSource(QStringLiteral("image"), [&](const QString& url) -> QIODevice* {
        asked << url;
        return url == QStringLiteral("NotePin.png") ? &picture : nullptr;
    });
    server.AddStreamSource(QStringLiteral("link"), [](const QString&) -> QIODevice* { return nullptr; });
    QIODevice* stream = nullptr;
    EXPECT_TRUE(server.GetStream(QStringLiteral("image:NotePin.png"), stream));
    EXPECT_EQ(stream, &picture);
    EXPECT_FALSE(server.GetStream(QStringLiteral("Image:NotePin.png"), stream));
    EXPECT_FALSE(server.GetStream(QStringLiteral("image:Fehlt.png"), stream));
    EXPECT_FALSE(server.GetStream(QStringLiteral("link:x"), stream));
    EXPECT_EQ(asked, (QStringList{"NotePin.png", "Fehlt.png"}));
    // A second request gets the whole stream again, wherever the first left it.
    picture.open(QIODevice::ReadOnly);
    picture.read(3);
    EXPECT_EQ(server.ReadStream(QStringLiteral("image:NotePin.png")).value(), QByteArray("PNGDATA"));
    EXPECT_EQ(server.ReadStream(QStringLiteral("image:NotePin.png")).value(), QByteArray("PNGDATA"));
}

TEST(Resources, NamesReadOnceWhateverTheirCase)
{
    int reads = 0;
    TResourceCache cache([&reads](const QString& name) -> std::unique_ptr<QBuffer> {
        ++reads;
        if (name != QStringLiteral("Bild.PNG"))
            return nullptr;
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData("x");
        return buffer;
    });
    QIODevice* first = cache.GetStream(QStringLiteral("Bild.PNG"));
    EXPECT_EQ(cache.GetStream(QStringLiteral("bild.png")), first);
    EXPECT_EQ(cache.GetStream(QStringLiteral("Fehlt")), nullptr);
    EXPECT_EQ(cache.GetStream(QStringLiteral("FEHLT")), nullptr);
    EXPECT_EQ(reads, 2);
}

TEST(Resources, BmpButtonMaskFromBottomLeftOrColourText)
{
    auto bmp = [](QRgb corner, QRgb other) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(other);
        image.setPixel(0, 3, corner);
        image.setPixel(3, 0, corner);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return buffer.data();
    };
    struct Case {
        QString File, Mask;
        QRgb Corner;
        bool CornerClear;
    } cases[] = {
        {"Knopf.BMP", "@", qRgb(255, 0, 255), true},
        {"Knopf.bmp", "", qRgb(0, 0, 0), true},
        {"Knopf.bmp", "#00ff00", qRgb(0, 255, 0), true},
        {"Knopf.bmp", "Lime", qRgb(0, 255, 0), true},
        {"Knopf.png", "@", qRgb(255, 0, 255), false},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = bmp(c.Corner, qRgb(10, 20, 30));
        TResourceCache images([&bytes](const QString&) {
            auto buffer = std::make_unique<QBuffer>();
            buffer->setData(bytes);
            return buffer;
        });
        TMyImageList list(nullptr, 4, 4);
        TButtonImages registry;
        ASSERT_TRUE(registry.LoadListImage(list, images, QStringLiteral("id"), c.Mask, c.File));
        const QImage image = list.Image(registry.FindImage(QStringLiteral("ID")).ImageIdx);
        EXPECT_EQ(qAlpha(image.pixel(0, 3)) == 0, c.CornerClear) << c.File.toStdString() << c.Mask.toStdString();
        EXPECT_EQ(qAlpha(image.pixel(3, 0)) == 0, c.CornerClear);
        EXPECT_EQ(qAlpha(image.pixel(1, 1)), 255);
        // The same id again replaces its picture instead of adding one.
        registry.LoadListImage(list, images, QStringLiteral("Id"), c.Mask, c.File);
        EXPECT_EQ(registry.Count(), 1);
        EXPECT_EQ(list.Count(), 1);
    }
}

TEST(ShellOpen, WebAndMailAddressesOpenOthersAfterNo)
{
    TRecordingRunner runner;
    QStringList opened;
    ShellOpener = [&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    };
    for (const char* safe : {"http://a.invalid/", "HTTPS://b.invalid/", "MailTo:x@y.invalid"})
        EXPECT_TRUE(IsSafeAddress(QString::fromLatin1(safe)));
    OpenAddress(QStringLiteral("HTTPS://b.invalid/"));
    EXPECT_TRUE(runner.Texts.isEmpty());
    runner.Result = 7; // No, the default
    OpenAddress(QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(runner.Texts.size(), 1);
    EXPECT_EQ(opened.size(), 1);
    runner.Result = 6;
    OpenAddress(QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(opened.size(), 2);
    ShellOpener = [](const QUrl&) { return false; };
}

TEST(ViewerStart, ContextBeatsKeywordAndMessagesWordForWord)
{
    TViewerFixture fixture;
    {
        TViewerParams params;
        params.Context = 999;
        params.Keyword = QStringLiteral("zwei");
        TViewerHarness harness(fixture, params);
        ASSERT_TRUE(harness.Start());
        ASSERT_EQ(harness.Runner.Texts.size(), 1);
        EXPECT_EQ(harness.Runner.Texts[0],
                  QStringLiteral("Es konnte kein Thema mit der\nKontext-Nummer 999 \ngefunden werden."));
        EXPECT_TRUE(harness.Shows(harness.MainView(), 1));
    }
    {
        TViewerParams params;
        params.Context = 0;
        params.Keyword = QStringLiteral("ZWEI");
        TViewerHarness harness(fixture, params);
        ASSERT_TRUE(harness.Start());
        EXPECT_TRUE(harness.Runner.Texts.isEmpty());
        EXPECT_TRUE(harness.Shows(harness.MainView(), 2));
    }
}

TEST(ViewerStart, DamagedStreamAndDefaultTopicNamingNone)
{
    TViewerFixture damaged;
    damaged.Topics = damaged.Topics.left(20);
    TViewerHarness broken(damaged);
    EXPECT_FALSE(broken.Start());
    ASSERT_EQ(broken.Runner.Texts.size(), 1);
    EXPECT_TRUE(broken.Runner.Texts[0].startsWith(QStringLiteral("Die angegebene Datei\n\"")));
    EXPECT_TRUE(broken.Runner.Texts[0].endsWith(QStringLiteral("\"\nist keine Hilfe-Datei!")));

    TViewerFixture noDefault;
    noDefault.Topics = written([](TWriter& w) {
        w.WriteInteger(1);
        writeTopic(w, 3, QStringLiteral("drei"), 300, QStringLiteral("Drittes Thema"), 7, {}, -1, -1);
        w.WriteInteger(42); // names no topic
        w.WriteBoolean(false);
    });
    TViewerHarness harness(noDefault);
    ASSERT_TRUE(harness.Start());
    EXPECT_TRUE(harness.Shows(harness.MainView(), 3));
    // The topic names no class: it is shown in the window of class 0.
    EXPECT_EQ(harness.MainView()->WinClass()->IntID(), 0);
}

TEST(ViewerWindow, ShowsTopicFollowsLinkAndWritesPicture)
{
    TViewerFixture fixture;
    TViewerParams params;
    params.Context = 100;
    TViewerHarness harness(fixture, params);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    view->resize(900, 600);
    TOrvHTMLEdit* page = view->TTETopic();

    // The table left its paragraph: text before, the table, then a new paragraph with the old attributes.
    EXPECT_EQ(evalPage(page, QStringLiteral("document.getElementById('tab').parentElement.tagName")).toString(),
              QStringLiteral("BODY"));
    EXPECT_EQ(evalPage(page, QStringLiteral("document.getElementById('tab').nextElementSibling.outerHTML")).toString(),
              QStringLiteral("<p class=\"k\">Nachher</p>"));
    // Page scripts see no bridge and open no window.
    EXPECT_EQ(evalPage(page, QStringLiteral("typeof qt + '/' + typeof window.ttxAgent")).toString(),
              QStringLiteral("undefined/undefined"));
    // Pictures come from the help file.
    EXPECT_TRUE(WaitFor([&] {
        return evalPage(page, QStringLiteral("document.getElementById('pic').naturalWidth")).toInt() == 16;
    }));
    EXPECT_EQ(evalPage(page, QStringLiteral("document.getElementById('miss').naturalWidth")).toInt(), 0);
    // Let the pictures reach the screen before the picture is taken.
    QDeadlineTimer settle(600);
    WaitFor([&] { return settle.hasExpired(); });
    const QImage shot = view->grab().toImage();
    fwktest::savePng(shot, QStringLiteral("viewer-topic.png"));
    // The help file's picture is on screen where the page placed it.
    const QVariantList rect = evalPage(page, QStringLiteral("(function(){var r=document.getElementById('pic')"
                                                            ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()"))
                                  .toList();
    ASSERT_EQ(rect.size(), 2);
    const QPoint centre = page->mapTo(view, QPoint(int(rect[0].toDouble()), int(rect[1].toDouble())));
    const QColor probe = shot.pixelColor(centre);
    EXPECT_NEAR(probe.red(), 0x20, 12);
    EXPECT_NEAR(probe.green(), 0x80, 12);
    EXPECT_NEAR(probe.blue(), 0xC0, 12);

    // An L link: the topic of another window class, scrolled to its target.
    QSignalSpy shown(harness.View(harness.Main->Model.Topics.GetTopic(2)), &TFrmHelpView::topicShown);
    harness.Click(view, QStringLiteral("l2"));
    ASSERT_TRUE(WaitFor([&] { return shown.count() == 1; }));
    TFrmHelpView* second = harness.View(harness.Main->Model.Topics.GetTopic(2));
    EXPECT_NE(second, view);
    EXPECT_EQ(second->WinClass()->Name, QStringLiteral("Neben"));
    EXPECT_TRUE(WaitFor([&] { return evalPage(second->TTETopic(), QStringLiteral("window.scrollY")).toInt() > 100; }));
}

TEST(ViewerWindow, PageLinksMacrosAddressesAndButtons)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));

    harness.Click(view, QStringLiteral("m1"));
    ASSERT_TRUE(WaitFor([&] { return harness.Runner.Texts.size() == 1; }));
    EXPECT_EQ(harness.Runner.Texts[0],
              QStringLiteral("Das Makro \"Makro #77\" erzeugte folgenden Fehler:\nUnbekanntes Makro!\n\nParameter:"));

    harness.Click(view, QStringLiteral("h1"));
    ASSERT_TRUE(WaitFor([&] { return harness.Opened.size() == 1; }));
    EXPECT_EQ(harness.Opened[0], QStringLiteral("https://example.invalid/x"));
    harness.Runner.Result = 7;
    harness.Click(view, QStringLiteral("e1"));
    ASSERT_TRUE(WaitFor([&] { return harness.Runner.Texts.size() == 2; }));
    EXPECT_EQ(harness.Opened.size(), 1);

    // The local target scrolls and keeps the topic.
    harness.Click(view, QStringLiteral("t1"));
    EXPECT_TRUE(WaitFor([&] { return evalPage(view->TTETopic(), QStringLiteral("window.scrollY")).toInt() > 0; }));
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);

    // The A-link leads to one topic and ShowOne is off: shown at once, without a choice.
    harness.Click(view, QStringLiteral("a1"));
    EXPECT_TRUE(harness.Shows(harness.View(harness.Main->Model.Topics.GetTopic(3)), 3));
    EXPECT_EQ(harness.Runner.Texts.size(), 2);

    // The button's entry shows topic 4.
    harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(1), true);
    ASSERT_TRUE(harness.Shows(view, 1));
    harness.Click(view, QStringLiteral("Btn7"));
    EXPECT_TRUE(harness.Shows(view, 4));
    EXPECT_TRUE(view->AcBack->isEnabled());
}

TEST(ViewerWindow, MaskTwelveShowsBackAndForwardOnly)
{
    TViewerFixture fixture(12);
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    QStringList visible;
    for (QAction* action : {view->AcHideShow, view->AcTocPrev, view->AcTocNext, view->AcBack, view->AcForward,
                            view->AcStop, view->AcRefresh, view->AcHome, view->AcFontSize, view->AcPrint,
                            view->AcOptions, view->AcJump1, view->AcJump2})
        if (action->isVisible())
            visible << action->text();
    EXPECT_EQ(visible, (QStringList{"Zurück", "Vorwärts"}));
}

TEST(ViewerWindow, SearchWithoutHitsKeepsListAndMarksWholeWords)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    view->CBSuchBegriff->setEditText(QStringLiteral("Thema"));
    view->BtnSuchStart->click();
    const int rows = view->LBSuchTopics->count();
    ASSERT_GE(rows, 2);
    view->CBSuchBegriff->setEditText(QStringLiteral("nirgendwo"));
    view->BtnSuchStart->click();
    ASSERT_EQ(harness.Runner.Texts.size(), 1);
    EXPECT_EQ(harness.Runner.Texts[0], QStringLiteral("Es wurden keine Themen gefunden!"));
    EXPECT_EQ(harness.Runner.Titles[0], QStringLiteral("Suche ..."));
    EXPECT_EQ(view->LBSuchTopics->count(), rows);

    // Whole-word marking, case ignored: "Haus", "HAUS", "haus" but not "Häuser".
    view->CBSuchBegriff->setEditText(QStringLiteral("Haus"));
    view->CBSuchExakt->setChecked(true);
    view->BtnSuchStart->click();
    view->MarkSearchKey(true);
    EXPECT_TRUE(WaitFor([&] {
        return evalPage(view->TTETopic(), QStringLiteral("document.querySelectorAll('span.ttx-mark').length")).toInt() == 3;
    }));
    view->MarkSearchKey(false);
    EXPECT_TRUE(WaitFor([&] {
        return evalPage(view->TTETopic(), QStringLiteral("document.querySelectorAll('span.ttx-mark').length")).toInt() == 0;
    }));
}

TEST(ViewerChannel, ShowsTopicsKeepsTopicOnUnknownAndClosesStoringZoom)
{
    TViewerFixture fixture;
    TViewerParams params;
    params.ParentProg = QStringLiteral("fwktest");
    TViewerHarness harness(fixture, params);
    ASSERT_TRUE(harness.Start());
    ASSERT_NE(harness.Main->Channel(), nullptr);
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    QSignalSpy finished(harness.Main.get(), &TFrmMain::finished);

    QLocalSocket socket;
    socket.connectToServer(harness.Main->Channel()->ServerName());
    ASSERT_TRUE(socket.waitForConnected(5000));
    auto send = [&socket](const QByteArray& line) {
        socket.write(line + '\n');
        socket.flush();
    };
    send(R"({"command": 258, "keyword": "vier"})");
    EXPECT_TRUE(harness.Shows(view, 4));
    send(R"({"command": 1, "context": 100})");
    EXPECT_TRUE(harness.Shows(view, 1));
    send(R"({"command": 258, "keyword": "unbekannt"})");
    ASSERT_TRUE(WaitFor([&] { return harness.Runner.Texts.size() == 1; }));
    EXPECT_EQ(harness.Runner.Texts[0], QStringLiteral("Es konnte kein Thema mit dem\nNamen \"unbekannt\"\ngefunden werden."));
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);
    send(R"({"command": 1})");
    send(R"({"command": 258, "keyword": 4})");
    harness.Main->SetZoom(130);
    send(R"({"command": 2})");
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(harness.Runner.Texts.size(), 1);
    int zoom = 0;
    TViewerOptions stored(harness.Main->Model.OptionFileName(), zoom);
    EXPECT_EQ(zoom, 130);

    // An oversized line is dropped whole, with the rest of its connection.
    QLocalSocket second;
    TViewerHarness other(fixture, params);
    ASSERT_TRUE(other.Start());
    ASSERT_TRUE(other.Shows(other.MainView(), 1));
    second.connectToServer(other.Main->Channel()->ServerName());
    ASSERT_TRUE(second.waitForConnected(5000));
    QByteArray huge = R"({"command": 258, "keyword": ")" + QByteArray(70 * 1024, 'x') + "\"}\n";
    second.write(huge + R"({"command": 258, "keyword": "vier"})" + '\n');
    second.flush();
    EXPECT_TRUE(WaitFor([&] { return second.state() == QLocalSocket::UnconnectedState; }, 10000));
    EXPECT_EQ(other.MainView()->AktTopic()->TopicNr(), 1);
}

TEST(ViewerProgram, RunsAndClosesBySocket)
{
    TViewerFixture fixture;
    // Left in the output folder: the sample help file that the README's command opens.
    const QString path = fixture.save(QStringLiteral("beispiel_hilfe.ttxh"));
    QProcess viewer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    viewer.setProcessEnvironment(environment);
    viewer.start(QStringLiteral(TTXVIEWER_PATH),
                 {QStringLiteral("-prog=fwkproc"), QStringLiteral("-file=") + path, QStringLiteral("-context=100")});
    ASSERT_TRUE(viewer.waitForStarted(10000));
    const QString socketPath = TControlChannel::SocketPath(QStringLiteral("fwkproc"), viewer.processId());
    QLocalSocket socket;
    ASSERT_TRUE(WaitFor([&] {
        socket.connectToServer(socketPath);
        return socket.waitForConnected(200);
    }, 30000));
    socket.write("{\"command\": 2}\n");
    socket.flush();
    ASSERT_TRUE(viewer.waitForFinished(30000));
    EXPECT_EQ(viewer.exitCode(), 0);
}

TEST(ViewerWindow, RequestDuringLoadReplacesThePendingOneAndPaperclipShows)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TTopics& topics = harness.Main->Model.Topics;
    PAnnotateText note = harness.Main->Model.Annotations.AddAnnotation(1);
    note->atText = QStringLiteral("Erste Zeile\rZweite Zeile");
    QSignalSpy shown(view, &TFrmHelpView::topicShown);
    const int historyBefore = view->NavHistory().Count();
    harness.Main->ShowTopic(topics.GetTopic(4), true);
    harness.Main->ShowTopic(topics.GetTopic(3), true); // waits for the load of 4
    harness.Main->ShowTopic(topics.GetTopic(1), true); // replaces 3
    ASSERT_TRUE(WaitFor([&] { return view->AktTopic() == topics.GetTopic(1) && !view->TTETopic()->Busy(); }));
    ASSERT_TRUE(WaitFor([&] { return shown.count() == 1; }));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(view->NavHistory().Count(), historyBefore + 1);
    EXPECT_TRUE(WaitFor([&] {
        return evalPage(view->TTETopic(), QStringLiteral("document.getElementById('paperclipA') ? "
                                                         "document.getElementById('paperclipA').title + '|' + "
                                                         "document.getElementById('paperclipImg').naturalWidth : ''"))
                   .toString() == QStringLiteral("Erste Zeile \u2026|16");
    }));
}

TEST(ViewerWindow, TopicButtonLandsAtItsTarget)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    // The button's topic belongs to the other window class; its page loads after the click returns.
    TFrmHelpView* second = harness.View(harness.Main->Model.Topics.GetTopic(2));
    QSignalSpy shown(second, &TFrmHelpView::topicShown);
    harness.Click(view, QStringLiteral("Btn8"));
    ASSERT_TRUE(WaitFor([&] { return shown.count() == 1; }));
    EXPECT_EQ(second->AktTopic()->TopicNr(), 2);
    EXPECT_TRUE(WaitFor([&] { return evalPage(second->TTETopic(), QStringLiteral("window.scrollY")).toInt() > 100; }));
    EXPECT_TRUE(evalPage(second->TTETopic(), QStringLiteral("(function(){var r=document.getElementsByName('ziel')[0]"
                                                            ".getBoundingClientRect();"
                                                            "return r.top >= 0 && r.bottom <= window.innerHeight;})()"))
                    .toBool());
}

TEST(ViewerWindow, NavigationWidthSurvivesARestart)
{
    TViewerFixture fixture;
    QTemporaryDir data;
    auto navigationWidth = [](TFrmHelpView* view) { return view->findChild<QWidget*>(QStringLiteral("PnNavigation"))->width(); };
    {
        TViewerHarness first(fixture);
        first.Main->Model.UserDataFolder = data.path();
        ASSERT_TRUE(first.Start());
        TFrmHelpView* view = first.MainView();
        ASSERT_TRUE(first.Shows(view, 1));
        view->findChild<QSplitter*>(QStringLiteral("Splitter1"))->setSizes({377, 600});
        ASSERT_TRUE(WaitFor([&] { return navigationWidth(view) == 377; }));
        first.Main.reset(); // closing writes the window's options
    }
    TViewerHarness second(fixture);
    second.Main->Model.UserDataFolder = data.path();
    ASSERT_TRUE(second.Start());
    TFrmHelpView* view = second.MainView();
    ASSERT_TRUE(second.Shows(view, 1));
    EXPECT_TRUE(WaitFor([&] { return navigationWidth(view) == 377; }, 5000)) << navigationWidth(view);
}

TEST(ViewerWindow, IndexAndSearchListsMarkTheTermInBoldRed)
{
    // Where the term stands: without regard to case; whole words only between non-letters.
    const struct {
        const char* text;
        const char* term;
        bool whole;
        int at;
    } cases[] = {
        {"Haus und Garten", "haus", true, 0}, {"Hausbau, Haus", "haus", true, 9}, {"Hausbau", "haus", true, -1},
        {"Hausbau", "haus", false, 0},        {"Ölhaus 1haus", "haus", true, 8},  {"GROSSHAUS", "haus", false, 5},
        {"haus_x", "haus", true, 0},          {"Haus", "", false, -1},           {"ab", "abc", false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkedTextPosition(QString::fromUtf8(c.text), QString::fromUtf8(c.term), c.whole), c.at) << c.text;

    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    view->resize(1000, 600);
    auto* tabs = view->findChild<QTabWidget*>(QStringLiteral("PCNavigation"));
    auto* keywords = view->findChild<QTreeWidget*>(QStringLiteral("TVKeywords"));
    auto* filter = view->findChild<QLineEdit*>(QStringLiteral("EdtIdxKeyword"));
    ASSERT_TRUE(tabs && keywords && filter);

    // Red pixels of a row's text: the marked term, drawn bold and red.
    auto redIn = [](const QImage& image, const QRect& row) {
        int red = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    view->ShowIndex();
    filter->setText(QStringLiteral("Abe"));
    ASSERT_GE(keywords->topLevelItemCount(), 1);
    QTreeWidgetItem* keyword = keywords->topLevelItem(0);
    EXPECT_EQ(keyword->text(0), QStringLiteral("Abend"));
    const QImage index = keywords->viewport()->grab().toImage();
    EXPECT_GT(redIn(index, keywords->visualItemRect(keyword)), 10);
    // Two characters mark nothing.
    filter->setText(QStringLiteral("Ab"));
    const QImage unmarked = keywords->viewport()->grab().toImage();
    EXPECT_EQ(redIn(unmarked, unmarked.rect()), 0);
    filter->setText(QStringLiteral("Abe"));
    const QImage indexTab = tabs->grab().toImage();

    // A search for whole words: the term is marked in each hit it found.
    view->ShowSearch();
    view->CBSuchBegriff->setEditText(QStringLiteral("Thema"));
    view->CBSuchExakt->setChecked(true);
    view->BtnSuchStart->click();
    ASSERT_GE(view->LBSuchTopics->count(), 2);
    // The list lays its rows out once events run.
    ASSERT_TRUE(WaitFor([&] { return !view->LBSuchTopics->visualItemRect(view->LBSuchTopics->item(1)).isEmpty(); }));
    const QImage search = view->LBSuchTopics->viewport()->grab().toImage();
    for (int row = 0; row < view->LBSuchTopics->count(); ++row) {
        QListWidgetItem* item = view->LBSuchTopics->item(row);
        const bool marked = MarkedTextPosition(item->text(), QStringLiteral("thema"), true) >= 0;
        EXPECT_EQ(redIn(search, view->LBSuchTopics->visualItemRect(item)) > 10, marked) << item->text().toStdString();
    }
    // A selected row keeps the term bold in the highlight's text colour.
    view->LBSuchTopics->setCurrentRow(0);
    const QImage searchTab = tabs->grab().toImage();
    EXPECT_EQ(redIn(view->LBSuchTopics->viewport()->grab().toImage(),
                    view->LBSuchTopics->visualItemRect(view->LBSuchTopics->item(0))),
              0);

    QImage sheet(indexTab.width() + searchTab.width() + 10, std::max(indexTab.height(), searchTab.height()),
                 QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, indexTab);
    painter.drawImage(indexTab.width() + 10, 0, searchTab);
    painter.end();
    fwktest::savePng(sheet, QStringLiteral("viewer-marked-lists.png"));
}

TEST(ViewerWindow, ContentsTreeContextMenuOpensAndClosesAll)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    view->ShowContent();
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    auto* menu = view->findChild<QMenu*>(QStringLiteral("PMTreeView"));
    ASSERT_TRUE(tree && menu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // Through the window, as the system delivers a click: that is what makes the context menu event.
    QTest::mouseClick(view->windowHandle(), Qt::RightButton, {}, tree->viewport()->mapTo(view, QPoint(20, 8)));
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 5000));
    QStringList items;
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"Alle öffnen", "Alle schließen", "-", "Druckvorschau ...", "Drucken"}));
    // Printing comes with the print preview; until then its items are off.
    EXPECT_FALSE(menu->actions()[3]->isEnabled());
    EXPECT_FALSE(menu->actions()[4]->isEnabled());
    menu->actions()[1]->trigger();
    menu->hide();
    int expanded = 0, parents = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() > 0) {
            ++parents;
            expanded += (*it)->isExpanded();
        }
    ASSERT_GT(parents, 0);
    EXPECT_EQ(expanded, 0);
    menu->actions()[0]->trigger();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->childCount() > 0) {
            EXPECT_TRUE((*it)->isExpanded()) << (*it)->text(0).toStdString();
        }
    }
}
