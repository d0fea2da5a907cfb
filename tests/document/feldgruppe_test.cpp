// The group field: grouping and dissolving, geometry passed on to the members, mouse sizing, storage old and new,
// and the picture of a group with turned and nested members.
#include "tests/document/layer_fixtures.h"

#include "tests/common/test_support.h"
#include "document/docstate.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbereich.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

using namespace doctest;

namespace {

struct GruppeTest : ::testing::Test {
    LayerEnv env;
    TLayers layers{nullptr, 1, nullptr};
    TLayer* layer = nullptr;

    void SetUp() override
    {
        layer = layers.Empty();
        layers.ActivateLayer(layer);
        AktLayers = &layers;
    }

    TLayoutBereich* area(int typ = 0) const { return env.layout.Area(0, typ); }

    TestFeld* add(const QString& name, float x, float y, float w = 300, float h = 200, int typ = 0)
    {
        TestFeld* feld = env.Field(area(typ), x, y, w, h);
        feld->FText = name;
        layer->AddFeld(feld, nullptr);
        return feld;
    }

    QStringList order() const
    {
        QStringList names;
        for (int i = 0; i < layer->Count(); ++i)
            names << layer->GetFeld(i)->GetText(0, false);
        return names;
    }

    static QStringList members(const TFeldGruppe& g)
    {
        QStringList names;
        for (int i = 0; i < g.AnzFelder(false); ++i)
            names << g.GetFeld(i)->GetText(0, false);
        return names;
    }
};

// Writes values with a writer into bytes, for hand-made records.
QByteArray record(const std::function<void(TWriter&)>& Write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TWriter writer(&buffer);
    Write(writer);
    writer.FlushBuffer();
    return bytes;
}

// The base record of a field of an old layout (no area): version 16 and before without shadow and fixing flag.
void oldBase(TWriter& w, int Version, double X)
{
    w.WriteInteger(int32_t(-1));
    for (double v : {X, 10.0, 100.0, 50.0})
        w.WriteFloat(v);
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    w.WriteInteger(int32_t(0));
    w.WriteInteger(int32_t(0));
    w.WriteFloat(0);
    w.WriteBoolean(true);
    if (Version > 16)
        TestSchatten().Write(w);
    if (Version > 17)
        w.WriteBoolean(false);
}

} // namespace

TEST_F(GruppeTest, GroupingTakesTheMembersInDrawingOrder)
{
    TestFeld* a = add("A", 100, 100);
    add("X", 2000, 2000);
    TestFeld* b = add("B", 500, 300);
    TestFeld* c = add("C", 900, 150);
    add("Z", 3000, 3000);
    // A frame-aligned member keeps its place when it becomes absolute.
    const float ax = a->AbsPosX(), ay = a->AbsPosY();
    a->SetRelXPos(rxpRahmenLinks);
    a->SetPosX(ax - area()->GetInnerRect().X);
    ASSERT_FLOAT_EQ(a->AbsPosX(), ax);

    TFeldGruppe* g = TFeldGruppe::Create({c, a, b});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(order(), (QStringList{"X", "Gruppe (3 Objekte)", "Z"}));
    EXPECT_EQ(members(*g), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(g->GetTypName(), QStringLiteral("Gruppe (3 Objekte)"));
    EXPECT_EQ(g->FeldType(), ftGruppe);
    EXPECT_TRUE(env.felder.Contains(g));
    EXPECT_GT(g->ID(), 0);
    EXPECT_FALSE(g->IstNeu());
    EXPECT_FALSE(g->Changing());
    EXPECT_EQ(g->Layer(), layer);
    // The box of the members.
    EXPECT_EQ(g->PosX(), 100);
    EXPECT_EQ(g->PosY(), 100);
    EXPECT_EQ(g->Width(), 1100);
    EXPECT_EQ(g->Height(), 400);
    EXPECT_EQ(g->WinRect(), TGPRectF(100, 100, 1100, 400));
    for (TestFeld* m : {a, b, c}) {
        EXPECT_EQ(m->Gruppe(), g);
        EXPECT_EQ(m->Layer(), nullptr);
        EXPECT_EQ(m->RelXPos(), rxpAbsolut);
    }
    EXPECT_FLOAT_EQ(a->AbsPosX(), ax);
    EXPECT_FLOAT_EQ(a->AbsPosY(), ay);
    EXPECT_EQ(a->WinRect().X, ax);

    // One undo step, recorded before the members moved: their places in the layer before grouping.
    ASSERT_EQ(env.undo.UndoCount(), 1);
    const auto* step = dynamic_cast<const TUndoFieldGroup*>(env.undo.UndoItem(0));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Action(), uaFldGroupGrouped);
    // The members as grouped, in drawing order: A, B, and C moved back one by the group before it.
    ASSERT_EQ(step->Count(), 3);
    EXPECT_EQ(step->GetField(0)->Feld()->ID(), a->ID());
    EXPECT_EQ(step->GetField(0)->LayerIdx(), 0);
    EXPECT_EQ(step->GetField(1)->LayerIdx(), 2);
    EXPECT_EQ(step->GetField(2)->Feld()->ID(), c->ID());
    EXPECT_EQ(step->GetField(2)->LayerIdx(), 4);
    EXPECT_EQ(step->GetField(1)->LayerID(), layer->LayerID());
}

TEST_F(GruppeTest, OnlyTheFirstFieldsAreaIsGrouped)
{
    TestFeld* a = add("A", 100, 100);
    TestFeld* d = add("D", 100, 100, 300, 200, 1);
    TestFeld* b = add("B", 500, 100);
    TFeldGruppe* g = TFeldGruppe::Create({a, d, b});
    EXPECT_EQ(members(*g), (QStringList{"A", "B"}));
    // The step records what was grouped: undoing it gives back no field that was never taken.
    const auto* step = dynamic_cast<const TUndoFieldGroup*>(env.undo.UndoItem(env.undo.UndoCount() - 1));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Count(), 2);
    EXPECT_EQ(order(), (QStringList{"Gruppe (2 Objekte)", "D"}));
    EXPECT_EQ(d->Gruppe(), nullptr);
    EXPECT_EQ(g->Bereich(), area());
    // Nothing to group: no list, or a first field no layer holds.
    EXPECT_EQ(TFeldGruppe::Create({}), nullptr);
    EXPECT_EQ(TFeldGruppe::Create({a}), nullptr);
}

TEST_F(GruppeTest, SetWidthScalesWithoutRoundingAndMouseSizingRoundsHalfToEven)
{
    // Both groups are 64 wide and become 96 wide: member widths 33 and 45 scale to 49.5 and 67.5, the
    // second member's offset 19 to 28.5.
    TestFeld* a = add("A", 100, 100, 33, 40);
    TestFeld* b = add("B", 119, 100, 45, 40);
    TFeldGruppe* g = TFeldGruppe::Create({a, b});
    ASSERT_EQ(g->Width(), 64);
    g->SetWidth(96);
    EXPECT_EQ(a->Width(), 49.5f);
    EXPECT_EQ(b->Width(), 67.5f);
    EXPECT_EQ(b->PosX(), 128.5f);
    EXPECT_EQ(a->PosX(), 100);
    EXPECT_EQ(g->Width(), 96);

    // The same change with the mouse: the window rectangles follow at once, the stored values at the end,
    // rounded half to even.
    TestFeld* c = add("C", 100, 300, 33, 40);
    TestFeld* d = add("D", 119, 300, 45, 40);
    TFeldGruppe* h = TFeldGruppe::Create({c, d});
    h->ChangeSize(32, 0, {stRight}, false);
    EXPECT_EQ(c->WinRect().Width, 49.5f);
    EXPECT_EQ(d->WinRect().X, 128.5f);
    EXPECT_EQ(d->Width(), 45);
    h->EndChanging();
    EXPECT_EQ(h->Width(), 96);
    EXPECT_EQ(c->Width(), 50); // 49.5
    EXPECT_EQ(d->Width(), 68); // 67.5
    EXPECT_EQ(d->PosX(), 128); // 100 + 28.5
    EXPECT_EQ(c->PosX(), 100);
    EXPECT_EQ(c->Height(), 40); // no height change

    // Zero deltas change nothing, in the group or its members.
    h->ChangePos(0, 0, false);
    h->ChangeSize(0, 0, {stRight}, false);
    EXPECT_FALSE(h->Changing());
    EXPECT_FALSE(c->Changing());
    h->ChangePos(10, 5, false);
    EXPECT_EQ(c->PosX(), 110);
    EXPECT_EQ(d->PosY(), 305);
    h->EndChanging();
    EXPECT_EQ(h->PosX(), 110);

    // Position setters shift the members along.
    h->SetPosX(200);
    EXPECT_EQ(c->PosX(), 200);
    EXPECT_EQ(d->PosX(), 228);
    h->SetPosY(0);
    EXPECT_EQ(d->PosY(), 0);
}

TEST_F(GruppeTest, FrameMovesCarryTheMembersAlong)
{
    TestFeld* a = add("A", 700, 600);
    TestFeld* b = add("B", 1100, 800);
    TFeldGruppe* g = TFeldGruppe::Create({a, b});
    const TGPRectF inner = area()->GetInnerRect();
    const float dx = b->AbsPosX() - g->AbsPosX(), dy = b->AbsPosY() - g->AbsPosY();
    g->MoveLeft(false);
    g->MoveBottom(false);
    EXPECT_EQ(g->RelXPos(), rxpRahmenLinks);
    EXPECT_FLOAT_EQ(g->AbsPosX(), inner.X);
    EXPECT_FLOAT_EQ(g->AbsPosY(), inner.Bottom() - g->Height());
    EXPECT_FLOAT_EQ(b->AbsPosX() - g->AbsPosX(), dx);
    EXPECT_FLOAT_EQ(b->AbsPosY() - g->AbsPosY(), dy);
    EXPECT_FLOAT_EQ(a->AbsPosX(), inner.X);
    g->MoveHCenter(false);
    EXPECT_FLOAT_EQ(b->AbsPosX() - g->AbsPosX(), dx);
}

TEST_F(GruppeTest, AGroupOfNoWidthOrHeightLeavesItsMembersAlone)
{
    TestFeld* a = add("A", 100, 100, 40, 40);
    TFeldGruppe g(static_cast<TPreviewBasis*>(nullptr));
    g.AddFeld(a);
    ASSERT_EQ(g.Width(), 0);
    g.SetWidth(100);
    g.SetHeight(100);
    EXPECT_EQ(a->Width(), 40);
    EXPECT_EQ(a->PosX(), 100);
    EXPECT_EQ(g.Width(), 100);
    EXPECT_EQ(g.Height(), 100);
    g.ClearFelder();
}

TEST_F(GruppeTest, NestedGroupsCountTheirLeaves)
{
    TestFeld* a = add("A", 100, 100);
    TestFeld* b = add("B", 500, 100);
    TestFeld* c = add("C", 900, 100);
    TFeldGruppe* inner = TFeldGruppe::Create({a, b});
    TFeldGruppe* outer = TFeldGruppe::Create({inner, c});
    EXPECT_EQ(outer->AnzFelder(true), 3);
    EXPECT_EQ(outer->AnzFelder(false), 2);
    EXPECT_EQ(inner->Gruppe(), outer);
    EXPECT_EQ(order(), (QStringList{"Gruppe (2 Objekte)"}));
    // Moving the outer group moves the inner group's members too.
    outer->SetPosX(outer->PosX() + 10);
    EXPECT_EQ(a->PosX(), 110);
    EXPECT_EQ(c->PosX(), 910);
    // Special and data-source answers come from any member.
    EXPECT_FALSE(outer->IsSpecial());
    EXPECT_EQ(outer->GetText(0, false), QStringLiteral("Gruppe (2 Objekte)"));
    // Area and layer reach every member, nested ones too.
    TLayer other(nullptr, QStringLiteral("Andere"));
    outer->SetLayer(&other);
    EXPECT_EQ(a->Layer(), &other);
    EXPECT_EQ(outer->Layer(), &other);
    outer->SetBereich(area(1));
    EXPECT_EQ(b->Bereich(), area(1));
    EXPECT_EQ(c->Bereich(), area(1));
    outer->SetLayer(layer);
}

TEST_F(GruppeTest, PrintRecordHoldsTheMembersRecords)
{
    TestFeld* a = add("A", 100, 100);
    TestFeld* b = add("B", 500, 100);
    TFeldGruppe* g = TFeldGruppe::Create({a, b});
    const QByteArray expected = fwktest::hex("04 00 FF 00 00") + record([&](TWriter& w) { g->_Write(w); })
                                + fwktest::hex("02 02") + record([&](TWriter& w) { a->_Write(w); })
                                + record([&](TWriter& w) { b->_Write(w); });
    EXPECT_EQ(record([&](TWriter& w) { g->_WritePrint(w); }), expected);
}

TEST_F(GruppeTest, DeletingAGroupDeletesItsMembersClearingDoesNotTwice)
{
    TestFeld* a = add("A", 100, 100);
    TestFeld* b = add("B", 500, 100);
    TestFeld* c = add("C", 900, 100);
    TFeldGruppe* g = TFeldGruppe::Create({a, b});
    layer->DelFeld(g);
    env.felder.Delete(g);
    EXPECT_EQ(env.felder.Deleted, 3);
    EXPECT_EQ(env.felder.Count(), 1);
    EXPECT_TRUE(env.felder.Contains(c));

    TestFeld* d = add("D", 100, 100);
    TFeldGruppe* h = TFeldGruppe::Create({c, d});
    TFeldGruppe::Create({h});
    env.felder.Deleted = 0;
    env.felder.ClearList();
    EXPECT_EQ(env.felder.Deleted, 0); // the list deleted each field once, the groups none
    EXPECT_EQ(env.felder.Count(), 0);
}

TEST_F(GruppeTest, DissolvingPutsTheMembersAtTheGroupsPlaceSelected)
{
    add("X", 2000, 2000);
    TestFeld* a = add("A", 100, 100);
    TestFeld* b = add("B", 500, 100);
    add("Z", 3000, 3000);
    TFeldGruppe* g = TFeldGruppe::Create({a, b});
    ASSERT_EQ(order(), (QStringList{"X", "Gruppe (2 Objekte)", "Z"}));
    EXPECT_EQ(g->MoveObjects(), a);
    EXPECT_EQ(order(), (QStringList{"X", "A", "B", "Gruppe (0 Objekte)", "Z"}));
    EXPECT_EQ(a->Gruppe(), nullptr);
    EXPECT_EQ(a->Layer(), layer);
    EXPECT_EQ(env.helper.SelCount(), 2);
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(g->AnzFelder(false), 0);
    layer->DelFeld(g);
    env.felder.Delete(g);
    EXPECT_TRUE(env.felder.Contains(a));
}

TEST_F(GruppeTest, CopiesCopyTheMembersClonesDoNot)
{
    TestFeld* a = add("A", 100, 100);
    TestFeld* b = add("B", 500, 100);
    TFeldGruppe* g = TFeldGruppe::Create({a, b});
    const int count = env.felder.Count();
    // A copy changes nothing in the layout: it keeps its member copies until the list takes it over.
    auto copy = std::make_unique<TFeldGruppe>(g, 20, 20);
    EXPECT_EQ(copy->ID(), 0);
    ASSERT_EQ(copy->AnzFelder(false), 2);
    EXPECT_EQ(copy->OwnedCount(), 2);
    EXPECT_EQ(env.felder.Count(), count);
    TFeldBasis* ca = copy->GetFeld(0);
    EXPECT_NE(ca, a);
    EXPECT_EQ(ca->ID(), 0);
    EXPECT_EQ(ca->PosX(), a->PosX() + 20);
    EXPECT_EQ(ca->Gruppe(), copy.get());
    EXPECT_EQ(copy->PosX(), g->PosX() + 20);
    // Listed, it brings its members, each numbered before it.
    TFeldGruppe* listed = copy.release();
    env.felder.Add(listed);
    EXPECT_EQ(env.felder.Count(), count + 3);
    EXPECT_EQ(listed->OwnedCount(), 0);
    EXPECT_TRUE(env.felder.Contains(ca));
    EXPECT_LT(ca->ID(), listed->ID());
    EXPECT_GT(ca->ID(), b->ID());
    env.felder.Delete(listed);
    EXPECT_EQ(env.felder.Count(), count);

    TFeldGruppe clone(g);
    EXPECT_EQ(clone.ID(), g->ID());
    EXPECT_EQ(clone.AnzFelder(false), 0);
}

TEST_F(GruppeTest, RecordOfVersion28NamesTheMembersByID)
{
    TFileVersionGuard version(19, 37);
    TestFeld* a = env.Field(nullptr, 0, 0);
    a->SetID(5);
    TestFeld* b = env.Field(nullptr, 0, 0);
    b->SetID(7);
    TFeldGruppe g(static_cast<TPreviewBasis*>(nullptr));
    g.SetID(12);
    g.SetPosX(100);
    g.AddFeld(a);
    g.AddFeld(b);
    const QByteArray zero10(10, '\0');
    const QByteArray golden =
        fwktest::hex("09 04 00 FF 00 00")                             // True, stream ID 0xFF00
        + fwktest::hex("02 0C 02 FF")                                 // ID 12, no area
        + fwktest::hex("05 00 00 00 00 00 00 00 C8 05 40")            // PosX 100
        + "\x05" + zero10 + "\x05" + zero10 + "\x05" + zero10         // PosY, Width, Height 0
        + fwktest::hex("08 08 02 00 02 00")                           // no auto size, absolute positions
        + "\x05" + zero10                                             // not turned
        + fwktest::hex("09")                                          // fill turns with the field
        + fwktest::hex("02 00 02 00 05 00 00 00 00 00 00 00 A0 03 40" // shadow: kind, direction, 20
                       " 13 80 80 80 CC 00 00 00 00 13 C0 C0 C0 CC 00 00 00 00"
                       " 13 FF 00 00 FF 00 00 00 00 08")
        + fwktest::hex("08 02 00 02 00 08")     // not fixed, snap point top left
        + fwktest::hex("09 02 05 09 02 07 08"); // members 5 and 7, end
    const QByteArray bytes = record([&](TWriter& w) { g._Write(w); });
    EXPECT_EQ(bytes.toHex(' '), golden.toHex(' '));
    g.ClearFelder();

    // Read back as the field list does: the framing first, then the group; a deleted member is dropped.
    QByteArray withGap = golden;
    withGap.replace(withGap.size() - 7, 7, fwktest::hex("09 02 05 09 02 63 09 02 07 08"));
    QBuffer in(&withGap);
    in.open(QIODevice::ReadOnly);
    TReader reader(&in);
    ASSERT_TRUE(reader.ReadBoolean());
    ASSERT_EQ(reader.ReadInteger(), 0xFF00);
    TFeldGruppe read(static_cast<TPreviewBasis*>(nullptr));
    read._Read(reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
    EXPECT_EQ(read.AnzFelder(false), 0); // IDs until the list is complete
    read.UpdateGruppenFelder();
    ASSERT_EQ(read.AnzFelder(false), 2);
    EXPECT_EQ(read.GetFeld(1), b);
    EXPECT_EQ(b->Gruppe(), &read);
    EXPECT_EQ(record([&](TWriter& w) { read._Write(w); }), golden);
    read.BeforeDelete(); // no clearing: deletes the members from the list
    EXPECT_EQ(env.felder.Count(), 0);
}

TEST_F(GruppeTest, MemberReferencesKeepOneOwnerAndNoCycle)
{
    TFileVersionGuard version(19, 37);
    auto groupWith = [&](int id, QList<int> ids) {
        auto* g = new TFeldGruppe(static_cast<TPreviewBasis*>(nullptr));
        g->SetID(id);
        env.felder.Add(g);
        const QByteArray bytes = record([&](TWriter& w) {
            g->TFeldBasis::_Write(w);
            for (int m : ids) {
                w.WriteBoolean(true);
                w.WriteInteger(int32_t(m));
            }
            w.WriteBoolean(false);
        });
        QByteArray data = bytes;
        QBuffer in(&data);
        in.open(QIODevice::ReadOnly);
        TReader reader(&in);
        g->_Read(reader);
        return g;
    };
    TestFeld* f = env.Field(nullptr, 0, 0);
    TestFeld* inLayer = add("L", 0, 0);
    TFeldGruppe* self = groupWith(20, {20});
    TFeldGruppe* a = groupWith(30, {31, f->ID(), inLayer->ID()});
    TFeldGruppe* b = groupWith(31, {30, f->ID()});
    for (TFeldGruppe* g : {self, a, b})
        g->UpdateGruppenFelder();
    EXPECT_EQ(self->AnzFelder(false), 0);
    ASSERT_EQ(a->AnzFelder(false), 2);
    EXPECT_EQ(a->GetFeld(0), b);
    EXPECT_EQ(a->GetFeld(1), f);
    EXPECT_EQ(b->AnzFelder(false), 0); // A is its ancestor, F is A's
    EXPECT_EQ(inLayer->Gruppe(), nullptr);
}

TEST_F(GruppeTest, OldRecordsHoldTheirMembersOfEveryOldKind)
{
    // Version 16: an area field, a graphic with its picture data, an object with its data, a text holding a
    // quantity text, and a group holding one more area field.
    const QByteArray v16 = record([](TWriter& w) {
        oldBase(w, 16, 0);
        w.WriteInteger(int32_t(5));
        w.WriteInteger(int32_t(FeldStreamID(ftFlaeche)));
        oldBase(w, 16, 1);
        w.WriteInteger(int32_t(FeldStreamID(ftGrafik)));
        oldBase(w, 16, 2);
        w.WriteBinary(QByteArray(3, 'g'));
        w.WriteInteger(int32_t(FeldStreamID(ftObjekt)));
        oldBase(w, 16, 3);
        w.WriteBinary(QByteArray(2, 'o'));
        w.WriteInteger(int32_t(FeldStreamID(ftText)));
        oldBase(w, 16, 4);
        w.WriteString(QStringLiteral("Menge 10"));
        w.WriteInteger(int32_t(FeldStreamID(ftGruppe)));
        oldBase(w, 16, 5);
        w.WriteInteger(int32_t(1));
        w.WriteInteger(int32_t(FeldStreamID(ftFlaeche)));
        oldBase(w, 16, 6);
    });
    {
        TFileVersionGuard version(16, 16);
        QByteArray data = v16;
        QBuffer in(&data);
        in.open(QIODevice::ReadOnly);
        TReader reader(&in);
        TFeldGruppe g(static_cast<TPreviewBasis*>(nullptr));
        g._Read(reader);
        EXPECT_EQ(reader.BytesLeft(), 0);
        ASSERT_EQ(g.AnzFelder(false), 5);
        QList<TFeldType> types;
        for (int i = 0; i < 5; ++i) {
            types << g.GetFeld(i)->FeldType();
            EXPECT_EQ(g.GetFeld(i)->Gruppe(), &g);
            EXPECT_TRUE(env.felder.Contains(g.GetFeld(i)));
            EXPECT_EQ(g.GetFeld(i)->PosX(), i + 1);
        }
        EXPECT_EQ(types, (QList<TFeldType>{ftFlaeche, ftGrafik, ftObjekt, ftMengenText, ftGruppe}));
        EXPECT_EQ(g.GetFeld(3)->GetText(0, false), QStringLiteral("Menge 10"));
        EXPECT_EQ(g.AnzFelder(true), 5);
        EXPECT_EQ(env.felder.Count(), 6); // the nested member too; the replaced text field is gone
        EXPECT_EQ(env.felder.ExtraData, (QList<QPair<TFeldType, int>>{{ftGrafik, 3}, {ftObjekt, 2}}));
        g.BeforeDelete();
        EXPECT_EQ(env.felder.Count(), 0);
    }
    // Version 19: the graphic carries no old picture data any more; a quantity text is still converted.
    env.felder.ExtraData.clear();
    const QByteArray v19 = record([](TWriter& w) {
        oldBase(w, 19, 0);
        w.WriteInteger(int32_t(2));
        w.WriteInteger(int32_t(FeldStreamID(ftGrafik)));
        oldBase(w, 19, 1);
        w.WriteInteger(int32_t(FeldStreamID(ftText)));
        oldBase(w, 19, 2);
        w.WriteString(QStringLiteral("Menge 5"));
    });
    TFileVersionGuard version(19, 19);
    QByteArray data = v19;
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    TReader reader(&in);
    TFeldGruppe g(static_cast<TPreviewBasis*>(nullptr));
    g._Read(reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
    ASSERT_EQ(g.AnzFelder(false), 2);
    EXPECT_EQ(g.GetFeld(1)->FeldType(), ftMengenText);
    EXPECT_TRUE(env.felder.ExtraData.isEmpty());
    g.BeforeDelete();
}

TEST_F(GruppeTest, DamagedOldRecordsFailAndLeaveTheListAlone)
{
    TFileVersionGuard version(16, 16);
    auto readFails = [&](const QByteArray& bytes) -> QString {
        QByteArray data = bytes;
        QBuffer in(&data);
        in.open(QIODevice::ReadOnly);
        TReader reader(&in);
        TFeldGruppe g(static_cast<TPreviewBasis*>(nullptr));
        try {
            g._Read(reader);
        } catch (const EReadError& e) {
            EXPECT_EQ(g.AnzFelder(false), 0);
            EXPECT_EQ(env.felder.Count(), 0); // no member of a failed read joins the list
            return e.Message();
        }
        return QStringLiteral("gelesen");
    };
    // An unknown stream ID after a member that was read whole.
    EXPECT_EQ(readFails(record([](TWriter& w) {
                  oldBase(w, 16, 0);
                  w.WriteInteger(int32_t(2));
                  w.WriteInteger(int32_t(FeldStreamID(ftFlaeche)));
                  oldBase(w, 16, 1);
                  w.WriteInteger(int32_t(0xFFFF));
                  oldBase(w, 16, 2);
              })),
              QStringLiteral("Unbekannter Feldtyp!"));
    // A member count beyond the bytes left.
    EXPECT_EQ(readFails(record([](TWriter& w) {
                  oldBase(w, 16, 0);
                  w.WriteInteger(int32_t(1000000));
              })),
              QStringLiteral("Stream-Lesefehler"));
    // Each group holding one group, Depth deep.
    auto nested = [](int Depth) {
        return record([Depth](TWriter& w) {
            oldBase(w, 16, 0);
            for (int i = 0; i < Depth; ++i) {
                w.WriteInteger(int32_t(1));
                w.WriteInteger(int32_t(FeldStreamID(ftGruppe)));
                oldBase(w, 16, 0);
            }
            w.WriteInteger(int32_t(0));
        });
    };
    // Groups nested without end fail; nested within the bound they read.
    EXPECT_EQ(readFails(nested(100)), QStringLiteral("Stream-Lesefehler"));
    EXPECT_EQ(readFails(nested(20)), QStringLiteral("gelesen"));
    EXPECT_EQ(env.felder.Count(), 20);
}

TEST_F(GruppeTest, PictureDuringMouseSizingIsThePictureAfterIt)
{
    TestFeld* r = add("R", 300, 250, 200, 100);
    r->FCanRotate = true;
    r->SetFldAngle(30);
    r->CalcWinRect();
    r->FColor = 0xFFE02020;
    TestFeld* gr = add("G", 400, 100, 150, 150);
    gr->FColor = 0xFF20A020;
    TestFeld* bl = add("B", 600, 250, 100, 100);
    bl->FColor = 0xFF2040E0;
    TestFeld* ye = add("Y", 150, 400, 400, 80);
    ye->FColor = 0xFFE0C020;
    TFeldGruppe* nested = TFeldGruppe::Create({gr, bl});
    TFeldGruppe* g = TFeldGruppe::Create({r, nested, ye});
    ASSERT_EQ(g->WinRect(), TGPRectF(150, 100, 550, 380));

    auto picture = [&] {
        std::unique_ptr<TGPBitmap> bitmap = g->CreateBitmap(1, 1);
        return bitmap ? bitmap->image().convertToFormat(QImage::Format_ARGB32) : QImage();
    };
    // A layout point in a group picture: one pixel per unit from the group's bounds less 2.
    auto at = [](const QImage& image, const TGPRectF& bounds, float x, float y) {
        return image.pixel(int(x - bounds.X + 2), int(y - bounds.Y + 2));
    };
    const QImage before = picture();
    const TGPRectF boundsBefore = g->RotBounds();
    EXPECT_EQ(at(before, boundsBefore, 475, 175), 0xFF20A020u);
    EXPECT_EQ(at(before, boundsBefore, 650, 300), 0xFF2040E0u);
    EXPECT_EQ(at(before, boundsBefore, 350, 440), 0xFFE0C020u);
    EXPECT_EQ(at(before, boundsBefore, 400, 300), 0xFFE02020u);
    EXPECT_EQ(qAlpha(at(before, boundsBefore, 305, 255)), 0); // a corner the turn took away

    const float gx = gr->PosX(), bw = bl->Width();
    g->ChangeSize(275, 150, {stRight, stBottom}, false); // 550 -> 825 wide, 380 -> 530 high
    const QImage during = picture();
    // Painting at the pending size leaves the members' stored values as they were.
    EXPECT_EQ(gr->PosX(), gx);
    EXPECT_EQ(bl->Width(), bw);
    g->EndChanging();
    const QImage after = picture();
    EXPECT_FLOAT_EQ(bl->Width(), 150);
    ASSERT_EQ(during.size(), after.size());
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            differing += during.pixel(x, y) != after.pixel(x, y);
    EXPECT_EQ(differing, 0);
    const TGPRectF boundsAfter = g->RotBounds();
    EXPECT_EQ(at(after, boundsAfter, 150 + (475 - 150) * 1.5f, 100 + (175 - 100) * 530.f / 380), 0xFF20A020u);
    EXPECT_EQ(at(after, boundsAfter, 150 + (400 - 150) * 1.5f, 100 + 200 * 530.f / 380), 0xFFE02020u);

    QImage sheet(before.width() + during.width() + after.width() + 40, after.height(), QImage::Format_RGB32);
    sheet.fill(0xFFFFFFFF);
    {
        // Before, during and after the sizing, each framed in grey.
        QPainter p(&sheet);
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        int x = 0;
        for (const QImage* image : {&before, &during, &after}) {
            p.drawImage(x, 0, *image);
            p.drawRect(x, 0, image->width() - 1, image->height() - 1);
            x += image->width() + 20;
        }
    }
    EXPECT_TRUE(fwktest::savePng(sheet, QStringLiteral("groups.png")));
}
