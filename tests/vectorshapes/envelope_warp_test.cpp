// Envelope warp: paths bent between an outline's edges, markers kept, degenerate edges refused.
#include "vectorshapes/extpolygons.h"

#include "vectorshapes_test_support.h"

using namespace shapetest;

namespace {

// The outlines here are drawn in the unit square, so this rectangle scales them by 100: an edge at
// y = 0.4 lands at 40.
const TGPRectF OutRect(0, 0, 100, 100);

// A polygon of lines through the given corners, clockwise, with its warp edges.
TGPExtPolygon& addRing(TGPExtPolygons& set, std::initializer_list<TGPPointF> corners, TGPExtDeformKind kind)
{
    auto polygon = std::make_unique<TGPExtPolygon>(&set);
    const std::vector<TGPPointF> pts(corners);
    // Closed, so n distinct corners give n parts, part i running from corner i to corner i + 1.
    // For a square that makes part 0 the top, 1 the right, 2 the bottom and 3 the left, the
    // indices the edge lists use.
    polygon->AddLines(pts.data(), int(pts.size()), true);
    polygon->SetDeformKind(kind);
    polygon->CloseFigure();
    // Taken before the move: handing over the unique_ptr does not relocate the polygon, so the
    // reference holds while the set keeps it.
    TGPExtPolygon& ring = *polygon;
    set.AddPolygon(std::move(polygon));
    return ring;
}

// A square whose top edge is an arc from (0, 0.4) over (0.5, -0.2) to (1, 0.4).
TGPExtPolygon& addArchedSquare(TGPExtPolygons& set)
{
    TGPExtPolygon& polygon = addRing(set, {P(0, 0.4f), P(1, 0.4f), P(1, 1), P(0, 1)}, edkHorz);
    // Takes over the line that SetItem is about to replace and frees it when the function returns,
    // so the list must not free it as well.
    std::unique_ptr<TGPPolyBasisPart> old(polygon.Part(0));
    polygon.Parts().SetItem(0, new TGPPolyBezier3Part(P(0, 0.4f), P(0.5f, -0.2f), P(1, 0.4f), &polygon));
    polygon.SetTLParts({0});
    polygon.SetRLParts({1});
    polygon.SetBLParts({2});
    polygon.SetLLParts({3});
    polygon.Update();
    return polygon;
}

// Shortest distance from p to the flattened figures of path.
double distanceToPath(const TGPPointF& p, const TGPGraphicsPath& path)
{
    // Works on a flattened copy, so the caller's path keeps its curves and the distance can be
    // taken segment by segment.
    TGPGraphicsPath flat(path);
    flat.Flatten(nullptr, 0.01f);
    const auto& pts = flat.Points();
    const auto& types = flat.Types();
    double best = 1e30;
    for (size_t i = 0; i < pts.size(); ++i) {
        best = std::min(best, distance(p, pts[i]));
        // A point typed as a start opens a new figure, and the gap leading to it is no segment.
        // Closing segments are not measured either, so a closed figure has to end on its own start
        // point, as the one passed in here does.
        if (i + 1 < pts.size() && (types[i + 1] & PathPointTypePathTypeMask) != PathPointTypeStart) {
            const double dx = double(pts[i + 1].X) - pts[i].X, dy = double(pts[i + 1].Y) - pts[i].Y;
            const double len2 = dx * dx + dy * dy;
            if (len2 > 0) {
                // The foot of the perpendicular, clamped to the segment's ends. Duplicate points
                // would divide by zero, hence the length test; their distance is already covered
                // by the point check above.
                const double t = std::clamp(((p.X - pts[i].X) * dx + (p.Y - pts[i].Y) * dy) / len2, 0.0, 1.0);
                best = std::min(best, distance(p, P(float(pts[i].X + t * dx), float(pts[i].Y + t * dy))));
            }
        }
    }
    return best;
}

int markerCount(const TGPGraphicsPath& path)
{
    int count = 0;
    // The marker is one bit in the type byte beside the point type and the close flag, so it is
    // tested by mask and not by equality.
    for (uint8_t type : path.Types())
        count += (type & PathPointTypePathMarker) != 0;
    return count;
}

} // namespace

TEST(EnvelopeWarp, WithoutAWarpTheSourceIsCopied)
{
    TGPExtPolygons set(esfRectangle);
    TGPGraphicsPath source, out;
    source.AddLine(0, 0, 10, 10);
    source.SetMarker();
    // Old content in the target: it must be gone afterwards, as the result has to equal the source
    // point for point.
    out.AddLine(1, 1, 2, 2);
    EXPECT_FALSE(set.Polygon(0)->DeformPath(OutRect, source, out));
    EXPECT_EQ(out.Points(), source.Points());
    EXPECT_EQ(out.Types(), source.Types());
}

TEST(EnvelopeWarp, StraightEdgesLeaveTheSourceInPlace)
{
    for (TGPExtDeformKind kind : {edkHorz, edkVert, edkBoth}) {
        SCOPED_TRACE(int(kind));
        TGPExtPolygons set;
        TGPExtPolygon& square = addRing(set, {P(0, 0), P(1, 0), P(1, 1), P(0, 1)}, kind);
        square.SetTLParts({0});
        square.SetRLParts({1});
        square.SetBLParts({2});
        square.SetLLParts({3});
        TGPGraphicsPath source, out;
        source.AddLine(10, 20, 90, 30);
        source.AddLine(90, 30, 50, 80);
        source.AddBezier(P(50, 80), P(30, 90), P(10, 60), P(10, 20));
        source.CloseFigure();
        ASSERT_TRUE(set.DeformPath(OutRect, source, out));
        // The two lines alone are about 145 units long, so more than 100 points shows that the
        // path was subdivided and really went through the warp. A plain copy would have only a
        // handful.
        EXPECT_GT(out.GetPointCount(), 100);
        for (const TGPPointF& p : out.Points())
            ASSERT_LE(distanceToPath(p, source), 0.06) << p.X << "," << p.Y;
        EXPECT_TRUE(out.Types().back() & PathPointTypeCloseSubpath);
    }
}

TEST(EnvelopeWarp, AMiddleLineRunsHalfwayBetweenAnArchedTopAndAStraightBottom)
{
    TGPExtPolygons set;
    addArchedSquare(set);
    TGPGraphicsPath source, out;
    source.AddLine(0, 50, 100, 50);
    ASSERT_TRUE(set.DeformPath(OutRect, source, out));
    // One step per unit of length plus the start point, which is why index 50 below is the point
    // at x = 50.
    ASSERT_EQ(out.GetPointCount(), 101);
    // The top edge in the output: the cubic (0, 40) (50, -20) (50, -20) (100, 40).
    auto topAt = [](double x) {
        double lo = 0, hi = 1;
        // Solves x(t) = x by bisection. That works because x(t) = 150t(1 - t) + 100t³ rises all
        // the way from 0 to 100; 60 halvings exhaust the precision of a double.
        for (int i = 0; i < 60; ++i) {
            const double t = (lo + hi) / 2;
            (150 * t * (1 - t) + 100 * t * t * t < x ? lo : hi) = t;
        }
        const double t = lo;
        return 40 * ((1 - t) * (1 - t) * (1 - t) + t * t * t) - 60 * t * (1 - t);
    };
    for (const TGPPointF& p : out.Points())
        EXPECT_NEAR(p.Y, (topAt(p.X) + 100) / 2, 0.06) << p.X;
    // At t = 0.5 the arch is at y = 40 × 0.25 - 15 = -5, and halfway from there to the bottom at
    // 100 is 47.5.
    EXPECT_TRUE(near(out.Points()[50], P(50, 47.5f), 0.06f));
}

TEST(EnvelopeWarp, VerticalWarpBendsBetweenLeftAndRight)
{
    // The right edge bulges out to x = 1.3 at its middle (as drawn, 0.75 of the control point's reach).
    TGPExtPolygons set;
    TGPExtPolygon& polygon = addRing(set, {P(0, 0), P(1, 0), P(1, 1), P(0, 1)}, edkVert);
    std::unique_ptr<TGPPolyBasisPart> old(polygon.Part(1));
    polygon.Parts().SetItem(1, new TGPPolyBezier3Part(P(1, 0), P(1.4f, 0.5f), P(1, 1), &polygon));
    polygon.SetRLParts({1});
    polygon.SetLLParts({3});
    TGPGraphicsPath source, out;
    // This line lies on the right edge itself, so it must take that edge's shape: the middle moves
    // out to 1.3 × 100 = 130 while the ends stay.
    source.AddLine(100, 0, 100, 100);
    ASSERT_TRUE(polygon.DeformPath(OutRect, source, out));
    EXPECT_TRUE(near(out.Points()[50], P(130, 50), 0.06f));
    EXPECT_TRUE(near(out.Points().front(), P(100, 0), 0.01f));
}

TEST(EnvelopeWarp, MarkersBetweenSectionsSurvive)
{
    TGPExtPolygons set;
    addArchedSquare(set);
    // Three "characters" of one or two figures each, each followed by a marker.
    TGPGraphicsPath source, out;
    source.AddRectangle(TGPRectF(10, 40, 10, 20));
    source.SetMarker();
    source.AddRectangle(TGPRectF(30, 40, 10, 20));
    // A second figure within the same section: the warp must neither put a marker between the two
    // figures nor lose the one after them.
    source.AddEllipse(TGPRectF(32, 45, 6, 6));
    source.SetMarker();
    source.AddRectangle(TGPRectF(50, 40, 10, 20));
    source.SetMarker();
    ASSERT_TRUE(set.DeformPath(OutRect, source, out));
    EXPECT_EQ(markerCount(out), 3);
    TGPGraphicsPathIterator sections(&out);
    std::vector<int> figures;
    TGPGraphicsPath section;
    // NextMarker gives the number of points in the section it copied, so 0 ends the loop.
    while (sections.NextMarker(&section) > 0)
        figures.push_back(TGPGraphicsPathIterator(&section).GetSubpathCount());
    EXPECT_EQ(figures, (std::vector<int>{1, 2, 1}));
}

TEST(EnvelopeWarp, EdgesThatCannotCarryAWarpLeaveTheSource)
{
    TGPGraphicsPath source;
    source.AddLine(0, 50, 100, 50);
    // Edges are part indices of the unit square. Part 1 is vertical and so has no width as a top
    // edge; part 0 is horizontal and has no height as a right edge.
    const struct {
        const char* what;
        TGPExtDeformKind kind;
        TIntegerDynArray top, bottom, left, right;
        TGPRectF rect;
    } cases[] = {
        {"no top edge", edkHorz, {}, {2}, {3}, {1}, OutRect},
        {"top edge without width", edkHorz, {1}, {2}, {3}, {1}, OutRect},
        {"no left edge", edkVert, {0}, {2}, {}, {1}, OutRect},
        {"right edge without height", edkBoth, {0}, {2}, {3}, {0}, OutRect},
        {"empty output rectangle", edkHorz, {0}, {2}, {3}, {1}, TGPRectF(0, 0, 0, 100)},
        {"unknown kind", TGPExtDeformKind(-2), {0}, {2}, {3}, {1}, OutRect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGPExtPolygons set;
        TGPExtPolygon& square = addRing(set, {P(0, 0), P(1, 0), P(1, 1), P(0, 1)}, c.kind);
        square.SetTLParts(c.top);
        square.SetBLParts(c.bottom);
        square.SetLLParts(c.left);
        square.SetRLParts(c.right);
        TGPGraphicsPath out;
        // Refusal has two sides: the result is false, yet the target still receives the source's
        // points, so a caller can draw it either way.
        EXPECT_FALSE(square.DeformPath(c.rect, source, out));
        EXPECT_EQ(out.Points(), source.Points());
    }
}

TEST(EnvelopeWarp, PointsPastAnEdgeExtendItsEndSegments)
{
    // Top edge: flat to the middle, then rising to y = 0.2 at the right; the bottom is straight.
    TGPExtPolygons set;
    TGPExtPolygon& polygon = addRing(set, {P(0, 0), P(0.5f, 0), P(1, 0.2f), P(1, 1), P(0, 1)}, edkHorz);
    // Two parts chained into one top edge. With five corners the bottom is part 3, not part 2.
    polygon.SetTLParts({0, 1});
    polygon.SetBLParts({3});
    TGPGraphicsPath source, out;
    source.AddLine(-50, 0, 150, 0);
    ASSERT_TRUE(polygon.DeformPath(OutRect, source, out));
    // The last segment rises 20 over 50 units, so 50 units past the edge it has risen 20 more.
    EXPECT_TRUE(near(out.Points().back(), P(150, 40), 0.01f));
    EXPECT_TRUE(near(out.Points().front(), P(-50, 0), 0.01f));
    // The line starts at x = -50 and is cut in unit steps, so index 125 is x = 75, halfway up the
    // rising segment: y = 10.
    EXPECT_TRUE(near(out.Points()[125], P(75, 10), 0.01f));
}
