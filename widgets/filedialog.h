// Qt's own file dialog as the program shows it.
#pragma once

class QFileDialog;

// Qt's own widgets rather than the desktop's dialog (German texts, the same look everywhere), with a side bar wide
// enough for its places ("Computer", the home folder) whole when it shows, and sizes and dates written as the
// program writes them, in columns wide enough for them.
void PrepareFileDialog(QFileDialog& Dialog);
