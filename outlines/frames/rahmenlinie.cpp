// Frame line: corner figures of the seventeen corner types, clipping paths, drawing and persistence.
#include "outlines/frames/rahmenlinie.h"

#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"

#include <algorithm>
#include <vector>

namespace {

// Files up to this version stored lines as integers with a Windows colour value.
constexpr int LastVersionWithIntegerLines = 32;
// Lines from older files get rletEckig and OldDefaultCornerSize in Read, since those files hold
// neither a corner type nor a corner size.
constexpr int FirstVersionWithCornerType = 9;
// Below this version a stored colour carries no alpha, and Read takes it as opaque.
constexpr int FirstVersionWithAlpha = 10;
// CreateFramePath ignores the corner size for rletEckig, so this value shapes the outline only
// once SetTyp picks another type.
constexpr float OldDefaultCornerSize = 20;

// A corner figure in the frame of the top-left corner: u to the right, v downwards from the corner.
struct Segment {
    // Tells whether c1 and c2 count; for a straight segment they stay zero. A segment holds no
    // start point: it begins where the one before it ended, or at the figure's start.
    bool bezier;
    TGPPointF c1, c2, end;
};
struct Figure {
    TGPPointF start;
    // Lets arc tell its two cases apart: the first arc of an empty figure sets the start, a later
    // one has to connect to what is there.
    bool started = false;
    std::vector<Segment> segments;

    // For a figure without segments this is the start itself, so reversed also works on an empty
    // figure.
    TGPPointF last() const { return segments.empty() ? start : segments.back().end; }
    void moveTo(const TGPPointF& p)
    {
        start = p;
        started = true;
    }
    void lineTo(double u, double v) { segments.push_back({false, {}, {}, TGPPointF(float(u), float(v))}); }
    void bezierTo(const TGPPointF& c1, const TGPPointF& c2, const TGPPointF& end)
    {
        segments.push_back({true, c1, c2, end});
    }
    // Appends an elliptical arc of the box x, y, w, h as Bezier segments. Angles are in degrees
    // and run clockwise, as v points down: 0 is the right end of the box, 90 its bottom. If the
    // arc does not begin exactly at the last point, a straight segment closes the gap.
    void arc(double x, double y, double w, double h, float startAngle, float sweep)
    {
        const std::vector<TGPPointF> p = ArcBezierPoints(float(x), float(y), float(w), float(h), startAngle, sweep);
        if (!started)
            moveTo(p.front());
        else if (!(last() == p.front()))
            segments.push_back({false, {}, {}, p.front()});
        // The list is one start point followed by triples of two controls and an end. Seven points
        // give two curves, at i = 1 and i = 4.
        for (size_t i = 1; i + 2 < p.size(); i += 3)
            bezierTo(p[i], p[i + 1], p[i + 2]);
    }
    // The same curve walked from its end to its start: A, B, C becomes C, B, A. Each segment now
    // ends where it used to begin, and a Bezier swaps its control points, otherwise its shape
    // would change.
    Figure reversed() const
    {
        Figure r;
        r.moveTo(last());
        // Testing before decrementing lets the unsigned index reach 0 without wrapping round.
        for (size_t i = segments.size(); i-- > 0;) {
            const TGPPointF prev = i == 0 ? start : segments[i - 1].end;
            const Segment& s = segments[i];
            r.segments.push_back(s.bezier ? Segment{true, s.c2, s.c1, prev} : Segment{false, {}, {}, prev});
        }
        return r;
    }
};

// The figures that corner types share; the start angles of the other corners follow from mirroring.
enum TCornerFigure {
    cfSchraeg,
    cfEcke1,
    cfRund1,
    cfRund2,
    cfEcke2,
    cfRund3,
    cfLoop,
    cfKonvex1,
    cfKonvex2,
    cfRund5,
    cfRund6
};

// The top-left figure in the direction its walk passes it.
Figure topLeftFigure(TCornerFigure kind, double D)
{
    // Half the corner box; the stepped and double-arc figures meet in the box centre (h, h).
    const double h = D / 2;
    Figure f;
    auto p = [](double u, double v) { return TGPPointF(float(u), float(v)); };
    switch (kind) {
    // The figures that start at (0, D) and end at (D, 0) suit a clockwise walk, which comes up the
    // left edge and leaves along the top.
    case cfSchraeg:
        f.moveTo(p(0, D));
        f.lineTo(D, 0);
        break;
    case cfEcke1:
        f.moveTo(p(0, D));
        f.lineTo(D, D);
        f.lineTo(D, 0);
        break;
    // A quarter circle centred on the corner itself, from (D, 0) to (0, D). It therefore needs the
    // counterclockwise walk; in the other direction the edges would be joined to the wrong ends.
    case cfRund1: f.arc(-D, -D, 2 * D, 2 * D, 0, 90); break;
    case cfRund2:
        // With D = 20 the first arc goes from (0, 20) to (10, 10) and the second from there to
        // (20, 0), so no joining line is needed.
        f.arc(0, D - h, D, D, 180, 90);
        f.arc(D - h, 0, D, D, 180, 90);
        break;
    case cfEcke2:
        f.moveTo(p(0, D));
        f.lineTo(h, D);
        f.lineTo(h, h);
        f.lineTo(D, h);
        f.lineTo(D, 0);
        break;
    case cfRund3:
        // With D = 20 this goes from (20, 0) over (10, 10) to (0, 20), against the direction of
        // cfRund2.
        f.arc(0, -h, D, D, 0, 90);
        f.arc(-h, 0, D, D, 0, 90);
        break;
    // Three quarters of a circle from the top middle (h, 0) round the inner side to the left
    // middle (0, h). The edges end at D, so the path runs straight on to h before the loop begins
    // and crosses itself there.
    case cfLoop: f.arc(0, 0, D, D, 270, 270); break;
    // From (D, h) to (h, D). With edges inset by D / 2 these are exactly the points where the
    // neighbouring edges end and begin.
    case cfKonvex1: f.arc(0, 0, D, D, 0, 90); break;
    // The outer three quarters of the same circle, from (h, D) to (D, h), hence for the opposite
    // walk when the inset is D / 2.
    case cfKonvex2: f.arc(0, 0, D, D, 90, 270); break;
    case cfRund5:
        f.moveTo(p(0, D));
        // The first control point equals the start, so the second alone bends the curve. Here it
        // pulls towards the left edge, in cfRund6 towards the level of the box's lower side.
        f.bezierTo(p(0, D), p(0, h), p(h, h));
        f.bezierTo(p(h, h), p(D, h), p(D, 0));
        break;
    case cfRund6:
        f.moveTo(p(0, D));
        f.bezierTo(p(0, D), p(h, D), p(h, h));
        f.bezierTo(p(h, h), p(h, 0), p(D, 0));
        break;
    }
    return f;
}

enum TCorner { coTopLeft, coTopRight, coBottomRight, coBottomLeft };

// Appends the figure of one corner: the top-left one mirrored into place. Mirroring in one axis
// turns the figure's direction, so the top-right and bottom-left ones run backwards.
void appendCorner(TGPGraphicsPath* path, const Figure& topLeft, TCorner corner, const TGPRectF& r)
{
    const bool right = corner == coTopRight || corner == coBottomRight;
    const bool bottom = corner == coBottomRight || corner == coBottomLeft;
    // The corner point of the rectangle becomes the origin and the signs turn u and v inwards. In
    // a rectangle 0, 0, 100, 60 the figure point (20, 5) lands at (80, 5) for the top right and at
    // (80, 55) for the bottom right.
    const double ox = right ? double(r.X) + r.Width : r.X, oy = bottom ? double(r.Y) + r.Height : r.Y;
    const double sx = right ? -1 : 1, sy = bottom ? -1 : 1;
    auto map = [&](const TGPPointF& p) { return TGPPointF(float(ox + sx * p.X), float(oy + sy * p.Y)); };
    // Mirroring in both axes amounts to a half turn and keeps the direction, so the bottom-right
    // figure is used as it is.
    const Figure f = (corner == coTopRight || corner == coBottomLeft) ? topLeft.reversed() : topLeft;
    // The first segment joins the figure to where the edge ended.
    TGPPointF prev = map(f.start);
    for (const Segment& s : f.segments) {
        const TGPPointF end = map(s.end);
        if (s.bezier)
            path->AddBezier(prev, map(s.c1), map(s.c2), end);
        else
            path->AddLine(prev, end);
        // Reusing the mapped end as the next start keeps neighbouring segments on exactly the same
        // float point.
        prev = end;
    }
}

// One closed outline: edges on the sides of the rectangle inset by inset, between the corner
// boxes of side D on the outer rectangle, and the corner figures.
void walkOutline(TGPGraphicsPath* path, const TGPRectF& outer, double inset, double D, TCornerFigure kind,
                 bool clockwise)
{
    const double L = outer.X, T = outer.Y, R = double(outer.X) + outer.Width, B = double(outer.Y) + outer.Height;
    const double eL = L + inset, eT = T + inset, eR = R - inset, eB = B - inset;
    auto line = [&](double x1, double y1, double x2, double y2) {
        path->AddLine(TGPPointF(float(x1), float(y1)), TGPPointF(float(x2), float(y2)));
    };
    // The figure and the clockwise flag have to match: the figure must start near the end of the
    // left edge for a clockwise walk, near the end of the top edge for the other. Where an edge
    // end and a figure start differ, the path joins them with a straight line.
    const Figure f = topLeftFigure(kind, D);
    path->StartFigure();
    if (clockwise) {
        line(L + D, eT, R - D, eT);
        appendCorner(path, f, coTopRight, outer);
        line(eR, T + D, eR, B - D);
        appendCorner(path, f, coBottomRight, outer);
        line(R - D, eB, L + D, eB);
        appendCorner(path, f, coBottomLeft, outer);
        line(eL, B - D, eL, T + D);
        appendCorner(path, f, coTopLeft, outer);
    } else {
        // The same four edges and corners in opposite order, each edge reversed, so that the
        // top-left figure follows the top edge and closes the outline.
        line(eL, T + D, eL, B - D);
        appendCorner(path, f, coBottomLeft, outer);
        line(L + D, eB, R - D, eB);
        appendCorner(path, f, coBottomRight, outer);
        line(eR, B - D, eR, T + D);
        appendCorner(path, f, coTopRight, outer);
        line(R - D, eT, L + D, eT);
        appendCorner(path, f, coTopLeft, outer);
    }
    path->CloseFigure();
}

} // namespace

TRLinienInfo::TRLinienInfo(TRahmenInfos* Parent, TARGB Farbe, float Dicke, float Abstand)
    : FParent(Parent), FFarbe(Farbe), FDicke(Dicke), FAbstand(Abstand)
{
    makePen();
}

TRLinienInfo::TRLinienInfo(TRahmenInfos* Parent, TRLEckenTyp Typ, TARGB Farbe, float Dicke, float Abstand, float Delta)
    : FParent(Parent), FFarbe(Farbe), FDicke(Dicke), FAbstand(Abstand), FTyp(Typ), FDelta(Delta)
{
    makePen();
}

// Copy builds the pen too, so nothing else is needed here. Within a constructor the virtual call
// runs this class's own Copy.
TRLinienInfo::TRLinienInfo(const TRLinienInfo& Source) : FParent(Source.FParent)
{
    Copy(Source);
}

// Read fills the value fields only; the pen has to be built after it, from the clamped width.
TRLinienInfo::TRLinienInfo(TRahmenInfos* Parent, TReader& Reader) : FParent(Parent)
{
    Read(Reader);
    makePen();
}

// The pen repeats FFarbe and FDicke, so code that assigns these fields directly has to call this
// afterwards. The setters change the pen in place instead.
void TRLinienInfo::makePen()
{
    FLinePen = TGPPen(FFarbe, FDicke);
    // The line lies inside its outline.
    FLinePen.SetAlignment(PenAlignmentInset);
}

// Called when a value that shapes the outline changes, because the set caches paths built from its
// lines. A line without a parent has nothing to void.
void TRLinienInfo::voidParent() const
{
    if (FParent)
        FParent->VoidPaths();
}

// Takes the values but keeps this line's own parent, and does not void that parent's paths as the
// setters do.
void TRLinienInfo::Copy(const TRLinienInfo& Source)
{
    FFarbe = Source.FFarbe;
    FDicke = Source.FDicke;
    FAbstand = Source.FAbstand;
    FTyp = Source.FTyp;
    FDelta = Source.FDelta;
    // Draw strokes with the pen: it takes the copied colour and width.
    makePen();
}

void TRLinienInfo::Read(TReader& Reader)
{
    if (FileVersion > LastVersionWithIntegerLines) {
        // Read in the order Write puts them out. The colour is read as 64 bits because an opaque
        // one exceeds a signed 32-bit integer: 0xFF000000 is 4278190080.
        FFarbe = TARGB(uint32_t(Reader.ReadInt64()));
        FDicke = float(Reader.ReadFloat());
        FAbstand = float(Reader.ReadFloat());
        FTyp = TRLEckenTyp(Reader.ReadInteger());
        FDelta = float(Reader.ReadFloat());
        clampStored();
        return;
    }
    const uint32_t color = uint32_t(Reader.ReadInteger());
    FDicke = float(Reader.ReadInteger());
    FAbstand = float(Reader.ReadInteger());
    FTyp = rletEckig;
    FDelta = OldDefaultCornerSize;
    if (FileVersion >= FirstVersionWithCornerType) {
        FTyp = TRLEckenTyp(Reader.ReadInteger());
        FDelta = float(Reader.ReadInteger());
    }
    uint32_t alpha = 255;
    if (FileVersion >= FirstVersionWithAlpha)
        alpha = uint32_t(Reader.ReadInteger()) & 0xFF;
    // The old value holds red in the lowest byte and blue in the third, the reverse of ARGB. Pure
    // red, 0x0000FF, with alpha 255 becomes 0xFFFF0000.
    const uint32_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    FFarbe = TARGB((alpha << 24) | (red << 16) | (green << 8) | blue);
    clampStored();
}

void TRLinienInfo::clampStored()
{
    FDicke = ClampStored(FDicke, RLinienDickeRange);
    FAbstand = ClampStored(FAbstand, RLinienAbstandRange);
    // The lower limit is 0 and not the range's minimum of 10, so a stored size of 5 survives.
    FDelta = ClampStored(FDelta, 0, RLinienDeltaRange.Max);
    // Values outside 0 to 16 would reach the default branch of CreateFramePath and leave the line
    // without an outline.
    if (int(FTyp) < 0 || int(FTyp) >= RLEckenTypCount)
        FTyp = rletEckig;
}

void TRLinienInfo::Write(TWriter& Writer) const
{
    // Going through uint32_t keeps the number positive when the alpha byte is 128 or more.
    Writer.WriteInteger(int64_t(uint32_t(FFarbe)));
    Writer.WriteFloat(FDicke);
    Writer.WriteFloat(FAbstand);
    Writer.WriteInteger(int32_t(FTyp));
    Writer.WriteFloat(FDelta);
}

// The cached paths do not depend on the colour, so the parent is left alone.
void TRLinienInfo::SetFarbe(TARGB Value)
{
    FLinePen.SetColor(Value);
    FFarbe = Value;
}

void TRLinienInfo::SetDicke(float Value)
{
    // An unchanged value returns early, which spares the set from rebuilding its paths.
    if (FDicke == Value)
        return;
    FLinePen.SetWidth(Value);
    FDicke = Value;
    voidParent();
}

void TRLinienInfo::SetTyp(TRLEckenTyp Value)
{
    if (FTyp == Value)
        return;
    FTyp = Value;
    voidParent();
}

void TRLinienInfo::SetDelta(float Value)
{
    if (FDelta == Value)
        return;
    FDelta = Value;
    voidParent();
}

// Half the width on each side: a line of width 4 moves every side in by 2.
TGPRectF TRLinienInfo::DeflateRect(const TGPRectF& Rect) const
{
    return DeflateRectF(Rect, FDicke / 2, FDicke / 2);
}

void TRLinienInfo::InflateRect(TGPRectF& Rect) const
{
    InflateRectF(Rect, FDicke / 2, FDicke / 2);
}

// Delta is a parameter of its own, apart from FDelta, so that CreateClippingPath can pass a
// corrected corner size.
void TRLinienInfo::CreateFramePath(TGPGraphicsPath* Path, const TGPRectF& OutRect, float Delta) const
{
    Path->Reset();
    const double D = Delta;
    switch (FTyp) {
    case rletEckig: Path->AddRectangle(OutRect); break;
    case rletRund: Path->AddRoundRect(OutRect, Delta, Delta); break;
    case rletKonvexQuadrat: {
        const float L = OutRect.X, T = OutRect.Y, R = OutRect.Right(), B = OutRect.Bottom();
        // Four long lines cross the whole rectangle and leave a square of side Delta at each
        // corner. For 0, 0, 100, 60 and Delta 10 the walk starts (0, 0), (0, 10), (100, 10), (100,
        // 0), (90, 0), (90, 60).
        const TGPRectF i = DeflateRectF(OutRect, Delta, Delta);
        const TGPPointF p[13] = {{L, T},         {L, i.Y}, {R, i.Y},        {R, T},          {i.Right(), T},
                                 {i.Right(), B}, {R, B},   {R, i.Bottom()}, {L, i.Bottom()}, {L, B},
                                 {i.X, B},       {i.X, T}, {L, T}};
        // One open polyline: the point list is kept as it stands, the last point back on the first.
        Path->StartFigure();
        for (int k = 1; k < 13; ++k)
            Path->AddLine(p[k - 1], p[k]);
        break;
    }
    case rletSchraeg: walkOutline(Path, OutRect, 0, D, cfSchraeg, true); break;
    // Two types share this outline, and likewise the pair below; of these four, only
    // rletKonkavRund4 gets pies instead of squares in DrawCornerMarks.
    case rletKonkavEcke1:
    case rletKonkavEcke3: walkOutline(Path, OutRect, 0, D, cfEcke1, true); break;
    case rletKonkavRund1:
    case rletKonkavRund4: walkOutline(Path, OutRect, 0, D, cfRund1, false); break;
    case rletKonkavRund2: walkOutline(Path, OutRect, 0, D, cfRund2, true); break;
    case rletKonkavEcke2: walkOutline(Path, OutRect, 0, D, cfEcke2, true); break;
    case rletKonkavRund3: walkOutline(Path, OutRect, 0, D, cfRund3, false); break;
    case rletKonkavKreis90: walkOutline(Path, OutRect, 0, D, cfLoop, false); break;
    // The inset puts the edges through the middle of the corner circles, so the full outline still
    // touches OutRect only at the circles.
    case rletKonvexKreis1: walkOutline(Path, OutRect, D / 2, D, cfKonvex1, false); break;
    case rletKonvexKreis2: walkOutline(Path, OutRect, D / 2, D, cfKonvex2, true); break;
    // With the inset D the edges meet at (D, D), and short straight lines lead to the
    // three-quarter circle and back, giving a loop outside the inner rectangle.
    case rletKonvexKreis90: walkOutline(Path, OutRect, D, D, cfKonvex2, false); break;
    case rletKonkavRund5: walkOutline(Path, OutRect, 0, D, cfRund5, true); break;
    case rletKonkavRund6: walkOutline(Path, OutRect, 0, D, cfRund6, true); break;
    default: break; // a damaged value has no outline
    }
}

void TRLinienInfo::CreateClippingPath(TGPGraphicsPath* Path, const TGPRectF& OutRect) const
{
    // The corrections below are fractions of this half width. For width 4 and corner size 20, h is
    // 2: rletRund grows by 1 on each side, rletKonvexKreis2 shrinks by 0.5 and uses corner size
    // 18, the default uses 19.5.
    const float h = FDicke / 2;
    switch (FTyp) {
    case rletRund:
    case rletKonvexKreis1: CreateFramePath(Path, InflatedRectF(OutRect, h / 2, h / 2), FDelta); break;
    case rletKonkavKreis90:
        // The loops would cut holes: the clip takes plain quarter arcs in their place.
        Path->Reset();
        walkOutline(Path, OutRect, 0, FDelta, cfKonvex1, false);
        break;
    case rletKonvexQuadrat:
        Path->Reset();
        // Only the inner rectangle counts, without the corner squares, widened by a quarter of the
        // line width.
        Path->AddRectangle(DeflateRectF(OutRect, FDelta - h / 2, FDelta - h / 2));
        break;
    case rletKonvexKreis90:
        Path->Reset();
        Path->AddRectangle(DeflateRectF(OutRect, FDelta, FDelta));
        break;
    case rletKonvexKreis2: CreateFramePath(Path, DeflateRectF(OutRect, h / 4, h / 4), FDelta - h); break;
    default: CreateFramePath(Path, OutRect, FDelta - h / 4); break;
    }
}

void TRLinienInfo::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) const
{
    TGPGraphicsPath path(FillModeAlternate);
    CreateFramePath(&path, OutRect, FDelta);
    Graphics->DrawPath(&FLinePen, &path);
}

void TRLinienInfo::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path) const
{
    Graphics->DrawPath(&FLinePen, Path);
}

void TRLinienInfo::DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float& Offset) const
{
    // Shrunk past its middle the path would turn inside out and grow again.
    TGPRectF bounds;
    Path->GetBounds(bounds);
    // For a path 100 by 40 an offset of 19 still draws, while 20 leaves no height and draws
    // nothing.
    if (2 * Offset < std::min(bounds.Width, bounds.Height)) {
        TGPGraphicsPath copy(*Path);
        InflatePathBy(&copy, -Offset);
        Graphics->DrawPath(&FLinePen, &copy);
    }
    // Moves on even when nothing was drawn, so the offset stays the sum over the lines passed so
    // far.
    Offset += FDicke + FAbstand;
}

void TRLinienInfo::DrawCornerMarks(TMyGraphics* Graphics, const TGPRectF& Rect) const
{
    // The marks are smaller than the corner box: a corner size of 10 gives 6.6, which leaves a gap
    // of 3.4 to the line's corner.
    const float s = FDelta * 0.66f;
    const float L = Rect.X, T = Rect.Y, R = Rect.Right(), B = Rect.Bottom();
    TGPSolidBrush brush(FFarbe);
    if (FTyp == rletKonkavRund4) {
        // Each pie is centred on a corner of Rect, and its start angle picks the quarter that
        // points inwards; 0 to 90 is the lower right, as angles run clockwise.
        Graphics->FillPie(&brush, TGPRectF(L - s, T - s, 2 * s, 2 * s), 0, 90);
        Graphics->FillPie(&brush, TGPRectF(R - s, T - s, 2 * s, 2 * s), 90, 90);
        Graphics->FillPie(&brush, TGPRectF(R - s, B - s, 2 * s, 2 * s), 180, 90);
        Graphics->FillPie(&brush, TGPRectF(L - s, B - s, 2 * s, 2 * s), 270, 90);
        return;
    }
    Graphics->FillRectangle(&brush, TGPRectF(L, T, s, s));
    Graphics->FillRectangle(&brush, TGPRectF(R - s, T, s, s));
    Graphics->FillRectangle(&brush, TGPRectF(R - s, B - s, s, s));
    Graphics->FillRectangle(&brush, TGPRectF(L, B - s, s, s));
}
