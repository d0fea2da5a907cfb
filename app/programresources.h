// The program's resource pictures: drawn by the program, registered under their resource names and numbers.
#pragma once

// The welcome picture's resource number.
constexpr int WelcomePictureResID = 105;

// Registers every picture below; each is drawn on first use.
void RegisterProgramResources();
// Starts drawing the welcome picture on its own thread, showing the name as it is now; the welcome picture's
// resource then waits for it instead of drawing it.
void PrepareWelcomePicture();
// Waits for a welcome picture still being drawn and forgets it (the program's end).
void ForgetWelcomePicture();
