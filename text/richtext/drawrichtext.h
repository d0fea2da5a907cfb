// Rich text samples drawn straight onto a canvas: an RTF text laid out in a device rectangle, as font dialogs show it.
#pragma once

#include "platform/wintypes.h"

#include <QString>

class QPainter;

// The rectangle in twips, by integer arithmetic (multiply, then divide truncating) at the given resolution.
TRect RichTextTwipsRect(const TRect& rect, int dpiX, int dpiY);
// Moves the twips rectangle for text Height twips high: VAlign 1 centres it (the rectangle becomes as high as
// the text), 2 puts it at the bottom, any other value leaves it.
void AlignRichTextRect(TRect& twips, int height, int VAlign);

// Draws the RTF text into Rect (device units of the canvas) and returns the height of what was drawn, in the
// same units. Only whole lines that fit are drawn. Resolution 0 takes the canvas's own resolution; any other
// value is the resolution of the target the rectangle is given in. VAlign 0 top, 1 centre, 2 bottom.
int DrawRichText(QPainter* Canvas, const QString& RTF, const TRect& Rect, int VAlign, int Resolution);
