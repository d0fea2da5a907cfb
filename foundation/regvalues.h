// Registry values: the program-files folder read at start and the Boolean switches kept below a base key.
#pragma once

#include <QString>

// Runs once at start: reads the program-files folder and seeds the program's random generator.
void InitRegValues();
void DoneRegValues();

// The folder where programs are installed; "/opt" unless the install key names another.
QString ProgramFilesFolder();
// The key below the machine root that may hold the string value "ProgramFilesDir".
QString InstallKey();

// Reads a Boolean (a 32-bit integer value, non-zero is True) below the base key; Default when the key or an
// integer value is not there.
bool RegReadBool(const QString& SubKey, const QString& Name, bool Default);
// Writes 1 or 0; failures are ignored.
void RegWriteBool(const QString& SubKey, const QString& Name, bool Value);
