// Hands addresses of pages and buttons to the desktop: web and mail addresses at once, others after a question.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace helpviewer {

// Whether an address opens without asking: http, https and mailto, in any case.
bool IsSafeAddress(const QString& address);
// Opens the address; an address of another kind opens only when the reader says Yes (No is the default).
void OpenAddress(const QString& address);
// The desktop's opener; tests replace it.
extern std::function<bool(const QUrl&)> ShellOpener;

} // namespace helpviewer
