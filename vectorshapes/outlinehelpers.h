// Point helpers of the outline geometry and the preset builders, pixel-stepped lines, preset names.
#pragma once

#include "platform/gdiplus/gppath.h"

#include <QString>

class TGPPolyBasisPart;

inline TGPPointF GpPt(float x, float y)
{
    return TGPPointF(x, y);
}
TGPPointF GpMidPoint(const TGPPointF& p1, const TGPPointF& p2);
// Midpoint of the part's start and end point; the control points play no part.
TGPPointF PartMidPoint(const TGPPolyBasisPart& part);
TGPPointF GpLerpPoint(float x1, float y1, float x2, float y2, float t);
// The point (x + rx, y) turned about (x + rx, y + ry) by angleDeg; with -45 the middle of a quarter arc.
TGPPointF RotatedCornerPoint(float x, float y, float rx, float ry, float angleDeg);

// One polyline whose vertices lie one unit apart along x (along y for a vertical line), so that a
// later warp bends it. The last vertex lies on or before the end point; a fractional rest is left out.
void AddPixelLine(TGPGraphicsPath& path, float x1, float y1, float x2, float y2);
// AddPixelLine from each point to the next; closed with more than two points also back to the first.
void AddPixelLines(TGPGraphicsPath& path, const TGPPointF* points, int count, bool closed);

// Display name of a preset form: none is given to any form.
QString GetClipFormName(int clipForm);
