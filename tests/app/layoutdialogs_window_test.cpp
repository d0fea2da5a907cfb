// The layout dialogs and the text-rectangle tool as the main window opens them from its commands: what the user
// changed lands in the card, one undo takes it back, and the window stays locked while the tool is shown.
#include "tests/app/app_fixtures.h"

#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fwkedithelper.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/undo/undoredo.h"
#include "drawing/fontinfopersistent.h"
#include "editors/fill/frafuellung3.h"
#include "editors/fraschrift.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/shapes/feldshape.h"
#include "fills/fillinfo.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "properties/dialogs/dlgbereichlayout.h"
#include "properties/dialogs/dlgfuehrungslinien.h"
#include "properties/dialogs/dlggitterlinien.h"
#include "properties/dialogs/dlglayoutseite.h"
#include "properties/dialogs/frmedittextrect.h"
#include "vectorshapes/extpolygons.h"
#include "widgets/buttoncontrols.h"
#include "widgets/numinput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace apptest {
namespace {

// Runs the main window's layout commands as a user would: each test builds a fresh window for one
// card kind, triggers a named action and then compares the card, the undo list and the action
// states. Modal dialogs are handled through runner->Answer, a callback that gets the dialog,
// changes its controls and returns the result to close it with, so it must be set before the
// action is triggered. The text-rectangle tool is not modal: trigger() returns while it is still
// shown, and the test clicks its buttons directly. The tests also read globals such as AktBereich,
// AktFeld and LayoutModified, which are only meaningful once open() has run.
struct LayoutDialogsTest : MainWindowTest {
    // Kind has to be set before start(), where the new card is made. The titles are cleared last,
    // so that a test counts only the dialogs it opens itself. The function returns void because
    // ASSERT_TRUE requires that.
    void open(TKartenArt Kind)
    {
        runner->Kind = Kind;
        makeForm();
        start({QStringLiteral("FWK5_Main")});
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        runner->Titles.clear();
    }
    // Name must belong to an existing action, as the result of Action() is dereferenced at once.
    bool enabled(const char* Name) const { return form->Action(QLatin1String(Name))->isEnabled(); }
};

TEST_F(LayoutDialogsTest, PageDialogFromItsCommandAndOneUndo)
{
    open(kaA4_A5_KlappHoch);
    ASSERT_NE(TabSeite, nullptr);
    ASSERT_TRUE(form->Action(QStringLiteral("AcLayoutSeite"))->isVisible());
    ASSERT_TRUE(enabled("AcLayoutSeite"));
    TKartenSeite* seite = TabSeite;
    // A known starting state: the click on RBFontDefined below has to turn this flag off, and undo
    // has to turn it on again.
    seite->SetUseParentFont(true);
    runner->Answer = [](QDialog* Dialog) {
        auto* dlg = qobject_cast<TDlgLayoutSeite*>(Dialog);
        // The callback may be handed a dialog of another type; -1 marks it as not dealt with here.
        if (!dlg)
            return -1;
        dlg->FraFuellung->FillInfo()->SetBGColor(0xFF00FF00);
        dlg->FraSchrift->RBFontDefined->click();
        return 6;
    };
    // Cleared right before the command, so that a set flag afterwards can only stem from the
    // dialog.
    LayoutModified = false;
    form->Action(QStringLiteral("AcLayoutSeite"))->trigger();
    ASSERT_EQ(runner->Titles.size(), 1);
    EXPECT_EQ(runner->Titles[0], QStringLiteral("Layout der Seite: ") + seite->Name());
    EXPECT_FALSE(seite->UseParentFont());
    EXPECT_TRUE(LayoutModified);
    EXPECT_TRUE(enabled("AcEditUndo"));
    // The dialog changed both fill and font, yet a single undo must already bring the font flag
    // back.
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_TRUE(seite->UseParentFont());
    form->Action(QStringLiteral("AcEditRedo"))->trigger();
    EXPECT_FALSE(seite->UseParentFont());
}

TEST_F(LayoutDialogsTest, AreaDialogCaptionsAndAllPages)
{
    open(kaA4_A5_KlappHoch);
    ASSERT_NE(AktBereich, nullptr);
    TLayoutBereich* bereich = AktBereich;
    TLayoutBereich* inside = form->Karte()->GetBereich(stSeite3);
    ASSERT_NE(inside, nullptr);
    // If both were the same area, the check that the margin reaches other pages would prove
    // nothing.
    ASSERT_NE(inside, bereich);
    const float before = bereich->RandLinks();
    const float insideBefore = inside->RandLinks();
    QString parentText;
    runner->Answer = [&](QDialog* Dialog) {
        auto* dlg = qobject_cast<TDlgBereichLayout*>(Dialog);
        if (!dlg)
            return -1;
        // The caption is read while the dialog is open and kept in a local, to be compared after
        // the command has returned.
        parentText = dlg->FraSchrift->RBFontParent->text();
        // The input counts in units ten times as large as the card's: 22 entered here becomes a
        // RandLinks() of 220.
        dlg->FILinks->SetValue(22);
        dlg->CBAlleSeiten->setChecked(true);
        return 6;
    };
    form->Action(QStringLiteral("AcLayoutBereich"))->trigger();
    ASSERT_EQ(runner->Titles.size(), 1);
    EXPECT_EQ(runner->Titles[0], QStringLiteral("Layout: ") + bereich->Name());
    EXPECT_EQ(parentText, QStringLiteral("wie Außens."));
    EXPECT_FLOAT_EQ(bereich->RandLinks(), 220);
    // "Alle Angaben ..." passed the margins on to the areas of the other pages.
    EXPECT_FLOAT_EQ(inside->RandLinks(), 220);
    // The dialog object is still there after closing, so the tick is taken off again rather than
    // left behind in it.
    TDlgBereichLayout::Instance()->CBAlleSeiten->setChecked(false);
    // One step takes back every area the dialog changed.
    ASSERT_EQ(UndoRedo->GetUndoAction(), uaRegionChanged);
    // Counted after the dialog: the undo must lower it by exactly one while both areas get their
    // old margins back.
    const int steps = UndoRedo->UndoCount();
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_EQ(UndoRedo->UndoCount(), steps - 1);
    EXPECT_FLOAT_EQ(bereich->RandLinks(), before);
    EXPECT_FLOAT_EQ(inside->RandLinks(), insideBefore);
    form->Action(QStringLiteral("AcEditRedo"))->trigger();
    EXPECT_FLOAT_EQ(bereich->RandLinks(), 220);
    EXPECT_FLOAT_EQ(inside->RandLinks(), 220);
}

TEST_F(LayoutDialogsTest, GridAndGuideLineDialogsFromTheirCommands)
{
    open(kaA4_A4_Hochformat);
    ASSERT_TRUE(enabled("AcGitterBearbeiten"));
    ASSERT_TRUE(enabled("AcFLinienBearbeiten"));
    runner->Answer = [](QDialog* Dialog) {
        if (auto* dlg = qobject_cast<TDlgGitterlinien*>(Dialog)) {
            dlg->FIGitterX->SetValue(20);
            // The change handler is called by hand with the input as its sender, so that the
            // dialog's reaction to the new value is sure to run.
            dlg->FIGitterX->OnChangeValue(dlg->FIGitterX);
            dlg->CBSichtbar->setChecked(true);
            return 6;
        }
        return -1;
    };
    LayoutModified = false;
    form->Action(QStringLiteral("AcGitterBearbeiten"))->trigger();
    // Again a factor of ten: 20 in the dialog is 200 in the grid.
    EXPECT_FLOAT_EQ(AktGitter->GitterX, 200);
    EXPECT_TRUE(AktGitter->Sichtbar);
    EXPECT_TRUE(form->Action(QStringLiteral("AcGitterAnzeigen"))->isChecked());
    EXPECT_TRUE(LayoutModified);

    // A field is selected first, so that the empty selection checked after the dialog is the work
    // of the new guide line.
    TFeldBasis* feld = addField(500, 500);
    form->ChangeFeld(feld, true, false, false);
    runner->Answer = [](QDialog* Dialog) {
        auto* dlg = qobject_cast<TDlgFuehrungslinien*>(Dialog);
        if (!dlg)
            return -1;
        dlg->BtnLinieNeu->click();
        dlg->BtnLineYes->click();
        return 6;
    };
    form->Action(QStringLiteral("AcFLinienBearbeiten"))->trigger();
    ASSERT_TRUE(AktFuehrungslinien->HatLinien());
    EXPECT_TRUE(form->Action(QStringLiteral("AcFLinienAnzeigen"))->isChecked());
    // The new line is the active one: no field stays selected beside it.
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_EQ(EditHelper->SelCount(), 0);
    EXPECT_EQ(UndoRedo->GetUndoAction(), uaGuidelinesChanged);
}

TEST_F(LayoutDialogsTest, TextRectangleToolLocksTheWindowUntilItCloses)
{
    open(kaA4_A4_Hochformat);
    auto* shape = new TFeldShape(form->Karte()->GetBereich(stSeite1), form->LWPreview->Preview(), 300, 300);
    shape->SetWidth(600);
    shape->SetHeight(400);
    form->FelderList()->Add(shape);
    // A field goes into the list and into its layer; the test does not delete it afterwards.
    form->FelderList()->AddToLayer(shape);
    EditHelper->ClearSelBuffer();
    form->ChangeFeld(shape, true, false, false);
    // The selection was set from code, so the action's text and enabled state are brought up to
    // date before they are checked.
    form->CheckItems();
    QAction* action = form->Action(QStringLiteral("AcEditTextRect"));
    EXPECT_EQ(action->text(), QStringLiteral("Text-Rechteck bearbeiten"));
    ASSERT_TRUE(action->isEnabled());
    // A copy by value, which later changes to the shape's polygons cannot touch.
    const TGPRectF before = shape->OFPolygons()->TextRect();

    action->trigger();
    TFrmEditTextRect* tool = form->FrmEditTextRect;
    ASSERT_TRUE(tool->isVisible());
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(EditTextRectAktiv);
    EXPECT_EQ(tool->pos(), form->ClientToScreen(QPoint(412, 0)));
    EXPECT_FALSE(form->menuBar()->isEnabled());
    EXPECT_FALSE(form->findChild<QToolBar*>(QStringLiteral("TBLayout"))->isEnabled());
    // Closing the window is refused while the tool is shown.
    QCloseEvent close;
    QApplication::sendEvent(form.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(form->isVisible());
    savePng(*tool, QStringLiteral("frmedittextrect_mainwindow.png"));

    // The rectangle is relative to the field: the full 600 x 400 shape reads as (0, 0, 1, 1). The
    // shape changes at once, while the tool is still open, so discarding has to restore the old
    // rectangle.
    tool->BtnFeldRand->click();
    EXPECT_EQ(shape->OFPolygons()->TextRect(), TGPRectF(0, 0, 1, 1));
    tool->BtnVerwerfen->click();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(shape->OFPolygons()->TextRect(), before);
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(EditTextRectAktiv);
    EXPECT_TRUE(form->menuBar()->isEnabled());
    EXPECT_TRUE(form->findChild<QToolBar*>(QStringLiteral("TBLayout"))->isEnabled());

    // Accepting a change leaves one step.
    action->trigger();
    ASSERT_TRUE(tool->isVisible());
    tool->BtnFeldRand->click();
    tool->BtnUebernehmen->click();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(UndoRedo->GetUndoText().contains(QStringLiteral("Text-Rechteck")), true);
}

} // namespace
} // namespace apptest
