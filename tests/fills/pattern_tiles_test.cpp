// Tiles pattern: the tile inside the pattern record, copies, a pattern made from a tile, painting through the tile.
#include "fills/patterns/patterntiles.h"
#include "fills/tiles/patterntiles.h"

#include "tests/common/test_support.h"
#include "tests/fills/pattern_test_support.h"

using namespace fillstest;

namespace {

// Gives a tile's bytes alone, without the type code and flag that a pattern record puts before
// them, so two tiles can be compared by what they store.
QByteArray tileRecord(const TPatternTileBasic& tile)
{
    return fwktest::written([&](TWriter& writer) { tile.Write(writer); });
}

} // namespace

TEST(TilesPattern, RecordHoldsTheTileAndRoundTrips)
{
    CurrentVersion version;
    TPatternTiles tiles;
    ASSERT_EQ(tiles.Tile()->TileType(), pttRechteck);
    // Type code 7, then the CanPatternFill flag, False for tiles, then the tile's own record with
    // nothing between.
    const QByteArray golden = hexJoin({"02 07", False}) + tileRecord(TPatternTileRechteck());
    EXPECT_EQ(bytesOf(tiles).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);

    tiles.SetTile(std::make_unique<TPatternTileSechseck>());
    EXPECT_TRUE(roundTrips(tiles));

    // An unknown tile code reads as a rectangle tile.
    QByteArray unknown = golden;
    // Bytes 0 and 1 hold the pattern type and byte 2 the flag, so the tile's integer starts at
    // byte 3 with its 02 marker and byte 4 is the tile code.
    unknown[4] = char(0x7F);
    EXPECT_EQ(dynamic_cast<TPatternTiles&>(*loadPattern(unknown)).Tile()->TileType(), pttRechteck);
}

TEST(TilesPattern, MadeFromATileLeavesThatTileIndependent)
{
    CurrentVersion version;
    TPatternTileRechteck mine;
    mine.SetSizeX(70);
    const QByteArray before = tileRecord(mine);
    TPatternTiles tiles(&mine);
    EXPECT_EQ(tileRecord(*tiles.Tile()), before);
    EXPECT_NE(tiles.Tile(), &mine);
    mine.SetSizeX(20);
    EXPECT_EQ(tileRecord(*tiles.Tile()), before);
    static_cast<TPatternTileRechteck*>(tiles.Tile())->SetSizeX(90);
    EXPECT_EQ(mine.SizeX(), 20);

    // The copy has a tile of its own too.
    auto copy = tiles.Clone();
    // The copy was taken while SizeX was 90, so it must still give 90 after its source goes to 30.
    static_cast<TPatternTileRechteck*>(tiles.Tile())->SetSizeX(30);
    EXPECT_EQ(static_cast<TPatternTileRechteck*>(dynamic_cast<TPatternTiles&>(*copy).Tile())->SizeX(), 90);

    const QImage image = paintPattern(tiles, 300, 200);
    fwktest::savePng(image, QStringLiteral("pattern_tiles.png"));
    int inked = 0;
    for (int y = 0; y < 200; y += 5)
        for (int x = 0; x < 300; x += 5)
            inked += near(pixelAt(image, x, y), White, 3) ? 0 : 1;
    // Steps of 5 give 60 × 40 = 2400 samples, of which over 1000 must not be white.
    EXPECT_GT(inked, 1000);
}
