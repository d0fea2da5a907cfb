// Outline set, editor side: pointer gestures, selection, the whole set's handles and free rotation,
// modifier-key cursors, the popup menus' commands, copy and paste, and the feedback on the work layer.
#include "vectorshapes/extpolygons.h"

#include "drawing/gphelpers.h"
#include "vectorshapes/outlineunit.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include <algorithm>

namespace {

// Degrees per radian (180 / pi); degreesFrom needs it because the polygons' Rotate calls are given
// degrees.
constexpr double EditorRadToDeg = 57.29577951308232;
constexpr uint32_t VkShift = 16;
constexpr uint32_t VkControl = 17;
// Lies outside the handle indices 0 to 8, so one uint8_t holds either a handle or "none";
// anchorCursor maps it to the default cursor.
constexpr uint8_t NoAnchor = 255;
// A click counts on a polygon within the hit pen's half width; its bounds grown by this are tested first.
constexpr float HitBoundsReach = 3;

// Items of the part menu and of the polygon menu by their place (separators included).
enum TPartMenuItem : int {
    // These places index menu->actions() in PointMenuPopup and are compared with the bound place
    // in menuCommand. Inserting or moving a menu entry shifts every place after it, so the numbers
    // here must move along.
    pmiAddPoint = 0,
    pmiDelPoint = 1,
    pmiToLine = 3,
    pmiToBezier3 = 4,
    pmiToBezier4 = 5,
    pmiToCurve = 6,
    pmiSplit = 8,
    pmiDelete = 9,
};
enum TPolygonMenuItem : int {
    // Same rule as for the part menu: the value is the action's position in the menu, and the
    // skipped numbers 2 and 6 are positions without a command.
    gmiMirrorH = 0,
    gmiMirrorV = 1,
    gmiRotateLeft = 3,
    gmiRotateRight = 4,
    gmiRotateFree = 5,
    gmiCut = 7,
    gmiCopy = 8,
    gmiPaste = 9,
    gmiDelete = 10,
};

// Index 0 is the body handle that moves; 1 to 8 resize. Handles sharing a cursor pull along the
// same axis or diagonal. NoAnchor ends in the default branch.
int anchorCursor(uint8_t anchor)
{
    switch (anchor) {
    case 0: return CR_EPMOVE;
    case 7:
    case 8: return CR_EPSIZEH;
    case 2:
    case 5: return CR_EPSIZEV;
    case 3:
    case 4: return CR_EPSIZENOSW;
    case 1:
    case 6: return CR_EPSIZENWSO;
    default: return crOutlineDefault;
    }
}

QAction* menuItem(QMenu* menu, int index)
{
    // QList::value gives a null pointer for an index outside the list. The popup handlers use the
    // result unchecked, so both menus must hold an action at every place named in the enums.
    return menu->actions().value(index);
}

// Accepts the corners in any order, so a drag may run up or to the left: from (50, 40) to (10, 70)
// gives X 10, Y 40, width 40, height 30.
TGPRectF normalizedEditorRect(int x1, int y1, int x2, int y2)
{
    return TGPRectF(float(std::min(x1, x2)), float(std::min(y1, y2)), float(std::abs(x2 - x1)),
                    float(std::abs(y2 - y1)));
}

bool nearBounds(const TGPRectF& bounds, float x, float y)
{
    // The grown edges count as inside: with bounds starting at X 10, x = 7 still passes and x = 6
    // does not.
    return x >= bounds.X - HitBoundsReach && x <= bounds.Right() + HitBoundsReach && y >= bounds.Y - HitBoundsReach
           && y <= bounds.Bottom() + HitBoundsReach;
}

// Angle from the centre of the bounds to the point. The rotation gesture uses the difference of
// two such angles, so the direction that counts as zero does not matter.
double degreesFrom(const TGPRectF& bounds, int x, int y)
{
    return PointsAngle(RectFCenter(bounds), TGPPointF(float(x), float(y))) * EditorRadToDeg;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Small services

bool TGPExtPolygons::ownsPolygon(const TGPExtPolygon* polygon) const
{
    // RotatePolygon is shared between sets, so a gesture must first check that the armed polygon
    // is in this one. Null gives false. The const_cast is there just for the lookup's parameter
    // type.
    return polygon && FPolygons.IndexOf(const_cast<TGPExtPolygon*>(polygon)) >= 0;
}

void TGPExtPolygons::repaintWork()
{
    // The edit box may be unset, as no pointer event need have come yet; the services here then do
    // nothing, and their callers need no check of their own.
    if (FEditBox)
        FEditBox->InvalidateWork();
}

void TGPExtPolygons::outlineChanged()
{
    if (!FEditBox)
        return;
    // With background clipping on, the background depends on the outline too and has to be redrawn
    // with it.
    if (FClipBkGrd)
        FEditBox->InvalidateBkGrd();
    FEditBox->InvalidateObjs();
}

void TGPExtPolygons::setCursor(int id)
{
    if (FEditBox)
        FEditBox->SetCursorId(id);
}

TGPRectF TGPExtPolygons::AllBounds() const
{
    // The first polygon with a path sets the extent instead of being merged with the zeros. Bounds
    // of 20 to 40 and 60 to 90 thus give 20 to 90, not 0 to 90. With no such polygon the result is
    // an empty rectangle at the origin.
    bool any = false;
    float left = 0, top = 0, right = 0, bottom = 0;
    for (const TGPExtPolygon* polygon : FPolygons.List()) {
        if (!polygon->Path())
            continue;
        const TGPRectF& b = polygon->Bounds();
        left = any ? std::min(left, b.X) : b.X;
        top = any ? std::min(top, b.Y) : b.Y;
        right = any ? std::max(right, b.Right()) : b.Right();
        bottom = any ? std::max(bottom, b.Bottom()) : b.Bottom();
        any = true;
    }
    return TGPRectF(left, top, right - left, bottom - top);
}

std::array<TGPRectF, 9> TGPExtPolygons::AllAnchors() const
{
    // Computed anew on every call, so the handles follow changes of the outline and of the zoom
    // without being stored.
    return TGPExtPolygon::AnchorRects(AllBounds(), FScale);
}

bool TGPExtPolygons::HitPolygon(int x, int y)
{
    // The first hit in list order wins where outlines overlap.
    for (TGPExtPolygon* polygon : FPolygons.List()) {
        // Widening every outline is the costly part; the bounds rule most polygons out first.
        if (polygon->Path() && nearBounds(polygon->Bounds(), float(x), float(y))
            && OutlineWithinReach(*polygon->Path(), float(x), float(y))) {
            SetCurrent(polygon);
            // The handles follow the zoom only for the current polygon; this one may have missed a change.
            polygon->CalcAnchors(FScale);
            return true;
        }
    }
    // A miss leaves no current polygon, so a press on empty ground drops the selection.
    SetCurrent(nullptr);
    return false;
}

void TGPExtPolygons::selectPart(int partIdx)
{
    // A second click on the selected part leaves part editing for the whole-set selection; a click
    // on another part moves the selection there.
    if (FSelMode == esmSelEdit && partIdx == FPartIdx) {
        FSelMode = esmSelAll;
        FPartIdx = -1;
    } else {
        FSelMode = esmSelEdit;
        FPartIdx = partIdx;
    }
    // The polygon holds a mode of its own, which has to stay in step with the set's.
    if (FCurrent)
        FCurrent->SetSelMode(FSelMode);
}

// ---------------------------------------------------------------------------------------------
// Cursors

void TGPExtPolygons::SetHitCursor(TOutlineEditBox* editBox, int x, int y, TShiftState shift)
{
    if (editBox)
        FEditBox = editBox;
    // Cleared first, because part editing uses no handles: MouseDown reads FHitAnchor, and a stale
    // value would start a move or resize instead of grabbing a point.
    FHitAnchor = NoAnchor;
    if (FSelMode == esmSelAll) {
        // The search stops at the first match, so the body handle at index 0 wins over a resize
        // handle it overlaps.
        const std::array<TGPRectF, 9> anchors = AllAnchors();
        for (size_t i = 0; i < anchors.size(); ++i)
            if (PtInRectFXY(anchors[i], float(x), float(y))) {
                FHitAnchor = uint8_t(i);
                break;
            }
    } else if (FSelMode == esmSelOne && FCurrent) {
        FHitAnchor = FCurrent->HitAnchor(float(x), float(y));
    } else if (FSelMode == esmSelEdit && SetEditCursor(x, y, shift.testFlag(ssShift), shift.testFlag(ssCtrl))) {
        // SetEditCursor has already set a cursor; going on would replace it with the default one.
        return;
    }
    setCursor(anchorCursor(FHitAnchor));
}

// Picks the cursor for what a click would do here: end points first, then the selected part's
// control points, then the part itself with its modifiers. Returns false without touching the
// cursor when nothing special applies, which leaves the choice to the caller.
bool TGPExtPolygons::SetEditCursor(int x, int y, bool shiftDown, bool ctrlDown)
{
    if (!FCurrent)
        return false;
    const float fx = float(x), fy = float(y);
    int id = crOutlineDefault;
    if (FCurrent->HitPointIndex(fx, fy) >= 0) {
        id = CR_EPMOVEPOINT;
    } else if (FPartIdx >= 0 && FPartIdx < FCurrent->PartCount()) {
        const bool onEnds = FCurrent->HitStartOrEnd(fx, fy, FPartIdx);
        // Control points can lie away from the part's own line, so they are also tested when the
        // pointer is not on the selected part.
        if (FCurrent->HitPartIndex(fx, fy) != FPartIdx) {
            if (FCurrent->HitCtrlPtIndex(fx, fy, FPartIdx) >= 0)
                id = CR_EPMOVEPOINT;
        } else if (FCurrent->PartTypeIs(FPartIdx, pptLine)) {
            if (shiftDown && !onEnds)
                id = CR_EPADDPART;
        } else if (FCurrent->PartTypeIs(FPartIdx, pptCurve)) {
            // Shift goes before Ctrl, in the same order as in MouseUp. Ctrl on a control point
            // offers deletion, Ctrl on the bare curve offers a new point, and without Ctrl a
            // control point can be moved.
            if (shiftDown && !onEnds)
                id = CR_EPADDPART;
            else if (FCurrent->HitCtrlPtIndex(fx, fy, FPartIdx) >= 0)
                id = ctrlDown ? CR_EPDELPOINT : CR_EPMOVEPOINT;
            else if (ctrlDown)
                id = CR_EPNEWPOINT;
        }
    }
    if (id == crOutlineDefault)
        return false;
    setCursor(id);
    return true;
}

void TGPExtPolygons::KeybordEvent(uint32_t key, bool keyUp)
{
    if (key != VkShift && key != VkControl)
        return;
    // Modifier cursors belong to part editing; elsewhere the pointer's handle cursor stays.
    if (FSelMode != esmSelEdit)
        return;
    // Both flags come from this one key event, so a release yields the cursor without modifiers.
    const bool shiftDown = !keyUp && key == VkShift;
    const bool ctrlDown = !keyUp && key == VkControl;
    // SetEditCursor leaves the old cursor standing when it returns false, so a modifier cursor has
    // to be taken back here.
    if (!SetEditCursor(FMouseX, FMouseY, shiftDown, ctrlDown))
        setCursor(crOutlineDefault);
}

// ---------------------------------------------------------------------------------------------
// Pointer gestures

void TGPExtPolygons::MouseDown(TOutlineEditBox* editBox, Qt::MouseButton button, TShiftState shift, int x, int y)
{
    FEditBox = editBox;
    // Free rotation armed: a left press inside starts it, any other press disarms.
    if (RotatePolygons != this && ownsPolygon(RotatePolygon)) {
        if (button == Qt::LeftButton && PtInRectFXY(RotatePolygon->Bounds(), float(x), float(y))) {
            RotatePolygon->RotateStart(float(x), float(y));
            setCursor(CR_EPROTATE2);
            return;
        }
        // After disarming, the press goes on as an ordinary one and can select or grab something
        // in the same click.
        RotatePolygon = nullptr;
    } else if (RotatePolygons == this) {
        if (button == Qt::LeftButton && PtInRectFXY(AllBounds(), float(x), float(y))) {
            rotateStartAll(x, y);
            setCursor(CR_EPROTATE2);
            return;
        }
        RotatePolygons = nullptr;
    }
    // MouseUp compares the release with this position to tell a drag from a mere click.
    FPressX = x;
    FPressY = y;
    const bool plainLeft = button == Qt::LeftButton && !shift.testFlag(ssShift) && !shift.testFlag(ssCtrl);
    // With nothing selected, a press of any button, with or without modifiers, looks for a polygon
    // to select.
    if (FSelMode == esmSelNone) {
        FPartIdx = -1;
        // A new rectangle starts at the press.
        FMouseX = x;
        FMouseY = y;
        HitPolygon(x, y);
    } else if (!plainLeft) {
        // A left press with Shift or Ctrl does nothing yet; splitting and adding or deleting curve
        // points happen on release in MouseUp.
        if (button != Qt::RightButton)
            return;
        if (FSelMode == esmSelEdit) {
            const int part = HitPartIndex(float(x), float(y));
            if (part >= 0) {
                // Set directly and not through selectPart, which would deselect a part that is
                // already selected and leave the menu without its target.
                FPartIdx = part;
                // The menu's commands work at the stored pointer position: it decides where a part
                // is split or a curve point is added.
                FMouseX = x;
                FMouseY = y;
                // Must come before the menu is shown, since its aboutToShow handler asks the bound
                // set which items fit.
                BindEditMenus();
                repaintWork();
                if (FEditBox)
                    FEditBox->ShowPopupMenu(PartPopupMenu(), x, y);
            }
        } else if (FSelMode == esmSelAll || FSelMode == esmSelOne) {
            FMouseX = x;
            FMouseY = y;
            BindEditMenus();
            if (FEditBox)
                FEditBox->ShowPopupMenu(PolygonPopupMenu(), x, y);
        }
        return;
    } else {
        FMouseX = x;
        FMouseY = y;
        if (FSelMode == esmSelAll) {
            // FHitAnchor comes from the last hover through SetHitCursor; the press itself does not
            // test the handles again.
            if (FHitAnchor == NoAnchor)
                HitPolygon(x, y);
            else
                startMoveOrSizeAll(FHitAnchor, x, y);
        } else if (FHitAnchor != NoAnchor && FCurrent) {
            FCurrent->StartMoveOrSize(FHitAnchor, float(x), float(y));
            FHandleHeld = true;
        } else {
            // Without a handle the press tries, in this order, an end point, a control point of
            // the selected part, a part, and finally another polygon.
            FPtIdx = HitPointIndex(float(x), float(y));
            if (FPtIdx < 0) {
                if (FPartIdx >= 0) {
                    FCtrlPtIdx = HitCtrlPtIndex(float(x), float(y), FPartIdx);
                    // Stopping here matters: a control point may lie on its part, and the part
                    // test below would then toggle the part's selection off.
                    if (FCtrlPtIdx >= 0)
                        return;
                }
                const int part = HitPartIndex(float(x), float(y));
                if (part < 0) {
                    HitPolygon(x, y);
                    FPartIdx = -1;
                } else {
                    selectPart(part);
                }
            }
        }
    }
    repaintWork();
}

void TGPExtPolygons::MouseMove(TOutlineEditBox* editBox, TShiftState shift, int x, int y)
{
    FEditBox = editBox;
    // Modifier keys go to the set the pointer last moved over, whatever gesture is running.
    KeyboardTarget = this;
    const bool leftHeld = shift.testFlag(ssLeft);
    if (RotatePolygons != this && ownsPolygon(RotatePolygon)) {
        if (leftHeld) {
            // The button may be held without a rotation having begun inside the bounds; such a
            // drag is ignored.
            if (RotatePolygon->Rotated())
                RotatePolygon->RotateMove(float(x), float(y));
            return;
        }
        if (PtInRectFXY(RotatePolygon->Bounds(), float(x), float(y))) {
            // The rotation cursor replaces the handles here, so no handle may stay marked as hit.
            // Outside the bounds the ordinary hover handling below takes over, though rotation
            // stays armed.
            FHitAnchor = NoAnchor;
            FMouseX = x;
            FMouseY = y;
            setCursor(CR_EPROTATE1);
            return;
        }
    } else if (RotatePolygons == this) {
        if (leftHeld) {
            if (FRotated)
                rotateMoveAll(x, y);
            repaintWork();
            return;
        }
        if (PtInRectFXY(AllBounds(), float(x), float(y))) {
            FHitAnchor = NoAnchor;
            FMouseX = x;
            FMouseY = y;
            setCursor(CR_EPROTATE1);
            return;
        }
    }
    if (FPtIdx < 0 && FCtrlPtIdx < 0) {
        // No gesture is under way, or Shift is down: just the position and the cursor are
        // followed. A later Shift click splits at the position stored here.
        if (!leftHeld || shift.testFlag(ssShift)) {
            FMouseX = x;
            FMouseY = y;
            SetHitCursor(editBox, x, y, shift);
            return;
        }
        if (FHandleHeld) {
            if (FSelMode == esmSelAll)
                moveOrSizeAll(FHitAnchor, x, y);
            else if (FCurrent)
                FCurrent->MoveOrSize(FHitAnchor, float(x), float(y));
            repaintWork();
            return;
        }
        // Runs once per drag, as FNewX is negative only before it. FMouseX and FMouseY still hold
        // the press position from MouseDown, so this has to precede their update below.
        if (FNewObject && FNewX < 0 && FSelMode == esmSelNone) {
            FNewX = FMouseX;
            FNewY = FMouseY;
        }
    }
    // For a new rectangle this is the moving corner, for a grabbed point its preview position. The
    // outline itself changes on release.
    FMouseX = x;
    FMouseY = y;
    repaintWork();
}

void TGPExtPolygons::MouseUp(TOutlineEditBox* editBox, Qt::MouseButton button, TShiftState shift, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    FEditBox = editBox;
    if (RotatePolygons == this) {
        if (FRotated)
            rotateEndAll();
    } else if (ownsPolygon(RotatePolygon) && RotatePolygon->Rotated()) {
        RotatePolygon->RotateEnd(float(x), float(y));
        outlineChanged();
    }
    // A click that does not move a grabbed point leaves the outline (and its preset form) alone.
    const bool moved = x != FPressX || y != FPressY;
    if (FHandleHeld) {
        if (FSelMode == esmSelAll)
            endMoveOrSizeAll(FHitAnchor, x, y);
        else if (FCurrent)
            FCurrent->EndMoveOrSize(FHitAnchor, float(x), float(y));
        // The gesture is closed before the hover test, which then looks for a handle at the place
        // the handles have moved to.
        FHandleHeld = false;
        FHitAnchor = NoAnchor;
        SetHitCursor(editBox, x, y, shift);
        outlineChanged();
        return;
    }
    if (FPtIdx >= 0) {
        if (FCurrent && moved)
            FCurrent->MovePointTo(FPtIdx, float(x), float(y), FScale);
        FPtIdx = -1;
        outlineChanged();
    } else if (FCtrlPtIdx >= 0) {
        if (moved)
            MoveCtrlPointTo(FPartIdx, FCtrlPtIdx, float(x), float(y));
        FCtrlPtIdx = -1;
        outlineChanged();
    } else if (FNewX >= 0) {
        // The moving corner is the one stored by the last MouseMove, matching the frame PaintWork
        // showed.
        const TGPRectF rect = normalizedEditorRect(FNewX, FNewY, FMouseX, FMouseY);
        // Cleared before the size test, so a drag from (10, 20) to (60, 20), with height 0, adds
        // nothing but still ends the drawing of a new object.
        FNewX = FNewY = -1;
        FNewObject = false;
        // A drag along one line spans no rectangle.
        if (rect.Width > 0 && rect.Height > 0)
            Add(rect);
        outlineChanged();
    } else if (shift.testFlag(ssShift)) {
        // The release must be on the selected part; SplitCurrentPart then cuts at the last stored
        // pointer position.
        if (FPartIdx >= 0 && HitPartIndex(float(x), float(y)) == FPartIdx)
            SplitCurrentPart();
    } else if (shift.testFlag(ssCtrl)) {
        // Adding and deleting curve points both read the stored position, and a Ctrl press does
        // not store it.
        FMouseX = x;
        FMouseY = y;
        if (FPartIdx >= 0) {
            if (HitCtrlPtIndex(float(x), float(y), FPartIdx) >= 0)
                DelCurveCtrlPoint(editBox);
            else
                AddCurveCtrlPoint(editBox);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Whole-set handles and free rotation, about the union of the polygons' bounds

void TGPExtPolygons::startMoveOrSizeAll(uint8_t anchor, int x, int y)
{
    // Freezes the press, the union and the handle's offset. Later steps are computed from these
    // values, so bounds that change during the gesture cannot feed back into its scale.
    FClickX = float(x);
    FClickY = float(y);
    FGestureBounds = AllBounds();
    const TGPPointF corr = TGPExtPolygon::HandleCorrection(anchor, FGestureBounds, FClickX, FClickY);
    FCorrX = corr.X;
    FCorrY = corr.Y;
    for (TGPExtPolygon* polygon : FPolygons.List())
        polygon->StartMoveOrSize(anchor, FClickX, FClickY);
    FHandleHeld = true;
}

void TGPExtPolygons::moveOrSizeAll(uint8_t anchor, int x, int y)
{
    float moveX, moveY, scaleX, scaleY;
    TGPExtPolygon::MoveOrSizeValues(anchor, FGestureBounds, FClickX, FClickY, FCorrX, FCorrY, float(x), float(y), moveX,
                                    moveY, scaleX, scaleY);
    // Every polygon gets the same shift and scale about the union's corner, so the gaps between
    // polygons scale along with them.
    for (TGPExtPolygon* polygon : FPolygons.List())
        polygon->PreviewMoveOrSize(FGestureBounds.X, FGestureBounds.Y, moveX, moveY, scaleX, scaleY);
}

void TGPExtPolygons::endMoveOrSizeAll(uint8_t anchor, int x, int y)
{
    // Worked out again from the start of the gesture and the release point, not summed up from the
    // preview steps, so the last position alone decides the result.
    float moveX, moveY, scaleX, scaleY;
    TGPExtPolygon::MoveOrSizeValues(anchor, FGestureBounds, FClickX, FClickY, FCorrX, FCorrY, float(x), float(y), moveX,
                                    moveY, scaleX, scaleY);
    for (TGPExtPolygon* polygon : FPolygons.List())
        polygon->ApplyMoveOrSize(FGestureBounds.X, FGestureBounds.Y, moveX, moveY, scaleX, scaleY);
}

void TGPExtPolygons::ArmRotateAll()
{
    // Arming the whole set disarms a single polygon; MouseDown and MouseMove rely on one target at
    // a time.
    RotatePolygons = this;
    RotatePolygon = nullptr;
}

void TGPExtPolygons::rotateStartAll(int x, int y)
{
    // The union is kept for the whole gesture, as the centre must not shift between the press, the
    // preview and the final turn.
    FGestureBounds = AllBounds();
    FRotStart = float(degreesFrom(FGestureBounds, x, y));
    FRotAngle = 0;
    FRotated = true;
    repaintWork();
}

void TGPExtPolygons::rotateMoveAll(int x, int y)
{
    // Measured from the press each time: pressed at 30 degrees and now at 75, the angle is 45,
    // however the pointer got there.
    FRotAngle = float(degreesFrom(FGestureBounds, x, y)) - FRotStart;
}

void TGPExtPolygons::rotateEndAll()
{
    // One gesture uses up the arming; another free rotation has to be chosen anew.
    RotatePolygons = nullptr;
    const TGPPointF center = RectFCenter(FGestureBounds);
    // The common centre is passed so that the polygons keep their arrangement; Rotate with an
    // angle alone would turn each about its own bounds.
    for (TGPExtPolygon* polygon : FPolygons.List())
        polygon->Rotate(FRotAngle, center.X, center.Y);
    FRotated = false;
    setCursor(crOutlineDefault);
    outlineChanged();
}

// ---------------------------------------------------------------------------------------------
// Feedback

void TGPExtPolygons::drawAllAnchors(TGPGraphics& graphics) const
{
    const std::array<TGPRectF, 9> anchors = AllAnchors();
    // Index 0 is left out of the white squares: the body handle is drawn as a cross from its two
    // diagonals.
    for (size_t i = 1; i < anchors.size(); ++i)
        graphics.FillRectangle(WhiteBrush(), anchors[i]);
    const TGPRectF& body = anchors[0];
    // Dividing by the zoom keeps the line's apparent width: at scale 4 it is 0.5 outline units
    // wide.
    SetSharedPenColor(clWhite, 2 / FScale, DashStyleSolid);
    graphics.DrawLine(SharedPen(), body.X, body.Y, body.Right(), body.Bottom());
    graphics.DrawLine(SharedPen(), body.Right(), body.Y, body.X, body.Bottom());
}

void TGPExtPolygons::drawRotatedAll(TGPGraphics& graphics) const
{
    // While rotation is armed but not begun there is nothing to draw, and PaintWork shows no
    // handles either.
    if (!FRotated)
        return;
    // Borrowed pointers to the polygons' own paths, used just for this drawing. The preview turns
    // the drawing; the polygons change in rotateEndAll.
    std::vector<const TGPGraphicsPath*> paths;
    for (const TGPExtPolygon* polygon : FPolygons.List())
        if (polygon->Path())
            paths.push_back(polygon->Path());
    DrawRotatedPaths(graphics, FGestureBounds, FRotAngle, paths);
}

void TGPExtPolygons::PaintWork(TGPGraphics& graphics, float scale)
{
    if (FSelMode == esmSelNone) {
        // FNewX turns non-negative with the first drag step, so a press alone shows no frame.
        if (FNewX >= 0) {
            SetSharedPenColor(clWhite, 1, DashStyleSolid);
            graphics.DrawRectangle(SharedPen(), normalizedEditorRect(FNewX, FNewY, FMouseX, FMouseY));
        }
    } else if ((FSelMode == esmSelOne || FSelMode == esmSelEdit) && FCurrent) {
        if (ownsPolygon(RotatePolygon)) {
            RotatePolygon->DrawRotated(graphics);
        } else if (!FHandleHeld) {
            // The points stay visible while one is dragged, and the moved point is drawn on top at
            // the pointer, since the outline still has its old shape.
            FCurrent->DrawPoints(graphics, FPartIdx, scale);
            if (FPtIdx >= 0)
                FCurrent->DrawMovedPoint(graphics, FPtIdx, float(FMouseX), float(FMouseY), scale);
            else if (FCtrlPtIdx >= 0 && FPartIdx >= 0)
                FCurrent->DrawMovedCtrlPoint(graphics, FPartIdx, FCtrlPtIdx, float(FMouseX), float(FMouseY), scale);
        } else {
            FCurrent->DrawMoveOrSize(graphics, scale);
        }
    } else if (RotatePolygons == this) {
        drawRotatedAll(graphics);
    } else if (!FHandleHeld) {
        drawAllAnchors(graphics);
    } else {
        // During the gesture each polygon draws the preview that moveOrSizeAll last gave it.
        for (const TGPExtPolygon* polygon : FPolygons.List())
            polygon->DrawMoveOrSize(graphics, FScale);
    }
}

// ---------------------------------------------------------------------------------------------
// Part commands

void TGPExtPolygons::AddCurveCtrlPoint(TOutlineEditBox* editBox)
{
    if (!FCurrent || FPartIdx < 0)
        return;
    // The new point goes in behind the segment under the pointer: a hit on segment 0 inserts at
    // index 1. Off the curve the result is negative and no point is added.
    const int segment = FCurrent->HitCurvePartIndex(float(FMouseX), float(FMouseY), FPartIdx);
    if (segment >= 0)
        FCurrent->AddCurvePoint(float(FMouseX), float(FMouseY), FPartIdx, segment + 1);
    if (editBox)
        FEditBox = editBox;
    outlineChanged();
    // With a point added by hand the outline no longer follows its preset.
    ResetClipForm();
}

void TGPExtPolygons::DelCurveCtrlPoint(TOutlineEditBox* editBox)
{
    if (!FCurrent || FPartIdx < 0)
        return;
    // Takes the stored pointer position, not an index, so the caller must have updated FMouseX and
    // FMouseY.
    FCurrent->DelCurvePoint(float(FMouseX), float(FMouseY), FPartIdx);
    if (editBox)
        FEditBox = editBox;
    outlineChanged();
}

void TGPExtPolygons::SplitCurrentPart()
{
    // As in the part menu, only lines and curves split; an arc or a cubic would lose its shape.
    if (!FCurrent || !FCurrent->PartTypeIs(FPartIdx, {pptLine, pptCurve}))
        return;
    FCurrent->SplitPart(FPartIdx, float(FMouseX), float(FMouseY));
    outlineChanged();
}

// ---------------------------------------------------------------------------------------------
// Copy, paste, cut and delete

void TGPExtPolygons::EditCopy()
{
    // The mode decides what is copied. While a part is edited, or with nothing selected, the
    // buffer keeps its earlier content.
    if (FSelMode == esmSelAll)
        SetBufferPolygons(*this);
    else if (FSelMode == esmSelOne && FCurrent)
        SetBufferPolygon(*FCurrent);
}

bool TGPExtPolygons::CanPaste() const
{
    return FSelMode == esmSelOne && PolygonBuffer();
}

void TGPExtPolygons::EditPaste()
{
    if (!CanPaste())
        return;
    std::unique_ptr<TGPExtPolygon> pasted = PasteBufferPolygon(this);
    // The plain pointer is taken before release() empties the unique_ptr; from then on the pool
    // holds the polygon.
    TGPExtPolygon* polygon = pasted.get();
    FPolygons.Add(pasted.release());
    // Selected like a clicked polygon, so that its handles show and the values edit it.
    SetCurrent(polygon);
    // Placed at the stored pointer position, which for the menu command is where the right press
    // opened the menu.
    polygon->MoveTo(float(FMouseX), float(FMouseY));
    outlineChanged();
}

bool TGPExtPolygons::CanCutOrDelete() const
{
    // Requiring more than one polygon keeps the set from becoming empty through editing.
    return FSelMode == esmSelOne && FCurrent && Count() > 1;
}

void TGPExtPolygons::EditCut()
{
    if (!CanCutOrDelete())
        return;
    // The copy has to come first, as deletion frees the polygon. CanCutOrDelete guarantees single
    // selection, so EditCopy takes just this polygon.
    EditCopy();
    EditDelete();
}

void TGPExtPolygons::EditDelete()
{
    if (!CanCutOrDelete())
        return;
    // Kept aside because SetCurrent(nullptr) clears FCurrent. Deselecting before the deletion
    // leaves no selection pointing at a freed polygon.
    TGPExtPolygon* polygon = FCurrent;
    SetCurrent(nullptr);
    FPartIdx = -1;
    FHitAnchor = NoAnchor;
    FPolygons.DeleteItem(polygon);
    // A preset with a polygon removed is no longer that preset.
    ResetClipForm();
    outlineChanged();
}

// ---------------------------------------------------------------------------------------------
// Popup menus

void TGPExtPolygons::BindEditMenus()
{
    EditMenuTarget = this;
    // The menus are shared by every set; their items act on the set bound last.
    auto bindOnce = [](QMenu* menu, bool partMenu) {
        // The mark on the menu keeps the connections single. BindEditMenus runs on each right
        // press, and a second connection would carry out every command twice.
        if (menu->property("outlineBound").toBool())
            return;
        menu->setProperty("outlineBound", true);
        const QList<QAction*> items = menu->actions();
        // The index captured is the action's place as the enums count it. Separators are connected
        // as well, but menuCommand ignores their places.
        for (int i = 0; i < items.size(); ++i)
            QObject::connect(items[i], &QAction::triggered, menu, [partMenu, i] {
                if (EditMenuTarget)
                    EditMenuTarget->menuCommand(partMenu, i);
            });
        // The target is looked up when the menu opens, not when it was connected, so the items
        // reflect the set bound last.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [partMenu] {
            if (!EditMenuTarget)
                return;
            if (partMenu)
                EditMenuTarget->PointMenuPopup();
            else
                EditMenuTarget->polygonMenuPopup();
        });
    };
    bindOnce(PartPopupMenu(), true);
    bindOnce(PolygonPopupMenu(), false);
}

void TGPExtPolygons::PointMenuPopup()
{
    QMenu* menu = PartPopupMenu();
    // Null unless the index names an existing part of the current polygon.
    const TGPPolyBasisPart* part =
        FCurrent && FPartIdx >= 0 && FPartIdx < FCurrent->PartCount() ? FCurrent->Part(FPartIdx) : nullptr;
    const int type = part ? int(part->PartType()) : -1;
    const float mx = float(FMouseX), my = float(FMouseY);
    // A curve type implies that both FCurrent and part exist, which is why the tests here and on
    // the next line can use them unchecked.
    const bool onCurve = type == pptCurve && !FCurrent->HitStartOrEnd(mx, my, FPartIdx);
    const bool onPoint = onCurve && part->HitCtrlPtIndex(mx, my) >= 0;
    // Adding and deleting exclude each other: the pointer is either on a control point or on the
    // bare curve. At the curve's ends neither is offered.
    menuItem(menu, pmiAddPoint)->setVisible(onCurve && !onPoint);
    menuItem(menu, pmiDelPoint)->setVisible(onPoint);
    menuItem(menu, pmiToLine)->setVisible(type != pptLine);
    menuItem(menu, pmiToBezier3)->setVisible(type != pptBezier3);
    menuItem(menu, pmiToBezier4)->setVisible(type != pptBezier4);
    menuItem(menu, pmiToCurve)->setVisible(type != pptCurve);
    menuItem(menu, pmiSplit)->setVisible(type == pptLine || type == pptCurve);
    // At least three parts remain after a deletion: a four-sided outline can lose one, a triangle
    // none.
    menuItem(menu, pmiDelete)->setVisible(FCurrent && FCurrent->PartCount() > 3);
}

void TGPExtPolygons::polygonMenuPopup()
{
    QMenu* menu = PolygonPopupMenu();
    // These items are greyed and not hidden, by the same tests the commands make themselves.
    menuItem(menu, gmiCut)->setEnabled(CanCutOrDelete());
    menuItem(menu, gmiDelete)->setEnabled(CanCutOrDelete());
    menuItem(menu, gmiPaste)->setEnabled(CanPaste());
}

void TGPExtPolygons::menuCommand(bool partMenu, int item)
{
    if (partMenu) {
        // Commands that return refresh the host themselves or change nothing; those that break
        // share the refresh after the switch.
        switch (item) {
        case pmiAddPoint: AddCurveCtrlPoint(FEditBox); return;
        case pmiDelPoint: DelCurveCtrlPoint(FEditBox); return;
        case pmiToLine: ChangeCurrentPartTo(pptLine, FScale); break;
        case pmiToBezier3: ChangeCurrentPartTo(pptBezier3, FScale); break;
        case pmiToBezier4: ChangeCurrentPartTo(pptBezier4, FScale); break;
        case pmiToCurve: ChangeCurrentPartTo(pptCurve, FScale); break;
        case pmiSplit: SplitCurrentPart(); return;
        case pmiDelete:
            if (!FCurrent || FPartIdx < 0)
                return;
            FCurrent->DeletePart(FPartIdx);
            // After the deletion the old index would name a different part or none.
            FPartIdx = -1;
            break;
        default: return;
        }
        outlineChanged();
        return;
    }
    // At most one of the two targets is set. In the other modes both are off, and mirroring and
    // turning leave the outline as it is.
    TGPExtPolygon* one = FSelMode == esmSelOne ? FCurrent : nullptr;
    const bool all = FSelMode == esmSelAll;
    switch (item) {
    case gmiMirrorH:
        if (one)
            one->SpiegelnHorz();
        else if (all)
            SpiegelnHorz();
        break;
    case gmiMirrorV:
        if (one)
            one->SpiegelnVert();
        else if (all)
            SpiegelnVert();
        break;
    case gmiRotateLeft:
    case gmiRotateRight: {
        // Left is the negative angle. One polygon turns alone; for the whole set each turns about
        // its own bounds, unlike in free rotation.
        const float angle = item == gmiRotateLeft ? -90.0f : 90.0f;
        if (one)
            one->Rotate(angle);
        else if (all)
            Rotate(angle);
        break;
    }
    case gmiRotateFree:
        if (one)
            one->Drehen();
        else if (all)
            ArmRotateAll();
        // Free rotation is just armed here and the outline is unchanged, so redrawing the work
        // layer is enough.
        repaintWork();
        return;
    case gmiCut: EditCut(); return;
    case gmiCopy: EditCopy(); return;
    case gmiPaste: EditPaste(); return;
    case gmiDelete: EditDelete(); return;
    default: return;
    }
    outlineChanged();
}
