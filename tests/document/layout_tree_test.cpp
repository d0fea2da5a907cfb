// Layout tree: bleed arithmetic, area rectangles and lookups that never reach past the tree.
#include "tests/document/document_fixtures.h"

#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace doctest;

namespace {

void expectRect(const TGPRectF& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.X, x);
    EXPECT_FLOAT_EQ(r.Y, y);
    EXPECT_FLOAT_EQ(r.Width, w);
    EXPECT_FLOAT_EQ(r.Height, h);
}

} // namespace

// Two switches decide. With both on, the width grows by left and right, 100 + 10 + 30 = 140, and
// the height by the bottom alone, 100 + 40 = 140.
TEST(LayoutTree, BleedIsAddedOnlyWhenSwitchedOnAndAdded)
{
    TestLayout layout;
    layout.SetAnschnitt(10, 20, 30, 40);
    const TAnschnSeiten all{asLinks, asOben, asRechts, asUnten};
    EXPECT_FLOAT_EQ(layout.AddAnschnittBreite(100, all), 100); // bleed off
    layout.SetAnschnitte(true);
    EXPECT_FLOAT_EQ(layout.AddAnschnittBreite(100, all), 140);
    EXPECT_FLOAT_EQ(layout.AddAnschnittHoehe(100, {asUnten}), 140);
    layout.SetAddAnschnitte(false);
    EXPECT_FLOAT_EQ(layout.AddAnschnittBreite(100, all), 100);
    // Not added, yet still removed from rectangles.
    TGPRectF r(0, 0, 1000, 500);
    // InsetAnschnitt ignores the second switch: the left edge moves in by 10 and the width drops
    // to 990.
    layout.InsetAnschnitt(r, {asLinks}, false);
    expectRect(r, 10, 0, 990, 500);
}

// Turning by half swaps left with right and top with bottom, but each bleed keeps its size. A
// turned right bleed of 30 therefore moves X to 30 and leaves a width of 970; a turned bottom
// bleed of 40 moves Y to 40.
TEST(LayoutTree, InsetAnschnittSwapsSidesOfATurnedArea)
{
    TestLayout layout;
    layout.SetAnschnitte(true);
    layout.SetAnschnitt(10, 20, 30, 40);
    struct Case {
        TAnschnSeiten sides;
        bool turned;
        TGPRectF expected;
    };
    const Case cases[] = {
        {{asLinks}, false, {10, 0, 990, 500}},
        {{asLinks}, true, {0, 0, 990, 500}}, // the left bleed now lies on the right: width only
        {{asRechts}, true, {30, 0, 970, 500}},
        {{asOben, asUnten}, false, {0, 20, 1000, 440}},
        {{asUnten}, true, {0, 40, 1000, 460}},
    };
    for (const Case& c : cases) {
        // InsetAnschnitt changes the rectangle it is given, so each case starts from a new one.
        TGPRectF r(0, 0, 1000, 500);
        layout.InsetAnschnitt(r, c.sides, c.turned);
        expectRect(r, c.expected.X, c.expected.Y, c.expected.Width, c.expected.Height);
    }
}

TEST(LayoutTree, InnerRectLosesBleedAndMargins)
{
    TestLayout layout;
    layout.SetAnschnitte(true);
    layout.SetAnschnitt(50, 50, 50, 50);
    TLayoutBereich* area = layout.Area(0, 0);
    area->SetValues(2000, 1500, 500, 300);
    // The area has no bleed sides yet, so only the default margins of 100 count: X is 500 + 100,
    // the width 2000 - 200. Left and top bleed then take another 50 each.
    expectRect(area->GetInnerRect(), 600, 400, 1800, 1300);
    area->SetAnschnSeiten({asLinks, asOben});
    expectRect(area->GetInnerRect(), 650, 450, 1750, 1250);
}

TEST(LayoutTree, LookupsAnswerNilOutsideTheTree)
{
    TestLayout layout(2);
    // One valid lookup first, so that a function always answering nil could not pass.
    EXPECT_EQ(layout.GetBereich(0, 1, 2), layout.Page(1)->GetBereiche(2));
    const std::tuple<int, int, int> outside[] = {{1, 0, 0},  {0, 2, 0},  {0, -1, 0},      {0, 0, 3},
                                                 {0, 0, -1}, {-7, 0, 0}, {0, 1 << 30, 0}, {255, 255, 255}};
    for (auto [blatt, seite, bereich] : outside)
        EXPECT_EQ(layout.GetBereich(blatt, seite, bereich), nullptr) << blatt << " " << seite << " " << bereich;
}

TEST(LayoutTree, AreaAtPointTakesTheFirstInListOrder)
{
    TestLayout layout(1);
    TLayoutBasisSeite* page = layout.Page(0);
    page->GetBereiche(0)->SetValues(1000, 1000, 0, 0);
    page->GetBereiche(1)->SetValues(1000, 1000, 1000, 0);
    page->GetBereiche(2)->SetValues(1000, 1000, 0, 1000);
    EXPECT_EQ(page->GetBereich(1000, 500), page->GetBereiche(0)); // the shared edge
    EXPECT_EQ(page->GetBereich(1500, 500), page->GetBereiche(1));
    // Unlike the index lookups, a point outside every area does not give nil but the first area,
    // so a caller cannot recognise a miss by the result.
    EXPECT_EQ(page->GetBereich(5000, 5000), page->GetBereiche(0)); // outside all
}

// The page holds the four values and the area lets through only those of its own bleed sides. The
// right one stays 0 although the page has 10 there, and without any sides even the left is 0.
TEST(LayoutTree, BleedOffsetsOnlyOnTheAreasBleedSides)
{
    TestLayout layout(1);
    layout.Page(0)->SetBeschnitt(30, 20, 10, 5);
    TLayoutBereich* area = layout.Area(0, 0);
    EXPECT_EQ(area->BeschnittL(), 0);
    area->SetAnschnSeiten({asLinks, asUnten});
    EXPECT_EQ(area->BeschnittL(), 30);
    EXPECT_EQ(area->BeschnittO(), 0);
    EXPECT_EQ(area->BeschnittR(), 0);
    EXPECT_EQ(area->BeschnittU(), 5);
}
