// Outline polygon, envelope warp: bends a path (text above all) so that a rectangle maps onto the
// outline between its top and bottom edges, its left and right edges, or both.
#include "vectorshapes/extpolygon.h"

#include "vectorshapes/outlinehelpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float WarpFlatness = 0.05f;

bool hasFlag(uint8_t type, uint8_t flag)
{
    return (type & flag) != 0;
}

uint8_t kindOf(uint8_t type)
{
    return type & PathPointTypePathTypeMask;
}

// One edge of the outline as a function: the coordinate across the edge at a relative position along
// it (x for the top and bottom edges, y for the left and right ones, 0 at the first point, 1 at the last).
class TEdgeProfile {
public:
    TEdgeProfile(const std::vector<TGPPointF>& points, bool alongX)
    {
        FFirst = points.empty() ? TGPPointF() : points.front();
        FLast = points.empty() ? TGPPointF() : points.back();
        const double start = along(FFirst, alongX), extent = along(FLast, alongX) - start;
        FUsable = points.size() >= 2 && std::isfinite(extent) && extent != 0;
        if (!FUsable)
            return;
        FRel.reserve(points.size());
        FAcross.reserve(points.size());
        for (const TGPPointF& p : points) {
            FRel.push_back((along(p, alongX) - start) / extent);
            FAcross.push_back(alongX ? p.Y : p.X);
        }
        // The first point i >= 1 whose relative position reaches u is the first whose running maximum
        // does; the maxima are sorted, so a binary search finds it also on an edge that turns back.
        FReach.resize(FRel.size());
        FReach[0] = -INFINITY;
        for (size_t i = 1; i < FRel.size(); ++i)
            FReach[i] = std::max(i > 1 ? FReach[i - 1] : -INFINITY, FRel[i]);
    }

    bool Usable() const { return FUsable; }
    const TGPPointF& First() const { return FFirst; }
    const TGPPointF& Last() const { return FLast; }

    double Across(double rel) const
    {
        // Past the far end the last segment is extended, as the first one is before the start.
        const size_t n = FRel.size();
        size_t i = size_t(std::lower_bound(FReach.begin() + 1, FReach.end(), rel) - FReach.begin());
        if (i >= n)
            i = n - 1;
        const double span = FRel[i] - FRel[i - 1];
        if (span == 0)
            return FAcross[i];
        return FAcross[i - 1] + (rel - FRel[i - 1]) / span * (FAcross[i] - FAcross[i - 1]);
    }

private:
    static double along(const TGPPointF& p, bool alongX) { return alongX ? p.X : p.Y; }

    TGPPointF FFirst, FLast;
    bool FUsable = false;
    std::vector<double> FRel, FAcross, FReach;
};

TEdgeProfile profileOf(std::unique_ptr<TGPGraphicsPath> edge, bool reversed, bool alongX)
{
    if (reversed)
        edge->Reverse();
    edge->Flatten(nullptr, WarpFlatness);
    return TEdgeProfile(edge->Points(), alongX);
}

// Between two edges that run along the first axis: the top and bottom edges (both left to right),
// or, with the axes exchanged, the left and right edges (both top to bottom). The sides join the
// edges' first points and their last points; a point keeps its relative place between them.
struct TEnvelope {
    const TEdgeProfile& nearEdge;
    const TEdgeProfile& farEdge;
    TGPRectF rect;
    bool exchanged;

    double along(const TGPPointF& p) const { return exchanged ? p.Y : p.X; }
    double across(const TGPPointF& p) const { return exchanged ? p.X : p.Y; }

    TGPPointF operator()(const TGPPointF& p) const
    {
        const double u = exchanged ? (p.Y - rect.Y) / rect.Height : (p.X - rect.X) / rect.Width;
        const double v = exchanged ? (p.X - rect.X) / rect.Width : (p.Y - rect.Y) / rect.Height;
        const TGPPointF &nearFirst = nearEdge.First(), &farFirst = farEdge.First();
        const TGPPointF &nearLast = nearEdge.Last(), &farLast = farEdge.Last();
        const double start = along(nearFirst) + v * (along(farFirst) - along(nearFirst));
        const double end = along(nearLast) + v * (along(farLast) - along(nearLast));
        const double nearAcross = nearEdge.Across(u), farAcross = farEdge.Across(u);
        const float newAlong = float(start + u * (end - start));
        const float newAcross = float(nearAcross + v * (farAcross - nearAcross));
        return exchanged ? TGPPointF(newAcross, newAlong) : TGPPointF(newAlong, newAcross);
    }
};

// Straight runs become chains of unit steps so that the warp can bend them; Bézier runs stay, the
// figures are closed where the source's are, and the markers between sections survive.
void prepareSource(const TGPGraphicsPath& source, TGPGraphicsPath& out)
{
    const auto& pts = source.Points();
    const auto& types = source.Types();
    const size_t n = pts.size();
    size_t s = 0;
    while (s < n) {
        size_t e = s;
        while (e + 1 < n && kindOf(types[e + 1]) != PathPointTypeStart)
            ++e;
        out.StartFigure();
        const TGPPointF start = pts[s];
        if (e == s)
            out.AddLines(&pts[s], 1);
        for (size_t i = s; i < e;) {
            size_t j = i + 1;
            if (kindOf(types[j]) == PathPointTypeBezier && i + 3 <= e) {
                j = i + 3;
                while (j + 3 <= e && kindOf(types[j + 1]) == PathPointTypeBezier
                       && !hasFlag(types[j], PathPointTypePathMarker))
                    j += 3;
                out.AddBeziers(&pts[i], int(j - i + 1));
            } else {
                while (j + 1 <= e && kindOf(types[j + 1]) != PathPointTypeBezier
                       && !hasFlag(types[j], PathPointTypePathMarker))
                    ++j;
                AddPixelLines(out, &pts[i], int(j - i + 1), false);
            }
            if (j < e && hasFlag(types[j], PathPointTypePathMarker))
                out.SetMarker();
            i = j;
        }
        if (hasFlag(types[e], PathPointTypeCloseSubpath)) {
            if (!(pts[e] == start))
                AddPixelLine(out, pts[e].X, pts[e].Y, start.X, start.Y);
            out.CloseFigure();
        }
        if (hasFlag(types[e], PathPointTypePathMarker))
            out.SetMarker();
        s = e + 1;
    }
}

// Section by section between markers: flattened, every point mapped, figures kept, a marker after each.
void warpSections(const TGPGraphicsPath& source, TGPGraphicsPath& out, const TEnvelope& map)
{
    out.Reset();
    TGPGraphicsPathIterator sections(&source);
    TGPGraphicsPath section;
    std::vector<TGPPointF> figure;
    while (sections.NextMarker(&section) > 0) {
        section.Flatten(nullptr, WarpFlatness);
        const auto& pts = section.Points();
        const auto& types = section.Types();
        for (size_t s = 0; s < pts.size();) {
            size_t e = s;
            while (e + 1 < pts.size() && kindOf(types[e + 1]) != PathPointTypeStart)
                ++e;
            figure.clear();
            for (size_t i = s; i <= e; ++i)
                figure.push_back(map(pts[i]));
            out.StartFigure();
            out.AddLines(figure.data(), int(figure.size()));
            if (hasFlag(types[e], PathPointTypeCloseSubpath))
                out.CloseFigure();
            s = e + 1;
        }
        out.SetMarker();
    }
}

} // namespace

bool TGPExtPolygon::DeformPath(const TGPRectF& outRect, const TGPGraphicsPath& sourcePath,
                               TGPGraphicsPath& outPath) const
{
    auto copyUnchanged = [&] {
        outPath.Reset();
        outPath.AddPath(&sourcePath, false);
        return false;
    };
    const TGPExtDeformKind kind = FDeformKind;
    if (kind != edkHorz && kind != edkVert && kind != edkBoth)
        return copyUnchanged();
    if (!(outRect.Width > 0) || !(outRect.Height > 0))
        return copyUnchanged();
    const bool horz = kind != edkVert, vert = kind != edkHorz;
    const TEdgeProfile top = horz ? profileOf(GetTLPath(outRect), false, true) : TEdgeProfile({}, true);
    const TEdgeProfile bottom = horz ? profileOf(GetBLPath(outRect), true, true) : TEdgeProfile({}, true);
    const TEdgeProfile left = vert ? profileOf(GetLLPath(outRect), true, false) : TEdgeProfile({}, false);
    const TEdgeProfile right = vert ? profileOf(GetRLPath(outRect), false, false) : TEdgeProfile({}, false);
    // An edge the warp needs that is missing or has no extent would divide by zero.
    if ((horz && (!top.Usable() || !bottom.Usable())) || (vert && (!left.Usable() || !right.Usable())))
        return copyUnchanged();

    TGPGraphicsPath prepared;
    prepareSource(sourcePath, prepared);
    const TEnvelope horzWarp{top, bottom, outRect, false};
    const TEnvelope vertWarp{left, right, outRect, true};
    if (kind == edkBoth) {
        TGPGraphicsPath vertical;
        warpSections(prepared, vertical, vertWarp);
        warpSections(vertical, outPath, horzWarp);
    } else if (kind == edkHorz) {
        warpSections(prepared, outPath, horzWarp);
    } else {
        warpSections(prepared, outPath, vertWarp);
    }
    return true;
}
