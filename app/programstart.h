// What the program sets up before its main window and takes down after it: resource pictures, picture kinds, the
// zoom thread, the question for missing graphic fonts, and the user colours saved at the end.
#pragma once

// Called once by the program block before the main window is made.
void StartProgramServices();
// Called once after the main window is gone: the zoom thread first, then the rest in reverse order.
void EndProgramServices();
