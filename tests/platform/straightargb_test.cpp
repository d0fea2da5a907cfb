// Premultiplied pictures made straight ARGB32 by one fixed rule, whatever the processor.
#include "platform/straightargb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

uint32_t PixelAt(const QImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

} // namespace

TEST(StraightArgb32, EveryPremultipliedPixelByTheRule)
{
    // One row per alpha, one column per colour value; the rule checked against a plain division for all.
    QImage premultiplied(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            reinterpret_cast<uint32_t*>(premultiplied.scanLine(a))[c] =
                uint32_t(a) << 24 | uint32_t(c) << 16 | uint32_t(c / 2) << 8 | uint32_t(255 - c);
    premultiplied.setText("Title", "Karte");
    premultiplied.setDotsPerMeterX(5000);
    const QImage straight = StraightArgb32(premultiplied);
    ASSERT_EQ(straight.format(), QImage::Format_ARGB32);
    EXPECT_EQ(straight.text("Title"), "Karte");
    EXPECT_EQ(straight.dotsPerMeterX(), 5000);
    auto rule = [](int c, int a) { return a == 0 ? 0 : std::min(255, int(c * 255.0 / a + 0.5)); };
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            const uint32_t expected = a == 0 ? 0u
                                             : uint32_t(a) << 24 | uint32_t(rule(c, a)) << 16
                                                   | uint32_t(rule(c / 2, a)) << 8 | uint32_t(rule(255 - c, a));
            ASSERT_EQ(PixelAt(straight, c, a), expected) << "alpha " << a << ", colour " << c;
        }
}

TEST(StraightArgb32, OtherFormatsAsQtConvertsThemAndArgb32Shared)
{
    QImage rgb(3, 2, QImage::Format_RGB32);
    rgb.fill(0xFF123456u);
    const QImage fromRgb = StraightArgb32(rgb);
    EXPECT_EQ(fromRgb.format(), QImage::Format_ARGB32);
    EXPECT_EQ(PixelAt(fromRgb, 2, 1), 0xFF123456u);

    QImage argb(3, 2, QImage::Format_ARGB32);
    argb.fill(0x80102030u);
    const QImage same = StraightArgb32(argb);
    EXPECT_EQ(same.constBits(), argb.constBits());

    QImage inPlace(2, 2, QImage::Format_ARGB32_Premultiplied);
    inPlace.fill(0x80402000u);
    MakeStraightArgb32(inPlace);
    EXPECT_EQ(inPlace.format(), QImage::Format_ARGB32);
    EXPECT_EQ(PixelAt(inPlace, 1, 1), 0x80804000u);
    EXPECT_TRUE(StraightArgb32(QImage()).isNull());
}
