// Synchronous HTTPS requests for the web-service clients: each waits in a local event loop that takes no user input.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

struct THttpResult {
    // True when the server answered (any status); False for no connection, a refused peer, a timeout or a cap.
    bool Answered = false;
    int Status = 0;
    QByteArray Body;
    // The length the server announced (-1: none); a body cut short is shorter.
    qint64 Announced = -1;
    // Why nothing usable arrived (German, for messages and logs).
    QString Error;
    // A refusal that asking again cannot mend: too large, an unsafe or endless redirect, no valid address.
    bool Permanent = false;
    bool Ok() const { return Answered && Status == 200; }
};

// Progress of one transfer: bytes so far and the announced total (0 unknown).
using THttpProgress = std::function<void(qint64 Count, qint64 Total)>;

// Only https addresses are requested, the peer always verified; redirects follow at most 10 times and never from
// https to http; a transfer ends when nothing arrives for the timeout setting. The answer is aborted as soon as its
// announced or received length passes Cap.
class THttpTransfer {
public:
    THttpTransfer();
    ~THttpTransfer();
    THttpTransfer(const THttpTransfer&) = delete;
    THttpTransfer& operator=(const THttpTransfer&) = delete;

    THttpResult Get(const QUrl& Url, qint64 Cap, const THttpProgress& Progress = {});
    // The same, aborted after RemainingMs milliseconds whatever arrives (< 0: no such limit).
    THttpResult Get(const QUrl& Url, qint64 Cap, const THttpProgress& Progress, qint64 RemainingMs);
    // Posts the form; Progress sees the upload.
    THttpResult Post(const QUrl& Url, QHttpMultiPart* Form, qint64 Cap, const THttpProgress& Progress = {});

private:
    THttpResult run(QNetworkReply* Reply, qint64 Cap, const THttpProgress& DownloadProgress,
                    const THttpProgress& UploadProgress, qint64 RemainingMs = -1);
    bool checkUrl(const QUrl& Url, THttpResult& Result) const;
    // Connections kept from before a change of address or trust are closed.
    void dropStaleConnections();

    std::unique_ptr<QNetworkAccessManager> FManager;
    int FGeneration = -1;
};

// The request every online read makes: https only, certificates checked, the trusted test certificates added.
class QNetworkRequest;
QNetworkRequest OnlineRequest(const QUrl& Url);
