// The channel by which the calling program steers the viewer: a local socket, one JSON command per line, each
// answered by one line that says whether this viewer took it.
#include "helpviewer/viewer/controlchannel.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>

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

QString channelFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("ttxviewer"));
}

// The program name becomes part of a file name: only plain characters pass.
QString plainName(const QString& program)
{
    QString name = program;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return name;
}

const QByteArray TakenAnswer = "{\"taken\": true}";
const QByteArray NotTakenAnswer = "{\"taken\": false}";

} // namespace

QString TControlChannel::SocketPath(const QString& program, qint64 pid)
{
    return QDir(channelFolder()).filePath(QStringLiteral("%1-%2").arg(plainName(program)).arg(pid));
}

QStringList TControlChannel::RunningViewers(const QString& program)
{
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(plainName(program)) +
                                     QStringLiteral("-[0-9]+$"));
    QStringList paths;
    const QDir folder(channelFolder());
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

QByteArray TControlChannel::MessageLine(const TChannelMessage& message)
{
    QJsonObject object{{QStringLiteral("command"), message.Command}};
    if (message.Command == vcShowContext)
        object.insert(QStringLiteral("context"), message.Context);
    else if (message.Command == vcShowKeyword)
        object.insert(QStringLiteral("keyword"), message.Keyword);
    if (!message.File.isEmpty())
        object.insert(QStringLiteral("file"), message.File);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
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

std::optional<TChannelMessage> TControlChannel::ParseLine(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue command = object.value(QStringLiteral("command"));
    if (!command.isDouble() || command.toDouble() != double(command.toInt()))
        return std::nullopt;
    TChannelMessage message;
    message.Command = command.toInt();
    if (message.Command == vcShowContext) {
        const QJsonValue context = object.value(QStringLiteral("context"));
        if (!context.isDouble() || context.toDouble() != double(context.toInt()))
            return std::nullopt;
        message.Context = context.toInt();
    } else if (message.Command == vcShowKeyword) {
        const QJsonValue keyword = object.value(QStringLiteral("keyword"));
        if (!keyword.isString())
            return std::nullopt;
        message.Keyword = keyword.toString();
    }
    const QJsonValue file = object.value(QStringLiteral("file"));
    if (!file.isUndefined() && !file.isString())
        return std::nullopt;
    message.File = file.toString();
    return message;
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
