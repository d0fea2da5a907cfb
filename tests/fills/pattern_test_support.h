// Helpers of the pattern tests: loading records, round trips, painting a pattern on a white picture.
#pragma once

#include "fills/patterns/patternbasic.h"
#include "fills/patterns/patternrepeat.h"

#include "drawing/mygraphics.h"
#include "foundation/filer.h"

#include "tests/fills/fills_test_support.h"

#include <QImage>

#include <cmath>
#include <ctime>
#include <vector>

namespace fillstest {

// Layout units are tenths of a millimetre; at 300 dpi one takes 300 / 254 pixels.
inline constexpr double PrintPixelsPerUnit = 300.0 / 254;

// The CPU time of the process so far, in seconds.
inline double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Hand-made Extended values of the record fixtures (Singles widened).
inline constexpr const char* Ext0 = "05 00000000000000000000";
inline constexpr const char* Ext1 = "05 0000000000000080 FF3F";
inline constexpr const char* Ext10 = "05 00000000000000A0 0240";
inline constexpr const char* Ext45 = "05 00000000000000B4 0440";
inline constexpr const char* Ext50 = "05 00000000000000C8 0440";
inline constexpr const char* Ext100 = "05 00000000000000C8 0540";
inline constexpr const char* ExtTenth = "05 0000000000CDCCCC FB3F"; // 0.1f
inline constexpr const char* False = "08";
inline constexpr const char* True = "09";

inline QByteArray hexJoin(std::initializer_list<const char*> parts)
{
    QByteArray text;
    for (const char* part : parts)
        text += QByteArray(part) + ' ';
    return QByteArray::fromHex(text.replace(' ', ""));
}

// The element centres a repeat lays in the rectangle; Laid tells whether it laid them all.
inline std::vector<TGPPointF> centres(const TPatternRepeat& pattern, const TGPRectF& rect, bool* laid = nullptr)
{
    std::vector<TGPPointF> result;
    const bool ok = pattern.ForEachElement(rect, [&](const TGPPointF& c) { result.push_back(c); });
    if (laid)
        *laid = ok;
    return result;
}

// A pattern read from bytes; AllRead tells whether every byte was consumed.
inline TPatternPtr loadPattern(const QByteArray& bytes, bool* AllRead = nullptr)
{
    TPatternPtr pattern(EmptyPattern());
    const bool all = readAll(bytes, [&](TReader& r) { pattern = TPatternBasic::Load(r); });
    if (AllRead)
        *AllRead = all;
    return pattern;
}

// Write, read back, write again: the same bytes, all of them consumed.
inline ::testing::AssertionResult roundTrips(const TPatternBasic& pattern)
{
    const QByteArray first = bytesOf(pattern);
    bool all = false;
    const TPatternPtr back = loadPattern(first, &all);
    if (!all)
        return ::testing::AssertionFailure() << "bytes left after reading";
    if (back->PatternType() != pattern.PatternType())
        return ::testing::AssertionFailure() << "type " << back->PatternType();
    const QByteArray second = bytesOf(*back);
    if (second != first)
        return ::testing::AssertionFailure() << first.toHex().constData() << "\n!=\n" << second.toHex().constData();
    const QByteArray cloned = bytesOf(*pattern.Clone());
    if (cloned != first)
        return ::testing::AssertionFailure() << "clone differs: " << cloned.toHex().constData();
    return ::testing::AssertionSuccess();
}

// The pattern's plain draw on a white picture in pixel units, one pixel per world unit.
inline QImage paintPattern(TPatternBasic& pattern, int width, int height, const TGPRectF* area = nullptr)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        TMyGraphics g(&image, false, true);
        const TGPRectF rect = area ? *area : TGPRectF(0, 0, float(width), float(height));
        g.SetClip(rect);
        pattern.Draw(&g, rect);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The pattern painted over Area (units) on a white picture at Scale pixels per unit, moved by Shift pixels, and the
// CPU time it took.
inline QImage paintedAt(TPatternBasic& pattern, const TGPRectF& area, double scale, double* seconds = nullptr,
                        QPointF shift = {})
{
    QImage image(int(std::ceil(area.Width * scale)), int(std::ceil(area.Height * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const double start = cpuSeconds();
    {
        TMyGraphics g(&image, false, true);
        g.TranslateTransform(float(shift.x()), float(shift.y()));
        g.ScaleTransform(float(scale), float(scale));
        g.TranslateTransform(-area.X, -area.Y);
        g.SetClip(area);
        pattern.Draw(&g, area);
    }
    if (seconds)
        *seconds = cpuSeconds() - start;
    return image.convertToFormat(QImage::Format_ARGB32);
}

inline TARGB pixelAt(const QImage& image, int x, int y)
{
    return TARGB(image.pixel(x, y));
}

// Half-transparent Colour over white.
inline TARGB overWhite(TARGB color)
{
    const int a = ARGBAlpha(color);
    auto mix = [a](int c) { return uint8_t((c * a + 255 * (255 - a)) / 255); };
    return MakeARGB(255, mix(ARGBRed(color)), mix(ARGBGreen(color)), mix(ARGBBlue(color)));
}

} // namespace fillstest
