// Star outline builders and the density-map point picker.
#include "fills/patterns/starpaths.h"

#include "foundation/random.h"
#include "platform/gdiplus/gppath.h"

#include <QImage>

#include <cmath>
#include <numbers>

namespace {

// Builds closed star outlines from cubic Bézier curves, and picks random points weighted by a grey
// picture. Each star builder checks its arguments, halves the size to a radius, and shifts the
// angle by 90 degrees so that 0 points up. It then walks round the centre in half-point steps
// between an outer and an inner radius. The figure grows in a local path and is appended in one
// piece, unconnected, so figures already in the caller's path stay apart from it.
double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The point at Angle degrees (counter-clockwise on the screen) and Radius around Center.
TGPPointF polar(const TGPPointF& center, double angle, double radius)
{
    return TGPPointF(float(center.X + radius * std::cos(radians(angle))),
                     float(center.Y - radius * std::sin(radians(angle))));
}

// P + L·(cos a, sin a): a Bézier handle, added with a plus sign in y so that it runs along the tangent.
TGPPointF handle(const TGPPointF& p, double length, double angle)
{
    return TGPPointF(float(p.X + length * std::cos(radians(angle))), float(p.Y + length * std::sin(radians(angle))));
}

// Draws one curve from tip to tip per point. Both handles sit on the same spot at the inner
// radius, so the curve bends towards that spot without reaching it: with n = 4, outer 100 and
// inner 20 the notch lies at 0.75 · 20 + 0.25 · 100 · cos 45° = about 32.7.
void addConcaveStar(const TGPPointF& center, TGPGraphicsPath* path, int n, double startAngle, double outer,
                    double inner)
{
    const double half = 360.0 / n / 2;
    double a = startAngle;
    TGPPointF start = polar(center, a, outer);
    for (int i = 0; i < n; ++i) {
        const TGPPointF control = polar(center, a + half, inner);
        const TGPPointF end = polar(center, a + 2 * half, outer);
        path->AddBezier(start, control, control, end);
        a += 2 * half;
        start = end;
    }
    path->CloseFigure();
}

// Keeps n = 0 out of the division 360 / n and bounds the number of curves.
bool usable(const TGPGraphicsPath* path, int n)
{
    return path && n >= 1 && n <= MaxStarPoints;
}

} // namespace

void AddConcaveStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int N, float Size, float Angle, float Depth)
{
    if (!usable(Path, N))
        return;
    const double r = Size / 2.0;
    TGPGraphicsPath star;
    addConcaveStar(Center, &star, N, Angle + 90.0, r, r * (100.0 - Depth) / 100.0);
    Path->AddPath(&star, false);
}

void AddXmasStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int N, float Size, float Angle, float Depth)
{
    if (!usable(Path, N))
        return;
    const double r = Size / 2.0;
    const double inner = r * (100.0 - Depth) / 100.0;
    const double half = 360.0 / N / 2;
    // Halfway between the two radii: with r = 50 and Depth = 40, inner is 30, middle 40 and the
    // small star's own inner radius 24.
    const double middle = (r - inner) * 0.5 + inner;
    TGPGraphicsPath first;
    addConcaveStar(Center, &first, N, Angle + 90.0, r, inner);
    TGPGraphicsPath second;
    // The extra half step puts the small star's tips at the angles of the large star's notches.
    addConcaveStar(Center, &second, N, Angle + half + 90.0, middle, middle * (100.0 - Depth) / 100.0);
    second.AddPath(&first, false);
    // Merges the two overlapping figures; without it both outlines would remain in the result.
    second.Outline(nullptr, 0.25f);
    Path->AddPath(&second, false);
}

void AddRoundedStarPath(const TGPPointF& Center, TGPGraphicsPath* Path, int N, float Size, float Angle, float Depth,
                        float Roundness)
{
    if (!usable(Path, N))
        return;
    const double r = Size / 2.0;
    const double inner = r * (100.0 - Depth) / 100.0;
    const double half = 360.0 / N / 2;
    // With Roundness 0 the handles fall on the curve ends and the edges become straight.
    const double length = r * Roundness;
    double a = Angle + 90.0;
    TGPGraphicsPath star;
    TGPPointF s = polar(Center, a, r);
    for (int k = 0; k < N; ++k) {
        // 270 - a points along the direction of travel and 90 - a straight back. The handles on
        // both sides of a tip or notch therefore lie on one line, which keeps the joint free of a
        // corner.
        const TGPPointF c1 = handle(s, length, 270.0 - a);
        a += half;
        const TGPPointF i = polar(Center, a, inner);
        const TGPPointF c2 = handle(i, length, 90.0 - a);
        star.AddBezier(s, c1, c2, i);
        const TGPPointF c3 = handle(i, length, 270.0 - a);
        a += half;
        const TGPPointF s2 = polar(Center, a, r);
        const TGPPointF c4 = handle(s2, length, 90.0 - a);
        star.AddBezier(i, c3, c4, s2);
        s = s2;
    }
    star.CloseFigure();
    Path->AddPath(&star, false);
}

TGPPointF RandomPointInDensityMap(const QImage& Bitmap, const TGPRectF& Origin)
{
    if (Bitmap.isNull() || Bitmap.width() <= 0 || Bitmap.height() <= 0)
        return TGPPointF(Origin.X, Origin.Y);
    int x = 0, y = 0;
    // Rejection sampling: a place is drawn evenly, then kept or redrawn according to its
    // brightness.
    for (int attempt = 1; attempt <= 6; ++attempt) {
        x = Random(Bitmap.width());
        y = Random(Bitmap.height());
        // Leaving before the brightness test guarantees an end even on a wholly black map.
        if (attempt == 6)
            break;
        // The first byte of a 24-bit pixel is its blue; the map is grey, so any channel serves.
        if (Random(256) <= qBlue(Bitmap.pixel(x, y)))
            break;
    }
    return TGPPointF(Origin.X + float(x), Origin.Y + float(y));
}
