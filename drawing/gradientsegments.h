// A strip of horizontal gradient segments, each blending one colour of a cyclic list into the next.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <QRect>
#include <QRectF>

#include <vector>

class QPainter;

// Count segments side by side across Rect, each Rect.width() / Count wide; segment k runs from entry i to entry
// i + 1 of Colors (cyclic), i starting at Start and advancing by one per segment. Nothing without colours.
void DrawGradientSegments(QPainter& Canvas, const QRectF& Rect, const std::vector<TARGB>& Colors, int Start, int Count);
// The large chequerboard shown behind transparent colours: grey squares of 8 pixels on white.
void FillChequerboard(QPainter& Canvas, const QRect& Rect);
