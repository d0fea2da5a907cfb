// A PNG read a row at a time, so that a picture of any size is shown without ever being held whole.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QSize>

#include <functional>

// The size from the picture's header; an invalid size for bytes that are no PNG.
QSize PngPixelSize(const QByteArray& Bytes);

// Hands Row every row of the picture, top first, as premultiplied ARGB32 pixels, after Start has its size (a Start
// that answers false ends the reading there). False for bytes that are no PNG, a damaged or cut short one, one
// larger than MaxImagePixels and an interlaced one (whose rows come in seven passes).
bool ReadPngRows(const QByteArray& Bytes, const std::function<bool(QSize)>& Start,
                 const std::function<void(int Y, const QRgb* Row)>& Row);
