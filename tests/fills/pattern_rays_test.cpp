// Rays pattern: record, the centre and auto length, border points, sector and bar painting, and zero rays.
#include "fills/patterns/patternrays.h"

#include "tests/common/test_support.h"
#include "tests/fills/pattern_test_support.h"

#include <cmath>

using namespace fillstest;

namespace {

// Leaves the fill with exactly one colour, whatever it held before, so that a sampled pixel can be
// compared with that colour alone.
void solid(TPatternFill* fill, TARGB colour)
{
    fill->SetFillType(pftMultiColor);
    // Index 0 is deleted each time because the rest move down; the loop ends at once on an empty
    // list.
    while (fill->ColorCount() > 0)
        fill->DeleteColor(0);
    fill->AddColor(colour);
}

} // namespace

TEST(RaysPattern, DefaultRecordAndRoundTrip)
{
    CurrentVersion version;
    TPatternRays rays;
    const char* half = "05 0000000000000080 FE3F";
    // The two fills are taken from a default TPatternFill as it is written now, so the golden
    // fixes their place and number in the record but not their content.
    const QByteArray fill = bytesOf(TPatternFill());
    const QByteArray line = hexJoin({True, "13 00A5FFFF00000000", Ext1, "02 00"});
    const QByteArray golden = hexJoin({"02 04", True, Ext0, half, half, "02 14", Ext10, "05 00000000000000C0 FE3F",
                                       ExtTenth, Ext1, True, False, False})
                              + fill + fill + line + line;
    EXPECT_EQ(bytesOf(rays).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);
    // Values away from the defaults, so that a field lost in reading or cloning changes the bytes.
    rays.SetRays(12);
    rays.SetInnerSize(0.3f);
    rays.SetRayAsLine(true);
    rays.RayLine()->SetUsed(false);
    EXPECT_TRUE(roundTrips(rays));
}

TEST(RaysPattern, CentreLengthAndBorderPoints)
{
    TPatternRays rays;
    const TGPRectF r(0, 0, 400, 200);
    // The centre is (200, 100), so the farthest corner is hypot(200, 100), about 223.6 units away.
    EXPECT_NEAR(rays.AutoRayLength(r), std::hypot(200.0, 100.0), 1e-3);
    rays.SetCenterH(0.75f);
    EXPECT_NEAR(rays.AutoRayLength(r), std::hypot(300.0, 100.0), 1e-3); // a left corner
    // Back to the middle, as the border points below are worked out from (200, 100).
    rays.SetCenterH(0.5f);
    const TGPPointF right = rays.RayBorderPoint(r, 0);
    EXPECT_NEAR(right.X, 400, 1e-3);
    EXPECT_NEAR(right.Y, 100, 1e-3);
    // Angles are degrees with y pointing down, so -90 goes straight up to the top edge.
    const TGPPointF up = rays.RayBorderPoint(r, -90);
    EXPECT_NEAR(up.X, 200, 1e-3);
    EXPECT_NEAR(up.Y, 0, 1e-3);
    // atan(100 / 200) is 26.565 degrees, so half a turn more points at the upper left corner; the
    // rounded angle needs the wider tolerance.
    const TGPPointF corner = rays.RayBorderPoint(r, 180 + 26.565f);
    EXPECT_NEAR(corner.X, 0, 0.1);
    EXPECT_NEAR(corner.Y, 0, 0.1);
    // 450 degrees must meet the border where 90 does.
    const TGPPointF bottom = rays.RayBorderPoint(r, 90 + 360);
    EXPECT_NEAR(bottom.Y, 200, 1e-3);
}

TEST(RaysPattern, SectorsBarsCircleAndNoRays)
{
    TPatternRays rays;
    solid(rays.RayFill(), Red);
    solid(rays.InnerFill(), Blue);
    // Turned off so that the line's own colour cannot reach the sampled pixels.
    rays.RayLine()->SetUsed(false);
    rays.SetInnerSize(0.2f);
    const QImage image = paintPattern(rays, 400, 200);
    fwktest::savePng(image, QStringLiteral("pattern_rays.png"));
    // A pixel at distance d from the centre (200, 100) of the 400 by 200 picture.
    auto polar = [](double angle, double d) {
        return QPoint(int(200 + d * std::cos(angle * std::numbers::pi / 180)),
                      int(100 + d * std::sin(angle * std::numbers::pi / 180)));
    };
    // The default 20 rays stand 18 degrees apart, so 9 degrees is halfway between two of them.
    const QPoint onRay = polar(0, 150), between = polar(9, 150), inCircle = polar(45, 10);
    EXPECT_TRUE(near(pixelAt(image, onRay.x(), onRay.y()), Red, 20));
    EXPECT_TRUE(near(pixelAt(image, between.x(), between.y()), White, 20));
    EXPECT_TRUE(near(pixelAt(image, inCircle.x(), inCircle.y()), Blue, 20));
    // Rays reach the farthest corner.
    const QPoint far = polar(0, 199);
    EXPECT_TRUE(near(pixelAt(image, far.x(), far.y()), Red, 20));

    rays.SetRayAsLine(true);
    rays.SetRayAbsWidth(6);
    const QImage bars = paintPattern(rays, 400, 200);
    // A bar 6 wide around y = 100 covers 97 to 103, so the sample at 106 lies just outside it.
    EXPECT_TRUE(near(pixelAt(bars, 300, 100), Red, 20));
    EXPECT_TRUE(near(pixelAt(bars, 300, 106), White, 20));

    // No rays (or absurdly many): the centre circle alone.
    for (int count : {0, -3, MaxRays + 1}) {
        rays.SetRays(count);
        const QImage none = paintPattern(rays, 400, 200);
        EXPECT_TRUE(near(pixelAt(none, 300, 100), White, 0)) << count;
        EXPECT_TRUE(near(pixelAt(none, inCircle.x(), inCircle.y()), Blue, 20)) << count;
    }
}
