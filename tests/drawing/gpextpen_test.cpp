// Tests of the extended pen: patterns, inverse forms that fill the gaps, old pen styles.
#include "drawing/gpextpen.h"
#include "platform/gdiplus/gdiplus.h"

#include <gtest/gtest.h>

TEST(ExtPen, PatternsAndTheirInverseForms)
{
    TGPExtPen pen(0xFF000000, 2);
    EXPECT_EQ(pen.ExtDashStyle(), edsSolid);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleSolid);

    pen.SetExtDashStyle(edsDash21);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleCustom);
    EXPECT_EQ(pen.GetDashPattern(), (std::vector<float>{2, 1}));
    EXPECT_EQ(pen.GetDashOffset(), 0);
    // The inverse swaps dash and gap and starts one unit into the pattern, past its dash of 1. The
    // line thus opens with a gap of 2 and then a dash of 1, just where the normal form has its
    // gap.
    pen.SetInverseDash(true);
    EXPECT_EQ(pen.GetDashPattern(), (std::vector<float>{1, 2}));
    EXPECT_EQ(pen.GetDashOffset(), 1);

    // Inversion is still on, so choosing another style has to yield the inverse pattern at once.
    pen.SetExtDashStyle(edsDash3DotDot);
    EXPECT_EQ(pen.GetDashPattern(), (std::vector<float>{1, 3, 1, 1, 1, 1}));
    pen.SetExtDashStyle(edsDash23);
    EXPECT_EQ(pen.GetDashOffset(), 3);

    // Symmetric styles keep their pattern; only the offset moves the dashes into the gaps.
    for (TExtDashStyle s :
         {edsDot, edsDash22, edsDash33, edsDashLong5, edsDashLong10, edsDashLong15, edsDashLong20, edsDashLong25})
        EXPECT_EQ(ExtDashPattern(s, true), ExtDashPattern(s, false)) << int(s);

    TGPExtPen solid(0xFF000000, 2);
    // A solid line has no gaps to fill, so inverting it must change nothing.
    solid.SetInverseDash(true);
    EXPECT_EQ(solid.GetDashStyle(), DashStyleSolid);
}

TEST(ExtPen, OldPenStylesMapOntoDashStyles)
{
    // Old numbers 0 to 4 have a counterpart; the samples outside that range, negative ones
    // included, fall back to solid.
    const std::pair<int, TExtDashStyle> cases[] = {
        {0, edsSolid},       {1, edsDash31}, {2, edsDot},   {3, edsDash3Dot},
        {4, edsDash3DotDot}, {5, edsSolid},  {9, edsSolid}, {-1, edsSolid},
    };
    for (const auto& [old, style] : cases)
        EXPECT_EQ(PenStyleToExtDashStyle(old), style) << old;
}

// Both forms of every style together cover the line, and they barely overlap.
TEST(ExtPen, EachStyleAndItsInverseTogetherCoverTheLine)
{
    const int width = 600;
    for (int s = edsDot; s < ExtDashStyleCount; ++s) {
        TGPBitmap normal(width, 10), inverse(width, 10);
        for (bool inv : {false, true}) {
            TGPBitmap& b = inv ? inverse : normal;
            TGPGraphics g(&b);
            g.SetPageUnit(UnitPixel);
            TGPExtPen pen(0xFF000000, 4);
            pen.SetExtDashStyle(TExtDashStyle(s));
            pen.SetInverseDash(inv);
            g.DrawLine(&pen, 0, 5, float(width), 5);
        }
        int covered = 0, both = 0, dark = 0;
        for (int x = 0; x < width; ++x) {
            TARGB a = 0, c = 0;
            normal.GetPixel(x, 5, a);
            inverse.GetPixel(x, 5, c);
            // Pixels at a dash end may be half transparent, so a pixel counts as drawn only from
            // alpha 128 upwards.
            const bool inA = ARGBAlpha(a) > 127, inC = ARGBAlpha(c) > 127;
            covered += inA || inC;
            both += inA && inC;
            dark += inA;
        }
        // Of 600 pixels at most 2 may be left open and 12 drawn twice. The limits on dark, above
        // 120 and below 480, reject a pen that ignores its pattern: a solid line would cover the
        // other two checks' ground with 600.
        EXPECT_GE(covered, width - 2) << "style " << s;
        EXPECT_LE(both, width / 50) << "style " << s;
        EXPECT_GT(dark, width / 5) << "style " << s;
        EXPECT_LT(dark, width * 4 / 5) << "style " << s;
    }
}
