// The rays pattern: record, ray outlines (sectors, bars, outlines to the border) and both draws.
#include "fills/patterns/patternrays.h"

#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "drawing/mygraphics.h"
#include "fills/fillkinds.h"
#include "fills/patterns/patternranges.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/patterns/patternhelpers.h"
#include "foundation/filer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

bool near(float a, float b)
{
    // RayBorderPoint rounds its results to float, so a point on an edge may miss the edge's
    // coordinate by a hair; anything closer than a thousandth of a unit counts as equal.
    return std::abs(a - b) < 1e-3f;
}

} // namespace

TPatternRays::TPatternRays()
    : TPatternBasic(ptRays, true), FInnerFill(std::make_unique<TPatternFill>()),
      FInnerLine(std::make_unique<TLineStyle>(0xFFFFA500, 1, edsSolid, true)),
      FRayFill(std::make_unique<TPatternFill>()), FRayLine(std::make_unique<TLineStyle>(0xFFFFA500, 1, edsSolid, true))
{
}

// The fills and lines are not made here: ReadValues creates all four from the stream, and until it
// has run their pointers are null.
TPatternRays::TPatternRays(TReader& Reader) : TPatternBasic(ptRays, true)
{
    ReadValues(Reader);
}

// Starts from the defaults because CopyValues changes nothing when Source is not a rays pattern;
// the object then still owns its two fills and two lines.
TPatternRays::TPatternRays(const TPatternBasic* Source) : TPatternRays()
{
    CopyValues(Source);
}

TPatternRays::~TPatternRays() = default;

TPatternPtr TPatternRays::Clone() const
{
    return TPatternPtr(new TPatternRays(static_cast<const TPatternBasic*>(this)));
}

void TPatternRays::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternRays*>(Source);
    // A null Source, one of another class or this object itself leaves every value as it was,
    // those of the base included.
    if (!s || s == this)
        return;
    TPatternBasic::CopyValues(Source);
    FInnerSize = s->FInnerSize;
    FCenterH = s->FCenterH;
    FCenterV = s->FCenterV;
    FRays = s->FRays;
    FRayAbsWidth = s->FRayAbsWidth;
    FRayRelWidth = s->FRayRelWidth;
    FRayStart = s->FRayStart;
    FRayEnd = s->FRayEnd;
    FRayAutoLen = s->FRayAutoLen;
    FRayPeaked = s->FRayPeaked;
    FRayAsLine = s->FRayAsLine;
    // Each fill and line is replaced by a new object, so the two patterns never share one, and
    // pointers taken earlier from InnerFill, RayFill, InnerLine or RayLine no longer hold.
    FInnerFill = std::make_unique<TPatternFill>(s->FInnerFill.get());
    FRayFill = std::make_unique<TPatternFill>(s->FRayFill.get());
    FInnerLine = std::make_unique<TLineStyle>(s->FInnerLine.get());
    FRayLine = std::make_unique<TLineStyle>(s->FRayLine.get());
}

// Values are fetched in the order Write puts them out, both fills before both lines; a field added
// to one must go in the same place in the other.
void TPatternRays::ReadValues(TReader& Reader)
{
    TPatternBasic::ReadValues(Reader);
    FInnerSize = ReadRanged(Reader, RaysInnerSizeRange, 0.1f);
    FCenterH = ReadRanged(Reader, RaysCenterRange, 0.5f);
    FCenterV = ReadRanged(Reader, RaysCenterRange, 0.5f);
    // The count is brought into range here, whereas SetRays takes any number, which is why both
    // draws still ask raysOk.
    FRays = std::clamp(Reader.ReadInteger(), RaysCountMin, MaxDialogRays);
    FRayAbsWidth = ReadRanged(Reader, RayAbsWidthRange, 50);
    FRayRelWidth = ReadRanged(Reader, RayRelWidthRange, 0.5f);
    FRayStart = ReadRanged(Reader, RayStartRange, 0);
    FRayEnd = ReadRanged(Reader, RayEndRange, 1);
    FRayAutoLen = Reader.ReadBoolean();
    FRayPeaked = Reader.ReadBoolean();
    FRayAsLine = Reader.ReadBoolean();
    FInnerFill = std::make_unique<TPatternFill>(Reader);
    FRayFill = std::make_unique<TPatternFill>(Reader);
    FInnerLine = std::make_unique<TLineStyle>(Reader);
    FRayLine = std::make_unique<TLineStyle>(Reader);
}

void TPatternRays::Write(TWriter& Writer) const
{
    TPatternBasic::Write(Writer);
    Writer.WriteFloat(FInnerSize);
    Writer.WriteFloat(FCenterH);
    Writer.WriteFloat(FCenterV);
    Writer.WriteInteger(int32_t(FRays));
    Writer.WriteFloat(FRayAbsWidth);
    Writer.WriteFloat(FRayRelWidth);
    Writer.WriteFloat(FRayStart);
    Writer.WriteFloat(FRayEnd);
    Writer.WriteBoolean(FRayAutoLen);
    Writer.WriteBoolean(FRayPeaked);
    Writer.WriteBoolean(FRayAsLine);
    FInnerFill->Write(Writer);
    FRayFill->Write(Writer);
    FInnerLine->Write(Writer);
    FRayLine->Write(Writer);
}

float TPatternRays::AutoRayLength(const TGPRectF& OutRect) const
{
    const float mx = OutRect.X + OutRect.Width * FCenterH, my = OutRect.Y + OutRect.Height * FCenterV;
    // Measures to the farther side: in a 200 by 100 area at the origin with FCenterH 0.25 and
    // FCenterV 0.5, the centre is (50, 50), the corner (200, 100) and the length about 158.1.
    const float x = FCenterH > 0.5f ? OutRect.X : OutRect.X + OutRect.Width;
    const float y = FCenterV > 0.5f ? OutRect.Y : OutRect.Y + OutRect.Height;
    return float(std::hypot(double(x) - mx, double(y) - my));
}

// Besides returning the measures it stores FInnerRect and FOuterRect, which addRaySector and
// addRayToBorder read, so it has to run for the same area before them. An area of 200 by 100 with
// the default values gives s 100, e 5, w 18, g 13.5 and l about 111.8.
TPatternRays::TLayout TPatternRays::layout(const TGPRectF& OutRect)
{
    TLayout l;
    l.m = TGPPointF(OutRect.X + OutRect.Width * FCenterH, OutRect.Y + OutRect.Height * FCenterV);
    l.s = std::min(OutRect.Width, OutRect.Height);
    l.e = l.s * FRayStart / 2;
    FInnerRect = TGPRectF(l.m.X - l.e, l.m.Y - l.e, 2 * l.e, 2 * l.e);
    // A count of 0 would divide by zero; the angles stay 0 then, and the draws leave the rays out.
    l.w = raysOk() ? 360.0f / float(FRays) : 0;
    l.g = l.w * FRayRelWidth;
    l.l = FRayAutoLen ? AutoRayLength(OutRect) : l.s * FRayEnd / 2;
    FOuterRect = TGPRectF(l.m.X - l.l, l.m.Y - l.l, 2 * l.l, 2 * l.l);
    return l;
}

TGPPointF TPatternRays::at(const TLayout& L, float Distance, float Angle) const
{
    // Angle 0 points right: the point is set there at Distance and then turned about the centre.
    return RotatePointF(L.m, TGPPointF(L.m.X + Distance, L.m.Y), PatternRadians(Angle));
}

// The outline runs out along Start, round the outer arc and back along Start + Sweep. Apex matters
// only for peaked rays, whose two sides meet at that angle on the inner circle.
void TPatternRays::addRaySector(TGPGraphicsPath* Path, const TLayout& L, float Apex, float Start, float Sweep) const
{
    Path->StartFigure();
    // With L.e 0 the inner arc would have no size, so an unpeaked ray comes to a point too, at the
    // centre itself.
    if (FRayPeaked || L.e == 0) {
        const TGPPointF a = FRayPeaked ? at(L, L.e, Apex) : L.m;
        Path->AddLine(a, at(L, L.l, Start));
        Path->AddArc(FOuterRect, Start, Sweep);
        Path->AddLine(at(L, L.l, Start + Sweep), a);
    } else {
        Path->AddLine(at(L, L.e, Start), at(L, L.l, Start));
        Path->AddArc(FOuterRect, Start, Sweep);
        Path->AddLine(at(L, L.l, Start + Sweep), at(L, L.e, Start + Sweep));
        // The negative sweep leads the inner arc back from the ray's far side to its first one,
        // where the figure closes.
        Path->AddArc(FInnerRect, Start + Sweep, -Sweep);
    }
    Path->CloseFigure();
}

TGPPointF TPatternRays::RayBorderPoint(const TGPRectF& OutRect, float Angle) const
{
    const TGPPointF m(OutRect.X + OutRect.Width * FCenterH, OutRect.Y + OutRect.Height * FCenterV);
    const double dx = std::cos(PatternRadians(Angle)), dy = std::sin(PatternRadians(Angle));
    const double left = OutRect.X, top = OutRect.Y, right = left + OutRect.Width, bottom = top + OutRect.Height;
    // The nearest edge the ray reaches, in its direction.
    double t = std::numeric_limits<double>::infinity();
    // As (dx, dy) has length 1, t is a distance. A direction all but parallel to a pair of edges
    // skips them, which avoids dividing by almost nothing. At 45 degrees from the middle of a 200
    // by 100 area the right edge is 141.4 away and the bottom 70.7, so the ray ends at (150, 100).
    if (dx > 1e-12)
        t = std::min(t, (right - m.X) / dx);
    else if (dx < -1e-12)
        t = std::min(t, (left - m.X) / dx);
    if (dy > 1e-12)
        t = std::min(t, (bottom - m.Y) / dy);
    else if (dy < -1e-12)
        t = std::min(t, (top - m.Y) / dy);
    // Still infinite when no edge was measured, as for an angle that is not a number.
    if (!std::isfinite(t))
        return m;
    // A centre outside the area can have the edge behind it; the distance is held at 0, giving the
    // centre.
    t = std::max(0.0, t);
    return TGPPointF(float(m.X + t * dx), float(m.Y + t * dy));
}

// The corner that follows E1 clockwise, when E1 and E2 lie on different edges.
void TPatternRays::addBorderCorner(std::vector<TGPPointF>& Points, const TGPRectF& R, const TGPPointF& E1,
                                   const TGPPointF& E2) const
{
    // Points sharing an X or Y lie on one edge, and the straight line between them already follows
    // the border.
    if (near(E1.X, E2.X) || near(E1.Y, E2.Y))
        return;
    const float left = R.X, top = R.Y, right = R.X + R.Width, bottom = R.Y + R.Height;
    // The edge E1 lies on picks the corner: in a 200 by 100 area at the origin, E1 (200, 80) and
    // E2 (150, 100) add (200, 100), without which the outline would cut that corner off.
    if (near(E1.X, right))
        Points.emplace_back(right, bottom);
    else if (near(E1.Y, bottom))
        Points.emplace_back(left, bottom);
    else if (near(E1.X, left))
        Points.emplace_back(left, top);
    else
        Points.emplace_back(right, top);
}

void TPatternRays::addPeakedRayToBorder(TGPGraphicsPath* Path, const TLayout& L, const TGPRectF& R, float Apex,
                                        float Start, float End) const
{
    const TGPPointF e1 = RayBorderPoint(R, Start), e2 = RayBorderPoint(R, End);
    std::vector<TGPPointF> points{at(L, L.e, Apex), e1};
    addBorderCorner(points, R, e1, e2);
    points.push_back(e2);
    Path->AddPolygon(points.data(), int(points.size()));
}

// Follows the inner arc from Start to End, then goes out and returns along the border the other
// way, which is why e2 comes before the corner and e1.
void TPatternRays::addRayToBorder(TGPGraphicsPath* Path, const TLayout& L, const TGPRectF& R, float Start,
                                  float End) const
{
    const TGPPointF e1 = RayBorderPoint(R, Start), e2 = RayBorderPoint(R, End);
    std::vector<TGPPointF> corner;
    addBorderCorner(corner, R, e1, e2);
    Path->StartFigure();
    Path->AddArc(FInnerRect, Start, End - Start);
    std::vector<TGPPointF> points{at(L, L.e, End), e2};
    points.insert(points.end(), corner.begin(), corner.end());
    points.push_back(e1);
    points.push_back(at(L, L.e, Start));
    Path->AddLines(points.data(), int(points.size()));
    Path->CloseFigure();
}

// Built lying to the right of the centre and then turned about it, so its width is FRayAbsWidth at
// any distance, where a sector widens.
void TPatternRays::addBar(TGPGraphicsPath* Path, const TLayout& L, float Angle) const
{
    const float half = FRayAbsWidth / 2;
    TGPPointF points[4] = {{L.m.X + L.e, L.m.Y - half},
                           {L.m.X + L.l, L.m.Y - half},
                           {L.m.X + L.l, L.m.Y + half},
                           {L.m.X + L.e, L.m.Y + half}};
    if (Angle != 0)
        for (TGPPointF& p : points)
            p = RotatePointF(L.m, p, PatternRadians(Angle));
    Path->AddPolygon(points, 4);
}

void TPatternRays::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    const TLayout l = layout(OutRect);
    TGPGraphicsPath work;
    TGPExtPen* pen = SharedExtPen();
    if (FInnerSize > 0) {
        const float d = l.s * FInnerSize;
        work.AddEllipse(l.m.X - d / 2, l.m.Y - d / 2, d, d);
        FInnerFill->Fill(Graphics, OutRect, &work, false, nullptr);
        if (FInnerLine->Used()) {
            FInnerLine->SetPen(pen);
            Graphics->DrawPath(pen, &work);
        }
        // The same path serves the rays next; a circle left in it would be painted again with
        // them.
        work.Reset();
    }
    // Only the rays depend on the count, so the circle is painted even when the count is out of
    // range.
    if (!raysOk())
        return;
    if (FRayAsLine) {
        addBar(&work, l, 0);
        const TGPRectF fillRect = GetPathOutlineBounds(&work);
        for (int i = 0; i < FRays; ++i) {
            // The guard takes back the turn after each ray. Otherwise the turns would add up: with
            // 20 rays the third would stand at 0 + 18 + 36 = 54 degrees instead of 36.
            TGraphicsStateGuard state(Graphics);
            Graphics->RotateDeg(l.m, float(i) * l.w);
            FRayFill->Fill(Graphics, fillRect, &work, true, nullptr);
        }
        return;
    }
    // The pen is shared with the circle's line, so it is set for the rays only once the circle is
    // drawn. Bars have returned by now and get no outline.
    const bool stroke = FRayLine->Used();
    if (stroke)
        FRayLine->SetPen(pen);
    TGPGraphicsPath sector;
    addRaySector(&sector, l, 0, -l.g / 2, l.g);
    // Taken from the sector at angle 0 and kept for all rays: only the graphics turns, so the fill
    // turns with each ray.
    const TGPRectF fillRect = GetPathOutlineBounds(&sector);
    for (int i = 0; i < FRays; ++i) {
        const float angle = float(i) * l.w;
        {
            TGraphicsStateGuard state(Graphics);
            Graphics->RotateDeg(l.m, angle);
            FRayFill->Fill(Graphics, fillRect, &sector, true, nullptr);
            if (stroke && !FRayAutoLen)
                Graphics->DrawPath(pen, &sector);
        }
        // Done after the guard has ended, since the border does not turn with the ray; the outline
        // is built at its true angle instead.
        if (stroke && FRayAutoLen) {
            // The fill reaches the farthest corner; the outline follows the border.
            if (FRayPeaked || FRayStart == 0)
                addPeakedRayToBorder(&work, l, OutRect, angle, angle - l.g / 2, angle + l.g / 2);
            else
                addRayToBorder(&work, l, OutRect, angle - l.g / 2, angle + l.g / 2);
            Graphics->DrawPath(pen, &work);
            work.Reset();
        }
    }
}

// Gathers the circle and all rays into one path, clips to it and lets FillBasic fill the whole
// area once, so a single fill runs through all the shapes. The pattern's own fills and lines are
// not used.
void TPatternRays::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic)
{
    if (!Graphics || !FillBasic)
        return;
    const TLayout l = layout(OutRect);
    TGPGraphicsPath outlines(FillModeWinding);
    if (FInnerSize > 0) {
        const float d = l.s * FInnerSize;
        outlines.AddEllipse(l.m.X - d / 2, l.m.Y - d / 2, d, d);
    }
    if (raysOk()) {
        for (int i = 0; i < FRays; ++i) {
            // The graphics is not turned here, so each outline is built at its own angle.
            const float angle = float(i) * l.w;
            if (FRayAsLine)
                addBar(&outlines, l, angle);
            else if (!FRayAutoLen)
                addRaySector(&outlines, l, angle, angle - l.g / 2, l.g);
            else if (FRayPeaked || FRayStart == 0)
                addPeakedRayToBorder(&outlines, l, OutRect, angle, angle - l.g / 2, angle + l.g / 2);
            else
                addRayToBorder(&outlines, l, OutRect, angle - l.g / 2, angle + l.g / 2);
        }
    }
    TGraphicsStateGuard state(Graphics);
    Graphics->SetClip(&outlines, CombineModeIntersect);
    FillBasic->Fill(Graphics, OutRect, false);
}
