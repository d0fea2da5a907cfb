// Graphic text along a path: the straight line's characters walked onto a flattened curve.
#include "text/graphicfonts/graphictext.h"

#include "drawing/gphelpers.h"
#include "platform/gdiplus/gppath.h"

#include <array>
#include <cmath>

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;
// How far a character that overlaps its neighbour is pushed along the path in each try. Smaller
// steps pack tighter but cost more collision tests.
constexpr float StepAlong = 0.1f;
constexpr float StripWidth = 5;

// A turned rectangle as four corners; empty means it collides with nothing.
struct TTurnedRect {
    std::array<TGPPointF, 4> corners{};
    bool empty = true;
};

// Turns the rectangle about its local origin and then moves that origin to pos. A character's
// rectangle is centred there, so pos is its centre; the strip starts at 0,0, so pos is its top
// left corner. The angle is negated as in drawing, so that the tested region matches the picture.
TTurnedRect turnedRect(const TGPRectF& rect, const TGPPointF& pos, float angle)
{
    TTurnedRect result;
    result.empty = false;
    const double radians = -double(angle) / DegreesPerRadian;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const std::array<TGPPointF, 4> local = {TGPPointF(rect.X, rect.Y), TGPPointF(rect.X + rect.Width, rect.Y),
                                            TGPPointF(rect.X + rect.Width, rect.Y + rect.Height),
                                            TGPPointF(rect.X, rect.Y + rect.Height)};
    for (size_t i = 0; i < 4; ++i)
        result.corners[i] =
            TGPPointF(float(local[i].X * c - local[i].Y * s + pos.X), float(local[i].X * s + local[i].Y * c + pos.Y));
    return result;
}

// Separating axes of two convex quadrilaterals: they collide when no edge normal separates them.
// Touching edges do not count, as an empty intersection of two regions would not.
bool collide(const TTurnedRect& a, const TTurnedRect& b)
{
    if (a.empty || b.empty)
        return false;
    // Because the projections are divided by the edge length, this tolerance is in coordinate
    // units. It keeps rounding from turning two touching glyphs into a collision.
    constexpr double touch = 1e-4;
    for (const TTurnedRect* shape : {&a, &b}) {
        for (size_t i = 0; i < 4; ++i) {
            const TGPPointF& p = shape->corners[i];
            const TGPPointF& q = shape->corners[(i + 1) % 4];
            const double nx = -(double(q.Y) - p.Y);
            const double ny = double(q.X) - p.X;
            const double norm = std::hypot(nx, ny);
            // An edge of no length, as in a glyph of zero width, has no normal and would divide by
            // zero.
            if (norm == 0)
                continue;
            double minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
            for (const TGPPointF& c : a.corners) {
                const double d = (c.X * nx + c.Y * ny) / norm;
                minA = std::min(minA, d);
                maxA = std::max(maxA, d);
            }
            for (const TGPPointF& c : b.corners) {
                const double d = (c.X * nx + c.Y * ny) / norm;
                minB = std::min(minB, d);
                maxB = std::max(maxB, d);
            }
            // The difference is the overlap of the two projections. 0..10 against 9..15 overlaps
            // by 1 and the search goes on; 0..10 against 10..15 gives 0, and one such axis is
            // enough to prove the shapes apart.
            if (std::min(maxA, maxB) - std::max(minA, minB) <= touch)
                return false;
        }
    }
    return true;
}

float distance(const TGPPointF& a, const TGPPointF& b)
{
    return float(PointsDistance(a, b));
}

// The point at distance d from a towards b. From 0,0 to 10,0 with d 4 it is 4,0; the backward
// version below measures from b and gives 6,0.
TGPPointF pointAlongSegment(const TGPPointF& a, const TGPPointF& b, float len, float d)
{
    if (len == 0)
        return b;
    return TGPPointF(a.X + (b.X - a.X) * d / len, a.Y + (b.Y - a.Y) * d / len);
}

TGPPointF pointBackAlongSegment(const TGPPointF& a, const TGPPointF& b, float len, float d)
{
    if (len == 0)
        return a;
    return TGPPointF(b.X + (a.X - b.X) * d / len, b.Y + (a.Y - b.Y) * d / len);
}

// One call's walk of the characters along the flattened path.
class TGraphicPathPlacer {
public:
    TGraphicPathPlacer(TGraphicTextChars& chars, std::vector<TGPPointF> points, const TGPRectF& textRect,
                       bool rotateChars)
        : FChars(chars), FPoints(std::move(points)), FTextRect(textRect), FRotateChars(rotateChars)
    {
        // The total arc length counts every segment between neighbouring points. Both walks
        // measure their positions on this scale, starting with 0 at the first point.
        for (size_t i = 1; i < FPoints.size(); ++i)
            FLength += distance(FPoints[i - 1], FPoints[i]);
        // The centres of the straight line; placing moves the characters, the distances must not change.
        for (int i = 0; i < chars.Count(); ++i)
            FStraightX.push_back(chars[i]->CenterX());
    }

    float Length() const { return FLength; }
    void PlaceFromStart();
    void PlaceCentered();
    void PlaceFromEnd();

private:
    // The unwalked rest of a segment: it runs from a to the point at bIndex, and arcA is the arc
    // position of a. After a character is placed, a moves to its centre, so a usually lies inside
    // a segment.
    struct TForward {
        TGPPointF a;
        size_t bIndex;
        float arcA;
    };
    // The mirror image for the walk towards the start: b is the moving end and arcB its arc
    // position.
    struct TBackward {
        size_t aIndex;
        TGPPointF b;
        float arcB;
    };

    float centerX(int k) const { return FStraightX[size_t(k)]; }
    float halfWidth(int k) const { return FChars[k]->HalfWidth(); }
    int lastIndex() const { return FChars.Count() - 1; }
    void setAngle(const TGPPointF& a, const TGPPointF& b)
    {
        // Without turning, FAngle stays 0 and the collision regions stay upright like the
        // pictures.
        if (FRotateChars)
            FAngle = -float(PointsAngle(a, b) * DegreesPerRadian);
    }
    TTurnedRect charRegion(int k, const TGPPointF& pos) const { return turnedRect(FChars[k]->OutRect(), pos, FAngle); }
    TTurnedRect strip(float x) const
    {
        // An upright bar over the full height of the text rectangle, used as the neighbour of a
        // first character that has none.
        return turnedRect(TGPRectF(0, 0, StripWidth, FTextRect.Height), TGPPointF(x, FTextRect.Y), 0);
    }
    void dropUnplacedTail(int k) { FChars.SetCount(k); }
    void dropUnplacedHead(int k)
    {
        // Deleting from the high index down keeps the lower indices valid. Afterwards the first
        // placed character has index 0.
        for (int i = k; i >= 0; --i)
            FChars.Delete(i);
    }
    // Places characters k, k+1 … forward; centred makes the character just placed stay past the end.
    void walkForward(int k, TForward walk, float pos, bool centred, TGPPointF* anchorPos);
    void walkBackward(int k, TBackward walk, float pos);

    TGraphicTextChars& FChars;
    std::vector<TGPPointF> FPoints;
    std::vector<float> FStraightX;
    TGPRectF FTextRect;
    bool FRotateChars;
    float FLength = 0;
    float FAngle = 0;
    // Region of the character placed last. A new one is tested against this alone, so a path that
    // crosses itself can bring distant characters over each other.
    TTurnedRect FOccupied;
};

// For each character, pos is the arc position wanted for its centre. The walk finds the segment
// that holds it, pushes the character on while it overlaps its predecessor, then stores it and
// derives the next pos from the place really reached.
void TGraphicPathPlacer::walkForward(int k, TForward walk, float pos, bool centred, TGPPointF* anchorPos)
{
    const size_t last = FPoints.size() - 1;
    // Moves to the next segment; false at the path's end.
    auto nextSegment = [&](float& len) {
        if (walk.bIndex == last)
            return false;
        walk.a = FPoints[walk.bIndex];
        ++walk.bIndex;
        // len is still the rest of the old segment here and must be added before it is measured
        // anew.
        walk.arcA += len;
        len = distance(walk.a, FPoints[walk.bIndex]);
        return true;
    };
    for (;;) {
        float len = distance(walk.a, FPoints[walk.bIndex]);
        bool fits = true;
        // A loop, since one character may pass several short segments. With segments of 3 and 4
        // and pos 5, the first is left behind and the point lies 2 into the second.
        while (fits && pos > walk.arcA + len)
            fits = nextSegment(len);
        TGPPointF charPos;
        TTurnedRect candidate;
        auto place = [&] {
            const TGPPointF& b = FPoints[walk.bIndex];
            charPos = pointAlongSegment(walk.a, b, len, pos - walk.arcA);
            setAngle(walk.a, b);
            candidate = charRegion(k, charPos);
        };
        if (fits)
            place();
        // Each push places the character afresh, because a new segment can change its angle as
        // well as its position.
        while (fits && collide(candidate, FOccupied)) {
            pos += StepAlong;
            if (pos > walk.arcA + len)
                fits = nextSegment(len);
            if (fits)
                place();
        }
        if (!fits) {
            dropUnplacedTail(k);
            return;
        }
        FOccupied = candidate;
        walk.arcA = pos;
        walk.a = charPos;
        // The next target is the reached position plus the distance of the two centres in the
        // straight line, which also carries the width of spaces. With centres 10 and 34, a
        // character pushed to 12.3 sends its successor to 36.3.
        if (k != lastIndex())
            pos += centerX(k + 1) - centerX(k);
        FChars[k]->MoveAndRotate(FTextRect, charPos, FAngle);
        // Only the first character placed by this call reports its position; the pointer is
        // cleared after that.
        if (anchorPos) {
            *anchorPos = charPos;
            anchorPos = nullptr;
        }
        // The place of this test relative to ++k matters. Before it, the cut takes the character
        // just placed as well; the centred test after it cuts only those that follow.
        if (!centred && walk.arcA > FLength) {
            dropUnplacedTail(k);
            return;
        }
        ++k;
        if (k == FChars.Count())
            return;
        if (centred && walk.arcA > FLength) {
            dropUnplacedTail(k);
            return;
        }
    }
}

// Works like the forward walk with the directions reversed: positions fall, and characters that
// find no room are removed from the front of the list.
void TGraphicPathPlacer::walkBackward(int k, TBackward walk, float pos)
{
    auto previousSegment = [&](float& len) {
        if (walk.aIndex == 0)
            return false;
        walk.b = FPoints[walk.aIndex];
        --walk.aIndex;
        walk.arcB -= len;
        // Arc position 0 is the start of the path, so no segment is left before it.
        if (walk.arcB <= 0)
            return false;
        len = distance(FPoints[walk.aIndex], walk.b);
        return true;
    };
    for (;;) {
        float len = distance(FPoints[walk.aIndex], walk.b);
        bool fits = true;
        while (fits && pos < walk.arcB - len)
            fits = previousSegment(len);
        TGPPointF charPos;
        TTurnedRect candidate;
        auto place = [&] {
            const TGPPointF& a = FPoints[walk.aIndex];
            charPos = pointBackAlongSegment(a, walk.b, len, walk.arcB - pos);
            setAngle(a, walk.b);
            candidate = charRegion(k, charPos);
        };
        if (fits)
            place();
        while (fits && collide(candidate, FOccupied)) {
            pos -= StepAlong;
            if (pos < walk.arcB - len)
                fits = previousSegment(len);
            if (fits)
                place();
        }
        // Character k has not been placed here and is removed together with those before it.
        if (!fits) {
            dropUnplacedHead(k);
            return;
        }
        FOccupied = candidate;
        walk.arcB = pos;
        walk.b = charPos;
        if (k > 0)
            pos -= centerX(k) - centerX(k - 1);
        FChars[k]->MoveAndRotate(FTextRect, charPos, FAngle);
        --k;
        if (k < 0)
            return;
        // Kept while its centre lies on the path, as the forward walk keeps its characters: a text a little too
        // long hangs over both ends alike rather than losing its first letter.
        if (pos < 0) {
            // k has already been lowered, so the character just placed stays. If that was 2, then
            // 1 and 0 are deleted and it becomes the first.
            dropUnplacedHead(k);
            return;
        }
    }
}

void TGraphicPathPlacer::PlaceFromStart()
{
    // The bar ends at the left edge of the rectangle, so a path that starts there has its first
    // glyph pushed until it clears that edge.
    FOccupied = strip(FTextRect.X - StripWidth);
    walkForward(0, TForward{FPoints[0], 1, 0}, centerX(0), false, nullptr);
}

void TGraphicPathPlacer::PlaceFromEnd()
{
    FOccupied = strip(FTextRect.X + FTextRect.Width);
    const size_t n = FPoints.size();
    // The last centre aims at half its width before the end: on a path of 200 with a half width of
    // 15, at 185. The bar to the right of the rectangle acts as its neighbour.
    walkBackward(lastIndex(), TBackward{n - 2, FPoints[n - 1], FLength}, FLength - halfWidth(lastIndex()));
}

void TGraphicPathPlacer::PlaceCentered()
{
    const float half = FLength / 2;
    size_t m0 = 0;
    float arcM = 0;
    // Finds the segment that holds the middle of the path and its starting arc. Segments of 30, 50
    // and 40 have their middle at 60, which gives m0 = 1 and arcM = 30.
    for (size_t i = 0; i + 1 < FPoints.size(); ++i) {
        const float len = distance(FPoints[i], FPoints[i + 1]);
        if (arcM + len > half) {
            m0 = i;
            break;
        }
        arcM += len;
    }
    const int count = FChars.Count();
    const float textWidth = FChars[lastIndex()]->RightSide() - FChars[0]->LeftSide();
    const float hW = textWidth / 2;
    // The anchor: the character at the text's middle.
    int m = 0;
    float acc = halfWidth(0);
    for (int i = 1; i < count; ++i) {
        // acc is the distance from the text's left edge to the centre of character i - 1. Four
        // glyphs 20 wide with centres 10, 30, 50 and 70 have hW 40: the centre at 50 is the first
        // beyond it, so m is 2. The values below then put that centre at half + 10.
        const float d = centerX(i) - centerX(i - 1);
        if (acc + d > hW || acc + halfWidth(i - 1) >= hW) {
            m = i;
            break;
        }
        acc += d;
    }
    float acc2 = halfWidth(lastIndex());
    for (int i = count - 2; i >= 0; --i) {
        const float d = centerX(i + 1) - centerX(i);
        if (acc2 + d > hW || halfWidth(i + 1) > hW) {
            acc2 += halfWidth(i + 1);
            break;
        }
        acc2 += d;
    }
    const float pm = half + (hW - acc2) + halfWidth(m);

    // The anchor has no neighbour yet, so it is not pushed from its computed place.
    FOccupied = TTurnedRect();
    TGPPointF anchorPos;
    // NaN marks that no character was placed, since any real position, 0,0 included, could be a
    // valid anchor.
    const TGPPointF noAnchor(NAN, NAN);
    anchorPos = noAnchor;
    const float straightBeforeAnchor = m > 0 ? centerX(m) - centerX(m - 1) : 0;
    walkForward(m, TForward{FPoints[m0], m0 + 1, arcM}, pm, true, &anchorPos);
    if (std::isnan(anchorPos.X)) {
        // The middle itself did not fit: nothing is placed.
        FChars.Clear();
        return;
    }
    if (m == 0)
        return;
    // The forward walk only cuts behind the anchor, so index m still holds it and the characters
    // before it still wait to be placed.
    const TGraphicTextChar* anchor = FChars[m];
    // The forward walk has left the angle and region of its last character behind. Both are set
    // back to the anchor, because that is the neighbour the backward walk starts from.
    FAngle = anchor->Rotate();
    FOccupied = charRegion(m, anchorPos);
    walkBackward(m - 1, TBackward{m0, anchorPos, pm}, pm - straightBeforeAnchor);
}

} // namespace

std::unique_ptr<TGraphicTextChars> TGraphicFont::CreateTextChars(const TGPGraphicsPath& path, const TGPRectF& textRect,
                                                                 const QString& text, float size, bool rotateChars,
                                                                 int alignmentH)
{
    auto chars = std::make_unique<TGraphicTextChars>(true, false);
    // Line breaks have no slot and so count as spaces.
    CreateLineChars(*chars, textRect, 0, text, size, 0);
    // A text of spaces or unknown characters ends here. The placing methods read the first or last
    // character and need at least one.
    if (chars->Count() == 0)
        return chars;
    // A copy is flattened, so the caller's curve is kept. Only the point coordinates are used, not
    // their types, so several figures are walked as one line including the jumps between them.
    TGPGraphicsPath flat(path);
    flat.Flatten(nullptr, 0.1f);
    std::vector<TGPPointF> points(size_t(flat.GetPointCount()));
    if (!points.empty())
        flat.GetPathPoints(points.data(), int(points.size()));
    if (points.size() < 2) {
        chars->Clear();
        return chars;
    }
    TGraphicPathPlacer placer(*chars, std::move(points), textRect, rotateChars);
    // A path of no length has no start, middle or end to set characters at.
    if (placer.Length() <= 0) {
        chars->Clear();
        return chars;
    }
    // Any other alignment leaves the characters in their straight line.
    switch (alignmentH) {
    case 0: placer.PlaceFromStart(); break;
    case 1: placer.PlaceCentered(); break;
    case 2: placer.PlaceFromEnd(); break;
    default: break;
    }
    return chars;
}
