// Tests of the graphics path: figure rules, arcs, curves, bounds, flattening, widening, iteration.
#include "platform/gdiplus/gdiplus.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds small paths whose points, type values and bounds can be worked out by hand and compares
// them with what the graphics path stores. Each test makes its own objects, so no state passes
// between tests and their order does not matter. Shape calls append points and types, operations
// such as flattening, widening or outlining then rewrite the path in place, and iterators or hit
// tests read the result. Two matrix orders and a singular matrix are checked as well. Types are
// copied into ints so that whole sequences can be compared with a literal list.
std::vector<int> typesOf(const TGPGraphicsPath& p)
{
    return std::vector<int>(p.Types().begin(), p.Types().end());
}

// A failure is reported at the lines in here, not at the caller, so the coordinates in the message
// must identify the point.
void expectPoint(const TGPPointF& p, float x, float y, float tol = 1e-3f)
{
    EXPECT_NEAR(p.X, x, tol);
    EXPECT_NEAR(p.Y, y, tol);
}

} // namespace

TEST(GPPath, LinesContinueTheOpenFigureAndCloseFlagsTheLastPoint)
{
    TGPGraphicsPath p;
    p.AddLine(0, 0, 10, 0);
    p.AddLine(20, 5, 30, 5); // joined to (10, 0) by the figure rule
    p.CloseFigure();
    EXPECT_EQ(p.GetPointCount(), 4);
    // 0 starts a figure, 1 is a line point, and 0x81 is a line point with the close flag 0x80. The
    // third value is 1, not 0, because (20, 5) became the end of a joining line from (10, 0).
    EXPECT_EQ(typesOf(p), (std::vector<int>{0, 1, 1, 0x81}));
    p.AddLine(0, 10, 5, 10); // after closing, a new figure starts
    // Without this call (0, 20) would be joined to (5, 10), and the list would end in 0, 1, 1, 1.
    p.StartFigure();
    p.AddLine(0, 20, 5, 20);
    EXPECT_EQ(typesOf(p), (std::vector<int>{0, 1, 1, 0x81, 0, 1, 0, 1}));
}

TEST(GPPath, RectangleAndEllipseRunClockwiseFromTheirStartPoints)
{
    TGPGraphicsPath p;
    p.AddRectangle(TGPRectF(1, 2, 10, 20));
    ASSERT_EQ(p.GetPointCount(), 4);
    expectPoint(p.Points()[0], 1, 2);
    expectPoint(p.Points()[1], 11, 2);
    expectPoint(p.Points()[2], 11, 22);
    expectPoint(p.Points()[3], 1, 22);
    EXPECT_EQ(p.Types()[3], 0x81);

    TGPGraphicsPath e;
    e.AddEllipse(0, 0, 100, 50);
    // One start point and four Bézier segments of three points each give 13, so the points on the
    // curve sit at indices 0, 3, 6, 9 and 12.
    ASSERT_EQ(e.GetPointCount(), 13);
    expectPoint(e.Points()[0], 100, 25); // 0 degrees: rightmost point
    expectPoint(e.Points()[3], 50, 50);  // then down (clockwise on a y-down surface)
    expectPoint(e.Points()[6], 0, 25);
    expectPoint(e.Points()[9], 50, 0);
    EXPECT_EQ(e.Types()[12] & 0x80, 0x80);
}

TEST(GPPath, ArcsStartAtTheirAngleInTheGdiDirection)
{
    TGPGraphicsPath p;
    // The arguments act as centre and radius, unlike the box AddArc takes: 180 degrees starts at x
    // = 10 - 5, and the quarter turn ends at y = 10 - 5.
    p.AddArc90(10, 10, 5, 180);
    expectPoint(p.Points().front(), 5, 10);
    expectPoint(p.Points().back(), 10, 5);

    TGPGraphicsPath q;
    q.AddArc(0, 0, 100, 100, 0, 90);
    expectPoint(q.Points().front(), 100, 50);
    expectPoint(q.Points().back(), 50, 100);

    TGPGraphicsPath neg;
    neg.AddArc(0, 0, 100, 100, 0, -90);
    expectPoint(neg.Points().back(), 50, 0);

    // On an ellipse the angle is the direction seen from the centre, not the ellipse parameter.
    TGPGraphicsPath flat;
    // The centre is (100, 50). Were 30 degrees used as the ellipse parameter, the start would lie
    // 86.6 right and 25 down, which is seen at about 16 degrees.
    flat.AddArc(0, 0, 200, 100, 30, 10);
    const TGPPointF s = flat.Points().front();
    EXPECT_NEAR(std::atan2(s.Y - 50, s.X - 100) * 180 / M_PI, 30, 0.01);
    const float rx = (s.X - 100) / 100, ry = (s.Y - 50) / 50;
    // The angle alone would fit any point on the ray; this pins the start to the ellipse itself.
    EXPECT_NEAR(rx * rx + ry * ry, 1, 1e-4);

    // A sweep beyond 360 degrees draws the whole ellipse once.
    TGPGraphicsPath full;
    full.AddArc(0, 0, 100, 100, 90, 500);
    expectPoint(full.Points().back(), 50, 100);
    EXPECT_EQ(full.GetPointCount(), 13);
}

TEST(GPPath, MoveToKeepsItsZeroLengthSegment)
{
    TGPGraphicsPath p;
    // Stores the point twice, as a start and as a line of zero length, so one following line makes
    // three points.
    p.AddMoveTo(5, 5);
    p.AddLineTo(15, 5);
    ASSERT_EQ(p.GetPointCount(), 3);
    EXPECT_EQ(typesOf(p), (std::vector<int>{0, 1, 1}));
    expectPoint(p.Points()[0], 5, 5);
    expectPoint(p.Points()[1], 5, 5);
    expectPoint(p.Points()[2], 15, 5);

    p.AddBezierTo(TGPPointF(20, 0), TGPPointF(25, 10), TGPPointF(30, 5));
    EXPECT_EQ(p.GetPointCount(), 6);
    EXPECT_EQ(p.Types()[3], PathPointTypeBezier);
}

TEST(GPPath, RotateAtCenterTurnsAboutTheBoundsCentre)
{
    TGPGraphicsPath p;
    p.AddRectangle(TGPRectF(0, 0, 20, 10));
    // The centre is (10, 5) and the half sizes 10 and 5 swap, so the box starts at x = 10 - 5 and
    // y = 5 - 10.
    p.RotateAtCenter(90);
    TGPRectF b;
    p.GetBounds(b);
    EXPECT_NEAR(b.X, 5, 1e-4);
    EXPECT_NEAR(b.Y, -5, 1e-4);
    EXPECT_NEAR(b.Width, 10, 1e-4);
    EXPECT_NEAR(b.Height, 20, 1e-4);

    p.Translate(3, 4);
    p.GetBounds(b);
    EXPECT_NEAR(b.X, 8, 1e-4);
    EXPECT_NEAR(b.Y, -1, 1e-4);
}

TEST(GPPath, BoundsFollowTheCurveNotItsControlPoints)
{
    TGPGraphicsPath p;
    p.AddEllipse(10, 20, 40, 30);
    TGPRectF b;
    p.GetBounds(b);
    EXPECT_NEAR(b.X, 10, 1e-3);
    EXPECT_NEAR(b.Y, 20, 1e-3);
    EXPECT_NEAR(b.Width, 40, 1e-3);
    EXPECT_NEAR(b.Height, 30, 1e-3);

    TGPGraphicsPath bez;
    bez.AddBezier(0, 0, 0, 100, 100, 100, 100, 0);
    // The height here is 300t(1 - t), at its greatest 75 when t = 0.5.
    bez.GetBounds(b);
    EXPECT_NEAR(b.Height, 75, 1e-3); // the control points reach 100, the curve 75
}

TEST(GPPath, FlattenStaysWithinTheToleranceAndKeepsFlags)
{
    for (float tol : {0.01f, 0.25f, 2.0f}) {
        TGPGraphicsPath p;
        p.AddEllipse(-100, -100, 200, 200);
        // Puts 0x20 on the last point beside the close flag 0x80; the 0xA0 check below expects
        // both on the last flattened point.
        p.SetMarker();
        p.Flatten(nullptr, tol);
        for (size_t i = 0; i < p.Points().size(); ++i) {
            EXPECT_NE(p.Types()[i] & PathPointTypePathTypeMask, PathPointTypeBezier);
            EXPECT_NEAR(std::hypot(p.Points()[i].X, p.Points()[i].Y), 100,
                        0.03); // the Bézier circle itself is 0.027 % off
        }
        // Chord midpoints lie at most the tolerance inside the circle.
        for (size_t i = 1; i < p.Points().size(); ++i) {
            const float mx = (p.Points()[i].X + p.Points()[i - 1].X) / 2,
                        my = (p.Points()[i].Y + p.Points()[i - 1].Y) / 2;
            EXPECT_LE(100 - std::hypot(mx, my), tol + 0.03);
        }
        EXPECT_EQ(p.Types().back() & 0xA0, 0xA0);
    }
    TGPGraphicsPath fine, coarse;
    fine.AddEllipse(0, 0, 100, 100);
    coarse.AddEllipse(0, 0, 100, 100);
    fine.Flatten(nullptr, 0.01f);
    coarse.Flatten(nullptr, 1.0f);
    EXPECT_GT(fine.GetPointCount(), coarse.GetPointCount());
}

TEST(GPPath, CardinalCurvePassesThroughItsPoints)
{
    const TGPPointF pts[4] = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    TGPGraphicsPath p;
    p.AddCurve(pts, 4);
    ASSERT_EQ(p.GetPointCount(), 10);
    for (int i = 0; i < 4; ++i)
        expectPoint(p.Points()[3 * i], pts[i].X, pts[i].Y);
    // First control point: P0 + 0.3 × 0.5 × (P1 − P0), the end point repeated.
    expectPoint(p.Points()[1], 1.5f, 1.5f);

    TGPGraphicsPath closed;
    closed.AddClosedCurve(pts, 4);
    // The closing segment back to the first point adds three points to the ten of the open curve.
    EXPECT_EQ(closed.GetPointCount(), 13);
    EXPECT_EQ(closed.Types().back() & 0x80, 0x80);
}

TEST(GPPath, WidenGivesPolygonsAroundTheLineAndOutlineMergesThem)
{
    TGPGraphicsPath line;
    line.AddLine(0, 0, 100, 0);
    TGPPen pen(0xFF000000, 10);
    line.Widen(&pen);
    TGPRectF b;
    line.GetBounds(b);
    EXPECT_NEAR(b.X, 0, 0.01);
    EXPECT_NEAR(b.Y, -5, 0.01);
    EXPECT_NEAR(b.Width, 100, 0.01);
    EXPECT_NEAR(b.Height, 10, 0.01);
    EXPECT_TRUE(line.IsVisible(50, 4));
    EXPECT_FALSE(line.IsVisible(50, 6));

    TGPGraphicsPath frame;
    frame.AddRectangle(TGPRectF(0, 0, 100, 50));
    frame.Widen(&pen);
    frame.Outline();
    TGPGraphicsPathIterator it(&frame);
    // The pen reaches 5 to each side: the outer border runs from -5 to 105 across, the hole from 5
    // to 95.
    EXPECT_EQ(it.GetSubpathCount(), 2); // outer border and hole
    EXPECT_TRUE(frame.IsVisible(2, 25));
    EXPECT_FALSE(frame.IsVisible(50, 25));
    EXPECT_FALSE(frame.IsVisible(-6, 25));
}

TEST(GPPath, OutlineUnitesOverlappingFigures)
{
    // The fill mode matters: under the alternate rule the square from 5 to 10, covered twice,
    // would count as outside and (7, 7) would not be visible.
    TGPGraphicsPath p(FillModeWinding);
    p.AddRectangle(TGPRectF(0, 0, 10, 10));
    p.AddRectangle(TGPRectF(5, 5, 10, 10));
    p.Outline();
    TGPGraphicsPathIterator it(&p);
    EXPECT_EQ(it.GetSubpathCount(), 1);
    EXPECT_TRUE(p.IsVisible(7, 7));
}

TEST(GPPath, IteratorWalksFiguresAndMarkers)
{
    TGPGraphicsPath p;
    p.AddLine(0, 0, 10, 0);
    p.SetMarker();
    p.AddLine(10, 10, 0, 10);
    p.CloseFigure();
    p.AddRectangle(TGPRectF(20, 20, 5, 5));

    TGPGraphicsPathIterator it(&p);
    EXPECT_EQ(it.GetSubpathCount(), 2);
    EXPECT_FALSE(it.HasCurve());
    TGPGraphicsPath sub;
    bool closed = false;
    EXPECT_EQ(it.NextSubpath(&sub, closed), 4);
    EXPECT_TRUE(closed);
    EXPECT_EQ(it.NextSubpath(&sub, closed), 4);
    expectPoint(sub.Points()[0], 20, 20);
    EXPECT_EQ(it.NextSubpath(&sub, closed), 0);

    int start = 0, end = 0;
    EXPECT_EQ(it.NextMarker(start, end), 2);
    EXPECT_EQ(end, 1);
    // No second marker exists, so the range runs to the end of the path: 8 - 2 = 6 points. Having
    // used up the subpaths above does not affect the marker walk.
    EXPECT_EQ(it.NextMarker(start, end), 6);
    EXPECT_EQ(start, 2);
    it.Rewind();
    EXPECT_EQ(it.NextSubpath(start, end, closed), 4);
}

TEST(GPPath, ReverseKeepsFiguresAndSegmentKinds)
{
    TGPGraphicsPath p;
    p.AddLine(0, 0, 10, 0);
    p.AddBezier(10, 0, 15, 5, 15, 10, 10, 15);
    p.Reverse();
    expectPoint(p.Points()[0], 10, 15);
    // The segments swap places with their kinds, curve first and then line. The shared point (10,
    // 0) is stored once, hence five points.
    EXPECT_EQ(typesOf(p), (std::vector<int>{0, 3, 3, 3, 1}));
    expectPoint(p.Points()[4], 0, 0);
}

TEST(GPMatrix, PrependActsFirstAppendLast)
{
    TGPMatrix m;
    m.Translate(10, 0);
    m.Scale(2, 2); // prepend: scale first, then translate
    TGPPointF p(1, 1);
    m.TransformPoints(&p);
    expectPoint(p, 12, 2);

    TGPMatrix a;
    a.Translate(10, 0);
    // Appended, the scale also doubles the shift: (1 + 10) × 2 = 22, against 1 × 2 + 10 = 12
    // above.
    a.Scale(2, 2, MatrixOrderAppend);
    TGPPointF q(1, 1);
    a.TransformPoints(&q);
    expectPoint(q, 22, 2);

    TGPMatrix r;
    r.Rotate(90);
    TGPPointF x(1, 0);
    r.TransformPoints(&x);
    expectPoint(x, 0, 1); // clockwise on a y-down surface
    float e[6];
    r.GetElements(e);
    EXPECT_NEAR(e[1], 1, 1e-6);
    EXPECT_TRUE(r.Invert() == Ok);
    TGPMatrix singular(0, 0, 0, 0, 0, 0);
    // A zero determinant has no inverse, which is reported through the status.
    EXPECT_EQ(singular.Invert(), InvalidParameter);
}

TEST(GPPath, WidenFollowsTheDashPattern)
{
    TGPGraphicsPath line;
    line.AddLine(0, 0, 100, 0);
    TGPPen pen(0xFF000000, 2);
    // Pattern lengths count in pen widths, 5 × 2 = 10, so a period is 20 and the line of 100 holds
    // five dashes.
    const float pattern[2] = {5, 5}; // dashes of 10, gaps of 10
    pen.SetDashPattern(pattern, 2);
    line.Widen(&pen);
    // Merges the widened pieces, so that the subpath count below equals the number of dashes.
    line.Outline();
    TGPGraphicsPathIterator it(&line);
    EXPECT_EQ(it.GetSubpathCount(), 5);
    EXPECT_TRUE(line.IsVisible(5, 0));
    EXPECT_FALSE(line.IsVisible(15, 0));
}
