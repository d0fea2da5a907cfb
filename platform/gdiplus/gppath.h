// Graphics path in GDI+ form: points with type bytes, figures that connect, markers, fill mode.
#pragma once

#include "platform/gdiplus/gptypes.h"
#include "platform/wintypes.h"

#include <QPainterPath>

#include <vector>

class QString;
class TGPFontFamily;
class TGPMatrix;
class TGPPen;
class TGPStringFormat;

// Cardinal splines: control points lie at this factor × tension × the chord of the neighbours.
constexpr float CardinalTensionFactor = 0.3f;

class TGPGraphicsPath {
public:
    explicit TGPGraphicsPath(TFillMode fillMode = FillModeAlternate);
    TGPGraphicsPath(const TGPPointF* points, const uint8_t* types, int count, TFillMode fillMode = FillModeAlternate);
    TGPGraphicsPath(const TGPGraphicsPath&) = default;
    TGPGraphicsPath& operator=(const TGPGraphicsPath&) = default;
    virtual ~TGPGraphicsPath() = default;

    TGPGraphicsPath* Clone() const { return new TGPGraphicsPath(*this); }

    TStatus Reset();
    TFillMode GetFillMode() const { return FFillMode; }
    TStatus SetFillMode(TFillMode fillMode);

    int GetPointCount() const { return int(FPoints.size()); }
    TStatus GetPathPoints(TGPPointF* points, int count) const;
    TStatus GetPathTypes(uint8_t* types, int count) const;
    const std::vector<TGPPointF>& Points() const { return FPoints; }
    const std::vector<uint8_t>& Types() const { return FTypes; }
    TStatus GetLastPoint(TGPPointF& point) const;

    TStatus StartFigure();
    TStatus CloseFigure();
    TStatus CloseAllFigures();
    TStatus SetMarker();
    TStatus ClearMarkers();

    TStatus AddLine(float x1, float y1, float x2, float y2);
    TStatus AddLine(const TGPPointF& pt1, const TGPPointF& pt2);
    TStatus AddLines(const TGPPointF* points, int count);
    // Angles in degrees, clockwise from the positive x axis on a y-down surface; the box holds the whole ellipse.
    TStatus AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    TStatus AddArc(const TGPRectF& rect, float startAngle, float sweepAngle);
    TStatus AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4);
    TStatus AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    TStatus AddBeziers(const TGPPointF* points, int count);
    TStatus AddCurve(const TGPPointF* points, int count, float tension = 0.5f);
    TStatus AddClosedCurve(const TGPPointF* points, int count, float tension = 0.5f);
    TStatus AddRectangle(const TGPRectF& rect);
    TStatus AddRectangles(const TGPRectF* rects, int count);
    TStatus AddEllipse(float x, float y, float width, float height);
    TStatus AddEllipse(const TGPRectF& rect);
    TStatus AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
    TStatus AddPolygon(const TGPPointF* points, int count);
    TStatus AddPath(const TGPGraphicsPath* addingPath, bool connect);
    // Glyph outlines of a text in an em size of world units, placed as DrawString places them; each
    // character's figures end with a marker.
    TStatus AddString(const QString& text, int length, const TGPFontFamily* family, int style, float emSize,
                      const TGPPointF& origin, const TGPStringFormat* format);
    TStatus AddString(const QString& text, int length, const TGPFontFamily* family, int style, float emSize,
                      const TGPRectF& layoutRect, const TGPStringFormat* format);
    // Appends a Qt path as figures of this one (glyph outlines, strokes).
    TStatus AddQPainterPath(const QPainterPath& path);

    // Program additions: building relative to the last point, moves and turns.
    TStatus AddLineTo(const TGPPointF& p);
    TStatus AddLineTo(float x, float y);
    TStatus AddLineTo(const TGPPoint& p);
    TStatus AddMoveTo(const TGPPointF& p);
    TStatus AddMoveTo(float x, float y);
    TStatus AddMoveTo(const TGPPoint& p);
    TStatus AddArc90(float x, float y, float size, float startAngle);
    TStatus AddBezierTo(const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4);
    TStatus AddRoundRect(const TGPRectF& rect, float roundW, float roundH);
    TStatus AddRoundRect(const TGPRect& rect, int roundW, int roundH);
    TStatus AddRoundRect(const TRect& rect, int roundW, int roundH);
    TStatus Translate(float deltaX, float deltaY);
    TStatus RotateAt(float angle, const TGPPointF& center);
    TStatus RotateAtCenter(float angle);

    TStatus Transform(const TGPMatrix* matrix);
    // Exact bounds of the curves; with a pen grown by half its width.
    TStatus GetBounds(TGPRectF& bounds, const TGPMatrix* matrix = nullptr, const TGPPen* pen = nullptr) const;
    // With Within, curves are followed closely only where they may cross it (see FlattenBezier).
    TStatus Flatten(const TGPMatrix* matrix = nullptr, float flatness = FlatnessDefault,
                    const TGPRectF* Within = nullptr);
    TStatus Widen(const TGPPen* pen, const TGPMatrix* matrix = nullptr, float flatness = FlatnessDefault);
    TStatus Outline(const TGPMatrix* matrix = nullptr, float flatness = FlatnessDefault);
    TStatus Reverse();
    bool IsVisible(float x, float y) const;

    TStatus GetLastStatus() const { return Ok; }

    QPainterPath toQPainterPath() const;
    // Closed polygons, e.g. from Clipper or a stroker, as figures of a new path.
    static TGPGraphicsPath fromPolygons(const std::vector<std::vector<TGPPointF>>& polygons, TFillMode fillMode);

protected:
    // Begins a segment at p: a new figure starts, an open one is joined to p by a line.
    void addSegmentStart(const TGPPointF& p);
    void appendBeziers(const std::vector<TGPPointF>& points);
    void closeLast();
    int figureStartIndex() const;

private:
    std::vector<TGPPointF> FPoints;
    std::vector<uint8_t> FTypes;
    TFillMode FFillMode = FillModeAlternate;
    bool FNewFigure = true;
};

// Walks a path figure by figure or section by section between markers.
class TGPGraphicsPathIterator {
public:
    explicit TGPGraphicsPathIterator(const TGPGraphicsPath* path);

    int NextSubpath(int& startIndex, int& endIndex, bool& isClosed);
    // Replaces what dest holds with the next figure; 0 when there is none.
    int NextSubpath(TGPGraphicsPath* dest, bool& isClosed);
    int NextMarker(int& startIndex, int& endIndex);
    int NextMarker(TGPGraphicsPath* dest);
    int GetSubpathCount() const;
    int GetCount() const { return int(FPoints.size()); }
    bool HasCurve() const;
    void Rewind();

private:
    std::vector<TGPPointF> FPoints;
    std::vector<uint8_t> FTypes;
    int FSubpathPos = 0;
    int FMarkerPos = 0;
};

// Bezier points of an arc: the start point, then three points per piece of at most 90 degrees.
std::vector<TGPPointF> ArcBezierPoints(float x, float y, float width, float height, float startAngle, float sweepAngle);
// Adaptive subdivision of a cubic Bézier; appends the points after p0. With Within, a piece whose control points
// all lie on one side outside it is not divided further: its chord stands in, so a curve far larger than the
// area costs no more than one inside it.
void FlattenBezier(const TGPPointF& p0, const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3, float flatness,
                   std::vector<TGPPointF>& out, const TGPRectF* Within = nullptr);
