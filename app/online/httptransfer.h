// Synchronous HTTPS requests for the web-service clients: each waits in a local event loop that takes no user input.
#pragma once

#include "app/network/netapi.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

// Only https addresses are requested, the peer always verified; redirects follow at most 10 times and never from
// https to http; a transfer ends when nothing arrives for the timeout setting. The answer is aborted as soon as its
// announced or received length passes Cap. The network module is loaded with the first request; without it every
// request fails for good, saying which library is missing.
class THttpTransfer {
public:
    THttpTransfer();
    ~THttpTransfer();
    THttpTransfer(const THttpTransfer&) = delete;
    THttpTransfer& operator=(const THttpTransfer&) = delete;

    THttpResult Get(const QUrl& Url, qint64 Cap, const THttpProgress& Progress = {});
    // The same, aborted after RemainingMs milliseconds whatever arrives (< 0: no such limit).
    THttpResult Get(const QUrl& Url, qint64 Cap, const THttpProgress& Progress, qint64 RemainingMs);
    // Posts the multipart form; Progress sees the upload.
    THttpResult Post(const QUrl& Url, const QList<THttpFormPart>& Form, qint64 Cap, const THttpProgress& Progress = {});

private:
    THttpResult run(const THttpRequest& Request, const THttpProgress& DownloadProgress,
                    const THttpProgress& UploadProgress);
    bool checkUrl(const QUrl& Url, THttpResult& Result) const;

    std::unique_ptr<TNetAccess> FAccess;
    int FGeneration = -1;
};

// The request every online read makes: the timeout setting and the trusted test certificates.
THttpRequest OnlineRequest(const QUrl& Url, qint64 Cap);
