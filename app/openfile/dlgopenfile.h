// The open-file dialog: chooses the layout file to open, starting in the folder used last.
#pragma once

#include <QString>

class QIODevice;
class QWidget;

class TDlgOpenFile {
public:
    // Runs the dialog; 6 with the chosen file in FileName, 2 when it was left without one. NoLayout: no layout is
    // open; StartMode: the dialog of the program's start; TemplateFolder and Stream serve the online templates.
    static int Execute(bool NoLayout, bool StartMode, const QString& TemplateFolder, QIODevice* Stream,
                       QString& FileName, QWidget* Parent = nullptr);
};
