// Fill descriptor painting: DoFill, pattern with and without element fill, paths, outer-line alignment, preview, glow.
#include "fills/fillinfo.h"
#include "fills/patheffects.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"
#include "tests/fills/test_patterns.h"

#include <QPainter>

using namespace fillstest;

namespace {

bool isChecker(TARGB c)
{
    return near(c, 0xFFA9A9A9, 3) || near(c, 0xFFC0C0C0, 3);
}

QImage preview(TFillInfo* info, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    TFillInfo::FillPaintBox(info, &painter, TRect{0, 0, width, height});
    painter.end();
    return image;
}

} // namespace

TEST(FillInfoPaint, BackgroundPatternAndDoFill)
{
    // Unfilled: nothing at all, not even the background.
    TFillInfo info(Red, false, frtNone);
    Canvas off(60, 40);
    info.Fill(&off.g, TGPRectF(0, 0, 60, 40), false);
    EXPECT_TRUE(near(off.at(30, 20), White));

    // Filled: the background inside the rectangle only.
    info.SetDoFill(true);
    Canvas on(60, 40);
    info.Fill(&on.g, TGPRectF(10, 10, 40, 20), false);
    // The clip of the fill does not outlive it.
    TGPSolidBrush black(Black);
    on.g.FillRectangle(&black, TGPRectF(0, 30, 60, 10));
    EXPECT_TRUE(near(on.at(30, 20), Red));
    EXPECT_TRUE(near(on.at(5, 5), White));
    EXPECT_TRUE(near(on.at(5, 35), Black));

    // A pattern that can take the element fill, with none: its own colours (green squares).
    TestSquares squares(10, Green);
    squares.SetDeltaX(10);
    info.SetPattern(&squares);
    Canvas own(60, 40);
    info.Fill(&own.g, TGPRectF(0, 0, 60, 40), false);
    EXPECT_TRUE(near(own.at(5, 5), Green));
    EXPECT_TRUE(near(own.at(15, 5), Red));

    // With an element fill: that fill through the squares' outlines.
    info.SetFillPF(TFillPtr(new TFillBlending(Blue)));
    Canvas through(60, 40);
    info.Fill(&through.g, TGPRectF(0, 0, 60, 40), false);
    EXPECT_TRUE(near(through.at(5, 5), Blue));
    EXPECT_TRUE(near(through.at(15, 5), Red));

    // A pattern that cannot take it keeps its own colours.
    TestSquares stripes(10, Green, ptStripes);
    stripes.SetDeltaX(10);
    info.SetPattern(&stripes);
    Canvas kept(60, 40);
    info.Fill(&kept.g, TGPRectF(0, 0, 60, 40), false);
    EXPECT_TRUE(near(kept.at(5, 5), Green));
}

TEST(FillInfoPaint, PathsAndOuterLineAlignment)
{
    TFillInfo info(Red, true, frtReadFirst);
    TGPGraphicsPath ellipse;
    ellipse.AddEllipse(TGPRectF(0, 0, 60, 40));
    Canvas oval(60, 40);
    info.FillPath(&oval.g, TGPRectF(0, 0, 60, 40), &ellipse);
    EXPECT_TRUE(near(oval.at(30, 20), Red));
    EXPECT_TRUE(near(oval.at(2, 2), White));

    // A square from 20 to 80 and a line of width 10: the band runs from 15 to 25 on the left.
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF(20, 20, 60, 60));
    struct Probe {
        TLineAlignment alignment;
        int x;
        bool red;
    };
    const Probe probes[] = {
        {laCenter, 17, false}, {laCenter, 22, true},                      // the path itself
        {laInner, 12, false},  {laInner, 17, true},  {laInner, 22, true}, // the whole band is added
        {laOuter, 17, false},  {laOuter, 22, false}, {laOuter, 27, true}, // the band inside is removed
    };
    for (const Probe& p : probes) {
        Canvas canvas(100, 100);
        info.FillPath(&canvas.g, TGPRectF(20, 20, 60, 60), &square, 10, p.alignment);
        EXPECT_EQ(near(canvas.at(p.x, 50), Red), p.red) << int(p.alignment) << " at " << p.x;
        EXPECT_TRUE(near(canvas.at(50, 50), Red));
    }
}

TEST(FillInfoPaint, PreviewBoxShowsTheFillOrItsAbsence)
{
    // No descriptor, or one with nothing in it: white, "Keine Füllung" in grey, crossed only above 250 × 50.
    TFillInfo nothing(true, frtReadFirst);
    for (TFillInfo* info : {static_cast<TFillInfo*>(nullptr), &nothing}) {
        const QImage large = preview(info, 300, 80);
        EXPECT_TRUE(near(TARGB(large.pixel(30, 8)), 0xFFC0C0C0, 3));  // on the diagonal from the top left
        EXPECT_TRUE(near(TARGB(large.pixel(30, 72)), 0xFFC0C0C0, 3)); // and from the bottom left
        EXPECT_TRUE(near(TARGB(large.pixel(150, 8)), White, 3));
        EXPECT_GT(countNear(large, 0xFF808080, 40), 10); // the text
        const QImage small = preview(info, 250, 50);
        for (const QPoint& onDiagonal :
             {QPoint(25, 5), QPoint(50, 10), QPoint(225, 45), QPoint(25, 45), QPoint(225, 5)})
            EXPECT_TRUE(near(TARGB(small.pixel(onDiagonal)), White, 3)) << onDiagonal.x() << "," << onDiagonal.y();
        EXPECT_GT(countNear(small, 0xFF808080, 40), 10);
    }

    // A red fill covers the box.
    TFillInfo red(Red, true, frtReadFirst);
    const QImage filled = preview(&red, 120, 40);
    EXPECT_TRUE(near(TARGB(filled.pixel(5, 5)), Red));
    EXPECT_TRUE(near(TARGB(filled.pixel(115, 35)), Red));

    // Unfilled, or transparent: the checkerboard shows.
    red.SetDoFill(false);
    const QImage unfilled = preview(&red, 120, 40);
    int checkers = 0;
    for (int x = 3; x < 120; x += 7)
        checkers += isChecker(TARGB(unfilled.pixel(x, 20))) ? 1 : 0;
    EXPECT_EQ(checkers, 17);
    EXPECT_GT(countNear(unfilled, 0xFFA9A9A9, 3), 100); // both tones
    EXPECT_GT(countNear(unfilled, 0xFFC0C0C0, 3), 100);
    TFillInfo clear(0x00FF0000, true, frtReadFirst);
    const QImage transparent = preview(&clear, 120, 40);
    EXPECT_TRUE(isChecker(TARGB(transparent.pixel(60, 20))));
}

TEST(PathEffects, GlowRingsAndGlowingText)
{
    // Size 2.5 gives three rings at alpha 85: where all three overlap the glow is densest.
    Canvas canvas(100, 60);
    TGPGraphicsPath line;
    line.AddLine(10, 30, 90, 30);
    DrawPathGlow(&canvas.g, &line, Black, 2.5f);
    const int onLine = ARGBRed(canvas.at(50, 30));
    EXPECT_LT(onLine, 255 - 100);
    EXPECT_GT(ARGBRed(canvas.at(50, 31)), onLine);
    EXPECT_TRUE(near(canvas.at(50, 36), White));
    // Nothing for sizes of 0 or less and for rings too faint to show.
    Canvas none(40, 40);
    TGPGraphicsPath cross;
    cross.AddLine(0, 20, 40, 20);
    for (float size : {0.0f, -3.0f, 300.0f, std::nanf("")})
        DrawPathGlow(&none.g, &cross, Black, size);
    EXPECT_TRUE(near(none.at(20, 20), White));

    // Glowing text: black letters with a white glow on a blue ground.
    Canvas text(120, 40);
    TGPSolidBrush blue(Blue);
    text.g.FillRectangle(&blue, TGPRectF(0, 0, 120, 40));
    const TGPFontFamily arial(QStringLiteral("Arial"));
    TGPStringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    DrawGlowText(&text.g, QStringLiteral("HHHH"), &arial, FontStyleBold, 24, TGPRectF(0, 0, 120, 40), &centred, Black,
                 White, 4);
    const QImage& image = text.image();
    EXPECT_GT(countNear(image, Black, 30), 20);
    int glow = 0; // pale blue: the white glow over the blue ground
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            glow += qRed(image.pixel(x, y)) > 100 && qBlue(image.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(glow, 20);
    EXPECT_TRUE(near(TARGB(image.pixel(2, 2)), Blue));
}
