// The field dialogs as the main window opens them: the field pop-up's page menu and cloning the selection.
#include "tests/app/app_fixtures.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldbasis.h"
#include "document/undo/undoitems.h"
#include "document/undo/undoredo.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/zentral.h"
#include "properties/dialogs/dlgfeldbasis.h"
#include "properties/dialogs/dlgfeldflaeche.h"
#include "properties/dialogs/dlgklonen.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/pagecontrols.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

namespace apptest {
namespace {

// Drives the real main window through its actions while the fixture's runner answers each dialog
// in place of a user. A test first selects a field, then sets the runner's answer, then triggers
// an action, and reads the outcome from the field list, the undo steps and the titles and texts
// the runner noted. The runner's notes are emptied after the start, so they hold only what the
// test itself caused.
struct FeldDialogsWindowTest : MainWindowTest {
    void SetUp() override
    {
        MainWindowTest::SetUp();
        makeForm();
        start({QStringLiteral("FWK5_Main")});
        runner->Titles.clear();
        runner->Texts.clear();
    }
    // Builds the selection without a mouse. The selection buffer and the global AktFeld are both
    // set before CheckItems runs, so that it sees the finished selection.
    TFeldBasis* selectedArea(float X, float Y)
    {
        TFeldBasis* feld = addField(X, Y);
        feld->SetIstNeu(false);
        feld->CalcWinRect();
        EditHelper->AddSelBuffer(feld, true);
        AktFeld = feld;
        form->CheckItems();
        return feld;
    }
    // Answers the clone dialog with its inputs set, or cancels it.
    void answerKlonen(int Kopien, double AbstandMM, bool Horizontal, int Result = mrOk)
    {
        // Captures by value, since the answer runs long after this method has returned. It stays
        // installed until replaced, so a later clone gets the same inputs.
        runner->Answer = [=](QDialog* Dialog) {
            auto* dlg = qobject_cast<TDlgKlonen*>(Dialog);
            if (!dlg)
                return -1;
            dlg->IIKopien->SetValue(Kopien);
            dlg->FIAbstand->SetValue(AbstandMM);
            (Horizontal ? dlg->RBHorizontal : dlg->RBVertikal)->setChecked(true);
            return Result;
        };
    }
};

TEST_F(FeldDialogsWindowTest, ThePopupsPropertiesMenuListsTheDialogsPagesAndOpensTheOneChosen)
{
    // This state is shared by the whole program; an earlier test could have left another page in
    // it.
    TDlgFeldFlaeche::UnitState().LastPageIndex = 0;
    selectedArea(500, 500);
    auto* menu = form->PMFeld->findChild<QMenu*>(QStringLiteral("MIEigenschaften"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Eigenschaften"));
    EXPECT_FALSE(form->PMFeld->actions().contains(form->Action(QStringLiteral("AcFelderEigenschaft"))));
    // Emitting the signal stands in for opening the pop-up; the entries are read only after it.
    emit form->PMFeld->aboutToShow();
    EXPECT_TRUE(menu->menuAction()->isEnabled());
    const QList<QAction*> items = menu->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("MIEigenDefault"));
    EXPECT_EQ(items[0]->text(), QStringLiteral("Zuletzt ausgwählte &Eigenschaft"));
    EXPECT_EQ(menu->defaultAction(), items[0]);
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    TDlgFeldFlaeche* dlg = TDlgFeldFlaeche::Instance();
    // One entry for the page used last, then one per page, so entry i belongs to page i - 1.
    ASSERT_EQ(items.size(), 1 + dlg->PageControl1->PageCount());
    for (int i = 1; i < items.size(); ++i)
        EXPECT_EQ(QString(items[i]->text()).remove(QLatin1Char('&')), dlg->PageControl1->Page(i - 1)->Caption());

    QList<int> opened;
    runner->Answer = [&](QDialog* Dialog) {
        auto* field = qobject_cast<TDlgFeldBasis*>(Dialog);
        if (!field)
            return -1;
        opened.append(field->ActivePageIndex());
        return int(mrNo);
    };
    // Entry 3 is page 2. The first entry must then open page 2 again, hence the two equal numbers
    // below.
    items[3]->trigger();
    // The page used last, from the first entry.
    emit form->PMFeld->aboutToShow();
    // Fetched from the menu again, because opening it may have replaced the actions held in items.
    menu->actions().first()->trigger();
    EXPECT_EQ(opened, (QList<int>{2, 2}));
    EXPECT_EQ(UndoRedo->UndoCount(), 0);

    // Opening the menu again keeps one set of entries.
    emit form->PMFeld->aboutToShow();
    EXPECT_EQ(menu->actions().size(), items.size());
}

TEST_F(FeldDialogsWindowTest, CloningMakesTheCopiesAsOneStepAndTellsWhenARowDidNotFit)
{
    TFeldBasis* feld = selectedArea(500, 500);
    const int before = form->FelderList()->Count();
    UndoRedo->Clear();

    // Cancelled: nothing.
    answerKlonen(3, 5.0, true, mrCancel);
    form->Action(QStringLiteral("AcEditClone"))->trigger();
    EXPECT_EQ(form->FelderList()->Count(), before);
    EXPECT_EQ(UndoRedo->UndoCount(), 0);

    // Three copies 5 mm apart to the right: one step "klonen" that takes all three back.
    LayoutModified = false;
    answerKlonen(3, 5.0, true);
    form->Action(QStringLiteral("AcEditClone"))->trigger();
    ASSERT_EQ(form->FelderList()->Count(), before + 3);
    EXPECT_EQ(undoTexts(), QStringList{QStringLiteral("klonen")});
    EXPECT_TRUE(LayoutModified);
    EXPECT_TRUE(runner->Titles.contains(QStringLiteral("Klonen ...")));
    EXPECT_FALSE(runner->Titles.contains(QStringLiteral("Hinweis zum Klonen:")));
    float lastX = feld->PosX();
    // The copies are expected at the end of the list, behind the fields that were there before.
    for (int i = before; i < before + 3; ++i) {
        TFeldBasis* copy = form->FelderList()->GetFeld(i);
        // Positions count in tenths of a millimetre, so 5 mm is 50. Each copy starts that far
        // behind the right edge of the one before: with a width of 300 the three would stand at
        // 850, 1200 and 1550.
        EXPECT_FLOAT_EQ(copy->PosX(), lastX + feld->Width() + 50);
        EXPECT_FLOAT_EQ(copy->PosY(), feld->PosY());
        lastX = copy->PosX();
    }
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_EQ(form->FelderList()->Count(), before);

    // Nine copies downwards from near the bottom: fewer fit, and the note says how many were made.
    TFeldBasis* unten = selectedArea(500, 2500);
    UndoRedo->Clear();
    runner->Titles.clear();
    runner->Texts.clear();
    answerKlonen(9, 0.0, false);
    form->Action(QStringLiteral("AcEditClone"))->trigger();
    // The field just added is not a copy, so it is taken off along with those counted earlier.
    const int made = form->FelderList()->Count() - (before + 1);
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 9);
    EXPECT_EQ(undoTexts(), QStringList{QStringLiteral("klonen")});
    // Title 0 is the clone dialog and title 1 the note after it; value() gives an empty string
    // when no note came.
    ASSERT_EQ(runner->Titles.value(1), QStringLiteral("Hinweis zum Klonen:"));
    EXPECT_TRUE(runner->Texts.value(1).startsWith(QStringLiteral("Es wurden nur %1 Kopien erstellt,").arg(made)))
        << runner->Texts.value(1).toStdString();
    EXPECT_NE(unten, nullptr);

    // Two fields selected: the note speaks of the group.
    TFeldBasis* zweites = addField(1500, 2500);
    zweites->SetIstNeu(false);
    EditHelper->AddSelBuffer(unten, true);
    EditHelper->AddSelBuffer(zweites, false);
    runner->Titles.clear();
    runner->Texts.clear();
    // The answer from the last run still applies: nine copies, no gap, downwards.
    form->Action(QStringLiteral("AcEditClone"))->trigger();
    ASSERT_EQ(runner->Titles.value(1), QStringLiteral("Hinweis zum Klonen:"));
    EXPECT_TRUE(runner->Texts.value(1).startsWith(QStringLiteral("Es wurden von mind. einem Feld der")))
        << runner->Texts.value(1).toStdString();
    // The undo list was not cleared in between: one step from the single field's run, one from
    // this run for both fields together.
    EXPECT_EQ(undoTexts(), (QStringList{QStringLiteral("klonen"), QStringLiteral("klonen")}));
}

} // namespace
} // namespace apptest
