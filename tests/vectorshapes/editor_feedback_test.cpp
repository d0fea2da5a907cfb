// Editor feedback drawn without a window: handles, selected parts with their control points, dragged
// points, move previews and the free-rotation preview.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlineunit.h"

#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <functional>

using namespace shapetest;

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Background = 0xFF303848;

QImage darkImage()
{
    QImage image(320, 200, QImage::Format_ARGB32);
    image.fill(Background);
    return image;
}

// An outline in the editor's units with one part of each kind: line, arc, cubic, curve.
TGPExtPolygon& addMixedOutline(TGPExtPolygons& set)
{
    set.Add(TGPRectF(40, 40, 120, 100));
    TGPExtPolygon& polygon = *set.Current();
    polygon.ChangePartTo(1, pptBezier3, 1);
    polygon.MoveCtrlPointTo(1, 0, 190, 90, 1);
    polygon.ChangePartTo(2, pptBezier4, 1);
    polygon.ChangePartTo(3, pptCurve, 1);
    polygon.AddCurvePoint(25, 90, 3, 1);
    return polygon;
}

} // namespace

// Pixels of a colour in the square of side 2 × reach + 1 about (x, y).
int countAround(const QImage& image, int x, int y, int reach, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    for (int j = y - reach; j <= y + reach; ++j)
        for (int i = x - reach; i <= x + reach; ++i)
            count += test(image.pixel(i, j));
    return count;
}

bool isWhite(QRgb c)
{
    return c == White;
}
bool isRed(QRgb c)
{
    return qRed(c) == 255 && qGreen(c) == 0 && qBlue(c) == 0;
}

TEST(EditorFeedback, SelectedPartsShowTheirPoints)
{
    TGPExtPolygons set;
    TGPExtPolygon& polygon = addMixedOutline(set);
    polygon.SetSelMode(esmSelEdit);
    QImage arcSelected = darkImage(), curveSelected = darkImage();
    {
        TGPGraphics graphics(&arcSelected);
        polygon.DrawPoints(graphics, 1, 1);
        polygon.DrawMovedPoint(graphics, 2, 150, 170, 1);
    }
    {
        TGPGraphics graphics(&curveSelected);
        polygon.DrawPoints(graphics, 3, 1);
    }
    fwktest::savePng(arcSelected, "outline-editor-arc-selected.png");
    fwktest::savePng(curveSelected, "outline-editor-curve-selected.png");
    // The arc's control point: a white circle of diameter 7; its start a filled square of side 5.
    EXPECT_EQ(arcSelected.pixel(190, 90), White);
    EXPECT_EQ(arcSelected.pixel(190, 88), White);
    EXPECT_EQ(arcSelected.pixel(161, 41), White);
    // Unselected parts show only the outline of a square of side 5 at their start.
    EXPECT_EQ(arcSelected.pixel(40, 40), Background);
    EXPECT_GT(countAround(arcSelected, 40, 40, 3, isWhite), 8);
    // The dragged point: red square of side 7 and the two neighbouring parts bent to it, in red.
    EXPECT_GT(countAround(arcSelected, 150, 170, 4, isRed), 12);
    EXPECT_EQ(countAround(curveSelected, 150, 170, 4, isRed), 0);
    // A selected curve shows its inner points.
    EXPECT_EQ(curveSelected.pixel(25, 90), White);
    EXPECT_NE(curveSelected.pixel(190, 90), White);
}

TEST(EditorFeedback, HandlesPreviewsAndRotation)
{
    TGPExtPolygons set;
    set.Add(TGPRectF(60, 50, 100, 80));
    TGPExtPolygon& polygon = *set.Current();
    polygon.SetSelMode(esmSelOne);
    QImage image = darkImage();
    {
        TGPGraphics graphics(&image);
        polygon.DrawPoints(graphics, -1, 1);
        polygon.StartMoveOrSize(0, 110, 90);
        polygon.Move(120, 0);
        polygon.DrawMoveOrSize(graphics, 1);
        polygon.RotateStart(200, 90);
        polygon.RotateMove(110, 160);
        polygon.DrawRotated(graphics);
    }
    fwktest::savePng(image, "outline-editor-handles.png");
    // Handle 6 (bottom right): white rim, black inside line, 3 units outside the bounds.
    const TGPRectF& handle = polygon.Anchors()[6];
    EXPECT_EQ(handle, TGPRectF(163, 133, 7, 7));
    EXPECT_EQ(image.pixel(163, 136), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(166, 136), Background);
    // The move preview, 120 units to the right, in red.
    EXPECT_EQ(qRed(image.pixel(230, 50)), 255);
    // The rotation preview: the outline turned 90° about the centre (110, 90), dashed white, so a
    // stretch of its new top edge at y = 40 shows white somewhere.
    int white = 0;
    for (int x = 70; x <= 150; ++x)
        white += image.pixel(x, 40) == White;
    EXPECT_GT(white, 5);
}
