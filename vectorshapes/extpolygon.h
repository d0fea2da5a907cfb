// Outline polygon: one closed ring of parts in the unit square with its preset form, values, text
// rectangle, warp edges, path, handles and the state of a running move, resize or rotation.
#pragma once

#include "foundation/objpool.h"
#include "vectorshapes/polyparts.h"
#include "vectorshapes/shapeforms.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class QTransform;

class TGPExtPolygons;

enum TGPExtSelMode : uint8_t { esmSelNone, esmSelAll, esmSelOne, esmSelEdit };

// How the outline warps content. Stored as an Integer; a value read from a file is kept as it stands
// and any value other than the three warps counts as edkNone.
enum TGPExtDeformKind : int32_t { edkNone, edkHorz, edkVert, edkBoth };

using TIntegerDynArray = std::vector<int32_t>;

class TGPExtPolygon {
public:
    // No parent and no path, values 0.2: only the parts of a preset, for AddPath into a caller's path.
    explicit TGPExtPolygon(TGPExtShapeForm clipForm);
    // Empty polygon of the set.
    explicit TGPExtPolygon(TGPExtPolygons* parent);
    // Empty, with the four values as fractions.
    TGPExtPolygon(TGPExtPolygons* parent, float value1, float value2, float value3, float value4);
    // Four lines along relRect, clockwise from its top left.
    TGPExtPolygon(TGPExtPolygons* parent, const TGPRectF& relRect);
    // The preset of clipForm.
    TGPExtPolygon(TGPExtPolygons* parent, TGPExtShapeForm clipForm, float value1, float value2, float value3,
                  float value4);
    // The polygon record of the outline stream.
    TGPExtPolygon(TGPExtPolygons* parent, TReader& reader);
    TGPExtPolygon(TGPExtPolygons* parent, const TGPExtPolygon& source);
    ~TGPExtPolygon();
    TGPExtPolygon(const TGPExtPolygon&) = delete;
    TGPExtPolygon& operator=(const TGPExtPolygon&) = delete;

    TGPExtPolygons* Parent() const { return FParent; }
    TGPExtShapeForm ClipForm() const { return FClipForm; }
    const TObjPool<TGPPolyBasisPart>& Parts() const { return FParts; }
    TObjPool<TGPPolyBasisPart>& Parts() { return FParts; }
    int PartCount() const { return FParts.Count(); }
    // The parts as they count towards MaxOutlineParts.
    int OutlineParts() const;
    TGPPolyBasisPart* Part(int index) const { return FParts.Items(index); }
    // nullptr for a polygon made from a form alone.
    const TGPGraphicsPath* Path() const { return FPath.get(); }
    const TGPRectF& Bounds() const { return FBounds; }
    const std::array<TGPRectF, 9>& Anchors() const { return FAnchors; }
    TGPExtSelMode SelMode() const { return FSelMode; }
    void SetSelMode(TGPExtSelMode mode) { FSelMode = mode; }
    float CorrX() const { return FCorrX; }
    float CorrY() const { return FCorrY; }
    bool Rotated() const { return FRotated; }
    float RotAngle() const { return FRotAngle; }

    // Values as fractions; the setters take percent and re-shape a parametric preset.
    float Value1() const { return FValue1; }
    float Value2() const { return FValue2; }
    float Value3() const { return FValue3; }
    float Value4() const { return FValue4; }
    void SetValue1(float percent);
    void SetValue2(float percent);
    void SetValue3(float percent);
    void SetValue4(float percent);
    void SetAlterValues(float percent);
    void SetAlterValues(float percent1, float percent2, float percent3, float percent4);
    float Dellung() const { return FDellung; }
    void SetDellung(float value) { FDellung = value; }
    // True when the owning set's form offers a dent depth.
    bool HatDellung() const;

    // Stores the form, resets the inner rectangle to the unit square and builds the preset's parts.
    // The caller rebuilds the path.
    void SetClipForm(TGPExtShapeForm clipForm);
    // Re-shapes a parametric preset in place from the values; the owning set hears of it.
    void UpdateForm();
    // A stored or copied preset outline takes its form and values back, its parts unchanged, so that value
    // changes re-shape it again.
    void RestorePreset(TGPExtShapeForm clipForm, float value1, float value2, float value3, float value4);

    // Generators of the preset builders; angles in degrees from the x axis towards y (down).
    void MakeRegularPolygon(int count, float startAngle);
    void MakeStar(int count, float startAngle);
    void MakeGear(int count, float startAngle);
    void MakeSawBlade(int count, float startAngle);

    // Geometry of a handle drag and of the parametric presets.
    void CalcMoveOrSize(uint8_t anchor, float x, float y, float& moveX, float& moveY, float& scaleX, float& scaleY);
    void MakeRoundRect(bool update);
    void MakeRoundRect1(bool update);
    void MakeRoundRect2(bool update);
    void MakeInvRoundRect(bool update);
    void MakeRectHKoncav();
    void MakeRectVKoncav();
    void MakeRectKoncav();
    void MakeRectHKonvex();
    void MakeRectVKonvex();
    void MakeRectKonvex();
    void ApplyDellungPolygon();
    void ApplyDellungStar();

    // Inner (text) rectangle in unit coordinates; a width of 0 means no text.
    const TGPRectF& InnerRect() const { return FInnerRect; }
    void SetInnerRect(const TGPRectF& rect) { FInnerRect = rect; }
    void CalcInnerRect();
    // The inner rectangle grown about its centre to the largest that lies within the outline: where curved sides
    // bulge past the corners that bound it, the text takes the room there too. It stays where it is the largest.
    void WidenInnerRect();
    // Reference, shrunk about its centre as far as it takes to lie within the outline, becomes the inner rectangle.
    void FitInnerRect(const TGPRectF& reference);
    void SetInnerRectPoints(const TGPPointF& topLeft, const TGPPointF& bottomRight);
    void SetInnerRectParts(int index1, int index2);
    TGPRectF GetInnerRect(const TGPRectF& outRect) const;

    // Warp edges: indices of the parts forming each edge, in ring order.
    TGPExtDeformKind DeformKind() const { return FDeformKind; }
    void SetDeformKind(TGPExtDeformKind kind) { FDeformKind = kind; }
    const TIntegerDynArray& TLParts() const { return FTLParts; }
    const TIntegerDynArray& RLParts() const { return FRLParts; }
    const TIntegerDynArray& BLParts() const { return FBLParts; }
    const TIntegerDynArray& LLParts() const { return FLLParts; }
    void SetTLParts(TIntegerDynArray indices) { FTLParts = std::move(indices); }
    void SetRLParts(TIntegerDynArray indices) { FRLParts = std::move(indices); }
    void SetBLParts(TIntegerDynArray indices) { FBLParts = std::move(indices); }
    void SetLLParts(TIntegerDynArray indices) { FLLParts = std::move(indices); }
    // The edge's parts joined and moved into outRect; a new path for the caller.
    std::unique_ptr<TGPGraphicsPath> GetTLPath(const TGPRectF& outRect) const;
    std::unique_ptr<TGPGraphicsPath> GetRLPath(const TGPRectF& outRect) const;
    std::unique_ptr<TGPGraphicsPath> GetBLPath(const TGPRectF& outRect) const;
    std::unique_ptr<TGPGraphicsPath> GetLLPath(const TGPRectF& outRect) const;
    // Bends sourcePath so that outRect maps onto the outline between its edges. False (and a plain
    // copy) when the polygon does not warp or its edges cannot carry a warp.
    bool DeformPath(const TGPRectF& outRect, const TGPGraphicsPath& sourcePath, TGPGraphicsPath& outPath) const;

    // Paths.
    void Update();
    void UpdatePath(float scale);
    const TGPGraphicsPath* GetPath(const TGPRectF& outRect);
    std::unique_ptr<TGPGraphicsPath> GetSizedPath(int width, int height) const;
    // Every part scaled into outRect, then the figure of path closed.
    void AddPath(TGPGraphicsPath& path, const TGPRectF& outRect) const;
    // Moves path from the unit square into targetRect.
    static void MovePathTo(TGPGraphicsPath& path, const TGPRectF& targetRect);
    // The inner or outer contour of the outline widened by space, appended to the given path.
    void GetInnerPath(TGPGraphicsPath& innerPath, const TGPRectF& outRect, float space) const;
    void GetOuterPath(TGPGraphicsPath& outerPath, const TGPRectF& outRect, float space) const;
    void DrawToBitmap(TGPGraphicsPath& fillPath, int outWidth, int outHeight) const;
    void Draw(TGPGraphics& graphics, const TGPPen& pen) const;
    void SetClip(TGPGraphics& graphics) const;
    void GetProgText(QStringList& text, const QString& parent) const;

    // Building by hand (no path update, no reset of the preset form); CloseFigure updates.
    void AddLine(const TGPPointF& ps, const TGPPointF& pe);
    void AddLines(const TGPPointF* points, int pointCount, bool close);
    void AddBeziers(const TGPPointF* points, int pointCount);
    void CloseFigure();

    // Editing; each refreshes the path and turns the polygon and its set into the user form.
    void AddPoint(int partIdx, const TGPPointF& p, float scale);
    void AddCurvePoint(float x, float y, int partIdx, int index);
    bool DelCurvePoint(float x, float y, int partIdx);
    // Both keep at least three parts.
    void DelPoint(int pointIdx, float scale);
    void DeletePart(int partIdx);
    void ChangePartTo(int partIdx, TGPPolyPartType newType, float scale);
    void SplitPart(int partIdx, float posX, float posY);
    void MovePointTo(int pointIdx, float x, float y, float scale);
    void MoveCtrlPointTo(int partIdx, int pointIdx, float x, float y, float scale);

    // Transforms (the preset form stays).
    void Rotate(float angle);
    void Rotate(float angle, const TGPRectF& bounds);
    void Rotate(float angle, float cx, float cy);
    void SpiegelnHorz();
    void SpiegelnHorz(const TGPRectF& bounds);
    void SpiegelnVert();
    void SpiegelnVert(const TGPRectF& bounds);
    void MoveTo(float x, float y);
    void EndMove(float deltaX, float deltaY);

    // Handles and pointer gestures of the editor; scale is the edit box's zoom.
    // The nine handle rectangles about bounds: the body in the centre, then clockwise from the top left
    // corner as the handle numbers go; they keep their size on screen.
    static std::array<TGPRectF, 9> AnchorRects(const TGPRectF& bounds, float scale);
    // The offset of a press on a handle from the point of bounds that handle drags; none for the body.
    static TGPPointF HandleCorrection(uint8_t anchor, const TGPRectF& bounds, float x, float y);
    // The move and scale of a handle of bounds pressed at (clickX, clickY) and now at (x, y).
    static void MoveOrSizeValues(uint8_t anchor, const TGPRectF& bounds, float clickX, float clickY, float corrX,
                                 float corrY, float x, float y, float& moveX, float& moveY, float& scaleX,
                                 float& scaleY);
    // A move and resize about (originX, originY): shown on the preview of a running gesture, or applied
    // to the parts (which ends the gesture). A set's gestures use its union's origin.
    void PreviewMoveOrSize(float originX, float originY, float moveX, float moveY, float scaleX, float scaleY);
    void ApplyMoveOrSize(float originX, float originY, float moveX, float moveY, float scaleX, float scaleY);
    void CalcAnchors(float scale);
    void DrawAnchors(TGPGraphics& graphics, float scale) const;
    void DrawPoints(TGPGraphics& graphics, int selPart, float scale) const;
    void StartMoveOrSize(uint8_t anchor, float x, float y);
    void MoveOrSize(uint8_t anchor, float x, float y);
    void EndMoveOrSize(uint8_t anchor, float x, float y);
    void Move(float deltaX, float deltaY);
    void EndSize();
    void Size() {}
    // The preview of a running move or resize, nullptr when none runs.
    const TGPGraphicsPath* PathData() const { return FPathData.get(); }
    void DrawMoveOrSize(TGPGraphics& graphics, float scale) const;
    void DrawMovedPoint(TGPGraphics& graphics, int pointIdx, float x, float y, float scale) const;
    void DrawMovedCtrlPoint(TGPGraphics& graphics, int partIdx, int pointIdx, float x, float y, float scale) const;
    void RotateStart(float mouseX, float mouseY);
    void RotateMove(float mouseX, float mouseY);
    void RotateEnd(float mouseX, float mouseY);
    void DrawRotated(TGPGraphics& graphics) const;
    // Arms this polygon for free rotation.
    void Drehen();

    // Hit tests in the parts' coordinates; -1 (255 for anchors) when nothing is hit.
    int HitPointIndex(float x, float y);
    int HitPartIndex(float x, float y) const;
    int HitCtrlPtIndex(float x, float y, int partIdx);
    int HitCurvePartIndex(float x, float y, int partIdx) const;
    bool HitStartOrEnd(float x, float y, int partIdx) const;
    uint8_t HitAnchor(float x, float y) const;
    bool PartTypeIs(int partIdx, TGPPolyPartType partType) const;
    bool PartTypeIs(int partIdx, std::initializer_list<TGPPolyPartType> partTypes) const;

    // Copies values, dent, inner rectangle, warp data and parts; the preset form is not copied.
    void Copy(const TGPExtPolygon& source);
    void Read(TReader& reader);
    void Write(TWriter& writer) const;

    // Preset builders, one per single form; forms without one of their own get BuildRectangle.
    void BuildRectangle();

private:
    TGPExtPolygon(TGPExtPolygons* parent, bool withPath);
    // A changed point or part: neither the polygon nor its set counts as a preset any longer.
    void becomeUserForm();
    // Stores the values (fractions) and re-shapes the preset where its outline lies.
    void changeValues(float value1, float value2, float value3, float value4);
    // The outline the preset has at the polygon's values, in the unit square.
    std::unique_ptr<TGPExtPolygon> presetAtValues() const;
    // The inner rectangle after a dent: the preset's own, shrunk as far as the dented sides ask.
    void keepInnerRectWithinDents();
    // The rounded or cut rectangle at the values, put where placement takes the unit square.
    void rebuildPlaced(const QTransform& placement);
    TGPPolyBasisPart* previousPart(int index) const;
    // Whether the set (or this polygon alone) may grow by a part or a point; the editor stops at MaxOutlineParts.
    bool roomForPart() const;
    // Parts inserted or deleted: the warp edges keep naming the same parts.
    void insertPart(int index, std::unique_ptr<TGPPolyBasisPart> part);
    void deletePart(int index);
    std::unique_ptr<TGPGraphicsPath> edgePath(const TIntegerDynArray& parts, const TGPRectF& outRect) const;
    TGPPolyBezier3Part* arcPart(int index) const;
    void setArcControl(int index, const TGPPointF& sp);
    void repaintEditBox() const;
    float parentScale() const;
    // Text rectangle of a rounded rectangle from the largest corner radius at each side.
    void setRoundedInnerRect(float left, float top, float right, float bottom);

    TGPExtPolygons* FParent = nullptr;
    TGPExtShapeForm FClipForm = esfUserForm;
    TObjPool<TGPPolyBasisPart> FParts{true, false};
    std::unique_ptr<TGPGraphicsPath> FPath;
    TGPRectF FBounds;
    TGPRectF FInnerRect;
    std::array<TGPRectF, 9> FAnchors{};
    float FValue1 = 0, FValue2 = 0, FValue3 = 0, FValue4 = 0;
    float FDellung = 0;
    TGPExtSelMode FSelMode = esmSelNone;
    float FClickX = 0, FClickY = 0;
    float FCorrX = 0, FCorrY = 0;
    std::unique_ptr<TGPGraphicsPath> FPathData;
    bool FRotated = false;
    float FRotStart = 0, FRotAngle = 0;
    TGPExtDeformKind FDeformKind = edkNone;
    TIntegerDynArray FTLParts, FRLParts, FBLParts, FLLParts;
};
