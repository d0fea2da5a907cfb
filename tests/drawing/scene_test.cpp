// A small scene renderer: writes pictures of shapes, dash styles, paths and image drawing for a person to look at,
// and checks what such a person would see.
#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "drawing/mygraphics.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fwktest;

namespace {

const NearColor near{8};

// A star of n points as a closed polygon.
void addStar(TGPGraphicsPath& path, float cx, float cy, float outer, float inner, int n = 5)
{
    std::vector<TGPPointF> pts;
    for (int i = 0; i < 2 * n; ++i) {
        const double a = -M_PI / 2 + i * M_PI / n;
        const float r = i % 2 ? inner : outer;
        pts.emplace_back(float(cx + r * std::cos(a)), float(cy + r * std::sin(a)));
    }
    path.AddPolygon(pts.data(), int(pts.size()));
}

} // namespace

TEST(Scene, RoundedRectanglesFillAndStrokeWithinTheirBounds)
{
    TGPBitmap b(400, 200);
    TMyGraphics g(&b);
    g.Clear(White);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPSolidBrush red(Red), blue(Blue);
    TGPPen pen(Black, 4);
    g.FillRoundedRect(&red, 20, 20, 160, 160, 30, 30);
    g.DrawRoundedRect(&pen, TGPRectF(20, 20, 160, 160), 30, 30);
    g.FillRoundRect(&blue, TGPRectF(220, 20, 160, 100), 50, 20);
    TGPExtPen dashed(Black, 3);
    dashed.SetExtDashStyle(edsDash31);
    g.DrawRoundRect(&dashed, TGPRectF(220, 20, 160, 100), 50, 20);
    g.DrawRoundedRect(&pen, 220, 140, 160, 40, 20, 20);
    fwktest::savePng(b.toStraightImage(), "scene-rounded-rects.png");

    EXPECT_TRUE(near(pixel(b, 100, 100), Red));
    EXPECT_TRUE(near(pixel(b, 24, 24), White)); // the rounded corner is empty
    EXPECT_TRUE(near(pixel(b, 20, 100), Black));
    EXPECT_TRUE(near(pixel(b, 300, 70), Blue));
    EXPECT_TRUE(near(pixel(b, 223, 23), White));
    EXPECT_TRUE(near(pixel(b, 300, 160), White));
    EXPECT_TRUE(near(pixel(b, 300, 180), Black));
}

TEST(Scene, AllDashStylesAndTheirInverseForms)
{
    const int rowHeight = 14, width = 420;
    TGPBitmap b(width, rowHeight * ExtDashStyleCount + 10);
    TMyGraphics g(&b);
    g.Clear(White);
    for (int s = 0; s < ExtDashStyleCount; ++s) {
        const float y = float(8 + s * rowHeight);
        TGPExtPen normal(Blue, 4), inverse(Red, 4);
        normal.SetExtDashStyle(TExtDashStyle(s));
        inverse.SetExtDashStyle(TExtDashStyle(s));
        inverse.SetInverseDash(true);
        g.DrawLine(&normal, 10, y, 200, y);
        g.DrawLine(&normal, 220, y, 410, y);
        g.DrawLine(&inverse, 220, y, 410, y); // both together: a line without gaps in two colours
    }
    fwktest::savePng(b.toStraightImage(), "scene-dash-styles.png");

    for (int s = 0; s < ExtDashStyleCount; ++s) {
        const int y = 8 + s * rowHeight;
        int gaps = 0, white = 0;
        for (int x = 222; x < 408; ++x)
            gaps += bool(near(pixel(b, x, y), White, 40));
        for (int x = 12; x < 198; ++x)
            white += bool(near(pixel(b, x, y), White, 40));
        EXPECT_LE(gaps, 2) << "style " << s;
        if (s == edsSolid)
            EXPECT_EQ(white, 0);
        else
            EXPECT_GT(white, 20) << "style " << s;
    }
}

TEST(Scene, StarsArcsAndRingsFillByTheirFillMode)
{
    TGPBitmap b(500, 260);
    TMyGraphics g(&b);
    g.Clear(White);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPSolidBrush red(Red), blue(Blue), green(Green);
    TGPPen black(Black, 2);

    TGPGraphicsPath star(FillModeWinding);
    addStar(star, 60, 60, 50, 20);
    g.FillPath(&red, &star);
    g.DrawPath(&black, &star);

    TGPGraphicsPath2 octagon;
    octagon.AddOctagon(130, 15, 100, 90);
    g.FillPath(&blue, &octagon);

    TGPGraphicsPath2 ton;
    ton.AddTon(250, 10, 60, 100);
    g.FillPath(&green, &ton);
    g.DrawPath(&black, &ton);

    TGPGraphicsPath2 oval;
    oval.AddOval(330, 20, 150, 80);
    g.DrawPath(&black, &oval);

    TGPGraphicsPath arcs;
    arcs.AddArc(20, 140, 100, 100, 0, 90);   // from the right, clockwise to the bottom
    arcs.AddArc(20, 140, 100, 100, 180, 45); // joined by a line
    TGPPen thick(Blue, 5);
    g.DrawPath(&thick, &arcs);

    const TGPPointF curvePts[5] = {{150, 240}, {190, 150}, {230, 230}, {270, 160}, {300, 200}};
    g.DrawCurve(&black, curvePts, 5);

    TGPGraphicsPath ring;
    ring.AddEllipse(330, 140, 100, 100);
    TGPGraphicsPath outer, inner;
    ExtractWidenedContour(&ring, &outer, 16, false);
    ExtractWidenedContour(&ring, &inner, 16, true);
    outer.AddPath(&inner, false);
    g.FillPath(&green, &outer); // alternate fill: a ring
    g.DrawPath(&black, &inner);
    fwktest::savePng(b.toStraightImage(), "scene-paths.png");

    EXPECT_TRUE(near(pixel(b, 60, 60), Red));    // star centre (winding)
    EXPECT_TRUE(near(pixel(b, 15, 100), White)); // between the star's arms
    EXPECT_TRUE(near(pixel(b, 180, 60), Blue));
    EXPECT_TRUE(near(pixel(b, 132, 17), White)); // octagon corner cut
    EXPECT_TRUE(near(pixel(b, 280, 60), Green));
    EXPECT_TRUE(near(pixel(b, 70, 240), Blue));   // bottom of the first arc
    EXPECT_TRUE(near(pixel(b, 380, 140), Green)); // the ring
    EXPECT_TRUE(near(pixel(b, 380, 190), White)); // its hole
}

TEST(Scene, ImagesDrawWholePartlyEnlargedAndThroughTransparency)
{
    // Source: a white sheet with a coloured target and a half-transparent bar.
    TGPBitmap src(80, 80);
    {
        TGPGraphics g(&src);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.Clear(White);
        TGPSolidBrush red(Red), blue(Blue), half(0x8020A040);
        g.FillEllipse(&red, 10, 10, 60, 60);
        g.FillEllipse(&blue, 30, 30, 20, 20);
        g.FillRectangle(&half, 0, 60, 80, 15);
    }
    const QImage before = src.toStraightImage();

    TGPBitmap b(520, 120);
    TMyGraphics g(&b);
    g.Clear(0xFFFFE080); // a yellow background shows transparency
    struct Variant {
        bool transparent, gray, wms;
    } variants[] = {
        {false, false, false}, {true, false, false}, {true, false, true}, {false, true, false}, {true, true, true}};
    for (int i = 0; i < 5; ++i)
        g.DrawImage(&src, TGPRectF(float(10 + i * 100), 10, 90, 90), variants[i].transparent, variants[i].gray,
                    variants[i].wms);
    // Part of the source, enlarged.
    TGPBitmap part(200, 100);
    {
        TMyGraphics pg(&part);
        pg.Clear(White);
        pg.DrawImage(&src, TGPRectF(0, 0, 200, 100), TGPRectF(10, 30, 60, 30), UnitPixel, false, true, false);
    }
    fwktest::savePng(b.toStraightImage(), "scene-images.png");
    fwktest::savePng(part.toStraightImage(), "scene-image-part.png");

    EXPECT_EQ(src.toStraightImage(), before); // never changed by drawing
    const int corner = 14;
    EXPECT_TRUE(near(pixel(b, 10 + corner, corner), White));       // plain: white drawn
    EXPECT_TRUE(near(pixel(b, 110 + corner, corner), 0xFFFFE080)); // transparent: background shows
    EXPECT_TRUE(near(pixel(b, 210 + corner, corner), 0xFFFFE080));
    EXPECT_TRUE(near(pixel(b, 410 + corner, corner), White)); // grey with WMS: white drawn
    // Drawn transparent, the circle's anti-aliased rim blends into the background: no pixel above the bar is paler
    // than both the red and the yellow (as red blended with the keyed white would be).
    for (int i : {1, 2}) {
        int pale = 0;
        for (int y = 10; y < 64; ++y)
            for (int x = 10 + i * 100; x < 100 + i * 100; ++x) {
                const TARGB c = pixel(b, x, y);
                pale += ARGBRed(c) > 200 && (ARGBGreen(c) > 224 + 8 || ARGBBlue(c) > 128 + 8);
            }
        EXPECT_EQ(pale, 0) << i;
    }
    for (int i : {3, 4}) {
        const TARGB c = pixel(b, 10 + i * 100 + 25, 45); // on the red ring
        EXPECT_EQ(ARGBRed(c), ARGBGreen(c)) << i;
        EXPECT_EQ(ARGBGreen(c), ARGBBlue(c)) << i;
    }
    EXPECT_TRUE(near(pixel(b, 10 + 25, 45), Red, 30));
    const TARGB p = pixel(part, 100, 50);
    EXPECT_EQ(ARGBRed(p), ARGBBlue(p));
}
