// Tests of the band painter of the blend kinds, their captions and the old blend records.
#include "drawing/blendfill.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// Paints blends into small images with BlendFillRectGDI and compares single pixels or whole
// pictures with what the colour ramp predicts. The paint() helpers start from a canvas of one
// known colour, so untouched pixels can be told from painted ones, and rampEntry() works out the
// expected colour of a band on its own. Other tests check the caption and display order tables and
// feed stored bytes through readInfo() to the readers of the old colour records.
constexpr TColor VRed = 0x0000FF;
constexpr TColor VBlue = 0xFF0000;
// Its green part is 0x34, while a ramp between pure red and pure blue has no green at all, so no
// band of such a ramp can be mistaken for an unpainted pixel.
constexpr QRgb Background = 0xFF123456;

QImage canvas(int w = 120, int h = 80)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Background);
    return image;
}

QImage paint(TBlendFillType kind, TColor c1, TColor c2, int steps, const TRect& rect, const TRect& clip, int w = 120,
             int h = 80)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    BlendFillRectGDI(p, clip, rect, c1, c2, kind, uint8_t(steps), 2);
    return image;
}

// The 100 × 60 rectangle leaves a border of 10 pixels on each side, so comparing whole pictures
// also notices paint that lands outside.
QImage paint(TBlendFillType kind, TColor c1 = VRed, TColor c2 = VBlue, int steps = 16)
{
    const TRect r = Rect(10, 10, 110, 70);
    return paint(kind, c1, c2, steps, r, r);
}

// Entry i of the ramp from c1 to c2 in n steps, as a Qt colour.
QRgb rampEntry(TColor c1, TColor c2, int n, int i)
{
    // TColor keeps red in the lowest byte and blue in the third, hence shifts 0, 8 and 16 for
    // qRgb. Entry 1 of 4 from red to blue is 191, 0, 64: 255 - 63.75 gives 191.25 and 0 + 63.75
    // rounds up. Entry n is c2 itself.
    auto ch = [&](int shift) {
        const int a = int((c1 >> shift) & 0xFF), b = int((c2 >> shift) & 0xFF);
        return int(std::nearbyint(a + double(b - a) / n * i));
    };
    return qRgb(ch(0), ch(8), ch(16));
}

TColorInfo readInfo(const QByteArray& data, void (*reader)(TReader&, TColorInfo&))
{
    // QBuffer wants a pointer to a byte array it may change, so the const input is copied first.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TReader r(&buffer);
    TColorInfo info;
    reader(r, info);
    return info;
}

} // namespace

TEST(BlendFillGDI, CaptionsInKindOrder)
{
    const auto& captions = BlendFillCaptions();
    EXPECT_EQ(captions[bfColor1], "einfarbig 1");
    EXPECT_EQ(captions[bfSquareTR], "Q obenrechts");
    EXPECT_EQ(captions[bfRounded], "Abgr. Rechteck");
    EXPECT_EQ(captions[bfToOuter], "nach außen");
    EXPECT_EQ(captions[bfDiagForew], "diag. / nach innen");
    EXPECT_EQ(captions[bfDiagBackw], " diag. \\ nach innen");
    // The literals above escape the backslash; the caption itself must hold a single one.
    EXPECT_EQ(captions[bfDiagBackw].count(QLatin1Char('\\')), 1);
}

TEST(BlendFillGDI, DisplayOrderListsEveryKindOnce)
{
    const auto& order = BlendFillDisplayOrder();
    const std::vector<int> head = {0, 1, 2, 25, 3, 4, 26, 5, 27, 28, 29, 30};
    for (size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(int(order[i]), head[i]) << i;
    // The head uses up 0 to 5 and 25 to 30, so the rest runs on from 6: position 12 holds 6 and
    // position 30 holds 24.
    for (int i = 12; i < BlendFillTypeCount; ++i)
        EXPECT_EQ(int(order[i]), i - 6) << i;
}

TEST(BlendFillGDI, OldRecordsReadInEachVersion)
{
    // Version 2: colour, colour, old kind number through the eight-entry table.
    const QByteArray v2 = fwktest::hex("04 00 00 FF 00  02 10  02 03");
    // A leading 04 announces four bytes, lowest first, and 02 a single one: 00 00 FF 00 reads as
    // 0x00FF0000, and the last pair is old kind 3. The record has no alphas, so both become 255.
    TColorInfo info = readInfo(v2, ReadColorInfoV2);
    EXPECT_EQ(info.ciColor1, 0x00FF0000u);
    EXPECT_EQ(info.ciColor2, 0x10u);
    EXPECT_EQ(info.ciAlpha1, 255);
    EXPECT_EQ(info.ciAlpha2, 255);
    EXPECT_EQ(info.ciFill, bfHorz);
    EXPECT_TRUE(info.ciUsed);
    EXPECT_EQ(readInfo(fwktest::hex("02 00 02 00 02 07"), ReadColorInfoV2).ciFill, bfElliptic);
    // 7 is the last entry of the table; 8 lies beyond it and must be refused, not looked up.
    EXPECT_THROW(readInfo(fwktest::hex("02 00 02 00 02 08"), ReadColorInfoV2), EReadError);

    // Version 3: the transparent marker becomes white with alpha 0.
    const QByteArray v3 = fwktest::hex("04 FF FF FF 10  03 80 00  02 14");
    info = readInfo(v3, ReadColorInfoV3);
    EXPECT_EQ(info.ciColor1, 0x00FFFFFFu);
    EXPECT_EQ(info.ciAlpha1, 0);
    EXPECT_EQ(info.ciColor2, 0x80u);
    EXPECT_EQ(info.ciAlpha2, 255);
    EXPECT_EQ(info.ciFill, bfConic);

    // Version 10: colours, alphas and kind as stored.
    const QByteArray v10 = fwktest::hex("04 FF FF FF 10  02 00  03 80 00  03 FF 00  02 1C");
    // The alphas 128 and 255 need the two-byte form behind 03, since one signed byte ends at 127.
    // Here the marker colour stays as stored, because alpha has its own value in the record.
    info = readInfo(v10, ReadColorInfoV10);
    EXPECT_EQ(info.ciColor1, 0x10FFFFFFu);
    EXPECT_EQ(info.ciColor2, 0u);
    EXPECT_EQ(info.ciAlpha1, 128);
    EXPECT_EQ(info.ciAlpha2, 255);
    EXPECT_EQ(info.ciFill, bfToInner);
    EXPECT_EQ(v10, fwktest::written([](TWriter& w) {
                  w.WriteInteger(int32_t(0x10FFFFFF));
                  w.WriteInteger(0);
                  w.WriteInteger(128);
                  w.WriteInteger(255);
                  w.WriteInteger(28);
              }));
    // Cut short: a read error, not a crash.
    EXPECT_THROW(readInfo(v10.left(9), ReadColorInfoV10), EReadError);
}

TEST(BlendFillGDI, KindsThatPaintNothing)
{
    const QImage untouched = canvas();
    EXPECT_EQ(paint(bfColor1, clTransparentMarker, VBlue), untouched);
    EXPECT_EQ(paint(bfColor2, VRed, clTransparentMarker), untouched);
    EXPECT_EQ(paint(bfVert, clTransparentMarker, clTransparentMarker), untouched);
    EXPECT_EQ(paint(bfDiagForew), untouched);
    EXPECT_EQ(paint(bfDiagBackw), untouched);
    EXPECT_EQ(paint(TBlendFillType(31)), untouched);
    // The counterpart to the first check: bfColor1 looks at the first colour alone, so a
    // transparent second one does not stop it.
    EXPECT_NE(paint(bfColor1, VRed, clTransparentMarker), untouched);
}

TEST(BlendFillGDI, FewerThanThreeStepsCountAsThree)
{
    for (TBlendFillType kind : {bfVert, bfHorzM, bfSquareM, bfRectBR, bfCircular, bfOval, bfConic, bfDiagTR}) {
        const QImage three = paint(kind, VRed, VBlue, 3);
        for (int steps : {0, 1, 2})
            EXPECT_EQ(paint(kind, VRed, VBlue, steps), three) << int(kind) << " " << steps;
    }
}

TEST(BlendFillGDI, SameAndSwappedPictures)
{
    // These pairs are held against each other, not against fixed pixels: they notice when one kind
    // drifts from its partner, but not when both change alike.
    EXPECT_EQ(paint(bfToInner), paint(bfSquareM));
    EXPECT_EQ(paint(bfToOuter), paint(bfSquareM, VBlue, VRed));
    EXPECT_EQ(paint(bfVertR), paint(bfVert, VBlue, VRed));
    EXPECT_EQ(paint(bfHorzR), paint(bfHorz, VBlue, VRed));
    EXPECT_EQ(paint(bfColor2, VRed, VBlue), paint(bfColor1, VBlue, VRed));
}

TEST(BlendFillGDI, LinearBandsAtTheirPlaces)
{
    const TRect r = Rect(0, 0, 100, 100);
    // Four steps over 100 pixels: bands of 26 pixels every 25, the last colour cut off by the rectangle.
    const QImage vert = paint(bfVert, VRed, VBlue, 4, r, r, 100, 100);
    EXPECT_EQ(vert.pixel(50, 10), rampEntry(VRed, VBlue, 4, 0));
    // The first band covers 0 to 25 and the second starts at 25, so the shared pixel shows that
    // later bands paint over earlier ones.
    EXPECT_EQ(vert.pixel(50, 25), rampEntry(VRed, VBlue, 4, 1));
    EXPECT_EQ(vert.pixel(0, 60), rampEntry(VRed, VBlue, 4, 2));
    EXPECT_EQ(vert.pixel(99, 99), rampEntry(VRed, VBlue, 4, 3));
    // Both edges to the middle: the second colour meets in the middle.
    const QImage horzM = paint(bfHorzM, VRed, VBlue, 4, r, r, 100, 100);
    EXPECT_EQ(horzM.pixel(2, 50), rampEntry(VRed, VBlue, 4, 0));
    EXPECT_EQ(horzM.pixel(50, 50), rampEntry(VRed, VBlue, 4, 4));
    // The bands from the right edge start at their own place and reach to the right: entry 0 lies outside.
    EXPECT_EQ(horzM.pixel(99, 50), rampEntry(VRed, VBlue, 4, 1));
    EXPECT_EQ(horzM.pixel(87, 50), rampEntry(VRed, VBlue, 4, 2));
}

TEST(BlendFillGDI, NestedPaintersStepThroughTheRamp)
{
    // A 10 × 10 rectangle with 250 steps: every 22nd entry (250 div 11), three rings until it vanishes.
    const TRect small = Rect(0, 0, 10, 10);
    const QImage square = paint(bfSquareM, VRed, VBlue, 250, small, small, 10, 10);
    EXPECT_EQ(square.pixel(0, 0), rampEntry(VRed, VBlue, 250, 0));
    EXPECT_EQ(square.pixel(3, 3), rampEntry(VRed, VBlue, 250, 22));
    EXPECT_EQ(square.pixel(5, 5), rampEntry(VRed, VBlue, 250, 44));

    // The corner square of a wide rectangle sits in its corner, the rest keeps the first colour.
    const TRect wide = Rect(0, 0, 100, 50);
    const QImage corner = paint(bfSquareTR, VRed, VBlue, 10, wide, wide, 100, 50);
    EXPECT_EQ(corner.pixel(20, 25), rampEntry(VRed, VBlue, 10, 0));
    // (20, 25) lies left of the 50 × 50 corner square; (52, 48) is inside it but just 2 pixels
    // from its left edge, still in the first ring.
    EXPECT_EQ(corner.pixel(52, 48), rampEntry(VRed, VBlue, 10, 0));
    EXPECT_EQ(corner.pixel(99, 0), rampEntry(VRed, VBlue, 10, 4)); // 5 px rings: the last ring 10 px wide
    const QImage circle = paint(bfCircular, VRed, VBlue, 10, wide, wide, 100, 50);
    EXPECT_EQ(circle.pixel(1, 1), rampEntry(VRed, VBlue, 10, 0));
    EXPECT_NE(circle.pixel(50, 25), rampEntry(VRed, VBlue, 10, 0));
}

TEST(BlendFillGDI, ConicAndDiagonalsCoverTheirRectangle)
{
    const TRect wide = Rect(0, 0, 160, 80);
    const QImage conic = paint(bfConic, VRed, VBlue, 32, wide, wide, 160, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_NE(conic.pixel(x, y), Background) << x << "," << y;
    // The second colour on the right, the first on the left.
    EXPECT_EQ(conic.pixel(159, 40), rampEntry(VBlue, VRed, 32, 1)); // the first wedge pair is a line
    // The colours are exchanged in the call, so entry 32 of 32 is pure red.
    EXPECT_EQ(conic.pixel(1, 40), rampEntry(VBlue, VRed, 32, 32));
    // Rows 10 and 69 add up to 79, the last row, so they mirror each other in a height of 80.
    EXPECT_EQ(conic.pixel(100, 10), conic.pixel(100, 69)); // symmetric about the middle

    for (TBlendFillType kind : {bfDiagTL, bfDiagTR, bfDiagBL, bfDiagBR}) {
        const QImage diag = paint(kind, VRed, VBlue, 20, wide, wide, 160, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 160; ++x)
                ASSERT_NE(diag.pixel(x, y), Background) << int(kind) << " " << x << "," << y;
    }
    const QImage tl = paint(bfDiagTL, VRed, VBlue, 20, wide, wide, 160, 80);
    EXPECT_EQ(tl.pixel(0, 0), rampEntry(VRed, VBlue, 20, 1)); // entry 0 is not used
    // With entries 1 to 20 in use, the far corner reaches the second colour exactly; bfDiagBR runs
    // the same way from the opposite corner.
    EXPECT_EQ(tl.pixel(159, 79), rampEntry(VRed, VBlue, 20, 20));
    const QImage br = paint(bfDiagBR, VRed, VBlue, 20, wide, wide, 160, 80);
    EXPECT_EQ(br.pixel(159, 79), rampEntry(VRed, VBlue, 20, 1));
}

TEST(BlendFillGDI, EveryKindStaysInsideTheClipRectangleAndTheRegion)
{
    const TRect rect = Rect(0, 0, 120, 80);
    const TRect clip = Rect(20, 10, 90, 60);
    for (int k = 0; k < BlendFillTypeCount; ++k) {
        // A transparent first colour makes the painter mix with the pixels below, so each kind has
        // to keep to the clip in that case too.
        for (bool transparent : {false, true}) {
            QImage image = canvas();
            QPainter p(&image);
            // The device's own clip region: an ellipse.
            p.setClipRegion(QRegion(10, 0, 80, 70, QRegion::Ellipse));
            BlendFillRectGDI(p, clip, rect, transparent ? clTransparentMarker : VRed, VBlue, TBlendFillType(k), 12, 2);
            // The caller's clip must come back unchanged, or whatever is painted next with the
            // same painter would be cut differently.
            EXPECT_TRUE(p.hasClipping());
            EXPECT_EQ(p.clipRegion(), QRegion(10, 0, 80, 70, QRegion::Ellipse));
            p.end();
            const QRegion allowed = QRegion(10, 0, 80, 70, QRegion::Ellipse).intersected(clip.toQRect());
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (!allowed.contains(QPoint(x, y))) {
                        // This checks one direction only: nothing may leak out. Pixels inside the
                        // allowed area may stay unpainted, as some kinds paint nothing.
                        ASSERT_EQ(image.pixel(x, y), Background) << k << " " << x << "," << y;
                    }
        }
    }
}

TEST(BlendFillGDI, OneTransparentColourMixesWithWhatIsBelow)
{
    QImage image(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            image.setPixel(x, y, qRgb(x * 4, 255 - y * 6, (x * y) & 0xFF));
    // QImage shares its data until one side is written to, so this copy keeps the pixels from
    // before the painting.
    const QImage below = image;
    const TRect r = Rect(5, 5, 55, 35);
    {
        QPainter p(&image);
        BlendFillRectGDI(p, r, r, clTransparentMarker, VRed, bfHorz, 10, 2);
    }
    // The mask: white (background) to black (opaque colour), painted with divisor 5.
    QImage mask(50, 30, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter mp(&mask);
        BlendFillRectGDI(mp, Rect(0, 0, 50, 30), Rect(0, 0, 50, 30), clWhite, clBlack, bfHorz, 10, 5);
    }
    // m is the weight of the background: 0 gives exactly c, 255 nearly b. Rounding goes down for
    // negative differences too: c 255, b 0, m 100 gives -99.6, so -100 and 155, where cutting off
    // the fraction would give 156.
    auto expected = [](int c, int b, int m) { return c + int(std::floor((b - c) * m / 256.0)); };
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 50; ++x) {
            const QRgb b = below.pixel(x + 5, y + 5);
            // The mask is grey, so one channel is enough. It starts at its own origin, while the
            // painted rectangle starts at (5, 5).
            const int m = qBlue(mask.pixel(x, y));
            ASSERT_EQ(image.pixel(x + 5, y + 5),
                      qRgb(expected(255, qRed(b), m), expected(0, qGreen(b), m), expected(0, qBlue(b), m)))
                << x << "," << y;
        }
    }
    EXPECT_EQ(image.pixel(2, 2), below.pixel(2, 2));
    // Left shows the background, right the opaque colour.
    EXPECT_LE(std::abs(qRed(image.pixel(6, 20)) - qRed(below.pixel(6, 20))), 1);
    EXPECT_LE(std::abs(qGreen(image.pixel(6, 20)) - qGreen(below.pixel(6, 20))), 1);
    // The limits leave room because the last band need not be fully opaque: with mask value 26,
    // entry 9 of 10 from white to black, a green of 135 below still adds 13.
    EXPECT_GE(qRed(image.pixel(54, 20)), 240);
    EXPECT_LE(qGreen(image.pixel(54, 20)), 16);
}

TEST(BlendFillGDI, LogicalUnitsOfAMovedCanvas)
{
    QImage image = canvas(60, 40);
    {
        QPainter p(&image);
        p.translate(10, 5);
        BlendFillRectGDI(p, Rect(0, 0, 20, 20), Rect(0, 0, 20, 20), VRed, VBlue, bfColor1, 3, 2);
        // The mix with what is below reads the device where the rectangle lands.
        BlendFillRectGDI(p, Rect(25, 0, 45, 20), Rect(25, 0, 45, 20), VRed, clTransparentMarker, bfColor1, 3, 2);
    }
    EXPECT_EQ(image.pixel(10, 5), qRgb(255, 0, 0));
    // Moved by (10, 5), the first rectangle covers x 10 to 29 and y 5 to 24. This is its last
    // pixel; the next two checks lie just past its right and left edges.
    EXPECT_EQ(image.pixel(29, 24), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(30, 10), Background);
    EXPECT_EQ(image.pixel(9, 10), Background);
    // The second rectangle lands on x 35 to 54. (55, 25) is diagonally next to its last pixel and
    // must stay untouched.
    EXPECT_EQ(image.pixel(40, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(55, 25), Background);
}
