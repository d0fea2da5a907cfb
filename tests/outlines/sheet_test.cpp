// Picture sheets for a person to look at: every frame form with its inner and outer paths, every corner type.
#include "outlines/frames/cornersamples.h"
#include "outlines/frames/rahmeninfos.h"

#include "drawing/mygraphics.h"

#include "tests/common/test_support.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Paints the frame forms and corner types in a grid of cells, saves the sheets as PNG files and
// then measures a few pixels, so that a blank or shifted drawing fails without anyone looking.
// Each sheet is painted in an inner block, which ends the painter before the image is saved or
// read. The corner samples are also drawn singly on small images, where exact pixels and the
// painter state left behind are checked.
constexpr TARGB kFormColor = 0xFF000000;
constexpr TARGB kInnerColor = 0xFF0040FF;
constexpr TARGB kOuterColor = 0xFFE00000;

// Anything but pure white counts, even the faint edge of a smoothed line. QRect's right and bottom
// are inclusive, hence <=. The area has to lie inside the image, as pixels outside give an invalid
// colour that would count as ink.
int countInk(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) != QColor(Qt::white);
    return count;
}

} // namespace

TEST(Sheets, FrameFormsWithInnerAndOuterPaths)
{
    // A form 120 wide with 25 on either side fills the 170 of a cell; the margin takes the outer
    // path.
    constexpr int cell = 170, columns = 5;
    QImage image(columns * cell, 5 * cell, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        TMyGraphics g(&image, false, true);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPPen formPen(kFormColor, 1.5f), innerPen(kInnerColor, 1), outerPen(kOuterColor, 1);
        // The form's number doubles as its cell number, so the values must be consecutive and
        // below 25, or a form would fall off the sheet.
        for (int f = ftRechteck; f <= ftZylinder; ++f) {
            TRahmenInfos set{TFormTyp(f)};
            // Unequal values for the sides make a mix-up of sides visible in the picture.
            set.Form().Buchtungen().SetBuchtungO(20);
            set.Form().Buchtungen().SetBuchtungU(12);
            set.Form().Buchtungen().SetBuchtungR(-15);
            set.Form().Rundungen().SetRundungA(20);
            set.Form().Rundungen().SetRundungH(20);
            set.Form().Rundungen().SetRundungV(30);
            // Form 7, for example, lands in column 2, row 1, with its corner at (365, 195).
            const TGPRectF rect(float(f % columns * cell + 25), float(f / columns * cell + 25), 120, 110);
            // The paths have to be built before they are fetched below. Of the 12 given, half lies
            // on each side of the form, hence the distance of 6 checked later.
            set.Form().CreateFormPaths(rect, rect, 12, 12);
            g.DrawPath(&outerPen, set.GetOuterPath());
            g.DrawPath(&formPen, set.GetFormPath());
            g.DrawPath(&innerPen, set.GetInnerPath());
        }
    }
    ASSERT_TRUE(fwktest::savePng(image, "outlines_frame_forms.png"));

    // The ellipse (cell 4): outer, form and inner line cross its middle row in this order, 6 apart.
    const int y = 25 + 55, x0 = 4 * cell + 25;
    // Looks at 30 pixels to the right of the start. From x0 - 15 that spans the expected places x0
    // - 6, x0 and x0 + 6; a miss returns -1, which fails the comparison.
    auto firstFrom = [&](int from, auto test) {
        for (int x = from; x < from + 30; ++x)
            if (test(image.pixelColor(x, y)))
                return x;
        return -1;
    };
    // The colours are told apart by channel differences, since smoothing mixes them with white,
    // where the difference is 0.
    const int red = firstFrom(x0 - 15, [](QColor c) { return c.red() - c.green() > 80; });
    // The pure red and blue pens have a lightness of about 112 and 127, and white only raises it,
    // so neither passes for black.
    const int black = firstFrom(x0 - 15, [](QColor c) { return c.lightness() < 100; });
    const int blue = firstFrom(x0 - 15, [](QColor c) { return c.blue() - c.red() > 80; });
    EXPECT_NEAR(red, x0 - 6, 1.5);
    EXPECT_NEAR(black, x0, 1.5);
    EXPECT_NEAR(blue, x0 + 6, 1.5);
    // The boards have no outline.
    EXPECT_EQ(countInk(image, QRect(ftErhTafel % columns * cell, ftErhTafel / columns * cell, cell, cell)), 0);
}

TEST(Sheets, CornerTypesAsFramesAndSamples)
{
    // Six columns by three rows hold up to 18 types; the extra 60 pixels below take the row of
    // samples.
    constexpr int cell = 150;
    QImage image(6 * cell, 3 * cell + 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        TMyGraphics g(&image, false, true);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        for (int t = 0; t < RLEckenTypCount; ++t) {
            TRahmenInfos set(TRLEckenTyp(t), 0xFF202020, 3, 4, 22);
            set.Add(TRLEckenTyp(t), 0xFF2060C0, 1.5f, 0, 14);
            const TGPRectF rect(float(t % 6 * cell + 15), float(t / 6 * cell + 15), 120, 110);
            set.Draw(&g, rect, false, true);
        }
    }
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        for (int t = 0; t < RLEckenTypCount; ++t) {
            // The list fills each item with its brush first; the filled samples change the brush.
            painter.setBrush(Qt::white);
            const TRect cell16 = CornerSampleCell(Rect(t * 40, 3 * cell + 10, t * 40 + 40, 3 * cell + 42));
            DrawCornerSample(&painter, cell16, TRLEckenTyp(t));
        }
    }
    ASSERT_TRUE(fwktest::savePng(image, "outlines_corner_types.png"));
    // The samples are a few pixels large: enlarged, every pixel shows.
    const QImage samples = image.copy(0, 3 * cell + 8, 17 * 40, 36);
    // Fast transformation repeats pixels instead of blending them, so the enlarged samples keep
    // hard edges.
    ASSERT_TRUE(fwktest::savePng(samples.scaled(samples.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                                 "outlines_corner_samples_x3.png"));
    for (int t = 0; t < RLEckenTypCount; ++t)
        EXPECT_GT(countInk(image, QRect(t % 6 * cell, t / 6 * cell, cell, cell)), 200) << t;
}

TEST(CornerSamples, BevelOnASixteenPixelCell)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        // On the slanted part x + y is 21, which is why (10, 11) must be black, between (8, 13)
        // and (13, 8).
        DrawCornerSchraeg(&painter, Rect(0, 0, 16, 16));
    }
    // (8, 16), (8, 13), (13, 8), (16, 8).
    for (const QPoint& p : {QPoint(8, 15), QPoint(8, 13), QPoint(10, 11), QPoint(13, 8), QPoint(15, 8)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixelColor(8, 9), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::white));
}

TEST(CornerSamples, FilledSamplesLeaveASolidBrushInThePenColour)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(Qt::blue), 1));
    // Starting without a brush proves that the solid one found afterwards was set by the sample;
    // it is cleared again before the second sample for the same reason.
    painter.setBrush(Qt::NoBrush);
    DrawCornerKonkavEcke3(&painter, Rect(0, 0, 32, 32));
    EXPECT_EQ(painter.brush().style(), Qt::SolidPattern);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::blue));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::blue));
    painter.setBrush(Qt::NoBrush);
    DrawCornerKonkavRund4(&painter, Rect(0, 0, 32, 32));
    EXPECT_EQ(painter.brush().color(), QColor(Qt::blue));
    painter.end();
    EXPECT_EQ(image.pixelColor(18, 18), QColor(Qt::blue)); // the filled mark in the lower-right quarter
    // The cell is a centred square two pixels smaller than the height: 20 - 2 = 18, and (100 - 18)
    // / 2 = 41.
    EXPECT_EQ(CornerSampleCell(Rect(0, 0, 100, 20)), Rect(41, 1, 59, 19));
}
