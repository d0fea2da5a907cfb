// The viewer's URL schemes: "image", "style", "script" and "link" served to the HTML engine from the help file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;
class QWebEngineProfile;
class QWebEngineUrlRequestJob;

namespace helpviewer {

// A source's callback: the URL without scheme and colon; the stream stays the source's (nullptr: none).
using TGetHTMLStream = std::function<QIODevice*(const QString& url)>;

class THTMLStreamSource {
public:
    THTMLStreamSource(const QString& kind, TGetHTMLStream getStream) : FKind(kind), FGetStream(std::move(getStream)) {}
    const QString& Kind() const { return FKind; }
    const TGetHTMLStream& GetStream() const { return FGetStream; }

private:
    QString FKind;
    TGetHTMLStream FGetStream;
};

// Makes the schemes known to the engine; must run before the application object exists.
void RegisterHelpSchemes();
// The schemes served, in registration order; the private one carries the shown page.
QStringList HelpSchemes();
inline constexpr const char* PageScheme = "ttxpage";

// The URL of a request of the help schemes as the page wrote it.
QString HelpRequestUrl(const QWebEngineUrlRequestJob* job);
// Answers a request of the help schemes with a resource's bytes, typed by its name and content.
void ReplyHelpResource(QWebEngineUrlRequestJob* job, const QString& url, const QByteArray& bytes);

class THTMLStreamServer : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    THTMLStreamServer();
    ~THTMLStreamServer() override;

    void AddStreamSource(const QString& kind, TGetHTMLStream getStream);
    // Replaces every source at once (the sources of one open help file).
    void SetSources(std::vector<THTMLStreamSource> sources) { FStreamSources = std::move(sources); }
    // Installs the server for all the help schemes on a profile, with or without sources.
    void InstallOn(QWebEngineProfile* profile);
    // The stream of a URL: the first source whose kind begins the URL (case counts) decides; it gets the rest
    // after the colon. False without a source or when the source has no stream.
    bool GetStream(const QString& url, QIODevice*& stream) const;
    // A whole copy of the URL's stream; nothing when there is none.
    std::optional<QByteArray> ReadStream(const QString& url) const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    std::vector<THTMLStreamSource> FStreamSources;
};

// The program's one server, made on first use.
THTMLStreamServer& HTMLStreamServer();

} // namespace helpviewer
