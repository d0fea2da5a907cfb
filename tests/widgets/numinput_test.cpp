// Number inputs: layout, value bar, Escape, Return, leaving towards the cancel button, Text, and the dialog routines.
#include "widgets/numinput.h"

#include "foundation/colornames.h"
#include "tests/widgets/input_support.h"
#include "platform/colors.h"
#include "tests/common/window_input.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/extdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <climits>

using namespace widgetstest;

namespace {

struct TInputLog {
    QStringList Events;
    void Attach(TCustomInput& input)
    {
        input.OnChangeValue = [this](QObject*) { Events << QStringLiteral("ChangeValue"); };
        input.OnAfterChanging = [this](QObject*) { Events << QStringLiteral("AfterChanging"); };
        input.OnChanging = [this](QObject*, bool&) { Events << QStringLiteral("Changing"); };
        input.OnRangeError = [this](QObject*, const QString& min, const QString& max, const QString& value) {
            Events << QStringLiteral("RangeError %1 %2 %3").arg(min, max, value);
        };
        input.OnExit = [this](QObject*) { Events << QStringLiteral("Exit"); };
        input.OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Escape)
                Events << QStringLiteral("KeyDown Escape");
        };
    }
};

TIntInput* NewInput(QWidget* parent, int min, int max)
{
    auto* input = new TIntInput(parent);
    input->move(10, 10);
    input->SetMax(max);
    input->SetMin(min);
    input->show();
    return input;
}

} // namespace

TEST(NumInput, EditScrollBarAndUpDownHaveTheirPlaces)
{
    TIntInput input;
    EXPECT_EQ(input.size(), QSize(62, 24));
    EXPECT_EQ(input.Edit()->geometry(), QRect(2, 2, 43, 16));
    EXPECT_EQ(input.ScrollRect(), Rect(2, 18, 47, 22));
    EXPECT_EQ(input.UpDown()->geometry(), QRect(48, 1, 13, 22));
    input.SetShowScrollbar(false);
    EXPECT_EQ(input.Edit()->height(), 20);
    EXPECT_TRUE(input.ScrollRect().IsEmpty());
}

TEST(NumInput, BarFillsTheValuesShareOfTheRange)
{
    struct TCase {
        const char* Name;
        int Min, Max, Value;
        int Percent;
    };
    const TCase cases[] = {{"empty range", 5, 5, 5, 0},
                           {"at the maximum", 0, 100, 100, 100},
                           {"below the minimum while typing", 10, 20, 3, 0},
                           {"a third, truncated", 0, 3, 1, 33}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TIntInput input;
        input.SetMax(c.Max);
        input.SetMin(c.Min);
        input.Edit()->setText(QString::number(c.Value));
        const QImage picture = Picture(input);
        const TRect bar = input.ScrollRect();
        const int fill = bar.Width() * c.Percent / 100;
        const QColor background = ColorToQColor(clBtnFace);
        const int y = (bar.Top + bar.Bottom) / 2;
        if (fill > 0) {
            EXPECT_EQ(picture.pixelColor(bar.Left + fill - 1, y),
                      ColorToQColor(BlendColors(0x808000, 0x0000FF, c.Percent)));
        }
        if (fill < bar.Width()) {
            EXPECT_EQ(picture.pixelColor(bar.Left + fill, y), background);
        }
    }
}

TEST(NumInput, BarPressSetsValue)
{
    TTestForm form;
    TIntInput* input = NewInput(&form, 0, 3);
    TInputLog log;
    log.Attach(*input);
    const TRect bar = input->ScrollRect();
    QTest::mousePress(input, Qt::LeftButton, {}, QPoint(bar.Left + 22, bar.Top + 1));
    EXPECT_EQ(input->Value(), 1);
    QTest::mouseMove(input, QPoint(bar.Left + 44, bar.Top + 1));
    QMouseEvent drag(QEvent::MouseMove, QPointF(bar.Left + 44, bar.Top + 1),
                     input->mapToGlobal(QPointF(bar.Left + 44, bar.Top + 1)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(input, &drag);
    EXPECT_EQ(input->Value(), 3);
    QTest::mouseRelease(input, Qt::LeftButton, {}, QPoint(bar.Left + 44, bar.Top + 1));
    EXPECT_TRUE(input->Edit()->hasFocus());
    EXPECT_EQ(log.Events.last(), QStringLiteral("AfterChanging"));
    EXPECT_EQ(log.Events.count(QStringLiteral("ChangeValue")), 2);
}

TEST(NumInput, EscapeAndValueSetOutOfRange)
{
    TTestForm form;
    TIntInput* input = NewInput(&form, 0, 100);
    TInputLog log;
    log.Attach(*input);
    // Shown clamped; what is shown is what Escape restores, so nothing counts as changed.
    input->SetValue(150);
    EXPECT_EQ(input->Text(), QStringLiteral("100"));
    EXPECT_EQ(input->Value(), 100);
    EXPECT_FALSE(input->Changed());
    input->setFocus();
    input->Edit()->setText(QStringLiteral("42"));
    EXPECT_TRUE(input->Changed());
    QTest::keyClick(input->Edit(), Qt::Key_Escape);
    EXPECT_EQ(input->Text(), QStringLiteral("100"));
    EXPECT_FALSE(input->Changed());
    EXPECT_FALSE(log.Events.contains(QStringLiteral("KeyDown Escape")));
    EXPECT_TRUE(input->Edit()->hasFocus());

    // Return with a changed valid value makes it the Escape value.
    input->Edit()->setText(QStringLiteral("42"));
    QTest::keyClick(input->Edit(), Qt::Key_Return);
    EXPECT_EQ(log.Events, QStringList({"ChangeValue"}));
    input->Edit()->setText(QStringLiteral("7"));
    QTest::keyClick(input->Edit(), Qt::Key_Escape);
    EXPECT_EQ(input->Value(), 42);
}

// In a dialog Escape first brings back the kept value, then, with nothing left to restore, cancels the dialog; an
// input outside a dialog keeps every Escape.
TEST(NumInput, EscapeWithNothingToRestoreCancelsTheDialogHoldingTheInput)
{
    QDialog dialog;
    TIntInput* input = NewInput(&dialog, 0, 100);
    input->SetValue(10);
    dialog.show();
    input->setFocus();
    input->Edit()->setText(QStringLiteral("42"));
    QTest::keyClick(input->Edit(), Qt::Key_Escape);
    EXPECT_EQ(input->Value(), 10);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(input->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    TTestForm form;
    TIntInput* own = NewInput(&form, 0, 100);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(own->Edit(), &escape);
    EXPECT_TRUE(escape.isAccepted());
}

TEST(NumInput, ReturnAndLeavingUnchanged)
{
    TTestForm form;
    TIntInput* input = NewInput(&form, 0, 100);
    input->SetValue(5);
    TInputLog log;
    log.Attach(*input);
    input->setFocus();
    QTest::keyClick(input->Edit(), Qt::Key_Return);
    EXPECT_TRUE(log.Events.isEmpty());
    form.Other->setFocus();
    EXPECT_EQ(log.Events, QStringList({"ChangeValue", "Changing", "Exit"}));
}

TEST(NumInput, LeavingTowardsCancelButtonChecksNothing)
{
    TRecordingServices services;
    TTestForm form;
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &form);
    cancel->show();
    TIntInput* input = NewInput(&form, 0, 100);
    input->SetCancelButton(cancel);
    input->SetSoundOnError(sndWarning);
    int before = 0;
    input->OnBeforeChanging = [&](QObject*, bool&, int&) { ++before; };
    TInputLog log;
    log.Attach(*input);
    input->setFocus();
    input->Edit()->selectAll();
    QTest::keyClicks(input->Edit(), QStringLiteral("500"));
    cancel->setFocus();
    RunQueued();
    EXPECT_TRUE(log.Events.isEmpty()) << log.Events.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(before, 0);
    EXPECT_TRUE(services.Beeps.empty());
    EXPECT_TRUE(cancel->hasFocus());
    EXPECT_EQ(cancel->property("Tag").value<QObject*>(), input);

    // Towards any other control the value is refused and the focus comes back.
    input->setFocus();
    form.Other->setFocus();
    RunQueued();
    EXPECT_TRUE(log.Events.contains(QStringLiteral("RangeError 0 100 500")));
    EXPECT_TRUE(input->Edit()->hasFocus());
}

TEST(NumInput, AutoRangeAndSound)
{
    TRecordingServices services;
    TTestForm form;
    TIntInput* input = NewInput(&form, 0, 100);
    input->SetAutoRange(true);
    input->SetSoundOnError(sndInformation);
    input->setFocus();
    input->Edit()->setText(QStringLiteral("120"));
    form.Other->setFocus();
    RunQueued();
    EXPECT_EQ(input->Value(), 100);
    EXPECT_TRUE(form.Other->hasFocus());
    EXPECT_EQ(services.Beeps, std::vector<uint32_t>{0x40});
}

TEST(NumInput, OnlyLeadingNumbersAreTakenAsText)
{
    TGermanLocale german;
    TIntInput input;
    input.SetText(QStringLiteral("12a"));
    EXPECT_EQ(input.Text(), QStringLiteral("12"));
    input.SetText(QStringLiteral("a12"));
    EXPECT_TRUE(input.Text().isEmpty());
    input.SetText(QStringLiteral("  "));
    EXPECT_TRUE(input.Text().isEmpty());

    TFloatInput floats;
    floats.SetText(QStringLiteral("0,5"));
    EXPECT_TRUE(floats.Text().isEmpty());
    floats.SetText(QStringLiteral("0.5"));
    EXPECT_EQ(floats.Text(), QStringLiteral("0,50"));
    EXPECT_DOUBLE_EQ(floats.Value(), 0.5);
}

TEST(NumInput, BlankIsMaxInt)
{
    TTestForm form;
    TIntInput* input = NewInput(&form, 0, 100);
    input->SetBlankAllowed(true);
    input->SetBlankIsMaxInt(true);
    input->SetValue(INT_MAX);
    EXPECT_TRUE(input->Text().isEmpty());
    EXPECT_EQ(input->Value(), INT_MAX);
    TInputLog log;
    log.Attach(*input);
    input->setFocus();
    form.Other->setFocus();
    RunQueued();
    EXPECT_TRUE(input->Text().isEmpty());
    EXPECT_FALSE(log.Events.join(QLatin1Char(',')).contains(QStringLiteral("RangeError")));
}

TEST(NumInput, ReplacedValuesOfPageKeysAndSteps)
{
    TTestForm form;
    TIntInput* ints = NewInput(&form, 0, 100);
    ints->OnBeforeChanging = [](QObject*, bool&, int& value) { value = 50; };
    ints->setFocus();
    QTest::keyClick(ints->Edit(), Qt::Key_PageUp);
    EXPECT_EQ(ints->Value(), 50);
    ints->SetValue(0);
    QTest::keyClick(ints->Edit(), Qt::Key_Up);
    EXPECT_EQ(ints->Value(), 50);

    auto* floats = new TFloatInput(&form);
    floats->move(100, 10);
    floats->show();
    floats->OnBeforeChanging = [](QObject*, bool&, double& value) { value = 50; };
    floats->setFocus();
    QTest::keyClick(floats->Edit(), Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(floats->Value(), 50.0);
    floats->SetValue(0);
    // A replaced step value is taken by the float input too.
    QTest::keyClick(floats->Edit(), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(floats->Value(), 50.0);
}

TEST(NumInput, ActiveInputCanExitRefusesThenReportsOnceTheLoopRan)
{
    TTestForm form;
    TIntInput* input = NewInput(&form, 0, 100);
    TInputLog log;
    log.Attach(*input);
    EXPECT_TRUE(ActiveInputCanExit(form.Other)); // no input: nothing sent

    input->setFocus();
    input->Edit()->setText(QStringLiteral("150"));
    input->Edit()->deselect();
    EXPECT_FALSE(ActiveInputCanExit(input->Edit()));
    EXPECT_TRUE(log.Events.isEmpty()); // refused by the range alone, no report yet
    RunQueued();
    EXPECT_TRUE(log.Events.contains(QStringLiteral("RangeError 0 100 150")));
    EXPECT_TRUE(input->Edit()->hasFocus());
    EXPECT_EQ(input->Edit()->selectedText(), QStringLiteral("150"));

    // A valid value is committed at once, with its events, before the caller reads it.
    log.Events.clear();
    input->Edit()->setText(QStringLiteral("60"));
    EXPECT_TRUE(ActiveInputCanExit(input->Edit()));
    EXPECT_EQ(log.Events.first(), QStringLiteral("Changing"));
    EXPECT_TRUE(log.Events.contains(QStringLiteral("ChangeValue")));
    EXPECT_EQ(input->Value(), 60);
    input->ResetChanged();

    // Reset: Escape shows the kept value, the exit runs later.
    input->Edit()->setText(QStringLiteral("61"));
    ActiveInputEscape(input->Edit());
    EXPECT_EQ(input->Value(), 60);
    ActiveInputReenter(input->Edit());
    RunQueued();
    EXPECT_FALSE(input->ValueChanged());
}

TEST(NumInput, DestroyedWhileItsEditHasTheFocusReportsNothing)
{
    // Deleted alone, and with the window around it: neither runs the exit processing of a half-gone input.
    for (bool withForm : {false, true}) {
        SCOPED_TRACE(withForm ? "with its window" : "alone");
        auto form = std::make_unique<TTestForm>();
        TIntInput* input = NewInput(form.get(), 0, 100);
        auto* floats = new TFloatInput(form.get());
        floats->move(10, 60);
        floats->show();
        TInputLog log;
        log.Attach(*input);
        log.Attach(*floats);
        for (TCustomInput* one : {static_cast<TCustomInput*>(input), static_cast<TCustomInput*>(floats)}) {
            one->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(one->Edit()->hasFocus());
            QTest::keyClicks(one->Edit(), QStringLiteral("42"));
            if (withForm)
                break;
            delete one;
            QApplication::processEvents();
        }
        if (withForm)
            form.reset();
        QApplication::processEvents();
        EXPECT_FALSE(log.Events.contains(QStringLiteral("Exit"))) << log.Events.join(u',').toStdString();
        EXPECT_FALSE(log.Events.contains(QStringLiteral("ChangeValue")));
    }
}

namespace {

// A dialog that opens with the caret in a number input showing 1, as the quantity print opens.
struct TFirstInputDialog : QDialog {
    TFirstInputDialog()
    {
        resize(300, 120);
        Input = NewInput(this, 1, 999);
        Input->SetValue(1);
        Other = new QPushButton(QStringLiteral("Weiter"), this);
        Other->setGeometry(200, 80, 80, 24);
        Input->OnChangeText = [this](QObject*) { ++TextChanges; };
        Input->OnAfterChanging = [this](QObject*) { ++AfterChanging; };
        // As a form names its first control once it shows: the focus comes with the window's activation.
        show();
        Input->setFocus();
        activateWindow();
    }
    TIntInput* Input;
    QPushButton* Other;
    int TextChanges = 0;
    int AfterChanging = 0;
};

} // namespace

// The input a dialog opens with gets the focus as its window first becomes active: typed through the window, the
// value replaces the one shown and the input reports the typing and, once left, the change. The window losing the
// front and getting it back is no entry: the typing goes on where it was.
TEST(NumInput, TheInputADialogOpensWithTakesTheTypedValueInPlaceOfTheShownOne)
{
    TFirstInputDialog dialog;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(dialog.Input->Edit()->hasFocus());
    fwktest::typeThroughWindow(&dialog, QStringLiteral("3"));
    EXPECT_EQ(dialog.Input->Edit()->text(), QStringLiteral("3"));
    EXPECT_GE(dialog.TextChanges, 1);
    // Another window to the front and back again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    fwktest::typeThroughWindow(&dialog, QStringLiteral("4"));
    EXPECT_EQ(dialog.Input->Edit()->text(), QStringLiteral("34"));
    fwktest::keyThroughWindow(&dialog, Qt::Key_Tab);
    RunQueued();
    EXPECT_TRUE(dialog.Other->hasFocus());
    EXPECT_EQ(dialog.Input->Value(), 34);
    EXPECT_EQ(dialog.AfterChanging, 1);
}

// A value out of the range of an input that neither corrects it nor has a handler of its own for it: leaving says
// "Fehlerhafter Wert!" with the range and keeps the focus for a correction, which then leaves; it refused without a
// word.
TEST(NumInput, AValueRefusedWithoutAHandlerSaysSoAndLetsTheUserCorrectIt)
{
    TTestForm form;
    auto* input = new TFloatInput(&form);
    input->move(10, 10);
    input->SetPrecision(1);
    input->SetMin(0);
    input->SetMax(6);
    input->SetAutoRange(false);
    input->show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    fwktest::clickThroughWindow(input->Edit());
    input->Edit()->selectAll();
    fwktest::typeThroughWindow(&form, QStringLiteral("9"));
    TClickRunner runner(QStringLiteral("OK"));
    QString title, text;
    runner.Inspect = [&](QDialog* window) {
        title = static_cast<TExtDlgWindow*>(window)->Dialog()->Title();
        text = static_cast<TExtDlgWindow*>(window)->Dialog()->Text();
    };
    fwktest::keyThroughWindow(&form, Qt::Key_Tab);
    RunQueued();
    QApplication::setActiveWindow(&form); // as the window manager does once the message is closed
    EXPECT_EQ(runner.Calls, 1);
    EXPECT_EQ(title, QStringLiteral("Fehlerhafter Wert!"));
    EXPECT_TRUE(text.contains(QStringLiteral("zwischen 0,0 und 6,0 liegen!"))) << qPrintable(text);
    EXPECT_TRUE(input->Edit()->hasFocus());
    // Corrected, the input lets the user go on.
    input->Edit()->selectAll();
    fwktest::typeThroughWindow(&form, QStringLiteral("5"));
    fwktest::keyThroughWindow(&form, Qt::Key_Tab);
    RunQueued();
    EXPECT_EQ(runner.Calls, 1);
    EXPECT_TRUE(form.Other->hasFocus());
    EXPECT_DOUBLE_EQ(input->Value(), 5.0);
}

// Return takes each value typed, also one that equals the value the input had when it was entered, after another
// value was taken in between: what the input shows is what its owner has.
TEST(NumInput, ReturnTakesEveryValueTypedWhileTheInputKeepsTheFocus)
{
    TTestForm form;
    TIntInput* input = NewInput(&form, 0, 100);
    input->SetValue(90);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QList<int> taken;
    input->OnChangeValue = [&](QObject*) { taken << input->Value(); };
    fwktest::clickThroughWindow(input->Edit());
    const struct {
        const char* Typed;
        QList<int> Taken;
    } steps[] = {
        {"30", {30}}, {"100", {30, 100}}, {"90", {30, 100, 90}}, {"90", {30, 100, 90}}, {"30", {30, 100, 90, 30}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Typed);
        input->Edit()->selectAll();
        fwktest::typeThroughWindow(&form, QString::fromLatin1(step.Typed));
        fwktest::keyThroughWindow(&form, Qt::Key_Return);
        EXPECT_EQ(taken, step.Taken);
    }
    EXPECT_TRUE(input->Edit()->hasFocus());
}
