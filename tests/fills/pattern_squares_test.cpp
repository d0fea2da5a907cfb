// Squares pattern: record, block placement, colouring and turning, and stored rows that disagree with the counts.
#include "fills/patterns/patternquadrate.h"

#include "foundation/random.h"

#include "tests/common/test_support.h"
#include "tests/fills/pattern_test_support.h"

using namespace fillstest;

namespace {

// Builds the default record with ten stored rows in every case. The argument changes only the row
// count announced after them: 10 gives 0A, anything else gives 0C, which is twelve.
QByteArray defaultSquaresGolden(int rows)
{
    // Each row begins with its own length, here ten squares.
    QByteArray row = hexJoin({"02 0A"});
    for (int c = 0; c < 10; ++c)
        row += hexJoin({"13 D355BAFF00000000", "04 FFFFFF00", "02 00", Ext0});
    // This 0A is the length of the stored list of rows, separate from the announced count that
    // follows the rows.
    QByteArray bytes = hexJoin({"02 0B", False, "02 0A"});
    for (int r = 0; r < 10; ++r)
        bytes += row;
    const QByteArray rowsCount = hexJoin({rows == 10 ? "02 0A" : "02 0C"});
    // The Extended values here include the side of 30 (F0 0340), the gap of 10 and, near the end,
    // two margins of 20; the last two bytes pairs are the alignments.
    bytes += rowsCount
             + hexJoin({"02 0A",
                        "05 00000000000000F0 0340",
                        Ext10,
                        Ext0,
                        "02 00",
                        False,
                        False,
                        "02 00",
                        "02 00",
                        "13 D355BAFF00000000",
                        "04 FFFFFF00",
                        "02 04",
                        "13 9370DBFF00000000",
                        "13 8CB4D2FF00000000",
                        "13 D670DAFF00000000",
                        "13 6BB7BDFF00000000",
                        "02 03",
                        False,
                        "05 00000000000000A0 0340",
                        "05 00000000000000A0 0340",
                        "02 01",
                        "02 01"});
    return bytes;
}

} // namespace

TEST(SquaresPattern, DefaultRecordAndRoundTrip)
{
    CurrentVersion version;
    TPatternQuadrate squares;
    const QByteArray golden = defaultSquaresGolden(10);
    EXPECT_EQ(bytesOf(squares).toHex(), golden.toHex());
    bool all = false;
    EXPECT_EQ(bytesOf(*loadPattern(golden, &all)).toHex(), golden.toHex());
    EXPECT_TRUE(all);

    // Random colours and angles are stored square by square, so the round trip also covers rows
    // whose squares differ, and rows of twelve.
    squares.SetFarben(pqfZufaellig);
    squares.SetDrehung(30);
    squares.SetDrehZufall(true);
    squares.SetSpalten(12);
    squares.SetHAlign(raFar);
    EXPECT_TRUE(roundTrips(squares));
}

// A stored alignment the block does not know (a damaged file) reads as centred and is written back so.
TEST(SquaresPattern, UnknownStoredAlignmentsReadAsCentred)
{
    CurrentVersion version;
    TPatternQuadrate squares;
    squares.SetHAlign(raNear);
    squares.SetVAlign(raFar);
    QByteArray bytes = bytesOf(squares);
    // The replacement below counts four bytes back from the end, so the record must really end
    // with the horizontal and then the vertical alignment.
    ASSERT_TRUE(bytes.endsWith(fwktest::hex("02 00 02 02")));
    // Only the two values change; each keeps its leading 02, so the record still reads as well
    // formed.
    bytes.replace(bytes.size() - 4, 4, fwktest::hex("02 FF 02 07"));
    const TPatternPtr read = loadPattern(bytes);
    const auto* back = dynamic_cast<const TPatternQuadrate*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->HAlign(), raCenter);
    EXPECT_EQ(back->VAlign(), raCenter);
    EXPECT_TRUE(roundTrips(*back));
}

TEST(SquaresPattern, BlockIsPlacedByItsAlignment)
{
    TPatternQuadrate squares;
    const TGPRectF area(0, 0, 500, 400);
    // Ten squares of 30 and nine gaps of 10 make 390.
    EXPECT_EQ(squares.BlockWidth(), 390);
    const TGPPointF origin = squares.BlockOrigin(area);
    // Centred, the block starts at (500 - 390) / 2 = 55 across and (400 - 390) / 2 = 5 down; the
    // margin of 20 counts only for the near and far alignments.
    EXPECT_EQ(origin.X, 55);
    EXPECT_EQ(origin.Y, 5);
    squares.SetHAlign(raFar);
    EXPECT_EQ(squares.BlockOrigin(area).X, 500 - 20 - 390);
    squares.SetHAlign(raNear);
    EXPECT_EQ(squares.BlockOrigin(area).X, 20);

    // A new pattern, because the one above is no longer centred.
    TPatternQuadrate fresh;
    const QImage image = paintPattern(fresh, 500, 400);
    fwktest::savePng(image, QStringLiteral("pattern_squares.png"));
    // The first square covers x 55 to 85 and y 5 to 35, so its centre is (70, 20) and the gap runs
    // from 85 to 95.
    EXPECT_TRUE(near(pixelAt(image, 70, 20), 0xFFBA55D3, 4)); // the first square's centre
    EXPECT_TRUE(near(pixelAt(image, 87, 20), White, 3));      // the gap after it
    EXPECT_TRUE(near(pixelAt(image, 50, 20), White, 3));      // left of the block
}

TEST(SquaresPattern, TurningFromTheMapAndColouringUnderOneSeed)
{
    TPatternQuadrate squares;
    squares.SetDrehung(45);
    // The setter itself passes the angle on to the squares; no further call is needed.
    EXPECT_EQ(squares.GetQuadrat(0, 0)->Drehung(), 45);
    EXPECT_EQ(squares.GetQuadrat(9, 9)->Drehung(), 45);
    squares.SetDrehInverse(true);
    EXPECT_EQ(squares.GetQuadrat(4, 7)->Drehung(), 45);

    TPatternQuadrate ramp;
    ramp.SetDrehung(90);
    ramp.SetDrehVerlauf(bfHorz);
    // GetQuadrat takes the column first and then the row. The checks use the smaller and larger of
    // the two ends, so either direction of the ramp passes.
    const float first = ramp.GetQuadrat(0, 0)->Drehung(), last = ramp.GetQuadrat(9, 0)->Drehung();
    EXPECT_EQ(std::min(first, last), 0);
    EXPECT_EQ(std::max(first, last), 90);
    const float middle = ramp.GetQuadrat(5, 0)->Drehung();
    EXPECT_GT(middle, 20);
    EXPECT_LT(middle, 70);

    // Random colours and random shares of the angle repeat under one seed.
    TPatternQuadrate a, b;
    for (TPatternQuadrate* p : {&a, &b}) {
        // Both patterns draw from the one program-wide generator, so it is seeded again before
        // each, and the setters must run in the same order.
        ProgramRandom().SetSeed(11);
        p->SetFarben(pqfAuswahl);
        p->SetDrehung(60);
        p->SetDrehZufall(true);
    }
    EXPECT_EQ(bytesOf(a), bytesOf(b));

    // The gradient across the block: towards a transparent second colour the squares turn transparent.
    TPatternQuadrate block;
    block.SetFarbVerlauf(bfHorz);
    block.SetFarben(pqfVerlaufF);
    const int alphaFirst = ARGBAlpha(block.GetQuadrat(0, 0)->Color1());
    const int alphaLast = ARGBAlpha(block.GetQuadrat(9, 0)->Color1());
    // The first colour has alpha 255 and the second 0; the difference is taken without sign, as
    // either end may be the transparent one.
    EXPECT_GT(std::abs(alphaFirst - alphaLast), 150);

    // More columns: every row grows, and everything is recoloured.
    TPatternQuadrate wide;
    wide.SetFarben(pqfZufaellig);
    wide.SetSpalten(12);
    // Column 11 of row 9 is the last square of the widened block, so it exists only if the last
    // row grew too.
    EXPECT_NE(wide.GetQuadrat(11, 9), nullptr);
    EXPECT_EQ(ARGBAlpha(wide.GetQuadrat(11, 9)->Color1()), 255);
}

TEST(SquaresPattern, StoredRowsDisagreeingWithTheCountsAndAnEmptyList)
{
    CurrentVersion version;
    // Twelve rows announced, ten stored: painted as far as stored, written back unchanged.
    const QByteArray damaged = defaultSquaresGolden(12);
    bool all = false;
    TPatternPtr pattern = loadPattern(damaged, &all);
    EXPECT_TRUE(all);
    EXPECT_EQ(bytesOf(*pattern).toHex(), damaged.toHex());
    const QImage image = paintPattern(*pattern, 500, 500);
    // (230, 230) is the centre of a square whether the block is laid out for twelve rows (470
    // high, from y = 15) or for ten (390 high, from y = 55).
    EXPECT_FALSE(near(pixelAt(image, 230, 230), White, 3));
    auto* squares = dynamic_cast<TPatternQuadrate*>(pattern.get());
    ASSERT_NE(squares, nullptr);
    // Turning and colouring must also get past the two rows that are announced but not stored;
    // asking for a square in one of them gives null.
    squares->SetDrehung(30);
    squares->SetFarben(pqfVerlaufF);
    EXPECT_EQ(squares->GetQuadrat(0, 11), nullptr);

    // A choice from an empty list takes the first colour.
    TPatternQuadrate empty;
    // The list is emptied before the choice is switched on, so the colouring finds nothing to
    // choose from.
    empty.FarbenAnzahl(0);
    empty.SetFarbe1(0xFF102030);
    empty.SetFarben(pqfAuswahl);
    EXPECT_EQ(empty.GetQuadrat(3, 3)->Color1(), 0xFF102030u);

    // No rows or columns: nothing to paint, nothing to map.
    TPatternQuadrate none;
    none.SetReihen(0);
    none.SetDrehung(10);
    none.SetFarben(pqfVerlaufF);
    const QImage blank = paintPattern(none, 100, 100);
    EXPECT_TRUE(near(pixelAt(blank, 50, 50), White, 0));
}
