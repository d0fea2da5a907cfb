// Glyph outlines at an em size, read from the face once and kept for the run.
#pragma once

#include "platform/gdiplus/fontmetrics.h"

#include <QPainterPath>

#include <cstdint>

namespace fontlayout {

// The outline of Glyph in Face at EmSize world units, y down, its origin on the baseline at the left of
// its cell; Synthetic (1 bold, 2 italic) imitates styles the face lacks. Outlines are kept per face,
// glyph, size and imitation, so drawing the same text again reads no outline anew; any thread may ask.
QPainterPath glyphOutline(const fontfaces::TFontFace& face, uint32_t glyph, double emSize, int synthetic);

// Outlines kept at present (for tests).
int cachedGlyphOutlines();

} // namespace fontlayout

namespace fontlayout {

// The face at a pixel size, for drawing glyphs through Qt's glyph cache, which is kept per font at a
// size: each thread keeps the sizes it drew last.
const QRawFont& rawFontAt(const fontfaces::TFontFace& face, double pixelSize);

// The same face as the system's font database gives it, at a pixel size: a PDF file embeds such a font and
// writes its glyphs as text. Invalid when the database has no font of the very same file (or only imitates the
// face's style).
QRawFont systemRawFontAt(const fontfaces::TFontFace& face, double pixelSize);

} // namespace fontlayout
