// Text measuring helpers of the drawing layer: range bounds, available styles, ascent and em size.
#pragma once

#include "platform/gdiplus/font.h"
#include "platform/gdiplus/gdiplus.h"

#include <QString>

class TMyGraphics;

// Bounds of the whole text as one measured character range, measured unrotated in LayoutRect.
TGPRectF MeasureTextBounds(TMyGraphics* graphics, const QString& text, const TGPFont* font, const TGPRectF& layoutRect);
TGPRectF MeasureTextBoundsFree(TMyGraphics* graphics, const QString& text, const TGPFont* font);
// Style when the family has it, else the first it has of a fixed order per style.
int GetAvailableFontStyle(const TGPFontFamily* family, int style);
// The em size whose cell ascent minus descent is Ascent; Ascent itself where the metrics fail.
float EmSizeForAscent(const TGPFontFamily* family, float ascent, int style);
// The font's height on the graphics × cell ascent / line spacing of the family in the font's style.
float GetFontAscent(const TGPGraphics* graphics, const TGPFont* font, const TGPFontFamily* family);
// A format with one range over the whole text; a text of blanks measures its trailing spaces.
TGPStringFormat WholeTextRangeFormat(const QString& text);

class TGPFontInfo;

// A red-crossed frame inside Rect (shrunk by 10) with Text in the description's font on a white box:
// what is shown for an object that can no longer be drawn.
void DrawImagePlaceholder(TMyGraphics* graphics, const TGPFontInfo* fontInfo, const TGPRectF& rect,
                          const QString& text);
