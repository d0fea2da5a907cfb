// Drag-scroll box: right-button panning, wheel scrolling, the moved child, the context menu at the release.
#include "widgets/orvscrollbox.h"

#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>

using namespace widgetstest;

namespace {

// A shown box of 300 × 200 whose content (a child at 0, 0 of 1000 × 800) needs both bars, scrolled to 200, 200.
struct TPanBox {
    // Holds the box by value and the child only as a pointer: the child belongs to Box.Client()
    // through Qt's parent link and is deleted with the box.
    TOrvScrollBox Box;
    QWidget* Child;
    explicit TPanBox(QSize content = QSize(1000, 800))
    {
        // The child gets its geometry before show(), so it appears together with the box and needs
        // no show() of its own. The positions come last, after the events have run, because a
        // scroll bar clamps a value to its current range. Content that fits, such as 100 × 100,
        // therefore stays at 0, 0 in spite of the two calls with 200.
        Box.resize(300, 200);
        Child = new QWidget(Box.Client());
        Child->setGeometry(QRect(QPoint(0, 0), content));
        Child->setAutoFillBackground(true);
        QPalette pal = Child->palette();
        pal.setColor(QPalette::Window, QColor(40, 90, 200));
        Child->setPalette(pal);
        Box.show();
        QCoreApplication::processEvents();
        Box.SetHorzPosition(200);
        Box.SetVertPosition(200);
    }
};

// Sends one wheel event with an empty pixel delta, so only the angle can drive the scrolling. Qt
// counts the angle in eighths of a degree, and 120 is one notch of a usual wheel. The event is
// local, so a caller who wants its accepted flag must build one himself.
void sendWheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton)
{
    QWheelEvent wheel(QPointF(50, 50), target->mapToGlobal(QPointF(50, 50)), QPoint(), angle, buttons, mods,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

} // namespace

// During the drag only a picture of the content moves, and the scroll positions change once, at
// the release. The new position is the old one minus the pointer's way: 200 - 30 = 170 across and
// 200 + 10 = 210 down.
TEST(OrvScrollBox, RightDragPansByTheWayThePointerWentWithWhiteUncoveredAreaAndHandCursor)
{
    TPanBox f;
    QWidget* vp = f.Box.viewport();
    QTest::mousePress(vp, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_TRUE(f.Box.Panning());
    QTest::mouseMove(vp, QPoint(130, 90));
    QCoreApplication::processEvents();
    EXPECT_EQ(vp->cursor().shape(), Qt::ClosedHandCursor);
    // The snapshot moved 30 right and 10 up: a strip of 30 on the left is white, the rest shows the content.
    const QImage mid = Picture(f.Box);
    SaveWidgetPng(f.Box, QStringLiteral("orvscrollbox_midpan.png"));
    const QPoint origin = vp->mapTo(&f.Box, QPoint(0, 0));
    // x = 10 lies inside the 30 white columns on the left, x = 100 well past them. The third
    // point, 5 above the lower edge, lies in the 10 rows uncovered at the bottom.
    EXPECT_EQ(mid.pixelColor(origin + QPoint(10, 50)), QColor(Qt::white));
    EXPECT_EQ(mid.pixelColor(origin + QPoint(100, 50)), QColor(40, 90, 200));
    EXPECT_EQ(mid.pixelColor(origin + QPoint(100, vp->height() - 5)), QColor(Qt::white));
    // Nothing scrolled yet.
    EXPECT_EQ(f.Box.HorzPosition(), 200);
    EXPECT_EQ(f.Box.VertPosition(), 200);

    QTest::mouseRelease(vp, Qt::RightButton, Qt::NoModifier, QPoint(130, 90));
    EXPECT_FALSE(f.Box.Panning());
    EXPECT_EQ(f.Box.HorzPosition(), 170);
    EXPECT_EQ(f.Box.VertPosition(), 210);
    EXPECT_NE(vp->cursor().shape(), Qt::ClosedHandCursor);

    // Clamped at the ranges' ends.
    QTest::mousePress(vp, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    // The way is 190 right and 95 up. Across, 170 - 190 = -20 is held at 0; down, 210 + 95 = 305
    // still lies within the range and is taken as it is.
    QTest::mouseMove(vp, QPoint(290, 5));
    QTest::mouseRelease(vp, Qt::RightButton, Qt::NoModifier, QPoint(290, 5));
    EXPECT_EQ(f.Box.HorzPosition(), 0);
    EXPECT_EQ(f.Box.VertPosition(), 305);
}

TEST(OrvScrollBox, WithoutScrollBarsOrWithoutCanPanNothingPans)
{
    TPanBox fits(QSize(100, 100));
    QTest::mousePress(fits.Box.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(fits.Box.Panning());
    QTest::mouseRelease(fits.Box.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(80, 20));
    EXPECT_EQ(fits.Box.HorzPosition(), 0);
    EXPECT_EQ(fits.Box.VertPosition(), 0);

    // Here the bars exist and only the switch forbids the drag. The wheel does not depend on it
    // and still scrolls from 200 to 80.
    TPanBox off;
    off.Box.SetCanPan(false);
    QTest::mousePress(off.Box.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_FALSE(off.Box.Panning());
    QTest::mouseRelease(off.Box.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(130, 90));
    EXPECT_EQ(off.Box.HorzPosition(), 200);
    sendWheel(off.Box.viewport(), QPoint(0, 120), Qt::NoModifier);
    EXPECT_EQ(off.Box.VertPosition(), 80);
}

TEST(OrvScrollBox, WheelScrollsInPixelsAndLeavesModifiedOrButtonWheelsAlone)
{
    TPanBox f;
    // An angle of 120 moves 120 pixels: 200 to 80, then 80 - 120 = -40, held at 0. The Ctrl wheel
    // after that turns the other way, since at 0 a further turn up would change nothing even if it
    // were obeyed.
    sendWheel(f.Box.viewport(), QPoint(0, 120), Qt::NoModifier);
    EXPECT_EQ(f.Box.VertPosition(), 80);
    sendWheel(f.Box.viewport(), QPoint(0, 120), Qt::NoModifier);
    EXPECT_EQ(f.Box.VertPosition(), 0);
    sendWheel(f.Box.viewport(), QPoint(0, -120), Qt::ControlModifier);
    EXPECT_EQ(f.Box.VertPosition(), 0);

    sendWheel(f.Box.viewport(), QPoint(-120, 0), Qt::NoModifier);
    EXPECT_EQ(f.Box.HorzPosition(), 320);
    // Same turn as before, now with a button held: obeyed, it would give 440.
    sendWheel(f.Box.viewport(), QPoint(-120, 0), Qt::NoModifier, Qt::LeftButton);
    EXPECT_EQ(f.Box.HorzPosition(), 320);

    // Ctrl leaves the wheel unaccepted, so it goes on to the parent.
    QWheelEvent wheel(QPointF(50, 50), f.Box.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.Box.viewport(), &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(f.Box.VertPosition(), 0);
}

TEST(OrvScrollBox, StartMovingWithAChildHidesItUntilEndMoving)
{
    TPanBox f;
    QWidget* button = new QWidget(f.Box.Client());
    button->setGeometry(250, 250, 40, 20);
    // The box is already on screen, and Qt keeps a child added to a shown parent hidden until it
    // is shown itself. Without this call isHidden() would be true before the pan as well.
    button->show();
    f.Box.StartMoving(button, 5, 5);
    EXPECT_TRUE(f.Box.Panning());
    EXPECT_TRUE(button->isHidden());
    // The grab point is the child's point in the box: 255 - 200.
    f.Box.Moving(75, 55);
    // From the grab point 55, 55 to 75, 55 is 20 right and 0 down, so the box goes to 200 - 20 =
    // 180 across and stays at 200 down.
    f.Box.EndMoving(75, 55);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(f.Box.HorzPosition(), 180);
    EXPECT_EQ(f.Box.VertPosition(), 200);
    // Outside a pan nothing happens.
    f.Box.Moving(0, 0);
    // A grab point left over from the finished pan would show here as 180 + 55 = 235.
    f.Box.EndMoving(0, 0);
    EXPECT_EQ(f.Box.HorzPosition(), 180);
}

TEST(OrvScrollBox, ContextMenuComesAtTheReleaseOnlyWhenNoPanHappened)
{
    TPanBox f;
    f.Box.setContextMenuPolicy(Qt::CustomContextMenu);
    int menus = 0;
    QObject::connect(&f.Box, &QWidget::customContextMenuRequested, [&menus] { ++menus; });
    QWidget* vp = f.Box.viewport();
    // The press lands on the child, not on the viewport, so the box has to notice right clicks on
    // its content too. 300, 300 in the child is 100, 100 in the view, as the box is scrolled by
    // 200.
    QTest::mousePress(f.Child, Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
    EXPECT_EQ(menus, 0);
    QTest::mouseRelease(f.Child, Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
    EXPECT_EQ(menus, 1);

    QTest::mousePress(vp, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    // A way of 20 pixels makes this a pan, so its release adds no menu to the one counted above.
    QTest::mouseMove(vp, QPoint(120, 100));
    QTest::mouseRelease(vp, Qt::RightButton, Qt::NoModifier, QPoint(120, 100));
    EXPECT_EQ(menus, 1);
}

TEST(OrvScrollBox, ScrollEventsReportTheNewPositionAndRangesFollowTheChildren)
{
    TPanBox f;
    std::vector<std::pair<TScrollCode, int>> calls;
    f.Box.OnScrollVert = [&calls](QObject*, TScrollCode code, int& pos) { calls.emplace_back(code, pos); };
    f.Box.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // ASSERT, because calls[0] is read next and must exist.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, scLineDown);
    EXPECT_EQ(calls[0].second, f.Box.VertPosition());

    f.Child->resize(1000, 2000);
    EXPECT_EQ(f.Box.Client()->height(), 2000);
    // The client never gets smaller than the viewport, even when a child of 10 × 10 needs far
    // less. Both sizes are read without running events in between, so the client must follow a
    // child's resize at once.
    f.Child->resize(10, 10);
    EXPECT_EQ(f.Box.Client()->size(), f.Box.viewport()->size());
}
