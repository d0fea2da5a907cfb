// Tests of the free drawing helpers and the per-thread shared drawing objects.
#include "drawing/gphelpers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <numbers>
#include <thread>

TEST(GPHelpers, RectangleEdgesMoveAloneAndCountAsInside)
{
    const TGPRectF r(10, 20, 100, 50);
    EXPECT_EQ(DeflateRectF(r, 5, 10), TGPRectF(15, 30, 90, 30));
    // The margins run top, right, bottom, left: x is 10 + 4, y is 20 + 1, the width 100 - 4 - 2
    // and the height 50 - 1 - 3.
    EXPECT_EQ(DeflateRectFMargins(r, 1, 2, 3, 4), TGPRectF(14, 21, 94, 46));
    EXPECT_EQ(InflateRectFMargins(r, 1, 2, 3, 4), TGPRectF(6, 19, 106, 54));
    EXPECT_EQ(InflatedRectF(r, 1, 2), TGPRectF(9, 18, 102, 54));
    TGPRect gi{0, 0, 10, 10};
    InflateGPRect(gi, 2, 3);
    EXPECT_EQ(gi, (TGPRect{-2, -3, 14, 16}));

    TGPRectF m = r;
    // The setters move one edge and keep the opposite one, so the size changes with the position.
    // Shifting the whole rectangle would leave the width at 100 instead of 110 - 30 = 80. The
    // steps below build on each other's result.
    SetRectFLeft(m, 30); // right edge stays at 110
    EXPECT_EQ(m, TGPRectF(30, 20, 80, 50));
    SetRectFTop(m, 30);
    EXPECT_EQ(m, TGPRectF(30, 30, 80, 40));
    SetRectFRight(m, 50);
    SetRectFBottom(m, 40);
    EXPECT_EQ(m, TGPRectF(30, 30, 20, 10));
    CutRectFLeft(m, 5);
    EXPECT_EQ(m, TGPRectF(35, 30, 15, 10));
    CenterRectFAt(m, TGPPointF(0, 0));
    EXPECT_EQ(m, TGPRectF(-7.5f, -5, 15, 10));

    // Centred across gives 10 + (100 - 20) / 2 = 50; the far edge down gives 70 - 10 = 60. The
    // position of the second rectangle plays no part in this result.
    EXPECT_EQ(AlignRectF(r, TGPRectF(0, 0, 20, 10), raCenter, raFar), TGPRectF(50, 60, 20, 10));
    // Scaling keeps the centre (5, 10) in place, so the corner moves to negative coordinates.
    EXPECT_EQ(ScaleRectF(TGPRectF(0, 0, 10, 20), 2), TGPRectF(-5, -10, 20, 40));
    EXPECT_TRUE(RectFInside(TGPRectF(10, 20, 100, 50), r));
    EXPECT_FALSE(RectFInside(TGPRectF(10, 20, 100.5f, 50), r));
    // Edges count as inside.
    for (const TGPPointF p : {TGPPointF(10, 20), TGPPointF(110, 20), TGPPointF(110, 70), TGPPointF(10, 70)})
        EXPECT_TRUE(PtInRectF(r, p));
    EXPECT_FALSE(PtInRectFXY(r, 110.01f, 30));
}

TEST(GPHelpers, FitRectKeepsTheAspectCentred)
{
    EXPECT_EQ(FitRect(TGPRect{0, 0, 200, 100}, TGPRect{0, 0, 100, 100}), (TGPRect{0, 25, 100, 50}));
    // The factor is 100 / 300, so the width 33.33 becomes 33, and the left edge is 10 + (101 - 33)
    // / 2 = 44.
    EXPECT_EQ(FitRect(TGPRect{0, 0, 100, 300}, TGPRect{10, 0, 101, 100}),
              (TGPRect{44, 0, 33, 100})); // 33.33, 34 → halves to even
    // A source without height has no usable aspect; the result is still finite, 50 × 50 and
    // centred in the target.
    EXPECT_EQ(FitRectF(TGPRectF(0, 0, 50, 0), TGPRectF(0, 0, 100, 50)), TGPRectF(25, 0, 50, 50));
}

TEST(GPHelpers, PointsAnglesAndRotation)
{
    // Two equal points have no direction, and -π/2 is the fixed answer for them. Otherwise the
    // angle grows from the positive x axis towards positive y.
    EXPECT_DOUBLE_EQ(PointsAngle(TGPPointF(1, 1), TGPPointF(1, 1)), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(PointsAngle(TGPPointF(0, 0), TGPPointF(0, 5)), std::numbers::pi / 2);
    EXPECT_NEAR(PointsAngle(TGPPointF(0, 0), TGPPointF(-1, 0)), std::numbers::pi, 1e-12);
    // The distance is exactly 5, so the limit itself counts as near.
    EXPECT_TRUE(PointNear(TGPPointF(0, 0), TGPPointF(3, 4), 5));
    EXPECT_FALSE(PointNear(TGPPointF(0, 0), TGPPointF(3, 4), 4.99));
    // The first point is the centre: (20, 10) makes a quarter turn about (10, 10) and lands on
    // (10, 20).
    const TGPPointF p = RotatePointF(TGPPointF(10, 10), TGPPointF(20, 10), std::numbers::pi / 2);
    EXPECT_NEAR(p.X, 10, 1e-5);
    EXPECT_NEAR(p.Y, 20, 1e-5);
    // The rectangle turns about its centre (10, 5), which swaps width and height and puts the
    // corner at (10 - 5, 5 - 10).
    const TGPRectF turned = RotateRectF90(TGPRectF(0, 0, 20, 10));
    EXPECT_NEAR(turned.X, 5, 1e-5);
    EXPECT_NEAR(turned.Y, -5, 1e-5);
    EXPECT_EQ(turned.Width, 10);
    const TGPRectF bounds = RotatedRectFBounds(TGPRectF(0, 0, 20, 10), std::numbers::pi / 2);
    EXPECT_NEAR(bounds.Width, 10, 1e-5);
    EXPECT_NEAR(bounds.Height, 20, 1e-5);
}

TEST(GPHelpers, SegmentIntersectionIncludesTheEnds)
{
    TGPPointF out;
    EXPECT_TRUE(SegmentIntersection(TGPPointF(0, 0), TGPPointF(10, 10), TGPPointF(0, 10), TGPPointF(10, 0), out));
    EXPECT_EQ(out, TGPPointF(5, 5));
    // The second segment crosses exactly at the end of the first, which still counts; one unit
    // further right, below, it does not. Parallel segments have no intersection.
    EXPECT_TRUE(SegmentIntersection(TGPPointF(0, 0), TGPPointF(10, 0), TGPPointF(10, -5), TGPPointF(10, 5), out));
    EXPECT_EQ(out, TGPPointF(10, 0));
    EXPECT_FALSE(SegmentIntersection(TGPPointF(0, 0), TGPPointF(10, 0), TGPPointF(11, -5), TGPPointF(11, 5), out));
    EXPECT_FALSE(SegmentIntersection(TGPPointF(0, 0), TGPPointF(10, 0), TGPPointF(0, 1), TGPPointF(10, 1), out));
}

TEST(GPHelpers, RegionsIntersectOnlyWhereTheyOverlap)
{
    TGPRegion a(TGPRectF(0, 0, 10, 10)), b(TGPRectF(5, 5, 10, 10)), c(TGPRectF(20, 20, 5, 5));
    EXPECT_TRUE(RegionsIntersect(&a, &b));
    EXPECT_FALSE(RegionsIntersect(&a, &c));
    EXPECT_TRUE(RegionsIntersectOn(nullptr, &a, &b));
    EXPECT_FALSE(RegionsIntersectOn(nullptr, &a, &c));
    // Both points lie in a but outside b, so they would be lost if the overlap had been computed
    // in a itself.
    EXPECT_TRUE(a.IsVisible(1, 1)); // a itself is unchanged
    EXPECT_TRUE(a.IsVisible(9, 1));
}

TEST(GPHelpers, MovingAColourShiftsTheOthers)
{
    TGPColors colors{1, 2, 3, 4};
    // The colour is taken out first and then put in at the target index of the shortened list, so
    // 1 ends up at index 2.
    MoveGPColor(colors, 0, 2);
    EXPECT_EQ(colors, (TGPColors{2, 3, 1, 4}));
    MoveGPColor(colors, 3, 0);
    EXPECT_EQ(colors, (TGPColors{4, 2, 3, 1}));
    // Index 4 equals the number of colours, which is allowed and appends.
    InsertGPColor(colors, 9, 4);
    DeleteGPColor(colors, 0);
    AddGPColor(colors, 7);
    EXPECT_EQ(colors, (TGPColors{2, 3, 1, 9, 7}));
    EXPECT_EQ(ColorLuminance(0xFFFFFFFF), 255);
    EXPECT_EQ(ColorLuminance(0xFF000000), 0);
    // Green weighs 0.59, and 0.59 × 255 = 150.45 is reported as 150.
    EXPECT_EQ(ColorLuminance(0xFF00FF00), 150);
}

TEST(GPHelpers, WordBreaksStylesAndUnits)
{
    const std::pair<QString, int> cases[] = {
        {QString::fromUtf8("12€"), 2}, // breaks before the euro sign
        {"ab-cd", 3},                  // after the hyphen
        {"abcde", 0},                  // no delimiter
        {"ab(cd", 2},                  // before an opening parenthesis at 3
        {"ein Wort", 3},               // before the blank
        {"ja!", 3},
    };
    // The result is the number of characters before the last possible break, and 0 when there is
    // none.
    for (const auto& [text, pos] : cases)
        EXPECT_EQ(LastWordBreakPos(text), pos) << text.toStdString();
    EXPECT_EQ(FontStyleName(3), "Fett Kursiv");
    EXPECT_EQ(FontStyleName(8), "Durchgestrichen");
    // Bits 1, 2, 4 and 8 are bold, italic, underline and strikeout. 5 is bold with underline,
    // which has no name of its own and gets the default one.
    EXPECT_EQ(FontStyleName(5), "Standard");
    // 72 points are one inch, or 254 tenths of a millimetre; 12 points are 16 pixels at 96 dots
    // per inch.
    EXPECT_DOUBLE_EQ(PointToTenthMM(72), 254);
    EXPECT_DOUBLE_EQ(PointToPixel(12), 16);
}

TEST(GPHelpers, SharedObjectsStartAsDescribedAndAreOneSetPerThread)
{
    // The starting values, seen by a fresh thread: tests that ran before may have used this thread's set.
    std::thread fresh([] {
        EXPECT_EQ(SharedPen()->GetColor(), 0xFF000000u);
        EXPECT_EQ(WhiteBrush()->GetColor(), 0xFFFFFFFFu);
        EXPECT_EQ(GrayBrush()->GetColor(), 0xFF808080u);
        EXPECT_EQ(CenterFormat()->GetAlignment(), StringAlignmentCenter);
        EXPECT_EQ(WordTrimFormat()->GetTrimming(), StringTrimmingWord);
        EXPECT_TRUE(TypographicFormat()->IsTypographic());
        // The grey matrix keeps alpha: its alpha column is 0, 0, 0, 1, 0.
        const TColorMatrix& m = GrayAttributes()->GetColorMatrix(ColorAdjustTypeBitmap);
        EXPECT_EQ(m.m[0][3], 0);
        EXPECT_EQ(m.m[1][3], 0);
        EXPECT_EQ(m.m[2][3], 0);
        EXPECT_EQ(m.m[3][3], 1);
        EXPECT_EQ(m.m[4][3], 0);
        EXPECT_FLOAT_EQ(m.m[1][0], 0.59f);
    });
    // A thread still joinable when destroyed ends the program; joining here also keeps its
    // expectations within this test.
    fresh.join();

    SetSharedPen(0xFF112233, 3, DashStyleDot);
    EXPECT_EQ(SharedPen()->GetWidth(), 3);
    EXPECT_EQ(SharedPen()->GetDashCap(), DashCapFlat);
    SetSharedPenColor(0x000000FF, 1, DashStyleSolid);
    // This setter takes a platform colour with red in the low byte and makes it opaque, unlike
    // SetSharedPen, which takes ARGB.
    EXPECT_EQ(SharedPen()->GetColor(), 0xFFFF0000u);
    SetSharedExtPen(0xFF000000, 2, edsDash32);
    EXPECT_EQ(SharedExtPen()->ExtDashStyle(), edsDash32);

    // The main thread's black brush is turned green first. A worker that still finds black
    // therefore has a set of its own, not this one.
    BlackBrush()->SetColor(0xFF008000);
    TGPSolidBrush* mainBrush = BlackBrush();
    TARGB seenByWorker = 0;
    TGPSolidBrush* workerBrush = nullptr;
    std::thread worker([&] {
        workerBrush = BlackBrush();
        seenByWorker = workerBrush->GetColor();
        workerBrush->SetColor(0xFF123456);
    });
    worker.join();
    // Only the addresses are compared: the worker's objects belong to a thread that has ended, so
    // its colour was copied out while it ran.
    EXPECT_NE(workerBrush, mainBrush);
    EXPECT_EQ(seenByWorker, 0xFF000000u);
    EXPECT_EQ(BlackBrush()->GetColor(), 0xFF008000u);
    // Later tests on this thread get the same brush, so it has to be black again.
    BlackBrush()->SetColor(0xFF000000);
}

TEST(GPHelpers, DashStyleSampleDrawsAThreePixelLine)
{
    QImage img(60, 20, QImage::Format_ARGB32_Premultiplied);
    // Red is neither the line's nor the background's colour, so a pixel the sample fails to paint
    // shows up below.
    img.fill(Qt::red);
    QPainter painter(&img);
    painter.setBrush(Qt::white);
    DrawDashStyleSample(&painter, DashStyleSolid, Rect(0, 0, 60, 20), true);
    // An empty rectangle must leave the sample drawn before it intact.
    DrawDashStyleSample(&painter, DashStyleSolid, Rect(0, 0, 0, 0), true);
    painter.end();
    EXPECT_EQ(img.pixel(30, 10), 0xFF000000u);
    EXPECT_EQ(img.pixel(30, 5), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(1, 10), 0xFFFFFFFFu); // inset by 2
}

TEST(GPHelpers, SharedCheckerBrushIsLargeGreyCheckers)
{
    const TGPHatchBrush* brush = SharedCheckerBrush();
    ASSERT_EQ(brush, CheckerBrush());
    EXPECT_EQ(brush->GetHatchStyle(), HatchStyleLargeCheckerBoard);
    EXPECT_EQ(brush->GetForegroundColor(), 0xFFA9A9A9u);
    EXPECT_EQ(brush->GetBackgroundColor(), 0xFFC0C0C0u);
}

TEST(GPHelpers, MakeColorTransparentClearsOnlyThatColourWhateverItsAlpha)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 255, 255));
    image.setPixel(1, 0, qRgba(255, 0, 254, 255));
    // The same colour at half alpha, stored unpremultiplied so that the red and blue values stay
    // exactly 255.
    image.setPixel(2, 0, qRgba(255, 0, 255, 128));
    TGPBitmap bitmap(image);
    // The alpha 10 of the key matches none of the pixels, which shows that only red, green and
    // blue are compared. The middle pixel differs by one in blue and must survive.
    ASSERT_TRUE(MakeColorTransparent(bitmap, MakeARGB(0x10, 255, 0, 255)));
    const QImage result = bitmap.toStraightImage();
    EXPECT_EQ(qAlpha(result.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(result.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(result.pixel(2, 0)), 0);
    EXPECT_EQ(qRed(result.pixel(1, 0)), 255);
}
