// The check every test program with widgets runs over the windows it shows: a dialog beyond a small laptop screen,
// or one with a button outside what that screen shows, fails the running test; one that fits does not, nor does a
// control that a test shows on its own, nor a button that the user reaches by scrolling.
#include "tests/common/window_fit.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <functional>

namespace {

// The failures the watch reports while Show runs.
QStringList failuresWhile(const std::function<void()>& Show)
{
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        Show();
    }
    QStringList failures;
    for (int i = 0; i < results.size(); ++i)
        failures.append(QString::fromUtf8(results.GetTestPartResult(i).message()));
    return failures;
}

// The failures while a dialog of Size with the button "OK" at Button (in a scroll area's content) is shown.
QStringList failuresShowing(const QSize& Size, const QRect& Button, bool InScrollArea = false)
{
    return failuresWhile([&] {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("Probe"));
        dialog.resize(Size);
        QWidget* parent = &dialog;
        if (InScrollArea) {
            auto* area = new QScrollArea(&dialog);
            area->setGeometry(0, 0, Size.width(), Size.height());
            auto* content = new QWidget;
            content->resize(Button.right() + 20, Button.bottom() + 20);
            area->setWidget(content);
            parent = content;
        }
        auto* button = new QPushButton(QStringLiteral("OK"), parent);
        button->setObjectName(QStringLiteral("BtnOK"));
        button->setGeometry(Button);
        dialog.show();
        QApplication::processEvents();
    });
}

bool anyContains(const QStringList& Failures, const QString& Part)
{
    return std::any_of(Failures.begin(), Failures.end(), [&](const QString& F) { return F.contains(Part); });
}

TEST(WindowFit, ADialogBeyondASmallScreenOrWithAButtonOutsideFailsTheTest)
{
    const QStringList wide = failuresShowing({1100, 400}, {10, 10, 80, 24});
    EXPECT_TRUE(anyContains(wide, QStringLiteral("Probe is 1100×400 px, ")))
        << wide.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(anyContains(wide, QStringLiteral(" px wide with its frame, more than the screen's 1024×740")))
        << wide.join(QLatin1Char('\n')).toStdString();
    // One pixel less than the screen, but with its frame no longer inside it.
    const QStringList framed = failuresShowing({1023, 400}, {10, 10, 80, 24});
    EXPECT_TRUE(anyContains(framed, QStringLiteral("Probe is 1023×400 px, ")))
        << framed.join(QLatin1Char('\n')).toStdString();
    const QStringList high = failuresShowing({600, 900}, {10, 800, 80, 24});
    EXPECT_TRUE(anyContains(high, QStringLiteral("Probe is 600×900 px"))) << high.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(anyContains(high, QStringLiteral("Probe: button BtnOK \"OK\" at 10,800 lies outside the 600×740 px")))
        << high.join(QLatin1Char('\n')).toStdString();
    // Inside a dialog that fits, but past its edge.
    const QStringList cut = failuresShowing({600, 400}, {550, 10, 80, 24});
    EXPECT_TRUE(anyContains(cut, QStringLiteral("Probe: button BtnOK \"OK\" at 550,10 lies outside the 600×400 px")))
        << cut.join(QLatin1Char('\n')).toStdString();
}

TEST(WindowFit, AFittingDialogAScrolledButtonAndALoneControlPassAResizeIsLookedAtToo)
{
    EXPECT_EQ(failuresShowing({1016, 740}, {900, 700, 80, 24}), QStringList());
    EXPECT_EQ(failuresShowing({600, 400}, {10, 600, 80, 24}, true), QStringList());
    const QStringList lone = failuresWhile([] {
        QWidget control;
        control.resize(1500, 900);
        control.show();
        QApplication::processEvents();
    });
    EXPECT_EQ(lone, QStringList());
    // A dialog the user drags wider than the screen while it is shown.
    const QStringList dragged = failuresWhile([] {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("Dragged"));
        dialog.resize(400, 300);
        dialog.show();
        QApplication::processEvents();
        dialog.resize(1300, 300);
        QApplication::processEvents();
    });
    EXPECT_TRUE(anyContains(dragged, QStringLiteral("Dragged is 1300×300 px")))
        << dragged.join(QLatin1Char('\n')).toStdString();
}

} // namespace
