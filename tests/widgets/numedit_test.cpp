// Number edits: range check on leaving, step keys, typing limits, the button-digit mark and pasting.
#include "widgets/numedit.h"

#include "tests/widgets/input_support.h"
#include "platform/colors.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <climits>

using namespace widgetstest;

namespace {

struct TRangeCase {
    const char* Name;
    bool Handler;      // an OnRangeError handler is assigned
    int HandlerValue;  // the value it sets (0: keeps the value)
    const char* Shown; // text after leaving
    bool FocusBack;    // the edit has the focus again once the queue ran
    int Beeps;
};

} // namespace

TEST(NumEdit, RangeFiveToFiftyOnLeaving)
{
    TGermanLocale german;
    const TRangeCase cases[] = {
        {"no handler: beep, clamp, focus goes", false, 0, "50", false, 1},
        {"handler sets 40 and refuses", true, 40, "40", true, 0},
        {"handler changes nothing", true, 0, "70", true, 0},
    };
    for (const TRangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingServices services;
        TTestForm form;
        auto* edit = new TNumEdit(&form);
        edit->SetMinValue(5);
        edit->SetMaxValue(50);
        edit->SetCheckRange(true);
        edit->SetSoundOnError(sndError);
        if (c.Handler)
            edit->OnRangeError = [&](QObject*, int& value, bool&) {
                if (c.HandlerValue)
                    value = c.HandlerValue;
            };
        edit->show();
        edit->setFocus();
        edit->setText(QStringLiteral("70"));
        form.Other->setFocus();
        RunQueued();
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.Shown));
        EXPECT_EQ(edit->hasFocus(), c.FocusBack);
        ASSERT_EQ(int(services.Beeps.size()), c.Beeps);
        if (c.Beeps) {
            EXPECT_EQ(services.Beeps[0], 0x10u); // the error sound
        }
    }
}

TEST(NumEdit, KeysThatPassAndStepKeys)
{
    TTestForm form;
    auto* edit = new TNumEdit(&form);
    edit->SetMaxValue(100);
    edit->show();
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1a2"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Minus); // not at the start
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_5);
    QTest::keyClick(edit, Qt::Key_7); // MaxValue 100 allows three characters
    EXPECT_EQ(edit->text(), QStringLiteral("125"));

    std::vector<double> steps;
    edit->OnIncrementChanged = [&](QObject*, double step) { steps.push_back(step); };
    edit->SetIncrement(10);
    EXPECT_EQ(edit->BtnDigit(), 2);
    QTest::keyClick(edit, '>');
    EXPECT_EQ(edit->Increment(), 1);
    QTest::keyClick(edit, '>'); // 0 is no step
    EXPECT_EQ(edit->Increment(), 1);
    edit->SetIncrement(10);
    QTest::keyClick(edit, '<'); // 100 is not below MaxValue 100
    EXPECT_EQ(edit->Increment(), 10);
    EXPECT_EQ(steps, std::vector<double>{1.0});
    EXPECT_EQ(edit->text(), QStringLiteral("125"));
}

TEST(NumEdit, NegativeMinimumCanBeTyped)
{
    // The typing limit fits the longer end of the range: "-20" has three characters, "5" one.
    TTestForm form;
    auto* edit = new TNumEdit(&form);
    edit->SetMaxValue(5);
    edit->SetMinValue(-20);
    EXPECT_EQ(edit->MaxLength(), 3);
    edit->show();
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("-20"));
    EXPECT_EQ(edit->text(), QStringLiteral("-20"));
    EXPECT_EQ(edit->Value(), -20);

    TGermanLocale german;
    edit->SetMaxValue(10000);
    edit->SetThousands(true);
    EXPECT_EQ(edit->MaxLength(), 6); // "10.000"
}

TEST(NumEdit, BlankIsMaxInt)
{
    TNumEdit edit;
    edit.SetBlankAllowed(true);
    edit.SetBlankIsMaxInt(true);
    edit.clear();
    EXPECT_EQ(edit.Value(), INT_MAX);
    edit.SetValue(5);
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
    edit.SetValue(INT_MAX);
    EXPECT_TRUE(edit.text().isEmpty());
}

namespace {

bool IsMarkColor(const QColor& c)
{
    // The light cyan of the mark: red 224, green and blue 255.
    return std::abs(c.red() - 224) <= 8 && c.green() >= 247 && c.blue() >= 247;
}

// Columns of the row through the text's middle that show the mark.
std::vector<int> MarkedColumns(const QImage& image)
{
    std::vector<int> columns;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x)
        if (IsMarkColor(image.pixelColor(x, y)))
            columns.push_back(x);
    return columns;
}

} // namespace

TEST(NumEdit, ButtonDigitMarkedUnderTheText)
{
    TGermanLocale german;
    TTestForm form;
    auto* edit = new TNumEdit(&form);
    edit->setGeometry(10, 10, 80, 22);
    edit->SetAlignment(taRightJustify);
    edit->SetThousands(true);
    edit->SetMaxValue(99999);
    edit->show();
    edit->setFocus();
    edit->SetValue(12345);
    edit->deselect();
    EXPECT_EQ(edit->text(), QStringLiteral("12.345"));
    edit->SetBtnDigit(4);
    const QImage thousands = Picture(*edit);
    fwktest::savePng(thousands, QStringLiteral("widgets_numedit_digit_12345.png"));
    // The second character, 2, is marked: the cell between its start and the separator.
    std::vector<int> marked = MarkedColumns(thousands);
    ASSERT_FALSE(marked.empty());
    EXPECT_NEAR(marked.front(), edit->CharPos(1), 1);
    EXPECT_NEAR(marked.back() + 1, edit->CharPos(2), 1);

    // "5" with digit 3: two dotted cells left of the text, the outer one marked.
    edit->SetThousands(false);
    edit->SetValue(5);
    edit->deselect();
    edit->SetBtnDigit(3);
    const QImage single = Picture(*edit);
    fwktest::savePng(single, QStringLiteral("widgets_numedit_digit_5.png"));
    const int cell = QFontMetrics(edit->font()).horizontalAdvance(QLatin1Char('0'));
    marked = MarkedColumns(single);
    ASSERT_FALSE(marked.empty());
    EXPECT_NEAR(marked.front(), edit->CharPos(0) - 2 * cell, 1);
    EXPECT_NEAR(marked.back() + 1, edit->CharPos(0) - cell, 1);

    // Without the focus nothing is marked.
    form.Other->setFocus();
    EXPECT_TRUE(MarkedColumns(Picture(*edit)).empty());
}

TEST(FloatEdit, PrecisionStepsAndPastedText)
{
    TGermanLocale german;
    TTestForm form;
    auto* edit = new TFloatEdit(&form);
    EXPECT_EQ(edit->text(), QStringLiteral("0,00"));
    edit->SetIncrement(0.01);
    EXPECT_EQ(edit->BtnDigit(), 1);
    edit->SetIncrement(1);
    EXPECT_EQ(edit->BtnDigit(), 4);
    edit->SetIncrement(0.1);
    EXPECT_EQ(edit->BtnDigit(), 2);
    edit->show();
    edit->setFocus();
    edit->SetIncrement(0.01);
    QTest::keyClick(edit, '>'); // 0.001 is finer than two decimals show
    EXPECT_DOUBLE_EQ(edit->Increment(), 0.01);

    QApplication::clipboard()->setText(QStringLiteral("abc"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    form.Other->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("0,00"));
}

TEST(NumEdit, PopupAndWindowFocusChangesCheckNothing)
{
    // A menu opening or another window becoming active takes the focus only for a while: no exit, no range check.
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        SCOPED_TRACE(int(reason));
        TRecordingServices services;
        TTestForm form;
        auto* edit = new TNumEdit(&form);
        edit->SetMaxValue(50);
        edit->SetCheckRange(true);
        edit->SetSoundOnError(sndError);
        int exits = 0;
        edit->OnExit = [&](QObject*) { ++exits; };
        edit->show();
        edit->setFocus();
        edit->setText(QStringLiteral("70"));
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(edit, &out);
        RunQueued();
        EXPECT_EQ(edit->text(), QStringLiteral("70"));
        EXPECT_EQ(exits, 0);
        EXPECT_TRUE(services.Beeps.empty());
        // The real leaving still checks.
        form.Other->setFocus();
        RunQueued();
        EXPECT_EQ(edit->text(), QStringLiteral("50"));
        EXPECT_EQ(exits, 1);
    }
}
