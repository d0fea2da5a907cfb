// Layout window: parts arranged by hand, scroll bars in step with the view, wheel, ruler markers and labels, zoom.
#include "printui/layoutwindow.h"

#include "tests/common/test_support.h"
#include "tests/platform/fake_printer.h"
#include "widgets/scrollbar95.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QStyleOptionSlider>
#include <QTest>

#include <climits>
#include <vector>

namespace {

// The geometry is relative to the widget's parent, so it compares directly with the scroll bars'
// geometry.
QRect viewRect(const TLayoutWindow& W)
{
    return W.Layout()->geometry();
}

struct LayoutWindowTest : ::testing::Test {
    // Members are built in declaration order and destroyed in reverse, so the printer exists
    // before the window and outlives it.
    fakeprinter::TProgramPrinter printer;
    TLayoutWindow window;

    void SetUp() override
    {
        window.SetPrinterPage(false);
        // The rectangles in ArrangePartsTable are worked out for this 500 × 400 size.
        window.resize(500, 400);
    }
    // The main window's setting: no rulers, lowered inner bevel, no outer bevel, tenths of a millimetre.
    void mainWindowSetting()
    {
        window.SetShowRuler(false);
        window.SetBevelInner(bvLowered);
        window.SetBevelOuter(bvNone);
        window.SetPrintScale(10);
        window.SetTransparent(true);
        window.SetCentered(false);
    }
    // The main window's setting with a view 400 × 279 pixels showing a 250 × 271 mm sheet at a zoom that makes the
    // printable area PrintWidth pixels wide (one pixel a millimetre at zoom 100).
    void viewWithPrintWidth(int PrintWidth)
    {
        mainWindowSetting();
        // The frame and bars take 21 pixels from both dimensions in this setting: 421 - 21 = 400
        // and 300 - 21 = 279. The same margin turns 500 × 400 into 479 × 379 in ArrangePartsTable.
        window.resize(421, 300);
        window.ArrangeParts();
        // A failed ASSERT here leaves this helper but not the test that called it; that test runs
        // on with the wrong view.
        ASSERT_EQ(window.Layout()->width(), 400);
        ASSERT_EQ(window.Layout()->height(), 279);
        // The height comes first, then the width: 271 high and 250 wide.
        window.SetUserSize(271, 250, 0, 0);
        // Integer division, so PrintWidth should be a multiple of 5 and at least 125, because
        // zooms below 50 are raised to 50. 1000 gives zoom 400, and the height becomes 271 * 4 =
        // 1084 pixels.
        window.SetZoom(PrintWidth * 100 / 250);
        window.UpdateScrollBars();
    }
};

} // namespace

// The rulers take 24 pixels at the left and top: the view's corner moves from 2 to 26 and its
// width shrinks from 479 to 455, while its right end stays at 481. In both settings the vertical
// bar ends where the horizontal one begins (1 + 384 = 385, 25 + 359 = 384), and the horizontal bar
// runs on beneath it to the same right end.
TEST_F(LayoutWindowTest, ArrangePartsTable)
{
    struct Case {
        const char* Name;
        bool Ruler;
        TBevelCut Inner;
        TBevelCut Outer;
        QRect View;
        QRect HBar;
        QRect VBar;
    };
    const Case cases[] = {
        {"main window", false, bvLowered, bvNone, QRect(2, 2, 479, 379), QRect(1, 385, 497, 13),
         QRect(485, 1, 13, 384)},
        {"defaults", true, bvNone, bvRaised, QRect(26, 26, 455, 355), QRect(25, 384, 472, 13), QRect(484, 25, 13, 359)},
    };
    // The parts are arranged by hand just once; within the loop the setters themselves have to
    // bring the parts to their new places.
    window.ArrangeParts();
    for (const Case& c : cases) {
        window.SetShowRuler(c.Ruler);
        window.SetBevelInner(c.Inner);
        window.SetBevelOuter(c.Outer);
        EXPECT_EQ(viewRect(window), c.View) << c.Name;
        EXPECT_EQ(window.HorzScrollBar()->geometry(), c.HBar) << c.Name;
        EXPECT_EQ(window.VertScrollBar()->geometry(), c.VBar) << c.Name;
    }
    // The horizontal ruler of the defaults covers rows 2 to 23 above the view.
    EXPECT_EQ(window.HRulerRect().Top, 2);
    EXPECT_EQ(window.HRulerRect().Bottom, 23);
    // Left and Right match the view's own columns, with Right one past the last: 26 + 455 = 481.
    EXPECT_EQ(window.HRulerRect().Left, 26);
    EXPECT_EQ(window.HRulerRect().Right, 26 + 455);

    window.SetShowScrollBars(false);
    EXPECT_EQ(viewRect(window), QRect(26, 26, 455, 355)) << "hidden bars keep their space";
    // The window is not shown in this test, so isVisible would be false in any case; isVisibleTo
    // asks whether the bar would appear together with the window.
    EXPECT_FALSE(window.HorzScrollBar()->isVisibleTo(&window));
}

// The bar counts in pixels of the printable area: Max is its width, the page is the view's width,
// and the small and large changes come out as a tenth and a half of the page.
TEST_F(LayoutWindowTest, ScrollBarsFollowThePrintableArea)
{
    viewWithPrintWidth(1000);
    TScrollBar95* bar = window.HorzScrollBar();
    EXPECT_EQ(window.Layout()->PrintRect().Width(), 1000);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->Max(), 1000);
    EXPECT_EQ(bar->PageSize(), 400);
    EXPECT_EQ(bar->SmallChange(), 40);
    EXPECT_EQ(bar->LargeChange(), 200);
    // The highest position is Max - PageSize + 1, so 5000 is cut to 1000 - 400 + 1 = 601. Negative
    // positions are cut to 0.
    bar->SetPosition(5000);
    EXPECT_EQ(bar->Position(), 601);
    bar->SetPosition(-3);
    EXPECT_EQ(bar->Position(), 0);

    bar->SetPosition(300);
    // 250 mm at zoom 120 are narrower than the 400 pixel view, so there is nothing to scroll: the
    // bar is disabled and its position falls back from 300 to 0.
    window.SetZoom(120); // 300 pixels
    EXPECT_EQ(window.Layout()->PrintRect().Width(), 300);
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(bar->Position(), 0);
}

TEST_F(LayoutWindowTest, ThumbDragMovesTheViewOnlyAtItsEnd)
{
    viewWithPrintWidth(1000);
    // With this off, the view keeps its offset during the drag and takes the bar's position at
    // release.
    window.SetUpdateRuler(false);
    std::vector<TScrollCode> codes;
    window.OnHorzScroll = [&](QObject* sender, TScrollCode code, int&) {
        EXPECT_EQ(sender, window.HorzScrollBar());
        codes.push_back(code);
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TScrollBar95* bar = window.HorzScrollBar();
    // The thumb's place is asked of the style. Range, value and page step must match the bar's,
    // since the thumb's length and position are computed from them.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    ASSERT_TRUE(thumb.isValid());
    // Pressing on the thumb's centre grabs it; a press beside it would page the bar instead.
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
    for (int dx = 10; dx <= 60; dx += 10) {
        // A move changes no button, hence NoButton, but the left button is given as held so that
        // the bar takes the move as a drag. sendEvent delivers at once, so the codes are recorded
        // by the time it returns.
        QMouseEvent move(QEvent::MouseMove, QPointF(thumb.center() + QPoint(dx, 0)),
                         bar->mapToGlobal(QPointF(thumb.center() + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    }
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(window.Layout()->OffsetH(), 0) << "the view stays while the thumb moves";
    const size_t tracks = size_t(std::count(codes.begin(), codes.end(), scTrack));
    EXPECT_GE(tracks, 3u) << "every step is reported";
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb.center() + QPoint(60, 0));
    // The release reports the end of the scroll, and at that point the view catches up with the
    // bar.
    EXPECT_EQ(codes.back(), scEndScroll);
    EXPECT_EQ(window.Layout()->OffsetH(), bar->Position());
}

TEST_F(LayoutWindowTest, WheelWithShiftScrollsHorizontallyAtOnce)
{
    viewWithPrintWidth(1000); // 1084 pixels high too: both bars enabled
    TScrollBar95* h = window.HorzScrollBar();
    TScrollBar95* v = window.VertScrollBar();
    ASSERT_TRUE(h->isEnabled());
    ASSERT_TRUE(v->isEnabled());
    std::vector<TScrollCode> codes;
    window.OnHorzScroll = [&](QObject*, TScrollCode code, int&) { codes.push_back(code); };
    // Shift picks the horizontal bar, and one wheel step moves it by SmallChange. Unlike the thumb
    // drag, the step closes with scEndScroll straight away, so the view's offset follows within
    // the call.
    window.MouseWheelDown(ssShift, QPoint(10, 10));
    EXPECT_EQ(h->Position(), h->SmallChange());
    EXPECT_EQ(window.Layout()->OffsetH(), h->SmallChange());
    EXPECT_EQ(v->Position(), 0);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), scEndScroll);
    // Without Shift the same call moves the vertical bar.
    window.MouseWheelDown(TShiftState(), QPoint(10, 10));
    EXPECT_EQ(v->Position(), v->SmallChange());
    EXPECT_EQ(window.Layout()->OffsetV(), v->SmallChange());
    window.MouseWheelUp(ssShift, QPoint(10, 10));
    EXPECT_EQ(h->Position(), 0);
}

TEST_F(LayoutWindowTest, MarkersAndReportedPositions)
{
    window.SetPrintScale(10);
    window.SetUserSize(100, 150, 0, 0);
    window.show();
    window.ArrangeParts();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TPreview* view = window.Layout();
    // PrintWidth is in millimetres while mouse positions come in tenths at print scale 10: 150 mm
    // make a limit of 1500.
    const int limitX = view->PrintWidth() * 10;
    // Sheet position to window pixel of the view (zoom 100, not scrolled).
    const QPoint inside(view->SheetRect().Left + 50, view->SheetRect().Top + 20);
    QTest::mouseMove(view, inside);
    // INT_MAX stands for a marker that is not shown.
    EXPECT_NE(window.MarkerX(), INT_MAX);

    // The last unit of the printable width still shows the markers; beyond it they go.
    int seen = 0;
    window.OnLayoutMouseMove = [&](QObject*, TShiftState, int x, int) { seen = x; };
    // Six pixels straddle the sheet's right edge, three before it and three from it on. Comparing
    // two truth values checks both directions: markers shown up to the limit and gone past it.
    for (int px = view->SheetRect().Right - 3; px < view->SheetRect().Right + 3; ++px) {
        QTest::mouseMove(view, QPoint(px, inside.y()));
        const int x = view->MouseXToMM(px);
        EXPECT_EQ(seen, x);
        EXPECT_EQ(window.MarkerX() != INT_MAX, x <= limitX) << x;
    }

    // The origin shifts reported positions by whole millimetres.
    window.SetOriginX(5);
    int down = 0;
    // The mouse handler gets the window as sender, not the view that was clicked.
    window.OnLayoutMouseDown = [&](QObject* sender, Qt::MouseButton, TShiftState, int x, int) {
        EXPECT_EQ(sender, &window);
        down = x;
    };
    // At this scale a pixel spans about 3 units: the first pixel at or past sheet X 120 is pressed.
    int pressAt = 0;
    while (view->MouseXToMM(pressAt) < 120)
        ++pressAt;
    const int sheetX = view->MouseXToMM(pressAt);
    // Makes sure the chosen pixel lies close to the target, at 120 to 124 units.
    ASSERT_LE(sheetX, 124);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(pressAt, inside.y()));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(pressAt, inside.y()));
    // An origin of 5 mm is 50 units at print scale 10, so a press at sheet X 120 is reported as
    // 70.
    EXPECT_EQ(down, sheetX - 50);
}

TEST_F(LayoutWindowTest, RulerLabelsEverySecondCentimetreWhenOneIsTooNarrow)
{
    // A 420 × 297 mm sheet: find the zoom at which 10 mm are narrower than "000" but 20 mm are not.
    window.ArrangeParts();
    window.SetUserSize(297, 420, 0, 0);
    // The width depends on the font of the machine, so the zoom is searched for instead of being
    // fixed.
    const int w3 = QFontMetrics(window.RulerFont()).horizontalAdvance(QStringLiteral("000"));
    // 50 is the lowest zoom the window takes, so the search starts there.
    int zoom = 50;
    for (; zoom < 2000; ++zoom) {
        window.SetZoom(zoom);
        // Differences of two positions cancel the sheet's own offset: 10 to 20 spans one
        // centimetre, 10 to 30 spans two.
        if (window.SheetXToPixel(20) - window.SheetXToPixel(10) < w3
            && window.SheetXToPixel(30) - window.SheetXToPixel(10) >= w3)
            break;
    }
    // Reaching 2000 means that no zoom met both conditions, and the label checks would then prove
    // nothing.
    ASSERT_LT(zoom, 2000);
    EXPECT_EQ(window.HRulerScale().Label, 20);
    const auto labels = window.HRulerLabels();
    ASSERT_FALSE(labels.isEmpty());
    // A label may begin up to 5 pixels left of the ruler but must end within its right edge.
    const TRect clip{window.HRulerRect().Left - 5, window.HRulerRect().Top, window.HRulerRect().Right,
                     window.HRulerRect().Bottom};
    // The texts count centimetres, so a label step of 20 mm reads 0, 2, 4 and so on, starting at
    // 0.
    int expected = 0;
    for (const auto& [r, text] : labels) {
        EXPECT_EQ(text.toInt() % 2, 0) << text.toStdString();
        EXPECT_GE(r.left(), clip.Left);
        EXPECT_LE(r.left() + r.width(), clip.Right);
        EXPECT_EQ(text.toInt(), expected) << "labels in order, none skipped inside the ruler";
        expected += 2;
    }
}

// The lower limit of 50 must reach the view as well as the frame; otherwise the two would work at
// different zooms. 250 passes unchanged.
TEST_F(LayoutWindowTest, ZoomBelowFiftyReadsFiftyInFrameAndView)
{
    window.SetZoom(40);
    EXPECT_EQ(window.Zoom(), 50);
    EXPECT_EQ(window.Layout()->Zoom(), 50);
    window.SetZoom(250);
    EXPECT_EQ(window.Layout()->Zoom(), 250);
}

TEST_F(LayoutWindowTest, PictureAtZoom100And250)
{
    window.SetPrintScale(10);
    window.SetUserSize(148, 210, 0, 0);
    window.SetUnitText(QStringLiteral("cm"));
    window.resize(520, 380);
    window.OnPaint = [&](QObject*) {
        // A stand-in for the layout: a frame around the sheet's first 5 cm.
        TLayoutCanvas c = window.LayoutCanvas();
        QPainter p(c.Image);
        p.setTransform(c.Map);
        // A pen of width 0 draws one pixel wide at any zoom. At print scale 10 the 500 units below
        // are 50 mm.
        p.setPen(QPen(Qt::blue, 0));
        p.drawRect(QRectF(0, 0, 500, 500));
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Twice the window's width of 520, so that the grabs at both zooms fit side by side.
    QImage picture(1040, 380, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.drawImage(0, 0, window.grab().toImage());
    window.SetZoom(250);
    window.HorzScrollBar()->SetPosition(100);
    window.MouseWheelDown(ssShift, QPoint());
    p.drawImage(520, 0, window.grab().toImage());
    p.end();
    fwktest::savePng(picture, QStringLiteral("layout-window.png"));
    // The bevel's light and dark colours stand on the frame's edges.
    const QImage frame = window.grab().toImage();
    // Columns 0 and 519 are the first and last of the 520 pixel frame. The fixture leaves the
    // default raised outer bevel, which is light at the left and dark at the right.
    EXPECT_EQ(frame.pixel(0, 100), window.palette().color(QPalette::Light).rgb());
    EXPECT_EQ(frame.pixel(519, 100), window.palette().color(QPalette::Dark).rgb());
}
