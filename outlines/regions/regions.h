// Region wrapper: an integer device region built from rectangles, ellipses, polygons and paths, for hit testing.
#pragma once

#include "platform/wintypes.h"

#include <QPainterPath>
#include <QPoint>
#include <QRegion>

#include <vector>

class QBrush;
class QPainter;

using TRects = std::vector<TRect>;

// Kinds of a combined region, as the platform reports them.
enum TRegionKind { rkError = 0, rkNullRegion = 1, rkSimpleRegion = 2, rkComplexRegion = 3 };
// Polygon fill modes.
constexpr int RgnAlternate = 1;
constexpr int RgnWinding = 2;

// Rectangles leave out their right and bottom edge, as device regions do. Every live region is
// listed in RegionList(); those still alive at program end are freed then.
class TRegion {
public:
    TRegion(int Left, int Top, int Right, int Bottom);
    explicit TRegion(const TRect& RgnRect);
    explicit TRegion(const TRegion* Region);
    ~TRegion();
    TRegion(const TRegion&) = delete;
    TRegion& operator=(const TRegion&) = delete;

    // The clip of the painter; empty when it clips nothing.
    static TRegion* CreateCurrentClipRgn(const QPainter* DC);
    static TRegion* CreateElliptic(int Left, int Top, int Right, int Bottom);
    static TRegion* CreateElliptic(const TRect& RgnRect);
    // The area of a closed device path (see GPPathToDCPath).
    static TRegion* CreateFormPath(const QPainterPath& DCPath);
    static TRegion* CreatePolygon(const std::vector<QPoint>& Points, int FillMode);
    static TRegion* CreatePolyPolygon(const std::vector<QPoint>& Points, const std::vector<int>& PolyCounts,
                                      int FillMode);
    // Rect turned about CenterPos by Angle tenths of a degree, clockwise on screen.
    static TRegion* CreateRotateRect(const TRect& Rect, const QPoint& CenterPos, int Angle);
    static TRegion* CreateRoundRect(int Left, int Top, int Right, int Bottom, int EllipseWidth, int EllipseHeight);
    static TRegion* CreateRoundRect(const TRect& RgnRect, int EllipseWidth, int EllipseHeight);

    const QRegion& Handle() const { return FHandle; }
    TRect Bounds() const;

    // Combinations give the kind of the result; a missing region argument gives rkError.
    int Assign(const TRegion* Region);
    int CombineAnd(const TRegion* Region);
    int CombineAnd(const TRect& Rect);
    int CombineDiff(const TRegion* Region);
    int CombineDiff(const TRect& Rect);
    int CombineOr(const TRegion* Region);
    int CombineOr(const TRect& Rect);
    int CombineXor(const TRegion* Region);
    int CombineXor(const TRect& Rect);

    // Painting on a canvas (a painter on an image or a widget), in device pixels.
    void Fill(QPainter* Canvas) const;
    void Fill(QPainter* Canvas, const QBrush& Brush) const;
    // The border inside the region, Width pixels on vertical and Height on horizontal edges.
    void Frame(QPainter* Canvas, int Width, int Height) const;
    void Frame(QPainter* Canvas, const QBrush& Brush, int Width, int Height) const;
    void Paint(QPainter* Canvas) const;
    void Invert(QPainter* Canvas) const;
    void StrokeAndFill(QPainter* Canvas) const;
    void Offset(int X, int Y);

    void GetRects(TRects& Rects) const;
    bool IsEqual(const TRegion* Region) const;
    // Region lies wholly inside this one.
    bool IsInner(const TRegion* Region) const;
    // Region and this one share no area.
    bool IsOuter(const TRegion* Region) const;
    bool PointIsInside(const QPoint& Point) const;
    bool PointIsInside(int X, int Y) const;
    // Some part of Rect lies in the region.
    bool RectIsInside(const TRect& Rect) const;

private:
    explicit TRegion(QRegion handle);
    int kind() const;

    QRegion FHandle;
};

// Every region alive, in the order of creation; the list does not own them.
const std::vector<TRegion*>& RegionList();
// Frees the regions still alive, whose owners must be gone.
void FreeRegionList();
