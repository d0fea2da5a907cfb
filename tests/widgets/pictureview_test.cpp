// Picture view: layout and scrolling, hit tests, selection by mouse and keys with their events, drop feedback.
#include "widgets/pictureview.h"

#include "foundation/systemservices.h"
#include "tests/common/double_click.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/scrollbar95.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace widgetstest;

namespace {

// A shown view whose client area is ClientW × ClientH, with Count items (pointers into Data) that paint
// themselves in a colour of their own, selected ones framed; it records paints and selection events.
struct TViewFixture {
    TPictureView View;
    // The items are the addresses of these elements, so a fixture can hold at most 40. The values
    // stay 0 unless a test fills them; the view's order is told by address.
    int Data[40] = {};
    std::vector<int> Painted;
    std::vector<int> SelectEvents;
    std::vector<int> Clicks;

    TViewFixture(int count, int clientW = 620, int clientH = 400, int size = 300, int space = 8)
    {
        View.SetPictureSize(size);
        View.SetPictureSpace(space);
        // The scroll bar's width comes on top, so that clientW is left for the tiles once the bar
        // is shown.
        View.resize(clientW + View.ScrollBar()->sizeHint().width(), clientH);
        for (int i = 0; i < count; ++i)
            View.AddItem(&Data[i]);
        View.OnPaintItem = [this](TPictureView* v, const TRect& r, void* item, bool selected) {
            // The callbacks capture this, so the fixture has to stay where it was built.
            const int i = index(item);
            Painted.push_back(i);
            // 37 and 360 have no common factor, so the hue does not repeat within the 40 possible
            // items.
            v->Canvas()->fillRect(r.toQRect(), QColor::fromHsv((i * 37) % 360, 90, 230));
            v->Canvas()->setPen(Qt::black);
            v->Canvas()->drawText(r.toQRect(), Qt::AlignCenter, QString::number(i));
            if (selected) {
                v->Canvas()->setPen(QPen(QColor(0, 0, 200), 6));
                // Half of the 6-pixel pen falls on either side of the line; the inset of 3 keeps
                // the frame inside the tile.
                v->Canvas()->drawRect(r.toQRect().adjusted(3, 3, -3, -3));
            }
        };
        View.OnSelectItem = [this](TPictureView*, int i, void*) { SelectEvents.push_back(i); };
        View.OnClick = [this](TPictureView*, int i, void*) { Clicks.push_back(i); };
        View.show();
        // Lets the first paint happen, then forgets it, so that tests see the repaints they cause
        // themselves.
        QCoreApplication::processEvents();
        Painted.clear();
    }
    int index(void* item) const { return int(static_cast<int*>(item) - Data); }
    QPoint tileCentre(int i) const
    {
        // Gives client coordinates, with the scroll offset already taken off. With 100-pixel
        // tiles, gaps of 8 and 5 columns, item 6 is in column 1, row 1, and its centre is at 8 +
        // 108 + 50 = 166 both ways when unscrolled. It does not scroll the tile into view.
        const int cell = View.PictureDelta();
        const int col = i % View.Cols();
        const int row = i / View.Cols();
        return QPoint(View.PictureSpace() + col * cell + View.PictureSize() / 2,
                      View.PictureSpace() + row * cell + View.PictureSize() / 2 - View.VertOffset());
    }
    void click(int i, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&View, button, mods, tileCentre(i));
    }
    std::vector<int> selected() const
    {
        // Built in ascending index order, so it can be compared directly with range(), whatever
        // the order of the clicks.
        std::vector<int> s;
        for (int i = 0; i < View.Count(); ++i)
            if (View.Selected(i))
                s.push_back(i);
        return s;
    }
    std::vector<int> range(int from, int to) const
    {
        std::vector<int> r;
        // Both ends belong to the range.
        for (int i = from; i <= to; ++i)
            r.push_back(i);
        return r;
    }
};

} // namespace

TEST(PictureView, LayoutAndScrollRangeFollowTheClientAndTheTiles)
{
    TViewFixture f(5);
    EXPECT_EQ(f.View.ClientRect().width(), 620);
    // Two tiles need 8 + 300 + 8 + 300 = 616 of the 620 pixels; no gap is needed on the right.
    EXPECT_EQ(f.View.Cols(), 2);
    EXPECT_EQ(f.View.Rows(), 3);
    // Three rows of 308 pixels plus the gap of 8 give 932. A small step is one row, and the page
    // is the client height.
    EXPECT_EQ(f.View.ScrollBar()->Max(), 932);
    EXPECT_EQ(f.View.ScrollBar()->SmallChange(), 308);
    EXPECT_EQ(f.View.ScrollBar()->PageSize(), 400);
    EXPECT_TRUE(f.View.ScrollBar()->isVisible());

    TViewFixture tall(5, 620, 449);
    EXPECT_EQ(tall.View.ScrollBar()->LargeChange(), 308);
    TViewFixture small(5, 620, 1000, 12, 8);
    // Rows are 20 pixels high here and the page step is 50, so it is not tied to one row as in the
    // case before.
    EXPECT_EQ(small.View.ScrollBar()->LargeChange(), 50);
}

TEST(PictureView, HitTestsFindTilesAndRefuseGaps)
{
    TViewFixture f(5);
    struct TCase {
        int X, Y, Expected;
    };
    // Tile 0 covers x from 8 to 307 and tile 1 from 316 to 615; rows start at 8, 316 and 624. So
    // 308 and 617 miss sideways, 620 falls in the gap above the third row, and (320, 320) is
    // column 1, row 1, which is item 3.
    for (const TCase& c : {TCase{5, 8, -1}, TCase{8, 8, 0}, TCase{308, 8, -1}, TCase{316, 8, 1}, TCase{617, 8, -1},
                           TCase{320, 320, 3}, TCase{320, 620, -1}, TCase{8, 5, -1}})
        EXPECT_EQ(f.View.GetItemIndexAtPos(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
    // Unlike a hit test, a drag index may be one past the end: the place after item 4 yields 5,
    // the insert position behind the last item.
    EXPECT_EQ(f.View.GetDragIndex(400, 700), 5);
    EXPECT_EQ(f.View.GetDragIndex(400, 320), 3);
    f.View.SetVertOffset(308);
    EXPECT_EQ(f.View.VertOffset(), 308);
    // Hit tests take client coordinates: scrolled by one row, the same point meets the first tile
    // of the second row.
    EXPECT_EQ(f.View.GetItemIndexAtPos(8, 8), 2);
}

TEST(PictureView, ScalesItsSizesToTheScreenDensity)
{
    const int before = ScreenDpi();
    // The density is shared by the whole program, so the old value is put back as soon as the view
    // has been scaled. 144 against the usual 96 dpi is a factor of 1.5: 300 becomes 450 and 8
    // becomes 12.
    SetScreenDpi(144);
    TPictureView view;
    view.SetPictureSize(300);
    view.SetPictureSpace(8);
    view.ChangeScale();
    SetScreenDpi(before);
    EXPECT_EQ(view.PictureSize(), 450);
    EXPECT_EQ(view.PictureSpace(), 12);
    EXPECT_EQ(view.PictureDelta(), 462);
}

TEST(PictureView, SingleSelectionRepaintsTwoTilesAndReportsAtTheRelease)
{
    TViewFixture f(8, 620, 400, 100, 8); // 5 columns
    f.click(3);
    EXPECT_EQ(f.SelectEvents, std::vector<int>{3});
    // Carries out the repaints of the first click before the records are cleared; otherwise they
    // would be counted with those of the second.
    QCoreApplication::processEvents();
    f.Painted.clear();
    f.SelectEvents.clear();

    QTest::mousePress(&f.View, Qt::LeftButton, Qt::NoModifier, f.tileCentre(5));
    EXPECT_TRUE(f.SelectEvents.empty());
    QTest::mouseRelease(&f.View, Qt::LeftButton, Qt::NoModifier, f.tileCentre(5));
    EXPECT_EQ(f.SelectEvents, std::vector<int>{5});
    EXPECT_EQ(f.View.SelectedItem(), &f.Data[5]);
    EXPECT_EQ(f.selected(), std::vector<int>{5});
    EXPECT_EQ(f.Clicks, (std::vector<int>{3, 5}));
    QCoreApplication::processEvents();
    // The order of painting does not matter here. What counts is that the old and the new tile are
    // painted once each and no others.
    std::sort(f.Painted.begin(), f.Painted.end());
    EXPECT_EQ(f.Painted, (std::vector<int>{3, 5}));
}

TEST(PictureView, ExtendedSelectionWithShiftAndCtrl)
{
    TViewFixture f(12, 620, 400, 100, 8); // 5 columns
    f.View.SetMultiSelect(true);
    f.click(2);
    f.SelectEvents.clear();
    // The plain click on 2 set the anchor. The range reports a single event, for the clicked item,
    // not one per item added.
    f.click(6, Qt::ShiftModifier);
    EXPECT_EQ(f.selected(), f.range(2, 6));
    EXPECT_EQ(f.SelectEvents, std::vector<int>{6});
    f.click(9, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(f.selected(), f.range(2, 9));

    // Ctrl on one of several deselects it with an event; on the only selected item it stays.
    f.SelectEvents.clear();
    f.click(4, Qt::ControlModifier);
    EXPECT_FALSE(f.View.Selected(4));
    EXPECT_EQ(f.SelectEvents, std::vector<int>{4});
    f.click(11);
    EXPECT_EQ(f.selected(), std::vector<int>{11});
    f.click(11, Qt::ControlModifier);
    EXPECT_EQ(f.selected(), std::vector<int>{11});

    // Without ExtendedSelect each click toggles.
    f.View.SetExtendedSelect(false);
    // Item 11 is still selected from before. Items 0 and 1 are added and 0 is taken out again,
    // which leaves 1 and 11 after three events.
    f.SelectEvents.clear();
    f.click(0);
    f.click(1);
    f.click(0);
    EXPECT_EQ(f.selected(), (std::vector<int>{1, 11}));
    EXPECT_EQ(f.SelectEvents, (std::vector<int>{0, 1, 0}));

    f.View.SetMultiSelect(false);
    // Leaving multiple selection empties the selection; it does not keep one of the items.
    EXPECT_EQ(f.View.SelCount(), 0);
}

TEST(PictureView, RightPressSelectsSilentlyAndTheReleaseAndTheMenuConfirm)
{
    TViewFixture f(5);
    f.click(2, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(f.selected(), std::vector<int>{2});
    // The release confirms it, and the menu request once more.
    EXPECT_EQ(f.SelectEvents, (std::vector<int>{2, 2}));
    EXPECT_EQ(f.View.SelectedItem(), &f.Data[2]);

    f.SelectEvents.clear();
    QTest::mousePress(&f.View, Qt::RightButton, Qt::NoModifier, f.tileCentre(2));
    // The item is already selected, so the press records no clicked item and the release has
    // nothing to report.
    EXPECT_EQ(f.View.ClickedItemIndex(), -1);
    QTest::mouseRelease(&f.View, Qt::RightButton, Qt::NoModifier, f.tileCentre(2));
    EXPECT_TRUE(f.SelectEvents.empty());
    EXPECT_EQ(f.selected(), std::vector<int>{2});
}

TEST(PictureView, DisabledViewRaisesNothingButStillScrolls)
{
    TViewFixture f(5);
    f.View.SetEnabled(false);
    f.click(1);
    fwktest::doubleClick(&f.View, f.tileCentre(1));
    EXPECT_TRUE(f.SelectEvents.empty());
    EXPECT_TRUE(f.Clicks.empty());
    EXPECT_EQ(f.View.SelCount(), 0);
    // Works the bar as a click on its arrow would: one small step, which is a row of 308 pixels.
    f.View.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f.View.VertOffset(), 308);
    EXPECT_TRUE(f.View.ScrollBar()->isEnabled());
}

TEST(PictureView, CurrentItemSurvivesOnlyWhenStillListedAndTheAnchorFollowsDeletes)
{
    TViewFixture f(5);
    f.click(3);
    // The current item is kept by its pointer, not its index: it moves from 3 to 1 and stays
    // current, while the selection itself is dropped.
    f.View.FillItems({&f.Data[4], &f.Data[3]});
    EXPECT_EQ(f.View.SelectedItem(), &f.Data[3]);
    EXPECT_EQ(f.View.SelCount(), 0);
    f.View.FillItems({&f.Data[0], &f.Data[1]});
    EXPECT_EQ(f.View.SelectedItem(), nullptr);
    f.View.SetSelectedItem(&f.Data[1]);
    f.View.Clear();
    EXPECT_EQ(f.View.SelectedItem(), nullptr);

    // Anchor on item 3; deleting item 1 moves it to index 2, so a Shift range starts at the same item.
    TViewFixture m(8, 620, 400, 100, 8);
    m.View.SetMultiSelect(true);
    m.click(3);
    // Items behind the deleted one move up by one, and the anchor has to move with them. If it
    // stayed at 3, the range below would begin at 3 instead of 2.
    m.View.DeleteItem(1);
    m.click(5, Qt::ShiftModifier);
    EXPECT_EQ(m.selected(), m.range(2, 5));
    EXPECT_EQ(m.View.Item(2), &m.Data[3]);

    // After SelectNone a click on the former anchor selects it again.
    TViewFixture s(5);
    s.click(2);
    s.View.SelectNone();
    s.click(2);
    EXPECT_EQ(s.selected(), std::vector<int>{2});
}

TEST(PictureView, NarrowClientLaysOutOneColumn)
{
    TViewFixture f(3, 100, 400);
    // The client is narrower than a tile, yet one column remains. The fixture's tileCentre divides
    // by Cols(), so 0 would not do.
    EXPECT_EQ(f.View.Cols(), 1);
    EXPECT_EQ(f.View.Rows(), 3);
    EXPECT_EQ(f.View.GetItemIndexAtPos(50, 320), 1);
    // Clicks at a fixed point because the tile's centre, at x = 158, lies outside the 100-pixel
    // client. The second row begins at 316, so y = 320 is in item 1.
    QTest::mouseClick(&f.View, Qt::LeftButton, Qt::NoModifier, QPoint(50, 320));
    EXPECT_EQ(f.selected(), std::vector<int>{1});
    f.View.MakeVisible(&f.Data[2]);
}

TEST(PictureView, KeysMoveAndConfirmTheSelection)
{
    TViewFixture f(12, 620, 400, 100, 8); // 5 columns, 3 rows
    std::vector<int> doubles;
    f.View.OnDblClick = [&doubles](TPictureView*, int i, void*) { doubles.push_back(i); };
    f.View.setFocus();
    EXPECT_EQ(f.View.focusPolicy(), Qt::StrongFocus);
    // With nothing selected the first arrow key takes item 0 rather than moving on from it.
    QTest::keyClick(&f.View, Qt::Key_Right);
    EXPECT_EQ(f.selected(), std::vector<int>{0});
    // Down moves by a whole row, here five items.
    QTest::keyClick(&f.View, Qt::Key_Down);
    EXPECT_EQ(f.selected(), std::vector<int>{5});
    QTest::keyClick(&f.View, Qt::Key_End);
    EXPECT_EQ(f.selected(), std::vector<int>{11});
    EXPECT_EQ(f.View.SelectedItem(), &f.Data[11]);
    QTest::keyClick(&f.View, Qt::Key_Home);
    QTest::keyClick(&f.View, Qt::Key_Right);
    EXPECT_EQ(f.selected(), std::vector<int>{1});
    // Return raises the double-click event for the current item.
    QTest::keyClick(&f.View, Qt::Key_Return);
    EXPECT_EQ(doubles, std::vector<int>{1});
    f.View.SetMultiSelect(true);
    QTest::keyClick(&f.View, Qt::Key_Space);
    EXPECT_EQ(f.View.SelCount(), 0);
}

TEST(PictureView, DragOverShowsTheDropLineAndScrollsAtTheEdges)
{
    TViewFixture f(5);
    f.View.OnDragOver = [](TPictureView*, QObject*, int, int, bool& accept) { accept = true; };
    f.click(1);
    EXPECT_TRUE(f.View.DragOverAt(nullptr, 320, 200));
    // The position is given as column and row, not in pixels.
    EXPECT_EQ(f.View.DropPosition(), QPoint(1, 0));
    EXPECT_TRUE(f.View.DropLineVisible());
    EXPECT_FALSE(f.View.AutoScrolling());
    const QImage shown = Picture(f.View);
    SaveWidgetPng(f.View, QStringLiteral("pictureview_dropline.png"));
    // The line sits in the gap left of the second column: black and white pixels alternate.
    const QColor a = shown.pixelColor(310, 100);
    const QColor b = shown.pixelColor(311, 100);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a == QColor(Qt::black) || a == QColor(Qt::white));

    // Past the last item the drop goes after it.
    f.View.DragOverAt(nullptr, 500, 630);
    EXPECT_EQ(f.View.DropPosition(), QPoint(1, 2));
    // Five pixels above the lower edge is near enough to start scrolling; direction 1 is
    // downwards.
    f.View.DragOverAt(nullptr, 100, 395);
    EXPECT_TRUE(f.View.AutoScrolling());
    EXPECT_EQ(f.View.AutoScrollDirection(), 1);

    // Without a handler nobody accepts the drag. The refusal must also stop the scrolling and
    // reset the drop position to (-1, -1).
    f.View.OnDragOver = nullptr;
    EXPECT_FALSE(f.View.DragOverAt(nullptr, 100, 200));
    EXPECT_FALSE(f.View.AutoScrolling());
    EXPECT_EQ(f.View.DropPosition(), QPoint(-1, -1));
}

TEST(PictureView, DraggingTilesInsideTheViewDropsBetweenThem)
{
    TViewFixture f(8, 620, 400, 100, 8); // 5 columns
    f.View.SetCanDrag(true);
    f.View.SetMultiSelect(true);
    f.View.OnDragOver = [](TPictureView*, QObject*, int, int, bool& accept) { accept = true; };
    std::vector<int> drops;
    f.View.OnDragDrop = [&drops](TPictureView* v, QObject* source, int x, int y) {
        // For a drag within the view the source handed to the handler is the view itself.
        EXPECT_EQ(source, v);
        drops.push_back(v->GetDragIndex(x, y));
        v->MoveSelectedItems(v->GetDragIndex(x, y));
    };
    // A plain press on an item notifies at once; the drag begins once the pointer has moved.
    QTest::mousePress(&f.View, Qt::LeftButton, Qt::NoModifier, f.tileCentre(0));
    EXPECT_EQ(f.SelectEvents, std::vector<int>{0});
    QTest::mouseMove(&f.View, f.tileCentre(0) + QPoint(30, 0));
    EXPECT_TRUE(f.View.Dragging());
    // x = 326: the gap before column 3 covers 324 to 331, and the tile begins at 332.
    const QPoint target(3 * 108 + 2, 60); // in the gap left of item 3
    QTest::mouseMove(&f.View, target);
    EXPECT_EQ(f.View.DropPosition(), QPoint(3, 0));
    QTest::mouseRelease(&f.View, Qt::LeftButton, Qt::NoModifier, target);
    EXPECT_FALSE(f.View.Dragging());
    EXPECT_EQ(drops, std::vector<int>{3});
    // The moved item ends up at index 3, the same index the drop reported.
    EXPECT_EQ(f.View.Item(3), &f.Data[0]);
    EXPECT_EQ(f.View.DropPosition(), QPoint(-1, -1));

    // Escape ends a drag without a drop.
    QTest::mousePress(&f.View, Qt::LeftButton, Qt::NoModifier, f.tileCentre(5));
    QTest::mouseMove(&f.View, f.tileCentre(5) + QPoint(30, 0));
    EXPECT_TRUE(f.View.Dragging());
    QTest::keyClick(&f.View, Qt::Key_Escape);
    EXPECT_FALSE(f.View.Dragging());
    // The button is still down after Escape. Its release must not count as a drop, so the list
    // keeps the one entry from before.
    QTest::mouseRelease(&f.View, Qt::LeftButton, Qt::NoModifier, f.tileCentre(5) + QPoint(30, 0));
    EXPECT_EQ(drops.size(), 1u);
}

TEST(PictureView, EmptyTextIsCentredAndSortUsesTheComparison)
{
    TViewFixture f(0);
    f.View.SetEmptyText(QStringLiteral("Keine Vorlagen"));
    const QImage img = Picture(f.View);
    bool ink = false;
    // Scans the middle row of the 400-pixel client, 60 pixels to either side of the centre at x =
    // 310. One dark pixel is enough to show text there.
    for (int x = 250; x < 370; ++x)
        ink = ink || img.pixelColor(x, 200).lightness() < 128;
    EXPECT_TRUE(ink);

    TViewFixture s(6);
    // Fills in 0, 5, 4, 3, 2, 1: every value once and out of order. The items point at these
    // elements, so the view sees the values although they are set after the items were added.
    for (int i = 0; i < 6; ++i)
        s.Data[i] = (i * 5) % 6;
    // The result goes back through the reference: negative when a belongs before b, positive when
    // after it.
    s.View.OnCompare = [](TPictureView*, void* a, void* b, int& c) {
        c = *static_cast<int*>(a) - *static_cast<int*>(b);
    };
    s.View.Sort();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(*static_cast<int*>(s.View.Item(i)), i);
}
