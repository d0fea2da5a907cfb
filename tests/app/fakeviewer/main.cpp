// A stand-in for the help viewer in the card designer's tests: logs its command line and every line it receives
// on its control socket to the file FAKE_VIEWER_LOG, answers each as taken, ends on the close command.
#include "foundation/viewerchannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

// Runs a small local socket server whose whole outcome is a log of JSON objects, one per line,
// each stamped with the process id. The start entry comes first, then one entry per line received
// from a connection. Logging opens the log anew for each entry and appends, so several processes
// can share it, and drops the entry when the log cannot be opened.
void logEntry(const QJsonObject& Entry)
{
    QFile log(qEnvironmentVariable("FAKE_VIEWER_LOG"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QJsonObject entry = Entry;
    entry.insert(QStringLiteral("pid"), QCoreApplication::applicationPid());
    log.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QJsonArray arguments;
    QString program;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        arguments.append(argument);
        // The prefix has six characters, so "-prog=abc" gives "abc"; without it the name stays
        // empty.
        if (argument.startsWith(QStringLiteral("-prog=")))
            program = argument.mid(6);
    }
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = ViewerSocketPath(program, QCoreApplication::applicationPid());
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A socket file left under this path would make the listen fail.
    QLocalServer::removeServer(path);
    const bool listening = server.listen(path);
    logEntry({{QStringLiteral("argv"), arguments}, {QStringLiteral("listening"), listening}});

    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const auto read = [socket] {
                // A partial line stays buffered until its line end arrives with a later readyRead.
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine().trimmed();
                    logEntry({{QStringLiteral("line"), QString::fromUtf8(line)}});
                    socket->write(QByteArray(ViewerTakenAnswer) + '\n');
                    socket->flush();
                    const auto message = ParseViewerLine(line);
                    if (message && message->Command == vcClose)
                        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                }
            };
            QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
            // Data that came before the connect raises no further signal by itself, so what is
            // already there is read once directly.
            read();
        }
    });
    // Never outlives a test run that forgot it.
    QTimer::singleShot(120000, qApp, &QCoreApplication::quit);
    const int result = app.exec();
    server.close();
    return result;
}
