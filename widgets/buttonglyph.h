// Glyph and caption of image buttons: where they go (a pure function of text metrics) and how they are drawn.
#pragma once

#include "platform/wintypes.h"
#include "widgets/imgbuttonkinds.h"

#include <QPoint>
#include <QSize>
#include <QStringList>

class QPainter;
class QPalette;
class TCustomImageList;
class TTextMetrics;

struct TGlyphLayout {
    QPoint GlyphPos;
    TRect CaptionRect;
    // The caption as drawn, one entry per line.
    QStringList CaptionLines;
};

// Width of the strip a drop-down arrow takes at the right.
constexpr int DropDownArrowWidth = 14;

// The room a glyph takes: the list's image size with a list and Index >= 0; without a list an Index of 5 or more
// is the side of a square kept free for a glyph; otherwise nothing.
QSize GlyphSize(const TCustomImageList* List, int Index);

// Places glyph and caption in Client. Margin -1 and Spacing -1 are automatic; Spacing -2 centres the caption
// whatever the glyph. Integer divisions truncate toward zero.
TGlyphLayout CalcGlyphLayout(const TTextMetrics& Metrics, const TCustomImageList* List, int Index, const TRect& Client,
                             QPoint Offset, const QString& Caption, TButtonLayout Layout, int Margin, int Spacing,
                             bool WordWrap, bool ShowArrow);

// Draws arrow, glyph and caption into Client with the painter's font; returns the caption rectangle.
// Details, when given, is the palette of a styled button: the caption takes its button-text colour for the state.
// Without it a disabled caption is embossed, and disabled glyphs of lists that cannot grey get a highlight too.
TRect DrawGlyphAndText(QPainter& Canvas, const TCustomImageList* List, int Index, const TRect& Client, QPoint Offset,
                       const QString& Caption, TButtonLayout Layout, int Margin, int Spacing, bool WordWrap,
                       bool ShowArrow, TButtonState State, bool Enabled, const QPalette* Details);

// The glyph at its own size: a list that greys draws itself; other lists draw enabled glyphs plainly and disabled
// ones embossed. Nothing without a list, for a negative index, or for an empty list size.
void DrawButtonGlyph(QPainter& Canvas, const TCustomImageList* List, int Index, QPoint Position, bool Enabled,
                     bool StyleActive);
// The disabled look of a glyph: every pixel that is not white becomes the shadow colour (with the highlight one
// pixel right and down first when no style is active).
void DrawEmbossedGlyph(QPainter& Canvas, const TCustomImageList& List, int Index, QPoint Position, bool StyleActive);
// Caption lines centred in Rect.
void DrawButtonCaption(QPainter& Canvas, const QStringList& Lines, const TRect& Rect, TButtonState State,
                       const QPalette* Details);
// A small downward arrow in the strip at the right of Client.
void DrawDropDownArrow(QPainter& Canvas, const TRect& Client);

// The optimal size of a speed button's content: glyph and caption with gap and margin (Margin -1 counts as 4, and
// then a Spacing of -1 too).
QSize CalcOptSize(const TTextMetrics& Metrics, QSize Glyph, const QString& Caption, TButtonLayout Layout, int Margin,
                  int Spacing);
