// Walk: the scroll bars of the formatted-text editor as a user works them: the arrows step by a line, a click beside
// the thumb by a page, the thumb dragged scrolls while it moves, the wheel scrolls the text, and a text area narrower
// than the editor offers nothing to scroll sideways. Every click and turn goes through the editor's window.
#include "editors/myformtextedit.h"

#include "editors/mftescrollbar.h"
#include "tests/common/test_support.h"
#include "tests/common/wheel_turns.h"
#include "tests/common/window_input.h"
#include "text/formtext/formtext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>

namespace {

using fwktest::clickThroughWindow;

// Where on a scroll bar a part of it lies, as its style draws it.
QRect PartOf(TMFTEScrollBar* Bar, QStyle::SubControl Part)
{
    QStyleOptionSlider option;
    option.initFrom(Bar);
    option.orientation = Bar->orientation();
    option.minimum = Bar->minimum();
    option.maximum = Bar->maximum();
    option.sliderPosition = Bar->sliderPosition();
    option.sliderValue = Bar->value();
    option.singleStep = Bar->singleStep();
    option.pageStep = Bar->pageStep();
    option.upsideDown = Bar->invertedAppearance();
    option.subControls = QStyle::SC_All;
    return Bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, Part, Bar);
}

TEST(WalkTextEdit, ScrollBarsByArrowsTroughThumbAndWheel)
{
    QWidget host;
    host.resize(340, 240);
    auto* edit = new TMyFormTextEdit(&host);
    edit->setGeometry(10, 10, 300, 200);
    TMyFormText text(QStringLiteral("Arial"), 10.0f, false, false);
    text.SetText(QStringLiteral("Zeile 1\r\nZeile 2\r\nZeile 3"), btjustLeft);
    edit->SetEditSize(1000, 2000);
    edit->SetFormText(&text);
    host.show();
    host.activateWindow();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::processEvents();

    TMFTEScrollBar* v = edit->VertScrollBar();
    ASSERT_TRUE(v->isVisible());
    const int visible = edit->viewport()->height() - 4;

    // The arrow below steps by a line of 8 pixels, the arrow above back.
    const QRect down = PartOf(v, QStyle::SC_ScrollBarAddLine);
    clickThroughWindow(v, down.center());
    QApplication::processEvents();
    EXPECT_EQ(v->Position(), 8);
    clickThroughWindow(v, PartOf(v, QStyle::SC_ScrollBarSubLine).center());
    QApplication::processEvents();
    EXPECT_EQ(v->Position(), 0);

    // A click below the thumb turns a page: the visible height.
    const QRect below = PartOf(v, QStyle::SC_ScrollBarAddPage);
    ASSERT_FALSE(below.isEmpty());
    clickThroughWindow(v, QPoint(below.center().x(), below.bottom() - 4));
    QApplication::processEvents();
    EXPECT_EQ(v->Position(), visible);
    fwktest::savePng(host.grab().toImage(), QStringLiteral("walk-textedit-scrolled.png"));

    // The thumb dragged down scrolls while it moves (the bar tracks).
    const QRect thumb = PartOf(v, QStyle::SC_ScrollBarSlider);
    fwktest::pressThroughWindow(v, thumb.center());
    fwktest::moveThroughWindow(v, thumb.center() + QPoint(0, 40));
    QApplication::processEvents();
    const int whileDragging = v->Position();
    EXPECT_GT(whileDragging, visible) << "the text follows the thumb before it is let go";
    fwktest::releaseThroughWindow(v, thumb.center() + QPoint(0, 40));
    QApplication::processEvents();
    EXPECT_EQ(v->Position(), whileDragging);

    // The wheel over the text scrolls it back up, not past the top.
    for (int i = 0; i < 40; ++i)
        fwktest::turnWheel(&host, edit->geometry().center(), QPoint(0, fwktest::WheelNotch));
    QApplication::processEvents();
    EXPECT_EQ(v->Position(), 0);

    // A text area narrower and lower than the editor: no bar has anything to scroll.
    edit->SetEditSize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(edit->HorzScrollBar()->CalcRange(), 0);
    EXPECT_EQ(v->CalcRange(), 0);
    fwktest::turnWheel(&host, edit->geometry().center(), QPoint(0, -fwktest::WheelNotch));
    EXPECT_EQ(v->Position(), 0);
    fwktest::savePng(host.grab().toImage(), QStringLiteral("walk-textedit-small.png"));
}

} // namespace
