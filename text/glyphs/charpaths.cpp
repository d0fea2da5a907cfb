// A laid-out text as one glyph path per character: splitting, twisting, glow, multi-colour fills, line rectangles.
#include "text/glyphs/charpaths.h"

#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "drawing/mygraphics.h"

#include <algorithm>
#include <cmath>

namespace {

TTextPathEffects* gTextPathEffects = nullptr;

TGPRectF pathBounds(const TGPGraphicsPath* path)
{
    TGPRectF r;
    path->GetBounds(r);
    return r;
}

// Next entry of a table read round and round.
template <typename T>
T nextCyclic(const std::vector<T>& table, size_t& index)
{
    if (table.empty())
        return T{};
    const T value = table[index];
    index = index + 1 >= table.size() ? 0 : index + 1;
    return value;
}

// The runs of equal scan extents, as the glow and bounds scans build them.
struct TScanRun {
    bool open = false;
    float pos = 0, lo = 0, hi = 0;
};

} // namespace

void SetTextPathEffects(TTextPathEffects* effects)
{
    gTextPathEffects = effects;
}
TTextPathEffects* TextPathEffects()
{
    return gTextPathEffects;
}

// --- scan-line helpers

bool SegmentXAtY(float y, const TGPPointF& p1, const TGPPointF& p2, float& x)
{
    if (!((p1.Y <= y && y < p2.Y) || (p2.Y <= y && y < p1.Y)))
        return false;
    x = p1.X + (p2.X - p1.X) * (y - p1.Y) / (p2.Y - p1.Y);
    return true;
}

bool SegmentYAtX(float x, const TGPPointF& p1, const TGPPointF& p2, float& y)
{
    if (!((p1.X <= x && x < p2.X) || (p2.X <= x && x < p1.X)))
        return false;
    y = p1.Y + (p2.Y - p1.Y) * (x - p1.X) / (p2.X - p1.X);
    return true;
}

namespace {

bool pathExtent(const std::vector<TGPPointF>& points, const std::vector<uint8_t>& types, float v, float& lo, float& hi,
                bool rows)
{
    lo = 100000;
    hi = -100000;
    TGPPointF first, prev;
    int segments = 0;
    auto test = [&](const TGPPointF& a, const TGPPointF& b) {
        float r;
        if (rows ? SegmentXAtY(v, a, b, r) : SegmentYAtX(v, a, b, r)) {
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
    };
    for (size_t i = 0; i < points.size() && i < types.size(); ++i) {
        if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeStart) {
            first = prev = points[i];
            segments = 0;
            continue;
        }
        test(prev, points[i]);
        prev = points[i];
        if ((types[i] & PathPointTypeCloseSubpath) && segments > 0)
            test(points[i], first);
        ++segments;
    }
    return lo < 100000 && hi > -100000;
}

} // namespace

bool PathRowExtent(const std::vector<TGPPointF>& points, const std::vector<uint8_t>& types, float y, float& minX,
                   float& maxX)
{
    return pathExtent(points, types, y, minX, maxX, true);
}

bool PathColumnExtent(const std::vector<TGPPointF>& points, const std::vector<uint8_t>& types, float x, float& minY,
                      float& maxY)
{
    return pathExtent(points, types, x, minY, maxY, false);
}

QString MakeVerticalText(const QString& text)
{
    QString result;
    for (int i = 0; i < text.size(); ++i) {
        if (i > 0)
            result += QStringLiteral("\r\n");
        result += text[i];
    }
    return result;
}

// --- one character

TGPTextCharInfo::TGPTextCharInfo(const TGPGraphicsPath* path) : FCharPath(std::make_unique<TGPGraphicsPath>(*path))
{
    FCharPath->SetFillMode(FillModeWinding);
}

TGPTextCharInfo::TGPTextCharInfo(TGPGraphicsPath* path, float rotate, const TGPPointF& offset)
{
    FCharRect = pathBounds(path);
    if (rotate != 0)
        path->RotateAt(-rotate, RectFCenter(FCharRect));
    path->Translate(offset.X, offset.Y);
    OffsetRectF(FCharRect, offset.X, offset.Y);
    FRotate = rotate;
    FCharPath = std::make_unique<TGPGraphicsPath>(*path);
    FCharPath->SetFillMode(FillModeWinding);
}

TGPTextCharInfo::TGPTextCharInfo(const TGPGraphicsPath* path, const TGPPointF& center, float rotate,
                                 const TGPRectF& lineRect)
    : FCharPath(std::make_unique<TGPGraphicsPath>(*path))
{
    FRotate = rotate;
    FCharRect = pathBounds(FCharPath.get());
    FCharRect.Y = lineRect.Y;
    FCharRect.Height = lineRect.Height;
    MoveAndRotate(center, rotate);
}

TGPTextCharInfo::TGPTextCharInfo(const TGPGraphicsPath* path, const TGPRectF& bounds)
    : FCharPath(std::make_unique<TGPGraphicsPath>(*path)), FCharRect(bounds), FCenter(RectFCenter(bounds))
{
}

// One rectangle per run of scan rows (a row per unit, top to bottom) with the same horizontal extent.
static void AddRowRuns(TGPGraphicsPath& rects, const std::vector<TGPPointF>& pts, const std::vector<uint8_t>& types,
                       float top, float bottom)
{
    TScanRun run;
    float y = top;
    for (; y <= bottom; y += 1) {
        float lo, hi;
        if (!PathRowExtent(pts, types, y, lo, hi))
            continue;
        if (!run.open) {
            run = TScanRun{true, y, lo, hi};
        } else if (lo != run.lo || hi != run.hi) {
            rects.AddRectangle(TGPRectF(run.lo, run.pos, run.hi - run.lo, y - run.pos));
            run = TScanRun{true, y, lo, hi};
        }
    }
    if (run.open)
        rects.AddRectangle(TGPRectF(run.lo, run.pos, run.hi - run.lo, y - run.pos));
}

void TGPTextCharInfo::MoveAndRotate(const TGPPointF& charPos, float angle)
{
    FCharPath->Translate(charPos.X - FCenter.X, charPos.Y - FCenter.Y);
    if (angle != 0)
        FCharPath->RotateAt(-angle, charPos);
    CenterRectFAt(FCharRect, charPos);
    FRotate = angle;
}

// How the column pass of a character scan differs between the glow region and the bounds path.
struct TColumnScanRules {
    float grow = 0;                 // each run rectangle grows by this on every side
    bool firstHitSetsRight = false; // the first hit sets the right-hand points too
};

// The column pass: one rectangle per run of scan columns (a column per unit, left to right) with the
// same vertical extent, and the extreme points met at run boundaries: Ptl and Pbl the first ones from
// the left, Ptr and Pbr the last ones towards the right.
static void AddColumnRuns(TGPGraphicsPath& rects, const std::vector<TGPPointF>& pts, const std::vector<uint8_t>& types,
                          const TGPRectF& b, const TColumnScanRules& rules, TGPPointF& ptl, TGPPointF& pbl,
                          TGPPointF& ptr, TGPPointF& pbr)
{
    const float t = rules.grow;
    auto addRun = [&](const TScanRun& run, float x) {
        rects.AddRectangle(TGPRectF(run.pos - t, run.lo - t, x - run.pos + 2 * t, run.hi - run.lo + 2 * t));
    };
    ptr.Y = 100000;
    pbr.Y = -100000;
    TScanRun run;
    float lastLo = 0, lastHi = 0;
    bool lastHit = false;
    float x = b.X;
    for (; x <= b.X + b.Width; x += 1) {
        float lo, hi;
        lastHit = PathColumnExtent(pts, types, x, lo, hi);
        if (!lastHit)
            continue;
        lastLo = lo, lastHi = hi;
        if (!run.open) {
            run = TScanRun{true, x, lo, hi};
            ptl = TGPPointF(x, lo);
            pbl = TGPPointF(x, hi);
            if (rules.firstHitSetsRight) {
                ptr = ptl;
                pbr = pbl;
            }
        } else if (lo != run.lo || hi != run.hi) {
            addRun(run, x);
            run = TScanRun{true, x, lo, hi};
            if (lo < ptl.Y)
                ptl = TGPPointF(x, lo);
            if (hi > pbl.Y)
                pbl = TGPPointF(x, hi);
            if (lo <= ptr.Y)
                ptr = TGPPointF(x, lo);
            if (hi >= pbr.Y)
                pbr = TGPPointF(x, hi);
        }
    }
    if (!run.open)
        return;
    addRun(run, x);
    // The right-hand points are tested once more against the last scan.
    if (lastHit) {
        if (lastLo <= ptr.Y)
            ptr = TGPPointF(x, lastLo);
        if (lastHi >= pbr.Y)
            pbr = TGPPointF(x, lastHi);
    }
}

// Both passes of a character scan on the flattened outline: columns by the rules, then rows inside the
// bounds shrunk by the thickness, each run one rectangle of Rects.
static void ScanCharacter(const TGPGraphicsPath& charPath, float thickness, const TColumnScanRules& rules,
                          TGPGraphicsPath& rects, TGPPointF& ptl, TGPPointF& pbl, TGPPointF& ptr, TGPPointF& pbr)
{
    TGPGraphicsPath flat(charPath);
    flat.Flatten(nullptr, 0.25f);
    const TGPRectF b = pathBounds(&flat);
    AddColumnRuns(rects, flat.Points(), flat.Types(), b, rules, ptl, pbl, ptr, pbr);
    AddRowRuns(rects, flat.Points(), flat.Types(), b.Y + thickness, b.Y + b.Height - thickness);
}

void TGPTextCharInfo::AddOversized(TGPRegion* region, float thickness, TGPPointF& ptl, TGPPointF& pbl, TGPPointF& ptr,
                                   TGPPointF& pbr) const
{
    // The run rectangles are united in one step: one region operation per character, not one per run.
    const TGPGraphicsPath rects = OversizedRuns(thickness, ptl, pbl, ptr, pbr);
    region->Union(&rects);
}

TGPGraphicsPath TGPTextCharInfo::OversizedRuns(float thickness, TGPPointF& ptl, TGPPointF& pbl, TGPPointF& ptr,
                                               TGPPointF& pbr) const
{
    TGPGraphicsPath rects(FillModeWinding);
    ScanCharacter(*FCharPath, thickness, {thickness, true}, rects, ptl, pbl, ptr, pbr);
    return rects;
}

void TGPTextCharInfo::AddBoundsPath(TGPGraphicsPath* boundsPath, float thickness, TGPPointF& ptl, TGPPointF& pbl,
                                    TGPPointF& ptr, TGPPointF& pbr) const
{
    // The runs overlap (columns and rows): their union is the character's area, so the outline takes the
    // winding rule; under the alternate rule the overlaps would drop out.
    TGPGraphicsPath rects(FillModeWinding);
    ScanCharacter(*FCharPath, thickness, {0, false}, rects, ptl, pbl, ptr, pbr);
    rects.Outline(nullptr, 0.25f);
    boundsPath->AddPath(&rects, false);
}

void TGPTextCharInfo::DrawOversized(TMyGraphics* graphics, TARGB color, float thickness) const
{
    const float w = FCharRect.Width, h = FCharRect.Height;
    if (w <= 0 || h <= 0)
        return;
    TGPMatrix matrix;
    matrix.Translate(-FCenter.X, -FCenter.Y, MatrixOrderAppend);
    matrix.Scale((w + thickness) / w, (h + thickness) / h, MatrixOrderAppend);
    matrix.Translate(FCenter.X, FCenter.Y, MatrixOrderAppend);
    TGPGraphicsPath copy(*FCharPath);
    copy.Transform(&matrix);
    TGPSolidBrush brush(color);
    graphics->FillPath(&brush, &copy);
}

void TGPTextCharInfo::AddOversized(TMyGraphics* graphics, TARGB color, float thickness) const
{
    if (TTextPathEffects* effects = TextPathEffects())
        effects->DrawPathSoftBorder(graphics, FCharPath.get(), color, thickness, 0.2f, true);
}

// --- the list

TGPTextCharPaths::TGPTextCharPaths() : FChars(true, false) {}

TGPTextCharPaths::TGPTextCharPaths(const TGPGraphicsPath* textPath, const TGPRectF&, float) : FChars(true, false)
{
    SplitTextPath(textPath, false, false, false, {}, {}, nullptr);
}

TGPTextCharPaths::TGPTextCharPaths(const TGPGraphicsPath* textPath, bool rotate, bool offset,
                                   const TCharAngles& rotates, const TPointFDynArray& offsets, TGPGraphicsPath* rotPath,
                                   const TGPRectF&, float, int firstIndex)
    : FChars(true, false)
{
    SplitTextPath(textPath, true, rotate, offset, rotates, offsets, rotPath, firstIndex);
}

TGPTextCharPaths::TGPTextCharPaths(const TMyGraphics* graphics, const TGPGraphicsPath* path, const QString& text,
                                   const TGPFontFamily* family, float size, int style, bool rotateChars,
                                   TAlignment alignment)
    : FChars(true, false)
{
    PlaceTextOnPath(graphics, path, text, family, size, style, rotateChars, alignment);
}

TGPTextCharPaths::~TGPTextCharPaths() = default;

void TGPTextCharPaths::SetCount(int value)
{
    FGlow = {};
    value = std::max(0, value);
    if (value < FChars.Count())
        FChars.SetCount(value);
}

void TGPTextCharPaths::SplitTextPath(const TGPGraphicsPath* textPath, bool twisted, bool rotate, bool offset,
                                     const TCharAngles& rotates, const TPointFDynArray& offsets,
                                     TGPGraphicsPath* rotPath, int firstIndex)
{
    if (rotPath)
        rotPath->Reset();
    TGPGraphicsPathIterator iterator(textPath);
    TGPGraphicsPath sub;
    const size_t first = size_t(std::max(0, firstIndex));
    size_t rotIndex = rotates.empty() ? 0 : first % rotates.size();
    size_t offIndex = offsets.empty() ? 0 : first % offsets.size();
    TGPTextCharInfo* previous = nullptr;
    while (iterator.NextMarker(&sub) > 0) {
        TGPTextCharInfo* info;
        if (twisted) {
            const float angle = rotate ? nextCyclic(rotates, rotIndex) : 0.0f;
            const TGPPointF shift = offset ? nextCyclic(offsets, offIndex) : TGPPointF(0, 0);
            info = new TGPTextCharInfo(&sub, angle, shift);
        } else {
            info = new TGPTextCharInfo(&sub);
            info->FCharRect = pathBounds(&sub);
        }
        if (previous) {
            const TGPRectF& r = info->FCharRect;
            const TGPRectF& p = previous->FCharRect;
            info->FNewLine = r.X + r.Width / 2 <= p.X + p.Width / 2 || r.Y > p.Y + p.Height;
        }
        FChars.Add(info);
        if (twisted && rotPath)
            rotPath->AddPath(info->CharPath(), false);
        previous = info;
    }
}

void TGPTextCharPaths::AddCharPath(const TGPGraphicsPath* charPath, const TGPPointF& charPos, float angle,
                                   const TGPRectF& lineRect)
{
    FGlow = {};
    FChars.Add(new TGPTextCharInfo(charPath, charPos, angle, lineRect));
}

void TGPTextCharPaths::GetTextPath(TGPGraphicsPath* textPath) const
{
    textPath->Reset();
    for (int i = 0; i < Count(); ++i)
        textPath->AddPath(Items(i)->CharPath(), false);
}

void TGPTextCharPaths::TwistChars(bool doRotate, bool doOffset, const TCharAngles& rotates,
                                  const TPointFDynArray& offsets)
{
    FGlow = {};
    size_t rotIndex = 0, offIndex = 0;
    for (int i = 0; i < Count(); ++i) {
        TGPTextCharInfo* c = Items(i);
        const float angle = doRotate ? nextCyclic(rotates, rotIndex) : 0.0f;
        const TGPPointF shift = doOffset ? nextCyclic(offsets, offIndex) : TGPPointF(0, 0);
        if (doRotate) {
            c->FCharPath->RotateAt(-angle, RectFCenter(c->FCharRect));
            c->FRotate += angle;
        }
        if (doOffset) {
            c->FCharPath->Translate(shift.X, shift.Y);
            OffsetRectF(c->FCharRect, shift.X, shift.Y);
        }
    }
}

std::vector<TGPGraphicsPath> TGPTextCharPaths::glowPieces(float thickness) const
{
    std::vector<TGPGraphicsPath> pieces;
    TGPPointF ptl, pbl, ptr, pbr, prevTr, prevBr;
    for (int i = 0; i < Count(); ++i) {
        const TGPTextCharInfo* c = Items(i);
        pieces.push_back(c->OversizedRuns(thickness, ptl, pbl, ptr, pbr));
        if (i > 0 && !c->NewLine()) {
            const TGPPointF bridge[4] = {ptl, prevTr, prevBr, pbl};
            TGPGraphicsPath quad(FillModeWinding);
            quad.AddPolygon(bridge, 4);
            pieces.push_back(std::move(quad));
        }
        prevTr = ptr;
        prevBr = pbr;
    }
    return pieces;
}

namespace {

// Blur passes a glow takes at most; a wider glow is made at a smaller scale, where fewer passes reach as far, and
// enlarged. So its cost follows its area, not its width.
constexpr int MaxGlowPasses = 8;
// Pixels a glow's picture holds at most, whatever the area it covers.
constexpr double MaxGlowPixels = 4.0 * 1024 * 1024;

} // namespace

void TGPTextCharPaths::DrawGlowChars(TMyGraphics* graphics, const TGPRectF& txtRect, TARGB color, float thickness,
                                     float offset)
{
    // The bitmap holds the whole reach of the blur, so the glow has faded out where the bitmap ends.
    const int blurCount = int(std::nearbyint(thickness)) + 2;
    const float margin = 5 * thickness + float(BmpGaussianBlurReach(blurCount));
    const TGPRectF r = InflatedRectF(txtRect, margin, margin);
    if (!(r.Width >= 1 && r.Height >= 1) || !std::isfinite(r.Width * r.Height))
        return;
    // The blur spreads by the square root of its passes: at Scale, Scale² as many reach as far.
    const int passes = BmpGaussianBlurReach(blurCount) / std::max(1, BmpGaussianBlurReach(0));
    double scale = passes > MaxGlowPasses ? std::sqrt(double(MaxGlowPasses) / passes) : 1.0;
    const double area = double(r.Width) * r.Height;
    if (area * scale * scale > MaxGlowPixels)
        scale = std::sqrt(MaxGlowPixels / area);
    if (FGlow.Picture.isNull() || FGlow.Thickness != thickness || FGlow.Color != color || !(FGlow.Rect == r)
        || FGlow.Scale != scale) {
        const int w = std::max(1, int(std::ceil(r.Width * scale))), h = std::max(1, int(std::ceil(r.Height * scale)));
        TGPBitmap bitmap(w, h);
        {
            TMyGraphics g(&bitmap);
            g.SetPageUnit(UnitMillimeter);
            g.SetPageScale(g.Faktor());
            g.SetSmoothingMode(SmoothingModeHighQuality);
            g.ScaleTransform(float(scale), float(scale));
            g.TranslateTransform(-r.X, -r.Y);
            // Each piece filled on its own: painted over each other in one colour they show their union, which
            // uniting them first would find only in time growing with the square of their number.
            TGPSolidBrush brush(color);
            for (const TGPGraphicsPath& piece : glowPieces(thickness))
                g.FillPath(&brush, &piece);
        }
        // Only the coverage is blurred: the pieces have one colour, which every pixel takes back afterwards.
        // (Painting stores premultiplied pixels, so the colour of transparent ones is lost, and blurring it
        // in would darken the halo.)
        QImage blurred = bitmap.takeStraightImage();
        const int scaledPasses = std::max(1, int(std::nearbyint(passes * scale * scale)));
        BmpGaussianBlurAlpha(blurred, passes == scaledPasses ? blurCount : scaledPasses - 1);
        BmpSetColorKeepAlpha(blurred, color);
        FGlow = {thickness, color, r, scale, blurred};
    }
    TGPBitmap glow(FGlow.Picture);
    const TGraphicsState state = graphics->Save();
    graphics->SetSmoothingMode(SmoothingModeHighQuality);
    TGPRectF dest = r;
    dest.X += offset;
    graphics->DrawImage(&glow, dest, false, false, false);
    graphics->Restore(state);
}

void TGPTextCharPaths::FillMultiColors(TMyGraphics* graphics, const TGPGraphicsPath* textPath, const TGPColors& colors,
                                       bool oszilierend) const
{
    if (colors.empty())
        return;
    const int n = int(colors.size());
    TGPGraphicsPathIterator iterator(textPath);
    TGPGraphicsPath sub;
    TGPSolidBrush brush(colors[0]);
    int c = 0, step = 1;
    while (iterator.NextMarker(&sub) > 0) {
        brush.SetColor(colors[size_t(c)]);
        graphics->FillPath(&brush, &sub);
        if (n == 1)
            continue;
        if (!oszilierend) {
            c = (c + 1) % n;
        } else {
            // Turn at both ends without repeating the end colours.
            if (c + step < 0 || c + step >= n)
                step = -step;
            c += step;
        }
    }
}

bool TGPTextCharPaths::GetLineRects(TRectFDynArray& lineRects, bool textBounds) const
{
    lineRects.clear();
    if (Count() == 0)
        return false;
    TGPGraphicsPath collected;
    for (int i = 0; i < Count(); ++i) {
        const TGPTextCharInfo* c = Items(i);
        if (c->NewLine()) {
            lineRects.push_back(pathBounds(&collected));
            collected.Reset();
        }
        collected.AddPath(c->CharPath(), false);
    }
    lineRects.push_back(pathBounds(&collected));
    if (textBounds) {
        float l = 1000000, t = 1000000, rr = -1000000, b = -1000000;
        if (FHasWholeBounds)
            lineRects.push_back(FWholeBounds);
        for (const TGPRectF& r : lineRects) {
            l = std::min(l, r.X);
            t = std::min(t, r.Y);
            rr = std::max(rr, r.X + r.Width);
            b = std::max(b, r.Y + r.Height);
        }
        lineRects.assign(1, TGPRectF(l, t, rr - l, b - t));
    }
    return !lineRects.empty();
}

float TGPTextCharPaths::TextLen() const
{
    if (Count() == 0)
        return 0;
    float len = Items(0)->HalfWidth();
    for (int i = 1; i < Count(); ++i)
        len += Items(i)->Center().X - Items(i - 1)->Center().X;
    const TGPTextCharInfo* last = Items(Count() - 1);
    return len + last->Center().X - last->CharRect().X;
}

void TGPTextCharPaths::UpdateCharRects(const TGPGraphicsPath* textPath)
{
    FGlow = {};
    TGPGraphicsPathIterator iterator(textPath);
    TGPGraphicsPath sub;
    for (int k = 0; k < Count() && iterator.NextMarker(&sub) > 0; ++k) {
        TGPTextCharInfo* c = Items(k);
        c->FCharRect = pathBounds(&sub);
        c->FCenter = RectFCenter(pathBounds(c->CharPath()));
        CenterRectFAt(c->FCharRect, c->FCenter);
    }
}

void TGPTextCharPaths::DumpRects(TMyGraphics* graphics) const
{
    SetSharedPenColor(TColor(0xC0C0C0), 1, DashStyleSolid);
    for (int i = 0; i < Count(); ++i) {
        const TGPRectF& r = Items(i)->CharRect();
        const TGPPointF c = RectFCenter(r);
        graphics->DrawRectangle(SharedPen(), r);
        graphics->DrawLine(SharedPen(), c.X - 3, c.Y, c.X + 3, c.Y);
        graphics->DrawLine(SharedPen(), c.X, c.Y - 3, c.X, c.Y + 3);
    }
}
