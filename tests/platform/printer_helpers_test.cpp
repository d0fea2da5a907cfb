// Tests of the printer's report helpers on fake pages of one pixel per tenth of a millimetre: tab columns,
// alignment, pictures in tiles, lines and saved clippings.
#include "platform/printer.h"

#include "platform/colors.h"
#include "tests/common/test_support.h"
#include "tests/platform/fake_printer.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace fakeprinter;

namespace {

bool inked(QRgb pixel)
{
    // Red (grey 87), green (127) and blue (39) count as ink as well as black, while the pale rim
    // of a smoothed letter does not; that is why the text checks allow a few pixels at each edge.
    return qGray(pixel) < 160;
}

// Leftmost and rightmost inked column within the rows; (-1, -1) without ink.
std::pair<int, int> inkColumns(const QImage& page, int top, int bottom, int from = 0, int to = -1)
{
    // The rows run from top up to but not including bottom, and the columns likewise from from to
    // to; a negative to means the page's full width. Both columns returned are themselves inked.
    int left = -1, right = -1;
    for (int x = from; x < (to < 0 ? page.width() : to); ++x)
        for (int y = top; y < bottom; ++y)
            if (inked(page.pixel(x, y))) {
                if (left < 0)
                    left = x;
                right = x;
                // One inked pixel settles a column, so only the walk down the rows stops; the walk
                // across goes on, and right ends at the last inked column.
                break;
            }
    return {left, right};
}

// Each test starts with an open document on a fresh fake printer, draws, and then reads the result
// through page(). The printer belongs to fake; the plain pointer is only a shorthand for it.
struct HelperTest : ::testing::Test {
    TFakePrinter fake;
    TPrinter* printer = nullptr;

    void SetUp() override
    {
        TFakeQueue q = Queue(QStringLiteral("Bericht"));
        // 254 dots per inch make 10 dots per millimetre, so with cscMM10 one unit is one pixel and
        // the tests can use the same numbers for drawing and for reading pixels.
        q.DpiX = q.DpiY = 254;
        q.DefaultPaper = 11; // A5: 1480 × 2100 pixels
        fake = MakePrinter({q}, q.Name);
        printer = fake.Printer.get();
        printer->SetScaling(cscMM10);
        // With no margins the print rectangle is the whole sheet, which puts its centre at 1480 /
        // 2 = 740.
        printer->SetPrintBounds(0, 0, 0, 0);
        // Each entry is a column width, and a negative one marks a right-aligned column. Text
        // begun at x = 100 gets a left-aligned column from 100 to 400 and a right-aligned one that
        // ends at 600.
        OrvPrinters::SetTabs({300, -200});
        printer->BeginDoc();
    }
    // The tabs are not held by the printer object, so a new printer would not clear them; without
    // this reset they would carry over into later tests.
    void TearDown() override { OrvPrinters::SetTabs({}); }
    // The first call ends the document, so everything must be drawn before it. Later calls find no
    // open document and return the same first page of the first job, which stays in the fake
    // backend.
    const QImage& page()
    {
        if (printer->Printing())
            printer->EndDoc();
        return fake.Backend->Jobs.at(0).Pages.at(0);
    }
};

} // namespace

TEST_F(HelperTest, TabStopsPlaceColumnsLeftAndRight)
{
    const int width = printer->Canvas()->TextWidth(QStringLiteral("HH"));
    ASSERT_GT(width, 20);
    // Empty texts still use up their columns: wherever "HH" stands in the first two, the position
    // returned is 100 + 300 + 200 = 600. Text after the last stop adds its own width.
    EXPECT_EQ(printer->PrintTabbedText(100, 100, QStringList{"HH", "", ""}), 600);
    EXPECT_EQ(printer->PrintTabbedText(100, 200, QStringList{"", "HH", ""}), 600);
    EXPECT_EQ(printer->PrintTabbedText(100, 300, QStringList{"", "", "HH"}), 600 + width);
    EXPECT_EQ(printer->PrintTabbedText(100, 400, QStringLiteral("HH\t\tHH")), 600 + width);
    // Past the tab stops each text follows the one before.
    EXPECT_EQ(printer->PrintTabbedText(0, 500, QStringList{"", "", "H", "H"}),
              500 + 2 * printer->Canvas()->TextWidth(QStringLiteral("H")));

    const QImage& p = page();
    const auto first = inkColumns(p, 100, 150);
    EXPECT_GE(first.first, 100);
    EXPECT_LE(first.first, 106) << "left-aligned at 100";
    const auto second = inkColumns(p, 200, 250);
    EXPECT_LE(second.second, 600);
    EXPECT_GE(second.second, 594) << "right-aligned at 600";
    const auto third = inkColumns(p, 300, 350);
    EXPECT_GE(third.first, 600);
    EXPECT_LE(third.first, 606) << "left-aligned at 600";
    const auto line = inkColumns(p, 400, 450);
    // The tabbed string must ink the same outer columns as the separate rows at 100 and 300, which
    // shows that a string split at its tabs is placed like a list.
    EXPECT_EQ(line.first, first.first);
    EXPECT_EQ(line.second, third.second);
}

TEST_F(HelperTest, LongLinesStayWhole)
{
    OrvPrinters::SetTabs({});
    // With no stops set, the tab adds no space, and the position returned is the sum of both text
    // widths, even if that lies beyond the sheet.
    const QString longText(600, QLatin1Char('i'));
    TPrinterCanvas& canvas = *printer->Canvas();
    EXPECT_EQ(printer->PrintTabbedText(0, 100, QStringLiteral("a\t") + longText),
              canvas.TextWidth(QStringLiteral("a")) + canvas.TextWidth(longText));
}

TEST_F(HelperTest, TextAlignments)
{
    TPrinterCanvas& canvas = *printer->Canvas();
    EXPECT_EQ(printer->PrintCenter(), 740);
    // Centred and right-aligned text return the x they were given; only left-aligned text returns
    // the position behind it. For paRight, x is the right edge of the text.
    EXPECT_EQ(printer->PrintText(0, 100, QStringLiteral("HHHH"), paCenter), 0);
    EXPECT_EQ(printer->PrintText(1000, 200, QStringLiteral("HH"), paRight), 1000);
    EXPECT_EQ(printer->PrintText(300, 300, QStringLiteral("HH"), paLeft), 300 + canvas.TextWidth(QStringLiteral("HH")));
    // Columns cut to their width, with "…" when asked; the caption of a list item right-aligned for a negative x.
    const QString longText = QStringLiteral("Eine Spalte mit viel zu langem Text");
    EXPECT_EQ(printer->PrintRectText(100, 400, true, {longText, QStringLiteral("rechts")}), 600);
    printer->PrintListItem(-100, 500, QStringLiteral("H"), {QStringLiteral("Unterpunkt")});

    const QImage& p = page();
    const auto centred = inkColumns(p, 100, 150);
    EXPECT_NEAR((centred.first + centred.second) / 2.0, 740, 3) << "centred on the print rectangle";
    EXPECT_NEAR(inkColumns(p, 200, 250).second, 1000, 4);
    const int gap = canvas.TextWidth(QStringLiteral("n"));
    // Looking only at columns 0 to 399 keeps the neighbouring column's ink out of the measurement.
    // The cut text has to end before 400 less the width of an "n", the space left free at a
    // column's edge.
    const auto cut = inkColumns(p, 400, 450, 0, 400);
    EXPECT_GE(cut.first, 100);
    EXPECT_LT(cut.second, 100 + 300 - gap) << "the long text stays in its column";
    const auto right = inkColumns(p, 400, 450, 400);
    EXPECT_GT(right.first, 400 + gap);
    EXPECT_NEAR(right.second, 600 - gap, 4) << "right-aligned column";
    // The item's own text starts beyond 400, so the search stops there and finds the caption
    // alone.
    const auto caption = inkColumns(p, 500, 550, 0, 400);
    EXPECT_NEAR(caption.second, 400 - gap, 4);
    EXPECT_GT(caption.first, 300);
}

TEST_F(HelperTest, PicturesArriveWhole)
{
    QImage colour(105, 105, QImage::Format_RGB888);
    colour.fill(Qt::red);
    printer->PrintBitmap(Rect(100, 100, 205, 205), colour, false);
    QImage mono(100, 100, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Filling with 0 sets each pixel to colour table entry 0, which is black here, so the printed
    // square shows that the table is respected.
    mono.fill(0);
    printer->PrintBitmap(Rect(300, 100, 400, 200), mono, true);
    // Part of a picture, enlarged.
    QImage halves(40, 20, QImage::Format_RGB32);
    halves.fill(Qt::white);
    // The painter is a temporary that is destroyed at the end of this statement, so painting on
    // the image has finished before it is printed.
    QPainter(&halves).fillRect(20, 0, 20, 20, Qt::blue);
    // Only the blue right half is asked for, enlarged from 20 to 200 pixels. If the source
    // rectangle were ignored, the pixel at (505, 105) would be white.
    printer->PrintBitmap(Rect(500, 100, 700, 300), halves, Rect(20, 0, 40, 20), true);

    const QImage& p = page();
    // Steps of 13 from 100 end exactly at 204, the last printed row and column; the right and
    // bottom edges of a Rect are not part of the picture, so 205 must stay white.
    for (int i = 100; i < 205; i += 13) {
        EXPECT_EQ(p.pixel(i, 150), qRgb(255, 0, 0)) << i;
        EXPECT_EQ(p.pixel(150, i), qRgb(255, 0, 0)) << i;
    }
    EXPECT_EQ(p.pixel(204, 204), qRgb(255, 0, 0)) << "the last, narrower tiles are printed";
    EXPECT_EQ(p.pixel(205, 150), qRgb(255, 255, 255));
    EXPECT_EQ(p.pixel(350, 150), qRgb(0, 0, 0));
    EXPECT_EQ(p.pixel(505, 105), qRgb(0, 0, 255));
    EXPECT_EQ(p.pixel(695, 295), qRgb(0, 0, 255));
}

// A small picture enlarged past the tile size: every device pixel shows the picture pixel it maps to, none left
// blank where a tile's share of the picture was under one pixel.
TEST_F(HelperTest, ASmallPictureEnlargedCoversEveryDevicePixel)
{
    QImage small(8, 8, QImage::Format_RGB888);
    // Red identifies the column and green the row, so no two picture pixels share a colour. Red
    // stays at 210 or below, so none can be mistaken for blank paper.
    const auto colourOf = [](int X, int Y) { return qRgb(30 * X, 200 - 20 * Y, (X + Y) % 2 ? 40 : 160); };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            small.setPixel(x, y, colourOf(x, y));
    printer->PrintBitmap(Rect(100, 100, 200, 200), small, false);
    printer->PrintBitmap(Rect(300, 100, 400, 200), small, true);
    const QImage& p = page();
    int blank = 0, wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            blank += p.pixel(100 + x, 100 + y) == qRgb(255, 255, 255) ? 1 : 0;
            // One of the picture pixels the device pixel overlaps.
            bool overlapped = false;
            // A picture pixel is 12.5 device pixels wide, so some device pixels lie on two. For x
            // = 12 the first formula gives 96 / 100 = 0 and the second 103 / 100 = 1, and either
            // colour is accepted.
            for (const int sx : {x * 8 / 100, ((x + 1) * 8 - 1) / 100})
                for (const int sy : {y * 8 / 100, ((y + 1) * 8 - 1) / 100})
                    overlapped = overlapped || p.pixel(100 + x, 100 + y) == colourOf(sx, sy);
            wrong += overlapped ? 0 : 1;
            // The second picture is checked only for blanks, not for exact colours.
            blank += p.pixel(300 + x, 100 + y) == qRgb(255, 255, 255) ? 1 : 0;
        }
    EXPECT_EQ(blank, 0);
    EXPECT_EQ(wrong, 0) << "each pixel shows a picture pixel it lies on";
    fwktest::savePng(p.copy(80, 80, 340, 140).scaled(680, 280), QStringLiteral("printbitmap-8x8-at-100x100.png"));
}

TEST_F(HelperTest, ClippingsComeBackInOrder)
{
    QPainter& painter = *printer->Canvas()->Painter();
    const QRect everything(0, 0, 1480, 2100);
    printer->RestoreClipRect(); // nothing saved: nothing happens
    printer->SelectClipRect(Rect(100, 1000, 400, 1300));
    printer->SelectClipRect(Rect(200, 1100, 300, 1200));
    // The fill covers the whole sheet, so whatever stays white shows the clipping at work: (250,
    // 1150) lies in the inner rectangle and turns green, (150, 1150) only in the outer one and
    // stays white.
    painter.fillRect(everything, Qt::green);
    printer->RestoreClipRect();
    painter.fillRect(QRect(100, 1000, 100, 100), Qt::blue);
    painter.fillRect(QRect(0, 1400, 50, 50), Qt::blue); // outside the first clipping
    // This call lifts the outer clipping and the next one finds nothing saved. The black square,
    // outside both rectangles, proves that printing is unrestricted again.
    printer->RestoreClipRect();
    printer->RestoreClipRect();
    painter.fillRect(QRect(0, 1500, 50, 50), Qt::black);
    printer->PrintLine(100, 500, 1700, 10, clRed);
    printer->PrintVLine(600, 1650, 1750, 6, clBlack);
    printer->PrintVLine(700, 1650, 1750);

    const QImage& p = page();
    EXPECT_EQ(p.pixel(250, 1150), qRgb(0, 255, 0));
    EXPECT_EQ(p.pixel(150, 1150), qRgb(255, 255, 255));
    EXPECT_EQ(p.pixel(150, 1050), qRgb(0, 0, 255));
    EXPECT_EQ(p.pixel(25, 1425), qRgb(255, 255, 255));
    EXPECT_EQ(p.pixel(25, 1525), qRgb(0, 0, 0));
    EXPECT_EQ(p.pixel(300, 1700), qRgb(255, 0, 0));
    EXPECT_EQ(p.pixel(300, 1710), qRgb(255, 255, 255));
    EXPECT_EQ(p.pixel(600, 1700), qRgb(0, 0, 0));
    EXPECT_EQ(p.pixel(700, 1700), qRgb(0, 0, 0)) << "the short form keeps the pen";
}

// A horizontal line is solid unless its call names another style: a dotted line before does not carry over.
TEST_F(HelperTest, HorizontalLineIsSolidUnlessAStyleIsGiven)
{
    struct LineCase {
        int Y;
        bool Dotted; // drawn right after a dotted line
        bool ShortForm;
        bool Solid;
    };
    const LineCase cases[] = {
        {300, false, true, true},
        {500, true, true, true},
        {700, true, false, true},
    };
    for (const LineCase& c : cases) {
        if (c.Dotted)
            printer->PrintLine(100, 500, c.Y - 100, 10, clBlack, Qt::DotLine);
        if (c.ShortForm)
            printer->PrintLine(100, 500, c.Y, 10);
        else
            printer->PrintLine(100, 500, c.Y, 10, clBlack);
    }
    const QImage& p = page();
    for (const LineCase& c : cases) {
        int gaps = 0;
        // The count keeps 10 pixels away from both ends of the line, so the shape of its ends does
        // not matter.
        for (int x = 110; x < 490; ++x)
            gaps += inked(p.pixel(x, c.Y)) ? 0 : 1;
        EXPECT_EQ(gaps == 0, c.Solid) << "line at " << c.Y << " has " << gaps << " blank pixels";
    }
    int dottedGaps = 0;
    for (int x = 110; x < 490; ++x)
        dottedGaps += inked(p.pixel(x, 200)) ? 0 : 1;
    EXPECT_GT(dottedGaps, 0) << "the dotted line itself is dotted";
}

// One page of everything the helpers draw, for a person to look at.
TEST_F(HelperTest, PictureOfTheHelpers)
{
    printer->ChangeFont(QStringLiteral("DejaVu Sans"), 12);
    printer->PrintText(0, 80, QStringLiteral("Bericht (zentriert)"), paCenter);
    printer->PrintLine(100, 1380, 160, 4, clBlack);
    // Name, a number right-aligned, a gap, the remark.
    OrvPrinters::SetTabs({450, -250, 60});
    const QStringList rows[] = {{"Name", "Menge", "", "Bemerkung"},
                                {"Karte A5", "12", "", "Klappkarte"},
                                {"Umschlag C6", "120", "", "mit Fenster"}};
    int y = 200;
    for (const QStringList& row : rows) {
        printer->PrintTabbedText(100, y, row);
        y += 60;
    }
    // The number column ends at 100 + 450 + 250 = 800 and the remark starts at 860, so the rule at
    // 830 runs down the middle of the gap.
    printer->PrintVLine(830, 180, y - 10, 2, clBlack);
    OrvPrinters::SetTabs({500, -300, 400});
    printer->PrintRectText(100, y, true, {"Eine Spalte mit zu langem Text", "123,45", "abgeschnitten"});
    QImage picture(120, 80, QImage::Format_RGB888);
    for (int x = 0; x < 120; ++x)
        for (int yy = 0; yy < 80; ++yy)
            picture.setPixel(x, yy, qRgb(x * 2, yy * 3, 180));
    printer->PrintBitmap(Rect(100, 600, 700, 1000), picture, true);
    printer->SelectClipRect(Rect(800, 600, 1300, 1000));
    printer->Canvas()->Painter()->setBrush(Qt::darkGreen);
    // The ellipse reaches to (1500, 1200), past the clipping's corner at (1300, 1000), so the
    // picture shows it cut off on the right and at the bottom.
    printer->Canvas()->Painter()->drawEllipse(QRect(1000, 700, 500, 500));
    printer->RestoreClipRect();
    EXPECT_TRUE(fwktest::savePng(page(), QStringLiteral("printer-helpers.png")));
}
