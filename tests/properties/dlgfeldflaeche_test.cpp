// The field-dialog protocol on the area dialog: snapshot and undo step, "Zuweisen" and "Zurücksetzen", the close
// check, the automatic update, the remembered page and position, the page menus and the corner buttons.
#include "tests/properties/dlgfeld_fixtures.h"

#include "editors/fill/frafuellung3.h"
#include "fills/lines/lineinfo.h"
#include "fills/lines/multilines.h"
#include "properties/dialogs/dlgfeldflaeche.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/frarahmen3.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "tests/common/window_input.h"

#include <QApplication>
#include <QMenu>

namespace {

using namespace dlgfeldtest;

// Drives the one shared area dialog through its real entry point. run() stores the test's action
// in the runner, Execute shows the dialog, the runner calls the action while it is visible and
// turns the way it was closed into a result. The effects are then read outside the dialog: the
// field's record, the undo steps, the collected messages and the window's repaint counter.
struct AreaDialogTest : DlgFeldTest {
    void SetUp() override
    {
        // The base goes first: it installs the runner and the help service and switches the
        // automatic update on. The page and place live in static state that outlasts a test, so
        // they are cleared here; otherwise a test would open on the page the previous one left.
        DlgFeldTest::SetUp();
        forget(TDlgFeldFlaeche::UnitState());
    }
    TDlgFeldFlaeche& dlg() { return *TDlgFeldFlaeche::Instance(); }
    // Returns what Execute returns: true after accepting, false after discarding or closing.
    // PageIndex -1 opens the remembered page, 0 or more opens that page whatever was remembered.
    bool run(TFeldFlaeche* Feld, std::function<void(TDlgFeldFlaeche&)> Act, int PageIndex = -1)
    {
        // The runner knows only the base class. The cast holds because the Execute call below
        // opens an area dialog and no other field dialog.
        dialogs.OnDialog = [Act](TDlgFeldBasis& D) { Act(static_cast<TDlgFeldFlaeche&>(D)); };
        return TDlgFeldFlaeche::Execute(Feld, &window, PageIndex);
    }
    // A visible change of the drawing: the fill switched.
    static void changeFill(TDlgFeldFlaeche& D) { D.FraRahmenFuellung->FraFuellung->CPFuellung->CheckBox()->click(); }
    // A fresh field shows entry 0, so choosing entry 2 is a real change. Called again while 2 is
    // still selected, it would change nothing.
    static void changeShadow(TDlgFeldFlaeche& D) { D.FraSchatten->CBSchattenArt->setCurrentIndex(2); }
};

// With nothing changed, closing asks no question, adds no undo step and leaves the record byte for
// byte as it was.
TEST_F(AreaDialogTest, ExistingFieldOpenedAndClosedUnchanged)
{
    TFeldFlaeche* feld = area();
    const QByteArray before = record(feld);
    // Starts as false and is checked after the run, so the test also fails if the dialog was never
    // shown.
    bool disabled = false;
    const bool accepted = run(feld, [&](TDlgFeldFlaeche& d) {
        disabled = !d.FraDlgButtons->BtnUebernehmen->isEnabled() && !d.FraDlgButtons->BtnZuweisen->isEnabled()
                   && !d.FraDlgButtons->BtnReset->isEnabled();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften der Fläche"));
        EXPECT_EQ(tabCaptions(d),
                  (QStringList{QStringLiteral("Rahmen + Füllung"), QStringLiteral("Objektschatten"),
                               QStringLiteral("Lage + Größe der Fläche"), QStringLiteral("Einrastpunkt")}));
        d.close();
    });
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_EQ(record(feld), before);
    EXPECT_FALSE(LayoutModified);
}

// A new field can be accepted without any edit, because adding it is itself the change. Discarding
// leaves it marked as new and writes no step, which lets the second run start with the same field.
TEST_F(AreaDialogTest, NewFieldAcceptedAtOnceOrDiscarded)
{
    TFeldFlaeche* feld = area();
    feld->SetIstNeu(true);
    EXPECT_FALSE(run(feld, [](TDlgFeldFlaeche& d) {
        EXPECT_TRUE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        click(d.FraDlgButtons->BtnVerwerfen);
    }));
    EXPECT_TRUE(feld->IstNeu());
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    EXPECT_TRUE(run(feld, [](TDlgFeldFlaeche& d) { click(d.FraDlgButtons->BtnUebernehmen); }));
    EXPECT_FALSE(feld->IstNeu());
    EXPECT_EQ(steps(), QStringList{QStringLiteral("neu")});
    EXPECT_TRUE(LayoutModified);
    // The step holds a clone: undoing it takes the field away.
    undoOnce();
    // listedNow() only compares pointers and never looks into the field, so it can be asked after
    // the undo has taken the field out.
    EXPECT_FALSE(listedNow(feld));
}

// Edits reach the field while the dialog is open, so discarding has to write the old state back.
// Two edits accepted together give one step, and a single undo brings back the first record.
TEST_F(AreaDialogTest, ChangeAcceptedIsOneStepAndDiscardRestoresTheRecord)
{
    TFeldFlaeche* feld = area();
    const QByteArray before = record(feld);
    EXPECT_FALSE(run(feld, [](TDlgFeldFlaeche& d) {
        changeFill(d);
        changeShadow(d);
        click(d.FraDlgButtons->BtnVerwerfen);
    }));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);

    EXPECT_TRUE(run(feld, [](TDlgFeldFlaeche& d) {
        changeFill(d);
        changeShadow(d);
        click(d.FraDlgButtons->BtnUebernehmen);
    }));
    const QByteArray after = record(feld);
    EXPECT_NE(after, before);
    EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

// The field goes from before to assigned (fill, first step), on to a shadow that the reset takes
// back, then to a shadow that is accepted (second step). Two undos walk the same way back: first
// to assigned, then to before.
TEST_F(AreaDialogTest, ZuweisenRecordsItsOwnStepAndResetReturnsToIt)
{
    TFeldFlaeche* feld = area();
    const QByteArray before = record(feld);
    QByteArray assigned;
    EXPECT_TRUE(run(feld, [&](TDlgFeldFlaeche& d) {
        changeFill(d);
        click(d.FraDlgButtons->BtnZuweisen);
        assigned = record(feld);
        // Assigning makes the present state the new starting point, so there is nothing left to
        // accept until the next edit.
        EXPECT_FALSE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        changeShadow(d);
        // The shadow is already in the field although no button was pressed since; this is what
        // the reset has to take back.
        EXPECT_NE(record(feld), assigned);
        click(d.FraDlgButtons->BtnReset);
        EXPECT_EQ(record(feld), assigned);
        EXPECT_FALSE(d.FraDlgButtons->BtnReset->isEnabled());
        // The frames show the assigned state again.
        EXPECT_EQ(d.FraSchatten->CBSchattenArt->currentIndex(), 0);
        // The reset put the combo box back to 0, so choosing entry 2 counts as a change again and
        // gives the accept below something to record.
        changeShadow(d);
        click(d.FraDlgButtons->BtnUebernehmen);
    }));
    EXPECT_NE(assigned, before);
    EXPECT_EQ(steps(), (QStringList{QStringLiteral("geändert"), QStringLiteral("geändert")}));
    undoOnce();
    EXPECT_EQ(record(feld), assigned);
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

TEST_F(AreaDialogTest, ResetWithAnOverlaidLinesInputInHandLeavesTheFieldsOwnLines)
{
    // The frame switched on, an overlaid line's width raised and its input in hand, then "Zurücksetzen": the reset
    // replaces the field's lines and switches the frame off again, which takes the focus from that input; what it
    // still holds must not land in a line the reset threw away, nor in the field's own lines.
    TFeldFlaeche* feld = area();
    // The frame starts switched off, so the click on its check box switches it on and the reset
    // has to switch it off again.
    feld->SetDoOuterFill(false);
    feld->OuterFill()->SetDoMultiLines(true);
    // Switching the overlaid lines on already supplies one line, which is the one whose row is
    // edited below.
    ASSERT_EQ(feld->OuterFill()->MultiLines()->Count(), 1);
    feld->OuterFill()->MultiLines()->Lines(0)->SetRelWidth(0.2f);
    // Taken after the preparation, so it contains the line with width 0.2 and the frame switched
    // off.
    const QByteArray before = record(feld);
    // These start at values that fail. An ASSERT inside the action leaves only the action; the
    // runner then hides the dialog and the checks after the run still take place.
    bool resetEnabled = false;
    int rowsAfterReset = -1;
    bool rowsShowTheFieldsLines = false;
    run(feld, [&](TDlgFeldFlaeche& d) {
        TFraRahmen3* frame = d.FraRahmenFuellung->FraRahmen;
        fwktest::clickThroughWindow(frame->CPRahmen->CheckBox());
        frame->CPCRahmen->SetActivePage(frame->TSMultiLines);
        QApplication::processEvents();
        ASSERT_EQ(frame->RowCount(), 1);
        TIntInput* width = frame->Row(0)->IILineWidth;
        fwktest::clickThroughWindow(width->Edit());
        fwktest::keyThroughWindow(width->Edit(), Qt::Key_Up);
        fwktest::keyThroughWindow(width->Edit(), Qt::Key_Up);
        // The precondition of the whole case: without the focus in this input, the reset would
        // have no pending entry to disturb.
        ASSERT_TRUE(width->Edit()->hasFocus());
        resetEnabled = d.FraDlgButtons->BtnReset->isEnabled();
        fwktest::clickThroughWindow(d.FraDlgButtons->BtnReset);
        QApplication::processEvents();
        rowsAfterReset = frame->RowCount();
        // The counts are compared first, so the loop never asks the field for a line it does not
        // have. It then compares identity, not content: each row must point at the line the field
        // holds now, and the first mismatch ends the loop.
        rowsShowTheFieldsLines = rowsAfterReset == feld->OuterFill()->MultiLines()->Count();
        for (int i = 0; rowsShowTheFieldsLines && i < rowsAfterReset; ++i)
            rowsShowTheFieldsLines = frame->Row(i)->Line() == feld->OuterFill()->MultiLines()->Lines(i);
        // Checked before discarding, since discarding also restores the record and would hide a
        // reset that had left something behind.
        EXPECT_EQ(record(feld), before);
        fwktest::clickThroughWindow(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_TRUE(resetEnabled);
    EXPECT_EQ(rowsAfterReset, 1);
    EXPECT_TRUE(rowsShowTheFieldsLines);
    EXPECT_FLOAT_EQ(feld->OuterFill()->MultiLines()->Lines(0)->RelWidth(), 0.2f);
    EXPECT_EQ(record(feld), before);
}

// Assigning takes the new field into the layout as "neu", so what follows is an ordinary
// "geändert". The first undo returns to the assigned state, the second removes the field.
TEST_F(AreaDialogTest, ZuweisenOnANewFieldThenUndoRemovesIt)
{
    TFeldFlaeche* feld = area();
    feld->SetIstNeu(true);
    QByteArray assigned;
    EXPECT_TRUE(run(feld, [&](TDlgFeldFlaeche& d) {
        changeFill(d);
        click(d.FraDlgButtons->BtnZuweisen);
        assigned = record(feld);
        changeShadow(d);
        click(d.FraDlgButtons->BtnUebernehmen);
    }));
    EXPECT_EQ(steps(), (QStringList{QStringLiteral("neu"), QStringLiteral("geändert")}));
    undoOnce();
    EXPECT_EQ(record(feld), assigned);
    undoOnce();
    EXPECT_FALSE(listedNow(feld));

    // Assigned, then discarded: the field stays, no longer new, in its assigned state.
    TFeldFlaeche* other = area();
    other->SetIstNeu(true);
    EXPECT_FALSE(run(other, [&](TDlgFeldFlaeche& d) {
        changeFill(d);
        click(d.FraDlgButtons->BtnZuweisen);
        assigned = record(other);
        changeShadow(d);
        click(d.FraDlgButtons->BtnVerwerfen);
    }));
    // Discarding goes back only as far as the last assignment, not to the state at opening.
    EXPECT_FALSE(other->IstNeu());
    EXPECT_EQ(record(other), assigned);
}

// The first pass expects a repaint straight from the edit, the second only from the preview
// button. The setting is global and stays off after the last pass; the next SetUp switches it on
// again.
TEST_F(AreaDialogTest, AutomaticUpdateOffRepaintsOnlyOnVorschau)
{
    TFeldFlaeche* feld = area();
    for (const bool autoUpdate : {true, false}) {
        DlgAutoUpdate = autoUpdate;
        run(feld, [&](TDlgFeldFlaeche& d) {
            // Cleared once the dialog is up, so repaints from opening it do not count.
            window.Repaints = 0;
            EXPECT_FALSE(d.FraDlgButtons->BtnVorschau->isEnabled());
            changeFill(d);
            EXPECT_EQ(window.Repaints > 0, autoUpdate);
            EXPECT_EQ(d.FraDlgButtons->BtnVorschau->isEnabled(), !autoUpdate);
            EXPECT_TRUE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
            if (!autoUpdate) {
                click(d.FraDlgButtons->BtnVorschau);
                // Exactly one: the edit itself added none in this pass, so the single repaint
                // comes from the button.
                EXPECT_EQ(window.Repaints, 1);
            }
            click(d.FraDlgButtons->BtnVerwerfen);
        });
    }
}

// Edits that alter the drawing must repaint and enable accepting. The snap point is not drawn, so
// it must enable accepting without a repaint, and its value must still arrive in the field.
TEST_F(AreaDialogTest, OutlineFillAndRotationRepaintSnapPointOnlyEnables)
{
    TFeldFlaeche* feld = area();
    const std::vector<std::pair<const char*, std::function<void(TDlgFeldFlaeche&)>>> changes{
        {"outline", [](TDlgFeldFlaeche& d) { typeValue(d.FraRahmenFuellung->FraRahmen->FIDicke, 0.7, 1); }},
        {"fill", [](TDlgFeldFlaeche& d) { changeFill(d); }},
        {"rotate", [](TDlgFeldFlaeche& d) { d.FraRahmenFuellung->CBMitDrehen->click(); }},
    };
    for (const auto& [name, change] : changes) {
        // The init captures are needed because before C++20 a lambda cannot capture structured
        // bindings by name.
        run(feld, [&, change = change, name = name](TDlgFeldFlaeche& d) {
            // The three controls sit on the first page. The switch comes before the counter is
            // cleared, so it cannot pass for a repaint caused by the edit.
            d.SetActivePageIndex(0);
            window.Repaints = 0;
            change(d);
            EXPECT_GT(window.Repaints, 0) << name;
            EXPECT_TRUE(d.FraDlgButtons->BtnUebernehmen->isEnabled()) << name;
            // Each pass ends by discarding, so the next one starts from the unchanged field.
            click(d.FraDlgButtons->BtnVerwerfen);
        });
    }
    run(feld, [&](TDlgFeldFlaeche& d) {
        window.Repaints = 0;
        d.FraEinrastpunkt->RBRechts->click();
        EXPECT_EQ(window.Repaints, 0);
        EXPECT_TRUE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_EQ(feld->SnapHPos(), shpRight);
}

TEST_F(AreaDialogTest, TitleBarCloseAndEscapeAskWhileThereIsSomethingToLose)
{
    TFeldFlaeche* feld = area();
    const QByteArray before = record(feld);
    // Used up in order: the first close is answered with no and the dialog stays, the second with
    // yes and it goes.
    dialogs.Answers = {mrNo, mrYes};
    EXPECT_FALSE(run(feld, [&](TDlgFeldFlaeche& d) {
        changeFill(d);
        d.close();
        EXPECT_TRUE(d.isVisible());
        // Also guards the first() below, which needs a non-empty list.
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_TRUE(
            dialogs.Messages.first().startsWith(QStringLiteral("Möchten Sie die Änderungen wirklich verwerfen?")));
        d.close();
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_EQ(record(feld), before);

    // Escape discards the same way; Return accepts.
    dialogs.Messages.clear();
    dialogs.Answers = {mrYes};
    EXPECT_FALSE(run(feld, [&](TDlgFeldFlaeche& d) {
        changeFill(d);
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(record(feld), before);
    // No answer is left at this point, and accepting needs none. The single step checked at the
    // end also shows that the two discards before it recorded nothing.
    EXPECT_TRUE(run(feld, [&](TDlgFeldFlaeche& d) {
        changeFill(d);
        QTest::keyClick(&d, Qt::Key_Return);
    }));
    EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
}

// Accepting first has to take over the input that has the focus. If that input refuses its text,
// the dialog stays open and no step is written, although another edit was ready to be accepted.
TEST_F(AreaDialogTest, InvalidFocusedInputBlocksUebernehmen)
{
    TFeldFlaeche* feld = area();
    bool stayed = false;
    // Answers held ready for messages about the refused value; an empty list would make the runner
    // answer no.
    dialogs.Answers = {mrOk, mrOk, mrOk};
    const bool accepted = run(
        feld,
        [&](TDlgFeldFlaeche& d) {
            TFloatInput* input = d.FraLageGroesse->FIWidth;
            typeText(input, QStringLiteral("9999"));
            ASSERT_TRUE(input->Edit()->hasFocus());
            changeFill(d);
            // The focus is put back explicitly after the fill was switched, so the refused text is
            // the one in hand when the button is pressed.
            input->Edit()->setFocus();
            QApplication::processEvents();
            d.FraDlgButtons->BtnUebernehmen->Click();
            QApplication::processEvents();
            // Read before discarding, which closes the dialog in either case.
            stayed = d.isVisible();
            click(d.FraDlgButtons->BtnVerwerfen);
        },
        2);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(undo.UndoCount(), 0);
}

// Three openings of the same dialog: the first sees the cleared state, the second must return to
// page 2 at (120, 80), and the third is given page 3, which wins over the remembered 2.
TEST_F(AreaDialogTest, RemembersItsPageAndPosition)
{
    TFeldFlaeche* feld = area();
    int firstPage = -1;
    run(feld, [&](TDlgFeldFlaeche& d) {
        firstPage = d.ActivePageIndex();
        d.SetActivePageIndex(2);
        d.move(120, 80);
        d.close();
    });
    EXPECT_EQ(firstPage, 0);
    QPoint at;
    int page = -1;
    run(feld, [&](TDlgFeldFlaeche& d) {
        page = d.ActivePageIndex();
        at = d.pos();
        // A close at the left edge forgets the place.
        d.move(0, 80);
        d.close();
    });
    EXPECT_EQ(page, 2);
    EXPECT_EQ(at, QPoint(120, 80));
    // The main window is active again when the next dialog opens.
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    run(
        feld,
        [&](TDlgFeldFlaeche& d) {
            at = d.pos();
            page = d.ActivePageIndex();
            d.close();
        },
        3);
    EXPECT_NE(at.x(), 0);
    EXPECT_EQ(page, 3);
    const QRect main = mainWindow.frameGeometry();
    // With no place remembered, the dialog is centred on the main window. Its left edge plus half
    // its frame width must meet the centre, give or take 2 pixels for rounding. The shared
    // instance still has its size after closing.
    EXPECT_NEAR(at.x() + dlg().frameGeometry().width() / 2, main.center().x(), 2);
}

TEST_F(AreaDialogTest, PageMenuAndTabMenu)
{
    QMenu item;
    QAction* standard = item.addAction(QStringLiteral("Zuletzt ausgwählte &Eigenschaft"));
    standard->setData(-1);
    TDlgFeldFlaeche::FillPagesMenu(&item);
    // Filled a second time on purpose: one standard entry plus four pages must still give 5, not
    // 9, so a refill replaces its own entries and keeps the foreign one.
    TDlgFeldFlaeche::FillPagesMenu(&item);
    const QList<QAction*> actions = item.actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions.at(0), standard);
    QStringList captions;
    for (int i = 1; i < actions.size(); ++i) {
        // The standard entry at position 0 carries -1 and the pages follow from position 1, so
        // entry 3 carries page 2. These are the values Execute takes as its page index.
        EXPECT_EQ(actions.at(i)->data().toInt(), i - 1);
        EXPECT_FALSE(actions.at(i)->icon().isNull());
        captions.append(actions.at(i)->text().remove(QLatin1Char('&')));
    }
    EXPECT_EQ(captions.at(2), QStringLiteral("Lage + Größe der Fläche"));
    // Every entry has a hot key of its own.
    QSet<QChar> keys;
    for (QAction* a : actions) {
        const qsizetype at = a->text().indexOf(QLatin1Char('&'));
        ASSERT_GE(at, 0) << a->text().toStdString();
        // Lower case makes "E" and "e" the same key, as they are for the user. A key used twice
        // collapses in the set, and the sizes below differ.
        keys.insert(a->text().at(at + 1).toLower());
    }
    EXPECT_EQ(keys.size(), actions.size());

    // The tab menu opens pages; a right click on a tab shows it.
    TFeldFlaeche* feld = area();
    run(feld, [&](TDlgFeldFlaeche& d) {
        QList<QAction*> tabs = d.PMTabSheets->actions();
        ASSERT_EQ(tabs.size(), 4);
        tabs.at(3)->trigger();
        EXPECT_EQ(d.ActivePageIndex(), 3);
        EXPECT_EQ(GetHelpContext(&d), 113);
        click(d.FraDlgButtons->BtnHilfe);
        // The help button must hand the service the same number that GetHelpContext gives for the
        // dialog on this page.
        EXPECT_EQ(help.Contexts, QList<int>{113});
        QTabBar* bar = d.PageControl1->TabBar();
        QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(1).center());
        EXPECT_TRUE(d.PMTabSheets->isVisible());
        // Put away before the key is sent, because an open popup menu takes the keyboard.
        d.PMTabSheets->hide();
        // Alt with a page's key opens it.
        QTest::keyClick(&d, Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(d.ActivePageIndex(), 1);
        d.close();
    });
}

// Each click starts from the corner reached before, so every move crosses the work area. The frame
// is measured, not the client area, since the title bar and borders must fit in as well.
TEST_F(AreaDialogTest, CornerButtonsLandFlushWithTheWorkArea)
{
    TFeldFlaeche* feld = area();
    // A task bar at the left and one at the top.
    const QRect area(64, 40, 1600, 1000);
    run(feld, [&](TDlgFeldFlaeche& d) {
        d.FraDlgButtons->WorkArea = [area] { return area; };
        click(d.FraDlgButtons->BtnTopLeft);
        EXPECT_EQ(d.frameGeometry().topLeft(), area.topLeft());
        click(d.FraDlgButtons->BtnButtonRight);
        EXPECT_EQ(d.frameGeometry().bottomRight(), area.bottomRight());
        click(d.FraDlgButtons->BtnTopRight);
        EXPECT_EQ(d.frameGeometry().topRight(), area.topRight());
        click(d.FraDlgButtons->BtnButtomLeft);
        EXPECT_EQ(d.frameGeometry().bottomLeft(), area.bottomLeft());
        // The dialog instance is shared by the tests, so the replaced work area must not stay
        // behind in it.
        d.FraDlgButtons->WorkArea = nullptr;
        d.close();
    });
}

// Checks the hints of the button strip and saves pictures of each page and of the strip in three
// states: unchanged, after an edit, and with the preview button available.
TEST_F(AreaDialogTest, PicturesOfEveryPageAndTheStrip)
{
    TFeldFlaeche* feld = area();
    run(feld, [&](TDlgFeldFlaeche& d) {
        TFraDlgButtons* strip = d.FraDlgButtons;
        EXPECT_EQ(strip->BtnUebernehmen->toolTip(), QStringLiteral("Übernehmen und\nFenster schließen"));
        EXPECT_EQ(strip->BtnVerwerfen->toolTip(), QStringLiteral("Verwerfen und\nFenster schließen"));
        EXPECT_EQ(strip->BtnReset->toolTip(), QStringLiteral("Zurücksetzen"));
        EXPECT_EQ(strip->BtnTopLeft->toolTip(), QStringLiteral("Verschiebt das Fenster\nin die entsprechende Ecke"));
        EXPECT_EQ(strip->BtnVorschau->size(), QSize(30, 30));
        // Discarding and help are never disabled.
        EXPECT_TRUE(strip->BtnVerwerfen->isEnabled());
        EXPECT_TRUE(strip->BtnHilfe->isEnabled());
        savePicture(d.FraDlgButtons, QStringLiteral("dlgbuttons-disabled.png"));
        for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
            d.SetActivePageIndex(i);
            savePicture(&d, QStringLiteral("dlgfeldflaeche-%1.png").arg(i));
        }
        changeFill(d);
        savePicture(d.FraDlgButtons, QStringLiteral("dlgbuttons-enabled.png"));
        DlgAutoUpdate = false;
        // The edit came while the automatic update was still on, so the preview button stayed off.
        // Enabling the strip again makes it take up the changed setting before the picture.
        d.FraDlgButtons->SetEnabled(true);
        savePicture(d.FraDlgButtons, QStringLiteral("dlgbuttons-vorschau.png"));
        click(d.FraDlgButtons->BtnVerwerfen);
    });
}

} // namespace
