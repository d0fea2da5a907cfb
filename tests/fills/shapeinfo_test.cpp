// Shape settings: the record, silver previews, turning, stamps with size and direction, the centre blend.
#include "fills/passepartout/shapeinfo.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

using namespace fillstest;

namespace shapeinfotest {

// Draws shapes onto small off-screen canvases and checks single pixels, and compares written
// records byte by byte. A test builds a TShapeInfo, often through redSquare and setColours, draws
// it, then probes the canvas's image. Draw comes in two forms: a rectangle with a grayscale flag,
// called on its own, and a stamp with size factor and direction, called between BeginDrawing and
// EndDrawing. The probe points follow from the shape's size and place, so they must change
// together.
TARGB at(const QImage& image, int x, int y)
{
    return TARGB(image.pixel(x, y));
}

// A plain red square of the given size, no line.
std::unique_ptr<TShapeInfo> redSquare(float size)
{
    auto shape = std::make_unique<TShapeInfo>();
    shape->SetShapeForm(esfRectangle);
    shape->SetWidth(size);
    shape->SetHeight(size);
    shape->Fill()->SetFillType(pftMultiColor);
    // The whole colour list is overwritten, since stamps step through it and a leftover colour
    // would show in a later stamp. The line is left alone: a new shape has it unused, as the
    // defaults test checks.
    for (int i = 0; i < shape->Fill()->ColorCount(); ++i)
        shape->Fill()->SetFillColors(i, Red);
    return shape;
}

// Replaces the list instead of adding to it, so the colours given end up as the whole list, in
// that order. The loop ends when DeleteColor has removed the last entry, so it needs a list that
// may become empty.
void setColours(TPatternFill* fill, std::initializer_list<TARGB> colours)
{
    fill->SetFillType(pftMultiColor);
    while (fill->ColorCount() > 0)
        fill->DeleteColor(0);
    for (TARGB c : colours)
        fill->AddColor(c);
}

class ShapeSettings : public ::testing::Test {
protected:
    CurrentVersion version;
};

TEST_F(ShapeSettings, DefaultsAndRecordRoundTrip)
{
    TShapeInfo shape;
    EXPECT_EQ(shape.ShapeForm(), esfKarteKaro1);
    EXPECT_TRUE(shape.Square());
    EXPECT_FALSE(shape.Line()->Used());
    EXPECT_EQ(shape.Fill()->BlendInfo().Fill(), bfToOuter);

    const QByteArray first = written([&](TWriter& w) { shape.Write(w); });
    std::unique_ptr<TShapeInfo> read;
    ASSERT_TRUE(readAll(first, [&](TReader& r) { read = std::make_unique<TShapeInfo>(r); }));
    EXPECT_EQ(written([&](TWriter& w) { read->Write(w); }), first);

    // A changed shape and its copy write the same.
    shape.SetShapeForm(esfPfeil02R);
    // The form and the line's use now differ from the defaults above, so a copy that fell back to
    // them would write other bytes.
    shape.SetAngle(30);
    shape.SetBlendCenter(true);
    shape.Line()->SetUsed(true);
    TShapeInfo copy(&shape);
    EXPECT_EQ(written([&](TWriter& w) { copy.Write(w); }), written([&](TWriter& w) { shape.Write(w); }));
    // The first six values lead the record: three floats of ten bytes and their kind, three Booleans.
    const QByteArray bytes = written([&](TWriter& w) { shape.Write(w); });
    // Each float takes 1 + 10 = 11 bytes, so three end at offset 33 and the Booleans are the
    // single bytes 33 to 35.
    EXPECT_EQ(bytes.mid(33, 3), fwktest::hex("09 09 08"));
}

TEST_F(ShapeSettings, GrayscaleIsSilverWithoutLine)
{
    auto shape = redSquare(100);
    shape->Line()->SetUsed(true);
    shape->Line()->SetColor(Blue);
    shape->Line()->SetWidth(8);
    Canvas canvas(200, 200);
    shape->Draw(&canvas.g, TGPRectF(50, 50, 100, 100), true);
    const QImage image = canvas.image();
    EXPECT_TRUE(near(at(image, 100, 100), 0xFFC0C0C0));
    // The line, 8 wide on the edge at x = 50, would cover 46 to 54. Silver at 52 and white at 46
    // show that neither half of it was drawn.
    EXPECT_TRUE(near(at(image, 52, 100), 0xFFC0C0C0));
    EXPECT_TRUE(near(at(image, 46, 100), White));

    // In colour the line is there.
    Canvas coloured(200, 200);
    shape->Draw(&coloured.g, TGPRectF(50, 50, 100, 100), false);
    EXPECT_TRUE(near(coloured.at(50, 100), Blue));
}

TEST_F(ShapeSettings, AngleTurnsAboutTheRectanglesCentre)
{
    auto shape = redSquare(0);
    shape->SetWidth(200);
    shape->SetHeight(100);
    shape->SetAngle(90);
    Canvas canvas(300, 300);
    shape->Draw(&canvas.g, TGPRectF(50, 100, 200, 100), false);
    const QImage image = canvas.image();
    fwktest::savePng(image, "shape_angle90.png");
    // Upright 100 × 200 about (150, 150).
    EXPECT_TRUE(near(at(image, 150, 150), Red));
    // Unturned, the shape would cover 50..250 by 100..200, leaving this point white and (60, 150)
    // red, so the pair shows that the turn took place.
    EXPECT_TRUE(near(at(image, 150, 60), Red));
    EXPECT_TRUE(near(at(image, 150, 240), Red));
    EXPECT_TRUE(near(at(image, 60, 150), White));
    EXPECT_TRUE(near(at(image, 240, 150), White));
    EXPECT_TRUE(near(at(image, 110, 150), Red));
    EXPECT_TRUE(near(at(image, 90, 150), White));
}

TEST_F(ShapeSettings, StampHalvesTheOutlineNotThePen)
{
    auto shape = redSquare(100);
    shape->Line()->SetUsed(true);
    shape->Line()->SetColor(Black);
    shape->Line()->SetWidth(10);
    Canvas canvas(200, 200);
    shape->BeginDrawing();
    // The rectangle gives the place, through its centre (100, 100); the size is the shape's own,
    // 100 × 0.5 = 50, not the rectangle's 20.
    shape->Draw(&canvas.g, TGPRectF(90, 90, 20, 20), 0.5f, 0);
    shape->EndDrawing();
    const QImage image = canvas.image();
    // A 50 × 50 square at 75..125 whose line of 10 runs from 70 to 80.
    EXPECT_TRUE(near(at(image, 100, 100), Red));
    // A pen halved to 5 would run from 72.5 to 77.5 and miss both 71 and 79.
    EXPECT_TRUE(near(at(image, 71, 100), Black));
    EXPECT_TRUE(near(at(image, 79, 100), Black));
    EXPECT_TRUE(near(at(image, 82, 100), Red));
    EXPECT_TRUE(near(at(image, 66, 100), White));
    EXPECT_TRUE(near(at(image, 100, 30), White));
}

TEST_F(ShapeSettings, DirectionTurnsTheStampAboutItsCentre)
{
    // A blend from one side to the other tells the two directions apart.
    TShapeInfo shape;
    shape.SetShapeForm(esfRectangle);
    shape.Fill()->BlendInfo() = TBlendInfo(bfVert, Red, Blue);
    shape.SetWidth(120);
    shape.SetHeight(80);
    auto stamped = [&](float direction) {
        Canvas canvas(200, 200);
        shape.BeginDrawing();
        shape.Draw(&canvas.g, TGPRectF(0, 0, 200, 200), 1, direction);
        shape.EndDrawing();
        return canvas.image();
    };
    const QImage ahead = stamped(0), back = stamped(180);
    fwktest::savePng(back, "shape_direction180.png");
    int asymmetric = 0, mismatched = 0;
    for (int y = 2; y < 198; y += 3) {
        for (int x = 2; x < 198; x += 3) {
            // Compares the first picture with its own half turn. Without enough differences here,
            // the second count would stay low even if the direction were ignored.
            asymmetric += near(at(ahead, x, y), at(ahead, 200 - x, 200 - y), 40) ? 0 : 1;
            mismatched += near(at(back, x, y), at(ahead, 200 - x, 200 - y), 40) ? 0 : 1;
        }
    }
    EXPECT_GT(asymmetric, 100);
    EXPECT_LT(mismatched, 20);
}

TEST_F(ShapeSettings, StampsRunThroughTheColourList)
{
    auto shape = redSquare(40);
    setColours(shape->Fill(), {Red, Blue});
    Canvas canvas(200, 100);
    // One bracket spans all three stamps, centred at x = 30, 90 and 150; the third has run past
    // the two colours and starts again with red.
    shape->BeginDrawing();
    for (int i = 0; i < 3; ++i)
        shape->Draw(&canvas.g, TGPRectF(30 + i * 60.0f, 50, 0, 0), 1, 0);
    shape->EndDrawing();
    const QImage image = canvas.image();
    EXPECT_TRUE(near(at(image, 30, 50), Red));
    EXPECT_TRUE(near(at(image, 90, 50), Blue));
    EXPECT_TRUE(near(at(image, 150, 50), Red));
}

TEST_F(ShapeSettings, CentreBlendRunsFromTheCentreUnlessReversed)
{
    struct Case {
        bool reverse;
        TARGB centre, edge;
    };
    for (const Case& c : {Case{false, Red, Blue}, Case{true, Blue, Red}}) {
        auto shape = redSquare(200);
        setColours(shape->Fill(), {Red, Blue});
        shape->SetBlendCenter(true);
        shape->SetBlendReverse(c.reverse);
        Canvas canvas(200, 200);
        shape->Draw(&canvas.g, TGPRectF(0, 0, 200, 200), false);
        const QImage image = canvas.image();
        fwktest::savePng(image, c.reverse ? "shape_blend_reverse.png" : "shape_blend.png");
        EXPECT_TRUE(near(at(image, 100, 100), c.centre, 30)) << c.reverse;
        // At x = 3 the blend is 97 of 100 pixels from the centre, not quite at its end, so the
        // colour is compared with a tolerance of 30.
        EXPECT_TRUE(near(at(image, 3, 100), c.edge, 30)) << c.reverse;
        EXPECT_TRUE(near(at(image, 100, 196), c.edge, 30)) << c.reverse;
        // Fitted to the picture, the shape covers its edge pixels on every side fully.
        for (const QPoint edge : {QPoint(0, 100), QPoint(100, 0), QPoint(199, 100), QPoint(100, 199), QPoint(0, 0)})
            EXPECT_TRUE(near(at(image, edge.x(), edge.y()), c.edge, 30))
                << c.reverse << " " << edge.x() << "," << edge.y();
    }
    // A blend of one colour fills in that colour.
    auto single = redSquare(200);
    setColours(single->Fill(), {Green});
    single->SetBlendCenter(true);
    Canvas canvas(200, 200);
    single->Draw(&canvas.g, TGPRectF(0, 0, 200, 200), false);
    const QImage image = canvas.image();
    EXPECT_TRUE(near(at(image, 100, 100), Green));
    EXPECT_TRUE(near(at(image, 5, 100), Green));
    EXPECT_TRUE(near(at(image, 150, 30), Green));
}

} // namespace shapeinfotest
