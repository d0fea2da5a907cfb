// Tests of the persistent hatch, the old hatch record and hatch painting.
#include "drawing/hatchfill.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

#include "tests/common/canvas.h"
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

#include <functional>

using namespace fwktest;

namespace {

// Runs read on a reader over a private copy, since QBuffer wants a non-const array that outlives
// it. Exceptions from read pass through to the caller, which the truncation check relies on.
template <typename Fn>
void readFrom(const QByteArray& data, Fn read)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TReader r(&buffer);
    read(r);
}

} // namespace

TEST(HatchInfo, WritesAndReadsByteExactInEveryVersion)
{
    const TGPHatchInfo defaults;
    EXPECT_EQ(defaults.HatchStyle(), HatchStyleBackwardDiagonal);
    // 02 leads a one-byte integer and 13 an eight-byte one, low byte first, so the foreground is
    // 0xFFBFBF00. An opaque colour exceeds a signed 32-bit integer and therefore needs the long
    // form.
    const QByteArray golden = fwktest::hex("02 03  13 00 BF BF FF 00 00 00 00  13 8C E6 F0 FF 00 00 00 00");
    EXPECT_EQ(written(defaults), golden);
    // Starts from values unlike the defaults, so the equality below proves that reading replaced
    // all three.
    TGPHatchInfo read(HatchStyleCross, 0, 0);
    readFrom(golden, [&](TReader& r) { read.ReadV13(r); });
    EXPECT_EQ(read, defaults);
    EXPECT_EQ(written(read), golden);

    // A faint colour takes the short form; the solid style reads and writes as 53.
    const TGPHatchInfo faint(HatchStyleSolid, 0x00FFFFFF, 0x40102030);
    // Alpha 0x40 keeps the colour below 0x80000000, so four bytes after tag 04 are enough; 0x35 is
    // 53.
    const QByteArray faintBytes = fwktest::hex("02 35  04 FF FF FF 00  04 30 20 10 40");
    EXPECT_EQ(written(faint), faintBytes);
    readFrom(faintBytes, [&](TReader& r) { read.ReadV13(r); });
    EXPECT_EQ(read, faint);

    // Version 10 frame lines: 3, Windows red, 255, white, 128.
    const QByteArray v10 = fwktest::hex("02 03  03 FF 00  03 FF 00  04 FF FF FF 00  03 80 00");
    // Windows colours carry red in the low byte and have no alpha. Red 0x0000FF with the separate
    // 255 becomes 0xFFFF0000, white with 128 becomes 0x80FFFFFF.
    readFrom(v10, [&](TReader& r) { read.ReadV10(r); });
    EXPECT_EQ(read.HatchStyle(), HatchStyleBackwardDiagonal);
    EXPECT_EQ(read.ForeColor(), 0xFFFF0000u);
    EXPECT_EQ(read.BackColor(), 0x80FFFFFFu);

    // The same five values in a fill record of versions 10 to 12.
    THatchInfo record;
    // The record keeps the stored form: Windows byte order, with alpha in fields of its own.
    readFrom(v10, [&](TReader& r) { ReadHatchInfo(r, record); });
    EXPECT_EQ(record.hiHatchStyle, HatchStyleBackwardDiagonal);
    EXPECT_EQ(record.hiForeColor, 0x0000FFu);
    EXPECT_EQ(record.hiForeAlpha, 255);
    EXPECT_EQ(record.hiBackColor, 0xFFFFFFu);
    EXPECT_EQ(record.hiBackAlpha, 128);

    // Seven bytes end inside the third value, 03 FF without its high byte, so reading must fail
    // and not make up a value.
    EXPECT_THROW(readFrom(v10.left(7), [&](TReader& r) { read.ReadV10(r); }), EReadError);
}

TEST(HatchInfo, SolidOnlyWhenBothColoursAreOpaque)
{
    // The answer depends on the alphas and not on the style: the default is a diagonal hatch and
    // still counts as solid, while an alpha of 0xFE is already too little.
    EXPECT_TRUE(TGPHatchInfo().IsSolidFill());
    EXPECT_FALSE(TGPHatchInfo(HatchStyleCross, 0xFEFFFFFF, Black).IsSolidFill());
    EXPECT_FALSE(TGPHatchInfo(HatchStyleCross, Black, 0x00000000).IsSolidFill());
    TGPHatchInfo copy;
    copy.Copy(TGPHatchInfo(HatchStyleWave, Red, Blue));
    EXPECT_EQ(copy, TGPHatchInfo(HatchStyleWave, Red, Blue));
}

TEST(HatchFill, SolidStyleFillsWithTheForegroundColour)
{
    Canvas c(32, 32);
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF(0, 0, 16, 32));
    HatchFillPath(&c.g, &path, HatchStyleSolid, Red, Blue, false, false);
    HatchFillRect(&c.g, TGPRectF(16, 0, 16, 16), HatchStyleSolid, Red, Blue, true, false);
    // Rectangles only: a foreground of white with alpha 0 hands over to the background colour.
    HatchFillRect(&c.g, TGPRectF(16, 16, 16, 16), HatchStyleSolid, 0x00FFFFFF, Blue, false, false);
    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 16; x += 3)
            ASSERT_EQ(c.at(x, y), Red);
    EXPECT_EQ(c.at(20, 5), Red);
    EXPECT_EQ(c.at(20, 20), Blue);
    // In paths the foreground stays, transparent or not.
    Canvas p(32, 32);
    HatchFillPath(&p.g, &path, HatchStyleSolid, 0x00FFFFFF, Blue, false, false);
    // The canvas stays white: unlike in the rectangle above, the background blue does not step in.
    EXPECT_EQ(p.at(5, 5), White);
}

TEST(HatchFill, PatternsStayOnTheDeviceGrid)
{
    Canvas c(40, 40);
    // Shift and rotation move the shape but must not move the pattern; a pattern that followed
    // them would miss the pixel comparison below.
    c.g.TranslateTransform(2.5f, 1.25f);
    c.g.RotateTransform(17);
    TGPGraphicsPath path;
    // The ellipse is large enough to hold the whole tested window. Its centre lands near (22, 39)
    // on the device, at most about 31 from the tested pixels, against a radius of 40.
    path.AddEllipse(TGPRectF(-10, -10, 80, 80));
    const TGPHatchInfo info(HatchStyleLargeConfetti, Black, White);
    HatchFillPathInfo(&c.g, &path, info, false, false);
    // A pattern has one byte per row, with the top bit as the leftmost pixel. For x = 10 the
    // column is 2 and the mask 0x20; a set bit shows the foreground.
    const THatchPattern& pattern = HatchPattern(HatchStyleLargeConfetti);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            ASSERT_EQ(c.at(x, y), (pattern[y % 8] & (0x80 >> (x % 8))) ? Black : White) << x << "," << y;
}

TEST(HatchFill, TextureHatchTurnedByNinetyDegrees)
{
    Canvas plain(32, 32), turned(32, 32);
    HatchFillRect(&plain.g, TGPRectF(0, 0, 32, 32), HatchStyleHorizontal, Black, White, true, false);
    HatchFillRect(&turned.g, TGPRectF(0, 0, 32, 32), HatchStyleHorizontal, Black, White, true, true);
    // Unturned: rows of one colour; turned: the horizontal hatch becomes a vertical one.
    int plainDark = 0, turnedDark = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(plain.at(x, y), plain.at(0, y));
            EXPECT_EQ(turned.at(x, y), turned.at(x, 0));
            plainDark += plain.at(x, y) == Black;
            turnedDark += turned.at(x, y) == Black;
        }
    // The pattern repeats after 8 pixels, so 32 rows hold four dark ones of 32 pixels. Turning
    // must not change that number.
    EXPECT_EQ(plainDark, 4 * 32);
    EXPECT_EQ(turnedDark, 4 * 32);

    const auto brush = CreateHatchTextureBrush(HatchStyleCross, Red, Blue, false);
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->image().size(), QSize(8, 8));
    EXPECT_EQ(brush->GetWrapMode(), WrapModeTile);
}

TEST(HatchFill, SampleOnACanvasInPixels)
{
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        QPainter p(&image);
        DrawHatchSample(&p, Rect(4, 2, 20, 14), HatchStyleVertical, Red, Blue);
    }
    EXPECT_EQ(image.pixel(0, 5), qRgb(255, 255, 255));
    // Red falls on x = 8 and 16, multiples of 8 from the image's origin and not from the
    // rectangle's left edge at 4. Right and bottom are exclusive: row 13 is painted, row 14 is
    // not.
    EXPECT_EQ(image.pixel(8, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(9, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(16, 13), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(16, 14), qRgb(255, 255, 255));
}
