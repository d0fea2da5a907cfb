// Tests of the graphics: page units, transforms, clip combinations, state stack, pens, bitmaps, image attributes.
#include "platform/gdiplus/gdiplus.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace fwktest;

TEST(GPGraphics, PageUnitMillimetreAndPageScaleReachTheDevice)
{
    TGPBitmap b(200, 200);
    b.SetResolution(254, 254); // 10 pixels per millimetre
    TGPGraphics g(&b);
    g.SetPageUnit(UnitMillimeter);
    TGPSolidBrush red(Red);
    g.FillRectangle(&red, 0, 0, 10, 5);
    EXPECT_EQ(pixel(b, 99, 49), Red);
    EXPECT_EQ(pixel(b, 101, 49), 0u);
    EXPECT_EQ(pixel(b, 99, 51), 0u);

    g.SetPageScale(0.5f);
    g.Clear(0);
    g.FillRectangle(&red, 0, 0, 10, 5);
    EXPECT_EQ(pixel(b, 49, 24), Red);
    EXPECT_EQ(pixel(b, 51, 24), 0u);

    g.SetPageUnit(UnitPoint);
    g.SetPageScale(1);
    g.Clear(0);
    g.FillRectangle(&red, 0, 0, 72, 72); // one inch = 254 pixels
    EXPECT_EQ(pixel(b, 199, 199), Red);
}

TEST(GPGraphics, WorldTransformIsKeptApartFromThePage)
{
    TGPBitmap b(100, 100);
    TGPGraphics g(&b);
    g.SetPageUnit(UnitMillimeter);
    g.SetPageScale(2);
    g.TranslateTransform(5, 6);
    g.RotateTransform(30);
    TGPMatrix m;
    g.GetTransform(&m);
    float e[6];
    m.GetElements(e);
    EXPECT_NEAR(e[0], std::cos(30 * M_PI / 180), 1e-6);
    EXPECT_NEAR(e[4], 5, 1e-6);
    EXPECT_NEAR(e[5], 6, 1e-6);

    TGPPointF p(0, 0);
    g.TransformPoints(CoordinateSpaceDevice, CoordinateSpaceWorld, &p, 1);
    EXPECT_NEAR(p.X, 5 * 2 * 96 / 25.4, 1e-3);
}

TEST(GPGraphics, ClipReplaceIntersectUnionExclude)
{
    Canvas c;
    TGPSolidBrush red(Red);
    c.g.SetClip(TGPRectF(0, 0, 50, 50));
    c.g.SetClip(TGPRectF(25, 25, 50, 50), CombineModeIntersect);
    c.g.FillRectangle(&red, 0, 0, 100, 100);
    EXPECT_EQ(pixel(c.bitmap, 30, 30), Red);
    EXPECT_EQ(pixel(c.bitmap, 10, 10), White);
    EXPECT_EQ(pixel(c.bitmap, 60, 60), White);

    Canvas u;
    u.g.SetClip(TGPRectF(0, 0, 20, 20));
    u.g.SetClip(TGPRectF(80, 80, 20, 20), CombineModeUnion);
    u.g.FillRectangle(&red, 0, 0, 100, 100);
    EXPECT_EQ(pixel(u.bitmap, 10, 10), Red);
    EXPECT_EQ(pixel(u.bitmap, 90, 90), Red);
    EXPECT_EQ(pixel(u.bitmap, 50, 50), White);

    Canvas x;
    TGPGraphicsPath hole;
    hole.AddEllipse(25, 25, 50, 50);
    x.g.ExcludeClip(TGPRectF(0, 0, 10, 10)); // from the infinite clip
    x.g.SetClip(&hole, CombineModeExclude);
    x.g.FillRectangle(&red, 0, 0, 100, 100);
    EXPECT_EQ(pixel(x.bitmap, 5, 5), White);
    EXPECT_EQ(pixel(x.bitmap, 50, 50), White);
    EXPECT_EQ(pixel(x.bitmap, 90, 90), Red);
    EXPECT_FALSE(x.g.IsVisible(50, 50));
    EXPECT_TRUE(x.g.IsVisible(90, 50));
}

// A fill under a turned, curved clip that is clipped again to its own rectangle, as a form's fill is: the
// rectangle's edges run along the clip's, which Qt's path clipper turned into a sliver or nothing.
TEST(GPGraphics, TurnedCurvedClipCutAgainByItsRectangleStillFills)
{
    const TGPRectF box(-100, -70, 200, 140);
    TGPGraphicsPath cylinder;
    cylinder.AddArc(-100, -70, 200, 100, 180, 180);
    cylinder.AddArc(-100, -30, 200, 100, 0, 180);
    cylinder.CloseFigure();
    const float angles[] = {0, 20, 45, -30, 105};
    Canvas c(300 * int(std::size(angles)), 300);
    TGPSolidBrush red(Red);
    for (size_t i = 0; i < std::size(angles); ++i) {
        SCOPED_TRACE(angles[i]);
        const TGraphicsState state = c.g.Save();
        c.g.TranslateTransform(150.0f + 300.0f * float(i), 150);
        c.g.RotateTransform(angles[i]);
        c.g.SetClip(&cylinder, CombineModeIntersect);
        c.g.SetClip(box, CombineModeIntersect);
        c.g.SetClip(box, CombineModeIntersect);
        c.g.FillRectangle(&red, box);
        struct Probe {
            TGPPointF at;
            bool inside;
        };
        const Probe probes[] = {{{0, 0}, true},  {{0, -60}, true},    {{0, 60}, true},   {{-90, 0}, true},
                                {{90, 0}, true}, {{-92, -60}, false}, {{92, 62}, false}, {{0, 90}, false}};
        for (const Probe& probe : probes) {
            TGPPointF device = probe.at;
            c.g.TransformPoints(CoordinateSpaceDevice, CoordinateSpaceWorld, &device, 1);
            EXPECT_EQ(c.at(int(device.X), int(device.Y)), probe.inside ? Red : White)
                << probe.at.X << "," << probe.at.Y;
        }
        c.g.Restore(state);
    }
    c.g.endPainting();
    savePng(c.bitmap.toStraightImage(), QStringLiteral("turned_clip.png"));
}

TEST(GPGraphics, FillCoveringATurnedClipPaintsTheClipAndLeavesItForLaterFills)
{
    // A turned band as clip, then a fill reaching past it on every side: the band alone is painted, as
    // through the clip, and the next fill, which does not cover the clip, is still clipped.
    const TGPRectF band(-80, -12, 160, 24);
    auto paint = [&](bool clipFirst) {
        auto c = std::make_unique<Canvas>(200, 200);
        c->g.SetSmoothingMode(SmoothingModeAntiAlias);
        c->g.TranslateTransform(100, 100);
        c->g.RotateTransform(-35);
        c->g.SetClip(band, CombineModeIntersect);
        if (clipFirst) {
            // A fill that does not cover the clip makes the painter take it.
            TGPSolidBrush none(0);
            c->g.FillRectangle(&none, TGPRectF(0, 0, 1, 1));
        }
        TGPLinearGradientBrush gradient(TGPRectF(-81, -13, 162, 26), Blue, Green, LinearGradientModeVertical);
        c->g.FillRectangle(&gradient, TGPRectF(-81, -13, 162, 26));
        TGPSolidBrush red(Red);
        c->g.FillRectangle(&red, TGPRectF(40, -40, 30, 80));
        return c;
    };
    const auto covered = paint(false);
    const auto clipped = paint(true);
    covered->g.endPainting();
    clipped->g.endPainting();
    const QImage ours = covered->bitmap.toStraightImage(), theirs = clipped->bitmap.toStraightImage();
    savePng(ours, QStringLiteral("clip_covered_by_fill.png"));
    int largest = 0, differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
            const int d = channelDistance(a, b);
            largest = std::max(largest, d);
            differing += d > 0;
        }
    // Only edge pixels of the band may differ, by what the fill's own edge took from them.
    EXPECT_LE(largest, 40);
    EXPECT_LT(differing, 2 * 200);
    // Red inside the band, none beyond it.
    TGPPointF inside(55, 0), beyond(55, -30);
    covered->g.TransformPoints(CoordinateSpaceDevice, CoordinateSpaceWorld, &inside, 1);
    covered->g.TransformPoints(CoordinateSpaceDevice, CoordinateSpaceWorld, &beyond, 1);
    EXPECT_EQ(covered->at(int(inside.X), int(inside.Y)), Red);
    EXPECT_EQ(covered->at(int(beyond.X), int(beyond.Y)), White);
}

TEST(GPGraphics, ClipStaysInDeviceSpaceWhenTheTransformChanges)
{
    Canvas c;
    TGPSolidBrush red(Red);
    c.g.SetClip(TGPRectF(0, 0, 50, 50));
    c.g.TranslateTransform(40, 40);
    TGPRectF bounds;
    c.g.GetClipBounds(bounds);
    EXPECT_NEAR(bounds.X, -40, 1e-4);
    c.g.FillRectangle(&red, 0, 0, 100, 100); // reaches the device from 40 to 50
    EXPECT_EQ(pixel(c.bitmap, 45, 45), Red);
    EXPECT_EQ(pixel(c.bitmap, 55, 45), White);
    EXPECT_EQ(pixel(c.bitmap, 35, 45), White);
}

TEST(GPGraphics, SaveRestoreBringsBackTransformUnitAndClip)
{
    Canvas c;
    const TGraphicsState s = c.g.Save();
    c.g.SetPageUnit(UnitMillimeter);
    c.g.TranslateTransform(10, 10);
    c.g.SetClip(TGPRectF(0, 0, 1, 1));
    const TGraphicsState inner = c.g.Save();
    c.g.Restore(s);
    EXPECT_EQ(c.g.GetPageUnit(), UnitPixel);
    TGPMatrix m;
    c.g.GetTransform(&m);
    EXPECT_TRUE(m.IsIdentity());
    EXPECT_FALSE(c.g.IsClipEmpty());
    EXPECT_TRUE(c.g.IsVisible(90, 90));
    c.g.Restore(inner); // dropped with the outer restore: nothing changes
    EXPECT_EQ(c.g.GetPageUnit(), UnitPixel);
}

TEST(GPGraphics, FillAndStrokeAreWhereThePathIs)
{
    Canvas c;
    TGPSolidBrush red(Red);
    TGPGraphicsPath star;
    const TGPPointF pts[5] = {{50, 5}, {78, 90}, {5, 35}, {95, 35}, {22, 90}};
    star.AddPolygon(pts, 5); // alternate fill leaves the centre pentagon empty
    c.g.FillPath(&red, &star);
    EXPECT_EQ(pixel(c.bitmap, 50, 15), Red);
    EXPECT_EQ(pixel(c.bitmap, 50, 50), White);
    star.SetFillMode(FillModeWinding);
    c.g.FillPath(&red, &star);
    EXPECT_EQ(pixel(c.bitmap, 50, 50), Red);
    EXPECT_EQ(pixel(c.bitmap, 5, 95), White);

    Canvas s;
    TGPPen pen(Blue, 6);
    s.g.DrawRectangle(&pen, 20, 20, 60, 60);
    EXPECT_EQ(pixel(s.bitmap, 20, 50), Blue);
    EXPECT_EQ(pixel(s.bitmap, 18, 50), Blue);
    EXPECT_EQ(pixel(s.bitmap, 50, 50), White);
    EXPECT_EQ(pixel(s.bitmap, 14, 50), White);

    // Inset pens stay inside closed figures.
    Canvas i;
    pen.SetAlignment(PenAlignmentInset);
    i.g.DrawRectangle(&pen, 20, 20, 60, 60);
    EXPECT_EQ(pixel(i.bitmap, 18, 50), White);
    EXPECT_EQ(pixel(i.bitmap, 24, 50), Blue);
    EXPECT_EQ(pixel(i.bitmap, 28, 50), White);
}

TEST(GPGraphics, DashPatternIsInMultiplesOfTheWidthAndRestartsPerCall)
{
    Canvas c(200, 20);
    c.g.SetSmoothingMode(SmoothingModeNone);
    TGPPen pen(Blue, 4);
    const float pattern[2] = {3, 2}; // 12 pixels dash, 8 pixels gap
    pen.SetDashPattern(pattern, 2);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleCustom);
    c.g.DrawLine(&pen, 0, 10, 200, 10);
    EXPECT_EQ(pixel(c.bitmap, 6, 10), Blue);
    EXPECT_EQ(pixel(c.bitmap, 16, 10), White);
    EXPECT_EQ(pixel(c.bitmap, 26, 10), Blue);
    const float bad[2] = {1, 0};
    EXPECT_EQ(pen.SetDashPattern(bad, 2), InvalidParameter);
}

TEST(GPGraphics, PenThinnerThanAPixelDrawsOnePixelWithPixelDashes)
{
    Canvas c;
    TGPPen pen(Blue, 0.01f);
    pen.SetDashStyle(DashStyleDash); // 3 on, 1 off, in pixels for such a pen
    c.g.DrawLine(&pen, 0, 10.5f, 200, 10.5f);
    int blue = 0;
    for (int x = 0; x < 40; ++x)
        blue += pixel(c.bitmap, x, 10) == Blue ? 1 : 0;
    EXPECT_GT(blue, 20);
    EXPECT_LT(blue, 40);
    EXPECT_EQ(pixel(c.bitmap, 20, 12), White);
}

TEST(GPGraphics, RoundRectDrawnAsSeparateStrokes)
{
    Canvas c;
    TGPPen pen(Blue, 2);
    EXPECT_EQ(c.g.DrawRoundRect(&pen, TGPRectF(10, 10, 80, 60), 10, 10), Ok);
    EXPECT_EQ(pixel(c.bitmap, 50, 70), Blue);  // bottom edge through the middle piece
    EXPECT_EQ(pixel(c.bitmap, 10, 40), Blue);  // left edge
    EXPECT_EQ(pixel(c.bitmap, 11, 11), White); // the corner is rounded off
    EXPECT_EQ(pixel(c.bitmap, 50, 40), White);
}

TEST(GPBitmap, NewBitmapIsTransparentBlackAndLocksGiveBgraBytes)
{
    TGPBitmap b(4, 3);
    EXPECT_EQ(b.GetPixelFormat(), PixelFormat32bppARGB);
    EXPECT_EQ(pixel(b, 3, 2), 0u);
    b.SetPixel(1, 2, 0x80112233);
    TBitmapData data;
    const TGPRect r{1, 1, 2, 2};
    ASSERT_EQ(b.LockBits(&r, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, data), Ok);
    EXPECT_EQ(data.Width, 2u);
    const uint8_t* px = data.Scan0 + 1 * data.Stride + 0;
    EXPECT_EQ(px[0], 0x33); // blue
    EXPECT_EQ(px[1], 0x22); // green
    EXPECT_EQ(px[2], 0x11); // red
    EXPECT_EQ(px[3], 0x80); // alpha, straight
    // A nearly transparent pixel keeps its colour through the lock.
    uint8_t* w = data.Scan0;
    w[0] = 200, w[1] = 150, w[2] = 100, w[3] = 1;
    ASSERT_EQ(b.UnlockBits(data), Ok);
    EXPECT_EQ(pixel(b, 1, 1), 0x016496C8u);
    EXPECT_EQ(b.UnlockBits(data), InvalidParameter);
    const TGPRect outside{3, 2, 2, 2};
    EXPECT_EQ(b.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, data), InvalidParameter);

    // A premultiplied bitmap starts transparent too and reads back straight colours.
    TGPBitmap premultiplied(2, 2, PixelFormat32bppPARGB);
    EXPECT_EQ(pixel(premultiplied, 1, 1), 0u);
    premultiplied.SetPixel(0, 0, 0xFF112233);
    EXPECT_EQ(pixel(premultiplied, 0, 0), 0xFF112233u);
}

// Kept pictures and large new images take memory of their own (mapped, in huge pages from 2 MB on): small, middle
// and huge sizes, odd row lengths; they start empty, paint, lock, copy and outlive their copies like any other.
TEST(GPBitmap, KeptBitmapsAndZeroedImagesOfEverySizeStartEmptyAndPaintLockAndCopy)
{
    struct Case {
        int w, h;
        TPixelFormat format;
    };
    const Case cases[] = {{4, 3, PixelFormat32bppPARGB},      {204, 304, PixelFormat32bppPARGB},
                          {1100, 760, PixelFormat32bppPARGB}, {333, 257, PixelFormat32bppARGB},
                          {300, 300, PixelFormat32bppRGB},    {1500, 1500, PixelFormat24bppRGB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " format " << int(c.format));
        auto b = std::make_unique<TGPBitmap>(c.w, c.h, c.format, true);
        ASSERT_EQ(b->GetLastStatus(), Ok);
        ASSERT_EQ(b->GetWidth(), unsigned(c.w));
        const bool opaque = c.format == PixelFormat32bppRGB || c.format == PixelFormat24bppRGB;
        const QImage& img = b->image();
        bool allStart = true;
        for (int y = 0; y < c.h && allStart; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < c.w; ++x)
                allStart = allStart && row[x] == (opaque ? 0xFF000000u : 0u);
        }
        EXPECT_TRUE(allStart);
        {
            TGPGraphics g(b.get());
            TGPSolidBrush red(Red);
            g.FillRectangle(&red, float(c.w - 2), float(c.h - 2), 2, 2);
        }
        std::unique_ptr<TGPBitmap> copy(b->CloneBitmap());
        TBitmapData data;
        const TGPRect last{c.w - 1, c.h - 1, 1, 1};
        ASSERT_EQ(b->LockBits(&last, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, data), Ok);
        EXPECT_EQ(data.Scan0[2], 0xFF);
        data.Scan0[1] = 0xFF; // red becomes yellow in the bitmap only
        ASSERT_EQ(b->UnlockBits(data), Ok);
        EXPECT_EQ(pixel(*b, c.w - 1, c.h - 1), 0xFFFFFF00u);
        b.reset(); // the copy owns its pixels
        EXPECT_EQ(pixel(*copy, c.w - 1, c.h - 1), Red);
        EXPECT_EQ(pixel(*copy, 0, 0), opaque ? 0xFF000000u : 0u);
    }
    // Images of other depths pad their rows as Qt's own do.
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        QImage image = NewZeroedImage(1001, 301, format);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.bytesPerLine(), QImage(1001, 1, format).bytesPerLine());
        image.fill(Qt::white);
        QPainter(&image).fillRect(0, 0, 10, 10, Qt::black);
        EXPECT_EQ(image.pixel(1000, 300), 0xFFFFFFFFu);
        EXPECT_EQ(image.pixel(5, 5), 0xFF000000u);
    }
    EXPECT_TRUE(NewZeroedImage(0, 5, QImage::Format_ARGB32).isNull());
    EXPECT_TRUE(NewZeroedImage(5, 5, QImage::Format_Invalid).isNull());
}

// Pictures of a few hundred KB share memory: freed space is handed out again, empty and without touching the
// pictures beside it.
TEST(GPBitmap, PicturesSharingMemoryStartEmptyAndNeverOverlap)
{
    std::vector<QImage> images;
    auto check = [&](const QImage& image, int value) {
        const auto* bits = image.constBits();
        return std::all_of(bits, bits + image.sizeInBytes(), [&](uchar b) { return b == uchar(value); });
    };
    for (int i = 0; i < 30; ++i) {
        // Sizes that do not divide the shared pages evenly.
        images.push_back(NewZeroedImage(204 + i * 7, 304, QImage::Format_ARGB32_Premultiplied));
        ASSERT_FALSE(images.back().isNull());
        ASSERT_TRUE(check(images.back(), 0));
        images.back().fill(0x01010101u * uint(i + 1));
    }
    for (int round = 0; round < 3; ++round) {
        for (int i = round % 2; i < 30; i += 2)
            images[size_t(i)] = QImage();
        for (int i = round % 2; i < 30; i += 2) {
            images[size_t(i)] = NewZeroedImage(150 + i * 11, 300, QImage::Format_ARGB32_Premultiplied);
            ASSERT_TRUE(check(images[size_t(i)], 0)) << "round " << round << " picture " << i;
            images[size_t(i)].fill(0x01010101u * uint(i + 1));
        }
        for (int i = 0; i < 30; ++i)
            EXPECT_TRUE(check(images[size_t(i)], i + 1)) << "round " << round << " picture " << i;
    }
    // A copy outlives the picture it was taken from, and freeing everything and starting again works.
    const QImage kept = images[3];
    images.clear();
    EXPECT_TRUE(check(kept, 4));
    for (int i = 0; i < 3; ++i) {
        QImage again = NewZeroedImage(204, 304, QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(check(again, 0));
        again.fill(Qt::white);
    }
}

// A large picture freed leaves its memory to the next of its size: a new zeroed picture there is zero all over,
// one that its maker fills inside a frame has the frame zero (rows padded, narrow and wide frames, other depths).
TEST(GPBitmap, LargePicturesReusingMemoryAreClearedAsAsked)
{
    struct TCase {
        int W, H;
        QImage::Format Format;
        int Frame;
    };
    const TCase cases[] = {
        {801, 701, QImage::Format_ARGB32, 1}, {801, 701, QImage::Format_ARGB32, 8},
        {801, 701, QImage::Format_ARGB32, 0}, {1501, 1401, QImage::Format_Grayscale8, 3},
        {999, 701, QImage::Format_RGB888, 2}, {1600, 400, QImage::Format_ARGB32, 900},
    };
    for (const TCase& c : cases) {
        const auto where = testing::Message()
                           << c.W << " x " << c.H << " format " << int(c.Format) << " frame " << c.Frame;
        ReleaseSparePictureMemory();
        QImage first = NewZeroedImage(c.W, c.H, c.Format);
        ASSERT_FALSE(first.isNull()) << where;
        const uchar* memory = first.constBits();
        first.fill(0xFFFFFFFFu);
        first = QImage();
        QImage framed = NewFramedImage(c.W, c.H, c.Format, c.Frame);
        ASSERT_FALSE(framed.isNull()) << where;
        EXPECT_EQ(framed.constBits(), memory) << where << ": the memory freed is taken again";
        const int bitsPerPixel = framed.depth();
        for (int y = 0; y < c.H; ++y) {
            const uchar* row = framed.constScanLine(y);
            for (int x = 0; x < c.W; ++x) {
                const bool inFrame = x < c.Frame || y < c.Frame || x >= c.W - c.Frame || y >= c.H - c.Frame;
                if (!inFrame)
                    continue;
                const uchar* px = row + x * bitsPerPixel / 8;
                ASSERT_TRUE(std::all_of(px, px + bitsPerPixel / 8, [](uchar b) { return b == 0; }))
                    << where << ": pixel " << x << ", " << y;
            }
            // Padding counts as frame: it is saved and compared with the picture.
            const uchar* end = row + framed.bytesPerLine();
            ASSERT_TRUE(std::all_of(row + c.W * bitsPerPixel / 8, end, [](uchar b) { return b == 0; }))
                << where << ": padding of row " << y;
        }
        framed.fill(0xFFFFFFFFu);
        framed = QImage();
        const QImage zeroed = NewZeroedImage(c.W, c.H, c.Format);
        const auto* bits = zeroed.constBits();
        EXPECT_TRUE(std::all_of(bits, bits + zeroed.sizeInBytes(), [](uchar b) { return b == 0; })) << where;
    }
    // Given back, the memory kept is mapped afresh: zero, whoever asks.
    QImage last = NewZeroedImage(801, 701, QImage::Format_ARGB32);
    last.fill(0xFFFFFFFFu);
    last = QImage();
    ReleaseSparePictureMemory();
    const QImage fresh = NewFramedImage(801, 701, QImage::Format_ARGB32, 0);
    const auto* bits = fresh.constBits();
    EXPECT_TRUE(std::all_of(bits, bits + fresh.sizeInBytes(), [](uchar b) { return b == 0; }));
}

// Pages for field pictures are made ready on a pool thread before they are needed: pictures carved from them start
// empty and keep apart from each other, also while the next pages are still being made.
TEST(GPBitmap, PicturesOnPagesMadeReadyAheadStartEmpty)
{
    const auto empty = [](const QImage& Image) {
        const auto* bits = Image.constBits();
        return std::all_of(bits, bits + Image.sizeInBytes(), [](uchar b) { return b == 0; });
    };
    std::vector<QImage> images;
    images.push_back(NewZeroedImage(204, 304, QImage::Format_ARGB32_Premultiplied));
    // Time for the pages ahead to be made; the pictures must be right whether they were or not.
    QThread::msleep(100);
    for (int i = 1; i < 40; ++i) {
        images.push_back(NewZeroedImage(204, 304, QImage::Format_ARGB32_Premultiplied));
        ASSERT_FALSE(images.back().isNull());
        ASSERT_TRUE(empty(images.back())) << "picture " << i;
        images.back().fill(0x01010101u * uint(i + 1));
    }
    images.front().fill(0x01010101u);
    for (int i = 0; i < 40; ++i) {
        const auto* bits = images[size_t(i)].constBits();
        EXPECT_TRUE(std::all_of(bits, bits + images[size_t(i)].sizeInBytes(), [&](uchar b) { return b == i + 1; }))
            << "picture " << i;
    }
}

TEST(GPBitmap, PaintedPixelsAreSeenByALaterLock)
{
    TGPBitmap b(10, 10);
    TGPGraphics g(&b);
    TGPSolidBrush red(Red);
    g.FillRectangle(&red, 0, 0, 5, 10);
    TBitmapData data;
    ASSERT_EQ(b.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, data), Ok);
    EXPECT_EQ(data.Scan0[2], 0xFF);
    EXPECT_EQ(data.Scan0[3], 0xFF);
    EXPECT_EQ(data.Scan0[4 * 7 + 3], 0);
    EXPECT_EQ(g.FillRectangle(&red, 5, 0, 5, 10), ObjectBusy); // nothing paints on locked pixels
    b.UnlockBits(data);
    EXPECT_EQ(g.FillRectangle(&red, 5, 0, 5, 10), Ok); // painting resumes after the lock
    EXPECT_EQ(pixel(b, 8, 5), Red);
}

TEST(GPImageAttributes, ColourMatrixColourKeyAndSkipGreys)
{
    QImage src(3, 1, QImage::Format_ARGB32);
    src.setPixel(0, 0, 0xFFFF0000);
    src.setPixel(1, 0, 0x80F8F8F8);
    src.setPixel(2, 0, 0xFF808080);

    TColorMatrix invert = TColorMatrix::Identity();
    for (int i = 0; i < 3; ++i) {
        invert.m[i][i] = -1;
        invert.m[4][i] = 1;
    }
    TGPImageAttributes a;
    a.SetColorMatrix(invert, ColorMatrixFlagsSkipGrays);
    QImage out = a.Apply(src);
    EXPECT_EQ(out.pixel(0, 0), 0xFF00FFFFu);
    EXPECT_EQ(out.pixel(2, 0), 0xFF808080u); // grey left alone
    EXPECT_EQ(qAlpha(out.pixel(1, 0)), 0x80);

    a.SetColorKey(0xFFF0F0F0, 0xFFFFFFFF);
    out = a.Apply(src);
    EXPECT_EQ(qAlpha(out.pixel(1, 0)), 0);
    EXPECT_EQ(src.pixel(1, 0), 0x80F8F8F8u); // the source is untouched

    // Bitmap settings win over the defaults for bitmaps.
    TGPImageAttributes b;
    b.SetColorMatrix(invert);
    b.SetColorMatrix(TColorMatrix::Identity(), ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    EXPECT_EQ(b.Apply(src, ColorAdjustTypeBitmap).pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b.Apply(src, ColorAdjustTypeBrush).pixel(0, 0), 0xFF00FFFFu);
}

TEST(GPGraphics, DrawImageMapsTheSourceRectangleOntoTheDestination)
{
    TGPBitmap src(20, 10);
    {
        TGPGraphics g(&src);
        TGPSolidBrush red(Red), blue(Blue);
        g.FillRectangle(&red, 0, 0, 10, 10);
        g.FillRectangle(&blue, 10, 0, 10, 10);
    }
    Canvas c;
    c.g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    EXPECT_EQ(c.g.DrawImage(&src, TGPRectF(0, 0, 50, 50), 10, 0, 10, 10, UnitPixel), Ok);
    EXPECT_EQ(pixel(c.bitmap, 25, 25), Blue);
    EXPECT_EQ(pixel(c.bitmap, 60, 25), White);
    c.g.DrawImage(&src, 50.0f, 50.0f); // physical size at equal resolutions: pixel for pixel
    EXPECT_EQ(pixel(c.bitmap, 55, 55), Red);
    EXPECT_EQ(pixel(c.bitmap, 65, 55), Blue);
    EXPECT_EQ(pixel(c.bitmap, 65, 65), White);
    EXPECT_EQ(c.g.DrawImage(nullptr, TGPRectF(0, 0, 1, 1)), InvalidParameter);
}

TEST(GPRegion, ScansAreBandsFromTopToBottom)
{
    const TGPMatrix identity;
    std::vector<TGPRectF> scans;
    // An upper rectangle overlapping a wider lower one, and a separate one beside the upper: cut at
    // every corner height, left to right in each band, overlapping and touching spans joined.
    TGPGraphicsPath path(FillModeWinding);
    path.AddRectangle(TGPRectF(10, 0, 20, 10.5f));
    path.AddRectangle(TGPRectF(0, 10, 50, 10));
    path.AddRectangle(TGPRectF(30, 0, 5, 5));
    TGPRegion region(&path);
    ASSERT_EQ(region.GetRegionScans(&identity, scans), Ok);
    const std::vector<TGPRectF> expected = {
        {10, 0, 25, 5},
        {10, 5, 20, 5},
        {0, 10, 50, 0.5f},
        {0, 10.5f, 50, 9.5f},
    };
    ASSERT_EQ(scans.size(), expected.size());
    for (size_t i = 0; i < scans.size(); ++i) {
        EXPECT_FLOAT_EQ(scans[i].X, expected[i].X) << i;
        EXPECT_FLOAT_EQ(scans[i].Y, expected[i].Y) << i;
        EXPECT_FLOAT_EQ(scans[i].Width, expected[i].Width) << i;
        EXPECT_FLOAT_EQ(scans[i].Height, expected[i].Height) << i;
    }
    EXPECT_EQ(region.GetRegionScansCount(&identity), 4);

    // Two stacked rectangles stay two; a ring keeps its hole; a matrix moves the scans.
    TGPRegion stacked(TGPRectF(0, 0, 10, 10));
    stacked.Union(TGPRectF(0, 10, 10, 10));
    stacked.GetRegionScans(&identity, scans);
    EXPECT_EQ(scans.size(), 2u);
    TGPRegion ring(TGPRectF(0, 0, 30, 30));
    ring.Exclude(TGPRectF(10, 10, 10, 10));
    EXPECT_EQ(ring.GetRegionScansCount(&identity), 4);
    TGPMatrix shift;
    shift.Translate(100, 0);
    TGPRegion one(TGPRectF(1, 2, 3, 4));
    one.GetRegionScans(&shift, scans);
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_FLOAT_EQ(scans[0].X, 101);
    TGPRegion empty;
    empty.MakeEmpty();
    empty.GetRegionScans(&identity, scans);
    EXPECT_TRUE(scans.empty());
}

TEST(GPRegion, SetOperationsAndScans)
{
    TGPRegion r(TGPRectF(0, 0, 10, 10));
    r.Union(TGPRectF(20, 0, 10, 10));
    EXPECT_TRUE(r.IsVisible(25, 5));
    EXPECT_FALSE(r.IsVisible(15, 5));
    const TGPMatrix identity;
    EXPECT_EQ(r.GetRegionScansCount(&identity), 2);
    r.Exclude(TGPRectF(0, 0, 30, 5));
    EXPECT_FALSE(r.IsVisible(5, 2));
    EXPECT_TRUE(r.IsVisible(5, 7));
    r.Intersect(TGPRectF(100, 100, 1, 1));
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.GetRegionScansCount(&identity), 0);

    TGPRegion inf;
    EXPECT_TRUE(inf.IsInfinite());
    inf.Intersect(TGPRectF(1, 2, 3, 4));
    TGPRectF b;
    inf.GetBounds(b);
    EXPECT_EQ(b, TGPRectF(1, 2, 3, 4));
}

TEST(GPGraphics, BorrowedPainterKeepsItsOwnTransform)
{
    QImage img(50, 50, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.translate(10, 10);
    {
        TGPGraphics g(&painter);
        g.SetPageUnit(UnitPixel);
        TGPSolidBrush red(Red);
        g.FillRectangle(&red, 0, 0, 5, 5);
    }
    EXPECT_EQ(painter.worldTransform().dx(), 10);
    painter.end();
    EXPECT_EQ(img.pixel(12, 12), Red);
    EXPECT_EQ(img.pixel(2, 2), White);
}

TEST(GPGraphics, BorrowedPainterKeepsItsClip)
{
    // A painter clipped to its left half, drawn on through our graphics.
    auto paintLeftHalf = [](int size, const std::function<void(TGPGraphics&)>& draw) {
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter painter(&img);
        painter.setClipRect(0, 0, size / 2, size);
        {
            TGPGraphics g(&painter);
            g.SetPageUnit(UnitPixel);
            draw(g);
        }
        painter.end();
        return img;
    };
    TGPSolidBrush red(Red);
    const QImage plain = paintLeftHalf(50, [&](TGPGraphics& g) {
        g.FillRectangle(&red, 0, 0, 50, 50);
        g.SetClip(TGPRectF(0, 0, 50, 10));
        g.FillRectangle(&red, 0, 0, 50, 50);
    });
    EXPECT_EQ(plain.pixel(10, 30), Red);
    EXPECT_EQ(plain.pixel(40, 5), White);

    // A fill that covers a turned clip paints the clip itself, still within the painter's.
    const QImage turned = paintLeftHalf(200, [&](TGPGraphics& g) {
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.TranslateTransform(100, 100);
        g.RotateTransform(30);
        g.SetClip(TGPRectF(-80, -15, 160, 30), CombineModeIntersect);
        g.FillRectangle(&red, TGPRectF(-90, -20, 180, 40));
    });
    EXPECT_EQ(turned.pixel(60, 78), Red);
    EXPECT_EQ(turned.pixel(140, 122), White);
    EXPECT_EQ(turned.pixel(100, 160), White);
}

TEST(GPGraphics, CompoundPenDrawsParallelBands)
{
    Canvas c;
    c.g.SetSmoothingMode(SmoothingModeNone);
    TGPPen pen(Blue, 30);
    const float bands[4] = {0, 0.2f, 0.6f, 1}; // 6 wide on the left, 12 gap, 12 wide on the right
    ASSERT_EQ(pen.SetCompoundArray(bands, 4), Ok);
    c.g.DrawLine(&pen, 10, 50, 90, 50); // left of the direction is the top
    EXPECT_EQ(pixel(c.bitmap, 50, 37), Blue);
    EXPECT_EQ(pixel(c.bitmap, 50, 45), White);
    EXPECT_EQ(pixel(c.bitmap, 50, 58), Blue);
    EXPECT_EQ(pixel(c.bitmap, 50, 66), White);

    Canvas r;
    const float ring[2] = {0.5f, 1};
    TGPPen inner(Blue, 20);
    inner.SetCompoundArray(ring, 2);
    r.g.DrawRectangle(&inner, 20, 20, 60, 60); // clockwise: the right of the direction is inside
    EXPECT_EQ(pixel(r.bitmap, 25, 50), Blue);
    EXPECT_EQ(pixel(r.bitmap, 15, 50), White);
    EXPECT_EQ(pixel(r.bitmap, 50, 50), White);
    const float bad[3] = {0, 0.5f, 1};
    EXPECT_EQ(pen.SetCompoundArray(bad, 3), InvalidParameter);
}

TEST(GPStringFormat, AlignmentsFromTheClassLibraryValues)
{
    TGPStringFormat f;
    f.SetAlignments(taRightJustify, tlBottom);
    EXPECT_EQ(f.GetAlignment(), StringAlignmentFar);
    EXPECT_EQ(f.GetLineAlignment(), StringAlignmentFar);
    f.SetAlignments(taCenter, tlCenter);
    EXPECT_EQ(f.GetAlignment(), StringAlignmentCenter);
    EXPECT_EQ(f.GetLineAlignment(), StringAlignmentCenter);
    f.SetAlignments(7, -1); // unknown values leave both as they are
    EXPECT_EQ(f.GetAlignment(), StringAlignmentCenter);
    EXPECT_EQ(f.GetLineAlignment(), StringAlignmentCenter);
    f.SetAlignments(taLeftJustify, tlTop);
    EXPECT_EQ(f.GetAlignment(), StringAlignmentNear);
    EXPECT_EQ(f.GetLineAlignment(), StringAlignmentNear);
}

TEST(GPGraphics, GetClipReturnsTheClipInWorldUnits)
{
    Canvas c;
    c.g.ScaleTransform(2, 2);
    c.g.SetClip(TGPRectF(10, 10, 20, 20));
    c.g.ResetTransform();
    TGPRegion clip;
    c.g.GetClip(&clip);
    TGPRectF b;
    clip.GetBounds(b);
    EXPECT_NEAR(b.X, 20, 1e-3);
    EXPECT_NEAR(b.Width, 40, 1e-3);
    c.g.ResetClip();
    c.g.GetClip(&clip);
    EXPECT_TRUE(clip.IsInfinite());
}

TEST(GPGraphics, PixelCentresLieOnWholeCoordinatesByDefault)
{
    Canvas c(20, 20);
    c.g.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPPen pen(Blue, 1);
    c.g.DrawLine(&pen, 0, 10, 20, 10); // a crisp row, as on the original surface
    EXPECT_EQ(pixel(c.bitmap, 5, 10), Blue);
    EXPECT_EQ(pixel(c.bitmap, 5, 9), White);
    EXPECT_EQ(pixel(c.bitmap, 5, 11), White);

    Canvas h(20, 20);
    h.g.SetSmoothingMode(SmoothingModeAntiAlias);
    h.g.SetPixelOffsetMode(PixelOffsetModeHalf);
    h.g.DrawLine(&pen, 0, 10, 20, 10); // between two rows: both half covered
    EXPECT_NE(pixel(h.bitmap, 5, 9), White);
    EXPECT_NE(pixel(h.bitmap, 5, 10), White);
    EXPECT_NE(pixel(h.bitmap, 5, 10), Blue);
}

TEST(GPGraphics, InsetPenGivesTheSameBandOnEverySideAndNothingOutside)
{
    // Forms of one rectangle: added as a rectangle, as a polygon closed by a fifth point, as a polygon
    // running the other way round.
    for (int form = 0; form < 3; ++form)
        for (float x : {20.0f, 20.5f, 20.3f})
            for (float width : {3.0f, 5.0f}) {
                TGPBitmap b(100, 100);
                TGPGraphics g(&b);
                g.SetSmoothingMode(SmoothingModeAntiAlias);
                TGPPen pen(Blue, width);
                pen.SetAlignment(PenAlignmentInset);
                const float l = x, t = x, r = x + 60, bt = x + 50;
                TGPGraphicsPath path;
                if (form == 0) {
                    path.AddRectangle(TGPRectF(l, t, r - l, bt - t));
                } else if (form == 1) {
                    const TGPPointF p[5] = {{l, t}, {r, t}, {r, bt}, {l, bt}, {l, t}};
                    path.AddPolygon(p, 5);
                } else {
                    const TGPPointF p[4] = {{l, t}, {l, bt}, {r, bt}, {r, t}};
                    path.AddPolygon(p, 4);
                }
                g.DrawPath(&pen, &path);
                auto alpha = [&](int px, int py) { return (pixel(b, px, py) >> 24) / 255.0; };
                // Row 45 and column 50 cross the middle of the rectangle; halves split at them.
                double left = 0, right = 0, top = 0, bottom = 0;
                for (int i = 0; i < 50; ++i) {
                    left += alpha(i, 45);
                    right += alpha(50 + i, 45);
                }
                for (int i = 0; i < 45; ++i)
                    top += alpha(50, i);
                for (int i = 45; i < 100; ++i)
                    bottom += alpha(50, i);
                const auto where = [&] {
                    return "form " + std::to_string(form) + " x " + std::to_string(x) + " width "
                           + std::to_string(width);
                };
                EXPECT_NEAR(left, width, 0.08) << where();
                EXPECT_NEAR(right, width, 0.08) << where();
                EXPECT_NEAR(top, width, 0.08) << where();
                EXPECT_NEAR(bottom, width, 0.08) << where();
                // Pixel centres lie on whole world coordinates: pixel i covers i - 0.5 .. i + 0.5.
                for (int i = 0; i < 100; ++i) {
                    const bool outside = i + 0.5 <= l || i - 0.5 >= r;
                    if (outside) {
                        EXPECT_EQ(alpha(i, 45), 0.0) << where() << " column " << i;
                    }
                }
            }
}
