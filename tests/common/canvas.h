// Pixel tests on the GDI+ layer: the plain colours, a white canvas in pixel units, colour comparison.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <cstdlib>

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

// Colours that agree channel by channel within a tolerance; a test file sets its usual tolerance once:
// const fwktest::NearColor near{6};
struct NearColor {
    int tolerance;

    ::testing::AssertionResult operator()(TARGB actual, TARGB expected) const
    {
        return (*this)(actual, expected, tolerance);
    }
    ::testing::AssertionResult operator()(TARGB actual, TARGB expected, int tol) const
    {
        if (std::abs(ARGBRed(actual) - ARGBRed(expected)) <= tol
            && std::abs(ARGBGreen(actual) - ARGBGreen(expected)) <= tol
            && std::abs(ARGBBlue(actual) - ARGBBlue(expected)) <= tol
            && std::abs(ARGBAlpha(actual) - ARGBAlpha(expected)) <= tol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
};

// A white bitmap with its graphics in pixel units; text is drawn anti-aliased.
struct Canvas {
    explicit Canvas(int width = 100, int height = 100)
        : bitmap(width, height)
        , g(&bitmap)
    {
        g.SetPageUnit(UnitPixel);
        g.SetTextRenderingHint(TextRenderingHintAntiAlias);
        g.Clear(White);
    }

    TARGB at(int x, int y) { return pixel(bitmap, x, y); }

    // The ink box: the pixels clearly darker than the white ground.
    QRect ink()
    {
        g.endPainting();
        const QImage img = bitmap.toStraightImage();
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    TGPBitmap bitmap;
    TGPGraphics g;
};

} // namespace fwktest
