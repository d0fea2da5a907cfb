// Tests of the colour circle and sliders: component rules, silent setters, mouse picking and the drawn pictures.
#include "widgets/colorctrls.h"

#include "foundation/colornames.h"
#include "tests/widgets/color_support.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSet>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

using colortest::Near;

// Rounds to the nearest pixel, so a computed point can serve both as a mouse position and as an
// image coordinate; 99.6 becomes 100, where a plain cast would give 99.
QPoint At(const TGPPointF& p)
{
    return QPoint(int(std::lround(p.X)), int(std::lround(p.Y)));
}

TEST(ColorControl, ColourComponentsStayInRangeAndKeepTheStoredHue)
{
    // A new circle starts as opaque red, so hue 0 is the starting point for the wrap checks.
    TColorCircle circle;
    EXPECT_EQ(circle.size(), QSize(200, 200));
    EXPECT_EQ(circle.GPColor(), 0xFFFF0000u);
    // Hue is an angle and wraps instead of clamping: -30 + 360 = 330, and 360 below comes back as
    // 0.
    circle.SetHue(-30);
    EXPECT_EQ(circle.Hue(), 330);
    EXPECT_EQ(circle.GPColor(), HSVToGPColor(330, 100, 100));
    circle.SetHue(360);
    EXPECT_EQ(circle.Hue(), 0);
    EXPECT_EQ(circle.Red(), 255);

    // The stored hue written again changes nothing, even with an alpha the hue would drop.
    circle.SetGPColor(0x80FF0000);
    circle.SetHue(0);
    EXPECT_EQ(circle.GPColor(), 0x80FF0000u);

    // Saturation and value are percentages and clamp at 100 rather than wrap.
    circle.SetSaturation(150);
    EXPECT_EQ(circle.Saturation(), 100);
    circle.SetValue(160);
    EXPECT_EQ(circle.Value(), 100);

    // Each setter replaces one channel and keeps the other two. The colour had alpha 0x80 further
    // up, yet the end result is expected to be opaque.
    circle.SetRed(0);
    circle.SetGreen(128);
    circle.SetBlue(255);
    EXPECT_EQ(circle.GPColor(), 0xFF0080FFu);
    int h = 0;
    uint8_t s = 0;
    uint8_t v = 0;
    // The expected components come from the library's own conversion, so this checks that the
    // stored hue, saturation and value follow a channel change, not how the conversion rounds.
    GPColorToHSV(0xFF0080FF, h, s, v);
    EXPECT_EQ(circle.Hue(), h);
    EXPECT_EQ(circle.Saturation(), s);
    EXPECT_EQ(circle.Value(), v);
}

TEST(ColorSlider, BrightnessSliderGoesToTwoHundred)
{
    TColorSlider slider;
    EXPECT_EQ(slider.size(), QSize(200, 24));
    EXPECT_EQ(slider.BevelOuter(), bvNone);
    EXPECT_EQ(slider.ClientIndent(), 2);
    // This type widens the value range from 100 to 200. The upper half is kept only in Value(): at
    // 160 the colour is still the one of value 100.
    slider.SetSliderType(cstBrightness);
    slider.SetGPColor(0xFF0000FF);
    slider.SetValue(160);
    EXPECT_EQ(slider.Value(), 160);
    EXPECT_EQ(slider.GPColor(), HSVToGPColor(240, 100, 100));
    // The fraction is taken over the wide range: 160 / 200 = 0.8.
    EXPECT_DOUBLE_EQ(slider.PointerFraction(), 0.8);
    slider.FinishedImage();
    const QRect bar = slider.ColorsRect();
    // The pointer travels between the two 4-pixel margins, hence width - 8. On a bar 196 wide
    // starting at 0 it stands at 4 + round(0.8 * 188 = 150.4) = 154.
    EXPECT_EQ(slider.PointerX(), bar.left() + 4 + int(std::nearbyint(0.8 * (bar.width() - 8))));
    slider.SetValue(250);
    EXPECT_EQ(slider.Value(), 200);
}

TEST(ColorSlider, SettersAreSilentTheMousePicks)
{
    TColorSlider slider;
    slider.SetSliderType(cstRed);
    slider.show();
    int fired = 0;
    // The callback only counts, which lets the test tell changes made by code from picks made by
    // the mouse.
    slider.OnColorChanged = [&](TColorControl*) { ++fired; };
    slider.SetGPColor(0xFF804020);
    slider.SetRed(10);
    slider.SetHue(100);
    EXPECT_EQ(fired, 0);

    QWidget* box = slider.PaintBox();
    const QRect bar = slider.ColorsRect();
    // The bar fills the whole paint box, so bar coordinates can be used directly as mouse
    // positions below; if this fails, the remaining clicks would prove nothing.
    ASSERT_EQ(bar, QRect(QPoint(0, 0), box->size()));
    // The 4-pixel margins left and right of the bar do nothing.
    const TARGB before = slider.GPColor();
    // QRect::right() is left + width - 1, so right - 2 lies inside the last four pixels, just as
    // left + 1 and left + 3 lie inside the first four.
    for (const int x : {bar.left() + 1, bar.left() + 3, bar.right() - 2}) {
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(x, 12));
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(x, 12));
    }
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(slider.GPColor(), before);

    // The bar's left end gives red 0, the right end 255.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(bar.left() + 4, 12));
    EXPECT_EQ(slider.Red(), 0);
    EXPECT_EQ(fired, 1);
    // This x is left + width - 4, the end of the pointer's travel: fraction 1 and red 255. One
    // pixel further right is the spot that was ignored above.
    QTest::mouseMove(box, QPoint(bar.left() + 4 + bar.width() - 8, 12));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(bar.left() + 4 + bar.width() - 8, 12));
    EXPECT_EQ(slider.Red(), 255);
    // The press and the move count once each; the release at an unchanged position adds nothing.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(ARGBGreen(slider.GPColor()), ARGBGreen(before));
}

TEST(ColorSlider, BarsShowTheirComponent)
{
    // Each bar varies one component and holds the others of the start colour. From red, the green
    // bar runs from FF0000 to FFFF00, and the hue bar is red at both ends because 0 and 360 are
    // the same hue.
    const struct {
        TColorSliderType type;
        QRgb left;
        QRgb right;
        const char* name;
    } cases[] = {
        {cstHue, 0xFFFF0000, 0xFFFF0000, "hue"},
        {cstSaturation, 0xFF808080, 0xFF800000, "saturation"},
        {cstValue, 0xFF000000, 0xFFFF0000, "value"},
        {cstRed, 0xFF000000, 0xFFFF0000, "red"},
        {cstGreen, 0xFFFF0000, 0xFFFFFF00, "green"},
        {cstBlue, 0xFFFF0000, 0xFFFF00FF, "blue"},
        {cstBrightness, 0xFF000000, 0xFFFFFFFF, "brightness"},
    };
    // One 30-pixel row per case; the sheet is only for the saved picture, the checks read each
    // slider's own image.
    QImage sheet(210, 30 * 7, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t i = 0; i < std::size(cases); ++i) {
        TColorSlider slider;
        slider.SetSliderType(cases[i].type);
        // Saturation starts at half value, so its bar must run from mid grey to dark red instead
        // of from white to full red.
        slider.SetGPColor(cases[i].type == cstSaturation ? HSVToGPColor(0, 50, 50) : 0xFFFF0000);
        if (cases[i].type == cstSaturation)
            slider.SetSaturation(50);
        const QImage image = slider.FinishedImage();
        painter.drawImage(0, int(i) * 30, image);
        // Samples are taken near the bottom, away from the black pointer at the top, and one pixel
        // inside the 4-pixel margins. The tolerance covers that small step away from the exact end
        // colour.
        const int y = image.height() - 6;
        const QRgb left = image.pixel(5, y);
        const QRgb right = image.pixel(image.width() - 6, y);
        const QRgb wantLeft = cases[i].type == cstSaturation ? HSVToGPColor(0, 0, 50) : cases[i].left;
        const QRgb wantRight = cases[i].type == cstSaturation ? HSVToGPColor(0, 100, 50) : cases[i].right;
        EXPECT_TRUE(Near(left, wantLeft, 24)) << cases[i].name << std::hex << " " << left;
        EXPECT_TRUE(Near(right, wantRight, 24)) << cases[i].name << std::hex << " " << right;
        // The pointer is black at the top.
        EXPECT_EQ(image.pixel(slider.PointerX(), slider.ColorsRect().top() + 1), 0xFF000000u) << cases[i].name;
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    fwktest::savePng(sheet, QStringLiteral("colorsliders.png"));
}

TEST(ColorCircle, RedMarkerSitsOnTheHueCorner)
{
    TColorCircle circle;
    circle.resize(300, 300);
    circle.show();
    EXPECT_EQ(circle.ClientIndent(), 4);
    const QImage image = circle.FinishedImage();
    fwktest::savePng(image, QStringLiteral("colorcircle_red.png"));
    const TGPPointF c = circle.Center();
    const float r = circle.InnenRadius();
    // At hue 0 the marker is at angle 0: one inner radius to the right of the centre, at the same
    // height.
    EXPECT_NEAR(circle.MarkerPos().X, c.X + r, 0.01);
    EXPECT_NEAR(circle.MarkerPos().Y, c.Y, 0.01);
    // The ring: red right, hue 90 up, 180 left, 270 down.
    const float ring = r + 7.5f;
    // Ten pixels below the axis the hue is already a few degrees short of 360, which the wide
    // tolerance allows for. Screen y grows downwards, so hue 90 is at c.Y - ring.
    EXPECT_TRUE(Near(image.pixel(At(TGPPointF(c.X + ring, c.Y + 10))), 0xFFFF0000, 60));
    EXPECT_TRUE(Near(image.pixel(At(TGPPointF(c.X, c.Y - ring))), 0xFF80FF00, 60));
    EXPECT_TRUE(Near(image.pixel(At(TGPPointF(c.X - ring, c.Y))), 0xFF00FFFF, 60));
    EXPECT_TRUE(Near(image.pixel(At(TGPPointF(c.X, c.Y + ring))), 0xFF8000FF, 60));
    // Corners of the triangle: white lower left, black upper left; outside the ring stays white.
    const auto inside = [&](double degrees) {
        // These angles run clockwise on screen, against the hue, because y grows downwards: 120 is
        // lower left. At 0.8 of the radius a linear blend gives the near corner a weight of about
        // 0.87 and the others 0.07 each, so the white sample is off by up to 34 levels, within the
        // tolerance of 40.
        const double a = degrees * std::numbers::pi / 180;
        return At(TGPPointF(c.X + 0.8f * r * float(std::cos(a)), c.Y + 0.8f * r * float(std::sin(a))));
    };
    EXPECT_TRUE(Near(image.pixel(inside(120)), 0xFFFFFFFF, 40));
    EXPECT_TRUE(Near(image.pixel(inside(-120)), 0xFF000000, 40));
    EXPECT_EQ(image.pixel(2, 2), 0xFFFFFFFFu);
}

// The triangle's edges are smoothed at every hue: across its side from the black to the hue corner, a pixel
// between the side's dark colour and the white shows a mixed tone (a hard edge shows next to none).
TEST(ColorCircle, TriangleEdgesAreSmoothAtEveryHue)
{
    TColorCircle circle;
    circle.resize(300, 300);
    circle.show();
    // Hues whose full colour is dark, so a mixed tone stands apart from the side's own colours.
    for (const int hue : {0, 220, 250, 330}) {
        SCOPED_TRACE(hue);
        circle.SetHue(hue);
        const QImage image = circle.FinishedImage();
        // The side runs from black to the full hue, so nothing on it should be brighter than this
        // grey; for hue 250 it is 54.
        const int sideGrey = qGray(HSVToGPColor(hue, 100, 100));
        const TGPPointF c = circle.Center();
        const float r = circle.InnenRadius();
        const auto corner = [&](double degrees) {
            const double a = degrees * std::numbers::pi / 180;
            return QPointF(c.X + r * std::cos(a), c.Y + r * std::sin(a));
        };
        // The triangle turns with the hue. Negating the hue converts it to the clockwise screen
        // angle, and the black corner lies 120 degrees before the hue corner, which at hue 0 is
        // the upper left.
        const QPointF h = corner(-hue), k = corner(-hue - 120);
        // Dividing by the side's length gives a unit vector, so the offsets along the normal below
        // are in pixels.
        const QPointF along = (h - k) / std::hypot(h.x() - k.x(), h.y() - k.y());
        const QPointF normal(-along.y(), along.x());
        int samples = 0, mixed = 0;
        // The stretches near both corners are left out, as other edges meet there; 61 samples
        // remain.
        for (int i = 20; i <= 80; ++i, ++samples) {
            const QPointF p = k + (h - k) * (i / 100.0);
            bool found = false;
            // Crosses the edge from 2 pixels on one side to 2 on the other in half-pixel steps and
            // stops at the first mixed tone, so a sample counts at most once.
            for (double o = -2; o <= 2 && !found; o += 0.5) {
                const QPointF q = p + normal * o;
                const int grey = qGray(image.pixel(int(std::floor(q.x())), int(std::floor(q.y()))));
                // Mixed means clearly brighter than the side's colours and clearly darker than
                // white; for hue 250 that is a grey from 80 to 239.
                found = grey > sideGrey + 25 && grey < 240;
            }
            mixed += found ? 1 : 0;
        }
        // Not every sample has to hit a mixed pixel; more than a third, at least 21 of 61, is
        // enough.
        EXPECT_GT(mixed, samples / 3) << "of " << samples;
        if (hue == 250)
            fwktest::savePng(image, QStringLiteral("colorcircle_hue250.png"));
    }
}

TEST(ColorCircle, MouseSetsHueAndSaturationValue)
{
    TColorCircle circle;
    circle.resize(300, 300);
    circle.show();
    circle.FinishedImage();
    int fired = 0;
    circle.OnColorChanged = [&](TColorControl*) { ++fired; };
    // Setting the colour from code must not fire, even though it changes the hue.
    circle.SetGPColor(0xFF00FF00);
    EXPECT_EQ(fired, 0);

    QWidget* box = circle.PaintBox();
    const TGPPointF c = circle.Center();
    const float ring = circle.InnenRadius() + 7.5f;
    // A press on the ring straight above the centre: hue 90.
    QTest::mousePress(box, Qt::LeftButton, {}, At(TGPPointF(c.X, c.Y - ring)));
    EXPECT_EQ(circle.Hue(), 90);
    EXPECT_EQ(fired, 1);
    // While held, the hue follows the mouse anywhere.
    QTest::mouseMove(box, At(TGPPointF(c.X - 50, c.Y)));
    EXPECT_EQ(circle.Hue(), 180);
    QTest::mouseRelease(box, Qt::LeftButton, {}, At(TGPPointF(c.X - 50, c.Y)));

    // Inside the triangle: dragging along a line through the black corner changes the value steadily.
    circle.SetHue(0);
    // Draws the triangle for hue 0 again, since the corner positions worked out below hold only
    // for that hue.
    circle.FinishedImage();
    fired = 0;
    const float r = circle.InnenRadius();
    // The black corner at hue 0, at -120 degrees: cosine -0.5, sine -0.866.
    const TGPPointF k(c.X - r / 2, c.Y - r * 0.8660254f);
    const TGPPointF mid(c.X + r / 4, c.Y + r * 0.4330127f); // middle of the hue–white side
    // On the line from black to the middle of the opposite side, hue and white stay mixed half and
    // half, so saturation stays near 50 while value grows with the distance, here to about 20. The
    // tolerance of 6 absorbs rounding to whole pixels.
    QTest::mousePress(box, Qt::LeftButton, {}, At(TGPPointF(k.X + 0.2f * (mid.X - k.X), k.Y + 0.2f * (mid.Y - k.Y))));
    int lastValue = circle.Value();
    const int firstSaturation = circle.Saturation();
    EXPECT_NEAR(firstSaturation, 50, 6);
    // Seven moves, from 0.3 to 0.9; the bound of 0.95 keeps accumulated float error from adding or
    // losing a step.
    for (float t = 0.3f; t < 0.95f; t += 0.1f) {
        QTest::mouseMove(box, At(TGPPointF(k.X + t * (mid.X - k.X), k.Y + t * (mid.Y - k.Y))));
        EXPECT_GT(circle.Value(), lastValue) << t;
        EXPECT_NEAR(circle.Saturation(), firstSaturation, 6) << t;
        lastValue = circle.Value();
    }
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_GT(fired, 5);
    // After the drag the stored components and the colour must still describe the same point.
    EXPECT_EQ(circle.GPColor(), HSVToGPColor(circle.Hue(), circle.Saturation(), circle.Value()));
    fwktest::savePng(circle.FinishedImage(), QStringLiteral("colorcircle_dragged.png"));

    // The margin outside the ring does nothing.
    fired = 0;
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(fired, 0);
}

TEST(ColorCircle, MarkerFollowsValueAndSaturation)
{
    TColorCircle circle;
    circle.resize(300, 300);
    circle.show();
    const TGPPointF c = circle.Center();
    const float r = circle.InnenRadius();
    // With hue 0 the black and white corners mirror each other about the horizontal axis. Black
    // and white carry no hue of their own, and the new circle's hue 0 keeps the triangle in this
    // position.
    const TGPPointF black(c.X - r / 2, c.Y - r * 0.8660254f);
    const TGPPointF white(c.X - r / 2, c.Y + r * 0.8660254f);
    circle.SetGPColor(0xFF000000);
    EXPECT_NEAR(circle.TrianglePos().X, black.X, 0.5);
    EXPECT_NEAR(circle.TrianglePos().Y, black.Y, 0.5);
    circle.SetGPColor(0xFFFFFFFF);
    EXPECT_NEAR(circle.TrianglePos().X, white.X, 0.5);
    EXPECT_NEAR(circle.TrianglePos().Y, white.Y, 0.5);
    // Half of 255 is no whole channel value, so the position is slightly off the exact middle and
    // gets a wider tolerance than the corners.
    circle.SetGPColor(HSVToGPColor(0, 100, 50)); // half way from black to the hue
    EXPECT_NEAR(circle.TrianglePos().X, (black.X + c.X + r) / 2, 1);
    EXPECT_NEAR(circle.TrianglePos().Y, (black.Y + c.Y) / 2, 1);
}

TEST(ColorCircle, ResizeRebuildsForTheNewSize)
{
    TColorCircle circle;
    circle.resize(300, 300);
    // The picture has the paint box's size, 10 pixels less than the control, and is built on
    // request without showing the circle.
    EXPECT_EQ(circle.FinishedImage().size(), QSize(290, 290));
    const float before = circle.InnenRadius();
    circle.resize(200, 200);
    EXPECT_EQ(circle.FinishedImage().size(), QSize(190, 190));
    EXPECT_LT(circle.InnenRadius(), before);
}

// A circle too small for its ring draws a plain field and ignores the mouse, whatever its size.
TEST(ColorCircle, TooSmallForTheRingDrawsNothing)
{
    // At 60 the paint box is 50 wide and the ring still leaves no inner width. The sizes 0 and 8
    // are smaller than the frame itself.
    for (const int size : {0, 8, 40, 58, 59, 60}) { // paint box = size − 10
        TColorCircle circle;
        circle.resize(size, size);
        circle.show();
        int fired = 0;
        circle.OnColorChanged = [&](TColorControl*) { ++fired; };
        const QImage image = circle.FinishedImage();
        // An inner radius of 0 marks the state without a ring.
        EXPECT_EQ(circle.InnenRadius(), 0.0f) << size;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), 0xFFFFFFFFu) << size;
        // Keeps the position from going negative when the box has no extent.
        const QPoint middle(std::max(0, circle.PaintBox()->width() / 2), std::max(0, circle.PaintBox()->height() / 2));
        QTest::mousePress(circle.PaintBox(), Qt::LeftButton, {}, middle);
        QTest::mouseMove(circle.PaintBox(), middle + QPoint(1, 1));
        QTest::mouseRelease(circle.PaintBox(), Qt::LeftButton, {}, middle);
        // Setting a colour and repainting at once also runs the drawing path without a ring, after
        // the mouse has been used.
        circle.SetGPColor(0xFF336699);
        circle.repaint();
        EXPECT_EQ(fired, 0) << size;
    }
    TColorCircle circle;
    circle.resize(62, 62); // just big enough: inner width 2
    circle.show();
    EXPECT_GT(circle.InnenRadius(), 0.0f);
    EXPECT_FALSE(circle.FinishedImage().isNull());
}

} // namespace
