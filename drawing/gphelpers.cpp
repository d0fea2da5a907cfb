// Rectangle, point, region, colour-array and unit helpers, and the per-thread shared drawing objects.
#include "drawing/gphelpers.h"

#include <QPainter>

#include <cmath>
#include <numbers>

// Offers small value helpers for rectangles, points, regions, colour arrays and units, plus pens,
// brushes and formats kept once per thread. Some rectangle functions answer a new rectangle and
// others change the one passed in, so the signature decides whether the caller's value survives.
// Sizes are not clamped: shrinking by more than half gives a negative width or height. The
// functions that set up a shared pen change an object other code in the thread uses too, so they
// belong directly before the drawing.
TGPRectF DeflateRectFI(const TGPRectF& r, int dx, int dy)
{
    return TGPRectF(r.X + dx, r.Y + dy, r.Width - 2 * dx, r.Height - 2 * dy);
}

TGPRectF DeflateRectF(const TGPRectF& r, float dx, float dy)
{
    return TGPRectF(r.X + dx, r.Y + dy, r.Width - 2 * dx, r.Height - 2 * dy);
}

TGPRectF DeflateRectFMargins(const TGPRectF& r, float top, float right, float bottom, float left)
{
    // The margins come in the order top, right, bottom, left: 1, 2, 3, 4 on a 20 x 20 rectangle at
    // the origin gives (4, 1, 14, 16).
    return TGPRectF(r.X + left, r.Y + top, r.Width - left - right, r.Height - top - bottom);
}

void InflateGPRect(TGPRect& r, int dx, int dy)
{
    r = TGPRect{r.X - dx, r.Y - dy, r.Width + 2 * dx, r.Height + 2 * dy};
}

void InflateRectFI(TGPRectF& r, int dx, int dy)
{
    r = TGPRectF(r.X - dx, r.Y - dy, r.Width + 2 * dx, r.Height + 2 * dy);
}

void InflateRectF(TGPRectF& r, float dx, float dy)
{
    r = TGPRectF(r.X - dx, r.Y - dy, r.Width + 2 * dx, r.Height + 2 * dy);
}

TGPRectF InflatedRectF(const TGPRectF& r, float dx, float dy)
{
    TGPRectF result = r;
    InflateRectF(result, dx, dy);
    return result;
}

TGPRectF InflateRectFMargins(const TGPRectF& r, float top, float right, float bottom, float left)
{
    return TGPRectF(r.X - left, r.Y - top, r.Width + left + right, r.Height + top + bottom);
}

void SetRectFPos(TGPRectF& r, float x, float y)
{
    r.X = x;
    r.Y = y;
}

void OffsetRectFI(TGPRectF& r, int dx, int dy)
{
    r.X += dx;
    r.Y += dy;
}

void OffsetRectF(TGPRectF& r, float dx, float dy)
{
    r.X += dx;
    r.Y += dy;
}

void SetRectFLeft(TGPRectF& r, float x)
{
    // The right edge stays put: X 10 and width 20 moved to 15 give width 15. The width must change
    // first, as it needs the old X.
    r.Width -= x - r.X;
    r.X = x;
}

void SetRectFTop(TGPRectF& r, float y)
{
    // The bottom edge stays, and the height is taken from the old Y before that is overwritten.
    r.Height -= y - r.Y;
    r.Y = y;
}

void SetRectFRight(TGPRectF& r, float x)
{
    r.Width = x - r.X;
}
void SetRectFBottom(TGPRectF& r, float y)
{
    r.Height = y - r.Y;
}

// Changes r itself and also answers the result.
TGPRectF DecRectFWidth(TGPRectF& r, float x)
{
    r.Width -= x;
    return r;
}

void CutRectFLeft(TGPRectF& r, float x)
{
    r.X += x;
    r.Width -= x;
}

void CenterRectFAt(TGPRectF& r, const TGPPointF& p)
{
    r.X = p.X - r.Width / 2;
    r.Y = p.Y - r.Height / 2;
}

// Uses only the size of inner; its position is ignored.
TGPRectF AlignRectF(const TGPRectF& outer, const TGPRectF& inner, TRectAlign hAlign, TRectAlign vAlign)
{
    // For an outer length of 100 from 0 and an inner one of 20, centre gives 40, far 80 and any
    // other value 0. An inner size larger than the outer sticks out on both sides when centred.
    auto place = [](float start, float outerSize, float innerSize, TRectAlign align) {
        switch (align) {
        case raCenter: return start + (outerSize - innerSize) / 2;
        case raFar: return start + outerSize - innerSize;
        default: return start;
        }
    };
    return TGPRectF(place(outer.X, outer.Width, inner.Width, hAlign),
                    place(outer.Y, outer.Height, inner.Height, vAlign), inner.Width, inner.Height);
}

TRectFEdges RectFToEdges(const TGPRectF& r)
{
    return TRectFEdges{r.X, r.Y, r.X + r.Width, r.Y + r.Height};
}
TGPPointF RectFCenter(const TGPRectF& r)
{
    return TGPPointF(r.X + r.Width / 2, r.Y + r.Height / 2);
}

namespace {

// Size of the largest rectangle of the source's aspect inside the target.
void fitSize(double sw, double sh, double tw, double th, double& w, double& h)
{
    // A height of zero counts as a square aspect, which avoids the division.
    const double a = sh != 0 ? sw / sh : 1.0;
    const double t = th != 0 ? tw / th : 1.0;
    // A source relatively wider than the target is limited by the width: 200 x 100 in 100 x 100
    // becomes 100 x 50. Otherwise the height decides.
    if (a > t) {
        w = tw;
        h = tw / a;
    } else {
        h = th;
        w = th * a;
    }
}

} // namespace

TGPRect FitRect(const TGPRect& source, const TGPRect& target)
{
    double w, h;
    fitSize(source.Width, source.Height, target.Width, target.Height, w, h);
    // Position and size are each rounded from the exact values, so an odd remainder may leave the
    // two margins one unit apart.
    return TGPRect{target.X + int(std::nearbyint((target.Width - w) / 2)),
                   target.Y + int(std::nearbyint((target.Height - h) / 2)), int(std::nearbyint(w)),
                   int(std::nearbyint(h))};
}

TGPRectF FitRectF(const TGPRectF& source, const TGPRectF& target)
{
    double w, h;
    fitSize(source.Width, source.Height, target.Width, target.Height, w, h);
    return TGPRectF(float(target.X + (target.Width - w) / 2), float(target.Y + (target.Height - h) / 2), float(w),
                    float(h));
}

TGPRectF ScaleRectF(const TGPRectF& r, float factor)
{
    const float w = r.Width * factor, h = r.Height * factor;
    // The centre stays in place: factor 2 on (10, 10, 20, 20) gives (0, 0, 40, 40).
    return TGPRectF(r.X + r.Width / 2 - w / 2, r.Y + r.Height / 2 - h / 2, w, h);
}

bool SameRectF(const TGPRectF& a, const TGPRectF& b)
{
    return a == b;
}

bool PtInRectFXY(const TGPRectF& r, float x, float y)
{
    // All four edges count as inside, so a point on the border between two adjoining rectangles is
    // in both.
    return x >= r.X && x <= r.X + r.Width && y >= r.Y && y <= r.Y + r.Height;
}

bool PtInRectF(const TGPRectF& r, const TGPPointF& p)
{
    return PtInRectFXY(r, p.X, p.Y);
}
bool PtInRectFI(const TGPRectF& r, const TGPPoint& p)
{
    return PtInRectFXY(r, float(p.X), float(p.Y));
}

// True when a lies within b; touching or equal edges are allowed.
bool RectFInside(const TGPRectF& a, const TGPRectF& b)
{
    return a.X >= b.X && a.Y >= b.Y && a.X + a.Width <= b.X + b.Width && a.Y + a.Height <= b.Y + b.Height;
}

TGPPointF AddPointsF(const TGPPointF& a, const TGPPointF& b)
{
    return TGPPointF(a.X + b.X, a.Y + b.Y);
}

double PointsDistance(const TGPPointF& a, const TGPPointF& b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

bool PointNear(const TGPPointF& a, const TGPPointF& b, double d)
{
    return PointsDistance(a, b) <= d;
}

double PointsAngle(const TGPPointF& a, const TGPPointF& b)
{
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    // Two equal points also come here and answer minus a quarter turn, where atan2 would give 0.
    if (dx == 0)
        return dy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    return std::atan2(dy, dx);
}

// The angle is in radians. With y growing downwards a positive one turns clockwise on the screen:
// (1, 0) about the origin by a quarter turn goes to (0, 1).
TGPPointF RotatePointF(const TGPPointF& center, const TGPPointF& point, double angle)
{
    const double dx = double(point.X) - center.X, dy = double(point.Y) - center.Y;
    const double c = std::cos(angle), s = std::sin(angle);
    return TGPPointF(float(center.X + dx * c - dy * s), float(center.Y + dx * s + dy * c));
}

TGPRectF RotatedRectFBoundsAt(const TGPPointF& center, const TGPRectF& r, double angle)
{
    const TGPPointF corners[4] = {
        {r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const TGPPointF p = RotatePointF(center, corners[i], angle);
        // The first corner sets all four limits; starting from the zeros would wrongly draw the
        // origin into the bounds.
        if (i == 0 || p.X < minX)
            minX = p.X;
        if (i == 0 || p.Y < minY)
            minY = p.Y;
        if (i == 0 || p.X > maxX)
            maxX = p.X;
        if (i == 0 || p.Y > maxY)
            maxY = p.Y;
    }
    return TGPRectF(minX, minY, maxX - minX, maxY - minY);
}

TGPRectF RotatedRectFBounds(const TGPRectF& r, double angle)
{
    return RotatedRectFBoundsAt(RectFCenter(r), r, angle);
}

TGPRectF RotateRectF90At(const TGPPointF& center, const TGPRectF& r)
{
    // A quarter turn takes the bottom-left corner to the new top-left.
    const TGPPointF p = RotatePointF(center, TGPPointF(r.X, r.Y + r.Height), std::numbers::pi / 2);
    // Width and height trade places: (0, 0, 40, 20) about its centre (20, 10) becomes (10, -10,
    // 20, 40).
    return TGPRectF(p.X, p.Y, r.Height, r.Width);
}

TGPRectF RotateRectF90(const TGPRectF& r)
{
    return RotateRectF90At(RectFCenter(r), r);
}

bool SegmentIntersection(const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3, const TGPPointF& p4,
                         TGPPointF& out)
{
    // Solves p1 + r(p2 - p1) = p3 + s(p4 - p3) with cross products; r and s are the positions
    // along the first and second segment.
    auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    const double ax = double(p2.X) - p1.X, ay = double(p2.Y) - p1.Y;
    const double bx = double(p3.X) - p4.X, by = double(p3.Y) - p4.Y;
    const double cx = double(p3.X) - p1.X, cy = double(p3.Y) - p1.Y;
    const double den = cross(ax, ay, bx, by);
    // Parallel segments answer false, even when they lie on one line and overlap. Whenever the
    // answer is false, out keeps its value.
    if (den == 0)
        return false;
    const double s = cross(ax, ay, cx, cy) / den;
    // Values of exactly 0 and 1 pass, so segments meeting at an end point intersect.
    if (s < 0 || s > 1)
        return false;
    const double r = cross(cx, cy, bx, by) / den;
    if (r < 0 || r > 1)
        return false;
    // For (0,0)-(4,4) and (0,4)-(4,0) both positions are 0.5 and the point is (2, 2).
    out = TGPPointF(float(p3.X + s * (double(p4.X) - p3.X)), float(p3.Y + s * (double(p4.Y) - p3.Y)));
    return true;
}

bool RegionsIntersect(const TGPRegion* a, const TGPRegion* b)
{
    if (!a || !b)
        return false;
    // Intersect changes the region it is called on, so it works on a copy and a stays as it was.
    TGPRegion copy = *a;
    copy.Intersect(b);
    const TGPMatrix identity;
    return copy.GetRegionScansCount(&identity) > 0;
}

bool RegionsIntersectOn(const TGPGraphics* graphics, const TGPRegion* a, const TGPRegion* b)
{
    if (!a || !b)
        return false;
    TGPRegion copy = *a;
    copy.Intersect(b);
    // Asks about emptiness on the given graphics, whereas RegionsIntersect counts scans under an
    // identity matrix.
    return !copy.IsEmpty(graphics);
}

void AddGPColor(TGPColors& colors, TARGB color)
{
    colors.push_back(color);
}

void DeleteGPColor(TGPColors& colors, int index)
{
    if (index >= 0 && index < int(colors.size()))
        colors.erase(colors.begin() + index);
}

void InsertGPColor(TGPColors& colors, TARGB color, int index)
{
    // An index equal to the size appends; anything beyond is ignored without notice.
    if (index >= 0 && index <= int(colors.size()))
        colors.insert(colors.begin() + index, color);
}

void MoveGPColor(TGPColors& colors, int index, int newIndex)
{
    if (index < 0 || index >= int(colors.size()) || newIndex < 0 || newIndex >= int(colors.size()))
        return;
    const TARGB c = colors[index];
    // Removing first makes newIndex the final position: moving 0 to 2 in A, B, C, D gives B, C, A,
    // D.
    colors.erase(colors.begin() + index);
    colors.insert(colors.begin() + newIndex, c);
}

int LastWordBreakPos(const QString& text)
{
    static const QString delimiters = QStringLiteral(" -!%)?}]>°$({[<€");
    static const QString opening = QStringLiteral(" $({[<€");
    // Searches from the end for the last delimiter. A space or opening sign goes to the next line,
    // so the break is before it: "ab cd" gives 2. Other signs stay with their word: "ab-cd" gives
    // 3. Zero means no break was found.
    for (int i = int(text.size()) - 1; i >= 0; --i) {
        if (delimiters.contains(text[i]))
            return opening.contains(text[i]) ? i : i + 1;
    }
    return 0;
}

double PointToTenthMM(double points)
{
    // An inch is 72 points or 254 tenths of a millimetre.
    return points * 254.0 / 72.0;
}
double PointToPixel(double points)
{
    return points * ScreenPixelsPerInch() / 72.0;
}

int ColorLuminance(TARGB color)
{
    // The weights add up to 256, so the shift brings white back to exactly 255; alpha is ignored.
    return (ARGBRed(color) * 77 + ARGBGreen(color) * 151 + ARGBBlue(color) * 28) >> 8;
}

void DrawDashStyleSample(QPainter* canvas, int dashStyle, const TRect& rect, bool enabled)
{
    if (!canvas)
        return;
    // The background comes from the brush currently set on the canvas, so the caller has to select
    // it beforehand.
    canvas->fillRect(rect.toQRect(), canvas->brush());
    TGPGraphics g(canvas);
    g.SetPageUnit(UnitPixel);
    TGPPen pen(enabled ? 0xFF000000 : 0xFF808080, 3);
    // Numbers outside the known styles are limited to the first or last before the cast.
    pen.SetDashStyle(TDashStyle(std::clamp(dashStyle, 0, int(DashStyleCustom))));
    const float y = float((rect.Top + rect.Bottom) / 2);
    g.DrawLine(&pen, float(rect.Left + 2), y, float(rect.Right - 2), y);
}

const std::array<int, 4> GdiPlusVersion = {0, 0, 0, 0};

TColorMatrix GrayScaleMatrix()
{
    TColorMatrix m;
    const float weights[3] = {0.3f, 0.59f, 0.11f};
    // Each row is a source channel and each column a result channel, so all three results get the
    // same weighted sum. The weights add up to 1, which keeps white white.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m.m[row][col] = weights[row];
    // Alpha passes unchanged: colours must not make transparent pixels visible.
    m.m[3][3] = 1;
    m.m[4][4] = 1;
    return m;
}

TSharedDrawingObjects::TSharedDrawingObjects()
    : SharedPen(0xFF000000, 1), SharedExtPen(0xFF000000, 1), BlackBrush(0xFF000000), BlackBrush2(0xFF000000),
      WhiteBrush(0xFFFFFFFF), GrayBrush(0xFF808080), SolidBrush(0xFF000000),
      CheckerBrush(HatchStyleLargeCheckerBoard, 0xFFA9A9A9, 0xFFC0C0C0),
      TypographicFormat(*TGPStringFormat::GenericTypographic())
{
    WordTrimFormat.SetTrimming(StringTrimmingWord);
    CenterFormat.SetAlignment(StringAlignmentCenter);
    CenterFormat.SetLineAlignment(StringAlignmentCenter);
    GrayAttributes.SetColorMatrix(GrayScaleMatrix(), ColorMatrixFlagsSkipGrays, ColorAdjustTypeBitmap);
}

TSharedDrawingObjects& SharedDrawingObjects()
{
    // Created on a thread's first call and destroyed when it ends. Each thread has its own set, so
    // no locking is needed, but a pointer into it must not be passed to another thread.
    thread_local TSharedDrawingObjects objects;
    return objects;
}

// Sets colour, width, style and cap at once, so none of these remains from an earlier user of the
// pen.
void SetSharedPen(TARGB color, float width, TDashStyle dashStyle)
{
    TGPPen* pen = SharedPen();
    pen->SetColor(color);
    pen->SetWidth(width);
    pen->SetDashStyle(dashStyle);
    pen->SetDashCap(DashCapFlat);
}

void SetSharedPenColor(TColor color, float width, TDashStyle dashStyle)
{
    SetSharedPen(ColorToARGB(color), width, dashStyle);
}

void SetSharedExtPen(TARGB color, float width, TExtDashStyle dashStyle)
{
    TGPExtPen* pen = SharedExtPen();
    pen->SetColor(color);
    pen->SetWidth(width);
    // The pen's inverse flag is not set here and keeps its earlier value.
    pen->SetExtDashStyle(dashStyle);
    pen->SetDashCap(DashCapFlat);
}

bool MakeColorTransparent(TGPBitmap& bitmap, TARGB color)
{
    TBitmapData data;
    // A failed lock returns before any pixel is changed.
    if (bitmap.LockBits(nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, data) != Ok)
        return false;
    // Alpha is left out of the comparison, so translucent pixels of this colour match too. They
    // keep their red, green and blue and get alpha 0.
    const TARGB rgb = color & 0x00FFFFFFu;
    for (unsigned y = 0; y < data.Height; ++y) {
        // The stride counts bytes, not pixels, so the row address is worked out before the cast.
        auto* row = reinterpret_cast<TARGB*>(data.Scan0 + qint64(y) * data.Stride);
        for (unsigned x = 0; x < data.Width; ++x)
            if ((row[x] & 0x00FFFFFFu) == rgb)
                row[x] = rgb;
    }
    // Ends the access begun by LockBits; row pointers are not valid after it.
    bitmap.UnlockBits(data);
    return true;
}
