// Glyph outline queries in the GDI native record form, kerning pairs and text metrics of a realised font.
#pragma once

#include "platform/gdiplus/fontlogfont.h"
#include "platform/gdiplus/fontmetrics.h"

#include <cstdint>
#include <memory>
#include <vector>

// Outline record types of the native glyph format.
constexpr uint32_t TT_POLYGON_TYPE = 24;
constexpr uint16_t TT_PRIM_LINE = 1;
constexpr uint16_t TT_PRIM_QSPLINE = 2;
constexpr uint16_t TT_PRIM_CSPLINE = 3;

// Query formats: metrics only, native outline, unhinted flag.
constexpr uint32_t GGO_METRICS = 0;
constexpr uint32_t GGO_NATIVE = 2;
constexpr uint32_t GGO_UNHINTED = 0x100;
constexpr uint32_t GDI_ERROR = 0xFFFFFFFFu;

// 2×2 transformation of the outline: x' = eM11·x + eM21·y, y' = eM12·x + eM22·y (y up).
struct TMat2 {
    double eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1;
};

struct TGlyphMetrics {
    uint32_t gmBlackBoxX = 0;
    uint32_t gmBlackBoxY = 0;
    int gmptGlyphOriginX = 0;
    int gmptGlyphOriginY = 0;
    int16_t gmCellIncX = 0;
    int16_t gmCellIncY = 0;
};

// One kerning pair: in logical units of a realised font, or in design units of its face.
struct TKerningPair {
    uint16_t wFirst = 0;
    uint16_t wSecond = 0;
    int32_t iKernAmount = 0;
};

struct TTextMetric {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    // Cell height less the em height; the line gap the cell does not already cover.
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
};

// A font realised from a logical font: one installed face at an em size of logical units.
struct TGlyphFont {
    const fontfaces::TFontFace* face = nullptr;
    double emSize = 0;
    double scale() const { return emSize / face->tables.unitsPerEm; }
};

// Realises a logical font: a negative height is the em height, a positive one the cell height;
// an unknown face name takes the default sans-serif face. Null when no face is installed at all.
std::unique_ptr<TGlyphFont> CreateFontIndirect(const TLogFont& logFont);

// The glyph of a character: with buffer null or bufferSize 0 the size the native outline needs,
// else the outline records written into buffer; GDI_ERROR when the query fails. With GGO_METRICS
// only the metrics are filled. Coordinates are 16.16 fixed-point logical units, y up, origin on the
// baseline at the pen position.
uint32_t GetGlyphOutlineW(const TGlyphFont* font, char16_t character, uint32_t format, TGlyphMetrics* metrics,
                          uint32_t bufferSize, void* buffer, const TMat2* matrix);

// The kerning pairs of the font's face by character, amounts in design units (scale() takes them to the font's
// logical units). A face standing in for a symbol font has none.
std::vector<TKerningPair> GetKerningPairs(const TGlyphFont* font);

bool GetTextMetricsW(const TGlyphFont* font, TTextMetric& metric);

// 16.16 fixed point: signed high word plus unsigned low word / 65536.
double FixedToFloat(int32_t value);
int32_t FloatToFixed(double value);
