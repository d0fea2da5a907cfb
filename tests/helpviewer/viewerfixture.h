// Test-side help file and harness of the viewer: a file with links of every kind, dialogs answered, waits.
#pragma once

#include "tests/helpviewer/helpfilebuilder.h"

#include "helpviewer/viewer/startparams.h"
#include "widgets/modaldialog.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QDeadlineTimer>
#include <QStringList>
#include <QVariant>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace helpviewer {
class TFrmHelpView;
class TFrmMain;
class TOrvHTMLEdit;
class TTopic;
} // namespace helpviewer

namespace hvtest {

// Schemes and the engine's settings, made before the application object (see viewer_test.cpp).
bool PrepareWebEngine();

// Waits while handling events until the condition holds; false on time-out.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 30000);

// The processes this one (or Root) started, and the ones they started (the page engine's among them), by process id.
QStringList DescendantProcesses(qint64 root = 0);

// Runs a script in the page (or in the agent's world) and waits for its value.
QVariant EvalIn(helpviewer::TOrvHTMLEdit* edit, const QString& script, bool agentWorld = false);

// The view as a reader sees it once its page has settled: the page's pictures are in, the page has drawn
// since, and what the window shows has stopped changing.
QImage SettledShot(helpviewer::TFrmHelpView* view);
// The colour a shot of the view shows at the middle of the page's element with this id (invalid: no such element).
QColor ShownColour(helpviewer::TFrmHelpView* view, const QImage& shot, const QString& id);

// Answers every dialog: message texts are kept, the answer is Result (Cancel unless set).
class TRecordingRunner : public TModalRunner {
public:
    TRecordingRunner();
    ~TRecordingRunner() override;
    int RunModal(QDialog* dialog) override;
    QStringList Texts;
    QStringList Titles;
    int Result = 2;
    std::function<int(QDialog*)> Answer;

private:
    TModalRunner* FPrevious;
};

// A window class record of the viewer's help file: placed at 10,20 with 900 × 600.
void writeViewerClass(TWriter& w, int id, const QString& name, int mask, bool navigation = true);
// The viewer's topic table; topic 2 (class 1) runs the macro list SecondStartMacros when shown (-1: none).
QByteArray viewerTopics(bool showOne, int secondStartMacros = -1);

// The viewer's help file: window classes "Haupt" (0, mask Mask) and "Neben" (1), five topics whose pages use
// every kind of link code, keywords and an A-link.
struct TViewerFixture : THelpFixture {
    explicit TViewerFixture(int mask = 6, bool showOne = false, int paragraphs = 60, int links = 0);
};

// A viewer on a help file written to a folder of its own; the desktop's opener records what it is handed.
struct TViewerHarness {
    QTemporaryDir Folder;
    TRecordingRunner Runner;
    QStringList Opened;
    std::unique_ptr<helpviewer::TFrmMain> Main;

    explicit TViewerHarness(const THelpFixture& fixture, helpviewer::TViewerParams params = {});
    ~TViewerHarness();

    bool Start();
    helpviewer::TFrmHelpView* View(helpviewer::TTopic* topic);
    helpviewer::TFrmHelpView* MainView();
    // Waits until the view shows the topic and its page is wired.
    bool Shows(helpviewer::TFrmHelpView* view, int topicNr);
    void Click(helpviewer::TFrmHelpView* view, const QString& id);
};

} // namespace hvtest
