// The channel by which the calling program steers the viewer: a local socket, one JSON command per line, each
// answered by one line that says whether this viewer took it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace helpviewer {

// The command numbers the calling program sends.
// Any other number only brings the viewer to the front.
enum TViewerCommand { vcShowContext = 1, vcClose = 2, vcActivate = 7, vcShowKeyword = 258 };

struct TChannelMessage {
    int Command = 0;
    int Context = 0;
    QString Keyword;
    QString File; // the help file the command is meant for; empty: any
};

class TControlChannel : public QObject {
    Q_OBJECT
public:
    // A longer line is refused whole, and so is the rest of that connection.
    static constexpr qsizetype MaxLineLength = 64 * 1024;

    explicit TControlChannel(QObject* parent = nullptr);
    ~TControlChannel() override;

    // The socket path for a calling program and the viewer's process id: the folder "ttxviewer" of the user's
    // runtime folder, the file named by both, so a command reaches only the viewer that program started.
    static QString SocketPath(const QString& program, qint64 pid);
    // Listens on that path (user-only access); false when it cannot.
    bool Listen(const QString& program, qint64 pid);
    QString ServerName() const;

    // The sockets of the running viewers of a calling program, in the channel folder.
    static QStringList RunningViewers(const QString& program);
    // Hands a command to every running viewer of the program; the number that took it. A socket nobody
    // listens on any more is removed.
    static int HandOver(const QString& program, const TChannelMessage& message, int timeoutMs = 3000);

    // One line without its line break: {"command": 1, "context": 17}, {"command": 2},
    // {"command": 258, "keyword": "Name"}, each optionally with "file": "path". Nothing for anything else.
    static std::optional<TChannelMessage> ParseLine(const QByteArray& line);
    static QByteArray MessageLine(const TChannelMessage& message);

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
