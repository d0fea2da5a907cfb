// Octagons, rounded rectangles, ovals and capsules; inflating, outline bounds and widened contours.
#include "drawing/gppath2.h"

#include "drawing/gphelpers.h"

#include <cmath>

// Builds closed figures out of polygons, lines and arcs, and derives new paths from existing ones.
// The rectangle overloads unpack their argument for the coordinate overloads, and those without
// explicit corner sizes first work them out from the shorter side. In the arc figures each added
// piece is joined to the end of the one before, so the order of the calls makes the shape.
// Widening and outlining run on a copy and leave the source path alone, while inflating transforms
// the caller's path in place.
TStatus TGPGraphicsPath2::AddOctagon(const TGPRectF& r)
{
    return AddOctagon(r.X, r.Y, r.Width, r.Height);
}

TStatus TGPGraphicsPath2::AddOctagon(float x, float y, float width, float height)
{
    // A tenth of the shorter side on both axes keeps the cuts at 45 degrees: 100 by 40 gives 4 by
    // 4.
    const float cut = std::min(width, height) / 10;
    return AddOctagon(x, y, width, height, cut, cut);
}

TStatus TGPGraphicsPath2::AddOctagon(const TGPRectF& r, float deltaX, float deltaY)
{
    return AddOctagon(r.X, r.Y, r.Width, r.Height, deltaX, deltaY);
}

TStatus TGPGraphicsPath2::AddOctagon(float x, float y, float width, float height, float dx, float dy)
{
    // The centre is the limit for each cut. With a width of 100 and dx of 70, both top corners
    // land on x + 50, so the top edge shrinks to a point instead of crossing itself.
    const float cx = x + width / 2, cy = y + height / 2, r = x + width, b = y + height;
    const TGPPointF pts[8] = {
        {x, std::min(cy, y + dy)}, {std::min(x + dx, cx), y}, {std::max(r - dx, cx), y}, {r, std::min(y + dy, cy)},
        {r, std::max(b - dy, cy)}, {std::max(r - dx, cx), b}, {std::min(x + dx, cx), b}, {x, std::max(b - dy, cy)},
    };
    return AddPolygon(pts, 8);
}

TStatus TGPGraphicsPath2::AddOval(const TGPRectF& r)
{
    return AddOval(r.X, r.Y, r.Width, r.Height);
}

TStatus TGPGraphicsPath2::AddOval(float x, float y, float width, float height)
{
    // With this radius the two straight sides along the shorter dimension have length zero: 100 by
    // 40 gets radius 20 and semicircular ends, and a square becomes a circle.
    const float radius = std::min(width, height) / 2;
    return AddRoundRect(x, y, width, height, radius, radius);
}

TStatus TGPGraphicsPath2::AddRoundRect(const TGPRectF& r)
{
    return AddRoundRect(r.X, r.Y, r.Width, r.Height);
}

TStatus TGPGraphicsPath2::AddRoundRect(float x, float y, float width, float height)
{
    const float radius = std::min(width, height) / 10;
    return AddRoundRect(x, y, width, height, radius, radius);
}

// Goes clockwise from the left end of the top-left corner. Each arc box is twice the radius in
// size because AddArc takes the whole ellipse. The radii are not clamped, so callers keep rw and
// rh within half the width and height.
TStatus TGPGraphicsPath2::AddRoundRect(float x, float y, float width, float height, float rw, float rh)
{
    const float r = x + width, b = y + height;
    AddArc(x, y, 2 * rw, 2 * rh, 180, 90);
    AddLine(x + rw, y, r - rw, y);
    AddArc(r - 2 * rw, y, 2 * rw, 2 * rh, 270, 90);
    AddLine(r, y + rh, r, b - rh);
    AddArc(r - 2 * rw, b - 2 * rh, 2 * rw, 2 * rh, 0, 90);
    AddLine(r - rw, b, x + rw, b);
    AddArc(x, b - 2 * rh, 2 * rw, 2 * rh, 90, 90);
    const TStatus status = AddLine(x, b - rh, x, y + rh);
    CloseFigure();
    return status;
}

TStatus TGPGraphicsPath2::AddTon(const TGPRectF& r)
{
    return AddTon(r.X, r.Y, r.Width, r.Height);
}

TStatus TGPGraphicsPath2::AddTon(float x, float y, float w, float h)
{
    // Neither side is the shorter one here, so there is no end to put a lid on.
    if (w == h)
        return AddEllipse(x, y, w, h);
    // Keeps the first arc from being connected to a figure that earlier calls left open.
    StartFigure();
    const float r = x + w, b = y + h;
    TStatus status;
    if (w < h) {
        // The lid's ellipse is w by w / 2, so the half used is only w / 4 high. For 40 by 100 the
        // arc ends 10 below the top and the side line starts at 20; the path's own joining segment
        // bridges the gap.
        AddArc(x, y, w, w / 2, 180, 180);
        AddLine(r, y + w / 2, r, b - w / 2);
        AddArc(x, b - w / 2, w, w / 2, 0, 180);
        status = AddLine(x, b - w / 2, x, y + w / 2);
    } else {
        // The same barrel lying down: the left lid runs from bottom to top, the right one from top
        // to bottom, so the top line goes right and the bottom line returns left.
        AddArc(x, y, h / 2, h, 90, 180);
        AddLine(x + h / 2, y, r - h / 2, y);
        AddArc(r - h / 2, y, h / 2, h, 270, 180);
        status = AddLine(r - h / 2, b, x + h / 2, b);
    }
    CloseFigure();
    return status;
}

// Runs left from the middle of the bottom edge and then clockwise. The last arc ends at the right
// part of the bottom edge, and CloseFigure supplies the remaining stretch back to the start.
TStatus AddRoundRectPath(TGPGraphicsPath* path, const TGPRectF& rect, float rx, float ry)
{
    if (!path)
        return InvalidParameter;
    const float x = rect.X, y = rect.Y, r = rect.Right(), b = rect.Bottom();
    path->AddLine((x + r) / 2, b, x + rx, b);
    path->AddArc(x, b - 2 * ry, 2 * rx, 2 * ry, 90, 90);
    path->AddLine(x, b - ry, x, y + ry);
    path->AddArc(x, y, 2 * rx, 2 * ry, 180, 90);
    path->AddLine(x + rx, y, r - rx, y);
    path->AddArc(r - 2 * rx, y, 2 * rx, 2 * ry, 270, 90);
    path->AddLine(r, y + ry, r, b - ry);
    const TStatus status = path->AddArc(r - 2 * rx, b - 2 * ry, 2 * rx, 2 * ry, 0, 90);
    path->CloseFigure();
    return status;
}

// Follows the same order as the float overload, but works out edges and corner boxes in integers
// and converts them only when passing them on.
TStatus AddRoundRectPath(TGPGraphicsPath* path, const TGPRect& rect, int rx, int ry)
{
    if (!path)
        return InvalidParameter;
    // The start in the middle of the bottom edge may fall on a half unit; the rest is whole numbers.
    const int x = rect.X, y = rect.Y, r = rect.X + rect.Width, b = rect.Y + rect.Height;
    path->AddLine(float(x + r) / 2, float(b), float(x + rx), float(b));
    path->AddArc(float(x), float(b - 2 * ry), float(2 * rx), float(2 * ry), 90, 90);
    path->AddLine(float(x), float(b - ry), float(x), float(y + ry));
    path->AddArc(float(x), float(y), float(2 * rx), float(2 * ry), 180, 90);
    path->AddLine(float(x + rx), float(y), float(r - rx), float(y));
    path->AddArc(float(r - 2 * rx), float(y), float(2 * rx), float(2 * ry), 270, 90);
    path->AddLine(float(r), float(y + ry), float(r), float(b - ry));
    const TStatus status = path->AddArc(float(r - 2 * rx), float(b - 2 * ry), float(2 * rx), float(2 * ry), 0, 90);
    path->CloseFigure();
    return status;
}

TStatus InflatePathBy(TGPGraphicsPath* path, float amount)
{
    if (!path)
        return InvalidParameter;
    TGPRectF b;
    path->GetBounds(b);
    // A path without extent in one direction cannot be scaled in it.
    const float sx = b.Width != 0 ? 2 * amount / b.Width + 1 : 1;
    // Each side gains amount, hence the factor 2: a height of 50 with amount 5 gives 1.2, so 60. A
    // negative amount shrinks the path.
    const float sy = b.Height != 0 ? 2 * amount / b.Height + 1 : 1;
    TGPMatrix scale;
    scale.Scale(sx, sy, MatrixOrderPrepend);
    path->Transform(&scale);
    TGPRectF b2;
    path->GetBounds(b2);
    TGPMatrix move;
    // Scaling works about the origin and shifts the path, so this puts the centre back. Bounds
    // from 20 to 120 grown by 5 scale to 22 to 132; the move is -2 - 5 = -7, giving 15 to 125.
    move.Translate(b.X - b2.X + (b.Width - b2.Width) / 2, b.Y - b2.Y + (b.Height - b2.Height) / 2);
    return path->Transform(&move);
}

TGPRectF GetPathOutlineBounds(const TGPGraphicsPath* path)
{
    TGPRectF bounds;
    if (!path)
        return bounds;
    // Outline replaces the points of the path it is called on, so it gets a copy.
    TGPGraphicsPath copy(*path);
    copy.Outline(nullptr, 0.25f);
    copy.GetBounds(bounds);
    return bounds;
}

namespace {

// Shoelace formula over the points start to end, both included, with the last joined back to the
// first. Points count as polygon corners, so it suits flattened contours. The absolute value drops
// the winding direction; a 4 by 3 rectangle sums to 24 and returns 12.
double polygonArea(const TGPGraphicsPath& path, int start, int end)
{
    const auto& p = path.Points();
    double area = 0;
    for (int i = start; i <= end; ++i) {
        const int j = i == end ? start : i + 1;
        area += double(p[i].X) * p[j].Y - double(p[j].X) * p[i].Y;
    }
    return std::abs(area) / 2;
}

} // namespace

void ExtractWidenedSubpath(const TGPGraphicsPath* source, TGPGraphicsPath* dest, float width, bool first)
{
    if (!source || !dest)
        return;
    // Taken before dest is written, so source and dest may be the same path.
    TGPGraphicsPath copy(*source);
    SharedPen()->SetWidth(width);
    // Its last user may have left the shared pen dashed, and a dashed widening has no contour.
    SharedPen()->SetDashStyle(DashStyleSolid);
    copy.Widen(SharedPen(), nullptr, 0.25f);
    copy.Outline(nullptr, 0.25f);

    // Clipper does not keep the order of contours: the outer one is the largest, the inner one the
    // largest of those lying inside it.
    struct Contour {
        int start, end;
        double area;
    };
    std::vector<Contour> contours;
    TGPGraphicsPathIterator it(&copy);
    int start = 0, end = 0;
    bool closed = false;
    while (it.NextSubpath(start, end, closed) > 0)
        contours.push_back({start, end, polygonArea(copy, start, end)});
    if (contours.empty()) {
        *dest = TGPGraphicsPath(dest->GetFillMode());
        return;
    }
    const auto outer = std::max_element(contours.begin(), contours.end(),
                                        [](const Contour& a, const Contour& b) { return a.area < b.area; });
    // Stays in place when the search below finds nothing inside.
    const Contour* chosen = &*outer;
    if (!first) {
        TGPGraphicsPath outerPath(copy.Points().data() + outer->start, copy.Types().data() + outer->start,
                                  outer->end - outer->start + 1, FillModeAlternate);
        const QPainterPath outerQ = outerPath.toQPainterPath();
        // Below any area, so even a contour of area zero can be chosen.
        double best = -1;
        for (const Contour& c : contours) {
            if (&c == &*outer || c.area <= best)
                continue;
            const TGPPointF p = copy.Points()[c.start];
            // One point stands for the whole contour, which relies on outlined contours not
            // crossing each other.
            if (outerQ.contains(p.toQPointF())) {
                best = c.area;
                chosen = &c;
            }
        }
    }
    *dest = TGPGraphicsPath(copy.Points().data() + chosen->start, copy.Types().data() + chosen->start,
                            chosen->end - chosen->start + 1, dest->GetFillMode());
}

void ExtractWidenedContour(const TGPGraphicsPath* source, TGPGraphicsPath* dest, float width, bool inner)
{
    // The flag is inverted: inner asks for what the other function calls not first.
    ExtractWidenedSubpath(source, dest, width, !inner);
}

TStatus DrawPathOnBitmap(TGPBitmap* bitmap, const TGPPen* pen, const TGPGraphicsPath* path)
{
    if (!bitmap)
        return InvalidParameter;
    TGPGraphics g(bitmap);
    // Path coordinates and pen width then count in pixels, whatever resolution the bitmap carries.
    g.SetPageUnit(UnitPixel);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    return g.DrawPath(pen, path);
}

QPainterPath GPPathToDCPath(const TGPGraphicsPath* path)
{
    QPainterPath result;
    if (!path)
        return result;
    const auto& pts = path->Points();
    const auto& types = path->Types();
    // Rounds every point, control points included; in the default rounding mode halves go to the
    // even number, so 2.5 becomes 2 and 3.5 becomes 4.
    auto at = [&](size_t i) { return QPointF(std::nearbyint(pts[i].X), std::nearbyint(pts[i].Y)); };
    for (size_t i = 0; i < pts.size(); ++i) {
        // The type byte also carries flags such as the closing one, which must be masked off
        // before comparing.
        const uint8_t kind = types[i] & PathPointTypePathTypeMask;
        size_t last = i;
        if (kind == PathPointTypeStart) {
            result.moveTo(at(i));
        } else if (kind == PathPointTypeBezier && i + 2 < pts.size()) {
            result.cubicTo(at(i), at(i + 1), at(i + 2));
            last = i + 2;
        } else {
            result.lineTo(at(i));
        }
        // The closing flag sits on a segment's final point, which for a Bezier is the third one,
        // so types[i] would miss it.
        if (types[last] & PathPointTypeCloseSubpath)
            result.closeSubpath();
        // Skips the control points already used; the loop's own increment then moves to the next
        // segment.
        i = last;
    }
    return result;
}
