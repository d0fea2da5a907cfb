// The layers of a page: names and IDs, the active layer, order and deletion, panel and menus, painting and the
// layer block.
#include "tests/document/layer_fixtures.h"

#include "tests/common/test_support.h"
#include "document/docstate.h"
#include "document/layers/inspektortree.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/objectids.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <QBuffer>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// Test bed for the layer list of one page, here page ID 4. Members are destroyed in reverse order,
// so the layers go before the preview they were given and before the environment whose field list
// the tests use.
struct LayersTest : ::testing::Test {
    LayerEnv env{true};
    TestPreview preview{100, 1};
    TLayers layers{nullptr, 4, &preview};
    // Held as a member so that it spans the whole test body: PaintingLayerByLayer turns
    // PrintOutput on and does not turn it off itself.
    const TPaintModeGuard paintMode;

    // Names in index order, which is from the bottom layer to the top one, the reverse of what the
    // panel shows.
    QStringList names() const
    {
        QStringList result;
        for (int i = 0; i < layers.Count(); ++i)
            result << layers.GetLayer(i)->Name();
        return result;
    }

    // The layer block as bytes. Two calls can be compared to show that reading a block and writing
    // it again changes nothing.
    QByteArray written() const
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TWriter writer(&buffer);
        layers.Write(writer);
        // The return value is taken before the writer's destructor runs, so whatever the writer
        // still holds has to reach the byte array here.
        writer.FlushBuffer();
        return bytes;
    }

    // Replaces the list with the one in the block. The bytes come by value because QBuffer needs
    // an array it may change, so the caller's block stays as it was and can be compared
    // afterwards.
    void read(QByteArray bytes)
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        layers.Read(reader);
    }
};

} // namespace

// A new layer without a name gets "Ebene" with the lowest free number, while its ID is counted
// separately. Name lookups ignore letter case and have to follow every rename.
TEST_F(LayersTest, NewLayerNamesFillTheGapWhateverTheCase)
{
    TLayer* standard = layers.Empty();
    EXPECT_EQ(standard->Name(), QStringLiteral("Standard"));
    EXPECT_EQ(standard->LayerID(), 1);
    layers.AddNewLayer(2, QStringLiteral("Ebene 1"));
    layers.AddNewLayer(3, QStringLiteral("Ebene 3"));
    // Numbers 1 and 3 are taken, so the gap at 2 is filled. The ID does not fill gaps: 1, 2 and 3
    // are in use, so the next line finds ID 4.
    EXPECT_EQ(layers.AddNewLayer()->Name(), QStringLiteral("Ebene 2"));
    EXPECT_EQ(layers.Find(QStringLiteral("EBENE 2"))->LayerID(), 4);

    // Taken in other letter case, the number is not free.
    layers.Clear();
    layers.Empty();
    layers.AddNewLayer(2, QStringLiteral("Ebene 1"));
    layers.AddNewLayer(3, QStringLiteral("Ebene 3"));
    layers.AddNewLayer(4, QStringLiteral("EBENE 2"));
    // "EBENE 2" blocks number 2 although its case differs. With 1 and 3 taken as well, 4 is the
    // first free number.
    EXPECT_EQ(layers.AddNewLayer()->Name(), QStringLiteral("Ebene 4"));

    // A renamed layer frees its name.
    layers.Find(QStringLiteral("Ebene 1"))->SetName(QStringLiteral("Zeichnung"));
    // The lookup knows the new name at once and leads to the same layer, whose ID has not changed.
    EXPECT_EQ(layers.Find(QStringLiteral("zeichnung"))->LayerID(), 2);
    EXPECT_EQ(layers.AddNewLayer()->Name(), QStringLiteral("Ebene 1"));
    EXPECT_TRUE(layers.NameExists(QStringLiteral("standard"), nullptr));
    // The second argument is left out of the search, so a layer that keeps its own name does not
    // collide with itself.
    EXPECT_FALSE(layers.NameExists(QStringLiteral("standard"), layers.Find(1)));
    EXPECT_EQ(layers.Find(QStringLiteral("Keine")), nullptr);
}

// IDs follow from the highest one in use, not from the position or the number of layers. Only at
// the upper limit are gaps filled.
TEST_F(LayersTest, NextIDIsTheHighestPlusOneWhereverTheLayerGoes)
{
    // Pages make their lists through the class reference.
    EXPECT_EQ(LayersClass(nullptr, 9, &preview)->SeitenID(), 9);
    EXPECT_EQ(layers.GetNextID(), 1);
    layers.AddNewLayer(1, QStringLiteral("A"));
    layers.AddNewLayer(5, QStringLiteral("B"));
    layers.AddNewLayer(2, QStringLiteral("C"));
    // The highest ID is 5, so 6 follows. The free IDs 3 and 4 are passed over, and it does not
    // matter that the last layer added has ID 2.
    EXPECT_EQ(layers.GetNextID(), 6);
    TLayer* bottom = layers.InsertNewLayer(layers.GetNextID(), 0, QStringLiteral("D"));
    EXPECT_EQ(bottom->LayerID(), 6);
    EXPECT_TRUE(layers.IsBottomLayer(bottom));
    // The highest ID now sits at index 0. A result taken from the top layer, whose ID is 2, would
    // be 3 instead of 7.
    EXPECT_EQ(layers.GetNextID(), 7);
    EXPECT_EQ(layers.Find(5)->Name(), QStringLiteral("B"));
    EXPECT_EQ(layers.Find(3), nullptr);
    // Out of range indexes append.
    EXPECT_TRUE(layers.IsTopLayer(layers.InsertNewLayer(7, 99, QStringLiteral("E"))));
    EXPECT_TRUE(layers.IsTopLayer(layers.InsertNewLayer(8, -1, QStringLiteral("F"))));
    EXPECT_EQ(names(), (QStringList{"D", "A", "B", "C", "E", "F"}));
    // At the end of the range the lowest free ID follows, never an overflow.
    layers.AddNewLayer(MaxObjectID, QStringLiteral("G"));
    // 1, 2, 5, 6, 7, 8 and the maximum are in use. Highest plus one would leave the range, so the
    // search starts from below and stops at 3.
    EXPECT_EQ(layers.GetNextID(), 3);
}

// Deleting picks the layer that becomes active: the given successor, or else a neighbour. It also
// marks the layout as modified and takes the layer out of the lookups by ID and by name.
TEST_F(LayersTest, DeletingActivatesTheNeighbourAndKeepsTheLastLayer)
{
    TLayer* a = layers.AddNewLayer(1, QStringLiteral("A"));
    TLayer* b = layers.AddNewLayer(2, QStringLiteral("B"));
    TLayer* c = layers.AddNewLayer(3, QStringLiteral("C"));
    layers.ActivateLayer(c);
    EXPECT_TRUE(layers.DeleteLayer(c, nullptr)); // the top layer: the one below
    EXPECT_EQ(layers.AktLayer(), b);
    EXPECT_TRUE(b->Active());
    EXPECT_TRUE(LayoutModified);
    EXPECT_TRUE(layers.DeleteLayer(a, nullptr)); // any other: the one above
    EXPECT_EQ(layers.AktLayer(), b);
    EXPECT_EQ(layers.Find(1), nullptr);
    EXPECT_EQ(layers.Find(QStringLiteral("A")), nullptr);
    // The last layer of a page stays.
    EXPECT_FALSE(layers.DeleteLayer(b, nullptr));
    EXPECT_EQ(layers.Count(), 1);
    EXPECT_EQ(layers.AktLayer(), b);

    TLayer* d = layers.AddNewLayer(4, QStringLiteral("D"));
    TLayer* e = layers.AddNewLayer(5, QStringLiteral("E"));
    // Without a successor the layer below, D, would become active. Passing B overrides that, which
    // is why D is checked to be inactive.
    EXPECT_TRUE(layers.DeleteLayer(e, b)); // a successor given
    EXPECT_EQ(layers.AktLayer(), b);
    EXPECT_FALSE(d->Active());
}

// Activation touches the panel, the hint and the preview only when the list is the one set with
// SetAktLayers. Before that, it changes just the active layer of its own list.
TEST_F(LayersTest, ActivatingTheShownListScrollsHintsAndRepaints)
{
    TLayer* a = layers.AddNewLayer(1, QStringLiteral("A"));
    TLayer* b = layers.AddNewLayer(2, QStringLiteral("B"));
    layers.ActivateLayer(a);
    EXPECT_EQ(env.inspektor.Scrolled, nullptr); // not the shown list
    SetAktLayers(&layers);
    // This form takes a layer ID, not an index: ID 2 is B, which stands at index 1.
    layers.ActivateLayer(2);
    EXPECT_TRUE(b->Active());
    EXPECT_FALSE(a->Active());
    EXPECT_EQ(env.inspektor.Scrolled, b->Frame());
    EXPECT_EQ(HintText, QStringLiteral("Layer ~B~ mit 0 Objekten ausgewählt."));
    EXPECT_GT(preview.InvalidatedAll, 0);
    EXPECT_EQ(GetAktLayer(), b);
    layers.ActivateLayer(99); // no such layer: nothing changes
    EXPECT_EQ(layers.AktLayer(), b);
}

// The panel stacks the frames from the top layer downwards, and each move has to keep it in step
// with the list, whose index 0 is the bottom layer.
TEST_F(LayersTest, PanelListsTheTopLayerFirstAndMovesRefreshIt)
{
    TLayer* a = layers.AddNewLayer(1, QStringLiteral("A"));
    TLayer* b = layers.AddNewLayer(2, QStringLiteral("B"));
    b->SetFrameHeight(90);
    b->CreateFrame();
    TLayer* c = layers.AddNewLayer(3, QStringLiteral("C"));
    SetAktLayers(&layers);
    using Placed = QList<QPair<TLayerFrameBasis*, int>>;
    // Each frame starts where the heights above it end: C at 0, B at 160 below C, and A at 160 +
    // 90 = 250. B's differing height shows that each frame's own height counts.
    EXPECT_EQ(env.inspektor.Placed, (Placed{{c->Frame(), 0}, {b->Frame(), 160}, {a->Frame(), 250}}));

    // Showing the list may already have repainted the panel, so the count is taken here and only a
    // rise after it says something about the move.
    const int repaints = env.inspektor.Repaints;
    layers.MoveUp(c); // the top layer: same order, panel refreshed
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    EXPECT_GT(env.inspektor.Repaints, repaints);
    // A is already at the bottom, so the order stays. The next call swaps it with B above it.
    layers.MoveDown(a);
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    layers.MoveUp(a);
    EXPECT_EQ(names(), (QStringList{"B", "A", "C"}));
    layers.MoveDown(c);
    EXPECT_EQ(names(), (QStringList{"B", "C", "A"}));
    layers.MoveTop(b);
    EXPECT_EQ(names(), (QStringList{"C", "A", "B"}));
    layers.MoveBottom(a);
    EXPECT_EQ(names(), (QStringList{"A", "C", "B"}));
    // The IDs are given from the bottom to the top: 2 is B, 1 is A and 3 is C. The panel therefore
    // starts with C.
    layers.UpdateLayerPos({2, 1, 3});
    EXPECT_EQ(names(), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(env.inspektor.Placed.first().first, c->Frame());

    // Another page's list takes the panel.
    TLayers other(nullptr, 5, &preview);
    TLayer* x = other.AddNewLayer(1, QStringLiteral("X"));
    SetAktLayers(&other);
    EXPECT_EQ(env.inspektor.Placed, (Placed{{x->Frame(), 0}}));
    // Null empties the panel. The list is taken off the panel before it goes out of scope at the
    // end of the test.
    SetAktLayers(nullptr);
    EXPECT_TRUE(env.inspektor.Placed.isEmpty());
}

// The menu leaves out the active layer, while FillStrings leaves out the layer it is given, or
// none for null.
TEST_F(LayersTest, MenuAndListsLeaveOutOneLayerInNameOrder)
{
    TLayer* a = layers.AddNewLayer(1, QStringLiteral("Zweite"));
    TLayer* b = layers.AddNewLayer(2, QStringLiteral("erste"));
    layers.ActivateLayer(a);
    TStringObjects<TLayer> items;
    layers.CreateMenuItems(items);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].first, QStringLiteral("erste"));
    EXPECT_EQ(items[0].second, b);
    layers.AddNewLayer(3, QStringLiteral("Dritte"));
    // The old entry is replaced, not added to, or four texts would follow. Sorting ignores case;
    // by character code "erste" would come after "Zweite".
    layers.FillStrings(items, nullptr);
    QStringList texts;
    for (const auto& item : items)
        texts << item.first;
    EXPECT_EQ(texts, (QStringList{"Dritte", "erste", "Zweite"}));
}

// The paint counters add up through the whole test, so each expected list is the one before it
// plus the fields painted in between.
TEST_F(LayersTest, PaintingLayerByLayer)
{
    TLayer* bottom = layers.AddNewLayer(1, QStringLiteral("Unten"));
    TLayer* middle = layers.AddNewLayer(2, QStringLiteral("Mitte"));
    TLayer* top = layers.AddNewLayer(3, QStringLiteral("Oben"));
    TLayoutBereich* area = env.layout.Area(0, 0);
    TestFeld* b = env.Field(area, 100, 100);
    TestFeld* m1 = env.Field(area, 100, 100);
    TestFeld* m2 = env.Field(area, 500, 100);
    // This field differs from the others in both area and type, so either filter alone can single
    // it out.
    TestFeld* t = env.Field(env.layout.Area(0, 1), 100, 100);
    t->SetFeldType(ftText);
    bottom->AddFeld(b, nullptr);
    middle->AddFeld(m1, nullptr);
    middle->AddFeld(m2, nullptr);
    top->AddFeld(t, nullptr);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics g(&image, true, true);
    auto counts = [&] { return QList<int>{b->PaintCount, m1->PaintCount, m2->PaintCount, t->PaintCount}; };

    // An empty type set paints as the area form.
    layers.Paint(g, area, TFeldTypes{});
    EXPECT_EQ(counts(), (QList<int>{1, 1, 1, 0}));
    // A null area means all areas, which leaves only the type filter: just the text field's count
    // rises.
    layers.Paint(g, static_cast<const TLayoutBereich*>(nullptr), TFeldTypes{ftText});
    EXPECT_EQ(counts(), (QList<int>{1, 1, 1, 1}));

    // The split at the current field of the active layer.
    layers.ActivateLayer(middle);
    AktFeld = m1;
    // The layer below the active one is painted whole, and of the active layer only what lies
    // behind the current field. M1 is the first field there, so only the bottom field is added.
    layers.PaintBackground(g, nullptr);
    EXPECT_EQ(counts(), (QList<int>{2, 1, 1, 1}));
    // The rest follows: M2 in front of the current field, then the top layer. M1 itself is in
    // neither half, so its count stays at 1.
    layers.PaintForeground(g, nullptr);
    EXPECT_EQ(counts(), (QList<int>{2, 1, 2, 2}));
    AktFeld = nullptr;

    // The draft flag follows the option unless printing.
    ViewSwitches.Entwurf = true;
    layers.Paint(g);
    EXPECT_TRUE(AnzeigeEntwurf);
    PrintOutput = true;
    layers.Paint(g, env.layout.Page(0));
    EXPECT_FALSE(AnzeigeEntwurf);
    // Two full rounds have been added to 2, 1, 2, 2: the paint without a filter and the one for
    // page 0, which holds both areas used here.
    EXPECT_EQ(counts(), (QList<int>{4, 3, 4, 4}));
}

// The block is a run of records, each opened by True, with a False at the end. It names fields by
// ID only, so the fields must exist before the layers are read.
TEST_F(LayersTest, LayerBlockRoundTripAndRepairs)
{
    // An empty block leaves an empty list.
    layers.AddNewLayer(1, QStringLiteral("Alt"));
    read(fwktest::hex("08"));
    EXPECT_EQ(layers.Count(), 0);
    EXPECT_EQ(layers.AktLayer(), nullptr);

    TestFeld* f = env.Field(env.layout.Area(0, 0), 0, 0);
    layers.Empty()->AddFeld(f, nullptr);
    TLayer* second = layers.AddNewLayer();
    second->SetSichtbar(false);
    const QByteArray block = written();
    // Layer records ("Standard" holding the field, then "Ebene 1"), then the end of the block.
    EXPECT_TRUE(block.startsWith(fwktest::hex("09 02 01 06 08") + QByteArray("Standard")));
    // The first False closes the field list of the last layer, the second one the block.
    EXPECT_TRUE(block.endsWith(fwktest::hex("08 08")));
    for (int i = 0; i < layers.Count(); ++i)
        layers.GetLayer(i)->DelFelder();
    f = env.Field(env.layout.Area(0, 0), 0, 0);
    // The block recorded ID 1 for the deleted field. The new field takes that ID, so the layer
    // finds it when the block is read.
    f->SetID(1);

    read(block);
    ASSERT_EQ(names(), (QStringList{"Standard", "Ebene 1"}));
    // Reading makes no layer active; that takes a call to ActivateLayer afterwards.
    EXPECT_EQ(layers.AktLayer(), nullptr);
    EXPECT_EQ(layers.GetLayer(0)->GetFeld(0), f);
    EXPECT_FALSE(layers.GetLayer(1)->Sichtbar());
    EXPECT_EQ(written(), block);

    // IDs 0, 1 twice and one past the range: the later ones get fresh IDs, and the lookups work.
    QByteArray damaged;
    {
        QBuffer buffer(&damaged);
        buffer.open(QIODevice::WriteOnly);
        TWriter w(&buffer);
        // The first 1 is kept. The other four are out of range or already taken, and in reading
        // order they become 2, 3, 4 and 5.
        for (int id : {1, std::numeric_limits<int32_t>::max(), 1, 0, -3}) {
            w.WriteBoolean(true);
            w.WriteInteger(int32_t(id));
            w.WriteString(QStringLiteral("L%1").arg(id));
            w.WriteBoolean(true);
            w.WriteBoolean(true);
            w.WriteInteger(int32_t(160));
            w.WriteBoolean(false);
            // The frame flag comes just before this. This False ends an empty field list, and the
            // one after the loop ends the block.
            w.WriteBoolean(false);
        }
        w.WriteBoolean(false);
    }
    // Takes the field out of its layer without deleting it, unlike DelFelder above.
    layers.GetLayer(0)->DelFeld(f);
    read(damaged);
    QList<int> ids;
    for (int i = 0; i < layers.Count(); ++i)
        ids << layers.GetLayer(i)->LayerID();
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5}));
    // Only the ID is repaired. The layer read with ID 0 was the fourth, so it is found under 4
    // with its name unchanged.
    EXPECT_EQ(layers.Find(4)->Name(), QStringLiteral("L0"));
}

// Refilling clears the whole tree and then adds only the fields of this list, so nodes of fields
// elsewhere disappear without those fields being visited.
TEST_F(LayersTest, OverviewTreeIsRefilledFromTheTopLayer)
{
    TLayer* bottom = layers.AddNewLayer(1, QStringLiteral("Unten"));
    TLayer* top = layers.AddNewLayer(2, QStringLiteral("Oben"));
    TestFeld* a = env.Field(env.layout.Area(0, 0), 0, 0);
    TestFeld* b = env.Field(env.layout.Area(0, 0), 0, 0);
    a->FText = QStringLiteral("A");
    b->FText = QStringLiteral("B");
    a->SetFeldType(ftFlaeche);
    b->SetFeldType(ftFlaeche);
    bottom->AddFeld(a, nullptr);
    top->AddFeld(b, nullptr);
    // A field of another page still holds a node from before.
    TestFeld* elsewhere = env.Field(env.layout.Area(1, 0), 0, 0);
    elsewhere->SetFeldType(ftText);
    TLayer otherPage(nullptr, QStringLiteral("Andere Seite"));
    otherPage.AddFeld(elsewhere, nullptr);
    // Without a node from before, the check for a forgotten one further down would prove nothing.
    ASSERT_NE(elsewhere->InspektorNode(), nullptr);

    layers.FillInspektorTree();
    ASSERT_EQ(env.inspektor.TopTexts(), (QStringList{"Fläche"}));
    auto* typeNode = static_cast<TestNode*>(env.inspektor.TopNode(0));
    ASSERT_EQ(typeNode->Children.size(), 2u);
    // B lies in the top layer and comes first, although A was added earlier.
    EXPECT_EQ(typeNode->Children[0]->Text, QStringLiteral("B"));
    EXPECT_EQ(typeNode->Children[1]->Text, QStringLiteral("A"));
    // The cleared tree took that node along; the field forgot it, so deleting it later is safe.
    EXPECT_EQ(elsewhere->InspektorNode(), nullptr);
    otherPage.DelFelder();
}

// The target layer keeps its own fields at the back, and those of the other layers are put in
// front of them.
TEST_F(LayersTest, GatheringAllFieldsInOneLayer)
{
    TLayer* a = layers.AddNewLayer(1, QStringLiteral("A"));
    TLayer* b = layers.AddNewLayer(2, QStringLiteral("B"));
    TestFeld* fa = env.Field(env.layout.Area(0, 0), 0, 0);
    TestFeld* fb = env.Field(env.layout.Area(0, 0), 0, 0);
    a->AddFeld(fa, nullptr);
    b->AddFeld(fb, nullptr);
    layers.MoveFelderTo(b);
    ASSERT_EQ(b->Count(), 2);
    EXPECT_EQ(b->GetFeld(0), fb);
    EXPECT_EQ(b->GetFeld(1), fa);
    EXPECT_EQ(a->Count(), 0);
    TThreadFiFoList<TFeldBasis> queue;
    layers.FillZoomList(queue);
    EXPECT_EQ(queue.Count(), 2);
    // Deletes the fields of all layers through the field list, which is why the environment's
    // count falls to 0.
    layers.DelFelder();
    EXPECT_EQ(env.felder.Count(), 0);
}

// The guard notes the globals of the current document when it is made and puts them back in its
// destructor. An exception is the hardest way to leave the scope, so the test uses one.
TEST(CurrentDocumentGuard, PutsTheDocumentBackHoweverTheScopeEnds)
{
    LayerEnv env;
    TLayers layers{nullptr, 1, nullptr};
    TestFeld* feld = env.Field(env.layout.Area(0, 0), 0, 0);
    TLayoutBasis* const layout = Layout;
    TLayers* const aktLayers = AktLayers;
    TFeldBasis* const aktFeld = AktFeld;
    TFeldBasis* const prevHit = PrevHitFeld;
    const bool rectAktiv = EditTextRectAktiv, modified = LayoutModified;
    const int cursor = ScreenCursor;
    try {
        const TCurrentDocumentGuard document;
        Layout = &env.layout;
        AktLayers = &layers;
        AktFeld = feld;
        PrevHitFeld = feld;
        // Flags and cursor are set relative to their old values, so they are sure to differ and a
        // value that is not put back shows up.
        EditTextRectAktiv = !rectAktiv;
        ScreenCursor = cursor + 1;
        LayoutModified = !modified;
        throw std::runtime_error("abgebrochen");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Layout, layout);
    EXPECT_EQ(AktLayers, aktLayers);
    EXPECT_EQ(AktFeld, aktFeld);
    EXPECT_EQ(PrevHitFeld, prevHit);
    EXPECT_EQ(EditTextRectAktiv, rectAktiv);
    EXPECT_EQ(ScreenCursor, cursor);
    EXPECT_EQ(LayoutModified, modified);
    // What the environment installed stays.
    EXPECT_EQ(Felder, &env.felder);
    EXPECT_EQ(UndoRedo, &env.undo);
}
