// Outline routines of the frame forms: vertex tables of cut corners, stars, crosses, cushions and cylinders.
#include "outlines/frames/shapeformen.h"

#include "foundation/shapeparams.h"

#include "tests/outlines/outlines_test_support.h"

#include <gtest/gtest.h>

using namespace outlinetest;

namespace {

// Each test hands an empty path and a rectangle to one form routine and compares the result with
// points worked out by hand. The exact checks compare the order of the vertices as well, so they
// fix where an outline starts and which way it runs. Where arcs or overlaps make a vertex list too
// weak, the tests probe single spots for being inside, or count figures. Coordinates have y
// growing downwards, while the polar angles count counter-clockwise, so 90° is the top of the
// form.
int figureCount(const TGPGraphicsPath& path)
{
    TGPGraphicsPathIterator it(&path);
    return it.GetSubpathCount();
}

// The defaults leave the relative flag off, so a size passed to the form routine itself counts;
// with the flag on, the percentage in relValue takes its place.
TPolygonInfos polygonInfos(int ecken, float schaerfe = 50, bool relativ = false, int relValue = 25)
{
    TPolygonInfos infos;
    infos.SetEcken(ecken);
    infos.SetSchaerfe(schaerfe);
    infos.SetRelativ(relativ);
    infos.SetRelValue(relValue);
    return infos;
}

// Asks for the interior under the path's own fill mode, not for the drawn line, so a spot in a
// notch or hole gives false.
bool filled(const TGPGraphicsPath& path, float x, float y)
{
    return path.IsVisible(x, y);
}

} // namespace

TEST(ShapeFormen, RoundRectWithoutCornersIsThePlainRectangleFromTopLeft)
{
    TGPGraphicsPath path;
    AddRoundRectForm(&path, TGPRectF(0, 0, 100, 60), TRundungenInfos());
    EXPECT_TRUE(samePoints(distinctPoints(onCurvePoints(path)), {P(0, 0), P(100, 0), P(100, 60), P(0, 60)}));
    EXPECT_EQ(figureCount(path), 1);
}

TEST(ShapeFormen, RoundRectCornersAreEllipticArcs)
{
    TRundungenInfos r;
    r.SetEckeOL(true);
    r.SetEckeUR(true);
    // Only the upper left and lower right corners are switched on. H is the horizontal radius and
    // V the vertical one: the lower right arc runs from (100, 60 - 10) to (100 - 20, 60), while
    // the two other corners stay sharp.
    r.SetRundungH(20);
    r.SetRundungV(10);
    TGPGraphicsPath path;
    AddRoundRectForm(&path, TGPRectF(0, 0, 100, 60), r);
    EXPECT_TRUE(samePoints(distinctPoints(onCurvePoints(path)),
                           {P(0, 10), P(20, 0), P(100, 0), P(100, 50), P(80, 60), P(0, 60)}));
}

TEST(ShapeFormen, OctagonCutsCollapseAtTheCentreLines)
{
    TRundungenInfos r;
    // The four setters share one signature, so their member pointers fit in one list and each
    // corner is switched on in turn.
    for (auto set : {&TRundungenInfos::SetEckeOL, &TRundungenInfos::SetEckeOR, &TRundungenInfos::SetEckeUR,
                     &TRundungenInfos::SetEckeUL})
        (r.*set)(true);
    // 80 and 40 exceed half of the 100 by 60 rectangle, so the cuts are held at 50 and 30. The two
    // cuts on a side then meet in its middle, and the eight vertices fall in pairs onto four
    // points, hence distinctPoints.
    r.SetRundungH(80);
    r.SetRundungV(40);
    TGPGraphicsPath path;
    AddAchteckForm(&path, TGPRectF(0, 0, 100, 60), r);
    EXPECT_TRUE(samePoints(distinctPoints(path.Points()), {P(0, 30), P(50, 0), P(100, 30), P(50, 60)}));

    // 10 and 5 stay below the halves, so the eight vertices remain apart and are compared
    // directly, clockwise from the left side.
    r.SetRundungH(10);
    r.SetRundungV(5);
    TGPGraphicsPath octagon;
    AddAchteckForm(&octagon, TGPRectF(0, 0, 100, 60), r);
    EXPECT_TRUE(samePoints(octagon.Points(),
                           {P(0, 5), P(10, 0), P(90, 0), P(100, 5), P(100, 55), P(90, 60), P(10, 60), P(0, 55)}));
}

TEST(ShapeFormen, LozengeAndHexagonsStartAtTheirSideAndStretch)
{
    TGPGraphicsPath lozenge;
    AddRauteForm(&lozenge, TGPRectF(0, 0, 100, 60));
    EXPECT_TRUE(samePoints(lozenge.Points(), {P(50, 0), P(100, 30), P(50, 60), P(0, 30)}));

    // The horizontal hexagon starts at the left, the vertical one at the top; both stretch with the rectangle.
    const float s = 43.30127f;
    TGPGraphicsPath h;
    AddSechseckHForm(&h, TGPRectF(0, 0, 100, 100));
    // s is 50 · sin 60°, the height of the slanted corners above and below the centre; their x
    // values are 50 ± 50 · cos 60°, which gives 25 and 75.
    EXPECT_TRUE(
        samePoints(h.Points(), {P(0, 50), P(25, 50 + s), P(75, 50 + s), P(100, 50), P(75, 50 - s), P(25, 50 - s)}));
    TGPGraphicsPath v;
    AddSechseckVForm(&v, TGPRectF(0, 0, 200, 100));
    EXPECT_TRUE(near(v.Points()[0], P(100, 0)));
    // Index 3 is three steps of 60° from the start and so lies opposite it, at the bottom centre.
    EXPECT_TRUE(near(v.Points()[3], P(100, 100)));
}

TEST(ShapeFormen, StarOfFiveIsOnePentagramOfSixTwoTriangles)
{
    TGPGraphicsPath five;
    AddSternForm(&five, TGPRectF(0, 0, 100, 100), polygonInfos(5));
    // An assertion that ends the test, because the checks below index into the points.
    ASSERT_EQ(figureCount(five), 1);
    // The vertices lie at 162°, 234°, 306°, 18° and 90°; every second one is joined.
    std::vector<TGPPointF> expected;
    // Each angle is 144° after the last, two steps of 72°: 162, 306, 450 = 90, 234, 378 = 18. Five
    // is odd, so the walk meets each vertex before it closes.
    for (double a : {162.0, 306.0, 90.0, 234.0, 18.0})
        expected.push_back(PolarPoint(50, 50, 50, 50, a));
    EXPECT_TRUE(samePoints(five.Points(), expected));
    EXPECT_TRUE(near(five.Points()[2], P(50, 0)));

    TGPGraphicsPath six;
    AddSternForm(&six, TGPRectF(0, 0, 100, 100), polygonInfos(6));
    // With an even count, steps of two return to the start after half of the vertices, here three,
    // so a second figure has to take the rest.
    EXPECT_EQ(figureCount(six), 2);
    EXPECT_EQ(six.GetPointCount(), 6);
    // Vertices at 150°, 210°, … 90°: the even ones make the first triangle, the odd ones (ending at the top) the second.
    EXPECT_TRUE(near(six.Points()[0], PolarPoint(50, 50, 50, 50, 150)));
    EXPECT_TRUE(near(six.Points()[5], P(50, 0)));
}

TEST(ShapeFormen, StarSharpnessMovesTheInnerPoints)
{
    TGPGraphicsPath blunt;
    // Tips and inner points alternate, which makes ten points for five corners; indices 0 and 2
    // are neighbouring tips with the inner point 1 between them.
    AddSternPolyForm(&blunt, TGPRectF(0, 0, 100, 100), polygonInfos(5, 0));
    ASSERT_EQ(blunt.GetPointCount(), 10);
    // Sharpness 0 puts the inner points on the midpoints of the pentagon's sides.
    const TGPPointF mid((blunt.Points()[0].X + blunt.Points()[2].X) / 2,
                        (blunt.Points()[0].Y + blunt.Points()[2].Y) / 2);
    EXPECT_TRUE(near(blunt.Points()[1], mid));

    TGPGraphicsPath sharp;
    AddSternPolyForm(&sharp, TGPRectF(0, 0, 100, 100), polygonInfos(5, 100));
    // The odd indices are the inner points; at sharpness 100 they all shrink to the centre.
    for (int i = 1; i < 10; i += 2)
        EXPECT_TRUE(near(sharp.Points()[size_t(i)], P(50, 50)));
}

TEST(ShapeFormen, CornerCountIsClampedAndNotLimitedToAFixedBuffer)
{
    TGPGraphicsPath none;
    // Zero corners must still give a closed area, so the count is raised to three, the smallest
    // polygon.
    AddPolygonForm(&none, TGPRectF(0, 0, 100, 100), polygonInfos(0));
    EXPECT_EQ(none.GetPointCount(), 3);
    TGPGraphicsPath negative;
    AddSternKonkavForm(&negative, TGPRectF(0, 0, 100, 100), polygonInfos(-7));
    EXPECT_GT(negative.GetPointCount(), 0);

    TGPGraphicsPath many;
    // 120 is even and splits into two figures like the six-pointed star, while 61 is odd; in both
    // cases no vertex may be dropped.
    AddSternLinien(&many, P(50, 50), 120, 50, 0);
    EXPECT_EQ(figureCount(many), 2);
    EXPECT_EQ(many.GetPointCount(), 120);
    TGPGraphicsPath odd;
    AddSternLinien(&odd, P(50, 50), 61, 50, 0);
    EXPECT_EQ(odd.GetPointCount(), 61);
}

TEST(ShapeFormen, SquareCrossUsesAtMost45PercentNotch)
{
    TGPGraphicsPath path;
    // The notch of 60 is held at 45 % of the side, which leaves arms 100 - 2 · 45 = 10 wide, from
    // 45 to 55. Unlimited, opposite notches would overlap.
    AddKreuz1Form(&path, TGPRectF(0, 0, 100, 100), polygonInfos(5), 60);
    EXPECT_TRUE(samePoints(path.Points(), {P(45, 0), P(55, 0), P(55, 45), P(100, 45), P(100, 55), P(55, 55), P(55, 100),
                                           P(45, 100), P(45, 55), P(0, 55), P(0, 45), P(45, 45)}));
    TGPGraphicsPath relative;
    // The 20 % refers to the shorter side: 20 of 100. Measured on the width it would be 40, and
    // the absolute 60 is ignored.
    AddKreuz1Form(&relative, TGPRectF(0, 0, 200, 100), polygonInfos(5, 50, true, 20), 60);
    EXPECT_TRUE(near(relative.Points()[0], P(20, 0)));
}

TEST(ShapeFormen, RoundCrossesHaveNotchesAboutTheCorners)
{
    TGPGraphicsPath round;
    AddKreuz2Form(&round, TGPRectF(0, 0, 100, 100), polygonInfos(5), 20);
    EXPECT_TRUE(samePoints(distinctPoints(onCurvePoints(round)),
                           {P(0, 20), P(0, 80), P(20, 100), P(80, 100), P(100, 80), P(100, 20), P(80, 0), P(20, 0)}));
    // The notch is a circle of radius 20 about (0, 100). (10, 90) is about 14.1 away and so cut
    // out; (18, 82) is about 25.5 away and stays filled.
    EXPECT_FALSE(filled(round, 10, 90));
    EXPECT_TRUE(filled(round, 18, 82));
    EXPECT_LT(signedArea(round), 0); // counter-clockwise on screen

    TGPGraphicsPath doubled;
    // Here each notch consists of two arcs that meet halfway, at (10, 90) for the lower left
    // corner.
    AddKreuz3Form(&doubled, TGPRectF(0, 0, 100, 100), polygonInfos(5), 20);
    EXPECT_TRUE(samePoints(distinctPoints(onCurvePoints(doubled)),
                           {P(0, 20), P(0, 80), P(10, 90), P(20, 100), P(80, 100), P(90, 90), P(100, 80), P(100, 20),
                            P(90, 10), P(80, 0), P(20, 0), P(10, 10)}));
    EXPECT_FALSE(filled(doubled, 3, 97));
}

TEST(ShapeFormen, ConcaveAndChristmasStars)
{
    TGPGraphicsPath konkav;
    AddSternKonkavForm(&konkav, TGPRectF(0, 0, 100, 100), polygonInfos(4, 50));
    EXPECT_EQ(figureCount(konkav), 1);
    EXPECT_TRUE(near(konkav.Points()[0], P(50, 0)));
    // Control points at half the radius between the points.
    EXPECT_TRUE(near(konkav.Points()[1], PolarPoint(50, 50, 25, 25, 135)));

    TGPGraphicsPath weihn;
    AddSternWeihnForm(&weihn, TGPRectF(0, 0, 100, 100), polygonInfos(4, 50));
    EXPECT_EQ(figureCount(weihn), 1);
    EXPECT_FALSE(weihn.Types().empty());
    EXPECT_TRUE(filled(weihn, 50, 2));  // a point of the big star
    EXPECT_TRUE(filled(weihn, 70, 30)); // a point of the small one, between
    // Under this mode a region enclosed an even number of times stays empty, so the probes above
    // depend on both stars sharing one outline.
    EXPECT_EQ(weihn.GetFillMode(), FillModeAlternate);
}

TEST(ShapeFormen, CushionSidesBulgeByTheirValues)
{
    TGPGraphicsPath plain;
    AddKissenForm(&plain, TGPRectF(0, 0, 200, 200), TBuchtungenInfos());
    EXPECT_TRUE(samePoints(distinctPoints(onCurvePoints(plain)), {P(0, 0), P(200, 0), P(200, 200), P(0, 200)}));

    // Built with a callback, here an empty one, the object starts with bulges at top and bottom,
    // unlike the plain one above.
    TBuchtungenInfos defaults([](TShapeInfos*) {});
    TGPGraphicsPath bulged;
    AddKissenForm(&bulged, TGPRectF(0, 0, 200, 200), defaults);
    EXPECT_TRUE(containsInOrder(onCurvePoints(bulged), {P(0, 50), P(200, 50), P(200, 150), P(0, 150)}));
    TGPRectF bounds;
    bulged.GetBounds(bounds);
    // The bulge takes its room from inside: the body shrinks to y 50 to 150 and the arcs just
    // reach the rectangle's edges.
    EXPECT_NEAR(bounds.Y, 0, 1e-3);
    EXPECT_NEAR(bounds.Bottom(), 200, 1e-3);
    EXPECT_TRUE(filled(bulged, 100, 3));

    TBuchtungenInfos half;
    // A chord of 100 with a height of 50 is exactly a half circle of radius 50.
    half.SetBuchtungO(50);
    TGPGraphicsPath semicircle;
    AddKissenForm(&semicircle, TGPRectF(0, 0, 100, 100), half);
    EXPECT_TRUE(containsInOrder(onCurvePoints(semicircle), {P(0, 50), P(50, 0), P(100, 50)}));

    TBuchtungenInfos inward;
    // A negative value bites inwards: the corners stay at x = 100 and the arc reaches x = 80,
    // between the two probes.
    inward.SetBuchtungR(-20);
    TGPGraphicsPath bitten;
    AddKissenForm(&bitten, TGPRectF(0, 0, 100, 100), inward);
    EXPECT_TRUE(containsInOrder(onCurvePoints(bitten), {P(100, 0), P(100, 100)}));
    EXPECT_FALSE(filled(bitten, 90, 50));
    EXPECT_TRUE(filled(bitten, 75, 50));
}

TEST(ShapeFormen, NegativeCylinderBitesWithoutMovingCorners)
{
    TBuchtungenInfos b;
    b.SetBuchtungO(-10);
    TGPGraphicsPath path;
    AddZylinderForm(&path, TGPRectF(0, 0, 100, 60), b);
    EXPECT_TRUE(samePoints(distinctPoints(onCurvePoints(path)), {P(0, 0), P(50, 10), P(100, 0), P(100, 60), P(0, 60)}));
    EXPECT_FALSE(filled(path, 50, 5));
    EXPECT_TRUE(filled(path, 50, 15));

    TBuchtungenInfos outward;
    // A positive value does move the corners: the left side goes in to x = 10 so that the crown of
    // the bulge touches x = 0.
    outward.SetBuchtungL(10);
    TGPGraphicsPath lid;
    AddZylinderForm(&lid, TGPRectF(0, 0, 100, 60), outward);
    EXPECT_TRUE(samePoints(distinctPoints(onCurvePoints(lid)), {P(10, 0), P(100, 0), P(100, 60), P(10, 60), P(0, 30)}));
}
