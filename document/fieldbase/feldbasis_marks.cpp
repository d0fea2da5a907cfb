// Field base handles, focus outlines and hit tests on the layout window.
#include "document/fieldbase/feldbasis.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/framedrawing.h"
#include "document/layout/layoutbereich.h"
#include "document/previewbasis.h"
#include "drawing/gphelpers.h"
#include "outlines/regions/regions.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gpregion.h"

#include <cmath>
#include <numbers>

namespace {

// Draws a field's handles and focus outlines on the preview frame and decides what a point hits.
// PaintMarks chooses one of four handle styles, stores the handle rectangles in layout units and
// draws them; HitArea later reads those same rectangles, so handles answer where the last painting
// put them. The rectangles are kept without the bleed offset, which is added on drawing. Handles
// are drawn by XOR, so a second identical drawing takes the first away, and MouseOverHitArea
// relies on this to swap the highlight.
constexpr TRect NoMark{-1, -1, -1, -1};
constexpr QRgb FocusRectColor = 0x0000FF; // blue
constexpr QRgb FocusPathColor = 0x008000; // green
// Handle sizes in logical screen pixels.
constexpr double PlainMarkPixels = 14;
constexpr double TurnedMarkPixels = 28;

// The mark positions in the order of the handle table, and what each answers in the hit test.
constexpr std::array<TMarkPos, 8> MarkOrder = {mpTopLeft,     mpTopMiddle,    mpTopRight,   mpMiddleRight,
                                               mpBottomRight, mpBottomMiddle, mpBottomLeft, mpMiddleLeft};

bool isCorner(TMarkPos Pos)
{
    return Pos == mpTopLeft || Pos == mpTopRight || Pos == mpBottomRight || Pos == mpBottomLeft;
}

THitArea hitAreaOf(TMarkPos Pos)
{
    switch (Pos) {
    case mpTopLeft: return haTLeft;
    case mpTopMiddle: return haTop;
    case mpTopRight: return haTRight;
    case mpMiddleRight: return haRight;
    case mpBottomRight: return haBRight;
    case mpBottomMiddle: return haBottom;
    case mpBottomLeft: return haBLeft;
    case mpMiddleLeft: return haLeft;
    default: return haNoHit;
    }
}

// Reverses hitAreaOf; a new handle needs an entry in both. Areas without a handle, such as
// haCenter, haFixed or haRotate, give mpNone, which MouseOverHitArea takes as a request to drop
// the highlight.
TMarkPos markOf(THitArea Area)
{
    switch (Area) {
    case haTLeft: return mpTopLeft;
    case haTop: return mpTopMiddle;
    case haTRight: return mpTopRight;
    case haLeft: return mpMiddleLeft;
    case haRight: return mpMiddleRight;
    case haBLeft: return mpBottomLeft;
    case haBottom: return mpBottomMiddle;
    case haBRight: return mpBottomRight;
    default: return mpNone;
    }
}

// The turn of a size glyph on a turned field, before the field angle is taken off.
float sizeGlyphAngle(TMarkPos Pos)
{
    // Opposite handles share one turn, since they lie on the same axis through the field.
    // PaintMarks then subtracts FAngle, so with FAngle 30 the upper left glyph is drawn at -75.
    switch (Pos) {
    case mpTopLeft:
    case mpBottomRight: return -45;
    case mpTopRight:
    case mpBottomLeft: return 45;
    case mpMiddleRight:
    case mpMiddleLeft: return -90;
    default: return 0;
    }
}

// The turn of the rotation arrow of a corner.
float rotationGlyphAngle(TMarkPos Pos)
{
    switch (Pos) {
    case mpTopRight: return 90;
    case mpBottomRight: return 180;
    case mpBottomLeft: return -90;
    default: return 0;
    }
}

TRect centredSquare(const TPoint& P, int S)
{
    const int l = P.X - S / 2, t = P.Y - S / 2;
    return TRect{l, t, l + S, t + S};
}

QRectF layoutRect(const TRect& R, const TPoint& Offset)
{
    return QRectF(R.Left + Offset.X, R.Top + Offset.Y, R.Width(), R.Height());
}

} // namespace

// Frees the array and remembers that it was cleared, so that Mark and ownMarks go on giving NoMark
// instead of a default rectangle.
void TFeldBasis::clearMarks()
{
    FMarks.reset();
    FMarksCleared = true;
}

std::array<TRect, 9>& TFeldBasis::ownMarks()
{
    if (!FMarks) {
        FMarks = std::make_unique<std::array<TRect, 9>>();
        if (FMarksCleared)
            FMarks->fill(NoMark);
    }
    return *FMarks;
}

const TRect& TFeldBasis::Mark(TMarkPos Pos) const
{
    // Static, because a reference to it is returned. A reference into FMarks lasts only until
    // clearMarks frees the array.
    static constexpr TRect NeverPlaced{};
    if (FMarks)
        return (*FMarks)[Pos];
    return FMarksCleared ? NoMark : NeverPlaced;
}

TPoint TFeldBasis::bleedOffset() const
{
    return FBereich ? TPoint{FBereich->BeschnittL(), FBereich->BeschnittO()} : TPoint{};
}

QTransform TFeldBasis::areaMap(const QTransform& Map, bool Flipped) const
{
    if (!Flipped || !FBereich || !FBereich->FlipShow())
        return Map;
    return FlippedMap(Map, float(RoundClamped(FBereich->Breite())), float(RoundClamped(FBereich->Hoehe())));
}

bool TFeldBasis::prepareCanvas(TLayoutCanvas& Canvas, bool Flipped) const
{
    if (!FPreview)
        return false;
    Canvas.Image = &FPreview->Frame();
    Canvas.Map = areaMap(FPreview->LayoutToDevice(), Flipped);
    return true;
}

void TFeldBasis::PaintMarks(bool Drehen)
{
    TLayoutCanvas canvas;
    // The map is fetched unflipped because the other overload applies areaMap itself; passing
    // Drehen here would flip it twice.
    if (prepareCanvas(canvas, false))
        PaintMarks(canvas, Drehen);
}

void TFeldBasis::PaintMarks(TLayoutCanvas& Canvas, bool Drehen)
{
    // Set before the early exits: newly painted handles have no highlight, and MouseOverHitArea
    // needs to know which map they were drawn with.
    FOverMarkPos = mpNone;
    FMarksDrehen = Drehen;
    if (!Canvas.Image)
        return;
    const QTransform map = areaMap(Canvas.Map, Drehen);
    // Handles keep their size on screen when the zoom changes: at 0.5 layout units per pixel, 14
    // pixels become 7 units.
    const double u = LayoutUnitsPerPixel(map, Canvas.Image->devicePixelRatio());
    if (u <= 0)
        return;
    std::array<TRect, 9>& m = ownMarks();
    const TPoint bleed = bleedOffset();
    const int l = RoundClamped(FWinRect.X), t = RoundClamped(FWinRect.Y);
    const int r = RoundClamped(FWinRect.Right()), b = RoundClamped(FWinRect.Bottom());
    // Edge midpoints of the turned styles.
    const int mx = RoundClamped(FWinRect.X + FWinRect.Width / 2), my = RoundClamped(FWinRect.Y + FWinRect.Height / 2);
    auto turned = [this](double x, double y) { return RotatePoint(RoundClamped(x), RoundClamped(y)); };
    auto draw = [&](TMarkPos pos, const QImage& glyph) {
        XorStretchGlyph(*Canvas.Image, glyph, DeviceRect(map, layoutRect(m[pos], bleed)));
    };

    // Rotation arrows take precedence over the other styles and use only the corners, so the edge
    // handles are blanked first. Each square's centre lies half its size outside the corner on
    // both axes, before the turn with the field.
    if (FShowRotMarks) {
        const int s = RoundClamped(TurnedMarkPixels * u);
        const double h = s / 2.0;
        m.fill(NoMark);
        m[mpTopLeft] = centredSquare(turned(l - h, t - h), s);
        m[mpTopRight] = centredSquare(turned(r + h, t - h), s);
        m[mpBottomRight] = centredSquare(turned(r + h, b + h), s);
        m[mpBottomLeft] = centredSquare(turned(l - h, b + h), s);
        for (TMarkPos pos : {mpTopLeft, mpTopRight, mpBottomRight, mpBottomLeft})
            draw(pos, RotationMarkScratch(rotationGlyphAngle(pos) - FAngle));
    } else if (!FRotated) {
        const int s = RoundClamped(PlainMarkPixels * u);
        // Left edge of the top and bottom middle handles: for a field at 100 with width 50 and s
        // 14 this is 118, so the handle spans 118 to 132.
        const int cx = RoundClamped(FWinRect.X + (FWinRect.Width - s) / 2.0);
        const int cy = RoundClamped(FWinRect.Y + (FWinRect.Height - s) / 2.0);
        // Outside the field, so that a click inside it always grabs the field.
        m[mpTopLeft] = TRect{l - s, t - s, l, t};
        m[mpTopRight] = TRect{r, t - s, r + s, t};
        m[mpBottomRight] = TRect{r, b, r + s, b + s};
        m[mpBottomLeft] = TRect{l - s, b, l, b + s};
        m[mpTopMiddle] = TRect{cx, t - s, cx + s, t};
        m[mpMiddleRight] = TRect{r, cy, r + s, cy + s};
        m[mpBottomMiddle] = TRect{cx, b, cx + s, b + s};
        m[mpMiddleLeft] = TRect{l - s, cy, l, cy + s};
        const QImage& glyph = FFixiert ? GroupMarkGlyph() : NormMarkGlyph();
        for (TMarkPos pos : MarkOrder)
            draw(pos, glyph);
    } else if (FFixiert) {
        // A fixed field that is turned: only the centres of the handles go round with it, while
        // the squares and the glyph stay upright.
        const int s = RoundClamped(PlainMarkPixels * u);
        const double h = s / 2.0;
        m[mpTopLeft] = centredSquare(turned(l - h, t - h), s);
        m[mpTopRight] = centredSquare(turned(r + h, t - h), s);
        m[mpBottomRight] = centredSquare(turned(r + h, b + h), s);
        m[mpBottomLeft] = centredSquare(turned(l - h, b + h), s);
        m[mpTopMiddle] = centredSquare(turned(mx, t - h), s);
        m[mpMiddleRight] = centredSquare(turned(r + h, my), s);
        m[mpBottomMiddle] = centredSquare(turned(mx, b + h), s);
        m[mpMiddleLeft] = centredSquare(turned(l - h, my), s);
        for (TMarkPos pos : MarkOrder)
            draw(pos, GroupMarkGlyph());
    } else {
        // These handles are centred on the outline and so overlap the field, which is why HitArea
        // tests them before the region of a turned field.
        const int s = RoundClamped(TurnedMarkPixels * u);
        m[mpTopLeft] = centredSquare(turned(l, t), s);
        m[mpTopRight] = centredSquare(turned(r, t), s);
        m[mpBottomRight] = centredSquare(turned(r, b), s);
        m[mpBottomLeft] = centredSquare(turned(l, b), s);
        m[mpTopMiddle] = centredSquare(turned(mx, t), s);
        m[mpMiddleRight] = centredSquare(turned(r, my), s);
        m[mpBottomMiddle] = centredSquare(turned(mx, b), s);
        m[mpMiddleLeft] = centredSquare(turned(l, my), s);
        for (TMarkPos pos : MarkOrder)
            draw(pos, SizeMarkScratch(sizeGlyphAngle(pos) - FAngle, false));
    }
}

// Toggles one glyph at its stored place. Canvas.Map must already carry the flip used for painting,
// since it is not applied here.
void TFeldBasis::DrawSizeMark(TLayoutCanvas& Canvas, TMarkPos Mark, int Size, bool Over)
{
    if (!Canvas.Image || Mark == mpNone)
        return;
    const TRect& r = this->Mark(Mark);
    XorStretchGlyph(
        *Canvas.Image, SizeMarkScratch(sizeGlyphAngle(Mark) - FAngle, Over),
        DeviceRect(Canvas.Map, layoutRect(TRect{r.Left, r.Top, r.Left + Size, r.Top + Size}, bleedOffset())));
}

void TFeldBasis::MouseOverHitArea(THitArea HitArea)
{
    if (!FRotated)
        return;
    const TMarkPos mark = markOf(HitArea);
    if (mark == FOverMarkPos)
        return;
    TLayoutCanvas canvas;
    // The highlight goes where PaintMarks put the handles, flipped or not, so that it can be taken away again.
    if (!prepareCanvas(canvas, FMarksDrehen))
        return;
    const int s = RoundClamped(TurnedMarkPixels * LayoutUnitsPerPixel(canvas.Map, canvas.Image->devicePixelRatio()));
    // The first call takes the highlighted glyph away and the second puts the plain one back; for
    // the new handle below, the same pair runs the other way round. Without the removing call both
    // glyphs would be mixed on the image.
    if (FOverMarkPos != mpNone) {
        DrawSizeMark(canvas, FOverMarkPos, s, true);
        DrawSizeMark(canvas, FOverMarkPos, s, false);
    }
    FOverMarkPos = mark;
    if (mark != mpNone) {
        DrawSizeMark(canvas, mark, s, false);
        DrawSizeMark(canvas, mark, s, true);
    }
}

// --- Focus outlines

void TFeldBasis::drawFocusOutline(const std::vector<QPointF>& Points, bool Flipped, uint32_t Color)
{
    TLayoutCanvas canvas;
    if (!prepareCanvas(canvas, Flipped))
        return;
    // Points arrive with the bleed offset added and are joined just as given, so a caller that
    // needs a closed outline repeats the first point.
    std::vector<QPoint> device;
    for (const QPointF& p : Points) {
        const QPointF d = canvas.Map.map(p);
        device.push_back(QPoint(RoundClamped(d.x()), RoundClamped(d.y())));
    }
    NotXorDottedPolyline(*canvas.Image, device, Color);
}

void TFeldBasis::DrawFocusRect(bool Scaling)
{
    if (IsSelectedInGroup())
        DrawMovingRect();
}

void TFeldBasis::DrawMovingRect()
{
    if (FRotated) {
        DrawRotFocusRect();
        return;
    }
    const TPoint o = bleedOffset();
    const TRect r = GetWinRect();
    const double l = r.Left + o.X, t = r.Top + o.Y, rr = r.Right + o.X, b = r.Bottom + o.Y;
    drawFocusOutline({QPointF(l, t), QPointF(rr, t), QPointF(rr, b), QPointF(l, b), QPointF(l, t)}, !AktBereich,
                     FocusRectColor);
}

void TFeldBasis::DrawRotFocusRect()
{
    const TPoint o = bleedOffset();
    std::vector<QPointF> points;
    for (const TPoint& p : FRotRect)
        points.push_back(QPointF(p.X + o.X, p.Y + o.Y));
    points.push_back(points.front());
    drawFocusOutline(points, !AktBereich, FocusRectColor);
}

// Shows a turn in progress without changing FRotate. FRotate times 1800 / pi is the angle in
// tenths of a degree, from which Delta is taken: at 30° with Delta 50, 300 - 50 gives 250, or 25°.
void TFeldBasis::DrawRotFocusRect(int Delta)
{
    // The outline at the angle the user is turning to, in tenths of a degree.
    const double degrees = RoundClamped(FRotate * 1800 / std::numbers::pi - Delta) / 10.0;
    const double angle = degrees * std::numbers::pi / 180;
    const TPoint o = bleedOffset();
    const int l = RoundClamped(FWinRect.X), t = RoundClamped(FWinRect.Y);
    const int r = RoundClamped(FWinRect.Right()), b = RoundClamped(FWinRect.Bottom());
    std::vector<QPointF> points;
    // Starts from the upright rectangle, as FRotRect already holds the corners at the present
    // angle.
    for (const TPoint& c : {TPoint{l, t}, TPoint{r, t}, TPoint{r, b}, TPoint{l, b}}) {
        const TGPPointF p = RotatePointF(FCenter, TGPPointF(float(c.X), float(c.Y)), angle);
        points.push_back(QPointF(RoundClamped(p.X) + o.X, RoundClamped(p.Y) + o.Y));
    }
    points.push_back(points.front());
    drawFocusOutline(points, !AktBereich, FocusRectColor);
}

void TFeldBasis::DrawFocusPath(const TGPGraphicsPath& Path)
{
    // The path lies where the window rectangle does, so it moves by the bleed offsets as the rectangle's outline.
    const TPoint o = bleedOffset();
    // Subpaths are drawn one by one, so that no line joins the end of one to the start of the
    // next.
    for (const QPolygonF& polygon : Path.toQPainterPath().toSubpathPolygons()) {
        const QPolygonF moved = polygon.translated(o.X, o.Y);
        drawFocusOutline(std::vector<QPointF>(moved.begin(), moved.end()), !AktBereich, FocusPathColor);
    }
}

void TFeldBasis::Invalidate()
{
    if (!FPreview)
        return;
    // Covers the field where FRotBounds now has it; when a field moves, its old place has to be
    // invalidated before CalcWinRect renews the bounds.
    const TPoint o = bleedOffset();
    FPreview->Invalidate(TRect{RoundClamped(FRotBounds.X) + o.X, RoundClamped(FRotBounds.Y) + o.Y,
                               RoundClamped(FRotBounds.Right()) + o.X, RoundClamped(FRotBounds.Bottom()) + o.Y});
}

// --- Hit tests

THitArea TFeldBasis::HitArea(int X, int Y) const
{
    if (FFixiert)
        return haFixed;
    // On an upright field the inside is tested before the handles, which lie outside it.
    if (!FRotated && PtInRectFXY(FWinRect, float(X), float(Y)))
        return haCenter;
    for (TMarkPos pos : MarkOrder) {
        if (!Mark(pos).Contains(X, Y))
            continue;
        if (FShowRotMarks)
            return isCorner(pos) ? haRotate : haNoHit;
        return hitAreaOf(pos);
    }
    if (FRotated && FRotRegion && FRotRegion->PointIsInside(X, Y))
        return haCenter;
    return haNoHit;
}

bool TFeldBasis::IsHit(int X, int Y) const
{
    // A turned field is hit by its polygon, not by its bounds, so a point in an empty corner of
    // the bounds is no hit. Without a region the answer is no.
    if (FRotated)
        return FRotRegion && FRotRegion->PointIsInside(X, Y);
    return PtInRectFXY(FWinRect, float(X), float(Y));
}

bool TFeldBasis::IsHit(int X, int Y, const TLayoutBereich* Bereich) const
{
    // A null Bereich means no limit; with one given, a field that has no area is not hit.
    if (Bereich && !(FBereich && FBereich->InBereich(Bereich)))
        return false;
    return IsHit(X, Y);
}

bool TFeldBasis::IsHit(int X, int Y, const TLayoutBereich* Bereich1, const TLayoutBereich* Bereich2) const
{
    // Compares the area pointers themselves, unlike the overload with one area, which asks
    // InBereich; a null argument matches a field without an area.
    return (FBereich == Bereich1 || FBereich == Bereich2) && IsHit(X, Y);
}

bool TFeldBasis::IsHit(int X, int Y, TFeldTypes FeldTypes) const
{
    return FeldTypes.Contains(FFeldType) && IsHit(X, Y);
}

bool TFeldBasis::IsHit(int X, int Y, TBereiche Bereiche) const
{
    return FBereich && Bereiche.Contains(FBereich->BereichTyp()) && IsHit(X, Y);
}

bool TFeldBasis::IsInRect(const TGPRectF& SelRect) const
{
    if (!FRotated)
        return RectFInside(FWinRect, SelRect);
    return FRotRegion
           && FRotRegion->RectIsInside(TRect{RoundClamped(SelRect.X), RoundClamped(SelRect.Y),
                                             RoundClamped(SelRect.Right()), RoundClamped(SelRect.Bottom())});
}

TTouchPos TFeldBasis::LineIsTouched(const TGPRegion& LineRgn, TLineType LineType) const
{
    // Adds to the position of the bounds its distance from the move position: bounds at 100 and a
    // move position of 90 give 110.
    float px = 2 * FRotBounds.X - FMovePosX, py = 2 * FRotBounds.Y - FMovePosY;
    if (AktBereich)
        AktBereich->UpdateMousePos(px, py);
    const float w = FRotBounds.Width, h = FRotBounds.Height;
    struct Probe {
        float dx, dy;
        TTouchPos pos;
    };
    // The first probe that lies on the line wins, so the order in each list is the ranking.
    auto first = [&](std::initializer_list<Probe> probes) {
        for (const Probe& p : probes)
            if (LineRgn.IsVisible(px + p.dx, py + p.dy))
                return p.pos;
        return tpNone;
    };
    switch (LineType) {
    // A horizontal line is probed only down the left side and a vertical one only along the top,
    // the ends before the middle.
    case ltHorizontal: return first({{0, 0, tpTopLeft}, {0, h, tpBottomLeft}, {0, h / 2, tpMiddleLeft}});
    case ltVertikal: return first({{0, 0, tpTopLeft}, {w, 0, tpTopRight}, {w / 2, 0, tpTopCenter}});
    case ltDiagonal:
        return first({{w / 2, h / 2, tpMiddleCenter},
                      {0, 0, tpTopLeft},
                      {w, 0, tpTopRight},
                      {w, h, tpBottomRight},
                      {0, h, tpBottomLeft},
                      {w / 2, 0, tpTopCenter},
                      {w, h / 2, tpMiddleRight},
                      {w / 2, h, tpBottomCenter},
                      {0, h / 2, tpMiddleLeft}});
    default: return tpNone;
    }
}
