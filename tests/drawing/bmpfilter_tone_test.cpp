// Tests of the per-pixel tone effects.
#include "drawing/bitmapfilters/bmptone.h"
#include "foundation/random.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

#include <climits>

using namespace bmptest;

namespace {

// One pixel through an in-place routine.
template <typename Fn>
TPx Through(uint32_t argb, Fn fn)
{
    // A single pixel is enough because these effects work on each pixel alone. Argb takes alpha,
    // red, green, blue, while the TPx values compared with the result list blue, green, red,
    // alpha.
    QImage image = Flat(1, 1, argb);
    fn(image);
    return Px(image, 0, 0);
}

} // namespace

TEST(BmpTone, BrightnessAndContrastMapWithoutOverflow)
{
    struct Case {
        int brightness, contrast, in, out;
    };
    // Contrast 256 doubles the distance from 128: 64 lies 64 below and lands on 0, 192 lies 64
    // above and would reach 256, so it is held to 255. Contrast -128 halves the distance (64
    // becomes 96) and -256 removes it.
    const Case cases[] = {
        {0, 0, 0, 0},           {0, 0, 77, 77},       {0, 0, 255, 255}, // neutral
        {0, 256, 0, 0},         {0, 256, 64, 0},      {0, 256, 192, 255}, {0, 256, 128, 128},
        {0, 256, 126, 124},     {0, 256, 127, 128},                      // 126 is pulled down, 127 pushed up
        {0, -256, 0, 128},      {0, -256, 255, 128},  {0, -128, 64, 96}, // negative contrast pulls towards 128
        {50, 0, 10, 60},        {50, 0, 250, 255},    {-50, 0, 10, 0},    {0, INT_MAX, 0, 0},
        {0, INT_MAX, 255, 255}, {INT_MAX, 0, 5, 255}, {INT_MIN, 0, 5, 0}, // no overflow
    };
    for (const Case& c : cases) {
        // Alpha 200 differs from every grey tested, so a routine that also mapped the alpha
        // channel would be noticed.
        const TPx p = Through(Argb(200, c.in, c.in, c.in),
                              [&](QImage& i) { BmpBrightnessContrast(i, c.brightness, c.contrast); });
        EXPECT_EQ(p, (TPx{c.out, c.out, c.out, 200})) << c.brightness << " " << c.contrast << " " << c.in;
    }
    // Three different channels show that each is mapped by its own value: red 0 stays 0, green 64
    // falls to 0 and blue 192 rises to 255.
    EXPECT_EQ(Through(Argb(255, 0, 64, 192), [](QImage& i) { BmpContrast(i, 256); }), (TPx{255, 0, 0, 255}));
}

TEST(BmpTone, GreyInvertAlphaAndFill)
{
    EXPECT_EQ(Through(Argb(200, 10, 20, 30), [](QImage& i) { BmpGrayscaleLimitAlpha(i, 128); }),
              (TPx{18, 18, 18, 128})); // 3 + 11.8 + 3.3 = 18.1
    // The limit is an upper bound and not a value to set: alpha 50 lies below 128 and stays, where
    // the 200 above was cut.
    EXPECT_EQ(Through(Argb(50, 255, 255, 255), [](QImage& i) { BmpGrayscaleLimitAlpha(i, 128); }),
              (TPx{255, 255, 255, 50}));
    EXPECT_EQ(Through(Argb(7, 0, 100, 255), BmpInvert), (TPx{0, 155, 255, 7}));
    EXPECT_EQ(Through(Argb(200, 1, 2, 3), [](QImage& i) { BmpLimitAlpha(i, 100); }), (TPx{3, 2, 1, 100}));
    // Starting from noise shows that every pixel is overwritten. The result has alpha 0 although
    // the fill colour passed in is opaque; only its colour channels are taken.
    QImage image = Noise(3, 2, 5);
    BmpFillTransparent(image, Argb(255, 10, 20, 30));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Px(image, x, y), (TPx{30, 20, 10, 0}));
}

TEST(BmpTone, SepiaAddsItsToneToTheColourOrItsGrey)
{
    const uint32_t colour = Argb(255, 40, 100, 200);
    EXPECT_EQ(Through(colour, [](QImage& i) { BmpSepia(i, 0, false); }), (TPx{200, 100, 40, 255}));
    const int g = 93; // 12 + 59 + 22
    EXPECT_EQ(Through(colour, [](QImage& i) { BmpSepia(i, 0, true); }), (TPx{g, g, g, 255}));
    // The depth goes once onto green and twice onto red, while blue stays: 100 + 50 = 150 and 40 +
    // 2 * 50 = 140.
    EXPECT_EQ(Through(colour, [](QImage& i) { BmpSepia(i, 50, false); }), (TPx{200, 150, 140, 255}));
    // With the grey as base, green is 93 + 127 = 220 and red 93 + 254 = 347, held to 255.
    EXPECT_EQ(Through(colour, [](QImage& i) { BmpSepia(i, 127, true); }), (TPx{g, 220, 255, 255}));
    EXPECT_EQ(Through(colour, [](QImage& i) { BmpSepia(i, 1000, false); }), (TPx{200, 227, 255, 255})); // held to 127
}

TEST(BmpTone, NoiseFollowsTheProgramGenerator)
{
    const QImage original = Noise(4, 3, 9);
    // Half of either range is 0 in whole numbers, so there is no shift to add. Both effects run on
    // the same image, so the second comparison also depends on the first having changed nothing.
    for (int range : {0, 1}) {
        QImage image = original;
        BmpNoiseColor(image, range);
        EXPECT_TRUE(SamePixels(image, original)) << range;
        BmpNoiseMono(image, range);
        EXPECT_TRUE(SamePixels(image, original)) << range;
    }

    // Draws run in pixel order, red, green, blue within a pixel.
    ProgramRandom().SetSeed(1234);
    QImage colour = original;
    BmpNoiseColor(colour, 100);
    // A second generator with the same seed repeats the numbers the effect drew, so the expected
    // pixels can be computed without fixed tables.
    TRandomGenerator replay(1234);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const TPx o = Px(original, x, y);
            // Subtracting half the range centres the shift on 0. The three draws need statements
            // of their own: inside the braces of TPx they would run blue first and take the
            // numbers in the wrong order.
            const int r = std::clamp(o.R + replay.Random(100) - 50, 0, 255);
            const int g = std::clamp(o.G + replay.Random(100) - 50, 0, 255);
            const int b = std::clamp(o.B + replay.Random(100) - 50, 0, 255);
            EXPECT_EQ(Px(colour, x, y), (TPx{b, g, r, o.A}));
        }
    // The loop made 36 draws, three for each of 12 pixels. Both generators must end alike, so an
    // additional draw that moves the seed would show here.
    EXPECT_EQ(ProgramRandom().Seed(), replay.Seed());

    ProgramRandom().SetSeed(99);
    QImage mono = original;
    BmpNoiseMono(mono, 511);
    replay.SetSeed(99);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const TPx o = Px(original, x, y);
            // One draw serves all three channels of a pixel, which keeps the noise free of colour.
            // 255 is half of 511 in whole numbers.
            const int n = replay.Random(511) - 255;
            EXPECT_EQ(Px(mono, x, y), (TPx{std::clamp(o.B + n, 0, 255), std::clamp(o.G + n, 0, 255),
                                           std::clamp(o.R + n, 0, 255), o.A}));
        }
}

TEST(BmpTone, PosterizeKeepsLastRowAndColumn)
{
    struct Case {
        int level, in, out;
    };
    // A value is divided by the level, rounded with halves going to the even number, and
    // multiplied back. At level 2, 3 gives 1.5, then 2, then 4; 5 gives 2.5, then also 2 and 4.
    // 255 gives 127.5, then 128 and 256, which is held to 255.
    const Case cases[] = {{1, 77, 77},
                          {2, 255, 255},
                          {2, 1, 0},
                          {2, 3, 4},
                          {2, 5, 4},
                          {256, 127, 0},
                          {256, 128, 0} /* Round(0.5) = 0 */,
                          {256, 129, 255},
                          {0, 77, 77} /* damaged level acts as 1 */,
                          {-3, 9, 9}};
    for (const Case& c : cases) {
        // Three columns and two rows are the least that leave two neighbouring pixels to change
        // beside an untouched last column and last row.
        QImage image = Flat(3, 2, Argb(255, c.in, c.in, c.in));
        BmpPosterize(image, c.level);
        EXPECT_EQ(Px(image, 0, 0), (TPx{c.out, c.out, c.out, 255})) << c.level << " " << c.in;
        EXPECT_EQ(Px(image, 1, 0), (TPx{c.out, c.out, c.out, 255}));
        EXPECT_EQ(Px(image, 2, 0), (TPx{c.in, c.in, c.in, 255})); // last column
        EXPECT_EQ(Px(image, 0, 1), (TPx{c.in, c.in, c.in, 255})); // last row
    }
    // A lone pixel is its own last row and column, so 3 stays where level 2 would otherwise make
    // it 4.
    QImage single = Flat(1, 1, Argb(255, 3, 3, 3));
    BmpPosterize(single, 2);
    EXPECT_EQ(Px(single, 0, 0).R, 3);
}

TEST(BmpTone, SolariseInvertsPixelsAboveTheThresholdMean)
{
    EXPECT_EQ(Through(Argb(9, 99, 100, 101), [](QImage& i) { BmpSolarise(i, 100); }), (TPx{101, 100, 99, 9}));
    // The sum 304 gives a mean just above 101, so all three channels are inverted, even red, which
    // itself only equals the threshold.
    EXPECT_EQ(Through(Argb(9, 100, 101, 103), [](QImage& i) { BmpSolarise(i, 100); }), (TPx{152, 154, 155, 9}));
    // The sum 1 divided by 3 is cut to 0, which is not above threshold 0, so the pixel stays.
    EXPECT_EQ(Through(Argb(9, 1, 0, 0), [](QImage& i) { BmpSolarise(i, 0); }), (TPx{0, 0, 1, 9})); // mean 0
}

TEST(BmpTone, TransparentPixelsAreLeftAloneWhereTheyShouldBe)
{
    const uint32_t clear = Argb(0, 10, 20, 30);
    // The clear pixel carries a colour under its alpha of 0, because a changed colour would be
    // invisible on screen but must still be detected here.
    auto keeps = [&](auto fn) { return Through(clear, fn) == (TPx{30, 20, 10, 0}); };
    EXPECT_TRUE(keeps([](QImage& i) { BmpSolariseChannels(i, 255, 255, 255); }));
    // An opaque pixel of this colour would turn into the second colour, its sum of 60 being above
    // 0.
    EXPECT_TRUE(keeps([](QImage& i) { BmpBitonal(i, Argb(255, 1, 2, 3), Argb(255, 4, 5, 6), 0, false); }));
    // The pixel has exactly the source colour, so only its alpha of 0 keeps it from becoming
    // black.
    EXPECT_TRUE(keeps([](QImage& i) { BmpColorSubstitution(i, Argb(255, 10, 20, 30), Argb(255, 0, 0, 0), 5); }));
    EXPECT_TRUE(keeps([](QImage& i) { BmpSwapColors(i, cwtSwapBlueAndRed, true, true); }));
    EXPECT_FALSE(keeps(BmpInvert)); // the other routines treat them like any pixel
}

TEST(BmpTone, SolariseChannelsAndBitonal)
{
    // Each channel has its own threshold, given as red, green, blue, and must exceed it: 100 stays
    // against 101 and 100, and only blue passes 50 and becomes 155.
    EXPECT_EQ(Through(Argb(1, 100, 100, 100), [](QImage& i) { BmpSolariseChannels(i, 101, 100, 50); }),
              (TPx{155, 100, 100, 1}));
    const uint32_t dark = Argb(255, 139, 69, 19);
    const uint32_t light = Argb(255, 245, 222, 179);
    // Grey: 0.3*200 + 0.59*100 + 0.11*0 = 119 against 118 and 119.
    EXPECT_EQ(Through(Argb(255, 200, 100, 0), [&](QImage& i) { BmpBitonal(i, dark, light, 118, true); }),
              (TPx{179, 222, 245, 255}));
    EXPECT_EQ(Through(Argb(255, 200, 100, 0), [&](QImage& i) { BmpBitonal(i, dark, light, 119, true); }),
              (TPx{19, 69, 139, 255}));
    // Sum 300 against 3 * threshold.
    EXPECT_EQ(Through(Argb(255, 200, 100, 0), [&](QImage& i) { BmpBitonal(i, dark, light, 99, false); }),
              (TPx{179, 222, 245, 255}));
    // The sum 300 equals 3 * 100 and is not above it, so the dark colour is chosen; with 99 the
    // bound is 297 and the light one wins.
    EXPECT_EQ(Through(Argb(255, 200, 100, 0), [&](QImage& i) { BmpBitonal(i, dark, light, 100, false); }),
              (TPx{19, 69, 139, 255}));
}

TEST(BmpTone, ColorSubstitutionShiftsColoursWithinTheTolerance)
{
    const uint32_t source = Argb(255, 100, 150, 200);
    const uint32_t replacement = Argb(255, 10, 250, 30);
    struct Case {
        uint32_t pixel;
        int tolerance;
        TPx expected;
    };
    // The offset is source minus pixel, so it is mirrored: red 103 gives 100 - 103 + 10 = 7, and
    // red 90 gives 20. One channel reaching the tolerance is enough to leave the whole pixel
    // alone.
    const Case cases[] = {
        {source, 0, {200, 150, 100, 255}},                   // tolerance 0 changes nothing
        {source, 1, {30, 250, 10, 255}},                     // the exact colour becomes the new one
        {Argb(128, 103, 148, 201), 4, {29, 252, 7, 128}},    // s - c + n per channel, alpha kept
        {Argb(255, 104, 150, 200), 4, {200, 150, 104, 255}}, // a channel on the border is outside
        {Argb(255, 90, 150, 200), 20, {30, 250, 20, 255}},
        {Argb(255, 120, 150, 200), 30, {30, 250, 0, 255}}, // clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Through(c.pixel, [&](QImage& i) { BmpColorSubstitution(i, source, replacement, uint8_t(c.tolerance)); }),
            c.expected);
}

TEST(BmpTone, SwapColorsRearrangesChannelsOrLeavesUnknownOrders)
{
    const uint32_t pixel = Argb(255, 30, 20, 10); // b 10, g 20, r 30
    struct Case {
        // Kept as int so that the table can hold 5, which names no arrangement; the cast happens
        // at the call.
        int type;
        bool invert, half;
        TPx expected;
    };
    // Inverting comes before halving: blue 30 after the swap becomes 225, then 112 with the
    // fraction cut. Halving first would give 240.
    const Case cases[] = {
        {cwtShiftRight, false, false, {20, 30, 10, 255}},
        {cwtShiftLeft, false, false, {30, 10, 20, 255}},
        {cwtSwapBlueAndRed, false, false, {30, 20, 10, 255}},
        {cwtSwapBlueAndGreen, false, false, {20, 10, 30, 255}},
        {cwtSwapRedAndGreen, false, false, {10, 30, 20, 255}},
        {cwtSwapBlueAndRed, true, false, {225, 235, 245, 255}},
        {cwtSwapBlueAndRed, true, true, {112, 117, 122, 255}},
        {5, true, true, {10, 20, 30, 255}}, // unknown arrangement: untouched even with invert and half
    };
    for (const Case& c : cases)
        EXPECT_EQ(Through(pixel, [&](QImage& i) { BmpSwapColors(i, TColorSwapType(c.type), c.invert, c.half); }),
                  c.expected)
            << c.type;
}

TEST(BmpTone, OtherFormatsAndEmptyBitmaps)
{
    // The routine converts the caller's image to ARGB32 itself, so the format changes along with
    // the pixels.
    QImage rgb(2, 2, QImage::Format_RGB32);
    rgb.fill(QColor(10, 20, 30));
    BmpInvert(rgb);
    EXPECT_EQ(rgb.format(), QImage::Format_ARGB32);
    EXPECT_EQ(Px(rgb, 1, 1), (TPx{225, 235, 245, 255}));
    // A null image has no rows to visit; the routines must return without touching pixel data and
    // leave it null.
    QImage empty;
    BmpInvert(empty);
    BmpPosterize(empty, 2);
    BmpNoiseColor(empty, 10);
    EXPECT_TRUE(empty.isNull());
}
