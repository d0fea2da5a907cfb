// The variable-text field dialog: its pages, one "geändert" step that undo takes back, "neu" for a new field, a
// discard that restores the record (typing not yet reported included), a title-bar close that asks nothing, the
// page last shown, and record moves that only repaint.
#include "tests/properties/vartext_fixtures.h"

#include "editors/fraschrift.h"
#include "fields/schatten/feldschatten.h"
#include "properties/dialogs/dlgfeldvartext.h"
#include "properties/dialogs/felddialogs.h"
#include "properties/frames/fraschatten.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"

#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

using namespace vartexttest;

// The tests open the dialog on a field placed by varText() and act on it from a handler that runs
// inside Execute, just as for the other field dialogs.
struct VarTextDialogTest : VarTextTest {
    void SetUp() override
    {
        VarTextTest::SetUp();
        forget(TDlgFeldVarText::UnitState());
        // Several address records are needed so that the navigator has a next one to move to.
        addresses(5);
    }
    void on(std::function<void(TDlgFeldVarText&)> Act)
    {
        // The cast is unchecked: the handler fits only openings of the variable-text dialog.
        dialogs.OnDialog = [Act](TDlgFeldBasis& D) { Act(static_cast<TDlgFeldVarText&>(D)); };
    }
    // Typing at the end of the text.
    static void typeAtEnd(TDlgFeldVarText& D, const QString& Text)
    {
        // Goes to the end with Ctrl+End and sends real key events, so the text passes through the
        // editor, including its delay in reporting. Setting the text directly would bypass what
        // these tests are about.
        TMyFormTextEdit* edit = D.FraObjVarText->TextEdit;
        key(edit, Qt::Key_End, Qt::ControlModifier);
        type(edit, Text);
    }
};

TEST_F(VarTextDialogTest, AChangeAcceptedIsOneStepThatUndoTakesBack)
{
    TFeldVarText* feld = varText();
    const QByteArray before = record(feld);
    on([](TDlgFeldVarText& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Variablen Textes:"));
        EXPECT_EQ(tabCaptions(d),
                  (QStringList{QStringLiteral("Angezeigte Informationen"), QStringLiteral("Schrift"),
                               QStringLiteral("Rahmen + Füllung"), QStringLiteral("Feldschatten"),
                               QStringLiteral("Lage + Größe des Feldes"), QStringLiteral("Einrastpunkt")}));
        // The editor has the focus from the start.
        EXPECT_TRUE(d.FraObjVarText->TextEdit->hasFocus());
        EXPECT_FALSE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        // A change in the text and one in the shadow, on two pages, which have to share one step.
        typeAtEnd(d, QStringLiteral("!"));
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        EXPECT_TRUE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldVarText::Execute(feld, &window, 0));
    // The last key, still held back by the editor, is part of what was accepted.
    EXPECT_EQ(shown(feld), QStringLiteral("Hallo «Name» aus «Ort»!"));
    EXPECT_NE(record(feld), before);
    EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
    EXPECT_TRUE(LayoutModified);
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

TEST_F(VarTextDialogTest, ANewFieldAcceptedIsRecordedNew)
{
    TFeldVarText* feld = varText();
    // Being new is enough to allow accepting, with no change made, as the handler checks first
    // thing. Accepting records "neu" instead of "geändert" and clears the flag, so a later dialog
    // treats the field as existing.
    feld->SetIstNeu(true);
    on([](TDlgFeldVarText& d) {
        EXPECT_TRUE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(ExecuteFeldDialog(feld, &window, 0));
    EXPECT_EQ(steps(), QStringList{QStringLiteral("neu")});
    EXPECT_FALSE(feld->IstNeu());
}

TEST_F(VarTextDialogTest, DiscardRestoresTheRecordAndTheTitleBarAsksNothing)
{
    TFeldVarText* feld = varText();
    const QByteArray before = record(feld);
    // Both rounds use the same field, one closing by the button and one by the title bar. The
    // second round starts from what the first one restored.
    for (const bool titleBar : {false, true}) {
        SCOPED_TRACE(titleBar);
        on([titleBar](TDlgFeldVarText& d) {
            // Selects the whole text first, so that the bold button has something to act on.
            key(d.FraObjVarText->TextEdit, Qt::Key_A, Qt::ControlModifier);
            d.FraObjVarText->TBFett->click();
            d.FraObjVarText->CBVertAusrichtung->setCurrentIndex(1);
            d.FraSchrift->CBUnderline->click();
            d.FraSchatten->CBSchattenArt->setCurrentIndex(1);
            // Typed last: the editor still holds it back when the dialog closes.
            typeAtEnd(d, QStringLiteral("xyz"));
            if (titleBar)
                d.close();
            else
                click(d.FraDlgButtons->BtnVerwerfen);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_FALSE(TDlgFeldVarText::Execute(feld, &window, 0));
        // Gives a report still held back by the editor time to arrive after the dialog is gone. If
        // it reached the field then, the record and the text below would no longer match.
        QTest::qWait(600);
        EXPECT_EQ(record(feld), before);
        EXPECT_EQ(shown(feld), QStringLiteral("Hallo «Name» aus «Ort»"));
        EXPECT_EQ(undo.UndoCount(), 0);
        // Neither way of closing may ask a question, although there are changes to lose.
        EXPECT_TRUE(dialogs.Messages.isEmpty());
    }
}

TEST_F(VarTextDialogTest, PagesOpenWhereAskedAndTheLastOneAgain)
{
    TFeldVarText* feld = varText();
    EXPECT_TRUE(HasFeldDialog(feld));
    QMenu menu;
    menu.addAction(QStringLiteral("Zuletzt ausgwählte &Eigenschaft"));
    EXPECT_TRUE(FillFeldPagesMenu(feld, &menu));
    // The entry added above plus six pages. It shifts the rest by one, so action 4 carries page
    // index 3.
    ASSERT_EQ(menu.actions().size(), 7);
    EXPECT_EQ(menu.actions()[4]->data().toInt(), 3);

    int shown = -1;
    on([&shown](TDlgFeldVarText& d) {
        shown = d.ActivePageIndex();
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    TDlgFeldVarText::Execute(feld, &window, 3);
    EXPECT_EQ(shown, 3);
    // -1 asks for the page shown last, which is remembered even though that opening was discarded.
    // An explicit index, as in the next call, goes before the remembered one.
    TDlgFeldVarText::Execute(feld, &window, -1);
    EXPECT_EQ(shown, 3);
    TDlgFeldVarText::Execute(feld, &window, 0);
    EXPECT_EQ(shown, 0);
}

TEST_F(VarTextDialogTest, RecordMovesRepaintButChangeNothing)
{
    TFeldVarText* feld = varText();
    const QByteArray before = record(feld);
    on([this](TDlgFeldVarText& d) {
        // Moving to the next record and switching the edit mode must cost one repaint each, hence
        // the 2 expected below. Neither touches the field, so accepting stays disabled and the
        // record keeps its bytes.
        const int repaints = window.Repaints;
        d.FraObjVarText->SerNav->TBSDNext->click();
        d.FraObjVarText->SerNav->TBSDEditMode->click();
        EXPECT_EQ(info.FilteredNo(), 1);
        EXPECT_FALSE(info.EditMode());
        EXPECT_EQ(window.Repaints, repaints + 2);
        EXPECT_FALSE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldVarText::Execute(feld, &window, 0));
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(VarTextDialogTest, EveryPagePictured)
{
    TFeldVarText* feld = varText();
    on([](TDlgFeldVarText& d) {
        // Walks through the pages in order and saves one picture of each; nothing about the
        // pictures is checked here.
        for (int page = 0; page < d.PageControl1->PageCount(); ++page) {
            d.SetActivePageIndex(page);
            savePicture(&d, QStringLiteral("vartext-dialog-page%1.png").arg(page));
        }
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    TDlgFeldVarText::Execute(feld, &window, 0);
}

} // namespace
