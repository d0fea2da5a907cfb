// Field base geometry: position modes, window rectangle, rotation and the points derived from them.
#include "document/fieldbase/feldbasis.h"

#include "document/layout/layoutbereich.h"
#include "drawing/gphelpers.h"
#include "outlines/regions/regions.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Turns a field's stored offsets, position modes and sizes into its rectangle in layout
// coordinates and adds the rotation about its centre. CalcWinRect resolves size and position
// against the area, lets setRect store rectangle and centre, then derives the turned corners, the
// hit region and the bounds. The centre has to be set before the corners, because RotatePoint
// turns about FCenter with the FSin and FCos that SetRotate left behind.
constexpr double Pi = std::numbers::pi;

} // namespace

// Gives the left edge for an offset that is read by mode; a right-bound offset counts inwards from
// the right edge. With an inner rectangle from 10 to 110, a width of 20 and PosX 5, the left,
// middle and right modes give 15, 55 and 85. Other modes measure from Origin.
float TFeldBasis::CalcAbsPosX(TRelXPos Mode, float PosX, float Width, const TGPRectF& Origin, const TGPRectF& Inner)
{
    switch (Mode) {
    case rxpRahmenLinks: return Inner.X + PosX;
    case rxpRahmenMitte: return (Inner.X + Inner.Right() - Width) / 2 + PosX;
    case rxpRahmenRechts: return Inner.Right() - Width - PosX;
    default: return Origin.X + PosX;
    }
}

float TFeldBasis::CalcAbsPosY(TRelYpos Mode, float PosY, float Height, const TGPRectF& Origin, const TGPRectF& Inner)
{
    switch (Mode) {
    case rypRahmenOben: return Inner.Y + PosY;
    case rypRahmenMitte: return (Inner.Y + Inner.Bottom() - Height) / 2 + PosY;
    case rypRahmenUnten: return Inner.Bottom() - Height - PosY;
    default: return Origin.Y + PosY;
    }
}

// Undoes CalcAbsPosX for the same mode, width and rectangles, so both switches have to change
// together. In the middle mode, with the inner rectangle from 10 to 110 and width 20, X 55 gives
// 55 - 60 + 10 = 5.
float TFeldBasis::CalcRelPosX(TRelXPos Mode, float X, float Width, const TGPRectF& Origin, const TGPRectF& Inner)
{
    switch (Mode) {
    case rxpRahmenLinks: return X - Inner.X;
    case rxpRahmenMitte: return X - (Inner.X + Inner.Width / 2) + Width / 2;
    case rxpRahmenRechts: return Inner.Right() - X - Width;
    default: return X - Origin.X;
    }
}

float TFeldBasis::CalcRelPosY(TRelYpos Mode, float Y, float Height, const TGPRectF& Origin, const TGPRectF& Inner)
{
    switch (Mode) {
    case rypRahmenOben: return Y - Inner.Y;
    case rypRahmenMitte: return Y - (Inner.Y + Inner.Height / 2) + Height / 2;
    case rypRahmenUnten: return Inner.Bottom() - Y - Height;
    default: return Y - Origin.Y;
    }
}

TGPRectF TFeldBasis::areaPaintRect() const
{
    return FBereich ? FBereich->PaintRect() : TGPRectF();
}

TGPRectF TFeldBasis::areaInnerRect() const
{
    return FBereich ? FBereich->GetInnerRect() : TGPRectF();
}

float TFeldBasis::GetHeight(const TGPRectF& RRect) const
{
    return FAutoHeight ? RRect.Height : FHeight;
}

float TFeldBasis::GetWidth(const TGPRectF& RRect) const
{
    return FAutoWidth ? RRect.Width : FWidth;
}

void TFeldBasis::setRect(const TGPRectF& R)
{
    FWinRect = FOrgRect = NormalizedRectF(R);
    FCenter = RectFCenter(FWinRect);
}

void TFeldBasis::calcCorners()
{
    // Corners are rounded before they are turned, and run top left, top right, bottom right,
    // bottom left, so that joining them in order gives the outline.
    const int l = RoundClamped(FWinRect.X), t = RoundClamped(FWinRect.Y);
    const int r = RoundClamped(FWinRect.Right()), b = RoundClamped(FWinRect.Bottom());
    FRotRect = {TPoint{l, t}, TPoint{r, t}, TPoint{r, b}, TPoint{l, b}};
    if (FRotated)
        for (TPoint& p : FRotRect)
            p = RotatePoint(p.X, p.Y);
}

void TFeldBasis::CalcWinRect()
{
    if (!FBereich)
        return;
    // Dropped first, so that a field no longer turned, or too large for a region, does not keep
    // the old shape.
    FRotRegion.reset();
    const TGPRectF inner = FBereich->GetInnerRect();
    FHeight = GetHeight(inner);
    FWidth = GetWidth(inner);
    const TGPRectF& origin = FBereich->PaintRect();
    const float x = CalcAbsPosX(FRelXPos, FPosX, FWidth, origin, inner);
    const float y = CalcAbsPosY(FRelYPos, FPosY, FHeight, origin, inner);
    setRect(TGPRectF(x, y, FWidth, FHeight));
    if (FCanRotate) {
        calcCorners();
        const TGPRectF bounds = CalcRotBounds();
        if (FRotated && bounds.Width <= MaxRotRegionExtent && bounds.Height <= MaxRotRegionExtent) {
            std::vector<QPoint> points;
            for (const TPoint& p : FRotRect)
                points.push_back(p.toQPoint());
            FRotRegion.reset(TRegion::CreatePolygon(points, RgnWinding));
        }
    }
    FRotBounds = CalcRotBounds();
}

TGPRectF TFeldBasis::CalcRotBounds() const
{
    if (!FRotated)
        return FWinRect;
    // A 100 by 50 field at 0, 0 turned by 90° has corners from 25, -25 to 75, 75, giving bounds 50
    // wide and 100 high.
    int minX = FRotRect[0].X, maxX = minX, minY = FRotRect[0].Y, maxY = minY;
    for (const TPoint& p : FRotRect) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    return TGPRectF(float(minX), float(minY), float(maxX - minX), float(maxY - minY));
}

TRect TFeldBasis::GetWinRect() const
{
    return TRect{RoundClamped(FWinRect.X), RoundClamped(FWinRect.Y), RoundClamped(FWinRect.Right()),
                 RoundClamped(FWinRect.Bottom())};
}

float TFeldBasis::AbsPosX() const
{
    if (!FBereich)
        return FPosX;
    return CalcAbsPosX(FRelXPos, FPosX, FWidth, FBereich->BereichRect(), FBereich->GetInnerRect());
}

float TFeldBasis::AbsPosY() const
{
    if (!FBereich)
        return FPosY;
    return CalcAbsPosY(FRelYPos, FPosY, FHeight, FBereich->BereichRect(), FBereich->GetInnerRect());
}

// Through the setter, which a group overrides to take its members along.
void TFeldBasis::SetAbsPosX(float X)
{
    if (!FBereich || X == AbsPosX())
        return;
    SetPosX(CalcRelPosX(FRelXPos, X, FWidth, FBereich->PaintRect(), FBereich->GetInnerRect()));
}

void TFeldBasis::SetAbsPosY(float Y)
{
    if (!FBereich || Y == AbsPosY())
        return;
    SetPosY(CalcRelPosY(FRelYPos, Y, FHeight, FBereich->PaintRect(), FBereich->GetInnerRect()));
}

void TFeldBasis::SetRotate(double Theta)
{
    // A NaN or infinite angle would spread through sine and cosine into the corners, so the old
    // turn is kept.
    if (!std::isfinite(Theta) || Theta == FRotate)
        return;
    // A turn back to 0° (a negated zero angle) is no turn: kept as plain zero, it saves as a field never turned.
    FRotate = Theta == 0 ? 0.0 : Theta;
    FSin = std::sin(Theta);
    FCos = std::cos(Theta);
    // FAngle is in degrees with the opposite sign to FRotate: a turn of 270° gives -270, which is
    // folded to 90.
    FAngle = float(-Theta * 180 / Pi);
    if (FAngle < -180)
        FAngle += 360;
    FRotated = Theta != 0;
    if (FRotated) {
        // The corners follow the new angle at once; FRotRegion and FRotBounds are renewed by
        // CalcWinRect.
        FCenter = RectFCenter(FWinRect);
        calcCorners();
    }
    ResetPaths();
    ResetTextChars();
    FreeShowBitmap();
}

float TFeldBasis::FldAngle() const
{
    double a = -FRotate * 180 / Pi;
    if (a > 180)
        a -= 360;
    else if (a < -180)
        a += 360;
    return float(a);
}

void TFeldBasis::SetFldAngle(float A)
{
    if (!std::isfinite(A) || A == FOldAngle)
        return;
    FOldAngle = A;
    SetRotate(-double(A) * Pi / 180);
}

TPoint TFeldBasis::RotatePoint(int X, int Y) const
{
    const double dx = X - double(FCenter.X), dy = Y - double(FCenter.Y);
    return TPoint{RoundClamped(dx * FCos - dy * FSin + FCenter.X), RoundClamped(dx * FSin + dy * FCos + FCenter.Y)};
}

TGPPointF TFeldBasis::ToFeldPoint(const TGPPointF& P) const
{
    // FAngle is the negative of the turn, so this turns the point back into the upright field
    // before measuring it from the centre.
    TGPPointF p = P;
    if (FAngle != 0)
        p = RotatePointF(FCenter, P, double(FAngle) * Pi / 180);
    const TGPPointF c = RectFCenter(FOrgRect);
    return TGPPointF(p.X - c.X, p.Y - c.Y);
}

float TFeldBasis::HitAngle(float X, float Y) const
{
    const double dx = double(X) - FCenter.X, dy = double(Y) - FCenter.Y;
    if (dx == 0)
        return dy > 0 ? 180 : 90;
    return float(std::atan2(dy, dx) * 180 / Pi);
}

// Moves the field by the path its upper left corner takes around the given centre; AngleDiff is in
// radians, and FRotate is not set here. About 0, 0 a quarter turn takes a corner at 10, 0 to 0,
// 10, which is a move of -10, 10.
void TFeldBasis::CircleAround(float CenterX, float CenterY, double AngleDiff)
{
    const TGPPointF from(FWinRect.X, FWinRect.Y);
    const TGPPointF to = RotatePointF(TGPPointF(CenterX, CenterY), from, AngleDiff);
    ChangePos(to.X - from.X, to.Y - from.Y, true);
}
