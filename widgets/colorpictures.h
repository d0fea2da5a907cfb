// Pictures of the colour chooser drawn in code: the pipette and "no colour" images and the cross and pipette cursors.
#pragma once

#include <QCursor>
#include <QImage>

// A pipette, tip at the bottom left, as a Size × Size image.
QImage PipetteImage(int Size);
// A colour field struck through in red: the "no colour" choice.
QImage NoColorImage(int Size);
// Cursor 106: a thin cross for picking on the colour circle.
QCursor EditCrossCursor();
// Cursor 107: the pipette, hot spot at its tip.
QCursor PipetteCursor();
