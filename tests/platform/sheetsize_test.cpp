// Sheet formats: the table, lookup by size with its tolerance, the format texts, the page mapping's extents.
#include "platform/printer.h"

#include <gtest/gtest.h>

// Holds the sheet-format functions of the printing layer to fixed results, mostly by looping over
// local case tables. Lengths are tenths of a millimetre with the short side as the width, so DIN
// A4 is 2100 by 2970. The tests share no state and set up no printer, so their order does not
// matter.
TEST(SheetSize, TableOfFormats)
{
    struct Case {
        TSheetSize Size;
        const char* Name;
        int Width, Height;
    };
    const Case cases[] = {
        {ssUnknown, "unbekannt", 0, 0},         {ssDIN_A5, "DIN A5", 1480, 2100},
        {ssDIN_A4, "DIN A4", 2100, 2970},       {ssDIN_A0, "DIN A0", 8410, 11890},
        {ssDIN_RA4, "DIN R A4", 2150, 3050},    {ssDIN_SRA4, "DIN SR A4", 2250, 3200},
        {ssDIN_SRA0, "DIN SR A0", 9000, 12800}, {ssDIN_A3P, "DIN A3+", 3050, 4570},
        {TSheetSize(200), "unbekannt", 0, 0},
    };
    for (const Case& c : cases) {
        // The value 200 has to give the same entry as ssUnknown, "unbekannt" with both sides 0, so
        // a caller can use the result without checking the value first.
        const TSheetSizeEntry& e = SheetSizeEntry(c.Size);
        EXPECT_STREQ(e.Name, c.Name);
        EXPECT_EQ(e.Width, c.Width) << c.Name;
        EXPECT_EQ(e.Height, c.Height) << c.Name;
    }
}

TEST(SheetSize, FoundWithinTwoTenthsPortraitOnly)
{
    struct Case {
        int Width, Length;
        TSheetSize Expected;
    };
    // A side may be off by 2 but not by 3: 2102 x 2968 is still A4, 2103 x 2970 is nothing.
    // Several formats are 3050 wide, so the length has to decide between them.
    const Case cases[] = {
        {2100, 2970, ssDIN_A4},  {2102, 2968, ssDIN_A4},  {2098, 2972, ssDIN_A4}, {2103, 2970, ssUnknown},
        {2100, 2973, ssUnknown}, {2970, 2100, ssUnknown}, {1480, 2100, ssDIN_A5}, {3050, 4300, ssDIN_RA3},
        {3050, 4570, ssDIN_A3P}, {2150, 3050, ssDIN_RA4}, {0, 0, ssUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvPrinters::FindSheetSize(c.Width, c.Length), c.Expected) << c.Width << " x " << c.Length;
}

TEST(SheetSize, FormatNamesTheSheetInWholeMillimetres)
{
    EXPECT_EQ(OrvPrinters::FormatSheetSize(ssDIN_A4), QStringLiteral("DIN A4 (Blatt: 210 × 297 mm)"));
    EXPECT_EQ(OrvPrinters::FormatSheetSize(ssDIN_A3P), QStringLiteral("DIN A3+ (Blatt: 305 × 457 mm)"));
    // An unknown sheet still gives the full text, with zeros for its sides.
    EXPECT_EQ(OrvPrinters::FormatSheetSize(ssUnknown), QStringLiteral("unbekannt (Blatt: 0 × 0 mm)"));
    EXPECT_EQ(OrvPrinters::FormatSheetSize(ssDIN_SRA0), QStringLiteral("DIN SR A0 (Blatt: 900 × 1280 mm)"));
}

TEST(SheetSize, PageMappingKeepsExtentsWithinSixteenBits)
{
    struct Case {
        TCanvasScaling Scaling;
        int Dpi;
        TPageMapping Expected;
    };
    // The window is a length in logical units, the viewport the same length in dots. 2540 tenths
    // of a millimetre are 10 inches, so 6000 dots at 600 dpi; 10000 mils are also 10 inches, 3000
    // dots at 300 dpi.
    const Case cases[] = {
        {cscMM10, 600, {2540, 2540, 6000, 6000}},
        {cscMM10, 4800, {1270, 1270, 24000, 24000}}, // 48000 is too large: both halved once
        {cscMM100, 600, {25400, 25400, 6000, 6000}},
        {cscMil, 300, {10000, 10000, 3000, 3000}},
        {cscDot, 600, {100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        const TPageMapping m = OrvPrinters::PageMapping(c.Scaling, c.Dpi, c.Dpi);
        EXPECT_EQ(m.WindowX, c.Expected.WindowX) << c.Dpi;
        EXPECT_EQ(m.WindowY, c.Expected.WindowY) << c.Dpi;
        EXPECT_EQ(m.ViewportX, c.Expected.ViewportX) << c.Dpi;
        EXPECT_EQ(m.ViewportY, c.Expected.ViewportY) << c.Dpi;
    }
    // Each axis on its own.
    const TPageMapping uneven = OrvPrinters::PageMapping(cscMM10, 600, 4800);
    EXPECT_EQ(uneven.ViewportX, 6000);
    EXPECT_EQ(uneven.ViewportY, 24000);
    // The window is halved along with its viewport, since 1270 to 24000 is the same scale as 2540
    // to 48000.
    EXPECT_EQ(uneven.WindowY, 1270);
}

TEST(SheetSize, PictureTilesCoverTheWholeDestination)
{
    // Below 16000 bit-pixels one piece.
    const auto one = OrvPrinters::BitmapTiles(Rect(0, 0, 100, 100), Rect(50, 60, 150, 160), 1);
    // 100 * 100 pixels at 1 bit make 10000.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].Dest, Rect(50, 60, 150, 160));
    EXPECT_EQ(one[0].Source, Rect(0, 0, 100, 100));

    // At 24 bits a grid of tiles a tenth of the size.
    const auto grid = OrvPrinters::BitmapTiles(Rect(0, 0, 100, 100), Rect(0, 0, 100, 100), 24);
    // 100 * 100 * 24 is 240000, above the limit, so the picture is cut.
    ASSERT_EQ(grid.size(), 100u);
    for (const TBitmapTile& t : grid) {
        EXPECT_EQ(t.Dest.Width(), 10);
        EXPECT_EQ(t.Dest.Height(), 10);
        EXPECT_EQ(t.Source, t.Dest);
    }

    // 105 pixels: the last column and row take the five left over.
    const auto rest = OrvPrinters::BitmapTiles(Rect(0, 0, 105, 105), Rect(0, 0, 105, 105), 24);
    // 105 / 10 gives tiles of 10 pixels, and 105 pixels need eleven of them per axis: 11 * 11 =
    // 121.
    ASSERT_EQ(rest.size(), 121u);
    EXPECT_EQ(rest.back().Dest, Rect(100, 100, 105, 105));
    EXPECT_EQ(rest.back().Source, Rect(100, 100, 105, 105));
    long area = 0;
    for (const TBitmapTile& t : rest)
        area += long(t.Dest.Width()) * t.Dest.Height();
    // A gap between tiles would make the sum too small, an overlap too large.
    EXPECT_EQ(area, 105L * 105);

    // Enlarged: the source follows the destination's edges.
    const auto wide = OrvPrinters::BitmapTiles(Rect(0, 0, 50, 50), Rect(0, 0, 200, 200), 24);
    EXPECT_EQ(wide.back().Source.Right, 50);
    // Destination tiles are 20 wide and the enlargement is 4, so destination 20 to 40 comes from
    // source 5 to 10. Index 1 is the right-hand neighbour: tiles run along the row first.
    EXPECT_EQ(wide[1].Source, Rect(5, 0, 10, 5));
    // A strip narrower than ten pixels still gets tiles at least one pixel wide.
    const auto thin = OrvPrinters::BitmapTiles(Rect(0, 0, 5, 400), Rect(0, 0, 5, 400), 24);
    // 5 / 10 would be 0, so the width is raised to 1, which gives 5 columns; 400 / 10 = 40 gives
    // 10 rows.
    EXPECT_EQ(thin.size(), 5u * 10);
    EXPECT_TRUE(OrvPrinters::BitmapTiles(Rect(0, 0, 5, 5), Rect(0, 0, 0, 5), 24).empty());
}
