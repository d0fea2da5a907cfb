// The viewer's URL schemes: "image", "style", "script" and "link" served to the HTML engine from the help file.
#include "helpviewer/htmledit/streamserver.h"

#include <QBuffer>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <optional>

namespace helpviewer {

QStringList HelpSchemes()
{
    return {QStringLiteral("image"), QStringLiteral("style"), QStringLiteral("script"), QStringLiteral("link")};
}

void RegisterHelpSchemes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The shown pages share one host, so one page follows another in the same renderer.
    QWebEngineUrlScheme pages(PageScheme);
    pages.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    pages.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(pages);
    for (const QString& name : HelpSchemes()) {
        QWebEngineUrlScheme scheme(name.toLatin1());
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        // Local: pages of these schemes reach each other and nothing on disk or on the network.
        scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

THTMLStreamServer::THTMLStreamServer() = default;
THTMLStreamServer::~THTMLStreamServer() = default;

THTMLStreamServer& HTMLStreamServer()
{
    static THTMLStreamServer* server =
        new THTMLStreamServer; // lives to the end of the program, as the engine may ask late
    return *server;
}

void THTMLStreamServer::AddStreamSource(const QString& kind, TGetHTMLStream getStream)
{
    FStreamSources.emplace_back(kind, std::move(getStream));
}

void THTMLStreamServer::InstallOn(QWebEngineProfile* profile)
{
    // Every scheme, whatever sources are set now: the profile outlives the sources of one help file, and a
    // display made before a help file opened must fetch that file's pictures all the same.
    for (const QString& scheme : HelpSchemes())
        if (!profile->urlSchemeHandler(scheme.toLatin1()))
            profile->installUrlSchemeHandler(scheme.toLatin1(), this);
}

bool THTMLStreamServer::GetStream(const QString& url, QIODevice*& stream) const
{
    stream = nullptr;
    for (const THTMLStreamSource& source : FStreamSources) {
        if (!url.startsWith(source.Kind()))
            continue;
        stream = source.GetStream()(url.mid(source.Kind().size() + 1));
        return stream != nullptr;
    }
    return false;
}

std::optional<QByteArray> THTMLStreamServer::ReadStream(const QString& url) const
{
    QIODevice* stream = nullptr;
    if (!GetStream(url, stream))
        return std::nullopt;
    // The source keeps its stream for later requests: rewind it, copy it whole.
    if (!stream->isOpen())
        stream->open(QIODevice::ReadOnly);
    stream->seek(0);
    return stream->readAll();
}

QString HelpRequestUrl(const QWebEngineUrlRequestJob* job)
{
    // The URL as the page wrote it: the engine keeps the path of these schemes as it stands.
    return QUrl::fromPercentEncoding(job->requestUrl().toEncoded());
}

void ReplyHelpResource(QWebEngineUrlRequestJob* job, const QString& url, const QByteArray& bytes)
{
    auto* buffer = new QBuffer(job);
    buffer->setData(bytes);
    const QString name = url.mid(url.indexOf(QLatin1Char(':')) + 1);
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(name, bytes);
    job->reply(type.name().toLatin1(), buffer);
}

void THTMLStreamServer::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QString url = HelpRequestUrl(job);
    const std::optional<QByteArray> bytes = ReadStream(url);
    if (!bytes) {
        // Nothing leaves the help file: a missing resource is simply not there.
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    ReplyHelpResource(job, url, *bytes);
}

} // namespace helpviewer
