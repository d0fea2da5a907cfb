// Helpers of the walks through the controls: a shown, active host window holding controls at their real sizes, a
// walk as a table of steps (what the user does through the window, what the window must show then), and a runner
// that shows a modal dialog as the program does and lets the walk act in it.
#pragma once

#include "tests/common/test_support.h"
#include "tests/common/window_input.h"
#include "widgets/modaldialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

namespace walktest {

// What a step must find afterwards: success, or a message saying what the window showed instead.
using TCheck = std::function<testing::AssertionResult()>;

template <typename TA, typename TB>
testing::AssertionResult Same(const TA& Actual, const TB& Expected)
{
    if (Actual == Expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "shows " << testing::PrintToString(Actual) << ", expected "
                                       << testing::PrintToString(Expected);
}

inline testing::AssertionResult Holds(bool Condition, const char* What)
{
    if (Condition)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not so: " << What;
}

// One step of a walk: what the user does (input through the window) and what the window shows then.
struct TStep {
    const char* Says;
    std::function<void()> Do;
    TCheck Sees;
};

// Runs queued calls and posted events, twice (a focus taken back posts once more).
inline void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A double click at Pos of Widget (its middle when left out) as the window system delivers it: press, release,
// press and release, the second press made a double click by the window.
inline void doubleClickThroughWindow(QWidget* Widget, QPoint Pos = QPoint(-1, -1))
{
    QTest::mouseDClick(fwktest::windowOf(Widget), Qt::LeftButton, {}, fwktest::pointInWindow(Widget, Pos));
}

// Leaves a picture of Window as walk-<Topic>.png.
inline void Snap(QWidget& Window, const QString& Topic)
{
    fwktest::savePng(Window.grab().toImage(), QStringLiteral("walk-%1.png").arg(Topic));
}

// Runs the steps in order, each judged on its own, and leaves a picture of Window as walk-<Topic>.png: as the last
// step left it, or as it was before the step that closed it.
inline void Walk(const QString& Topic, QWidget& Window, const std::vector<TStep>& Steps)
{
    QImage shown;
    for (const TStep& step : Steps) {
        if (Window.isVisible())
            shown = Window.grab().toImage();
        if (step.Do)
            step.Do();
        Settle();
        if (step.Sees) {
            EXPECT_TRUE(step.Sees()) << Topic.toStdString() << ": " << step.Says;
        }
    }
    if (Window.isVisible())
        shown = Window.grab().toImage();
    fwktest::savePng(shown, QStringLiteral("walk-%1.png").arg(Topic));
}

// A top-level window of the given client size, shown and active, holding the controls of a walk where the test
// places them, with a plain button to take the focus to.
class THost : public QWidget {
public:
    explicit THost(QSize Size = QSize(360, 240))
    {
        resize(Size);
        Other = new QPushButton(QStringLiteral("Weiter"), this);
        Other->setGeometry(Size.width() - 90, Size.height() - 34, 80, 24);
    }
    // Shows the window and makes it the active one, as a click on its caption would.
    void Open()
    {
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
        Settle();
    }
    QPushButton* Other;
};

// Shows each modal dialog the program runs, active and exposed, and lets the walk act in it through its window; the
// walk ends it by its own buttons or keys. A dialog still shown after the walk's steps ends with -1.
class TDialogWalk : public TModalRunner {
public:
    explicit TDialogWalk(std::function<void(QDialog&)> Act) : FAct(std::move(Act)) { SetModalRunner(this); }
    ~TDialogWalk() override { SetModalRunner(nullptr); }
    int RunModal(QDialog* Dialog) override
    {
        ++Runs;
        Dialog->setResult(0);
        Dialog->show();
        Dialog->activateWindow();
        QApplication::setActiveWindow(Dialog);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Dialog));
        Settle();
        if (FAct)
            FAct(*Dialog);
        Settle();
        if (Dialog->isVisible()) {
            ADD_FAILURE() << "the dialog \"" << Dialog->windowTitle().toStdString() << "\" is still open";
            Dialog->hide();
            return -1;
        }
        return Dialog->result();
    }
    int Runs = 0;

private:
    std::function<void(QDialog&)> FAct;
};

} // namespace walktest
