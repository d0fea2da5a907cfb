// The undo manager: captions, the lists and their limit, and do → undo → redo → undo of every kind of step.
#include "tests/document/undo_fixtures.h"
#include "tests/common/filer_support.h"

#include "document/docstate.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/layout/seitenpool.h"
#include "document/undo/undoredo.h"
#include "drawing/fontinfopersistent.h"
#include "fills/fillinfo.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"

#include <gtest/gtest.h>

#include <functional>

using namespace doctest;

namespace {

// Drives the undo manager through steps on fields, groups, layers, layout, areas, grid and guide
// lines, and checks that the document goes back and forth with them. Each test gets its own
// UndoEnv and so starts with fresh pages and lists. RoundTrip is the main path: it runs an action
// that must record exactly one step, then undoes, redoes and undoes it, comparing State strings.
// Changes and deletions are recorded while the old state still exists, new objects once they have
// been made. Undo and redo may recreate objects, so tests look these up again by ID or place
// instead of keeping old pointers.
struct UndoTest : ::testing::Test {
    UndoEnv u;
    TUndoRedo& undo() { return u.env.undo; }
    TLayoutSeite* page(int Index) const { return u.layout.Page(Index); }

    QList<TFeldBasis*> fields(int Count, int Page = 0)
    {
        QList<TFeldBasis*> list;
        // Field i lies at (100 + 50i, 80 + 10i), field 2 for example at (200, 100). They go on the
        // page's active layer in this order, so on an empty layer the list index is also the layer
        // index.
        for (int i = 0; i < Count; ++i)
            list.append(u.Field(Page, 100 + 50 * float(i), 80 + 10 * float(i)));
        return list;
    }

    // Do, then undo, redo and undo again: the page looks as before (after) each time, and the caption stays.
    void RoundTrip(const std::function<void()>& Do, int Page = 0)
    {
        // Compared as text, so an object that undo recreates counts as equal if its ID and values
        // match, whatever its address.
        const QString before = u.State(Page);
        const int count = undo().UndoCount();
        Do();
        // Do has to record exactly one step, whether itself or through the method it calls. The
        // list must be below its limit of 100, or the count could not grow. A failed ASSERT leaves
        // only RoundTrip; the calling test goes on.
        ASSERT_EQ(undo().UndoCount(), count + 1);
        const QString after = u.State(Page);
        const QString caption = undo().GetUndoText();
        undo().Undo(u.sel);
        EXPECT_EQ(u.State(Page), before) << "undo";
        EXPECT_EQ(undo().UndoCount(), count);
        EXPECT_EQ(undo().GetRedoText(), caption);
        undo().Redo(u.sel);
        EXPECT_EQ(u.State(Page), after) << "redo";
        EXPECT_EQ(undo().GetUndoText(), caption);
        EXPECT_EQ(undo().RedoCount(), 0);
        // The step ends up undone and on the redo list. A caller that needs the changed page calls
        // Redo next; another RoundTrip simply drops the step with its own recording.
        undo().Undo(u.sel);
        EXPECT_EQ(u.State(Page), before) << "undo again";
        EXPECT_EQ(undo().GetRedoText(), caption);
    }
};

// --- Captions

TEST_F(UndoTest, CaptionsOfEveryKind)
{
    QList<TFeldBasis*> f = fields(4);
    TLayer* layer = u.Layer(0, 0);
    TLayers* layers = u.Layers(0);
    TLayer* zweite = layers->AddNewLayer(7, QStringLiteral("Zwei"));
    // A group of two fields and a nested group: three members.
    TFeldGruppe* inner = TFeldGruppe::Create({f[2], f[3]});
    TFeldGruppe* outer = TFeldGruppe::Create({f[0], f[1], inner});
    // TFeldGruppe::Create records its own steps. Without clearing them, the list compared at the
    // end would hold two more entries than the table.
    undo().Clear();

    TFuehrungslinie linie(page(0)->FLinien(), 100, 100, 0);
    // Each case only records: nothing is changed and nothing undone, so the cases can share the
    // same fields, layers and line, and steps such as "gelöscht" leave their object in place.
    const struct {
        std::function<void()> record;
        QString caption;
    } cases[] = {
        {[&] { undo().AddUndoNew(QStringLiteral("neu"), f[0], true); }, QStringLiteral("Fläche neu")},
        {[&] { undo().AddUndoChanged(QStringLiteral("geändert"), outer, true); },
         QStringLiteral("Gruppe (3 Objekte) geändert")},
        {[&] { undo().AddUndoGrouped(*outer, {}, true); }, QStringLiteral("Neues Gruppenobjekt")},
        {[&] { undo().AddUndoRemoved(*outer, true); }, QStringLiteral("Gruppenobjekt aufgelöst")},
        {[&] {
             // Two loose fields are captioned "Gruppe" without a count; the number of members
             // appears only for a real group field, as in "Gruppe (3 Objekte) geändert".
             undo().AddUndoDeleted(QStringLiteral("löschen"), QList<TFeldBasis*>{f[0], f[1]}, true);
         },
         QStringLiteral("Gruppe löschen")},
        {[&] {
             // AddUndoFields takes the text as it stands and puts no "Gruppe" in front.
             undo().AddUndoFields(QStringLiteral("ausgerichtet"), {f[0], f[1]}, true);
         },
         QStringLiteral("ausgerichtet")},
        {[&] { undo().AddUndoLayerNew(1, zweite, layer, true); }, QStringLiteral("Ebene \"Zwei\" neu")},
        {[&] { undo().AddUndoLayerChanged(QStringLiteral("umbenannt"), 1, zweite, true); },
         QStringLiteral("Ebene \"Zwei\": umbenannt")},
        {[&] { undo().AddUndoLayerFields(1, layer, true); },
         QStringLiteral("Ebene \"Standard\": Objektreihenfolge geändert")},
        {[&] { undo().AddUndoLayerFldMoved(1, layer, zweite, true); },
         QStringLiteral("Ebene \"Standard\": Objekte nach \"Zwei\" verschoben")},
        {[&] { undo().AddUndoLayerFldCopied(1, layer, zweite, true); },
         QStringLiteral("Ebene \"Standard\": Objekte nach \"Zwei\" dupliziert")},
        {[&] { undo().AddUndoLayerMoved(layers, zweite, true); }, QStringLiteral("Layer \"Zwei\" verschoben")},
        {[&] { undo().AddUndoLayerDeleted(layers, zweite, true); },
         QStringLiteral("Layer \"Zwei\" inkl. Objekte gelöscht")},
        {[&] { undo().AddUndoLayerDelMoved(layers, zweite, layer, true); },
         QStringLiteral("Layer \"Zwei\" gelöscht (Objekte verschoben)")},
        {[&] { undo().AddUndoLayout(QStringLiteral("Layout geändert"), &u.layout, true); },
         QStringLiteral("Layout geändert")},
        {[&] { undo().AddUndoPage(page(1), true); }, QStringLiteral("Änderungen Seite 2")},
        {[&] { undo().AddUndoRegion(u.layout.Area(0, 1), true); }, QStringLiteral("Änderungen Bereich 2")},
        {[&] { undo().AddUndoGrid(1, page(0)->Gitter(), true); }, QStringLiteral("Gitterlinien/Raster verändert")},
        {[&] { undo().AddUndoGuidelines(1, page(0)->FLinien(), true); }, QStringLiteral("Führungslinien verändert")},
        {[&] { undo().AddUndoGuidelineNew(1, 0, linie, true); }, QStringLiteral("Neue Führungslinie")},
        {[&] { undo().AddUndoGuidelineChanged(QStringLiteral("gedreht"), 1, linie, true); },
         QStringLiteral("Führungslinie geändert (gedreht)")},
        {[&] { undo().AddUndoGuidelineDeleted(1, 0, linie, true); }, QStringLiteral("Führungslinie gelöscht")},
    };
    QStringList expected;
    for (const auto& c : cases) {
        c.record();
        EXPECT_EQ(undo().GetUndoText(), c.caption);
        // Put at the front, because the newest step has to come first: after two cases the list
        // reads "Gruppe (3 Objekte) geändert", "Fläche neu".
        expected.prepend(c.caption);
    }
    QStringList steps;
    undo().FillUndoSteps(steps);
    EXPECT_EQ(steps, expected); // newest first
}

TEST_F(UndoTest, EmptyListsAndActions)
{
    QList<bool> undoStates, redoStates;
    // The callbacks log each state they are given, so the checks below can look at the last one
    // reported.
    undo().SetUndoAction([&](bool on) { undoStates.append(on); });
    undo().SetRedoAction([&](bool on) { redoStates.append(on); });
    // With nothing recorded the texts are the bare words for undo and redo, without the name of a
    // step.
    EXPECT_EQ(undo().GetUndoText(), QStringLiteral("Rückgängig"));
    EXPECT_EQ(undo().GetRedoText(), QStringLiteral("Wiederholen"));
    EXPECT_EQ(undo().GetUndoAction(), uaNoAction);
    EXPECT_EQ(undo().GetRedoAction(), uaNoAction);

    QList<TFeldBasis*> f = fields(1);
    // Three equal recordings of an unchanged field stay three steps; they are not merged. Two
    // undos then leave one step to undo and two to redo.
    for (int i = 0; i < 3; ++i)
        undo().AddUndoChanged(QStringLiteral("geändert"), f[0], true);
    undo().Undo(u.sel);
    undo().Undo(u.sel);
    EXPECT_EQ(undo().RedoCount(), 2);
    EXPECT_TRUE(redoStates.last());
    // A new recording ends the redo chain and disables redo.
    undo().AddUndoChanged(QStringLiteral("geändert"), f[0], true);
    EXPECT_EQ(undo().RedoCount(), 0);
    EXPECT_FALSE(redoStates.last());
    EXPECT_TRUE(undoStates.last());
    undo().Clear();
    EXPECT_FALSE(undoStates.last());
    // The callbacks hold references to the two local lists, which are gone when the test returns.
    // The undo manager lives on in the fixture, whose destructor calls Clear, so it must not call
    // them any more.
    undo().SetUndoAction(nullptr);
    undo().SetRedoAction(nullptr);
}

TEST_F(UndoTest, LimitDropsTheOldest)
{
    QList<TFeldBasis*> f = fields(1);
    // Texts "0" to "99" fill the list exactly to its limit; text "100" then pushes out "0".
    for (int i = 0; i < 100; ++i)
        undo().AddUndoChanged(QString::number(i), f[0], true);
    EXPECT_EQ(undo().UndoCount(), 100);
    undo().AddUndoChanged(QStringLiteral("100"), f[0], true);
    EXPECT_EQ(undo().UndoCount(), 100);
    // Item 0 is the oldest step. Text() gives the text as passed in, without the field type that
    // GetUndoText puts in front.
    EXPECT_EQ(undo().UndoItem(0)->Text(), QStringLiteral("1"));
}

TEST_F(UndoTest, ListFormsByCount)
{
    QList<TFeldBasis*> f = fields(2);
    // A list with a single field is stored in the form for one field, so it gets the action
    // uaFieldNew; from two fields on it becomes a group step with uaSelGroupNew.
    undo().AddUndoNew(QStringLiteral("neu"), QList<TFeldBasis*>{f[0]}, true);
    EXPECT_NE(dynamic_cast<const TUndoField*>(undo().UndoItem(0)), nullptr);
    EXPECT_EQ(undo().GetUndoAction(), uaFieldNew);
    undo().AddUndoNew(QStringLiteral("neu"), f, true);
    EXPECT_EQ(undo().GetUndoAction(), uaSelGroupNew);
    EXPECT_TRUE(undo().GetUndoText().startsWith(QStringLiteral("Gruppe ")));
    // An empty selection records nothing: its undo would have no layer to work on.
    undo().AddUndoNew(QStringLiteral("neu"), QList<TFeldBasis*>{}, true);
    undo().AddUndoChanged(QStringLiteral("x"), QList<TFeldBasis*>{}, true);
    undo().AddUndoDeleted(QStringLiteral("x"), QList<TFeldBasis*>{}, true);
    EXPECT_EQ(undo().UndoCount(), 2);
}

TEST_F(UndoTest, EntriesKeepClonesWithoutBitmapsAndLeaveTheListAlone)
{
    QList<TFeldBasis*> f = fields(2);
    const int count = u.env.felder.Count();
    undo().AddUndoChanged(QStringLiteral("geändert"), f[0], true);
    // The cast relies on a single field being stored as TUndoField. The entry's field has the same
    // ID as the original but is another object, so later changes to the original cannot reach it.
    const auto* entry = static_cast<const TUndoField*>(undo().UndoItem(0));
    EXPECT_EQ(entry->Feld()->ID(), f[0]->ID());
    EXPECT_NE(entry->Feld(), f[0]);
    EXPECT_EQ(entry->Feld()->ShowBitmap(), nullptr);
    EXPECT_EQ(entry->Feld()->MoveBitmap(), nullptr);
    // The position within the layer, not the layer's number: f[0] was the first field added.
    EXPECT_EQ(entry->LayerIdx(), 0);
    undo().Clear();
    // Counted after Clear has destroyed the entry with its clone. The clone must neither stay
    // behind in the field list nor take the original out of it when it goes.
    EXPECT_EQ(u.env.felder.Count(), count);
}

// --- Field steps

TEST_F(UndoTest, ChangedFieldGoesBackAndForthWithItsCaption)
{
    QList<TFeldBasis*> f = fields(3);
    RoundTrip([&] {
        // Recorded before the change, since the entry clones the field as it is at that moment;
        // recorded afterwards, undo would restore the new values.
        undo().AddUndoChanged(QStringLiteral("geändert"), f[1], true);
        f[1]->SetPosX(333);
        f[1]->SetWidth(444);
    });
    EXPECT_EQ(undo().GetRedoText(), QStringLiteral("Fläche geändert"));
}

TEST_F(UndoTest, UndoneMovesKeepThePicturesAndOtherChangesDrawAgain)
{
    QList<TFeldBasis*> f = fields(3);
    for (TFeldBasis* feld : f)
        feld->SetShowBitmap(std::make_unique<TGPBitmap>(4, 4));
    // The pictures are compared by address: the same pointer means undo kept the picture, null
    // means it was dropped and has to be drawn again.
    const TGPBitmap* first = f[0]->ShowBitmap();
    const TGPBitmap* second = f[1]->ShowBitmap();

    // A move of two fields, back and forth: the pictures stay, the positions follow.
    undo().AddUndoChanged(QStringLiteral("verschoben"), QList<TFeldBasis*>{f[0], f[1]}, true);
    const float x = f[0]->PosX();
    f[0]->SetPosX(x + 400);
    f[1]->SetPosY(f[1]->PosY() + 300);
    undo().Undo(u.sel);
    EXPECT_EQ(f[0]->PosX(), x);
    EXPECT_EQ(f[0]->ShowBitmap(), first);
    EXPECT_EQ(f[1]->ShowBitmap(), second);
    undo().Redo(u.sel);
    EXPECT_EQ(f[0]->PosX(), x + 400);
    EXPECT_EQ(f[0]->ShowBitmap(), first);
    EXPECT_EQ(f[1]->ShowBitmap(), second);

    // A size dragged but not yet drawn again: the old picture no longer fits the recorded size's opposite.
    undo().AddUndoChanged(QStringLiteral("Größe"), f[2], true);
    f[2]->SetWidth(444);
    undo().Undo(u.sel);
    // 300 is the width UndoEnv::Field gives its fields.
    EXPECT_EQ(f[2]->Width(), 300);
    EXPECT_EQ(f[2]->ShowBitmap(), nullptr);

    // A look changed after recording (its picture dropped, a new one drawn since): drawn again.
    undo().AddUndoChanged(QStringLiteral("geändert"), f[0], true);
    f[0]->FreeShowBitmap();
    // The new picture has the same 4 × 4 size as the dropped one, so its dimensions cannot reveal
    // the change.
    f[0]->SetShowBitmap(std::make_unique<TGPBitmap>(4, 4));
    undo().Undo(u.sel);
    EXPECT_EQ(f[0]->ShowBitmap(), nullptr);

    // Moved into another area, which may lend another font or background: drawn again.
    f[1]->SetShowBitmap(std::make_unique<TGPBitmap>(4, 4));
    TLayoutBereich* own = f[1]->Bereich();
    undo().AddUndoChanged(QStringLiteral("verschoben"), f[1], true);
    // Takes whichever of the page's two areas is not the field's own, so the area really changes.
    f[1]->SetBereich(own == u.layout.Area(0, 0) ? u.layout.Area(0, 1) : u.layout.Area(0, 0));
    undo().Undo(u.sel);
    EXPECT_EQ(f[1]->Bereich(), own);
    EXPECT_EQ(f[1]->ShowBitmap(), nullptr);

    // Recorded from a copy (a dialog's snapshot) rather than the field: drawn again.
    f[1]->SetShowBitmap(std::make_unique<TGPBitmap>(4, 4));
    TestFeld snapshot(f[1]->Bereich(), nullptr, 0, 0);
    // The snapshot holds the same values in a separate object. Undo still reaches f[1] and drops
    // its picture, although neither its place nor its size has changed.
    snapshot.CopyValues(*f[1]);
    undo().AddUndoChanged(QStringLiteral("geändert"), &snapshot, true);
    undo().Undo(u.sel);
    EXPECT_EQ(f[1]->ShowBitmap(), nullptr);
}

TEST_F(UndoTest, NewAndDeletedField)
{
    QList<TFeldBasis*> f = fields(3);
    RoundTrip([&] {
        // The field is already on its layer when it is recorded, so the entry can take in its
        // place there.
        TFeldBasis* neu = u.Field(0, 500, 500);
        undo().AddUndoNew(QStringLiteral("neu"), neu, true);
    });
    RoundTrip([&] {
        TFeldBasis* feld = f[1];
        // The order matters: the entry clones the living field, DelFeld takes it off the layer,
        // and only then may the field list delete it. Afterwards f[1] must not be used any more,
        // as undo brings back a new object.
        undo().AddUndoDeleted(QStringLiteral("löschen"), feld, true);
        feld->Layer()->DelFeld(feld);
        u.env.felder.Delete(feld);
    });
}

TEST_F(UndoTest, FieldsDeletedTogetherComeBackAtTheirPlaces)
{
    QList<TFeldBasis*> f = fields(9);
    // Deliberately out of layer order, to show that the step sorts its fields itself.
    QList<TFeldBasis*> selected{f[5], f[2], f[7]};
    for (TFeldBasis* feld : selected)
        feld->SetSelected(true);
    RoundTrip([&] {
        undo().AddUndoDeleted(QStringLiteral("löschen"), selected, true);
        // The step is the newest one, hence the index UndoCount() - 1. Its entries run 2, 5, 7:
        // inserted in rising order, each recorded index is right at its turn. Starting with 5
        // among the remaining 0, 1, 3, 4, 6, 8 would put it behind 6, and it would stay there once
        // 2 and 7 were back.
        const auto* group = static_cast<const TUndoGroup*>(undo().UndoItem(undo().UndoCount() - 1));
        EXPECT_EQ(group->GetField(0)->LayerIdx(), 2);
        EXPECT_EQ(group->GetField(1)->LayerIdx(), 5);
        EXPECT_EQ(group->GetField(2)->LayerIdx(), 7);
        for (TFeldBasis* feld : selected) {
            // Taken out of the helper's selection first, so that no pointer to a deleted field
            // stays in it.
            u.env.helper.RemoveSelItem(feld);
            feld->Layer()->DelFeld(feld);
            u.env.felder.Delete(feld);
        }
    });
    EXPECT_EQ(undo().GetRedoText(), QStringLiteral("Gruppe löschen"));
}

TEST_F(UndoTest, NewAndChangedSelection)
{
    QList<TFeldBasis*> f = fields(4);
    // The selection mark is part of State, so it has to survive each undo and redo as well.
    for (TFeldBasis* feld : f)
        feld->SetSelected(true);
    RoundTrip([&] {
        undo().AddUndoChanged(QStringLiteral("verschoben"), QList<TFeldBasis*>{f[0], f[3]}, true);
        f[0]->SetPosX(10);
        f[3]->SetPosY(20);
    });
    RoundTrip([&] {
        TFeldBasis* a = u.Field(0, 600, 600);
        TFeldBasis* b = u.Field(0, 700, 700);
        // Selected before recording, so the state that redo must bring back includes the
        // selection.
        a->SetSelected(true);
        b->SetSelected(true);
        undo().AddUndoNew(QStringLiteral("aus Zwischenablage einfügen"), QList<TFeldBasis*>{a, b}, true);
    });
    RoundTrip([&] {
        undo().AddUndoFields(QStringLiteral("ausgerichtet"), {f[1], f[2]}, true);
        f[1]->SetPosX(1);
        f[2]->SetPosX(1);
    });
}

TEST_F(UndoTest, GroupingKeepsFieldIdsThroughUndoAndRedo)
{
    QList<TFeldBasis*> f = fields(5);
    for (TFeldBasis* feld : f)
        feld->SetSelected(true);
    // Grouping keeps IDs through undo and redo.
    TFeldGruppe* gruppe = nullptr;
    // Create records the step itself, so the action adds none. The fields are passed in reverse,
    // f[3] before f[1], to check the order of the members below.
    RoundTrip([&] { gruppe = TFeldGruppe::Create({f[3], f[1]}); });
    // RoundTrip ends with the fields ungrouped; this brings the group back for the steps that
    // follow.
    undo().Redo(u.sel);
    // Undo and redo make new objects: the group is looked up again after each.
    const auto findGroup = [&] {
        TLayer* layer = u.Layer(0, 0);
        TFeldGruppe* found = nullptr;
        for (int i = 0; i < layer->Count() && !found; ++i)
            found = dynamic_cast<TFeldGruppe*>(layer->GetFeld(i));
        return found;
    };
    // The pointer set inside the action belongs to the group that the first undo removed.
    gruppe = findGroup();
    ASSERT_NE(gruppe, nullptr);
    ASSERT_EQ(gruppe->AnzFelder(false), 2);
    EXPECT_EQ(gruppe->GetFeld(0)->ID(), 2); // members in drawing order, with their IDs
    EXPECT_EQ(gruppe->GetFeld(1)->ID(), 4);

    RoundTrip([&] {
        // The group is alive throughout this step, and undoing a change writes into the living
        // object, so gruppe still serves for the deletion that follows.
        undo().AddUndoChanged(QStringLiteral("geändert"), gruppe, true);
        gruppe->SetPosX(gruppe->PosX() + 100);
    });
    RoundTrip([&] {
        undo().AddUndoDeleted(QStringLiteral("löschen"), gruppe, true);
        gruppe->Layer()->DelFeld(gruppe);
        u.env.felder.Delete(gruppe);
    });
    // The deletion destroyed the old object and undo made a new one, so the pointer has to be
    // fetched again.
    gruppe = findGroup();
    ASSERT_NE(gruppe, nullptr);
    RoundTrip([&] {
        undo().AddUndoRemoved(*gruppe, true);
        // MoveObjects has to run while the group still holds its members and its place on the
        // layer; only then is the empty shell taken off and deleted.
        gruppe->MoveObjects();
        gruppe->Layer()->DelFeld(gruppe);
        u.env.felder.Delete(gruppe);
    });
}

TEST_F(UndoTest, GroupOfNewFieldsRecordsOnlyTheGroup)
{
    QList<TFeldBasis*> f = fields(3);
    RoundTrip([&] {
        // A group made from new fields (a paste): only the new group is recorded.
        TFeldBasis* a = u.Field(0, 400, 400);
        TFeldBasis* b = u.Field(0, 500, 450);
        // Create records through this global. While it is null the grouping leaves no step, so the
        // action adds only the one for the new group, as RoundTrip demands. It must be set again
        // before anything else is recorded.
        UndoRedo = nullptr;
        TFeldGruppe* gruppe = TFeldGruppe::Create({a, b});
        UndoRedo = &undo();
        undo().AddUndoNew(QStringLiteral("neu"), gruppe, true);
    });
    EXPECT_EQ(undo().GetRedoText(), QStringLiteral("Gruppe (2 Objekte) neu"));
    (void)f;
}

// --- Layer steps

TEST_F(UndoTest, LayerStepsUndoAndRedoWithTheActiveLayer)
{
    QList<TFeldBasis*> f = fields(5);
    TLayers* layers = u.Layers(0);
    TLayer* standard = u.Layer(0, 0);
    TLayer* oben = nullptr;
    RoundTrip([&] {
        // Read before the new layer is activated; the step needs it to make the earlier layer
        // active again on undo.
        TLayer* old = layers->AktLayer();
        oben = layers->AddNewLayer();
        layers->ActivateLayer(oben);
        undo().AddUndoLayerNew(layers->SeitenID(), oben, old, true);
    });
    undo().Redo(u.sel);
    // Undo removed the layer object that the action had stored in oben; redo made another, found
    // by its ID.
    oben = layers->Find(2);
    ASSERT_NE(oben, nullptr);
    u.Field(0, 900, 900, oben);
    RoundTrip([&] {
        // The order of the fields is recorded first, then rearranged. The list names each of the
        // layer's five fields once, by ID.
        undo().AddUndoLayerFields(layers->SeitenID(), standard, true);
        standard->UpdateFelderSort({f[4]->ID(), f[2]->ID(), f[0]->ID(), f[1]->ID(), f[3]->ID()});
    });
    RoundTrip([&] {
        undo().AddUndoLayerMoved(layers, oben, true);
        layers->MoveBottom(oben);
    });
    f[1]->SetSelected(true);
    f[3]->SetSelected(true);
    RoundTrip([&] {
        undo().AddUndoLayerFldMoved(layers->SeitenID(), standard, oben, true);
        TLayerListBox& box = standard->ListBox();
        // MoveFelder takes the fields marked in the list box, so their rows are marked here
        // besides the fields' own selection; IndexOf gives the row of a field.
        box.SetSelected(box.IndexOf(f[1]), true);
        box.SetSelected(box.IndexOf(f[3]), true);
        oben->MoveFelder(standard, box, -1);
    });
    // Duplicated from the active layer, which undo and redo activate again.
    layers->ActivateLayer(standard);
    RoundTrip([&] {
        oben->CopySelFields(standard);
        // Recorded after copying, unlike the move above, because the step is about fields that
        // exist only now.
        undo().AddUndoLayerFldCopied(layers->SeitenID(), standard, oben, true);
    });
}

TEST_F(UndoTest, RenamedLayerInItsFrame)
{
    TLayers* layers = u.Layers(0);
    TLayer* layer = layers->AddNewLayer(5, QStringLiteral("A"));
    auto* frame = static_cast<TestFrame*>(layer->Frame());
    RoundTrip([&] {
        undo().AddUndoLayerChanged(QStringLiteral("umbenannt"), layers->SeitenID(), layer, true);
        layer->SetName(QStringLiteral("B"));
        layer->SetSichtbar(false);
    });
    EXPECT_EQ(layer->Name(), QStringLiteral("A"));
    // Taken after RoundTrip, so that only the following redo can raise the count.
    const int updates = frame->FrameUpdates;
    undo().Redo(u.sel);
    EXPECT_EQ(layer->Name(), QStringLiteral("B"));
    EXPECT_GT(frame->FrameUpdates, updates);
    // The caption keeps the name the layer had when recorded, though after redo it is called "B".
    EXPECT_EQ(undo().GetUndoText(), QStringLiteral("Ebene \"A\": umbenannt"));
}

TEST_F(UndoTest, DeletedLayerWithSelectedFields)
{
    TLayers* layers = u.Layers(0);
    TLayer* zweite = layers->AddNewLayer(2, QStringLiteral("Zwei"));
    // A third layer puts "Zwei" in the middle, so undo has to bring it back at index 1 and not
    // just at the end.
    layers->AddNewLayer(3, QStringLiteral("Drei"));
    zweite->SetDruckbar(false);
    QList<TFeldBasis*> f;
    for (int i = 0; i < 5; ++i)
        f.append(u.Field(0, 100 + 20 * float(i), 100, zweite));
    f[1]->SetSelected(true);
    f[4]->SetSelected(true);
    layers->ActivateLayer(zweite);
    RoundTrip([&] {
        undo().AddUndoLayerDeleted(layers, zweite, true);
        // Read before the deletion: the step holds all five fields and, by ID, the two that were
        // selected.
        const auto* step = static_cast<const TUndoLayerDeleted*>(undo().UndoItem(undo().UndoCount() - 1));
        EXPECT_EQ(step->Count(), 5);
        EXPECT_EQ(step->SelFelder(), (QList<int>{f[1]->ID(), f[4]->ID()}));
        // The fields go first, then the layer. From here on zweite and the pointers in f are
        // stale, so the checks below use Find(2).
        zweite->DelFelder();
        layers->DeleteLayer(zweite, nullptr);
    });
    TLayer* back = layers->Find(2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(layers->IndexOfLayer(back), 1);
    EXPECT_EQ(layers->AktLayer(), back);
    EXPECT_EQ(back->SelFelder().size(), 2);

    RoundTrip([&] {
        // Both layers are looked up inside the action, as the earlier round trip replaced the
        // layer object.
        TLayer* layer = layers->Find(2);
        TLayer* target = layers->Find(1);
        undo().AddUndoLayerDelMoved(layers, layer, target, true);
        // The fields have to move to the target before their layer is deleted, or they would go
        // with it.
        target->MoveFelder(layer, true);
        layers->DeleteLayer(layer, target);
    });
}

// --- Layout, area, grid and guide lines

TEST_F(UndoTest, GridOfAPageNotShown)
{
    TGitter* gitter = page(1)->Gitter();
    RoundTrip(
        [&] {
            // Page 0 is the one shown while this is recorded; the step finds its page by ID. Undo
            // and redo write into the same grid object, so gitter stays usable throughout.
            undo().AddUndoGrid(page(1)->SeitenID(), gitter, true);
            gitter->GitterX = 125;
        },
        1);
    // Every undo and redo made the page current first.
    EXPECT_EQ(AktSeite, page(1));
    EXPECT_EQ(AktGitter, gitter);
    EXPECT_EQ(gitter->GitterX, 50);
    undo().Redo(u.sel);
    EXPECT_EQ(gitter->GitterX, 125);
    const auto* step = static_cast<const TUndoGrid*>(undo().UndoItem(undo().UndoCount() - 1));
    // After redo the step is back on the undo list and again holds the value to return to: the
    // page has 125, the step 50.
    EXPECT_EQ(step->Gitter().GitterX, 50);
}

TEST_F(UndoTest, NewGuideLineUndoesToTheLineActiveBefore)
{
    TFuehrungslinien* linien = page(0)->FLinien();
    linien->CreateNewLine(page(0)->SeitenID(), 100, 100, 0);
    const int first = linien->AktLinie()->ID();
    // CreateNewLine records its own step, which is dropped here so that the test starts with an
    // existing line and an empty list.
    undo().Clear();
    int id = 0;
    RoundTrip([&] {
        linien->CreateNewLine(page(0)->SeitenID(), 300, 200, 45);
        id = linien->AktLinie()->ID();
    });
    EXPECT_EQ(linien->AktLinie()->ID(), first); // the line active before
    undo().Redo(u.sel);
    ASSERT_NE(linien->AktLinie(), nullptr);
    EXPECT_EQ(linien->AktLinie()->ID(), id);

    RoundTrip([&] {
        undo().AddUndoGuidelineChanged(QStringLiteral("gedreht"), page(0)->SeitenID(), *linien->AktLinie(), true);
        linien->AktLinie()->SetDrehung(90);
    });
    // DeleteAktLinie records by itself; DelLinie below does not, so there the whole set of lines
    // is recorded beforehand.
    RoundTrip([&] { linien->DeleteAktLinie(page(0)->SeitenID()); });
    RoundTrip([&] {
        undo().AddUndoGuidelines(page(0)->SeitenID(), linien, true);
        linien->DelLinie(first);
    });
}

TEST_F(UndoTest, AreaReplacedAfterRecording)
{
    TLayoutBasisSeite* seite = page(1);
    TLayoutBereich* bereich = u.layout.Area(1, 1);
    bereich->SetRaender(10, 20, 30, 40);
    undo().AddUndoRegion(bereich, true);
    bereich->SetRaender(1, 1, 1, 1);
    // The area object is replaced by one of the same place.
    auto* neu = new TLayoutBereich(1, seite, 41, QString(), QStringLiteral("Bereich 2"));
    neu->AssignValues(*bereich);
    // The recorded area is no longer the page's own, so undo has to find its target by page and
    // kind. For the same reason the checks fetch it anew through Area(1, 1).
    seite->SetBereiche(1, neu);
    undo().Undo(u.sel);
    // Four different margins were recorded, so a mix-up of sides would show: left is 10, bottom
    // 40.
    EXPECT_EQ(u.layout.Area(1, 1)->RandLinks(), 10);
    EXPECT_EQ(u.layout.Area(1, 1)->RandUnten(), 40);
    undo().Redo(u.sel);
    EXPECT_EQ(u.layout.Area(1, 1)->RandLinks(), 1);
}

TEST_F(UndoTest, PageFillFontAndFontChoice)
{
    TLayoutBasisSeite* seite = page(1);
    seite->SetUseParentFont(true);
    seite->FontInfo()->SetSize(12);
    // Compares the page in its written form, which also covers fill and font; State does not
    // include them.
    auto record = [&] { return fwktest::written([&](TWriter& w) { seite->_Write(w); }); };
    const QByteArray before = record();
    const int pools = SeitenPool.Count();
    undo().AddUndoPage(seite, true);
    EXPECT_EQ(SeitenPool.Count(), pools); // the snapshot joined no pool
    seite->SetUseParentFont(false);
    seite->FontInfo()->SetSize(30);
    seite->SetFuellung(std::make_unique<TFillInfo>(TARGB(0xFFFF0000), true, frtReadFirst));
    const QByteArray after = record();
    // Makes sure the change shows in the written bytes at all; otherwise the comparisons after
    // undo and redo would prove nothing.
    ASSERT_NE(after, before);
    undo().Undo(u.sel);
    EXPECT_EQ(record(), before);
    EXPECT_TRUE(seite->UseParentFont());
    EXPECT_EQ(undo().GetRedoText(), QStringLiteral("Änderungen ") + seite->Name());
    undo().Redo(u.sel);
    EXPECT_EQ(record(), after);
    EXPECT_FLOAT_EQ(seite->FontInfo()->Size(), 30);
    undo().Undo(u.sel);
    EXPECT_EQ(record(), before);
}

TEST_F(UndoTest, AreasSetTogetherComeBackInOneStep)
{
    TLayoutBereich* a = u.layout.Area(0, 1);
    TLayoutBereich* b = u.layout.Area(1, 1);
    a->SetRaender(10, 10, 10, 10);
    b->SetRaender(20, 20, 20, 20);
    // The two areas lie on different pages but share one step. Both are called "Bereich 2", and
    // the caption carries that name once.
    undo().AddUndoRegions({a, b}, true);
    EXPECT_EQ(undo().GetUndoText(), QStringLiteral("Änderungen ") + a->Name());
    a->SetRaender(5, 5, 5, 5);
    b->SetRaender(5, 5, 5, 5);
    undo().Undo(u.sel);
    // One undo empties the list and restores both areas, each to its own margins, 10 and 20.
    EXPECT_EQ(undo().UndoCount(), 0);
    EXPECT_FLOAT_EQ(a->RandLinks(), 10);
    EXPECT_FLOAT_EQ(b->RandLinks(), 20);
    undo().Redo(u.sel);
    EXPECT_FLOAT_EQ(a->RandLinks(), 5);
    EXPECT_FLOAT_EQ(b->RandOben(), 5);
    undo().Undo(u.sel);
    EXPECT_FLOAT_EQ(b->RandUnten(), 20);
}

TEST_F(UndoTest, LayoutValuesAndTheLayoutHook)
{
    u.layout.SetAnschnitt(30, 30, 30, 30);
    u.layout.SetAnschnitte(true);
    const int pools = SeitenPool.Count();
    undo().AddUndoLayout(QStringLiteral("Layout geändert"), &u.layout, true);
    EXPECT_EQ(SeitenPool.Count(), pools); // the snapshot made no pages
    // Bleed and its switch both change, so undo has to bring back the pair: 30 and on.
    u.layout.SetAnschnitt(80, 80, 80, 80);
    u.layout.SetAnschnitte(false);
    undo().Undo(u.sel);
    EXPECT_TRUE(u.layout.Anschnitte());
    EXPECT_EQ(u.layout.AnschnLinks(), 30);
    EXPECT_EQ(u.layout.Restored, 1); // pages and areas laid out for the restored bleed
    // Restoring writes into the existing layout and must not add a second sheet.
    EXPECT_EQ(u.layout.BlattCount(), 1);
    undo().Redo(u.sel);
    EXPECT_FALSE(u.layout.Anschnitte());
    EXPECT_EQ(u.layout.AnschnLinks(), 80);
    // Redo restores values too, so the hook runs once more.
    EXPECT_EQ(u.layout.Restored, 2);
}

// --- Steps whose objects are gone

TEST_F(UndoTest, StepsOfGoneObjectsAreDropped)
{
    QList<TFeldBasis*> f = fields(3);
    TLayers* layers = u.Layers(0);
    TLayer* zweite = layers->AddNewLayer(2, QStringLiteral("Zwei"));
    const struct {
        const char* name;
        std::function<void()> recordAndBreak;
    } cases[] = {
        {"field",
         [&] {
             TFeldBasis* extra = u.Field(0, 10, 10);
             undo().AddUndoChanged(QStringLiteral("x"), extra, true);
             extra->Layer()->DelFeld(extra);
             u.env.felder.Delete(extra);
         }},
        {"one of a selection",
         [&] {
             TFeldBasis* extra = u.Field(0, 10, 10);
             undo().AddUndoChanged(QStringLiteral("x"), QList<TFeldBasis*>{f[0], extra}, true);
             // Only one of the two recorded fields is missing, yet the step is dropped as a whole
             // and not undone for f[0] alone.
             extra->Layer()->DelFeld(extra);
             u.env.felder.Delete(extra);
         }},
        {"layer",
         [&] {
             TLayer* extra = layers->AddNewLayer(9, QStringLiteral("Weg"));
             undo().AddUndoLayerChanged(QStringLiteral("x"), layers->SeitenID(), extra, true);
             layers->DeleteLayer(extra, nullptr);
         }},
        {"page", [&] { undo().AddUndoGrid(9999, page(0)->Gitter(), true); }},
        {"guide line",
         [&] {
             TFuehrungslinie linie(page(0)->FLinien(), 5, 5, 0);
             // No line of the page has this ID, so the step finds no target. The local line itself
             // is gone as soon as the action returns.
             linie.SetID(77);
             undo().AddUndoGuidelineChanged(QStringLiteral("x"), page(0)->SeitenID(), linie, true);
         }},
        {"area",
         [&] {
             // The page has areas of kinds 0 and 1 only, so nothing matches kind 5. The object is
             // destroyed at the end of the action, before undo runs.
             auto fremd = std::make_unique<TLayoutBereich>(5, page(0), 0, QString(), QStringLiteral("Fremd"));
             undo().AddUndoRegion(fremd.get(), true);
         }},
    };
    (void)zweite;
    for (const auto& c : cases) {
        c.recordAndBreak();
        // Taken after the target has gone, so that only what Undo does is compared.
        const QString before = u.State(0);
        const int count = undo().UndoCount();
        undo().Undo(u.sel);
        EXPECT_EQ(undo().UndoCount(), count - 1) << c.name;
        // A dropped step must not move to the redo list, where it would meet the same missing
        // object again.
        EXPECT_EQ(undo().RedoCount(), 0) << c.name;
        EXPECT_EQ(u.State(0), before) << c.name;
    }
}

} // namespace
