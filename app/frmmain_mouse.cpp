// The main window's handling of the layout window's mouse: selecting by click, Shift-click and rubber band, moving,
// sizing and turning the selection, creating fields with the field tools, guide lines and text editing.
#include "app/frmmain.h"

#include "app/cursors.h"
#include "app/fwkfieldprops.h"
#include "app/fwkpainter.h"
#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldtypes.h"
#include "document/fwkedithelper.h"
#include "document/grid/fuehrungslinien.h"
#include "document/layers/layer.h"
#include "document/undo/undoredo.h"
#include "drawing/gphelpers.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/lines/feldlinie.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldbild.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/shapes/feldshape.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "foundation/format.h"
#include "foundation/messages.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

#include <cmath>

namespace {

// Compared with <=, so a step of 5 still counts as a click and 6 starts a drag.
constexpr int DragThreshold = 5;      // a press and release within this many units is a click
// Compared with >, so 11 is the first distance that picks an axis.
constexpr int AxisLockThreshold = 10; // Ctrl-drag picks its axis once the pointer left this square

// A null field, or one whose area is not a TFWKBereich, counts as stSeite1, so feldShown treats
// such a field as lying on that page type.
TSeitenTyp seitenTypOfFeld(const TFeldBasis* Feld)
{
    const auto* bereich = Feld ? dynamic_cast<const TFWKBereich*>(Feld->Bereich()) : nullptr;
    return bereich ? bereich->SeitenTyp() : stSeite1;
}

// A field is shown when its area's page type is one of the shown ones.
bool feldShown(const TFeldBasis* Feld)
{
    return Feld && AktSeiten.Contains(seitenTypOfFeld(Feld));
}

bool ctrlHeld(TShiftState Shift)
{
    return Shift.testFlag(ssCtrl);
}

} // namespace

// --- Helpers

void TFrmMain::setScreenCursor(int Cursor)
{
    // ScreenCursor is more than a copy for display: press and move read it to decide whether a
    // handle was grabbed or a tool is active. Cursor changes must therefore go through here.
    ScreenCursor = Cursor;
    LWPreview->SetCursor(ProgramCursor(Cursor));
}

// Mirrors a point on both axes when the area under it is shown flipped. With an area 1480 wide, X
// 100 becomes 1380. While a single area is being edited, or without a page, the point stays as it
// is.
void TFrmMain::flipMousePos(int& X, int& Y) const
{
    if (AktBereich || !TabSeite)
        return;
    const TLayoutBereich* bereich = TabSeite->GetBereich(X, Y);
    if (bereich && bereich->FlipShow()) {
        X = int(std::nearbyint(bereich->Breite() - X));
        Y = int(std::nearbyint(bereich->Hoehe() - Y));
    }
}

bool TFrmMain::floatingOverviewHit() const
{
    // The object overview is docked in the left column; it never floats over the layout window.
    return false;
}

// Makes Feld the current field. AktFeld is assigned last, because the test above needs the old
// value to unmark it; if Feld is already current, it is not unmarked first.
void TFrmMain::selectOnly(TFeldBasis* Feld)
{
    if (AktFeld && AktFeld != Feld)
        AktFeld->SetSelected(false);
    EditHelper->AddSelBuffer(Feld, true);
    Feld->SetSelected(true);
    Feld->Select(true);
    AktFeld = Feld;
}

void TFrmMain::selectHitFeld(TFeldBasis* Feld, int X, int Y)
{
    selectOnly(Feld);
    // Asked only after the field was selected. On the rotation and fixed areas the cursor is left
    // as it was.
    FHitArea = Feld->HitArea(X, Y);
    if (FHitArea != haRotate && FHitArea != haFixed) {
        const int saved = ScreenCursor;
        updateHitCursor(false);
        if (FHitArea == haNoHit && saved == crDrag)
            setScreenCursor(crDrag);
    }
}

// Derives the cursor from FHitArea. Pressed matters only for a rotated field, where it chooses
// between the open and the closed hand, because the directional arrows would no longer match the
// turned sides.
void TFrmMain::updateHitCursor(bool Pressed)
{
    const bool rotated = AktFeld && AktFeld->Rotated();
    const int hand = Pressed ? CR_HANDZU : CR_HAND;
    switch (THitArea(FHitArea)) {
    case haNoHit:
        // crDrag survives a miss, so moving over empty sheet does not take it away.
        if (ScreenCursor != crDrag)
            setScreenCursor(crDefault);
        break;
    case haTLeft:
    case haBRight: setScreenCursor(rotated ? hand : crSizeNWSE); break;
    case haTop:
    case haBottom: setScreenCursor(rotated ? hand : crSizeNS); break;
    case haTRight:
    case haBLeft: setScreenCursor(rotated ? hand : crSizeNESW); break;
    case haLeft:
    case haRight: setScreenCursor(rotated ? hand : crSizeWE); break;
    case haCenter: setScreenCursor(crSizeAll); break;
    case haRotate: setScreenCursor(CR_ROTATE); break;
    case haFixed:
        if (rotated)
            setScreenCursor(hand);
        break;
    }
}

void TFrmMain::drawGroupSelectRect(int X, int Y)
{
    // The start corner was fixed by the press, so callers pass only the moving one.
    LWPreview->DrawSelectRect(FSelStartX, FSelStartY, X, Y);
}

void TFrmMain::clampToPrintRect(int& X, int& Y) const
{
    // The pointer cannot be confined on every platform: positions are held inside the visible sheet instead.
    const TRect r = LWPreview->Preview()->VisibleRect();
    // An empty rectangle would give std::clamp an upper bound below the lower one, which is
    // undefined, so the point is left alone. Otherwise Right is exclusive: with Right 2100, X 2100
    // becomes 2099.
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    X = std::clamp(X, r.Left, r.Right - 1);
    Y = std::clamp(Y, r.Top, r.Bottom - 1);
}

void TFrmMain::showPositionLabels(int X, int Y)
{
    // Positions are shown divided by ten, so 1234 appears as 123.4.
    TxtPosX->setText(Format(QStringLiteral("%.1f"), {X / 10.0}));
    TxtPosY->setText(Format(QStringLiteral("%.1f"), {Y / 10.0}));
    // The text is grey outside the edited area or, without one, outside the page. With neither, it
    // stays grey.
    bool inside = false;
    const QPointF p(X, Y);
    if (AktBereich)
        inside = AktBereich->PaintRect().toQRectF().contains(p);
    else if (TabSeite)
        inside = TabSeite->FullRect().toQRectF().contains(p);
    const QColor colour = inside ? palette().color(QPalette::WindowText) : QColor(Qt::gray);
    for (QLabel* label : {TxtPosX, TxtPosY}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
    }
}

TLayoutBereich* TFrmMain::targetBereich(int X, int Y) const
{
    // Page types below stAussenS use the current area whatever the point is. From stAussenS on,
    // the card looks the area up by position. The result may be null, and the press then creates
    // no field.
    if (AktSeitenTyp < stAussenS)
        return AktBereich;
    return FKarte ? FKarte->GetBereich(AktSeitenTyp, X, Y) : nullptr;
}

// Builds the field for the active tool. The caller must take the raw pointer over, which the press
// does by adding it to FFelder at once. An unknown type gives null, and the press ends without a
// field.
TFeldBasis* TFrmMain::createToolFeld(TLayoutBereich* Bereich, int X, int Y)
{
    TPreviewBasis* view = LWPreview->Preview();
    const float x = float(X), y = float(Y);
    switch (TFeldType(FNeuesFeld)) {
    case ftText: return new TFeldText(Bereich, view, x, y);
    case ftBild: return new TFeldBild(Bereich, view, x, y);
    case ftFlaeche: return new TFeldFlaeche(Bereich, view, x, y);
    case ftForm: return new TFeldForm(Bereich, view, x, y);
    case ftLinie: return new TFeldLinie(Bereich, view, x, y);
    case ftGrafik: {
        auto* grafik = new TFeldGrafik(Bereich, view, x, y);
        // The content is fetched at creation, before the drag has given the field its size.
        grafik->LoadFromClipboard();
        return grafik;
    }
    case ftObjekt: return new TFeldObjekt(Bereich, view, x, y);
    case ftDynRahmen: return new TFeldRahmen(Bereich, view, x, y);
    case ftMengenText: return new TFeldMengenText(Bereich, view, x, y);
    case ftShape: return new TFeldShape(Bereich, view, x, y);
    case ftGrafikText: return new TFeldGrafikText(Bereich, view, x, y);
    case ftVarText: return new TFeldVarText(Bereich, view, x, y);
    case ftPassepartout: return new TFeldPassepartout(Bereich, view, x, y);
    default: return nullptr;
    }
}

// --- Press

void TFrmMain::LWPreviewLayoutMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FLoading)
        return;
    // The flag is used up by this press and kept in dbl, so it cannot affect the following one.
    const bool dbl = FDoubleClick;
    FDoubleClick = false;
    // The second click of a double click whose first was not the window's (it chose this layout in the open
    // dialog) is none of its own: its press and release change nothing.
    if (dbl && !FOwnClick) {
        // With FMouseDown cleared, the left release that follows returns early; the other two
        // flags keep the moves in between from drawing a band or clamping.
        FMouseDown = false;
        FGroupSelect = false;
        FClipActive = false;
        return;
    }
    if (Button == Qt::LeftButton)
        FMouseDown = true;
    // From here on the position is in the coordinates of a flipped area, and the values remembered
    // for the drag are too.
    flipMousePos(X, Y);

    if (EditTextPathAktiv || EditTextRectAktiv) {
        if (Button != Qt::LeftButton || !AktFeld)
            return;
        const TRect page = LWPreview->Preview()->PageRect();
        // The inner max keeps the bounds in order on an empty page: with Left and Right both 0,
        // the upper bound is 0 instead of -1.
        X = std::clamp(X, page.Left, std::max(page.Left, page.Right - 1));
        Y = std::clamp(Y, page.Top, std::max(page.Top, page.Bottom - 1));
        const TGPPointF p{float(X), float(Y)};
        if (EditTextPathAktiv) {
            textPathMouseDown(p);
        } else {
            AktFeld->EditTextRectMouseDown(p);
        }
        return;
    }
    if (floatingOverviewHit())
        return;

    // State of the previous press is dropped first. FHitFeld must be null, because the branches
    // below may find nothing and the right-button release picks its menu by it.
    FGroupSelect = false;
    FLastMouseX = X;
    FLastMouseY = Y;
    FHitFeld = nullptr;

    // The remaining ways out of the press go through this. FClipActive makes later moves and the
    // release hold the pointer inside the sheet; the second press of a double click does not set
    // it.
    auto finish = [&] {
        if (!dbl)
            FClipActive = true;
        CheckItems();
    };

    // Field tool: the new field starts at the point and the drag sizes it from its bottom-right corner. Only the left
    // button draws: the release of another button would leave the field in no layer.
    if (FNeuesFeld != ftKeins && !dbl && Button == Qt::LeftButton) {
        if (AktFuehrungslinien)
            AktFuehrungslinien->ClearAktLinie();
        if (AktFeld)
            AktFeld->SetSelected(false);
        TLayoutBereich* bereich = targetBereich(X, Y);
        TFeldBasis* feld = bereich ? createToolFeld(bereich, X, Y) : nullptr;
        // No area under the point, or a type without a class: the press ends before anything is
        // added to FFelder.
        if (!feld) {
            finish();
            return;
        }
        // The field is in the list and selected from now on, but it joins a layer only at the
        // release, which finishes what starts here.
        FFelder->Add(feld);
        AktFeld = feld;
        EditHelper->AddSelBuffer(feld, true);
        feld->SetSelected(true);
        SetStatusHint(QStringLiteral("Neues Objekt ~") + feld->GetTypName()
                      + QStringLiteral("~: Ziehen legt die Größe fest."));
        // Presets the handle, so the moves that follow run through the ordinary sizing code.
        // FPreviewUpdate makes the release redraw even if the pointer never moved.
        FHitArea = haBRight;
        FPreviewUpdate = true;
        ShowFeldInfos();
        finish();
        return;
    }

    // Guide lines first.
    const int seitenID = AktSeite ? AktSeite->SeitenID() : 0;
    // A guide line under the pointer wins over the selected field. Without Ctrl the press only
    // drops the field; the next move calls Touched, since AktFeld is null by then.
    if (AktFeld && AktFuehrungslinien && AktFuehrungslinien->IsHitLinie(float(X), float(Y))) {
        AktFeld = nullptr;
        EditHelper->ClearSelBuffer();
        if (ctrlHeld(Shift))
            AktFuehrungslinien->Touched(seitenID, float(X), float(Y), Shift);
        finish();
        return;
    }
    // Pressing away from the active line releases it. The press is not used up and goes on to the
    // handles and the hit test.
    if (AktFuehrungslinien && AktFuehrungslinien->Sichtbar() && AktFuehrungslinien->AktLinie()
        && !AktFuehrungslinien->IsHitLinie(float(X), float(Y)))
        AktFuehrungslinien->ClearAktLinie();

    if (ScreenCursor == CR_HAND)
        setScreenCursor(CR_HANDZU);
    // Each press that gets this far starts as a possible click: while both flags are false, the
    // move applies its drag threshold and the release treats the action as a click.
    FPosOrSizeChanged = false;
    FRotateChanged = false;

    // A handle of the selection under the pointer (the hover set the hit area and the cursor).
    if (AktFeld && ScreenCursor != crDefault && ScreenCursor != crSizeAll && ScreenCursor != crHandPoint
        && FHitArea != haNoHit && FHitArea != haCenter) {
        // FKorrWinkel keeps the field from jumping to the pointer. With the pointer at angle 50
        // and the field at 20 it is 30, so a pointer at 65 turns the field to 35. The undo step is
        // recorded before any turning takes place.
        if (FHitArea == haRotate && !dbl) {
            AktFeld->SetOldAngle(AktFeld->FldAngle());
            FKorrWinkel = PointsAngle(AktFeld->Center(), TGPPointF(float(X), float(Y))) - AktFeld->Rotate();
            UndoRedo->AddUndoChanged(QStringLiteral("Drehung verändert"), AktFeld, true);
        }
        finish();
        return;
    }

    // Hit test.
    TLayer* layer = GetAktLayer();
    // The current field is asked first, so a press where fields overlap stays with the selection.
    // Ctrl goes to the branch below, except on a double click or a right press. Only if neither
    // branch matches is the active layer searched.
    if (Button != Qt::MiddleButton && AktFeld && (!ctrlHeld(Shift) || dbl || Button == Qt::RightButton)
        && feldShown(AktFeld) && AktFeld->IsHit(X, Y)) {
        FHitFeld = AktFeld;
        FIsOldHit = true;
    } else if (ctrlHeld(Shift) && AktFeld && IsHitInSeiten(*AktFeld, X, Y, AktSeiten)) {
        FHitFeld = AktFeld;
        FIsOldHit = true;
    } else if (layer) {
        FHitFeld = IsHitInSeiten(*layer, X, Y, AktSeiten, AktFeld);
        FIsOldHit = FHitFeld && EditHelper->IsInSelBuffer(FHitFeld);
    }

    if (FHitFeld) {
        // The axis locks last for one drag, so a new hit frees both.
        FOnlyHMove = false;
        FOnlyVMove = false;
        // A right press selects at once, because its release opens the menu for this field. A left
        // press leaves the selection to the release, when it is known whether it was a click or a
        // drag. A field already in the buffer keeps the whole selection.
        if (Button == Qt::RightButton) {
            if (FHitFeld != AktFeld && !EditHelper->IsInSelBuffer(FHitFeld))
                selectHitFeld(FHitFeld, X, Y);
            updateHitCursor(false);
            LayoutUpdate();
        }
    } else if (Button == Qt::LeftButton) {
        // A left press on empty sheet drops the selection, and other buttons keep it. FHitArea is
        // cleared as well, so that no handle of the former selection stays active.
        EditHelper->ClearSelBuffer();
        AktFeld = nullptr;
        CheckItems();
        FHitArea = haNoHit;
        updateHitCursor(false);
        if (AktFuehrungslinien && AktFuehrungslinien->IsHitLinie(float(X), float(Y))) {
            if (ctrlHeld(Shift))
                AktFuehrungslinien->Touched(seitenID, float(X), float(Y), Shift);
        } else {
            // A band starts only where no guide line is hit. Its start corner stays fixed until
            // the release.
            FGroupSelect = true;
            FSelStartX = X;
            FSelStartY = Y;
        }
    }
    finish();
}

// --- Move

void TFrmMain::LWPreviewLayoutMouseMove(TShiftState Shift, int X, int Y)
{
    LWPreview->SetCursor(ProgramCursor(ScreenCursor));
    if (FLoading)
        return;
    // Only while the window's own press is held; plain hovering reports the true position.
    if (FClipActive && FMouseDown)
        clampToPrintRect(X, Y);

    if (EditTextPathAktiv || EditTextRectAktiv) {
        if (!AktFeld)
            return;
        if (AktFeld->Bereich() && AktFeld->Bereich()->FlipShow())
            flipMousePos(X, Y);
        // A negative X drops the whole position, Y included, and the last accepted point is used
        // again.
        if (X >= 0) {
            FLastMouseX = X;
            FLastMouseY = Y;
        }
        TGPPointF p{float(FLastMouseX), float(FLastMouseY)};
        // Without the left button only the cursor follows the pointer. With it, the grabbed point
        // or line moves and is kept within the page.
        if (!Shift.testFlag(ssLeft)) {
            setScreenCursor(EditTextPathAktiv ? textPathCursor(p) : AktFeld->EditTextRectMouseMove(p));
        } else {
            const TRect page = LWPreview->Preview()->PageRect();
            p.X = std::clamp(p.X, float(page.Left), float(page.Right));
            p.Y = std::clamp(p.Y, float(page.Top), float(page.Bottom));
            if (EditTextPathAktiv)
                AktFeld->EditTextPathPointMove(p);
            else
                AktFeld->EditTextRectLineMove(p);
            LayoutUpdate();
        }
        return;
    }

    if (FGroupSelect) {
        // Drawn once at the old corner and once at the new. The new one is then remembered, so the
        // next move and the release can repeat the call with exactly the same corner.
        drawGroupSelectRect(FLastMouseX, FLastMouseY);
        drawGroupSelectRect(X, Y);
        FLastMouseX = X;
        FLastMouseY = Y;
        return;
    }
    if (floatingOverviewHit())
        return;

    // Labels are set before the flip, so they show the place on the sheet, not the mirrored one.
    showPositionLabels(X, Y);
    // With a field selected, its own area decides. A field from an unflipped area is therefore not
    // mirrored when the pointer crosses a flipped one during a drag.
    if (!AktFeld || (AktFeld->Bereich() && AktFeld->Bereich()->FlipShow()))
        flipMousePos(X, Y);

    const bool left = Shift.testFlag(ssLeft);
    // Hovering, or dragging with no field selected. The second case is how a guide line is
    // dragged, so the line is asked first and uses up the move if it answers.
    if (!left || !AktFeld) {
        const int seitenID = AktSeite ? AktSeite->SeitenID() : 0;
        if (AktFuehrungslinien && AktFuehrungslinien->Touched(seitenID, float(X), float(Y), Shift)) {
            if (AktFuehrungslinien->LineMoving())
                LayoutUpdate();
            return;
        }
        // While a field tool is active the hit area is not recomputed, so the tool's cursor is not
        // replaced by a handle's.
        if (AktFeld && FNeuesFeld == ftKeins) {
            FHitArea = EditHelper->HitArea(X, Y);
            AktFeld->MouseOverHitArea(THitArea(FHitArea));
            // The pointing hand set by Ctrl over the centre stays until the pointer has left every
            // hit area, even if Ctrl is let go.
            if (ScreenCursor == crHandPoint) {
                if (FHitArea == haNoHit)
                    updateHitCursor(false);
            } else if (FHitArea == haCenter && ctrlHeld(Shift)) {
                setScreenCursor(crHandPoint);
            } else {
                updateHitCursor(left);
            }
        } else if (AktFeld && ScreenCursor == crHandPoint) {
            setScreenCursor(crDrag);
        }
        if (!left || !AktFeld)
            return;
    }

    // A selected field on a page type that is not shown must not move with a drag.
    if (!feldShown(AktFeld))
        return;
    const bool shiftKey = Shift.testFlag(ssShift);
    // True when the field's area is not the one being edited, as when AktBereich is null and the
    // whole page is shown.
    const bool canFlip = AktFeld->Bereich() != AktBereich;

    if (FHitArea == haCenter && ctrlHeld(Shift)) {
        // X is tested first, so a step of 12 across and 15 down locks to horizontal. Until an axis
        // is found the reference point stays put, so the first movement covers the full distance:
        // from X 100 to 111 it is 11 at once.
        if (!FOnlyHMove && !FOnlyVMove) {
            if (std::abs(X - FLastMouseX) > AxisLockThreshold)
                FOnlyHMove = true;
            else if (std::abs(Y - FLastMouseY) > AxisLockThreshold)
                FOnlyVMove = true;
            else
                return;
        }
        if (FOnlyHMove) {
            EditHelper->ChangePos(float(X - FLastMouseX), 0, shiftKey, true, canFlip);
            FPosOrSizeChanged = FPosOrSizeChanged || X != FLastMouseX;
        } else {
            EditHelper->ChangePos(0, float(Y - FLastMouseY), shiftKey, true, canFlip);
            FPosOrSizeChanged = FPosOrSizeChanged || Y != FLastMouseY;
        }
        FLastMouseX = X;
        FLastMouseY = Y;
        FPreviewUpdate = true;
        ShowFeldInfos();
        LayoutUpdate();
        return;
    }

    int dx = X - FLastMouseX;
    int dy = Y - FLastMouseY;
    // Below the threshold the reference point is not moved, so small steps add up: 3 and then 3
    // more give a first step of 6. Once something has changed, each unit counts.
    if (!FPosOrSizeChanged && !FRotateChanged && std::abs(dx) <= DragThreshold && std::abs(dy) <= DragThreshold)
        return;
    FLastMouseX = X;
    FLastMouseY = Y;
    if (FHitArea == haRotate) {
        FRotateChanged = true;
        // The angle comes from the pointer's absolute position and FKorrWinkel, not from the step,
        // so rounding does not add up during the turn.
        EditHelper->ChangeAngle(PointsAngle(AktFeld->Center(), TGPPointF(float(X), float(Y))) - FKorrWinkel);
    } else {
        AktFeld->MouseOverHitArea(haNoHit);
        // Runs only for the first real step of a drag, so painter and field are told once that
        // moving or sizing begins. This must come before FPosOrSizeChanged is set. A new field
        // skips the start calls and only sets SizeRecorded.
        if (!FPosOrSizeChanged) {
            if (AktFeld->IstNeu()) {
                SizeRecorded = true;
            } else if (FHitArea == haCenter) {
                if (AktFuehrungslinien)
                    AktFuehrungslinien->StartObjMoving();
                FPainter->StartMoving(true);
                AktFeld->StartMoving();
            } else if (FHitArea != haNoHit) {
                FPainter->StartSizing(true);
                AktFeld->StartSizing(THitArea(FHitArea));
            }
        }
        FPosOrSizeChanged = true;
        // For an equal-sided field the locks mean something else: they name the axis that leads
        // the size. The larger step decides, a tie goes to vertical, and the choice holds for the
        // rest of the drag.
        if (AktFeld->Gleichseitig() && !FOnlyHMove && !FOnlyVMove) {
            if (std::abs(dy) < std::abs(dx))
                FOnlyHMove = true;
            else
                FOnlyVMove = true;
        }
        if (FHitArea != haNoHit)
            FHitFeld = AktFeld;
        // Captures dx and dy by reference, so it passes on the values the corner cases below have
        // adjusted.
        auto size = [&](TSizeTypeSet Sides) {
            EditHelper->ChangeSize(float(dx), float(dy), Sides, shiftKey, true, canFlip);
        };
        switch (THitArea(FHitArea)) {
        case haCenter: EditHelper->ChangePos(float(dx), float(dy), shiftKey, true, canFlip); break;
        case haLeft: size(TSizeTypeSet{stLeft}); break;
        case haTop: size(TSizeTypeSet{stTop}); break;
        case haRight: size(TSizeTypeSet{stRight}); break;
        case haBottom: size(TSizeTypeSet{stBottom}); break;
        case haTLeft:
        case haBRight:
            // On this diagonal both sides move with the same sign: a step of (8, 3) led by
            // horizontal becomes (8, 8).
            if (FOnlyHMove)
                dy = dx;
            else if (FOnlyVMove)
                dx = dy;
            size(FHitArea == haTLeft ? TSizeTypeSet{stLeft, stTop} : TSizeTypeSet{stRight, stBottom});
            break;
        case haTRight:
        case haBLeft:
            // On the other diagonal the signs are opposite: (8, -3) led by horizontal becomes (8,
            // -8), so at the top right the right side goes out by 8 and the top goes up by 8.
            if (FOnlyHMove)
                dy = -dx;
            else if (FOnlyVMove)
                dx = -dy;
            size(FHitArea == haTRight ? TSizeTypeSet{stTop, stRight} : TSizeTypeSet{stLeft, stBottom});
            break;
        default: break;
        }
    }
    FPreviewUpdate = true;
    ShowFeldInfos();
    LayoutUpdate();
}

// --- Release

void TFrmMain::LWPreviewLayoutMouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FLoading)
        return;
    if (Button == Qt::LeftButton) {
        // A release without a press of the window's own ends a click begun elsewhere, such as the one on a tile of
        // the open dialog that chose this layout: it selects nothing, nor is a double click it began the window's.
        FOwnClick = FMouseDown;
        if (!FMouseDown)
            return;
        FMouseDown = false;
    }
    // Path and rectangle editing need only a redraw here; the selection code below must not run
    // for them.
    if (EditTextPathAktiv || EditTextRectAktiv) {
        LayoutUpdate();
        return;
    }
    if (FClipActive) {
        // The same clamping as in the move, so a release outside the sheet ends where the drag
        // did. The flag is cleared afterwards, and hovering is free again.
        clampToPrintRect(X, Y);
        FClipActive = false;
    }
    if (floatingOverviewHit())
        return;
    if (Button == Qt::RightButton) {
        // Uses the hit found by the press: a field opens the field menu, empty sheet the other
        // one. During a double click no menu appears.
        QMenu* menu = FHitFeld ? PMFeld : PMBlatt;
        if (menu && !FDoubleClick)
            menu->popup(QCursor::pos());
        return;
    }
    if (Button != Qt::LeftButton || FDoubleClick)
        return;
    // The end of a guide-line drag uses up the release, so no field is selected and no band
    // evaluated.
    if (AktFuehrungslinien && AktFuehrungslinien->EndMoving()) {
        LayoutUpdate();
        return;
    }
    flipMousePos(X, Y);

    if (FNeuesFeld == ftKeins) {
        // The end calls are made for plain clicks too, without asking whether a move or sizing was
        // started.
        if (AktFuehrungslinien)
            AktFuehrungslinien->EndObjMoving();
        EditHelper->EndSizing();
        FPainter->EndMoving();
        FPainter->EndSizing();
        EditHelper->UpdateStatus();

        // Neither drag nor band: this was a click, and the selection is settled here. The hit test
        // is repeated; without Ctrl it searches the layer even where the press had settled on the
        // current field.
        if (!FPosOrSizeChanged && !FRotateChanged && !FGroupSelect) {
            TLayer* layer = GetAktLayer();
            if (ctrlHeld(Shift) && AktFeld && IsHitInSeiten(*AktFeld, X, Y, AktSeiten)) {
                FHitFeld = AktFeld;
                FIsOldHit = true;
            } else if (layer) {
                FHitFeld = IsHitInSeiten(*layer, X, Y, AktSeiten, AktFeld);
                FIsOldHit = FHitFeld && EditHelper->IsInSelBuffer(FHitFeld);
            }
            if (FHitFeld) {
                // Shift toggles membership: a selected field leaves the buffer, another joins it,
                // and the rest of the selection stays.
                if (Shift.testFlag(ssShift)) {
                    if (EditHelper->IsInSelBuffer(FHitFeld)) {
                        EditHelper->DelSelBuffer(FHitFeld);
                        FHitFeld->SetSelected(false);
                        // If the current field itself was taken out, the buffer names its
                        // successor.
                        if (AktFeld == FHitFeld)
                            AktFeld = EditHelper->GetAktFeld();
                    } else {
                        // The second argument is true only when there is no current field, the
                        // same case in which the clicked field becomes AktFeld below.
                        EditHelper->AddSelBuffer(FHitFeld, AktFeld == nullptr);
                        FHitFeld->SetSelected(true);
                        if (!AktFeld)
                            AktFeld = FHitFeld;
                    }
                    ShowFeldInfos();
                    EditHelper->UpdateStatus();
                    CheckItems();
                    LayoutUpdate();
                    return;
                }
                // A newly hit field starts without rotation marks. A field that is fixed or cannot
                // rotate keeps its marks unchanged on a second click.
                if (!FIsOldHit && feldShown(FHitFeld)) {
                    FHitFeld->SetShowRotMarks(false);
                } else if (FIsOldHit && FHitFeld->CanRotate() && !FHitFeld->Fixiert()) {
                    // A second click on a selected field switches between size and rotation handles.
                    FHitFeld->SetShowRotMarks(!FHitFeld->ShowRotMarks());
                }
                // A click on a member of a multiple selection leaves that selection whole.
                if (FHitFeld != AktFeld && !EditHelper->IsInSelBuffer(FHitFeld))
                    selectHitFeld(FHitFeld, X, Y);
                updateHitCursor(false);
                FPreviewUpdate = true;
            }
        }
        if (FGroupSelect) {
            drawGroupSelectRect(FLastMouseX, FLastMouseY);
            // The band counts whichever way it was dragged.
            const float left = float(std::min(FSelStartX, FLastMouseX));
            const float top = float(std::min(FSelStartY, FLastMouseY));
            // Width and height are absolute distances: started at X 300 and released at 100, the
            // band has left 100 and width 200.
            const TGPRectF band(left, top, float(std::abs(FLastMouseX - FSelStartX)),
                                float(std::abs(FLastMouseY - FSelStartY)));
            for (int i = 0; i < FFelder->Count(); ++i) {
                TFeldBasis* feld = FFelder->GetFeld(i);
                // Fields inside a group, in no layer or on a page type not shown are left out of
                // the band's selection.
                if (!feld->Gruppe() && feld->Layer() && feldShown(feld) && feld->IsInRect(band)) {
                    EditHelper->AddSelBuffer(feld, false);
                    feld->SetSelected(true);
                }
            }
            // An empty band leaves AktFeld null, as the press on empty sheet had set it.
            if (EditHelper->SelCount() > 0)
                AktFeld = EditHelper->GetAktFeld();
            EditHelper->ShowMarks();
            // The status named the selection before the band: it now tells what the band took.
            EditHelper->UpdateStatus();
            FGroupSelect = false;
            FPreviewUpdate = true;
            CheckItems();
        }
    }

    if (AktFeld) {
        // The argument is true only for the page types stAussenS and stInnenS.
        EditHelper->ChangeEnd(AktSeitenTyp == stAussenS || AktSeitenTyp == stInnenS);
        ShowFeldInfos();
        // The end of the change may have pushed the field back inside its area: the panel shows where it stays.
        if (FNeuesFeld == ftKeins && (FPosOrSizeChanged || FRotateChanged))
            FWKFieldProps().UpdateLageGroesse();
        // Finishes the field begun by the press. It joins the active layer before the redraw, and
        // the panel gets the drawn size before DoEigenschaften opens.
        if (FNeuesFeld != ftKeins) {
            TFeldBasis* feld = AktFeld;
            if (TLayer* layer = GetAktLayer())
                layer->AddFeld(feld, nullptr);
            LayoutUpdate();
            SetStatusHint(QStringLiteral("Neues Objekt ~") + feld->GetTypName()
                          + QStringLiteral("~: Eigenschaften festlegen."));
            SizeRecorded = false;
            LayoutModified = true;
            // The panel took the field when it was started; its dialogs show over the field as drawn.
            FWKFieldProps().UpdateLageGroesse();
            DoEigenschaften(-1);
            // Tested again because the selection may have changed during DoEigenschaften.
            if (AktFeld)
                SetStatusHint(AktFeld->StatusText());
            // Triggers the arrow command after a field has been created, once its properties have
            // been dealt with.
            if (QAction* pfeil = Action(QStringLiteral("AcFelderPfeil")))
                pfeil->trigger();
        } else if (FPosOrSizeChanged) {
            MoveRecorded = false;
            SizeRecorded = false;
            LayoutModified = true;
        } else if (FRotateChanged) {
            FRotateChanged = false;
            LayoutModified = true;
            // The finished angle becomes the reference for the next turn.
            AktFeld->SetOldAngle(AktFeld->FldAngle());
        }
        CheckItems();
        // Cleared only now, because the branches above still needed it to tell a drag from a
        // click.
        FPosOrSizeChanged = false;
    } else if (FPosOrSizeChanged) {
        // A drag off every handle moved nothing but still counts as a change.
        MoveRecorded = false;
        SizeRecorded = false;
        LayoutModified = true;
        FPosOrSizeChanged = false;
    }
    if (FPreviewUpdate)
        LayoutUpdate();
    CheckPosSeiteItems();
}

void TFrmMain::LWPreviewLayoutMouseLeaving()
{
    if (FLoading)
        return;
    // crDrag is kept, so it is still there when the pointer comes back.
    if (ScreenCursor != crDrag)
        setScreenCursor(crDefault);
    TxtPosX->clear();
    TxtPosY->clear();
}

void TFrmMain::LWPreviewLayoutDblClick()
{
    // FOwnClick was set by the last left release. A double click begun outside the window, or one
    // on no hit area, opens nothing.
    if (FLoading || !FOwnClick || EditTextPathAktiv || EditTextRectAktiv || FHitArea == haNoHit)
        return;
    // If PrevHitFeld differs from the current field, the selection moves to it first.
    // DoEigenschaften must come last, so that it finds AktFeld already switched.
    if (PrevHitFeld && PrevHitFeld != AktFeld) {
        if (AktFeld)
            AktFeld->SetSelected(false);
        EditHelper->AddSelBuffer(PrevHitFeld, true);
        PrevHitFeld->SetSelected(true);
        PrevHitFeld->Select(true);
        AktFeld = PrevHitFeld;
    }
    DoEigenschaften(-1);
}
