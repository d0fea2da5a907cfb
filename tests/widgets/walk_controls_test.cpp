// Walks through the general controls as a user meets them: the message dialog and the text query answered by keys
// and clicks, check boxes, number edits, the picture grid, speed buttons, and a colour box whose button opens the
// colour chooser; every click and key goes through the window, and each walk leaves a picture of its window.
#include "tests/widgets/walk_support.h"

#include "platform/colors.h"
#include "tests/widgets/input_support.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/bitmapgrid.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colordlg_grid.h"
#include "widgets/colorset.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/inputquery.h"
#include "widgets/modalresults.h"
#include "widgets/numedit.h"
#include "widgets/orvpanel.h"
#include "widgets/colorctrls.h"
#include "widgets/zoomtrackbar.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"
#include "widgets/tabbar.h"

#include "foundation/services.h"
#include "foundation/zentral.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using fwktest::clickThroughWindow;
using fwktest::keyThroughWindow;
using fwktest::typeThroughWindow;
using walktest::Holds;
using walktest::Same;
using walktest::TStep;

// findChildren follows the object tree, not the layout, so the buttons are sorted by x. Since x is
// relative to the parent, the order holds for buttons that share one parent.
QList<TImgButton*> ButtonsLeftToRight(QWidget& Window)
{
    QList<TImgButton*> buttons = Window.findChildren<TImgButton*>();
    std::sort(buttons.begin(), buttons.end(), [](TImgButton* a, TImgButton* b) { return a->x() < b->x(); });
    return buttons;
}

// A focus that is nowhere, or on something other than a TImgButton, gives a placeholder text. A
// failed step then prints a readable mismatch instead of following a null pointer.
QString FocusedCaption(QWidget& Window)
{
    auto* button = qobject_cast<TImgButton*>(Window.focusWidget());
    return button ? button->Caption() : QStringLiteral("(no button)");
}

TEST(WalkControls, MessageDialogAnswersByKeysAndItsCheckBox)
{
    widgetstest::TRecordingServices services;
    TExtDialog dialog;
    dialog.SetInfo({QStringLiteral("Die Änderungen am Layout sichern?")});
    dialog.SetDialogType(mtConfirmation);
    dialog.SetBtnSystem({mbYes, mbNo, mbCancel});
    dialog.SetCheckBoxCaption(QStringLiteral("Nicht mehr fragen"));
    // Set up before Execute, which returns only when the dialog has closed; the steps have to run
    // while it is open.
    walktest::TDialogWalk walk([](QDialog& window) {
        // A failing ASSERT returns from this lambda alone, not from the test, so the checks after
        // Execute are still reached.
        QCheckBox* box = window.findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        // Each step is a sentence, an action (null where the state is only looked at) and a check.
        // The steps build on one another: the keys go to whatever the step before left focused, so
        // they cannot be reordered freely.
        walktest::Walk(QStringLiteral("message-dialog"), window,
                       {
                           {"the buttons read Ja, Nein, Abbrechen", nullptr,
                            [&] {
                                QStringList captions;
                                for (TImgButton* b : ButtonsLeftToRight(window))
                                    captions << b->Caption();
                                return Same(captions, QStringList{QStringLiteral("Ja"), QStringLiteral("Nein"),
                                                                  QStringLiteral("Abbrechen")});
                            }},
                           {"it opens with Ja focused", nullptr,
                            [&] { return Same(FocusedCaption(window), QStringLiteral("Ja")); }},
                           {"Tab takes the focus to Nein", [&] { keyThroughWindow(&window, Qt::Key_Tab); },
                            [&] { return Same(FocusedCaption(window), QStringLiteral("Nein")); }},
                           {"a click on the check box ticks it", [&] { clickThroughWindow(box, QPoint(6, 8)); },
                            [&] { return Holds(box->isChecked(), "the box is ticked"); }},
                           {"Space clears it again and a second Space ticks it",
                            [&] {
                                // Space reaches the box because the click before gave it the
                                // focus. Ticked goes to cleared and back to ticked, the state that
                                // is read again after the dialog has closed.
                                keyThroughWindow(&window, Qt::Key_Space);
                                keyThroughWindow(&window, Qt::Key_Space);
                            },
                            [&] { return Holds(box->isChecked(), "the box is ticked"); }},
                           {"Escape closes it", [&] { keyThroughWindow(&window, Qt::Key_Escape); },
                            [&] { return Holds(!window.isVisible(), "the dialog is closed"); }},
                       });
    });
    EXPECT_EQ(dialog.Execute(), mrCancel) << "Escape answers Abbrechen where there is one, not Nein";
    // The tick is kept by the TExtDialog after its window has closed, and also when the answer was
    // Cancel.
    EXPECT_TRUE(dialog.CheckBoxChecked());
    EXPECT_EQ(services.Beeps, std::vector<uint32_t>{0x20});
}

TEST(WalkControls, MessageDialogKeysGiveTheirAnswers)
{
    struct TCase {
        const char* Name;
        TBtnSystemSet Buttons;
        // Counted from 1: in the first case 2 names the second button, Nein.
        int Default;
        Qt::Key Key;
        int Result;
    };
    // Return and Enter answer with the default button. Escape ignores the default and takes Cancel
    // where there is one, otherwise No, otherwise the lone OK. In the last case Cancel stands
    // first in the set and 2 is the default, yet Escape still gives mrCancel.
    const TCase cases[] = {
        {"Return on Ja, Nein with Nein the default", {mbYes, mbNo}, 2, Qt::Key_Return, mrNo},
        {"Return on Ja, Nein", {mbYes, mbNo}, 1, Qt::Key_Return, mrYes},
        {"Escape on Ja, Nein", {mbYes, mbNo}, 1, Qt::Key_Escape, mrNo},
        {"Escape on OK alone", {mbOK}, 1, Qt::Key_Escape, mrOk},
        {"Enter of the keypad on OK, Abbrechen", {mbOK, mbCancel}, 1, Qt::Key_Enter, mrOk},
        {"Escape on Wiederholen, Ignorieren, Abbrechen", {mbCancel, mbRetry, mbIgnore}, 2, Qt::Key_Escape, mrCancel},
    };
    for (const TCase& c : cases) {
        TExtDialog dialog;
        // No recording services are set up in this test, so both sounds are switched off.
        dialog.SetSound(false);
        dialog.SetModulSound(false);
        // The case's name is the dialog's text, so the open window shows which case is running.
        dialog.SetInfo({QString::fromLatin1(c.Name)});
        dialog.SetBtnSystem(c.Buttons);
        dialog.SetBtnDefault(c.Default);
        // A new walk for each dialog. It may hold the case by reference, because Execute ends
        // within the same turn of the loop.
        walktest::TDialogWalk walk([&](QDialog& window) { keyThroughWindow(&window, c.Key); });
        EXPECT_EQ(dialog.Execute(), c.Result) << c.Name;
    }
}

TEST(WalkControls, TextQueryOffersOkOnlyForText)
{
    // Three blanks rather than an empty string: the text has a length, but must still count as no
    // text and keep OK greyed.
    QString value = QStringLiteral("   ");
    walktest::TDialogWalk walk([](QDialog& window) {
        // ExtInputQuery shows a TDlgForm. The static cast is not checked at run time, so this walk
        // must run on that query alone.
        auto& form = static_cast<TDlgForm&>(window);
        walktest::Walk(
            QStringLiteral("text-query"), window,
            {
                {"blanks only: OK is greyed", nullptr,
                 [&] { return Holds(!form.BtnOK()->isEnabled(), "OK is greyed"); }},
                {"the input has the focus", nullptr,
                 [&] { return Holds(form.Edit()->hasFocus(), "the input has the focus"); }},
                {"a letter typed replaces the blanks and enables OK",
                 [&] { typeThroughWindow(&window, QStringLiteral("E")); },
                 [&] {
                     // The text is compared first, so that a failure prints what the edit really
                     // holds rather than just the state of OK.
                     if (form.Edit()->text() != QStringLiteral("E"))
                         return Same(form.Edit()->text(), QStringLiteral("E"));
                     return Holds(form.BtnOK()->isEnabled(), "OK is enabled");
                 }},
                {"Backspace empties it and greys OK again", [&] { keyThroughWindow(&window, Qt::Key_Backspace); },
                 [&] { return Holds(!form.BtnOK()->isEnabled(), "OK is greyed"); }},
                {"Return on a greyed OK does not close", [&] { keyThroughWindow(&window, Qt::Key_Return); },
                 [&] { return Holds(window.isVisible(), "the query is open"); }},
                {"a name typed and Return",
                 [&] {
                     typeThroughWindow(&window, QStringLiteral("Ebene 2"));
                     keyThroughWindow(&window, Qt::Key_Return);
                 },
                 [&] { return Holds(!window.isVisible(), "the query is closed"); }},
            });
    });
    // The value is both input and output: the blanks go into the edit, and the accepted "Ebene 2"
    // comes back.
    EXPECT_TRUE(ExtInputQuery(QStringLiteral("Ebenenname ändern"), QStringLiteral("Geben Sie einen neuen Namen ein:"),
                              value, 300, 255));
    EXPECT_EQ(value, QStringLiteral("Ebene 2"));

    // Prepared after the first query has closed, so that it meets the second one.
    walktest::TDialogWalk escape([](QDialog& window) {
        typeThroughWindow(&window, QStringLiteral("Neu"));
        keyThroughWindow(&window, Qt::Key_Escape);
    });
    EXPECT_FALSE(ExtInputQuery(QStringLiteral("Ebenenname ändern"), QStringLiteral("Geben Sie einen neuen Namen ein:"),
                               value, 300, 255));
    // Escape throws away the typed "Neu": the caller's value stays what the first query left in
    // it.
    EXPECT_EQ(value, QStringLiteral("Ebene 2"));
}

TEST(WalkControls, CheckBoxesByMouseAndSpace)
{
    walktest::THost host(QSize(320, 160));
    auto* locked = new TMultilineCheckBox(&host);
    locked->setText(QStringLiteral("Transparent, d.h. der Hintergrund scheint durch"));
    // Asks for the height that the caption needs when wrapped to 150 pixels. The free box gets its
    // height the same way, so the walk can tell the wrapped caption by its greater height.
    locked->setGeometry(10, 10, 150, locked->heightForWidth(150));
    locked->setChecked(true);
    // Comes after the tick: the box is first brought into the state that it must then keep.
    locked->SetDontUncheck(true);
    auto* free = new TMultilineCheckBox(&host);
    free->setText(QStringLiteral("Rahmen"));
    free->setGeometry(10, 70, 150, free->heightForWidth(150));
    int clicks = 0;
    // Counts the signal as well, since a refused click must not reach the owner as a click that
    // happened to change nothing.
    QObject::connect(locked, &QCheckBox::clicked, [&] { ++clicks; });
    host.Open();
    walktest::Walk(QStringLiteral("check-boxes"), host,
                   {
                       {"the long caption wraps to more than one line", nullptr,
                        [&] { return Holds(locked->height() > free->height(), "the wrapped box is taller"); }},
                       {"a click on a box that must stay ticked changes nothing",
                        [&] { clickThroughWindow(locked, QPoint(7, 8)); },
                        [&] { return Holds(locked->isChecked() && clicks == 0, "ticked, no click reported"); }},
                       {"nor does Space on it", [&] { keyThroughWindow(&host, Qt::Key_Space); },
                        [&] { return Holds(locked->isChecked() && clicks == 0, "ticked, no click reported"); }},
                       {"a click on the caption of a free box ticks it",
                        [&] { clickThroughWindow(free, QPoint(40, free->height() / 2)); },
                        [&] { return Holds(free->isChecked(), "ticked"); }},
                       {"Space on it clears it", [&] { keyThroughWindow(&host, Qt::Key_Space); },
                        [&] { return Holds(!free->isChecked(), "cleared"); }},
                   });
}

TEST(WalkControls, NumberEditsTakeNumbersAndKeepTheirRange)
{
    // Stands before the edits are made; the decimal edit expects a comma, as in "1,52".
    const widgetstest::TGermanLocale german;
    widgetstest::TRecordingServices services;
    walktest::THost host(QSize(320, 120));
    auto* number = new TNumEdit(&host);
    number->setGeometry(10, 10, 80, 24);
    number->SetMaxValue(100);
    number->SetMinValue(0);
    number->SetCheckRange(true);
    number->SetSoundOnError(sndError);
    number->SetValue(20);
    // At 10 there is room for one step down to 1, while one step up would already reach the
    // maximum of 100.
    number->SetIncrement(10);
    auto* decimal = new TFloatEdit(&host);
    decimal->setGeometry(10, 44, 80, 24);
    decimal->SetIncrement(0.1);
    // Collects the reported steps through the whole walk, so later checks compare the full history
    // and not just the latest entry.
    QList<double> steps;
    number->OnIncrementChanged = [&](QObject*, double step) { steps << step; };
    host.Open();
    walktest::Walk(QStringLiteral("number-edits"), host,
                   {
                       {"a click on Weiter and Tab into the edit selects its text",
                        [&] {
                            // Starts from the other control so that the edit is entered by Tab,
                            // which selects its text. The 7 typed next therefore replaces the 20
                            // instead of being added to it.
                            clickThroughWindow(host.Other);
                            keyThroughWindow(&host, Qt::Key_Tab);
                        },
                        [&] {
                            // Checked first, because a selected text means little if the edit does
                            // not have the focus.
                            if (!number->hasFocus())
                                return Holds(false, "the edit has the focus");
                            return Same(number->selectedText(), QStringLiteral("20"));
                        }},
                       {"7, a letter, a minus sign after the digit and 0 give 70",
                        [&] { typeThroughWindow(&host, QStringLiteral("7x-0")); },
                        [&] { return Same(number->text(), QStringLiteral("70")); }},
                       {"a third digit fits the maximum's length, a fourth does not",
                        [&] { typeThroughWindow(&host, QStringLiteral("12")); },
                        [&] { return Same(number->text(), QStringLiteral("701")); }},
                       {"Tab out of range: the error sound, the upper end shown, the focus moves on",
                        [&] { keyThroughWindow(&host, Qt::Key_Tab); },
                        [&] {
                            // The whole list is compared, so this also shows that the letter, the
                            // minus sign and the fourth digit refused earlier made no sound.
                            // Typing may reach 701, since the range is applied on leaving: 701
                            // becomes 100.
                            if (services.Beeps != std::vector<uint32_t>{0x10})
                                return Holds(false, "one error sound");
                            if (number->hasFocus())
                                return Holds(false, "the focus left the edit");
                            return Same(number->text(), QStringLiteral("100"));
                        }},
                       {"back in the edit, > makes the step ten times smaller",
                        [&] {
                            clickThroughWindow(number);
                            typeThroughWindow(&host, QStringLiteral(">"));
                        },
                        [&] {
                            // The > is a command, not text: the number must stay 100 while the
                            // step falls from 10 to 1.
                            if (number->text() != QStringLiteral("100"))
                                return Same(number->text(), QStringLiteral("100"));
                            return Same(steps, QList<double>{1.0});
                        }},
                       {"> at step 1 changes nothing, < makes it 10 again",
                        [&] { typeThroughWindow(&host, QStringLiteral("><")); },
                        [&] {
                            // The refused > at step 1 adds no entry; the < that follows adds the
                            // 10.
                            return Same(steps, (QList<double>{1.0, 10.0}));
                        }},
                       {"< at step 10 changes nothing: 100 is not below the maximum",
                        [&] { typeThroughWindow(&host, QStringLiteral("<")); },
                        [&] {
                            // The next step would be 100, which is not smaller than the maximum,
                            // so the history stays as it was.
                            return Same(steps, (QList<double>{1.0, 10.0}));
                        }},
                       {"in the decimal edit a second comma is refused",
                        [&] {
                            clickThroughWindow(decimal);
                            keyThroughWindow(&host, Qt::Key_End);
                            // Starting from the end of the text, six Backspaces are more than
                            // enough to empty the edit, so "1,5,2" is typed into nothing. The
                            // second comma is dropped and the 2 still accepted.
                            for (int i = 0; i < 6; ++i)
                                keyThroughWindow(&host, Qt::Key_Backspace);
                            typeThroughWindow(&host, QStringLiteral("1,5,2"));
                        },
                        [&] { return Same(decimal->text(), QStringLiteral("1,52")); }},
                       {"leaving it shows two decimals", [&] { keyThroughWindow(&host, Qt::Key_Tab); },
                        [&] { return Same(decimal->text(), QStringLiteral("1,52")); }},
                   });
}

TEST(WalkControls, PictureGridChoosesByClickAndKeys)
{
    walktest::THost host(QSize(320, 200));
    auto* grid = new TBitmapGrid(&host);
    // Made to fit five columns and three rows of 40 pixels with 4 to spare, so the cells clicked
    // below are all in view.
    grid->setGeometry(10, 10, 5 * 40 + 4, 3 * 40 + 4);
    grid->SetColCount(5);
    QList<qintptr> items;
    // The values run from 100 to 112, so an index taken for a value, or the reverse, shows at
    // once: index 7 carries 107.
    for (int i = 0; i < 13; ++i)
        items << 100 + i;
    grid->Fill(items);
    for (int c = 0; c < 5; ++c)
        grid->setColumnWidth(c, 40);
    // Runs after Fill, because the number of rows follows from the items: 13 in five columns make
    // three rows, the last with two empty cells.
    for (int r = 0; r < grid->RowCount(); ++r)
        grid->setRowHeight(r, 40);
    // A negative value marks a cell without an item, which is left unpainted. The hue grows by 25
    // for each item and ends at 12 * 25 = 300, inside the range up to 359 that fromHsv takes.
    grid->OnDrawCell = [](TBitmapGrid*, int, int, qintptr data, QPainter& canvas, const QRect& rect, bool selected) {
        if (data < 0)
            return;
        canvas.fillRect(rect.adjusted(3, 3, -3, -3), QColor::fromHsv(int(data - 100) * 25, 160, 220));
        if (selected)
            canvas.drawRect(rect.adjusted(1, 1, -2, -2));
    };
    QList<qintptr> chosen;
    grid->OnSelectCell = [&](TBitmapGrid*, int, int, qintptr data) { chosen << data; };
    host.Open();
    // Gives the centre of a cell in viewport coordinates, the ones the clicks on the viewport use.
    // The index is row * 5 + column, so cell(2, 1) is item 7 and cell(2, 2) item 12, the last.
    auto cell = [&](int col, int row) {
        return QRect(grid->columnViewportPosition(col), grid->rowViewportPosition(row), grid->columnWidth(col),
                     grid->rowHeight(row))
            .center();
    };
    walktest::Walk(
        QStringLiteral("picture-grid"), host,
        {
            {"a click on the third picture of the second row chooses item 7",
             [&] { clickThroughWindow(grid->viewport(), cell(2, 1)); }, [&] { return Same(grid->ItemIndex(), 7); }},
            {"Right moves to the next picture", [&] { keyThroughWindow(&host, Qt::Key_Right); },
             [&] { return Same(grid->ItemIndex(), 8); }},
            {"Left back", [&] { keyThroughWindow(&host, Qt::Key_Left); }, [&] { return Same(grid->ItemIndex(), 7); }},
            {"Up moves a row up", [&] { keyThroughWindow(&host, Qt::Key_Up); },
             [&] { return Same(grid->Value(), 102); }},
            {"a click on the last picture, Right wraps to the first",
             [&] {
                 // The click puts the selection on item 12, so that Right has to leave the end of
                 // the list and come back to 0.
                 clickThroughWindow(grid->viewport(), cell(2, 2));
                 keyThroughWindow(&host, Qt::Key_Right);
             },
             [&] { return Same(grid->ItemIndex(), 0); }},
            {"Left on the first wraps to the last", [&] { keyThroughWindow(&host, Qt::Key_Left); },
             [&] { return Same(grid->ItemIndex(), 12); }},
            {"a click on an empty cell after the last picture leaves the red frame on the last picture",
             [&] { clickThroughWindow(grid->viewport(), cell(4, 2)); },
             [&] {
                 // Looks at the pixel 2 in from the cell's left edge. OnDrawCell paints its border
                 // 1 pixel in and its fill from 3 pixels in, so red at this place comes from the
                 // grid's own frame.
                 const QImage shown = grid->viewport()->grab().toImage();
                 const auto framed = [&](int col) {
                     return shown.pixelColor(grid->columnViewportPosition(col) + 2, cell(col, 2).y())
                            == QColor(Qt::red);
                 };
                 // Column 2 of the last row holds item 12, column 4 is empty. Both are checked,
                 // since the frame must stay on the one and not show on the other.
                 return Same(QPair<bool, bool>(framed(2), framed(4)), QPair<bool, bool>(true, false));
             }},
            {"each choice was reported, the empty cell's not", nullptr,
             [&] {
                 // In order: the click on 7, Right, Left, Up (7 - 5 = 2), the click on 12, and the
                 // two wraps to 0 and back to 12. Keys and clicks report alike.
                 return Same(chosen, (QList<qintptr>{107, 108, 107, 102, 112, 100, 112}));
             }},
        });
}

TEST(WalkControls, SpeedButtonsOfAGroup)
{
    walktest::THost host(QSize(320, 120));
    auto* left = new TImgSpeedBtn(&host);
    auto* right = new TImgSpeedBtn(&host);
    auto* alone = new TImgSpeedBtn(&host);
    const QStringList captions = {QStringLiteral("Links"), QStringLiteral("Rechts"), QStringLiteral("Drucken")};
    int i = 0;
    for (TImgSpeedBtn* b : {left, right, alone}) {
        b->SetCaption(captions[i]);
        // The index is raised here, after the caption has used it, which puts the buttons at x 10,
        // 100 and 190.
        b->setGeometry(10 + 90 * i++, 10, 80, 28);
    }
    // Only these two share a group. The third keeps none, so it acts as a plain push button and
    // does not stay down.
    left->SetGroupIndex(1);
    right->SetGroupIndex(1);
    int aloneClicks = 0;
    QObject::connect(alone, &TCustomSpeedBtn::clicked, [&] { ++aloneClicks; });
    host.Open();
    walktest::Walk(QStringLiteral("speed-buttons"), host,
                   {
                       {"a click on Links holds it down", [&] { clickThroughWindow(left); },
                        [&] { return Holds(left->Down() && !right->Down(), "Links down"); }},
                       {"a second click does not raise it", [&] { clickThroughWindow(left); },
                        [&] { return Holds(left->Down(), "Links down"); }},
                       {"a click on Rechts raises Links", [&] { clickThroughWindow(right); },
                        [&] { return Holds(right->Down() && !left->Down(), "Rechts down, Links up"); }},
                       {"a press on Drucken let go outside is no click",
                        [&] {
                            // The button is 28 pixels high, so y 60 is well below it while x 40 is
                            // still within its width. Press, move and release are sent one by one,
                            // because a click would let go where it was pressed.
                            fwktest::pressThroughWindow(alone);
                            fwktest::moveThroughWindow(alone, QPoint(40, 60));
                            fwktest::releaseThroughWindow(alone, QPoint(40, 60));
                        },
                        [&] { return Same(aloneClicks, 0); }},
                       {"a click on Drucken is one, and it does not stay down", [&] { clickThroughWindow(alone); },
                        [&] {
                            // Both halves matter: the click is counted once, and the press outside
                            // the step before has added nothing to it.
                            if (alone->Down())
                                return Holds(false, "Drucken up");
                            return Same(aloneClicks, 1);
                        }},
                   });
}

TEST(WalkControls, ListBoxFollowsTheMouse)
{
    walktest::THost host(QSize(320, 200));
    auto* list = new TMyListBox(&host);
    // High enough for five entries to leave free space at the bottom, which the last step needs
    // for its move below them.
    list->setGeometry(10, 10, 160, 140);
    for (const QString& text : {QStringLiteral("Schrift"), QStringLiteral("Farbe"), QStringLiteral("Rahmen"),
                                QStringLiteral("Schatten"), QStringLiteral("Drehen")})
        list->AddItem(text, nullptr);
    int selected = 0;
    int autoSelected = 0;
    list->OnSelected = [&](QObject*) { ++selected; };
    list->OnAutoSelect = [&](QObject*) { ++autoSelected; };
    host.Open();
    // Row centres in viewport coordinates, taken when a step runs, so they fit the list as it is
    // laid out at that moment.
    const auto entry = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
    // Goes through the rows from the top, so the result is in ascending order and can be compared
    // with a plain list.
    const auto selectedRows = [&] {
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                rows << i;
        return rows;
    };
    walktest::Walk(
        QStringLiteral("list-box"), host,
        {
            {"hot-tracked: the entry under the pointer is underlined",
             [&] {
                 // The steps switch the modes on one after the other and none is switched off
                 // again, so each step runs with those before it still active.
                 list->SetHotLight(true);
                 fwktest::moveThroughWindow(list->viewport(), entry(1));
             },
             [&] { return Same(list->HotLightIndex(), 1); }},
            {"a right click chooses the entry under the pointer",
             [&] {
                 list->SetRightClickSelect(true);
                 fwktest::clickThroughWindow(list->viewport(), entry(2), Qt::RightButton);
             },
             [&] {
                 // The count is checked first: the right click must report the choice exactly
                 // once, not merely move the selection.
                 if (selected != 1)
                     return Same(selected, 1);
                 return Same(list->ItemIndex(), 2);
             }},
            {"in automatic selection a move over the fourth entry selects the first four",
             [&] {
                 list->SetAutoSelect(true);
                 fwktest::moveThroughWindow(list->viewport(), entry(3));
             },
             [&] {
                 // Moving to row 3 selects rows 0 to 3 together, but it is one move and gives one
                 // report.
                 if (autoSelected != 1)
                     return Same(autoSelected, 1);
                 return Same(selectedRows(), (QList<int>{0, 1, 2, 3}));
             }},
            {"a move below the last entry selects the first alone",
             [&] { fwktest::moveThroughWindow(list->viewport(), QPoint(20, list->viewport()->height() - 4)); },
             [&] { return Same(selectedRows(), QList<int>{0}); }},
        });
}

TEST(WalkControls, ButtonWithAMenuOpensItBelowAndComesUp)
{
    walktest::THost host(QSize(320, 160));
    auto* button = new TImgButton(&host);
    button->SetCaption(QStringLiteral("Drucken"));
    button->setGeometry(10, 10, 120, 30);
    QMenu menu;
    menu.addAction(QStringLiteral("Drucken…"));
    menu.addAction(QStringLiteral("Seriendruck…"));
    button->SetDropDownMenu(&menu);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    host.Open();
    // Outside anything the check expects: if no menu appears, this value remains and the
    // comparison fails.
    QPoint menuAt(-1, -1);
    walktest::Walk(QStringLiteral("menu-button"), host,
                   {
                       {"a click opens the menu at the button's lower left corner; Escape closes it",
                        [&] {
                            // Queued before the click, because the open menu takes over the event
                            // handling. The timer then runs while the menu is up, notes its place
                            // and closes it, so the step can end.
                            QTimer::singleShot(0, [&] {
                                if (auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                                    // A popup's position is in screen coordinates, which is why
                                    // the button's lower left corner is mapped to the screen for
                                    // the comparison.
                                    menuAt = shown->pos();
                                    QTest::keyClick(shown, Qt::Key_Escape);
                                }
                            });
                            clickThroughWindow(button);
                        },
                        [&] { return Same(menuAt, button->mapToGlobal(QPoint(0, button->height()))); }},
                       {"the button is up again and reported no click", nullptr,
                        [&] {
                            // Opening the menu presses the button visually. Once the menu has
                            // closed, the button must be released again without its clicked signal
                            // having been sent.
                            if (button->isDown())
                                return Holds(false, "the button is up");
                            return Same(clicks, 0);
                        }},
                   });
}

TEST(WalkControls, BalloonPointsAtItsControlAndAnswersByKeys)
{
    walktest::THost host(QSize(360, 200));
    auto* field = new QLineEdit(&host);
    field->setGeometry(100, 20, 100, 24);
    TExtDialog dialog;
    dialog.SetSound(false);
    dialog.SetModulSound(false);
    dialog.SetTitle(QStringLiteral("Hinweis"));
    dialog.SetInfo({QStringLiteral("Bitte einen Namen eingeben.")});
    dialog.SetBtnSystem({mbOK, mbCancel});
    // The host is shown before the balloon is placed, since the field's place on the screen is
    // needed for it.
    host.Open();
    QPoint stemTip;
    walktest::TDialogWalk walk([&](QDialog& window) {
        // The two parts have different origins: StemPos gives x within the balloon window but y
        // already on the screen, so only x is shifted by the window. Read here because the window
        // is open now.
        stemTip = QPoint(window.x() + dialog.StemPos().x(), dialog.StemPos().y());
        walktest::Walk(QStringLiteral("balloon"), window,
                       {
                           {"the balloon shows below the field", nullptr,
                            [&] { return Holds(!dialog.PopAbove(), "below the field"); }},
                           {"Escape answers Abbrechen", [&] { keyThroughWindow(&window, Qt::Key_Escape); },
                            [&] { return Holds(!window.isVisible(), "the balloon is closed"); }},
                       });
    });
    // A negative offset counts from the field's right edge: with a width of 100, -10 means x 90.
    EXPECT_EQ(dialog.ShowBalloon(field, -10), mrCancel);
    // The tip ends 4 pixels below the field: y is 24 + 4 = 28, measured from the field's top.
    EXPECT_EQ(stemTip, field->mapToGlobal(QPoint(field->width() - 10, field->height() + 4)));
}

TEST(WalkControls, CheckPanelEnablesWhatItHolds)
{
    walktest::THost host(QSize(320, 180));
    auto* panel = new TOrvCheckPanel(&host);
    panel->setGeometry(10, 10, 220, 110);
    panel->SetCaption(QStringLiteral("Schatten"));
    auto* edit = new QLineEdit(panel);
    edit->setGeometry(12, 30, 120, 24);
    // Done after the edit has been put into the panel and before the handler is set, so the edit
    // is already there to be greyed and the count starts with the user's click.
    panel->SetChecked(false);
    int checks = 0;
    panel->OnChecked = [&](QObject*) { ++checks; };
    host.Open();
    // The box belongs to the panel too, but must stay enabled when the rest is greyed, or the
    // panel could not be ticked again.
    QCheckBox* box = panel->CheckBox();
    walktest::Walk(
        QStringLiteral("check-panel"), host,
        {
            {"unticked: the input is greyed, the box is not", nullptr,
             [&] { return Holds(!edit->isEnabled() && box->isEnabled(), "input greyed, box enabled"); }},
            {"a click on the box enables the input", [&] { clickThroughWindow(box, QPoint(7, box->height() / 2)); },
             [&] {
                 // One click gives one report, and the edit's state follows the box at once.
                 if (checks != 1)
                     return Same(checks, 1);
                 return Holds(edit->isEnabled() && panel->Checked(), "ticked and enabled");
             }},
            {"Space on the box greys it again", [&] { keyThroughWindow(&host, Qt::Key_Space); },
             [&] { return Holds(!edit->isEnabled() && !panel->Checked(), "unticked and greyed"); }},
        });
}

TEST(WalkControls, ColourBlendChoosesItsKindFromTheList)
{
    walktest::THost host(QSize(420, 160));
    auto* blend = new TColorBlend(&host);
    blend->setGeometry(10, 10, 380, 34);
    blend->SetColor1(clRed);
    // A TColor keeps red in its lowest byte, so 0x00FFFF is red plus green, and the 0xFF0000 below
    // is blue, not red.
    blend->SetColor2(0x00FFFF); // yellow
    int changes = 0;
    blend->OnChange = [&](QObject*) { ++changes; };
    int boxClicks = 0;
    // The owner answers through the references. The new colour is taken because the handler also
    // sets the changed flag.
    blend->OnColorBox2Click = [&](QObject*, TColor& color, uint8_t&, bool& changed) {
        ++boxClicks;
        color = 0xFF0000; // blue
        changed = true;
    };
    host.Open();
    QComboBox* combo = blend->ComboBox();
    walktest::Walk(QStringLiteral("colour-blend"), host,
                   {
                       {"a click opens the list of kinds, a click on vertikal chooses it",
                        [&] {
                            clickThroughWindow(combo);
                            // Gives the opened list time to appear before one of its rows is
                            // clicked.
                            walktest::Settle();
                            QAbstractItemView* list = combo->view();
                            // Row 2 is the third entry. The step then expects BlendFill to be 2,
                            // so the rows of the list must stay in the order of the kinds.
                            clickThroughWindow(list->viewport(), list->visualRect(list->model()->index(2, 0)).center());
                        },
                        [&] {
                            if (changes != 1)
                                return Same(changes, 1);
                            return Same(int(blend->BlendFill()), 2);
                        }},
                       {"the second box's button takes the colour the owner gives",
                        [&] { clickThroughWindow(blend->ColorBox2()->Button()); },
                        [&] {
                            // The counter runs on from the first step: one change from the list,
                            // the second from the box.
                            if (boxClicks != 1 || changes != 2)
                                return Holds(false, "one box click and one more change");
                            return Same(blend->Color2(), TColor(0xFF0000));
                        }},
                   });
}

// The colour box's button opens the chooser as the program's frames do; the chooser is walked on its three pages.
class WalkColours : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the folder at the temporary directory before the colours are loaded, so the test
        // neither depends on nor alters the user's own set. The slash is added because
        // QTemporaryDir gives its path without one.
        LocalAppDataFolder = FDir.path() + QStringLiteral("/");
        LoadColorSet();
    }
    // The user colours are shared state, and choosing a colour moves it to their front. Without
    // this reset the next test would start with them changed.
    void TearDown() override { UserColors() = DefaultUserColors(); }

    // Declared before the guard, so it is destroyed after it and the directory outlives the guard.
    QTemporaryDir FDir;
    const TFolderGuard FFolders;
};

// Finds the tab through its page and not by a fixed number, so the walk does not depend on the
// order of the tabs. The point is in the tab bar's coordinates; a page without a tab gives (0, 0).
QPoint TabCentre(TMyPageControl* Control, TMyTabSheet* Sheet)
{
    for (int i = 0; i < Control->TabBar()->count(); ++i)
        if (Control->PageOfTab(i) == Sheet)
            return Control->TabBar()->tabRect(i).center();
    return {};
}

TEST_F(WalkColours, ColourBoxOpensTheChooser)
{
    walktest::THost host(QSize(320, 120));
    auto* box = new TOrvColorBox(&host);
    box->setGeometry(10, 10, 160, 30);
    // Here red stands in the second byte after the opacity, unlike in a TColor: 0xFFFF0000 is full
    // red at full opacity.
    box->SetGPColor(0xFFFF0000);
    // The chooser's answer becomes the changed flag, so after Escape the box keeps its colour and
    // reports nothing.
    box->OnBtnClick = [](QObject*, TColor& color, uint8_t& alpha, bool& changed) {
        changed = TDlgColors::Execute(color, alpha);
    };
    int changes = 0;
    box->OnChanged = [&](QObject*) { ++changes; };
    host.Open();
    const auto clickBoxButton = [&] { clickThroughWindow(box->Button()); };

    // First visit: keys and pages, then Escape keeps the colour.
    walktest::TDialogWalk walk([](QDialog& window) {
        auto& form = static_cast<TDlgColors&>(window);
        // PaletteCellRect takes the row first and then the column, the reverse of a cell's name:
        // M9 is (9, 12), with A as column 0.
        QWidget* grid = form.DGColors;
        const auto tabBar = form.PageControl1->TabBar();
        walktest::Walk(
            QStringLiteral("colour-chooser"), window,
            {
                {"red opens on Standard with its cell C0 marked", nullptr,
                 [&] {
                     if (form.PageControl1->ActivePage() != form.TSStandard)
                         return Holds(false, "Standard is the page shown");
                     // Column 2, row 0 is C0. The page is checked first, since the cell matters
                     // only if the palette page is the one shown.
                     return Same(QPoint(form.IdxX(), form.IdxY()), QPoint(2, 0));
                 }},
                {"c then 4 choose the cell C4", [&] { typeThroughWindow(&window, QStringLiteral("c4")); },
                 [&] { return Same(form.AktColor(), 0xFF556B2Fu); }},
                {"Right moves to D4", [&] { keyThroughWindow(&window, Qt::Key_Right); },
                 [&] { return Same(form.AktColor(), 0xFF008000u); }},
                {"- chooses the bottom row of the column", [&] { typeThroughWindow(&window, QStringLiteral("-")); },
                 [&] { return Same(form.AktColor(), 0xFF808080u); }},
                {"a click on the cell M9",
                 [&] { clickThroughWindow(grid, TPaletteGrid::PaletteCellRect(9, 12).center()); },
                 [&] { return Same(form.AktColor(), 0xFFFFFFF0u); }},
                {"a click on the header row chooses nothing",
                 [&] { clickThroughWindow(grid, QPoint(TPaletteGrid::PaletteCellRect(0, 3).center().x(), 5)); },
                 [&] { return Same(form.AktColor(), 0xFFFFFFF0u); }},
                {"a click on the tab Erweitert shows the colour map",
                 [&] {
                     // Taken before the click, as the picture should show the page that is about
                     // to be left.
                     walktest::Snap(window, QStringLiteral("colour-chooser-standard"));
                     clickThroughWindow(tabBar, TabCentre(form.PageControl1, form.TSErweitert));
                 },
                 [&] { return Holds(form.PageControl1->ActivePage() == form.TSErweitert, "Erweitert shown"); }},
                {"a drag across the map ends on full blue at the middle row",
                 [&] {
                     // Pressed, moved by way of a point in between and then to the end, as a real
                     // drag is. The colour at the end counts, and its opacity byte is masked off.
                     QWidget* map = form.PBFarbraum;
                     fwktest::pressThroughWindow(map, QPoint(20, 20));
                     fwktest::moveThroughWindow(map, QPoint(100, 80));
                     fwktest::moveThroughWindow(map, QPoint(170, 128));
                     fwktest::releaseThroughWindow(map, QPoint(170, 128));
                 },
                 [&] { return Same(form.AktColor() & 0xFFFFFFu, 0x0000FFu); }},
                {"a click on the tab Farbkreis shows the circle and its sliders",
                 [&] {
                     walktest::Snap(window, QStringLiteral("colour-chooser-map"));
                     clickThroughWindow(tabBar, TabCentre(form.PageControl1, form.TSFarbkreis));
                 },
                 [&] { return Holds(form.PageControl1->ActivePage() == form.TSFarbkreis, "Farbkreis shown"); }},
                {"a click on the opacity slider and Home: no opacity",
                 [&] {
                     // The click gives the slider the focus, so that Home reaches it and takes it
                     // to 0. This prepares the next step, which needs a colour without opacity.
                     QWidget* track = form.TBDeckung->TrackBar();
                     clickThroughWindow(track, QPoint(6, track->height() / 2));
                     keyThroughWindow(&window, Qt::Key_Home);
                 },
                 [&] { return Same(form.TBDeckung->Position(), 0); }},
                {"a drag across the circle's ring sets full opacity again",
                 [&] {
                     QWidget* circle = form.ColorCircle1;
                     const QPoint centre = circle->rect().center();
                     // A point straight above the centre and 18 pixels in from the edge, so it
                     // falls on the ring whatever size the circle has. The drag then goes 20 right
                     // and 4 down, roughly along the curve.
                     const QPoint ring = centre + QPoint(0, -(circle->height() / 2 - 18));
                     fwktest::pressThroughWindow(circle, ring);
                     fwktest::moveThroughWindow(circle, ring + QPoint(20, 4));
                     fwktest::releaseThroughWindow(circle, ring + QPoint(20, 4));
                 },
                 [&] {
                     // Choosing on the ring must lift the opacity from 0 to 100. The second check
                     // compares with the full blue picked on the map, to show that the drag also
                     // changed the colour.
                     if (form.TBDeckung->Position() != 100)
                         return Same(form.TBDeckung->Position(), 100);
                     return Holds((form.AktColor() & 0xFFFFFFu) != 0x0000FFu, "the colour changed");
                 }},
                {"Escape leaves the chooser", [&] { keyThroughWindow(&window, Qt::Key_Escape); },
                 [&] { return Holds(!window.isVisible(), "the chooser is closed"); }},
            });
    });
    clickBoxButton();
    walktest::Settle();
    // Makes sure that the walk did run: if the chooser had never opened, none of its steps would
    // have been checked.
    EXPECT_EQ(walk.Runs, 1);
    EXPECT_EQ(box->GPColor(), 0xFFFF0000u) << "Escape keeps the colour";
    EXPECT_EQ(changes, 0);

    // Second visit: a double click on a cell takes it.
    walktest::TDialogWalk take([](QDialog& window) {
        auto& form = static_cast<TDlgColors&>(window);
        // Row 4, column 2 is C4, the cell that gave 0xFF556B2F on the first visit, so the same
        // colour is expected in the box.
        walktest::doubleClickThroughWindow(form.DGColors, TPaletteGrid::PaletteCellRect(4, 2).center());
    });
    clickBoxButton();
    walktest::Settle();
    EXPECT_EQ(box->GPColor(), 0xFF556B2Fu) << "a double click on a cell answers as OK does";
    EXPECT_EQ(changes, 1);
    // A colour that was accepted goes to the front of the user colours; TearDown puts them back.
    EXPECT_EQ(UserColors().front(), 0xFF556B2Fu);
    walktest::Snap(host, QStringLiteral("colour-box"));
}

} // namespace
