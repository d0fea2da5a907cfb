// Window-based filters on ARGB32 bitmaps: smoothing, mean, rank, dilate and erode, colour average, blurs, relief.
#pragma once

#include <QImage>

#include <cstdint>

enum TSmoothingFilterType : uint8_t {
    sftNone = 0,
    sftGaussian3x3 = 1,
    sftGaussian5x5 = 2,
    sftGaussian7x7 = 3,
    sftMedian3x3 = 4,
    sftMedian5x5 = 5,
    sftMedian7x7 = 6,
    sftMedian9x9 = 7,
    sftMean3x3 = 8,
    sftMean5x5 = 9,
    sftLowPass3x3 = 10,
    sftLowPass5x5 = 11,
    sftSharpen3x3 = 12,
};

enum TColorShiftType : uint8_t {
    cstNone = 0,
    cstShiftLeft = 1,
    cstShiftRight = 2,
};

// Routines returning a QImage make a new ARGB32 bitmap; the caller replaces its bitmap with it.
// Windows reaching past the picture's edges read copies of the edge pixels there, so every pixel is written.

// sftNone (and unknown kinds) return the source itself (same data, no copy).
QImage BmpSmooth(const QImage& source, TSmoothingFilterType kind);
// Writes every pixel; the window runs over the flattened pixel array, so it wraps into the neighbouring rows.
QImage BmpMeanFilter(const QImage& source, int size);
// Rank filter: takes the (size div 2)-th smallest of the window's pixels as signed 32-bit values.
QImage BmpMedianFilter(const QImage& source, int size);
QImage BmpDilateErode(const QImage& source, int size, bool erode, bool applyBlue, bool applyGreen, bool applyRed);
// Window sums divided by the size (not the pixel count), kept to 8 bits.
QImage BmpColorAverage(const QImage& source, int size, bool applyBlue, bool applyGreen, bool applyRed,
                       TColorShiftType shift);
// A copy of the source whose edge pixels are scaled by factor.
QImage BmpBooleanEdges(const QImage& source, double factor);
QImage BmpFuzzyBlur(const QImage& source, int size, double factor1, double factor2);

// In place.
void BmpSplitBlur(QImage& bitmap, int distance);
void BmpGaussianBlur(QImage& bitmap, int count);
// The alpha channel as BmpGaussianBlur leaves it, the colour channels as they were: a shape of one colour blurs
// only its coverage, at a fraction of the work.
void BmpGaussianBlurAlpha(QImage& bitmap, int count);
// How many pixels far BmpGaussianBlur with Count spreads a pixel.
int BmpGaussianBlurReach(int count);
void BmpEmboss(QImage& bitmap);
