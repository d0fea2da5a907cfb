// The outline editor driven by pointer and key events on a recording edit box: selection, popup menus and
// their commands, modifier gestures, free rotation, new rectangles, copy, paste, cut and delete.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlineunit.h"

#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

using namespace shapetest;

namespace {

// Records what the editor asks of its edit box.
struct RecordingBox : TOutlineEditBox {
    int works = 0, objs = 0, bkGrds = 0;
    // -1 stands for "no cursor asked for yet"; a test sets it back to -1 to show that an event
    // left the cursor alone.
    int cursor = -1;
    QMenu* menu = nullptr;
    QPoint menuAt;
    void InvalidateWork() override { ++works; }
    void InvalidateObjs() override { ++objs; }
    void InvalidateBkGrd() override { ++bkGrds; }
    void SetCursorId(int id) override { cursor = id; }
    // The menu is recorded but not opened, so a test triggers the actions itself and sends by hand
    // what opening would have caused, such as aboutToShow.
    void ShowPopupMenu(QMenu* shown, int x, int y) override
    {
        menu = shown;
        menuAt = QPoint(x, y);
    }
};

// An outline set in the editor's units with two rectangles: A (40, 40)-(160, 140) and B (200, 60)-(280, 120).
struct OutlineEditor : ::testing::Test {
    TGPExtPolygons set;
    RecordingBox box;

    // The copy buffers live outside the fixture. They are cleared before and after each test, so
    // that a polygon copied in one test cannot be pasted in another.
    void SetUp() override
    {
        ClearOutlineBuffers();
        set.Add(TGPRectF(40, 40, 120, 100));
        set.Add(TGPRectF(200, 60, 80, 60));
        // Starts without a selection whatever Add leaves current; the click sequences in the tests
        // count from this state.
        set.SetCurrent(nullptr);
        set.SetEditBox(&box);
    }
    void TearDown() override { ClearOutlineBuffers(); }

    // Looked up by index on each call, so the reference follows the set as it is now. Once B is
    // cut there is no polygon 1, and b() must not be used.
    TGPExtPolygon& a() { return *set.Polygon(0); }
    TGPExtPolygon& b() { return *set.Polygon(1); }

    void hover(int x, int y, TShiftState shift = {}) { set.MouseMove(&box, shift, x, y); }
    void press(int x, int y, Qt::MouseButton button = Qt::LeftButton, TShiftState shift = {})
    {
        set.MouseDown(&box, button, shift, x, y);
    }
    // A move with the left button in the shift state; it belongs between press() and release().
    void drag(int x, int y) { set.MouseMove(&box, ssLeft, x, y); }
    void release(int x, int y, TShiftState shift = {}) { set.MouseUp(&box, Qt::LeftButton, shift, x, y); }
    void click(int x, int y, TShiftState shift = {})
    {
        hover(x, y, shift);
        press(x, y, Qt::LeftButton, shift);
        release(x, y, shift);
    }
    void rightClick(int x, int y)
    {
        // Reset first, so that a null menu afterwards means this very click offered none.
        box.menu = nullptr;
        hover(x, y);
        press(x, y, Qt::RightButton);
    }
    // Selects part partIdx of polygon B by clicks: the set, the polygon, the part.
    void selectPartOfB(int x, int y)
    {
        // The first click takes the whole set, the second polygon B, the third the part at (x, y).
        // The count holds only from an empty selection; with the set already selected each click
        // would act one stage further on.
        click(240, 60);
        click(240, 60);
        click(x, y);
        // A failed ASSERT in a helper leaves the helper, not the calling test, which runs on with
        // the wrong selection.
        ASSERT_EQ(set.SelMode(), esmSelEdit);
    }
};

// Finds an item by its exact visible caption, so rewording a menu entry means changing the tests
// too.
QAction* item(QMenu* menu, const QString& caption)
{
    for (QAction* action : menu->actions())
        if (action->text() == caption)
            return action;
    ADD_FAILURE() << "no item " << caption.toStdString();
    return nullptr;
}

// Captions in menu order without separators, so comparing the list checks the order as well as the
// visibility.
QStringList visibleItems(QMenu* menu)
{
    QStringList captions;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible())
            captions << action->text();
    return captions;
}

// A point on the part's drawn figure at the given share of its flattened points.
TGPPointF pointOnPart(const TGPPolyBasisPart& part, double share)
{
    // Flattens a copy; the part's own path keeps its curves.
    TGPGraphicsPath flat(part.Path());
    flat.Flatten(nullptr, 0.05f);
    const auto& points = flat.Points();
    // The index is cut down to a whole number: with 11 points a share of 0.2 gives index 2, and a
    // share of 1 gives the last point.
    return points[size_t(double(points.size() - 1) * share)];
}

// The middle of a part drawn as one cubic Bézier.
TGPPointF bezierMiddle(const TGPPolyBasisPart& part)
{
    // A cubic at t = 1/2 weighs its four points 1/8, 3/8, 3/8 and 1/8. With x values 0, 0, 8, 8
    // that is (0 + 0 + 24 + 8) / 8 = 4.
    const auto& p = part.Path().Points();
    return P((p[0].X + 3 * p[1].X + 3 * p[2].X + p[3].X) / 8, (p[0].Y + 3 * p[1].Y + 3 * p[2].Y + p[3].Y) / 8);
}

} // namespace

TEST_F(OutlineEditor, ClickSequenceSelectsSetPolygonPartAndBack)
{
    click(100, 40);
    EXPECT_EQ(set.SelMode(), esmSelAll);
    EXPECT_EQ(set.Current(), &a());

    // With the whole set selected, a click narrows to the polygon under the pointer, B, although A
    // was current until then.
    click(240, 60);
    EXPECT_EQ(set.SelMode(), esmSelOne);
    EXPECT_EQ(set.Current(), &b());
    EXPECT_EQ(b().SelMode(), esmSelOne);

    // A rectangle's parts run clockwise from the top left corner: top 0, right 1, bottom 2, left
    // 3. (240, 120) is on the bottom edge.
    click(240, 120);
    EXPECT_EQ(set.SelMode(), esmSelEdit);
    EXPECT_EQ(set.PartIdx(), 2);
    EXPECT_EQ(b().SelMode(), esmSelEdit);

    // (250, 120) is still part 2. Clicking the part that is already selected closes the circle and
    // selects the whole set again.
    click(250, 120);
    EXPECT_EQ(set.SelMode(), esmSelAll);
    EXPECT_EQ(set.PartIdx(), -1);

    // A click on empty space drops the selection.
    click(100, 300);
    EXPECT_EQ(set.SelMode(), esmSelNone);
    EXPECT_EQ(set.Current(), nullptr);
}

TEST_F(OutlineEditor, ClickReachesTwoAndAHalfUnitsFromTheLine)
{
    // A's top edge is at y = 40: 42 and 38 are 2 units off and hit, 43 and 37 are 3 off and miss.
    // (100, 90) is A's centre, which shows that the inside of an outline does not count as a hit.
    const struct {
        int y;
        bool hit;
    } cases[] = {{40, true}, {42, true}, {38, true}, {43, false}, {37, false}, {90, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        // Without this a second hit would step on from the whole set to one polygon, and the
        // expected mode would depend on the order of the cases.
        set.SetCurrent(nullptr);
        click(100, c.y);
        EXPECT_EQ(set.SelMode(), c.hit ? esmSelAll : esmSelNone);
        EXPECT_EQ(set.HitPolygon(100, c.y), c.hit);
    }
}

TEST_F(OutlineEditor, RightClickOffersTheMenuOfWhatIsSelected)
{
    rightClick(100, 40);
    EXPECT_EQ(box.menu, nullptr);

    // One left click is enough to reach polygon B, so the right click before it has selected the
    // whole set even though it offered no menu.
    click(240, 60);
    ASSERT_EQ(set.SelMode(), esmSelOne);
    // (100, 300) is empty space. With one polygon selected the menu comes there too, and the
    // selection stays, unlike after a left click.
    rightClick(100, 300);
    EXPECT_EQ(box.menu, PolygonPopupMenu());
    EXPECT_EQ(box.menuAt, QPoint(100, 300));
    rightClick(150, 200);
    EXPECT_EQ(box.menu, PolygonPopupMenu());

    click(240, 120);
    ASSERT_EQ(set.SelMode(), esmSelEdit);
    // The right click first moves the selection from part 2 to the part under the pointer, the
    // right edge, so the menu's commands act on what was clicked.
    rightClick(280, 90);
    EXPECT_EQ(box.menu, PartPopupMenu());
    EXPECT_EQ(set.PartIdx(), 1);
    // In part mode a right click off the outline offers nothing and keeps the part.
    rightClick(240, 250);
    EXPECT_EQ(box.menu, nullptr);
    EXPECT_EQ(set.PartIdx(), 1);
}

TEST_F(OutlineEditor, MenusHoldTheirItemsWithPictures)
{
    const QStringList part = {"Stützpunkt einfügen",
                              "Stützpunkt entfernen",
                              "",
                              "Zur Linie umwandeln",
                              "Zum Bogen umwandeln",
                              "Zur Beziérkurve umwandeln",
                              "Zur Kurve umwandeln",
                              "",
                              "Teilen",
                              "Löschen"};
    const QStringList polygon = {
        "Horizontal spiegeln", "Vertikal spiegeln", "",         "Linksdrehung", "Rechtsdrehung", "Freies Drehen", "",
        "Ausschneiden",        "Kopieren",          "Einfügen", "Löschen"};
    for (const auto& [menu, captions] : {std::pair{PartPopupMenu(), part}, std::pair{PolygonPopupMenu(), polygon}}) {
        ASSERT_EQ(menu->actions().size(), captions.size());
        for (int i = 0; i < captions.size(); ++i) {
            QAction* action = menu->actions()[i];
            // An empty caption in the lists above stands for a separator, which has neither text
            // nor picture to compare.
            EXPECT_EQ(action->isSeparator(), captions[i].isEmpty());
            if (captions[i].isEmpty())
                continue;
            EXPECT_EQ(action->text(), captions[i]);
            EXPECT_FALSE(action->icon().isNull());
            const int index = action->property("imageIndex").toInt();
            // An ASSERT, since the next line uses the index to reach into the list.
            ASSERT_LT(index, MenuImages().size());
            // Equal cache keys mean that the action shares the very picture in the list, not one
            // that merely looks the same.
            EXPECT_EQ(MenuImages()[index].cacheKey(), action->icon().cacheKey());
        }
    }
    // One picture for each item: 8 in the part menu and 9 in the polygon menu, separators not
    // counted.
    EXPECT_EQ(MenuImages().size(), 17);
    EXPECT_TRUE(MenuPicture("BM_UNKNOWN").toImage().pixelColor(8, 8).alpha() == 0);
}

TEST_F(OutlineEditor, PartMenuShowsWhatFitsThePartAndThePointer)
{
    // B's parts: a line, an arc, a cubic and a curve through (190, 90).
    TGPExtPolygon& polygon = b();
    polygon.ChangePartTo(1, pptBezier3, 1);
    polygon.ChangePartTo(2, pptBezier4, 1);
    polygon.ChangePartTo(3, pptCurve, 1);
    // Pulls the left edge, which lies at x = 200, out to the left by 10 units and gives the curve
    // an inner point that can be removed.
    polygon.AddCurvePoint(190, 90, 3, 1);
    // A fifth of the way along keeps clear of the inner point (190, 90), where the menu offers
    // removing a point instead of inserting one.
    const TGPPointF onCurve = pointOnPart(*polygon.Part(3), 0.2);
    const TGPPointF onArc = bezierMiddle(*polygon.Part(1));
    const TGPPointF onCubic = bezierMiddle(*polygon.Part(2));
    const QString add = "Stützpunkt einfügen", del = "Stützpunkt entfernen", toLine = "Zur Linie umwandeln",
                  toArc = "Zum Bogen umwandeln", toCubic = "Zur Beziérkurve umwandeln", toCurve = "Zur Kurve umwandeln",
                  split = "Teilen", remove = "Löschen";
    // What the cases show: the part's own kind is missing from the conversions, an arc and a cubic
    // cannot be split, and a curve offers inserting between its points, removing on an inner point
    // and neither at its end. The end is tried at (200, 117), 3 units from the corner (200, 120),
    // because part 2 ends in that corner as well.
    const struct {
        const char* place;
        TGPPointF at;
        int part;
        QStringList visible;
    } cases[] = {
        {"line", P(240, 60), 0, {toArc, toCubic, toCurve, split, remove}},
        {"arc", onArc, 1, {toLine, toCubic, toCurve, remove}},
        {"cubic", onCubic, 2, {toLine, toArc, toCurve, remove}},
        {"curve", onCurve, 3, {add, toLine, toArc, toCubic, split, remove}},
        {"curve point", P(190, 90), 3, {del, toLine, toArc, toCubic, split, remove}},
        {"curve end", P(200, 117), 3, {toLine, toArc, toCubic, split, remove}},
    };
    selectPartOfB(240, 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        // Pointer positions are whole numbers, so the computed point is rounded; that moves it by
        // at most half a unit per axis, well within the reach of a click.
        rightClick(int(std::lround(c.at.X)), int(std::lround(c.at.Y)));
        ASSERT_EQ(box.menu, PartPopupMenu());
        ASSERT_EQ(set.PartIdx(), c.part);
        // Called by hand because the recording box does not open the menu; this call fits the
        // items to the part and the pointer position.
        set.PointMenuPopup();
        EXPECT_EQ(visibleItems(PartPopupMenu()), c.visible);
    }
    // A three-part outline keeps its parts: no "Löschen".
    polygon.DeletePart(3);
    rightClick(int(std::lround(onArc.X)), int(std::lround(onArc.Y)));
    ASSERT_EQ(box.menu, PartPopupMenu());
    ASSERT_EQ(set.PartIdx(), 1);
    set.PointMenuPopup();
    EXPECT_FALSE(visibleItems(PartPopupMenu()).contains(remove));
}

TEST_F(OutlineEditor, PartMenuItemsRunTheirCommands)
{
    selectPartOfB(240, 60);
    // The split falls at the pointer: (200, 60)-(280, 60) becomes (200, 60)-(230, 60) and (230,
    // 60)-(280, 60). The parts behind it move up by one index.
    rightClick(230, 60);
    item(PartPopupMenu(), "Teilen")->trigger();
    ASSERT_EQ(b().PartCount(), 5);
    EXPECT_TRUE(near(b().Part(0)->Pe(), P(230, 60)));
    EXPECT_GT(box.objs, 0);

    // This position serves the commands that follow without another click: the point is inserted
    // at (250, 60) and removed from there again.
    rightClick(250, 60);
    ASSERT_EQ(set.PartIdx(), 1);
    item(PartPopupMenu(), "Zur Kurve umwandeln")->trigger();
    EXPECT_EQ(b().Part(1)->PartType(), pptCurve);
    item(PartPopupMenu(), "Stützpunkt einfügen")->trigger();
    // The two ends and the new point between them; the cast holds because the part has just been
    // turned into a curve.
    ASSERT_EQ(static_cast<TGPPolyCurvePart*>(b().Part(1))->CtrlPoints().size(), 3u);
    EXPECT_TRUE(near(static_cast<TGPPolyCurvePart*>(b().Part(1))->CtrlPoints()[1], P(250, 60)));
    item(PartPopupMenu(), "Stützpunkt entfernen")->trigger();
    EXPECT_EQ(static_cast<TGPPolyCurvePart*>(b().Part(1))->CtrlPoints().size(), 2u);

    item(PartPopupMenu(), "Zum Bogen umwandeln")->trigger();
    EXPECT_EQ(b().Part(1)->PartType(), pptBezier3);
    item(PartPopupMenu(), "Zur Beziérkurve umwandeln")->trigger();
    EXPECT_EQ(b().Part(1)->PartType(), pptBezier4);
    item(PartPopupMenu(), "Zur Linie umwandeln")->trigger();
    EXPECT_EQ(b().Part(1)->PartType(), pptLine);

    // The fifth part goes again, and with it the part selection, so the next part command would
    // need a new click.
    item(PartPopupMenu(), "Löschen")->trigger();
    EXPECT_EQ(b().PartCount(), 4);
    EXPECT_EQ(set.PartIdx(), -1);
}

TEST_F(OutlineEditor, PolygonMenuMirrorsAndTurnsTheSelection)
{
    // A triangle makes mirror images tell apart.
    b().Parts().Clear();
    // The right angle lies at (200, 60). The bounds are the same as those of the rectangle it
    // replaces, so the centre stays (240, 90).
    const TGPPointF corners[] = {P(200, 60), P(280, 60), P(200, 120)};
    b().AddLines(corners, 3, true);
    b().CloseFigure();
    click(240, 60);
    click(240, 60);
    ASSERT_EQ(set.SelMode(), esmSelOne);
    // Reads the point anew on each call, so the same expression follows the polygon through all
    // the commands.
    auto firstPoint = [this] { return b().Part(0)->Ps(); };

    rightClick(240, 60);
    // Mirrored about the centre's x = 240, the first point goes from 200 to 280; the next command
    // mirrors about y = 90 and takes it from 60 to 120.
    item(PolygonPopupMenu(), "Horizontal spiegeln")->trigger();
    EXPECT_TRUE(near(firstPoint(), P(280, 60)));
    item(PolygonPopupMenu(), "Vertikal spiegeln")->trigger();
    EXPECT_TRUE(near(firstPoint(), P(280, 120)));
    // Turns about the bounds' centre (240, 90); positive angles turn clockwise on screen.
    item(PolygonPopupMenu(), "Rechtsdrehung")->trigger();
    // The point's offset from the centre, (40, 30), becomes (-30, 40) in a clockwise quarter turn,
    // which gives (210, 130). The left turn takes it back.
    EXPECT_TRUE(near(firstPoint(), P(210, 130), 1e-3f));
    item(PolygonPopupMenu(), "Linksdrehung")->trigger();
    EXPECT_TRUE(near(firstPoint(), P(280, 120), 1e-3f));
    // A was not selected and must not have moved.
    EXPECT_TRUE(near(a().Bounds(), TGPRectF(40, 40, 120, 100)));

    // On the whole set every polygon turns, each about its own centre.
    set.SetCurrent(nullptr);
    click(100, 40);
    ASSERT_EQ(set.SelMode(), esmSelAll);
    rightClick(100, 40);
    item(PolygonPopupMenu(), "Rechtsdrehung")->trigger();
    // A's centre is (100, 90). Turned, its 120 by 100 become 100 by 120, so the corner is (100 -
    // 50, 90 - 60) = (50, 30).
    EXPECT_TRUE(near(a().Bounds(), TGPRectF(50, 30, 100, 120), 1e-3f));
    EXPECT_TRUE(near(firstPoint(), P(210, 130), 1e-3f));
}

TEST_F(OutlineEditor, ModifierKeysShowWhatAReleaseWouldDo)
{
    selectPartOfB(240, 60);
    hover(230, 60);
    // The second argument is false for a key going down and true for one coming up. The code 16
    // has the same effect as Qt::Key_Shift through the hook below.
    set.KeybordEvent(16, false);
    EXPECT_EQ(box.cursor, CR_EPADDPART);
    set.KeybordEvent(16, true);
    EXPECT_EQ(box.cursor, crOutlineDefault);
    // On the part's end there is nothing to split.
    hover(201, 60);
    set.KeybordEvent(16, false);
    // (201, 60) is 1 unit from the start point (200, 60), so the point takes precedence over the
    // line.
    EXPECT_EQ(box.cursor, CR_EPMOVEPOINT);
    // Other keys and auto-repeated presses change nothing.
    hover(230, 60);
    box.cursor = -1;
    set.KeybordEvent(65, false);
    // The last argument marks an auto-repeat. The hook returns false for it and true for the
    // presses and releases it passes on.
    EXPECT_FALSE(KeyboardHookEvent(Qt::Key_Shift, false, true));
    EXPECT_EQ(box.cursor, -1);
    EXPECT_TRUE(KeyboardHookEvent(Qt::Key_Shift, false, false));
    EXPECT_EQ(box.cursor, CR_EPADDPART);
    EXPECT_TRUE(KeyboardHookEvent(Qt::Key_Shift, true, false));
    EXPECT_EQ(box.cursor, crOutlineDefault);

    // Shift-release over another part does nothing; over the selected one it splits at the pointer.
    hover(280, 90, ssShift);
    // Part 0 is selected and (280, 90) lies on part 1, so the count stays at 4 and the selection
    // is not used for a split elsewhere.
    press(280, 90, Qt::LeftButton, ssShift);
    release(280, 90, ssShift);
    EXPECT_EQ(b().PartCount(), 4);
    hover(225, 60, ssShift);
    press(225, 60, Qt::LeftButton, ssShift);
    release(225, 60, ssShift);
    ASSERT_EQ(b().PartCount(), 5);
    // Both halves must hold the same point, or the outline would have a gap.
    EXPECT_TRUE(near(b().Part(0)->Pe(), P(225, 60)));
    EXPECT_TRUE(near(b().Part(1)->Ps(), P(225, 60)));
}

TEST_F(OutlineEditor, CtrlOverACurveAddsAndRemovesItsPoints)
{
    b().ChangePartTo(0, pptCurve, 1);
    selectPartOfB(240, 60);
    // Valid only after the conversion above, which makes part 0 a curve; the pointer is then used
    // across adding and removing points.
    auto* curve = static_cast<TGPPolyCurvePart*>(b().Part(0));
    hover(240, 60);
    set.KeybordEvent(17, false);
    EXPECT_EQ(box.cursor, CR_EPNEWPOINT);
    set.KeybordEvent(17, true);
    EXPECT_EQ(box.cursor, crOutlineDefault);

    press(240, 60, Qt::LeftButton, ssCtrl);
    release(240, 60, ssCtrl);
    ASSERT_EQ(curve->CtrlPoints().size(), 3u);
    EXPECT_TRUE(near(curve->CtrlPoints()[1], P(240, 60)));

    // One unit off in each direction still counts as being on the new point (240, 60), so Ctrl now
    // means removing.
    hover(241, 61);
    set.KeybordEvent(17, false);
    EXPECT_EQ(box.cursor, CR_EPDELPOINT);
    // The cursor is the same whether Ctrl arrives as a key event or in the shift state of a move.
    hover(241, 61, ssCtrl);
    EXPECT_EQ(box.cursor, CR_EPDELPOINT);
    set.KeybordEvent(17, true);
    EXPECT_EQ(box.cursor, CR_EPMOVEPOINT);

    press(241, 61, Qt::LeftButton, ssCtrl);
    release(241, 61, ssCtrl);
    EXPECT_EQ(curve->CtrlPoints().size(), 2u);
}

TEST_F(OutlineEditor, PointsAndControlPointsFollowTheDrag)
{
    b().ChangePartTo(1, pptBezier3, 1);
    b().MoveCtrlPointTo(1, 0, 310, 90, 1);
    selectPartOfB(240, 60);
    ASSERT_EQ(set.PartIdx(), 0);
    // The arc bulges towards its control point at (310, 90), so it is met near x = 302 and no
    // longer at the old edge x = 280.
    click(302, 90);
    ASSERT_EQ(set.PartIdx(), 1);
    // The arc's control point lies off its figure.
    hover(311, 91);
    EXPECT_EQ(box.cursor, CR_EPMOVEPOINT);
    // The grab is (1, 1) off the control point, and that offset is kept throughout the drag.
    press(311, 91);
    drag(300, 95);
    release(321, 111);
    // From press (311, 91) to release (321, 111) the pointer moves by (10, 20), and (310, 90)
    // becomes (320, 110). The stop at (300, 95) leaves no trace in the result.
    EXPECT_TRUE(near(static_cast<TGPPolyBezier3Part*>(b().Part(1))->SP(), P(320, 110)));

    // A start point drags both parts that meet there.
    hover(279, 61);
    press(279, 61);
    drag(290, 50);
    release(291, 51);
    // The corner moves by (291 - 279, 51 - 61) = (12, -10), from (280, 60) to (292, 50).
    EXPECT_TRUE(near(b().Part(1)->Ps(), P(292, 50)));
    EXPECT_TRUE(near(b().Part(0)->Pe(), P(292, 50)));

    // A mere click on a point leaves it where it is.
    hover(292, 50);
    press(292, 50);
    release(292, 50);
    EXPECT_TRUE(near(b().Part(1)->Ps(), P(292, 50)));
}

TEST_F(OutlineEditor, FreeRotationTurnsAboutTheBoundsAndStaysArmed)
{
    click(240, 60);
    click(240, 60);
    rightClick(240, 60);
    item(PolygonPopupMenu(), "Freies Drehen")->trigger();
    // The menu item only arms the rotation: it puts the polygon into a global pointer, and the
    // turning starts with the next press.
    ASSERT_EQ(RotatePolygon, &b());

    hover(250, 80);
    EXPECT_EQ(box.cursor, CR_EPROTATE1);
    // Level with the centre (240, 90) on its right, this is the direction from which the angle is
    // measured. Straight below, at (240, 130), it is 90, as y grows downwards.
    press(279, 90);
    EXPECT_EQ(box.cursor, CR_EPROTATE2);
    EXPECT_TRUE(b().Rotated());
    drag(240, 130);
    EXPECT_NEAR(b().RotAngle(), 90, 1e-3);
    release(240, 130);
    EXPECT_FALSE(b().Rotated());
    // The turned 80 by 60 bounds are 60 by 80 about the same centre: (240 - 30, 90 - 40) = (210,
    // 50).
    EXPECT_TRUE(near(b().Bounds(), TGPRectF(210, 50, 60, 80), 1e-3f));
    EXPECT_EQ(RotatePolygon, &b());
    EXPECT_EQ(box.cursor, crOutlineDefault);

    // A press outside disarms and acts as a plain click.
    hover(100, 300);
    press(100, 300);
    release(100, 300);
    EXPECT_EQ(RotatePolygon, nullptr);
    EXPECT_EQ(set.SelMode(), esmSelNone);
}

TEST_F(OutlineEditor, WholeSetTurnsAboutTheUnionsCentre)
{
    click(100, 40);
    ASSERT_EQ(set.SelMode(), esmSelAll);
    rightClick(100, 40);
    item(PolygonPopupMenu(), "Freies Drehen")->trigger();
    ASSERT_EQ(RotatePolygons, &set);
    // Union (40, 40)-(280, 140), centre (160, 90).
    hover(150, 90);
    EXPECT_EQ(box.cursor, CR_EPROTATE1);
    press(279, 90);
    EXPECT_TRUE(set.RotatedAll());
    drag(160, 210);
    EXPECT_NEAR(set.RotAngleAll(), 90, 1e-3);
    release(160, 210);
    EXPECT_FALSE(set.RotatedAll());
    // Here the polygons also travel around the shared centre. A's centre lies 60 left of it and
    // ends 60 above, at (160, 30); B's lies 80 to the right and ends 80 below, at (160, 170).
    EXPECT_TRUE(near(a().Bounds(), TGPRectF(110, -30, 100, 120), 1e-3f));
    EXPECT_TRUE(near(b().Bounds(), TGPRectF(130, 130, 60, 80), 1e-3f));
}

TEST_F(OutlineEditor, DragOnEmptySpaceDrawsANewRectangle)
{
    set.SetNewObject(true);
    hover(300, 220);
    press(300, 220);
    // Dragging up and to the left shows that the rectangle is put in order: its corner is the
    // release point (250, 170), not the press point.
    drag(280, 200);
    drag(250, 170);
    release(250, 170);
    ASSERT_EQ(set.Count(), 3);
    TGPExtPolygon& added = *set.Polygon(2);
    EXPECT_EQ(set.Current(), &added);
    EXPECT_EQ(set.SelMode(), esmSelAll);
    // The flag is used up by one rectangle; a further one needs SetNewObject(true) again.
    EXPECT_FALSE(set.NewObject());
    EXPECT_EQ(added.PartCount(), 4);
    EXPECT_TRUE(near(added.Bounds(), TGPRectF(250, 170, 50, 50)));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(added.Part(i)->PartType(), pptLine);

    // Without NewObject a drag on empty space adds nothing.
    set.SetCurrent(nullptr);
    hover(300, 300);
    press(300, 300);
    drag(350, 350);
    release(350, 350);
    EXPECT_EQ(set.Count(), 3);
}

TEST_F(OutlineEditor, PasteLandsAtThePointer)
{
    click(240, 60);
    click(240, 60);
    rightClick(240, 60);
    // Sent by hand because the menu is not really opened; on this signal the items are enabled or
    // disabled to suit the selection and the buffer.
    emit PolygonPopupMenu()->aboutToShow();
    EXPECT_FALSE(item(PolygonPopupMenu(), "Einfügen")->isEnabled());
    item(PolygonPopupMenu(), "Einfügen")->trigger();
    EXPECT_EQ(set.Count(), 2);

    item(PolygonPopupMenu(), "Kopieren")->trigger();
    ASSERT_NE(PolygonBuffer(), nullptr);
    // Sets the place for the paste. The copy gets its top left corner here and keeps its size of
    // 80 by 60.
    rightClick(30, 200);
    emit PolygonPopupMenu()->aboutToShow();
    ASSERT_TRUE(item(PolygonPopupMenu(), "Einfügen")->isEnabled());
    item(PolygonPopupMenu(), "Einfügen")->trigger();
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(set.Current(), set.Polygon(2));
    EXPECT_EQ(set.Current()->SelMode(), esmSelOne);
    EXPECT_TRUE(near(set.Polygon(2)->Bounds(), TGPRectF(30, 200, 80, 60)));
    EXPECT_TRUE(near(b().Bounds(), TGPRectF(200, 60, 80, 60)));

    // The whole set goes to the set buffer.
    click(100, 300);
    // After the click on empty space this one selects the whole set, so the copy goes to the set
    // buffer and includes the pasted polygon.
    click(100, 40);
    set.EditCopy();
    ASSERT_NE(PolygonsBuffer(), nullptr);
    EXPECT_EQ(PolygonsBuffer()->Count(), 3);
}

TEST_F(OutlineEditor, CutAndDeleteTakeOneSelectedPolygonButNeverTheLast)
{
    click(100, 40);
    rightClick(100, 40);
    emit PolygonPopupMenu()->aboutToShow();
    EXPECT_FALSE(item(PolygonPopupMenu(), "Ausschneiden")->isEnabled());
    EXPECT_FALSE(item(PolygonPopupMenu(), "Löschen")->isEnabled());
    // The command itself refuses as well, so a caller that goes past the disabled menu item cannot
    // delete the whole set.
    set.EditDelete();
    EXPECT_EQ(set.Count(), 2);

    click(240, 60);
    ASSERT_EQ(set.SelMode(), esmSelOne);
    rightClick(240, 60);
    emit PolygonPopupMenu()->aboutToShow();
    EXPECT_TRUE(item(PolygonPopupMenu(), "Ausschneiden")->isEnabled());
    item(PolygonPopupMenu(), "Ausschneiden")->trigger();
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.SelMode(), esmSelNone);
    ASSERT_NE(PolygonBuffer(), nullptr);
    EXPECT_TRUE(near(PolygonBuffer()->Bounds(), TGPRectF(200, 60, 80, 60)));

    click(100, 40);
    click(100, 40);
    ASSERT_EQ(set.SelMode(), esmSelOne);
    rightClick(100, 40);
    emit PolygonPopupMenu()->aboutToShow();
    EXPECT_FALSE(item(PolygonPopupMenu(), "Ausschneiden")->isEnabled());
    EXPECT_FALSE(item(PolygonPopupMenu(), "Löschen")->isEnabled());
    // Neither the item nor the direct call may take the last polygon.
    item(PolygonPopupMenu(), "Löschen")->trigger();
    set.EditCut();
    EXPECT_EQ(set.Count(), 1);

    // With two again, "Löschen" deletes without copying.
    item(PolygonPopupMenu(), "Einfügen")->trigger();
    ASSERT_EQ(set.Count(), 2);
    // Emptied so that a buffer still null at the end proves that deleting does not copy.
    ClearOutlineBuffers();
    // The items still have the state from when there was one polygon; without this refresh
    // "Löschen" would stay disabled.
    emit PolygonPopupMenu()->aboutToShow();
    item(PolygonPopupMenu(), "Löschen")->trigger();
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(PolygonBuffer(), nullptr);
}

TEST_F(OutlineEditor, FreedSetLeavesNoTargetBehind)
{
    {
        // The inner scope destroys the set while the two global targets point at it; its end has
        // to clear them, or the next key or menu command would reach a dead object.
        TGPExtPolygons other(esfRectangle);
        RecordingBox otherBox;
        other.MouseMove(&otherBox, {}, 5, 5);
        other.BindEditMenus();
        EXPECT_EQ(KeyboardTarget, &other);
        EXPECT_EQ(EditMenuTarget, &other);
    }
    EXPECT_EQ(KeyboardTarget, nullptr);
    EXPECT_EQ(EditMenuTarget, nullptr);
    // The menus stay and do nothing without a target.
    item(PolygonPopupMenu(), "Kopieren")->trigger();
    // The item ran without a target and copied nothing.
    EXPECT_EQ(PolygonBuffer(), nullptr);
}

TEST(OutlineEditorPictures, CursorsAndMenuPicturesAreDrawn)
{
    // The width is 312: the 17 menu pictures stand 18 apart from x = 4, so the last one covers 292
    // to 308.
    QImage sheet(11 * 28 + 4, 2 * 28 + 4, QImage::Format_ARGB32);
    sheet.fill(QColor(160, 170, 180));
    QPainter painter(&sheet);
    // Counts through the cursor ids, so they have to stay consecutive from CR_EPMOVE to
    // CR_EPROTATE2.
    for (int id = CR_EPMOVE; id <= CR_EPROTATE2; ++id) {
        SCOPED_TRACE(id);
        const QCursor cursor = OutlineCursor(id);
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), QPoint(12, 12));
        const QImage picture = cursor.pixmap().toImage();
        // Counts dark pixels that are more than half opaque; a picture left blank or transparent
        // gives 0 and fails.
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ink += qAlpha(picture.pixel(x, y)) > 128 && qGray(picture.pixel(x, y)) < 64;
        EXPECT_GT(ink, 10);
        painter.drawImage(4 + (id - CR_EPMOVE) * 28, 4, picture);
    }
    EXPECT_EQ(OutlineCursor(crOutlineDefault).shape(), Qt::ArrowCursor);
    // An id without a picture of its own falls back to the arrow.
    EXPECT_EQ(OutlineCursor(2211).shape(), Qt::ArrowCursor);
    int column = 0;
    for (QMenu* menu : {PartPopupMenu(), PolygonPopupMenu()})
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                painter.drawPixmap(4 + 18 * column++, 36, action->icon().pixmap(16, 16));
    painter.end();
    EXPECT_EQ(column, 17);
    fwktest::savePng(sheet, "outline-editor-cursors-and-menu-pictures.png");
}
