// Sheet formats and the printer sheet: the format table, sizes, borders and orientation from a page layout.
#include "printing/sheetsize.h"

#include <QPageLayout>

#include <gtest/gtest.h>

// Compares entries of the format table with known sizes, then sets up a printer sheet from a page
// layout and turns it. Lengths are in tenths of a millimetre, so A4 is 2100 by 2970 and a margin
// of 4 mm becomes 40. A format value outside the table, such as 200, yields the same name and
// sizes as the unknown format.
TEST(SheetSize, TableOfFormats)
{
    struct Case {
        TSheetSize Size;
        const char* Name;
        int Width, Height;
    };
    const Case cases[] = {
        {ssUnknown, "unbekannt", 0, 0},        {ssDIN_A5, "DIN A5", 1480, 2100},
        {ssDIN_A4, "DIN A4", 2100, 2970},      {ssDIN_A0, "DIN A0", 8410, 11890},
        {ssDIN_RA4, "DIN R A4", 2150, 3050},   {ssDIN_SRA4, "DIN SR A4", 2250, 3200},
        {ssDIN_SRA0, "DIN SR A0", 9000, 12800}, {ssDIN_A3P, "DIN A3+", 3050, 4570},
        {TSheetSize(200), "unbekannt", 0, 0},
    };
    for (const Case& c : cases) {
        const TSheetSizeEntry& e = SheetSizeEntry(c.Size);
        EXPECT_STREQ(e.Name, c.Name);
        EXPECT_EQ(e.Width, c.Width) << c.Name;
        EXPECT_EQ(e.Height, c.Height) << c.Name;
    }
}

TEST(SheetSize, PrinterSheetFollowsPageLayoutAndOrientation)
{
    TPrinterSheet sheet;
    sheet.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(4, 5, 6, 7),
                                    QPageLayout::Millimeter));
    EXPECT_EQ(sheet.SheetWidth(), 2100);
    EXPECT_EQ(sheet.SheetHeight(), 2970);
    EXPECT_EQ(sheet.LogOffsetLeft(), 40);
    EXPECT_EQ(sheet.LogOffsetBottom(), 70);
    // Right and bottom are edges, not sizes: 2100 less the 6 mm margin gives 2040, and 2970 less 7
    // mm gives 2900.
    EXPECT_EQ(sheet.PrintableRect(), Rect(40, 50, 2100 - 60, 2970 - 70));
    EXPECT_EQ(sheet.Orientation(), poPortrait);
    sheet.SetOrientation(poLandscape);
    EXPECT_EQ(sheet.Orientation(), poLandscape);
    EXPECT_EQ(sheet.SheetWidth(), 2970);
    EXPECT_EQ(sheet.SheetHeight(), 2100);
    // Turning swaps width and height, so the right edge is now measured from 2970.
    EXPECT_EQ(sheet.PrintableRect().Right, 2970 - sheet.LogOffsetRight());
    EXPECT_EQ(sheet.GetPrinterName(), QString());  // no printer attached
}
