// Card lookups: areas by card panel and by old number, page tabs, area lists, copying to all pages, sheet formats.
#include "tests/fields/card_fixtures.h"

#include "fills/fillinfo.h"

using namespace cardtest;

namespace {

// Which area: outside (0) or inside (1) page and the index there.
struct Where {
    int Page;
    int Index;
};

} // namespace

// Compares addresses, so the lookup has to return the card's own area and not an equal one.
TEST_F(CardTest, AreaOfACardPanelPerKindGroup)
{
    struct Case {
        TKartenArt Art;
        Where Expected[6]; // stSeite1 .. stSeite4, stAussenS, stInnenS
    };
    // A folded card has panels 1 and 4 outside, 2 and 3 inside. A sheet in three has its panels
    // side by side on the outside page. Whatever a kind has no panel for, the whole pages
    // included, falls back to outside area 0, so the lookup gives an area in every case here.
    const Case cases[] = {
        {kaA4_A5_KlappHoch, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}}},
        {kaA4_A4_GedritteltQ, {{0, 0}, {0, 1}, {0, 2}, {0, 0}, {0, 0}, {0, 0}}},
        {kaA4_A4_Hochformat, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        karte.SetDefault(c.Art);
        // Casting the counter relies on the panel types running from 0 to 5 in the order noted at
        // Expected.
        for (int t = 0; t < 6; ++t) {
            const Where w = c.Expected[t];
            EXPECT_EQ(karte.GetBereich(TSeitenTyp(t)), karte.GetSeite(w.Page)->Bereich(w.Index))
                << int(c.Art) << " panel " << t;
        }
    }
    // Another kind than the card's own is asked for by name.
    karte.SetDefault(kaA4_A4_Hochformat);
    // The kind passed in decides the mapping, while the area comes from this card. Outside area 2
    // exists although the card's own kind uses one area, since each page holds three from the
    // start.
    EXPECT_EQ(karte.GetBereich(stSeite3, kaA4_A4_GedritteltQ), karte.AussenS()->Bereich(2));
    karte.SetDefault(kaA4_A4_GedritteltQ);
    EXPECT_EQ(karte.Seite3()->Name(), QStringLiteral("Bereich Rechts (3)"));
}

// Old numbers count from 1, unlike the panel types: number 3 is the third panel.
TEST_F(CardTest, AreaOfAnOldAreaNumber)
{
    struct Case {
        TKartenArt Art;
        Where Expected[6]; // numbers 0 .. 5
    };
    // For the folded kind, 2 and 3 lie inside and 4 is the back. In the other two rows numbers 1
    // to 3 are outside areas 0 to 2. Numbers 0 and 5 fall back to outside area 0 in every row.
    const Case cases[] = {
        {kaA4_A6_KlappKHoch, {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {kaA4_A4_GedritteltH, {{0, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 0}, {0, 0}}},
        {kaA5_A5_Querformat, {{0, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        karte.SetDefault(c.Art);
        for (int n = 0; n < 6; ++n) {
            const Where w = c.Expected[n];
            EXPECT_EQ(karte.GetBereichAlt(n), karte.GetSeite(w.Page)->Bereich(w.Index)) << int(c.Art) << " no " << n;
        }
    }
    karte.SetDefault(kaA4_A5_KlappQuer);
    EXPECT_EQ(karte.GetBereichAlt(4)->Name(), QStringLiteral("Seite 4"));
}

// The two lists are ordered differently. Tabs follow the panel numbers and end with the whole
// pages; areas go page by page, outside first, which puts "Seite 4" before "Seite 2". A kind with
// a single area gets one tab and no tab for the whole page.
TEST_F(CardTest, PageTabsAndAreaLists)
{
    struct Case {
        TKartenArt Art;
        QStringList Tabs;
        QList<TSeitenTyp> Objects;
        QStringList Areas;
    };
    const Case cases[] = {
        {kaA4_A5_KlappHoch,
         {"Seite 1", "Seite 2", "Seite 3", "Seite 4", "Außenseite (4 + 1)", "Innenseite (2 + 3)"},
         {stSeite1, stSeite2, stSeite3, stSeite4, stAussenS, stInnenS},
         {"Seite 1", "Seite 4", "Seite 2", "Seite 3"}},
        {kaA4_A4_GedritteltH,
         {"Bereich Oben (1)", "Bereich Mitte (2)", "Bereich Unten (3)", "Komplette Seite"},
         {stSeite1, stSeite2, stSeite3, stAussenS},
         {"Bereich Oben (1)", "Bereich Mitte (2)", "Bereich Unten (3)"}},
        {kaA5_A5_Hochformat, {"Seite"}, {stSeite1}, {"Seite"}},
    };
    for (const Case& c : cases) {
        karte.SetDefault(c.Art);
        // The old entry has to be gone afterwards, or the comparison of names fails.
        TPreviewTabs tabs{{QStringLiteral("alt"), stSeite1}};
        karte.GetPreviewTabs(tabs);
        QStringList names;
        QList<TSeitenTyp> objects;
        for (const auto& [name, typ] : tabs) {
            names << name;
            objects << typ;
        }
        EXPECT_EQ(names, c.Tabs) << int(c.Art);
        EXPECT_EQ(objects, c.Objects) << int(c.Art);
        TBereichStrings list{{QStringLiteral("alt"), nullptr}};
        karte.FillBereiche(list);
        QStringList areas;
        for (const auto& [name, bereich] : list) {
            areas << name;
            EXPECT_EQ(bereich->Name(), name);
        }
        EXPECT_EQ(areas, c.Areas) << int(c.Art);
    }
}

TEST_F(CardTest, AreaUnderAPointOnlyAmongTheAreasInUse)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    // SetDefault on an area leaves its paint rectangle where it was, so all areas are moved to
    // their offsets before points are looked up.
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 3; ++i)
            karte.GetSeite(p)->Bereich(i)->MoveToOffset();
    // x = 1485 is both the right edge of area 0 and the left edge of area 1; the lower index wins,
    // and one unit further it is area 1.
    EXPECT_EQ(karte.GetBereich(stInnenS, 1485, 100), karte.InnenS()->Bereich(0)); // the shared edge
    EXPECT_EQ(karte.GetBereich(stInnenS, 1486, 100), karte.InnenS()->Bereich(1));
    // On the outside page the front, area 0, is the right half, from 1485 on, so 2000 hits it.
    EXPECT_EQ(karte.GetBereich(stAussenS, 2000, 100), karte.AussenS()->Bereich(0));
    // A point beyond the page hits nothing and gets area 0, not null.
    EXPECT_EQ(karte.GetBereich(stAussenS, 9000, 100), karte.AussenS()->Bereich(0));
    // A one-area page answers area 0 wherever the point lies, also where an unused area is.
    karte.SetDefault(kaA4_A4_Hochformat);
    // Unused area 2 now reaches from 100 to 3100 and covers the point (3050, 3050), which lies off
    // the 2100 × 2970 page; it must still not be found.
    karte.AussenS()->Bereich(2)->SetValues(100, 100, 3000, 3000);
    EXPECT_EQ(karte.GetBereich(stAussenS, 3050, 3050), karte.AussenS()->Bereich(0));
}

TEST_F(CardTest, CopyToAllPagesCopiesFillAndMarginsButEachPanelKeepsItsBleedSides)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    // The front bleeds at the top, right and bottom; the back panel beside it at the left, top and bottom.
    TFWKBereich* source = karte.AussenS()->Bereich(0);
    // Taken before the copy, as the values each area has to keep.
    TAnschnSeiten sides[2][3];
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 3; ++i)
            sides[p][i] = karte.GetSeite(p)->Bereich(i)->AnschnSeiten();
    // If front and back had the same sides, the check after the copy couldn't tell kept sides from
    // copied ones.
    ASSERT_NE(sides[0][0], sides[0][1]);
    source->SetRaender(11, 12, 13, 14);
    source->Fuellung()->Reset(0xFF112233, true);
    source->SetKeineFuellung(true);
    karte.CopyToAllPages(source);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 3; ++i) {
            // Runs over all six areas, including the third of each page, which this folded kind
            // doesn't use, and the source itself.
            const TFWKBereich* b = karte.GetSeite(p)->Bereich(i);
            EXPECT_EQ(b->AnschnSeiten(), sides[p][i]) << p << i;
            EXPECT_FLOAT_EQ(b->RandUnten(), 14);
            EXPECT_TRUE(b->Fuellung()->DoFill());
            EXPECT_TRUE(b->KeineFuellung());
        }
    // Geometry and names stay.
    EXPECT_EQ(karte.InnenS()->Bereich(1)->Name(), QStringLiteral("Seite 3"));
    EXPECT_FLOAT_EQ(karte.InnenS()->Bereich(1)->OffsetX(), 1485);
}

// The extras are added to the upright sheet even for a card lying on its side: 50 and 80 on A4
// give 2150 × 3050, exactly RA4, so an equal size still fits. With 11000 the width is 13100,
// longer than A0 on either side, and the result is ssUnknown.
TEST_F(CardTest, AutomaticSheetFormatIsTheSmallestThatFits)
{
    struct Case {
        TKartenArt Art;
        int ZusatzB, ZusatzH;
        TSheetSize Expected;
    };
    const Case cases[] = {
        {kaA4_A5_KlappHoch, 100, 100, ssDIN_SRA4}, // 2200 × 3070 fits neither A4 nor RA4
        {kaA4_A5_KlappHoch, 0, 0, ssDIN_A4},       {kaA4_A5_KlappHoch, 50, 80, ssDIN_RA4},
        {kaA5_A6_KlappQuer, 0, 0, ssDIN_A5},       {kaA5_A6_KlappQuer, 1, 0, ssDIN_A4}, // 1481 wide is too wide for A5
        {kaA4_A4_Hochformat, 9000, 0, ssDIN_A0},                                        // 11100 × 2970 fits A0 turned
        {kaA4_A4_Hochformat, 11000, 0, ssUnknown}, {kaUnbekannt, 0, 0, ssUnknown},
        {TKartenArt(25), 0, 0, ssUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetSizeForKarte(c.Art, c.ZusatzB, c.ZusatzH), c.Expected) << int(c.Art) << " " << c.ZusatzB;
    EXPECT_EQ(FindSheetSize(2970, 2100), ssDIN_A4); // turned
    // One unit wider than the 3050 that A3+ still takes below, and exactly as high as SRA3.
    EXPECT_EQ(FindSheetSize(3051, 4500), ssDIN_SRA3);
    EXPECT_EQ(FindSheetSize(3060, 4560), ssDIN_A2); // too wide for A3+, too high for SR A3
    EXPECT_EQ(FindSheetSize(3050, 4560), ssDIN_A3P);
}

// ssUnknown as the chosen format means automatic: the choice itself stays ssUnknown while
// AktBlattFormat gets the format worked out for the kind.
TEST_F(CardTest, ChosenSheetFormatAndTheAutomaticOne)
{
    bleed(true, false);
    for (TKartenArt art :
         {kaA4_A4_Hochformat, kaA4_A5_KlappHoch, kaA4_A5_Querformat, kaA5_A5_Hochformat, kaA5_A6_KlappHoch}) {
        karte.SetDefault(art);
        // A3 is chosen first so that ssUnknown is a real change; setting the value already held
        // works nothing out.
        karte.SetSelBlattFormat(ssDIN_A3);
        EXPECT_EQ(karte.AktBlattFormat(), ssDIN_A3);
        karte.SetSelBlattFormat(ssUnknown);
        EXPECT_EQ(karte.SelBlattFormat(), ssUnknown);
        EXPECT_EQ(karte.AktBlattFormat(), A5Karten.Contains(art) ? ssDIN_A5 : ssDIN_A4) << int(art);
    }
    // Only AddAnschnitte counts: with bleed switched off the added bleed still picks the larger format.
    bleed(false, true);
    karte.SetDefault(kaA4_A5_KlappHoch);
    karte.SetSelBlattFormat(ssDIN_A3);
    karte.SetSelBlattFormat(ssUnknown);
    // 50 on each side makes 2200 × 3070, too large for A4 and RA4.
    EXPECT_EQ(karte.AktBlattFormat(), ssDIN_SRA4);
    // The same value again changes nothing.
    karte.SetAktBlattFormat(ssDIN_A2);
    // The choice is already ssUnknown, so the A2 set directly stays and isn't replaced by SRA4.
    karte.SetSelBlattFormat(ssUnknown);
    EXPECT_EQ(karte.AktBlattFormat(), ssDIN_A2);
}
