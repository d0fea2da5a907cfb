// Measuring printed pages: patches of known fill colours, their size and place to a fraction of a pixel.
#include "tests/app/print_measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace printmeasure {

// Projects the pixel onto the line from white to Colour: 0 is white, 1 the full colour, -1 a pixel
// that isn't a mix of the two. For pure red, (255, 128, 128) gives 127 / 255, about 0.5. Pure blue
// also projects to 0.5 but lies 255 off the line in one channel, so it gives -1.
double Coverage(QRgb Pixel, QRgb Colour)
{
    // The pixel as white moved some way towards the colour: t along that way, and how far off it the pixel lies.
    const double d[3] = {255.0 - qRed(Colour), 255.0 - qGreen(Colour), 255.0 - qBlue(Colour)};
    const double p[3] = {255.0 - qRed(Pixel), 255.0 - qGreen(Pixel), 255.0 - qBlue(Pixel)};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // White as the colour leaves no line to project on, and the division below would be by zero.
    if (dd <= 0)
        return -1;
    const double t = std::clamp((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / dd, 0.0, 1.0);
    double off = 0;
    for (int c = 0; c < 3; ++c)
        off = std::max(off, std::abs(p[c] - t * d[c]));
    return off <= 48 ? t : -1;
}

// For each colour, builds a map of coverage, flood-fills the connected areas in it and measures
// each one. The result follows the order of Colours, then the order in which a scan by rows meets
// the patches. Page must have 32 bits a pixel, as its rows are read as QRgb.
std::vector<TPatch> Patches(const QImage& Page, const std::vector<QRgb>& Colours, int Dpi, int MinPixels)
{
    std::vector<TPatch> patches;
    const int w = Page.width(), h = Page.height();
    const double mmPerPixel = 25.4 / Dpi;
    std::vector<double> cover(size_t(w) * h);
    std::vector<uint8_t> seen(size_t(w) * h);
    std::vector<int> stack;
    for (QRgb colour : Colours) {
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(Page.constScanLine(y));
            for (int x = 0; x < w; ++x)
                cover[size_t(y) * w + x] = std::max(0.0, Coverage(row[x], colour));
        }
        std::fill(seen.begin(), seen.end(), 0);
        for (int start = 0; start < w * h; ++start) {
            // A pixel belongs to a patch from half coverage on; fainter edge pixels come in only
            // when the patch is measured.
            if (seen[size_t(start)] || cover[size_t(start)] < 0.5)
                continue;
            int left = w, top = h, right = -1, bottom = -1, count = 0;
            stack.assign(1, start);
            // Marked when pushed, not when popped, so a pixel reached from several neighbours is
            // stacked and counted once.
            seen[size_t(start)] = 1;
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                const int x = i % w, y = i / w;
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                        continue;
                    const int j = n[1] * w + n[0];
                    if (!seen[size_t(j)] && cover[size_t(j)] >= 0.5) {
                        seen[size_t(j)] = 1;
                        stack.push_back(j);
                    }
                }
            }
            // Specks are dropped, but their pixels stay marked and start no further fill.
            if (count < MinPixels)
                continue;
            // The partly covered pixels around the patch count too.
            const int x0 = std::max(0, left - 2), x1 = std::min(w - 1, right + 2);
            // Everything of this colour inside the widened box enters the sums, so patches of one
            // colour need a gap of more than two pixels between them.
            const int y0 = std::max(0, top - 2), y1 = std::min(h - 1, bottom + 2);
            double sum = 0, sx = 0, sy = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const double c = cover[size_t(y) * w + x];
                    sum += c;
                    sx += c * (x + 0.5);
                    sy += c * (y + 0.5);
                }
            // Width and height are sums of coverage along the middle row and column, which suits
            // solid upright rectangles. A row of 0.25, 1, 1, 1, 0.5 is 3.75 pixels wide, or 0.375
            // mm at 254 dpi.
            const int midRow = (top + bottom) / 2, midColumn = (left + right) / 2;
            double width = 0, height = 0;
            for (int x = x0; x <= x1; ++x)
                width += cover[size_t(midRow) * w + x];
            for (int y = y0; y <= y1; ++y)
                height += cover[size_t(y) * w + midColumn];
            // The centre is weighted by coverage, with pixel centres at +0.5, and the rectangle is
            // laid around it. The sum can't be zero, as the starting pixel alone adds at least
            // 0.5.
            const double cx = sx / sum, cy = sy / sum;
            patches.push_back(TPatch{colour,
                                     QRectF((cx - width / 2) * mmPerPixel, (cy - height / 2) * mmPerPixel,
                                            width * mmPerPixel, height * mmPerPixel),
                                     count});
        }
    }
    return patches;
}

// Averages each row of the patch and returns the largest distance of such a mean from the fill
// colour in any channel. One pixel 30 levels off in a row of 100 rounds to 0, while a whole row 30
// off gives 30. With no pixels left after the inset the result is 0.
int FillDeviation(const QImage& Page, const TPatch& Patch, int Dpi, int Inset)
{
    const double pixelsPerMm = Dpi / 25.4;
    // Rounds inwards, then goes in by Inset. At 254 dpi with an inset of 2, a left edge at 10.05
    // mm is pixel 100.5, so reading starts at 103. The right and bottom bounds are exclusive.
    const int x0 = int(std::ceil(Patch.Mm.left() * pixelsPerMm)) + Inset;
    const int x1 = int(std::floor(Patch.Mm.right() * pixelsPerMm)) - Inset;
    const int y0 = int(std::ceil(Patch.Mm.top() * pixelsPerMm)) + Inset;
    const int y1 = int(std::floor(Patch.Mm.bottom() * pixelsPerMm)) - Inset;
    int worst = 0;
    for (int y = std::max(0, y0); y < std::min(Page.height(), y1); ++y) {
        double sum[3] = {0, 0, 0};
        int n = 0;
        const auto* row = reinterpret_cast<const QRgb*>(Page.constScanLine(y));
        for (int x = std::max(0, x0); x < std::min(Page.width(), x1); ++x, ++n) {
            sum[0] += qRed(row[x]);
            sum[1] += qGreen(row[x]);
            sum[2] += qBlue(row[x]);
        }
        if (n == 0)
            continue;
        const int fill[3] = {qRed(Patch.Colour), qGreen(Patch.Colour), qBlue(Patch.Colour)};
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, int(std::lround(std::abs(sum[c] / n - fill[c]))));
    }
    return worst;
}

// Searches a square of 2 * Radius + 1 pixels a side, leaving out what falls off the page. Darkness
// is judged by grey value, so colours count as well: pure yellow has a grey of 215 and passes.
bool DarkNear(const QImage& Page, double XMm, double YMm, int Dpi, int Radius)
{
    const int cx = int(std::floor(XMm * Dpi / 25.4)), cy = int(std::floor(YMm * Dpi / 25.4));
    for (int y = cy - Radius; y <= cy + Radius; ++y)
        for (int x = cx - Radius; x <= cx + Radius; ++x)
            if (x >= 0 && y >= 0 && x < Page.width() && y < Page.height() && qGray(Page.pixel(x, y)) < 230)
                return true;
    return false;
}

// Finds where the colour ends along a row or column, to a fraction of a pixel, with pixel k
// covering k to k + 1. Direction must be 1 or -1, and From should lie in the colour, as the walk
// tests only the pixels after it.
double EdgeOf(const QImage& Page, QPoint From, bool AlongRow, int Direction, QRgb Colour)
{
    const int length = AlongRow ? Page.width() : Page.height();
    const auto at = [&](int i) { return AlongRow ? Page.pixel(i, From.y()) : Page.pixel(From.x(), i); };
    const auto isColour = [&](QRgb P) {
        return std::abs(qRed(P) - qRed(Colour)) <= 40 && std::abs(qGreen(P) - qGreen(Colour)) <= 40
               && std::abs(qBlue(P) - qBlue(Colour)) <= 40;
    };
    int i = AlongRow ? From.x() : From.y();
    while (i + Direction >= 0 && i + Direction < length && isColour(at(i + Direction)))
        i += Direction;
    // The colour runs to the picture's edge.
    if (i + Direction < 0 || i + Direction >= length)
        return Direction > 0 ? length : 0;
    // i is the last pixel of the colour; the seam is a few pixels on, and what lies beyond it a little further.
    const int seamFrom = i - 2 * Direction, seamTo = i + 3 * Direction;
    // Sampled five pixels past the last match, beyond the six pixels of the seam, so that blended
    // pixels don't pass for the background.
    const int beyondAt = std::clamp(i + 5 * Direction, 0, length - 1);
    const QRgb beyond = at(beyondAt);
    const double d[3] = {double(qRed(Colour)) - qRed(beyond), double(qGreen(Colour)) - qGreen(beyond),
                         double(qBlue(Colour)) - qBlue(beyond)};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double covered = 0;
    for (int k = seamFrom; Direction > 0 ? k <= seamTo : k >= seamTo; k += Direction) {
        const QRgb p = at(std::clamp(k, 0, length - 1));
        const double t = dd > 0 ? ((qRed(p) - qRed(beyond)) * d[0] + (qGreen(p) - qGreen(beyond)) * d[1]
                                   + (qBlue(p) - qBlue(beyond)) * d[2])
                                      / dd
                                : 1;
        // With Direction 1 and i = 100 the seam is 98 to 103. Three full pixels and 0.4 of pixel
        // 101 make 3.4, so the edge is at 101.4. With Direction -1 the same coverage counts down
        // from 103 and gives 99.6.
        covered += std::clamp(t, 0.0, 1.0);
    }
    // The seam's pixels from its near side: as many of them as are covered lie on the colour's side of the edge.
    return Direction > 0 ? seamFrom + covered : seamFrom + 1 - covered;
}

// Returns the centre of each run of grey or black pixels along row or column At, in ascending
// order, weighted by darkness. From and To are both inclusive and are cut to the page; At outside
// it gives an empty list.
std::vector<double> Hairlines(const QImage& Page, int At, int From, int To, bool AlongRow)
{
    std::vector<double> lines;
    const int length = AlongRow ? Page.width() : Page.height();
    const int across = AlongRow ? Page.height() : Page.width();
    if (At < 0 || At >= across)
        return lines;
    double sum = 0, weighted = 0;
    // Goes one step past the end, where the pixel is taken as white, so a line touching the end of
    // the range is still closed and reported.
    for (int i = std::max(0, From); i <= std::min(To, length - 1) + 1; ++i) {
        const QRgb p = i <= std::min(To, length - 1) ? (AlongRow ? Page.pixel(i, At) : Page.pixel(At, i)) : 0xFFFFFFFF;
        // Coloured pixels carry no ink here and end a run just as white does.
        const bool grey = std::abs(qRed(p) - qGreen(p)) < 24 && std::abs(qGreen(p) - qBlue(p)) < 24;
        const double ink = grey ? std::max(0, 250 - qGray(p)) : 0;
        if (ink > 0) {
            sum += ink;
            // Grey 150 at pixel 10 and grey 200 at pixel 11 weigh 100 and 50, which puts the line
            // at 10.83.
            weighted += ink * (i + 0.5);
        } else if (sum > 0) {
            lines.push_back(weighted / sum);
            sum = weighted = 0;
        }
    }
    return lines;
}

// Counts the blocks whose mean colours differ between the pictures. The area is cut to both
// pictures and only whole blocks are compared: 25 pixels at a Block of 10 give two blocks, and the
// last 5 are left out. Block must be positive.
int BlocksApart(const QImage& A, const QImage& B, const QRect& Area, int Block, int Tolerance)
{
    const QRect area = Area & A.rect() & B.rect();
    const auto mean = [Block](const QImage& Image, int X, int Y) {
        long sum[3] = {0, 0, 0};
        for (int y = Y; y < Y + Block; ++y)
            for (int x = X; x < X + Block; ++x) {
                const QRgb p = Image.pixel(x, y);
                sum[0] += qRed(p);
                sum[1] += qGreen(p);
                sum[2] += qBlue(p);
            }
        const long n = long(Block) * Block;
        return std::array<long, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
    };
    int apart = 0;
    for (int y = area.top(); y + Block - 1 <= area.bottom(); y += Block)
        for (int x = area.left(); x + Block - 1 <= area.right(); x += Block) {
            const auto a = mean(A, x, y), b = mean(B, x, y);
            bool differs = false;
            // A block counts once however many channels differ, and a difference of exactly
            // Tolerance still passes.
            for (int c = 0; c < 3; ++c)
                differs = differs || std::abs(a[c] - b[c]) > Tolerance;
            apart += differs ? 1 : 0;
        }
    return apart;
}

} // namespace printmeasure
