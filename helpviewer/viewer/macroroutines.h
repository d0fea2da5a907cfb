// The routines of the macros that act on the viewer: windows, menus, markers, conditions, splash and programs.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace helpviewer {

// Binds every routine to the program's macro table; running it again binds the same routines anew.
void BindMacroRoutines();

// A menu state text: "ENABLED" 0, "DISABLED"/"GRAYED" 3, "CHECKED" 8, "SEPERATOR" 2048 or a number; after a "|"
// only the second half counts.
int MenuStateText(const QString& text);
// A show command text (SW_… words or a number; 5 when empty or unknown). Programs started here take no show
// command; the text is read so a bad one cannot change what else the call does.
int ShowCommandText(const QString& text);
// The arguments the control panel call would get.
QString ControlPanelArguments(const QString& applet, const QString& page, const QString& tab);

// Starts a program without a shell; tests replace it.
extern std::function<bool(const QString& program, const QStringList& arguments)> ProgramStarter;
// The background colour text of pop-ups shown from now on (empty: the style's own).
QString& PopupBackColor();

} // namespace helpviewer
