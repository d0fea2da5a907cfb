// The program's resource pictures: drawn by the program, registered under their resource names and numbers.
#pragma once

// The welcome picture's resource number.
constexpr int WelcomePictureResID = 105;

// Registers every picture below; each is drawn on first use.
void RegisterProgramResources();
