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
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <atomic>
#include <utility>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include <dlfcn.h>
#include <link.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace fwktest {
namespace {

// The GL driver that the window system's GL loads (Mesa's, on a virtual display) is unloaded as the program ends,
// and the leak check then finds the few blocks the driver still held, which only its own data pointed at: each one
// loaded stays to the end, its blocks with it.
void keepGlDriversLoaded()
{
    // The names are gathered first and the libraries opened after the walk: dl_iterate_phdr holds
    // the loader's locks while it calls back, so a dlopen from inside the callback would work on
    // the list being walked. Names are copied because the loader owns the strings.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* Info, size_t, void* Names) {
            // The main program is listed with an empty name, which does not match. Returning 0
            // lets the walk go on to the next library; any other value would end it there.
            if (Info->dlpi_name && std::strstr(Info->dlpi_name, "/dri/"))
                static_cast<std::vector<std::string>*>(Names)->emplace_back(Info->dlpi_name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD finds a library that is already in memory and loads nothing new; RTLD_NODELETE
    // then marks it as not to be unloaded. The handle is not kept, since nothing closes it later.
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// What a crash, a sanitizer's report or a hang prints: kept ready as plain bytes after every step.
constexpr int LogLines = 30;
// Guards the bytes of gReport and the list of lines in Say. Fail and the stall watch hold it while
// they print, so a report is not rewritten halfway out. The signal handler and the sanitizer
// callback print without it, because the thread that died may be the one holding it.
std::mutex gLogMutex;
// A fixed array, so that printing after a crash needs no heap and no Qt: the heap may be what
// broke. Say cuts a longer text to this size.
char gReport[32768];
std::atomic<size_t> gReportLength{0};
// 0 until the first step is taken, which the stall watch uses to tell a program whose window does
// not come up from a step that takes too long.
std::atomic<int> gStep{0};
std::atomic<int64_t> gStepStart{0};
std::atomic<bool> gStopWatch{false};
std::atomic<bool> gWatching{false};
std::atomic<int> gStallSeconds{180};
// The run's own folder, and where child processes' sanitizer reports land in it (empty: none).
QString gRunFolder;
QString gChildReports;
// The running random user, set by its constructor and cleared by its destructor. The message
// handler is a plain function and reaches the run through it; while it is null, warnings are
// printed but end nothing.
TRandomUser* gUser = nullptr;
QtMessageHandler gPreviousHandler = nullptr;

// The steady clock does not jump when the system time is set, so differences between two calls are
// true durations. The value alone is no time of day.
int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The processes this run started and left running (the help viewer F1 started, detached): they carry the run's
// folder in their environment, and end with the run so that they hold no output of it open.
void endStartedProcesses()
{
    if (gRunFolder.isEmpty())
        return;
    // Compared as one whole entry of the process's environment, so the folder of another run whose
    // name merely begins the same does not match. WatchStart puts the same text into the
    // environment, from which started processes inherit it.
    const QByteArray mark = "FWK_RANDOM_RUN=" + QFile::encodeName(gRunFolder);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number || pid == getpid())
            continue;
        // Only the detached help viewer: the program's own children end with it.
        QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!status.open(QIODevice::ReadOnly) || !command.open(QIODevice::ReadOnly))
            continue;
        // The stat line reads like "4711 (TtxViewer) S 1 ...": the part after the bracket is " S 1
        // ...", which split at blanks gives an empty field, the state and then the parent's
        // process number, so field 2 is the parent. A detached process has another parent than
        // this one.
        const QList<QByteArray> fields = status.readAll().split(')').value(1).split(' ');
        if (fields.value(2).toInt() == getpid() || !command.readAll().split('\0').value(0).endsWith("/TtxViewer"))
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(mark))
            kill(pid, SIGTERM);
    }
}

// Uses write on the error output and not stdio, because it runs inside signal handlers, where a
// buffered print could wait for a lock the interrupted code holds. The two results are taken into
// variables only to quiet the compiler; a failed write has no one left to tell.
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
    // With the default action back in place the raised signal ends the process in the usual way,
    // so the caller sees death by that signal and a core dump stays possible. Without the reset
    // the handler would be entered again.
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

// An address sanitizer's report ends the run with a code of its own, apart from a failure the run found.
extern "C" const char* __asan_default_options()
{
    // With this the exit codes stay apart: 1 from Fail, 3 from the stall watch, 23 from the
    // address sanitizer.
    return "exitcode=23";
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
    // Matched as a part of the text, since the messages carry changing details around these words.
    // The handler asks this before anything else, so a match is neither printed nor counted as a
    // failure; a short or general entry here would hide real warnings.
    for (const char* text : known)
        if (Message.contains(QLatin1String(text)))
            return true;
    return false;
}

void messageHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (harmless(Message))
        return;
    // The message is printed before it is judged, because Fail does not return: the full text with
    // its context is then already in the output when the run ends.
    if (gPreviousHandler)
        gPreviousHandler(Type, Context, Message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Message)));
    if (Type == QtDebugMsg || Type == QtInfoMsg || !gUser)
        return;
    // Qt's own categories (its platform talk, the page engine's) and the pages' script console are not the
    // program's; the program's categories are.
    const char* category = Context.category ? Context.category : "default";
    if (std::strncmp(category, "qt.", 3) == 0 || std::strcmp(category, "js") == 0)
        return;
    // Fail ends the process, so the second call below is reached only for a category other than
    // the default one.
    if (std::strcmp(category, "default") == 0)
        gUser->Fail(QStringLiteral("Qt warns: ") + Message);
    gUser->Fail(QStringLiteral("the program warns (%1): %2").arg(QLatin1String(category), Message));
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
    // Falls back from the caption to the object name to the class name, so a step's words name the
    // window even where it has no caption.
    const QWidget* window = Widget->window();
    if (!window->windowTitle().isEmpty())
        return quoted(window->windowTitle());
    if (!window->objectName().isEmpty())
        return window->objectName();
    return QString::fromLatin1(window->metaObject()->className());
}

// The window system's input goes to the native window; Qt finds the widget under the point (or the one holding
// the mouse, or the open pop-up), makes double clicks and context-menu events as on a desktop.
QWindow* nativeWindow(QWidget* Widget)
{
    // A hidden window gives null, and the senders below then drop the input. That is how the rest
    // of a gesture comes to nothing when its first event hid the window.
    QWidget* top = Widget->window();
    return top->isVisible() ? top->windowHandle() : nullptr;
}

// Press Type at Pos of Widget. Soon: a press that follows the last one at once (the second of a double click).
void sendMouse(QWidget* Widget, QEvent::Type Type, QPointF Pos, Qt::MouseButton Button, Qt::MouseButtons Buttons,
               Qt::KeyboardModifiers Keys, bool Soon = false)
{
    // One clock for all synthetic mouse input, counted on by the events themselves and not by real
    // time, so a slow machine cannot turn a double click into two clicks.
    static int timestamp = 1000;
    // Presses far apart in time, so that only the double clicks asked for are double clicks.
    timestamp += Type == QEvent::MouseButtonPress && !Soon ? 1000 : 10;
    // An example from the start value: move 1010, press 2010, release 2020, a Soon press 2030. The
    // presses lie 20 ms apart, a double click; without Soon the second would come at 3020, too
    // late for one.
    QWindow* window = nativeWindow(Widget);
    if (!window)
        return;
    // The position goes in as the window's own coordinates, and the global one is worked out from
    // the same point, so both agree for the widget Qt looks up under it.
    const QPointF local = Widget->mapTo(Widget->window(), Pos);
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), Buttons, Button, Type, Keys, timestamp);
}

void sendKey(QWindow* Window, QEvent::Type Type, int Key, Qt::KeyboardModifiers Keys, const QString& Text)
{
    qt_handleKeyEvent(Window, Type, Key, Keys, Text);
}

// What a German keyboard sends for a key with modifiers: the text typed (none with Ctrl or Alt alone).
QString keyText(int Key, Qt::KeyboardModifiers Keys, const QString& Given)
{
    // Ctrl, Alt and Meta type nothing even where the caller gave a text, so Ctrl+A arrives without
    // an "a". AltGr is Qt::GroupSwitchModifier here and is not in the list: its characters keep
    // their text.
    if (Keys & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    // Null and empty differ: a null text asks for one to be worked out from the key, while an
    // empty text would be sent as it is.
    if (!Given.isNull())
        return Given;
    // Qt's codes for letters are those of the capitals, and small letters lie 32 higher: Key_A is
    // 65 and gives "a" (97) without Shift, "A" with it.
    if (Key >= Qt::Key_A && Key <= Qt::Key_Z)
        return QString(QChar(Keys & Qt::ShiftModifier ? Key : Key + 32));
    // Up to 0xFF Qt's key codes equal the Latin-1 characters, so the code itself is the text. Keys
    // beyond that range type nothing unless they are named below.
    if (Key >= Qt::Key_Space && Key < 0x100)
        return QString(QChar(Key));
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Delete: return QStringLiteral("\x7f");
    default: return QString();
    }
}

// A German keyboard: each key with the key code and text it sends plain, with Shift and with AltGr (0: nothing).
struct TKeyCap {
    // The letters A to Z leave both texts null and have them worked out from the key code and
    // Shift in randomStroke; umlauts need theirs spelled out because that rule covers only A to Z.
    int Plain;
    const char16_t* PlainText;
    int Shifted;
    const char16_t* ShiftedText;
    int AltGr;
    const char16_t* AltGrText;
};
// randomStroke draws from this table by position, so adding, removing or moving a row changes what
// a given seed does from then on, and an earlier seed no longer replays the same walk.
const TKeyCap GermanKeys[] = {
    {Qt::Key_AsciiCircum, u"^", Qt::Key_degree, u"\u00B0", 0, nullptr},
    {Qt::Key_1, u"1", Qt::Key_Exclam, u"!", Qt::Key_onesuperior, u"\u00B9"},
    {Qt::Key_2, u"2", Qt::Key_QuoteDbl, u"\"", Qt::Key_twosuperior, u"\u00B2"},
    {Qt::Key_3, u"3", Qt::Key_section, u"\u00A7", Qt::Key_threesuperior, u"\u00B3"},
    {Qt::Key_4, u"4", Qt::Key_Dollar, u"$", 0, nullptr},
    {Qt::Key_5, u"5", Qt::Key_Percent, u"%", 0, nullptr},
    {Qt::Key_6, u"6", Qt::Key_Ampersand, u"&", 0, nullptr},
    {Qt::Key_7, u"7", Qt::Key_Slash, u"/", Qt::Key_BraceLeft, u"{"},
    {Qt::Key_8, u"8", Qt::Key_ParenLeft, u"(", Qt::Key_BracketLeft, u"["},
    {Qt::Key_9, u"9", Qt::Key_ParenRight, u")", Qt::Key_BracketRight, u"]"},
    {Qt::Key_0, u"0", Qt::Key_Equal, u"=", Qt::Key_BraceRight, u"}"},
    {Qt::Key_ssharp, u"\u00DF", Qt::Key_Question, u"?", Qt::Key_Backslash, u"\\"},
    {Qt::Key_acute, u"\u00B4", Qt::Key_QuoteLeft, u"`", 0, nullptr},
    {Qt::Key_Q, nullptr, Qt::Key_Q, nullptr, Qt::Key_At, u"@"},
    {Qt::Key_W, nullptr, Qt::Key_W, nullptr, 0, nullptr},
    {Qt::Key_E, nullptr, Qt::Key_E, nullptr, 0x20AC, u"\u20AC"},
    {Qt::Key_R, nullptr, Qt::Key_R, nullptr, 0, nullptr},
    {Qt::Key_T, nullptr, Qt::Key_T, nullptr, 0, nullptr},
    {Qt::Key_Z, nullptr, Qt::Key_Z, nullptr, 0, nullptr},
    {Qt::Key_U, nullptr, Qt::Key_U, nullptr, 0, nullptr},
    {Qt::Key_I, nullptr, Qt::Key_I, nullptr, 0, nullptr},
    {Qt::Key_O, nullptr, Qt::Key_O, nullptr, 0, nullptr},
    {Qt::Key_P, nullptr, Qt::Key_P, nullptr, 0, nullptr},
    {Qt::Key_Udiaeresis, u"\u00FC", Qt::Key_Udiaeresis, u"\u00DC", 0, nullptr},
    {Qt::Key_Plus, u"+", Qt::Key_Asterisk, u"*", Qt::Key_AsciiTilde, u"~"},
    {Qt::Key_A, nullptr, Qt::Key_A, nullptr, 0, nullptr},
    {Qt::Key_S, nullptr, Qt::Key_S, nullptr, 0, nullptr},
    {Qt::Key_D, nullptr, Qt::Key_D, nullptr, 0, nullptr},
    {Qt::Key_F, nullptr, Qt::Key_F, nullptr, 0, nullptr},
    {Qt::Key_G, nullptr, Qt::Key_G, nullptr, 0, nullptr},
    {Qt::Key_H, nullptr, Qt::Key_H, nullptr, 0, nullptr},
    {Qt::Key_J, nullptr, Qt::Key_J, nullptr, 0, nullptr},
    {Qt::Key_K, nullptr, Qt::Key_K, nullptr, 0, nullptr},
    {Qt::Key_L, nullptr, Qt::Key_L, nullptr, 0, nullptr},
    {Qt::Key_Odiaeresis, u"\u00F6", Qt::Key_Odiaeresis, u"\u00D6", 0, nullptr},
    {Qt::Key_Adiaeresis, u"\u00E4", Qt::Key_Adiaeresis, u"\u00C4", 0, nullptr},
    {Qt::Key_NumberSign, u"#", Qt::Key_Apostrophe, u"'", 0, nullptr},
    {Qt::Key_Less, u"<", Qt::Key_Greater, u">", Qt::Key_Bar, u"|"},
    {Qt::Key_Y, nullptr, Qt::Key_Y, nullptr, 0, nullptr},
    {Qt::Key_X, nullptr, Qt::Key_X, nullptr, 0, nullptr},
    {Qt::Key_C, nullptr, Qt::Key_C, nullptr, 0, nullptr},
    {Qt::Key_V, nullptr, Qt::Key_V, nullptr, 0, nullptr},
    {Qt::Key_B, nullptr, Qt::Key_B, nullptr, 0, nullptr},
    {Qt::Key_N, nullptr, Qt::Key_N, nullptr, 0, nullptr},
    {Qt::Key_M, nullptr, Qt::Key_M, nullptr, Qt::Key_mu, u"\u00B5"},
    {Qt::Key_Comma, u",", Qt::Key_Semicolon, u";", 0, nullptr},
    {Qt::Key_Period, u".", Qt::Key_Colon, u":", 0, nullptr},
    {Qt::Key_Minus, u"-", Qt::Key_Underscore, u"_", 0, nullptr},
    {Qt::Key_Space, u" ", Qt::Key_Space, u" ", 0, nullptr},
};
// The keys that type nothing: editing, moving, function keys, the keypad's own.
const int OtherKeys[] = {Qt::Key_Escape,     Qt::Key_Tab,      Qt::Key_Backtab,  Qt::Key_Backspace, Qt::Key_Return,
                         Qt::Key_Enter,      Qt::Key_Insert,   Qt::Key_Delete,   Qt::Key_Home,      Qt::Key_End,
                         Qt::Key_PageUp,     Qt::Key_PageDown, Qt::Key_Left,     Qt::Key_Right,     Qt::Key_Up,
                         Qt::Key_Down,       Qt::Key_F1,       Qt::Key_F2,       Qt::Key_F3,        Qt::Key_F4,
                         Qt::Key_F5,         Qt::Key_F6,       Qt::Key_F7,       Qt::Key_F8,        Qt::Key_F9,
                         Qt::Key_F10,        Qt::Key_F11,      Qt::Key_F12,      Qt::Key_Menu,      Qt::Key_Print,
                         Qt::Key_ScrollLock, Qt::Key_Pause,    Qt::Key_CapsLock, Qt::Key_NumLock,   Qt::Key_Clear};

} // namespace

// Builds the options in layers: the defaults of the class, then the environment, then the
// arguments, so an argument wins over a variable. Arguments it does not know are passed over
// without a word.
TRandomUserOptions TRandomUserOptions::FromArguments(const QStringList& Arguments)
{
    TRandomUserOptions options;
    // A variable that is not set or is no number leaves the default as it was. The seed is read
    // apart from these because it needs 64 bits without a sign.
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
        // Everything after the first "=", further equals signs included; empty for an argument
        // without one. A text that is no number turns into 0 in the conversions below, unlike in
        // the environment.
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
    // A replay is run to watch what leads up to the given step, so its steps are printed as they
    // happen.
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

// Spreads the seed over the whole state before Next starts counting. Next moves the state by a
// fixed amount per draw, so nearby raw seeds would stay related. Each operation here can be
// undone, so two different seeds cannot meet in the same state, and the added constant keeps seed
// 0 from being mapped to 0, as the rounds alone would do.
uint64_t TRandomUser::MixSeed(uint64_t Seed)
{
    // splitmix64's finaliser twice: seeds one apart share no draws.
    uint64_t z = Seed + 0x632BE59BD9B4E019ull;
    for (int round = 0; round < 2; ++round) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
    }
    return z;
}

// Sets up the time limit and the folder for children's reports. It may be called before the random
// user exists, so that the program's start is under the limit too; the constructor calls it only
// when no one has.
void TRandomUser::WatchStart(int StallSeconds, const QString& Folder)
{
    gStallSeconds = StallSeconds;
    gStepStart = nowMs();
    // Child processes (the viewer's print service, the help viewer) write their sanitizer reports into the run's
    // folder, where the run looks after every step; this process read its own options at its start.
    gRunFolder = QFileInfo(Folder).absoluteFilePath();
    qputenv("FWK_RANDOM_RUN", QFile::encodeName(gRunFolder));
    gChildReports = Folder + QStringLiteral("/child-reports");
    QDir().mkpath(gChildReports);
    // The leak checker lists the suppressions it used (the system libraries' own leaks) also when it found no
    // leak of ours: that list alone would be taken for a report.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        // Options the caller set are kept and ours are added after a colon, the separator the
        // sanitizers expect. They reach the processes started from now on, which is why this must
        // come before the program starts any.
        QByteArray options = qgetenv(name);
        if (!options.isEmpty())
            options += ':';
        options += "print_suppressions=0:log_path=" + QFile::encodeName(gChildReports) + "/report";
        qputenv(name, options);
    }
    // A second call renews the limit, the start time and the folder but starts no second thread.
    if (gWatching.exchange(true))
        return;
    std::thread([] {
        // The watch sleeps in whole seconds, so a hang is noticed up to about a second after the
        // limit. With a limit of 180 it trips once more than 180000 ms have passed since tick last
        // began a step. finish and the destructor stop it, so a long teardown is not taken for a
        // hang.
        while (!gStopWatch) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (!gStopWatch && nowMs() - gStepStart.load() > int64_t(gStallSeconds.load()) * 1000) {
                // Held until the process ends: the main thread may still be alive and could
                // otherwise change the report while it is printed.
                std::lock_guard<std::mutex> lock(gLogMutex);
                writeReport(gStep.load() == 0
                                ? "\n*** The program hangs: its window does not show in the time allowed. ***\n"
                                : "\n*** The program hangs: one step takes longer than the time allowed. ***\n");
                // Who waits: every thread's stack, where a debugger is at hand.
                const std::string command =
                    "gdb -p " + std::to_string(getpid()) + " -batch -nx -ex 'thread apply all bt 40' >&2 2>/dev/null";
                if (std::system("command -v gdb >/dev/null 2>&1") == 0 && std::system(command.c_str()) != 0)
                    std::fputs("(no stacks: the debugger could not attach)\n", stderr);
                // Leaves at once, without destructors or exit handlers, since the thread that
                // hangs would not take part in an orderly end.
                _exit(3);
            }
        }
    }).detach();
}

// Needs the QApplication to exist already, as the handlers include an event filter on it. The
// pointer is set first, so that a warning during the set-up already counts.
TRandomUser::TRandomUser(const TRandomUserOptions& Options) : FOptions(Options), FState(MixSeed(Options.Seed))
{
    gUser = this;
    installHandlers();
}

TRandomUser::~TRandomUser()
{
    gStopWatch = true;
    // The handler is taken out before the pointer is cleared, so Qt's messages go to the earlier
    // handler again from here on.
    qInstallMessageHandler(gPreviousHandler);
    gUser = nullptr;
}

void TRandomUser::installHandlers()
{
    gPreviousHandler = qInstallMessageHandler(messageHandler);
    // Fills the report at step 0, so that a crash or hang before the first step already prints the
    // seed and how to replay it.
    Say(QStringLiteral("start"));
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer has its own handlers for bad memory access and prints the better
    // report; the callback only adds the steps to it. Without it the handlers below take these
    // signals.
    __sanitizer_set_death_callback(onSanitizerDeath);
#else
    // A stack that overflowed still has room to say what happened.
    static char alternate[1 << 16];
    // A handler runs on the stack of the thread that failed, and after an overflow there is none
    // left. SA_ONSTACK below moves it to this static block. The setting belongs to the calling
    // thread alone, here the one that runs the steps.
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
    // Set in both kinds of build: abort comes from assertions and fatal Qt messages as well as
    // from the undefined-behaviour sanitizer.
    std::signal(SIGABRT, onFatalSignal);
    if (!gWatching)
        WatchStart(FOptions.StallSeconds, QDir::tempPath() + QStringLiteral("/fwk-random-%1").arg(getpid()));
    gStallSeconds = FOptions.StallSeconds;
    // A dragged thing (a field of the layer list, say) is left by the pending input, see Drag.
    qApp->installEventFilter(this);
}

// The random source behind each choice of the run. A replay works only while the same draws are
// made in the same order, so a draw added, dropped or made dependent on time changes all steps
// after it. The upper half of the mixed state is returned.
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
    // For N of 0 or 1 there is nothing to choose and no number is drawn, so the position in the
    // sequence depends on the sizes of the lists met on the way. The result for 0 is 0, which is
    // no valid index into an empty list: callers check that first.
    return N <= 1 ? 0 : int(Next() % uint32_t(N));
}

int TRandomUser::Between(int Low, int High)
{
    // Both ends are included: Between(3, 25) is 3 + Below(23), so 3 to 25. An empty or reversed
    // range gives Low.
    return High <= Low ? Low : Low + Below(High - Low + 1);
}

bool TRandomUser::Chance(int Percent)
{
    // Below gives 0 to 99, so 0 percent is never true and 100 percent is always true; a number is
    // drawn in either case.
    return Below(100) < Percent;
}

// Records a step in words and rebuilds the report from the last lines. Callers say what they are
// about to do before they do it, so that the report of a crash ends with the step that caused it.
void TRandomUser::Say(const QString& Words)
{
    static QStringList lines;
    const QString line = QStringLiteral("%1: %2").arg(FStep, 5).arg(Words);
    // A running hash of the words of steps 0 to 200, printed at the end and on failure: two runs
    // of one seed with different hashes parted ways within these steps, so the replay does not
    // repeat the walk.
    if (FStep <= 200)
        for (const char c : Words.toUtf8())
            FWalk = (FWalk ^ uint8_t(c)) * 1099511628211ull;
    if (FOptions.Verbose)
        std::fprintf(stderr, "%s\n", qPrintable(line));
    std::lock_guard<std::mutex> lock(gLogMutex);
    lines.append(line);
    while (lines.size() > LogLines)
        lines.removeFirst();
    // The lines are put in last, after the numbers: a percent sign with a digit in a step's words
    // would otherwise be taken for one of the places still to be filled.
    const QByteArray text =
        QStringLiteral(
            "Random user: seed %1, step %2 of %3. The last steps (replay: --seed=%1 --steps=%3 --until=%2):\n%4\n")
            .arg(FOptions.Seed)
            .arg(FStep)
            .arg(FOptions.Steps)
            .arg(lines.join(QLatin1Char('\n')))
            .toUtf8();
    const size_t length = std::min<size_t>(size_t(text.size()), sizeof gReport);
    // The length drops to 0 before the copy and is set after it. A crash in between prints no
    // steps at all, not a mix of the old and the new text.
    gReportLength = 0;
    std::memcpy(gReport, text.constData(), length);
    gReportLength = length;
}

// Prints the reason and the last steps and ends the process with code 1. It does not return, so
// code after a call runs only when nothing failed.
void TRandomUser::Fail(const QString& Why)
{
    {
        // The block lets the lock go before the slower work of looking through the processes.
        std::lock_guard<std::mutex> lock(gLogMutex);
        const QByteArray headline = QStringLiteral("\n*** FAILED: %1 ***\n").arg(Why).toUtf8();
        writeReport(headline.constData());
    }
    std::fprintf(stderr, "Random user: walk %016llx (the first 200 steps)\n", static_cast<unsigned long long>(FWalk));
    std::fflush(stderr);
    endStartedProcesses();
    // No teardown: the program's state is what failed.
    _exit(1);
}

int TRandomUser::Run()
{
    std::fprintf(stderr, "Random user: seed %llu, %d steps%s\n", static_cast<unsigned long long>(FOptions.Seed),
                 FOptions.Steps,
                 FOptions.Until > 0 ? qPrintable(QStringLiteral(" until step %1").arg(FOptions.Until)) : "");
    // The steps run from timers inside this loop, and inside whatever loops the program opens on
    // top of it. FLoop points to a local object, so it is cleared as soon as the loop has ended.
    QEventLoop loop;
    FLoop = &loop;
    schedule(0);
    loop.exec();
    FLoop = nullptr;
    return FExitCode;
}

void TRandomUser::schedule(int Milliseconds)
{
    // The timer fires in whichever event loop is running at that moment, also that of a modal
    // dialog or menu opened by the step before. That is how a step can act in a dialog while the
    // step that opened it is still blocked.
    QTimer::singleShot(Milliseconds, this, &TRandomUser::tick);
}

QList<TRandomUser::TShown> TRandomUser::openSurfaces() const
{
    QList<TShown> open;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (window->windowType() == Qt::Popup || window->isModal()))
            open.append(TShown(window, FShowings.value(window)));
    return open;
}

QWidget* TRandomUser::surface() const
{
    // A pop-up comes before a modal dialog, because it takes the input while it is open, also when
    // it belongs to that dialog. Null means that the main window is free to act on.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

void TRandomUser::finish(int Code)
{
    // A tick still under way in a timer does nothing once this is set, so the run ends without a
    // further step.
    FFinished = true;
    FExitCode = Code;
    keepGlDriversLoaded();
    gStopWatch = true;
    if (Observe)
        Observe();
    printCoverage();
    std::fprintf(stderr, "Random user: walk %016llx (the first 200 steps)\n", static_cast<unsigned long long>(FWalk));
    std::fprintf(stderr, "Random user: seed %llu, %d steps ran%s.\n", static_cast<unsigned long long>(FOptions.Seed),
                 FStep, Code == 0 ? "" : " with failures");
    endStartedProcesses();
    if (FLoop)
        FLoop->exit(Code);
}

// Takes one step, or puts it off. Each way through it that neither ends the run nor finds it ended
// schedules exactly one further tick: two would take steps twice as often, none would leave the
// run standing still until the stall watch ends it.
void TRandomUser::tick()
{
    if (FFinished)
        return;
    QWidget* now = surface();
    // Inside a step's own event handling (long work, a wait): only a dialog or menu that the step opened takes
    // the next step; anything else waits until the step is done, as the user's input would.
    // A dialog that stays in front of a step waiting that long is acted on as a user would (a nested wait the
    // step cannot end by itself).
    const bool waiting = !FRunning.isEmpty() && (!now || FRunning.last().contains(TShown(now, FShowings.value(now))));
    if (!waiting)
        FWaitingSince = 0;
    else if (FWaitingSince == 0)
        FWaitingSince = nowMs();
    // Without a dialog or pop-up in front the wait has no end of its own, and the stall watch is
    // what limits it. With one, the next step acts in it after 20 seconds.
    if (waiting && (!now || nowMs() - FWaitingSince < 20000)) {
        schedule(5);
        return;
    }
    if (waiting) {
        FWaitingSince = 0;
        Say(QStringLiteral("%1 still shows while the step waits: act in it").arg(Describe(now)));
    }
    checkChildren();
    // Put off until no step runs and nothing is open, so the callback sees what the answer led to
    // in the end. The name is taken out first, so each answer is handed over once.
    if (!now && FRunning.isEmpty() && !FAnsweredDialog.isEmpty()) {
        const QString dialog = std::exchange(FAnsweredDialog, QString());
        if (Answered)
            Answered(dialog, FAnsweredHow);
    }
    // Before the first step this waits for the main window to appear. Later a window that is not
    // ready fails the run, unless Ended says that the program was meant to close.
    if (!now && FRunning.isEmpty() && Ready && !Ready()) {
        if (FStep > 0 && !(Ended && Ended()))
            Fail(QStringLiteral("the program's window is gone"));
        schedule(20);
        return;
    }
    if (!now && FRunning.isEmpty() && Observe)
        Observe();
    // A replay cannot go beyond the run it repeats: with 500 steps, an Until of 800 stops at 500.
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
        // Whether to wait for the program's background work is drawn once per step and then kept.
        // A draw in every poll would use up as many numbers as the work takes time, and the same
        // seed would walk differently on a slower machine. In one of ten cases the step goes ahead
        // while the work still runs.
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
    // Asked before the count goes up, so with 50 the check falls due after step 50. It stays due
    // while dialogs are open and is made at the next step that finds the main window free.
    if (FStep > 0 && FOptions.CheckEvery > 0 && FStep % FOptions.CheckEvery == 0)
        FChecksDue = 1;
    ++FStep;
    gStep = FStep;
    gStepStart = nowMs();
    // The next tick must be in the queue before this step acts: the input may open a dialog whose
    // loop does not return until it is answered, and the answer comes from that tick.
    schedule(0);
    // Taken before the step's input, so that whatever the step opens is not in the list. The
    // matching removeLast stands at the end, and no branch in between may return early.
    FRunning.append(openSurfaces());
    // A surface is open here: with none and no step running the run has finished above, and with
    // none inside a running step the tick has waited.
    if (done) {
        // The steps are taken; the dialogs and menus still open are left.
        if (FDialog != now) {
            FDialog = now;
            FDialogSteps = 0;
        }
        // Ten tries to leave by Escape or a button, then the title bar, for a dialog that keeps
        // refusing, such as one that rejects its entries.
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
        // The check replaces a step's action and counts as a step, so it is in the numbering a
        // replay follows.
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
    // Entries without a place on the screen cannot be clicked and are left out, as are separators.
    // Disabled ones stay, because a user can click them too.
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
    // Mostly an enabled entry; in one of twenty cases, or when none is enabled, any entry, which
    // may be a disabled one.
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
    // The pointer moves over the entry first, as with a real mouse, so that the menu makes it the
    // current one before the press.
    sendMouse(Menu, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, {});
    // The press can set off work that ends with the menu deleted; the release is then left out.
    const QPointer<QMenu> alive(Menu);
    sendMouse(Menu, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, {});
    if (alive)
        sendMouse(Menu, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, {});
}

void TRandomUser::actInDialog(QWidget* Dialog)
{
    if (FDialog != Dialog) {
        // What the answer that leaves without doing anything brings ("Nein" going on to the next check) is no
        // fault of Escape's.
        if (!FEscapedQuestion.isEmpty() && FStep == FEscapedStep + 1 && !FEscapedAsNothing
            && !FEscapedOpen.contains(TShown(Dialog, FShowings.value(Dialog))))
            Fail(QStringLiteral("the question \"%1 (answered %2) went on to \"%3\" (%4)")
                     .arg(FEscapedQuestion, FEscapedAnswer.isEmpty() ? QStringLiteral("by no button") : FEscapedAnswer,
                          Dialog->windowTitle(), QLatin1String(Dialog->metaObject()->className())));
        // A dialog is counted as met when it comes to the front after another one. Coming back to
        // it from a dialog on top of it therefore counts again and starts its steps from 0.
        FDialog = Dialog;
        FDialogSteps = 0;
        ++FDialogsMet;
        TDialogUse& use = FDialogUse[QString::fromLatin1(Dialog->metaObject()->className())];
        ++use.Met;
        use.Title = Dialog->windowTitle();
        if (auto* dialog = qobject_cast<QDialog*>(Dialog); dialog && DialogShown)
            DialogShown(dialog);
    }
    ++FDialogSteps;
    auto* dialog = qobject_cast<QDialog*>(Dialog);
    if (dialog && ActOnDialog && ActOnDialog(dialog))
        return;
    if (auto* files = qobject_cast<QFileDialog*>(Dialog)) {
        actInFileDialog(files);
        return;
    }
    // Steps in one dialog are limited in two stages: after 40 each step tries to leave by Escape
    // or a button, after 60 it closes the window. Before that a step leaves in 7 of 100 cases, so
    // most visits end long before the limits.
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
    // The name of the entry field in Qt's own file dialog. A dialog of the platform has no such
    // child, and the step then presses Escape.
    auto* edit = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (names.isEmpty() || !edit || !edit->isVisible() || Chance(25) || FDialogSteps > 6) {
        Say(QStringLiteral("Escape in the file dialog %1").arg(windowName(Dialog)));
        Key(KeyTarget(Dialog), Qt::Key_Escape);
        if (Dialog->isVisible() && FDialogSteps > 8)
            closeWindow(Dialog);
        return;
    }
    QString name = Pick(names);
    // Typed relative to the folder the dialog shows where both lie in the run's folder: an absolute name walks the
    // dialog's completion through the shared temporary folder, whose changing files (another program's named
    // pipe among them) the dialog's model then reads on the window's thread, and waits for.
    const QString shown = static_cast<QFileDialog*>(Dialog)->directory().absolutePath();
    // The slash is part of the comparison so that a neighbour such as "run2" is not taken to lie
    // in "run".
    const auto inRun = [](const QString& Path) {
        return !gRunFolder.isEmpty() && (Path == gRunFolder || Path.startsWith(gRunFolder + QLatin1Char('/')));
    };
    // With the dialog in "run/a" and the file "run/b/x" the typed name is "../b/x".
    if (inRun(shown) && inRun(name))
        name = QDir(shown).relativeFilePath(name);
    Say(QStringLiteral("in the file dialog %1 type %2 as the file name and press Enter")
            .arg(windowName(Dialog), quoted(name)));
    Click(edit, edit->rect().center());
    // Selecting all first makes the typed name replace what the dialog suggested; without it the
    // text would be added to it.
    Key(edit, Qt::Key_A, Qt::ControlModifier);
    Type(edit, name);
    Key(edit, Qt::Key_Return);
}

void TRandomUser::leaveDialog(QWidget* Dialog)
{
    QList<QWidget*> buttons;
    // findChildren also reaches into windows that are children of this one, whose buttons would
    // not leave this dialog; the comparison of the window keeps them out.
    for (QPushButton* button : Dialog->findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled() && button->window() == Dialog)
            buttons.append(button);
    if (buttons.isEmpty() || Chance(25)) {
        Say(QStringLiteral("Escape in %1").arg(windowName(Dialog)));
        // Noted before the input, because the dialog may be closed and deleted when the input
        // returns.
        noteLeaving(Dialog, QStringLiteral("Escape"));
        Key(KeyTarget(Dialog), Qt::Key_Escape);
        return;
    }
    auto* button = static_cast<QPushButton*>(Pick(buttons));
    Say(QStringLiteral("click %1").arg(Describe(button)));
    noteLeaving(Dialog, stripAmpersand(button->text().isEmpty() ? button->objectName() : button->text()));
    Click(button, button->rect().center());
}

void TRandomUser::AnswerQuestion(QWidget* Dialog, int EscapePercent, int CloseBoxPercent)
{
    // One draw cut into three ranges: with 20 and 10 the numbers 0 to 19 press Escape, 20 to 29
    // use the title bar and 30 to 99 click a button. The two shares should not add up to more than
    // 100, or the buttons are not reached and the title bar gets less.
    const int r = Below(100);
    if (r < EscapePercent) {
        Say(QStringLiteral("Escape in %1").arg(windowName(Dialog)));
        noteLeaving(Dialog, QStringLiteral("Escape"));
        Key(KeyTarget(Dialog), Qt::Key_Escape);
    } else if (r < EscapePercent + CloseBoxPercent) {
        Say(QStringLiteral("close the window %1 by its title bar").arg(windowName(Dialog)));
        closeWindow(Dialog);
    } else {
        QList<QWidget*> buttons;
        for (QPushButton* button : Dialog->findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled() && button->window() == Dialog)
                buttons.append(button);
        if (buttons.isEmpty()) {
            Say(QStringLiteral("close the window %1 by its title bar").arg(windowName(Dialog)));
            closeWindow(Dialog);
            return;
        }
        auto* button = static_cast<QPushButton*>(Pick(buttons));
        Say(QStringLiteral("click %1").arg(Describe(button)));
        noteLeaving(Dialog, stripAmpersand(button->text().isEmpty() ? button->objectName() : button->text()));
        Click(button, button->rect().center());
    }
}

void TRandomUser::closeWindow(QWidget* Window)
{
    noteLeaving(Window, QStringLiteral("title bar"));
    CloseWindow(Window);
}

void TRandomUser::CloseWindow(QWidget* Window, bool Twice)
{
    // As the window system's close box: the request reaches the window's native window, which asks the widget; a
    // window that takes the close goes. The second request comes while the first still waits for an answer (a
    // question it asks), as from a user who clicks the box again.
    const QPointer<QWidget> alive(Window);
    // The timer fires from the loop of the question that the first request opens. If the window is
    // gone or hidden by then, the second request is dropped. It is made without Twice, so there is
    // no third.
    if (Twice)
        QTimer::singleShot(0, this, [this, alive] {
            if (alive && alive->isVisible()) {
                Say(QStringLiteral("close the window %1 by its title bar once more").arg(windowName(alive)));
                CloseWindow(alive);
            }
        });
    QWindow* window = nativeWindow(Window);
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    if (window)
        QApplication::instance()->notify(window, &event);
    else
        QApplication::instance()->notify(Window, &event);
    // The pointer is asked first: a window that deletes itself on closing must not be touched
    // again.
    if (alive && event.isAccepted() && Window->isVisible())
        Window->hide();
}

void TRandomUser::checkChildren()
{
    // The program's child processes: a crash by signal fails the run, as does a sanitizer's report of any.
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QProcess* process : window->findChildren<QProcess*>()) {
            bool known = false;
            // Each process is connected once, though this runs at nearly every step; a second
            // connection would report a crash twice. The list holds guarded pointers, and those of
            // deleted processes are cleared out below, so a new process at an old address is not
            // taken for a known one.
            for (const QPointer<QObject>& child : FChildren)
                known = known || child == process;
            if (known)
                continue;
            FChildren.append(process);
            connect(process, &QProcess::finished, this, [this, process](int Code, QProcess::ExitStatus Status) {
                // A process stopped by the program (kill, terminate) is no crash.
                if (Status == QProcess::CrashExit
                    && (Code == SIGSEGV || Code == SIGABRT || Code == SIGBUS || Code == SIGFPE || Code == SIGILL))
                    Fail(QStringLiteral("the child process %1 %2 crashed (signal %3)")
                             .arg(process->program(), process->arguments().join(QLatin1Char(' ')))
                             .arg(Code));
            });
        }
    FChildren.removeAll(QPointer<QObject>());
    if (gChildReports.isEmpty())
        return;
    const QFileInfoList reports = QDir(gChildReports).entryInfoList(QDir::Files);
    for (const QFileInfo& report : reports) {
        QFile file(report.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.read(20000);
        // An empty file is one that has been created but not yet written; a later step looks at it
        // again.
        if (text.isEmpty())
            continue;
        std::fprintf(stderr, "%s\n", text.constData());
        Fail(QStringLiteral("a child process's sanitizer reports (%1, above)").arg(report.fileName()));
    }
}

// ----- coverage -----

void TRandomUser::Offered(const QString& Group, const QString& Name)
{
    // What could have been chosen is kept as a set of names, so an entry offered many times counts
    // once. Comparing it with Reached gives the coverage.
    FGroups[Group].Offered.insert(Name);
}

void TRandomUser::Reached(const QString& Group, const QString& Name)
{
    TGroupUse& use = FGroups[Group];
    // The count rises also for a call without a name, for groups where only the fact that it
    // happened matters.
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
    // The click or key that leaves a dialog is not counted as work done inside it, so a dialog
    // that was only opened and left shows no gestures in the coverage. Touched hears of both.
    if (!FLeaving && window->isModal())
        FDialogUse[QString::fromLatin1(window->metaObject()->className())].Gestures.insert(QLatin1String(Gesture));
    if (Touched)
        Touched(Target, QLatin1String(Gesture));
}

void TRandomUser::noteLeaving(QWidget* Dialog, const QString& How)
{
    FDialogUse[QString::fromLatin1(Dialog->metaObject()->className())].Left.insert(How);
    if (How == QLatin1String("Escape") || How == QLatin1String("title bar")) {
        FAnsweredDialog = QString::fromLatin1(Dialog->metaObject()->className());
        FAnsweredHow = How;
        // A question of several answers left so gives the one that does nothing: no window of what another answer
        // does may follow.
        int answers = 0;
        for (QPushButton* button : Dialog->findChildren<QPushButton*>())
            answers += button->isVisible() && button->window() == Dialog ? 1 : 0;
        // With fewer than two answers there is nothing Escape could get wrong, so such a message
        // is not followed up. The open windows are recorded so that one standing behind the
        // question is not taken for a consequence of it.
        if (answers >= 2 && Dialog->inherits("TExtDlgWindow")) {
            FEscapedQuestion = Dialog->windowTitle() + QStringLiteral("\" left by ") + How;
            FEscapedStep = FStep;
            FEscapedOpen = openSurfaces();
            noteAnswer(Dialog);
        }
    }
    // The leaving input itself is no work inside.
    FLeaving = true;
    // The leaving input is sent right after this call, before the event loop runs again, so it
    // still finds the flag set. The timer clears it afterwards, also from the loop of a dialog the
    // answer opened, whose gestures then count.
    QTimer::singleShot(0, this, [this] { FLeaving = false; });
}

void TRandomUser::noteAnswer(QWidget* Question)
{
    FEscapedAnswer.clear();
    FEscapedAsNothing = false;
    QList<QPushButton*> buttons;
    for (QPushButton* button : Question->findChildren<QPushButton*>())
        if (button->isVisible() && button->window() == Question)
            buttons.append(button);
    // The answer that leaves without doing anything: "Abbrechen" or "Schließen" where the question offers one, else
    // "Nein" (of "Ja" and "Nein").
    QPushButton* nothing = nullptr;
    // The captions form the outer loop, so the order of preference decides and not the order of
    // the buttons: a question with "Nein" and "Abbrechen" takes "Abbrechen".
    for (const QString& caption : {QStringLiteral("Abbrechen"), QStringLiteral("Schließen"), QStringLiteral("Nein")})
        for (QPushButton* button : buttons)
            if (!nothing && stripAmpersand(button->text()) == caption)
                nothing = button;
    // The connections live on until they fire, and a question object may be shown again. The step
    // captured here lets them ignore a signal that comes after a later question was left.
    const int step = FStep;
    // Escape clicks a button; the close box ends the question with a result.
    for (QPushButton* button : buttons)
        connect(
            button, &QAbstractButton::clicked, this,
            [this, step, button, nothing] {
                // The button decides, also where its result ended the question just before.
                if (FEscapedStep != step)
                    return;
                FEscapedAnswer = quoted(stripAmpersand(button->text()));
                FEscapedAsNothing = button == nothing;
            },
            Qt::SingleShotConnection);
    auto* dialog = qobject_cast<QDialog*>(Question);
    // -1 stands for an unknown result: with no button that does nothing, or no way to ask for its
    // result, a close by the title bar does not count as doing nothing.
    const int nothingResult = nothing && ButtonResult ? ButtonResult(nothing) : -1;
    if (dialog)
        connect(
            dialog, &QDialog::finished, this,
            [this, step, nothingResult](int Result) {
                // A button already recorded says more than a bare result and is kept. In the other
                // order, with the result first, the button's handler overwrites it.
                if (FEscapedStep != step || !FEscapedAnswer.isEmpty())
                    return;
                FEscapedAnswer = QStringLiteral("with the result %1").arg(Result);
                FEscapedAsNothing = nothingResult >= 0 && Result == nothingResult;
            },
            Qt::SingleShotConnection);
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
            // With five names offered and three of them reached the line says "3 of 5 taken" and
            // lists the other two. A name reached but not offered does not raise the number.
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
    // A group that was only offered has a count of 0 and is listed as never reached, like one that
    // did not come up at all.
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
    // Used for the coverage alone, and looked up before any event, while the child is sure to
    // exist. The events go to the native window, and Qt finds the receiver itself.
    QWidget* target = Widget->childAt(Pos);
    noteInput(target ? target : Widget, Button == Qt::RightButton ? "right click" : "click");
    const QPointer<QWidget> alive(Widget);
    sendMouse(Widget, QEvent::MouseMove, Pos, Qt::NoButton, Qt::NoButton, Keys);
    // A right press opens a context menu, whose own loop runs until the user has chosen in it.
    if (alive)
        sendMouse(Widget, QEvent::MouseButtonPress, Pos, Button, Button, Keys);
    if (alive)
        sendMouse(Widget, QEvent::MouseButtonRelease, Pos, Button, Qt::NoButton, Keys);
}

void TRandomUser::DoubleClick(QWidget* Widget, QPoint Pos, Qt::KeyboardModifiers Keys)
{
    QWidget* target = Widget->childAt(Pos);
    noteInput(target ? target : Widget, "double click");
    const QPointer<QWidget> alive(Widget);
    sendMouse(Widget, QEvent::MouseMove, Pos, Qt::NoButton, Qt::NoButton, Keys);
    for (int press = 0; press < 2 && alive; ++press) {
        // The second press follows the first at once: Qt makes it the double click.
        sendMouse(Widget, QEvent::MouseButtonPress, Pos, Qt::LeftButton, Qt::LeftButton, Keys, press == 1);
        if (alive)
            sendMouse(Widget, QEvent::MouseButtonRelease, Pos, Qt::LeftButton, Qt::NoButton, Keys, true);
    }
}

bool TRandomUser::eventFilter(QObject* Watched, QEvent* Event)
{
    // A drag began (QDrag::exec): its loop waits for the mouse that the blocked Drag step holds back.
    if (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove)
        FDragSeen = true;
    // Counts how often each window has been shown, the number that tells two showings of one
    // dialog object apart in openSurfaces and tick.
    if (Event->type() == QEvent::Show && Watched->isWidgetType() && static_cast<QWidget*>(Watched)->isWindow())
        ++FShowings[Watched];
    // A drop a widget took, whoever dragged it.
    if (Event->type() == QEvent::Drop && Watched->isWidgetType())
        Reached(QStringLiteral("drops taken"), QString::fromLatin1(Watched->metaObject()->className()));
    // A context menu that opened: the control that was asked for it, for the coverage.
    if (Event->type() == QEvent::ContextMenu && Watched->isWidgetType())
        FContextTarget = QString::fromLatin1(Watched->metaObject()->className());
    if (Event->type() == QEvent::Show && !FContextTarget.isEmpty()) {
        // Submenus and the menus of a menu bar are shown as well but were not asked for by the
        // request. Taking the name out makes the first menu that fits the only one counted.
        if (auto* menu = qobject_cast<QMenu*>(Watched);
            menu && !qobject_cast<QMenuBar*>(menu->parentWidget()) && !qobject_cast<QMenu*>(menu->parentWidget())) {
            Reached(QStringLiteral("context menus opened"), std::exchange(FContextTarget, QString()));
        }
    }
    return QObject::eventFilter(Watched, Event);
}

void TRandomUser::Drag(QWidget* Widget, QPoint From, QPoint To, Qt::MouseButton Button, Qt::KeyboardModifiers Keys)
{
    QWidget* target = Widget->childAt(From);
    noteInput(target ? target : Widget, "drag");
    // The moves and the release wait in a list of their own: a move that starts a drag (QDrag::exec) blocks this
    // step in the drag's own loop until the button is let go, so a timer sends the rest from inside that loop as
    // the mouse would go on; a drag that never blocks takes them here.
    struct TPending {
        QEvent::Type Type;
        QPoint At;
        Qt::MouseButton Button;
        Qt::MouseButtons Buttons;
    };
    QList<TPending> pending{{QEvent::MouseMove, From, Qt::NoButton, Qt::NoButton},
                            {QEvent::MouseButtonPress, From, Button, Button}};
    const int moves = 4;
    // Four moves from start to end: from (0, 0) to (8, 4) they go to (2, 1), (4, 2), (6, 3) and
    // (8, 4). The last one lies on the target, so the release finds the pointer there already.
    for (int i = 1; i <= moves; ++i)
        pending.append({QEvent::MouseMove, From + (To - From) * i / moves, Qt::NoButton, Button});
    pending.append({QEvent::MouseButtonRelease, To, Button, Qt::NoButton});
    const QPointer<QWidget> alive(Widget);
    const auto sendNext = [&] {
        // Taken off the list before it is sent: if sending blocks in a drag's loop, the timer goes
        // on with the next event and does not send this one again. When the blocked call returns,
        // the list is empty and the loop below ends.
        const TPending next = pending.takeFirst();
        if (alive)
            sendMouse(Widget, next.Type, next.At, next.Button, next.Buttons, Keys);
    };
    QTimer rest;
    rest.setInterval(20);
    connect(&rest, &QTimer::timeout, this, [&] {
        // Only inside a drag's loop: a dialog the press opened takes the user's steps instead.
        bool dragging = FDragSeen;
        // The window Qt shows for the picture being dragged; it gives away a drag that has not yet
        // entered any widget.
        for (QWindow* window : QGuiApplication::topLevelWindows())
            dragging = dragging || window->inherits("QShapedPixmapWindow");
        if (!dragging && QApplication::activeModalWidget())
            return;
        while (!pending.isEmpty())
            sendNext();
    });
    rest.start();
    FDragSeen = false;
    while (!pending.isEmpty())
        sendNext();
}

bool TRandomUser::DropFiles(QWidget* Widget, QPoint Pos, const QList<QUrl>& Files)
{
    QWindow* window = nativeWindow(Widget);
    if (!window)
        return false;
    noteInput(Widget, "drop");
    // As the platform hands a drag from another program to the window: enter, move, then drop where accepted.
    QMimeData data;
    data.setUrls(Files);
    const QPointF at = Widget->mapTo(Widget->window(), QPointF(Pos));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const QPointer<QWindow> alive(window);
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::NoButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&enter);
    QApplication::instance()->notify(window, &enter);
    // Each event can close the window, so it is asked for before every further one.
    if (!alive)
        return false;
    QDragMoveEvent move(at.toPoint(), actions, &data, Qt::NoButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&move);
    QApplication::instance()->notify(window, &move);
    if (!alive)
        return false;
    // A refused drag is ended with a leave event, so that widgets which marked themselves as
    // targets return to normal. No drop is sent then.
    if (!enter.isAccepted() || !move.isAccepted()) {
        QDragLeaveEvent leave;
        QSpontaneKeyEvent::setSpontaneous(&leave);
        QApplication::instance()->notify(window, &leave);
        return false;
    }
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    // The action the target chose while the pointer moved is carried over to the drop, as a
    // platform would do.
    drop.setDropAction(move.dropAction());
    QSpontaneKeyEvent::setSpontaneous(&drop);
    QApplication::instance()->notify(window, &drop);
    return true;
}

void TRandomUser::Wheel(QWidget* Widget, QPoint Pos, QPoint Delta, Qt::KeyboardModifiers Keys)
{
    QWidget* target = Widget->childAt(Pos);
    noteInput(target ? target : Widget, "wheel");
    QWindow* window = nativeWindow(Widget);
    if (!window)
        return;
    const QPointF local = Widget->mapTo(Widget->window(), QPointF(Pos));
    // Delta is in Qt's angle units, where 120 is one notch of an ordinary wheel. The pixel
    // distance stays empty, as for a mouse without one.
    QWheelEvent event(local, window->mapToGlobal(local), QPoint(), Delta, Qt::NoButton, Keys, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(window, &event);
}

void TRandomUser::Key(QWidget* Widget, int KeyCode, Qt::KeyboardModifiers Keys)
{
    sendStroke(Widget, KeyCode, Keys, QString());
}

void TRandomUser::sendStroke(QWidget* Widget, int KeyCode, Qt::KeyboardModifiers Keys, const QString& Text)
{
    noteInput(Widget, "key");
    // Guarded because the press may close the window; the Menu request and the release are then
    // left out.
    const QPointer<QWindow> window(nativeWindow(Widget));
    if (!window)
        return;
    // The key goes to the window, which hands it to its focus widget (or the open pop-up), shortcuts first.
    const QString text = keyText(KeyCode, Keys, Text);
    sendKey(window, QEvent::KeyPress, KeyCode, Keys, text);
    // The Menu key: the window system's context-menu request at the focus widget.
    if (KeyCode == Qt::Key_Menu && window) {
        if (QWidget* focus = KeyTarget(Widget); focus && focus->window()->windowHandle() == window) {
            // The menu opens at the text cursor where the control reports one inside its area,
            // otherwise at its middle.
            const QPoint at = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            const QPoint pos = focus->rect().contains(at) ? at : focus->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, focus->mapToGlobal(pos), Keys);
            QSpontaneKeyEvent::setSpontaneous(&event);
            QApplication::instance()->notify(focus, &event);
        }
    }
    if (window)
        sendKey(window, QEvent::KeyRelease, KeyCode, Keys, text);
}

void TRandomUser::KeyRun(QWidget* Widget, const QList<QPair<int, Qt::KeyboardModifiers>>& Keys)
{
    for (const auto& [key, keys] : Keys)
        sendStroke(Widget, key, keys, QString());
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
        // The code of the capital is the key code in Latin-1: "a" gives 65, which is Key_A, and
        // "ß" has no single capital and stays Key_ssharp. Characters whose capital lies beyond
        // 0xFF go as an unknown key that still carries its text.
        int key = c.toUpper().unicode();
        if (c == QLatin1Char('\t'))
            key = Qt::Key_Tab;
        else if (key > 0xFF)
            key = Qt::Key_unknown;
        const Qt::KeyboardModifiers keys = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        sendStroke(Widget, key, keys, QString(c));
    }
}

// ----- gestures -----

QPoint TRandomUser::RandomPoint(const QWidget* Widget)
{
    const QRect r = Widget->rect();
    // Coordinates run from 0 to the size less one: a width of 100 gives 0 to 99. An empty widget
    // gives 0.
    return QPoint(Between(0, std::max(0, r.width() - 1)), Between(0, std::max(0, r.height() - 1)));
}

Qt::KeyboardModifiers TRandomUser::RandomModifiers()
{
    // The shares are 60 plain, 15 Shift, 12 Ctrl, 6 Alt, 4 Ctrl+Shift and 3 Alt+Shift.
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
    QString prefix;
    // AltGr and the keypad are written by hand and taken out of the sequence below. The portable
    // form is not translated, so the words of a step do not depend on the language of the system.
    if (Keys & Qt::GroupSwitchModifier)
        prefix += QStringLiteral("AltGr+");
    if (Keys & Qt::KeypadModifier)
        prefix += QStringLiteral("Keypad ");
    return prefix
           + QKeySequence(QKeyCombination(Keys & ~(Qt::GroupSwitchModifier | Qt::KeypadModifier), Qt::Key(KeyCode)))
                 .toString(QKeySequence::PortableText);
}

QString TRandomUser::Describe(const QWidget* Widget)
{
    QString kind = QString::fromLatin1(Widget->metaObject()->className());
    QString words = kind;
    // Names beginning with "qt_" are Qt's inner ones and say nothing to a reader of the log.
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
    // The application's focus counts only when it lies in this window; a window in the background
    // still remembers its own focus widget, which comes second. With neither, the window itself
    // takes the key.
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
        // A widget scrolled out of sight or covered is visible to Qt but has no area a user could
        // click.
        if (w->visibleRegion().isEmpty())
            continue;
        // Scroll areas are left out in favour of their viewport, which receives the mouse. A class
        // name starting with "T" makes a widget a control even if it takes no focus.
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
    // The shares are 35 clicks, 12 double clicks, 9 right clicks, 21 drags and 23 turns of the
    // wheel.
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
        // First a target inside the widget or, in 15 of 100 cases, one that may lie far outside
        // it. The next draw replaces it in 30 of 100 cases by a tiny drag of at most 8 pixels each
        // way, close to the distance at which Qt starts a drag.
        QPoint to = Chance(85) ? RandomPoint(Widget) : at + QPoint(Between(-400, 400), Between(-400, 400));
        if (Chance(30))
            to = at + QPoint(Between(-8, 8), Between(-8, 8));
        const Qt::KeyboardModifiers keys = Chance(25) ? RandomModifiers() : Qt::KeyboardModifiers();
        Say(QStringLiteral("drag%1 from %2 to (%3, %4)")
                .arg(keys ? QStringLiteral(" with ") + DescribeKey(0, keys) : QString(), place, QString::number(to.x()),
                     QString::number(to.y())));
        Drag(Widget, at, to, Qt::LeftButton, keys);
    } else {
        // Whole notches, several at once, sideways turns and the small amounts a touchpad sends,
        // which a control must add up before it scrolls by a line.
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

TRandomUser::TStroke TRandomUser::randomStroke()
{
    static const Qt::KeyboardModifiers modifierSets[] = {
        {},
        Qt::ShiftModifier,
        Qt::ControlModifier,
        Qt::AltModifier,
        Qt::GroupSwitchModifier,
        Qt::ControlModifier | Qt::ShiftModifier,
        Qt::AltModifier | Qt::ShiftModifier,
        Qt::ControlModifier | Qt::AltModifier,
        Qt::MetaModifier,
        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
    };
    // Mostly plain keys and Shift, as a user types; every other set now and then.
    const int r = Below(100);
    // Half the strokes have no modifier, 15 of 100 have Shift and 15 Ctrl; the other 20 pick
    // evenly from the whole table, which holds those three sets again.
    const Qt::KeyboardModifiers keys = r < 50   ? Qt::KeyboardModifiers()
                                       : r < 65 ? Qt::ShiftModifier
                                       : r < 80 ? Qt::ControlModifier
                                                : modifierSets[Below(int(std::size(modifierSets)))];
    TStroke stroke;
    stroke.Keys = keys;
    // 65 of 100 strokes come from the typing keys. Of the other 35 the keypad gets 15 percent,
    // about 5 of 100 overall, and the keys without text the remaining 30 or so.
    if (Chance(65)) {
        const TKeyCap& cap = GermanKeys[Below(int(std::size(GermanKeys)))];
        const auto text = [](const char16_t* Text) { return Text ? QString::fromUtf16(Text) : QString(); };
        stroke.Key = cap.Plain;
        stroke.Text = text(cap.PlainText);
        if (keys == Qt::GroupSwitchModifier) {
            stroke.Key = cap.AltGr ? cap.AltGr : cap.Plain;
            stroke.Text = cap.AltGr ? text(cap.AltGrText) : QString();
        } else if (keys & Qt::ShiftModifier) {
            // A letter has the same code in both columns, so only the text below differs. A digit
            // changes its code too: Shift with 7 sends the slash key and "/".
            stroke.Key = cap.Shifted;
            stroke.Text = text(cap.ShiftedText);
        }
        if (stroke.Text.isNull() && stroke.Key >= Qt::Key_A && stroke.Key <= Qt::Key_Z)
            stroke.Text = QString(QChar(keys & Qt::ShiftModifier ? stroke.Key : stroke.Key + 32));
        return stroke;
    }
    if (Chance(15)) {
        // The keypad: digits, operators and Enter with the keypad's own modifier.
        static const int keypad[] = {Qt::Key_0,     Qt::Key_1,     Qt::Key_5,        Qt::Key_9,     Qt::Key_Plus,
                                     Qt::Key_Minus, Qt::Key_Comma, Qt::Key_Asterisk, Qt::Key_Slash, Qt::Key_Enter};
        stroke.Key = keypad[Below(int(std::size(keypad)))];
        stroke.Keys |= Qt::KeypadModifier;
        // Enter keeps a null text, from which keyText makes a carriage return when the stroke is
        // sent.
        if (stroke.Key != Qt::Key_Enter)
            stroke.Text = QString(QChar(stroke.Key));
        return stroke;
    }
    stroke.Key = OtherKeys[Below(int(std::size(OtherKeys)))];
    return stroke;
}

void TRandomUser::KeyGesture(QWidget* Widget)
{
    QWidget* target = KeyTarget(Widget);
    TStroke stroke = randomStroke();
    // A stroke the caller rules out becomes Escape, so the gesture still counts as a step and
    // needs no further draw.
    if (AvoidKey && AvoidKey(stroke.Key, stroke.Keys))
        stroke = TStroke{Qt::Key_Escape, {}, QString()};
    Say(QStringLiteral("press %1 on %2").arg(DescribeKey(stroke.Key, stroke.Keys), Describe(target)));
    sendStroke(target, stroke.Key, stroke.Keys, stroke.Text);
}

void TRandomUser::KeyRunGesture(QWidget* Widget)
{
    QWidget* target = KeyTarget(Widget);
    // A run of keys held or typed fast: the same key again and again (an arrow, Delete, Ctrl+Z), or a few
    // different ones.
    const int count = Between(3, 25);
    QList<TStroke> strokes;
    const bool same = Chance(50);
    while (strokes.size() < count) {
        // In half of the runs the first accepted stroke is repeated for all, without new draws. A
        // stroke that is ruled out is drawn again, so the list reaches its full length.
        TStroke stroke = same && !strokes.isEmpty() ? strokes.first() : randomStroke();
        if (AvoidKey && AvoidKey(stroke.Key, stroke.Keys))
            continue;
        strokes.append(stroke);
    }
    QStringList names;
    for (const TStroke& stroke : strokes)
        names.append(DescribeKey(stroke.Key, stroke.Keys));
    Say(QStringLiteral("press %1 fast on %2").arg(names.join(QLatin1Char(' ')), Describe(target)));
    noteInput(target, "key run");
    // The whole run goes to the widget that had the focus at its start, and ends early if a stroke
    // deletes that widget.
    const QPointer<QWidget> alive(target);
    for (const TStroke& stroke : strokes)
        if (alive)
            sendStroke(target, stroke.Key, stroke.Keys, stroke.Text);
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
    // Drawn before the kind of widget is known and then read by the branch that fits, so each kind
    // cuts the same 100 numbers into its own shares.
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
    // The control in a text edit's case is its viewport, so the parent is what tells that text can
    // be typed. Line edits and spin boxes are recognised directly.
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
            // Asked anew after the click, which may have moved the focus: the click on a spin box,
            // for example, leaves the focus with whatever takes its keys.
            QWidget* target = KeyTarget(Widget);
            if (replace)
                Key(target, Qt::Key_A, Qt::ControlModifier);
            Type(target, text);
            Key(KeyTarget(Widget), Chance(50) ? Qt::Key_Return : Qt::Key_Tab);
        } else if (r < 70) {
            Click(Widget, RandomPoint(Widget));
            KeyGesture(Widget);
        } else if (r < 77) {
            // Its context menu (Qt's edit menu or the control's own), by the Menu key.
            Say(QStringLiteral("click %1 and press the Menu key").arg(name));
            Click(Widget, RandomPoint(Widget));
            Key(KeyTarget(Widget), Qt::Key_Menu);
        } else if (r < 82) {
            Click(Widget, RandomPoint(Widget));
            KeyRunGesture(Widget);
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
            // The click opens the list and Escape closes it again, which leaves the focus on the
            // closed box; the key then changes the choice without the list.
            Click(combo, combo->rect().center());
            if (QApplication::activePopupWidget())
                Key(QApplication::activePopupWidget(), Qt::Key_Escape);
            KeyGesture(combo);
        }
        return;
    }
    // For all other controls the shares are 78 mouse gestures, 12 single keys, 3 fast runs of keys
    // and 7 typed texts.
    if (r < 78)
        MouseGesture(Widget, name);
    else if (r < 90)
        KeyGesture(Widget);
    else if (r < 93)
        KeyRunGesture(Widget);
    else
        TypeGesture(Widget);
}

} // namespace fwktest
