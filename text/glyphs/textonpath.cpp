// One line of text laid along a curve: characters at their arc lengths, pushed apart until they stop touching.
#include "text/glyphs/charpaths.h"

#include "drawing/mygraphics.h"

#include <cmath>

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
        FObstacle.MakeEmpty();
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
            while (nearArc + len < target) {
                if (seg + 1 >= pointCount())
                    return k;
                nearArc += len;
                a = b;
                b = P[++seg];
                len = PointsDistance(a, b);
            }
            setPosition(PointAlongSegment(a, b, len, target - nearArc), a, b);
            charRegionAt(k, FTest);
            while (overlaps()) {
                if (--FPushBudget < 0)
                    return k;
                target += PushStep;
                while (target > nearArc + len) {
                    if (seg + 1 >= pointCount())
                        return k;
                    nearArc += len;
                    a = b;
                    b = P[++seg];
                    len = PointsDistance(a, b);
                }
                setPosition(PointAlongSegment(a, b, len, target - nearArc), a, b);
                charRegionAt(k, FTest);
            }
            std::swap(FObstacle, FTest);
            FObstacleBounds = FTestBounds;
            FChars[k]->MoveAndRotate(FPos, FAngle);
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
            while (target < farArc - len) {
                if (seg <= 1)
                    return k;
                farArc -= len;
                b = a;
                a = P[--seg - 1];
                len = PointsDistance(a, b);
            }
            setPosition(PointAlongSegmentBack(a, b, len, farArc - target), a, b);
            charRegionAt(k, FTest);
            while (overlaps()) {
                if (--FPushBudget < 0)
                    return k;
                target -= PushStep;
                while (farArc - len > target) {
                    if (seg <= 1)
                        return k;
                    farArc -= len;
                    if (farArc <= 0)
                        return k;
                    b = a;
                    a = P[--seg - 1];
                    len = PointsDistance(a, b);
                }
                setPosition(PointAlongSegmentBack(a, b, len, farArc - target), a, b);
                charRegionAt(k, FTest);
            }
            std::swap(FObstacle, FTest);
            FObstacleBounds = FTestBounds;
            FChars[k]->MoveAndRotate(FPos, FAngle);
            farArc = target;
            --k;
            if (k < 0)
                return k;
            target -= FChars[k + 1]->Center().X - FChars[k]->Center().X;
            b = FPos;
            if (target - FChars[k]->CharRect().Width / 2 < 0)
                return k;
        }
        return k;
    }

    // The obstacle becomes the widened outline of a character as it stands.
    void setObstacleFromPlaced(int k)
    {
        widen(FChars[k]->CharPath());
        FObstacle.MakeEmpty();
        FObstacle.Union(&FBuffer);
        FBuffer.GetBounds(FObstacleBounds);
    }

private:
    void setPosition(const TGPPointF& pos, const TGPPointF& a, const TGPPointF& b)
    {
        FPos = pos;
        FAngle = FRotateChars ? float(-PointsAngle(a, b) * RadToDeg) : 0.0f;
    }

    void widen(const TGPGraphicsPath* charPath)
    {
        FBuffer.Reset();
        FBuffer.AddPath(charPath, false);
        FBuffer.Widen(&FPen, nullptr, 0.25f);
    }

    void charRegionAt(int k, TGPRegion& region)
    {
        const TGPTextCharInfo* c = FChars[k];
        widen(c->CharPath());
        FBuffer.Translate(FPos.X - c->Center().X, FPos.Y - c->Center().Y);
        if (FAngle != 0)
            FBuffer.RotateAt(-FAngle, FPos);
        region.MakeEmpty();
        region.Union(&FBuffer);
        FBuffer.GetBounds(FTestBounds);
    }

    // Regions far apart cannot meet: the bounds test spares most region intersections.
    bool overlaps() const
    {
        if (FObstacle.IsEmpty() || !boundsTouch(FObstacleBounds, FTestBounds))
            return false;
        return RegionsIntersectOn(FGraphics, &FObstacle, &FTest);
    }

    const TMyGraphics* FGraphics;
    std::vector<TGPTextCharInfo*> FChars;
    TGPPen FPen;
    bool FRotateChars;
    const std::vector<TGPPointF>& P;
    double L = 0;
    long FPushBudget = 0;
    TGPGraphicsPath FBuffer{FillModeAlternate};
    TGPRegion FObstacle, FTest;
    TGPRectF FObstacleBounds, FTestBounds;
    TGPPointF FPos;
    float FAngle = 0;
};

} // namespace

void TGPTextCharPaths::PlaceTextOnPath(const TMyGraphics* graphics, const TGPGraphicsPath* path, const QString& text,
                                       const TGPFontFamily* family, float size, int style, bool rotateChars,
                                       TAlignment alignment)
{
    if (text.trimmed().isEmpty() || !path)
        return;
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
    if (Count() == 0)
        return;

    TGPGraphicsPath flat(*path);
    flat.Flatten(nullptr, 0.01f);
    const std::vector<TGPPointF> points = flat.Points();
    if (points.size() < 2) {
        SetCount(0);
        return;
    }
    TPathPlacer placer(graphics, FChars.List(), bar.Width, rotateChars, points);
    const double L = placer.length();
    const int n = Count();

    if (alignment == taLeftJustify) {
        const int placed = placer.placeForward(0, 1, 0, Items(0)->HalfWidth());
        SetCount(placed);
    } else if (alignment == taRightJustify) {
        const TGPTextCharInfo* last = Items(n - 1);
        const double target = L - (last->CharRect().X + last->CharRect().Width - last->Center().X);
        const int notPlaced = placer.placeBackward(n - 1, int(points.size()) - 1, points.back(), L, target);
        for (int i = 0; i <= notPlaced; ++i)
            FChars.Delete(0);
    } else {
        // The middle segment of the path.
        int mid = -1;
        double d = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            const double len = PointsDistance(points[i - 1], points[i]);
            if (d + len > L / 2) {
                mid = int(i);
                break;
            }
            d += len;
        }
        if (mid < 0) {
            SetCount(0);
            return;
        }
        // The middle character m and how far its centre lies past the middle of the text, both
        // measured from the first cell's left edge.
        const double H = textBounds.Width / 2;
        double c = Items(0)->HalfWidth();
        int m = 0;
        double offset = 0;
        for (int i = 1; i < n; ++i) {
            const double delta = Items(i)->Center().X - Items(i - 1)->Center().X;
            if (c + Items(i - 1)->HalfWidth() >= H) {
                m = i - 1;
                offset = c - H;
                break;
            }
            if (c + delta > H) {
                m = i;
                offset = c + delta - H;
                break;
            }
            c += delta;
        }
        TGPPointF middlePos;
        int middleSeg = mid;
        double middleTarget = 0;
        const int forwardEnd = placer.placeForward(m, mid, d, L / 2 + offset, &middlePos, &middleSeg, &middleTarget);
        if (forwardEnd <= m) {
            SetCount(0); // not even the middle character fits
            return;
        }
        SetCount(forwardEnd);
        if (m > 0) {
            placer.setObstacleFromPlaced(m);
            const double target = middleTarget - (Items(m)->Center().X - Items(m - 1)->Center().X);
            const int notPlaced = placer.placeBackward(m - 1, middleSeg, middlePos, middleTarget, target);
            for (int i = 0; i <= notPlaced; ++i)
                FChars.Delete(0);
        }
    }
}
