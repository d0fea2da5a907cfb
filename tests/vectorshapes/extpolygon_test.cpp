// Outline polygon: handle drags, parametric rectangles, dents, generators, inner rectangles, editing,
// transforms and the editor's gestures.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlinehelpers.h"
#include "vectorshapes/outlineunit.h"

#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <cmath>
#include <numbers>

using namespace shapetest;

namespace {

// Degrees about the centre of the unit square. As y grows downwards, the top is at -90 and angles
// increase clockwise on screen.
double angleOf(const TGPPointF& p)
{
    return std::atan2(double(p.Y) - 0.5, double(p.X) - 0.5) * 180 / std::numbers::pi;
}

// Distance from the centre of the unit square; a point on the circle that touches its sides has
// 0.5.
double radiusOf(const TGPPointF& p)
{
    return distance(p, P(0.5f, 0.5f));
}

// Counts what the polygon asks of the edit box.
struct RecordingEditBox : TOutlineEditBox {
    int repaints = 0;
    // Stays -1 until a cursor is asked for; later calls overwrite the id, so a test sees the last
    // one.
    int cursor = -1;
    void InvalidateWork() override { ++repaints; }
    void InvalidateObjs() override {}
    void InvalidateBkGrd() override {}
    void SetCursorId(int id) override { cursor = id; }
    void ShowPopupMenu(QMenu*, int, int) override {}
};

} // namespace

// Handles run row by row: 1 to 3 along the top, 4 to 6 along the bottom, 7 left and 8 right. 0
// moves the whole polygon and 9 is no handle, so it leaves the values neutral. For handle 3
// dragged by (10, -20) on a square of 100 the scales would be 1.1 and 1.2; the smaller wins, and
// the top moves by 100 × (1 - 1.1) = -10 so that the bottom left corner stays.
TEST(OutlinePolygon, HandleDragsScaleAboutTheOppositeSide)
{
    const struct {
        uint8_t anchor;
        TGPRectF bounds;
        TGPPointF press, to;
        float moveX, moveY, scaleX, scaleY;
    } cases[] = {
        // A corner keeps the aspect ratio with the smaller scale.
        {6, TGPRectF(0, 0, 100, 50), P(100, 50), P(150, 100), 0, 0, 1.5f, 1.5f},
        // The opposite corner stays: scaled about the top left, then moved by what was lost.
        {1, TGPRectF(0, 0, 100, 100), P(0, 0), P(20, 10), 20, 20, 0.8f, 0.8f},
        {3, TGPRectF(0, 0, 100, 100), P(100, 0), P(110, -20), 0, -10, 1.1f, 1.1f},
        {4, TGPRectF(0, 0, 100, 100), P(0, 100), P(-10, 130), -10, 0, 1.1f, 1.1f},
        // Edges scale one axis only.
        {2, TGPRectF(0, 0, 100, 100), P(50, 0), P(70, 30), 0, 30, 1, 0.7f},
        {5, TGPRectF(0, 0, 100, 100), P(50, 100), P(70, 130), 0, 0, 1, 1.3f},
        {7, TGPRectF(0, 0, 100, 100), P(0, 50), P(25, 60), 25, 0, 0.75f, 1},
        {8, TGPRectF(0, 0, 100, 50), P(100, 25), P(130, 70), 0, 0, 1.3f, 1},
        {0, TGPRectF(0, 0, 100, 50), P(50, 25), P(60, 20), 10, -5, 1, 1},
        {9, TGPRectF(0, 0, 100, 50), P(50, 25), P(60, 20), 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        // A new set per case, so no running drag carries over into the check of the neutral
        // values.
        TGPExtPolygons set;
        set.Add(c.bounds);
        TGPExtPolygon& polygon = *set.Current();
        ASSERT_TRUE(near(polygon.Bounds(), c.bounds));
        float mx, my, sx, sy;
        // Without a running drag the values are neutral.
        polygon.CalcMoveOrSize(c.anchor, c.to.X, c.to.Y, mx, my, sx, sy);
        EXPECT_EQ(mx, 0);
        EXPECT_EQ(sx, 1);
        // Records the press point; the results that follow depend on the distance dragged from it,
        // not on the bare mouse position.
        polygon.StartMoveOrSize(c.anchor, c.press.X, c.press.Y);
        polygon.CalcMoveOrSize(c.anchor, c.to.X, c.to.Y, mx, my, sx, sy);
        EXPECT_NEAR(mx, c.moveX, 1e-4);
        EXPECT_NEAR(my, c.moveY, 1e-4);
        EXPECT_NEAR(sx, c.scaleX, 1e-4);
        EXPECT_NEAR(sy, c.scaleY, 1e-4);
    }
}

TEST(OutlinePolygon, EndingAResizeKeepsTheOppositeCorner)
{
    TGPExtPolygons set;
    set.Add(TGPRectF(0, 0, 100, 100));
    TGPExtPolygon& polygon = *set.Current();
    // Grabbed 2 units inside the corner: the correction keeps the grab offset.
    polygon.StartMoveOrSize(1, 2, 2);
    // The drag is (20, 10), which would scale by 0.8 and 0.9. The smaller gives a square of 80,
    // and the top left moves by 20 on both axes.
    polygon.MoveOrSize(1, 22, 12);
    // The preview path exists while the drag runs and is gone after EndMoveOrSize, which puts the
    // same result into the polygon itself.
    ASSERT_NE(polygon.PathData(), nullptr);
    TGPRectF preview;
    polygon.PathData()->GetBounds(preview);
    EXPECT_TRUE(near(preview, TGPRectF(20, 20, 80, 80)));
    polygon.EndMoveOrSize(1, 22, 12);
    EXPECT_EQ(polygon.PathData(), nullptr);
    EXPECT_TRUE(near(polygon.Bounds(), TGPRectF(20, 20, 80, 80)));
    EXPECT_TRUE(near(polygon.Part(1)->Pe(), P(100, 100)));
    // MoveTo takes the new top left corner, not an offset: the bounds go from (20, 20) to the
    // origin and keep their size.
    polygon.MoveTo(0, 0);
    EXPECT_TRUE(near(polygon.Bounds(), TGPRectF(0, 0, 80, 80)));
}

TEST(OutlinePolygon, CornerValuesGiveArcsOfTheirRadius)
{
    TGPExtPolygons set;
    // All values 1: four quarter arcs of radius 0.5 make a circle.
    TGPExtPolygon circle(&set, 1, 1, 1, 1);
    circle.MakeRoundRect(true);
    // Four sides and four corner arcs in turn, beginning with the top side, so the arcs have the
    // odd indices.
    ASSERT_EQ(circle.PartCount(), 8);
    TGPGraphicsPath flat(*circle.Path());
    flat.Flatten(nullptr, 0.001f);
    for (const TGPPointF& p : flat.Points())
        EXPECT_NEAR(radiusOf(p), 0.5, 0.0005);
    // The square inscribed in the circle: its corner lies 0.5 × (1 - 1/√2) = 0.146447 from each
    // side.
    EXPECT_TRUE(near(circle.InnerRect(), TGPRectF(0.146447f, 0.146447f, 0.707107f, 0.707107f)));

    // All values 0: the square, its arcs of no length.
    TGPExtPolygon square(&set, 0, 0, 0, 0);
    square.MakeRoundRect(true);
    // A corner without radius keeps its arc as a part of no length, so the indices of the sides do
    // not depend on the values.
    for (int i = 1; i < 8; i += 2)
        EXPECT_EQ(square.Part(i)->Ps(), square.Part(i)->Pe());
    EXPECT_TRUE(near(square.Bounds(), TGPRectF(0, 0, 1, 1)));
    EXPECT_TRUE(near(square.InnerRect(), TGPRectF(0, 0, 1, 1)));

    // Top-left radius 0.1, bottom-right 0.3.
    TGPExtPolygon two(&set, 0.2f, 0, 0.6f, 0);
    // Rounds just the first and third corner, leaving four sides and two arcs. Values go clockwise
    // from the top left, and the radius is half the value.
    two.MakeRoundRect1(false);
    ASSERT_EQ(two.PartCount(), 6);
    EXPECT_TRUE(near(two.Part(0)->Ps(), P(0.1f, 0)));
    EXPECT_TRUE(near(two.Part(2)->Pe(), P(0.7f, 1)));
    // The left and top give way by 0.1 × 0.292893 = 0.029289, the right and bottom by 0.3 ×
    // 0.292893 = 0.087868, which leaves 0.882843.
    EXPECT_TRUE(near(two.InnerRect(), TGPRectF(0.029289f, 0.029289f, 0.882843f, 0.882843f)));

    TGPExtPolygon other(&set, 0, 0.4f, 0, 0.2f);
    // The counterpart for the second and fourth corner: 0.4 gives a radius of 0.2 at the top right
    // and 0.2 gives 0.1 at the bottom left.
    other.MakeRoundRect2(false);
    EXPECT_TRUE(near(other.Part(1)->Pe(), P(1, 0.2f)));
    EXPECT_TRUE(near(other.Part(4)->Ps(), P(0.1f, 1)));

    // Inward arcs centred on the corners; the inner rectangle clears the largest ones.
    TGPExtPolygon inverse(&set, 0.4f, 0.4f, 0.4f, 0.4f);
    inverse.MakeInvRoundRect(true);
    const auto& arc = static_cast<const TGPPolyBezier4Part&>(*inverse.Part(1));
    // The arc starts at (0.8, 0) on a circle of radius 0.2 about (1, 0). Its tangent there points
    // straight down, so the first control point keeps x = 0.8 and drops by 0.552284 × the radius.
    EXPECT_TRUE(near(arc.SP1(), P(0.8f, 0.552284f * 0.2f)));
    EXPECT_TRUE(inverse.Path()->IsVisible(0.5f, 0.5f));
    EXPECT_FALSE(inverse.Path()->IsVisible(0.98f, 0.02f));
    // The arc's nearest point to the middle lies 0.2/√2 = 0.141421 in from both sides, taken off
    // twice from the width.
    EXPECT_TRUE(near(inverse.InnerRect(), TGPRectF(0.141421f, 0.141421f, 0.717157f, 0.717157f)));
}

TEST(OutlinePolygon, ConcaveAndConvexSidesFollowTheValues)
{
    TGPExtPolygons set;
    TGPExtPolygon polygon(&set, 0.4f, 0.4f, 0.4f, 0.4f);
    // The layout the builders give: four arcs clockwise from the top.
    const TGPPointF corners[] = {P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
    for (int i = 0; i < 4; ++i)
        polygon.Parts().Add(new TGPPolyBezier3Part(corners[i], corners[(i + 1) % 4], &polygon));
    polygon.MakeRectKoncav();
    // Looks the part up again on each call, so the same helper also reads the control points after
    // the convex re-shaping below.
    auto sp = [&](int i) { return static_cast<const TGPPolyBezier3Part&>(*polygon.Part(i)).SP(); };
    EXPECT_TRUE(near(sp(0), P(0.5f, 0.2f)));
    EXPECT_TRUE(near(sp(1), P(0.8f, 0.5f)));
    EXPECT_TRUE(near(sp(2), P(0.5f, 0.8f)));
    EXPECT_TRUE(near(sp(3), P(0.2f, 0.5f)));
    // A concave side reaches 0.375 × value into the square; the flattened edge gives at most the
    // flatness more room.
    polygon.SetRLParts({1});
    // With just the left and right edges named, the inner rectangle is narrowed sideways and keeps
    // its full height.
    polygon.SetLLParts({3});
    polygon.CalcInnerRect();
    const TGPRectF inner = polygon.InnerRect();
    EXPECT_EQ(inner.Y, 0);
    EXPECT_EQ(inner.Height, 1);
    EXPECT_LE(inner.X, 0.15f + 1e-6f);
    EXPECT_GE(inner.X, 0.10f);
    EXPECT_GE(inner.Width, 0.7f - 1e-6f);
    EXPECT_LE(inner.Width, 0.8f);

    // Percentages here, fractions in the constructor, in the order top, right, bottom, left. Each
    // side moves in by half its value: 40 puts the top at y = 0.2, 20 the right at x = 0.9, 0
    // leaves the bottom at 1 and 60 puts the left at x = 0.3.
    polygon.SetAlterValues(40, 20, 0, 60);
    polygon.MakeRectKonvex();
    EXPECT_TRUE(near(polygon.Part(0)->Ps(), P(0.3f, 0.2f)));
    EXPECT_TRUE(near(polygon.Part(1)->Ps(), P(0.9f, 0.2f)));
    EXPECT_TRUE(near(polygon.Part(2)->Ps(), P(0.9f, 1)));
    EXPECT_TRUE(near(polygon.Part(3)->Pe(), P(0.3f, 0.2f)));
    // The side arcs keep their control points.
    EXPECT_TRUE(near(sp(1), P(0.8f, 0.5f)));
}

TEST(OutlinePolygon, ValueChangesReShapeTheFormWithoutHarmingOtherLayouts)
{
    // Forms whose builder the catalogue has not given yet are rectangles of four lines; the
    // re-shaping of concave sides finds no arcs there and leaves them.
    TGPExtPolygons concave(esfRectHKoncav);
    concave.PolygonInfos().SetAltValue(60);
    EXPECT_EQ(concave.Polygon(0)->PartCount(), 4);
    EXPECT_TRUE(near(concave.Polygon(0)->Bounds(), TGPRectF(0, 0, 1, 1)));
    // Rounded rectangles are rebuilt from the values.
    TGPExtPolygons rounded(esfRoundRect);
    rounded.PolygonInfos().SetAltValue(40);
    ASSERT_EQ(rounded.Polygon(0)->PartCount(), 8);
    // A value of 40 percent gives a radius of 0.2, where the top side now starts.
    EXPECT_TRUE(near(rounded.Polygon(0)->Part(0)->Ps(), P(0.2f, 0)));
}

TEST(OutlinePolygon, DentsPullSidesAndInnerStarPointsInwards)
{
    TGPExtPolygons set;
    TGPExtPolygon hexagon(&set, 0.2f, 0.2f, 0.2f, 0.2f);
    hexagon.MakeRegularPolygon(6, 90);
    hexagon.ApplyDellungPolygon();
    ASSERT_EQ(hexagon.PartCount(), 6);
    for (int i = 0; i < 6; ++i) {
        // The cast relies on MakeRegularPolygon building its sides as parts with one control
        // point; it sits on the chord's midpoint until the dent pulls it in.
        const auto& side = static_cast<const TGPPolyBezier3Part&>(*hexagon.Part(i));
        const TGPPointF m = GpMidPoint(side.Ps(), side.Pe());
        // 0.8 of the way from the centre to the chord's midpoint: every side dents alike.
        EXPECT_TRUE(near(side.SP(), P(0.5f + 0.8f * (m.X - 0.5f), 0.5f + 0.8f * (m.Y - 0.5f)))) << i;
    }

    TGPExtPolygon star(&set, 0.2f, 0.2f, 0.2f, 0.2f);
    star.SetDellung(0.7f);
    star.MakeStar(6, 0);
    star.ApplyDellungStar();
    for (int i = 0; i < star.PartCount(); ++i) {
        const TGPPolyBasisPart& part = *star.Part(i);
        // Even parts run from a tip to an inner point and odd ones back out, so the ends swap
        // roles. The inner points land at 0.5 × (1 - 0.2) = 0.4 and the tips stay at 0.5.
        EXPECT_NEAR(radiusOf(i % 2 == 0 ? part.Pe() : part.Ps()), 0.4, 1e-5) << i;
        EXPECT_NEAR(radiusOf(i % 2 == 0 ? part.Ps() : part.Pe()), 0.5, 1e-5) << i;
    }
}

TEST(OutlinePolygon, GearsAndSawsPlaceTheirTeethByThePitch)
{
    TGPExtPolygons set;
    TGPExtPolygon star(&set);
    star.SetDellung(0.7f);
    star.MakeStar(5, 0);
    ASSERT_EQ(star.PartCount(), 10);
    EXPECT_EQ(star.Part(0)->PartType(), pptLine);
    EXPECT_TRUE(near(star.Part(0)->Ps(), P(0.5f, 0)));
    EXPECT_NEAR(radiusOf(star.Part(0)->Pe()), 0.25, 1e-6);
    // Five tips are 72° apart, so the first inner point comes half of that after the top: -90 + 36
    // = -54.
    EXPECT_NEAR(angleOf(star.Part(0)->Pe()), -54, 1e-4);
    EXPECT_TRUE(near(star.Part(9)->Pe(), P(0.5f, 0)));
    // Side of the square inscribed in the circle of radius 0.25 through the inner points.
    const float side = 0.25f * std::numbers::sqrt2_v<float>;
    EXPECT_TRUE(near(star.InnerRect(), TGPRectF(0.5f - side / 2, 0.5f - side / 2, side, side)));

    TGPExtPolygon rhombus(&set);
    rhombus.MakeRegularPolygon(4, 0);
    // Unlike the star, which begins at the top, this ring begins at the bottom and goes clockwise.
    // The first vertex is repeated to check that the last side closes it.
    const TGPPointF vertices[] = {P(0.5f, 1), P(0, 0.5f), P(0.5f, 0), P(1, 0.5f), P(0.5f, 1)};
    ASSERT_EQ(rhombus.PartCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& part = static_cast<const TGPPolyBezier3Part&>(*rhombus.Part(i));
        EXPECT_TRUE(near(part.Ps(), vertices[i]));
        EXPECT_TRUE(near(part.Pe(), vertices[i + 1]));
        EXPECT_TRUE(near(part.SP(), GpMidPoint(vertices[i], vertices[i + 1])));
    }

    TGPExtPolygon gear(&set);
    gear.SetDellung(0.5f);
    gear.MakeGear(8, 0);
    // Four parts per tooth: the top, a flank, the root and the flank up to the next tooth.
    ASSERT_EQ(gear.PartCount(), 32);
    // The first tooth top is centred on the top and spans 0.33 of the 45° pitch.
    EXPECT_NEAR(angleOf(gear.Part(0)->Ps()), -90 - 0.33 * 45 / 2, 1e-4);
    EXPECT_NEAR(angleOf(gear.Part(0)->Pe()) - angleOf(gear.Part(0)->Ps()), 0.33 * 45, 1e-4);
    EXPECT_NEAR(radiusOf(gear.Part(2)->Ps()), 0.35, 1e-6);
    // The root begins half a pitch after the tooth top began: with a pitch of 45° and a top of
    // 14.85° that is -97.425 + 22.5 = -74.925.
    EXPECT_NEAR(angleOf(gear.Part(2)->Ps()), -90 + 22.5 - 0.33 * 45 / 2, 1e-4);
    EXPECT_TRUE(near(gear.Part(31)->Pe(), gear.Part(0)->Ps()));

    // A saw tooth's root lies a whole pitch after the tooth's start: a long slanted flank.
    TGPExtPolygon saw(&set);
    saw.SetDellung(0.5f);
    saw.MakeSawBlade(8, 0);
    ASSERT_EQ(saw.PartCount(), 32);
    // -97.425 + 45 = -52.425 is also the angle at which the next tooth starts, so the flank from
    // the root to that tooth is radial.
    EXPECT_NEAR(angleOf(saw.Part(2)->Ps()), -90 + 45 - 0.33 * 45 / 2, 1e-4);
    EXPECT_TRUE(near(saw.Part(3)->Pe(), saw.Part(4)->Ps()));
}

TEST(OutlinePolygon, InnerRectangleFollowsItsPartsAndPoints)
{
    TGPExtPolygons set;
    TGPExtPolygon polygon(&set, TGPRectF(0, 0, 1, 1));
    polygon.CalcInnerRect();
    EXPECT_EQ(polygon.InnerRect(), TGPRectF(0, 0, 1, 1));
    polygon.SetInnerRectParts(0, 2);
    // Parts 0 and 2 are the top and the bottom. The rectangle spans their midpoints (0.5, 0) and
    // (0.5, 1), hence no width; the setter takes effect without another CalcInnerRect.
    EXPECT_EQ(polygon.InnerRect(), TGPRectF(0.5f, 0, 0, 1));
    polygon.SetInnerRectPoints(P(0.25f, 0.25f), P(0.75f, 0.5f));
    // The points give (0.25, 0.25) with size 0.5 × 0.25. Scaled into the target: x = 10 + 25, y =
    // 20 + 50, width 50 and height 50.
    EXPECT_EQ(polygon.GetInnerRect(TGPRectF(10, 20, 100, 200)), TGPRectF(35, 70, 50, 50));
}

TEST(OutlinePolygon, RingEditsKeepThreeParts)
{
    int formChanges = 0;
    TGPExtPolygons set(esfRectangle);
    // Counting the calls as well as checking the form shows further down that refused edits send
    // no notice.
    set.SetOnClipFormChanged([&](TGPExtPolygons*, TGPExtShapeForm form) {
        EXPECT_EQ(form, esfUserForm);
        ++formChanges;
    });
    TGPExtPolygon& polygon = *set.Polygon(0);
    // The part before the deleted point ends where the deleted part ended.
    polygon.DelPoint(1, 1);
    ASSERT_EQ(polygon.PartCount(), 3);
    EXPECT_TRUE(near(polygon.Part(0)->Pe(), P(1, 1)));
    EXPECT_EQ(set.ClipForm(), esfUserForm);
    EXPECT_EQ(formChanges, 1);
    // The edges keep naming the same parts: the right edge is gone, the later ones move down.
    EXPECT_TRUE(polygon.RLParts().empty());
    EXPECT_EQ(polygon.BLParts(), TIntegerDynArray{1});
    EXPECT_EQ(polygon.LLParts(), TIntegerDynArray{2});
    // Three parts stay three, for points and for parts alike.
    polygon.DelPoint(0, 1);
    polygon.DeletePart(2);
    EXPECT_EQ(polygon.PartCount(), 3);
    EXPECT_EQ(formChanges, 1);

    // Deleting a part hands its start to the next part.
    TGPExtPolygons square(esfRectangle);
    // The right side goes and its start (1, 0) passes to the bottom part, which now runs
    // diagonally to (0, 1).
    square.Polygon(0)->DeletePart(1);
    ASSERT_EQ(square.Polygon(0)->PartCount(), 3);
    EXPECT_TRUE(near(square.Polygon(0)->Part(1)->Ps(), P(1, 0)));
    EXPECT_TRUE(near(square.Polygon(0)->Part(1)->Pe(), P(0, 1)));
    // Deleting the last part moves the first part's start.
    square.Polygon(0)->AddPoint(2, P(0, 0.5f), 1);
    // The added point split the left side into parts 2 and 3. Part 3 has no successor in the list,
    // so its start (0, 0.5) wraps round to part 0.
    square.Polygon(0)->DeletePart(3);
    EXPECT_TRUE(near(square.Polygon(0)->Part(0)->Ps(), P(0, 0.5f)));
}

TEST(OutlinePolygon, BezierListsBuildPartsAndDropIncompleteTriples)
{
    TGPExtPolygons set;
    TGPExtPolygon polygon(&set);
    const TGPPointF ring[] = {P(0, 0), P(1, 0), P(0, 0)};
    polygon.AddLines(ring, 3, true);
    // The last point repeats the first, so closing adds no line of zero length.
    EXPECT_EQ(polygon.PartCount(), 2);
    const TGPPointF open[] = {P(0, 0), P(1, 0), P(1, 1)};
    polygon.AddLines(open, 3, true);
    // Here closing does add a line, and the three new parts are appended to the two already there.
    EXPECT_EQ(polygon.PartCount(), 5);
    // A GDI+ Bézier list: the start, then triples; an incomplete triple is left out.
    const TGPPointF beziers[] = {P(0, 0), P(0, 1), P(1, 1), P(1, 0), P(2, 0), P(2, 1), P(3, 1), P(4, 4)};
    polygon.AddBeziers(beziers, 8);
    // Eight points are one start and two full triples, which makes two parts; the lone (4, 4) is
    // dropped. The second part starts where the first ended.
    ASSERT_EQ(polygon.PartCount(), 7);
    EXPECT_TRUE(near(polygon.Part(6)->Ps(), P(1, 0)));
    EXPECT_TRUE(near(polygon.Part(6)->Pe(), P(3, 1)));
    EXPECT_EQ(set.ClipForm(), esfUserForm);
}

TEST(OutlinePolygon, SplittingAndConvertingParts)
{
    TGPExtPolygons set;
    set.Add(TGPRectF(0, 0, 100, 100));
    TGPExtPolygon& polygon = *set.Current();
    polygon.SetBLParts({2});
    polygon.SplitPart(0, 40, 0);
    ASSERT_EQ(polygon.PartCount(), 5);
    // The split inserts a part before the bottom, so its entry in the edge list moves from 2 to 3
    // and still names the same line.
    EXPECT_EQ(polygon.BLParts(), TIntegerDynArray{3});
    EXPECT_TRUE(near(polygon.Part(0)->Pe(), P(40, 0)));
    EXPECT_TRUE(near(polygon.Part(1)->Ps(), P(40, 0)));
    EXPECT_TRUE(near(polygon.Part(1)->Pe(), P(100, 0)));

    polygon.ChangePartTo(1, pptCurve, 1);
    ASSERT_EQ(polygon.Part(1)->PartType(), pptCurve);
    EXPECT_TRUE(polygon.PartTypeIs(1, {pptLine, pptCurve}));
    // An index of -1, as the hit tests give for a miss, is answered with false.
    EXPECT_FALSE(polygon.PartTypeIs(-1, pptCurve));
    // A curve splits at a point put on the hit segment; both halves meet there.
    polygon.SplitPart(1, 70, 0);
    ASSERT_EQ(polygon.PartCount(), 6);
    EXPECT_TRUE(near(polygon.Part(1)->Pe(), P(70, 0)));
    EXPECT_TRUE(near(polygon.Part(2)->Ps(), P(70, 0)));
    EXPECT_TRUE(near(polygon.Part(2)->Pe(), P(100, 0)));
    // Off the curve nothing happens.
    polygon.SplitPart(2, 85, 30);
    EXPECT_EQ(polygon.PartCount(), 6);

    polygon.AddCurvePoint(85, 0, 2, 1);
    // The two ends count as curve points too, so one inner point makes three.
    EXPECT_EQ(static_cast<const TGPPolyCurvePart&>(*polygon.Part(2)).CtrlPoints().size(), 3u);
    EXPECT_FALSE(polygon.DelCurvePoint(50, 50, 2));
    // The position need not be exact: (86, 1) is near enough to the point at (85, 0), while (50,
    // 50) above hits none and reports false.
    EXPECT_TRUE(polygon.DelCurvePoint(86, 1, 2));
    EXPECT_EQ(static_cast<const TGPPolyCurvePart&>(*polygon.Part(2)).CtrlPoints().size(), 2u);
}

TEST(OutlinePolygon, CopiesAndFormOnlyPolygons)
{
    TGPExtPolygons set(esfRectangle);
    TGPExtPolygon& source = *set.Polygon(0);
    source.SetDellung(0.3f);
    source.SetDeformKind(edkHorz);
    source.SetInnerRect(TGPRectF(0.1f, 0.2f, 0.3f, 0.4f));
    const TGPExtPolygon copy(&set, source);
    EXPECT_EQ(source.ClipForm(), esfRectangle);
    // A copy counts as a user form even when its source is a catalogue form, and copying leaves
    // the source's own form alone.
    EXPECT_EQ(copy.ClipForm(), esfUserForm);
    EXPECT_EQ(copy.Dellung(), 0.3f);
    EXPECT_EQ(copy.DeformKind(), edkHorz);
    EXPECT_EQ(copy.InnerRect(), source.InnerRect());
    EXPECT_EQ(copy.BLParts(), TIntegerDynArray{2});
    EXPECT_EQ(copy.Path()->Points(), source.Path()->Points());
    // The parts are duplicated, not shared, so editing one polygon cannot alter the other's.
    EXPECT_NE(copy.Part(0), source.Part(0));

    // Made from a form alone: parts to add to a caller's path, no path of its own.
    const TGPExtPolygon formOnly(esfRectangle);
    EXPECT_EQ(formOnly.Parent(), nullptr);
    EXPECT_EQ(formOnly.Path(), nullptr);
    EXPECT_EQ(formOnly.Value1(), 0.2f);
    TGPGraphicsPath path;
    // The parts are kept in the unit square and scaled into the given rectangle as they are added.
    formOnly.AddPath(path, TGPRectF(10, 10, 20, 20));
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_EQ(bounds, TGPRectF(10, 10, 20, 20));
    EXPECT_TRUE(path.Types().back() & PathPointTypeCloseSubpath);
}

TEST(OutlinePolygon, InnerAndOuterContours)
{
    TGPExtPolygons set(esfRectangle);
    const TGPExtPolygon& square = *set.Polygon(0);
    TGPGraphicsPath inner, outer;
    square.GetInnerPath(inner, TGPRectF(0, 0, 100, 100), 10);
    square.GetOuterPath(outer, TGPRectF(0, 0, 100, 100), 10);
    TGPRectF innerBounds, outerBounds;
    inner.GetBounds(innerBounds);
    outer.GetBounds(outerBounds);
    // The contour shifts by half of the given 10, as the edges of a centred line of that width
    // would: 5 units on each side.
    EXPECT_TRUE(near(innerBounds, TGPRectF(5, 5, 90, 90), 0.01f));
    EXPECT_TRUE(near(outerBounds, TGPRectF(-5, -5, 110, 110), 0.01f));
    const std::unique_ptr<TGPGraphicsPath> sized = square.GetSizedPath(64, 32);
    sized->GetBounds(outerBounds);
    EXPECT_EQ(outerBounds, TGPRectF(0, 0, 64, 32));
}

TEST(OutlinePolygon, HandlesAreHitAroundTheBoundsAndMovePoints)
{
    TGPExtPolygons set;
    set.ZoomChanged(2);
    set.Add(TGPRectF(0, 0, 100, 50));
    TGPExtPolygon& polygon = *set.Current();
    // Squares of 7 screen units (3.5 here), 3 screen units outside the bounds.
    EXPECT_EQ(polygon.Anchors()[1], TGPRectF(-5, -5, 3.5f, 3.5f));
    // Centred exactly it would start at 96.5 screen units; the expected 48 is 96 / 2, so the
    // position is cut to a whole screen unit before the zoom is divided out.
    EXPECT_EQ(polygon.Anchors()[0], TGPRectF(48, 23, 3.5f, 3.5f));
    EXPECT_EQ(polygon.Anchors()[6], TGPRectF(101.5f, 51.5f, 3.5f, 3.5f));
    EXPECT_EQ(polygon.Anchors()[8], TGPRectF(101.5f, 23, 3.5f, 3.5f));
    EXPECT_EQ(polygon.HitAnchor(-3, -3), 1);
    EXPECT_EQ(polygon.HitAnchor(49, 24), 0);
    // 255 means that no handle was hit, leaving 0 free for the centre.
    EXPECT_EQ(polygon.HitAnchor(30, 30), 255);

    EXPECT_EQ(polygon.HitPointIndex(101, 2), 1);
    // The hit also stores how far the press was from the point at (100, 0); the move below
    // subtracts this, so the point does not jump to the mouse.
    EXPECT_EQ(polygon.CorrX(), 1);
    EXPECT_EQ(polygon.CorrY(), 2);
    EXPECT_EQ(polygon.HitPartIndex(50, 49), 2);
    EXPECT_EQ(polygon.HitPartIndex(50, 25), -1);
    EXPECT_TRUE(polygon.HitStartOrEnd(99, 48, 1));
    EXPECT_FALSE(polygon.HitStartOrEnd(50, 50, 1));
    // Points move by the grab offset.
    polygon.MovePointTo(1, 111, 12, 2);
    EXPECT_TRUE(near(polygon.Part(1)->Ps(), P(110, 10)));
    // Neighbouring parts each hold their own copy of a shared point, so both must be moved or the
    // outline would come apart.
    EXPECT_TRUE(near(polygon.Part(0)->Pe(), P(110, 10)));

    polygon.ChangePartTo(2, pptBezier3, 2);
    // The new control point starts at the middle of the side, (50, 50), so this press hits it with
    // an offset of (2, 3).
    EXPECT_EQ(polygon.HitCtrlPtIndex(52, 53, 2), 0);
    EXPECT_TRUE(near(P(polygon.CorrX(), polygon.CorrY()), P(2, 3)));
    polygon.MoveCtrlPointTo(2, 0, 52, 83, 2);
    EXPECT_TRUE(near(static_cast<const TGPPolyBezier3Part&>(*polygon.Part(2)).SP(), P(50, 80)));
    EXPECT_EQ(polygon.HitCtrlPtIndex(52, 53, -1), -1);
}

TEST(OutlinePolygon, DraggingAroundTheCentreTurnsThePolygon)
{
    RecordingEditBox box;
    TGPExtPolygons set;
    set.SetEditBox(&box);
    set.Add(TGPRectF(0, 0, 100, 50));
    TGPExtPolygon& polygon = *set.Current();
    polygon.Drehen();
    // Drehen arms the polygon through a global pointer; the matching pointer for a whole set must
    // stay empty.
    EXPECT_EQ(RotatePolygon, &polygon);
    EXPECT_EQ(RotatePolygons, nullptr);

    polygon.RotateStart(100, 25);
    EXPECT_TRUE(polygon.Rotated());
    polygon.RotateMove(50, 75);
    // The mouse goes from the right of the centre (50, 25) to straight below it, a quarter turn
    // clockwise with y pointing down.
    EXPECT_NEAR(polygon.RotAngle(), 90, 1e-4);
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    {
        TGPGraphics graphics(&image);
        // Has to run during a turn without failing; no pixels are compared here.
        polygon.DrawRotated(graphics);
    }
    polygon.RotateEnd(50, 75);
    EXPECT_FALSE(polygon.Rotated());
    // A quarter turn swaps width and height about the fixed centre: x = 50 - 25 and y = 25 - 50.
    EXPECT_TRUE(near(polygon.Bounds(), TGPRectF(25, -25, 50, 100), 1e-3f));
    EXPECT_EQ(box.repaints, 3);
    EXPECT_EQ(box.cursor, crOutlineDefault);
}

TEST(OutlinePolygon, RotatingPolygonIsDisarmedWhenFreed)
{
    {
        TGPExtPolygons set(esfRectangle);
        set.Polygon(0)->Drehen();
    }
    // The inner scope has destroyed the set and its polygon, so a global pointer still set would
    // dangle for whatever runs next.
    EXPECT_EQ(RotatePolygon, nullptr);
}
