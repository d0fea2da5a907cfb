// Edge masks, edge tracing and the artistic effects: cartoon, abstract colours, oil painting, stained glass.
#pragma once

#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "platform/wintypes.h"

#include <QImage>

#include <cstdint>

enum TEdgeTracingType : uint8_t {
    ettBlack = 0,
    ettWhite = 1,
    ettHalfIntensity = 2,
    ettDoubleIntensity = 3,
    ettColorInversion = 4,
};

enum TDistanceFormulaType : uint8_t {
    dftEuclidean = 0,
    dftManhattan = 1,
    dftChebyshev = 2,
};

// Every routine returns a new ARGB32 bitmap; the caller replaces its bitmap with it (or keeps both
// for the mask and the traced copy).

// White (blue byte 255) where a pixel is an edge, else black, with the pixel's alpha. Past the picture's edges the
// tests read copies of the edge pixels, as the window filters do.
QImage BmpGradientEdgeMask(const QImage& source, uint8_t threshold);
// A copy whose interior edge pixels take the colour (alpha kept).
QImage BmpTraceEdges(const QImage& source, uint8_t threshold, TARGB color);
QImage BmpCartoon(const QImage& source, uint8_t threshold, TSmoothingFilterType smoothing);
QImage BmpAbstractColors(const QImage& source, int size, uint8_t threshold, bool applyBlue, bool applyGreen,
                         bool applyRed, TEdgeTracingType edgeType, TColorShiftType shift);
QImage BmpOilPainting(const QImage& source, int levels, int size);
QImage BmpOilPaintingWithEdges(const QImage& source, int levels, int size, uint8_t threshold);
QImage BmpOilPaintingEffect(const QImage& source, bool withEdges, int levels, int size, uint8_t threshold);
QImage BmpStainedGlass(const QImage& source, int blockSize, double blockFactor, TDistanceFormulaType distance,
                       bool highlightEdges, uint8_t edgeThreshold, TARGB edgeColor);

int EuclideanDistance(int x1, int y1, int x2, int y2);
int ManhattanDistance(int x1, int y1, int x2, int y2);
int ChebyshevDistance(int x1, int y1, int x2, int y2);
