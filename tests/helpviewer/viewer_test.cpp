// Tests of the viewer program: command line, control channel, URL schemes, resources and the viewer windows.
#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/htmledit/streamserver.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/model/windowclasses.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/macrobuttons.h"
#include "helpviewer/viewer/markedtext.h"
#include "helpviewer/viewer/selecttopic.h"
#include "helpviewer/viewer/shellopen.h"
#include "helpviewer/viewer/viewericons.h"

#include "tests/common/test_support.h"
#include "tests/common/wait_until.h"
#include "tests/common/wheel_turns.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/myimagelist.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <utility>

using namespace helpviewer;
using namespace hvtest;

namespace {

// Before main: the engine must know the schemes before the application object exists.
[[maybe_unused]] const bool webEngineReady = PrepareWebEngine();

// A viewer on a fixture file, dialogs answered, the shell replaced.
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
        // As the card designer starts it: the file and the keyword between straight double quotation marks.
        {{"viewer", "-prog=FWK5_Main", "-file=\"/Hilfe Ordner/FWK5_Main.ttd\"", "-keyword=\"Größe ändern\""},
         "/Hilfe Ordner/FWK5_Main.ttd",
         "FWK5_Main",
         "Größe ändern",
         -1},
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
    EXPECT_EQ(runner.Texts[0],
              QStringLiteral("Es wurde keine Hilfedatei angegeben.\n\nDer Viewer wird automatisch beendet."));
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
    // Every line the card designer's link writes, read by the viewer.
    for (const TChannelMessage& sent : {TChannelMessage{vcShowContext, 92, {}, {}}, TChannelMessage{vcClose, 0, {}, {}},
                                        TChannelMessage{vcShowKeyword, 0, QStringLiteral("Größe \"ändern\""), {}}}) {
        const auto read = TControlChannel::ParseLine(ViewerMessageLine(sent));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Command, sent.Command);
        EXPECT_EQ(read->Context, sent.Context);
        EXPECT_EQ(read->Keyword, sent.Keyword);
    }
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
        {"Knopf.BMP", "@", qRgb(255, 0, 255), true},     {"Knopf.bmp", "", qRgb(0, 0, 0), true},
        {"Knopf.bmp", "#00ff00", qRgb(0, 255, 0), true}, {"Knopf.bmp", "Lime", qRgb(0, 255, 0), true},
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

TEST(ViewerStart, AMissingHelpFileIsToldInGermanAndTheViewerEnds)
{
    // As F1 in the card designer meets it: no help file ships with it.
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    const QString file = harness.Folder.filePath(QStringLiteral("test.ttxh"));
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(harness.Start());
    ASSERT_EQ(harness.Runner.Texts.size(), 1);
    const QString text = harness.Runner.Texts[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die angegebene Hilfe-Datei\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("konnte nicht gefunden werden!"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QFileInfo(file).fileName())) << text.toStdString();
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
    EXPECT_EQ(EvalIn(page, QStringLiteral("document.getElementById('tab').parentElement.tagName")).toString(),
              QStringLiteral("BODY"));
    EXPECT_EQ(EvalIn(page, QStringLiteral("document.getElementById('tab').nextElementSibling.outerHTML")).toString(),
              QStringLiteral("<p class=\"k\">Nachher</p>"));
    // Page scripts see no bridge and open no window.
    EXPECT_EQ(EvalIn(page, QStringLiteral("typeof qt + '/' + typeof window.ttxAgent")).toString(),
              QStringLiteral("undefined/undefined"));
    // Pictures come from the help file.
    EXPECT_TRUE(WaitFor(
        [&] { return EvalIn(page, QStringLiteral("document.getElementById('pic').naturalWidth")).toInt() == 16; }));
    EXPECT_EQ(EvalIn(page, QStringLiteral("document.getElementById('miss').naturalWidth")).toInt(), 0);
    const QImage shot = SettledShot(view);
    fwktest::savePng(shot, QStringLiteral("viewer-topic.png"));
    // The help file's picture is on screen where the page placed it.
    const QColor probe = ShownColour(view, shot, QStringLiteral("pic"));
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
    EXPECT_TRUE(WaitFor([&] { return EvalIn(second->TTETopic(), QStringLiteral("window.scrollY")).toInt() > 100; }));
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
    EXPECT_TRUE(WaitFor([&] { return EvalIn(view->TTETopic(), QStringLiteral("window.scrollY")).toInt() > 0; }));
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

namespace {

// Starts the viewer with topic 1 in the main window and topic 2 in the secondary one; false when they do not show.
bool showBothWindows(TViewerHarness& harness, TFrmHelpView*& view, TFrmHelpView*& second)
{
    if (!harness.Start())
        return false;
    view = harness.MainView();
    if (!harness.Shows(view, 1))
        return false;
    harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(2), true);
    second = harness.View(harness.Main->Model.Topics.GetTopic(2));
    return harness.Shows(second, 2);
}

} // namespace

TEST(ViewerWindow, EveryToolbarButtonShowsInANarrowWindow)
{
    // Every button of the bar (some 990 pixels of them side by side), in the main window at 780 pixels (the test
    // screen's width, less its frame) and the secondary one at 700.
    const int allButtons =
        2 | 4 | 8 | 16 | 32 | 64 | 4096 | 8192 | (1 << 18) | (1 << 19) | (1 << 20) | (1 << 21) | (1 << 22);
    TViewerFixture fixture(allButtons);
    fixture.Windows = written([allButtons](TWriter& w) {
        writeViewerClass(w, 1, QStringLiteral("Neben"), allButtons);
        writeViewerClass(w, 0, QStringLiteral("Haupt"), allButtons);
        w.WriteBoolean(false);
    });
    TViewerHarness harness(fixture);
    TFrmHelpView *view = nullptr, *second = nullptr;
    ASSERT_TRUE(showBothWindows(harness, view, second));
    for (const auto& [window, width] : {std::pair{view, 780}, std::pair{second, 700}}) {
        // Sized while hidden, as a window opens at its stored size.
        window->hide();
        window->resize(width, 500);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(50);
        // Each button in view, in the bar's first row or its second, none in a menu of hidden ones.
        QStringList shown, hidden;
        for (const char* name : {"TBTopButtons", "TBTopButtons2"}) {
            auto* bar = window->findChild<QToolBar*>(QLatin1String(name));
            ASSERT_NE(bar, nullptr);
            for (QAction* action : bar->actions()) {
                QWidget* button = bar->widgetForAction(action);
                if (!action->isVisible())
                    continue;
                const bool inView = button && button->isVisible()
                                    && window->rect().contains(QRect(button->mapTo(window, QPoint()), button->size()));
                (inView ? shown : hidden) << action->text();
            }
            if (auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"))) {
                EXPECT_FALSE(more->isVisible()) << width;
            }
        }
        EXPECT_TRUE(hidden.isEmpty()) << width << ": " << hidden.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(shown.size(), 13) << width << ": " << shown.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Sprung A")) && shown.contains(QStringLiteral("Sprung B")));
        fwktest::savePng(window->grab().toImage(), QStringLiteral("viewer-toolbar-%1.png").arg(width));
    }
}

TEST(ViewerWindow, FavouritesAreTheSameInEveryWindowAndAddComesBackAfterRemove)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    TFrmHelpView *view = nullptr, *second = nullptr;
    ASSERT_TRUE(showBothWindows(harness, view, second));
    auto rows = [](TFrmHelpView* window) {
        QStringList captions;
        auto* list = window->findChild<QListWidget*>(QStringLiteral("LBFavoriten"));
        for (int i = 0; i < list->count(); ++i)
            captions << list->item(i)->text();
        return captions;
    };
    auto button = [](TFrmHelpView* window, const char* name) {
        return window->findChild<QPushButton*>(QLatin1String(name));
    };

    // Added in one window, the favourite is in the other's list at once.
    button(view, "BtnFavHinzufuegen")->click();
    button(second, "BtnFavHinzufuegen")->click();
    const QStringList both{QStringLiteral("Willkommen"), QStringLiteral("Zweites Thema")};
    EXPECT_EQ(rows(view), both);
    EXPECT_EQ(rows(second), both);
    EXPECT_FALSE(button(view, "BtnFavHinzufuegen")->isEnabled());
    EXPECT_FALSE(button(second, "BtnFavHinzufuegen")->isEnabled());

    // Removing the shown topic offers "Hinzufügen" again; the other window's list follows.
    auto* list = view->findChild<QListWidget*>(QStringLiteral("LBFavoriten"));
    list->setCurrentRow(int(rows(view).indexOf(QStringLiteral("Willkommen"))));
    harness.Runner.Result = mrYes;
    button(view, "BtnFavEntfernen")->click();
    EXPECT_EQ(rows(view), QStringList{QStringLiteral("Zweites Thema")});
    EXPECT_EQ(rows(second), QStringList{QStringLiteral("Zweites Thema")});
    EXPECT_TRUE(button(view, "BtnFavHinzufuegen")->isEnabled());
    EXPECT_FALSE(button(second, "BtnFavHinzufuegen")->isEnabled());
    // The list is as the options file keeps it.
    ASSERT_EQ(harness.Main->Favoriten().size(), 1);
    EXPECT_EQ(harness.Main->Favoriten().first().second->TopicNr(), 2);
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
        return EvalIn(view->TTETopic(), QStringLiteral("document.querySelectorAll('span.ttx-mark').length")).toInt()
               == 3;
    }));
    view->MarkSearchKey(false);
    EXPECT_TRUE(WaitFor([&] {
        return EvalIn(view->TTETopic(), QStringLiteral("document.querySelectorAll('span.ttx-mark').length")).toInt()
               == 0;
    }));
}

TEST(ViewerWindow, SearchListsATopicFoundByKeywordAndCaptionOnce)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    view->ShowSearch();
    auto rows = [&] {
        QStringList list;
        for (int i = 0; i < view->LBSuchTopics->count(); ++i)
            list << view->LBSuchTopics->item(i)->text();
        return list;
    };
    // "a" is in the keyword "Alpha" of the third topic and in its caption, and in the text of the first page.
    const QStringList captions{QStringLiteral("Drittes Thema"), QStringLiteral("Haus"),
                               QStringLiteral("Zweites Thema")};
    const QStringList withText{QStringLiteral("Drittes Thema"), QStringLiteral("Haus"), QStringLiteral("Willkommen"),
                               QStringLiteral("Zweites Thema")};
    for (const bool texts : {false, true}) {
        view->CBSuchAuchText->setChecked(texts);
        view->CBSuchBegriff->setEditText(QStringLiteral("a"));
        QTest::mouseClick(view->BtnSuchStart, Qt::LeftButton);
        EXPECT_EQ(rows(), texts ? withText : captions) << texts;
    }
    EXPECT_TRUE(harness.Runner.Texts.isEmpty()) << harness.Runner.Texts.join(QLatin1Char('|')).toStdString();
}

TEST(ViewerWindow, MarkingTheSearchTermLeavesStyleAndScriptTextAlone)
{
    TViewerFixture fixture;
    for (auto& [nr, page] : fixture.Pages)
        if (nr == 4)
            page = QStringLiteral("<html><body><style>p.haus { color: rgb(255, 0, 0) }</style>"
                                  "<script>var haus = 1;</script><p class=\"haus\" id=\"h\">Haus</p></body></html>");
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    view->ShowSearch();
    view->CBSuchBegriff->setEditText(QStringLiteral("haus"));
    QTest::mouseClick(view->BtnSuchStart, Qt::LeftButton);
    ASSERT_EQ(view->LBSuchTopics->count(), 1);
    view->LBSuchTopics->setCurrentRow(0);
    QTest::mouseClick(view->BtnSuchAnzeigen, Qt::LeftButton);
    ASSERT_TRUE(harness.Shows(view, 4));
    // The word in the text is marked; the style sheet still colours it, the script keeps its text.
    EXPECT_TRUE(WaitFor(
        [&] {
            return EvalIn(view->TTETopic(), QStringLiteral("document.querySelectorAll('span.ttx-mark').length")).toInt()
                   > 0;
        },
        5000));
    EXPECT_EQ(EvalIn(view->TTETopic(), QStringLiteral("document.querySelectorAll('span.ttx-mark').length")).toInt(), 1);
    EXPECT_EQ(
        EvalIn(view->TTETopic(), QStringLiteral("getComputedStyle(document.getElementById('h')).color")).toString(),
        QStringLiteral("rgb(255, 0, 0)"));
    EXPECT_EQ(EvalIn(view->TTETopic(), QStringLiteral("document.scripts[0].text")).toString(),
              QStringLiteral("var haus = 1;"));
}

TEST(ViewerWindow, SearchBoxKeepsNineTermsNewestFirst)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    view->ShowSearch();
    auto search = [&](const QString& term) {
        view->CBSuchBegriff->setEditText(term);
        QTest::mouseClick(view->BtnSuchStart, Qt::LeftButton);
    };
    auto items = [&] {
        QStringList list;
        for (int i = 0; i < view->CBSuchBegriff->count(); ++i)
            list << view->CBSuchBegriff->itemText(i);
        return list;
    };
    // Fifteen distinct terms, each found in a caption: the box keeps the nine newest.
    const QStringList terms = QString::fromLatin1("w i l k o m e n z t s h a d r").split(QLatin1Char(' '));
    for (const QString& term : terms)
        search(term);
    EXPECT_TRUE(harness.Runner.Texts.isEmpty()) << harness.Runner.Texts.join(QLatin1Char('|')).toStdString();
    QStringList expected = terms.mid(terms.size() - 9);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(items(), expected);
    EXPECT_EQ(view->CBSuchBegriff->currentText(), QStringLiteral("r"));
    // A term already in the list (the third, in other letters) moves to the top, once.
    search(QStringLiteral("A"));
    EXPECT_EQ(items().size(), 9);
    EXPECT_EQ(items().first(), QStringLiteral("A"));
    EXPECT_EQ(items().count(QStringLiteral("a")), 0);
    EXPECT_EQ(items().mid(1, 2), (QStringList{QStringLiteral("r"), QStringLiteral("d")}));
    // A new term pushes the oldest out.
    search(QStringLiteral("w"));
    EXPECT_EQ(items().size(), 9);
    EXPECT_EQ(items().first(), QStringLiteral("w"));
    EXPECT_FALSE(items().contains(QStringLiteral("e")));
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
    EXPECT_EQ(harness.Runner.Texts[0],
              QStringLiteral("Es konnte kein Thema mit dem\nNamen \"unbekannt\"\ngefunden werden."));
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
    params.ParentProg = QStringLiteral("fwktest2"); // not handed to the viewer above, which has ended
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
    ASSERT_TRUE(WaitFor(
        [&] {
            socket.connectToServer(socketPath);
            return socket.waitForConnected(200);
        },
        30000));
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
        return EvalIn(view->TTETopic(), QStringLiteral("document.getElementById('paperclipA') ? "
                                                       "document.getElementById('paperclipA').title + '|' + "
                                                       "document.getElementById('paperclipImg').naturalWidth : ''"))
                   .toString()
               == QStringLiteral("Erste Zeile \u2026|16");
    }));
}

TEST(ViewerWindow, RefreshedPageKeepsItsLinksPaperclipAndHistory)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    harness.Main->Model.Annotations.AddAnnotation(1)->atText = QStringLiteral("Notiz");
    const int historyBefore = view->NavHistory().Count();
    QSignalSpy shown(view, &TFrmHelpView::topicShown);
    EvalIn(view->TTETopic(), QStringLiteral("window.ttxBeforeRefresh = true"));
    view->AcRefresh->trigger();
    ASSERT_TRUE(WaitFor([&] {
        return !view->TTETopic()->Busy()
               && EvalIn(view->TTETopic(), QStringLiteral("window.ttxBeforeRefresh === undefined")).toBool();
    }));
    // The page is wired as when it was first shown: the paper clip is there and a link leads on.
    EXPECT_TRUE(WaitFor(
        [&] { return EvalIn(view->TTETopic(), QStringLiteral("!!document.getElementById('paperclipA')")).toBool(); },
        5000));
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);
    EXPECT_EQ(view->NavHistory().Count(), historyBefore);
    harness.Click(view, QStringLiteral("l2"));
    EXPECT_TRUE(harness.Shows(harness.View(harness.Main->Model.Topics.GetTopic(2)), 2));
    EXPECT_EQ(view->NavHistory().Count(), historyBefore);
    EXPECT_EQ(shown.count(), 1);
}

TEST(ViewerWindow, RefreshedPageMarksTheSearchTermAsTheMenuSays)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    auto marks = [&] {
        return EvalIn(view->TTETopic(), QStringLiteral("document.querySelectorAll('span.ttx-mark').length")).toInt();
    };
    QSignalSpy shown(view, &TFrmHelpView::topicShown);
    auto refresh = [&] {
        const int before = shown.count();
        view->AcRefresh->trigger();
        FWK_ASSERT_EVENTUALLY(shown.count() > before, 10000);
    };
    // The topic opened from the search list with the term marked.
    view->CBSuchBegriff->setEditText(QStringLiteral("Haus"));
    view->CBSuchExakt->setChecked(true);
    view->CBSuchAuchText->setChecked(true);
    view->BtnSuchStart->click();
    const QList<QListWidgetItem*> rows =
        view->LBSuchTopics->findItems(harness.Main->Model.Topics.GetTopic(1)->Caption(), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    view->LBSuchTopics->setCurrentItem(rows[0]);
    view->BtnSuchAnzeigen->click();
    FWK_ASSERT_EVENTUALLY_EQ(marks(), 3, 10000);
    refresh();
    EXPECT_EQ(marks(), 3);
    // "Suchbegriff hervorheben" unticked: the refreshed page stays unmarked.
    view->MnSuchbegriff->trigger();
    FWK_ASSERT_EVENTUALLY_EQ(marks(), 0, 5000);
    refresh();
    EXPECT_EQ(marks(), 0);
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
    EXPECT_TRUE(WaitFor([&] { return EvalIn(second->TTETopic(), QStringLiteral("window.scrollY")).toInt() > 100; }));
    EXPECT_TRUE(EvalIn(second->TTETopic(), QStringLiteral("(function(){var r=document.getElementsByName('ziel')[0]"
                                                          ".getBoundingClientRect();"
                                                          "return r.top >= 0 && r.bottom <= window.innerHeight;})()"))
                    .toBool());
}

TEST(ViewerWindow, NavigationWidthSurvivesARestart)
{
    TViewerFixture fixture;
    QTemporaryDir data;
    auto navigationWidth = [](TFrmHelpView* view) {
        return view->findChild<QWidget*>(QStringLiteral("PnNavigation"))->width();
    };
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

TEST(ViewerWindow, CtrlWheelAndSchriftgroesseAreOneZoomThatTopicsKeepAndTheEndStores)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    const int start = harness.Main->Zoom(), defaultZoom = harness.Main->DefaultZoom();
    TOrvHTMLEdit* topic = view->TTETopic();
    const auto shows = [&](int zoom) {
        // The engine's own zoom by the wheel would come a moment later.
        QTest::qWait(200);
        EXPECT_EQ(harness.Main->Zoom(), zoom);
        EXPECT_DOUBLE_EQ(topic->zoomFactor(), double(zoom) / defaultZoom);
    };
    // A notch away with Ctrl held: ten percent more, as a step of "Schriftgröße", which then goes on from there.
    fwktest::turnWheel(topic, {0, fwktest::WheelNotch}, Qt::ControlModifier);
    shows(start + 10);
    view->AcFontSize->trigger();
    shows(start + 20);
    // The next topic shows with it; two notches back take it down again.
    harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(4), true);
    ASSERT_TRUE(harness.Shows(view, 4));
    shows(start + 20);
    fwktest::turnWheel(topic, {0, -2 * fwktest::WheelNotch}, Qt::ControlModifier);
    shows(start);
    fwktest::turnWheel(topic, {0, 3 * fwktest::WheelNotch}, Qt::ControlModifier);
    shows(start + 30);
    // The end stores it.
    QSignalSpy finished(harness.Main.get(), &TFrmMain::finished);
    harness.Main->MainViewClose();
    ASSERT_EQ(finished.count(), 1);
    int stored = 0;
    TViewerOptions options(harness.Main->Model.OptionFileName(), stored);
    EXPECT_EQ(stored, start + 30);
}

TEST(ViewerWindow, SchriftgroesseStepsThroughTheWheelsRangeAndStartsAgainAtTheScreensSize)
{
    TViewerFixture fixture(6 | 1048576); // with the button "Schriftgröße"
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    view->show();
    ASSERT_TRUE(harness.Shows(view, 1));
    const int start = harness.Main->Zoom(), defaultZoom = harness.Main->DefaultZoom();
    const int largest = TOrvHTMLEdit::LargestZoom(defaultZoom);
    TOrvHTMLEdit* topic = view->TTETopic();
    QWidget* button = nullptr;
    for (QToolBar* bar : view->findChildren<QToolBar*>())
        if (QWidget* shown = bar->widgetForAction(view->AcFontSize); shown && shown->isVisible())
            button = shown;
    ASSERT_TRUE(button);
    const auto press = [&] {
        QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, button->mapTo(view, button->rect().center()));
    };
    const auto shows = [&](int zoom) {
        EXPECT_EQ(harness.Main->Zoom(), zoom);
        EXPECT_DOUBLE_EQ(topic->zoomFactor(), double(zoom) / defaultZoom);
    };
    // The wheel goes up to five times the screen's size and no further, also in one quick turn.
    const int notches = (largest - start) / 10 + 3;
    fwktest::turnWheel(topic, {0, notches * fwktest::WheelNotch}, Qt::ControlModifier);
    shows(largest);
    fwktest::turnWheel(topic, {0, -fwktest::WheelNotch}, Qt::ControlModifier);
    shows(largest - 10);
    // The button then makes the text larger up to there, and one press more starts again at the screen's size.
    press();
    shows(largest);
    press();
    shows(defaultZoom);
    press();
    shows(defaultZoom + 10);
    // Five below the top, the step past it lands five below the screen's size.
    harness.Main->SetZoom(largest - 5);
    press();
    shows(defaultZoom - 5);
    // At the wheel's smallest size the button makes the text larger.
    fwktest::turnWheel(topic, {0, -notches * fwktest::WheelNotch}, Qt::ControlModifier);
    shows(TOrvHTMLEdit::SmallestZoom(defaultZoom));
    press();
    shows(TOrvHTMLEdit::SmallestZoom(defaultZoom) + 10);
}

TEST(ViewerWindow, StoredZoomAndNavigationWidthAreBroughtIntoRange)
{
    // Values of an options file the display cannot show: the screen's zoom stands in, and the navigation leaves
    // the topic its room; the reader's drag cannot take that room either.
    const struct {
        const char* Zoom;
        const char* NavWidth;
        bool ZoomKept;
    } cases[] = {{"5000", "100000", false}, {"0", "2000", false}, {"150", "400", true}};
    for (const auto& c : cases) {
        TViewerFixture fixture;
        TViewerHarness harness(fixture);
        QDir().mkpath(harness.Main->Model.UserDataFolder);
        QFile options(QDir(harness.Main->Model.UserDataFolder).filePath(QStringLiteral("test.opt")));
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
        options.write(QByteArray("[globals]\r\nZoom=") + c.Zoom
                      + "\r\n[winclass-Haupt]\r\nWinLeft=10\r\nWinTop=10\r\nWinWidth=700\r\nWinHeight=500\r\n"
                        "NavWidth="
                      + c.NavWidth + "\r\n");
        options.close();
        ASSERT_TRUE(harness.Start());
        TFrmHelpView* view = harness.MainView();
        ASSERT_TRUE(harness.Shows(view, 1));
        const int defaultZoom = harness.Main->DefaultZoom();
        const int zoom = c.ZoomKept ? QByteArray(c.Zoom).toInt() : defaultZoom;
        EXPECT_EQ(harness.Main->Zoom(), zoom) << c.Zoom;
        EXPECT_DOUBLE_EQ(view->TTETopic()->zoomFactor(), double(zoom) / defaultZoom) << c.Zoom;
        // "Schriftgröße" then takes its next step at once.
        view->AcFontSize->trigger();
        EXPECT_DOUBLE_EQ(view->TTETopic()->zoomFactor(), double(zoom + 10) / defaultZoom) << c.Zoom;

        auto* pane = view->findChild<QWidget*>(QStringLiteral("PnNavigation"));
        QCoreApplication::processEvents();
        EXPECT_GE(view->TTETopic()->width(), 250) << c.NavWidth;
        EXPECT_TRUE(pane->isVisible());
        auto* splitter = view->findChild<QSplitter*>(QStringLiteral("Splitter1"));
        QWidget* handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(view->width(), 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(view->width(), 0));
        QCoreApplication::processEvents();
        EXPECT_GE(view->TTETopic()->width(), 250) << c.NavWidth;
    }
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
        {"Haus und Garten", "haus", true, 0},
        {"Hausbau, Haus", "haus", true, 9},
        {"Hausbau", "haus", true, -1},
        {"Hausbau", "haus", false, 0},
        {"Ölhaus 1haus", "haus", true, 8},
        {"GROSSHAUS", "haus", false, 5},
        {"haus_x", "haus", true, 0},
        {"Haus", "", false, -1},
        {"ab", "abc", false, -1},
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

TEST(ViewerWindow, ContentsEntryOfATopicListedTwiceStaysChosenAndNextGoesOn)
{
    // "Haus" (topic 4) stands twice in the contents; "Nächstes" and "Vorheriges" are on the tool bar.
    TViewerFixture fixture(6 | 2097152 | 4194304);
    fixture.Content = written([](TWriter& w) {
        w.WriteBoolean(false);
        w.WriteInteger(4);
        for (const auto& [title, topic] :
             {std::pair{"Willkommen", 1}, std::pair{"Haus", 4}, std::pair{"Drittes", 3}, std::pair{"Haus", 4}}) {
            w.WriteInteger(0);
            w.WriteInteger(0);
            w.WriteString(QString::fromUtf8(title));
            w.WriteInteger(topic);
            w.WriteInteger(-1);
            w.WriteBoolean(false);
            w.WriteBoolean(false);
        }
    });
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    view->ShowContent();
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    const auto chosenRow = [&] { return tree->indexOfTopLevelItem(tree->currentItem()); };
    QSignalSpy shown(view, &TFrmHelpView::topicShown);
    // Each step shows its topic and, the page wired, the entry the tree keeps chosen.
    const auto shows = [&](const std::function<void()>& act, int topic) {
        shown.clear();
        act();
        return WaitFor([&] { return !shown.isEmpty(); }) && view->AktTopic()->TopicNr() == topic;
    };
    // The reader clicks either "Haus": it stays the chosen entry once the topic is shown.
    for (const int row : {1, 3, 1}) {
        SCOPED_TRACE(row);
        const QPoint at = tree->visualItemRect(tree->topLevelItem(row)).center();
        ASSERT_TRUE(shows([&] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at); }, 4));
        EXPECT_EQ(chosenRow(), row);
        ASSERT_TRUE(shows([&] { tree->setCurrentItem(tree->topLevelItem(2)); }, 3));
    }
    // "Nächstes" from the start walks every entry in turn, past both places of "Haus"; "Vorheriges" back.
    ASSERT_TRUE(shows([&] { tree->setCurrentItem(tree->topLevelItem(0)); }, 1));
    const struct {
        QAction* action;
        int row, topic;
    } steps[] = {{view->AcTocNext, 1, 4},
                 {view->AcTocNext, 2, 3},
                 {view->AcTocNext, 3, 4},
                 {view->AcTocPrev, 2, 3},
                 {view->AcTocPrev, 1, 4}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.row);
        ASSERT_TRUE(shows([&] { step.action->trigger(); }, step.topic));
        EXPECT_EQ(chosenRow(), step.row);
    }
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
    // The preview is on; printing follows the window class, whose buttons (mask 6) leave it out.
    EXPECT_TRUE(menu->actions()[3]->isEnabled());
    EXPECT_FALSE(menu->actions()[4]->isVisible());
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

namespace {

// Waits until a shown window stops moving: a window manager places and frames it after it is shown.
void settle(QWidget* window)
{
    QRect last;
    int still = 0;
    WaitFor(
        [&] {
            QTest::qWait(60);
            const QRect now = window->frameGeometry();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 4;
        },
        5000);
}

QRect topicArea(TFrmHelpView* view)
{
    auto* right = view->findChild<QWidget*>(QStringLiteral("PnRight"));
    return QRect(right->mapToGlobal(QPoint(0, 0)), right->size());
}

bool near(const QRect& a, const QRect& b)
{
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1
           && std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
}

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

} // namespace

// These run offscreen with the suite and again under a real window manager (ViewerWindowManager below).
TEST(ViewerGeometry, NavigationToggleKeepsTopicAndWindowPlace)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    settle(view);
    auto* pane = view->findChild<QWidget*>(QStringLiteral("PnNavigation"));
    const QRect frame = view->frameGeometry();
    const QRect topic = topicArea(view);
    const int paneWidth = pane->width();
    for (int cycle = 0; cycle < 10; ++cycle) {
        view->HideNavigation();
        EXPECT_TRUE(WaitFor([&] { return near(topicArea(view), topic); }, 5000))
            << cycle << ": " << text(topicArea(view)) << " / " << text(topic);
        settle(view);
        EXPECT_TRUE(pane->isHidden());
        EXPECT_NEAR(view->frameGeometry().top(), frame.top(), 1) << cycle;
        EXPECT_NEAR(view->frameGeometry().right(), frame.right(), 1) << cycle;
        view->ShowNavigation();
        EXPECT_TRUE(WaitFor([&] { return near(view->frameGeometry(), frame) && near(topicArea(view), topic); }, 5000))
            << cycle << ": " << text(view->frameGeometry()) << " / " << text(frame) << ", " << text(topicArea(view))
            << " / " << text(topic);
        settle(view);
        EXPECT_NEAR(pane->width(), paneWidth, 1) << cycle;
    }
}

TEST(ViewerGeometry, AMaximisedViewerStaysMaximisedAtF1)
{
    TViewerFixture fixture;
    TViewerParams params;
    params.ParentProg = QStringLiteral("max%1").arg(QCoreApplication::applicationPid());
    TViewerHarness harness(fixture, params);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    settle(view);
    view->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return view->isMaximized(); }, 5000));
    settle(view);
    // The card designer asks for a topic of the main window, and for one that is not there: the reader's
    // maximised window keeps its size either way.
    for (const int context : {300, 999}) {
        SCOPED_TRACE(context);
        harness.Main->HandleMessage(TChannelMessage{vcShowContext, context, QString(), QString()});
        settle(view);
        EXPECT_TRUE(view->isMaximized());
    }
    EXPECT_TRUE(harness.Shows(view, 3));
    // Minimised from maximised, it comes back maximised.
    view->setWindowState(view->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(WaitFor([&] { return view->isMinimized(); }, 5000));
    harness.Main->HandleMessage(TChannelMessage{vcShowContext, 100, QString(), QString()});
    EXPECT_TRUE(WaitFor([&] { return !view->isMinimized(); }, 5000));
    settle(view);
    EXPECT_TRUE(view->isMaximized());
    EXPECT_TRUE(harness.Shows(view, 1));
}

TEST(ViewerGeometry, AMinimisedWindowComesBackForItsTopic)
{
    TViewerFixture fixture;
    TViewerParams params;
    params.ParentProg = QStringLiteral("min%1").arg(QCoreApplication::applicationPid());
    TViewerHarness harness(fixture, params);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TTopic* two = harness.Main->Model.Topics.GetTopic(2);
    // Topic 2 has a window of its own; the reader minimises it, then asks for the topic again: by a link of the
    // main window, and by F1 in the card designer.
    const std::function<void()> asks[] = {
        [&] { harness.Click(view, QStringLiteral("l2")); },
        [&] {
            harness.Main->HandleMessage(TChannelMessage{vcShowContext, 200, QString(), QString()});
        }};
    for (const auto& ask : asks) {
        harness.Main->ShowTopic(two, true);
        TFrmHelpView* second = harness.View(two);
        ASSERT_TRUE(harness.Shows(second, 2));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
        second->setWindowState(second->windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(WaitFor([&] { return second->isMinimized(); }, 5000));
        ask();
        EXPECT_TRUE(WaitFor([&] { return !second->isMinimized() && second->isVisible(); }, 5000));
    }
}

TEST(ViewerGeometry, RestartsKeepPlaceSizeAndMaximisedState)
{
    TViewerFixture fixture;
    QTemporaryDir data;
    QRect frame;
    auto run = [&](const std::function<void(TFrmHelpView*)>& body) {
        TViewerHarness harness(fixture);
        harness.Main->Model.UserDataFolder = data.path();
        ASSERT_TRUE(harness.Start());
        TFrmHelpView* view = harness.MainView();
        ASSERT_TRUE(harness.Shows(view, 1));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        settle(view);
        body(view);
        harness.Main.reset(); // the program ends: the window's options are written
    };
    run([&](TFrmHelpView* view) {
        view->move(view->pos() + QPoint(37, 23));
        view->resize(view->size() - QSize(50, 30));
        settle(view);
        frame = view->frameGeometry();
    });
    for (int restart = 0; restart < 10; ++restart)
        run([&](TFrmHelpView* view) {
            EXPECT_TRUE(near(view->frameGeometry(), frame))
                << restart << ": " << text(view->frameGeometry()) << " / " << text(frame);
        });
    run([&](TFrmHelpView* view) {
        view->showMaximized();
        EXPECT_TRUE(WaitFor([&] { return view->isMaximized(); }, 5000));
        settle(view);
    });
    run([&](TFrmHelpView* view) {
        EXPECT_TRUE(WaitFor([&] { return view->isMaximized(); }, 5000)) << [&] {
            QFile stored(data.filePath(QStringLiteral("test.opt")));
            stored.open(QIODevice::ReadOnly);
            return stored.readAll().toStdString();
        }();
        view->showNormal();
        EXPECT_TRUE(WaitFor([&] { return !view->isMaximized() && near(view->frameGeometry(), frame); }, 5000))
            << text(view->frameGeometry()) << " / " << text(frame);
    });
}

TEST(ViewerGeometry, StoredPlaceOffTheScreensComesBackOnOne)
{
    TViewerFixture fixture;
    QTemporaryDir data;
    {
        // A left edge below 0 means nothing is stored, also with a window record beside it: the window class's
        // placement holds, and the tab, pane and marking the file names stay as a new window has them.
        TViewerHarness harness(fixture);
        harness.Main->Model.UserDataFolder = data.path();
        QFile file(data.filePath(QStringLiteral("test.opt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[winclass-Haupt]\r\nWinLeft=-290\r\nWinTop=30\r\nWinWidth=700\r\nWinHeight=500\r\n"
                   "TabIndex=3\r\nNavVisible=0\r\nMarkSearch=0\r\nGeometry=01D9D0CB\r\n");
        file.close();
        ASSERT_TRUE(harness.Start());
        TFrmHelpView* view = harness.MainView();
        ASSERT_TRUE(harness.Shows(view, 1));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        settle(view);
        EXPECT_EQ(view->findChild<QTabWidget*>(QStringLiteral("PCNavigation"))->currentIndex(), 0);
        EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("PnNavigation"))->isHidden());
        EXPECT_TRUE(view->MarkSearch());
        const QRect area = view->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(view->frameGeometry())) << text(view->frameGeometry());
        // The class's size, as far as the work area holds it.
        const QSize frameExtra = view->frameGeometry().size() - view->size();
        EXPECT_EQ(view->size(), (QSize(900, 600) + frameExtra).boundedTo(area.size()) - frameExtra);
    }
    {
        // A place far off every screen comes back onto one, its size kept.
        TViewerHarness harness(fixture);
        harness.Main->Model.UserDataFolder = data.path();
        QFile file(data.filePath(QStringLiteral("test.opt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[winclass-Haupt]\r\nWinLeft=5000\r\nWinTop=3000\r\nWinWidth=700\r\nWinHeight=500\r\n");
        file.close();
        ASSERT_TRUE(harness.Start());
        TFrmHelpView* view = harness.MainView();
        ASSERT_TRUE(harness.Shows(view, 1));
        const QRect screen = view->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(view->frameGeometry().topLeft())) << text(view->frameGeometry());
        EXPECT_EQ(view->size(), QSize(700, 500));
    }
}

TEST(ViewerGeometry, PaneShownAtTheLeftEdgeKeepsTheWindowOnTheScreen)
{
    TViewerFixture fixture;
    QTemporaryDir data;
    QRect shownFrame;
    {
        TViewerHarness harness(fixture);
        harness.Main->Model.UserDataFolder = data.path();
        ASSERT_TRUE(harness.Start());
        TFrmHelpView* view = harness.MainView();
        ASSERT_TRUE(harness.Shows(view, 1));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        settle(view);
        auto* pane = view->findChild<QWidget*>(QStringLiteral("PnNavigation"));
        const QRect area = view->screen()->availableGeometry();
        const int paneWidth = pane->width();
        view->HideNavigation();
        settle(view);
        // Near the left edge, as a reader puts a window whose pane is hidden.
        view->resize(500, 400);
        view->move(area.left() + 20, area.top() + 40);
        settle(view);
        view->ShowNavigation();
        EXPECT_TRUE(WaitFor([&] { return std::abs(pane->width() - paneWidth) <= 1; }, 5000)) << pane->width();
        settle(view);
        shownFrame = view->frameGeometry();
        EXPECT_EQ(shownFrame.left(), area.left()) << text(shownFrame);
        EXPECT_LE(shownFrame.right(), area.right()) << text(shownFrame);
        EXPECT_NEAR(view->width(), 500 + paneWidth + view->findChild<QSplitter*>()->handleWidth(), 1);
        // The tool bar's pane button is on the screen, where the reader can reach it.
        QWidget* bar = view->findChild<QWidget*>(QStringLiteral("TBTopButtons"));
        ASSERT_NE(bar, nullptr);
        EXPECT_GE(bar->mapToGlobal(QPoint(0, 0)).x(), area.left());
        harness.Main.reset(); // the program ends: the window's options are written
    }
    QFile stored(data.filePath(QStringLiteral("test.opt")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QString options = QString::fromUtf8(stored.readAll());
    const QRegularExpressionMatch left = QRegularExpression(QStringLiteral("WinLeft=(-?\\d+)")).match(options);
    ASSERT_TRUE(left.hasMatch()) << options.toStdString();
    EXPECT_GE(left.captured(1).toInt(), 0) << options.toStdString();

    // The next start finds the window where it was.
    TViewerHarness harness(fixture);
    harness.Main->Model.UserDataFolder = data.path();
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    settle(view);
    EXPECT_TRUE(near(view->frameGeometry(), shownFrame)) << text(view->frameGeometry()) << " / " << text(shownFrame);
}

TEST(ViewerGeometry, WindowLeftPartlyOffTheScreenComesBackWholeAtStartAndAtF1)
{
    TViewerFixture fixture;
    QTemporaryDir data;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // Left near the bottom right corner and wider than the work area: the next start shows all of it.
        TViewerHarness harness(fixture);
        harness.Main->Model.UserDataFolder = data.path();
        QFile file(data.filePath(QStringLiteral("test.opt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[winclass-Haupt]\r\nWinLeft=%1\r\nWinTop=%2\r\nWinWidth=%3\r\nWinHeight=%4\r\n")
                       .arg(area.right() - 400)
                       .arg(area.bottom() - 150)
                       .arg(area.width() + 100)
                       .arg(area.height() - 100)
                       .toUtf8());
        file.close();
        ASSERT_TRUE(harness.Start());
        TFrmHelpView* view = harness.MainView();
        ASSERT_TRUE(harness.Shows(view, 1));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        settle(view);
        EXPECT_TRUE(area.contains(view->frameGeometry())) << text(view->frameGeometry()) << " in " << text(area);
        EXPECT_EQ(view->frameGeometry().width(), area.width());
        EXPECT_EQ(view->height(), area.height() - 100);
    }
    // F1 in the card designer: a window the reader dragged partly off the screen comes back whole, also the
    // other class's window that shows the topic.
    TViewerFixture channelFixture;
    TViewerParams params;
    params.ParentProg = QStringLiteral("f1%1").arg(QCoreApplication::applicationPid());
    TViewerHarness harness(channelFixture, params);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // The start's own placing ends first; only then does the reader drag the window away.
    settle(view);
    view->move(area.right() - 100, area.bottom() - 40);
    settle(view);
    ASSERT_FALSE(area.contains(view->frameGeometry()));
    const QSize size = view->size();
    harness.Main->HandleMessage(TChannelMessage{vcShowContext, 200, QString(), QString()});
    TFrmHelpView* second = harness.View(harness.Main->Model.Topics.GetTopic(2));
    ASSERT_NE(second, view);
    ASSERT_TRUE(harness.Shows(second, 2));
    settle(view);
    settle(second);
    for (TFrmHelpView* shown : {view, second})
        EXPECT_TRUE(area.contains(shown->frameGeometry())) << text(shown->frameGeometry()) << " in " << text(area);
    EXPECT_EQ(view->size(), size);
    second->move(area.left() - 300, area.top() + 10);
    settle(second);
    harness.Main->HandleMessage(TChannelMessage{vcShowContext, 200, QString(), QString()});
    settle(second);
    EXPECT_TRUE(area.contains(second->frameGeometry())) << text(second->frameGeometry()) << " in " << text(area);
}

TEST(ViewerGeometry, PaneHiddenAtTheMinimumWidthShowsBackToTheSameWidth)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    settle(view);
    auto* pane = view->findChild<QWidget*>(QStringLiteral("PnNavigation"));
    const int paneWidth = pane->width() + view->findChild<QSplitter*>()->handleWidth();
    // Narrow: without the pane the window would be narrower than it can be (a minimum of its own, as the topic's
    // minimum beside the pane no longer holds once the pane is hidden).
    view->setMinimumWidth(view->minimumWidth());
    view->resize(view->minimumWidth() + paneWidth / 2, view->height());
    settle(view);
    const QRect frame = view->frameGeometry();
    const QRect topic = topicArea(view);
    for (int cycle = 0; cycle < 3; ++cycle) {
        view->HideNavigation();
        settle(view);
        EXPECT_GT(view->width(), frame.width() - paneWidth) << cycle;
        EXPECT_NEAR(view->frameGeometry().right(), frame.right(), 1) << cycle;
        view->ShowNavigation();
        EXPECT_TRUE(WaitFor([&] { return near(view->frameGeometry(), frame) && near(topicArea(view), topic); }, 5000))
            << cycle << ": " << text(view->frameGeometry()) << " / " << text(frame) << ", " << text(topicArea(view))
            << " / " << text(topic);
        settle(view);
    }
}

TEST(ViewerWindowManager, GeometryAndTitleUnderOpenbox)
{
    if (qEnvironmentVariableIsSet("FWK_VIEWER_WM_CHILD"))
        GTEST_SKIP() << "runs in the parent only";
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    if (xvfb.isEmpty() || openbox.isEmpty() || xwininfo.isEmpty())
        GTEST_SKIP() << "Xvfb, openbox or xwininfo is missing (tools/install-deps.sh installs them)";
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] { return server.canReadLine(); }, 20000));
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    auto rootTree = [&] {
        QProcess info;
        info.setProcessEnvironment(environment);
        info.start(xwininfo, {QStringLiteral("-root"), QStringLiteral("-tree")});
        info.waitForFinished(10000);
        return QString::fromUtf8(info.readAllStandardOutput());
    };
    // Openbox is up once it has made its own windows. On a loaded machine it may die while the
    // display settles or take long to map: start it again, and skip only if it never comes up,
    // since that says nothing about the viewer.
    QProcess manager;
    manager.setProcessEnvironment(environment);
    manager.setProcessChannelMode(QProcess::MergedChannels);
    QString managerOutput;
    bool managerUp = false;
    for (int attempt = 0; attempt < 3 && !managerUp; ++attempt) {
        if (manager.state() != QProcess::NotRunning) {
            manager.kill();
            manager.waitForFinished(5000);
        }
        manager.start(openbox, {QStringLiteral("--sm-disable")});
        if (!manager.waitForStarted(10000))
            continue;
        managerUp =
            WaitFor(
                [&] {
                    return manager.state() == QProcess::NotRunning || rootTree().contains(QStringLiteral("Openbox"));
                },
                60000)
            && manager.state() != QProcess::NotRunning;
        managerOutput += QString::fromUtf8(manager.readAll());
    }
    if (!managerUp) {
        manager.kill();
        manager.waitForFinished(5000);
        server.kill();
        server.waitForFinished(5000);
        GTEST_SKIP() << "openbox did not come up on the private display: " << managerOutput.toStdString();
    }

    // The geometry tests again, now with a window manager that frames and places the windows.
    QProcess child;
    QProcessEnvironment childEnvironment = environment;
    childEnvironment.insert(QStringLiteral("FWK_VIEWER_WM_CHILD"), QStringLiteral("1"));
    // Sanitizer builds: on X the web engine's threads keep blocks of their own that hang off the records the
    // suppressions take (the allocating code is none of ours), and a leak check of the same tests runs offscreen
    // with the suite anyway.
    childEnvironment.insert(QStringLiteral("LSAN_OPTIONS"),
                            childEnvironment.value(QStringLiteral("LSAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    child.setProcessEnvironment(childEnvironment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ViewerGeometry.*")});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] { return child.state() == QProcess::NotRunning; }, 400000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 8 tests"))) << output.toStdString();

    // The title the window manager shows is the window's own, without the program's name appended.
    TViewerFixture fixture;
    const QString path = fixture.save(QStringLiteral("wm_titel.ttxh"));
    QProcess viewer;
    viewer.setProcessEnvironment(environment);
    const QString program = QStringLiteral("wm%1").arg(QCoreApplication::applicationPid());
    viewer.start(QStringLiteral(TTXVIEWER_PATH), {QStringLiteral("-prog=") + program, QStringLiteral("-file=") + path});
    ASSERT_TRUE(viewer.waitForStarted(10000));
    QString title;
    WaitFor(
        [&] {
            const QRegularExpression named(QStringLiteral("\"([^\"]*Hilfe-Viewer[^\"]*)\""));
            const QRegularExpressionMatch match = named.match(rootTree());
            title = match.hasMatch() ? match.captured(1) : QString();
            return !title.isEmpty();
        },
        30000);
    EXPECT_EQ(title, ProgramName() + QStringLiteral(" - Testhilfe"));
    QLocalSocket socket;
    socket.connectToServer(TControlChannel::SocketPath(program, viewer.processId()));
    if (socket.waitForConnected(5000)) {
        socket.write("{\"command\": 2}\n");
        socket.flush();
    }
    if (!viewer.waitForFinished(30000))
        viewer.kill();
    manager.terminate();
    manager.waitForFinished(5000);
    server.terminate();
    server.waitForFinished(5000);
}

TEST(ViewerStart, StartTopicWithoutPageShowsMessageThenDefault)
{
    TViewerFixture fixture;
    TViewerParams params;
    params.Context = 500; // topic 5 exists but has no page
    TViewerHarness harness(fixture, params);
    ASSERT_TRUE(harness.Start());
    ASSERT_EQ(harness.Runner.Texts.size(), 1);
    EXPECT_EQ(harness.Runner.Texts[0],
              QStringLiteral("Die Seite des Themas \"Ohne Seite\"\nfehlt in der Hilfe-Datei."));
    EXPECT_EQ(harness.Runner.Titles[0], QStringLiteral("Fehler!"));
    EXPECT_TRUE(harness.Shows(harness.MainView(), 1));
    EXPECT_TRUE(harness.MainView()->isVisible());

    // Without a topic asked for, a default topic without page is told too; the first topic with a page stands in.
    TViewerFixture noStart;
    noStart.Pages.removeIf([](const auto& page) { return page.first == 1; });
    TViewerHarness standIn(noStart);
    ASSERT_TRUE(standIn.Start());
    EXPECT_EQ(standIn.Runner.Texts,
              QStringList{QStringLiteral("Die Seite des Themas \"Willkommen\"\nfehlt in der Hilfe-Datei.")});
    EXPECT_TRUE(standIn.Shows(standIn.MainView(), 2));

    // No topic has a page: the reader is told and the viewer ends instead of waiting without a window.
    TViewerFixture empty;
    empty.Pages.clear();
    TViewerHarness nothing(empty);
    EXPECT_FALSE(nothing.Start());
    ASSERT_EQ(nothing.Runner.Texts.size(), 1);
    EXPECT_TRUE(nothing.Runner.Texts[0].endsWith(QStringLiteral("ist keine Hilfe-Datei!")));
}

TEST(ViewerStart, PageMissingDamagedOrTooLargeIsToldAsSuch)
{
    TViewerFixture fixture;
    fixture.Deflate = false; // so that a page's bytes can be damaged in the file
    QString huge = QStringLiteral("<html><body>");
    while (huge.size() < 3 * 1024 * 1024)
        huge += QStringLiteral("<p>Sehr lange Seite mit vielen gleichen Absaetzen.</p>");
    huge += QStringLiteral("</body></html>");
    for (auto& [nr, html] : fixture.Pages) {
        if (nr == 3)
            html = huge;
        if (nr == 4)
            html = QStringLiteral("<html><body><p>Unversehrt</p></body></html>");
    }
    TViewerHarness harness(fixture);
    {
        // One byte of page 4 changes: its checksum no longer holds.
        QFile file(harness.Folder.filePath(QStringLiteral("test.ttxh")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype at = bytes.indexOf("Unversehrt");
        ASSERT_GT(at, 0);
        bytes[at] = 'u';
        file.seek(0);
        file.write(bytes);
    }
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    // Both sizes in whole bytes, so that a page just above the limit does not read as the limit itself.
    const QString tooLarge = QStringLiteral("Die Seite des Themas \"Drittes Thema\"\nist mit %1 Bytes zu groß zum "
                                            "Anzeigen\n(höchstens 2.097.152 Bytes).")
                                 .arg(QLocale(QLocale::German).toString(qint64(huge.toUtf8().size())));
    EXPECT_EQ(TopicPageErrorLines(tpeTooLarge, QStringLiteral("T"), 2117804).mid(1),
              (QStringList{QStringLiteral("ist mit 2.117.804 Bytes zu groß zum Anzeigen"),
                           QStringLiteral("(höchstens 2.097.152 Bytes).")}));
    // How the topic is asked for; the message that follows; the shown topic stays.
    const struct {
        std::function<void()> ask;
        QString message;
    } cases[] = {
        {[&] { harness.Main->ShowContext(500); },
         QStringLiteral("Die Seite des Themas \"Ohne Seite\"\nfehlt in der Hilfe-Datei.")},
        {[&] { harness.Main->ShowKeyword(QStringLiteral("vier")); },
         QStringLiteral("Die Seite des Themas \"Haus\"\nist beschädigt und kann nicht gelesen werden.")},
        {[&] { harness.Main->ShowContext(300); }, tooLarge},
        // A link leads there too: the same word, not an empty page.
        {[&] { harness.Click(view, QStringLiteral("a1")); }, tooLarge},
        // A number that names no topic keeps its own message.
        {[&] { harness.Main->ShowContext(999); },
         QStringLiteral("Es konnte kein Thema mit der\nKontext-Nummer 999 \ngefunden werden.")},
    };
    for (const auto& c : cases) {
        harness.Runner.Texts.clear();
        c.ask();
        ASSERT_TRUE(WaitFor([&] { return !harness.Runner.Texts.isEmpty(); }, 10000)) << c.message.toStdString();
        EXPECT_EQ(harness.Runner.Texts, QStringList{c.message});
        EXPECT_EQ(view->AktTopic()->TopicNr(), 1);
    }
}

TEST(ViewerChannel, SecondStartReachesTheRunningViewer)
{
    TViewerFixture fixture;
    TViewerParams params;
    params.ParentProg = QStringLiteral("hand%1").arg(QCoreApplication::applicationPid());
    TViewerHarness harness(fixture, params);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    EXPECT_EQ(TControlChannel::RunningViewers(params.ParentProg).size(), 1);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    auto start = [&](QProcess& process, const QString& file, const QString& topic) {
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TTXVIEWER_PATH),
                      {QStringLiteral("-prog=") + params.ParentProg, QStringLiteral("-file=") + file, topic});
        return process.waitForStarted(10000);
    };
    // The same help file: the running viewer shows the topic and the second start ends at once.
    QProcess second;
    ASSERT_TRUE(start(second, harness.Main->Params().HelpFile, QStringLiteral("-context=300")));
    EXPECT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(harness.Shows(view, 3));
    EXPECT_EQ(TControlChannel::RunningViewers(params.ParentProg).size(), 1);

    // Another help file is not this viewer's: a viewer of its own starts.
    const QString other = fixture.save(QStringLiteral("andere_hilfe.ttxh"));
    QProcess third;
    ASSERT_TRUE(start(third, other, QStringLiteral("-context=300")));
    EXPECT_TRUE(WaitFor([&] { return TControlChannel::RunningViewers(params.ParentProg).size() == 2; }, 30000));
    EXPECT_EQ(third.state(), QProcess::Running);
    EXPECT_TRUE(harness.Shows(view, 3));
    QLocalSocket socket;
    socket.connectToServer(TControlChannel::SocketPath(params.ParentProg, third.processId()));
    ASSERT_TRUE(WaitFor([&] { return socket.waitForConnected(200) || (socket.connectToServer(), false); }, 30000));
    socket.write("{\"command\": 2}\n");
    socket.flush();
    EXPECT_TRUE(WaitFor([&] { return third.state() == QProcess::NotRunning; }, 30000));
    if (third.state() != QProcess::NotRunning)
        third.kill();
}

TEST(ViewerChannel, CommandsWaitWhileABoxIsOpenAndBoxesSitOverTheViewer)
{
    TViewerFixture fixture;
    TViewerParams params;
    params.ParentProg = QStringLiteral("box%1").arg(QCoreApplication::applicationPid());
    TViewerHarness harness(fixture, params);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    view->move(60, 70);
    settle(view);

    QLocalSocket socket;
    socket.connectToServer(harness.Main->Channel()->ServerName());
    ASSERT_TRUE(socket.waitForConnected(5000));
    auto send = [&socket](const QByteArray& line) {
        socket.write(line + '\n');
        socket.flush();
    };
    int open = 0, most = 0;
    QList<QPoint> centres;
    harness.Runner.Answer = [&](QDialog* dialog) {
        // A box as the reader meets it: open and modal while commands arrive.
        ++open;
        most = std::max(most, open);
        centres << dialog->geometry().center();
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        if (harness.Runner.Texts.size() == 1) {
            send(R"({"command": 1, "context": 300})");
            send(R"({"command": 258, "keyword": "auch unbekannt"})");
        }
        QTest::qWait(600);
        dialog->hide();
        --open;
        return 1;
    };
    send(R"({"command": 258, "keyword": "unbekannt"})");
    ASSERT_TRUE(WaitFor([&] { return harness.Runner.Texts.size() == 2; }, 10000));
    EXPECT_TRUE(harness.Shows(view, 3));
    EXPECT_EQ(most, 1);
    EXPECT_TRUE(harness.Runner.Texts[1].contains(QStringLiteral("auch unbekannt")));
    const QPoint viewCentre = view->frameGeometry().center();
    for (const QPoint& centre : centres)
        EXPECT_LE((centre - viewCentre).manhattanLength(), 8) << centre.x() << "," << centre.y();
}

TEST(ViewerWindow, TopicChoiceAndAboutBoxAnswerTheirKeys)
{
    // The A-link leads to one topic but asks all the same (ShowOne): its choice comes up.
    TViewerFixture fixture(6, true);
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    struct Case {
        Qt::Key Key; // none: a click on "Anzeigen"
        bool PickRow;
        int Result;
    };
    Case current{};
    int result = -1, asked = 0;
    QString answered;
    harness.Runner.Answer = [&](QDialog* dialog) {
        ++asked;
        answered = dialog->objectName();
        dialog->show();
        if (auto* rows = dialog->findChild<QListWidget*>(QStringLiteral("LBTopics")); rows && current.PickRow)
            rows->setCurrentRow(0);
        if (current.Key == Qt::Key_unknown)
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnAnzeigen")), Qt::LeftButton);
        else
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, current.Key);
        result = dialog->isVisible() ? -1 : dialog->result();
        dialog->hide();
        return result;
    };
    // The dialog is one for the program and a click on "Anzeigen" leaves the focus on it; each later choice starts
    // in the list all the same: Escape cancels the choice and shows nothing, Enter on a chosen row shows it.
    for (const Case& c :
         {Case{Qt::Key_unknown, true, mrOk}, Case{Qt::Key_Escape, true, mrCancel}, Case{Qt::Key_Return, true, mrOk}}) {
        current = c;
        const int before = asked;
        harness.Click(view, QStringLiteral("a1"));
        ASSERT_TRUE(WaitFor([&] { return asked > before; }, 10000)) << int(c.Key);
        EXPECT_EQ(answered, QStringLiteral("DlgSelectTopic"));
        EXPECT_EQ(result, c.Result) << int(c.Key);
        EXPECT_EQ(view->AktTopic()->TopicNr(), c.Result == mrOk ? 3 : 1) << int(c.Key);
        harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(1), true);
        ASSERT_TRUE(harness.Shows(view, 1));
    }

    // The about box closes with Escape as with Enter.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        current = Case{key, false, mrOk};
        view->ShowAbout();
        EXPECT_EQ(answered, QStringLiteral("FrmAbout"));
        EXPECT_EQ(result, int(mrOk)) << int(key);
    }
}

TEST(ViewerWindow, AnzeigenTakesOnlyASelectedRow)
{
    // The A-link asks even for its one topic (ShowOne).
    TViewerFixture fixture(6, true);
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    // A row clicked and then un-selected with Ctrl+click is no choice: "Anzeigen" is off again and shows nothing.
    const auto chooseAndUnchoose = [](QAbstractItemView* list, const QModelIndex& row) {
        const QPoint at = list->visualRect(row).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        const bool chosen = list->selectionModel()->isSelected(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        return chosen && !list->selectionModel()->isSelected(row);
    };
    view->ShowSearch();
    view->CBSuchBegriff->setEditText(QStringLiteral("a"));
    QTest::mouseClick(view->BtnSuchStart, Qt::LeftButton);
    ASSERT_GT(view->LBSuchTopics->count(), 0);
    ASSERT_TRUE(chooseAndUnchoose(view->LBSuchTopics, view->LBSuchTopics->model()->index(0, 0)));
    EXPECT_FALSE(view->BtnSuchAnzeigen->isEnabled());
    view->BtnSuchAnzeigenClick();
    QTest::qWait(100);
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);

    bool unchosen = false, offAfter = false;
    int result = -1;
    harness.Runner.Answer = [&](QDialog* dialog) {
        dialog->show();
        auto* rows = dialog->findChild<QListWidget*>(QStringLiteral("LBTopics"));
        auto* show = dialog->findChild<QPushButton*>(QStringLiteral("BtnAnzeigen"));
        if (rows && show && rows->count() > 0) {
            unchosen = chooseAndUnchoose(rows, rows->model()->index(0, 0));
            offAfter = !show->isEnabled();
        }
        dialog->hide();
        return result = mrOk;
    };
    harness.Click(view, QStringLiteral("a1"));
    ASSERT_TRUE(WaitFor([&] { return result >= 0; }, 10000));
    EXPECT_TRUE(unchosen);
    EXPECT_TRUE(offAfter);
    QTest::qWait(100);
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);
}

TEST(ViewerWindow, TopicChoiceFromTheIndexOpensAtTheMouseAfterAPageLink)
{
    // The A-link asks even for its one topic (ShowOne); the keyword "Abend" of the index has several topics.
    TViewerFixture fixture(6, true);
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    QList<QPoint> placed;
    harness.Runner.Answer = [&](QDialog* dialog) {
        placed << dialog->pos();
        return int(mrCancel);
    };
    // A choice from a link of the page first: it opens where the page's click was.
    harness.Click(view, QStringLiteral("a1"));
    ASSERT_TRUE(WaitFor([&] { return placed.size() == 1; }, 10000));
    // Then the reader, with the mouse elsewhere, shows a keyword of the index: the choice opens at the mouse.
    const QPoint mouse(40, 30);
    QCursor::setPos(mouse);
    view->ShowIndex();
    auto* keywords = view->findChild<QTreeWidget*>(QStringLiteral("TVKeywords"));
    auto* show = view->findChild<QPushButton*>(QStringLiteral("BtnIdxAnzeigen"));
    ASSERT_TRUE(keywords && show);
    const QList<QTreeWidgetItem*> found = keywords->findItems(QStringLiteral("Abend"), Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    keywords->setCurrentItem(found.first());
    ASSERT_TRUE(show->isEnabled());
    show->click();
    ASSERT_EQ(placed.size(), 2);
    EXPECT_EQ(placed[1], mouse + QPoint(0, 10));
}

TEST(ViewerWindow, AnEmptyAddressOpensNothingAndAsksNothing)
{
    TViewerFixture fixture;
    for (auto& [nr, page] : fixture.Pages)
        if (nr == 4)
            page = QStringLiteral("<html><body><p><a id=\"e0\" href=\"\u00B6[E]\u00B6\">Leer</a> "
                                  "<a id=\"e1\" href=\"\u00B6[E  ]\u00B6\">Blank</a> "
                                  "<a id=\"l3\" href=\"\u00B6[L3]\u00B6\">Weiter</a></p></body></html>");
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(4), true);
    ASSERT_TRUE(harness.Shows(view, 4));
    // The page's clicks arrive in order: once the last link's topic shows, the empty addresses were handled.
    for (const char* id : {"e0", "e1", "l3"})
        harness.Click(view, QString::fromLatin1(id));
    ASSERT_TRUE(harness.Shows(view, 3));
    // As the shell fails on it unseen: no question about an empty address, nothing opened.
    EXPECT_TRUE(harness.Runner.Texts.isEmpty()) << harness.Runner.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(harness.Opened.isEmpty());
}

TEST(ViewerWindow, AboutBoxLinksTheHomePageAndContentsShowIcons)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    QString shown;
    harness.Runner.Answer = [&](QDialog* dialog) {
        auto* link = dialog->findChild<QLabel*>(QStringLiteral("LLbHomepage"));
        if (!link)
            return 0;
        shown = link->text();
        dialog->resize(dialog->sizeHint());
        fwktest::savePng(dialog->grab().toImage(), QStringLiteral("helpviewer_about.png"));
        emit link->linkActivated(QString::fromLatin1(DefaultHomepage));
        return 1;
    };
    view->ShowAbout();
    EXPECT_TRUE(shown.contains(QString::fromLatin1(DefaultHomepage))) << shown.toStdString();
    EXPECT_EQ(harness.Opened, QStringList{QString::fromLatin1(DefaultHomepage)});
    // The address is a setting of the program.
    QDir().mkpath(harness.Main->Model.UserDataFolder);
    QFile settings(QDir(harness.Main->Model.UserDataFolder).filePath(QStringLiteral("TtxViewer.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[about]\r\nHomepage=https://hilfe.example/viewer\r\n");
    settings.close();
    view->ShowAbout();
    EXPECT_TRUE(shown.contains(QStringLiteral("https://hilfe.example/viewer"))) << shown.toStdString();

    // Contents: a book for headings that opens with its node, pages with their own image, new ones starred.
    view->ShowContent();
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    QTreeWidgetItem* heading = tree->topLevelItem(0);
    ASSERT_TRUE(heading && heading->childCount() > 0);
    EXPECT_EQ(heading->icon(0).cacheKey(), ContentIcon(heading->isExpanded() ? 1 : 0).cacheKey());
    heading->setExpanded(false);
    EXPECT_EQ(heading->icon(0).cacheKey(), ContentIcon(0).cacheKey());
    tree->expandAll();
    EXPECT_EQ(heading->icon(0).cacheKey(), ContentIcon(1).cacheKey());
    EXPECT_EQ(heading->child(0)->icon(0).cacheKey(), ContentIcon(8).cacheKey());
    EXPECT_EQ(heading->child(1)->icon(0).cacheKey(), ContentIcon(9).cacheKey());
    // An author's image (12, new) is not in the program: the built-in new page stands in.
    EXPECT_EQ(heading->child(1)->child(0)->icon(0).cacheKey(), ContentIcon(9).cacheKey());
    const QImage closed = ContentIcon(0).pixmap(16, 16).toImage();
    const QImage page = ContentIcon(8).pixmap(16, 16).toImage();
    EXPECT_GT(qAlpha(closed.pixel(8, 8)), 200); // drawn, not empty
    EXPECT_GT(qAlpha(page.pixel(8, 12)), 200);
    QImage sheet(16 * ContentIconCount + 8 * (ContentIconCount + 1), 32, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        for (int i = 0; i < ContentIconCount; ++i)
            painter.drawPixmap(8 + i * 24, 8, ContentIcon(i).pixmap(16, 16));
    }
    fwktest::savePng(sheet.scaled(sheet.size() * 3), QStringLiteral("helpviewer_contents_icons.png"));
    fwktest::savePng(tree->grab().toImage(), QStringLiteral("helpviewer_contents_tree.png"));
}

TEST(ViewerWindow, MenuEntriesWithCaptionsOfTheirOwnFollowTheirActions)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    const auto entry = [view](const QString& menuTitle, const QString& caption) -> QAction* {
        for (QAction* top : view->menuBar()->actions())
            if (top->text() == menuTitle && top->menu())
                for (QAction* item : top->menu()->actions())
                    if (item->text() == caption)
                        return item;
        return nullptr;
    };
    QAction* drucken = entry(QStringLiteral("Datei"), QStringLiteral("Drucken ..."));
    QAction* vorheriges = entry(QStringLiteral("Wecheln zu"), QStringLiteral("Vorheriges im Inhalt"));
    QAction* naechstes = entry(QStringLiteral("Wecheln zu"), QStringLiteral("Nächstes im Inhalt"));
    ASSERT_TRUE(drucken && vorheriges && naechstes);
    EXPECT_EQ(view->AcPrint->text(), QStringLiteral("Drucken"));

    for (const auto& [action, bound] : {std::pair{view->AcPrint, drucken}, std::pair{view->AcTocPrev, vorheriges},
                                        std::pair{view->AcTocNext, naechstes}}) {
        SCOPED_TRACE(bound->text().toStdString());
        const bool visible = action->isVisible(), enabled = action->isEnabled();
        EXPECT_EQ(bound->isVisible(), visible);
        EXPECT_EQ(bound->isEnabled(), enabled);
        action->setVisible(true);
        EXPECT_TRUE(bound->isVisible());
        action->setEnabled(false);
        EXPECT_FALSE(bound->isEnabled());
        action->setEnabled(true);
        EXPECT_TRUE(bound->isEnabled());
        action->setVisible(false);
        EXPECT_FALSE(bound->isVisible());
        action->setVisible(visible);
        action->setEnabled(enabled);
    }

    // The entries trigger their actions (the contents moves are harmless to run here; printing would ask).
    for (const auto& [action, bound] :
         {std::pair{view->AcTocPrev, vorheriges}, std::pair{view->AcTocNext, naechstes}}) {
        action->setVisible(true);
        action->setEnabled(true);
        int triggered = 0;
        const QMetaObject::Connection counting =
            QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
        bound->trigger();
        QObject::disconnect(counting);
        EXPECT_EQ(triggered, 1);
    }
}

TEST(StreamServer, InstalledForEverySchemeBeforeAnySourceIsSet)
{
    // A display made before a help file opens sets up the profile: the help file's pictures must come all the same.
    THTMLStreamServer server;
    QWebEngineProfile profile;
    server.InstallOn(&profile);
    for (const QString& scheme : HelpSchemes())
        EXPECT_EQ(profile.urlSchemeHandler(scheme.toLatin1()), &server) << scheme.toStdString();
    profile.removeAllUrlSchemeHandlers();
}

TEST(ViewerWindow, ClassWithoutNavigationKeepsAMacroToolbarButtonUnseen)
{
    // "Neben" has no navigation; its topic 2 starts by making a tool-bar button, and the next call finds it.
    TViewerFixture fixture;
    fixture.Windows = written([](TWriter& w) {
        writeViewerClass(w, 1, QStringLiteral("Neben"), 6, false);
        writeViewerClass(w, 0, QStringLiteral("Haupt"), 6);
        w.WriteBoolean(false);
    });
    fixture.Topics = viewerTopics(false, 1);
    fixture.Macros = written([](TWriter& w) {
        w.WriteInteger(1);
        w.WriteBoolean(false);
        w.WriteInteger(1);
        w.WriteInteger(2);
        w.WriteString(QStringLiteral("CreateToolbarButton"));
        w.WriteInteger(3);
        w.WriteString(QStringLiteral("tb1"));
        w.WriteString(QStringLiteral("Merken"));
        w.WriteInteger(0); // its list: one call
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("Back"));
        w.WriteInteger(0);
        w.WriteString(QStringLiteral("DisableToolbarButton"));
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("tb1"));
        w.WriteInteger(0); // no start list
    });
    TViewerParams params;
    params.Context = 200;
    TViewerHarness harness(fixture, params);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 2));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_EQ(view->WindowName(), QStringLiteral("Neben"));
    TToolBtn* button = ToolbarBtns().FindButton(view->WindowName(), QStringLiteral("tb1"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->Button(), nullptr);
    EXPECT_FALSE(button->Button()->isEnabled());
    // Neither bar nor pane shows; the window lives on past the moment it used to end.
    auto* bar = view->findChild<QToolBar*>(QStringLiteral("TBTopButtons"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->actions().contains(button->Button()));
    QTest::qWait(1500);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("PnNavigation"))->isHidden());
    EXPECT_TRUE(view->isVisible());
    fwktest::savePng(view->grab().toImage(), QStringLiteral("viewer-no-navigation.png"));
    ToolbarBtns().Clear();
}

TEST(ViewerWindow, ToolbarCaptionBarMakesASeparator)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    QAction* separator = view->CreateTBButton(QStringLiteral("|"), 0);
    QAction* button = view->CreateTBButton(QStringLiteral("Merken"), 0);
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_FALSE(button->isSeparator());
    auto* bar = view->findChild<QToolBar*>(QStringLiteral("TBTopButtons"));
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> actions = bar->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_EQ(actions[actions.size() - 2], separator);
    EXPECT_LT(bar->widgetForAction(separator)->sizeHint().width(), 20);
}

TEST(ViewerWindow, TopicForTheOtherOpenWindowActivatesIt)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    TTopic* second = harness.Main->Model.Topics.GetTopic(2);
    harness.Main->ShowTopic(second, true);
    TFrmHelpView* other = harness.View(second);
    ASSERT_NE(other, view);
    ASSERT_TRUE(harness.Shows(other, 2));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
    // The reader works in the first window; a link there shows a topic of the other, open one.
    view->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == view; }, 5000));
    harness.Click(view, QStringLiteral("l2"));
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == other; }, 5000));
}

TEST(ViewerWindow, LostRendererIsToldAndTheTopicLoadsOnceMore)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    QSignalSpy shown(view, &TFrmHelpView::topicShown);
    const int history = view->NavHistory().Count();
    // The page's events as its agent sends them; a link clicked goes no further.
    QStringList links;
    view->TTETopic()->OnPageEvent = [&links](const QString& kind, const QVariantMap& data) {
        if (kind == QLatin1String("link"))
            links << data.value(QStringLiteral("code")).toString();
    };
    auto linkWorks = [&] {
        links.clear();
        harness.Click(view, QStringLiteral("l2"));
        return WaitFor([&] { return links == QStringList{QStringLiteral("L2|ziel")}; }, 10000);
    };
    // The engine's process of the page: only while it is one this test started, never one that took a number
    // just freed.
    auto endRenderer = [&] {
        const qint64 pid = view->TTETopic()->page()->renderProcessPid();
        return pid > 0 && DescendantProcesses().contains(QString::number(pid)) && ::kill(pid_t(pid), SIGKILL) == 0;
    };
    const QString reloading = QStringLiteral("Das Thema wird neu geladen.");
    const QString failed = QStringLiteral("Das Thema kann nicht angezeigt werden.");

    // It dies: the reader is told, and the topic comes back, working.
    ASSERT_TRUE(endRenderer());
    ASSERT_TRUE(WaitFor([&] { return harness.Runner.Texts.size() == 1; }, 30000));
    EXPECT_TRUE(harness.Runner.Texts[0].endsWith(reloading)) << harness.Runner.Texts[0].toStdString();
    EXPECT_EQ(harness.Runner.Titles[0], QStringLiteral("Fehler!"));
    ASSERT_TRUE(WaitFor([&] { return shown.count() == 1 && !view->TTETopic()->Busy(); }, 30000));
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);
    EXPECT_EQ(view->NavHistory().Count(), history);
    EXPECT_TRUE(WaitFor([&] {
        return EvalIn(view->TTETopic(), QStringLiteral("document.getElementById('pic').naturalWidth")).toInt() == 16;
    }));
    EXPECT_TRUE(linkWorks());

    // No process can start (each one ends as it comes): the reader is told, the topic is tried once more, and
    // when that fails too, it is told so, and nothing loads again and again.
    // Once the third message is there no process is ended any more: one the page starts after it belongs to the
    // next part of the test.
    WaitFor(
        [&] {
            if (harness.Runner.Texts.size() >= 3)
                return true;
            endRenderer();
            return false;
        },
        30000);
    ASSERT_EQ(harness.Runner.Texts.size(), 3) << harness.Runner.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(harness.Runner.Texts[1].endsWith(reloading));
    EXPECT_TRUE(harness.Runner.Texts[2].endsWith(failed)) << harness.Runner.Texts[2].toStdString();
    EXPECT_FALSE(WaitFor([&] { return harness.Runner.Texts.size() > 3; }, 3000));
    EXPECT_FALSE(view->TTETopic()->Busy());

    // Processes start again: the next topic shows in a new one, and works.
    harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(4), true);
    EXPECT_TRUE(harness.Shows(view, 4));
    harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(1), true);
    EXPECT_TRUE(harness.Shows(view, 1));
    EXPECT_TRUE(linkWorks());
    EXPECT_EQ(harness.Runner.Texts.size(), 3) << harness.Runner.Texts.join(QLatin1Char('|')).toStdString();
}

TEST(ViewerWindow, APageThatCameWithoutTheAgentIsWiredAllTheSame)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    // A page that comes in a new process after the last one was lost can miss the scripts every page gets.
    QWebEngineScriptCollection& scripts = view->TTETopic()->page()->scripts();
    for (const QWebEngineScript& agent : scripts.find(QStringLiteral("ttxAgent")))
        scripts.remove(agent);
    harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(4), true);
    ASSERT_TRUE(harness.Shows(view, 4));
    QSignalSpy shown(view, &TFrmHelpView::topicShown);
    harness.Main->ShowTopic(harness.Main->Model.Topics.GetTopic(1), true);
    view->JumpToTarget(QStringLiteral("unten"));
    ASSERT_TRUE(WaitFor([&] { return shown.count() == 1; }));

    // The page is wired as any other: the table left its paragraph, the jump lands, a link reaches the viewer.
    EXPECT_EQ(EvalIn(view->TTETopic(), QStringLiteral("typeof window.ttxAgent"), true).toString(),
              QStringLiteral("object"));
    EXPECT_EQ(
        EvalIn(view->TTETopic(), QStringLiteral("document.getElementById('tab').parentElement.tagName")).toString(),
        QStringLiteral("BODY"));
    EXPECT_TRUE(
        WaitFor([&] { return EvalIn(view->TTETopic(), QStringLiteral("window.scrollY")).toInt() > 100; }, 10000));
    QStringList links;
    view->TTETopic()->OnPageEvent = [&links](const QString& kind, const QVariantMap& data) {
        if (kind == QLatin1String("link"))
            links << data.value(QStringLiteral("code")).toString();
    };
    harness.Click(view, QStringLiteral("l2"));
    EXPECT_TRUE(WaitFor([&] { return links == QStringList{QStringLiteral("L2|ziel")}; }, 10000));
}

TEST(ViewerWindow, OneLostRendererIsToldOnceAndEachWindowComesBack)
{
    TViewerFixture fixture;
    TViewerHarness harness(fixture);
    ASSERT_TRUE(harness.Start());
    TFrmHelpView* view = harness.MainView();
    ASSERT_TRUE(harness.Shows(view, 1));
    // Two windows: the main one, and the other class's, brought to a jump target below its page's top (as a
    // link with a target does).
    TTopic* topic = harness.Main->Model.Topics.GetTopic(2);
    TFrmHelpView* second = harness.View(topic);
    QSignalSpy secondShown(second, &TFrmHelpView::topicShown);
    ASSERT_TRUE(harness.Main->ShowTopic(topic, true));
    second->JumpToTarget(QStringLiteral("ziel"));
    ASSERT_TRUE(WaitFor([&] { return secondShown.count() == 1; }, 30000));
    const auto atTarget = [&] { return EvalIn(second->TTETopic(), QStringLiteral("window.scrollY")).toInt() > 100; };
    ASSERT_TRUE(WaitFor(atTarget, 30000));

    // The engine's processes of both pages end (each page has its own, or they share one); the loss of the second
    // one is noticed only while the box about the first is open, as it can be on a busy machine. The reader reads
    // the box while the windows load their topics again.
    QSignalSpy mainShown(view, &TFrmHelpView::topicShown);
    secondShown.clear();
    const qint64 mainPid = view->TTETopic()->page()->renderProcessPid();
    const qint64 secondPid = second->TTETopic()->page()->renderProcessPid();
    const auto end = [](qint64 pid) {
        return pid > 0 && DescendantProcesses().contains(QString::number(pid)) && ::kill(pid_t(pid), SIGKILL) == 0;
    };
    bool secondEnded = secondPid == mainPid;
    harness.Runner.Answer = [&](QDialog*) {
        if (!secondEnded)
            secondEnded = end(secondPid);
        WaitFor([&] { return mainShown.count() == 1 && secondShown.count() == 1; }, 30000);
        return harness.Runner.Result;
    };
    ASSERT_TRUE(end(mainPid));
    ASSERT_TRUE(WaitFor([&] { return mainShown.count() == 1 && secondShown.count() == 1; }, 30000));
    EXPECT_TRUE(secondEnded);
    EXPECT_FALSE(WaitFor([&] { return harness.Runner.Texts.size() > 1; }, 2000));
    // One box, however many windows and processes the loss took.
    ASSERT_EQ(harness.Runner.Texts.size(), 1) << harness.Runner.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(harness.Runner.Texts[0].endsWith(QStringLiteral("Das Thema wird neu geladen.")));
    // Each window shows its topic again, the second one at its jump target, and stays there once the page has
    // settled in its new process.
    EXPECT_EQ(view->AktTopic()->TopicNr(), 1);
    EXPECT_EQ(second->AktTopic()->TopicNr(), 2);
    RecordProperty("render_processes", secondPid == mainPid ? 1 : 2);
    EXPECT_TRUE(WaitFor(atTarget, 10000));
    QDeadlineTimer later(2500);
    WaitFor([&] { return later.hasExpired(); });
    EXPECT_TRUE(atTarget()) << EvalIn(second->TTETopic(), QStringLiteral("window.scrollY")).toInt();
}
