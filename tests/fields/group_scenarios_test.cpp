// Groups through the editing commands: each command and its undo and redo leave the field list, the layers and
// the written sections exactly as they were; a copy changes nothing; deleting a page frees every field once.
#include "tests/fields/felder_fixtures.h"

#include "document/editing/edithelper.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/fwkedithelper.h"
#include "document/layout/layoutbereich.h"
#include "document/undo/undoredo.h"
#include "drawing/mygraphics.h"
#include "fields/text/feldnotizen.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace feldertest;

namespace {

// What a user could see or save of the layout.
struct TLayoutState {
    // "ID type group" of every field, in ID order.
    QStringList Felder;
    // Per page and layer: the drawing order and the layer list's items, by ID.
    QStringList Layers;
    QByteArray FieldSection;
    QByteArray LayerSections;
    // Compares all four members, so a step that restores the fields but not the drawing order or
    // the written bytes still counts as a difference.
    friend bool operator==(const TLayoutState&, const TLayoutState&) = default;
};

// GoogleTest finds this by its name and prints states in readable form when a comparison fails.
// The sections appear only as a byte count, so two states that differ in their bytes alone can
// look the same in the output.
void PrintTo(const TLayoutState& State, std::ostream* Out)
{
    *Out << "fields [" << State.Felder.join(QStringLiteral(", ")).toStdString() << "] layers ["
         << State.Layers.join(QStringLiteral("; ")).toStdString() << "] " << State.FieldSection.size()
         << " section bytes";
}

// Holds the edit helper and the undo list that the commands reach through global pointers. A test
// calls build() for the fixed layout, select() and a helper command to change it, and state()
// before and after to compare. undoStep() and redoStep() stand in for the main window, and reset()
// empties everything so that build() can run again in the same test.
struct GroupScenarioTest : FelderTest {
    TFWKEditHelper helper;
    TUndoRedo undo{100};
    // On the inside page: A and the notes field B grouped as G in area 0, X and C beside it, D in area 1.
    TFeldFlaeche* A = nullptr;
    TFeldNotizen* B = nullptr;
    TFeldFlaeche* X = nullptr;
    TFeldFlaeche* C = nullptr;
    TFeldFlaeche* D = nullptr;
    TFeldGruppe* G = nullptr;

    void SetUp() override
    {
        // The base class goes first because layers(1) below needs the card's pages.
        FelderTest::SetUp();
        EditHelper = &helper;
        UndoRedo = &undo;
        AktLayers = layers(1);
    }
    void TearDown() override
    {
        // The selection, the copies and the undo steps can still refer to fields, so they are
        // emptied while the layout and the global pointers exist. The pointers are then set to
        // null, since the objects behind them end with this fixture.
        helper.ClearSelBuffer();
        helper.ClearCopyBuffer();
        undo.Clear();
        AktLayers = nullptr;
        AktFeld = nullptr;
        UndoRedo = nullptr;
        EditHelper = nullptr;
        FelderTest::TearDown();
    }

    TLayers* layers(int Seite) const { return static_cast<TLayoutSeite*>(karte.GetSeite(Seite))->Layers(); }

    void build()
    {
        // The areas' paint rectangles as the painter lays them out.
        bereich(1)->MoveBack();
        bereich(1, 1)->MoveBack();
        // Within the area, A spans 100 to 400 across and 100 to 300 down, and B spans 500 to 750
        // and 300 to 700. The group's frame therefore starts at 100, 100 and is 650 wide and 600
        // high, with A at its left and top edge and B at its right and bottom edge. The alignment
        // checks rely on this.
        A = flaeche(bereich(1), 100, 100, 300, 200);
        B = new TFeldNotizen(bereich(1), &preview, 0, 0);
        B->SetPosX(500);
        B->SetPosY(300);
        B->SetWidth(250);
        B->SetHeight(400);
        // A value to recognise later: the paste scenario looks for this 30 in the copied member.
        B->SetAbstand(30);
        // The list owns the field, while the layer only refers to it for drawing, so a field made
        // by hand has to be entered in both.
        felder.Add(B);
        felder.AddToLayer(B);
        X = flaeche(bereich(1), 200, 800, 150, 100);
        C = flaeche(bereich(1), 600, 900, 200, 150);
        D = flaeche(bereich(1, 1), 100, 100);
        select({A, B});
        G = helper.CreateGruppe();
        ASSERT_NE(G, nullptr);
        helper.ClearSelBuffer();
        // Grouping left an undo step of its own. Without this the count of exactly one step after
        // a scenario's command would not hold.
        undo.Clear();
    }

    // An empty layout again, as the main window leaves it before it clears the fields.
    void reset()
    {
        // The references to fields go before clearAll() frees the fields themselves.
        helper.ClearSelBuffer();
        helper.ClearCopyBuffer();
        undo.Clear();
        AktFeld = nullptr;
        clearAll();
    }

    // The first field starts a new selection and the others join it, so the order of the list
    // matters: aligning to a field takes the first one as its reference.
    void select(std::initializer_list<TFeldBasis*> Fields)
    {
        bool first = true;
        for (TFeldBasis* feld : Fields) {
            helper.AddSelBuffer(feld, first);
            first = false;
        }
        AktFeld = helper.GetAktFeld();
    }

    // Collects the field list, both pages' layers and the written sections. IDs stand for the
    // fields throughout, so a field that comes back under another number makes the states differ.
    TLayoutState state()
    {
        TLayoutState s;
        for (int i = 0; i < felder.Count(); ++i) {
            const TFeldBasis* f = felder.GetFeld(i);
            // A field outside a group is written with group 0.
            s.Felder << QStringLiteral("%1 %2 %3")
                            .arg(f->ID())
                            .arg(int(f->FeldType()))
                            .arg(f->Gruppe() ? f->Gruppe()->ID() : 0);
        }
        for (int seite = 0; seite < 2; ++seite) {
            const TLayers* ls = layers(seite);
            for (int l = 0; l < ls->Count(); ++l) {
                const TLayer* layer = ls->GetLayer(l);
                QStringList order, items;
                for (int i = 0; i < layer->Count(); ++i)
                    order << QString::number(layer->GetFeld(i)->ID());
                // The drawing order and the list's items are kept separately, so both are
                // recorded; an undo could restore one and miss the other.
                for (int i = 0; i < layer->ListBox().Count(); ++i)
                    items << QString::number(layer->ListBox().Feld(i)->ID());
                s.Layers << QStringLiteral("%1/%2: %3 | %4")
                                .arg(seite)
                                .arg(layer->LayerID())
                                .arg(order.join(u' '), items.join(u' '));
            }
            s.LayerSections += fwktest::written([&](TWriter& w) { ls->Write(w); });
        }
        s.FieldSection = section();
        return s;
    }

    // The undo (redo) of the newest step as the main window calls it: the selection kinds through the helper.
    void undoStep()
    {
        // Steps on groups and selections are undone by the helper, the rest by the undo list
        // itself. The selection is emptied before that, and the fields handed back in sel are not
        // selected again.
        switch (undo.GetUndoAction()) {
        case uaFldGroupGrouped: helper.UndoFldGroupGrouped(); break;
        case uaSelGroupNew: helper.UndoGroupNew(); break;
        case uaSelGroupChanged: helper.UndoGroupChanged(); break;
        case uaSelGroupDeleted: helper.UndoGroupDeleted(); break;
        default: {
            helper.ClearSelBuffer();
            QList<TFeldBasis*> sel;
            AktFeld = undo.Undo(sel);
        }
        }
    }
    void redoStep()
    {
        // Mirrors undoStep(), except that the grouping step is asked for as uaFldGroupRemoved here
        // and as uaFldGroupGrouped there.
        switch (undo.GetRedoAction()) {
        case uaFldGroupRemoved: helper.RedoFldGroupRemoved(); break;
        case uaSelGroupNew: helper.RedoGroupNew(); break;
        case uaSelGroupChanged: helper.RedoGroupChanged(); break;
        case uaSelGroupDeleted: helper.RedoGroupDeleted(); break;
        default: {
            helper.ClearSelBuffer();
            QList<TFeldBasis*> sel;
            AktFeld = undo.Redo(sel);
        }
        }
    }

    // The members' frame must enclose them exactly as the group's frame says.
    void expectMembersFillTheGroup(const TFeldGruppe* Gruppe) const
    {
        // The limits start out reversed so that the first member sets all four. A group without
        // members would keep them and fail the comparison.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (int i = 0; i < Gruppe->AnzFelder(false); ++i) {
            const TFeldBasis* m = Gruppe->GetFeld(i);
            left = std::min(left, m->AbsPosX());
            right = std::max(right, m->AbsPosX() + m->Width());
            top = std::min(top, m->AbsPosY());
            bottom = std::max(bottom, m->AbsPosY() + m->Height());
        }
        // The small tolerance allows for float rounding when members are scaled along with their
        // group.
        EXPECT_NEAR(left, Gruppe->AbsPosX(), 0.01);
        EXPECT_NEAR(right, Gruppe->AbsPosX() + Gruppe->Width(), 0.01);
        EXPECT_NEAR(top, Gruppe->AbsPosY(), 0.01);
        EXPECT_NEAR(bottom, Gruppe->AbsPosY() + Gruppe->Height(), 0.01);
    }

    // Paints the inside page's fields, group members through their groups.
    void paint()
    {
        // At a scale of 0.2 the picture covers 3000 by 2000 layout units. Its pixels are not
        // compared; painting is there to walk through the layer and its groups after each step,
        // where a stale pointer would show up.
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        TMyGraphics graphics(&image, false, true);
        graphics.ScaleTransform(0.2f, 0.2f);
        layers(1)->Paint(graphics, bereich(1));
    }
};

// One editing command with its check. The check runs after the command and again after the redo,
// so it has to hold for both and must not change the layout.
struct TScenario {
    const char* Name;
    std::function<void(GroupScenarioTest&)> Command;
    // What the command did, checked after it and again after its redo.
    std::function<void(GroupScenarioTest&, const TLayoutState& Before)> Check;
};

// Each command must leave exactly one undo step, because the test takes it back with a single
// call. Checks on a newly made group look it up as the last entry of the field list, since no
// fixture pointer refers to it.
std::vector<TScenario> scenarios()
{
    return {
        {"cut",
         [](GroupScenarioTest& t) {
             t.select({t.G});
             t.helper.EditCut();
         },
         [](GroupScenarioTest& t, const TLayoutState& before) {
             // The group leaves the layout with its members; the file holds neither.
             EXPECT_EQ(t.felder.Count(), before.Felder.size() - 3);
             // G was the only group, so no remaining field may still point to one.
             for (int i = 0; i < t.felder.Count(); ++i)
                 EXPECT_EQ(t.felder.GetFeld(i)->Gruppe(), nullptr);
         }},
        {"paste",
         [](GroupScenarioTest& t) {
             t.select({t.G});
             t.helper.EditCopy();
             t.helper.EditPaste(t.bereich(1));
         },
         [](GroupScenarioTest& t, const TLayoutState& before) {
             // Three more fields: the copies of A and B and the group around them.
             EXPECT_EQ(t.felder.Count(), before.Felder.size() + 3);
             auto* pasted = dynamic_cast<TFeldGruppe*>(t.felder.GetFeld(t.felder.Count() - 1));
             ASSERT_NE(pasted, nullptr);
             ASSERT_EQ(pasted->AnzFelder(false), 2);
             EXPECT_EQ(pasted->GetFeld(0)->Gruppe(), pasted);
             EXPECT_EQ(pasted->GetFeld(1)->Abstand(), 30); // the notes field's gap travels with it
             // Members are numbered before their group, which is also why the group is the last
             // entry in the list.
             EXPECT_LT(pasted->GetFeld(1)->ID(), pasted->ID());
         }},
        {"duplicate",
         [](GroupScenarioTest& t) {
             t.select({t.G});
             t.helper.EditDuplicate();
         },
         [](GroupScenarioTest& t, const TLayoutState& before) {
             EXPECT_EQ(t.felder.Count(), before.Felder.size() + 3);
         }},
        {"delete",
         [](GroupScenarioTest& t) {
             t.select({t.G});
             t.helper.EditDelete();
         },
         [](GroupScenarioTest& t, const TLayoutState& before) {
             EXPECT_EQ(t.felder.Count(), before.Felder.size() - 3);
         }},
        {"align left to a field",
         [](GroupScenarioTest& t) {
             // X is selected first and stays where it is; the group moves to it.
             t.select({t.X, t.G});
             t.helper.GruppeHLeft();
         },
         [](GroupScenarioTest& t, const TLayoutState&) {
             EXPECT_FLOAT_EQ(t.G->AbsPosX(), t.X->AbsPosX());
             EXPECT_FLOAT_EQ(t.A->AbsPosX(), t.X->AbsPosX());
             t.expectMembersFillTheGroup(t.G);
         }},
        {"align to the area's left",
         [](GroupScenarioTest& t) {
             t.select({t.G});
             t.helper.PosBereichLeft(false);
         },
         [](GroupScenarioTest& t, const TLayoutState&) {
             // A is the leftmost member, so its left edge is the group's.
             EXPECT_FLOAT_EQ(t.A->AbsPosX(), t.bereich(1)->GetInnerRect().X);
             t.expectMembersFillTheGroup(t.G);
         }},
        {"align to the area's right",
         [](GroupScenarioTest& t) {
             t.select({t.G});
             t.helper.PosBereichRight(false);
         },
         [](GroupScenarioTest& t, const TLayoutState&) {
             // B reaches furthest to the right, so its right edge is the group's.
             EXPECT_FLOAT_EQ(t.B->AbsPosX() + t.B->Width(), t.bereich(1)->GetInnerRect().Right());
             t.expectMembersFillTheGroup(t.G);
         }},
        {"width as area",
         [](GroupScenarioTest& t) {
             t.select({t.G});
             t.helper.BreiteWieBereich();
         },
         [](GroupScenarioTest& t, const TLayoutState&) {
             // Width and height are taken from the whole area here, whereas the automatic height
             // further down uses the area's inner rectangle.
             EXPECT_FLOAT_EQ(t.G->Width(), t.bereich(1)->Breite());
             t.expectMembersFillTheGroup(t.G);
         }},
        {"height as area",
         [](GroupScenarioTest& t) {
             t.select({t.G});
             t.helper.HoeheWieBereich();
         },
         [](GroupScenarioTest& t, const TLayoutState&) {
             EXPECT_FLOAT_EQ(t.G->Height(), t.bereich(1)->Hoehe());
             t.expectMembersFillTheGroup(t.G);
         }},
        {"automatic height",
         [](GroupScenarioTest& t) {
             t.select({t.G});
             t.helper.PosBereichVAuto();
         },
         [](GroupScenarioTest& t, const TLayoutState&) {
             EXPECT_FLOAT_EQ(t.G->Height(), t.bereich(1)->GetInnerRect().Height);
             t.expectMembersFillTheGroup(t.G);
         }},
        {"position editor",
         [](GroupScenarioTest& t) {
             // There is no helper command for this one, so the scenario records the step itself.
             // That has to come before the change, because undo needs the old position.
             t.undo.AddUndoChanged(QStringLiteral("- Position verändert"), t.G, true);
             t.G->SetAbsPosX(t.G->AbsPosX() + 50);
             t.G->SetAlignTop(700);
         },
         [](GroupScenarioTest& t, const TLayoutState&) {
             // A stood at 100 within the area and moves 50 to the right with its group; the area's
             // own left edge is added because the position is absolute.
             EXPECT_FLOAT_EQ(t.A->AbsPosX(), 150 + t.bereich(1)->BereichRect().X);
             // A is the topmost member, so the group's new top of 700 is also A's.
             EXPECT_FLOAT_EQ(t.A->AbsPosY(), 700);
             t.expectMembersFillTheGroup(t.G);
         }},
        {"group across areas",
         [](GroupScenarioTest& t) {
             t.select({t.X, t.D, t.C});
             t.helper.CreateGruppe();
         },
         [](GroupScenarioTest& t, const TLayoutState& before) {
             EXPECT_EQ(t.felder.Count(), before.Felder.size() + 1);
             auto* gruppe = dynamic_cast<TFeldGruppe*>(t.felder.GetFeld(t.felder.Count() - 1));
             ASSERT_NE(gruppe, nullptr);
             // X and C share an area and are grouped. D lies in another area and stays out, so the
             // list grows by the group alone.
             EXPECT_EQ(gruppe->AnzFelder(false), 2);
             EXPECT_EQ(t.D->Gruppe(), nullptr);
         }},
    };
}

} // namespace

// Takes each scenario through command, undo, redo and undo again on a fresh layout. The second
// undo shows that a redone step can be taken back just like the first one.
TEST_F(GroupScenarioTest, EveryCommandAndItsUndoAndRedoKeepTheLayoutWhole)
{
    for (const TScenario& s : scenarios()) {
        SCOPED_TRACE(s.Name);
        build();
        const TLayoutState before = state();
        s.Command(*this);
        const TLayoutState after = state();
        // Guards against a command that does nothing, for which every later comparison would pass
        // without proving anything.
        EXPECT_NE(after, before);
        s.Check(*this, before);
        paint();
        // Stops the test here, since a single undoStep() could not take back a command of several
        // steps or of none.
        ASSERT_EQ(undo.UndoCount(), 1);

        undoStep();
        EXPECT_EQ(state(), before);
        paint();
        redoStep();
        // The states contain IDs, so a redo has to give new fields the same numbers as the first
        // run.
        EXPECT_EQ(state(), after);
        s.Check(*this, before);
        undoStep();
        EXPECT_EQ(state(), before);
        EXPECT_EQ(undo.RedoCount(), 1);

        // The layout must be empty before the next scenario builds its own.
        reset();
    }
}

TEST_F(GroupScenarioTest, ACopyInTheBufferChangesNothingAndOutlivesNothing)
{
    build();
    const TLayoutState before = state();
    select({G});
    helper.EditCopy();
    EXPECT_EQ(state(), before);
    // Copying is no change to the layout and so leaves nothing to undo.
    EXPECT_EQ(undo.UndoCount(), 0);
    ASSERT_EQ(helper.CopyCount(), 1);
    EXPECT_EQ(helper.GetCopyItem(0)->AnzFelder(false), 2);
    // The buffer's members went with it; painting touches no freed group.
    helper.ClearCopyBuffer();
    paint();
    EXPECT_EQ(state(), before);
}

TEST_F(GroupScenarioTest, ACutGroupPastesBackWhole)
{
    build();
    select({G});
    helper.EditCut();
    ASSERT_EQ(helper.CopyCount(), 1);
    const auto* buffered = static_cast<const TFeldGruppe*>(helper.GetCopyItem(0));
    // The cut group carries its two members itself, as the layout no longer holds them.
    EXPECT_EQ(buffered->OwnedCount(), 2);
    helper.EditPaste(bereich(1));
    auto* pasted = dynamic_cast<TFeldGruppe*>(AktFeld);
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->AnzFelder(false), 2);
    // The list must return the very same object, which shows that the pasted member belongs to the
    // layout and not to the copy buffer.
    EXPECT_TRUE(felder.Find(pasted->GetFeld(0)->ID()) == pasted->GetFeld(0));
    // Pasting shifts the copy by 20, so A's 100 becomes 120 within the area. A has left the layout
    // but is still read here, so the copy buffer and the undo steps must not be cleared before
    // this line.
    EXPECT_EQ(pasted->GetFeld(0)->AbsPosX(), A->AbsPosX() + 20);
}

// Groups read from files before version 28 are numbered before their members.
TEST_F(GroupScenarioTest, DeletingAPageOrAreaFreesEveryFieldOnceWhateverTheIDs)
{
    for (bool page : {true, false}) {
        SCOPED_TRACE(page ? "page" : "area");
        // Created before the others only to get a lower ID than any of them; its number goes to
        // the group later.
        TFeldFlaeche* platzhalter = flaeche(bereich(0), 100, 100);
        build();
        // G takes the lowest number, as an old file gives it.
        const int lowest = platzhalter->ID();
        // The layer drops its reference before the list frees the field.
        aktLayer(0)->DelFeld(platzhalter);
        felder.Delete(platzhalter);
        // The group is renumbered while it is out of the list, which is ordered by ID.
        // FindAndRemove hands over ownership, and release() gives it back to the list.
        std::unique_ptr<TFeldBasis> gruppe = felder.FindAndRemove(G->ID());
        gruppe->SetID(lowest);
        felder.Add(gruppe.release());
        ASSERT_LT(G->ID(), A->ID());
        TFeldFlaeche* aussen = flaeche(bereich(0), 300, 300);
        // The page's layer lets go of its fields first, as it does when a page goes.
        TLayer* layer = aktLayer(1);
        // DelFeld shortens the layer, so index 0 is a new field on each pass. The fields
        // themselves stay in the list.
        while (layer->Count() > 0)
            layer->DelFeld(layer->GetFeld(0));
        const TBereichTyp typ = bereich(1)->BereichTyp();
        const int before = felder.Count();
        const qsizetype going = page ? felder.GetFelderAufSeite(1).size() : felder.GetFelderAufBereich(typ).size();
        // The area holds A, B, X, C and the group; the page has D as well. The number is taken
        // before the deletion for the comparison afterwards.
        ASSERT_GE(going, 5);
        if (page)
            felder.DeleteAufSeite(1);
        else
            felder.DeleteAufBereich(typ);
        // Deleting a group must neither skip its members nor count them twice, even though the
        // group now comes before them in the list.
        EXPECT_EQ(felder.Count(), before - going);
        if (page) {
            EXPECT_FALSE(felder.FelderAufSeite(1));
            EXPECT_TRUE(felder.Find(aussen->ID()) == aussen);
        } else {
            EXPECT_FALSE(felder.FelderAufBereich(typ));
            // D is on the same page but in the other area, so it must survive when only one area
            // is cleared.
            EXPECT_TRUE(felder.Find(D->ID()) == D);
        }
        reset();
    }
}
