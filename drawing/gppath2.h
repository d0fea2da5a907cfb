// Extended path with the program's figures (octagons, rounded rectangles, ovals, capsules) and free path helpers.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <QPainterPath>

class TGPGraphicsPath2 : public TGPGraphicsPath {
public:
    explicit TGPGraphicsPath2(TFillMode fillMode = FillModeAlternate) : TGPGraphicsPath(fillMode) {}
    explicit TGPGraphicsPath2(const TGPGraphicsPath& path) : TGPGraphicsPath(path) {}
    TGPGraphicsPath2* Clone() const { return new TGPGraphicsPath2(*this); }

    using TGPGraphicsPath::AddRoundRect;

    // Eight corners with the corners cut by dx and dy; cuts beyond half a side meet in the middle.
    TStatus AddOctagon(const TGPRectF& rect);
    TStatus AddOctagon(float x, float y, float width, float height);
    TStatus AddOctagon(const TGPRectF& rect, float deltaX, float deltaY);
    TStatus AddOctagon(float x, float y, float width, float height, float deltaX, float deltaY);
    // A rectangle rounded by half its shorter side.
    TStatus AddOval(const TGPRectF& rect);
    TStatus AddOval(float x, float y, float width, float height);
    // Radii of a tenth of the shorter side, or the given ones.
    TStatus AddRoundRect(const TGPRectF& rect);
    TStatus AddRoundRect(float x, float y, float width, float height);
    TStatus AddRoundRect(float x, float y, float width, float height, float roundW, float roundH);
    // A barrel: straight sides with flat half-ellipse lids on the shorter ends.
    TStatus AddTon(const TGPRectF& rect);
    TStatus AddTon(float x, float y, float width, float height);
};

// A closed rounded-rectangle figure starting at the middle of the bottom edge.
TStatus AddRoundRectPath(TGPGraphicsPath* path, const TGPRectF& rect, float rx, float ry);
TStatus AddRoundRectPath(TGPGraphicsPath* path, const TGPRect& rect, int rx, int ry);
// Scales the path so that its bounds grow by amount on every side about their centre.
TStatus InflatePathBy(TGPGraphicsPath* path, float amount);
TGPRectF GetPathOutlineBounds(const TGPGraphicsPath* path);
// The outer (inner = false) or inner contour of the path widened to width.
void ExtractWidenedContour(const TGPGraphicsPath* source, TGPGraphicsPath* dest, float width, bool inner);
// First = true: the outer contour; false: the inner one, or the outer when there is no inner.
void ExtractWidenedSubpath(const TGPGraphicsPath* source, TGPGraphicsPath* dest, float width, bool first);
TStatus DrawPathOnBitmap(TGPBitmap* bitmap, const TGPPen* pen, const TGPGraphicsPath* path);
// The path in whole device units, as a device-context path for clipping and region work.
QPainterPath GPPathToDCPath(const TGPGraphicsPath* path);
