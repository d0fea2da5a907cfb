// The channel by which the calling program steers the viewer: a local socket, one JSON command per line, each
// answered by one line that says whether this viewer took it.
#include "helpviewer/viewer/controlchannel.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

namespace helpviewer {

TControlChannel::TControlChannel(QObject* parent) : QObject(parent), FServer(new QLocalServer(this))
{
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TControlChannel::acceptConnections);
}

TControlChannel::~TControlChannel()
{
    FServer->close();
}

namespace {

const QByteArray TakenAnswer = ViewerTakenAnswer;
const QByteArray NotTakenAnswer = ViewerNotTakenAnswer;

} // namespace

QStringList TControlChannel::RunningViewers(const QString& program)
{
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(ViewerChannelName(program))
                                     + QStringLiteral("-[0-9]+$"));
    QStringList paths;
    const QDir folder(ViewerChannelFolder());
    for (const QString& name : folder.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (pattern.match(name).hasMatch())
            paths << folder.filePath(name);
    return paths;
}

int TControlChannel::HandOver(const QString& program, const TChannelMessage& message, int timeoutMs)
{
    const QByteArray line = MessageLine(message) + '\n';
    int taken = 0;
    for (const QString& path : RunningViewers(program)) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(timeoutMs)) {
            // Left by a viewer that ended without removing it: nobody will answer there again.
            if (socket.error() == QLocalSocket::ConnectionRefusedError)
                QFile::remove(path);
            continue;
        }
        socket.write(line);
        if (!socket.waitForBytesWritten(timeoutMs))
            continue;
        while (!socket.canReadLine() && socket.waitForReadyRead(timeoutMs)) {
        }
        if (socket.canReadLine() && socket.readLine(256).trimmed() == TakenAnswer)
            ++taken;
        socket.disconnectFromServer();
    }
    return taken;
}

bool TControlChannel::Listen(const QString& program, qint64 pid)
{
    const QString path = SocketPath(program, pid);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A socket left by a viewer of an earlier process with the same id.
    QLocalServer::removeServer(path);
    return FServer->listen(path);
}

QString TControlChannel::ServerName() const
{
    return FServer->fullServerName();
}

void TControlChannel::acceptConnections()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLines(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readLines(socket);
    }
}

void TControlChannel::readLines(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        QByteArray line = socket->readLine(MaxLineLength + 2);
        if (!line.endsWith('\n')) {
            // Longer than any command may be: the connection is dropped, nothing of it acts.
            socket->abort();
            return;
        }
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const auto message = ParseLine(line);
        const bool taken = message && (!Accepts || Accepts(*message));
        socket->write((taken ? TakenAnswer : NotTakenAnswer) + '\n');
        if (taken)
            emit MessageReceived(*message);
    }
    if (socket->bytesAvailable() > MaxLineLength)
        socket->abort();
}

} // namespace helpviewer
