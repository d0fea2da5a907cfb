// Synchronous HTTPS requests: a local event loop per request, caps on what arrives, timeouts and safe redirects.
#include "app/online/httptransfer.h"

#include "app/online/onlinesettings.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <QTimer>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// What one turn of the event loop takes of an answer.
constexpr qint64 kHttpReadPiece = 256 << 10;

} // namespace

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
    Result.Permanent = true;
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

THttpResult THttpTransfer::Get(const QUrl& Url, qint64 Cap, const THttpProgress& Progress, qint64 RemainingMs)
{
    THttpResult result;
    if (!checkUrl(Url, result))
        return result;
    if (RemainingMs == 0) {
        result.Error = QStringLiteral("Zeitüberschreitung");
        return result;
    }
    dropStaleConnections();
    return run(FManager->get(OnlineRequest(Url)), Cap, Progress, {}, RemainingMs);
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
                               const THttpProgress& UploadProgress, qint64 RemainingMs)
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
        if (length.isValid()) {
            abortWhenTooLarge(length.toLongLong());
            if (!tooLarge && length.toLongLong() > result.Body.capacity())
                result.Body.reserve(qsizetype(length.toLongLong()));
        }
    });
    // Taken as it arrives, a piece per turn of the event loop: one read of a large answer would hold the thread up
    // for long. The loop ends once the reply has finished and nothing is left to take.
    bool finished = false;
    bool readQueued = false;
    std::function<void()> readPiece = [&] {
        readQueued = false;
        if (!tooLarge)
            result.Body.append(reply->read(std::min<qint64>(reply->bytesAvailable(), kHttpReadPiece)));
        if (reply->bytesAvailable() > 0 && !tooLarge) {
            readQueued = true;
            QTimer::singleShot(0, &loop, [&] { readPiece(); });
        } else if (finished) {
            loop.quit();
        }
    };
    QObject::connect(reply.get(), &QIODevice::readyRead, &loop, [&] {
        if (!readQueued)
            readPiece();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 Count, qint64 Total) {
        abortWhenTooLarge(std::max(Count, Total));
        if (!tooLarge && DownloadProgress)
            DownloadProgress(Count, std::max<qint64>(Total, 0));
    });
    if (UploadProgress)
        QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &loop,
                         [&](qint64 Count, qint64 Total) { UploadProgress(Count, std::max<qint64>(Total, 0)); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, [&] {
        finished = true;
        if (!readQueued)
            loop.quit();
    });
    QTimer deadline;
    if (RemainingMs > 0) {
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] { reply->abort(); });
        deadline.start(int(std::min<qint64>(RemainingMs, std::numeric_limits<int>::max())));
    }
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (tooLarge) {
        result.Body.clear();
        result.Error = QStringLiteral("Die Antwort des Servers ist zu groß.");
        result.Permanent = true;
        return result;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError && !status.isValid()) {
        result.Body.clear();
        result.Error = reply->errorString();
        return result;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError
        || reply->error() == QNetworkReply::TooManyRedirectsError
        || reply->error() == QNetworkReply::InsecureRedirectError) {
        result.Body.clear();
        result.Error = reply->errorString();
        result.Permanent = reply->error() == QNetworkReply::TooManyRedirectsError
                           || reply->error() == QNetworkReply::InsecureRedirectError;
        return result;
    }
    result.Answered = true;
    result.Status = status.toInt();
    if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader); length.isValid())
        result.Announced = length.toLongLong();
    result.Body.append(reply->readAll());
    if (result.Body.size() > Cap) {
        result.Body.clear();
        result.Answered = false;
        result.Permanent = true;
        result.Error = QStringLiteral("Die Antwort des Servers ist zu groß.");
    }
    return result;
}
