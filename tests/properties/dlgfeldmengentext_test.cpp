// The rich-text field dialog: one step per accepted change, nothing on discard, the editor re-wrapped to every new
// inner width, a close that does not ask the number inputs, and a reset that returns a new field to its text.
#include "tests/properties/dlgfeld_fixtures.h"

#include "editors/fill/frafuellung3.h"
#include "fields/text/feldmengentext.h"
#include "properties/dialogs/dlgfeldmengentext.h"
#include "properties/dialogs/felddialogs.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjmengentext.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "text/richtext/myrichedit.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"

#include <QTest>

#include <cmath>

namespace {

using namespace dlgfeldtest;

// Drives the rich-text field dialog with real key input and button clicks while Execute runs, and
// checks the field afterwards. The handler given to on sees the field change live, which is how
// the width test can compare the editor with the field before anything is accepted. Each test's
// handler leaves the dialog closed, and results needed later are kept in locals of the test. SetUp
// clears the state kept per dialog class so that tests do not influence each other through it.
struct RichTextDialogTest : DlgFeldTest {
    void SetUp() override
    {
        DlgFeldTest::SetUp();
        forget(TDlgFeldMengenText::UnitState());
    }
    // A field whose inner width is InnerWidth tenths of a millimetre.
    TFeldMengenText* richText(float InnerWidth = 500)
    {
        auto* feld = existing(listed(new TFeldMengenText(bereich(0), &window, 0, 0)));
        feld->SetMengenText(QByteArray(DefaultMengenText));
        // Keeps the difference between outer and inner width. With an outer width of 540 and an
        // inner one of 520, asking for 500 sets the outer width to 520.
        feld->SetWidth(feld->Width() + InnerWidth - feld->InnerWidth());
        return feld;
    }
    void on(std::function<void(TDlgFeldMengenText&)> Act)
    {
        dialogs.OnDialog = [Act](TDlgFeldBasis& D) { Act(static_cast<TDlgFeldMengenText&>(D)); };
    }
    static int editorWidthFor(const TFeldMengenText* Feld)
    {
        // Tenths of a millimetre become whole millimetres, then pixels at 96 per inch, rounded up.
        // An inner width of 500 gives 50 mm, 188.98 pixels and so 189.
        return int(std::ceil(std::nearbyint(Feld->InnerWidth() / 10.0) * 96 / 25.4));
    }
};

TEST_F(RichTextDialogTest, ChangeAcceptedIsOneStepDiscardLeavesTheRecord)
{
    TFeldMengenText* feld = richText();
    const QByteArray before = record(feld);
    on([](TDlgFeldMengenText& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Mengentextes:"));
        EXPECT_EQ(
            tabCaptions(d),
            (QStringList{QStringLiteral("Text"), QStringLiteral("Rahmen + Füllung"), QStringLiteral("Objektschatten"),
                         QStringLiteral("Lage + Größe des Objektes"), QStringLiteral("Einrastpunkt")}));
        d.FraObjMengentext->REText->setFocus();
        // Moves to the end first, so the typed letters follow the default text instead of landing
        // wherever the cursor stood.
        d.FraObjMengentext->REText->moveCursor(QTextCursor::End);
        QTest::keyClicks(d.FraObjMengentext->REText, QStringLiteral("xyz"));
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldMengenText::Execute(feld, &window, 0));
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);

    on([](TDlgFeldMengenText& d) {
        d.FraObjMengentext->REText->setFocus();
        d.FraObjMengentext->REText->moveCursor(QTextCursor::End);
        QTest::keyClicks(d.FraObjMengentext->REText, QStringLiteral("xyz"));
        // A text edit and a shadow edit come from different pages but must end up in the same undo
        // step.
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldMengenText::Execute(feld, &window, 0));
    EXPECT_NE(record(feld), before);
    EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

TEST_F(RichTextDialogTest, WidthAndDistanceChangesRewrapTheEditor)
{
    TFeldMengenText* feld = richText(500);
    on([&](TDlgFeldMengenText& d) {
        EXPECT_EQ(d.FraObjMengentext->REText->ClientWidth(), 189);
        // The inputs take millimetres while the field counts in tenths, hence the division. Adding
        // 30 mm brings the inner width from 50 to 80 mm, or 302.36 pixels, rounded up to 303.
        typeValue(d.FraLageGroesse->FIWidth, feld->Width() / 10.0 + 30.0, 1);
        EXPECT_EQ(d.FraObjMengentext->REText->ClientWidth(), editorWidthFor(feld));
        // The fixed number stands beside the computed one because the helper reads the field
        // itself: had the field kept its old width, both sides of the line above could still agree
        // at 189.
        EXPECT_EQ(d.FraObjMengentext->REText->ClientWidth(), 303);
        const int wide = d.FraObjMengentext->REText->ClientWidth();
        // A larger distance takes room from the inside while the outer width stays, so the editor
        // has to become narrower than before.
        typeValue(d.FraLageGroesse->FIAbstand, feld->Abstand() / 10.0 + 10.0, 1);
        EXPECT_EQ(d.FraObjMengentext->REText->ClientWidth(), editorWidthFor(feld));
        EXPECT_LT(d.FraObjMengentext->REText->ClientWidth(), wide);
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    TDlgFeldMengenText::Execute(feld, &window, 3);
}

TEST_F(RichTextDialogTest, UebernehmenClosesWhileANumberInputHoldsAnOutOfRangeText)
{
    TFeldMengenText* feld = richText();
    // Starts as true so that a handler that never ran counts as a failure.
    bool stayed = true;
    on([&](TDlgFeldMengenText& d) {
        // Gives the dialog a valid change to accept, independent of the text typed into the width
        // input below.
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        TFloatInput* input = d.FraLageGroesse->FIWidth;
        typeText(input, QStringLiteral("9999"));
        // The focus stays in the input while the button is triggered by its own Click, so the
        // unfinished text is still being edited at the moment of acceptance.
        input->Edit()->setFocus();
        QApplication::processEvents();
        d.FraDlgButtons->BtnUebernehmen->Click();
        QApplication::processEvents();
        stayed = d.isVisible();
        // If the dialog refused to close, it is discarded here so that Execute can return and the
        // expectations below report the failure.
        if (stayed)
            click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_TRUE(TDlgFeldMengenText::Execute(feld, &window, 3));
    EXPECT_FALSE(stayed);
    EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
}

TEST_F(RichTextDialogTest, ResetOnANewFieldReturnsToTheTextWithTheFocusInTheEditor)
{
    TFeldMengenText* feld = richText();
    // The new flag is set after richText has prepared the field, since this test is about how a
    // reset treats a new field.
    feld->SetIstNeu(true);
    int opened = -1;
    int afterReset = -1;
    bool editorFocused = false;
    on([&](TDlgFeldMengenText& d) {
        opened = d.ActivePageIndex();
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        click(d.FraDlgButtons->BtnReset);
        // Lets pending events run before page and focus are read, so that a focus change still in
        // the queue is counted.
        QApplication::processEvents();
        afterReset = d.ActivePageIndex();
        editorFocused = d.FraObjMengentext->REText->hasFocus();
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    TDlgFeldMengenText::Execute(feld, &window, 2);
    // The requested page is the one shown, also for a new field.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(afterReset, 0);
    EXPECT_TRUE(editorFocused);
}

TEST_F(RichTextDialogTest, HelpFollowsTheUserNotThePageItOpensOn)
{
    // Removes a dialog left from an earlier test, so the next Execute starts without previous page
    // changes. Deleting a null pointer does nothing in C++.
    delete TDlgFeldMengenText::Instance();
    TFeldMengenText* feld = richText();
    on([&](TDlgFeldMengenText& d) {
        click(d.FraDlgButtons->BtnHilfe);
        // Switches through the tab bar as a user would. The first help click, on the page the
        // dialog opened on, is expected to give 259, and the one after this switch gives 88.
        d.PageControl1->TabBar()->setCurrentIndex(1);
        click(d.FraDlgButtons->BtnHilfe);
        d.close();
    });
    TDlgFeldMengenText::Execute(feld, &window, 2);
    EXPECT_EQ(help.Contexts, (QList<int>{259, 88}));
}

TEST_F(RichTextDialogTest, OpenedThroughTheFieldTypeAndPicturesOfEveryPage)
{
    TFeldMengenText* feld = richText();
    EXPECT_TRUE(HasFeldDialog(feld));
    // Takes the base type because the dialog is chosen by the field's type. The page index goes
    // into the file name, so the pictures do not overwrite each other.
    dialogs.OnDialog = [](TDlgFeldBasis& d) {
        for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
            d.SetActivePageIndex(i);
            savePicture(&d, QStringLiteral("dlgfeldmengentext-%1.png").arg(i));
        }
        d.close();
    };
    ExecuteFeldDialog(feld, &window, 0);
    EXPECT_EQ(dialogs.Opened.value(0), QStringLiteral("DlgFeldMengenText"));
}

} // namespace
