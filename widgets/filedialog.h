// Qt's own file dialog as the program shows it.
#pragma once

class QFileDialog;

// Qt's own widgets rather than the desktop's dialog (German texts, the same look everywhere), with a side bar as wide
// as its places ("Computer", the home folder) when it shows, whatever width an earlier dialog left, and sizes and
// dates written as the program writes them, in columns wide enough for them.
void PrepareFileDialog(QFileDialog& Dialog);
