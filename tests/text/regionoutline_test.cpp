// Tests of region outlines: the lines of rectangle sets with shared edges cut away, drawing and chaining them.
#include "text/formtext/regionoutline.h"

#include "drawing/mygraphics.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace {

// Checks the outline of rectangle sets in three forms: as a list of lines, as pixels and as a
// path. The table test feeds rectangles to TLines and flattens the result through segments() into
// TSeg values, which are compared with the expected list and printed by show() on a mismatch. The
// later tests take the lines from a region, draw that region into an image and probe single
// pixels, then chain lines into a path scaled by a bitmap's size.
struct TSeg {
    float Sx, Sy, Ex, Ey;
    // Compares the floats exactly and end by end, so a line running the other way is a different
    // segment. This works without a tolerance because the table's coordinates are small whole
    // numbers or the same float expression.
    friend bool operator==(const TSeg&, const TSeg&) = default;
};

std::vector<TSeg> segments(const TLines& lines)
{
    std::vector<TSeg> result;
    for (int i = 0; i < lines.Count(); ++i) {
        const TLine* l = lines.Lines(i);
        result.push_back({l->StartX(), l->StartY(), l->EndeX(), l->EndeY()});
    }
    return result;
}

std::string show(const std::vector<TSeg>& segs)
{
    std::string s;
    // to_string writes six decimals, so two heights one float step apart both print as 5.000000
    // even though the comparison tells them apart.
    for (const TSeg& g : segs)
        s += "(" + std::to_string(g.Sx) + "," + std::to_string(g.Sy) + ")-(" + std::to_string(g.Ex) + ","
             + std::to_string(g.Ey) + ") ";
    return s;
}

} // namespace

TEST(RegionOutline, RectangleSetsAsATable)
{
    // The next float above 5, about 0.0000005 further down the picture. It leaves a gap that only
    // an exact comparison of heights notices: eight lines remain, where exact stacking gives six.
    const float justBelow = std::nextafter(5.0f, 10.0f);
    struct TCase {
        const char* Name;
        // Each entry is x, y, width, height: {2, 0, 6, 5} spans x from 2 to 8.
        std::vector<TGPRectF> Rects;
        // Order and direction both count. With an upper edge from 2 to 8 over a lower one from 0
        // to 10, the pieces 0 to 2 and 8 to 10 remain.
        std::vector<TSeg> Expected;
    };
    const TCase cases[] = {
        {"one rectangle: top, right, bottom, left",
         {{0, 0, 10, 5}},
         {{0, 0, 10, 0}, {10, 0, 10, 5}, {10, 5, 0, 5}, {0, 5, 0, 0}}},
        {"two stacked exactly lose their shared edge",
         {{0, 0, 10, 5}, {0, 5, 10, 5}},
         {{0, 0, 10, 0}, {10, 0, 10, 5}, {0, 5, 0, 0}, {10, 5, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 5}}},
        {"a wider lower one keeps two rightward pieces of its top",
         {{2, 0, 6, 5}, {0, 5, 10, 5}},
         {{2, 0, 8, 0},
          {8, 0, 8, 5},
          {2, 5, 2, 0},
          {0, 5, 2, 5},
          {8, 5, 10, 5},
          {10, 5, 10, 10},
          {10, 10, 0, 10},
          {0, 10, 0, 5}}},
        {"a wider upper one: a rightward left piece and a leftward right piece",
         {{0, 0, 10, 5}, {2, 5, 6, 5}},
         {{0, 0, 10, 0},
          {10, 0, 10, 5},
          {0, 5, 0, 0},
          {0, 5, 2, 5},
          {10, 5, 8, 5},
          {8, 5, 8, 10},
          {8, 10, 2, 10},
          {2, 10, 2, 5}}},
        {"touching at one x: both keep their full lengths",
         {{0, 0, 5, 5}, {5, 5, 5, 5}},
         {{0, 0, 5, 0},
          {5, 0, 5, 5},
          {0, 5, 0, 0},
          {0, 5, 5, 5},
          {5, 5, 10, 5},
          {10, 5, 10, 10},
          {10, 10, 5, 10},
          {5, 10, 5, 5}}},
        {"heights one bit apart are not merged",
         {{0, 0, 10, 5}, {0, justBelow, 10, 5}},
         {{0, 0, 10, 0},
          {10, 0, 10, 5},
          {10, 5, 0, 5},
          {0, 5, 0, 0},
          {0, justBelow, 10, justBelow},
          {10, justBelow, 10, justBelow + 5},
          {10, justBelow + 5, 0, justBelow + 5},
          {0, justBelow + 5, 0, justBelow}}},
        {"no rectangle, no line", {}, {}},
    };
    for (const TCase& c : cases) {
        TLines lines;
        lines.AddRects(c.Rects);
        const std::vector<TSeg> got = segments(lines);
        EXPECT_EQ(got, c.Expected) << c.Name << ": " << show(got);
    }
    // Directions follow the ends; a line of length 0 runs left.
    EXPECT_EQ(TLine(0, 0, 10, 0).Direction(), ldRight);
    EXPECT_EQ(TLine(3, 0, 3, 0).Direction(), ldLeft);
    EXPECT_EQ(TLine(0, 5, 0, 0).Direction(), ldUp);
    TLine line(0, 0, 10, 0);
    // The same object is changed twice, so a direction remembered from construction would fail
    // here.
    line.ChangeHorzLine(10, 0);
    EXPECT_EQ(line.Direction(), ldLeft);
    line.ChangeVertLine(0, 4);
    EXPECT_EQ(line.Direction(), ldDown);
}

TEST(RegionOutline, FromARegionAndDrawn)
{
    TGPRegion region(TGPRectF(10, 10, 40, 20));
    region.Union(TGPRectF(10, 30, 60, 20));
    TLines lines;
    lines.AddRegion(&region);
    // Three lines of the upper rectangle and four of the lower, whose top keeps only x 50 to 70.
    // The two left sides meet at y 30 but stay separate lines.
    EXPECT_EQ(lines.Count(), 7);

    QImage image(80, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the drawing object's life before the image is saved and read.
        TMyGraphics graphics(&image, false, true);
        TGPPen pen(0xFF0000FF, 1);
        DrawRegionOutline(&graphics, &pen, &region);
    }
    fwktest::savePng(image, QStringLiteral("regionoutline.png"));
    // A line on a pixel edge covers the rows on both sides of it in part.
    const auto blue = [&](int x, int y) {
        // White gives 0 and full blue 255, so a half-covered pixel at about 128 still counts.
        const auto bluish = [&](QRgb c) { return qBlue(c) - qRed(c) > 40; };
        return bluish(image.pixel(x, y)) || bluish(image.pixel(x, y - 1)) || bluish(image.pixel(x - 1, y));
    };
    EXPECT_TRUE(blue(30, 10));  // top
    EXPECT_TRUE(blue(60, 30));  // the lower one's top beyond the upper
    EXPECT_FALSE(blue(30, 30)); // the shared part is not drawn
    EXPECT_TRUE(blue(10, 40));  // left

    TGPRegion empty;
    empty.MakeEmpty();
    TLines none;
    none.AddRegion(&empty);
    EXPECT_EQ(none.Count(), 0);
}

TEST(RegionOutline, ChainedIntoAPath)
{
    TLines lines;
    lines.AddRects({{0, 0, 10, 5}, {0, 5, 20, 5}});
    TGPBitmap bitmap(20, 10);
    TGPGraphicsPath path;
    lines.GetPath(&bitmap, &path);
    EXPECT_EQ(lines.Count(), 0); // used up
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_FLOAT_EQ(bounds.X, 0);
    EXPECT_FLOAT_EQ(bounds.Width, 1);
    EXPECT_FLOAT_EQ(bounds.Height, 1);
    // The outline of the union, in the unit square: a point of the lower part's right half is inside.
    EXPECT_TRUE(path.IsVisible(0.9f, 0.8f));
    // In bitmap units this is (18, 2), right of the upper rectangle, which ends at x 10.
    EXPECT_FALSE(path.IsVisible(0.9f, 0.2f));

    TLines empty;
    // The path still holds the previous outline, so a count of 0 shows that GetPath replaces the
    // old content even when there are no lines.
    empty.GetPath(&bitmap, &path);
    EXPECT_EQ(path.GetPointCount(), 0);
}
