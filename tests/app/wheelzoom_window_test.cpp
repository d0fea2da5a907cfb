// The main window under the wheel and the touchpad: zoom by whole notches over the layout and over the zoom slider,
// scrolling with Ctrl and Shift, a sideways swipe.
#include "tests/app/app_fixtures.h"
#include "tests/common/wheel_turns.h"

#include "printui/layoutwindow.h"
#include "widgets/pagecontrols.h"
#include "widgets/tabbar.h"
#include "printui/preview.h"
#include "widgets/scrollbar95.h"
#include "widgets/zoomtrackbar.h"

#include <QLabel>
#include <QTest>

namespace apptest {
namespace {

struct WheelZoomTest : MainWindowTest {
    QPoint overLayout;
    int zoomEnds = 0;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openA4Window());
        TPreview* view = form->LWPreview->Preview();
        overLayout = view->mapTo(form.get(), view->rect().center());
        // Counts the ends of a zoom-slider scroll: each one zooms the layout.
        TScrollEvent zoom = form->ZTBZoom->OnScroll;
        form->ZTBZoom->OnScroll = [this, zoom](QObject* Sender, TScrollCode Code, int& Pos) {
            if (Code == scEndScroll)
                ++zoomEnds;
            zoom(Sender, Code, Pos);
        };
    }

    // Turns the wheel Times times by Delta over the layout; answers the zoom the layout then shows.
    int turn(QPoint Delta, int Times = 1, Qt::KeyboardModifiers Keys = {})
    {
        for (int i = 0; i < Times; ++i)
            fwktest::turnWheel(form.get(), overLayout, Delta, Keys);
        QCoreApplication::processEvents();
        return form->LWPreview->Zoom();
    }
    QString zoomText() const { return form->TxtZoom->text(); }
};

} // namespace

TEST_F(WheelZoomTest, WheelOverTheLayoutZoomsOneStepPerNotch)
{
    const int notch = fwktest::WheelNotch;
    EXPECT_EQ(turn({0, notch}), 150);
    EXPECT_EQ(zoomEnds, 1);
    // A touchpad's notch in twelve pieces is one step, two notches at once are two.
    EXPECT_EQ(turn({0, 10}, 12), 200);
    EXPECT_EQ(zoomEnds, 2);
    EXPECT_EQ(turn({0, 2 * notch}), 300);
    EXPECT_EQ(zoomEnds, 4);
    EXPECT_EQ(zoomText(), QStringLiteral("300%"));
    // Sideways the wheel neither zooms nor scrolls.
    TScrollBar95* horz = form->LWPreview->HorzScrollBar();
    TScrollBar95* vert = form->LWPreview->VertScrollBar();
    EXPECT_EQ(turn({-notch, 0}), 300);
    EXPECT_EQ(turn({notch, 0}), 300);
    EXPECT_EQ(horz->Position(), 0);
    EXPECT_EQ(zoomEnds, 4);
    EXPECT_EQ(turn({0, -10}, 12), 250);
    savePng(*form, QStringLiteral("wheel/zoom-250.png"));

    // With Ctrl the layout scrolls down by a step per notch, the view following at once; with Shift sideways.
    const int vStep = vert->SmallChange();
    ASSERT_GT(vStep, 0);
    EXPECT_EQ(turn({0, -10}, 12, Qt::ControlModifier), 250);
    EXPECT_EQ(vert->Position(), vStep);
    EXPECT_EQ(form->LWPreview->Preview()->OffsetV(), vStep);
    EXPECT_EQ(turn({0, -2 * notch}, 1, Qt::ControlModifier), 250);
    EXPECT_EQ(vert->Position(), 3 * vStep);
    // Some systems send Shift with the wheel sideways: it scrolls across all the same.
    EXPECT_EQ(turn({-notch, 0}, 1, Qt::ShiftModifier), 250);
    EXPECT_EQ(horz->Position(), horz->SmallChange());
    EXPECT_EQ(form->LWPreview->Preview()->OffsetH(), horz->SmallChange());
    EXPECT_EQ(zoomEnds, 5);
}

TEST_F(WheelZoomTest, WheelOverTheZoomSliderZoomsOnceItRests)
{
    QWidget* slider = form->ZTBZoom->TrackBar();
    const QPoint at = slider->mapTo(form.get(), slider->rect().center());
    const int step = QApplication::wheelScrollLines() * form->ZTBZoom->LineSize();
    // The thumb and the label follow each piece; the layout zooms once, when the wheel rests.
    for (int i = 0; i < 12; ++i)
        fwktest::turnWheel(form.get(), at, {0, 10});
    EXPECT_EQ(form->ZTBZoom->Position(), 100 + step);
    EXPECT_EQ(zoomText(), QStringLiteral("%1%").arg(100 + step));
    EXPECT_EQ(form->LWPreview->Zoom(), 100);
    // QtTest's own waiting macros report to QtTest, not to this test: wait and compare here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->LWPreview->Zoom() != 100; }));
    EXPECT_EQ(form->LWPreview->Zoom(), 100 + step);
    QTest::qWait(2 * TTrackBar::WheelEndDelay);
    EXPECT_EQ(zoomEnds, 1);
    // A mouse wheel's notch the same.
    fwktest::turnWheel(form.get(), at, {0, fwktest::WheelNotch});
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->LWPreview->Zoom() != 100 + step; }));
    EXPECT_EQ(form->LWPreview->Zoom(), 100 + 2 * step);
    EXPECT_EQ(zoomText(), QStringLiteral("%1%").arg(100 + 2 * step));
    savePng(*form, QStringLiteral("wheel/zoom-slider.png"));
}

TEST_F(WheelZoomTest, WheelZoomsAlsoWhileThePageTabsDoNotFit)
{
    // A folded card's six page tabs do not fit beside the panels: the tab row scrolls by its arrows, and the wheel
    // over the layout and over the tabs zooms all the same, as the window's wheel comes first.
    runner->Kind = kaA4_A5_KlappHoch;
    form->AcDateiNeuExecute();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->TCPreview->TabBar()->TabsDontFit());
    TPreview* view = form->LWPreview->Preview();
    overLayout = view->mapTo(form.get(), view->rect().center());
    EXPECT_EQ(turn({0, fwktest::WheelNotch}), 150);
    const QPoint overTabs = form->TCPreview->TabBar()->mapTo(form.get(), QPoint(20, 5));
    fwktest::turnWheel(form.get(), overTabs, {0, -10});
    EXPECT_EQ(turn({0, -10}, 11), 100);
    fwktest::turnWheel(form.get(), overTabs, {0, fwktest::WheelNotch});
    EXPECT_EQ(form->LWPreview->Zoom(), 150);
    EXPECT_EQ(form->TCPreview->LeftTab(), 0);
    savePng(*form, QStringLiteral("wheel/zoom-folded-card.png"));
}

} // namespace apptest
