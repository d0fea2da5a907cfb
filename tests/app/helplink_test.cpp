// Help from the card designer as a user meets it: F1, help buttons and menu items start or steer the help viewer
// (a fake one that logs what reaches it), the message when no viewer exists, the hint texts and the about box.
#include "tests/app/app_fixtures.h"

#include "app/dlgdatenverzeichnis.h"
#include "app/frminfobox.h"
#include "app/network/netloader.h"
#include "app/textpool.h"
#include "app/ttxviewer.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/picture/feldpassepartout.h"
#include "foundation/viewerchannel.h"
#include "foundation/zentral.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "printui/printerinfo.h"
#include "printui/layoutwindow.h"
#include "properties/dialogs/dlgfeldpassepartout.h"
#include "properties/dialogs/fradlgbuttons.h"
#include "widgets/modalresults.h"
#include "widgets/speedbuttons.h"
#include "widgets/appservices.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <signal.h>

namespace apptest {
namespace {

// Polls the condition every 20 ms and lets the event loop run in between, so process and socket
// events arrive meanwhile. The condition is tested before the clock: one that already holds
// returns at once, and even a timeout of 0 gets one try.
bool waitUntil(const std::function<bool()>& Condition, int TimeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!Condition()) {
        if (timer.elapsed() > TimeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Runs the main window against a fake viewer in a process of its own. What reaches the viewer is
// learned just from the log it writes, so tests wait for log entries before they compare them.
struct HelpLinkTest : MainWindowTest {
    QString savedName;
    QString logFile;

    // The help file's path has a blank in it, so the quotes around -file= are put to the test. The
    // log's path travels in the environment, which a started viewer inherits, and therefore has to
    // be set before the first start.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        savedName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("FWK5_Main"));
        HelpFileName = path(QStringLiteral("Hilfe Dateien/FWK5_Main.ttd"));
        // The registry is kept in a file of the test's own folder, so registering a viewer leaves
        // the user's settings alone.
        TRegistry::SetStoreFileName(path(QStringLiteral("registry.ini")));
        logFile = path(QStringLiteral("viewer.log"));
        qputenv("FAKE_VIEWER_LOG", logFile.toUtf8());
    }

    void TearDown() override
    {
        // The pid is fetched before the base tears down, as the link belongs to the main window.
        // Without a window or a link it is 0.
        const qint64 pid = form && form->HelpViewer() ? form->HelpViewer()->ViewerPid() : 0;
        MainWindowTest::TearDown();
        // Ends a viewer that is still running after the test. The check comes first because kill()
        // takes pid 0 as the caller's whole process group.
        if (ProcessAlive(pid))
            ::kill(pid_t(pid), SIGTERM);
        qunsetenv("FAKE_VIEWER_LOG");
        TRegistry::SetStoreFileName(QString());
        QCoreApplication::setApplicationName(savedName);
    }

    // Writes the path without looking whether a file is there, which lets a test register a
    // missing viewer. The tests call this before the window or link is made. A failed ASSERT
    // leaves this helper, not the calling test.
    void registerViewer(const QString& Path)
    {
        TRegistry registry(TRegRootKey::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(TTTX_Viewer::RegistryKey(), true));
        ASSERT_TRUE(registry.WriteString(TTTX_Viewer::RegistryValue(), Path));
    }

    // The fake viewer's log: one object per start ("argv") or received line ("line"), each with its "pid".
    QList<QJsonObject> entries(const QString& Kind) const
    {
        // Reads the log afresh on each call, so it can be polled. A missing log means an empty
        // list, as before the first start. A line that is not complete JSON gives an empty object
        // and is passed over.
        QList<QJsonObject> result;
        QFile log(logFile);
        if (!log.open(QIODevice::ReadOnly))
            return result;
        while (!log.atEnd()) {
            const QJsonObject entry = QJsonDocument::fromJson(log.readLine()).object();
            if (entry.contains(Kind))
                result << entry;
        }
        return result;
    }

    // An Index past the last start gives an empty list: value() returns an empty object there
    // instead of failing.
    QStringList startArguments(int Index) const
    {
        QStringList arguments;
        for (const QJsonValue& value :
             entries(QStringLiteral("argv")).value(Index).value(QStringLiteral("argv")).toArray())
            arguments << value.toString();
        return arguments;
    }

    // The command of each received line, as the viewer's own parser reads it.
    QList<TViewerMessage> received() const
    {
        // A line the parser refuses is reported and left out, so the list can be shorter than the
        // log. Tests that use an index with [] assert the size first.
        QList<TViewerMessage> messages;
        for (const QJsonObject& entry : entries(QStringLiteral("line"))) {
            const auto message = ParseViewerLine(entry.value(QStringLiteral("line")).toString().toUtf8());
            EXPECT_TRUE(message) << entry.value(QStringLiteral("line")).toString().toStdString();
            if (message)
                messages << *message;
        }
        return messages;
    }

    // Starts the program and makes its window the active one, so that key presses find it. Titles
    // and texts collected during the start are dropped; what a test finds in them later comes from
    // its own steps.
    void startWindow()
    {
        makeForm();
        start({QStringLiteral("FWK5_Main"), QStringLiteral("-")});
        QApplication::setActiveWindow(form.get());
        runner->Titles.clear();
        runner->Texts.clear();
    }

    QString quotedHelpFile() const { return QStringLiteral("-file=\"") + HelpFileName + QLatin1Char('"'); }
};

// Follows one link through a viewer's whole life: the first request starts it by command line,
// later ones arrive as lines, a request after its end starts another, and closing the window ends
// that one.
TEST_F(HelpLinkTest, F1StartsTheViewerThenSteersItUntilItEnds)
{
    registerViewer(QStringLiteral(FAKE_VIEWER_PATH));
    startWindow();
    TTTX_Viewer& link = *form->HelpViewer();
    ASSERT_FALSE(link.NoViewer());
    EXPECT_EQ(link.ViewerPath(), QStringLiteral(FAKE_VIEWER_PATH));
    EXPECT_EQ(link.MessageName(), QStringLiteral("ttxviewer:FWK5_Main"));
    EXPECT_EQ(AppHelpService(), &link);

    // F1 in the main window: the help contents, on the viewer's command line.
    QTest::keyClick(form.get(), Qt::Key_F1);
    // The start is asynchronous. The log entry shows that the viewer runs and has read its
    // arguments.
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("argv")).size() == 1; }));
    EXPECT_EQ(startArguments(0),
              (QStringList{QStringLiteral("-prog=FWK5_Main"), quotedHelpFile(), QStringLiteral("-context=92")}));
    const qint64 firstPid = link.ViewerPid();
    // The pid the viewer reports about itself must be the one the link keeps, since steering and
    // closing depend on it.
    EXPECT_EQ(entries(QStringLiteral("argv")).value(0).value(QStringLiteral("pid")).toInteger(), firstPid);
    EXPECT_TRUE(link.ViewerRunning());

    // While it runs: the direct help from the menu, F1 on a control of a dialog with its own help context, and a
    // keyword with blanks and umlauts each arrive as one line; no second viewer starts.
    form->Action(QStringLiteral("MIDirekteHilfe"))->trigger();
    {
        QWidget dialog;
        auto* edit = new QLineEdit(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(edit);
        // The context is set on the dialog, not on the input that gets the key. F1 has to find it
        // by going up from the input.
        SetHelpContext(&dialog, 246);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        // The main window is made active again before the dialog is destroyed at the end of this
        // block.
        QApplication::setActiveWindow(form.get());
    }
    // Blanks, umlauts, a dash and quotation marks: the keyword must survive being packed into one
    // line and parsed again.
    const QString keyword = QStringLiteral("Größe ändern – Schrift \"Überschrift\"");
    EXPECT_TRUE(link.ShowKeyword(keyword));
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("line")).size() == 3; }));
    QList<TViewerMessage> messages = received();
    // The three requests are compared in the order they were made, so the size has to be right
    // before the indexes are used.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0].Command, 1);
    EXPECT_EQ(messages[0].Context, 130);
    EXPECT_EQ(messages[1].Command, 1);
    EXPECT_EQ(messages[1].Context, 246);
    EXPECT_EQ(messages[2].Command, 258);
    EXPECT_EQ(messages[2].Keyword, keyword);
    // Still a single start: the three requests went to the running viewer.
    EXPECT_EQ(entries(QStringLiteral("argv")).size(), 1);
    EXPECT_EQ(runner->Titles, QStringList());

    // The user closes the viewer: the next request starts a new one with the new topic.
    ::kill(pid_t(firstPid), SIGTERM);
    // The link has to notice the end first; a request made earlier could still be meant for the
    // old process.
    ASSERT_TRUE(waitUntil([&] { return !link.ViewerRunning(); }));
    ShowHelpContext(245);
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("argv")).size() == 2; }));
    EXPECT_EQ(startArguments(1),
              (QStringList{QStringLiteral("-prog=FWK5_Main"), quotedHelpFile(), QStringLiteral("-context=245")}));
    EXPECT_NE(link.ViewerPid(), firstPid);

    // Closing the main window closes the viewer it started.
    const qint64 secondPid = link.ViewerPid();
    form->close();
    form.reset();
    // Both viewers write to the same log: three lines of the first one, then the closing command
    // as the fourth.
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("line")).size() == 4; }));
    messages = received();
    EXPECT_EQ(messages.value(3).Command, 2);
    // The raw line is compared too, which shows that the closing command carries neither context
    // nor keyword.
    EXPECT_EQ(entries(QStringLiteral("line")).value(3).value(QStringLiteral("line")).toString(),
              QStringLiteral("{\"command\":2}"));
    EXPECT_TRUE(waitUntil([&] { return !ProcessAlive(secondPid); }));
    // The link has signed off as help service; otherwise a later help request would reach a
    // destroyed object.
    EXPECT_EQ(AppHelpService(), nullptr);
}

// The running viewer is steered through the network module's local socket: without the module the user is told
// which library is missing, and no second viewer starts; with it back, the next request reaches the viewer.
TEST_F(HelpLinkTest, SteeringWithoutTheNetworkModuleNamesIt)
{
    registerViewer(QStringLiteral(FAKE_VIEWER_PATH));
    startWindow();
    TTTX_Viewer& link = *form->HelpViewer();
    QTest::keyClick(form.get(), Qt::Key_F1);
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("argv")).size() == 1; }));
    // The missing module matters just for steering, so a viewer has to be running before the
    // module is taken away.
    ASSERT_TRUE(link.ViewerRunning());

    const QString missing = QStringLiteral("/nicht/da/libfwk_network.so");
    // The path is changed for this one request and taken back before the checks, so the request
    // further down finds the module again.
    SetNetModuleForTesting(missing);
    form->Action(QStringLiteral("MIDirekteHilfe"))->trigger();
    SetNetModuleForTesting(QString());
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Hilfe anzeigen ...")});
    EXPECT_EQ(runner->Texts.value(0).trimmed(),
              QStringLiteral("Der Hilfe-Viewer kann nicht erreicht werden: die Bibliothek \"%1\" fehlt.").arg(missing));
    EXPECT_EQ(entries(QStringLiteral("argv")).size(), 1);

    form->Action(QStringLiteral("MIDirekteHilfe"))->trigger();
    // One line, not two: the request that failed is not delivered later.
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("line")).size() == 1; }));
    EXPECT_EQ(received().value(0).Context, 130);
    // Still the one message from before, so the second request succeeded without telling the user
    // anything.
    EXPECT_EQ(runner->Titles.size(), 1);
    EXPECT_EQ(entries(QStringLiteral("argv")).size(), 1);
}

TEST_F(HelpLinkTest, F1InTheDataFolderAndPrinterInformationDialogsOpensTheHelp)
{
    registerViewer(QStringLiteral(FAKE_VIEWER_PATH));
    // Without "Layouts" the start asks for the data folder.
    ASSERT_TRUE(QDir(RootPath + QStringLiteral("Layouts")).removeRecursively());
    QStringList pressed;
    // Has to be in place before startWindow(), as the folder dialog appears during the start. It
    // presses F1 in the two dialogs of interest and returns -1 throughout, which leaves the answer
    // to the runner's default.
    runner->Answer = [&](QDialog* Dialog) {
        if (qobject_cast<TDlgDatenVerzeichnis*>(Dialog) || qobject_cast<TDlgPrinterInfo*>(Dialog)) {
            Dialog->show();
            QApplication::setActiveWindow(Dialog);
            // F1 goes to the input that has the focus, as for a user; a dialog without one gets
            // the key itself.
            QWidget* focus = Dialog->focusWidget() ? Dialog->focusWidget() : Dialog;
            QTest::keyClick(focus, Qt::Key_F1);
            Dialog->hide();
            pressed << Dialog->windowTitle();
        }
        return -1;
    };
    startWindow();
    ASSERT_EQ(pressed, QStringList{QStringLiteral("Verzeichnis auswählen")});
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("argv")).size() == 1; }));
    EXPECT_EQ(startArguments(0),
              (QStringList{QStringLiteral("-prog=FWK5_Main"), quotedHelpFile(), QStringLiteral("-context=92")}));

    QAction* info = form->Action(QStringLiteral("MIHilfeDruckerInfo"));
    ASSERT_TRUE(info->isEnabled());
    info->trigger();
    EXPECT_EQ(pressed.size(), 2);
    // The viewer from the first dialog is still running, so this F1 arrives as a line and not as a
    // second start.
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("line")).size() == 1; }));
    const QList<TViewerMessage> messages = received();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].Command, 1);
    EXPECT_EQ(messages[0].Context, 92);
}

// Uses a link without a main window. The keyword is passed as the address of UTF-16 text in an
// integer parameter, so the string has to live until the call returns.
TEST_F(HelpLinkTest, AKeywordStartsTheViewerWithTheKeywordQuoted)
{
    registerViewer(QStringLiteral(FAKE_VIEWER_PATH));
    TTTX_Viewer link(QStringLiteral("FWK5_Main"));
    const std::u16string keyword = u"Karten falten und Größen";
    EXPECT_TRUE(link.ShowHelp(HELP_KEY, reinterpret_cast<intptr_t>(keyword.c_str())));
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("argv")).size() == 1; }));
    EXPECT_EQ(startArguments(0), (QStringList{QStringLiteral("-prog=FWK5_Main"), quotedHelpFile(),
                                              QStringLiteral("-keyword=\"Karten falten und Größen\"")}));
    // An unknown command is not a start.
    TTTX_Viewer other(QStringLiteral("FWK5_Main"));
    EXPECT_FALSE(other.ShowHelp(7, 0));
    // A refused command leaves no process behind: the pid stays 0.
    EXPECT_EQ(other.ViewerPid(), 0);
}

TEST_F(HelpLinkTest, AFieldDialogsHelpByKeywordReachesTheViewer)
{
    registerViewer(QStringLiteral(FAKE_VIEWER_PATH));
    startWindow();
    TTTX_Viewer& link = *form->HelpViewer();
    // The field is added to the list and a layer, selected and made the current one.
    // DoEigenschaften() below works on this selection.
    auto* feld = new TFeldPassepartout(form->Karte()->GetBereich(stSeite1), form->LWPreview->Preview(), 500, 500);
    feld->SetIstNeu(false);
    form->FelderList()->Add(feld);
    form->FelderList()->AddToLayer(feld);
    EditHelper->AddSelBuffer(feld, true);
    AktFeld = feld;
    // "Hilfe" on the border page, then on the fill page: the first starts the viewer on the keyword, the second
    // steers it.
    runner->Answer = [](QDialog* Dialog) {
        // Presses help in the passe-partout dialog and leaves it with mrNo. Other dialogs get -1
        // and with it the runner's default answer.
        auto* dlg = qobject_cast<TDlgFeldPassepartout*>(Dialog);
        if (!dlg)
            return -1;
        dlg->FraDlgButtons->BtnHilfe->Click();
        return int(mrNo);
    };
    form->DoEigenschaften(2);
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("argv")).size() == 1; }));
    EXPECT_EQ(startArguments(0), (QStringList{QStringLiteral("-prog=FWK5_Main"), quotedHelpFile(),
                                              QStringLiteral("-keyword=\"Eigenschaften_des_Passepartout_Rand\"")}));
    // Without a running viewer the second request would be another start, and the wait for a line
    // would run out.
    ASSERT_TRUE(link.ViewerRunning());
    form->DoEigenschaften(3);
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("line")).size() == 1; }));
    const QList<TViewerMessage> messages = received();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].Command, HELP_KEY);
    EXPECT_EQ(messages[0].Keyword, QStringLiteral("Eigenschaften_des_Passepartout_Fuellung"));
    // Other messages may have come up while the dialogs were open, so just the titles of the help
    // message are looked for.
    EXPECT_EQ(runner->Titles.filter(QStringLiteral("Hilfe anzeigen")), QStringList());
}

TEST_F(HelpLinkTest, AViewerNamedByTheTestsGoesBeforeTheRegisteredOne)
{
    // The registered path leads to no file. If it were preferred, the link would report that there
    // is no viewer.
    registerViewer(path(QStringLiteral("fehlt/TtxViewer")));
    TTTX_Viewer::SetViewerProgram(QStringLiteral(FAKE_VIEWER_PATH));
    // Takes the name back even when an ASSERT leaves the test early, so later tests go by the
    // registry again.
    const auto named = qScopeGuard([] { TTTX_Viewer::SetViewerProgram(QString()); });
    startWindow();
    TTTX_Viewer& link = *form->HelpViewer();
    ASSERT_FALSE(link.NoViewer());
    EXPECT_EQ(link.ViewerPath(), QStringLiteral(FAKE_VIEWER_PATH));
    QTest::keyClick(form.get(), Qt::Key_F1);
    ASSERT_TRUE(waitUntil([&] { return entries(QStringLiteral("argv")).size() == 1; }));
    EXPECT_EQ(runner->Titles.filter(QStringLiteral("Hilfe anzeigen")), QStringList());
}

TEST_F(HelpLinkTest, WithoutAViewerTheMessageNamesTheExpectedPath)
{
    // Registered, but the file is not there.
    registerViewer(path(QStringLiteral("fehlt/TtxViewer")));
    startWindow();
    TTTX_Viewer& link = *form->HelpViewer();
    EXPECT_TRUE(link.NoViewer());
    // Direct calls just return false. The message list is compared as a whole further down and
    // holds one title, so these two calls must not show a message of their own.
    EXPECT_FALSE(link.ShowHelp(HELP_CONTEXT, 92));
    EXPECT_FALSE(link.ShowTopic(92));
    EXPECT_EQ(link.ViewerPid(), 0);

    form->Action(QStringLiteral("MIHilfeInhalt"))->trigger();
    ASSERT_EQ(runner->Titles, QStringList{QStringLiteral("Hilfe anzeigen ...")});
    // Carriage returns are removed first, so the lines compare the same with either kind of line
    // end.
    const QStringList lines = QString(runner->Texts.value(0)).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Die Programm-Hilfe kann nicht angezeigt werden,"));
    EXPECT_EQ(lines[2], QLatin1Char('"') + link.ViewerPath() + QLatin1Char('"'));
    EXPECT_EQ(lines[3], QStringLiteral("gefunden werden kann."));
    // The expected path may be the one beside the program or the registered one; both are
    // accepted.
    EXPECT_TRUE(link.ViewerPath() == QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TtxViewer"))
                || link.ViewerPath() == path(QStringLiteral("fehlt/TtxViewer")));
    // The help event always answers the request itself.
    EXPECT_TRUE(form->ApplicationEvents1Help(HELP_CONTEXT, 130));
    // The log comes from the viewer itself, so a missing file shows that none was started.
    EXPECT_FALSE(QFile::exists(logFile));
}

TEST(TextPool, HintsAreLookedUpAndBrokenIntoLines)
{
    const struct {
        const char* Hint;
        const char* Shown;
    } cases[] = {
        {"#Hilfe", "Zeigt Hilfe an"},
        {"#Unbekannt", "<\?\?\?>"},
        {"#Zurück", "Aktuelles Fenster verlassen\nZurück zum vorherigen Fenster"},
        {"a~b", "a\nb"},
        {"", ""},
        {"Ohne Raute", "Ohne Raute"},
        {"#hilfe", "Zeigt Hilfe an"},
    };
    for (const auto& c : cases) {
        QString hint = QString::fromUtf8(c.Hint);
        // ShowHint changes the string it is given, so each case works on a copy made from the
        // table.
        TextPool().ShowHint(hint);
        EXPECT_EQ(hint, QString::fromUtf8(c.Shown)) << c.Hint;
    }
    for (const char* id : {"#Ende", "#Zurück", "#Hilfe", "#BtnOK", "#BtnNein"})
        EXPECT_NE(TextPool().GetText(QString::fromUtf8(id)), QStringLiteral("<\?\?\?>")) << id;
    EXPECT_EQ(TextPool().GetText(QStringLiteral("#BtnOK")), QStringLiteral("Übernimmt die Änderungen/Eingaben"));
}

TEST_F(HelpLinkTest, AHintOfThePoolShowsOnTwoLinesInTheHintColour)
{
    startWindow();
    QWidget window;
    auto* button = new QToolButton(&window);
    button->setText(QStringLiteral("Zurück"));
    button->setToolTip(QStringLiteral("#Zurück"));
    window.resize(160, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint pos(8, 8);
    // The tooltip event is sent straight to the button, so the test needs no mouse pointer and no
    // hover delay.
    QHelpEvent help(QEvent::ToolTip, pos, button->mapToGlobal(pos));
    QApplication::sendEvent(button, &help);

    QLabel* tip = nullptr;
    // Qt's tooltip window is a private class, so it is searched among the top-level widgets by
    // class name. It may appear a little later, hence the wait of up to 3 seconds.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible())
                    tip = qobject_cast<QLabel*>(w);
            return tip != nullptr;
        },
        3000));
    EXPECT_EQ(tip->text(), QStringLiteral("Aktuelles Fenster verlassen\nZurück zum vorherigen Fenster"));
    EXPECT_EQ(tip->palette().color(QPalette::ToolTipBase), QColor(255, 255, 224));
    // Room for two lines of text, less 2 pixels: with a line height of 15 the hint must be higher
    // than 28, which one line would hardly reach.
    EXPECT_GT(tip->sizeHint().height(), 2 * tip->fontMetrics().height() - 2);
    savePng(*tip, QStringLiteral("hint-twolines.png"));
    const QImage image = tip->grab().toImage();
    // Row 2 lies above the text, so the pixel there is background and shows the colour really
    // painted, not just the one in the palette.
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, 2)), QColor(255, 255, 224));
    // The control's own hint is left as it was.
    EXPECT_EQ(button->toolTip(), QStringLiteral("#Zurück"));
}

TEST_F(HelpLinkTest, InfoShowsTheAboutBoxOverTheMainWindow)
{
    startWindow();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The checks on the box sit in the callback. Without this flag the test would pass if the box
    // did not open.
    bool shown = false;
    runner->Answer = [&](QDialog* Dialog) {
        auto* box = qobject_cast<TFrmInfobox*>(Dialog);
        if (!box)
            return -1;
        shown = true;
        EXPECT_EQ(box->windowTitle(), ProgTitle);
        EXPECT_EQ(box->LbVersion->text(), QStringLiteral("5.01"));
        EXPECT_TRUE(box->LbVersion->font().bold());
        EXPECT_FALSE(box->LbCopyright->text().isEmpty());
        // The position is compared just when a window is active. The limit of 4 is the sum of both
        // distances: 2 pixels across and 2 down still pass, 3 and 2 do not.
        if (QApplication::activeWindow()) {
            EXPECT_LE((box->frameGeometry().center() - form->frameGeometry().center()).manhattanLength(), 4);
        }
        box->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        savePng(*box, QStringLiteral("about.png"));
        // The picture fills the box: no pixel of the plain dialog background in its middle.
        const QImage image = box->grab().toImage();
        // Taken at half the width and a third of the height. A missing picture would show the
        // window colour at this point.
        EXPECT_NE(QColor(image.pixel(image.width() / 2, image.height() / 3)), box->palette().color(QPalette::Window));
        // It has no buttons: Escape closes it.
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(box->result(), 2);
        // The box was shown and closed by hand, so its own result is passed on as the answer to
        // the call that opened it.
        return box->result();
    };
    form->Action(QStringLiteral("MIHilfeInfo"))->trigger();
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace apptest
