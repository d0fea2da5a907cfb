// The object overview beside the layout window: the field tree, the layer buttons and the layer-delete question,
// the layer frames with their lists, grip and menu, docking, and what lands in the undo list and the file.
#include "tests/common/test_support.h"
#include "tests/common/double_click.h"
#include "tests/common/window_fit.h"
#include "tests/app/app_fixtures.h"

#include "app/dlglayerloeschen.h"
#include "app/fralayer.h"
#include "app/frmfeldinspektor.h"
#include "app/overviewpictures.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/felderbasis.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/undo/undoredo.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "foundation/zentral.h"
#include "widgets/datacombobox.h"
#include "widgets/infolabel.h"
#include "widgets/orvpanel.h"
#include "widgets/inputquery.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace apptest {
namespace {

// Drives the object overview through its own widgets and checks the document behind it. The
// fixture starts the main window with a fresh A4 card; the tests then build fields with addField
// and layers with newLayer, act by clicks, buttons, menu actions or hand-made events, and compare
// the tree, the lists and the frames with the globals AktLayers, AktFeld, EditHelper and UndoRedo.
// Dialogs are answered by runner: its Answer callback returns a modal result, or -1 for a dialog
// it does not handle. Since setup steps can record undo steps too, tests that count steps clear
// UndoRedo just before the command under test or compare with a count taken earlier.
struct OverviewTest : MainWindowTest {
    // Taken from the main window in SetUp and not deleted here; null until then.
    TFrmFeldInspektor* ov = nullptr;

    // The order matters: the window has to exist and be started before it can hand out its
    // overview. A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so the
    // tests use ov and AktLayers without checking them again.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        makeForm();
        start({QStringLiteral("FWK5_Main")});
        ASSERT_EQ(form->Karte()->KartenArt(), kaA4_A4_Hochformat);
        ov = form->FeldInspektor();
        ASSERT_NE(ov, nullptr);
        ASSERT_NE(AktLayers, nullptr);
        // What the start recorded is dropped, so that tests count from zero: one newLayer gives
        // UndoCount 1. The dialog titles and texts noted so far go for the same reason.
        UndoRedo->Clear();
        runner->Titles.clear();
        runner->Texts.clear();
    }

    // Null if the layer has no frame or one of another class. Layer itself is dereferenced and
    // must not be null. Fetch the frame again after opening a file, because the frames are then
    // new ones.
    static TFraLayer* frameOf(TLayer* Layer) { return dynamic_cast<TFraLayer*>(Layer->Frame()); }
    // Goes through the button, as a user would, so it leaves an undo step behind. The result
    // relies on the new layer becoming the active one; addField then puts its fields there.
    TLayer* newLayer()
    {
        ov->BtnLayerNew->Click();
        return AktLayers->AktLayer();
    }
    // The tree's node of a field, shown.
    QRect nodeRect(TFeldBasis* Feld)
    {
        // The page comes first: TVFelder stays null until its page has been shown once.
        ov->PageControl1->SetActivePage(ov->TSFeldInspektor);
        auto* node = dynamic_cast<TInspektorNode*>(Feld->InspektorNode());
        EXPECT_NE(node, nullptr);
        // Lets the tree finish its layout before the node is measured.
        QApplication::processEvents();
        // The rectangle is in viewport coordinates, so clicks have to be sent to
        // TVFelder->viewport() and not to the tree itself. Showing the page or adding fields can
        // move nodes; ask again before each click.
        return node ? ov->TVFelder->visualItemRect(node) : QRect();
    }
    // Reads through Tree() and not TVFelder, which is null as long as the page has not been shown;
    // some tests call this without showing it.
    QStringList topNodes() const
    {
        QStringList texts;
        for (int i = 0; i < ov->Tree()->topLevelItemCount(); ++i)
            texts << ov->Tree()->topLevelItem(i)->text(0);
        return texts;
    }
    // Calls the command's method directly and not a QAction, whose trigger does nothing while the
    // action is disabled.
    void undo() { form->AcEditUndoExecute(); }
    void redo() { form->AcEditRedoExecute(); }
    // Index 0 is the bottom layer: a new layer "Ebene 1" above "Standard" gives {"Standard",
    // "Ebene 1"}.
    static QStringList layerNames()
    {
        QStringList names;
        for (int i = 0; i < AktLayers->Count(); ++i)
            names << AktLayers->GetLayer(i)->Name();
        return names;
    }
    // Answers the layer-delete question: "löschen", or "verschieben" to the named layer.
    void answerDelete(const QString& Target)
    {
        // Target is captured by value because the callback runs later, when the button opens the
        // dialog. It stays installed until a test sets another Answer.
        runner->Answer = [Target](QDialog* Dialog) {
            auto* dialog = qobject_cast<TDlgLayerLoeschen*>(Dialog);
            if (!dialog)
                return -1;
            // An empty Target stands for deleting the fields. For moving, the target is picked in
            // the list by its text; findText gives -1 for a name the dialog does not offer, which
            // leaves no layer chosen.
            if (Target.isEmpty())
                dialog->RBObjekteLoeschen->setChecked(true);
            else
                dialog->CBLayer->setCurrentIndex(dialog->CBLayer->findText(Target));
            return int(mrOk);
        };
    }
};

// --- Tree

// The tree is made when its page first shows; it then holds what was made before: the fields grouped by kind and
// expanded, the current field's node current, clicks selecting fields.
TEST_F(OverviewTest, TheTreeMadeWhenItsPageFirstShowsHoldsWhatCameBefore)
{
    TFeldBasis* a = addField(100, 100);
    TFeldBasis* b = addField(300, 100);
    newLayer();
    TFeldBasis* c = addField(500, 100);
    // The first flag clears the selection before: a call with true and a second one with false
    // leave two fields selected.
    form->ChangeFeld(b, true, true, false);
    // Gives any deferred work its chance, so that the null check below says more than that the
    // tree is late.
    QApplication::processEvents();
    EXPECT_EQ(ov->TVFelder, nullptr) << "not made while its page is hidden";

    ov->PageControl1->SetActivePage(ov->TSFeldInspektor);
    QApplication::processEvents();
    TFeldTree* tree = ov->TVFelder;
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(ov->Tree(), tree);
    // One group although the fields lie on two layers: the grouping goes by kind, not by layer.
    ASSERT_EQ(topNodes(), QStringList{QStringLiteral("Flächen")});
    QTreeWidgetItem* group = tree->topLevelItem(0);
    EXPECT_TRUE(group->isExpanded());
    ASSERT_EQ(group->childCount(), 3);
    // b was selected before the tree existed, so the new tree has to take over the current field
    // and not just wait for the next change.
    EXPECT_EQ(tree->currentItem(), dynamic_cast<TInspektorNode*>(b->InspektorNode()));
    EXPECT_FALSE(group->icon(0).isNull());
    // A node that is not laid out, for instance under a collapsed group, has an empty rectangle.
    // The icons are compared as QImage, which compares pixels, against the picture that the node's
    // own ImageIndex selects.
    for (TFeldBasis* feld : {a, b, c}) {
        auto* node = dynamic_cast<TInspektorNode*>(feld->InspektorNode());
        EXPECT_FALSE(tree->visualItemRect(node).isEmpty());
        EXPECT_EQ(node->icon(0).pixmap(16).toImage(), OverviewPixmap(node->ImageIndex()).toImage());
    }
    EXPECT_TRUE(fwktest::savePng(ov->grab().toImage(), QStringLiteral("overview-tree-first-shown.png")));

    // A click on a node selects its field; a new field joins the group.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, nodeRect(a).center());
    EXPECT_EQ(AktFeld, a);
    addField(700, 100);
    // The group pointer from before is still in use: a new field joins the existing group node and
    // does not rebuild it.
    EXPECT_EQ(group->childCount(), 4);
}

TEST_F(OverviewTest, TreeGroupsFieldsByKindAndFollowsTheSelection)
{
    TFeldBasis* a = addField(100, 100);
    TFeldBasis* b = addField(300, 100);
    EXPECT_EQ(topNodes(), QStringList{QStringLiteral("Flächen")});
    ASSERT_EQ(ov->Tree()->topLevelItem(0)->childCount(), 2);

    form->ChangeFeld(b, true, true, false);
    auto* node = dynamic_cast<TInspektorNode*>(b->InspektorNode());
    ASSERT_NE(node, nullptr);
    // Index 0 is the picture of the selected field: b has it, and a, no longer selected, must have
    // another.
    EXPECT_EQ(node->ImageIndex(), 0);
    EXPECT_EQ(ov->Tree()->currentItem(), node);
    EXPECT_NE(dynamic_cast<TInspektorNode*>(a->InspektorNode())->ImageIndex(), 0);

    // A group node goes with its last field.
    EditHelper->EditDelete();
    // EditDelete works on the selection, so a has to be selected before the second call can remove
    // it. With it the group loses its last field.
    form->ChangeFeld(a, true, true, false);
    EditHelper->EditDelete();
    EXPECT_TRUE(topNodes().isEmpty());
}

// Grouping, ungrouping and undoing it fill the tree anew: each field of the layer keeps one node, and a field that
// goes takes its node along (a second node the refill had given it stayed behind, and painting it read the freed
// group).
TEST_F(OverviewTest, TheTreeKeepsOneNodePerFieldThroughUngroupingAndItsUndo)
{
    // Shown at the start, so that the tree is there through all the refills and can be painted at
    // the end.
    ov->PageControl1->SetActivePage(ov->TSFeldInspektor);
    TFeldBasis* a = addField(100, 100);
    TFeldBasis* b = addField(300, 100);
    addField(500, 100);
    // Compares the fields behind the nodes with the fields of the active layer. Both lists are
    // sorted, so order does not count but duplicates do: three fields with one shown twice give 4
    // entries against 3. Since it looks at one layer, the test has to stay on that layer.
    const auto nodesOk = [&] {
        QList<const void*> shown;
        // The iterator walks nodes at all depths. Nodes without a field in FeldRole, such as those
        // of the kinds, give null and are skipped.
        for (QTreeWidgetItemIterator it(ov->Tree()); *it; ++it)
            if (const void* feld = (*it)->data(0, TInspektorNode::FeldRole).value<void*>())
                shown.append(feld);
        // The pointers are collected for comparison and not dereferenced, so a node left behind by
        // a field that is gone shows up as a mismatch and not as a crash.
        QList<const void*> fields;
        TLayer* layer = AktLayers->AktLayer();
        for (int i = 0; i < layer->Count(); ++i)
            fields.append(layer->GetFeld(i));
        std::sort(shown.begin(), shown.end());
        std::sort(fields.begin(), fields.end());
        return shown == fields;
    };
    form->ChangeFeld(a, true, true, false);
    form->ChangeFeld(b, false, true, false);
    // One action works both ways: it groups the selected fields, and triggered on a selected group
    // it dissolves it.
    QAction* gruppiert = form->Action(QStringLiteral("AcGruppeGruppiert"));
    gruppiert->trigger();
    ASSERT_EQ(AktFeld->FeldType(), ftGruppe);
    EXPECT_TRUE(nodesOk());
    gruppiert->trigger();
    EXPECT_TRUE(nodesOk());
    // Takes back the ungrouping, not the grouping, so the group is the current field again.
    undo();
    ASSERT_EQ(AktFeld->FeldType(), ftGruppe);
    EXPECT_TRUE(nodesOk()) << "the group and its former members each once";
    // Ungroups a group that came from the undo list, where the step above dissolved a freshly made
    // one.
    gruppiert->trigger();
    EXPECT_TRUE(nodesOk()) << "no node of the group left";
    redo();
    undo();
    EXPECT_TRUE(nodesOk());
    // Painting reads every node's field.
    ov->Tree()->grab();
}

TEST_F(OverviewTest, ClicksSelectAcrossLayersAndTheDoubleClickOpens)
{
    TFeldBasis* lower = addField(100, 100);
    TLayer* first = AktLayers->AktLayer();
    TLayer* second = newLayer();
    TFeldBasis* upper = addField(300, 100);
    TFeldBasis* upper2 = addField(500, 100);
    // Makes sure that addField followed the active layer; otherwise the clicks below would not
    // cross layers.
    ASSERT_EQ(upper->Layer(), second);
    ov->show();
    form->ChangeFeld(upper, true, true, false);
    form->ChangeFeld(upper2, false, true, false);
    ASSERT_EQ(EditHelper->SelCount(), 2);

    // Ctrl on a field of another layer while fields are selected: nothing changes.
    const QPoint lowerNode = nodeRect(lower).center();
    // A selection lives within one layer, so Ctrl cannot add lower to the two fields of second.
    // Switching to its layer would also lose the selection being extended; hence the active layer
    // has to stay too.
    QTest::mouseClick(ov->TVFelder->viewport(), Qt::LeftButton, Qt::ControlModifier, lowerNode);
    EXPECT_EQ(AktLayers->AktLayer(), second);
    EXPECT_EQ(EditHelper->SelCount(), 2);
    EXPECT_FALSE(lower->Selected());

    // A plain click activates its layer and selects it alone.
    QTest::mouseClick(ov->TVFelder->viewport(), Qt::LeftButton, {}, nodeRect(lower).center());
    EXPECT_EQ(AktLayers->AktLayer(), first);
    EXPECT_EQ(EditHelper->SelCount(), 1);
    EXPECT_EQ(AktFeld, lower);

    // The double click on the selected node asks to open it.
    QList<bool> edits;
    // Keeps the main window's handler so that the wrapper below can still have it do the
    // selecting.
    const TSelectField main = ov->OnSelectField();
    // Notes whether opening was asked for, but passes false on, so that the request is seen
    // without the main window opening the field.
    ov->SetOnSelectField([&](TFeldBasis* Feld, bool Clear, bool DoEdit) {
        edits << DoEdit;
        main(Feld, Clear, false);
    });
    fwktest::doubleClick(ov->TVFelder->viewport(), nodeRect(lower).center());
    // One request to edit among the calls is enough, since the single clicks within a double click
    // can report selections with DoEdit false.
    EXPECT_TRUE(edits.contains(true));
}

// A layer keeps its selection while another is active. A click on the node of a field it holds selected makes that
// field the only selected one, its node the tree's highlighted one; so does deleting a layer whose fields move to
// a layer holding a selected field.
TEST_F(OverviewTest, AFieldItsLayerHeldSelectedIsHighlightedWhenItsLayerComesBack)
{
    TLayer* first = AktLayers->AktLayer();
    TFeldBasis* held = addField(100, 100);
    TFeldBasis* other = addField(300, 100);
    ov->show();
    nodeRect(held); // the tree's page shown
    // Both conditions are needed: a QTreeWidget can have a current item that is not selected, and
    // selected items that are not current.
    const auto highlighted = [this](TFeldBasis* Feld) {
        auto* node = dynamic_cast<TInspektorNode*>(Feld->InspektorNode());
        return node && node->isSelected() && ov->TVFelder->currentItem() == node;
    };
    struct Case {
        const char* Name;
        QList<TFeldBasis*> Held;
    } const cases[] = {{"the field alone", {held}}, {"with another", {held, other}}};
    // The second case holds two fields, so the click has to bring the selection down from 2 to 1;
    // in the first, the clicked field is already the whole selection of its layer, and the click
    // still has to move the highlight.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AktLayers->ActivateLayer(first);
        form->ChangeFeld(c.Held.first(), true, true, false);
        for (TFeldBasis* feld : c.Held.mid(1))
            form->ChangeFeld(feld, false, true, false);
        ASSERT_EQ(EditHelper->SelCount(), c.Held.size());
        TLayer* second = newLayer();
        TFeldBasis* upper = addField(500, 100);
        form->ChangeFeld(upper, true, true, false);
        // The highlight has to be elsewhere before the click, or finding it on held afterwards
        // would prove nothing.
        ASSERT_TRUE(highlighted(upper));
        QTest::mouseClick(ov->TVFelder->viewport(), Qt::LeftButton, {}, nodeRect(held).center());
        EXPECT_EQ(AktLayers->AktLayer(), first);
        EXPECT_EQ(AktFeld, held);
        EXPECT_EQ(EditHelper->SelCount(), 1);
        EXPECT_FALSE(other->Selected());
        EXPECT_TRUE(highlighted(held));
        EXPECT_FALSE(highlighted(upper));
        // Removes the second layer with its field, so that the next case starts again with first
        // as the one layer.
        AktLayers->ActivateLayer(second);
        answerDelete(QString());
        ov->BtnLayerDel->Click();
    }

    // "Ebene löschen" moving the fields to the layer that holds the field selected.
    AktLayers->ActivateLayer(first);
    // Selects held alone again before its layer goes to the background; this is the selection that
    // has to come back after the deletion.
    form->ChangeFeld(held, true, true, false);
    TLayer* second = newLayer();
    second->SetName(QStringLiteral("Zebra"));
    TFeldBasis* upper = addField(500, 100);
    form->ChangeFeld(upper, true, true, false);
    answerDelete(first->Name());
    ov->BtnLayerDel->Click();
    QApplication::processEvents();
    // The target of the move becomes the active layer. upper now lies on it as well, but the
    // selection that first held wins.
    EXPECT_EQ(AktLayers->AktLayer(), first);
    EXPECT_EQ(AktFeld, held);
    EXPECT_TRUE(highlighted(held));
    EXPECT_FALSE(highlighted(upper));
}

TEST_F(OverviewTest, OtherLayersNodesAreGrey)
{
    TFeldBasis* a = addField(100, 100);
    newLayer();
    // Put on the new layer, which is active; the layer of a stays in the background, and its node
    // is the one drawn.
    addField(300, 100);
    auto* node = dynamic_cast<TInspektorNode*>(a->InspektorNode());
    ASSERT_NE(node, nullptr);
    QStyleOptionViewItem option;
    // Takes palette, font and state from the tree; the rectangle is then replaced by a fixed one
    // that fits the image.
    option.initFrom(ov->Tree());
    option.rect = QRect(0, 0, 200, 20);
    QImage image(200, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Asks the delegate to draw this one row into an image, so the result does not depend on the
    // tree being visible or on where the node lies.
    ov->Tree()->itemDelegate()->paint(&painter, option, ov->Tree()->indexFromItem(node));
    painter.end();
    int darkest = 255;
    // Starts at x = 30 to leave out the icon at the left, which could be darker than the text. The
    // search keeps the darkest pixel: black text would come out near 0 and fail the lower bound,
    // an empty white row would stay at 255 and fail the upper one.
    for (int x = 30; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    EXPECT_GT(darkest, 90) << "the text of another layer's node is grey";
    EXPECT_LT(darkest, 200) << "the text is drawn";
}

// A disabled layer list draws its rows greyed, pictures too; enabled, they show in colour.
TEST_F(OverviewTest, ADisabledLayerListDrawsItsRowsGrey)
{
    addField(100, 100);
    TLayerFieldList* list = frameOf(AktLayers->AktLayer())->LBFelder;
    ASSERT_NE(list, nullptr);
    // Events run first, so that a change of the enabled state has reached the widget before it is
    // grabbed.
    const auto coloured = [list] {
        QApplication::processEvents();
        return fwktest::countMatching(list->viewport()->grab().toImage(), fwktest::colourful);
    };
    // Shows that there is colour to lose; without it, the zero for the disabled list would also be
    // met by an empty one.
    EXPECT_GT(coloured(), 10);
    list->setEnabled(false);
    EXPECT_EQ(coloured(), 0);
    list->setEnabled(true);
}

// --- Layer buttons

TEST_F(OverviewTest, LayerButtonsFollowTheActiveLayer)
{
    // With a single layer there is nothing that could stay, so deleting is off.
    EXPECT_FALSE(ov->BtnLayerDel->isEnabled());
    TLayer* top = newLayer();
    EXPECT_EQ(top->Name(), QStringLiteral("Ebene 1"));
    EXPECT_TRUE(ov->BtnLayerDel->isEnabled());
    // A new layer goes on top, so nothing is above it to move past, while the first layer lies
    // below.
    EXPECT_FALSE(ov->BtnLayerUp->isEnabled());
    EXPECT_FALSE(ov->BtnLayerTop->isEnabled());
    EXPECT_TRUE(ov->BtnLayerDown->isEnabled());
    EXPECT_TRUE(ov->BtnLayerBottom->isEnabled());
    // "Ebene 2" fills the gap a deleted one left.
    newLayer();
    TLayer* third = newLayer();
    EXPECT_EQ(third->Name(), QStringLiteral("Ebene 3"));
    AktLayers->ActivateLayer(AktLayers->Find(QStringLiteral("Ebene 2")));
    answerDelete(QString());
    ov->BtnLayerDel->Click();
    // The remaining layers keep their names; there is no renumbering.
    EXPECT_EQ(layerNames(), (QStringList{"Standard", "Ebene 1", "Ebene 3"}));
    // The new name takes the lowest free number: 1 and 3 are in use, so it is 2 and not 4.
    EXPECT_EQ(newLayer()->Name(), QStringLiteral("Ebene 2"));
}

TEST_F(OverviewTest, EveryLayerCommandIsOneUndoStep)
{
    TLayer* standard = AktLayers->AktLayer();
    newLayer();
    EXPECT_EQ(UndoRedo->UndoCount(), 1);
    undo();
    EXPECT_EQ(layerNames(), QStringList{"Standard"});
    EXPECT_EQ(AktLayers->AktLayer(), standard);
    redo();
    EXPECT_EQ(layerNames(), (QStringList{"Standard", "Ebene 1"}));
    // Looked up by name, since the pointer to the layer made before the undo need not be the one
    // the redo brings back. The redo also has to make it active again.
    EXPECT_EQ(AktLayers->AktLayer(), AktLayers->Find(QStringLiteral("Ebene 1")));

    UndoRedo->Clear();
    // Moves the active "Ebene 1" from index 1 to 0; the step up after it takes it back to 1. Two
    // buttons, two steps, each undone by itself.
    ov->BtnLayerBottom->Click();
    EXPECT_EQ(layerNames(), (QStringList{"Ebene 1", "Standard"}));
    ov->BtnLayerUp->Click();
    EXPECT_EQ(layerNames(), (QStringList{"Standard", "Ebene 1"}));
    EXPECT_EQ(UndoRedo->UndoCount(), 2);
    undo();
    EXPECT_EQ(layerNames(), (QStringList{"Ebene 1", "Standard"}));
    undo();
    EXPECT_EQ(layerNames(), (QStringList{"Standard", "Ebene 1"}));
    redo();
    EXPECT_EQ(layerNames(), (QStringList{"Ebene 1", "Standard"}));
    // The frames follow the order: the top layer's frame first.
    EXPECT_LT(frameOf(AktLayers->GetLayer(1))->y(), frameOf(AktLayers->GetLayer(0))->y());

    // Duplicating records nothing.
    UndoRedo->Clear();
    addField(100, 100);
    // Read after addField, which can record a step of its own, so that the comparison covers the
    // duplicating alone.
    const int before = UndoRedo->UndoCount();
    ov->BtnLayerDup->Click();
    EXPECT_EQ(UndoRedo->UndoCount(), before);
    EXPECT_EQ(AktLayers->AktLayer()->Count(), 1);
}

TEST_F(OverviewTest, RenamingToAnExistingNameAsksAgain)
{
    newLayer();
    // "standard" in lower case collides with the layer "Standard": names are compared without
    // regard to case.
    QStringList offered{QStringLiteral("standard"), QStringLiteral("Blumen")};
    // offered is captured by reference, so the same callback serves the second half of the test
    // once the list is filled again.
    runner->Answer = [&](QDialog* Dialog) {
        if (auto* query = qobject_cast<TDlgForm*>(Dialog)) {
            // Cancels when the names run out; a name query that kept asking would otherwise call
            // takeFirst on an empty list.
            if (offered.isEmpty())
                return int(mrCancel);
            query->Edit()->setText(offered.takeFirst());
            return int(mrOk);
        }
        // The message about the duplicate name is not a TDlgForm; -1 leaves its answer to
        // runner->Result.
        return -1;
    };
    ov->BtnLayerEditClick();
    // "standard" is refused with the message, and the query comes back for "Blumen". The message
    // is the second entry, so its text is Texts[1].
    EXPECT_EQ(runner->Titles, (QStringList{"Ebenenname ändern", "Doppelter Name!", "Ebenenname ändern"}));
    EXPECT_TRUE(runner->Texts[1].contains(QStringLiteral("\"standard\""))) << runner->Texts[1].toStdString();
    EXPECT_EQ(AktLayers->AktLayer()->Name(), QStringLiteral("Blumen"));
    EXPECT_EQ(frameOf(AktLayers->AktLayer())->TxtName->text(), QStringLiteral("Blumen"));
    EXPECT_TRUE(UndoRedo->GetUndoText().endsWith(QStringLiteral("Name geändert")));
    undo();
    EXPECT_EQ(AktLayers->AktLayer()->Name(), QStringLiteral("Ebene 1"));

    // Cancel in the duplicate message keeps the name and records nothing.
    UndoRedo->Clear();
    runner->Titles.clear();
    offered = {QStringLiteral("Standard")};
    // Now the duplicate message is answered with Cancel, which ends the renaming: no second query
    // appears in the titles.
    runner->Result = mrCancel;
    ov->BtnLayerEditClick();
    EXPECT_EQ(runner->Titles, (QStringList{"Ebenenname ändern", "Doppelter Name!"}));
    EXPECT_EQ(AktLayers->AktLayer()->Name(), QStringLiteral("Ebene 1"));
    EXPECT_EQ(UndoRedo->UndoCount(), 0);
}

// --- Delete question

TEST_F(OverviewTest, DeletingALayerMovesOrDeletesItsFields)
{
    TLayer* standard = AktLayers->AktLayer();
    TFeldBasis* own = addField(100, 100);
    TLayer* zebra = newLayer();
    zebra->SetName(QStringLiteral("Zebra"));
    TLayer* apfel = newLayer();
    apfel->SetName(QStringLiteral("Apfel"));
    AktLayers->ActivateLayer(zebra);
    // Added while zebra is active, between the two others: the layers are Standard, Zebra, Apfel
    // from bottom to top, so the same layer has a target below and one above.
    QList<TFeldBasis*> moved{addField(100, 300), addField(300, 300), addField(500, 300)};

    QString text;
    QStringList choices;
    runner->Answer = [&](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgLayerLoeschen*>(Dialog);
        if (!dialog)
            return -1;
        // Text and choices are copied while the dialog is open, for checking after the click has
        // returned.
        text = dialog->FLText->text();
        for (int i = 0; i < dialog->CBLayer->count(); ++i)
            choices << dialog->CBLayer->itemText(i);
        dialog->adjustSize();
        savePng(*dialog, QStringLiteral("layer-delete-dialog.png"));
        dialog->CBLayer->setCurrentIndex(dialog->CBLayer->findText(QStringLiteral("Standard")));
        return int(mrOk);
    };
    UndoRedo->Clear();
    ov->BtnLayerDel->Click();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Auf der Ebene, die Sie löschen wollen, befinden sich noch 3 Objekte.")));
    // Sorted by name and without the layer to be deleted; in layer order it would be Standard
    // before Apfel.
    EXPECT_EQ(choices, (QStringList{"Apfel", "Standard"}));
    EXPECT_EQ(layerNames(), (QStringList{"Standard", "Apfel"}));
    // The target lies below: the moved fields go on top of its own, in their order.
    ASSERT_EQ(standard->Count(), 4);
    // One field of its own and three moved make 4: own stays at index 0 and the moved ones take 1
    // to 3.
    EXPECT_EQ(standard->GetFeld(0), own);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(standard->GetFeld(i + 1), moved[i]);
    EXPECT_EQ(AktLayers->AktLayer(), standard);
    EXPECT_EQ(UndoRedo->UndoCount(), 1);
    undo();
    EXPECT_EQ(layerNames(), (QStringList{"Standard", "Zebra", "Apfel"}));
    // Zebra is looked up again because the deletion may have ended the object zebra points to.
    // standard was not deleted, so its pointer is still used.
    EXPECT_EQ(AktLayers->Find(QStringLiteral("Zebra"))->Count(), 3);
    EXPECT_EQ(standard->Count(), 1);

    // A target above: the fields go under its own.
    AktLayers->ActivateLayer(AktLayers->Find(QStringLiteral("Zebra")));
    TFeldBasis* top = nullptr;
    AktLayers->ActivateLayer(AktLayers->Find(QStringLiteral("Apfel")));
    top = addField(700, 700);
    AktLayers->ActivateLayer(AktLayers->Find(QStringLiteral("Zebra")));
    answerDelete(QStringLiteral("Apfel"));
    ov->BtnLayerDel->Click();
    TLayer* target = AktLayers->Find(QStringLiteral("Apfel"));
    // Three moved and one own: the fields come from below, so top keeps the last index, 3, which
    // is the frontmost place.
    ASSERT_EQ(target->Count(), 4);
    EXPECT_EQ(target->GetFeld(3), top);
    undo();

    // "löschen" deletes them with the layer.
    AktLayers->ActivateLayer(AktLayers->Find(QStringLiteral("Zebra")));
    // Felder counts across the layers, so the drop by exactly 3 shows that the fields of the other
    // two layers stay.
    const int fields = Felder->Count();
    answerDelete(QString());
    ov->BtnLayerDel->Click();
    EXPECT_EQ(layerNames(), (QStringList{"Standard", "Apfel"}));
    EXPECT_EQ(Felder->Count(), fields - 3);
}

// The fields of a deleted layer leave the selection with it: the commands for selected fields turn off.
TEST_F(OverviewTest, DeletingALayerWithTheSelectedFieldTurnsTheFieldCommandsOff)
{
    TLayer* zebra = newLayer();
    zebra->SetName(QStringLiteral("Zebra"));
    AktLayers->ActivateLayer(zebra);
    TFeldBasis* feld = addField(100, 300);
    form->ChangeFeld(feld, true, true, false);
    // The commands have to be on before, or finding them off after the deletion would say nothing.
    ASSERT_TRUE(form->Action(QStringLiteral("AcEditDelete"))->isEnabled());
    answerDelete(QString());
    ov->BtnLayerDel->Click();
    // Lets pending updates of the actions run before their state is read.
    QApplication::processEvents();
    EXPECT_EQ(AktFeld, nullptr);
    for (const char* name : {"AcEditDelete", "AcEditCut", "AcEditCopy", "AcFelderEigenschaft", "AcAnordnenVorne"})
        EXPECT_FALSE(form->Action(QLatin1String(name))->isEnabled()) << name;
}

// --- Layer frames

TEST_F(OverviewTest, FrameClosesToItsTitleAndReopensAtItsHeightAlsoAfterSaving)
{
    TLayer* standard = AktLayers->AktLayer();
    TFraLayer* frame = frameOf(standard);
    ASSERT_NE(frame, nullptr);
    ov->show();
    QApplication::processEvents();
    QWidget* grip = frame->PnSizing;
    // Taken before the drag and in screen coordinates: the grip moves with the frame's edge, so a
    // position within the grip would shift during the drag.
    const QPointF origin = grip->mapToGlobal(QPointF(5, 2));
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(5, 2));
    // Built by hand, so that it carries both the held button and the fixed screen position. It
    // stands 40 pixels below the press.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 42), origin + QPointF(0, 40), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(grip, &move);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(5, 2));
    // Read from the layer and not from the frame: this is the height that survives closing the
    // frame and saving.
    const int stored = standard->FrameHeight();
    EXPECT_EQ(stored, 200);
    EXPECT_EQ(frame->height(), stored);

    // Closing shrinks the frame but leaves the stored height alone, which is what the second click
    // goes back to.
    frame->BtnOpenClose->Click();
    EXPECT_EQ(frame->height(), TFraLayer::ClosedHeight);
    EXPECT_TRUE(standard->FrameClosed());
    frame->BtnOpenClose->Click();
    EXPECT_EQ(frame->height(), stored);

    // Closed again before saving, so that the file has to bring back two things: the closed state
    // and the height for reopening.
    frame->BtnOpenClose->Click();
    // A pointer compare alone could meet the new frame at the old one's freed address.
    const QPointer<TFraLayer> oldFrame(frame);
    runner->File = path(QStringLiteral("Ebenen.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    // Marks the layout as unchanged, so that opening does not have to deal with unsaved changes.
    LayoutModified = false;
    ASSERT_TRUE(form->OpenLayout(runner->File));
    // The globals now refer to the opened layout. If no layer is active in it, the bottom one is
    // taken.
    TFraLayer* again = frameOf(AktLayers->AktLayer() ? AktLayers->AktLayer() : AktLayers->GetLayer(0));
    ASSERT_NE(again, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(oldFrame.isNull());
    EXPECT_TRUE(again->Closed());
    EXPECT_EQ(again->height(), TFraLayer::ClosedHeight);
    again->BtnOpenClose->Click();
    // The height of 200 comes from the file here, as the frame that was dragged is gone.
    EXPECT_EQ(again->height(), stored);
}

TEST_F(OverviewTest, AFrameOfALayerNotShownGetsItsControlsWhenItsPageShows)
{
    // The start placed the first layer's frame while the window was hidden: it made its controls as it showed.
    TFraLayer* first = frameOf(AktLayers->AktLayer());
    ASSERT_NE(first, nullptr);
    // LBFelder serves as the sign that a frame has made its controls; it is null before that.
    ASSERT_NE(first->LBFelder, nullptr);
    EXPECT_TRUE(first->PnLayer->isVisible());
    EXPECT_TRUE(first->BtnSichtbar->isVisible());
    EXPECT_TRUE(first->LBFelder->isVisible());
    EXPECT_EQ(first->TxtName->Caption(), AktLayers->AktLayer()->Name());
    EXPECT_EQ(first->PnLayer->width(), first->contentsRect().width() - 2); // laid out within the margins
    // QPixmap::save does not create directories, so the output directory has to be there first.
    QDir().mkpath(QStringLiteral(FWK_TEST_OUTPUT_DIR));
    ov->grab().save(QStringLiteral(FWK_TEST_OUTPUT_DIR "/object-overview-after-start.png"));

    // A folded card with three fields and a closed frame on the inside, saved and opened again: the frames are new.
    runner->Kind = kaA4_A5_KlappHoch;
    form->AcDateiNeuExecute();
    ASSERT_EQ(form->Karte()->KartenArt(), kaA4_A5_KlappHoch);
    ov->show();
    ASSERT_GE(form->Karte()->SeitenAnz(), 2);
    TLayers* inside = form->Karte()->InnenS()->Layers();
    form->SelectPageTab(stSeite2);
    // Turning the page swaps AktLayers for the layers of that page; the fields and the new layer
    // below then go to the inside.
    ASSERT_EQ(AktLayers, inside);
    addField(100, 100);
    addField(300, 100);
    TLayer* second = newLayer();
    second->SetName(QStringLiteral("Blumen"));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(AktLayers->Count(), 2);
    addField(500, 300);
    ASSERT_NE(frameOf(second), nullptr);
    frameOf(second)->SetClosed(true);
    // Back to the front page before saving; after opening, the inside has to be a page that has
    // not been shown yet.
    form->SelectPageTab(stSeite1);
    runner->File = path(QStringLiteral("Klappkarte.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    LayoutModified = false;
    ASSERT_TRUE(form->OpenLayout(runner->File));
    QApplication::processEvents();
    // Fetched anew, because the pointer from before belongs to the card that was replaced.
    inside = form->Karte()->InnenS()->Layers();
    ASSERT_NE(AktLayers, inside);
    ASSERT_EQ(inside->Count(), 2);
    // Told apart by name, so that the test does not depend on the order in which the file lists
    // the layers.
    TLayer* standard =
        inside->GetLayer(0)->Name() == QStringLiteral("Blumen") ? inside->GetLayer(1) : inside->GetLayer(0);
    second = inside->GetLayer(0) == standard ? inside->GetLayer(1) : inside->GetLayer(0);
    for (TLayer* layer : {standard, second}) {
        ASSERT_NE(frameOf(layer), nullptr);
        EXPECT_EQ(frameOf(layer)->LBFelder, nullptr) << "not shown yet, no controls";
    }

    // The user turns to the inside: both frames show with name, rows, buttons and closed state as stored.
    form->SelectPageTab(stSeite2);
    ASSERT_EQ(AktLayers, inside);
    // Frames make their controls as they show, so the show events have to run before the controls
    // are looked at.
    QApplication::processEvents();
    TFraLayer* open = frameOf(standard);
    TFraLayer* closed = frameOf(second);
    ASSERT_NE(open->LBFelder, nullptr);
    ASSERT_NE(closed->LBFelder, nullptr);
    EXPECT_TRUE(open->isVisible());
    EXPECT_TRUE(closed->isVisible());
    EXPECT_EQ(open->TxtName->Caption(), standard->Name());
    EXPECT_EQ(closed->TxtName->Caption(), QStringLiteral("Blumen"));
    // Two fields were put on the first layer and one on "Blumen". The closed frame has its row
    // too; its list is filled but hidden.
    EXPECT_EQ(open->LBFelder->count(), 2);
    EXPECT_TRUE(open->LBFelder->isVisible());
    EXPECT_EQ(closed->LBFelder->count(), 1);
    EXPECT_FALSE(closed->LBFelder->isVisible());
    EXPECT_EQ(closed->height(), TFraLayer::ClosedHeight);
    // The button's picture follows the closed state, here 1 for closed.
    EXPECT_EQ(closed->BtnOpenClose->EnabledIndex(), 1);
    EXPECT_EQ(open->BtnSichtbar->EnabledIndex(), int(ImgSichtbar));
    EXPECT_EQ(open->Active() || closed->Active(), true);
    // The name can be used in the active layer's frame and is disabled in the other, whichever of
    // the two is active after opening.
    EXPECT_EQ(open->TxtName->isEnabled(), open->Active());
    ov->grab().save(QStringLiteral(FWK_TEST_OUTPUT_DIR "/object-overview-inside-page.png"));
    // Opened again by its button, the closed frame shows its row.
    closed->BtnOpenClose->Click();
    EXPECT_TRUE(closed->LBFelder->isVisible());
}

TEST_F(OverviewTest, GripStopsAt80Pixels)
{
    TFraLayer* frame = frameOf(AktLayers->AktLayer());
    ov->show();
    QApplication::processEvents();
    QWidget* grip = frame->PnSizing;
    // The grip moves with the frame's edge: the mouse positions are fixed on the screen.
    const QPointF origin = grip->mapToGlobal(QPointF(5, 2));
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(5, 2));
    // Thirty moves from 0 to -290, far past the limit, so that the frame also has to hold its
    // height while the mouse goes on. Steps of 10 reach the limit gradually, as a real drag would.
    for (int y = 0; y > -300; y -= 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, y), origin + QPointF(0, y), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(grip, &move);
    }
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(5, 2));
    EXPECT_EQ(frame->height(), TFraLayer::MinHeight);
    // The layer's stored height stops at the limit as well, so reopening or loading cannot give a
    // smaller frame.
    EXPECT_EQ(AktLayers->AktLayer()->FrameHeight(), TFraLayer::MinHeight);
}

TEST_F(OverviewTest, PopupMenuFitsTheSelectionAndLayers)
{
    TFeldBasis* a = addField(100, 100);
    addField(300, 100);
    TFraLayer* frame = frameOf(AktLayers->AktLayer());
    // The list shows the frontmost first: select the top item alone.
    frame->LBFelder->setCurrentRow(0);
    // Sets up the menu for the current selection without opening it; a shown popup would wait for
    // input. It has to be called again after the selection or the layers change.
    frame->PreparePopup();
    // Row 0 is the frontmost field, so the two ways up are off and the two ways down are on.
    EXPECT_FALSE(frame->MIGanzOben->isEnabled());
    EXPECT_FALSE(frame->MIEinsOben->isEnabled());
    EXPECT_TRUE(frame->MIEinsUnten->isEnabled());
    EXPECT_TRUE(frame->MIGanzUnten->isEnabled());
    // With one layer there is no other to move or copy to, so the submenus are off and empty.
    EXPECT_FALSE(frame->MIVerschieben->isEnabled());
    EXPECT_TRUE(frame->MIVerschieben->actions().isEmpty());
    EXPECT_FALSE(frame->MIDuplizieren->isEnabled());
    EXPECT_EQ(frame->MILoeschen->text(), QStringLiteral("Objekt löschen"));

    // "Eins nach unten" is one undo step.
    UndoRedo->Clear();
    frame->MIEinsUnten->trigger();
    EXPECT_EQ(UndoRedo->UndoCount(), 1);
    // Brings back the order, so that the last row is a again for the next step.
    undo();

    // "Objekt löschen" reaches the main window's delete command.
    frame->LBFelder->setCurrentRow(frame->LBFelder->count() - 1);
    // a was made first, so it lies at the bottom and is the last row. Choosing the row has to make
    // it the current field, as the delete command works on the selection.
    ASSERT_EQ(AktFeld, a);
    frame->MILoeschen->trigger();
    // The command reaches the main window as a posted event; it has to be delivered before the
    // fields are counted.
    QApplication::sendPostedEvents(form.get());
    EXPECT_EQ(AktLayers->AktLayer()->Count(), 1);
    EXPECT_EQ(AktLayers->AktLayer()->IndexOfFeld(a), -1);

    // With a second layer both submenus list it.
    newLayer();
    addField(500, 100);
    // The new layer has a frame and a menu of its own; the old pointer would still show the first
    // layer's.
    frame = frameOf(AktLayers->AktLayer());
    frame->LBFelder->setCurrentRow(0);
    frame->PreparePopup();
    EXPECT_TRUE(frame->MIVerschieben->isEnabled());
    // The submenu leaves out the layer the frame belongs to: two layers give one entry.
    ASSERT_EQ(frame->MIDuplizieren->actions().size(), 1);
    EXPECT_EQ(frame->MIDuplizieren->actions()[0]->text(), QStringLiteral("Standard"));
    UndoRedo->Clear();
    frame->MIDuplizieren->actions()[0]->trigger();
    // Standard had one field left after the deletion above; the copy makes 2, and the undo brings
    // it back to 1.
    EXPECT_EQ(AktLayers->Find(QStringLiteral("Standard"))->Count(), 2);
    EXPECT_EQ(UndoRedo->UndoCount(), 1);
    undo();
    EXPECT_EQ(AktLayers->Find(QStringLiteral("Standard"))->Count(), 1);
}

TEST_F(OverviewTest, DroppingOnAnotherLayersListMovesTheFieldsInOneUndoStep)
{
    TLayer* a = AktLayers->AktLayer();
    TFeldBasis* feld = addField(100, 100);
    TLayer* b = newLayer();
    addField(300, 100);
    AktLayers->ActivateLayer(a);
    // Choosing the row selects the field, and the selected fields are what the drop moves.
    frameOf(a)->LBFelder->setCurrentRow(0);
    ASSERT_TRUE(feld->Selected());
    UndoRedo->Clear();

    TLayerFieldList* target = frameOf(b)->LBFelder;
    QMimeData mime;
    // The drag carries no fields, just the address of the source layer as decimal text, which has
    // a meaning within this process alone.
    mime.setData(QLatin1String(LayerFieldsMime), QByteArray::number(quintptr(a)));
    // A drop reaches only the target that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(5, 500), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 500), Qt::MoveAction, &mime, Qt::LeftButton, {});
    // Sent to the viewport, where Qt's item views receive their drag and drop events.
    QApplication::sendEvent(target->viewport(), &drop);
    EXPECT_EQ(feld->Layer(), b);
    EXPECT_EQ(b->Count(), 2);
    EXPECT_EQ(b->GetFeld(0), feld); // below the last item: the bottom of the layer
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(target->count(), 2);
    EXPECT_EQ(UndoRedo->UndoCount(), 1);
    // One undo has to return the same field object to its old layer and refresh the list in that
    // layer's frame, too.
    undo();
    EXPECT_EQ(a->Count(), 1);
    EXPECT_EQ(b->Count(), 1);
    EXPECT_EQ(a->GetFeld(0), feld);
    EXPECT_EQ(frameOf(a)->LBFelder->count(), 1);

    // A drop from a layer that is gone is refused.
    QMimeData stale;
    // No layer has this address, so the number has to be looked up among the existing layers and
    // not followed as a pointer.
    stale.setData(QLatin1String(LayerFieldsMime), QByteArray::number(quintptr(0x1234)));
    QDragEnterEvent enter2(QPoint(5, 5), Qt::MoveAction, &stale, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &enter2);
    QDropEvent drop2(QPointF(5, 5), Qt::MoveAction, &stale, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &drop2);
    EXPECT_EQ(b->Count(), 1);
    // The one step recorded by the first drop was taken back above, so anything but 0 would come
    // from the refused drop.
    EXPECT_EQ(UndoRedo->UndoCount(), 0);
}

TEST_F(OverviewTest, HidingALayerAndUndoingRaisesTheButton)
{
    TLayer* layer = AktLayers->AktLayer();
    TFraLayer* frame = frameOf(layer);
    ov->show();
    QApplication::processEvents();
    QTest::mouseClick(frame->BtnSichtbar, Qt::LeftButton);
    EXPECT_FALSE(layer->Sichtbar());
    // The button is down while the layer is hidden. The undo changes the layer and not the button,
    // so the frame has to follow the layer.
    EXPECT_TRUE(frame->BtnSichtbar->Down());
    EXPECT_TRUE(UndoRedo->GetUndoText().endsWith(QStringLiteral("Sichtbarkeit geändert")));
    undo();
    EXPECT_TRUE(layer->Sichtbar());
    EXPECT_FALSE(frame->BtnSichtbar->Down());
    EXPECT_EQ(frame->BtnSichtbar->EnabledIndex(), int(ImgSichtbar));
}

TEST_F(OverviewTest, SwitchingLayersKeepsEachLayersSelection)
{
    TLayer* a = AktLayers->AktLayer();
    TFeldBasis* a1 = addField(100, 100);
    TFeldBasis* a2 = addField(300, 100);
    form->ChangeFeld(a1, true, true, false);
    form->ChangeFeld(a2, false, true, false);
    TLayer* b = newLayer();
    // A new layer starts with nothing selected, though a still holds its two fields.
    EXPECT_EQ(EditHelper->SelCount(), 0);
    TFeldBasis* b1 = addField(100, 300);
    form->ChangeFeld(b1, true, true, false);
    AktLayers->ActivateLayer(a);
    // SelCount speaks for the active layer: 2 on a, 1 on b, not 3 for both.
    EXPECT_EQ(EditHelper->SelCount(), 2);
    EXPECT_TRUE(a1->Selected() && a2->Selected());
    // b remembers its selection, but while it is in the background its field does not report
    // itself as selected. Going back to b below restores it.
    EXPECT_FALSE(b1->Selected());
    EXPECT_EQ(frameOf(a)->LBFelder->selectedItems().size(), 2);
    AktLayers->ActivateLayer(b);
    EXPECT_EQ(EditHelper->SelCount(), 1);
    EXPECT_EQ(AktFeld, b1);
}

// --- Docking

TEST_F(OverviewTest, ClosingTheFloatingWindowDocksItBack)
{
    ov->setFloating(true);
    ASSERT_TRUE(ov->isFloating());
    // close() returns false because the close is refused; the window docks instead of
    // disappearing.
    EXPECT_FALSE(ov->close());
    EXPECT_FALSE(ov->isFloating());
    EXPECT_TRUE(ov->isVisible());
    // Docked, the close is refused as well, so the overview cannot be lost this way.
    EXPECT_FALSE(ov->close());
    EXPECT_TRUE(ov->isVisible());
}

TEST_F(OverviewTest, OverviewPicture)
{
    TLayer* standard = AktLayers->AktLayer();
    addField(100, 100);
    TLayer* blumen = newLayer();
    blumen->SetName(QStringLiteral("Blumen"));
    // Brings the frame up to date with the name set directly on the layer.
    blumen->UpdateFrame();
    TFeldBasis* f1 = addField(200, 200);
    TFeldBasis* f2 = addField(400, 200);
    addField(600, 200);
    TLayer* schrift = newLayer();
    schrift->SetName(QStringLiteral("Schrift"));
    schrift->UpdateFrame();
    addField(300, 500);
    // Puts a closed frame beside open ones in the picture.
    frameOf(standard)->SetClosed(true);
    AktLayers->ActivateLayer(blumen);
    form->ChangeFeld(f1, true, true, false);
    form->ChangeFeld(f2, false, true, false);
    form->resize(fwktest::SmallScreen());
    QApplication::processEvents();
    EXPECT_TRUE(ov->isVisible());
    // Both tabs side by side: the layer panel and the tree.
    ov->PageControl1->SetActivePage(ov->TSEbenen);
    QApplication::processEvents();
    // A page can be grabbed just while it is the active one, so the two pictures are taken one
    // after the other and joined below.
    const QPixmap layers = ov->grab();
    ov->PageControl1->SetActivePage(ov->TSFeldInspektor);
    QApplication::processEvents();
    const QPixmap tree = ov->grab();
    // As wide as both pictures with a gap of 8 pixels, and as high as the taller one; the white
    // fill shows in the gap and below the shorter one.
    QImage both(layers.width() + tree.width() + 8, std::max(layers.height(), tree.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, layers);
    painter.drawPixmap(layers.width() + 8, 0, tree);
    // The painter has to let go of the image before it is saved.
    painter.end();
    QDir().mkpath(QStringLiteral(FWK_TEST_OUTPUT_DIR));
    both.save(QStringLiteral(FWK_TEST_OUTPUT_DIR "/object-overview.png"));
    savePng(*form, QStringLiteral("object-overview-window.png"));
    // The overview lies inside the main window, not in a window of its own beside it.
    EXPECT_EQ(ov->window(), static_cast<QWidget*>(&*form));
    // Turning the tabs and resizing the window leave the two selected fields selected.
    EXPECT_EQ(EditHelper->SelCount(), 2);
}

} // namespace
} // namespace apptest
