// Small synthetic ARGB32 pictures and pixel probes for the bitmap filter tests.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>

namespace bmptest {

// A pixel as the filters see it: blue, green, red, alpha.
struct TPx {
    int B = 0, G = 0, R = 0, A = 0;
    friend bool operator==(const TPx&, const TPx&) = default;
};

inline uint32_t Argb(int a, int r, int g, int b)
{
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

inline QImage Flat(int w, int h, uint32_t argb)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(argb);
    return image;
}

// Pixel colour from a function of (x, y).
inline QImage Make(int w, int h, const std::function<uint32_t(int, int)>& colourAt)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(image.scanLine(y))[x] = colourAt(x, y);
    return image;
}

// Deterministic noise picture (own small generator, so the program-wide one is not touched).
inline QImage Noise(int w, int h, uint32_t seed, bool randomAlpha = false)
{
    uint32_t state = seed;
    return Make(w, h, [&](int, int) {
        state = state * 1664525u + 1013904223u;
        const uint32_t v = state >> 8;
        return randomAlpha ? (state & 0xFF000000u) | (v & 0xFFFFFF) : 0xFF000000u | (v & 0xFFFFFF);
    });
}

inline uint32_t Raw(const QImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

inline TPx Px(const QImage& image, int x, int y)
{
    const uint32_t v = Raw(image, x, y);
    return {int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)};
}

// Past the picture's edges, the nearest edge pixel: how the window filters read beyond them.
inline uint32_t RawAtEdge(const QImage& image, int x, int y)
{
    return Raw(image, std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
}

inline TPx PxAtEdge(const QImage& image, int x, int y)
{
    return Px(image, std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
}

inline void Set(QImage& image, int x, int y, uint32_t argb)
{
    reinterpret_cast<uint32_t*>(image.scanLine(y))[x] = argb;
}

inline bool SamePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Raw(a, x, y) != Raw(b, x, y))
                return false;
    return true;
}

} // namespace bmptest

inline std::ostream& operator<<(std::ostream& os, const bmptest::TPx& p)
{
    return os << "(B" << p.B << " G" << p.G << " R" << p.R << " A" << p.A << ")";
}
