// Window filters up to the picture's edges: the frame their interior loops leave, written as the blurs take edges.
#pragma once

#include "drawing/bitmapfilters/bmppixels.h"

#include <QImage>

#include <functional>

namespace BmpPixels {

// Writes into Result (a new bitmap of Source's size) every pixel with a whole window of Reach pixels about it.
using TWindowInterior = std::function<void(const QImage& source, QImage& result)>;
// The same for routines that read their source a straight row at a time.
using TRowsInterior = std::function<void(TStraightRows& source, QImage& result)>;

// Runs Interior on Source, then writes the frame of Reach pixels it leaves as though the picture went on past its
// edges with copies of its edge pixels: Interior runs again on the strips along the edges, each widened so, and
// the middles of its answers go into the frame. A picture too small for strips is widened whole.
void RunToTheEdges(const QImage& source, QImage& result, int reach, const TWindowInterior& interior);
void RunToTheEdges(TStraightRows& source, QImage& result, int reach, const TRowsInterior& interior);

} // namespace BmpPixels
