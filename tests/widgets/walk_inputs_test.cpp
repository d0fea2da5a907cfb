// Walks through the input controls as a user meets them: the number input with its spin buttons and value bar,
// the value and list spinners, the zoom bar and the page control whose tabs carry check boxes; every click, key and
// wheel turn goes through the window, and each walk leaves a picture of its window.
#include "tests/widgets/walk_support.h"

#include "tests/common/leave_question.h"
#include "tests/common/wheel_turns.h"
#include "tests/widgets/input_support.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/dateedits.h"
#include "widgets/listupdown.h"
#include "widgets/myupdown.h"
#include "widgets/numedit.h"
#include "widgets/numinput.h"
#include "widgets/numupdown.h"
#include "widgets/pagecontrols.h"
#include "widgets/tabbar.h"
#include "widgets/updownint.h"
#include "widgets/zoomtrackbar.h"

#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

using fwktest::clickThroughWindow;
using fwktest::keyThroughWindow;
using fwktest::typeThroughWindow;
using walktest::Holds;
using walktest::Same;

// The spin button of an up-down control at its top or bottom half.
QPoint UpHalf(QWidget* Spinner)
{
    // The point is in the spinner's own coordinates, a quarter of the way down. In a spinner 20
    // pixels high, the upper click lands at y = 5 and the lower one at y = 15, both clear of the
    // line between the buttons.
    return QPoint(Spinner->width() / 2, Spinner->height() / 4);
}
QPoint DownHalf(QWidget* Spinner)
{
    // Multiplying before dividing keeps the integer result near three quarters: a height of 22
    // gives 66 / 4 = 16, whereas 22 / 4 * 3 would give 15.
    return QPoint(Spinner->width() / 2, Spinner->height() * 3 / 4);
}

// The steps share one input, so each expected number rests on the step before: 40 is set, the
// button makes it 45, Up 50, Shift+Up 100, Page Down 0, Escape 40 and the press on the bar 49. A
// step put in or taken out shifts the ones after it.
TEST(WalkInputs, NumberInputStepsTypesAndKeepsItsRange)
{
    const widgetstest::TGermanLocale german;
    walktest::THost host(QSize(320, 120));
    auto* input = new TIntInput(&host);
    input->move(10, 10);
    // Range and increment come before the value, so 40 is set with the limits 0 to 100 already in
    // force.
    input->SetMax(100);
    input->SetMin(0);
    input->SetIncrement(5);
    input->SetValue(40);
    QStringList events;
    int messages = 0;
    // The handler is attached after SetValue(40), so setting up the input leaves no entry in the
    // list. It reads Value() at the moment of the call, so the entries also show that the new
    // value is already in place when the event arrives.
    input->OnChangeValue = [&](QObject*) { events << QStringLiteral("ChangeValue %1").arg(input->Value()); };
    host.Open();
    QWidget* spinner = input->UpDown();
    // The rectangle is in the input's own coordinates, as the press further down hands its middle
    // over together with the input.
    const TRect bar = input->ScrollRect();
    // A step consists of a caption, an action and a check. Where the action is nullptr, the step
    // only looks at what the earlier ones left behind.
    walktest::Walk(
        QStringLiteral("number-input"), host,
        {
            {"a click on the upper spin button steps 5 up and gives the edit the focus",
             [&] { clickThroughWindow(spinner, UpHalf(spinner)); },
             [&] {
                 // A check gives back one result, so the focus is tested first and the text is
                 // compared only when the focus is right.
                 if (!input->Edit()->hasFocus())
                     return Holds(false, "the edit has the focus");
                 return Same(input->Edit()->text(), QStringLiteral("45"));
             }},
            {"Up steps once more, Shift+Up ten steps",
             [&] {
                 // Up adds one increment, 45 + 5 = 50, and Shift+Up ten of them, 50 + 10 * 5 =
                 // 100. That lands exactly on the maximum, so the step says nothing about how a
                 // larger jump would be cut off.
                 keyThroughWindow(&host, Qt::Key_Up);
                 keyThroughWindow(&host, Qt::Key_Up, Qt::ShiftModifier);
             },
             [&] { return Same(input->Edit()->text(), QStringLiteral("100")); }},
            {"Page Down goes to the lower end", [&] { keyThroughWindow(&host, Qt::Key_PageDown); },
             [&] { return Same(input->Edit()->text(), QStringLiteral("0")); }},
            {"Escape goes back to the value the input was given", [&] { keyThroughWindow(&host, Qt::Key_Escape); },
             [&] { return Same(input->Edit()->text(), QStringLiteral("40")); }},
            {"a press on the bar a little left of its middle sets 49",
             [&] {
                 // Integer division drops a half pixel, so the point never lies right of the true
                 // middle. The 49 expected for it is no multiple of the increment 5: the bar sets
                 // values between the steps that the keys and buttons take.
                 const QPoint middle((bar.Left + bar.Right) / 2, (bar.Top + bar.Bottom) / 2);
                 fwktest::pressThroughWindow(input, middle);
                 fwktest::releaseThroughWindow(input, middle);
             },
             [&] { return Same(input->Value(), 49); }},
            {"150 typed and Tab: a message names the range, and the edit keeps the focus",
             [&] {
                 clickThroughWindow(input->Edit());
                 keyThroughWindow(&host, Qt::Key_Home);
                 // Home and then Shift+End select the whole text, so the typed 150 replaces the
                 // 49. Without the selection the digits would be added to those already there.
                 keyThroughWindow(&host, Qt::Key_End, Qt::ShiftModifier);
                 typeThroughWindow(&host, QStringLiteral("150"));
                 // The leaver has to exist before Tab is sent, because the message opens while
                 // that key is being handled and something must already be waiting to close it.
                 fwktest::TQuestionLeaver leaver(fwktest::TLeave::Escape);
                 keyThroughWindow(&host, Qt::Key_Tab);
                 walktest::Settle();
                 // The leaver ends with this lambda, while the check is a separate one that runs
                 // later, so the outcome is carried over in a variable of the test. It becomes 1
                 // or 0 and tells whether a message was left, not how many.
                 messages = leaver.Left ? 1 : 0;
             },
             [&] {
                 if (messages != 1)
                     return Same(messages, 1);
                 return Holds(input->Edit()->hasFocus(), "the edit has the focus back");
             }},
            {"the values announced", nullptr,
             [&] {
                 // Only the first three announcements are compared: the click, Up and Shift+Up.
                 // What the later jumps, the Escape and the press on the bar announce is left
                 // open.
                 return Same(events.mid(0, 3),
                             (QStringList{QStringLiteral("ChangeValue 45"), QStringLiteral("ChangeValue 50"),
                                          QStringLiteral("ChangeValue 100")}));
             }},
        });
}

// One key press from 100 for each combination of increment and modifier keys, checked by value
// alone, without pictures.
TEST(WalkInputs, NumberInputStepsByKeysWithShiftAndCtrl)
{
    // Shows is the value expected after a single press that starts at 100, not the size of the
    // step.
    struct TCase {
        const char* Name;
        int Increment;
        Qt::KeyboardModifiers Keys;
        int Shows;
    };
    // Ctrl takes a tenth of the increment, so 50 gives 100 + 5 = 105. An increment of 9 has no
    // whole tenth and is expected to count in full, giving 109. Shift takes ten increments, 100 +
    // 10 * 50 = 600, and Ctrl held along with Shift changes nothing about that.
    const TCase cases[] = {
        {"Up", 50, {}, 150},
        {"Ctrl+Up, a step of at least 10", 50, Qt::ControlModifier, 105},
        {"Ctrl+Up, a step below 10", 9, Qt::ControlModifier, 109},
        {"Shift+Up", 50, Qt::ShiftModifier, 600},
        {"Shift+Ctrl+Up", 50, Qt::ShiftModifier | Qt::ControlModifier, 600},
    };
    for (const TCase& c : cases) {
        // A fresh window and input for each case keep the value and focus of one case out of the
        // next.
        walktest::THost host(QSize(200, 80));
        auto* input = new TIntInput(&host);
        input->move(10, 10);
        // The largest expected result is 600, so a maximum of 1000 makes sure that no step is cut
        // off at the end of the range.
        input->SetMax(1000);
        input->SetMin(0);
        input->SetIncrement(c.Increment);
        input->SetValue(100);
        host.Open();
        // The key is sent to the window, not to the input, so the edit needs the focus first.
        clickThroughWindow(input->Edit());
        keyThroughWindow(&host, Qt::Key_Up, c.Keys);
        walktest::Settle();
        // EXPECT_EQ lets the loop go on after a mismatch, and the case's name in the output tells
        // which combination failed.
        EXPECT_EQ(input->Value(), c.Shows) << c.Name;
    }
}

TEST(WalkInputs, ValueSpinnerJumpsAndReturns)
{
    // The locale object has to live through the whole test, as the expected text 12.345 uses the
    // German dot between the thousands.
    const widgetstest::TGermanLocale german;
    walktest::THost host(QSize(320, 120));
    auto* spinner = new TNumUpDown(&host);
    spinner->move(10, 10);
    spinner->SetMax(50000);
    spinner->SetMin(1);
    spinner->SetIncrement(1);
    // One step up from 12344 gives 12345, which has a thousands dot to show and a last digit to
    // delete. The same 12344 is what Escape must bring back at the end, after the typing and both
    // jumps.
    spinner->SetValue(12344);
    host.Open();
    QWidget* updown = spinner->UpDown();
    walktest::Walk(QStringLiteral("value-spinner"), host,
                   {
                       {"a click on the upper button shows 12.345", [&] { clickThroughWindow(updown, UpHalf(updown)); },
                        [&] { return Same(spinner->Text(), QStringLiteral("12.345")); }},
                       {"Backspace then edits the plain digits",
                        [&] {
                            // End places the cursor behind the last digit, so Backspace removes
                            // the 5 wherever the cursor stood before. The expected 1234, rather
                            // than 12.34, shows that the dot goes away once the text is edited.
                            keyThroughWindow(&host, Qt::Key_End);
                            keyThroughWindow(&host, Qt::Key_Backspace);
                        },
                        [&] { return Same(spinner->Text(), QStringLiteral("1234")); }},
                       {"Page Up jumps to the upper end", [&] { keyThroughWindow(&host, Qt::Key_PageUp); },
                        [&] { return Same(spinner->Value(), 50000); }},
                       {"Page Down to the lower end", [&] { keyThroughWindow(&host, Qt::Key_PageDown); },
                        [&] { return Same(spinner->Value(), 1); }},
                       {"Escape returns to the value it was given", [&] { keyThroughWindow(&host, Qt::Key_Escape); },
                        [&] { return Same(spinner->Value(), 12344); }},
                   });
}

// Up means towards the start of the list here, so it lowers the index, while in the number
// controls it raises the value. The walk runs Mitte, Anfang, Ende, Mitte, Ende.
TEST(WalkInputs, ListSpinnerStepsThroughItsEntries)
{
    walktest::THost host(QSize(320, 120));
    auto* spinner = new TListUpDown(&host);
    spinner->move(10, 10);
    spinner->SetItems({QStringLiteral("Anfang"), QStringLiteral("Mitte"), QStringLiteral("Ende")});
    // Starting at the middle entry leaves a neighbour on both sides, so the first Up has somewhere
    // to go.
    spinner->SetItemIndex(1);
    host.Open();
    QWidget* updown = spinner->UpDown();
    walktest::Walk(QStringLiteral("list-spinner"), host,
                   {
                       {"a click on the box gives it the focus", [&] { clickThroughWindow(spinner, QPoint(20, 10)); },
                        [&] { return Holds(spinner->hasFocus(), "the spinner has the focus"); }},
                       {"Up goes to the entry before", [&] { keyThroughWindow(&host, Qt::Key_Up); },
                        [&] { return Same(spinner->Text(), QStringLiteral("Anfang")); }},
                       {"Page Down goes to the last entry", [&] { keyThroughWindow(&host, Qt::Key_PageDown); },
                        [&] { return Same(spinner->Text(), QStringLiteral("Ende")); }},
                       {"the upper button goes back one entry", [&] { clickThroughWindow(updown, UpHalf(updown)); },
                        [&] { return Same(spinner->Text(), QStringLiteral("Mitte")); }},
                       {"the lower button goes on one entry", [&] { clickThroughWindow(updown, DownHalf(updown)); },
                        [&] { return Same(spinner->Text(), QStringLiteral("Ende")); }},
                   });
}

// Asks the style where it draws the handle, so the clicks hit the thumb whatever its size in the
// current style. The result is in the slider's coordinates and holds only for the present
// position, so callers ask again after each move.
QPoint ThumbCentre(QSlider* Slider)
{
    // The option is filled by hand because QSlider's own initStyleOption is protected and can't be
    // called from here.
    QStyleOptionSlider option;
    option.initFrom(Slider);
    option.orientation = Slider->orientation();
    option.minimum = Slider->minimum();
    option.maximum = Slider->maximum();
    // Qt keeps the handle's position apart from the value, and the two can differ during a drag.
    // The style places the handle by the position.
    option.sliderPosition = Slider->sliderPosition();
    option.sliderValue = Slider->value();
    option.tickPosition = Slider->tickPosition();
    option.tickInterval = Slider->tickInterval();
    option.upsideDown = Slider->invertedAppearance();
    return Slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, Slider).center();
}

// The position runs 50, 55, 65, 0, 100 and back to 0, each step starting from the one before.
TEST(WalkInputs, ZoomBarByKeysClicksAndDrag)
{
    walktest::THost host(QSize(360, 120));
    auto* zoom = new TZoomTrackBar(&host);
    zoom->setGeometry(10, 10, 240, 50);
    zoom->SetMin(0);
    zoom->SetMax(100);
    zoom->SetFrequency(20);
    // Line and page sizes differ, so the result tells which of the two was taken: Right gives 50 +
    // 5 = 55, the click on the channel 55 + 10 = 65.
    zoom->SetLineSize(5);
    zoom->SetPageSize(10);
    zoom->SetPosition(50);
    QList<int> ends;
    // Other scroll codes are passed over, so the list holds just the positions at which a movement
    // ended. The last step asks for at least four of them rather than an exact number, and for 0
    // as the final one. The position comes in by reference, but the handler only reads it.
    zoom->OnScroll = [&](QObject*, TScrollCode code, int& pos) {
        if (code == scEndScroll)
            ends << pos;
    };
    host.Open();
    QSlider* track = zoom->TrackBar();
    walktest::Walk(
        QStringLiteral("zoom-bar"), host,
        {
            {"a click on the slider's thumb gives it the focus", [&] { clickThroughWindow(track, ThumbCentre(track)); },
             [&] {
                 // A click on the thumb must not move it, so the position is checked before the
                 // focus.
                 if (zoom->Position() != 50)
                     return Same(zoom->Position(), 50);
                 return Holds(track->hasFocus(), "the slider has the focus");
             }},
            {"Right moves by a line", [&] { keyThroughWindow(&host, Qt::Key_Right); },
             [&] { return Same(zoom->Position(), 55); }},
            {"a click on the channel right of the thumb moves by a page",
             [&] {
                 // Halfway between the thumb's centre and the right edge: with the thumb at x =
                 // 130 in a slider 240 wide, the click goes to x = 185. The thumb is located anew,
                 // as the Right key has just moved it.
                 const QPoint thumb = ThumbCentre(track);
                 clickThroughWindow(track, QPoint((thumb.x() + track->width()) / 2, thumb.y()));
             },
             [&] { return Same(zoom->Position(), 65); }},
            {"Home goes to the lower end", [&] { keyThroughWindow(&host, Qt::Key_Home); },
             [&] { return Same(zoom->Position(), 0); }},
            {"End goes to the upper end", [&] { keyThroughWindow(&host, Qt::Key_End); },
             [&] { return Same(zoom->Position(), 100); }},
            {"a drag of the thumb to the bar's left end",
             [&] {
                 const QPoint from = ThumbCentre(track);
                 fwktest::pressThroughWindow(track, from);
                 fwktest::moveThroughWindow(track, QPoint(from.x() - 40, from.y()));
                 // The drag ends 30 pixels beyond the left edge, so it reaches the minimum
                 // whatever the width of the thumb and wherever on it the press took hold.
                 fwktest::moveThroughWindow(track, QPoint(-30, from.y()));
                 fwktest::releaseThroughWindow(track, QPoint(-30, from.y()));
             },
             [&] { return Same(zoom->Position(), 0); }},
            {"each move ended with its position", nullptr,
             [&] { return Holds(ends.size() >= 4 && ends.last() == 0, "four ends, the last one at 0"); }},
        });
}

TEST(WalkInputs, CheckTabsEnableTheirPages)
{
    walktest::THost host(QSize(360, 200));
    auto* pages = new TCheckPageControl(&host);
    pages->setGeometry(10, 10, 300, 140);
    QList<TCheckTabSheet*> sheets;
    QList<QLineEdit*> edits;
    for (const QString& caption : {QStringLiteral("Schatten"), QStringLiteral("Rahmen"), QStringLiteral("Glanz")}) {
        auto* sheet = new TCheckTabSheet(pages);
        sheet->SetCaption(caption);
        auto* edit = new QLineEdit(sheet);
        edit->setGeometry(10, 10, 120, 24);
        // Loaded comes last, when the caption and the edit are in place. The first step then
        // expects the first page's edit to be disabled, although nothing in this test disables it
        // directly.
        sheet->Loaded();
        sheets << sheet;
        edits << edit;
    }
    // Only the third sheet gets the grey state. The box of Rahmen therefore goes from unticked to
    // ticked with one click, while Glanz needs three clicks to come round.
    sheets[2]->SetAllowGrayed(true);
    pages->SetActivePage(sheets[0]);
    host.Open();
    TOrvTabBar* bar = pages->TabBar();
    // Worked out at each call, so a click uses where the box is at that moment. The point is in
    // the tab bar's coordinates, as the clicks are sent to the bar.
    const auto boxOf = [&](int i) { return sheets[i]->CheckBoxRect().center(); };
    // Twelve pixels in from the tab's right edge, to hit the caption and not the box: with the
    // right edge at 90 the click goes to x = 78.
    const auto textOf = [&](int i) { return QPoint(bar->tabRect(i).right() - 12, bar->tabRect(i).center().y()); };
    walktest::Walk(QStringLiteral("check-tabs"), host,
                   {
                       {"the pages start unticked and their inputs greyed", nullptr,
                        [&] { return Holds(!edits[0]->isEnabled() && !sheets[0]->Checked(), "greyed"); }},
                       {"a click on the box of Rahmen ticks it without changing the page",
                        [&] { clickThroughWindow(bar, boxOf(1)); },
                        [&] {
                            // The box and the caption share a tab, so this check keeps them apart:
                            // ticking Rahmen must leave Schatten as the active page.
                            if (pages->ActivePage() != sheets[0])
                                return Holds(false, "Schatten stays shown");
                            return Holds(sheets[1]->Checked() && edits[1]->isEnabled(), "Rahmen ticked and enabled");
                        }},
                       {"a click on the caption of Rahmen shows the page", [&] { clickThroughWindow(bar, textOf(1)); },
                        [&] { return Holds(pages->ActivePage() == sheets[1], "Rahmen shown"); }},
                       {"Glanz's box goes unticked, grey, ticked, unticked",
                        [&] {
                            // Three clicks bring the box back to where it began, so the final
                            // state alone could not be told from three clicks without effect. The
                            // states in between are therefore collected.
                            QList<TCheckBoxState> seen;
                            for (int i = 0; i < 3; ++i) {
                                clickThroughWindow(bar, boxOf(2));
                                walktest::Settle();
                                seen << sheets[2]->CheckBoxState();
                            }
                            // Compared inside the action because the list is local to it. The
                            // step's own check then looks at what the last state does to the
                            // page's edit.
                            EXPECT_EQ(seen, (QList<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
                        },
                        [&] { return Holds(!edits[2]->isEnabled(), "Glanz greyed"); }},
                   });
}

TEST(WalkInputs, WheelScrollsATabRowThatDoesNotFit)
{
    walktest::THost host(QSize(360, 200));
    auto* pages = new TMyPageControl(&host);
    // The width of 220 is meant to be too small for the six tabs. If they all fitted, there would
    // be nothing to scroll and the first step would fail.
    pages->setGeometry(10, 10, 220, 140);
    QList<TMyTabSheet*> sheets;
    for (const QString& caption : {QStringLiteral("Allgemein"), QStringLiteral("Schrift"), QStringLiteral("Füllung"),
                                   QStringLiteral("Rahmen"), QStringLiteral("Schatten"), QStringLiteral("Position")}) {
        auto* sheet = new TMyTabSheet(pages);
        sheet->SetCaption(caption);
        sheets << sheet;
    }
    pages->SetActivePage(sheets[0]);
    host.Open();
    TOrvTabBar* bar = pages->TabBar();
    // The wheel is turned at points of the window, hence the mapping. From the first tab only the
    // height is taken, so the point stays on the row after the tabs have scrolled.
    const QPoint onTabs = bar->mapTo(&host, QPoint(40, bar->tabRect(0).center().y()));
    // The page control sits at (10, 10), so this is (50, 110) in the window, inside the page and
    // well below the tabs.
    const QPoint belowTabs = pages->mapTo(&host, QPoint(40, 100));
    // The leftmost tab goes 0, 1, 0 and then stays 0. The turn below the tabs goes in the
    // direction that scrolled on in the first step, so its 0 comes from the place of the pointer
    // and not from having reached the first tab.
    walktest::Walk(QStringLiteral("tab-row-wheel"), host,
                   {
                       {"a notch towards the user over the tabs scrolls one tab on",
                        [&] { fwktest::turnWheel(&host, onTabs, QPoint(0, -fwktest::WheelNotch)); },
                        [&] { return Same(pages->LeftTab(), 1); }},
                       {"a notch away from the user scrolls back",
                        [&] { fwktest::turnWheel(&host, onTabs, QPoint(0, fwktest::WheelNotch)); },
                        [&] { return Same(pages->LeftTab(), 0); }},
                       {"at the first tab it stays there",
                        [&] { fwktest::turnWheel(&host, onTabs, QPoint(0, fwktest::WheelNotch)); },
                        [&] { return Same(pages->LeftTab(), 0); }},
                       {"below the tab row the wheel scrolls no tab",
                        [&] { fwktest::turnWheel(&host, belowTabs, QPoint(0, -fwktest::WheelNotch)); },
                        [&] { return Same(pages->LeftTab(), 0); }},
                       {"the wheel never changed the page", nullptr,
                        [&] { return Holds(pages->ActivePage() == sheets[0], "Allgemein shown"); }},
                   });
}

TEST(WalkInputs, PartialDateByClickTypingAndTab)
{
    // Declared before the window and so destroyed after it, the recorder is there for as long as
    // the date field lives. The beeps are read from it further down.
    widgetstest::TRecordingServices services;
    walktest::THost host(QSize(320, 120));
    auto* date = new TCustomDateEdit(&host);
    date->setGeometry(10, 10, 140, 24);
    date->SetUseMyDate(true);
    host.Open();
    int messages = 0;
    walktest::Walk(QStringLiteral("partial-date"), host,
                   {
                       {"a click into the empty date shows the zero form",
                        [&] { clickThroughWindow(date, QPoint(4, date->height() / 2)); },
                        [&] { return Same(date->EditText(), QStringLiteral("00.00.0000")); }},
                       {"a month and year typed and Tab: the month's short name and the year",
                        [&] {
                            // Home puts the cursor at the start of 00.00.0000, and the eight
                            // digits then replace the zeros one by one, passing over the dots:
                            // 00102005 becomes 00.10.2005, a date without a day.
                            keyThroughWindow(&host, Qt::Key_Home);
                            typeThroughWindow(&host, QStringLiteral("00102005"));
                            keyThroughWindow(&host, Qt::Key_Tab);
                        },
                        [&] {
                            if (date->hasFocus())
                                return Holds(false, "the focus moved on");
                            // text() gives the short form shown after leaving, while EditText(),
                            // used in the steps around this one, gives the digits being edited.
                            return Same(date->text(), QStringLiteral("Okt 2005"));
                        }},
                       {"Shift+Tab back shows the date to edit", [&] { keyThroughWindow(&host, Qt::Key_Backtab); },
                        [&] { return Same(date->EditText(), QStringLiteral("00.10.2005")); }},
                       {"31.02. typed and Tab: a beep and a message, the focus stays",
                        [&] {
                            keyThroughWindow(&host, Qt::Key_Home);
                            // Four digits replace only day and month of 00.10.2005, which leaves
                            // 31.02.2005, a day that doesn't exist.
                            typeThroughWindow(&host, QStringLiteral("3102"));
                            // The message runs its own loop, as in the program, and is left by Escape.
                            fwktest::TQuestionLeaver leaver(fwktest::TLeave::Escape);
                            keyThroughWindow(&host, Qt::Key_Tab);
                            walktest::Settle();
                            messages = leaver.Left ? 1 : 0;
                        },
                        [&] {
                            // The beep only has to have happened, its number is not checked. Both
                            // signs are tested before the focus, so a failure names the missing
                            // one first.
                            if (messages != 1 || services.Beeps.empty())
                                return Holds(false, "one message and a beep");
                            return Holds(date->hasFocus(), "the date keeps the focus");
                        }},
                       {"Escape takes the typing back, Tab leaves with the date of before",
                        [&] {
                            // Escape must come before Tab: it puts 00.10.2005 back, and with a
                            // valid date in the field Tab can leave. With 31.02. still there, Tab
                            // would bring up the message again.
                            keyThroughWindow(&host, Qt::Key_Escape);
                            keyThroughWindow(&host, Qt::Key_Tab);
                        },
                        [&] {
                            if (date->hasFocus())
                                return Holds(false, "the focus moved on");
                            return Same(date->text(), QStringLiteral("Okt 2005"));
                        }},
                   });
}

} // namespace
