// Presets 318-437: stars, flowers, speech bubbles, crosses, sickles, lens forms, candle, suns and galaxies.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/presets/presetcatalogue.h"

#include "tests/vectorshapes/presets_test_support.h"
#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <cmath>
#include <set>

using namespace shapetest;
using namespace presettest;

namespace {

// Expected coordinates are written as doubles and narrowed to float here, because a stored float
// 0.3f is not equal to the double 0.3. Sums such as 0.05 - double(0.0552284f) are worked out in
// double and rounded once, at this cast, which matters for comparisons made without a tolerance.
TGPPointF At(double x, double y)
{
    return GpPt(float(x), float(y));
}

// Measures straight from start to end. That is the true length of a line part, but just the chord
// of a cubic one, so the tests call it on parts already known to be lines.
double partLength(const TGPPolyBasisPart& part)
{
    return std::hypot(part.Pe().X - part.Ps().X, part.Pe().Y - part.Ps().Y);
}

// Collects zero-based part indices. Comparing the set with a literal set checks the number of
// lines and their positions in one step, and an empty set means that no part is a line.
std::set<int> lineParts(const TGPExtPolygon& polygon)
{
    std::set<int> lines;
    for (int i = 0; i < polygon.PartCount(); ++i)
        if (polygon.Part(i)->PartType() == pptLine)
            lines.insert(i);
    return lines;
}

// Every point, control points included.
TGPRectF boxOfAllPoints(const TGPExtPolygon& polygon)
{
    std::vector<TGPPointF> points;
    for (int i = 0; i < polygon.PartCount(); ++i)
        for (const TGPPointF& p : pointsOfPart(*polygon.Part(i)))
            points.push_back(p);
    return extentOf(points);
}

// Looks at end points alone. The start of part 0 is therefore found only if some part ends there,
// as the last part of a closed outline does. The point must match without a tolerance.
bool hasEndPoint(const TGPExtPolygon& polygon, const TGPPointF& p)
{
    for (int i = 0; i < polygon.PartCount(); ++i)
        if (polygon.Part(i)->Pe() == p)
            return true;
    return false;
}

// Part (i + shift) of the outline is part i under the transform, all the way round.
template <typename Transform>
int partsNotTurnedOnto(const TGPExtPolygon& polygon, int shift, Transform transform, float tolerance)
{
    // Returns the number of misses instead of a yes or no, so that a test can pin a known number
    // of exceptions. An outline without parts would give 0, which is why callers assert the part
    // count first.
    const int n = polygon.PartCount();
    int misses = 0;
    // The index wraps at the end of the outline: with 116 parts and a shift of 29, part 100 is
    // compared with part 129 % 116 = 13.
    for (int i = 0; i < n; ++i)
        if (!isImageOf(*polygon.Part((i + shift) % n), *polygon.Part(i), transform, tolerance))
            ++misses;
    return misses;
}

} // namespace

TEST(DecorativePresets, NoPartHasZeroLengthOrRepeatsItsPredecessor)
{
    for (const TPresetRow* row : PresetRows()) {
        // Rows whose form number lies below esfStern101 are skipped, so this test starts at that
        // number and runs to the end of the catalogue.
        if (row->form < esfStern101)
            continue;
        SCOPED_TRACE(row->name);
        const auto polygon = built(row->form);
        for (int i = 0; i < polygon->PartCount(); ++i) {
            const auto points = pointsOfPart(*polygon->Part(i));
            // A part fails only if all its points coincide. For a line that means start equals
            // end; a cubic that returns to its start still passes as long as a control point lies
            // elsewhere.
            bool allSame = true;
            for (const TGPPointF& p : points)
                allSame = allSame && p == points.front();
            EXPECT_FALSE(allSame) << "part " << i;
            // Part 0 has no predecessor to compare with. The comparison covers the full point
            // lists in order, so a part that runs back along the one before it does not count as a
            // repeat.
            if (i > 0) {
                EXPECT_NE(points, pointsOfPart(*polygon->Part(i - 1))) << "part " << i;
            }
        }
    }
}

TEST(DecorativePresets, StarsKeepTheirStatedPoints)
{
    // The outline repeats every six parts under a quarter turn, which takes (x, y) to (1 - y, x).
    // Part 0 runs from (0.3, 0.3) to (0.3, 0.05); turned, that is (0.7, 0.3) to (0.95, 0.3), the
    // points expected of part 6. The text area is the square between the inner corners at 0.3 and
    // 0.7.
    const auto s109 = built(esfStern109);
    ASSERT_EQ(s109->PartCount(), 24);
    EXPECT_EQ(lineParts(*s109).size(), 24u);
    EXPECT_EQ(s109->Part(0)->Ps(), At(0.3, 0.3));
    EXPECT_EQ(s109->Part(0)->Pe(), At(0.3, 0.05));
    EXPECT_EQ(s109->Part(6)->Ps(), At(0.7, 0.3));
    EXPECT_EQ(s109->Part(6)->Pe(), At(0.95, 0.3));
    EXPECT_EQ(s109->Part(23)->Ps(), At(0.05, 0.3));
    EXPECT_TRUE(near(s109->InnerRect(), TGPRectF(0.3f, 0.3f, 0.4f, 0.4f), 1e-6f));

    // The tips sit at 0.502 and 0.498 rather than at 0.5, so this star is slightly off centre and
    // its points must not be rounded to the middle.
    const auto s111 = built(esfStern111);
    ASSERT_EQ(s111->PartCount(), 8);
    EXPECT_TRUE(lineParts(*s111).empty());
    EXPECT_EQ(s111->Part(0)->Ps(), At(1, 0.5));
    EXPECT_EQ(s111->Part(1)->Pe(), At(0.502, 1));
    EXPECT_EQ(s111->Part(3)->Pe(), At(0, 0.498));
    EXPECT_EQ(s111->Part(5)->Pe(), At(0.502, 0));

    // The top and bottom points stay 0.024 away from the sides: 0.976 and 0.024 add up to 1.
    const auto s112 = built(esfStern112);
    EXPECT_EQ(s112->Part(3)->Pe(), At(0.5, 0.976));
    EXPECT_EQ(s112->Part(11)->Pe(), At(0.5, 0.024));
    EXPECT_TRUE(hasEndPoint(*built(esfStern116), At(1, 1)));
    EXPECT_TRUE(hasEndPoint(*built(esfStern117), At(0, 1)));

    // The tiny lines are parts of their own.
    const struct {
        int form, parts, line;
        double length;
    } tiny[] = {{esfStern103, 73, 14, 0.003}, {esfStern104, 57, 20, 0.009}};
    // Comparing with a set of one index proves that the short line is the polygon's sole line
    // part. Its length is a difference of rounded floats, so it gets a tolerance of 1e-6, far
    // below the 0.003 being measured.
    for (const auto& t : tiny) {
        const auto polygon = built(t.form);
        ASSERT_EQ(polygon->PartCount(), t.parts);
        EXPECT_EQ(lineParts(*polygon), std::set<int>{t.line});
        EXPECT_NEAR(partLength(*polygon->Part(t.line)), t.length, 1e-6);
    }
    EXPECT_EQ(built(esfStern103)->Part(14)->Ps(), At(0.323, 0.506));
    EXPECT_EQ(built(esfStern104)->Part(20)->Pe(), At(0.487, 0.466));
    for (int form : {esfStern102, esfStern104})
        EXPECT_TRUE(near(built(form)->InnerRect(), TGPRectF(0, 0, 1, 1), 0)) << form;

    // The mirrored members mirror point for point, with text areas of their own.
    expectImage(esfStern107, esfStern106, mirroredLR);
    expectImage(esfStern117, esfStern116, mirroredLR);
    EXPECT_TRUE(near(built(esfStern107)->InnerRect(), TGPRectF(0.202f, 0.303f, 0.494f, 0.452f), 1e-6f));
    EXPECT_TRUE(near(built(esfStern117)->InnerRect(), TGPRectF(0.338f, 0.377f, 0.229f, 0.336f), 1e-6f));
}

TEST(DecorativePresets, FlowersKeepTheirStructure)
{
    const auto b03 = built(esfBlume03);
    ASSERT_EQ(b03->PartCount(), 64);
    EXPECT_TRUE(lineParts(*b03).empty());
    EXPECT_TRUE(near(b03->InnerRect(), TGPRectF(0, 0, 1, 1), 0));

    // One line across each notch, then eight cubic parts around a petal.
    const auto b02 = built(esfBlume02);
    // 45 parts are five groups of 1 + 8, which puts the lines at the multiples of 9.
    ASSERT_EQ(b02->PartCount(), 45);
    EXPECT_EQ(lineParts(*b02), (std::set<int>{0, 9, 18, 27, 36}));

    const auto b07 = built(esfBlume07);
    // The margins differ from side to side, 0.003 on the left and 0.007 on the right. They are
    // limits and not expected values. The loop below adds that no part ends on a side of the unit
    // square.
    const TGPRectF e = extentOf(drawnPoints(*b07));
    EXPECT_TRUE(e.X >= 0.003f && e.Right() <= 0.993f && e.Y >= 0.001f && e.Bottom() <= 0.995f)
        << e.X << "," << e.Y << " " << e.Right() << "," << e.Bottom();
    for (int i = 0; i < b07->PartCount(); ++i) {
        const TGPPointF& p = b07->Part(i)->Pe();
        EXPECT_TRUE(p.X > 0 && p.X < 1 && p.Y > 0 && p.Y < 1) << i;
    }

    const auto b12 = built(esfBlume12);
    ASSERT_EQ(b12->PartCount(), 42);
    EXPECT_EQ(lineParts(*b12).size(), 6u);
    // One of the six lines is a cut of 0.003 on the left side, running upwards from y 0.494 to
    // 0.491. Start and end are both compared, so a line in the opposite direction would not be
    // accepted.
    bool blunt = false;
    for (int i : lineParts(*b12))
        blunt = blunt || (b12->Part(i)->Ps() == At(0, 0.494) && b12->Part(i)->Pe() == At(0, 0.491));
    EXPECT_TRUE(blunt);
    // Built by CalcInnerRect over empty edge lists: the whole square.
    for (int form : {esfBlume07, esfBlume09, esfBlume10, esfBlume12, esfBlume13})
        EXPECT_TRUE(near(built(form)->InnerRect(), TGPRectF(0, 0, 1, 1), 0)) << form;
}

TEST(DecorativePresets, SpeechBubblesHoldTheTextInTheBody)
{
    // The text area spans the full width from the top down to h, the fraction of the height given
    // for the form. The two members of a mirrored pair share one value, since a left-right mirror
    // leaves heights alone.
    const struct {
        int form;
        float h;
    } bubbles[] = {{esfSprechBlase07, 0.681f}, {esfSprechBlase08, 0.681f}, {esfSprechBlase09, 0.709f},
                   {esfSprechBlase10, 0.709f}, {esfSprechBlase11, 0.738f}, {esfSprechBlase12, 0.738f},
                   {esfSprechBlase13, 0.635f}, {esfSprechBlase14, 0.635f}, {esfSprechBlase15, 0.637f},
                   {esfSprechBlase16, 0.637f}};
    for (const auto& b : bubbles)
        EXPECT_TRUE(near(built(b.form)->InnerRect(), TGPRectF(0, 0, 1, b.h), 0)) << b.form;
    // The steps of two rely on consecutive form numbers: pair 0 compares 08 with 07 and pair 3
    // compares 14 with 13. The loop stops there, before 15 and 16.
    for (int pair = 0; pair < 4; ++pair)
        expectImage(esfSprechBlase08 + 2 * pair, esfSprechBlase07 + 2 * pair, mirroredLR);
    // 391 is drawn on its own: its body ends at 0.627, 0.01 above its text area's bottom.
    const auto b16 = built(esfSprechBlase16);
    // End points at y 1 are left out of the maximum, as they would otherwise hide the lower edge
    // of the body. What remains is the lowest end point above the bottom side.
    float bodyBottom = 0;
    for (int i = 0; i < b16->PartCount(); ++i)
        if (b16->Part(i)->Pe().Y < 1)
            bodyBottom = std::max(bodyBottom, b16->Part(i)->Pe().Y);
    EXPECT_EQ(bodyBottom, 0.627f);
    EXPECT_EQ(b16->Part(4)->Pe(), At(0.788, 0.627));
    EXPECT_EQ(built(esfSprechBlase11)->Part(12)->Ps(), At(0.836, 0.74));
}

TEST(DecorativePresets, CrossesAsStated)
{
    const auto k06 = built(esfKreuz06);
    ASSERT_EQ(k06->PartCount(), 12);
    EXPECT_EQ(k06->Part(1)->Ps(), At(0.6, 0));
    EXPECT_EQ(k06->Part(1)->Pe(), At(0.6, 0.2));
    // Mirror left-right maps the outline onto itself: part i onto the reversed part 11 - i.
    for (int i = 0; i < 12; ++i) {
        // The partner index is (12 - i) % 12, so parts 0 and 6 pair with themselves and part 1
        // pairs with part 11. A mirrored part runs backwards, hence the crossed comparison of
        // start and end: part 1 goes from (0.6, 0) to (0.6, 0.2), so part 11 must go from (0.4,
        // 0.2) to (0.4, 0).
        const TGPPolyBasisPart& a = *k06->Part(i);
        const TGPPolyBasisPart& b = *k06->Part((12 - i) % 12);
        EXPECT_TRUE(samePoint(a.Ps(), mirroredLR(b.Pe()), 1e-6f) && samePoint(a.Pe(), mirroredLR(b.Ps()), 1e-6f)) << i;
    }

    const auto k04 = built(esfKreuz04);
    // The drawn outline stops 0.008579 inside the square although some control points lie outside
    // it, at 0.05 - 0.0552284 = -0.0052284. A cubic is pulled towards its inner control points
    // without reaching them, so the extent has to come from the drawn points.
    const TGPRectF e = extentOf(drawnPoints(*k04));
    for (float v : {e.X, e.Y})
        EXPECT_NEAR(v, 0.008579, 2e-5);
    for (float v : {e.Right(), e.Bottom()})
        EXPECT_NEAR(v, 0.991421, 2e-5);
    // Counts control points, not coordinates: one with both x and y outside still adds 1. The
    // expected floats are formed by a double subtraction and a single rounding, because the
    // comparison is exact.
    int outside = 0;
    for (int i = 0; i < k04->PartCount(); ++i)
        for (const TGPPointF& c : controlPoints(*k04->Part(i)))
            if (c.X == float(0.05 - double(0.0552284f)) || c.Y == float(0.05 - double(0.0552284f))
                || c.X == float(0.95 + double(0.0552284f)) || c.Y == float(0.95 + double(0.0552284f)))
                ++outside;
    EXPECT_EQ(outside, 16);
    EXPECT_EQ(controlPoints(*built(esfKreuz09)->Part(1))[0], At(0.45 - double(0.0276142f), 0.15));

    // Counts through the form numbers, so Kreuz06 to Kreuz09 must stay consecutive. They share a
    // text column from x 0.2 to 0.8 over the full height.
    for (int form = esfKreuz06; form <= esfKreuz09; ++form)
        EXPECT_TRUE(near(built(form)->InnerRect(), TGPRectF(0.2f, 0, 0.6f, 1), 1e-6f)) << form;
    EXPECT_TRUE(near(built(esfKreuz10)->InnerRect(), TGPRectF(0.1f, 0, 0.8f, 1), 1e-6f));
    EXPECT_TRUE(near(built(esfKreuz05)->InnerRect(), TGPRectF(0, 0, 1, 1), 0));
}

TEST(DecorativePresets, SicklesAndLensForms)
{
    const auto left = built(esfSichelLinks);
    ASSERT_EQ(left->PartCount(), 4);
    EXPECT_TRUE(lineParts(*left).empty());
    EXPECT_EQ(left->Part(0)->Ps(), At(0.5, 0));
    EXPECT_EQ(controlPoints(*left->Part(2))[0], At(0.5 - double(0.1656852f), 1));
    const TGPRectF box = extentOf(drawnPoints(*left));
    EXPECT_EQ(box.X, 0.f);
    EXPECT_EQ(box.Right(), 0.5f);
    // The sign of the area tells the direction of travel. A mirror reverses it, so Links is
    // negative while Rechts and Oben, both mirror images of Links, are positive.
    EXPECT_LT(signedArea(drawnPoints(*left)), 0);
    EXPECT_LT(signedArea(drawnPoints(*built(esfSichelUnten))), 0);
    EXPECT_GT(signedArea(drawnPoints(*built(esfSichelRechts))), 0);
    EXPECT_GT(signedArea(drawnPoints(*built(esfSichelOben))), 0);
    expectImage(esfSichelRechts, esfSichelLinks, mirroredLR);
    expectImage(esfSichelOben, esfSichelLinks, mirroredDiag);

    // The lens touches only the left and right sides; its arcs reach 0.125 and 0.875 at x 0.5.
    const auto lens = built(esfForm11);
    const TGPRectF l = extentOf(drawnPoints(*lens));
    EXPECT_EQ(l.X, 0.f);
    EXPECT_EQ(l.Right(), 1.f);
    EXPECT_NEAR(l.Y, 0.125, 1e-4);
    EXPECT_NEAR(l.Bottom(), 0.875, 1e-4);
    // Evaluates a cubic at its middle, t = 1/2, where the four points weigh 1/8, 3/8, 3/8 and 1/8.
    // With ends at y 0.5 and both control points at y 0, this gives (0.5 + 0 + 0 + 0.5) / 8 =
    // 0.125. It reads four points, so it must not be used on a line.
    const auto mid = [](const TGPPolyBasisPart& part) {
        const auto p = pointsOfPart(part);
        return GpPt((p[0].X + 3 * p[1].X + 3 * p[2].X + p[3].X) / 8, (p[0].Y + 3 * p[1].Y + 3 * p[2].Y + p[3].Y) / 8);
    };
    EXPECT_TRUE(samePoint(mid(*lens->Part(0)), At(0.5, 0.125), 1e-6f));
    EXPECT_TRUE(samePoint(mid(*lens->Part(1)), At(0.5, 0.875), 1e-6f));

    // The lists ll and rl name the parts that form the left and the right edge. In each row they
    // name every index from 0 to 2, or from 0 to 3, once between them. With edges on the left and
    // right alone, the top and bottom lists have to be empty.
    const struct {
        int form;
        TIntegerDynArray ll, rl;
        TGPRectF text;
    } halves[] = {{esfForm14, {2, 0}, {1}, TGPRectF(0.163f, 0.262f, 0.336f, 0.477f)},
                  {esfForm15, {0}, {1, 2}, TGPRectF(0.5f, 0.262f, 0.336f, 0.477f)},
                  {esfForm16, {3, 0}, {1, 2}, TGPRectF(0.132f, 0.31f, 0.214f, 0.372f)},
                  {esfForm17, {0, 1}, {2, 3}, TGPRectF(0.65f, 0.31f, 0.214f, 0.372f)}};
    for (const auto& h : halves) {
        SCOPED_TRACE(h.form);
        const auto polygon = built(h.form);
        EXPECT_EQ(polygon->DeformKind(), edkVert);
        EXPECT_EQ(polygon->LLParts(), h.ll);
        EXPECT_EQ(polygon->RLParts(), h.rl);
        EXPECT_TRUE(polygon->TLParts().empty() && polygon->BLParts().empty());
        EXPECT_TRUE(near(polygon->InnerRect(), h.text, 1e-6f));
    }
    // A control point on the part's own end point stays there.
    EXPECT_EQ(controlPoints(*built(esfForm14)->Part(0))[1], At(0.5, 0.13));
    EXPECT_EQ(controlPoints(*built(esfForm15)->Part(1))[0], At(0.5, 0.13));
}

TEST(DecorativePresets, CandleMirrorsItsHolderAndTakesNoText)
{
    const auto candle = built(esfKerze01);
    ASSERT_EQ(candle->PartCount(), 36);
    EXPECT_EQ(lineParts(*candle).size(), 7u);
    EXPECT_EQ(candle->Part(0)->Ps(), At(0.044, 1));
    EXPECT_TRUE(near(candle->InnerRect(), TGPRectF(0, 0, 0, 0), 0));
    EXPECT_FALSE(TGPExtPolygons(esfKerze01).TextAllowed());
    // Parts k and 36 - k (counted from 1) mirror about x = 0.5, bar the right rim corner and one control point.
    int differing = 0;
    // With k counted from 1, the pair has indices k - 1 and 35 - k: parts 0 and 34 first, parts 5
    // and 29 last. The partner is travelled the other way, so its points are reversed before they
    // are compared.
    for (int k = 1; k <= 6; ++k) {
        auto a = pointsOfPart(*candle->Part(k - 1)), b = pointsOfPart(*candle->Part(35 - k));
        std::reverse(b.begin(), b.end());
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            if (!samePoint(b[i], mirroredLR(a[i]), 1e-6f)) {
                // A mismatch may be one step of 0.001, plus a little for rounding. Larger
                // differences fail here, and the number of small ones is pinned after the loop.
                EXPECT_TRUE(samePoint(b[i], mirroredLR(a[i]), 0.0011f)) << k << "/" << i;
                ++differing;
            }
    }
    EXPECT_EQ(differing, 3); // the rim corner as end and start of two parts, and one control point
    EXPECT_TRUE(hasEndPoint(*candle, At(0.724, 0.782)));
    EXPECT_TRUE(hasEndPoint(*candle, At(0.491, 0)));
}

TEST(DecorativePresets, SprigIsAPolygonWithoutText)
{
    const auto sprig = built(esfBlaetter01);
    ASSERT_EQ(sprig->PartCount(), 238);
    EXPECT_EQ(lineParts(*sprig).size(), 238u);
    EXPECT_EQ(sprig->Part(0)->Ps(), At(1, 0.544));
    // The last part runs down the right side from y 0.516 to 0.544 and so ends exactly where part
    // 0 starts.
    EXPECT_EQ(sprig->Part(237)->Ps(), At(1, 0.516));
    EXPECT_EQ(sprig->Part(237)->Pe(), At(1, 0.544));
    for (const TGPPointF& p : {At(0.607, 1), At(0.588, 1), At(0, 0.844), At(0.302, 0)})
        EXPECT_TRUE(hasEndPoint(*sprig, p)) << p.X << "," << p.Y;
    EXPECT_TRUE(near(sprig->InnerRect(), TGPRectF(0, 0, 0, 0), 0));
    EXPECT_FALSE(TGPExtPolygons(esfBlaetter01).TextAllowed());
}

TEST(DecorativePresets, SunsTurnByQuartersAndGalaxiesAreTheirOwn)
{
    const auto sun3 = built(esfSonne3);
    // 116 parts are four quarters of 29, so the four short lines lie 29 apart and a shift of 29
    // parts is a quarter turn.
    ASSERT_EQ(sun3->PartCount(), 116);
    EXPECT_EQ(lineParts(*sun3), (std::set<int>{4, 33, 62, 91}));
    for (int i : lineParts(*sun3))
        EXPECT_NEAR(partLength(*sun3->Part(i)), 0.001, 1e-6) << i;
    EXPECT_EQ(sun3->Part(4)->Ps(), At(0.569, 0.161));
    EXPECT_EQ(sun3->Part(33)->Pe(), At(0.838, 0.569));
    EXPECT_EQ(partsNotTurnedOnto(*sun3, 29, turnedCw, 0.001f), 0);

    const auto sun5 = built(esfSonne5);
    // Four quarters of 32 parts make the 128, which gives the shift used below.
    ASSERT_EQ(sun5->PartCount(), 128);
    EXPECT_TRUE(lineParts(*sun5).empty());
    EXPECT_EQ(partsNotTurnedOnto(*sun5, 32, turnedCw, 0.001f), 0);
    EXPECT_EQ(controlPoints(*sun5->Part(3))[1], At(0.538, 0.152));

    const struct {
        int form, parts;
    } singles[] = {{esfSonne3, 116}, {esfSonne4, 199}, {esfSonne5, 128}, {esfGalaxie01, 32}, {esfGalaxie02, 25}};
    for (const auto& s : singles) {
        SCOPED_TRACE(s.form);
        const auto polygon = built(s.form);
        ASSERT_EQ(polygon->PartCount(), s.parts);
        // A control point outside the unit square would enlarge this box. The zero tolerance thus
        // keeps the control points inside as well, and requires points on all four sides.
        EXPECT_TRUE(near(boxOfAllPoints(*polygon), TGPRectF(0, 0, 1, 1), 0));
        EXPECT_GT(signedArea(drawnPoints(*polygon)), 0);
        EXPECT_TRUE(near(polygon->InnerRect(), TGPRectF(0, 0, 1, 1), 0));
        const TGPExtPolygons set{TGPExtShapeForm(s.form)};
        EXPECT_TRUE(set.TextAllowed());
        EXPECT_FALSE(set.CanDeform());
        // No mirror maps it onto itself part for part, whichever part the mirror starts from.
        for (auto mirror : {mirroredLR, mirroredTB, mirroredDiag, mirroredAntiDiag}) {
            // Tries every possible starting part, since an outline may be symmetric about an axis
            // that does not pass through the start of part 0. Both loops stop early, at the first
            // mismatch or the first full match.
            bool selfImage = false;
            for (int shift = 0; shift < s.parts && !selfImage; ++shift) {
                bool all = true;
                for (int i = 0; i < s.parts && all; ++i) {
                    auto a = pointsOfPart(*polygon->Part(i));
                    // A mirrored outline runs backwards, so the partner's index falls while i
                    // rises. Adding s.parts keeps the left side of % positive: with 25 parts,
                    // shift 3 and i 5, the partner is (3 - 5 + 25) % 25 = 23.
                    auto b = pointsOfPart(*polygon->Part((shift - i + s.parts) % s.parts));
                    std::reverse(b.begin(), b.end());
                    // The size test in the condition prevents reading past the end of b when a
                    // line meets a cubic. The loop is then skipped with all still true, so the
                    // line after it has to turn the size difference into a mismatch.
                    for (size_t k = 0; k < a.size() && all && a.size() == b.size(); ++k)
                        all = samePoint(a[k], mirror(b[k]), 0.001f);
                    all = all && a.size() == b.size();
                }
                selfImage = all;
            }
            EXPECT_FALSE(selfImage);
        }
    }
    // Sonne4's left half is its right half turned, bar part 191, which runs along the turned parts 91 and 92.
    const auto sun4 = built(esfSonne4);
    ASSERT_EQ(sun4->PartCount(), 199);
    EXPECT_TRUE(lineParts(*sun4).empty());
    for (int i = 0; i < 199; ++i) {
        if (i == 91 || i == 92 || i == 191)
            continue;
        // The single part 191 stands for the two parts 91 and 92, so the offset drops from 100 to
        // 99 after them: part 90 maps to 190, part 93 to 192 and part 99 to 198. From 100 on the
        // result is -1, because those parts are the images already compared.
        const int turned = i < 100 ? i + 100 - (i > 92 ? 1 : 0) : -1;
        if (turned >= 0 && turned < 199) {
            EXPECT_TRUE(isImageOf(*sun4->Part(turned), *sun4->Part(i), turnedHalf, 1e-6f)) << i;
        }
    }
    EXPECT_TRUE(samePoint(sun4->Part(191)->Ps(), turnedHalf(sun4->Part(91)->Ps()), 0.001f));
    EXPECT_TRUE(samePoint(sun4->Part(191)->Pe(), turnedHalf(sun4->Part(92)->Pe()), 0.001f));
    EXPECT_EQ(sun4->Part(49)->Ps(), At(1, 0.502));
    // A half turn is all the symmetry this sun has: under a quarter turn at least one part must
    // miss.
    EXPECT_EQ(partsNotTurnedOnto(*sun4, 50, turnedCw, 0.001f) > 0, true);
    EXPECT_TRUE(hasEndPoint(*built(esfGalaxie01), At(0.711, 0.977)));
    EXPECT_TRUE(hasEndPoint(*built(esfGalaxie01), At(0.345, 0.013)));
}

TEST(DecorativePresets, SinglesNeverDeform)
{
    for (int form = esfBlaetter01; form <= esfGalaxie02; ++form) {
        // Not every number in the range needs to have a preset, so those that ParsedPreset does
        // not find are passed over. Form21 is excepted by name.
        if (form == esfForm21 || !ParsedPreset(form))
            continue;
        SCOPED_TRACE(form);
        const TGPExtPolygons set{TGPExtShapeForm(form)};
        EXPECT_FALSE(set.CanDeform());
        EXPECT_EQ(set.Polygon(0)->DeformKind(), edkNone);
    }
    // Form25's left half is its right half mirrored and run backwards.
    const auto f25 = built(esfForm25);
    ASSERT_EQ(f25->PartCount(), 28);
    // The pairs spread out from the middle of the outline: parts 14 and 13 first, parts 27 and 0
    // last.
    for (int i = 0; i < 14; ++i) {
        auto a = pointsOfPart(*f25->Part(14 + i)), b = pointsOfPart(*f25->Part(13 - i));
        std::reverse(b.begin(), b.end());
        for (size_t k = 0; k < a.size(); ++k)
            EXPECT_TRUE(samePoint(a[k], mirroredLR(b[k]), 1e-6f)) << i << "/" << k;
    }
    EXPECT_EQ(f25->Part(14)->Pe(), At(0.315, 0.633));

    // Form20's only lines are the two valley floors, 0.005 long; its halves turn onto each other but for
    // the parts that lead into the notches.
    const auto f20 = built(esfForm20);
    ASSERT_EQ(f20->PartCount(), 66);
    EXPECT_EQ(lineParts(*f20).size(), 2u);
    for (int i : lineParts(*f20))
        EXPECT_NEAR(partLength(*f20->Part(i)), 0.005, 1e-6);
    // The count goes over all 66 parts, so a pair that does not match is met twice, once from each
    // half. Four misses therefore stand for two pairs.
    EXPECT_EQ(partsNotTurnedOnto(*f20, 33, turnedHalf, 0.001f), 4);
    EXPECT_TRUE(hasEndPoint(*f20, At(0.982, 0.481)) && hasEndPoint(*f20, At(0.011, 0.541)));

    // Form19 likewise, bar the junctions at the notches and the line 56 whose turn is the cubic 132.
    const auto f19 = built(esfForm19);
    ASSERT_EQ(f19->PartCount(), 152);
    EXPECT_EQ(lineParts(*f19).size(), 59u);
    EXPECT_EQ(f19->Part(56)->PartType(), pptLine);
    EXPECT_EQ(f19->Part(56)->Ps(), At(0.229, 0.82));
    EXPECT_EQ(f19->Part(132)->PartType(), pptBezier4);
    EXPECT_EQ(f19->Part(1)->Ps(), At(0.975, 0.5));
    EXPECT_EQ(f19->Part(1)->Pe(), At(0.975, 0.504));
    int unturned = 0;
    // Goes over one half only, so a pair that does not match counts once. Part 132 is the partner
    // of 132 - 76 = 56, and a cubic cannot be the image of a line.
    for (int i = 0; i < 76; ++i)
        if (!isImageOf(*f19->Part(i + 76), *f19->Part(i), turnedHalf, 0.001f))
            ++unturned;
    EXPECT_EQ(unturned, 3); // parts 76, 132 and 151
    EXPECT_TRUE(hasEndPoint(*f19, At(0.567, 1)) && hasEndPoint(*f19, At(0.429, 1)));

    const auto f22 = built(esfForm22);
    ASSERT_EQ(f22->PartCount(), 81);
    EXPECT_TRUE(lineParts(*f22).empty());
    EXPECT_EQ(f22->Part(0)->Ps(), At(0.986, 0.472));
    for (const TGPPointF& tip : {At(0.501, 0), At(1, 0.43), At(0, 0.425), At(0.455, 1), At(0.543, 1)})
        EXPECT_TRUE(hasEndPoint(*f22, tip)) << tip.X << "," << tip.Y;
}
