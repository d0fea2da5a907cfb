// Spin buttons, the up-down control and the integer and float spinners: steps, wrap, events, associates and repeats.
#include "widgets/myupdown.h"
#include "widgets/numedit.h"
#include "widgets/repeattimer.h"
#include "widgets/updownfloat.h"
#include "widgets/updownint.h"

#include "foundation/errors.h"
#include "tests/widgets/input_support.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStyle>

using namespace widgetstest;

namespace {

// Every event of a spinner, in order.
struct TEventLog {
    // Names are appended as the handlers fire, so the list keeps the order as well as the number
    // of calls. A test that needs a second phase clears it first.
    QStringList Events;
    // The assignments replace handlers already set, so a test attaches the log first and its own
    // handlers afterwards. Each lambda captures this log by pointer: the spinner must not fire
    // once the log is gone. The flags and the value passed by reference are left untouched, so
    // logging does not change the outcome of a step.
    void Attach(TCustomUpDownInt& s)
    {
        s.OnChangeText = [this](QObject*) { Events << QStringLiteral("ChangeText"); };
        s.OnChangeValue = [this](QObject*) { Events << QStringLiteral("ChangeValue"); };
        s.OnChanging = [this](QObject*, bool&) { Events << QStringLiteral("Changing"); };
        s.OnBeforeChanging = [this](QObject*, bool&, int&) { Events << QStringLiteral("BeforeChanging"); };
        s.OnAfterChanging = [this](QObject*) { Events << QStringLiteral("AfterChanging"); };
        s.OnClick = [this](QObject*, TUDBtnType) { Events << QStringLiteral("Click"); };
    }
    // Whole names are compared, so counting "Changing" does not pick up "BeforeChanging" or
    // "AfterChanging".
    int Count(const char* name) const { return int(Events.count(QString::fromLatin1(name))); }
};

} // namespace

TEST(UpDownInt, StepPastTheMaximumWrapsOnlyWhenAsked)
{
    struct TCase {
        int Start;
        bool Wrap;
        int Expected;
        // Whether OnChangeValue is due: a step that ends where it began must not report a change.
        bool ChangeValue;
    };
    // With the range 0 to 100 left as it is and a step of 5, 98 would reach 103: without wrap it
    // stops at 100, with wrap it starts again at 0. From 100 without wrap nothing moves, yet
    // Changing and BeforeChanging are still asked once.
    const TCase cases[] = {{98, false, 100, true}, {98, true, 0, true}, {100, false, 100, false}, {100, true, 0, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << (c.Wrap ? " wrap" : ""));
        QWidget parent;
        auto* edit = new QLineEdit(&parent);
        auto* spinner = new TUpDownInt(&parent);
        spinner->SetAssociate(edit);
        spinner->SetIncrement(5);
        spinner->SetWrap(c.Wrap);
        spinner->SetPosition(c.Start);
        // Attached after the setup, so the counts below belong to the single UpClick.
        TEventLog log;
        log.Attach(*spinner);
        spinner->UpClick({});
        EXPECT_EQ(spinner->Position(), c.Expected);
        EXPECT_EQ(edit->text(), QString::number(c.Expected));
        EXPECT_EQ(log.Count("Changing"), 1);
        EXPECT_EQ(log.Count("BeforeChanging"), 1);
        EXPECT_EQ(log.Count("ChangeValue"), c.ChangeValue ? 1 : 0);
    }
}

TEST(UpDownInt, ShiftAndCtrlSteps)
{
    struct TCase {
        int Increment;
        Qt::KeyboardModifiers Shift;
        // Also the expected position, because the spinner starts at 0.
        int Step;
    };
    // Ctrl takes a tenth of the increment (50 gives 5), but 9 has no whole tenth and stays 9.
    // Shift takes ten times the increment (1 gives 10) and wins when both keys are held: 50 gives
    // 500, not 5.
    const TCase cases[] = {{50, Qt::ControlModifier, 5},
                           {9, Qt::ControlModifier, 9},
                           {50, Qt::ShiftModifier | Qt::ControlModifier, 500},
                           {1, Qt::ShiftModifier, 10}};
    for (const TCase& c : cases) {
        TTestForm form;
        auto* edit = new TNumEdit(&form);
        auto* spinner = new TUpDownInt(&form);
        // Raised above the usual 100, which would cut off the step of 500.
        spinner->SetMax(10000);
        spinner->SetAssociate(edit);
        spinner->SetIncrement(c.Increment);
        edit->show();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Up, c.Shift);
        EXPECT_EQ(spinner->Position(), c.Step) << c.Increment;
    }
}

TEST(UpDownInt, HeldUpKeyIsOneGesture)
{
    TTestForm form;
    auto* edit = new TNumEdit(&form);
    auto* spinner = new TUpDownInt(&form);
    spinner->SetAssociate(edit);
    spinner->SetPosition(10);
    edit->show();
    edit->setFocus();
    TEventLog log;
    log.Attach(*spinner);
    // The press and four repeats, then the release.
    for (int i = 0; i < 5; ++i)
        QTest::keyPress(edit, Qt::Key_Up, {}, -1);
    // The key press goes to the edit, yet the spinner's up button must look pressed for as long as
    // the key is held.
    EXPECT_EQ(spinner->BtnUp()->BtnState(), sbsPressed);
    QTest::keyRelease(edit, Qt::Key_Up);
    // Each of the five presses steps by 1: 10 becomes 15. AfterChanging waits for the release, so
    // it comes once and last.
    EXPECT_EQ(spinner->Position(), 15);
    EXPECT_EQ(log.Count("Click"), 5);
    EXPECT_EQ(log.Count("ChangeValue"), 5);
    EXPECT_EQ(log.Count("AfterChanging"), 1);
    EXPECT_EQ(log.Events.last(), QStringLiteral("AfterChanging"));
    EXPECT_EQ(spinner->BtnUp()->BtnState(), sbsNormal);
}

TEST(UpDownInt, TypedValueCommittedOnLeaving)
{
    TTestForm form;
    auto* edit = new TNumEdit(&form);
    edit->SetCheckRange(true);
    auto* spinner = new TUpDownInt(&form);
    spinner->SetAssociate(edit);
    edit->show();
    edit->setFocus();
    // Selects the initial text so that the typed digits replace it. This happens before the log is
    // attached.
    edit->selectAll();
    TEventLog log;
    log.Attach(*spinner);
    QTest::keyClicks(edit, QStringLiteral("42"));
    form.Other->setFocus();
    // Each digit gives one ChangeText. The position is settled when the focus leaves, and that
    // produces the other four events in this order.
    EXPECT_EQ(log.Events,
              QStringList({"ChangeText", "ChangeText", "Changing", "BeforeChanging", "ChangeValue", "AfterChanging"}));
    EXPECT_EQ(spinner->Position(), 42);

    // Setting the position by program changes the text, fires nothing and is no typing.
    log.Events.clear();
    edit->setFocus();
    spinner->SetPosition(7);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    form.Other->setFocus();
    // Leaving the edit still asks the two questions, but 7 is already the position, so neither
    // ChangeValue nor AfterChanging follows.
    EXPECT_EQ(log.Events, QStringList({"Changing", "BeforeChanging"}));
}

TEST(UpDownInt, RangeBelowZeroAndDuplicateAssociate)
{
    QWidget parent;
    auto* spinner = new TUpDownInt(&parent);
    spinner->setObjectName(QStringLiteral("UDEins"));
    // Max goes below the initial Min of 0 before Min is lowered; both ends must still come out as
    // they were set.
    spinner->SetMax(-5);
    spinner->SetMin(-20);
    EXPECT_EQ(spinner->Min(), -20);
    EXPECT_EQ(spinner->Max(), -5);

    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(QStringLiteral("EdWert"));
    spinner->SetAssociate(edit);
    auto* second = new TUpDownInt(&parent);
    second->setObjectName(QStringLiteral("UDZwei"));
    // Caught by hand because the text of the exception is checked too. It names the edit and the
    // spinner that holds it by their object names, which is why those are set above.
    try {
        second->SetAssociate(edit);
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("EdWert ist bereits mit UDEins verknüpft"));
    }
    // Another parent's edit is refused without a word.
    QWidget other;
    auto* foreign = new QLineEdit(&other);
    second->SetAssociate(foreign);
    // Null after both attempts: neither the exception nor the silent refusal may leave an
    // associate behind.
    EXPECT_EQ(second->Associate(), nullptr);
}

TEST(UpDownInt, ReplacedValueIsTaken)
{
    QWidget parent;
    auto* spinner = new TUpDownInt(&parent);
    // The handler writes through the reference. The step alone would give 1; 50 has to be taken
    // instead.
    spinner->OnBeforeChanging = [](QObject*, bool&, int& value) { value = 50; };
    spinner->UpClick({});
    EXPECT_EQ(spinner->Position(), 50);
}

TEST(UpDownFloat, CtrlStepsAndReplacedValue)
{
    // Must be in force before the edit's text is compared, since "0,01" depends on the decimal
    // comma.
    TGermanLocale german;
    QWidget parent;
    auto* edit = new TFloatEdit(&parent);
    auto* spinner = new TUpDownFloat(&parent);
    spinner->SetAssociate(edit);
    spinner->SetIncrement(0.1);
    spinner->UpClick(Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(spinner->Position(), 0.01);
    EXPECT_EQ(edit->text(), QStringLiteral("0,01"));
    // One decimal cannot hold a tenth of 0.1, so the Ctrl step below falls back to the full 0.1
    // instead of 0.01.
    spinner->SetPrecision(1);
    spinner->SetPosition(0);
    spinner->UpClick(Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(spinner->Position(), 0.1);

    // A value replaced before the change is taken, as by the integer spinner.
    spinner->OnBeforeChanging = [](QObject*, bool&, double& value) { value = 50; };
    spinner->UpClick({});
    EXPECT_DOUBLE_EQ(spinner->Position(), 50.0);

    // Without an associate the spinner steps its own position.
    auto* alone = new TUpDownFloat(&parent);
    int changes = 0;
    alone->OnChangeValue = [&](QObject*) { ++changes; };
    alone->SetMin(0.1);
    alone->SetMax(5);
    alone->SetIncrement(0.1);
    alone->SetPosition(1);
    alone->UpClick({});
    EXPECT_DOUBLE_EQ(alone->Position(), 1.1);
    // The handler was set before SetMin, SetMax and SetPosition, so a count of 1 also shows that
    // those calls report nothing.
    EXPECT_EQ(changes, 1);
}

TEST(SpinBtn, ReleaseStatesAndRepeats)
{
    QWidget parent;
    auto* button = new TSpinBtn(sbkVertUp, &parent);
    EXPECT_EQ(button->size(), QSize(14, 11));
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    // The one shared timer is ticked by hand, so the repeats are checked without waiting for real
    // time.
    TRepeatTimer& timer = TRepeatTimer::Instance();

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->BtnState(), sbsPressed);
    EXPECT_EQ(timer.interval(), 400);
    timer.Tick();
    EXPECT_EQ(timer.interval(), 100);
    timer.Tick();
    // One click from the press and one from each of the two ticks.
    EXPECT_EQ(clicks, 3);
    // Off the button the repeats pause, back on it they go on.
    QMouseEvent out(QEvent::MouseMove, QPointF(5, 30), button->mapToGlobal(QPointF(5, 30)), Qt::NoButton,
                    Qt::LeftButton, {});
    // The event is built by hand to say that the left button is still held. At y 30 it lies below
    // the button, which is 11 pixels high.
    QCoreApplication::sendEvent(button, &out);
    EXPECT_EQ(button->BtnState(), sbsNormal);
    timer.Tick();
    EXPECT_EQ(clicks, 3);
    QMouseEvent in(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::LeftButton,
                   {});
    QCoreApplication::sendEvent(button, &in);
    timer.Tick();
    EXPECT_EQ(clicks, 4);

    // Released 3 pixels below the bottom edge: normal; on the last row: hot.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 13));
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(button->BtnState(), sbsNormal);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(button->BtnState(), sbsHot);

    button->setEnabled(false);
    EXPECT_EQ(button->BtnState(), sbsDisabled);
}

TEST(SpinBtn, RepeatsAtFourHundredThenEveryHundredMs)
{
    // A timed run with generous bounds: the repeats come, the first not before 400 ms. Held until the third click
    // (about 500 ms), however long a busy machine keeps the timers waiting.
    QWidget parent;
    auto* button = new TSpinBtn(sbkVertDown, &parent);
    QElapsedTimer clock;
    std::vector<qint64> times;
    button->OnClick = [&] { times.push_back(clock.elapsed()); };
    clock.start();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    const QDeadlineTimer deadline(10000);
    // Ends at the third click or after ten seconds, so missing repeats fail the test instead of
    // hanging it.
    while (times.size() < 3 && !deadline.hasExpired())
        QTest::qWait(10);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_GE(times.size(), 3u);
    EXPECT_LT(times[0], 100);
    // Ten milliseconds of slack below the nominal 400, and below the 100 of the next gap.
    EXPECT_GE(times[1], 390);
    EXPECT_GE(times[2] - times[1], 90);
}

TEST(MyUpDown, SizeThousandsAndRefusedChange)
{
    TGermanLocale german;
    QWidget parent;
    auto* updown = new TMyUpDown(&parent);
    const int extent = updown->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, updown);
    // The half is an integer division: an extent of 17 gives a height of 17 + 8 = 25.
    EXPECT_EQ(updown->size(), QSize(extent, extent + extent / 2));

    auto* edit = new QLineEdit(&parent);
    updown->SetAssociate(edit);
    updown->SetMax(10000000);
    updown->SetPosition(1234567);
    EXPECT_EQ(edit->text(), QStringLiteral("1.234.567"));
    EXPECT_EQ(updown->Position(), 1234567);
    updown->SetThousands(false);
    updown->SetPosition(7654321);
    EXPECT_EQ(edit->text(), QStringLiteral("7654321"));

    updown->OnChanging = [](QObject*, bool& allow) { allow = false; };
    updown->SetPosition(5);
    EXPECT_EQ(updown->Position(), 7654321);
    EXPECT_EQ(edit->text(), QStringLiteral("7654321"));

    // Taken away first, or the handler would also refuse the SetPosition that prepares the wrap
    // from 100 to 0.
    updown->OnChanging = nullptr;
    updown->SetMax(100);
    updown->SetPosition(100);
    updown->SetWrap(true);
    updown->ClickUp();
    EXPECT_EQ(updown->Position(), 0);
}
