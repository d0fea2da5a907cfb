// Image attributes: a 5×5 colour matrix and a colour key per adjust type, applied when images are drawn.
#pragma once

#include "platform/gdiplus/gptypes.h"
#include "platform/wintypes.h"

#include <QImage>

#include <array>

// Rows red, green, blue, alpha, translation; columns red, green, blue, alpha, w. Colours are 0..1.
struct TColorMatrix {
    float m[5][5] = {};
    static TColorMatrix Identity();
};

class TGPImageAttributes {
public:
    TGPImageAttributes() = default;
    TGPImageAttributes* Clone() const { return new TGPImageAttributes(*this); }

    TStatus SetColorMatrix(const TColorMatrix& matrix, TColorMatrixFlags flags = ColorMatrixFlagsDefault,
                           TColorAdjustType type = ColorAdjustTypeDefault);
    TStatus ClearColorMatrix(TColorAdjustType type = ColorAdjustTypeDefault);
    // Pixels whose red, green and blue each lie between those of low and high become transparent.
    TStatus SetColorKey(TARGB colorLow, TARGB colorHigh, TColorAdjustType type = ColorAdjustTypeDefault);
    TStatus ClearColorKey(TColorAdjustType type = ColorAdjustTypeDefault);
    TStatus GetLastStatus() const { return Ok; }

    bool HasColorMatrix(TColorAdjustType type) const { return FAdjust[type].hasMatrix; }
    const TColorMatrix& GetColorMatrix(TColorAdjustType type) const { return FAdjust[type].matrix; }

    // The source pixels recoloured as they are drawn: a bitmap uses its own settings, else the defaults.
    // The result is a new straight ARGB image; the source is never changed.
    QImage Apply(const QImage& source, TColorAdjustType type = ColorAdjustTypeBitmap) const;

private:
    struct Adjust {
        bool hasMatrix = false;
        TColorMatrix matrix;
        TColorMatrixFlags flags = ColorMatrixFlagsDefault;
        bool hasKey = false;
        TARGB keyLow = 0;
        TARGB keyHigh = 0;
    };
    const Adjust& effective(TColorAdjustType type) const;

    std::array<Adjust, ColorAdjustTypeCount> FAdjust{};
};
