// Per-pixel tone effects on 32-bit ARGB bitmaps: brightness, contrast, grey, sepia, noise and colour changes.
#pragma once

#include "platform/wintypes.h"

#include <QImage>

#include <cstdint>

// Channel arrangements of BmpSwapColors.
enum TColorSwapType : uint8_t {
    cwtShiftRight = 0,
    cwtShiftLeft = 1,
    cwtSwapBlueAndRed = 2,
    cwtSwapBlueAndGreen = 3,
    cwtSwapRedAndGreen = 4,
};

// All routines change the bitmap in place (a bitmap of another format is turned into ARGB32 first).
// Colours are ARGB values; only their red, green and blue bytes count.
void BmpBrightnessContrast(QImage& bitmap, int brightness, int contrast);
void BmpContrast(QImage& bitmap, int contrast);
void BmpGrayscaleLimitAlpha(QImage& bitmap, uint8_t limit);
void BmpInvert(QImage& bitmap);
void BmpLimitAlpha(QImage& bitmap, uint8_t limit);
void BmpFillTransparent(QImage& bitmap, TARGB color);
// Every pixel takes the colour and keeps its alpha: a blurred coverage mask becomes a tint of one colour.
void BmpSetColorKeepAlpha(QImage& bitmap, TARGB color);
void BmpSepia(QImage& bitmap, int depth, bool grey);
void BmpNoiseColor(QImage& bitmap, int range);
void BmpNoiseMono(QImage& bitmap, int range);
void BmpPosterize(QImage& bitmap, int level);
void BmpSolarise(QImage& bitmap, int threshold);
void BmpSolariseChannels(QImage& bitmap, uint8_t blueLimit, uint8_t greenLimit, uint8_t redLimit);
void BmpBitonal(QImage& bitmap, TARGB darkColor, TARGB lightColor, int threshold, bool grey);
void BmpColorSubstitution(QImage& bitmap, TARGB sourceColor, TARGB newColor, uint8_t tolerance);
void BmpSwapColors(QImage& bitmap, TColorSwapType swapType, bool invert, bool half);
