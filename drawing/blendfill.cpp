// Band painter of the two-colour blends in solid colours on integer geometry, the kind captions and old records.
#include "drawing/blendfill.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

// Paints two-colour blends as bands, nested shapes, wedges or slanted strips of solid colour, and
// supplies the captions, the display order and the readers of three record layouts.
// BlendFillRectGDI is the way in: it turns away what has nothing to paint, sets the clip and
// chooses between two paths. With two opaque colours, paintOpaque picks a painter by kind, which
// draws the entries of a colour ramp through TGdiCanvas. With one transparent colour, the same
// blend is first painted in black and white as a mask, which then mixes the opaque colour with the
// background. Later shapes cover parts of earlier ones, so the drawing order matters.
const std::array<QString, BlendFillTypeCount>& BlendFillCaptions()
{
    static const std::array<QString, BlendFillTypeCount> captions = {
        QStringLiteral("einfarbig 1"),
        QStringLiteral("einfarbig 2"),
        QStringLiteral("vertikal"),
        QStringLiteral("vert. zur Mitte"),
        QStringLiteral("horizontal"),
        QStringLiteral("horz. zur Mitte"),
        QStringLiteral("Quadrat mittig"),
        QStringLiteral("Q obenlinks"),
        QStringLiteral("Q obenrechts"),
        QStringLiteral("Q untenlinks"),
        QStringLiteral("Q untenrechts"),
        QStringLiteral("Rechteck mittig"),
        QStringLiteral("R obenlinks"),
        QStringLiteral("R obenrechts"),
        QStringLiteral("R untenlinks"),
        QStringLiteral("R untenrechts"),
        QStringLiteral("Kreis"),
        QStringLiteral("Ellipse"),
        QStringLiteral("Abgr. Rechteck"),
        QStringLiteral("Oval"),
        QStringLiteral("konisch"),
        QStringLiteral("diag. von obenlinks"),
        QStringLiteral("diag. von obenrechts"),
        QStringLiteral("diag. von untenlinks"),
        QStringLiteral("diag. von untenrechts"),
        QStringLiteral("vertikal (umgekehrt)"),
        QStringLiteral("horizontal (umgekehrt)"),
        QStringLiteral("nach außen"),
        QStringLiteral("nach innen"),
        QStringLiteral("diag. / nach innen"),
        QStringLiteral(" diag. \\ nach innen"),
    };
    return captions;
}

const std::array<TBlendFillType, BlendFillTypeCount>& BlendFillDisplayOrder()
{
    // The position in the list gives the kind. The sequence differs from that of the captions:
    // position 3 is bfVertR here but "vert. zur Mitte" there, so one index must not serve both
    // tables.
    static const std::array<TBlendFillType, BlendFillTypeCount> order = {
        bfColor1,   bfColor2,  bfVert,      bfVertR,     bfVertM,   bfHorz,     bfHorzR,    bfHorzM,
        bfToOuter,  bfToInner, bfDiagForew, bfDiagBackw, bfSquareM, bfSquareTL, bfSquareTR, bfSquareBL,
        bfSquareBR, bfRectM,   bfRectTL,    bfRectTR,    bfRectBL,  bfRectBR,   bfCircular, bfElliptic,
        bfRounded,  bfOval,    bfConic,     bfDiagTL,    bfDiagTR,  bfDiagBL,   bfDiagBR,
    };
    return order;
}

// ---- old records ----

void ReadColorInfoV2(TReader& Reader, TColorInfo& Info)
{
    // The record stores a position in this table, so its order is part of the format: a stored 3
    // means bfHorz.
    static constexpr TBlendFillType OldKinds[8] = {bfColor1,  bfColor2, bfVert,     bfHorz,
                                                   bfSquareM, bfRectM,  bfCircular, bfElliptic};
    Info.ciColor1 = TColor(Reader.ReadInteger());
    Info.ciColor2 = TColor(Reader.ReadInteger());
    const int32_t old = Reader.ReadInteger();
    // The check guards the table access below. When it throws, both colours in Info are already
    // overwritten, while alpha, fill and the used flag are untouched.
    if (old < 0 || old > 7)
        throw EReadError(errmsg::InvalidPropertyValue());
    // This layout holds no alpha values, so both colours count as opaque.
    Info.ciAlpha1 = Info.ciAlpha2 = 255;
    Info.ciFill = OldKinds[old];
    Info.ciUsed = true;
}

void ReadColorInfoV3(TReader& Reader, TColorInfo& Info)
{
    // Transparency is stored here as a marker in place of the colour. It is turned into white with
    // alpha 0, so the marker itself does not get into Info; other colours get alpha 255.
    auto take = [](TColor color, TColor& out, uint8_t& alpha) {
        if (color == clTransparentMarker) {
            out = 0x00FFFFFF;
            alpha = 0;
        } else {
            out = color;
            alpha = 255;
        }
    };
    take(TColor(Reader.ReadInteger()), Info.ciColor1, Info.ciAlpha1);
    take(TColor(Reader.ReadInteger()), Info.ciColor2, Info.ciAlpha2);
    Info.ciFill = TBlendFillType(uint8_t(Reader.ReadInteger()));
    Info.ciUsed = true;
}

void ReadColorInfoV10(TReader& Reader, TColorInfo& Info)
{
    // This layout carries its own alpha values, after both colours and before the fill. The reads
    // must keep this order, since each one takes the next integer of the stream.
    Info.ciColor1 = TColor(Reader.ReadInteger());
    Info.ciColor2 = TColor(Reader.ReadInteger());
    Info.ciAlpha1 = uint8_t(Reader.ReadInteger());
    Info.ciAlpha2 = uint8_t(Reader.ReadInteger());
    Info.ciFill = TBlendFillType(uint8_t(Reader.ReadInteger()));
    Info.ciUsed = true;
}

// ---- painter ----

namespace {

int roundEven(double v)
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

QColor toQColor(TColor c)
{
    // Red sits in the lowest byte of a TColor, so 0x0000FF is pure red.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The colour ramp: n + 1 entries from the first colour to the second.
std::vector<QColor> makeRamp(TColor c1, TColor c2, int n)
{
    // n must be at least 1 because the channel step divides by it; BlendFillRectGDI passes 3 or
    // more. From 0 to 255 with n = 4 a channel runs 0, 64, 128, 191, 255. Each entry is computed
    // from the start value, so rounding errors do not add up and the last one is exactly the
    // second colour.
    std::vector<QColor> ramp;
    ramp.reserve(size_t(n) + 1);
    auto channel = [n](TColor a, TColor b, int shift, int i) {
        const int x = int((a >> shift) & 0xFF), y = int((b >> shift) & 0xFF);
        return std::clamp(roundEven(x + double(y - x) / n * i), 0, 255);
    };
    for (int i = 0; i <= n; ++i)
        ramp.emplace_back(channel(c1, c2, 0, i), channel(c1, c2, 8, i), channel(c1, c2, 16, i));
    return ramp;
}

// Drawing the way the device-context calls do: no anti-aliasing, no outline, right and bottom edges left out.
class TGdiCanvas {
public:
    // The missing pen and the brushes set below stay in the painter until BlendFillRectGDI
    // restores its state.
    explicit TGdiCanvas(QPainter& p) : P(p) { P.setPen(Qt::NoPen); }
    void patBlt(int x, int y, int w, int h, const QColor& c)
    {
        if (w > 0 && h > 0)
            P.fillRect(QRect(x, y, w, h), c);
    }
    void fillRect(const TRect& r, const QColor& c) { patBlt(r.Left, r.Top, r.Width(), r.Height(), c); }
    void ellipse(const TRect& r, const QColor& c)
    {
        P.setBrush(c);
        P.drawEllipse(QRectF(r.Left, r.Top, r.Width(), r.Height()));
    }
    void roundRect(const TRect& r, int corner, const QColor& c)
    {
        // The corner value is the full width of the rounding, while Qt takes a radius, hence the
        // halving: 20 gives a radius of 10.
        P.setBrush(c);
        P.drawRoundedRect(QRectF(r.Left, r.Top, r.Width(), r.Height()), corner / 2.0, corner / 2.0);
    }
    void polygon(const QPolygon& points, const QColor& c)
    {
        P.setBrush(c);
        P.drawPolygon(points);
    }

private:
    QPainter& P;
};

void inflate(TRect& r, int dx, int dy)
{
    // Both sides move, so the width changes by 2 dx and the height by 2 dy; negative values
    // shrink.
    r.Left -= dx;
    r.Top -= dy;
    r.Right += dx;
    r.Bottom += dy;
}

// Widens R to a square of its longer side about its centre, then shrinks it by a quarter of the difference.
void makeCentredSquare(TRect& r)
{
    // For 100 x 60 d is 10: top and bottom move out by 20 to give 100 x 100, then all sides move
    // in by 10, leaving 80 x 80. The square therefore still reaches 10 pixels beyond the rectangle
    // above and below.
    const int w = r.Width(), h = r.Height();
    const int d = std::abs(h - w) / 4;
    if (w < h) {
        r.Left -= (h - w) / 2;
        r.Right += (h - w) / 2;
    } else {
        r.Top -= (w - h) / 2;
        r.Bottom += (w - h) / 2;
    }
    inflate(r, -d, -d);
}

enum class TBandDirection { TopToBottom, VertToMiddle, LeftToRight, HorzToMiddle };

void paintLinear(TGdiCanvas& dc, const TRect& r, TColor from, TColor to, int n, TBandDirection dir)
{
    // Band positions come from i * step instead of a running sum, so rounding errors do not grow.
    // Bands are one pixel thicker than the rounded step, which closes the gaps rounding would
    // leave; the next band covers the surplus. With height 100 and n = 8 the step is 12.5: bands
    // 13 high start at 0, 12, 25, 38. If the step is far below one pixel, several entries fall on
    // the same row and the last one stays.
    const std::vector<QColor> ramp = makeRamp(from, to, n);
    const int w = r.Width(), h = r.Height();
    switch (dir) {
    case TBandDirection::TopToBottom: {
        const double step = double(h) / n;
        for (int i = 0; i <= n; ++i)
            dc.patBlt(r.Left, roundEven(r.Top + i * step), w, roundEven(step) + 1, ramp[i]);
        break;
    }
    case TBandDirection::VertToMiddle: {
        // Each half gets the whole ramp, so the step is halved. With height 80 and n = 4 it is 10,
        // and the last entry of both runs starts at 40, the middle.
        const double step = double(h) / (2 * n);
        for (int i = 0; i <= n; ++i) {
            dc.patBlt(r.Left, roundEven(r.Top + i * step), w, roundEven(step) + 1, ramp[i]);
            dc.patBlt(r.Left, roundEven(r.Bottom - i * step), w, roundEven(step) + 1, ramp[i]);
        }
        break;
    }
    case TBandDirection::LeftToRight: {
        const double step = double(w) / n;
        for (int i = 0; i <= n; ++i)
            dc.patBlt(roundEven(r.Left + i * step), r.Top, roundEven(step) + 1, h, ramp[i]);
        break;
    }
    case TBandDirection::HorzToMiddle: {
        const double step = double(w) / (2 * n);
        for (int i = 0; i <= n; ++i) {
            dc.patBlt(roundEven(r.Left + i * step), r.Top, roundEven(step) + 1, h, ramp[i]);
            dc.patBlt(roundEven(r.Right - i * step), r.Top, roundEven(step) + 1, h, ramp[i]);
        }
        break;
    }
    }
}

enum class TNestAnchor { Centre, TopLeft, TopRight, BottomLeft, BottomRight };
enum class TNestShape { Rect, Ellipse, RoundRect };

// Shrinking shapes from the outside in, each ring a ramp entry further; ends when the shape vanishes
// or after the last entry.
void paintNested(TGdiCanvas& dc, TRect r, int step, int n, const std::vector<QColor>& ramp, TNestShape shape,
                 TNestAnchor anchor, int corner, const TPoint& anchorPoint)
{
    // A step rounded down to 0 would never shrink the shape, so small areas move in by 2 pixels
    // per ring instead.
    if (step < 1)
        step = 2;
    const int smaller = std::min(r.Width(), r.Height());
    // An area with fewer pixels than ramp entries skips colours: a shorter side of 20 with n = 64
    // takes every third entry (64 / 21 = 3). The added 1 keeps the divisor above zero for a side
    // of 0.
    const int increment = smaller < n ? std::max(1, n / (smaller + 1)) : 1;
    for (int index = 0; index <= n; index += increment) {
        const int w = r.Width(), h = r.Height();
        const QColor& c = ramp[size_t(index)];
        switch (shape) {
        case TNestShape::Ellipse: dc.ellipse(r, c); break;
        case TNestShape::RoundRect: dc.roundRect(r, corner, c); break;
        case TNestShape::Rect:
            // The anchored forms use only the size of the shrinking r and place it at the fixed
            // corner point, so the rings close in on that corner instead of the centre.
            switch (anchor) {
            case TNestAnchor::Centre: dc.patBlt(r.Left, r.Top, w, h, c); break;
            case TNestAnchor::TopLeft: dc.patBlt(anchorPoint.X, anchorPoint.Y, w, h, c); break;
            case TNestAnchor::TopRight: dc.patBlt(anchorPoint.X - w, anchorPoint.Y, w, h, c); break;
            case TNestAnchor::BottomLeft: dc.patBlt(anchorPoint.X, anchorPoint.Y - h, w, h, c); break;
            case TNestAnchor::BottomRight: dc.patBlt(anchorPoint.X - w, anchorPoint.Y - h, w, h, c); break;
            }
            break;
        }
        // Each ring loses twice the step: a width of 100 with step 10 is drawn at 100, 80, 60, 40
        // and 20 and is then empty, which ends the loop even if ramp entries are left.
        inflate(r, -step, -step);
        if (r.IsEmpty())
            break;
    }
}

void paintNestedRects(TGdiCanvas& dc, TRect r, TColor c1, TColor c2, int n, int divisor, TBlendFillType kind)
{
    const std::vector<QColor> ramp = makeRamp(c1, c2, n);
    // The first colour goes under everything, because a square inside a longer rectangle leaves
    // the ends uncovered.
    dc.fillRect(r, ramp[0]);
    // Taken before r is replaced by a square, since the steps of the rectangle kinds need the
    // original sides.
    const int W = r.Width(), H = r.Height();
    TNestAnchor anchor = TNestAnchor::Centre;
    TPoint corner;
    int step = 0;
    switch (kind) {
    case bfSquareM:
    case bfToInner:
    case bfToOuter:
        makeCentredSquare(r);
        // The divisor slows the shrinking. For width 320 and n = 16, divisor 2 gives step 10 and
        // the rings vanish at the centre after 16 entries; divisor 5 gives step 4, and the last
        // entry fills a core 192 wide.
        step = roundEven(double(r.Width()) / n / divisor);
        break;
    case bfRectM: step = roundEven(double(std::min(W, H)) / n / divisor); break;
    case bfSquareTL:
    case bfSquareTR:
    case bfSquareBL:
    case bfSquareBR: {
        // The square has the shorter side and sits in the named corner: in a 100 x 60 area
        // bfSquareBR runs from x = 40 to 100. The corner kinds do not use the divisor.
        const int s = std::min(W, H);
        const bool right = kind == bfSquareTR || kind == bfSquareBR;
        const bool bottom = kind == bfSquareBL || kind == bfSquareBR;
        const int left = right ? r.Right - s : r.Left, top = bottom ? r.Bottom - s : r.Top;
        r = Rect(left, top, left + s, top + s);
        step = roundEven(double(s) / n);
        break;
    }
    default: step = roundEven(double(std::min(W, H)) / n); break;
    }
    // Must follow the switch above, because the anchor point of the square kinds is a corner of
    // the square just stored in r.
    switch (kind) {
    case bfSquareTL:
    case bfRectTL: anchor = TNestAnchor::TopLeft, corner = {r.Left, r.Top}; break;
    case bfSquareTR:
    case bfRectTR: anchor = TNestAnchor::TopRight, corner = {r.Right, r.Top}; break;
    case bfSquareBL:
    case bfRectBL: anchor = TNestAnchor::BottomLeft, corner = {r.Left, r.Bottom}; break;
    case bfSquareBR:
    case bfRectBR: anchor = TNestAnchor::BottomRight, corner = {r.Right, r.Bottom}; break;
    default: break;
    }
    paintNested(dc, r, step, n, ramp, TNestShape::Rect, anchor, 0, corner);
}

void paintNestedShapes(TGdiCanvas& dc, TRect r, TColor c1, TColor c2, int n, int divisor, TBlendFillType kind)
{
    const std::vector<QColor> ramp = makeRamp(c1, c2, n);
    // Ellipses and rounded shapes leave the corners open, so the first colour fills the whole area
    // beforehand.
    dc.fillRect(r, ramp[0]);
    const int smaller = std::min(r.Width(), r.Height());
    if (kind == bfCircular) {
        makeCentredSquare(r);
        paintNested(dc, r, roundEven(double(r.Height()) / n / divisor), n, ramp, TNestShape::Ellipse,
                    TNestAnchor::Centre, 0, {});
    } else if (kind == bfElliptic) {
        paintNested(dc, r, roundEven(double(smaller) / n / divisor), n, ramp, TNestShape::Ellipse, TNestAnchor::Centre,
                    0, {});
    } else {
        // The corner size stays the same for all rings. A shorter side of 200 gives 20 for
        // bfRounded and 100 for bfOval, which roundRect turns into radii of 10 and 50.
        const int corner = kind == bfRounded ? smaller / 10 : smaller / 2;
        paintNested(dc, r, roundEven(double(smaller) / n / divisor), n, ramp, TNestShape::RoundRect,
                    TNestAnchor::Centre, corner, {});
    }
}

void paintConic(TGdiCanvas& dc, const TRect& r, TColor c1, TColor c2, int n)
{
    // The colours are swapped because the sweep begins on the right: Color2 lies there and Color1
    // on the left.
    const std::vector<QColor> ramp = makeRamp(c2, c1, n);
    const int m = std::max(r.Width(), r.Height());
    // The longer side times the root of 2 is at least twice the distance from the centre to a
    // corner, so the straight outer edges of the wedges stay outside the rectangle even at three
    // wedges per half.
    const int radius = roundEven(std::sqrt(2.0 * m * m));
    const QPoint c(roundEven((r.Left + r.Right) / 2.0), roundEven((r.Top + r.Bottom) / 2.0));
    QPoint prev(roundEven(c.x() + radius / 2.0), c.y()), prevMirror = prev;
    for (int k = 0; k <= n; ++k) {
        // The angle runs from 0 to minus a half turn. Because y grows downwards this sweeps the
        // upper half, and the mirrored point covers the lower half in the same colour. At k = 0
        // the triangles are flat and only move prev to the rim; each later wedge starts at the rim
        // point of the one before, so no gap opens.
        const double theta = -k * M_PI / n;
        const int dx = roundEven(radius * std::cos(theta)), dy = roundEven(radius * std::sin(theta));
        const QPoint rim(c.x() + dx, c.y() + dy), rimMirror(c.x() + dx, c.y() - dy);
        dc.polygon(QPolygon({c, prev, rim}), ramp[size_t(k)]);
        dc.polygon(QPolygon({c, prevMirror, rimMirror}), ramp[size_t(k)]);
        prev = rim;
        prevMirror = rimMirror;
    }
}

void paintDiagonal(TGdiCanvas& dc, const TRect& r, TColor c1, TColor c2, int n, int angle)
{
    angle = std::clamp(angle, -180, 180);
    if (angle == 0)
        return paintLinear(dc, r, c1, c2, n, TBandDirection::TopToBottom);
    if (std::abs(angle) == 180)
        return paintLinear(dc, r, c2, c1, n, TBandDirection::TopToBottom);
    if (angle == 90)
        return paintLinear(dc, r, c2, c1, n, TBandDirection::LeftToRight);
    if (angle == -90)
        return paintLinear(dc, r, c1, c2, n, TBandDirection::LeftToRight);

    auto rad = [](double degrees) { return double(float(degrees * M_PI / 180.0)); };
    const double W = r.Width(), H = r.Height();
    // The anchor is the corner where the blend starts, and len is the extent of the rectangle
    // along the blend direction. For 200 x 100 at -45 degrees that is (200 + 100) x 0.7071, about
    // 212, so the last strip ends at the opposite corner.
    QPoint anchor;
    double len;
    if (angle > 0 && angle < 90) {
        anchor = {r.Left, r.Bottom};
        len = W * std::sin(rad(90 - angle)) + H * std::cos(rad(90 - angle));
    } else if (angle > 90) {
        anchor = {r.Right, r.Bottom};
        len = W * std::sin(rad(angle - 90)) + H * std::cos(rad(angle - 90));
    } else if (angle < 0 && angle > -90) {
        anchor = {r.Left, r.Top};
        len = W * std::sin(rad(angle + 90)) + H * std::cos(rad(angle + 90));
    } else {
        anchor = {r.Right, r.Top};
        len = W * std::sin(rad(-90 - angle)) + H * std::cos(rad(-90 - angle));
    }
    const double a = rad(angle);
    // The strips reach one full diagonal plus a pixel to either side of the anchor, enough to span
    // the rectangle wherever they cross it. p1 and p2 are the ends of this first edge, at right
    // angles to the blend direction.
    const int D = roundEven(std::sqrt(W * W + H * H)) + 1;
    const QPoint p1 = anchor + QPoint(roundEven(D * std::cos(-M_PI / 2 - a)), roundEven(D * std::sin(-M_PI / 2 - a)));
    const QPoint p2 = anchor + QPoint(roundEven(D * std::cos(M_PI / 2 - a)), roundEven(D * std::sin(M_PI / 2 - a)));
    const double dx = std::cos(-a) * len / n, dy = std::sin(-a) * len / n;
    // Rounding the whole shift i * dx gives neighbouring strips the same edge points, so they meet
    // without gaps.
    auto offset = [&](const QPoint& p, int i) { return p + QPoint(roundEven(i * dx), roundEven(i * dy)); };
    const std::vector<QColor> ramp = makeRamp(c1, c2, n);
    for (int i = 1; i <= n; ++i)
        dc.polygon(QPolygon({offset(p2, i - 1), offset(p1, i - 1), offset(p1, i), offset(p2, i)}), ramp[size_t(i)]);
}

void paintOpaque(QPainter& painter, const TRect& r, TColor c1, TColor c2, TBlendFillType kind, int n, int divisor)
{
    TGdiCanvas dc(painter);
    switch (kind) {
    case bfColor1: dc.fillRect(r, toQColor(c1)); break;
    case bfColor2: dc.fillRect(r, toQColor(c2)); break;
    case bfVert: paintLinear(dc, r, c1, c2, n, TBandDirection::TopToBottom); break;
    case bfVertM: paintLinear(dc, r, c1, c2, n, TBandDirection::VertToMiddle); break;
    case bfHorz: paintLinear(dc, r, c1, c2, n, TBandDirection::LeftToRight); break;
    case bfHorzM: paintLinear(dc, r, c1, c2, n, TBandDirection::HorzToMiddle); break;
    case bfVertR: paintLinear(dc, r, c2, c1, n, TBandDirection::TopToBottom); break;
    case bfHorzR: paintLinear(dc, r, c2, c1, n, TBandDirection::LeftToRight); break;
    // The nested painter works from the outside in, so swapping the colours puts Color1 in the
    // centre and Color2 at the edge.
    case bfToOuter: paintNestedRects(dc, r, c2, c1, n, divisor, kind); break;
    case bfSquareM:
    case bfToInner:
    case bfSquareTL:
    case bfSquareTR:
    case bfSquareBL:
    case bfSquareBR:
    case bfRectM:
    case bfRectTL:
    case bfRectTR:
    case bfRectBL:
    case bfRectBR: paintNestedRects(dc, r, c1, c2, n, divisor, kind); break;
    case bfCircular:
    case bfElliptic:
    case bfRounded:
    case bfOval: paintNestedShapes(dc, r, c1, c2, n, divisor, kind); break;
    case bfConic: paintConic(dc, r, c1, c2, n); break;
    // The angle selects the starting corner in paintDiagonal: -45 top left, -135 top right, 45
    // bottom left and 135 bottom right.
    case bfDiagTL: paintDiagonal(dc, r, c1, c2, n, -45); break;
    case bfDiagTR: paintDiagonal(dc, r, c1, c2, n, -135); break;
    case bfDiagBL: paintDiagonal(dc, r, c1, c2, n, 45); break;
    case bfDiagBR: paintDiagonal(dc, r, c1, c2, n, 135); break;
    default: break; // the forward and backward diagonals, and unknown kinds, paint nothing here
    }
}

// One colour transparent: a black and white mask of the blend decides per pixel between the opaque
// colour (black) and what the device already shows (white).
void paintWithTransparent(QPainter& painter, const TRect& r, TColor c1, TColor c2, TBlendFillType kind, uint8_t steps)
{
    const int w = r.Width(), h = r.Height();
    if (w <= 0 || h <= 0)
        return;
    // Exactly one colour is the marker here, since BlendFillRectGDI returns early when both are.
    const bool firstTransparent = c1 == clTransparentMarker;
    const TColor opaque = firstTransparent ? c2 : c1;
    QImage mask(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Black means opaque, so places the blend does not reach
    // show the opaque colour.
    mask.fill(Qt::black);
    {
        // The block ends this painter before the mask rows are read. White stands in for the
        // transparent colour and black for the opaque one, so the nested call takes the opaque
        // path and does not come back here. The nested kinds use divisor 5 in the mask, whatever
        // the caller passed.
        QPainter mp(&mask);
        const TRect all = Rect(0, 0, w, h);
        BlendFillRectGDI(mp, all, all, firstTransparent ? clWhite : clBlack, firstTransparent ? clBlack : clWhite, kind,
                         steps, 5);
    }
    const int cr = int(opaque & 0xFF), cg = int((opaque >> 8) & 0xFF), cb = int((opaque >> 16) & 0xFF);
    // out = c + floor((b − c) × m / 256); the shift of a negative product floors.
    auto mix = [](int c, int b, int m) { return c + (((b - c) * m) >> 8); };

    // Only the top left corner is mapped, and x and y are added to it as device pixels, which fits
    // a transform that only shifts.
    const QPoint deviceOrigin = painter.worldTransform().map(QPoint(r.Left, r.Top));
    QImage result(w, h, QImage::Format_ARGB32);
    QPaintDevice* device = painter.device();
    // Only a QImage can be read directly; for other devices the background stays null and the
    // alpha form below is used.
    const QImage* background = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    for (int y = 0; y < h; ++y) {
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The mask is grey, so one channel is enough. With opaque value 200, background 100
            // and mask 128 the mix is 200 + (-12800 >> 8) = 150.
            const int mv = qBlue(m[x]);
            const QPoint at = deviceOrigin + QPoint(x, y);
            if (background && background->rect().contains(at)) {
                const QRgb b = background->pixel(at);
                out[x] = qRgb(mix(cr, qRed(b), mv), mix(cg, qGreen(b), mv), mix(cb, qBlue(b), mv));
            } else {
                // A device that cannot be read back: the opaque colour laid over it with the mask's share.
                out[x] = qRgba(cr, cg, cb, 255 - mv);
            }
        }
    }
    // Drawn only after all pixels are computed, so the mix reads the old background and not its
    // own output.
    painter.drawImage(QPoint(r.Left, r.Top), result);
}

} // namespace

void BlendFillRectGDI(QPainter& DC, const TRect& ClipRect, const TRect& Rect, TColor Color1, TColor Color2,
                      TBlendFillType Kind, uint8_t Steps, uint8_t Divisor)
{
    const bool t1 = Color1 == clTransparentMarker, t2 = Color2 == clTransparentMarker;
    // These cases show nothing. A single colour whose unused partner is transparent still goes on:
    // the mask is then black throughout and the opaque colour fills the area.
    if ((Kind == bfColor1 && t1) || (Kind == bfColor2 && t2) || (t1 && t2))
        return;
    if (Kind == bfDiagForew || Kind == bfDiagBackw || Kind >= BlendFillTypeCount)
        return;
    if (!DC.isActive())
        return;
    // The painters divide by both values, so a 0 from the caller must not get through; fewer than
    // 3 steps count as 3. paintWithTransparent gets the raw Steps, because its nested call applies
    // this limit again.
    const int n = std::max<int>(Steps, 3);
    const int divisor = std::max<int>(Divisor, 1);

    // Pairs with the restore at the end, which undoes the pen, brush, hint and clip changes made
    // in between.
    DC.save();
    // Smoothed edges would let the background shine through where two strips or wedges meet.
    DC.setRenderHint(QPainter::Antialiasing, false);
    // The clip is needed for the result: wedges, strips and centred squares are drawn past the
    // rectangle. Intersecting keeps a clip the caller has already set.
    DC.setClipRect(ClipRect.toQRect(), Qt::IntersectClip);
    // An empty Rect means that the blend spans the whole clip area.
    const TRect r = Rect.IsEmpty() ? ClipRect : Rect;
    if (t1 || t2)
        paintWithTransparent(DC, r, Color1, Color2, Kind, Steps);
    else
        paintOpaque(DC, r, Color1, Color2, Kind, n, divisor);
    DC.restore();
}
