// Tests of the speed buttons: groups, release inside and outside, auto-repeat, margins and optimal size.
#include "widgets/repeattimer.h"
#include "widgets/speedbuttons.h"

#include "widgets/stdimages.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QTest>

namespace {

// Counts clicks and the up/down reports of one button.
struct TRecorder {
    explicit TRecorder(TCustomSpeedBtn* button)
    {
        QObject::connect(button, &TCustomSpeedBtn::clicked, [this] { ++Clicks; });
        QObject::connect(button, &TCustomSpeedBtn::OnBtnDown,
                         [this](TCustomSpeedBtn*, bool clicked) { Downs.push_back(clicked); });
        QObject::connect(button, &TCustomSpeedBtn::OnBtnUp,
                         [this](TCustomSpeedBtn*, bool clicked) { Ups.push_back(clicked); });
    }
    int Clicks = 0;
    std::vector<bool> Downs;
    std::vector<bool> Ups;
};

TEST(SpeedButton, GroupMembersPushEachOtherUp)
{
    QWidget panel;
    auto* first = new TImgSpeedBtn(&panel);
    auto* second = new TImgSpeedBtn(&panel);
    second->move(40, 0);
    first->SetGroupIndex(1);
    second->SetGroupIndex(1);
    TRecorder one(first), two(second);

    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(first->Down());
    EXPECT_EQ(first->State(), bsExclusive);
    EXPECT_EQ(one.Downs, std::vector<bool>({true}));
    EXPECT_EQ(one.Clicks, 1);

    // AllowAllUp off: neither a click nor code raises it.
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(first->Down());
    first->SetDown(false);
    EXPECT_TRUE(first->Down());

    // The second button goes down and raises the first, which reports it as a click.
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(second->Down());
    EXPECT_FALSE(first->Down());
    EXPECT_EQ(first->State(), bsUp);
    EXPECT_EQ(one.Ups, std::vector<bool>({true}));

    // AllowAllUp on (announced to the whole group): a second click raises it.
    first->SetAllowAllUp(true);
    EXPECT_TRUE(second->AllowAllUp());
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(second->Down());
    EXPECT_EQ(two.Ups, std::vector<bool>({true}));

    // Down from code reports Clicked false; a button without a group cannot be down.
    second->SetDown(true);
    EXPECT_EQ(two.Downs.back(), false);
    TImgSpeedBtn alone;
    alone.SetDown(true);
    EXPECT_FALSE(alone.Down());
}

TEST(SpeedButton, ReleaseInsideAndOutside)
{
    TCustomSpeedBtn button;
    button.resize(30, 20);
    TRecorder r(&button);
    struct TCase {
        QPoint Release;
        bool Clicks;
    };
    // The row just below the client area still counts, the column right of it does not.
    const TCase cases[] = {{{5, 5}, true},    {{29, 19}, true},  {{10, 20}, true},
                           {{30, 10}, false}, {{10, 21}, false}, {{-1, 5}, false}};
    int expectedClicks = 0;
    size_t ups = 0;
    for (const TCase& c : cases) {
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(button.State(), bsDown);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, c.Release);
        expectedClicks += c.Clicks ? 1 : 0;
        EXPECT_EQ(r.Clicks, expectedClicks) << c.Release.x() << "," << c.Release.y();
        EXPECT_EQ(r.Ups.size(), ++ups); // up is reported inside or not
        EXPECT_EQ(button.State(), bsUp);
    }
    // Dragging out while pressed shows the button up, back in shows it down.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&button, QPoint(40, 5));
    QMouseEvent moveOut(QEvent::MouseMove, QPointF(40, 5), button.mapToGlobal(QPointF(40, 5)), Qt::NoButton,
                        Qt::LeftButton, {});
    QCoreApplication::sendEvent(&button, &moveOut);
    EXPECT_EQ(button.State(), bsUp);
    QMouseEvent moveIn(QEvent::MouseMove, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                       Qt::LeftButton, {});
    QCoreApplication::sendEvent(&button, &moveIn);
    EXPECT_EQ(button.State(), bsDown);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST(SpeedButton, AutoRepeatAfter400ThenEvery100)
{
    TCustomSpeedBtn button;
    button.SetAutoRepeat(true);
    TRecorder r(&button);
    TRepeatTimer& timer = TRepeatTimer::Instance();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 400);
    EXPECT_EQ(timer.Button(), &button);
    timer.Tick();
    EXPECT_EQ(timer.interval(), 100);
    timer.Tick();
    EXPECT_EQ(r.Clicks, 2);
    // Dragged off the button, the ticks click no more.
    QMouseEvent moveOut(QEvent::MouseMove, QPointF(50, 5), button.mapToGlobal(QPointF(50, 5)), Qt::NoButton,
                        Qt::LeftButton, {});
    QCoreApplication::sendEvent(&button, &moveOut);
    timer.Tick();
    EXPECT_EQ(r.Clicks, 2);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 5));
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(r.Clicks, 2);
}

TEST(SpeedButton, MarginOptimalSizeAndGlyphs)
{
    TImgSpeedBtn button;
    EXPECT_EQ(button.size(), QSize(30, 30));
    button.SetMargin(-2);
    EXPECT_EQ(button.Margin(), -1);
    button.SetMargin(3);
    EXPECT_EQ(button.Margin(), 3);

    // A kind: the 18-pixel figures, whatever the default size; margin 3 on every side.
    button.SetKind(bkPrinter);
    EXPECT_EQ(button.CalcOptSize(), QSize(24, 24));
    button.SetDefaultSize(dsImages18);
    button.SetKind(bkEditDelete); // no 18-pixel image
    const TGlyphChoice choice = button.GlyphChoice();
    EXPECT_EQ(choice.List, &DMStdImages().DefButtonsEnabled);
    EXPECT_FALSE(choice.List->ValidIndex(choice.Index));
    button.SetDefaultSize(dsImages22);
    EXPECT_EQ(button.GlyphChoice().List, &DMStdImages().StdImages22);
    button.setEnabled(false);
    button.grab(); // painting takes the disabled state
    EXPECT_EQ(button.State(), bsDisabled);
    EXPECT_FALSE(button.GlyphChoice().Enabled);
}

TEST(SpeedButton, ActionGivesStateImageAndTriggerButNotTheCaption)
{
    QWidget panel;
    auto* button = new TImgSpeedBtn(&panel);
    button->SetGroupIndex(3);
    button->SetCaption(QStringLiteral("Eigen"));
    QAction action(QStringLiteral("Fett"));
    action.setCheckable(true);
    action.setToolTip(QStringLiteral("Fett schreiben"));
    SetActionImageIndex(&action, 7);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&triggered] { ++triggered; });
    button->SetAction(&action);
    EXPECT_EQ(button->Caption(), QStringLiteral("Eigen")); // the caption is not taken
    EXPECT_EQ(button->toolTip(), QStringLiteral("Fett schreiben"));
    EXPECT_EQ(button->EnabledIndex(), 7);
    EXPECT_EQ(button->DisabledIndex(), 7);
    action.setChecked(true);
    EXPECT_TRUE(button->Down());
    button->Click();
    EXPECT_EQ(triggered, 1);
    action.setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
}

TEST(SpeedButton, DisabledButtonFadesItsFrameAndGlyph)
{
    QWidget sheet;
    sheet.resize(250, 50);
    sheet.setAutoFillBackground(true);
    const TImgButtonKind kinds[] = {bkOK, bkPrinter, bkZoomIn, bkArrowLeft, bkCut, bkPaste};
    int i = 0;
    for (TImgButtonKind kind : kinds) {
        auto* b = new TImgSpeedBtn(&sheet);
        b->SetKind(kind);
        b->setGeometry(5 + i * 40, 10, 32, 32);
        b->SetGroupIndex(i < 3 ? 1 : 0);
        b->SetFlat(i >= 4);
        if (i == 1)
            b->SetDown(true);
        if (i == 3)
            b->setEnabled(false);
        ++i;
    }
    sheet.show();
    const QImage picture = widgetstest::Picture(sheet);
    EXPECT_TRUE(fwktest::savePng(picture, QStringLiteral("widgets_speedbutton_states.png")));
    // The disabled button (the fourth) fades: its frame is lighter than that of the enabled first one, and its
    // glyph is a light grey.
    auto darkest = [&](const QRect& area) {
        int result = 255;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                result = std::min(result, qGray(picture.pixel(x, y)));
        return result;
    };
    const auto frame = [](int i) { return QRect(5 + i * 40, 10, 32, 2); };
    const auto inside = [](int i) { return QRect(5 + i * 40 + 5, 15, 22, 22); };
    EXPECT_GT(darkest(frame(3)), darkest(frame(0)) + 20);
    EXPECT_LT(darkest(inside(0)), 150);
    EXPECT_GT(darkest(inside(3)), 140);
}

} // namespace
