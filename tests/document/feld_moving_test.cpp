// Field moving and sizing: the end of a drag, moves in the right mode and in flipped areas, alignment and snapping.
#include "tests/document/document_fixtures.h"

#include "document/docstate.h"
#include "document/layout/layoutbereich.h"
#include "foundation/zentral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace doctest;

namespace {

// The default area: paint rectangle (0, 0, 2000, 1500), inner rectangle (100, 100, 1800, 1300).
struct MovingTest : ::testing::Test {
    TestLayout layout;
    // The layout member holds the area, and GoogleTest builds a new fixture for each test, so a
    // flip set on the area in one test does not reach the next.
    TLayoutBereich* area() const { return layout.Area(0, 0); }
};

} // namespace

TEST_F(MovingTest, EndChangingGivesMinimumSizes)
{
    // A field just placed and released at 15 wide gets 50 mm.
    TestFeld neu(area(), nullptr, 600, 400);
    // The field is built directly and has no size yet, so the two steps are its whole size: 0 + 15
    // wide, 0 + 30 high.
    neu.ChangeSize(15, 30, {stRight, stBottom}, false);
    neu.EndChanging();
    EXPECT_FLOAT_EQ(neu.Width(), 500);
    // Each side is judged by itself: the width jumps to 500 units, the height stays as it was
    // dragged. One millimetre is ten units.
    EXPECT_FLOAT_EQ(neu.Height(), 30);
    EXPECT_FALSE(neu.Changing());
    EXPECT_FALSE(neu.SizeChanged());

    // A read field: 20 or less becomes 1 mm, 20.5 stays.
    struct Case {
        float dx;
        float width;
    };
    // PlacedField gives a width of 300, so the steps lead to 300 - 280 = 20, 300 - 279.5 = 20.5
    // and 300 - 295 = 5. The limit of 20 itself still counts as too small, and both 20 and 5 end
    // at 10.
    for (const Case c : {Case{-280, 10}, Case{-279.5f, 20.5f}, Case{-295, 10}}) {
        auto feld = PlacedField(area(), nullptr, 600, 400);
        feld->ChangeSize(c.dx, 0, {stRight}, false);
        feld->EndChanging();
        EXPECT_FLOAT_EQ(feld->Width(), c.width) << c.dx;
        EXPECT_FLOAT_EQ(feld->WinRect().Width, c.width);
        // The right handle was dragged, so the left edge has to stay put even when the minimum
        // size changes the width again.
        EXPECT_FLOAT_EQ(feld->WinRect().X, 600);
    }
}

TEST_F(MovingTest, EndChangingMakesEqualSides)
{
    auto feld = PlacedField(area(), nullptr, 600, 400, 200, 200);
    feld->SetGleichseitig(true);
    // Only the width is dragged, from 200 to 300. The height follows in EndChanging and not in
    // ChangeSize, so code that reads the size during a drag must not rely on equal sides.
    feld->ChangeSize(100, 0, {stRight}, false);
    EXPECT_FLOAT_EQ(feld->Height(), 200); // while dragging the sides may differ
    feld->EndChanging();
    EXPECT_FLOAT_EQ(feld->Width(), 300);
    EXPECT_FLOAT_EQ(feld->Height(), 300);
}

TEST_F(MovingTest, DraggingTheLeftHandleAcrossTheRightSide)
{
    auto feld = PlacedField(area(), nullptr, 600, 400, 100, 200);
    // The left edge goes from 600 to 750 while the right side stays at 700. Width() keeps the
    // sign, 100 - 150 = -50, but WinRect() is already put in order and starts at 700 with a width
    // of 50.
    feld->ChangeSize(150, 0, {stLeft}, false);
    EXPECT_FLOAT_EQ(feld->Width(), -50);
    EXPECT_EQ(feld->WinRect(), TGPRectF(700, 400, 50, 200));
    feld->EndChanging();
    // EndChanging turns the negative width into a positive one and moves PosX to the new left
    // edge. The visible rectangle is the same before and after, so the field does not jump on
    // release.
    EXPECT_FLOAT_EQ(feld->Width(), 50);
    EXPECT_EQ(feld->WinRect(), TGPRectF(700, 400, 50, 200));
    EXPECT_FLOAT_EQ(feld->PosX(), 700);
}

TEST_F(MovingTest, EndOfAMoveKeepsTheFieldInsideTheArea)
{
    auto feld = PlacedField(area(), nullptr, 100, 100);
    // During the drag the field may leave the area: 100 - 250 = -150.
    feld->ChangePos(-250, -30, false);
    EXPECT_FLOAT_EQ(feld->WinRect().X, -150);
    feld->EndChanging();
    // The limit is the paint rectangle and not the inner one: the left edge is brought back to 0,
    // not to 100, and the top edge at 100 - 30 = 70 stays although the inner rectangle begins at
    // 100.
    EXPECT_FLOAT_EQ(feld->WinRect().X, 0);
    EXPECT_FLOAT_EQ(feld->WinRect().Y, 70);
    EXPECT_FLOAT_EQ(feld->PosX(), 0);
}

TEST_F(MovingTest, MovesInTheRightModeAndInAFlippedArea)
{
    struct Case {
        bool flipped, canFlip;
        float posX, winX;
    };
    // Flush right is 1900 - 300 = 1600.
    const Case cases[] = {{false, true, -5, 1605}, {true, true, 5, 1595}, {true, false, -5, 1605}};
    for (const Case& c : cases) {
        area()->SetFlipShow(c.flipped);
        auto feld = PlacedField(area(), nullptr, 600, 400);
        feld->SetRelXPos(rxpRahmenRechts);
        feld->SetPosX(0);
        ASSERT_FLOAT_EQ(feld->WinRect().Right(), 1900);
        // StartMoving takes the snap point as the move position, here the top left corner.
        // ChangePos then carries it along, which is why MovePosX equals the left edge below.
        feld->StartMoving();
        feld->ChangePos(5, 0, c.canFlip);
        EXPECT_FLOAT_EQ(feld->PosX(), c.posX) << c.flipped << c.canFlip;
        EXPECT_FLOAT_EQ(feld->WinRect().X, c.winX);
        EXPECT_FLOAT_EQ(feld->MovePosX(), c.winX);
        EXPECT_FLOAT_EQ(feld->MovePosY(), 400);
        // Ending the move must not alter the result: even at 1605 the right edge is 1905, beyond
        // the frame but still inside the paint rectangle.
        feld->EndChanging();
        EXPECT_FLOAT_EQ(feld->PosX(), c.posX);
        EXPECT_FLOAT_EQ(feld->WinRect().X, c.winX);
    }
}

TEST_F(MovingTest, SetAlignWidthOfATurnedFieldKeepsTheOppositeCorner)
{
    auto feld = PlacedField(area(), nullptr, 600, 400, 300, 200);
    feld->FCanRotate = true;
    feld->SetFldAngle(30);
    feld->CalcWinRect();
    // The corners run around the field, so the index plus 2, modulo 4, is the diagonal partner.
    // The rightmost corner is searched because the turn decides which index it has.
    const TRotRect before = feld->RotRect();
    const int rightmost =
        int(std::max_element(before.begin(), before.end(), [](const TPoint& a, const TPoint& b) { return a.X < b.X; })
            - before.begin());
    const TPoint opposite = before[size_t((rightmost + 2) % 4)];
    const float width = feld->RotBounds().Width;
    // The value asked for is the width of the turned bounds, not of the field. At 30 degrees a 300
    // by 200 field has bounds about 300 × 0.866 + 200 × 0.5 = 360 wide, so about 460 is asked. The
    // field changes its own size until the bounds fit, with angle and opposite corner kept.
    feld->SetAlignWidth(width + 100);
    EXPECT_NEAR(feld->RotBounds().Width, width + 100, 2);
    EXPECT_NEAR(feld->RotRect()[size_t((rightmost + 2) % 4)].X, opposite.X, 1.5);
    EXPECT_NEAR(feld->RotRect()[size_t((rightmost + 2) % 4)].Y, opposite.Y, 1.5);
    EXPECT_FLOAT_EQ(feld->FldAngle(), 30);
    // The height the same way.
    const float height = feld->RotBounds().Height;
    feld->SetAlignHeight(height - 60);
    EXPECT_NEAR(feld->RotBounds().Height, height - 60, 2);
}

TEST_F(MovingTest, AlignmentValuesOfTurnedFieldsUseTheTurnedBounds)
{
    auto feld = PlacedField(area(), nullptr, 600, 400, 400, 200);
    feld->FCanRotate = true;
    feld->SetFldAngle(90);
    feld->CalcWinRect();
    // Turned by 90 degrees about its centre (800, 500), the 400 by 200 field covers 200 by 400, so
    // the left edge is 800 - 100 = 700 and not 600.
    EXPECT_FLOAT_EQ(feld->GetAlignLeft(), 700);
    EXPECT_FLOAT_EQ(feld->GetAlignWidth(), 200);
    feld->SetAlignLeft(1000);
    EXPECT_FLOAT_EQ(feld->GetAlignLeft(), 1000);
    feld->SetAlignBottom(1400);
    EXPECT_FLOAT_EQ(feld->GetAlignBottom(), 1400);
    feld->SetAlignCenterH(500);
    EXPECT_FLOAT_EQ(feld->GetAlignCenterH(), 500);
    // Unturned, the width is the field's own.
    auto plain = PlacedField(area(), nullptr, 600, 400);
    plain->SetAlignWidth(250);
    EXPECT_FLOAT_EQ(plain->Width(), 250);
    plain->SetAlignRight(1200);
    EXPECT_FLOAT_EQ(plain->WinRect().Right(), 1200);
}

TEST_F(MovingTest, SnapPointAndTheGrabbedHandle)
{
    auto feld = PlacedField(area(), nullptr, 600, 400, 300, 200);
    struct SnapCase {
        TSnapHPos h;
        TSnapVPos v;
        TTouchPos pos;
        float x, y;
    };
    for (const SnapCase c :
         {SnapCase{shpRight, svpCenter, tpMiddleRight, 900, 500}, SnapCase{shpLeft, svpBottom, tpBottomLeft, 600, 600},
          SnapCase{shpCenter, svpTop, tpTopCenter, 750, 400}}) {
        feld->SetSnapHPos(c.h);
        feld->SetSnapVPos(c.v);
        // SnapPos joins the horizontal and vertical choice into one touch position. StartMoving
        // then turns it into a point of the field, which spans (600, 400) to (900, 600).
        EXPECT_EQ(feld->SnapPos(), c.pos);
        feld->StartMoving();
        EXPECT_FLOAT_EQ(feld->MovePosX(), c.x);
        EXPECT_FLOAT_EQ(feld->MovePosY(), c.y);
    }
    struct SizeCase {
        THitArea area;
        float x, y;
    };
    const SizeCase sizes[] = {{haTLeft, 600, 400}, {haTop, 750, 400},   {haTRight, 900, 400}, {haLeft, 600, 500},
                              {haRight, 900, 500}, {haBLeft, 600, 600}, {haBottom, 750, 600}, {haBRight, 900, 600}};
    for (const SizeCase& c : sizes) {
        // The values are spoiled before each handle, so that a coordinate StartSizing fails to set
        // cannot pass with the value of the case before.
        feld->SetMovePosX(-1);
        feld->SetMovePosY(-1);
        feld->StartSizing(c.area);
        EXPECT_FLOAT_EQ(feld->MovePosX(), c.x) << int(c.area);
        EXPECT_FLOAT_EQ(feld->MovePosY(), c.y) << int(c.area);
    }
    // The centre is no sizing handle, so the move position keeps the 900 of the last case, the
    // bottom right handle.
    feld->StartSizing(haCenter);
    EXPECT_FLOAT_EQ(feld->MovePosX(), 900);
}

TEST_F(MovingTest, AlignmentLinesReachTheNearestFieldOnEachSide)
{
    // The moving field spans (1000, 1000) - (1200, 1100).
    struct Other {
        float x, y, w, h;
    };
    const Other others[] = {
        {1000, 500, 100, 100},  // left edge, above
        {1000, 800, 100, 50},   // left edge, nearer above
        {1000, 1300, 100, 100}, // left edge, below
        {1000, 1200, 100, 50},  // left edge, nearer below
        {700, 1000, 200, 60},   // top edge, to the left
        {1300, 1000, 50, 50},   // top edge, to the right
        {999, 700, 100, 100},   // one unit off: no line
    };
    std::vector<std::unique_ptr<TestFeld>> felder;
    for (const Other& o : others)
        felder.push_back(PlacedField(area(), nullptr, o.x, o.y, o.w, o.h));
    // Both orders must give the same lines. Taking simply the last match would give 800 for the
    // start of the left line forwards but 500 backwards.
    for (bool reversed : {false, true}) {
        const float max = std::numeric_limits<float>::max();
        // Each pair is the start and end of one line: left, top, right, bottom. The calls share
        // these values and narrow them field by field, so -1 and max must be set before the first
        // call and remain where no field lines up.
        float ls = -1, le = max, ts = -1, te = max, rs = -1, re = max, bs = -1, be = max;
        for (size_t i = 0; i < felder.size(); ++i) {
            const auto& f = felder[reversed ? felder.size() - 1 - i : i];
            f->GetAlignLines(1000, 1000, 1200, 1100, ls, le, ts, te, rs, re, bs, be);
        }
        // A line runs to the far side of the nearest field: the one above spans 800 to 850 and
        // gives 800, the one below spans 1200 to 1250 and gives 1250.
        EXPECT_FLOAT_EQ(ls, 800);
        EXPECT_FLOAT_EQ(le, 1250);
        EXPECT_FLOAT_EQ(ts, 700);
        EXPECT_FLOAT_EQ(te, 1350);
        // No field has its right edge at 1200 or its bottom edge at 1100, so these two lines keep
        // their start values.
        EXPECT_FLOAT_EQ(rs, -1);
        EXPECT_FLOAT_EQ(re, max);
        EXPECT_FLOAT_EQ(bs, -1);
    }
}

TEST_F(MovingTest, FrameMovesAndPageSizes)
{
    const TCurrentDocumentGuard document;
    LayoutModified = false;
    auto feld = PlacedField(area(), nullptr, 600, 400);
    // MoveRight switches the position mode as well as the place, so the field is tied to the right
    // frame edge, 100 + 1800 = 1900.
    feld->MoveRight(false);
    EXPECT_EQ(feld->RelXPos(), rxpRahmenRechts);
    EXPECT_FLOAT_EQ(feld->WinRect().Right(), 1900);
    EXPECT_TRUE(LayoutModified);
    feld->MoveVCenter(false);
    EXPECT_FLOAT_EQ(feld->WinRect().Y, 100 + (1300 - 200) / 2.0f);
    // A turned field touches the frame with its turned bounds.
    feld->FCanRotate = true;
    feld->SetFldAngle(45);
    feld->CalcWinRect();
    feld->MoveLeft(false);
    EXPECT_NEAR(feld->RotBounds().X, 100, 1);
    feld->MoveBottom(false);
    EXPECT_NEAR(feld->RotBounds().Bottom(), 1400, 1);

    // Setting a page width also centres the field in the frame and ends the automatic width.
    feld->SizePageWidth(1000);
    EXPECT_EQ(feld->RelXPos(), rxpRahmenMitte);
    EXPECT_FLOAT_EQ(feld->Width(), 1000);
    EXPECT_FALSE(feld->AutoWidth());
    // The automatic height is the height of the inner rectangle, 1300. It is read after
    // CalcWinRect has worked out the geometry.
    feld->SizeVAuto();
    feld->CalcWinRect();
    EXPECT_FLOAT_EQ(feld->Height(), 1300);
}

TEST_F(MovingTest, ChangeWinRectLeavesPositionAndSize)
{
    auto feld = PlacedField(area(), nullptr, 600, 400);
    // ChangeWinRect sets just the shown rectangle and the turned bounds. Position and size keep
    // 600 and 300, so the two can differ afterwards.
    feld->ChangeWinRect(10, 20, 30, 40);
    EXPECT_EQ(feld->WinRect(), TGPRectF(10, 20, 30, 40));
    EXPECT_EQ(feld->RotBounds(), TGPRectF(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(feld->PosX(), 600);
    EXPECT_FLOAT_EQ(feld->Width(), 300);
}
