// Hands addresses of pages and buttons to the desktop: web and mail addresses at once, others after a question.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace helpviewer {

// Whether an address opens without asking: http, https and mailto, in any case.
bool IsSafeAddress(const QString& address);
// A question whose answer No is what Enter gives; true for Yes. Lines hold "%s" for the texts in turn.
bool AskDefaultNo(const QString& title, const QStringList& lines, const QStringList& texts);
// Opens the address; an address of another kind opens only when the reader says Yes (No is the default).
void OpenAddress(const QString& address);
// The desktop's opener; tests replace it.
extern std::function<bool(const QUrl&)> ShellOpener;

} // namespace helpviewer
