// Recolouring of images by colour key and colour matrix on straight alpha.
#include "platform/gdiplus/gpimageattributes.h"

#include "platform/colors.h"
#include "platform/straightargb.h"

#include <algorithm>
#include <cmath>

// Keeps a colour matrix and a colour key per adjust type and recolours images with them. The
// setters check the type and fill its slot in FAdjust, while the clearing calls only drop the flag
// that makes the matrix or key count. Apply turns the source into straight ARGB, lets effective
// pick one slot and rewrites the pixels, key first and matrix second.
TColorMatrix TColorMatrix::Identity()
{
    TColorMatrix m;
    for (int i = 0; i < 5; ++i)
        m.m[i][i] = 1;
    return m;
}

TStatus TGPImageAttributes::SetColorMatrix(const TColorMatrix& matrix, TColorMatrixFlags flags, TColorAdjustType type)
{
    if (type < 0 || type >= ColorAdjustTypeCount)
        return InvalidParameter;
    FAdjust[type].hasMatrix = true;
    FAdjust[type].matrix = matrix;
    FAdjust[type].flags = flags;
    return Ok;
}

TStatus TGPImageAttributes::ClearColorMatrix(TColorAdjustType type)
{
    if (type < 0 || type >= ColorAdjustTypeCount)
        return InvalidParameter;
    FAdjust[type].hasMatrix = false;
    return Ok;
}

TStatus TGPImageAttributes::SetColorKey(TARGB colorLow, TARGB colorHigh, TColorAdjustType type)
{
    if (type < 0 || type >= ColorAdjustTypeCount)
        return InvalidParameter;
    FAdjust[type].hasKey = true;
    FAdjust[type].keyLow = colorLow;
    FAdjust[type].keyHigh = colorHigh;
    return Ok;
}

TStatus TGPImageAttributes::ClearColorKey(TColorAdjustType type)
{
    if (type < 0 || type >= ColorAdjustTypeCount)
        return InvalidParameter;
    FAdjust[type].hasKey = false;
    return Ok;
}

const TGPImageAttributes::Adjust& TGPImageAttributes::effective(TColorAdjustType type) const
{
    const Adjust& own = FAdjust[type];
    // A slot is taken whole: a type with only a key gets no matrix from the default slot, as the
    // two are not merged.
    return own.hasMatrix || own.hasKey ? own : FAdjust[ColorAdjustTypeDefault];
}

QImage TGPImageAttributes::Apply(const QImage& source, TColorAdjustType type) const
{
    QImage out = StraightArgb32(source);
    const Adjust& a = effective(type);
    if (!a.hasMatrix && !a.hasKey)
        return out;
    const int lr = ARGBRed(a.keyLow), lg = ARGBGreen(a.keyLow), lb = ARGBBlue(a.keyLow);
    const int hr = ARGBRed(a.keyHigh), hg = ARGBGreen(a.keyHigh), hb = ARGBBlue(a.keyHigh);
    const auto& m = a.matrix.m;
    const bool skipGrays = a.flags == ColorMatrixFlagsSkipGrays;
    for (int y = 0; y < out.height(); ++y) {
        // scanLine detaches shared pixel data, so these writes cannot reach the source.
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QRgb p = line[x];
            const int r = qRed(p), g = qGreen(p), b = qBlue(p), al = qAlpha(p);
            // The colour key comes first, as it is tested on the original colour.
            if (a.hasKey && r >= lr && r <= hr && g >= lg && g <= hg && b >= lb && b <= hb) {
                // Only alpha drops to 0. The colour stays, and the matrix is skipped for this
                // pixel.
                line[x] = qRgba(r, g, b, 0);
                continue;
            }
            if (!a.hasMatrix || (skipGrays && r == g && g == b))
                continue;
            const float in[4] = {r / 255.0f, g / 255.0f, b / 255.0f, al / 255.0f};
            int outc[4];
            for (int c = 0; c < 4; ++c) {
                // Row vector times matrix: rows are input channels, columns output, row 4 the
                // translation. Red 255 with m[0][0] = 0.5 and the rest of column 0 zero gives 0.5,
                // which the next line scales to 127.5 and rounds to 128.
                const float v = in[0] * m[0][c] + in[1] * m[1][c] + in[2] * m[2][c] + in[3] * m[3][c] + m[4][c];
                outc[c] = int(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
            line[x] = qRgba(outc[0], outc[1], outc[2], outc[3]);
        }
    }
    return out;
}
