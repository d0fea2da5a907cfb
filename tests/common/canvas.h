// Pixel tests: the plain colours, colour distances, and one canvas to paint on and read back (pixels, ink, PNG).
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include "tests/common/test_support.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace fwktest {

constexpr TARGB White = 0xFFFFFFFF;
constexpr TARGB Black = 0xFF000000;
constexpr TARGB Red = 0xFFFF0000;
constexpr TARGB Green = 0xFF00FF00;
constexpr TARGB Blue = 0xFF0000FF;

inline TARGB pixel(TGPBitmap& bitmap, int x, int y)
{
    TARGB c = 0;
    bitmap.GetPixel(x, y, c);
    return c;
}

// The largest difference of one colour channel; alpha counts only when asked.
inline int channelDistance(QRgb a, QRgb b, bool withAlpha = false)
{
    const int rgb =
        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    return withAlpha ? std::max(rgb, std::abs(qAlpha(a) - qAlpha(b))) : rgb;
}

// Red, green and blue each within the tolerance (alpha not compared).
inline bool nearRgb(QRgb a, QRgb b, int tolerance)
{
    return channelDistance(a, b) <= tolerance;
}

// The largest channel difference of two pictures of one size, leaving out the given pixels.
inline int largestDifference(const QImage& a, const QImage& b, const QRect& leftOut = QRect())
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!leftOut.contains(x, y))
                largest = std::max(largest, channelDistance(a.pixel(x, y), b.pixel(x, y)));
    return largest;
}

// The box of the pixels within Area (a null rectangle: the whole picture) that match; empty when none does.
inline QRect matchBox(const QImage& image, const std::function<bool(QRgb)>& match, QRect area = QRect())
{
    area = (area.isNull() ? image.rect() : area).intersected(image.rect());
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Colours that agree channel by channel, alpha included, within a tolerance; a test file sets its usual tolerance
// once: const fwktest::NearColor near{6};
struct NearColor {
    int tolerance;

    ::testing::AssertionResult operator()(TARGB actual, TARGB expected) const
    {
        return (*this)(actual, expected, tolerance);
    }
    ::testing::AssertionResult operator()(TARGB actual, TARGB expected, int tol) const
    {
        if (channelDistance(actual, expected, true) <= tol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
};

// How a canvas starts: the ground it is cleared to (none: transparent), the hints, the bitmap's format and
// resolution. The page unit is always the pixel.
struct CanvasSetup {
    bool cleared = true;
    TARGB ground = White;
    bool textAntiAlias = true;
    bool smooth = false;
    TPixelFormat format = PixelFormat32bppARGB;
    float dpi = 0; // 0: the bitmap's own
};

// As a window's picture is painted: premultiplied pixels at the screen's resolution, text and lines smoothed.
inline CanvasSetup screenSetup()
{
    return {.smooth = true, .format = PixelFormat32bppPARGB, .dpi = float(ScreenPixelsPerInch())};
}

// The bitmap is made (and its resolution set) before the graphics that reads it.
struct CanvasBitmap {
    CanvasBitmap(int width, int height, const CanvasSetup& setup) : bitmap(width, height, setup.format)
    {
        if (setup.dpi > 0)
            bitmap.SetResolution(setup.dpi, setup.dpi);
    }
    TGPBitmap bitmap;
};

// A bitmap with its graphics: TGPGraphics for the platform's own tests, TMyGraphics above it.
template <typename Graphics>
struct CanvasOf : CanvasBitmap {
    explicit CanvasOf(int width = 100, int height = 100, const CanvasSetup& setup = {})
        : CanvasBitmap(width, height, setup), g(&bitmap)
    {
        g.SetPageUnit(UnitPixel);
        if (setup.textAntiAlias)
            g.SetTextRenderingHint(TextRenderingHintAntiAlias);
        if (setup.smooth)
            g.SetSmoothingMode(SmoothingModeAntiAlias);
        if (setup.cleared)
            g.Clear(setup.ground);
    }

    // Ends painting; the straight-alpha pixels.
    QImage image()
    {
        g.endPainting();
        return bitmap.toStraightImage();
    }
    TARGB at(int x, int y) { return pixel(bitmap, x, y); }
    int alpha(int x, int y) { return ARGBAlpha(at(x, y)); }

    // The ink box: pixels darker than the given grey, optionally within a region of the picture.
    QRect ink(QRect within = QRect(), int darkerThan = 128)
    {
        return matchBox(
            image(), [darkerThan](QRgb c) { return qGray(c) < darkerThan; }, within);
    }
    // Whether one pixel is ink (lightness under half).
    bool inked(int x, int y) { return image().pixelColor(x, y).lightness() < 128; }
    // How many pixels are not white.
    int inkCount()
    {
        const QImage img = image();
        int count = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                count += img.pixelColor(x, y) != QColor(Qt::white);
        return count;
    }

    bool save(const QString& fileName) { return savePng(image(), fileName); }

    Graphics g;
};

using Canvas = CanvasOf<TGPGraphics>;

} // namespace fwktest
