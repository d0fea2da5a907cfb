// Colour matrix composed from independent parts, and bitmaps drawn through it.
#include "drawing/bitmapfilters/colormatrix.h"

#include "foundation/colornames.h"

#include "drawing/bitmapfilters/bmppixels.h"
#include "platform/vectorstate.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

using namespace BmpPixels;

namespace {

// Keeps the grey, colour, contrast, brightness and saturation effects as separate 5 x 5 matrices,
// multiplies the active ones into FMatrix and runs pictures through the result. A setter changes
// one part and its use flag, then calls UpdateMatrix, so FMatrix is current when it returns. The
// CreateBitmap forms pass FMatrix to Apply, which does the pixel work with lookup tables. Apart
// from grey, a part whose flag is off holds its neutral value, and both UpdateMatrix and Reset
// rely on that.
constexpr float ContrastOffset = 0.001f;

float& At(ColorMatrix& m, int r, int c)
{
    return m[size_t(5 * r + c)];
}

float At(const ColorMatrix& m, int r, int c)
{
    return m[size_t(5 * r + c)];
}

ColorMatrix ContrastIdentity()
{
    // The offset adds about a quarter of a byte step (0.001 x 255 = 0.255). It reaches FMatrix
    // only while FUseContrast is set.
    ColorMatrix m = IdentityColorMatrix();
    At(m, 4, 0) = At(m, 4, 1) = At(m, 4, 2) = ContrastOffset;
    return m;
}

} // namespace

ColorMatrix IdentityColorMatrix()
{
    ColorMatrix m{};
    for (int i = 0; i < 5; ++i)
        At(m, i, i) = 1;
    return m;
}

ColorMatrix MultiplyColorMatrices(const ColorMatrix& p, const ColorMatrix& m)
{
    // With row vectors v(PM) = (vP)M, so the left factor p acts on a colour first. The separate
    // result lets UpdateMatrix pass FMatrix as an operand and assign the product back to it.
    ColorMatrix result{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            float sum = 0;
            for (int k = 0; k < 5; ++k)
                sum += At(p, i, k) * At(m, k, j);
            At(result, i, j) = sum;
        }
    return result;
}

TGPColorMatrix::TGPColorMatrix()
    : FMatrix(IdentityColorMatrix()), FGrayMatrix{}, FColorMatrix(IdentityColorMatrix()),
      FContrastMatrix(ContrastIdentity()), FBrightnessMatrix(IdentityColorMatrix()),
      FSaturationMatrix(IdentityColorMatrix())
{
    // Equal columns give red, green and blue the same weighted sum. The weights add up to 1, so
    // white stays white.
    const float weights[3] = {0.3f, 0.59f, 0.11f};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            At(FGrayMatrix, r, c) = weights[r];
    At(FGrayMatrix, 3, 3) = 1;
    At(FGrayMatrix, 4, 4) = 1;
}

void TGPColorMatrix::GrayScale(bool value)
{
    FUseGray = value;
    UpdateMatrix();
}

void TGPColorMatrix::Brightness(float value)
{
    // The offset is a share of the full range: 0.2 adds 51 to a byte. Contrast acts later and
    // scales it, so 0.1 at contrast 2 becomes 0.2.
    FUseBrightness = value != 0;
    At(FBrightnessMatrix, 4, 0) = At(FBrightnessMatrix, 4, 1) = At(FBrightnessMatrix, 4, 2) = value;
    UpdateMatrix();
}

void TGPColorMatrix::Contrast(float value)
{
    // The factor scales away from black, not from middle grey. At 1 the part drops out of the
    // product, its small offset included.
    FUseContrast = value != 1;
    At(FContrastMatrix, 0, 0) = At(FContrastMatrix, 1, 1) = At(FContrastMatrix, 2, 2) = value;
    UpdateMatrix();
}

void TGPColorMatrix::Saturation(float value)
{
    const float s = value;
    const float t = 1 - s;
    FUseSaturation = s != 1;
    // The weights add up to 1, so greys keep their value at every s. At s = 0.5 pure red (1, 0, 0)
    // becomes about (0.654, 0.154, 0.154); s = 0 gives grey and s = 1 the identity.
    const float weights[3] = {0.3086f, 0.6094f, 0.082f};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            At(FSaturationMatrix, r, c) = weights[r] * t + (r == c ? s : 0.0f);
    UpdateMatrix();
}

void TGPColorMatrix::ResetColorPart()
{
    // Clears offsets and factors together, so SetColors and Coloring replace each other instead of
    // adding up. The flag stays set, which is harmless because an identity part changes nothing.
    if (FUseColor)
        FColorMatrix = IdentityColorMatrix();
}

void TGPColorMatrix::SetColors(float red, float green, float blue)
{
    ResetColorPart();
    if (red != 0 || green != 0 || blue != 0) {
        FUseColor = true;
        At(FColorMatrix, 4, 0) = red;
        At(FColorMatrix, 4, 1) = green;
        At(FColorMatrix, 4, 2) = blue;
    }
    UpdateMatrix();
}

void TGPColorMatrix::SetColor(TARGB color)
{
    SetColors(RedOf(color) / 255.0f, GreenOf(color) / 255.0f, BlueOf(color) / 255.0f);
}

void TGPColorMatrix::SetColorRed(float value)
{
    // Without a reset the other two offsets and any factors from Coloring stay in force; the green
    // and blue forms work the same way.
    FUseColor = true;
    At(FColorMatrix, 4, 0) = value;
    UpdateMatrix();
}

void TGPColorMatrix::SetColorGreen(float value)
{
    FUseColor = true;
    At(FColorMatrix, 4, 1) = value;
    UpdateMatrix();
}

void TGPColorMatrix::SetColorBlue(float value)
{
    FUseColor = true;
    At(FColorMatrix, 4, 2) = value;
    UpdateMatrix();
}

void TGPColorMatrix::Coloring(TARGB color)
{
    ResetColorPart();
    FUseColor = true;
    At(FColorMatrix, 0, 0) = RedOf(color) / 100.0f;
    At(FColorMatrix, 1, 1) = GreenOf(color) / 100.0f;
    At(FColorMatrix, 2, 2) = BlueOf(color) / 100.0f;
    UpdateMatrix();
}

void TGPColorMatrix::Coloring(int hue, uint8_t saturation, uint8_t value)
{
    ResetColorPart();
    FUseColor = true;
    float r, g, b;
    // The three results serve directly as channel factors, without the division by 100 of the
    // other form.
    HSVToRGBFloat(hue, saturation, value, r, g, b);
    At(FColorMatrix, 0, 0) = r;
    At(FColorMatrix, 1, 1) = g;
    At(FColorMatrix, 2, 2) = b;
    UpdateMatrix();
}

void TGPColorMatrix::Reset()
{
    FMatrix = IdentityColorMatrix();
    // Parts with their flag off are already neutral, so only the used ones need rewriting.
    if (FUseColor)
        FColorMatrix = IdentityColorMatrix();
    if (FUseContrast)
        FContrastMatrix = ContrastIdentity();
    if (FUseBrightness)
        FBrightnessMatrix = IdentityColorMatrix();
    if (FUseSaturation)
        FSaturationMatrix = IdentityColorMatrix();
    FUseGray = FUseColor = FUseContrast = FUseBrightness = FUseSaturation = false;
}

void TGPColorMatrix::UpdateMatrix()
{
    // A colour meets saturation first, then brightness, contrast, and grey or colouring last.
    FMatrix = FUseGray ? FGrayMatrix : FColorMatrix;
    // Each new factor goes on the left, so the part multiplied in last meets the colour first.
    // Grey takes the place of the colour part, which is kept and returns with GrayScale(false).
    if (FUseContrast)
        FMatrix = MultiplyColorMatrices(FContrastMatrix, FMatrix);
    if (FUseBrightness)
        FMatrix = MultiplyColorMatrices(FBrightnessMatrix, FMatrix);
    if (FUseSaturation)
        FMatrix = MultiplyColorMatrices(FSaturationMatrix, FMatrix);
}

QImage TGPColorMatrix::Apply(QImage bitmap, const ColorMatrix& matrix)
{
    // Rows made straight as they are reached; a picture the caller still holds is copied or converted first.
    {
        // The inner block ends the life of rows before the finished bitmap is returned.
        TInPlaceRows rows(bitmap);
        if (rows.isNull())
            return bitmap;
        // The matrix is linear per channel: tables of each input byte's share of each output channel, in bytes.
        // Input order R, G, B, A matches the matrix rows; pixel bytes are B, G, R, A.
        static constexpr int byteOfRow[4] = {R, G, B, A};
        // Four table reads replace four multiplications per output channel. An entry of 0.3 gives
        // input byte 200 a share of 60.
        std::array<std::array<std::array<float, 256>, 4>, 4> share;
        float offset[4];
        for (int out = 0; out < 4; ++out) {
            for (int in = 0; in < 4; ++in)
                for (int v = 0; v < 256; ++v)
                    share[size_t(out)][size_t(in)][size_t(v)] = float(v) * At(matrix, in, out);
            offset[out] = 255.0f * At(matrix, 4, out);
        }
        const int width = rows.width();
        const int height = rows.height();
        for (int y = 0; y < height; ++y) {
            uint8_t* px = Row(rows, y);
            for (int x = 0; x < width; ++x, px += 4) {
                // All four inputs are copied first, because px is overwritten while later output
                // channels still need the old bytes.
                const uint8_t in[4] = {px[R], px[G], px[B], px[A]};
                for (int out = 0; out < 4; ++out) {
                    const auto& s = share[size_t(out)];
                    // Clamping happens only on this final sum, so an overshoot between two parts
                    // of the matrix is not cut off.
                    const float v = s[0][in[0]] + s[1][in[1]] + s[2][in[2]] + s[3][in[3]] + offset[out];
                    px[byteOfRow[out]] = uint8_t(ClampByteRoundFloat(v));
                }
            }
        }
    }
    return bitmap;
}

QImage TGPColorMatrix::CreateBitmap(const QImage& bitmap, QImage::Format format) const
{
    return CreateBitmap(bitmap, QRect(0, 0, bitmap.width(), bitmap.height()), format);
}

QImage TGPColorMatrix::CreateBitmap(const QImage& bitmap, const QRect& srcRect, QImage::Format format) const
{
    // Parts of the rectangle outside the source stay transparent. The whole picture is copied once, by Apply.
    QImage area = srcRect == bitmap.rect() ? bitmap : Argb32Of(bitmap).copy(srcRect);
    return Apply(std::move(area), FMatrix).convertToFormat(format);
}

QRect TGPColorMatrix::ScaledDrawRect(int sourceWidth, int destWidth, int destHeight)
{
    // From width 100 to 250 the remainder is 50, so the rectangle grows by one in both directions;
    // to 200 it stays exact. The height is not tested, and a zero source width skips the
    // remainder.
    if (sourceWidth > 0 && destWidth % sourceWidth != 0)
        return QRect(0, 0, destWidth + 1, destHeight + 1);
    return QRect(0, 0, destWidth, destHeight);
}

QImage TGPColorMatrix::CreateBitmap(const QImage& bitmap, int destWidth, int destHeight, QImage::Format format) const
{
    QImage target = NewBitmap(destWidth, destHeight);
    if (target.isNull() || bitmap.isNull())
        return target.convertToFormat(format);
    // Colours are changed at source size, so the smooth scaling interpolates finished colours.
    const QImage coloured = Apply(bitmap, FMatrix);
    target = target.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The block ends the painter before target is converted.
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(ScaledDrawRect(bitmap.width(), destWidth, destHeight), coloured);
    }
    return target.convertToFormat(format);
}

void TGPColorMatrix::Dump(QStringList& strings) const
{
    strings.clear();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    for (int r = 0; r < 5; ++r) {
        QStringList values;
        for (int c = 0; c < 5; ++c)
            values << locale.toString(double(At(FMatrix, r, c)), 'f', 3);
        strings << values.join(QStringLiteral("   "));
    }
}
