// Filling and clipping long shapes in slabs of whole device rows, so that rasterising stays linear in their height.
#pragma once

#include <QPainter>
#include <QPen>
#include <QPainterPath>
#include <QTransform>

// The path cut into slabs of whole device rows, or the path itself when it is short, holds curves, is one
// rectangle along the device axes or the transform is not affine. Only rows 0 to deviceRows are cut: what lies
// above or below stays one piece each, so a huge path costs no more than the device is tall. The pieces cover
// exactly what the path covers under the same fill rule.
QPainterPath SlicedIntoRows(const QPainterPath& path, const QTransform& toDevice, int deviceRows);

// One rectangle with sides along the device axes: the raster engine clips and fills it by a faster way
// of its own (whole pixels for a clip), which slabs would only lose.
bool IsDeviceRectangle(const QPainterPath& path, const QTransform& toDevice);

// QPainter::fillPath and QPainter::setClipPath on the sliced path (the painter's transform); on a vector device
// (a PDF) on the path itself.
void FillPathInRows(QPainter& painter, const QPainterPath& path, const QBrush& brush);
void SetClipPathInRows(QPainter& painter, const QPainterPath& path, Qt::ClipOperation operation = Qt::ReplaceClip);
// QPainter::strokePath; a tall stroke of a solid, non-cosmetic pen, or one of many long edges, fills its outline
// in slabs.
void StrokePathInRows(QPainter& painter, const QPainterPath& path, const QPen& pen);
// The same, but only a stroke of many long edges goes into slabs: a star of many sharp points.
void StrokeManyEdgesInRows(QPainter& painter, const QPainterPath& path, const QPen& pen);
// The stroke inside the closed Figure only, as QPainter::setClipPath with Qt::IntersectClip and then
// StrokeManyEdgesInRows show it. Along a star of many long edges, straight or curved, figure and stroke are cut into
// tiles of device pixels, each tile painted on its own: every edge short, and few cells on a row of a tile however
// many edges cross the row (the raster engine sorts a row's cells one by one).
void StrokeInsideInRows(QPainter& painter, const QPainterPath& figure, const QPen& pen);
