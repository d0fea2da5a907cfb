// The tests' HTTPS server: a certificate made by openssl at first use, keep-alive requests and a route table.
#include "tests/common/https_test_server.h"

#include "app/online/httpclient.h"
#include "app/online/onlinewire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace onlinetest {

// Bytes from a client pass through three steps: readRequest collects them per socket and cuts out
// whole requests, route picks the answer, and respond writes it at once or after a delay. FBuffers
// ties these together: it holds the unread rest for each connected socket, and a socket missing
// from it is no longer served. Start must succeed before Port and Address name a usable port. Stop
// drops the connections and the server but keeps the routes and the logs.
const TTestCertificate& TestCertificate()
{
    static const TTestCertificate certificate = [] {
        TTestCertificate made;
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // A failure here is kept too: the static holds the empty pair for the rest of the process,
        // so each later Start returns false without running openssl again.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return made;
        QFile certFile(cert);
        QFile keyFile(key);
        // Both files are read into memory now because the temporary folder is deleted with dir
        // when the lambda returns.
        if (certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly)) {
            made.Certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
            made.Key = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
        }
        return made;
    }();
    return certificate;
}

TTestHttpsServer::TTestHttpsServer() = default;

TTestHttpsServer::~TTestHttpsServer()
{
    Stop();
}

bool TTestHttpsServer::Start()
{
    const TTestCertificate& certificate = TestCertificate();
    if (!certificate.Valid())
        return false;
    FServer = std::make_unique<QSslServer>();
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(certificate.Certificate);
    ssl.setPrivateKey(certificate.Key);
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
    FServer->setSslConfiguration(ssl);
    // This signal comes once a connection is in the pending queue, so nextPendingConnection has a
    // socket to hand out; newConnection can come before that.
    connect(FServer.get(), &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
    // Port 0 lets the system choose a free port, which Port() reads back, so servers can run side
    // by side.
    return FServer->listen(QHostAddress::LocalHost, 0);
}

void TTestHttpsServer::Stop()
{
    // Makes a second Stop harmless, such as the destructor's after an explicit one.
    if (!FServer)
        return;
    FServer->close();
    for (auto it = FBuffers.begin(); it != FBuffers.end(); ++it) {
        // Must come before abort, which emits disconnected at once: the handler from accept would
        // remove the entry from FBuffers in the middle of this loop.
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
    }
    FBuffers.clear();
    FServer.reset();
}

QString TTestHttpsServer::Address() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(Port());
}

quint16 TTestHttpsServer::Port() const
{
    return FServer ? FServer->serverPort() : 0;
}

void TTestHttpsServer::ClearLog()
{
    Log.clear();
    Paths.clear();
    Commands.clear();
}

TRoute TTestHttpsServer::TextAnswer(const QString& Text, int StartIndex)
{
    TRoute route;
    route.Body = ScrambleQuery(Text, StartIndex).toLatin1();
    return route;
}

TRoute TTestHttpsServer::StreamAnswer(const QByteArray& Bytes, int StartIndex)
{
    TRoute route;
    route.Body = ScrambleStream(Bytes, StartIndex);
    return route;
}

void TTestHttpsServer::accept()
{
    // Empties the queue, as several connections may be waiting by the time the signal is handled.
    while (QTcpSocket* tcp = FServer->nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(tcp);
        if (!socket) {
            tcp->deleteLater();
            continue;
        }
        // The socket starts as a child of the QSslServer; taking it over keeps FServer.reset()
        // from deleting it, and Stop or the disconnected handler does so instead.
        socket->setParent(this);
        FBuffers.insert(socket, QByteArray());
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            FBuffers.remove(socket);
            socket->deleteLater();
        });
        // Bytes that came before readyRead was connected raise no new signal, so they are read
        // here.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void TTestHttpsServer::readRequest(QSslSocket* Socket)
{
    auto it = FBuffers.find(Socket);
    if (it == FBuffers.end())
        return;
    it.value() += Socket->readAll();
    QByteArray& buffer = it.value();
    for (;;) {
        // Without the blank line the header is incomplete; what has arrived stays in the buffer
        // until the next readyRead.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        qint64 length = 0;
        for (const QByteArray& line : lines) {
            const QByteArray lower = line.trimmed().toLower();
            // 15 is the length of "content-length:". Without this header the length stays 0 and
            // the request ends at the blank line.
            if (lower.startsWith("content-length:"))
                length = lower.mid(15).trimmed().toLongLong();
        }
        // With the blank line at 60 and a length of 10, the request takes 60 + 4 + 10 = 74 bytes;
        // anything beyond them is left for the next round.
        if (buffer.size() < end + 4 + length)
            return;
        const QByteArray body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        const QByteArray method = first.value(0);
        const QString target = QString::fromLatin1(first.value(1));
        const qsizetype mark = target.indexOf(QLatin1Char('?'));
        const QString path = mark < 0 ? target : target.left(mark);
        const QString query = mark < 0 ? QString() : target.mid(mark + 1);
        Log.append(QString::fromLatin1(method) + QLatin1Char(' ') + target);
        Paths.append(QUrl::fromPercentEncoding(path.toUtf8()));
        const TRoute answer = route(method, path, query, body);
        // The request is already logged, and the connection stays open, so the client is left
        // waiting.
        if (answer.Silent)
            continue;
        // Socket as the context object cancels the timer if the socket is deleted first.
        if (answer.DelayMs > 0)
            QTimer::singleShot(answer.DelayMs, Socket, [this, Socket, answer] { respond(Socket, answer); });
        else
            respond(Socket, answer);
    }
}

TRoute TTestHttpsServer::route(const QByteArray& Method, const QString& Path, const QString& Query,
                               const QByteArray& Body)
{
    // Comes before the script paths, so with OnPost set a POST to a script goes there; without it
    // a POST is routed like any other request.
    if (Method == "POST" && OnPost)
        return OnPost(Path, Body);
    if ((Path == QLatin1String(OnlineWire::ScriptPath) || Path == QLatin1String(OnlineWire::OrderScriptPath))
        && OnCommand) {
        // The address layer may send a scrambled byte that is a plain character as itself: take bytes, as a
        // server that decodes its query does.
        QString triplets;
        // Each byte becomes a percent sign and two hex digits, "A" giving "%41". The cast keeps
        // bytes above 0x7f from turning negative.
        for (const char byte : QByteArray::fromPercentEncoding(Query.toLatin1()))
            triplets += QStringLiteral("%%1").arg(uint8_t(byte), 2, 16, QLatin1Char('0'));
        const QString plain = DescrambleAnswer(triplets);
        Commands.append(plain);
        QString command = plain.section(QLatin1Char('&'), 0, 0);
        // Drops the key and its equals sign, four characters in all: "xyz=abc&n=1" gives "abc".
        command.remove(0, 4);
        return OnCommand(command, plain);
    }
    const QString decoded = QUrl::fromPercentEncoding(Path.toUtf8());
    // Routes are looked up by decoded path without the query, so "/a%20b?n=1" finds the route set
    // as "/a b".
    const auto found = FRoutes.constFind(decoded);
    if (found != FRoutes.constEnd())
        return found.value();
    TRoute missing;
    missing.Status = 404;
    missing.Body = "<html><body>404 Not Found</body></html>";
    return missing;
}

void TTestHttpsServer::respond(QSslSocket* Socket, const TRoute& Route)
{
    // A delayed answer may come due after its socket has disconnected but before it is deleted.
    if (!FBuffers.contains(Socket))
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(Route.Status) + " X\r\n";
    const qint64 announced = Route.Announced >= 0 ? Route.Announced : Route.Body.size();
    head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    for (const auto& header : Route.Headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    Socket->write(head);
    // With a body of 100 bytes and CutOff 40, the header announces 100, 40 are sent and the
    // connection closes, so the client sees a broken transfer. Announcing more than the body holds
    // closes it as well, or the client would wait for the rest.
    const bool cut = Route.CutOff >= 0 || Route.Announced > Route.Body.size();
    Socket->write(Route.CutOff >= 0 ? Route.Body.left(Route.CutOff) : Route.Body);
    if (cut) {
        Socket->flush();
        Socket->disconnectFromHost();
    }
}

} // namespace onlinetest
