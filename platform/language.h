// The program speaks German whatever the machine is set to: numbers, dates and Qt's own dialogs and buttons.
#pragma once

// Sets the default locale to German (Germany) and loads Qt's German translation of its own dialogs and standard
// buttons, when the distribution's translations are installed. Call once after the application object exists;
// widgets made before keep the locale they were made with.
void InstallGermanLanguage();
