// A seeded random user: drives a program's visible windows with input events as the window system delivers them,
// one step at a time, says each step in words, and ends the run with the seed, the step and the last steps when the
// program fails (a crash, a sanitizer report, a warning of Qt's about a bad value, a failed check of the program).
//
// Exit codes: 0 every step ran; 1 a failure found (the report names it: a failed check, a warning, work lost, a
// child process that crashed or reported); 2 the run could not start; 3 the program hangs (a step, or the start
// before the program's window shows, takes longer than allowed); 23 AddressSanitizer's report (its own exit);
// 134 an abort (the undefined-behaviour sanitizer aborts on its first report; a failed assertion); 139 and other
// 128+N a crash by signal N, the report printed before.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <set>

class QAction;
class QDialog;
class QEventLoop;
class QMenu;
class QPushButton;
class QWidget;

namespace fwktest {

struct TRandomUserOptions {
    uint64_t Seed = 1;
    int Steps = 500;
    // A replay ends after this step (0: every step); each step is printed as it runs.
    int Until = 0;
    // The program's own check (a save, say) every so many steps.
    int CheckEvery = 250;
    bool Verbose = false;
    // Seconds one step may take before the run ends as hung.
    int StallSeconds = 180;

    // --seed=N --steps=N --until=N --check-every=N --verbose, or the variables FWK_RANDOM_SEED, FWK_RANDOM_STEPS,
    // FWK_RANDOM_UNTIL, FWK_RANDOM_CHECK_EVERY, FWK_RANDOM_VERBOSE; the arguments win.
    static TRandomUserOptions FromArguments(const QStringList& Arguments);
    static QString Usage();
};

class TRandomUser : public QObject {
    Q_OBJECT
public:
    explicit TRandomUser(const TRandomUserOptions& Options);
    ~TRandomUser() override;

    // The seed mixed so that neighbouring seeds walk apart from the first draw (the program's part takes its own
    // choices, the layout a run starts on say, from it as well).
    static uint64_t MixSeed(uint64_t Seed);
    // The hang watch from the program's start, before any window shows; the run's folder keeps the sanitizer
    // reports of child processes (see ChildReports).
    static void WatchStart(int StallSeconds, const QString& Folder);

    // The program's part. ActOnMain: one step while no dialog or menu is open. ActOnDialog: one step in a dialog the
    // program knows better (false leaves it to the general hand). Check: every CheckEvery steps with no dialog open.
    // Avoid: actions the user leaves alone (the program's end). Files: the names a file dialog may be given.
    // Ready: the program's window stands (no step before; gone after the first step is a failure). AvoidKey: keys
    // the user leaves alone.
    std::function<void()> ActOnMain;
    std::function<bool()> Ready;
    std::function<bool(int, Qt::KeyboardModifiers)> AvoidKey;
    std::function<bool(QDialog*)> ActOnDialog;
    std::function<void()> Check;
    std::function<bool(const QAction*)> Avoid;
    std::function<QStringList()> Files;
    // Each input's target and gesture ("click", "double click", "right click", "drag", "wheel", "key", "type")
    // before it is sent, for the program's part to note what the step reached.
    std::function<void(QWidget* Target, const QString& Gesture)> Touched;
    // After every step with no dialog or menu open (and at the end): the program's part notes what changed.
    std::function<void()> Observe;
    // The run's window is gone as the program ends: the part may start a new one (true: go on; false: the end is
    // a failure).
    std::function<bool()> Ended;
    // A question (a modal dialog) was just left by Escape or its close box: the part checks that nothing the user
    // made was lost by it, once the program has handled the answer.
    std::function<void(const QString& Dialog, const QString& How)> Answered;
    // The result a dialog's button ends the dialog with, where the program's buttons carry one (-1: unknown): a
    // question closed by its close box gave the answer that leaves without doing anything when it ended with that
    // button's result.
    std::function<int(const QPushButton*)> ButtonResult;
    // A dialog appears (first step inside it).
    std::function<void(QDialog*)> DialogShown;
    // The program works on something a user waits for (a page loading, a printout being made): most steps wait
    // for it, up to a few seconds; the others act at once, as an impatient user does.
    std::function<bool()> Busy;

    // What the run reached, printed at its end. Offered: a thing of the group was there to take (an enabled menu
    // entry, a tool button); Reached: the step took it (a name of the group, or the group alone counted). Expect:
    // groups and dialog classes the run should reach; the end names those it never did.
    void Offered(const QString& Group, const QString& Name);
    void Reached(const QString& Group, const QString& Name = QString());
    void Expect(const QStringList& Groups);
    void ExpectDialogs(const QStringList& Classes);
    // Whether a widget is or lies inside a widget of that class.
    static bool Within(const QWidget* Widget, const char* ClassName);

    // Runs the steps in the event loop; answers the process's exit code (0: every step ran).
    int Run();
    const TRandomUserOptions& Options() const { return FOptions; }
    int StepNumber() const { return FStep; }
    // The dialogs the user has worked in so far.
    int DialogsMet() const { return FDialogsMet; }

    // Random numbers of the seed.
    uint32_t Next();
    int Below(int N);
    int Between(int Low, int High);
    bool Chance(int Percent);
    template <class T>
    const T& Pick(const QList<T>& List)
    {
        return List.at(Below(int(List.size())));
    }

    // The current step in words; Fail ends the run with the seed, the step and the last 30 steps.
    void Say(const QString& Words);
    [[noreturn]] void Fail(const QString& Why);

    // Input as the window system delivers it: each event goes to the visible widget under the point.
    void Click(QWidget* Widget, QPoint Pos, Qt::MouseButton Button = Qt::LeftButton, Qt::KeyboardModifiers Keys = {});
    void DoubleClick(QWidget* Widget, QPoint Pos, Qt::KeyboardModifiers Keys = {});
    void Drag(QWidget* Widget, QPoint From, QPoint To, Qt::MouseButton Button = Qt::LeftButton,
              Qt::KeyboardModifiers Keys = {});
    void Wheel(QWidget* Widget, QPoint Pos, QPoint Delta, Qt::KeyboardModifiers Keys = {});
    void Key(QWidget* Widget, int Key, Qt::KeyboardModifiers Keys = {});
    void Type(QWidget* Widget, const QString& Text);
    // Keys pressed one after the other without the program getting to its event loop in between (faster than it
    // paints).
    void KeyRun(QWidget* Widget, const QList<QPair<int, Qt::KeyboardModifiers>>& Keys);
    // Files dragged from the desktop (a file manager) and dropped at Pos; false when nothing took them.
    bool DropFiles(QWidget* Widget, QPoint Pos, const QList<QUrl>& Files);
    // The window's close box; Twice: a second close request at once, the first still answering.
    void CloseWindow(QWidget* Window, bool Twice = false);
    // A question answered at once: Escape (EscapePercent of the times), its close box (CloseBoxPercent) or one of
    // its buttons; the answer is noted as the general hand notes it, so that Escape and the close box are checked to
    // have done nothing.
    void AnswerQuestion(QWidget* Dialog, int EscapePercent, int CloseBoxPercent);

    // Random gestures: a mouse gesture at a random point, a key with modifiers, typing, on the widget; Widgets acts
    // on a random visible control below Root (or a random point of it).
    void MouseGesture(QWidget* Widget, const QString& Where);
    void KeyGesture(QWidget* Widget);
    void KeyRunGesture(QWidget* Widget);
    void TypeGesture(QWidget* Widget);
    void ActOnWidgets(QWidget* Root);
    void ActOnWidget(QWidget* Widget);
    // The widget that takes keys in the window of Widget.
    static QWidget* KeyTarget(QWidget* Widget);
    // Visible, enabled controls below Root that a user can work (buttons, inputs, lists, drawn controls).
    static QList<QWidget*> Controls(QWidget* Root);
    QPoint RandomPoint(const QWidget* Widget);
    QString RandomText();
    Qt::KeyboardModifiers RandomModifiers();
    static QString Describe(const QWidget* Widget);
    static QString DescribeKey(int Key, Qt::KeyboardModifiers Keys);
    // The walk so far: a hash of the first 200 steps' words.
    uint64_t Walk() const { return FWalk; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // A window as shown: the widget and how often it was shown.
    using TShown = QPair<const QWidget*, int>;
    struct TStroke {
        int Key = 0;
        Qt::KeyboardModifiers Keys;
        QString Text;
    };
    TStroke randomStroke();
    void sendStroke(QWidget* Widget, int Key, Qt::KeyboardModifiers Keys, const QString& Text);
    void tick();
    void schedule(int Milliseconds);
    QWidget* surface() const;
    QList<TShown> openSurfaces() const;
    void actInPopup(QWidget* Popup);
    void actInMenu(QMenu* Menu);
    void actInDialog(QWidget* Dialog);
    void actInFileDialog(QDialog* Dialog);
    void leaveDialog(QWidget* Dialog);
    void closeWindow(QWidget* Window);
    void checkChildren();
    void finish(int Code);
    void installHandlers();
    void noteInput(QWidget* Target, const char* Gesture);
    void noteLeaving(QWidget* Dialog, const QString& How);
    // Notes the answer a question left by Escape or its close box gives.
    void noteAnswer(QWidget* Question);
    void printCoverage() const;

    TRandomUserOptions FOptions;
    uint64_t FState;
    uint64_t FWalk = 14695981039346656037ull;
    // Child processes watched for crashes.
    QList<QPointer<QObject>> FChildren;
    // A question left by Escape or its close box, to be checked when it is done.
    QString FAnsweredDialog;
    QString FAnsweredHow;
    // A question of several answers left by Escape or its close box at a step, and the windows open then.
    QString FEscapedQuestion;
    int FEscapedStep = -1;
    QList<QPair<const QWidget*, int>> FEscapedOpen;
    // The answer it gave (a button's caption, or the result the close box ended it with), and whether that is the
    // answer that leaves without doing anything.
    QString FEscapedAnswer;
    bool FEscapedAsNothing = false;
    int FStep = 0;
    bool FFinished = false;
    int FExitCode = 0;
    int FChecksDue = 0;
    QEventLoop* FLoop = nullptr;
    // The dialogs and menus open when each running step started: a tick that finds no new one runs inside that
    // step's own event handling (long work, a wait) rather than in a dialog or menu it opened, and waits.
    // Each as shown: a dialog shown again (the same question asked once more) is another.
    QList<QList<TShown>> FRunning;
    QHash<const QObject*, int> FShowings;
    // Since when the steps wait for the running one (0: not waiting).
    int64_t FWaitingSince = 0;
    // Steps taken in the dialog now open.
    QPointer<QWidget> FDialog;
    int FDialogSteps = 0;
    int FDialogsMet = 0;
    // A drag's events were seen since the Drag step began.
    bool FDragSeen = false;
    // The last control asked for a context menu.
    QString FContextTarget;
    // The input that leaves a dialog is not counted as work inside it.
    bool FLeaving = false;
    // The next step's wait for the program's work: decided once per step, until that time.
    bool FWaitDecided = false;
    int64_t FWaitUntil = 0;

    struct TGroupUse {
        std::set<QString> Offered;
        QMap<QString, int> Reached;
        int Count = 0;
    };
    // Per dialog class: how often it was met, the gestures inside and the ways it was left.
    struct TDialogUse {
        QString Title;
        int Met = 0;
        std::set<QString> Gestures;
        std::set<QString> Left;
    };
    QMap<QString, TGroupUse> FGroups;
    QMap<QString, TDialogUse> FDialogUse;
    QStringList FExpected;
    QStringList FExpectedDialogs;
};

} // namespace fwktest
