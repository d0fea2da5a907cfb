// The flower, star and circles patterns: records, outlines, ring painting and the star's colour runs.
#include "fills/patterns/patternflowers.h"

#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/patheffects.h"
#include "fills/patterns/patternhelpers.h"
#include "foundation/filer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Angle of ring member i of n in degrees, as the world turns: the first points up for Angle 0.
float ringAngle(float angle, int i, int n)
{
    // Going from one member to the next subtracts 360 / n degrees: for n = 8 and angle 0 the
    // members stand at -90, -135, -180 and so on. Callers test ringCountOk first, so n is not zero
    // here.
    return -90 - angle - float(i) * 360.0f / float(n);
}

bool ringCountOk(int n)
{
    // The readers cap a count only from above, so zero and negative counts do get this far. The
    // lower bound keeps 360 / n defined, the upper one bounds the loops over the members.
    return n >= 1 && n <= MaxRingMembers;
}

TGPRectF grown(const TGPRectF& r, float dx, float dy)
{
    // The margin goes on both sides, so the size grows by twice dx and dy: a 40 by 20 petal with
    // margins 4 and 2 becomes 48 by 24.
    return TGPRectF(r.X - dx, r.Y - dy, r.Width + 2 * dx, r.Height + 2 * dy);
}

// The farthest a member painted about Center reaches from it, its outline's pen included (miter joins at
// most five widths out).
float ringReach(const TGPGraphicsPath* path, const TGPPointF& center, const TGPPen* pen)
{
    // Turning about the centre keeps distances, so the unturned outline is enough to bound the
    // member at every ring angle. The far corner of its bounds is used, which is never too short.
    // For a circle spanning x 25 to 45 and y -10 to 10 about centre 0 that is hypot(45, 10), about
    // 46.1, and a pen of width 1 makes it 51.1.
    const TGPRectF b = GetPathOutlineBounds(path);
    const float dx = std::max(std::abs(b.X - center.X), std::abs(b.X + b.Width - center.X));
    const float dy = std::max(std::abs(b.Y - center.Y), std::abs(b.Y + b.Height - center.Y));
    return std::hypot(dx, dy) + (pen ? 5 * std::abs(pen->GetWidth()) : 0);
}

// Cuts the clip down to a square about Center, Reach and a few device pixels from it. An excluding clip
// over the whole page is rasterised over all its rows on every use; cut down first it covers the ring only,
// and every pixel the ring paints keeps its coverage.
void clipAboutRing(TMyGraphics* graphics, const TGPPointF& center, float reach)
{
    // The origin and the two unit points are mapped to the device; taking the differences to the
    // first drops the translation and leaves the scale, turn and shear of the world transform.
    TGPPointF p[3] = {{0, 0}, {1, 0}, {0, 1}};
    if (graphics->TransformPoints(CoordinateSpaceDevice, CoordinateSpaceWorld, p, 3) != Ok)
        return;
    // At a plain scale of 2 the vectors are (2, 0) and (0, 2), so det is 4 and norm about 2.83.
    // The margin is then 4 * 0.71, about 2.83 world units, or more than five device pixels.
    const double ax = p[1].X - p[0].X, ay = p[1].Y - p[0].Y, bx = p[2].X - p[0].X, by = p[2].Y - p[0].Y;
    const double det = std::abs(ax * by - ay * bx), norm = std::sqrt(ax * ax + ay * ay + bx * bx + by * by);
    // A device pixel is at most norm / det world units long in any direction.
    const double r = double(reach) + 4 * norm / det;
    // A transform that flattens the plane gives det 0, and a NaN fails the comparison as well. The
    // clip then stays as it was, which costs time but does not change the picture.
    if (!(det > 0) || !std::isfinite(r))
        return;
    // Intersecting can only narrow the clip, so a clip set by the caller stays in force. The
    // square is laid in the world as it stands at the call, and its half side r covers the ring
    // whichever way the members are turned.
    graphics->SetClip(TGPRectF(float(center.X - r), float(center.Y - r), float(2 * r), float(2 * r)),
                      CombineModeIntersect);
}

// One member outline (in Path, unturned) painted at every ring angle; the last member passes under the first
// when the fill covers opaquely.
void paintRing(TMyGraphics* graphics, const TGPGraphicsPath* path, const TGPPointF& center, TPatternFill* fill,
               const TGPRectF& fillRect, const TGPPen* pen, int n, float angle, bool diffColors)
{
    if (!ringCountOk(n))
        return;
    // Without diffColors one brush is taken here and shared by the whole ring, so a colour list
    // moves on once per ring. With diffColors the null brush lets Fill choose anew for each
    // member.
    const TGPBrush* brush = diffColors ? nullptr : fill->CurrentBrush();
    const bool solid = fill->IsSolidFill();
    for (int i = 0; i < n; ++i) {
        // The guard lives for one pass of the loop, so neither the turn nor the clip of one member
        // reaches the next. That is why each turn below is given as a full ring angle and not as a
        // step from the member before.
        TGraphicsStateGuard state(graphics);
        // Members are painted in order, each over the one before, so without this step the last
        // would lie over the first and the ring would show a seam. Fills that are not opaque skip
        // the clip.
        if (i == n - 1 && solid) {
            // This must come before the exclusion: the clip is first small, and the outline is
            // then cut out of the small area.
            clipAboutRing(graphics, center, ringReach(path, center, pen));
            // The world is turned to the first member's place so that the unturned path cuts out
            // exactly where that member was painted. The opposite turn below brings the world
            // back, because the member's own angle is measured from the unturned world.
            graphics->RotateDeg(center, ringAngle(angle, 0, n));
            graphics->SetClip(path, CombineModeExclude);
            graphics->RotateDeg(center, -ringAngle(angle, 0, n));
        }
        graphics->RotateDeg(center, ringAngle(angle, i, n));
        // The path and fillRect are both given unturned and the world does the turning, so a
        // gradient runs the same way along every member. CanRotate is true so that a hatch turns
        // with it too.
        fill->Fill(graphics, fillRect, path, true, brush);
        if (pen)
            graphics->DrawPath(pen, path);
    }
}

} // namespace

// --- flower

TPatternFlower::TPatternFlower()
    : TPatternRepeat(ptFlower, true), FCenterFill(std::make_unique<TPatternFill>()),
      FCenterLine(std::make_unique<TLineStyle>(0xFF008000, 1, edsSolid, false)),
      FPentalFill(std::make_unique<TPatternFill>()),
      FPentalLine(std::make_unique<TLineStyle>(0xFF008000, 1, edsSolid, false))
{
}

// The fills and lines are still null after the base constructor; ReadValues creates them, so the
// default constructor is not needed first.
TPatternFlower::TPatternFlower(TReader& Reader) : TPatternRepeat(ptFlower, true)
{
    ReadValues(Reader);
}

// The default constructor runs first, so a Source of another kind, from which CopyValues takes
// nothing, still leaves a complete flower with default values.
TPatternFlower::TPatternFlower(const TPatternBasic* Source) : TPatternFlower()
{
    CopyValues(Source);
}

TPatternFlower::~TPatternFlower() = default;

TPatternPtr TPatternFlower::Clone() const
{
    // The pointer picks the constructor from a TPatternBasic, which copies through CopyValues, so
    // the clone owns fills and lines of its own.
    return TPatternPtr(new TPatternFlower(this));
}

// A null Source or one of another kind changes nothing, not even the values of the base. The pens
// are left out because Draw makes them afresh from the lines.
void TPatternFlower::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternFlower*>(Source);
    if (!s || s == this)
        return;
    TPatternRepeat::CopyValues(Source);
    FRadius = s->FRadius;
    FAbstand = s->FAbstand;
    FBlattLaenge = s->FBlattLaenge;
    FBlattBreite = s->FBlattBreite;
    FBlaetter = s->FBlaetter;
    FAngle = s->FAngle;
    FDiffColors = s->FDiffColors;
    // The fills are rebuilt from their source, so their colour and row positions start at 0 in the
    // copy.
    FCenterFill = std::make_unique<TPatternFill>(s->FCenterFill.get());
    FPentalFill = std::make_unique<TPatternFill>(s->FPentalFill.get());
    FCenterLine = std::make_unique<TLineStyle>(s->FCenterLine.get());
    FPentalLine = std::make_unique<TLineStyle>(s->FPentalLine.get());
}

// The order of reads is the record format and must match Write item for item, base values first.
// Both fills come before both lines, unlike the order of the fields in the class.
void TPatternFlower::ReadValues(TReader& Reader)
{
    TPatternRepeat::ReadValues(Reader);
    FRadius = float(Reader.ReadFloat());
    FAbstand = float(Reader.ReadFloat());
    FBlattLaenge = float(Reader.ReadFloat());
    FBlattBreite = float(Reader.ReadFloat());
    // Only the upper end is limited. A count of zero or less is kept and paints no petals, and a
    // lowered count is what Write later stores.
    FBlaetter = std::min(Reader.ReadInteger(), MaxDialogPetals);
    FAngle = float(Reader.ReadFloat());
    FDiffColors = Reader.ReadBoolean();
    FCenterFill = std::make_unique<TPatternFill>(Reader);
    FPentalFill = std::make_unique<TPatternFill>(Reader);
    FCenterLine = std::make_unique<TLineStyle>(Reader);
    FPentalLine = std::make_unique<TLineStyle>(Reader);
}

void TPatternFlower::Write(TWriter& Writer) const
{
    TPatternRepeat::Write(Writer);
    Writer.WriteFloat(FRadius);
    Writer.WriteFloat(FAbstand);
    Writer.WriteFloat(FBlattLaenge);
    Writer.WriteFloat(FBlattBreite);
    Writer.WriteInteger(int32_t(FBlaetter));
    Writer.WriteFloat(FAngle);
    Writer.WriteBoolean(FDiffColors);
    FCenterFill->Write(Writer);
    FPentalFill->Write(Writer);
    FCenterLine->Write(Writer);
    FPentalLine->Write(Writer);
}

// The side is twice the distance from the centre to a petal's far end: with the defaults (20 + 2 +
// 40) * 2 = 124. Petal breadth and pen widths do not enter.
TGPRectF TPatternFlower::GetElementRect() const
{
    const float side = (FRadius + FAbstand + FBlattLaenge) * 2;
    return TGPRectF(0, 0, side, side);
}

double TPatternFlower::ElementWork() const
{
    // A petal or the centre: its outline with its fill.
    return std::clamp(FBlaetter, 0, MaxRingMembers) * std::max(4.0, FPentalFill->FillWork())
           + std::max(4.0, FCenterFill->FillWork());
}

// The petal in its unturned place, to the right of the centre and halved by the horizontal through
// it. With the defaults and centre 0 it spans x 22 to 62 and y -10 to 10. Outline and painting
// both start from this rectangle, so they agree.
TGPRectF TPatternFlower::petalRect(const TGPPointF& Center) const
{
    return TGPRectF(Center.X + FRadius + FAbstand, Center.Y - FBlattBreite / 2, FBlattLaenge, FBlattBreite);
}

// Adds to Path without clearing it. The angles come from ringAngle as in paintRing, so the
// outline's petals lie where the painted ones do. A count outside the ring limits leaves the
// centre circle alone.
void TPatternFlower::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    Path->AddEllipse(Center.X - FRadius, Center.Y - FRadius, 2 * FRadius, 2 * FRadius);
    if (!ringCountOk(FBlaetter))
        return;
    const TGPRectF petal = petalRect(Center);
    for (int i = 0; i < FBlaetter; ++i)
        AddLeafPath(petal, Center, PatternRadians(ringAngle(FAngle, i, FBlaetter)), Path);
}

// Petals go first and the centre last, so the centre covers petals that reach into it. Path is
// working space: it is reset twice and ends up holding the centre circle. The pens must have been
// set by Draw; a null pen means no line.
void TPatternFlower::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    const TGPRectF circle(Center.X - FRadius, Center.Y - FRadius, 2 * FRadius, 2 * FRadius);
    const TGPRectF petal = petalRect(Center);
    Path->Reset();
    AddLeafPath(petal, Center, 0, Path);
    // The gradient rectangle is a tenth of the petal's length and breadth larger on each side,
    // here 48 by 24 for the default petal, so the outline lies inside the gradient's ends.
    paintRing(Graphics, Path, Center, FPentalFill.get(), grown(petal, FBlattLaenge / 10, FBlattBreite / 10),
              FPentalPen.get(), FBlaetter, FAngle, FDiffColors);
    Path->Reset();
    Path->AddEllipse(circle);
    // The centre is not turned, so CanRotate is false. The null brush lets a colour list supply
    // the next colour for each flower.
    FCenterFill->Fill(Graphics, circle, Path, false, nullptr);
    if (FCenterPen)
        Graphics->DrawEllipse(FCenterPen.get(), circle);
}

// The pens are kept in members because DrawElement has no parameter for them. They must be ready
// before the base paints, and the local pens object has to live until the base Draw returns.
void TPatternFlower::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    FCenterPen = PenWhileUsed(*FCenterLine);
    FPentalPen = PenWhileUsed(*FPentalLine);
    TDrawPens pens{&FCenterPen, &FPentalPen};
    TPatternRepeat::Draw(Graphics, OutRect);
}

// --- star

TPatternStar::TPatternStar()
    : TPatternRepeat(ptStar, true), FFill(std::make_unique<TPatternFill>()),
      FLine(std::make_unique<TLineStyle>(0xFF0000FF, 2, edsSolid, true))
{
}

TPatternStar::TPatternStar(TReader& Reader) : TPatternRepeat(ptStar, true)
{
    ReadValues(Reader);
}

// As with the flower, the defaults come first so that a foreign Source still yields a usable star.
TPatternStar::TPatternStar(const TPatternBasic* Source) : TPatternStar()
{
    CopyValues(Source);
}

TPatternStar::~TPatternStar() = default;

TPatternPtr TPatternStar::Clone() const
{
    return TPatternPtr(new TPatternStar(this));
}

void TPatternStar::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternStar*>(Source);
    if (!s || s == this)
        return;
    TPatternRepeat::CopyValues(Source);
    FCorners = s->FCorners;
    FConcav = s->FConcav;
    FRadius = s->FRadius;
    FAngle = s->FAngle;
    FInColors = s->FInColors;
    FBlendCenter = s->FBlendCenter;
    FInnerColor = s->FInnerColor;
    FFill = std::make_unique<TPatternFill>(s->FFill.get());
    FLine = std::make_unique<TLineStyle>(s->FLine.get());
    // The outer size is worked out again from the copied corners, concavity, radius and angle, so
    // this has to follow those assignments.
    updateOuterSize();
}

void TPatternStar::ReadValues(TReader& Reader)
{
    TPatternRepeat::ReadValues(Reader);
    FCorners = std::min(Reader.ReadInteger(), MaxDialogStarCorners);
    FConcav = float(Reader.ReadFloat());
    FRadius = float(Reader.ReadFloat());
    FAngle = float(Reader.ReadFloat());
    FInColors = Reader.ReadBoolean();
    FBlendCenter = Reader.ReadBoolean();
    // The colour passes through 64 bits because an opaque one does not fit a signed 32-bit
    // integer: 0xFFFFFFFF is 4294967295.
    FInnerColor = TARGB(Reader.ReadInt64());
    FFill = std::make_unique<TPatternFill>(Reader);
    FLine = std::make_unique<TLineStyle>(Reader);
    // The outer size is not part of the record and depends on the values just read, so it is
    // derived last.
    updateOuterSize();
}

void TPatternStar::Write(TWriter& Writer) const
{
    TPatternRepeat::Write(Writer);
    Writer.WriteInteger(int32_t(FCorners));
    Writer.WriteFloat(FConcav);
    Writer.WriteFloat(FRadius);
    Writer.WriteFloat(FAngle);
    Writer.WriteBoolean(FInColors);
    Writer.WriteBoolean(FBlendCenter);
    Writer.WriteInteger(int64_t(FInnerColor));
    FFill->Write(Writer);
    FLine->Write(Writer);
}

// Each corner is one curve, charged at 12, so the default six add 72 to the cost of the fill. The
// clamp keeps a zero or negative count from lowering the total.
double TPatternStar::ElementWork() const
{
    return 12.0 * std::clamp(FCorners, 1, MaxRingMembers) + PatternElementWork(*FFill, FBlendCenter);
}

// A change of the corner count moves the edges, so the outer size is brought up to date at once;
// GetElementRect and DrawElement read it without checking.
void TPatternStar::SetCorners(int Value)
{
    if (Value != FCorners) {
        FCorners = Value;
        updateOuterSize();
    }
}

void TPatternStar::SetConcav(float Value)
{
    if (Value != FConcav) {
        FConcav = Value;
        updateOuterSize();
    }
}

void TPatternStar::SetRadius(float Value)
{
    if (Value != FRadius) {
        FRadius = Value;
        updateOuterSize();
    }
}

// With a concavity from 0 to 100 the edges do not pass beyond the tips, so twice the radius is
// enough. A negative value bulges the edges: at -40 with six corners and radius 100 an edge's
// middle lies about 112.6 from the centre, so the real outline is measured.
void TPatternStar::updateOuterSize()
{
    FOuterSize = 2 * FRadius;
    if (FConcav < 0) {
        TGPGraphicsPath path;
        AddElementPath(TGPPointF(0, 0), &path);
        const TGPRectF bounds = GetPathOutlineBounds(&path);
        FOuterSize = std::max({FOuterSize, bounds.Width, bounds.Height});
    }
}

// Walks the tips in the same direction as ringAngle and joins neighbours by one curve each. Six
// corners give steps of 60 degrees, with the first tip at -90 for angle 0. A count outside the
// ring limits adds nothing.
void TPatternStar::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    if (!ringCountOk(FCorners))
        return;
    const double s = 360.0 / FCorners;
    double c = -90.0 - FAngle;
    const TGPPointF tip(Center.X + FRadius, Center.Y);
    // A new figure keeps the star from being joined by a line to an open figure already in Path.
    Path->StartFigure();
    for (int i = 0; i < FCorners; ++i) {
        const TGPPointF v1 = RotatePointF(Center, tip, PatternRadians(c));
        const TGPPointF v2 = RotatePointF(Center, tip, PatternRadians(c - s));
        // The middle of the chord between two tips is turned onto the horizontal through the
        // centre, where moving it in or out is a change of X alone. For six corners and radius 100
        // it lies 86.6 from the centre.
        TGPPointF m((v1.X + v2.X) / 2, (v1.Y + v2.Y) / 2);
        m = RotatePointF(Center, m, -PatternRadians(c - s / 2));
        // FConcav is a percentage of the way to the centre: 40 takes 86.6 to about 52, 0 leaves
        // the point on the chord, and a negative value pushes it outwards.
        m.X = m.X - (m.X - Center.X) * FConcav / 100;
        const TGPPointF q = RotatePointF(Center, m, PatternRadians(c - s / 2));
        // With both control points at q the edge is drawn towards q without reaching it: its
        // middle is a quarter chord middle and three quarters q, about 60.6 in the example. At
        // concavity 0 the edge is straight.
        Path->AddBezier(v1, q, q, v2);
        c -= s;
    }
    Path->CloseFigure();
}

// Chooses among three ways to fill: the shared helper for a colour list blended to the centre, a
// path gradient with a colour for each corner, or the plain fill. An empty colour list takes the
// last way, where Fill paints nothing.
void TPatternStar::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    Path->Reset();
    AddElementPath(Center, Path);
    const int colors = FFill->ColorCount();
    const TGPRectF square(Center.X - FOuterSize / 2, Center.Y - FOuterSize / 2, FOuterSize, FOuterSize);
    if (FFill->FillType() == pftMultiColor && FInColors && FBlendCenter) {
        FillPatternElement(Graphics, FFill.get(), Path, square, true, false);
    } else if (FFill->FillType() == pftMultiColor && FInColors && colors > 0 && ringCountOk(FCorners)) {
        const double r = FOuterSize / 2.0;
        const double step = 360.0 / FCorners;
        double a = -90.0 - FAngle - (FRadius < 0 ? step / 2 : 0);
        std::vector<TGPPointF> points;
        std::vector<TARGB> surround;
        // CurrentColor moves the list on at each corner, so two colours on six corners alternate,
        // as long as the list is neither random nor line by line. With five corners the next star
        // starts on the second colour.
        for (int i = 0; i < FCorners; ++i, a -= step) {
            points.emplace_back(float(Center.X + r * std::cos(PatternRadians(a))),
                                float(Center.Y + r * std::sin(PatternRadians(a))));
            surround.push_back(FFill->CurrentColor());
        }
        TGPPathGradientBrush brush(points.data(), int(points.size()));
        brush.SetWrapMode(WrapModeClamp);
        brush.SetCenterColor(FInnerColor);
        int count = int(surround.size());
        // The colours belong to the points by position, so both vectors are filled in the same
        // loop and have the same length.
        brush.SetSurroundColors(surround.data(), count);
        Graphics->FillPath(&brush, Path);
    } else {
        // Here a colour list gives the whole star one colour, as the corners are not told apart.
        FFill->Fill(Graphics, square, Path, false, nullptr);
    }
    if (FLinePen)
        Graphics->DrawPath(FLinePen.get(), Path);
}

void TPatternStar::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    // Starting at the first colour makes repeated drawings of an ordered list come out alike,
    // since DrawElement leaves the position wherever the last star ended.
    FFill->ResetColorIdx(0);
    FLinePen = PenWhileUsed(*FLine);
    TDrawPens pens{&FLinePen};
    TPatternRepeat::Draw(Graphics, OutRect);
}

// --- circles

TPatternCircles::TPatternCircles()
    : TPatternRepeat(ptCircles, true), FInnerFill(std::make_unique<TPatternFill>()),
      FInnerLine(std::make_unique<TLineStyle>(0xFFFF00FF, 1, edsSolid, false)),
      FOuterFill(std::make_unique<TPatternFill>()),
      FOuterLine(std::make_unique<TLineStyle>(0xFFFF00FF, 1, edsSolid, false))
{
}

TPatternCircles::TPatternCircles(TReader& Reader) : TPatternRepeat(ptCircles, true)
{
    ReadValues(Reader);
}

// Defaults first, for a Source that is not a circles pattern.
TPatternCircles::TPatternCircles(const TPatternBasic* Source) : TPatternCircles()
{
    CopyValues(Source);
}

TPatternCircles::~TPatternCircles() = default;

TPatternPtr TPatternCircles::Clone() const
{
    return TPatternPtr(new TPatternCircles(this));
}

void TPatternCircles::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternCircles*>(Source);
    if (!s || s == this)
        return;
    TPatternRepeat::CopyValues(Source);
    FInnerRadius = s->FInnerRadius;
    FOuterCircles = s->FOuterCircles;
    FOuterDistance = s->FOuterDistance;
    FOuterRadius = s->FOuterRadius;
    FOuterAngle = s->FOuterAngle;
    FDiffColors = s->FDiffColors;
    FInnerFill = std::make_unique<TPatternFill>(s->FInnerFill.get());
    FOuterFill = std::make_unique<TPatternFill>(s->FOuterFill.get());
    FInnerLine = std::make_unique<TLineStyle>(s->FInnerLine.get());
    FOuterLine = std::make_unique<TLineStyle>(s->FOuterLine.get());
}

// Mirrors Write item for item; both fills precede both lines in the record.
void TPatternCircles::ReadValues(TReader& Reader)
{
    TPatternRepeat::ReadValues(Reader);
    FInnerRadius = float(Reader.ReadFloat());
    FOuterCircles = std::min(Reader.ReadInteger(), MaxDialogOuterCircles);
    FOuterDistance = float(Reader.ReadFloat());
    FOuterRadius = float(Reader.ReadFloat());
    FOuterAngle = float(Reader.ReadFloat());
    FDiffColors = Reader.ReadBoolean();
    FInnerFill = std::make_unique<TPatternFill>(Reader);
    FOuterFill = std::make_unique<TPatternFill>(Reader);
    FInnerLine = std::make_unique<TLineStyle>(Reader);
    FOuterLine = std::make_unique<TLineStyle>(Reader);
}

void TPatternCircles::Write(TWriter& Writer) const
{
    TPatternRepeat::Write(Writer);
    Writer.WriteFloat(FInnerRadius);
    Writer.WriteInteger(int32_t(FOuterCircles));
    Writer.WriteFloat(FOuterDistance);
    Writer.WriteFloat(FOuterRadius);
    Writer.WriteFloat(FOuterAngle);
    Writer.WriteBoolean(FDiffColors);
    FInnerFill->Write(Writer);
    FOuterFill->Write(Writer);
    FInnerLine->Write(Writer);
    FOuterLine->Write(Writer);
}

TGPRectF TPatternCircles::GetElementRect() const
{
    // An outer circle reaches a full diameter beyond the gap, hence twice its radius: (20 + 5 +
    // 20) * 2 = 90 with the defaults.
    const float side = (FInnerRadius + FOuterDistance + FOuterRadius * 2) * 2;
    return TGPRectF(0, 0, side, side);
}

double TPatternCircles::ElementWork() const
{
    // A circle: its outline and its fill.
    return std::clamp(FOuterCircles, 0, MaxRingMembers) * (4 + FOuterFill->FillWork()) + 4 + FInnerFill->FillWork();
}

void TPatternCircles::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    Path->AddEllipse(Center.X - FInnerRadius, Center.Y - FInnerRadius, 2 * FInnerRadius, 2 * FInnerRadius);
    if (!ringCountOk(FOuterCircles))
        return;
    // The distance between the centre and the middle of an outer circle, 20 + 5 + 10 = 35 with the
    // defaults. At angle 0 the first circle is therefore centred 35 above the centre.
    const float d = FInnerRadius + FOuterDistance + FOuterRadius;
    for (int i = 0; i < FOuterCircles; ++i) {
        const double a = PatternRadians(ringAngle(FOuterAngle, i, FOuterCircles));
        const float cx = Center.X + float(d * std::cos(a)), cy = Center.Y + float(d * std::sin(a));
        Path->AddEllipse(cx - FOuterRadius, cy - FOuterRadius, 2 * FOuterRadius, 2 * FOuterRadius);
    }
}

// Paints the outer circles before the inner one, which covers them where they overlap when the
// distance is negative. The single outer circle put in Path lies to the right of the centre, and
// paintRing turns it into place.
void TPatternCircles::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    const TGPRectF ring(Center.X + FInnerRadius + FOuterDistance, Center.Y - FOuterRadius, 2 * FOuterRadius,
                        2 * FOuterRadius);
    Path->Reset();
    Path->AddEllipse(ring);
    paintRing(Graphics, Path, Center, FOuterFill.get(), grown(ring, FOuterRadius / 10, FOuterRadius / 10),
              FOuterPen.get(), FOuterCircles, FOuterAngle, FDiffColors);
    const TGPRectF inner(Center.X - FInnerRadius, Center.Y - FInnerRadius, 2 * FInnerRadius, 2 * FInnerRadius);
    Path->Reset();
    Path->AddEllipse(inner);
    // The gradient rectangle is larger than the circle by a tenth of the radius on each side, 44
    // across for the default 40, while the path keeps the paint within the circle.
    FInnerFill->Fill(Graphics, grown(inner, FInnerRadius / 10, FInnerRadius / 10), Path, false, nullptr);
    if (FInnerPen)
        Graphics->DrawEllipse(FInnerPen.get(), inner);
}

void TPatternCircles::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    // Both pens are made before the base starts painting, because DrawElement reads them from the
    // members and skips a line whose pen is null.
    FInnerPen = PenWhileUsed(*FInnerLine);
    FOuterPen = PenWhileUsed(*FOuterLine);
    TDrawPens pens{&FInnerPen, &FOuterPen};
    TPatternRepeat::Draw(Graphics, OutRect);
}
