// The help-viewer link: the viewer's place, its command line, the process started last and its control channel
// (a local socket, through the network module).
#include "app/ttxviewer.h"

#include "app/network/netapi.h"
#include "app/network/netloader.h"
#include "foundation/viewerchannel.h"
#include "foundation/zentral.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "widgets/extdialog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

// Handed to each single post. ViewerListenWaitMs limits the retries as a whole, but it is looked
// at only after a post has returned, so a post already under way is not cut short by it.
constexpr int ViewerPostTimeoutMs = 1000;
constexpr int ViewerListenWaitMs = 3000;

QString viewerProgramName()
{
    return QStringLiteral("TtxViewer");
}

// A folder, an empty path and a file without execute permission all fail here, so a true result
// means the path can be tried as a program.
bool isViewerProgram(const QString& Path)
{
    const QFileInfo info(Path);
    return info.isFile() && info.isExecutable();
}

// One value shared by all viewer objects. It can be set before the first of them exists, and it
// takes effect the next time FindViewer runs.
QString& namedViewerProgram()
{
    static QString program;
    return program;
}

} // namespace

TTTX_Viewer::TTTX_Viewer(const QString& AppName)
{
    // Must come first: it decides FNoViewer, and without a viewer both names below stay empty.
    FindViewer();
    if (!FNoViewer) {
        FAppName = AppName;
        FMsgTTXViewer = QStringLiteral("ttxviewer:") + AppName;
    }
}

TTTX_Viewer::~TTTX_Viewer()
{
    // Another help service may have been set since; only this object's own entry is withdrawn, so
    // that no help call reaches it once it is destroyed.
    if (AppHelpService() == this)
        SetAppHelpService(nullptr);
    if (!FNoViewer)
        Shutdown();
}

QString TTTX_Viewer::RegistryKey()
{
    // The company level, then the level that 32-bit programs write below, then the viewer's own key.
    return QStringLiteral("Software\\Festwerk\\WOW6432Node\\TtxViewer\\");
}

void TTTX_Viewer::SetViewerProgram(const QString& Program)
{
    namedViewerProgram() = Program;
}

void TTTX_Viewer::FindViewer()
{
    // A named program is final: if it is not an executable file, FNoViewer becomes true and none
    // of the places below is tried.
    if (!namedViewerProgram().isEmpty()) {
        FViewerPath = namedViewerProgram();
        FNoViewer = !isViewerProgram(FViewerPath);
        return;
    }
    const QDir programFolder(QCoreApplication::applicationDirPath());
    FViewerPath = programFolder.filePath(viewerProgramName());
    if (!isViewerProgram(FViewerPath)) {
        // For a program in /opt/build/app this gives /opt/build/helpviewer/TtxViewer.
        const QString built =
            QDir::cleanPath(programFolder.filePath(QStringLiteral("../helpviewer/") + viewerProgramName()));
        if (isViewerProgram(built)) {
            FViewerPath = built;
        } else {
            // The last resort. If the key or value is absent or empty, FViewerPath keeps the path
            // beside the program, which has already failed, and the check at the end sets
            // FNoViewer.
            TRegistry registry(TRegRootKey::HKEY_LOCAL_MACHINE);
            QString registered;
            if (registry.OpenKeyReadOnly(RegistryKey()) && registry.ReadString(RegistryValue(), registered)
                && !registered.isEmpty())
                FViewerPath = registered;
        }
    }
    FNoViewer = !isViewerProgram(FViewerPath);
}

bool TTTX_Viewer::ShowHelp(uint16_t Command, intptr_t Data)
{
    if (FNoViewer)
        return false;
    if (ViewerRunning())
        return steer(Command, Data);
    switch (Command) {
    case HELP_CONTEXT: return StartViewer(int(Data), QString());
    case HELP_KEY: {
        // The address needs to hold only during this call, since fromUtf16 copies the text up to
        // its terminating zero. A null address starts nothing.
        const auto* keyword = reinterpret_cast<const char16_t*>(Data);
        return keyword && StartViewer(0, QString::fromUtf16(keyword));
    }
    // HELP_QUIT ends here when no viewer runs: none is started just to be closed.
    default: return false;
    }
}

bool TTTX_Viewer::ShowTopic(int TopicNr)
{
    if (ViewerRunning())
        return steer(HELP_CONTEXT, TopicNr);
    return StartViewer(TopicNr, QString());
}

bool TTTX_Viewer::ShowKeyword(const QString& Keyword)
{
    // The address handed on belongs to Keyword. That suffices because SendCommand copies the text
    // into its message before steer returns.
    if (ViewerRunning())
        return steer(HELP_KEY, reinterpret_cast<intptr_t>(Keyword.utf16()));
    return StartViewer(0, Keyword);
}

void TTTX_Viewer::Shutdown()
{
    // Sent directly rather than through steer, so a missing network module raises no dialog while
    // the program is closing.
    if (ViewerRunning())
        SendCommand(HELP_QUIT, 0);
}

bool TTTX_Viewer::StartViewer(int TopicNr, const QString& Keyword)
{
    if (FNoViewer)
        return false;
    // A keyword takes precedence over the number: (0, "Druck") passes -keyword=, while (12, "")
    // passes -context=12. An empty keyword therefore opens context 0 when it comes from
    // ShowKeyword.
    QStringList arguments{QStringLiteral("-prog=") + FAppName, QStringLiteral("-file=") + ViewerQuoted(HelpFileName)};
    if (!Keyword.isEmpty())
        arguments << QStringLiteral("-keyword=") + ViewerQuoted(Keyword);
    else
        arguments << QStringLiteral("-context=") + QString::number(TopicNr);
    qint64 pid = 0;
    // The viewer runs detached, so its process number is the only tie to it. On failure the number
    // is reset to 0, which makes SendCommand refuse at once.
    if (!QProcess::startDetached(FViewerPath, arguments, QString(), &pid) || pid <= 0) {
        FViewerPid = 0;
        return false;
    }
    FViewerPid = pid;
    return true;
}

bool TTTX_Viewer::ViewerRunning() const
{
    // Asked anew each time because the user can close the viewer; the next topic or keyword then
    // starts another one.
    return ProcessAlive(FViewerPid);
}

bool TTTX_Viewer::SendCommand(uint16_t Command, intptr_t Data)
{
    if (FViewerPid <= 0)
        return false;
    TViewerMessage message;
    message.Command = Command;
    if (Command == HELP_CONTEXT) {
        message.Context = int(Data);
    } else if (Command == HELP_KEY) {
        const auto* keyword = reinterpret_cast<const char16_t*>(Data);
        if (!keyword)
            return false;
        message.Keyword = QString::fromUtf16(keyword);
    }
    // Noted separately from other failures so that steer can tell the user about this one.
    TNetModule* module = NetModule();
    if (!module) {
        FModuleMissing = true;
        return false;
    }
    const QString path = ViewerSocketPath(FAppName, FViewerPid);
    const QByteArray line = ViewerMessageLine(message) + '\n';
    // A viewer started a moment ago may not listen yet: it gets a short while as long as it runs.
    QDeadlineTimer listening(ViewerListenWaitMs);
    // Only lpNoListener is worth another try; any other failure ends the loop, as does a viewer
    // that has exited. With 50 ms between tries there are at most about 60 in the 3000 ms, and the
    // calling thread waits all that time.
    for (;;) {
        const TLocalPost posted = module->PostLocalLine(path, line, ViewerPostTimeoutMs);
        if (posted == lpDelivered)
            return true;
        if (posted != lpNoListener || listening.hasExpired() || !ProcessAlive(FViewerPid))
            return false;
        QThread::msleep(50);
    }
}

bool TTTX_Viewer::steer(uint16_t Command, intptr_t Data)
{
    // SendCommand only ever sets this flag. Left over from an earlier call, it would bring up the
    // dialog for an unrelated failure.
    FModuleMissing = false;
    if (SendCommand(Command, Data))
        return true;
    if (FModuleMissing) {
        // The viewer runs but cannot be reached: say why rather than nothing happening.
        TExtDialog message;
        message.SetDialogType(mtWarning);
        message.SetTitle(QStringLiteral("Hilfe anzeigen ..."));
        message.SetInfo({QStringLiteral("Der Hilfe-Viewer kann nicht erreicht werden: ") + NetModuleMissingText()
                         + QLatin1Char('.')});
        message.SetAlignment(taCenter);
        message.SetPosition(poActiveCenter);
        message.Execute();
    }
    return false;
}

void TTTX_Viewer::HelpContext(int Context)
{
    // A handler that is set takes over entirely: its result is not looked at, and ShowHelp is not
    // tried after it.
    if (OnHelp)
        OnHelp(HELP_CONTEXT, Context);
    else
        ShowHelp(HELP_CONTEXT, Context);
}

void TTTX_Viewer::HelpKeyword(const QString& Keyword)
{
    // QString keeps its UTF-16 text zero-terminated for the call.
    const auto data = reinterpret_cast<intptr_t>(Keyword.utf16());
    if (OnHelp)
        OnHelp(HELP_KEY, data);
    else
        ShowHelp(HELP_KEY, data);
}
