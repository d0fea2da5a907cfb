// The help viewer's socket path, command line encoding and value quoting, shared by the viewer and its callers.
#include "foundation/viewerchannel.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

// Names the socket over which a program reaches its help viewer and turns commands into JSON lines
// and back. The path joins the channel folder, the cleaned program name and the viewer's process
// id; the folder is only named here, not created. ViewerMessageLine writes what ParseViewerLine
// accepts, so a new field has to be added to both. The quoting pair serves values on the command
// line, not the JSON.
QString ViewerChannelFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("ttxviewer"));
}

QString ViewerChannelName(const QString& Program)
{
    QString name = Program;
    // A slash would lead the path into another folder. "My App/2" becomes "My_App_2".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return name;
}

QString ViewerSocketPath(const QString& Program, qint64 Pid)
{
    // The cleaned name holds no "%", so the second arg cannot hit a place mark inside it.
    return QDir(ViewerChannelFolder()).filePath(QStringLiteral("%1-%2").arg(ViewerChannelName(Program)).arg(Pid));
}

QByteArray ViewerMessageLine(const TViewerMessage& Message)
{
    QJsonObject object{{QStringLiteral("command"), Message.Command}};
    if (Message.Command == vcShowContext)
        object.insert(QStringLiteral("context"), Message.Context);
    else if (Message.Command == vcShowKeyword)
        object.insert(QStringLiteral("keyword"), Message.Keyword);
    if (!Message.File.isEmpty())
        object.insert(QStringLiteral("file"), Message.File);
    // Compact output has no line breaks, and those inside texts are escaped, so a message stays
    // one line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

namespace {

// A JSON number that is a whole int.
bool viewerWholeNumber(const QJsonValue& Value)
{
    // toInt gives 0 for fractions and numbers beyond int: 1.5 is compared with 0 and fails, while
    // a real 0 passes.
    return Value.isDouble() && Value.toDouble() == double(Value.toInt());
}

} // namespace

std::optional<TViewerMessage> ParseViewerLine(const QByteArray& Line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(Line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue command = object.value(QStringLiteral("command"));
    if (!viewerWholeNumber(command))
        return std::nullopt;
    TViewerMessage message;
    message.Command = command.toInt();
    // Other command numbers pass without a value of their own.
    if (message.Command == vcShowContext) {
        const QJsonValue context = object.value(QStringLiteral("context"));
        if (!viewerWholeNumber(context))
            return std::nullopt;
        message.Context = context.toInt();
    } else if (message.Command == vcShowKeyword) {
        const QJsonValue keyword = object.value(QStringLiteral("keyword"));
        if (!keyword.isString())
            return std::nullopt;
        message.Keyword = keyword.toString();
    }
    const QJsonValue file = object.value(QStringLiteral("file"));
    // A missing file is allowed and reads as empty.
    if (!file.isUndefined() && !file.isString())
        return std::nullopt;
    message.File = file.toString();
    return message;
}

QString ViewerQuoted(const QString& Value)
{
    return QLatin1Char('"') + Value + QLatin1Char('"');
}

QString ViewerUnquoted(const QString& Value)
{
    // The length test keeps a single quotation mark from counting as a pair.
    if (Value.size() >= 2 && Value.startsWith(QLatin1Char('"')) && Value.endsWith(QLatin1Char('"')))
        return Value.mid(1, Value.size() - 2);
    return Value;
}
