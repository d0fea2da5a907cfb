// Tests of the scrolling paint box and the zoomable edit box: content size, zoom, mouse units, layers.
#include "fills/editbox/gpeditbox.h"

#include "tests/common/test_support.h"

#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An edit box shown offscreen at a known size, with counters on its events.
struct EditBoxFixture : ::testing::Test {
    TGPEditBox box;
    // The counters are connected only after the box is on screen, so events from showing it do not
    // count and each test starts at zero.
    int bkGrdCalls = 0;
    int objsCalls = 0;
    int workCalls = 0;
    QList<float> zoomings;

    void SetUp() override
    {
        box.resize(300, 200);
        box.show();
        // A failure here is fatal in SetUp, so the test body does not run with a box that has no
        // valid client size.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        QObject::connect(&box, &TGPEditBox::OnPaintBkGrd, [this](auto...) { ++bkGrdCalls; });
        QObject::connect(&box, &TGPEditBox::OnPaintObjs, [this](auto...) { ++objsCalls; });
        QObject::connect(&box, &TGPEditBox::OnPaintWork, [this](auto...) { ++workCalls; });
        QObject::connect(&box, &TGPEditBox::OnZooming, [this](TGPEditBox*, float scale) { zoomings << scale; });
    }

    // The viewport is smaller than the box by frame and scroll bars, so expectations are computed
    // from it and not from 300 by 200.
    int clientWidth() const { return box.viewport()->width(); }
    int clientHeight() const { return box.viewport()->height(); }
    // Grabs the whole paint box, including parts scrolled out of view, so pixel positions are
    // content positions.
    QImage shownContent() { return box.PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Drops the alpha byte, so colours can be compared with plain 0xRRGGBB numbers.
QRgb rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST_F(EditBoxFixture, ZoomScalesTheContentAndFiresOnlyOnChange)
{
    // The counters run from here on. The totals of one at the end thus also show that setting the
    // size fires no paint event, only the change of zoom does.
    box.SetScrollWidth(400);
    box.SetScrollHeight(300);
    box.SetZoom(100);
    EXPECT_TRUE(zoomings.isEmpty());

    box.SetZoom(150);
    ASSERT_EQ(zoomings.size(), 1);
    EXPECT_FLOAT_EQ(zoomings[0], 1.5f);
    EXPECT_FLOAT_EQ(box.Scale(), 1.5f);
    EXPECT_EQ(box.Zoom(), 150);
    // The scroll size is in zoomed pixels, 400 * 1.5 = 600 and 300 * 1.5 = 450, while OutRect
    // stays in unzoomed units.
    EXPECT_EQ(box.ScrollWidth(), 600);
    EXPECT_EQ(box.ScrollHeight(), 450);
    EXPECT_EQ(box.OutRect(), Rect(0, 0, 400, 300));
    EXPECT_EQ(box.ObjectLayer().size(), QSize(600, 450));
    // The zoom repaints every layer once.
    EXPECT_EQ(objsCalls, 1);
    EXPECT_EQ(workCalls, 1);
}

// The setter takes unzoomed units, but ScrollWidth answers zoomed ones. At 200 % a width of 200
// reads as 400; setting 400 must not be taken for no change and has to give 800.
TEST_F(EditBoxFixture, UnzoomedValueEqualToTheZoomedWidthStillChangesTheContent)
{
    box.SetAutoSize(true);
    box.SetScrollWidth(200);
    box.SetZoom(200);
    ASSERT_EQ(box.ScrollWidth(), 400);
    box.SetScrollWidth(400);
    EXPECT_EQ(box.ScrollWidth(), 800);
    EXPECT_EQ(box.OutRect().Width(), 400);
    // Back at 100 % the width is the unzoomed value last set, not a rounded or older one.
    box.SetZoom(100);
    EXPECT_EQ(box.ScrollWidth(), 400);
}

// The events are sent to the paint box in zoomed pixels, and the box reports them divided by 1.5:
// (150, 75) becomes (100, 50), (30, 45) becomes (20, 30) and (3, 3) becomes (2, 2).
TEST_F(EditBoxFixture, MouseEventsArriveInUnzoomedUnits)
{
    box.SetScrollWidth(400);
    box.SetScrollHeight(300);
    box.SetZoom(150);
    QList<QPoint> downs, moves, ups;
    QObject::connect(&box, &TOrvScrollingPaintBox::OnMouseDown,
                     [&](auto*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { downs << QPoint(x, y); });
    QObject::connect(&box, &TOrvScrollingPaintBox::OnMouseMove,
                     [&](auto*, Qt::KeyboardModifiers, int x, int y) { moves << QPoint(x, y); });
    QObject::connect(&box, &TOrvScrollingPaintBox::OnMouseUp,
                     [&](auto*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { ups << QPoint(x, y); });

    QTest::mousePress(box.PaintBox(), Qt::LeftButton, {}, QPoint(150, 75));
    QTest::mouseMove(box.PaintBox(), QPoint(30, 45));
    QTest::mouseRelease(box.PaintBox(), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0], QPoint(100, 50));
    // Only the last move is compared, since the number of move events is not fixed.
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last(), QPoint(20, 30));
    ASSERT_EQ(ups.size(), 1);
    EXPECT_EQ(ups[0], QPoint(2, 2));
}

TEST_F(EditBoxFixture, ContentSizeFollowsAutoSize)
{
    TOrvScrollingPaintBox& plain = box;
    // The qualified call runs the setter of the base class, even where the edit box has its own.
    plain.TOrvScrollingPaintBox::SetScrollWidth(10);
    plain.TOrvScrollingPaintBox::SetScrollHeight(10);
    // Without AutoSize the content is at least as large as the client area, so the 10 is raised to
    // it.
    EXPECT_EQ(box.ScrollWidth(), clientWidth());
    EXPECT_EQ(box.ScrollHeight(), clientHeight());
    box.SetScrollSize(5, 5);
    EXPECT_EQ(box.ScrollWidth(), clientWidth());

    // With AutoSize the content may be smaller than the client area and takes exactly the size
    // set.
    box.SetAutoSize(true);
    box.SetScrollSize(40, 30);
    EXPECT_EQ(box.ScrollWidth(), 40);
    EXPECT_EQ(box.ScrollHeight(), 30);
    plain.TOrvScrollingPaintBox::SetScrollWidth(10);
    EXPECT_EQ(box.ScrollWidth(), 10);

    // The free space beside and below the small content shows the box's colour.
    const QColor boxColor = box.palette().color(QPalette::Window);
    const QImage client = box.viewport()->grab().toImage();
    // The content is now 10 by 30. The three points lie right of it, below it and in the far
    // corner, each two pixels from the edge of the client area.
    EXPECT_EQ(client.pixelColor(clientWidth() - 2, 5).rgb(), boxColor.rgb());
    EXPECT_EQ(client.pixelColor(5, clientHeight() - 2).rgb(), boxColor.rgb());
    EXPECT_EQ(client.pixelColor(clientWidth() - 2, clientHeight() - 2).rgb(), boxColor.rgb());
}

TEST_F(EditBoxFixture, ResizingGrowsTheContentButNeverShrinksIt)
{
    box.resize(500, 400);
    // Delivers the pending resize, so that the sizes read next are the new ones.
    QCoreApplication::processEvents();
    EXPECT_GE(box.ScrollWidth(), clientWidth());
    EXPECT_GE(box.ScrollHeight(), clientHeight());
    const QSize grown(box.ScrollWidth(), box.ScrollHeight());
    // The layers must grow with the content, or painting would miss the new strip.
    EXPECT_EQ(box.WorkLayer().size(), grown);
    EXPECT_EQ(box.Composition().size(), grown);

    box.resize(150, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(QSize(box.ScrollWidth(), box.ScrollHeight()), grown);
}

TEST_F(EditBoxFixture, RepaintsCallOnlyTheirLayersEvents)
{
    // Without a background in use the call fires nothing.
    box.RepaintBkGrd();
    EXPECT_EQ(bkGrdCalls + objsCalls + workCalls, 0);

    box.RepaintWork();
    EXPECT_EQ(workCalls, 1);
    EXPECT_EQ(objsCalls, 0);

    // Repainting the objects repaints the work layer too, so its count goes from 1 to 2.
    // Repainting the work layer alone left the objects untouched.
    box.RepaintObjs();
    EXPECT_EQ(objsCalls, 1);
    EXPECT_EQ(workCalls, 2);

    box.SetUseBackground(true);
    box.RepaintBkGrd();
    EXPECT_EQ(bkGrdCalls, 1);
    // Adds exactly one call per layer. The totals also show that RepaintBkGrd called neither of
    // the other two events.
    box.RepaintAll();
    EXPECT_EQ(bkGrdCalls, 2);
    EXPECT_EQ(objsCalls, 2);
    EXPECT_EQ(workCalls, 3);
}

TEST_F(EditBoxFixture, BackgroundExistsOnlyWhileUsedAndFollowsTheSize)
{
    // The image is null until the background is switched on, and null again once it is switched
    // off.
    EXPECT_TRUE(box.Background().isNull());
    box.SetUseBackground(true);
    EXPECT_EQ(box.Background().size(), box.ObjectLayer().size());
    box.SetAutoSize(true);
    box.SetScrollSize(640, 480);
    // The layers are laid over each other pixel by pixel, so all four have to share one size.
    for (const QImage* layer : {&box.Background(), &box.ObjectLayer(), &box.WorkLayer(), &box.Composition()})
        EXPECT_EQ(layer->size(), QSize(640, 480));
    box.SetUseBackground(false);
    EXPECT_TRUE(box.Background().isNull());
}

TEST_F(EditBoxFixture, MakeVisibleScrollsOnlyForPointsOfTheContent)
{
    box.SetScrollWidth(1000);
    box.SetScrollHeight(1000);
    QScrollBar* h = box.horizontalScrollBar();
    QScrollBar* v = box.verticalScrollBar();

    // X lies outside the content of 1000, so neither direction scrolls, although Y alone would be
    // valid.
    box.MakeVisible(1200, 500);
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);

    // Scrolls just far enough: a point beyond the right or lower edge ends up at that edge, one
    // before the left or upper edge becomes the new origin.
    box.MakeVisible(600, 700);
    EXPECT_EQ(h->value(), 600 - clientWidth());
    EXPECT_EQ(v->value(), 700 - clientHeight());
    box.MakeVisible(10, 20);
    EXPECT_EQ(h->value(), 10);
    EXPECT_EQ(v->value(), 20);
    EXPECT_EQ(box.VisibleRect(), Rect(10, 20, 10 + clientWidth(), 20 + clientHeight()));
    EXPECT_EQ(box.ScrollRect(), Rect(0, 0, 1000, 1000));
}

// The margins are 8 across and 6 down. A rectangle ending at (520, 620) therefore scrolls until
// 528 and 626 are at the client's far edges.
TEST_F(EditBoxFixture, MakeVisibleRectKeepsMarginsAndTheLeftPartOfAWideRectangle)
{
    box.SetScrollWidth(1000);
    box.SetScrollHeight(1000);
    box.SetScrollBarMargins(8, 6);
    QScrollBar* h = box.horizontalScrollBar();
    QScrollBar* v = box.verticalScrollBar();

    box.MakeVisible(Rect(500, 600, 520, 620));
    EXPECT_EQ(h->value(), 528 - clientWidth());
    EXPECT_EQ(v->value(), 626 - clientHeight());

    h->setValue(0);
    // The rectangle is three times as wide as the client area and cannot fit. Its left side wins,
    // at 400 - 8 = 392.
    box.MakeVisible(Rect(400, 600, 400 + 3 * clientWidth(), 620));
    EXPECT_EQ(h->value(), 392);

    // Coming from the other side, the margin goes before the rectangle: 100 - 8 = 92 and 100 - 6 =
    // 94.
    box.MakeVisible(Rect(100, 100, 120, 120));
    EXPECT_EQ(h->value(), 92);
    EXPECT_EQ(v->value(), 94);
}

// The handlers divide the content into four quarters. Objects are blue on the left and white on
// the right, the work layer is white above and black below, so each quarter shows one combination.
TEST_F(EditBoxFixture, WorkLayerInvertsWhereWhiteAndObjectsShowTheBackgroundWhereWhite)
{
    box.SetAutoSize(true);
    box.SetScrollSize(100, 100);
    box.SetUseBackground(true);
    QObject::connect(&box, &TGPEditBox::OnPaintBkGrd, [](TGPEditBox*, QPainter& canvas, const TRect& out, float) {
        canvas.fillRect(out.toQRect(), QColor(200, 40, 40));
    });
    QObject::connect(&box, &TGPEditBox::OnPaintObjs, [](TGPEditBox*, QPainter& canvas, const TRect& out, float) {
        canvas.fillRect(out.toQRect(), Qt::white);
        canvas.fillRect(QRect(0, 0, 50, 100), QColor(0, 0, 160));
    });
    QObject::connect(&box, &TGPEditBox::OnPaintWork, [](TGPEditBox*, QPainter& canvas, const TRect& out, float) {
        canvas.fillRect(out.toQRect(), Qt::black);
        canvas.fillRect(QRect(0, 0, 100, 50), Qt::white);
    });
    box.RepaintAll();
    const QImage shown = shownContent();

    EXPECT_EQ(rgb(shown, 75, 75), 0xC82828u) << "white object pixel shows the background";
    EXPECT_EQ(rgb(shown, 25, 75), 0x0000A0u) << "black work pixel leaves the objects alone";
    // The background (200, 40, 40) inverts to (55, 215, 215), and the blue (0, 0, 160) of the next
    // check to (255, 255, 95).
    EXPECT_EQ(rgb(shown, 75, 25), 0x37D7D7u) << "white work pixel inverts the background";
    EXPECT_EQ(rgb(shown, 25, 25), 0xFFFF5Fu) << "white work pixel inverts the objects";
    // Inverting must touch the colours only; the composition stays opaque.
    EXPECT_EQ(qAlpha(box.Composition().pixel(25, 25)), 255);
}

TEST_F(EditBoxFixture, WithoutBackgroundEveryPaintShowsTheCurrentWorkLayerOnce)
{
    box.SetAutoSize(true);
    box.SetScrollSize(60, 60);
    QObject::connect(&box, &TGPEditBox::OnPaintObjs, [](TGPEditBox*, QPainter& canvas, const TRect& out, float) {
        canvas.fillRect(out.toQRect(), Qt::white);
        canvas.fillRect(QRect(0, 0, 20, 60), Qt::black);
    });
    QObject::connect(&box, &TGPEditBox::OnPaintWork, [](TGPEditBox*, QPainter& canvas, const TRect& out, float) {
        canvas.fillRect(out.toQRect(), Qt::black);
        canvas.fillRect(QRect(10, 10, 40, 10), Qt::white);
    });
    box.RepaintAll();
    const QImage first = shownContent();
    // A second inversion on top of the first would cancel it. Equal pictures show that every paint
    // starts again from the layers.
    const QImage second = shownContent();
    EXPECT_EQ(first, second);
    EXPECT_EQ(rgb(second, 40, 15), 0x000000u) << "white objects area inverted once";
    EXPECT_EQ(rgb(second, 15, 15), 0xFFFFFFu) << "black object inverted once";
    // This point is outside the white work rectangle, so the white of the objects stays as it is.
    EXPECT_EQ(rgb(second, 40, 40), 0xFFFFFFu);
}

TEST_F(EditBoxFixture, PictureOfAFrameAtZoom150)
{
    box.SetScrollWidth(240);
    box.SetScrollHeight(160);
    box.SetUseBackground(true);
    // The canvas comes in layer pixels and the rectangle in unzoomed units, so each handler scales
    // the canvas itself. A grid step of 20 becomes 30 pixels at 150 %.
    QObject::connect(&box, &TGPEditBox::OnPaintBkGrd, [](TGPEditBox*, QPainter& canvas, const TRect& out, float scale) {
        canvas.scale(scale, scale);
        canvas.fillRect(out.toQRect(), QColor(235, 240, 250));
        canvas.setPen(QColor(190, 200, 225));
        for (int x = 0; x < out.Right; x += 20)
            canvas.drawLine(x, 0, x, out.Bottom);
        for (int y = 0; y < out.Bottom; y += 20)
            canvas.drawLine(0, y, out.Right, y);
    });
    QObject::connect(&box, &TGPEditBox::OnPaintObjs, [](TGPEditBox*, QPainter& canvas, const TRect& out, float scale) {
        // Filled before scaling, because the device size is already in pixels.
        canvas.fillRect(QRect(0, 0, canvas.device()->width(), canvas.device()->height()), Qt::white);
        canvas.scale(scale, scale);
        canvas.setRenderHint(QPainter::Antialiasing);
        canvas.setPen(QPen(QColor(30, 60, 140), 2));
        canvas.setBrush(QColor(250, 190, 60));
        canvas.drawEllipse(QRectF(40, 30, 120, 90));
    });
    QObject::connect(&box, &TGPEditBox::OnPaintWork, [](TGPEditBox*, QPainter& canvas, const TRect& out, float scale) {
        canvas.fillRect(QRect(0, 0, canvas.device()->width(), canvas.device()->height()), Qt::black);
        canvas.scale(scale, scale);
        // Dividing by the scale keeps the line one pixel wide at every zoom. The handles work the
        // same way: 6 / 1.5 = 4 units, which are 6 pixels again.
        canvas.setPen(QPen(Qt::white, 1 / scale, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(QRectF(40, 30, 120, 90));
        canvas.setBrush(Qt::white);
        const float handle = 6 / scale;
        // Three by three positions without the centre give the eight handles of the frame.
        for (double x : {40.0, 100.0, 160.0})
            for (double y : {30.0, 75.0, 120.0})
                if (x != 100.0 || y != 75.0)
                    canvas.drawRect(QRectF(x - handle / 2, y - handle / 2, handle, handle));
    });
    // The change of zoom repaints the layers by itself, so no RepaintAll is needed after
    // connecting the handlers.
    box.SetZoom(150);
    const QImage shown = shownContent();
    EXPECT_EQ(shown.size(), QSize(360, 240));
    fwktest::savePng(shown, QStringLiteral("editbox-layers.png"));
    // The corner handle at (40, 30), zoomed to (60, 45), inverts the background under it.
    EXPECT_NE(rgb(shown, 60, 45), rgb(box.Background(), 60, 45));
}
