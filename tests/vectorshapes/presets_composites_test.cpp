// Preset catalogue: the presets made of several outlines, checked row by row, and their picture sheets.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/presets/presetcatalogue.h"

#include "tests/common/test_support.h"
#include "tests/vectorshapes/presets_test_support.h"
#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <string>
#include <vector>

using namespace presettest;
using namespace shapetest;

namespace {

// The expectations stand apart from the preset rows, so a slip in a row shows up as a difference
// here and not as a silently changed picture.
struct TCompositeCase {
    TGPExtShapeForm form;
    // One entry per polygon in the order of the set; the length is the expected number of
    // polygons.
    std::vector<int> partCounts;
    // Left, top, width and height in the unit square. It is all zero in the rows whose textAllowed
    // is false.
    TGPRectF textRect;
    bool textAllowed;
};

// What each member with a row must build: part counts per polygon, the first polygon's rectangle, the flag.
const std::vector<TCompositeCase>& compositeCases()
{
    // Built on the first call and not changed afterwards, so the pointers that caseOf() hands out
    // stay valid for the whole run.
    static const std::vector<TCompositeCase> cases{
        {esfSternSymbol1, {10, 16}, TGPRectF(0, 0, 0, 0), false},
        {esfSmiley1, {12, 8, 8, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfAusrufeZchn1, {16, 8}, TGPRectF(0.16f, 0.01f, 0.68f, 0.36f), true},
        {esfAusrufeZchn2, {19, 8}, TGPRectF(0.16f, 0.11f, 0.68f, 0.27f), true},
        {esfSprechBlase03, {8, 61}, TGPRectF(0.1f, 0.13f, 0.8f, 0.57f), true},
        {esfSprechBlase04, {61, 8}, TGPRectF(0.1f, 0.13f, 0.8f, 0.57f), true},
        {esfSymbol02, {10, 6, 5}, TGPRectF(0, 0, 0, 0), false},
        {esfRadioAktiv, {7, 6, 8, 10}, TGPRectF(0.37f, 0.02f, 0.26f, 0.24f), true},
        {esfMaennlich, {14, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfWeiblich, {19, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfSchloss, {16, 7}, TGPRectF(0, 0.479f, 1, 0.521f), true},
        {esfBirne, {5, 14}, TGPRectF(0.232f, 0.363f, 0.538f, 0.637f), true},
        {esfWagenrad, {8, 3, 4, 4, 4, 4, 4, 4, 3, 4, 4, 3, 4, 4, 3, 4, 3, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfApfel, {5, 18}, TGPRectF(0.202f, 0.316f, 0.596f, 0.684f), true},
        {esfSanduhr, {12, 3, 3}, TGPRectF(0, 0, 0, 0), false},
        {esfSonne1, {18, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfSonne2, {34, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfKeltischesKreuz, {6, 16, 6, 6, 7}, TGPRectF(0, 0, 0, 0), false},
        {esfBlume05, {22, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfBlume06, {11, 8, 9, 8, 8, 8, 8, 8, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfBlume11, {32, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfFragezeichen, {19, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfWolkeSchnee, {14, 15, 15, 15, 15}, TGPRectF(0.17f, 0.18f, 0.64f, 0.334f), true},
        {esfWolkeRegen, {14, 4, 5, 4, 5}, TGPRectF(0.17f, 0.18f, 0.64f, 0.334f), true},
        {esfWolkeBlitz, {14, 7}, TGPRectF(0.17f, 0.18f, 0.64f, 0.334f), true},
        {esfSiebenRauten, {4, 4, 4, 4, 4, 4, 4}, TGPRectF(0, 0, 0, 0), false},
        {esfAuge, {8, 8, 8}, TGPRectF(0.257f, 0.272f, 0.484f, 0.461f), true},
        {esfHufeisen, {22, 6, 4, 4, 4, 6, 4, 4, 4}, TGPRectF(0, 0, 0, 0), false},
        {esfKirschen, {5, 34}, TGPRectF(0, 0, 0, 0), false},
        {esfAngelhaken, {23, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfAnker, {28, 8}, TGPRectF(0, 0, 0, 0), false},
        {esfBombe, {25, 3, 3, 3, 3, 3, 3, 3}, TGPRectF(0.075f, 0.403f, 0.359f, 0.514f), true},
        {esfPiratensymbol, {17, 15, 41, 5, 5, 9}, TGPRectF(0, 0, 0, 0), false},
        {esfBaum02, {9, 10, 83}, TGPRectF(0.18f, 0.26f, 0.69f, 0.21f), true},
        {esfSymbol01, {45, 7, 25}, TGPRectF(0.17f, 0.49f, 0.62f, 0.22f), true},
        {esfGlobus, {23, 10}, TGPRectF(0.089f, 0.14f, 0.688f, 0.474f), true},
        {esfGlocke, {23, 8}, TGPRectF(0.191f, 0.377f, 0.616f, 0.539f), true},
        {esfSignalhorn, {31, 8}, TGPRectF(0.011f, 0.338f, 0.989f, 0.134f), true},
        {esfSaturn, {12, 14}, TGPRectF(0.213f, 0.131f, 0.58f, 0.483f), true},
        {esfSkandSymbol, {36, 8, 8, 8, 8, 4}, TGPRectF(0, 0, 0, 0), false},
        {esfSteuerrad, {44, 11, 11, 11, 11, 8, 11, 11, 11, 11}, TGPRectF(0, 0, 0, 0), false},
        {esfTropfenStern, {15, 13, 13, 15, 14, 21}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel01, {45, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel02, {45, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel03, {44, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel04, {44, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel05, {40, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel06, {40, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel07, {40, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel08, {40, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel09, {45, 4}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel10, {45, 4}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel11, {45, 4}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel12, {45, 4}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel13, {42, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel14, {42, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel15, {42, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfSchnoerkel16, {42, 6}, TGPRectF(0, 0, 0, 0), false},
        {esfBlume08, {35, 38, 38}, TGPRectF(0, 0, 0, 0), false},
        {esfForm21, {124, 4, 4, 4, 7, 6, 4, 4, 4, 4, 4, 4, 7, 6, 4, 4, 4}, TGPRectF(0, 0, 1, 1), true},
    };
    return cases;
}

// Searches from the front and returns null for a form without a case, which the row tests below
// check for.
const TCompositeCase* caseOf(int form)
{
    for (const TCompositeCase& c : compositeCases())
        if (c.form == form)
            return &c;
    return nullptr;
}

// A composite form without a row is left out here, so loops over this list pass over it in
// silence. EveryCompositeFormHasItsRow is the test that reports it.
std::vector<int> compositesWithRows()
{
    std::vector<int> forms;
    for (int form = 0; form < ShapeFormCount; ++form)
        if (IsCompositeForm(form) && ParsedComposite(form))
            forms.push_back(form);
    return forms;
}

std::string nameOf(int form)
{
    const TParsedComposite* entry = ParsedComposite(form);
    return std::to_string(form) + " " + (entry ? entry->row->name : "?");
}

// Whether the segments ab and cd cross at a point inside both (touching ends do not count).
bool segmentsCross(const TGPPointF& a, const TGPPointF& b, const TGPPointF& c, const TGPPointF& d)
{
    // The sign of the cross product tells on which side of the line pq the point r lies; within
    // 1e-12 of zero it counts as on the line. The products are formed in double because the
    // coordinates are floats and the differences can be tiny.
    const auto side = [](const TGPPointF& p, const TGPPointF& q, const TGPPointF& r) {
        const double v = (double(q.X) - p.X) * (double(r.Y) - p.Y) - (double(q.Y) - p.Y) * (double(r.X) - p.X);
        return v > 1e-12 ? 1 : (v < -1e-12 ? -1 : 0);
    };
    const int d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
    // Both products are negative only when each segment has the ends of the other strictly on
    // opposite sides. For (0, 0)-(1, 1) and (0, 1)-(1, 0) the sides are 1, -1, -1 and 1, so they
    // cross. A shared end gives a 0, which makes its product 0, and outlines may therefore touch.
    return d1 * d2 < 0 && d3 * d4 < 0;
}

bool outlinesCross(const std::vector<TGPPointF>& p, const std::vector<TGPPointF>& q)
{
    // The index after the last wraps to 0, which adds the closing edge. One outline lying wholly
    // inside the other gives false, so nesting is judged by nestingDepth() instead.
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = 0; j < q.size(); ++j)
            if (segmentsCross(p[i], p[(i + 1) % p.size()], q[j], q[(j + 1) % q.size()]))
                return true;
    return false;
}

bool inside(const TGPPointF& point, const std::vector<TGPPointF>& outline)
{
    // A ray runs to the right from the point, and each edge it meets flips the answer. In the unit
    // square (0.5, 0.5) meets only the right edge, one flip, so it is inside.
    bool in = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const TGPPointF& a = outline[i];
        const TGPPointF& b = outline[j];
        // An edge counts only when exactly one of its ends has a Y greater than the point's. A
        // corner at the very height of the point thus keeps the parity right, and a level edge is
        // skipped, so the division by b.Y - a.Y has no zero divisor.
        if ((a.Y > point.Y) != (b.Y > point.Y) && point.X < (b.X - a.X) * (point.Y - a.Y) / (b.Y - a.Y) + a.X)
            in = !in;
    }
    return in;
}

// How many polygons of the set enclose polygon k.
int nestingDepth(const std::vector<std::vector<TGPPointF>>& outlines, size_t k)
{
    // One point of polygon k stands for the whole polygon, which holds only while the outlines do
    // not cross; the test of the rows checks that as well. An outer piece has depth 0, a hole in
    // it 1 and a piece inside that hole 2.
    int depth = 0;
    for (size_t i = 0; i < outlines.size(); ++i)
        if (i != k && inside(outlines[k].front(), outlines[i]))
            ++depth;
    return depth;
}

// The points lie in the unit square, so size is the edge of the picture in pixels; the probe test
// passes 1 and asks in the units of the presets. Each polygon becomes a closed subpath of one
// path, as the fill rule can cut holes only among outlines that are filled together.
QPainterPath painterPathOf(const TGPExtPolygons& set, double size, Qt::FillRule rule)
{
    QPainterPath path;
    path.setFillRule(rule);
    for (int k = 0; k < set.Count(); ++k) {
        const std::vector<TGPPointF> points = drawnPoints(*set.Polygon(k));
        path.moveTo(points.front().X * size, points.front().Y * size);
        for (const TGPPointF& p : points)
            path.lineTo(p.X * size, p.Y * size);
        path.closeSubpath();
    }
    return path;
}

QImage filled(const TGPExtPolygons& set, int size, Qt::FillRule rule)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Without smoothing each pixel is plain black or plain white, which lets the tests compare
    // colours exactly and count the pixels that differ.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(painterPathOf(set, size, rule), Qt::black);
    return image;
}

std::vector<std::vector<TGPPointF>> pointsOfSet(const TGPExtPolygons& set)
{
    std::vector<std::vector<TGPPointF>> points;
    for (int k = 0; k < set.Count(); ++k)
        for (int i = 0; i < set.Polygon(k)->PartCount(); ++i) {
            // The list for a polygon is opened at its first part. The points are gathered part by
            // part and not flattened for drawing, so comparing two sets with == asks for equal
            // points in the same order and not merely for the same picture.
            if (i == 0)
                points.emplace_back();
            for (const TGPPointF& p : pointsOfPart(*set.Polygon(k)->Part(i)))
                points.back().push_back(p);
        }
    return points;
}

} // namespace

TEST(CompositePresets, EveryRowParsesAndNamesACompositeWithACase)
{
    for (const TCompositePresetRow* row : CompositePresetRows()) {
        SCOPED_TRACE(row->name);
        // The row's error text is compared with an empty one, so a failure prints what is wrong in
        // the row.
        EXPECT_EQ(CompositeRowError(*row), "");
        EXPECT_TRUE(IsCompositeForm(row->form));
        EXPECT_NE(caseOf(row->form), nullptr) << "no case for the row";
    }
    // The other direction: a case left behind after its row was removed fails too.
    for (const TCompositeCase& c : compositeCases())
        EXPECT_NE(ParsedComposite(c.form), nullptr) << c.form;
}

TEST(CompositePresets, EveryRowBuildsClosedNestedOutlinesThatFillAlikeUnderBothRules)
{
    for (int form : compositesWithRows()) {
        SCOPED_TRACE(nameOf(form));
        const TCompositeCase* expected = caseOf(form);
        ASSERT_NE(expected, nullptr);
        const TGPExtPolygons set{TGPExtShapeForm(form)};
        ASSERT_EQ(set.Count(), int(expected->partCounts.size()));
        // The current polygon is the last one, so the order of the polygons in a row decides which
        // one it is.
        EXPECT_EQ(set.Current(), set.Polygon(set.Count() - 1));
        EXPECT_FALSE(set.CanDeform());
        EXPECT_EQ(set.TextAllowed(), expected->textAllowed);
        EXPECT_TRUE(near(set.GetInnerRect(), expected->textRect, 1e-6f));
        EXPECT_TRUE(near(set.TextRect(), expected->textRect, 1e-6f));

        std::vector<std::vector<TGPPointF>> outlines;
        for (int k = 0; k < set.Count(); ++k) {
            SCOPED_TRACE("polygon " + std::to_string(k + 1));
            const TGPExtPolygon& polygon = *set.Polygon(k);
            EXPECT_EQ(polygon.PartCount(), expected->partCounts[size_t(k)]);
            EXPECT_EQ(polygon.DeformKind(), edkNone);
            if (k > 0) {
                // Tolerance 0 asks for exact zeros: only the first polygon carries the text
                // rectangle of the set.
                EXPECT_TRUE(near(polygon.InnerRect(), TGPRectF(0, 0, 0, 0), 0));
            }
            for (int i = 0; i < polygon.PartCount(); ++i) {
                const TGPPolyBasisPart& part = *polygon.Part(i);
                // For part 0 the index wraps to the last part, so this one comparison also checks
                // that the outline closes. Adding PartCount() before the remainder keeps the index
                // from going negative.
                const TGPPolyBasisPart& previous = *polygon.Part((i + polygon.PartCount() - 1) % polygon.PartCount());
                EXPECT_TRUE(part.Ps() == previous.Pe()) << "part " << i << " does not begin where the one before ends";
                EXPECT_FALSE(part.Ps() == part.Pe()) << "part " << i << " has no length";
                EXPECT_TRUE(part.PartType() == pptLine || part.PartType() == pptBezier4) << "part " << i;
                // Control points are included. A cubic stays within the hull of its four points,
                // so a part whose points are in the unit square cannot leave it in between.
                for (const TGPPointF& p : pointsOfPart(part))
                    EXPECT_TRUE(p.X >= 0 && p.X <= 1 && p.Y >= 0 && p.Y <= 1) << "part " << i;
            }
            outlines.push_back(drawnPoints(polygon));
        }
        // With b above a, each pair is tried once. The nesting below relies on outlines that do
        // not cross.
        for (size_t a = 0; a < outlines.size(); ++a)
            for (size_t b = a + 1; b < outlines.size(); ++b)
                EXPECT_FALSE(outlinesCross(outlines[a], outlines[b])) << "polygons " << a + 1 << " and " << b + 1;
        // Pieces and polygons inside a hole clockwise on the screen, holes anticlockwise.
        for (size_t k = 0; k < outlines.size(); ++k) {
            // Even depth is filled and odd depth is a hole. A hole running against the piece
            // around it brings the winding number there back to 1 - 1 = 0, and a piece inside the
            // hole raises it to 1 again; odd-even counting gives filled and empty for the same
            // areas.
            const bool even = nestingDepth(outlines, k) % 2 == 0;
            EXPECT_EQ(signedArea(outlines[k]) > 0, even) << "polygon " << k + 1;
        }
        const QImage winding = filled(set, 128, Qt::WindingFill), alternate = filled(set, 128, Qt::OddEvenFill);
        int differing = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                differing += winding.pixel(x, y) != alternate.pixel(x, y);
        // Of the 16384 pixels up to 4 may differ. A hole turned the wrong way would be filled
        // under the winding rule and so differ over its whole area.
        EXPECT_LE(differing, 4);
    }
}

TEST(CompositePresets, BuildingAgainOrWithOtherValuesGivesTheSamePoints)
{
    for (int form : compositesWithRows()) {
        SCOPED_TRACE(nameOf(form));
        const TGPExtPolygons first{TGPExtShapeForm(form)};
        // The settings are changed before the form is added, because composites must take nothing
        // from them: with symmetry off and other values the points have to equal those of a set
        // built with the defaults, without a tolerance.
        TGPExtPolygons other;
        other.PolygonInfos().SetSymetrisch(false);
        other.PolygonInfos().SetAltValue1(0.4f);
        other.PolygonInfos().SetAltValue3(0.1f);
        other.Add(TGPExtShapeForm(form));
        EXPECT_EQ(pointsOfSet(other), pointsOfSet(first));
        // Going through another form shows that nothing of it stays behind when the composite is
        // built again.
        other.SetClipForm(esfRectangle);
        other.SetClipForm(TGPExtShapeForm(form));
        EXPECT_EQ(pointsOfSet(other), pointsOfSet(first));
        EXPECT_EQ(other.ClipForm(), form);
    }
}

TEST(CompositePresets, CasesOfTheMembers)
{
    // The star is cut out of the disc, both under the winding rule and the alternate one.
    const TGPExtPolygons star(esfSternSymbol1);
    // In the 128 pixel picture (64, 64) stands for (0.5, 0.5) and (64, 123) for about (0.5, 0.96).
    for (Qt::FillRule rule : {Qt::WindingFill, Qt::OddEvenFill}) {
        const QImage image = filled(star, 128, rule);
        EXPECT_EQ(image.pixel(64, 64), qRgb(255, 255, 255)) << "star centre";
        EXPECT_EQ(image.pixel(10, 64), qRgb(0, 0, 0)) << "ring";
        EXPECT_EQ(image.pixel(64, 123), qRgb(0, 0, 0)) << "ring below the star";
    }
    EXPECT_EQ(star.Polygon(0)->Part(0)->PartType(), pptLine);
    EXPECT_EQ(star.Polygon(1)->Part(0)->PartType(), pptBezier4);

    // The exclamation marks: the body carries the rectangle, the dot is current and has none.
    const TGPExtPolygons mark(esfAusrufeZchn2);
    EXPECT_EQ(mark.Current(), mark.Polygon(1));
    EXPECT_TRUE(near(mark.Polygon(1)->InnerRect(), TGPRectF(0, 0, 0, 0), 0));
    EXPECT_TRUE(near(mark.Polygon(0)->Part(0)->Ps(), GpPt(0.5f, 0.109f), 0));
    // Indices count from 0 here: of the 19 parts of the body these four are the ones checked to be
    // straight.
    for (int line : {1, 12, 17, 18})
        EXPECT_EQ(mark.Polygon(0)->Part(line)->PartType(), pptLine) << line;
    EXPECT_TRUE(near(mark.Polygon(0)->Part(9)->Pe(), GpPt(0.5f, 0.569f), 0));
    EXPECT_TRUE(near(mark.Polygon(1)->Part(0)->Ps(), GpPt(0.5f, 0.605f), 0));

    // The thought bubbles: the right one's current polygon is the cloud, the left one is its mirror image with
    // the parts run backwards, the small circle exactly, the cloud within 0.001.
    const TGPExtPolygons right(esfSprechBlase03), left(esfSprechBlase04);
    EXPECT_EQ(right.Current(), right.Polygon(1));
    EXPECT_EQ(left.Current(), left.Polygon(1));
    // Part j of the image is compared with part (first - j) of the model, wrapped round; the extra
    // + n is needed because % of a negative number is not positive in C++. With n = 8 and first =
    // 3, part 0 meets 3, part 3 meets 0 and part 4 meets 7. The ASSERT leaves only the lambda, so
    // the calls after it still run.
    const auto expectMirror = [](const TGPExtPolygon& image, const TGPExtPolygon& model, int first, float tolerance) {
        const int n = model.PartCount();
        ASSERT_EQ(image.PartCount(), n);
        for (int j = 0; j < n; ++j) {
            const std::vector<TGPPointF> got = pointsOfPart(*image.Part(j));
            std::vector<TGPPointF> want = pointsOfPart(*model.Part(((first - j) % n + n) % n));
            // A part run backwards swaps its ends and its two control points.
            std::reverse(want.begin(), want.end());
            for (size_t k = 0; k < got.size(); ++k)
                EXPECT_TRUE(near(got[k], mirroredLR(want[k]), tolerance)) << "part " << j << " point " << k;
        }
    };
    // The polygons change places: the cloud of 61 parts comes first in the left bubble and second
    // in the right one, so 0 is compared with 1 and 1 with 0. The part that matches part 0 differs
    // too, 29 for the cloud and 3 for the circle.
    expectMirror(*left.Polygon(0), *right.Polygon(1), 29, 0.0011f);
    expectMirror(*left.Polygon(1), *right.Polygon(0), 3, 1e-6f);
    EXPECT_TRUE(near(right.Polygon(1)->Part(29)->Pe(), GpPt(0, 0.411f), 0));
    EXPECT_TRUE(near(right.Polygon(1)->Part(46)->Pe(), GpPt(0.452f, 0), 0));
    EXPECT_TRUE(near(right.Polygon(1)->Part(48)->Pe(), GpPt(0.578f, 0), 0));

    // The male symbol is its own image under (1 - y, 1 - x), the female one under 1 - x (flattening adds a little).
    const TGPExtPolygons male(esfMaennlich), female(esfWeiblich);
    for (int k = 0; k < 2; ++k) {
        EXPECT_LT(imageDistance(*male.Polygon(k), mirroredAntiDiag), 0.0015) << k;
        EXPECT_LT(imageDistance(*female.Polygon(k), mirroredLR), 0.0015) << k;
    }

    // The daisy alternates from a base: even parts end at bases about 0.13 from the centre, odd at tips about 0.5.
    const TGPExtPolygons daisy(esfBlume11);
    // The 32 parts end in turn at 16 bases and 16 tips. Ranges are enough here: a part too many or
    // too few in between would swap even and odd and fail from there on.
    for (int i = 0; i < daisy.Polygon(0)->PartCount(); ++i) {
        const double r = distance(daisy.Polygon(0)->Part(i)->Pe(), GpPt(0.5f, 0.5f));
        if (i % 2 == 0)
            EXPECT_TRUE(r > 0.12 && r < 0.14) << i << ": " << r;
        else
            EXPECT_TRUE(r > 0.48 && r < 0.53) << i << ": " << r;
    }
    EXPECT_EQ(daisy.Current(), daisy.Polygon(1));

    // The dot flower is nine separate discs: no polygon's points lie inside another.
    const TGPExtPolygons dots(esfBlume06);
    std::vector<std::vector<TGPPointF>> discs;
    for (int k = 0; k < dots.Count(); ++k)
        discs.push_back(drawnPoints(*dots.Polygon(k)));
    // Depth 0 for each disc means there is no hole among them, so by the rule for winding
    // directions the nine run clockwise.
    for (size_t k = 0; k < discs.size(); ++k)
        EXPECT_EQ(nestingDepth(discs, k), 0) << k;
}

TEST(CompositePresets, CasesOfTheSecondTable)
{
    // The question mark's hook closes at (1, 0.222), where it starts.
    const TGPExtPolygons question(esfFragezeichen);
    const TGPExtPolygon& hook = *question.Polygon(0);
    // Tolerance 0 on both lines: the end of the last part and the start of the first have to be
    // the same point, not just near each other.
    EXPECT_TRUE(near(hook.Part(hook.PartCount() - 1)->Pe(), GpPt(1, 0.222f), 0));
    EXPECT_TRUE(near(hook.Part(0)->Ps(), GpPt(1, 0.222f), 0));

    // The raindrops hold no line part; the lower ones are the upper ones moved.
    const TGPExtPolygons rain(esfWolkeRegen);
    for (int k = 1; k < rain.Count(); ++k)
        for (int i = 0; i < rain.Polygon(k)->PartCount(); ++i)
            EXPECT_EQ(rain.Polygon(k)->Part(i)->PartType(), pptBezier4) << k << " " << i;
    // Polygons 1 and 2 are the upper drops and 3 and 4 the lower ones, so k + 2 is the partner: 4
    // parts in one pair and 5 in the other. The tolerance lets a coordinate differ by a
    // thousandth.
    for (int k : {1, 2}) {
        const std::vector<TGPPointF> upper = drawnPoints(*rain.Polygon(k)), lower = drawnPoints(*rain.Polygon(k + 2));
        ASSERT_EQ(upper.size(), lower.size());
        for (size_t i = 0; i < upper.size(); ++i)
            EXPECT_TRUE(near(lower[i], GpPt(upper[i].X - 0.133f, upper[i].Y + 0.194f), 0.0011f)) << k << " " << i;
    }

    // The bomb's sparks are three lines each, ending at their first point.
    const TGPExtPolygons bomb(esfBombe);
    ASSERT_EQ(bomb.Count(), 8);
    for (int k = 1; k < 8; ++k) {
        const TGPExtPolygon& spark = *bomb.Polygon(k);
        ASSERT_EQ(spark.PartCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(spark.Part(i)->PartType(), pptLine);
        EXPECT_TRUE(spark.Part(2)->Pe() == spark.Part(0)->Ps());
    }

    // The ornamental heart: the stem's tip and the heart's notch, with a gap between them.
    const TGPExtPolygons heart(esfSymbol01);
    // The two points lie on one vertical, x = 0.525, and the gap is 0.489 - 0.447 = 0.042 high.
    // The probe (0.525, 0.468) further down sits in the middle of it and must be empty.
    EXPECT_TRUE(near(heart.Polygon(0)->Part(21)->Pe(), GpPt(0.525f, 0.447f), 0));
    EXPECT_TRUE(near(heart.Polygon(2)->Part(0)->Pe(), GpPt(0.525f, 0.489f), 0));

    // The tree's ground runs along the bottom edge; the gaps come first and hold the rectangle.
    const TGPExtPolygons tree(esfBaum02);
    // The line runs from right to left along y = 1, which fits an outline that is clockwise on the
    // screen.
    EXPECT_TRUE(near(tree.Polygon(2)->Part(25)->Ps(), GpPt(0.91f, 1), 0));
    EXPECT_TRUE(near(tree.Polygon(2)->Part(25)->Pe(), GpPt(0.113f, 1), 0));

    // The eye's outline is its own mirror image.
    const TGPExtPolygons eye(esfAuge);
    EXPECT_LT(imageDistance(*eye.Polygon(0), mirroredLR), 0.0015);

    // The globe's text rectangle, scaled into an inner rectangle, and its standard flag.
    const TGPExtPolygons globe(esfGlobus);
    EXPECT_TRUE(globe.StandardTR());
    // Position and size are fractions of the given rectangle: 10 + 0.089 * 100 = 18.9, 20 + 0.14 *
    // 50 = 27, 0.688 * 100 = 68.8 and 0.474 * 50 = 23.7.
    EXPECT_TRUE(near(globe.GetTextRect(TGPRectF(10, 20, 100, 50)), TGPRectF(18.9f, 27, 68.8f, 23.7f), 1e-4f));

    // The looped square's central square is four lines; the steering wheel's axle hole eight cubics.
    const TGPExtPolygons looped(esfSkandSymbol), wheel(esfSteuerrad);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(looped.Polygon(5)->Part(i)->PartType(), pptLine);
    EXPECT_EQ(wheel.Polygon(5)->PartCount(), 8);
    EXPECT_TRUE(near(wheel.Polygon(0)->Part(0)->Ps(), GpPt(0.481f, 0.903f), 0.0011f));
}

namespace {

// How a derived outline is traced compared with its model: the same way, fully reversed, or
// reversed with the last part left in last place. Reversing a mirror image keeps the winding
// direction, which a mirror alone would turn round.
enum class TTrace { Same, Backwards, BackwardsKeepLast };

// Part j of the derived polygon against its source part of the model, every point through the transform; parts
// in skip (numbered from 1, of the derived polygon) are left out. Returns how many points lie off.
template <typename Transform>
int pointsOffTheImage(const TGPExtPolygon& derived, const TGPExtPolygon& model, Transform transform, TTrace trace,
                      float tolerance, std::vector<int> skip = {})
{
    const int n = model.PartCount();
    // A count of points cannot be -1, so an outline with another number of parts fails against any
    // expected count.
    if (derived.PartCount() != n)
        return -1;
    int off = 0;
    for (int j = 0; j < n; ++j) {
        if (std::find(skip.begin(), skip.end(), j + 1) != skip.end())
            continue;
        int source = j;
        // With 45 parts Backwards pairs 0 with 44 and 44 with 0. BackwardsKeepLast pairs 0 with
        // 43, 43 with 0 and 44 with itself, for scrolls whose closing line stays the last part.
        if (trace == TTrace::Backwards)
            source = n - 1 - j;
        else if (trace == TTrace::BackwardsKeepLast)
            source = j == n - 1 ? n - 1 : n - 2 - j;
        std::vector<TGPPointF> want = pointsOfPart(*model.Part(source));
        if (trace != TTrace::Same)
            std::reverse(want.begin(), want.end());
        const std::vector<TGPPointF> got = pointsOfPart(*derived.Part(j));
        if (got.size() != want.size())
            return -1;
        for (size_t k = 0; k < got.size(); ++k)
            off += !near(got[k], transform(want[k]), tolerance);
    }
    return off;
}

} // namespace

TEST(CompositePresets, FlourishesAreImagesOfTheFirstOfTheirFour)
{
    // With coordinates in thousandths, Exact counts a point that is off by one thousandth, while
    // Within lets one thousandth pass and stops at two.
    constexpr float Exact = 0.00051f, Within = 0.00151f;
    struct TRelation {
        TGPExtShapeForm derived, model;
        TGPPointF (*transform)(const TGPPointF&);
        TTrace trace;
        int scrollOff, openingOff; // points that differ by the named thousandth
    };
    // A model can itself be derived: 8 is checked against 7 and 7 against 5. Where the last two
    // numbers are above 0, that many points miss the exact image, and the test expects them to.
    const TRelation relations[] = {
        {esfSchnoerkel02, esfSchnoerkel01, mirroredLR, TTrace::BackwardsKeepLast, 3, 1},
        {esfSchnoerkel04, esfSchnoerkel03, mirroredLR, TTrace::BackwardsKeepLast, 1, 0},
        {esfSchnoerkel06, esfSchnoerkel05, mirroredLR, TTrace::Backwards, 0, 0},
        {esfSchnoerkel07, esfSchnoerkel05, turnedHalf, TTrace::Same, 0, 0},
        {esfSchnoerkel08, esfSchnoerkel07, mirroredLR, TTrace::Backwards, 2, 0},
        {esfSchnoerkel11, esfSchnoerkel09, turnedHalf, TTrace::Same, 0, 0},
        {esfSchnoerkel14, esfSchnoerkel13, mirroredLR, TTrace::Backwards, 0, 0},
        {esfSchnoerkel16, esfSchnoerkel15, mirroredLR, TTrace::Backwards, 0, 0},
    };
    for (const TRelation& r : relations) {
        SCOPED_TRACE(nameOf(r.derived));
        const TGPExtPolygons derived(r.derived), model(r.model);
        // The number of misses is checked exactly, so a change that removes a miss fails just like
        // one that adds a miss; the next line then holds the scroll's misses to a thousandth.
        EXPECT_EQ(pointsOffTheImage(*derived.Polygon(0), *model.Polygon(0), r.transform, r.trace, Exact), r.scrollOff);
        EXPECT_EQ(pointsOffTheImage(*derived.Polygon(0), *model.Polygon(0), r.transform, r.trace, Within), 0);
        EXPECT_EQ(pointsOffTheImage(*derived.Polygon(1), *model.Polygon(1), r.transform, r.trace, Exact), r.openingOff);
    }
    // Ten and twelve: the scroll backwards but its closing line last, the lens fully backwards.
    using TTransform = TGPPointF (*)(const TGPPointF&);
    for (auto [form, transform] : {std::pair<TGPExtShapeForm, TTransform>{esfSchnoerkel10, mirroredLR},
                                   std::pair<TGPExtShapeForm, TTransform>{esfSchnoerkel12, mirroredTB}}) {
        const TGPExtPolygons derived(form), model(esfSchnoerkel09);
        EXPECT_EQ(
            pointsOffTheImage(*derived.Polygon(0), *model.Polygon(0), transform, TTrace::BackwardsKeepLast, Exact), 0);
        EXPECT_EQ(pointsOffTheImage(*derived.Polygon(1), *model.Polygon(1), transform, TTrace::Backwards, Exact), 0);
    }
    // Eight is also five mirrored top to bottom, within a thousandth; sixteen thirteen's, but for one control point.
    const TGPExtPolygons five(esfSchnoerkel05), eight(esfSchnoerkel08), thirteen(esfSchnoerkel13),
        fifteen(esfSchnoerkel15), sixteen(esfSchnoerkel16);
    // A half turn takes (x, y) to (1 - x, 1 - y), and the left-right mirror of 7 then gives (x, 1
    // - y), which is the top-bottom mirror of 5. The tolerance is the wider one because 8 misses
    // the exact image of 7 at two points.
    EXPECT_EQ(pointsOffTheImage(*eight.Polygon(0), *five.Polygon(0), mirroredTB, TTrace::Backwards, Within), 0);
    EXPECT_EQ(pointsOffTheImage(*fifteen.Polygon(0), *thirteen.Polygon(0), turnedHalf, TTrace::Same, Within, {9}), 0);
    // Part 34 of sixteen is the partner of part 9: run backwards through 42 parts, index 33 meets
    // 42 - 1 - 33 = 8. Both are left out as a whole, and the control point that differs is checked
    // by value below.
    EXPECT_EQ(pointsOffTheImage(*sixteen.Polygon(0), *thirteen.Polygon(0), mirroredTB, TTrace::Backwards, Within, {34}),
              0);
    // Index 1 in part 9 of fifteen answers to index 2 in part 34 of sixteen, because the direction
    // is reversed, and 1 - 0.524 = 0.476 under the mirror. Y stays 0.352.
    const TGPPolyBasisPart& part9 = *fifteen.Polygon(0)->Part(8);
    EXPECT_TRUE(near(pointsOfPart(part9)[1], GpPt(0.524f, 0.352f), 0));
    EXPECT_TRUE(near(pointsOfPart(*sixteen.Polygon(0)->Part(33))[2], GpPt(0.476f, 0.352f), 0));

    // Three is one turned, parts 19 and 20 joined into one; its opening closes 0.003 higher.
    const TGPExtPolygons one(esfSchnoerkel01), three(esfSchnoerkel03);
    const TGPExtPolygon &scroll1 = *one.Polygon(0), &scroll3 = *three.Polygon(0);
    ASSERT_EQ(scroll3.PartCount(), 44);
    int off = 0;
    // Before the joined part the indices agree; after it the model is one ahead, so 17 meets 17
    // and 19 meets 20. Index 18 is left out, and its end is checked by value below.
    for (int k = 0; k < 44; ++k) {
        if (k == 18)
            continue;
        const std::vector<TGPPointF> got = pointsOfPart(*scroll3.Part(k)),
                                     want = pointsOfPart(*scroll1.Part(k < 18 ? k : k + 1));
        for (size_t i = 0; i < got.size(); ++i)
            off += !near(got[i], turnedHalf(want[i]), Exact);
    }
    EXPECT_EQ(off, 3); // SP1 of part 31, 0.002 lower; the end of part 43 a thousandth to the left
    EXPECT_TRUE(near(scroll3.Part(18)->Pe(), GpPt(0.722f, 0.086f), 0));
    EXPECT_TRUE(near(three.Polygon(1)->Part(4)->Pe(), GpPt(0.358f, 0.519f), 0));

    // The line parts of the masters where the Parts place them.
    const struct {
        TGPExtShapeForm form;
        // Counted from 1. The list for the second scroll follows from the first: run backwards
        // with the last part kept, part p of 45 becomes 45 - p, so 1, 3 and 11 become 44, 42 and
        // 34, while 45 stays.
        std::vector<int> lines;
        TGPPointF start;
    } lines[] = {
        {esfSchnoerkel01, {1, 3, 11, 18, 25, 26, 38, 45}, GpPt(1, 0)},
        {esfSchnoerkel02, {7, 19, 20, 27, 34, 42, 44, 45}, GpPt(0.078f, 0)},
        {esfSchnoerkel03, {1, 3, 11, 18, 24, 25, 37, 44}, GpPt(0, 1)},
        {esfSchnoerkel04, {7, 19, 20, 26, 33, 41, 43, 44}, GpPt(0.923f, 1)},
        {esfSchnoerkel05, {1, 14, 24, 33}, GpPt(0.764f, 0.686f)},
        {esfSchnoerkel06, {8, 17, 27, 40}, GpPt(0.236f, 0.686f)},
        {esfSchnoerkel09, {1, 4, 11, 18, 24, 25, 37, 45}, GpPt(1, 0)},
        {esfSchnoerkel10, {8, 20, 21, 27, 34, 41, 44, 45}, GpPt(0.104f, 0)},
        {esfSchnoerkel13, {1, 15, 25, 35}, GpPt(0.763f, 0.659f)},
    };
    for (const auto& member : lines) {
        SCOPED_TRACE(nameOf(member.form));
        const TGPExtPolygons set(member.form);
        const TGPExtPolygon& scroll = *set.Polygon(0);
        EXPECT_TRUE(near(scroll.Part(0)->Ps(), member.start, 0));
        std::vector<int> found;
        for (int i = 0; i < scroll.PartCount(); ++i)
            if (scroll.Part(i)->PartType() == pptLine)
                found.push_back(i + 1);
        // The whole list is compared, so a line turned into a curve fails just like a curve turned
        // into a line.
        EXPECT_EQ(found, member.lines);
        EXPECT_EQ(set.Current(), set.Polygon(1));
    }
}

TEST(CompositePresets, TheOutlinedFlowerAndTheMedallionSetTheirTextAsMended)
{
    // The outlined flower has no text even where the set held a preset with text before.
    TGPExtPolygons set(esfAusrufeZchn1);
    // Had the set no text at this point, the checks after the change of form would prove nothing.
    ASSERT_TRUE(set.TextAllowed());
    set.SetClipForm(esfBlume08);
    ASSERT_EQ(set.Count(), 3);
    EXPECT_FALSE(set.TextAllowed());
    EXPECT_TRUE(near(set.GetInnerRect(), TGPRectF(0, 0, 0, 0), 0));
    EXPECT_EQ(set.Current(), set.Polygon(2));

    // The medallion computes its rectangle: without edge lists that is the whole square, and text is allowed.
    const TGPExtPolygons medallion(esfForm21);
    EXPECT_TRUE(medallion.TextAllowed());
    EXPECT_TRUE(near(medallion.GetInnerRect(), TGPRectF(0, 0, 1, 1), 0));
    int parts = 0;
    for (int k = 0; k < medallion.Count(); ++k)
        parts += medallion.Polygon(k)->PartCount();
    // The sum of the part counts in the medallion's case: 124 for the rim and 74 for the other 16
    // polygons.
    EXPECT_EQ(parts, 198);
    const TGPExtPolygon& rim = *medallion.Polygon(0);
    // These lines come in pairs half the rim's 124 parts apart, 26 + 62 = 88 and 27 + 62 = 89, and
    // the pairs are half turns of each other: (0.499, 0.129) answers to (0.501, 0.871) and (0.506,
    // 0.129) to (0.494, 0.871).
    for (int i : {26, 27, 88, 89})
        EXPECT_EQ(rim.Part(i)->PartType(), pptLine) << i;
    EXPECT_TRUE(near(rim.Part(88)->Ps(), GpPt(0.499f, 0.129f), 0));
    EXPECT_TRUE(near(rim.Part(89)->Pe(), GpPt(0.506f, 0.129f), 0));
    EXPECT_TRUE(near(rim.Part(26)->Ps(), GpPt(0.501f, 0.871f), 0));
    EXPECT_TRUE(near(rim.Part(27)->Pe(), GpPt(0.494f, 0.871f), 0));
}

TEST(CompositePresets, TheOutlinedFlowerIsABandAGapAndAnInnerFlower)
{
    const TGPExtPolygons set(esfBlume08);
    ASSERT_EQ(set.Count(), 3);
    const struct {
        // Counted from 0, unlike the lists of the flourishes.
        std::vector<int> lines;
        TGPRectF extent; // left, top, width, height
    } expected[] = {
        {{24}, TGPRectF(0.007f, 0.006f, 0.993f, 0.992f)},
        {{12, 18}, TGPRectF(0.023f, 0.024f, 0.963f, 0.959f)},
        {{10, 19, 25}, TGPRectF(0.059f, 0.072f, 0.877f, 0.864f)},
    };
    std::vector<std::vector<TGPPointF>> outlines;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("polygon " + std::to_string(k + 1));
        const TGPExtPolygon& polygon = *set.Polygon(k);
        std::vector<int> lines;
        for (int i = 0; i < polygon.PartCount(); ++i)
            if (polygon.Part(i)->PartType() == pptLine)
                lines.push_back(i);
        EXPECT_EQ(lines, expected[k].lines);
        outlines.push_back(drawnPoints(polygon));
        const TGPRectF extent = extentOf(outlines.back());
        // On failure the message prints left, top, right and bottom, whereas the expected
        // rectangle holds width and height.
        EXPECT_TRUE(near(extent, expected[k].extent, 0.002f))
            << extent.X << ", " << extent.Y << ", " << extent.X + extent.Width << ", " << extent.Y + extent.Height;
    }

    // The band between the outer and the inner edge, and the gap between the band and the inner flower, keep their
    // widths all round: no thin spot, no crossing, no bulge.
    const auto widths = [](const std::vector<TGPPointF>& inner, const std::vector<TGPPointF>& outer) {
        // The distance is taken from the points of the inner outline to the edges of the outer
        // one, so both extremes are found at inner points. The lower bound below catches a thin
        // spot and the upper one a bulge.
        double least = 1, most = 0;
        for (const TGPPointF& p : inner) {
            const double d = distanceToPolyline(p, outer);
            least = std::min(least, d);
            most = std::max(most, d);
        }
        return std::pair{least, most};
    };
    // In the picture below, 480 pixels wide, the limits let the band be 5.5 to 24.7 pixels thick
    // and the gap 12.2 to 27.6.
    const auto [bandLeast, bandMost] = widths(outlines[1], outlines[0]);
    EXPECT_GE(bandLeast, 0.0115);
    EXPECT_LE(bandMost, 0.0515);
    const auto [gapLeast, gapMost] = widths(outlines[2], outlines[1]);
    EXPECT_GE(gapLeast, 0.0255);
    EXPECT_LE(gapMost, 0.0575);

    // The picture: the flower filled as the shape field fills it, each outline drawn over it in its own colour.
    constexpr int Size = 480;
    QImage image(Size, Size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(painterPathOf(set, Size, Qt::WindingFill), QColor(190, 190, 190));
    const QColor colours[] = {Qt::blue, QColor(0, 150, 0), QColor(200, 100, 0)};
    for (int k = 0; k < 3; ++k) {
        painter.setPen(QPen(colours[k], 1.5));
        QPolygonF line;
        for (const TGPPointF& p : outlines[size_t(k)])
            line << QPointF(p.X * Size, p.Y * Size);
        painter.drawPolygon(line);
    }
    // The painter has to be finished before the image is saved.
    painter.end();
    EXPECT_TRUE(fwktest::savePng(image, QStringLiteral("presets-blume08.png")));
}

TEST(CompositePresets, ProbePointsFilledOrEmptyUnderBothRules)
{
    // Points are in the unit square, with y growing downwards. Many shapes have a filled probe
    // beside an empty one: the steering wheel is empty at its centre, where the axle hole is, and
    // filled at (0.5, 0.62) and (0.5, 0.3). Such a shape would fail if it came out solid or blank.
    const struct {
        TGPExtShapeForm form;
        double x, y;
        bool filled;
    } probes[] = {
        {esfSonne1, 0.5, 0.516, false},
        {esfSonne1, 0.5, 0.79, false},
        {esfSonne1, 0.5, 0.1, true},
        {esfSonne1, 0.5, 0.84, true},
        {esfSonne2, 0.497, 0.499, false},
        {esfSonne2, 0.97, 0.51, true},
        {esfSanduhr, 0.75, 0.5, false},
        {esfSanduhr, 0.25, 0.5, false},
        {esfSanduhr, 0.5, 0.5, true},
        {esfSanduhr, 0.5, 0.05, true},
        {esfSmiley1, 0.308, 0.397, false},
        {esfSmiley1, 0.5, 0.78, false},
        {esfSmiley1, 0.5, 0.55, true},
        {esfSymbol02, 0.7, 0.58, false},
        {esfSymbol02, 0.3, 0.58, false},
        {esfSymbol02, 0.5, 0.3, true},
        {esfRadioAktiv, 0.5, 0.54, true},
        {esfRadioAktiv, 0.5, 0.42, false},
        {esfRadioAktiv, 0.5, 0.2, true},
        {esfKeltischesKreuz, 0.5, 0.3835, true},
        {esfKeltischesKreuz, 0.5, 0.9, true},
        {esfKeltischesKreuz, 0.05, 0.38, true},
        {esfKeltischesKreuz, 0.65, 0.48, false},
        {esfKeltischesKreuz, 0.35, 0.48, false},
        {esfKeltischesKreuz, 0.35, 0.28, false},
        {esfKeltischesKreuz, 0.65, 0.28, false},
        {esfKeltischesKreuz, 0.2, 0.2, false},
        {esfSprechBlase03, 0.5, 0.4, true},
        {esfSprechBlase03, 0.924, 0.937, true},
        {esfSprechBlase03, 0.95, 0.75, false},
        {esfSprechBlase04, 0.076, 0.937, true},
        {esfSprechBlase04, 0.05, 0.75, false},
        {esfMaennlich, 0.383, 0.617, false},
        {esfMaennlich, 0.95, 0.05, true},
        {esfMaennlich, 0.05, 0.617, true},
        {esfWeiblich, 0.5, 0.334, false},
        {esfWeiblich, 0.5, 0.95, true},
        {esfWeiblich, 0.1, 0.95, false},
        {esfWagenrad, 0.5, 0.5, false},
        {esfWagenrad, 0.75, 0.45, false},
        {esfWagenrad, 0.7, 0.5, true},
        {esfWagenrad, 0.5, 0.05, true},
        {esfWagenrad, 0.5, 0.41, true},
        {esfSchloss, 0.5, 0.3, false},
        {esfSchloss, 0.5, 0.05, true},
        {esfSchloss, 0.5, 0.7, true},
        {esfSchloss, 0.05, 0.3, false},
        {esfApfel, 0.5, 0.6, true},
        {esfApfel, 0.5, 0.3, false},
        {esfApfel, 0.58, 0.12, true},
        {esfBirne, 0.5, 0.7, true},
        {esfBirne, 0.5, 0.248, false},
        {esfBirne, 0.05, 0.3, false},
        {esfBlume05, 0.5, 0.508, false},
        {esfBlume05, 0.5, 0.2, true},
        {esfBlume05, 0.5, 0.95, false},
        {esfBlume06, 0.5, 0.5, true},
        {esfBlume06, 0.5, 0.31, false},
        {esfBlume06, 0.28, 0.2, true},
        {esfBlume06, 0.88, 0.56, true},
        {esfBlume11, 0.5, 0.5, false},
        {esfBlume11, 0.5, 0.36, true},
        {esfAusrufeZchn1, 0.5, 0.59, false},
        {esfAusrufeZchn1, 0.5, 0.8, true},
        {esfSymbol01, 0.54, 0.12, false},
        {esfSymbol01, 0.525, 0.468, false},
        {esfSymbol01, 0.45, 0.6, true},
        {esfSymbol01, 0.52, 0.03, true},
        {esfBaum02, 0.4, 0.62, false},
        {esfBaum02, 0.65, 0.55, false},
        {esfBaum02, 0.5, 0.3, true},
        {esfBaum02, 0.5, 0.85, true},
        {esfBaum02, 0.3, 0.85, false},
        {esfAuge, 0.8, 0.5, false},
        {esfAuge, 0.2, 0.5, false},
        {esfAuge, 0.5, 0.5, true},
        {esfAuge, 0.96, 0.5, true},
        {esfHufeisen, 0.905, 0.46, false},
        {esfHufeisen, 0.095, 0.46, false},
        {esfHufeisen, 0.5, 0.5, false},
        {esfHufeisen, 0.5, 0.9, true},
        {esfKirschen, 0.78, 0.78, true},
        {esfKirschen, 0.22, 0.8, true},
        {esfKirschen, 0.75, 0.2, true},
        {esfKirschen, 0.3, 0.4, false},
        {esfAngelhaken, 0.763, 0.138, false},
        {esfAngelhaken, 0.76, 0.5, true},
        {esfAngelhaken, 0.423, 0.95, true},
        {esfAnker, 0.5, 0.134, false},
        {esfAnker, 0.5, 0.6, true},
        {esfAnker, 0.3, 0.6, false},
        {esfBombe, 0.26, 0.66, true},
        {esfBombe, 0.7, 0.1, false},
        {esfBombe, 0.68, 0.54, true},
        {esfPiratensymbol, 0.356, 0.3, false},
        {esfPiratensymbol, 0.65, 0.3, false},
        {esfPiratensymbol, 0.501, 0.4, false},
        {esfPiratensymbol, 0.5, 0.15, true},
        {esfPiratensymbol, 0.5, 0.515, false},
        {esfPiratensymbol, 0.5, 0.57, true},
        {esfFragezeichen, 0.5, 0.889, true},
        {esfFragezeichen, 0.5, 0.72, false},
        {esfFragezeichen, 0.5, 0.222, false},
        {esfFragezeichen, 0.5, 0.05, true},
        {esfWolkeSchnee, 0.5, 0.3, true},
        {esfWolkeSchnee, 0.5, 0.6, false},
        {esfWolkeRegen, 0.59, 0.76, true},
        {esfWolkeRegen, 0.59, 0.6, false},
        {esfWolkeBlitz, 0.45, 0.62, true},
        {esfSiebenRauten, 0.327, 0.23, true},
        {esfSiebenRauten, 0.5, 0.5, true},
        {esfSiebenRauten, 0.5, 0.1, false},
        {esfSteuerrad, 0.5, 0.5, false},
        {esfSteuerrad, 0.3, 0.4, false},
        {esfSteuerrad, 0.5, 0.62, true},
        {esfSteuerrad, 0.5, 0.05, true},
        {esfSteuerrad, 0.18, 0.18, true},
        {esfSteuerrad, 0.5, 0.3, true},
        {esfSkandSymbol, 0.5, 0.5, false},
        {esfSkandSymbol, 0.8, 0.2, false},
        {esfSkandSymbol, 0.2, 0.8, false},
        {esfSkandSymbol, 0.5, 0.2, false},
        {esfSkandSymbol, 0.65, 0.35, true},
        {esfSkandSymbol, 0.5, 0.35, true},
        {esfGlobus, 0.44, 0.4, true},
        {esfGlobus, 0.975, 0.4, true},
        {esfGlobus, 0.88, 0.4, false},
        {esfGlobus, 0.455, 0.9, true},
        {esfGlobus, 0.6, 0.97, true},
        {esfGlocke, 0.4995, 0.142, false},
        {esfGlocke, 0.5, 0.6, true},
        {esfGlocke, 0.5, 0.97, true},
        {esfGlocke, 0.1, 0.5, false},
        {esfSignalhorn, 0.615, 0.668, false},
        {esfSignalhorn, 0.15, 0.4, true},
        {esfSignalhorn, 0.9, 0.4, true},
        {esfSignalhorn, 0.615, 0.95, true},
        {esfSaturn, 0.5, 0.3, true},
        {esfSaturn, 0.5, 0.75, false},
        {esfSaturn, 0.5, 0.81, true},
        {esfSaturn, 0.015, 0.5, true},
        {esfSaturn, 0.1, 0.2, false},
        {esfTropfenStern, 0.5, 0.5, false},
        {esfSchnoerkel01, 0.7, 0.35, false},
        {esfSchnoerkel01, 0.95, 0.1, true},
        {esfSchnoerkel03, 0.3, 0.65, false},
        {esfSchnoerkel05, 0.87, 0.58, false},
        {esfSchnoerkel05, 0.95, 0.5, true},
        {esfSchnoerkel07, 0.13, 0.42, false},
        {esfSchnoerkel07, 0.05, 0.5, true},
        {esfSchnoerkel09, 0.72, 0.25, false},
        {esfSchnoerkel13, 0.87, 0.58, false},
        {esfBlume08, 0.5, 0.5, true},
        {esfBlume08, 0.993, 0.53, true},
        {esfBlume08, 0.96, 0.53, false},
        {esfBlume08, 0.8, 0.52, true},
        {esfForm21, 0.5, 0.5, true},
        {esfForm21, 0.25, 0.962, true},
        {esfForm21, 0.03, 0.03, false},
    };
    for (const auto& probe : probes) {
        const TGPExtPolygons set(probe.form);
        // Size 1 leaves the points unscaled. contains() applies the fill rule of the path, so
        // nothing is drawn and no pixel grid can swallow a narrow gap.
        for (Qt::FillRule rule : {Qt::WindingFill, Qt::OddEvenFill})
            EXPECT_EQ(painterPathOf(set, 1, rule).contains(QPointF(probe.x, probe.y)), probe.filled)
                << probe.form << " at (" << probe.x << ", " << probe.y << ")";
    }
}

TEST(CompositePresets, ASinglePolygonGivenACompositeFormBuildsTheRectangle)
{
    // A single polygon has room for one outline only, so a form made of several falls back to four
    // lines round the unit square, beginning at the top left and running clockwise on the screen.
    const TGPExtPolygon polygon(nullptr, esfSternSymbol1, 0, 0, 0, 0);
    ASSERT_EQ(polygon.PartCount(), 4);
    const TGPPointF corners[] = {GpPt(0, 0), GpPt(1, 0), GpPt(1, 1), GpPt(0, 1)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(polygon.Part(i)->PartType(), pptLine);
        EXPECT_TRUE(near(polygon.Part(i)->Ps(), corners[i], 0)) << i;
    }
}

TEST(CompositePresets, EveryCompositeFormHasItsRow)
{
    int composites = 0;
    for (int form = 0; form < ShapeFormCount; ++form) {
        if (!IsCompositeForm(form))
            continue;
        ++composites;
        EXPECT_NE(ParsedComposite(form), nullptr) << form;
        const TGPExtPolygons set{TGPExtShapeForm(form)};
        EXPECT_GE(set.Count(), 2) << form;
    }
    // A new composite preset needs a row in the table, a case in compositeCases() and both of
    // these counts raised.
    EXPECT_EQ(composites, 60);
    EXPECT_EQ(CompositePresetRows().size(), 60u);
}

namespace {

// Each composite filled small and large, every polygon outlined in its own colour (holes dashed), the
// text rectangle in red; or, with rules, filled under the winding rule beside the alternate one.
void writeCompositeSheet(const QString& fileName, bool rules)
{
    const std::vector<int> forms = compositesWithRows();
    constexpr int Columns = 4, CellW = 240, CellH = 200;
    // Rounds up to whole rows: 60 forms give (60 + 3) / 4 = 15 and 61 would give 16. At least one
    // row is kept, as an image without height would be null and could not be painted on.
    const int rows = std::max(1, (int(forms.size()) + Columns - 1) / Columns);
    QImage sheet(Columns * CellW, rows * CellH, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[] = {Qt::blue,     QColor(0, 150, 0),  QColor(200, 120, 0), Qt::magenta,
                                     Qt::darkCyan, QColor(120, 60, 0), Qt::darkYellow,      Qt::darkMagenta};
    for (size_t n = 0; n < forms.size(); ++n) {
        const int form = forms[n];
        // Integer division gives the row: n = 5 lands in column 1 and row 1, at (240, 200).
        const QPointF cell((int(n) % Columns) * CellW, (int(n) / Columns) * CellH);
        const TGPExtPolygons set{TGPExtShapeForm(form)};
        painter.setPen(Qt::black);
        painter.drawText(cell + QPointF(6, 14), QString::fromStdString(nameOf(form)));
        if (rules) {
            // The second picture starts at 8 + 116 = 124 and ends at 124 + 108 = 232, within the
            // cell's 240.
            for (int side = 0; side < 2; ++side) {
                painter.save();
                painter.translate(cell + QPointF(8 + side * 116, 24));
                painter.fillPath(painterPathOf(set, 108, side == 0 ? Qt::WindingFill : Qt::OddEvenFill), Qt::black);
                painter.restore();
            }
            continue;
        }
        // The translation is undone by restore, so the next picture is again placed from the
        // corner of the cell. The small one takes 6 to 54 across and the large one 66 to 226.
        painter.save();
        painter.translate(cell + QPointF(6, 24));
        painter.fillPath(painterPathOf(set, 48, Qt::WindingFill), Qt::black);
        painter.restore();
        painter.save();
        painter.translate(cell + QPointF(66, 24));
        painter.fillPath(painterPathOf(set, 160, Qt::WindingFill), QColor(210, 210, 210));
        // The outlines are collected before the first is drawn, since the depth of one polygon
        // depends on the others, including later ones.
        std::vector<std::vector<TGPPointF>> outlines;
        for (int k = 0; k < set.Count(); ++k)
            outlines.push_back(drawnPoints(*set.Polygon(k)));
        for (int k = 0; k < set.Count(); ++k) {
            // The colours start again at the ninth polygon; esfWagenrad with its 18 uses two of
            // them three times.
            QPen pen(colours[k % 8], 1.5);
            if (nestingDepth(outlines, size_t(k)) % 2 == 1)
                pen.setStyle(Qt::DashLine);
            painter.setPen(pen);
            QPolygonF line;
            for (const TGPPointF& p : outlines[size_t(k)])
                line << QPointF(p.X * 160, p.Y * 160);
            painter.drawPolygon(line);
        }
        // The text rectangle is in the unit square too, so it takes the same factor 160 as the
        // outlines.
        const TGPRectF text = set.GetInnerRect();
        painter.setPen(QPen(Qt::red, 1));
        painter.drawRect(QRectF(text.X * 160, text.Y * 160, text.Width * 160, text.Height * 160));
        painter.restore();
    }
    painter.end();
    EXPECT_TRUE(fwktest::savePng(sheet, fileName));
}

} // namespace

TEST(CompositePresets, CompositeSheetsAreWrittenWithBothFillRules)
{
    writeCompositeSheet(QStringLiteral("presets-composites.png"), false);
    writeCompositeSheet(QStringLiteral("presets-composites-fill-rules.png"), true);
}
