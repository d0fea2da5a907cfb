// Displacement effects on ARGB32 bitmaps: ripples, the triangle smear, mosaic and random distortion.
#pragma once

#include <QImage>

// In place: pixels move down along each column by an offset that follows the ripple's wave.
void BmpRippleRandom(QImage& bitmap, int amount);
void BmpRippleTooth(QImage& bitmap, int amount);
void BmpRippleTri(QImage& bitmap, int amount);
// In place: each row repeats sampled pixels over runs that follow two triangle waves.
void BmpTriangle(QImage& bitmap, int amount);
// In place: size x size blocks take the colour of their top-left pixel; sizes below 2 change nothing.
void BmpMosaik(QImage& bitmap, int size);
// Returns a new bitmap (scattered, then rank-filtered); the caller replaces its bitmap with it.
QImage BmpDistortion(const QImage& source, int amount);
