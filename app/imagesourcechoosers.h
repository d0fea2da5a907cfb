// The choosers the image-source dialog reaches in the main program: picture file, gallery and folder.
#pragma once

// Installs them for the program's run.
void InstallImageSourceChoosers();
