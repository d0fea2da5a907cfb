// Hands addresses of pages and buttons to the desktop: web and mail addresses at once, others after a question.
#include "helpviewer/viewer/shellopen.h"

#include "widgets/extdialog.h"
#include "widgets/modalresults.h"

#include <QDesktopServices>

namespace helpviewer {

std::function<bool(const QUrl&)> ShellOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

bool IsSafeAddress(const QString& address)
{
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("mailto");
}

bool AskDefaultNo(const QString& title, const QStringList& lines, const QStringList& texts)
{
    TExtDialog question;
    question.SetTitle(title);
    question.SetDialogType(mtConfirmation);
    question.SetBtnSystem({mbYes, mbNo});
    question.SetBtnDefault(2);
    question.SetInfo(lines);
    return question.ExecuteParams(texts) == mrYes;
}

void OpenAddress(const QString& address)
{
    // An empty address opens nothing, and nobody is asked about it.
    if (address.trimmed().isEmpty())
        return;
    // A page may name a program or a file: the reader decides.
    if (!IsSafeAddress(address)
        && !AskDefaultNo(
            QStringLiteral("Adresse öffnen?"),
            {QStringLiteral("Soll die Adresse"), QStringLiteral("\"%s\""), QStringLiteral("wirklich geöffnet werden?")},
            QStringList{address}))
        return;
    ShellOpener(QUrl::fromUserInput(address.trimmed()));
}

} // namespace helpviewer
