// Per-pixel tone effects on 32-bit ARGB bitmaps.
#include "drawing/bitmapfilters/bmptone.h"

#include "drawing/bitmapfilters/bmppixels.h"
#include "foundation/random.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>

using namespace BmpPixels;

namespace {

// Runs fn(pixel) over every pixel, rows from the top, left to right.
template <typename Fn>
void ForEachPixel(TInPlaceRows& rows, Fn fn)
{
    // Row(rows, y) prepares a strip of rows when its first row is asked for, so the pixels are
    // straight ARGB32 before fn sees them. A return inside fn ends the work on that pixel alone.
    // The fixed order matters to the noise filters, which draw random numbers as they go.
    const int width = rows.width();
    for (int y = 0; y < rows.height(); ++y) {
        uint8_t* px = Row(rows, y);
        for (int x = 0; x < width; ++x, px += 4)
            fn(px);
    }
}

// Each pixel as one word B | G << 8 | R << 16 | A << 24 replaced by fn(word); without branches in fn the loop
// vectorises.
template <typename Fn>
void ForEachWord(TInPlaceRows& rows, Fn fn)
{
    // The answer of fn is stored for every pixel, so fn must hand back the word it was given where
    // a pixel is to stay as it is, and must carry the alpha bits along itself.
    const int width = rows.width();
    for (int y = 0; y < rows.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(Row(rows, y));
        for (int x = 0; x < width; ++x)
            row[x] = fn(row[x]);
    }
}

using TByteTable = std::array<uint8_t, 256>;

// Alpha never goes through the table. One table serves all three colour channels, so it suits only
// effects where a channel's new value depends on nothing but its old one.
void ApplyTable(TInPlaceRows& rows, const TByteTable& table)
{
    ForEachPixel(rows, [&](uint8_t* px) {
        px[B] = table[px[B]];
        px[G] = table[px[G]];
        px[R] = table[px[R]];
    });
}

// The narrowing to int comes after both range checks, so a large 64-bit value ends at 0 or 255
// instead of wrapping.
int ClampByte64(int64_t v)
{
    return v > 255 ? 255 : (v < 0 ? 0 : int(v));
}

} // namespace

// Contrast moves a value away from the middle in proportion to its distance from 128, then
// brightness shifts it. With contrast 64 and brightness 10, 100 gives d = 28 * 64 / 256 = 7 and
// becomes 103, while 200 gives d = 18 and becomes 228. A negative contrast makes d negative and
// draws values towards the middle.
void BmpBrightnessContrast(QImage& bitmap, int brightness, int contrast)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    TByteTable table;
    for (int v = 0; v < 256; ++v) {
        // 64-bit, so values from a damaged layout cannot overflow; division truncates toward zero.
        const int64_t d = int64_t(std::abs(128 - v)) * contrast / 256;
        table[v] = uint8_t(v < 127 ? ClampByte64(v - d + brightness) : ClampByte64(v + d + brightness));
    }
    ApplyTable(rows, table);
}

void BmpContrast(QImage& bitmap, int contrast)
{
    BmpBrightnessContrast(bitmap, 0, contrast);
}

void BmpGrayscaleLimitAlpha(QImage& bitmap, uint8_t limit)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    // The grey is worked out before any channel is written, because GreyOf reads all three. Alpha
    // is capped, not scaled: with a limit of 128, 200 becomes 128 and 50 stays 50.
    ForEachPixel(rows, [&](uint8_t* px) {
        const uint8_t g = uint8_t(GreyOf(px));
        px[B] = px[G] = px[R] = g;
        px[A] = std::min(px[A], limit);
    });
}

void BmpInvert(QImage& bitmap)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    // 255 - v flips every bit of a byte: whole pixels at once, alpha kept.
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(Row(rows, y));
        for (int x = 0; x < width; ++x)
            row[x] ^= 0x00FFFFFFu;
    }
}

void BmpLimitAlpha(QImage& bitmap, uint8_t limit)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    ForEachPixel(rows, [&](uint8_t* px) { px[A] = std::min(px[A], limit); });
}

// The conversion to straight ARGB32 has to come first: that format can hold a colour beside an
// alpha of 0. The mask drops whatever alpha the given colour carries.
void BmpFillTransparent(QImage& bitmap, TARGB color)
{
    if (!PrepareInPlace(bitmap))
        return;
    // Every pixel keeps the colour, so later blurs and alpha changes can bring it out.
    bitmap.fill(color & 0x00FFFFFFu);
}

void BmpSetColorKeepAlpha(QImage& bitmap, TARGB color)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    ForEachPixel(rows, [&](uint8_t* px) {
        px[B] = uint8_t(BlueOf(color));
        px[G] = uint8_t(GreenOf(color));
        px[R] = uint8_t(RedOf(color));
    });
}

void BmpSepia(QImage& bitmap, int depth, bool grey)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    // The lower bound keeps both additions from going negative, so only the upper end needs a
    // check below.
    depth = std::clamp(depth, 0, 127);
    ForEachPixel(rows, [&](uint8_t* px) {
        int r0 = px[R];
        int g0 = px[G];
        // Blue is stored here because nothing later writes it; red and green only change their
        // starting values. A grey of 100 with depth 20 ends as red 140, green 120, blue 100.
        if (grey) {
            const int g = GreyOf(px);
            px[B] = uint8_t(g);
            r0 = g0 = g;
        }
        px[R] = uint8_t(std::min(255, r0 + 2 * depth));
        px[G] = uint8_t(std::min(255, g0 + depth));
    });
}

void BmpNoiseColor(QImage& bitmap, int range)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    TRandomGenerator& random = ProgramRandom();
    const int half = range / 2;
    // Each channel takes its own draw, so hues shift as well as brightness. The draws run red,
    // green, blue in separate statements; another order would give a different picture from the
    // same generator state. With a range of 20, a draw of 0 moves a channel by -10 and a draw of
    // 19 by +9.
    ForEachPixel(rows, [&](uint8_t* px) {
        px[R] = uint8_t(ClampByte64(int64_t(px[R]) + random.Random(range) - half));
        px[G] = uint8_t(ClampByte64(int64_t(px[G]) + random.Random(range) - half));
        px[B] = uint8_t(ClampByte64(int64_t(px[B]) + random.Random(range) - half));
    });
}

void BmpNoiseMono(QImage& bitmap, int range)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    TRandomGenerator& random = ProgramRandom();
    const int half = range / 2;
    // One draw serves the whole pixel, so the differences between its channels survive unless
    // clamping cuts them.
    ForEachPixel(rows, [&](uint8_t* px) {
        const int64_t n = int64_t(random.Random(range)) - half;
        px[R] = uint8_t(ClampByte64(px[R] + n));
        px[G] = uint8_t(ClampByte64(px[G] + n));
        px[B] = uint8_t(ClampByte64(px[B] + n));
    });
}

void BmpPosterize(QImage& bitmap, int level)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    // Each value goes to the nearest multiple of level, halves to the even multiple. With level
    // 64, 100 becomes 128, 32 becomes 0, and 255 reaches 256 and is cut to 255. Level 1 changes
    // nothing.
    level = std::clamp(level, 1, 256); // a level of 0 from a damaged layout would divide by zero
    TByteTable table;
    for (int v = 0; v < 256; ++v)
        table[v] = uint8_t(std::min(255, level * RoundEven(double(v) / level)));
    // The last column and the last row keep their colours.
    const int width = bitmap.width() - 1;
    // A bitmap one pixel wide or high keeps all its colours. If the last row starts a strip of its
    // own, it is never asked for here and gets prepared when rows is destroyed.
    for (int y = 0; y < bitmap.height() - 1; ++y) {
        uint8_t* px = Row(rows, y);
        for (int x = 0; x < width; ++x, px += 4) {
            px[B] = table[px[B]];
            px[G] = table[px[G]];
            px[R] = table[px[R]];
        }
    }
}

void BmpSolarise(QImage& bitmap, int threshold)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    // Mean > threshold is sum >= 3 * threshold + 3 for a sum of bytes; the pixel loop then needs no branch.
    const int64_t lowest = 3 * int64_t(threshold) + 3;
    // A sum is at most 765, so 766 inverts no pixel and 0 inverts all of them. A threshold of 100
    // gives 303, the first sum whose whole-number mean exceeds 100. Clamping before the cast also
    // keeps extreme thresholds within int.
    const int limit = int(std::clamp<int64_t>(lowest, 0, 766));
    ForEachWord(rows, [limit](uint32_t p) {
        const int sum = int(p & 0xFF) + int(p >> 8 & 0xFF) + int(p >> 16 & 0xFF);
        return sum >= limit ? p ^ 0x00FFFFFFu : p;
    });
}

void BmpSolariseChannels(QImage& bitmap, uint8_t blueLimit, uint8_t greenLimit, uint8_t redLimit)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    // Each channel is judged alone, and the values below its limit are inverted: with a limit of
    // 100, 40 becomes 215 and 100 stays. A limit of 0 switches a channel off. Fully transparent
    // pixels keep their hidden colour.
    ForEachPixel(rows, [&](uint8_t* px) {
        if (px[A] == 0)
            return;
        if (px[B] < blueLimit)
            px[B] = uint8_t(255 - px[B]);
        if (px[G] < greenLimit)
            px[G] = uint8_t(255 - px[G]);
        if (px[R] < redLimit)
            px[R] = uint8_t(255 - px[R]);
    });
}

void BmpBitonal(QImage& bitmap, TARGB darkColor, TARGB lightColor, int threshold, bool grey)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    // Without grey the sum of the channels is compared with three times the threshold, which
    // avoids a division and its rounding: for a threshold of 100, a sum of 300 is dark and 301 is
    // light.
    const int64_t limit = grey ? int64_t(threshold) : 3 * int64_t(threshold);
    ForEachPixel(rows, [&](uint8_t* px) {
        if (px[A] == 0)
            return;
        const int v = grey ? GreyOf(px) : px[B] + px[G] + px[R];
        const TARGB c = v > limit ? lightColor : darkColor;
        px[B] = uint8_t(BlueOf(c));
        px[G] = uint8_t(GreenOf(c));
        px[R] = uint8_t(RedOf(c));
    });
}

void BmpColorSubstitution(QImage& bitmap, TARGB sourceColor, TARGB newColor, uint8_t tolerance)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    const int s[3] = {BlueOf(sourceColor), GreenOf(sourceColor), RedOf(sourceColor)};
    const int n[3] = {BlueOf(newColor), GreenOf(newColor), RedOf(newColor)};
    ForEachPixel(rows, [&](uint8_t* px) {
        if (px[A] == 0)
            return;
        // All three channels must pass before the next loop writes any, so a pixel that fails on a
        // later channel is left whole. The bounds are exclusive: around 100 a tolerance of 10
        // accepts 91 to 109, a tolerance of 1 only 100 itself, and 0 nothing.
        for (int c = 0; c < 3; ++c) {
            if (px[c] <= s[c] - tolerance || px[c] >= s[c] + tolerance)
                return;
        }
        for (int c = 0; c < 3; ++c)
            px[c] = uint8_t(ClampByte(s[c] - px[c] + n[c]));
    });
}

void BmpSwapColors(QImage& bitmap, TColorSwapType swapType, bool invert, bool half)
{
    TInPlaceRows rows(bitmap);
    if (rows.isNull())
        return;
    // Inverted is each byte XOR 255, halved a shift by one; each arrangement gets a loop of its own without branches.
    const uint32_t flip = invert ? 0xFFu : 0u;
    const int shift = half ? 1 : 0;
    // The arrangement arrives as a type, so the switch inside the loop is settled at compile time
    // and costs nothing per pixel.
    const auto swap = [&](auto arrangement) {
        ForEachWord(rows, [flip, shift](uint32_t p) {
            // Inverting comes before halving, and the order counts: 200 becomes 55 and then 27,
            // whereas halving first would give 155.
            const uint32_t b = ((p & 0xFF) ^ flip) >> shift;
            const uint32_t g = ((p >> 8 & 0xFF) ^ flip) >> shift;
            const uint32_t r = ((p >> 16 & 0xFF) ^ flip) >> shift;
            uint32_t nb = b, ng = g, nr = r;
            // clang-format off
            switch (decltype(arrangement)::value) {
            // The new channels are read from the b, g and r copies, so no value is overwritten
            // before use. Blue 10, green 20, red 30 become blue 20, green 30, red 10 here.
            case cwtShiftRight: nb = g; ng = r; nr = b; break;
            case cwtShiftLeft: nb = r; ng = b; nr = g; break;
            case cwtSwapBlueAndRed: nb = r; ng = g; nr = b; break;
            case cwtSwapBlueAndGreen: nb = g; ng = b; nr = r; break;
            case cwtSwapRedAndGreen: nb = b; ng = r; nr = g; break;
            }
            // clang-format on
            const uint32_t swapped = (p & 0xFF000000u) | nr << 16 | ng << 8 | nb;
            return p >> 24 == 0 ? p : swapped; // transparent pixels keep their bytes
        });
    };
    switch (swapType) {
    case cwtShiftRight: swap(std::integral_constant<TColorSwapType, cwtShiftRight>()); break;
    case cwtShiftLeft: swap(std::integral_constant<TColorSwapType, cwtShiftLeft>()); break;
    case cwtSwapBlueAndRed: swap(std::integral_constant<TColorSwapType, cwtSwapBlueAndRed>()); break;
    case cwtSwapBlueAndGreen: swap(std::integral_constant<TColorSwapType, cwtSwapBlueAndGreen>()); break;
    case cwtSwapRedAndGreen: swap(std::integral_constant<TColorSwapType, cwtSwapRedAndGreen>()); break;
    // Inverting and halving are skipped too in this case, since both happen inside the swap loop.
    default: break; // an unknown arrangement leaves every pixel as it was
    }
}
