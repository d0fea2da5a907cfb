// Conversions between the Windows colour value (0x00BBGGRR) and the GDI+ ARGB colour (0xAARRGGBB).
#pragma once

#include "platform/wintypes.h"

#include <QColor>

// The program's marker of a transparent colour in old layouts.
constexpr TColor clTransparentMarker = 0x10FFFFFF;

// System colours of the classic button look and two plain colours the controls use.
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowFrame = 0x80000006;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clGrayText = 0x80000011;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clTeal = 0x808000;

// Resolves a system colour (top bit set, index in the low byte) to its RGB value; other values pass.
TColor ColorToRGB(TColor color);

// Opaque ARGB of a Windows colour; the transparent markers, clNone and clDefault give 0.
TARGB ColorToARGB(TColor color);
// Keeps red, green and blue, drops alpha.
TColor ARGBToColor(TARGB argb);

constexpr TARGB MakeARGB(int a, int r, int g, int b)
{
    return (TARGB(a & 0xFF) << 24) | (TARGB(r & 0xFF) << 16) | (TARGB(g & 0xFF) << 8) | TARGB(b & 0xFF);
}
constexpr TARGB MakeRGB(int r, int g, int b)
{
    return MakeARGB(0xFF, r, g, b);
}
// The alpha with the red, green and blue bytes of a Windows colour, taken as they stand (no system colours).
constexpr TARGB MakeColor(uint8_t alpha, TColor color)
{
    return MakeARGB(alpha, int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
constexpr int ARGBAlpha(TARGB c)
{
    return int(c >> 24);
}
constexpr int ARGBRed(TARGB c)
{
    return int((c >> 16) & 0xFF);
}
constexpr int ARGBGreen(TARGB c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int ARGBBlue(TARGB c)
{
    return int(c & 0xFF);
}

inline QColor ARGBToQColor(TARGB c)
{
    return QColor::fromRgba(c);
}
inline TARGB QColorToARGB(const QColor& c)
{
    return c.rgba();
}
// The Windows colour (system colours resolved) as an opaque QColor; the markers give transparent.
inline QColor ColorToQColor(TColor c)
{
    return ARGBToQColor(ColorToARGB(c));
}
