// The page of the layout window: page IDs from the pool, a new page's layers and grid, its records and copies.
#include "tests/document/layer_fixtures.h"

#include "tests/common/filer_support.h"

#include "document/docstate.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/layout/seitenpool.h"
#include "fills/fillinfo.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

using namespace doctest;
using fwktest::written;

namespace {

// Fixture for page tests. The pages are locals of each test body, so they are destroyed before the
// preview and layout environment they point to. The tests check either the live page and
// SeitenPool, or a record written to bytes and read back through readAt.
struct SeiteTest : ::testing::Test {
    LayerEnv env;
    TestPreview preview{100, 1};

    // Builds a page on the first sheet with the given number of areas. Area a is 1000 + a wide, so
    // the areas can be told apart after a round trip: the second one measures 1001.
    std::unique_ptr<TLayoutSeite> page(int Areas = 0)
    {
        auto seite = std::make_unique<TLayoutSeite>(&preview, &env.layout, env.layout.GetBlatt(0), 0,
                                                    QStringLiteral("Vorderseite"));
        for (int a = 0; a < Areas; ++a) {
            auto* bereich = new TLayoutBereich(TBereichTyp(a), seite.get(), 40, QString(), QStringLiteral("B"));
            bereich->SetValues(1000 + float(a), 700, 0, 0);
            bereich->SetRaender(10, 20, 30, 40);
            seite->AddBereich(bereich);
        }
        return seite;
    }

    // Runs Read over the bytes under the given file version and returns what it left unread. A
    // result of 0 means the reader took exactly the whole record. The guard has to live across the
    // call, since the readers choose their format by the version it sets.
    static int readAt(int Version, const QByteArray& Bytes, const std::function<void(TReader&)>& Read)
    {
        TFileVersionGuard guard(19, Version);
        QByteArray data = Bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        Read(reader);
        return int(reader.BytesLeft());
    }
};

} // namespace

TEST_F(SeiteTest, PoolGivesIdsAndFindsPages)
{
    // The fixed IDs below hold only if the pool starts empty; a page still registered would shift
    // them.
    ASSERT_EQ(SeitenPool.Count(), 0);
    auto first = page();
    auto second = page();
    EXPECT_EQ(first->SeitenID(), 1);
    EXPECT_EQ(second->SeitenID(), 2);
    EXPECT_EQ(SeitenPool.FindSeite(2), second.get());
    EXPECT_EQ(SeitenPool.FindSeite(7), nullptr);

    // The highest ID is given again once its page is gone; a lower gap is not filled.
    second.reset();
    // With only ID 1 left in the pool, the new page gets 2.
    auto third = page();
    EXPECT_EQ(third->SeitenID(), 2);
    first.reset();
    // Now only ID 2 is left, so the next ID is 3 although 1 is free.
    auto fourth = page();
    EXPECT_EQ(fourth->SeitenID(), 3);
    EXPECT_EQ(SeitenPool.FindSeite(1), nullptr);
    // GetSeite goes by position, not by ID: the page with ID 2 stands at index 0.
    EXPECT_EQ(SeitenPool.GetSeite(0), third.get());
    EXPECT_EQ(third->Layers()->SeitenID(), 2);
}

TEST_F(SeiteTest, NewPageHasTheStandardLayerAndAShownGrid)
{
    auto seite = page();
    ASSERT_EQ(seite->AnzLayer(), 1);
    ASSERT_NE(seite->Layers()->AktLayer(), nullptr);
    EXPECT_EQ(seite->Layers()->AktLayer()->Name(), QStringLiteral("Standard"));
    EXPECT_TRUE(seite->Gitter()->Sichtbar);
    EXPECT_FALSE(seite->FLinien()->Sichtbar());

    // A second layer, a changed grid width and a guide line move the page away from its initial
    // state, so that Clear has something to undo in each of the three.
    seite->Layers()->AddNewLayer();
    seite->Gitter()->GitterX = 10;
    seite->FLinien()->AddLinie(std::make_unique<TFuehrungslinie>(seite->FLinien(), 1, 2, 0), false);
    seite->Clear();
    EXPECT_EQ(seite->AnzLayer(), 1);
    EXPECT_EQ(seite->Layers()->AktLayer()->Name(), QStringLiteral("Standard"));
    EXPECT_EQ(seite->Gitter()->GitterX, 50);
    EXPECT_FALSE(seite->FLinien()->HatLinien());
}

TEST_F(SeiteTest, RecordRoundTripAndOldFilesWithoutGrid)
{
    auto source = page(2);
    source->Gitter()->GitterX = 25;
    source->Gitter()->Einfangen = true;
    source->FLinien()->SetSichtbar(true);
    source->FLinien()->AddLinie(std::make_unique<TFuehrungslinie>(source->FLinien(), 300, 400, 90), false);
    source->SetUseParentFont(true);
    source->Fuellung()->SetDoFill(true);
    const QByteArray bytes = written([&](TWriter& w) { source->_Write(w); });

    auto target = page(2);
    EXPECT_EQ(readAt(37, bytes, [&](TReader& r) { target->_Read(r); }), 0);
    // Writing the target again compares every value in the record, including those not checked one
    // by one below.
    EXPECT_EQ(written([&](TWriter& w) { target->_Write(w); }), bytes);
    EXPECT_EQ(target->Gitter()->GitterX, 25);
    EXPECT_EQ(target->FLinien()->Count(), 1);
    EXPECT_TRUE(target->UseParentFont());
    EXPECT_EQ(target->GetBereiche(1)->Breite(), 1001);
    EXPECT_EQ(target->GetBereiche(0)->RandUnten(), 40);

    // Version 27 holds the base page record alone: the grid and guide lines stay as they were.
    const QByteArray base = written([&](TWriter& w) { source->TLayoutBasisSeite::_Write(w); });
    auto old = page(2);
    // 33 differs from the source's 25 and from the 50 that Clear sets, so finding it afterwards
    // shows that reading did not touch the grid.
    old->Gitter()->GitterX = 33;
    EXPECT_EQ(readAt(27, base, [&](TReader& r) { old->_Read(r); }), 0);
    EXPECT_EQ(old->Gitter()->GitterX, 33);
    EXPECT_FALSE(old->FLinien()->HatLinien());
    // This flag is part of the base record, which proves that the old record was really read.
    EXPECT_TRUE(old->UseParentFont());
}

TEST_F(SeiteTest, CloneCarriesThePageValuesOnly)
{
    auto seite = page(1);
    seite->SetUseParentFont(true);
    seite->ChangeSize(500, 300);
    // Counted with the original already registered, so a clone entering the pool would show as one
    // more.
    const int count = SeitenPool.Count();
    auto copy = seite->Clone();
    auto* clone = dynamic_cast<TLayoutSeite*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(SeitenPool.Count(), count);
    EXPECT_FALSE(clone->InPool());
    // A clone has null layers and grid, so callers must check before using them; AnzLayer still
    // answers, with 0.
    EXPECT_EQ(clone->Layers(), nullptr);
    EXPECT_EQ(clone->Gitter(), nullptr);
    EXPECT_EQ(clone->AnzLayer(), 0);
    EXPECT_TRUE(clone->UseParentFont());
    EXPECT_EQ(clone->FillRect().Width, 500);
    EXPECT_EQ(clone->Name(), seite->Name());
    EXPECT_EQ(clone->AnzahlBereiche(), 0);
}

TEST_F(SeiteTest, LayerBlockAndActiveLayer)
{
    auto source = page();
    TLayer* oben = source->Layers()->AddNewLayer(5, QStringLiteral("Oben"));
    source->Layers()->ActivateLayer(oben);
    const QByteArray bytes = written([&](TWriter& w) { source->WriteLayer(w); });
    auto target = page();
    EXPECT_EQ(readAt(37, bytes, [&](TReader& r) { target->ReadLayer(r); }), 0);
    // The target had one layer of its own and the block holds two. Two in the end, not three,
    // means reading replaces the layers instead of adding to them.
    ASSERT_EQ(target->AnzLayer(), 2);
    EXPECT_EQ(target->Layers()->AktLayer()->Name(), QStringLiteral("Oben"));

    // An active ID that names no layer leaves the bottom layer active.
    QByteArray unknown = written([&](TWriter& w) {
        source->Layers()->Write(w);
        w.WriteInteger(int32_t(99));
    });
    // "Oben" was active in this target from the read before, so the bottom layer can be active
    // only because this read chose it.
    EXPECT_EQ(readAt(37, unknown, [&](TReader& r) { target->ReadLayer(r); }), 0);
    EXPECT_EQ(target->Layers()->AktLayer(), target->Layers()->GetLayer(0));

    // An empty block leaves the page with its "Standard" layer.
    TLayers none(nullptr, 0, nullptr);
    const QByteArray empty = written([&](TWriter& w) {
        none.Write(w);
        w.WriteInteger(int32_t(1));
    });
    EXPECT_EQ(readAt(37, empty, [&](TReader& r) { target->ReadLayer(r); }), 0);
    ASSERT_EQ(target->AnzLayer(), 1);
    EXPECT_EQ(target->Layers()->AktLayer()->Name(), QStringLiteral("Standard"));
}
