// Inverting drawing on the layout window's composed frame: handle glyphs and dotted focus outlines.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <vector>

// Stretches Glyph onto DeviceRect (nearest neighbour) and XORs its colour into the frame: white glyph pixels
// invert the frame, black ones leave it, so the same call again restores the frame.
void XorStretchGlyph(QImage& Frame, const QImage& Glyph, const QRect& DeviceRect);

// A dotted one-pixel polyline in NOT-XOR mode (the frame becomes the inverse of pen XOR frame). Every pixel of the
// line is touched once, also where segments meet, so drawing the same line again removes it.
void NotXorDottedPolyline(QImage& Frame, const std::vector<QPoint>& Points, QRgb PenColor);

// The mapping of an area shown turned by 180 degrees: points are mirrored within the area's size (Width × Height)
// before Map places them.
QTransform FlippedMap(const QTransform& Map, float Width, float Height);

// Layout units per logical screen pixel under Map on a frame of the given device pixel ratio (the larger of the two
// axes); 0 for a mapping that shows nothing.
double LayoutUnitsPerPixel(const QTransform& Map, double DevicePixelRatio);

// A layout rectangle in whole device pixels.
QRect DeviceRect(const QTransform& Map, const QRectF& LayoutRect);
