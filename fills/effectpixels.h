// Path effects of many overlapping copies or rings composed on the device's pixels: the path is rasterised once
// (its coverage, or its outline's distance from every pixel) and each copy or ring is taken from that, where
// painting each one as a path would rasterise the whole outline again. Effect text with a soft extrusion and a
// glowing outline is a dozen such paints; on screen they cost more than a frame.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <vector>

// Whether Graphics composes effects on its pixels: an image, pixmap or window of less than 300 dpi (the screen
// at any zoom) whose transform keeps circles round. Printers, PDF files, recordings and images at print
// resolution paint every copy as a path, so what is printed stays as it always was.
bool EffectsInPixels(const TGPGraphics* Graphics);
// Switches composing on pixels off for the whole program (tests compare both ways).
void AllowEffectsInPixels(bool Allow);

// One copy of a path: its offset in world units and its alpha.
struct TPathCopy {
    TGPPointF Offset;
    int Alpha = 255;
};

// Paints the filled copies of Path, in the order given, each in Color's RGB at its own alpha, over what the
// graphics holds, within its clip. False, with nothing painted, when the graphics does not compose on pixels or
// the copies would cover too large an area.
bool FillPathCopiesInPixels(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color,
                            const std::vector<TPathCopy>& Copies);
// Paints rings along Path's outline, each Widths[i] world units wide with round joins, in Color (a pen thinner
// than a device pixel draws one pixel wide, as a stroke does). False, with nothing painted, as above, and also
// when a figure of the path is open (a stroke's flat ends are no rings).
bool StrokePathRingsInPixels(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color,
                             const std::vector<float>& Widths);
