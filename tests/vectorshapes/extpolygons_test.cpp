// Outline set: forms and polygons, paths and clipping, warp permission, values, text rectangle, transforms.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlineunit.h"

#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <array>
#include <functional>
#include <memory>

using namespace shapetest;

namespace {

// The alpha byte is FF, so this paint is opaque: filling with it leaves exactly this value in a
// pixel, and the same constant can serve as brush colour and as the expected result of pixel().
constexpr QRgb Red = 0xFFFF0000;

QImage transparentImage(int width, int height)
{
    // A new QImage has undefined pixels. Without the fill, the checks for alpha 0 on untouched
    // pixels would read whatever the memory held.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

// Pins the state a set has straight after construction from a form: the polygon is built and made
// current, the values object is bound to it, and the text rectangle is placed. The second half
// shows that SetClipForm on a default set does the first part but leaves the text rectangle at
// zero.
TEST(OutlineSet, CreatedWithARectangle)
{
    TGPExtPolygons set(esfRectangle);
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.ClipForm(), esfRectangle);
    const TGPExtPolygon& square = *set.Polygon(0);
    ASSERT_EQ(square.PartCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(square.Part(i)->PartType(), pptLine);
    EXPECT_EQ(square.DeformKind(), edkNone);
    EXPECT_EQ(square.TLParts(), TIntegerDynArray{0});
    EXPECT_TRUE(set.TextAllowed());
    EXPECT_EQ(set.TextRect(), TGPRectF(0, 0, 1, 1));
    EXPECT_TRUE(set.StandardTR());
    EXPECT_EQ(set.Current(), &square);
    EXPECT_EQ(set.SelMode(), esmSelAll);
    // The values object must point at the polygon it re-shapes; a change of a value reaches the
    // outline through this parent.
    EXPECT_EQ(set.PolygonInfos().Parent(), &square);
    // The values reach a new polygon as fractions.
    EXPECT_EQ(square.Value3(), 0.2f);

    // Choosing the form later does not place the text rectangle.
    TGPExtPolygons later;
    later.SetClipForm(esfRectangle);
    EXPECT_EQ(later.Count(), 1);
    EXPECT_TRUE(later.TextAllowed());
    EXPECT_EQ(later.TextRect(), TGPRectF(0, 0, 0, 0));
}

TEST(OutlineSet, SettingTheFormItHasChangesNothing)
{
    int changes = 0;
    TGPExtPolygons set(esfRectangle);
    set.SetOnClipFormChanged([&](TGPExtPolygons*, TGPExtShapeForm) { ++changes; });
    // The address is kept because a rebuilt polygon could look identical; only the same pointer
    // shows that the set was left alone and that pointers held by callers stay valid.
    const TGPExtPolygon* before = set.Polygon(0);
    set.SetClipForm(esfRectangle);
    EXPECT_EQ(set.Polygon(0), before);
    EXPECT_EQ(set.Count(), 1);

    TGPExtPolygons empty;
    // A default set already has the user form, so this takes the no-change path and stays empty.
    // The constructor given the same form does build a square, as the test of forms without a
    // builder shows.
    empty.SetClipForm(esfUserForm);
    EXPECT_EQ(empty.Count(), 0);

    // Another form rebuilds the set without telling anyone.
    set.SetClipForm(esfEllipse);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(set.ClipForm(), esfEllipse);
    EXPECT_EQ(changes, 0);
}

TEST(OutlineSet, AddingToAFilledSetTurnsItIntoAUserFormOnce)
{
    // Declared before the set, so it is destroyed after it: the callback holds a reference to this
    // vector for as long as the set lives.
    std::vector<TGPExtShapeForm> reported;
    TGPExtPolygons set(esfRectangle);
    set.SetOnClipFormChanged([&](TGPExtPolygons* sender, TGPExtShapeForm form) {
        EXPECT_EQ(sender, &set);
        reported.push_back(form);
    });
    // The first addition turns the rectangle into a user form and reports it. The next two find
    // the user form already there, so the callback stays silent and one entry is recorded.
    set.Add(esfEllipse);
    set.Add(esfRectangle);
    set.Add(TGPRectF(0.1f, 0.1f, 0.2f, 0.2f));
    // The preset's own polygon is kept and the three additions follow it, which makes four; the
    // last one added, at index 3, becomes current.
    EXPECT_EQ(set.Count(), 4);
    EXPECT_EQ(set.ClipForm(), esfUserForm);
    EXPECT_EQ(reported, std::vector<TGPExtShapeForm>{esfUserForm});
    EXPECT_EQ(set.Current(), set.Polygon(3));
    EXPECT_EQ(set.SelMode(), esmSelOne);
}

TEST(OutlineSet, FormsWithoutABuilderGetTheUnitSquare)
{
    // The user form, the end marker and numbers outside the catalogue: one polygon, the square; the set keeps
    // the number it was given.
    for (int form : {int(esfUserForm), int(esfMaxForm), 500, -3}) {
        SCOPED_TRACE(form);
        const TGPExtPolygons set{TGPExtShapeForm(form)};
        EXPECT_EQ(set.ClipForm(), form);
        ASSERT_EQ(set.Count(), 1);
        EXPECT_EQ(set.Polygon(0)->PartCount(), 4);
        EXPECT_TRUE(near(set.Polygon(0)->Bounds(), TGPRectF(0, 0, 1, 1)));
        EXPECT_EQ(set.Polygon(0)->ClipForm(), form);
    }
    // Composite forms build their presets.
    for (auto [form, count] : {std::pair{esfGlobus, 2}, std::pair{esfForm21, 17}, std::pair{esfSchnoerkel16, 2}}) {
        // The second number of the pair is the count of polygons the preset builds, so one form
        // number can stand for a set of 17 outlines.
        const TGPExtPolygons set{form};
        EXPECT_EQ(set.ClipForm(), form);
        EXPECT_EQ(set.Count(), count) << form;
    }
}

// The values a form offers and the dent flag of its first polygon are independent: the
// twelve-sided form offers no values yet has a dent, while the rounded rectangle offers corner
// values and has none.
TEST(OutlineSet, FormKindsAndOfferedValues)
{
    const struct {
        TGPExtShapeForm form;
        TGPExtAlterValues values;
        bool dent;
    } cases[] = {
        {esfRectangle, eavNone, false},       {esfRoundRect, eavCorners, false},
        {esfInvRoundRect, eavCorners, false}, {esfRoundRect1, eavTL_BR, false},
        {esfRoundRect2, eavTR_BL, false},     {esfRectHKoncav, eavLeftRight, true},
        {esfRectHKonvex, eavLeftRight, true}, {esfRectVKoncav, eavTopBottom, true},
        {esfRectVKonvex, eavTopBottom, true}, {esfRectKoncav, eavSides, true},
        {esfRectKonvex, eavSides, true},      {esfZwoelfeck, eavNone, true},
        {esfEllipse, eavNone, false},         {esfStern05, eavNone, true},
        {esfStern60, eavNone, true},          {esfSternSymbol1, eavNone, false},
        {esfSpitzeL, eavNone, true},          {esfDreieckO, eavNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.form));
        const TGPExtPolygons set(c.form);
        EXPECT_EQ(set.GetAlterValues(), c.values);
        EXPECT_EQ(set.Polygon(0)->HatDellung(), c.dent);
    }
    EXPECT_EQ(IsCompositeForm(esfForm21), true);
    EXPECT_EQ(IsCompositeForm(esfBlume07), false);
    // Walks the catalogue from 0 up to ShapeFormCount, each true adding 1. The total makes a form
    // that changes sides between single and composite show up here, even if no other case names
    // it.
    int composites = 0;
    for (int form = 0; form < ShapeFormCount; ++form)
        composites += IsCompositeForm(form);
    EXPECT_EQ(composites, 60);
}

TEST(OutlineSet, OnlyFormsThatMayWarpDoSo)
{
    // The rectangle never warps although its edges are set.
    EXPECT_FALSE(TGPExtPolygons(esfRectangle).CanDeform());
    EXPECT_FALSE(TGPExtPolygons().CanDeform());

    TGPExtPolygons set(esfRectangle);
    // A fresh rectangle's polygon carries edkNone, which is why the set refused above. Giving the
    // polygon a kind is enough to change the set's answer, so the permission is read from the
    // polygon and not stored when the form is chosen.
    set.Polygon(0)->SetDeformKind(edkHorz);
    EXPECT_TRUE(set.CanDeform());
    // A kind this program does not know warps nothing.
    set.Polygon(0)->SetDeformKind(TGPExtDeformKind(9));
    EXPECT_FALSE(set.CanDeform());

    // Forms that never warp, whatever their polygon says: a single form among them too.
    for (TGPExtShapeForm form : {esfBlaetter01, esfGlobus, esfSiebenRauten, esfGalaxie02}) {
        TGPExtPolygons never(form);
        never.Polygon(0)->SetDeformKind(edkBoth);
        EXPECT_FALSE(never.CanDeform()) << form;
    }
}

// DeformPath returns false in both cases here, but with different effects on the output: a symbol
// composite does not touch it, an empty set replaces it by the source. A caller cannot tell the
// two apart by the return value alone.
TEST(OutlineSet, SymbolCompositesLeaveTheWarpOutputAlone)
{
    TGPExtPolygons globe(esfGlobus);
    globe.Polygon(0)->SetDeformKind(edkHorz);
    TGPGraphicsPath source, out;
    source.AddLine(0, 0, 10, 10);
    // Filled with points that differ from the source, so that an output left alone can be told
    // from one that was cleared or overwritten.
    out.AddLine(5, 5, 6, 6);
    EXPECT_FALSE(globe.DeformPath(TGPRectF(0, 0, 10, 10), source, out));
    EXPECT_EQ(out.Points(), (std::vector<TGPPointF>{P(5, 5), P(6, 6)}));

    // Without polygons the source is copied.
    const TGPExtPolygons empty;
    // The output still holds the two points from before. Equality with the source therefore also
    // shows that they were replaced, not added to.
    EXPECT_FALSE(empty.DeformPath(TGPRectF(0, 0, 10, 10), source, out));
    EXPECT_EQ(out.Points(), source.Points());
}

// The values object has two modes. While symmetric, the common value shapes the polygon and the
// separate ones are only stored; once symmetric is off, the roles swap.
TEST(OutlineSet, SeparateValuesWaitUntilTheyAreInUse)
{
    TGPExtPolygons set(esfRoundRect);
    TGPExtPolygonInfos& infos = set.PolygonInfos();
    TGPExtPolygon& polygon = *set.Polygon(0);
    // Stored in percent at once, but the polygon keeps the common 20 percent, read back as 0.2,
    // because the separate values are not in force yet.
    infos.SetAltValue2(60);
    EXPECT_EQ(infos.AltValue2(), 60);
    EXPECT_EQ(polygon.Value2(), 0.2f);
    // Switching the mode is what pushes the stored separate values into the polygon: the second
    // becomes 60 / 100 = 0.6, the first was never changed and stays 0.2.
    infos.SetSymetrisch(false);
    EXPECT_EQ(polygon.Value1(), 0.2f);
    EXPECT_EQ(polygon.Value2(), 0.6f);
    // Four straight sides and four corners. Part 0 is the top side, which the two checks below
    // measure.
    ASSERT_EQ(polygon.PartCount(), 8);
    // A corner takes half its value along the side: the top side starts at 0.2 / 2 = 0.1 and ends
    // at 1 - 0.6 / 2 = 0.7. The two ends thus show the first and the second value separately.
    EXPECT_TRUE(near(polygon.Part(0)->Ps(), P(0.1f, 0)));
    EXPECT_TRUE(near(polygon.Part(0)->Pe(), P(0.7f, 0)));
    // Now the common value only stores.
    infos.SetAltValue(80);
    EXPECT_EQ(polygon.Value1(), 0.2f);
    // With separate values in force a setter needs no further step: 40 percent arrives in the
    // polygon as 0.4 straight away.
    infos.SetAltValue4(40);
    EXPECT_EQ(polygon.Value4(), 0.4f);

    TGPExtPolygonInfos copy;
    // Assign takes over the numbers and the mode but not the binding to a polygon, so changing the
    // copy cannot re-shape the outline of the source.
    copy.Assign(infos);
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_EQ(copy.AltValue(), 80);
    EXPECT_FALSE(copy.Symetrisch());
    // A new polygon gets the separate values.
    set.Add(esfRoundRect);
    EXPECT_EQ(set.Current()->Value2(), 0.6f);
}

TEST(OutlineSet, ClosedFiguresOfAPathBecomePolygons)
{
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF(10, 10, 40, 20));
    // An open figure is dropped.
    path.StartFigure();
    // Though it yields no polygon, this figure still counts for the bounds: it stretches them to
    // (0, 0, 50, 50). With the other two figures alone the left edge would be 10 and the expected
    // fractions below would differ.
    path.AddLine(0, 0, 50, 50);
    // A closed figure whose last point differs from its start gets a closing line.
    path.StartFigure();
    path.AddLine(20, 15, 30, 15);
    path.AddBezier(P(30, 15), P(35, 20), P(35, 25), P(30, 30));
    // The figure starts at (20, 15) and its curve ends at (30, 30), so closing it needs a third
    // part between those two points.
    path.CloseFigure();

    int changes = 0;
    TGPExtPolygons set(esfRectangle);
    set.SetOnClipFormChanged([&](TGPExtPolygons*, TGPExtShapeForm) { ++changes; });
    // The set already holds the rectangle preset at index 0. The two closed figures are appended
    // as 1 and 2, and the change to a user form is reported once for the whole path, not once per
    // figure.
    set.AddFromPath(path);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(set.Count(), 3);
    // Bounds of the whole path (0, 0, 50, 50) become the unit square.
    const TGPExtPolygon& rect = *set.Polygon(1);
    ASSERT_EQ(rect.PartCount(), 4);
    // The rectangle's corner (10, 10) divided by 50 gives 0.2 on both axes; its lower right corner
    // (50, 30) gives (1, 0.6), which is where part 1 ends.
    EXPECT_TRUE(near(rect.Part(0)->Ps(), P(0.2f, 0.2f)));
    EXPECT_TRUE(near(rect.Part(1)->Pe(), P(1, 0.6f)));
    const TGPExtPolygon& curved = *set.Polygon(2);
    ASSERT_EQ(curved.PartCount(), 3);
    EXPECT_EQ(curved.Part(0)->PartType(), pptLine);
    EXPECT_EQ(curved.Part(1)->PartType(), pptBezier4);
    // The closing line in path units divided by 50: from (30, 30) to (20, 15) becomes (0.6, 0.6)
    // to (0.4, 0.3).
    EXPECT_TRUE(near(curved.Part(2)->Ps(), P(0.6f, 0.6f)));
    EXPECT_TRUE(near(curved.Part(2)->Pe(), P(0.4f, 0.3f)));
    EXPECT_EQ(set.Current(), &curved);
}

TEST(OutlineSet, ClippingIsTheUnionOfThePolygons)
{
    TGPExtPolygons set;
    // The polygons are given in pixels here, not as fractions: Clipping takes no target rectangle,
    // so the coordinates are used as they stand.
    set.Add(TGPRectF(5, 5, 20, 20));
    set.Add(TGPRectF(15, 15, 20, 20));
    set.Add(TGPRectF(60, 10, 10, 30));
    QImage image = transparentImage(80, 50);
    {
        // The graphics object lives only within this block, so it is gone before the image is
        // saved and its pixels are read.
        TGPGraphics graphics(&image);
        set.Clipping(graphics);
        const TGPSolidBrush red(Red);
        // The fill covers the whole image, so the clip alone decides which pixels turn red.
        graphics.FillRectangle(&red, 0, 0, 80, 50);
    }
    fwktest::savePng(image, "outline-set-clipping.png");
    // The point (20, 20) lies in both of the first two rectangles. It must be red: overlapping
    // polygons join in a clip, whereas in a picture from CreateBitmap a nested one cuts a hole.
    for (const QPoint inside : {QPoint(7, 7), QPoint(20, 20), QPoint(33, 33), QPoint(65, 35)})
        EXPECT_EQ(image.pixel(inside), Red) << inside.x() << "," << inside.y();
    // The points (30, 8) and (8, 30) lie inside the box around the first two rectangles but in
    // neither of them, so clipping to common bounds would fail here.
    for (const QPoint outside : {QPoint(30, 8), QPoint(8, 30), QPoint(45, 20), QPoint(75, 5)})
        EXPECT_EQ(qAlpha(image.pixel(outside)), 0) << outside.x() << "," << outside.y();
}

TEST(OutlineSet, PathsInsetOutsetFilledAndDrawn)
{
    const TGPRectF rect(10, 10, 100, 60);
    // The whole path's contour, and (for a symbol composite) each polygon's.
    for (TGPExtShapeForm form : {esfRectangle, esfSanduhr}) {
        SCOPED_TRACE(int(form));
        TGPExtPolygons set(form);
        TGPGraphicsPath path, inner, outer;
        set.GetPath(path, rect);
        TGPRectF bounds;
        path.GetBounds(bounds);
        EXPECT_EQ(bounds, rect);
        // The inner and outer paths take the plain path together with the rectangle it was made
        // for, so GetPath has to run first with the same rectangle.
        set.GetInnerPath(path, inner, rect, 8);
        set.GetOuterPath(path, outer, rect, 8);
        inner.GetBounds(bounds);
        if (form == esfRectangle) {
            // A width of 8 moves the contour by half of it, 4 on each side: 10 + 4 = 14, 100 - 8 =
            // 92 and 60 - 8 = 52. The outer path goes the other way: 10 - 4 = 6, 108 and 68.
            EXPECT_TRUE(near(bounds, TGPRectF(14, 14, 92, 52), 0.01f));
        } else { // the hourglass's thin plates have no inside that far in
            EXPECT_TRUE(bounds.X >= 14 && bounds.Y >= 14 && bounds.X + bounds.Width <= 106
                        && bounds.Y + bounds.Height <= 66);
        }
        outer.GetBounds(bounds);
        EXPECT_TRUE(near(bounds, TGPRectF(6, 6, 108, 68), 0.01f));
    }

    TGPExtPolygons set(esfRectangle);
    QImage image = transparentImage(120, 80);
    {
        TGPGraphics graphics(&image);
        set.Fill(graphics, TGPSolidBrush(Red), rect);
        // Drawn after the fill, so the blue line covers the red at the edge. The pixel (60, 10)
        // lies on the top side and would stay red with the two calls swapped.
        set.Draw(graphics, TGPPen(0xFF0000FF, 1), rect);
    }
    EXPECT_EQ(image.pixel(60, 40), Red);
    EXPECT_EQ(image.pixel(60, 10), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
}

TEST(OutlineSet, PicturesFillNestedPolygonsWithAHole)
{
    TGPExtPolygons set;
    set.Add(TGPRectF(0, 0, 1, 1));
    set.Add(TGPRectF(0.25f, 0.25f, 0.5f, 0.5f));
    // Over 64 pixels the inner square from 0.25 to 0.75 covers 16 to 48. The pixel (32, 32) falls
    // into it and stays transparent; (8, 8) and (60, 32) lie in the ring around it.
    const QImage picture = set.CreateBitmap(64, 64, TGPSolidBrush(Red));
    EXPECT_EQ(picture.size(), QSize(64, 64));
    EXPECT_EQ(picture.pixel(8, 8), Red);
    EXPECT_EQ(qAlpha(picture.pixel(32, 32)), 0);
    EXPECT_EQ(picture.pixel(60, 32), Red);
}

TEST(OutlineSet, TextRectangleFollowsTheInnerRectangleOrStaysEmpty)
{
    TGPExtPolygons set(esfRectangle);
    // Gives the polygon an inner rectangle from 0.2 to 0.8, different from the unit square, so
    // that aligning to the inner rectangle and aligning to the whole outline give different
    // results.
    set.Polygon(0)->SetInnerRect(TGPRectF(0.2f, 0.2f, 0.6f, 0.6f));
    // Spans x 0.1 to 0.3 and y 0.1 to 0.2. Centring keeps the size: 0.5 - 0.2 / 2 = 0.4. Aligning
    // moves one side and keeps the opposite one: to the left gives 0.2 to 0.3, to the right 0.1 to
    // 0.8, and to the top puts the upper side at 0.2 on the lower one, so the height becomes 0.
    const TGPRectF start(0.1f, 0.1f, 0.2f, 0.1f);
    const struct {
        const char* name;
        // Held as member pointers so that the same operations can be run again on an empty set
        // further down.
        void (TGPExtPolygons::*op)();
        TGPRectF expected;
    } cases[] = {
        {"centre", &TGPExtPolygons::TextRectCenter, TGPRectF(0.4f, 0.45f, 0.2f, 0.1f)},
        {"centre h", &TGPExtPolygons::TextRectCenterH, TGPRectF(0.4f, 0.1f, 0.2f, 0.1f)},
        {"centre v", &TGPExtPolygons::TextRectCenterV, TGPRectF(0.1f, 0.45f, 0.2f, 0.1f)},
        {"to left", &TGPExtPolygons::TextRectToLeft, TGPRectF(0.2f, 0.1f, 0.1f, 0.1f)},
        {"to top", &TGPExtPolygons::TextRectToTop, TGPRectF(0.1f, 0.2f, 0.2f, 0.0f)},
        {"to right", &TGPExtPolygons::TextRectToRight, TGPRectF(0.1f, 0.1f, 0.7f, 0.1f)},
        {"to bottom", &TGPExtPolygons::TextRectToBottom, TGPRectF(0.1f, 0.1f, 0.2f, 0.7f)},
        {"outer", &TGPExtPolygons::TextRectOuter, TGPRectF(0, 0, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set.SetTextRect(start);
        // Each operation clears this flag, so it is set again for every case; otherwise the check
        // below would pass on what the case before left behind.
        set.SetStandardTR(true);
        (set.*c.op)();
        EXPECT_TRUE(near(set.TextRect(), c.expected));
        EXPECT_FALSE(set.StandardTR());
    }
    // The way back from a rectangle placed by hand: it takes over the polygon's inner rectangle
    // and sets the flag again, so later value changes may move it.
    set.TextRectStandard();
    EXPECT_EQ(set.TextRect(), TGPRectF(0.2f, 0.2f, 0.6f, 0.6f));
    EXPECT_TRUE(set.StandardTR());
    EXPECT_EQ(set.GetInnerRect(TGPRectF(0, 0, 10, 20)), TGPRectF(2, 4, 6, 12));
    // The fractions scale with the target's size and shift by its origin: x = 10 + 0.2 * 100 = 30,
    // y = 0 + 0.2 * 10 = 2, size 60 by 6.
    EXPECT_TRUE(near(set.GetTextRect(TGPRectF(10, 0, 100, 10)), TGPRectF(30, 2, 60, 6)));

    // On an empty set there is no inner rectangle and nothing to align to.
    TGPExtPolygons empty;
    empty.SetTextRect(start);
    EXPECT_EQ(empty.GetInnerRect(), TGPRectF());
    EXPECT_EQ(empty.GetInnerRect(TGPRectF(0, 0, 10, 10)), TGPRectF());
    // With no polygon the operations leave both the rectangle and the flag as they were; clearing
    // the flag would mark a rectangle as placed by hand that nobody placed.
    for (const auto& c : cases)
        (empty.*c.op)();
    empty.TextRectStandard();
    EXPECT_EQ(empty.TextRect(), start);
    EXPECT_TRUE(empty.StandardTR());
}

TEST(OutlineSet, TextRectangleFrameEditing)
{
    TGPExtPolygons set(esfRectangle);
    set.SetTextRect(TGPRectF(0.2f, 0.2f, 0.6f, 0.6f));
    const TGPRectF inner(0, 0, 100, 100);
    QImage image = transparentImage(100, 100);
    {
        TGPGraphics graphics(&image);
        // The target is 100 by 100 at the origin, so the frame lines lie at pixels 20 and 80. The
        // mouse calls below are given no rectangle of their own; this drawing is the call before
        // them that says how large the set is shown.
        set.DrawEditTextRect(graphics, inner);
    }
    EXPECT_EQ(image.pixel(50, 20), Red);

    // Positions around the lines at 20 and 80. A distance of 3 pixels still hits (17), one of 4
    // misses (16). At a corner the horizontal line wins over the vertical one: (20, 20) is the top
    // and (80, 81) the bottom.
    const struct {
        float x, y;
        TGPExtFrameHit hit;
        Qt::CursorShape cursor;
    } hits[] = {
        {21, 50, efhLeft, Qt::SplitHCursor}, {78, 50, efhRight, Qt::SplitHCursor},
        {50, 17, efhTop, Qt::SplitVCursor},  {50, 82, efnBottom, Qt::SplitVCursor},
        {20, 20, efhTop, Qt::SplitVCursor},  {80, 81, efnBottom, Qt::SplitVCursor},
        {50, 50, efhNone, Qt::ArrowCursor},  {16, 50, efhNone, Qt::ArrowCursor},
    };
    for (const auto& h : hits) {
        SCOPED_TRACE(::testing::Message() << h.x << "," << h.y);
        // Pressing returns whether a line was caught and remembers which in FrameHit; a miss
        // resets it to efhNone. Moving only answers with the cursor for the position.
        EXPECT_EQ(set.EditTextRectMouseDown(h.x, h.y), h.hit != efhNone);
        EXPECT_EQ(set.FrameHit(), h.hit);
        EXPECT_EQ(set.EditTextRectMouseMove(h.x, h.y), h.cursor);
    }

    set.EditTextRectMouseDown(20, 50);
    // The left line was caught, and -10 lies outside the target, so it stops at 0. The right line
    // stays at 0.8, which makes the width 0.8.
    set.EditTextRectLineMove(-10, 50, inner);
    EXPECT_TRUE(near(set.TextRect(), TGPRectF(0, 0.2f, 0.8f, 0.6f)));
    EXPECT_FALSE(set.StandardTR());
    // The same catch serves further moves. Beyond the right line the left one stops 0.1 short of
    // it, at 0.8 - 0.1 = 0.7, so the rectangle never turns inside out.
    set.EditTextRectLineMove(150, 50, inner);
    EXPECT_TRUE(near(set.TextRect(), TGPRectF(0.7f, 0.2f, 0.1f, 0.6f)));

    // The moves above left a narrow rectangle; the right line needs the full one again for its own
    // limits.
    set.SetTextRect(TGPRectF(0.2f, 0.2f, 0.6f, 0.6f));
    set.EditTextRectMouseDown(80, 50);
    set.EditTextRectLineMove(120, 50, inner);
    EXPECT_TRUE(near(set.TextRect(), TGPRectF(0.2f, 0.2f, 0.8f, 0.6f)));
    // The right line may not come nearer than 0.1 to the left one: 25 would be 0.25, but the limit
    // is 0.2 + 0.1 = 0.3, hence the width 0.1.
    set.EditTextRectLineMove(25, 50, inner);
    EXPECT_TRUE(near(set.TextRect(), TGPRectF(0.2f, 0.2f, 0.1f, 0.6f)));
    set.EditTextRectLineMove(50, 50, inner);
    EXPECT_TRUE(near(set.TextRect(), TGPRectF(0.2f, 0.2f, 0.3f, 0.6f)));
}

TEST(OutlineSet, WholeSetTransformsTurnAndStretchEveryPolygon)
{
    TGPExtPolygons set;
    set.Add(TGPRectF(0.25f, 0.5f, 0.5f, 0.25f));
    set.Add(TGPRectF(0, 0, 0.2f, 0.1f));
    // The first rectangle has its centre at (0.5, 0.625). Width and height swap around it, so it
    // starts at 0.5 - 0.125 = 0.375 and 0.625 - 0.25 = 0.375. The second turns about (0.1, 0.05)
    // and so reaches above 0 to y = -0.05.
    set.Rotate(90);
    // Each polygon turns about its own centre (bounds come from an outline at 1/4096 of a unit).
    EXPECT_TRUE(near(set.Polygon(0)->Bounds(), TGPRectF(0.375f, 0.375f, 0.25f, 0.5f), 1e-3f));
    EXPECT_TRUE(near(set.Polygon(1)->Bounds(), TGPRectF(0.05f, -0.05f, 0.1f, 0.2f), 1e-3f));
    // Each polygon is mirrored within its own bounds, so a rectangle covers the same area
    // afterwards; mirroring about the centre of the set would shift it.
    set.SpiegelnHorz();
    set.SpiegelnVert();
    EXPECT_TRUE(near(set.Polygon(0)->Bounds(), TGPRectF(0.375f, 0.375f, 0.25f, 0.5f), 1e-3f));
    // BlowUp stretches the extent of all parts' ends onto the unit square.
    set.BlowUp();
    // Ends span x 0.05 .. 0.625 and y -0.05 .. 0.875.
    EXPECT_TRUE(near(set.Polygon(1)->Bounds(), TGPRectF(0, 0, 0.1f / 0.575f, 0.2f / 0.925f), 1e-3f));
    // The extent is 0.575 wide and 0.925 high. This polygon starts at 0.375 - 0.05 = 0.325 and
    // 0.375 + 0.05 = 0.425 from its corner, and offsets and sizes are divided by that extent, each
    // axis for itself.
    EXPECT_TRUE(near(set.Polygon(0)->Bounds(),
                     TGPRectF(0.325f / 0.575f, 0.425f / 0.925f, 0.25f / 0.575f, 0.5f / 0.925f), 1e-3f));

    // A set of no extent is left alone rather than divided by zero.
    TGPExtPolygons flat;
    // The width is 0, so a stretch in x would divide by zero; the starting point has to come out
    // as it went in.
    flat.Add(TGPRectF(0.5f, 0.2f, 0, 0.5f));
    flat.BlowUp();
    EXPECT_TRUE(near(flat.Polygon(0)->Part(0)->Ps(), P(0.5f, 0.2f)));
}

TEST(OutlineSet, CopiesAndSourceLines)
{
    TGPExtPolygons set(esfRoundRect);
    set.PolygonInfos().SetAltValue(30);
    set.SetTextRect(TGPRectF(0.1f, 0.2f, 0.3f, 0.4f));
    set.SetStandardTR(false);
    set.ZoomChanged(3);
    const TGPExtPolygons copy(set);
    EXPECT_EQ(copy.ClipForm(), esfRoundRect);
    EXPECT_EQ(copy.PolygonInfos().AltValue(), 30);
    EXPECT_EQ(copy.TextRect(), set.TextRect());
    EXPECT_EQ(copy.Scale(), 3);
    EXPECT_TRUE(copy.TextAllowed());
    // The text rectangle placed by hand stays placed.
    EXPECT_FALSE(copy.StandardTR());
    ASSERT_EQ(copy.Count(), 1);
    // No polygon is selected, yet the preset's polygon is the one the values re-shape.
    EXPECT_EQ(copy.Current(), nullptr);
    EXPECT_EQ(copy.Polygon(0)->ClipForm(), esfRoundRect);
    // The values must be bound to the copy's own polygon. A parent taken over from the source
    // would re-shape the wrong set and dangle once the source is gone.
    EXPECT_EQ(copy.PolygonInfos().Parent(), copy.Polygon(0));
    EXPECT_EQ(copy.Polygon(0)->Path()->Points(), set.Polygon(0)->Path()->Points());

    QStringList one, two;
    TGPExtPolygons(esfRectangle).GetProgText(one);
    // Four lines for the rectangle and an empty one at the end.
    ASSERT_EQ(one.size(), 5);
    EXPECT_TRUE(one[0].endsWith(QStringLiteral(",Self));")));
    EXPECT_TRUE(one[4].isEmpty());
    set.Add(esfRectangle);
    set.GetProgText(two);
    // The rounded rectangle has 8 parts and the rectangle 4; with one more line for each polygon,
    // as in the count above, that is 9 + 5 = 14. The first line now ends with FCurrent where the
    // single preset had Self.
    EXPECT_EQ(two.size(), 14);
    EXPECT_TRUE(two[0].endsWith(QStringLiteral(",FCurrent));")));
}

// A preset read back from a layout or copied (by undo, duplicating, pasting) answers its adjustments as it did
// before: the changed value re-shapes it together with the others in force, and the standard text rectangle follows.
TEST(OutlineSet, ReadOrCopiedPresetsAnswerValueChangesAsBefore)
{
    const struct {
        TGPExtShapeForm form;
        bool symmetric;
    } presets[] = {{esfRoundRect, false}, {esfInvRoundRect, false}, {esfRectKonvex, false}, {esfRectVKoncav, true}};
    for (const auto& preset : presets)
        for (bool read : {false, true}) {
            SCOPED_TRACE(std::to_string(int(preset.form)) + (read ? " read" : " copied"));
            TGPExtPolygons set(preset.form);
            set.PolygonInfos().SetSymetrisch(preset.symmetric);
            // The common and the separate values are both set, whichever the mode, so a copy that
            // carried over only those in force, or mixed the two kinds up, would differ later.
            set.PolygonInfos().SetAltValue(35);
            set.PolygonInfos().SetAltValue1(40);
            set.PolygonInfos().SetAltValue2(60);
            std::unique_ptr<TGPExtPolygons> again;
            if (read)
                readFrom(bytesOf(set), [&](TReader& r) { again = std::make_unique<TGPExtPolygons>(r, 37); });
            else
                again = std::make_unique<TGPExtPolygons>(set);
            // Held by value: it must keep the points from before the change that follows.
            const std::vector<TGPPointF> before = again->Polygon(0)->Path()->Points();
            // The same change goes to the source and to its copy, so the source itself provides
            // the expected outline and text rectangle.
            for (TGPExtPolygons* s : {&set, again.get()}) {
                if (preset.symmetric)
                    s->PolygonInfos().SetAltValue(70);
                else
                    s->PolygonInfos().SetAltValue3(80);
            }
            // Without this check the comparison with the source would also pass if both of them
            // ignored the change.
            EXPECT_NE(again->Polygon(0)->Path()->Points(), before);
            EXPECT_EQ(again->Polygon(0)->Path()->Points(), set.Polygon(0)->Path()->Points());
            EXPECT_EQ(again->TextRect(), set.TextRect());
        }
}

// The standard text rectangle follows the adjusted outline; one placed by hand stays where it is, in a copy too,
// and after that copy was saved and read back.
TEST(OutlineSet, StandardTextRectangleFollowsTheValuesAndAPlacedOneStays)
{
    TGPExtPolygons set(esfRoundRect);
    // A value of 100 percent makes the outline a circle of diameter 1. The inscribed square has
    // the side 1 / sqrt(2) = 0.707107 and starts at (1 - 0.707107) / 2 = 0.146447.
    set.PolygonInfos().SetAltValue(100);
    // Corners of radius 0.5: the square inscribed in the circle.
    EXPECT_TRUE(near(set.TextRect(), TGPRectF(0.146447f, 0.146447f, 0.707107f, 0.707107f)));
    EXPECT_TRUE(set.StandardTR());

    const TGPRectF placed(0.3f, 0.4f, 0.2f, 0.1f);
    set.SetTextRect(placed);
    // Clearing the flag is what protects the rectangle; with the flag still set, the next value
    // change would move it to the outline's inner rectangle.
    set.SetStandardTR(false);
    set.PolygonInfos().SetAltValue(40);
    EXPECT_EQ(set.TextRect(), placed);
    const TGPExtPolygons copy(set);
    std::unique_ptr<TGPExtPolygons> read;
    readFrom(bytesOf(copy), [&](TReader& r) { read = std::make_unique<TGPExtPolygons>(r, 37); });
    EXPECT_EQ(read->TextRect(), placed);
    EXPECT_FALSE(read->StandardTR());
}

namespace {

// The values of a rounded or cut rectangle preset: one common value or four separate ones, in percent.
struct TPresetValues {
    bool symmetric;
    // The four entries go to the separate values 1 to 4 in this order; the first also serves as
    // the common value.
    std::array<float, 4> percent;
};

std::unique_ptr<TGPExtPolygons> presetAt(TGPExtShapeForm form, const TPresetValues& values)
{
    auto set = std::make_unique<TGPExtPolygons>();
    // The set is still empty, so the setters below have no polygon to re-shape and only store.
    // SetClipForm comes last and builds the polygon with these values, which yields a preset that
    // was never re-shaped and can serve as a reference.
    TGPExtPolygonInfos& infos = set->PolygonInfos();
    infos.SetSymetrisch(values.symmetric);
    infos.SetAltValue(values.percent[0]);
    infos.SetAltValue1(values.percent[0]);
    infos.SetAltValue2(values.percent[1]);
    infos.SetAltValue3(values.percent[2]);
    infos.SetAltValue4(values.percent[3]);
    set->SetClipForm(form);
    return set;
}

// A mirror or a quarter turn maps an upright box onto an upright box; the 30 degree turn does not,
// so the bounds after it no longer tell how large the outline was before.
enum class TPlacement { MirroredH, MirroredV, TurnedQuarter, TurnedSlightly, Moved };

const char* placementName(TPlacement placement)
{
    switch (placement) {
    case TPlacement::MirroredH: return "mirrored horizontally";
    case TPlacement::MirroredV: return "mirrored vertically";
    case TPlacement::TurnedQuarter: return "turned 90";
    case TPlacement::TurnedSlightly: return "turned 30";
    case TPlacement::Moved: return "moved";
    }
    return "";
}

// The user's mirror or turn of the whole set, each polygon within (about the centre of) its own bounds, or a move of
// the polygon in the outline editor.
void place(TGPExtPolygons& set, TPlacement placement)
{
    switch (placement) {
    case TPlacement::MirroredH: set.SpiegelnHorz(); break;
    case TPlacement::MirroredV: set.SpiegelnVert(); break;
    case TPlacement::TurnedQuarter: set.Rotate(90); break;
    case TPlacement::TurnedSlightly: set.Rotate(30); break;
    case TPlacement::Moved: set.Polygon(0)->EndMove(0.2f, -0.1f); break;
    }
}

// The same mirror or turn with the bounds the outline had when the user gave it.
void place(TGPExtPolygon& polygon, TPlacement placement, const TGPRectF& bounds)
{
    // The centre comes from the bounds passed in, not from the polygon. A preset with other values
    // can have other bounds, and would otherwise turn about another point. A move has no centre,
    // so it ignores them.
    switch (placement) {
    case TPlacement::MirroredH: polygon.SpiegelnHorz(bounds); break;
    case TPlacement::MirroredV: polygon.SpiegelnVert(bounds); break;
    case TPlacement::TurnedQuarter: polygon.Rotate(90, bounds); break;
    case TPlacement::TurnedSlightly: polygon.Rotate(30, bounds); break;
    case TPlacement::Moved: polygon.EndMove(0.2f, -0.1f); break;
    }
}

::testing::AssertionResult sameOutline(const TGPExtPolygon& got, const TGPExtPolygon& want)
{
    const std::vector<TGPPointF>& a = got.Path()->Points();
    const std::vector<TGPPointF>& b = want.Path()->Points();
    // Compared before the loop, which indexes both vectors by the size of the first.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " points, not " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (!near(a[i], b[i]))
            return ::testing::AssertionFailure() << "point " << i << ": " << near(a[i], b[i]).message();
    return ::testing::AssertionSuccess();
}

// Whether two sides of the flattened outline that do not meet at a corner cross each other.
::testing::AssertionResult crossesItself(const TGPExtPolygon& polygon)
{
    // A copy, because Flatten replaces the curves of the path it is called on by short lines.
    TGPGraphicsPath path = *polygon.Path();
    path.Flatten(nullptr, 0.002f);
    const std::vector<TGPPointF>& p = path.Points();
    const size_t n = p.size();
    // Tells on which side of the line from a to b the point c lies, by the sign of the cross
    // product: a (0, 0), b (1, 0), c (0, 1) gives 1. The coordinates become double before the
    // subtraction, and results within 1e-9 count as on the line.
    auto side = [](const TGPPointF& a, const TGPPointF& b, const TGPPointF& c) {
        const double cross = (double(b.X) - a.X) * (double(c.Y) - a.Y) - (double(b.Y) - a.Y) * (double(c.X) - a.X);
        return cross > 1e-9 ? 1 : cross < -1e-9 ? -1 : 0;
    };
    // Side i runs from point i to the next one. Starting j at i + 2 takes each pair once and
    // leaves out the neighbour, which shares a corner with side i.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The last side runs back to point 0, so it is a neighbour of side 0 too.
            if (i == 0 && j == n - 1)
                continue;
            const TGPPointF &a = p[i], &b = p[(i + 1) % n], &c = p[j], &d = p[(j + 1) % n];
            // Two sides cross when each has its ends strictly on opposite sides of the other.
            // Touching or lying on one line gives a 0 and does not count, nor does a side of no
            // length, as when the last point repeats the first.
            if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0)
                return ::testing::AssertionSuccess() << "sides " << i << " and " << j << " cross";
        }
    // Failure here means no crossing, which is what the caller wants under EXPECT_FALSE; the
    // success message then names the two sides when a crossing turns up.
    return ::testing::AssertionFailure() << "no sides cross";
}

} // namespace

// A mirrored, turned or moved rounded, concave or convex rectangle answers a value change with the same preset at the
// new value, placed as it was, and comes back to itself when the value goes back; also after it was saved and read
// back.
TEST(OutlineSet, MirroredOrTurnedPresetsKeepTheirPlacementAcrossValueChanges)
{
    const struct {
        TPresetValues from, to;
        void (TGPExtPolygonInfos::*change)(float);
    } changes[] = {
        {{true, {20, 20, 20, 20}}, {true, {60, 60, 60, 60}}, &TGPExtPolygonInfos::SetAltValue},
        {{false, {10, 30, 50, 70}}, {false, {10, 90, 50, 70}}, &TGPExtPolygonInfos::SetAltValue2},
    };
    // Runs through the enumerators by number, so the forms between these two have to stay
    // consecutive; a form inserted in that range is tested as well.
    for (int form = esfRoundRect; form <= esfRectKonvex; ++form)
        for (TPlacement placement : {TPlacement::MirroredH, TPlacement::MirroredV, TPlacement::TurnedQuarter,
                                     TPlacement::TurnedSlightly, TPlacement::Moved})
            for (const auto& change : changes)
                for (bool readBack : {false, true}) {
                    SCOPED_TRACE(std::to_string(form) + " " + placementName(placement)
                                 + (change.from.symmetric ? " common value" : " second value")
                                 + (readBack ? " read back" : ""));
                    const auto shapeForm = TGPExtShapeForm(form);
                    std::unique_ptr<TGPExtPolygons> set = presetAt(shapeForm, change.from);
                    // Taken before the placement, since it has to be the box the user's mirror or
                    // turn referred to; after a turn of 30 degrees it would be another one.
                    const TGPRectF bounds = set->Polygon(0)->Bounds();
                    place(*set, placement);
                    // The bytes are an argument and so are complete before the lambda replaces the
                    // set they come from.
                    if (readBack)
                        readFrom(bytesOf(*set), [&](TReader& r) { set = std::make_unique<TGPExtPolygons>(r, 37); });
                    const std::unique_ptr<TGPExtPolygons> original = presetAt(shapeForm, change.from);
                    place(*original->Polygon(0), placement, bounds);
                    // The expected outline is never re-shaped: it is built at the new values and
                    // then placed once, with the bounds of the old outline.
                    const std::unique_ptr<TGPExtPolygons> wanted = presetAt(shapeForm, change.to);
                    place(*wanted->Polygon(0), placement, bounds);

                    // Entry 1 suits both rows of the table: with the common value the four entries
                    // are equal, and in the other row it is the second value that changes, from 30
                    // to 90.
                    std::invoke(change.change, set->PolygonInfos(), change.to.percent[1]);
                    EXPECT_FALSE(crossesItself(*set->Polygon(0)));
                    EXPECT_TRUE(sameOutline(*set->Polygon(0), *wanted->Polygon(0)));
                    // Going back to the first value must restore the outline, which shows that the
                    // placement does not build up or drift over repeated changes.
                    std::invoke(change.change, set->PolygonInfos(), change.from.percent[1]);
                    EXPECT_FALSE(crossesItself(*set->Polygon(0)));
                    EXPECT_TRUE(sameOutline(*set->Polygon(0), *original->Polygon(0)));
                }
}

// Changing points or parts of a preset makes it a drawn outline: the values no longer re-shape it.
TEST(OutlineSet, AnOutlineWithChangedPointsNoLongerAnswersValueChanges)
{
    const struct {
        const char* name;
        std::function<void(TGPExtPolygon&)> edit;
    } edits[] = {
        {"point moved", [](TGPExtPolygon& p) { p.MovePointTo(1, 0.9f, -0.1f, 0); }},
        {"point added", [](TGPExtPolygon& p) { p.AddPoint(0, P(0.5f, -0.2f), 0); }},
        {"point deleted", [](TGPExtPolygon& p) { p.DelPoint(1, 0); }},
        {"part turned into a curve", [](TGPExtPolygon& p) { p.ChangePartTo(0, pptCurve, 0); }},
        {"part split", [](TGPExtPolygon& p) { p.SplitPart(0, 0.5f, 0); }},
    };
    for (TGPExtShapeForm form : {esfRoundRect, esfRectHKoncav, esfRectKonvex})
        for (const auto& edit : edits) {
            SCOPED_TRACE(std::to_string(int(form)) + " " + edit.name);
            TGPExtPolygons set(form);
            TGPExtPolygon& polygon = *set.Polygon(0);
            edit.edit(polygon);
            // The edit was made on the polygon, yet the set changes its form too, so the two
            // cannot disagree on whether the values still apply.
            EXPECT_EQ(set.ClipForm(), esfUserForm);
            EXPECT_EQ(polygon.ClipForm(), esfUserForm);
            const std::vector<TGPPointF> edited = polygon.Path()->Points();
            set.PolygonInfos().SetAltValue(60);
            // The points are compared exactly, without tolerance, because an outline that is not
            // re-shaped keeps the very same numbers.
            EXPECT_EQ(polygon.Path()->Points(), edited);
        }
}

// The calls on a set forward to its current polygon. With none, the changing calls return without
// effect, the searches give -1 and the type question gives false, so callers need no check of
// their own.
TEST(OutlineSet, DelegatesWithoutACurrentPolygonDoNothing)
{
    TGPExtPolygons set;
    set.AddPoint(0, P(1, 1));
    set.DelPoint(0);
    set.MovePointTo(0, 1, 1);
    set.MoveCtrlPointTo(0, 0, 1, 1);
    set.ChangeCurrentPartTo(pptCurve);
    EXPECT_EQ(set.HitPartIndex(0, 0), -1);
    EXPECT_EQ(set.HitPointIndex(0, 0), -1);
    EXPECT_EQ(set.HitCtrlPtIndex(0, 0, 0), -1);
    EXPECT_EQ(set.HitCurvePartIndex(0, 0, 0), -1);
    EXPECT_FALSE(set.CurrentPartTypeIs(pptLine));

    TGPExtPolygons square(esfRectangle);
    // Selects the part that the calls on the current part work on.
    square.SetPartIdx(2);
    EXPECT_TRUE(square.CurrentPartTypeIs({pptLine}));
    square.ChangeCurrentPartTo(pptBezier3);
    EXPECT_TRUE(square.CurrentPartTypeIs(pptBezier3));
    // Changing a part through the set counts as drawing by hand, just as it does when the polygon
    // is edited directly.
    EXPECT_EQ(square.ClipForm(), esfUserForm);
}

TEST(OutlineSet, KeyboardTargetIsClearedWithItsSet)
{
    {
        TGPExtPolygons set;
        // The target is a plain pointer that outlives the set. Unless the set clears it when it is
        // destroyed, it would point at a dead object after this block.
        KeyboardTarget = &set;
    }
    EXPECT_EQ(KeyboardTarget, nullptr);
}
