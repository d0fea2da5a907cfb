// Measuring printed pages: where the shapes of a few known fill colours lie on a rasterised page, in millimetres and
// to a fraction of a pixel (edges count by how much of a pixel the colour covers).
#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QRgb>

#include <vector>

namespace printmeasure {

// One patch of a colour: its rectangle in millimetres from the page's top left and its pixel count.
struct TPatch {
    QRgb Colour = 0;
    QRectF Mm;
    int Pixels = 0;
};

// How much of the pixel a fill of Colour on white covers (0 to 1), or -1 when the pixel is not of that hue.
double Coverage(QRgb Pixel, QRgb Colour);
// The patches of each colour (pixels at least half covered, touching each other) on a page of Dpi pixels per
// inch; each patch's width is its middle row's coverage, its height its middle column's, its place the centre of
// its coverage. Patches of fewer than MinPixels pixels are left out.
std::vector<TPatch> Patches(const QImage& Page, const std::vector<QRgb>& Colours, int Dpi, int MinPixels = 4);
// The largest difference of any pixel within a patch (away from its edges by Inset pixels) from the fill colour, in
// any channel: stripes across a fill show here.
int FillDeviation(const QImage& Page, const TPatch& Patch, int Dpi, int Inset = 2);
// Whether a pixel near the point (millimetres) holds grey ink, as a hairline leaves it: Radius pixels around it.
bool DarkNear(const QImage& Page, double XMm, double YMm, int Dpi, int Radius = 1);
// Where the fill of Colour around the pixel From ends, walking along its row (AlongRow) or column in Direction (1
// or -1): the edge's place in pixels from the picture's left or top, to a fraction of a pixel. What lies beyond
// may be white paper or another colour: each pixel of the blurred seam counts by how much of it is Colour.
double EdgeOf(const QImage& Page, QPoint From, bool AlongRow, int Direction, QRgb Colour);
// The middles (in pixels, to a fraction) of the grey or black hairlines crossing a piece of a row (AlongRow: the
// row At from From to To) or of a column, each weighed by its ink.
std::vector<double> Hairlines(const QImage& Page, int At, int From, int To, bool AlongRow);
// The squares of Block × Block pixels of Area (from its top left) whose mean colours in A and B differ by more than
// Tolerance in a channel: where two renderings of the same page at the same resolution show something else. The
// means forgive what only the renderer changes: antialiasing, JPEG's blurred colours, an edge a pixel apart.
int BlocksApart(const QImage& A, const QImage& B, const QRect& Area, int Block = 8, int Tolerance = 32);

} // namespace printmeasure
