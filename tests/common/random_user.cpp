// The seeded random user's hand: steps in the event loop, input events, the step log and the failure report.
#include "tests/common/random_user.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace fwktest {
namespace {

// What a crash, a sanitizer's report or a hang prints: kept ready as plain bytes after every step.
constexpr int LogLines = 30;
std::mutex gLogMutex;
char gReport[32768];
std::atomic<size_t> gReportLength{0};
std::atomic<int> gStep{0};
std::atomic<int64_t> gStepStart{0};
std::atomic<bool> gStopWatch{false};
TRandomUser* gUser = nullptr;
QtMessageHandler gPreviousHandler = nullptr;

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void writeReport(const char* Headline)
{
    const ssize_t ignored1 = write(2, Headline, std::strlen(Headline));
    const ssize_t ignored2 = write(2, gReport, gReportLength.load());
    (void)ignored1;
    (void)ignored2;
}

void onFatalSignal(int Signal)
{
    writeReport(Signal == SIGABRT ? "\n*** The program aborted. ***\n" : "\n*** The program crashed. ***\n");
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

#if defined(__SANITIZE_ADDRESS__)
void onSanitizerDeath()
{
    writeReport("\n*** A sanitizer ended the program (report above). ***\n");
}
#endif

} // namespace
} // namespace fwktest

#if defined(__SANITIZE_ADDRESS__)
// The undefined-behaviour sanitizer ends the process without the death callback: through abort its report is
// followed by the steps, and its stack says where.
extern "C" const char* __ubsan_default_options()
{
    return "abort_on_error=1:print_stacktrace=1";
}
#endif

namespace fwktest {
namespace {

// Qt's messages about values it cannot take end the run; its platform talk (categories of its own) and the
// notes of the test library do not.
bool harmless(const QString& Message)
{
    static const char* const known[] = {
        "not accepted by receiving widget", // QTest's note when nothing takes a key
        "This plugin does not support",     // the offscreen platform
        "OpenType support missing for",     // the font engine on a font without shaping tables
        "OpenGL context creation failed",   // the page engine without a GPU on the offscreen platform
        "No suitable graphics backend found",
        "Unknown or unsupported skia image format", // the page engine's own picture of a drag it starts
    };
    for (const char* text : known)
        if (Message.contains(QLatin1String(text)))
            return true;
    return false;
}

void messageHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (harmless(Message))
        return;
    if (gPreviousHandler)
        gPreviousHandler(Type, Context, Message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Message)));
    if (Type == QtDebugMsg || Type == QtInfoMsg || !gUser)
        return;
    if (Context.category && std::strcmp(Context.category, "default") != 0)
        return;
    gUser->Fail(QStringLiteral("Qt warns: ") + Message);
}

QString stripAmpersand(QString Text)
{
    return Text.remove(QLatin1Char('&'));
}

QString quoted(const QString& Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

// The window's caption or class, for the words of a step.
QString windowName(const QWidget* Widget)
{
    const QWidget* window = Widget->window();
    if (!window->windowTitle().isEmpty())
        return quoted(window->windowTitle());
    if (!window->objectName().isEmpty())
        return window->objectName();
    return QString::fromLatin1(window->metaObject()->className());
}

void sendMouse(QWidget* Target, QEvent::Type Type, QPointF Local, Qt::MouseButton Button, Qt::MouseButtons Buttons,
               Qt::KeyboardModifiers Keys)
{
    static ulong timestamp = 1000;
    // Presses far apart in time, so that only the double clicks asked for are double clicks.
    timestamp += Type == QEvent::MouseButtonPress ? 1000 : 10;
    QMouseEvent event(Type, Local, Target->mapToGlobal(Local), Button, Buttons, Keys);
    event.setTimestamp(timestamp);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(Target, &event);
}

const int PlainKeys[] = {
    Qt::Key_A,         Qt::Key_B,        Qt::Key_X,     Qt::Key_Z,       Qt::Key_0,      Qt::Key_1,      Qt::Key_5,
    Qt::Key_9,         Qt::Key_Space,    Qt::Key_Plus,  Qt::Key_Minus,   Qt::Key_Comma,  Qt::Key_Period, Qt::Key_Delete,
    Qt::Key_Backspace, Qt::Key_Left,     Qt::Key_Right, Qt::Key_Up,      Qt::Key_Down,   Qt::Key_Home,   Qt::Key_End,
    Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Escape,
    Qt::Key_Insert,    Qt::Key_F2,       Qt::Key_F3,    Qt::Key_F4,      Qt::Key_F5,     Qt::Key_F6,     Qt::Key_F7,
    Qt::Key_F8,        Qt::Key_F9,       Qt::Key_F10,   Qt::Key_F11,     Qt::Key_F12,    Qt::Key_F1,     Qt::Key_Menu};

} // namespace

TRandomUserOptions TRandomUserOptions::FromArguments(const QStringList& Arguments)
{
    TRandomUserOptions options;
    const auto fromEnvironment = [](const char* Name, int Fallback) {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue(Name, &ok);
        return ok ? value : Fallback;
    };
    bool ok = false;
    const qulonglong seed = qEnvironmentVariable("FWK_RANDOM_SEED").toULongLong(&ok);
    if (ok)
        options.Seed = seed;
    options.Steps = fromEnvironment("FWK_RANDOM_STEPS", options.Steps);
    options.Until = fromEnvironment("FWK_RANDOM_UNTIL", options.Until);
    options.CheckEvery = fromEnvironment("FWK_RANDOM_CHECK_EVERY", options.CheckEvery);
    options.Verbose = fromEnvironment("FWK_RANDOM_VERBOSE", 0) != 0;
    options.StallSeconds = fromEnvironment("FWK_RANDOM_STALL_SECONDS", options.StallSeconds);
    for (const QString& argument : Arguments) {
        const QString value = argument.section(QLatin1Char('='), 1);
        if (argument.startsWith(QLatin1String("--seed=")))
            options.Seed = value.toULongLong();
        else if (argument.startsWith(QLatin1String("--steps=")))
            options.Steps = value.toInt();
        else if (argument.startsWith(QLatin1String("--until=")))
            options.Until = value.toInt();
        else if (argument.startsWith(QLatin1String("--check-every=")))
            options.CheckEvery = value.toInt();
        else if (argument == QLatin1String("--verbose"))
            options.Verbose = true;
    }
    if (options.Until > 0)
        options.Verbose = true;
    return options;
}

QString TRandomUserOptions::Usage()
{
    return QStringLiteral("--seed=N --steps=N [--until=STEP] [--check-every=N] [--verbose]\n"
                          "(or FWK_RANDOM_SEED, FWK_RANDOM_STEPS, FWK_RANDOM_UNTIL, FWK_RANDOM_CHECK_EVERY,"
                          " FWK_RANDOM_VERBOSE=1)");
}

TRandomUser::TRandomUser(const TRandomUserOptions& Options)
    : FOptions(Options), FState(Options.Seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull)
{
    gUser = this;
    installHandlers();
}

TRandomUser::~TRandomUser()
{
    gStopWatch = true;
    qInstallMessageHandler(gPreviousHandler);
    gUser = nullptr;
}

void TRandomUser::installHandlers()
{
    gPreviousHandler = qInstallMessageHandler(messageHandler);
    Say(QStringLiteral("start"));
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(onSanitizerDeath);
#else
    // A stack that overflowed still has room to say what happened.
    static char alternate[1 << 16];
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
#endif
    std::signal(SIGABRT, onFatalSignal);
    const int stall = FOptions.StallSeconds;
    gStepStart = nowMs();
    std::thread([stall] {
        while (!gStopWatch) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (!gStopWatch && nowMs() - gStepStart.load() > int64_t(stall) * 1000) {
                std::lock_guard<std::mutex> lock(gLogMutex);
                writeReport("\n*** The program hangs: one step takes longer than the time allowed. ***\n");
                _exit(3);
            }
        }
    }).detach();
}

uint32_t TRandomUser::Next()
{
    // splitmix64: the same numbers on every machine.
    FState += 0x9E3779B97F4A7C15ull;
    uint64_t z = FState;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

int TRandomUser::Below(int N)
{
    return N <= 1 ? 0 : int(Next() % uint32_t(N));
}

int TRandomUser::Between(int Low, int High)
{
    return High <= Low ? Low : Low + Below(High - Low + 1);
}

bool TRandomUser::Chance(int Percent)
{
    return Below(100) < Percent;
}

void TRandomUser::Say(const QString& Words)
{
    static QStringList lines;
    const QString line = QStringLiteral("%1: %2").arg(FStep, 5).arg(Words);
    if (FOptions.Verbose)
        std::fprintf(stderr, "%s\n", qPrintable(line));
    std::lock_guard<std::mutex> lock(gLogMutex);
    lines.append(line);
    while (lines.size() > LogLines)
        lines.removeFirst();
    const QByteArray text =
        QStringLiteral(
            "Random user: seed %1, step %2 of %3. The last steps (replay: --seed=%1 --steps=%3 --until=%2):\n%4\n")
            .arg(FOptions.Seed)
            .arg(FStep)
            .arg(FOptions.Steps)
            .arg(lines.join(QLatin1Char('\n')))
            .toUtf8();
    const size_t length = std::min<size_t>(size_t(text.size()), sizeof gReport);
    gReportLength = 0;
    std::memcpy(gReport, text.constData(), length);
    gReportLength = length;
}

void TRandomUser::Fail(const QString& Why)
{
    {
        std::lock_guard<std::mutex> lock(gLogMutex);
        const QByteArray headline = QStringLiteral("\n*** FAILED: %1 ***\n").arg(Why).toUtf8();
        writeReport(headline.constData());
    }
    std::fflush(stderr);
    // No teardown: the program's state is what failed.
    _exit(1);
}

int TRandomUser::Run()
{
    std::fprintf(stderr, "Random user: seed %llu, %d steps%s\n", static_cast<unsigned long long>(FOptions.Seed),
                 FOptions.Steps,
                 FOptions.Until > 0 ? qPrintable(QStringLiteral(" until step %1").arg(FOptions.Until)) : "");
    QEventLoop loop;
    FLoop = &loop;
    schedule(0);
    loop.exec();
    FLoop = nullptr;
    return FExitCode;
}

void TRandomUser::schedule(int Milliseconds)
{
    QTimer::singleShot(Milliseconds, this, &TRandomUser::tick);
}

QList<QWidget*> TRandomUser::openSurfaces()
{
    QList<QWidget*> open;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (window->windowType() == Qt::Popup || window->isModal()))
            open.append(window);
    return open;
}

QWidget* TRandomUser::surface() const
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

void TRandomUser::finish(int Code)
{
    FFinished = true;
    FExitCode = Code;
    gStopWatch = true;
    if (Observe)
        Observe();
    printCoverage();
    std::fprintf(stderr, "Random user: seed %llu, %d steps ran%s.\n", static_cast<unsigned long long>(FOptions.Seed),
                 FStep, Code == 0 ? "" : " with failures");
    if (FLoop)
        FLoop->exit(Code);
}

void TRandomUser::tick()
{
    if (FFinished)
        return;
    QWidget* now = surface();
    // Inside a step's own event handling (long work, a wait): only a dialog or menu that the step opened takes
    // the next step; anything else waits until the step is done, as the user's input would.
    if (!FRunning.isEmpty() && (!now || FRunning.last().contains(now))) {
        schedule(5);
        return;
    }
    if (!now && FRunning.isEmpty() && Ready && !Ready()) {
        if (FStep > 0)
            Fail(QStringLiteral("the program's window is gone"));
        schedule(20);
        return;
    }
    if (!now && FRunning.isEmpty() && Observe)
        Observe();
    const int last = FOptions.Until > 0 ? std::min(FOptions.Until, FOptions.Steps) : FOptions.Steps;
    const bool done = FStep >= last;
    if (done && !now && FRunning.isEmpty()) {
        finish(0);
        return;
    }
    if (done && FOptions.Until > 0) {
        // A replay stops where it was asked to, dialogs and all.
        Say(QStringLiteral("replay ends here"));
        std::fflush(stderr);
        _exit(0);
    }
    if (!done && !now && FRunning.isEmpty() && Busy) {
        if (!FWaitDecided) {
            FWaitDecided = true;
            FWaitUntil = Chance(90) ? nowMs() + 5000 : 0;
        }
        if (nowMs() < FWaitUntil && Busy()) {
            schedule(10);
            return;
        }
    }
    FWaitDecided = false;
    if (FStep > 0 && FOptions.CheckEvery > 0 && FStep % FOptions.CheckEvery == 0)
        FChecksDue = 1;
    ++FStep;
    gStep = FStep;
    gStepStart = nowMs();
    schedule(0);
    FRunning.append(openSurfaces());
    if (done) {
        // The steps are taken; the dialogs and menus still open are left.
        if (FDialog != now) {
            FDialog = now;
            FDialogSteps = 0;
        }
        if (++FDialogSteps > 10) {
            Say(QStringLiteral("close the window %1 by its title bar").arg(windowName(now)));
            closeWindow(now);
        } else if (qobject_cast<QMenu*>(now) || !qobject_cast<QDialog*>(now)) {
            Say(QStringLiteral("Escape in %1").arg(Describe(now)));
            Key(KeyTarget(now), Qt::Key_Escape);
        } else {
            leaveDialog(now);
        }
    } else if (!now) {
        if (FChecksDue && FRunning.size() == 1 && Check) {
            FChecksDue = 0;
            Say(QStringLiteral("check: the layout saved, opened again and saved once more"));
            Check();
        } else if (ActOnMain) {
            ActOnMain();
        }
    } else if (auto* menu = qobject_cast<QMenu*>(now)) {
        actInMenu(menu);
    } else if (now->windowType() == Qt::Popup) {
        actInPopup(now);
    } else {
        actInDialog(now);
    }
    FRunning.removeLast();
}

void TRandomUser::actInPopup(QWidget* Popup)
{
    if (Chance(20)) {
        Say(QStringLiteral("Escape in the pop-up %1").arg(Describe(Popup)));
        Key(KeyTarget(Popup), Qt::Key_Escape);
        return;
    }
    ActOnWidgets(Popup);
}

void TRandomUser::actInMenu(QMenu* Menu)
{
    QList<QAction*> entries;
    for (QAction* action : Menu->actions())
        if (action->isVisible() && !action->isSeparator() && !Menu->actionGeometry(action).isEmpty())
            entries.append(action);
    QList<QAction*> enabled;
    for (QAction* action : entries)
        if (action->isEnabled())
            enabled.append(action);
    const QString menuName = !Menu->title().isEmpty()        ? quoted(stripAmpersand(Menu->title()))
                             : !Menu->objectName().isEmpty() ? Menu->objectName()
                                                             : QStringLiteral("the menu");
    for (QAction* entry : enabled)
        Offered(QStringLiteral("menu entries"),
                menuName + QStringLiteral(" > ") + quoted(stripAmpersand(entry->text())));
    if (entries.isEmpty() || Chance(8)) {
        Say(QStringLiteral("Escape in %1").arg(menuName));
        Key(Menu, Qt::Key_Escape);
        return;
    }
    QAction* action = !enabled.isEmpty() && !Chance(5) ? Pick(enabled) : Pick(entries);
    if (Avoid && Avoid(action)) {
        Say(QStringLiteral("Escape in %1 (leaving %2 alone)").arg(menuName, quoted(stripAmpersand(action->text()))));
        Key(Menu, Qt::Key_Escape);
        return;
    }
    if (action->isEnabled())
        Reached(QStringLiteral("menu entries"),
                menuName + QStringLiteral(" > ") + quoted(stripAmpersand(action->text())));
    Say(QStringLiteral("click %1 in %2").arg(quoted(stripAmpersand(action->text())), menuName));
    const QPoint pos = Menu->actionGeometry(action).center();
    noteInput(Menu, "click");
    sendMouse(Menu, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, {});
    const QPointer<QMenu> alive(Menu);
    sendMouse(Menu, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, {});
    if (alive)
        sendMouse(Menu, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, {});
}

void TRandomUser::actInDialog(QWidget* Dialog)
{
    if (FDialog != Dialog) {
        FDialog = Dialog;
        FDialogSteps = 0;
        ++FDialogsMet;
        TDialogUse& use = FDialogUse[QString::fromLatin1(Dialog->metaObject()->className())];
        ++use.Met;
        use.Title = Dialog->windowTitle();
    }
    ++FDialogSteps;
    auto* dialog = qobject_cast<QDialog*>(Dialog);
    if (dialog && ActOnDialog && ActOnDialog(dialog))
        return;
    if (auto* files = qobject_cast<QFileDialog*>(Dialog)) {
        actInFileDialog(files);
        return;
    }
    if (FDialogSteps > 60) {
        Say(QStringLiteral("close the window %1 by its title bar").arg(windowName(Dialog)));
        closeWindow(Dialog);
        return;
    }
    if (FDialogSteps > 40 || Chance(7)) {
        leaveDialog(Dialog);
        return;
    }
    if (Chance(6)) {
        KeyGesture(Dialog);
        return;
    }
    ActOnWidgets(Dialog);
}

void TRandomUser::actInFileDialog(QDialog* Dialog)
{
    const QStringList names = Files ? Files() : QStringList();
    auto* edit = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (names.isEmpty() || !edit || !edit->isVisible() || Chance(25) || FDialogSteps > 6) {
        Say(QStringLiteral("Escape in the file dialog %1").arg(windowName(Dialog)));
        Key(KeyTarget(Dialog), Qt::Key_Escape);
        if (Dialog->isVisible() && FDialogSteps > 8)
            closeWindow(Dialog);
        return;
    }
    const QString name = Pick(names);
    Say(QStringLiteral("in the file dialog %1 type %2 as the file name and press Enter")
            .arg(windowName(Dialog), quoted(name)));
    Click(edit, edit->rect().center());
    Key(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, name);
    Key(edit, Qt::Key_Return);
}

void TRandomUser::leaveDialog(QWidget* Dialog)
{
    QList<QWidget*> buttons;
    for (QPushButton* button : Dialog->findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled() && button->window() == Dialog)
            buttons.append(button);
    if (buttons.isEmpty() || Chance(25)) {
        Say(QStringLiteral("Escape in %1").arg(windowName(Dialog)));
        noteLeaving(Dialog, QStringLiteral("Escape"));
        Key(KeyTarget(Dialog), Qt::Key_Escape);
        return;
    }
    auto* button = static_cast<QPushButton*>(Pick(buttons));
    Say(QStringLiteral("click %1").arg(Describe(button)));
    noteLeaving(Dialog, stripAmpersand(button->text().isEmpty() ? button->objectName() : button->text()));
    Click(button, button->rect().center());
}

void TRandomUser::closeWindow(QWidget* Window)
{
    noteLeaving(Window, QStringLiteral("title bar"));
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    const QPointer<QWidget> alive(Window);
    QApplication::instance()->notify(Window, &event);
    // As the window system's close box: a window that takes the close goes.
    if (alive && event.isAccepted() && Window->isVisible())
        Window->hide();
}

// ----- coverage -----

void TRandomUser::Offered(const QString& Group, const QString& Name)
{
    FGroups[Group].Offered.insert(Name);
}

void TRandomUser::Reached(const QString& Group, const QString& Name)
{
    TGroupUse& use = FGroups[Group];
    ++use.Count;
    if (!Name.isEmpty())
        ++use.Reached[Name];
}

void TRandomUser::Expect(const QStringList& Groups)
{
    FExpected += Groups;
}

void TRandomUser::ExpectDialogs(const QStringList& Classes)
{
    FExpectedDialogs += Classes;
}

bool TRandomUser::Within(const QWidget* Widget, const char* ClassName)
{
    for (const QWidget* w = Widget; w; w = w->parentWidget())
        if (w->inherits(ClassName))
            return true;
    return false;
}

void TRandomUser::noteInput(QWidget* Target, const char* Gesture)
{
    QWidget* window = Target->window();
    if (!FLeaving && window->isModal())
        FDialogUse[QString::fromLatin1(window->metaObject()->className())].Gestures.insert(QLatin1String(Gesture));
    if (Touched)
        Touched(Target, QLatin1String(Gesture));
}

void TRandomUser::noteLeaving(QWidget* Dialog, const QString& How)
{
    FDialogUse[QString::fromLatin1(Dialog->metaObject()->className())].Left.insert(How);
    // The leaving input itself is no work inside.
    FLeaving = true;
    QTimer::singleShot(0, this, [this] { FLeaving = false; });
}

void TRandomUser::printCoverage() const
{
    const auto joined = [](const auto& Items) {
        QStringList list;
        for (const QString& item : Items)
            list.append(item);
        return list.join(QStringLiteral(", "));
    };
    QStringList never;
    for (auto group = FGroups.begin(); group != FGroups.end(); ++group) {
        const TGroupUse& use = group.value();
        QString line = QStringLiteral("Coverage: %1 ").arg(group.key());
        if (!use.Offered.empty()) {
            QStringList missed;
            for (const QString& name : use.Offered)
                if (!use.Reached.contains(name))
                    missed.append(name);
            line += QStringLiteral("%1 of %2 taken").arg(use.Offered.size() - missed.size()).arg(use.Offered.size());
            if (!missed.isEmpty())
                line += QStringLiteral(" (never: %1)").arg(missed.join(QStringLiteral(", ")));
            if (FOptions.Verbose)
                line += QStringLiteral(" (taken: %1)").arg(joined(use.Reached.keys()));
        } else {
            line += QStringLiteral("x%1").arg(use.Count);
            if (!use.Reached.isEmpty())
                line += QStringLiteral(" (%1)").arg(joined(use.Reached.keys()));
        }
        std::fprintf(stderr, "%s\n", qPrintable(line));
    }
    for (auto dialog = FDialogUse.begin(); dialog != FDialogUse.end(); ++dialog) {
        const TDialogUse& use = dialog.value();
        std::fprintf(stderr, "Coverage: dialog %s \"%s\" x%d: inside %s; left by %s\n", qPrintable(dialog.key()),
                     qPrintable(use.Title), use.Met, qPrintable(joined(use.Gestures)), qPrintable(joined(use.Left)));
    }
    for (const QString& group : FExpected)
        if (!FGroups.contains(group) || FGroups[group].Count == 0)
            never.append(group);
    for (const QString& dialog : FExpectedDialogs)
        if (!FDialogUse.contains(dialog) || FDialogUse[dialog].Met == 0)
            never.append(dialog);
    std::fprintf(stderr, "Coverage: %lld of %lld expected reached%s\n",
                 static_cast<long long>(FExpected.size() + FExpectedDialogs.size() - never.size()),
                 static_cast<long long>(FExpected.size() + FExpectedDialogs.size()),
                 never.isEmpty() ? "" : qPrintable(QStringLiteral("; never: ") + never.join(QStringLiteral(", "))));
}

// ----- input -----

void TRandomUser::Click(QWidget* Widget, QPoint Pos, Qt::MouseButton Button, Qt::KeyboardModifiers Keys)
{
    QWidget* target = Widget->childAt(Pos);
    if (!target)
        target = Widget;
    noteInput(target, Button == Qt::RightButton ? "right click" : "click");
    const QPointF local = target->mapFrom(Widget, QPointF(Pos));
    const QPointer<QWidget> alive(target);
    sendMouse(target, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton, Keys);
    if (alive)
        sendMouse(target, QEvent::MouseButtonPress, local, Button, Button, Keys);
    if (alive)
        sendMouse(target, QEvent::MouseButtonRelease, local, Button, Qt::NoButton, Keys);
}

void TRandomUser::DoubleClick(QWidget* Widget, QPoint Pos, Qt::KeyboardModifiers Keys)
{
    QWidget* target = Widget->childAt(Pos);
    if (!target)
        target = Widget;
    noteInput(target, "double click");
    const QPointF local = target->mapFrom(Widget, QPointF(Pos));
    const QPointer<QWidget> alive(target);
    sendMouse(target, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton, Keys);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        if (!alive)
            return;
        const bool down = type != QEvent::MouseButtonRelease;
        if (type == QEvent::MouseButtonDblClick) {
            // The second press follows the first at once.
            QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Keys);
            QSpontaneKeyEvent::setSpontaneous(&event);
            QApplication::instance()->notify(target, &event);
            continue;
        }
        sendMouse(target, type, local, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Keys);
    }
}

void TRandomUser::Drag(QWidget* Widget, QPoint From, QPoint To, Qt::MouseButton Button, Qt::KeyboardModifiers Keys)
{
    QWidget* target = Widget->childAt(From);
    if (!target)
        target = Widget;
    noteInput(target, "drag");
    const QPointer<QWidget> alive(target);
    const auto local = [&](QPoint P) { return target->mapFrom(Widget, QPointF(P)); };
    sendMouse(target, QEvent::MouseMove, local(From), Qt::NoButton, Qt::NoButton, Keys);
    if (alive)
        sendMouse(target, QEvent::MouseButtonPress, local(From), Button, Button, Keys);
    // The pressed widget keeps the mouse until the release, wherever it moves.
    const int moves = 4;
    for (int i = 1; i <= moves && alive; ++i) {
        const QPoint at = From + (To - From) * i / moves;
        sendMouse(target, QEvent::MouseMove, local(at), Qt::NoButton, Button, Keys);
    }
    if (alive)
        sendMouse(target, QEvent::MouseButtonRelease, local(To), Button, Qt::NoButton, Keys);
}

void TRandomUser::Wheel(QWidget* Widget, QPoint Pos, QPoint Delta, Qt::KeyboardModifiers Keys)
{
    QWidget* target = Widget->childAt(Pos);
    if (!target)
        target = Widget;
    noteInput(target, "wheel");
    const QPointF local = target->mapFrom(Widget, QPointF(Pos));
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), Delta, Qt::NoButton, Keys, Qt::NoScrollPhase, false);
    // Only an event of the window system travels up to the parents.
    QSpontaneKeyEvent::setSpontaneous(&event);
    event.setAccepted(false);
    QApplication::instance()->notify(target, &event);
}

void TRandomUser::Key(QWidget* Widget, int KeyCode, Qt::KeyboardModifiers Keys)
{
    noteInput(Widget, "key");
    QTest::keyClick(Widget, Qt::Key(KeyCode), Keys);
}

void TRandomUser::Type(QWidget* Widget, const QString& Text)
{
    // Each character as its key with its text, as a German keyboard sends it (Latin-1 keys carry their upper-case
    // code; Shift for capitals).
    noteInput(Widget, "type");
    const QPointer<QWidget> alive(Widget);
    for (const QChar c : Text) {
        if (!alive)
            return;
        int key = c.toUpper().unicode();
        if (c == QLatin1Char('\t'))
            key = Qt::Key_Tab;
        else if (key > 0xFF)
            key = Qt::Key_unknown;
        const Qt::KeyboardModifiers keys = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key(key), QString(c), keys);
    }
}

// ----- gestures -----

QPoint TRandomUser::RandomPoint(const QWidget* Widget)
{
    const QRect r = Widget->rect();
    return QPoint(Between(0, std::max(0, r.width() - 1)), Between(0, std::max(0, r.height() - 1)));
}

Qt::KeyboardModifiers TRandomUser::RandomModifiers()
{
    const int r = Below(100);
    if (r < 60)
        return {};
    if (r < 75)
        return Qt::ShiftModifier;
    if (r < 87)
        return Qt::ControlModifier;
    if (r < 93)
        return Qt::AltModifier;
    if (r < 97)
        return Qt::ControlModifier | Qt::ShiftModifier;
    return Qt::AltModifier | Qt::ShiftModifier;
}

QString TRandomUser::RandomText()
{
    static const QStringList texts = {QStringLiteral("a"),      QStringLiteral("Hallo"), QStringLiteral("12"),
                                      QStringLiteral("-3"),     QStringLiteral("0"),     QStringLiteral("99999"),
                                      QStringLiteral("1,5"),    QStringLiteral("x y"),   QStringLiteral("äöüß"),
                                      QStringLiteral("<Name>"), QStringLiteral("%"),     QStringLiteral("1e9"),
                                      QStringLiteral("  "),     QStringLiteral("=1+2"),  QStringLiteral("»Vorname«"),
                                      QStringLiteral("255"),    QStringLiteral("-0,01"), QStringLiteral("A\tB")};
    return Pick(texts);
}

QString TRandomUser::DescribeKey(int KeyCode, Qt::KeyboardModifiers Keys)
{
    return QKeySequence(QKeyCombination(Keys, Qt::Key(KeyCode))).toString(QKeySequence::PortableText);
}

QString TRandomUser::Describe(const QWidget* Widget)
{
    QString kind = QString::fromLatin1(Widget->metaObject()->className());
    QString words = kind;
    if (!Widget->objectName().isEmpty() && !Widget->objectName().startsWith(QLatin1String("qt_")))
        words += QLatin1Char(' ') + Widget->objectName();
    QString text;
    if (auto* button = qobject_cast<const QAbstractButton*>(Widget))
        text = button->text().isEmpty() ? button->toolTip() : button->text();
    else if (auto* edit = qobject_cast<const QLineEdit*>(Widget))
        text = edit->text();
    else if (auto* combo = qobject_cast<const QComboBox*>(Widget))
        text = combo->currentText();
    if (!text.isEmpty())
        words += QLatin1Char(' ') + quoted(stripAmpersand(text).left(40));
    // A viewport says whose it is.
    if (Widget->objectName() == QLatin1String("qt_scrollarea_viewport") && Widget->parentWidget())
        words = Describe(Widget->parentWidget()) + QStringLiteral(" (its inside)");
    const QPoint at = Widget->mapTo(Widget->window(), QPoint(0, 0));
    return QStringLiteral("%1 at (%2, %3) in %4")
        .arg(words, QString::number(at.x()), QString::number(at.y()), windowName(Widget));
}

QWidget* TRandomUser::KeyTarget(QWidget* Widget)
{
    QWidget* window = Widget->window();
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window && focus->isVisible())
        return focus;
    if (QWidget* focus = window->focusWidget(); focus && focus->isVisible())
        return focus;
    return window;
}

QList<QWidget*> TRandomUser::Controls(QWidget* Root)
{
    QList<QWidget*> result;
    for (QWidget* w : Root->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != Root->window() || w->width() < 2 || w->height() < 2)
            continue;
        if (w->visibleRegion().isEmpty())
            continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                             || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
                             || qobject_cast<QAbstractSlider*>(w) || qobject_cast<QTabBar*>(w)
                             || w->objectName() == QLatin1String("qt_scrollarea_viewport")
                             || (w->focusPolicy() != Qt::NoFocus && !qobject_cast<QAbstractScrollArea*>(w))
                             || QByteArray(w->metaObject()->className()).startsWith('T');
        if (control)
            result.append(w);
    }
    return result;
}

void TRandomUser::MouseGesture(QWidget* Widget, const QString& Where)
{
    const QPoint at = RandomPoint(Widget);
    const QString place =
        QStringLiteral("at (%1, %2) of %3").arg(QString::number(at.x()), QString::number(at.y()), Where);
    const int r = Below(100);
    if (r < 35) {
        const Qt::KeyboardModifiers keys = Chance(25) ? RandomModifiers() : Qt::KeyboardModifiers();
        Say(QStringLiteral("click%1 %2")
                .arg(keys ? QStringLiteral(" with ") + DescribeKey(0, keys) : QString(), place));
        Click(Widget, at, Qt::LeftButton, keys);
    } else if (r < 47) {
        Say(QStringLiteral("double click %1").arg(place));
        DoubleClick(Widget, at);
    } else if (r < 56) {
        Say(QStringLiteral("right click %1").arg(place));
        Click(Widget, at, Qt::RightButton);
    } else if (r < 77) {
        QPoint to = Chance(85) ? RandomPoint(Widget) : at + QPoint(Between(-400, 400), Between(-400, 400));
        if (Chance(30))
            to = at + QPoint(Between(-8, 8), Between(-8, 8));
        const Qt::KeyboardModifiers keys = Chance(25) ? RandomModifiers() : Qt::KeyboardModifiers();
        Say(QStringLiteral("drag%1 from %2 to (%3, %4)")
                .arg(keys ? QStringLiteral(" with ") + DescribeKey(0, keys) : QString(), place, QString::number(to.x()),
                     QString::number(to.y())));
        Drag(Widget, at, to, Qt::LeftButton, keys);
    } else {
        static const QPoint deltas[] = {{0, 120},  {0, -120}, {0, 40},   {0, -40}, {0, 15},
                                        {0, -360}, {120, 0},  {-120, 0}, {30, 0},  {0, 1}};
        const QPoint delta = deltas[Below(int(std::size(deltas)))];
        const Qt::KeyboardModifiers keys =
            Chance(30) ? (Chance(60) ? Qt::ControlModifier : Qt::ShiftModifier) : Qt::KeyboardModifiers();
        Say(QStringLiteral("turn the wheel by (%1, %2)%3 %4")
                .arg(QString::number(delta.x()), QString::number(delta.y()),
                     keys ? QStringLiteral(" with ") + DescribeKey(0, keys) : QString(), place));
        Wheel(Widget, at, delta, keys);
    }
}

void TRandomUser::KeyGesture(QWidget* Widget)
{
    QWidget* target = KeyTarget(Widget);
    const int key = PlainKeys[Below(int(std::size(PlainKeys)))];
    Qt::KeyboardModifiers keys = RandomModifiers();
    if (AvoidKey && AvoidKey(key, keys))
        keys = {};
    Say(QStringLiteral("press %1 on %2").arg(DescribeKey(key, keys), Describe(target)));
    Key(target, key, keys);
}

void TRandomUser::TypeGesture(QWidget* Widget)
{
    QWidget* target = KeyTarget(Widget);
    const QString text = RandomText();
    Say(QStringLiteral("type %1 on %2").arg(quoted(text), Describe(target)));
    Type(target, text);
}

void TRandomUser::ActOnWidgets(QWidget* Root)
{
    const QList<QWidget*> controls = Controls(Root);
    if (controls.isEmpty() || Chance(20)) {
        MouseGesture(Root, Describe(Root));
        return;
    }
    ActOnWidget(Pick(controls));
}

void TRandomUser::ActOnWidget(QWidget* Widget)
{
    const QString name = Describe(Widget);
    const int r = Below(100);
    if (qobject_cast<QAbstractButton*>(Widget)) {
        if (r < 75) {
            Say(QStringLiteral("click %1").arg(name));
            Click(Widget, Widget->rect().center());
        } else {
            MouseGesture(Widget, name);
        }
        return;
    }
    const bool typed = qobject_cast<QLineEdit*>(Widget) || qobject_cast<QAbstractSpinBox*>(Widget)
                       || qobject_cast<QTextEdit*>(Widget->parentWidget())
                       || qobject_cast<QPlainTextEdit*>(Widget->parentWidget());
    if (typed) {
        if (r < 45) {
            const QString text = RandomText();
            const bool replace = Chance(60);
            Say(QStringLiteral("click %1, %2type %3 and press %4")
                    .arg(name, replace ? QStringLiteral("select all, ") : QString(), quoted(text),
                         Chance(50) ? QStringLiteral("Enter") : QStringLiteral("Tab")));
            Click(Widget, RandomPoint(Widget));
            QWidget* target = KeyTarget(Widget);
            if (replace)
                Key(target, Qt::Key_A, Qt::ControlModifier);
            Type(target, text);
            Key(KeyTarget(Widget), Chance(50) ? Qt::Key_Return : Qt::Key_Tab);
        } else if (r < 75) {
            Click(Widget, RandomPoint(Widget));
            KeyGesture(Widget);
        } else {
            MouseGesture(Widget, name);
        }
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(Widget)) {
        if (r < 45) {
            Say(QStringLiteral("open %1").arg(name));
            Click(combo, combo->rect().center());
        } else if (r < 75) {
            const QPoint delta(0, Chance(50) ? 120 : -120);
            Say(QStringLiteral("turn the wheel by %1 on %2").arg(delta.y()).arg(name));
            Wheel(combo, combo->rect().center(), delta);
        } else {
            Click(combo, combo->rect().center());
            if (QApplication::activePopupWidget())
                Key(QApplication::activePopupWidget(), Qt::Key_Escape);
            KeyGesture(combo);
        }
        return;
    }
    if (r < 80)
        MouseGesture(Widget, name);
    else if (r < 94)
        KeyGesture(Widget);
    else
        TypeGesture(Widget);
}

} // namespace fwktest
