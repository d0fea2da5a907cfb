// The outline editor on a real edit box offscreen, through its host: handles at two zooms, their cursors, the
// whole set's union, the inverting work layer, free rotation, new rectangles, popup menus opened by a right
// click, Shift through the application, and pictures of the editor.
#include "fills/editbox/gpeditbox.h"
#include "fills/editbox/outlineedithost.h"
#include "foundation/basics.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlineunit.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pixels are masked with 0xFFFFFF before they are compared with this, so it carries no alpha byte.
constexpr QRgb ObjectFill = 0xC8D7EB;

// Compares origin and size, not the far corner. A difference equal to the tolerance still passes.
bool sameRect(const TGPRectF& a, const TGPRectF& b, float tolerance = 1e-3f)
{
    return std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance
           && std::abs(a.Width - b.Width) <= tolerance && std::abs(a.Height - b.Height) <= tolerance;
}

// Two rectangles, A (40, 40)-(160, 140) and B (200, 60)-(280, 120), edited in a box through the host.
struct OutlineEditBox : ::testing::Test {
    // The host is built on pointers to the box and the set. It is declared after them, so it is
    // destroyed before them even without the reset in TearDown.
    TGPEditBox box;
    TGPExtPolygons set;
    std::unique_ptr<TOutlineEditHost> host;

    // The content of 320 x 220 holds both rectangles and at 150 % comes to 480 x 330, still less
    // than the box. That matters because pixel() adds no scroll offset. If the window is not
    // exposed the test body is skipped, but TearDown still runs, with host null.
    void SetUp() override
    {
        ClearOutlineBuffers();
        resetOutline();
        box.resize(520, 360);
        box.SetScrollWidth(320);
        box.SetScrollHeight(220);
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        host = std::make_unique<TOutlineEditHost>(&box, &set);
    }
    // The popup menus are reached through free functions and not owned by the fixture, so one left
    // open by a failed assertion would stay visible for the next test. The host goes while the box
    // and the set still exist.
    void TearDown() override
    {
        for (QMenu* menu : {PartPopupMenu(), PolygonPopupMenu()})
            menu->hide();
        host.reset();
        ClearOutlineBuffers();
    }

    // Also called after each zoom change in the looped tests, so the second pass starts from the
    // same geometry with no current polygon and its expected numbers hold at both zooms.
    void resetOutline()
    {
        set.Clear();
        set.Add(TGPRectF(40, 40, 120, 100));
        set.Add(TGPRectF(200, 60, 80, 60));
        set.SetCurrent(nullptr);
        box.RepaintAll();
    }
    TGPExtPolygon& a() { return *set.Polygon(0); }
    TGPExtPolygon& b() { return *set.Polygon(1); }

    // The content pixel the box reads back as the outline point (x, y).
    QPoint pixel(int x, int y)
    {
        // Tries the pixels around u * scale and takes the first that rounds back to u. At 150 %, u
        // = 25 gives 37.5; the search starts at 35, and 37 / 1.5 = 24.67 rounds to 25, so 37 is
        // returned. Without this a gesture could land one outline unit off its target.
        auto find = [this](int u) {
            const double scale = box.Scale();
            for (int p = int(u * scale) - 2; p <= int(u * scale) + 2; ++p)
                if (RoundInt(p / scale) == u)
                    return p;
            // Records the failure but lets the test go on with pixel 0, so later expectations in
            // the same test may fail as a consequence.
            ADD_FAILURE() << "no pixel for " << u;
            return 0;
        };
        return QPoint(find(x), find(y));
    }
    // Takes outline coordinates and delivers the event synchronously, so its effects can be
    // checked as soon as this returns. The global position has to match the local one, since the
    // menu test compares the popup's place with it.
    void send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers keys = {})
    {
        const QPoint at = pixel(x, y);
        QMouseEvent event(type, QPointF(at), QPointF(box.PaintBox()->mapToGlobal(at)), button, buttons, keys);
        QApplication::sendEvent(box.PaintBox(), &event);
    }
    void hover(int x, int y, Qt::KeyboardModifiers keys = {}) { send(QEvent::MouseMove, x, y, Qt::NoButton, {}, keys); }
    void press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, x, y, button, button);
    }
    // As Qt reports moves: no button caused the event, while the held one stands in the button
    // set. A release is the reverse, naming its button and leaving the set empty.
    void drag(int x, int y) { send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton); }
    void release(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, x, y, button, {});
    }
    // Moves to the point first, as a real pointer would, so the press does not arrive at a place
    // the editor has not yet seen. On a polygon's edge, repeated clicks step from the whole set to
    // one polygon and then to its parts.
    void click(int x, int y)
    {
        hover(x, y);
        press(x, y);
        release(x, y);
    }
    // A handle gesture from its rectangle's centre by (dx, dy).
    void dragHandle(const TGPRectF& handle, int dx, int dy)
    {
        // The centre is fixed before the first event, because the handle moves with the outline
        // during the drag. The gesture goes through a halfway point in whole units: (10, 5) passes
        // (5, 2) before it ends at (10, 5).
        const int x = int(std::lround(handle.X + handle.Width / 2)), y = int(std::lround(handle.Y + handle.Height / 2));
        hover(x, y);
        press(x, y);
        drag(x + dx / 2, y + dy / 2);
        drag(x + dx, y + dy);
        release(x + dx, y + dy);
    }
    int cursorOver(const TGPRectF& handle)
    {
        hover(int(std::lround(handle.X + handle.Width / 2)), int(std::lround(handle.Y + handle.Height / 2)));
        return box.CursorId();
    }
    // Renders the paint box as the user sees it, with the layers combined, whereas WorkLayer() and
    // ObjectLayer() give one layer alone.
    QImage shown() { return box.PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRgb shownAt(int px, int py) { return shown().pixel(px, py) & 0xFFFFFF; }
    // The box with an open menu drawn where it pops up.
    QImage shownWithMenu(QMenu* menu, QImage picture = QImage())
    {
        // A menu is a window of its own, so grabbing the paint box does not include it and it has
        // to be painted in. The image grows where the menu reaches past the right or bottom edge,
        // and the uncovered rest stays light grey.
        if (picture.isNull())
            picture = shown();
        const QPixmap grabbed = menu->grab();
        const QPoint at = box.PaintBox()->mapFromGlobal(menu->pos());
        const QRect needed = picture.rect().united(QRect(at, grabbed.size()));
        QImage larger(needed.size(), QImage::Format_RGB32);
        larger.fill(Qt::lightGray);
        QPainter painter(&larger);
        painter.drawImage(0, 0, picture);
        painter.drawPixmap(at, grabbed);
        return larger;
    }
};

// Indexed like Anchors() and AllAnchors(): 0 moves, 1 is the top-left corner, 6 the opposite
// corner and 8 the right edge. Opposite corners share a diagonal cursor, so 1 pairs with 6 and 3
// with 4.
const int HandleCursors[9] = {CR_EPMOVE,  CR_EPSIZENWSO, CR_EPSIZEV, CR_EPSIZENOSW, CR_EPSIZENOSW,
                              CR_EPSIZEV, CR_EPSIZENWSO, CR_EPSIZEH, CR_EPSIZEH};

// Drops the alpha byte, which the complement would otherwise fill with stray bits. ObjectFill
// 0xC8D7EB becomes 0x372814.
QRgb inverted(QRgb c)
{
    return ~c & 0xFFFFFF;
}

bool nearColour(QRgb a, QRgb b, int tolerance = 6)
{
    return fwktest::nearRgb(a, b, tolerance);
}

} // namespace

TEST_F(OutlineEditBox, PolygonHandlesMoveAndSizeAtBothZooms)
{
    for (const int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        box.SetZoom(zoom);
        resetOutline();
        // The first click on A's top edge selects the whole set, the second A alone.
        click(100, 40);
        click(100, 40);
        ASSERT_EQ(set.SelMode(), esmSelOne);
        ASSERT_EQ(set.Current(), &a());

        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(cursorOver(a().Anchors()[size_t(i)]), HandleCursors[i]) << "handle " << i;
        // Both rectangles end at y = 140 or above, so this point is clear of the outlines and
        // their handles.
        hover(100, 300);
        EXPECT_EQ(box.CursorId(), crOutlineDefault);

        dragHandle(a().Anchors()[0], 10, 5);
        EXPECT_TRUE(sameRect(a().Bounds(), TGPRectF(50, 45, 120, 100)));
        // The right edge handle takes only the horizontal part: the width goes from 120 to 140 and
        // the 7 downwards is ignored.
        dragHandle(a().Anchors()[8], 20, 7);
        EXPECT_TRUE(sameRect(a().Bounds(), TGPRectF(50, 45, 140, 100)));
        // A corner keeps the proportions.
        dragHandle(a().Anchors()[6], 14, 40);
        // The width decides: 140 + 14 = 154 is a factor of 1.1, so the height becomes 110 although
        // the pointer went down by 40.
        EXPECT_TRUE(sameRect(a().Bounds(), TGPRectF(50, 45, 154, 110)));
        EXPECT_TRUE(sameRect(b().Bounds(), TGPRectF(200, 60, 80, 60)));
        EXPECT_EQ(set.SelMode(), esmSelOne);
    }
}

TEST_F(OutlineEditBox, WholeSetHandlesActOnTheUnion)
{
    for (const int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        box.SetZoom(zoom);
        resetOutline();
        click(100, 40);
        ASSERT_EQ(set.SelMode(), esmSelAll);
        EXPECT_TRUE(sameRect(set.AllBounds(), TGPRectF(40, 40, 240, 100)));
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(cursorOver(set.AllAnchors()[size_t(i)]), HandleCursors[i]) << "handle " << i;

        dragHandle(set.AllAnchors()[0], 10, 5);
        EXPECT_TRUE(sameRect(a().Bounds(), TGPRectF(50, 45, 120, 100)));
        EXPECT_TRUE(sameRect(b().Bounds(), TGPRectF(210, 65, 80, 60)));
        // Widening the union by 10 % scales every polygon from the union's left edge.
        dragHandle(set.AllAnchors()[8], 24, 0);
        // The union starts at x = 50 and grows from 240 to 264, a factor of 1.1. A's width becomes
        // 132; B's left edge goes to 50 + 160 * 1.1 = 226 and its width to 88. Heights stay.
        EXPECT_TRUE(sameRect(a().Bounds(), TGPRectF(50, 45, 132, 100)));
        EXPECT_TRUE(sameRect(b().Bounds(), TGPRectF(226, 65, 88, 60)));
        EXPECT_EQ(set.SelMode(), esmSelAll);
    }
}

TEST_F(OutlineEditBox, WorkLayerInvertsWhatLiesUnder)
{
    box.SetZoom(150);
    click(100, 40);
    const QImage setHandles = shown();
    fwktest::savePng(setHandles, "outline-editor-set-handles.png");
    // The union's top-left handle is filled: white on the work layer, so the white paper shows black.
    const TGPRectF handle = set.AllAnchors()[1];
    // Handles are in outline units and the images in pixels, hence the factor 1.5 for this zoom.
    const QPoint inHandle(int((handle.X + handle.Width / 2) * 1.5f), int((handle.Y + handle.Height / 2) * 1.5f));
    EXPECT_EQ(box.WorkLayer().pixel(inHandle) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(setHandles.pixel(inHandle) & 0xFFFFFF, 0u);
    EXPECT_EQ(setHandles.pixel(15, 15) & 0xFFFFFF, 0xFFFFFFu);
    // This pixel is the outline point (100, 90), the middle of A, where no handle lies and the
    // fill shows unchanged.
    EXPECT_EQ(setHandles.pixel(150, 135) & 0xFFFFFF, ObjectFill);

    click(100, 40);
    ASSERT_EQ(set.SelMode(), esmSelOne);
    fwktest::savePng(shown(), "outline-editor-polygon-handles.png");

    // A selected part's start point: a filled square of side 5 on screen about (40, 40).
    click(100, 40);
    ASSERT_EQ(set.SelMode(), esmSelEdit);
    const QImage points = shown();
    fwktest::savePng(points, "outline-editor-part-points.png");
    // The square is centred on pixel 60 and spans 58 to 62. Its lower right lies over A's fill and
    // shows that inverted, its upper left lies over white paper and shows black, and pixel 64 is
    // already outside it.
    EXPECT_TRUE(nearColour(points.pixel(62, 62) & 0xFFFFFF, inverted(ObjectFill)));
    EXPECT_EQ(points.pixel(58, 58) & 0xFFFFFF, 0u);
    EXPECT_EQ(points.pixel(64, 64) & 0xFFFFFF, ObjectFill);
}

TEST_F(OutlineEditBox, PartWithCurvePointsPicture)
{
    box.SetZoom(150);
    // The parts are changed on the polygon directly and not by gestures, so the box has to be
    // repainted afterwards. Part 1 is A's right edge and part 3 its left one, whose new point lies
    // outside the rectangle at x = 25.
    a().ChangePartTo(1, pptBezier3, 1);
    a().MoveCtrlPointTo(1, 0, 190, 90, 1);
    a().ChangePartTo(3, pptCurve, 1);
    a().AddCurvePoint(25, 90, 3, 1);
    box.RepaintAll();
    click(100, 40);
    click(100, 40);
    click(25, 90);
    ASSERT_EQ(set.PartIdx(), 3);
    // Dragging the curve's point shows the bent figure in red on the work layer.
    hover(25, 90);
    EXPECT_EQ(box.CursorId(), CR_EPMOVEPOINT);
    press(25, 90);
    drag(15, 100);
    // Taken while the button is still down, because the red figure belongs to the running drag.
    const QImage dragged = shown();
    fwktest::savePng(dragged, "outline-editor-curve-point-drag.png");
    int reddish = 0;
    for (int y = 120; y < 170; ++y)
        for (int x = 10; x < 50; ++x)
            reddish += box.WorkLayer().pixel(x, y) == 0xFFFF0000;
    EXPECT_GT(reddish, 10);
    release(15, 100);
    // The cast holds because part 3 was turned into a curve above.
    EXPECT_LT(std::abs(static_cast<TGPPolyCurvePart*>(a().Part(3))->CtrlPoints()[1].X - 15), 1e-3f);
}

TEST_F(OutlineEditBox, FreeRotationShowsTheTurnedPreview)
{
    box.SetZoom(150);
    click(100, 40);
    click(100, 40);
    hover(100, 40);
    press(100, 40, Qt::RightButton);
    ASSERT_TRUE(PolygonPopupMenu()->isVisible());
    PolygonPopupMenu()->hide();
    // The entry is found by its caption and triggered directly, which works with the menu already
    // hidden. If the caption changes, nothing is triggered and the assertion on RotatePolygon
    // stops the test.
    for (QAction* action : PolygonPopupMenu()->actions())
        if (action->text() == "Freies Drehen")
            action->trigger();
    ASSERT_EQ(RotatePolygon, &a());

    hover(120, 100);
    EXPECT_EQ(box.CursorId(), CR_EPROTATE1);
    // The press is level with A's centre (100, 90) and to its right, and the drag ends straight
    // below the centre, which makes the quarter turn.
    press(159, 90);
    EXPECT_EQ(box.CursorId(), CR_EPROTATE2);
    drag(130, 130);
    drag(100, 150);
    const QImage preview = shown();
    fwktest::savePng(preview, "outline-editor-rotation-preview.png");
    // Turned by 90 degrees about (100, 90): the top edge of the preview runs along y = 30 (pixel row 45).
    int dashes = 0;
    for (int x = 75; x < 225; ++x)
        dashes += (box.WorkLayer().pixel(x, 45) & 0xFFFFFF) == 0xFFFFFF;
    // The line is dashed, so only part of the 150 pixels scanned is white.
    EXPECT_GT(dashes, 30);
    release(100, 150);
    // 120 x 100 turned about the fixed centre becomes 100 x 120, from (50, 30) to (150, 150). The
    // rotation mode outlives the release.
    EXPECT_TRUE(sameRect(a().Bounds(), TGPRectF(50, 30, 100, 120)));
    EXPECT_EQ(RotatePolygon, &a());
}

TEST_F(OutlineEditBox, RubberRectangleIsWhiteOnTheWorkLayer)
{
    box.SetZoom(150);
    set.SetNewObject(true);
    hover(180, 200);
    press(180, 200);
    // Dragged up and to the left, so the result must be normalised: the rectangle starts at (60,
    // 150), where the drag ends.
    drag(120, 180);
    drag(60, 150);
    const QImage rubber = shown();
    fwktest::savePng(rubber, "outline-editor-rubber-rectangle.png");
    // The top edge along y = 150: pixel rows 224 and 225.
    const QRgb work = box.WorkLayer().pixel(180, 225) & 0xFFFFFF;
    EXPECT_EQ(work, 0xFFFFFFu);
    EXPECT_EQ(rubber.pixel(180, 225) & 0xFFFFFF, 0u);
    // A point inside the rectangle: the rubber band is only an outline, so the paper stays white
    // here until the release creates the filled object.
    EXPECT_EQ(rubber.pixel(180, 260) & 0xFFFFFF, 0xFFFFFFu);
    release(60, 150);
    ASSERT_EQ(set.Count(), 3);
    EXPECT_TRUE(sameRect(set.Polygon(2)->Bounds(), TGPRectF(60, 150, 120, 50)));
    // The new outline shows on the object layer.
    EXPECT_EQ(box.ObjectLayer().pixel(180, 260) & 0xFFFFFF, ObjectFill);
}

TEST_F(OutlineEditBox, RightClickOpensTheMenusAtThePointer)
{
    box.SetZoom(150);
    click(100, 40);
    click(100, 40);
    click(100, 40);
    ASSERT_EQ(set.SelMode(), esmSelEdit);
    hover(100, 40);
    press(100, 40, Qt::RightButton);
    QMenu* partMenu = PartPopupMenu();
    ASSERT_TRUE(partMenu->isVisible());
    // Pixel (150, 60) is the outline point (100, 40) at 150 %.
    EXPECT_LE((partMenu->pos() - box.PaintBox()->mapToGlobal(QPoint(150, 60))).manhattanLength(), 2);
    const QImage withPartMenu = shownWithMenu(partMenu);
    fwktest::savePng(withPartMenu, "outline-editor-part-menu.png");
    // Choosing "Teilen" with the mouse splits the part where the menu was opened.
    QAction* split = nullptr;
    for (QAction* action : partMenu->actions())
        if (action->text() == "Teilen")
            split = action;
    ASSERT_NE(split, nullptr);
    QTest::mouseClick(partMenu, Qt::LeftButton, {}, partMenu->actionGeometry(split).center());
    EXPECT_FALSE(partMenu->isVisible());
    ASSERT_EQ(a().PartCount(), 5);
    // The top edge ran from x = 40 to 160. It is cut at the 100 of the right click, not where the
    // mouse chose the entry, so four parts become five.
    EXPECT_LT(std::abs(a().Part(0)->Pe().X - 100), 1e-3f);

    // From part editing a click on another polygon selects that polygon.
    click(250, 60);
    ASSERT_EQ(set.SelMode(), esmSelOne);
    ASSERT_EQ(set.Current(), &b());
    // Below B and outside both polygons: the menu for the selected polygon opens here too.
    hover(240, 160);
    press(240, 160, Qt::RightButton);
    QMenu* polygonMenu = PolygonPopupMenu();
    ASSERT_TRUE(polygonMenu->isVisible());
    // Both menus in one picture: the polygon menu over the box as it was with the part menu open.
    fwktest::savePng(shownWithMenu(polygonMenu, withPartMenu), "outline-editor-menus.png");
    QAction* mirror = polygonMenu->actions().value(0);
    ASSERT_EQ(mirror->text(), "Horizontal spiegeln");
    QTest::mouseClick(polygonMenu, Qt::LeftButton, {}, polygonMenu->actionGeometry(mirror).center());
    EXPECT_FALSE(polygonMenu->isVisible());
    // Mirroring a rectangle within its own bounds leaves them as they were.
    EXPECT_TRUE(sameRect(b().Bounds(), TGPRectF(200, 60, 80, 60)));
}

TEST_F(OutlineEditBox, ShiftAndCtrlReachTheEditorThroughTheApplication)
{
    box.SetZoom(150);
    click(100, 40);
    click(100, 40);
    click(100, 40);
    ASSERT_EQ(set.SelMode(), esmSelEdit);
    hover(120, 40);
    EXPECT_EQ(KeyboardTarget, &set);
    // No mouse event follows the hover, so the cursor can change only through the key itself.
    QTest::keyPress(box.PaintBox(), Qt::Key_Shift);
    EXPECT_EQ(box.CursorId(), CR_EPADDPART);
    EXPECT_EQ(box.PaintBox()->cursor().shape(), Qt::BitmapCursor);
    QTest::keyRelease(box.PaintBox(), Qt::Key_Shift);
    EXPECT_EQ(box.CursorId(), crOutlineDefault);
    EXPECT_EQ(box.PaintBox()->cursor().shape(), Qt::ArrowCursor);

    // The last argument marks an auto-repeat. Such a press must not switch to the cursor for
    // adding a part, even with Shift set in the modifiers.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString(), true);
    QApplication::sendEvent(box.PaintBox(), &repeated);
    EXPECT_EQ(box.CursorId(), crOutlineDefault);
    QTest::keyClick(box.PaintBox(), Qt::Key_A);
    EXPECT_EQ(box.CursorId(), crOutlineDefault);
}
