// Outline routines of the frame forms: rounded and cut rectangles, polygons, stars, crosses, cushions and cylinders.
#include "outlines/frames/shapeformen.h"

#include "drawing/gphelpers.h"
#include "foundation/fonthelpers.h"
#include "foundation/shapeparams.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using formoutline::addPolygon;
using formoutline::pt;

// Edges of the form rectangle as doubles.
struct Edges {
    // Right and bottom are summed in double, so that further arithmetic is rounded to float only
    // once, when a point is made.
    double L, T, R, B, W, H, cx, cy;
    explicit Edges(const TGPRectF& r)
        : L(r.X), T(r.Y), R(double(r.X) + r.Width), B(double(r.Y) + r.Height), W(r.Width), H(r.Height), cx(L + W / 2),
          cy(T + H / 2)
    {
    }
};

// The corners of cushions and cylinders: sides that bulge outwards move inwards, so the bulge stays inside.
struct BulgeCorners {
    // An outward bulge of 10 on the left puts l at L + 10, and the arc then reaches back to L. An
    // inward one, with a negative value, starts from L itself and needs no room.
    double l, t, r, b;
    BulgeCorners(const Edges& e, const TBuchtungenInfos& infos)
        : l(infos.BuchtungL() > 0 ? e.L + infos.BuchtungL() : e.L),
          t(infos.BuchtungO() > 0 ? e.T + infos.BuchtungO() : e.T),
          r(infos.BuchtungR() > 0 ? e.R - infos.BuchtungR() : e.R),
          b(infos.BuchtungU() > 0 ? e.B - infos.BuchtungU() : e.B)
    {
    }
};

// Draws a star with curved sides: tips at radius f, the first at angle d, then every 2 * h
// degrees. Both control points of a side are the same point at radius m midway between two tips,
// which draws the side towards the centre; the curve comes near that point but does not reach it
// unless the tips do.
void addKonkavStar(TGPGraphicsPath* path, double cx, double cy, double f, double m, double h, double d, int ecken)
{
    path->StartFigure();
    TGPPointF vertex = PolarPoint(cx, cy, f, f, d);
    for (int i = 0; i < ecken; ++i) {
        const TGPPointF control = PolarPoint(cx, cy, m, m, d + h);
        const TGPPointF next = PolarPoint(cx, cy, f, f, d + 2 * h);
        path->AddBezier(vertex, control, control, next);
        vertex = next;
        // With h = 360 / ecken / 2 the steps add up to a full turn, and CloseFigure takes up any
        // rounding left between last and first tip.
        d += 2 * h;
    }
    path->CloseFigure();
}

} // namespace

// The count divides 360 and sizes the point lists, so the routines below limit it here first.
int FormCorners(int ecken)
{
    return std::clamp(ecken, MinFormCorners, MaxFormCorners);
}

// Angles run counterclockwise with 90 at the top, since the sine is subtracted from a y that grows
// downwards: centre (50, 50), radius 10 and 90 degrees give (50, 40). With rx and ry different the
// point lies on an ellipse, and the angle is its parameter rather than the visible direction.
TGPPointF PolarPoint(double mx, double my, double rx, double ry, double angleDeg)
{
    const double a = angleDeg * DegToRad;
    return pt(mx + rx * std::cos(a), my - ry * std::sin(a));
}

// Walks clockwise from the top left. Each side line begins where the corner before it ends, and a
// corner switched off lets both neighbouring lines run to the rectangle's corner.
void AddRoundRectForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TRundungenInfos& Infos)
{
    const Edges e(Rect);
    // RundungG selects one radius, RundungA, for both directions; otherwise the horizontal and
    // vertical radii are separate.
    const double hr = Infos.RundungG() ? Infos.RundungA() : Infos.RundungH();
    const double vr = Infos.RundungG() ? Infos.RundungA() : Infos.RundungV();
    const bool ol = Infos.EckeOL(), orr = Infos.EckeOR(), ur = Infos.EckeUR(), ul = Infos.EckeUL();
    // AddArc takes the box of the whole ellipse, hence twice the radii. Radii 10 and 5 give a box
    // of 20 by 10, whose top-left arc ends at (L + 10, T), where the top line begins.
    const float w2 = float(2 * hr), h2 = float(2 * vr);
    Path->StartFigure();
    if (ol)
        Path->AddArc(float(e.L), float(e.T), w2, h2, 180, 90);
    Path->AddLine(pt(ol ? e.L + hr : e.L, e.T), pt(orr ? e.R - hr : e.R, e.T));
    if (orr)
        Path->AddArc(float(e.R - 2 * hr), float(e.T), w2, h2, 270, 90);
    Path->AddLine(pt(e.R, orr ? e.T + vr : e.T), pt(e.R, ur ? e.B - vr : e.B));
    if (ur)
        Path->AddArc(float(e.R - 2 * hr), float(e.B - 2 * vr), w2, h2, 0, 90);
    Path->AddLine(pt(ur ? e.R - hr : e.R, e.B), pt(ul ? e.L + hr : e.L, e.B));
    if (ul)
        Path->AddArc(float(e.L), float(e.B - 2 * vr), w2, h2, 90, 90);
    Path->AddLine(pt(e.L, ul ? e.B - vr : e.B), pt(e.L, ol ? e.T + vr : e.T));
    Path->CloseFigure();
}

void AddAchteckForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TRundungenInfos& Infos)
{
    const Edges e(Rect);
    const double hr = Infos.RundungG() ? Infos.RundungA() : Infos.RundungH();
    const double vr = Infos.RundungG() ? Infos.RundungA() : Infos.RundungV();
    std::vector<TGPPointF> p;
    if (Infos.EckeOL()) {
        // Cuts stop at the middle of the sides, so two of them on one side can meet but not cross.
        // With height 60 and a vertical cut of 40 the point stays at 30; with every cut at its
        // limit the octagon becomes a rhombus.
        p.push_back(pt(e.L, std::min(e.T + vr, e.cy)));
        p.push_back(pt(std::min(e.L + hr, e.cx), e.T));
    } else {
        p.push_back(pt(e.L, e.T));
    }
    if (Infos.EckeOR()) {
        // The order of the two points changes from corner to corner, so that the outline keeps
        // running clockwise.
        p.push_back(pt(std::max(e.R - hr, e.cx), e.T));
        p.push_back(pt(e.R, std::min(e.T + vr, e.cy)));
    } else {
        p.push_back(pt(e.R, e.T));
    }
    if (Infos.EckeUR()) {
        p.push_back(pt(e.R, std::max(e.B - vr, e.cy)));
        p.push_back(pt(std::max(e.R - hr, e.cx), e.B));
    } else {
        p.push_back(pt(e.R, e.B));
    }
    if (Infos.EckeUL()) {
        p.push_back(pt(std::min(e.L + hr, e.cx), e.B));
        p.push_back(pt(e.L, std::max(e.B - vr, e.cy)));
    } else {
        p.push_back(pt(e.L, e.B));
    }
    addPolygon(Path, p);
}

void AddOvalForm(TGPGraphicsPath* Path, const TGPRectF& Rect)
{
    // Half the shorter side serves as both corner values: a rectangle of 100 by 40 gets 20, a
    // square half its side.
    const float r = Rect.Width >= Rect.Height ? Rect.Height / 2 : Rect.Width / 2;
    Path->StartFigure();
    Path->AddRoundRect(Rect, r, r);
}

void AddRauteForm(TGPGraphicsPath* Path, const TGPRectF& Rect)
{
    const Edges e(Rect);
    addPolygon(Path, {pt(e.cx, e.T), pt(e.R, e.cy), pt(e.cx, e.B), pt(e.L, e.cy)});
}

// Corners lie on the ellipse that fills Rect, so the polygon stretches with the rectangle, unlike
// AddPolygonForm. At rotation 0 the first corner is at the top and the others follow
// counterclockwise; four corners give top, left, bottom, right.
void AddEllipsenPolygon(TGPGraphicsPath* Path, const TGPRectF& Rect, int N, float Rotation)
{
    const Edges e(Rect);
    const int n = FormCorners(N);
    std::vector<TGPPointF> p;
    p.reserve(size_t(n));
    for (int k = 0; k < n; ++k)
        p.push_back(PolarPoint(e.cx, e.cy, e.W / 2, e.H / 2, double(Rotation) + 90 + k * 360.0 / n));
    addPolygon(Path, p);
}

void AddSechseckHForm(TGPGraphicsPath* Path, const TGPRectF& Rect)
{
    // The turn of 90 puts corners at the left and right ends and level sides above and below. The
    // form fills the width, but its height reaches only sin 60°, about 0.866, of the rectangle's.
    AddEllipsenPolygon(Path, Rect, 6, 90);
}

void AddSechseckVForm(TGPGraphicsPath* Path, const TGPRectF& Rect)
{
    // Corners at the top and bottom, so here the height is filled and the width reaches about
    // 0.866.
    AddEllipsenPolygon(Path, Rect, 6, 0);
}

// Returns n corners for a polygon, or 2 * n points alternating between tips and inner corners for
// a star. Schaerfe matters only for the star.
std::vector<TGPPointF> MakeSternPunkte(const TGPPointF& Centre, int N, float Radius, float Rotation, float Schaerfe,
                                       bool Stern)
{
    const int n = FormCorners(N);
    const double g = 360.0 / n;
    // The list starts one step past the top; at rotation 0 the top corner is therefore its last
    // corner or tip. With five corners the first angle is 72 + 90 = 162.
    double a = double(Rotation) + g + 90;
    std::vector<TGPPointF> p;
    p.reserve(size_t(Stern ? 2 * n : n));
    if (!Stern) {
        for (int k = 0; k < n; ++k)
            p.push_back(PolarPoint(Centre.X, Centre.Y, Radius, Radius, a + k * g));
        return p;
    }
    // The sine is the distance from the centre to the middle of a polygon side, for radius 1.
    // Schaerfe 0 thus leaves the inner corners on the sides and the star looks like the polygon,
    // while 100 puts them in the centre. For n = 4 and Radius 10 that distance is about 7.07, and
    // Schaerfe 50 halves it to 3.54.
    const double ri = Radius * std::sin((180 - g) / 2 * DegToRad) * (100 - double(Schaerfe)) / 100;
    for (int j = 0; j < n; ++j) {
        p.push_back(PolarPoint(Centre.X, Centre.Y, Radius, Radius, a));
        p.push_back(PolarPoint(Centre.X, Centre.Y, ri, ri, a + g / 2));
        a += g;
    }
    return p;
}

void AddPolygonForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos)
{
    const Edges e(Rect);
    addPolygon(
        Path, MakeSternPunkte(pt(e.cx, e.cy), Infos.Ecken(), float(std::min(e.W, e.H) / 2), Infos.Drehung(), 0, false));
}

void AddSternPolyForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos)
{
    const Edges e(Rect);
    addPolygon(Path, MakeSternPunkte(pt(e.cx, e.cy), Infos.Ecken(), float(std::min(e.W, e.H) / 2), Infos.Drehung(),
                                     Infos.Schaerfe(), true));
}

// Builds a star from straight lines that join every second corner and cross inside the form.
void AddSternLinien(TGPGraphicsPath* Path, const TGPPointF& Centre, int N, float Radius, float Rotation)
{
    // Limited here as well as in MakeSternPunkte, because the parity test and the indices below
    // need the same count as the list.
    const int n = FormCorners(N);
    const std::vector<TGPPointF> p = MakeSternPunkte(Centre, n, Radius, Rotation, 0, false);
    std::vector<TGPPointF> star;
    if (n % 2 == 1) {
        // Every second vertex, wrapping past the end, visits all of them once.
        for (int k = 0, i = 0; k < n; ++k, i = (i + 2) % n)
            star.push_back(p[size_t(i)]);
        addPolygon(Path, star);
        return;
    }
    // For an even count a step of two returns to its start after half the corners, so two figures
    // are needed: six corners give the triangles 0, 2, 4 and 1, 3, 5.
    for (int first = 0; first < 2; ++first) {
        star.clear();
        for (int i = first; i < n; i += 2)
            star.push_back(p[size_t(i)]);
        addPolygon(Path, star);
    }
}

void AddSternForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos)
{
    const Edges e(Rect);
    AddSternLinien(Path, pt(e.cx, e.cy), Infos.Ecken(), float(std::min(e.W, e.H) / 2), Infos.Drehung());
}

// How far the notches of a cross cut in from each side. A relative value is a percentage of the
// shorter side, and Size is then ignored.
float KreuzInset(const TGPRectF& Rect, const TPolygonInfos& Infos, float Size)
{
    const double minSide = std::min(Rect.Width, Rect.Height);
    if (Infos.Relativ())
        return float(minSide * Infos.RelValue() / 100);
    // Two notches wider than the shorter side would leave no arm. Then 45 percent is taken and a
    // tenth of that side remains: for 100 by 60 and Size 40 the inset is 27 and the arm 6 wide.
    if (2.0 * Size > minSide)
        return float(minSide * 45 / 100);
    return Size;
}

void AddKreuz1Form(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos, float Size)
{
    const float s = KreuzInset(Rect, Infos, Size);
    AddKreuzEckig(Path, Rect, DeflateRectF(Rect, s, s));
}

void AddKreuz2Form(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos, float Size)
{
    const float s = KreuzInset(Rect, Infos, Size);
    // The notch depth is also the radius, so that each arc ends exactly where the next arm side
    // begins.
    AddKreuzRund(Path, Rect, DeflateRectF(Rect, s, s), s);
}

void AddKreuz3Form(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos, float Size)
{
    const float s = KreuzInset(Rect, Infos, Size);
    // Two arcs share one notch, so each gets half its depth as radius.
    AddKreuzDoppelRund(Path, Rect, DeflateRectF(Rect, s, s), s / 2);
}

void AddKreuzEckig(TGPGraphicsPath* Path, const TGPRectF& Outer, const TGPRectF& Inner)
{
    const Edges o(Outer), i(Inner);
    // Clockwise from the top arm. An outer square of 100 with an inset of 30 starts (30, 0), (70,
    // 0), (70, 30), (100, 30).
    addPolygon(Path, {pt(i.L, o.T), pt(i.R, o.T), pt(i.R, i.T), pt(o.R, i.T), pt(o.R, i.B), pt(i.R, i.B), pt(i.R, o.B),
                      pt(i.L, o.B), pt(i.L, i.B), pt(o.L, i.B), pt(o.L, i.T), pt(i.L, i.T)});
}

void AddKreuzRund(TGPGraphicsPath* Path, const TGPRectF& Outer, const TGPRectF& Inner, float Radius)
{
    const Edges o(Outer), i(Inner);
    const float q = Radius;
    Path->StartFigure();
    // The walk runs counterclockwise, down the left side first, while the quarter arcs turn
    // clockwise about the outer corners; that makes the notches curve into the form. Radius has to
    // equal the distance between Outer and Inner, or straight pieces appear between arcs and
    // lines.
    Path->AddLine(pt(o.L, i.T), pt(o.L, i.B));
    Path->AddArc90(float(o.L), float(o.B), q, 270);
    Path->AddLine(pt(i.L, o.B), pt(i.R, o.B));
    Path->AddArc90(float(o.R), float(o.B), q, 180);
    Path->AddLine(pt(o.R, i.B), pt(o.R, i.T));
    Path->AddArc90(float(o.R), float(o.T), q, 90);
    Path->AddLine(pt(i.R, o.T), pt(i.L, o.T));
    Path->AddArc90(float(o.L), float(o.T), q, 0);
    Path->CloseFigure();
}

void AddKreuzDoppelRund(TGPGraphicsPath* Path, const TGPRectF& Outer, const TGPRectF& Inner, float Radius)
{
    const Edges o(Outer), i(Inner);
    const double q = Radius;
    auto arc = [&](double x, double y, float start) { Path->AddArc90(float(x), float(y), float(q), start); };
    Path->StartFigure();
    Path->AddLine(pt(o.L, i.T), pt(o.L, i.B));
    // The two quarter arcs meet in the middle of the notch. With q = 10 and the outer corner at
    // (0, 100) they lead from (0, 80) over (10, 90) to (20, 100).
    arc(o.L, o.B - q, 270);
    arc(o.L + q, o.B, 270);
    Path->AddLine(pt(i.L, o.B), pt(i.R, o.B));
    arc(o.R - q, o.B, 180);
    arc(o.R, o.B - q, 180);
    Path->AddLine(pt(o.R, i.B), pt(o.R, i.T));
    arc(o.R, o.T + q, 90);
    arc(o.R - q, o.T, 90);
    Path->AddLine(pt(i.R, o.T), pt(i.L, o.T));
    arc(o.L + q, o.T, 0);
    arc(o.L, o.T + q, 0);
    Path->CloseFigure();
}

void AddSternKonkavForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos)
{
    const Edges e(Rect);
    const int n = FormCorners(Infos.Ecken());
    const double f = std::min(e.W, e.H) / 2;
    // The radius of the control points shrinks as Schaerfe grows: a tip radius of 50 and Schaerfe
    // 60 give 20.
    const double m = f * (100 - double(Infos.Schaerfe())) / 100;
    addKonkavStar(Path, e.cx, e.cy, f, m, 360.0 / n / 2, double(Infos.Drehung()) + 90, n);
}

void AddSternWeihnForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Infos)
{
    const Edges e(Rect);
    const int n = FormCorners(Infos.Ecken());
    const double f = std::min(e.W, e.H) / 2;
    const double sharp = (100 - double(Infos.Schaerfe())) / 100;
    const double m = f * sharp;
    const double h = 360.0 / n / 2;
    // The second star's tips lie halfway between the first star's tip and control radius, and it
    // is turned by half a step so they fall between the large ones. With f = 50 and Schaerfe 60, m
    // is 20, r2 is 35 and its own control radius 14.
    const double r2 = (f - m) * 0.5 + m;
    addKonkavStar(Path, e.cx, e.cy, r2, r2 * sharp, h, double(Infos.Drehung()) + h + 90, n);
    addKonkavStar(Path, e.cx, e.cy, f, m, h, double(Infos.Drehung()) + 90, n);
    // The two stars overlap; their union under the winding rule is the one contour of the form.
    const TFillMode mode = Path->GetFillMode();
    // Both stars run in the same direction, so winding counts their overlap as inside, where the
    // alternate rule would leave it as a hole. Outline works on the whole path, figures added
    // before included; afterwards the caller's fill mode is put back.
    Path->SetFillMode(FillModeWinding);
    Path->Outline(nullptr, 0.25f);
    Path->SetFillMode(mode);
}

// Each side is a circular arc over the chord between two moved corners, or a straight line when
// its value is 0.
void AddKissenForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TBuchtungenInfos& Infos)
{
    const Edges e(Rect);
    const BulgeCorners c(e, Infos);
    const double mx = (c.l + c.r) / 2, my = (c.t + c.b) / 2;
    struct Side {
        TGPPointF first, next;
        double value, chord;
        double outX, outY, dirX, dirY; // centre = chord middle + dir·e (outward), − dir·e (inward)
    };
    // Clockwise from the top left, where the next point of one side is the first of the following
    // one, so the arcs join up.
    const Side sides[4] = {
        {pt(c.l, c.t), pt(c.r, c.t), Infos.BuchtungO(), c.r - c.l, mx, c.t, 0, 1},
        {pt(c.r, c.t), pt(c.r, c.b), Infos.BuchtungR(), c.b - c.t, c.r, my, -1, 0},
        {pt(c.r, c.b), pt(c.l, c.b), Infos.BuchtungU(), c.r - c.l, mx, c.b, 0, -1},
        {pt(c.l, c.b), pt(c.l, c.t), Infos.BuchtungL(), c.b - c.t, c.l, my, 1, 0},
    };
    Path->StartFigure();
    for (const Side& s : sides) {
        if (s.value == 0) {
            Path->AddLine(s.first, s.next);
            continue;
        }
        float radius = 0, sweep = 0;
        // The bulge is the height of the arc over its chord. A height of 10 over a chord of 80
        // belongs to a circle of radius 85 with its centre 75 from the chord.
        const double dist = ArcFromChord(std::abs(float(s.value)), float(s.chord), radius, sweep);
        // The sign does two things: it puts the centre on the inner side of the chord for an
        // outward bulge or on the outer side for an inward one, and it turns the sweep so that the
        // arc still runs from first to next.
        const double sign = s.value > 0 ? 1 : -1;
        const TGPPointF centre = pt(s.outX + sign * s.dirX * dist, s.outY + sign * s.dirY * dist);
        const double start = PointsAngle(centre, s.first) / DegToRad;
        Path->AddArc(float(centre.X - radius), float(centre.Y - radius), float(2 * radius), float(2 * radius),
                     float(start), float(sign * sweep));
    }
    Path->CloseFigure();
}

// Like the cushion, but the sides are half ellipses as long as the side itself, with the bulge as
// the other half axis.
void AddZylinderForm(TGPGraphicsPath* Path, const TGPRectF& Rect, const TBuchtungenInfos& Infos)
{
    const Edges e(Rect);
    const BulgeCorners c(e, Infos);
    const double w = c.r - c.l, h = c.b - c.t;
    // The start angle marks the end of the box where the side begins, so both directions of sweep
    // reach the same end point; 180 passes outside the side, -180 inside. The points from and to
    // serve only the straight case.
    auto side = [&](float value, TGPRectF box, float start, TGPPointF from, TGPPointF to) {
        if (value == 0) {
            Path->AddLine(from, to);
            return;
        }
        Path->AddArc(box, start, value > 0 ? 180.0f : -180.0f);
    };
    // The sizes of the boxes need the amount alone, as the direction of the bulge comes from the
    // sweep.
    const double o = std::abs(Infos.BuchtungO()), r = std::abs(Infos.BuchtungR());
    const double u = std::abs(Infos.BuchtungU()), l = std::abs(Infos.BuchtungL());
    Path->StartFigure();
    // The box is centred on the side's line. With a bulge of 10 the line lies at T + 10 and the
    // box spans T to T + 20, so the arc just touches the top of the rectangle; with -10 the line
    // is T and the arc dips to T + 10.
    side(Infos.BuchtungO(), TGPRectF(float(c.l), float(c.t - o), float(w), float(2 * o)), 180, pt(c.l, c.t),
         pt(c.r, c.t));
    side(Infos.BuchtungR(), TGPRectF(float(c.r - r), float(c.t), float(2 * r), float(h)), 270, pt(c.r, c.t),
         pt(c.r, c.b));
    side(Infos.BuchtungU(), TGPRectF(float(c.l), float(c.b - u), float(w), float(2 * u)), 0, pt(c.r, c.b),
         pt(c.l, c.b));
    side(Infos.BuchtungL(), TGPRectF(float(c.l - l), float(c.t), float(2 * l), float(h)), 90, pt(c.l, c.b),
         pt(c.l, c.t));
    Path->CloseFigure();
}
