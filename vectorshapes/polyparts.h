// Outline parts: the lines, arcs, Bézier curves and cardinal curves an outline is made of.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TGPExtPolygon;
class TGPPolyBasisPart;
class TReader;
class TWriter;

// Stored as an Integer.
enum TGPPolyPartType : int { pptLine = 0, pptBezier3 = 1, pptBezier4 = 2, pptCurve = 3 };

using TPointFDynArray = std::vector<TGPPointF>;

// The most parts an outline set holds, all its polygons together, a curve counting once for each of its points:
// far more than the presets (the largest has a few hundred parts) and the user's clicks in the outline editor come
// to, which stops there. A stored outline beyond it is damage, which would take seconds to read and paint.
constexpr int MaxOutlineParts = 1000;
// What a part counts towards MaxOutlineParts.
int OutlinePartWeight(const TGPPolyBasisPart& part);

// One part of an outline, from its start point Ps to its end point Pe; the end of one part is the
// start of the next. Each part keeps its own figure in Path, rebuilt after every change of a point.
// Coordinates are the unit square of a stored outline, or the editor's drawing units while it works.
class TGPPolyBasisPart {
public:
    using TPointMap = std::function<TGPPointF(const TGPPointF&)>;

    virtual ~TGPPolyBasisPart() = default;
    TGPPolyBasisPart(const TGPPolyBasisPart&) = delete;
    TGPPolyBasisPart& operator=(const TGPPolyBasisPart&) = delete;

    // A copy of the same kind belonging to parent, or to this part's parent when parent is nullptr.
    virtual std::unique_ptr<TGPPolyBasisPart> Clone(TGPExtPolygon* parent = nullptr) const = 0;

    TGPPolyPartType PartType() const { return FType; }
    TGPExtPolygon* Parent() const { return FParent; }
    const TGPPointF& Ps() const { return FPs; }
    const TGPPointF& Pe() const { return FPe; }
    // The setters touch no other point; a curve's drawn figure follows its point list, so its ends
    // are moved with MoveSPointTo and MoveEPointTo.
    void SetPs(const TGPPointF& value);
    void SetPe(const TGPPointF& value);
    const TGPGraphicsPath& Path() const { return FPath; }

    void RebuildPath();
    // The part's figure appended to a caller's path, scaled by width × height or into outRect.
    void AddPath(TGPGraphicsPath& path, int width, int height) const;
    void AddPath(TGPGraphicsPath& path, const TGPRectF& outRect) const;

    // Transforms of every point of the part, each followed by RebuildPath (RotateSinCos excepted).
    void Normalize(float x, float y, float w, float h);
    void RotateSinCos(float cx, float cy, double sin, double cos);
    // Degrees; clockwise on screen for positive angles.
    void Rotate(float angle, float cx, float cy);
    void MoveAndSize(float offsetX, float offsetY, float moveX, float moveY, float scaleX, float scaleY);
    // Mirror about the vertical (horizontal) centre line of bounds.
    void SpiegelnHorz(const TGPRectF& bounds);
    void SpiegelnVert(const TGPRectF& bounds);
    // Every point passed through map.
    void MapPoints(const TPointMap& map);

    // Point moves, each followed by RebuildPath.
    virtual void MoveSPointTo(const TGPPointF& newPos);
    virtual void MoveEPointTo(const TGPPointF& newPos);
    virtual void MoveCtrlPointTo(int ctrlPtIdx, const TGPPointF& newPos) {}
    // The control point with that hit index (SP; SP1 for 1 and SP2 otherwise; a curve's indexed point).
    virtual TGPPointF CtrlPoint(int ctrlPtIdx) const { return FPs; }
    // Ps (Pe) moves along the ray from the centre (0.5, 0.5) to the distance 0.5 × relFromCenter.
    void ChangePS(float relFromCenter);
    void ChangePE(float relFromCenter);
    void ChangePsAndPe(const TGPPointF& ps, const TGPPointF& pe);

    // Hit tests in the part's coordinates.
    bool IsHit(float x, float y) const;
    bool PsIsHit(float x, float y) const;
    bool PsOrPeIsHit(float x, float y) const;
    virtual int HitCtrlPtIndex(float x, float y) const { return -1; }
    virtual int HitCurvePartIndex(float x, float y) const { return -1; }
    // Widens the running extent by Ps and Pe (control points are not looked at).
    void ExtendMinMax(float& minX, float& maxX, float& minY, float& maxY) const;

    // Editor feedback; sizes are divided by scale so that they stay constant on screen.
    virtual void DrawPoints(TGPGraphics& graphics, float scale, bool selected) const;
    void DrawMoveSPoint(TGPGraphics& graphics, const TGPPointF& newPos) const;
    void DrawMoveEPoint(TGPGraphics& graphics, const TGPPointF& newPos) const;
    virtual void DrawMoveCtrlPoint(TGPGraphics& graphics, int ctrlPtIdx, const TGPPointF& newPos, float scale) const {}

    // One source line of a preset builder that recreates the part; parent names the outline variable.
    virtual void GetProgText(QStringList& text, const QString& parent) const = 0;

    // The record of the part: Write from the kind on, Read after the kind.
    virtual void Read(TReader& reader);
    virtual void Write(TWriter& writer) const;

protected:
    TGPPolyBasisPart(TGPPolyPartType type, TGPExtPolygon* parent);

    // A setter's work: a changed point is stored and the figure rebuilt.
    void changePoint(TGPPointF& point, const TGPPointF& value);
    // Every point of the part, ends, control points and curve points, for the transforms.
    virtual void forEachPoint(const std::function<void(TGPPointF&)>& visit);
    // Appends the part's figure with every point passed through map.
    virtual void addFigure(TGPGraphicsPath& path, const TPointMap& map) const = 0;
    // The figure of a copy changed by edit, drawn with the drag pen.
    void drawEdited(TGPGraphics& graphics, const std::function<void(TGPPolyBasisPart&)>& edit) const;
    // A selected part's control point: a circle of diameter 7 / scale, white fill, given outline.
    static void drawCtrlCircle(TGPGraphics& graphics, const TGPPointF& center, float scale, const TGPPen& outline);
    static TGPPointF readPoint(TReader& reader);
    static void writePoint(TWriter& writer, const TGPPointF& p);

    TGPPolyPartType FType;
    TGPExtPolygon* FParent;
    TGPPointF FPs;
    TGPPointF FPe;
    TGPGraphicsPath FPath;
};

class TGPPolyLinePart : public TGPPolyBasisPart {
public:
    TGPPolyLinePart(const TGPPointF& p1, const TGPPointF& p2, TGPExtPolygon* parent);
    TGPPolyLinePart(TReader& reader, TGPExtPolygon* parent);
    std::unique_ptr<TGPPolyBasisPart> Clone(TGPExtPolygon* parent = nullptr) const override;

    void DrawPoints(TGPGraphics& graphics, float scale, bool selected) const override;
    void GetProgText(QStringList& text, const QString& parent) const override;

protected:
    void addFigure(TGPGraphicsPath& path, const TPointMap& map) const override;
};

// A quadratic arc, drawn as the cubic Bézier Ps, SP, SP, Pe.
class TGPPolyBezier3Part : public TGPPolyBasisPart {
public:
    // SP at the midpoint: a straight arc the editor can bend.
    TGPPolyBezier3Part(const TGPPointF& p1, const TGPPointF& p2, TGPExtPolygon* parent);
    TGPPolyBezier3Part(const TGPPointF& p1, const TGPPointF& sp, const TGPPointF& p2, TGPExtPolygon* parent);
    TGPPolyBezier3Part(TReader& reader, TGPExtPolygon* parent);
    std::unique_ptr<TGPPolyBasisPart> Clone(TGPExtPolygon* parent = nullptr) const override;

    const TGPPointF& SP() const { return FSP; }
    void SetSP(const TGPPointF& value);
    // SP := the midpoint of Ps and Pe moved to relFromCenter of its distance from the centre (0.5, 0.5).
    void ChangeSP(float relFromCenter);

    void MoveCtrlPointTo(int ctrlPtIdx, const TGPPointF& newPos) override;
    TGPPointF CtrlPoint(int) const override { return FSP; }
    int HitCtrlPtIndex(float x, float y) const override;
    void DrawPoints(TGPGraphics& graphics, float scale, bool selected) const override;
    void DrawMoveCtrlPoint(TGPGraphics& graphics, int ctrlPtIdx, const TGPPointF& newPos, float scale) const override;
    void GetProgText(QStringList& text, const QString& parent) const override;
    void Read(TReader& reader) override;
    void Write(TWriter& writer) const override;

protected:
    void forEachPoint(const std::function<void(TGPPointF&)>& visit) override;
    void addFigure(TGPGraphicsPath& path, const TPointMap& map) const override;

private:
    TGPPointF FSP;
};

class TGPPolyBezier4Part : public TGPPolyBasisPart {
public:
    TGPPolyBezier4Part(const TGPPointF& p1, const TGPPointF& s1, const TGPPointF& s2, const TGPPointF& p2,
                       TGPExtPolygon* parent);
    TGPPolyBezier4Part(TReader& reader, TGPExtPolygon* parent);
    std::unique_ptr<TGPPolyBasisPart> Clone(TGPExtPolygon* parent = nullptr) const override;

    const TGPPointF& SP1() const { return FSP1; }
    const TGPPointF& SP2() const { return FSP2; }
    void SetSP1(const TGPPointF& value);
    void SetSP2(const TGPPointF& value);

    void MoveCtrlPointTo(int ctrlPtIdx, const TGPPointF& newPos) override;
    TGPPointF CtrlPoint(int ctrlPtIdx) const override { return ctrlPtIdx == 1 ? FSP1 : FSP2; }
    int HitCtrlPtIndex(float x, float y) const override;
    void DrawPoints(TGPGraphics& graphics, float scale, bool selected) const override;
    void DrawMoveCtrlPoint(TGPGraphics& graphics, int ctrlPtIdx, const TGPPointF& newPos, float scale) const override;
    void GetProgText(QStringList& text, const QString& parent) const override;
    void Read(TReader& reader) override;
    void Write(TWriter& writer) const override;

protected:
    void forEachPoint(const std::function<void(TGPPointF&)>& visit) override;
    void addFigure(TGPGraphicsPath& path, const TPointMap& map) const override;

private:
    TGPPointF FSP1;
    TGPPointF FSP2;
};

// A cardinal spline (tension 0.5) through all its points; the first is Ps, the last Pe.
class TGPPolyCurvePart : public TGPPolyBasisPart {
public:
    TGPPolyCurvePart(const TGPPointF& p1, const TGPPointF& p2, TGPExtPolygon* parent);
    // At least two points.
    TGPPolyCurvePart(const TPointFDynArray& points, TGPExtPolygon* parent);
    // The points of the path flattened at flatness 2.
    TGPPolyCurvePart(const TGPGraphicsPath& fromPath, TGPExtPolygon* parent);
    TGPPolyCurvePart(TReader& reader, TGPExtPolygon* parent);
    std::unique_ptr<TGPPolyBasisPart> Clone(TGPExtPolygon* parent = nullptr) const override;

    const TPointFDynArray& CtrlPoints() const { return FPoints; }
    // Inserts (x, y) at index (1 .. N − 1 for a point inside the curve).
    void AddPoint(float x, float y, int index);
    // Removes an inner point.
    void DelPoint(int index);

    void MoveSPointTo(const TGPPointF& newPos) override;
    void MoveEPointTo(const TGPPointF& newPos) override;
    void MoveCtrlPointTo(int ctrlPtIdx, const TGPPointF& newPos) override;
    TGPPointF CtrlPoint(int ctrlPtIdx) const override { return FPoints.at(size_t(ctrlPtIdx)); }
    int HitCtrlPtIndex(float x, float y) const override;
    int HitCurvePartIndex(float x, float y) const override;
    void DrawPoints(TGPGraphics& graphics, float scale, bool selected) const override;
    void DrawMoveCtrlPoint(TGPGraphics& graphics, int ctrlPtIdx, const TGPPointF& newPos, float scale) const override;
    void GetProgText(QStringList& text, const QString& parent) const override;
    void Read(TReader& reader) override;
    void Write(TWriter& writer) const override;

protected:
    void forEachPoint(const std::function<void(TGPPointF&)>& visit) override;
    void addFigure(TGPGraphicsPath& path, const TPointMap& map) const override;

private:
    TPointFDynArray FPoints;
};

// A part of newType made from from (same ends, control points by the conversion rules); nullptr for
// a type outside the four.
std::unique_ptr<TGPPolyBasisPart> ConvertPart(const TGPPolyBasisPart& from, TGPPolyPartType newType);
// Reads one part record, kind first. A kind outside 0-3, a curve of fewer than two points or a point
// far outside any outline is a read error.
std::unique_ptr<TGPPolyBasisPart> ReadPart(TReader& reader, TGPExtPolygon* parent);
