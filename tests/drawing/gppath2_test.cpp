// Tests of the extended path figures and the path helpers.
#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks X and Y separately against an absolute tolerance; a miss is recorded without ending the
// test.
void expectPoint(const TGPPointF& p, float x, float y, float tol = 1e-3f)
{
    EXPECT_NEAR(p.X, x, tol);
    EXPECT_NEAR(p.Y, y, tol);
}

TGPRectF boundsOf(const TGPGraphicsPath& p)
{
    TGPRectF b;
    p.GetBounds(b);
    return b;
}

} // namespace

TEST(GPPath2, OctagonCutsAndTheirMeetingRule)
{
    TGPGraphicsPath2 p;
    p.AddOctagon(0, 0, 100, 40); // cuts of 4
    // Stops here on a wrong count, because the lines below index up to point 7.
    ASSERT_EQ(p.GetPointCount(), 8);
    expectPoint(p.Points()[0], 0, 4);
    expectPoint(p.Points()[1], 4, 0);
    expectPoint(p.Points()[2], 96, 0);
    expectPoint(p.Points()[5], 96, 40);
    // Type 1 is a line point and 0x80 the flag that closes the figure, so the last of the eight
    // points reads 0x81.
    EXPECT_EQ(p.Types()[7], 0x81);

    TGPGraphicsPath2 q;
    // Cuts of 60 and 30 would overlap on sides of 100 and 40. They are limited to half a side, 50
    // and 20, and the octagon keeps its eight points although neighbours coincide.
    q.AddOctagon(TGPRectF(0, 0, 100, 40), 60, 30);
    expectPoint(q.Points()[1], 50, 0); // the top edge shrinks to a point
    expectPoint(q.Points()[2], 50, 0);
    expectPoint(q.Points()[0], 0, 20);
    expectPoint(q.Points()[7], 0, 20);
}

TEST(GPPath2, OvalOfASquareIsACircleAndTonOfASquareAnEllipse)
{
    TGPGraphicsPath2 oval;
    oval.AddOval(0, 0, 40, 40);
    // Bezier control points lie off the circle, so the curve has to be flattened before the
    // distances to the centre can be measured.
    oval.Flatten(nullptr, 0.01f);
    for (const TGPPointF& pt : oval.Points())
        EXPECT_NEAR(std::hypot(pt.X - 20, pt.Y - 20), 20, 0.02);

    TGPGraphicsPath2 ton, ellipse;
    ton.AddTon(0, 0, 30, 30);
    ellipse.AddEllipse(0, 0, 30, 30);
    EXPECT_EQ(ton.Points(), ellipse.Points());

    TGPGraphicsPath2 tall;
    tall.AddTon(0, 0, 20, 100); // lids a quarter of the width deep
    const TGPRectF b = boundsOf(tall);
    EXPECT_NEAR(b.Y, 0, 1e-3);
    EXPECT_NEAR(b.Height, 100, 1e-3);
    // The lid is half an ellipse around (10, 5) with half-axes 10 and 5. (10, 1) gives 0 + 0.64
    // and is inside, (1, 1) gives 0.81 + 0.64 and is outside.
    EXPECT_TRUE(tall.IsVisible(10, 50));
    EXPECT_TRUE(tall.IsVisible(10, 1));
    EXPECT_FALSE(tall.IsVisible(1, 1));

    TGPGraphicsPath2 wide;
    wide.AddTon(0, 0, 100, 20);
    EXPECT_NEAR(boundsOf(wide).Width, 100, 1e-3);
    EXPECT_TRUE(wide.IsVisible(1, 10));
}

TEST(GPPath2, RoundRectFiguresStartWhereTheyShould)
{
    TGPGraphicsPath2 p;
    p.AddRoundRect(0, 0, 100, 50); // radii of 5
    expectPoint(p.Points().front(), 0, 5);
    // The mask leaves out the low bits, so the check holds whether the figure ends in a line or a
    // curve.
    EXPECT_EQ(p.Types().back() & 0x80, 0x80);
    EXPECT_EQ(boundsOf(p), TGPRectF(0, 0, 100, 50));

    TGPGraphicsPath q;
    AddRoundRectPath(&q, TGPRectF(0, 0, 100, 50), 10, 10);
    expectPoint(q.Points().front(), 50, 50); // the middle of the bottom edge
    EXPECT_TRUE(q.IsVisible(50, 25));
    EXPECT_FALSE(q.IsVisible(1, 1));

    TGPGraphicsPath i;
    AddRoundRectPath(&i, TGPRect{0, 0, 11, 50}, 2, 2);
    // The rectangle has integer edges, yet the start is 11 / 2 = 5.5; an integer division would
    // give 5.
    expectPoint(i.Points().front(), 5.5f, 50);

    TGPGraphicsPath r;
    r.AddRoundRect(Rect(0, 0, 100, 50), 10, 10);
    expectPoint(r.Points().front(), 50, 50);
}

TEST(GPPath2, InflatePathByKeepsTheCentre)
{
    TGPGraphicsPath p;
    p.AddRectangle(TGPRectF(10, 10, 10, 20));
    // The amount counts per side: 10 x 20 becomes 20 x 30, and the centre stays at (15, 20).
    InflatePathBy(&p, 5);
    const TGPRectF b = boundsOf(p);
    EXPECT_NEAR(b.Width, 20, 1e-4);
    EXPECT_NEAR(b.Height, 30, 1e-4);
    EXPECT_NEAR(b.X + b.Width / 2, 15, 1e-4);
    EXPECT_NEAR(b.Y + b.Height / 2, 20, 1e-4);

    TGPGraphicsPath line;
    line.AddLine(0, 0, 10, 0); // no height: only the width grows
    InflatePathBy(&line, 1);
    EXPECT_NEAR(boundsOf(line).Width, 12, 1e-4);
}

TEST(GPPath2, OutlineBoundsAndWidenedContoursChosenByGeometry)
{
    TGPGraphicsPath circle;
    circle.AddEllipse(0, 0, 100, 100);
    const TGPRectF ob = GetPathOutlineBounds(&circle);
    EXPECT_NEAR(ob.Width, 100, 0.1);

    TGPGraphicsPath frame;
    frame.AddRectangle(TGPRectF(0, 0, 100, 60));
    TGPGraphicsPath outer, inner;
    // The pen straddles the edge, half its width on either side: outside 100 + 10 = 110 from X =
    // -5, inside 100 - 10 = 90 from X = 5.
    ExtractWidenedContour(&frame, &outer, 10, false);
    ExtractWidenedContour(&frame, &inner, 10, true);
    const TGPRectF bo = boundsOf(outer), bi = boundsOf(inner);
    EXPECT_NEAR(bo.X, -5, 0.01);
    EXPECT_NEAR(bo.Width, 110, 0.01);
    EXPECT_NEAR(bi.X, 5, 0.01);
    EXPECT_NEAR(bi.Width, 90, 0.01);
    EXPECT_EQ(SharedPen()->GetWidth(), 10); // the shared pen keeps the width

    // A shared pen left dashed by its last user still gives whole contours.
    SetSharedPen(0xFFFFFFFF, 1, DashStyleDash);
    ExtractWidenedContour(&frame, &inner, 10, true);
    EXPECT_NEAR(boundsOf(inner).Width, 90, 0.01);

    // Too wide for a hole: the inner contour falls back to the outer one.
    TGPGraphicsPath small;
    small.AddRectangle(TGPRectF(0, 0, 10, 10));
    // 10 - 30 leaves no hole, so the result is 10 + 30 = 40 wide. It also shows that the 90 wide
    // contour held by inner before was replaced.
    ExtractWidenedContour(&small, &inner, 30, true);
    EXPECT_NEAR(boundsOf(inner).Width, 40, 0.01);
}

TEST(GPPath2, DrawPathOnBitmapAndDeviceContextPath)
{
    TGPBitmap bitmap(20, 20);
    TGPGraphicsPath p;
    // Around x = 10 the line covers about 8.6 to 11.6 in height, so pixel (10, 10) gets the pure
    // pen colour.
    p.AddLine(0.4f, 10, 19.6f, 10.2f);
    TGPPen pen(0xFF0000FF, 3);
    EXPECT_EQ(DrawPathOnBitmap(&bitmap, &pen, &p), Ok);
    TARGB c = 0;
    bitmap.GetPixel(10, 10, c);
    EXPECT_EQ(c, 0xFF0000FFu);
    EXPECT_EQ(DrawPathOnBitmap(nullptr, &pen, &p), InvalidParameter);

    TGPGraphicsPath2 shape;
    shape.AddEllipse(0.4f, 0.4f, 10, 10);
    const QPainterPath dc = GPPathToDCPath(&shape);
    EXPECT_EQ(dc.elementCount(), shape.GetPointCount());
    // The ellipse starts at its right end (10.4, 5.4); the device path holds whole numbers, hence
    // 10 and 5.
    EXPECT_EQ(dc.elementAt(0).x, 10);
    EXPECT_EQ(dc.elementAt(0).y, 5);
}
