// The user colour list: the colours last confirmed in the colour chooser, newest first, kept in the colour-set file.
#pragma once

#include "platform/wintypes.h"

#include <QList>
#include <QString>

class TReader;
class TWriter;

using TUserColors = QList<TARGB>;

// The chooser keeps at most this many; a longer list read from a file stays as it is.
constexpr int MaxUserColors = 60;

// Black, the twelve full hues from red in steps of 30 degrees, white.
const TUserColors& DefaultUserColors();

// The program-wide list, loaded from the colour-set file on first use.
TUserColors& UserColors();

// The count, then each colour as an integer (the 32-bit value taken as signed). The layout file carries the same.
// Reading replaces the list only when the whole sequence could be read; a damaged one raises EReadError and leaves
// the list as it was.
void ReadColorSet(TReader& Reader);
void WriteColorSet(TWriter& Writer);

// The local application data folder + the program's name + ".clrs".
QString ColorSetFileName();
// Loads the list from the colour-set file, or the defaults when there is none. A file that cannot be read whole is
// renamed to the same name + ".bad" (for a look later) and the defaults are used, so the program always starts.
void LoadColorSet();
// Writes the list; the previous file is replaced only by a complete new one. Raises EFCreateError or EWriteError
// when it cannot be written.
void SaveColorSet();

// A confirmed colour: moved to the front when present, else put in front, dropping the oldest beyond the maximum.
void AddUserColor(TARGB Color);

// The program's end: the list is saved; a failure is told to the user (or logged) and raises nothing.
void DoneUserColors();
