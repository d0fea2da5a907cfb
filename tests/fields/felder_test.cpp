// The field list: IDs, creation by stream ID, copies and clones, fields per page, and the field section in its
// current and older forms, with damaged input.
#include "tests/fields/felder_fixtures.h"

#include "document/feldinspektor.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/inspektornode.h"
#include "document/layers/inspektortree.h"
#include "document/objectids.h"
#include "foundation/errors.h"
#include "foundation/filer.h"

#include <gtest/gtest.h>

#include <QThread>

#include <memory>

using namespace feldertest;
using fwktest::hex;

namespace {

const QByteArray kFloat20 = hex("05 00 00 00 00 00 00 00 A0 03 40");
// The default shadow: none, bottom right, 2 mm, the three colours in their 64-bit form, soft.
const QByteArray kDefaultShadow = hex("02 00 02 00") + kFloat20 + hex("13 80 80 80 CC 00 00 00 00")
                                  + hex("13 C0 C0 C0 CC 00 00 00 00") + hex("13 FF 00 00 FF 00 00 00 00 08");

TFeldGruppe* emptyGroup(FelderTest& t, int ID)
{
    auto* gruppe = new TFeldGruppe(&t.preview);
    gruppe->SetBereich(t.bereich(0));
    gruppe->SetID(ID);
    t.felder.Add(gruppe);
    return gruppe;
}

} // namespace

TEST_F(FelderTest, IdsAreTheHighestPlusOneAndFreeAgainWhenTheLastGoes)
{
    EXPECT_EQ(felder.GetNextID(), 1);
    TFeldFlaeche* a = flaeche(bereich(0), 0, 0);
    EXPECT_EQ(a->ID(), 1);
    flaeche(bereich(0), 0, 0);
    auto* seven = new TFeldFlaeche(bereich(0), &preview, 0, 0);
    seven->SetID(7);
    felder.Add(seven);
    TFeldFlaeche* eight = flaeche(bereich(1), 0, 0);
    EXPECT_EQ(eight->ID(), 8);
    EXPECT_EQ(ids(), (QList<int>{1, 2, 7, 8}));

    felder.Delete(eight);
    EXPECT_EQ(felder.GetNextID(), 8);
    EXPECT_EQ(felder.Find(7), seven);
    EXPECT_EQ(felder.Find(8), nullptr);

    // A field with an ID of its own keeps it, even one that is taken.
    auto* twin = new TFeldFlaeche(bereich(0), &preview, 0, 0);
    twin->SetID(2);
    felder.Add(twin);
    EXPECT_EQ(ids(), (QList<int>{1, 2, 2, 7}));

    std::unique_ptr<TFeldBasis> taken = felder.FindAndRemove(7);
    EXPECT_EQ(taken.get(), seven);
    EXPECT_EQ(felder.FindAndRemove(7), nullptr);
}

TEST_F(FelderTest, StreamIdsSelectTheClassOrFail)
{
    std::unique_ptr<TFeldBasis> gruppe = felder.CreateFeld(0xFF00);
    EXPECT_NE(dynamic_cast<TFeldGruppe*>(gruppe.get()), nullptr);
    std::unique_ptr<TFeldBasis> flaeche = felder.CreateFeld(0xFF04);
    EXPECT_EQ(flaeche->FeldType(), ftFlaeche);
    EXPECT_EQ(flaeche->Bereich(), nullptr);
    EXPECT_EQ(flaeche->Preview(), &preview);

    // Types without a class, IDs outside the types and the first ID below them.
    for (int id : {0xFF0A, 0xFF02, 0xFF1A, 0xFEFF, 0, -1}) {
        try {
            felder.CreateFeld(id);
            ADD_FAILURE() << id;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Unbekannter Feldtyp!")) << id;
        }
    }
}

TEST_F(FelderTest, ClonesKeepTheIdCopiesAreShiftedWithout)
{
    TFeldFlaeche* a = flaeche(bereich(0), 100, 200);
    std::unique_ptr<TFeldBasis> clone = felder.CloneFeld(a);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->ID(), a->ID());
    std::unique_ptr<TFeldBasis> copy = felder.CopyFeld(a, 10, -20);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ID(), 0);
    EXPECT_FLOAT_EQ(copy->PosX(), 110);
    EXPECT_FLOAT_EQ(copy->PosY(), 180);
    EXPECT_EQ(felder.CloneFeld(nullptr), nullptr);
    EXPECT_EQ(felder.CopyFeld(nullptr, 1, 1), nullptr);

    felder.Remove(a).reset();
    TFeldBasis* back = felder.CloneAndAddFeld(clone.get());
    EXPECT_EQ(felder.Find(clone->ID()), back);
}

TEST_F(FelderTest, FieldsPerAreaAndPage)
{
    TFeldFlaeche* out = flaeche(bereich(0), 0, 0);
    TFeldFlaeche* in = flaeche(bereich(1), 0, 0);
    flaeche(bereich(1), 10, 10);
    EXPECT_TRUE(felder.FelderAufSeite(0));
    EXPECT_EQ(felder.GetFelderAufSeite(karte.InnenS()).size(), 2);
    EXPECT_EQ(felder.GetFelderAufBereich(bereich(0)->BereichTyp()).first(), out);
    EXPECT_TRUE(felder.FelderAufBereich(in->Bereich()->BereichTyp()));

    karte.Clear();
    felder.DeleteAufSeite(karte.InnenS());
    EXPECT_EQ(ids(), QList<int>{out->ID()});
    EXPECT_FALSE(felder.FelderAufSeite(1));
}

TEST_F(FelderTest, EmptySectionIsOneFalse)
{
    EXPECT_EQ(section(), hex("08"));
    EXPECT_EQ(read(hex("08 FF")), 1);
    EXPECT_EQ(felder.Count(), 0);
}

TEST_F(FelderTest, GroupRecordWritesTheKnownBytes)
{
    TFeldGruppe* gruppe = emptyGroup(*this, 3);
    gruppe->SetPosX(10);
    gruppe->SetPosY(50);
    gruppe->SetWidth(100);
    gruppe->SetHeight(10);
    ASSERT_EQ(bereich(0)->BereichTyp(), 0);
    const QByteArray expected = hex("09 04 00 FF 00 00 02 03") + hex("02 00 02 00 02 00") + fwktest::kFloat10
                                + fwktest::kFloat50 + fwktest::kFloat100 + fwktest::kFloat10 + hex("08 08 02 00 02 00")
                                + fwktest::kFloat0 + hex("09") // a group turns its fill with it
                                + kDefaultShadow + hex("08 02 00 02 00 08") + hex("08") // no members
                                + hex("08");                                            // end of the section
    EXPECT_EQ(section().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_F(FelderTest, CurrentSectionRoundTripWithGroupsAndShadows)
{
    TFeldFlaeche* a = flaeche(bereich(0), 100, 100);
    TFeldFlaeche* b = flaeche(bereich(0), 500, 300, 200, 100);
    auto* schatten = static_cast<TFeldSchatten*>(b->Schatten());
    schatten->SetArt(saGluehen);
    schatten->SetGluehFarbe(0x80FF0000);
    flaeche(bereich(1), 50, 60)->SetFldAngle(30);
    ASSERT_NE(TFeldGruppe::Create({a, b}), nullptr);
    const QByteArray first = section();

    karte.Clear();
    EXPECT_EQ(read(first), 0);
    ASSERT_EQ(felder.Count(), 4);
    auto* gruppe = dynamic_cast<TFeldGruppe*>(felder.GetFeld(3));
    ASSERT_NE(gruppe, nullptr);
    EXPECT_EQ(gruppe->AnzFelder(false), 2);
    EXPECT_EQ(felder.GetFeld(0)->Gruppe(), gruppe);
    const auto* read = static_cast<const TFeldSchatten*>(felder.GetFeld(1)->Schatten());
    EXPECT_EQ(read->SchattenArt(), saGluehen);
    EXPECT_EQ(read->GluehFarbe(), 0x80FF0000u);
    EXPECT_EQ(felder.GetFeld(2)->Bereich(), bereich(1));
    EXPECT_EQ(section(), first);
}

// Files before 28 count their fields and store no IDs: fields are numbered as they are read and go on the
// active layer of their own page.
TEST_F(FelderTest, CountedSectionNumbersFieldsAndLaysThemOnTheirPages)
{
    const auto groupV25 = [](int Seite) {
        return hex("04 00 FF 00 00") + hex("02") + QByteArray(1, char(Seite)) + hex("02 00") + fwktest::kFloat10
               + fwktest::kFloat10 + fwktest::kFloat50 + fwktest::kFloat50 + hex("08 08 02 00 02 00") + fwktest::kFloat0
               + hex("08") + kDefaultShadow + hex("08") + hex("02 00"); // no members
    };
    const QByteArray data = hex("02 03") + groupV25(0) + groupV25(1) + groupV25(1);
    EXPECT_EQ(read(data, 25), 0);
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(aktLayer(0)->Count(), 1);
    ASSERT_EQ(aktLayer(1)->Count(), 2);
    EXPECT_EQ(aktLayer(1)->GetFeld(0), felder.Find(2));
    EXPECT_EQ(felder.Find(3)->Bereich(), bereich(1));
}

// An ID stored twice: the later field gets the next free ID once the section is read, and its page's active
// layer when the layers have been read; the list stays sorted.
TEST_F(FelderTest, AnIdReadTwiceIsGivenANewOne)
{
    emptyGroup(*this, 5);
    emptyGroup(*this, 2);
    emptyGroup(*this, 9);
    QByteArray data = section();
    // Turn the ID 9 into a second 5: the third record's ID byte.
    const qsizetype third = data.lastIndexOf(hex("09 04 00 FF 00 00 02 09"));
    ASSERT_GT(third, 0);
    data[third + 7] = 5;
    karte.Clear();
    EXPECT_EQ(read(data), 0);
    EXPECT_EQ(ids(), (QList<int>{2, 5, 6}));
    EXPECT_EQ(felder.RenumberedIDs(), QList<int>{6});
    felder.PlaceUnlisted();
    EXPECT_EQ(aktLayer(0)->Count(), 1);
    EXPECT_EQ(aktLayer(0)->GetFeld(0), felder.Find(6));
}

// IDs outside 1..2^31-2 are replaced like doubles, so that the next ID never overflows and no field joins the
// list a second time.
TEST_F(FelderTest, IdsOutOfRangeAreGivenNewOnesAndTheNextIdNeverOverflows)
{
    emptyGroup(*this, std::numeric_limits<int32_t>::max());
    emptyGroup(*this, 2);
    emptyGroup(*this, 9);
    QByteArray data = section();
    const qsizetype nine = data.lastIndexOf(hex("09 04 00 FF 00 00 02 09"));
    ASSERT_GT(nine, 0);
    data[nine + 7] = 0;
    karte.Clear();
    EXPECT_EQ(read(data), 0);
    EXPECT_EQ(ids(), (QList<int>{2, 3, 4}));
    EXPECT_EQ(felder.RenumberedIDs(), (QList<int>{3, 4}));
    // The renumbered fields go on the page's active layer.
    felder.PlaceUnlisted();
    EXPECT_EQ(aktLayer(0)->Count(), 2);

    // At the end of the range the lowest free ID follows; a field added again stays listed once.
    TFeldGruppe* last = emptyGroup(*this, MaxObjectID);
    EXPECT_EQ(felder.GetNextID(), 1);
    felder.Add(last);
    aktLayer(0)->AddFeld(last, nullptr);
    EXPECT_EQ(ids(), (QList<int>{2, 3, 4, MaxObjectID}));
    EXPECT_EQ(emptyGroup(*this, 0)->ID(), 1);
    EXPECT_EQ(emptyGroup(*this, 0)->ID(), 5);
    clearAll();
    EXPECT_EQ(felder.Count(), 0);
}

TEST_F(FelderTest, DamagedSectionsFailCleanly)
{
    emptyGroup(*this, 1);
    const QByteArray good = section();
    karte.Clear();

    struct Case {
        const char* what;
        QByteArray data;
        int version;
        QString message;
        int left;
    };
    const QString feldtyp = QStringLiteral("Unbekannter Feldtyp!");
    const Case cases[] = {
        {"calendar field after a good one", good.left(good.size() - 1) + hex("09 04 0A FF 00 00"), 37, feldtyp, 1},
        {"counted, type without class", hex("02 01 04 0A FF 00 00"), 25, feldtyp, 0},
        // A count far beyond the bytes that follow fails before anything is reserved.
        {"counted, huge count", hex("04 FF FF FF 7F 04 00 FF 00 00"), 30, QString(), 0},
        {"counted, negative count", hex("04 FF FF FF FF"), 30, QString(), 0},
        {"cut in a record", good.left(good.size() - 10), 37, QString(), 0},
    };
    for (const Case& c : cases) {
        try {
            read(c.data, c.version);
            ADD_FAILURE() << c.what;
        } catch (const EReadError& e) {
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.Message(), c.message) << c.what;
            }
        }
        EXPECT_EQ(felder.Count(), c.left) << c.what;
        karte.Clear();
        felder.ClearList();
    }
}

namespace {

// The overview tree's top level as captions and order numbers.
class OverviewNode : public TInspektorNodeBasis {
public:
    void SetText(const QString& Text) override { Caption = Text; }
    void SetData(TFeldBasis*) override {}
    void SetImageIndex(int ImageIndex, int) override { Image = ImageIndex; }
    void SetSelected(bool) override {}
    void Delete() override {}
    TInspektorNodeBasis* Parent() const override { return nullptr; }
    int ChildCount() const override { return 0; }
    TInspektorNodeBasis* AddChild() override { return nullptr; }
    int Order() const override { return FOrder; }
    void SetOrder(int Order) override { FOrder = Order; }

    QString Caption;
    int Image = -1;
    int FOrder = 0;
};

class Overview : public TFeldInspektorBasis {
public:
    int TopNodeCount() const override { return int(Nodes.size()); }
    TInspektorNodeBasis* TopNode(int Index) const override { return Nodes.at(size_t(Index)).get(); }
    TInspektorNodeBasis* InsertTopNode(int Index) override
    {
        return Nodes.insert(Nodes.begin() + Index, std::make_unique<OverviewNode>())->get();
    }
    void ClearTree() override { Nodes.clear(); }
    void BeginTreeUpdate() override {}
    void EndTreeUpdate() override {}
    void RepaintTree() override {}
    void PlaceLayerFrame(TLayerFrameBasis&, int) override {}
    void RemoveLayerFrame(TLayerFrameBasis&) override {}
    void ScrollLayerFrameInView(TLayerFrameBasis&) override {}

    QStringList captions() const
    {
        QStringList result;
        for (const auto& node : Nodes)
            result << node->Caption;
        return result;
    }
    std::vector<std::unique_ptr<OverviewNode>> Nodes;
};

} // namespace

// One node per type, inserted by its order number behind nodes of an equal one; notes fields get none.
// Groups nested 20,000 deep, as only a damaged layout holds them, go with their members in one call that does not
// nest a call per level: on a thread with a small stack as on the main thread under the sanitizers' larger frames.
TEST_F(FelderTest, GroupsNestedThousandsDeepAreDeletedWithoutRecursion)
{
    TFeldBasis* top = flaeche(bereich(0), 0, 0);
    for (int i = 0; i < 20000; ++i) {
        auto* gruppe = new TFeldGruppe(&preview);
        gruppe->SetBereich(bereich(0));
        gruppe->AddFeld(top);
        top->SetGruppe(gruppe);
        felder.Add(gruppe);
        top = gruppe;
    }
    TFeldBasis* aside = flaeche(bereich(0), 0, 0);
    ASSERT_EQ(felder.Count(), 20002);
    std::unique_ptr<QThread> thread(QThread::create([&] { felder.Delete(top); }));
    thread->setStackSize(256 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait(60000));
    ASSERT_EQ(felder.Count(), 1);
    EXPECT_EQ(felder.GetFeld(0), aside);
}

TEST_F(FelderTest, TypeNodesStandInTheirOrder)
{
    Overview overview;
    FrmFeldInspektor = &overview;
    ResetTypNodes();
    TInspektorNodeBasis* gruppen = felder.GetTypeNode(ftGruppe);
    TInspektorNodeBasis* flaechen = felder.GetTypeNode(ftFlaeche);
    felder.GetTypeNode(ftShape);        // order 6 like the areas: behind them
    felder.GetTypeNode(ftPassepartout); // order 8
    felder.GetTypeNode(ftText);         // order 1
    EXPECT_EQ(felder.GetTypeNode(ftNotizen), nullptr);
    EXPECT_EQ(felder.GetTypeNode(ftKalender), nullptr);
    EXPECT_EQ(felder.GetTypeNode(ftGruppe), gruppen);
    EXPECT_EQ(overview.captions(), (QStringList{"Texte", "Flächen", "Shapes", "Passepartout", "Gruppen"}));
    EXPECT_EQ(static_cast<OverviewNode*>(flaechen)->Image, 3);
    EXPECT_EQ(static_cast<OverviewNode*>(felder.GetTypeNode(ftPassepartout))->Image, 54);
    ResetTypNodes();
    FrmFeldInspektor = nullptr;
}
