// Field moving and sizing: drags, alignment values, frame moves, automatic sizes, snap point and alignment lines.
#include "document/fieldbase/feldbasis.h"

#include "document/layout/layoutbereich.h"
#include "drawing/gphelpers.h"
#include "foundation/zentral.h"
#include "outlines/regions/regions.h"
#include "platform/gdiplus/gpbitmap.h"

#include <cmath>
#include <limits>

namespace {

// A size the user shrank to 2 mm or less: 50 mm for a field just placed, else 1 mm.
constexpr float MinSize = 20;
constexpr float NewFieldSize = 500;
constexpr float ShrunkFieldSize = 10;

} // namespace

// --- Drags

void TFeldBasis::StartMoving()
{
    // The drag's reference point starts at the field's snap point, taken from the turned bounds;
    // ChangePos renews it after each step that moves the field along that axis.
    FMovePosX = GetSnapPosX();
    FMovePosY = GetSnapPosY();
}

// Takes the grabbed handle's point on the turned bounds as the drag's reference: a corner, or the
// middle of a side. An area that is no sizing handle leaves the earlier reference point in place.
void TFeldBasis::StartSizing(THitArea HitArea)
{
    const TGPRectF& b = FRotBounds;
    const float cx = b.X + b.Width / 2, cy = b.Y + b.Height / 2;
    // clang-format off
    switch (HitArea) {
    case haTLeft: FMovePosX = b.X; FMovePosY = b.Y; break;
    case haTop: FMovePosX = cx; FMovePosY = b.Y; break;
    case haTRight: FMovePosX = b.Right(); FMovePosY = b.Y; break;
    case haLeft: FMovePosX = b.X; FMovePosY = cy; break;
    case haRight: FMovePosX = b.Right(); FMovePosY = cy; break;
    case haBLeft: FMovePosX = b.X; FMovePosY = b.Bottom(); break;
    case haBottom: FMovePosX = cx; FMovePosY = b.Bottom(); break;
    case haBRight: FMovePosX = b.Right(); FMovePosY = b.Bottom(); break;
    default: break;
    }
    // clang-format on
}

void TFeldBasis::ChangePos(float DeltaX, float DeltaY, bool CanFlip)
{
    if (DeltaX == 0 && DeltaY == 0)
        return;
    // EndChanging does nothing unless this flag is set, so each step of a drag sets it before
    // touching the position.
    FChanging = true;
    // In an area shown turned by 180 degrees the screen runs against the stored direction. The window rectangle
    // moves with the stored position, so that EndChanging, which derives the position from it, keeps the move.
    const float sign = (CanFlip && FBereich && FBereich->FlipShow()) ? -1.0f : 1.0f;
    // In the right and bottom modes the stored position grows towards the left and the top.
    FPosX += FRelXPos == rxpRahmenRechts ? -sign * DeltaX : sign * DeltaX;
    FPosY += FRelYPos == rypRahmenUnten ? -sign * DeltaY : sign * DeltaY;
    OffsetRectF(FOrgRect, sign * DeltaX, sign * DeltaY);
    OffsetRectF(FWinRect, sign * DeltaX, sign * DeltaY);
    FCenter = RectFCenter(FWinRect);
    if (FRotated)
        calcCorners();
    // GetSnapPosX and GetSnapPosY read FRotBounds, so the bounds must be renewed before the
    // reference point. An axis without a delta keeps its old reference value.
    FRotBounds = CalcRotBounds();
    if (DeltaX != 0)
        FMovePosX = GetSnapPosX();
    if (DeltaY != 0)
        FMovePosY = GetSnapPosY();
    UpdateInspektorNode();
}

// Applies one step of a sizing drag to the sides named in SizeTypeSet. Left takes precedence over
// right and top over bottom. The minimum size and the equal-sided rule wait for EndChanging, so
// sizes may be tiny or negative between steps.
void TFeldBasis::ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip)
{
    if (dx == 0 && dy == 0)
        return;
    FChanging = true;
    if (FRotated) {
        // The mouse delta in the field's own axes.
        const double s = std::sin(-FRotate), c = std::cos(-FRotate);
        // FRotate is in radians. With a quarter turn, dx = 10 and dy = 0 give ndx = 0 and ndy =
        // -10, so a sideways drag changes the height.
        const double ndx = dx * c - dy * s, ndy = dx * s + dy * c;
        dx = float(ndx);
        dy = float(ndy);
    }
    const TGPRectF origin = areaPaintRect(), inner = areaInnerRect();
    // The absolute corner must be worked out with the old width and height, before either changes,
    // because the conversion depends on them.
    float x = CalcAbsPosX(FRelXPos, FPosX, FWidth, origin, inner);
    float y = CalcAbsPosY(FRelYPos, FPosY, FHeight, origin, inner);
    // The size is set directly: the setters would recalculate the window rectangle and move the centre, and the
    // corners of a turned field must keep turning about the centre the drag started with, so that the sides
    // not dragged stay where they are. EndChanging finds the new centre from the corners.
    if (dx != 0) {
        if (SizeTypeSet.Contains(stLeft)) {
            // Moving the left side by dx takes dx from the width and adds it to x, which leaves x
            // + FWidth, the right side, unchanged.
            FWidth -= dx;
            x += dx;
            FPosX = CalcRelPosX(FRelXPos, x, FWidth, origin, inner);
        } else if (SizeTypeSet.Contains(stRight)) {
            FWidth += dx;
            // In the frame centre and right modes FPosX is derived again with the new width, so
            // that the left side stays at x while the right side is dragged.
            if (FRelXPos == rxpRahmenMitte || FRelXPos == rxpRahmenRechts)
                FPosX = CalcRelPosX(FRelXPos, x, FWidth, origin, inner);
        }
        // A width set by hand ends the automatic width; the height keeps its own flag.
        FAutoWidth = false;
    }
    if (dy != 0) {
        if (SizeTypeSet.Contains(stTop)) {
            FHeight -= dy;
            y += dy;
            FPosY = CalcRelPosY(FRelYPos, y, FHeight, origin, inner);
        } else if (SizeTypeSet.Contains(stBottom)) {
            FHeight += dy;
            if (FRelYPos == rypRahmenMitte || FRelYPos == rypRahmenUnten)
                FPosY = CalcRelPosY(FRelYPos, y, FHeight, origin, inner);
        }
        FAutoHeight = false;
    }
    // Dragging a side past the opposite one makes the size negative. A width of 100 with the right
    // side moved by -130 gives FWidth = -30, while the rectangle becomes 30 wide and starts at x -
    // 30. FWidth keeps its sign, so the next step carries on from it.
    FWinRect = FOrgRect = NormalizedRectF(TGPRectF(x, y, FWidth, FHeight));
    if (FRotated)
        calcCorners();
    else
        FCenter = RectFCenter(FWinRect);
    FRotBounds = CalcRotBounds();
    ResetTextChars();
    ResetPaths();
    UpdateInspektorNode();
    // Tells EndChanging to take the size from the rectangle too, not just the position.
    FSizeChanged = true;
    if (FGruppe)
        FreeShowBitmap();
}

void TFeldBasis::EndChanging()
{
    EndChanging(false);
}

// Completes a drag by turning the window rectangle back into stored position and size. After a
// sizing step it also applies the minimum size and the equal-sided rule; after a plain move the
// size stays as it is. Without a preceding ChangePos or ChangeSize it returns at once.
void TFeldBasis::EndChanging(bool DoOffset)
{
    if (!FChanging)
        return;
    FChanging = false;
    bool recalc = false;
    const TGPRectF origin = areaPaintRect(), inner = areaInnerRect();
    if (FSizeChanged) {
        if (FRotated) {
            // The new centre is that of the turned corners; turned back about it they give the unrotated rectangle.
            const TGPRectF bounds = CalcRotBounds();
            FCenter = RectFCenter(bounds);
            // Corner 0 is the top left and corner 2 the bottom right, so these two opposite
            // corners are enough to rebuild the rectangle.
            const TGPPointF tl = RotatePointF(FCenter, TGPPointF(float(FRotRect[0].X), float(FRotRect[0].Y)), -FRotate);
            const TGPPointF br = RotatePointF(FCenter, TGPPointF(float(FRotRect[2].X), float(FRotRect[2].Y)), -FRotate);
            FWinRect = TGPRectF(tl.X, tl.Y, br.X - tl.X, br.Y - tl.Y);
            recalc = true;
        }
        // Sizes that went negative during the drag become positive here, before they are compared
        // with the minimum.
        FWinRect = NormalizedRectF(FWinRect);
        FWidth = FWinRect.Width;
        FHeight = FWinRect.Height;
        // The limit itself counts as too small: a width of 20 becomes 500 on a new field and 10 on
        // any other, while 21 stays.
        if (FWidth <= MinSize) {
            FWidth = FIstNeu ? NewFieldSize : ShrunkFieldSize;
            recalc = true;
        }
        if (FHeight <= MinSize) {
            FHeight = FIstNeu ? NewFieldSize : ShrunkFieldSize;
            recalc = true;
        }
        // The larger side wins, after the minimum has been applied. A new field dragged to 15 by
        // 600 first gets a width of 500 and then becomes 600 by 600.
        if (FGleichseitig && FHeight != FWidth) {
            if (FHeight > FWidth)
                FWidth = FHeight;
            else
                FHeight = FWidth;
            recalc = true;
        }
        FWinRect.Width = FWidth;
        FWinRect.Height = FHeight;
        // The area sees the rectangle with its final size and before the position is derived from
        // it, so a correction made to the rectangle reaches FPosX and FPosY.
        if (FBereich)
            FBereich->CorrectFieldPos(FWinRect);
        FPosX = CalcRelPosX(FRelXPos, FWinRect.X, FWidth, origin, inner);
        FPosY = CalcRelPosY(FRelYPos, FWinRect.Y, FHeight, origin, inner);
        ResetPaths();
        ResetTextChars();
    } else {
        if (FBereich)
            FBereich->CorrectFieldPos(FWinRect);
        FPosX = CalcRelPosX(FRelXPos, FWinRect.X, FWidth, origin, inner);
        FPosY = CalcRelPosY(FRelYPos, FWinRect.Y, FHeight, origin, inner);
        recalc = true;
    }
    if (recalc)
        CalcWinRect();
    UpdateInspektorNode();
    // Cleared so that a following plain move does not go through the sizing branch.
    FSizeChanged = false;
}

// Replaces the rectangle directly. The stored position and size, the centre and the corners are
// not derived from it, so a later CalcWinRect works from the old stored values.
void TFeldBasis::ChangeWinRect(float NewX, float NewY, float NewW, float NewH)
{
    FWinRect = FOrgRect = TGPRectF(NewX, NewY, NewW, NewH);
    FRotBounds = CalcRotBounds();
    ResetTextChars();
    ResetPaths();
}

// --- Alignment values: the rotated bounds

float TFeldBasis::GetAlignLeft() const
{
    return FRotBounds.X;
}
float TFeldBasis::GetAlignTop() const
{
    return FRotBounds.Y;
}
float TFeldBasis::GetAlignRight() const
{
    return FRotBounds.Right();
}
float TFeldBasis::GetAlignBottom() const
{
    return FRotBounds.Bottom();
}
float TFeldBasis::GetAlignWidth() const
{
    return FRotBounds.Width;
}
float TFeldBasis::GetAlignHeight() const
{
    return FRotBounds.Height;
}
float TFeldBasis::GetAlignCenterH() const
{
    // Turning about the centre does not move the centre, so the unturned position and width give
    // the same value as the turned bounds.
    return AbsPosX() + FWidth / 2;
}
float TFeldBasis::GetAlignCenterV() const
{
    return AbsPosY() + FHeight / 2;
}

void TFeldBasis::SetAlignLeft(float Value)
{
    // SetAbsPosX places the unturned rectangle, so the distance between it and the turned bounds
    // is taken off first. With bounds starting at 80, the rectangle at 100 and Value = 50, the
    // rectangle goes to 70 and the bounds to 50.
    if (FRotated)
        Value -= FRotBounds.X - FWinRect.X;
    SetAbsPosX(Value);
}

void TFeldBasis::SetAlignTop(float Value)
{
    if (FRotated)
        Value -= FRotBounds.Y - FWinRect.Y;
    SetAbsPosY(Value);
}

void TFeldBasis::SetAlignRight(float Value)
{
    // The same correction at the right side: with the bounds ending at 220, the rectangle at 200
    // and FWidth = 100, a Value of 300 becomes 280 and the left side goes to 180.
    if (FRotated)
        Value -= FRotBounds.Right() - FWinRect.Right();
    SetAbsPosX(Value - FWidth);
}

void TFeldBasis::SetAlignBottom(float Value)
{
    if (FRotated)
        Value -= FRotBounds.Bottom() - FWinRect.Bottom();
    SetAbsPosY(Value - FHeight);
}

void TFeldBasis::SetAlignCenterH(float Value)
{
    SetAbsPosX(Value - FWidth / 2);
}

void TFeldBasis::SetAlignCenterV(float Value)
{
    SetAbsPosY(Value - FHeight / 2);
}

namespace {

// The sides that meet in a corner of the window rectangle (top-left, top-right, bottom-right, bottom-left).
TSizeTypeSet cornerSides(int corner)
{
    // The numbering must match the order of the corners in FRotRect, because the callers pass an
    // index into that array.
    switch (corner) {
    case 0: return {stLeft, stTop};
    case 1: return {stTop, stRight};
    case 2: return {stRight, stBottom};
    default: return {stLeft, stBottom};
    }
}

} // namespace

// Sets the width of the bounds. On a turned field this is done as a sizing drag of the rightmost
// corner, with the opposite corner staying put. At 45 degrees, going from 200 to 250 lengthens
// both sides by about 35.4, which widens the bounds by 50. The height of the bounds can change as
// well.
void TFeldBasis::SetAlignWidth(float Value)
{
    if (!FRotated) {
        SetWidth(Value);
        return;
    }
    int corner = 0;
    // When two corners are equally far right, the one with the lower index is kept.
    for (int i = 1; i < 4; ++i)
        if (FRotRect[size_t(i)].X > FRotRect[size_t(corner)].X)
            corner = i;
    ChangeSize(Value - FRotBounds.Width, 0, cornerSides(corner), false);
    // Closes the simulated drag at once, which finds the new centre and applies the minimum size
    // and the equal-sided rule.
    EndChanging();
}

// Works like SetAlignWidth, but pulls the corner with the greatest Y, the lowest one on the page.
void TFeldBasis::SetAlignHeight(float Value)
{
    if (!FRotated) {
        SetHeight(Value);
        return;
    }
    int corner = 0;
    for (int i = 1; i < 4; ++i)
        if (FRotRect[size_t(i)].Y > FRotRect[size_t(corner)].Y)
            corner = i;
    ChangeSize(0, Value - FRotBounds.Height, cornerSides(corner), false);
    EndChanging();
}

// --- Frame moves and automatic sizes

void TFeldBasis::frameMove(bool horizontal, int mode)
{
    if (horizontal) {
        FRelXPos = TRelXPos(mode);
        // A turned field is placed so that its bounds, not its unturned rectangle, touch the
        // frame. With FWidth = 100 and bounds 140 wide the distance is 20; a wide field standing
        // upright gives a negative distance. Centred fields need none, since both rectangles share
        // their centre.
        FPosX = mode != rxpRahmenMitte && FRotated ? (FRotBounds.Width - FWidth) / 2 : 0;
    } else {
        FRelYPos = TRelYpos(mode);
        FPosY = mode != rypRahmenMitte && FRotated ? (FRotBounds.Height - FHeight) / 2 : 0;
    }
    CalcWinRect();
    LayoutModified = true;
    UpdateInspektorNode();
}

void TFeldBasis::MoveLeft(bool Shift)
{
    frameMove(true, rxpRahmenLinks);
}
void TFeldBasis::MoveHCenter(bool Shift)
{
    frameMove(true, rxpRahmenMitte);
}
void TFeldBasis::MoveRight(bool Shift)
{
    frameMove(true, rxpRahmenRechts);
}
void TFeldBasis::MoveTop(bool Shift)
{
    frameMove(false, rypRahmenOben);
}
void TFeldBasis::MoveVCenter(bool Shift)
{
    frameMove(false, rypRahmenMitte);
}
void TFeldBasis::MoveBottom(bool Shift)
{
    frameMove(false, rypRahmenUnten);
}

// Sets the mode and the flag but leaves FWidth and the window rectangle alone; BeginPaint
// recalculates the rectangle through CalcRelRect at the next paint.
void TFeldBasis::SizeHAuto()
{
    FPosX = 0;
    FRelXPos = rxpRahmenLinks;
    FAutoWidth = true;
    LayoutModified = true;
    UpdateInspektorNode();
    FreeShowBitmap();
}

void TFeldBasis::SizeVAuto()
{
    FPosY = 0;
    FRelYPos = rypRahmenOben;
    FAutoHeight = true;
    LayoutModified = true;
    UpdateInspektorNode();
    FreeShowBitmap();
}

void TFeldBasis::SizePageWidth(float Width)
{
    FPosX = 0;
    FRelXPos = rxpRahmenMitte;
    FAutoWidth = false;
    // Mode, position and flag are set first because SetWidth recalculates the window rectangle
    // from them.
    SetWidth(Width);
    FreeShowBitmap();
}

void TFeldBasis::SizePageHeight(float Height)
{
    FPosY = 0;
    FRelYPos = rypRahmenMitte;
    FAutoHeight = false;
    SetHeight(Height);
    FreeShowBitmap();
}

// --- Snap point and alignment lines

float TFeldBasis::GetSnapPosX() const
{
    switch (FSnapHPos) {
    case shpCenter: return FRotBounds.X + FRotBounds.Width / 2;
    case shpRight: return FRotBounds.Right();
    default: return FRotBounds.X;
    }
}

float TFeldBasis::GetSnapPosY() const
{
    switch (FSnapVPos) {
    case svpCenter: return FRotBounds.Y + FRotBounds.Height / 2;
    case svpBottom: return FRotBounds.Bottom();
    default: return FRotBounds.Y;
    }
}

TTouchPos TFeldBasis::SnapPos() const
{
    // Numbers the nine snap points row by row from 1: a vertical ordinal of 1 and a horizontal
    // ordinal of 2 give 1 + 3 + 2 = 6.
    return TTouchPos(1 + 3 * int(FSnapVPos) + int(FSnapHPos));
}

// Called on one field after another with the same reference arguments, which narrow step by step.
// The caller must start them far outside, starts low and ends high. Edges match only when exactly
// equal.
void TFeldBasis::GetAlignLines(float AktLeft, float AktTop, float AktRight, float AktBottom, float& LeftS, float& LeftE,
                               float& TopS, float& TopE, float& RightS, float& RightE, float& BottomS,
                               float& BottomE) const
{
    const float l = FRotBounds.X, t = FRotBounds.Y, r = FRotBounds.Right(), b = FRotBounds.Bottom();
    // Each start ends at the nearest matching field before the moving one, each end at the nearest after it.
    if (AktLeft == l) {
        // For a moving field from 100 to 200 and limits 0 and 1000, a field from 40 to 80 sets
        // LeftS to 40 and one from 300 to 350 sets LeftE to 350. The far edge is taken, so the
        // line runs along the whole matching field.
        if (t > LeftS && t < AktTop)
            LeftS = t;
        else if (b < LeftE && b > AktBottom)
            LeftE = b;
    }
    if (AktTop == t) {
        if (l > TopS && l < AktLeft)
            TopS = l;
        else if (r < TopE && r > AktRight)
            TopE = r;
    }
    if (AktRight == r) {
        if (t > RightS && t < AktTop)
            RightS = t;
        else if (b < RightE && b > AktBottom)
            RightE = b;
    }
    if (AktBottom == b) {
        if (l > BottomS && l < AktLeft)
            BottomS = l;
        else if (r < BottomE && r > AktRight)
            BottomE = r;
    }
}
