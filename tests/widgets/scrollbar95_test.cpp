// Page-size scroll bar: the position kept within the last full page, the scroll codes of code and of the mouse.
#include "widgets/scrollbar95.h"

#include <gtest/gtest.h>

#include <QStyleOptionSlider>
#include <QTest>

#include <vector>

namespace {

struct Step {
    TScrollCode Code;
    int Pos;
    friend bool operator==(const Step&, const Step&) = default;
};

struct ScrollBar95Test : ::testing::Test {
    TScrollBar95 bar{Qt::Horizontal};
    std::vector<Step> steps;

    void SetUp() override
    {
        bar.OnScroll = [this](QObject* sender, TScrollCode code, int& pos) {
            EXPECT_EQ(sender, &bar);
            steps.push_back(Step{code, pos});
        };
    }
    QRect subControl(QStyle::SubControl Control)
    {
        QStyleOptionSlider opt;
        opt.initFrom(&bar);
        opt.orientation = bar.orientation();
        opt.minimum = bar.minimum();
        opt.maximum = bar.maximum();
        opt.sliderPosition = bar.sliderPosition();
        opt.sliderValue = bar.value();
        opt.singleStep = bar.singleStep();
        opt.pageStep = bar.pageStep();
        opt.upsideDown = false;
        return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, Control, &bar);
    }
};

} // namespace

TEST_F(ScrollBar95Test, PositionStaysWithinTheLastFullPage)
{
    bar.SetMax(100);
    bar.SetPageSize(30);
    struct Case {
        int Set;
        int Expected;
    };
    for (const Case c : {Case{90, 71}, Case{-5, 0}, Case{50, 50}, Case{71, 71}, Case{72, 71}}) {
        steps.clear();
        bar.SetPosition(c.Set);
        EXPECT_EQ(bar.Position(), c.Expected) << c.Set;
        // Every change made through Position is announced as a set position with the corrected value.
        ASSERT_EQ(steps.size(), 1u) << c.Set;
        EXPECT_EQ(steps[0], (Step{scPosition, c.Expected}));
    }
    // The thumb shows the page: Qt's range ends at the first position of the last page.
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 71);
    EXPECT_EQ(bar.pageStep(), 30);

    bar.SetMax(20);
    bar.SetPosition(15);
    EXPECT_EQ(bar.Position(), 0) << "a page larger than the range scrolls nowhere";
}

TEST_F(ScrollBar95Test, LoweringMaxPullsThePositionBackFirst)
{
    bar.SetMax(100);
    bar.SetPageSize(30);
    bar.SetPosition(60);
    steps.clear();
    bar.SetMax(50);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), (Step{scPosition, 21}));
    EXPECT_EQ(bar.Position(), 21);
    EXPECT_EQ(bar.Max(), 50);

    // A larger page pulls the thumb back as the platform does; Position follows the bar.
    steps.clear();
    bar.SetPageSize(45);
    EXPECT_EQ(bar.Position(), 6);
    EXPECT_EQ(bar.value(), 6);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], (Step{scPosition, 6}));
}

TEST_F(ScrollBar95Test, ArrowClickEndsWithEndScrollAndTheHandlerHasTheLastWord)
{
    bar.resize(300, 16);
    bar.SetMax(1000);
    bar.SetPageSize(400);
    bar.SetSmallChange(40);
    bar.SetLargeChange(200);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    steps.clear();

    const QRect addLine = subControl(QStyle::SC_ScrollBarAddLine);
    ASSERT_TRUE(addLine.isValid());
    QTest::mousePress(&bar, Qt::LeftButton, {}, addLine.center());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, addLine.center());
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front(), (Step{scLineDown, 40}));
    EXPECT_EQ(steps.back(), (Step{scEndScroll, 40}));
    EXPECT_EQ(bar.Position(), 40);

    // A page click steps by the large change; the handler's correction is applied.
    steps.clear();
    bar.OnScroll = [this](QObject*, TScrollCode code, int& pos) {
        steps.push_back(Step{code, pos});
        if (code == scPageDown)
            pos = 123;
    };
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.front(), (Step{scPageDown, 240}));
    EXPECT_EQ(bar.Position(), 123);
}

TEST_F(ScrollBar95Test, TakesTheFocusOnlyWhenAsked)
{
    EXPECT_FALSE(bar.Focus());
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
    bar.SetFocus(true);
    EXPECT_NE(bar.focusPolicy(), Qt::NoFocus);
}
