// The channel by which the calling program steers the viewer: a local socket, one JSON command per line, each
// answered by one line that says whether this viewer took it.
#pragma once

#include "foundation/viewerchannel.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace helpviewer {

// The commands and their lines are the ones the calling programs use (foundation/viewerchannel.h).
using TChannelMessage = TViewerMessage;

class TControlChannel : public QObject {
    Q_OBJECT
public:
    // A longer line is refused whole, and so is the rest of that connection.
    static constexpr qsizetype MaxLineLength = 64 * 1024;

    explicit TControlChannel(QObject* parent = nullptr);
    ~TControlChannel() override;

    // The socket path for a calling program and the viewer's process id.
    static QString SocketPath(const QString& program, qint64 pid) { return ViewerSocketPath(program, pid); }
    // Listens on that path (user-only access); false when it cannot.
    bool Listen(const QString& program, qint64 pid);
    QString ServerName() const;

    // The sockets of the running viewers of a calling program, in the channel folder.
    static QStringList RunningViewers(const QString& program);
    // Hands a command to every running viewer of the program; the number that took it. A socket nobody
    // listens on any more is removed.
    static int HandOver(const QString& program, const TChannelMessage& message, int timeoutMs = 3000);

    // One command line without its line break; nothing for anything else.
    static std::optional<TChannelMessage> ParseLine(const QByteArray& line) { return ParseViewerLine(line); }
    static QByteArray MessageLine(const TChannelMessage& message) { return ViewerMessageLine(message); }

    // Whether this viewer takes a command (the answer the sender gets); none set: every command.
    std::function<bool(const TChannelMessage&)> Accepts;

signals:
    void MessageReceived(const TChannelMessage& message);

private:
    void acceptConnections();
    void readLines(QLocalSocket* socket);

    QLocalServer* FServer;
};

} // namespace helpviewer
