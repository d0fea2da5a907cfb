// The viewer's command line: help file, calling program, start context and start keyword.
#pragma once

#include <QString>
#include <QStringList>

namespace helpviewer {

struct TViewerParams {
    QString HelpFile;   // "-file="
    QString ParentProg; // "-prog="
    int Context = -1;   // "-context=": -1 when absent or no number
    QString Keyword;    // "-keyword="

    // Reads the arguments after the program path; option names in any case, values as typed.
    static TViewerParams FromArguments(const QStringList& arguments);
    // The value of the first argument beginning with Option (case ignored); MaxLength < 0 keeps it whole.
    static QString OptionValue(const QStringList& arguments, const QString& option, int maxLength = 256);
    // A context number of 1 or more; 0 and below count as none.
    bool HasContext() const { return Context >= 1; }
};

} // namespace helpviewer
