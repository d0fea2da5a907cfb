// The program's cursors by their numbers (ScreenCursor): Qt's shapes where one fits, drawn ones for rotating and for
// the control points, a cross for the field tools.
#pragma once

#include <QCursor>

QCursor ProgramCursor(int Id);
