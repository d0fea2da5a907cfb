// The screen's logical resolution, which scaling code reads and tests may set.
#pragma once

// Dots per inch of the screen as the program's units see it; 96 unless set.
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int dpi);
