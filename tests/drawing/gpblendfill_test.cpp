// Tests of the GDI+ blend fills: the persistent blend, where each kind lands its colours, bands and rainbow.
#include "drawing/gpblendfill.h"

#include "foundation/colornames.h"
#include "foundation/filer.h"

#include "tests/common/canvas.h"
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cmath>
#include <functional>

namespace {

using namespace fwktest;

// The 10 set here is the tolerance used by calls that name no third argument; the others pass
// their own, tighter for flat areas and wider where the probed pixel lies off the exact end of a
// blend.
const NearColor nearBlend{10};

// Runs one of the reading methods on a byte string and returns the blend it filled. The callback
// picks the record version, so current and old layouts share the same buffer and reader set-up. It
// does not check that the bytes were used up, so surplus bytes after the record would go
// unnoticed.
TBlendInfo readWith(const QByteArray& data, const std::function<void(TBlendInfo&, TReader&)>& read)
{
    // QBuffer works on a byte array it neither owns nor takes as const, hence a local copy that is
    // declared first and so outlives both the buffer and the reader.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TReader r(&buffer);
    TBlendInfo blend;
    read(blend, r);
    return blend;
}

TBlendInfo readCurrent(const QByteArray& data)
{
    return readWith(data, [](TBlendInfo& b, TReader& r) { b.Read(r); });
}

} // namespace

TEST(BlendInfo, WritesAndReadsByteExact)
{
    const TBlendInfo defaults;
    EXPECT_EQ(defaults.Fill(), bfVert);
    EXPECT_EQ(defaults.Color1(), 0xFF0000FFu);
    EXPECT_EQ(defaults.Color2(), 0xFF00FFFFu);
    // Tag 13 holds 64 bits, low byte first. Color1 0xFF0000FF is above the largest signed 32-bit
    // number, so it is stored as FF 00 00 FF and four zero bytes. The closing 02 02 is a one-byte
    // integer holding bfVert.
    const QByteArray golden = fwktest::hex("13 FF 00 00 FF 00 00 00 00  13 FF FF 00 FF 00 00 00 00  02 02");
    EXPECT_EQ(written(defaults), golden);
    EXPECT_EQ(readCurrent(golden), defaults);

    // Colours with alpha below 128 take the short integer forms and read back unchanged.
    const TBlendInfo faint(bfConic, 0x00FFFFFF, 0x7F000010);
    // 0x00FFFFFF and 0x7F000010 both fit a signed 32-bit integer, so tag 04 and four bytes are
    // enough for each. The last pair is the fill, bfConic as hexadecimal 14.
    const QByteArray faintBytes = fwktest::hex("04 FF FF FF 00  04 10 00 00 7F  02 14");
    EXPECT_EQ(written(faint), faintBytes);
    EXPECT_EQ(readCurrent(faintBytes), faint);
    EXPECT_EQ(written(readCurrent(faintBytes)), faintBytes);
    // IsSolidFill asks about opacity, not about equal colours: the two opaque but different
    // defaults pass, while a single alpha of FE in the second colour is enough to fail.
    EXPECT_FALSE(faint.IsSolidFill());
    EXPECT_TRUE(defaults.IsSolidFill());
    EXPECT_FALSE(TBlendInfo(bfVert, 0xFF000000, 0xFE000000).IsSolidFill());
}

// The three old layouts store colours with red in the lowest byte, so each reader has to swap red
// and blue and supply an alpha. The probe colours are chosen unequal in red and blue, because a
// missing swap would not show on white or black.
TEST(BlendInfo, OldRecordsBecomeArgb)
{
    // Version 3: the transparent marker is white with alpha 0.
    const TBlendInfo v3 =
        readWith(fwktest::hex("04 FF FF FF 10  03 FF 00  02 03"), [](TBlendInfo& b, TReader& r) { b.ReadV3(r); });
    EXPECT_EQ(v3.Color1(), 0x00FFFFFFu);
    EXPECT_EQ(v3.Color2(), 0xFFFF0000u); // Windows red 0x0000FF
    EXPECT_EQ(v3.Fill(), bfVertM);
    const TBlendInfo v2 =
        readWith(fwktest::hex("04 00 00 FF 00  02 00  02 06"), [](TBlendInfo& b, TReader& r) { b.ReadV2(r); });
    // The bytes 00 00 FF 00 are the number 0x00FF0000, which is blue in the old order. The record
    // has no alpha, so the colour comes out opaque.
    EXPECT_EQ(v2.Color1(), 0xFF0000FFu);
    EXPECT_EQ(v2.Color2(), 0xFF000000u);
    EXPECT_EQ(v2.Fill(), bfCircular);
    // This layout puts both colours first, then both alphas, then the fill. The second colour
    // 0x00123456 has red 56, green 34 and blue 12, and with alpha 40 becomes 0x40563412. Alpha 80
    // needs the two-byte tag 03, as 128 does not fit a signed byte.
    const TBlendInfo v10 = readWith(fwktest::hex("03 FF 00  04 56 34 12 00  03 80 00  02 40  02 1B"),
                                    [](TBlendInfo& b, TReader& r) { b.ReadV10(r); });
    EXPECT_EQ(v10.Color1(), 0x80FF0000u);
    EXPECT_EQ(v10.Color2(), 0x40563412u);
    EXPECT_EQ(v10.Fill(), bfToOuter);
}

TEST(GPBlendFill, FillRectBlendNeverPaintsOutsideItsRectangle)
{
    const TGPRectF rect(20, 10, 80, 60);
    // Runs through the fill kinds by number, so a kind added before BlendFillTypeCount is tested
    // without touching this loop.
    for (int k = 0; k < BlendFillTypeCount; ++k) {
        Canvas c(120, 80);
        FillRectBlend(&c.g, rect, Red, Blue, TBlendFillType(k));
        // Without this flag a kind that painted nothing would pass, since the check for stray
        // pixels holds on an empty canvas too.
        bool inside = false;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) {
                // The right and bottom edges are exclusive: 20 + 80 gives columns 20 to 99, and 10
                // + 60 gives rows 10 to 69.
                const bool in = x >= 20 && x < 100 && y >= 10 && y < 70;
                if (!in) {
                    // An assertion that stops the test here reports the first stray pixel alone
                    // instead of one failure for each of thousands.
                    ASSERT_EQ(c.at(x, y), White) << k << " " << x << "," << y;
                } else if (c.at(x, y) != White) {
                    inside = true;
                }
            }
        EXPECT_TRUE(inside) << k;
    }
}

TEST(GPBlendFill, FillPathBlendNeverPaintsOutsideItsPath)
{
    TGPGraphicsPath path;
    path.AddEllipse(TGPRectF(10, 10, 100, 60));
    // Smoothing may tint pixels that the outline only touches, so the ellipse is widened by one
    // pixel on each side, from 10..110 to 9..111 across. Only pixels wholly clear of this larger
    // shape must stay white.
    QPainterPath grown;
    grown.addEllipse(QRectF(9, 9, 102, 62));
    for (int k = 0; k < BlendFillTypeCount; ++k) {
        Canvas c(120, 80);
        c.g.SetSmoothingMode(SmoothingModeAntiAlias);
        FillPathBlend(&c.g, &path, TGPRectF(10, 10, 100, 60), TBlendInfo(TBlendFillType(k), Red, Blue));
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x)
                if (!grown.intersects(QRectF(x, y, 1, 1))) {
                    ASSERT_EQ(c.at(x, y), White) << k << " " << x << "," << y;
                }
        EXPECT_NE(c.at(60, 40), White) << k;
    }
}

TEST(GPBlendFill, LinearKindsLandTheirColours)
{
    const TGPRectF rect(0, 0, 120, 80);
    auto fill = [&](TBlendFillType kind, Canvas& c) { FillRectBlend(&c.g, rect, Red, Blue, kind); };
    // One pixel of the 120 × 80 canvas and the colour expected there. Most kinds have a probe at
    // each end of their blend, so a reversed direction fails as clearly as a wrong axis. The two
    // diagonal kinds that return to red reach only 0.8 of the way to blue at their probes.
    struct Probe {
        TBlendFillType kind;
        int x, y;
        TARGB expected;
    } probes[] = {
        {bfColor1, 60, 40, Red},     {bfColor2, 60, 40, Blue},
        {bfVert, 60, 0, Red},        {bfVert, 60, 79, Blue},
        {bfVertM, 60, 0, Red},       {bfVertM, 60, 40, Blue},
        {bfVertM, 60, 79, Red},      {bfHorz, 0, 40, Red},
        {bfHorz, 119, 40, Blue},     {bfHorzM, 60, 40, Blue},
        {bfHorzM, 119, 40, Red},     {bfVertR, 60, 0, Blue},
        {bfHorzR, 0, 40, Blue},      {bfDiagTL, 0, 0, Red},
        {bfDiagTL, 119, 79, Blue},   {bfDiagTR, 119, 0, Red},
        {bfDiagTR, 0, 79, Blue},     {bfDiagBL, 0, 79, Red},
        {bfDiagBL, 119, 0, Blue},    {bfDiagBR, 119, 79, Red},
        {bfDiagBR, 0, 0, Blue},      {bfDiagForew, 0, 0, Red},
        {bfDiagForew, 119, 79, Red}, {bfDiagForew, 60, 40, LerpARGB(Red, Blue, 0.8f)},
        {bfDiagBackw, 119, 0, Red},  {bfDiagBackw, 119, 79, LerpARGB(Red, Blue, 0.8f)},
    };
    for (const Probe& p : probes) {
        // Each probe gets a fresh canvas, so that paint from the kind before cannot satisfy it.
        Canvas c(120, 80);
        fill(p.kind, c);
        EXPECT_TRUE(nearBlend(c.at(p.x, p.y), p.expected, 12)) << int(p.kind) << " at " << p.x << "," << p.y;
    }
    // Not scaled to the rectangle: lines of one colour run at 45 degrees.
    Canvas c(120, 80);
    fill(bfDiagTL, c);
    // Both pixels have x + y = 90 and so lie on one 45 degree line. If the blend were stretched to
    // the rectangle, they would stand at about 0.42 and 0.46 of the way, some 10 levels apart and
    // beyond the tolerance of 4.
    EXPECT_TRUE(nearBlend(c.at(70, 20), c.at(50, 40), 4));
}

TEST(GPBlendFill, ShapeKindsCentreTheSecondColour)
{
    // The corner square of a 100 × 50 rectangle: the square (50, 0, 50, 50) centred on (100, 0).
    TGPGraphicsPath area;
    area.AddRectangle(TGPRectF(0, 0, 100, 50));
    Canvas c(100, 50);
    FillPathBlend(&c.g, &area, TGPRectF(0, 0, 100, 50), TBlendInfo(bfSquareTR, Red, Blue));
    // Columns below 50 lie outside the square and must be exactly the first colour, hence the
    // comparison without tolerance.
    EXPECT_EQ(c.at(25, 25), Red);
    EXPECT_EQ(c.at(49, 10), Red);
    EXPECT_TRUE(nearBlend(c.at(99, 0), Blue, 12));
    EXPECT_TRUE(nearBlend(c.at(51, 48), Red, 12));
    // This pixel is 25 of 50 pixels from the corner in both directions, so it is half way between
    // the colours.
    EXPECT_TRUE(nearBlend(c.at(75, 25), LerpARGB(Red, Blue, 0.5f), 12));

    Canvas circle(100, 50);
    FillRectBlend(&circle.g, TGPRectF(0, 0, 100, 50), Red, Blue, bfCircular);
    EXPECT_TRUE(nearBlend(circle.at(50, 25), Blue, 12));
    // About 40 pixels left of the centre the colour is already plain red, so the circle does not
    // reach out to the corners of the wide rectangle, which are some 56 pixels away.
    EXPECT_EQ(circle.at(10, 25), Red);
    EXPECT_EQ(circle.at(99, 0), Red);

    for (TBlendFillType kind : {bfSquareM, bfRectM, bfElliptic, bfRounded, bfOval}) {
        Canvas s(100, 60);
        FillRectBlend(&s.g, TGPRectF(0, 0, 100, 60), Red, Blue, kind);
        EXPECT_TRUE(nearBlend(s.at(50, 30), Blue, 16)) << int(kind);
        EXPECT_TRUE(nearBlend(s.at(0, 0), Red, 16)) << int(kind);
    }
    // Rounded and oval differ only in the corner radius.
    Canvas rounded(100, 60), oval(100, 60);
    FillRectBlend(&rounded.g, TGPRectF(0, 0, 100, 60), Red, Blue, bfRounded);
    FillRectBlend(&oval.g, TGPRectF(0, 0, 100, 60), Red, Blue, bfOval);
    EXPECT_TRUE(nearBlend(oval.at(3, 3), Red, 0));
    // The larger corner radius of the oval leaves (3, 3) and (5, 5) outside the shape and purely
    // red, while the rounded form has already begun to blend at (8, 8).
    EXPECT_FALSE(nearBlend(rounded.at(8, 8), Red, 4));
    EXPECT_TRUE(nearBlend(oval.at(5, 5), Red, 0));

    // The focus of the vignettes: the inner part is the second colour alone.
    Canvas focus(100, 100);
    FillRectBlend(&focus.g, TGPRectF(0, 0, 100, 100), Red, Blue, bfCircular, true, 0.5f, 0.5f);
    // The pixel is 20 pixels above the centre. With a circle of radius 50 and a focus of 0.5, the
    // inner 25 pixels are plain blue, so it must match closely; without the focus it would be 0.4
    // of the way to red, about 100 levels off.
    EXPECT_TRUE(nearBlend(focus.at(50, 30), Blue, 3));
    Canvas noFocus(100, 100);
    FillRectBlend(&noFocus.g, TGPRectF(0, 0, 100, 100), Red, Blue, bfCircular);
    EXPECT_FALSE(nearBlend(noFocus.at(50, 30), Blue, 40));
}

TEST(GPBlendFill, ToOuterToInnerAndConic)
{
    TGPGraphicsPath star;
    const TGPPointF pts[] = {{60, 5}, {75, 30}, {115, 40}, {75, 50}, {60, 75}, {45, 50}, {5, 40}, {45, 30}};
    star.AddPolygon(pts, 8);
    Canvas outer(120, 80);
    FillPathBlend(&outer.g, &star, TGPRectF(5, 5, 110, 70), TBlendInfo(bfToOuter, Red, Blue));
    EXPECT_TRUE(nearBlend(outer.at(60, 40), Red, 12));
    // The tip of the star is at x = 115, 55 pixels from the centre. At 110 a linear blend is about
    // 0.91 of the way, roughly 23 levels short of blue, which is why the tolerance is 30.
    EXPECT_TRUE(nearBlend(outer.at(110, 40), Blue, 30));
    Canvas inner(120, 80);
    FillPathBlend(&inner.g, &star, TGPRectF(5, 5, 110, 70), TBlendInfo(bfToInner, Red, Blue));
    EXPECT_TRUE(nearBlend(inner.at(60, 40), Blue, 12));

    // The conic blend covers a wide rectangle: Color2 on the right, Color1 on the left.
    Canvas conic(160, 80);
    FillRectBlend(&conic.g, TGPRectF(0, 0, 160, 80), Red, Blue, bfConic);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_NE(conic.at(x, y), White) << x << "," << y;
    EXPECT_TRUE(nearBlend(conic.at(159, 40), Blue, 8));
    EXPECT_TRUE(nearBlend(conic.at(0, 40), Red, 8));
    // Straight above the centre is a quarter turn from either side, so it shows an even mix.
    EXPECT_TRUE(nearBlend(conic.at(80, 0), LerpARGB(Red, Blue, 0.5f), 16));
}

TEST(GPBlendFill, OldRecordsPaintThroughTheirConversion)
{
    TColorInfo info;
    info.ciColor1 = 0x0000FF; // Windows red
    info.ciAlpha1 = 255;
    info.ciColor2 = 0xFF0000; // Windows blue
    info.ciAlpha2 = 255;
    info.ciFill = bfHorz;
    Canvas c(120, 80);
    // The first rectangle is the area painted, the second the one the blend is measured on.
    // Painting stops at x = 60, yet the colour at 58 is only half way to blue because the blend
    // runs over 120 pixels; x = 80 stays white.
    BlendFillRectColorInfo(&c.g, TGPRectF(0, 0, 60, 80), TGPRectF(0, 0, 120, 80), info);
    EXPECT_TRUE(nearBlend(c.at(0, 40), Red));
    EXPECT_TRUE(nearBlend(c.at(58, 40), LerpARGB(Red, Blue, 0.5f), 12));
    EXPECT_EQ(c.at(80, 40), White);
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF(70, 0, 50, 80));
    // Painted on the same canvas with the same blend rectangle, so blue is reached at the right
    // end of the path and columns 60 to 69 between the two areas stay white.
    BlendFillPathColorInfo(&c.g, &path, TGPRectF(0, 0, 120, 80), info);
    EXPECT_TRUE(nearBlend(c.at(118, 40), Blue));
    EXPECT_EQ(c.at(65, 40), White);
}

TEST(GPBlendFill, ColourBandsContinueTheSequence)
{
    const TGPColors colors = {Red, Green, Blue};
    Canvas c(100, 10);
    int index = 0;
    DrawColorBandsLTR(&c.g, TGPRectF(0, 0, 100, 10), colors, 7, 5, index);
    // The index is both input and output: five bands from 0 over three colours leave it at 5
    // modulo 3 = 2, where a following call goes on.
    EXPECT_EQ(index, 2);
    // Pairs (0, 1), (1, 2), (2, 0), (0, 1), (1, 2): each band starts with the first of its pair.
    const TARGB starts[] = {Red, Green, Blue, Red, Green};
    const TARGB ends[] = {Green, Blue, Red, Green, Blue};
    for (int i = 0; i < 5; ++i) {
        // Each of the five bands is 20 pixels wide, so its first and last columns are i * 20 and i
        // * 20 + 19.
        EXPECT_TRUE(nearBlend(c.at(i * 20, 5), starts[i], 16)) << i;
        EXPECT_TRUE(nearBlend(c.at(i * 20 + 19, 5), ends[i], 16)) << i;
    }
    int none = 1;
    // With no bands to draw the index must stay as it was.
    DrawColorBandsLTR(&c.g, TGPRectF(0, 0, 100, 10), colors, 7, 0, none);
    EXPECT_EQ(none, 1);

    // Right to left: the first band painted is the rightmost, with its first colour on the right.
    TGPBitmap bitmap(100, 10);
    // The call before left the index at 2, so it has to be reset for red to come first.
    index = 0;
    DrawColorBandsRTL(&bitmap, TGPRectF(0, 0, 100, 10), colors, 7, 5, index);
    TARGB right = 0, left = 0;
    bitmap.GetPixel(99, 5, right);
    bitmap.GetPixel(81, 5, left);
    EXPECT_TRUE(nearBlend(right, Red, 24));
    // The first band covers columns 80 to 99 and runs leftwards. Column 81 is just over 0.92 of
    // the way to green, about 19 levels off, hence the wider tolerance.
    EXPECT_TRUE(nearBlend(left, Green, 24));
    // Top to bottom and back up.
    TGPBitmap column(10, 100);
    index = 0;
    DrawColorBandsBTT(&column, TGPRectF(0, 0, 10, 100), colors, 7, 2, index);
    TARGB bottom = 0;
    column.GetPixel(5, 99, bottom);
    EXPECT_TRUE(nearBlend(bottom, Red, 16));
    Canvas ttb(10, 100);
    index = 1;
    DrawColorBandsTTB(&ttb.g, TGPRectF(0, 0, 10, 100), colors, 7, 2, index);
    EXPECT_TRUE(nearBlend(ttb.at(5, 0), Green, 16));
    // Two bands from index 1 use the pairs (1, 2) and (2, 0), and 3 modulo 3 wraps to 0.
    EXPECT_EQ(index, 0);
}

TEST(GPBlendFill, RainbowRunsThroughTheHues)
{
    Canvas c(240, 10);
    // The full circle of 360 degrees is spread over 240 pixels, 1.5 degrees each: x = 40 is hue
    // 60, x = 80 green at 120, x = 160 blue at 240, and the last column is nearly back at red.
    FillRainbowRect(&c.g, TGPRectF(0, 0, 240, 10));
    EXPECT_TRUE(nearBlend(c.at(0, 5), Red, 8));
    EXPECT_TRUE(nearBlend(c.at(40, 5), HSVToGPColor(60, 100, 100), 12));
    EXPECT_TRUE(nearBlend(c.at(80, 5), Green, 12));
    EXPECT_TRUE(nearBlend(c.at(160, 5), Blue, 12));
    EXPECT_TRUE(nearBlend(c.at(239, 5), Red, 12));
}
