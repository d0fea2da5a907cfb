// Pattern tiles: the record of every kind, loading by type code, copies and the parquet's derived direction.
#include "fills/tiles/patterntiles.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

using fwktest::hex;
using namespace fillstest;

namespace {

// Takes the base class, so Write picks the record of the actual kind; the tests below compare
// kinds only through these bytes.
QByteArray tileBytes(const TPatternTileBasic& tile)
{
    return fwktest::written([&](TWriter& writer) { tile.Write(writer); });
}

// Reads one tile through the type code at the head of its record. EXPECT_TRUE is used because a
// gtest ASSERT cannot stand in a function that returns a value; a failed read therefore still
// returns, perhaps with null, and callers that test loading itself check the pointer first.
std::unique_ptr<TPatternTileBasic> loadTile(const QByteArray& bytes)
{
    std::unique_ptr<TPatternTileBasic> tile;
    EXPECT_TRUE(readAll(bytes, [&](TReader& reader) { tile = TPatternTileBasic::Load(reader); }));
    return tile;
}

// The hand-built records take their fill parts from here, so they pin down the tile's own fields
// and the order of the fills, not the layout inside a fill.
QByteArray tileFillBytes(const TPatternFill* fill)
{
    return fwktest::written([&](TWriter& writer) { fill->Write(writer); });
}

// The order is that of the type codes, 0 for the rectangle to 5 for the parquet. The Make test
// uses a code as an index into this list, so a new kind must go in at its code's place.
std::vector<std::unique_ptr<TPatternTileBasic>> everyTileKind()
{
    std::vector<std::unique_ptr<TPatternTileBasic>> tiles;
    tiles.push_back(std::make_unique<TPatternTileRechteck>());
    tiles.push_back(std::make_unique<TPatternTileRaute>());
    tiles.push_back(std::make_unique<TPatternTileSechseck>());
    tiles.push_back(std::make_unique<TPatternTileAchteck>());
    tiles.push_back(std::make_unique<TPatternTileEllenbogen>());
    tiles.push_back(std::make_unique<TPatternTileParkett>());
    return tiles;
}

// Floats are the filer's 10-byte extended values; the joint colour takes the 8-byte integer kind.
const char* const TileFloat100 = "05 00000000000000C8 0540";
// After the kind byte come eight mantissa bytes and two exponent bytes, low byte first. Here the
// mantissa is 0xC8/0x80 = 1.5625 and the exponent 0x4004 − 0x3FFF = 5, giving 1.5625 × 32 = 50.
const char* const TileFloat50 = "05 00000000000000C8 0440";
const char* const TileFloat4 = "05 0000000000000080 0140";
const char* const TileFloat0 = "05 0000000000000000 0000";
const char* const TileGreyJoint = "13 808080FF00000000";

} // namespace

// Fill records follow the current layout version.
class PatternTiles : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so this object exists before the body writes its
    // first fill and until the last one is read.
    CurrentVersion version;
};

TEST_F(PatternTiles, RectangleRecordByHand)
{
    TPatternTileRechteck tile;
    // Type code 0, the sizes 100 and 50, the joint width 4, row offset 1, a flag, the joint
    // colour, the rotation and last the fill. A change of this order breaks layouts already
    // stored.
    const QByteArray expected = hex("02 00") + hex(TileFloat100) + hex(TileFloat50) + hex(TileFloat4) + hex("02 01")
                                + hex("09") + hex(TileGreyJoint) + hex(TileFloat0)
                                + tileFillBytes(tile.KachelFuellung());
    EXPECT_EQ(tileBytes(tile).toHex(' '), expected.toHex(' '));
}

TEST_F(PatternTiles, ParquetRecordByHand)
{
    TPatternTileParkett tile;
    // Offset 4 differs from arrangement 1, so swapping the two neighbouring ordinals in the record
    // would show.
    tile.SetVersatz(tpvOben);
    // Laenge 100, FugenBreite 2, grey joint, Anordnung VVHH, Versatz up, Drehung 0, then the four fills.
    const QByteArray expected = hex("02 05") + hex(TileFloat100) + hex("05 0000000000000080 0040") + hex(TileGreyJoint)
                                + hex("02 01") + hex("02 04") + hex(TileFloat0) + tileFillBytes(tile.FuellungH1())
                                + tileFillBytes(tile.FuellungH2()) + tileFillBytes(tile.FuellungV1())
                                + tileFillBytes(tile.FuellungV2());
    EXPECT_EQ(tileBytes(tile).toHex(' '), expected.toHex(' '));
}

// These four kinds share one frame: type code, size, joint width, joint colour, rotation, fills.
// The lozenge has two sizes and no flag; the others have one size followed by a flag, false by
// default.
TEST_F(PatternTiles, OtherKindsRecordsByHand)
{
    const char* const f2 = "05 0000000000000080 0040";
    const char* const f5 = "05 00000000000000A0 0140";
    const char* const f90 = "05 00000000000000B4 0540";
    const char* const f150 = "05 0000000000000096 0640";
    const char* const f200 = "05 00000000000000C8 0640";
    const char* const f300 = "05 0000000000000096 0740";
    const char* const no = "08";

    TPatternTileRaute raute;
    EXPECT_EQ(tileBytes(raute).toHex(' '), (hex("02 01") + hex(f90) + hex(f150) + hex(TileFloat4) + hex(TileGreyJoint)
                                            + hex(TileFloat0) + tileFillBytes(raute.RautenFuellung()))
                                               .toHex(' '));
    TPatternTileSechseck sechseck;
    EXPECT_EQ(tileBytes(sechseck).toHex(' '), (hex("02 02") + hex(f150) + hex(no) + hex(f5) + hex(TileGreyJoint)
                                               + hex(TileFloat0) + tileFillBytes(sechseck.Fuellung()))
                                                  .toHex(' '));
    // With two fills their order counts: A comes before Q here, and H before V in the elbow.
    TPatternTileAchteck achteck;
    EXPECT_EQ(tileBytes(achteck).toHex(' '),
              (hex("02 03") + hex(f300) + hex(no) + hex(f5) + hex(TileGreyJoint) + hex(TileFloat0)
               + tileFillBytes(achteck.FuellungA()) + tileFillBytes(achteck.FuellungQ()))
                  .toHex(' '));
    TPatternTileEllenbogen ellenbogen;
    EXPECT_EQ(tileBytes(ellenbogen).toHex(' '),
              (hex("02 04") + hex(f200) + hex(no) + hex(f2) + hex(TileGreyJoint) + hex(TileFloat0)
               + tileFillBytes(ellenbogen.FuellungH()) + tileFillBytes(ellenbogen.FuellungV()))
                  .toHex(' '));
}

TEST_F(PatternTiles, EveryKindWritesLoadsAndWritesTheSame)
{
    for (const auto& tile : everyTileKind()) {
        SCOPED_TRACE(int(tile->TileType()));
        const QByteArray first = tileBytes(*tile);
        auto loaded = loadTile(first);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->TileType(), tile->TileType());
        // Equal bytes after a second write show that every stored field survived reading, without
        // naming the fields of each kind.
        EXPECT_EQ(tileBytes(*loaded), first);
        EXPECT_EQ(tileBytes(*tile->Clone()), first);
    }
}

TEST_F(PatternTiles, UnknownTypeCodesReadAsRectangles)
{
    TPatternTileRechteck rectangle;
    rectangle.SetSizeX(70);
    // Drops the two bytes of the type code, so that codes of other lengths can be put in front of
    // the same values.
    const QByteArray values = tileBytes(rectangle).mid(2);
    // The middle code is a two-byte integer, low byte first: 0x0106 = 262. Cut to its low byte it
    // would be 6, still no known kind.
    for (const char* code : {"02 06", "03 0601", "02 7F"}) {
        SCOPED_TRACE(code);
        auto tile = loadTile(hex(code) + values);
        ASSERT_TRUE(tile);
        ASSERT_EQ(tile->TileType(), pttRechteck);
        // 70 instead of the default 100 shows that the values after the unknown code were read,
        // not replaced by defaults.
        EXPECT_EQ(static_cast<TPatternTileRechteck&>(*tile).SizeX(), 70);
    }
}

TEST_F(PatternTiles, ParquetDirectionFollowsTheStoredOffset)
{
    // The record has no field for the direction, so loading must derive it: down and up give
    // vertical, the other three horizontal.
    const struct {
        TTileParkettVersatz versatz;
        bool horizontal;
    } cases[] = {{tpvOhne, true}, {tpvRechts, true}, {tpvLinks, true}, {tpvUnten, false}, {tpvOben, false}};
    for (const auto& c : cases) {
        TPatternTileParkett tile;
        tile.SetVersatz(c.versatz);
        auto loaded = loadTile(tileBytes(tile));
        auto& parkett = static_cast<TPatternTileParkett&>(*loaded);
        EXPECT_EQ(parkett.Versatz(), c.versatz);
        EXPECT_EQ(parkett.Horizontal(), c.horizontal) << int(c.versatz);
    }
}

TEST_F(PatternTiles, LozengeCloneKeepsColoursAndRowOrder)
{
    TPatternTileRaute tile;
    // Only the second colour is changed, so the clone must carry both a default and a set value.
    tile.RautenFuellung()->SetFillColors(1, Blue);
    auto clone = tile.Clone();
    auto& raute = static_cast<TPatternTileRaute&>(*clone);
    ASSERT_NE(raute.RautenFuellung(), tile.RautenFuellung());
    EXPECT_EQ(raute.RautenFuellung()->GetFillColors(0), TARGB(0xFF008000));
    EXPECT_EQ(raute.RautenFuellung()->GetFillColors(1), Blue);
    EXPECT_TRUE(raute.RautenFuellung()->LineByLine());
    // The copy makes a texture of its own.
    ASSERT_NE(raute.Brush(), nullptr);
    // This comparison says something only after the null check, since a missing brush would differ
    // from the source's as well.
    EXPECT_NE(raute.Brush(), tile.Brush());
}

TEST_F(PatternTiles, CopyFromAnotherKindGivesDefaults)
{
    TPatternTileRaute raute;
    // The constructor accepts any kind of tile; a source of another kind contributes nothing, not
    // even the values both kinds have.
    TPatternTileRechteck fromOther(&raute);
    EXPECT_EQ(tileBytes(fromOther), tileBytes(TPatternTileRechteck()));
}

TEST_F(PatternTiles, TruncatedRecordIsAReadError)
{
    const QByteArray bytes = tileBytes(TPatternTileAchteck());
    // The cut falls inside the last fill, after all the tile's own fields, so an error there must
    // also reach the caller.
    QByteArray data = bytes.left(bytes.size() - 3);
    EXPECT_ANY_THROW(readAll(data, [](TReader& reader) { TPatternTileBasic::Load(reader); }));
}

TEST_F(PatternTiles, OrdinalsOutsideTheMembersReadAsTheFirst)
{
    TPatternTileRechteck rectangle;
    QByteArray bytes = tileBytes(rectangle);
    // Type code (2 bytes) and three floats (11 each) come before the row offset's Integer.
    const int versatzAt = 2 + 3 * 11;
    // Guards the computed position 35: if the record's layout moves, the test stops here instead
    // of overwriting some other field.
    ASSERT_EQ(bytes.mid(versatzAt, 2), hex("02 01"));
    bytes.replace(versatzAt, 2, hex("02 09"));
    auto tile = loadTile(bytes);
    EXPECT_EQ(static_cast<TPatternTileRechteck&>(*tile).Versatz(), ptrvKein);

    TPatternTileParkett parkett;
    // A vertical offset is stored on purpose. Once its ordinal 3 is replaced by 7, the direction
    // must follow the corrected offset, so Horizontal() turns true.
    parkett.SetVersatz(tpvUnten);
    bytes = tileBytes(parkett);
    // Type code, two floats and the 9-byte colour come before the arrangement and the offset.
    const int parkettAt = 2 + 2 * 11 + 9;
    ASSERT_EQ(bytes.mid(parkettAt, 4), hex("02 01 02 03"));
    bytes.replace(parkettAt, 4, hex("02 05 02 07"));
    tile = loadTile(bytes);
    auto& loaded = static_cast<TPatternTileParkett&>(*tile);
    EXPECT_EQ(loaded.Anordnung(), tpaHHVV);
    EXPECT_EQ(loaded.Versatz(), tpvOhne);
    EXPECT_TRUE(loaded.Horizontal());
}

TEST_F(PatternTiles, MakeGivesTheKindAsACopyOfASourceOfThatKindElseWithDefaults)
{
    for (const auto& source : everyTileKind()) {
        // Neither 17 nor 33 is a default of any kind, so a copy and a tile with defaults cannot
        // have the same bytes.
        source->SetFugenBreite(17);
        source->SetDrehung(33);
        const int kind = int(source->TileType());
        SCOPED_TRACE(kind);
        auto same = TPatternTileBasic::Make(kind, source.get());
        ASSERT_EQ(same->TileType(), source->TileType());
        EXPECT_EQ(tileBytes(*same), tileBytes(*source));
        EXPECT_NE(same.get(), source.get());
        // Of another kind or none: that kind's defaults.
        const int other = (kind + 1) % 6;
        // The next kind, with 5 wrapping to 0, gets a source it cannot copy; joint width and
        // rotation must not carry over although every kind has them.
        auto fresh = TPatternTileBasic::Make(other, source.get());
        ASSERT_EQ(int(fresh->TileType()), other);
        EXPECT_EQ(tileBytes(*fresh), tileBytes(*everyTileKind()[size_t(other)]));
        EXPECT_EQ(tileBytes(*TPatternTileBasic::Make(other)), tileBytes(*fresh));
    }
    // One below the range, the first above it and a far one: Make falls back to the rectangle, as
    // loading does.
    for (int unknown : {-1, 6, 255})
        EXPECT_EQ(TPatternTileBasic::Make(unknown)->TileType(), pttRechteck) << unknown;
}
