// Editing in the input grid: moving by keys and mouse, the order of the owner's events, and the cell editors.
#include "tests/widgets/inputgrid_edit_support.h"
#include "tests/widgets/widgets_support.h"
#include "tests/common/double_click.h"
#include "tests/common/wheel_turns.h"
#include "tests/common/window_input.h"

#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace gridedittest;

namespace {

using Strings = std::vector<std::string>;

// Text, fixed text, float, fixed time, fixed float, value: what the arrow keys reach and skip.
const std::vector<TGridColumnType> kNavColumns = {gctEditText, gctFixText,  gctEditFloat,
                                                  gctFixTime,  gctFixFloat, gctEditValue};

// One key press from a start cell. Options are added to those the grid already has, and the
// coordinates read {column, row}.
struct TNavCase {
    const char* Name;
    TInputGridOptions Options;
    bool Wrap;
    int Key;
    Qt::KeyboardModifiers Mods;
    TGridCoord Start;
    TGridCoord Expected;
};

// With this option Tab moves between cells; without it Tab hands the focus to the next widget, as
// WithoutTabsOptionTabLeavesTheGrid checks.
const TInputGridOptions kTabs = igoTabs;

// Columns run from 0 to 5 and rows from 0 to 4. Of the fixed columns the arrows reach only the
// time in column 3, so Right goes 2, 3, 5 and passes the fixed float in 4. Tab from 0 lands on 2,
// past the fixed text in 1.
const TNavCase kNavCases[] = {
    {"Tab skips fixed text", kTabs, false, Qt::Key_Tab, Qt::NoModifier, {0, 0}, {2, 0}},
    {"Shift+Tab back", kTabs, false, Qt::Key_Tab, Qt::ShiftModifier, {2, 0}, {0, 0}},
    {"Tab at the end stays", kTabs, false, Qt::Key_Tab, Qt::NoModifier, {5, 1}, {5, 1}},
    {"Tab at the end appends on tab", kTabs | igoAppendOnTab, false, Qt::Key_Tab, Qt::NoModifier, {5, 1}, {0, 2}},
    {"Right reaches fixed time", kTabs, false, Qt::Key_Right, Qt::NoModifier, {2, 0}, {3, 0}},
    {"Right skips fixed float", kTabs, false, Qt::Key_Right, Qt::NoModifier, {3, 0}, {5, 0}},
    {"Right at the edge stays", kTabs, false, Qt::Key_Right, Qt::NoModifier, {5, 2}, {5, 2}},
    {"Right at the edge wraps", kTabs, true, Qt::Key_Right, Qt::NoModifier, {5, 2}, {0, 2}},
    {"Left at the edge stays", kTabs, false, Qt::Key_Left, Qt::NoModifier, {0, 2}, {0, 2}},
    {"Left from fixed time", kTabs, false, Qt::Key_Left, Qt::NoModifier, {3, 2}, {2, 2}},
    {"Home", kTabs, false, Qt::Key_Home, Qt::NoModifier, {3, 1}, {0, 1}},
    {"End", kTabs, false, Qt::Key_End, Qt::NoModifier, {3, 1}, {5, 1}},
    {"Ctrl+Home", kTabs, false, Qt::Key_Home, Qt::ControlModifier, {5, 3}, {0, 0}},
    {"Ctrl+End", kTabs, false, Qt::Key_End, Qt::ControlModifier, {2, 1}, {5, 4}},
    {"Up at the top stays", kTabs, false, Qt::Key_Up, Qt::NoModifier, {2, 0}, {2, 0}},
    {"Down", kTabs, false, Qt::Key_Down, Qt::NoModifier, {2, 0}, {2, 1}},
    {"PgDn to the last row", kTabs, false, Qt::Key_PageDown, Qt::NoModifier, {0, 0}, {0, 4}},
    {"PgUp to the first row", kTabs, false, Qt::Key_PageUp, Qt::NoModifier, {0, 4}, {0, 0}},
    {"Ctrl+PgUp to the top row", kTabs, false, Qt::Key_PageUp, Qt::ControlModifier, {5, 3}, {5, 0}},
    {"Ctrl+Down only scrolls", kTabs, false, Qt::Key_Down, Qt::ControlModifier, {0, 1}, {0, 1}},
    {"Enter moves nothing", kTabs, false, Qt::Key_Return, Qt::NoModifier, {0, 1}, {0, 1}},
};

class GridNavigation : public ::testing::TestWithParam<TNavCase> {};

} // namespace

TEST_P(GridNavigation, KeyMovesToTheExpectedCell)
{
    const TNavCase& c = GetParam();
    // A new form for each case, so no option, row or open editor carries over from the case
    // before.
    TGridForm form(kNavColumns);
    form.Grid->SetOptions(form.Grid->Options() | c.Options);
    form.Grid->SetWrap(c.Wrap);
    form.Grid->SetRow(c.Start.Y);
    form.Grid->SetCol(c.Start.X);
    // Makes sure the grid took the start column; if it had moved on to another one, the key would
    // be judged from the wrong cell.
    ASSERT_EQ(form.Grid->Col(), c.Start.X);
    form.Key(c.Key, c.Mods);
    // The suite is instantiated without a name generator, so the streamed name is what tells a
    // reader which case failed.
    EXPECT_EQ(form.Grid->Col(), c.Expected.X) << c.Name;
    EXPECT_EQ(form.Grid->Row(), c.Expected.Y) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Keys, GridNavigation, ::testing::ValuesIn(kNavCases));

TEST(GridKeys, DownOnTheLastRowAppendsOnlyWithAutoAppend)
{
    {
        TGridForm form(kNavColumns);
        form.Grid->SetRow(4);
        // SetRow itself fires row events, which must not be mixed with those of the key.
        form.Log.clear();
        form.Key(Qt::Key_Down);
        EXPECT_EQ(form.Grid->Row(), 4);
        // The grid asks to leave row 4 before it finds there is no row below: rowExit comes
        // without a rowEnter, and nothing is inserted.
        EXPECT_EQ(form.Only({"rowExit", "rowEnter", "insert"}), Strings({"rowExit 4"}));
    }
    {
        TGridForm form(kNavColumns);
        form.Grid->SetOptions(form.Grid->Options() | igoAutoAppend);
        form.Grid->SetRow(4);
        // Starts in the last column, so that the jump to column 0 of the new row can be told from
        // merely staying in the column.
        form.Grid->SetCol(5);
        form.Log.clear();
        form.Key(Qt::Key_Down);
        EXPECT_EQ(form.Grid->RowCount(), 6);
        EXPECT_EQ(form.Grid->Row(), 5);
        EXPECT_EQ(form.Grid->Col(), 0) << "the first reachable column of the new row";
        // The grid passes -1 for a row at the end, which the form's handler takes as append; its
        // records then number 6 like the grid's rows.
        EXPECT_EQ(form.Only({"insert"}), Strings({"insert -1"}));
    }
}

TEST(GridKeys, CtrlInsertAndCtrlDeleteWorkOnTheCurrentRow)
{
    TGridForm form(kNavColumns);
    form.Grid->SetRow(2);
    form.Log.clear();
    form.Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(form.Grid->RowCount(), 6);
    // The new record goes in before row 2 and the current row stays 2, so the delete that follows
    // removes this same new row and the count returns to 5.
    EXPECT_EQ(form.Only({"insert"}), Strings({"insert 2"}));
    form.Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(form.Grid->RowCount(), 5);
    EXPECT_EQ(form.Only({"delete"}), Strings({"delete 2"}));
}

TEST(GridKeys, WithoutTabsOptionTabLeavesTheGrid)
{
    TGridForm form(kNavColumns);
    form.Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.Other);
    EXPECT_FALSE(form.Grid->EditorVisible());
    // Leaving the grid as a whole counts as leaving its row: rowExit fires although no other row
    // is entered.
    EXPECT_EQ(form.Only({"rowExit"}), Strings({"rowExit 0"}));
}

TEST(GridEvents, ChangedTextCellLeftWithDownFiresInOrder)
{
    TGridForm form(kNavColumns);
    ASSERT_TRUE(form.Grid->EditorVisible());
    // The editor opens with its text selected, so the letter replaces "Zeile 0" as a whole and "x"
    // is what gets stored.
    form.Type(QStringLiteral("x"));
    form.Log.clear();
    // Sent directly rather than through Key, so the log is compared before queued calls run and
    // could add to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // The edit is stored and reported while row 0 is still current; only then is the row changed,
    // the new cell selected and its editor filled by getText. An owner's handler may rely on the
    // old row being finished before the new one is entered.
    EXPECT_EQ(form.Log, Strings({"keyDown", "setText 0,0 x", "changed 0,0", "rowExit 0", "rowEnter 1", "changeRow 1",
                                 "selected 0,1", "canEdit 0,1", "getText 0,1"}));
    EXPECT_EQ(form.Rec(0).Text, QStringLiteral("x"));
}

TEST(GridEvents, ClickOnACheckCellFiresInOrderAndTogglesAtOnce)
{
    TGridForm form({gctEditText, gctCheckBox});
    form.Log.clear();
    QTest::mouseClick(form.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, form.CellCenter(1, 2));
    // The state is read before it is toggled: getCheck loads false, and setCheck then sends 1
    // within the same press. The owner's click and mouseDown come last, so they already see the
    // new state.
    EXPECT_EQ(form.Log, Strings({"rowExit 0", "rowEnter 2", "changeRow 2", "selected 1,2", "canEdit 1,2",
                                 "getCheck 1,2", "setCheck 1,2 1", "click", "mouseDown"}));
    // Leaving sends the state again; Space toggles; Escape leaves without committing.
    form.Log.clear();
    form.Key(Qt::Key_Down);
    // Leaving row 2 commits its state once more, although the click had already stored it.
    EXPECT_EQ(form.Only({"setCheck"}), Strings({"setCheck 1,2 1"}));
    // Now on row 3. Space changes the state in the editor and sends nothing yet, and after Escape
    // the Up key finds nothing to commit. The log was not cleared, so the single entry expected
    // below is still the one of row 2.
    form.Key(Qt::Key_Space);
    form.Key(Qt::Key_Escape);
    form.Key(Qt::Key_Up);
    EXPECT_EQ(form.Only({"setCheck"}), Strings({"setCheck 1,2 1"}));
    EXPECT_FALSE(form.Rec(3).Check);
}

TEST(GridEvents, RefusedTextKeepsTheEditorAndBlocksLeaving)
{
    TGridForm form(kNavColumns);
    form.AcceptText = false;
    form.Type(QStringLiteral("abc"));
    // Three ways out are tried, each of which would move on if the text were accepted: a row key,
    // Tab to the next widget, and a click on another cell.
    form.Key(Qt::Key_Down);
    form.Key(Qt::Key_Tab, Qt::NoModifier);
    form.Click(2, 3);
    EXPECT_EQ(form.Grid->Row(), 0);
    EXPECT_EQ(form.Grid->Col(), 0);
    ASSERT_TRUE(form.Grid->EditorVisible());
    EXPECT_EQ(form.Grid->GridEditText()->text(), QStringLiteral("abc"));
    // The changed event follows an accepted value only, so none of the refused attempts may report
    // it.
    EXPECT_EQ(form.Only({"changed"}), Strings());
    // The focus leaving for the button comes back to the editor.
    form.Other->setFocus();
    // The focus returns by way of a queued call, so the queue has to run before it can be checked.
    widgetstest::RunQueued();
    EXPECT_TRUE(form.Grid->IsGridFocused());
    form.AcceptText = true;
    // The typed text survived the refusals and is offered again when the cell is left; this time
    // the owner takes it.
    form.Key(Qt::Key_Down);
    EXPECT_EQ(form.Grid->Row(), 1);
    EXPECT_EQ(form.Rec(0).Text, QStringLiteral("abc"));
}

TEST(GridEvents, AcceptedEditOfTheSortColumnResortsThenReportsTheOldRow)
{
    TGridForm form({gctEditText});
    form.Grid->SetAutoSort(true);
    form.Grid->SetSortColumn(0);
    std::vector<void*> items;
    for (TRec& r : form.Recs)
        items.push_back(&r);
    form.Grid->AssignData(items);
    // Set after AssignData, so a sort during the assignment cannot rotate the items too early.
    // Setting done tells the grid that the owner has sorted.
    form.Grid->OnSort = [](QObject*, std::vector<void*>& data, int&, bool& done) {
        // The edited first record moves to the end.
        std::rotate(data.begin(), data.begin() + 1, data.end());
        done = true;
    };
    form.Type(QStringLiteral("zz"));
    form.Log.clear();
    form.Key(Qt::Key_Return);
    // Enter alone only switches the selection in a text editor. Asking whether the editor can be
    // left is what commits the text, so the call matters for its effect and its result is ignored.
    form.Grid->EditorCanLeave();
    // The events name row 0, the place the record had while it was edited, although the sort has
    // moved it and the current row follows it to 4.
    EXPECT_EQ(form.Only({"setText", "changed"}), Strings({"setText 0,0 zz", "changed 0,0"}));
    EXPECT_EQ(form.Grid->Row(), 4);
}

TEST(GridTyping, LetterOpensTheEditorHoldingItAndEscapeTakesNothing)
{
    TGridForm form({gctFixText, gctEditText});
    form.Grid->SetCol(1);
    // Closes the editor and gives the grid itself the focus, so that the next key arrives at the
    // grid and not at an editor.
    form.Grid->HideEditor();
    form.Grid->setFocus();
    ASSERT_FALSE(form.Grid->EditorVisible());
    // The event has key code 0 and carries the character only as text, so the grid has to go by
    // the text to open the editor with it.
    QKeyEvent euro(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("€"));
    QApplication::sendEvent(form.Grid, &euro);
    ASSERT_TRUE(form.Grid->EditorVisible());
    EXPECT_EQ(form.Grid->GridEditText()->text(), QStringLiteral("€"));
    // With change events on, each reported change of the text would count below; Escape has to put
    // the old text back without one.
    form.Grid->GridEditText()->SetChangeEvents(true);
    int changes = 0;
    form.Grid->OnChangeText = [&](QObject*, int, int, void*, const QString&) { ++changes; };
    form.Key(Qt::Key_Escape);
    EXPECT_FALSE(form.Grid->EditorVisible());
    EXPECT_EQ(form.Grid->GridEditText()->text(), QStringLiteral("Zeile 0"));
    EXPECT_EQ(changes, 0);
    // After Escape nothing is pending, so leaving the row must not send a setText.
    form.Key(Qt::Key_Down);
    EXPECT_EQ(form.Only({"setText"}), Strings());
}

TEST(GridTyping, NoAutoEditWaitsForF2)
{
    TGridForm form({gctEditText, gctEditText});
    form.Grid->SetOptions(form.Grid->Options() | igoNoAutoEdit);
    form.Grid->HideEditor();
    form.Grid->setFocus();
    // Sent to the grid by name, because the test is about a letter arriving while no editor is
    // open.
    QTest::keyClicks(form.Grid, QStringLiteral("q"));
    EXPECT_FALSE(form.Grid->EditorVisible());
    form.Key(Qt::Key_F2);
    EXPECT_TRUE(form.Grid->EditorActive());
    ASSERT_TRUE(form.Grid->EditorVisible());
    // The editor shows the cell's own text, so the "q" typed before was dropped and not kept for
    // later.
    EXPECT_EQ(form.Grid->GridEditText()->text(), QStringLiteral("Zeile 0"));
}

// The text editor's routing: which keys leave the editor for the grid.
TEST(GridTextEditor, KeysGoToTheGridByCaretAndModifiers)
{
    struct TCase {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Mods;
        bool SelectAll;
        // Used only when SelectAll is false.
        int Caret;
        int ExpectedCol;
    };
    // Each case starts in the middle one of three text columns. An expected column of 0 or 2 means
    // the editor gave the key to the grid, 1 means it kept the key. With everything selected Right
    // leaves to column 2, while Left stays in the text.
    const TCase cases[] = {
        {"Right, all selected", Qt::Key_Right, Qt::NoModifier, true, 0, 2},
        {"End, all selected", Qt::Key_End, Qt::NoModifier, true, 0, 2},
        {"Left, all selected, stays", Qt::Key_Left, Qt::NoModifier, true, 0, 1},
        {"Home, all selected, stays", Qt::Key_Home, Qt::NoModifier, true, 0, 1},
        {"Left at caret 0", Qt::Key_Left, Qt::NoModifier, false, 0, 0},
        {"Right in the middle stays", Qt::Key_Right, Qt::NoModifier, false, 2, 1},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, false, 2, 2},
        {"Shift+Up stays", Qt::Key_Up, Qt::ShiftModifier, false, 2, 1},
        {"Tab with Alt stays", Qt::Key_Tab, Qt::AltModifier, false, 2, 1},
    };
    for (const TCase& c : cases) {
        TGridForm form({gctEditText, gctEditText, gctEditText});
        // Tab has to be a grid key here; otherwise the case with Alt would stay in its column for
        // lack of the option and prove nothing about the modifier.
        form.Grid->SetOptions(form.Grid->Options() | igoTabs);
        form.Grid->SetCol(1);
        QLineEdit* edit = form.Grid->GridEditText();
        if (c.SelectAll) {
            edit->selectAll();
        } else {
            // A newly opened editor has its text selected, so the selection must go before the
            // caret position counts.
            edit->deselect();
            edit->setCursorPosition(c.Caret);
        }
        form.Key(c.Key, c.Mods);
        EXPECT_EQ(form.Grid->Col(), c.ExpectedCol) << c.Name;
    }
}

TEST(GridTextEditor, EnterSwitchesSelectionWithoutALineBreak)
{
    TGridForm form({gctEditText});
    QLineEdit* edit = form.Grid->GridEditText();
    ASSERT_TRUE(edit->hasSelectedText());
    form.Key(Qt::Key_Return);
    EXPECT_FALSE(edit->hasSelectedText());
    // Enter on a full selection drops it and puts the caret at the end; the next Enter, with the
    // caret at 2, selects everything again. The text itself stays as it was.
    EXPECT_EQ(edit->cursorPosition(), int(edit->text().size()));
    edit->setCursorPosition(2);
    form.Key(Qt::Key_Return);
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_EQ(edit->text(), QStringLiteral("Zeile 0"));
}

TEST(GridFloatEditor, TakesDigitsOnlyAndFiltersPastes)
{
    // Makes the comma the decimal separator for the whole test; the texts below depend on it, so
    // it is set before the form is built.
    widgetstest::TGermanLocale german;
    TGridForm form({gctEditFloat});
    auto* edit = dynamic_cast<TGridFloatEdit*>(form.Grid->Editor(gctEditFloat));
    ASSERT_TRUE(edit && edit->isVisible());
    edit->clear();
    form.Type(QStringLiteral("-a"));
    // Neither the minus sign nor the letter gets through, so the cleared field stays empty.
    EXPECT_EQ(edit->text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("-12,5a"));
    form.Key(Qt::Key_V, Qt::ControlModifier);
    // The paste "-12,5a" is cleaned rather than refused: the minus and the letter go, and the 12,5
    // left over is shown with two decimals.
    EXPECT_EQ(edit->text(), QStringLiteral("12,50"));
    edit->setText(QStringLiteral("12,5"));
    edit->SetValue(12.5);
    EXPECT_EQ(edit->text(), QStringLiteral("12,5")) << "the same number keeps its form";
    std::vector<double> reported;
    form.Grid->OnChangeFloat = [&](QObject*, int, int, void*, const double& v) { reported.push_back(v); };
    // Change events are off, so the report expected below comes from Enter alone and not from the
    // setText above.
    ASSERT_FALSE(edit->ChangeEvents());
    form.Key(Qt::Key_Return);
    EXPECT_EQ(reported, std::vector<double>({12.5}));
}

TEST(GridEditButton, CtrlEnterAndTheButtonRunTheActionOnce)
{
    TGridForm form({gctEditButton});
    auto* edit = dynamic_cast<TGridEditButton*>(form.Grid->Editor(gctEditButton));
    ASSERT_TRUE(edit && edit->isVisible());
    form.Log.clear();
    form.Key(Qt::Key_Return, Qt::ControlModifier);
    // The handler gets the editor's current text and returns "gewählt", which then has to stand in
    // the editor.
    EXPECT_EQ(form.Only({"btnClick"}), Strings({"btnClick 0,0 Zeile 0"}));
    EXPECT_EQ(edit->text(), QStringLiteral("gewählt"));
    form.Key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    // With Shift added, the key combination runs nothing: the log was not cleared, so the count is
    // still the 1 from before.
    EXPECT_EQ(form.Only({"btnClick"}).size(), 1u);
    const QPoint onButton = edit->ButtonRect().center();
    // A double click is a click and its second half: the action runs once.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, onButton);
    fwktest::doubleClick(edit, onButton);
    // One more run for the whole double click, 1 + 1 = 2, and no dblClick for the owner, since the
    // button keeps the second press to itself.
    EXPECT_EQ(form.Only({"btnClick"}).size(), 2u);
    EXPECT_EQ(form.Only({"dblClick"}).size(), 0u);
    QTest::mouseMove(edit, onButton);
    // Over the button the pointer is an arrow and not the text cursor of a line edit.
    EXPECT_EQ(edit->cursor().shape(), Qt::ArrowCursor);
}

TEST(GridMouse, QuickSecondClickIntoANewEditorIsTheGridsDoubleClick)
{
    TGridForm form({gctEditText, gctEditText});
    const QPoint p = form.CellCenter(1, 2);
    // Events are built by hand to set their time stamps. The first press goes to the viewport and
    // opens the editor over the cell, so the second one can only arrive at the editor.
    QMouseEvent press(QEvent::MouseButtonPress, p, form.Grid->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(100000);
    QApplication::sendEvent(form.Grid->viewport(), &press);
    ASSERT_TRUE(form.Grid->EditorVisible());
    QLineEdit* edit = form.Grid->GridEditText();
    const QPoint q = edit->rect().center();
    QMouseEvent second(QEvent::MouseButtonPress, q, edit->mapToGlobal(q), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    // 50 ms after the first press, whatever the real speed of the test. The event is an ordinary
    // press, not Qt's double click event, so grid and editor have to recognise the pair by
    // themselves.
    second.setTimestamp(100050);
    form.Log.clear();
    QApplication::sendEvent(edit, &second);
    EXPECT_EQ(form.Only({"dblClick"}), Strings({"dblClick"}));
}

TEST(GridButtonCell, RunsOnPressOrKeysNotOnBecomingCurrent)
{
    TGridForm form({gctEditText, gctButton});
    // The string becomes the text the button passes to the owner's event.
    form.Grid->Columns()[1]->SetStrings([] {
        TGridStrings s;
        s.Add(QStringLiteral("Wählen"));
        return s;
    }());
    form.Key(Qt::Key_Right);
    ASSERT_EQ(form.Grid->Col(), 1);
    form.Grid->UpdateData();
    // Neither moving onto the cell nor refreshing its data may run the action; otherwise walking
    // through a grid with the arrow keys would press its buttons.
    EXPECT_EQ(form.Only({"btnClick"}), Strings());
    form.Key(Qt::Key_Space);
    form.Key(Qt::Key_F2);
    // Both runs pass "Wählen": the text the handler returned the first time does not replace the
    // column's string.
    EXPECT_EQ(form.Only({"btnClick"}), Strings({"btnClick 1,0 Wählen", "btnClick 1,0 Wählen"}));
    form.Click(1, 3);
    // A click on the button in row 3 both moves there and presses it, with one run in all for the
    // two effects.
    EXPECT_EQ(form.Only({"btnClick"}).size(), 3u);
}

TEST(GridSpinnerCell, UpAndDownStepCtrlMoves)
{
    TGridForm form({gctUpDownValue});
    // Leaves room above the value 2 of row 2 for the steps that follow.
    form.Grid->Columns()[0]->SetMaxValue(100);
    form.Grid->SetRow(2);
    auto* spin = dynamic_cast<TGridUpDownEdit*>(form.Grid->Editor(gctUpDownValue));
    ASSERT_TRUE(spin && spin->isVisible());
    form.Key(Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 3);
    form.Key(Qt::Key_Down);
    EXPECT_EQ(spin->Value(), 2);
    // Up and Down went 2, 3, 2 in the spinner, so the grid must not have taken them as moves
    // between rows.
    EXPECT_EQ(form.Grid->Row(), 2);
    form.Key(Qt::Key_Up);
    // Ctrl+Down is the grid's: it commits and scrolls.
    form.Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(form.Grid->Row(), 2);
    // The second Up made it 3, and Ctrl+Down stored that in the record without changing the
    // current row.
    EXPECT_EQ(form.Rec(2).Value, 3);
}

TEST(GridChoiceCells, LeavingUnchangedStillCommitsAndListsShowNoStrangers)
{
    TGridForm form({gctDropDownList, gctUpDownList, gctIntInput});
    TGridStrings list;
    list.Add(QStringLiteral("Rot"));
    list.Add(QStringLiteral("Grün"));
    for (int c : {0, 1}) {
        form.Grid->Columns()[c]->SetStrings(list);
        // The cell's content is matched to the list as text, so "Zeile 0" has no entry and no
        // index.
        form.Grid->Columns()[c]->SetListValue(gclvAsText);
    }
    form.Grid->Columns()[2]->SetMaxValue(100);
    int committed = 0;
    // Takes the place of the form's own handler, so changes are counted here and not logged.
    form.Grid->OnChanged = [&](QObject*, int, int, void*) { ++committed; };
    auto* dd = dynamic_cast<TGridDropDownList*>(form.Grid->Editor(gctDropDownList));
    EXPECT_EQ(dd->ItemIndex(), -1) << "the text \"Zeile 0\" is not in the list";
    form.Key(Qt::Key_Tab);
    EXPECT_TRUE(form.Grid->EditorCanLeave());
    auto* ud = dynamic_cast<TGridListUpDown*>(form.Grid->Editor(gctUpDownList));
    form.Grid->SetCol(1);
    EXPECT_EQ(ud->CurrentIndex(), -1);
    // Passing through both list cells without a choice may not report a change, which would
    // replace a text the list does not know.
    EXPECT_EQ(committed, 0);

    std::vector<std::string> ranges;
    form.Grid->OnRangeError = [&](QObject*, const QString& a, const QString& b, const QString& v) {
        ranges.push_back((a + " " + b + " " + v).toStdString());
    };
    form.Grid->SetCol(2);
    auto* input = dynamic_cast<TGridIntInput*>(form.Grid->Editor(gctIntInput));
    ASSERT_TRUE(input && input->isVisible());
    // Set directly in the inner line edit, past any filtering of typed keys, so that a value above
    // the limit is there when the cell is left.
    input->Edit()->setText(QStringLiteral("150"));
    EXPECT_FALSE(form.Grid->EditorCanLeave());
    // The owner is told the lower limit 0, the column's upper limit 100 and the rejected 150, just
    // once for the one attempt.
    EXPECT_EQ(ranges, Strings({"0 100 150"}));
}

TEST(GridColorCell, ButtonReportsTheColourAtOnceAndLeavingCommitsNothing)
{
    TGridForm form({gctEditText, gctColorBox});
    form.Grid->OnColorBtnClick = [](QObject*, TColor& color, uint8_t& alpha, bool& changed) {
        color = 0x0000FF; // red
        alpha = 0x80;
        changed = true;
    };
    std::vector<uint32_t> colours;
    form.Grid->OnChangeColor = [&](QObject*, int, int, void*, const uint32_t& v) { colours.push_back(v); };
    form.Grid->SetCol(1);
    auto* box = dynamic_cast<TGridColorBox*>(form.Grid->Editor(gctColorBox));
    ASSERT_TRUE(box && box->isVisible());
    fwktest::doubleClick(box, QPoint(5, 5));
    // The handler's colour has red in its lowest byte and comes with a separate alpha; the report
    // joins both with alpha on top and red next, so 0x0000FF and 0x80 give 0x80FF0000.
    EXPECT_EQ(colours, std::vector<uint32_t>({0x80FF0000u}));
    form.Log.clear();
    form.Key(Qt::Key_Down);
    EXPECT_EQ(form.Grid->Row(), 1);
    // The prefix "set" covers every storing event of the form. The colour was already reported
    // when it was chosen, so leaving the cell sends nothing more.
    EXPECT_EQ(form.Only({"set", "changed"}), Strings());
}

TEST(GridDateCell, InvalidDateStaysUntilEscape)
{
    TGridForm form({gctEditDate, gctEditText});
    std::vector<std::string> errors;
    // Leaves the bool untouched, so the rejected input stays in the editor for the user to
    // correct.
    form.Grid->OnDateTimeEditError = [&](QObject*, int, int, void*, const QString& input, bool&) {
        errors.push_back(input.toStdString());
    };
    auto* date = dynamic_cast<TGridDateEdit*>(form.Grid->Editor(gctEditDate));
    ASSERT_TRUE(date && date->hasFocus());
    // The date of row 0, 38645, in the form the mask shows it.
    EXPECT_EQ(date->EditText(), QStringLiteral("20.10.2005"));
    date->setCursorPosition(0);
    // The digits overwrite the masked text from the start and the dots stay in place, giving
    // 31.02.2005, a day that February does not have.
    form.Type(QStringLiteral("31022005"));
    form.Key(Qt::Key_Down);
    EXPECT_EQ(errors, Strings({"31.02.2005"}));
    EXPECT_EQ(form.Grid->Row(), 0);
    EXPECT_TRUE(date->isVisible());
    form.Key(Qt::Key_Escape);
    form.Key(Qt::Key_Down);
    EXPECT_EQ(form.Grid->Row(), 1);
    // Escape took back the typing, so the second Down leaves the cell without storing.
    EXPECT_EQ(form.Only({"setDateTime"}), Strings());
}

TEST(GridDateCell, TypingTakenBackByTheErrorHandlerLeavesTheCellItsValue)
{
    // The owner's handler takes back a rejected date or time (DoReset): leaving the cell then stores nothing, and
    // the cell shows its value as before.
    for (const TGridColumnType type : {gctEditDate, gctEditTime, gctEditDateTime}) {
        SCOPED_TRACE(int(type));
        TGridForm form({type, gctEditText});
        form.Grid->OnDateTimeEditError = [](QObject*, int, int, void*, const QString&, bool& doReset) {
            doReset = true;
        };
        // Taken from the focus because the editor's class differs with the column type; all three
        // share this mask edit base.
        auto* edit = qobject_cast<TCustomMaskEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(edit && edit->IsMasked());
        const QString before = edit->EditText();
        edit->setCursorPosition(0);
        // Both inputs fill the mask but are out of range: 25 hours and 61 minutes, or the 31st of
        // February.
        form.Type(type == gctEditTime ? QStringLiteral("2561") : QStringLiteral("31022005"));
        form.Key(Qt::Key_Down);
        EXPECT_EQ(form.Grid->Row(), 0) << "the rejected input keeps the cell";
        // The reset has already put the old text back, so the second Down has nothing left to
        // reject.
        EXPECT_EQ(edit->EditText(), before);
        form.Log.clear();
        form.Key(Qt::Key_Down);
        EXPECT_EQ(form.Grid->Row(), 1);
        EXPECT_EQ(form.Only({"setDateTime"}), Strings());
        // The first record still holds the start value the form gave it.
        EXPECT_DOUBLE_EQ(form.Rec(0).Date, 38645);
    }
}

TEST(GridDateCell, WithoutHandlerBeepsAndShowsTheMessage)
{
    widgetstest::TRecordingServices services;
    // Ready before the key that brings up the message, so that its count covers it.
    widgetstest::TClickRunner runner(QStringLiteral("OK"));
    TGridForm form({gctEditTime});
    auto* time = dynamic_cast<TGridTimeEdit*>(form.Grid->Editor(gctEditTime));
    ASSERT_TRUE(time && time->hasFocus());
    time->setCursorPosition(0);
    form.Type(QStringLiteral("99"));
    form.Key(Qt::Key_Down);
    EXPECT_EQ(form.Grid->Row(), 0);
    EXPECT_EQ(services.Beeps, std::vector<uint32_t>({0}));
    EXPECT_EQ(runner.Calls, 1);
    // The window system gives the form its activation back once the message is closed (offscreen does not);
    // then the time edit has the focus again: Escape takes back the typing, and Down leaves the cell.
    form.activateWindow();
    // The activation arrives with some delay. Key sends to the focus widget, so without the wait
    // Escape could go elsewhere and the bad time would remain.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == time; }, 2000));
    form.Key(Qt::Key_Escape);
    form.Key(Qt::Key_Down);
    EXPECT_EQ(form.Grid->Row(), 1);
    // Still one message in all: after Escape the cell is left without a second complaint.
    EXPECT_EQ(runner.Calls, 1);
}

TEST(GridEditorScrolledAway, TheTypedValueIsKeptAndTheFocusStaysInTheGrid)
{
    // A value typed into a cell, then the row scrolled out of view by the wheel or by dragging the scroll bar's
    // thumb: the value reaches the owner, the keyboard stays with the grid, and scrolling back shows the value.
    struct TKind {
        TGridColumnType Type;
        const char* Name;
        std::function<void(TGridForm&)> Edit;
        std::function<QString(TGridForm&)> Stored;
    };
    const TKind kinds[] = {
        {gctEditText, "text", [](TGridForm& f) { f.Type(QStringLiteral("neu")); },
         [](TGridForm& f) { return f.Rec(0).Text; }},
        {gctIntInput, "number",
         [](TGridForm& f) {
             // Selects the 0 of the first row, so that the digits replace it instead of being
             // added to it.
             dynamic_cast<TGridIntInput*>(f.Grid->Editor(gctIntInput))->Edit()->selectAll();
             f.Type(QStringLiteral("42"));
         },
         [](TGridForm& f) { return QString::number(f.Rec(0).Value); }},
        {gctCheckBox, "check box", [](TGridForm& f) { f.Key(Qt::Key_Space); },
         [](TGridForm& f) { return QString::number(f.Rec(0).Check); }},
    };
    // Matched to kinds by index, so both lists have to keep the same order. The check box starts
    // as false and reads "1" after Space.
    const QString typed[] = {QStringLiteral("neu"), QStringLiteral("42"), QStringLiteral("1")};
    for (bool byWheel : {true, false}) {
        for (size_t k = 0; k < std::size(kinds); ++k) {
            SCOPED_TRACE(std::string(kinds[k].Name) + (byWheel ? " by the wheel" : " by the scroll bar"));
            // Forty rows do not fit into the grid's height of 200, so there is something to
            // scroll.
            TGridForm form({kinds[k].Type}, 40);
            TGridEditor* editor = form.Grid->Editor(kinds[k].Type);
            ASSERT_TRUE(editor && editor->Visible());
            kinds[k].Edit(form);
            if (byWheel) {
                for (int i = 0; i < 3; ++i)
                    fwktest::turnWheel(&form, form.Grid->geometry().center(), {0, -fwktest::WheelNotch});
            } else {
                QScrollBar* bar = form.Grid->verticalScrollBar();
                // Slider down, moved and released is what dragging the thumb does to the scroll
                // bar, as opposed to setting its value in code.
                bar->setSliderDown(true);
                bar->setSliderPosition(5);
                bar->setSliderDown(false);
            }
            widgetstest::RunQueued();
            // Without a real scroll the editor would simply stay in place and the checks below
            // would mean nothing.
            ASSERT_GT(form.Grid->TopRow(), 0);
            EXPECT_FALSE(editor->Visible());
            // Checked while the row is still out of view: the value must reach the owner by the
            // scrolling, not only once the row returns.
            EXPECT_EQ(kinds[k].Stored(form), typed[k]);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == form.Grid || form.Grid->isAncestorOf(focus))
                << (focus ? focus->metaObject()->className() : "no focus");
            // Back in view, the cell holds what was typed.
            form.Grid->SetTopRow(0);
            widgetstest::RunQueued();
            EXPECT_EQ(kinds[k].Stored(form), typed[k]);
        }
    }
}

// A row chosen but no editor open (Escape closed it), the value then typed through the window, also into a row the
// wheel took out of view: the first key opens the editor as its first character, where it opened the editor with the
// old value selected and the next key replaced it ("4", "2" stored 2).
TEST(GridTyping, TheFirstKeyTypedWithTheEditorClosedIsTheValuesFirstCharacter)
{
    struct TKind {
        TGridColumnType Type;
        const char* Name;
        // Reads row 1, the row clicked below, whose old values 1, 1.5 and "Zeile 1" all differ
        // from the typed 42.
        std::function<QString(TGridForm&)> Stored;
    };
    const TKind kinds[] = {
        {gctFloatInput, "float input", [](TGridForm& f) { return QString::number(f.Rec(1).Float); }},
        {gctIntInput, "int input", [](TGridForm& f) { return QString::number(f.Rec(1).Value); }},
        {gctEditFloat, "float edit", [](TGridForm& f) { return QString::number(f.Rec(1).Float); }},
        {gctEditValue, "number edit", [](TGridForm& f) { return QString::number(f.Rec(1).Value); }},
        {gctUpDownValue, "spinner", [](TGridForm& f) { return QString::number(f.Rec(1).Value); }},
        {gctEditText, "text", [](TGridForm& f) { return f.Rec(1).Text; }},
    };
    for (const TKind& kind : kinds) {
        for (const bool away : {false, true}) {
            SCOPED_TRACE(std::string(kind.Name) + (away ? ", the row wheeled away" : ""));
            TGridForm form({gctFixText, kind.Type}, 40);
            form.Grid->Columns()[1]->SetMaxValue(100);
            fwktest::clickThroughWindow(form.Grid->viewport(), form.CellCenter(1, 1));
            widgetstest::RunQueued();
            ASSERT_TRUE(form.Grid->EditorVisible());
            fwktest::keyThroughWindow(&form, Qt::Key_Escape);
            widgetstest::RunQueued();
            ASSERT_FALSE(form.Grid->EditorVisible());
            if (away) {
                for (int i = 0; i < 3; ++i)
                    fwktest::turnWheel(&form, form.Grid->geometry().center(), {0, -fwktest::WheelNotch});
                widgetstest::RunQueued();
                // Row 1 is the edited one, so a top row above 1 means it is really out of view.
                ASSERT_GT(form.Grid->TopRow(), 1);
            }
            // The digits are sent one at a time with the queue run between them, because the first
            // one opens the editor and the second has to find the focus there.
            fwktest::typeThroughWindow(&form, QStringLiteral("4"));
            widgetstest::RunQueued();
            fwktest::typeThroughWindow(&form, QStringLiteral("2"));
            widgetstest::RunQueued();
            // For a composite input the focus may lie in an inner line edit, so the text is read
            // from the focused widget and not from the grid's editor object.
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), QStringLiteral("42"));
            // Leaving the grid stores the value.
            fwktest::clickThroughWindow(form.Other);
            widgetstest::RunQueued();
            EXPECT_EQ(kind.Stored(form), QStringLiteral("42"));
        }
    }
}

TEST(GridInputCell, TypedDigitsReachTheInputAndShiftDownLeavesTheCell)
{
    TGridForm form({gctEditText, gctIntInput});
    form.Grid->Columns()[1]->SetMaxValue(100);
    form.Grid->SetCol(1);
    auto* input = dynamic_cast<TGridIntInput*>(form.Grid->Editor(gctIntInput));
    ASSERT_TRUE(input && input->isVisible());
    input->Edit()->selectAll();
    form.Type(QStringLiteral("42"));
    EXPECT_EQ(input->Edit()->text(), QStringLiteral("42"));
    // Unlike the text editor, which keeps Shift+Up for itself, the number input lets a row key
    // with Shift through to the grid.
    form.Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(form.Grid->Row(), 1);
}

// Each editor over its cell, for a person to look at; the editor covers the cell as the grid lays it out.
TEST(GridEditorPictures, EveryEditorSitsOverItsCell)
{
    widgetstest::TGermanLocale german;
    struct TKind {
        TGridColumnType Type;
        const char* Name;
        // WidthLess is how many pixels the editor ends before the cell's right edge, Grow how many
        // it extends past the cell on each side.
        int WidthLess;
        int Grow;
    };
    const TKind kinds[] = {
        {gctEditText, "text", 1, 0},         {gctEditDate, "date", 1, 0},           {gctEditTime, "time", 1, 0},
        {gctEditDateTime, "datetime", 1, 0}, {gctEditFloat, "float", 1, 0},         {gctEditValue, "value", 1, 0},
        {gctDropDownList, "dropdown", 0, 0}, {gctEditButton, "editbutton", 1, 0},   {gctCheckBox, "checkbox", 0, 0},
        {gctButton, "button", 0, 1},         {gctUpDownValue, "updownvalue", 1, 0}, {gctUpDownList, "updownlist", 0, 0},
        {gctIntInput, "intinput", 0, 0},     {gctFloatInput, "floatinput", 0, 0},   {gctColorBox, "colorbox", 0, 0},
    };
    TGridStrings list;
    list.Add(QStringLiteral("Rot"));
    list.Add(QStringLiteral("Grün"));
    for (const TKind& k : kinds) {
        TGridForm form({gctFixText, k.Type});
        form.Grid->Columns()[1]->SetWidth(150);
        form.Grid->Columns()[1]->SetStrings(list);
        form.Grid->SetCol(1);
        TGridEditor* editor = form.Grid->Editor(k.Type);
        ASSERT_TRUE(editor && editor->Visible()) << k.Name;
        const QRect cell = form.Grid->CellRect(1, 0).toQRect();
        // The text editor with 1 and 0 gets adjusted(0, 0, -1, 0), one pixel narrower; the button
        // with 0 and 1 gets adjusted(-1, -1, 1, 1), one pixel larger all round.
        const QRect expected = cell.adjusted(-k.Grow, -k.Grow, k.Grow - k.WidthLess, k.Grow);
        EXPECT_EQ(editor->Widget()->geometry(), expected) << k.Name;
        // Lets pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        EXPECT_TRUE(
            widgetstest::SaveWidgetPng(*form.Grid, QStringLiteral("gridedit-%1.png").arg(QLatin1String(k.Name))));
    }
}

namespace {

// Counts the key presses that reach the grid during one key; past a handful the key is going round, and the filter
// ends the round so that the test fails instead of the program.
class TKeyRounds : public QObject {
public:
    // The filter sees events before the grid does, and only those sent to the grid itself, not
    // those an editor handles alone.
    explicit TKeyRounds(QObject* Grid) { Grid->installEventFilter(this); }
    int Count = 0;
    bool Stopped = false;
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        // Ten presses pass and the eleventh is swallowed, which breaks the round and leaves
        // Stopped as the sign of it.
        if (++Count > 10) {
            Stopped = true;
            return true;
        }
        return false;
    }
};

} // namespace

// A key the cell editor leaves comes back to the grid at most once and is not handed to the editor again, for every
// column kind and key, with the edited row in view and scrolled away; there the first key brings the row back, and
// a word typed there arrives whole.
TEST(GridKeysToEditors, NoKeyGoesRoundBetweenTheGridAndItsEditor)
{
    struct TKey {
        Qt::Key Key;
        const char* Name;
    };
    const TKey keys[] = {{Qt::Key_X, "x"},       {Qt::Key_Space, "Space"},   {Qt::Key_Return, "Enter"},
                         {Qt::Key_F2, "F2"},     {Qt::Key_Delete, "Delete"}, {Qt::Key_Up, "Up"},
                         {Qt::Key_Down, "Down"}, {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"}};
    // Walks all column kinds by number, so the enumerators from gctFixText to gctColorBox have to
    // be consecutive.
    for (int type = gctFixText; type <= gctColorBox; ++type) {
        for (const bool away : {false, true}) {
            for (const TKey& key : keys) {
                SCOPED_TRACE(std::string("column kind ") + std::to_string(type) + ", " + key.Name
                             + (away ? ", row scrolled away" : ", row in view"));
                TGridForm form({TGridColumnType(type), gctEditText}, 40);
                if (away) {
                    form.Grid->SetTopRow(20);
                    widgetstest::RunQueued();
                    // Scrolling does not move the current row, so the key still belongs to row 0,
                    // which is now out of view.
                    ASSERT_EQ(form.Grid->Row(), 0);
                }
                // Made after the form, so it counts only the key under test and is destroyed
                // before the grid it watches.
                TKeyRounds rounds(form.Grid);
                form.Key(key.Key);
                EXPECT_FALSE(rounds.Stopped) << "the key went round between the grid and the editor";
                // Two presses at most: one that reaches the grid and one the editor hands back.
                EXPECT_LE(rounds.Count, 2);
            }
        }
    }
    // Typed into a text cell whose row was scrolled away: the row comes back and keeps every letter.
    for (const TGridColumnType type : {gctEditText, gctEditButton}) {
        SCOPED_TRACE(std::to_string(type));
        TGridForm form({type}, 40);
        form.Grid->SetTopRow(20);
        widgetstest::RunQueued();
        // Sent through Key one by one, so each letter goes to the widget focused by then; Type
        // would keep sending to the grid.
        for (const Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C})
            form.Key(key);
        EXPECT_EQ(form.Grid->TopRow(), 0);
        form.Key(Qt::Key_Down);
        EXPECT_EQ(form.Rec(0).Text, QStringLiteral("abc"));
    }
}

// A cell's text longer than a line edit holds by default comes into the editor whole, and leaving the editor
// untouched writes nothing back.
TEST(GridTyping, ALongTextIsNeitherCutNorWrittenBack)
{
    TGridForm form({gctEditText, gctEditText});
    // Longer than the 32767 characters a QLineEdit takes by default, so an editor without a raised
    // limit would cut it.
    const QString whole(40000, u'w');
    form.Rec(0).Text = whole;
    form.Grid->SetOptions(form.Grid->Options() | igoNoAutoEdit);
    // The form may already have an editor open with the old text; closing it makes F2 load the
    // long one anew.
    form.Grid->HideEditor();
    form.Grid->setFocus();
    form.Key(Qt::Key_F2);
    ASSERT_TRUE(form.Grid->EditorVisible());
    EXPECT_EQ(form.Grid->GridEditText()->text(), whole);
    form.Key(Qt::Key_Down);
    // A cut or altered text would differ from the cell's and be written back when the row is left,
    // so an empty list also shows that the text was loaded whole.
    EXPECT_EQ(form.Only({"setText"}), Strings());
    EXPECT_EQ(form.Rec(0).Text, whole);
}
