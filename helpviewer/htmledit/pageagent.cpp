// The page agent's scripts: the browse layer every page gets and the edit layer of edit mode, kept as
// resources of the library.
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/htmledit/bufferagent.h"
#include "helpviewer/htmledit/popupagent.h"

#include <QFile>

namespace helpviewer {

namespace {

QString ResourceText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

QString PageAgentScript()
{
    static const QString script = ResourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QLatin1Char('\n')
                                  + ResourceText(QStringLiteral(":/htmledit/agent.js")) + QLatin1Char('\n')
                                  + PageAgentPopupScript() + QLatin1Char('\n') + PageAgentBufferScript();
    return script;
}

QString EditRulesScript()
{
    static const QString script = ResourceText(QStringLiteral(":/htmledit/editrules.js"));
    return script;
}

QString EditAgentScript()
{
    // The edit layer keeps the rules' sheets; the formatting, insert, key and spelling layers build on the
    // edit layer's helpers, in this order, and the undo layer records what all of them change.
    static const QString script = EditRulesScript() + QLatin1Char('\n')
                                  + ResourceText(QStringLiteral(":/htmledit/editagent.js")) + QLatin1Char('\n')
                                  + ResourceText(QStringLiteral(":/htmledit/formatagent.js")) + QLatin1Char('\n')
                                  + ResourceText(QStringLiteral(":/htmledit/insertagent.js")) + QLatin1Char('\n')
                                  + ResourceText(QStringLiteral(":/htmledit/keyagent.js")) + QLatin1Char('\n')
                                  + ResourceText(QStringLiteral(":/htmledit/spellagent.js")) + QLatin1Char('\n')
                                  + ResourceText(QStringLiteral(":/htmledit/undoagent.js"));
    return script;
}

} // namespace helpviewer
