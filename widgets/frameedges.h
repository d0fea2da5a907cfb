// A scroll area's frame kept whole on screens with a fractional device pixel ratio.
#pragma once

class QAbstractScrollArea;

// At a ratio such as 1.5 the frame falls on fractions of device pixels: an edge lands half on one column and half
// on the next, too faint to see, or under the viewport and scroll bars, which round over it. This draws each edge
// once more, a whole device pixel in the style's colour, above the area's children (only at fractional ratios; at
// whole ratios every edge lies on whole pixels).
void KeepFrameEdgesWhole(QAbstractScrollArea* Area);
