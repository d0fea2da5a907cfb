// Synchronous HTTPS requests: the checks of the address and the settings of every request; the transfer itself runs
// in the network module.
#include "app/online/httptransfer.h"

#include "app/network/netloader.h"
#include "app/online/onlinesettings.h"

// Checks an https address, fills a request from the current online settings and passes it to the
// network module. Get and Post return early with an error result when checkUrl refuses the
// address; otherwise they meet in run. That creates the object's network access at the first
// request and keeps it, so a change of settings or certificates must make it drop kept connections
// before the next transfer.
THttpRequest OnlineRequest(const QUrl& Url, qint64 Cap)
{
    THttpRequest request;
    request.Url = Url;
    request.Cap = Cap;
    request.TimeoutMs = OnlineSettings().Zeitlimit;
    request.TrustedCertificates = OnlineTrustedCertificates();
    return request;
}

THttpTransfer::THttpTransfer() = default;

THttpTransfer::~THttpTransfer() = default;

// Writes to Result only on failure, and the callers return it as it stands. Permanent is set
// because repeating the request with the same address would fail again.
bool THttpTransfer::checkUrl(const QUrl& Url, THttpResult& Result) const
{
    if (Url.isValid() && Url.scheme() == QLatin1String("https") && !Url.host().isEmpty())
        return true;
    Result.Error = QStringLiteral("Keine gültige https-Adresse des Dienstes eingestellt.");
    Result.Permanent = true;
    return false;
}

THttpResult THttpTransfer::Get(const QUrl& Url, qint64 Cap, const THttpProgress& Progress)
{
    THttpResult result;
    if (!checkUrl(Url, result))
        return result;
    return run(OnlineRequest(Url, Cap), Progress, {});
}

THttpResult THttpTransfer::Get(const QUrl& Url, qint64 Cap, const THttpProgress& Progress, qint64 RemainingMs)
{
    THttpResult result;
    if (!checkUrl(Url, result))
        return result;
    // Zero means the time is already used up: 1500 or -1 goes on to run, 0 ends here. Permanent
    // stays unset, unlike for a bad address.
    if (RemainingMs == 0) {
        result.Error = QStringLiteral("Zeitüberschreitung");
        return result;
    }
    THttpRequest request = OnlineRequest(Url, Cap);
    request.RemainingMs = RemainingMs;
    return run(request, Progress, {});
}

THttpResult THttpTransfer::Post(const QUrl& Url, const QList<THttpFormPart>& Form, qint64 Cap,
                                const THttpProgress& Progress)
{
    THttpResult result;
    if (!checkUrl(Url, result))
        return result;
    THttpRequest request = OnlineRequest(Url, Cap);
    request.Form = Form;
    // The download progress comes first in run, so the empty one leaves Progress to see the upload
    // only.
    return run(request, {}, Progress);
}

THttpResult THttpTransfer::run(const THttpRequest& Request, const THttpProgress& DownloadProgress,
                               const THttpProgress& UploadProgress)
{
    TNetModule* module = NetModule();
    if (!module) {
        THttpResult result;
        result.Error = QStringLiteral("Keine Verbindung möglich: ") + NetModuleMissingText() + QLatin1Char('.');
        result.Permanent = true;
        return result;
    }
    if (!FAccess)
        FAccess = module->NewAccess();
    // Connections kept from before a change of address or trust are closed.
    if (FGeneration != OnlineSettingsGeneration()) {
        // FGeneration starts at -1 and the counter at 0, so the first run passes through here too.
        FAccess->DropConnections();
        FGeneration = OnlineSettingsGeneration();
    }
    return FAccess->Run(Request, DownloadProgress, UploadProgress);
}
