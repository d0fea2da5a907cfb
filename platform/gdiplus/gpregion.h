// Region: an area built from rectangles and paths with replace, intersect, union, xor and exclude.
#pragma once

#include "platform/gdiplus/gptypes.h"

#include <QPainterPath>

#include <vector>

class TGPGraphicsPath;
class TGPGraphics;
class TGPMatrix;

class TGPRegion {
public:
    // A new region is infinite.
    TGPRegion();
    explicit TGPRegion(const TGPRectF& rect);
    explicit TGPRegion(const TGPGraphicsPath* path);
    TGPRegion* Clone() const { return new TGPRegion(*this); }

    TStatus MakeInfinite();
    TStatus MakeEmpty();
    bool IsInfinite() const { return FInfinite; }

    TStatus Intersect(const TGPRectF& rect) { return Combine(TGPRegion(rect), CombineModeIntersect); }
    TStatus Intersect(const TGPGraphicsPath* path) { return Combine(TGPRegion(path), CombineModeIntersect); }
    TStatus Intersect(const TGPRegion* region) { return Combine(*region, CombineModeIntersect); }
    TStatus Union(const TGPRectF& rect) { return Combine(TGPRegion(rect), CombineModeUnion); }
    TStatus Union(const TGPGraphicsPath* path) { return Combine(TGPRegion(path), CombineModeUnion); }
    TStatus Union(const TGPRegion* region) { return Combine(*region, CombineModeUnion); }
    TStatus Xor(const TGPRectF& rect) { return Combine(TGPRegion(rect), CombineModeXor); }
    TStatus Xor(const TGPRegion* region) { return Combine(*region, CombineModeXor); }
    TStatus Exclude(const TGPRectF& rect) { return Combine(TGPRegion(rect), CombineModeExclude); }
    TStatus Exclude(const TGPGraphicsPath* path) { return Combine(TGPRegion(path), CombineModeExclude); }
    TStatus Exclude(const TGPRegion* region) { return Combine(*region, CombineModeExclude); }
    TStatus Complement(const TGPRegion* region) { return Combine(*region, CombineModeComplement); }
    TStatus Combine(const TGPRegion& other, TCombineMode mode);

    TStatus Translate(float dx, float dy);
    TStatus Transform(const TGPMatrix* matrix);

    // Bounds and emptiness in world units; the graphics does not change the answer here,
    // regions hold world coordinates.
    TStatus GetBounds(TGPRectF& rect, const TGPGraphics* graphics = nullptr) const;
    bool IsEmpty(const TGPGraphics* graphics = nullptr) const;
    bool IsVisible(float x, float y, const TGPGraphics* graphics = nullptr) const;
    // Number of rectangles the region breaks into under the matrix (0 for an empty region).
    int GetRegionScansCount(const TGPMatrix* matrix) const;
    // The rectangles themselves: horizontal bands from top to bottom, cut at every corner's height,
    // each band's rectangles from left to right. Bands are not joined, so rectangles stacked on
    // each other stay apart.
    TStatus GetRegionScans(const TGPMatrix* matrix, std::vector<TGPRectF>& rects) const;
    TStatus GetLastStatus() const { return Ok; }

    const QPainterPath& path() const { return FPath; }

private:
    QPainterPath FPath;
    bool FInfinite = true;
};

// GDI+'s infinite region reaches this far in every direction.
constexpr float InfiniteRegionExtent = 4194304.0f;
