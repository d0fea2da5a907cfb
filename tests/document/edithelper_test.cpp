// The edit helper: selection and status texts, copy buffer, paste, duplicate and clone, keyboard steps, the
// clipboard copy and its bytes, and the alignment and position commands with their undo steps.
#include "tests/document/layer_fixtures.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/editing/editservices.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbereich.h"
#include "document/undo/undoredo.h"
#include "drawing/images/extclipboard.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/messages.h"
#include "foundation/zentral.h"

#include <QBuffer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace doctest;

namespace {

// Tests selection, copy buffer and keyboard steps of the edit helper against recorders that take
// the place of the properties panel and the edit window. EditHelperTest hangs the recorders into
// the globals FieldProps and EditWindow; results also show in globals such as AktFeld, HintText
// and LayoutModified. A test adds fields to the active layer, selects them, calls the helper and
// then looks at the fields, the layer, the newest undo caption and the recorded calls. KeyStepTest
// builds on the same fixture and adds a grid and guide lines with capture switched on.
struct RecordingProps : TFieldPropsBasis {
    void ShowProps(TFeldBasis* Feld) override { Calls << QStringLiteral("props"); }
    void ShowPropsClear(bool Editable, bool Grouped) override
    {
        // Booleans print as 1 and 0, so "clear 0 1" means not editable but grouped.
        Calls << QStringLiteral("clear %1 %2").arg(Editable).arg(Grouped);
    }
    QStringList Calls;
};

// Counts cleared selections instead of setting a flag, so a test also notices a message sent too
// often.
struct RecordingWindow : TEditWindowBasis {
    void SelectionCleared() override { ++Cleared; }
    void ShowStatus(const QString& Msg, int MaxValue) override
    {
        Status << QStringLiteral("%1 %2").arg(Msg).arg(MaxValue);
    }
    void HideStatus(bool NoAnimation) override { Status << QStringLiteral("hide %1").arg(NoAnimation); }
    int Cleared = 0;
    QStringList Status;
};

struct EditHelperTest : ::testing::Test {
    LayerEnv env;
    TLayers layers{nullptr, 1, nullptr};
    TLayer* layer = nullptr;
    RecordingProps props;
    RecordingWindow window;
    TEditHelper& helper = env.helper;
    const TCurrentDocumentGuard document;

    void SetUp() override
    {
        layer = layers.Empty();
        // The name is needed because the hint for several selected fields quotes it.
        layer->SetName(QStringLiteral("Vordergrund"));
        layers.ActivateLayer(layer);
        AktLayers = &layers;
        FieldProps = &props;
        EditWindow = &window;
    }

    void TearDown() override
    {
        // props and window are members of the fixture, so the globals must be emptied before they
        // are destroyed; the hint is reset so no text reaches the next test.
        FieldProps = nullptr;
        EditWindow = nullptr;
        SetStatusHint(QString());
    }

    // The type comes first here, while the layout takes the page first: area(0, 1) is type 0 on
    // page 1.
    TLayoutBereich* area(int typ = 0, int page = 0) const { return env.layout.Area(page, typ); }

    // A null area stands for the default one, type 0 on page 0.
    TestFeld* add(float x, float y, float w = 300, float h = 200, TLayoutBereich* bereich = nullptr)
    {
        TestFeld* feld = env.Field(bereich ? bereich : area(), x, y, w, h);
        layer->AddFeld(feld, nullptr);
        return feld;
    }

    void select(std::initializer_list<TFeldBasis*> fields) { env.helper.SelectFields(fields); }

    // Gives an empty string when no step exists, so a caption check fails plainly instead of
    // dereferencing null.
    QString lastUndo() const
    {
        const TUndoItem* item = env.undo.UndoCount() ? env.undo.UndoItem(env.undo.UndoCount() - 1) : nullptr;
        return item ? item->Text() : QString();
    }
};

} // namespace

// --- Selection and status

TEST_F(EditHelperTest, AFieldOfAnotherPageClearsTheSelection)
{
    TestFeld* a = add(100, 100);
    TestFeld* b = add(500, 100);
    TestFeld* other = add(100, 100, 300, 200, area(0, 1));
    select({a, b});
    // With false a field joins the selection as long as the page is the same; across pages the old
    // fields leave first, because one selection covers a single page.
    helper.AddSelBuffer(other, false);
    EXPECT_EQ(helper.SelCount(), 1);
    EXPECT_EQ(helper.GetSelItem(0), other);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(other->Selected());
    // Another field of the same page joins.
    helper.AddSelBuffer(add(900, 100, 300, 200, area(0, 1)), false);
    EXPECT_EQ(helper.SelCount(), 2);
}

TEST_F(EditHelperTest, StatusTextsAndPanel)
{
    TestFeld* a = add(100, 100);
    TestFeld* b = add(500, 100);
    TestFeld* c = add(900, 100);
    EXPECT_EQ(helper.AnzahlObjekte(), "Keine Objekte");
    EXPECT_EQ(helper.SelectedObjekte(), "Keine Objekte");
    helper.AddSelBuffer(a, true);
    AktFeld = a;
    EXPECT_EQ(props.Calls.last(), "props");
    EXPECT_EQ(HintText, a->StatusText());
    EXPECT_EQ(helper.AnzahlObjekte(), "~Ein~ Objekt");
    EXPECT_EQ(helper.SelectedObjekte(), "Objekt ~" + a->GetTypName() + "~");
    helper.AddSelBuffer(b, false);
    helper.AddSelBuffer(c, false);
    // With several fields the panel is emptied instead of showing one of them.
    EXPECT_EQ(props.Calls.last(), "clear 0 1");
    EXPECT_EQ(HintText, "~3~ Objekte auf Ebene ~Vordergrund~ ausgewählt.");
    EXPECT_EQ(helper.AnzahlObjekte(), "~3~ Objekte");
    EXPECT_EQ(helper.SelectedObjekte(), "~3~ Objekte");

    // Leaving the selection: a field that is not selected changes nothing, not even the hint.
    TestFeld* d = add(100, 500);
    // A marker text: it survives only if the call writes no hint at all.
    SetStatusHint(QStringLiteral("unberührt"));
    helper.DelSelBuffer(d);
    EXPECT_EQ(HintText, "unberührt");
    helper.DelSelBuffer(a);
    // a was the current field, so the role passes to b, now first in the selection.
    EXPECT_EQ(AktFeld, b);
    EXPECT_FALSE(a->Selected());
    helper.DelSelBuffer(c);
    // Down to one field, the hint returns to that field's own status text.
    EXPECT_EQ(HintText, b->StatusText());

    helper.ClearSelBuffer();
    EXPECT_EQ(AktFeld, nullptr);
    // Exactly one: taking fields out singly before did not report a cleared selection.
    EXPECT_EQ(window.Cleared, 1);
    EXPECT_EQ(props.Calls.last(), "clear 1 0");
    EXPECT_EQ(HintText, "Keine Objekte ausgewählt. Klicken oder Ziehen um Objekte auszuwählen.");

    // A new field being placed.
    TestFeld* neu = add(100, 900);
    // The new flag replaces the usual status text by the hint about dragging out the size.
    neu->SetIstNeu(true);
    TGitter gitter(true);
    AktGitter = &gitter;
    helper.AddSelBuffer(neu, true);
    EXPECT_EQ(HintText, "Neues Objekt ~" + neu->GetTypName() + "~: Ziehen legt die Größe fest.");
}

TEST_F(EditHelperTest, NoSelectionHintStaysWhileAGuideLineIsActive)
{
    // Guide lines exist but none is active yet, so the first call below still writes its hint.
    TFuehrungslinien linien(static_cast<TPreviewBasis*>(nullptr));
    AktFuehrungslinien = &linien;
    SetStatusHint(QStringLiteral("Linie"));
    ShowNoSelection();
    EXPECT_EQ(HintText, "Keine Objekte ausgewählt. Klicken oder Ziehen um Objekte auszuwählen.");
    linien.CreateNewLine(1, 100, 100, 0);
    // Without an active line the second half would prove nothing.
    ASSERT_NE(linien.AktLinie(), nullptr);
    SetStatusHint(QStringLiteral("Linie"));
    ShowNoSelection();
    EXPECT_EQ(HintText, "Linie");
}

TEST_F(EditHelperTest, GetSelectedCountsInTypeOrder)
{
    TestFeld* bild = add(100, 100);
    bild->FFeldType = ftBild;
    TestFeld* text1 = add(500, 100);
    text1->FFeldType = ftText;
    TestFeld* text2 = add(900, 100);
    text2->FFeldType = ftText;
    select({bild, text1, text2});
    // The old entry has to vanish, and text comes before image although the image was selected
    // first.
    QStringList lines{"alt"};
    helper.GetSelected(lines);
    EXPECT_EQ(lines, (QStringList{FeldTypName(ftText) + ": 2", FeldTypName(ftBild) + ": 1"}));
}

TEST_F(EditHelperTest, LayerSelectionListBoxNewFieldsAndGroups)
{
    TestFeld* a = add(100, 100);
    TestFeld* b = add(500, 100);
    TestFeld* c = add(900, 100);
    select({a, b});

    // The layer keeps the selection while another layer is active.
    helper.SaveSelection(*layer);
    EXPECT_EQ(layer->SelFelder(), (QList<TFeldBasis*>{a, b}));
    // Clearing must not touch the list kept by the layer, from which the selection is then
    // rebuilt.
    helper.ClearSelBuffer();
    helper.RestoreSelection(*layer);
    EXPECT_EQ(helper.SelCount(), 2);

    // The layer's field list box: what differs is toggled.
    helper.UpdateSelBuffer({a, b, c}, {true, false, true});
    // The two lists run in parallel: a is selected and stays, b is selected but unmarked and
    // leaves, c joins.
    EXPECT_TRUE(helper.IsInSelBuffer(a));
    EXPECT_FALSE(helper.IsInSelBuffer(b));
    EXPECT_TRUE(helper.IsInSelBuffer(c));

    // A pasted selection is one step.
    helper.AddUndoPaste();
    EXPECT_EQ(lastUndo(), "aus Zwischenablage einfügen");
    EXPECT_EQ(env.undo.GetUndoAction(), uaSelGroupNew);

    // Grouping the selection.
    AktFeld = a;
    TFeldGruppe* gruppe = helper.CreateGruppe();
    ASSERT_NE(gruppe, nullptr);
    // The group takes in the current selection, a and c.
    EXPECT_EQ(gruppe->AnzFelder(false), 2);

    // A field whose placing was cancelled goes away.
    TestFeld* neu = add(100, 900);
    neu->SetIstNeu(true);
    helper.AddSelBuffer(neu, true);
    AktFeld = neu;
    helper.DeleteNewField();
    // neu is gone by now; the pointer serves only for comparison and must not be dereferenced.
    EXPECT_FALSE(env.felder.Contains(neu));
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_EQ(helper.SelCount(), 0);
    EXPECT_EQ(HintText, "Keine Objekte ausgewählt. Klicken oder Ziehen um Objekte auszuwählen.");
}

TEST_F(EditHelperTest, TheLayersListFollowsTheSelectionAndTheFieldsNames)
{
    TestFeld* a = add(100, 100);
    TestFeld* b = add(500, 100);
    const TLayerListBox& box = layer->ListBox();
    // Looks the row up afresh at each call, so it holds even if fields change their place in the
    // list.
    auto marked = [&](const TFeldBasis* f) { return box.Selected(box.IndexOf(f)); };
    helper.AddSelBuffer(a, true);
    EXPECT_TRUE(marked(a));
    helper.AddSelBuffer(b, false);
    EXPECT_TRUE(marked(b));
    helper.DelSelBuffer(a);
    EXPECT_FALSE(marked(a));
    EXPECT_TRUE(marked(b));

    // A renamed field shows its new name in the layer's frame.
    auto* frame = static_cast<TestFrame*>(layer->Frame());
    ASSERT_NE(frame, nullptr);
    // Kept to compare a difference, since earlier steps may have updated the frame too.
    const int updates = frame->FrameUpdates;
    a->FText = QStringLiteral("Neu");
    a->UpdateInspektorNode();
    EXPECT_EQ(frame->FrameUpdates, updates + 1);
    // A field whose layer is gone leaves it alone.
    TLayer* gone = layers.AddNewLayer();
    TestFeld* c = env.Field(area(), 900, 100);
    gone->AddFeld(c, nullptr);
    // Removes the layer while c lives on, which is the state the calls below need.
    ASSERT_TRUE(layers.DeleteLayer(gone, layer));
    // Nothing is compared from here on: the calls only have to get by without the deleted layer.
    c->UpdateInspektorNode();
    c->Select(true);
    c->Deselect();
}

// The undo and redo of selection steps that bring fields back as they were make the first of them the current
// field; the others leave the current field alone.
TEST_F(EditHelperTest, SelectionStepsSetTheCurrentFieldForTheirFourKindsOnly)
{
    TestFeld* a = add(100, 100);
    TestFeld* b = add(500, 100);
    TestFeld* other = add(900, 900);
    // other takes part in none of the steps, so finding it still current means the step left
    // AktFeld alone.
    auto keeps = [&](const std::function<void()>& Step) {
        AktFeld = other;
        Step();
        return AktFeld == other;
    };
    // Asks the helper for its current field instead of comparing with a or b, because an undo can
    // bring fields back as other objects.
    auto setsFirst = [&](const std::function<void()>& Step) {
        AktFeld = other;
        Step();
        return AktFeld != nullptr && AktFeld == helper.GetAktFeld();
    };

    select({a, b});
    helper.GruppeHLeft();
    EXPECT_TRUE(setsFirst([&] { helper.UndoGroupChanged(); }));
    EXPECT_TRUE(setsFirst([&] { helper.RedoGroupChanged(); }));

    select({a, b});
    helper.EditDuplicate();
    EXPECT_TRUE(keeps([&] { helper.UndoGroupNew(); }));
    EXPECT_TRUE(setsFirst([&] { helper.RedoGroupNew(); }));
    // Takes the duplicates off again, so the next part starts from the three original fields.
    helper.UndoGroupNew();

    select({a, b});
    helper.EditDelete();
    EXPECT_TRUE(setsFirst([&] { helper.UndoGroupDeleted(); }));
    EXPECT_TRUE(keeps([&] { helper.RedoGroupDeleted(); }));
    helper.UndoGroupDeleted();

    // After a deletion and its undo the old pointers no longer count; the restored fields are read
    // from the layer at their old indexes 0 and 1.
    a = static_cast<TestFeld*>(layer->GetFeld(0));
    b = static_cast<TestFeld*>(layer->GetFeld(1));
    select({a, b});
    TFeldGruppe* gruppe = helper.CreateGruppe();
    ASSERT_NE(gruppe, nullptr);
    EXPECT_TRUE(keeps([&] { helper.UndoFldGroupGrouped(); }));

    // The undone grouping calls for the same fresh look at the layer before the fields are grouped
    // anew.
    a = static_cast<TestFeld*>(layer->GetFeld(0));
    b = static_cast<TestFeld*>(layer->GetFeld(1));
    select({a, b});
    gruppe = helper.CreateGruppe();
    helper.ClearSelBuffer();
    // Builds the removal of a group by hand. The step is recorded first, while the group is still
    // whole; it is taken apart and deleted only afterwards.
    env.undo.AddUndoRemoved(*gruppe, true);
    gruppe->MoveObjects();
    helper.ClearSelBuffer();
    // Out of the layer before the list deletes it, so the layer does not hold a deleted field.
    layer->DelFeld(gruppe);
    env.felder.Delete(gruppe);
    // Confirms that the newest step is a group removal before it is run again.
    ASSERT_NE(env.undo.GetUndoFldGroupRemoved(), nullptr);
    EXPECT_TRUE(keeps([&] { helper.RedoFldGroupRemoved(); }));
}

TEST_F(EditHelperTest, HitAreaTakesTheFirstHitInSelectionOrder)
{
    TestFeld* a = add(100, 100);
    TestFeld* b = add(1000, 100);
    select({a, b});
    // The point misses a, which ends at 400, and lies inside b, which covers 1000 to 1300 by 100
    // to 300.
    EXPECT_EQ(helper.HitArea(1100, 150), haCenter);
    EXPECT_EQ(helper.HitArea(1900, 1400), haNoHit);
}

// --- Copy buffer

TEST_F(EditHelperTest, CopyAndPasteOffsets)
{
    TestFeld* a = add(100, 200);
    select({a});
    helper.EditCopy();
    ASSERT_EQ(helper.CopyCount(), 1);
    // The buffered field does not carry the selected state over, and copying makes neither an undo
    // step nor a change to the layout.
    EXPECT_FALSE(helper.GetCopyItem(0)->Selected());
    EXPECT_EQ(env.undo.UndoCount(), 0);
    EXPECT_FALSE(LayoutModified);

    // Into the same area: -0.1 mm, then +2 mm; twice to the same place.
    helper.EditPaste(area());
    TFeldBasis* first = AktFeld;
    ASSERT_NE(first, a);
    // 100 less 1 plus 20, in tenths of a millimetre; the vertical position follows the same sum,
    // 200 - 1 + 20.
    EXPECT_EQ(first->PosX(), 119);
    EXPECT_EQ(first->PosY(), 219);
    EXPECT_EQ(lastUndo(), "einfügen");
    EXPECT_TRUE(LayoutModified);
    EXPECT_EQ(layer->GetFeld(layer->Count() - 1), first);
    EXPECT_TRUE(env.felder.Contains(first));
    helper.EditPaste(area());
    EXPECT_NE(AktFeld, first);
    // Reckoned from the buffer, not from the last paste, so the field lies at 119 again rather
    // than at 138.
    EXPECT_EQ(AktFeld->PosX(), 119);
    EXPECT_EQ(helper.SelCount(), 1);

    // Into another area: the position less 0.1 mm.
    helper.EditPaste(area(1));
    EXPECT_EQ(AktFeld->Bereich(), area(1));
    // Only the 1 is taken off here: 100 becomes 99, without the 20.
    EXPECT_EQ(AktFeld->PosX(), 99);
    EXPECT_EQ(AktFeld->PosY(), 199);

    // Without a current area: the buffered field's area, no offset.
    helper.EditPaste(nullptr);
    EXPECT_EQ(AktFeld->Bereich(), area());
    EXPECT_EQ(AktFeld->PosX(), 99);
    // Pasting does not use the buffer up: after four pastes it still holds its one field.
    EXPECT_EQ(helper.CopyCount(), 1);
}

TEST_F(EditHelperTest, PasteOfSeveralSelectsThemAll)
{
    TestFeld* a = add(100, 200);
    TestFeld* b = add(600, 200);
    select({a, b});
    helper.EditCopy();
    helper.EditPaste(area());
    EXPECT_EQ(helper.SelCount(), 2);
    EXPECT_EQ(AktFeld, helper.GetSelItem(0));
    // Both fields move by the same 19, so 600 becomes 619 and the distance of 500 between them is
    // kept.
    EXPECT_EQ(helper.GetSelItem(1)->PosX(), 619);
    EXPECT_EQ(env.undo.GetUndoAction(), uaSelGroupNew);
}

TEST_F(EditHelperTest, CutGivesOwnershipToTheBuffer)
{
    TestFeld* a = add(100, 200);
    TestFeld* b = add(600, 200);
    select({a, b});
    helper.EditCut();
    EXPECT_EQ(lastUndo(), "ausschneiden");
    EXPECT_EQ(env.undo.GetUndoAction(), uaSelGroupDeleted);
    ASSERT_EQ(helper.CopyCount(), 2);
    // The buffer holds the very object that was cut, not a copy; that is why a may still be read
    // below though layer and field list have dropped it.
    EXPECT_EQ(helper.GetCopyItem(0), a);
    EXPECT_FALSE(env.felder.Contains(a));
    EXPECT_EQ(layer->Count(), 0);
    EXPECT_EQ(helper.SelCount(), 0);
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_TRUE(LayoutModified);
    EXPECT_FALSE(a->Selected());
    // The cut fields paste back where they were, moved by 2 mm.
    helper.EditPaste(area());
    // 100 plus 20; the 1 that a copied field loses is not taken off a cut one.
    EXPECT_EQ(AktFeld->PosX(), 120);
}

TEST_F(EditHelperTest, DeleteAndDuplicate)
{
    TestFeld* a = add(100, 200);
    select({a});
    helper.EditDuplicate();
    EXPECT_EQ(lastUndo(), "duplizieren");
    EXPECT_EQ(env.undo.GetUndoAction(), uaFieldNew);
    ASSERT_NE(AktFeld, a);
    // Duplicating moves by the full 20, like pasting a cut field, and the duplicate replaces the
    // original as selection and current field.
    EXPECT_EQ(AktFeld->PosX(), 120);
    EXPECT_EQ(helper.SelCount(), 1);
    EXPECT_FALSE(a->Selected());
    EXPECT_EQ(layer->Count(), 2);

    TFeldBasis* copy = AktFeld;
    const int deleted = env.felder.Deleted;
    helper.EditDelete();
    EXPECT_EQ(lastUndo(), "löschen");
    EXPECT_EQ(env.felder.Deleted, deleted + 1);
    // copy may be compared here but no longer dereferenced.
    EXPECT_FALSE(env.felder.Contains(copy));
    EXPECT_EQ(layer->Count(), 1);
    EXPECT_EQ(AktFeld, nullptr);
}

TEST_F(EditHelperTest, CloneFillsRowsAndReportsWhatDidNotFit)
{
    // Room for two copies: each step is width 300 plus gap 50, giving 450 and 800, while a third
    // at 1150 would reach 1450, past the edge at 1200.
    area()->ChangeSize(1200, 1000);
    ASSERT_EQ(area()->BereichRect().X, 0);
    TestFeld* a = add(100, 100, 300, 200);
    select({a});
    // Starts at an impossible count, so the call has to write it.
    int kopiert = -1;
    // True reports that fewer copies were made than asked for; kopiert holds the number that
    // fitted.
    EXPECT_TRUE(helper.EditClone(5, 50, true, kopiert));
    EXPECT_EQ(kopiert, 2);
    ASSERT_EQ(layer->Count(), 3);
    EXPECT_EQ(layer->GetFeld(1)->PosX(), 450);
    EXPECT_EQ(layer->GetFeld(2)->PosX(), 800);
    EXPECT_EQ(lastUndo(), "klonen");
    // Unlike duplicating, cloning leaves the original selected and current.
    EXPECT_EQ(helper.SelCount(), 1);
    EXPECT_EQ(AktFeld, a);

    // All fit.
    EXPECT_FALSE(helper.EditClone(1, 50, true, kopiert));
    EXPECT_EQ(kopiert, 1);

    // A copy whose far edge plus the gap lands exactly on the area's edge: made downwards, not to the right.
    area()->ChangeSize(850, 850);
    // With steps of 250 the second copy starts at 600, ends at 800 and reaches 850 with its gap,
    // just the area's edge. It counts as fitting downwards but not to the right, hence 2 against 1
    // below.
    a->SetWidth(200);
    // Removes the copies of the previous runs; a stays at index 0.
    while (layer->Count() > 1)
        layer->DelFeld(layer->GetFeld(1));
    EXPECT_TRUE(helper.EditClone(5, 50, false, kopiert));
    EXPECT_EQ(kopiert, 2);
    EXPECT_EQ(layer->GetFeld(layer->Count() - 1)->PosY(), 600);
    while (layer->Count() > 1)
        layer->DelFeld(layer->GetFeld(1));
    EXPECT_TRUE(helper.EditClone(5, 50, true, kopiert));
    EXPECT_EQ(kopiert, 1);
    EXPECT_EQ(layer->Count(), 2);

    // No copy at all: the undo manager records no step for an empty list (its undo would have no layer).
    const int steps = env.undo.UndoCount();
    // The first copy would start at 750 and end at 950, beyond the edge at 850, so nothing fits.
    a->SetPosX(500);
    EXPECT_TRUE(helper.EditClone(3, 50, true, kopiert));
    EXPECT_EQ(kopiert, 0);
    EXPECT_EQ(env.undo.UndoCount(), steps);
}

// --- Keyboard steps

namespace {

struct KeyStepTest : EditHelperTest {
    TGitter gitter{true};
    TFuehrungslinien linien{static_cast<TPreviewBasis*>(nullptr)};
    TestFeld* feld = nullptr;

    void SetUp() override
    {
        // Has to come first, because add needs the active layer that the base prepares.
        EditHelperTest::SetUp();
        AktGitter = &gitter;
        AktFuehrungslinien = &linien;
        // Both switches start on, so a step that does not put them back is noticed.
        gitter.Einfangen = true;
        linien.SetEinfangen(true);
        feld = add(123, 77);
        select({feld});
    }
};

} // namespace

TEST_F(KeyStepTest, ArrowKeysGoToTheRasterLineOrByTheStep)
{
    const TOptionValuesGuard options;
    gitter.Sichtbar = true;
    gitter.Einrasten = true;
    // Measured before the step, from the position the field starts at.
    const float right = gitter.GetNextRightRaster(feld, true);
    const float up = gitter.GetNextTopRaster(feld, true);
    // If the distance to the raster line happened to equal the fixed step, the checks below could
    // not tell the two apart.
    ASSERT_NE(right, MoveSizeStep);
    env.helper.ChangePos(1, -1);
    EXPECT_EQ(env.helper.LastDx, right);
    EXPECT_EQ(env.helper.LastDy, up);
    // Capture is off while the step runs, so neither grid nor guide lines can pull the field away
    // from the computed distance; afterwards both are on again.
    EXPECT_FALSE(env.helper.CaptureSeen);
    EXPECT_TRUE(gitter.Einfangen);
    EXPECT_TRUE(linien.Einfangen());
    EXPECT_EQ(lastUndo(), "verschoben");

    // Sizing measures from the right and bottom edges.
    const float wider = gitter.GetNextRightRaster(feld, false);
    env.helper.ChangeSize(1, 0);
    EXPECT_EQ(env.helper.LastDx, wider);
    EXPECT_EQ(env.helper.LastDy, 0);

    // A hidden grid: the keyboard step, even with raster snapping on.
    gitter.Sichtbar = false;
    const float step = MoveSizeStep;
    env.helper.ChangePos(-1, 0);
    // The argument gives only the direction, the amount comes from MoveSizeStep.
    EXPECT_EQ(env.helper.LastDx, -step);
    EXPECT_EQ(env.helper.LastDy, 0);
    // A new value shows that the step is read at each call, not kept from an earlier one.
    MoveSizeStep = 1;
    env.helper.ChangeSize(0, 1);
    EXPECT_EQ(env.helper.LastDy, 1);
}

TEST_F(KeyStepTest, CaptureSwitchesComeBackAfterAFailure)
{
    // Makes the step throw after the switches were turned off, so only a restore on the exception
    // path brings them back.
    env.helper.Fail = true;
    EXPECT_THROW(env.helper.ChangePos(1, 0), std::runtime_error);
    EXPECT_TRUE(gitter.Einfangen);
    EXPECT_TRUE(linien.Einfangen());
    // Now the grid's switch is off beforehand and has to stay off: the old value is restored, not
    // simply on.
    gitter.Einfangen = false;
    EXPECT_THROW(env.helper.ChangeSize(1, 0), std::runtime_error);
    EXPECT_FALSE(gitter.Einfangen);
    EXPECT_TRUE(linien.Einfangen());
}

TEST_F(KeyStepTest, SizingTimerRunsAt250AndEndSizingStopsIt)
{
    EXPECT_EQ(env.helper.SizingTimerObject().interval(), 250);
    EXPECT_FALSE(env.helper.SizingTimerObject().isActive());
    // Ending without a sizing under way has to leave the idle timer as it is.
    env.helper.EndSizing();
    EXPECT_FALSE(env.helper.SizingTimerObject().isActive());
}
