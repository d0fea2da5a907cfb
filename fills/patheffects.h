// Effects painted around GDI+ paths: glow rings and glowing text.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <QString>

// Rings of widths 1, 2, .., Ceil(Size) in the colour at alpha 255 div their count; they overlap into a glow
// that grows denser towards the path. Sizes of 0 or less, and sizes whose rings would be fully transparent,
// draw nothing.
void DrawPathGlow(TGPGraphics* Graphics, const TGPGraphicsPath* Path, TARGB Color, float Size);

// The text's outlines with a glow around them, then filled in Color.
void DrawGlowText(TGPGraphics* Graphics, const QString& Text, const TGPFontFamily* Family, int Style, float EmSize,
                  const TGPRectF& LayoutRect, const TGPStringFormat* Format, TARGB Color, TARGB GlowColor,
                  float GlowSize);
