// The channel by which the calling program steers the viewer: a local socket, one JSON command per line.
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

QString TControlChannel::SocketPath(const QString& program, qint64 pid)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The program name becomes part of a file name: only plain characters pass.
    QString name = program;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QDir(folder).filePath(QStringLiteral("ttxviewer/%1-%2").arg(name).arg(pid));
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
        if (const auto message = ParseLine(line))
            emit MessageReceived(*message);
    }
    if (socket->bytesAvailable() > MaxLineLength)
        socket->abort();
}

} // namespace helpviewer
