// Card kinds: every kind's sheet, pages, areas and separators under the three bleed settings, and kind changes.
#include "tests/fields/card_fixtures.h"

#include <vector>

using namespace cardtest;

namespace {

// Expected values of one sheet page. Page is the index given to GetSeite, 0 for the outside and 1
// for the inside page. MaxBereich is the highest area index in use, not a count, so a page with a
// single area has 0. Sides is the raw bit mask of the page's bleed sides.
struct PageRow {
    int Page;
    const char* Name;
    int MaxBereich;
    float X, Y, W, H;
    bool Flip;
    uint32_t Sides;
};

// Expected values of one area, found by Page and then by Index on that page. Typ also fixes the
// expected icon number, so it has no column for that.
struct AreaRow {
    int Page;
    int Index;
    const char* Name;
    TSeitenTyp Typ;
    float W, H, X, Y;
    bool FlipShow, FlipPrint, Rueckseite, Aussen;
    uint32_t Sides;
    int MarkX, MarkY;
};

// One card kind under one bleed setting. Pages and Areas list just what is to be checked; a page
// or an area without a row goes unchecked.
struct KindRow {
    TKartenArt Art;
    int Mode; // 0 bleed off, 1 on and added, 2 on and not added
    float W, H;
    int SeitenAnz;
    bool Doppelseitig;
    TPrinterOrientation Orientation;
    std::vector<PageRow> Pages;
    std::vector<AreaRow> Areas;
    std::vector<int> TrennerH, TrennerV;
};

// The rows are plain brace initialisers, so their values follow the field order of the three
// structs above. Moving or inserting a field there means changing the included rows as well.
const KindRow Rows[] = {
#include "tests/fields/card_kinds_rows.inc"
};

void expectRect(const TGPRectF& r, float x, float y, float w, float h, const std::string& what)
{
    EXPECT_FLOAT_EQ(r.X, x) << what;
    EXPECT_FLOAT_EQ(r.Y, y) << what;
    EXPECT_FLOAT_EQ(r.Width, w) << what;
    EXPECT_FLOAT_EQ(r.Height, h) << what;
}

} // namespace

// Lays out a new card for each row and compares everything SetDefault derives from the kind and
// the bleed setting.
TEST_F(CardTest, EveryKindUnderEveryBleedSetting)
{
    // Three bleed settings for each of 24 kinds make 72 rows; a row lost from the included table
    // stops the test here.
    ASSERT_EQ(std::size(Rows), size_t(72));
    for (const KindRow& row : Rows) {
        CardPreview view;
        // A new card per row, because a one-page kind leaves the inside page as the kind before it
        // had set it.
        TLayoutKarte k(&view);
        k.SetAnschnitt(50, 50, 50, 50);
        // Mode 0 gives off and added, mode 1 on and added, mode 2 on and not added. So mode 0 also
        // shows what a kind looks like when bleed is to be added but is switched off.
        k.SetAnschnitte(row.Mode != 0);
        k.SetAddAnschnitte(row.Mode != 2);
        k.SetDefault(row.Art);
        const std::string kind = "kind " + std::to_string(int(row.Art)) + " mode " + std::to_string(row.Mode);
        EXPECT_EQ(k.KartenArt(), row.Art) << kind;
        EXPECT_FLOAT_EQ(k.Breite(), row.W) << kind;
        EXPECT_FLOAT_EQ(k.Hoehe(), row.H) << kind;
        EXPECT_EQ(k.SeitenAnz(), row.SeitenAnz) << kind;
        EXPECT_EQ(k.Doppelseitig(), row.Doppelseitig) << kind;
        EXPECT_EQ(k.GetOrientation(), row.Orientation) << kind;
        // SetDefault turns the program's printer along with the card, so the shared printer has to
        // agree after every row.
        EXPECT_EQ(OrvPrinters::Printer()->Orientation(), row.Orientation) << kind;
        for (const PageRow& p : row.Pages) {
            const std::string what = kind + " page " + std::to_string(p.Page);
            const TKartenSeite* seite = k.GetSeite(p.Page);
            EXPECT_EQ(seite->Name(), QString::fromUtf8(p.Name)) << what;
            EXPECT_EQ(seite->MaxBereich(), p.MaxBereich) << what;
            expectRect(seite->FullRect(), p.X, p.Y, p.W, p.H, what + " FullRect");
            // FullRect carries the page's position on the sheet; FillRect has the same size but
            // starts at the page's own origin.
            expectRect(seite->FillRect(), 0, 0, p.W, p.H, what + " FillRect");
            EXPECT_EQ(seite->PrintFlip(), p.Flip) << what;
            EXPECT_EQ(seite->AnschnSeiten().Bits(), p.Sides) << what;
            // One bit per area in use, from bit 0 up: MaxBereich 2 gives (1 << 3) - 1 = 7, areas
            // 0, 1 and 2.
            EXPECT_EQ(seite->HatBereiche().Bits(), (1u << (p.MaxBereich + 1)) - 1) << what;
        }
        for (const AreaRow& a : row.Areas) {
            const std::string what = kind + " area " + a.Name;
            const TFWKBereich* b = k.GetSeite(a.Page)->Bereich(a.Index);
            EXPECT_EQ(b->Name(), QString::fromUtf8(a.Name)) << what;
            EXPECT_EQ(b->SeitenTyp(), a.Typ) << what;
            EXPECT_FLOAT_EQ(b->Breite(), a.W) << what;
            EXPECT_FLOAT_EQ(b->Hoehe(), a.H) << what;
            EXPECT_FLOAT_EQ(b->OffsetX(), a.X) << what;
            EXPECT_FLOAT_EQ(b->OffsetY(), a.Y) << what;
            // The area's rectangle starts at zero; its place on the page is held apart from it in
            // OffsetX and OffsetY.
            expectRect(b->BereichRect(), 0, 0, a.W, a.H, what + " BereichRect");
            EXPECT_EQ(b->FlipShow(), a.FlipShow) << what;
            EXPECT_EQ(b->FlipPrint(), a.FlipPrint) << what;
            EXPECT_EQ(b->Rueckseite(), a.Rueckseite) << what;
            EXPECT_EQ(b->AufAussenS(), a.Aussen) << what;
            EXPECT_EQ(b->AnschnSeiten().Bits(), a.Sides) << what;
            EXPECT_EQ(b->MarkPos(), (TPoint{a.MarkX, a.MarkY})) << what;
            EXPECT_EQ(b->ImageIdx(), 30 + int(a.Typ)) << what;
        }
        EXPECT_EQ(k.TrennerH(), QList<int>(row.TrennerH.begin(), row.TrennerH.end())) << kind;
        EXPECT_EQ(k.TrennerV(), QList<int>(row.TrennerV.begin(), row.TrennerV.end())) << kind;
    }
}

// The state before any SetDefault: both pages already own three areas, and a kind later uses some
// or all of them.
TEST_F(CardTest, NewCardHasTwoPagesOfThreeAreasAndNoKind)
{
    EXPECT_EQ(karte.KartenArt(), kaUnbekannt);
    EXPECT_EQ(karte.AussenS()->Name(), QStringLiteral("Außenseite"));
    EXPECT_EQ(karte.InnenS()->Name(), QStringLiteral("Innenseite"));
    for (TKartenSeite* seite : {karte.AussenS(), karte.InnenS()}) {
        ASSERT_EQ(seite->AnzahlBereiche(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(seite->Bereich(i)->BereichTyp(), i);
            EXPECT_EQ(seite->Bereich(i)->IconName(), QStringLiteral("ICO_BEREICHBEARB"));
        }
    }
    EXPECT_EQ(karte.InnenS()->Bereich(0)->SeitenTyp(), stInnenS);
    // The lists go in with a stale entry, so an empty result proves that the call clears them and
    // doesn't merely add nothing.
    TPreviewTabs tabs{{QStringLiteral("x"), stSeite1}};
    karte.GetPreviewTabs(tabs);
    EXPECT_TRUE(tabs.isEmpty());
    TBereichStrings list{{QStringLiteral("x"), nullptr}};
    karte.FillBereiche(list);
    EXPECT_TRUE(list.isEmpty());
}

// The unknown kind resets the orientation to portrait but keeps the sizes, pages, separators and
// names of the kind before it, so here a card 2970 wide stands on a portrait printer.
TEST_F(CardTest, UnknownKindChangesOnlyKindAndOrientation)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    EXPECT_EQ(OrvPrinters::Printer()->Orientation(), poLandscape);
    karte.SetDefault(kaUnbekannt);
    EXPECT_EQ(karte.KartenArt(), kaUnbekannt);
    EXPECT_EQ(OrvPrinters::Printer()->Orientation(), poPortrait);
    EXPECT_FLOAT_EQ(karte.Breite(), 2970);
    EXPECT_EQ(karte.SeitenAnz(), 2);
    // The fold of the earlier kind, half of its width: 2970 / 2 = 1485.
    EXPECT_EQ(karte.TrennerV(), QList<int>{1485});
    EXPECT_EQ(karte.AussenS()->Bereich(0)->Name(), QStringLiteral("Seite 1"));
}

// After a change to a one-page kind the inside page still answers with the folded card's names and
// sizes. SeitenAnz tells whether that page is in use, not its contents.
TEST_F(CardTest, OnePageKindLeavesTheInsidePageAsItWas)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    karte.SetDefault(kaA4_A4_Hochformat);
    EXPECT_EQ(karte.SeitenAnz(), 1);
    EXPECT_TRUE(karte.TrennerV().isEmpty());
    EXPECT_EQ(karte.InnenS()->Name(), QStringLiteral("Innenseite (2 + 3)"));
    expectRect(karte.InnenS()->FullRect(), 0, 0, 2970, 2100, "inside page");
    EXPECT_FLOAT_EQ(karte.InnenS()->Bereich(1)->OffsetX(), 1485);
    EXPECT_EQ(karte.InnenS()->Bereich(1)->Name(), QStringLiteral("Seite 3"));
}

// An area keeps its layout and the rectangle it paints in apart: SetDefault changes the first, and
// the second follows with MoveToOffset or MoveBack.
TEST_F(CardTest, PaintRectangleStaysUntilMoveBack)
{
    TFWKBereich* b = karte.AussenS()->Bereich(0);
    b->SetValues(500, 400, 30, 40);
    bleed(true, true);
    // Bleed is added per side named: the width gains the left side only, 1485 + 50 = 1535, the
    // height gains top and bottom, 2100 + 50 + 50 = 2200.
    const TGPSizeF size = b->SetDefault(QStringLiteral("X"), stSeite1, 1485, 2100, 7, 9, false, false, false, true,
                                        {asLinks, asOben, asUnten}, 1, 2);
    EXPECT_FLOAT_EQ(size.Width, 1535);
    EXPECT_FLOAT_EQ(size.Height, 2200);
    EXPECT_FLOAT_EQ(b->OffsetX(), 7);
    EXPECT_FLOAT_EQ(b->OffsetY(), 9);
    expectRect(b->BereichRect(), 0, 0, 1535, 2200, "area");
    // Still the rectangle from SetValues above, in spite of the new size and offset.
    expectRect(b->PaintRect(), 30, 40, 500, 400, "paint before");
    b->MoveToOffset();
    expectRect(b->PaintRect(), 7, 9, 1535, 2200, "placed");
    // Only the position goes back to zero; the new size stays.
    b->MoveBack();
    expectRect(b->PaintRect(), 0, 0, 1535, 2200, "paint after");
}

// The clone carries name, icon number, margins and bleed sides but is no TFWKBereich, so it loses
// what that class adds, such as the icon name.
TEST_F(CardTest, ClonedCardAreaIsAPlainArea)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    TFWKBereich* b = karte.AussenS()->Bereich(1);
    b->SetRaender(1, 2, 3, 4);
    auto clone = b->Clone();
    EXPECT_EQ(dynamic_cast<TFWKBereich*>(clone.get()), nullptr);
    EXPECT_EQ(clone->Name(), QStringLiteral("Seite 4"));
    // "Seite 4" has the panel type 3, so 30 + 3.
    EXPECT_EQ(clone->ImageIdx(), 33);
    EXPECT_EQ(clone->IconName(), QString());
    EXPECT_FLOAT_EQ(clone->RandRechts(), 3);
    EXPECT_EQ(clone->AnschnSeiten(), b->AnschnSeiten());
}
