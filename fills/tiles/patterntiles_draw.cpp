// Pattern tiles: element and joint outlines, the grid of every kind, the two ways of drawing, the lozenge texture.
#include "fills/tiles/patterntiles.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillkinds.h"
#include "platform/gdiplus/gpstateguard.h"
#include "platform/colors.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gptexturebrush.h"

#include <QPaintDevice>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

// One outline in tile-local coordinates, added to the current grid point when painted. Fill points
// at a fill owned by the tile, so the shapes must not outlive it.
struct TTileElement {
    TGPGraphicsPath Path;
    TPatternFill* Fill = nullptr;
    // Bricks of the rectangle tile are filled in the rectangle form of their fill.
    bool IsRect = false;
    TGPRectF Rect;
    // The rectangle a gradient is laid over, measured once: the element only moves.
    TGPRectF Bounds;
};

// Built anew for each drawing run and left unchanged by it. At a grid point the rings come first,
// then the elements in the order they were added.
struct TTileShapes {
    std::vector<TGPGraphicsPath> Rings;
    std::vector<TTileElement> Elements;
};

namespace {

// More grid points than this come only from damaged or absurd values; such a tiling paints nothing.
constexpr double MaxTileElements = 1e6;
// A tile smaller than four by four device pixels shows neither its joints nor its shape.
constexpr double MinTilePixels = 16;

bool finite(const TGPRectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

// A pitch that is not positive would never leave its row; one too small would take hours.
bool gridFits(const TGPRectF& b, double dx, double dy)
{
    // The negated comparisons also turn away a NaN pitch, which a plain dx <= 0 would let through.
    if (!finite(b) || !std::isfinite(dx) || !std::isfinite(dy) || !(dx > 0) || !(dy > 0))
        return false;
    // The three extra columns and rows allow for lines that start before the area or run past it.
    // A width of 1000 at a pitch of 110 counts as about 12.1 columns.
    const double columns = std::abs(double(b.Width)) / dx + 3;
    const double rows = std::abs(double(b.Height)) / dy + 3;
    return columns * rows <= MaxTileElements;
}

// How many of from, from + step, ... lie at or before to. Counting instead of adding keeps a step that
// vanishes against a large coordinate from looping forever.
int gridSteps(double from, double to, double step)
{
    // Written as a negation so that a NaN bound gives no steps as well.
    if (!(to >= from))
        return 0;
    // From 0 to 250 in steps of 110 this gives floor(2.27) + 1 = 3, for the positions 0, 110 and
    // 220. The limit is applied before the cast, so the value fits an int.
    return int(std::min(std::floor((to - from) / step) + 1, MaxTileElements));
}

// Visits rows (or columns) from first to last; Line gets the row's index and position.
template <typename LineProc>
void forEachLine(double first, double last, double step, LineProc line)
{
    const int count = gridSteps(first, last, step);
    // Positions come from the index rather than from a running sum, so rounding errors do not pile
    // up along a long run.
    for (int i = 0; i < count; ++i)
        line(i, first + i * step);
}

// Visits the points start, start + step, ... up to last along one row (or column).
template <typename PointProc>
void forEachPoint(double start, double last, double step, PointProc point)
{
    const int count = gridSteps(start, last, step);
    for (int i = 0; i < count; ++i)
        point(start + i * step);
}

// Alternate mode matters to callers that add further rectangles inside this one: those become
// holes.
TGPGraphicsPath rectPath(const TGPRectF& rect)
{
    TGPGraphicsPath path(FillModeAlternate);
    path.AddRectangle(rect);
    return path;
}

TGPGraphicsPath polygonPath(const std::vector<TGPPointF>& points)
{
    TGPGraphicsPath path(FillModeAlternate);
    path.AddPolygon(points.data(), int(points.size()));
    return path;
}

// The outer outline plus the element: filled in alternate mode only the ring between them shows.
TGPGraphicsPath ringPath(TGPGraphicsPath outer, const TGPGraphicsPath& element)
{
    // With false the element starts a figure of its own instead of being joined to the outer
    // outline by a line.
    outer.AddPath(&element, false);
    return outer;
}

// Count corners: the point Radius right of Centre turned about it by StartDeg + k · StepDeg.
std::vector<TGPPointF> corners(const TGPPointF& centre, double radius, double startDeg, double stepDeg, int count)
{
    // Radius 80 from 0 degrees in steps of 60 gives the first corner 80 to the right and the next
    // one 40 to the right. The grids pick corners by index, so start angle, step and count must
    // stay in tune with them.
    std::vector<TGPPointF> points;
    const TGPPointF first(float(centre.X + radius), centre.Y);
    for (int k = 0; k < count; ++k)
        points.push_back(RotatePointF(centre, first, (startDeg + k * stepDeg) * DegToRad));
    return points;
}

void addElement(TTileShapes& shapes, TGPGraphicsPath path, TPatternFill* fill)
{
    TTileElement element;
    element.Path = std::move(path);
    element.Fill = fill;
    // Measured on the element's own path, since the parameter has been moved from by now.
    element.Path.GetBounds(element.Bounds);
    shapes.Elements.push_back(std::move(element));
}

// Adds a rectangular element and, if wanted, its joint: outer with the brick cut out as a hole.
// The element has to be added first, because the ring reads it back from the end of the list.
void addBrick(TTileShapes& shapes, const TGPRectF& brick, TPatternFill* fill, bool withJoints, const TGPRectF& outer)
{
    addElement(shapes, rectPath(brick), fill);
    if (withJoints)
        shapes.Rings.push_back(ringPath(rectPath(outer), shapes.Elements.back().Path));
}

// B is the rectangle the grid covers before turning, C the point the turn goes about. Both drawing
// ways need the same C for joints and elements to stay together.
struct TTilingFrame {
    TGPRectF B;
    TGPPointF C;
};

// The unrotated bounds to lay the grid over: the area itself, or with a rotation the bounds of the area
// turned about its centre, so that the turned tiling still covers all of it.
TTilingFrame tilingFrame(const TGPRectF& rect, float drehung)
{
    TTilingFrame frame{rect, RectFCenter(rect)};
    // A square of 100 by 100 turned by 45 degrees needs bounds of about 141 by 141 to leave no
    // empty corners.
    if (drehung != 0)
        frame.B = RotatedRectFBoundsAt(frame.C, rect, drehung * DegToRad);
    return frame;
}

// What the device shows of a tiling frame: the part in the graphics' world coordinates (turned with the tiling)
// and the device pixels it covers. Without a device (or with a transform that cannot be undone) nothing bounds it.
struct TShownPart {
    // While this is false, Shows accepts every point and TooFine answers no.
    bool Bounded = false;
    QRectF World;
    double DevicePixels = 0;
};

// Reads the transform as it stands at the call, so the graphics must already be turned with the
// tiling. Otherwise World would not be in the same coordinates as the grid points.
TShownPart shownPart(TMyGraphics* graphics, const TGPRectF& frame)
{
    TShownPart part;
    const QPaintDevice* device = graphics->device();
    const QTransform toDevice = graphics->worldToDevice();
    bool invertible = false;
    const QTransform toWorld = toDevice.inverted(&invertible);
    // A frame that is not finite stays unbounded here; gridFits refuses it later, so the grid
    // visits nothing.
    if (!device || !invertible || !finite(frame))
        return part;
    const QRectF onDevice =
        toDevice.mapRect(frame.toQRectF()).intersected(QRectF(0, 0, device->width(), device->height()));
    // Set before the empty test on purpose: a frame wholly off the device is bounded with an empty
    // World, so no tile intersects it and nothing is painted.
    part.Bounded = true;
    if (onDevice.isEmpty())
        return part;
    // Taken before the margin is added, so the extra pixels do not count as room for tiles.
    part.DevicePixels = onDevice.width() * onDevice.height();
    // A pixel more on each side keeps the anti-aliased edges of elements just outside.
    part.World = toWorld.mapRect(onDevice.adjusted(-1, -1, 1, 1));
    return part;
}

// The bounds of all of a tile's elements and joint rings around its grid point.
QRectF tileReach(const TTileShapes& shapes)
{
    // Uniting with a null rectangle gives the other one, so starting from null does not pull the
    // tile's origin into the reach.
    QRectF reach;
    for (const TTileElement& element : shapes.Elements)
        reach |= element.Bounds.toQRectF();
    for (const TGPGraphicsPath& ring : shapes.Rings) {
        TGPRectF bounds;
        ring.GetBounds(bounds);
        reach |= bounds.toQRectF();
    }
    return reach;
}

// The grid points whose tiles the device shows. A tiling whose shown tiles cover fewer than MinTilePixels device
// pixels each is finer than the device can show (its joints and shapes blur into one): TooFine tells so before any
// painting, which then costs one fill, so that a tiling never costs more fills than the device holds pixels.
class TShownTiles {
public:
    // Create it after the graphics has been turned and after the shapes are built, since it
    // measures both once and keeps the results.
    TShownTiles(TMyGraphics* graphics, const TGPRectF& frame, const TTileShapes& shapes)
        : FShown(shownPart(graphics, frame)), FReach(tileReach(shapes))
    {
    }

    // Moves the tile's reach to the grid point and tests it against the visible world. The reach
    // is a bounding box, so a tile may pass that only comes close to the device.
    bool Shows(const TGPPointF& p) const
    {
        return !FShown.Bounded || FReach.translated(p.X, p.Y).intersects(FShown.World);
    }

    // VisitAll runs the grid with the visitor it is given, without stepping colours.
    template <typename GridProc>
    bool TooFine(GridProc visitAll) const
    {
        if (!FShown.Bounded)
            return false;
        // This pass goes over the whole grid without painting. If gridFits refuses the grid the
        // count stays 0, and the answer is no.
        double count = 0;
        visitAll([&](const TGPPointF& p) { count += Shows(p) ? 1 : 0; });
        // A fully covered device of 800 by 600 has 480000 pixels and so takes up to 30000 tiles;
        // one more gives 480016 and is too fine. A single tile also counts as too fine when the
        // visible part covers fewer than 16 pixels.
        return count * MinTilePixels > std::max(FShown.DevicePixels, 1.0);
    }

    // The frame's part the device shows, where a tiling too fine for it gets one fill.
    TGPRectF Part(const TGPRectF& frame) const
    {
        return FShown.Bounded ? TGPRectF::fromQRectF(frame.toQRectF().intersected(FShown.World)) : frame;
    }

private:
    TShownPart FShown;
    QRectF FReach;
};

// Lozenge joints are measured across the joint, so they reach further along the diagonals.
void lozengeJoint(float breite, float hoehe, float fuge, double& jx, double& jy)
{
    const double alpha = std::atan2(double(hoehe), double(breite));
    jx = fuge * std::cos(alpha);
    jy = fuge * std::sin(alpha);
}

} // namespace

// --- The common frame

void TPatternTileBasic::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    // With a cached texture the whole tiling is one rectangle fill; the element fills are neither
    // asked nor stepped.
    if (FBrush)
        Graphics->FillRectangle(FBrush.get(), OutRect);
    else
        DrawTiles(Graphics, OutRect);
}

void TPatternTileBasic::DrawTiles(TMyGraphics* Graphics, const TGPRectF& Rect)
{
    // Undoes the turn when the method is left, also on the early return below.
    TGraphicsStateGuard state(Graphics);
    const float drehung = FDrehung;
    const TTilingFrame frame = tilingFrame(Rect, drehung);
    Graphics->RotateDeg(frame.C, -drehung);

    // Without visible joints no rings are built, but the grid pitch still includes the joint
    // width, so the gaps stay and show what lies beneath.
    const bool withJoints = FFugenBreite > 0 && ARGBAlpha(FFugenFarbe) > 0;
    TTileShapes shapes;
    buildShapes(shapes, withJoints);
    const TGPSolidBrush jointBrush(FFugenFarbe);
    const std::vector<TPatternFill*> fills = tileFills();
    // Puts the fills back to their starting row before the grid steps them, so a run does not
    // carry on from where an earlier one ended.
    for (TPatternFill* fill : fills)
        fill->ResetLineIdx();
    const TShownTiles shown(Graphics, frame.B, shapes);
    // The counting pass must not step colours, or the painting pass below would start from a later
    // row.
    if (shown.TooFine([&](const TTileVisit& at) { visitGrid(frame.B, at, false); })) {
        // Joints are left out here and the tile's first fill stands for the whole tiling. This
        // relies on tileFills returning at least one fill.
        fills.front()->Fill(Graphics, shown.Part(frame.B), true, nullptr);
        return;
    }

    visitGrid(
        frame.B,
        [&](const TGPPointF& p) {
            // Hidden tiles skip only the painting. The grid still walks their rows and steps the
            // colours, so a visible row gets the same number of steps whatever part is shown.
            if (!shown.Shows(p))
                return;
            for (const TGPGraphicsPath& ring : shapes.Rings)
                Graphics->FillPath(&jointBrush, &ring, p);
            for (const TTileElement& element : shapes.Elements) {
                if (element.IsRect) {
                    const TGPRectF r(element.Rect.X + p.X, element.Rect.Y + p.Y, element.Rect.Width,
                                     element.Rect.Height);
                    element.Fill->Fill(Graphics, r, true, nullptr);
                } else {
                    // Works on a copy, because moving the stored path would add up the offsets
                    // from one grid point to the next.
                    TGPGraphicsPath moved(element.Path);
                    moved.Translate(p.X, p.Y);
                    const TGPRectF bounds(element.Bounds.X + p.X, element.Bounds.Y + p.Y, element.Bounds.Width,
                                          element.Bounds.Height);
                    element.Fill->Fill(Graphics, bounds, &moved, true, nullptr);
                }
            }
        },
        true);
}

// Paints the joints at once, point by point, but gathers the elements into one path, so that
// FillBasic spreads over the whole area instead of starting anew in each element.
void TPatternTileBasic::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic)
{
    if (!Graphics || !FillBasic)
        return;
    const float drehung = FDrehung;
    const TTilingFrame frame = tilingFrame(OutRect, drehung);
    const bool withJoints = FFugenBreite > 0 && ARGBAlpha(FFugenFarbe) > 0;
    TTileShapes shapes;
    buildShapes(shapes, withJoints);
    const TGPSolidBrush jointBrush(FFugenFarbe);

    TGPGraphicsPath collected(FillModeAlternate);
    {
        // This block ends before the final fill, so the graphics is back in its former position
        // when FillBasic paints.
        TGraphicsStateGuard state(Graphics);
        Graphics->RotateDeg(frame.C, -drehung);
        const TShownTiles shown(Graphics, frame.B, shapes);
        if (shown.TooFine([&](const TTileVisit& at) { visitGrid(frame.B, at, false); })) {
            // The visible part as one rectangle takes the place of the elements; no joints are
            // painted in this case.
            collected.AddRectangle(shown.Part(frame.B));
        } else {
            visitGrid(
                frame.B,
                [&](const TGPPointF& p) {
                    if (!shown.Shows(p))
                        return;
                    for (const TGPGraphicsPath& ring : shapes.Rings)
                        Graphics->FillPath(&jointBrush, &ring, p);
                    for (const TTileElement& element : shapes.Elements) {
                        TGPGraphicsPath moved(element.Path);
                        moved.Translate(p.X, p.Y);
                        collected.AddPath(&moved, false);
                    }
                },
                false);
        }
    }
    // Turning the shapes rather than the graphics leaves the fill kind itself upright.
    if (drehung != 0)
        collected.RotateAt(-drehung, frame.C);
    // The fill is laid out over OutRect and not over the larger turned frame, while the path only
    // says where it shows.
    FillBasic->Fill(Graphics, OutRect, &collected);
}

// --- Rectangles

void TPatternTileRechteck::buildShapes(TTileShapes& Shapes, bool WithJoints) const
{
    // The joint is shared half and half between neighbours. A brick of 100 by 50 with a joint of
    // 10 lies at 5, 5 in a pitch of 110 by 60; its outer rectangle is 111 by 61, so neighbouring
    // joints overlap by one unit rather than just touch.
    const float h = FFugenBreite / 2;
    const TGPRectF brick(h, h, FSizeX, FSizeY);
    addBrick(Shapes, brick, FKachelFuellung.get(), WithJoints,
             TGPRectF(0, 0, FSizeX + FFugenBreite + 1, FSizeY + FFugenBreite + 1));
    Shapes.Elements.back().IsRect = true;
    Shapes.Elements.back().Rect = brick;
}

void TPatternTileRechteck::visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours)
{
    const double w = FSizeX, dx = double(FSizeX) + FFugenBreite, dy = double(FSizeY) + FFugenBreite;
    if (!gridFits(B, dx, dy))
        return;
    static constexpr std::array<double, 4> fractions{0, 0.25, 0.5, 0.75};
    // The range check protects the table lookup: a value beyond the enum gives no offset.
    const double q = FVersatz <= ptrvDreiViertel ? fractions[FVersatz] : 0;
    TPatternFill* fill = FKachelFuellung.get();
    double o = 0;
    int r = 0;
    forEachLine(B.Y, double(B.Y) + B.Height, dy, [&](int, double y) {
        // A shifted row starts to the left of the area so that its edge is covered. With a width
        // of 100 and a continued quarter offset, o runs 0, 25, 50, 75 and the rows start at 0,
        // -75, -50 and -25 from B.X.
        const double x0 = o > 0 ? B.X - (w - o) : B.X;
        forEachPoint(x0, double(B.X) + B.Width, dx, [&](double x) { At(TGPPointF(float(x), float(y))); });
        if (FVersatz != ptrvKein) {
            if (FFortlaufend) {
                // The offset grows from row to row and wraps at the brick width. The fractions are
                // quarters, so the sum meets w exactly and the fifth row lines up with the first.
                o += q * w;
                if (o >= w)
                    o -= w;
            } else {
                // Not continued: rows alternate between no offset and the same single offset.
                o = o > 0 ? 0 : q * w;
            }
        }
        if (StepColours) {
            // The colour row moves where the starting point jumps by a brick. With a quarter
            // offset that is the step from 0 to -75 after row 0, hence -1; with a continued
            // three-quarter offset the starts are 0, -25, -50, -75 and the jump back to 0 follows
            // row 3, hence +1. The other rows merely slide and keep their position.
            if (fill->LineByLine())
                fill->NextLineIdx(+1);
            else if (FFortlaufend) {
                if (r == 0 && FVersatz != ptrvDreiViertel)
                    fill->NextLineIdx(-1);
                else if (r == 3 && FVersatz == ptrvDreiViertel)
                    fill->NextLineIdx(+1);
                else
                    fill->SameLineIdx();
            } else if (FVersatz == ptrvDreiViertel) {
                if (r == 1 || r == 3)
                    fill->NextLineIdx(+1);
                else
                    fill->SameLineIdx();
            } else if (r == 0 || (r == 2 && FVersatz == ptrvViertel)) {
                fill->NextLineIdx(-1);
            } else {
                fill->SameLineIdx();
            }
        }
        ++r;
        // r counts rows within one offset cycle and is advanced after the colour step, so the
        // tests above see the row just visited.
        const int cycle = FVersatz == ptrvKein ? 1 : FVersatz == ptrvHalbe ? 2 : 4;
        if (r >= cycle)
            r = 0;
    });
}

std::vector<TPatternFill*> TPatternTileRechteck::tileFills() const
{
    return {FKachelFuellung.get()};
}

// --- Lozenges

void TPatternTileRaute::buildShapes(TTileShapes& Shapes, bool WithJoints) const
{
    double jx = 0, jy = 0;
    lozengeJoint(FRautenBreite, FRautenHoehe, FFugenBreite, jx, jy);
    const float bw = FRautenBreite, hh = FRautenHoehe;
    // The centre of the outer lozenge, whose bounding box starts at the tile's origin. The inner
    // lozenge shares this centre, which leaves a joint of the same width along its four edges.
    const float cx = float(jx + bw / 2), cy = float(jy + hh / 2);
    addElement(Shapes, polygonPath({{cx, float(jy)}, {float(jx + bw), cy}, {cx, float(jy + hh)}, {float(jx), cy}}),
               FRautenFuellung.get());
    if (WithJoints) {
        const TGPGraphicsPath outer =
            polygonPath({{cx, 0}, {float(bw + 2 * jx), cy}, {cx, float(hh + 2 * jy)}, {0, cy}});
        Shapes.Rings.push_back(ringPath(outer, Shapes.Elements.back().Path));
    }
}

void TPatternTileRaute::visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours)
{
    double jx = 0, jy = 0;
    lozengeJoint(FRautenBreite, FRautenHoehe, FFugenBreite, jx, jy);
    // Rows are only half a lozenge apart, because each one sits in the notches of the row before.
    // At 90 by 150 with a joint of 10 the pitch is about 100.3 by 83.6.
    const double dx = FRautenBreite + 2 * jx, dy = FRautenHoehe / 2.0 + jy;
    if (!gridFits(B, dx, dy))
        return;
    TPatternFill* fill = FRautenFuellung.get();
    // The first row begins half a lozenge above the area and half a pitch to the left; it fills
    // the notches along the top edge.
    bool shifted = true;
    forEachLine(B.Y - FRautenHoehe / 2.0 - jy, double(B.Y) + B.Height, dy, [&](int, double y) {
        const double x0 = shifted ? B.X - FRautenBreite / 2.0 - jx : B.X;
        forEachPoint(x0, double(B.X) + B.Width, dx, [&](double x) { At(TGPPointF(float(x), float(y))); });
        if (StepColours) {
            // After an unshifted row the next one starts further left, which takes a step of -1.
            // Going back from a shifted row keeps the position.
            if (fill->LineByLine() || !shifted)
                fill->NextLineIdx(-1);
            else
                fill->SameLineIdx();
        }
        shifted = !shifted;
    });
}

std::vector<TPatternFill*> TPatternTileRaute::tileFills() const
{
    return {FRautenFuellung.get()};
}

// Only decides whether a texture is due and how large; buildTexture paints it later. When it
// returns early, no brush exists and Draw goes through DrawTiles.
void TPatternTileRaute::CreateTexture()
{
    const std::lock_guard lock(FTextureLock);
    FBrush.reset();
    FTextureWidth = FTextureHeight = 0;
    FTextureDue = false;
    // A repeated texture would repeat random colours visibly, and the texture holds an upright
    // tiling only.
    if (FRautenFuellung->HasRandom() || FDrehung != 0)
        return;
    double jx = 0, jy = 0;
    lozengeJoint(FRautenBreite, FRautenHoehe, FFugenBreite, jx, jy);
    // The texture spans as many lozenges each way as the fill needs to repeat. With 3 repeats of a
    // lozenge of 90 by 150 and a joint of 10, 300.9 by 501.5 is rounded to 301 by 501 pixels.
    const int n = FRautenFuellung->Repeats();
    const double width = std::nearbyint((FRautenBreite + 2 * jx) * n);
    const double height = std::nearbyint((FRautenHoehe + 2 * jy) * n);
    // Without a sensible texture size the tiling paints every lozenge directly.
    if (!(width >= 1 && height >= 1 && width <= MaxTextureSide && height <= MaxTextureSide
          && width * height <= MaxTexturePixels))
        return;
    FTextureWidth = width;
    FTextureHeight = height;
    FTextureDue = true;
}

// The brush stays owned by the tile, and the pointer holds until the next CreateTexture discards
// it.
const TGPTextureBrush* TPatternTileRaute::Brush()
{
    const std::lock_guard lock(FTextureLock);
    if (FTextureDue)
        buildTexture();
    return FBrush.get();
}

bool TPatternTileRaute::TextureBuilt() const
{
    const std::lock_guard lock(FTextureLock);
    return FBrush != nullptr;
}

// Call it with FTextureLock held. It paints through DrawTiles and not through Draw, which would
// try to take the same lock again and never return.
void TPatternTileRaute::buildTexture()
{
    const int width = int(FTextureWidth), height = int(FTextureHeight);
    FTextureDue = false;
    TGPBitmap bitmap(width, height, PixelFormat32bppARGB);
    {
        // The inner scope ends the painting before the bitmap is turned into a brush.
        TMyGraphics graphics(&bitmap);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        DrawTiles(&graphics, TGPRectF(0, 0, float(width), float(height)));
    }
    FBrush = std::make_unique<TGPTextureBrush>(&bitmap, WrapModeTile);
}

void TPatternTileRaute::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    std::unique_lock lock(FTextureLock);
    if (FTextureDue)
        buildTexture();
    // The lock covers the building only; painting goes on without it, so a long drawing does not
    // hold up Brush or TextureBuilt.
    lock.unlock();
    TPatternTileBasic::Draw(Graphics, OutRect);
}

// --- Hexagons

void TPatternTileSechseck::buildShapes(TTileShapes& Shapes, bool WithJoints) const
{
    // A start of 90 degrees puts corners above and below the centre, 0 puts them left and right.
    // The hexagon is centred on its grid point, and FGroesse is its width from corner to opposite
    // corner.
    const double start = FAufSpitze ? 90 : 0;
    const TGPPointF origin(0, 0);
    addElement(Shapes, polygonPath(corners(origin, FGroesse / 2.0, start, 60, 6)), FFuellung.get());
    if (WithJoints) {
        const auto outer = corners(origin, (double(FGroesse) + FFugenBreite) / 2, start, 60, 6);
        Shapes.Rings.push_back(ringPath(polygonPath(outer), Shapes.Elements.back().Path));
    }
}

void TPatternTileSechseck::visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours)
{
    // The pitch is read off the outline including joints. With a size of 150 and a joint of 10, R
    // is 80: standing on a corner gives dx of about 138.6 and dy 120, lying flat gives dx 240 and
    // dy about 69.3.
    const auto out = corners(TGPPointF(0, 0), (double(FGroesse) + FFugenBreite) / 2, FAufSpitze ? 90 : 0, 60, 6);
    double dx = 0, dy = 0;
    if (FAufSpitze) {
        dx = double(out[5].X) - out[1].X;
        dy = std::abs(double(out[3].Y) - out[1].Y);
    } else {
        const double R = (double(FGroesse) + FFugenBreite) / 2;
        dx = 2 * R + (double(out[1].X) - out[2].X);
        dy = double(out[1].Y) - out[0].Y;
    }
    if (!gridFits(B, dx, dy))
        return;
    TPatternFill* fill = FFuellung.get();
    // One more row is visited past the bottom, because a hexagon centred just below the area still
    // reaches into it.
    forEachLine(B.Y, double(B.Y) + B.Height + dy, dy, [&](int row, double y) {
        const double x0 = row % 2 == 1 ? B.X + dx / 2 : B.X;
        forEachPoint(x0, double(B.X) + B.Width + dx, dx, [&](double x) { At(TGPPointF(float(x), float(y))); });
        if (StepColours) {
            // Colours are stepped for the row to come: the start moves right into a shifted row
            // and keeps the position, and moves back left after it, which takes -1.
            const bool nextShifted = (row + 1) % 2 == 1;
            if (fill->LineByLine())
                fill->NextLineIdx(+1);
            else if (nextShifted)
                fill->SameLineIdx();
            else
                fill->NextLineIdx(-1);
        }
    });
}

std::vector<TPatternFill*> TPatternTileSechseck::tileFills() const
{
    return {FFuellung.get()};
}

// --- Octagons with squares

namespace {

// The octagon's corners at half of Groesse + Extra and a tenth of a unit more, so that neighbours meet.
std::vector<TGPPointF> octagonCorners(float groesse, float extra)
{
    // Starting at 22.5 degrees gives the octagon level and upright sides. Half the size is the
    // distance to the corners, not to the sides.
    return corners(TGPPointF(0, 0), (double(groesse) + extra) / 2 + 0.1, 22.5, 45, 8);
}

} // namespace

void TPatternTileAchteck::buildShapes(TTileShapes& Shapes, bool WithJoints) const
{
    const auto in = octagonCorners(FGroesse, 0);
    const auto out = octagonCorners(FGroesse, FFugenBreite);
    addElement(Shapes, polygonPath(in), FFuellungA.get());
    if (WithJoints)
        Shapes.Rings.push_back(ringPath(polygonPath(out), Shapes.Elements.back().Path));

    // The square's side is the octagon's side less a sixth of the joint. For a size of 300 that is
    // about 114.9 without a joint and about 113.2 with a joint of 10.
    const double s = (double(in[1].X) - in[2].X) - FFugenBreite / 6.0;
    // Unturned, the square sits on the corner of the octagon's bounding box, where four octagons
    // meet, and stands on its tip. Turned, it lies upright against the octagon's left side.
    const TGPPointF q =
        FGedreht ? TGPPointF(float(out[3].X - (s + FFugenBreite / 2.0) / 2), 0) : TGPPointF(out[0].X, out[1].Y);
    const double start = FGedreht ? 45 : 0;
    addElement(Shapes, polygonPath(corners(q, s / std::numbers::sqrt2, start, 90, 4)), FFuellungQ.get());
    if (WithJoints) {
        const auto outer = corners(q, s / std::numbers::sqrt2 + FFugenBreite / 2.0, start, 90, 4);
        Shapes.Rings.push_back(ringPath(polygonPath(outer), Shapes.Elements.back().Path));
    }
}

void TPatternTileAchteck::visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours)
{
    const auto out = octagonCorners(FGroesse, FFugenBreite);
    double dx = double(out[0].X) - out[3].X;
    double dy = std::abs(double(out[1].Y) - out[6].Y);
    // In the turned layout a square fits between octagons of a row, which widens dx by one side,
    // and rows slide into each other, which shortens dy. A size of 300 without joints gives about
    // 392.2 by 196.1.
    if (FGedreht) {
        dx += double(out[1].X) - out[2].X;
        dy -= double(out[7].Y) - out[6].Y;
    }
    if (!gridFits(B, dx, dy))
        return;
    forEachLine(B.Y, double(B.Y) + B.Height + dy, dy, [&](int row, double y) {
        const double x0 = FGedreht && row % 2 == 1 ? B.X + dx / 2 : B.X;
        forEachPoint(x0, double(B.X) + B.Width + dx, dx, [&](double x) { At(TGPPointF(float(x), float(y))); });
        if (StepColours) {
            // Fills that do not run line by line start over in each row, so the rows look alike.
            for (TPatternFill* fill : {FFuellungA.get(), FFuellungQ.get()}) {
                if (fill->LineByLine())
                    fill->NextLineIdx(+1);
                else
                    fill->ResetLineIdx();
            }
        }
    });
}

std::vector<TPatternFill*> TPatternTileAchteck::tileFills() const
{
    return {FFuellungA.get(), FFuellungQ.get()};
}

// --- Elbow (herringbone)

void TPatternTileEllenbogen::buildShapes(TTileShapes& Shapes, bool WithJoints) const
{
    // Two brick widths and a joint make up one length: 200 with a joint of 10 gives a width of 95.
    // The herringbone only closes with this ratio.
    const float l = FLaenge, f = FFugenBreite, h = f / 2, b = (l - f) / 2;
    if (!FGespiegelt) {
        addBrick(Shapes, TGPRectF(h, h, l, b), FFuellungH.get(), WithJoints, TGPRectF(0, 0, l + f, b + f));
        addBrick(Shapes, TGPRectF(l + 3 * h, -l / 2, b, l), FFuellungV.get(), WithJoints,
                 TGPRectF(l + f, -l / 2 - h, b + f, l + f));
    } else {
        addBrick(Shapes, TGPRectF(b + 3 * h, h, l, b), FFuellungH.get(), WithJoints,
                 TGPRectF(b + f, 0, l + f + 1, b + f));
        addBrick(Shapes, TGPRectF(h, -l / 2, b, l), FFuellungV.get(), WithJoints,
                 TGPRectF(0, -l / 2 - h, b + f, l + f));
    }
}

void TPatternTileEllenbogen::visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours)
{
    const double l = FLaenge, f = FFugenBreite, h = f / 2, b = (l - f) / 2;
    const double dx = l + 2 * b + 3 * f, dy = b + f;
    if (!gridFits(B, dx, dy))
        return;
    // Each row shifts by one brick width plus joint, right or, mirrored, left. For length 200 and
    // joint 10 the pitch dx is 420 and the starts are 0, 105, -210, -105; the last two equal 210
    // and 315 less one pitch. Mirrored they are 0, -105, -210, -315.
    const std::array<double, 4> starts = FGespiegelt
                                             ? std::array<double, 4>{0, -b - f, -b - l / 2 - f - h, -b - l - 2 * f}
                                             : std::array<double, 4>{0, b + f, -l - f, -l / 2 - h};
    int k = 0;
    forEachLine(B.Y, double(B.Y) + B.Height + dy, dy, [&](int, double y) {
        forEachPoint(B.X + starts[k], double(B.X) + B.Width, dx, [&](double x) { At(TGPPointF(float(x), float(y))); });
        // Advanced before the colour step, so k below already means the coming row. The position
        // changes where the start jumps: unmirrored from 105 to -210 at k == 2, mirrored from -315
        // back to 0 at k == 0.
        k = (k + 1) % 4;
        if (!StepColours)
            return;
        for (TPatternFill* fill : {FFuellungH.get(), FFuellungV.get()}) {
            if (FGespiegelt) {
                if (fill->LineByLine() || k == 0)
                    fill->NextLineIdx(+1);
                else
                    fill->SameLineIdx();
            } else if (fill->LineByLine()) {
                fill->NextLineIdx(+1);
            } else if (k == 2) {
                fill->NextLineIdx(-1);
            } else {
                fill->SameLineIdx();
            }
        }
    });
}

std::vector<TPatternFill*> TPatternTileEllenbogen::tileFills() const
{
    return {FFuellungH.get(), FFuellungV.get()};
}

// --- Parquet

namespace {

// One repeat of the parquet: its pitch and its four bricks. The brick order is fixed whatever the
// arrangement, and buildShapes pairs the fills by index.
struct TParkettCell {
    double dx, dy;
    std::array<TGPRectF, 4> bricks; // H1, H2, V1, V2
};

// A cell is two squares, one of lying and one of standing bricks, side by side or one above the
// other. Length 100 with a joint of 10 gives bricks 45 wide and a horizontal cell of 220 by 110;
// the arrangement decides which square comes first.
TParkettCell parkettCell(float l, float f, bool horizontal, TTileParkettAnordnung anordnung)
{
    const float h = f / 2, b = (l - f) / 2;
    TParkettCell cell{};
    cell.dx = horizontal ? double(l) + 2 * b + 3 * f : double(l) + f;
    cell.dy = horizontal ? double(l) + f : double(l) + 2 * b + 3 * f;
    if (anordnung == tpaHHVV) {
        cell.bricks[0] = TGPRectF(h, h, l, b);
        cell.bricks[1] = TGPRectF(h, b + 3 * h, l, b);
        cell.bricks[2] = horizontal ? TGPRectF(l + 3 * h, h, b, l) : TGPRectF(h, l + 3 * h, b, l);
        cell.bricks[3] = horizontal ? TGPRectF(l + b + 5 * h, h, b, l) : TGPRectF(b + 3 * h, l + 3 * h, b, l);
    } else {
        cell.bricks[0] = horizontal ? TGPRectF(l + 3 * h, h, l, b) : TGPRectF(h, l + 3 * h, l, b);
        cell.bricks[1] = horizontal ? TGPRectF(l + 3 * h, b + 3 * h, l, b) : TGPRectF(h, l + b + 5 * h, l, b);
        cell.bricks[2] = TGPRectF(h, h, b, l);
        cell.bricks[3] = TGPRectF(b + 3 * h, h, b, l);
    }
    return cell;
}

} // namespace

void TPatternTileParkett::buildShapes(TTileShapes& Shapes, bool WithJoints) const
{
    const TParkettCell cell = parkettCell(FLaenge, FFugenBreite, FHorizontal, FAnordnung);
    const std::array<TPatternFill*, 4> fills{FFuellungH1.get(), FFuellungH2.get(), FFuellungV1.get(),
                                             FFuellungV2.get()};
    // The whole cell with the four bricks cut out as holes makes a single joint path, so the gaps
    // between the bricks are covered too.
    TGPGraphicsPath joints = rectPath(TGPRectF(0, 0, float(cell.dx), float(cell.dy)));
    for (int i = 0; i < 4; ++i) {
        addElement(Shapes, rectPath(cell.bricks[i]), fills[i]);
        joints.AddRectangle(cell.bricks[i]);
    }
    if (WithJoints)
        Shapes.Rings.push_back(std::move(joints));
}

void TPatternTileParkett::visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours)
{
    const TParkettCell cell = parkettCell(FLaenge, FFugenBreite, FHorizontal, FAnordnung);
    const double dx = cell.dx, dy = cell.dy;
    if (!gridFits(B, dx, dy))
        return;
    const std::vector<TPatternFill*> fills = tileFills();
    int k = 0;
    // Runs after k has moved on, so k stands for the coming row or column. An offset to the right
    // or down jumps back on entering k == 1 and takes -1 there; one to the left or up takes +1 on
    // returning to k == 0.
    auto colourStep = [&] {
        for (TPatternFill* fill : fills) {
            if (fill->LineByLine())
                fill->NextLineIdx(+1);
            else if (FVersatz == tpvRechts || FVersatz == tpvUnten)
                k == 1 ? fill->NextLineIdx(-1) : fill->SameLineIdx();
            else if (k != 0 && FVersatz != tpvOhne)
                fill->SameLineIdx();
            else
                fill->NextLineIdx(+1);
        }
    };
    if (FHorizontal) {
        forEachLine(B.Y, double(B.Y) + B.Height + dy, dy, [&](int, double y) {
            // Offsets go in quarters of the pitch and always start at or before the edge. With dx
            // 220, right gives 0, -165, -110, -55 and left gives 0, -55, -110, -165.
            double x0 = B.X;
            if (k != 0 && FVersatz == tpvRechts)
                x0 -= dx / 4 * (4 - k);
            else if (k != 0 && FVersatz == tpvLinks)
                x0 -= dx / 4 * k;
            forEachPoint(x0, double(B.X) + B.Width, dx, [&](double x) { At(TGPPointF(float(x), float(y))); });
            k = (k + 1) % 4;
            if (StepColours)
                colourStep();
        });
    } else {
        // The same walk with the axes exchanged: lines are columns, and the quarter offsets move
        // the start upwards.
        forEachLine(B.X, double(B.X) + B.Width, dx, [&](int, double x) {
            double y0 = B.Y;
            if (k != 0 && FVersatz == tpvUnten)
                y0 -= dy / 4 * (4 - k);
            else if (k != 0 && FVersatz == tpvOben)
                y0 -= dy / 4 * k;
            forEachPoint(y0, double(B.Y) + B.Height + dy, dy, [&](double y) { At(TGPPointF(float(x), float(y))); });
            k = (k + 1) % 4;
            if (StepColours)
                colourStep();
        });
    }
}

std::vector<TPatternFill*> TPatternTileParkett::tileFills() const
{
    // Same order as the bricks of the cell; the first fill is also the one that stands in for a
    // tiling too fine to show.
    return {FFuellungH1.get(), FFuellungH2.get(), FFuellungV1.get(), FFuellungV2.get()};
}
