// Outlines of regions of rectangles: the edges of every scan rectangle, shared edges cut away, drawn or chained into a path.
#include "text/formtext/regionoutline.h"

namespace {

// The view of directions: opaque red, three wide.
constexpr TARGB TestLineColor = 0xFFFF0000;
constexpr float TestLineWidth = 3;

// Both ends count as inside, and a and b may come in either order, so leftward lines need no swap.
bool between(float value, float a, float b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

} // namespace

// Y grows downwards, so a larger end y means ldDown. A line whose start and end coincide counts as
// horizontal and gets ldLeft, because ex > sx fails.
TLine::TLine(float sx, float sy, float ex, float ey)
    : FStartX(sx), FStartY(sy), FEndeX(ex), FEndeY(ey), FHorizontal(sy == ey)
{
    if (FHorizontal)
        FDirection = ex > sx ? ldRight : ldLeft;
    else
        FDirection = sy < ey ? ldDown : ldUp;
}

// For horizontal lines: the height and the horizontal flag stay as they are, and the direction
// follows the new ends.
void TLine::ChangeHorzLine(float sx, float ex)
{
    FStartX = sx;
    FEndeX = ex;
    FDirection = ex > sx ? ldRight : ldLeft;
}

void TLine::ChangeVertLine(float sy, float ey)
{
    FStartY = sy;
    FEndeY = ey;
    FDirection = ey > sy ? ldDown : ldUp;
}

void TLines::AddHorzLine(float sx, float ex, float y)
{
    FLines.Add(new TLine(sx, y, ex, y));
}

void TLines::AddVertLine(float x, float sy, float ey)
{
    FLines.Add(new TLine(x, sy, x, ey));
}

// The order of the ends matters, not just the edges. A rectangle at 0,0 of size 10 by 5 gives a
// top edge from 0 to 10 and a bottom edge from 10 to 0; MergeLines tells the two apart by that
// direction.
void TLines::AddRect(const TGPRectF& rect)
{
    const float x0 = rect.X, y0 = rect.Y, x1 = rect.X + rect.Width, y1 = rect.Y + rect.Height;
    AddHorzLine(x0, x1, y0);
    AddVertLine(x1, y0, y1);
    AddHorzLine(x1, x0, y1);
    AddVertLine(x0, y1, y0);
}

void TLines::AddRegion(const TGPRegion* region)
{
    // The identity matrix leaves the scan rectangles in the region's own coordinates.
    const TGPMatrix identity;
    std::vector<TGPRectF> scans;
    region->GetRegionScans(&identity, scans);
    AddRects(scans);
}

void TLines::AddRects(const std::vector<TGPRectF>& rects)
{
    for (const TGPRectF& rect : rects)
        AddRect(rect);
    // Runs once all edges are in the list, because a bottom edge is matched with top edges that
    // stand behind it.
    MergeLines();
}

int TLines::FindOverlap(int index, float sx, float ex, float y) const
{
    for (int i = index + 1; i < FLines.Count(); ++i) {
        const TLine* line = FLines.Items(i);
        // Heights are compared exactly, without tolerance.
        if (line->Direction() != ldRight || line->StartY() != y)
            continue;
        // Touching at one x counts.
        if (between(sx, line->StartX(), line->EndeX()) || between(ex, line->StartX(), line->EndeX())
            || (line->StartX() >= ex && line->EndeX() <= sx))
            return i;
    }
    return -1;
}

int TLines::FindLineAt(int index, float x, float y) const
{
    for (int i = std::max(index, 0); i < FLines.Count(); ++i) {
        const TLine* line = FLines.Items(i);
        if ((line->StartX() == x && line->StartY() == y) || (line->EndeX() == x && line->EndeY() == y))
            return i;
    }
    return -1;
}

void TLines::MergeLines()
{
    int index = 0;
    while (index < FLines.Count()) {
        const TLine* left = FLines.Items(index);
        const int found =
            left->Direction() == ldLeft ? FindOverlap(index, left->StartX(), left->EndeX(), left->StartY()) : -1;
        if (found < 0) {
            ++index;
            continue;
        }
        // The shared part of a bottom edge (leftward) and a top edge (rightward) goes; the pieces
        // that reach beyond take their place and are visited later.
        int at = found;
        const std::unique_ptr<TLine> right(FLines.Remove(at));
        if (left->EndeX() > right->StartX())
            FLines.Insert(at++, new TLine(right->StartX(), right->StartY(), left->EndeX(), right->EndeY()));
        else if (right->StartX() > left->EndeX())
            FLines.Insert(at++, new TLine(left->EndeX(), right->EndeY(), right->StartX(), right->StartY()));
        // Placed behind the first piece on purpose. Where edges merely touch, such as 10 to 5 and
        // 0 to 5, both come back unchanged; in the other order the leftward one would find the
        // same partner again without end.
        if (left->StartX() != right->EndeX())
            FLines.Insert(at, new TLine(left->StartX(), left->StartY(), right->EndeX(), right->EndeY()));
        // Deleted last, since left points to this line. Index stays, so the line that moves up is
        // examined next.
        FLines.Delete(index);
    }
}

void TLines::DrawOutline(TGPGraphics* graphics, const TGPPen* pen) const
{
    for (int i = 0; i < FLines.Count(); ++i) {
        const TLine* line = FLines.Items(i);
        graphics->DrawLine(pen, line->StartX(), line->StartY(), line->EndeX(), line->EndeY());
    }
}

void TLines::DrawTestLines(TGPGraphics* graphics) const
{
    TGPPen pen(TestLineColor, TestLineWidth);
    pen.SetEndCap(LineCapTriangle);
    DrawOutline(graphics, &pen);
}

// Chains lines end to start and divides by the bitmap's size, so x 50 in a bitmap 200 wide becomes
// 0.25. Lines are matched by exact coordinates.
void TLines::GetPath(const TGPBitmap* bitmap, TGPGraphicsPath* path)
{
    const float w = float(bitmap->GetWidth());
    const float h = float(bitmap->GetHeight());
    path->Reset();
    if (FLines.Count() == 0 || w <= 0 || h <= 0)
        return;
    const auto addLine = [&](float sx, float sy, float ex, float ey) { path->AddLine(sx / w, sy / h, ex / w, ey / h); };
    const TLine* first = FLines.Items(0);
    addLine(first->StartX(), first->StartY(), first->EndeX(), first->EndeY());
    float cx = first->EndeX(), cy = first->EndeY();
    FLines.Delete(0);
    int index = 0;
    while (index < FLines.Count()) {
        const TLine* line = FLines.Items(index);
        if (line->StartX() == cx && line->StartY() == cy) {
            addLine(line->StartX(), line->StartY(), line->EndeX(), line->EndeY());
            cx = line->EndeX();
            cy = line->EndeY();
            FLines.Delete(index);
            continue;
        }
        const int at = FindLineAt(index, cx, cy);
        if (at < 0) {
            // No line from index on touches the current point. The point does not change any more,
            // so the remaining lines pass through here too and stay in the list.
            path->CloseFigure();
            ++index;
            continue;
        }
        const TLine* next = FLines.Items(at);
        if (next->StartX() == cx && next->StartY() == cy) {
            addLine(next->StartX(), next->StartY(), next->EndeX(), next->EndeY());
            cx = next->EndeX();
            cy = next->EndeY();
        } else {
            // The line meets the point with its end, so it is added backwards. MergeLines can
            // leave pieces that run against the tracing direction.
            addLine(next->EndeX(), next->EndeY(), next->StartX(), next->StartY());
            cx = next->StartX();
            cy = next->StartY();
        }
        FLines.Delete(at);
    }
}

void DrawRegionOutline(TGPGraphics* graphics, const TGPPen* pen, const TGPRegion* region)
{
    TLines lines;
    lines.AddRegion(region);
    lines.DrawOutline(graphics, pen);
}
