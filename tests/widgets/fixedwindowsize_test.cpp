// A window with a dialog border takes the sizes the program gives it, never less than its layout needs, and keeps
// them from its user: its least and greatest size are the size it has.
#include "widgets/fixedwindowsize.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>

namespace {

struct FixedSizeCase {
    const char* what;
    QSize asked;
    QSize expected;
};

TEST(FixedWindowSize, TakesTheSizeAskedGrownToItsLayoutAndKeepsItFromItsUser)
{
    // The layout needs 300 × 120 px for its content.
    const FixedSizeCase cases[] = {
        {"larger than the layout needs", {400, 300}, {400, 300}},
        {"narrower than the layout needs", {200, 300}, {300, 300}},
        {"lower than the layout needs", {400, 50}, {400, 120}},
        {"smaller again", {320, 130}, {320, 130}},
    };
    QDialog window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(&window);
    content->setMinimumSize(300, 120);
    column->addWidget(content);
    window.show();
    QApplication::processEvents();
    for (const FixedSizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetFixedWindowSize(&window, c.asked);
        QApplication::processEvents();
        EXPECT_EQ(window.size(), c.expected);
        EXPECT_EQ(window.minimumSize(), c.expected);
        EXPECT_EQ(window.maximumSize(), c.expected);
        // Its layout sets no other bounds when it lays out again.
        column->invalidate();
        column->activate();
        EXPECT_EQ(window.minimumSize(), c.expected);
    }
    // Content that comes to need more room grows the window, which stays fixed.
    content->setMinimumSize(500, 140);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(500, 140));
    EXPECT_EQ(window.maximumSize(), QSize(500, 140));
}

} // namespace
