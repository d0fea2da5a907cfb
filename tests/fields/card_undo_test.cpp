// Undoing a change of the card layout's values lays pages and areas out again for the restored values.
#include "tests/fields/card_fixtures.h"

#include "document/docstate.h"
#include "document/layout/seitenpool.h"
#include "document/undo/undoredo.h"

#include <QList>

using namespace cardtest;

namespace {

TEST_F(CardTest, UndoneLayoutChangeLaysTheCardOutAgain)
{
    bleed(true, true);
    karte.SetDefault(kaA4_A5_KlappHoch);
    TUndoRedo undo(100);
    Layout = &karte;
    const float breite = karte.Breite();
    const float areaBreite = karte.Seite1()->Breite();
    const float areaHoehe = karte.Seite1()->Hoehe();
    const int pages = SeitenPool.Count();

    undo.AddUndoLayout(QStringLiteral("Layout geändert"), &karte, true);
    EXPECT_EQ(SeitenPool.Count(), pages); // the step keeps values, no pages
    // What the layout dialog does: bleed off, the card laid out for it.
    karte.SetAnschnitte(false);
    karte.SetDefault(karte.KartenArt());
    ASSERT_NE(karte.Breite(), breite);
    ASSERT_NE(karte.Seite1()->Breite(), areaBreite);

    QList<TFeldBasis*> sel;
    undo.Undo(sel);
    EXPECT_TRUE(karte.Anschnitte());
    EXPECT_FLOAT_EQ(karte.Breite(), breite);
    // The areas follow the restored bleed.
    EXPECT_FLOAT_EQ(karte.Seite1()->Breite(), areaBreite);
    EXPECT_FLOAT_EQ(karte.Seite1()->Hoehe(), areaHoehe);
    EXPECT_EQ(karte.KartenArt(), kaA4_A5_KlappHoch);
    undo.Redo(sel);
    EXPECT_FALSE(karte.Anschnitte());
    EXPECT_NE(karte.Breite(), breite);
    Layout = nullptr;
}

} // namespace
