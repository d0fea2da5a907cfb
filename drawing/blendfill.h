// The 31 two-colour blend kinds, the old blend record of layout files and the band painter with integer geometry.
#pragma once

#include "platform/colors.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>

class QPainter;
class TReader;

enum TBlendFillType : uint8_t {
    bfColor1,
    bfColor2,
    bfVert,
    bfVertM,
    bfHorz,
    bfHorzM,
    bfSquareM,
    bfSquareTL,
    bfSquareTR,
    bfSquareBL,
    bfSquareBR,
    bfRectM,
    bfRectTL,
    bfRectTR,
    bfRectBL,
    bfRectBR,
    bfCircular,
    bfElliptic,
    bfRounded,
    bfOval,
    bfConic,
    bfDiagTL,
    bfDiagTR,
    bfDiagBL,
    bfDiagBR,
    bfVertR,
    bfHorzR,
    bfToOuter,
    bfToInner,
    bfDiagForew,
    bfDiagBackw,
};
constexpr int BlendFillTypeCount = 31;

// Captions shown by every chooser of a blend kind, indexed by the kind.
const std::array<QString, BlendFillTypeCount>& BlendFillCaptions();
// The order in which lists of blend kinds show them: the plain and linear kinds first, then the shapes.
const std::array<TBlendFillType, BlendFillTypeCount>& BlendFillDisplayOrder();

// The blend record of layout files before version 13.
struct TColorInfo {
    TColor ciColor1 = 0;
    uint8_t ciAlpha1 = 255;
    TColor ciColor2 = 0;
    uint8_t ciAlpha2 = 255;
    TBlendFillType ciFill = bfColor1;
    bool ciUsed = false;
};

// Files of version 2 and below: colours and an old kind number 0..7; another number is a read error.
void ReadColorInfoV2(TReader& Reader, TColorInfo& Info);
// Versions 3 to 9: the transparent marker becomes white with alpha 0.
void ReadColorInfoV3(TReader& Reader, TColorInfo& Info);
// Versions 10 to 12: colours, alphas and kind as stored.
void ReadColorInfoV10(TReader& Reader, TColorInfo& Info);

// Paints the blend of Rect (logical units of the painter; empty: the clip rectangle) in solid bands,
// without anti-aliasing, touching nothing outside ClipRect and the painter's own clip. Colours are
// Windows colours; clTransparentMarker (0x10FFFFFF) lets what is below show through. Steps below 3
// count as 3; Divisor narrows the rings of the centred kinds.
void BlendFillRectGDI(QPainter& DC, const TRect& ClipRect, const TRect& Rect, TColor Color1, TColor Color2,
                      TBlendFillType Kind, uint8_t Steps, uint8_t Divisor);
