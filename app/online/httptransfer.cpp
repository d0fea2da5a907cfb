// Synchronous HTTPS requests: a local event loop per request, caps on what arrives, timeouts and safe redirects.
#include "app/online/httptransfer.h"

#include "app/online/onlinesettings.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <algorithm>

QNetworkRequest OnlineRequest(const QUrl& Url)
{
    QNetworkRequest request(Url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(OnlineSettings().Zeitlimit);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!OnlineTrustedCertificates().isEmpty())
        ssl.addCaCertificates(OnlineTrustedCertificates());
    request.setSslConfiguration(ssl);
    return request;
}

THttpTransfer::THttpTransfer() : FManager(std::make_unique<QNetworkAccessManager>())
{
    FManager->setAutoDeleteReplies(false);
}

THttpTransfer::~THttpTransfer() = default;

bool THttpTransfer::checkUrl(const QUrl& Url, THttpResult& Result) const
{
    if (Url.isValid() && Url.scheme() == QLatin1String("https") && !Url.host().isEmpty())
        return true;
    Result.Error = QStringLiteral("Keine gültige https-Adresse des Dienstes eingestellt.");
    return false;
}

void THttpTransfer::dropStaleConnections()
{
    if (FGeneration != OnlineSettingsGeneration()) {
        FManager->clearConnectionCache();
        FGeneration = OnlineSettingsGeneration();
    }
}

THttpResult THttpTransfer::Get(const QUrl& Url, qint64 Cap, const THttpProgress& Progress)
{
    THttpResult result;
    if (!checkUrl(Url, result))
        return result;
    dropStaleConnections();
    return run(FManager->get(OnlineRequest(Url)), Cap, Progress, {});
}

THttpResult THttpTransfer::Post(const QUrl& Url, QHttpMultiPart* Form, qint64 Cap, const THttpProgress& Progress)
{
    THttpResult result;
    if (!checkUrl(Url, result))
        return result;
    dropStaleConnections();
    return run(FManager->post(OnlineRequest(Url), Form), Cap, {}, Progress);
}

THttpResult THttpTransfer::run(QNetworkReply* Reply, qint64 Cap, const THttpProgress& DownloadProgress,
                               const THttpProgress& UploadProgress)
{
    std::unique_ptr<QNetworkReply> reply(Reply);
    THttpResult result;
    bool tooLarge = false;
    QEventLoop loop;
    const auto abortWhenTooLarge = [&](qint64 Size) {
        if (Size > Cap && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            abortWhenTooLarge(length.toLongLong());
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 Count, qint64 Total) {
        abortWhenTooLarge(std::max(Count, Total));
        if (!tooLarge && DownloadProgress)
            DownloadProgress(Count, std::max<qint64>(Total, 0));
    });
    if (UploadProgress)
        QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &loop,
                         [&](qint64 Count, qint64 Total) { UploadProgress(Count, std::max<qint64>(Total, 0)); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (tooLarge) {
        result.Error = QStringLiteral("Die Antwort des Servers ist zu groß.");
        return result;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError && !status.isValid()) {
        result.Error = reply->errorString();
        return result;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError
        || reply->error() == QNetworkReply::TooManyRedirectsError
        || reply->error() == QNetworkReply::InsecureRedirectError) {
        result.Error = reply->errorString();
        return result;
    }
    result.Answered = true;
    result.Status = status.toInt();
    result.Body = reply->readAll();
    if (result.Body.size() > Cap) {
        result.Body.clear();
        result.Answered = false;
        result.Error = QStringLiteral("Die Antwort des Servers ist zu groß.");
    }
    return result;
}
