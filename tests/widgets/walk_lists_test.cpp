// Walks through the list and view controls as a user meets them: the sorting list view, the masked edit, the hatch
// style box, the accordion of filter panels, the folder tree, the box that pans with the right mouse button and the
// picture view; every click, key and wheel turn goes through the window, and each walk leaves a picture of its
// window.
#include "tests/widgets/walk_support.h"

#include "platform/colors.h"
#include "tests/common/leave_question.h"
#include "tests/common/wheel_turns.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/dirtreeview.h"
#include "widgets/dragablepanelgroups.h"
#include "widgets/gpcontrols.h"
#include "widgets/maskedit.h"
#include "widgets/mylistview.h"
#include "widgets/mylistview_items.h"
#include "widgets/orvscrollbox.h"
#include "widgets/pictureview.h"
#include "widgets/stdimages.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

using fwktest::clickThroughWindow;
using fwktest::keyThroughWindow;
using fwktest::typeThroughWindow;
using walktest::Holds;
using walktest::Same;

// Reads the captions in the order of Items(), not from the painted rows. A walk that compares this
// list after a header click therefore tests that the sort has rearranged the items themselves.
QStringList Captions(const TMyListView& View)
{
    QStringList result;
    for (int i = 0; i < View.Items()->Count(); ++i)
        result << View.Items()->Item(i)->Caption();
    return result;
}

// Sorts three rows by header clicks, then chooses among them by click and key. The steps build on
// one another: the row steps expect the descending order Datum, Name, Anrede left by the second
// header click, so a step moved or taken out changes what the later ones must find.
TEST(WalkLists, SortingListViewByHeaderClicksKeysAndMenuKey)
{
    walktest::THost host(QSize(420, 240));
    auto* view = new TMyListView(&host);
    view->setObjectName(QStringLiteral("LvVariablen"));
    view->SetViewStyle(vsReport);
    for (const QString& caption : {QStringLiteral("Name"), QStringLiteral("Wert")}) {
        TMyListColumn* column = view->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(140);
    }
    view->setGeometry(10, 10, 320, 180);
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("Datum"), QStringLiteral("3")},
        {QStringLiteral("Anrede"), QStringLiteral("1")},
        {QStringLiteral("Name"), QStringLiteral("2")},
    };
    for (const auto& row : rows) {
        TMyListItem* item = view->Items()->Add();
        item->SetCaption(row.first);
        item->SubItems().Add(row.second);
    }
    // Column 0 is the caption and column n is sub item n - 1, so a click on Wert (column 1)
    // compares SubItems()[0]. The values 3, 1, 2 then give Anrede, Name, Datum; with SortInverse()
    // the sign flips and the order becomes Datum, Name, Anrede. The comparison is by text, which
    // agrees with the numbers here because they have one digit each; "10" would come before "2".
    view->OnCompare = [&](TMyCustomListView*, TMyListItem* a, TMyListItem* b, intptr_t, int& c) {
        const int col = view->SortColumn();
        const QString x = col == 0 ? a->Caption() : a->SubItems()[col - 1];
        const QString y = col == 0 ? b->Caption() : b->SubItems()[col - 1];
        c = QString::compare(x, y);
        if (view->SortInverse())
            c = -c;
    };
    // Starts outside the view, so a popup event that does not arrive cannot pass for the middle of
    // a row in the last check.
    QPoint menuAt(-100, -100);
    view->OnContextPopup = [&](TMyCustomListView*, QPoint pos, bool& handled) {
        menuAt = pos;
        handled = true;
    };
    host.Open();
    QHeaderView* header = view->Header();
    // Gives a point 30 pixels into the section, at half the header's height. With columns 140 wide
    // this lies well away from both dividers, where a press would begin a resize instead of a
    // sort. The position is asked of the header at each call, so it follows the section if it
    // moves.
    const auto section = [&](int logical) {
        return QPoint(header->sectionViewportPosition(logical) + 30, header->height() / 2);
    };
    // Each entry holds a sentence for the step, an action and a check. The checks return a result
    // with the found and the wanted value instead of a plain bool, so a failure can say what was
    // there.
    walktest::Walk(
        QStringLiteral("sorting-list-view"), host,
        {
            {"a click on the header Wert sorts by it, ascending",
             [&] { clickThroughWindow(header->viewport(), section(1)); },
             [&] {
                 return Same(Captions(*view),
                             (QStringList{QStringLiteral("Anrede"), QStringLiteral("Name"), QStringLiteral("Datum")}));
             }},
            {"a second click turns the order round", [&] { clickThroughWindow(header->viewport(), section(1)); },
             [&] {
                 return Same(Captions(*view),
                             (QStringList{QStringLiteral("Datum"), QStringLiteral("Name"), QStringLiteral("Anrede")}));
             }},
            {"a click on the second row chooses it",
             [&] { clickThroughWindow(view, view->Items()->Item(1)->DisplayRect(drBounds).center()); },
             [&] {
                 // Selected() may be null when no row is chosen. The empty caption used in that
                 // case makes the comparison fail with a readable message where a direct call on
                 // the pointer would crash. Row 1 is Name in the descending order.
                 TMyListItem* chosen = view->Selected();
                 return Same(chosen ? chosen->Caption() : QString(), QStringLiteral("Name"));
             }},
            {"Down chooses the row below", [&] { keyThroughWindow(&host, Qt::Key_Down); },
             [&] {
                 // The key is sent to the window and not to the list, so it depends on the focus
                 // that the click of the step before gave to the list. From Name in row 1 the
                 // choice moves to Anrede in row 2.
                 TMyListItem* chosen = view->Selected();
                 return Same(chosen ? chosen->Caption() : QString(), QStringLiteral("Anrede"));
             }},
            {"Home chooses the first row", [&] { keyThroughWindow(&host, Qt::Key_Home); },
             [&] {
                 // Row 0 is Datum here, since the list is still sorted in descending order. The
                 // Menu key step that follows relies on this row being the chosen one.
                 TMyListItem* chosen = view->Selected();
                 return Same(chosen ? chosen->Caption() : QString(), QStringLiteral("Datum"));
             }},
            {"the Menu key opens the menu at the middle of the chosen row", [&] { fwktest::contextMenuByKey(view); },
             [&] { return Same(menuAt, view->Items()->Item(0)->DisplayRect(drSelectBounds).center()); }},
        });
}

// Drags three dividers past or up to what their columns permit. All columns start at 80: Name
// would shrink to 20 and is held at 50, Wert would grow to 200 and is held at 120, and Typ,
// without limits, reaches the full 180. The widths add up to 350 at the end, so the dividers stay
// inside the 380-pixel view without scrolling.
TEST(WalkLists, ColumnWidthsDraggedStayWithinTheirLimits)
{
    walktest::THost host(QSize(420, 200));
    auto* view = new TMyListView(&host);
    view->setObjectName(QStringLiteral("LvSpalten"));
    view->SetViewStyle(vsReport);
    for (const QString& caption : {QStringLiteral("Name"), QStringLiteral("Wert"), QStringLiteral("Typ")}) {
        TMyListColumn* column = view->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(80);
    }
    // Both limits already hold for the starting width of 80, so setting them does not change the
    // widths from which the drags are reckoned.
    view->Column(0)->SetMinWidth(50);
    view->Column(1)->SetMaxWidth(120);
    view->setGeometry(10, 10, 380, 140);
    view->Items()->Add()->SetCaption(QStringLiteral("Anrede"));
    host.Open();
    QHeaderView* header = view->Header();
    // Drags the right-hand divider of a column by a number of pixels, negative to the left. It
    // presses, moves in two stages and releases where the last move ended, so the release adds no
    // further distance. For Name the pointer goes from x = 79 by way of 49 to 19.
    const auto dragDivider = [&](int logical, int by) {
        // The last pixel of the section lies within the reach of its divider. It is worked out
        // anew for each drag because earlier drags shift the columns: once Name is 50 wide, the
        // edge of Wert is at 50 + 80 - 1 = 129, no longer at 159.
        const int edge = header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1;
        const QPoint from(edge, header->height() / 2);
        fwktest::pressThroughWindow(header->viewport(), from);
        fwktest::moveThroughWindow(header->viewport(), from + QPoint(by / 2, 0));
        fwktest::moveThroughWindow(header->viewport(), from + QPoint(by, 0));
        fwktest::releaseThroughWindow(header->viewport(), from + QPoint(by, 0));
    };
    walktest::Walk(
        QStringLiteral("list-view-columns"), host,
        {
            {"the divider of Name dragged 60 to the left stops at its least width", [&] { dragDivider(0, -60); },
             [&] { return Same(view->Column(0)->Width(), 50); }},
            {"the divider of Wert dragged 120 to the right stops at its greatest width", [&] { dragDivider(1, 120); },
             [&] { return Same(view->Column(1)->Width(), 120); }},
            {"Typ has no limit", [&] { dragDivider(2, 100); }, [&] { return Same(view->Column(2)->Width(), 180); }},
        });
}

// Types into two masked fields of one window, with the focus passing from the time to the code by
// Tab. The first needs to hold a complete time when it is left, and the second is filled, partly
// overwritten and at last emptied, each step starting from the text the one before left.
TEST(WalkLists, MaskedEditTakesOnlyWhatItsMaskAllows)
{
    // Collects the beeps so that the checks can look at them. Being declared before the host, it
    // is destroyed after it, and so is still there while the edits are taken down.
    widgetstest::TRecordingServices services;
    walktest::THost host(QSize(320, 120));
    auto* time = new TMyExtMaskEdit(&host);
    time->setGeometry(10, 10, 120, 24);
    time->SetMaskType(mtMaske);
    // The doubled backslash is C++ spelling for a single one, which makes the colon a fixed
    // character of the mask. The second field, 1, keeps fixed characters in the text, so the value
    // is set as 08:15 with its colon; the third is the sign shown for an empty place.
    time->SetEditMask(QStringLiteral("00\\:00;1;_"));
    time->SetText(QStringLiteral("08:15"));
    auto* code = new TMyExtMaskEdit(&host);
    code->setGeometry(10, 44, 120, 24);
    code->SetMaskType(mtMaske);
    // Here the second field is 0, so the dash belongs to EditText() but not to Text(): the same
    // content reads ABC-123 in one and ABC123 in the other. The checks below compare both forms.
    code->SetEditMask(QStringLiteral("AAA-000;0;_"));
    int messages = 0;
    host.Open();
    walktest::Walk(QStringLiteral("masked-edit"), host,
                   {
                       {"a click at the start of the time and 1230 typed",
                        [&] {
                            // The click brings the focus, and where it sets the caret depends on
                            // the font; Home then puts it on the first place for certain. The four
                            // digits overwrite 08:15 and pass over the colon, giving 12:30.
                            clickThroughWindow(time, QPoint(3, time->height() / 2));
                            keyThroughWindow(&host, Qt::Key_Home);
                            typeThroughWindow(&host, QStringLiteral("1230"));
                        },
                        [&] { return Same(time->EditText(), QStringLiteral("12:30")); }},
                       {"Escape brings back the time held on entry", [&] { keyThroughWindow(&host, Qt::Key_Escape); },
                        [&] { return Same(time->EditText(), QStringLiteral("08:15")); }},
                       {"a letter on a digit place is refused with a beep",
                        [&] {
                            // The caret has to stand on a digit place for the letter to be
                            // refused. The beeps are cleared after Home and before the letter, so
                            // that a beep found later can come from the letter alone.
                            keyThroughWindow(&host, Qt::Key_Home);
                            services.Beeps.clear();
                            typeThroughWindow(&host, QStringLiteral("x"));
                        },
                        [&] {
                            // A refusal has two halves, a beep and an unchanged text. Testing the
                            // text alone would also pass if the key had never reached the edit.
                            if (services.Beeps.empty())
                                return Holds(false, "a beep");
                            return Same(time->EditText(), QStringLiteral("08:15"));
                        }},
                       {"Tab into the code and abc123 typed: upper-case letters, the dash kept in its place",
                        [&] {
                            // Tab can leave the time because 08:15 fills its mask. Home sets the
                            // caret on the first letter whatever selection or caret the entry by
                            // Tab has brought.
                            keyThroughWindow(&host, Qt::Key_Tab);
                            keyThroughWindow(&host, Qt::Key_Home);
                            typeThroughWindow(&host, QStringLiteral("abc123"));
                        },
                        [&] {
                            if (code->EditText() != QStringLiteral("ABC-123"))
                                return Same(code->EditText(), QStringLiteral("ABC-123"));
                            return Same(code->Text(), QStringLiteral("ABC123"));
                        }},
                       {"a dash at the first letter jumps to the digits",
                        [&] {
                            // A fixed character typed ahead of its place moves the caret behind
                            // it. From the first letter the dash leads to the first digit, where 9
                            // replaces 1: ABC-123 becomes ABC-923, read without the dash as
                            // ABC923. The letters passed over stay, and since the dash is accepted
                            // no beep may be heard.
                            keyThroughWindow(&host, Qt::Key_Home);
                            services.Beeps.clear();
                            typeThroughWindow(&host, QStringLiteral("-9"));
                        },
                        [&] {
                            if (!services.Beeps.empty())
                                return Holds(false, "no beep");
                            return Same(code->Text(), QStringLiteral("ABC923"));
                        }},
                       {"all of it deleted and Tab: a beep and a message, and the code keeps the focus",
                        [&] {
                            // Home and Shift+End select the whole content so that one Delete
                            // empties every place. The beeps are cleared after that, leaving those
                            // caused by the attempt to go away with Tab.
                            keyThroughWindow(&host, Qt::Key_Home);
                            keyThroughWindow(&host, Qt::Key_End, Qt::ShiftModifier);
                            keyThroughWindow(&host, Qt::Key_Delete);
                            services.Beeps.clear();
                            // Must stand ready before Tab is sent: a message box may hold the key
                            // call until it is closed, and then nothing after that call could
                            // close it.
                            fwktest::TQuestionLeaver leaver(fwktest::TLeave::Escape);
                            keyThroughWindow(&host, Qt::Key_Tab);
                            // The message may also appear after the key call has returned. The
                            // loop gives it up to 5 times 20 ms and ends as soon as the leaver has
                            // done its work.
                            for (int i = 0; i < 5 && !leaver.Left; ++i)
                                QTest::qWait(20);
                            walktest::Settle();
                            // The leaver lives only as long as this action, so its outcome is
                            // copied into a variable that the check can still read.
                            messages = leaver.Left ? 1 : 0;
                        },
                        [&] {
                            if (messages != 1 || services.Beeps.empty())
                                return Holds(false, "one message and a beep");
                            return Holds(code->hasFocus(), "the code keeps the focus");
                        }},
                   });
}

// Steps through the hatch styles from the value 7. Down gives 8, End the last entry, 53, which is
// the solid fill, and Home gives 0, so the keys reach both ends of the list whatever was chosen
// before.
TEST(WalkLists, HatchStyleBoxByKeys)
{
    walktest::THost host(QSize(320, 120));
    auto* box = new TGPHatchStyleBox(&host);
    box->setGeometry(10, 10, 160, 28);
    box->SetForeground(255, clRed);
    box->SetBackground(255, clWhite);
    box->SetValue(7);
    host.Open();
    walktest::Walk(QStringLiteral("hatch-style-box"), host,
                   {
                       {"a click on Weiter, then Shift+Tab gives the box the focus",
                        [&] {
                            // The focus is first set on the neighbouring control and then moved
                            // back, so the box gets it by keyboard and not by a click on itself.
                            // Qt reports Shift+Tab as Key_Backtab, which is why that key is sent
                            // together with the Shift modifier.
                            clickThroughWindow(host.Other);
                            keyThroughWindow(&host, Qt::Key_Backtab, Qt::ShiftModifier);
                        },
                        [&] { return Holds(box->hasFocus(), "the box has the focus"); }},
                       {"Down chooses the next style", [&] { keyThroughWindow(&host, Qt::Key_Down); },
                        [&] { return Same(box->Value(), 8); }},
                       {"End chooses the solid fill", [&] { keyThroughWindow(&host, Qt::Key_End); },
                        [&] { return Same(box->Value(), 53); }},
                       {"Home the first style", [&] { keyThroughWindow(&host, Qt::Key_Home); },
                        [&] { return Same(box->Value(), 0); }},
                   });
}

// Works through an accordion with two panels from Init() and two added ones. Opening Helligkeit
// closes the panel that was open, and closing it with Left opens the last panel instead. The keys
// act on Helligkeit throughout, because the first click made it current and focused.
TEST(WalkLists, FilterPanelsOpenAndCloseByClicksAndKeys)
{
    walktest::THost host(QSize(360, 520));
    auto* group = new TDragablePanelGroup(&host);
    group->setGeometry(10, 10, 300, 460);
    // Makes a label without a parent for a panel to take in. The minimum height keeps 80 pixels of
    // content even where a layout would press it smaller, and resize() gives it a size before
    // anything has been laid out.
    const auto frame = [](const QString& text) {
        auto* label = new QLabel(text);
        label->setMinimumHeight(80);
        label->resize(280, 80);
        return label;
    };
    group->Init(frame(QStringLiteral("Quelle")), QStringLiteral("Originalbild"), frame(QStringLiteral("Ausgabe")),
                QStringLiteral("Ausgabebild"));
    TDragablePanel* bright = group->AddPanel(frame(QStringLiteral("Helligkeit")));
    bright->SetCaption(QStringLiteral("Helligkeit"));
    TDragablePanel* blur = group->AddPanel(frame(QStringLiteral("Weichzeichnen")));
    blur->SetCaption(QStringLiteral("Weichzeichnen"));
    // Holds the panels named in the delete event. The check counts the entries and does not follow
    // the pointers, since a panel may be gone once its deletion has been reported.
    QList<TDragablePanel*> deleted;
    // Gives leave for the deletion asked for in the last step; the delete event after it records
    // that it took place.
    group->OnPanelCanDeleted = [](TDragablePanelGroup*, TDragablePanel*, bool& allowed) { allowed = true; };
    group->OnPanelDelete = [&](TDragablePanelGroup*, TDragablePanel* p) { deleted << p; };
    host.Open();
    // The glyph's rectangle is measured within the panel itself, so the point stays right when
    // panels above open or close and push this one up or down.
    const auto chevron = [](TDragablePanel* p) { return p->GlyphRect().toQRect().center(); };
    // This is the panel Ausgabebild set up by Init(), not the one added last. It is the panel that
    // opens when Helligkeit is closed with Left and closes again with Right.
    TDragablePanel* last = group->LastPanel();
    walktest::Walk(QStringLiteral("filter-panels"), host,
                   {
                       {"a click on the chevron of Helligkeit opens it and closes Weichzeichnen",
                        [&] { clickThroughWindow(bright, chevron(bright)); },
                        [&] { return Holds(!bright->Collapsed() && blur->Collapsed(), "Helligkeit open only"); }},
                       {"the click gave it the focus and made it the current panel", nullptr,
                        [&] {
                            // The following keys are sent to the window and reach Helligkeit
                            // through its focus. Checking focus and current panel here shows a
                            // lost focus at its source, before it turns up as a key without
                            // effect.
                            if (group->CurrentPanel() != bright)
                                return Holds(false, "Helligkeit is current");
                            return Holds(bright->hasFocus(), "Helligkeit has the focus");
                        }},
                       {"Left closes it and opens the last panel", [&] { keyThroughWindow(&host, Qt::Key_Left); },
                        [&] { return Holds(bright->Collapsed() && !last->Collapsed(), "Ausgabebild open"); }},
                       {"Right opens it again", [&] { keyThroughWindow(&host, Qt::Key_Right); },
                        [&] { return Holds(!bright->Collapsed() && last->Collapsed(), "Helligkeit open"); }},
                       {"Space closes it", [&] { keyThroughWindow(&host, Qt::Key_Space); },
                        [&] { return Holds(bright->Collapsed(), "Helligkeit closed"); }},
                       {"Return opens it", [&] { keyThroughWindow(&host, Qt::Key_Return); },
                        [&] { return Holds(!bright->Collapsed(), "Helligkeit open"); }},
                       {"the delete button of Weichzeichnen deletes it",
                        [&] { clickThroughWindow(blur, blur->ButtonRect().toQRect().center()); },
                        [&] { return Same(deleted.size(), qsizetype(1)); }},
                   });
}

// Supplies the drives from a list set by the test, so the tree shows the same single drive on each
// machine. Drives() returns the list by value, and a caller cannot change Entries through it.
class TWalkDrives : public TDriveSource {
public:
    QList<TDriveEntry> Entries;
    QList<TDriveEntry> Drives() const override { return Entries; }
};

// Walks a small folder structure from the root down to Briefe/2025. Each key moves on from the
// node chosen before: the click on the drive sets the starting point, Right opens a node and Down
// goes to the next visible row.
TEST(WalkLists, FolderTreeByClicksAndKeys)
{
    // Removes its folder when it is destroyed. Declared before the host, it outlasts the tree,
    // which therefore has its folders on disk for as long as it lives.
    QTemporaryDir tmp;
    // The drive's root ends in a slash, and so does Directory(), while the label shows the path
    // without it. The checks therefore compare the label with tmp.path() and the chosen folder
    // with base plus "Briefe/".
    const QString base = tmp.path() + QLatin1Char('/');
    // mkpath() creates Briefe on the way to 2025. The small letter of alt tests the sort: by
    // character code it would come last, after Zettel, but without regard to case it comes first.
    for (const char* d : {"Briefe/2025", "Karten", "alt", "Zettel"})
        QDir(tmp.path()).mkpath(QString::fromLatin1(d));
    walktest::THost host(QSize(360, 320));
    auto* tree = new TDirTreeView(&host);
    tree->setGeometry(10, 10, 240, 200);
    auto* label = new QLabel(&host);
    label->setGeometry(10, 220, 340, 20);
    auto drives = std::make_unique<TWalkDrives>();
    // The entries are filled in before the source is moved into the tree, as the local pointer is
    // empty afterwards.
    drives->Entries = {{base, QStringLiteral("Test"), dtFixed}};
    tree->SetDriveSource(std::move(drives));
    // Loading is left to the one Reload() below, after the drive source, the drive types and the
    // label are set. The type dtFixed has to match that of the entry for the drive to appear.
    tree->SetLoadOnCreate(false);
    tree->SetDriveTypes({dtFixed});
    tree->SetDirLabel(label);
    tree->Reload();
    host.Open();
    QTreeWidgetItem* drive = tree->RootNode()->child(0);
    // Asks for the row at the moment of the click. The rectangle is in viewport coordinates, which
    // is why the clicks go to tree->viewport() and not to the tree.
    const auto rowOf = [&](QTreeWidgetItem* item) { return tree->visualItemRect(item).center(); };
    const auto childTexts = [](QTreeWidgetItem* node) {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    };
    walktest::Walk(QStringLiteral("folder-tree"), host,
                   {
                       {"a click on the root chooses nothing",
                        [&] { clickThroughWindow(tree->viewport(), rowOf(tree->RootNode())); },
                        [&] { return Holds(tree->selectedItems().isEmpty(), "nothing chosen"); }},
                       {"a click on the drive chooses it and the label shows its path",
                        [&] { clickThroughWindow(tree->viewport(), rowOf(drive)); },
                        [&] { return Same(label->text(), tmp.path()); }},
                       {"Right opens the drive, its folders sorted without regard to case",
                        [&] { keyThroughWindow(&host, Qt::Key_Right); },
                        [&] {
                            return Same(childTexts(drive),
                                        (QStringList{QStringLiteral("alt"), QStringLiteral("Briefe"),
                                                     QStringLiteral("Karten"), QStringLiteral("Zettel")}));
                        }},
                       {"Down twice chooses Briefe",
                        [&] {
                            // With the drive open and chosen, the first Down reaches alt and the
                            // second Briefe.
                            keyThroughWindow(&host, Qt::Key_Down);
                            keyThroughWindow(&host, Qt::Key_Down);
                        },
                        [&] { return Same(tree->Directory(), base + QStringLiteral("Briefe/")); }},
                       {"Right opens it and Down chooses 2025",
                        [&] {
                            // Right opens Briefe and leaves it chosen; Down then goes to 2025, its
                            // first child. Without the opening, Down would go on to Karten.
                            keyThroughWindow(&host, Qt::Key_Right);
                            keyThroughWindow(&host, Qt::Key_Down);
                        },
                        [&] { return Same(label->text(), base + QStringLiteral("Briefe/2025")); }},
                       {"Right on a folder without folders removes its expand button",
                        [&] { keyThroughWindow(&host, Qt::Key_Right); },
                        [&] {
                            // ShowIndicator makes Qt draw an expand button even on an item without
                            // children. An empty child list alone would thus not prove that the
                            // button is gone, so the policy is tested as well. The null test comes
                            // first and guards both calls.
                            QTreeWidgetItem* item = tree->currentItem();
                            return Holds(item && item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator
                                             && item->childCount() == 0,
                                         "no expand button");
                        }},
                   });
}

// Pans a 600 x 600 label in a box of 200 x 150 and then scrolls it by wheel. The vertical position
// is carried from step to step: 110 after the pan, 0 after a notch forward, 120 after a notch
// back, and still 120 when Ctrl is held.
TEST(WalkLists, ScrollBoxPansWithTheRightButtonAndScrollsByWheel)
{
    walktest::THost host(QSize(320, 240));
    auto* box = new TOrvScrollBox(&host);
    box->setGeometry(10, 10, 200, 150);
    auto* content = new QLabel(QStringLiteral("Inhalt"), box->Client());
    content->setGeometry(0, 0, 600, 600);
    content->setAutoFillBackground(true);
    // The gradient differs from place to place, so the picture shows which part of the content is
    // in view; a single colour would look the same at each position.
    content->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #8ac, stop:1 #fc8)"));
    // The content got its size after the box was made, and the ranges of the scroll bars have to
    // take that size in before a position can be set.
    box->UpdateScrollBars();
    host.Open();
    // A start at 100 in both directions leaves room to pan either way, so the result of the drag
    // is not cut off at an edge.
    box->SetHorzPosition(100);
    box->SetVertPosition(100);
    walktest::Settle();
    const QPoint at = box->viewport()->rect().center();
    walktest::Walk(QStringLiteral("drag-scroll-box"), host,
                   {
                       {"a right-button drag of 30 right and 10 up moves the content with the pointer",
                        [&] {
                            // The content follows the pointer, so the positions change against it:
                            // 30 to the right takes the horizontal position from 100 to 70, and 10
                            // up takes the vertical one from 100 to 110. From the middle of the
                            // viewport the whole drag stays inside the box.
                            fwktest::pressThroughWindow(box->viewport(), at, Qt::RightButton);
                            fwktest::moveThroughWindow(box->viewport(), at + QPoint(15, -5));
                            fwktest::moveThroughWindow(box->viewport(), at + QPoint(30, -10));
                            fwktest::releaseThroughWindow(box->viewport(), at + QPoint(30, -10), Qt::RightButton);
                        },
                        [&] { return Same(QPoint(box->HorzPosition(), box->VertPosition()), QPoint(70, 110)); }},
                       {"no pan is left running", nullptr, [&] { return Holds(!box->Panning(), "no pan"); }},
                       {"a wheel notch forward scrolls 120 up, stopping at the top",
                        [&] { fwktest::turnWheel(&host, box->mapTo(&host, at), QPoint(0, fwktest::WheelNotch)); },
                        [&] { return Same(box->VertPosition(), 0); }},
                       {"a notch back scrolls 120 down",
                        [&] { fwktest::turnWheel(&host, box->mapTo(&host, at), QPoint(0, -fwktest::WheelNotch)); },
                        [&] { return Same(box->VertPosition(), 120); }},
                       {"with Ctrl held the box leaves the wheel alone",
                        [&] {
                            // Same turn as in the step before, with Ctrl added. The position 120
                            // is far from the lower end, so an unchanged value means the wheel was
                            // left alone and not that the end was reached.
                            fwktest::turnWheel(&host, box->mapTo(&host, at), QPoint(0, -fwktest::WheelNotch),
                                               Qt::ControlModifier);
                        },
                        [&] { return Same(box->VertPosition(), 120); }},
                   });
}

// Builds up one selection by four clicks: 2 alone, then 2 to 6 with Shift, then up to 9 with Ctrl
// and Shift, and finally without 4. As each click changes the selection left by the one before,
// their order cannot be altered.
TEST(WalkLists, PictureViewChoosesByClicksWithShiftAndCtrl)
{
    walktest::THost host(QSize(420, 360));
    auto* view = new TPictureView(&host);
    view->setGeometry(10, 10, 380, 300);
    view->SetPictureSize(80);
    view->SetPictureSpace(8);
    view->SetMultiSelect(true);
    // The addresses serve as the items; the values behind them are not read. Being static, the
    // array can be used in the paint handler without a capture and outlives the view that holds
    // the pointers.
    static int tiles[12];
    for (int i = 0; i < 12; ++i)
        view->AddItem(&tiles[i]);
    // The view hands back the pointer it was given, and its distance from the start of the array
    // is the number of the picture: &tiles[6] - tiles is 6. The number and the fill colour let the
    // picture of the window show which ones are chosen.
    view->OnPaintItem = [](TPictureView* sender, const TRect& rect, void* item, bool selected) {
        QPainter& canvas = *sender->Canvas();
        const int index = int(static_cast<int*>(item) - tiles);
        canvas.fillRect(rect.toQRect(), selected ? QColor(0x33, 0x66, 0xcc) : QColor(0xee, 0xee, 0xee));
        canvas.drawText(rect.toQRect(), Qt::AlignCenter, QString::number(index));
    };
    // Takes the number from each report of a choice. The last step asks for at least four entries,
    // one for each click, and for 2 as the first, leaving room for further reports from the range
    // clicks.
    QList<int> reported;
    view->OnSelectItem = [&](TPictureView*, int index, void*) { reported << index; };
    host.Open();
    // Works out the middle of a picture from the size 80, the space 8 and the columns the view
    // reports. With 4 columns picture 6 is in column 2, row 1, so x = 8 + 2 * 88 + 40 = 224 and y
    // = 8 + 88 + 40 = 136. Scrolling is not reckoned with; three such rows need 272 pixels and fit
    // into the height of 300.
    const auto tile = [&](int index) {
        const int pitch = 80 + 8;
        const QRect area = view->ClientRect();
        return area.topLeft()
               + QPoint(8 + (index % view->Cols()) * pitch + 40, 8 + (index / view->Cols()) * pitch + 40);
    };
    // Lists the chosen numbers in rising order, whatever the order of the clicks, so they can be
    // compared with a fixed list.
    const auto chosen = [&] {
        QList<int> result;
        for (int i = 0; i < view->Count(); ++i)
            if (view->Selected(i))
                result << i;
        return result;
    };
    walktest::Walk(
        QStringLiteral("picture-view"), host,
        {
            {"a click on picture 2 chooses it", [&] { clickThroughWindow(view, tile(2)); },
             [&] { return Same(chosen(), QList<int>{2}); }},
            {"Shift-click on picture 6 chooses 2 to 6",
             [&] { clickThroughWindow(view, tile(6), Qt::LeftButton, Qt::ShiftModifier); },
             [&] {
                 return Same(chosen(), (QList<int>{2, 3, 4, 5, 6}));
             }},
            {"Ctrl+Shift-click on picture 9 extends to 9",
             [&] { clickThroughWindow(view, tile(9), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier); },
             [&] {
                 // Adding Ctrl extends the selection: 7, 8 and 9 join and 2 to 6 stay.
                 return Same(chosen(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
             }},
            {"Ctrl-click on picture 4 leaves it out",
             [&] { clickThroughWindow(view, tile(4), Qt::LeftButton, Qt::ControlModifier); },
             [&] {
                 // Ctrl alone turns the state of the one picture round. As 4 was chosen it drops
                 // out, and its neighbours 3 and 5 stay, leaving a gap in the range.
                 return Same(chosen(), (QList<int>{2, 3, 5, 6, 7, 8, 9}));
             }},
            {"each choice by click was reported", nullptr,
             [&] { return Holds(reported.size() >= 4 && reported.first() == 2, "reports, the first for 2"); }},
        });
}

// Splits a right click into its press and its release to show when the choice is made and when it
// is reported. The press chooses the picture silently, and the reports and the menu come with the
// release.
TEST(WalkLists, PictureViewRightClickChoosesAndOpensTheMenu)
{
    walktest::THost host(QSize(420, 260));
    auto* view = new TPictureView(&host);
    view->setGeometry(10, 10, 380, 200);
    view->SetPictureSize(80);
    view->SetPictureSpace(8);
    static int tiles[6];
    for (int& tile : tiles)
        view->AddItem(&tile);
    view->OnPaintItem = [](TPictureView* sender, const TRect& rect, void*, bool selected) {
        sender->Canvas()->fillRect(rect.toQRect(), selected ? QColor(0x33, 0x66, 0xcc) : QColor(0xee, 0xee, 0xee));
    };
    QMenu menu;
    menu.addAction(QStringLiteral("Öffnen"));
    view->SetPopupMenu(&menu);
    QList<int> reported;
    view->OnSelectItem = [&](TPictureView*, int index, void*) { reported << index; };
    host.Open();
    // Same reckoning as in the walk before, again for an unscrolled view: with 4 columns the six
    // pictures take two rows, 184 of the 200 pixels. Picture 3 is then the last of the first row,
    // with its middle at 312, 48.
    const auto tile = [&](int index) {
        const int pitch = 80 + 8;
        return view->ClientRect().topLeft()
               + QPoint(8 + (index % view->Cols()) * pitch + 40, 8 + (index / view->Cols()) * pitch + 40);
    };
    bool menuOpen = false;
    // Notes whether this very menu is open, then closes it with Escape. A menu left open would
    // catch the clicks of the next step. The flag is written anew at each call, so an earlier
    // success cannot stand in for a later one.
    const auto closeMenu = [&] {
        menuOpen = QApplication::activePopupWidget() == &menu;
        if (menuOpen)
            QTest::keyClick(&menu, Qt::Key_Escape);
    };
    walktest::Walk(QStringLiteral("picture-view-menu"), host,
                   {
                       {"a right press on picture 3 chooses it alone, without a report yet",
                        [&] { fwktest::pressThroughWindow(view, tile(3), Qt::RightButton); },
                        [&] {
                            // An early report is looked for first, so that the failure lists the
                            // numbers which came too soon.
                            if (!reported.isEmpty())
                                return Same(reported, QList<int>{});
                            return Holds(view->Selected(3) && view->SelCount() == 1, "picture 3 chosen alone");
                        }},
                       {"the release reports it, the menu reports it once more and opens",
                        [&] {
                            // Ends the press that the step before left held down. The expected
                            // list 3, 3 holds one report from the release and one from the menu,
                            // and closeMenu() runs at once, while the menu is still up.
                            fwktest::releaseThroughWindow(view, tile(3), Qt::RightButton);
                            closeMenu();
                        },
                        [&] {
                            if (!menuOpen)
                                return Holds(false, "the menu opened");
                            return Same(reported, (QList<int>{3, 3}));
                        }},
                       {"a right click on the chosen picture keeps the choice and opens the menu",
                        [&] {
                            reported.clear();
                            fwktest::clickThroughWindow(view, tile(3), Qt::RightButton);
                            closeMenu();
                        },
                        [&] {
                            // Picture 3 was already chosen before this click, so the test is that
                            // it is still the single choice and that the menu opened once more.
                            if (!menuOpen)
                                return Holds(false, "the menu opened");
                            return Holds(view->Selected(3) && view->SelCount() == 1, "picture 3 still chosen");
                        }},
                   });
}

// A report view with the standard 22-pixel images beside its captions and one row drawn in colours of its own: the
// images come at their real size, the custom row keeps its colours when another row is chosen, and groups held by
// the view do not break the rows into sections (the view never shows groups).
TEST(WalkLists, ListViewShowsImagesAtTheirSizeAndCustomDrawnRows)
{
    walktest::THost host(QSize(420, 240));
    auto* view = new TMyListView(&host);
    view->SetViewStyle(vsReport);
    view->SetSmallImages(&DMStdImages().StdImages22);
    TMyListColumn* column = view->Columns()->Add();
    column->SetCaption(QStringLiteral("Knopf"));
    column->SetWidth(200);
    view->setGeometry(10, 10, 320, 180);
    // The rows are dealt out in turn, 0 and 2 to the first group and 1 and 3 to the second. If the
    // view did form sections, rows 0 and 1 would be parted, which the check on their positions
    // would notice.
    TMyListGroup* first = view->Groups()->Add();
    first->SetHeader(QStringLiteral("Bestätigen"));
    TMyListGroup* second = view->Groups()->Add();
    second->SetHeader(QStringLiteral("Ablehnen"));
    const QStringList captions = {QStringLiteral("OK"), QStringLiteral("Abbrechen"), QStringLiteral("Hilfe"),
                                  QStringLiteral("Ja")};
    for (int i = 0; i < captions.size(); ++i) {
        TMyListItem* item = view->Items()->Add();
        item->SetCaption(captions[i]);
        item->SetImageIndex(i);
        item->SetGroupID(i % 2 == 0 ? first->GroupID() : second->GroupID());
    }
    const QColor marked(255, 240, 200);
    QList<TCustomDrawState> statesOfHilfe;
    // Changes the canvas for the row Hilfe alone and records the state passed in at each drawing.
    // The last argument is left as it comes, so the view goes on to draw the row with the font and
    // colours set here.
    view->OnCustomDrawItem = [&](TMyCustomListView* v, TMyListItem* item, TCustomDrawState state, bool&) {
        if (item->Caption() == QStringLiteral("Hilfe")) {
            statesOfHilfe << state;
            v->Canvas().Font.setBold(true);
            v->Canvas().FontColor = QColor(180, 0, 0);
            v->Canvas().BrushColor = marked;
        }
    };
    host.Open();
    // Counts the pixels of exactly the marked colour in the label of row 2. grab() has the view
    // painted anew, so a call also runs the draw handler and adds to statesOfHilfe. Text covers
    // part of the background and its smoothed edges have mixed colours, so the checks ask for more
    // than 20 pixels and not for the full area.
    const auto markedPixels = [&] {
        const QImage shown = view->grab().toImage();
        const QRect row = view->Items()->Item(2)->DisplayRect(drLabel);
        int n = 0;
        // bottom() and right() of a QRect are the last row and column inside it, hence the
        // comparisons with <=.
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                n += shown.pixelColor(x, y) == marked ? 1 : 0;
        return n;
    };
    walktest::Walk(QStringLiteral("list-view-images"), host,
                   {
                       {"each row's image is 22 x 22, the rows high enough for it", nullptr,
                        [&] {
                            for (int i = 0; i < view->Items()->Count(); ++i) {
                                const QRect icon = view->Items()->Item(i)->DisplayRect(drIcon);
                                // The width is taken from the image's own rectangle and the height
                                // from the whole row, as a row lower than 22 pixels would cut the
                                // image off.
                                if (icon.width() < 22 || view->Items()->Item(i)->DisplayRect(drBounds).height() < 22)
                                    return testing::AssertionFailure()
                                           << "row " << i << " has room " << icon.width() << " x "
                                           << view->Items()->Item(i)->DisplayRect(drBounds).height();
                            }
                            return testing::AssertionSuccess();
                        }},
                       {"the rows follow each other without group sections", nullptr,
                        [&] {
                            const QRect a = view->Items()->Item(0)->DisplayRect(drBounds);
                            const QRect b = view->Items()->Item(1)->DisplayRect(drBounds);
                            // The bottom of a QRect lies inside it, so rows without a gap differ
                            // by one: a row from 0 to 21 is followed by one starting at 22. A
                            // group heading between them would make the distance larger.
                            return Same(b.top(), a.bottom() + 1);
                        }},
                       {"the custom row shows its own background", nullptr,
                        [&] { return Holds(markedPixels() > 20, "the marked colour behind Hilfe"); }},
                       {"a click on the custom row chooses it and tells the drawing so",
                        [&] {
                            // Earlier paintings recorded Hilfe as not chosen, so the list is
                            // emptied before the click. repaint() draws at once, where update()
                            // would wait for the event loop, and the new state is recorded before
                            // the check runs.
                            statesOfHilfe.clear();
                            clickThroughWindow(view, view->Items()->Item(2)->DisplayRect(drLabel).center());
                            view->TreeView()->viewport()->repaint();
                        },
                        [&] {
                            // The row may be drawn several times after the click, so one drawing
                            // with the selected flag is enough. The state is a set of flags, and
                            // the bit is tested by itself because others may be set beside it.
                            const bool selected =
                                std::any_of(statesOfHilfe.begin(), statesOfHilfe.end(),
                                            [](TCustomDrawState s) { return (s & cdsSelected) != 0; });
                            return Holds(view->Selected() == view->Items()->Item(2) && selected,
                                         "Hilfe chosen and drawn as chosen");
                        }},
                       {"another row chosen, the custom row has its colours again",
                        [&] { clickThroughWindow(view, view->Items()->Item(0)->DisplayRect(drLabel).center()); },
                        [&] { return Holds(markedPixels() > 20, "the marked colour behind Hilfe"); }},
                   });
}

} // namespace
