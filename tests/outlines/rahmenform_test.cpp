// Frame form: inner and outer paths by containment and area, form dispatch, bulge room and the stream.
#include "outlines/frames/rahmenform.h"

#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"
#include "outlines/frames/shapeformen.h"

#include "tests/common/test_support.h"
#include "tests/outlines/outlines_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

using namespace outlinetest;
using fwktest::hex;

namespace {

// A form of the given type with default parameters, the hexagon flag last.
QByteArray formBytes(int form, bool alt6Eck)
{
    // The tests below patch this record by position: index 3 holds the corner count and index 14
    // the sign byte of the rotation, so a field put in earlier would shift both. The hexagon flag
    // is exactly the last byte, which lets a record without it be made by cutting off one byte.
    return hex("02") + QByteArray(1, char(form)) + hex("02 05") + kFloat0 + kFloat50 + kFloat02 + hex("09 02 19")
           + hex("09 09 09 09 09") + kFloat50 + kFloat50 + kFloat100 + kFloat50 + kFloat0 + kFloat50 + kFloat0
           + (alt6Eck ? hex("09") : hex("08"));
}

// One run of the band test; offset serves as both the outer and the inner offset.
struct BandCase {
    TFormTyp form;
    float offset;
};

} // namespace

class FormBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(FormBands, InnerLiesInsideTheFormAndTheFormInsideTheOuter)
{
    const BandCase c = GetParam();
    TFormBasis basis;
    TRahmenForm form(&basis, c.form);
    const TGPRectF rect(10, 10, 200, 160);
    // Passing one rectangle twice and one offset twice centres the band on the form, so inner and
    // outer path can be judged against the same shape. The results are stored in basis, not in the
    // form itself.
    form.CreateFormPaths(rect, rect, c.offset, c.offset);
    const TGPGraphicsPath& shape = *basis.FormPath();
    const TGPGraphicsPath& inner = *basis.InnerPath();
    const TGPGraphicsPath& outer = *basis.OuterPath();
    // An empty inner path would pass pathInside, as there would be no point to test, so both paths
    // must have points before anything else is checked.
    ASSERT_GT(inner.GetPointCount(), 2);
    ASSERT_GT(outer.GetPointCount(), 2);
    EXPECT_TRUE(pathInside(inner, shape));
    EXPECT_TRUE(pathInside(shape, outer));
    // pathInside tolerates 0.3 and would accept three equal paths. The strict order of the areas
    // demands a real band on both sides.
    const double aInner = coveredArea(inner), aForm = coveredArea(shape), aOuter = coveredArea(outer);
    EXPECT_LT(aInner, aForm);
    EXPECT_LT(aForm, aOuter);
    // The band reaches half the offset to each side; at sharp points the joins may cut it short.
    TGPRectF b, fb;
    outer.GetBounds(b);
    shape.GetBounds(fb);
    EXPECT_LT(b.X, fb.X);
    EXPECT_GT(b.Width, fb.Width);
    // The ellipse has no corners to be cut short, so its reach can be checked by number: an offset
    // of 8 must move the left edge 4 further left, give or take 0.5.
    if (c.form == ftEllipse) {
        EXPECT_NEAR(b.X, fb.X - c.offset / 2, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, FormBands,
                         ::testing::Values(BandCase{ftEllipse, 2}, BandCase{ftEllipse, 8}, BandCase{ftEllipse, 20},
                                           BandCase{ftSternPoly, 2}, BandCase{ftSternPoly, 6},
                                           BandCase{ftSternKonkav, 4}, BandCase{ftKreuz1, 3}, BandCase{ftKreuz2, 6},
                                           BandCase{ftKreuz3, 12}, BandCase{ftKissen, 6}),
                         [](const ::testing::TestParamInfo<BandCase>& info) {
                             // Test names must be unique within the suite. The offset is cut to a
                             // whole number here, so offsets 2 and 2.5 of one form would clash.
                             return "Form" + std::to_string(int(info.param.form)) + "Offset"
                                    + std::to_string(int(info.param.offset));
                         });

TEST(RahmenForm, ChristmasStarInnerPathHasNoSpurs)
{
    // The small points between the big ones left shallow spurs on the inner path, each between two
    // sharp inward corners; the clean path turns inwards nowhere sharply.
    auto sharpInwardCorners = [](const TGPGraphicsPath& path) {
        // The raw points are taken as one closed polygon, with the modulo joining the last point
        // to the first. Curves are not flattened, so control points would count as corners too.
        const auto& p = path.Points();
        const size_t n = p.size();
        // The sum is twice the signed area. Only its sign matters: it tells the direction of the
        // outline, so that the inward test below works for either winding.
        double orientation = 0;
        for (size_t i = 0; i < n; ++i)
            orientation += double(p[i].X) * p[(i + 1) % n].Y - double(p[(i + 1) % n].X) * p[i].Y;
        int count = 0;
        for (size_t i = 0; i < n; ++i) {
            const TGPPointF a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            const double abX = b.X - a.X, abY = b.Y - a.Y, bcX = c.X - b.X, bcY = c.Y - b.Y;
            const bool inward = (abX * bcY - abY * bcX) * orientation < 0;
            // This is the cosine of the angle between the two sides meeting at b, -1 for a
            // straight run. The limit of -0.7 is about 134 degrees: an inward right angle (0)
            // counts, an inward bend of 150 degrees (-0.87) does not. Two equal neighbouring
            // points give a zero cross product, so they are not inward and never count.
            const double cosSides = -(abX * bcX + abY * bcY) / (std::hypot(abX, abY) * std::hypot(bcX, bcY));
            if (inward && cosSides > -0.7)
                ++count;
        }
        return count;
    };
    for (const TGPRectF& rect : {TGPRectF(25, 25, 120, 110), TGPRectF(10, 10, 160, 140)})
        for (float band : {12.0f, 16.0f}) {
            TRahmenInfos set{ftSternWeihn};
            set.Form().CreateFormPaths(rect, rect, band, band);
            const TGPGraphicsPath& inner = *set.GetInnerPath();
            // A path without points has no sharp corners either, so the count of zero below means
            // something only once the path is known to be there.
            ASSERT_GT(inner.GetPointCount(), 10);
            EXPECT_EQ(sharpInwardCorners(inner), 0) << rect.Width << " band " << band;
            EXPECT_TRUE(pathInside(inner, *set.GetFormPath()));
            // A path could also lose its spurs by shrinking to a small core. It must keep more
            // than 30 percent of the form's area.
            EXPECT_GT(coveredArea(inner), 0.3 * coveredArea(*set.GetFormPath()));
        }
}

TEST(RahmenForm, BandWithoutHoleLeavesTheInnerPathEmpty)
{
    TFormBasis basis;
    TRahmenForm form(&basis, ftEllipse);
    // Half of the inner offset, 25, is more than the ellipse's radius of 10, so the band covers
    // the whole middle and no hole is left.
    form.CreateFormPaths(TGPRectF(0, 0, 20, 20), TGPRectF(0, 0, 20, 20), 0, 50);
    EXPECT_EQ(basis.InnerPath()->GetPointCount(), 0);
    // A zero offset copies the form.
    EXPECT_EQ(basis.OuterPath()->Points(), basis.FormPath()->Points());
}

TEST(RahmenForm, RectangleFormPathsAreRectangles)
{
    TFormBasis basis;
    TRahmenForm form(&basis, ftRechteck);
    // The two rectangles differ so that the results show which one each path comes from. The outer
    // path follows the first rectangle, the form path the second. The inner path is the first one
    // moved in by the full 5 on each side: 0 + 5 = 5 and 100 - 5 = 95.
    form.CreateFormPaths(TGPRectF(0, 0, 100, 50), TGPRectF(2, 2, 96, 46), 0, 5);
    EXPECT_TRUE(samePoints(basis.OuterPath()->Points(), {P(0, 0), P(100, 0), P(100, 50), P(0, 50)}));
    EXPECT_TRUE(samePoints(basis.InnerPath()->Points(), {P(5, 5), P(95, 5), P(95, 45), P(5, 45)}));
    EXPECT_TRUE(samePoints(basis.FormPath()->Points(), {P(2, 2), P(98, 2), P(98, 48), P(2, 48)}));
}

TEST(RahmenForm, FormsWithoutOutlineAppendNothing)
{
    TFormBasis basis;
    // 25, 99 and -1 lie outside the range walked by the second loop. They are cast to the enum to
    // show that a number without a form gives an empty path as well.
    for (int f : {int(ftErhTafel), int(ftVertTafel), int(ftDiagStreifen), 25, 99, -1}) {
        TRahmenForm form(&basis, TFormTyp(f));
        TGPGraphicsPath path;
        form.CreateFormPath(&path, TGPRectF(0, 0, 100, 100), TGPRectF(0, 0, 100, 100));
        EXPECT_EQ(path.GetPointCount(), 0) << f;
    }
    // Every form with an outline appends a closed figure.
    for (int f = ftRechteck; f <= ftZylinder; ++f) {
        // These are the same three forms that the first loop expects to stay empty.
        if (f == ftErhTafel || f == ftVertTafel || f == ftDiagStreifen)
            continue;
        TRahmenForm form(&basis, TFormTyp(f));
        TGPGraphicsPath path;
        form.CreateFormPath(&path, TGPRectF(0, 0, 100, 100), TGPRectF(0, 0, 100, 100));
        EXPECT_GT(path.GetPointCount(), 2) << f;
    }
}

TEST(RahmenForm, ChangesVoidTheParentPathsAndEqualValuesDoNot)
{
    TFormBasis basis;
    TRahmenForm form(&basis, ftEllipse);
    // GetFormPath builds the path and keeps it in basis, while FormPath only looks at what is kept
    // and gives null after a change. The path must be built again before each change below, or the
    // null would merely be left over from the previous one.
    basis.GetFormPath();
    form.SetForm(ftEllipse);
    form.SetAlt6EckForm(false);
    EXPECT_NE(basis.FormPath(), nullptr);
    form.SetForm(ftStern);
    EXPECT_EQ(basis.FormPath(), nullptr);
    basis.GetFormPath();
    form.Rundungen().SetRundungA(7);
    EXPECT_EQ(basis.FormPath(), nullptr);
    basis.GetFormPath();
    // The source has no parent, so a holder that still reported to it after the copy could not
    // void the paths of basis.
    TRahmenForm other(nullptr, ftKissen);
    form.Copy(other);
    EXPECT_EQ(basis.FormPath(), nullptr);
    // The copied holders keep reporting to this form, not to the source.
    basis.GetFormPath();
    form.Buchtungen().SetBuchtungR(3);
    EXPECT_EQ(basis.FormPath(), nullptr);
    EXPECT_EQ(form.Form(), ftKissen);
}

TEST(RahmenForm, HexagonsOldAndNew)
{
    TFormBasis basis;
    TRahmenForm form(&basis, ftSechseckH);
    TGPGraphicsPath regular;
    form.CreateFormPath(&regular, TGPRectF(0, 0, 200, 100), TGPRectF(0, 0, 200, 100));
    EXPECT_TRUE(near(regular.Points()[1], PolarPoint(100, 50, 100, 50, 240)));

    // A stream of version 35 knows only the 45-degree hexagons.
    TFileVersionGuard guard(0, 35);
    // The record is cut by its last byte, the hexagon flag, because version 35 does not store it.
    // readAll would fail if the reader left bytes over. The flag must come out true although none
    // was read.
    readAll(formBytes(ftSechseckH, false).left(formBytes(ftSechseckH, false).size() - 1),
            [&](TReader& r) { form.Read(r); });
    EXPECT_TRUE(form.Alt6EckForm());
    TGPGraphicsPath old;
    form.CreateFormPath(&old, TGPRectF(0, 0, 200, 100), TGPRectF(0, 0, 200, 100));
    // Each slant falls 50, half the height, and at 45 degrees also runs 50 sideways. The
    // horizontal sides therefore go from 50 to 150.
    EXPECT_TRUE(samePoints(old.Points(), {P(0, 50), P(50, 0), P(150, 0), P(200, 50), P(150, 100), P(50, 100)}));
    form.SetForm(ftSechseckV);
    TGPGraphicsPath oldV;
    form.CreateFormPath(&oldV, TGPRectF(0, 0, 200, 100), TGPRectF(0, 0, 200, 100));
    // Upright, half the width is 100 but only 50 of height is there for each slant. The slants
    // meet at mid-height and the vertical sides shrink to nothing, so repeated corners are dropped
    // before comparing with the diamond.
    EXPECT_TRUE(samePoints(distinctPoints(oldV.Points()), {P(100, 0), P(200, 50), P(100, 100), P(0, 50)}));
}

TEST(RahmenForm, StreamIsByteExactInTheCurrentVersion)
{
    TFileVersionGuard guard(0, 37);
    TRahmenForm form(nullptr, ftEllipse);
    // Both sides are compared as spaced hex so that a failure shows the differing byte.
    EXPECT_EQ(written(form).toHex(' '), formBytes(ftEllipse, false).toHex(' '));

    // The target starts with another form and without the flag, so both values checked below must
    // come from the stream.
    TRahmenForm read(nullptr, ftRechteck);
    const QByteArray stored = formBytes(ftKissen, true);
    readAll(stored, [&](TReader& r) { read.Read(r); });
    EXPECT_EQ(read.Form(), ftKissen);
    EXPECT_TRUE(read.Alt6EckForm());
    EXPECT_EQ(written(read), stored);
}

TEST(RahmenForm, FormsKeepingTheStartingValuesShareThemUntilOneChanges)
{
    TFileVersionGuard guard(0, 37);
    // Made, read from a record of the starting values and copied: one set of each kind for all of them.
    TFormBasis madeBasis, readBasis, copyBasis;
    TRahmenForm made(&madeBasis, ftKissen);
    TRahmenForm read(&readBasis, ftRechteck);
    const QByteArray stored = formBytes(ftKissen, false);
    readAll(stored, [&](TReader& r) { read.Read(r); });
    TRahmenForm copy(&copyBasis, made);
    // The tuple holds addresses, so equality means the same objects and not just equal values. The
    // const parameter picks the const accessors; the others are the ones through which a form's
    // values are changed.
    const auto sets = [](const TRahmenForm& form) {
        return std::make_tuple(&form.FormInfos(), &form.Rundungen(), &form.Buchtungen());
    };
    EXPECT_EQ(sets(std::as_const(read)), sets(std::as_const(made)));
    EXPECT_EQ(sets(std::as_const(copy)), sets(std::as_const(made)));

    // A change to one form's bulges, corners and roundings leaves the others' values and records as they were,
    // and still voids that form's paths.
    copyBasis.GetFormPath();
    // One value in each of the three sets is changed, since sharing has to end for each kind
    // separately.
    copy.Buchtungen().SetBuchtungO(120);
    copy.FormInfos().SetEcken(9);
    copy.Rundungen().SetRundungA(7);
    EXPECT_EQ(copyBasis.FormPath(), nullptr);
    EXPECT_NE(&std::as_const(copy).Buchtungen(), &std::as_const(made).Buchtungen());
    EXPECT_EQ(std::as_const(made).Buchtungen().BuchtungO(), 50);
    EXPECT_EQ(std::as_const(read).FormInfos().Ecken(), 5);
    EXPECT_EQ(std::as_const(read).Rundungen().RundungA(), 50);
    EXPECT_EQ(written(made), stored);
    EXPECT_EQ(written(read), stored);
    // Reading the changed record into a new form shows that values differing from the starting
    // ones are stored and not replaced by the shared set.
    TRahmenForm back(nullptr, ftRechteck);
    readAll(written(copy), [&](TReader& r) { back.Read(r); });
    EXPECT_EQ(std::as_const(back).Buchtungen().BuchtungO(), 120);
    EXPECT_EQ(std::as_const(back).FormInfos().Ecken(), 9);
    EXPECT_EQ(written(back), written(copy));

    // The changed form paints its own bulge, the others the starting one.
    const TGPRectF rect(0, 0, 200, 100);
    EXPECT_NE(made.DeflateRect(rect).Y, copy.DeflateRect(rect).Y);
    EXPECT_EQ(made.DeflateRect(rect).Y, read.DeflateRect(rect).Y);

    // A form that has sets of its own keeps them when it takes another's values (a form panel may hold them).
    const TRundungenInfos* own = &copy.Rundungen();
    copy.Copy(made);
    EXPECT_EQ(&copy.Rundungen(), own);
    // The address stayed the same, but the record now equals that of made, so the values were
    // taken over into the existing sets.
    EXPECT_EQ(written(copy), stored);

    // A rotation stored as -0 is not the starting 0: it is written back as it came.
    QByteArray negativeZero = stored;
    negativeZero[14] = char(0x80); // the sign of the rotation's exponent
    TRahmenForm signed0(nullptr, ftRechteck);
    readAll(negativeZero, [&](TReader& r) { signed0.Read(r); });
    // 0 and -0 compare equal as floats. Deciding by == alone whether the starting set fits would
    // write a plain 0 and lose the sign byte, hence the comparison of whole records.
    EXPECT_EQ(written(signed0).toHex(' '), negativeZero.toHex(' '));
}

TEST(RahmenForm, CornerCountBelowThreeIsRaisedWhenSet)
{
    TFormBasis basis;
    TRahmenForm form(&basis, ftPolygon);
    // Zero and a negative count both end at 3, and 7 passes unchanged.
    form.FormInfos().SetEcken(0);
    EXPECT_EQ(form.FormInfos().Ecken(), 3);
    form.FormInfos().SetEcken(-5);
    EXPECT_EQ(form.FormInfos().Ecken(), 3);
    form.FormInfos().SetEcken(7);
    EXPECT_EQ(form.FormInfos().Ecken(), 7);
}

TEST(RahmenForm, CornerCountBelowThreeIsRaisedWhenRead)
{
    TFileVersionGuard guard(0, 37);
    QByteArray stored = formBytes(ftPolygon, false);
    stored[3] = 0; // Ecken 0
    TRahmenForm form(nullptr, ftRechteck);
    // The raised count must not disturb the reading of the fields after it: readAll still expects
    // the whole record to be used.
    readAll(stored, [&](TReader& r) { form.Read(r); });
    EXPECT_EQ(form.FormInfos().Ecken(), 3);
}

TEST(RahmenForm, DeflateRectAndDeltas)
{
    TRahmenInfos own(ftKissen);
    TBuchtungenInfos& b = own.Form().Buchtungen();
    b.SetBuchtungO(-20);
    b.SetBuchtungR(0);
    b.SetBuchtungU(0);
    b.SetBuchtungL(10);
    const TGPRectF rect(0, 0, 100, 80);
    // The size of a bulge counts here, not its sign: -20 at the top moves Y to 20 and 10 at the
    // left moves X to 10. What remains is 100 - 10 = 90 wide and 80 - 20 = 60 high.
    EXPECT_EQ(own.Form().DeflateRect(rect), TGPRectF(10, 20, 90, 60));

    b.SetBuchtungO(50);
    TRahmenInfos inner(ftKissen);
    // The own top bulge is 50. An inner bulge of 30 leaves 50 - 30 = 20, an inner one of -30 takes
    // nothing off and leaves 50, and one of 60 would give -10 but ends at 0.
    for (const auto& [innerO, expected] : {std::pair{30.0f, 20.0f}, {-30.0f, 50.0f}, {60.0f, 0.0f}}) {
        inner.Form().Buchtungen().SetBuchtungO(innerO);
        EXPECT_EQ(own.Form().DeltaO(&inner), expected) << innerO;
    }
    // With an inner cushion an own form without bulges leaves the rectangle.
    TRahmenInfos ellipse(ftEllipse);
    EXPECT_EQ(ellipse.Form().DeflateRect(rect, &inner), rect);

    // Facing sides bulging against each other leave the depth of the inward one.
    TRahmenInfos neighbour(ftKissen);
    neighbour.Form().Buchtungen().SetBuchtungU(-15);
    // The own top, still 50 from above, faces the neighbour's bottom side. Its -15 gives a gap of
    // 15, while +15 gives none.
    EXPECT_EQ(own.Form().GapTop(&neighbour), 15);
    neighbour.Form().Buchtungen().SetBuchtungU(15);
    EXPECT_EQ(own.Form().GapTop(&neighbour), 0);
}

TEST(RahmenForm, ParallelogramAndTrapeziumSlantByTheirValue)
{
    TRahmenForm form(nullptr, ftParallel);
    form.FormInfos().SetDrehung(90);
    form.FormInfos().SetRelValue(100);
    const TGPRectF rect(0, 0, 100, 60);
    TGPGraphicsPath parallel;
    form.CreateFormPath(&parallel, rect, rect);
    // At an angle of 90 with the full value of 100 the slant vanishes and the parallelogram fills
    // the rectangle.
    EXPECT_TRUE(samePoints(parallel.Points(), {P(0, 0), P(100, 0), P(100, 60), P(0, 60)}));

    form.SetForm(ftTrapez);
    form.FormInfos().SetDrehung(0);
    form.FormInfos().SetRelValue(50);
    TGPGraphicsPath trapez;
    form.CreateFormPath(&trapez, rect, rect);
    // With a value of 50 the top side is half of the width of 100, centred from 25 to 75. The
    // outline starts at the bottom left, unlike the parallelogram's.
    EXPECT_TRUE(samePoints(trapez.Points(), {P(0, 60), P(25, 0), P(75, 0), P(100, 60)}));

    // Quadrants are centred on the multiples of 90 and do not begin there, so 316 belongs to 0
    // just as 45 does. Negative angles count round the circle: -90 gives the same as 270. The
    // halfway angles 45, 135 and -45 pin down which side a tie falls on.
    for (const auto& [angle, quadrant] : {std::pair{0.0f, 0},
                                          {45.0f, 0},
                                          {90.0f, 1},
                                          {135.0f, 1},
                                          {180.0f, 2},
                                          {-180.0f, 2},
                                          {270.0f, 3},
                                          {-90.0f, 3},
                                          {-45.0f, 0},
                                          {316.0f, 0}})
        EXPECT_EQ(AngleQuadrant(angle), quadrant) << angle;
}
