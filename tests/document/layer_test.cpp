// One layer: its record, the drawing order and its list, order changes with undo, copies and moves, painting
// rules and click cycling.
#include "tests/document/layer_fixtures.h"

#include "tests/common/test_support.h"
#include "document/docstate.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/layers/inspektortree.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "drawing/mygraphics.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

struct LayerTest : ::testing::Test {
    LayerEnv env;
    TLayer layer{nullptr, QStringLiteral("Ebene 1")};
    TLayoutBereich* area() const { return env.layout.Area(0, 0); }

    // Fields F0 .. Fn-1 in drawing order, side by side.
    QList<TestFeld*> fill(int n)
    {
        QList<TestFeld*> fields;
        for (int i = 0; i < n; ++i) {
            fields << env.Field(area(), 100 + 350 * i, 100);
            fields.last()->FText = QStringLiteral("F%1").arg(i);
            layer.AddFeld(fields.last(), nullptr);
        }
        return fields;
    }

    // The texts of the drawing order, and of the list from the top.
    static QStringList order(const TLayer& l)
    {
        QStringList names;
        for (int i = 0; i < l.Count(); ++i)
            names << l.GetFeld(i)->GetText(0, false);
        return names;
    }
    static QStringList listed(const TLayer& l)
    {
        QStringList names;
        for (int i = 0; i < l.ListBox().Count(); ++i)
            names << l.ListBox().Feld(i)->GetText(0, false);
        return names;
    }
    static QStringList reversed(QStringList names)
    {
        std::reverse(names.begin(), names.end());
        return names;
    }
};

QByteArray golden()
{
    // True, ID 3, "Ebene 1", visible, not printable, frame 160 high and closed, fields 2 and 300, end.
    return fwktest::hex("09 02 03 06 07 45 62 65 6E 65 20 31 09 08 03 A0 00 09"
                        " 09 02 02 09 03 2C 01 08");
}

} // namespace

TEST_F(LayerTest, RecordHasTheTableLayoutAndReadsBack)
{
    TestFeld* a = env.Field(area(), 0, 0);
    a->SetID(2);
    TestFeld* b = env.Field(area(), 0, 0);
    b->SetID(300);
    layer.SetLayerID(3);
    layer.SetDruckbar(false);
    layer.SetFrameClosed(true);
    layer.AddFeld(a, nullptr);
    layer.AddFeld(b, nullptr);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TWriter writer(&buffer);
        layer.Write(writer);
    }
    EXPECT_EQ(bytes.toHex(' '), golden().toHex(' '));

    // Read back into fresh layers: the fields leave no other layer behind here, so take them out first.
    layer.DelFeld(a);
    layer.DelFeld(b);
    QByteArray data = golden();
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    TReader reader(&in);
    ASSERT_TRUE(reader.ReadBoolean());
    TLayer read(nullptr, reader);
    EXPECT_EQ(read.LayerID(), 3);
    EXPECT_EQ(read.Name(), QStringLiteral("Ebene 1"));
    EXPECT_TRUE(read.Sichtbar());
    EXPECT_FALSE(read.Druckbar());
    EXPECT_EQ(read.FrameHeight(), 160);
    EXPECT_TRUE(read.FrameClosed());
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.GetFeld(0), a);
    EXPECT_EQ(a->Layer(), &read);
    // The frame was made and bound.
    ASSERT_NE(read.Frame(), nullptr);
    EXPECT_EQ(static_cast<TestFrame*>(read.Frame())->Layer, &read);
    QByteArray again;
    {
        QBuffer buffer(&again);
        buffer.open(QIODevice::WriteOnly);
        TWriter writer(&buffer);
        read.Write(writer);
    }
    EXPECT_EQ(again, golden());
}

TEST_F(LayerTest, ReadingKeepsEachFieldWithOneOwner)
{
    TestFeld* inOther = env.Field(area(), 0, 0);
    TLayer other(nullptr, QStringLiteral("Andere"));
    other.AddFeld(inOther, nullptr);
    TestFeld* free = env.Field(area(), 0, 0);
    TestFeld* member = env.Field(area(), 0, 0);
    TFeldGruppe gruppe(static_cast<TPreviewBasis*>(nullptr));
    member->SetGruppe(&gruppe);
    // A field made while this layer was active remembers it, but the layer does not list it.
    TestFeld* remembers = env.Field(area(), 0, 0);
    remembers->SetLayer(&layer);

    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        TWriter w(&buffer);
        w.WriteInteger(int32_t(7));
        w.WriteString(QStringLiteral("Gelesen"));
        w.WriteBoolean(true);
        w.WriteBoolean(true);
        w.WriteInteger(int32_t(160));
        w.WriteBoolean(false);
        for (int id : {free->ID(), 999, free->ID(), inOther->ID(), member->ID(), remembers->ID()}) {
            w.WriteBoolean(true);
            w.WriteInteger(int32_t(id));
        }
        w.WriteBoolean(false);
    }
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    TReader reader(&in);
    TLayer read(nullptr, reader);
    // The unknown ID, the second listing, another layer's field and the group member are skipped.
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.GetFeld(0), free);
    EXPECT_EQ(read.GetFeld(1), remembers);
    EXPECT_EQ(inOther->Layer(), &other);
    EXPECT_EQ(member->Layer(), nullptr);
    member->SetGruppe(nullptr);
}

TEST_F(LayerTest, AFailedRecordLeavesNoOwnerBehind)
{
    TestFeld* f = env.Field(area(), 0, 0);
    // The record breaks off behind its first field.
    QByteArray data =
        fwktest::hex("02 03 06 01 41 09 09 03 A0 00 08 09 02") + QByteArray(1, char(f->ID())) + fwktest::hex("09");
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    TReader reader(&in);
    EXPECT_THROW(TLayer(nullptr, reader), EReadError);
    // The field still remembers the broken layer, but no layer holds it: the next one may take it.
    EXPECT_FALSE(TLayer::IsListed(f));
    data = fwktest::hex("02 04 06 01 42 09 09 03 A0 00 08 09 02") + QByteArray(1, char(f->ID())) + fwktest::hex("08");
    QBuffer again(&data);
    again.open(QIODevice::ReadOnly);
    TReader reader2(&again);
    TLayer read(nullptr, reader2);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_TRUE(TLayer::IsListed(f));
}

TEST_F(LayerTest, AddFeldBeforeAndTheListPositions)
{
    // The frame the panel shows, told of every change of the list.
    const auto* frame = static_cast<TestFrame*>(layer.Frame());
    QList<TestFeld*> f = fill(5);
    EXPECT_EQ(listed(layer), reversed(order(layer)));
    // Appended: painted last, top of the list.
    EXPECT_EQ(layer.Last(), f[4]);
    EXPECT_EQ(layer.ListBox().Feld(0), f[4]);

    TestFeld* n = env.Field(area(), 0, 0);
    n->FText = QStringLiteral("N");
    layer.AddFeld(n, f[2]);
    EXPECT_EQ(order(layer), (QStringList{"F0", "F1", "N", "F2", "F3", "F4"}));
    EXPECT_EQ(layer.ListBox().IndexOf(n), 3);
    EXPECT_EQ(listed(layer), reversed(order(layer)));
    EXPECT_EQ(n->Layer(), &layer);

    // A field without ID joins the field list on the way.
    auto* fresh = new TestFeld(area(), nullptr, 0, 0);
    layer.AddFeld(fresh, nullptr);
    EXPECT_GT(fresh->ID(), 0);
    EXPECT_TRUE(env.felder.Contains(fresh));

    // InsertFeld and AttachFeld keep the list in step too.
    TestFeld* ins = env.Field(area(), 0, 0);
    ins->FText = QStringLiteral("I");
    ins->SetSelected(true);
    layer.InsertFeld(ins, 1);
    EXPECT_EQ(layer.IndexOfFeld(ins), 1);
    EXPECT_TRUE(layer.SelFelder().contains(ins));
    TestFeld* back = env.Field(area(), 0, 0);
    back->FText = QStringLiteral("B");
    layer.AttachFeld(back, false);
    EXPECT_EQ(layer.First(), back);
    layer.DelFeld(f[0]);
    EXPECT_EQ(f[0]->Layer(), nullptr);
    EXPECT_EQ(listed(layer), reversed(order(layer)));
    EXPECT_GT(frame->ListChanges, 0);
}

TEST_F(LayerTest, QueriesWrapAtTheEnds)
{
    QList<TestFeld*> f = fill(3);
    TestFeld* outside = env.Field(area(), 0, 0);
    EXPECT_EQ(layer.Next(f[2]), f[0]);
    EXPECT_EQ(layer.Next(outside), f[0]);
    EXPECT_EQ(layer.Prev(f[0]), f[2]);
    EXPECT_EQ(layer.Prev(outside), f[2]);
    EXPECT_EQ(layer.IndexOfFeld(nullptr), -1);
    // GetFeldIndex goes by ID: a clone is found at its original's place.
    TestFeld clone(f[1]);
    EXPECT_EQ(layer.GetFeldIndex(&clone), 1);
    EXPECT_EQ(layer.IndexOfFeld(&clone), -1);
    EXPECT_EQ(layer.StatusText(), QStringLiteral("Layer ~Ebene 1~ mit 3 Objekten ausgewählt."));
}

TEST_F(LayerTest, MoveDownAndUpSkipTheRunAtTheEnd)
{
    QList<TestFeld*> f = fill(5);
    for (int i : {0, 1, 3})
        f[i]->SetSelected(true);
    layer.MoveDown();
    EXPECT_EQ(order(layer), (QStringList{"F0", "F1", "F3", "F2", "F4"}));
    for (TestFeld* feld : f)
        feld->SetSelected(false);
    // Mirror image: 4 and 3 are the run at the front, 1 moves one step forward.
    for (int i : {1, 3, 4})
        f[i]->SetSelected(true);
    layer.MoveUp();
    EXPECT_EQ(order(layer), (QStringList{"F0", "F2", "F1", "F3", "F4"}));
    EXPECT_EQ(listed(layer), reversed(order(layer)));
}

TEST_F(LayerTest, OrderChangesRecordUndoSteps)
{
    AktLayers = nullptr;
    QList<TestFeld*> f = fill(4);
    layer.MoveToFirst(f[0]);
    EXPECT_EQ(env.undo.UndoCount(), 0); // backmost already: nothing recorded
    layer.MoveToLast(f[3]);
    ASSERT_EQ(env.undo.UndoCount(), 1); // frontmost already: recorded, nothing moves
    EXPECT_EQ(order(layer), (QStringList{"F0", "F1", "F2", "F3"}));
    const auto* step = dynamic_cast<const TUndoLayerFields*>(env.undo.UndoItem(0));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Action(), uaLayerFields);
    EXPECT_EQ(step->Text(), QStringLiteral("Ebene \"Ebene 1\": Objektreihenfolge geändert"));
    EXPECT_EQ(step->Felder(), (QList<int>{f[0]->ID(), f[1]->ID(), f[2]->ID(), f[3]->ID()}));

    layer.MoveToFirst(f[2]);
    EXPECT_EQ(order(layer), (QStringList{"F2", "F0", "F1", "F3"}));
    layer.MoveToNext(f[2]);
    EXPECT_EQ(order(layer), (QStringList{"F0", "F2", "F1", "F3"}));
    layer.MoveToPrev(f[1]);
    EXPECT_EQ(order(layer), (QStringList{"F0", "F1", "F2", "F3"}));
    layer.MoveToNext(f[3]); // last: nothing
    layer.MoveToPrev(f[0]); // first: nothing
    EXPECT_EQ(env.undo.UndoCount(), 4);
    EXPECT_EQ(listed(layer), reversed(order(layer)));
    // The undo restore puts a recorded order back.
    layer.UpdateFelderSort(step->Felder());
    EXPECT_EQ(order(layer), (QStringList{"F0", "F1", "F2", "F3"}));
}

TEST_F(LayerTest, DraggingInTheListKeepsTheListOrder)
{
    QList<TestFeld*> f = fill(5);
    // Select F4 and F1 in the list (list order: F4 above F1) and drop them at drawing index 3.
    TLayerListBox& box = layer.ListBox();
    box.SetSelected(box.IndexOf(f[4]), true);
    box.SetSelected(box.IndexOf(f[1]), true);
    layer.MoveFelder(box, 3);
    // F1 stood before index 3, so the drop lands one lower; F4 stays above F1.
    EXPECT_EQ(order(layer), (QStringList{"F0", "F2", "F1", "F4", "F3"}));
    EXPECT_EQ(env.undo.UndoCount(), 1);
    // Dropped on top (negative index): the top item ends frontmost.
    box.SetSelected(box.IndexOf(f[0]), true);
    box.SetSelected(box.IndexOf(f[2]), true);
    layer.MoveFelder(box, -1);
    EXPECT_EQ(order(layer), (QStringList{"F1", "F4", "F3", "F0", "F2"}));
}

TEST_F(LayerTest, MovingFieldsBetweenLayers)
{
    QList<TestFeld*> f = fill(3);
    TLayer other(nullptr, QStringLiteral("Andere"));
    TestFeld* x = env.Field(area(), 0, 0);
    x->FText = QStringLiteral("X");
    other.AddFeld(x, nullptr);

    TLayerListBox& box = layer.ListBox();
    box.SetSelected(box.IndexOf(f[2]), true);
    box.SetSelected(box.IndexOf(f[0]), true);
    other.MoveFelder(&layer, box, 0);
    EXPECT_EQ(order(other), (QStringList{"F0", "F2", "X"}));
    EXPECT_EQ(order(layer), (QStringList{"F1"}));
    EXPECT_EQ(f[0]->Layer(), &other);
    EXPECT_EQ(env.undo.UndoCount(), 0); // the caller records it

    other.MoveFelder(&layer, false);
    EXPECT_EQ(order(other), (QStringList{"F1", "F0", "F2", "X"}));
    EXPECT_EQ(layer.Count(), 0);
    EXPECT_EQ(layer.ListBox().Count(), 0);
    layer.MoveFelder(&other, true);
    EXPECT_EQ(order(layer), (QStringList{"F1", "F0", "F2", "X"}));
    // Moving a layer into itself keeps its fields.
    layer.MoveFelder(&layer, true);
    EXPECT_EQ(layer.Count(), 4);
}

TEST_F(LayerTest, CopyFieldsStandsOneUnitUpAndLeftOnTop)
{
    TLayer source(nullptr, QStringLiteral("Quelle"));
    TestFeld* a = env.Field(area(), 500, 400);
    TestFeld* b = env.Field(area(), 900, 700);
    a->FColor = 0xFFFF0000;
    b->FColor = 0xFF00FF00;
    source.AddFeld(a, nullptr);
    source.AddFeld(b, nullptr);
    TestFeld* own = env.Field(area(), 0, 0);
    layer.AddFeld(own, nullptr);
    layer.CopyFields(&source);
    ASSERT_EQ(layer.Count(), 3);
    EXPECT_EQ(layer.GetFeld(0), own);
    auto* ca = static_cast<TestFeld*>(layer.GetFeld(1));
    auto* cb = static_cast<TestFeld*>(layer.GetFeld(2));
    EXPECT_EQ(ca->FColor, a->FColor);
    EXPECT_EQ(cb->FColor, b->FColor);
    EXPECT_EQ(ca->PosX(), a->PosX() - 1);
    EXPECT_EQ(ca->PosY(), a->PosY() - 1);
    EXPECT_EQ(cb->PosX(), b->PosX() - 1);
    EXPECT_NE(ca->ID(), a->ID());
    EXPECT_TRUE(env.felder.Contains(ca));
    EXPECT_EQ(source.Count(), 2);

    b->SetSelected(true);
    layer.CopySelFields(&source);
    EXPECT_EQ(layer.Count(), 4);
    // Copying a layer into itself copies each field once.
    layer.CopyFields(&layer);
    EXPECT_EQ(layer.Count(), 8);
}

TEST_F(LayerTest, HiddenAndUnprintableLayersPaintAsTheyShould)
{
    const TPaintModeGuard paintMode;
    QList<TestFeld*> f = fill(2);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics g(&image, true, true);
    auto paints = [&] { return f[0]->PaintCount + f[1]->PaintCount; };

    layer.SetDruckbar(false);
    layer.Paint(g);
    EXPECT_EQ(paints(), 2); // on the screen
    PrintOutput = true;
    layer.Paint(g);
    EXPECT_EQ(paints(), 2); // not while printing
    PrintOutput = false;

    layer.SetSichtbar(false);
    layer.Paint(g);
    layer.Paint(g, area());
    EXPECT_EQ(paints(), 2);
    // A moving field whose left edge meets F0's: a hidden layer gives no line, a shown one ends it at F0.
    float ls = -1e9f, le = 1e9f, ts = -1e9f, te = 1e9f, rs = -1e9f, re = 1e9f, bs = -1e9f, be = 1e9f;
    layer.GetAlignLines(f[0]->RotBounds().X, 0, 0, 0, ls, le, ts, te, rs, re, bs, be);
    EXPECT_EQ(le, 1e9f);
    layer.SetSichtbar(true);
    layer.GetAlignLines(f[0]->RotBounds().X, 0, 0, 0, ls, le, ts, te, rs, re, bs, be);
    EXPECT_EQ(le, f[0]->RotBounds().Bottom());
    layer.SetSichtbar(false);
    layer.CreateMoveBitmaps(g);
    f[0]->SetSelected(true);
    layer.CreateMoveBitmaps(g);
    EXPECT_EQ(f[0]->MoveBitmap(), nullptr); // none for a hidden layer

    layer.SetSichtbar(true);
    layer.CreateMoveBitmaps(g);
    ASSERT_NE(f[0]->MoveBitmap(), nullptr);
    layer.SetSichtbar(false);
    // Made while shown: still painted, and not freed by a hidden layer.
    layer.FreeMoveBitmaps();
    EXPECT_NE(f[0]->MoveBitmap(), nullptr);
    layer.PaintMoveBitmaps(g, 100);
    layer.SetSichtbar(true);
    layer.FreeMoveBitmaps();
    EXPECT_EQ(f[0]->MoveBitmap(), nullptr);
}

TEST_F(LayerTest, PaintFiltersByAreaTypeAndPage)
{
    TestFeld* a = env.Field(env.layout.Area(0, 0), 100, 100);
    TestFeld* b = env.Field(env.layout.Area(0, 1), 100, 100);
    TestFeld* c = env.Field(env.layout.Area(1, 0), 100, 100);
    c->SetFeldType(ftText);
    for (TestFeld* feld : {a, b, c})
        layer.AddFeld(feld, nullptr);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics g(&image, true, true);
    auto counts = [&] { return QList<int>{a->PaintCount, b->PaintCount, c->PaintCount}; };
    layer.Paint(g, env.layout.Area(0, 1));
    EXPECT_EQ(counts(), (QList<int>{0, 1, 0}));
    layer.Paint(g, static_cast<const TLayoutBereich*>(nullptr));
    EXPECT_EQ(counts(), (QList<int>{1, 2, 1}));
    layer.Paint(g, static_cast<const TLayoutBereich*>(nullptr), TFeldTypes{ftText});
    EXPECT_EQ(counts(), (QList<int>{1, 2, 2}));
    layer.Paint(g, env.layout.Page(0));
    EXPECT_EQ(counts(), (QList<int>{2, 3, 2}));
}

TEST_F(LayerTest, BackgroundAndForegroundSplitAtTheCurrentField)
{
    QList<TestFeld*> f = fill(5);
    f[1]->SetSelected(true);
    AktFeld = f[2];
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics g(&image, true, true);
    layer.PaintBackground(g, nullptr);
    layer.PaintForeground(g, nullptr);
    // F1 is selected (the painter shows it moving), F2 is the current field.
    QList<int> counts;
    for (TestFeld* feld : f)
        counts << feld->PaintCount;
    EXPECT_EQ(counts, (QList<int>{1, 0, 0, 1, 1}));
    // A current field of another layer: all of this layer is background, nothing foreground.
    TestFeld outside(area(), nullptr, 0, 0);
    AktFeld = &outside;
    layer.PaintBackground(g, nullptr);
    layer.PaintForeground(g, nullptr);
    counts.clear();
    for (TestFeld* feld : f)
        counts << feld->PaintCount;
    EXPECT_EQ(counts, (QList<int>{2, 0, 1, 2, 2}));
    AktFeld = nullptr;
}

TEST_F(LayerTest, RepeatedClicksCycleFromFrontToBack)
{
    TestFeld* back = env.Field(area(), 100, 100);
    TestFeld* middle = env.Field(area(), 150, 150);
    TestFeld* front = env.Field(area(), 200, 200);
    for (TestFeld* feld : {back, middle, front})
        layer.AddFeld(feld, nullptr);
    const int x = 250, y = 250;
    TFeldBasis* hit = layer.IsHit(x, y, nullptr);
    EXPECT_EQ(hit, front);
    EXPECT_EQ(PrevHitFeld, nullptr);
    hit = layer.IsHit(x, y, hit);
    EXPECT_EQ(hit, middle);
    EXPECT_EQ(PrevHitFeld, front);
    hit = layer.IsHit(x, y, hit);
    EXPECT_EQ(hit, back);
    hit = layer.IsHit(x, y, hit);
    EXPECT_EQ(hit, front);
    // A current field that is not under the point: the frontmost hit, the previous hit forgotten.
    EXPECT_EQ(layer.IsHit(120, 120, front), back);
    EXPECT_EQ(PrevHitFeld, nullptr);
    EXPECT_EQ(layer.IsHit(5000, 5000, nullptr), nullptr);
    // The area and type filters.
    EXPECT_EQ(layer.IsHit(x, y, env.layout.Area(0, 1), nullptr), nullptr);
    EXPECT_EQ(layer.IsHit(x, y, area(), front), middle);
    EXPECT_EQ(layer.IsHit(x, y, env.layout.Area(0, 1), area(), nullptr), front);
    middle->SetFeldType(ftText);
    PrevHitFeld = back;
    EXPECT_EQ(layer.IsHit(x, y, TFeldTypes{ftText}, nullptr), middle);
    EXPECT_EQ(layer.IsHit(x, y, TFeldTypes{ftText}, middle), middle);
    EXPECT_EQ(PrevHitFeld, back); // the type filter leaves it alone
}

TEST_F(LayerTest, ZoomQueueTakesEachFieldOnce)
{
    QList<TestFeld*> f = fill(3);
    TThreadFiFoList<TFeldBasis> queue;
    queue.Add({f[1]});
    layer.FillZoomList(queue);
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Get(), f[1]);
    EXPECT_EQ(queue.Get(), f[0]);
    EXPECT_EQ(queue.Get(), f[2]);
}

TEST_F(LayerTest, RestoringOrderSelectionAndMembers)
{
    QList<TestFeld*> f = fill(3);
    layer.UpdateFelder({f[2]->ID(), 999, f[0]->ID()});
    EXPECT_EQ(order(layer), (QStringList{"F2", "F0"}));
    EXPECT_EQ(listed(layer), (QStringList{"F0", "F2"}));
    // IDs the layer does not hold leave its own fields in place, on top.
    layer.UpdateFelderSort({f[0]->ID(), 4711});
    EXPECT_EQ(order(layer), (QStringList{"F0", "F2"}));
    layer.UpdateSelFelder({f[1]->ID(), 999});
    EXPECT_EQ(layer.SelFelder(), (QList<TFeldBasis*>{f[1]}));
    // DelFelder deletes through the field list.
    const int before = env.felder.Count();
    layer.DelFelder();
    EXPECT_EQ(layer.Count(), 0);
    EXPECT_EQ(env.felder.Count(), before - 2);
    EXPECT_TRUE(layer.SelFelder().isEmpty());
}

TEST_F(LayerTest, OverviewNodesHangUnderTheirTypeNodes)
{
    TestInspektor& tree = env.inspektor;
    FrmFeldInspektor = &tree;
    TestFeld* text = env.Field(area(), 0, 0);
    text->SetFeldType(ftText);
    TestFeld* flaeche = env.Field(area(), 0, 0);
    flaeche->SetFeldType(ftFlaeche);
    flaeche->SetSelected(true);
    TestFeld* gruppe = env.Field(area(), 0, 0);
    gruppe->SetFeldType(ftGruppe);
    layer.AddFeld(text, nullptr);
    layer.AddFeld(flaeche, nullptr);
    layer.AddFeld(gruppe, nullptr);
    // Type nodes in type order whatever the order they were made in.
    EXPECT_EQ(tree.TopTexts(), (QStringList{"Gruppe", "Text", "Fläche"}));
    auto* node = static_cast<TestNode*>(flaeche->InspektorNode());
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->Selected);
    EXPECT_EQ(node->Data, flaeche);
    EXPECT_EQ(node->ParentNode->Text, QStringLiteral("Fläche"));
    // Deleting the last field of a type removes its group node too.
    layer.DelFeld(flaeche);
    env.felder.Delete(flaeche);
    EXPECT_EQ(tree.TopTexts(), (QStringList{"Gruppe", "Text"}));
    EXPECT_EQ(InspektorTypNode(ftFlaeche), nullptr);
}
