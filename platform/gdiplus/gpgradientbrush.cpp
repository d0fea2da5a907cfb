// Linear gradients as Qt gradients in a brush space of their own; path gradients rasterised as a fan of triangles.
#include "platform/gdiplus/gpgradientbrush.h"

#include "platform/colors.h"
#include "platform/gdiplus/gprowslices.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Twice the signed area of the triangle spanned by a and b, zero when they are parallel; Render
// and shadeAt test it against 1e-12 before dividing by it.
double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// Stops valid for a gradient: at least two, ascending, the first at 0 and the last at 1.
bool validStops(const float* positions, int count)
{
    // The end positions are compared exactly, so a last stop at 0.999 is refused. Null and count
    // are tested first because the count indexes the array.
    if (!positions || count < 2 || positions[0] != 0.0f || positions[count - 1] != 1.0f)
        return false;
    // Equal neighbours pass: two stops at one position make a hard colour change.
    for (int i = 1; i < count; ++i)
        if (positions[i] < positions[i - 1])
            return false;
    return true;
}

// Qt blends stops on premultiplied colours; between stops of different alpha, added stops keep the
// straight-alpha mix the fills are made for.
QGradientStops straightStops(const TGradientStops& stops)
{
    // Fifteen stops go between such a pair, at sixteenths of the gap: stops at 0 and 1 gain
    // 0.0625, 0.125 and so on up to 0.9375.
    constexpr int Extra = 16;
    QGradientStops out;
    for (size_t i = 0; i < stops.Positions.size(); ++i) {
        out.append({stops.Positions[i], ARGBToQColor(stops.Colors[i])});
        // With equal alpha on both ends the premultiplied and the straight mix agree, so such a
        // pair needs no added stops.
        if (i + 1 < stops.Positions.size() && ARGBAlpha(stops.Colors[i]) != ARGBAlpha(stops.Colors[i + 1])) {
            const float p0 = stops.Positions[i], p1 = stops.Positions[i + 1];
            for (int k = 1; k < Extra; ++k) {
                const float f = float(k) / Extra;
                out.append({p0 + (p1 - p0) * f, ARGBToQColor(LerpARGB(stops.Colors[i], stops.Colors[i + 1], f))});
            }
        }
    }
    return out;
}

} // namespace

// Mixes straight channels, f = 0 giving a and f = 1 giving b. Nothing here clamps f, so callers
// keep it within 0..1. Ties go to the even value: halfway from 0 to 255 is 127.5 and gives 128,
// halfway from 0 to 5 is 2.5 and gives 2.
TARGB LerpARGB(TARGB a, TARGB b, float f)
{
#ifdef __SSE2__
    // The four channels two by two, each as the plain form below computes it; the conversion rounds to
    // nearest with ties to even, as std::nearbyint does in the default rounding mode. Gradients call
    // this once or twice a pixel.
    const __m128i zero = _mm_setzero_si128();
    // Each byte is widened with zeros to a 32-bit lane, blue lowest and alpha highest, so that the
    // subtraction below can go negative without wrapping.
    const __m128i from = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a)), zero), zero);
    const __m128i to = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(b)), zero), zero);
    const __m128i step = _mm_sub_epi32(to, from);
    const __m128d factor = _mm_set1_pd(double(f));
    const __m128d blueGreen = _mm_add_pd(_mm_cvtepi32_pd(from), _mm_mul_pd(_mm_cvtepi32_pd(step), factor));
    // The conversion to double reads the two low lanes only; 0xEE copies the high pair, red and
    // alpha, down to them.
    const __m128d redAlpha = _mm_add_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(from, 0xEE)),
                                        _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(step, 0xEE)), factor));
    __m128i channels = _mm_unpacklo_epi64(_mm_cvtpd_epi32(blueGreen), _mm_cvtpd_epi32(redAlpha));
    // After the mask each lane is within 0..255, so the saturating packs only narrow the values to
    // bytes.
    channels = _mm_and_si128(channels, _mm_set1_epi32(0xFF));
    channels = _mm_packus_epi16(_mm_packs_epi32(channels, zero), zero);
    return TARGB(_mm_cvtsi128_si32(channels));
#else
    auto mix = [f](int x, int y) { return int(std::nearbyint(x + (y - x) * double(f))); };
    return MakeARGB(mix(ARGBAlpha(a), ARGBAlpha(b)), mix(ARGBRed(a), ARGBRed(b)), mix(ARGBGreen(a), ARGBGreen(b)),
                    mix(ARGBBlue(a), ARGBBlue(b)));
#endif
}

// Expects Positions ascending and Colors equally long. Below the first stop and above the last the
// end colours continue; without stops the result is transparent black.
TARGB TGradientStops::ColorAt(float t) const
{
    if (Positions.empty())
        return 0;
    if (t <= Positions.front())
        return Colors.front();
    for (size_t i = 1; i < Positions.size(); ++i) {
        // The first stop not below t ends the segment. With two stops at 0.5, t = 0.5 takes the
        // earlier colour and anything above starts from the later one. Between stops at 0.25 and
        // 0.75, t = 0.5 mixes by 0.25 / 0.5 = 0.5.
        if (t <= Positions[i]) {
            const float span = Positions[i] - Positions[i - 1];
            return span > 0 ? LerpARGB(Colors[i - 1], Colors[i], (t - Positions[i - 1]) / span) : Colors[i];
        }
    }
    return Colors.back();
}

// ---- linear gradient ----

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, TARGB color1, TARGB color2,
                                               TLinearGradientMode mode)
    : FColor1(color1), FColor2(color2)
{
    // The diagonals are scalable, so their angle is that of the unit square: forward runs from the
    // top left corner to the bottom right, backward from the top right to the bottom left, and the
    // halfway colour passes through the other two corners whatever the rectangle's proportions.
    switch (mode) {
    case LinearGradientModeVertical: init(rect, 90, false); break;
    case LinearGradientModeForwardDiagonal: init(rect, 45, true); break;
    case LinearGradientModeBackwardDiagonal: init(rect, 135, true); break;
    default: init(rect, 0, false); break;
    }
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, TARGB color1, TARGB color2, float angle,
                                               bool isAngleScalable)
    : FColor1(color1), FColor2(color2)
{
    init(rect, angle, isAngleScalable);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, TARGB color1,
                                               TARGB color2)
    : FColor1(color1), FColor2(color2)
{
    // Just the bounds of the two points, with zero height for a horizontal line; the mapping below
    // is taken from the points, not from this rectangle.
    FRect = TGPRectF(std::min(point1.X, point2.X), std::min(point1.Y, point2.Y), std::abs(point2.X - point1.X),
                     std::abs(point2.Y - point1.Y));
    // Two equal points give a gradient one unit long to the right rather than a singular brush.
    QPointF d = point2.toQPointF() - point1.toQPointF();
    double len = std::hypot(d.x(), d.y());
    // Written as a negation so that a length that is not a number takes this branch too.
    if (!(len > 0)) {
        d = QPointF(1, 0);
        len = 1;
    }
    // The second axis is a unit vector at right angles, which keeps the matrix invertible. From
    // (10, 20) to (40, 60), d is (30, 40), len is 50 and perp is (-0.8, 0.6); brush point (0, 0)
    // lands on the first point and (1, 0) on the second.
    const QPointF perp(-d.y() / len, d.x() / len);
    FGradientToWorld = QTransform(d.x(), d.y(), perp.x(), perp.y(), point1.X, point1.Y);
}

// Sets FGradientToWorld so that x in brush space runs from 0 on the start line to 1 on the end
// line, the space in which toQBrush draws and PositionAt measures.
void TGPLinearGradientBrush::init(const TGPRectF& rect, float angle, bool scalable)
{
    FRect = rect;
    const double a = double(angle) * M_PI / 180.0;
    const QPointF d(std::cos(a), std::sin(a));
    // Scalable angles are taken in the rectangle stretched to the unit square.
    QTransform normToWorld;
    QRectF area = rect.toQRectF();
    // A rectangle without width or height would make this scaling singular, so its angle is taken
    // in world units instead.
    if (scalable && rect.Width > 0 && rect.Height > 0) {
        normToWorld = QTransform(rect.Width, 0, 0, rect.Height, rect.X, rect.Y);
        area = QRectF(0, 0, 1, 1);
    }
    // The start line runs through the corner that lies first along the direction, the end line through the last.
    const QPointF corners[4] = {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()};
    // Corners are compared by their distance along d. For a 100 × 50 rectangle at the origin and
    // 90 degrees, lo is 0 and hi is 50, which makes the gradient 50 long.
    double lo = dot(corners[0], d), hi = lo;
    for (const QPointF& c : corners) {
        lo = std::min(lo, dot(c, d));
        hi = std::max(hi, dot(c, d));
    }
    // An empty rectangle has all corners on one line across the direction; length 1 keeps the
    // matrix invertible.
    const double len = hi > lo ? hi - lo : 1.0;
    const QTransform gradientToNorm(d.x() * len, d.y() * len, -d.y(), d.x(), d.x() * lo, d.y() * lo);
    // Qt applies the left factor first: brush space to the unit square or world, then the stretch
    // back to the rectangle.
    FGradientToWorld = gradientToNorm * normToWorld;
}

// Blend factors stay in force and mix the new colours; preset colours, while set, still take
// precedence in Stops.
TStatus TGPLinearGradientBrush::SetLinearColors(TARGB color1, TARGB color2)
{
    FColor1 = color1;
    FColor2 = color2;
    return Ok;
}

// The caller's array must have room for two colours.
TStatus TGPLinearGradientBrush::GetLinearColors(TARGB* colors) const
{
    if (!colors)
        return InvalidParameter;
    colors[0] = FColor1;
    colors[1] = FColor2;
    return Ok;
}

TStatus TGPLinearGradientBrush::SetWrapMode(TWrapMode mode)
{
    // Clamping is refused for linear gradients, and the mode set before stays.
    if (mode < WrapModeTile || mode >= WrapModeClamp)
        return InvalidParameter;
    FWrapMode = mode;
    return Ok;
}

// Factor 0 stands for the first colour and 1 for the second. Blend and preset colours exclude each
// other: each setter drops what the other stored, so the later call wins, and a refused call
// changes nothing.
TStatus TGPLinearGradientBrush::SetBlend(const float* factors, const float* positions, int count)
{
    if (!factors || !validStops(positions, count))
        return InvalidParameter;
    FBlendFactors.assign(factors, factors + count);
    FBlendPositions.assign(positions, positions + count);
    FPreset = {};
    return Ok;
}

TStatus TGPLinearGradientBrush::SetInterpolationColors(const TARGB* colors, const float* positions, int count)
{
    if (!colors || !validStops(positions, count))
        return InvalidParameter;
    FPreset.Positions.assign(positions, positions + count);
    FPreset.Colors.assign(colors, colors + count);
    FBlendFactors.clear();
    FBlendPositions.clear();
    return Ok;
}

// Preset colours come first, then the blend, then the plain pair of colours.
TGradientStops TGPLinearGradientBrush::Stops() const
{
    if (!FPreset.IsEmpty())
        return FPreset;
    TGradientStops stops;
    if (FBlendFactors.empty()) {
        stops.Positions = {0.0f, 1.0f};
        stops.Colors = {FColor1, FColor2};
        return stops;
    }
    stops.Positions = FBlendPositions;
    // LerpARGB does not clamp: a factor of 1.5 would take a channel going from 0 to 255 up to 382,
    // which its byte mask would turn into 126.
    for (float f : FBlendFactors)
        stops.Colors.push_back(LerpARGB(FColor1, FColor2, std::clamp(f, 0.0f, 1.0f)));
    return stops;
}

// The result is not wrapped: points before the start line give negative values and points past the
// end line more than 1. A mapping that cannot be inverted gives 0.
float TGPLinearGradientBrush::PositionAt(const TGPPointF& point) const
{
    bool ok = false;
    const QTransform worldToGradient = FGradientToWorld.inverted(&ok);
    return ok ? float(worldToGradient.map(point.toQPointF()).x()) : 0.0f;
}

QBrush TGPLinearGradientBrush::toQBrush(const QTransform&) const
{
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setStops(straightStops(Stops()));
    // Qt's spread acts along the gradient line only, so the three flipping modes all reflect.
    gradient.setSpread(FWrapMode == WrapModeTile ? QGradient::RepeatSpread : QGradient::ReflectSpread);
    QBrush brush(gradient);
    // The painter puts its own world transform on top of this one, so the argument is not needed
    // here.
    brush.setTransform(FGradientToWorld);
    return brush;
}

// ---- path gradient ----

TGPPathGradientBrush::TGPPathGradientBrush(const TGPGraphicsPath* path)
{
    if (path)
        FPath = *path;
    // Must follow the path's assignment; an empty path leaves the centre as it was.
    computeCentroid();
}

TGPPathGradientBrush::TGPPathGradientBrush(const TGPPointF* points, int count)
{
    if (points && count > 0)
        FPath.AddPolygon(points, count);
    computeCentroid();
}

void TGPPathGradientBrush::computeCentroid()
{
    TGPGraphicsPath flat(FPath);
    flat.Flatten();
    const auto& pts = flat.Points();
    const auto& types = flat.Types();
    if (pts.empty())
        return;
    // Area-weighted centroid over all figures; the mean of the points when the area vanishes.
    double area = 0, cx = 0, cy = 0, mx = 0, my = 0;
    size_t start = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        mx += pts[i].X;
        my += pts[i].Y;
        const bool last = i + 1 == pts.size() || (types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
        const TGPPointF& p = pts[i];
        // The last point of a figure is joined to its first, so open figures count as closed.
        const TGPPointF& q = last ? pts[start] : pts[i + 1];
        // These terms add up to twice the signed area, hence the division by 3 × area below. For
        // the square (0, 0), (2, 0), (2, 2), (0, 2), area is 8 and cx is 24, giving 24 / 24 = 1.
        const double c = double(p.X) * q.Y - double(q.X) * p.Y;
        area += c;
        cx += (p.X + q.X) * c;
        cy += (p.Y + q.Y) * c;
        if (last)
            start = i + 1;
    }
    // Figures of opposite direction subtract from each other, so the sum can vanish even when each
    // encloses an area.
    if (std::abs(area) > 1e-9)
        FCenter = TGPPointF(float(cx / (3 * area)), float(cy / (3 * area)));
    else
        FCenter = TGPPointF(float(mx / pts.size()), float(my / pts.size()));
}

TStatus TGPPathGradientBrush::SetCenterColor(TARGB color)
{
    FCenterColor = color;
    return Ok;
}

TStatus TGPPathGradientBrush::SetSurroundColors(const TARGB* colors, int& count)
{
    // There may be fewer colours than points, as fanFigures repeats the last one, but not more; an
    // empty path still accepts one.
    if (!colors || count < 1 || count > std::max(1, FPath.GetPointCount()))
        return InvalidParameter;
    FSurround.assign(colors, colors + count);
    return Ok;
}

TStatus TGPPathGradientBrush::SetCenterPoint(const TGPPointF& point)
{
    FCenter = point;
    return Ok;
}

TStatus TGPPathGradientBrush::GetFocusScales(float& xScale, float& yScale) const
{
    xScale = FFocusX;
    yScale = FFocusY;
    return Ok;
}

TStatus TGPPathGradientBrush::SetFocusScales(float xScale, float yScale)
{
    FFocusX = xScale;
    FFocusY = yScale;
    return Ok;
}

// Position 0 is the boundary and 1 the centre. While set, these colours replace both the centre
// and the surround colours.
TStatus TGPPathGradientBrush::SetInterpolationColors(const TARGB* colors, const float* positions, int count)
{
    if (!colors || !validStops(positions, count))
        return InvalidParameter;
    FPreset.Positions.assign(positions, positions + count);
    FPreset.Colors.assign(colors, colors + count);
    return Ok;
}

TGPRectF TGPPathGradientBrush::GetRectangle() const
{
    TGPRectF bounds;
    FPath.GetBounds(bounds);
    return bounds;
}

TStatus TGPPathGradientBrush::SetWrapMode(TWrapMode mode)
{
    if (mode < WrapModeTile || mode > WrapModeClamp)
        return InvalidParameter;
    FWrapMode = mode;
    return Ok;
}

// One boundary point in both spaces: device for scanning triangles and weighing pixels, world for
// applying the focus scales along the world axes.
struct TGPPathGradientBrush::TFanVertex {
    QPointF device;
    QPointF world;
    TARGB color;
};

namespace {

// The pixel rows (y0..y1) and, per row, the pixel columns whose centres lie in a triangle, clipped to
// the rectangle; Visit(y, x0, x1) runs for each row.
template <typename Visit>
void scanTriangle(const QPointF (&tri)[3], const QRect& clip, Visit visit)
{
    double minY = tri[0].y(), maxY = minY;
    for (const QPointF& p : tri) {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const int left = clip.left(), top = clip.top();
    const int right = left + clip.width(), bottom = top + clip.height();
    // Clamped to the rectangle before the conversion: a corner far outside the device does not fit an int (and
    // one that is not a number lands on the low end).
    const auto within = [](double v, int low, int high) { return v >= low ? (v <= high ? int(v) : high) : low; };
    // Row y has its centre at y + 0.5. A triangle from 2.6 to 5.4 covers rows ceil(2.1) = 3 to
    // floor(4.9) = 4.
    const int y0 = within(std::ceil(minY - 0.5), top, bottom);
    // The low limit is one above the first row, so a triangle wholly above the rectangle yields an
    // empty range rather than its top row.
    const int y1 = within(std::floor(maxY - 0.5), top - 1, bottom - 1);
    for (int y = y0; y <= y1; ++y) {
        const double yc = y + 0.5;
        // If no edge meets the row, these extremes clamp to x0 = right and x1 = left - 1, an empty
        // span that the visitor must accept.
        double xlo = 1e300, xhi = -1e300;
        for (int k = 0; k < 3; ++k) {
            const QPointF& p = tri[k];
            const QPointF& q = tri[(k + 1) % 3];
            if ((p.y() <= yc && q.y() >= yc) || (q.y() <= yc && p.y() >= yc)) {
                // A level edge on the row's centre line gives both its ends, as the interpolation
                // would divide by zero.
                if (p.y() == q.y()) {
                    xlo = std::min({xlo, p.x(), q.x()});
                    xhi = std::max({xhi, p.x(), q.x()});
                } else {
                    const double x = p.x() + (yc - p.y()) * (q.x() - p.x()) / (q.y() - p.y());
                    xlo = std::min(xlo, x);
                    xhi = std::max(xhi, x);
                }
            }
        }
        const int x0 = within(std::ceil(xlo - 0.5), left, right);
        const int x1 = within(std::floor(xhi - 0.5), left - 1, right - 1);
        visit(y, x0, x1);
    }
}

// Pixels on the rim that the fan just misses take a neighbour's colour, so that an edge drawn from
// another flattening of the same curve shows no gaps.
void fillRim(QImage& image, const std::vector<uint8_t>& fan)
{
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Neighbours are looked up in the fan's mask, not in the image, so colours filled in
            // here do not spread and the rim grows by one pixel at most.
            if (fan[size_t(y) * w + x])
                continue;
            for (int dy = -1; dy <= 1; ++dy) {
                const int ny = y + dy;
                if (ny < 0 || ny >= h)
                    continue;
                int found = -1;
                for (int dx = -1; dx <= 1 && found < 0; ++dx) {
                    const int nx = x + dx;
                    if (nx >= 0 && nx < w && fan[size_t(ny) * w + nx])
                        found = nx;
                }
                if (found >= 0) {
                    line[x] = reinterpret_cast<const QRgb*>(image.constScanLine(ny))[found];
                    break;
                }
            }
        }
    }
}

} // namespace

// The boundary flattened in device space, so the tolerance is in pixels; colours follow the original
// points, running along the curves between them.
std::vector<std::vector<TGPPathGradientBrush::TFanVertex>>
TGPPathGradientBrush::fanFigures(const QTransform& worldToDevice, const QTransform& deviceToWorld) const
{
    const auto& pts = FPath.Points();
    const auto& types = FPath.Types();
    // Points beyond the given colours take the last one. FSurround must not be empty, or size() -
    // 1 would wrap around.
    auto colorOf = [&](size_t index) { return FSurround[std::min(index, FSurround.size() - 1)]; };
    auto vertex = [&](const QPointF& device, TARGB color) {
        return TFanVertex{device, deviceToWorld.map(device), color};
    };
    std::vector<std::vector<TFanVertex>> figures;
    for (size_t i = 0; i < pts.size(); ++i) {
        const uint8_t kind = types[i] & PathPointTypePathTypeMask;
        const QPointF device = worldToDevice.map(pts[i].toQPointF());
        // A path that does not begin with a start point still opens a figure, so back() below has
        // something to refer to.
        if (kind == PathPointTypeStart || figures.empty()) {
            figures.emplace_back();
            figures.back().push_back(vertex(device, colorOf(i)));
        } else if (kind == PathPointTypeBezier && i + 2 < pts.size()) {
            // Points i and i + 1 are the controls, i + 2 the end, and i - 1 the start, already in
            // the figure. The colour advances by point count: four flattened points get 0.25, 0.5,
            // 0.75 and 1.
            std::vector<TGPPointF> flat;
            auto dev = [&](size_t k) { return TGPPointF::fromQPointF(worldToDevice.map(pts[k].toQPointF())); };
            FlattenBezier(dev(i - 1), dev(i), dev(i + 1), dev(i + 2), FlatnessDefault, flat);
            for (size_t k = 0; k < flat.size(); ++k)
                figures.back().push_back(
                    vertex(flat[k].toQPointF(), LerpARGB(colorOf(i - 1), colorOf(i + 2), float(k + 1) / flat.size())));
            // Together with the loop's own step this passes all three points of the curve.
            i += 2;
        } else {
            figures.back().push_back(vertex(device, colorOf(i)));
        }
    }
    return figures;
}

// The colour at a point of the fan triangle over one boundary edge: Alpha and Beta weigh the edge's
// ends (world offsets Aw and Bw from the centre), the rest the centre.
TARGB TGPPathGradientBrush::shadeAt(double alpha, double beta, const QPointF& aw, const QPointF& bw, TARGB colorA,
                                    TARGB colorB) const
{
    // Lambda is 0 at the centre and 1 on the edge; u tells where along the edge the ray from the
    // centre through the pixel arrives. At the centre itself no ray is defined, so u is 0.5.
    const double lambda = std::min(1.0, alpha + beta);
    const double u = alpha + beta > 1e-12 ? beta / (alpha + beta) : 0.5;
    // t runs from 0 on the boundary to 1 at the centre (or at the focus boundary).
    double t = 1.0 - lambda;
    if (FFocusX != 0 || FFocusY != 0) {
        const QPointF v = aw * (1 - u) + bw * u;
        // The edge scaled towards the centre is the focus edge; w is where the ray along v crosses
        // it, and mu the fraction of the ray at which that happens.
        const QPointF sa(aw.x() * FFocusX, aw.y() * FFocusY), sb(bw.x() * FFocusX, bw.y() * FFocusY);
        const double den = cross(v, sb - sa);
        // The mean scale serves when the ray is parallel to the focus edge or too short to
        // measure.
        double mu = (FFocusX + FFocusY) / 2;
        if (std::abs(den) > 1e-12 && dot(v, v) > 1e-12) {
            const double w = -cross(v, sa) / den;
            mu = dot(sa + (sb - sa) * w, v) / dot(v, v);
        }
        // Staying below 1 keeps the division by 1 - mu finite. With both scales 0.5, mu is 0.5: a
        // pixel at lambda 0.75 gets t = 0.25 / 0.5 = 0.5, and anything at 0.5 or less has the full
        // centre colour.
        mu = std::clamp(mu, 0.0, 0.999999);
        t = lambda <= mu ? 1.0 : (1.0 - lambda) / (1.0 - mu);
    }
    return FPreset.IsEmpty() ? LerpARGB(LerpARGB(colorA, colorB, float(u)), FCenterColor, float(t))
                             : FPreset.ColorAt(float(t));
}

QImage TGPPathGradientBrush::Render(const QTransform& worldToDevice, const QRect& deviceRect) const
{
    QImage image(deviceRect.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; those the fan does not reach must be transparent.
    image.fill(0);
    bool invertible = false;
    const QTransform deviceToWorld = worldToDevice.inverted(&invertible);
    if (!invertible || deviceRect.isEmpty())
        return image;

    const QPointF centerDevice = worldToDevice.map(FCenter.toQPointF());
    const QPointF centerWorld = FCenter.toQPointF();
    const int left = deviceRect.left(), top = deviceRect.top();
    // Coverage needs its own mask, since a covered pixel may itself be fully transparent.
    std::vector<uint8_t> covered(size_t(deviceRect.width()) * size_t(deviceRect.height()), 0);
    const bool stopsOnly = !FPreset.IsEmpty() && FFocusX == 0 && FFocusY == 0;

    // A fan of triangles from the centre to each edge of the boundary.
    for (const auto& figure : fanFigures(worldToDevice, deviceToWorld)) {
        // The modulo adds the closing edge from the last vertex to the first.
        for (size_t e = 0; e < figure.size() && figure.size() > 1; ++e) {
            const TFanVertex& va = figure[e];
            const TFanVertex& vb = figure[(e + 1) % figure.size()];
            const QPointF av = va.device - centerDevice, bv = vb.device - centerDevice;
            const double det = cross(av, bv);
            // An edge in line with the centre spans no area, and its determinant could not be
            // inverted.
            if (std::abs(det) < 1e-12)
                continue;
            const double inverseDet = 1 / det;
            const QPointF aw = va.world - centerWorld, bw = vb.world - centerWorld;
            const QPointF tri[3] = {centerDevice, va.device, vb.device};
            scanTriangle(tri, deviceRect, [&](int y, int x0, int x1) {
                const double yc = y + 0.5;
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y - top));
                uint8_t* coveredLine = covered.data() + size_t(y - top) * size_t(deviceRect.width());
                // An empty span would hand std::fill a reversed range.
                if (x1 >= x0)
                    std::fill(coveredLine + (x0 - left), coveredLine + (x1 - left) + 1, uint8_t(1));
                for (int x = x0; x <= x1; ++x) {
                    const QPointF d = QPointF(x + 0.5, yc) - centerDevice;
                    // Solves d = alpha × av + beta × bv. With av (10, 0), bv (0, 10) and d (2, 3),
                    // det is 100, alpha 0.2 and beta 0.3, so the pixel lies halfway to the
                    // boundary. Rounding can push a pixel on a triangle's side slightly below
                    // zero, hence the limit.
                    const double alpha = std::max(0.0, cross(d, bv) * inverseDet);
                    const double beta = std::max(0.0, cross(av, d) * inverseDet);
                    // Colour stops without a focus need only the distance from the boundary.
                    line[x - left] = stopsOnly ? FPreset.ColorAt(float(1.0 - std::min(1.0, alpha + beta)))
                                               : shadeAt(alpha, beta, aw, bw, va.color, vb.color);
                }
            });
        }
    }
    // Runs after all figures, so that a pixel covered by a later figure is not taken for a gap.
    fillRim(image, covered);
    return image;
}

void TGPPathGradientBrush::FillPath(QPainter& painter, const QPainterPath& path) const
{
    const QTransform worldToDevice = painter.worldTransform();
    const QPainterPath deviceFill = worldToDevice.map(path);
    const QPainterPath deviceBrush = worldToDevice.map(FPath.toQPainterPath());
    QRectF area = deviceFill.boundingRect().intersected(deviceBrush.boundingRect());
    // The clip's bounds come in world units and are mapped to device like the paths.
    if (painter.hasClipping())
        area = area.intersected(worldToDevice.mapRect(painter.clipBoundingRect()));
    const QPaintDevice* device = painter.device();
    // Bounded by the device before it becomes whole pixels, however far the paths reach.
    const QRect deviceRect = area.intersected(QRectF(-1, -1, device->width() + 2, device->height() + 2))
                                 .toAlignedRect()
                                 .adjusted(-1, -1, 1, 1)
                                 .intersected(QRect(0, 0, device->width(), device->height()));
    // The rectangle has a pixel of margin for partly covered edges but never exceeds the device,
    // which bounds the image Render allocates.
    if (deviceRect.isEmpty())
        return;
    QBrush brush(Render(worldToDevice, deviceRect));
    brush.setTransform(QTransform::fromTranslate(deviceRect.x(), deviceRect.y()));
    painter.save();
    // Paths and image are in device pixels already; the painter's transform would apply twice. The
    // save above also covers the brush origin and the clip.
    painter.setWorldTransform(QTransform());
    painter.setBrushOrigin(0, 0);
    // Nothing outside the brush's own path is painted. A clip rather than a path intersection keeps
    // the brush's edge on the same pixels as a clip to the same path elsewhere.
    if (!(deviceFill == deviceBrush))
        SetClipPathInRows(painter, deviceBrush, Qt::IntersectClip);
    FillPathInRows(painter, deviceFill, brush);
    painter.restore();
}

QBrush TGPPathGradientBrush::toQBrush(const QTransform& worldToDevice) const
{
    // No device is known here, so this limit keeps the image to at most 16384 pixels a side.
    constexpr int MaxSide = 8192;
    const QRect deviceRect = worldToDevice.map(FPath.toQPainterPath())
                                 .boundingRect()
                                 .intersected(QRectF(-MaxSide, -MaxSide, 2 * MaxSide, 2 * MaxSide))
                                 .toAlignedRect()
                                 .adjusted(-1, -1, 1, 1)
                                 .intersected(QRect(-MaxSide, -MaxSide, 2 * MaxSide, 2 * MaxSide));
    bool invertible = false;
    const QTransform deviceToWorld = worldToDevice.inverted(&invertible);
    if (deviceRect.isEmpty() || !invertible)
        return QBrush(Qt::NoBrush);
    QBrush brush(Render(worldToDevice, deviceRect));
    // The painter applies worldToDevice to the brush again; the inverse cancels it, so each image
    // pixel lands on the device pixel it was computed for.
    brush.setTransform(QTransform::fromTranslate(deviceRect.x(), deviceRect.y()) * deviceToWorld);
    return brush;
}
