// Colour matrix composed from grey, colouring, contrast, brightness and saturation parts, and bitmaps drawn through it.
#pragma once

#include "platform/wintypes.h"

#include <QImage>
#include <QRect>
#include <QStringList>

#include <array>
#include <cstdint>

// A 5 x 5 colour matrix, row by row (entry [r][c] at 5 r + c). A colour is the row vector (R, G, B, A, 1),
// channels 0..1, multiplied from the left; row 4 holds offsets added to the channels.
using ColorMatrix = std::array<float, 25>;

class TGPColorMatrix {
public:
    TGPColorMatrix();

    void GrayScale(bool value);
    void Brightness(float value);
    void Contrast(float value);
    void Saturation(float value);
    void SetColors(float red, float green, float blue);
    void SetColor(TARGB color);
    void SetColorRed(float value);
    void SetColorGreen(float value);
    void SetColorBlue(float value);
    // Channel factors: a channel byte of 100 gives factor 1.
    void Coloring(TARGB color);
    // Channel factors from a colour given as hue in degrees, saturation and value in percent.
    void Coloring(int hue, uint8_t saturation, uint8_t value);
    // Back to identity with every part off; does not recompose.
    void Reset();

    // The composed matrix, for whoever draws through it.
    const ColorMatrix& Matrix() const { return FMatrix; }

    // New bitmaps in the given format, the source drawn through the matrix; the source stays with the caller.
    QImage CreateBitmap(const QImage& bitmap, QImage::Format format) const;
    QImage CreateBitmap(const QImage& bitmap, const QRect& srcRect, QImage::Format format) const;
    QImage CreateBitmap(const QImage& bitmap, int destWidth, int destHeight, QImage::Format format) const;
    // The rectangle the scaled form draws into: one pixel larger when the width does not scale by a whole number.
    static QRect ScaledDrawRect(int sourceWidth, int destWidth, int destHeight);

    // Five lines, one per row of the composed matrix.
    void Dump(QStringList& strings) const;

    // The matrix applied to every pixel of a bitmap made straight ARGB32 (clamped after the matrix); a bitmap
    // handed over alone is changed where it lies.
    static QImage Apply(QImage bitmap, const ColorMatrix& matrix);

private:
    void UpdateMatrix();
    void ResetColorPart();

    ColorMatrix FMatrix;
    ColorMatrix FGrayMatrix;
    ColorMatrix FColorMatrix;
    ColorMatrix FContrastMatrix;
    ColorMatrix FBrightnessMatrix;
    ColorMatrix FSaturationMatrix;
    bool FUseGray = false;
    bool FUseColor = false;
    bool FUseContrast = false;
    bool FUseBrightness = false;
    bool FUseSaturation = false;
};

// The plain product P · M in single precision.
ColorMatrix MultiplyColorMatrices(const ColorMatrix& p, const ColorMatrix& m);
ColorMatrix IdentityColorMatrix();
