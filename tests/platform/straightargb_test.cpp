// Premultiplied pictures made straight ARGB32 by one fixed rule, whatever the processor.
#include "platform/straightargb.h"

#include "tests/common/plain_pixel_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

uint32_t PixelAt(const QImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

// Every alpha against every colour value, in the row of that alpha; the rule checked against a plain division.
QImage EveryAlphaAndColour()
{
    QImage premultiplied(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            reinterpret_cast<uint32_t*>(premultiplied.scanLine(a))[c] =
                uint32_t(a) << 24 | uint32_t(c) << 16 | uint32_t(c / 2) << 8 | uint32_t(255 - c);
    premultiplied.setText("Title", "Karte");
    premultiplied.setDotsPerMeterX(5000);
    return premultiplied;
}

uint32_t ByTheRule(uint32_t p)
{
    const int a = int(p >> 24);
    auto rule = [a](int c) { return uint32_t(std::min(255, int(c * 255.0 / a + 0.5))); };
    return a == 0 ? 0u
                  : uint32_t(a) << 24 | rule(int(p >> 16 & 0xFF)) << 16 | rule(int(p >> 8 & 0xFF)) << 8
                        | rule(int(p & 0xFF));
}

} // namespace

// Into a new picture and in place, with each build of the loop: the same bytes by the rule.
TEST(StraightArgb32, EveryPremultipliedPixelByTheRule)
{
    for (const TPixelLoopWidth width : EveryPixelLoopBuild)
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << TPixelLoopBuild::Name(width) << " loop, " << (inPlace ? "in place" : "new picture"));
            const TPixelLoopBuild build(width);
            const QImage premultiplied = EveryAlphaAndColour();
            QImage straight = premultiplied.copy();
            if (inPlace)
                MakeStraightArgb32(straight);
            else
                straight = StraightArgb32(premultiplied);
            ASSERT_EQ(straight.format(), QImage::Format_ARGB32);
            EXPECT_EQ(straight.text("Title"), "Karte");
            EXPECT_EQ(straight.dotsPerMeterX(), 5000);
            for (int a = 0; a < 256; ++a)
                for (int c = 0; c < 256; ++c)
                    ASSERT_EQ(PixelAt(straight, c, a), ByTheRule(PixelAt(premultiplied, c, a)))
                        << "alpha " << a << ", colour " << c;
        }
}

// Runs of opaque or of transparent pixels with one other pixel among them, at every place of a step of the widest
// loop: only a step whose pixels are all opaque is copied, only one whose pixels are all transparent cleared.
TEST(StraightArgb32, OpaqueAndTransparentRunsWithOneOtherPixel)
{
    struct TRun {
        int Alpha, Other;
    };
    const TRun runs[] = {{255, 254}, {255, 0}, {0, 1}, {0, 255}};
    QImage premultiplied(67, 4 * 33, QImage::Format_ARGB32_Premultiplied);
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 33; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(premultiplied.scanLine(33 * k + y));
            for (int x = 0; x < premultiplied.width(); ++x) {
                // Row 32 has no other pixel; colours above alpha in a transparent run become black as well.
                const int a = x == y || x == y + 33 ? runs[k].Other : runs[k].Alpha;
                const int c = (x * 37 + y * 11) % 256;
                row[x] = uint32_t(a) << 24 | uint32_t(std::min(c, std::max(a, 40))) << 16 | uint32_t(c / 3) << 8
                         | uint32_t(255 - c);
            }
        }
    for (const TPixelLoopWidth width : EveryPixelLoopBuild) {
        SCOPED_TRACE(TPixelLoopBuild::Name(width));
        const TPixelLoopBuild build(width);
        const QImage straight = StraightArgb32(premultiplied);
        for (int y = 0; y < premultiplied.height(); ++y)
            for (int x = 0; x < premultiplied.width(); ++x)
                ASSERT_EQ(PixelAt(straight, x, y), ByTheRule(PixelAt(premultiplied, x, y))) << x << ", " << y;
    }
}

// A picture large enough to be cut into parts for the pool's threads: every row by the rule; the pixels of a
// shared picture stay premultiplied for its other holder.
TEST(StraightArgb32, LargePictureInPartsAndSharedPictureLeftAlone)
{
    QImage premultiplied(1999, 1201, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < premultiplied.height(); ++y)
        for (int x = 0; x < premultiplied.width(); ++x) {
            const uint32_t a = uint32_t(x * 7 + y * 3) % 256;
            const uint32_t c = (uint32_t(x) * 13 + uint32_t(y) * 5) % (a + 1);
            reinterpret_cast<uint32_t*>(premultiplied.scanLine(y))[x] = a << 24 | c << 16 | (a - c) << 8 | c / 2;
        }
    const QImage original = premultiplied.copy();
    QImage shared = premultiplied;
    MakeStraightArgb32(shared);
    const QImage converted = StraightArgb32(premultiplied);
    ASSERT_EQ(premultiplied.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < premultiplied.height(); ++y)
        for (int x = 0; x < premultiplied.width(); ++x) {
            const uint32_t expected = ByTheRule(PixelAt(premultiplied, x, y));
            ASSERT_EQ(PixelAt(shared, x, y), expected) << x << ", " << y;
            ASSERT_EQ(PixelAt(converted, x, y), expected) << x << ", " << y;
        }
    EXPECT_TRUE(premultiplied == original);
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
