// Presets 108-217: generators, the drawn symbols' landmarks and symmetry, images, eggs and deform kinds.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlinehelpers.h"
#include "vectorshapes/presets/presetcatalogue.h"

#include "tests/vectorshapes/presets_test_support.h"
#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <cmath>
#include <set>

using namespace shapetest;
using namespace presettest;

namespace {

// Allowance added to a stated asymmetry before it is compared with a measured one. The distance is
// taken on flattened outlines, so curves contribute a small error even where the two halves match
// exactly.
constexpr double FlattenSlack = 0.001;

// Takes doubles so the tables can hold plain decimals, and narrows each coordinate to float once.
// Several tests compare points with EXPECT_EQ and no tolerance, so a sum passed in here must be
// formed in double and rounded only at this point, as in Pt(0.25, 0.25 - double(0.138071f)).
TGPPointF Pt(double x, double y)
{
    return GpPt(float(x), float(y));
}

// How far the flattened outline and its mirror image about x = 0.5 lie apart.
double mirrorDistance(const TGPExtPolygon& polygon)
{
    return imageDistance(polygon, mirroredLR);
}

// A landmark: the end point of the given part, or (part -1) of some part after the previous landmark's.
struct TLandmark {
    // Index of the part that must end at the point, or -1 where only the order along the outline
    // matters.
    int part;
    TGPPointF point;
};

// Expected shape of one drawn outline. The landmarks must be listed in outline order, because the
// search for each one starts behind the part where the previous one was found.
struct TDrawnMember {
    int form;
    int parts;
    // Indices of the straight parts. An index missing from this set is expected to be a cubic
    // curve, so the set together with the part count fixes the type of each part.
    std::set<int> lines;
    // Largest accepted distance between the outline and its left-right mirror image, in units of
    // the unit square and before FlattenSlack is added.
    double symmetry;
    std::vector<TLandmark> landmarks;
};

// Returns a reference to a table built on the first call and kept until the program ends, so
// callers may hold on to its members without copying them.
const std::vector<TDrawnMember>& drawnMembers()
{
    static const std::vector<TDrawnMember> members{
        {esfKarteKreuz1,
         38,
         {0, 1, 16, 23, 25, 37},
         0.003,
         {{0, Pt(0.157, 1)},      {1, Pt(0.157, 0.972)},  {5, Pt(0.48, 0.584)},   {-1, Pt(0.425, 0.671)},
          {-1, Pt(0.221, 0.776)}, {-1, Pt(0, 0.55)},      {13, Pt(0.201, 0.325)}, {15, Pt(0.303, 0.353)},
          {16, Pt(0.331, 0.367)}, {-1, Pt(0.276, 0.217)}, {-1, Pt(0.5, 0)},       {-1, Pt(0.724, 0.217)},
          {22, Pt(0.669, 0.367)}, {23, Pt(0.697, 0.353)}, {24, Pt(0.752, 0.33)},  {25, Pt(0.799, 0.325)},
          {-1, Pt(1, 0.55)},      {-1, Pt(0.779, 0.776)}, {-1, Pt(0.575, 0.671)}, {32, Pt(0.52, 0.584)},
          {36, Pt(0.843, 0.972)}, {37, Pt(0.843, 1)}}},
        {esfKartePik1,
         29,
         {19, 20, 21},
         0.005,
         {{-1, Pt(0.224, 0.323)},
          {4, Pt(0.501, 0)},
          {-1, Pt(0.776, 0.323)},
          {10, Pt(1, 0.593)},
          {-1, Pt(0.772, 0.776)},
          {13, Pt(0.53, 0.663)},
          {18, Pt(0.932, 0.972)},
          {19, Pt(0.932, 1)},
          {20, Pt(0.068, 1)},
          {21, Pt(0.068, 0.972)},
          {25, Pt(0.47, 0.663)},
          {-1, Pt(0.228, 0.776)},
          {28, Pt(0, 0.597)}}},
        {esfHerz01,
         21,
         {13},
         0.006,
         {{-1, Pt(0.243, 0)},
          {4, Pt(0.5, 0.288)},
          {-1, Pt(0.514, 0.237)},
          {-1, Pt(0.757, 0)},
          {10, Pt(1, 0.34)},
          {12, Pt(0.829, 0.671)},
          {13, Pt(0.737, 0.728)},
          {15, Pt(0.5, 1)},
          {-1, Pt(0.263, 0.728)},
          {-1, Pt(0.036, 0.524)},
          {20, Pt(0, 0.34)}}},
        {esfBlume01,
         53,
         {5, 14, 15, 16, 24, 27},
         0.01,
         {{4, Pt(0.619, 0.352)},  {5, Pt(0.626, 0.36)},   {-1, Pt(1, 0.429)},     {13, Pt(0.711, 0.593)},
          {14, Pt(0.706, 0.591)}, {15, Pt(0.7, 0.595)},   {16, Pt(0.696, 0.599)}, {-1, Pt(0.694, 1)},
          {23, Pt(0.506, 0.793)}, {24, Pt(0.506, 0.765)}, {-1, Pt(0.499, 0.747)}, {26, Pt(0.493, 0.763)},
          {27, Pt(0.493, 0.795)}, {-1, Pt(0.308, 1)},     {-1, Pt(0.121, 0.802)}, {-1, Pt(0.293, 0.586)},
          {37, Pt(0.269, 0.595)}, {-1, Pt(0, 0.419)},     {44, Pt(0.354, 0.336)}, {-1, Pt(0.381, 0.349)},
          {48, Pt(0.367, 0.326)}, {52, Pt(0.499, 0)}}},
        {esfSchild02,
         20,
         {0, 5, 11, 14},
         0.005,
         {{0, Pt(0.205, 0)},  {-1, Pt(0.35, 0.057)},  {-1, Pt(0.497, 0)},     {-1, Pt(0.647, 0.057)},
          {4, Pt(0.795, 0)},  {5, Pt(1, 0.206)},      {-1, Pt(0.942, 0.384)}, {-1, Pt(0.971, 0.529)},
          {8, Pt(1, 0.674)},  {-1, Pt(0.928, 0.869)}, {10, Pt(0.737, 0.963)}, {11, Pt(0.591, 0.963)},
          {-1, Pt(0.497, 1)}, {13, Pt(0.409, 0.963)}, {14, Pt(0.263, 0.963)}, {-1, Pt(0.072, 0.869)},
          {16, Pt(0, 0.674)}, {-1, Pt(0.029, 0.529)}, {-1, Pt(0.058, 0.384)}, {19, Pt(0, 0.206)}}},
        {esfAhornblatt,
         61,
         {0, 1, 20, 40, 41, 42, 52, 60},
         0.003,
         {{0, Pt(0.483, 1)},      {1, Pt(0.483, 0.797)},  {5, Pt(0.25, 0.793)},   {-1, Pt(0.262, 0.725)},
          {9, Pt(0, 0.507)},      {-1, Pt(0.101, 0.464)}, {13, Pt(0.053, 0.328)}, {19, Pt(0.219, 0.269)},
          {20, Pt(0.221, 0.267)}, {-1, Pt(0.399, 0.428)}, {26, Pt(0.322, 0.11)},  {-1, Pt(0.41, 0.165)},
          {30, Pt(0.499, 0)},     {-1, Pt(0.59, 0.165)},  {34, Pt(0.678, 0.11)},  {-1, Pt(0.6, 0.428)},
          {39, Pt(0.776, 0.271)}, {40, Pt(0.779, 0.267)}, {41, Pt(0.781, 0.269)}, {42, Pt(0.78, 0.276)},
          {47, Pt(0.948, 0.328)}, {-1, Pt(0.898, 0.464)}, {51, Pt(1, 0.507)},     {52, Pt(0.939, 0.553)},
          {-1, Pt(0.737, 0.725)}, {55, Pt(0.75, 0.793)},  {59, Pt(0.517, 0.797)}, {60, Pt(0.517, 1)}}},
        {esfSchmetterlingV,
         40,
         {20, 35},
         0.002,
         {{-1, Pt(0.9, 0.383)},   {-1, Pt(0.834, 0.553)}, {-1, Pt(0.879, 0.738)}, {5, Pt(0.706, 1)},
          {6, Pt(0.53, 0.731)},   {7, Pt(0.5, 0.884)},    {8, Pt(0.471, 0.731)},  {-1, Pt(0.295, 1)},
          {-1, Pt(0.122, 0.738)}, {-1, Pt(0.166, 0.553)}, {-1, Pt(0.1, 0.383)},   {15, Pt(0, 0.08)},
          {-1, Pt(0.053, 0)},     {18, Pt(0.088, 0.009)}, {19, Pt(0.475, 0.443)}, {20, Pt(0.478, 0.427)},
          {-1, Pt(0.469, 0.399)}, {22, Pt(0.478, 0.37)},  {-1, Pt(0.392, 0.177)}, {-1, Pt(0.406, 0.158)},
          {27, Pt(0.5, 0.337)},   {-1, Pt(0.594, 0.158)}, {-1, Pt(0.609, 0.177)}, {32, Pt(0.522, 0.37)},
          {-1, Pt(0.532, 0.399)}, {34, Pt(0.523, 0.427)}, {35, Pt(0.525, 0.444)}, {36, Pt(0.913, 0.009)},
          {-1, Pt(0.948, 0)},     {39, Pt(1, 0.075)}}},
        {esfKarteKreuz2,
         29,
         {4, 6, 8, 16, 25},
         0.001,
         {{-1, Pt(0.78, 0.848)},
          {3, Pt(0.563, 0.658)},
          {4, Pt(0.533, 0.658)},
          {5, Pt(0.622, 1)},
          {6, Pt(0.378, 1)},
          {7, Pt(0.466, 0.658)},
          {8, Pt(0.436, 0.658)},
          {-1, Pt(0.219, 0.848)},
          {-1, Pt(0, 0.63)},
          {-1, Pt(0.219, 0.41)},
          {15, Pt(0.368, 0.468)},
          {16, Pt(0.389, 0.432)},
          {-1, Pt(0.27, 0.23)},
          {-1, Pt(0.5, 0)},
          {-1, Pt(0.73, 0.23)},
          {24, Pt(0.61, 0.432)},
          {25, Pt(0.631, 0.468)},
          {-1, Pt(0.78, 0.41)},
          {28, Pt(1, 0.63)}}},
        {esfKartePik2,
         23,
         {4, 7, 10},
         0.002,
         {{-1, Pt(0.785, 0.867)},
          {3, Pt(0.573, 0.673)},
          {4, Pt(0.539, 0.674)},
          {-1, Pt(0.566, 0.843)},
          {6, Pt(0.647, 1)},
          {7, Pt(0.353, 1)},
          {-1, Pt(0.433, 0.843)},
          {9, Pt(0.461, 0.674)},
          {10, Pt(0.426, 0.673)},
          {-1, Pt(0.215, 0.867)},
          {14, Pt(0, 0.672)},
          {-1, Pt(0.031, 0.516)},
          {-1, Pt(0.133, 0.38)},
          {-1, Pt(0.336, 0.184)},
          {18, Pt(0.5, 0)},
          {-1, Pt(0.664, 0.184)},
          {-1, Pt(0.865, 0.38)},
          {-1, Pt(0.969, 0.516)},
          {22, Pt(1, 0.672)}}},
    };
    return members;
}

// The forms expected to report CanDeform. The loops walk the enumeration by number, so a form
// inserted between two range ends joins the expected set without any edit here, and reordering the
// enumerators changes the set.
std::set<int> warpable()
{
    std::set<int> forms{esfKreuz,  esfKreuzKonvex, esfKreuzRund, esfKartePik1, esfKarteHerz1,
                        esfHerz01, esfHerz02L,     esfHerz02R,   esfTropfen,   esfSchild02};
    for (int form = esfDreieckO; form <= esfEckeUR; ++form)
        forms.insert(form);
    // This range has a hole: the four speech bubbles 03 to 06 lie between its ends but are
    // expected not to warp, so they are filtered out one by one.
    for (int form = esfSehnen5EckO; form <= esfSchild01; ++form)
        if (form != esfSprechBlase03 && form != esfSprechBlase04 && form != esfSprechBlase05
            && form != esfSprechBlase06)
            forms.insert(form);
    for (int form = esfEi1Oben; form <= esfEi2Links; ++form)
        forms.insert(form);
    forms.insert({esfDiamant1, esfKissen});
    for (int form = esfSchild27; form <= esfSchild33; ++form)
        forms.insert(form);
    for (int form = esfForm11; form <= esfForm17; ++form)
        forms.insert(form);
    return forms;
}

} // namespace

TEST(SymbolPresets, DrawnMembersKeepTheirStructureLandmarksAndSymmetry)
{
    for (const TDrawnMember& member : drawnMembers()) {
        SCOPED_TRACE(member.form);
        // The local variable keeps the outline alive; the parts and points read below belong to
        // it.
        const auto polygon = built(member.form);
        // A fatal check, because the loops below index parts up to member.parts. A mismatch ends
        // the whole test, so the members after this one are not examined in that run.
        ASSERT_EQ(polygon->PartCount(), member.parts);
        // A curve turned into a line, or the reverse, fails here even when its end points are
        // unchanged and the landmarks would still match.
        for (int i = 0; i < member.parts; ++i)
            EXPECT_EQ(polygon->Part(i)->PartType(), member.lines.count(i) ? pptLine : pptBezier4) << i;
        // Index of the last part matched so far; -1 lets the first search begin at part 0.
        int after = -1;
        for (const TLandmark& landmark : member.landmarks) {
            int found = -1;
            // Takes the first later part that ends at the landmark. For esfKarteKreuz1 the
            // landmark at part 5 sets after to 5, so the free landmark (0.425, 0.671) is looked
            // for from part 6 onwards and cannot match an earlier vertex.
            for (int i = after + 1; i < member.parts && found < 0; ++i)
                if (samePoint(polygon->Part(i)->Pe(), landmark.point))
                    found = i;
            EXPECT_GE(found, 0) << landmark.point.X << "," << landmark.point.Y << " after part " << after;
            // A landmark with a stated index must also be the first match behind the previous one.
            // If the same point occurred earlier in that stretch, found would be smaller than the
            // index and this would fail.
            if (landmark.part >= 0) {
                EXPECT_EQ(found, landmark.part) << landmark.point.X << "," << landmark.point.Y;
            }
            // A landmark that was not found leaves found at -1. The maximum then keeps the old
            // position, so one miss does not send the following searches back to the start of the
            // outline.
            after = std::max(after, found);
        }
        // For esfKarteKreuz1 the limit is 0.003 + 0.001 = 0.004 of the unit square.
        EXPECT_LE(mirrorDistance(*polygon), member.symmetry + FlattenSlack);
        // The drawn outline has to fill the unit square exactly, without tolerance: a shape that
        // stops at 0.999 would fail.
        const TGPRectF extent = extentOf(drawnPoints(*polygon));
        EXPECT_EQ(extent.X, 0.f);
        EXPECT_EQ(extent.Y, 0.f);
        EXPECT_EQ(extent.Right(), 1.f);
        EXPECT_EQ(extent.Bottom(), 1.f);
        // Stricter than the extent check above, since a control point may lie outside the square
        // while the curve itself stays inside. Other presets are allowed this: the first control
        // point of esfSchild27 has y = -0.2.
        for (int i = 0; i < member.parts; ++i)
            for (const TGPPointF& c : controlPoints(*polygon->Part(i)))
                EXPECT_TRUE(c.X >= 0 && c.X <= 1 && c.Y >= 0 && c.Y <= 1) << i;
    }
}

// For outlines without a landmark table only the left-right symmetry is checked. A stated distance
// of 0, as for esfSchild01, leaves just FlattenSlack as the limit.
TEST(SymbolPresets, GivenOutlinesAreSymmetricAsStated)
{
    const struct {
        int form;
        double d;
    } cases[] = {{esfKarteHerz1, 0.008}, {esfTropfen, 0.003},    {esfPfeil01O, 0.004},   {esfSchild01, 0},
                 {esfBaum01, 0.002},     {esfKarteHerz2, 0.002}, {esfKarteKaro2, 0.002}, {esfEi3Oben, 0.002}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_LE(mirrorDistance(*built(c.form)), c.d + FlattenSlack);
    }
}

TEST(SymbolPresets, StarsGearsAndSawBladesFromTheirGenerators)
{
    // Distance of a star's first inner vertex from the centre (0.5, 0.5). It relies on the star
    // starting at an outer point, so that part 0 ends on the inner circle; the checks on
    // esfStern04 below confirm that order.
    const auto innerRadius = [](int form) {
        const auto star = built(form);
        const TGPPointF& inner = star->Part(0)->Pe();
        return std::hypot(inner.X - 0.5, inner.Y - 0.5);
    };
    EXPECT_NEAR(innerRadius(esfStern03), 0.2, 1e-6);
    // The inner rectangle is the square inscribed in the inner circle, so its side is the inner
    // radius times the square root of 2: 0.2 * 1.414214 = 0.282843.
    EXPECT_NEAR(built(esfStern03)->InnerRect().Width, 0.282843, 1e-6);
    // The loops step through the enumeration by number, so the stars of one inner radius must stay
    // consecutive.
    for (int form = esfStern04; form <= esfStern12; ++form)
        EXPECT_NEAR(innerRadius(form), 0.25, 1e-6) << form;
    for (int form = esfStern20; form <= esfStern60; ++form)
        EXPECT_NEAR(innerRadius(form), 0.4, 1e-6) << form;
    // Four points give eight parts, one from each outer point to the next inner vertex and one
    // back out.
    const auto star4 = built(esfStern04);
    EXPECT_EQ(star4->PartCount(), 8);
    EXPECT_TRUE(samePoint(star4->Part(0)->Ps(), Pt(0.5, 0), 1e-6f));
    // The first inner vertex lies 45 degrees clockwise from the top at radius 0.25. Its offset is
    // 0.25 * 0.707107 = 0.176777 on both axes, which gives x = 0.5 + 0.176777 and y = 0.5 -
    // 0.176777.
    EXPECT_TRUE(samePoint(star4->Part(0)->Pe(), Pt(0.676777, 0.323223), 1e-6f));
    // The same offset gives the rectangle: its corner is at 0.5 - 0.176777 = 0.323223 and its side
    // is 2 * 0.176777 = 0.353553. With radius 0.4 on the next line the offset is 0.282843, so the
    // corner is at 0.217157.
    EXPECT_TRUE(near(star4->InnerRect(), TGPRectF(0.323223f, 0.323223f, 0.353553f, 0.353553f), 1e-6f));
    EXPECT_TRUE(near(built(esfStern20)->InnerRect(), TGPRectF(0.217157f, 0.217157f, 0.565685f, 0.565685f), 1e-6f));

    // The root circle: the third part of every tooth (top, flank, root, flank) lies on it.
    const auto rootRadius = [](int form) {
        const auto gear = built(form);
        const TGPPointF& p = gear->Part(2)->Ps();
        return std::hypot(p.X - 0.5, p.Y - 0.5);
    };
    for (int form : {esfZahnrad8, esfZahnrad10, esfZahnrad12})
        EXPECT_NEAR(rootRadius(form), 0.35, 1e-6) << form;
    EXPECT_NEAR(rootRadius(esfZahnrad30), 0.45, 1e-6);
    EXPECT_NEAR(rootRadius(esfSaegeblatt10), 0.4, 1e-6);
    EXPECT_FLOAT_EQ(built(esfSaegeblatt10)->Dellung(), 0.4f);
    EXPECT_NEAR(rootRadius(esfSaegeblatt15), 0.3625, 1e-6);
    // Four parts per tooth: 8 * 4 = 32 here and 40 * 4 = 160 for the saw blade below.
    EXPECT_EQ(built(esfZahnrad8)->PartCount(), 32);
    EXPECT_EQ(built(esfSaegeblatt40)->PartCount(), 160);
}

TEST(SymbolPresets, StarsAndSpikesReshapeWithTheFirstValue)
{
    // The four spikes share the checks for closure and finite coordinates with the stars, but the
    // radius check further down applies to the stars only.
    std::vector<int> forms{esfSpitzeO, esfSpitzeR, esfSpitzeU, esfSpitzeL};
    for (int form = esfStern03; form <= esfStern60; ++form)
        forms.push_back(form);
    for (int form : forms) {
        for (float value : {0.f, 0.5f, 1.f}) {
            SCOPED_TRACE(std::to_string(form) + " at " + std::to_string(value));
            const auto polygon = built(form);
            // The value is passed as a percentage, so 0.5 becomes 50. The other three arguments
            // stay at 20 throughout, which leaves the first value as the only one that varies.
            polygon->SetAlterValues(value * 100, 20, 20, 20);
            const int count = polygon->PartCount();
            // Each part must start where its predecessor ends. Adding count - 1 before the modulo
            // pairs part 0 with the last part without a negative index, so the closing joint is
            // tested too.
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(samePoint(polygon->Part(i)->Ps(), polygon->Part((i + count - 1) % count)->Pe(), 1e-6f))
                    << i;
            // At the value 1 the inner vertices of a star coincide in the centre. A division by a
            // zero length there would produce NaN or infinity, which this catches.
            for (const TGPPointF& p : drawnPoints(*polygon))
                ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
            if (form >= esfStern03 && form <= esfStern60) {
                // At 0.5 the expected radius is 0.5 * (1 - 0.5) = 0.25. At 1 it is 0, where the
                // direction of the ray can no longer be read from the point itself.
                const TGPPointF& inner = polygon->Part(0)->Pe();
                const double r = std::hypot(inner.X - 0.5, inner.Y - 0.5);
                // The inner vertices move along their rays: the outer circle at 0, the centre at 1.
                EXPECT_NEAR(r, 0.5 * (1 - value), 1e-6);
                // The outer points stay where they are.
                EXPECT_TRUE(samePoint(polygon->Part(0)->Ps(), Pt(0.5, 0), 1e-6f));
            }
        }
    }
}

// The value 100 % pulls a star's inner vertices into the centre; a smaller value afterwards gives back the star of
// that value, as if the value had been set directly.
TEST(SymbolPresets, AStarPulledIntoItsCentreComesBack)
{
    // The detour through 100 is what matters here: if new vertices were computed from the current
    // ones rather than from the original star, the direction of each ray would be lost in the
    // centre and the second call could not restore it.
    for (int form = esfStern03; form <= esfStern60; ++form) {
        SCOPED_TRACE(form);
        TGPExtPolygons direct{TGPExtShapeForm(form)}, pulled{TGPExtShapeForm(form)};
        direct.PolygonInfos().SetAltValue(30);
        pulled.PolygonInfos().SetAltValue(100);
        pulled.PolygonInfos().SetAltValue(30);
        const TGPExtPolygon& want = *direct.Polygon(0);
        const TGPExtPolygon& got = *pulled.Polygon(0);
        // Both outlines are indexed with the same i below, so a differing part count has to stop
        // the test first.
        ASSERT_EQ(got.PartCount(), want.PartCount());
        for (int i = 0; i < got.PartCount(); ++i) {
            EXPECT_TRUE(samePoint(got.Part(i)->Ps(), want.Part(i)->Ps(), 1e-6f)) << i;
            EXPECT_TRUE(samePoint(got.Part(i)->Pe(), want.Part(i)->Pe(), 1e-6f)) << i;
        }
    }
}

TEST(SymbolPresets, RectanglesAndListsOfTheTables)
{
    // The rectangles of a directional family are turns of one another. Turning clockwise maps (x,
    // y) to (1 - y, x), so esfEisTueteO with y from 0.04 to 0.625 becomes esfEisTueteR with x from
    // 0.375 to 0.96, that is x = 0.375 and width 0.585.
    const struct {
        int form;
        TGPRectF inner;
    } cases[] = {
        {esfKreuzRund, TGPRectF(0.165f, 0.33f, 0.67f, 0.34f)},
        {esfSpitzeO, TGPRectF(0.283494f, 0.375f, 0.433013f, 0.375f)},
        {esfSpitzeR, TGPRectF(0.25f, 0.283494f, 0.375f, 0.433013f)},
        {esfSpitzeU, TGPRectF(0.283494f, 0.25f, 0.433013f, 0.375f)},
        {esfSpitzeL, TGPRectF(0.375f, 0.283494f, 0.375f, 0.433013f)},
        {esfDreieckO, TGPRectF(0.25f, 0.5f, 0.5f, 0.5f)},
        {esfEckeUR, TGPRectF(0.5f, 0.5f, 0.5f, 0.5f)},
        {esfPfeilL, TGPRectF(0.25f, 0.25f, 0.75f, 0.5f)},
        {esfEisTueteO, TGPRectF(0.375f, 0.04f, 0.25f, 0.585f)},
        {esfEisTueteR, TGPRectF(0.375f, 0.375f, 0.585f, 0.25f)},
        {esfEisTueteU, TGPRectF(0.375f, 0.375f, 0.25f, 0.585f)},
        {esfEisTueteL, TGPRectF(0.04f, 0.375f, 0.585f, 0.25f)},
        {esfSehnen5EckO, TGPRectF(0.25f, 0.375f, 0.5f, 0.625f)},
        {esfSehnen5EckR, TGPRectF(0, 0.25f, 0.625f, 0.5f)},
        {esfSehnen5EckU, TGPRectF(0.25f, 0, 0.5f, 0.625f)},
        {esfSehnen5EckL, TGPRectF(0.375f, 0.25f, 0.625f, 0.5f)},
        {esfSprechBlase02, TGPRectF(0.14f, 0.13f, 0.75f, 0.55f)},
        {esfSprechBlase06, TGPRectF(0.13f, 0.26f, 0.72f, 0.54f)},
        {esfSternSymbol2L, TGPRectF(0.4f, 0.41f, 0.39f, 0.29f)},
        {esfKarteKreuz2, TGPRectF(0.054f, 0.462f, 0.891f, 0.2f)},
        {esfKartePik2, TGPRectF(0.054f, 0.462f, 0.891f, 0.2f)},
        {esfSchmetterlingH, TGPRectF(0.263f, 0.156f, 0.295f, 0.688f)},
        {esfMondAb, TGPRectF(0, 0, 1, 1)},
        {esfMondZu, TGPRectF(0, 0, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // The tolerance covers the six-digit rounding of values such as 0.433013, a quarter of the
        // square root of 3.
        EXPECT_TRUE(near(built(c.form)->InnerRect(), c.inner, 2e-6f));
    }
    // The parentheses around the expected list are required: the preprocessor does not treat
    // braces as grouping, so the comma between 4 and 0 would otherwise split the macro argument.
    EXPECT_EQ(built(esfSehnen5EckO)->TLParts(), (TIntegerDynArray{4, 0}));
    EXPECT_EQ(built(esfSprechBlase02)->TLParts(), (TIntegerDynArray{4, 5, 6, 7}));
    EXPECT_EQ(built(esfSprechBlase02)->BLParts(), (TIntegerDynArray{8, 9, 10, 3}));
    EXPECT_EQ(built(esfHerz02R)->TLParts(), (TIntegerDynArray{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(built(esfHerz02R)->BLParts(), (TIntegerDynArray{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(built(esfKreuz)->TLParts(), (TIntegerDynArray{10, 0, 2}));

    // The diamond: four Qm parts through the edge midpoints, dent 0.2 whatever the polygon held before.
    const auto diamond = built(esfKarteKaro1);
    ASSERT_EQ(diamond->PartCount(), 4);
    // Corners in drawing order: bottom, left, top, right, which is clockwise with y pointing down.
    const TGPPointF corners[] = {Pt(0.5, 1), Pt(0, 0.5), Pt(0.5, 0), Pt(1, 0.5)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(diamond->Part(i)->PartType(), pptBezier3);
        EXPECT_TRUE(samePoint(diamond->Part(i)->Ps(), corners[i], 1e-6f)) << i;
        // The single control point must sit halfway between the part's corner and the next. For
        // part 0 that is (0.25, 0.75); the modulo leads part 3 from the right corner back to the
        // bottom.
        const TGPPointF mid = GpMidPoint(corners[i], corners[(i + 1) % 4]);
        EXPECT_TRUE(samePoint(controlPoints(*diamond->Part(i))[0], mid, 1e-6f)) << i;
    }
    EXPECT_FLOAT_EQ(diamond->Dellung(), 0.2f);
}

TEST(SymbolPresets, HeartsDiamondsAndCones)
{
    const auto heart = built(esfKarteHerz2);
    ASSERT_EQ(heart->PartCount(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(heart->Part(i)->PartType(), pptBezier4);
    // Parts 9 and 10 must meet on the centre line in exactly the same point. Both sides are
    // checked, since each part stores its own start and end.
    EXPECT_EQ(heart->Part(9)->Pe(), Pt(0.5, 0.251));
    EXPECT_EQ(heart->Part(10)->Ps(), Pt(0.5, 0.251));
    const auto diamond = built(esfKarteKaro2);
    // End point of each part in order. The two halves are not exact mirror images: 0.723 and 0.276
    // add up to 0.999, which fits the limit of 0.002 given to this form in the symmetry test.
    const TGPPointF ends[] = {Pt(0.723, 0.734), Pt(0.499, 1), Pt(0.276, 0.734), Pt(0, 0.5),
                              Pt(0.276, 0.266), Pt(0.499, 0), Pt(0.723, 0.267), Pt(1, 0.5)};
    ASSERT_EQ(diamond->PartCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(diamond->Part(i)->Pe(), ends[i]) << i;
    // The cone's scoop: arc coordinates summed in double from the handle 0.138071.
    const auto cone = built(esfEisTueteO);
    // The handle is a float widened to double before the subtraction, and Pt then rounds the
    // result once. Writing the decimal 0.138071 as a double could round to a neighbouring float,
    // and this comparison has no tolerance.
    EXPECT_EQ(controlPoints(*cone->Part(0))[0], Pt(0.25, 0.25 - double(0.138071f)));
    EXPECT_EQ(controlPoints(*cone->Part(1))[0], Pt(0.5 + double(0.138071f), 0));
}

TEST(SymbolPresets, ImagesFollowTheirModels)
{
    // The expected transform is picked per form: clockwise for R, half a turn for U,
    // counterclockwise for L.
    for (int form : {esfPfeil01R, esfPfeil01U, esfPfeil01L}) {
        const auto transform = form == esfPfeil01R ? turnedCw : form == esfPfeil01U ? turnedHalf : turnedCcw;
        expectImage(form, esfPfeil01O, transform);
    }
    // The three start points all lead back to one model start, (0.032, 0.976). Clockwise (1 - y,
    // x) gives (0.024, 0.032), half a turn (1 - x, 1 - y) gives (0.968, 0.024), and
    // counterclockwise (y, 1 - x) gives (0.976, 0.968).
    EXPECT_EQ(built(esfPfeil01R)->Part(0)->Ps(), Pt(0.024, 0.032));
    EXPECT_EQ(built(esfPfeil01U)->Part(0)->Ps(), Pt(0.968, 0.024));
    EXPECT_EQ(built(esfPfeil01L)->Part(0)->Ps(), Pt(0.976, 0.968));
    expectImage(esfSchmetterlingH, esfSchmetterlingV, turnedCw);
    expectImage(esfEi3Rechts, esfEi3Oben, turnedCw);
    expectImage(esfEi3Unten, esfEi3Oben, turnedHalf);
    expectImage(esfEi3Links, esfEi3Oben, turnedCcw);
    expectImage(esfMondZu, esfMondAb, mirroredLR);

    // Mirrored pairs: part j is part map(j) of the model mirrored and reversed, bar the stated exceptions.
    const struct {
        int image, model, count;
        // A plain function pointer; the lambdas in the table convert to it because they capture
        // nothing.
        int (*map)(int);
        std::vector<std::pair<int, TGPPointF>> exceptions; // part, point index 0..3 encoded below
    } pairs[] = {
        {esfHerz02R, esfHerz02L, 13, [](int j) { return 12 - j; }, {}},
        {esfSprechBlase02,
         esfSprechBlase01,
         14,
         [](int j) { return ((7 - j) % 14 + 14) % 14; },
         {{5 * 4 + 3, Pt(0.51, 0)},
          {6 * 4 + 0, Pt(0.51, 0)},
          {9 * 4 + 3, Pt(0.51, 0.821)},
          {10 * 4 + 0, Pt(0.51, 0.821)},
          {5 * 4 + 2, Pt(0.375, 0)},
          {11 * 4 + 2, Pt(0.296, 0.9)}}},
        {esfSprechBlase06,
         esfSprechBlase05,
         30,
         [](int j) { return ((13 - j) % 30 + 30) % 30; },
         {{2 * 4 + 3, Pt(0.726, 0.789)},
          {3 * 4 + 0, Pt(0.726, 0.789)},
          {9 * 4 + 3, Pt(0.019, 1)},
          {10 * 4 + 0, Pt(0.019, 1)},
          {18 * 4 + 3, Pt(0.316, 0.139)},
          {19 * 4 + 0, Pt(0.316, 0.139)}}},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.image);
        const auto image = built(pair.image), model = built(pair.model);
        ASSERT_EQ(image->PartCount(), pair.count);
        int differing = 0;
        for (int j = 0; j < pair.count; ++j) {
            const auto got = pointsOfPart(*image->Part(j));
            // Mirroring reverses the direction of travel, and the map runs through the model's
            // parts backwards to undo that. The points inside each part must be reversed as well,
            // so that the model's end is compared with the image's start.
            auto want = pointsOfPart(*model->Part(pair.map(j)));
            std::reverse(want.begin(), want.end());
            for (size_t k = 0; k < got.size(); ++k) {
                // Lines have two points; index them as start (0) and end (3).
                const int slot = j * 4 + (k + 1 == got.size() ? 3 : int(k));
                // Looks up whether this point is one of the listed deviations; slot numbers are
                // unique, so at most one entry matches.
                const auto exception = std::find_if(pair.exceptions.begin(), pair.exceptions.end(),
                                                    [&](const auto& e) { return e.first == slot; });
                if (exception != pair.exceptions.end()) {
                    EXPECT_EQ(got[k], exception->second) << j << "/" << k;
                    // A listed point must differ from the true mirror image by 0.001 in x. If the
                    // model or the table changes so that the deviation vanishes or grows, this
                    // fails instead of hiding it.
                    EXPECT_NEAR(std::fabs(got[k].X - (1 - want[k].X)), 0.001, 1e-6) << j << "/" << k;
                    ++differing;
                } else {
                    EXPECT_TRUE(samePoint(got[k], mirroredLR(want[k]), 1e-6f)) << j << "/" << k;
                }
            }
        }
        // Ensures that each listed exception was actually met. A slot that never occurs, such as a
        // control point index on a line, would otherwise go unnoticed.
        EXPECT_EQ(differing, int(pair.exceptions.size()));
    }
}

TEST(SymbolPresets, EggsTurnWithTheirRenumbering)
{
    const auto ei1 = built(esfEi1Oben);
    // The control points are read through the concrete curve class. The cast yields null for
    // another part type, and the fatal check below stops the test before the pointer is used.
    const auto* part0 = dynamic_cast<const TGPPolyBezier4Part*>(ei1->Part(0));
    ASSERT_NE(part0, nullptr);
    EXPECT_EQ(part0->Ps(), Pt(0.5, 0));
    // The handle is 0.276142, the usual cubic approximation of a quarter ellipse for a half-axis
    // of 0.5, added to the start x of 0.5.
    EXPECT_EQ(part0->SP1(), Pt(0.776142, 0));
    // 0.6 - c summed in double from the float handle, one unit off the float of 0.2686296.
    EXPECT_EQ(part0->SP2(), Pt(1, 0.6 - double(0.3313704f)));
    EXPECT_NEAR(part0->SP2().Y, 0.2686296, 1e-7);
    EXPECT_EQ(part0->Pe(), Pt(1, 0.6));
    const auto ei2Shape = built(esfEi2Oben); // the part lives as long as its outline
    const auto* ei2 = dynamic_cast<const TGPPolyBezier4Part*>(ei2Shape->Part(0));
    ASSERT_NE(ei2, nullptr);
    EXPECT_EQ(ei2->Ps(), Pt(0, 0.6));
    EXPECT_EQ(ei2->SP1(), Pt(0, 0.323858));
    EXPECT_EQ(ei2->SP2(), Pt(0.323858, 0));
    EXPECT_EQ(ei2->Pe(), Pt(0.5, 0));
    const auto right = built(esfEi1Rechts);
    const auto* r0 = dynamic_cast<const TGPPolyBezier4Part*>(right->Part(0));
    ASSERT_NE(r0, nullptr);
    // This is part 3 of the upright egg turned clockwise by (1 - y, x). Its start (0, 0.6) becomes
    // (0.4, 0) and its end (0.5, 0) becomes (1, 0.5), which is why the top list below is 3, 0.
    EXPECT_TRUE(samePoint(r0->Ps(), Pt(0.4, 0), 1e-6f));
    EXPECT_TRUE(samePoint(r0->SP1(), Pt(0.7313704, 0), 1e-6f));
    EXPECT_TRUE(samePoint(r0->SP2(), Pt(1, 0.223858), 1e-6f));
    EXPECT_TRUE(samePoint(r0->Pe(), Pt(1, 0.5), 1e-6f));
    EXPECT_EQ(right->TLParts(), (TIntegerDynArray{3, 0}));
    // Egg 2 starts at its leftmost point: the tip when it points left, the blunt end when it points right.
    EXPECT_TRUE(samePoint(built(esfEi2Links)->Part(0)->Ps(), Pt(0, 0.5), 1e-6f));
    EXPECT_TRUE(samePoint(built(esfEi2Rechts)->Part(0)->Ps(), Pt(0, 0.5), 1e-6f));
    const auto tipLeft = extentOf(drawnPoints(*built(esfEi2Links)));
    EXPECT_NEAR(tipLeft.X, 0, 1e-6);

    // Part i of each direction is part (i + shift) mod 4 of the upright egg, turned.
    for (const int model : {int(esfEi1Oben), int(esfEi2Oben)}) {
        // The offset is added to the upright form's number, so the three turned forms must
        // directly follow it in the enumeration, in the order clockwise, half turn,
        // counterclockwise.
        const struct {
            int offset, shift;
            TGPPointF (*turn)(const TGPPointF&);
        } directions[] = {{1, 3, turnedCw}, {2, 2, turnedHalf}, {3, 1, turnedCcw}};
        const auto upright = built(model);
        for (const auto& d : directions) {
            const auto turned = built(model + d.offset);
            for (int i = 0; i < 4; ++i) {
                // With shift 3, part 0 of the clockwise form comes from model part 3 and part 1
                // from (1 + 3) % 4 = 0. The renumbering moves the start of the outline but keeps
                // its direction, so the points inside a part are not reversed.
                const auto got = pointsOfPart(*turned->Part(i)), want = pointsOfPart(*upright->Part((i + d.shift) % 4));
                for (size_t k = 0; k < got.size(); ++k)
                    EXPECT_TRUE(samePoint(got[k], d.turn(want[k]), 1e-6f)) << model + d.offset << " part " << i;
            }
        }
    }
}

TEST(SymbolPresets, OnlyTheStatedMembersWarp)
{
    const std::set<int> forms = warpable();
    const TGPRectF out(0, 0, 100, 100);
    TGPGraphicsPath source;
    // A slanted line well inside the output rectangle, so that both a shift and a bend would show
    // in its points.
    source.AddLine(GpPt(10, 10), GpPt(90, 30));
    for (const TPresetRow* row : PresetRows()) {
        // Rows with a form number below esfKreuz are outside this test, and warpable() does not
        // list them.
        if (row->form < esfKreuz)
            continue;
        SCOPED_TRACE(row->name);
        const TGPExtPolygons set{TGPExtShapeForm(row->form)};
        // Checks both directions: a listed form that cannot warp fails, and so does an unlisted
        // form that can.
        EXPECT_EQ(set.CanDeform(), forms.count(row->form) == 1);
        if (forms.count(row->form))
            continue;
        TGPGraphicsPath warped;
        // For a form that does not warp, the call must still fill the target, with the source
        // points unchanged.
        set.Polygon(0)->DeformPath(out, source, warped);
        EXPECT_EQ(warped.Points(), source.Points());
    }
}

TEST(ArrowAndSignPresets, CornerArrowsPointAsStatedAndKeepTheirValues)
{
    // The tip is the vertex with both wings ending there: the corner the arrow points to.
    const auto hasVertex = [](int form, const TGPPointF& p) {
        // Looks at the end points of the parts only. In a closed outline these include each
        // vertex, since the start of part 0 is also the end of the last part.
        const auto polygon = built(form);
        for (int i = 0; i < polygon->PartCount(); ++i)
            if (polygon->Part(i)->Pe() == p)
                return true;
        return false;
    };
    // The two arrow families use the same suffix for opposite corners: esfPfeil03OR has its tip at
    // (1, 1), while esfPfeil02OR has it at (1, 0). The negative checks pin this down, so swapping
    // the pair to match the names would fail.
    EXPECT_TRUE(hasVertex(esfPfeil03OR, Pt(1, 1)));
    EXPECT_FALSE(hasVertex(esfPfeil03OR, Pt(1, 0)));
    EXPECT_TRUE(hasVertex(esfPfeil03UR, Pt(1, 0)));
    EXPECT_FALSE(hasVertex(esfPfeil03UR, Pt(1, 1)));
    EXPECT_TRUE(hasVertex(esfPfeil02OR, Pt(1, 0)));
    EXPECT_TRUE(hasVertex(esfPfeil02UR, Pt(1, 1)));
    EXPECT_TRUE(hasVertex(esfPfeil02UL, Pt(0.159, 0.729)));
    EXPECT_TRUE(hasVertex(esfPfeil03UR, Pt(0, 0.807)));
    EXPECT_TRUE(hasVertex(esfPfeil03UR, Pt(0.532, 0.274)));
    EXPECT_TRUE(hasVertex(esfPfeil03OL, Pt(0.468, 0.274)));

    // Derived arrows give the outlines as listed, part for part.
    const struct {
        int form;
        // Ten points for nine parts: the last entry repeats the first, so the outline must return
        // to its start.
        std::vector<TGPPointF> vertices; // start, then the end of each part
    } listed[] = {
        {esfPfeil02R,
         {Pt(0.554, 1), Pt(0.387, 1), Pt(0.773, 0.567), Pt(0, 0.567), Pt(0, 0.433), Pt(0.773, 0.433), Pt(0.387, 0),
          Pt(0.554, 0), Pt(1, 0.5), Pt(0.554, 1)}},
        {esfPfeil02UL,
         {Pt(0, 1), Pt(0, 0.158), Pt(0.158, 0), Pt(0.159, 0.729), Pt(0.888, 0), Pt(1, 0.112), Pt(0.271, 0.841),
          Pt(1, 0.841), Pt(0.842, 1), Pt(0, 1)}},
        {esfPfeil03UL,
         {Pt(0, 1), Pt(0, 0.274), Pt(0.274, 0), Pt(0.274, 0.533), Pt(0.806, 0), Pt(1, 0.194), Pt(0.467, 0.726),
          Pt(1, 0.726), Pt(0.726, 1), Pt(0, 1)}},
        {esfPfeil03OL,
         {Pt(0, 0), Pt(0.726, 0), Pt(1, 0.274), Pt(0.468, 0.274), Pt(1, 0.807), Pt(0.806, 1), Pt(0.274, 0.467),
          Pt(0.274, 1), Pt(0, 0.726), Pt(0, 0)}},
    };
    for (const auto& l : listed) {
        SCOPED_TRACE(l.form);
        const auto polygon = built(l.form);
        // Fatal, because the loop below reads nine parts and, through i + 1, the vertices up to
        // index 9.
        ASSERT_EQ(polygon->PartCount(), 9);
        EXPECT_TRUE(samePoint(polygon->Part(0)->Ps(), l.vertices[0], 1e-6f));
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(polygon->Part(i)->PartType(), pptLine);
            EXPECT_TRUE(samePoint(polygon->Part(i)->Pe(), l.vertices[size_t(i) + 1], 1e-6f)) << i;
        }
        EXPECT_TRUE(near(polygon->InnerRect(), TGPRectF(0, 0, 1, 1), 0));
    }
}

TEST(ArrowAndSignPresets, DiamondCushionBoltsAndCloud)
{
    // The diamond's lists name their own sides, so bent text reads upright.
    const auto diamond = built(esfDiamant1);
    ASSERT_EQ(diamond->PartCount(), 12);
    EXPECT_EQ(diamond->DeformKind(), edkBoth);
    // Each side list has five parts and shares two with each neighbouring side: parts 7 and 8
    // belong to both the top and the right. The bottom list wraps past the end of the outline,
    // from 11 to 0, so the lists are not sorted by index.
    EXPECT_EQ(diamond->TLParts(), (TIntegerDynArray{4, 5, 6, 7, 8}));
    EXPECT_EQ(diamond->RLParts(), (TIntegerDynArray{7, 8, 9, 10, 11}));
    EXPECT_EQ(diamond->BLParts(), (TIntegerDynArray{10, 11, 0, 1, 2}));
    EXPECT_EQ(diamond->LLParts(), (TIntegerDynArray{1, 2, 3, 4, 5}));
    EXPECT_TRUE(near(diamond->InnerRect(), TGPRectF(0.3f, 0.3f, 0.4f, 0.4f), 0));
    // Text warped in: its top half lands above its bottom half.
    const TGPExtPolygons set{esfDiamant1};
    const TGPRectF out(0, 0, 100, 100);
    TGPGraphicsPath top, bottom, warpedTop, warpedBottom;
    top.AddLine(GpPt(40, 10), GpPt(60, 10));
    bottom.AddLine(GpPt(40, 90), GpPt(60, 90));
    // Must succeed before the points are read, because front() on an empty path would be
    // undefined.
    ASSERT_TRUE(set.Polygon(0)->DeformPath(out, top, warpedTop));
    ASSERT_TRUE(set.Polygon(0)->DeformPath(out, bottom, warpedBottom));
    // With y pointing down, the smaller y is the upper one. Together with the next line, which
    // requires left to stay left, this rules out text that is upside down or mirrored.
    EXPECT_LT(warpedTop.Points().front().Y, warpedBottom.Points().front().Y);
    EXPECT_LT(warpedTop.Points().front().X, warpedTop.Points().back().X);

    const auto cushion = built(esfKissen);
    // Unlike the diamond's, these lists do not overlap: parts 0, 3, 6 and 9 appear in none of the
    // four.
    EXPECT_EQ(cushion->TLParts(), (TIntegerDynArray{4, 5}));
    EXPECT_EQ(cushion->RLParts(), (TIntegerDynArray{7, 8}));
    EXPECT_EQ(cushion->BLParts(), (TIntegerDynArray{10, 11}));
    EXPECT_EQ(cushion->LLParts(), (TIntegerDynArray{1, 2}));
    EXPECT_TRUE(near(cushion->InnerRect(), TGPRectF(0.195f, 0.195f, 0.61f, 0.61f), 0));

    // The signs differ because the right bolt is mirrored part for part without reversing the
    // order, so its direction of travel flips. The mirrored pairs in ImagesFollowTheirModels are
    // renumbered backwards instead.
    EXPECT_GT(signedArea(drawnPoints(*built(esfBlitz2L))), 0);
    EXPECT_LT(signedArea(drawnPoints(*built(esfBlitz2R))), 0);
    EXPECT_EQ(built(esfBlitz2R)->Part(0)->Ps(), Pt(0.715, 1));
    expectImage(esfBlitz2R, esfBlitz2L, mirroredLR);

    const auto cloud = built(esfWolke);
    EXPECT_EQ(cloud->Part(0)->PartType(), pptLine);
    // The outline starts with the flat base, drawn from right to left, and the inner rectangle
    // reaches down to that base.
    EXPECT_EQ(cloud->Part(0)->Ps(), Pt(1, 1));
    EXPECT_EQ(cloud->Part(0)->Pe(), Pt(0, 1));
    EXPECT_FLOAT_EQ(cloud->InnerRect().Bottom(), 1.f);
    for (int form : {esfOK, esfBlitz2L, esfBlitz2R})
        EXPECT_TRUE(near(built(form)->InnerRect(), TGPRectF(0, 0, 1, 1), 0)) << form;
}

TEST(ArrowAndSignPresets, BracesArrowsOfFourDirectionsAndHeart)
{
    const auto opening = built(esfGeschwKlammerL), closing = built(esfGeschwKlammerR);
    // The part counts differ, so the closing brace cannot be a part-for-part mirror image of the
    // opening one; each has its own outline and inner rectangle.
    EXPECT_EQ(opening->PartCount(), 28);
    EXPECT_EQ(closing->PartCount(), 32);
    EXPECT_TRUE(near(opening->InnerRect(), TGPRectF(0.257f, 0, 0.308f, 1), 0));
    EXPECT_TRUE(near(closing->InnerRect(), TGPRectF(0.458f, 0, 0.284f, 1), 0));
    // A control point on its own end point is kept as written.
    const auto* kept = dynamic_cast<const TGPPolyBezier4Part*>(closing->Part(5));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->SP1(), kept->Ps());

    const auto right = built(esfRunderPfeilR);
    EXPECT_EQ(right->Part(0)->PartType(), pptLine);
    EXPECT_EQ(right->Part(0)->Ps(), Pt(0.636, 0.638));
    EXPECT_EQ(right->Part(0)->Pe(), Pt(0.123, 0.643));
    EXPECT_TRUE(near(right->InnerRect(), TGPRectF(0.057f, 0.356f, 0.86f, 0.289f), 0));
    const auto downShape = built(esfGedellterPfeilU);
    const auto* down = dynamic_cast<const TGPPolyBezier4Part*>(downShape->Part(0));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->Ps(), Pt(0.492, 1));
    EXPECT_EQ(down->SP1(), Pt(0.476, 0.893));
    EXPECT_EQ(down->SP2(), Pt(0.425, 0.796));
    EXPECT_EQ(down->Pe(), Pt(0.339, 0.708));
    // The three derived directions are reflections, not turns. A point at (0.5, 0) goes to (1,
    // 0.5) with other, to (0.5, 1) with vertical and to (0, 0.5) with diagonal.
    const auto other = [](const TGPPointF& p) { return GpPt(1 - p.Y, 1 - p.X); };
    const auto vertical = [](const TGPPointF& p) { return GpPt(p.X, 1 - p.Y); };
    const auto diagonal = [](const TGPPointF& p) { return GpPt(p.Y, p.X); };
    for (int base : {int(esfRunderPfeilO), int(esfGedellterPfeilO)}) {
        EXPECT_LT(signedArea(drawnPoints(*built(base))), 0) << base;
        // The unary plus converts the lambda to a plain function pointer. The offsets 1 to 3
        // require the derived directions to follow the base form in the enumeration in this order.
        expectImage(base + 1, base, +other);
        expectImage(base + 2, base, +vertical);
        expectImage(base + 3, base, +diagonal);
    }
    EXPECT_EQ(built(esfHerz)->PartCount(), 12);
    EXPECT_TRUE(near(built(esfKaro)->InnerRect(), TGPRectF(0.193f, 0.377f, 0.613f, 0.245f), 0));
}

TEST(ShieldPresets, BracketPlaquesGapsArcsAndLists)
{
    // Schild27 has no parts for its straight sides: the join before part 2 and the closing line draw them.
    const TParsedPreset* bracket = ParsedPreset(esfSchild27);
    ASSERT_NE(bracket, nullptr);
    EXPECT_TRUE(bracket->closingLine);
    ASSERT_EQ(bracket->parts.size(), 4u);
    EXPECT_TRUE(bracket->parts[2].gapBefore);
    const auto plaque = built(esfSchild27);
    EXPECT_EQ(plaque->Part(0)->Ps(), Pt(0, 0.2));
    // Part 1 ends at (1, 0.2) and part 2 starts at (1, 0.8): the jump between them is the right
    // side. The left side runs from the end of part 3 at (0, 0.8) back to the start at (0, 0.2).
    EXPECT_EQ(plaque->Part(1)->Pe(), Pt(1, 0.2));
    EXPECT_EQ(plaque->Part(2)->Ps(), Pt(1, 0.8));
    EXPECT_EQ(plaque->Part(3)->Pe(), Pt(0, 0.8));
    EXPECT_EQ(controlPoints(*plaque->Part(0))[0], Pt(0, -0.2)); // never clipped
    // Horizontal bending uses only the top and bottom lists, which name the two curved ends of the
    // plaque.
    EXPECT_EQ(plaque->DeformKind(), edkHorz);
    EXPECT_EQ(plaque->TLParts(), (TIntegerDynArray{0, 1}));
    EXPECT_EQ(plaque->BLParts(), (TIntegerDynArray{2, 3}));
    TGPGraphicsPath path;
    const TGPExtPolygons set{esfSchild27};
    set.Polygon(0)->AddPath(path, TGPRectF(0, 0, 1, 1));
    const TGPRectF drawn = extentOf(path.Points());
    EXPECT_NEAR(drawn.X, 0, 1e-6);
    EXPECT_NEAR(drawn.Right(), 1, 1e-6);

    const auto turned = built(esfSchild32);
    expectImage(esfSchild32, esfSchild27, turnedCw);
    EXPECT_EQ(turned->DeformKind(), edkVert);
    // The clockwise turn carries the top to the right and the bottom to the left. The lists
    // therefore keep their part numbers but change sides, and the top and bottom lists must be
    // left empty.
    EXPECT_EQ(turned->RLParts(), (TIntegerDynArray{0, 1}));
    EXPECT_EQ(turned->LLParts(), (TIntegerDynArray{2, 3}));
    EXPECT_TRUE(turned->TLParts().empty() && turned->BLParts().empty());
    EXPECT_TRUE(near(turned->InnerRect(), TGPRectF(0.055f, 0, 0.889f, 1), 0));

    // Arc points: corner plus 0.1 times the arc constant, summed in double.
    const auto arcs = built(esfSchild29);
    // 0.9 + 0.0552284 = 0.9552284, rounded to float once after the sum. Adding two floats could
    // end on a neighbouring value and fail this exact comparison.
    EXPECT_EQ(controlPoints(*arcs->Part(2))[0], GpPt(float(0.9 + double(0.0552284f)), 0.2f));
    EXPECT_EQ(built(esfSchild30)->RLParts(), (TIntegerDynArray{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(built(esfSchild30)->LLParts(), (TIntegerDynArray{10, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(near(built(esfSchild28)->InnerRect(), TGPRectF(0.12f, 0.058f, 0.761f, 0.885f), 0));
    EXPECT_TRUE(near(built(esfSchild13)->InnerRect(), TGPRectF(0, 0, 1, 1), 0));
}

TEST(ShieldPresets, BadgesAndBannerCountsAndTheBannersCornersDoNotCross)
{
    const struct {
        int form, parts;
    } counts[] = {{esfAbzeichen01, 7}, {esfAbzeichen02, 6},  {esfAbzeichen03, 12},
                  {esfAbzeichen06, 6}, {esfAbzeichen07, 16}, {esfBanner03, 14},
                  {esfSchild03, 15},   {esfSchild13, 12},    {esfSchild34, 12}};
    for (const auto& c : counts)
        EXPECT_EQ(built(c.form)->PartCount(), c.parts) << c.form;
    const auto banner = built(esfBanner03);
    const int n = banner->PartCount();
    // True only for a proper crossing: the ends of each segment must lie strictly on opposite
    // sides of the other. Segments that merely touch or lie on one line give a product of 0 and do
    // not count.
    const auto cross = [](TGPPointF a, TGPPointF b, TGPPointF c, TGPPointF d) {
        const auto side = [](TGPPointF p, TGPPointF q, TGPPointF r) {
            // Cross product of q - p and r - p, whose sign tells on which side of the line r lies:
            // p (0, 0), q (1, 0), r (0, 1) gives 1. The differences are formed in double so that
            // nearly collinear points do not lose their sign to float rounding.
            return (double(q.X) - p.X) * (double(r.Y) - p.Y) - (double(q.Y) - p.Y) * (double(r.X) - p.X);
        };
        return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
    };
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(banner->Part(i)->PartType(), pptLine);
        // Starting at i + 2 leaves out the following edge, which shares a vertex with edge i. The
        // condition below does the same for the first and last edge, which meet where the outline
        // closes. For 14 edges this leaves 14 * 11 / 2 = 77 pairs.
        for (int j = i + 2; j < n; ++j)
            if (!(i == 0 && j == n - 1)) {
                EXPECT_FALSE(
                    cross(banner->Part(i)->Ps(), banner->Part(i)->Pe(), banner->Part(j)->Ps(), banner->Part(j)->Pe()))
                    << i << " " << j;
            }
    }
}
