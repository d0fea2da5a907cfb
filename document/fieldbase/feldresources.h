// Painting resources of the field base: handle glyphs, rotation arrows, the moving-bounds pen and the draft look.
#pragma once

#include <QImage>

class TGPFont;
class TGPPen;
class TGPSolidBrush;
class TGPStringFormat;

// 15 × 15, black with a white filled 9 × 9 square in the middle: size handles of unturned fields.
const QImage& NormMarkGlyph();
// 15 × 15, black with a white hollow 11 × 11 square two pixels wide: handles of fixed fields.
const QImage& GroupMarkGlyph();
// 30 × 30, black with a white double-headed arrow pointing up and down; Over: the arrow filled with cyan inside a
// white outline (the handle under the mouse).
const QImage& AncorSizeGlyph(bool Over);

// The 50 × 50 scratch pictures that handles are rendered into before they are stretched onto the frame, turned
// clockwise by Degrees about their centre: a curved rotation arrow around the bottom right quarter, and a size glyph.
QImage RotationMarkScratch(float Degrees);
QImage SizeMarkScratch(float Degrees, bool Over);

// Per-thread drawing objects (the zoom thread paints too); callers may set widths before use.
TGPPen& MovingBoundsPen();
TGPPen& TextRectPen();
TGPSolidBrush& DraftBrush();
TGPSolidBrush& DraftTextBrush();
TGPFont& DraftFont();
TGPStringFormat& DraftStringFormat();
