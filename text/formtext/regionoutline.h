// The outline of a region of axis-parallel rectangles as horizontal and vertical lines, without the edges stacked rectangles share.
#pragma once

#include "foundation/objpool.h"
#include "platform/gdiplus/gdiplus.h"

#include <vector>

class TGPBitmap;
class TGPGraphics;
class TGPGraphicsPath;
class TGPPen;
class TGPRegion;

enum TLineDirection : int { ldRight, ldDown, ldLeft, ldUp };

// One horizontal or vertical line with its direction.
class TLine {
public:
    TLine(float sx, float sy, float ex, float ey);
    float StartX() const { return FStartX; }
    float StartY() const { return FStartY; }
    float EndeX() const { return FEndeX; }
    float EndeY() const { return FEndeY; }
    bool Horizontal() const { return FHorizontal; }
    TLineDirection Direction() const { return FDirection; }
    void ChangeHorzLine(float sx, float ex);
    void ChangeVertLine(float sy, float ey);

private:
    float FStartX, FStartY, FEndeX, FEndeY;
    bool FHorizontal;
    TLineDirection FDirection;
};

// The lines of the rectangles added, each traced clockwise (top, right, bottom, left); where the
// bottom edge of one rectangle and the top edge of another lie at exactly the same height, only the
// parts where one reaches beyond the other remain.
class TLines {
public:
    int Count() const { return FLines.Count(); }
    const TLine* Lines(int index) const { return FLines.Items(index); }
    void Clear() { FLines.Clear(); }
    // The edges of every scan rectangle of the region, merged.
    void AddRegion(const TGPRegion* region);
    // The edges of the rectangles, merged with every line already there.
    void AddRects(const std::vector<TGPRectF>& rects);
    void DrawOutline(TGPGraphics* graphics, const TGPPen* pen) const;
    // Every line in opaque red, three wide, pointed at its end: a view of the directions.
    void DrawTestLines(TGPGraphics* graphics) const;
    // One connected outline from the first line on, scaled by the bitmap's size; uses up its lines.
    void GetPath(const TGPBitmap* bitmap, TGPGraphicsPath* path);

private:
    void AddHorzLine(float sx, float ex, float y);
    void AddVertLine(float x, float sy, float ey);
    void AddRect(const TGPRectF& rect);
    // The first rightward line behind Index at height Y that overlaps the leftward span Sx..Ex.
    int FindOverlap(int index, float sx, float ex, float y) const;
    // The first line from Index on that starts or ends at the point.
    int FindLineAt(int index, float x, float y) const;
    void MergeLines();

    TObjPool<TLine> FLines{true, false};
};

// Draws the outline of a region with the pen.
void DrawRegionOutline(TGPGraphics* graphics, const TGPPen* pen, const TGPRegion* region);
