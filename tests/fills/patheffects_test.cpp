// Path effects: ring counts and alphas of glows, borders, extrusions and shadows, plates, leaves and outer contours.
#include "fills/patheffects.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/font.h"
#include "text/glyphs/charpaths.h"
#include "tests/common/test_support.h"
#include "tests/fills/effects_sheet.h"
#include "tests/fills/fills_test_support.h"

#include <QPainter>

#include <cmath>
#include <numbers>

using namespace fillstest;

namespace {

// A transparent bitmap, Scale pixels per world unit, so alphas can be read straight off the pixels.
struct AlphaCanvas : fwktest::Canvas {
    explicit AlphaCanvas(int width, int height, float scale = 10)
        : CanvasOf(width, height, {.cleared = false, .textAntiAlias = false})
    {
        g.ScaleTransform(scale, scale);
    }
};

// Alpha of k layers of alpha a each over nothing.
int stackedAlpha(int a, int k)
{
    return int(std::lround(255.0 * (1.0 - std::pow(1.0 - a / 255.0, k))));
}

TGPGraphicsPath effectLine(float y, float x1, float x2)
{
    TGPGraphicsPath path;
    path.AddLine(x1, y, x2, y);
    return path;
}

TGPGraphicsPath effectSquare()
{
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF(5, 5, 1, 1));
    return path;
}

TGPGraphicsPath effectText(const QString& text, float size = 100)
{
    const TGPFontFamily arial(QStringLiteral("Arial"));
    TGPGraphicsPath path;
    path.AddString(text, -1, &arial, FontStyleRegular, size, TGPPointF(10, 10), TGPStringFormat::GenericTypographic());
    return path;
}

int figureCount(const TGPGraphicsPath& path)
{
    return TGPGraphicsPathIterator(&path).GetSubpathCount();
}

} // namespace

TEST(PathEffects, GlowOfTwoAndAHalfIsThreeRingsOfAlpha85)
{
    AlphaCanvas canvas(400, 400);
    const TGPGraphicsPath line = effectLine(20, 2, 38);
    DrawPathGlow(&canvas.g, &line, Black, 2.5f);
    // Rings 1, 2 and 3 wide reach 5, 10 and 15 pixels from the line at y = 200.
    EXPECT_NEAR(canvas.alpha(200, 202), stackedAlpha(85, 3), 3);
    EXPECT_NEAR(canvas.alpha(200, 207), stackedAlpha(85, 2), 3);
    EXPECT_NEAR(canvas.alpha(200, 212), 85, 3);
    EXPECT_EQ(canvas.alpha(200, 217), 0);
}

TEST(PathEffects, SoftBorderOfTenAndThreeTenthsIsSevenRingsAndACoreOfSix)
{
    AlphaCanvas canvas(400, 400);
    const TGPGraphicsPath line = effectLine(20, 2, 38);
    DrawPathSoftBorder(&canvas.g, &line, Black, 10, 0.3f, true);
    // Core 6 wide (3 each side), rings 6, 8, .., 18 wide at alpha 255 div 7 = 36.
    EXPECT_EQ(canvas.alpha(200, 225), 255);
    EXPECT_NEAR(canvas.alpha(200, 235), stackedAlpha(36, 6), 3);
    EXPECT_NEAR(canvas.alpha(200, 265), stackedAlpha(36, 3), 3);
    EXPECT_NEAR(canvas.alpha(200, 285), 36, 2);
    EXPECT_EQ(canvas.alpha(200, 295), 0);

    // The glowing outline: Steps rings from Width on, then the outline itself in its own colour.
    AlphaCanvas outline(400, 400);
    DrawPathGlowOutline(&outline.g, &line, Red, 0x96000000, 4, 3, false);
    outline.g.endPainting();
    EXPECT_TRUE(near(fwktest::pixel(outline.bitmap, 200, 215), Red, 2));
    EXPECT_NEAR(outline.alpha(200, 225), stackedAlpha(50, 2), 3);
    EXPECT_NEAR(outline.alpha(200, 235), 50, 2);
    EXPECT_EQ(outline.alpha(200, 245), 0);
}

TEST(PathEffects, DoubleOutlineShowsBothWidthsBeyondTheEdge)
{
    AlphaCanvas canvas(400, 400);
    const TGPGraphicsPath line = effectLine(20, 2, 38);
    DrawPathOutline(&canvas.g, &line, Red, Blue, 2, 3, true);
    canvas.g.endPainting();
    EXPECT_TRUE(near(fwktest::pixel(canvas.bitmap, 200, 215), Red, 2));
    EXPECT_TRUE(near(fwktest::pixel(canvas.bitmap, 200, 235), Blue, 2));
    EXPECT_EQ(canvas.alpha(200, 255), 0);
}

TEST(PathEffects, SoftExtrusionOfFourFadesOutWithDistance)
{
    // Unit squares stepped one unit diagonally do not overlap, so each copy shows its own alpha.
    const TGPGraphicsPath square = effectSquare();
    AlphaCanvas soft(200, 200);
    DrawPathExtrude(&soft.g, &square, Black, 4, true, sdBottomRight);
    const int expected[] = {0, 255, 192, 128, 64, 0};
    for (int k = 0; k <= 5; ++k)
        EXPECT_NEAR(soft.alpha(55 + 10 * k, 55 + 10 * k), expected[k], 1) << "offset " << k;

    AlphaCanvas plain(200, 200);
    DrawPathExtrude(&plain.g, &square, Black, 3, false, sdTopRight);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(plain.alpha(55 + 10 * k, 55 - 10 * k), 255) << "offset " << k;
    EXPECT_EQ(plain.alpha(55, 55), 0);
    EXPECT_EQ(plain.alpha(95, 15), 0);

    // Depths of 0 or less, or absurdly large, draw nothing.
    AlphaCanvas none(200, 200);
    for (float depth : {0.0f, -2.0f, 1e9f, INFINITY})
        DrawPathExtrude(&none.g, &square, Black, depth, false, sdBottomLeft);
    EXPECT_EQ(none.alpha(45, 65), 0);
}

TEST(PathEffects, SteppedShadowGrowsDenserTowardsTheShape)
{
    const TGPGraphicsPath square = effectSquare();
    AlphaCanvas soft(200, 200);
    DrawPathShadow(&soft.g, &square, 3, 3, true, Black);
    EXPECT_NEAR(soft.alpha(85, 85), 32, 1);
    EXPECT_NEAR(soft.alpha(75, 75), 64, 1);
    EXPECT_NEAR(soft.alpha(65, 65), 96, 1);
    EXPECT_EQ(soft.alpha(55, 55), 0);

    AlphaCanvas none(200, 200);
    DrawPathShadow(&none.g, &square, 0, 4, true, Black);
    for (int y = 55; y <= 95; y += 10)
        EXPECT_EQ(none.alpha(55, y), 0);

    // Plain: one copy at alpha 96 whatever the colour's own alpha.
    AlphaCanvas plain(200, 200);
    DrawPathShadow(&plain.g, &square, -2, 1, false, 0x20FF0000);
    EXPECT_NEAR(plain.alpha(35, 65), 96, 1);
    EXPECT_EQ(plain.alpha(55, 55), 0);
}

TEST(PathEffects, DropShadowStaysOutsideTheShape)
{
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF(10, 10, 20, 20));
    for (bool softShadow : {false, true}) {
        SCOPED_TRACE(softShadow);
        AlphaCanvas canvas(60, 60, 1);
        DrawPathDropShadow(&canvas.g, &square, 0, 5, Black, sdBottomRight, softShadow);
        EXPECT_EQ(canvas.alpha(20, 20), 0);   // under the shape
        EXPECT_GT(canvas.alpha(32, 22), 100); // beside it
        if (softShadow) {
            EXPECT_GT(canvas.alpha(37, 37), 0); // blurred past the shadow's edge
            EXPECT_LT(canvas.alpha(32, 22), 250);
        } else {
            EXPECT_EQ(canvas.alpha(32, 32), 255);
            EXPECT_EQ(canvas.alpha(29, 29), 255); // the shape's outer unit is not kept clear
            EXPECT_EQ(canvas.alpha(37, 37), 0);
        }
    }
    // The clip is the caller's again afterwards.
    AlphaCanvas after(60, 60, 1);
    DrawPathDropShadow(&after.g, &square, 0, 5, Black, sdTopLeft, false);
    TGPSolidBrush red(Red);
    after.g.FillRectangle(&red, TGPRectF(15, 15, 5, 5));
    EXPECT_EQ(after.alpha(17, 17), 255);
}

TEST(PathEffects, OversizedBackgroundOfOuterContoursHasNoHoles)
{
    const TGPGraphicsPath o = effectText(QStringLiteral("O"));
    TGPRectF bounds;
    o.GetBounds(bounds);
    const int cx = int(bounds.X + bounds.Width / 2), cy = int(bounds.Y + bounds.Height / 2);
    for (bool outerOnly : {false, true}) {
        AlphaCanvas canvas(160, 160, 1);
        DrawPathOversized(&canvas.g, &o, Black, 2, true, outerOnly);
        EXPECT_EQ(canvas.alpha(cx, cy), outerOnly ? 255 : 0) << outerOnly;
    }
}

TEST(PathEffects, OuterSubpathsDropCountersAndKeepSeparateContours)
{
    // "O" keeps its outer contour; "i" keeps both its stem and its dot, which lie apart.
    const TGPGraphicsPath o = effectText(QStringLiteral("O"));
    ASSERT_EQ(figureCount(o), 2);
    TGPGraphicsPath outer;
    GetOuterSubpaths(nullptr, &o, &outer);
    ASSERT_EQ(figureCount(outer), 1);
    TGPRectF a, b;
    o.GetBounds(a);
    outer.GetBounds(b);
    EXPECT_NEAR(a.Width, b.Width, 0.01);
    EXPECT_NEAR(a.Height, b.Height, 0.01);

    const TGPGraphicsPath text = effectText(QStringLiteral("Oia"));
    GetOuterSubpaths(nullptr, &text, &outer);
    EXPECT_EQ(figureCount(outer), 4);
    // Whatever Dest held is gone.
    GetOuterSubpaths(nullptr, &o, &outer);
    EXPECT_EQ(figureCount(outer), 1);
}

TEST(PathEffects, RoundPlateWidensWithItsDestinationSoItsEndsAreNotCut)
{
    // Shape 200 x 80 about the centre, margins 10: m = 100, r = 50, q = 12.5 more on each side.
    Canvas canvas(400, 200);
    DrawBkgrShape(&canvas.g, TGPRectF(100, 60, 200, 80), TGPRectF(-100, -40, 200, 80), Blue, 10, 10, 0, sfRoundRect, 1);
    const QImage& image = canvas.image();
    auto blue = [&image](int x, int y) { return near(TARGB(image.pixel(x, y)), Blue, 40); };
    auto white = [&image](int x, int y) { return near(TARGB(image.pixel(x, y)), White, 40); };
    EXPECT_TRUE(blue(80, 100));
    EXPECT_TRUE(blue(319, 100));
    EXPECT_TRUE(white(75, 100));
    EXPECT_TRUE(white(324, 100));
    EXPECT_TRUE(blue(200, 52));
    EXPECT_TRUE(white(200, 47));
    EXPECT_TRUE(white(80, 52)); // rounded corner
}

TEST(PathEffects, PlateFormsAndSoftEdges)
{
    // Every form stays inside its grown destination and covers the centre.
    for (int form = sfRectangle; form <= sfRoundedSides; ++form) {
        SCOPED_TRACE(form);
        Canvas canvas(400, 200);
        DrawBkgrShape(&canvas.g, TGPRectF(120, 70, 160, 60), TGPRectF(-80, -30, 160, 60), Red, 5, 5,
                      form == sfHexagon ? 10 : 0, TGPBkgrShapeForm(form), 0.5f);
        const QImage& image = canvas.image();
        EXPECT_FALSE(near(TARGB(image.pixel(200, 100)), White, 30));
        EXPECT_TRUE(near(TARGB(image.pixel(200, 30)), White, 3));
        EXPECT_TRUE(near(TARGB(image.pixel(20, 100)), White, 3));
    }

    // The soft edge: 90 % opacity in the middle, fading to nothing at the edge.
    AlphaCanvas soft(120, 120, 1);
    TGPGraphicsPath rect;
    rect.AddRectangle(TGPRectF(10, 10, 100, 100));
    FillPathSoftEdge(&soft.g, &rect, Black, 30);
    EXPECT_NEAR(soft.alpha(60, 60), 230, 4);
    EXPECT_LT(soft.alpha(11, 60), 40);
    EXPECT_GT(soft.alpha(30, 60), soft.alpha(15, 60));
    // An even band: a corner fades as its sides do, with nothing reaching out past the shape.
    for (int depth : {2, 5, 9, 13}) {
        SCOPED_TRACE(depth);
        EXPECT_NEAR(soft.alpha(10 + depth, 10 + depth), soft.alpha(10 + depth, 60), 12);
        EXPECT_NEAR(soft.alpha(109 - depth, 109 - depth), soft.alpha(109 - depth, 60), 12);
    }
    EXPECT_EQ(soft.alpha(9, 9), 0);
    EXPECT_EQ(soft.alpha(110, 110), 0);
}

TEST(PathEffects, LeafSpansItsRectAndTurnsAboutTheCentre)
{
    TGPGraphicsPath leaf;
    AddLeafPath(TGPRectF(0, 0, 30, 60), TGPPointF(15, 30), 0, &leaf);
    ASSERT_EQ(leaf.GetPointCount(), 7);
    EXPECT_EQ(leaf.Points()[0].X, 15);
    EXPECT_EQ(leaf.Points()[0].Y, 0);
    EXPECT_EQ(leaf.Points()[3].Y, 60);
    EXPECT_TRUE(leaf.Types()[6] & PathPointTypeCloseSubpath);

    TGPGraphicsPath turned;
    const double angle = std::numbers::pi / 3;
    AddLeafPath(TGPRectF(0, 0, 30, 60), TGPPointF(15, 30), angle, &turned);
    for (int i = 0; i < 7; ++i) {
        const TGPPointF expected = RotatePointF(TGPPointF(15, 30), leaf.Points()[size_t(i)], angle);
        EXPECT_NEAR(turned.Points()[size_t(i)].X, expected.X, 1e-3);
        EXPECT_NEAR(turned.Points()[size_t(i)].Y, expected.Y, 1e-3);
    }
}

TEST(PathEffects, StartUpInstallsTheSoftBorderForTheTextEngine)
{
    InstallTextPathEffects();
    ASSERT_NE(TextPathEffects(), nullptr);
    Canvas canvas(100, 60);
    const TGPGraphicsPath line = effectLine(30, 10, 90);
    TextPathEffects()->DrawPathSoftBorder(&canvas.g, &line, Black, 10, 0.3f, true);
    EXPECT_TRUE(near(canvas.at(50, 30), Black, 3));
    EXPECT_TRUE(near(canvas.at(50, 45), White, 3));
}

// A sheet of every effect for a person to look at.
TEST(PathEffects, SheetOfEveryEffect)
{
    QImage image(900, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        TMyGraphics g(&image, false, true);
        PaintEffectsSheet(&g);
    }
    EXPECT_TRUE(fwktest::savePng(image, QStringLiteral("patheffects.png")));
    // Nothing is cut by the sheet's edge: its outermost rows and columns stay white.
    for (int x = 0; x < image.width(); ++x) {
        EXPECT_EQ(image.pixel(x, 0), qRgb(255, 255, 255)) << x;
        EXPECT_EQ(image.pixel(x, image.height() - 1), qRgb(255, 255, 255)) << x;
    }
    for (int y = 0; y < image.height(); ++y) {
        EXPECT_EQ(image.pixel(0, y), qRgb(255, 255, 255)) << y;
        EXPECT_EQ(image.pixel(image.width() - 1, y), qRgb(255, 255, 255)) << y;
    }
}
