// The choosers the image-source dialog reaches in the main program: picture file, gallery and folder.
#pragma once

class QWidget;

// Installs them for the program's run; MainWindow parents their windows.
void InstallImageSourceChoosers(QWidget* MainWindow);
