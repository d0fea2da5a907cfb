// A small HTTPS server of the tests on 127.0.0.1: a route table (status, headers, body, delay, cut-off), the web
// service's scrambled commands, and a log of every request.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

#include <functional>
#include <memory>

class QSslServer;
class QSslSocket;

namespace onlinetest {

struct TRoute {
    int Status = 200;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
    int DelayMs = 0;
    // Sends only this many bytes of the body and closes (-1: all).
    qint64 CutOff = -1;
    // Announces this length instead of the body's (-1: the body's).
    qint64 Announced = -1;
    // Never answers.
    bool Silent = false;
};

// The certificate and key made once per test run by openssl (subjectAltName IP:127.0.0.1).
struct TTestCertificate {
    QSslCertificate Certificate;
    QSslKey Key;
    bool Valid() const { return !Certificate.isNull() && !Key.isNull(); }
};
const TTestCertificate& TestCertificate();

class TTestHttpsServer : public QObject {
    Q_OBJECT
public:
    TTestHttpsServer();
    ~TTestHttpsServer() override;

    bool Start();
    void Stop();
    // "https://127.0.0.1:<port>".
    QString Address() const;
    quint16 Port() const;

    void SetRoute(const QString& Path, const TRoute& Route) { FRoutes.insert(Path, Route); }
    // Commands of the scripts: the descrambled query's command word and the whole query; the answer's route.
    std::function<TRoute(const QString& Command, const QString& Query)> OnCommand;
    // A POST body as it arrived.
    std::function<TRoute(const QString& Path, const QByteArray& Body)> OnPost;

    // "GET /path?query" per request, in order.
    QStringList Log;
    // Paths (without query) of the requests, in order.
    QStringList Paths;
    // The descrambled command queries, in order.
    QStringList Commands;
    int Count(const QString& Path) const { return int(Paths.count(Path)); }
    void ClearLog();

    // Answers of the service's own forms.
    static TRoute TextAnswer(const QString& Text, int StartIndex = 7);
    static TRoute StreamAnswer(const QByteArray& Bytes, int StartIndex = 300 % 256);

private:
    void accept();
    void readRequest(QSslSocket* Socket);
    void respond(QSslSocket* Socket, const TRoute& Route);
    TRoute route(const QByteArray& Method, const QString& Path, const QString& Query, const QByteArray& Body);

    std::unique_ptr<QSslServer> FServer;
    QHash<QString, TRoute> FRoutes;
    QHash<QSslSocket*, QByteArray> FBuffers;
};

} // namespace onlinetest
