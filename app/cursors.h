// The program's cursors by their numbers (ScreenCursor): Qt's shapes where one fits, drawn ones for rotating and for
// the control points, a cross for the field tools.
#pragma once

#include <QCursor>

QCursor ProgramCursor(int Id);

// The platform's standard cursors and the program's hands and turning arrow that the layout window shows.
constexpr int crSizeNESW = -6;
constexpr int crSizeNS = -7;
constexpr int crSizeNWSE = -8;
constexpr int crSizeWE = -9;
constexpr int crDrag = -12;
constexpr int crHandPoint = -21;
constexpr int crSizeAll = -22;
constexpr int CR_HANDZU = 98;
constexpr int CR_HAND = 99;
constexpr int CR_ROTATE = 101;
