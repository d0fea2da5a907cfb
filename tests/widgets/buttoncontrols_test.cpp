// Tests of the check boxes, radio buttons and radio group.
#include "widgets/buttoncontrols.h"

#include "widgets/modaldialog.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QTest>

namespace {

// Operates check boxes, radio buttons and a radio group with simulated mouse, key and tooltip
// events and with direct calls, and compares the resulting state. Counters and captured values
// tell a user's click from a change by code. The wrapping test also renders its controls and looks
// for dark pixels, and a small form class sets its radio button from inside its own show handler.
TEST(ButtonControls, DontUncheckBlocksMouseAndSpaceButNotCode)
{
    TMultilineCheckBox box;
    box.setText(QStringLiteral("Nicht mehr anzeigen"));
    box.resize(200, 20);
    int clicks = 0;
    QObject::connect(&box, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(clicks, 1);

    box.SetDontUncheck(true);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(clicks, 1);
    box.setChecked(false); // code still may, and reports no click
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(clicks, 1);

    box.SetDontUncheck(false);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(clicks, 2);
}

TEST(ButtonControls, MultilineCaptionsWrap)
{
    QWidget sheet;
    // The sheet is the parent and deletes both controls, hence references to objects made with
    // new.
    auto& box = *new TMultilineCheckBox(&sheet);
    box.setText(QStringLiteral("Diese Meldung beim nächsten Start des Programms nicht mehr anzeigen"));
    auto& radio = *new TMultilineRadioButton(&sheet);
    radio.setText(box.text());
    // A width of 2000 holds the whole caption on one line, which gives the measure for the wrapped
    // height at 120.
    const int oneLine = box.heightForWidth(2000);
    EXPECT_GE(box.heightForWidth(120), 3 * QFontMetrics(box.font()).height());
    EXPECT_LT(oneLine, 2 * QFontMetrics(box.font()).height());
    EXPECT_GT(radio.heightForWidth(120), radio.heightForWidth(2000));

    box.resize(120, box.heightForWidth(120));
    box.setChecked(true);
    radio.resize(120, radio.heightForWidth(120));
    sheet.resize(260, box.height() + 10);
    box.move(5, 5);
    radio.move(135, 5);
    sheet.show();
    const QImage picture = widgetstest::Picture(sheet);
    fwktest::savePng(picture, QStringLiteral("widgets_multiline_buttons.png"));
    // Ink on the third caption line.
    const int third = 5 + 2 * QFontMetrics(box.font()).height() + 4;
    bool ink = false;
    // The scan starts at x = 25, 20 pixels into the box, and stops at its right edge, 5 + 120.
    for (int x = 25; x < 125 && !ink; ++x)
        ink = picture.pixelColor(x, third).lightness() < 120;
    EXPECT_TRUE(ink);
}

// Checks its radio button in FormShow and notes at once what the button then says, since the test
// can't look in at that moment.
class TShowingForm : public TModalDialog {
public:
    TMyRadioButton* Radio = new TMyRadioButton(this);
    // Starts as true, so the test also fails if FormShow is never run.
    bool CheckedWhileShowing = true;

protected:
    void FormShow() override
    {
        Radio->SetChecked(true);
        CheckedWhileShowing = Radio->isChecked();
    }
};

TEST(ButtonControls, RadioButtonIgnoresCheckingWhileItsFormIsShown)
{
    TShowingForm form;
    form.show();
    EXPECT_FALSE(form.CheckedWhileShowing);
    EXPECT_FALSE(form.Radio->isChecked());
    // The same call as in FormShow now takes effect, because showing is over.
    form.Radio->SetChecked(true);
    EXPECT_TRUE(form.Radio->isChecked());
}

TEST(ButtonControls, HintHandlerChangesTheHint)
{
    TMyCheckBox box;
    box.setToolTip(QStringLiteral("alt"));
    QString seen;
    // The hint comes by reference: the handler reads the current tooltip and may replace it.
    box.OnGetHintStr = [&seen](QWidget*, QString& hint) {
        seen = hint;
        hint = QStringLiteral("neu");
    };
    // Sent directly, so the test needs no hovering mouse and no waiting time.
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), QPoint(2, 2));
    EXPECT_TRUE(QCoreApplication::sendEvent(&box, &event));
    EXPECT_EQ(seen, QStringLiteral("alt"));
}

TEST(ButtonControls, RadioGroupItemsAreChosenByClickAndIndex)
{
    TMyRadioGroup group;
    group.SetColumns(2);
    group.SetItems({QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")});
    EXPECT_EQ(group.ItemIndex(), -1);
    // Starts at -1, which no button has, so the 2 below can only come from the signal.
    int clicked = -1;
    QObject::connect(&group, &TMyRadioGroup::clicked, [&clicked](int index) { clicked = index; });
    group.show();
    QTest::mouseClick(group.Button(2), Qt::LeftButton, {}, QPoint(4, group.Button(2)->height() / 2));
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicked, 2);
    group.SetItemIndex(0);
    EXPECT_EQ(group.ItemIndex(), 0);
    // -1 takes the choice away again, back to the state after SetItems.
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
}

} // namespace
