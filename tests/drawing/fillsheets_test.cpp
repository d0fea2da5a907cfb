// Writes one picture of all blend kinds and one of all hatch styles for a person to look at.
#include "drawing/blendfill.h"
#include "drawing/gpblendfill.h"
#include "drawing/hatchfill.h"

#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// Indexed by the number of the hatch style, so the order must follow THatchStyle. The last entry
// captions the additional cell after the patterns, which is filled with one colour.
const char* const HatchNames[] = {
    "Horizontal",
    "Vertical",
    "ForwardDiagonal",
    "BackwardDiagonal",
    "Cross",
    "DiagonalCross",
    "05Percent",
    "10Percent",
    "20Percent",
    "25Percent",
    "30Percent",
    "40Percent",
    "50Percent",
    "60Percent",
    "70Percent",
    "75Percent",
    "80Percent",
    "90Percent",
    "LightDownwardDiagonal",
    "LightUpwardDiagonal",
    "DarkDownwardDiagonal",
    "DarkUpwardDiagonal",
    "WideDownwardDiagonal",
    "WideUpwardDiagonal",
    "LightVertical",
    "LightHorizontal",
    "NarrowVertical",
    "NarrowHorizontal",
    "DarkVertical",
    "DarkHorizontal",
    "DashedDownwardDiagonal",
    "DashedUpwardDiagonal",
    "DashedHorizontal",
    "DashedVertical",
    "SmallConfetti",
    "LargeConfetti",
    "ZigZag",
    "Wave",
    "DiagonalBrick",
    "HorizontalBrick",
    "Weave",
    "Plaid",
    "Divot",
    "DottedGrid",
    "DottedDiamond",
    "Shingle",
    "Trellis",
    "Sphere",
    "SmallGrid",
    "SmallCheckerBoard",
    "LargeCheckerBoard",
    "OutlinedDiamond",
    "SolidDiamond",
    "(einfarbig)",
};

} // namespace

// Each kind twice: painted with gradient brushes (left) and in solid bands (right).
TEST(FillSheets, EveryBlendKindLooksAlikeWithBrushesAndBands)
{
    // A cell holds two samples side by side: 10 + 110 + 10 + 110 = 240 of its 250 pixels, with the
    // caption in the 22 pixels above them.
    constexpr int Columns = 4, CellW = 250, CellH = 100, SampleW = 110, SampleH = 70;
    // Rounds up so that a partly filled last row still gets its space: five kinds in four columns
    // would need (5 + 3) / 4 = 2 rows.
    const int rows = (BlendFillTypeCount + Columns - 1) / Columns;
    TGPBitmap sheet(Columns * CellW, rows * CellH);
    {
        TGPGraphics g(&sheet);
        g.SetPageUnit(UnitPixel);
        g.Clear(0xFFFFFFFF);
        for (int k = 0; k < BlendFillTypeCount; ++k) {
            const float x = float(k % Columns * CellW + 10), y = float(k / Columns * CellH + 22);
            FillRectBlend(&g, TGPRectF(x, y, SampleW, SampleH), 0xFFFFD700, 0xFF1040C0, TBlendFillType(k));
        }
        // The painter belongs to the graphics object, so its state is saved and put back. Without
        // a transform, captions and bands are placed in plain pixels of the sheet.
        QPainter& p = g.painter();
        p.save();
        p.resetTransform();
        for (int k = 0; k < BlendFillTypeCount; ++k) {
            const int x = k % Columns * CellW + 10, y = k / Columns * CellH;
            p.setPen(Qt::black);
            p.drawText(QRect(x, y + 2, CellW - 20, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(k) + QStringLiteral(": ") + BlendFillCaptions()[k]);
            const TRect r = Rect(x + SampleW + 10, y + 22, x + 2 * SampleW + 10, y + 22 + SampleH);
            // These are the same two colours as in the brush pass, but written with blue in the
            // high byte and red in the low one, and without alpha: 0x00D7FF is the gold 0xFFD700.
            BlendFillRectGDI(p, r, r, 0x00D7FF, 0xC04010, TBlendFillType(k), 24, 2);
        }
        p.restore();
    }
    const QImage image = sheet.toStraightImage();
    ASSERT_TRUE(fwktest::savePng(image, QStringLiteral("fill-sheet-blends.png")));
    // The first kind is the first colour alone, in both painters.
    EXPECT_EQ(image.pixel(60, 50), qRgb(0xFF, 0xD7, 0x00));
    // The right sample starts SampleW + 10 = 120 pixels after the left one, so x 180 is the
    // matching point inside it.
    EXPECT_EQ(image.pixel(60 + SampleW + 10, 50), qRgb(0xFF, 0xD7, 0x00));
}

// Every style at its true size and, below it, four times enlarged.
TEST(FillSheets, EveryHatchStyleSitsOnTheDeviceGridAtAnySize)
{
    constexpr int Columns = 6, CellW = 190, CellH = 110;
    // One cell more than there are patterns, for the plain fill that comes after the last style.
    const int count = HatchStyleTotal + 1;
    const int rows = (count + Columns - 1) / Columns;
    TGPBitmap sheet(Columns * CellW, rows * CellH);
    {
        TGPGraphics g(&sheet);
        g.SetPageUnit(UnitPixel);
        g.Clear(0xFFFFFFFF);
        for (int s = 0; s < count; ++s) {
            const int x = s % Columns * CellW + 8, y = s / Columns * CellH + 20;
            HatchFillRect(&g, TGPRectF(float(x), float(y), 40, 80), THatchStyle(s), 0xFF202080, 0xFFF0E68C, false,
                          false);
        }
        QPainter& p = g.painter();
        p.save();
        p.resetTransform();
        for (int s = 0; s < count; ++s) {
            const int x = s % Columns * CellW + 8, y = s / Columns * CellH;
            p.setPen(Qt::black);
            p.drawText(QRect(x, y + 2, CellW - 10, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(s) + QStringLiteral(" ") + QLatin1String(HatchNames[s]));
            // Two tiles across and two down, each pixel a 4 × 4 block, the pattern's grid marked at 8.
            const QImage tile = HatchTile(THatchStyle(std::min(s, 52)), 0xFF202080, 0xFFF0E68C);
            // Holds 2 × 2 tiles of 8 pixels, so that the joins between neighbouring tiles can be
            // seen too.
            QImage big(16, 16, QImage::Format_ARGB32);
            // The plain cell has no tile of its own and gets the foreground colour. The index
            // passed to HatchTile above is held to 52, the last pattern, so that this cell never
            // asks for a tile beyond it.
            if (s < HatchStyleTotal) {
                QPainter bp(&big);
                bp.fillRect(big.rect(), QBrush(tile));
            } else {
                big.fill(QColor(0x20, 0x20, 0x80));
            }
            // Smoothing would blur the enlargement from 16 to 64 pixels; without it each pattern
            // pixel keeps hard edges.
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.drawImage(QRect(x + 50, y + 20, 64, 64), big);
            p.setPen(QColor(255, 0, 0, 90));
            // 32 is one tile of 8 pixels at four times its size, so the frame outlines the first
            // repeat.
            p.drawRect(QRect(x + 50, y + 20, 32, 32));
        }
        p.restore();
    }
    const QImage image = sheet.toStraightImage();
    ASSERT_TRUE(fwktest::savePng(image, QStringLiteral("fill-sheet-hatches.png")));
    // Style 0 at (8, 20): its first row is foreground on the device grid.
    EXPECT_EQ(image.pixel(8, 24), qRgb(0x20, 0x20, 0x80));
    // The rectangle starts at y 20, but the foreground row is at 24, a multiple of 8, and the
    // background follows at 25. A pattern counted from the rectangle's own corner would have its
    // first row at 20 and fail here.
    EXPECT_EQ(image.pixel(8, 25), qRgb(0xF0, 0xE6, 0x8C));
}
