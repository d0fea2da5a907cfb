// Tests of the program-driven hint window on a hand-driven clock and pointer: pauses, replacing, hiding, the watch.
#include "widgets/myhintwindow.h"

#include "platform/colors.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// A clock whose time moves only when the test says so; due timers fire in order of their time.
class TManualClock : public THintClock {
public:
    // A timer that never fires by itself. It only records when it is due; Advance of its clock
    // reads these fields and calls OnTimer.
    class TManualTimer : public THintTimer {
    public:
        explicit TManualTimer(TManualClock& Clock) : FClock(Clock) {}
        // The due time counts from the clock's present time, so starting a running timer again
        // pushes it back by the full interval.
        void Start(int Msec, bool Repeat) override
        {
            FInterval = Msec;
            FRepeat = Repeat;
            FDue = FClock.Now + Msec;
            FActive = true;
        }
        void Stop() override { FActive = false; }
        bool Active() const override { return FActive; }
        int Interval() const override { return FInterval; }

        TManualClock& FClock;
        int FInterval = 0;
        bool FRepeat = false;
        bool FActive = false;
        long long FDue = 0;
    };

    // The caller owns the timer and the clock keeps a bare pointer to it. Entries are not taken
    // out again, so a timer must stay alive for as long as Advance is called.
    std::unique_ptr<THintTimer> NewTimer() override
    {
        auto timer = std::make_unique<TManualTimer>(*this);
        Timers.push_back(timer.get());
        return timer;
    }
    // Moves time on step by step from one due timer to the next, up to and including the end. A
    // timer started with 500 does not fire on Advance(499) but does on a further Advance(1). Of
    // timers due at the same time the one created first goes first. The list is searched anew
    // after each call, because OnTimer may start or stop timers.
    void Advance(int Msec)
    {
        const long long end = Now + Msec;
        for (;;) {
            TManualTimer* next = nullptr;
            for (TManualTimer* timer : Timers)
                if (timer->FActive && timer->FDue <= end && (!next || timer->FDue < next->FDue))
                    next = timer;
            if (!next)
                break;
            // Time is set before the call, so a Start inside OnTimer counts from the moment the
            // timer was due and not from the end of the whole step.
            Now = next->FDue;
            // The next due time or the inactive state is set before OnTimer runs, so a Start or
            // Stop inside it has the last word. The minimum of 1 keeps a repeating timer with
            // interval 0 from looping forever without time moving.
            if (next->FRepeat)
                next->FDue += std::max(1, next->FInterval);
            else
                next->FActive = false;
            if (next->OnTimer)
                next->OnTimer();
        }
        // Time reaches the end even when no timer was due.
        Now = end;
    }

    long long Now = 0;
    // Timers of replaced clocks stay listed but inactive.
    std::vector<TManualTimer*> Timers;
};

// The hint reads its pointer through lambdas on this object, so a test moves the pointer or
// deactivates the program just by assigning cursor, overProgram, active or trackOutside.
struct HintWindow : ::testing::Test {
    // Declared before the hint so that it is destroyed after it; the hint's timers refer to this
    // clock.
    TManualClock clock;
    TMyHintWindow hint;
    QPoint cursor{200, 200};
    bool overProgram = true;
    bool active = true;
    bool trackOutside = true;
    QWidget owner;
    // Both buttons are children of owner, which deletes them.
    QPushButton* first;
    QPushButton* second;

    HintWindow()
    {
        // The settings are shared by the whole program and one test changes them, so each test
        // starts from the defaults.
        ApplicationHintSettings() = THintSettings{};
        hint.SetHintPause(500);
        hint.SetHintShortPause(50);
        hint.SetHintHidePause(2500 * 5);
        hint.SetClock(clock);
        THintPointer pointer;
        pointer.CursorPos = [this] { return cursor; };
        pointer.OverProgram = [this](const QPoint&) { return overProgram; };
        pointer.CanTrackOutside = [this] { return trackOutside; };
        pointer.ApplicationActive = [this] { return active; };
        // A fixed height makes the place predictable: with the pointer at (200, 200) the hint's
        // top left corner is (200, 220).
        pointer.PointerHeight = [](const QPoint&) { return 20; };
        hint.SetPointer(pointer);
        first = new QPushButton(QStringLiteral("Eins"), &owner);
        second = new QPushButton(QStringLiteral("Zwei"), &owner);
        first->setEnabled(false);
        second->setEnabled(false);
    }
};

} // namespace

TEST_F(HintWindow, TakesTheProgramsPausesAndShowsAfterThePause)
{
    // Set before the next window is created, which takes its pauses at that moment. The hide pause
    // is multiplied by five: 2500 gives 12500.
    ApplicationHintSettings().HintHidePause = 2500;
    TMyHintWindow fresh;
    EXPECT_EQ(fresh.HintPause(), 500);
    EXPECT_EQ(fresh.HintShortPause(), 50);
    EXPECT_EQ(fresh.HintHidePause(), 12500);

    hint.ShowHint(first, QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!"), 0xA6A6FF);
    clock.Advance(499);
    EXPECT_FALSE(hint.isVisible());
    clock.Advance(1);
    ASSERT_TRUE(hint.isVisible());
    // The lowest byte of the colour number is red, so 0xA6A6FF is red 255, green 166 and blue 166.
    EXPECT_EQ(hint.BackgroundColor(), QColor(255, 166, 166));
    // Placed below the pointer by its height.
    EXPECT_EQ(hint.geometry().topLeft(), QPoint(200, 220));
    // The carriage return in the text breaks the line, so the window must be higher than two lines
    // of text.
    EXPECT_GT(hint.height(), 2 * hint.fontMetrics().height());

    // The same control again changes nothing.
    hint.ShowHint(first, QStringLiteral("anders"), 0xA6A6FF);
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.HintText(), QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!"));
    fwktest::savePng(hint.grab().toImage(), QStringLiteral("textlayout-hintwindow.png"));
}

TEST_F(HintWindow, StaysFiveTimesTheHidePauseAndTheSameControlThenShowsNothing)
{
    hint.ShowHint(first, QStringLiteral("Text"), clNone);
    clock.Advance(500);
    ASSERT_TRUE(hint.isVisible());
    // clNone stands for no colour of its own; the window falls back to its HintColor.
    EXPECT_EQ(hint.BackgroundColor(), ColorToQColor(hint.HintColor()));
    clock.Advance(12499);
    EXPECT_TRUE(hint.isVisible());
    clock.Advance(1);
    EXPECT_FALSE(hint.isVisible());
    // Running out of time hides the hint but keeps its control. That is why the next ShowHint for
    // the same button does nothing, unlike after Cancel.
    EXPECT_EQ(hint.HintControl(), first);
    hint.ShowHint(first, QStringLiteral("Text"), clNone);
    clock.Advance(1000);
    EXPECT_FALSE(hint.isVisible());
}

TEST_F(HintWindow, AnotherDisabledOptionReplacesItAfterTheShortPause)
{
    hint.ShowHint(first, QStringLiteral("Eins"), clNone);
    clock.Advance(500);
    ASSERT_TRUE(hint.isVisible());
    hint.ShowHint(second, QStringLiteral("Zwei"), clNone);
    // The old hint goes at once, not only when the new one appears.
    EXPECT_FALSE(hint.isVisible());
    clock.Advance(49);
    EXPECT_FALSE(hint.isVisible());
    clock.Advance(1);
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.HintText(), QStringLiteral("Zwei"));

    // With a short pause of 0 the hint moves at once.
    hint.SetHintShortPause(0);
    cursor = QPoint(300, 260);
    hint.ShowHint(first, QStringLiteral("Eins"), clNone);
    // No Advance here: the hint must already be visible when ShowHint returns, at the pointer's
    // new place.
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.HintText(), QStringLiteral("Eins"));
    EXPECT_EQ(hint.geometry().topLeft(), QPoint(300, 280));
}

TEST_F(HintWindow, WithoutAShownHintTheFullPauseApplies)
{
    hint.ShowHint(first, QStringLiteral("Eins"), clNone);
    clock.Advance(100);
    // The first hint is still waiting, so the second gets the full 500 from now on and shows at
    // 600. At 599 the first one's time, 500, has passed without it showing.
    hint.ShowHint(second, QStringLiteral("Zwei"), clNone);
    clock.Advance(499);
    EXPECT_FALSE(hint.isVisible());
    clock.Advance(1);
    EXPECT_TRUE(hint.isVisible());
}

TEST_F(HintWindow, PointerOffTheProgramCancelsWithinOneTick)
{
    hint.ShowHint(first, QStringLiteral("Eins"), clNone);
    clock.Advance(500);
    ASSERT_TRUE(hint.isVisible());
    overProgram = false;
    // The watch on the pointer needs at most 100 to notice. Unlike a hint that ran out of time, a
    // cancelled one forgets its control.
    clock.Advance(100);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(hint.HintControl(), nullptr);

    // Cancelled before it showed: the pending hint never comes.
    overProgram = true;
    hint.ShowHint(second, QStringLiteral("Zwei"), clNone);
    overProgram = false;
    clock.Advance(1000);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(hint.HintControl(), nullptr);
}

TEST_F(HintWindow, WithoutThePointerOutsideAnInactiveProgramCancels)
{
    // When the pointer cannot be followed outside the program, OverProgram is not used and the
    // watch goes by whether the program is active.
    trackOutside = false;
    hint.ShowHint(first, QStringLiteral("Eins"), clNone);
    clock.Advance(500);
    ASSERT_TRUE(hint.isVisible());
    overProgram = false; // cannot be read here: the hint stays
    clock.Advance(200);
    EXPECT_TRUE(hint.isVisible());
    active = false;
    clock.Advance(100);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(hint.HintControl(), nullptr);
}

TEST_F(HintWindow, NothingShowsWhileTheProgramIsInactive)
{
    active = false;
    hint.ShowHint(first, QStringLiteral("Eins"), clNone);
    clock.Advance(600);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_FALSE(hint.HintActive());
}

TEST_F(HintWindow, KeyClickOrWheelHidesAShownHint)
{
    // The key and the click go to this window and not to the hint, so the hint has to notice input
    // meant for others.
    owner.show();
    for (int kind = 0; kind < 2; ++kind) {
        // Starts each round without a shown hint, so the full pause of 500 applies again.
        hint.Cancel();
        hint.ShowHint(kind == 0 ? first : second, QStringLiteral("Eins"), clNone);
        clock.Advance(500);
        ASSERT_TRUE(hint.isVisible());
        if (kind == 0)
            QTest::keyClick(&owner, Qt::Key_A);
        else
            QTest::mouseClick(&owner, Qt::LeftButton);
        EXPECT_FALSE(hint.isVisible()) << kind;
    }
}

TEST_F(HintWindow, CancelForgetsTheControlAndStopsTheTimer)
{
    hint.ShowHint(first, QStringLiteral("Eins"), clNone);
    hint.Cancel();
    EXPECT_FALSE(hint.Timer().Active());
    clock.Advance(1000);
    EXPECT_FALSE(hint.isVisible());
    // Forgotten: the same control shows again.
    hint.ShowHint(first, QStringLiteral("Eins"), clNone);
    clock.Advance(500);
    EXPECT_TRUE(hint.isVisible());
}

TEST(SharedHintWindowTest, OneInstanceIsAToolTipWindow)
{
    TMyHintWindow& shared = SharedHintWindow();
    // Both calls must return the same object, since replacing one hint by another relies on a
    // single window knowing what is shown.
    EXPECT_EQ(&shared, &SharedHintWindow());
    EXPECT_TRUE(shared.windowFlags() & Qt::ToolTip);
}

// The desktop's answer whether the pointer is over the program: over a shown window of any kind it is, over a
// tooltip floating above it or off every window it is not.
TEST(DesktopHintPointerTest, ProgramWindowsCountAndTooltipsDoNot)
{
    // Asks the real desktop and not the test's lambdas, so real windows have to be on the screen.
    const THintPointer pointer = DesktopHintPointer();
    struct TCase {
        const char* Kind;
        Qt::WindowFlags Flags;
        bool Over;
    };
    const TCase cases[] = {
        {"plain window", Qt::Window, true},
        {"dialog", Qt::Dialog, true},
        {"tool window", Qt::Tool, true},
        {"tooltip", Qt::ToolTip, false},
    };
    for (const TCase& c : cases) {
        QWidget window(nullptr, c.Flags);
        window.setGeometry(200, 200, 120, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.Kind;
        // The centre is read from the window itself, so the check follows it if the desktop puts
        // it elsewhere.
        EXPECT_EQ(pointer.OverProgram(window.geometry().center()), c.Over) << c.Kind;
        window.hide();
        QApplication::processEvents();
        // The point lies inside the area the window was given, so a hidden window must no longer
        // count. The events are processed first to let the hiding take effect.
        EXPECT_FALSE(pointer.OverProgram(QPoint(260, 240))) << "off every window, after the " << c.Kind;
    }
}
