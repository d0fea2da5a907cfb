// What the card designer and the help viewer agree on to talk: the viewer's socket path, the command numbers, the
// JSON line of one command and the quoting of command-line values.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The command numbers the calling program sends. Any other number only brings the viewer to the front.
enum TViewerCommand { vcShowContext = 1, vcClose = 2, vcActivate = 7, vcShowKeyword = 258 };

struct TViewerMessage {
    int Command = 0;
    int Context = 0;
    QString Keyword;
    QString File; // the help file the command is meant for; empty: any
};

// The folder of the viewers' sockets: "ttxviewer" in the user's runtime folder (the temporary folder without one).
QString ViewerChannelFolder();
// The calling program's name as it appears in a socket's file name: only plain characters pass.
QString ViewerChannelName(const QString& Program);
// The socket of the viewer with that process id started by the program, so a command reaches only that viewer.
QString ViewerSocketPath(const QString& Program, qint64 Pid);

// One line without its line break: {"command": 1, "context": 17}, {"command": 2},
// {"command": 258, "keyword": "Name"}, each optionally with "file": "path".
QByteArray ViewerMessageLine(const TViewerMessage& Message);
// The command of such a line; nothing for anything else.
std::optional<TViewerMessage> ParseViewerLine(const QByteArray& Line);

// The viewer's answer line: whether it took the command.
inline constexpr const char* ViewerTakenAnswer = "{\"taken\": true}";
inline constexpr const char* ViewerNotTakenAnswer = "{\"taken\": false}";

// The caller puts the help file and the keyword between straight double quotation marks; the viewer takes one
// such pair off again (an unquoted value stays as it is).
QString ViewerQuoted(const QString& Value);
QString ViewerUnquoted(const QString& Value);
