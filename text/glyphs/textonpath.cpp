// One line of text laid along a curve: characters at their arc lengths, pushed apart until they stop touching.
#include "text/glyphs/charpaths.h"

#include "drawing/mygraphics.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double RadToDeg = 57.29577951308232;
// Each push moves a character this far along the path.
constexpr double PushStep = 0.1;

TGPPointF PointAlongSegment(const TGPPointF& a, const TGPPointF& b, double len, double d)
{
    if (len == 0)
        return b;
    return TGPPointF(float(a.X + (b.X - a.X) * d / len), float(a.Y + (b.Y - a.Y) * d / len));
}

TGPPointF PointAlongSegmentBack(const TGPPointF& a, const TGPPointF& b, double len, double d)
{
    if (len == 0)
        return b;
    return TGPPointF(float(b.X + (a.X - b.X) * d / len), float(b.Y + (a.Y - b.Y) * d / len));
}

bool boundsTouch(const TGPRectF& a, const TGPRectF& b)
{
    return a.X <= b.X + b.Width && b.X <= a.X + a.Width && a.Y <= b.Y + b.Height && b.Y <= a.Y + a.Height;
}

// A widened outline as closed polygons with its bounds: the form the overlap test works on.
struct TOutline {
    std::vector<std::vector<TGPPointF>> polygons;
    TGPRectF bounds;
    bool winding = false;
    bool empty() const { return polygons.empty(); }
};

TOutline outlineOf(const TGPGraphicsPath& path)
{
    TOutline o;
    o.winding = path.GetFillMode() == FillModeWinding;
    const auto& pts = path.Points();
    const auto& types = path.Types();
    for (size_t i = 0; i < pts.size(); ++i) {
        if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeStart || o.polygons.empty())
            o.polygons.emplace_back();
        o.polygons.back().push_back(pts[i]);
    }
    path.GetBounds(o.bounds);
    return o;
}

double cross(const TGPPointF& o, const TGPPointF& a, const TGPPointF& b)
{
    return double(a.X - o.X) * (b.Y - o.Y) - double(a.Y - o.Y) * (b.X - o.X);
}

bool segmentsMeet(const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& q1, const TGPPointF& q2)
{
    const double d1 = cross(q1, q2, p1), d2 = cross(q1, q2, p2), d3 = cross(p1, p2, q1), d4 = cross(p1, p2, q2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto onSegment = [](const TGPPointF& a, const TGPPointF& b, const TGPPointF& p) {
        return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y
               && p.Y <= std::max(a.Y, b.Y);
    };
    return (d1 == 0 && onSegment(q1, q2, p1)) || (d2 == 0 && onSegment(q1, q2, p2))
           || (d3 == 0 && onSegment(p1, p2, q1)) || (d4 == 0 && onSegment(p1, p2, q2));
}

bool insideOutline(const TOutline& o, const TGPPointF& p)
{
    int winding = 0, crossings = 0;
    for (const auto& poly : o.polygons)
        for (size_t i = 0; i < poly.size(); ++i) {
            const TGPPointF& a = poly[i];
            const TGPPointF& b = poly[(i + 1) % poly.size()];
            if ((a.Y <= p.Y) != (b.Y <= p.Y)) {
                const double x = a.X + double(p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
                if (x > p.X) {
                    ++crossings;
                    winding += b.Y > a.Y ? 1 : -1;
                }
            }
        }
    return o.winding ? winding != 0 : (crossings & 1) != 0;
}

// True when the two filled outlines share any point: an edge of one meets an edge of the other, or
// one lies wholly inside the other. Only edges inside the common bounds can meet.
bool outlinesOverlap(const TOutline& a, const TOutline& b)
{
    if (a.empty() || b.empty() || !boundsTouch(a.bounds, b.bounds))
        return false;
    const float l = std::max(a.bounds.X, b.bounds.X), t = std::max(a.bounds.Y, b.bounds.Y);
    const float r = std::min(a.bounds.X + a.bounds.Width, b.bounds.X + b.bounds.Width);
    const float bt = std::min(a.bounds.Y + a.bounds.Height, b.bounds.Y + b.bounds.Height);
    auto edgesIn = [&](const TOutline& o) {
        std::vector<std::pair<TGPPointF, TGPPointF>> edges;
        for (const auto& poly : o.polygons)
            for (size_t i = 0; i < poly.size(); ++i) {
                const TGPPointF& p = poly[i];
                const TGPPointF& q = poly[(i + 1) % poly.size()];
                if (std::max(p.X, q.X) >= l && std::min(p.X, q.X) <= r && std::max(p.Y, q.Y) >= t
                    && std::min(p.Y, q.Y) <= bt)
                    edges.emplace_back(p, q);
            }
        return edges;
    };
    const auto ea = edgesIn(a), eb = edgesIn(b);
    for (const auto& [p1, p2] : ea)
        for (const auto& [q1, q2] : eb)
            if (segmentsMeet(p1, p2, q1, q2))
                return true;
    for (const auto& poly : a.polygons)
        if (!poly.empty() && insideOutline(b, poly.front()))
            return true;
    for (const auto& poly : b.polygons)
        if (!poly.empty() && insideOutline(a, poly.front()))
            return true;
    return false;
}

// Working state of one placement.
class TPathPlacer {
public:
    TPathPlacer(const TMyGraphics* graphics, std::vector<TGPTextCharInfo*> chars, float barWidth, bool rotateChars,
                const std::vector<TGPPointF>& points)
        : FGraphics(graphics), FChars(std::move(chars)), FPen(0xFF000000, barWidth), FRotateChars(rotateChars),
          P(points)
    {
        FPen.SetLineJoin(LineJoinRound);
        for (size_t i = 1; i < P.size(); ++i)
            L += PointsDistance(P[i - 1], P[i]);
        // Every push advances the target by a step, so the whole path allows no more pushes than this.
        FPushBudget = long(L / PushStep) + 16;
        FWidened.resize(FChars.size());
        FArcs.resize(FChars.size());
    }

    int count() const { return int(FChars.size()); }
    double length() const { return L; }
    int pointCount() const { return int(P.size()); }

    // Left placement from character k0 on, beginning with the segment P[seg−1]→P[seg] whose near end
    // lies at nearArc; returns the index of the first character not placed (count() when all fit).
    int placeForward(int k0, int seg, double nearArc, double target, TGPPointF* firstPos = nullptr,
                     int* firstSeg = nullptr, double* firstTarget = nullptr)
    {
        TGPPointF a = P[seg - 1], b = P[seg];
        int k = k0;
        while (k < count()) {
            double len = PointsDistance(a, b);
            if (!reachForward(target, seg, a, b, nearArc, len))
                return k;
            setPosition(PointAlongSegment(a, b, len, target - nearArc), a, b);
            charRegionAt(k, FTest);
            while (overlaps()) {
                if (--FPushBudget < 0)
                    return k;
                target += PushStep;
                if (!reachForward(target, seg, a, b, nearArc, len))
                    return k;
                setPosition(PointAlongSegment(a, b, len, target - nearArc), a, b);
                charRegionAt(k, FTest);
            }
            std::swap(FObstacle, FTest);
            FChars[k]->MoveAndRotate(FPos, FAngle);
            FArcs[k] = target;
            if (k == k0 && firstPos) {
                *firstPos = FPos;
                *firstSeg = seg;
                *firstTarget = target;
            }
            nearArc = target;
            if (nearArc > L)
                return k;
            ++k;
            if (k == count())
                return k;
            target += FChars[k]->Center().X - FChars[k - 1]->Center().X;
            a = FPos;
        }
        return k;
    }

    // Right placement from character k0 down, on the segment P[seg−1]→far whose far end lies at farArc;
    // returns the index of the last character not placed (−1 when all fit).
    int placeBackward(int k0, int seg, TGPPointF far, double farArc, double target)
    {
        TGPPointF a = P[seg - 1], b = far;
        int k = k0;
        while (k >= 0) {
            double len = PointsDistance(a, b);
            if (!reachBackward(target, seg, a, b, farArc, len))
                return k;
            setPosition(PointAlongSegmentBack(a, b, len, farArc - target), a, b);
            charRegionAt(k, FTest);
            while (overlaps()) {
                if (--FPushBudget < 0)
                    return k;
                target -= PushStep;
                if (!reachBackward(target, seg, a, b, farArc, len))
                    return k;
                setPosition(PointAlongSegmentBack(a, b, len, farArc - target), a, b);
                charRegionAt(k, FTest);
            }
            std::swap(FObstacle, FTest);
            FChars[k]->MoveAndRotate(FPos, FAngle);
            FArcs[k] = target;
            farArc = target;
            --k;
            if (k < 0)
                return k;
            target -= FChars[k + 1]->Center().X - FChars[k]->Center().X;
            b = FPos;
            // Kept while its centre lies on the path, as the forward walk keeps its characters: a text a little
            // too long hangs over both ends alike rather than losing its first letter.
            if (target < 0)
                return k;
        }
        return k;
    }

    // True when characters first … last were placed with their cells wholly on the path (to the accuracy of a push).
    bool cellsOnPath(int first, int last) const
    {
        return FArcs[size_t(first)] - FChars[size_t(first)]->CharRect().Width / 2 >= -PushStep
               && FArcs[size_t(last)] + FChars[size_t(last)]->CharRect().Width / 2 <= L + PushStep;
    }

    // The obstacle becomes the widened outline of a character as it stands.
    void setObstacleFromPlaced(int k)
    {
        TGPGraphicsPath buffer;
        buffer.AddPath(FChars[k]->CharPath(), false);
        widen(buffer);
        FObstacle = outlineOf(buffer);
    }

private:
    // Moves on to the segment a→b (b = P[seg], its near end at nearArc) that holds the arc length
    // Target; false when the path ends first.
    bool reachForward(double target, int& seg, TGPPointF& a, TGPPointF& b, double& nearArc, double& len) const
    {
        while (nearArc + len < target) {
            if (seg + 1 >= pointCount())
                return false;
            nearArc += len;
            a = b;
            b = P[++seg];
            len = PointsDistance(a, b);
        }
        return true;
    }

    // Moves back to the segment a→b (its far end at farArc) that holds Target; false at the path's start.
    bool reachBackward(double target, int& seg, TGPPointF& a, TGPPointF& b, double& farArc, double& len) const
    {
        while (target < farArc - len) {
            if (seg <= 1)
                return false;
            farArc -= len;
            if (farArc <= 0)
                return false;
            b = a;
            a = P[--seg - 1];
            len = PointsDistance(a, b);
        }
        return true;
    }

    void setPosition(const TGPPointF& pos, const TGPPointF& a, const TGPPointF& b)
    {
        FPos = pos;
        FAngle = FRotateChars ? float(-PointsAngle(a, b) * RadToDeg) : 0.0f;
    }

    // The thickened outline of character k at the current position and angle. Widening does not depend
    // on where the glyph stands, so each glyph is widened once and then moved.
    void charRegionAt(int k, TOutline& outline)
    {
        const TGPTextCharInfo* c = FChars[k];
        if (!FWidened[k]) {
            FWidened[k] = std::make_unique<TGPGraphicsPath>();
            FWidened[k]->AddPath(c->CharPath(), false);
            widen(*FWidened[k]);
        }
        FBuffer = *FWidened[k];
        FBuffer.Translate(FPos.X - c->Center().X, FPos.Y - c->Center().Y);
        if (FAngle != 0)
            FBuffer.RotateAt(-FAngle, FPos);
        outline = outlineOf(FBuffer);
    }

    // Without a gap the glyph's own outline is the obstacle.
    void widen(TGPGraphicsPath& path) const
    {
        if (FPen.GetWidth() > 0)
            path.Widen(&FPen, nullptr, 0.25f);
    }

    bool overlaps() const { return outlinesOverlap(FObstacle, FTest); }

    const TMyGraphics* FGraphics;
    std::vector<TGPTextCharInfo*> FChars;
    TGPPen FPen;
    bool FRotateChars;
    const std::vector<TGPPointF>& P;
    double L = 0;
    long FPushBudget = 0;
    TGPGraphicsPath FBuffer{FillModeAlternate};
    std::vector<std::unique_ptr<TGPGraphicsPath>> FWidened;
    std::vector<double> FArcs; // the arc length at each placed character's centre
    TOutline FObstacle, FTest;
    TGPPointF FPos;
    float FAngle = 0;
};

} // namespace

// The characters of Text laid out in one line from the origin, each with a cell as high as the line
// (the bar "|" gives its top); the bar's width is the gap that characters along the path keep.
void TGPTextCharPaths::addLineCells(const QString& text, const TGPFontFamily* family, float size, int style,
                                    float& barWidth, float& textWidth)
{
    TGPStringFormat* format = WordTrimFormat();
    format->SetAlignment(StringAlignmentNear);
    format->SetLineAlignment(StringAlignmentCenter);
    TGPGraphicsPath textPath(FillModeAlternate);
    textPath.AddString(text, int(text.size()), family, style, size, TGPPointF(0, 0), format);
    TGPRectF textBounds;
    textPath.GetBounds(textBounds);
    TGPGraphicsPath barPath(FillModeAlternate);
    barPath.AddString(QStringLiteral("|"), 1, family, style, size, TGPPointF(0, 0), format);
    TGPRectF bar;
    barPath.GetBounds(bar);
    const float cellTop = bar.Y;
    const float cellHeight = std::max(bar.Height, textBounds.Height);

    TGPGraphicsPathIterator iterator(&textPath);
    TGPGraphicsPath sub;
    while (iterator.NextMarker(&sub) > 0) {
        TGPRectF cell;
        sub.GetBounds(cell);
        cell.Y = cellTop;
        cell.Height = cellHeight;
        FChars.Add(new TGPTextCharInfo(&sub, cell));
    }
    barWidth = bar.Width;
    textWidth = textBounds.Width;
}

namespace {

// The segment P[i−1]→P[i] that holds the arc length Arc, and the arc length at its near end; −1 when there is
// none.
int segmentAt(const std::vector<TGPPointF>& points, double arc, double& nearArc)
{
    nearArc = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const double len = PointsDistance(points[i - 1], points[i]);
        if (nearArc + len > arc)
            return int(i);
        nearArc += len;
    }
    return -1;
}

} // namespace

// The middle character and how far its centre lies past the middle of the text, both measured from the
// first cell's left edge.
int TGPTextCharPaths::middleCharacter(double textWidth, double& offset) const
{
    const double H = textWidth / 2;
    double c = Items(0)->HalfWidth();
    offset = 0;
    for (int i = 1; i < Count(); ++i) {
        const double delta = Items(i)->Center().X - Items(i - 1)->Center().X;
        if (c + Items(i - 1)->HalfWidth() >= H) {
            offset = c - H;
            return i - 1;
        }
        if (c + delta > H) {
            offset = c + delta - H;
            return i;
        }
        c += delta;
    }
    return 0;
}

void TGPTextCharPaths::PlaceTextOnPath(const TMyGraphics* graphics, const TGPGraphicsPath* path, const QString& text,
                                       const TGPFontFamily* family, float size, int style, bool rotateChars,
                                       TAlignment alignment)
{
    if (text.trimmed().isEmpty() || !path)
        return;
    TGPGraphicsPath flat(*path);
    flat.Flatten(nullptr, 0.01f);
    const TPointFDynArray points = flat.Points();
    if (points.size() < 2)
        return;
    if (placeAlong(graphics, points, text, family, size, style, rotateChars, alignment, 1))
        return;
    // Neighbours keep a bar width apart, which makes the text longer than on a straight line. A text that fits the
    // path with its characters merely not touching gets the widest gap (to an eighth of the bar) that keeps it
    // whole on the path; a text that does not fit even so keeps the full gap and loses its ends.
    if (!placeAlong(graphics, points, text, family, size, style, rotateChars, alignment, 0)) {
        placeAlong(graphics, points, text, family, size, style, rotateChars, alignment, 1);
        return;
    }
    float fits = 0, tooWide = 1;
    bool lastFits = true;
    for (int step = 0; step < 3; ++step) {
        const float gap = (fits + tooWide) / 2;
        lastFits = placeAlong(graphics, points, text, family, size, style, rotateChars, alignment, gap);
        (lastFits ? fits : tooWide) = gap;
    }
    if (!lastFits)
        placeAlong(graphics, points, text, family, size, style, rotateChars, alignment, fits);
}

bool TGPTextCharPaths::placeAlong(const TMyGraphics* graphics, const TPointFDynArray& points, const QString& text,
                                  const TGPFontFamily* family, float size, int style, bool rotateChars,
                                  TAlignment alignment, float gapFactor)
{
    FChars.Clear();
    float barWidth = 0, textWidth = 0;
    addLineCells(text, family, size, style, barWidth, textWidth);
    if (Count() == 0)
        return true;
    TPathPlacer placer(graphics, FChars.List(), barWidth * gapFactor, rotateChars, points);
    const double L = placer.length();
    const int n = Count();

    if (alignment == taLeftJustify) {
        const int placed = placer.placeForward(0, 1, 0, Items(0)->HalfWidth());
        SetCount(placed);
        return placed == n && placer.cellsOnPath(0, n - 1);
    }
    if (alignment == taRightJustify) {
        const TGPTextCharInfo* last = Items(n - 1);
        const double target = L - (last->CharRect().X + last->CharRect().Width - last->Center().X);
        const int notPlaced = placer.placeBackward(n - 1, int(points.size()) - 1, points.back(), L, target);
        for (int i = 0; i <= notPlaced; ++i)
            FChars.Delete(0);
        return notPlaced < 0 && placer.cellsOnPath(0, n - 1);
    }
    // From the middle character outwards: forward to the end, then backward from where it landed. It starts on the
    // segment that holds its place: the walk back goes from there towards the segment's near end, and one lying
    // beyond it would send the characters before the middle one the wrong way.
    double offset = 0;
    const int m = middleCharacter(textWidth, offset);
    const double start = std::max(L / 2 + offset, 0.0);
    double d = 0;
    const int mid = segmentAt(points, start, d);
    if (mid < 0) {
        SetCount(0);
        return false;
    }
    TGPPointF middlePos;
    int middleSeg = mid;
    double middleTarget = 0;
    const int forwardEnd = placer.placeForward(m, mid, d, start, &middlePos, &middleSeg, &middleTarget);
    if (forwardEnd <= m) {
        SetCount(0); // not even the middle character fits
        return false;
    }
    SetCount(forwardEnd);
    int notPlaced = -1;
    if (m > 0) {
        placer.setObstacleFromPlaced(m);
        const double target = middleTarget - (Items(m)->Center().X - Items(m - 1)->Center().X);
        notPlaced = placer.placeBackward(m - 1, middleSeg, middlePos, middleTarget, target);
        for (int i = 0; i <= notPlaced; ++i)
            FChars.Delete(0);
    }
    return forwardEnd == n && notPlaced < 0 && placer.cellsOnPath(0, n - 1);
}
