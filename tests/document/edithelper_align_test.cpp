// The alignment commands of the edit helper: values handed from the current field, block centring, equal gaps,
// position and size in the area, their undo captions and the undo of a selection step.
#include "tests/document/layer_fixtures.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbereich.h"
#include "document/undo/undoredo.h"
#include "foundation/zentral.h"

#include <gtest/gtest.h>

#include <functional>

using namespace doctest;

namespace {

// Checks the alignment, gap, centring and sizing commands of the edit helper by comparing field
// geometry and the newest undo step with worked-out values. SetUp activates a layer and publishes
// the list through the global AktLayers, which has to happen before a test adds fields. A test
// then adds fields with known edges, selects them, runs a command on the helper and reads the
// fields and last() back. The first field handed to select acts as the current field, so its place
// in the list decides whose value or area counts. Lengths are in tenths of a millimetre.
struct AlignTest : ::testing::Test {
    LayerEnv env;
    TLayers layers{nullptr, 1, nullptr};
    TLayer* layer = nullptr;
    // Refers into env, so env has to stay declared above it: members are initialised in the order
    // of their declaration.
    TestEditHelper& helper = env.helper;
    const TCurrentDocumentGuard document;

    void SetUp() override
    {
        layer = layers.Empty();
        layers.ActivateLayer(layer);
        AktLayers = &layers;
    }

    TLayoutBereich* area(int typ = 0) const { return env.layout.Area(0, typ); }

    // Every field starts 200 high. The left edge is set through SetAlignLeft once the field is on
    // the layer, so GetAlignLeft, which the tests compare, starts from the given number.
    TestFeld* add(float left, float width, float top = 100, int typ = 0)
    {
        TestFeld* feld = env.Field(area(typ), 0, top, width, 200);
        layer->AddFeld(feld, nullptr);
        feld->SetAlignLeft(left);
        return feld;
    }

    void select(std::initializer_list<TFeldBasis*> fields) { env.helper.SelectFields(fields); }

    // Called through a pointer: gcc's UBSan reports `.*` on a reference member as a misaligned access.
    void run(void (TEditHelper::*command)())
    {
        TEditHelper* const target = &helper;
        (target->*command)();
    }

    // Newest undo step, or null while nothing is recorded; a test that dereferences the result
    // relies on its command having recorded one.
    const TUndoItem* last() const
    {
        return env.undo.UndoCount() ? env.undo.UndoItem(env.undo.UndoCount() - 1) : nullptr;
    }
};

} // namespace

TEST_F(AlignTest, EqualGapsSortByPosition)
{
    TestFeld* a = add(0, 100);
    TestFeld* b = add(500, 100);
    TestFeld* c = add(100, 100);
    // Selected as a, b, c but lying as a, c, b from left to right, so only a sort by position
    // gives the gaps below.
    select({a, b, c});
    helper.GruppeHSame();
    EXPECT_EQ(a->GetAlignLeft(), 0);
    // The span 0 to 600 less three widths of 100 leaves 300, thus two gaps of 150; c starts at 100
    // + 150 and the outer fields keep their places.
    EXPECT_EQ(c->GetAlignLeft(), 250);
    EXPECT_EQ(b->GetAlignLeft(), 500);
    EXPECT_EQ(last()->Text(), "Gleicher horz. Abstand");
    EXPECT_EQ(last()->Action(), uaSelGroupChanged);
    EXPECT_TRUE(LayoutModified);
}

TEST_F(AlignTest, EqualGapsPutTheLaterOfEqualPositionsFirst)
{
    // a and b round to the same tenth of a millimetre: b, selected later, goes first, AktFeld a after it.
    TestFeld* a = add(100, 100);
    TestFeld* b = add(100.04f, 100);
    TestFeld* c = add(600, 100);
    select({a, b, c});
    helper.GruppeHSame();
    // b ends on the rounded 100: the float comparison allows only a few last-place units, so
    // 100.04 would not pass.
    EXPECT_FLOAT_EQ(b->GetAlignLeft(), 100);
    // Left 100, right 700, widths 300: gap 150.
    EXPECT_FLOAT_EQ(a->GetAlignLeft(), 350);
    // a now ends at 450, and the gap of 150 leads to 600, where c already stood.
    EXPECT_FLOAT_EQ(c->GetAlignLeft(), 600);
}

TEST_F(AlignTest, VerticalEqualGaps)
{
    TestFeld* a = add(0, 100, 0);
    TestFeld* b = add(0, 100, 900);
    TestFeld* c = add(0, 100, 300);
    select({a, b, c});
    helper.GruppeVSame();
    // Heights 200: top 0, bottom 1100, total 600, gap 250.
    EXPECT_EQ(a->GetAlignTop(), 0);
    // a ends at 200, plus 250 gives 450; c then ends at 650, and 250 more gives the 900 that b
    // already has.
    EXPECT_EQ(c->GetAlignTop(), 450);
    EXPECT_EQ(b->GetAlignTop(), 900);
    EXPECT_EQ(last()->Text(), "Gleicher vert. Abstand");
}

TEST_F(AlignTest, BlockCentringInTheArea)
{
    TestFeld* a = add(100, 200);
    TestFeld* b = add(300, 100);
    select({a, b});
    helper.GruppeHCentered();
    // The block 100 .. 400 centres on the inner rectangle.
    const TGPRectF inner = area()->GetInnerRect();
    // 250 is the middle of the block from 100 to 400. Both fields take the same shift, so the
    // distance between them stays.
    const float delta = inner.X + inner.Width / 2 - 250;
    EXPECT_FLOAT_EQ(a->GetAlignLeft(), 100 + delta);
    EXPECT_FLOAT_EQ(b->GetAlignLeft(), 300 + delta);
    EXPECT_EQ(last()->Text(), "Horz. im Bereich zentrieren");

    helper.GruppeVCentered();
    // Both fields share top 100 and height 200, so the middle of the block is the top plus 100.
    EXPECT_FLOAT_EQ(a->GetAlignTop() + 100, inner.Y + inner.Height / 2);
    EXPECT_EQ(last()->Text(), "Vert. im Bereich zentrieren");
}

TEST_F(AlignTest, GroupAlignmentHandsAktFeldsValueOnWithItsCaption)
{
    struct Case {
        const char* caption;
        void (TEditHelper::*command)();
        // Reads the one value that the command has to make equal, so the loop can check all
        // commands the same way.
        float (TFeldBasis::*value)() const;
    };
    const Case cases[] = {
        {"Linksbündig ausrichten", &TEditHelper::GruppeHLeft, &TFeldBasis::GetAlignLeft},
        {"Horz. zentrieren", &TEditHelper::GruppeHCenter, &TFeldBasis::GetAlignCenterH},
        {"Rechtsbündig ausrichten", &TEditHelper::GruppeHRight, &TFeldBasis::GetAlignRight},
        {"Nach oben ausrichten", &TEditHelper::GruppeVTop, &TFeldBasis::GetAlignTop},
        {"Vert. zentrieren", &TEditHelper::GruppeVCenter, &TFeldBasis::GetAlignCenterV},
        {"Nach unten ausrichten", &TEditHelper::GruppeVBottom, &TFeldBasis::GetAlignBottom},
        {"Gleiche Breite", &TEditHelper::GruppeBreite, &TFeldBasis::GetAlignWidth},
        {"Gleiche Höhe", &TEditHelper::GruppeHoehe, &TFeldBasis::GetAlignHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // b and d differ from a in each of the eight values, for example right edges of 800 and
        // 250 against 500, so no check passes unless the command did its work.
        TestFeld* a = add(200, 300, 150);
        a->SetHeight(250);
        TestFeld* b = add(700, 100, 600);
        TestFeld* d = add(50, 200, 400);
        select({a, b, d});
        // a hands its value on and must not move or change size itself, so its geometry is kept
        // for an exact comparison.
        const float ax = a->PosX(), ay = a->PosY(), aw = a->Width(), ah = a->Height();
        run(c.command);
        EXPECT_EQ((b->*c.value)(), (a->*c.value)());
        EXPECT_EQ((d->*c.value)(), (a->*c.value)());
        EXPECT_EQ(a->PosX(), ax);
        EXPECT_EQ(a->PosY(), ay);
        EXPECT_EQ(a->Width(), aw);
        EXPECT_EQ(a->Height(), ah);
        // Stops here if no step was recorded, since the next lines dereference it.
        ASSERT_NE(last(), nullptr);
        EXPECT_EQ(last()->Text(), c.caption);
        EXPECT_EQ(last()->Action(), uaSelGroupChanged);
    }
}

TEST_F(AlignTest, GroupCommandsNeedTwoFields)
{
    TestFeld* a = add(200, 300);
    select({a});
    const float x = a->GetAlignLeft();
    for (auto command : {&TEditHelper::GruppeHLeft, &TEditHelper::GruppeHSame, &TEditHelper::GruppeVSame,
                         &TEditHelper::GruppeHCentered, &TEditHelper::GruppeVCentered, &TEditHelper::GruppeBreite})
        run(command);
    EXPECT_EQ(a->GetAlignLeft(), x);
    // A refused command leaves no trace: no undo step and no modified mark.
    EXPECT_EQ(env.undo.UndoCount(), 0);
    EXPECT_FALSE(LayoutModified);
    helper.ClearSelBuffer();
    // An empty selection has to be ignored just like a single field.
    helper.GruppeHSame();
    EXPECT_EQ(env.undo.UndoCount(), 0);
}

TEST_F(AlignTest, PositionCommandsChangeOnlyAktFeldsAreaWithTheirCaptions)
{
    struct Case {
        const char* one;
        const char* several;
        // The commands take different arguments, so a callable wraps them where a member pointer
        // of one type could not.
        std::function<void(TEditHelper&)> command;
    };
    const Case cases[] = {
        {"- Position verändert", "- Positionen verändert", [](TEditHelper& h) { h.PosBereichLeft(false); }},
        {"- Position verändert", "- Positionen verändert", [](TEditHelper& h) { h.PosBereichHCenter(false); }},
        {"- Position verändert", "- Positionen verändert", [](TEditHelper& h) { h.PosBereichRight(false); }},
        {"- Position verändert", "- Positionen verändert", [](TEditHelper& h) { h.PosBereichTop(false); }},
        {"- Position verändert", "- Positionen verändert", [](TEditHelper& h) { h.PosBereichVCenter(false); }},
        {"- Position verändert", "- Positionen verändert", [](TEditHelper& h) { h.PosBereichBottom(false); }},
        {"- Größe verändert", "- Größen verändert", [](TEditHelper& h) { h.PosBereichHAuto(); }},
        {"- Größe verändert", "- Größen verändert", [](TEditHelper& h) { h.PosBereichVAuto(); }},
        {"- Breite verändert", "- Breiten verändert", [](TEditHelper& h) { h.BreiteWieWert(900); }},
        {"- Breite verändert", "- Breiten verändert", [](TEditHelper& h) { h.BreiteWieBereich(); }},
        {"- Höhe verändert", "- Höhen verändert", [](TEditHelper& h) { h.HoeheWieWert(900); }},
        {"- Höhe verändert", "- Höhen verändert", [](TEditHelper& h) { h.HoeheWieBereich(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.several);
        TestFeld* one = add(333, 111, 222);
        // One field gives a plain field step with the singular caption.
        select({one});
        c.command(helper);
        EXPECT_EQ(last()->Text(), c.one);
        EXPECT_EQ(last()->Action(), uaFieldChanged);

        TestFeld* a = add(333, 111, 222);
        // Lies in an area of another type and is selected between a and b, so a command that
        // stopped at the first foreign field would miss b.
        TestFeld* elsewhere = add(333, 111, 222, 1);
        TestFeld* b = add(444, 123, 321);
        select({a, elsewhere, b});
        const float ex = elsewhere->PosX(), ey = elsewhere->PosY(), ew = elsewhere->Width();
        c.command(helper);
        // A missing step gives null here too, so the assertion covers both no step and a step of
        // the wrong kind.
        const auto* step = dynamic_cast<const TUndoGroup*>(last());
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->Text(), c.several);
        EXPECT_EQ(step->Action(), uaSelGroupChanged);
        // Told apart by the plural caption. The "Größen" commands are not among them: they keep to
        // AktFeld's area like the position commands.
        const bool sizing = QString::fromUtf8(c.several).contains(QStringLiteral("Breiten"))
                            || QString::fromUtf8(c.several).contains(QStringLiteral("Höhen"));
        if (sizing) {
            // The sizing commands change every selected field.
            EXPECT_EQ(step->Count(), 3);
        } else {
            EXPECT_EQ(step->Count(), 2);
            // With elsewhere left out, b moves up to index 1.
            EXPECT_EQ(step->GetField(1)->Feld()->ID(), b->ID());
            EXPECT_EQ(elsewhere->PosX(), ex);
            EXPECT_EQ(elsewhere->PosY(), ey);
            EXPECT_EQ(elsewhere->Width(), ew);
        }
    }
}

TEST_F(AlignTest, MovingToAnotherAreaTakesTheMessageAsCaption)
{
    TestFeld* a = add(333, 111);
    select({a});
    // The message begins with a blank of its own, which gives the two blanks in the expected
    // caption.
    helper.PosNachBereich(area(2), QStringLiteral(" zur Seite 2"));
    EXPECT_EQ(last()->Text(), "-  zur Seite 2");
    EXPECT_EQ(a->Bereich(), area(2));
}

TEST_F(AlignTest, SizingToAValueMakesAktFeldsAreaCurrent)
{
    TestFeld* a = add(100, 300, 100, 1);
    TestFeld* b = add(100, 200, 400, 1);
    select({a, b});
    // Starts from an area neither field lies in, so a switch to their area 1 can be told from no
    // change.
    AktBereich = area(2);
    helper.BreiteWieBereich();
    EXPECT_EQ(AktBereich, area(2));
    helper.BreiteWieWert(700);
    EXPECT_EQ(AktBereich, area(1));
    AktBereich = nullptr;
    helper.HoeheWieWert(700);
    EXPECT_EQ(AktBereich, area(1));
    // Each field its own area's height: the whole page stays shown.
    AktBereich = nullptr;
    helper.HoeheWieBereich();
    EXPECT_EQ(AktBereich, nullptr);
    AktBereich = area(2);
    helper.HoeheWieBereich();
    EXPECT_EQ(AktBereich, area(2));
}

TEST_F(AlignTest, UndoOfChangedWidthsRestoresEveryField)
{
    TestFeld* a = add(100, 300);
    TestFeld* b = add(600, 200);
    select({a, b});
    helper.BreiteWieWert(900);
    EXPECT_EQ(a->Width(), 900);
    EXPECT_EQ(b->Width(), 900);
    ASSERT_EQ(last()->Text(), "- Breiten verändert");
    // Works on the existing objects: a and b stay usable and get their old widths back, 300 and
    // 200.
    helper.UndoGroupChanged();
    EXPECT_EQ(a->Width(), 300);
    EXPECT_EQ(b->Width(), 200);
    EXPECT_EQ(a->GetAlignLeft(), 100);
    EXPECT_EQ(b->GetAlignLeft(), 600);
    EXPECT_EQ(env.undo.UndoCount(), 0);
    EXPECT_EQ(env.undo.RedoCount(), 1);
    // The undo also leaves the changed fields selected, with the first of them current.
    EXPECT_EQ(helper.SelCount(), 2);
    EXPECT_EQ(AktFeld, a);
}

TEST_F(AlignTest, PageSizedFromTheLayout)
{
    TestFeld* a = add(100, 300);
    select({a});
    Layout = &env.layout;
    // Two different numbers, so exchanged width and height would show.
    env.layout.SetBreite(1234);
    env.layout.SetHoehe(567);
    helper.BreiteWieSeite();
    helper.HoeheWieSeite();
    Layout = nullptr;
    EXPECT_EQ(a->Width(), 1234);
    EXPECT_EQ(a->Height(), 567);
}
