// What the program sets up before its main window and takes down after it: resource pictures, picture kinds, the
// zoom thread, the question for missing graphic fonts, and the user colours saved at the end.
#pragma once

#include <QStringList>

// The program's whole start before its windows, in the order its parts depend on each other: basics, screen
// density, stored values, fill folders, program values, printer, field and panel services, then the services below.
void StartProgram(const QStringList& Arguments);
// Its end after the main window is gone, in reverse order.
void EndProgram();

// Called once by the program block before the main window is made.
void StartProgramServices();
// Called once after the main window is gone: the zoom thread first, then the rest in reverse order.
void EndProgramServices();
