// Region wrapper: device semantics of edges, rotated rectangles, combinations, painting and the list of live regions.
#include "outlines/regions/regions.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

TEST(Region, RightAndBottomEdgesAreOutside)
{
    const TRegion region(0, 0, 10, 10);
    EXPECT_TRUE(region.PointIsInside(0, 0));
    EXPECT_TRUE(region.PointIsInside(9, 9));
    EXPECT_FALSE(region.PointIsInside(10, 5));
    EXPECT_FALSE(region.PointIsInside(5, 10));
    EXPECT_EQ(region.Bounds(), Rect(0, 0, 10, 10));

    // Touching rectangles share no area; overlapping one pixel does.
    const TRegion right(10, 0, 20, 10);
    EXPECT_TRUE(region.IsOuter(&right));
    const TRegion overlap(9, 9, 20, 20);
    EXPECT_FALSE(region.IsOuter(&overlap));
    EXPECT_TRUE(region.RectIsInside(Rect(9, 9, 30, 30)));
    EXPECT_FALSE(region.RectIsInside(Rect(10, 10, 30, 30)));
}

TEST(Region, InnerEqualAndRects)
{
    const TRegion big(0, 0, 100, 100);
    const TRegion small(10, 10, 20, 20);
    EXPECT_TRUE(big.IsInner(&big));
    EXPECT_TRUE(big.IsInner(&small));
    EXPECT_FALSE(small.IsInner(&big));
    const TRegion copy(&big);
    EXPECT_TRUE(copy.IsEqual(&big));
    EXPECT_FALSE(copy.IsEqual(nullptr));

    TRects rects{Rect(1, 1, 2, 2)};
    TRegion empty(0, 0, 0, 0);
    empty.GetRects(rects);
    EXPECT_TRUE(rects.empty());
    TRegion two(0, 0, 10, 10);
    EXPECT_EQ(two.CombineOr(Rect(20, 0, 30, 10)), rkComplexRegion);
    two.GetRects(rects);
    EXPECT_EQ(rects, (TRects{Rect(0, 0, 10, 10), Rect(20, 0, 30, 10)}));
}

TEST(Region, CombinationsReportTheirKind)
{
    TRegion region(0, 0, 10, 10);
    EXPECT_EQ(region.CombineAnd(Rect(5, 5, 20, 20)), rkSimpleRegion);
    EXPECT_EQ(region.Bounds(), Rect(5, 5, 10, 10));
    EXPECT_EQ(region.CombineXor(Rect(5, 5, 10, 10)), rkNullRegion);
    EXPECT_EQ(region.CombineOr(nullptr), rkError);
    EXPECT_EQ(region.Assign(nullptr), rkError);
    const TRegion other(0, 0, 4, 4);
    EXPECT_EQ(region.Assign(&other), rkSimpleRegion);
    EXPECT_EQ(region.CombineDiff(Rect(0, 0, 2, 4)), rkSimpleRegion);
    EXPECT_EQ(region.Bounds(), Rect(2, 0, 4, 4));
    region.Offset(10, 20);
    EXPECT_EQ(region.Bounds(), Rect(12, 20, 14, 24));
}

TEST(Region, QuarterTurnStandsTheRectangleUpright)
{
    const TRect rect = Rect(0, 0, 100, 50);
    std::unique_ptr<TRegion> unturned(TRegion::CreateRotateRect(rect, QPoint(50, 25), 0));
    const TRegion plain(rect);
    EXPECT_TRUE(unturned->IsEqual(&plain));

    // A quarter turn clockwise about the centre stands the rectangle upright.
    std::unique_ptr<TRegion> turned(TRegion::CreateRotateRect(rect, QPoint(50, 25), 900));
    EXPECT_EQ(turned->Bounds(), Rect(25, -25, 75, 75));
    std::unique_ptr<TRegion> slanted(TRegion::CreateRotateRect(rect, QPoint(0, 0), 300));
    // Clockwise on screen: the far end of the top edge goes down.
    EXPECT_TRUE(slanted->PointIsInside(80, 50));
    EXPECT_FALSE(slanted->PointIsInside(80, 5));
}

TEST(Region, EllipsesPolygonsAndPaths)
{
    std::unique_ptr<TRegion> ellipse(TRegion::CreateElliptic(0, 0, 100, 50));
    EXPECT_TRUE(ellipse->PointIsInside(50, 25));
    EXPECT_FALSE(ellipse->PointIsInside(2, 2));
    std::unique_ptr<TRegion> round(TRegion::CreateRoundRect(0, 0, 100, 50, 20, 20));
    EXPECT_TRUE(round->PointIsInside(50, 1));
    EXPECT_FALSE(round->PointIsInside(0, 0));

    std::unique_ptr<TRegion> triangle(TRegion::CreatePolygon({{0, 0}, {100, 0}, {0, 100}}, RgnAlternate));
    EXPECT_TRUE(triangle->PointIsInside(10, 10));
    EXPECT_FALSE(triangle->PointIsInside(90, 90));

    // Two overlapping squares: the alternate rule leaves the overlap out, winding keeps it.
    const std::vector<QPoint> points{{0, 0}, {20, 0}, {20, 20}, {0, 20}, {10, 10}, {30, 10}, {30, 30}, {10, 30}};
    std::unique_ptr<TRegion> alternate(TRegion::CreatePolyPolygon(points, {4, 4}, RgnAlternate));
    std::unique_ptr<TRegion> winding(TRegion::CreatePolyPolygon(points, {4, 4}, RgnWinding));
    EXPECT_FALSE(alternate->PointIsInside(15, 15));
    EXPECT_TRUE(winding->PointIsInside(15, 15));
    // Counts beyond the points are ignored rather than read past.
    std::unique_ptr<TRegion> clipped(TRegion::CreatePolyPolygon(points, {4, 40}, RgnWinding));
    EXPECT_FALSE(clipped->PointIsInside(25, 25));

    QPainterPath path;
    path.addEllipse(QRectF(0, 0, 40, 40));
    std::unique_ptr<TRegion> fromPath(TRegion::CreateFormPath(path));
    EXPECT_TRUE(fromPath->PointIsInside(20, 20));
    EXPECT_FALSE(fromPath->PointIsInside(1, 1));
}

TEST(Region, PaintingOnACanvas)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setBrush(Qt::red);
        TRegion region(5, 5, 15, 15);
        region.Fill(&painter);
        TRegion framed(20, 20, 35, 35);
        framed.Frame(&painter, QBrush(Qt::blue), 2, 3);
        TRegion inverted(0, 30, 10, 40);
        inverted.Invert(&painter);
        std::unique_ptr<TRegion> clip(TRegion::CreateCurrentClipRgn(&painter));
        EXPECT_TRUE(clip->Handle().isEmpty());
        painter.setClipRect(QRect(0, 0, 10, 10));
        clip.reset(TRegion::CreateCurrentClipRgn(&painter));
        EXPECT_EQ(clip->Bounds(), Rect(0, 0, 10, 10));
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(14, 14), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(21, 27), QColor(Qt::blue)); // left border, 2 wide
    EXPECT_EQ(image.pixelColor(22, 27), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(27, 22), QColor(Qt::blue)); // top border, 3 high
    EXPECT_EQ(image.pixelColor(27, 23), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 35), QColor(Qt::black)); // inverted white
}

TEST(Region, LiveRegionsAreListed)
{
    const size_t before = RegionList().size();
    auto* first = new TRegion(0, 0, 1, 1);
    auto* second = new TRegion(0, 0, 2, 2);
    ASSERT_EQ(RegionList().size(), before + 2);
    EXPECT_EQ(RegionList()[before], first);
    delete first;
    EXPECT_EQ(RegionList().size(), before + 1);
    EXPECT_EQ(RegionList().back(), second);
    // One left alive without an owner is freed with the list.
    FreeRegionList();
    EXPECT_TRUE(RegionList().empty());
}

// A region whose owner is a static made before the first region (the properties panel's copy of the field it
// shows) goes after the list of regions at the program's end: the list must neither free it before its owner does
// nor be gone when the region leaves it. Run in a process of its own, whose end is the one checked.
TEST(RegionDeathTest, ARegionOwnedByAStaticGoesOnceAtTheProgramsEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::unique_ptr<TRegion> owned;
            owned.reset(new TRegion(0, 0, 4, 4));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
