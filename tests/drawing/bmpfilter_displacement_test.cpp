// Tests of the displacement effects: ripples, triangle smear, mosaic and distortion.
#include "drawing/bitmapfilters/bmpdisplacement.h"
#include "foundation/random.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

#include <climits>

using namespace bmptest;

namespace {

// Red holds the row, blue the column, alpha a pattern of its own.
QImage Rows(int w, int h)
{
    return Make(w, h, [](int x, int y) { return Argb(100 + x + y, 10 * y, 0, x); });
}

// The offsets a ripple gave each column: only row 0 is marked, so its copy shows where it went.
std::vector<int> OffsetsOf(void (*ripple)(QImage&, int), int amount, int w, int h)
{
    QImage image = Make(w, h, [](int, int y) { return y == 0 ? Argb(255, 255, 0, 0) : Argb(255, 0, 0, 0); });
    ripple(image, amount);
    std::vector<int> offsets;
    for (int x = 0; x < w; ++x) {
        int lowest = 0;
        for (int y = 0; y < h; ++y)
            if (Px(image, x, y).R == 255)
                lowest = y;
        offsets.push_back(lowest);
    }
    return offsets;
}

} // namespace

TEST(BmpDisplacement, ToothRippleOfOne)
{
    const QImage source = Rows(6, 6);
    QImage image = source;
    BmpRippleTooth(image, 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const TPx p = Px(image, x, y);
            const int fromRow = (x % 2 == 1 && y >= 1) ? y - 1 : y;
            EXPECT_EQ(p.R, 10 * fromRow) << x << "," << y;
            EXPECT_EQ(p.A, 100 + x + y); // alpha never moves
        }
}

TEST(BmpDisplacement, RippleOffsetsRepeatWithinHalfTheHeight)
{
    EXPECT_EQ(OffsetsOf(BmpRippleTooth, 3, 10, 12), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(OffsetsOf(BmpRippleTri, 3, 12, 12), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(OffsetsOf(BmpRippleTri, 1, 5, 12), (std::vector<int>{0, 1, 0, 1, 0}));
    // The amplitude is at most half the height.
    EXPECT_EQ(OffsetsOf(BmpRippleTooth, 30, 7, 6), (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(OffsetsOf(BmpRippleTri, 30, 9, 4), (std::vector<int>{0, 1, 2, 1, 0, 1, 2, 1, 0}));
}

TEST(BmpDisplacement, RipplesThatChangeNothing)
{
    using TRipple = void (*)(QImage&, int);
    for (TRipple ripple : {TRipple(BmpRippleTooth), TRipple(BmpRippleTri), TRipple(BmpRippleRandom)}) {
        for (const QSize size : {QSize(1, 1), QSize(7, 1), QSize(1, 1)}) {
            const QImage source = Rows(size.width(), size.height());
            QImage image = source;
            ripple(image, 31); // height 1: r = 0
            EXPECT_TRUE(SamePixels(image, source));
        }
        const QImage source = Rows(5, 8);
        for (int amount : {0, -1, INT_MIN}) {
            QImage image = source;
            ripple(image, amount);
            EXPECT_TRUE(SamePixels(image, source)) << amount;
        }
    }
}

TEST(BmpDisplacement, RandomRippleLeavesTheProgramGeneratorAlone)
{
    ProgramRandom().SetSeed(4242);
    QImage image = Rows(40, 30);
    BmpRippleRandom(image, 511);
    EXPECT_EQ(ProgramRandom().Seed(), 4242u);
    // Pixels only move down: row 0 keeps its own colour wherever it was not overwritten.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(Px(image, x, 0).R, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_LE(Px(image, x, y).R, 10 * y);
}

TEST(BmpDisplacement, TriangleSamplesEachRowAtItsOwnPeriods)
{
    const QImage source = Make(40, 9, [](int x, int y) { return Argb(255, x, y, 3 * x); });
    QImage five = source;
    BmpTriangle(five, 5);
    for (int amount : {1, 0, -9, INT_MIN}) {
        QImage image = source;
        BmpTriangle(image, amount);
        EXPECT_TRUE(SamePixels(image, five)) << amount; // anything below 5 acts as 5
    }
    // Amount 5: h = 2, p = 4, q = 5. Row 0: t = q = 5, u = 2 + 2 = 4: samples at x mod 5 = 0 and x mod 4 = 1.
    const int expectedRow0[12] = {0, 1, 1, 1, 1, 5, 5, 5, 5, 9, 10, 10};
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(Px(five, x, 0).R, expectedRow0[x]) << x;
    // Row 2: t = 2, u = 2 + 0 = 2: every even column samples, and every odd one (x mod 2 = 1) too.
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(Px(five, x, 2).R, x);
    QImage big = source;
    BmpTriangle(big, INT_MAX);
    EXPECT_EQ(big.size(), source.size());
}

TEST(BmpDisplacement, MosaikFillsEachBlockWithItsFirstPixel)
{
    const QImage source = Make(40, 35, [](int x, int y) { return Argb(x + y, x, y, 7); });
    QImage image = source;
    BmpMosaik(image, 30);
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 40; ++x) {
            const int bx = x < 30 ? 0 : 30, by = y < 30 ? 0 : 30;
            EXPECT_EQ(Px(image, x, y), (TPx{7, by, bx, x + y})) << x << "," << y;
        }
    for (int size : {1, 0, -30}) {
        QImage same = source;
        BmpMosaik(same, size);
        EXPECT_TRUE(SamePixels(same, source));
    }
    QImage huge = source;
    BmpMosaik(huge, INT_MAX);
    EXPECT_EQ(Px(huge, 39, 34), (TPx{7, 0, 0, 73}));
}

TEST(BmpDisplacement, DistortionMovesPixelsByAtMostOneFromTheProgramGenerator)
{
    const QImage flat = Flat(8, 6, Argb(255, 50, 60, 70));
    ProgramRandom().SetSeed(5);
    const QImage result = BmpDistortion(flat, 5);
    EXPECT_TRUE(SamePixels(result, flat));
    EXPECT_NE(ProgramRandom().Seed(), 5u); // it draws from the program-wide generator

    // Amount 0 moves pixels by -1 or 0: a single dot can only show up at its own place or up-left of it.
    QImage dot = Flat(9, 9, Argb(255, 0, 0, 0));
    for (int y = 3; y <= 5; ++y)
        for (int x = 3; x <= 5; ++x)
            Set(dot, x, y, Argb(255, 255, 255, 255));
    for (uint32_t seed = 0; seed < 20; ++seed) {
        ProgramRandom().SetSeed(seed);
        const QImage moved = BmpDistortion(dot, 0);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (Px(moved, x, y).R == 255) {
                    EXPECT_TRUE(x >= 2 && x <= 5 && y >= 2 && y <= 5) << x << "," << y;
                }
    }
    for (int amount : {-5, INT_MAX, INT_MIN})
        EXPECT_EQ(BmpDistortion(Noise(3, 2, 1), amount).size(), QSize(3, 2));
    EXPECT_EQ(BmpDistortion(Flat(1, 1, 0xFFFFFFFF), 50).size(), QSize(1, 1));
}
