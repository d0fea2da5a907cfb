// A sheet to look at: the six pattern tiles upright and turned, rows of shape stamps, all passe-partout previews.
#include "fills/passepartout/passepartoutinfo.h"
#include "fills/passepartout/shapeinfo.h"
#include "fills/tiles/patterntiles.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

#include <QFileInfo>
#include <QPainter>

using namespace fillstest;

namespace tilesheettest {

// Six cells of 207 pixels make 1242, which equals the sheet's width of 18 previews at 69 pixels
// each. Changing this size or the preview columns alone would leave a tile row cut off or a blank
// strip.
constexpr int Cell = 207;
constexpr int PreviewColumns = 18;

// The order of insertion fixes each tile's column on the sheet. All settings are made before
// CreateTexture runs on the finished list.
std::vector<std::unique_ptr<TPatternTileBasic>> tilesTurnedBy(float drehung)
{
    std::vector<std::unique_ptr<TPatternTileBasic>> tiles;
    auto rechteck = std::make_unique<TPatternTileRechteck>();
    rechteck->SetDrehung(drehung);
    tiles.push_back(std::move(rechteck));
    auto raute = std::make_unique<TPatternTileRaute>();
    raute->SetDrehung(drehung);
    tiles.push_back(std::move(raute));
    auto sechseck = std::make_unique<TPatternTileSechseck>();
    sechseck->SetDrehung(drehung);
    tiles.push_back(std::move(sechseck));
    auto achteck = std::make_unique<TPatternTileAchteck>();
    achteck->SetDrehung(drehung);
    // An angle of 0 leaves this off. The second row, at 30, switches it on, so the two rows show
    // both states.
    achteck->SetGedreht(drehung != 0);
    tiles.push_back(std::move(achteck));
    auto ellenbogen = std::make_unique<TPatternTileEllenbogen>();
    ellenbogen->SetDrehung(drehung);
    tiles.push_back(std::move(ellenbogen));
    auto parkett = std::make_unique<TPatternTileParkett>();
    parkett->SetDrehung(drehung);
    // The upright row shows the tile with tpvOhne, the turned one with tpvRechts.
    parkett->SetVersatz(drehung != 0 ? tpvRechts : tpvOhne);
    tiles.push_back(std::move(parkett));
    for (auto& tile : tiles)
        tile->CreateTexture();
    return tiles;
}

void drawTileRow(TMyGraphics& graphics, float top, float drehung)
{
    auto tiles = tilesTurnedBy(drehung);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // An inset of 2 on each side leaves 4 pixels between neighbours: the first cell covers 2
        // to 205, the next begins at 209.
        const TGPRectF cell(float(i) * Cell + 2, top + 2, Cell - 4, Cell - 4);
        const TGraphicsState state = graphics.Save();
        // The clip intersects with the one in force, so it must be undone after each tile. Without
        // the Restore, the second cell would meet the first one's clip in nothing and stay empty.
        graphics.SetClip(cell, CombineModeIntersect);
        tiles[i]->Draw(&graphics, cell);
        graphics.Restore(state);
    }
}

void drawShapeRow(TMyGraphics& graphics, float top)
{
    // A row of stamps growing from 0.3 to 1, every second one turned round.
    TShapeInfo stamp;
    stamp.SetWidth(60);
    stamp.SetHeight(40);
    stamp.Fill()->BlendInfo() = TBlendInfo(bfVert, 0xFF1E90FF, 0xFFFFD700);
    stamp.Line()->SetUsed(true);
    stamp.BeginDrawing();
    for (int i = 0; i < 8; ++i) {
        const float size = 0.3f + 0.1f * float(i);
        // The rectangle has no extent and gives just a position. The last x is 40 + 7 * 75 = 565,
        // left of the single shapes that start at 640.
        stamp.Draw(&graphics, TGPRectF(40 + i * 75.0f, top + 50, 0, 0), size, i % 2 ? 180.0f : 0.0f);
    }
    stamp.EndDrawing();

    // Colour-list stamps that run through their colours.
    TShapeInfo colours;
    colours.SetWidth(40);
    colours.SetHeight(40);
    colours.Fill()->SetFillType(pftMultiColor);
    colours.Fill()->AddColor(0xFF2E8B57);
    colours.BeginDrawing();
    for (int i = 0; i < 8; ++i)
        colours.Draw(&graphics, TGPRectF(40 + i * 75.0f, top + 140, 0, 0), 1, 0);
    colours.EndDrawing();

    // Once into rectangles: the default, turned, with a centre blend both ways, and in grey.
    const float left = 640;
    // One object serves all five draws, so settings carry over: the line stays on from the second
    // draw, the colour list from the third. The last draw differs from the fourth in the grey flag
    // alone.
    TShapeInfo single;
    single.Draw(&graphics, TGPRectF(left, top + 10, 100, 100), false);
    single.SetAngle(30);
    single.Line()->SetUsed(true);
    single.Draw(&graphics, TGPRectF(left + 120, top + 10, 100, 100), false);
    single.SetAngle(0);
    single.Fill()->SetFillType(pftMultiColor);
    single.Fill()->AddColor(0xFF4169E1);
    single.SetBlendCenter(true);
    single.Draw(&graphics, TGPRectF(left + 240, top + 10, 100, 100), false);
    single.SetBlendReverse(true);
    single.Draw(&graphics, TGPRectF(left + 360, top + 10, 100, 100), false);
    single.Draw(&graphics, TGPRectF(left + 480, top + 10, 100, 100), true);
}

// Tile cells are checked by their centre pixel, such as (103, 103) for the first. Shapes and
// previews are left to the eye.
TEST(TilesShapesSheet, WritesTheSheet)
{
    CurrentVersion version;
    // Rounds up, so a partly filled last row gets its space: 19 forms give (19 + 17) / 18 = 2
    // rows.
    const int previewRows = (PPFormen().Count() + PreviewColumns - 1) / PreviewColumns;
    const int shapesTop = 2 * Cell, previewsTop = shapesTop + 200;
    QImage sheet(PreviewColumns * 69, previewsTop + previewRows * 82, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    {
        // The block ends this object before the QPainter opens on the same image, as Qt allows one
        // active painter per device.
        TMyGraphics graphics(&sheet, false, true);
        drawTileRow(graphics, 0, 0);
        drawTileRow(graphics, float(Cell), 30);
        drawShapeRow(graphics, float(shapesTop));
    }
    QPainter painter(&sheet);
    for (int i = 0; i < PPFormen().Count(); ++i)
        painter.drawImage((i % PreviewColumns) * 69, previewsTop + (i / PreviewColumns) * 82,
                          PPFormen().Items(i)->Bitmap());
    painter.end();
    ASSERT_TRUE(fwktest::savePng(sheet, "tiles_shapes.png"));
    EXPECT_TRUE(QFileInfo(fwktest::outputPath("tiles_shapes.png")).size() > 0);
    // Every tile cell is covered.
    for (int i = 0; i < 6; ++i)
        for (int row = 0; row < 2; ++row)
            EXPECT_NE(sheet.pixel(i * Cell + Cell / 2, row * Cell + Cell / 2), qRgb(255, 255, 255)) << i << "," << row;
}

} // namespace tilesheettest
