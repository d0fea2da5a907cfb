// Tests of the program's drawing surface: unit factor, modes, transforms, bitmaps, image drawing, rounded rectangles.
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "platform/printer.h"

#include "tests/common/canvas.h"
#include "tests/platform/fake_printer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QDir>
#include <QFileInfo>

#include <numbers>
#include <thread>

using fwktest::pixel;

namespace {

// A white-background bitmap with a red square in the middle.
std::unique_ptr<TGPBitmap> redOnWhite()
{
    // The square covers pixels 5 to 14 both ways. The tests below rely on this: (1, 1) is white
    // and (10, 10) is red.
    auto b = std::make_unique<TGPBitmap>(20, 20);
    TGPGraphics g(b.get());
    g.Clear(0xFFFFFFFF);
    TGPSolidBrush red(0xFFFF0000);
    g.FillRectangle(&red, 5, 5, 10, 10);
    return b;
}

// The screen density is global state, so the destructor puts it back even when a test leaves
// early. It restores 96 and not the previous value, so nested instances would not return to the
// outer one.
struct ScreenDpi {
    explicit ScreenDpi(int dpi) { SetScreenPixelsPerInch(dpi); }
    ~ScreenDpi() { SetScreenPixelsPerInch(96); }
};

} // namespace

TEST(MyGraphics, FaktorFollowsTheDeviceResolution)
{
    QImage img(10, 10, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics screen(&img, false, false);
    // 25.4 mm per inch divided by 96 dpi: the size of one screen pixel in millimetres.
    EXPECT_EQ(screen.Faktor(), 0.26458332f);
    EXPECT_EQ(screen.GetPageUnit(), UnitMillimeter);
    EXPECT_EQ(screen.GetPageScale(), screen.Faktor());
    EXPECT_EQ(screen.GetSmoothingMode(), SmoothingModeAntiAlias);
    EXPECT_EQ(screen.GetTextRenderingHint(), TextRenderingHintAntiAlias);

    TMyGraphics pixels(&img, false, true);
    EXPECT_EQ(pixels.GetPageUnit(), UnitPixel);
    EXPECT_EQ(pixels.GetPageScale(), 1.0f);

    fakeprinter::TFakeQueue laser = fakeprinter::Queue(QStringLiteral("Laser"));
    // A coarse resolution far from 96, so a factor taken from the screen by mistake would be
    // noticed: 25.4 / 60 is about 0.423.
    laser.DpiX = laser.DpiY = 60;
    fakeprinter::TFakePrinter fake = fakeprinter::MakePrinter({laser}, laser.Name);
    fake.Printer->BeginDoc();
    {
        // The inner block ends the painting before EndDoc closes the document.
        TMyGraphics printer(fake.Printer.get(), false);
        EXPECT_EQ(printer.Faktor(), float(25.4 / 60));
        EXPECT_EQ(printer.GetPageUnit(), UnitMillimeter);
        EXPECT_EQ(printer.GetDpiX(), 60.0f);
    }
    fake.Printer->EndDoc();

    TGPBitmap bitmap(4, 4);
    TMyGraphics onImage(&bitmap);
    EXPECT_EQ(onImage.GetPageUnit(), UnitPixel);
    EXPECT_EQ(onImage.GetSmoothingMode(), SmoothingModeDefault);
}

TEST(MyGraphics, MillimetreModeMakesOneWorldUnitOneScreenPixel)
{
    QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics g(&img, true, false);
    EXPECT_EQ(img.pixel(39, 39), 0xFFFFFFFFu); // DoClear: opaque white
    TGPSolidBrush red(0xFFFF0000);
    // Twenty units of 0.26458 mm are 5.29 mm, which is 20 pixels at 96 dpi. The probes at 18 and
    // 22 keep clear of the antialiased edge.
    g.FillRectangle(&red, 0, 0, 20, 20);
    // Painting has to end before the pixels of the image are read.
    g.endPainting();
    EXPECT_EQ(img.pixel(18, 18), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(22, 18), 0xFFFFFFFFu);
}

TEST(MyGraphics, CreatedBitmapsCoverTheLayoutSizeAtTheScreenDensity)
{
    QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
    {
        TMyGraphics g(&img, false, false);
        // The size is in tenths of a millimetre: 100 is 10 mm, or 37.8 pixels at 96 dpi, and 50
        // gives 18.9, rounded up to 19.
        std::unique_ptr<TGPBitmap> b(g.CreateBitmap(100, 50));
        EXPECT_EQ(b->GetWidth(), 38u); // 37.8 rounded up
        EXPECT_EQ(b->GetHeight(), 19u);
        EXPECT_EQ(pixel(*b, 0, 0), 0u);
    }
    {
        // At 254 dpi a pixel is exactly a tenth of a millimetre, so the layout size comes back
        // unchanged. The density is set before the graphics is created.
        ScreenDpi dpi(254);
        TMyGraphics g(&img, false, false);
        std::unique_ptr<TGPBitmap> b(g.CreateBitmap(100, 50));
        EXPECT_EQ(b->GetWidth(), 100u);
        EXPECT_EQ(b->GetHeight(), 50u);
    }
    TMyGraphics px(&img, false, true);
    // In pixel mode no density is applied; fractions are just rounded up, 10.2 to 11 and 3.5 to 4.
    std::unique_ptr<TGPBitmap> b(px.CreateBitmap(10.2f, 3.5f));
    EXPECT_EQ(b->GetWidth(), 11u);
    EXPECT_EQ(b->GetHeight(), 4u);
}

TEST(MyGraphics, RotationHelpersTurnAboutTheGivenPoint)
{
    TGPBitmap bitmap(4, 4);
    TMyGraphics g(&bitmap);
    g.TranslateTransform(3, 4);
    TGPMatrix before;
    g.GetTransform(&before);
    // An angle of 0 must leave the translation made before it as it is.
    g.RotateDeg(TGPPointF(10, 10), 0);
    TGPMatrix after;
    g.GetTransform(&after);
    EXPECT_TRUE(before.Equals(after));

    g.ResetTransform();
    g.RotateRad(TGPPointF(10, 10), std::numbers::pi / 2);
    // The point lies ten units to the right of the centre. As y runs downwards, a clockwise
    // quarter turn moves it ten units below the centre, to (10, 20).
    TGPPointF p(20, 10);
    g.TransformPoints(CoordinateSpacePage, CoordinateSpaceWorld, &p, 1);
    EXPECT_NEAR(p.X, 10, 1e-4); // turned a quarter clockwise about (10, 10)
    EXPECT_NEAR(p.Y, 20, 1e-4);

    // The angles include a negative one and one beyond 90 degrees, where the cosine is negative.
    // NoRotation must take out the turn but keep the shift, hence the 7 in element 4.
    for (float angle : {30.0f, -75.0f, 150.0f}) {
        g.ResetTransform();
        g.TranslateTransform(7, 9);
        g.RotateTransform(angle);
        g.NoRotation();
        TGPMatrix m;
        g.GetTransform(&m);
        float e[6];
        m.GetElements(e);
        EXPECT_NEAR(e[0], 1, 1e-5) << angle;
        EXPECT_NEAR(e[1], 0, 1e-5) << angle;
        EXPECT_NEAR(e[4], 7, 1e-4) << angle;
    }

    g.ResetTransform();
    TGPMatrix shift;
    shift.Translate(5, 0);
    g.MultiplyMatrix(&shift, MatrixOrderAppend);
    // The region spans 1.5 to 11.5 across and 2 to 5.2 down, and the result is rounded outwards to
    // whole numbers. The shift of 5 does not show up in it, so the rectangle is in world
    // coordinates.
    TGPRegion region(TGPRectF(1.5f, 2, 10, 3.2f));
    EXPECT_EQ(g.GetRegionRect(&region), Rect(1, 2, 12, 6));
}

TEST(MyGraphics, PlainTransparentAndGreyImageDrawing)
{
    auto src = redOnWhite();
    const QImage original = src->toStraightImage();

    // The target is blue, so a corner of 0xFF0000FF means that the white was left out. In the last
    // case grey is combined with transparency, and the expected corner is white: the white is then
    // not left out.
    struct Case {
        const char* name;
        bool transparent, gray, wms;
        TARGB corner; // where the source is white
        bool centreGrey;
    } cases[] = {
        {"plain", false, false, false, 0xFFFFFFFF, false},
        {"transparent", true, false, false, 0xFF0000FF, false},
        {"transparent wms", true, false, true, 0xFF0000FF, false},
        {"grey", false, true, false, 0xFFFFFFFF, true},
        {"grey transparent wms", true, true, true, 0xFFFFFFFF, true},
    };
    for (const Case& c : cases) {
        TGPBitmap target(20, 20);
        TMyGraphics g(&target);
        g.Clear(0xFF0000FF);
        g.SetInterpolationMode(InterpolationModeNearestNeighbor);
        EXPECT_EQ(g.DrawImage(src.get(), TGPRectF(0, 0, 20, 20), c.transparent, c.gray, c.wms), Ok) << c.name;
        EXPECT_EQ(pixel(target, 1, 1), c.corner) << c.name;
        const TARGB centre = pixel(target, 10, 10);
        if (c.centreGrey) {
            EXPECT_EQ(ARGBRed(centre), ARGBGreen(centre)) << c.name;
            EXPECT_EQ(ARGBGreen(centre), ARGBBlue(centre)) << c.name;
            // Pure red weighs about 0.3 in the grey value: 0.3 * 255 = 76.5, with one step allowed
            // for rounding.
            EXPECT_NEAR(ARGBRed(centre), 77, 1) << c.name;
        } else {
            EXPECT_EQ(centre, 0xFFFF0000u) << c.name;
        }
        // The caller's bitmap is never changed, not even by transparency without WMS.
        EXPECT_EQ(src->toStraightImage(), original) << c.name;
    }
    TGPBitmap target(4, 4);
    TMyGraphics g(&target);
    // Both overloads must report a missing image through their status.
    EXPECT_EQ(g.DrawImage(nullptr, TGPRectF(0, 0, 1, 1), false, false, false), InvalidParameter);
    EXPECT_EQ(g.DrawImage(nullptr, TGPRectF(0, 0, 1, 1), TGPRectF(0, 0, 1, 1), UnitPixel, true, false, false),
              InvalidParameter);
}

TEST(MyGraphics, GreyDrawingKeepsAlpha)
{
    TGPBitmap src(2, 1);
    src.SetPixel(0, 0, 0x00FF0000); // transparent red must stay invisible
    src.SetPixel(1, 0, 0x8000FF00);
    TGPBitmap target(2, 1);
    TMyGraphics g(&target);
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    g.DrawImage(&src, TGPRectF(0, 0, 2, 1), TGPRectF(0, 0, 2, 1), UnitPixel, false, true, false);
    EXPECT_EQ(ARGBAlpha(pixel(target, 0, 0)), 0);
    const TARGB half = pixel(target, 1, 0);
    // The grey conversion changes colour channels but not opacity; a difference of one step is
    // allowed for rounding.
    EXPECT_NEAR(ARGBAlpha(half), 0x80, 1);
    EXPECT_NEAR(ARGBRed(half), ARGBGreen(half), 1);
    EXPECT_NEAR(ARGBGreen(half), ARGBBlue(half), 1);
}

TEST(MyGraphics, DrawImageWithSourceRectangleAndIntegerForm)
{
    auto src = redOnWhite();
    TGPBitmap target(20, 20);
    TMyGraphics g(&target);
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    // The source rectangle is exactly the red square, so its enlargement fills the target and even
    // (1, 1), white in the source, turns red.
    g.DrawImage(src.get(), TGPRectF(0, 0, 20, 20), TGPRectF(5, 5, 10, 10), UnitPixel, false, false, false);
    EXPECT_EQ(pixel(target, 1, 1), 0xFFFF0000u);

    TGPBitmap grey(20, 20);
    TMyGraphics gg(&grey);
    gg.SetInterpolationMode(InterpolationModeNearestNeighbor);
    // The last argument asks for grey: the red centre loses its colour while white stays white.
    gg.DrawImage(src.get(), Rect(0, 0, 20, 20), true);
    const TARGB c = pixel(grey, 10, 10);
    EXPECT_EQ(ARGBRed(c), ARGBBlue(c));
    EXPECT_EQ(pixel(grey, 1, 1), 0xFFFFFFFFu);
}

TEST(MyGraphics, PaintImageFitsAndReturnsTheTarget)
{
    TGPBitmap image(200, 100);
    TGPBitmap target(100, 100);
    TMyGraphics g(&target);
    // The image is twice as wide as high. Fitted to a width of 100 it is 50 high, and the 50 left
    // over are split evenly, so it starts at y = 25.
    const TGPRectF used = g.PaintImage(&image, TGPRectF(0, 0, 100, 100));
    EXPECT_EQ(used, TGPRectF(0, 25, 100, 50));
    EXPECT_EQ(g.DrawScaledImage(&image, Rect(0, 0, 100, 100)), Ok);
}

TEST(MyGraphics, DrawPathAtAnOffsetLeavesThePathAlone)
{
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF(0, 0, 4, 4));
    const auto points = path.Points();
    TGPBitmap target(20, 20);
    TMyGraphics g(&target);
    TGPSolidBrush red(0xFFFF0000);
    // The square from 0 to 4 lands between (10, 5) and (14, 9). The probe at (12, 7) is its
    // middle, and (2, 2) is where it would lie without the offset.
    g.FillPath(&red, &path, TGPPointF(10, 5));
    TGPPen pen(0xFF0000FF, 1);
    g.DrawPath(&pen, &path, TGPPointF(10, 5));
    EXPECT_EQ(path.Points(), points);
    EXPECT_EQ(pixel(target, 12, 7), 0xFFFF0000u);
    EXPECT_EQ(pixel(target, 2, 2), 0u);
}

TEST(MyGraphics, RoundedRectanglesCutTheirCornersAndStopAtABadArc)
{
    TGPBitmap target(100, 100);
    TMyGraphics g(&target);
    TGPSolidBrush red(0xFFFF0000);
    // (12, 12) is inside the box but beyond the arc. (12, 50) has the same x on the straight part
    // of the edge and must be filled.
    g.FillRoundedRect(&red, 10, 10, 80, 80, 20, 20);
    EXPECT_EQ(pixel(target, 50, 50), 0xFFFF0000u);
    EXPECT_EQ(pixel(target, 12, 12), 0u); // corner cut off
    EXPECT_EQ(pixel(target, 12, 50), 0xFFFF0000u);

    TGPBitmap t2(100, 100);
    TMyGraphics g2(&t2);
    // Rect takes right and bottom edges, so 10 to 90 is the same area as the 80 by 80 box above.
    g2.FillRoundRect(&red, Rect(10, 10, 90, 90), 20, 20);
    EXPECT_EQ(pixel(t2, 50, 50), 0xFFFF0000u);
    EXPECT_EQ(pixel(t2, 12, 12), 0u);

    TGPPen pen(0xFF0000FF, 2);
    TGPBitmap t3(100, 100);
    TMyGraphics g3(&t3);
    // Starting at 90 with a size of -80, the box reaches back to 10, so the probes test the top
    // and right edges. The float literals select the floating-point form; the calls with plain
    // integers below reach the other one.
    EXPECT_EQ(g3.DrawRoundedRect(&pen, 90.0f, 90.0f, -80.0f, -80.0f, 10.0f, 10.0f), Ok); // negative size
    EXPECT_EQ(pixel(t3, 50, 10), 0xFF0000FFu);
    EXPECT_EQ(pixel(t3, 90, 50), 0xFF0000FFu);
    EXPECT_EQ(pixel(t3, 50, 50), 0u);

    // The integer form strokes piece by piece and stops at the first failing one: with a radius of 0
    // the first arc has no box.
    TGPBitmap t4(100, 100);
    TMyGraphics g4(&t4);
    EXPECT_EQ(g4.DrawRoundedRect(&pen, 10, 10, 80, 80, 0, 0), InvalidParameter);
    EXPECT_EQ(pixel(t4, 50, 10), 0xFF0000FFu); // the top line came first
    EXPECT_EQ(pixel(t4, 90, 50), 0u);          // the right line never came
    // The same bitmap is used again, so the right edge, empty a moment ago, shows that this call
    // got past the arcs.
    EXPECT_EQ(g4.DrawRoundedRect(&pen, 10, 10, 80, 80, 5, 5), Ok);
    EXPECT_EQ(pixel(t4, 90, 50), 0xFF0000FFu);
}

TEST(MyGraphics, IntegerRoundedRectHasNoSeamsWhereArcsMeetLines)
{
    TGPBitmap target(200, 140);
    TMyGraphics g(&target);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPPen pen(0xFF000000, 4);
    // The radii are 20 across and 30 down, which gives the joins below: the top line runs from 20
    // + 20 = 40 to 180 - 20 = 160, the sides from 20 + 30 = 50 to 120 - 30 = 90.
    EXPECT_EQ(g.DrawRoundedRect(&pen, 20, 20, 160, 100, 20, 30), Ok);
    // Where an arc meets a line on the middle of the stroke the pen covers the pixel fully, as anywhere else.
    const int joins[8][2] = {{40, 20}, {160, 20}, {180, 50}, {180, 90}, {160, 120}, {40, 120}, {20, 90}, {20, 50}};
    // A seam would show as an alpha below 255, because two antialiased ends meeting there each
    // cover just part of the pixel.
    for (const auto& j : joins)
        EXPECT_EQ(pixel(target, j[0], j[1]) >> 24, 255u) << j[0] << "," << j[1];
    EXPECT_EQ(pixel(target, 100, 70), 0u);
    EXPECT_EQ(pixel(target, 23, 23), 0u); // the rounded corner stays empty
}

TEST(MyGraphics, PrinterGraphicsPaintsIntoAPdf)
{
    TPrinter pdf;
    pdf.SetPrinterName(TPrinter::PdfPrinterName());
    pdf.SetScaling(cscMM10);
    const QString file = QString::fromUtf8(FWK_TEST_OUTPUT_DIR) + "/printer-graphics.pdf";
    // Removes the result of an earlier run, which would otherwise satisfy the size check at the
    // end.
    QFile::remove(file);
    QDir().mkpath(QString::fromUtf8(FWK_TEST_OUTPUT_DIR));
    pdf.SetOutputFileName(file);
    pdf.BeginDoc();
    {
        TMyGraphics g(&pdf, false);
        TGPPen pen(0xFF000000, 10);
        EXPECT_EQ(g.DrawRoundRect(&pen, TGPRectF(100, 100, 800, 400), 50, 50), Ok);
    }
    pdf.EndDoc();
    // Checked after EndDoc, once the document is complete. The size shows that something was
    // written, not what it looks like.
    EXPECT_GT(QFileInfo(file).size(), 100);
}

TEST(MyGraphics, BackgroundThreadPaintsWithItsOwnSharedObjects)
{
    // Both threads borrow the shared brush and pen at the same time, each setting its own colour.
    auto paint = [](TARGB color, TGPBitmap* target) {
        TMyGraphics g(target);
        for (int i = 0; i < 200; ++i) {
            // The colour is set anew in every pass. If the threads shared one brush, the other
            // thread could change it between this line and the fill, and its colour would appear
            // in the wrong bitmap; 200 passes make such an overlap likely.
            BlackBrush()->SetColor(color);
            SetSharedPen(color, 2, DashStyleSolid);
            g.FillRectangle(BlackBrush(), 0, 0, 20, 20);
            g.DrawLine(SharedPen(), 0, 30, 20, 30);
        }
    };
    TGPBitmap mainTarget(20, 40), workerTarget(20, 40);
    std::thread worker(paint, 0xFF00FF00, &workerTarget);
    paint(0xFFFF0000, &mainTarget);
    // The worker's bitmap may be read only after the thread has ended.
    worker.join();
    EXPECT_EQ(pixel(mainTarget, 10, 10), 0xFFFF0000u);
    EXPECT_EQ(pixel(mainTarget, 10, 30), 0xFFFF0000u);
    EXPECT_EQ(pixel(workerTarget, 10, 10), 0xFF00FF00u);
    EXPECT_EQ(pixel(workerTarget, 10, 30), 0xFF00FF00u);
    // The main thread's shared objects outlive this test, so they are set back to black and width
    // 1 for the tests that follow.
    BlackBrush()->SetColor(0xFF000000);
    SetSharedPen(0xFF000000, 1, DashStyleSolid);
}

TEST(MyGraphics, ABitmapFreedUnderAGraphicsEndsItsPainting)
{
    auto bitmap = std::make_unique<TGPBitmap>(10, 10);
    TMyGraphics g(bitmap.get());
    TGPSolidBrush red(0xFFFF0000);
    EXPECT_EQ(g.FillRectangle(&red, 0, 0, 5, 5), Ok);
    bitmap.reset();
    // The graphics still exists while its bitmap is gone. It has to report an error here instead
    // of painting into freed memory, and its destructor later runs in the same state.
    EXPECT_NE(g.FillRectangle(&red, 0, 0, 5, 5), Ok);
}
