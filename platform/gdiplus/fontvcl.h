// The class-library font of a canvas (name, size, height, style set, colour) and the GDI logical font record.
#pragma once

#include "platform/wintypes.h"

#include <QString>

#include <cmath>
#include <cstdint>

// Style set of a platform font: one byte, bit 0 bold, 1 italic, 2 underline, 3 strike-out.
using TFontStyles = uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

enum TFontPitch : int { fpDefault = 0, fpVariable = 1, fpFixed = 2 };

// GDI character sets, weights, precisions and pitches the font helpers use.
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t SYMBOL_CHARSET = 2;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr uint8_t OUT_DEFAULT_PRECIS = 0;
constexpr uint8_t OUT_TT_PRECIS = 4;
constexpr uint8_t CLIP_DEFAULT_PRECIS = 0;
constexpr uint8_t DEFAULT_QUALITY = 0;
constexpr uint8_t PROOF_QUALITY = 2;
constexpr uint8_t DEFAULT_PITCH = 0;
constexpr uint8_t FIXED_PITCH = 1;
constexpr uint8_t VARIABLE_PITCH = 2;

// A GDI logical font; FaceName holds at most 31 characters.
struct TLogFont {
    int Height = 0;
    int Width = 0;
    int Escapement = 0;
    int Orientation = 0;
    int Weight = 0;
    uint8_t Italic = 0;
    uint8_t Underline = 0;
    uint8_t StrikeOut = 0;
    uint8_t CharSet = 0;
    uint8_t OutPrecision = 0;
    uint8_t ClipPrecision = 0;
    uint8_t Quality = 0;
    uint8_t PitchAndFamily = 0;
    QString FaceName;
};

// A canvas font: Size in points and Height in pixels (negative: character height) follow each other
// through PixelsPerInch, as the class library keeps them.
class TFont {
public:
    QString Name = QStringLiteral("Default");
    TFontStyles Style = 0;
    TColor Color = clBlack;
    uint8_t Charset = DEFAULT_CHARSET;
    TFontPitch Pitch = fpDefault;
    int PixelsPerInch = 96;

    int Size() const { return FSize; }
    void SetSize(int points)
    {
        FSize = points;
        FHeight = -mulDiv(points, PixelsPerInch, 72);
    }
    int Height() const { return FHeight; }
    void SetHeight(int pixels)
    {
        FHeight = pixels;
        FSize = -mulDiv(pixels, 72, PixelsPerInch);
    }

private:
    // Windows MulDiv: the product over the divisor, rounded half away from zero.
    static int mulDiv(int a, int b, int c)
    {
        if (c == 0)
            return -1;
        const double q = double(a) * b / c;
        return int(q < 0 ? -std::floor(-q + 0.5) : std::floor(q + 0.5));
    }

    int FSize = 8;
    int FHeight = -11;
};
