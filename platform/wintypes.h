// Win32 value types: points, rectangles with exclusive right/bottom edges, colour encodings.
#pragma once

#include <QPoint>
#include <QRect>

#include <cmath>
#include <cstdint>

// Round half to even, as the print system's sizes are rounded.
inline int RoundHalfEven(double Value)
{
    return int(std::nearbyint(Value));
}

// Windows colour value: 0x00BBGGRR, red in the lowest byte; a set top bit names a system colour.
using TColor = uint32_t;
// GDI+ colour: 0xAARRGGBB.
using TARGB = uint32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
    QPoint toQPoint() const { return QPoint(X, Y); }
};

// Windows rectangle: Right and Bottom lie outside the rectangle.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;

    // QRect's right() and bottom() are inclusive; these two are the only crossings.
    QRect toQRect() const { return QRect(Left, Top, Width(), Height()); }
    static TRect fromQRect(const QRect& r) { return TRect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
};

constexpr TRect Rect(int left, int top, int right, int bottom)
{
    return TRect{left, top, right, bottom};
}
