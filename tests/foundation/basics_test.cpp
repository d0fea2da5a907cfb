// Tests of the text, number and geometry helpers.
#include "foundation/basics.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <numbers>

namespace {

// The German locale of the program's users: "." groups thousands, "," separates decimals.
class GermanLocale {
public:
    // The old default is copied in the initialiser list, before the body replaces it. The
    // destructor puts it back, so later tests don't inherit German formats.
    GermanLocale() : FOld(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(FOld); }

private:
    QLocale FOld;
};

TEST(Basics, TextHelpers)
{
    // Positions count from 1, so 0 and 4 both lie outside "abc" and give the null character.
    EXPECT_EQ(CharAt("abc", 0), QChar(0));
    EXPECT_EQ(CharAt("abc", 4), QChar(0));
    EXPECT_EQ(CharAt("abc", 3), QChar('c'));
    EXPECT_EQ(IncludeTrailingChar("", '\\'), "\\");
    EXPECT_EQ(IncludeTrailingChar("C:\\", '\\'), "C:\\");
    EXPECT_EQ(ExcludeTrailingChar("C:\\", '\\'), "C:");
    EXPECT_EQ(ExcludeTrailingChar("C:", '\\'), "C:");
    // "€" stays although it is in the list of characters to remove, while "-", "ä" and the space
    // go.
    EXPECT_EQ(RemoveChars(QString::fromUtf8("a-b€c ä"), QString::fromUtf8("-€ä ")), QString::fromUtf8("ab€c"));
    EXPECT_EQ(IntToStrZero(7, 3), "007");
    // The width counts digits without the sign, and a longer number is not cut.
    EXPECT_EQ(IntToStrZero(-7, 3), "-007");
    EXPECT_EQ(IntToStrZero(1234, 2), "1234");
}

TEST(Basics, NumbersInTheGermanLocale)
{
    GermanLocale german;
    struct Case {
        const char* text;
        int expected;
    };
    // Grouping points are skipped and trailing letters ignored, but a minus between digits gives
    // the default, as does a number beyond 32 bits.
    for (const Case& c : {Case{"1.234", 1234}, Case{"12-3", -1}, Case{"abc", -1}, Case{"", -1}, Case{"-45x", -45},
                          Case{"99999999999", -1}}) {
        EXPECT_EQ(TextToIntDef(c.text, -1), c.expected) << c.text;
    }
    EXPECT_EQ(ExtractNumberText("ab1.234cd", 3), "1234");
    EXPECT_EQ(IntToThousandsText(-1234567), "-1.234.567");
    EXPECT_EQ(IntToThousandsText(999), "999");
    EXPECT_EQ(IntToThousandsText(1000), "1.000");
    // The smallest int has no positive counterpart in 32 bits, so simply negating it would
    // overflow.
    EXPECT_EQ(IntToThousandsText(INT32_MIN), "-2.147.483.648");
    EXPECT_DOUBLE_EQ(TextToFloatDef("1,5", 0), 1.5);
    EXPECT_DOUBLE_EQ(TextToFloatDef("x", 7), 7);
}

TEST(Basics, FileSizeAsText)
{
    GermanLocale german;
    struct Case {
        int64_t bytes;
        const char* text;
    };
    // KB starts at 10 * 1024 bytes and MB at 1024 * 1024; nothing larger follows, so 3 GB reads as
    // 3072 MB. One byte below the MB limit rounds up to 1.024,0 KB, and 10496 / 1024 = 10.25 shows
    // as 10,2.
    for (const Case& c : {Case{0, "0 Bytes"}, Case{10239, "10.239 Bytes"}, Case{10240, "10,0 KB"},
                          Case{1048575, "1.024,0 KB"}, Case{1048576, "1,0 MB"}, Case{1572864, "1,5 MB"},
                          Case{10496, "10,2 KB"}, Case{int64_t(3) << 30, "3.072,0 MB"}}) {
        EXPECT_EQ(FileSizeToText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    }
}

TEST(Basics, SortStringsIgnoresCase)
{
    QStringList list{"beta", "Alpha", "alpha2", "Gamma"};
    SortStrings(list);
    // Plain code order would put both capitalised words first: Alpha, Gamma, alpha2, beta.
    EXPECT_EQ(list, QStringList({"Alpha", "alpha2", "beta", "Gamma"}));
}

TEST(Basics, StreamWordSumCountsWholeWordsOnly)
{
    EXPECT_EQ(StreamWordSum(QByteArray()), 0);
    // The length is passed because the data holds zero bytes, at which a plain C string would end.
    // The first four bytes are the little-endian word 1; the last two are dropped.
    EXPECT_EQ(StreamWordSum(QByteArray("\x01\x00\x00\x00\x05\x06", 6)), 1);
    EXPECT_EQ(StreamWordSum(QByteArray("\xFF\xFF\xFF\xFF\x02\x00\x00\x00", 8)), 1); // wraps in 32 bits
}

TEST(Basics, RectHitZones)
{
    const TRect r{10, 10, 110, 60};
    struct Case {
        int x, y;
        THitArea area;
    };
    // Widened by 2: the hit rectangle is 8..112 x 8..62, right and bottom exclusive; margin 3.
    for (const Case& c : {Case{112, 30, haNoHit}, Case{7, 30, haNoHit}, Case{50, 62, haNoHit}, Case{8, 8, haTLeft},
                          Case{11, 11, haTLeft}, Case{50, 9, haTop}, Case{111, 8, haTRight}, Case{9, 30, haLeft},
                          Case{50, 30, haCenter}, Case{109, 30, haRight}, Case{8, 61, haBLeft}, Case{50, 59, haBottom},
                          Case{111, 61, haBRight}}) {
        // The margin's inner edge differs by side: x = 11 (8 + 3) still counts as left, and x =
        // 109 (112 - 3) is already right.
        EXPECT_EQ(RectHitZone(r, c.x, c.y, 2, 3), c.area) << c.x << "," << c.y;
    }
    // A margin wider than half the rectangle: left and top win.
    EXPECT_EQ(RectHitZone(TRect{0, 0, 4, 4}, 2, 2, 0, 3), haTLeft);
}

TEST(Basics, RectanglesAlignCentreAndSquareInABox)
{
    const TRect box{0, 0, 100, 50};
    const TRect r{0, 0, 20, 10};
    // The codes differ by axis. Horizontally 0 is left, 1 right and 2 centre; vertically 0 is top,
    // 1 centre and 2 bottom. So (2, 1) centres both ways, and (1, 2) gives the lower right corner.
    EXPECT_EQ(AlignRectInRect(r, box, 2, 1), (TRect{40, 20, 60, 30}));
    EXPECT_EQ(AlignRectInRect(r, box, 1, 2), (TRect{80, 40, 100, 50}));
    EXPECT_EQ(AlignRectInRect(r, box, 0, 0), (TRect{0, 0, 20, 10}));
    EXPECT_EQ(CenterRectInRect(r, box), (TRect{40, 20, 60, 30}));
    // The side is the box's shorter edge, 50, which leaves (100 - 50) / 2 = 25 on the left.
    EXPECT_EQ(SquareInRect(box, 2, 1), (TRect{25, 0, 75, 50}));
    EXPECT_TRUE(RectInRect(r, box));
    EXPECT_FALSE(RectInRect(TRect{-1, 0, 5, 5}, box));
    // Each axis is swapped on its own: 10 and 0 trade places, then 20 and 5.
    TRect n{10, 20, 0, 5};
    NormalizeRect(n);
    EXPECT_EQ(n, (TRect{0, 5, 10, 20}));
}

TEST(Basics, FitRectProportional)
{
    struct Case {
        TRect source, box, expected;
    };
    for (const Case& c : {
             Case{{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}}, // wide source: full width
             Case{{0, 0, 100, 200}, {0, 0, 100, 100}, {25, 0, 75, 100}}, // tall source: full height
             Case{{0, 0, 3, 1}, {0, 0, 100, 100}, {0, 33, 100, 66}},     // 33.3 rounds to 33
             Case{{0, 0, 0, 10}, {0, 0, 100, 100}, {50, 50, 50, 50}},    // nothing to fit
             Case{{0, 0, 10, 10}, {10, 10, 10, 50}, {10, 30, 10, 30}},   // empty box
         }) {
        // With an empty source or box the result is an empty rectangle at the box's centre, such
        // as y = (10 + 50) / 2 = 30.
        EXPECT_EQ(FitRectProportional(c.source, c.box), c.expected);
    }
}

TEST(Basics, AnglesAndRotation)
{
    // Two equal points have no direction; the expected result is a fixed -pi/2.
    EXPECT_FLOAT_EQ(PointAngle({1, 1}, {1, 1}), float(-std::numbers::pi / 2));
    EXPECT_FLOAT_EQ(PointAngle({0, 0}, {0, 5}), float(std::numbers::pi / 2));
    EXPECT_FLOAT_EQ(PointAngle({0, 0}, {-1, 0}), float(std::numbers::pi));
    int x = 10, y = 0;
    // In floating point cos(pi/2) is not exactly 0, so the integer result depends on rounding.
    RotatePoint(x, y, 0, 0, std::numbers::pi / 2);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 10);
    // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2.
    x = 1;
    y = 0;
    // Sine and cosine of 0.5 belong to no real angle; they are used because 0.5 is exact in binary
    // and gives true halves.
    RotatePointSinCos(x, y, 0, 0, 0.5, 0.5);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    x = 3;
    y = 0;
    RotatePointSinCos(x, y, 0, 0, 0.5, 0.5);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
}

} // namespace
