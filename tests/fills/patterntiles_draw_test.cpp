// Pattern tiles on a 500 × 500 picture: joints, element places, rotation, row offsets, colour rows, the
// lozenge texture, the one-fill form and the guards against pitches that would never end.
#include "fills/fillkinds.h"
#include "fills/patterns/patterntiles.h"
#include "fills/tiles/patterntiles.h"

#include "tests/common/test_support.h"
#include "tests/common/work_clock.h"
#include "tests/fills/fills_test_support.h"
#include "tests/fills/pattern_test_support.h"
#include "platform/gdiplus/gptexturebrush.h"

#include <limits>

using namespace fillstest;

namespace tiledrawtest {

constexpr int Side = 500;
const TGPRectF Area(0, 0, Side, Side);

bool isWhite(QRgb c)
{
    return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
}

int whitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isWhite(image.pixel(x, y)) ? 1 : 0;
    return count;
}

QImage drawn(TPatternTileBasic& tile)
{
    Canvas canvas(Side, Side);
    tile.Draw(&canvas.g, Area);
    return canvas.image();
}

void setSingleColour(TPatternFill* fill, TARGB colour)
{
    fill->SetFillType(pftMultiColor);
    for (int i = 0; i < fill->ColorCount(); ++i)
        fill->SetFillColors(i, colour);
}

// Plain bricks 100 × 50 with joints of 4 in rows without offset, red on a black joint.
std::unique_ptr<TPatternTileRechteck> plainBricks()
{
    auto tile = std::make_unique<TPatternTileRechteck>();
    tile->SetVersatz(ptrvKein);
    tile->SetFugenFarbe(Black);
    setSingleColour(tile->KachelFuellung(), Red);
    tile->CreateTexture();
    return tile;
}

TARGB at(const QImage& image, int x, int y)
{
    return TARGB(image.pixel(x, y));
}

// Paints the left half of its rectangle red and the right half blue, in world coordinates.
class SplitFill : public TFillBasic {
public:
    SplitFill() : TFillBasic(ftBlending) {}
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool) override
    {
        TGPSolidBrush red(Red), blue(Blue);
        Graphics->FillRectangle(&red, TGPRectF(FillRect.X, FillRect.Y, FillRect.Width / 2, FillRect.Height));
        Graphics->FillRectangle(
            &blue, TGPRectF(FillRect.X + FillRect.Width / 2, FillRect.Y, FillRect.Width / 2, FillRect.Height));
    }
};

TEST(PatternTileDrawing, JointsAndElementsInPlace)
{
    auto tile = plainBricks();
    // Bricks at 2..102 across and 2..52 down, the joint between them at 102..106.
    QImage image = drawn(*tile);
    EXPECT_TRUE(near(at(image, 50, 25), Red));
    EXPECT_TRUE(near(at(image, 104, 25), Black));
    EXPECT_TRUE(near(at(image, 50, 54), Black));
    EXPECT_TRUE(near(at(image, 160, 80), Red));
    fwktest::savePng(image, "tiles_bricks.png");

    // A transparent joint paints no joint; the bricks keep their places.
    tile->SetFugenFarbe(0x00000000);
    image = drawn(*tile);
    EXPECT_TRUE(near(at(image, 104, 25), White));
    EXPECT_TRUE(near(at(image, 50, 54), White));
    EXPECT_TRUE(near(at(image, 110, 25), Red));

    // Without width the bricks touch: pitch 100 × 50.
    tile->SetFugenFarbe(Black);
    tile->SetSizeF(0);
    image = drawn(*tile);
    EXPECT_TRUE(near(at(image, 98, 25), Red));
    EXPECT_TRUE(near(at(image, 102, 25), Red));
    EXPECT_TRUE(near(at(image, 50, 52), Red));
}

TEST(PatternTileDrawing, EveryKindCoversTheAreaTurnedOrNot)
{
    const std::vector<std::function<std::unique_ptr<TPatternTileBasic>()>> kinds = {
        [] { return std::make_unique<TPatternTileRechteck>(); },
        [] { return std::make_unique<TPatternTileRaute>(); },
        [] { return std::make_unique<TPatternTileSechseck>(); },
        [] { return std::make_unique<TPatternTileAchteck>(); },
        [] { return std::make_unique<TPatternTileEllenbogen>(); },
        [] { return std::make_unique<TPatternTileParkett>(); },
    };
    for (float drehung : {0.0f, 45.0f, 30.0f}) {
        for (size_t kind = 0; kind < kinds.size(); ++kind) {
            auto tile = kinds[kind]();
            auto* source = tile.get();
            // Every kind keeps its rotation in the same place of its record; set it through a copy by kind.
            if (auto* r = dynamic_cast<TPatternTileRechteck*>(source))
                r->SetDrehung(drehung);
            if (auto* r = dynamic_cast<TPatternTileRaute*>(source))
                r->SetDrehung(drehung);
            if (auto* r = dynamic_cast<TPatternTileSechseck*>(source))
                r->SetDrehung(drehung);
            if (auto* r = dynamic_cast<TPatternTileAchteck*>(source))
                r->SetDrehung(drehung);
            if (auto* r = dynamic_cast<TPatternTileEllenbogen*>(source))
                r->SetDrehung(drehung);
            if (auto* r = dynamic_cast<TPatternTileParkett*>(source))
                r->SetDrehung(drehung);
            tile->CreateTexture();
            const QImage image = drawn(*tile);
            EXPECT_EQ(whitePixels(image), 0) << "kind " << kind << " turned by " << drehung;
            fwktest::savePng(image, QStringLiteral("tiles_kind%1_%2.png").arg(kind).arg(int(drehung)));
        }
    }
}

TEST(PatternTileDrawing, TurnedBricksShowTurned)
{
    auto tile = plainBricks();
    tile->SetSizeX(300);
    tile->SetSizeY(30);
    tile->SetSizeF(10);
    tile->SetDrehung(90);
    const QImage image = drawn(*tile);
    // Long bricks standing upright: a row crosses a joint every 40 pixels, a column hardly any.
    int acrossJoints = 0, downJoints = 0;
    for (int i = 0; i < Side; ++i) {
        acrossJoints += near(at(image, i, 250), Black) ? 1 : 0;
        downJoints += near(at(image, 250, i), Black) ? 1 : 0;
    }
    EXPECT_GT(acrossJoints, 100);
    EXPECT_LT(downJoints, 40);
    EXPECT_EQ(whitePixels(image), 0);
}

TEST(PatternTileDrawing, HalfOffsetRowsAlternate)
{
    auto tile = plainBricks();
    tile->SetVersatz(ptrvHalbe);
    tile->SetFortlaufend(false);
    const QImage image = drawn(*tile);
    // Rows are 54 apart; every second row starts half a brick left, so its joint falls at 52..56.
    for (int row = 0; row < 6; ++row) {
        const int y = row * 54 + 27;
        if (row % 2 == 0) {
            EXPECT_TRUE(near(at(image, 54, y), Red)) << row;
            EXPECT_TRUE(near(at(image, 104, y), Black)) << row;
        } else {
            EXPECT_TRUE(near(at(image, 54, y), Black)) << row;
            EXPECT_TRUE(near(at(image, 104, y), Red)) << row;
        }
    }
}

TEST(PatternTileDrawing, ThreeColoursStartEachRowOneColourEarlier)
{
    auto tile = plainBricks();
    TPatternFill* fill = tile->KachelFuellung();
    fill->SetFillColors(0, Red);
    fill->SetFillColors(1, Green);
    fill->AddColor(Blue);
    const QImage image = drawn(*tile);
    const TARGB colours[3] = {Red, Green, Blue};
    // Row r starts with colour (−r mod 3), and the colours run on along the row.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int expected = ((column - row) % 3 + 3) % 3;
            EXPECT_TRUE(near(at(image, column * 104 + 50, row * 54 + 27), colours[expected])) << row << "," << column;
        }
    }
    // A second paint gives the same colours.
    EXPECT_EQ(drawn(*tile), image);
}

TEST(PatternTileDrawing, LozengeTextureOnlyUnturnedAndWithoutRandomColours)
{
    TPatternTileRaute tile;
    ASSERT_NE(tile.Brush(), nullptr);
    const QImage textured = drawn(tile);

    tile.SetDrehung(30);
    tile.CreateTexture();
    EXPECT_EQ(tile.Brush(), nullptr);
    tile.SetDrehung(0);
    tile.CreateTexture();
    EXPECT_NE(tile.Brush(), nullptr);

    tile.RautenFuellung()->SetRandomColors(true);
    tile.CreateTexture();
    EXPECT_EQ(tile.Brush(), nullptr);
    tile.RautenFuellung()->SetRandomColors(false);
    tile.CreateTexture();
    ASSERT_NE(tile.Brush(), nullptr);

    // The texture shows the tiling as drawn directly: the first unshifted row takes the second colour.
    // Width 90, height 150 and joints 4 across give jx ≈ 2.06 and jy ≈ 3.43.
    const int cx = 47, cy = 78;
    EXPECT_TRUE(near(at(textured, cx, cy), 0xFFFFA500));
    EXPECT_TRUE(near(at(textured, cx + 94, cy), 0xFFFFA500));
    EXPECT_TRUE(near(at(textured, cx + 47, cy - 74), 0xFF008000));
    EXPECT_EQ(whitePixels(textured), 0);
}

TEST(PatternTileDrawing, LozengeTextureSizeIsBounded)
{
    // Many colours: the texture would be 100 repeats of 94 pixels on each side.
    TPatternTileRaute many;
    for (int i = 0; i < 98; ++i)
        many.RautenFuellung()->AddColor(i % 2 ? Red : Blue);
    many.CreateTexture();
    EXPECT_EQ(many.Brush(), nullptr);
    EXPECT_EQ(whitePixels(drawn(many)), 0);

    // A lozenge larger than the limit on its own.
    TPatternTileRaute huge;
    huge.SetRautenBreite(5000);
    huge.CreateTexture();
    EXPECT_EQ(huge.Brush(), nullptr);

    // Below a pixel there is no texture, and drawing paints directly (or nothing) without failing.
    TPatternTileRaute tiny;
    tiny.SetRautenBreite(0.2f);
    tiny.SetRautenHoehe(0.2f);
    tiny.SetFugenBreite(0);
    tiny.CreateTexture();
    EXPECT_EQ(tiny.Brush(), nullptr);
    drawn(tiny);

    // The dialog's largest lozenge in two colour rows would make a texture of about 2006 pixels a side (16 MB):
    // none is made, on however large a device, and the tiling is painted directly.
    TPatternTileRaute large;
    large.SetRautenBreite(TileLengthRange.Max);
    large.SetRautenHoehe(TileLengthRange.Max);
    large.CreateTexture();
    EXPECT_EQ(large.Brush(), nullptr);
    {
        Canvas canvas(2100, 2100);
        large.Draw(&canvas.g, TGPRectF(0, 0, 2100, 2100));
        EXPECT_EQ(whitePixels(canvas.image()), 0);
    }
    EXPECT_EQ(large.Brush(), nullptr);
}

// A stored lozenge size the tile page cannot give comes into its range when read (the page takes the same range),
// whatever the colours, no lozenge texture is larger than a few MB, and a lozenge tiling of the page's sizes reads
// back and paints as written.
TEST(PatternTileDrawing, StoredLozengeSizesComeIntoTheDialogsRange)
{
    CurrentVersion version;
    auto readBack = [](const TPatternTileRaute& tile) {
        TPatternPtr pattern = loadPattern(bytesOf(TPatternTiles(&tile)));
        auto* tiles = dynamic_cast<TPatternTiles*>(pattern.get());
        auto* raute = tiles ? dynamic_cast<TPatternTileRaute*>(tiles->Tile()) : nullptr;
        return std::pair{std::move(pattern), raute};
    };
    struct Case {
        float Breite, Hoehe, ReadBreite, ReadHoehe;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{1e9f, -5, TileLengthRange.Max, TileLengthRange.Min},
                          Case{0.2f, 1e30f, TileLengthRange.Min, TileLengthRange.Max},
                          Case{nan, std::numeric_limits<float>::infinity(), 90, 150},
                          Case{TileLengthRange.Min, TileLengthRange.Max, TileLengthRange.Min, TileLengthRange.Max},
                          Case{333, 77, 333, 77}}) {
        TPatternTileRaute stored;
        stored.SetRautenBreite(c.Breite);
        stored.SetRautenHoehe(c.Hoehe);
        const auto [pattern, read] = readBack(stored);
        ASSERT_NE(read, nullptr);
        EXPECT_FLOAT_EQ(read->RautenBreite(), c.ReadBreite) << c.Breite;
        EXPECT_FLOAT_EQ(read->RautenHoehe(), c.ReadHoehe) << c.Hoehe;
        EXPECT_FALSE(read->TextureBuilt());
    }

    // Colours multiply the texture's side; the page sets no limit on them, the texture stays at most 4 MB.
    for (int colours : {2, 5, 10, 40, 400}) {
        for (float size : {TileLengthRange.Min, 200.0f, TileLengthRange.Max}) {
            TPatternTileRaute tile;
            tile.SetRautenBreite(size);
            tile.SetRautenHoehe(size);
            while (tile.RautenFuellung()->ColorCount() < colours)
                tile.RautenFuellung()->AddColor(tile.RautenFuellung()->ColorCount() % 2 ? Red : Blue);
            tile.CreateTexture();
            if (const TGPTextureBrush* brush = tile.Brush()) {
                const QImage& image = brush->image();
                EXPECT_LE(double(image.width()) * image.height() * 4, 4.0 * 1024 * 1024) << colours << "," << size;
            }
        }
    }

    TPatternTileRaute plain;
    plain.SetRautenBreite(333);
    plain.SetRautenHoehe(177);
    plain.CreateTexture();
    const QImage written = drawn(plain);
    const auto [plainPattern, plainRead] = readBack(plain);
    ASSERT_NE(plainRead, nullptr);
    const QImage read = drawn(*plainRead);
    for (int y = 10; y < read.height(); y += 25)
        for (int x = 10; x < read.width(); x += 25)
            EXPECT_TRUE(near(at(read, x, y), at(written, x, y), 2)) << x << "," << y;
}

// A lozenge texture small enough to make at once is made when first drawn or asked for, not while a layout is read:
// a few KB of many small lozenges in many colours cost neither the time nor the picture to open, and a lozenge
// tiling read back paints as the one written.
TEST(PatternTileDrawing, LozengeTextureIsMadeWhenFirstDrawnNotWhenRead)
{
    CurrentVersion version;
    auto readBack = [](const TPatternTileRaute& tile) {
        TPatternPtr pattern = loadPattern(bytesOf(TPatternTiles(&tile)));
        auto* tiles = dynamic_cast<TPatternTiles*>(pattern.get());
        EXPECT_NE(tiles, nullptr);
        auto* raute = tiles ? dynamic_cast<TPatternTileRaute*>(tiles->Tile()) : nullptr;
        EXPECT_NE(raute, nullptr);
        return std::pair{std::move(pattern), raute};
    };

    // 500 colours of 2-unit lozenges: a texture of 1000 × 1000 pixels holding 250,000 lozenges.
    TPatternTileRaute many;
    many.SetRautenBreite(2);
    many.SetRautenHoehe(2);
    many.SetFugenBreite(0);
    while (many.RautenFuellung()->ColorCount() < 500)
        many.RautenFuellung()->AddColor(many.RautenFuellung()->ColorCount() % 2 ? Red : Blue);
    const auto [manyPattern, manyRead] = readBack(many);
    ASSERT_NE(manyRead, nullptr);
    EXPECT_FALSE(manyRead->TextureBuilt());

    TPatternTileRaute plain;
    const QImage written = drawn(plain);
    const auto [plainPattern, plainRead] = readBack(plain);
    ASSERT_NE(plainRead, nullptr);
    EXPECT_FALSE(plainRead->TextureBuilt());
    const QImage read = drawn(*plainRead);
    EXPECT_TRUE(plainRead->TextureBuilt());
    fwktest::savePng(read, QStringLiteral("pattern_lozenges_read.png"));
    EXPECT_EQ(whitePixels(read), 0);
    for (int y = 10; y < read.height(); y += 25)
        for (int x = 10; x < read.width(); x += 25)
            EXPECT_TRUE(near(at(read, x, y), at(written, x, y), 2)) << x << "," << y;
}

TEST(PatternTileDrawing, OneFillFormTurnsTheShapesNotTheFill)
{
    auto tile = plainBricks();
    tile->SetSizeX(300);
    tile->SetSizeY(30);
    tile->SetSizeF(10);
    tile->SetDrehung(90);
    SplitFill fill;
    Canvas canvas(Side, Side);
    tile->Draw(&canvas.g, Area, &fill);
    const QImage image = canvas.image();
    fwktest::savePng(image, "tiles_onefill_turned.png");
    // The split between the two halves stays upright at x = 250 while the bricks stand upright too.
    int red = 0, blue = 0, black = 0;
    for (int x = 0; x < Side; ++x) {
        const TARGB c = at(image, x, 250);
        red += near(c, Red) && x < 250 ? 1 : 0;
        blue += near(c, Blue) && x >= 250 ? 1 : 0;
        black += near(c, Black) ? 1 : 0;
    }
    EXPECT_GT(red, 150);
    EXPECT_GT(blue, 150);
    EXPECT_GT(black, 100);
    for (int y = 0; y < Side; y += 10) {
        EXPECT_FALSE(near(at(image, 100, y), Blue)) << y;
        EXPECT_FALSE(near(at(image, 400, y), Red)) << y;
    }
}

TEST(PatternTileDrawing, OneFillFormLeavesColourPositionsAlone)
{
    auto tile = plainBricks();
    tile->KachelFuellung()->AddColor(Blue);
    tile->KachelFuellung()->NextLineIdx(1);
    SplitFill fill;
    Canvas canvas(Side, Side);
    tile->Draw(&canvas.g, Area, &fill);
    EXPECT_EQ(tile->KachelFuellung()->ColorIdx(), 1);
    const QImage image = canvas.image();
    EXPECT_TRUE(near(at(image, 50, 25), Red));
    EXPECT_TRUE(near(at(image, 104, 25), Black));
}

TEST(PatternTileDrawing, PitchesThatNeverEndPaintNothing)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TPatternTileBasic>()> make;
    };
    const std::vector<Case> cases = {
        {"zero bricks",
         [] {
             auto t = plainBricks();
             t->SetSizeX(0);
             t->SetSizeY(0);
             t->SetSizeF(0);
             return std::unique_ptr<TPatternTileBasic>(std::move(t));
         }},
        {"negative pitch",
         [] {
             auto t = plainBricks();
             t->SetSizeX(-50);
             t->SetSizeF(0);
             return std::unique_ptr<TPatternTileBasic>(std::move(t));
         }},
        {"dust",
         [] {
             auto t = plainBricks();
             t->SetSizeX(0.001f);
             t->SetSizeY(0.001f);
             t->SetSizeF(0);
             return std::unique_ptr<TPatternTileBasic>(std::move(t));
         }},
        {"not a number",
         [] {
             auto t = plainBricks();
             t->SetSizeX(std::nanf(""));
             return std::unique_ptr<TPatternTileBasic>(std::move(t));
         }},
        {"lozenge of nothing",
         [] {
             auto t = std::make_unique<TPatternTileRaute>();
             t->SetRautenBreite(0);
             t->SetRautenHoehe(0);
             t->SetFugenBreite(0);
             t->CreateTexture();
             return std::unique_ptr<TPatternTileBasic>(std::move(t));
         }},
        {"hexagon of nothing",
         [] {
             auto t = std::make_unique<TPatternTileSechseck>();
             t->SetGroesse(0);
             t->SetFugenBreite(0);
             return std::unique_ptr<TPatternTileBasic>(std::move(t));
         }},
        {"octagon of dust",
         [] {
             auto t = std::make_unique<TPatternTileAchteck>();
             t->SetGroesse(-0.2f);
             t->SetFugenBreite(0);
             return std::unique_ptr<TPatternTileBasic>(std::move(t));
         }},
        {"elbow of nothing",
         [] {
             auto t = std::make_unique<TPatternTileEllenbogen>();
             t->SetLaenge(0);
             t->SetFugenBreite(0);
             return std::unique_ptr<TPatternTileBasic>(std::move(t));
         }},
        {"parquet of dust",
         [] {
             auto t = std::make_unique<TPatternTileParkett>();
             t->SetLaenge(0.01f);
             t->SetFugenBreite(0);
             t->SetVersatz(tpvUnten);
             return std::unique_ptr<TPatternTileBasic>(std::move(t));
         }},
    };
    SplitFill fill;
    for (const Case& c : cases) {
        auto tile = c.make();
        const fwktest::TWorkClock clock;
        EXPECT_EQ(whitePixels(drawn(*tile)), Side * Side) << c.name;
        Canvas canvas(Side, Side);
        tile->Draw(&canvas.g, Area, &fill);
        EXPECT_EQ(whitePixels(canvas.image()), Side * Side) << c.name;
        // Generous: a guard that works returns at once, a missing one takes minutes.
        EXPECT_LT(clock.Yardsticks(), fwktest::YardsticksFor(20)) << c.name;
    }
}

// A tiling finer than the device shows (tiles below four by four pixels, as a file or a small view makes them)
// costs one fill of the part the device shows, in both forms, however many tiles fit the area; a tiling on an area
// far larger than the device paints only the tiles the device shows, and they look as on an area of the device's
// size.
TEST(PatternTileDrawing, WorkIsBoundedByTheDevice)
{
    constexpr int small = 40;
    const TGPRectF smallArea(0, 0, small, small);
    for (float size : {0.2f, 3.0f}) {
        SCOPED_TRACE(size);
        TPatternTileRaute fine;
        fine.SetRautenBreite(size);
        fine.SetRautenHoehe(size);
        fine.SetFugenBreite(0);
        // Without a texture, as a turned tiling is drawn.
        fine.SetDrehung(90);
        fine.CreateTexture();
        ASSERT_EQ(fine.Brush(), nullptr);
        {
            Canvas canvas(small, small);
            fine.Draw(&canvas.g, smallArea);
            const QImage image = canvas.image();
            // One plain fill; only the last row and column are shared with the white beyond the area.
            EXPECT_GE(countNear(image, 0xFF008000, 2), (small - 1) * (small - 1));
            EXPECT_EQ(whitePixels(image), 0);
        }
        SplitFill split;
        Canvas canvas(small, small);
        fine.Draw(&canvas.g, smallArea, &split);
        const QImage image = canvas.image();
        EXPECT_TRUE(near(at(image, 5, 20), Red));
        EXPECT_TRUE(near(at(image, 35, 20), Blue));
        EXPECT_EQ(whitePixels(image), 0);
    }

    auto bricks = plainBricks();
    bricks->SetVersatz(ptrvHalbe);
    const QImage expected = drawn(*bricks);
    Canvas canvas(Side, Side);
    bricks->Draw(&canvas.g, TGPRectF(0, 0, 40000, 20000));
    EXPECT_TRUE(canvas.image() == expected);
}

TEST(PatternTileDrawing, HexagonsAndParquetInPlace)
{
    // Flat-topped hexagons of 150 with joints of 5: centres on (0, 0), (232.5, 0) and, shifted, (116.25, 67.1).
    TPatternTileSechseck sechseck;
    setSingleColour(sechseck.Fuellung(), Red);
    sechseck.Fuellung()->AddColor(Red);
    sechseck.SetFugenFarbe(Black);
    QImage image = drawn(sechseck);
    EXPECT_TRUE(near(at(image, 116, 67), Red));
    EXPECT_TRUE(near(at(image, 232, 4), Red));
    EXPECT_TRUE(near(at(image, 40, 4), Red));
    EXPECT_TRUE(near(at(image, 76, 1), Black, 60));
    EXPECT_TRUE(near(at(image, 156, 1), Black, 60));

    // Parquet, vertical bricks first: two upright bricks of 49 × 100, then two lying ones from x = 103.
    TPatternTileParkett parkett;
    image = drawn(parkett);
    EXPECT_TRUE(near(at(image, 25, 50), 0xFFCD853F));
    EXPECT_TRUE(near(at(image, 75, 50), 0xFFCD853F));
    EXPECT_TRUE(near(at(image, 150, 25), 0xFF808000));
    EXPECT_TRUE(near(at(image, 150, 75), 0xFF808000));
    EXPECT_TRUE(near(at(image, 102, 25), Grey, 40));
    EXPECT_TRUE(near(at(image, 150, 50), Grey, 40));
}

} // namespace tiledrawtest
