// Tests of the gradient, hatch and texture brushes: where their colours land on the device.
#include "platform/gdiplus/gdiplus.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fwktest;

namespace {

// Default tolerance for colours read back from a gradient. A sampled pixel is rarely exactly at an
// end or stop: over 200 pixels a channel running 0 to 255 changes by about 1.3 per pixel. Checks
// that need a looser or tighter match pass their own tolerance as third argument.
const NearColor near{6};

} // namespace

TEST(LinearGradientBrush, ModesRunBetweenTheRectangleEdgesAndTileBeyond)
{
    // 100 columns wider than the gradient's rectangle, so that the repeat beyond its right edge
    // can be seen.
    Canvas c(300, 100);
    TGPLinearGradientBrush horizontal(TGPRectF(0, 0, 200, 100), Red, Blue, LinearGradientModeHorizontal);
    c.g.FillRectangle(&horizontal, 0, 0, 300, 100);
    EXPECT_TRUE(near(c.at(0, 50), Red));
    EXPECT_TRUE(near(c.at(100, 10), LerpARGB(Red, Blue, 0.5f)));
    // Column 199, not 200: the repeat begins at 200, with red again.
    EXPECT_TRUE(near(c.at(199, 90), Blue));
    // Outside its rectangle the gradient starts again.
    EXPECT_TRUE(near(c.at(250, 50), c.at(50, 50)));

    // The opaque colours cover the horizontal gradient below. The checks vary x as well as y,
    // since the column must not matter here.
    TGPLinearGradientBrush vertical(TGPRectF(0, 0, 200, 100), Red, Blue, LinearGradientModeVertical);
    c.g.FillRectangle(&vertical, 0, 0, 200, 100);
    EXPECT_TRUE(near(c.at(10, 0), Red));
    EXPECT_TRUE(near(c.at(150, 50), LerpARGB(Red, Blue, 0.5f)));
    EXPECT_TRUE(near(c.at(100, 99), Blue));
}

TEST(LinearGradientBrush, AnglesTrueOrScaledToTheRectangle)
{
    // Twice as wide as high on purpose: on a square a true and a scaled 45 degrees would be the
    // same.
    const TGPRectF rect(0, 0, 200, 100);
    // A true 45 degrees: lines of one colour run at 45 degrees, the corners hold the two colours.
    TGPLinearGradientBrush fixed(rect, Red, Blue, 45.0f, false);
    // At a true 45 degrees the position is (x + y) / 300, as the far corner has x + y = 300. Both
    // points of the third check sum to 150 and so lie at 0.5.
    EXPECT_NEAR(fixed.PositionAt({0, 0}), 0, 1e-4);
    EXPECT_NEAR(fixed.PositionAt({200, 100}), 1, 1e-4);
    EXPECT_NEAR(fixed.PositionAt({130, 20}), fixed.PositionAt({110, 40}), 1e-4);
    // Scaled: 45 degrees in the unit square, so the other diagonal is one colour.
    TGPLinearGradientBrush scaled(rect, Red, Blue, 45.0f, true);
    // Scaled, the position is (x / 200 + y / 100) / 2, which gives 0.5 at both (200, 0) and (0,
    // 100).
    EXPECT_NEAR(scaled.PositionAt({200, 0}), 0.5, 1e-4);
    EXPECT_NEAR(scaled.PositionAt({0, 100}), 0.5, 1e-4);
    EXPECT_NEAR(scaled.PositionAt({200, 100}), 1, 1e-4);
    TGPLinearGradientBrush forward(rect, Red, Blue, LinearGradientModeForwardDiagonal);
    // The diagonal mode is the scaled kind: (150, 25) lies at (0.75 + 0.25) / 2 = 0.5, where the
    // true angle would give 175 / 300 = 0.58.
    EXPECT_NEAR(forward.PositionAt({150, 25}), scaled.PositionAt({150, 25}), 1e-4);
    TGPLinearGradientBrush backward(rect, Red, Blue, LinearGradientModeBackwardDiagonal);
    // The backward diagonal starts at the top right corner and ends at the bottom left one.
    EXPECT_NEAR(backward.PositionAt({200, 0}), 0, 1e-4);
    EXPECT_NEAR(backward.PositionAt({0, 100}), 1, 1e-4);
    TGPLinearGradientBrush byPoints(TGPPointF(10, 10), TGPPointF(10, 50), Red, Blue);
    // The line runs down from y = 10 to y = 50, so y = 30 is half way, and x = 90 has no influence
    // although it is far off the line.
    EXPECT_NEAR(byPoints.PositionAt({90, 30}), 0.5, 1e-4);
    TGPLinearGradientBrush samePoints(TGPPointF(10, 10), TGPPointF(10, 10), Red, Blue);
    // Two equal points give no direction and no length to divide by; a point just to the right
    // must still get a defined position, the end colour's.
    EXPECT_NEAR(samePoints.PositionAt({11, 10}), 1, 1e-4);
    TGPLinearGradientBrush reversed(rect, Red, Blue, 225.0f, false);
    // 225 degrees is 45 turned by half a circle: the gradient starts at the corner where the other
    // one ends.
    EXPECT_NEAR(reversed.PositionAt({200, 100}), 0, 1e-4);

    Canvas c(200, 100);
    c.g.FillRectangle(&fixed, rect);
    EXPECT_TRUE(near(c.at(130, 20), c.at(110, 40), 3));
    EXPECT_TRUE(near(c.at(1, 1), Red, 8));
    EXPECT_TRUE(near(c.at(198, 98), Blue, 8));
}

TEST(LinearGradientBrush, BlendFactorsAndColourStops)
{
    Canvas c(200, 40);
    TGPLinearGradientBrush brush(TGPRectF(0, 0, 200, 40), Red, Blue, LinearGradientModeHorizontal);
    // A factor is the share of the second colour at its position, so this runs red, blue, red.
    // Pixel 50 is at 0.25, half way from factor 0 to factor 1, hence an even mix.
    const float factors[] = {0, 1, 0};
    const float positions[] = {0, 0.5f, 1};
    ASSERT_EQ(brush.SetBlend(factors, positions, 3), Ok);
    c.g.FillRectangle(&brush, 0, 0, 200, 40);
    EXPECT_TRUE(near(c.at(0, 20), Red));
    EXPECT_TRUE(near(c.at(100, 20), Blue));
    EXPECT_TRUE(near(c.at(199, 20), Red));
    EXPECT_TRUE(near(c.at(50, 20), LerpARGB(Red, Blue, 0.5f)));

    const TARGB colors[] = {Red, Green, Blue};
    ASSERT_EQ(brush.SetInterpolationColors(colors, positions, 3), Ok);
    // Colour stops replace the blend factors set before, so the brush reports no blend any more.
    EXPECT_EQ(brush.GetBlendCount(), 0);
    c.g.FillRectangle(&brush, 0, 0, 200, 40);
    EXPECT_TRUE(near(c.at(100, 20), Green));
    EXPECT_TRUE(near(c.at(199, 20), Blue));

    // Positions must start at 0. With a count of 2 the call takes the first two factors, so the
    // start at 0.1 is what gets it refused.
    const float bad[] = {0.1f, 1};
    EXPECT_EQ(brush.SetBlend(factors, bad, 2), InvalidParameter);
    // A linear gradient has no clamp mode: the call is refused.
    EXPECT_EQ(brush.SetWrapMode(WrapModeClamp), InvalidParameter);
}

TEST(LinearGradientBrush, TransparentEndsMixWithStraightAlpha)
{
    // A new bitmap is transparent, so the pixel read back holds the brush's own alpha, not a blend
    // with a background.
    TGPBitmap b(100, 10);
    TGPGraphics g(&b);
    // The end is transparent white. Mixing straight values gives green and blue 0x80 half way;
    // mixing premultiplied ones would lose the white and give a half opaque pure red.
    TGPLinearGradientBrush brush(TGPRectF(0, 0, 100, 10), Red, 0x00FFFFFF, LinearGradientModeHorizontal);
    g.FillRectangle(&brush, 0, 0, 100, 10);
    // Half way: half opaque, half way between red and white.
    EXPECT_TRUE(near(pixel(b, 50, 5), 0x80FF8080, 8));
}

TEST(LinearGradientBrush, ColourMixRoundsEachChannelToNearestWithTiesToEven)
{
    // Each channel is x + (y - x) * f rounded to nearest, ties to even, whichever way the mix is computed.
    auto reference = [](TARGB a, TARGB b, float f) {
        // Rounds in the default floating point mode, to nearest with ties to even. The factor is
        // widened to double so that the product is exact and a tie stays a tie.
        auto mix = [f](int x, int y) { return int(std::nearbyint(x + (y - x) * double(f))); };
        return MakeARGB(mix(ARGBAlpha(a), ARGBAlpha(b)), mix(ARGBRed(a), ARGBRed(b)), mix(ARGBGreen(a), ARGBGreen(b)),
                        mix(ARGBBlue(a), ARGBBlue(b)));
    };
    struct TCase {
        TARGB a, b;
        float f;
        TARGB expected;
    };
    // In the last row each channel moves a quarter of its way: alpha 0x10 + 224 / 4 = 0x48, red
    // 0x20 + 192 / 4 = 0x50, green 0x30 + 160 / 4 = 0x58, blue 0x40 + 128 / 4 = 0x60.
    const TCase cases[] = {
        {0xFF000000, 0xFF0000FF, 0.5f, 0xFF000080}, // 127.5 rounds to the even 128
        {0xFF000000, 0xFF000003, 0.5f, 0xFF000002}, // 1.5 to 2
        {0xFF000000, 0xFF000005, 0.5f, 0xFF000002}, // 2.5 to 2
        {0x00FF8040, 0xFF0080C0, 0.0f, 0x00FF8040},  {0x00FF8040, 0xFF0080C0, 1.0f, 0xFF0080C0},
        {0x10203040, 0xF0E0D0C0, 0.25f, 0x48505860},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(LerpARGB(c.a, c.b, c.f), c.expected) << std::hex << c.a << " " << c.b << " " << c.f;
        // Ties the reference to the values worked out by hand before the random cases below rely
        // on it.
        EXPECT_EQ(LerpARGB(c.a, c.b, c.f), reference(c.a, c.b, c.f));
    }
    // A fixed seed, so a failure comes back on the next run. The product wraps at 32 bits, which
    // is defined for unsigned numbers.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i) {
        const TARGB a = next(), b = next();
        // The remainder runs from 0 to 100000, so f can be exactly 0 and exactly 1.
        const float f = float(next() % 100001) / 100000.0f;
        ASSERT_EQ(LerpARGB(a, b, f), reference(a, b, f)) << std::hex << a << " " << b << " " << f;
    }
}

TEST(PathGradientBrush, FanFromTheCentreToTheBoundary)
{
    Canvas c(200, 200);
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF(20, 20, 160, 160));
    TGPPathGradientBrush brush(&square);
    // Without a centre set, it is the middle of the square: (20 + 180) / 2.
    EXPECT_NEAR(brush.GetCenterPoint().X, 100, 1e-3);
    EXPECT_NEAR(brush.GetCenterPoint().Y, 100, 1e-3);
    brush.SetCenterColor(Red);
    // One colour for a path of four corners: it holds for the whole boundary.
    int one = 1;
    brush.SetSurroundColors(&Blue, one);
    c.g.FillRectangle(&brush, 0, 0, 200, 200);
    EXPECT_TRUE(near(c.at(100, 100), Red));
    EXPECT_TRUE(near(c.at(100, 20), Blue, 10));
    // 40 of the 80 units from the centre to the top edge, hence an even mix.
    EXPECT_TRUE(near(c.at(100, 60), LerpARGB(Red, Blue, 0.5f), 6));
    EXPECT_TRUE(near(c.at(140, 140), LerpARGB(Red, Blue, 0.5f), 6)); // the diagonal too: linear across each triangle
    // Outside its path the brush paints nothing.
    EXPECT_EQ(c.at(10, 100), White);
    // Compared exactly: beyond the path the canvas must be untouched, not nearly white.
    EXPECT_EQ(c.at(190, 190), White);
}

TEST(PathGradientBrush, SurroundColoursPerPointCentrePointFocusAndInterpolationColours)
{
    const TGPPointF tri[] = {{0, 0}, {200, 0}, {100, 200}};
    TGPPathGradientBrush brush(tri, 3);
    const TARGB surround[] = {Red, Green, Blue};
    int three = 3;
    ASSERT_EQ(brush.SetSurroundColors(surround, three), Ok);
    int four = 4;
    const TARGB tooMany[] = {Red, Green, Blue, Black};
    // More colours than the path has points are refused, and the three set before stay in force,
    // as the fill below shows.
    EXPECT_EQ(brush.SetSurroundColors(tooMany, four), InvalidParameter);
    brush.SetCenterColor(White);
    Canvas c(200, 200);
    // The centre colour is white like the canvas, so the canvas is cleared to transparent first.
    c.g.Clear(0);
    c.g.FillPath(&brush, &brush.GetPath());
    EXPECT_TRUE(near(c.at(3, 1), Red, 12));
    EXPECT_TRUE(near(c.at(196, 1), Green, 12));
    EXPECT_TRUE(near(c.at(100, 196), Blue, 12));
    // Half way along the top side between its two corner colours. One pixel inside, a little of
    // the white centre mixes in, which the tolerance allows for.
    EXPECT_TRUE(near(c.at(100, 1), LerpARGB(Red, Green, 0.5f), 8));

    // Focus scales: the inner half around the centre is the centre colour alone.
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF(0, 0, 200, 200));
    TGPPathGradientBrush focus(&square);
    focus.SetCenterColor(Red);
    int one = 1;
    focus.SetSurroundColors(&Blue, one);
    // The inner square spans 50 to 150. (100, 55) and (145, 145) lie just within it; (100, 25) is
    // half way from the edge at 0 to its side at 50.
    focus.SetFocusScales(0.5f, 0.5f);
    c.g.FillRectangle(&focus, 0, 0, 200, 200);
    EXPECT_TRUE(near(c.at(100, 55), Red, 2));
    EXPECT_TRUE(near(c.at(145, 145), Red, 2));
    EXPECT_TRUE(near(c.at(100, 25), LerpARGB(Blue, Red, 0.5f), 8));

    // Interpolation colours run from the boundary (0) to the centre (1); a moved centre point moves them.
    TGPPathGradientBrush preset(&square);
    const TARGB colors[] = {Blue, Green, Red};
    const float positions[] = {0, 0.5f, 1};
    ASSERT_EQ(preset.SetInterpolationColors(colors, positions, 3), Ok);
    // The moved centre makes the fan lopsided: green, at 0.5, lies 25 units from the top edge
    // (half of 50) but 75 units from the right edge (half of 150).
    preset.SetCenterPoint(TGPPointF(50, 50));
    c.g.FillRectangle(&preset, 0, 0, 200, 200);
    EXPECT_TRUE(near(c.at(50, 50), Red, 4));
    EXPECT_TRUE(near(c.at(50, 25), Green, 8));
    EXPECT_TRUE(near(c.at(125, 50), Green, 8));
}

TEST(PathGradientBrush, FollowsTheWorldTransform)
{
    Canvas c(200, 200);
    // The path's centre lands on device pixel (100, 100) and its radius of 40 becomes 80, so
    // device (140, 100) is half way to the boundary.
    c.g.TranslateTransform(100, 100);
    c.g.ScaleTransform(2, 2);
    TGPGraphicsPath ellipse;
    ellipse.AddEllipse(TGPRectF(-40, -40, 80, 80));
    TGPPathGradientBrush brush(&ellipse);
    brush.SetCenterColor(Red);
    int one = 1;
    brush.SetSurroundColors(&Blue, one);
    c.g.FillPath(&brush, &ellipse);
    EXPECT_TRUE(near(c.at(100, 100), Red, 4));
    EXPECT_TRUE(near(c.at(140, 100), LerpARGB(Red, Blue, 0.5f), 8));
    EXPECT_EQ(c.at(5, 5), White);
}

TEST(HatchBrush, AllStylesLandOnTheDeviceGridWhateverTheTransform)
{
    // Relies on the styles being numbered from 0 without gaps, with HatchStyleTotal one past the
    // last.
    for (int s = 0; s < HatchStyleTotal; ++s) {
        Canvas c(40, 40);
        c.g.TranslateTransform(3.3f, 1.7f);
        c.g.RotateTransform(30);
        c.g.ScaleTransform(1.7f, 0.6f);
        TGPHatchBrush brush(THatchStyle(s), Black, White);
        // Large enough to cover the whole canvas even after the turn and the 0.6 scale.
        c.g.FillRectangle(&brush, -200, -200, 400, 400);
        const THatchPattern& pattern = HatchPattern(THatchStyle(s));
        // A pattern is eight rows of one byte, the highest bit leftmost. Device pixel (10, 9) thus
        // takes row 1, bit 0x80 >> 2, whatever the transform was.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(c.at(x, y), (pattern[y % 8] & (0x80 >> (x % 8))) ? Black : White)
                    << s << " " << x << "," << y;
    }
    // The first number past the styles. The brush keeps the error as its status, and filling with
    // it paints nothing.
    TGPHatchBrush invalid(HatchStyleTotal, Black, White);
    EXPECT_EQ(invalid.GetLastStatus(), InvalidParameter);
    Canvas c(20, 20);
    c.g.FillRectangle(&invalid, 0, 0, 20, 20);
    EXPECT_EQ(c.at(10, 10), White);
}

// What each style looks like: lines, their directions and the share of foreground pixels.
TEST(HatchBrush, PatternsLookAsTheirStylesAreDescribed)
{
    // The masks wrap coordinates at 8, so the checks below can step across the tile's edge and
    // also prove that neighbouring tiles join.
    auto bit = [](THatchStyle s, int x, int y) { return (HatchPattern(s)[y & 7] & (0x80 >> (x & 7))) != 0; };
    auto count = [&](THatchStyle s) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                n += bit(s, x, y);
        return n;
    };
    // Horizontal patterns are constant along rows, vertical ones along columns.
    for (THatchStyle s :
         {HatchStyleHorizontal, HatchStyleLightHorizontal, HatchStyleNarrowHorizontal, HatchStyleDarkHorizontal})
        for (int y = 0; y < 8; ++y)
            for (int x = 1; x < 8; ++x)
                EXPECT_EQ(bit(s, x, y), bit(s, 0, y)) << s;
    for (THatchStyle s :
         {HatchStyleVertical, HatchStyleLightVertical, HatchStyleNarrowVertical, HatchStyleDarkVertical})
        for (int x = 0; x < 8; ++x)
            for (int y = 1; y < 8; ++y)
                EXPECT_EQ(bit(s, x, y), bit(s, x, 0)) << s;
    // Downward diagonals run to the right going down, upward ones to the left.
    for (THatchStyle s : {HatchStyleForwardDiagonal, HatchStyleLightDownwardDiagonal, HatchStyleDarkDownwardDiagonal,
                          HatchStyleWideDownwardDiagonal})
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(bit(s, x + 1, y + 1), bit(s, x, y)) << s;
    // x + 7 is one step to the left modulo 8, without a negative coordinate.
    for (THatchStyle s : {HatchStyleBackwardDiagonal, HatchStyleLightUpwardDiagonal, HatchStyleDarkUpwardDiagonal,
                          HatchStyleWideUpwardDiagonal})
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(bit(s, x + 7, y + 1), bit(s, x, y)) << s;
    // Light styles are twice as dense as the plain ones, narrow ones four times, dark ones twice as wide.
    EXPECT_EQ(count(HatchStyleLightHorizontal), 2 * count(HatchStyleHorizontal));
    EXPECT_EQ(count(HatchStyleNarrowVertical), 4 * count(HatchStyleVertical));
    EXPECT_EQ(count(HatchStyleDarkDownwardDiagonal), 2 * count(HatchStyleLightDownwardDiagonal));
    EXPECT_EQ(count(HatchStyleWideUpwardDiagonal), 3 * count(HatchStyleBackwardDiagonal));
    // Percentages: the share of foreground within 3 percent, rising with the number.
    const int percents[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
    int last = 0;
    // Needs the twelve percentage styles to be consecutive and in the order of the table.
    for (int i = 0; i < 12; ++i) {
        const int n = count(THatchStyle(HatchStyle05Percent + i));
        // One pixel is 1.56 percent of the tile, so the share cannot be exact: for 5 percent, 2 to
        // 5 pixels of 64 pass.
        EXPECT_NEAR(n * 100.0 / 64, percents[i], 3) << percents[i];
        EXPECT_GT(n, last);
        last = n;
    }
    // Checkerboards and the 50 percent style are half foreground; crosses hold both line directions.
    EXPECT_EQ(count(HatchStyle50Percent), 32);
    EXPECT_EQ(count(HatchStyleSmallCheckerBoard), 32);
    EXPECT_EQ(count(HatchStyleLargeCheckerBoard), 32);
    // The squares are 4 pixels wide: (0, 0) and (3, 3) share one, (4, 0) starts the next.
    EXPECT_TRUE(bit(HatchStyleLargeCheckerBoard, 0, 0) && bit(HatchStyleLargeCheckerBoard, 3, 3)
                && !bit(HatchStyleLargeCheckerBoard, 4, 0));
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(bit(HatchStyleCross, i, 0) && bit(HatchStyleCross, 0, i));
        EXPECT_TRUE(bit(HatchStyleDiagonalCross, i, i) && bit(HatchStyleDiagonalCross, 7 - i, i));
        EXPECT_TRUE(bit(HatchStyleSmallGrid, i, 0) && bit(HatchStyleSmallGrid, i, 4) && bit(HatchStyleSmallGrid, 4, i));
    }
    // Every style differs from every other.
    for (int a = 0; a < HatchStyleTotal; ++a)
        for (int b = a + 1; b < HatchStyleTotal; ++b)
            EXPECT_NE(HatchPattern(THatchStyle(a)), HatchPattern(THatchStyle(b))) << a << " " << b;
}

TEST(HatchBrush, TransparentColoursLeaveWhatIsBelow)
{
    Canvas c(16, 16);
    // Blue rather than the canvas white, so that a background painted white by mistake would show.
    c.g.Clear(Blue);
    TGPHatchBrush brush(HatchStyleHorizontal, Red, 0);
    c.g.FillRectangle(&brush, 0, 0, 16, 16);
    EXPECT_EQ(c.at(5, 0), Red);
    EXPECT_EQ(c.at(5, 1), Blue);
    // Row 8 is row 0 of the next tile, so the line comes back.
    EXPECT_EQ(c.at(5, 8), Red);
}

TEST(TextureBrush, TilesFlipsAndClampsWithItsOwnTransform)
{
    // Four different colours, so that each pixel read back tells which way its tile was turned.
    TGPBitmap tile(2, 2);
    tile.SetPixel(0, 0, Red);
    tile.SetPixel(1, 0, Green);
    tile.SetPixel(0, 1, Blue);
    tile.SetPixel(1, 1, Black);

    Canvas c(8, 8);
    TGPTextureBrush plain(&tile);
    c.g.FillRectangle(&plain, 0, 0, 8, 8);
    EXPECT_EQ(c.at(2, 0), Red);
    // (3, 3) is pixel (1, 1) of its tile, as 3 % 2 = 1.
    EXPECT_EQ(c.at(3, 3), Black);

    TGPTextureBrush flipX(&tile, WrapModeTileFlipX);
    c.g.FillRectangle(&flipX, 0, 0, 8, 8);
    EXPECT_EQ(c.at(0, 0), Red);
    EXPECT_EQ(c.at(2, 0), Green); // mirrored second tile
    EXPECT_EQ(c.at(3, 0), Red);
    // Column 2 is mirrored to column 1 while row 3 is plain row 1: that pixel is black.
    EXPECT_EQ(c.at(2, 3), Black);

    TGPTextureBrush flipY(&tile, WrapModeTileFlipY);
    c.g.FillRectangle(&flipY, 0, 0, 8, 8);
    // Rows 0 to 3 show tile rows 0, 1, 1, 0, so row 2 repeats the blue row.
    EXPECT_EQ(c.at(0, 2), Blue);
    EXPECT_EQ(c.at(0, 3), Red);
    EXPECT_EQ(c.at(1, 2), Black);

    TGPTextureBrush flipXY(&tile, WrapModeTileFlipXY);
    c.g.FillRectangle(&flipXY, 0, 0, 8, 8);
    // Mirrored both ways, (2, 2) takes tile pixel (1, 1) and (3, 3) takes (0, 0).
    EXPECT_EQ(c.at(2, 2), Black);
    EXPECT_EQ(c.at(3, 3), Red);

    // The earlier fills covered the canvas; it must be white again to show where the clamped brush
    // leaves it alone.
    c.g.Clear(White);
    TGPTextureBrush clamp(&tile, WrapModeClamp);
    // Moves the single image to pixels 2 and 3 on both axes, so there is empty canvas before and
    // after it.
    clamp.TranslateTransform(2, 2);
    c.g.FillRectangle(&clamp, 0, 0, 8, 8);
    EXPECT_EQ(c.at(2, 2), Red);
    EXPECT_EQ(c.at(3, 3), Black);
    EXPECT_EQ(c.at(4, 4), White);
    EXPECT_EQ(c.at(0, 0), White);

    // The brush transform scales the image: each pixel covers 2 × 2 units.
    TGPTextureBrush scaled(&tile);
    scaled.ScaleTransform(2, 2);
    // Other modes could blend neighbouring texture pixels when enlarging, and the exact colours
    // below would fail.
    c.g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    c.g.FillRectangle(&scaled, 0, 0, 8, 8);
    EXPECT_EQ(c.at(1, 1), Red);
    EXPECT_EQ(c.at(2, 1), Green);
    // 7 / 2 gives image pixel 3, and 3 % 2 = 1 on both axes: black.
    EXPECT_EQ(c.at(7, 7), Black);
}
