// Outline helpers: pixel-stepped lines, point helpers, preset names and the copy buffers.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlinehelpers.h"
#include "vectorshapes/outlineunit.h"

#include "tests/vectorshapes/vectorshapes_test_support.h"

using namespace shapetest;

TEST(OutlineHelpers, PixelLineVerticesLieOneUnitApart)
{
    const struct {
        TGPPointF from, to;
        std::vector<TGPPointF> vertices;
    } cases[] = {
        {P(0, 0), P(3, 1.5f), {P(0, 0), P(1, 0.5f), P(2, 1), P(3, 1.5f)}},
        {P(3, 0), P(0, 0), {P(3, 0), P(2, 0), P(1, 0), P(0, 0)}},
        // The fractional rest is left out.
        {P(0, 0), P(2.5f, 0), {P(0, 0), P(1, 0), P(2, 0)}},
        {P(1, 5), P(1, 2), {P(1, 5), P(1, 4), P(1, 3), P(1, 2)}},
        // Steep lines still step along x.
        {P(0, 0), P(2, 10), {P(0, 0), P(1, 5), P(2, 10)}},
        {P(4, 4), P(4, 4), {P(4, 4)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.X << "," << c.from.Y << " -> " << c.to.X << "," << c.to.Y);
        TGPGraphicsPath path;
        AddPixelLine(path, c.from.X, c.from.Y, c.to.X, c.to.Y);
        ASSERT_EQ(path.Points().size(), c.vertices.size());
        for (size_t i = 0; i < c.vertices.size(); ++i)
            EXPECT_TRUE(near(path.Points()[i], c.vertices[i])) << i;
        EXPECT_EQ(path.Types()[0], PathPointTypeStart);
    }

    // A line of a stray length is added as it is rather than as millions of vertices.
    TGPGraphicsPath path;
    AddPixelLine(path, 0, 0, 3e9f, 0);
    EXPECT_EQ(path.GetPointCount(), 2);
}

TEST(OutlineHelpers, PixelLinesCloseOnlyRingsOfMoreThanTwoPoints)
{
    const TGPPointF triangle[] = {P(0, 0), P(2, 0), P(2, 2)};
    TGPGraphicsPath open, closed, pair;
    AddPixelLines(open, triangle, 3, false);
    AddPixelLines(closed, triangle, 3, true);
    AddPixelLines(pair, triangle, 2, true);
    // One figure: the lines join, so shared vertices appear once.
    EXPECT_EQ(open.GetPointCount(), 5);
    EXPECT_TRUE(near(closed.Points().back(), P(0, 0)));
    EXPECT_EQ(closed.GetPointCount(), 7);
    EXPECT_EQ(pair.GetPointCount(), 3);
}

TEST(OutlineHelpers, PointHelpersInterpolateAndTurnCorners)
{
    EXPECT_TRUE(near(GpMidPoint(P(0, 1), P(1, 2)), P(0.5f, 1.5f)));
    EXPECT_TRUE(near(GpLerpPoint(0, 0, 10, 20, 0.25f), P(2.5f, 5)));
    EXPECT_TRUE(near(PartMidPoint(TGPPolyBezier3Part(P(0, 0), P(9, 9), P(1, 0), nullptr)), P(0.5f, 0)));
    EXPECT_TRUE(near(RotatedCornerPoint(0, 0, 0.1f, 0.1f, -45), P(0.1f - 0.070711f, 0.1f - 0.070711f), 1e-6f));
    EXPECT_TRUE(near(RotatedCornerPoint(1, 1, -0.3f, -0.3f, -45), P(0.912132f, 0.912132f), 1e-6f));
    for (int form : {0, 1, 115, 438, 439})
        EXPECT_TRUE(GetClipFormName(form).isEmpty());
}

TEST(OutlineHelpers, CopiedPolygonsPasteAsSoundCopies)
{
    ClearOutlineBuffers();
    TGPExtPolygons set(esfRectangle);
    // Nothing copied yet: pasting gives nothing to add.
    EXPECT_EQ(PasteBufferPolygon(&set), nullptr);

    TGPExtPolygon* buffered = SetBufferPolygon(*set.Polygon(0));
    ASSERT_NE(buffered, nullptr);
    EXPECT_EQ(buffered->Parent(), nullptr);
    EXPECT_EQ(buffered->PartCount(), 4);
    // Copying the buffer onto itself keeps a sound copy.
    SetBufferPolygon(*PolygonBuffer());
    EXPECT_EQ(PolygonBuffer()->PartCount(), 4);

    const std::unique_ptr<TGPExtPolygon> pasted = PasteBufferPolygon(&set);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->Parent(), &set);
    EXPECT_EQ(pasted->Part(1)->Pe(), P(1, 1));

    EXPECT_EQ(SetBufferPolygons(set)->Count(), 1);
    ClearOutlineBuffers();
    EXPECT_EQ(PolygonBuffer(), nullptr);
    EXPECT_EQ(PolygonsBuffer(), nullptr);
}
