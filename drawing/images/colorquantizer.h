// Palette pictures from true-colour ones: median-cut palette and Floyd–Steinberg error diffusion.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

struct TQuantizedPicture {
    std::vector<QRgb> palette;    // opaque colours, at most the number asked for
    std::vector<uint8_t> indices; // one palette index per pixel, rows from the top
};

// Reduces the pixels whose alpha is at least MinAlpha to at most MaxColours (1..256) colours; the other
// pixels get index 0 and neither take part in the palette nor pass on their error.
TQuantizedPicture QuantizeColors(const QImage& image, int maxColours, int minAlpha);
