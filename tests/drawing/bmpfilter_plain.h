// Plain per-pixel transcriptions of the window filters' rules, and a picture comparison that names the first
// pixel that differs and by how much.
#pragma once

#include "drawing/bitmapfilters/bmpconvolution.h"
#include "platform/vectorstate.h"
#include "tests/common/plain_pixel_loops.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace bmptest {

inline int ClampToByte(double v)
{
    return int(std::clamp(v, 0.0, 255.0));
}

// The sum of the kernel over the window, times factor, plus bias, rounded half to even; alpha is the pixel's own.
// Past the edges the window reads the nearest edge pixel.
inline QImage PlainConvolve(const QImage& source, const TDyn2DArray& kernel, float factor, float bias)
{
    const int half = (int(kernel.size()) - 1) / 2;
    QImage result = Flat(source.width(), source.height(), 0);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            double sum[3] = {0, 0, 0};
            for (int dy = -half; dy <= half; ++dy)
                for (int dx = -half; dx <= half; ++dx) {
                    const TPx p = PxAtEdge(source, x + dx, y + dy);
                    const double w = kernel[size_t(dy + half)][size_t(dx + half)];
                    sum[0] += p.B * w;
                    sum[1] += p.G * w;
                    sum[2] += p.R * w;
                }
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = ClampToByte(std::nearbyint(double(factor) * sum[i] + double(bias)));
            Set(result, x, y, Argb(Px(source, x, y).A, c[2], c[1], c[0]));
        }
    return result;
}

// The length of the two kernels' sums, rounded; alpha is the pixel's own.
inline QImage PlainGradient(const QImage& source, const TDyn2DArray& kernel1, const TDyn2DArray& kernel2)
{
    const int half = (int(kernel1.size()) - 1) / 2;
    QImage result = Flat(source.width(), source.height(), 0);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            double gx[3] = {0, 0, 0}, gy[3] = {0, 0, 0};
            for (int dy = -half; dy <= half; ++dy)
                for (int dx = -half; dx <= half; ++dx) {
                    const TPx p = PxAtEdge(source, x + dx, y + dy);
                    const int v[3] = {p.B, p.G, p.R};
                    for (int i = 0; i < 3; ++i) {
                        gx[i] += v[i] * double(kernel1[size_t(dy + half)][size_t(dx + half)]);
                        gy[i] += v[i] * double(kernel2[size_t(dy + half)][size_t(dx + half)]);
                    }
                }
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = ClampToByte(std::nearbyint(std::sqrt(gx[i] * gx[i] + gy[i] * gy[i])));
            Set(result, x, y, Argb(Px(source, x, y).A, c[2], c[1], c[0]));
        }
    return result;
}

// Every pixel grey: Round(0.3 R + 0.59 G + 0.11 B), alpha kept.
inline QImage PlainGrey(const QImage& source)
{
    return Make(source.width(), source.height(), [&](int x, int y) {
        const TPx p = Px(source, x, y);
        const int g = int(std::nearbyint(0.3 * p.R + 0.59 * p.G + 0.11 * p.B));
        return Argb(p.A, g, g, g);
    });
}

// The (size div 2 + 1)-th smallest of the window's pixels, taken as signed 32-bit values.
inline QImage PlainMedian(const QImage& source, int size)
{
    const int h = (size - 1) / 2;
    QImage result = Flat(source.width(), source.height(), 0);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            std::vector<int32_t> values;
            for (int dy = -h; dy <= h; ++dy)
                for (int dx = -h; dx <= h; ++dx)
                    values.push_back(int32_t(RawAtEdge(source, x + dx, y + dy)));
            std::sort(values.begin(), values.end());
            Set(result, x, y, uint32_t(values[size_t(h)]));
        }
    return result;
}

// The window's largest (dilate) or smallest (erode) byte per applied channel; the others and alpha kept.
inline QImage PlainMorphology(const QImage& source, int size, bool erode, const bool apply[3])
{
    const int h = (size - 1) / 2;
    QImage result = Flat(source.width(), source.height(), 0);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            int c[3] = {erode ? 255 : 0, erode ? 255 : 0, erode ? 255 : 0};
            for (int dy = -h; dy <= h; ++dy)
                for (int dx = -h; dx <= h; ++dx) {
                    const TPx p = PxAtEdge(source, x + dx, y + dy);
                    const int v[3] = {p.B, p.G, p.R};
                    for (int i = 0; i < 3; ++i)
                        c[i] = erode ? std::min(c[i], v[i]) : std::max(c[i], v[i]);
                }
            const TPx own = Px(source, x, y);
            const int keep[3] = {own.B, own.G, own.R};
            for (int i = 0; i < 3; ++i)
                if (!apply[i])
                    c[i] = keep[i];
            Set(result, x, y, Argb(own.A, c[2], c[1], c[0]));
        }
    return result;
}

// Both pictures of the same size, every pixel's four bytes equal; else the first pixel that differs (row by
// row), how far each byte is off and how many pixels differ.
inline testing::AssertionResult SamePicture(const QImage& got, const QImage& expected)
{
    if (got.size() != expected.size())
        return testing::AssertionFailure() << "size " << got.width() << "x" << got.height() << " instead of "
                                           << expected.width() << "x" << expected.height();
    if (got.format() != QImage::Format_ARGB32)
        return testing::AssertionFailure() << "format " << int(got.format()) << " instead of ARGB32";
    const QImage& a = got;
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Raw(a, x, y) != Raw(expected, x, y)) {
                if (differing++ == 0)
                    firstX = x, firstY = y;
            }
    if (differing == 0)
        return testing::AssertionSuccess();
    const TPx g = Px(a, firstX, firstY), e = Px(expected, firstX, firstY);
    char text[160];
    std::snprintf(text, sizeof text,
                  "first difference at (%d, %d): 0x%08X instead of 0x%08X (B %+d, G %+d, R %+d, A %+d); %d of %d "
                  "pixels differ",
                  firstX, firstY, Raw(a, firstX, firstY), Raw(expected, firstX, firstY), g.B - e.B, g.G - e.G,
                  g.R - e.R, g.A - e.A, differing, a.width() * a.height());
    return testing::AssertionFailure() << text;
}

using ::TPlainPixelLoops;

} // namespace bmptest
