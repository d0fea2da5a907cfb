// Report list view: rows, columns and groups, user order, finding, owner data, notifications, custom drawing,
// sorting by header clicks, the column-order memory and the stored column status.
#include "widgets/mylistview.h"

#include "foundation/inifile.h"
#include "widgets/myimagelist.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTreeView>

#include <set>

using namespace widgetstest;

namespace {

// A form "FrmVariablen" holding a report view "LvVariablen" with the given columns, shown at 420 × 240.
struct TLvFixture {
    // Form owns View through Qt's parent link, so View is a plain pointer that needs no delete and
    // must not be used once the fixture is gone.
    QWidget Form;
    TMyListView* View;

    // Passing false for show lets a test set modes and handlers before the first paint; the caller
    // then shows Form itself.
    explicit TLvFixture(const QStringList& columns = {QStringLiteral("Name"), QStringLiteral("Wert"),
                                                      QStringLiteral("Typ")},
                        bool show = true)
    {
        // The two object names matter beyond lookup: the view reports them as StateOwnerName and
        // StateName, and the stored status is filed under them as section and key. TIniFixture
        // repeats both names, so they must change together.
        Form.setObjectName(QStringLiteral("FrmVariablen"));
        View = new TMyListView(&Form);
        View->setObjectName(QStringLiteral("LvVariablen"));
        View->SetViewStyle(vsReport);
        for (const QString& caption : columns) {
            TMyListColumn* column = View->Columns()->Add();
            column->SetCaption(caption);
            // Three columns of 120 take 360 of the 420 pixels, so with the default captions every
            // header section can be reached by simulated mouse clicks. Several tests also use 120
            // as the known starting width.
            column->SetWidth(120);
        }
        View->setGeometry(0, 0, 420, 240);
        Form.resize(420, 240);
        if (show) {
            Form.show();
            // Pending show and layout events are handled here so that geometry read by the tests,
            // such as section positions and row rectangles, is already settled.
            QApplication::processEvents();
        }
    }
    // A null string means "no sub-item", while an empty but non-null string would add an empty
    // one. If sub1 is null and sub2 is given, sub2 becomes the first sub-item.
    TMyListItem* add(const QString& caption, const QString& sub1 = QString(), const QString& sub2 = QString())
    {
        TMyListItem* item = View->Items()->Add();
        item->SetCaption(caption);
        if (!sub1.isNull())
            item->SubItems().Add(sub1);
        if (!sub2.isNull())
            item->SubItems().Add(sub2);
        return item;
    }
    QStringList captions() const
    {
        QStringList result;
        for (int i = 0; i < View->Items()->Count(); ++i)
            result << View->Items()->Item(i)->Caption();
        return result;
    }
    // Goes through the view's own Column(i), whereas shownOrder asks the header. Tests compare
    // both because a move has to reach the two sides alike.
    QStringList columnOrder() const
    {
        QStringList result;
        for (int i = 0; i < View->Columns()->Count(); ++i)
            result << View->Column(i)->Caption();
        return result;
    }
    // The captions of the header sections from left to right, as the user sees them.
    QStringList shownOrder() const
    {
        // Walks the visual positions and translates each to its logical section before reading the
        // caption, since the model keeps its columns in loaded order while the header rearranges
        // them.
        QStringList result;
        QHeaderView* header = View->Header();
        for (int p = 0; p < header->count(); ++p)
            result << View->Model()->headerData(header->logicalIndex(p), Qt::Horizontal).toString();
        return result;
    }
    // The column is a model column, that is a column's OrderTag, not its current place in the
    // view. After a drag, go through Column(n)->OrderTag() to reach what is shown at place n.
    QString text(int row, int column) const { return View->Model()->index(row, column).data().toString(); }
};

TEST(MyListView, CaptionsWidthsAndAlignmentFollowTheirSetters)
{
    TLvFixture f({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(f.View->Items()->Count(), 0);
    // An index without a row answers null instead of failing, and Clear on an empty list is
    // allowed too.
    EXPECT_EQ(f.View->Items()->Item(0), nullptr);
    f.View->Items()->Clear();
    f.add(QStringLiteral("x"));
    EXPECT_EQ(f.View->Items()->Count(), 1);

    // The same caption again changes nothing and does not sort.
    int changes = 0;
    int sorts = 0;
    // The sort type is set before the handlers are attached, so a sort started by this setter is
    // not counted in the numbers below.
    f.View->SetSortType(stText);
    // Adds the result of the comparison, 0 or 1, so other kinds of change do not disturb the
    // count.
    f.View->OnChange = [&](TMyCustomListView*, TMyListItem*, TItemChange c) { changes += c == ctText; };
    f.View->OnAfterSort = [&](TMyCustomListView*) { ++sorts; };
    f.View->Items()->Item(0)->SetCaption(QStringLiteral("x"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sorts, 0);
    // A different caption under stText gives one text change and one sort, even though the list
    // has a single row.
    f.View->Items()->Item(0)->SetCaption(QStringLiteral("y"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sorts, 1);

    // Width limits act on set widths; the automatic widths pass.
    TMyListColumn* a = f.View->Column(0);
    a->SetMinWidth(20);
    // With a minimum of 20, a set width of 10 is raised to 20; further down, a maximum of 100 cuts
    // 150 to 100.
    a->SetWidth(10);
    EXPECT_EQ(a->Width(), 20);
    a->SetMaxWidth(100);
    a->SetWidth(150);
    EXPECT_EQ(a->Width(), 100);
    // The negative values -1 and -2 are stored as they are although the limits 20 to 100 are in
    // force; clamping them like ordinary widths would turn both into 20.
    a->SetWidth(-1);
    EXPECT_EQ(a->Width(), -1);
    a->SetWidth(-2);
    EXPECT_EQ(a->Width(), -2);
    // A maximum of 0 means no upper limit, so the 500 that follows is taken in full and reaches
    // the header section.
    a->SetMaxWidth(0);
    a->SetWidth(500);
    EXPECT_EQ(a->Width(), 500);
    // Header sections are addressed by OrderTag, which stays with the column when the user moves
    // it.
    EXPECT_EQ(f.View->Header()->sectionSize(a->OrderTag()), 500);

    // The first column stays left-aligned; the second takes right.
    a->SetAlignment(taRightJustify);
    f.View->Column(1)->SetAlignment(taRightJustify);
    EXPECT_EQ(a->Alignment(), taLeftJustify);
    EXPECT_EQ(f.View->Column(1)->Alignment(), taRightJustify);
    EXPECT_TRUE(f.View->Model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

    // A column added later continues the zero-based numbering: after two columns its OrderTag and
    // OrgIndex are both 2, and the model grows with it.
    TMyListColumn* third = f.View->Columns()->Add();
    EXPECT_EQ(third->OrderTag(), 2);
    EXPECT_EQ(third->OrgIndex(), 2);
    EXPECT_EQ(f.View->Model()->columnCount(), 3);
}

TEST(MyListView, GroupsAndSubItems)
{
    TLvFixture f({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    TMyListGroups* groups = f.View->Groups();
    EXPECT_EQ(groups->NextGroupID(), 0);
    groups->Add();                // 0
    groups->Add();                // 1
    groups->Add()->SetGroupID(3); // 2 → 3
    // The ids in use are now 0, 1 and 3, and the answer is the gap at 2, not 4 behind the highest
    // id.
    EXPECT_EQ(groups->NextGroupID(), 2);
    groups->Items(0)->SetGroupID(1); // taken: ignored
    EXPECT_EQ(groups->Items(0)->GroupID(), 0);

    TMyListItem* r0 = f.add(QStringLiteral("r0"), QStringLiteral("s1"), QStringLiteral("s2"));
    TMyListItem* r1 = f.add(QStringLiteral("r1"));
    r0->SetGroupID(1);
    r1->SetGroupID(3);
    // Delete takes a list index, here the group whose id is also 1. Its row r0 falls back to -1,
    // while r1 keeps id 3 although its group moves up from index 2 to 1: rows refer to ids, not to
    // positions.
    groups->Delete(1);
    EXPECT_EQ(r0->GroupID(), -1);
    EXPECT_EQ(r1->GroupID(), 3);

    // Two sub-items: the fourth column shows nothing.
    EXPECT_EQ(f.text(0, 1), QStringLiteral("s1"));
    EXPECT_EQ(f.text(0, 2), QStringLiteral("s2"));
    EXPECT_EQ(f.text(0, 3), QString());
    // Sub-item 1 is the second one and belongs to model column 2, because column 0 is the caption.
    r0->SubItems().SetStrings(1, QStringLiteral("neu"));
    EXPECT_EQ(f.text(0, 2), QStringLiteral("neu"));
}

TEST(MyListView, UserOrderBySortIndex)
{
    // Under stIndex the SortIndex values carry the order. They run in steps of ten by row, and
    // after a move the rows are renumbered, so the values look the same while the captions have
    // changed places.
    TLvFixture f;
    f.View->SetSortType(stIndex);
    for (const char* c : {"a", "b", "c", "d"})
        f.add(QString::fromLatin1(c));
    // Reads the sort indexes in current row order, which makes it possible to tell a renumbering
    // from a mere exchange of rows.
    auto indexes = [&] {
        std::vector<int> v;
        for (int i = 0; i < f.View->Items()->Count(); ++i)
            v.push_back(f.View->Items()->Item(i)->SortIndex());
        return v;
    };
    EXPECT_EQ(indexes(), (std::vector<int>{10, 20, 30, 40}));

    EXPECT_TRUE(f.View->Items()->Item(1)->MoveDown());
    EXPECT_EQ(f.captions(), (QStringList{"a", "c", "b", "d"}));
    EXPECT_EQ(indexes(), (std::vector<int>{10, 20, 30, 40}));
    // The top row cannot go higher: the call still answers true and the order stays. False is the
    // answer under another sort type, as the end of the test shows.
    EXPECT_TRUE(f.View->Items()->Item(0)->MoveUp());
    EXPECT_EQ(f.captions(), (QStringList{"a", "c", "b", "d"}));
    // Row 1 is "c" at this point. Moving it last gives a, b, d, c, so the next call finds "d" at
    // row 2 and brings it to the front.
    EXPECT_TRUE(f.View->Items()->Item(1)->MoveLast());
    EXPECT_EQ(f.captions(), (QStringList{"a", "b", "d", "c"}));
    EXPECT_TRUE(f.View->Items()->Item(2)->MoveFirst());
    EXPECT_EQ(f.captions(), (QStringList{"d", "a", "b", "c"}));

    // Rows added inside an update are numbered at its end.
    f.View->Items()->BeginUpdate();
    f.add(QStringLiteral("e"));
    f.add(QStringLiteral("f"));
    // Until EndUpdate runs, a new row has SortIndex 0; then "e" and "f" receive 50 and 60 behind
    // the existing 10 to 40. Code that reads the index inside an update gets the unfinished value.
    EXPECT_EQ(f.View->Items()->Item(5)->SortIndex(), 0);
    f.View->Items()->EndUpdate();
    EXPECT_EQ(indexes(), (std::vector<int>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(f.View->SortType(), stIndex);

    // Under another sort type nothing moves.
    f.View->SetSortType(stNone);
    // Each of the four moves refuses with false once the sort type is not stIndex, and the order
    // reached so far remains.
    EXPECT_FALSE(f.View->Items()->Item(1)->MoveUp());
    EXPECT_FALSE(f.View->Items()->Item(1)->MoveDown());
    EXPECT_FALSE(f.View->Items()->Item(1)->MoveFirst());
    EXPECT_FALSE(f.View->Items()->Item(1)->MoveLast());
    EXPECT_EQ(f.captions(), (QStringList{"d", "a", "b", "c", "e", "f"}));
}

TEST(MyListView, FindDataSearchesBehindTheStartAndWraps)
{
    TLvFixture f;
    // Only the two addresses count as search values; the integers behind them are not read.
    int tokens[2] = {};
    // Row placements of the wanted value and the row FindData(5, p, False, True) must answer.
    struct TCase {
        std::vector<int> rows;
        int expected;
    };
    // The search begins behind row 5. With {2, 6} it meets 6 before wrapping; with {0, 3} it wraps
    // and meets 0 first; with {5} it finds nothing, because the wrap ends before the start row;
    // with {4, 7} it meets 7 first.
    const TCase cases[] = {{{2, 6}, 6}, {{0, 3}, 0}, {{5}, -1}, {{4, 7}, 7}, {{}, -1}};
    for (const TCase& c : cases) {
        // Each case begins with eight fresh rows that carry the other token, so no match is left
        // over from the case before.
        f.View->Clear();
        for (int i = 0; i < 8; ++i)
            f.add(QString::number(i))->SetData(&tokens[1]);
        for (int r : c.rows)
            f.View->Items()->Item(r)->SetData(&tokens[0]);
        TMyListItem* found = f.View->FindData(5, &tokens[0], false, true);
        EXPECT_EQ(found ? found->Index() : -1, c.expected) << c.rows.size();
    }
    // Inclusive starts at the start row itself; without Wrap nothing before it is searched.
    f.View->Items()->Item(5)->SetData(&tokens[0]);
    EXPECT_EQ(f.View->FindData(5, &tokens[0], true, false)->Index(), 5);
    // No row holds the wanted token after this, so the next search returns a null pointer; callers
    // have to test the result before using it.
    f.View->Items()->Item(5)->SetData(nullptr);
    EXPECT_EQ(f.View->FindData(5, &tokens[0], false, false), nullptr);
    EXPECT_EQ(f.View->FindCaption(0, QStringLiteral("6"), false, false, true)->Index(), 6);
}

TEST(MyListView, SelectionDragImageCheckBoxesAndKeyboardMenu)
{
    TLvFixture f;
    f.View->SetMultiSelect(true);
    for (int i = 0; i < 4; ++i)
        f.add(QStringLiteral("Zeile %1").arg(i), QStringLiteral("w"));
    std::vector<std::pair<int, bool>> selects;
    // Records row and new state of each notification, so both the order and the number of calls
    // can be compared.
    f.View->OnSelectItem = [&](TMyCustomListView*, TMyListItem* item, bool s) {
        selects.emplace_back(item->Index(), s);
    };
    f.View->Items()->Item(1)->SetSelected(true);
    // A drag image exists for one selected row; as soon as a second row joins, GetDragImages
    // answers with a null image.
    EXPECT_FALSE(f.View->GetDragImages().isNull());
    f.View->Items()->Item(2)->SetSelected(true);
    EXPECT_EQ(f.View->SelCount(), 2);
    EXPECT_TRUE(f.View->GetDragImages().isNull());
    EXPECT_EQ(selects, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
    // With several rows selected, Selected() gives the first of them, row 1 of the rows 1 and 2.
    EXPECT_EQ(f.View->Selected(), f.View->Items()->Item(1));
    // A null pointer clears the whole selection, not just the row that Selected() would name.
    f.View->SetSelected(nullptr);
    EXPECT_EQ(f.View->SelCount(), 0);

    // A veto keeps the selection.
    f.View->OnChanging = [](TMyCustomListView*, TMyListItem* item, TItemChange, bool& allow) {
        allow = item->Index() != 3;
    };
    f.View->Items()->Item(3)->SetSelected(true);
    EXPECT_FALSE(f.View->Items()->Item(3)->Selected());
    // The veto is taken away again because row 3 is still needed below, where a click has to tick
    // its box.
    f.View->OnChanging = nullptr;

    // Check boxes off and on keep every state; a row without a state image reads its own flag.
    f.View->Items()->Item(0)->SetChecked(true);
    EXPECT_TRUE(f.View->Items()->Item(0)->Checked());
    EXPECT_FALSE(f.View->Items()->Item(1)->Checked());
    f.View->SetCheckboxes(true);
    f.View->Items()->Item(2)->SetChecked(true);
    EXPECT_EQ(f.View->Model()->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    f.View->SetCheckboxes(false);
    // Without check boxes the model gives no value at all for the check role instead of
    // "unchecked"; a valid value would make the Qt views draw a box.
    EXPECT_FALSE(f.View->Model()->index(2, 0).data(Qt::CheckStateRole).isValid());
    f.View->SetCheckboxes(true);
    const std::vector<bool> expected{true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.View->Items()->Item(i)->Checked(), expected[size_t(i)]) << i;
    // Clicking the box ticks it.
    QTreeView* tree = f.View->TreeView();
    const QRect r3 = tree->visualRect(f.View->Model()->index(3, 0));
    // Eight pixels from the left edge of the cell lands inside the check box, clear of the
    // caption, at half the height of the row.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r3.left() + 8, r3.center().y()));
    EXPECT_TRUE(f.View->Items()->Item(3)->Checked());

    // The keyboard's context menu opens at the centre of the selected row.
    f.View->SetItemIndex(2);
    // A position that no popup would deliver, so a handler that was never called shows up in the
    // comparisons.
    QPoint at(-99, -99);
    f.View->OnContextPopup = [&](TMyCustomListView*, QPoint pos, bool& handled) {
        at = pos;
        handled = true;
    };
    // The event itself carries the point (0, 0). A result at the centre of row 2 can therefore
    // come only from the selected row, not from the event.
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(0, 0), tree->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(tree, &keyboard);
    // visualRect counts from the tree's viewport, while the handler gets view coordinates, so the
    // rectangle is shifted by the viewport's place inside the view, which includes the header
    // above it.
    const QRect row2 =
        tree->visualRect(f.View->Model()->index(2, 0)).translated(tree->viewport()->mapTo(f.View, QPoint()));
    EXPECT_EQ(at.y(), row2.center().y());
    EXPECT_EQ(at, f.View->Items()->Item(2)->DisplayRect(drSelectBounds).center());
    EXPECT_TRUE(row2.contains(at) || at.x() > row2.left());
}

TEST(MyListView, OwnerDataAsksOnlyForPaintedRows)
{
    // The form stays hidden until owner data, handlers and count are set, so the first paint
    // already takes its rows from OnData.
    TLvFixture f({QStringLiteral("Nr"), QStringLiteral("Quadrat")}, false);
    f.View->SetOwnerData(true);
    // An ordered set drops repeated requests for a row, and its last element is the highest row
    // asked for.
    std::set<int> asked;
    std::vector<std::pair<int, int>> hints;
    std::vector<std::tuple<int, int, TItemStates, TItemStates>> states;
    f.View->OnData = [&](TMyCustomListView*, TMyListItem* item) {
        asked.insert(item->Index());
        item->SetCaption(QString::number(item->Index()));
        // The product is formed in 64 bits because the square of the last row, 99999, is
        // 9999800001 and does not fit a 32-bit int.
        item->SubItems().Add(QString::number(qint64(item->Index()) * item->Index()));
    };
    f.View->OnDataHint = [&](TMyCustomListView*, int from, int to) { hints.emplace_back(from, to); };
    f.View->OnDataStateChange = [&](TMyCustomListView*, int from, int to, TItemStates o, TItemStates n) {
        states.emplace_back(from, to, o, n);
    };
    f.View->Items()->SetCount(100000);
    f.Form.show();
    QApplication::processEvents();
    // repaint draws at once instead of queueing, so the requests are complete before they are
    // examined.
    f.View->TreeView()->viewport()->repaint();
    EXPECT_EQ(f.View->Items()->Count(), 100000);
    ASSERT_FALSE(asked.empty());
    // A view 240 pixels high shows far fewer than 40 rows. The highest row bounds where the view
    // looks and the size of the set bounds how much, so a stray request near the end of the 100000
    // rows would fail.
    EXPECT_LT(*asked.rbegin(), 40);
    EXPECT_LT(asked.size(), 40u);
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back().first, 0);
    // The hint has to start at row 0 and reach the last requested row, with one row of tolerance
    // at the lower edge.
    EXPECT_GE(hints.back().second, *asked.rbegin() - 1);
    // Reading a cell through the model also goes to OnData: row 7 answers 7 × 7 = 49.
    EXPECT_EQ(f.text(7, 1), QStringLiteral("49"));

    QItemSelectionModel* selection = f.View->TreeView()->selectionModel();
    // The range names rows 3 to 7, and the Rows flag extends it over every column.
    selection->select(QItemSelection(f.View->Model()->index(3, 0), f.View->Model()->index(7, 1)),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Selecting has produced notifications of its own; they are dropped so that only the clearing
    // is counted.
    states.clear();
    selection->clearSelection();
    // Five rows losing the selection are reported as one range from 3 to 7 with the old state and
    // the new one, not as five calls.
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], std::make_tuple(3, 7, ItemStateBit(isSelected), TItemStates(0)));
}

TEST(MyListView, SortTypesAndTheDefaultComparison)
{
    TLvFixture f;
    int sorts = 0;
    f.View->OnAfterSort = [&](TMyCustomListView*) { ++sorts; };
    for (const char* c : {"birne", "Apfel", "Äpfel", "apfel", "Zitrone"})
        f.add(QString::fromUtf8(c));
    // stData leaves the work to OnCompare. While no handler is set, nothing is sorted and
    // OnAfterSort stays silent.
    f.View->SetSortType(stData);
    EXPECT_EQ(sorts, 0);
    EXPECT_EQ(f.captions(), (QStringList{"birne", "Apfel", "Äpfel", "apfel", "Zitrone"}));
    f.View->SetSortType(stText);
    EXPECT_EQ(sorts, 1);
    // The default comparison follows language order: "Äpfel" stands beside "Apfel", and small
    // letters precede capitals among equals. Plain character codes would put "Apfel" and "Zitrone"
    // before "apfel".
    EXPECT_EQ(f.captions(), (QStringList{"apfel", "Apfel", "Äpfel", "birne", "Zitrone"}));

    // OnCompare decides; the sort is stable.
    f.View->OnCompare = [](TMyCustomListView*, TMyListItem* a, TMyListItem* b, intptr_t, int& c) {
        // Compares lengths only. Four captions have 5 characters and "Zitrone" has 7, so the first
        // four are ties, and their unchanged order shows that equal rows keep their places.
        c = int(a->Caption().size()) - int(b->Caption().size());
    };
    f.View->AlphaSort();
    EXPECT_EQ(sorts, 2);
    EXPECT_EQ(f.captions(), (QStringList{"apfel", "Apfel", "Äpfel", "birne", "Zitrone"}));
    f.View->SetSortType(stData); // with OnCompare it sorts
    EXPECT_EQ(sorts, 3);
}

TEST(MyListView, HeaderClicksSortAndMarkTheColumn)
{
    TLvFixture f;
    // Each column puts the rows in a different ascending order: the captions give a, b, c, the
    // second column c, b, a and the third a, c, b. The row order therefore reveals which column
    // was used.
    f.add(QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("z"));
    f.add(QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("y"));
    f.add(QStringLiteral("a"), QStringLiteral("3"), QStringLiteral("x"));
    std::vector<QString> clicked;
    f.View->OnColumnClick = [&](TMyCustomListView*, TMyListColumn* c) { clicked.push_back(c->Caption()); };
    // The handler orders by the sort column in the view's direction.
    f.View->OnCompare = [&](TMyCustomListView*, TMyListItem* a, TMyListItem* b, intptr_t, int& c) {
        // Column 0 is the caption, and column n above it is sub-item n - 1.
        const int col = f.View->SortColumn();
        const QString x = col == 0 ? a->Caption() : a->SubItems()[col - 1];
        const QString y = col == 0 ? b->Caption() : b->SubItems()[col - 1];
        c = QString::compare(x, y);
        // The view leaves the direction to the handler; without this line a second click would
        // change the mark but not the rows.
        if (f.View->SortInverse())
            c = -c;
    };
    QHeaderView* header = f.View->Header();
    auto clickSection = [&](int logical) {
        // Twenty pixels into the section keeps clear of the dividers, where a press would start a
        // resize instead of a click.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(logical) + 20, header->height() / 2));
    };
    clickSection(1);
    EXPECT_EQ(f.View->SortColumn(), 1);
    EXPECT_FALSE(f.View->SortInverse());
    // The sort column has ImageIndex 0 for ascending and 1 for descending; a column that is no
    // longer the sort column goes back to -2.
    EXPECT_EQ(f.View->Column(1)->ImageIndex(), 0);
    EXPECT_EQ(f.captions(), (QStringList{"c", "b", "a"}));
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    clickSection(1);
    EXPECT_TRUE(f.View->SortInverse());
    EXPECT_EQ(f.View->Column(1)->ImageIndex(), 1);
    EXPECT_EQ(f.captions(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another column starts ascending again. The rows stay at a, b, c because the second column
    // descending (3, 2, 1) gives that order too, so the image indexes and the header mark have to
    // prove the change.
    clickSection(0);
    EXPECT_EQ(f.View->Column(1)->ImageIndex(), -2);
    EXPECT_EQ(f.View->Column(0)->ImageIndex(), 0);
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(f.captions(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(clicked, (std::vector<QString>{QStringLiteral("Wert"), QStringLiteral("Wert"), QStringLiteral("Name")}));

    // Resort: a sort column of 0 counts as unset.
    f.View->SetDefaultSort(2);
    f.View->Resort();
    EXPECT_EQ(f.View->SortColumn(), 2);
    EXPECT_EQ(f.captions(), (QStringList{"a", "c", "b"}));
    TLvFixture g;
    int sorts = 0;
    g.View->OnAfterSort = [&](TMyCustomListView*) { ++sorts; };
    // A default of -1 means no sorting: Resort takes over -1 as the sort column, and OnAfterSort
    // is not raised.
    g.View->SetDefaultSort(-1);
    g.View->Resort();
    EXPECT_EQ(sorts, 0);
    EXPECT_EQ(g.View->SortColumn(), -1);
}

TEST(MyListView, HeaderDragResizeAndColumnOrderMemory)
{
    TLvFixture f;
    f.View->SetFullDrag(true);
    int dragged = 0;
    std::vector<int> endDrags;
    f.View->OnColumnDragged = [&](TMyCustomListView*) { ++dragged; };
    f.View->OnEndColumnDrag = [&](TMyListView*, int position) { endDrags.push_back(position); };
    // The user drops "Typ" in front.
    f.View->Header()->moveSection(2, 0);
    EXPECT_EQ(dragged, 1);
    // The end event carries the place the column came from, 2, and not the place 0 where it was
    // dropped.
    EXPECT_EQ(endDrags, std::vector<int>{2});
    EXPECT_EQ(f.columnOrder(), (QStringList{"Typ", "Name", "Wert"}));
    EXPECT_EQ(f.shownOrder(), (QStringList{"Typ", "Name", "Wert"}));

    // Between SaveOrder and RecallOrder column n is the column loaded as n.
    f.View->SaveOrder();
    EXPECT_EQ(f.columnOrder(), (QStringList{"Name", "Wert", "Typ"}));
    EXPECT_EQ(f.View->Column(0)->OrgIndex(), 0);
    f.View->RecallOrder();
    EXPECT_EQ(f.columnOrder(), (QStringList{"Typ", "Name", "Wert"}));
    EXPECT_EQ(f.shownOrder(), (QStringList{"Typ", "Name", "Wert"}));

    // An added column comes last behind the user's order.
    f.View->Columns()->Add()->SetCaption(QStringLiteral("Neu"));
    EXPECT_EQ(f.columnOrder(), (QStringList{"Typ", "Name", "Wert", "Neu"}));
    EXPECT_EQ(f.shownOrder(), (QStringList{"Typ", "Name", "Wert", "Neu"}));
    f.add(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
    // Column(0) is "Typ", whose OrderTag is still 2, so it shows the second sub-item "z". Moving a
    // column does not move the data below it to another model column.
    EXPECT_EQ(f.text(0, f.View->Column(0)->OrderTag()), QStringLiteral("z"));

    // With SortedColumns off the memory does nothing.
    f.View->SetSortedColumns(false);
    f.View->SaveOrder();
    EXPECT_FALSE(f.View->OrderSaved());
    EXPECT_EQ(f.columnOrder(), (QStringList{"Typ", "Name", "Wert", "Neu"}));
    f.View->SetSortedColumns(true);
    f.View->ResetColumnOrder();
    EXPECT_EQ(f.columnOrder(), (QStringList{"Name", "Wert", "Typ", "Neu"}));

    // Dragging a divider: begin, tracking and end events; the width stops at the limits.
    TMyListColumn* name = f.View->Column(0);
    name->SetMaxWidth(150);
    std::vector<std::pair<int, int>> begins, ends;
    int tracks = 0;
    f.View->OnBeginColumnResize = [&](TMyListView*, int p, int w) { begins.emplace_back(p, w); };
    f.View->OnColumnResize = [&](TMyListView*, int, int) { ++tracks; };
    f.View->OnEndColumnResize = [&](TMyListView*, int p, int w) { ends.emplace_back(p, w); };
    QHeaderView* header = f.View->Header();
    QWidget* hv = header->viewport();
    // The last pixel of the section, left edge + 120 - 1, where a press grabs the divider. The
    // section is looked up by OrderTag.
    const int divider = header->sectionViewportPosition(name->OrderTag()) + header->sectionSize(name->OrderTag()) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(hv, Qt::LeftButton, {}, QPoint(divider, y));
    // This move already asks for 160 and the next one for 240; both are beyond the limit, so the
    // width has to stop at 150.
    QTest::mouseMove(hv, QPoint(divider + 40, y));
    QTest::mouseMove(hv, QPoint(divider + 120, y));
    QTest::mouseRelease(hv, Qt::LeftButton, {}, QPoint(divider + 120, y));
    ASSERT_EQ(begins.size(), 1u);
    // The begin event gives position and width before the drag, the end event the width after the
    // limit was applied.
    EXPECT_EQ(begins[0], std::make_pair(0, 120));
    // At least one tracking event is required and no exact number, since the second move finds the
    // width already at its limit.
    EXPECT_GE(tracks, 1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(0, 150));
    EXPECT_EQ(name->Width(), 150);
    EXPECT_EQ(header->sectionSize(name->OrderTag()), 150);
}

TEST(MyListView, HeaderDragByMouse)
{
    TLvFixture f;
    f.View->SetFullDrag(true);
    std::vector<int> begins, ends;
    int dragged = 0;
    f.View->OnBeginColumnDrag = [&](TMyListView*, int position) { begins.push_back(position); };
    f.View->OnEndColumnDrag = [&](TMyListView*, int position) { ends.push_back(position); };
    f.View->OnColumnDragged = [&](TMyCustomListView*) { ++dragged; };
    QHeaderView* header = f.View->Header();
    QWidget* hv = header->viewport();
    const int y = header->height() / 2;
    // The press lands in the middle of "Typ", 60 of its 120 pixels in, away from both dividers.
    const QPoint from(header->sectionViewportPosition(2) + 60, y);
    QTest::mousePress(hv, Qt::LeftButton, {}, from);
    // The short first move of 20 pixels starts the drag, which Qt begins only after a minimum
    // distance. The second goes to x = 10, in the left half of the first section, so the drop
    // falls in front of it.
    QTest::mouseMove(hv, from - QPoint(20, 0));
    QTest::mouseMove(hv, QPoint(10, y));
    QTest::mouseRelease(hv, Qt::LeftButton, {}, QPoint(10, y));
    // Begin and end both report the starting position 2, and the whole drag raises OnColumnDragged
    // once.
    EXPECT_EQ(begins, std::vector<int>{2});
    EXPECT_EQ(ends, std::vector<int>{2});
    EXPECT_EQ(dragged, 1);
    EXPECT_EQ(f.columnOrder(), (QStringList{"Typ", "Name", "Wert"}));
    EXPECT_EQ(f.shownOrder(), (QStringList{"Typ", "Name", "Wert"}));
    // Without FullDrag the sections stay.
    f.View->SetFullDrag(false);
    EXPECT_FALSE(header->sectionsMovable());
}

TEST(MyListView, AutoSizeColumnsShareTheClientWidth)
{
    TLvFixture f;
    f.View->Column(0)->SetWidth(100);
    f.View->Column(1)->SetAutoSize(true);
    f.View->Column(2)->SetAutoSize(true);
    const int client = f.View->TreeView()->viewport()->width();
    const int rest = client - 100;
    // An odd pixel goes to the first of the sharing columns: a remainder of 301 would be split
    // into 151 and 150. The three widths thus fill the client area exactly.
    EXPECT_EQ(f.View->Column(1)->Width(), rest / 2 + rest % 2);
    EXPECT_EQ(f.View->Column(2)->Width(), rest / 2);
    EXPECT_EQ(f.View->Header()->sectionSize(f.View->Column(2)->OrderTag()), rest / 2);

    // A column that stops at its limit leaves the others the remainder.
    TLvFixture g;
    g.View->Column(0)->SetWidth(100);
    // The limit is set before the sharing starts. The column stops at 60 and column 1 takes what
    // is left, the client width less 100 + 60 = 160.
    g.View->Column(2)->SetMaxWidth(60);
    g.View->Column(1)->SetAutoSize(true);
    g.View->Column(2)->SetAutoSize(true);
    EXPECT_EQ(g.View->Column(2)->Width(), 60);
    EXPECT_EQ(g.View->Column(1)->Width(), g.View->TreeView()->viewport()->width() - 160);
    // A wider view shares again.
    g.View->resize(520, 240);
    // The new size reaches the inner tree through events, so they have to be handled before widths
    // are read. The viewport width is read again because it has grown.
    QApplication::processEvents();
    EXPECT_EQ(g.View->Column(1)->Width(), g.View->TreeView()->viewport()->width() - 160);
}

TEST(MyListView, IconAndListStylesShowTheSameRows)
{
    TLvFixture f;
    f.add(QStringLiteral("eins"), QStringLiteral("1"));
    f.add(QStringLiteral("zwei"), QStringLiteral("2"));
    f.View->Items()->Item(1)->SetSelected(true);
    f.View->SetViewStyle(vsIcon);
    // Icon and list style share one QListView and differ in its mode, while the report style uses
    // the tree. Rows and selection have to stay the same whichever of the two is shown.
    EXPECT_EQ(f.View->ShownView(), f.View->IconView());
    EXPECT_EQ(f.View->IconView()->viewMode(), QListView::IconMode);
    EXPECT_TRUE(f.View->IconView()->selectionModel()->isRowSelected(1, {}));
    f.View->SetViewStyle(vsList);
    EXPECT_EQ(f.View->IconView()->viewMode(), QListView::ListMode);
    EXPECT_EQ(f.View->IconView()->flow(), QListView::TopToBottom);
    EXPECT_EQ(f.View->GetItemAt(f.View->IconView()->visualRect(f.View->Model()->index(0, 0)).center().x(),
                                f.View->IconView()->visualRect(f.View->Model()->index(0, 0)).center().y()),
              f.View->Items()->Item(0));
    f.View->SetViewStyle(vsReport);
    EXPECT_EQ(f.View->ShownView(), f.View->TreeView());
    // The selection made in report style before the switches is still there after passing through
    // both other styles.
    EXPECT_EQ(f.View->Selected(), f.View->Items()->Item(1));
    EXPECT_FALSE(f.View->TreeView()->rootIsDecorated());
}

TEST(MyListView, HeaderImagesAreDrawnInPlaceOfTheSortMark)
{
    TLvFixture f;
    TCustomImageList images(12, 12);
    // Image 0 is red and image 1 is blue, matching the image indexes for ascending and descending,
    // so the drawn colour tells the direction.
    for (QColor c : {QColor(255, 0, 0), QColor(0, 0, 255)}) {
        QImage image(12, 12, QImage::Format_ARGB32);
        image.fill(c);
        images.Add(image);
    }
    f.View->SetHeaderImages(&images);
    f.add(QStringLiteral("b"));
    f.add(QStringLiteral("a"));
    // A newly chosen sort column is ascending. While header images are set, the header's own mark
    // has to stay off so that the two do not appear together.
    f.View->SetSortColumn(1);
    EXPECT_FALSE(f.View->Header()->isSortIndicatorShown());
    QImage header = Picture(*f.View->Header());
    // Takes the picture by reference, so after the header is drawn again the same function counts
    // in the new picture.
    auto countColour = [&](QColor c, int from, int to) {
        int n = 0;
        for (int y = 0; y < header.height(); ++y)
            for (int x = from; x < to; ++x)
                n += header.pixelColor(x, y) == c;
        return n;
    };
    const int left1 = f.View->Header()->sectionViewportPosition(1);
    // 12 × 12 = 144 pixels of pure red mean that the image was drawn once, whole and unscaled. The
    // next check makes sure that none of it lies in the section to the left.
    EXPECT_EQ(countColour(QColor(255, 0, 0), left1, left1 + 120), 144);
    EXPECT_EQ(countColour(QColor(255, 0, 0), 0, left1), 0);
    // Setting the column that is already the sort column turns the direction, just as a second
    // click does, so the blue image appears.
    f.View->SetSortColumn(1);
    header = Picture(*f.View->Header());
    EXPECT_EQ(countColour(QColor(0, 0, 255), left1, left1 + 120), 144);
    EXPECT_TRUE(fwktest::savePng(header, QStringLiteral("listview-header-images.png")));
    // Without images the header's own mark shows the direction.
    f.View->SetHeaderImages(nullptr);
    EXPECT_TRUE(f.View->Header()->isSortIndicatorShown());
    EXPECT_EQ(f.View->Header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST(MyListView, CustomDrawEventsAndTheHandlersFont)
{
    TLvFixture f;
    // All rows have the same caption, so a difference in ink width can come only from the font.
    for (int i = 0; i < 3; ++i)
        f.add(QStringLiteral("WWWWWW"), QStringLiteral("eins"), QStringLiteral("zwei"));
    int plainCalls = 0;
    std::vector<TCustomDrawStage> advancedStages;
    std::vector<int> subItems;
    f.View->OnCustomDrawItem = [&](TMyCustomListView* v, TMyListItem* item, TCustomDrawState, bool&) {
        ++plainCalls;
        // Only row 1 changes the canvas font. Row 2 sets nothing, so its plain width shows that
        // the change does not carry over to the next row.
        if (item->Index() == 1) {
            QFont bold = v->Canvas().Font;
            bold.setBold(true);
            v->Canvas().Font = bold;
        }
    };
    QImage picture = Picture(*f.View->TreeView()->viewport());
    // Ink width of column 0 of a row: the bold row is wider, the next row plain again.
    auto inkWidth = [&](int row) {
        const QRect r = f.View->TreeView()->visualRect(f.View->Model()->index(row, 0));
        // The start values lie outside any row. With no dark pixel the result is a large negative
        // number, which fails the check for more than 20 pixels.
        int left = INT_MAX, right = -1;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(picture.pixel(x, y)) < 110) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left;
    };
    const int plain = inkWidth(0);
    EXPECT_GT(plain, 20);
    EXPECT_GT(inkWidth(1), plain + 2);
    EXPECT_EQ(inkWidth(2), plain);
    // A lower bound, since painting before the picture was taken may have raised the event as
    // well; the exact count follows after the reset below.
    EXPECT_GE(plainCalls, 3);

    // Post-paint raises the advanced event only; a sub-item pass for column 0 raises nothing.
    plainCalls = 0;
    f.View->OnAdvancedCustomDrawItem = [&](TMyCustomListView*, TMyListItem*, TCustomDrawState, TCustomDrawStage s,
                                           bool&) { advancedStages.push_back(s); };
    f.View->OnAdvancedCustomDrawSubItem = [&](TMyCustomListView*, TMyListItem*, int sub, TCustomDrawState,
                                              TCustomDrawStage, bool&) { subItems.push_back(sub); };
    f.View->TreeView()->viewport()->repaint();
    // One repaint of three rows raises the plain event three times, before painting only, while
    // the advanced event comes three times for each of the two stages.
    EXPECT_EQ(plainCalls, 3);
    EXPECT_EQ(std::count(advancedStages.begin(), advancedStages.end(), cdPrePaint), 3);
    EXPECT_EQ(std::count(advancedStages.begin(), advancedStages.end(), cdPostPaint), 3);
    ASSERT_FALSE(subItems.empty());
    EXPECT_EQ(std::count(subItems.begin(), subItems.end(), 0), 0);

    // DefaultDraw False skips the row's own drawing.
    f.View->OnAdvancedCustomDrawSubItem = nullptr;
    // Writes the flag on every call, so drawing is refused for row 0 and explicitly allowed for
    // the others.
    f.View->OnAdvancedCustomDrawItem = [&](TMyCustomListView*, TMyListItem* item, TCustomDrawState, TCustomDrawStage,
                                           bool& d) { d = item->Index() != 0; };
    picture = Picture(*f.View->TreeView()->viewport());
    const QRect r0 = f.View->TreeView()->visualRect(f.View->Model()->index(0, 0));
    bool ink = false;
    // One line through the middle of the row is enough: the strokes of the W letters would cross
    // it if the caption had been drawn.
    for (int x = r0.left(); x <= r0.right(); ++x)
        ink = ink || qGray(picture.pixel(x, r0.center().y())) < 110;
    EXPECT_FALSE(ink);
}

TEST(MyListView, EditedLabelsCommitAndCancelledOnesChangeNothing)
{
    TLvFixture f;
    TMyListItem* named = f.add(QStringLiteral("alt"));
    // This row begins without a caption and is kept for the special case of cancelling at the end.
    TMyListItem* empty = f.add(QString());
    bool allow = true;
    std::vector<QString> edited;
    // Reads allow by reference, so the test can refuse and permit edits without setting a new
    // handler.
    f.View->OnEditing = [&](TMyCustomListView*, TMyListItem*, bool& a) { a = allow; };
    f.View->OnEdited = [&](TMyCustomListView*, TMyListItem*, QString& s) {
        // The text as typed is recorded first; what the handler leaves in s is what becomes the
        // caption, so " neu " is stored as "neu".
        edited.push_back(s);
        s = s.trimmed();
    };
    allow = false;
    EXPECT_FALSE(named->EditCaption());
    allow = true;
    ASSERT_TRUE(named->EditCaption());
    // The edit field is a child of the tree that exists while the edit is running, so it has to be
    // looked up after EditCaption.
    auto* editor = f.View->TreeView()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral(" neu "));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits from a queued call
    EXPECT_EQ(named->Caption(), QStringLiteral("neu"));
    // A cancelled edit changes nothing, except on a row that began without a caption.
    ASSERT_TRUE(named->EditCaption());
    named->CancelEdit();
    EXPECT_EQ(named->Caption(), QStringLiteral("neu"));
    EXPECT_EQ(edited.size(), 1u);
    ASSERT_TRUE(empty->EditCaption());
    empty->CancelEdit();
    // The count goes from 1 to 2: cancelling on the row without a caption still raises OnEdited,
    // whereas the cancelled edit of the named row did not.
    EXPECT_EQ(edited.size(), 2u);
    EXPECT_FALSE(f.View->IsEditing());
}

TEST(MyListView, TextsKeepEveryCharacter)
{
    TLvFixture f;
    // 300 Cyrillic letters, one euro sign and an emoji that takes two UTF-16 units make 303 units.
    // A fixed text buffer, an 8-bit conversion or a split pair would all show.
    const QString longText = QString(300, QChar(u'ж')) + QStringLiteral("€😀");
    TMyListItem* item = f.add(longText, longText);
    f.View->SetViewStyle(vsIcon);
    f.View->SetCheckboxes(true);
    f.View->SetViewStyle(vsReport);
    EXPECT_EQ(item->Caption(), longText);
    EXPECT_EQ(f.text(0, 0), longText);
    EXPECT_EQ(f.text(0, 1), longText);
    // The same item object is still there, so changing styles and check boxes must not rebuild the
    // rows; pointers held by callers stay usable.
    EXPECT_EQ(f.View->Items()->Item(0), item);
}

// ---------------------------------------------------------------- stored status

struct TIniFixture {
    // Dir has to stand before Ini, because members are initialised in order of declaration and Ini
    // takes its path from Dir. In reverse, Ini is destroyed while the folder still exists.
    QTemporaryDir Dir;
    TMyMemIniFile Ini{Dir.filePath(QStringLiteral("optionen.ini"))};
    // The section is the form's name and the key the view's name. A missing entry reads as an
    // empty string.
    QString value() const { return Ini.ReadString(QStringLiteral("FrmVariablen"), QStringLiteral("LvVariablen"), {}); }
    void setValue(const QString& v)
    {
        Ini.WriteString(QStringLiteral("FrmVariablen"), QStringLiteral("LvVariablen"), v);
    }
};

// The example: A, B, C shown as C, A, B; widths 100, 50, 200; sorted ascending by C.
void arrangeExample(TLvFixture& f)
{
    // The widths are set before C is moved, while Column(0) to Column(2) are still A, B and C;
    // afterwards the same calls would hit other columns.
    f.View->Column(0)->SetWidth(100);
    f.View->Column(1)->SetWidth(50);
    f.View->Column(2)->SetWidth(200);
    f.View->Column(2)->SetIndex(0);
    // The sort column counts in loaded numbers, so 2 still means C although C now stands at place
    // 0.
    f.View->SetSortColumn(2);
}

// The exact text that WriteStatus has to give for the arrangement above; the reading tests use it
// as input as well.
const char* const ExampleStatus = "0203020202000201026402000232020003C8000200020208";
// The counterpart for two columns: the first with automatic width, the second 300 wide with an old
// width of 120, sorted descending by the second.
const char* const AutomaticStatus = "02020200020102FF0200032C010278020109";

TEST(MyListView, StatusIsWrittenByteExact)
{
    TIniFixture ini;
    {
        TLvFixture f({"A", "B", "C"});
        arrangeExample(f);
        EXPECT_EQ(f.shownOrder(), (QStringList{"C", "A", "B"}));
        f.View->WriteStatus(ini.Ini);
        EXPECT_EQ(ini.value(), QString::fromLatin1(ExampleStatus));
        // Writing must leave the view as it was: the user's order still applies and no saved order
        // remains open.
        EXPECT_EQ(f.columnOrder(), (QStringList{"C", "A", "B"}));
        EXPECT_FALSE(f.View->OrderSaved());
    }
    {
        TLvFixture f({"A", "B"});
        f.View->Column(0)->SetWidth(-1);
        f.View->Column(1)->SetWidth(300);
        f.View->Column(1)->SetOldWidth(120);
        f.View->SetSortColumn(1);
        // The second call with the same column turns the direction to descending, which the stored
        // text has to contain.
        f.View->SetSortColumn(1);
        EXPECT_TRUE(f.View->SortInverse());
        f.View->WriteStatus(ini.Ini);
        EXPECT_EQ(ini.value(), QString::fromLatin1(AutomaticStatus));
    }
}

TEST(MyListView, StatusReadsBackAndRoundTrips)
{
    for (const char* stored : {ExampleStatus, AutomaticStatus}) {
        TIniFixture ini;
        ini.setValue(QString::fromLatin1(stored));
        // Compares the pointers, not the characters; this works because the loop runs over the
        // very same two constants.
        const bool example = stored == ExampleStatus;
        TLvFixture f(example ? QStringList{"A", "B", "C"} : QStringList{"A", "B"});
        f.View->ReadStatus(ini.Ini);
        if (example) {
            EXPECT_EQ(f.shownOrder(), (QStringList{"C", "A", "B"}));
            EXPECT_EQ(f.columnOrder(), (QStringList{"C", "A", "B"}));
            EXPECT_EQ(f.View->Column(0)->Width(), 200);
            EXPECT_EQ(f.View->Column(1)->Width(), 100);
            EXPECT_EQ(f.View->Column(2)->Width(), 50);
            EXPECT_EQ(f.View->Header()->sectionSize(f.View->Column(0)->OrderTag()), 200);
            // SortColumn gives C by its loaded number 2, while the sort image sits on Column(0),
            // where C is now shown.
            EXPECT_EQ(f.View->SortColumn(), 2);
            EXPECT_FALSE(f.View->SortInverse());
            EXPECT_EQ(f.View->Column(0)->ImageIndex(), 0);
        } else {
            EXPECT_EQ(f.View->Column(0)->WidthType(), -1);
            EXPECT_EQ(f.View->Column(1)->Width(), 300);
            EXPECT_EQ(f.View->Column(0)->OldWidth(), 0);
            EXPECT_EQ(f.View->Column(1)->OldWidth(), 120);
            EXPECT_EQ(f.View->SortColumn(), 1);
            EXPECT_TRUE(f.View->SortInverse());
            EXPECT_EQ(f.View->Column(1)->ImageIndex(), 1);
        }
        // The stored value is emptied first, so the comparison sees what WriteStatus produced and
        // not the input left in place.
        ini.setValue(QString());
        f.View->WriteStatus(ini.Ini);
        EXPECT_EQ(ini.value(), QString::fromLatin1(stored));
    }
}

// A status stored when the view had a fourth column D, shown as D, C, A, B with widths A 100, B 50, C 200, D 80.
TEST(MyListView, StatusOfMoreColumnsCountsForTheColumnsThereAre)
{
    // The arrangement is the same in both cases; they differ in the stored sort, by a column that
    // still exists or by the dropped fourth one.
    struct TCase {
        const char* stored;
        int sortColumn; // as read back
        bool inverse;
    };
    const TCase cases[] = {
        {"02040203020202000201026402000232020003C800020002500200020208", 2, false}, // sorted by C
        {"02040203020202000201026402000232020003C800020002500200020309", 0, true},  // sorted by the dropped D
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.stored);
        TIniFixture ini;
        ini.setValue(QString::fromLatin1(c.stored));
        TLvFixture f({"A", "B", "C"});
        f.View->ReadStatus(ini.Ini);
        EXPECT_EQ(f.shownOrder(), (QStringList{"C", "A", "B"}));
        EXPECT_EQ(f.columnOrder(), (QStringList{"C", "A", "B"}));
        EXPECT_EQ(f.View->Column(0)->Width(), 200);
        EXPECT_EQ(f.View->Column(1)->Width(), 100);
        EXPECT_EQ(f.View->Column(2)->Width(), 50);
        // When the dropped column was the sort column, the view falls back to column 0 but keeps
        // the stored direction, so the second case reads as 0 and descending.
        EXPECT_EQ(f.View->SortColumn(), c.sortColumn);
        EXPECT_EQ(f.View->SortInverse(), c.inverse);
        EXPECT_FALSE(f.View->OrderSaved());
        // Written back, it is the status of the three columns there are.
        ini.setValue(QString());
        f.View->WriteStatus(ini.Ini);
        // Only the beginning is compared because the two cases end up with different sort columns,
        // so their full texts are not the same.
        EXPECT_TRUE(ini.value().startsWith(QStringLiteral("0203020202000201"))) << ini.value().toStdString();
    }
}

TEST(MyListView, BadStatusChangesNothing)
{
    const QString good = QString::fromLatin1(ExampleStatus);
    // Most entries change one thing in a good value, so each tests a separate check of the reader.
    // A new check in ReadStatus should get its own entry here.
    const QString bad[] = {
        good.left(good.size() - 1),                                         // odd length
        good.left(10) + QStringLiteral("G") + good.mid(11),                 // not a hex digit
        QStringLiteral("05") + good.mid(2),                                 // wrong tag for n
        good.left(good.size() - 2) + QStringLiteral("02"),                  // wrong tag for the direction
        good.left(20),                                                      // truncated
        QStringLiteral("0202020002010264020002320200020008"),               // n is not the column count
        QStringLiteral("0203020202020201026402000232020003C8000200020208"), // no permutation
        QStringLiteral("0203020202000201026402000232020003C8000200020508"), // sort column out of range
        QStringLiteral("0203020202000207026402000232020003C8000200020208"), // order names no column
        QStringLiteral("02040203020202000202026402000232020003C800020002500200020208"), // four, no permutation
        QStringLiteral("02040203020202000201026402000232020003C800020002500200020408"), // four, sort column 4
    };
    int warnings = 0;
    // Qt takes a plain function pointer as message handler, so the lambda cannot capture anything
    // and reaches the local counter through this static pointer.
    static int* counter = nullptr;
    counter = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type == QtWarningMsg)
                ++*counter;
        });
    for (const QString& value : bad) {
        TIniFixture ini;
        ini.setValue(value);
        TLvFixture f({"A", "B", "C"});
        f.View->Column(1)->SetWidth(77);
        // Width 77 and the order A, C, B differ both from a new view and from the stored values,
        // so a status applied only in part before the error is found would be noticed.
        f.View->Column(1)->SetIndex(2);
        f.add(QStringLiteral("b"));
        f.add(QStringLiteral("a"));
        // Cleared directly before the call, so messages from building the form do not count; each
        // bad value has to give exactly one warning.
        warnings = 0;
        EXPECT_NO_THROW(f.View->ReadStatus(ini.Ini)) << value.toStdString();
        EXPECT_EQ(warnings, 1) << value.toStdString();
        EXPECT_EQ(f.columnOrder(), (QStringList{"A", "C", "B"})) << value.toStdString();
        EXPECT_EQ(f.shownOrder(), (QStringList{"A", "C", "B"})) << value.toStdString();
        EXPECT_EQ(f.View->Column(2)->Width(), 77);
        EXPECT_EQ(f.View->Column(0)->Width(), 120);
        EXPECT_EQ(f.View->SortColumn(), 0);
        EXPECT_FALSE(f.View->OrderSaved());
        // The rows were added unsorted as b, a and have to stay so: a refused status must not
        // start a sort either.
        EXPECT_EQ(f.captions(), (QStringList{"b", "a"}));
    }
    // The handler has to be put back before the local counter goes away. The loop uses no ASSERT
    // checks, because one that fails would return past this line and leave the handler installed.
    qInstallMessageHandler(previous);
    // A missing value reads nothing and says nothing.
    TIniFixture ini;
    TLvFixture f({"A", "B", "C"});
    f.View->ReadStatus(ini.Ini);
    EXPECT_EQ(f.columnOrder(), (QStringList{"A", "B", "C"}));
}

TEST(MyListView, ImplementsTheOptionsFilesColumnInterface)
{
    TLvFixture f({"A", "B"});
    // Works through the base interface, so the calls below are the ones that code unaware of the
    // list view would make.
    TListViewColumns& columns = *f.View;
    EXPECT_EQ(columns.StateOwnerName(), QStringLiteral("FrmVariablen"));
    EXPECT_EQ(columns.StateName(), QStringLiteral("LvVariablen"));
    EXPECT_EQ(columns.ColumnCount(), 2);
    columns.SetColumnWidth(1, 99);
    EXPECT_EQ(columns.ColumnWidth(1), 99);
    // The new maximum lies below the current width of 99; only the limit itself is checked here.
    columns.SetColumnMaxWidth(1, 60);
    EXPECT_EQ(f.View->Column(1)->MaxWidth(), 60);
}

// ---------------------------------------------------------------- pictures

TEST(MyListView, PicturesOfTheReportView)
{
    TLvFixture f({QStringLiteral("Variable"), QStringLiteral("Wert"), QStringLiteral("Feld")});
    f.View->SetCheckboxes(true);
    f.View->SetRowSelect(true);
    const char* rows[][3] = {{"Anrede", "Herr", "ANREDE"},
                             {"Name", "Müller", "NAME"},
                             {"Straße", "Hauptstraße 5", "STRASSE"},
                             {"Ort", "München", "ORT"},
                             {"Datum", "14.12.2026", "DATUM"}};
    for (const auto& r : rows)
        f.add(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]));
    f.View->Items()->Item(1)->SetChecked(true);
    f.View->Items()->Item(3)->SetChecked(true);
    f.View->OnCustomDrawItem = [](TMyCustomListView* v, TMyListItem* item, TCustomDrawState, bool&) {
        if (item->Caption() == QStringLiteral("Name")) {
            // Changes the canvas for this row in place: font, text colour and background together.
            v->Canvas().Font.setBold(true);
            v->Canvas().FontColor = QColor(180, 0, 0);
            v->Canvas().BrushColor = QColor(255, 240, 200);
        }
    };
    f.View->OnCompare = [&](TMyCustomListView*, TMyListItem* a, TMyListItem* b, intptr_t, int& c) {
        c = QString::compare(a->Caption(), b->Caption());
        if (f.View->SortInverse())
            c = -c;
    };
    // Column 0 is the sort column from the start, so its first click turns the direction.
    f.View->SetSortColumn(0);
    ASSERT_TRUE(f.View->SortInverse());
    // The first row proves the descending sort, which gives Straße, Ort, Name, Datum, Anrede.
    EXPECT_EQ(f.captions().first(), QStringLiteral("Straße"));
    // Selects "Straße" and not "Name", because the selection colour would otherwise compete with
    // the background checked below.
    f.View->Items()->Item(0)->SetSelected(true);
    QApplication::processEvents();
    const QImage shown = Picture(*f.View);
    EXPECT_TRUE(fwktest::savePng(shown, QStringLiteral("listview-report.png")));
    // The custom-drawn row has its background.
    const int nameRow = f.captions().indexOf(QStringLiteral("Name"));
    QTreeView* tree = f.View->TreeView();
    const QRect r =
        tree->visualRect(f.View->Model()->index(nameRow, 1)).translated(tree->viewport()->mapTo(f.View, QPoint()));
    // Samples the cell near its upper right corner, away from the left-aligned text, so the pixel
    // shows pure background.
    EXPECT_EQ(shown.pixelColor(r.right() - 3, r.top() + 2), QColor(255, 240, 200));
    f.View->setEnabled(false);
    QApplication::processEvents();
    // The disabled look is saved for viewing only; the check covers the saving, not the colours.
    EXPECT_TRUE(fwktest::savePng(Picture(*f.View), QStringLiteral("listview-report-disabled.png")));
}

} // namespace
