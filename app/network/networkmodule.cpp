// The network module: HTTPS transfers over QNetworkAccessManager and the help viewer's local socket. Built as a
// shared module of its own that links only Qt, and loaded when the program first needs it.
#include "app/network/netapi.h"

#include <QEventLoop>
#include <QHash>
#include <QHttpMultiPart>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// What one turn of the event loop takes of an answer.
constexpr qint64 kHttpReadPiece = 256 << 10;

QString tooLargeText()
{
    return QStringLiteral("Die Antwort des Servers ist zu groß.");
}

// Why a transfer brought no answer. This module cancels a transfer only when its time ran out (a body too large is
// told apart before), and Qt's own text would only say that it was cancelled.
QString failureText(const QNetworkReply& Reply)
{
    if (Reply.error() == QNetworkReply::OperationCanceledError || Reply.error() == QNetworkReply::TimeoutError)
        return QStringLiteral("Der Server hat nicht rechtzeitig geantwortet.");
    return Reply.errorString();
}

class TQtNetAccess final : public TNetAccess {
public:
    TQtNetAccess() { FManager.setAutoDeleteReplies(false); }

    ~TQtNetAccess() override
    {
        const auto running = FRunning;
        for (auto it = running.begin(); it != running.end(); ++it)
            Cancel(it.key());
    }

    THttpResult Run(const THttpRequest& Request, const THttpProgress& Download, const THttpProgress& Upload) override;
    quint64 Start(const THttpRequest& Request, TDone Done) override;

    void Cancel(quint64 Id) override
    {
        QNetworkReply* reply = FRunning.take(Id);
        if (!reply)
            return;
        reply->disconnect(&FContext);
        reply->abort();
        reply->deleteLater();
    }

    void DropConnections() override { FManager.clearConnectionCache(); }

private:
    QNetworkReply* send(const THttpRequest& Request);
    QNetworkRequest request(const THttpRequest& Request);

    QNetworkAccessManager FManager;
    // The receiver of the background transfers' signals, so that Cancel can cut them off.
    QObject FContext;
    QHash<quint64, QNetworkReply*> FRunning;
    quint64 FLastId = 0;
    // The trusted certificates of the last request, read once.
    QList<QByteArray> FTrustedPem;
    QList<QSslCertificate> FTrusted;
};

QNetworkRequest TQtNetAccess::request(const THttpRequest& Request)
{
    if (Request.TrustedCertificates != FTrustedPem) {
        FTrustedPem = Request.TrustedCertificates;
        FTrusted.clear();
        for (const QByteArray& pem : std::as_const(FTrustedPem))
            FTrusted += QSslCertificate::fromData(pem, QSsl::Pem);
    }
    QNetworkRequest request(Request.Url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(Request.TimeoutMs);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!FTrusted.isEmpty())
        ssl.addCaCertificates(FTrusted);
    request.setSslConfiguration(ssl);
    return request;
}

QNetworkReply* TQtNetAccess::send(const THttpRequest& Request)
{
    if (Request.Form.isEmpty())
        return FManager.get(request(Request));
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const THttpFormPart& part : Request.Form) {
        QHttpPart formPart;
        if (!part.ContentType.isEmpty())
            formPart.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromUtf8(part.ContentType));
        if (!part.ContentDisposition.isEmpty())
            formPart.setHeader(QNetworkRequest::ContentDispositionHeader, QString::fromUtf8(part.ContentDisposition));
        formPart.setBody(part.Body);
        form->append(formPart);
    }
    QNetworkReply* reply = FManager.post(request(Request), form);
    form->setParent(reply);
    return reply;
}

THttpResult TQtNetAccess::Run(const THttpRequest& Request, const THttpProgress& DownloadProgress,
                              const THttpProgress& UploadProgress)
{
    std::unique_ptr<QNetworkReply> reply(send(Request));
    const qint64 cap = Request.Cap;
    THttpResult result;
    bool tooLarge = false;
    QEventLoop loop;
    const auto abortWhenTooLarge = [&](qint64 Size) {
        if (Size > cap && !tooLarge) {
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
    if (Request.RemainingMs > 0) {
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] { reply->abort(); });
        deadline.start(int(std::min<qint64>(Request.RemainingMs, std::numeric_limits<int>::max())));
    }
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (tooLarge) {
        result.Body.clear();
        result.Error = tooLargeText();
        result.Permanent = true;
        return result;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError && !status.isValid()) {
        result.Body.clear();
        result.Error = failureText(*reply);
        return result;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError
        || reply->error() == QNetworkReply::TooManyRedirectsError
        || reply->error() == QNetworkReply::InsecureRedirectError) {
        result.Body.clear();
        result.Error = failureText(*reply);
        result.Permanent = reply->error() == QNetworkReply::TooManyRedirectsError
                           || reply->error() == QNetworkReply::InsecureRedirectError;
        return result;
    }
    result.Answered = true;
    result.Status = status.toInt();
    if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader); length.isValid())
        result.Announced = length.toLongLong();
    result.Body.append(reply->readAll());
    if (result.Body.size() > cap) {
        result.Body.clear();
        result.Answered = false;
        result.Permanent = true;
        result.Error = tooLargeText();
    }
    return result;
}

quint64 TQtNetAccess::Start(const THttpRequest& Request, TDone Done)
{
    QNetworkReply* reply = send(Request);
    const quint64 id = ++FLastId;
    FRunning.insert(id, reply);
    const qint64 cap = Request.Cap;
    // Oversized answers end at once: by their announced length or by what has arrived.
    auto tooLarge = std::make_shared<bool>(false);
    const auto capCheck = [reply, cap, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if ((length.isValid() && length.toLongLong() > cap) || reply->bytesAvailable() > cap) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &FContext, capCheck);
    QObject::connect(reply, &QNetworkReply::readyRead, &FContext, capCheck);
    QObject::connect(reply, &QNetworkReply::finished, &FContext, [this, id, reply, tooLarge, Done] {
        FRunning.remove(id);
        reply->deleteLater();
        // Only a whole answer counts: one cut short or ended by an error arrives as not answered.
        THttpResult result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        result.Status = status.toInt();
        if (*tooLarge) {
            result.Error = tooLargeText();
            result.Permanent = true;
        } else if (reply->error() != QNetworkReply::NoError) {
            result.Error = failureText(*reply);
        } else {
            result.Answered = true;
            result.Body = reply->readAll();
        }
        Done(result);
    });
    return id;
}

class TQtNetModule final : public TNetModule {
public:
    std::unique_ptr<TNetAccess> NewAccess() override { return std::make_unique<TQtNetAccess>(); }

    TLocalPost PostLocalLine(const QString& Name, const QByteArray& Line, int TimeoutMs) override
    {
        QLocalSocket socket;
        socket.connectToServer(Name);
        if (!socket.waitForConnected(TimeoutMs))
            return socket.error() == QLocalSocket::ServerNotFoundError ? lpNoListener : lpFailed;
        socket.write(Line);
        if (!socket.waitForBytesWritten(TimeoutMs))
            return lpFailed;
        // The line is delivered once written; the answer is awaited briefly so it is not cut off.
        socket.waitForReadyRead(TimeoutMs);
        socket.disconnectFromServer();
        return lpDelivered;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT TNetModule* FwkNetModule()
{
    static TQtNetModule module;
    return &module;
}
