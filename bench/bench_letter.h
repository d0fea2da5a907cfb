// The plain text of the formatted-text benchmarks: words, a variable now and then, a paragraph every ~600 characters.
#pragma once

#include <QString>

namespace benchletter {

// Length characters; CR ends a paragraph, "»Name«" is a variable.
inline QString letterText(int length)
{
    const QString words[] = {QStringLiteral("Einladung"), QStringLiteral("zum"),    QStringLiteral("Sommerfest"),
                             QStringLiteral("mit"),       QStringLiteral("Kaffee"), QStringLiteral("und"),
                             QStringLiteral("Kuchen,"),   QStringLiteral("Musik"),  QStringLiteral("Tanz-Abend"),
                             QStringLiteral("bis"),       QStringLiteral("spät"),   QStringLiteral("in"),
                             QStringLiteral("die"),       QStringLiteral("Nacht.")};
    QString plain;
    for (int i = 0; plain.size() < length; ++i) {
        plain += words[i % 14];
        plain +=
            (i % 97 == 96) ? QStringLiteral("\r") : (i % 31 == 30 ? QStringLiteral(" »Name« ") : QStringLiteral(" "));
    }
    plain.truncate(length);
    return plain;
}

} // namespace benchletter
