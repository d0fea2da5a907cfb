// Tests of the conversions between Windows colour values and ARGB.
#include "platform/colors.h"

#include <gtest/gtest.h>

TEST(Colors, WindowsColourToArgbAndBack)
{
    struct Case {
        TColor color;
        TARGB argb;
    } cases[] = {
        {0x000000FF, 0xFFFF0000}, // red is the lowest byte
        {0x00FF0000, 0xFF0000FF}, {0x00123456, 0xFF563412}, {clNone, 0}, {clDefault, 0},
        {clTransparentMarker, 0}, {0x80000005, 0xFFFFFFFF}, // system colour: window background
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToARGB(c.color), c.argb) << std::hex << c.color;
    EXPECT_EQ(ARGBToColor(0x80563412), 0x00123456u);
    EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456u);
    EXPECT_EQ(MakeARGB(1, 2, 3, 4), 0x01020304u);
}
