// Layout furniture painting, probed on an image at one pixel per layout unit: bleed lines, margin lines,
// unprintable strips, crop marks, turned painting and draft view.
#include "tests/common/test_support.h"
#include "tests/document/document_fixtures.h"

#include "document/docstate.h"
#include "document/layout/layout_paint.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "platform/gdiplus/gpbrush.h"
#include "tests/platform/fake_printer.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Band = 0xFFE1F2FF;

struct LayoutPaintTest : ::testing::Test {
    // First made, last gone: the layout asks the printer from its start.
    fakeprinter::TProgramPrinter printer;
    TestLayout layout{1};
    QImage image{600, 500, QImage::Format_ARGB32_Premultiplied};
    std::unique_ptr<TMyGraphics> g;
    const TPaintModeGuard paintMode;
    const TCurrentDocumentGuard document;

    void SetUp() override
    {
        image.fill(Qt::white);
        g = std::make_unique<TMyGraphics>(&image, false, true);
        g->SetSmoothingMode(SmoothingModeNone); // whole pixels for the probes
        area()->ChangeSize(400, 300);
    }
    void TearDown() override { g.reset(); }
    TLayoutBereich* area() const { return layout.Area(0, 0); }
    QRgb at(int x, int y) const { return image.pixel(x, y); }
    // Whether a pure red pixel lies on the row (or column) between from and to.
    bool redInRow(int y, int from, int to) const
    {
        for (int x = from; x < to; ++x)
            if (at(x, y) == 0xFFFF0000)
                return true;
        return false;
    }
    bool redInColumn(int x, int from, int to) const
    {
        for (int y = from; y < to; ++y)
            if (at(x, y) == 0xFFFF0000)
                return true;
        return false;
    }
    bool anyInk(int x0, int y0, int x1, int y1) const
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (at(x, y) != White)
                    return true;
        return false;
    }
};

} // namespace

TEST_F(LayoutPaintTest, BleedLinesOnlyWhereTheSideHasBleed)
{
    layout.SetAnschnitte(true);
    layout.SetAnschnitt(0, 50, 40, 30);
    area()->SetAnschnSeiten({asLinks, asOben, asRechts});
    area()->PaintAnschnitte(*g);
    fwktest::savePng(image, QStringLiteral("layout-bleed-lines.png"));
    EXPECT_FALSE(anyInk(0, 60, 5, 290)) << "left bleed is 0";
    EXPECT_TRUE(redInColumn(360, 0, 300));
    EXPECT_EQ(at(362, 150), Band); // the band lies under the red line
    EXPECT_EQ(at(358, 150), Band);
    EXPECT_EQ(at(364, 150), White);
    EXPECT_TRUE(redInRow(50, 0, 400));
    EXPECT_EQ(at(200, 52), Band);
    EXPECT_FALSE(anyInk(0, 262, 355, 280)) << "bottom is not a bleed side";

    image.fill(Qt::white);
    layout.SetAnschnitte(false);
    area()->PaintAnschnitte(*g);
    EXPECT_FALSE(anyInk(0, 0, 600, 500)) << "bleed off";
}

TEST_F(LayoutPaintTest, MarginLinesSkipAZeroMargin)
{
    area()->SetRaender(10, 0, 20, 30);
    area()->PaintMarkierungen(*g, false, false);
    fwktest::savePng(image, QStringLiteral("layout-margin-lines.png"));
    EXPECT_TRUE(redInColumn(10, 0, 270));  // left, from the top edge to the bottom line
    EXPECT_TRUE(redInColumn(380, 0, 270)); // right
    EXPECT_TRUE(redInRow(270, 10, 380));   // bottom
    EXPECT_FALSE(redInRow(0, 12, 378)) << "no top line";
    EXPECT_FALSE(anyInk(10, 275, 400, 300));

    // Turned, the margins swap sides; placed at the offset with ToOrgPos.
    image.fill(Qt::white);
    area()->SetValues(400, 300, 100, 50);
    area()->MoveBack();
    area()->PaintMarkierungen(*g, false, true);
    EXPECT_TRUE(redInColumn(100 + 390, 80, 300)); // left margin now on the right
    EXPECT_TRUE(redInRow(50 + 30, 120, 480));     // bottom margin now at the top
}

TEST_F(LayoutPaintTest, UnprintableStripsUprightAndPrintedTurned)
{
    printer.SetBorders(40, 0, 0, 0);
    area()->PaintDruckbereich(*g);
    fwktest::savePng(image, QStringLiteral("layout-unprintable.png"));
    EXPECT_TRUE(anyInk(0, 0, 40, 300));
    EXPECT_FALSE(anyInk(41, 0, 600, 500));

    image.fill(Qt::white);
    area()->SetFlipPrint(true);
    area()->PaintDruckbereich(*g);
    EXPECT_TRUE(anyInk(360, 0, 400, 300));
    EXPECT_FALSE(anyInk(0, 0, 359, 500));

    // Away from every border nothing is hatched.
    image.fill(Qt::white);
    area()->SetFlipPrint(false);
    area()->SetValues(400, 300, 100, 100);
    area()->PaintDruckbereich(*g);
    EXPECT_FALSE(anyInk(0, 0, 600, 500));
}

TEST_F(LayoutPaintTest, CropMarksWithBleed)
{
    layout.SetAnschnitte(true);
    layout.SetAnschnitt(20, 30, 40, 50);
    layout.SetSchnittmFarbe(0xFF0000FF);
    layout.PrintSchnittmarken(*g, TGPRectF(100, 100, 300, 200), false, TGPRectF(0, 0, 600, 500));
    // At the trim lines, 50 long, pointing away from the page.
    EXPECT_EQ(at(120, 75), 0xFF0000FF);  // top, left trim line
    EXPECT_EQ(at(360, 75), 0xFF0000FF);  // top, right trim line
    EXPECT_EQ(at(75, 130), 0xFF0000FF);  // left, top trim line
    EXPECT_EQ(at(425, 250), 0xFF0000FF); // right, bottom trim line
    EXPECT_EQ(at(120, 320), 0xFF0000FF); // bottom
    EXPECT_EQ(at(120, 51), 0xFF0000FF) << "the whole 50";
    EXPECT_FALSE(anyInk(101, 101, 399, 299)) << "nothing on the page";
    EXPECT_FALSE(anyInk(0, 0, 600, 49)) << "no longer than 50";

    // Less room than a mark (the paper's edge, the printer's border, the neighbouring card): the marks end where
    // the room ends, and a stub under half a mark is left out: 30 above the page, 20 at its left, 40 at its right.
    image.fill(Qt::white);
    layout.PrintSchnittmarken(*g, TGPRectF(100, 100, 300, 200), false, TGPRectF(80, 70, 360, 400));
    EXPECT_EQ(at(120, 71), 0xFF0000FF);
    EXPECT_EQ(at(360, 71), 0xFF0000FF);
    EXPECT_FALSE(anyInk(0, 0, 600, 70)) << "nothing beyond the room's top";
    EXPECT_FALSE(anyInk(0, 0, 100, 500)) << "no stubs at the left";
    EXPECT_EQ(at(439, 130), 0xFF0000FF);
    EXPECT_FALSE(anyInk(440, 0, 600, 500)) << "nothing beyond the room's right";
    EXPECT_EQ(at(120, 349), 0xFF0000FF) << "below there is room for the whole mark";
}

TEST_F(LayoutPaintTest, CropMarksWithoutBleedInsideAndOutsideThePrintableRectangle)
{
    layout.SetSchnittmFarbe(0xFF0000FF);
    struct Case {
        float X;
        bool Center;
        bool Marks;  // the left side gets marks at all
        bool Inside; // inside the page (X to X + 50) rather than outside (X - 60 to X - 10)
    };
    const Case cases[] = {
        {20, false, true, true},   // more than 5 but not more than 30 inside the printable edge 0
        {3, false, false, false},  // too close to it
        {3, true, true, true},     // centred: every side
        {100, false, true, false}, // far enough: outside
    };
    for (const Case& c : cases) {
        image.fill(Qt::white);
        layout.PrintSchnittmarken(*g, TGPRectF(c.X, 100, 300, 200), c.Center, TGPRectF(0, 0, 600, 500));
        const int y = 100;
        const bool inside = at(int(c.X) + 25, y) == 0xFF0000FF;
        const bool outside = c.X >= 60 && at(int(c.X) - 35, y) == 0xFF0000FF;
        EXPECT_EQ(inside || outside, c.Marks) << c.X << " " << c.Center;
        if (c.Marks) {
            EXPECT_EQ(inside, c.Inside) << c.X;
            EXPECT_EQ(outside, !c.Inside) << c.X;
        }
    }
}

TEST_F(LayoutPaintTest, FlipShowTurnsOnlyInTheWholePageView)
{
    area()->SetFlipShow(true);
    const TGPSolidBrush brush(0xFF00FF00);
    const auto paintCorner = [&](TMyGraphics& gr) { gr.FillRectangle(&brush, 0, 0, 50, 50); };
    area()->PaintFliped(*g, paintCorner);
    EXPECT_EQ(at(375, 275), 0xFF00FF00); // turned about the area
    EXPECT_EQ(at(25, 25), White);
    image.fill(Qt::white);
    AktBereich = area();
    area()->PaintFliped(*g, paintCorner);
    EXPECT_EQ(at(25, 25), 0xFF00FF00); // shown on its own: upright
    EXPECT_EQ(at(375, 275), White);
    // The transform is back as it was.
    image.fill(Qt::white);
    AktBereich = nullptr;
    area()->PaintFliped(*g, paintCorner);
    g->FillRectangle(&brush, 0, 0, 10, 10);
    EXPECT_EQ(at(5, 5), 0xFF00FF00);
}

TEST_F(LayoutPaintTest, DraftViewPaintsNoPageBackgroundButTheRectangleFormDoes)
{
    TLayoutBasisSeite* page = layout.Page(0);
    page->ChangeSize(500, 400);
    page->Fuellung()->Reset(0xFF808080, true);
    area()->Fuellung()->Reset(0xFF0000FF, true);
    area()->MoveBack();
    ViewSwitches.Entwurf = true;
    page->PaintHintergrund(*g);
    EXPECT_FALSE(anyInk(0, 0, 600, 500));
    page->PaintHintergrund(*g, TGPRectF(0, 0, 100, 100));
    EXPECT_EQ(at(50, 50), 0xFF808080);
    ViewSwitches.Entwurf = false;
    image.fill(Qt::white);
    page->PaintHintergrund(*g);
    EXPECT_EQ(at(450, 350), 0xFF808080); // page fill
    EXPECT_EQ(at(200, 150), 0xFF0000FF); // the area's over it
}

TEST_F(LayoutPaintTest, PageBackgroundUnderOneAreaInTheAreasCoordinates)
{
    TLayoutBasisSeite* page = layout.Page(0);
    page->ChangeSize(500, 400);
    page->Fuellung()->Reset(0xFF808080, true);
    area()->SetValues(200, 100, 300, 250);
    page->PaintHintergrund(*g, area());
    EXPECT_EQ(at(100, 50), 0xFF808080);
    EXPECT_EQ(at(210, 50), White) << "clipped to the area";
    EXPECT_EQ(at(100, 110), White);
}

TEST(LayoutSheets, DelSeiteRenumbersAndGetSeiteChecksTheIndex)
{
    TestLayout layout(3);
    TLayoutBlatt* blatt = layout.GetBlatt(0);
    TLayoutBasisSeite* middle = layout.Page(1);
    TLayoutBasisSeite* last = layout.Page(2);
    blatt->DelSeite(middle);
    std::unique_ptr<TLayoutBasisSeite> owned(middle);
    ASSERT_EQ(blatt->SeitenCount(), 2);
    EXPECT_EQ(layout.Page(1), last);
    EXPECT_EQ(layout.Page(0)->Index(), 0);
    EXPECT_EQ(last->Index(), 1);
    blatt->DelSeite(nullptr);
    blatt->DelSeite(middle); // no longer on the sheet
    EXPECT_EQ(blatt->SeitenCount(), 2);

    // A page index outside the sheet is a list error with the foundation's index text; the area lookups answer nil.
    for (int index : {2, -1, 1 << 30}) {
        try {
            layout.GetSeite(index);
            ADD_FAILURE() << index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Der Index %1 liegt außerhalb der Grenzen").arg(index));
        }
        EXPECT_EQ(layout.GetBereich(index, 0), nullptr);
    }
    EXPECT_THROW(layout.GetSeite(3, 0), EListError); // no such sheet
    EXPECT_EQ(layout.GetBereich(3, 0, 0), nullptr);
}

TEST(LayoutSheets, ClearSeitenFromAnIndex)
{
    TestLayout layout(3);
    layout.GetBlatt(0)->ClearSeiten(1);
    EXPECT_EQ(layout.GetBlatt(0)->SeitenCount(), 1);
    layout.GetBlatt(0)->ClearSeiten(5);
    EXPECT_EQ(layout.GetBlatt(0)->SeitenCount(), 1);
    layout.Clear();
    EXPECT_EQ(layout.BlattCount(), 0);
}

TEST(LayoutSheets, AssignAndDefaults)
{
    TestLayout a(1);
    EXPECT_TRUE(a.Schnittmarken());
    EXPECT_EQ(a.SchnittmFarbe(), 0xFFC0C0C0u);
    EXPECT_EQ(a.SelBlattFormat(), ssUnknown);
    a.SetBreite(2000);
    EXPECT_TRUE(a.IsDefault()); // height still 0
    a.SetHoehe(1000);
    a.SetAnschnitte(true);
    a.SetAnschnitt(1, 2, 3, 4);
    a.SetSchnittmarken(false);
    a.SetSelBlattFormat(ssDIN_A3);
    EXPECT_EQ(a.AktBlattFormat(), ssDIN_A3);
    auto b = a.Clone();
    EXPECT_FLOAT_EQ(b->Breite(), 2000);
    EXPECT_FLOAT_EQ(b->AnschnRechts(), 3);
    EXPECT_FALSE(b->Schnittmarken());
    EXPECT_EQ(b->AktBlattFormat(), ssDIN_A3);
    EXPECT_EQ(b->GetBereich(0, 0, 0), nullptr) << "pages are not copied";
    EXPECT_FLOAT_EQ(a.GetBlattRect().X, 1);
    EXPECT_FLOAT_EQ(a.GetBlattRect().Width, 1996);
    EXPECT_FLOAT_EQ(a.GetPrintRect().Height, 994);
    EXPECT_FLOAT_EQ(a.SeitenHaelfteUnten().Y, 500);
}
