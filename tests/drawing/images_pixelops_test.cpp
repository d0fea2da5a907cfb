// Tests of the whole-bitmap pixel operations.
#include "drawing/images/pixelops.h"

#include "tests/common/test_support.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

TEST(PixelOps, AlphaMaskTilesOfALargeBitmap)
{
    // A bitmap of this size is kept as one tile covering everything.
    EXPECT_EQ(AlphaMaskTiles(1000, 1000), std::vector<QRect>{QRect(0, 0, 1000, 1000)});
    const std::vector<QRect> tiles = AlphaMaskTiles(4096, 4096);
    // 4096 / 640 is 6.4, so seven tiles are needed each way, and the last is 4096 - 6 * 640 = 256
    // wide.
    ASSERT_EQ(tiles.size(), 7u * 7u);
    EXPECT_EQ(tiles.front(), QRect(0, 0, 640, 640));
    // The seventh tile ends the first row, so the tiles run from left to right and then downwards.
    EXPECT_EQ(tiles[6], QRect(3840, 0, 256, 640));
    EXPECT_EQ(tiles.back(), QRect(3840, 3840, 256, 256));
    int64_t covered = 0;
    for (const QRect& t : tiles)
        covered += int64_t(t.width()) * t.height();
    // The areas must add up to the whole bitmap; a gap or an overlap alone would change the sum.
    // The 64-bit type keeps the products and the sum from overflowing on larger bitmaps.
    EXPECT_EQ(covered, int64_t(4096) * 4096);
}

// The mask's red channel is the limit: alpha 200 against red 0, 80 and 160 gives the red value,
// while alpha 50 against 240 stays 50. Green, blue and alpha of the mask are 255, so using one of
// them by mistake would leave 200 in place. The bitmap's colours stay as they are.
TEST(PixelOps, AlphaMaskTakesTheSmallerAlpha)
{
    QImage bitmap(4, 1, QImage::Format_ARGB32);
    bitmap.fill(qRgba(10, 20, 30, 200));
    bitmap.setPixel(3, 0, qRgba(10, 20, 30, 50));
    QImage mask(4, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x)
        mask.setPixel(x, 0, qRgba(x * 80, 255, 255, 255)); // red 0, 80, 160, 240
    ApplyAlphaMask(mask, bitmap);
    EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(bitmap.pixel(1, 0)), 80);
    EXPECT_EQ(qAlpha(bitmap.pixel(2, 0)), 160);
    EXPECT_EQ(qAlpha(bitmap.pixel(3, 0)), 50);
    EXPECT_EQ(qRed(bitmap.pixel(2, 0)), 10);
}

// Here opaque covers partial alpha as well: the pixel with alpha 77 takes the colour, the one with
// alpha 0 keeps its own. The destination's alpha is kept, so the 9 in the source has no effect.
TEST(PixelOps, ColoursGoOnlyIntoOpaquePixels)
{
    QImage source(2, 1, QImage::Format_ARGB32);
    source.fill(qRgba(1, 2, 3, 9));
    QImage dest(2, 1, QImage::Format_ARGB32);
    dest.setPixel(0, 0, qRgba(100, 100, 100, 0));
    dest.setPixel(1, 0, qRgba(100, 100, 100, 77));
    CopyColorsToOpaquePixels(source, dest);
    EXPECT_EQ(dest.pixel(0, 0), qRgba(100, 100, 100, 0));
    EXPECT_EQ(dest.pixel(1, 0), qRgba(1, 2, 3, 77));
}

TEST(PixelOps, ColourRangeBecomesTransparent)
{
    QImage bitmap(4, 1, QImage::Format_ARGB32);
    bitmap.setPixel(0, 0, qRgb(255, 255, 255));
    bitmap.setPixel(1, 0, qRgb(240, 245, 250));
    bitmap.setPixel(2, 0, qRgb(239, 255, 255));
    bitmap.setPixel(3, 0, qRgb(0, 0, 0));
    // Both limits belong to the range and all three channels must lie within it: 240 is still
    // inside, while red 239 alone keeps the third pixel. The alpha of the limits plays no part,
    // which is why they can differ in it.
    EXPECT_TRUE(MakeColorRangeTransparent(bitmap, 0xFFF0F0F0, 0x00FFFFFF));
    EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(bitmap.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(bitmap.pixel(2, 0)), 255);
    EXPECT_EQ(qAlpha(bitmap.pixel(3, 0)), 255);
    QImage none;
    EXPECT_FALSE(MakeColorRangeTransparent(none, 0, 0xFFFFFFFF));
}

// Keying out also un-blends the anti-aliased rim of what stays, and only where a pixel lies between the key colour
// and its neighbour's colour.
TEST(PixelOps, KeyingOutUnblendsTheRimFromTheKeyColour)
{
    const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 200), yellow = qRgb(255, 255, 0);
    // The new alpha is how far the rim has moved from the key towards the inside. Green 128
    // between white 255 and red 0 gives 127 / 255, about half; 235 gives 20 / 255, so alpha 20;
    // blue 100 between 0 and 200 gives half again. Yellow has blue 0, below the 200 of the inner
    // colour, so it does not lie between the two and stays.
    struct TCase {
        const char* name;
        QRgb key, rim, inner;
        QRgb expected; // the rim afterwards
    };
    const TCase cases[] = {
        {"half red on white", white, qRgb(255, 128, 128), red, qRgba(255, 0, 0, 128)},
        {"near white on red", white, qRgb(235, 235, 235), red, qRgba(255, 0, 0, 20)},
        {"a yellow outline is no blend of white and blue", white, yellow, blue, yellow},
        {"as dark as the inside", white, red, red, red},
        {"half blue on black", qRgb(0, 0, 0), qRgb(0, 0, 100), blue, qRgba(0, 0, 200, 128)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Column 0 holds the key colour, column 1 the rim, and columns 2 and 3 the inside. The
        // checks use the middle row, where each pixel has neighbours above and below.
        QImage bitmap(4, 3, QImage::Format_ARGB32);
        bitmap.fill(c.inner);
        for (int y = 0; y < 3; ++y) {
            bitmap.setPixel(0, y, c.key);
            bitmap.setPixel(1, y, c.rim);
        }
        // The same colour is passed three times, so the range is this single colour and the rim
        // itself is not keyed out.
        ASSERT_TRUE(KeyOutColorRange(bitmap, c.key, c.key, c.key));
        EXPECT_EQ(qAlpha(bitmap.pixel(0, 1)), 0);
        const QRgb rim = bitmap.pixel(1, 1);
        // The colour has to match exactly, since it is taken over from the inside, while the alpha
        // is calculated and may be off by 1 through rounding.
        EXPECT_EQ(qRgb(qRed(rim), qGreen(rim), qBlue(rim)),
                  qRgb(qRed(c.expected), qGreen(c.expected), qBlue(c.expected)));
        EXPECT_NEAR(qAlpha(rim), qAlpha(c.expected), 1);
        EXPECT_EQ(bitmap.pixel(2, 1), c.inner);
    }
    // A light pixel with no keyed neighbour keeps its colour.
    QImage lone(3, 1, QImage::Format_ARGB32);
    lone.fill(red);
    lone.setPixel(1, 0, qRgb(255, 128, 128));
    KeyOutColorRange(lone, white, white, white);
    EXPECT_EQ(lone.pixel(1, 0), qRgb(255, 128, 128));
    QImage none;
    EXPECT_FALSE(KeyOutColorRange(none, white, white, white));
}

TEST(PixelOps, FittedBitmapCentresTheImage)
{
    QImage wide(40, 20, QImage::Format_ARGB32);
    wide.fill(qRgb(0, 0, 200));
    // The scale is 50 / 40 = 1.25, so the picture becomes 50 by 25 and lies between about rows 12
    // and 38. Rows 5 and 45 are outside it and hold white with alpha 0.
    const QImage fitted = CreateFittedBitmap(wide, 50, 50);
    fwktest::savePng(fitted, "pixelops-fitted.png");
    EXPECT_EQ(fitted.size(), QSize(50, 50));
    EXPECT_EQ(fitted.pixel(25, 25), qRgb(0, 0, 200)); // inside the 50 x 25 band
    EXPECT_EQ(fitted.pixel(25, 5), qRgba(255, 255, 255, 0));
    EXPECT_EQ(fitted.pixel(25, 45), qRgba(255, 255, 255, 0));
}

TEST(PixelOps, AFittedPictureMadeMuchSmallerKeepsItsHairlines)
{
    // A layout's preview (0.2 mm a pixel) with a frame of 0.4 mm lines and a star of 0.4 mm lines, as a 150-pixel
    // tile: every line leaves its trace along its whole length, and the ink is as much as before, spread out.
    QImage page(740, 1050, QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(QRectF(61, 61, 618, 928));
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners alternate between radius 220 and 90, which makes a star with five
            // points. The angle starts at a quarter turn, and the sine is subtracted because y
            // grows downwards, so the first point is on top.
            const double a = M_PI / 2 + i * M_PI / 5, r = i % 2 ? 90 : 220;
            const QPointF at(370 + r * std::cos(a), 525 - r * std::sin(a));
            i ? star.lineTo(at) : star.moveTo(at);
        }
        star.closeSubpath();
        p.drawPath(star);
    }
    // The scale is 150 / 1050, one seventh, so a line two pixels wide covers less than a third of
    // a tile pixel. Taking single source pixels would miss such a line in many places; each one
    // has to count by its area.
    const QImage tile = CreateFittedBitmap(page, 150, 150);
    fwktest::savePng(tile, "pixelops-fitted-hairlines.png");
    const double k = 150.0 / 1050;
    // Pixels with alpha 0 count as no ink, so the empty margins beside the page do not enter the
    // sums.
    const auto darkness = [](QRgb p) { return qAlpha(p) == 0 ? 0.0 : 255.0 - qGray(p); };
    // The frame's two vertical lines: a darker column in every row between its corners.
    const int offset = int(std::lround((150 - 740 * k) / 2));
    for (const double x : {62.0, 678.0}) {
        const int column = offset + int(x * k);
        int rows = 0, marked = 0;
        // The frame runs from row 61 to 989 of the page. Looking only between 70 and 980 keeps
        // clear of its horizontal lines, which would darken the rows near the corners.
        for (int y = int(70 * k) + 1; y < int(980 * k) - 1; ++y, ++rows) {
            double most = 0;
            // A line may fall on either side of a pixel border after scaling, so the darkest of
            // three neighbouring columns is used.
            for (int dx = -1; dx <= 1; ++dx)
                most = std::max(most, darkness(tile.pixel(column + dx, y)));
            marked += most > 40 ? 1 : 0;
        }
        EXPECT_EQ(marked, rows) << "the line at " << x;
    }
    // The ink: the sum of darkness scaled by the area, within a tenth.
    double before = 0, after = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            before += darkness(page.pixel(x, y));
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            after += darkness(tile.pixel(x, y));
    // One tile pixel stands for 7 by 7 page pixels, so the sum has to shrink by k * k, that is 1 /
    // 49. Lines drawn too faint or too heavy would move the ratio away from 1.
    EXPECT_NEAR(after / (before * k * k), 1.0, 0.1);
}
