// Graphics over QPainter: page units, transforms, device-space clip, state stack, strokes and fills.
#include "platform/gdiplus/gpgraphics.h"

#include "platform/colors.h"

#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpimageattributes.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gppen.h"
#include "platform/gdiplus/gpregion.h"
#include "platform/gdiplus/gpareaops.h"
#include "platform/gdiplus/gprowslices.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

QPainterPath rectPath(const TGPRectF& rect)
{
    QPainterPath p;
    p.addRect(rect.toQRectF());
    return p;
}

// The rectangle a path is when it holds one closed figure of four corners joined by axis-parallel sides
// (a fifth point back on the first may close it).
std::optional<QRectF> rectangleOf(const TGPGraphicsPath& path)
{
    // The corners can start anywhere and run either way round, so both starting directions are
    // tested below. For (0,0), (10,0), (10,5), (0,5) the sides go along x, y, x, y and the result
    // is the 10 by 5 rectangle at the origin.
    const auto& pts = path.Points();
    const auto& types = path.Types();
    const size_t n = pts.size();
    if (n < 4 || n > 5 || (n == 5 && !(pts[4] == pts[0])))
        return std::nullopt;
    // A start point after index 0 fails this test as well, so a path with a second figure is
    // turned away along with curves.
    for (size_t i = 1; i < n; ++i)
        if ((types[i] & PathPointTypePathTypeMask) != PathPointTypeLine)
            return std::nullopt;
    // The comparisons are exact. A side of zero length is along neither axis, so a rectangle
    // without width or height gives no result, and neither does one tilted by the smallest amount.
    bool alongX[4], alongY[4];
    for (size_t k = 0; k < 4; ++k) {
        const TGPPointF& a = pts[k];
        const TGPPointF& b = pts[(k + 1) % 4];
        alongX[k] = a.Y == b.Y && a.X != b.X;
        alongY[k] = a.X == b.X && a.Y != b.Y;
    }
    const bool xFirst = alongX[0] && alongY[1] && alongX[2] && alongY[3];
    const bool yFirst = alongY[0] && alongX[1] && alongY[2] && alongX[3];
    if (!xFirst && !yFirst)
        return std::nullopt;
    // Points 0 and 2 are opposite corners in either order of sides. Normalizing is needed because
    // point 0 may be the right or bottom one, which would give a negative width or height.
    return QRectF(pts[0].toQPointF(), pts[2].toQPointF()).normalized();
}

// The device corners of a path that is one convex polygon of straight sides, turned to run the way
// insideConvex takes them; empty for anything else. Long paths are turned away before any mapping.
std::vector<QPointF> convexCorners(const QPainterPath& path, const QTransform& toDevice)
{
    std::vector<QPointF> corners;
    const int n = path.elementCount();
    if (n < 3 || n > 16)
        return {};
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // The first element has to be the only move, so a second figure fails here. A curve is
        // refused at its first element, before its control points could be taken for corners.
        if ((i == 0) != e.isMoveTo() || e.isCurveTo())
            return {};
        corners.push_back(toDevice.map(QPointF(e.x, e.y)));
    }
    // A closing point that repeats the first corner would add an edge of zero length, so it is
    // dropped. The comparison is made after mapping, on device coordinates.
    if (corners.size() > 3 && corners.back() == corners.front())
        corners.pop_back();
    const size_t m = corners.size();
    // Holds the first non-zero turn, and every later turn has to share its sign. For (0,0),
    // (10,0), (10,10) the edges are (10,0) and (0,10), the turn is 10 * 10 - 0 * 0 = 100, and the
    // order is kept.
    double sign = 0;
    for (size_t i = 0; i < m; ++i) {
        const QPointF a = corners[(i + 1) % m] - corners[i];
        const QPointF b = corners[(i + 2) % m] - corners[(i + 1) % m];
        const double turn = a.x() * b.y() - a.y() * b.x();
        // Overflowing or undefined coordinates end here, because their comparisons would say
        // nothing reliable about the shape.
        if (!std::isfinite(turn))
            return {};
        // Corners in the middle of a straight side turn by nothing and neither set nor contradict
        // the sign.
        if (turn == 0)
            continue;
        if (sign == 0)
            sign = turn;
        else if ((turn > 0) != (sign > 0))
            return {};
    }
    // Without a single turn all the points lie on one line, so there is no area that could contain
    // a clip.
    if (sign == 0)
        return {};
    // insideConvex counts a negative cross product as outside, so a polygon that turns the
    // negative way is reversed to make its interior give positive values.
    if (sign < 0)
        std::reverse(corners.begin(), corners.end());
    return corners;
}

// On or inside a convex polygon whose corners run counter-clockwise (in y-down device coordinates, the
// turn test's sign).
bool insideConvex(const std::vector<QPointF>& corners, const QPointF& point)
{
    // The cross product of each edge with the vector to the point tells the side the point is on.
    // For the edge (0,0) to (10,0), the point (5,3) gives 30 and stays, (5,-1) gives -10 and is
    // outside, and a point on the edge gives 0 and counts as inside.
    const size_t m = corners.size();
    for (size_t i = 0; i < m; ++i) {
        const QPointF edge = corners[(i + 1) % m] - corners[i];
        const QPointF to = point - corners[i];
        if (edge.x() * to.y() - edge.y() * to.x() < 0)
            return false;
    }
    return true;
}

} // namespace

// Only records the device and resolution; no QPainter is started until something is drawn through
// beginPainting(). A resolution of zero or less is replaced by the device's own.
TGPGraphics::TGPGraphics(QPaintDevice* device, float dpiX, float dpiY) : FDevice(device)
{
    if (!device) {
        FLastStatus = InvalidParameter;
        return;
    }
    FDpiX = dpiX > 0 ? dpiX : float(device->logicalDpiX());
    FDpiY = dpiY > 0 ? dpiY : float(device->logicalDpiY());
}

// Draws through a painter that someone else began and will end. Its transform and clip on entry
// become the fixed base under everything done here, and the save() is paired with the restore() in
// the destructor.
TGPGraphics::TGPGraphics(QPainter* painter, float dpiX, float dpiY) : FPainter(painter), FBorrowed(true)
{
    if (!painter || !painter->isActive()) {
        FPainter = nullptr;
        FLastStatus = InvalidParameter;
        return;
    }
    painter->save();
    FBase = painter->worldTransform();
    if (painter->hasClipping()) {
        FHasBaseClip = true;
        // clipPath() is in the painter's logical coordinates, while clips are kept in device
        // coordinates here, so it is mapped once while the entry transform is known.
        FBaseClip = FBase.map(painter->clipPath());
    }
    FDevice = painter->device();
    FDpiX = dpiX > 0 ? dpiX : float(FDevice->logicalDpiX());
    FDpiY = dpiY > 0 ? dpiY : float(FDevice->logicalDpiY());
}

// Draws into an image and takes the resolution from the image. A missing or null image leaves
// FImage null, which device() then reports as nothing to draw on.
TGPGraphics::TGPGraphics(TGPImage* image) : FImage(image)
{
    if (!image || image->image().isNull()) {
        FImage = nullptr;
        FLastStatus = InvalidParameter;
        return;
    }
    FDpiX = image->GetHorizontalResolution();
    FDpiY = image->GetVerticalResolution();
}

TGPGraphics::~TGPGraphics()
{
    if (FBorrowed) {
        // The owner may have ended the painter first (a print job ends before its graphics is freed).
        if (FPainter && FPainter->isActive())
            FPainter->restore();
    } else {
        endPainting();
    }
}

// An image has priority over FDevice. The result is null when there is no target, for example
// after imageGone(), and the drawing methods test for that before they ask for a painter.
QPaintDevice* TGPGraphics::device() const
{
    return FImage ? static_cast<QPaintDevice*>(&FImage->paintImage()) : FDevice;
}

// While the image's pixels are locked, Clear, strokePath, fillPath and DrawImage refuse with
// ObjectBusy instead of painting over them.
bool TGPGraphics::imageLocked() const
{
    return FImage && FImage->LockCount() > 0;
}

// Finishes the painter this object started and forgets what it held; the next drawing call starts
// a new one. FState is untouched, so transforms, clip and modes carry over. A borrowed painter is
// left running, since it belongs to its owner.
void TGPGraphics::endPainting()
{
    if (FBorrowed || !FOwnedPainter)
        return;
    // The order matters: the painter has to be ended and destroyed before FPaintTarget, the image
    // it paints on, is released.
    FOwnedPainter->end();
    FOwnedPainter.reset();
    FPaintTarget = QImage();
    FPainter = nullptr;
    FPainterClip.reset();
    // The image's registration is cleared only if it names this object, so another graphics that
    // has registered itself is not dropped.
    if (FImage && FImage->paintingGraphics() == this)
        FImage->setPaintingGraphics(nullptr);
}

// Detaches from an image that is going away. Painting ends first because endPainting() still needs
// FImage to remove the registration. Afterwards device() is null and drawing fails with
// InvalidParameter.
void TGPGraphics::imageGone()
{
    endPainting();
    FImage = nullptr;
    FDevice = nullptr;
}

// Starts the painter on first use and does nothing while one exists, borrowed or owned. Starting
// can fail and still leave FPainter set, which is why callers check isActive() on what they get.
void TGPGraphics::beginPainting()
{
    if (FPainter)
        return;
    if (FImage) {
        // Only one graphics paints an image at a time. The previous one is ended here and will
        // start again by itself, from its own kept state, when it next draws.
        if (FImage->paintingGraphics() && FImage->paintingGraphics() != this)
            FImage->paintingGraphics()->endPainting();
        FImage->setPaintingGraphics(this);
    }
    FOwnedPainter = std::make_unique<QPainter>();
    if (FImage) {
        FPaintTarget = PaintTarget(FImage->paintImage());
        if (!FPaintTarget.isNull())
            FOwnedPainter->begin(&FPaintTarget);
    } else if (QPaintDevice* d = device()) {
        FOwnedPainter->begin(d);
    }
    FPainter = FOwnedPainter.get();
    // A new painter has no clip and default settings, so the remembered clip number is dropped and
    // the whole state is marked for applying.
    FPainterClip.reset();
    FStateDirty = true;
}

// The way to the painter for drawing under the clip. Setters only change FState and mark it dirty;
// the changes reach QPainter here in one go, so a run of setter calls costs one update.
QPainter& TGPGraphics::painter()
{
    beginPainting();
    if (FStateDirty)
        applyState(true);
    return *FPainter;
}

// For fills that already have the shape of the clip. The state is applied even when it is not
// dirty, because the painter may be holding a clip that has to come off.
QPainter& TGPGraphics::painterWithoutClip()
{
    beginPainting();
    applyState(false);
    return *FPainter;
}

// Copies FState into the painter. With withClip false the clip is removed, the base clip included,
// so the caller has to keep the painted area within both.
void TGPGraphics::applyState(bool withClip)
{
    QPainter& p = *FPainter;
    const bool smooth = FState.smoothing == SmoothingModeAntiAlias || FState.smoothing == SmoothingModeHighQuality;
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setRenderHint(QPainter::TextAntialiasing, FState.textHint != TextRenderingHintSingleBitPerPixel
                                                    && FState.textHint != TextRenderingHintSingleBitPerPixelGridFit);
    p.setRenderHint(QPainter::SmoothPixmapTransform, FState.interpolation != InterpolationModeNearestNeighbor);
    // Source copy replaces the pixels, alpha included; the other mode blends over what is there.
    p.setCompositionMode(FState.compositing == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                                         : QPainter::CompositionMode_SourceOver);
    if (!withClip) {
        if (p.hasClipping())
            p.setClipping(false);
        FPainterClip.reset();
    } else if (FPainterClip != FState.clipSerial) {
        // The clip is stored in device coordinates, so it has to be set under an identity
        // transform. The drawing transform follows at the end and does not move a clip already
        // set.
        p.setWorldTransform(QTransform());
        // Clipping may be turned off only if there is no base clip. On a borrowed painter with a
        // clip, an infinite clip still means the owner's area, and turning clipping off would let
        // drawing escape it.
        if (FState.clipInfinite && !FHasBaseClip)
            p.setClipping(false);
        else if (FState.clipInfinite)
            SetClipPathInRows(p, FBaseClip);
        else
            SetClipPathInRows(p, FHasBaseClip ? CombineAreas(FState.clip, FBaseClip, aoIntersect) : FState.clip);
        FPainterClip = FState.clipSerial;
    }
    p.setWorldTransform(worldToDevice());
    // Without the clip, the next painter() puts it back.
    FStateDirty = !withClip;
}

QTransform TGPGraphics::pageTransform() const
{
    return QTransform::fromScale(DevicePerUnit(FState.pageUnit, FDpiX) * FState.pageScale,
                                 DevicePerUnit(FState.pageUnit, FDpiY) * FState.pageScale);
}

// Qt applies the left factor first: world, then page units and scale, then the transform a
// borrowed painter came with. With a world shift of 10, a page scale of 2, one pixel per unit and
// no base, x = 1 becomes 11 and then 22.
QTransform TGPGraphics::worldToDevice() const
{
    return FState.world * pageTransform() * FBase;
}

// The transform for strokes and fills; clips and images use worldToDevice(). With anti-aliasing
// and no half offset, whole coordinates mean pixel centres, so shapes move by half a device pixel:
// 3 lands on 3.5. The shift comes last in the product so that it stays half a pixel at any scale.
QTransform TGPGraphics::shapeTransform() const
{
    const bool halfOffset =
        FState.pixelOffset == PixelOffsetModeHalf || FState.pixelOffset == PixelOffsetModeHighQuality;
    // Without anti-aliasing both put a shape's pixels on the same side of a whole coordinate.
    const bool smooth = FState.smoothing == SmoothingModeAntiAlias || FState.smoothing == SmoothingModeHighQuality;
    return halfOffset || !smooth ? worldToDevice() : worldToDevice() * QTransform::fromTranslate(0.5, 0.5);
}

TStatus TGPGraphics::SetPageUnit(TUnit unit)
{
    if (unit < UnitWorld || unit > UnitMillimeter || unit == UnitWorld)
        return setStatus(InvalidParameter);
    FState.pageUnit = unit;
    FStateDirty = true;
    return setStatus(Ok);
}

TStatus TGPGraphics::SetPageScale(float scale)
{
    // Written as a negation so that NaN is refused together with zero and negative values.
    if (!(scale > 0))
        return setStatus(InvalidParameter);
    FState.pageScale = scale;
    FStateDirty = true;
    return setStatus(Ok);
}

TStatus TGPGraphics::SetSmoothingMode(TSmoothingMode mode)
{
    FState.smoothing = mode;
    FStateDirty = true;
    return Ok;
}

TStatus TGPGraphics::SetTextRenderingHint(TTextRenderingHint hint)
{
    FState.textHint = hint;
    FStateDirty = true;
    return Ok;
}

TStatus TGPGraphics::SetInterpolationMode(TInterpolationMode mode)
{
    FState.interpolation = mode;
    FStateDirty = true;
    return Ok;
}

// No dirty mark is needed, because the mode is not a painter setting: shapeTransform() reads it
// afresh for each stroke and fill.
TStatus TGPGraphics::SetPixelOffsetMode(TPixelOffsetMode mode)
{
    FState.pixelOffset = mode;
    return Ok;
}

TStatus TGPGraphics::SetCompositingMode(TCompositingMode mode)
{
    FState.compositing = mode;
    FStateDirty = true;
    return Ok;
}

TStatus TGPGraphics::SetTransform(const TGPMatrix* matrix)
{
    if (!matrix)
        return setStatus(InvalidParameter);
    FState.world = matrix->transform();
    FStateDirty = true;
    return setStatus(Ok);
}

// Gives the world transform alone, without the page scale or the base transform, so it returns
// what SetTransform() was given.
TStatus TGPGraphics::GetTransform(TGPMatrix* matrix) const
{
    if (!matrix)
        return InvalidParameter;
    matrix->setTransform(FState.world);
    return Ok;
}

TStatus TGPGraphics::ResetTransform()
{
    FState.world.reset();
    FStateDirty = true;
    return Ok;
}

TStatus TGPGraphics::MultiplyTransform(const TGPMatrix* matrix, TMatrixOrder order)
{
    if (!matrix)
        return setStatus(InvalidParameter);
    TGPMatrix m(FState.world);
    m.Multiply(*matrix, order);
    FState.world = m.transform();
    FStateDirty = true;
    return setStatus(Ok);
}

TStatus TGPGraphics::TranslateTransform(float dx, float dy, TMatrixOrder order)
{
    TGPMatrix m(FState.world);
    m.Translate(dx, dy, order);
    FState.world = m.transform();
    FStateDirty = true;
    return Ok;
}

TStatus TGPGraphics::ScaleTransform(float sx, float sy, TMatrixOrder order)
{
    TGPMatrix m(FState.world);
    m.Scale(sx, sy, order);
    FState.world = m.transform();
    FStateDirty = true;
    return Ok;
}

TStatus TGPGraphics::RotateTransform(float angle, TMatrixOrder order)
{
    TGPMatrix m(FState.world);
    m.Rotate(angle, order);
    FState.world = m.transform();
    FStateDirty = true;
    return Ok;
}

// Goes from the source space to device space and back into the destination space. With a page
// scale of 2 and one pixel per unit, page point 5 is device 10, and with a world shift of 1 it is
// world 4. The base transform of a borrowed painter takes no part here.
TStatus TGPGraphics::TransformPoints(TCoordinateSpace destSpace, TCoordinateSpace srcSpace, TGPPointF* points,
                                     int count) const
{
    auto toDevice = [&](TCoordinateSpace space) {
        switch (space) {
        case CoordinateSpaceWorld: return FState.world * pageTransform();
        case CoordinateSpacePage: return pageTransform();
        default: return QTransform();
        }
    };
    bool ok = false;
    const QTransform t = toDevice(srcSpace) * toDevice(destSpace).inverted(&ok);
    // A destination transform that cannot be inverted, such as a world scale of 0, fails before
    // any point is changed.
    if (!ok)
        return InvalidParameter;
    for (int i = 0; i < count; ++i)
        points[i] = TGPPointF::fromQPointF(t.map(points[i].toQPointF()));
    return Ok;
}

// Every change of the clip's shape by an area goes through here, with the area already in device
// coordinates. An infinite clip is marked by a flag and an empty path, so a finite clip with an
// empty path still means that nothing is visible.
void TGPGraphics::combineClip(const QPainterPath& deviceArea, bool infinite, TCombineMode mode)
{
    State& s = FState;
    switch (mode) {
    case CombineModeReplace:
        s.clipInfinite = infinite;
        s.clip = infinite ? QPainterPath() : deviceArea;
        break;
    case CombineModeIntersect:
        // Intersecting with everything changes nothing, and intersecting an infinite clip with an
        // area gives just that area, so no path operation is needed in either case.
        if (infinite)
            break;
        s.clip = s.clipInfinite ? deviceArea : CombineAreas(s.clip, deviceArea, aoIntersect);
        s.clipInfinite = false;
        break;
    case CombineModeUnion:
        // If either side is infinite, so is the union, and the path is emptied to match the flag.
        if (infinite || s.clipInfinite) {
            s.clipInfinite = true;
            s.clip = QPainterPath();
        } else {
            s.clip = CombineAreas(s.clip, deviceArea, aoUnite);
        }
        break;
    case CombineModeExclude:
    case CombineModeXor:
    case CombineModeComplement: {
        // Path operations need an actual outline, so an infinite side is replaced by the path a
        // default region supplies. The result is therefore always treated as finite.
        const QPainterPath base = s.clipInfinite ? TGPRegion().path() : s.clip;
        const QPainterPath other = infinite ? TGPRegion().path() : deviceArea;
        // Exclude keeps the old clip without the new area, complement keeps the new area without
        // the old clip, and xor keeps what is in exactly one of them.
        if (mode == CombineModeExclude)
            s.clip = CombineAreas(base, other, aoSubtract);
        else if (mode == CombineModeComplement)
            s.clip = CombineAreas(other, base, aoSubtract);
        else
            s.clip = CombineAreas(base, other, aoXor);
        s.clipInfinite = false;
        break;
    }
    }
    // The counter lives outside FState, so Restore() does not wind it back. If it did, a clip set
    // after a Restore could get the number of a different, earlier clip, and applyState() would
    // take the painter's old clip for the new one.
    s.clipSerial = ++FLastClipSerial;
    FStateDirty = true;
}

// The rectangle is mapped to device space at once, so later changes to the transform or page unit
// do not move the clip. The path and region forms work the same way.
TStatus TGPGraphics::SetClip(const TGPRectF& rect, TCombineMode mode)
{
    combineClip(worldToDevice().map(rectPath(rect)), false, mode);
    return setStatus(Ok);
}

TStatus TGPGraphics::SetClip(const TGPGraphicsPath* path, TCombineMode mode)
{
    if (!path)
        return setStatus(InvalidParameter);
    combineClip(worldToDevice().map(path->toQPainterPath()), false, mode);
    return setStatus(Ok);
}

TStatus TGPGraphics::SetClip(const TGPRegion* region, TCombineMode mode)
{
    if (!region)
        return setStatus(InvalidParameter);
    combineClip(region->IsInfinite() ? QPainterPath() : worldToDevice().map(region->path()), region->IsInfinite(),
                mode);
    return setStatus(Ok);
}

TStatus TGPGraphics::ResetClip()
{
    combineClip(QPainterPath(), true, CombineModeReplace);
    return Ok;
}

TStatus TGPGraphics::TranslateClip(float dx, float dy)
{
    if (!FState.clipInfinite) {
        // The shift is in world units: move it through the linear part of the transform.
        const QTransform t = worldToDevice();
        // Subtracting the mapped origin removes the translation part. With a scale of 2 and a
        // shift of 100, dx = 5 gives 110 - 100 = 10 pixels.
        const QPointF d = t.map(QPointF(dx, dy)) - t.map(QPointF(0, 0));
        FState.clip.translate(d);
        FState.clipSerial = ++FLastClipSerial;
        FStateDirty = true;
    }
    return Ok;
}

// Converts the stored device clip back through the current transform, so the region is in today's
// world units even if the clip was set under another transform.
TStatus TGPGraphics::GetClip(TGPRegion* region) const
{
    if (!region)
        return InvalidParameter;
    if (FState.clipInfinite) {
        region->MakeInfinite();
        return Ok;
    }
    bool ok = false;
    const QTransform inv = worldToDevice().inverted(&ok);
    TGPGraphicsPath path;
    path.AddQPainterPath(inv.map(FState.clip));
    *region = TGPRegion(&path);
    return Ok;
}

TStatus TGPGraphics::GetClipBounds(TGPRectF& rect) const
{
    bool ok = false;
    const QTransform inv = worldToDevice().inverted(&ok);
    const QRectF device = FState.clipInfinite ? TGPRegion().path().boundingRect() : FState.clip.boundingRect();
    rect = TGPRectF::fromQRectF(inv.mapRect(device));
    return Ok;
}

// The part of the device inside the clip's bounding box, in world units. Under a rotation the
// result is the upright box around the mapped rectangle and so can be larger than the visible
// area.
TStatus TGPGraphics::GetVisibleClipBounds(TGPRectF& rect) const
{
    bool ok = false;
    const QTransform inv = worldToDevice().inverted(&ok);
    const QPaintDevice* paintDevice = device();
    if (!ok || !paintDevice) {
        rect = TGPRectF();
        return InvalidParameter;
    }
    QRectF visible(0, 0, paintDevice->width(), paintDevice->height());
    if (!FState.clipInfinite)
        visible = visible.intersected(FState.clip.boundingRect());
    rect = TGPRectF::fromQRectF(inv.mapRect(visible));
    return Ok;
}

// isEmpty() is false for a path that has points but no area, so a clip flattened to a line is
// recognised by its bounds. An infinite clip has an empty path too and has to be answered first.
bool TGPGraphics::IsClipEmpty() const
{
    if (FState.clipInfinite)
        return false;
    const QRectF b = FState.clip.boundingRect();
    return FState.clip.isEmpty() || b.width() <= 0 || b.height() <= 0;
}

bool TGPGraphics::IsVisible(float x, float y) const
{
    return FState.clipInfinite || FState.clip.contains(worldToDevice().map(QPointF(x, y)));
}

TStatus TGPGraphics::GetRegionBounds(const TGPRegion* region, TGPRectF& rect) const
{
    if (!region)
        return InvalidParameter;
    rect = TGPRectF::fromQRectF(worldToDevice().map(region->path()).boundingRect());
    return Ok;
}

// Stores a full copy of the state, clip number included. Numbers for saved states come from a
// running counter.
TGraphicsState TGPGraphics::Save()
{
    const TGraphicsState id = FNextState++;
    FSaved.emplace_back(id, FState);
    return id;
}

// Searches from the newest save backwards. After saves 1, 2 and 3, restoring 2 drops 2 and 3 and
// keeps 1, so each save can be restored once. An id that is not found leaves the state alone and
// still returns Ok.
TStatus TGPGraphics::Restore(TGraphicsState state)
{
    for (size_t i = FSaved.size(); i-- > 0;) {
        if (FSaved[i].first == state) {
            FState = FSaved[i].second;
            // States saved after this one are gone with it.
            FSaved.resize(i);
            // The clip number comes back with the state. If the painter still holds that clip,
            // applyState() leaves it in place.
            FStateDirty = true;
            return Ok;
        }
    }
    return Ok;
}

// Fills the whole device in device pixels, within the current clip since it uses painter(). Source
// mode replaces pixels instead of blending, so a transparent colour really erases. The inner save
// and restore keep the painter matching FState.
TStatus TGPGraphics::Clear(TARGB color)
{
    if (imageLocked())
        return setStatus(ObjectBusy);
    if (!device())
        return setStatus(InvalidParameter);
    QPainter& p = painter();
    if (!p.isActive())
        return setStatus(Win32Error);
    p.save();
    p.setWorldTransform(QTransform());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 0, p.device()->width(), p.device()->height()), QColor::fromRgba(color));
    p.restore();
    return setStatus(Ok);
}

// All outline drawing ends up here. The pen decides between three ways: bands for a compound pen,
// a stroke kept inside for an inset pen on closed figures, and an ordinary centred stroke for the
// rest.
TStatus TGPGraphics::strokePath(const TGPPen* pen, const TGPGraphicsPath& path)
{
    if (!pen)
        return setStatus(InvalidParameter);
    if (imageLocked())
        return setStatus(ObjectBusy);
    if (!device())
        return setStatus(InvalidParameter);
    if (path.GetPointCount() == 0)
        return setStatus(Ok);
    QPainter& p = painter();
    if (!p.isActive())
        return setStatus(Win32Error);
    const QPainterPath qpath = path.toQPainterPath();
    // A point ends its figure when it is the last one or the next is a start point. One figure
    // without the close flag on its end point makes the whole path count as open, and the inset
    // pen then strokes centred.
    bool allClosed = true;
    const auto& types = path.Types();
    for (size_t i = 0; i < types.size(); ++i)
        if ((i + 1 == types.size() || (types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart)
            && !(types[i] & PathPointTypeCloseSubpath))
            allClosed = false;
    const QTransform plain = p.worldTransform();
    p.setWorldTransform(shapeTransform());
    if (!pen->GetCompoundArray().empty() && pen->GetWidth() > 0) {
        // Bands across the width: flatten finely enough for the device, then fill the band polygons.
        const QTransform t = worldToDevice();
        // The square root of the determinant is the average scale of the two axes. At scale 2 the
        // tolerance is 0.125 units, a quarter of a pixel on the device. A collapsed transform uses
        // scale 1 to avoid dividing by zero.
        const double scale = std::sqrt(std::abs(t.determinant()));
        const QPainterPath area = CompoundPenArea(path, *pen, float(0.25 / (scale > 0 ? scale : 1.0)));
        FillPathInRows(p, area, ARGBToQColor(pen->GetColor()));
    } else if (pen->GetAlignment() == PenAlignmentInset && allClosed && pen->GetWidth() > 0) {
        if (const std::optional<QRectF> rect = rectangleOf(path)) {
            // A clip to a rectangle would snap to whole pixels: the rectangle deflated by half the width
            // gives the same band on every side, with nothing outside.
            const double h = pen->GetWidth() / 2.0;
            // For a rectangle 10 wide and a pen of 2, h is 1, and the stroke around the 8 wide
            // inner rectangle covers 0 to 2 on the left and 8 to 10 on the right. Once the bands
            // would meet in the middle, the figure is filled whole.
            if (rect->width() > 2 * h && rect->height() > 2 * h)
                p.strokePath(rectPath(TGPRectF::fromQRectF(rect->adjusted(h, h, -h, -h))), pen->toQPen());
            else
                FillPathInRows(p, qpath, pen->toQPen().brush());
        } else {
            // Inside other closed figures only: clip to the figure and stroke at twice the width.
            StrokeInsideInRows(p, qpath, pen->toQPen(2.0f));
        }
    } else {
        QPen qpen = pen->toQPen();
        // A pen thinner than one device pixel still draws one pixel wide, its dashes measured in pixels.
        const QTransform t = worldToDevice();
        // A width of 0.3 at scale 2 is 0.6 pixels and is raised to a cosmetic width of 1. A width
        // of exactly 0 does not enter here and keeps what toQPen() made of it.
        if (pen->GetWidth() > 0 && pen->GetWidth() * std::sqrt(std::abs(t.determinant())) < 1) {
            qpen.setCosmetic(true);
            qpen.setWidthF(1);
        }
        StrokePathInRows(p, qpath, qpen);
    }
    // The half-pixel shift is undone because painter() does not reapply the transform while the
    // state is clean; otherwise a following image would be drawn shifted.
    p.setWorldTransform(plain);
    return setStatus(Ok);
}

// All fills end up here. Setting a complicated clip is avoided where the shape covers it
// completely; otherwise the brush fills the path under the clip as usual.
TStatus TGPGraphics::fillPath(const TGPBrush* brush, const QPainterPath& path)
{
    if (!brush)
        return setStatus(InvalidParameter);
    if (imageLocked())
        return setStatus(ObjectBusy);
    if (!device())
        return setStatus(InvalidParameter);
    if (path.isEmpty())
        return setStatus(Ok);
    const QTransform toDevice = shapeTransform();
    if (const std::optional<QPainterPath> clip = clipWithin(path, toDevice)) {
        // The fill covers the whole clip: filling the clip paints the same area without setting it.
        bool invertible = false;
        const QTransform toWorld = toDevice.inverted(&invertible);
        if (invertible) {
            QPainter& p = painterWithoutClip();
            if (!p.isActive())
                return setStatus(Win32Error);
            p.setWorldTransform(toDevice);
            // The clip is in device coordinates and is taken back through the same transform the
            // painter now has, so it lands exactly where it was, without the half-pixel shift. The
            // transform needs no restoring, since painterWithoutClip() leaves the state dirty.
            brush->FillPath(p, toWorld.map(*clip));
            return setStatus(Ok);
        }
    }
    QPainter& p = painter();
    if (!p.isActive())
        return setStatus(Win32Error);
    const QTransform plain = p.worldTransform();
    p.setWorldTransform(toDevice);
    brush->FillPath(p, path);
    p.setWorldTransform(plain);
    return setStatus(Ok);
}

std::optional<QPainterPath> TGPGraphics::clipWithin(const QPainterPath& path, const QTransform& toDevice) const
{
    // Only a clip the painter does not hold yet, and one Qt would not take as whole pixels.
    if (FState.clipInfinite || FPainterClip == FState.clipSerial || FState.clip.isEmpty()
        || IsDeviceRectangle(FState.clip, QTransform()))
        return std::nullopt;
    const std::vector<QPointF> corners = convexCorners(path, toDevice);
    if (corners.empty())
        return std::nullopt;
    // Curves lie within the hull of their control points, so every element point inside will do.
    for (int i = 0; i < FState.clip.elementCount(); ++i)
        if (!insideConvex(corners, QPointF(FState.clip.elementAt(i))))
            return std::nullopt;
    if (!FHasBaseClip)
        return FState.clip;
    // painterWithoutClip() also takes off the borrowed painter's clip, so it has to be worked into
    // the area itself. The result may have become a plain rectangle, which is then left to
    // ordinary clipping.
    QPainterPath clip = CombineAreas(FState.clip, FBaseClip, aoIntersect);
    if (IsDeviceRectangle(clip, QTransform()))
        return std::nullopt;
    return clip;
}

TStatus TGPGraphics::DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2)
{
    TGPGraphicsPath path;
    path.AddLine(x1, y1, x2, y2);
    return strokePath(pen, path);
}

TStatus TGPGraphics::DrawLine(const TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2)
{
    return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
}

TStatus TGPGraphics::DrawLines(const TGPPen* pen, const TGPPointF* points, int count)
{
    TGPGraphicsPath path;
    // A line needs two points, so a single point is reported as an invalid parameter even if the
    // path accepts it.
    if (const TStatus s = path.AddLines(points, count); s != Ok || count < 2)
        return setStatus(InvalidParameter);
    return strokePath(pen, path);
}

TStatus TGPGraphics::DrawArc(const TGPPen* pen, float x, float y, float width, float height, float startAngle,
                             float sweepAngle)
{
    TGPGraphicsPath path;
    if (const TStatus s = path.AddArc(x, y, width, height, startAngle, sweepAngle); s != Ok)
        return setStatus(s);
    return strokePath(pen, path);
}

TStatus TGPGraphics::DrawArc(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle)
{
    return DrawArc(pen, rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

TStatus TGPGraphics::DrawBezier(const TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                                const TGPPointF& pt4)
{
    TGPGraphicsPath path;
    path.AddBezier(pt1, pt2, pt3, pt4);
    return strokePath(pen, path);
}

TStatus TGPGraphics::DrawRectangle(const TGPPen* pen, const TGPRectF& rect)
{
    TGPGraphicsPath path;
    path.AddRectangle(rect);
    return strokePath(pen, path);
}

TStatus TGPGraphics::DrawRectangle(const TGPPen* pen, float x, float y, float width, float height)
{
    return DrawRectangle(pen, TGPRectF(x, y, width, height));
}

TStatus TGPGraphics::DrawEllipse(const TGPPen* pen, const TGPRectF& rect)
{
    TGPGraphicsPath path;
    path.AddEllipse(rect);
    return strokePath(pen, path);
}

TStatus TGPGraphics::DrawEllipse(const TGPPen* pen, float x, float y, float width, float height)
{
    return DrawEllipse(pen, TGPRectF(x, y, width, height));
}

TStatus TGPGraphics::DrawPie(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle)
{
    TGPGraphicsPath path;
    if (const TStatus s = path.AddPie(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle); s != Ok)
        return setStatus(s);
    return strokePath(pen, path);
}

TStatus TGPGraphics::DrawPolygon(const TGPPen* pen, const TGPPointF* points, int count)
{
    TGPGraphicsPath path;
    if (const TStatus s = path.AddPolygon(points, count); s != Ok)
        return setStatus(s);
    return strokePath(pen, path);
}

TStatus TGPGraphics::DrawCurve(const TGPPen* pen, const TGPPointF* points, int count, float tension)
{
    TGPGraphicsPath path;
    if (const TStatus s = path.AddCurve(points, count, tension); s != Ok)
        return setStatus(s);
    return strokePath(pen, path);
}

TStatus TGPGraphics::DrawClosedCurve(const TGPPen* pen, const TGPPointF* points, int count, float tension)
{
    TGPGraphicsPath path;
    if (const TStatus s = path.AddClosedCurve(points, count, tension); s != Ok)
        return setStatus(s);
    return strokePath(pen, path);
}

TStatus TGPGraphics::DrawPath(const TGPPen* pen, const TGPGraphicsPath* path)
{
    if (!path)
        return setStatus(InvalidParameter);
    return strokePath(pen, *path);
}

TStatus TGPGraphics::FillRectangle(const TGPBrush* brush, const TGPRectF& rect)
{
    return fillPath(brush, rectPath(rect));
}

TStatus TGPGraphics::FillRectangle(const TGPBrush* brush, float x, float y, float width, float height)
{
    return FillRectangle(brush, TGPRectF(x, y, width, height));
}

TStatus TGPGraphics::FillEllipse(const TGPBrush* brush, const TGPRectF& rect)
{
    TGPGraphicsPath path;
    path.AddEllipse(rect);
    return fillPath(brush, path.toQPainterPath());
}

TStatus TGPGraphics::FillEllipse(const TGPBrush* brush, float x, float y, float width, float height)
{
    return FillEllipse(brush, TGPRectF(x, y, width, height));
}

TStatus TGPGraphics::FillPie(const TGPBrush* brush, const TGPRectF& rect, float startAngle, float sweepAngle)
{
    TGPGraphicsPath path;
    if (const TStatus s = path.AddPie(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle); s != Ok)
        return setStatus(s);
    return fillPath(brush, path.toQPainterPath());
}

TStatus TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPointF* points, int count, TFillMode fillMode)
{
    // fillPath() has no parameter for the fill mode, so the mode has to travel with the path.
    TGPGraphicsPath path(fillMode);
    if (const TStatus s = path.AddPolygon(points, count); s != Ok)
        return setStatus(s);
    return fillPath(brush, path.toQPainterPath());
}

TStatus TGPGraphics::FillClosedCurve(const TGPBrush* brush, const TGPPointF* points, int count, TFillMode fillMode,
                                     float tension)
{
    TGPGraphicsPath path(fillMode);
    if (const TStatus s = path.AddClosedCurve(points, count, tension); s != Ok)
        return setStatus(s);
    return fillPath(brush, path.toQPainterPath());
}

TStatus TGPGraphics::FillPath(const TGPBrush* brush, const TGPGraphicsPath* path)
{
    if (!path)
        return setStatus(InvalidParameter);
    return fillPath(brush, path->toQPainterPath());
}

TStatus TGPGraphics::FillRegion(const TGPBrush* brush, const TGPRegion* region)
{
    if (!region)
        return setStatus(InvalidParameter);
    return fillPath(brush, region->path());
}

TStatus TGPGraphics::DrawImage(TGPImage* image, float x, float y)
{
    if (!image)
        return setStatus(InvalidParameter);
    // Physical size: the image's inches in device pixels, then in page units.
    const double perUnitX = DevicePerUnit(FState.pageUnit, FDpiX) * FState.pageScale;
    const double perUnitY = DevicePerUnit(FState.pageUnit, FDpiY) * FState.pageScale;
    // An image 300 pixels wide at 300 dpi is one inch, which is 96 pixels on a 96 dpi device; at 2
    // pixels per page unit that makes 48 units. The painter's transform then scales it back to 96
    // pixels.
    const float w = float(image->GetWidth() / image->GetHorizontalResolution() * FDpiX / perUnitX);
    const float h = float(image->GetHeight() / image->GetVerticalResolution() * FDpiY / perUnitY);
    return DrawImage(image, TGPRectF(x, y, w, h));
}

TStatus TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& destRect)
{
    if (!image)
        return setStatus(InvalidParameter);
    return DrawImage(image, destRect, 0, 0, float(image->GetWidth()), float(image->GetHeight()), UnitPixel, nullptr);
}

TStatus TGPGraphics::DrawImage(TGPImage* image, float x, float y, float width, float height)
{
    return DrawImage(image, TGPRectF(x, y, width, height));
}

// The other DrawImage forms lead here. destRect is in world units and the source rectangle in
// srcUnit of the image's own resolution. An image cannot be drawn onto itself, and a lock on
// either image gives ObjectBusy.
TStatus TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& destRect, float srcX, float srcY, float srcWidth,
                               float srcHeight, TUnit srcUnit, const TGPImageAttributes* attributes)
{
    if (!image || image->image().isNull())
        return setStatus(InvalidParameter);
    if (image == FImage || imageLocked() || image->LockCount() > 0)
        return setStatus(ObjectBusy);
    if (!device())
        return setStatus(InvalidParameter);
    // The source rectangle in pixels.
    const double fx = DevicePerUnit(srcUnit, image->GetHorizontalResolution());
    const double fy = DevicePerUnit(srcUnit, image->GetVerticalResolution());
    QRectF src(srcX * fx, srcY * fy, srcWidth * fx, srcHeight * fy);
    image->flushPainting();
    QPainter& p = painter();
    if (!p.isActive())
        return setStatus(Win32Error);
    if (attributes) {
        // Recolour only the pixels the source rectangle reaches; the image itself stays as it is.
        const QRect whole = src.toAlignedRect().intersected(image->image().rect());
        if (whole.isEmpty())
            return setStatus(Ok);
        const QImage recoloured = attributes->Apply(image->image().copy(whole), ColorAdjustTypeBitmap);
        // The copy starts at whole's corner, so the source rectangle moves with it. A source
        // starting at x = 10.5 has its copy start at 10 and is read from 0.5.
        p.drawImage(destRect.toQRectF(), recoloured, src.translated(-whole.topLeft()));
    } else {
        p.drawImage(destRect.toQRectF(), image->image(), src);
    }
    return setStatus(Ok);
}

TStatus TGPGraphics::DrawImage(TGPImage* image, const TGPRect& destRect, int srcX, int srcY, int srcWidth,
                               int srcHeight, TUnit srcUnit, const TGPImageAttributes* attributes)
{
    return DrawImage(image, destRect.toRectF(), float(srcX), float(srcY), float(srcWidth), float(srcHeight), srcUnit,
                     attributes);
}

// roundW and roundH are the corner radii, so each arc's box is twice as large. The outline starts
// at the middle of the bottom side and runs clockwise on screen back to it. Only the status of the
// last line is returned.
TStatus TGPGraphics::DrawRoundRect(const TGPPen* pen, const TGPRectF& rect, float roundW, float roundH)
{
    const float l = rect.X, t = rect.Y, r = rect.Right(), b = rect.Bottom();
    const float rw = roundW, rh = roundH;
    // The radii cancel out, so this is the middle of the rectangle: for a left of 0, a right of
    // 100 and a radius of 10 it is (90 + 10) / 2 = 50.
    const float mid = ((r - rw) + (l + rw)) / 2;
    // Each piece is its own stroke: no joins between them, and dashes restart on each.
    DrawLine(pen, mid, b, l + rw, b);
    // Angles run clockwise from the x axis, y pointing down: 90 is the bottom of the ellipse and
    // 180 its left. Each arc therefore starts where the line before it ended.
    DrawArc(pen, l, b - 2 * rh, 2 * rw, 2 * rh, 90, 90);
    DrawLine(pen, l, b - rh, l, t + rh);
    DrawArc(pen, l, t, 2 * rw, 2 * rh, 180, 90);
    DrawLine(pen, l + rw, t, r - rw, t);
    DrawArc(pen, r - 2 * rw, t, 2 * rw, 2 * rh, 270, 90);
    DrawLine(pen, r, t + rh, r, b - rh);
    DrawArc(pen, r - 2 * rw, b - 2 * rh, 2 * rw, 2 * rh, 0, 90);
    return DrawLine(pen, r - rw, b, mid, b);
}

TStatus TGPGraphics::DrawRoundRect(const TGPPen* pen, const TGPRect& rect, int roundW, int roundH)
{
    return DrawRoundRect(pen, rect.toRectF(), float(roundW), float(roundH));
}

TStatus TGPGraphics::DrawRoundRect(const TGPPen* pen, const TRect& rect, int roundW, int roundH)
{
    return DrawRoundRect(pen, TGPRectF(float(rect.Left), float(rect.Top), float(rect.Width()), float(rect.Height())),
                         float(roundW), float(roundH));
}
