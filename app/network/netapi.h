// What the program asks of its network module: HTTPS requests and the help viewer's local socket, in Qt Core types
// only, so that the program itself does not link Qt Network (and the Kerberos and proxy libraries it brings).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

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

// One part of a multipart form: its two headers (an empty one is left out) and its bytes.
struct THttpFormPart {
    QByteArray ContentType;
    QByteArray ContentDisposition;
    QByteArray Body;
};

// Requests go to https addresses only, the peer always verified; redirects follow at most 10 times and never from
// https to http.
struct THttpRequest {
    QUrl Url;
    // Posted as multipart form data when not empty, else a GET.
    QList<THttpFormPart> Form;
    // The answer is aborted as soon as its announced or received length passes Cap.
    qint64 Cap = 0;
    // Nothing arriving for this long ends the transfer.
    int TimeoutMs = 10000;
    // The whole transfer ends after this long whatever arrives (< 0: no such limit).
    qint64 RemainingMs = -1;
    // Certificates trusted besides the system's (PEM).
    QList<QByteArray> TrustedCertificates;
};

// The connections and transfers of one user (a client, a preview loader); used on the thread that made it.
class TNetAccess {
public:
    virtual ~TNetAccess() = default;
    // Waits for the answer in a local event loop that takes no user input.
    virtual THttpResult Run(const THttpRequest& Request, const THttpProgress& Download,
                            const THttpProgress& Upload) = 0;
    // Starts a request in the background; Done comes once from the event loop, unless Cancel came first.
    using TDone = std::function<void(const THttpResult& Result)>;
    virtual quint64 Start(const THttpRequest& Request, TDone Done) = 0;
    virtual void Cancel(quint64 Id) = 0;
    // Connections kept from earlier requests are closed.
    virtual void DropConnections() = 0;
};

enum TLocalPost { lpDelivered, lpNoListener, lpFailed };

// The module's services; the module stays loaded for the rest of the run.
class TNetModule {
public:
    virtual std::unique_ptr<TNetAccess> NewAccess() = 0;
    // Sends Line to the local socket Name and briefly awaits the answer; lpNoListener when nobody listens there.
    virtual TLocalPost PostLocalLine(const QString& Name, const QByteArray& Line, int TimeoutMs) = 0;

protected:
    ~TNetModule() = default;
};

// The module's one exported function.
#define FWK_NET_MODULE_ENTRY "FwkNetModule"
using TNetModuleEntry = TNetModule* (*)();
