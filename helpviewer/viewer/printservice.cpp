// The print service: the print buffer's HTML engine in a process of its own, driven by the viewer over a pipe.
#include "helpviewer/viewer/printservice.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/htmledit/streamserver.h"
#include "platform/language.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QVariantMap>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace helpviewer {

namespace {

// The help file's resources come from the viewer, which has the file open.
class TResourceForwarder : public QWebEngineUrlSchemeHandler {
public:
    explicit TResourceForwarder(TPrintService* service) : FService(service) {}
    void requestStarted(QWebEngineUrlRequestJob* job) override { FService->AskResource(job); }

private:
    TPrintService* FService;
};

// Writes the whole of Data; a viewer that is gone ends the service.
void writeAll(int fd, QByteArrayView data)
{
    const char* from = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, from, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            _exit(0);
        from += written;
        left -= written;
    }
}

} // namespace

TPrintService::TPrintService(int input, int output)
    : FInput(input), FOutput(output), FNotifier(new QSocketNotifier(input, QSocketNotifier::Read, this))
{
    ::fcntl(FInput, F_SETFL, ::fcntl(FInput, F_GETFL) | O_NONBLOCK);
    connect(FNotifier, &QSocketNotifier::activated, this, &TPrintService::readInput);
    // Before the first display asks for the profile: the help schemes go to the viewer, not to a help file here.
    static auto* forwarder = new TResourceForwarder(this); // used by the engine to the end of the process
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    for (const QString& scheme : HelpSchemes())
        profile->installUrlSchemeHandler(scheme.toLatin1(), forwarder);
    makeBuffer();
}

TPrintService::~TPrintService() = default;

void TPrintService::makeBuffer()
{
    FBuffer = new TOrvHTMLEdit;
    FBuffer->setAttribute(Qt::WA_DontShowOnScreen);
    FBuffer->hide();
    // The help file's scripts stay off; the agent runs in its own world all the same.
    FBuffer->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    FBuffer->OnBeforeNavigate = [](const QString&, bool& cancel) { cancel = true; };
    connect(FBuffer, &TOrvHTMLEdit::sourceSet, this, [this] {
        const quint32 id = FWorking;
        FBuffer->RunAgent(QStringLiteral("ttxAgent.prepareBuffer()"), [this, id](const QVariant& result) {
            if (id != FWorking || !FLoading)
                return;
            FLoading = false;
            FWorking = 0;
            send(TPrintMessage::pmLoaded, id, result.toMap().value(QStringLiteral("title")).toString().toUtf8());
        });
    });
    // An engine whose page's process died may end this process at any later moment, or when it closes: it is
    // not used again. The viewer sees the service go and starts a new one for its next print.
    connect(FBuffer, &TOrvHTMLEdit::renderProcessLost, this, [] { _exit(3); });
}

void TPrintService::readInput()
{
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(FInput, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The viewer closed its end, or is gone: nothing is left to do, and nothing to tidy that the system does
        // not free.
        if (got <= 0)
            _exit(0);
        FReader.Add(QByteArrayView(chunk, got));
    }
    while (std::optional<TPrintFrame> frame = FReader.Next())
        handle(*frame);
    if (FReader.Failed())
        _exit(2);
}

void TPrintService::handle(const TPrintFrame& frame)
{
    switch (frame.Kind) {
    case TPrintMessage::pmLoad: load(frame.Id, frame.Data); break;
    case TPrintMessage::pmPages: makePages(frame.Id, frame.Data); break;
    case TPrintMessage::pmResourceData: answerResource(frame.Id, frame.Data); break;
    default: _exit(2);
    }
}

void TPrintService::send(TPrintMessage kind, quint32 id, QByteArrayView data)
{
    writeAll(FOutput, PrintFrame(kind, id, data));
}

void TPrintService::load(quint32 id, const QByteArray& html)
{
    if (FWorking != 0) {
        // The engine still lays out or prints the document given up: a new display is free of it at once.
        FBuffer->disconnect(this);
        FBuffer->OnBeforeNavigate = nullptr;
        FBuffer->deleteLater();
        makeBuffer();
    }
    FWorking = id;
    FLoading = true;
    FBuffer->SetSource(QString::fromUtf8(html));
}

void TPrintService::makePages(quint32 id, const QByteArray& layoutData)
{
    const std::optional<QPageLayout> layout = PageLayoutFromData(layoutData);
    if (!layout)
        _exit(2);
    // Pages of nothing, or while other work runs, are none.
    if (FWorking != 0 || FBuffer->Source().isEmpty()) {
        send(TPrintMessage::pmPdf, id, {});
        return;
    }
    FWorking = id;
    FBuffer->page()->printToPdf(
        [this, id](const QByteArray& pdf) {
            if (id != FWorking)
                return;
            FWorking = 0;
            send(TPrintMessage::pmPdf, id, pdf.size() <= MaxPrintFrameBytes(TPrintMessage::pmPdf) ? pdf : QByteArray());
        },
        *layout);
}

void TPrintService::AskResource(QWebEngineUrlRequestJob* job)
{
    const QByteArray url = HelpRequestUrl(job).toUtf8();
    if (url.size() > MaxPrintFrameBytes(TPrintMessage::pmResource)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const quint32 id = ++FNextResource;
    FResources.insert(id, job);
    send(TPrintMessage::pmResource, id, url);
}

void TPrintService::answerResource(quint32 id, const QByteArray& data)
{
    const QPointer<QWebEngineUrlRequestJob> job = FResources.take(id);
    if (data.isEmpty())
        _exit(2);
    // A request the engine gave up meanwhile is gone.
    if (!job)
        return;
    if (data[0] == 1)
        ReplyHelpResource(job, HelpRequestUrl(job), data.mid(1));
    else
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

int RunPrintService(int argc, char** argv)
{
    // The pipe gets descriptors of its own that the engine's processes do not inherit; whatever else writes to the
    // standard output (the engine, a library) lands on the standard error, not in the viewer's messages.
    const int input = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    const int output = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (input < 0 || output < 0)
        return 1;
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) {
        ::dup2(nothing, STDIN_FILENO);
        ::close(nothing);
    }
    std::signal(SIGPIPE, SIG_IGN);
    // Nothing is shown: no window system is needed, whichever the viewer uses.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RegisterHelpSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TtxViewer"));
    // The engine gets the language the viewer's own display has.
    InstallGermanLanguage();
    TPrintService service(input, output);
    return QApplication::exec();
}

} // namespace helpviewer
