// Long shapes in slabs of device rows: the raster engine walks each edge in full once per band of rows it
// renders, so a tall shape costs the square of its height; slabs keep every edge short. A cut along a row
// boundary adds no coverage to any pixel, so the pixels stay those of the whole shape.
#include "platform/gdiplus/gprowslices.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Rows per slab, and the height below which a shape is filled as it is.
constexpr double SlabRows = 32;
constexpr double SliceAbove = 2 * SlabRows;
// Stroke outlines are flattened on the device scaled by this: Qt flattens to half a unit, so 1/32 pixel,
// finer than anti-aliasing shows.
constexpr double StrokeFlattenScale = 16;
// Below this height Qt's own stroke is faster: flattening a curved outline here costs more than the
// slabs save.
constexpr double StrokeSliceAbove = 16 * SlabRows;
// Unless it has more long straight edges than this, which together walk more rows than a tall shape: a star of many
// sharp points, each edge walked in full for every band the raster engine renders, costs as much as one far taller
// shape. Shapes of fewer edges keep Qt's own stroke, pixel for pixel.
constexpr int StrokeSliceLongEdges = 64;
constexpr double StrokeSliceEdgeRows = 16 * StrokeSliceAbove;

struct TVertex {
    QPointF world;
    double deviceY;
    double deviceX;
};

using TPolygon = std::vector<TVertex>;

// One side of a device line, a column's (Vertical) or a row's: Greater keeps the coordinates >= Line, otherwise
// those <= Line.
TPolygon clipToLine(const TPolygon& polygon, bool vertical, double line, bool greater)
{
    TPolygon out;
    const size_t n = polygon.size();
    if (n == 0)
        return out;
    out.reserve(n + 4);
    const auto across = vertical ? &TVertex::deviceX : &TVertex::deviceY;
    auto inside = [&](const TVertex& v) { return greater ? v.*across >= line : v.*across <= line; };
    for (size_t i = 0; i < n; ++i) {
        const TVertex& prev = polygon[(i + n - 1) % n];
        const TVertex& cur = polygon[i];
        const bool curIn = inside(cur), prevIn = inside(prev);
        if (curIn != prevIn) {
            const double t = (line - prev.*across) / (cur.*across - prev.*across);
            TVertex cut{prev.world + (cur.world - prev.world) * t, prev.deviceY + (cur.deviceY - prev.deviceY) * t,
                        prev.deviceX + (cur.deviceX - prev.deviceX) * t};
            cut.*across = line;
            out.push_back(cut);
        }
        if (curIn)
            out.push_back(cur);
    }
    return out;
}

// Right keeps x >= Line, otherwise x <= Line.
TPolygon clipToColumn(const TPolygon& polygon, double line, bool right)
{
    return clipToLine(polygon, true, line, right);
}

// Below keeps y >= Line, otherwise y <= Line.
TPolygon clipToRow(const TPolygon& polygon, double line, bool below)
{
    return clipToLine(polygon, false, line, below);
}

void addPolygon(QPainterPath& path, const TPolygon& polygon)
{
    if (polygon.size() < 3)
        return;
    path.moveTo(polygon.front().world);
    for (size_t i = 1; i < polygon.size(); ++i)
        path.lineTo(polygon[i].world);
    path.closeSubpath();
}

int deviceRows(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? device->height() * std::max(1, int(std::ceil(device->devicePixelRatio()))) : 0;
}

int deviceColumns(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? device->width() * std::max(1, int(std::ceil(device->devicePixelRatio()))) : 0;
}

// The slicing, keeping only the slabs and end pieces that reach rows from Visible.top() to Visible.bottom()
// (all of them when Visible is empty). The kept pieces are the same whichever rows are visible. With
// DeviceColumns, figures reaching far beyond the device are cut a slab outside it: the raster engine's work
// grows with the size of what it is given, however little of it is on the device.
QPainterPath slicedWithin(const QPainterPath& path, const QTransform& toDevice, int deviceRows, const QRectF& visible,
                          int deviceColumns = 0)
{
    if (toDevice.type() == QTransform::TxProject || path.elementCount() < 3 || IsDeviceRectangle(path, toDevice))
        return path;
    std::vector<TPolygon> figures;
    double top = INFINITY, bottom = -INFINITY, left = INFINITY, right = -INFINITY;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo())
            return path;
        if (e.isMoveTo() || figures.empty())
            figures.emplace_back();
        const QPointF world(e.x, e.y);
        const QPointF device = toDevice.map(world);
        if (!std::isfinite(device.y()) || !std::isfinite(device.x()))
            return path;
        figures.back().push_back({world, device.y(), device.x()});
        top = std::min(top, device.y());
        bottom = std::max(bottom, device.y());
        left = std::min(left, device.x());
        right = std::max(right, device.x());
    }
    // The device grown by a slab on each side.
    const double nearLeft = -SlabRows, nearRight = double(deviceColumns) + SlabRows;
    const double nearTop = -SlabRows, nearBottom = double(deviceRows) + SlabRows;
    const bool cutAround =
        deviceColumns > 0 && (left < nearLeft || right > nearRight || top < nearTop || bottom > nearBottom);
    if (bottom - top <= SliceAbove && !cutAround)
        return path;
    QPainterPath sliced;
    sliced.setFillRule(path.fillRule());
    for (TPolygon figure : figures) {
        // A cut along a device column adds no coverage to a pixel on the device, as a cut along a row does not.
        if (cutAround) {
            figure = clipToColumn(clipToColumn(figure, nearLeft, true), nearRight, false);
            figure = clipToRow(clipToRow(figure, nearTop, true), nearBottom, false);
        }
        double figureTop = INFINITY, figureBottom = -INFINITY;
        for (const TVertex& v : figure) {
            figureTop = std::min(figureTop, v.deviceY);
            figureBottom = std::max(figureBottom, v.deviceY);
        }
        if (figureBottom - figureTop <= SliceAbove) {
            addPolygon(sliced, figure);
            continue;
        }
        // Slabs only over the device's rows; a counter, not a growing row, so far-off coordinates cannot stall it.
        const double first = std::max(std::floor(figureTop / SlabRows), 0.0);
        const double last = std::min(std::ceil(figureBottom / SlabRows), std::ceil(std::max(deviceRows, 0) / SlabRows));
        if (last - first < 2) {
            addPolygon(sliced, figure);
            continue;
        }
        const double firstRow = first * SlabRows, lastRow = last * SlabRows;
        double from = first, to = last;
        if (!visible.isEmpty()) {
            from = std::max(from, std::floor(visible.top() / SlabRows));
            to = std::min(to, std::ceil(visible.bottom() / SlabRows));
        }
        if (figureTop < firstRow && from == first)
            addPolygon(sliced, clipToRow(figure, firstRow, false));
        for (int slab = int(from); slab < int(to); ++slab) {
            const double row = slab * SlabRows;
            addPolygon(sliced, clipToRow(clipToRow(figure, row, true), row + SlabRows, false));
        }
        if (figureBottom > lastRow && to == last)
            addPolygon(sliced, clipToRow(figure, lastRow, true));
    }
    return sliced;
}

// Sets the world transform to paint in device pixels: a picture's device-pixel ratio and a window-viewport mapping
// are taken out. Without either it is the identity itself, so plain pictures paint as they always did.
void paintInDevicePixels(QPainter& painter)
{
    painter.setWorldTransform(QTransform());
    painter.setWorldTransform(painter.combinedTransform().inverted());
}

// The device rows the painter's clip reaches, or an empty rectangle without a clip (or with an empty one,
// which paints nothing anyway).
QRectF clipRows(QPainter& painter)
{
    if (!painter.hasClipping())
        return QRectF();
    const QTransform world = painter.worldTransform();
    paintInDevicePixels(painter);
    const QRectF bounds = painter.clipBoundingRect();
    painter.setWorldTransform(world);
    return bounds;
}

// The device height of the tallest figure, measured on its points and control points.
double tallestFigure(const QPainterPath& path, const QTransform& toDevice)
{
    double tallest = 0, top = 0, bottom = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const double y = toDevice.map(QPointF(e.x, e.y)).y();
        if (e.isMoveTo() || i == 0)
            top = bottom = y;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        tallest = std::max(tallest, bottom - top);
    }
    return tallest;
}

// Many straight edges longer than a slab that together walk many device rows; a path with curves only when
// Curves (its outline costs more to flatten finely than slabs of rows save), each curve measured from its start to
// its end.
bool manyLongEdges(const QPainterPath& path, const QTransform& toDevice, bool curves = false)
{
    double rows = 0, last = 0;
    int edges = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo() && !curves)
            return false;
        if (e.type == QPainterPath::CurveToDataElement)
            continue;
        const QPainterPath::Element end = e.isCurveTo() && i + 2 < path.elementCount() ? path.elementAt(i + 2) : e;
        const double y = toDevice.map(QPointF(end.x, end.y)).y();
        if (!e.isMoveTo() && std::abs(y - last) > SlabRows) {
            rows += std::abs(y - last);
            ++edges;
        }
        last = y;
    }
    return edges > StrokeSliceLongEdges && rows > StrokeSliceEdgeRows;
}

// Only the raster engine pays for tall edges. A vector device (a PDF) keeps every shape whole: a viewer blends
// the shared edges of slabs apart, which shows as thin stripes across a fill.
bool slicesPay(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

} // namespace

bool IsDeviceRectangle(const QPainterPath& path, const QTransform& toDevice)
{
    const int n = path.elementCount();
    if (n < 4 || n > 5)
        return false;
    QPointF corners[5];
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if ((i == 0) != e.isMoveTo() || e.isCurveTo())
            return false;
        corners[i] = toDevice.map(QPointF(e.x, e.y));
    }
    if (n == 5 && corners[4] != corners[0])
        return false;
    for (int i = 0; i < 4; ++i) {
        const QPointF& a = corners[i];
        const QPointF& b = corners[(i + 1) % 4];
        if (a.x() != b.x() && a.y() != b.y())
            return false;
    }
    return true;
}

QPainterPath SlicedIntoRows(const QPainterPath& path, const QTransform& toDevice, int deviceRows)
{
    return slicedWithin(path, toDevice, deviceRows, QRectF());
}

void FillPathInRows(QPainter& painter, const QPainterPath& path, const QBrush& brush)
{
    if (!slicesPay(painter)) {
        painter.fillPath(path, brush);
        return;
    }
    // Slabs wholly outside the clip would paint nothing; they are left out.
    painter.fillPath(
        slicedWithin(path, painter.combinedTransform(), deviceRows(painter), clipRows(painter), deviceColumns(painter)),
        brush);
}

void SetClipPathInRows(QPainter& painter, const QPainterPath& path, Qt::ClipOperation operation)
{
    if (!slicesPay(painter)) {
        painter.setClipPath(path, operation);
        return;
    }
    // Left and right of the device a replaced clip still holds nothing that could be drawn.
    painter.setClipPath(
        slicedWithin(path, painter.combinedTransform(), deviceRows(painter), QRectF(), deviceColumns(painter)),
        operation);
}

namespace {

// Solid, non-cosmetic pens on a raster device, as the slabs take them. Dashes go to Qt's own stroke, which leaves
// out those beyond the device: the outline of every dash along a path far larger than the device would cost
// without bound.
bool strokeSlicesPay(const QPainter& painter, const QPen& pen, const QTransform& toDevice)
{
    return slicesPay(painter) && !pen.isCosmetic() && pen.style() == Qt::SolidLine
           && pen.brush().style() == Qt::SolidPattern && toDevice.type() != QTransform::TxProject;
}

// The outline as Qt strokes it, with curves as fine as its rasteriser takes them, filled in slabs in device space.
void strokeOutlineInRows(QPainter& painter, const QPainterPath& path, const QPen& pen, const QTransform& toDevice)
{
    QPainterPathStroker stroker(pen);
    const QPainterPath outline = stroker.createStroke(path);
    QPainterPath device;
    device.setFillRule(Qt::WindingFill);
    const QTransform back = QTransform::fromScale(1 / StrokeFlattenScale, 1 / StrokeFlattenScale);
    for (const QPolygonF& polygon :
         outline.toSubpathPolygons(toDevice * QTransform::fromScale(StrokeFlattenScale, StrokeFlattenScale)))
        device.addPolygon(back.map(polygon));
    const QTransform world = painter.worldTransform();
    paintInDevicePixels(painter);
    FillPathInRows(painter, device, pen.brush());
    painter.setWorldTransform(world);
}

} // namespace

void StrokePathInRows(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    const QTransform toDevice = painter.combinedTransform();
    if (!strokeSlicesPay(painter, pen, toDevice)
        || (tallestFigure(path, toDevice) <= StrokeSliceAbove && !manyLongEdges(path, toDevice))) {
        painter.strokePath(path, pen);
        return;
    }
    strokeOutlineInRows(painter, path, pen, toDevice);
}

void StrokeManyEdgesInRows(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    const QTransform toDevice = painter.combinedTransform();
    if (!strokeSlicesPay(painter, pen, toDevice) || !manyLongEdges(path, toDevice)) {
        painter.strokePath(path, pen);
        return;
    }
    strokeOutlineInRows(painter, path, pen, toDevice);
}

namespace {

constexpr int TileSize = 32;

// A path's figures on the device, curves flattened to a quarter of a pixel as the raster engine flattens them.
struct TDeviceFigures {
    std::vector<TPolygon> figures;
    std::vector<std::pair<double, double>> rows; // each figure's top and bottom
    Qt::FillRule rule = Qt::OddEvenFill;
};

// False when a point does not map to a finite one.
bool onDevice(const QPainterPath& path, const QTransform& toDevice, TDeviceFigures& out)
{
    out.rule = path.fillRule();
    // toSubpathPolygons flattens to half a unit.
    for (const QPolygonF& polygon : path.toSubpathPolygons(toDevice * QTransform::fromScale(2, 2))) {
        TPolygon figure;
        figure.reserve(size_t(polygon.size()));
        double top = INFINITY, bottom = -INFINITY;
        for (const QPointF& fine : polygon) {
            const QPointF device = fine / 2;
            if (!std::isfinite(device.x()) || !std::isfinite(device.y()))
                return false;
            figure.push_back({device, device.y(), device.x()});
            top = std::min(top, device.y());
            bottom = std::max(bottom, device.y());
        }
        out.figures.push_back(std::move(figure));
        out.rows.emplace_back(top, bottom);
    }
    return true;
}

// The pieces of Figures in the tiles of one row of tiles, from device row Top, over Columns tiles from device column
// Left. Cuts run along pixel boundaries, so the pieces together cover every pixel of the row as the figures do.
std::vector<QPainterPath> cutIntoTiles(const TDeviceFigures& figures, double top, double left, int columns)
{
    std::vector<QPainterPath> pieces(static_cast<size_t>(columns));
    for (QPainterPath& piece : pieces)
        piece.setFillRule(figures.rule);
    for (size_t i = 0; i < figures.figures.size(); ++i) {
        if (figures.rows[i].second <= top || figures.rows[i].first >= top + TileSize)
            continue;
        const TPolygon slab = clipToRow(clipToRow(figures.figures[i], top, true), top + TileSize, false);
        if (slab.size() < 3)
            continue;
        double leftmost = INFINITY, rightmost = -INFINITY;
        for (const TVertex& v : slab) {
            leftmost = std::min(leftmost, v.deviceX);
            rightmost = std::max(rightmost, v.deviceX);
        }
        const int first = std::max(0, int(std::floor((leftmost - left) / TileSize)));
        const int last = std::min(columns, int(std::ceil((rightmost - left) / TileSize)));
        for (int column = first; column < last; ++column) {
            const double x = left + column * TileSize;
            addPolygon(pieces[size_t(column)], clipToColumn(clipToColumn(slab, x, true), x + TileSize, false));
        }
    }
    return pieces;
}

} // namespace

void StrokeInsideInRows(QPainter& painter, const QPainterPath& figure, const QPen& pen)
{
    const QTransform toDevice = painter.combinedTransform();
    const QRectF bounds = toDevice.mapRect(figure.controlPointRect());
    if (!strokeSlicesPay(painter, pen, toDevice) || !manyLongEdges(figure, toDevice, true) || !toDevice.isInvertible()
        || !std::isfinite(bounds.width()) || !std::isfinite(bounds.height())) {
        painter.save();
        SetClipPathInRows(painter, figure, Qt::IntersectClip);
        StrokeManyEdgesInRows(painter, figure, pen);
        painter.restore();
        return;
    }
    // The figure on the device, or on the part of it the clip leaves, in whole tiles.
    QRectF visible =
        QRectF(0, 0, deviceColumns(painter), deviceRows(painter)).intersected(bounds.adjusted(-1, -1, 1, 1));
    if (painter.hasClipping())
        visible = visible.intersected(clipRows(painter));
    if (visible.isEmpty())
        return;
    const double top = std::floor(visible.top() / TileSize) * TileSize;
    const double left = std::floor(visible.left() / TileSize) * TileSize;
    const int rows = int(std::ceil((visible.bottom() - top) / TileSize));
    const int columns = int(std::ceil((visible.right() - left) / TileSize));
    TDeviceFigures inside, stroke;
    if (!onDevice(figure, toDevice, inside)
        || !onDevice(QPainterPathStroker(pen).createStroke(figure), toDevice, stroke))
        return;
    // Each tile is painted on a picture of its own, the stroke's colour inside the figure kept where the stroke
    // covers it, and drawn in place. A clip to the figure's piece would do the same, but the raster engine takes a
    // clip whose rows all hold one span of the same columns for a rectangle, and drops the coverage of a point
    // thinner than a pixel.
    QImage tile(TileSize, TileSize, QImage::Format_ARGB32_Premultiplied), strokeMask(tile.size(), tile.format());
    painter.save();
    paintInDevicePixels(painter);
    for (int row = 0; row < rows; ++row) {
        const double y = top + row * TileSize;
        const std::vector<QPainterPath> figurePieces = cutIntoTiles(inside, y, left, columns);
        const std::vector<QPainterPath> strokePieces = cutIntoTiles(stroke, y, left, columns);
        for (int column = 0; column < columns; ++column) {
            const QPainterPath& figurePiece = figurePieces[size_t(column)];
            const QPainterPath& strokePiece = strokePieces[size_t(column)];
            if (figurePiece.isEmpty() || strokePiece.isEmpty())
                continue;
            const QPointF corner(left + column * TileSize, y);
            strokeMask.fill(Qt::transparent);
            QPainter onMask(&strokeMask);
            onMask.setRenderHint(QPainter::Antialiasing);
            onMask.translate(-corner);
            onMask.fillPath(strokePiece, Qt::black);
            onMask.end();
            tile.fill(Qt::transparent);
            QPainter onTile(&tile);
            onTile.setRenderHint(QPainter::Antialiasing);
            onTile.translate(-corner);
            onTile.fillPath(figurePiece, pen.brush());
            onTile.resetTransform();
            onTile.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            onTile.drawImage(0, 0, strokeMask);
            onTile.end();
            painter.drawImage(corner, tile);
        }
    }
    painter.restore();
}
