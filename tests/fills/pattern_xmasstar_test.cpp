// Christmas-star pattern: record, grid mode, scattering under one seed with distances, whole stars and repeats.
#include "fills/patterns/patternxmasstar.h"

#include "foundation/random.h"

#include "tests/common/test_support.h"
#include "tests/fills/pattern_test_support.h"

#include <cmath>

using namespace fillstest;

namespace {

// Builds the stored form of one star kind: its fill from centre outwards, a flag, the line, then
// the points value twice. What differs in length or meaning between kinds comes last through
// values, in stored order.
QByteArray kindRecord(TARGB c1, TARGB c2, const char* lineColor, const char* points,
                      std::initializer_list<const char*> values)
{
    return bytesOf(TPatternFill(bfToOuter, c1, c2))
           + hexJoin({False, lineColor, "05 0000000000000080 0040", "02 00", points, points}) + hexJoin(values);
}

// Collects the centres in the order the grid walk gives them, without painting. The grid test
// relies on that order when it indexes the result.
std::vector<TGPPointF> gridCentres(const TPatternRepeat& pattern, const TGPRectF& rect)
{
    std::vector<TGPPointF> result;
    pattern.ForEachElement(rect, [&](const TGPPointF& c) { result.push_back(c); });
    return result;
}

} // namespace

TEST(XmasStarPattern, DefaultRecordAndRoundTrip)
{
    CurrentVersion version;
    const char* ext75 = "05 0000000000000096 0540";
    const char* ext120 = "05 00000000000000F0 0540";
    const char* ext15 = "05 00000000000000F0 0240";
    const char* ext30 = "05 00000000000000F0 0340";
    // The frame is the one every repeat pattern writes: type 14, CanPatternFill, two offsets, two
    // distances and the stagger flag, here True. The three kinds follow as Christmas, rounded and
    // concave star.
    const QByteArray golden =
        hexJoin({"02 0E", True, Ext0, Ext0, Ext0, Ext0, True})
        + kindRecord(0xFFC0C0C0, 0xFFF5F5F5, "13 C0C0C0FF00000000", "02 04",
                     {Ext100, "05 0000000000000096 0640", Ext0, Ext0, "05 00000000000000B4 0540",
                      "05 00000000000000B4 0540", Ext0, False, False})
        + kindRecord(0xFFFFD700, 0xFFFFFF00, "13 00D7FFFF00000000", "02 05",
                     {ext75, ext120, ext15, ext15, ext30, ext30, "05 0000000000CDCCCC FC3F", False, False})
        + kindRecord(
            0xFF1E90FF, 0xFFB0E0E6, "13 FF901EFF00000000", "02 04",
            {ext75, ext120, Ext0, Ext0, "05 000000000000008C 0540", "05 000000000000008C 0540", Ext0, False, False})
        + hexJoin({True, "02 00", "02 14", "02 03", "02 00", "02 01", "02 02", "02 00", False, True});
    TPatternXmasStar stars;
    EXPECT_EQ(bytesOf(stars).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);

    stars.SetDoRepeat(false);
    // The arguments run Christmas, concave, rounded, while the kind numbers run Christmas,
    // rounded, concave. So true, false, true leaves out the concave star.
    stars.SetSternArten(true, false, true);
    EXPECT_EQ(stars.SternArten(), (TPatternWeihSternTypen{pwtWeihnachts, pwtAbgerundet}));
    stars.Abgr()->BlendCenter = true;
    stars.Konk()->Line()->SetUsed(true);
    stars.SetAnzahlSterne(17);
    EXPECT_TRUE(roundTrips(stars));
    // A kind outside the three is written back as stored and painted as a Christmas star.
    stars.SetSternTyp(TPatternWeihSternTyp(7));
    EXPECT_TRUE(roundTrips(stars));
    // With the grid back on, a star's centre is known to lie at 75, 75, and the pixel 40 above it
    // must be inked.
    stars.SetDoRepeat(true);
    const QImage image = paintPattern(stars, 300, 300);
    EXPECT_FALSE(near(pixelAt(image, 75, 75 - 40), White, 3));
}

TEST(XmasStarPattern, GridOfSilverStars)
{
    TPatternXmasStar stars;
    const QImage image = paintPattern(stars, 600, 450);
    fwktest::savePng(image, QStringLiteral("pattern_xmasstar.png"));
    const auto grid = gridCentres(stars, TGPRectF(0, 0, 600, 450));
    ASSERT_GE(grid.size(), 3u);
    // With no offset the first centre lies half a step of 150 in from both edges. Staggered rows
    // use every second column, hence 300 between neighbours, and the next row starts one step
    // further left, at -75.
    EXPECT_FLOAT_EQ(grid[0].X, 75);
    EXPECT_FLOAT_EQ(grid[0].Y, 75);
    EXPECT_FLOAT_EQ(grid[1].X - grid[0].X, 300);
    const auto second = std::find_if(grid.begin(), grid.end(), [&](const TGPPointF& p) { return p.Y > 75; });
    ASSERT_NE(second, grid.end());
    EXPECT_FLOAT_EQ(second->Y, 225);
    EXPECT_FLOAT_EQ(second->X, 75 - 150);
    EXPECT_FALSE(near(pixelAt(image, 75, 75 - 40), White, 3));
    // Halfway between the star at 75 and the column at 225 that this row skips.
    EXPECT_TRUE(near(pixelAt(image, 150, 75), White, 3));
}

TEST(XmasStarPattern, ScatteredStarsKeepApartStayInsideAndRepeat)
{
    const TGPRectF area(0, 0, 1000, 800);
    TPatternXmasStar stars;
    stars.SetDoRepeat(false);
    // Scattering draws from the program-wide generator, so the seed must be set just before it for
    // the result to be repeatable.
    ProgramRandom().SetSeed(2024);
    stars.ScatterIfNeeded(area);
    const auto& placed = stars.RandomStars();
    ASSERT_GT(placed.size(), 5u);
    // Ordered by kind number, since SternTyp is used as the index below.
    const TPatternXmasStarTypeInfo* kinds[3] = {stars.Weih(), stars.Abgr(), stars.Konk()};
    for (size_t i = 0; i < placed.size(); ++i) {
        const TPatternXmasStarInfo& s = *placed[i];
        const TPatternXmasStarTypeInfo& t = *kinds[s.SternTyp];
        EXPECT_LE(s.Groesse, t.SizeMax);
        EXPECT_GE(s.Groesse, t.SizeMin - 1e-3);
        // The whole star must lie in the area, not just its centre; half a unit is allowed for
        // rounding.
        EXPECT_GE(s.Center.X - s.Radius(), area.X - 0.5);
        EXPECT_LE(s.Center.X + s.Radius(), area.X + area.Width + 0.5);
        EXPECT_GE(s.Center.Y - s.Radius(), area.Y - 0.5);
        EXPECT_LE(s.Center.Y + s.Radius(), area.Y + area.Height + 0.5);
        if (s.SternTyp == pwtAbgerundet) {
            EXPECT_FLOAT_EQ(s.Abrundung, 0.2f);
        }
        for (size_t k = 0; k < i; ++k) {
            const TPatternXmasStarInfo& o = *placed[k];
            const double d = std::hypot(double(s.Center.X) - o.Center.X, double(s.Center.Y) - o.Center.Y);
            // Centres stay 1.2 times the sum of both radii apart: two stars of radius 50 need at
            // least 120.
            EXPECT_GE(d, (double(s.Radius()) + o.Radius()) * 1.2 - 0.01) << i << " and " << k;
        }
    }
    // With every star placed the kinds run 0, 1, 2, 0, ...
    if (placed.size() == 20) {
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_EQ(int(placed[i]->SternTyp), int(i % 3));
    }

    // The same rectangle shows the same stars; one unit wider scatters anew; one seed repeats the scattering.
    const TGPPointF first = placed.front()->Center;
    // The generator has moved on since the seed was set, so an unchanged centre shows that the
    // stars were kept and not scattered again. placed refers to the pattern's own list, which the
    // wider rectangle below fills anew; first is a copy and stays valid.
    stars.ScatterIfNeeded(area);
    EXPECT_EQ(stars.RandomStars().front()->Center.X, first.X);
    stars.ScatterIfNeeded(TGPRectF(0, 0, 1001, 800));
    EXPECT_NE(stars.RandomStars().front()->Center.X, first.X);
    TPatternXmasStar again;
    again.SetDoRepeat(false);
    // Without setting the seed again, the second pattern would go on from wherever the earlier
    // scatterings left the generator.
    ProgramRandom().SetSeed(2024);
    again.ScatterIfNeeded(area);
    EXPECT_EQ(again.RandomStars().front()->Center.X, first.X);

    // A kind whose size does not vary never shrinks.
    TPatternXmasStar fixed;
    fixed.SetDoRepeat(false);
    fixed.SetSternArten(false, true, false);
    // Equal limits leave one possible size. The second flag above selects the concave kind, so its
    // limits are the ones that count.
    fixed.Konk()->SizeMin = fixed.Konk()->SizeMax = 200;
    fixed.SetAnzahlSterne(40);
    fixed.ScatterIfNeeded(TGPRectF(0, 0, 600, 600));
    for (const auto& s : fixed.RandomStars())
        EXPECT_EQ(s->Groesse, 200);
    // Stars of radius 100 have their centres within a 400 × 400 square and must keep 240 apart, so
    // 40 cannot fit; those without a place are left out, not made smaller.
    EXPECT_LT(fixed.RandomStars().size(), 40u);

    // No kinds: nothing scattered, nothing painted.
    TPatternXmasStar none;
    none.SetDoRepeat(false);
    none.SetSternArten(false, false, false);
    const QImage blank = paintPattern(none, 200, 200);
    EXPECT_TRUE(none.RandomStars().empty());
    EXPECT_TRUE(near(pixelAt(blank, 100, 100), White, 0));
    const QImage scattered = paintPattern(stars, 1000, 800);
    fwktest::savePng(scattered, QStringLiteral("pattern_xmasstar_scattered.png"));
}
