// The viewer's command line: help file, calling program, start context and start keyword.
#include "helpviewer/viewer/startparams.h"

#include "foundation/viewerchannel.h"

namespace helpviewer {

QString TViewerParams::OptionValue(const QStringList& arguments, const QString& option, int maxLength)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(option, Qt::CaseInsensitive))
            return maxLength < 0 ? argument.mid(option.size()) : argument.mid(option.size(), maxLength);
    }
    return {};
}

TViewerParams TViewerParams::FromArguments(const QStringList& arguments)
{
    TViewerParams params;
    // A path is not cut: a long one would name another file.
    // The caller quotes the file and the keyword; without a shell between the two programs the marks arrive too.
    params.HelpFile = ViewerUnquoted(OptionValue(arguments, QStringLiteral("-file="), -1));
    params.ParentProg = OptionValue(arguments, QStringLiteral("-prog="));
    bool ok = false;
    const int context = OptionValue(arguments, QStringLiteral("-context=")).trimmed().toInt(&ok);
    params.Context = ok ? context : -1;
    params.Keyword = ViewerUnquoted(OptionValue(arguments, QStringLiteral("-keyword=")));
    return params;
}

} // namespace helpviewer
