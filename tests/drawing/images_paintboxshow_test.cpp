// Tests of the preview helpers: fitting and centring, the missing-picture note and the reduced preview picture.
#include "drawing/images/paintboxshow.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Red and green lie above, blue and full transparency below. The halves are split by integer
// division, so even sizes give four equal quarters and a test can tell from one pixel which part
// of the picture it sees.
QImage Quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           y < height / 2 ? (x < width / 2 ? 0xFFFF0000u : 0xFF00FF00u)
                                          : (x < width / 2 ? 0xFF0000FFu : 0x00000000u));
    return image;
}

} // namespace

TEST(PaintBoxShow, FitsCentresAndReportsThePlace)
{
    // The scale is the smaller of 300/1200 and 200/400, that is 0.25, so the picture is shown as
    // 300 by 100. The 100 rows left over are shared above and below, which puts it from row 50 up
    // to, but not including, row 150.
    QImage box(300, 200, QImage::Format_ARGB32);
    box.fill(Qt::white);
    QPainter painter(&box);
    TRect picRect;
    TPreviewPicture cache;
    const QImage wide = Quarters(1200, 400);
    EXPECT_TRUE(PaintBoxShowBitmapRect(painter, box.size(), wide, picRect, &cache));
    painter.end();
    EXPECT_EQ(picRect, (TRect{0, 50, 300, 150}));
    EXPECT_EQ(box.pixel(10, 60), 0xFFFF0000u);
    EXPECT_EQ(box.pixel(290, 60), 0xFF00FF00u);
    EXPECT_EQ(box.pixel(10, 140), 0xFF0000FFu);
    EXPECT_EQ(box.pixel(150, 20), 0xFFFFFFFFu);
    // The transparent quarter shows the chequerboard.
    EXPECT_EQ(qRed(box.pixel(290, 140)), qGreen(box.pixel(290, 140)));
    EXPECT_NE(box.pixel(290, 140), 0xFFFFFFFFu);
    // The cache remembers which picture it was made from by that picture's cache key, and holds
    // the reduced picture at the size shown.
    EXPECT_EQ(cache.Key, wide.cacheKey());
    EXPECT_EQ(cache.Shown.size(), QSize(300, 100));

    // An enlarged picture shows its own pixels.
    QImage large(400, 400, QImage::Format_ARGB32);
    QPainter second(&large);
    // Each of the 4 by 4 pixels becomes a block 100 pixels wide, so red ends at column 199 and
    // green starts at 200. Smoothing would mix the two at this edge. The cache argument may be
    // left out.
    EXPECT_TRUE(PaintBoxShowBitmapRect(second, large.size(), Quarters(4, 4), picRect));
    second.end();
    EXPECT_EQ(large.pixel(199, 10), 0xFFFF0000u);
    EXPECT_EQ(large.pixel(200, 10), 0xFF00FF00u);
}

TEST(PaintBoxShow, WithoutAPictureTheNoteIsRed)
{
    QImage box(300, 100, QImage::Format_ARGB32);
    box.fill(Qt::white);
    QPainter painter(&box);
    // The rectangle starts out non-empty, so finding it empty afterwards proves that the call
    // reset it.
    TRect picRect{1, 2, 3, 4};
    EXPECT_FALSE(PaintBoxShowBitmapRect(painter, box.size(), QImage(), picRect));
    painter.end();
    EXPECT_TRUE(picRect.IsEmpty());
    // Counts clearly red pixels in the middle of the box. The loose colour limits allow for
    // smoothed letter edges, and the low minimum keeps the test from depending on a particular
    // font.
    int red = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 60; x < 240; ++x)
            if (qRed(box.pixel(x, y)) > 200 && qGreen(box.pixel(x, y)) < 100)
                ++red;
    EXPECT_GT(red, 40);
    EXPECT_EQ(NoPictureText(), QStringLiteral("Kein Bild verfügbar!"));
}

TEST(PaintBoxShow, ReducedPreviewKeepsFlatAreasAndWeighsAlpha)
{
    const QImage reduced = ReducedPreview(Quarters(1000, 600), QSize(100, 60));
    ASSERT_EQ(reduced.size(), QSize(100, 60));
    EXPECT_EQ(reduced.pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(reduced.pixel(90, 10), 0xFF00FF00u);
    EXPECT_EQ(reduced.pixel(10, 50), 0xFF0000FFu);
    // Only the alpha is compared, since a fully transparent pixel has no visible colour.
    EXPECT_EQ(qAlpha(reduced.pixel(90, 50)), 0);
    // Half transparent samples do not darken the colour.
    QImage half(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            half.setPixel(x, y, x < 2 ? 0xFFFFFFFFu : 0x00000000u);
    // Eight of the sixteen samples are opaque white, so the alpha is 255 * 8 / 16 = 127.5, give or
    // take rounding. Each colour is weighted by its alpha and stays 255; a plain average with the
    // transparent black samples would give a grey of about 127.
    const QRgb mixed = ReducedPreview(half, QSize(1, 1)).pixel(0, 0);
    EXPECT_EQ(qRed(mixed), 255);
    EXPECT_NEAR(qAlpha(mixed), 127, 1);
    EXPECT_TRUE(ReducedPreview(QImage(), QSize(5, 5)).isNull());
}
