// Whole-bitmap pixel operations on 32-bit ARGB pictures (bytes B, G, R, A).
#pragma once

#include <QImage>
#include <QRect>

#include <vector>

// The tiles ApplyAlphaMask works in: the whole picture up to 10 MiB of mask pixels, else tiles
// that keep each pair of buffers near that size.
std::vector<QRect> AlphaMaskTiles(int width, int height);

// Bitmap's alpha := min(its alpha, the mask's red byte) for every pixel both pictures have.
void ApplyAlphaMask(const QImage& mask, QImage& bitmap);
// For every pixel of dest with alpha above 0: blue, green and red from source; alpha stays.
void CopyColorsToOpaquePixels(const QImage& source, QImage& dest);
// Pixels whose red, green and blue each lie within low..high (ends included) get alpha 0;
// the alpha of low and high plays no part. False when there is no picture.
bool MakeColorRangeTransparent(QImage& bitmap, QRgb low, QRgb high);
// As MakeColorRangeTransparent; besides, a pixel beside a keyed one that is a blend of the key colour and a
// neighbour's colour (the anti-aliased edge of a shape drawn on the key colour) takes the neighbour's colour, as
// opaque as the neighbour's share in it, so that no fringe of the key colour stays around the shape.
bool KeyOutColorRange(QImage& bitmap, QRgb low, QRgb high, QRgb key);
// A width x height picture, transparent white, with the image fitted and centred into it.
QImage CreateFittedBitmap(const QImage& image, int width, int height);
