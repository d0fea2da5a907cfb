// A scroll area's frame kept whole on screens with a fractional device pixel ratio.
#pragma once

class QAbstractScrollArea;

// At a ratio such as 1.5 the viewport and scroll bars, rounded to device pixels, can cover the frame's last
// column or row, so the area loses its right or bottom edge. This draws the frame once more above the area's
// children (only at fractional ratios; at whole ratios nothing covers it).
void KeepFrameEdgesWhole(QAbstractScrollArea* Area);
