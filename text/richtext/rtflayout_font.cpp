// RTF layout: the renderer's font cache, one font at a time in twips.
#include "drawing/gptexthelpers.h"
#include "drawing/mygraphics.h"
#include "text/richtext/rtflayout.h"

namespace {

// Superscript and subscript are set at this part of the size.
constexpr float superSubScale = 0.6f;
constexpr float twipsPerPoint = 20;
// Underlines are this part of the line height thick.
constexpr float underlinePerLineHeight = 1.0f / 14;

} // namespace

TRTFRenderer::TFont::TFont(TMyGraphics* graphics, const TRTFDocument* document)
    : FGraphics(graphics), FDocument(document)
{
}

void TRTFRenderer::TFont::ChangeFont(int FontID, float FontSize, int Style, TSuperSubType SuperSub)
{
    if (FGPFont && FontID == FFontID && FontSize == FAskedSize && Style == FAskedStyle && SuperSub == FSuperSub)
        return;
    FGPFamily = FDocument->FontFamilyAt(FontID);
    FFontID = FontID;
    FAskedSize = FontSize;
    FAskedStyle = Style;
    FSuperSub = SuperSub;
    FFontSize = SuperSub == ssNone ? FontSize : FontSize * superSubScale;
    FFontStyle = GetAvailableFontStyle(FGPFamily, Style);
    // World units are twips, so the font is sized in them and looks the same at every zoom.
    const float em = FFontSize * twipsPerPoint;
    FGPFont = std::make_unique<TGPFont>(FGPFamily, em, FFontStyle, UnitWorld);
    FEMHeight = FGPFamily->GetEmHeight(FFontStyle);
    if (FEMHeight > 0) {
        FAscent = em * FGPFamily->GetCellAscent(FFontStyle) / FEMHeight;
        FDescent = em * FGPFamily->GetCellDescent(FFontStyle) / FEMHeight;
    } else {
        FAscent = em;
        FDescent = 0;
    }
    FLineHeight = FGPFont->GetHeight(FGraphics);
    if (!(FLineHeight > 0))
        FLineHeight = FAscent + FDescent;
    FUnderline = FLineHeight * underlinePerLineHeight;
    if (SuperSub != ssNone)
        FLineHeight /= superSubScale;
    FSpaceWidth = MeasureTextBounds(FGraphics, QStringLiteral(" "), FGPFont.get(), TGPRectF(0, 0, 1440, 1440)).Width;
}
