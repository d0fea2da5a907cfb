// Flower, star, circles, shapes and diamonds patterns: records, element sizes, grids and element painting.
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternranges.h"
#include "fills/patterns/patternrays.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patterntexture.h"

#include "tests/common/test_support.h"
#include "tests/fills/pattern_test_support.h"

#include <cmath>
#include <vector>

using namespace fillstest;

namespace {

const char* const Ext2 = "05 0000000000000080 0040";
const char* const Ext5 = "05 00000000000000A0 0140";
const char* const Ext20 = "05 00000000000000A0 0340";
const char* const Ext40 = "05 00000000000000A0 0440";
const char* const Ext70 = "05 00000000000000 8C 0540";

// Line style record: used, colour, width, solid.
QByteArray lineRecord(bool used, const char* color, const char* width)
{
    return hexJoin({used ? True : False, color, width, "02 00"});
}

QByteArray repeatRecord(const char* offset, const char* delta, bool stagger)
{
    return hexJoin({offset, offset, delta, delta, stagger ? True : False});
}

// A multi-colour list fill of the given colours.
void setColours(TPatternFill* fill, std::initializer_list<TARGB> colours)
{
    fill->SetFillType(pftMultiColor);
    while (fill->ColorCount() > 0)
        fill->DeleteColor(0);
    for (TARGB c : colours)
        fill->AddColor(c);
}

} // namespace

TEST(ElementPatterns, DefaultRecordsOfFlowerStarAndCircles)
{
    CurrentVersion version;
    const QByteArray fill = bytesOf(TPatternFill());
    const QByteArray green1 = lineRecord(false, "13 008000FF00000000", Ext1);
    TPatternFlower flower;
    const QByteArray flowerGolden = hexJoin({"02 01", True}) + repeatRecord(Ext0, Ext0, false)
                                    + hexJoin({Ext20, Ext2, Ext40, Ext20, "02 08", Ext0, False}) + fill + fill + green1
                                    + green1;
    EXPECT_EQ(bytesOf(flower).toHex(), flowerGolden.toHex());

    TPatternStar star;
    const QByteArray starGolden = hexJoin({"02 02", True}) + repeatRecord(Ext0, Ext0, false)
                                  + hexJoin({"02 06", Ext40, Ext100, Ext0, False, False, "13 FFFFFFFF00000000"}) + fill
                                  + lineRecord(true, "13 FF0000FF00000000", Ext2);
    EXPECT_EQ(bytesOf(star).toHex(), starGolden.toHex());

    TPatternCircles circles;
    const QByteArray magenta1 = lineRecord(false, "13 FF00FFFF00000000", Ext1);
    const QByteArray circlesGolden = hexJoin({"02 03", True}) + repeatRecord(Ext0, Ext0, false)
                                     + hexJoin({Ext20, "02 06", Ext5, Ext10, Ext0, False}) + fill + fill + magenta1
                                     + magenta1;
    EXPECT_EQ(bytesOf(circles).toHex(), circlesGolden.toHex());

    for (const QByteArray& golden : {flowerGolden, starGolden, circlesGolden}) {
        bool all = false;
        EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
        EXPECT_TRUE(all);
    }

    flower.SetBlaetter(5);
    flower.SetDiffColors(true);
    flower.PentalLine()->SetUsed(true);
    flower.SetStagger(true);
    star.SetConcav(-40);
    star.SetInColors(true);
    star.SetInnerColor(0x80FF0000);
    circles.SetOuterAngle(15);
    circles.OuterLine()->SetColor(0xFF123456);
    for (TPatternBasic* p : std::initializer_list<TPatternBasic*>{&flower, &star, &circles})
        EXPECT_TRUE(roundTrips(*p)) << p->PatternType();
    // A copied flower keeps its petal line apart from its centre line.
    auto copy = flower.Clone();
    auto* copied = dynamic_cast<TPatternFlower*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->PentalLine()->Used());
    EXPECT_FALSE(copied->CenterLine()->Used());
}

TEST(ElementPatterns, ElementSizesAndTheBulgingStar)
{
    EXPECT_EQ(TPatternFlower().GetElementRect().Width, 124);
    EXPECT_EQ(TPatternCircles().GetElementRect().Width, 90);
    TPatternStar star;
    EXPECT_EQ(star.OuterSize(), 200);
    star.SetConcav(0);
    EXPECT_EQ(star.OuterSize(), 200);
    star.SetConcav(-40);
    EXPECT_GT(star.OuterSize(), 200);
    const float bulging = star.OuterSize();
    const auto grid = centres(star, TGPRectF(0, 0, 1000, 10));
    ASSERT_GE(grid.size(), 2u);
    EXPECT_FLOAT_EQ(grid[1].X - grid[0].X, bulging);

    // Default painting: the flower's centre and a petal above it, nothing between flowers' corners.
    TPatternFlower flower;
    const QImage image = paintPattern(flower, 248, 248);
    fwktest::savePng(image, QStringLiteral("pattern_flower.png"));
    EXPECT_FALSE(near(pixelAt(image, 62, 62), White, 30));      // centre circle
    EXPECT_FALSE(near(pixelAt(image, 62, 62 - 40), White, 30)); // the first petal points up
    EXPECT_TRUE(near(pixelAt(image, 124, 124), White, 3));
}

TEST(ShapesPattern, DefaultRecordAndStaggeredHeartGrid)
{
    CurrentVersion version;
    TPatternShapes shapes;
    const QByteArray golden =
        hexJoin({"02 0C", True}) + repeatRecord(Ext10, Ext5, true) + hexJoin({Ext70, Ext70, Ext0, True, False, False});
    const QByteArray bytes = bytesOf(shapes);
    ASSERT_TRUE(bytes.startsWith(golden)) << bytes.left(golden.size()).toHex().constData();
    const QByteArray tail =
        bytesOf(TPatternFill(bfToOuter, 0xFFFFA07A, 0xFFFF6347)) + lineRecord(true, "13 2222B2FF00000000", Ext2);
    EXPECT_TRUE(bytes.endsWith(tail));
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(bytes, &all)).toHex(), bytes.toHex());
    EXPECT_TRUE(all);
    shapes.SetAngle(90);
    shapes.SetWidth(40);
    shapes.SetBlendCenter(true);
    EXPECT_TRUE(roundTrips(shapes));

    // Rows 75 apart, 150 within a row, every second row shifted by 75; the first element's corner 10 inside.
    TPatternShapes fresh;
    const auto grid = centres(fresh, TGPRectF(0, 0, 300, 200));
    ASSERT_GE(grid.size(), 4u);
    EXPECT_FLOAT_EQ(grid[0].X - 35, 10);
    EXPECT_FLOAT_EQ(grid[0].Y - 35, 10);
    EXPECT_FLOAT_EQ(grid[1].X - grid[0].X, 150);
    const auto second = std::find_if(grid.begin(), grid.end(), [&](const TGPPointF& p) { return p.Y > grid[0].Y; });
    ASSERT_NE(second, grid.end());
    EXPECT_FLOAT_EQ(second->Y - grid[0].Y, 75);
    EXPECT_FLOAT_EQ(second->X, grid[0].X - 75);
    const QImage image = paintPattern(fresh, 300, 200);
    fwktest::savePng(image, QStringLiteral("pattern_shapes.png"));
    EXPECT_FALSE(near(pixelAt(image, 45, 45), White, 30));
    EXPECT_TRUE(near(pixelAt(image, 120, 45), White, 3));
}

TEST(DiamondsPattern, RecordsStarGridAndCubeRows)
{
    CurrentVersion version;
    TPatternRauten rauten;
    const QByteArray golden = hexJoin({"02 0D", True}) + repeatRecord(Ext0, Ext0, false)
                              + hexJoin({False, "02 06", Ext100, Ext0, False, False}) + bytesOf(TPatternFill())
                              + lineRecord(true, "13 FF0000FF00000000", Ext2);
    EXPECT_EQ(bytesOf(rauten).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);
    rauten.SetStars(true);
    rauten.SetAnzahl(5);
    rauten.SetGroesse(60);
    EXPECT_TRUE(roundTrips(rauten));
    EXPECT_EQ(rauten.GetElementRect().Width, 120);

    // Cube rows 86.6 apart, every second row shifted by half a side.
    TPatternRauten cubes;
    std::vector<TGPPointF> apexes;
    ASSERT_TRUE(cubes.ForEachCube(TGPRectF(0, 0, 300, 200), [&](const TGPPointF& p) { apexes.push_back(p); }));
    ASSERT_GT(apexes.size(), 8u);
    EXPECT_FLOAT_EQ(apexes[0].X, 0);
    EXPECT_FLOAT_EQ(apexes[0].Y, 50);
    EXPECT_FLOAT_EQ(apexes[1].X, 100);
    const auto row2 = std::find_if(apexes.begin(), apexes.end(), [](const TGPPointF& p) { return p.Y > 60; });
    ASSERT_NE(row2, apexes.end());
    EXPECT_NEAR(row2->Y - 50, 86.6, 0.01);
    EXPECT_FLOAT_EQ(row2->X, -50);

    // Three colours give the left, lower and right faces their own colour.
    setColours(cubes.Fill(), {Red, Green, Blue});
    cubes.Line()->SetUsed(false);
    const QImage image = paintPattern(cubes, 300, 200);
    fwktest::savePng(image, QStringLiteral("pattern_cubes.png"));
    // The hexagon of the cube at (100, 50): its top-left face, its bottom face and its top-right face.
    EXPECT_TRUE(near(pixelAt(image, 75, 20), Red, 20));
    EXPECT_TRUE(near(pixelAt(image, 100, 60), Green, 20));
    EXPECT_TRUE(near(pixelAt(image, 125, 20), Blue, 20));
    // The faces meet without a light seam: along every edge red, green and blue only mix, never add up to white.
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            lightest = std::max(lightest, qRed(c) + qGreen(c) + qBlue(c));
        }
    EXPECT_LE(lightest, 255 + 20);

    // Counts outside one rhombus and more paint nothing.
    TPatternRauten none;
    none.SetStars(true);
    none.SetAnzahl(0);
    const QImage empty = paintPattern(none, 100, 100);
    EXPECT_TRUE(near(pixelAt(empty, 50, 50), White, 0));
}

TEST(ElementPatterns, RadialColourRunFromTheCentreAndItsMend)
{
    for (bool reverse : {false, true}) {
        TPatternRauten star;
        star.SetStars(true);
        star.SetAnzahl(4);
        star.SetGroesse(100);
        star.SetAngle(45);
        star.Line()->SetUsed(false);
        star.SetBlendCenter(true);
        star.SetBlendReverse(reverse);
        setColours(star.Fill(), {Red, Green, Blue});
        const QImage image = paintPattern(star, 200, 200);
        // Inside the first rhombus near its far tip (the outline) and near the middle of the rhombus.
        const TARGB nearOutline = pixelAt(image, 100 + 64, 100 - 64);
        EXPECT_GT(reverse ? ARGBRed(nearOutline) : ARGBBlue(nearOutline), 150) << reverse;
    }
    // One colour only: a plain fill instead of a run that cannot be spaced.
    TPatternShapes single;
    single.Line()->SetUsed(false);
    single.SetBlendCenter(true);
    setColours(single.Fill(), {Green});
    const QImage image = paintPattern(single, 100, 100);
    EXPECT_TRUE(near(pixelAt(image, 45, 50), Green, 20));
}

// The last ring member passes under the first inside a clip cut down to the ring: its outline keeps its
// outer edge at every turn and scale of the world, and what is painted after the ring is not clipped.
TEST(ElementPatterns, LastRingMemberKeepsItsOutlineUnderTurnAndScale)
{
    struct TCase {
        float angle, scale, penWidth;
    };
    const TCase cases[] = {{0, 1, 6}, {30, 1, 10}, {-75, 0.5f, 14}, {45, 2.5f, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.angle);
        TPatternCircles circles;
        setColours(circles.OuterFill(), {0xFF00A000});
        circles.OuterLine()->SetUsed(true);
        circles.OuterLine()->SetColor(0xFFFF0000);
        circles.OuterLine()->SetWidth(c.penWidth);
        TGPBitmap bitmap(300, 300);
        TMyGraphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.Clear(0xFFFFFFFF);
        g.TranslateTransform(150, 150);
        g.RotateTransform(c.angle);
        g.ScaleTransform(c.scale, c.scale);
        // One element in the middle; its neighbours far off.
        circles.SetDeltaX(200);
        circles.SetDeltaY(200);
        circles.Draw(&g, TGPRectF(-45, -45, 90, 90));
        TGPSolidBrush blue(0xFF0000FF);
        g.ResetTransform();
        g.FillRectangle(&blue, TGPRectF(0, 0, 300, 4));
        fwktest::savePng(bitmap.image(), QStringLiteral("ring_last_member_%1.png").arg(double(c.angle)));
        // The last of six members sits 60 degrees on from the first (which points up), turning with the world.
        // Just inside the outline's outer edge: one and a half device pixels.
        const double reach = 20 + 5 + 2 * 10 + c.penWidth / 2 - 1.5 / c.scale;
        const double a = (-90 - 300 + c.angle) * 3.14159265358979323846 / 180;
        const int x = int(std::lround(150 + c.scale * reach * std::cos(a)));
        const int y = int(std::lround(150 + c.scale * reach * std::sin(a)));
        const QRgb outer = bitmap.image().pixel(x, y);
        EXPECT_GT(qRed(outer), 200) << x << "," << y;
        EXPECT_LT(qGreen(outer), 120) << x << "," << y;
        EXPECT_EQ(bitmap.image().pixel(299, 1), qRgb(0, 0, 255));
    }
}

// What a forged or damaged file holds beyond the pattern pages comes into their ranges when read (a turn by whole
// turns); what the pages give stays as it is.
TEST(ElementPatterns, StoredValuesComeIntoThePagesRanges)
{
    CurrentVersion version;
    const float huge = 1e9f;
    const auto readBack = [](const TPatternBasic& Stored) { return loadPattern(bytesOf(Stored)); };
    {
        TPatternFlower flower;
        flower.SetRadius(huge);
        flower.SetAbstand(-huge);
        flower.SetBlaetter(1);
        flower.SetAngle(725);
        flower.SetDeltaX(-huge);
        const TPatternPtr read = readBack(flower);
        const auto& f = dynamic_cast<const TPatternFlower&>(*read);
        EXPECT_EQ(f.Radius(), ElementRadiusRange.Max);
        EXPECT_EQ(f.Abstand(), -ElementRadiusRange.Max); // the petals reach into the centre no further than its edge
        EXPECT_EQ(f.Blaetter(), ElementCountMin);
        EXPECT_EQ(f.Angle(), 5);
        EXPECT_EQ(f.DeltaX(), RepeatOffsetRange.Min);
    }
    {
        TPatternStar star;
        star.SetCorners(1);
        star.SetConcav(huge);
        star.SetRadius(-5);
        const TPatternPtr read = readBack(star);
        const auto& s = dynamic_cast<const TPatternStar&>(*read);
        EXPECT_EQ(s.Corners(), ElementCountMin);
        EXPECT_EQ(s.Concav(), StarConcavRange.Max);
        EXPECT_EQ(s.Radius(), StarRadiusRange.Min);
    }
    {
        TPatternCircles circles;
        circles.SetInnerRadius(100);
        circles.SetOuterDistance(-huge);
        const TPatternPtr read = readBack(circles);
        EXPECT_EQ(dynamic_cast<const TPatternCircles&>(*read).OuterDistance(), -100);
    }
    {
        TPatternShapes shapes;
        shapes.SetWidth(0.1f);
        shapes.SetAngle(-540);
        const TPatternPtr read = readBack(shapes);
        const auto& s = dynamic_cast<const TPatternShapes&>(*read);
        EXPECT_EQ(s.Width(), ShapeSizeRange.Min);
        EXPECT_EQ(s.Angle(), -180);
    }
    {
        TPatternRays rays;
        rays.SetRays(1);
        rays.SetRayEnd(huge);
        rays.SetCenterH(-3);
        const TPatternPtr read = readBack(rays);
        const auto& r = dynamic_cast<const TPatternRays&>(*read);
        EXPECT_EQ(r.Rays(), RaysCountMin);
        EXPECT_EQ(r.RayEnd(), RayEndRange.Max);
        EXPECT_EQ(r.CenterH(), RaysCenterRange.Min);
    }
    {
        TPatternTexture texture;
        texture.SetTileSize(1e-4f);
        texture.SetOffsetX(huge);
        texture.SetTextHue(1000);
        const TPatternPtr read = readBack(texture);
        const auto& t = dynamic_cast<const TPatternTexture&>(*read);
        EXPECT_EQ(t.TileSize(), TextureTileSizeRange.Min);
        EXPECT_EQ(t.OffsetX(), TextureOffsetRange.Max);
        EXPECT_EQ(t.TextHue(), TextureHueRange.Max);
    }
    // Values the pages give read back as they are.
    TPatternFlower given;
    given.SetRadius(ElementRadiusRange.Max);
    given.SetAbstand(-ElementRadiusRange.Max);
    given.SetBlaetter(MaxDialogPetals);
    given.SetAngle(359);
    EXPECT_TRUE(roundTrips(given));
}
