// Outline polygon, editor side: handles, move and resize gestures, free rotation, feedback drawing, hit tests.
#include "vectorshapes/extpolygon.h"

#include "drawing/gphelpers.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlineunit.h"

#include <optional>

namespace {

// Interactive editing of one polygon outline: it lays out and draws the handles, tells what the
// mouse hit, and runs the drag and rotation gestures. A drag works on FPathData, a preview copy of
// FPath, and the parts themselves change when the gesture is applied. The hit tests and
// StartMoveOrSize leave the mouse offset in FCorrX and FCorrY, which the later drag and drawing
// calls subtract, so a hit or start has to come first. Rotation keeps a start angle and a current
// angle, and turns the shape when it ends.
constexpr double RadToDeg = 57.29577951308232;

} // namespace

std::array<TGPRectF, 9> TGPExtPolygon::AnchorRects(const TGPRectF& bounds, float scale)
{
    const float s = 1 / scale, side = 7 * s;
    const float x = bounds.X, y = bounds.Y, w = bounds.Width, h = bounds.Height;
    // Top-left corners; the handles sit 3 screen units outside the bounds.
    const float left = x - 10 * s, centreX = x + w / 2 - 4 * s, right = x + w + 3 * s;
    const float top = y - 10 * s, centreY = y + h / 2 - 4 * s, bottom = y + h + 3 * s;
    // The position in this list is the anchor number that handleReference, HitAnchor and
    // MoveOrSizeValues use, so the order cannot change here alone: 0 is the body, 1 to 3 the top
    // row, 4 to 6 the bottom row, 7 left and 8 right.
    const TGPPointF corners[9] = {{centreX, centreY}, {left, top},     {centreX, top},  {right, top},    {left, bottom},
                                  {centreX, bottom},  {right, bottom}, {left, centreY}, {right, centreY}};
    std::array<TGPRectF, 9> anchors;
    for (size_t i = 0; i < anchors.size(); ++i)
        anchors[i] = TGPRectF(corners[i].X, corners[i].Y, side, side);
    return anchors;
}

void TGPExtPolygon::CalcAnchors(float scale)
{
    // DrawAnchors and HitAnchor read this stored copy, so it goes stale when the bounds or the
    // scale change, until this runs again.
    FAnchors = AnchorRects(FBounds, scale);
}

void TGPExtPolygon::DrawAnchors(TGPGraphics& graphics, float scale) const
{
    const float s = 1 / scale;
    for (size_t i = 1; i < FAnchors.size(); ++i) {
        // The wide white stroke goes first, so that the thin black one on top keeps a white rim
        // and shows on dark and light drawings alike.
        SetSharedPenColor(clWhite, 3 * s, DashStyleSolid);
        graphics.DrawRectangle(SharedPen(), FAnchors[i]);
        SetSharedPenColor(clBlack, s, DashStyleSolid);
        graphics.DrawRectangle(SharedPen(), FAnchors[i]);
    }
    // Entry 0, the body handle, appears as a diagonal cross instead of a square, which is why the
    // loop above starts at 1.
    const TGPRectF& body = FAnchors[0];
    SetSharedPenColor(clWhite, 2 * s, DashStyleSolid);
    graphics.DrawLine(SharedPen(), body.X, body.Y, body.Right(), body.Bottom());
    graphics.DrawLine(SharedPen(), body.Right(), body.Y, body.X, body.Bottom());
}

void TGPExtPolygon::DrawPoints(TGPGraphics& graphics, int selPart, float scale) const
{
    if (FSelMode == esmSelOne) {
        DrawAnchors(graphics, scale);
    } else if (FSelMode == esmSelEdit) {
        for (int i = 0; i < PartCount(); ++i)
            Part(i)->DrawPoints(graphics, scale, i == selPart);
    }
}

namespace {

// The point of the bounds a handle drags: corners, edge middles; none for the body.
std::optional<TGPPointF> handleReference(uint8_t anchor, const TGPRectF& b)
{
    const float cx = b.X + b.Width / 2, cy = b.Y + b.Height / 2;
    switch (anchor) {
    case 1: return TGPPointF(b.X, b.Y);
    case 2: return TGPPointF(cx, b.Y);
    case 3: return TGPPointF(b.Right(), b.Y);
    case 4: return TGPPointF(b.X, b.Bottom());
    case 5: return TGPPointF(cx, b.Bottom());
    case 6: return TGPPointF(b.Right(), b.Bottom());
    case 7: return TGPPointF(b.X, cy);
    case 8: return TGPPointF(b.Right(), cy);
    // The body (0) and the miss value 255 of HitAnchor both end here.
    default: return std::nullopt;
    }
}

} // namespace

// Keeps an edge from jumping to the mouse when a handle is gripped off centre. With X 10, Width
// 100 and anchor 8, a click at x = 115 gives 5; MoveOrSizeValues subtracts it, gets 110 and so
// starts at scale 1.
TGPPointF TGPExtPolygon::HandleCorrection(uint8_t anchor, const TGPRectF& bounds, float x, float y)
{
    if (const std::optional<TGPPointF> reference = handleReference(anchor, bounds))
        return TGPPointF(x - reference->X, y - reference->Y);
    return TGPPointF(0, 0);
}

void TGPExtPolygon::StartMoveOrSize(uint8_t anchor, float x, float y)
{
    // A non-null FPathData marks a running gesture; the move, size and drag drawing methods test
    // it before doing anything.
    FPathData = std::make_unique<TGPGraphicsPath>();
    FClickX = x;
    FClickY = y;
    // The body leaves the old correction in place, which does no harm to its drag: anchor 0 is
    // moved by the distance from the click point.
    if (handleReference(anchor, FBounds)) {
        const TGPPointF corr = HandleCorrection(anchor, FBounds, x, y);
        FCorrX = corr.X;
        FCorrY = corr.Y;
    }
}

void TGPExtPolygon::MoveOrSize(uint8_t anchor, float x, float y)
{
    if (!FPathData)
        return;
    float moveX, moveY, scaleX, scaleY;
    CalcMoveOrSize(anchor, x, y, moveX, moveY, scaleX, scaleY);
    PreviewMoveOrSize(FBounds.X, FBounds.Y, moveX, moveY, scaleX, scaleY);
}

void TGPExtPolygon::EndMoveOrSize(uint8_t anchor, float x, float y)
{
    if (!FPathData)
        return;
    float moveX, moveY, scaleX, scaleY;
    CalcMoveOrSize(anchor, x, y, moveX, moveY, scaleX, scaleY);
    // FBounds still holds the bounds from before the drag, since the preview changed FPathData
    // alone; the values therefore describe the whole drag, not its last step.
    ApplyMoveOrSize(FBounds.X, FBounds.Y, moveX, moveY, scaleX, scaleY);
}

void TGPExtPolygon::PreviewMoveOrSize(float originX, float originY, float moveX, float moveY, float scaleX,
                                      float scaleY)
{
    if (!FPathData)
        return;
    // Starting again from the untouched path stops successive mouse moves from adding up.
    if (FPath)
        *FPathData = *FPath;
    // (p − origin) · scale + move + origin for every preview point.
    const TGPMatrix matrix(scaleX, 0, 0, scaleY, originX * (1 - scaleX) + moveX, originY * (1 - scaleY) + moveY);
    // With origin 10, scale 2 and no move, the offset is -10: a point at 10 stays there and one at
    // 60 goes to 110.
    FPathData->Transform(&matrix);
}

void TGPExtPolygon::ApplyMoveOrSize(float originX, float originY, float moveX, float moveY, float scaleX, float scaleY)
{
    for (TGPPolyBasisPart* part : FParts.List())
        part->MoveAndSize(originX, originY, moveX, moveY, scaleX, scaleY);
    // Dropping the preview ends the gesture before the outline is updated from the changed parts.
    FPathData.reset();
    Update();
}

void TGPExtPolygon::Move(float deltaX, float deltaY)
{
    if (!FPathData)
        return;
    if (FPath)
        *FPathData = *FPath;
    // The deltas count from the start of the drag, because the preview was just reset to FPath.
    FPathData->Translate(deltaX, deltaY);
}

void TGPExtPolygon::EndSize()
{
    if (FPathData)
        Update();
}

void TGPExtPolygon::DrawMoveOrSize(TGPGraphics& graphics, float scale) const
{
    if (!FPathData)
        return;
    DragPen()->SetWidth(1 / scale);
    graphics.DrawPath(DragPen(), FPathData.get());
}

void TGPExtPolygon::DrawMovedPoint(TGPGraphics& graphics, int pointIdx, float x, float y, float scale) const
{
    DragPen()->SetWidth(1 / scale);
    HelperPen()->SetWidth(1 / scale);
    const TGPPointF p(x - FCorrX, y - FCorrY);
    Part(pointIdx)->DrawMoveSPoint(graphics, p);
    // A vertex is the start of one part and the end of the one before it, so both neighbours are
    // drawn to follow the dragged point.
    previousPart(pointIdx)->DrawMoveEPoint(graphics, p);
    const float side = 7 / scale;
    graphics.DrawRectangle(DragPen(), p.X - side / 2, p.Y - side / 2, side, side);
}

void TGPExtPolygon::DrawMovedCtrlPoint(TGPGraphics& graphics, int partIdx, int pointIdx, float x, float y,
                                       float scale) const
{
    DragPen()->SetWidth(1 / scale);
    HelperPen()->SetWidth(1 / scale);
    Part(partIdx)->DrawMoveCtrlPoint(graphics, pointIdx, TGPPointF(x - FCorrX, y - FCorrY), scale);
}

// ---------------------------------------------------------------------------------------------
// Free rotation

void TGPExtPolygon::repaintEditBox() const
{
    if (FParent && FParent->EditBox())
        FParent->EditBox()->InvalidateWork();
}

void TGPExtPolygon::RotateStart(float mouseX, float mouseY)
{
    FRotStart = float(PointsAngle(RectFCenter(FBounds), TGPPointF(mouseX, mouseY)) * RadToDeg);
    FRotAngle = 0;
    FRotated = true;
    repaintEditBox();
}

void TGPExtPolygon::RotateMove(float mouseX, float mouseY)
{
    // The angle is relative to where the drag began: a start at 30 degrees and a mouse now at 75
    // give 45.
    FRotAngle = float(PointsAngle(RectFCenter(FBounds), TGPPointF(mouseX, mouseY)) * RadToDeg) - FRotStart;
    repaintEditBox();
}

// The mouse position is ignored; the angle of the last RotateMove is applied, or 0 if there was
// none.
void TGPExtPolygon::RotateEnd(float, float)
{
    RotatePolygons = nullptr;
    Rotate(FRotAngle);
    FRotated = false;
    if (FParent && FParent->EditBox())
        FParent->EditBox()->SetCursorId(crOutlineDefault);
    repaintEditBox();
}

void TGPExtPolygon::DrawRotated(TGPGraphics& graphics) const
{
    // The path is handed over unrotated together with the angle, as the parts stay as they are
    // until RotateEnd.
    if (FRotated && FPath)
        DrawRotatedPaths(graphics, FBounds, FRotAngle, {FPath.get()});
}

// Turns nothing itself; it records this polygon as the single target in place of a group.
void TGPExtPolygon::Drehen()
{
    RotatePolygons = nullptr;
    RotatePolygon = this;
}

// ---------------------------------------------------------------------------------------------
// Hit tests

int TGPExtPolygon::HitPointIndex(float x, float y)
{
    for (int i = 0; i < PartCount(); ++i) {
        const TGPPolyBasisPart* part = Part(i);
        if (part->PsIsHit(x, y)) {
            // Remembers how far off the vertex the mouse was, for DrawMovedPoint; a miss leaves
            // the old offset.
            FCorrX = x - part->Ps().X;
            FCorrY = y - part->Ps().Y;
            return i;
        }
    }
    return -1;
}

int TGPExtPolygon::HitPartIndex(float x, float y) const
{
    for (int i = 0; i < PartCount(); ++i)
        if (Part(i)->IsHit(x, y))
            return i;
    return -1;
}

int TGPExtPolygon::HitCtrlPtIndex(float x, float y, int partIdx)
{
    // Accepts the -1 of a failed HitPartIndex, so the two calls can be chained.
    if (partIdx < 0)
        return -1;
    const TGPPolyBasisPart* part = Part(partIdx);
    const int index = part->HitCtrlPtIndex(x, y);
    if (index >= 0) {
        const TGPPointF ctrl = part->CtrlPoint(index);
        FCorrX = x - ctrl.X;
        FCorrY = y - ctrl.Y;
    }
    return index;
}

int TGPExtPolygon::HitCurvePartIndex(float x, float y, int partIdx) const
{
    return partIdx < 0 ? -1 : Part(partIdx)->HitCurvePartIndex(x, y);
}

bool TGPExtPolygon::HitStartOrEnd(float x, float y, int partIdx) const
{
    return partIdx >= 0 && Part(partIdx)->PsOrPeIsHit(x, y);
}

uint8_t TGPExtPolygon::HitAnchor(float x, float y) const
{
    // The body is tested first and wins where handles overlap. At scale 1 and zero width it covers
    // x - 4 to x + 3, and the left handle x - 10 to x - 3.
    for (size_t i = 0; i < FAnchors.size(); ++i)
        if (PtInRectFXY(FAnchors[i], x, y))
            return uint8_t(i);
    // Not a valid anchor number; 0 could not serve as the miss value because it means the body.
    return 255;
}

bool TGPExtPolygon::PartTypeIs(int partIdx, TGPPolyPartType partType) const
{
    return partIdx >= 0 && Part(partIdx)->PartType() == partType;
}

bool TGPExtPolygon::PartTypeIs(int partIdx, std::initializer_list<TGPPolyPartType> partTypes) const
{
    // An empty list of types gives false, as does a negative index.
    return partIdx >= 0 && std::find(partTypes.begin(), partTypes.end(), Part(partIdx)->PartType()) != partTypes.end();
}
