// Star outlines of the pattern unit (concave, Christmas and rounded stars) and a point picker over a density map.
#pragma once

#include "platform/gdiplus/gptypes.h"

class QImage;
class TGPGraphicsPath;

// Point counts outside 1 .. MaxStarPoints add nothing.
constexpr int MaxStarPoints = 10000;

// Stars of N points with the outer diameter Size, turned by Angle degrees counter-clockwise (0 puts the
// first point on top); Depth is how far, in percent of the radius, the points reach in. Each adds one
// closed figure to Path.
void AddConcaveStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int N, float Size, float Angle, float Depth);
// A concave star over a second, smaller one turned by half a point, joined into one outline.
void AddXmasStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int N, float Size, float Angle, float Depth);
// Round tips and notches; Roundness scales the Bézier handles by the radius.
void AddRoundedStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int N, float Size, float Angle, float Depth,
                        float Roundness);

// A point of the grey Bitmap picked with the program's random numbers, brighter pixels more often (up to
// six tries, the sixth taken whatever its brightness); Origin.X, Origin.Y are added. An empty picture
// gives Origin's corner.
TGPPointF RandomPointInDensityMap(const QImage& Bitmap, const TGPRectF& Origin);
